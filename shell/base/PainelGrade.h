// A grid of panels: a fixed number of rows of a client dataset shown at once, each row a
// panel with its fields laid out under their captions, a scroll bar to move through the
// rest. The values come through the dataset's table model, as in every grid; clicking a
// panel makes its row current, and the panels follow the current row.
#pragma once

#include <QFrame>
#include <QString>
#include <vector>

class QLabel;
class QScrollBar;
class TClientDataSet;
class TDataSetTableModel;

class TPainelGrade : public QFrame {
    Q_OBJECT
public:
    // One line of a panel: a field and the caption before its value (none for a title line).
    struct Linha {
        QString campo;
        QString legenda;
    };
    TPainelGrade(TClientDataSet* ds, int paineis, std::vector<Linha> linhas, QWidget* parent = nullptr);

    int Paineis() const { return int(paineis_.size()); }
    // The first row shown (0-based).
    int Topo() const { return topo_; }
    // What panel `painel` shows: the value of line `linha`; empty when it shows no row.
    QString Texto(int painel, int linha) const;
    // The row panel `painel` shows (0-based), -1 when none.
    int LinhaDoPainel(int painel) const;
    QScrollBar* Rolagem() const { return rolagem_; }
    // Makes the row shown by panel `painel` current (as a click does).
    void SelecionaPainel(int painel);
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void atualiza();
    void segueAtual();
    int coluna(const QString& campo) const;

    TClientDataSet* ds_;
    TDataSetTableModel* model_;
    std::vector<Linha> linhas_;
    struct Painel {
        QFrame* quadro;
        std::vector<QLabel*> valores;
    };
    std::vector<Painel> paineis_;
    QScrollBar* rolagem_;
    int topo_ = 0;
};
