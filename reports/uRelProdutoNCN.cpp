/*
 * Supplies the object name, both titles, the dataset name and three columns to TfRelCadastro,
 * which does the rest; the constructor body has nothing to add.
 */
#include "reports/uRelProdutoNCN.h"

TfRelProdutoNCN::TfRelProdutoNCN(QObject* owner)
    : TfRelCadastro(owner, QStringLiteral("fRelProdutoNCN"), QStringLiteral("Listagem de NCM / SH de Produtos"),
                    QStringLiteral("Ficha de NCM / SH de Produto"), QStringLiteral("cdsRelProdutosNCM"),
                    {{QStringLiteral("Código ID"), QStringLiteral("ID"), 80},
                     {QStringLiteral("NCM / SH"), QStringLiteral("NCM_SH"), 100, QString(), Qt::AlignRight},
                     {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 480}})
{
}
