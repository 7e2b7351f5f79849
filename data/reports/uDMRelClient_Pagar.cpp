// The report data module's payables per supplier type and purchase-order forecasts.
#include "data/reports/uDMRelClient.h"

#include "data/SqlParametros.h"
#include "data/finance/LancamentosComum.h"
#include "platform/ClientDataSet.h"

namespace rel_pagar_dm {

// Reads an amount as a double for the ftFloat fields of this group. A missing column and a null
// both give 0.0, so the handlers can subtract without testing each value first.
double emReais(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsMoney().toDouble() : 0.0;
}

// One supplier-type summary: the payables (or their payments) of the period per type.
bool ResumoTipoFornecedor(TDMRelClient& m, const QString& colunas, const QString& juncao, const QString& data, const QDate& inicio,
                          const QDate& fim, const SqlFragment& compl_, const QString& rotulo)
{
    // colunas, juncao and data become part of the SQL text, so they have to be fixed column and
    // join texts from the code; values travel as parameters of the fragments. The inner joins
    // leave out suppliers without a type and types without payables in the period.
    SqlFragment sql(QStringLiteral("select FORNECEDORTIPO.DESCRICAO, ") + colunas
                    + QStringLiteral(" from FORNECEDOR"
                                     " inner join FORNECEDORTIPO on (FORNECEDORTIPO.ID = FORNECEDOR.ID_FORNECEDORTIPO)"
                                     " inner join LANCAMENTO_A_PAGAR on (LANCAMENTO_A_PAGAR.ID_FORNECEDOR = FORNECEDOR.ID)")
                    + juncao + QStringLiteral(" where "));
    // The text so far ends in " where ", so the period has to be the first condition and the
    // caller's filter the next.
    sql.append(SqlParametros::PeriodoDias(data, inicio, fim));
    sql.append(compl_);
    // The grouping is added last, since conditions appended after it would no longer belong to the
    // where clause. It goes straight into the text because it brings no parameters.
    sql.sql += QStringLiteral(" group by FORNECEDORTIPO.DESCRICAO");
    TClientDataSet& ds = *m.cdsRelContasPagarTipoFornec;
    // Has to be a named local: it then lives until Seleciona has returned, whatever the result,
    // while an unnamed temporary would be gone before the query runs.
    lancamentos_comum::ControlesDesligados controles(ds);
    return m.Seleciona(ds, sql, rotulo);
}

}  // namespace rel_pagar_dm

namespace rpdm = rel_pagar_dm;

// Creates the two datasets of the payables reports and must run before their selections. The
// handlers are lambdas that capture nothing and work on the dataset passed to them.
void TDMRelClient::criaDataSetsPagar()
{
    cdsRelContasPagarTipoFornec = AddRelDataSet(QStringLiteral("cdsRelContasPagarTipoFornec"));
    for (const char* x : {"xValorPago", "xTotalPago", "xSaldo"})
        cdsRelContasPagarTipoFornec->AddCalcField(QString::fromLatin1(x), TFieldType::ftFloat);
    // One handler serves both supplier-type summaries, because their selects return the same two
    // aliases. The meaning of VALORPAGO changes with the query: it is the amount to pay in one and
    // the amount paid in the other.
    cdsRelContasPagarTipoFornec->OnCalcFields = [](TClientDataSet& d) {
        const double pago = rpdm::emReais(d, "VALORPAGO"), vencido = rpdm::emReais(d, "TOTALPAGOVENC");
        d.FieldByName(QStringLiteral("xValorPago")).SetValue(pago);
        d.FieldByName(QStringLiteral("xTotalPago")).SetValue(vencido);
        // For payables, 1000 to pay and 400 paid leave 600. In the summary of payments the second
        // column is zero, so the balance equals the amount paid.
        d.FieldByName(QStringLiteral("xSaldo")).SetValue(pago - vencido);
    };
    cdsRelPrevFatPedidos = AddRelDataSet(QStringLiteral("cdsRelPrevFatPedidos"));
    cdsRelPrevFatPedidos->AddCalcField(QStringLiteral("xTotalAPagar"), TFieldType::ftFloat);
    // Copies VALOR so that the report finds a number even where the column is null.
    cdsRelPrevFatPedidos->OnCalcFields = [](TClientDataSet& d) {
        d.FieldByName(QStringLiteral("xTotalAPagar")).SetValue(rpdm::emReais(d, "VALOR"));
    };
}

