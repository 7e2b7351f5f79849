// The sector grid lookup: sectors searched by number or description into cdsProdutoSetor,
// then the sub-sectors of the current sector into cdsProdutoSubSetor; "&OK" takes the
// current rows (the sub-sector's fields keep 0 and empty when none is listed).
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QTableView;

class TfrmConsSetorSubSetor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConsSetorSubSetor(QWidget* parent = nullptr);

    int ID_Setor = 0;
    QString NomeSetor;
    int ID_SubSetor = 0;
    QString NomeSubSetor;
    bool Confirmou = false;

    QLineEdit* editIDSetor = nullptr;
    QLineEdit* edtPesquisaSetor = nullptr;
    QPushButton* bbLocalizarSetor = nullptr;
    QTableView* GridSetor = nullptr;
    QLineEdit* editIDSubSetor = nullptr;
    QLineEdit* edtPesquisaSub = nullptr;
    QPushButton* bbLocalizarSub = nullptr;
    QTableView* GridSubSetor = nullptr;
    QPushButton* bbOK = nullptr;
    QPushButton* bbCancelar = nullptr;

public Q_SLOTS:
    void FormShow();
    void bbLocalizarSetorClick();
    void bbLocalizarSubClick();
    void bbOKClick();
    void bbCancelarClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
