// The salespeople's consignment selections of the report data module: the items, the items
// summed per product and status, and the summary per status and salesperson.
#include "data/reports/uDMRelClient.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "data/reports/uDMRelClient_Campos.h"

namespace relclient_vendedor {

using relclient::addBCD;
using relclient::dinheiro;

// Consignment, item, salesperson, product and the product's stock row in the salesperson's
// company (a product without one is left out), and the user who made the consignment. The
// salesperson is the one of the consignment's company: the same id in another company would
// count each item once more.
const QString kTabelas = QStringLiteral(
    " from VENDEDORCONSIGNADO VC "
    "inner join VENDEDORCONSIGNADO_ITEM VCI on VCI.ID_VENDEDORCONSIGNADO = VC.ID "
    "inner join VENDEDOR V on V.ID = VC.ID_VENDEDOR and V.ID_EMPRESA = VC.ID_EMPRESA "
    "inner join PRODUTO P on P.ID = VCI.ID_PRODUTO "
    "inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID and PE.ID_EMPRESA = V.ID_EMPRESA ");
// A left join, so a consignment whose user no longer matches still comes, with an empty
// NOMEUSUARIO. It is kept apart from kTabelas because the grouped and summary selections leave it
// out; a condition on alias U works only in the item selections.
const QString kUsuario = QStringLiteral("left join USUARIO U on U.PKIDUSUARIO = VC.ID_USUARIO and U.ID_EMPRESA = VC.ID_EMPRESA ");
// The three placeholders are filled in this order: first day, last day, company. `between`
// includes both days. Through the inner joins the stock row's company equals the consignment's, so
// the condition on PE also limits the consignments.
const QString kFrom = kTabelas + kUsuario + QStringLiteral("where VC.DATA_SAIDA between ? and ? and PE.ID_EMPRESA = ? ");

// The consignment's and the item's columns (the item's number as ID_1), the names and the product's.
QString colunasItens(bool descontoComercial)
{
    // Whatever the flag, the list must keep the quantities, PRECO, PRECOCUSTO, PRVENDA and
    // DESCONTO_VIP, since cdsVendedorConsigRelCalcFields works from them. The commercial discount
    // columns are not read there, so they can be left out.
    return QStringLiteral(
               "select VC.ID, VC.ID_VENDEDOR, VC.ID_USUARIO, VC.DATA_SAIDA, VC.HORA_SAIDA, VC.FECHADO, VC.TOTAL, VC.TOTAL_SALDO, "
               "VC.TOTAL_PECAS, VC.TOTAL_PECAS_SALDO, VC.ID_NOTA_FISCAL_TRANSF, VC.ID_EMPRESA, VCI.ID as ID_1, "
               "VCI.ID_VENDEDORCONSIGNADO, VCI.ID_PRODUTO, VCI.DATA_ACERTO, VCI.STATUS, VCI.QUANTIDADE, VCI.QUANT_DEVOLVIDA, "
               "VCI.PRECO, VCI.PRECOCUSTO, VCI.QTD_ACERTADO, VCI.ID_CUPOM, VCI.ID_NOTAFISCAL, V.NOME as VENDEDOR, P.CODBAR, "
               "P.DESCRICAOECF, P.DESCRICAOLONGA, PE.ESTOQUE, U.NOME as NOMEUSUARIO, P.REFFABRICANTE, P.PRVENDA, P.DESCONTO_VIP")
           + (descontoComercial ? QStringLiteral(", P.DESCONTO_COMERCIAL, P.VALOR_DESC_COMERCIAL_AVISTA, P.VALOR_DESC_COMERCIAL_APRAZO")
                                : QString());
}

// What is still with the salesperson: delivered less returned less settled. Without coalesce one
// null would make the whole difference null and sum would skip the item: 10, null and 3 must give
// 7. The outer parentheses matter because the selections multiply this text by a price.
const QString kSaldo = QStringLiteral(
    "(coalesce(VCI.QUANTIDADE, 0) - coalesce(VCI.QUANT_DEVOLVIDA, 0) - coalesce(VCI.QTD_ACERTADO, 0))");

// The price less `percentual` % of it; 0 when it cannot be computed.
Money precoMenos(const Money& preco, const Money& percentual)
{
    try {
        // For 80 at 15 %: 15 * 80 = 1200, / 100 = 12, result 68. A percentage of 0 gives the price
        // back unchanged. The result is not rounded here; the callers round it to two decimals.
        return preco - percentual.mul(preco).div(Money(100));
    } catch (...) {
        return Money();
    }
}

// Read anew for each selection, so a change of company takes effect at the next one. Without the
// client module the queries run with company 0.
int empresaConsignado() { return DMClient ? DMClient->idEmpresa_DM : 0; }

}  // namespace relclient_vendedor

