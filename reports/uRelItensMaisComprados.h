// The purchases of a period (cdsRelItensComprados of the report data module): RLReport groups
// the products per registered supplier with the supplier's and the grand totals (rlPeriodo,
// rlOutros written by the opener); RlItemCompradosItem lists product, supplier, sector and
// sub-sector lines in landscape (RLLabel8, RLLabel9).
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelItensMaisComprados : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelItensMaisComprados(QObject* owner = nullptr);
    Report& RlItemCompradosItem() { return Layout(QStringLiteral("RlItemCompradosItem")); }
};
