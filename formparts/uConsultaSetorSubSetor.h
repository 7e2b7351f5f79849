// The sector tree lookup: a tree of the sectors ("3)-BEBIDAS") with their sub-sectors under a
// root "Setor e Sub-Setor". The caller sets ID_Setor (-1: every sector is read again; any
// other value: the tree shows the server module's sector list as last loaded), shows the
// dialog modally and reads the public fields.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTreeWidget;

class TfConsultaSetorSubSetor : public QDialog {
    Q_OBJECT
public:
    explicit TfConsultaSetorSubSetor(QWidget* parent = nullptr);

    int ID_Setor = 0;
    QString NomeSetor = QStringLiteral("Nenhuma");
    int ID_SubSetor = 0;
    QString NomeSubSetor = QStringLiteral("Nenhuma");
    bool Confirmou = true;

    QTreeWidget* TreeView = nullptr;
    QLabel* lblInstrucao = nullptr;
    QPushButton* bbOK = nullptr;
    QPushButton* bbCancelar = nullptr;

public Q_SLOTS:
    void FormShow();
    // Builds the tree from the sector list (read again when ID_Setor is -1).
    void MontaArvore();
    void bbOKClick();
    void bbCancelarClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
