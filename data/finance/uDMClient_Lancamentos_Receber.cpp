// Selections of receivables and of their payments: the consultations with client
// data, the instalments of one document or client, the payments of one instalment.
#include "data/finance/LancamentosComum.h"

#include "data/SqlParametros.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Exceptions.h"

namespace lc = lancamentos_comum;

namespace lancamentos_receber {

// The date columns a caller may choose as the period of a consultation. A column name cannot be
// bound to a question mark, so it goes into the SQL as text, and ColunaDataPermitida checks it
// against this list first. A new date option must be added here, or the consultations stop at the
// check and return false.
const QStringList kDatasReceber = {QStringLiteral("DT_EMISSAO"), QStringLiteral("DT_VENCIMENTO"), QStringLiteral("DT_ULT_PAGTO"),
                                   QStringLiteral("DATA_ENVIO"), QStringLiteral("DATADEFINIUTITULO"), QStringLiteral("DATA_ALT")};
// Names the table both for the date column check and for the balance expression that
// SqlSaldoReceber builds, so the two qualify their columns with the name the joins below use.
const QString kTabela = QStringLiteral("LANCAMENTO_A_RECEBER");

// The client's and the municipality's columns of both consultations.
QString ColunasCliente(const QString& colunaNome)
{
    // The text ends in a comma and a space, so at least one more column has to follow it.
    // colunaNome is pasted into the SQL as it stands; pass only a fixed column or one that
    // ColunaNomeCliente has returned. The query around it must join CLIENTE and MUNICIPIO.
    return colunaNome
           + QStringLiteral(" as NOME, CLIENTE.CPF, CLIENTE.CNPJ, CLIENTE.FONE1, CLIENTE.CELULAR1, CLIENTE.EMAIL1, "
                            "CLIENTE.ENDERECO, CLIENTE.ENDERECONUM, CLIENTE.COMPLEMENTO, CLIENTE.BAIRRO, "
                            "MUNICIPIO.NOMEACENTUADO, CLIENTE.UF, CLIENTE.CEP, ");
}

}  // namespace lancamentos_receber

// Gives only the column list, without "select" or "from", and without a closing comma, so that a
// caller can go on with ", ..." or with the joins. The query must join CLIENTE, MUNICIPIO,
// TIPODOCUMENTO and VENDEDOR under those names. With honorarios true the fees come last, so the
// position of the other columns does not depend on the flag.
QString lancamentos_comum::ColunasConsultaReceber(const QString& colunaNome, bool honorarios)
{
    return lancamentos_receber::ColunasCliente(colunaNome)
           + QStringLiteral(
               "LANCAMENTO_A_RECEBER.ID, LANCAMENTO_A_RECEBER.ID_CLIENTE, LANCAMENTO_A_RECEBER.ID_TIPO_DOCUMENTO, "
               "LANCAMENTO_A_RECEBER.ID_CHEQUE_EXT, LANCAMENTO_A_RECEBER.ID_VENDEDOR, LANCAMENTO_A_RECEBER.ID_USUARIO, "
               "LANCAMENTO_A_RECEBER.TIPO_LANCAMENTO, LANCAMENTO_A_RECEBER.NUM_NOTA, LANCAMENTO_A_RECEBER.PARCELA, "
               "LANCAMENTO_A_RECEBER.PARCELA_DE, LANCAMENTO_A_RECEBER.DT_VENCIMENTO, LANCAMENTO_A_RECEBER.DT_EMISSAO, "
               "LANCAMENTO_A_RECEBER.VALOR, LANCAMENTO_A_RECEBER.NUM_DOCUMENTO, LANCAMENTO_A_RECEBER.DT_ULT_PAGTO, "
               "LANCAMENTO_A_RECEBER.TOTAL_PAGO, LANCAMENTO_A_RECEBER.QTD_PAGTOS, TIPODOCUMENTO.DESCRICAO as TipoDeDocumentos, "
               "LANCAMENTO_A_RECEBER.TOTAL_MULTA, LANCAMENTO_A_RECEBER.TOTAL_JUROS, LANCAMENTO_A_RECEBER.TOTAL_DESCONTO, "
               "LANCAMENTO_A_RECEBER.ANTECIPADO, VENDEDOR.NOME as NomeVendedor, VENDEDOR.FONE1 as VendedorFone1, "
               "VENDEDOR.CELULAR1 as VendedorCelular1, LANCAMENTO_A_RECEBER.ID_EMPRESA, CLIENTE.RAZAO, "
               "LANCAMENTO_A_RECEBER.TOTAL_OUTROS, (LANCAMENTO_A_RECEBER.DT_VENCIMENTO - LANCAMENTO_A_RECEBER.DT_EMISSAO) as Prazo, "
               "LANCAMENTO_A_RECEBER.INDICE_REAJUSTE, LANCAMENTO_A_RECEBER.MES_ANO_REAJUSTE, LANCAMENTO_A_RECEBER.VALOR_ORIGINAL")
           + (honorarios ? QStringLiteral(", LANCAMENTO_A_RECEBER.TOTAL_HONORARIOS") : QString());
}