using namespace relclient_vendedor;

// Must run before the selections that fill these datasets, as they dereference the pointers
// without a check. Each calculated field added here has to carry the exact name its handler writes
// to.
void TDMRelClient::criaDataSetsVendedor()
{
    cdsVendedorConsigRel = AddRelDataSet(QStringLiteral("cdsVendedorConsigRel"));
    cdsVendedorConsigRel->AddCalcField(QStringLiteral("xFechado"), TFieldType::ftString, 3);
    cdsVendedorConsigRel->AddCalcField(QStringLiteral("xStatus"), TFieldType::ftString, 12);
    cdsVendedorConsigRel->AddCalcField(QStringLiteral("xSelecionar"), TFieldType::ftString, 1);
    // These amounts are filled by cdsVendedorConsigRelCalcFields, so a name added or changed here
    // needs the same change there.
    for (const char* c : {"xSaldoQtd", "xSubTotal", "xSubTotalCusto", "xSubTotalCustoSaldo", "xQuantidade", "xQtdDevolvida",
                          "xQtdAcerto", "xTotalVip"})
        addBCD(cdsVendedorConsigRel, QString::fromLatin1(c), true);
    cdsVendedorConsigRel->OnCalcFields = cdsVendedorConsigRelCalcFields;
    cdsVendedorConsigRelAgrupado = AddRelDataSet(QStringLiteral("cdsVendedorConsigRelAgrupado"));
    cdsVendedorConsigRelAgrupado->AddCalcField(QStringLiteral("xStatus"), TFieldType::ftString, 12);
    // The spelling differs from the item dataset (xQuant_Devolvida here, xQtdDevolvida there),
    // which is why each dataset has its own handler and list.
    for (const char* c : {"xQuantidade", "xQuant_Devolvida", "xQtd_Acertado", "xSubTotal", "xSubTotalCusto", "xEstoque",
                          "xSaldoQuantidade", "xTotalVIP", "xPreco_DescCom_AV", "xPreco_DescCom_AP"})
        addBCD(cdsVendedorConsigRelAgrupado, QString::fromLatin1(c), true);
    cdsVendedorConsigRelAgrupado->OnCalcFields = cdsVendedorConsigRelAgrupadoCalcFields;

    cdsRelConsignadoCliente = AddRelDataSet(QStringLiteral("cdsRelConsignadoCliente"));
    cdsRelConsignadoCliResumo = AddRelDataSet(QStringLiteral("cdsRelConsignadoCliResumo"));
    // Both client datasets offer the same two fields, but get xSubTotal in different ways: the
    // detail multiplies, the summary takes the sum from the query.
    for (TClientDataSet* ds : {cdsRelConsignadoCliente, cdsRelConsignadoCliResumo}) {
        addBCD(ds, QStringLiteral("xSaldo"), true);
        addBCD(ds, QStringLiteral("xSubTotal"), true);
    }
    // The balance here is delivered less returned, with no settled quantity. With 5 delivered, 2
    // returned and a price of 12.50, xSaldo is 3 and xSubTotal 37.50.
    cdsRelConsignadoCliente->OnCalcFields = [](TClientDataSet& ds) {
        const Money saldo = dinheiro(ds, "QUANTIDADE") - dinheiro(ds, "QUANT_DEVOLVIDA");
        ds.FieldByName(QStringLiteral("xSaldo")).SetAsMoney(saldo);
        ds.FieldByName(QStringLiteral("xSubTotal")).SetAsMoney(dinheiro(ds, "PRECO").mul(saldo).roundedHalfUp(2));
    };
    // A summary row can join consignments with different prices and has no PRECO column, so the
    // subtotal cannot be worked out from the quantities and comes from the query's SUBTOTAL.
    cdsRelConsignadoCliResumo->OnCalcFields = [](TClientDataSet& ds) {
        ds.FieldByName(QStringLiteral("xSaldo")).SetAsMoney(dinheiro(ds, "QUANTIDADE") - dinheiro(ds, "QUANT_DEVOLVIDA"));
        ds.FieldByName(QStringLiteral("xSubTotal")).SetAsMoney(dinheiro(ds, "SUBTOTAL"));
    };
}

