// The sales administration queries (best sellers, turnover, ABC curve, profit per product)
// and the quote report queries of the report data module.
#include "data/reports/uDMRelClient.h"

#include <QCoreApplication>
#include <QHash>

#include "data/sales/CupomVenda.h"
#include "data/sales/PagamentoSemTroco.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "data/reports/uDMRelClient_Campos.h"

namespace relclient_vendasadm {

using relclient::addBCD;
using relclient::dinheiro;

// Used for the calculated fields inside the OnCalcFields handlers and for the stored columns of
// cdsGiroProdutos, whose row must already be in Append or Edit.
void poe(TClientDataSet& ds, const char* c, const Money& v) { ds.FieldByName(QString::fromLatin1(c)).SetAsMoney(v); }

// a / b x 100 - menos; 0 when b is zero.
Money razao(const Money& a, const Money& b, int menos)
{
    // The test comes before the subtraction, so a product without cost shows 0 and not -100.
    if (b.isZero()) return Money();
    // A price of 15.00 over a cost of 10.00 with menos 100 gives 1500 / 10 - 100 = 50, the gain
    // over the cost. With menos 0 the same figures give 150, the plain proportion.
    return a.mul(Money(100)).div(b) - Money(menos);
}

// The handlers fill these fields from razao, which has already multiplied by 100, so the stored
// figure is the percentage itself.
void percentual(TClientDataSet* ds, const char* nome)
{
    TFieldDef d;
    d.name = QString::fromLatin1(nome);
    d.type = TFieldType::ftBCD;
    d.kind = TFieldKind::fkCalculated;
    d.precision = 2;
    d.displayFormat = QStringLiteral("0.00 %");
    ds->AddField(d);
}

// The names must match, letter for letter, those the dataset's OnCalcFields handler writes through
// poe.
void copias(TClientDataSet* ds, std::initializer_list<const char*> nomes)
{
    for (const char* n : nomes) addBCD(ds, QString::fromLatin1(n));
}

// The receipts with their client, payment form, salesperson and user, their items with the
// product, its stock row of the receipt's company and that row's sector and sub-sector.
const QString kJuncoesCupom = QStringLiteral(
    " from CUPOMFISCAL CU"
    " inner join CLIENTE C on C.ID = CU.ID_CLIENTE and C.ID_EMPRESA = CU.ID_EMPRESA"
    " inner join FORMAPAGAMENTO F on F.ID = CU.ID_FORMAPAGAMENTO and F.ID_EMPRESA = CU.ID_EMPRESA"
    " inner join VENDEDOR V on V.ID = CU.ID_VENDEDOR and V.ID_EMPRESA = CU.ID_EMPRESA"
    " inner join USUARIO U on U.PKIDUSUARIO = CU.ID_USUARIO"
    " inner join CUPOMITEM CUI on CUI.IDCUPOM = CU.IDCUPOM and CUI.ID_EMPRESA = CU.ID_EMPRESA"
    " inner join PRODUTO P on P.ID = CUI.ID_PRODUTO"
    " inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID and PE.ID_EMPRESA = CU.ID_EMPRESA"
    " left join PRODUTOSETOR PS on PS.IDSETOR = PE.ID_PRODUTOSETOR"
    " left join PRODUTOSUBSETOR PSS on PSS.IDSETOR = PE.ID_PRODUTOSETOR and PSS.IDSUBSETOR = PE.ID_PRODUTOSUBSETOR");

// The quotes with their client, payment form, salesperson and user, their items with the
// product, its stock row of the quote's company and that row's sector and sub-sector.
const QString kJuncoesOrcamento = QStringLiteral(
    " from ORCAMENTO O"
    " inner join CLIENTE C on C.ID = O.ID_CLIENTE and C.ID_EMPRESA = O.ID_EMPRESA"
    " inner join FORMAPAGAMENTO F on F.ID = O.ID_FORMAPAGAMENTO and F.ID_EMPRESA = O.ID_EMPRESA"
    " inner join VENDEDOR V on V.ID = O.ID_VENDEDOR and V.ID_EMPRESA = O.ID_EMPRESA"
    " inner join USUARIO U on U.PKIDUSUARIO = O.ID_USUARIO"
    " inner join ORCAMENTO_ITEM ORCI on ORCI.ID_ORCAMENTO = O.ID"
    " inner join PRODUTO P on P.ID = ORCI.ID_PRODUTO"
    " inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID and PE.ID_EMPRESA = O.ID_EMPRESA"
    " left join PRODUTOSETOR PS on PS.IDSETOR = PE.ID_PRODUTOSETOR"
    " left join PRODUTOSUBSETOR PSS on PSS.IDSETOR = PE.ID_PRODUTOSETOR and PSS.IDSUBSETOR = PE.ID_PRODUTOSUBSETOR");

// Shared by the sale and the purchase query, so that MontarGiroProduto can copy the product
// columns from either result with the same code. The text ends in a comma because each query adds
// its own sums after it. The coalesce labels serve products whose left join found no sector or
// sub-sector.
const QString kProdutoGiro = QStringLiteral(
    "coalesce(PS.DESCRICAO, 'Sem Setor') as SETOR, PE.ID_PRODUTOSETOR as ID_SETOR, coalesce(PSS.DESCRICAO, 'Sem SubSetor') as SUBSETOR, "
    "PE.ID_PRODUTOSUBSETOR as ID_SUBSETOR, "
    "P.ID as ID_PRODUTO, P.CODBAR, P.DESCRICAOECF, P.DESCRICAOLONGA, P.REFFABRICANTE, PE.PRCUSTO, PE.PRCOMPRA, PE.PRVENDA, ");
// Repeats every plain column of kProdutoGiro, the coalesce expressions included, plus ESTOQUE and
// ESTOQUEMIN, which both queries select after their sums. A column added there has to be added
// here, or the database may reject the statement.
const QString kGrupoGiro = QStringLiteral(
    " group by coalesce(PS.DESCRICAO, 'Sem Setor'), PE.ID_PRODUTOSETOR, coalesce(PSS.DESCRICAO, 'Sem SubSetor'), PE.ID_PRODUTOSUBSETOR, "
    "P.ID, P.CODBAR, P.DESCRICAOECF, "
    "P.DESCRICAOLONGA, P.REFFABRICANTE, PE.PRCUSTO, PE.PRCOMPRA, PE.PRVENDA, PE.ESTOQUE, PE.ESTOQUEMIN");

// Both end dates are included and travel as bound values, in the order of the two question marks.
// The fragment opens the where clause, so a condition placed after it has to be joined with "and".
SqlFragment periodo(const QString& coluna, const QDate& inicio, const QDate& fim)
{
    return SqlFragment(QStringLiteral(" where ") + coluna + QStringLiteral(" between ? and ?"), {inicio, fim});
}

// The sums of the quote sector queries. What an item sold for is its net line, as the detailed
// listing prints it: the unit price less its discount (taken to cents), or else plus its
// surcharge, times the quantity.
const QString kSomasOrcamento = QStringLiteral(
    "sum(ORCI.QUANTIDADE * case when coalesce(ORCI.TAXADESCONTO, 0) > 0"
    " then ORCI.PRECO - round(ORCI.PRECO * ORCI.TAXADESCONTO / 100, 2)"
    " else ORCI.PRECO + round(ORCI.PRECO * coalesce(ORCI.TAXAACRESCIMO, 0) / 100, 2) end) as SomaPrVendido, "
    "sum(ORCI.QUANTIDADE * coalesce(ORCI.PRECOCUSTO, 0)) as SomaPrCustoVendido, "
    "sum(ORCI.QUANTIDADE) as SomaQuantidade");

// Translates an index name into the sort that SetIndiceGiro applies, always with the largest
// figure first. The table is built on the first call and lives on, so the returned reference stays
// valid.
const QHash<QString, QString>& camposIndice()
{
    static const QHash<QString, QString> h{{QStringLiteral("idxSaida_Qtd"), QStringLiteral("Saida_Qtd DESC")},
                                           {QStringLiteral("idxSaida_PrVenda"), QStringLiteral("Saida_PrVenda DESC")},
                                           {QStringLiteral("idxSaida_PrCusto"), QStringLiteral("Saida_PrCusto DESC")},
                                           {QStringLiteral("idxEntrada_Qtd"), QStringLiteral("Entrada_Qtd DESC")},
                                           {QStringLiteral("idxEntrada_PrCusto"), QStringLiteral("Entrada_PrCusto DESC")}};
    return h;
}

void calcMaisVendido(TClientDataSet& ds)
{
    // The target name is the source name with an x in front, so Estoque fills xEstoque. The joined
    // text is a temporary that lives until the end of the statement, long enough for poe to use
    // its pointer.
    for (const char* c : {"SomaQuantidade", "SomaPrVendido", "SomaPrCustoVendido", "Estoque", "EstoqueMin"})
        poe(ds, (QByteArray("x") + c).constData(), dinheiro(ds, c));
    // The mark-up compares the prices in the stock row, while the margin below compares what the
    // items sold for with the cost recorded on them. Items sold for 300.00 that cost 200.00 give a
    // margin of 50, whatever the stock row says today.
    poe(ds, "xMark_up", razao(dinheiro(ds, "PRVENDA"), dinheiro(ds, "PRCUSTO"), 100));
    poe(ds, "xMargVendida", razao(dinheiro(ds, "SOMAPRVENDIDO"), dinheiro(ds, "SOMAPRCUSTOVENDIDO"), 100));
}

// Both results are read again by MontarGiroProduto, which copies them into the turnover table, so
// these calculated names are part of that method's input.
void calcVendaGiro(TClientDataSet& ds)
{
    poe(ds, "xMark_up", razao(dinheiro(ds, "PRVENDA"), dinheiro(ds, "PRCUSTO"), 100));
    poe(ds, "xMargemVendida", razao(dinheiro(ds, "SAIDA_PRVENDA"), dinheiro(ds, "SAIDA_PRCUSTO"), 100));
}

// Purchases carry no sale figures, so the mark-up is all that can be worked out here.
// MontarGiroProduto uses it for products that were bought but not sold.
void calcCompraGiro(TClientDataSet& ds) { poe(ds, "xMark_Up", razao(dinheiro(ds, "PRVENDA"), dinheiro(ds, "PRCUSTO"), 100)); }

// Sold over bought, as a percentage: 30 sold against 40 bought gives 75. Both amounts in
// xGiro_Valor are at cost, so profit does not inflate the ratio. A product with no purchase in the
// period shows 0, since razao does not divide by zero.
void calcGiro(TClientDataSet& ds)
{
    poe(ds, "xGiro_Qtd", razao(dinheiro(ds, "Saida_Qtd"), dinheiro(ds, "Entrada_Qtd"), 0));
    poe(ds, "xGiro_Valor", razao(dinheiro(ds, "Saida_PrCusto"), dinheiro(ds, "Entrada_PrCusto"), 0));
}

// The spelling xValor_Ttoal is the one registered in criaDataSetsVendasAdm. It can change only in
// both places at once, and in whatever reads the field.
void calcCurvaABC(TClientDataSet& ds)
{
    poe(ds, "xQuantidade", dinheiro(ds, "QUANTIDADE"));
    poe(ds, "xMedia", dinheiro(ds, "MEDIA_VENDA"));
    poe(ds, "xValor_Ttoal", dinheiro(ds, "VALORTOTAL"));
}

// The quotients LUCRO and VL_CUSTO_PORCAO get no copy here, so a null that the query returns for
// them is not turned into a figure by this handler.
void calcLucro(TClientDataSet& ds)
{
    poe(ds, "xsald_lucro", dinheiro(ds, "SALDO_LUCRO"));
    poe(ds, "xqtde_vendido", dinheiro(ds, "QTDE_VENDIDO"));
    poe(ds, "xvl_total", dinheiro(ds, "VL_TOTAL"));
}

void calcOrcamentoDetalhado(TClientDataSet& ds)
{
    // VALIDADO arrives through the O.* of the query. Case and outer blanks are ignored, so " s "
    // counts as closed, while a missing column or any other text reads as open.
    TField* v = ds.FindField(QStringLiteral("VALIDADO"));
    ds.FieldByName(QStringLiteral("xFechado"))
        .SetAsString(v && v->AsString().trimmed().toUpper() == QLatin1String("S") ? QStringLiteral("Cupom Fechado.")
                                                                                  : QStringLiteral("Cupom Aberto."));
    // The rates come from the ItemTaxa aliases of the detailed query, which belong to the quote
    // item and not to the quote as a whole.
    poe(ds, "xSubTotal",
        TDMRelClient::SubTotalItemCupom(dinheiro(ds, "PRECO"), dinheiro(ds, "QUANTIDADE"), dinheiro(ds, "ITEMTAXADESCONTO"),
                                        dinheiro(ds, "ITEMTAXAACRESCIMO")));
}

// One calculation for both salesperson summaries, which differ only in the column holding the
// amount and in its copy. COMISSAO is a percentage: 2.5 on 1000.00 gives 2500 / 100 = 25.00.
void calcComissao(TClientDataSet& ds, const char* valor, const char* copia)
{
    const Money v = dinheiro(ds, valor);
    poe(ds, copia, v);
    poe(ds, "xCalculoComissao", dinheiro(ds, "COMISSAO").mul(v).div(Money(100)));
}

// One handler serves four datasets, and the sector summary spells its sold amount xSomarPrVendido
// where the other three have xSomaPrVendido. The field that exists decides which name is written.
void calcSetor(TClientDataSet& ds)
{
    const char* vendido = ds.FindField(QStringLiteral("xSomarPrVendido")) ? "xSomarPrVendido" : "xSomaPrVendido";
    poe(ds, vendido, dinheiro(ds, "SOMAPRVENDIDO"));
    poe(ds, "xSomaPrCustoVendido", dinheiro(ds, "SOMAPRCUSTOVENDIDO"));
    poe(ds, "xSomaQuantidade", dinheiro(ds, "SOMAQUANTIDADE"));
}

}  // namespace relclient_vendasadm

