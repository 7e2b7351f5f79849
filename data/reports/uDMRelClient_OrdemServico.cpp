// The service orders and purchase orders of the report data module: the items of service
// orders with the figures of their prints, the two service-order summaries, and the purchase
// order items with their states.
#include "data/reports/uDMRelClient.h"
#include "platform/ClientDataSet.h"
#include "data/reports/uDMRelClient_Campos.h"

namespace relclient_os {

using relclient::addBCD;
using relclient::dinheiro;

// Unlike copiaValores, this expects the target field to exist, so a handler may pass only names
// that criaDataSetsOrdemServico gave to its dataset.
void define(TClientDataSet& ds, const char* c, const Money& v) { ds.FieldByName(QString::fromLatin1(c)).SetAsMoney(v); }
void texto(TClientDataSet& ds, const char* c, const QString& v) { ds.FieldByName(QString::fromLatin1(c)).SetAsString(v); }

// Reads a flag column in one normal form, so " s" and "S" compare equal. A column absent from the
// result reads as an empty string, which sends the callers to their "not S" text instead of
// failing.
QString letra(TClientDataSet& ds, const char* c)
{
    TField* f = ds.FindField(QString::fromLatin1(c));
    return f ? f->AsString().trimmed().toUpper() : QString();
}

// The money columns of the order summaries, each copied into its "x" field.
const char* const kValoresResumo[] = {"TOTALBRUTO", "TAXAACRESCIMO", "TAXADESCONTO", "TOTALLIQUIDO", "DESCONTO", "ACRESCIMO"};
// The item columns of the detailed summary. The two rates carry _1 because the order's own
// TAXAACRESCIMO and TAXADESCONTO are in the same row; SelecionaRelOSDetal gives them these
// aliases, and the three places must change together.
const char* const kValoresDetal[] = {"PRECO", "QUANTIDADE", "TAXAACRESCIMO_1", "TAXADESCONTO_1", "VALORTOTAL"};

// Takes a plain array and its length, so n must be the array's real element count; the callers get
// it from std::size.
void copiaValores(TClientDataSet& ds, const char* const* nomes, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const QString c = QString::fromLatin1(nomes[i]);
        // The test on the target field is what lets one handler serve two datasets: cdsRelOSResumo
        // has no xPRECO or xQUANTIDADE, so those names are passed over there, while cdsRelOSDetal
        // receives them.
        if (TField* dst = ds.FindField(QStringLiteral("x") + c)) dst->SetAsMoney(dinheiro(ds, nomes[i]));
    }
}

// Expects a value already trimmed and upper-cased by letra; a lower-case "a" would fall through.
// Empty and unknown codes count as not authorised.
QString autorizacao(const QString& v)
{
    if (v == QLatin1String("A")) return QStringLiteral("Autorizado");
    if (v == QLatin1String("P")) return QStringLiteral("Parcialmente Autorizado");
    return QStringLiteral("NÃO Autorizado");
}

// The purchase order's columns the item and summary selections share.
const char* const kColunasPedido =
    "PC.ID, PC.ID_EMPRESA, PC.ID_FORNECEDOR, PC.ID_CFOP, PC.ID_USUARIO, PC.STATUS_PEDIDO, PC.CANCELADA, PC.DATA_EMISSAO, "
    "PC.DATA_PREVISTA_ENTREGA, PC.DATA_ENTREGA, PC.VALOR_TOTAL_PRODUTOS, PC.VALOR_TOTAL_NOTA, PC.VALOR_DESCONTO, "
    "PC.VALOR_ACRESCIMO, PC.SALDADO, PC.STATUS_AUTORIZACAO, PC.DATA_AUTORIZACAO, PC.FORMA_PAGAMENTO, PC.DESCR_FORMA_PAGTO, "
    "F.NOMEFANTASIA, F.RAZAOSOCIAL, F.CNPJ, F.CPF, F.FONE1, F.ENDERECO, F.ENDERECONUM, F.BAIRRO, F.UF, F.CEP, ";

