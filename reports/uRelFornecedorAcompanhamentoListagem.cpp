/*
 * Leaves the whole layout to MontaListagem, passing only the title and the supplier header; dsRel
 * is not bound here, so the opener must do it.
 */
#include "reports/uRelFornecedorAcompanhamentoListagem.h"

#include "reports/AcompanhamentoComum.h"

TfRelFornecedorAcompanhamentoListagem::TfRelFornecedorAcompanhamentoListagem(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelFornecedorAcompanhamentoListagem"));
    rel_acompanhamento::MontaListagem(*this, QStringLiteral("Listagem - Hístórico de acompanhamento do Fornecedor."), rel_acompanhamento::CabecalhoFornecedor());
}
