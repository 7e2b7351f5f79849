/*
 * Names the report object and leaves the whole layout to MontaListagem, given this form, the
 * listing's title and the header from CabecalhoCliente.
 */
#include "reports/uRelClienteAcompanhamentoListagem.h"

#include "reports/AcompanhamentoComum.h"

TfRelClienteAcompanhamentoListagem::TfRelClienteAcompanhamentoListagem(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelClienteAcompanhamentoListagem"));
    rel_acompanhamento::MontaListagem(*this, QStringLiteral("Listagem - Hístórico de acompanhamento do Cliente."), rel_acompanhamento::CabecalhoCliente());
}