// Qualified below: in a unity build this file shares a unit with other report files.
namespace rcva = relclient_vendasadm;

// Creates the datasets and gives each its calculated fields before attaching the handler that
// writes them. The selection methods dereference these pointers without a test, so this has to run
// before any of them. Field names here and in the handlers are joined only by their text, so a
// mismatch shows up at run time and not when compiling.
void TDMRelClient::criaDataSetsVendasAdm()
{
    cdsItensMaisVendido = AddRelDataSet(QStringLiteral("cdsItensMaisVendido"));
    rcva::copias(cdsItensMaisVendido, {"xSomaQuantidade", "xSomaPrVendido", "xSomaPrCustoVendido", "xEstoque", "xEstoqueMin"});
    rcva::percentual(cdsItensMaisVendido, "xMark_up");
    rcva::percentual(cdsItensMaisVendido, "xMargVendida");
    cdsItensMaisVendido->OnCalcFields = rcva::calcMaisVendido;

    cdsItemVendaParaGiro = AddRelDataSet(QStringLiteral("cdsItemVendaParaGiro"));
    rcva::percentual(cdsItemVendaParaGiro, "xMark_up");
    rcva::percentual(cdsItemVendaParaGiro, "xMargemVendida");
    cdsItemVendaParaGiro->OnCalcFields = rcva::calcVendaGiro;
    cdsItemCompraParaGiro = AddRelDataSet(QStringLiteral("cdsItemCompraParaGiro"));
    rcva::percentual(cdsItemCompraParaGiro, "xMark_Up");
    cdsItemCompraParaGiro->OnCalcFields = rcva::calcCompraGiro;

    // The turnover table lives only in memory.
    cdsGiroProdutos = AddLocalDataSet(QStringLiteral("cdsGiroProdutos"));
    // The text sizes here and below, 20, 100 and 50, are the lengths to which MontarGiroProduto
    // cuts the values it copies. Widening a column has no effect until the matching left() changes
    // too.
    cdsGiroProdutos->AddField(QStringLiteral("id"), TFieldType::ftInteger);
    cdsGiroProdutos->AddField(QStringLiteral("CodigoBarra"), TFieldType::ftString, 20);
    cdsGiroProdutos->AddField(QStringLiteral("Descricao"), TFieldType::ftString, 100);
    cdsGiroProdutos->AddField(QStringLiteral("RefFabricante"), TFieldType::ftString, 50);
    // These amounts are stored, because MontarGiroProduto writes them row by row. In this table
    // only the two xGiro fields are worked out by the handler.
    for (const char* c : {"PrCusto", "PrVenda", "Estoque", "EstoqueMin"}) rcva::addBCD(cdsGiroProdutos, QString::fromLatin1(c), false);
    cdsGiroProdutos->AddField(QStringLiteral("Setor"), TFieldType::ftString, 20);
    cdsGiroProdutos->AddField(QStringLiteral("SubSetor"), TFieldType::ftString, 20);
    for (const char* c : {"Entrada_Qtd", "Entrada_PrCusto", "Saida_Qtd", "Saida_PrCusto", "Saida_PrVenda", "Mark_Up", "MargemVendida"})
        rcva::addBCD(cdsGiroProdutos, QString::fromLatin1(c), false);
    rcva::percentual(cdsGiroProdutos, "xGiro_Qtd");
    rcva::percentual(cdsGiroProdutos, "xGiro_Valor");
    cdsGiroProdutos->OnCalcFields = rcva::calcGiro;
    cdsGiroProdutos->CreateDataSet();
    // The default order, best-selling quantity first. It also sets indiceGiro_, so that member
    // agrees with the table from the start.
    SetIndiceGiro(QStringLiteral("idxSaida_Qtd"));

    cdsCupomVendaCurvaABC = AddRelDataSet(QStringLiteral("cdsCupomVendaCurvaABC"));
    rcva::copias(cdsCupomVendaCurvaABC, {"xQuantidade", "xMedia", "xValor_Ttoal"});
    cdsCupomVendaCurvaABC->OnCalcFields = rcva::calcCurvaABC;
    cdsLucroProduto = AddRelDataSet(QStringLiteral("cdsLucroProduto"));
    rcva::copias(cdsLucroProduto, {"xsald_lucro", "xqtde_vendido", "xvl_total"});
    cdsLucroProduto->OnCalcFields = rcva::calcLucro;

    cdsOrcamentoVendaDetalhado = AddRelDataSet(QStringLiteral("cdsOrcamentoVendaDetalhado"));
    rcva::addBCD(cdsOrcamentoVendaDetalhado, QStringLiteral("xSubTotal"));
    // A text field, so it is added directly and not through copias. The longer of its two texts,
    // "Cupom Fechado.", has 14 characters and fits.
    cdsOrcamentoVendaDetalhado->AddCalcField(QStringLiteral("xFechado"), TFieldType::ftString, 20);
    cdsOrcamentoVendaDetalhado->OnCalcFields = rcva::calcOrcamentoDetalhado;
    cdsResumoOrcamentoVendedorTPagto = AddRelDataSet(QStringLiteral("cdsResumoOrcamentoVendedorTPagto"));
    rcva::copias(cdsResumoOrcamentoVendedorTPagto, {"xValorTipoPagamento", "xCalculoComissao"});
    // calcComissao needs two column names besides the dataset, so a lambda supplies them and
    // leaves the one-argument form the event expects.
    cdsResumoOrcamentoVendedorTPagto->OnCalcFields = [](TClientDataSet& ds) {
        rcva::calcComissao(ds, "VALORTIPOPAGAMENTO", "xValorTipoPagamento");
    };
    cdsResumoOrcamentoVendedorFPagto = AddRelDataSet(QStringLiteral("cdsResumoOrcamentoVendedorFPagto"));
    rcva::copias(cdsResumoOrcamentoVendedorFPagto, {"xValorNota", "xCalculoComissao"});
    cdsResumoOrcamentoVendedorFPagto->OnCalcFields = [](TClientDataSet& ds) { rcva::calcComissao(ds, "VALORNOTA", "xValorNota"); };
    cdsOrcamentoVendaSetorResumo = AddRelDataSet(QStringLiteral("cdsOrcamentoVendaSetorResumo"));
    rcva::copias(cdsOrcamentoVendaSetorResumo, {"xSomarPrVendido", "xSomaPrCustoVendido", "xSomaQuantidade"});
    cdsOrcamentoVendaSetorDetalhe = AddRelDataSet(QStringLiteral("cdsOrcamentoVendaSetorDetalhe"));
    cdsOrcamentoVendaSubSetorResumo = AddRelDataSet(QStringLiteral("cdsOrcamentoVendaSubSetorResumo"));
    cdsOrcamentoVendaSubSetorDetalhe = AddRelDataSet(QStringLiteral("cdsOrcamentoVendaSubSetorDetalhe"));
    for (TClientDataSet* ds : {cdsOrcamentoVendaSetorDetalhe, cdsOrcamentoVendaSubSetorResumo, cdsOrcamentoVendaSubSetorDetalhe})
        rcva::copias(ds, {"xSomaPrVendido", "xSomaPrCustoVendido", "xSomaQuantidade"});
    for (TClientDataSet* ds : {cdsOrcamentoVendaSetorResumo, cdsOrcamentoVendaSetorDetalhe, cdsOrcamentoVendaSubSetorResumo,
                               cdsOrcamentoVendaSubSetorDetalhe})
        ds->OnCalcFields = rcva::calcSetor;
}

