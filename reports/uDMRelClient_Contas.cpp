// The report data module's selections of bank statements and own cheques.
#include "reports/uDMRelClient.h"

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Formats.h"

namespace rel_contas {

// A missing or null field gives 0.0, which lets one calculation serve queries that do not return
// every column. The result is a floating-point copy for printing; exact totals are kept in Money.
double emReais(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsMoney().toDouble() : 0.0;
}

// A dataset without the destination field is left as it is.
void copia(TClientDataSet& ds, const char* destino, double v)
{
    if (TField* f = ds.FindField(QString::fromLatin1(destino))) f->SetValue(v);
}

// The statement rows as the layouts print them: credit, debit, their difference and the
// day's balance as floating-point copies, and the credit/debit text.
void camposExtrato(TClientDataSet* ds)
{
    // These are calculated fields, filled by the handler below and not by the query, so their
    // names must match the ones it writes to.
    for (const char* n : {"xValor_Credito", "xValor_Debito", "xValor", "xSaldo"}) ds->AddCalcField(QString::fromLatin1(n), TFieldType::ftFloat);
    ds->AddCalcField(QStringLiteral("xCredDeb"), TFieldType::ftString, 1);
    // The same handler serves three datasets whose queries differ. The grouped one returns neither
    // TIPO nor SALDO and the one of entries to reconcile has no SALDO, so there xSaldo comes out
    // as 0. A row with credit 100 and debit 30 gets xValor 70; one with only a debit of 30 gets
    // -30.
    ds->OnCalcFields = [](TClientDataSet& d) {
        const double c = emReais(d, "VALOR_CREDITO"), b = emReais(d, "VALOR_DEBITO");
        copia(d, "xValor_Credito", c);
        copia(d, "xValor_Debito", b);
        copia(d, "xValor", c - b);
        copia(d, "xSaldo", emReais(d, "SALDO"));
        // Only a trimmed C gives C. Any other content, or a query without TIPO, gives D, so in the
        // grouped statement xCredDeb says nothing about the row.
        TField* t = d.FindField(QStringLiteral("TIPO"));
        if (TField* x = d.FindField(QStringLiteral("xCredDeb")))
            x->SetValue(t && t->AsString().trimmed() == QLatin1String("C") ? QStringLiteral("C") : QStringLiteral("D"));
    };
}

// The column list already reads BCSD.SALDO, but the join that defines BCSD is left out: each
// selection adds its own, inner or left, followed by the where clause. The text ends in a space so
// that the join can be put straight after it. The bank and the account plan are left joins, so an
// entry lacking either still appears.
const QString kExtrato = QStringLiteral(
    "select BCE.ID, BCE.ID_BANCO_CONTA, BCE.DATA, BCE.DOCUMENTO, BCE.DESCRICAO, BCE.VALOR_CREDITO, BCE.VALOR_DEBITO, BCE.TIPO, "
    "BCE.ID_PLANO_CONTA, BCE.NUM_CHEQUE, BCE.NUM_CHEQUE as Num_Cheque_Emitido, BCE.CONCILIADO, BCE.DATA_ALT, BCSD.SALDO, "
    "BC.AGENCIA, BC.NUM_CONTA, BC.CORRENTISTA, BC.ID_EMPRESA, B.CODIGO as BANCO_CODIGO, B.NOME as BANCO_NOME, "
    "PC.DESCRICAO as PlanoConta_Descricao, PC.CONTA as PlanoConta_Conta "
    "from BANCO_CONTA_EXTRATO BCE join BANCO_CONTA BC on (BC.ID = BCE.ID_BANCO_CONTA) left join BANCO B on (B.ID = BC.ID_BANCO) "
    "left join PLANO_CONTA PC on (PC.ID = BCE.ID_PLANO_CONTA) ");

}  // namespace rel_contas

