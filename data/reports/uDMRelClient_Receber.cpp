// The report data module's selection of the receivables summed per client and document.
#include "data/reports/uDMRelClient.h"

#include "data/SqlParametros.h"
#include "data/finance/LancamentosComum.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"

namespace rel_receber_dm {

// A column that the query did not return counts as 0.0, just as a null one does, because FindField
// is tested before it is read. The amount goes through Money and becomes a double only at the end.
double emReais(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsMoney().toDouble() : 0.0;
}

}  // namespace rel_receber_dm

void TDMRelClient::criaDataSetsReceber()
{
    cdsRelLanctoRecCLienteResumo = AddRelDataSet(QStringLiteral("cdsRelLanctoRecCLienteResumo"));
    // Each pair names a calculated field and the query column it copies, so the field list below
    // and the handler stay in step.
    const std::pair<const char*, const char*> copias[] = {{"xValor", "VALOR"},           {"xTotal_Pago", "TOTAL_PAGO"},
                                                          {"xSaldo_Rec", "SALDO_REC"},   {"xMulta", "TOTAL_MULTA"},
                                                          {"xJuros", "TOTAL_JUROS"},     {"xDesconto", "TOTAL_DESCONTO"},
                                                          {"xOutros", "TOTAL_OUTROS"}};
    for (const auto& [x, campo] : copias) cdsRelLanctoRecCLienteResumo->AddCalcField(QString::fromLatin1(x), TFieldType::ftFloat);
    // The array is captured by value because the handler runs after this function has returned and
    // its local copy is gone.
    cdsRelLanctoRecCLienteResumo->OnCalcFields = [copias](TClientDataSet& d) {
        for (const auto& [x, campo] : copias) d.FieldByName(QString::fromLatin1(x)).SetValue(rel_receber_dm::emReais(d, campo));
    };
}

// Both column names become part of the SQL text, so each is resolved first, and an empty answer
// ends the call with false before any query is run. The dates and the two fragments are appended
// later.
bool TDMRelClient::SelecionarLanctoRecResumoDocumento(const QString& sCampoData, const QDate& dInicio, const QDate& dFinal,
                                                      const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem,
                                                      const QString& sCampoNome)
{
    const QString rotulo = QStringLiteral("Lançamento A Receber Resumo Documento.");
    const QString nome = lancamentos_comum::ColunaNomeCliente(sCampoNome, rotulo);
    if (nome.isEmpty()) return false;
    const QString data = lancamentos_comum::ColunaDataPermitida(
        sCampoData, QStringLiteral("LANCAMENTO_A_RECEBER"), {QStringLiteral("DT_EMISSAO"), QStringLiteral("DT_VENCIMENTO")}, rotulo);
    if (data.isEmpty()) return false;
    // This list serves twice. For CLIENTE.NOME the select reads "CLIENTE.NOME as NOME,
    // CLIENTE.CPF, ..." because mid() cuts off the leading name, while the group by takes the list
    // whole. The name must therefore stay first. ID_EMPRESA keeps equal document numbers of two
    // companies apart.
    const QString cliente = nome + QStringLiteral(", CLIENTE.CPF, CLIENTE.CNPJ, CLIENTE.FONE1, CLIENTE.CELULAR1, CLIENTE.EMAIL1, "
                                                  "CLIENTE.ENDERECO, CLIENTE.ENDERECONUM, CLIENTE.COMPLEMENTO, CLIENTE.BAIRRO, "
                                                  "MUNICIPIO.NOMEACENTUADO, CLIENTE.UF, CLIENTE.CEP, LANCAMENTO_A_RECEBER.ID_EMPRESA, "
                                                  "CLIENTE.RAZAO");
    SqlFragment sql(
        QStringLiteral("select ") + nome + QStringLiteral(" as NOME") + cliente.mid(nome.size())
        + QStringLiteral(", sum(coalesce(LANCAMENTO_A_RECEBER.VALOR, 0)) as VALOR, sum(coalesce(LANCAMENTO_A_RECEBER.TOTAL_MULTA, 0)) as TOTAL_MULTA, "
                         "sum(coalesce(LANCAMENTO_A_RECEBER.TOTAL_JUROS, 0)) as TOTAL_JUROS, "
                         "sum(coalesce(LANCAMENTO_A_RECEBER.TOTAL_DESCONTO, 0)) as TOTAL_DESCONTO, "
                         "sum(coalesce(LANCAMENTO_A_RECEBER.TOTAL_OUTROS, 0)) as TOTAL_OUTROS, "
                         "sum(coalesce(LANCAMENTO_A_RECEBER.TOTAL_PAGO, 0)) as TOTAL_PAGO, "
                         // What is still owed: the value with its charges, less the discount and what was paid.
                         "sum(") + TDMClient2::SqlSaldoReceber(QStringLiteral("LANCAMENTO_A_RECEBER")) + QStringLiteral(") as SALDO_REC, "
                         "CLIENTE.ID as ID_CLIENTE, LANCAMENTO_A_RECEBER.NUM_DOCUMENTO "
                         "from LANCAMENTO_A_RECEBER"
                         " inner join CLIENTE on (CLIENTE.ID = LANCAMENTO_A_RECEBER.ID_CLIENTE and CLIENTE.ID_EMPRESA = LANCAMENTO_A_RECEBER.ID_EMPRESA)"
                         " left join MUNICIPIO on (MUNICIPIO.ID = CLIENTE.ID_MUNICIPIO)"
                         " left join TIPODOCUMENTO on (TIPODOCUMENTO.ID = LANCAMENTO_A_RECEBER.ID_TIPO_DOCUMENTO)"
                         " left join VENDEDOR on (VENDEDOR.ID = LANCAMENTO_A_RECEBER.ID_VENDEDOR and VENDEDOR.ID_EMPRESA = LANCAMENTO_A_RECEBER.ID_EMPRESA)"
                         " where "));
    // The period completes the open "where", so sSqlCompl continues a condition that already
    // exists.
    sql.append(SqlParametros::PeriodoDias(data, dInicio, dFinal));
    sql.append(sSqlCompl);
    // CLIENTE.ID and NUM_DOCUMENTO are selected after the sums and are not in the shared list, so
    // they are added here. A new plain column in the select needs its place here too.
    sql.sql += QStringLiteral(" group by ") + cliente + QStringLiteral(", CLIENTE.ID, LANCAMENTO_A_RECEBER.NUM_DOCUMENTO ");
    sql.append(sSqlOrdem);
    TClientDataSet& ds = *cdsRelLanctoRecCLienteResumo;
    // The guard lives until the function returns, so it covers the whole Seleciona call.
    lancamentos_comum::ControlesDesligados controles(ds);
    return Seleciona(ds, sql, rotulo);
}