// ---------------------------------------------------------------------- best sellers and turnover

QString TDMRelClient::CondicaoCupomVendido()
{
    // The condition is built for the alias CU and so fits only statements that name CUPOMFISCAL
    // that way, as kJuncoesCupom does. SelecionaGiroVenda adds it to its period with "and".
    return CupomVenda::Condicao(QStringLiteral("CU"));
}

bool TDMRelClient::SelecionaRelCupomItemMaisVendidos(const SqlFragment& pSqlComp, const SqlFragment& pSqlOrdem,
                                                     const QDate& pDtInicio, const QDate& pDtFim)
{
    // An item's amount is quantity times price, less its discount, plus its surcharge: 2 at 10.00
    // with 1.00 off and 0.50 added is 19.50. The discount and the surcharge are amounts for the
    // whole line, so they are not multiplied by the quantity. The inner joins leave out an item
    // whose product has no stock row in the receipt's company.
    const SqlFragment fixo =
        SqlFragment(QStringLiteral(
            "select PS.DESCRICAO as Descr_Setor, PE.ID_PRODUTOSETOR as ID_Setor, P.ID as ID_Produto, P.CODBAR, P.DESCRICAOECF, "
            "P.DESCRICAOLONGA, P.REFFABRICANTE, PE.PRCUSTO, PE.PRCOMPRA, PE.PRVENDA, "
            "sum(cast(CUI.QUANTIDADE as decimal(18,2)) * CUI.PRECO - coalesce(CUI.VALORDESCONTO, 0) + coalesce(CUI.VALORACRESCIMO, 0)) "
            "as SomaPrVendido, sum(cast(CUI.QUANTIDADE as decimal(18,2)) * coalesce(CUI.PRECOCUSTO, 0)) as SomaPrCustoVendido, "
            "sum(cast(CUI.QUANTIDADE as decimal(18,2))) as SomaQuantidade, PE.ESTOQUE, PE.ESTOQUEMIN")
                    + rcva::kJuncoesCupom)
        + rcva::periodo(QStringLiteral("CU.DATA"), pDtInicio, pDtFim);
    // The stock columns are grouped and not summed, because the join repeats them on every item
    // sold: a stock of 5 with three sales would otherwise come out as 15. The caller's order goes
    // after this text, since order by has to follow group by.
    const SqlFragment grupo(QStringLiteral(
        " group by PS.DESCRICAO, PE.ID_PRODUTOSETOR, P.ID, P.CODBAR, P.DESCRICAOECF, P.DESCRICAOLONGA, P.REFFABRICANTE, "
        "PE.PRCUSTO, PE.PRCOMPRA, PE.PRVENDA, PE.ESTOQUE, PE.ESTOQUEMIN"));
    return Seleciona(*cdsItensMaisVendido, MontaSQL(fixo, pSqlComp, grupo + pSqlOrdem), QStringLiteral("Relatório Item Mais Vendido"));
}