// Sums the payables by due date. VALOR 1000 with a fine of 20, interest of 5 and a discount of 25
// gives 1000 as VALORPAGO. Each term has its own coalesce, because one null would make the whole
// expression null and sum would then skip that payable.
bool TDMRelClient::SelecionaContasPagarTipoFornec(const QDate& dInicio, const QDate& dFinal, const SqlFragment& sSqlCompl)
{
    return rpdm::ResumoTipoFornecedor(*this,
                                      // What is to pay: the value with its charges less the discount, so that
                                      // less what was paid it leaves the listing's balance.
                                      QStringLiteral("sum(coalesce(LANCAMENTO_A_PAGAR.VALOR, 0) + coalesce(LANCAMENTO_A_PAGAR.TOTAL_MULTA, 0) + "
                                                     "coalesce(LANCAMENTO_A_PAGAR.TOTAL_JUROS, 0) + coalesce(LANCAMENTO_A_PAGAR.TOTAL_OUTROS, 0) - "
                                                     "coalesce(LANCAMENTO_A_PAGAR.TOTAL_DESCONTO, 0)) as VALORPAGO, "
                                                     "sum(coalesce(LANCAMENTO_A_PAGAR.TOTAL_PAGO, 0)) as TOTALPAGOVENC"),
                                      QString(), QStringLiteral("LANCAMENTO_A_PAGAR.DT_VENCIMENTO"), dInicio, dFinal, sSqlCompl,
                                      QStringLiteral("Resumo Contas a Pagar - Pagar."));
}

// Sums by payment date, not by due date. The join gives one row per payment, so two payments of
// 300 and 200 in the period add up to 500. The amount therefore has to come from
// LANCAMENTO_A_PAGAR_PG; the payable's own value would be counted once for each payment.
bool TDMRelClient::SelecionaContasPagasTipoFornec(const QDate& dInicio, const QDate& dFinal, const SqlFragment& sSqlCompl)
{
    // The constant zero keeps TOTALPAGOVENC in the result, so both summaries return the same
    // columns, and the cast gives it a decimal type with two places.
    return rpdm::ResumoTipoFornecedor(
        *this,
        QStringLiteral("sum(coalesce(LANCAMENTO_A_PAGAR_PG.VALOR, 0)) as VALORPAGO, cast(sum(0.00) as numeric(15,2)) as TOTALPAGOVENC"),
        // A payable's number repeats in each company: its payments are those of its own company.
        QStringLiteral(" inner join LANCAMENTO_A_PAGAR_PG on (LANCAMENTO_A_PAGAR_PG.ID_LANCAMENTO_A_PAGAR = LANCAMENTO_A_PAGAR.ID and "
                       "LANCAMENTO_A_PAGAR_PG.ID_EMPRESA = LANCAMENTO_A_PAGAR.ID_EMPRESA)"),
        QStringLiteral("LANCAMENTO_A_PAGAR_PG.DT_PAGAMENTO"), dInicio, dFinal, sSqlCompl, QStringLiteral("Resumo Contas a Pagar - Pago."));
}

