// The administrative selections of the report data module: the simplified income statement
// and the receipt items summed per salesperson and product for the commission report.
#include "data/reports/uDMRelClient.h"

#include <stdexcept>

#include "platform/ClientDataSet.h"
#include "data/reports/uDMRelClient_Campos.h"

namespace relclient_adm {

using relclient::addBCD;
using relclient::dinheiro;

// Budgeted (ORCADO) and realised (REALIZADO) of the rows of derived table `t`, with their
// variation (budgeted less realised) and that variation as a share of the budgeted, so the two
// columns always carry the same sign; nothing budgeted leaves the share empty.
QString Figuras(const QString& t)
{
    return QStringLiteral(
               "cast(sum(%1.ORCADO) as numeric(18,2)) as ORCADO, cast(sum(%1.REALIZADO) as numeric(18,2)) as REALIZADO, "
               "cast(coalesce(sum(%1.ORCADO), 0) - coalesce(sum(%1.REALIZADO), 0) as numeric(18,2)) as VARIACAO, "
               "cast(case when coalesce(sum(%1.ORCADO), 0) = 0 then null "
               "else cast(coalesce(sum(%1.ORCADO), 0) - coalesce(sum(%1.REALIZADO), 0) as double precision) / sum(%1.ORCADO) * 100 "
               "end as numeric(18,2)) as PERC_VARIACAO ")
        .arg(t);
}

// One row of sales by cash or term payment forms: aggregate without grouping, so the row is
// there (with empty values) when no receipt matches. What was sold is budgeted; a cash sale is
// also realised, a term sale only for what the till took in payment types that open no
// receivable (its receivables are realised as they are received, under "Recebimento de
// Crediario"). Sales only: an exchange is no revenue. A payment form not marked as cash (its
// mark left empty too) sells on term.
QString Vendas(const QString& descricao, bool avista)
{
    return QStringLiteral("select cast('%1' as varchar(120)) as DESCRICAO, ").arg(descricao) + Figuras(QStringLiteral("v"))
           + QStringLiteral(
                 ", cast('+' as varchar(1)) as SINAL, %2 as ORDEM from ("
                 "select cf.TOTALLIQUIDO as ORCADO, %3 as REALIZADO "
                 "from CUPOMFISCAL cf inner join FORMAPAGAMENTO fp on fp.ID = cf.ID_FORMAPAGAMENTO and fp.ID_EMPRESA = cf.ID_EMPRESA "
                 "where %1 and cf.DATA between ? and ? and cf.VALIDADO = 'S' and cf.PDV_CANCELADO = 'N' "
                 "and cf.TIPO_OPERACAO = 'C' "
                 "and cf.ID_EMPRESA = ?) v ")
                 .arg(avista ? QStringLiteral("fp.TIPOAVISTA = 'S'") : QStringLiteral("coalesce(fp.TIPOAVISTA, 'N') <> 'S'"),
                      avista ? QStringLiteral("1") : QStringLiteral("2"),
                      avista ? QStringLiteral("cf.TOTALLIQUIDO")
                             : QStringLiteral("minvalue(cf.TOTALLIQUIDO, coalesce((select sum(cp.VALOR) from CUPOMPAGAMENTO cp "
                                              "inner join TIPOPAGAMENTO tp on tp.ID = cp.ID_TIPOPAGAMENTO "
                                              "where cp.IDCUPOM = cf.IDCUPOM and cp.ID_EMPRESA = cf.ID_EMPRESA "
                                              "and coalesce(tp.GERAR_A_RECEBER, 'N') <> 'S'), 0))"));
}

}  // namespace relclient_adm

using namespace relclient_adm;

