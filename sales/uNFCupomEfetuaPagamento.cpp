/*
 * Narrows the payment types a window offers while it is open and lifts the limits when it closes.
 * The constructor hands the base window its two datasets. FormShow reads the three public
 * settings, so a caller must set them before the window is shown. FormClose clears both limits on
 * the shared payment type dataset, which would otherwise stay narrowed for its next user. Without
 * DMClient only the base steps run.
 */
#include "sales/uNFCupomEfetuaPagamento.h"

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"

TfNFCupomEfetuaPagamento::TfNFCupomEfetuaPagamento(QWidget* owner) : TfFormBaseEfetuaPagamento(owner)
{
    setObjectName(QStringLiteral("fNFCupomEfetuaPagamento"));
    if (DMClient) {
        dsTabMaster = DMClient->cdsCupomFiscal;
        dsTabPagamentos = DMClient->cdsCupomPagamento;
    }
}

void TfNFCupomEfetuaPagamento::FormShow()
{
    TfFormBaseEfetuaPagamento::FormShow();
    if (!DMClient) return;
    TClientDataSet* tipos = DMClient->cdsTipoPagamento;
    if (!bFormaPagto_GerarContasReceber) {
        tipos->SetFiltered(false);
        tipos->SetFilter(QStringLiteral("GERAR_A_RECEBER <> 'S' "));
        tipos->SetFiltered(true);
    }
    if (!bTodos_TipoPagamento && DMClient2) {
        // The identifiers travel as numbers, bound into the statement.
        QList<qint64> ids;
        TClientDataSet* permitidos = DMClient2->cdsFormaPagamento_TipoPagamento;
        if (DMClient2->Seleciona_FormaPagamento_TipoPagamentoID(iID_FormaPagamento))
            for (permitidos->First(); !permitidos->Eof(); permitidos->Next())
                ids << permitidos->FieldByName(QStringLiteral("ID_TIPOPAGAMENTO")).AsInteger();
        // The list is handed over even when the lookup finds nothing, so it may be empty here.
        DMClient->Fitro_TipoPagamento_IDs(ids);
    }
}

void TfNFCupomEfetuaPagamento::FormClose()
{
    TfFormBaseEfetuaPagamento::FormClose();
    if (!DMClient) return;
    DMClient->cdsTipoPagamento->SetFiltered(false);
    if (!bTodos_TipoPagamento) DMClient->Fitro_TipoPagamento_Todos();
}
