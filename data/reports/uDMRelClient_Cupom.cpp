// The point-of-sale receipts of the report data module: the detailed items, the sector and
// sub-sector sums, the salesperson summaries by payment type and by payment form, the
// summaries by hour, day of the month and weekday, the items of the receipt print and the
// salesperson's products of the commission report.
//
// Every receipt of the period is there whatever its salesperson's regions (a salesperson in
// no region sells too); callers narrow by region with an exists condition
// (TDMRelClient::CondicaoRegiaoCupom), which every receipt query can carry, so that an item
// never counts twice when its salesperson has several regions. A product whose sector or
// sub-sector row is missing keeps its items, under "Sem Setor" / "Sem SubSetor".
#include "data/reports/uDMRelClient.h"
#include "data/uDMClient.h"
#include "data/sales/PagamentoSemTroco.h"
#include "platform/ClientDataSet.h"
#include "data/reports/uDMRelClient_Campos.h"

namespace relclient_cupom {

using relclient::addBCD;
using relclient::dinheiro;

// Writes a calculated field of the row being computed. The handlers below use it, so each name
// passed here must match one registered in criaDataSetsCupom.
void define(TClientDataSet& ds, const char* c, const Money& v) { ds.FieldByName(QString::fromLatin1(c)).SetAsMoney(v); }

// For calculated fields that only mirror a query column. The value goes through
// relclient::dinheiro, the same reader the computed fields use.
void copia(TClientDataSet& ds, const char* destino, const char* origem) { define(ds, destino, dinheiro(ds, origem)); }

// a / b x 100 - 100, 0 when b is zero.
Money variacao(const Money& a, const Money& b)
{
    // Without this guard an item with no cost would divide by zero. It shows a margin of 0 while
    // its profit is still the whole subtotal, since the profit is a plain subtraction.
    if (b.isZero()) return Money();
    // Multiplies before dividing, so that no rounded quotient is scaled up by 100. With a = 150
    // and b = 120: 15000 / 120 - 100 = 25.
    return a.mul(Money(100)).div(b) - Money(100);
}

// a x b / 100
Money taxa(const Money& a, const Money& b) { return a.mul(b).div(Money(100)); }

// The unit price less the item's discount rate and plus its surcharge rate (an item may carry
// the two), the amount of each rate rounded to cents, times the quantity.
Money subTotalItem(const Money& preco, const Money& quantidade, const Money& taxaDesconto, const Money& taxaAcrescimo)
{
    // Both rates apply to the original price, never one on top of the other, and the rounding
    // happens per unit, before the quantity. At 9.99 with a 5 % discount, 0.4995 rounds to 0.50,
    // so 100 units give 949.00; taking 5 % off the total of 999.00 would give 949.05.
    return (preco - taxa(preco, taxaDesconto).roundedHalfUp(2) + taxa(preco, taxaAcrescimo).roundedHalfUp(2)).mul(quantidade);
}

// Chooses the receipt date that bounds the period. The name carries the CU alias, so a query using
// it must call CUPOMFISCAL by that alias.
QString periodo(bool dataCaixa) { return dataCaixa ? QStringLiteral("CU.DT_CAIXA") : QStringLiteral("CU.DATA"); }

// Receipt columns of the detailed listing, prefixed with CU. by colunasDetalhe. The calculated
// fields read desconto, acrescimo and validado from here, so dropping one of those affects
// cdsCupomVendaDetalhadoCalcFields.
const char* const kColunasCupom[] = {
    "idcupom", "id_empresa", "id_cliente", "id_formapagamento", "id_icms", "id_vendedor", "id_cfop", "id_usuario", "id_ecf",
    "coo", "data", "totalbruto", "taxaacrescimo", "taxadesconto", "totalliquido", "toticms", "totiss", "totpis", "totcofins",
    "taxapis", "taxacofins", "validado", "comissao", "data_alt", "hora", "desconto", "acrescimo", "valorfinal",
    "valorrecebido", "troco", "num_orcamento", "id_orcamento_transferido", "numero", "serie", "base_calc_icms_st",
    "valor_icms_st", "xmlnfegerado", "xmlnfeenviado", "troca", "id_transportadora", "tipo_frete", "placaveiculo",
    "ufveiculo", "qtdevolume", "especievolume", "marcavolume", "numeracaovolume", "pesoliquido", "pesobruto",
    "numerolacres", "totaltroca"};

// Builds the select list that belongs to juncoesItens: its aliases (CU, C, U, V, F, CUI, P, PE)
// exist only when the two are joined in one statement.
QString colunasDetalhe()
{
    QStringList l;
    for (const char* c : kColunasCupom) l << QStringLiteral("CU.") + QString::fromLatin1(c);
    // Item columns whose names also exist on the receipt get an Item prefix. Without it the item's
    // TAXADESCONTO would collide with the receipt's taxadesconto, and the subtotal could be
    // computed from the wrong rate.
    l << QStringLiteral("C.NOME as NomeDizimista") << QStringLiteral("U.NOME as NomeUsuario")
      << QStringLiteral("V.NOME as NomeVendedor") << QStringLiteral("F.DESCRICAO as Descr_FormaPagamento")
      << QStringLiteral("CUI.ID as ItemID") << QStringLiteral("CUI.ID_PRODUTO") << QStringLiteral("CUI.QUANTIDADE")
      << QStringLiteral("CUI.PRECO") << QStringLiteral("CUI.PRECOCUSTO") << QStringLiteral("CUI.TAXADESCONTO as ItemTaxaDesconto")
      << QStringLiteral("CUI.TAXAACRESCIMO as ItemTaxaAcrescimo") << QStringLiteral("CUI.ICMS as ItemICMS")
      << QStringLiteral("CUI.PIS as ItemPIS") << QStringLiteral("CUI.IPI as ItemIPI") << QStringLiteral("CUI.COFINS as ItemCOFINS")
      << QStringLiteral("CUI.PIS as ITEMPIS_1") << QStringLiteral("P.CODBAR") << QStringLiteral("P.DESCRICAOECF")
      << QStringLiteral("P.PRVENDA") << QStringLiteral("P.PRCUSTO") << QStringLiteral("P.PRCOMPRA")
      << QStringLiteral("PE.ID_PRODUTOSETOR") << QStringLiteral("PE.ID_PRODUTOSUBSETOR")
      << relclient::DescricaoSetor() + QStringLiteral(" as Descr_Setor") << relclient::DescricaoSubSetor() + QStringLiteral(" as Descr_SubSetor")
      << QStringLiteral("CU.TIPO_OPERACAO") << QStringLiteral("CU.DESCONTO_NO_ITEM") << QStringLiteral("CU.ACRESCIMO_NO_ITEM")
      << QStringLiteral("CU.TOTAL_FRETE");
    return l.join(QStringLiteral(", "));
}

// The receipts with their client, payment form, salesperson and user, their items with the
// product, its stock row of the receipt's company and its sector and sub-sector (when they exist).
QString juncoesItens()
{
    // Inner joins drop the item when the other row is missing; only the sector and sub-sector may
    // be absent. Each join must match at most one row per item, because the sector queries sum
    // over this same text and a second match would double quantities and values. That is why the
    // joins to per-company tables also compare ID_EMPRESA, and the sub-sector is matched by sector
    // and sub-sector together.
    return QStringLiteral(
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
}

SqlFragment ondePeriodo(bool dataCaixa, const QDate& inicio, const QDate& fim)
{
    // Supplies the statement's where, so it must come right after the joins, and later conditions
    // must start with " and". Both ends of the period are included, and a start after the end
    // selects nothing. The dates are bound in the order of the two question marks.
    return SqlFragment(QStringLiteral(" where ") + periodo(dataCaixa) + QStringLiteral(" between ? and ?"), {inicio, fim});
}

// Sums of the sector queries; an item without a discount or surcharge value counts as 0.
const QString kSomasSetor = QStringLiteral(
    "sum(cast(CUI.QUANTIDADE as decimal(18,2)) * CUI.PRECO - coalesce(CUI.VALORDESCONTO, 0) + coalesce(CUI.VALORACRESCIMO, 0))"
    " as SomaPrVendido, sum(cast(CUI.QUANTIDADE as decimal(18,2)) * coalesce(CUI.PRECOCUSTO, 0)) as SomaPrCustoVendido,"
    " sum(cast(CUI.QUANTIDADE as decimal(18,2))) as SomaQuantidade");

// The key expressions of the hour, day and weekday summaries.
enum class Chave { Hora, Dia, DiaSemana };

// SQL expression by which sqlHora groups the receipts. Day and weekday come from CU.DATA even when
// the period is filtered by CU.DT_CAIXA, so a receipt may be grouped under a day outside the
// chosen period.
QString chave(Chave c)
{
    switch (c) {
    case Chave::Hora: return QStringLiteral("extract(hour from CU.HORA)");
    case Chave::Dia: return QStringLiteral("extract(day from CU.DATA)");
    case Chave::DiaSemana: return QStringLiteral("extract(weekday from CU.DATA)");
    }
    return QString();
}

QString diaSemana(Chave c)
{
    // The hour and day summaries get a constant column of the same type, so the three summaries
    // return the same columns and can share one dataset and one handler.
    if (c != Chave::DiaSemana) return QStringLiteral("cast('' as varchar(10))");
    // The weekday number runs from 0 for Sunday to 6 for Saturday, so the else branch is the one
    // that names Saturday. The cast gives the column the same width as in the other summaries.
    return QStringLiteral("cast(case extract(weekday from CU.DATA) when 0 then 'DOMINGO' when 1 then 'SEGUNDA' "
                          "when 2 then 'TERÇA' when 3 then 'QUARTA' when 4 then 'QUINTA' when 5 then 'SEXTA' "
                          "else 'SÁBADO' end as varchar(10))");
}

}  // namespace relclient_cupom

namespace rcu = relclient_cupom;

// Creates the datasets and their calculated fields. It must run before any Seleciona method of the
// receipts, because those dereference the dataset pointers assigned here. A name changed here must
// change in the matching CalcFields handler too.
void TDMRelClient::criaDataSetsCupom()
{
    cdsCupomVendaDetalhado = AddRelDataSet(QStringLiteral("cdsCupomVendaDetalhado"));
    for (const char* c : {"xDesconto_Item", "xDesconto_Global", "xAcrescimo_Item", "xAcrescimo_Global", "xSubTotal",
                          "xSubTotalCusto", "xMargemVendidaItem", "xLucroItem", "xTotalFrete"})
        relclient::addBCD(cdsCupomVendaDetalhado, QString::fromLatin1(c));
    // The value is already a percentage when it gets here, since variacao multiplies by 100; the
    // format only has to show the sign.
    cdsCupomVendaDetalhado->FieldByName(QStringLiteral("xMargemVendidaItem")).SetDisplayFormat(QStringLiteral("0.00 %"));
    // These two are quantities rather than amounts, so they replace the display format with one
    // decimal place.
    for (const char* c : {"xQuantidade", "xQtdePecas"}) {
        relclient::addBCD(cdsCupomVendaDetalhado, QString::fromLatin1(c));
        cdsCupomVendaDetalhado->FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral("0.0"));
    }
    // The width must hold the texts of TextoFechadoCupom, the longest of which, "Cupom Fechado.",
    // has 14 characters.
    cdsCupomVendaDetalhado->AddCalcField(QStringLiteral("xFechado"), TFieldType::ftString, 20);
    cdsCupomVendaDetalhado->OnCalcFields = cdsCupomVendaDetalhadoCalcFields;
    // A year of items: the listing reads them as it lays its pages out.
    cdsCupomVendaDetalhado->SetUmaPassada(true);

