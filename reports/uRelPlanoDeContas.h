// The chart of accounts of the current company as a list (RLReport over cdsPlano_Conta).
#pragma once

#include "reports/uFormBaseRelatorio.h"

class TfRelPlanoDeContas : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelPlanoDeContas(QObject* owner = nullptr);
};