namespace lancamentos_receber {

// The receivable consultation (without TOTAL_HONORARIOS for the grouped view).
QString SelectConsulta(const QString& colunaNome, bool honorarios)
{
    // Stops before the "from" on purpose: the consultation grouped by number of instalments puts a
    // counting subselect between these columns and kFromConsulta.
    return QStringLiteral("select ") + lc::ColunasConsultaReceber(colunaNome, honorarios);
}

// MUNICIPIO is reached through CLIENTE, so the client join must come first. The client is matched
// by ID and company together, since its number alone does not tell companies apart; an instalment
// without a matching client is left out, while a missing municipality or document type only gives
// NULL columns. This constant must stay above the two that are built from it, because constants of
// one source file are initialised in the order they are written.
const QString kJuncaoCliente = QStringLiteral(
    " inner join CLIENTE on (CLIENTE.ID = LANCAMENTO_A_RECEBER.ID_CLIENTE and CLIENTE.ID_EMPRESA = LANCAMENTO_A_RECEBER.ID_EMPRESA)"
    " left join MUNICIPIO on (MUNICIPIO.ID = CLIENTE.ID_MUNICIPIO)"
    " left join TIPODOCUMENTO on (TIPODOCUMENTO.ID = LANCAMENTO_A_RECEBER.ID_TIPO_DOCUMENTO)");

// Ends in "where 1=1" so that every further condition can start with "and", whether or not there
// is another before it. The left join keeps instalments that have no salesperson.
const QString kFromConsulta = QStringLiteral(" from LANCAMENTO_A_RECEBER") + kJuncaoCliente
                              + QStringLiteral(" left join VENDEDOR on (VENDEDOR.ID = LANCAMENTO_A_RECEBER.ID_VENDEDOR and "
                                               "VENDEDOR.ID_EMPRESA = LANCAMENTO_A_RECEBER.ID_EMPRESA) where 1=1");

// Payments with their instalment, client, municipality, document type and payment type.
const QString kFromPagamentos = QStringLiteral(
    " from LANCAMENTO_A_RECEBER_PG"
    " inner join LANCAMENTO_A_RECEBER on (LANCAMENTO_A_RECEBER.ID = LANCAMENTO_A_RECEBER_PG.ID_LANCAMENTO_A_RECEBER and "
    "LANCAMENTO_A_RECEBER.ID_EMPRESA = LANCAMENTO_A_RECEBER_PG.ID_EMPRESA)")
    + kJuncaoCliente
    + QStringLiteral(" left join TIPOPAGAMENTO on (TIPOPAGAMENTO.ID = LANCAMENTO_A_RECEBER_PG.ID_TIPO_PAGAMENTO)");

// Opens a consultation; the caller's conditions after the routine's, its order last.
bool Consulta(TDMClient2& m, TClientDataSet& ds, SqlFragment sql, const SqlFragment& compl_, const SqlFragment& ordem,
              const QString& rotulo, bool desligaControles = true)
{
    // The order of the appends matters twice: conditions have to stand before the "order by", and
    // the bound values are matched to the question marks by position, so text and values must grow
    // together. sql is taken by value, so the caller's fragment is not changed.
    sql.append(compl_);
    sql.append(ordem);
    if (!desligaControles) return m.Seleciona(ds, sql, rotulo);
    // The object has to be a named local: it lives until the function returns, and so covers the
    // whole of Seleciona. As a temporary it would be gone before the query ran.
    lc::ControlesDesligados controles(ds);
    return m.Seleciona(ds, sql, rotulo);
}

// The instalments' own list, with the lookups read again.
bool Parcelas(TDMClient2& m, const SqlFragment& sql, const QString& rotulo, bool desligaControles)
{
    // SelecionarLancamento_Receber_CupomOrderVencto_SDS leaves its result in this dataset, so that
    // result is gone after any selection that passes through here. The pointer is tested because
    // the dataset may not exist.
    if (m.sdsLancamentos_A_Receber) m.sdsLancamentos_A_Receber->Close();
    TClientDataSet& ds = *m.cdsLancamento_A_Receber;
    // The document types and salespeople are renewed before the instalments are opened, so the
    // rows are loaded against current lists and not against those of an earlier selection.
    for (const char* n : {"cdsLancLookTipoDocumento", "cdsLancLookVendedor"}) lc::RenovaLista(m, QString::fromLatin1(n));
    if (!desligaControles) return m.Seleciona(ds, sql, rotulo);
    lc::ControlesDesligados controles(ds);
    return m.Seleciona(ds, sql, rotulo);
}

// Instalments of clients of the same company due in the period, still owing by the one balance
// rule (their other charges and collection fees are owed too).
SqlFragment TitulosAbertos(const QDate& ini, const QDate& fim)
{
    // Serves both the list of open titles and their count and total, so with the same period and
    // extra conditions the two speak of the same rows. It starts at "from" and the caller supplies
    // the columns before it. The document type is joined for the list's columns and can also be
    // named in the caller's conditions.
    SqlFragment f(QStringLiteral(" from LANCAMENTO_A_RECEBER")
                  + QStringLiteral(" inner join CLIENTE on (CLIENTE.ID = LANCAMENTO_A_RECEBER.ID_CLIENTE and "
                                   "CLIENTE.ID_EMPRESA = LANCAMENTO_A_RECEBER.ID_EMPRESA)")
                  + QStringLiteral(" left join TIPODOCUMENTO on (TIPODOCUMENTO.ID = LANCAMENTO_A_RECEBER.ID_TIPO_DOCUMENTO)")
                  + QStringLiteral(" where "));
    f.append(SqlParametros::PeriodoDias(QStringLiteral("LANCAMENTO_A_RECEBER.DT_VENCIMENTO"), ini, fim));
    // The comparison is strict: a settled instalment with balance 0 and an overpaid one with a
    // negative balance both stay out. The text carries no bound value, so it is added to sql
    // alone. As the fragment ends in a condition, whatever follows must start with "and" or be an
    // "order by".
    f.sql += QStringLiteral(" and ") + TDMClient2::SqlSaldoReceber(kTabela) + QStringLiteral(" > 0");
    return f;
}

// Expects a query whose first column is the date. A failed query gives a null QDate. The callers
// select min() without grouping, which returns one row even when nothing matches, with NULL in
// that column. The scratch dataset is the one SelecionarLancamento_A_Receber_Periodo_PG_Agrupar
// leaves its totals in, so finish reading those before asking for a due date.
QDate PrimeiroVencimento(TDMClient2& m, const SqlFragment& sql, const QString& rotulo)
{
    TClientDataSet& ds = lc::Rascunho(*m.sds_Exec_2Camadas);
    if (!m.Seleciona(ds, sql, rotulo)) return QDate();
    ds.First();
    return ds.Fields(0).AsDate();
}

}  // namespace lancamentos_receber

namespace lrec = lancamentos_receber;

// ---------------------------------------------------------------- consultations

bool TDMClient2::SelecionarLancamento_A_Receber(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem,
                                                const QString& sCampoNome)
{
    const QString rotulo = QStringLiteral("Lançamento A Receber Consulta.");
    // Turns the requested name field into a column that may be pasted into the SQL. An empty
    // answer means it was not accepted, and the method returns false before touching the dataset,
    // which keeps its earlier rows.
    const QString nome = lc::ColunaNomeCliente(sCampoNome, rotulo);
    if (nome.isEmpty()) return false;
    return lrec::Consulta(*this, *cdsConsulta_A_Receber, lrec::SelectConsulta(nome, true) + lrec::kFromConsulta, sSqlCompl,
                          sSqlOrdem, rotulo);
}