// Ends with a comma, as kColunasPedido does, so each select must add at least one more column
// before its "from". The unit is left-joined, and coalesce turns the multiplier of an item without
// a unit into 1, so that its price is not multiplied by null.
const char* const kColunasItem =
    "PCI.ID as ID_ITEM, PCI.ID_PRODUTO, PCI.QUANTIDADE, PCI.QUANTIDADE_ENTREGUE, PCI.VALOR_UNITARIO, PCI.VALOR_TOTAL, "
    "PCI.PRECO_CUSTO, PCI.TAXA_DESCONTO, PCI.TAXA_ACRESCIMO, PCI.SALDO_RECEBER, PCI.IND_AUTORIZACAO, "
    "P.CODBAR, P.DESCRICAOLONGA, UM.DESCRICAO as UNIDADE, coalesce(UM.MULTIPLICADOR, 1) as MULTIPLICADOR, ";

}  // namespace relclient_os

// Qualified below: in a unity build this file shares a unit with other report files.
namespace rcos = relclient_os;

// Creates the datasets of this group and ties each to its handler. It has to run before any of the
// selections below, since they dereference these pointers. A calculated field added here also
// needs a line in the matching handler, or it stays unfilled.
void TDMRelClient::criaDataSetsOrdemServico()
{
    cdsRelOSItem = AddRelDataSet(QStringLiteral("cdsRelOSItem"));
    cdsRelOSItem->AddCalcField(QStringLiteral("xFechado"), TFieldType::ftString, 20);
    for (const char* c : {"xSubTotal", "xTotalPrCusto", "xMargemVendida", "xMarkup", "xLucro", "xPrecoMascara"})
        rcos::addBCD(cdsRelOSItem, QString::fromLatin1(c));
    cdsRelOSItem->OnCalcFields = cdsRelOSItemCalcFields;

    cdsRelOSResumo = AddRelDataSet(QStringLiteral("cdsRelOSResumo"));
    cdsRelOSDetal = AddRelDataSet(QStringLiteral("cdsRelOSDetal"));
    // The short and the detailed summary share the order's columns, so they get the same fields
    // here and the same handler further down; the detailed one then receives the item columns on
    // top.
    for (TClientDataSet* ds : {cdsRelOSResumo, cdsRelOSDetal}) {
        ds->AddCalcField(QStringLiteral("xValidado"), TFieldType::ftString, 3);
        // The field name is "x" plus the column name, the same rule copiaValores uses to find its
        // target. A column added to the array is thereby declared and copied, provided that the
        // select returns it.
        for (const char* c : rcos::kValoresResumo) rcos::addBCD(ds, QStringLiteral("x") + QString::fromLatin1(c));
    }
    for (const char* c : rcos::kValoresDetal) rcos::addBCD(cdsRelOSDetal, QStringLiteral("x") + QString::fromLatin1(c));
    cdsRelOSResumo->OnCalcFields = cdsRelOSResumoCalcFields;
    cdsRelOSDetal->OnCalcFields = cdsRelOSResumoCalcFields;

    cdsRelPedidoItem = AddRelDataSet(QStringLiteral("cdsRelPedidoItem"));
    cdsRelResumoPedidoItem = AddRelDataSet(QStringLiteral("cdsRelResumoPedidoItem"));
    // The width of 25 has to hold the longest state text, "Parcialmente Autorizado", which takes
    // 23 characters.
    for (TClientDataSet* ds : {cdsRelPedidoItem, cdsRelResumoPedidoItem})
        for (const char* c : {"xStatus", "xSaldado", "xAutorizacao"}) ds->AddCalcField(QString::fromLatin1(c), TFieldType::ftString, 25);
    // Only the summary has these two amounts. That is one reason why the two purchase-order
    // datasets have separate handlers: define would look for fields that cdsRelPedidoItem does not
    // have.
    for (const char* c : {"xSubTotal", "xSaldoReceber"}) rcos::addBCD(cdsRelResumoPedidoItem, QString::fromLatin1(c));
    cdsRelPedidoItem->OnCalcFields = cdsRelPedidoItemCalcFields;
    cdsRelResumoPedidoItem->OnCalcFields = cdsRelResumoPedidoItemCalcFields;
}

