// The note reports of the report data module: the items of the period's notes, their sums per
// sector, sub-sector and product, and the summary per item CFOP.
#include <QDate>

#include "data/reports/uDMRelClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Money.h"

namespace relclient_notas {

// For fields the query does not deliver: they hold a value only once the dataset's OnCalcFields
// handler has set it. tamanho stays 0 for numbers.
void campoCalc(TClientDataSet* ds, const QString& name, TFieldType tipo, const QString& formato, int tamanho = 0)
{
    TFieldDef d;
    d.name = name;
    d.type = tipo;
    d.kind = TFieldKind::fkCalculated;
    d.size = tamanho;
    d.precision = 2;
    d.displayFormat = formato;
    ds->AddField(d);
}

// Declares a column that the query itself delivers, to give it a decimal type and a print format.
// The name must therefore equal the column or alias in the select list.
void campoDecimal(TClientDataSet* ds, const QString& name, const QString& formato)
{
    TFieldDef d;
    d.name = name;
    d.type = TFieldType::ftBCD;
    d.precision = 2;
    d.displayFormat = formato;
    ds->AddField(d);
}

// A null value and an absent column both read as zero, so the calculations need no checks of their
// own, but cannot tell "no value" from 0 either.
Money valor(TClientDataSet& ds, const QString& c)
{
    TField* f = ds.FindField(c);
    return f && !f->IsNull() ? f->AsMoney() : Money();
}

// Absent columns read as empty text, and the result is trimmed and in upper case, so the constants
// compared with it must be in upper case too.
QString texto(TClientDataSet& ds, const char* c)
{
    TField* f = ds.FindField(QString::fromLatin1(c));
    return f ? f->AsString().trimmed().toUpper() : QString();
}

// A sector dataset: the three sums with their formats and floating-point copies.
TClientDataSet* criaSetor(TDMRelClient& dm, const QString& nome, const QString& xPr, const QString& xPrCusto)
{
    TClientDataSet* ds = dm.AddRelDataSet(nome);
    campoDecimal(ds, QStringLiteral("SOMAPR"), QStringLiteral("#,##0.00"));
    campoDecimal(ds, QStringLiteral("SOMAPRCUSTO"), QStringLiteral("#,##0.00"));
    campoDecimal(ds, QStringLiteral("SOMAQUANTIDADE"), QStringLiteral("0.0"));
    campoCalc(ds, xPr, TFieldType::ftFloat, QStringLiteral("#,##0.00"));
    campoCalc(ds, xPrCusto, TFieldType::ftFloat, QStringLiteral("#,##0.00"));
    campoCalc(ds, QStringLiteral("xSomaQuantidade"), TFieldType::ftFloat, QStringLiteral("0.0"));
    // The two names are captured by copy because the handler runs long after criaSetor has
    // returned, when references to its parameters would be dangling.
    ds->OnCalcFields = [xPr, xPrCusto](TClientDataSet& d) {
        d.FieldByName(xPr).SetAsFloat(valor(d, QStringLiteral("SOMAPR")).toDouble());
        d.FieldByName(xPrCusto).SetAsFloat(valor(d, QStringLiteral("SOMAPRCUSTO")).toDouble());
        d.FieldByName(QStringLiteral("xSomaQuantidade")).SetAsFloat(valor(d, QStringLiteral("SOMAQUANTIDADE")).toDouble());
    };
    return ds;
}

// The sums of the period's items per the given columns (which lead the select list, in the
// grouping's order). Each item counts once: the product's registered suppliers are not joined
// (the supplier filter asks for a link with an exists condition), and an item whose product
// has no stock row or sector is summed under an empty sector instead of being left out, so
// the sums add up with the listing of the same notes.
SqlFragment somaSetor(const QString& colunas, const QString& grupo, const SqlFragment& pSqlComp, const QDate& pa0, const QDate& pa1,
                      const QString& ordem)
{
    // colunas and grupo must list the same expressions, with aliases only in the first, or the
    // database refuses the grouping. The stock row is matched on the note's company as well: with
    // a product stocked in three companies, an item of 100.00 would otherwise be summed as 300.00.
    // The cost is summed per item, so 3 units at 4.50 add 13.50. The sub-sector is matched on
    // sector and sub-sector together, as its number alone does not identify it here.
    SqlFragment s(QStringLiteral("select ") + colunas
                      + QStringLiteral(", sum(NFI.VALOR_TOTAL) as SOMAPR, sum(NFI.QUANTIDADE * NFI.PRECO_CUSTO) as SOMAPRCUSTO, "
                                       "sum(NFI.QUANTIDADE) as SOMAQUANTIDADE "
                                       "from NOTAFISCAL NF "
                                       "inner join NOTAFISCAL_ITEM NFI on NFI.ID_NOTAFISCAL = NF.ID "
                                       "inner join PRODUTO P on P.ID = NFI.ID_PRODUTO "
                                       "left join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID and PE.ID_EMPRESA = NF.ID_EMPRESA "
                                       "left join PRODUTOSETOR PS on PS.IDSETOR = PE.ID_PRODUTOSETOR "
                                       "left join PRODUTOSUBSETOR PSS on PSS.IDSETOR = PE.ID_PRODUTOSETOR and PSS.IDSUBSETOR = PE.ID_PRODUTOSUBSETOR "
                                       "left join USUARIO U on U.PKIDUSUARIO = NF.ID_USUARIO "
                                       "where NF.DATA_EMISSAO between ? and ?"),
                  {pa0, pa1});
    // Lands in the where clause, before the grouping, so it can hold conditions on the joined
    // aliases but no order or group of its own. Its values follow the two dates.
    s.append(pSqlComp);
    s.append(SqlFragment(QStringLiteral(" group by ") + grupo + ordem));
    return s;
}

// Always the first two columns; the " Order By" numbers of the selections below count from here.
// The product columns start at 3 directly after the sector and at 5 when the sub-sector comes
// between.
const QString kSetor = QStringLiteral("PS.DESCRICAO as DESCR_SETOR, PE.ID_PRODUTOSETOR as ID_SETOR");
// Grouping by the ID as well as the description keeps two sectors with the same description as
// separate rows.
const QString kGrupoSetor = QStringLiteral("PS.DESCRICAO, PE.ID_PRODUTOSETOR");
// The additions start with a comma, so they can only be appended after kSetor, and the group texts
// after kGrupoSetor in the same order.
const QString kSubSetor = QStringLiteral(", PSS.DESCRICAO as DESCR_SUBSETOR, PE.ID_PRODUTOSUBSETOR as ID_SUBSETOR");
const QString kGrupoSubSetor = QStringLiteral(", PSS.DESCRICAO, PE.ID_PRODUTOSUBSETOR");
const QString kProduto = QStringLiteral(", NFI.ID_PRODUTO, P.CODBAR, P.DESCRICAOECF");
const QString kGrupoProduto = QStringLiteral(", NFI.ID_PRODUTO, P.CODBAR, P.DESCRICAOECF");

}  // namespace relclient_notas

