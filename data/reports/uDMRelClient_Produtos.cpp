// The product listings of the report data module: the products of the current company with
// their stock row's prices and stock (plain and with their VIP discounts), the stock summed per
// sector or sector and sub-sector, the related products of a product, the daily stock and the
// stock counts.
#include "data/reports/uDMRelClient.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "data/reports/uDMRelClient_Campos.h"

#include <optional>

namespace relclient_produtos {

using relclient::dinheiro;

// A computed decimal field with its display format.
void addCalc(TClientDataSet* ds, const QString& name, const QString& formato, int decimais = 2)
{
    using namespace relclient_produtos;
    // Builds the field definition by hand instead of calling AddCalcField, because a display
    // format has to go with it. precision receives the number of decimals; the format concerns the
    // display, while the stored value is what define writes.
    TFieldDef d;
    d.name = name;
    d.type = TFieldType::ftBCD;
    d.kind = TFieldKind::fkCalculated;
    d.precision = decimais;
    d.displayFormat = formato;
    ds->AddField(d);
}

const QString kDinheiro = QStringLiteral("#,##0.00");
const QString kQuantidade = QStringLiteral("0.0");
const QString kPercentual = QStringLiteral("0.00%");
const QString kConsumo = QStringLiteral("0.00");

// The one way the handlers of this group write amounts. A name the dataset does not have is passed
// over without an error, so a misspelt one shows up only as an empty field. Values are rounded
// half up to two places at this point, after the calculation: 1.005 is stored as 1.01.
void define(TClientDataSet& ds, const char* campo, const Money& v)
{
    using namespace relclient_produtos;
    if (TField* f = ds.FindField(QString::fromLatin1(campo))) f->SetAsMoney(v.roundedHalfUp(2));
}

// The price less `percentual` % of it; 0 when it cannot be computed.
Money precoComDesconto(const Money& preco, const Money& percentual)
{
    using namespace relclient_produtos;
    // 80 less 15% is 80 - 0.8 x 15 = 68, and a percentage of zero returns the price itself.
    // Catching everything keeps a failed calculation in one product from stopping the whole
    // listing.
    try {
        return preco - preco.div(Money(100)).mul(percentual);
    } catch (...) {
        return Money();
    }
}

// The columns of the product listings (P the product, PE its stock row in the company).
const QString kColunasProduto = QStringLiteral(
    "select P.ID, P.ID_ICMS, P.ID_UNIDADEMEDIDA, P.ID_NCM_SH, P.CODBAR, P.CLAFISC, P.COFINS, P.COMISSAO, P.CST, "
    "P.DESCRICAOECF, P.DESCRICAOLONGA, P.REFFABRICANTE, P.CONSIGNADO, P.VALIDADE, P.PATHFOTO, P.DTCADASTRO, P.DATA_ALT, "
    "P.TAXA_PIS, P.TAXA_COFINS, P.TAXA_IPI, P.TAXA_ISSQN, P.TAXA_ICMS_ST, P.NCM_SH, P.ID_PRODUTO_MARCA, P.FOTO, "
    "P.FOTO_SIZE, P.SERVICO, P.QTDECAIXA, P.MARK_UP, P.ID_UNIDADE_MEDIDA_ENTRADA, P.DESCONTO_COMERCIAL, "
    "P.VALOR_DESC_COMERCIAL_AVISTA, P.VALOR_DESC_COMERCIAL_APRAZO, P.RED_BASE_CALC_ICMS, P.BASE_REFFABRICANTE, "
    "P.CST_ENTRADA, P.ID_CST_A, P.ID_CST_CSOSN, P.ID_CFOP, P.ID_TIPOPRODUTO, P.DT_ULTIMA_ENTRADA, P.ID_ESTACAO, "
    "P.CONSUMO_MEDIO, P.PRVIAGEM, P.PERC_PERCA, "
    "PE.ID_PRODUTOSETOR, PE.ID_PRODUTOSUBSETOR, PE.PRCOMPRA, PE.PRCUSTO, PE.PRVENDA, PE.ATIVO, PE.ESTOQUE, PE.ESTOQUEMIN, "
    "PE.DTULTIMOBALANCO, PE.ULTIMOBALANCO, %1 as DESCONTO_VIP, UN.DESCRICAO as DESCRUNIDADE, PS.DESCRICAO as SETOR, "
    "PSS.DESCRICAO as SUBSETOR, ICMS.PORCICMS as ALIGUOTA, PM.DESCRICAO as MARCAFABRICANTE, "
    "case when P.CONSUMO_MEDIO > 0 then PE.ESTOQUE / P.CONSUMO_MEDIO else 0 end as TOTAL_CONSUMO ");

// Product and its stock row of the company; its unit, sector, sub-sector (both ids together)
// and ICMS row when it has them: a product still unclassified is listed too.
const QString kTabelasProduto = QStringLiteral(
    "from PRODUTO P "
    "inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID and PE.ID_EMPRESA = ? "
    "left join UNIDADEMEDIDA UN on UN.ID = P.ID_UNIDADEMEDIDA "
    "left join PRODUTOSETOR PS on PS.IDSETOR = PE.ID_PRODUTOSETOR "
    "left join PRODUTOSUBSETOR PSS on PSS.IDSETOR = PE.ID_PRODUTOSETOR and PSS.IDSUBSETOR = PE.ID_PRODUTOSUBSETOR "
    "left join ICMS on ICMS.ID = P.ID_ICMS ");

// The company whose stock rows the listings use. Without a client module it is 0, and the queries
// then look for stock rows of company 0 instead of dereferencing a null pointer.
int empresaAtual() { return DMClient ? DMClient->idEmpresa_DM : 0; }

}  // namespace relclient_produtos