// Works out an item's value from its unit price. With price 9.99, discount 5% and surcharge 2%,
// the discount 0.4995 becomes 0.50 and the surcharge 0.1998 becomes 0.20, so the unit is worth
// 9.69 and three units 29.07. Both rates apply to the original price, not one on top of the other.
// The product with the quantity is not rounded here: 1.5 units give 14.535.
Money TDMRelClient::SubTotalItemOS(const Money& preco, const Money& quantidade, const Money& taxaDesconto, const Money& taxaAcrescimo)
{
    // The unit discount and surcharge are each taken to cents before they apply; an item that
    // has the two (a payment form with both rates gives them) counts both.
    return (preco - preco.percent(taxaDesconto).roundedHalfUp(2) + preco.percent(taxaAcrescimo).roundedHalfUp(2)).mul(quantidade);
}

// Tells by how many percent a lies above b: 30 against 24 gives 3000 / 24 - 100 = 25, and 80
// against 100 gives -20.
Money TDMRelClient::VariacaoPercentual(const Money& a, const Money& b)
{
    // With no base there is no percentage to state, and the division would fail; such items show
    // 0.
    if (b.isZero()) return Money();
    return a.mul(Money(100)).div(b) - Money(100);
}

// Fills the calculated fields of the current service-order item. Every figure derives from the
// columns read here, so the handler needs nothing from other records or from earlier calls.
void TDMRelClient::cdsRelOSItemCalcFields(TClientDataSet& ds)
{
    rcos::texto(ds, "xFechado", rcos::letra(ds, "VALIDADO") == QLatin1String("S") ? QStringLiteral("Cupom Fechado.")
                                                                                   : QStringLiteral("Cupom Aberto."));
    const Money q = rcos::dinheiro(ds, "QUANTIDADE");
    const Money preco = rcos::dinheiro(ds, "PRECO");
    const Money custo = rcos::dinheiro(ds, "PRECOCUSTO");
    // The rates are read under their _1 names, which belong to the item; the order's own rates
    // have the plain names and must not be used for a single item.
    const Money subTotal = SubTotalItemOS(preco, q, rcos::dinheiro(ds, "TAXADESCONTO_1"), rcos::dinheiro(ds, "TAXAACRESCIMO_1"));
    const Money totalCusto = q.mul(custo);
    rcos::define(ds, "xSubTotal", subTotal);
    rcos::define(ds, "xTotalPrCusto", totalCusto);
    // Margin and profit come from the same two totals, after discount and surcharge. Price 10,
    // cost 8 and quantity 3 without rates give 30 and 24: a margin of 25% and a profit of 6. The
    // markup leaves out the rates and the quantity.
    rcos::define(ds, "xMargemVendida", VariacaoPercentual(subTotal, totalCusto));
    rcos::define(ds, "xMarkup", VariacaoPercentual(preco, custo));
    rcos::define(ds, "xLucro", subTotal - totalCusto);
    // The unit price after the rates, obtained from the subtotal so that price and subtotal agree
    // on paper; quantity zero would divide by zero and gives 0.
    rcos::define(ds, "xPrecoMascara", q.isZero() ? Money() : subTotal.div(q));
}

// Serves both cdsRelOSResumo and cdsRelOSDetal, so it may write directly only to fields that both
// have, such as xValidado. Anything found in just one of them has to go through copiaValores.
void TDMRelClient::cdsRelOSResumoCalcFields(TClientDataSet& ds)
{
    rcos::texto(ds, "xValidado", rcos::letra(ds, "VALIDADO") == QLatin1String("S") ? QStringLiteral("Sim") : QStringLiteral("Não"));
    rcos::copiaValores(ds, rcos::kValoresResumo, std::size(rcos::kValoresResumo));
    rcos::copiaValores(ds, rcos::kValoresDetal, std::size(rcos::kValoresDetal));
}