// Works on rows already summed by SelecionaRelVendedorConsignadoItensAgrupado. There SUBTOTAL and
// SUBTOTALCUSTO are taken on the balance, so xSubTotalCusto here corresponds to
// xSubTotalCustoSaldo of the item dataset, not to its field of the same name.
void TDMRelClient::cdsVendedorConsigRelAgrupadoCalcFields(TClientDataSet& ds)
{
    TField* s = ds.FindField(QStringLiteral("STATUS"));
    ds.FieldByName(QStringLiteral("xStatus")).SetAsString(TextoStatusConsignado(s ? s->AsString() : QString()));
    const std::pair<const char*, const char*> copias[] = {{"xQuantidade", "QUANTIDADE"},     {"xQuant_Devolvida", "QUANT_DEVOLVIDA"},
                                                          {"xQtd_Acertado", "QTD_ACERTADO"}, {"xSubTotal", "SUBTOTAL"},
                                                          {"xSubTotalCusto", "SUBTOTALCUSTO"}, {"xEstoque", "ESTOQUE"}};
    for (const auto& [x, c] : copias) ds.FieldByName(QString::fromLatin1(x)).SetAsMoney(dinheiro(ds, c));
    // Worked out from the three summed quantities; the query's own SALDO column is not read here.
    ds.FieldByName(QStringLiteral("xSaldoQuantidade"))
        .SetAsMoney(dinheiro(ds, "QUANTIDADE") - dinheiro(ds, "QUANT_DEVOLVIDA") - dinheiro(ds, "QTD_ACERTADO"));
    // The three prices below are for one unit and are not multiplied by any quantity, xTotalVIP
    // included. Both commercial discount columns are applied as percentages: a PRVENDA of 200 with
    // 5 gives 190.
    const Money venda = dinheiro(ds, "PRVENDA");
    ds.FieldByName(QStringLiteral("xTotalVIP")).SetAsMoney(precoMenos(venda, dinheiro(ds, "DESCONTO_VIP")).roundedHalfUp(2));
    ds.FieldByName(QStringLiteral("xPreco_DescCom_AV"))
        .SetAsMoney(precoMenos(venda, dinheiro(ds, "VALOR_DESC_COMERCIAL_AVISTA")).roundedHalfUp(2));
    ds.FieldByName(QStringLiteral("xPreco_DescCom_AP"))
        .SetAsMoney(precoMenos(venda, dinheiro(ds, "VALOR_DESC_COMERCIAL_APRAZO")).roundedHalfUp(2));
}

// Spaces and case are ignored, so " c " gives "Consignado". An empty or unknown code gives an
// empty text, which the calculated fields then show as a blank status.
QString TDMRelClient::TextoStatusConsignado(const QString& status)
{
    const QString s = status.trimmed().toUpper();
    if (s == QLatin1String("C")) return QStringLiteral("Consignado");
    if (s == QLatin1String("D")) return QStringLiteral("Devolvido");
    if (s == QLatin1String("O")) return QStringLiteral("Pré-Venda");
    if (s == QLatin1String("V")) return QStringLiteral("Vendido");
    if (s == QLatin1String("E")) return QStringLiteral("Editando");
    return QString();
}