// Creates the datasets of the product listings and must run before any of the selections below.
// Several selections share a dataset, so its handler relies on each of them returning the same
// column aliases.
void TDMRelClient::criaDataSetsProdutos()
{
    using namespace relclient_produtos;
    cdsRelProdutos = AddRelDataSet(QStringLiteral("cdsRelProdutos"));
    // Quantities are shown with one decimal but stored with two, so a printed 12.3 may stand for
    // 12.34 when it is used in a sum.
    addCalc(cdsRelProdutos, QStringLiteral("xEstoque"), kQuantidade);
    for (const char* c : {"xSubTotalPrCompra", "xSubTotalPrCusto", "xSubTotalPrVenda", "xTotalPrecoVenda", "xTotalVip",
                          "xPreco_DescCom_AV", "xPreco_DescCom_AP"})
        addCalc(cdsRelProdutos, QString::fromLatin1(c), kDinheiro);
    addCalc(cdsRelProdutos, QStringLiteral("xMarkup"), kPercentual);
    addCalc(cdsRelProdutos, QStringLiteral("xTotal_Consumo"), kConsumo);
    addCalc(cdsRelProdutos, QStringLiteral("xConsumo_Medio"), kConsumo);
    cdsRelProdutos->OnCalcFields = cdsRelProdutosCalcFields;

    cdsSetorAgrupado = AddRelDataSet(QStringLiteral("cdsSetorAgrupado"));
    addCalc(cdsSetorAgrupado, QStringLiteral("xEstoque"), kQuantidade);
    addCalc(cdsSetorAgrupado, QStringLiteral("xEstoqueMin"), kQuantidade);
    addCalc(cdsSetorAgrupado, QStringLiteral("xTotal_PrCusto"), kDinheiro);
    addCalc(cdsSetorAgrupado, QStringLiteral("xTotal_PrVenda"), kDinheiro);
    // The figures arrive already summed from SelecionaRelSetorAgrupado, so they are just rounded
    // and copied. ESTOQUEMIM is spelt as in that select's alias; the two must stay the same.
    cdsSetorAgrupado->OnCalcFields = [](TClientDataSet& ds) {
        define(ds, "xEstoque", dinheiro(ds, "ESTOQUE"));
        define(ds, "xEstoqueMin", dinheiro(ds, "ESTOQUEMIM"));
        define(ds, "xTotal_PrCusto", dinheiro(ds, "TOTAL_PRCUSTO"));
        define(ds, "xTotal_PrVenda", dinheiro(ds, "TOTAL_PRVENDA"));
    };

    cdsProdutoEstoqueDia = AddRelDataSet(QStringLiteral("cdsProdutoEstoqueDia"));
    addCalc(cdsProdutoEstoqueDia, QStringLiteral("xEstoque"), kQuantidade);
    addCalc(cdsProdutoEstoqueDia, QStringLiteral("xPr_Custo_Medio"), kDinheiro);
    addCalc(cdsProdutoEstoqueDia, QStringLiteral("xPrCompra"), kDinheiro);
    addCalc(cdsProdutoEstoqueDia, QStringLiteral("xTotalPrCompra"), kDinheiro);
    // Shared by the three daily-stock selections. Each has to return ESTOQUE, PR_CUSTO_MEDIO and
    // PRCOMPRA under exactly these names, whichever table they come from.
    cdsProdutoEstoqueDia->OnCalcFields = [](TClientDataSet& ds) {
        define(ds, "xEstoque", dinheiro(ds, "ESTOQUE"));
        define(ds, "xPr_Custo_Medio", dinheiro(ds, "PR_CUSTO_MEDIO"));
        define(ds, "xPrCompra", dinheiro(ds, "PRCOMPRA"));
        // Multiplies the values as they are stored and leaves the rounding to define. A price of
        // 1.255 with 10 in stock gives 12.55, although xPrCompra shows 1.26 and would suggest
        // 12.60.
        define(ds, "xTotalPrCompra", dinheiro(ds, "PRCOMPRA").mul(dinheiro(ds, "ESTOQUE")));
    };

    cdsRelProdRelacionados = AddRelDataSet(QStringLiteral("cdsRelProdRelacionados"));
    cdsRelProdRelacionados->AddCalcField(QStringLiteral("xItem_Viagem"), TFieldType::ftString, 10);
    // A result without ITEM_VIAGEM is passed on as an empty string, for which TextoItemViagem
    // returns an empty text.
    cdsRelProdRelacionados->OnCalcFields = [](TClientDataSet& ds) {
        TField* f = ds.FindField(QStringLiteral("ITEM_VIAGEM"));
        ds.FieldByName(QStringLiteral("xItem_Viagem")).SetAsString(TextoItemViagem(f ? f->AsString() : QString()));
    };

    // Needs no calculated fields: SelecionaRelContagemEstoqueDia already turns the closed flag
    // into text within its SQL.
    cdsRelContaEstoqueDia = AddRelDataSet(QStringLiteral("cdsRelContaEstoqueDia"));
}