namespace rcn = relclient_notas;

// Must run before the selections of this unit, which dereference these pointers unchecked; only
// SelecionaRelNotaFiscalItem creates its dataset by itself.
void TDMRelClient::criaDataSetsNotas()
{
    cdsNotaEntradaDetalhado = AddRelDataSet(QStringLiteral("cdsNotaEntradaDetalhado"));
    for (const char* c : {"VALOR_TOTAL_PRODUTOS", "VALOR_TOTAL_NOTA", "VALOR_DESCONTO", "VALOR_ACRESCIMO", "PRVENDA", "PRCUSTO",
                          "PRCOMPRA", "PRECO_CUSTO"})
        rcn::campoDecimal(cdsNotaEntradaDetalhado, QString::fromLatin1(c), QStringLiteral("#,##0.00"));
    rcn::campoDecimal(cdsNotaEntradaDetalhado, QStringLiteral("VALOR_UNITARIO"), QStringLiteral("#,##0.000"));
    rcn::campoDecimal(cdsNotaEntradaDetalhado, QStringLiteral("QUANTIDADE"), QStringLiteral("0.0"));
    // The rates are in percent points: 5 means 5%, which is why the calculation of xSubTotal
    // divides by 100.
    for (const char* c : {"ITEMTAXADESCONTO", "ITEMTAXAACRESCIMO"})
        rcn::campoDecimal(cdsNotaEntradaDetalhado, QString::fromLatin1(c), QStringLiteral("0.00%"));
    // Calculated, but kept as a decimal type rather than floating point, since the handler stores
    // a Money value in it.
    rcn::campoCalc(cdsNotaEntradaDetalhado, QStringLiteral("xSubTotal"), TFieldType::ftBCD, QStringLiteral("#,##0.00"));
    cdsNotaEntradaDetalhado->AddCalcField(QStringLiteral("xFechado"), TFieldType::ftString, 10);
    cdsNotaEntradaDetalhado->AddCalcField(QStringLiteral("xTipo_Operacao"), TFieldType::ftString, 10);
    cdsNotaEntradaDetalhado->OnCalcFields = cdsNotaEntradaDetalhadoCalcFields;

    // The sector datasets and the sub-sector ones name their calculated sums differently.
    // criaSetor uses the names both to create the fields and to fill them, so they are given only
    // here.
    cdsNotaEntradaSetorResumo =
        rcn::criaSetor(*this, QStringLiteral("cdsNotaEntradaSetorResumo"), QStringLiteral("xSomaPrVendido"), QStringLiteral("xSomaPrCustoVendido"));
    cdsNotaEntradaSetorDetalhe =
        rcn::criaSetor(*this, QStringLiteral("cdsNotaEntradaSetorDetalhe"), QStringLiteral("xSomaPrVendido"), QStringLiteral("xSomaPrCustoVendido"));
    cdsNotaEntradaSubSetorResumo =
        rcn::criaSetor(*this, QStringLiteral("cdsNotaEntradaSubSetorResumo"), QStringLiteral("xSomaPr"), QStringLiteral("xSomaPrCusto"));
    cdsNotaEntradaSubSetorDetalhe =
        rcn::criaSetor(*this, QStringLiteral("cdsNotaEntradaSubSetorDetalhe"), QStringLiteral("xSomaPr"), QStringLiteral("xSomaPrCusto"));

    // Created here with the others, so the selection of the invoice items finds its dataset ready.
    criaDataSetNotaFiscalItem();
    cdsRelResumoCFOP = AddRelDataSet(QStringLiteral("cdsRelResumoCFOP"));
    rcn::campoDecimal(cdsRelResumoCFOP, QStringLiteral("QUANTIDADE"), QStringLiteral("0.0"));
    rcn::campoDecimal(cdsRelResumoCFOP, QStringLiteral("VALOR_TOTAL"), QStringLiteral("#,##0.00"));
}

