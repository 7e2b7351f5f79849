// The payment step of a quote: the quote (cdsOrcamento) and its payment lines
// (cdsOrcamento_Pagamento). The quote keeps no change or received amounts.
#pragma once

#include "sales/uFormBaseEfetuaPagamento.h"

class TfOrcamentoEfetuaPagamento : public TfFormBaseEfetuaPagamento {
    Q_OBJECT
public:
    explicit TfOrcamentoEfetuaPagamento(QWidget* owner = nullptr);
};