bool TDMRelClient::SelecionaGiroVenda(const SqlFragment& pSqlComp, const SqlFragment& pSqlOrdem, const QDate& pDtInicio,
                                      const QDate& pDtFim)
{
    // The old rows are dropped before pending events run, so code triggered by those events finds
    // the dataset closed and not holding the previous period.
    cdsItemVendaParaGiro->Close();
    QCoreApplication::processEvents();
    // The amounts use each item's quantity cast to two decimals, while Saida_Qtd adds the
    // quantities first and casts the total. The aliases Saida_PrVenda, Saida_PrCusto and Saida_Qtd
    // are read by name in calcVendaGiro and MontarGiroProduto.
    const SqlFragment fixo =
        SqlFragment(QStringLiteral("select ") + rcva::kProdutoGiro
                    + QStringLiteral(
                        "sum(cast(CUI.QUANTIDADE as decimal(10,2)) * CUI.PRECO - coalesce(CUI.VALORDESCONTO, 0) + "
                        "coalesce(CUI.VALORACRESCIMO, 0)) as Saida_PrVenda, "
                        "sum(cast(CUI.QUANTIDADE as decimal(10,2)) * coalesce(CUI.PRECOCUSTO, 0)) as Saida_PrCusto, "
                        "cast(sum(CUI.QUANTIDADE) as decimal(10,2)) as Saida_Qtd, PE.ESTOQUE, PE.ESTOQUEMIN")
                    + rcva::kJuncoesCupom)
        + rcva::periodo(QStringLiteral("CU.DATA"), pDtInicio, pDtFim) + SqlFragment(QStringLiteral(" and ") + CondicaoCupomVendido());
    return Seleciona(*cdsItemVendaParaGiro, MontaSQL(fixo, pSqlComp, SqlFragment(rcva::kGrupoGiro) + pSqlOrdem),
                     QStringLiteral("Produtos Giro VENDA"));
}