bool TDMClient2::SelecionarLancamento_A_Receber_Periodo(const QString& sCampoData, const QDate& dInicio, const QDate& dFinal,
                                                        const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem,
                                                        const QString& sCampoNome)
{
    const QString rotulo = QStringLiteral("Lançamento A Receber Consulta Periodo.");
    const QString nome = lc::ColunaNomeCliente(sCampoNome, rotulo);
    if (nome.isEmpty()) return false;
    const QString data = lc::ColunaDataPermitida(sCampoData, lrec::kTabela, lrec::kDatasReceber, rotulo);
    if (data.isEmpty()) return false;
    // PeriodoDias supplies a bare condition, so the connecting "and" has to be written here. The
    // period's values are bound before those of sSqlCompl, in the same order as their question
    // marks.
    SqlFragment sql(lrec::SelectConsulta(nome, true) + lrec::kFromConsulta + QStringLiteral(" and "));
    sql.append(SqlParametros::PeriodoDias(data, dInicio, dFinal));
    return lrec::Consulta(*this, *cdsConsulta_A_Receber, sql, sSqlCompl, sSqlOrdem, rotulo);
}

bool TDMClient2::SelecionarLancamento_A_Receber_MesAno(const QString& sCampoData, const QDate& dMesAno,
                                                       const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem,
                                                       const QString& sCampoNome)
{
    const QString rotulo = QStringLiteral("Lançamento A Receber Consulta Mês/Ano.");
    const QString nome = lc::ColunaNomeCliente(sCampoNome, rotulo);
    if (nome.isEmpty()) return false;
    const QString data = lc::ColunaDataPermitida(sCampoData, lrec::kTabela, lrec::kDatasReceber, rotulo);
    if (data.isEmpty()) return false;
    // arg() applies only to the last literal, not to the whole statement, and replaces both %1
    // marks with the checked column. The day of dMesAno is not used: 17 March 2024 binds 3 and
    // 2024 and selects all of March. A null date binds month 0, which no row has.
    SqlFragment sql(lrec::SelectConsulta(nome, true) + lrec::kFromConsulta
                        + QStringLiteral(" and extract(month from %1) = ? and extract(year from %1) = ?").arg(data),
                    {dMesAno.month(), dMesAno.year()});
    return lrec::Consulta(*this, *cdsConsulta_A_Receber, sql, sSqlCompl, sSqlOrdem, rotulo);
}

bool TDMClient2::SelecionarLancamento_A_Receber_AgrupadoPorQtdeParc(const QString& sCampoData, const QDate& dInicio,
                                                                    const QDate& dFinal, const SqlFragment& sSqlCompl,
                                                                    const SqlFragment& sSqlOrdem, const QString& sCampoNome,
                                                                    const SqlFragment& sWhereSubSelect)
{
    const QString rotulo = QStringLiteral("Lançamento A Receber Consulta Somente Saldo.");
    const QString nome = lc::ColunaNomeCliente(sCampoNome, rotulo);
    if (nome.isEmpty()) return false;
    const QString data = lc::ColunaDataPermitida(sCampoData, lrec::kTabela, lrec::kDatasReceber, rotulo);
    if (data.isEmpty()) return false;
    // Each instalment row also carries a count of the same client's instalments in the same
    // company; the rows themselves are not merged. A client with three instalments counted by the
    // subselect shows 3 in QTDEEMATRASO on each of its rows. The fees column is left out of this
    // view.
    SqlFragment sql(lrec::SelectConsulta(nome, false)
                    + QStringLiteral(", (select count(*) from LANCAMENTO_A_RECEBER xLR where xLR.ID_CLIENTE = "
                                     "LANCAMENTO_A_RECEBER.ID_CLIENTE and xLR.ID_EMPRESA = LANCAMENTO_A_RECEBER.ID_EMPRESA and "));
    // The count goes by due date whatever sCampoData is, while the outer rows are chosen by the
    // column asked for. With DT_EMISSAO, for instance, a row issued in the period can show a count
    // that does not include itself, because it falls due later.
    sql.append(SqlParametros::PeriodoDias(QStringLiteral("xLR.DT_VENCIMENTO"), dInicio, dFinal));
    // This text lands inside the subselect, so its conditions should name the alias xLR;
    // LANCAMENTO_A_RECEBER there would mean the outer row. The values are bound in the order of
    // the text: inner period, these conditions, outer period, then sSqlCompl.
    sql.append(sWhereSubSelect);
    sql.sql += QStringLiteral(") as QTDEEMATRASO") + lrec::kFromConsulta + QStringLiteral(" and ");
    sql.append(SqlParametros::PeriodoDias(data, dInicio, dFinal));
    return lrec::Consulta(*this, *cdsLRSomenteSaldo, sql, sSqlCompl, sSqlOrdem, rotulo);
}