// Fills the calculated fields of one item row, whichever of the three item selections brought it.
// FECHADO and STATUS are looked up with a null check, so a query without them still yields a text.
void TDMRelClient::cdsVendedorConsigRelCalcFields(TClientDataSet& ds)
{
    TField* fechado = ds.FindField(QStringLiteral("FECHADO"));
    // Only S counts as closed; an empty value, another letter or a missing column gives "Não".
    ds.FieldByName(QStringLiteral("xFechado"))
        .SetAsString(fechado && fechado->AsString().trimmed().toUpper() == QLatin1String("S") ? QStringLiteral("Sim")
                                                                                               : QStringLiteral("Não"));
    TField* status = ds.FindField(QStringLiteral("STATUS"));
    ds.FieldByName(QStringLiteral("xStatus")).SetAsString(TextoStatusConsignado(status ? status->AsString() : QString()));
    // With 10 delivered, 2 returned and 3 settled the balance is 5. At a price of 4.00 and a cost
    // of 2.50, xSubTotal is 20.00 and xSubTotalCustoSaldo 12.50.
    const Money saldo = dinheiro(ds, "QUANTIDADE") - dinheiro(ds, "QUANT_DEVOLVIDA") - dinheiro(ds, "QTD_ACERTADO");
    ds.FieldByName(QStringLiteral("xSaldoQtd")).SetAsMoney(saldo);
    ds.FieldByName(QStringLiteral("xSubTotal")).SetAsMoney(saldo.mul(dinheiro(ds, "PRECO")).roundedHalfUp(2));
    // Unlike its neighbours this uses the whole delivered quantity, not the balance: 10 at a cost
    // of 2.50 gives 25.00.
    ds.FieldByName(QStringLiteral("xSubTotalCusto"))
        .SetAsMoney(dinheiro(ds, "QUANTIDADE").mul(dinheiro(ds, "PRECOCUSTO")).roundedHalfUp(2));
    ds.FieldByName(QStringLiteral("xSubTotalCustoSaldo")).SetAsMoney(saldo.mul(dinheiro(ds, "PRECOCUSTO")).roundedHalfUp(2));
    ds.FieldByName(QStringLiteral("xQuantidade")).SetAsMoney(dinheiro(ds, "QUANTIDADE"));
    ds.FieldByName(QStringLiteral("xQtdDevolvida")).SetAsMoney(dinheiro(ds, "QUANT_DEVOLVIDA"));
    ds.FieldByName(QStringLiteral("xQtdAcerto")).SetAsMoney(dinheiro(ds, "QTD_ACERTADO"));
    // The VIP price of a single unit, taken from the product's current PRVENDA and not from the
    // item's PRECO.
    ds.FieldByName(QStringLiteral("xTotalVip"))
        .SetAsMoney(precoMenos(dinheiro(ds, "PRVENDA"), dinheiro(ds, "DESCONTO_VIP")).roundedHalfUp(2));
}


// One consignment by its number, without a period. The company condition stays, so the number of
// another company's consignment brings no rows. The parameters follow the placeholders: number
// first, then company.
bool TDMRelClient::SelecionaVendedorConsignadoIDItens(int pIDConsignado)
{
    return Seleciona(*cdsVendedorConsigRel,
                     SqlFragment(colunasItens(true) + kTabelas + kUsuario
                                     + QStringLiteral("where VC.ID = ? and PE.ID_EMPRESA = ? order by VCI.ID"),
                                 {pIDConsignado, empresaConsignado()}),
                     QStringLiteral("Relatório Vendedor Consignado Itens ID"));
}

// The fixed part ends inside the where clause, so pSqlCompl can narrow it further using the
// aliases of kTabelas and kUsuario. The consignment number comes before the item number in the
// sort, which keeps a consignment's items together even when two share the same date and time.
bool TDMRelClient::SelecionaRelVendedorConsignadoItens(const SqlFragment& pSqlCompl, const QDate& pDtInicio, const QDate& pDtFim)
{
    const SqlFragment fixed(colunasItens(true) + kFrom, {pDtInicio, pDtFim, empresaConsignado()});
    return Seleciona(*cdsVendedorConsigRel,
                     MontaSQL(fixed, pSqlCompl, SqlFragment(QStringLiteral(" order by VC.DATA_SAIDA, VC.HORA_SAIDA, VC.ID, VCI.ID"))),
                     QStringLiteral("Relatório Vendedor Consignado Itens"));
}

// Only the company is fixed here; a period, if wanted, must come in pSqlCompl. The rows go to the
// same dataset as the other item selections but lack the commercial discount columns, so readers
// of those fields cannot count on them.
bool TDMRelClient::SelecionaRelVendedorConsignadoItensDinamico(const SqlFragment& pSqlCompl)
{
    const SqlFragment fixed(colunasItens(false) + kTabelas + kUsuario + QStringLiteral("where PE.ID_EMPRESA = ? "), {empresaConsignado()});
    return Seleciona(*cdsVendedorConsigRel,
                     MontaSQL(fixed, pSqlCompl, SqlFragment(QStringLiteral(" order by VC.DATA_SAIDA, VC.HORA_SAIDA, VC.ID, VCI.ID"))),
                     QStringLiteral("Relatório Vendedor Consignado Itens Dinamico"));
}