// Case and surrounding spaces do not matter. A code other than the three known ones gives an empty
// text, so it prints blank instead of passing for "Não".
QString TDMRelClient::TextoItemViagem(const QString& item)
{
    using namespace relclient_produtos;
    const QString s = item.trimmed().toUpper();
    if (s == QLatin1String("S")) return QStringLiteral("Sim");
    if (s == QLatin1String("N")) return QStringLiteral("Não");
    if (s == QLatin1String("P")) return QStringLiteral("Padrão");
    return QString();
}

// The percentage by which the sale price exceeds the cost: 12.00 against 9.60 gives 1200 / 9.60 -
// 100 = 25, and a sale below cost gives a negative figure.
Money TDMRelClient::MarkupProduto(const Money& prVenda, const Money& prCusto)
{
    using namespace relclient_produtos;
    // A product without a cost has no markup to work out; testing here avoids the division. The
    // catch below covers other arithmetic failures in the same way, so either case prints 0.
    if (prCusto.isZero()) return Money();
    try {
        return prVenda.mul(Money(100)).div(prCusto) - Money(100);
    } catch (...) {
        return Money();
    }
}

// Fills the calculated fields for the plain and the VIP listing alike. Both take their select from
// SqlRelProdutosEmpresa, so the columns read here exist in either result.
void TDMRelClient::cdsRelProdutosCalcFields(TClientDataSet& ds)
{
    using namespace relclient_produtos;
    const Money estoque = dinheiro(ds, "ESTOQUE");
    const Money venda = dinheiro(ds, "PRVENDA");
    define(ds, "xEstoque", estoque);
    // The three subtotals multiply the unrounded price by the unrounded stock, and define rounds
    // the product. A negative stock gives negative subtotals, which lower the sums of a report.
    define(ds, "xSubTotalPrCompra", dinheiro(ds, "PRCOMPRA").mul(estoque));
    define(ds, "xSubTotalPrCusto", dinheiro(ds, "PRCUSTO").mul(estoque));
    define(ds, "xSubTotalPrVenda", venda.mul(estoque));
    // In spite of its name this is the price of one unit; the value of the stock is in
    // xSubTotalPrVenda.
    define(ds, "xTotalPrecoVenda", venda);
    define(ds, "xMarkup", MarkupProduto(venda, dinheiro(ds, "PRCUSTO")));
    // Each of the three discounts is taken from the full sale price, not from one another. At a
    // price of 50, a VIP discount of 10 gives 45.00 and a cash discount of 5 gives 47.50. In the
    // plain listing DESCONTO_VIP is 0.0, so xTotalVip equals the sale price.
    define(ds, "xTotalVip", precoComDesconto(venda, dinheiro(ds, "DESCONTO_VIP")));
    // The two commercial discounts are used as percentages, although their columns are named
    // VALOR.
    define(ds, "xPreco_DescCom_AV", precoComDesconto(venda, dinheiro(ds, "VALOR_DESC_COMERCIAL_AVISTA")));
    define(ds, "xPreco_DescCom_AP", precoComDesconto(venda, dinheiro(ds, "VALOR_DESC_COMERCIAL_APRAZO")));
    // The quotient was worked out in SQL: a stock of 30 with an average consumption of 1.5 gives
    // 20. It is 0 where the average is null, zero or negative, so the database does not divide by
    // zero.
    define(ds, "xTotal_Consumo", dinheiro(ds, "TOTAL_CONSUMO"));
    define(ds, "xConsumo_Medio", dinheiro(ds, "CONSUMO_MEDIO"));
}