    // Builds the four sector datasets, which share one handler. The sector summary spells two of
    // its fields xSomar instead of xSoma, and the handler recognises that dataset by this
    // spelling, so the flag and the names must stay in step.
    auto setor = [this](const char* nome, bool resumoSetor) {
        TClientDataSet* ds = AddRelDataSet(QString::fromLatin1(nome));
        relclient::addBCD(ds, resumoSetor ? QStringLiteral("xSomarPrVendido") : QStringLiteral("xSomaPrVendido"));
        relclient::addBCD(ds, resumoSetor ? QStringLiteral("xSomarPrCustoVendido") : QStringLiteral("xSomaPrCustoVendido"));
        relclient::addBCD(ds, QStringLiteral("xSomaQuantidade"));
        ds->FieldByName(QStringLiteral("xSomaQuantidade")).SetDisplayFormat(QStringLiteral("0.0"));
        ds->OnCalcFields = cdsCupomVendaSetorCalcFields;
        return ds;
    };
    cdsCupomVendaSetorResumo = setor("cdsCupomVendaSetorResumo", true);
    cdsCupomVendaSetorDetalhe = setor("cdsCupomVendaSetorDetalhe", false);
    cdsCupomVendaSubSetorResumo = setor("cdsCupomVendaSubSetorResumo", false);
    cdsCupomVendaSubSetorDetalhe = setor("cdsCupomVendaSubSetorDetalhe", false);