// What each month owes is what its instalments owe: their collection fees are part of it.
bool TDMClient2::SelecionarLancamento_A_ReceberResumoMes(const SqlFragment& sSqlCompl)
{
    // Each row's amount to pay is its value plus fine, interest, other charges and fees, less
    // discount; the balance also takes off what was paid. With value 100, fine 2, interest 3,
    // discount 1 and 40 paid, SomaValorPagar gains 104 and Saldo 64. The coalesce calls matter:
    // one NULL charge would make the whole row's expression NULL, and sum would skip the row. The
    // cast keeps the decimals of the average term, so 30 and 31 days give 30.5.
    SqlFragment sql(QStringLiteral(
        "select extract(month from LANCAMENTO_A_RECEBER.DT_VENCIMENTO) as Mes, extract(year from "
        "LANCAMENTO_A_RECEBER.DT_VENCIMENTO) as Ano, sum(LANCAMENTO_A_RECEBER.VALOR) as SomaValorOriginal, "
        "sum(LANCAMENTO_A_RECEBER.VALOR + coalesce(LANCAMENTO_A_RECEBER.TOTAL_MULTA, 0) + "
        "coalesce(LANCAMENTO_A_RECEBER.TOTAL_JUROS, 0) + coalesce(LANCAMENTO_A_RECEBER.TOTAL_OUTROS, 0) + "
        "coalesce(LANCAMENTO_A_RECEBER.TOTAL_HONORARIOS, 0) - "
        "coalesce(LANCAMENTO_A_RECEBER.TOTAL_DESCONTO, 0)) as SomaValorPagar, "
        "sum(coalesce(LANCAMENTO_A_RECEBER.TOTAL_PAGO, 0)) as SomaValorPago, "
        "sum(LANCAMENTO_A_RECEBER.VALOR + coalesce(LANCAMENTO_A_RECEBER.TOTAL_MULTA, 0) + "
        "coalesce(LANCAMENTO_A_RECEBER.TOTAL_JUROS, 0) + coalesce(LANCAMENTO_A_RECEBER.TOTAL_OUTROS, 0) + "
        "coalesce(LANCAMENTO_A_RECEBER.TOTAL_HONORARIOS, 0) - "
        "coalesce(LANCAMENTO_A_RECEBER.TOTAL_DESCONTO, 0) - coalesce(LANCAMENTO_A_RECEBER.TOTAL_PAGO, 0)) as Saldo, "
        "count(*) as ContaQtd, avg(cast(LANCAMENTO_A_RECEBER.DT_VENCIMENTO - LANCAMENTO_A_RECEBER.DT_EMISSAO as numeric(15,2))) as MediaPrazo "
        "from LANCAMENTO_A_RECEBER where 1=1"));
    // The extra conditions extend the "where" and so must come before the grouping.
    sql.append(sSqlCompl);
    // The numbers are positions in the select list: 2 is the year, 1 the month. Year first gives
    // calendar order, with December 2023 before January 2024. Putting a column in front of these
    // two would change what is grouped.
    sql.sql += QStringLiteral(" group by 2, 1 order by 2, 1");
    return Seleciona(*cdsConta_a_Receber_ResumoMes, sql, QStringLiteral("Consulta Contas a Receber Resumo Mês."));
}

// ---------------------------------------------------------------- payments with client data

bool TDMClient2::SelecionarLancamento_A_Receber_Periodo_PG(const QDate& dInicio, const QDate& dFinal,
                                                           const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem)
{
    // Returns one row per payment, so the instalment's own figures repeat. An instalment of 300
    // paid in two halves gives two rows, each with VALOR 300 and VVL_PAGO 150: add up the
    // payment's aliased columns, not those of the instalment. VENDEDOR is not joined here, so the
    // caller's conditions and order cannot name it.
    SqlFragment sql(QStringLiteral("select ") + lrec::ColunasCliente(QStringLiteral("CLIENTE.NOME"))
                    + QStringLiteral(
                        "LANCAMENTO_A_RECEBER.ID, LANCAMENTO_A_RECEBER.ID_EMPRESA, LANCAMENTO_A_RECEBER.ID_CLIENTE, "
                        "LANCAMENTO_A_RECEBER.ID_TIPO_DOCUMENTO, LANCAMENTO_A_RECEBER.ID_CHEQUE_EXT, LANCAMENTO_A_RECEBER.ID_USUARIO, "
                        "LANCAMENTO_A_RECEBER.TIPO_LANCAMENTO, LANCAMENTO_A_RECEBER.NUM_NOTA, LANCAMENTO_A_RECEBER.PARCELA, "
                        "LANCAMENTO_A_RECEBER.PARCELA_DE, LANCAMENTO_A_RECEBER.DT_VENCIMENTO, LANCAMENTO_A_RECEBER.VALOR, "
                        "LANCAMENTO_A_RECEBER.NUM_DOCUMENTO, LANCAMENTO_A_RECEBER.DT_ULT_PAGTO, LANCAMENTO_A_RECEBER.TOTAL_PAGO, "
                        "LANCAMENTO_A_RECEBER.QTD_PAGTOS, TIPODOCUMENTO.DESCRICAO as TipoDeDocumentos, "
                        "LANCAMENTO_A_RECEBER.TOTAL_MULTA, LANCAMENTO_A_RECEBER.TOTAL_JUROS, LANCAMENTO_A_RECEBER.TOTAL_DESCONTO, "
                        "LANCAMENTO_A_RECEBER.ANTECIPADO, LANCAMENTO_A_RECEBER_PG.DT_PAGAMENTO as V_DT_PAGAMENTO, "
                        "LANCAMENTO_A_RECEBER_PG.VALOR as VVL_PAGO, LANCAMENTO_A_RECEBER_PG.VALOR_JUROS as VVL_JUROS, "
                        "LANCAMENTO_A_RECEBER_PG.VALOR_MULTA as VVL_MORA, LANCAMENTO_A_RECEBER_PG.VALOR_DESCONTO as VVL_DESCONTO, "
                        "LANCAMENTO_A_RECEBER_PG.ID_TIPO_PAGAMENTO as V_ID_TIPO_PAGAMENTO, LANCAMENTO_A_RECEBER_PG.ID_CAIXA, "
                        "LANCAMENTO_A_RECEBER_PG.ID_CAIXA_MOVIMENTO, TIPOPAGAMENTO.DESCRICAO as V_TipoDePagamento, "
                        "LANCAMENTO_A_RECEBER.TOTAL_OUTROS, LANCAMENTO_A_RECEBER_PG.VALOR_OUTROS as VV_OUTROS, "
                        "CLIENTE.RAZAO as ClienteRazao, (LANCAMENTO_A_RECEBER.DT_VENCIMENTO - LANCAMENTO_A_RECEBER.DT_EMISSAO) as Prazo, "
                        "LANCAMENTO_A_RECEBER.TOTAL_HONORARIOS, LANCAMENTO_A_RECEBER_PG.VALOR_HONORARIOS as VVL_HONORARIOS")
                    + lrec::kFromPagamentos + QStringLiteral(" where "));
    // The period is that of the payment, not of the due date: an instalment due in January and
    // paid in March appears in March. It is the first condition, as kFromPagamentos brings no
    // "where" of its own.
    sql.append(SqlParametros::PeriodoDias(QStringLiteral("LANCAMENTO_A_RECEBER_PG.DT_PAGAMENTO"), dInicio, dFinal));
    return lrec::Consulta(*this, *cdsConsulta_A_Receber_PG, sql, sSqlCompl, sSqlOrdem,
                          QStringLiteral("Lançamento A Receber Pagamento Consulta Periodo."));
}

