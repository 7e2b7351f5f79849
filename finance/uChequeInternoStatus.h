// "Status do Cheque": the status of the own cheque current in cdsCheque_Interno and its
// date. The cheque's statement entry follows in the same transaction: "Compensado"
// reconciles it at the status date, "Aberto" unreconciles it, "Sustado" and "Cancelado"
// delete it; the account's daily balances are recomputed. With the automatic posting of
// cheques, a cheque without an entry (stopped or cancelled before) set "Aberto" or
// "Compensado" is posted again as the issue posts it, on its book's account.
#pragma once

#include "shell/base/uFormBaseLancamentos.h"

class QDate;
class QDateEdit;
class TClientDataSet;
class TRadioGroup;

class TfChequeInternoStatus : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    explicit TfChequeInternoStatus(QWidget* parent = nullptr);

    QDateEdit* edtDataStatus = nullptr;
    TRadioGroup* rgStatus = nullptr;

    // Posts the cheque current in `cheque` as a debit of its book's account (reconciled on
    // `dataStatus` when `compensado`, else open on its due date), links it and recomputes that
    // day; inside the caller's transaction. The new entry's ID, 0 when there was nothing to post.
    static int LancaNoExtrato(TClientDataSet& cheque, bool compensado, const QDate& dataStatus);

    static QString LetraStatus(int indice);
    static int IndiceStatus(const QString& letra);

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;
};
