// "Cheque Interno": one own cheque of a cheque book entered or changed. The caller sets
// bInserir, iID_Talao, iNumInicio and iNumFinal (for a change it positions cdsCheque_Interno
// on the cheque), shows it modally and reads bConfirmar. With the general setting
// INSERIR_CHEQUE_NO_EXTRATO_AUTO 'S' the cheque is posted as a debit of the account's
// statement (the entry dialog confirms it first) and tied to the cash day by a zero-valued
// movement; the cheque, that movement, the statement entry and its balances are written
// in one transaction.
#pragma once

#include "shell/base/uFormBaseLancamentos.h"

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class TDBEdit;
class TRadioGroup;

class TfChequeIntertoCad : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    explicit TfChequeIntertoCad(QWidget* parent = nullptr);

    int iID_Talao = 0;
    int iNumInicio = 0;
    int iNumFinal = 0;

    TDBEdit* edtNumCheque = nullptr;
    TDBEdit* edtNominal = nullptr;
    QDateEdit* edtEmissao = nullptr;
    QLineEdit* edtValor = nullptr;
    QDateEdit* edtVencimento = nullptr;
    QPlainTextEdit* memoObs = nullptr;
    TRadioGroup* rgStatus = nullptr;

    // The document of the cheque's cash movement and statement entry.
    static QString DocumentoCheque(const QDate& vencimento, int numero);

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;
};
