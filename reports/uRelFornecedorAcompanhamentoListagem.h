// The follow-up history of the period, one group per supplier with its contacts newest first
// and their conversations (the follow-up module's cdsConsulta_Fornecedor_Acompanhar, bound by the
// opener through dsRel); RLPeriodo and rlTextoSimples filled by the opener.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelFornecedorAcompanhamentoListagem : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelFornecedorAcompanhamentoListagem(QObject* owner = nullptr);
};