// The purchase side of the turnover. It returns the same product columns as SelecionaGiroVenda,
// but with Entrada sums taken from invoice items, so that MontarGiroProduto can match the two by
// ID_PRODUTO. For a fair ratio both need the same period and comparable conditions.
bool TDMRelClient::SelecionaGiroCompra(const SqlFragment& pSqlComp, const SqlFragment& pSqlOrdem, const QDate& pDtInicio,
                                       const QDate& pDtFim)
{
    cdsItemCompraParaGiro->Close();
    QCoreApplication::processEvents();
    // The cost of an entry is quantity times cost price, less the discount, plus the surcharge: 10
    // at 4.00 with 2.00 off and 1.00 added is 39.00. Only notes with TIPO_OPERACAO 'E' and
    // STATUS_NOTA 'V' are counted.
    const SqlFragment fixo =
        SqlFragment(QStringLiteral("select ") + rcva::kProdutoGiro
                    + QStringLiteral(
                        "sum(NFI.QUANTIDADE * coalesce(NFI.PRECO_CUSTO, 0) - coalesce(NFI.VALOR_DESCONTO, 0) + "
                        "coalesce(NFI.VALOR_ACRESCIMO, 0)) as Entrada_PrCusto, sum(NFI.QUANTIDADE) as Entrada_Qtd, "
                        "PE.ESTOQUE, PE.ESTOQUEMIN"
                        " from NOTAFISCAL NF"
                        " inner join USUARIO U on U.PKIDUSUARIO = NF.ID_USUARIO"
                        " inner join NOTAFISCAL_ITEM NFI on NFI.ID_NOTAFISCAL = NF.ID"
                        " inner join PRODUTO P on P.ID = NFI.ID_PRODUTO"
                        " inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID and PE.ID_EMPRESA = NF.ID_EMPRESA"
                        " left join PRODUTOSETOR PS on PS.IDSETOR = PE.ID_PRODUTOSETOR"
                        " left join PRODUTOSUBSETOR PSS on PSS.IDSETOR = PE.ID_PRODUTOSETOR and PSS.IDSUBSETOR = PE.ID_PRODUTOSUBSETOR"))
        + rcva::periodo(QStringLiteral("NF.DATA_EMISSAO"), pDtInicio, pDtFim)
        + SqlFragment(QStringLiteral(" and NF.TIPO_OPERACAO = 'E' and NF.STATUS_NOTA = 'V'"));
    return Seleciona(*cdsItemCompraParaGiro, MontaSQL(fixo, pSqlComp, SqlFragment(rcva::kGrupoGiro) + pSqlOrdem),
                     QStringLiteral("Produtos Giro COMPRA"));
}

// Every name listed here has its sort in camposIndice. A name added to this list alone could be
// chosen, but SetIndiceGiro would ignore it.
const QStringList& TDMRelClient::IndicesGiro()
{
    static const QStringList l{QStringLiteral("idxSaida_Qtd"), QStringLiteral("idxSaida_PrVenda"), QStringLiteral("idxSaida_PrCusto"),
                               QStringLiteral("idxEntrada_Qtd"), QStringLiteral("idxEntrada_PrCusto")};
    return l;
}

// An unknown name leaves both the current order and indiceGiro_ as they were. The member is
// changed only together with the sort, so it names the last index that was accepted.
void TDMRelClient::SetIndiceGiro(const QString& indice)
{
    const QString campo = rcva::camposIndice().value(indice);
    if (campo.isEmpty()) return;
    indiceGiro_ = indice;
    cdsGiroProdutos->SetIndexFieldNames(campo);
}

