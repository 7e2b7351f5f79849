/*
 * Adapts the shared payment window to purchase invoices: the constructor picks the invoice
 * datasets, DefineNota must set document, total and collect-only mode before the window is shown,
 * and afterwards the caller asks Concluido and takes a copy of the collected lines.
 */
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

void TfNFEntradaEfetuaPagto::DefineNota(int idNota, const Money& total)
{
    bSomenteColetar = true;
    IdVenda = idNota;
    sID = QStringLiteral("ID_NOTAFISCAL");
    TotalVenda = total;
}

bool TfNFEntradaEfetuaPagto::Concluido() const { return !CupomCancelado; }

QList<IPagamentoNotaEntrada::Linha> TfNFEntradaEfetuaPagto::Linhas() const
{
    QList<Linha> l;
    for (const LinhaColetada& c : LinhasColetadas) l.push_back({c.idTipo, c.valor});
    return l;
}
