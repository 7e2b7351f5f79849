// The follow-up history of the period, one group per client with its contacts newest first
// and their conversations (the follow-up module's cdsConsulta_Cliente_Acompanhar, bound by the
// opener through dsRel); RLPeriodo and rlTextoSimples filled by the opener.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelClienteAcompanhamentoListagem : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelClienteAcompanhamentoListagem(QObject* owner = nullptr);
};