void TDMRelClient::criaDataSetsAdministrativo()
{
    cdsRelDRESimples = AddRelDataSet(QStringLiteral("cdsRelDRESimples"));
    for (const char* c : {"xOrcado", "xRealizado", "xVariacao", "xValor_Credito", "xCredito_Realizado", "xValor_Debito",
                          "xDebito_Realizado"})
        addBCD(cdsRelDRESimples, QString::fromLatin1(c), true);
    cdsRelDRESimples->OnCalcFields = cdsRelDRESimplesCalcFields;

    cdsRelComissaoVendedorItens = AddRelDataSet(QStringLiteral("cdsRelComissaoVendedorItens"));
    struct Rotulo {
        const char* campo;
        const char* rotulo;
    };
    for (const Rotulo& r : {Rotulo{"PRVENDAHOJE", "Pr.Venda"}, {"PRCOMPRAHOJE", "Pr.Compra"}, {"PRCUSTOHOJE", "Pr.Custo"},
                            {"SUBTOTALBRUTO", "Sub-Total Bruto"}, {"SUBTOTALLIQUIDO", "Sub-Total Liquido"},
                            {"SUBTOTALICMS", "Valor ICMS"}}) {
        TFieldDef d;
        d.name = QString::fromLatin1(r.campo);
        d.type = TFieldType::ftBCD;
        d.precision = 2;
        d.displayFormat = QStringLiteral("#,##0.00");
        d.displayLabel = QString::fromUtf8(r.rotulo);
        cdsRelComissaoVendedorItens->AddField(d);
    }
    {
        // The sum of the item quantities as the database gives it (four decimals).
        TFieldDef q;
        q.name = QStringLiteral("QUANT");
        q.type = TFieldType::ftBCD;
        q.precision = 4;
        q.displayLabel = QStringLiteral("Quantidade");
        cdsRelComissaoVendedorItens->AddField(q);
        TFieldDef c;
        c.name = QStringLiteral("COMISSAONOPRODUTO");
        c.type = TFieldType::ftBCD;
        c.precision = 2;
        c.displayFormat = QStringLiteral("0.00 %");
        c.displayLabel = QStringLiteral("Comissão Produto");
        cdsRelComissaoVendedorItens->AddField(c);
    }
    TFieldDef xq;
    xq.name = QStringLiteral("xQuant");
    xq.type = TFieldType::ftBCD;
    xq.precision = 4;
    xq.displayFormat = QStringLiteral("0.0");
    xq.kind = TFieldKind::fkCalculated;
    cdsRelComissaoVendedorItens->AddField(xq);
    for (const char* c : {"xSubTotalBruto", "xSubTotalLiquido", "xSubTotalICMS", "xCalculaComissao"})
        addBCD(cdsRelComissaoVendedorItens, QString::fromLatin1(c), true);
    cdsRelComissaoVendedorItens->FieldByName(QStringLiteral("xCalculaComissao")).SetDisplayLabel(QStringLiteral("Valor Comissão"));
    cdsRelComissaoVendedorItens->OnCalcFields = cdsRelComissaoVendedorItensCalcFields;
}

void TDMRelClient::cdsRelDRESimplesCalcFields(TClientDataSet& ds)
{
    const Money orcado = dinheiro(ds, "ORCADO"), realizado = dinheiro(ds, "REALIZADO");
    ds.FieldByName(QStringLiteral("xOrcado")).SetAsMoney(orcado);
    ds.FieldByName(QStringLiteral("xRealizado")).SetAsMoney(realizado);
    ds.FieldByName(QStringLiteral("xVariacao")).SetAsMoney(dinheiro(ds, "VARIACAO"));
    TField* s = ds.FindField(QStringLiteral("SINAL"));
    const QString sinal = s ? s->AsString().trimmed() : QString();
    if (sinal == QLatin1String("+")) {
        ds.FieldByName(QStringLiteral("xValor_Credito")).SetAsMoney(orcado);
        ds.FieldByName(QStringLiteral("xCredito_Realizado")).SetAsMoney(realizado);
    } else if (sinal == QLatin1String("-")) {
        ds.FieldByName(QStringLiteral("xValor_Debito")).SetAsMoney(orcado);
        ds.FieldByName(QStringLiteral("xDebito_Realizado")).SetAsMoney(realizado);
    }
}