    cdsResumoCupomVendedor = AddRelDataSet(QStringLiteral("cdsResumoCupomVendedor"));
    relclient::addBCD(cdsResumoCupomVendedor, QStringLiteral("xValorTipoPagamento"));
    relclient::addBCD(cdsResumoCupomVendedor, QStringLiteral("xCalculoComissao"));
    // The two salesperson summaries need separate handlers because the commission is based on a
    // different column in each: the payment value here, the receipts' net total in the next one.
    cdsResumoCupomVendedor->OnCalcFields = cdsResumoCupomVendedorCalcFields;
    cdsResumoCupomVendedorFPagto = AddRelDataSet(QStringLiteral("cdsResumoCupomVendedorFPagto"));
    relclient::addBCD(cdsResumoCupomVendedorFPagto, QStringLiteral("xValorNota"));
    relclient::addBCD(cdsResumoCupomVendedorFPagto, QStringLiteral("xCalculoComissao"));
    cdsResumoCupomVendedorFPagto->OnCalcFields = cdsResumoCupomVendedorFPagtoCalcFields;

    // One dataset serves the summaries by hour, by day and by weekday. Running one of them
    // replaces the rows of the previous one.
    cdsRelCupomHora = AddRelDataSet(QStringLiteral("cdsRelCupomHora"));
    for (const char* c : {"xTotalBruto", "xTotalLiquido", "xDesconto", "xAcrescimo"})
        relclient::addBCD(cdsRelCupomHora, QString::fromLatin1(c));
    relclient::addBCD(cdsRelCupomHora, QStringLiteral("xQtdeVendas"));
    cdsRelCupomHora->FieldByName(QStringLiteral("xQtdeVendas")).SetDisplayFormat(QStringLiteral("0"));
    cdsRelCupomHora->OnCalcFields = cdsRelCupomHoraCalcFields;

