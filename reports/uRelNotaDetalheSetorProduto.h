// The note items of a period summed per product within the sector (RLReport over
// cdsNotaEntradaSetorDetalhe, rlCaption, RLPeriodo) and within the sub-sector
// (RLReportSubSetor over cdsNotaEntradaSubSetorDetalhe, rlCaptionSub, RLPeriodoSubSetor).
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelNotaDetalheSetorProduto : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelNotaDetalheSetorProduto(QObject* owner = nullptr);
    TRLDataSource dsSubSetor{QStringLiteral("dsSubSetor")};
    Report& RLReportSubSetor() { return Layout(QStringLiteral("RLReportSubSetor")); }
};