bool TDMRelClient::SelecionaRelVendedorConsignadoItensAgrupado(const SqlFragment& pSqlCompl, const QDate& pDtInicio,
                                                               const QDate& pDtFim)
{
    // Used both in the select list and in the group by, which must name the same plain columns;
    // add a product column here and both follow. PE.ESTOQUE is repeated on each status and
    // salesperson row of a product, so adding it up over the rows counts the stock more than once.
    const QString colunasProduto = QStringLiteral(
        "P.CODBAR, P.DESCRICAOECF, P.DESCRICAOLONGA, PE.ESTOQUE, P.PRVENDA, P.DESCONTO_VIP, P.REFFABRICANTE, P.DESCONTO_COMERCIAL, "
        "P.VALOR_DESC_COMERCIAL_AVISTA, P.VALOR_DESC_COMERCIAL_APRAZO");
    // `arg` replaces each %1 in its own literal with the balance expression. The amounts are
    // multiplied per item before summing, so differing prices are respected: balances of 4 at 10
    // and 6 at 12 give 40 + 72 = 112.
    const SqlFragment fixed(QStringLiteral("select VCI.ID_PRODUTO, VCI.STATUS, sum(VCI.QUANTIDADE) as QUANTIDADE, "
                                           "sum(VCI.QUANT_DEVOLVIDA) as QUANT_DEVOLVIDA, sum(VCI.QTD_ACERTADO) as QTD_ACERTADO, ")
                                + QStringLiteral("sum(%1) as SALDO, sum(%1 * coalesce(VCI.PRECO, 0)) as SUBTOTAL, "
                                                 "sum(%1 * coalesce(VCI.PRECOCUSTO, 0)) as SUBTOTALCUSTO, ")
                                      .arg(kSaldo)
                                + QStringLiteral("V.ID as VENDEDOR_ID, V.NOME as VENDEDOR, ") + colunasProduto + kTabelas
                                + QStringLiteral("where VC.DATA_SAIDA between ? and ? and PE.ID_EMPRESA = ? "),
                            {pDtInicio, pDtFim, empresaConsignado()});
    // V.ID is part of the group, so a product with one status still gets a row for each
    // salesperson. The sort is by description alone and promises no order among those rows.
    return Seleciona(*cdsVendedorConsigRelAgrupado,
                     MontaSQL(fixed, pSqlCompl, SqlFragment(QStringLiteral(" order by P.DESCRICAOLONGA")),
                              SqlFragment(QStringLiteral(" group by VCI.ID_PRODUTO, VCI.STATUS, V.ID, V.NOME, ") + colunasProduto)),
                     QStringLiteral("Relatório Vendedor Consignado Itens Agrupado"));
}

// Product and stock are joined though no column of theirs is shown: items whose product has no
// stock row are left out here just as in the item lists, so the totals cover the same items.
bool TDMRelClient::SelecionaRelVendedorConsignadoResumo(const SqlFragment& pSqlCompl, const QDate& pDtInicio, const QDate& pDtFim)
{
    // No company condition of its own: the callers pass the company in their fragment.
    const SqlFragment fixed(QStringLiteral("select VCI.STATUS, sum(VCI.QUANTIDADE) as QUANTIDADE, "
                                           "sum(VCI.QUANT_DEVOLVIDA) as QUANT_DEVOLVIDA, sum(VCI.QTD_ACERTADO) as QTD_ACERTADO, ")
                                + QStringLiteral("sum(%1) as SALDO, sum(%1 * coalesce(VCI.PRECO, 0)) as SUBTOTAL, "
                                                 "sum(%1 * coalesce(VCI.PRECOCUSTO, 0)) as SUBTOTALCUSTO, V.ID as VENDEDOR_ID, "
                                                 "V.NOME as VENDEDOR")
                                      .arg(kSaldo)
                                + kTabelas + QStringLiteral("where VC.DATA_SAIDA between ? and ? "),
                            {pDtInicio, pDtFim});
    // The result goes to the shared cdsAuxiliar, which gets no calculated fields from
    // criaDataSetsVendedor. STATUS is therefore the stored letter, and the balance and subtotals
    // are read from the query's own columns.
    return Seleciona(*cdsAuxiliar,
                     MontaSQL(fixed, pSqlCompl, SqlFragment(QStringLiteral(" order by VCI.STATUS, V.NOME")),
                              SqlFragment(QStringLiteral(" group by VCI.STATUS, V.ID, V.NOME"))),
                     QStringLiteral("Relatório Vendedor Consignado Resumo"));
}