// Builds the product query without running it, so both listings share one column list and differ
// only in the discount. The company is a parameter here, not read from the current one.
SqlFragment TDMRelClient::SqlRelProdutosEmpresa(int idEmpresa, const SqlFragment& pSqlComp, bool descontoVip)
{
    using namespace relclient_produtos;
    // %1 becomes either the discount column or a constant 0.0, so DESCONTO_VIP is in the result
    // both ways. arg applies to the column list alone, before the tables are added.
    QString sql = kColunasProduto.arg(descontoVip ? QStringLiteral("PDESCV.DESCONTO") : QStringLiteral("0.0")) + kTabelasProduto
                  + QStringLiteral("left join PRODUTO_MARCA PM on PM.ID = P.ID_PRODUTO_MARCA ");  // a product may have no brand
    // Needed whenever the select names PDESCV. As a left join it keeps products without a VIP
    // discount; a product with two discount rows is listed twice.
    if (descontoVip) sql += QStringLiteral("left join PRODUTO_DESCONTO_VIP PDESCV on PDESCV.ID_PRODUTO = P.ID ");
    // The constant condition lets pSqlComp begin with "and", and leaves a valid statement when it
    // is empty.
    sql += QStringLiteral("where 1=1 ");
    // The company fills the single parameter in kTabelasProduto. It has to be first, because the
    // parameters of pSqlComp stand later in the text.
    SqlFragment s(sql, {idEmpresa});
    s.append(pSqlComp);
    return s;
}

bool TDMRelClient::SelecionaRelProdutosEmpresa(const SqlFragment& pSqlComp)
{
    using namespace relclient_produtos;
    return Seleciona(*cdsRelProdutos, SqlRelProdutosEmpresa(empresaAtual(), pSqlComp, false), QStringLiteral("Relatório Produtos"));
}

// Loads the same dataset as the plain listing, so the later of the two calls decides what a report
// on cdsRelProdutos prints.
bool TDMRelClient::SelecionaRelProdutosEmpresaDescVip(const SqlFragment& pSqlComp)
{
    using namespace relclient_produtos;
    return Seleciona(*cdsRelProdutos, SqlRelProdutosEmpresa(empresaAtual(), pSqlComp, true), QStringLiteral("Relatório Produtos"));
}

