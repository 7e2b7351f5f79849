// "Status do Cheque": the status of the own cheque current in cdsCheque_Interno and its
// date. The cheque's statement entry follows in the same transaction: "Compensado"
// reconciles it at the status date, "Aberto" unreconciles it, "Sustado" and "Cancelado"
// delete it; the account's daily balances are recomputed.
#pragma once

#include "shell/base/uFormBaseLancamentos.h"

class QDateEdit;
class TRadioGroup;

class TfChequeInternoStatus : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    explicit TfChequeInternoStatus(QWidget* parent = nullptr);

    QDateEdit* edtDataStatus = nullptr;
    TRadioGroup* rgStatus = nullptr;

    static QString LetraStatus(int indice);
    static int IndiceStatus(const QString& letra);

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;
};
