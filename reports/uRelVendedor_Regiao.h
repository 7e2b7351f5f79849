// Salespeople's regions over cdsRelRegiaoVendedor (SelectionaRegiaoVendedor):
// RLReport (landscape) groups by salesperson (RLGroup1) and region (RLGroup2) and
// prints each municipality's sales and receivable totals with the sums per region
// and per salesperson; RlRegiaoSimples lists the regions and their municipalities.
// An opener may extend the title RLLabel4 with the period of the totals.
#pragma once

#include "reports/uFormBaseRelatorio.h"

class TfRelVendedor_Regiao : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelVendedor_Regiao(QObject* owner = nullptr);
    TRLDataSource dsRelSimples{QStringLiteral("dsRelSimples")};
};
