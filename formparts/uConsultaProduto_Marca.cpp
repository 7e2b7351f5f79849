/*
 * Sets up the generic table lookup for brands, with the description as its single search field,
 * and loads the brands as soon as it is shown.
 */
#include "formparts/uConsultaProduto_Marca.h"
#include "data/uDMClient.h"
#include "formparts/ProdutosComum.h"

TfConsultaProduto_Marca::TfConsultaProduto_Marca(QWidget* parent)
    : TfConsultaTabela(parent, QStringLiteral("fConsultaProduto_Marca"), QStringLiteral("Consultar Marca / Fabricante"),
                       DMClient ? DMClient->cdsProduto_Marca : nullptr,
                       {{QStringLiteral("Descricao"), QStringLiteral("DESCRICAO")}}, 0, {QStringLiteral("DESCRICAO")})
{
    Pesquisa = [](const SqlFragment& condicao, const QString&) { return DMClient->Localiza_Produto_Marca(condicao); };
}

void TfConsultaProduto_Marca::FormShow()
{
    TfConsultaTabela::FormShow();
    produtos_comum::TEsperaProdutos espera(100);
    // The empty condition sets no limit on the brands. MostraColunas follows the load so that it
    // works on the fields just read.
    DMClient->Localiza_Produto_Marca(SqlFragment());
    MostraColunas();
}