// Runs on rows from SelecionaRelPedidoItem and from SelecionaRelPedidoItemID. Both build their
// select from kColunasPedido, which supplies the three flag columns read here.
void TDMRelClient::cdsRelPedidoItemCalcFields(TClientDataSet& ds)
{
    // The item list reads the closed flag the other way round from the summary.
    rcos::texto(ds, "xStatus", rcos::letra(ds, "STATUS_PEDIDO") == QLatin1String("S") ? QStringLiteral("Aberto") : QStringLiteral("Fechado"));
    rcos::texto(ds, "xSaldado", rcos::letra(ds, "SALDADO") == QLatin1String("S") ? QStringLiteral("Saldado") : QStringLiteral("Não Saldado"));
    // letra must come first, since autorizacao compares exact capital letters. The state shown is
    // that of the whole order, not the item's own IND_AUTORIZACAO.
    rcos::texto(ds, "xAutorizacao", rcos::autorizacao(rcos::letra(ds, "STATUS_AUTORIZACAO")));
}

void TDMRelClient::cdsRelResumoPedidoItemCalcFields(TClientDataSet& ds)
{
    rcos::texto(ds, "xStatus", rcos::letra(ds, "STATUS_PEDIDO") == QLatin1String("S") ? QStringLiteral("Fechado") : QStringLiteral("Aberto"));
    rcos::texto(ds, "xSaldado", rcos::letra(ds, "SALDADO") == QLatin1String("S") ? QStringLiteral("Saldado") : QStringLiteral("Não Saldado"));
    rcos::texto(ds, "xAutorizacao", rcos::autorizacao(rcos::letra(ds, "STATUS_AUTORIZACAO")));
    // The item's value in the unit's multiple, after its discount or surcharge, and what is still to come of it.
    const Money multiplicador = ds.FindField(QStringLiteral("MULTIPLICADOR")) && !ds.FieldByName(QStringLiteral("MULTIPLICADOR")).IsNull()
                                    ? rcos::dinheiro(ds, "MULTIPLICADOR")
                                    : Money(1);
    // A multiplier that is missing, null or zero counts as 1, so the price is never wiped out by
    // it. A unit price of 2.50 in a unit of 12 gives 30.00, and the rates are then rounded to
    // cents on this larger price, not on the 2.50.
    const Money preco = rcos::dinheiro(ds, "VALOR_UNITARIO").mul(multiplicador.isZero() ? Money(1) : multiplicador);
    const Money desconto = rcos::dinheiro(ds, "TAXA_DESCONTO"), acrescimo = rcos::dinheiro(ds, "TAXA_ACRESCIMO");
    rcos::define(ds, "xSubTotal", SubTotalItemOS(preco, rcos::dinheiro(ds, "QUANTIDADE"), desconto, acrescimo));
    // What is still to come is counted in quantity first and valued afterwards. With 4 ordered and
    // 1 delivered, 3 remain.
    const Money aReceber = rcos::dinheiro(ds, "QUANTIDADE") - rcos::dinheiro(ds, "QUANTIDADE_ENTREGUE");
    // A delivery larger than the order makes the remainder negative, and it is then taken as zero.
    // With price 30.00 and a 10% discount each unit is worth 27.00, so 4 ordered give a subtotal
    // of 108.00 and 3 outstanding a balance of 81.00.
    rcos::define(ds, "xSaldoReceber", SubTotalItemOS(preco, aReceber > Money() ? aReceber : Money(), desconto, acrescimo));
}