void TDMRelClient::criaDataSetsContas()
{
    // The selections below dereference these pointers, so this has to run before any of them.
    cdsRelExtratoBancario = AddRelDataSet(QStringLiteral("cdsRelExtratoBancario"));
    rel_contas::camposExtrato(cdsRelExtratoBancario);
    cdsRelExtratoAgrupado = AddRelDataSet(QStringLiteral("cdsRelExtratoAgrupado"));
    rel_contas::camposExtrato(cdsRelExtratoAgrupado);
    cdsRelExtratoAConciliar = AddRelDataSet(QStringLiteral("cdsRelExtratoAConciliar"));
    rel_contas::camposExtrato(cdsRelExtratoAConciliar);
    cdsRelChequesEmitidos = AddRelDataSet(QStringLiteral("cdsRelChequesEmitidos"));
    cdsRelChequesEmitidos->AddCalcField(QStringLiteral("xStatus"), TFieldType::ftString, 15).SetDisplayLabel(QStringLiteral("Status"));
    cdsRelChequesEmitidos->AddCalcField(QStringLiteral("xValor"), TFieldType::ftFloat).SetDisplayLabel(QStringLiteral("Valor"));
    // The cheque's value in the total of its status (the other three 0; an unknown status in none).
    static const std::pair<const char*, const char*> totais[] = {
        {"A", "xTotalAberto"}, {"C", "xTotalCompensado"}, {"S", "xTotalSustado"}, {"X", "xTotalCancelado"}};
    // One total field per status, named from the same table the handler reads, so a new status
    // needs only a new pair there.
    for (const auto& [status, nome] : totais) {
        TField& f = cdsRelChequesEmitidos->AddCalcField(QString::fromLatin1(nome), TFieldType::ftBCD);
        f.Def().precision = 2;
        f.SetDisplayFormat(QStringLiteral("#,##0.00"));
    }
    // The lambda captures nothing; it can use totais after this method returns only because the
    // table is static.
    cdsRelChequesEmitidos->OnCalcFields = [](TClientDataSet& d) {
        // A missing STATUS becomes an empty text, which matches no pair and leaves the four totals
        // at zero.
        TField* s = d.FindField(QStringLiteral("STATUS"));
        const QString status = s ? s->AsString().trimmed() : QString();
        d.FieldByName(QStringLiteral("xStatus")).SetValue(TDMClient2::TextoStatusChequeInterno(status));
        d.FieldByName(QStringLiteral("xValor")).SetValue(rel_contas::emReais(d, "VALOR"));
        // VALOR is read a second time as Money, so the totals do not go through the floating-point
        // copy in xValor.
        TField* v = d.FindField(QStringLiteral("VALOR"));
        const Money valor = v && !v->IsNull() ? v->AsMoney() : Money();
        // A cheque of 250.00 with status C puts 250.00 in xTotalCompensado and 0 in the other
        // three. Each field is written on every row, so adding up a column gives the total of its
        // status.
        for (const auto& [st, nome] : totais)
            d.FieldByName(QString::fromLatin1(nome)).SetValue(QVariant::fromValue(status == QLatin1String(st) ? valor : Money()));
    };
}

// The end date comes before the start date in the parameters, here and in the other period
// selections; both are dates, so a swapped call compiles and gives an empty period.
bool TDMRelClient::SelecionaRelExtatoBancario(const SqlFragment& sSqlCompl, const QDate& dFim, const QDate& dInicio)
{
    // The inner join leaves out entries on days with no balance row for the account. The dates are
    // bound in the order of the placeholders, start then end, and both days are included.
    SqlFragment s(rel_contas::kExtrato + QStringLiteral("join BANCO_CONTA_SALDO_DIA BCSD on (BCSD.ID_BANCO_CONTA = BCE.ID_BANCO_CONTA "
                                                        "and BCSD.DATA = BCE.DATA) where BCE.DATA between ? and ?"),
                  {dInicio, dFim});
    // The caller's condition continues the where clause, so it has to be added before the order
    // by.
    s.append(sSqlCompl);
    s.sql += QStringLiteral(" order by BCE.DATA, BCE.VALOR_CREDITO, BCE.VALOR_DEBITO");
    return Seleciona(*cdsRelExtratoBancario, s, QStringLiteral("Relatório Extrato Bancário"));
}