bool TDMRelClient::SelecionaRelNotaItemDetalhado(const SqlFragment& sWhere, const QDate& dtInicio, const QDate& dtFim)
{
    // The item is NI (the product form's conditions name it so). Supplier, user, stock row and
    // sectors are outer joins: an item lacking one is still listed.
    SqlFragment fixo(QStringLiteral(
        "select NF.*, F.NOMEFANTASIA, U.NOME as NOMEUSUARIO, NI.ID as ITEMID, NI.ID_PRODUTO, NI.QUANTIDADE, NI.VALOR_UNITARIO, "
        "NI.PRECO_CUSTO, NI.TAXA_DESCONTO as ITEMTAXADESCONTO, NI.TAXA_ACRESCIMO as ITEMTAXAACRESCIMO, NI.BASE_ICMS as ITEMICMS, "
        "NI.VALOR_PIS as ITEMPIS, NI.VALOR_IPI as ITEMIPI, NI.VALOR_COFINS as ITEMCOFINS, NI.TAXA_ICMS as ITEMTAXAICMS, "
        "NI.TAXA_PIS as ITEMTAXAPIS, NI.TAXA_IPI as ITEMTAXAIPI, NI.TAXA_COFINS as ITEMTAXACOFINS, NI.ID_CFOP as ITEMCFOP, "
        "NI.VALOR_TOTAL as ITEMVALORTOTAL, P.CODBAR, P.DESCRICAOECF, P.PRVENDA, P.PRCUSTO, P.PRCOMPRA, PE.ID_PRODUTOSETOR, "
        "PE.ID_PRODUTOSUBSETOR, PS.DESCRICAO as DESCR_SETOR, PSS.DESCRICAO as DESCR_SUBSETOR, P.DESCRICAOLONGA "
        "from NOTAFISCAL NF "
        "inner join NOTAFISCAL_ITEM NI on NI.ID_NOTAFISCAL = NF.ID "
        "inner join PRODUTO P on P.ID = NI.ID_PRODUTO "
        "left join FORNECEDOR F on F.ID = NF.ID_FORNECEDOR "
        "left join USUARIO U on U.PKIDUSUARIO = NF.ID_USUARIO "
        "left join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID and PE.ID_EMPRESA = NF.ID_EMPRESA "
        "left join PRODUTOSETOR PS on PS.IDSETOR = PE.ID_PRODUTOSETOR "
        "left join PRODUTOSUBSETOR PSS on PSS.IDSETOR = PE.ID_PRODUTOSETOR and PSS.IDSUBSETOR = PE.ID_PRODUTOSUBSETOR "
        "where NF.DATA_EMISSAO between ? and ?"),
        {dtInicio, dtFim});
    // Sorting by date and then by note ID keeps the items of one note together, even with several
    // notes on the same day. The conditions in sWhere are placed before this order.
    const SqlFragment sql = MontaSQL(fixo, sWhere, SqlFragment(QStringLiteral(" Order By NF.DATA_EMISSAO, NF.ID, P.DESCRICAOECF")));
    return Seleciona(*cdsNotaEntradaDetalhado, sql, QStringLiteral("Relatório Nota Itens Detalhado"));
}

