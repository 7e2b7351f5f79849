// The salespeople's consignment selections of the report data module: the items, the items
// summed per product and status, and the summary per status and salesperson.
#include "reports/uDMRelClient.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "reports/uDMRelClient_Campos.h"

namespace relclient_vendedor {

using relclient::addBCD;
using relclient::dinheiro;

// Shared by the three selections that take a period. Its two question marks are the start and end
// dates, both included, and they come before any parameter of the added conditions. It ends inside
// the where clause, so pSqlCompl must begin with "and". There is no company condition here; the
// caller has to add one if it wants a single company.
const QString kFrom = QStringLiteral(
    " from VENDEDORCONSIGNADO VC "
    "inner join VENDEDORCONSIGNADO_ITEM VCI on VCI.ID_VENDEDORCONSIGNADO = VC.ID "
    "left join VENDEDOR V on V.ID = VC.ID_VENDEDOR and V.ID_EMPRESA = VC.ID_EMPRESA "
    "inner join PRODUTO P on P.ID = VCI.ID_PRODUTO "
    "inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID "
    "left join USUARIO U on U.PKIDUSUARIO = VC.ID_USUARIO and U.ID_EMPRESA = VC.ID_EMPRESA "
    "where VC.DATA_SAIDA between ? and ? ");

// The quantity still with the salesperson. Without coalesce one NULL would make the whole
// difference NULL and sum would skip the row: 10 sent, NULL returned and 3 settled counts as 7.
// The outer parentheses matter because the text is also multiplied by a price.
const QString kSaldo = QStringLiteral(
    "(coalesce(VCI.QUANTIDADE, 0) - coalesce(VCI.QUANT_DEVOLVIDA, 0) - coalesce(VCI.QTD_ACERTADO, 0))");

// The consigned items with their consignment, salesperson, product and stock row.
const QString kItensConsignados = QStringLiteral(
    "select VC.*, VCI.ID as ID_1, VCI.ID_VENDEDORCONSIGNADO, VCI.ID_PRODUTO, VCI.DATA_ACERTO, "
    "VCI.STATUS, VCI.QUANTIDADE, VCI.QUANT_DEVOLVIDA, VCI.PRECO, VCI.PRECOCUSTO, VCI.QTD_ACERTADO, "
    "V.NOME as VENDEDOR, P.CODBAR, P.DESCRICAOECF, P.DESCRICAOLONGA, P.REFFABRICANTE, "
    "P.DESCONTO_VIP, PE.PRVENDA, PE.ESTOQUE, U.NOME as NOMEUSUARIO "
    "from VENDEDORCONSIGNADO VC "
    "inner join VENDEDORCONSIGNADO_ITEM VCI on VCI.ID_VENDEDORCONSIGNADO = VC.ID "
    "inner join PRODUTO P on P.ID = VCI.ID_PRODUTO "
    "left join VENDEDOR V on V.ID = VC.ID_VENDEDOR and V.ID_EMPRESA = VC.ID_EMPRESA "
    "left join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID and PE.ID_EMPRESA = VC.ID_EMPRESA "
    "left join USUARIO U on U.PKIDUSUARIO = VC.ID_USUARIO and U.ID_EMPRESA = VC.ID_EMPRESA ");

}  // namespace relclient_vendedor

using namespace relclient_vendedor;

// Has to run before the selections that fill these datasets. cdsVendedorConsigRel serves three of
// them, so a new selection replaces the rows of the previous one.
void TDMRelClient::criaDataSetsVendedor()
{
    cdsVendedorConsigRel = AddRelDataSet(QStringLiteral("cdsVendedorConsigRel"));
    cdsVendedorConsigRel->AddCalcField(QStringLiteral("xFechado"), TFieldType::ftString, 3);
    cdsVendedorConsigRel->AddCalcField(QStringLiteral("xStatus"), TFieldType::ftString, 12);
    // cdsVendedorConsigRelCalcFields writes to these names, so both lists have to be changed
    // together.
    for (const char* c : {"xSaldoQtd", "xSubTotal", "xSubTotalCusto", "xSubTotalCustoSaldo", "xQuantidade", "xQtdDevolvida",
                          "xQtdAcerto"})
        addBCD(cdsVendedorConsigRel, QString::fromLatin1(c), true);
    cdsVendedorConsigRel->OnCalcFields = cdsVendedorConsigRelCalcFields;
    cdsVendedorConsigRelAgrupado = AddRelDataSet(QStringLiteral("cdsVendedorConsigRelAgrupado"));
    cdsVendedorConsigRelAgrupado->AddCalcField(QStringLiteral("xStatus"), TFieldType::ftString, 12);
    // This dataset needs only the status text calculated, since its balances and totals are
    // already summed by the query.
    cdsVendedorConsigRelAgrupado->OnCalcFields = [](TClientDataSet& ds) {
        TField* s = ds.FindField(QStringLiteral("STATUS"));
        ds.FieldByName(QStringLiteral("xStatus")).SetAsString(TextoStatusConsignado(s ? s->AsString() : QString()));
    };
}