bool TDMRelClient::SelecionarPrev_Fat_PedidoPeriodo(const QDate& dInicio, const QDate& dFinal, const SqlFragment& sSqlCompl,
                                                    const SqlFragment& sSqlOrdem)
{
    // Forecasts of orders that already have an ID_NOTAFISCAL_EXPORTADO are left out. The text ends
    // in "and ", so the period has to be appended directly after it. Prazo is the due date less
    // the issue date: issued on the 1st and due on the 31st gives 30. City and document type may
    // be missing without losing the row.
    SqlFragment sql(QStringLiteral(
        "select FORNECEDOR.NOMEFANTASIA, FORNECEDOR.RAZAOSOCIAL, FORNECEDOR.CPF, FORNECEDOR.CNPJ, FORNECEDOR.FONE1, "
        "FORNECEDOR.CELULAR1, FORNECEDOR.EMAIL1, FORNECEDOR.ENDERECO, FORNECEDOR.ENDERECONUM, FORNECEDOR.COMPLEMENTO, "
        "FORNECEDOR.BAIRRO, MUNICIPIO.NOMEACENTUADO, FORNECEDOR.UF, FORNECEDOR.CEP, PEDIDO_COMPRA_PREV_FAT.ID, "
        "PEDIDO_COMPRA_PREV_FAT.ID_FORNECEDOR, PEDIDO_COMPRA_PREV_FAT.ID_TIPO_DOCUMENTO, PEDIDO_COMPRA_PREV_FAT.ID_USUARIO, "
        "PEDIDO_COMPRA_PREV_FAT.TIPO_LANCAMENTO, PEDIDO_COMPRA_PREV_FAT.PARCELA, PEDIDO_COMPRA_PREV_FAT.PARCELA_DE, "
        "PEDIDO_COMPRA_PREV_FAT.DT_VENCIMENTO, PEDIDO_COMPRA_PREV_FAT.DT_EMISSAO, PEDIDO_COMPRA_PREV_FAT.VALOR, "
        "TIPODOCUMENTO.DESCRICAO as TipoDeDocumentos, PEDIDO_COMPRA_PREV_FAT.ID_EMPRESA, "
        "(PEDIDO_COMPRA_PREV_FAT.DT_VENCIMENTO - PEDIDO_COMPRA_PREV_FAT.DT_EMISSAO) as Prazo "
        "from PEDIDO_COMPRA_PREV_FAT"
        " inner join FORNECEDOR on (FORNECEDOR.ID = PEDIDO_COMPRA_PREV_FAT.ID_FORNECEDOR)"
        " left join MUNICIPIO on (MUNICIPIO.ID = FORNECEDOR.ID_MUNICIPIO)"
        " left join TIPODOCUMENTO on (TIPODOCUMENTO.ID = PEDIDO_COMPRA_PREV_FAT.ID_TIPO_DOCUMENTO)"
        " inner join PEDIDO_COMPRA on (PEDIDO_COMPRA.ID = PEDIDO_COMPRA_PREV_FAT.ID_PEDIDO_COMPRA and "
        "PEDIDO_COMPRA.ID_EMPRESA = PEDIDO_COMPRA_PREV_FAT.ID_EMPRESA)"
        " where PEDIDO_COMPRA.ID_NOTAFISCAL_EXPORTADO is null and "));
    sql.append(SqlParametros::PeriodoDias(QStringLiteral("PEDIDO_COMPRA_PREV_FAT.DT_VENCIMENTO"), dInicio, dFinal));
    // The filter has to come before sSqlOrdem, which closes the statement with the caller's
    // ordering.
    sql.append(sSqlCompl);
    sql.append(sSqlOrdem);
    TClientDataSet& ds = *cdsRelPrevFatPedidos;
    // Stays in force during the Seleciona call below and ends when the method returns.
    lancamentos_comum::ControlesDesligados controles(ds);
    return Seleciona(ds, sql, QStringLiteral("Previsão de Faturamento a Pagar por Periodo."));
}

// Totals the forecast instalments per payment form. The period goes by the order's issue date,
// whereas SelecionarPrev_Fat_PedidoPeriodo goes by the instalment's due date, so the same dates
// can give different totals.
bool TDMRelClient::SelecionaPedidoPreFaturamentoPeriodo(const QDate& dInicio, const QDate& dFim)
{
    SqlFragment sql(QStringLiteral(
        "select sum(PEDIDO_COMPRA_PREV_FAT.VALOR) as VALOR, "
        "case PEDIDO_COMPRA.FORMA_PAGAMENTO when '0' then 'A Vista' when '1' then 'A Prazo' when '2' then 'Outros' "
        "else 'Campo em branco ou valor incorreto' end as DESCR_FORMA_PAGTO "
        "from PEDIDO_COMPRA"
        " inner join PEDIDO_COMPRA_PREV_FAT on (PEDIDO_COMPRA_PREV_FAT.ID_PEDIDO_COMPRA = PEDIDO_COMPRA.ID and "
        "PEDIDO_COMPRA_PREV_FAT.ID_EMPRESA = PEDIDO_COMPRA.ID_EMPRESA)"
        " where "));
    sql.append(SqlParametros::PeriodoDias(QStringLiteral("PEDIDO_COMPRA.DATA_EMISSAO"), dInicio, dFim));
    // The grouping is by the stored code, not by its text, so orders with a null code and orders
    // with an unknown one form separate rows that carry the same text.
    sql.sql += QStringLiteral(" group by PEDIDO_COMPRA.FORMA_PAGAMENTO");
    // The result goes to cdsAuxiliar, for which criaDataSetsPagar sets up nothing.
    return Seleciona(*cdsAuxiliar, sql, QStringLiteral("Pedido Pré Faturamento Período"));
}