// Static, as it is assigned without an object, and dependent on the aliases of
// SelecionaRelNotaItemDetalhado such as ITEMTAXADESCONTO and ITEMCFOP.
void TDMRelClient::cdsNotaEntradaDetalhadoCalcFields(TClientDataSet& ds)
{
    const Money unitario = rcn::valor(ds, QStringLiteral("VALOR_UNITARIO"));
    const Money desconto = rcn::valor(ds, QStringLiteral("ITEMTAXADESCONTO"));
    // A discount takes precedence: the surcharge counts only when the discount is zero or missing.
    // A unit value of 10.00 with a 5% discount gives 9.50, and with no discount and a 10%
    // surcharge 11.00. With neither, the unit value stays as it is.
    const Money liquido = desconto > Money()
                              ? unitario - unitario.mul(desconto).div(Money(100))
                              : unitario + unitario.mul(rcn::valor(ds, QStringLiteral("ITEMTAXAACRESCIMO"))).div(Money(100));
    // Rounded once, after multiplying by the quantity: 10 units at 0.99 less 5% make 10 x 0.9405 =
    // 9.405, printed as 9.41, where rounding the unit first would give 9.40. The result is
    // computed from the rates and may differ from the stored ITEMVALORTOTAL.
    ds.FieldByName(QStringLiteral("xSubTotal")).SetAsMoney(rcn::valor(ds, QStringLiteral("QUANTIDADE")).mul(liquido).roundedHalfUp(2));
    // Only status V counts as closed; an empty or unknown status prints "Aberta."
    ds.FieldByName(QStringLiteral("xFechado"))
        .SetAsString(rcn::texto(ds, "STATUS_NOTA") == QLatin1String("V") ? QStringLiteral("Fechada.") : QStringLiteral("Aberta."));
    const bool entrada = rcn::texto(ds, "TIPO_OPERACAO") == QLatin1String("E");
    QString tipo = entrada ? QStringLiteral("Entrada") : QStringLiteral("Saida");
    // An exchange is an entry whose item, not the note, has this CFOP. The comparison is on text
    // including the dot, so "5202" would stay "Entrada".
    if (entrada && rcn::texto(ds, "ITEMCFOP") == QLatin1String("5.202")) tipo = QStringLiteral("Troca");
    ds.FieldByName(QStringLiteral("xTipo_Operacao")).SetAsString(tipo);
}

bool TDMRelClient::SelecionaRelNotaResumoSetorProduto(const SqlFragment& pSqlComp, const QDate& pa0, const QDate& pa1)
{
    // One row per sector. Order 1 is the sector's description.
    return Seleciona(*cdsNotaEntradaSetorResumo,
                     rcn::somaSetor(rcn::kSetor, rcn::kGrupoSetor, pSqlComp, pa0, pa1, QStringLiteral(" Order By 1 ")),
                     QStringLiteral("Relatório Nota Resumo Setor Produto"));
}