bool TDMRelClient::SelecionaRelExtatoBancarioPlanoConta(const SqlFragment& sSqlCompl, const QDate& dFim, const QDate& dInicio)
{
    // The left join keeps entries whose day has no balance row; their SALDO is null and prints as
    // 0 through xSaldo. That is the difference from the plain statement, which drops them.
    SqlFragment s(rel_contas::kExtrato + QStringLiteral("left join BANCO_CONTA_SALDO_DIA BCSD on (BCSD.ID_BANCO_CONTA = "
                                                        "BCE.ID_BANCO_CONTA and BCSD.DATA = BCE.DATA) where BCE.DATA between ? and ?"),
                  {dInicio, dFim});
    s.append(sSqlCompl);
    s.sql += QStringLiteral(" order by BCE.DATA, BCE.VALOR_CREDITO, BCE.VALOR_DEBITO");
    // This fills the same dataset as the plain statement, so a report must print from it before
    // the other selection is run.
    return Seleciona(*cdsRelExtratoBancario, s, QStringLiteral("Relatório Extrato Bancário Plano de Contas"));
}

namespace rel_contas {

// Gives one row per day and distinct value of the column. Three entries of one day with the same
// description and credits 10, 20 and 0 become a row with credit 30 and QUANTIDADE 3. The column
// and its alias are spliced in as SQL text, so they must be fixed names such as the callers here
// pass; the dates are bound.
SqlFragment agrupado(const QString& coluna, const QString& nome, const SqlFragment& condicao, const QDate& ini, const QDate& fim)
{
    SqlFragment s(QStringLiteral("select BCE.DATA, ") + coluna + QStringLiteral(" as ") + nome
                      + QStringLiteral(", sum(BCE.VALOR_CREDITO) as VALOR_CREDITO, sum(BCE.VALOR_DEBITO) as VALOR_DEBITO, "
                                       "count(*) as QUANTIDADE from BANCO_CONTA_EXTRATO BCE join BANCO_CONTA BC on (BC.ID = "
                                       "BCE.ID_BANCO_CONTA) left join PLANO_CONTA PC on (PC.ID = BCE.ID_PLANO_CONTA) "
                                       "where BCE.DATA between ? and ?"),
                  {ini, fim});
    // The condition goes in before the group by, so it picks entries before they are summed and
    // cannot test the sums.
    s.append(condicao);
    // Grouping and sorting repeat the column expression, not the alias, and must stay the same as
    // in the select.
    s.sql += QStringLiteral(" group by BCE.DATA, ") + coluna + QStringLiteral(" order by BCE.DATA, ") + coluna;
    return s;
}

}  // namespace rel_contas

bool TDMRelClient::SelecionaRelExtatoBancarioAgrupadoDescricao(const SqlFragment& sSqlCompl, const QDate& dFim,
                                                               const QDate& dInicio)
{
    // The start date goes first here, the reverse of this method's own parameters.
    return Seleciona(*cdsRelExtratoAgrupado,
                     rel_contas::agrupado(QStringLiteral("BCE.DESCRICAO"), QStringLiteral("DESCRICAO"), sSqlCompl, dInicio, dFim),
                     QStringLiteral("Relatório Extrato Bancário Agrupado Descrição"));
}

bool TDMRelClient::SelecionaRelExtatoBancarioAgrupadoPlanoConta(const SqlFragment& sSqlCompl, const QDate& dFim,
                                                                const QDate& dInicio)
{
    // Entries without an account plan have a null description and fall together into one row per
    // day. The alias is the one the detailed statement uses, so layouts can read the same field
    // name.
    return Seleciona(*cdsRelExtratoAgrupado,
                     rel_contas::agrupado(QStringLiteral("PC.DESCRICAO"), QStringLiteral("PlanoConta_Descricao"), sSqlCompl,
                                          dInicio, dFim),
                     QStringLiteral("Relatório Extrato Bancário Agrupado Plano de Conta"));
}