    // Filled both by the listing of a period and by the print of a single receipt, which select
    // the same columns and so share the handler.
    cdsRelCupomItem = AddRelDataSet(QStringLiteral("cdsRelCupomItem"));
    cdsRelCupomItem->AddCalcField(QStringLiteral("xFechado"), TFieldType::ftString, 20);
    for (const char* c : {"xSubTotal", "xTotalPrCusto", "xMargemVendida", "xMarkup", "xLucro", "xSaldoExpedido"})
        relclient::addBCD(cdsRelCupomItem, QString::fromLatin1(c));
    relclient::addBCD(cdsRelCupomItem, QStringLiteral("xPrecoMascara"));
    // Four decimals, because this unit price comes from a division and may not fit in cents: 10.00
    // over 3 units shows as 3.3333.
    cdsRelCupomItem->FieldByName(QStringLiteral("xPrecoMascara")).SetDisplayFormat(QStringLiteral("#,##0.0000"));
    cdsRelCupomItem->OnCalcFields = cdsRelCupomItemCalcFields;

}

// ---------------------------------------------------------------------- computed fields

QString TDMRelClient::TextoFechadoCupom(const QString& validado)
{
    // The trim lets a value padded with blanks, as fixed-width columns return, still count as
    // closed. Anything other than a capital S, including an empty value, reads as open.
    return validado.trimmed() == QLatin1String("S") ? QStringLiteral("Cupom Fechado.") : QStringLiteral("Cupom Aberto.");
}

// Gives code outside this unit the same formula the detailed listing uses, so that both round in
// the same way.
Money TDMRelClient::SubTotalItemCupom(const Money& preco, const Money& quantidade, const Money& taxaDesconto,
                                      const Money& taxaAcrescimo)
{
    return rcu::subTotalItem(preco, quantidade, taxaDesconto, taxaAcrescimo);
}

// Runs for each row, and a row is one item. The receipt's own discount, surcharge and freight
// therefore repeat on every item of the receipt, and adding them up over the rows would count them
// once per item.
void TDMRelClient::cdsCupomVendaDetalhadoCalcFields(TClientDataSet& ds)
{
    rcu::copia(ds, "xDesconto_Item", "DESCONTO_NO_ITEM");
    rcu::copia(ds, "xDesconto_Global", "DESCONTO");
    rcu::copia(ds, "xAcrescimo_Item", "ACRESCIMO_NO_ITEM");
    rcu::copia(ds, "xAcrescimo_Global", "ACRESCIMO");
    // FindField allows for a query without this column; the receipt then shows as open.
    TField* v = ds.FindField(QStringLiteral("VALIDADO"));
    ds.FieldByName(QStringLiteral("xFechado")).SetAsString(TextoFechadoCupom(v ? v->AsString() : QString()));
    const Money q = relclient::dinheiro(ds, "QUANTIDADE");
    // Worked out from the item's price and rates, unlike cdsRelCupomItemCalcFields, which starts
    // from stored amounts. The ITEM prefix matters: the plain TAXADESCONTO of this query is the
    // receipt's rate.
    const Money sub = rcu::subTotalItem(relclient::dinheiro(ds, "PRECO"), q, relclient::dinheiro(ds, "ITEMTAXADESCONTO"), relclient::dinheiro(ds, "ITEMTAXAACRESCIMO"));
    const Money custo = q.mul(relclient::dinheiro(ds, "PRECOCUSTO"));
    rcu::define(ds, "xSubTotal", sub);
    rcu::define(ds, "xSubTotalCusto", custo);
    // The margin is taken over the cost, not over the sale: a subtotal of 150.00 on a cost of
    // 100.00 gives 50.
    rcu::define(ds, "xMargemVendidaItem", rcu::variacao(sub, custo));
    rcu::define(ds, "xLucroItem", sub - custo);
    rcu::define(ds, "xQuantidade", q);
    rcu::define(ds, "xQtdePecas", q);
    rcu::copia(ds, "xTotalFrete", "TOTAL_FRETE");
}

// Computes the fields of the receipt print and of the item listing by period, both selected
// through kItensImpressao.
void TDMRelClient::cdsRelCupomItemCalcFields(TClientDataSet& ds)
{
    TField* v = ds.FindField(QStringLiteral("VALIDADO"));
    ds.FieldByName(QStringLiteral("xFechado")).SetAsString(TextoFechadoCupom(v ? v->AsString() : QString()));
    const Money q = relclient::dinheiro(ds, "QUANTIDADE");
    const Money preco = relclient::dinheiro(ds, "PRECO");
    const Money custo = relclient::dinheiro(ds, "PRECOCUSTO");
    // What the item is worth, from its stored amounts, as the receipt's items grid shows it.
    const Money sub = TDMClient::ValorItemCupom(q, preco, relclient::dinheiro(ds, "VALORDESCONTO"), relclient::dinheiro(ds, "VALORACRESCIMO"),
                                                relclient::dinheiro(ds, "VALORTOTAL"));
    const Money totalCusto = q.mul(custo);
    rcu::define(ds, "xSubTotal", sub);
    rcu::define(ds, "xTotalPrCusto", totalCusto);
    // Compares what the item was worth in total with its total cost, so discounts lower it: 27.00
    // on a cost of 20.00 gives 35.
    rcu::define(ds, "xMargemVendida", rcu::variacao(sub, totalCusto));
    // Compares unit price with unit cost, before any discount or surcharge: 15.00 over 10.00 gives
    // 50, whatever the item's subtotal.
    rcu::define(ds, "xMarkup", rcu::variacao(preco, custo));
    rcu::define(ds, "xLucro", sub - totalCusto);
    // The effective unit price, with discount and surcharge spread over the units: 27.00 for 2
    // units gives 13.50. A zero quantity gives 0 instead of a division by zero.
    rcu::define(ds, "xPrecoMascara", q.isZero() ? Money() : sub.div(q));
    // What is still to be shipped: 10 sold with 4 shipped leaves 6. It turns negative if more was
    // shipped than sold.
    rcu::define(ds, "xSaldoExpedido", q - relclient::dinheiro(ds, "QTDE_EXPEDIDO"));
}