// Blanks and letter case are ignored. An unknown or empty status gives an empty text, so a new
// status letter shows as blank until it is added here. The xStatus fields are 12 characters wide,
// which the longest text, "Consignado" with 10, fits.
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

void TDMRelClient::cdsVendedorConsigRelCalcFields(TClientDataSet& ds)
{
    TField* fechado = ds.FindField(QStringLiteral("FECHADO"));
    // A missing or NULL FECHADO reads as "Não", as does anything other than S.
    ds.FieldByName(QStringLiteral("xFechado"))
        .SetAsString(fechado && fechado->AsString().trimmed().toUpper() == QLatin1String("S") ? QStringLiteral("Sim")
                                                                                               : QStringLiteral("Não"));
    TField* status = ds.FindField(QStringLiteral("STATUS"));
    ds.FieldByName(QStringLiteral("xStatus")).SetAsString(TextoStatusConsignado(status ? status->AsString() : QString()));
    // With 10 sent, 2 returned and 3 settled the balance is 5. This is the same formula as kSaldo,
    // which the grouped queries use, so the two must stay in step.
    const Money saldo = dinheiro(ds, "QUANTIDADE") - dinheiro(ds, "QUANT_DEVOLVIDA") - dinheiro(ds, "QTD_ACERTADO");
    ds.FieldByName(QStringLiteral("xSaldoQtd")).SetAsMoney(saldo);
    // The value of the balance at the item's price: 5 at 12.50 gives 62.50. Rounding is done row
    // by row, while the grouped queries sum unrounded products, so totals can differ by cents: two
    // rows of 1.5 at 0.33 add up to 1.00 here and to 0.99 there.
    ds.FieldByName(QStringLiteral("xSubTotal")).SetAsMoney(saldo.mul(dinheiro(ds, "PRECO")).roundedHalfUp(2));
    // Uses the full quantity sent, unlike the next cost field, which uses the balance. At a unit
    // cost of 8 the example gives 80.00 here and 40.00 for xSubTotalCustoSaldo.
    ds.FieldByName(QStringLiteral("xSubTotalCusto"))
        .SetAsMoney(dinheiro(ds, "QUANTIDADE").mul(dinheiro(ds, "PRECOCUSTO")).roundedHalfUp(2));
    ds.FieldByName(QStringLiteral("xSubTotalCustoSaldo")).SetAsMoney(saldo.mul(dinheiro(ds, "PRECOCUSTO")).roundedHalfUp(2));
    ds.FieldByName(QStringLiteral("xQuantidade")).SetAsMoney(dinheiro(ds, "QUANTIDADE"));
    ds.FieldByName(QStringLiteral("xQtdDevolvida")).SetAsMoney(dinheiro(ds, "QUANT_DEVOLVIDA"));
    ds.FieldByName(QStringLiteral("xQtdAcerto")).SetAsMoney(dinheiro(ds, "QTD_ACERTADO"));
}


bool TDMRelClient::SelecionaVendedorConsignadoIDItens(int pIDConsignado)
{
    // Without DMClient the company is 0, so only rows stored under company 0 could match.
    const int empresa = DMClient ? DMClient->idEmpresa_DM : 0;
    // Items of all statuses are returned, in ID order. The consignment has to match both the ID
    // and the current company, so an ID belonging to another company gives no rows.
    return Seleciona(*cdsVendedorConsigRel,
                     SqlFragment(kItensConsignados + QStringLiteral("where VC.ID = ? and VC.ID_EMPRESA = ? order by VCI.ID"),
                                 {pIDConsignado, empresa}),
                     QStringLiteral("Vendedor Consignado ID Itens"));
}

// The salesperson's items in "C" of the current company, by product and then oldest
// consignment first: the pieces a receipt can import.
bool TDMRelClient::SelecionaRelVendedorConsignadoItensDinamico(int pIDVendedor)
{
    const int empresa = DMClient ? DMClient->idEmpresa_DM : 0;
    // No period is applied, so old consignments are included. VC.ID and VCI.ID at the end of the
    // ordering give a fixed sequence to rows of the same product and date.
    return Seleciona(*cdsVendedorConsigRel,
                     SqlFragment(kItensConsignados
                                     + QStringLiteral("where VCI.STATUS = 'C' and VC.ID_VENDEDOR = ? and VC.ID_EMPRESA = ? "
                                                      "order by VCI.ID_PRODUTO, VC.DATA_SAIDA, VC.ID, VCI.ID"),
                                 {pIDVendedor, empresa}),
                     QStringLiteral("Vendedor Consignado Itens Dinâmico"));
}