bool TDMRelClient::SelecionaRelExtatoBancarioTotalAConciliar(const SqlFragment& sSqlCompl, const QDate& dData)
{
    // There is no start date: entries of any earlier day count, up to and including dData. The
    // query does not test CONCILIADO, so the limit to unreconciled entries has to come in
    // sSqlCompl.
    SqlFragment s(QStringLiteral("select BCE.DOCUMENTO, BCE.VALOR_CREDITO, BCE.VALOR_DEBITO, BCE.TIPO, BCE.DATA, BCE.DESCRICAO, "
                                 "PC.DESCRICAO as PlanoConta_Descricao from BANCO_CONTA_EXTRATO BCE join BANCO_CONTA BC on "
                                 "(BC.ID = BCE.ID_BANCO_CONTA) left join PLANO_CONTA PC on (PC.ID = BCE.ID_PLANO_CONTA) "
                                 "where BCE.DATA <= ?"),
                  {dData});
    s.append(sSqlCompl);
    s.sql += QStringLiteral(" order by BCE.DATA, BCE.VALOR_CREDITO, BCE.VALOR_DEBITO");
    return Seleciona(*cdsRelExtratoAConciliar, s, QStringLiteral("Relatório Extrato Bancário Total a Conciliar"));
}

Money TDMRelClient::SelecionaSaldoTotalAComciliar(const SqlFragment& sSqlCompl, const QDate& dData)
{
    // For the result to match the listing above, pass the same date and condition. PLANO_CONTA is
    // not joined here, so the condition may refer only to BCE and BC. The sums have no group by,
    // so one row comes back even when no entry matches, and coalesce turns its nulls into 0.
    SqlFragment s(QStringLiteral("select coalesce(sum(BCE.VALOR_CREDITO), 0) as TOTAL_CREDITO, coalesce(sum(BCE.VALOR_DEBITO), 0) "
                                 "as TOTAL_DEBITO from BANCO_CONTA_EXTRATO BCE join BANCO_CONTA BC on (BC.ID = BCE.ID_BANCO_CONTA) "
                                 "where BCE.DATA <= ?"),
                  {dData});
    s.append(sSqlCompl);
    // A failed selection gives zero too, which the caller cannot tell from a balance of zero. The
    // auxiliary dataset is overwritten by this call.
    if (!Seleciona(*cdsAuxiliar, s, QStringLiteral("Seleciona Saldo Total a Conciliar"))) return Money();
    // Credits of 500 and debits of 180 give 320; the result is negative when the debits are
    // larger.
    return cdsAuxiliar->FieldByName(QStringLiteral("TOTAL_CREDITO")).AsMoney()
           - cdsAuxiliar->FieldByName(QStringLiteral("TOTAL_DEBITO")).AsMoney();
}