// Merges the two results into one row per product found on either side. Sales go in first with
// zero entries, then each purchase completes the row with the same id or adds a new one. A source
// that is null or closed is skipped, so one side alone can fill the table. The sources should come
// from SelecionaGiroVenda and SelecionaGiroCompra, whose column names are read here.
void TDMRelClient::MontarGiroProduto(TClientDataSet* xCDSItemVenda, TClientDataSet* xCDSItemCompra)
{
    TClientDataSet& g = *cdsGiroProdutos;
    if (!g.Active()) g.CreateDataSet();
    g.DisableControls();
    // Rows are deleted one by one, which empties the table but keeps its fields and the sort
    // chosen by the user. Without this the rows of an earlier run would remain and be counted
    // among the new ones.
    while (!g.IsEmpty()) {
        g.First();
        g.Delete();
    }
    // Copies the columns both sources share into the current row of g, which must already be in
    // Append. Texts are cut to the size of their field.
    auto produto = [&g](TClientDataSet& o) {
        g.FieldByName(QStringLiteral("id")).SetAsInteger(o.FieldByName(QStringLiteral("ID_PRODUTO")).AsInteger());
        g.FieldByName(QStringLiteral("CodigoBarra")).SetAsString(o.FieldByName(QStringLiteral("CODBAR")).AsString().left(20));
        g.FieldByName(QStringLiteral("Descricao")).SetAsString(o.FieldByName(QStringLiteral("DESCRICAOLONGA")).AsString().left(100));
        g.FieldByName(QStringLiteral("RefFabricante")).SetAsString(o.FieldByName(QStringLiteral("REFFABRICANTE")).AsString().left(50));
        // The source columns are looked up in upper case, so EstoqueMin is read from ESTOQUEMIN.
        for (const char* c : {"PrCusto", "PrVenda", "Estoque", "EstoqueMin"})
            rcva::poe(g, c, rcva::dinheiro(o, QByteArray(c).toUpper().constData()));
        g.FieldByName(QStringLiteral("Setor")).SetAsString(o.FieldByName(QStringLiteral("SETOR")).AsString().left(20));
        g.FieldByName(QStringLiteral("SubSetor")).SetAsString(o.FieldByName(QStringLiteral("SUBSETOR")).AsString().left(20));
    };
    // Only turns the controls back on, so each guard needs its own DisableControls call next to
    // it. Because the destructor does the work, this also happens when a row raises an exception.
    struct Controles {
        TClientDataSet* ds;
        ~Controles()
        {
            if (ds) ds->EnableControls();
        }
    };
    // Lives until the method ends, so the table stays detached from the screen during both passes
    // and the final First.
    Controles fimGiro{&g};
    if (xCDSItemVenda && xCDSItemVenda->Active()) {
        Controles fim{xCDSItemVenda};
        xCDSItemVenda->DisableControls();
        for (xCDSItemVenda->First(); !xCDSItemVenda->Eof(); xCDSItemVenda->Next()) {
            HourglassCursor ampulheta;
            TClientDataSet& v = *xCDSItemVenda;
            g.Append();
            produto(v);
            // Entries start at zero and stay so unless the second pass finds a purchase, in which
            // case calcGiro has a real divisor.
            rcva::poe(g, "Entrada_Qtd", Money());
            rcva::poe(g, "Entrada_PrCusto", Money());
            rcva::poe(g, "Saida_Qtd", rcva::dinheiro(v, "SAIDA_QTD"));
            rcva::poe(g, "Saida_PrCusto", rcva::dinheiro(v, "SAIDA_PRCUSTO"));
            rcva::poe(g, "Saida_PrVenda", rcva::dinheiro(v, "SAIDA_PRVENDA"));
            // These two are calculated fields of the source, so the dataset passed in must carry
            // them, as cdsItemVendaParaGiro does.
            rcva::poe(g, "Mark_Up", rcva::dinheiro(v, "xMark_up"));
            rcva::poe(g, "MargemVendida", rcva::dinheiro(v, "xMargemVendida"));
            g.Post();
        }
    }
    if (xCDSItemCompra && xCDSItemCompra->Active()) {
        Controles fim{xCDSItemCompra};
        xCDSItemCompra->DisableControls();
        for (xCDSItemCompra->First(); !xCDSItemCompra->Eof(); xCDSItemCompra->Next()) {
            HourglassCursor ampulheta;
            TClientDataSet& c = *xCDSItemCompra;
            // A product that also sold keeps its sale figures and receives only its entries. If
            // product 7 sold 30 and 40 were bought, its single row holds both and xGiro_Qtd
            // becomes 75. The loop walks the purchases and not g, so a row that moves under the
            // active sort does not disturb it.
            if (g.Locate(QStringLiteral("id"), c.FieldByName(QStringLiteral("ID_PRODUTO")).AsInteger())) {
                g.Edit();
            } else {
                g.Append();
                produto(c);
                // Nothing was sold, so the sale columns are set to zero, which also makes both
                // turnover percentages 0.
                for (const char* z : {"Saida_Qtd", "Saida_PrCusto", "Saida_PrVenda", "MargemVendida"}) rcva::poe(g, z, Money());
                rcva::poe(g, "Mark_Up", rcva::dinheiro(c, "xMark_Up"));
            }
            // Written for the found row and the new row alike, after either branch has opened it
            // for editing.
            rcva::poe(g, "Entrada_Qtd", rcva::dinheiro(c, "ENTRADA_QTD"));
            rcva::poe(g, "Entrada_PrCusto", rcva::dinheiro(c, "ENTRADA_PRCUSTO"));
            g.Post();
        }
    }
    // Leaves the table on the first row of the current sort instead of the last one written.
    g.First();
    BringApplicationToFront();
}

// ---------------------------------------------------------------------- ABC curve and profit

bool TDMRelClient::SelecionarTotalRelCupomCurvaABC(const SqlFragment& sSqlCompl, const QDate& dInicio, const QDate& dFinal)
{
    // Adds up everything SelecionarRelCupomCurvaABC lists per product. The joins, aliases and
    // period are the same in both, so one sSqlCompl fits both, and the shares reach 100 per cent
    // only if both receive the same one. The single row goes to cdsAuxiliar, so TOTALGERAL has to
    // be read before anything else is selected there. With no matching item the sum is null.
    const SqlFragment fixo(QStringLiteral("select sum(cast(CUI.VALORTOTAL as decimal(18,2))) as TOTALGERAL"
                                          " from CUPOMFISCAL CU"
                                          " inner join CUPOMITEM CUI on CUI.IDCUPOM = CU.IDCUPOM and CUI.ID_EMPRESA = CU.ID_EMPRESA"
                                          " inner join PRODUTO P on P.ID = CUI.ID_PRODUTO"
                                          " inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID and PE.ID_EMPRESA = CU.ID_EMPRESA"
                                          " where CU.DATA between ? and ?"),
                           {dInicio, dFinal});
    return Seleciona(*cdsAuxiliar, MontaSQL(fixo, sSqlCompl, SqlFragment()), QStringLiteral("Cupom Venda Curva ABC."));
}

// Gives one row per product with quantity, average price and total: 500.00 over 20 units is an
// average of 25.00. PRODUTOESTOQUE supplies no column but can be named in sSqlCompl, and its inner
// join restricts the items exactly as in the total query.
bool TDMRelClient::SelecionarRelCupomCurvaABC(const SqlFragment& sSqlCompl, const QDate& dInicio, const QDate& dFinal)
{
    // The average over a zero quantity is left empty instead of failing the whole query.
    const SqlFragment fixo(QStringLiteral("select P.ID, P.DESCRICAOLONGA, sum(cast(CUI.QUANTIDADE as decimal(18,2))) as QUANTIDADE, "
                                          "sum(cast(CUI.VALORTOTAL as decimal(18,2))) / "
                                          "nullif(sum(cast(CUI.QUANTIDADE as decimal(18,2))), 0) as MEDIA_VENDA, "
                                          "sum(cast(CUI.VALORTOTAL as decimal(18,2))) as VALORTOTAL"
                                          " from CUPOMFISCAL CU"
                                          " inner join CUPOMITEM CUI on CUI.IDCUPOM = CU.IDCUPOM and CUI.ID_EMPRESA = CU.ID_EMPRESA"
                                          " inner join PRODUTO P on P.ID = CUI.ID_PRODUTO"
                                          " inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID and PE.ID_EMPRESA = CU.ID_EMPRESA"
                                          " where CU.DATA between ? and ?"),
                           {dInicio, dFinal});
    // The 5 is the position of VALORTOTAL in the select. The largest totals must come first for a
    // running share to make sense, so a column inserted before it means changing this number.
    return Seleciona(*cdsCupomVendaCurvaABC,
                     MontaSQL(fixo, sSqlCompl, SqlFragment(QStringLiteral(" group by P.ID, P.DESCRICAOLONGA order by 5 desc"))),
                     QStringLiteral("Cupom Venda Curva ABC."));
}