bool TDMRelClient::SelecionaRelVendedorConsignadoItens(const SqlFragment& pSqlCompl, const QDate& pDtInicio, const QDate& pDtFim)
{
    // The IDs are named ID_CONSIGNADO and ID_ITEM here, but ID and ID_1 in kItensConsignados,
    // although both fill the same dataset. PRVENDA also comes from PRODUTO here and from
    // PRODUTOESTOQUE there. Code that reads the rows has to know which selection loaded them.
    SqlFragment fixed(QStringLiteral("select VC.ID as ID_CONSIGNADO, VC.ID_EMPRESA, VC.ID_VENDEDOR, VC.DATA_SAIDA, VC.HORA_SAIDA, "
                                     "VC.FECHADO, VCI.ID as ID_ITEM, VCI.ID_PRODUTO, VCI.STATUS, VCI.QUANTIDADE, "
                                     "VCI.QUANT_DEVOLVIDA, VCI.QTD_ACERTADO, VCI.PRECO, VCI.PRECOCUSTO, V.NOME as VENDEDOR, "
                                     "P.CODBAR, P.DESCRICAOECF, P.DESCRICAOLONGA, P.REFFABRICANTE, P.PRVENDA, PE.ESTOQUE, "
                                     "U.NOME as NOMEUSUARIO")
                          + kFrom,
                      {pDtInicio, pDtFim});
    return Seleciona(*cdsVendedorConsigRel,
                     MontaSQL(fixed, pSqlCompl, SqlFragment(QStringLiteral(" order by VC.DATA_SAIDA, VC.HORA_SAIDA, VC.ID, VCI.ID"))),
                     QStringLiteral("Relatório Vendedor Consignado Itens"));
}

// The salesperson's name is part of the grouping, so a product in one status gives a separate row
// for each name. Salespeople with the same name are merged, because their ID is not in the
// grouping.
bool TDMRelClient::SelecionaRelVendedorConsignadoItensAgrupado(const SqlFragment& pSqlCompl, const QDate& pDtInicio,
                                                               const QDate& pDtFim)
{
    // arg puts kSaldo in place of all three %1 marks, and it applies only to the literal it is
    // called on, not to kFrom. The plain quantity sums skip NULLs and are NULL when a group has
    // nothing else, while SALDO counts them as zero.
    SqlFragment fixed(QStringLiteral("select VCI.ID_PRODUTO, VCI.STATUS, P.CODBAR, P.DESCRICAOLONGA, P.REFFABRICANTE, P.PRVENDA, "
                                     "V.NOME as VENDEDOR, sum(VCI.QUANTIDADE) as QUANTIDADE, "
                                     "sum(VCI.QUANT_DEVOLVIDA) as QUANT_DEVOLVIDA, sum(VCI.QTD_ACERTADO) as QTD_ACERTADO, ")
                          + QStringLiteral("sum(%1) as SALDO, sum(%1 * coalesce(VCI.PRECO, 0)) as SUBTOTAL, "
                                           "sum(%1 * coalesce(VCI.PRECOCUSTO, 0)) as SUBTOTALCUSTO")
                                .arg(kSaldo)
                          + kFrom,
                      {pDtInicio, pDtFim});
    // The grouping is a separate argument because it must come after pSqlCompl's conditions in the
    // SQL, yet before the ordering. A column added to the select list without an aggregate has to
    // be added to the grouping too.
    return Seleciona(*cdsVendedorConsigRelAgrupado,
                     MontaSQL(fixed, pSqlCompl, SqlFragment(QStringLiteral(" order by P.DESCRICAOLONGA, VCI.STATUS")),
                              SqlFragment(QStringLiteral(" group by VCI.ID_PRODUTO, VCI.STATUS, P.CODBAR, P.DESCRICAOLONGA, "
                                                         "P.REFFABRICANTE, P.PRVENDA, V.NOME"))),
                     QStringLiteral("Relatório Vendedor Consignado Itens Agrupado"));
}

bool TDMRelClient::SelecionaRelVendedorConsignadoResumo(const SqlFragment& pSqlCompl, const QDate& pDtInicio, const QDate& pDtFim)
{
    // Amounts are multiplied item by item before being summed: balances of 5 at 12.50 and 2 at
    // 10.00 give a SUBTOTAL of 82.50. A NULL price or cost counts as zero, so its quantity still
    // enters SALDO.
    SqlFragment fixed(QStringLiteral("select VCI.STATUS, sum(VCI.QUANTIDADE) as QUANTIDADE, sum(VCI.QUANT_DEVOLVIDA) as QUANT_DEVOLVIDA, "
                                     "sum(VCI.QTD_ACERTADO) as QTD_ACERTADO, ")
                          + QStringLiteral("sum(%1) as SALDO, sum(%1 * coalesce(VCI.PRECO, 0)) as SUBTOTAL, "
                                           "sum(%1 * coalesce(VCI.PRECOCUSTO, 0)) as SUBTOTALCUSTO, V.NOME as VENDEDOR")
                                .arg(kSaldo)
                          + kFrom,
                      {pDtInicio, pDtFim});
    // The rows go to cdsAuxiliar, which criaDataSetsVendedor does not create, so it has to exist
    // before this call. The query returns STATUS as its letter; TextoStatusConsignado can turn it
    // into text.
    return Seleciona(*cdsAuxiliar,
                     MontaSQL(fixed, pSqlCompl, SqlFragment(QStringLiteral(" order by VCI.STATUS, V.NOME")),
                              SqlFragment(QStringLiteral(" group by VCI.STATUS, V.NOME"))),
                     QStringLiteral("Relatório Vendedor Consignado Resumo"));
}