namespace rel_contas {

// The text ends in a condition on the ID so that further ones can follow with "and"; it also
// leaves out a record with ID 0. The book and the account are inner joins, so a cheque lacking
// either is not listed, while one whose account has no bank is.
const QString kCheques = QStringLiteral(
    "select CI.ID, CI.ID_EMPRESA, CI.ID_CHEQUE_TALAO, CI.ID_USUARIO, CI.NUM_CHEQUE, CI.EMISSAO, CI.VENCIMENTO, CI.VALOR, "
    "upper(CI.NOMINAL_A) as NOMINAL_A, CI.STATUS, CI.OBS, CI.DATA_STATUS, CI.DATA_ALT, CI.ID_BANCO_CONTA_EXTRATO, "
    "CT.NUM_INICIO, CT.NUM_FIM, CT.DATA_RECEBIDO, CT.ASSINADO_POR, CT.ID_BANCO_CONTA, BC.AGENCIA, BC.NUM_CONTA, "
    "BC.CORRENTISTA, BC.ID_BANCO, B.CODIGO as BANCO_CODIGO, B.NOME as BANCO_NOME, "
    // the book, the account and the bank under the names the cheque prints read
    "CT.ID as CHTALAO_ID, CT.ID_EMPRESA as CHTALAO_ID_EMPRESA, CT.ID_BANCO_CONTA as CHTALAO_ID_BANCO_CONTA, "
    "CT.NUM_INICIO as CHTALAO_NUM_INICIO, CT.NUM_FIM as CHTALAO_NUM_FIM, CT.DATA_RECEBIDO as CHTALAO_DATA_RECEBIDO, "
    "CT.DATA_DESBLOQUEIO as CHTALAO_DATA_DESBLOQUEI, CT.ASSINADO_POR as CHTALAO_ASSINADOPOR, BC.ID as BCONTA_ID, "
    "BC.ID_EMPRESA as BCONTA_ID_EMPRESA, BC.ID_BANCO as BCONTA_ID_BANCO, BC.IP_PLANO_CONTA as BCONTA_ID_PLANOCONTA, "
    "BC.AGENCIA as BCONTA_AGENCIA, BC.NUM_CONTA as BCONTA_NUMCONTA, BC.CORRENTISTA as BCONTA_CORRENTISTA, BC.CPF as BCONTA_CPF, "
    "BC.CNPJ as BCONTA_CNPJ, BC.TIPO_CONTA as BCONTA_TIPOCONTA, BC.GERENTE as BCONTA_GERENTE, BC.CONTATO as BCONTA_CONTATO, "
    "BC.FONE1 as BCONTA_FONE1, BC.FONE2 as BCONTA_FONE2, BC.EMAIL1 as BCONTA_EMAIL1, BC.DATA_ABERTURA as BCONTA_ABERTURA, B.URL "
    "from CHEQUE_INTERNO CI join CHEQUE_TALAO CT on (CT.ID = CI.ID_CHEQUE_TALAO) join BANCO_CONTA BC on (BC.ID = "
    "CT.ID_BANCO_CONTA) left join BANCO B on (B.ID = BC.ID_BANCO) where CI.ID <> 0");

}  // namespace rel_contas

bool TDMRelClient::SelectionaRelChequeInternosEmitidos(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem)
{
    return Seleciona(*cdsRelChequesEmitidos, MontaSQL(SqlFragment(rel_contas::kCheques), sSqlCompl, sSqlOrdem),
                     QStringLiteral("Seleciona Rel Cheques Emitidos"));
}

bool TDMRelClient::SelectionaRelChequeInternosEmitidosAteVencimento(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem,
                                                                    const QDate& dVencimento)
{
    // The due date is bound in the base fragment, ahead of the caller's condition, so its
    // placeholder stays the first. Cheques due on the day itself are included and those with no
    // due date are not.
    return Seleciona(*cdsRelChequesEmitidos,
                     MontaSQL(SqlFragment(rel_contas::kCheques + QStringLiteral(" and CI.VENCIMENTO <= ?"), {dVencimento}),
                              sSqlCompl, sSqlOrdem),
                     QStringLiteral("Seleciona Rel Cheques Emitidos"));
}

Money TDMRelClient::PegarValorChequeACompensarConta(int iID_Banco_Conta, int iID_Empresa, const QDate& dVencimento)
{
    // Status A is the one totalled as xTotalAberto in the cheque listing. The account is taken
    // from the cheque book but the company from the cheque itself, and the values are bound in the
    // order account, company, due date.
    const QVariant v = ConsultaValor(
        QStringLiteral("select coalesce(sum(CI.VALOR), 0) from CHEQUE_INTERNO CI join CHEQUE_TALAO CT on (CT.ID = "
                       "CI.ID_CHEQUE_TALAO) where CI.ID <> 0 and CI.STATUS = 'A' and CT.ID_BANCO_CONTA = ? and CI.ID_EMPRESA = ? "
                       "and CI.VENCIMENTO <= ?"),
        {iID_Banco_Conta, iID_Empresa, dVencimento}, QStringLiteral("Pega Valor Cheque a Compensar"));
    // With no matching cheque the coalesce already gives 0; the null test covers a query that
    // returned no value. The sum reaches Money through its text.
    return v.isNull() ? Money() : Money::parse(v.toString());
}