// Loads the items of the orders dated within the period, both ends included. Client, payment form
// and salesperson are inner joins within the order's company, so an order lacking one of them is
// not listed.
bool TDMRelClient::SelecionaRelOSItem(const SqlFragment& pSqlCompl, const QDate& pDtInicio, const QDate& pDtFim)
{
    // A saved order prints whatever became of its CFOP, its operator or its client's
    // municipality: those names come empty instead of the order not being found.
    const SqlFragment fixed(
        QStringLiteral("select O.*, I.*, P.CODBAR, P.DESCRICAOECF, P.DESCRICAOLONGA, CL.NOME as NOMECLIENTE, CL.CPF, CL.CNPJ, "
                       "CL.ENDERECO, CL.ENDERECONUM, CL.COMPLEMENTO, CL.BAIRRO, CL.CEP, CL.UF, MU.NOMEACENTUADO as CIDADE, CL.RAZAO, "
                       "CL.FONE1 as FONECLIENTE1, CL.FONE2 as FONECLIENTE2, CL.CELULAR1 as CELULARCLIENTE1, "
                       "CL.CELULAR2 as CELULARCLIENTE2, CL.IE, FP.DESCRICAO as FORMADEPAGAMENTO, FP.DESCONTO as DESCONTOFP, "
                       "FP.ACRESCIMO as ACRESCIMOFP, V.NOME as NOMEVENDEDOR, U.NOME as NOMEUSUARIO, CF.DESCRICAOLONGA as DESCRICAOCFOP "
                       "from ORDEMSERVICO O "
                       "inner join ORDEMSERVICOITEM I on I.IDOS = O.ID and I.ID_EMPRESA = O.ID_EMPRESA "
                       "inner join PRODUTO P on P.ID = I.ID_PRODUTO "
                       "left join CFOP CF on CF.ID = O.ID_CFOP "
                       "inner join FORMAPAGAMENTO FP on FP.ID = O.ID_FORMAPAGAMENTO and FP.ID_EMPRESA = O.ID_EMPRESA "
                       "inner join VENDEDOR V on V.ID = O.ID_VENDEDOR and V.ID_EMPRESA = O.ID_EMPRESA "
                       "left join USUARIO U on U.PKIDUSUARIO = O.ID_USUARIO "
                       "inner join CLIENTE CL on CL.ID = O.ID_CLIENTE and CL.ID_EMPRESA = O.ID_EMPRESA "
                       "left join MUNICIPIO MU on MU.ID = CL.ID_MUNICIPIO "
                       "where 1=1 And O.DATA Between ? and ? "),
        {pDtInicio, pDtFim});
    // Position 1 is the first column of O.*, so the select has to go on starting with it; I.ID
    // then sets the order of the items. pSqlCompl goes before this and extends the where clause.
    return Seleciona(*cdsRelOSItem, MontaSQL(fixed, pSqlCompl, SqlFragment(QStringLiteral(" Order By 1, I.ID"))),
                     QStringLiteral("Relatório OS Itens"));
}

namespace relclient_os {

// The order, its client, payment form and salesperson (all of the order's company).
const char* const kResumoOS =
    "select os.ID, os.ID_EMPRESA, os.DATA, c.NOME as NOMECLIENTE, fp.DESCRICAO as FORMAPAGAMENTO, v.NOME as NOMEVENDEDOR, "
    "os.TOTALBRUTO, os.TAXAACRESCIMO, os.TAXADESCONTO, os.TOTALLIQUIDO, os.VALIDADO, os.DESCONTO, os.ACRESCIMO";
// Starts with a space and holds everything from "from" to the last join, so a caller can put more
// columns between kResumoOS and this text, and further joins or the where clause after it.
const char* const kJuncoesOS =
    " from ORDEMSERVICO os "
    "inner join CLIENTE c on c.ID = os.ID_CLIENTE and c.ID_EMPRESA = os.ID_EMPRESA "
    "inner join FORMAPAGAMENTO fp on fp.ID = os.ID_FORMAPAGAMENTO and fp.ID_EMPRESA = os.ID_EMPRESA "
    "inner join VENDEDOR v on v.ID = os.ID_VENDEDOR and v.ID_EMPRESA = os.ID_EMPRESA ";

}  // namespace relclient_os