void TDMRelClient::cdsCupomVendaSetorCalcFields(TClientDataSet& ds)
{
    // Only the sector summary has this field, so its presence tells which pair of names to fill.
    // FindField is used because the field is missing from the other three datasets.
    const bool resumoSetor = ds.FindField(QStringLiteral("xSomarPrVendido")) != nullptr;
    rcu::define(ds, resumoSetor ? "xSomarPrVendido" : "xSomaPrVendido", relclient::dinheiro(ds, "SOMAPRVENDIDO"));
    rcu::define(ds, resumoSetor ? "xSomarPrCustoVendido" : "xSomaPrCustoVendido", relclient::dinheiro(ds, "SOMAPRCUSTOVENDIDO"));
    rcu::copia(ds, "xSomaQuantidade", "SOMAQUANTIDADE");
}

void TDMRelClient::cdsResumoCupomVendedorCalcFields(TClientDataSet& ds)
{
    rcu::copia(ds, "xValorTipoPagamento", "VALORTIPOPAGAMENTO");
    // The rate of the payment type applied to the summed value: 2.5 on 200.00 gives 5.00. Working
    // on the sum is right because the query groups by COMISSAO, so a row holds a single rate.
    rcu::define(ds, "xCalculoComissao", rcu::taxa(relclient::dinheiro(ds, "COMISSAO"), relclient::dinheiro(ds, "VALORTIPOPAGAMENTO")));
}

void TDMRelClient::cdsResumoCupomVendedorFPagtoCalcFields(TClientDataSet& ds)
{
    rcu::copia(ds, "xValorNota", "VALORNOTA");
    // Same calculation, with the payment form's rate over the net total of the receipts.
    rcu::define(ds, "xCalculoComissao", rcu::taxa(relclient::dinheiro(ds, "COMISSAO"), relclient::dinheiro(ds, "VALORNOTA")));
}

// Serves the hour, day and weekday summaries alike, since sqlHora gives them the same column
// names.
void TDMRelClient::cdsRelCupomHoraCalcFields(TClientDataSet& ds)
{
    rcu::copia(ds, "xTotalBruto", "TOTALBRUTO");
    rcu::copia(ds, "xTotalLiquido", "TOTALLIQUIDO");
    rcu::copia(ds, "xDesconto", "DESCONTO");
    rcu::copia(ds, "xAcrescimo", "ACRESCIMO");
    rcu::copia(ds, "xQtdeVendas", "QTDEVENDAS");
}


// ---------------------------------------------------------------------- conditions callers share

SqlFragment TDMRelClient::CondicaoRegiaoCupom(int idRegiao)
{
    // Narrows through exists rather than a join, so a receipt stays a single row. It needs
    // CUPOMFISCAL under the alias CU and a where already open, as ondePeriodo leaves it. The alias
    // VRX keeps it clear of the names the queries use.
    return SqlFragment(QStringLiteral(" and exists (select 1 from VENDEDOR_REGIAO VRX where VRX.ID_EMPRESA = CU.ID_EMPRESA"
                                      " and VRX.ID_VENDEDOR = CU.ID_VENDEDOR and VRX.ID = ?)"),
                       {idRegiao});
}

SqlFragment TDMRelClient::CondicaoTipoClienteCupom(int idTipo)
{
    // Looks the client up by itself, so it also works in queries that do not join CLIENTE, such as
    // the salesperson and hour summaries. CX avoids clashing with the C of juncoesItens. The same
    // needs apply as for CondicaoRegiaoCupom.
    return SqlFragment(QStringLiteral(" and exists (select 1 from CLIENTE CX where CX.ID = CU.ID_CLIENTE"
                                      " and CX.ID_EMPRESA = CU.ID_EMPRESA and CX.ID_CLIENTETIPO = ?)"),
                       {idTipo});
}

// ---------------------------------------------------------------------- queries

SqlFragment TDMRelClient::SqlRelCupomItemDetalhado(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp,
                                                   bool pDT_Caixa)
{
    // Only builds the statement; SelecionaRelCupomItemDetalhado runs it. The period's dates are
    // bound ahead of the values of pSqlComp, matching the order of their question marks.
    SqlFragment s(QStringLiteral("select ") + rcu::colunasDetalhe() + rcu::juncoesItens());
    s.append(rcu::ondePeriodo(pDT_Caixa, pDtInicio, pDtFim));
    // Date and receipt come first so that a receipt's items stay together, which a listing grouped
    // by receipt relies on.
    return MontaSQL(s, pSqlComp, SqlFragment(QStringLiteral(" order by CU.DATA, CU.IDCUPOM, P.DESCRICAOECF")));
}