bool TDMRelClient::SelecionarRelDRESimples(int nIDEmpresa, const QDate& pDtInicio, const QDate& pDtFim)
{
    const QVariantList periodo{pDtInicio, pDtFim, nIDEmpresa};
    SqlFragment sql(QStringLiteral("select DESCRICAO, ORCADO, REALIZADO, VARIACAO, PERC_VARIACAO, SINAL from (")
                        + Vendas(QStringLiteral("Receita Venda a Vista"), true),
                    periodo);
    sql.sql += QStringLiteral(" union all ") + Vendas(QStringLiteral("Receita Venda a Prazo"), false);
    sql.values << periodo;
    // Receivables: budgeted what falls due in the period, realised what was received in it.
    sql.sql += QStringLiteral(" union all select cast('Recebimento de Crediario' as varchar(120)), ") + Figuras(QStringLiteral("x"))
               + QStringLiteral(", cast('+' as varchar(1)), 3 from ("
                                "select lar.VALOR as ORCADO, cast(0 as numeric(15,2)) as REALIZADO from LANCAMENTO_A_RECEBER lar "
                                "where lar.DT_VENCIMENTO between ? and ? and lar.ID_EMPRESA = ? "
                                "union all select cast(0 as numeric(15,2)), pg.VALOR from LANCAMENTO_A_RECEBER_PG pg "
                                "where pg.DT_PAGAMENTO between ? and ? and pg.ID_EMPRESA = ?) x ");
    sql.values << periodo << periodo;
    // Payables per account, the same two figures: a bill paid on an account counts on the
    // account of its payment; one not paid, on its supplier's account.
    sql.sql += QStringLiteral(
                   " union all select cast(pc.DESCRICAO as varchar(120)), ") + Figuras(QStringLiteral("x"))
               + QStringLiteral(", cast(pc.SINAL as varchar(1)), 4 from ("
                                "select coalesce((select max(pg.ID_PLANO_CONTA) from LANCAMENTO_A_PAGAR_PG pg "
                                "where pg.ID_LANCAMENTO_A_PAGAR = lap.ID and pg.ID_EMPRESA = lap.ID_EMPRESA and pg.ID_PLANO_CONTA <> 0), "
                                "f.ID_PLANO_CONTA) as ID_PLANO_CONTA, lap.VALOR as ORCADO, cast(0 as numeric(15,2)) as REALIZADO "
                                "from LANCAMENTO_A_PAGAR lap inner join FORNECEDOR f on f.ID = lap.ID_FORNECEDOR "
                                "where lap.DT_VENCIMENTO between ? and ? and lap.ID_EMPRESA = ? "
                                "union all select case when pg.ID_PLANO_CONTA <> 0 then pg.ID_PLANO_CONTA else f.ID_PLANO_CONTA end, "
                                "cast(0 as numeric(15,2)), pg.VALOR from LANCAMENTO_A_PAGAR_PG pg "
                                "inner join LANCAMENTO_A_PAGAR lap on lap.ID = pg.ID_LANCAMENTO_A_PAGAR and lap.ID_EMPRESA = pg.ID_EMPRESA "
                                "inner join FORNECEDOR f on f.ID = lap.ID_FORNECEDOR "
                                "where pg.DT_PAGAMENTO between ? and ? and pg.ID_EMPRESA = ?) x "
                                "inner join PLANO_CONTA pc on pc.ID = x.ID_PLANO_CONTA "
                                "group by pc.DESCRICAO, pc.SINAL ");
    sql.values << periodo << periodo;
    // Debit rows ('-') before credit rows ('+'), each sign in the order of the parts.
    sql.sql += QStringLiteral(") order by SINAL desc, ORDEM, DESCRICAO");
    return Seleciona(*cdsRelDRESimples, sql, QStringLiteral("DRE Simples."));
}

