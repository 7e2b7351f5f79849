// The note items of a period summed per sector (RLReport over cdsNotaEntradaSetorResumo,
// rlCaption, RLPeriodo) and per sub-sector within the sector (RLReportSubSetor over
// cdsNotaEntradaSubSetorResumo, rlCaptionSub, RLPeriodoSubSetor).
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelNotaResumoSetorProduto : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelNotaResumoSetorProduto(QObject* owner = nullptr);
    TRLDataSource dsSubSetor{QStringLiteral("dsSubSetor")};
    Report& RLReportSubSetor() { return Layout(QStringLiteral("RLReportSubSetor")); }
};