bool TDMRelClient::SelecionaRelCupomItemDetalhado(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp,
                                                  bool pDT_Caixa)
{
    return Seleciona(*cdsCupomVendaDetalhado, SqlRelCupomItemDetalhado(pDtInicio, pDtFim, pSqlComp, pDT_Caixa),
                     QStringLiteral("Relatório Cupom Itens Detalhado"));
}

// Same columns and order as the first variant, but always by CU.DATA. It loads the same dataset,
// so the rows of an earlier selection are replaced.
bool TDMRelClient::SelecionaRelCupomItemDetalhado2(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp)
{
    SqlFragment s(QStringLiteral("select ") + rcu::colunasDetalhe() + rcu::juncoesItens());
    s.append(rcu::ondePeriodo(false, pDtInicio, pDtFim));
    return Seleciona(*cdsCupomVendaDetalhado,
                     MontaSQL(s, pSqlComp, SqlFragment(QStringLiteral(" order by CU.DATA, CU.IDCUPOM, P.DESCRICAOECF"))),
                     QStringLiteral("Relatório Cupom Itens Detalhado 2"));
}

namespace relclient_cupom {

// What sets one sector query apart from another. The order is given as column positions, so it
// depends on the sequence of the columns in colunas.
struct TSomaSetor {
    QString colunas, grupo, ordem;
};

SqlFragment sqlSetor(const TSomaSetor& t, const QDate& inicio, const QDate& fim, const SqlFragment& comp, bool dataCaixa)
{
    // The key columns come before the sums, so the positions in ordem count from the first key.
    // Putting a column in front would shift the sort without any error.
    SqlFragment s(QStringLiteral("select ") + t.colunas + QStringLiteral(", ") + kSomasSetor
                  + juncoesItens());
    s.append(ondePeriodo(dataCaixa, inicio, fim));
    // The group by is passed after the order by, the reverse of their places in SQL. Swapping the
    // two arguments would still compile, as both are SqlFragment.
    return TDMRelClient::MontaSQL(s, comp, SqlFragment(QStringLiteral(" order by ") + t.ordem),
                                  SqlFragment(QStringLiteral(" group by ") + t.grupo));
}

// Takes the columns and the grouping from the same ChavesDoSetor result, so that the selected keys
// and the group by agree.
TSomaSetor soma(relclient::NivelSetor nivel, const char* ordem)
{
    const relclient::ChavesSetor c = relclient::ChavesDoSetor(nivel);
    return {c.colunas, c.grupo, QString::fromLatin1(ordem)};
}
// These four are built while the program is loading, before main. ChavesDoSetor must therefore not
// depend on a global of another source file that needs run-time initialisation, as the order
// between files is not defined.
const TSomaSetor kSetorResumo = soma(relclient::NivelSetor::Setor, "1");
const TSomaSetor kSetorDetalhe = soma(relclient::NivelSetor::SetorProduto, "1, 5");
const TSomaSetor kSubSetorResumo = soma(relclient::NivelSetor::SubSetor, "1, 3");
// The positions refer to the columns ChavesDoSetor returns for this level; if their order changes,
// these numbers must be checked too.
const TSomaSetor kSubSetorDetalhe = soma(relclient::NivelSetor::SubSetorProduto, "1, 2, 3, 4, 7");

}  // namespace relclient_cupom

bool TDMRelClient::SelecionaRelCupomResumoSetorProduto(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp,
                                                       bool pDT_Caixa)
{
    // Must load this dataset and no other: it is the one with the xSomar field names.
    return Seleciona(*cdsCupomVendaSetorResumo, rcu::sqlSetor(rcu::kSetorResumo, pDtInicio, pDtFim, pSqlComp, pDT_Caixa),
                     QStringLiteral("Relatório Cupom Resumo Setor Produto"));
}

bool TDMRelClient::SelecionaRelCupomDetalheSetorProduto(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp,
                                                        bool pDT_Caixa)
{
    return Seleciona(*cdsCupomVendaSetorDetalhe, rcu::sqlSetor(rcu::kSetorDetalhe, pDtInicio, pDtFim, pSqlComp, pDT_Caixa),
                     QStringLiteral("Relatório Cupom Detalhe Setor Produto"));
}

bool TDMRelClient::SelecionaRelCupomResumoSubSetorProduto(const QDate& pDtInicio, const QDate& pDtFim,
                                                          const SqlFragment& pSqlComp, bool pDT_Caixa)
{
    return Seleciona(*cdsCupomVendaSubSetorResumo, rcu::sqlSetor(rcu::kSubSetorResumo, pDtInicio, pDtFim, pSqlComp, pDT_Caixa),
                     QStringLiteral("Relatório Cupom Resumo Sub-Setor Produto"));
}

bool TDMRelClient::SelecionaRelCupomDetalheSubSetorProduto(const QDate& pDtInicio, const QDate& pDtFim,
                                                           const SqlFragment& pSqlComp, bool pDT_Caixa)
{
    return Seleciona(*cdsCupomVendaSubSetorDetalhe, rcu::sqlSetor(rcu::kSubSetorDetalhe, pDtInicio, pDtFim, pSqlComp, pDT_Caixa),
                     QStringLiteral("Relatório Cupom Detalhe Sub-Setor Produto"));
}