bool TDMClient2::SelecionarLancamento_A_Receber_Periodo_PG_Agrupar(const QDate& dInicio, const QDate& dFinal,
                                                                   const SqlFragment& sSqlCompl)
{
    // The totals stay in the scratch dataset sds_Exec_2Camadas for the caller to read. Groups are
    // formed by description and SOMAR_CAIXA, so two payment types that agree in both fall into one
    // row; payments without a type form a group with a NULL description.
    SqlFragment sql(QStringLiteral(
                        "select TIPOPAGAMENTO.DESCRICAO as V_TipoDePagamento, TIPOPAGAMENTO.DESCRICAO as V_TipoDePagamento, "
                        "sum(LANCAMENTO_A_RECEBER_PG.VALOR) as VVL_PAGO, sum(LANCAMENTO_A_RECEBER_PG.VALOR_JUROS) as VVL_JUROS, "
                        "sum(LANCAMENTO_A_RECEBER_PG.VALOR_MULTA) as VVL_MORA, "
                        "sum(LANCAMENTO_A_RECEBER_PG.VALOR_DESCONTO) as VVL_DESCONTO, TIPOPAGAMENTO.SOMAR_CAIXA")
                    + lrec::kFromPagamentos + QStringLiteral(" where "));
    sql.append(SqlParametros::PeriodoDias(QStringLiteral("LANCAMENTO_A_RECEBER_PG.DT_PAGAMENTO"), dInicio, dFinal));
    sql.append(sSqlCompl);
    sql.sql += QStringLiteral(" group by TIPOPAGAMENTO.DESCRICAO, TIPOPAGAMENTO.SOMAR_CAIXA");
    return Seleciona(lc::Rascunho(*sds_Exec_2Camadas), sql,
                     QStringLiteral("Lançamento A Receber Pagamento Consulta Agrupada Periodo."));
}

bool TDMClient2::SelecionaResumoTipoPagtoContaRecebida(const QDate& dInicio, const QDate& dFinal, const SqlFragment& sSqlCompl)
{
    // Unlike the grouping above, this one also groups by the type's ID, so types with equal
    // descriptions stay apart. The result is left in sds_Con_2Camadas, which
    // SelecionarParcelasAPartir uses too; the later of the two calls replaces the rows of the
    // earlier.
    SqlFragment sql(QStringLiteral(
                        "select sum(LANCAMENTO_A_RECEBER_PG.VALOR) as VVL_PAGO, sum(LANCAMENTO_A_RECEBER_PG.VALOR_JUROS) as VVL_JUROS, "
                        "sum(LANCAMENTO_A_RECEBER_PG.VALOR_MULTA) as VVL_MORA, "
                        "sum(LANCAMENTO_A_RECEBER_PG.VALOR_DESCONTO) as VVL_DESCONTO, "
                        "sum(LANCAMENTO_A_RECEBER_PG.VALOR_OUTROS) as VV_OUTROS, "
                        "LANCAMENTO_A_RECEBER_PG.ID_TIPO_PAGAMENTO as V_ID_TIPO_PAGAMENTO, "
                        "TIPOPAGAMENTO.DESCRICAO as V_TipoDePagamento")
                    + lrec::kFromPagamentos + QStringLiteral(" where "));
    sql.append(SqlParametros::PeriodoDias(QStringLiteral("LANCAMENTO_A_RECEBER_PG.DT_PAGAMENTO"), dInicio, dFinal));
    sql.append(sSqlCompl);
    sql.sql += QStringLiteral(" group by LANCAMENTO_A_RECEBER_PG.ID_TIPO_PAGAMENTO, TIPOPAGAMENTO.DESCRICAO");
    return Seleciona(lc::Rascunho(*sds_Con_2Camadas), sql,
                     QStringLiteral("Resumo Contas a Receber - Pago Documento."));
}

// ---------------------------------------------------------------- instalments of one document or client

namespace {
// The instalments of one document: its origin letter, number, client and company.
SqlFragment ParcelasDoDocumento(const char* origem, int numero, int cliente, int empresa)
{
    // The values follow the question marks, not the parameter list: number, client, company, and
    // the origin letter last. The number alone is not enough, as the same NUM_NOTA can occur under
    // another TIPO_LANCAMENTO.
    return SqlFragment(QStringLiteral("select * from LANCAMENTO_A_RECEBER where NUM_NOTA = ? and ID_CLIENTE = ? and ID_EMPRESA = ? "
                                      "and TIPO_LANCAMENTO = ? order by DT_VENCIMENTO"),
                       {numero, cliente, empresa, QString::fromLatin1(origem)});
}
}  // namespace

int TDMClient2::EmpresaDoDocumento(int pID_Empresa) const
{
    // A negative company means the current one: -1 becomes idEmpresa_DM, while 0 and above are
    // used as given. Without a main data module the answer is 0. Selections that do not call this
    // bind the company exactly as they receive it.
    return pID_Empresa >= 0 ? pID_Empresa : (main_ ? main_->idEmpresa_DM : 0);
}

bool TDMClient2::SelecionarLancamento_Receber_Cupom(int pID_Cupom, int pID_Cliente, int pID_Empresa)
{
    return lrec::Parcelas(*this, ParcelasDoDocumento("C", pID_Cupom, pID_Cliente, EmpresaDoDocumento(pID_Empresa)),
                          QStringLiteral("Lançamento A Receber Seleciona Cupom."), true);
}

bool TDMClient2::SelecionarLancamento_Receber_CupomOrderVencto(int pID_Cupom, int pID_Cliente, int pID_Empresa)
{
    // Runs the same query as SelecionarLancamento_Receber_Cupom, since ParcelasDoDocumento already
    // orders by due date. A change to that order affects both, and the order selections as well.
    return lrec::Parcelas(*this, ParcelasDoDocumento("C", pID_Cupom, pID_Cliente, EmpresaDoDocumento(pID_Empresa)),
                          QStringLiteral("Lançamento A Receber Seleciona Cupom."), true);
}

