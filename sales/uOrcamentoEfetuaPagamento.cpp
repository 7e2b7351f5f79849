/*
 * Runs the shared payment step on the quote's master and payment-line datasets, linked only when
 * DMClient2 exists.
 */
#include "sales/uOrcamentoEfetuaPagamento.h"

#include "data/uDMClient.h"

TfOrcamentoEfetuaPagamento::TfOrcamentoEfetuaPagamento(QWidget* owner) : TfFormBaseEfetuaPagamento(owner)
{
    setObjectName(QStringLiteral("fOrcamentoEfetuaPagamento"));
    if (DMClient2) {
        dsTabMaster = DMClient2->cdsOrcamento;
        dsTabPagamentos = DMClient2->cdsOrcamento_Pagamento;
    }
}