bool TDMRelClient::SelecionaRelSetorAgrupado(CampoSetor pCampo1, CampoSetor pCampo2, const SqlFragment& pSqlComp)
{
    using namespace relclient_produtos;
    // The grouping columns are one of two fixed names, never a caller's text.
    auto coluna = [](CampoSetor c) { return c == CampoSetor::SubSetor ? QStringLiteral("PSS.DESCRICAO") : QStringLiteral("PS.DESCRICAO"); };
    // The two choices may be the same: sector twice groups by sector alone and repeats its name in
    // both columns. A value other than SubSetor means the sector.
    const QString c1 = coluna(pCampo1), c2 = coluna(pCampo2);
    // Stock and price are multiplied for each product before they are summed: 10 at cost 2 and 5
    // at cost 4 give 40, which could not be worked out from the summed stock. Both names are
    // replaced in a single arg call.
    SqlFragment s(QStringLiteral("select (%1) as SETOR, (%2) as SUBSETOR, sum(PE.ESTOQUE) as ESTOQUE, "
                                 "sum(PE.ESTOQUEMIN) as ESTOQUEMIM, sum(PE.ESTOQUE * PE.PRCUSTO) as TOTAL_PRCUSTO, "
                                 "sum(PE.ESTOQUE * PE.PRVENDA) as TOTAL_PRVENDA ")
                          .arg(c1, c2)
                      + kTabelasProduto + QStringLiteral("where 1=1 "),
                  {empresaAtual()});
    s.append(pSqlComp);
    // The filter has to be in place before the grouping is added. The grouping repeats the real
    // column names, while the ordering uses the positions of the first two columns. Products
    // without a sector come in through the left join and form a group with a null name.
    s.sql += QStringLiteral(" Group by ") + c1 + QStringLiteral(",") + c2 + QStringLiteral(" Order by 1,2");
    return Seleciona(*cdsSetorAgrupado, s, QStringLiteral("Relatório Setor Agrupado "));
}

// The prices here come from PRODUTO itself, not from a company's stock row, so this query needs no
// company parameter.
bool TDMRelClient::SelecionaRelProdRelacionados(const SqlFragment& pSqlComp)
{
    using namespace relclient_produtos;
    // The join follows ID_PRODUTO_RELACIONADO, so code, description and prices are those of the
    // related product; ID_PRODUTO tells which product it belongs to. Which product's relations are
    // listed depends on pSqlComp.
    SqlFragment s(QStringLiteral("select PR.ID_PRODUTO, PR.ID_PRODUTO_RELACIONADO, P.CODBAR, P.DESCRICAOLONGA, P.DESCRICAOECF, "
                                 "P.PRCOMPRA, P.PRCUSTO, P.PRVENDA, P.COMISSAO, P.REFFABRICANTE, PR.ITEM_VIAGEM "
                                 "from PRODUTO_RELACIONADO PR inner join PRODUTO P on P.ID = PR.ID_PRODUTO_RELACIONADO "
                                 "where 1=1 "));
    s.append(pSqlComp);
    return Seleciona(*cdsRelProdRelacionados, s, QStringLiteral("Relatório Produto Relacionados"));
}

namespace relclient_produtos {

// %1 is the alias of the table that supplies the three prices and is replaced in all three places
// by one arg call. The query must also join the daily stock as PED, the sector as PS and the
// sub-sector as PSS.
const QString kColunasEstoqueDia = QStringLiteral(
    "select P.ID, P.CODBAR, P.DESCRICAOECF, P.DESCRICAOLONGA, P.REFFABRICANTE, PS.DESCRICAO as SETOR, %1.PRCOMPRA, "
    "%1.PRCUSTO, %1.PRVENDA, PED.DIA, PED.ESTOQUEDIA as ESTOQUE, PED.PR_CUSTO_MEDIO, PSS.DESCRICAO as SUBSETOR ");

}  // namespace relclient_produtos

