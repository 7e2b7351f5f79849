/*
 * Sets up the shared search dialog for supplier types with two search fields and a query callback,
 * and loads the list as soon as the dialog is shown.
 */
#include "formparts/uConsultaTipoFornecedor.h"
#include "data/uDMClient.h"
#include "shell/base/FormBaseHooks.h"

TfConsultaTipoFornecedor::TfConsultaTipoFornecedor(QWidget* parent)
    : TfConsultaTabela(parent, QStringLiteral("fConsultaTipoFornecedor"), QStringLiteral("Consulta Tipo de Fornecedor"),
                       DMClient ? DMClient->cdsFornecedorTipo : nullptr,
                       {{QStringLiteral("Descrição"), QStringLiteral("DESCRICAO")},
                        {QStringLiteral("ID - Código"), QStringLiteral("ID"), true, true}},
                       0, {QStringLiteral("ID"), QStringLiteral("DESCRICAO")})
{
    resize(600, 420);
    // The routine orders by description whatever the field.
    Pesquisa = [](const SqlFragment& condicao, const QString&) { return DMClient->LocalizaFornecedorTipo(condicao); };
}

void TfConsultaTipoFornecedor::FormShow()
{
    TfConsultaTabela::FormShow();
    DMClient->LocalizaFornecedorTipo();
    // The query above has just refilled the dataset, so titles and visible columns are applied
    // again.
    MostraColunas();
}
