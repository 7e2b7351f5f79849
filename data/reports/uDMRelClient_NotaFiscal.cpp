/*
 * Lists the invoice items of a period and turns their stored codes into printable texts. The
 * selection creates its dataset on first use, joins the fixed statement with the caller's
 * conditions and opens it; the calculated-field handler then derives the x fields of a row from
 * the columns the query brought. The handler depends on the column aliases of that statement, so a
 * renamed alias makes its field fall back to a default instead of failing.
 */
#include "data/reports/uDMRelClient.h"

#include "platform/ClientDataSet.h"

namespace relclient_nota_fiscal {

// A column absent from the dataset reads as empty text. Trimming and upper-casing let the callers
// compare with plain codes: " e " is taken as "E".
QString texto(TClientDataSet& ds, const char* c)
{
    TField* f = ds.FindField(QString::fromLatin1(c));
    return f ? f->AsString().trimmed().toUpper() : QString();
}

}  // namespace relclient_nota_fiscal

// Called from criaDataSetsNotas and, when the pointer is still null, from
// SelecionaRelNotaFiscalItem. Each call adds a dataset and replaces the pointer.
void TDMRelClient::criaDataSetNotaFiscalItem()
{
    cdsRelNotaFiscalItem = AddRelDataSet(QStringLiteral("cdsRelNotaFiscalItem"));
    cdsRelNotaFiscalItem->AddCalcField(QStringLiteral("xStatusNota"), TFieldType::ftString, 10);
    cdsRelNotaFiscalItem->AddCalcField(QStringLiteral("xTipoOperacao"), TFieldType::ftString, 10);
    cdsRelNotaFiscalItem->AddCalcField(QStringLiteral("xFormaPagamento"), TFieldType::ftString, 25);
    // Described through a TFieldDef because this field carries its own number format, which the
    // short AddCalcField calls above do not set.
    TFieldDef q;
    q.name = QStringLiteral("xItem_Quantidade");
    q.type = TFieldType::ftFloat;
    q.kind = TFieldKind::fkCalculated;
    q.displayFormat = QStringLiteral("#,##0.00");
    cdsRelNotaFiscalItem->AddField(q);
    // Assigned without an object, so the handler must stay static and work only on the dataset it
    // is given.
    cdsRelNotaFiscalItem->OnCalcFields = cdsRelNotaFiscalItemCalcFields;
}

void TDMRelClient::cdsRelNotaFiscalItemCalcFields(TClientDataSet& ds)
{
    namespace rnf = relclient_nota_fiscal;
    const QString status = rnf::texto(ds, "STATUS_NOTA");
    // A status other than E or V prints as blank, while the operation type below has no blank
    // case: whatever is not E, a missing value included, prints as "Saida".
    ds.FieldByName(QStringLiteral("xStatusNota"))
        .SetAsString(status == QLatin1String("E")   ? QStringLiteral("Edição")
                     : status == QLatin1String("V") ? QStringLiteral("Validada")
                                                    : QString());
    ds.FieldByName(QStringLiteral("xTipoOperacao"))
        .SetAsString(rnf::texto(ds, "TIPO_OPERACAO") == QLatin1String("E") ? QStringLiteral("Entrada") : QStringLiteral("Saida"));
    // toInt returns 0 for text that is not a number, and 0 is also the code of "A Vista". The flag
    // tells them apart, so an empty payment code prints nothing.
    bool numero = false;
    const int forma = rnf::texto(ds, "INDICADOR_FORMA_PAGAMENTO").toInt(&numero);
    static const char* const formas[] = {"A Vista", "A Prazo", "Outros"};
    // The limits 0 and 2 are the bounds of formas and must change along with it. Code 1 gives "A
    // Prazo"; 3 or -1 gives blank.
    ds.FieldByName(QStringLiteral("xFormaPagamento"))
        .SetAsString(numero && forma >= 0 && forma <= 2 ? QString::fromLatin1(formas[forma]) : QString());
    TField* qtd = ds.FindField(QStringLiteral("ITEM_QUANTIDADE"));
    // A missing or null quantity becomes 0.0, so the field always has a number.
    ds.FieldByName(QStringLiteral("xItem_Quantidade")).SetAsFloat(qtd && !qtd->IsNull() ? qtd->AsMoney().toDouble() : 0.0);
}