// One row per salesperson and payment type, summed over payments rather than receipts. A receipt
// paid in two types adds to two rows, and one without a CUPOMPAGAMENTO row adds to none.
bool TDMRelClient::SelecionaRelCupomResumoVendedor(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp,
                                                   bool pDT_Caixa)
{
    SqlFragment s(QStringLiteral(
        "select V.ID as ID_Vendedor, V.NOME as NomeVendedor, CUP.ID_TIPOPAGAMENTO, TP.DESCRICAO as Descr_TipodePagamento, sum(")
        + PagamentoSemTroco::Valor(QStringLiteral("CUP"), QStringLiteral("CU")) + QStringLiteral(
        ") as ValorTipoPagamento, TP.COMISSAO from CUPOMFISCAL CU"
        " inner join CUPOMPAGAMENTO CUP on CUP.IDCUPOM = CU.IDCUPOM and CUP.ID_EMPRESA = CU.ID_EMPRESA"
        " inner join VENDEDOR V on V.ID = CU.ID_VENDEDOR and V.ID_EMPRESA = CU.ID_EMPRESA"
        " inner join TIPOPAGAMENTO TP on TP.ID = CUP.ID_TIPOPAGAMENTO"));
    s.append(rcu::ondePeriodo(pDT_Caixa, pDtInicio, pDtFim));
    // Sorting by name and then by id keeps two salespeople of the same name apart. TP.COMISSAO is
    // in the group by because it is selected outside a sum, and the commission calculation needs
    // it.
    return Seleciona(*cdsResumoCupomVendedor,
                     MontaSQL(s, pSqlComp, SqlFragment(QStringLiteral(" order by 2, 1")),
                              SqlFragment(QStringLiteral(" group by V.ID, V.NOME, CUP.ID_TIPOPAGAMENTO, TP.DESCRICAO, TP.COMISSAO"))),
                     QStringLiteral("Relatório Cupom Resumo Vendedor"));
}

// One row per salesperson and payment form. Each receipt has one form, so its net total enters
// once, however many payments it has.
bool TDMRelClient::SelecionaRelCupomResumoVendedorFPagto(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp,
                                                         bool pDT_Caixa)
{
    SqlFragment s(QStringLiteral(
        "select V.ID as ID_Vendedor, V.NOME as NomeVendedor, CU.ID_FORMAPAGAMENTO, FP.DESCRICAO as Descr_FormaPagamento, "
        "sum(CU.TOTALLIQUIDO) as ValorNota, FP.COMISSAO from CUPOMFISCAL CU"
        " inner join VENDEDOR V on V.ID = CU.ID_VENDEDOR and V.ID_EMPRESA = CU.ID_EMPRESA"
        " inner join FORMAPAGAMENTO FP on FP.ID = CU.ID_FORMAPAGAMENTO and FP.ID_EMPRESA = CU.ID_EMPRESA"));
    s.append(rcu::ondePeriodo(pDT_Caixa, pDtInicio, pDtFim));
    // The fourth column is the payment form's description, which orders the forms within each
    // salesperson.
    return Seleciona(*cdsResumoCupomVendedorFPagto,
                     MontaSQL(s, pSqlComp, SqlFragment(QStringLiteral(" order by 2, 1, 4")),
                              SqlFragment(QStringLiteral(" group by V.ID, V.NOME, CU.ID_FORMAPAGAMENTO, FP.DESCRICAO, FP.COMISSAO"))),
                     QStringLiteral("Relatório Cupom Resumo Vendedor por Forma de Pagamento"));
}

namespace relclient_cupom {

// The inner select works out the key of each receipt and the outer one groups by it, so the key
// expression is written once. Hours or days without receipts give no row.
SqlFragment sqlHora(Chave c, const QDate& inicio, const QDate& fim, const SqlFragment& comp, bool dataCaixa)
{
    SqlFragment s(QStringLiteral("select K.HORA, sum(K.TOTALBRUTO) as TOTALBRUTO, sum(K.TOTALLIQUIDO) as TOTALLIQUIDO, "
                                 "count(K.IDCUPOM) as QTDEVENDAS, sum(K.DESCONTO) as DESCONTO, sum(K.ACRESCIMO) as ACRESCIMO, "
                                 "K.DIASEMANA from (select ")
                  + chave(c) + QStringLiteral(" as HORA, ") + diaSemana(c)
                  + QStringLiteral(" as DIASEMANA, CU.IDCUPOM, CU.TOTALBRUTO, CU.TOTALLIQUIDO, CU.DESCONTO, CU.ACRESCIMO "
                                   "from CUPOMFISCAL CU"));
    // Period and conditions go inside the derived table, because the alias CU that they name is
    // not visible outside it.
    s.append(ondePeriodo(dataCaixa, inicio, fim));
    s.append(comp);
    // Closes the derived table, so it must come after comp. Position 4 is QTDEVENDAS: the busiest
    // hour or day comes first, and ties follow the key. DIASEMANA depends on the key and so splits
    // no group.
    s.append(SqlFragment(QStringLiteral(") K group by K.HORA, K.DIASEMANA order by 4 desc, 1")));
    return s;
}

}  // namespace relclient_cupom