// Lists the daily rows up to and including dDtIni, which therefore acts as the upper limit. A
// product appears once for each such row, not just with its latest stock.
bool TDMRelClient::SelecionaRelProdutosEstoqueDiaEmpresa(const SqlFragment& pSqlComp, const QDate& dDtIni, const QDate& /*dDtFim*/)
{
    using namespace relclient_produtos;
    const int empresa = empresaAtual();
    // The company and date conditions stand in the join and not in the where clause, so a product
    // without daily rows still appears once, with a null day and stock. The cast drops the time,
    // so a row written at 18:00 on the last day counts. The company is bound twice because each of
    // the two stock tables has its own parameter.
    SqlFragment s(kColunasEstoqueDia.arg(QStringLiteral("PE"))
                      + QStringLiteral("from PRODUTO P "
                                       "left join PRODUTOESTOQUEDIARIO PED on PED.ID_PRODUTO = P.ID and PED.ID_EMPRESA = ? "
                                       "and cast(PED.DIA as date) <= ? "
                                       "left join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID and PE.ID_EMPRESA = ? "
                                       "left join PRODUTOSETOR PS on PS.IDSETOR = PE.ID_PRODUTOSETOR "
                                       "left join PRODUTOSUBSETOR PSS on PSS.IDSETOR = PE.ID_PRODUTOSETOR "
                                       "and PSS.IDSUBSETOR = PE.ID_PRODUTOSUBSETOR "
                                       "where 1=1 "),
                  {empresa, dDtIni, empresa});
    s.append(pSqlComp);
    return Seleciona(*cdsProdutoEstoqueDia, s, QStringLiteral("Relatório Produtos Estoque Diario"));
}

// Takes both limits as date and time and compares them with DIA without a cast. An end at midnight
// therefore leaves out what was recorded later that day, so the caller has to pass the last moment
// it wants included.
bool TDMRelClient::SelecionaRelProdutosEstoqueSomentePeriodoEmpresa(const SqlFragment& pSqlComp, const QDateTime& dDtIni,
                                                                   const QDateTime& dDtFim)
{
    using namespace relclient_produtos;
    const int empresa = empresaAtual();
    // As the period is part of the left join, products with no movement within it stay in the list
    // with null stock values. The parameters follow the text: company, start, end, then the
    // company again for the price row.
    SqlFragment s(kColunasEstoqueDia.arg(QStringLiteral("PE"))
                      + QStringLiteral("from PRODUTO P "
                                       "left join PRODUTOESTOQUEDIARIO PED on PED.ID_PRODUTO = P.ID and PED.ID_EMPRESA = ? "
                                       "and PED.DIA between ? and ? "
                                       "left join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID and PE.ID_EMPRESA = ? "
                                       "left join PRODUTOSETOR PS on PS.IDSETOR = PE.ID_PRODUTOSETOR "
                                       "left join PRODUTOSUBSETOR PSS on PSS.IDSETOR = PE.ID_PRODUTOSETOR "
                                       "and PSS.IDSUBSETOR = PE.ID_PRODUTOSUBSETOR "
                                       "where 1=1 "),
                  {empresa, dDtIni, dDtFim, empresa});
    s.append(pSqlComp);
    return Seleciona(*cdsProdutoEstoqueDia, s, QStringLiteral("Relatório Produtos Estoque Diario"));
}