bool TDMClient2::SelecionarLancamento_Receber_CupomOrderVencto_SDS(int pID_Cupom, int pID_Cliente, int pID_Empresa)
{
    const SqlFragment sql = ParcelasDoDocumento("C", pID_Cupom, pID_Cliente, EmpresaDoDocumento(pID_Empresa));
    // Opens sdsLancamentos_A_Receber directly and leaves cdsLancamento_A_Receber and its lookups
    // alone, so the document can be read while another list is loaded. It cannot go through
    // Parcelas, which closes this very dataset.
    return Seleciona(*sdsLancamentos_A_Receber, sql.sql, sql.values, QStringLiteral("Lançamento A Receber Seleciona Cupom (SDS)."));
}

bool TDMClient2::SelecionarLancamento_Receber_OS(int pID_OS, int pID_Empresa)
{
    // Goes by number, type and company, with no client. The company is bound as given, so a
    // negative number does not stand for the current one here. The last argument leaves the
    // controls connected during the load.
    return lrec::Parcelas(*this,
                          SqlFragment(QStringLiteral("select * from LANCAMENTO_A_RECEBER where NUM_NOTA = ? "
                                                     "and TIPO_LANCAMENTO = 'O' and ID_EMPRESA = ? order by DT_VENCIMENTO"),
                                      {pID_OS, pID_Empresa}),
                          QStringLiteral("Lançamento A Receber Seleciona O.S."), false);
}

bool TDMClient2::SelecionarLancamento_Receber_Pedido(int pID_Pedido, int pID_Cliente, int pID_Empresa)
{
    return lrec::Parcelas(*this, ParcelasDoDocumento("P", pID_Pedido, pID_Cliente, EmpresaDoDocumento(pID_Empresa)),
                          QStringLiteral("Lançamento A Receber Seleciona Pedidos."), true);
}

bool TDMClient2::SelecionarLancamento_Receber_Lote(int pID_Empresa, int pID_Lote)
{
    // Sorted by instalment number before due date, unlike the document selections, so instalments
    // keep their sequence even if their dates do not. The company is bound first here, and a
    // negative one is not replaced by the current.
    return lrec::Parcelas(*this,
                          SqlFragment(QStringLiteral("select * from LANCAMENTO_A_RECEBER where ID_EMPRESA = ? and NUM_NOTA = ? "
                                                     "and TIPO_LANCAMENTO = 'L' order by PARCELA, PARCELA_DE, DT_VENCIMENTO"),
                                      {pID_Empresa, pID_Lote}),
                          QStringLiteral("Lançamento A Receber Seleciona Lotes."), true);
}

bool TDMClient2::SelecionarLancamento_Receber_Aluguel(int pID_Cupom, int pID_Cliente)
{
    return lrec::Parcelas(*this,
                          SqlFragment(QStringLiteral("select * from LANCAMENTO_A_RECEBER where NUM_NOTA = ? and ID_CLIENTE = ? "
                                                     "order by DT_VENCIMENTO"),
                                      {pID_Cupom, pID_Cliente}),
                          QStringLiteral("Lançamento A Receber Seleciona Aluguel."), true);
}

bool TDMClient2::SelecionarLancamento_Receber_AluguelPorAdic(int pID_Cupom, int pID_Cliente, const QString& sTipo,
                                                             const QDate& dDataIni, const QDate& dDataFim)
{
    // The text ends in "and" because the period condition comes next; the "order by" can only be
    // added after it. sTipo is compared exactly as given, and an empty one does not mean every
    // type.
    SqlFragment sql(QStringLiteral("select * from LANCAMENTO_A_RECEBER where NUM_NOTA = ? and ID_CLIENTE = ? "
                                   "and TIPO_LANCAMENTO = ? and "),
                    {pID_Cupom, pID_Cliente, sTipo});
    sql.append(SqlParametros::PeriodoDias(QStringLiteral("DT_VENCIMENTO"), dDataIni, dDataFim));
    sql.sql += QStringLiteral(" order by DT_VENCIMENTO");
    return lrec::Parcelas(*this, sql, QStringLiteral("Lançamento A Receber Seleciona Aluguel."), true);
}

bool TDMClient2::SelecionarLancamento_Receber_Cupom_IDCliente(int pID_Cliente, const SqlFragment& pFiltroSql)
{
    // A filter left on the dataset would go on hiding rows of the new selection. Parcelas does not
    // switch it off, so it is done here, before the load.
    cdsLancamento_A_Receber->SetFiltered(false);
    SqlFragment sql(QStringLiteral("select * from LANCAMENTO_A_RECEBER where ID_CLIENTE = ?"), {pID_Cliente});
    // The extra filter goes between the client condition and the "order by", so it must begin with
    // "and" and bring no order of its own.
    sql.append(pFiltroSql);
    sql.sql += QStringLiteral(" order by DT_VENCIMENTO");
    return lrec::Parcelas(*this, sql, QStringLiteral("Lançamento A Receber ID Cliente"), true);
}

bool TDMClient2::SelecionarLancamento_Receber_PorID(int pID, int pID_Empresa)
{
    return lrec::Parcelas(*this,
                          SqlFragment(QStringLiteral("select * from LANCAMENTO_A_RECEBER where ID = ? and ID_EMPRESA = ?"),
                                      {pID, pID_Empresa}),
                          QStringLiteral("Lançamento A Receber Seleciona por ID ."), false);
}

bool TDMClient2::SelecionarLancamento_Receber_Periodo(const QDate& dDataIni, const QDate& dDataFim, const SqlFragment& sSQLWhere)
{
    SqlFragment sql(QStringLiteral("select * from LANCAMENTO_A_RECEBER where "));
    sql.append(SqlParametros::PeriodoDias(QStringLiteral("DT_VENCIMENTO"), dDataIni, dDataFim));
    // The caller's conditions follow the period and must begin with "and". The due date order is
    // added after them, so sSQLWhere cannot set another.
    sql.append(sSQLWhere);
    sql.sql += QStringLiteral(" order by DT_VENCIMENTO");
    return lrec::Parcelas(*this, sql, QStringLiteral("Lançamento A Receber Seleciona Cupom."), false);
}

