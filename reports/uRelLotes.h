// The lot reports of the general client form's lots tab, over the lots module's
// cdsConsulta_LT_Lote: the listing (TfRelLotesListagem, with its six totals) and the
// administrative analysis (TfRelLotesAnalise, with the company block, the six totals and a
// values layout RLReportValores).
#pragma once

#include "reports/uFormBaseRelatorio.h"

class TfRelLotesListagem : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelLotesListagem(QObject* owner = nullptr);
};

class TfRelLotesAnalise : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelLotesAnalise(QObject* owner = nullptr);
    Report& RLReportValores() { return Layout(QStringLiteral("RLReportValores")); }
};
