// "Cheque Devolvido Cliente": records (bInserir) or changes the return of a received
// cheque by the bank. The caller sets id_cheque, bInserir and bPagar_Baixar = false,
// shows it modally, reads bConfirmar and, after a save, iID (the cheque of the return).
// The return row and the cheque's CH_DEVOLVIDO flag are written in one transaction.
#pragma once

#include "shell/base/uFormBaseLancamentos.h"

class QDateEdit;
class QLineEdit;

class TfLancamentosChequeDevolvidoCad : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    explicit TfLancamentosChequeDevolvidoCad(QWidget* parent = nullptr);

    int id_cheque = 0;

    QDateEdit* edtDataDevolucao = nullptr;
    QLineEdit* edtNumCheque = nullptr;
    QLineEdit* edtCorrentista = nullptr;
    QLineEdit* edtAgencia = nullptr;
    QLineEdit* edtConta = nullptr;
    QLineEdit* edtBanco = nullptr;
    QLineEdit* edtValor = nullptr;

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;
};
