/*
 * Sets up the shared search dialog for salespeople; its callback joins the company condition, the
 * typed condition and the ordering, in that order, into one query.
 */
#include "formparts/uConsultaVendedor.h"
#include "data/uDMClient.h"

TfConsultaVendedor::TfConsultaVendedor(QWidget* parent)
    : TfConsultaTabela(parent, QStringLiteral("fConsultaVendedor"), QStringLiteral("Consulta Vendedor"),
                       DMClient ? DMClient->cdsConsVendedor : nullptr,
                       {{QStringLiteral("Código"), QStringLiteral("V.ID"), true, true},
                        {QStringLiteral("Nome do Vendedor(a)"), QStringLiteral("V.NOME")},
                        {QStringLiteral("CPF"), QStringLiteral("V.CPF")},
                        {QStringLiteral("RG"), QStringLiteral("V.RG")},
                        {QStringLiteral("Cidade"), QStringLiteral("M.NOME")}},
                       1, {QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("CIDADE"), QStringLiteral("FONE1"), QStringLiteral("CELULAR1")})
{
    // Any value above 0 also turns on the wait program during the search.
    PausaEsperaMs = 100;
    Pesquisa = [](const SqlFragment& condicao, const QString& coluna) {
        // Only the salespeople of the current company.
        SqlFragment f(QStringLiteral(" and V.ID_EMPRESA = ?"), {DMClient->idEmpresa_DM});
        // The column comes from the field list above and not from typed text, so it can be joined
        // into the statement: a search by name ends in " order by V.NOME".
        f.append(condicao).append(SqlFragment(QStringLiteral(" order by ") + coluna));
        return DMClient->LocalizaVendedor(f);
    };
}