// Gives one row per order, as the joins lead to the order's single client, payment form and
// salesperson. An order without items is listed as well, which is not so in SelecionaRelOSDetal.
bool TDMRelClient::SelecionaRelOSResumo(const SqlFragment& pSqlCompl, const QDate& pDtInicio, const QDate& pDtFim)
{
    const SqlFragment fixed(QString::fromLatin1(rcos::kResumoOS) + QString::fromLatin1(rcos::kJuncoesOS)
                                + QStringLiteral("where os.DATA between ? and ? "),
                            {pDtInicio, pDtFim});
    return Seleciona(*cdsRelOSResumo, MontaSQL(fixed, pSqlCompl, SqlFragment(QStringLiteral(" order by os.id  "))),
                     QStringLiteral("Resumo Ordem de Serviço."));
}

// Gives one row per item and repeats the order's columns on each. An order of three items
// therefore shows its TOTALLIQUIDO three times, and a report must take the order totals once per
// order instead of adding them over the rows.
bool TDMRelClient::SelecionaRelOSDetal(const SqlFragment& pSqlCompl, const QDate& pDtInicio, const QDate& pDtFim)
{
    // The item columns are placed after kResumoOS and before kJuncoesOS, with a leading comma
    // because kResumoOS ends without one. The aliases i and p they use are joined only further
    // down in this text.
    const SqlFragment fixed(QString::fromLatin1(rcos::kResumoOS)
                                + QStringLiteral(", p.CODBAR, i.DESCRICAOSERVICO, p.DESCRICAOLONGA, i.QUANTIDADE, i.PRECO, "
                                                 "i.TAXAACRESCIMO as TAXAACRESCIMO_1, i.TAXADESCONTO as TAXADESCONTO_1, i.VALORTOTAL")
                                + QString::fromLatin1(rcos::kJuncoesOS)
                                + QStringLiteral("inner join ORDEMSERVICOITEM i on i.IDOS = os.ID and i.ID_EMPRESA = os.ID_EMPRESA "
                                                 "inner join PRODUTO p on p.ID = i.ID_PRODUTO "
                                                 "where os.DATA between ? and ? "),
                            {pDtInicio, pDtFim});
    return Seleciona(*cdsRelOSDetal, MontaSQL(fixed, pSqlCompl, SqlFragment(QStringLiteral(" order by os.id  "))),
                     QStringLiteral("Resumo Ordem de Serviço."));
}

namespace relclient_os {

// The purchase order with its supplier, items, products, units, collaborator and authoriser.
QString SelecaoPedidoItens()
{
    // Ends after the joins with a space and no where clause, so each caller adds its own condition
    // and parameters. The payment text is decided in SQL: '1' gives "A Prazo", while null or an
    // unknown code falls to the else branch. The cast gives the column one fixed width, enough for
    // that longest text of 34 characters.
    return QStringLiteral("select ") + QString::fromLatin1(kColunasPedido) + QString::fromLatin1(kColunasItem)
           + QStringLiteral("COL.NOME as NOMECOLABORADOR, UA.NOME as NOMEUSUARIOAUTORIZACAO, "
                            "cast(case PC.FORMA_PAGAMENTO when '0' then 'A Vista' when '1' then 'A Prazo' when '2' then 'Outros' "
                            "else 'Campo em branco ou valor incorreto' end as varchar(40)) as TIPOPAGAMENTO "
                            "from PEDIDO_COMPRA PC "
                            "inner join PEDIDO_COMPRA_ITEM PCI on PCI.ID_PEDIDO_COMPRA = PC.ID "
                            "inner join PRODUTO P on P.ID = PCI.ID_PRODUTO "
                            "left join UNIDADEMEDIDA UM on UM.ID = PCI.ID_UNIDADE_MEDIDA "
                            "inner join FORNECEDOR F on F.ID = PC.ID_FORNECEDOR "
                            "left join COLABORADORES COL on COL.ID = PC.ID_COLABORADOR "
                            "left join USUARIO UA on UA.PKIDUSUARIO = PC.ID_USUARIO_AUTORIZACAO ");
}

}  // namespace relclient_os