namespace relclient_vendedor {

// Consignments to clients with their product, salesperson, client and municipality; with
// `joinCupom` only those already turned into receipt items.
QString tabelasConsignadoCliente(bool joinCupom)
{
    // The text ends with two date placeholders, so the dates must be the first parameters. The
    // company is only matched between the tables, not limited to one. With the receipt join a
    // consignment comes once per matching receipt row, and a client without a municipality is left
    // out by the inner join.
    return QStringLiteral(" from CLIENTECONSIGNADO CC ")
           + (joinCupom ? QStringLiteral("inner join CLIENTECONSIG_ITEM_CUPOM CCU on CCU.ID_EMPRESA = CC.ID_EMPRESA "
                                         "and CCU.ID_CONSIGNADO = CC.ID ")
                        : QString())
           + QStringLiteral("inner join PRODUTO P on P.ID = CC.ID_PRODUTO "
                            "inner join VENDEDOR V on V.ID = CC.ID_VENDEDOR and V.ID_EMPRESA = CC.ID_EMPRESA "
                            "inner join CLIENTE CLI on CLI.ID = CC.ID_CLIENTE and CLI.ID_EMPRESA = CC.ID_EMPRESA "
                            "inner join MUNICIPIO M on M.ID = CLI.ID_MUNICIPIO "
                            "where CC.DATA_SAIDA between ? and ? ");
}

// Shared by the detail's select list and by the summary's select list and group by, so the two
// lists of the summary cannot drift apart. It has no comma at either end; the users add their own.
const QString kColunasCliente = QStringLiteral(
    "CLI.CPF, CLI.FONE1, CLI.FONE2, CLI.CELULAR1, CLI.CELULAR2, CLI.ENDERECO, CLI.ENDERECONUM, CLI.BAIRRO, M.NOMEACENTUADO");

}  // namespace relclient_vendedor

bool TDMRelClient::SelecionarRelConsignadoCliente(const SqlFragment& sWhere, bool bJoinCupom, const QDate& dInicio, const QDate& dFim)
{
    // The handler of cdsRelConsignadoCliente needs QUANTIDADE, QUANT_DEVOLVIDA and PRECO from this
    // list.
    SqlFragment s(QStringLiteral("select CC.ID, CC.ID_EMPRESA, CC.ID_CLIENTE, CC.ID_VENDEDOR, CC.ID_USUARIO, CC.ID_PRODUTO, "
                                 "CC.DATA_SAIDA, CC.HORA_SAIDA, CC.DATA_ACERTO, CC.STATUS, CC.STATUS_IMPRESSAO, CC.QUANTIDADE, "
                                 "CC.QUANT_DEVOLVIDA, CC.PRECO, CC.PRECOCUSTO, CC.DATA_ALT, CC.EXCLUIDO, P.CODBAR, P.PRVENDA, "
                                 "P.PRCUSTO, P.DESCRICAOLONGA, V.NOME as NOME_VENDEDOR, CLI.NOME as NOME_CLIENTE, ")
                      + kColunasCliente + tabelasConsignadoCliente(bJoinCupom),
                  {dInicio, dFim});
    // The caller's conditions have to be added before the order by, while the text still ends in
    // the where clause. The sort brings no parameters, so it is added to the SQL text alone.
    s.append(sWhere);
    s.sql += QStringLiteral(" order by V.NOME, CLI.NOME ");
    return Seleciona(*cdsRelConsignadoCliente, s, QStringLiteral("Relatório Consignado Cliente"));
}

bool TDMRelClient::SelecionarRelConsignadoClienteResumo(const SqlFragment& sWhere, bool bJoinCupom, const QDate& dInicio,
                                                        const QDate& dFim)
{
    // SUBTOTAL treats a null price or quantity as 0, so such a consignment adds nothing and the
    // others still count. The handler copies this value into xSubTotal as it comes.
    SqlFragment s(QStringLiteral("select V.NOME as NOME_VENDEDOR, CLI.NOME as NOME_CLIENTE, ") + kColunasCliente
                      + QStringLiteral(", sum(CC.QUANTIDADE) as QUANTIDADE, sum(CC.QUANT_DEVOLVIDA) as QUANT_DEVOLVIDA, "
                                       "sum(coalesce(CC.PRECO, 0) * (coalesce(CC.QUANTIDADE, 0) - coalesce(CC.QUANT_DEVOLVIDA, 0))) "
                                       "as SUBTOTAL")
                      + tabelasConsignadoCliente(bJoinCupom),
                  {dInicio, dFim});
    s.append(sWhere);
    // Each plain column of the select list must be repeated here, and the group by has to stand
    // between the caller's conditions and the sort.
    s.sql += QStringLiteral(" group by V.NOME, CLI.NOME, ") + kColunasCliente + QStringLiteral(" order by V.NOME, CLI.NOME ");
    return Seleciona(*cdsRelConsignadoCliResumo, s, QStringLiteral("Relatório Consignado Cliente Resumido"));
}