void TDMRelClient::cdsRelComissaoVendedorItensCalcFields(TClientDataSet& ds)
{
    ds.FieldByName(QStringLiteral("xQuant")).SetAsMoney(dinheiro(ds, "QUANT"));
    ds.FieldByName(QStringLiteral("xSubTotalBruto")).SetAsMoney(dinheiro(ds, "SUBTOTALBRUTO"));
    const Money liquido = dinheiro(ds, "SUBTOTALLIQUIDO");
    ds.FieldByName(QStringLiteral("xSubTotalLiquido")).SetAsMoney(liquido);
    ds.FieldByName(QStringLiteral("xSubTotalICMS")).SetAsMoney(dinheiro(ds, "SUBTOTALICMS"));
    // Rate in percent of the net value; a missing rate or value pays nothing.
    Money comissao;
    try {
        comissao = liquido.percent(dinheiro(ds, "COMISSAONOPRODUTO"));
    } catch (const std::exception&) {
        comissao = Money();
    }
    ds.FieldByName(QStringLiteral("xCalculaComissao")).SetAsMoney(comissao);
}

bool TDMRelClient::SelecionaRelCupomResumoVendedorProduto(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp)
{
    const QString liquido = QStringLiteral("(CUI.PRECO * CUI.QUANTIDADE) - (CUI.PRECO * CUI.QUANTIDADE * coalesce(CUI.TAXADESCONTO, 0) / 100)");
    SqlFragment sql(QStringLiteral(
                        "select V.ID as ID_VENDEDOR, V.NOME as NOMEVENDEDOR, CUI.ID_PRODUTO, P.CODBAR, P.DESCRICAOECF, "
                        "pe.PRVENDA as PRVENDAHOJE, pe.PRCOMPRA as PRCOMPRAHOJE, pe.PRCUSTO as PRCUSTOHOJE, "
                        "P.COMISSAO as COMISSAONOPRODUTO, sum(CUI.QUANTIDADE) as QUANT, "
                        "cast(sum(CUI.PRECO * CUI.QUANTIDADE) as numeric(18,2)) as SUBTOTALBRUTO, "
                        "cast(sum(%1) as numeric(18,2)) as SUBTOTALLIQUIDO, "
                        "cast(sum((%1) * coalesce(CUI.ICMS, 0) / 100) as numeric(18,2)) as SUBTOTALICMS "
                        "from CUPOMFISCAL CU "
                        "inner join CLIENTE C on C.ID = CU.ID_CLIENTE and C.ID_EMPRESA = CU.ID_EMPRESA "
                        "inner join USUARIO U on U.PKIDUSUARIO = CU.ID_USUARIO "
                        "inner join FORMAPAGAMENTO F on F.ID = CU.ID_FORMAPAGAMENTO and F.ID_EMPRESA = CU.ID_EMPRESA "
                        "inner join VENDEDOR V on V.ID = CU.ID_VENDEDOR and V.ID_EMPRESA = CU.ID_EMPRESA "
                        "inner join CUPOMITEM CUI on CUI.IDCUPOM = CU.IDCUPOM and CUI.ID_EMPRESA = CU.ID_EMPRESA "
                        "inner join PRODUTO P on P.ID = CUI.ID_PRODUTO "
                        "inner join PRODUTOESTOQUE pe on pe.ID_PRODUTO = P.ID and pe.ID_EMPRESA = CU.ID_EMPRESA "
                        "left join PRODUTOSETOR PS on PS.IDSETOR = pe.ID_PRODUTOSETOR "
                        "left join PRODUTOSUBSETOR PSS on PSS.IDSETOR = pe.ID_PRODUTOSETOR and PSS.IDSUBSETOR = pe.ID_PRODUTOSUBSETOR "
                        "where CU.DATA between ? and ? ")
                        .arg(liquido),
                    {pDtInicio, pDtFim});
    sql.append(pSqlComp);
    sql.sql += QStringLiteral(
        " group by V.ID, V.NOME, CUI.ID_PRODUTO, P.CODBAR, P.DESCRICAOECF, pe.PRVENDA, pe.PRCOMPRA, pe.PRCUSTO, P.COMISSAO "
        "order by 2, 1, 5");
    return Seleciona(*cdsRelComissaoVendedorItens, sql, QStringLiteral("Relatório Cupom Resumo Vendedor por Produto"));
}
