// The notes of a period in short over TDMClient.cdsNotaFiscalRel: RLReport (rlCaption,
// RLPeriodo, the payment and CFOP summaries in RLMemo / RLMemoValor and the value sums) and
// RLReport1 (rlCaption1, RLPeriodo1: the triangular-operation listings). Landscape.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelNotaResumoPeriodo : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelNotaResumoPeriodo(QObject* owner = nullptr);
    Report& RLReport1() { return Layout(QStringLiteral("RLReport1")); }
};