bool TDMClient2::SelecionaLancamento_A_Receber_NossoNumero(const QString& sNossoNumero)
{
    return lrec::Parcelas(*this,
                          SqlFragment(QStringLiteral("select * from LANCAMENTO_A_RECEBER where NOSSONUMERO = ?"), {sNossoNumero}),
                          QStringLiteral("Lançamento a Receber Nosso Numero - CRUD."), false);
}

bool TDMClient2::SelecionaLancamento_A_Receber_IDs(int nID_Empresa, int nID_CLiente, const QString& nNum_Documento)
{
    // NUM_DOCUMENTO is bound as text, unlike the numeric NUM_NOTA of the document selections, and
    // only rows with type 'R' are considered.
    return lrec::Parcelas(*this,
                          SqlFragment(QStringLiteral("select * from LANCAMENTO_A_RECEBER where ID_EMPRESA = ? and ID_CLIENTE = ? "
                                                     "and NUM_DOCUMENTO = ? and TIPO_LANCAMENTO = 'R'"),
                                      {nID_Empresa, nID_CLiente, nNum_Documento}),
                          QStringLiteral("Lançamento a Receber Nosso Numero - CRUD."), false);
}

bool TDMClient2::SelecionarParcelasAPartir(const SqlFragment& pSqlCompl)
{
    // Everything that narrows or sorts the result comes from pSqlCompl, which must begin with
    // "and" if it has conditions; an empty fragment reads the whole table. The rows go to the
    // scratch dataset, so the instalment list on cdsLancamento_A_Receber is not disturbed.
    SqlFragment sql(QStringLiteral("select * from LANCAMENTO_A_RECEBER where 1=1"));
    sql.append(pSqlCompl);
    return Seleciona(lc::Rascunho(*sds_Con_2Camadas), sql,
                     QStringLiteral("Seleciona Contas a Receber AMORTIZAÇÃO/QUITAÇÃO"));
}

bool TDMClient2::SelecionarLanctoRecTitulos_Periodo(const QDate& dDataIni, const QDate& dDataFim, const SqlFragment& sSQLWhere,
                                                    const QString& sCampo)
{
    const QString rotulo = QStringLiteral("Lançamento A Receber Seleciona Titulo.");
    const QString nome = lc::ColunaNomeCliente(sCampo, rotulo);
    if (nome.isEmpty()) return false;
    SqlFragment sql(QStringLiteral("select ") + nome
                    + QStringLiteral(
                        " as nome_cliente, LANCAMENTO_A_RECEBER.DT_VENCIMENTO, LANCAMENTO_A_RECEBER.PARCELA, "
                        "LANCAMENTO_A_RECEBER.VALOR, TIPODOCUMENTO.DESCRICAO as tipo_documento, LANCAMENTO_A_RECEBER.NUM_NOTA, "
                        "LANCAMENTO_A_RECEBER.TOTAL_PAGO, LANCAMENTO_A_RECEBER.TOTAL_MULTA, LANCAMENTO_A_RECEBER.TOTAL_JUROS, "
                        "LANCAMENTO_A_RECEBER.TOTAL_DESCONTO, LANCAMENTO_A_RECEBER.TOTAL_OUTROS, "
                        "LANCAMENTO_A_RECEBER.TOTAL_HONORARIOS, LANCAMENTO_A_RECEBER.ID, "
                        "LANCAMENTO_A_RECEBER.ID_EMPRESA, LANCAMENTO_A_RECEBER.DT_EMISSAO, LANCAMENTO_A_RECEBER.NUM_DOCUMENTO, "
                        "LANCAMENTO_A_RECEBER.ID_CLIENTE, LANCAMENTO_A_RECEBER.ID_BANCO_CONTA"));
    // The appended fragment begins at "from" and already holds the period, its values and the open
    // balance condition. That is why the column list above ends without a comma and sSQLWhere
    // continues with "and".
    sql.append(lrec::TitulosAbertos(dDataIni, dDataFim));
    sql.append(sSQLWhere);
    sql.sql += QStringLiteral(" order by LANCAMENTO_A_RECEBER.DT_VENCIMENTO");
    return Seleciona(*cdsLanctoARecTitulos, sql, rotulo);
}

bool TDMClient2::SelecionarLancamento_Receber_PeriodoValores(const QDate& dDataIni, const QDate& dDataFim,
                                                             const SqlFragment& sSQLWhere, double& nQtde, Money& nValor)
{
    // Both results are cleared first, so each early return leaves zero and an empty amount instead
    // of the caller's old figures.
    nQtde = 0;
    nValor = Money();
    // The summed expression is the one TitulosAbertos compares with 0, so each counted title adds
    // a positive amount. Two titles owing 50 and 70 give 2 and 120.
    SqlFragment sql(QStringLiteral("select count(*) as qtde, sum(") + SqlSaldoReceber(lrec::kTabela)
                    + QStringLiteral(") as saldo"));
    sql.append(lrec::TitulosAbertos(dDataIni, dDataFim));
    sql.append(sSQLWhere);
    // The scratch dataset belongs to the main data module, so without that module there is nowhere
    // to run the query.
    if (!main_) return false;
    TClientDataSet& ds = lc::Rascunho(*main_->cdsAuxiliar__);
    if (!Seleciona(ds, sql, QStringLiteral("Lançamento A Receber Seleciona Cupom."))) return false;
    ds.First();
    nQtde = ds.Fields(0).AsFloat();
    // When no title matches, count(*) still returns a row with 0, but sum gives NULL, which must
    // not be converted as an amount. The method then returns true with nothing owing, which a
    // caller can tell from false, the failed query.
    nValor = ds.Fields(1).IsNull() ? Money() : lc::DinheiroDe(ds.Fields(1).Value());
    return true;
}

