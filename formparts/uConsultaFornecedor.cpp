/*
 * Configures the generic table lookup for suppliers: the base class receives the dataset, the
 * searchable fields and the grid columns, and the Pesquisa callback runs the query through
 * LocalizaFornecedor.
 */
#include "formparts/uConsultaFornecedor.h"
#include "data/uDMClient.h"

TfConsultaFornecedor::TfConsultaFornecedor(QWidget* parent)
    : TfConsultaTabela(parent, QStringLiteral("fConsultaFornecedor"), QStringLiteral("Consulta Fornecedor"),
                       DMClient ? DMClient->cdsConsFornecedor : nullptr,
                       {{QStringLiteral("Código"), QStringLiteral("F.ID"), true, true},
                        {QStringLiteral("Nome Fantasia"), QStringLiteral("F.NOMEFANTASIA")},
                        {QStringLiteral("CPF"), QStringLiteral("F.CPF")},
                        {QStringLiteral("Razão Social"), QStringLiteral("F.RAZAOSOCIAL")},
                        {QStringLiteral("CNPJ"), QStringLiteral("F.CNPJ")},
                        {QStringLiteral("Municipio"), QStringLiteral("M.NOME")}},
                       1,
                       {QStringLiteral("ID"), QStringLiteral("NOMEFANTASIA"), QStringLiteral("CNPJ"), QStringLiteral("CPF"),
                        QStringLiteral("CIDADE"), QStringLiteral("FONE1"), QStringLiteral("CELULAR1"), QStringLiteral("RAZAOSOCIAL")})
{
    PausaEsperaMs = 200;
    // The searched column is also the sort key: a search on F.CNPJ ends with " order by F.CNPJ".
    // It is joined into the SQL as text, so it has to be one of the fixed names above and never
    // something typed.
    Pesquisa = [](const SqlFragment& condicao, const QString& coluna) {
        SqlFragment f = condicao;
        f.append(SqlFragment(QStringLiteral(" order by ") + coluna));
        return DMClient->LocalizaFornecedor(f);
    };
}
