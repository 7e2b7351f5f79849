// "Demonstrativo de Resultado de Exercicio - DRE Simples" over cdsRelDRESimples of the report
// data module: one group per sign with its totals, and the budgeted and realised results. The
// opener fills rlPeriodo, previews RLReport modally and frees the form.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelDRESimples : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelDRESimples(QObject* owner = nullptr);
};