// Takes the running share in per cent, not as a fraction. Sales of 700, 200 and 100 give running
// shares of 70, 90 and 100, and so the classes A, B and C. The small tolerance absorbs the
// rounding error of added doubles, which could otherwise push an exact 70 into B.
QString TDMRelClient::ClasseABC(double acumulado)
{
    // A running share of exactly 70 or 90 per cent still belongs to the better class.
    if (acumulado <= 70.0 + 1e-9) return QStringLiteral("A");
    if (acumulado <= 90.0 + 1e-9) return QStringLiteral("B");
    return QStringLiteral("C");
}

// Profit is worked out from the prices in the stock row, not from those on the receipts. At a
// price of 15.00 and a cost of 10.00 with 4 sold, SALDO_LUCRO is 5.00, LUCRO is 50 and VL_TOTAL is
// 20.00. The condition on CU.DATA also drops products for which the left joins found no receipt,
// so only those sold in the period are listed.
bool TDMRelClient::SelecionarRelLucroProduto(const SqlFragment& sSqlCompl, const QDate& dInicio, const QDate& dFinal)
{
    // A product without cost (or stock) prints its row with the divided columns empty.
    const SqlFragment fixo(
        QStringLiteral("select P.ID, P.DESCRICAOLONGA, PE.ESTOQUE, P.PERC_PERCA, P.CONSUMO_MEDIO, "
                       "PE.ESTOQUE - coalesce(P.PERC_PERCA, 0) / 100 as ESTOQUE_PERCA, PE.PRCOMPRA, PE.PRCUSTO, PE.PRVENDA, "
                       "(PE.PRCUSTO / nullif(PE.ESTOQUE, 0)) * P.CONSUMO_MEDIO as VL_CUSTO_PORCAO, "
                       "PE.PRVENDA - PE.PRCUSTO as SALDO_LUCRO, "
                       "((PE.PRVENDA - PE.PRCUSTO) / nullif(PE.PRCUSTO, 0)) * 100 as LUCRO, "
                       "sum(CI.QUANTIDADE) as QTDE_VENDIDO, (PE.PRVENDA - PE.PRCUSTO) * sum(CI.QUANTIDADE) as VL_TOTAL, "
                       "P.CODBAR, P.DESCRICAOECF"
                       " from PRODUTO P"
                       " inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID"
                       " left join CUPOMITEM CI on CI.ID_EMPRESA = PE.ID_EMPRESA and CI.ID_PRODUTO = P.ID"
                       " left join CUPOMFISCAL CU on CU.ID_EMPRESA = CI.ID_EMPRESA and CU.IDCUPOM = CI.IDCUPOM"
                       " where PE.ESTOQUE > 0 and CU.DATA between ? and ?"),
        {dInicio, dFinal});
    // Prices and stock are used outside the sums, so they have to be grouping columns too.
    const SqlFragment grupo(QStringLiteral(" group by P.ID, P.DESCRICAOLONGA, PE.ESTOQUE, P.PERC_PERCA, P.CONSUMO_MEDIO, PE.PRCOMPRA, "
                                           "PE.PRCUSTO, PE.PRVENDA, P.CODBAR, P.DESCRICAOECF"));
    return Seleciona(*cdsLucroProduto, MontaSQL(fixo, sSqlCompl, grupo), QStringLiteral("Lucratividade do Produto"));
}

// ---------------------------------------------------------------------- quotes

bool TDMRelClient::SelecionaRelOrcamentoItemDetalhado(const SqlFragment& pSqlComp, const QDate& pDtInicio, const QDate& pDtFim)
{
    // The item's own rates and taxes get Item aliases so that they stay distinct from the quote
    // columns brought in by O.*. The handler of this dataset reads ItemTaxaDesconto and
    // ItemTaxaAcrescimo under those names.
    const SqlFragment fixo =
        SqlFragment(QStringLiteral(
                        "select O.*, C.NOME as NomeDizimista, U.NOME as NomeUsuario, V.NOME as NomeVendedor, "
                        "F.DESCRICAO as Descr_FormaPagamento, ORCI.ID as ItemID, ORCI.ID_PRODUTO, ORCI.QUANTIDADE, ORCI.PRECO, "
                        "ORCI.PRECOCUSTO, ORCI.TAXADESCONTO as ItemTaxaDesconto, ORCI.TAXAACRESCIMO as ItemTaxaAcrescimo, "
                        "ORCI.ICMS as ItemICMS, ORCI.PIS as ItemPIS, ORCI.IPI as ItemIPI, ORCI.COFINS as ItemCOFINS, P.CODBAR, "
                        "P.DESCRICAOECF, PE.PRVENDA, PE.PRCUSTO, PE.PRCOMPRA, PE.ID_PRODUTOSETOR, PE.ID_PRODUTOSUBSETOR, ")
                        + relclient::DescricaoSetor() + QStringLiteral(" as Descr_Setor, ") + relclient::DescricaoSubSetor()
                        + QStringLiteral(" as Descr_SubSetor")
                    + rcva::kJuncoesOrcamento)
        + rcva::periodo(QStringLiteral("O.DATA"), pDtInicio, pDtFim);
    // Sorting by quote within each day keeps the items of one quote together, which a report that
    // breaks by quote depends on.
    return Seleciona(*cdsOrcamentoVendaDetalhado,
                     MontaSQL(fixo, pSqlComp, SqlFragment(QStringLiteral(" Order By O.DATA, O.ID, P.DESCRICAOECF "))),
                     QStringLiteral("Relatório Orçamento Itens Detalhado"));
}

bool TDMRelClient::SelecionaRelOrcamentoResumoVendedor(const SqlFragment& pSqlComp, const QDate& pDtInicio, const QDate& pDtFim)
{
    // One row per salesperson and payment type, so a quote paid in two ways counts in two rows,
    // each with its own part. COMISSAO is selected and grouped because calcComissao applies it to
    // the summed amount.
    const SqlFragment fixo =
        SqlFragment(QStringLiteral("select V.ID as ID_Vendedor, V.NOME as NomeVendedor, ORCP.ID_TIPOPAGAMENTO, "
                                   "TP.DESCRICAO as Descr_TipodePagamento, sum(")
                        + PagamentoSemTroco::ValorOrcamento(QStringLiteral("ORCP"), QStringLiteral("O"))
                        + QStringLiteral(") as ValorTipoPagamento, TP.COMISSAO"
                                   " from ORCAMENTO O"
                                   " inner join ORCAMENTO_PAGAMENTO ORCP on ORCP.ID_ORCAMENTO = O.ID"
                                   " inner join VENDEDOR V on V.ID = O.ID_VENDEDOR and V.ID_EMPRESA = O.ID_EMPRESA"
                                   " inner join TIPOPAGAMENTO TP on TP.ID = ORCP.ID_TIPOPAGAMENTO"))
        + rcva::periodo(QStringLiteral("O.DATA"), pDtInicio, pDtFim);
    // Sorts by name and then by ID, the second and first columns, so two salespeople with the same
    // name are not mixed.
    return Seleciona(*cdsResumoOrcamentoVendedorTPagto,
                     MontaSQL(fixo, pSqlComp,
                              SqlFragment(QStringLiteral(" group by V.ID, V.NOME, ORCP.ID_TIPOPAGAMENTO, TP.DESCRICAO, TP.COMISSAO"
                                                         " order by 2, 1"))),
                     QStringLiteral("Relatório Orçamento Resumo Vendedor"));
}