QDate TDMClient2::Pegar_Primeiro_VencimentoCliente(int idEmpresa, int idCliente, int NumNota, const QString& sTipoLancamento)
{
    SqlFragment sql(QStringLiteral("select min(DT_VENCIMENTO) as DT_VENCIMENTO from LANCAMENTO_A_RECEBER "
                                   "where ID_EMPRESA = ? and ID_CLIENTE = ? and NUM_NOTA = ?"),
                    {idEmpresa, idCliente, NumNota});
    // A blank type adds no condition, so the earliest date is taken over all types of that number.
    // The condition and its value are added together, which keeps the values in step with the
    // question marks.
    if (!sTipoLancamento.trimmed().isEmpty()) sql.andWhere(QStringLiteral("TIPO_LANCAMENTO = ?"), sTipoLancamento.trimmed());
    return lrec::PrimeiroVencimento(*this, sql, QStringLiteral("Pegar Primeiro Vencimento Cliente."));
}

QDate TDMClient2::Pegar_Primeiro_VencimentoCliente_Sem_Entrada(int idEmpresa, int idCliente, int NumNota, int Parcela_De,
                                                               const QString& sTipoLancamento)
{
    // PARCELA > 0 leaves out the row numbered 0, and PARCELA_DE keeps to one instalment plan. If
    // instalment 0 falls due on 1 March and instalment 1 on 1 April, this gives 1 April where
    // Pegar_Primeiro_VencimentoCliente gives 1 March.
    SqlFragment sql(QStringLiteral("select min(DT_VENCIMENTO) as DT_VENCIMENTO from LANCAMENTO_A_RECEBER "
                                   "where ID_EMPRESA = ? and ID_CLIENTE = ? and NUM_NOTA = ? "
                                   "and PARCELA > 0 and PARCELA_DE = ?"),
                    {idEmpresa, idCliente, NumNota, Parcela_De});
    if (!sTipoLancamento.trimmed().isEmpty()) sql.andWhere(QStringLiteral("TIPO_LANCAMENTO = ?"), sTipoLancamento.trimmed());
    return lrec::PrimeiroVencimento(*this, sql, QStringLiteral("Pegar Primeiro Vencimento Cliente sem contar Entrada."));
}

// ---------------------------------------------------------------- payments of one instalment

bool TDMClient2::SelecionarLancamento_Receber_Cupom_PG(int pID_Receber, int pID_Empresa)
{
    TClientDataSet& ds = *cdsLancamento_A_Receber_PG;
    // As with the instalments of a client, a filter left over from earlier use would hide payments
    // of the newly chosen instalment. The list then comes newest payment first.
    ds.SetFiltered(false);
    lc::RenovaLista(*this, QStringLiteral("cdsLancLookTipoPagamento"));
    lc::ControlesDesligados controles(ds);
    return Seleciona(ds,
                     QStringLiteral("select * from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ? and ID_EMPRESA = ? "
                                    "order by DT_PAGAMENTO desc"),
                     {pID_Receber, pID_Empresa}, QStringLiteral("Lançamento A Receber Pagto."));
}

// Gives the highest payment number in use, not the next free one: payments 1, 2 and 3 give 3. An
// instalment without payments gives 0, and so does any failure, so the result alone does not tell
// the two apart.
int TDMClient2::SelecionarLancamento_Receber_Cupom_PG_MAX(int pID_Receber, int pID_Empresa)
{
    const QString rotulo = QStringLiteral("MAX-Lançamento A Receber Pagto.");
    try {
        TTransacao t(server_);
        // The instalment's row is locked before the maximum is read. In the opposite order,
        // another transaction holding the same lock could add a payment between the two steps and
        // the number read would already be old.
        if (!lc::BloqueiaLinha(*this, QStringLiteral("LANCAMENTO_A_RECEBER"), pID_Receber, rotulo)) {
            t.Rollback();
            return 0;
        }
        QVariantList linha;
        if (!lc::ConsultaLinha(*this,
                               QStringLiteral("select max(PARCELA_PG) from LANCAMENTO_A_RECEBER_PG "
                                              "where ID_LANCAMENTO_A_RECEBER = ? and ID_EMPRESA = ?"),
                               {pID_Receber, pID_Empresa}, rotulo, linha)) {
            t.Rollback();
            return 0;
        }
        t.Commit();
        // max() over no rows still returns a row, holding NULL, so both the empty list and the
        // NULL value have to become 0.
        return linha.isEmpty() || linha[0].isNull() ? 0 : linha[0].toInt();
    } catch (const EKorva& e) {
        // Database errors end here: they are shown under the same label, and control falls through
        // to the final 0 instead of reaching the caller as an exception.
        MostraErroSQL(rotulo, e.message());
    }
    return 0;
}

// Removes only instalments without payments, tested in two ways: TOTAL_PAGO must be zero or NULL,
// and no payment row may exist. The second test keeps an instalment whose total is 0 although a
// payment is recorded, which would otherwise lose its parent row. The company is the current one,
// or 0 without a main data module.
bool TDMClient2::DeletarLancamento_Receber_AluguelPorAdic(int pID_Cupom, int pID_Cliente, const QString& sTipo,
                                                          const QDate& dDataIni, const QDate& dDataFim)
{
    // The client's number is a key within the company: only the current company's rent is its.
    SqlFragment sql(QStringLiteral("delete from LANCAMENTO_A_RECEBER where NUM_NOTA = ? and ID_CLIENTE = ? and TIPO_LANCAMENTO = ? "
                                   "and ID_EMPRESA = ? and coalesce(TOTAL_PAGO, 0) = 0 and not exists (select 1 from "
                                   "LANCAMENTO_A_RECEBER_PG P where P.ID_LANCAMENTO_A_RECEBER = LANCAMENTO_A_RECEBER.ID and "
                                   "P.ID_EMPRESA = LANCAMENTO_A_RECEBER.ID_EMPRESA) and "),
                    {pID_Cupom, pID_Cliente, sTipo, main_ ? main_->idEmpresa_DM : 0});
    // The statement above ends in "and", so the period must be appended before it runs. It limits
    // the deletion by due date, and its values are bound after the company.
    sql.append(SqlParametros::PeriodoDias(QStringLiteral("DT_VENCIMENTO"), dDataIni, dDataFim));
    return Executa(sql.sql, sql.values, QStringLiteral("Deletar Lançamento A Receber Aluguel."));
}