// Gives one row per product and company with the stock as it stood on dDtFim, whereas the two
// selections above return each daily row. The result can cover several companies: the current one
// only decides which products appear and under which sector.
bool TDMRelClient::SelecionaRelProdutosEstoqueDiaProdutosPeriodo(const SqlFragment& pSqlComp, const QDate& /*dDtIni*/,
                                                               const QDate& dDtFim)
{
    using namespace relclient_produtos;
    const int empresa = empresaAtual();
    // The latest daily row (highest id) of the product in each stock row's company up to the day.
    const QString ultimo = QStringLiteral(
        "(select first 1 X.%1 from PRODUTOESTOQUEDIARIO X where X.ID_PRODUTO = P.ID and X.ID_EMPRESA = PEX.ID_EMPRESA "
        "and cast(X.DIA as date) <= ? order by X.ID desc)");
    // PE is the current company's stock row and gives the sector; PEX gives one row for each
    // company that stocks the product. A product held in three companies appears three times, each
    // with its own latest stock, or with nulls if that company has no daily row yet. The date is
    // bound three times because the subselect is used for three columns, and these parameters come
    // before the company since the select list stands ahead of the joins.
    SqlFragment s(QStringLiteral("select P.ID, P.CODBAR, P.DESCRICAOECF, P.DESCRICAOLONGA, P.REFFABRICANTE, PS.DESCRICAO as SETOR, "
                                 "P.PRCOMPRA, P.PRCUSTO, P.PRVENDA, ")
                      + ultimo.arg(QStringLiteral("DIA")) + QStringLiteral(" as DIA, ") + ultimo.arg(QStringLiteral("ESTOQUEDIA"))
                      + QStringLiteral(" as ESTOQUE, ") + ultimo.arg(QStringLiteral("PR_CUSTO_MEDIO"))
                      + QStringLiteral(" as PR_CUSTO_MEDIO, PSS.DESCRICAO as SUBSETOR, PEX.ID_EMPRESA "
                                       "from PRODUTO P "
                                       "inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID and PE.ID_EMPRESA = ? "
                                       "left join PRODUTOSETOR PS on PS.IDSETOR = PE.ID_PRODUTOSETOR "
                                       "left join PRODUTOSUBSETOR PSS on PSS.IDSETOR = PE.ID_PRODUTOSETOR "
                                       "and PSS.IDSUBSETOR = PE.ID_PRODUTOSUBSETOR "
                                       "inner join PRODUTOESTOQUE PEX on PEX.ID_PRODUTO = P.ID "
                                       "where 1=1 "),
                  {dDtFim, dDtFim, dDtFim, empresa});
    // The filter can refer to PEX to narrow the companies or to PE for the current one; the two
    // aliases are not interchangeable.
    s.append(pSqlComp);
    return Seleciona(*cdsProdutoEstoqueDia, s, QStringLiteral("Relatório Produtos Estoque Diario"));
}

// Lists the stock counts of the period with their entries. No company is bound here, so limiting
// the result to one is up to pSqlComp; the joins merely keep each count with the items and stock
// row of its own company.
bool TDMRelClient::SelecionaRelContagemEstoqueDia(const SqlFragment& pSqlComp, const QDate& dDtIni, const QDate& dDtFim)
{
    using namespace relclient_produtos;
    // A count with four entries gives four rows that repeat its opening and closing balance, and
    // one without entries gives a single row with a null quantity, so the balances must not be
    // added over the rows. The case has no else: a flag other than S or N comes out as null.
    SqlFragment s(QStringLiteral(
                      "select XPD.ID as CODIGO_CONTAGEM, P.DESCRICAOECF, XPD.DATA, XPD.SALDO_INICIAL, XPD.SALDO_FINAL, "
                      "case XPD.FECHADO when 'S' then 'FECHADO' when 'N' then 'NÃO FECHADO' end as FECHADO, XPD.OBSERVACAO, "
                      "CEDI.QTDE, TED.DESCRICAO as TIPOLANCTO, TED.CREDITO_DEBITO, PS.DESCRICAO as SETOR, P.ID as ID_PRODUTO "
                      "from CONTAESTOQUEDIA XPD "
                      "left join CONTAESTOQUEDIAITEM CEDI on CEDI.ID_CONTAGEM = XPD.ID and CEDI.ID_EMPRESA = XPD.ID_EMPRESA "
                      "left join PRODUTOESTOQUE PE on PE.ID_PRODUTO = XPD.ID_PRODUTO and PE.ID_EMPRESA = XPD.ID_EMPRESA "
                      "left join PRODUTO P on P.ID = XPD.ID_PRODUTO "
                      "left join TIPOESTOQUEDIA TED on TED.ID = CEDI.ID_TIPOLANCTO "
                      "left join PRODUTOSETOR PS on PS.IDSETOR = PE.ID_PRODUTOSETOR "
                      "where XPD.DATA between ? and ? "),
                  {dDtIni, dDtFim});
    s.append(pSqlComp);
    // Added after pSqlComp, which still belongs to the where clause; the caller's filter therefore
    // must not carry an ordering of its own.
    s.sql += QStringLiteral(" order by XPD.DATA, P.DESCRICAOECF ");
    return Seleciona(*cdsRelContaEstoqueDia, s, QStringLiteral("Relatório Contagem Estoque Diario"));
}