// Sums the net total of the quote itself, so the payments are deliberately not joined: a quote of
// 100.00 with two payments would appear twice and count as 200.00.
bool TDMRelClient::SelecionaRelOrcamentoResumoVendedorFPagto(const SqlFragment& pSqlComp, const QDate& pDtInicio,
                                                             const QDate& pDtFim)
{
    const SqlFragment fixo =
        SqlFragment(QStringLiteral("select V.ID as ID_Vendedor, V.NOME as NomeVendedor, O.ID_FORMAPAGAMENTO, "
                                   "FP.DESCRICAO as Descr_FormaPagamento, sum(O.TOTALLIQUIDO) as ValorNota, FP.COMISSAO"
                                   " from ORCAMENTO O"
                                   " inner join VENDEDOR V on V.ID = O.ID_VENDEDOR and V.ID_EMPRESA = O.ID_EMPRESA"
                                   " inner join FORMAPAGAMENTO FP on FP.ID = O.ID_FORMAPAGAMENTO and FP.ID_EMPRESA = O.ID_EMPRESA"))
        + rcva::periodo(QStringLiteral("O.DATA"), pDtInicio, pDtFim);
    // Column 4 is the description of the payment form, which orders the rows within each
    // salesperson.
    return Seleciona(*cdsResumoOrcamentoVendedorFPagto,
                     MontaSQL(fixo, pSqlComp,
                              SqlFragment(QStringLiteral(" group by V.ID, V.NOME, O.ID_FORMAPAGAMENTO, FP.DESCRICAO, FP.COMISSAO"
                                                         " order by 2, 1, 4"))),
                     QStringLiteral("Relatório Orçamento Resumo Vendedor por Forma de Pagamento"));
}

namespace relclient_vendasadm {

// A quote sector query: the key columns of its level, the three sums, grouped by the keys.
SqlFragment setorOrcamento(relclient::NivelSetor nivel, const QString& ordem, const SqlFragment& pSqlComp, const QDate& inicio,
                           const QDate& fim)
{
    // The select list and the grouping come from the same level, so they cannot drift apart when a
    // level changes.
    const relclient::ChavesSetor c = relclient::ChavesDoSetor(nivel);
    // The key columns come before the sums, and the positions in ordem count from the first key.
    // In the sold amount, 2 units at 10.00 with a 5 per cent discount add 2 x 9.50 = 19.00.
    const SqlFragment fixo = SqlFragment(QStringLiteral("select ") + c.colunas + QStringLiteral(", ") + kSomasOrcamento + kJuncoesOrcamento)
                             + periodo(QStringLiteral("O.DATA"), inicio, fim);
    // The conditions go between the period and the grouping, and ordem closes the statement. It
    // must begin with a blank, since it is joined directly to the last grouping column.
    return TDMRelClient::MontaSQL(fixo, pSqlComp, SqlFragment(QStringLiteral(" group by ") + c.grupo + ordem));
}

}  // namespace relclient_vendasadm

// The broadest of the four levels, one row per sector. Its dataset is the one with the field
// xSomarPrVendido, which calcSetor looks for.
bool TDMRelClient::SelecionaRelOrcamentoResumoSetorProduto(const SqlFragment& pSqlComp, const QDate& pDtInicio, const QDate& pDtFim)
{
    return Seleciona(*cdsOrcamentoVendaSetorResumo,
                     rcva::setorOrcamento(relclient::NivelSetor::Setor, QStringLiteral(" Order By 1 "), pSqlComp, pDtInicio, pDtFim),
                     QStringLiteral("Relatório Orçamento Resumo Setor Produto"));
}

// The positions 1 and 5 refer to the columns ChavesDoSetor returns for SetorProduto, so a change
// to that list has to be checked against this order.
bool TDMRelClient::SelecionaRelOrcamentoDetalheSetorProduto(const SqlFragment& pSqlComp, const QDate& pDtInicio, const QDate& pDtFim)
{
    return Seleciona(*cdsOrcamentoVendaSetorDetalhe,
                     rcva::setorOrcamento(relclient::NivelSetor::SetorProduto, QStringLiteral(" Order By 1,5 "), pSqlComp, pDtInicio,
                                          pDtFim),
                     QStringLiteral("Relatório Orçamento Detalhe Setor Produto"));
}

// Sorts on the first and third columns of the SubSetor level. The numbers differ from those of the
// product levels because each level has its own column list.
bool TDMRelClient::SelecionaRelOrcamentoResumoSubSetorProduto(const SqlFragment& pSqlComp, const QDate& pDtInicio,
                                                              const QDate& pDtFim)
{
    return Seleciona(*cdsOrcamentoVendaSubSetorResumo,
                     rcva::setorOrcamento(relclient::NivelSetor::SubSetor, QStringLiteral(" Order By 1,3 "), pSqlComp, pDtInicio, pDtFim),
                     QStringLiteral("Relatório Orçamento Resumo Sub-Setor Produto"));
}

// The finest level, down to the product within its sub-sector. Its first four columns lead the
// sort, so rows of one group stay next to each other before column 7 orders them inside it.
bool TDMRelClient::SelecionaRelOrcamentoDetalheSubSetorProduto(const SqlFragment& pSqlComp, const QDate& pDtInicio,
                                                               const QDate& pDtFim)
{
    return Seleciona(*cdsOrcamentoVendaSubSetorDetalhe,
                     rcva::setorOrcamento(relclient::NivelSetor::SubSetorProduto, QStringLiteral(" Order By 1,2,3,4,7 "), pSqlComp, pDtInicio,
                                          pDtFim),
                     QStringLiteral("Relatório Orçamento Detalhe Sub-Setor Produto"));
}
