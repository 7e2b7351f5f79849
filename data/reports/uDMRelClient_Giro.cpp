// The product turnover of a period: what came in on validated incoming invoices and went out
// on closed receipts, per product, with the stock of the company.
#include "data/sales/CupomVenda.h"
#include "data/reports/uDMRelClient.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"


namespace rel_giro {

const char* const kPercentuais[] = {"xMark_up", "xMargVendida", "xGiroQtd", "xGiroValor"};

Money dinheiroGiro(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsMoney() : Money();
}

// a / b x 100 - menos; 0 when b is 0, so that the report's averages count the product.
Money percentual(Money a, Money b, int menos)
{
    if (b.isZero()) return Money();
    return (a * Money(100)).div(b) - Money(menos);
}

void define(TClientDataSet& ds, const char* campo, const Money& v)
{
    ds.FieldByName(QString::fromLatin1(campo)).SetAsMoney(v.roundedHalfUp(2));
}

}  // namespace rel_giro

void TDMRelClient::criaDataSetsGiro()
{
    cdsRelProdutoGiro = AddRelDataSet(QStringLiteral("cdsRelProdutoGiro"));
    for (const char* c : rel_giro::kPercentuais) {
        TFieldDef d;
        d.name = QString::fromLatin1(c);
        d.type = TFieldType::ftBCD;
        d.kind = TFieldKind::fkCalculated;
        d.precision = 2;
        d.displayFormat = QStringLiteral("#,##0.00");
        cdsRelProdutoGiro->AddField(d);
    }
    TFieldDef custo;
    custo.name = QStringLiteral("xEstoqueCusto");
    custo.type = TFieldType::ftBCD;
    custo.kind = TFieldKind::fkCalculated;
    custo.precision = 2;
    custo.displayFormat = QStringLiteral("#,##0.00");
    cdsRelProdutoGiro->AddField(custo);
    cdsRelProdutoGiro->OnCalcFields = cdsRelProdutoGiroCalcFields;
}

void TDMRelClient::cdsRelProdutoGiroCalcFields(TClientDataSet& ds)
{
    using namespace rel_giro;
    define(ds, "xMark_up", percentual(dinheiroGiro(ds, "PRVENDA"), dinheiroGiro(ds, "PRCUSTO"), 100));
    define(ds, "xMargVendida", percentual(dinheiroGiro(ds, "SAIDA_PRVENDA"), dinheiroGiro(ds, "SAIDA_PRCUSTO"), 100));
    define(ds, "xGiroQtd", percentual(dinheiroGiro(ds, "SAIDA_QTD"), dinheiroGiro(ds, "ENTRADA_QTD"), 0));
    define(ds, "xGiroValor", percentual(dinheiroGiro(ds, "SAIDA_PRCUSTO"), dinheiroGiro(ds, "ENTRADA_PRCUSTO"), 0));
    define(ds, "xEstoqueCusto", dinheiroGiro(ds, "ESTOQUE") * dinheiroGiro(ds, "PRCUSTO"));
}

SqlFragment TDMRelClient::SqlProdutosEmpresaGiro(int idEmpresa, const SqlFragment& pSqlComp, const SqlFragment& pSqlOrdem,
                                                  const QDate& pDtInicio, const QDate& pDtFim)
{
    // Each product's movement is summed by correlated subqueries that reach its items through
    // the product indexes of NOTAFISCAL_ITEM and CUPOMITEM: a left join to grouped derived
    // tables is run again for every product. The prices are the company's (its stock row), the
    // product's when it has none.
    const QString entrada = QStringLiteral(
        "coalesce((select sum(%1) from NOTAFISCAL_ITEM NI inner join NOTAFISCAL N on N.ID = NI.ID_NOTAFISCAL "
        "where NI.ID_PRODUTO = P.ID and N.ID_EMPRESA = ? and N.TIPO_OPERACAO = 'E' and N.STATUS_NOTA = 'V' "
        "and N.DATA_EMISSAO between ? and ?), 0) as %2, ");
    // What went out: the items of the period's sales (closed receipts, neither cancelled nor exchanges).
    const QString saida = QStringLiteral(
        "coalesce((select sum(%1) from CUPOMITEM CI inner join CUPOMFISCAL CU on CU.IDCUPOM = CI.IDCUPOM and CU.ID_EMPRESA = CI.ID_EMPRESA "
        "where CI.ID_PRODUTO = P.ID and CU.ID_EMPRESA = ? and ") + CupomVenda::Condicao(QStringLiteral("CU"))
        + QStringLiteral(" and CU.DATA between ? and ?), 0) as %2");
    const QVariantList periodo{idEmpresa, pDtInicio, pDtFim};
    QVariantList valores;
    for (int n = 0; n < 5; ++n) valores += periodo;
    valores << idEmpresa;
    const SqlFragment fixo(
        QStringLiteral(
            "select P.ID, P.CODBAR, P.DESCRICAOLONGA, P.DESCRICAOECF, P.REFFABRICANTE, "
            "coalesce(PE.PRCUSTO, P.PRCUSTO) as PRCUSTO, coalesce(PE.PRVENDA, P.PRVENDA) as PRVENDA, "
            "UN.UN_MED_ABREVIATURA as UNIDADE, ST.DESCRICAO as SETOR, SS.DESCRICAO as SUBSETOR, I.PORCICMS, "
            "coalesce(PE.ESTOQUE, 0) as ESTOQUE, coalesce(PE.ESTOQUEMIN, 0) as ESTOQUEMIN, ")
            + entrada.arg(QStringLiteral("NI.QUANTIDADE"), QStringLiteral("ENTRADA_QTD"))
            + entrada.arg(QStringLiteral("NI.QUANTIDADE * NI.VALOR_UNITARIO"), QStringLiteral("ENTRADA_PRCUSTO"))
            + saida.arg(QStringLiteral("CI.QUANTIDADE"), QStringLiteral("SAIDA_QTD")) + QStringLiteral(", ")
            + saida.arg(QStringLiteral("CI.QUANTIDADE * CI.PRECOCUSTO"), QStringLiteral("SAIDA_PRCUSTO")) + QStringLiteral(", ")
            + saida.arg(QStringLiteral("CI.VALORTOTAL"), QStringLiteral("SAIDA_PRVENDA"))
            + QStringLiteral(
                " from PRODUTO P "
                "left join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID and PE.ID_EMPRESA = ? "
                "left join UNIDADEMEDIDA UN on UN.ID = P.ID_UNIDADEMEDIDA "
                "left join PRODUTOSETOR ST on ST.IDSETOR = P.ID_PRODUTOSETOR "
                "left join PRODUTOSUBSETOR SS on SS.IDSETOR = P.ID_PRODUTOSETOR and SS.IDSUBSETOR = P.ID_PRODUTOSUBSETOR "
                "left join ICMS I on I.ID = P.ID_ICMS "
                "where 1=1 "),
        valores);
    return MontaSQL(fixo, pSqlComp, pSqlOrdem);
}

bool TDMRelClient::SelecionaRelProdutosEmpresaGiro(const SqlFragment& pSqlComp, const SqlFragment& pSqlOrdem, const QDate& pDtInicio,
                                                   const QDate& pDtFim)
{
    const int empresa = DMClient ? DMClient->idEmpresa_DM : 0;
    return Seleciona(*cdsRelProdutoGiro, SqlProdutosEmpresaGiro(empresa, pSqlComp, pSqlOrdem, pDtInicio, pDtFim),
                     QStringLiteral("Relatório Produtos Giro"));
}
