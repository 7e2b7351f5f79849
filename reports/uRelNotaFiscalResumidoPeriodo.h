// The invoices of a period in short: RLReport (landscape) over dsRel, which the caller binds
// to the invoice list it shows (TDMClient.cdsNotaFiscalRel), with the period caption
// rlPeriodo the caller fills and the sums of the values.
#pragma once

#include "formparts/RelatoriosVendas.h"
#include "formparts/uFormBaseRelatorio.h"

class TfRelNotaFiscalResumidoPeriodo : public TfFormBaseRelatorio, public IRelNotaFiscalResumidoPeriodo {
    Q_OBJECT
public:
    explicit TfRelNotaFiscalResumidoPeriodo(QObject* owner = nullptr);
    void SetPeriodo(const QString& texto) override;
};