bool TDMRelClient::SelecionaRelNotaDetalheSetorProduto(const SqlFragment& pSqlComp, const QDate& pa0, const QDate& pa1)
{
    // One row per product within a sector. Order 5 is P.DESCRICAOECF: the two sector columns, then
    // product ID, bar code and description.
    return Seleciona(*cdsNotaEntradaSetorDetalhe,
                     rcn::somaSetor(rcn::kSetor + rcn::kProduto, rcn::kGrupoSetor + rcn::kGrupoProduto, pSqlComp, pa0, pa1,
                                    QStringLiteral(" Order By 1,5 ")),
                     QStringLiteral("Relatório Nota Detalhe Setor Produto"));
}

bool TDMRelClient::SelecionaRelNotaResumoSubSetorProduto(const SqlFragment& pSqlComp, const QDate& pa0, const QDate& pa1)
{
    // One row per sub-sector. Order 3 is the sub-sector's description, the first column after the
    // two of the sector.
    return Seleciona(*cdsNotaEntradaSubSetorResumo,
                     rcn::somaSetor(rcn::kSetor + rcn::kSubSetor, rcn::kGrupoSetor + rcn::kGrupoSubSetor, pSqlComp, pa0, pa1,
                                    QStringLiteral(" Order By 1,3 ")),
                     QStringLiteral("Relatório Nota Resumo Sub-Setor Produto"));
}

bool TDMRelClient::SelecionaRelNotaDetalheSubSetorProduto(const SqlFragment& pSqlComp, const QDate& pa0, const QDate& pa1)
{
    // Column 7 is the product description, as the sub-sector columns push the product ones back by
    // two. Ordering by the IDs in 2 and 4 too keeps the products of sectors or sub-sectors with
    // equal descriptions from mixing.
    return Seleciona(*cdsNotaEntradaSubSetorDetalhe,
                     rcn::somaSetor(rcn::kSetor + rcn::kSubSetor + rcn::kProduto,
                                    rcn::kGrupoSetor + rcn::kGrupoSubSetor + rcn::kGrupoProduto, pSqlComp, pa0, pa1,
                                    QStringLiteral(" Order By 1,2,3,4,7 ")),
                     QStringLiteral("Relatório Nota Detalhe Sub-Setor Produto"));
}

bool TDMRelClient::SelecionaResumoCFOPPeriodo(const SqlFragment& pSqlCompl, bool bUsarData, const QDate& dInicio, const QDate& dFim)
{
    // The inner join to CFOP leaves out items without a valid one. The stock row is limited to the
    // note's company for the same reason as in somaSetor: more than one row per item would
    // multiply the sums.
    SqlFragment s(QStringLiteral("select CF.ID, CF.DESCRICAO, sum(NFI.QUANTIDADE) as QUANTIDADE, sum(NFI.VALOR_UNITARIO) as VALOR_UNITARIO, "
                                 "sum(NFI.TAXA_DESCONTO) as TAXA_DESCONTO, sum(NFI.VALOR_TOTAL) as VALOR_TOTAL "
                                 "from NOTAFISCAL NF inner join NOTAFISCAL_ITEM NFI on NFI.ID_NOTAFISCAL = NF.ID "
                                 "inner join CFOP CF on CF.ID = NFI.ID_CFOP "
                                 // The product and its stock row, for the callers' item conditions.
                                 "left join PRODUTO P on P.ID = NFI.ID_PRODUTO "
                                 "left join PRODUTOESTOQUE PE on PE.ID_PRODUTO = NFI.ID_PRODUTO and PE.ID_EMPRESA = NF.ID_EMPRESA "
                                 "where 1=1"));
    // Without bUsarData both dates are ignored and the summary covers all notes that pSqlCompl
    // lets through. The 1=1 above keeps the statement valid in that case.
    if (bUsarData) s.append(SqlFragment(QStringLiteral(" and NF.DATA_EMISSAO Between ? and ? "), {dInicio, dFim}));
    s.append(pSqlCompl);
    // Comes after the caller's conditions, which therefore must not end in an order clause. No
    // order is set, so the sequence of the rows is not guaranteed.
    s.append(SqlFragment(QStringLiteral(" group by CF.ID, CF.DESCRICAO")));
    return Seleciona(*cdsRelResumoCFOP, s, QStringLiteral("Resumo CFOP Período"));
}