// The caller supplies the ordering as well as the filter; sSqlOrdem has to be a complete "order
// by" or be empty, as nothing is added to it here.
bool TDMRelClient::SelecionaRelPedidoItem(const SqlFragment& pSqlCompl, const SqlFragment& sSqlOrdem, const QDate& pDtInicio,
                                          const QDate& pDtFim)
{
    const SqlFragment fixed(rcos::SelecaoPedidoItens() + QStringLiteral("where PC.DATA_EMISSAO between ? and ? "), {pDtInicio, pDtFim});
    return Seleciona(*cdsRelPedidoItem, MontaSQL(fixed, pSqlCompl, sSqlOrdem), QStringLiteral("Relatório Pedido Itens"));
}

// Loads a single order into the dataset that SelecionaRelPedidoItem also uses, so each call
// replaces the other's rows. It has its own joins because it needs the supplier's city, the CFOP
// and the operator, and it leaves out the collaborator and authoriser.
bool TDMRelClient::SelecionaRelPedidoItemID(int pIdPedido)
{
    const SqlFragment fixed(
        QStringLiteral("select ") + QString::fromLatin1(rcos::kColunasPedido) + QString::fromLatin1(rcos::kColunasItem)
            + QStringLiteral("M.NOMEACENTUADO as CIDADE, CF.DESCRICAOLONGA as DESCRICAOCFOP, U.NOME as NOMEUSUARIO, "
                             "PC.DESCR_FORMA_PAGTO as FORMADEPAGAMENTO "
                             "from PEDIDO_COMPRA PC "
                             "inner join PEDIDO_COMPRA_ITEM PCI on PCI.ID_PEDIDO_COMPRA = PC.ID "
                             "inner join PRODUTO P on P.ID = PCI.ID_PRODUTO "
                             "left join UNIDADEMEDIDA UM on UM.ID = PCI.ID_UNIDADE_MEDIDA "
                             "inner join FORNECEDOR F on F.ID = PC.ID_FORNECEDOR "
                             "left join MUNICIPIO M on M.ID = F.ID_MUNICIPIO "
                             "left join CFOP CF on CF.ID = PC.ID_CFOP "
                             "left join USUARIO U on U.PKIDUSUARIO = PC.ID_USUARIO "
                             "where PC.ID = ? "),
        {pIdPedido});
    // The empty fragment stands for the filter, since the id already picks the order; the items
    // come in the order of their ids.
    return Seleciona(*cdsRelPedidoItem, MontaSQL(fixed, SqlFragment(), SqlFragment(QStringLiteral(" Order By PCI.ID "))),
                     QStringLiteral("Relatório Pedido Itens"));
}

// Uses the same select as the period version below and fills the same dataset, so the figures of
// cdsRelResumoPedidoItemCalcFields apply to both. Without a filter or an ordering, the fragment
// goes to Seleciona as it stands.
bool TDMRelClient::SelecionaRelResmoPedidoItemID(int pIdPedido)
{
    const SqlFragment fixed(rcos::SelecaoPedidoItens() + QStringLiteral("where PC.ID = ? "), {pIdPedido});
    return Seleciona(*cdsRelResumoPedidoItem, fixed, QStringLiteral("Relatório Pedido Itens 2"));
}

// Replaces whatever SelecionaRelResmoPedidoItemID loaded; the period goes by the order's issue
// date, with both ends included.
bool TDMRelClient::SelecionaRelResmoPedidoItemPeriodo(const QDate& pDtInicio, const QDate& pDtFim)
{
    const SqlFragment fixed(rcos::SelecaoPedidoItens() + QStringLiteral("where PC.DATA_EMISSAO between ? and ? "), {pDtInicio, pDtFim});
    return Seleciona(*cdsRelResumoPedidoItem, fixed, QStringLiteral("Relatório Pedido Itens 2"));
}
