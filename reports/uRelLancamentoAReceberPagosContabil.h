// The payments of the receivables by payment day with their parts ("Pagamentos Diários"):
// parcel, value, interest, fine, discount, other charges and the amount paid.
#pragma once

#include "reports/uRelLancamentoAReceberPagos.h"

class TfRelLancamentoAReceberPagosContabil : public TfRelLancamentoAReceberPagos {
    Q_OBJECT
public:
    explicit TfRelLancamentoAReceberPagosContabil(QObject* owner = nullptr);
};