bool TDMRelClient::SelecionaRelCupomResumoHora(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp,
                                               bool pDT_Caixa)
{
    return Seleciona(*cdsRelCupomHora, rcu::sqlHora(rcu::Chave::Hora, pDtInicio, pDtFim, pSqlComp, pDT_Caixa),
                     QStringLiteral("Relatório Cupom Resumo Hora"));
}

// Groups by day of the month, so a period longer than a month merges days: 5 March and 5 April
// both fall in row 5. The day number arrives in the HORA column.
bool TDMRelClient::SelecionaRelCupomResumoDia(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp,
                                              bool pDT_Caixa)
{
    return Seleciona(*cdsRelCupomHora, rcu::sqlHora(rcu::Chave::Dia, pDtInicio, pDtFim, pSqlComp, pDT_Caixa),
                     QStringLiteral("Relatório Cupom Resumo Hora"));
}

// Adds up all the Mondays of the period in one row, and so on. HORA holds the weekday number and
// DIASEMANA its name.
bool TDMRelClient::SelecionaRelCupomResumoDiaSemana(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp,
                                                    bool pDT_Caixa)
{
    return Seleciona(*cdsRelCupomHora, rcu::sqlHora(rcu::Chave::DiaSemana, pDtInicio, pDtFim, pSqlComp, pDT_Caixa),
                     QStringLiteral("Relatório Cupom Resumo Hora"));
}

namespace relclient_cupom {

// A receipt prints whatever it lacks: only the product is required.
const QString kItensImpressao = QStringLiteral(
    "select C.*, I.*, P.CODBAR, P.DESCRICAOECF, CL.NOME as NomeCliente, CL.CPF, CL.CNPJ, CL.ENDERECO, CL.ENDERECONUM, "
    "CL.COMPLEMENTO, CL.BAIRRO, CL.CEP, CL.UF, MU.NOMEACENTUADO as Cidade, CL.RAZAO, FP.DESCRICAO as FormaDePagamento, "
    "FP.DESCONTO as DescontoFP, FP.ACRESCIMO as AcrescimoFP, ICMS.PORCICMS as ICMS_Aplicada, V.NOME as NomeVendedor, "
    "U.NOME as NomeUsuario, CFOP.DESCRICAOLONGA as DescricaoCFOP, CL.FONE1 as FoneCliente1, CL.FONE2 as FoneCliente2, "
    "CL.CELULAR1 as CelularCliente1, CL.CELULAR2 as CelularCliente2 from CUPOMFISCAL C"
    " inner join CUPOMITEM I on I.IDCUPOM = C.IDCUPOM and I.ID_EMPRESA = C.ID_EMPRESA"
    " inner join PRODUTO P on P.ID = I.ID_PRODUTO"
    " left join CFOP on CFOP.ID = C.ID_CFOP"
    " left join FORMAPAGAMENTO FP on FP.ID = C.ID_FORMAPAGAMENTO and FP.ID_EMPRESA = C.ID_EMPRESA"
    " left join ICMS on ICMS.ID = C.ID_ICMS"
    " left join VENDEDOR V on V.ID = C.ID_VENDEDOR and V.ID_EMPRESA = C.ID_EMPRESA"
    " left join USUARIO U on U.PKIDUSUARIO = C.ID_USUARIO"
    " left join CLIENTE CL on CL.ID = C.ID_CLIENTE and CL.ID_EMPRESA = C.ID_EMPRESA"
    " left join MUNICIPIO MU on MU.ID = CL.ID_MUNICIPIO");

}  // namespace relclient_cupom

// The receipt's alias here is C, not CU, so pSqlComp must name its columns with C. The period
// always goes by C.DATA.
bool TDMRelClient::SelecionaRelCupomItem(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp)
{
    const SqlFragment s(rcu::kItensImpressao + QStringLiteral(" where C.DATA between ? and ?"), {pDtInicio, pDtFim});
    // Orders by the item's id alone, so the listing is not grouped by receipt explicitly.
    return Seleciona(*cdsRelCupomItem, MontaSQL(s, pSqlComp, SqlFragment(QStringLiteral(" order by I.ID"))),
                     QStringLiteral("Relatório Cupom Itens"));
}

// Selects a single receipt. The company is part of the condition because a receipt is identified
// by IDCUPOM together with ID_EMPRESA, as the joins also assume.
bool TDMRelClient::SelecionaRelCupomItemPorCupom(int pIdCupom, int pIdEmpresa)
{
    // The values follow the question marks, company first, which is the reverse of the method's
    // parameters. With no extra conditions to insert, the order by is already in the text and
    // MontaSQL is not needed.
    const SqlFragment s(rcu::kItensImpressao + QStringLiteral(" where C.ID_EMPRESA = ? and C.IDCUPOM = ? order by I.ID"),
                        {pIdEmpresa, pIdCupom});
    return Seleciona(*cdsRelCupomItem, s, QStringLiteral("Relatório Cupom Itens"));
}

