// "Contas à Receber": enters one manual receivable of a client (bInserir) or edits the
// current row of cdsLancamento_A_Receber. After bConfirmar, iID holds the saved row's ID.
#pragma once

#include "formparts/DialogosFinanceiros.h"
#include "shell/base/uFormBaseLancamentos.h"

class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class TDBEdit;

class TfLancamentosAReceberCad : public TfFormBaseLancamentos, public ICadastroReceber {
    Q_OBJECT
public:
    explicit TfLancamentosAReceberCad(QWidget* parent = nullptr);

    int id_cliente = 0;
    QString sNum_Nota;
    // The origin letter of a new receivable ("M" manual; a buffet order's are "C").
    QString sTipoLancamento = QStringLiteral("M");

    TDBEdit* edtNumNota = nullptr;
    TDBEdit* edtParcela = nullptr;
    TDBEdit* edtParcelaDe = nullptr;
    QDateEdit* edtVencimento = nullptr;
    TDBEdit* edtValor = nullptr;
    TDBEdit* edtNumDocumento = nullptr;
    QComboBox* loockupTipoDocumento = nullptr;
    QComboBox* lookupVendedor = nullptr;
    QPlainTextEdit* memObs = nullptr;

    // The fields, as a caller of another folder gives them.
    void DefineCliente(int idCliente) override { id_cliente = idCliente; }
    void DefineNumNota(const QString& numNota, bool fixo) override;
    void DefineTipoLancamento(const QString& tipo) override { sTipoLancamento = tipo; }

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;
};
