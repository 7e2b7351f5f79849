#include "sales/uNFEntradaEfetuaPagto.h"

#include "data/uDMClient.h"

TfNFEntradaEfetuaPagto::TfNFEntradaEfetuaPagto(QWidget* owner) : TfFormBaseEfetuaPagamento(owner)
{
    setObjectName(QStringLiteral("fNFEntradaEfetuaPagto"));
    setWindowTitle(QStringLiteral("Efetua Pagamento para Finalizar a Compra"));
    if (DMClient) {
        dsTabMaster = DMClient->cdsNotaFiscal;
        dsTabPagamentos = DMClient->cdsNOTAFISCALPAGAMENTO;
    }
}