bool TDMRelClient::SelecionaRelNotaFiscalItem(const SqlFragment& pSqlCompl, const QDate& pDtInicio, const QDate& pDtFim)
{
    // Makes the selection usable even if criaDataSetsNotas has not run.
    if (!cdsRelNotaFiscalItem) criaDataSetNotaFiscalItem();
    // One row per item (NF the note, I the item): a note without items gives no row; a missing
    // supplier, CFOP, user, carrier or product leaves its names empty, and every item prints.
    const SqlFragment fixo(
        QStringLiteral(
            "select NF.*, FORN.*, EMP.NOMEFANTASIA as NOMEFANTASIA_EMP, EMP.RAZAOSOCIAL as RAZAOSOCIAL_EMP, "
            "EMP.CNPJ as CNPJ_EMPRESA, coalesce(NF.VALOR_DESCONTO, 0) + coalesce(NF.DESCONTO_ITENS, 0) as DESCONTO_TOTAL_NOTA, "
            "U.NOME as NOMEUSUARIO, CFOP.DESCRICAOLONGA as CFOPCURTA, CFOP.DESCRICAO as CFOPLONGA, "
            "TR.NOMEFANTASIA as NOMETRANSPORTADORA, P.PRVENDA as PRVENDAPRODUTO, P.CODBAR as CODIGOBARRA, P.DESCRICAOECF, "
            "P.DESCRICAOLONGA, P.REFFABRICANTE, I.ID as ITEM_ID, I.ID_PRODUTO, I.ID_PRODUTO as ITEM_ID_PRODUTO, "
            "I.ID_CFOP as ITEM_CFOP, I.QUANTIDADE as ITEM_QUANTIDADE, I.VALOR_UNITARIO as ITEM_VALORUNITARIO, "
            "I.VALOR_TOTAL as ITEM_VALORTOTAL, I.PRECO_CUSTO as ITEM_PRECOCUSTO, I.TAXA_DESCONTO as ITEM_TAXADESCONTO, "
            "I.VALOR_DESCONTO as ITEM_VALORDESCONTO, I.TAXA_ACRESCIMO as ITEM_TAXAACRESCIMO, I.VALOR_ACRESCIMO as ITEM_ACRESCIMO, "
            "I.BASE_ICMS as ITEM_BASEICMS, I.TAXA_ICMS as ITEM_TAXAICMS, I.VALOR_ICMS as ITEM_VALORICMS, "
            "I.TAXA_PIS as ITEM_TAXAPIS, I.VALOR_PIS as ITEM_VALORPIS, I.TAXA_COFINS as ITEM_TAXACOFINS, "
            "I.VALOR_COFINS as ITEM_VALORCOFINS, I.TAXA_IPI as ITEM_TAXAIPI, I.VALOR_IPI as ITEM_VALORIPI, "
            "I.TAXA_ICMS_ST as ITEM_TAXAICMSST, I.VALOR_ICMS_ST as ITEM_VALORICMSST, I.CST as ITEM_CST, I.NCM as ITEM_NCM "
            "from NOTAFISCAL NF "
            "inner join NOTAFISCAL_ITEM I on NF.ID = I.ID_NOTAFISCAL "
            "left join FORNECEDOR FORN on NF.ID_FORNECEDOR = FORN.ID "
            "inner join EMPRESA EMP on NF.ID_EMPRESA = EMP.ID "
            "left join CFOP on NF.ID_CFOP = CFOP.ID "
            "left join USUARIO U on NF.ID_USUARIO = U.PKIDUSUARIO "
            "left join TRANSPORTADORA TR on NF.ID_TRANSPORTADORA = TR.ID "
            "left join PRODUTO P on I.ID_PRODUTO = P.ID "
            "where NF.DATA_EMISSAO between ? and ?"),
        {pDtInicio, pDtFim});
    // The caller's conditions go between the where clause and the order, so they must continue it
    // with "and", and their values follow the two dates. They can use the aliases of the joins,
    // such as NF, I, P and FORN. Item columns carry the prefix ITEM_ because NF.* and FORN.*
    // already bring many plain names.
    return Seleciona(*cdsRelNotaFiscalItem, MontaSQL(fixo, pSqlCompl, SqlFragment(QStringLiteral(" order by I.ID"))),
                     QStringLiteral("Relatório Nota Fiscal Itens"));
}
