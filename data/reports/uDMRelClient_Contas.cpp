// The report data module's selections of bank statements and own cheques.
#include "data/reports/uDMRelClient.h"

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Formats.h"

namespace rel_contas {

// A missing or null field reads as 0.0, so a calculated field can be filled without checking the
// column first. The result is a double because it feeds the cheques' xValor, an ftFloat field;
// amounts that stay Money go through Dinheiro.
double emReais(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsMoney().toDouble() : 0.0;
}

void copia(TClientDataSet& ds, const char* destino, double v)
{
    if (TField* f = ds.FindField(QString::fromLatin1(destino))) f->SetValue(v);
}

// AddCalcField hands back the field it created, and the two decimals and the format are set on
// that reference afterwards.
void CampoDinheiro(TClientDataSet& ds, const QString& nome)
{
    TField& f = ds.AddCalcField(nome, TFieldType::ftBCD);
    f.Def().precision = 2;
    f.SetDisplayFormat(QStringLiteral("#,##0.00"));
}

Money Dinheiro(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsMoney() : Money();
}

// The statement rows as the layouts print them: credit, debit and the day's balance, and the
// line's own value (the credit of a credit line, the debit of any other) with its kind.
void CamposExtrato(TClientDataSet* ds)
{
    for (const char* n : {"xValor_Credito", "xValor_Debito", "xSaldo", "xValor"}) CampoDinheiro(*ds, QString::fromLatin1(n));
    ds->AddCalcField(QStringLiteral("xCredDeb"), TFieldType::ftString, 10);
    ds->OnCalcFields = [](TClientDataSet& d) {
        // Both amounts are read once as Money, null counting as zero, because the line's own value
        // further down is picked from the same pair.
        const Money c = Dinheiro(d, "VALOR_CREDITO"), b = Dinheiro(d, "VALOR_DEBITO");
        d.FieldByName(QStringLiteral("xValor_Credito")).SetAsMoney(c);
        d.FieldByName(QStringLiteral("xValor_Debito")).SetAsMoney(b);
        d.FieldByName(QStringLiteral("xSaldo")).SetAsMoney(Dinheiro(d, "SALDO"));
        TField* t = d.FindField(QStringLiteral("TIPO"));
        // Trimming lets a padded "C " match. A result without TIPO, or with any other letter, is
        // treated as a debit line.
        const bool credito = t && t->AsString().trimmed() == QLatin1String("C");
        // A line with TIPO C, credit 150.00 and debit 0 gives xValor 150.00 and "Crédito"; one
        // with TIPO D and debit 40.00 gives 40.00 and "Débito".
        d.FieldByName(QStringLiteral("xValor")).SetAsMoney(credito ? c : b);
        d.FieldByName(QStringLiteral("xCredDeb")).SetValue(credito ? QStringLiteral("Crédito") : QStringLiteral("Débito"));
    };
}

// The statement's columns; `agrupado` sums credits and debits with no line id or document,
// and `descricao` is what the grouped lines show as their description.
QString ColunasExtrato(bool comSaldo, bool agrupado, const QString& descricao = QStringLiteral("BCE.DESCRICAO"))
{
    // Column order matters: Periodo sorts its grouped form by position. With the balance columns,
    // seven account columns come first, DATA and SALDO are 8 and 9, the line's id, date, document
    // and description are 10 to 13, and credit and debit are 14 and 15. A column inserted before
    // them shifts that sort without an error.
    QString c = QStringLiteral("select B.CODIGO, B.NOME, BC.ID_EMPRESA, BC.ID_BANCO, BC.AGENCIA, BC.NUM_CONTA, BC.CORRENTISTA, ");
    // These two columns depend on the BCSD join added further down under the same flag; one
    // without the other makes the statement invalid.
    if (comSaldo) c += QStringLiteral("BCSD.DATA, BCSD.SALDO, ");
    if (agrupado)
        c += QStringLiteral("cast(0 as integer) as ID_EXTRATO, BCE.DATA as DATA_EXTRATO, cast('' as varchar(50)) as DOCUMENTO, ")
             + descricao
             + QStringLiteral(" as DESCRICAO, sum(BCE.VALOR_CREDITO) as VALOR_CREDITO, sum(BCE.VALOR_DEBITO) as VALOR_DEBITO, ");
    else
        c += QStringLiteral("BCE.ID as ID_EXTRATO, BCE.DATA as DATA_EXTRATO, BCE.DOCUMENTO, BCE.DESCRICAO, BCE.VALOR_CREDITO, "
                            "BCE.VALOR_DEBITO, ");
    // Type, account plan and cheque number stay separate columns in the grouped form too, so lines
    // that differ in one of them are not summed together.
    c += QStringLiteral("BCE.TIPO, BCE.ID_PLANO_CONTA as ID_PLANO_CONTA_EXTRATO, PC.DESCRICAO as PLANOCONTA_DESCRICAO, "
                        "PC.CONTA as PLANOCONTA_CONTA, BCE.NUM_CHEQUE as NUM_CHEQUE from BANCO_CONTA BC "
                        "join BANCO_CONTA_EXTRATO BCE on (BCE.ID_BANCO_CONTA = BC.ID) ");
    // A line is listed only when its day has a stored balance.
    if (comSaldo) c += QStringLiteral("join BANCO_CONTA_SALDO_DIA BCSD on (BCSD.ID_BANCO_CONTA = BC.ID and BCSD.DATA = BCE.DATA) ");
    // Left joins keep a line whose bank or account plan is not found. The text ends in a space
    // because the callers append their "where" directly.
    c += QStringLiteral("left join BANCO B on (B.ID = BC.ID_BANCO) left join PLANO_CONTA PC on (PC.ID = BCE.ID_PLANO_CONTA) ");
    return c;
}

// Builds the statement between two dates, both included, for lines or for daily groups. When
// agrupado is false, descricao has no effect, which is why the line reports pass an empty one.
SqlFragment Periodo(bool agrupado, const QString& descricao, const SqlFragment& condicao, const QDate& inicio, const QDate& fim)
{
    SqlFragment s(ColunasExtrato(true, agrupado, descricao) + QStringLiteral("where BCE.DATA >= ? and BCE.DATA <= ?"), {inicio, fim});
    // The caller's condition goes in before the grouping and the order, so it filters single lines
    // before they are summed, and its values follow the two dates just as its placeholders do.
    s.append(condicao);
    if (agrupado) {
        // Each column that ColunasExtrato selects without summing must be repeated in this list,
        // constants aside; a column added there and not here makes the database refuse the grouped
        // query. As BCE.DATA is in the list, a group never spans two days.
        s.sql += QStringLiteral(" group by B.CODIGO, B.NOME, BC.ID_EMPRESA, BC.ID_BANCO, BC.AGENCIA, BC.NUM_CONTA, BC.CORRENTISTA, "
                                "BCSD.DATA, BCSD.SALDO, BCE.DATA, ");
        // The description is grouped on only when it is a real column of the statement line. A
        // constant expression such as kSemDescricao has nothing to group by and is left out.
        if (descricao.startsWith(QLatin1String("BCE."))) s.sql += descricao + QStringLiteral(", ");
        s.sql += QStringLiteral("BCE.TIPO, BCE.ID_PLANO_CONTA, PC.DESCRICAO, PC.CONTA, BCE.NUM_CHEQUE order by BCE.DATA, 14, 15");
    } else {
        s.sql += QStringLiteral(" order by BCE.DATA, BCE.VALOR_CREDITO, BCE.VALOR_DEBITO");
    }
    return s;
}

// Stands in for the description when grouping by account plan. As it does not start with "BCE.",
// Periodo keeps it out of the group by, so lines with different descriptions can fall into one
// row.
const QString kSemDescricao = QStringLiteral("cast('' as varchar(100))");

}  // namespace rel_contas

// The selections below dereference the datasets created here, so this has to run before any of
// them.
void TDMRelClient::criaDataSetsContas()
{
    cdsExtratoBancario = AddRelDataSet(QStringLiteral("cdsExtratoBancario"));
    rel_contas::CamposExtrato(cdsExtratoBancario);
    cdsRelChequesEmitidos = AddRelDataSet(QStringLiteral("cdsRelChequesEmitidos"));
    cdsRelChequesEmitidos->AddCalcField(QStringLiteral("xStatus"), TFieldType::ftString, 15).SetDisplayLabel(QStringLiteral("Status"));
    cdsRelChequesEmitidos->AddCalcField(QStringLiteral("xValor"), TFieldType::ftFloat).SetDisplayLabel(QStringLiteral("Valor"));
    // The cheque's value in the total of its status (the other three 0; an unknown status in none).
    static const std::pair<const char*, const char*> totais[] = {
        {"A", "xTotalAberto"}, {"C", "xTotalCompensado"}, {"S", "xTotalSustado"}, {"X", "xTotalCancelado"}};
    // The table drives both the creation of the total fields and their calculation, so a new
    // status total needs just one more row in it. The status text comes separately from
    // TextoStatusChequeInterno.
    for (const auto& [status, nome] : totais) {
        TField& f = cdsRelChequesEmitidos->AddCalcField(QString::fromLatin1(nome), TFieldType::ftBCD);
        f.Def().precision = 2;
        f.SetDisplayFormat(QStringLiteral("#,##0.00"));
    }
    // The handler runs after this function has returned. It can still read totais without
    // capturing it because the table is static.
    cdsRelChequesEmitidos->OnCalcFields = [](TClientDataSet& d) {
        TField* s = d.FindField(QStringLiteral("STATUS"));
        const QString status = s ? s->AsString().trimmed() : QString();
        d.FieldByName(QStringLiteral("xStatus")).SetValue(TDMClient2::TextoStatusChequeInterno(status));
        d.FieldByName(QStringLiteral("xValor")).SetValue(rel_contas::emReais(d, "VALOR"));
        TField* v = d.FindField(QStringLiteral("VALOR"));
        const Money valor = v && !v->IsNull() ? v->AsMoney() : Money();
        // All four totals are written for each cheque, with zero where the status differs, so
        // adding up a column gives that status's total. A cheque of 250.00 with status C puts
        // 250.00 in xTotalCompensado.
        for (const auto& [st, nome] : totais)
            d.FieldByName(QString::fromLatin1(nome)).SetValue(QVariant::fromValue(status == QLatin1String(st) ? valor : Money()));
    };
}

bool TDMRelClient::SelecionaRelExtatoBancario(const SqlFragment& pSqlComp, const QDate& dInicio, const QDate& dFim)
{
    return Seleciona(*cdsExtratoBancario, rel_contas::Periodo(false, QString(), pSqlComp, dInicio, dFim),
                     QStringLiteral("Relatório de Extrato Bancário"));
}

bool TDMRelClient::SelecionaRelExtatoBancarioAgrupadoDescricao(const SqlFragment& pSqlComp, const QDate& dInicio, const QDate& dFim)
{
    return Seleciona(*cdsExtratoBancario, rel_contas::Periodo(true, QStringLiteral("BCE.DESCRICAO"), pSqlComp, dInicio, dFim),
                     QStringLiteral("Relatório de Extrato Bancário agrupado descrição"));
}

// Differs from the grouping by description only in the expression passed: debits of 30.00 and
// 20.00 under one account plan on one day make a row of 50.00 even when their descriptions differ.
bool TDMRelClient::SelecionaRelExtatoBancarioAgrupadoPlanoConta(const SqlFragment& pSqlComp, const QDate& dInicio, const QDate& dFim)
{
    return Seleciona(*cdsExtratoBancario, rel_contas::Periodo(true, rel_contas::kSemDescricao, pSqlComp, dInicio, dFim),
                     QStringLiteral("Relatório de Extrato Bancário agrupado plano de conta"));
}

// Takes everything up to dData, with no start date and no balance join, so lines on days without a
// stored balance are listed and the result has no SALDO. Nothing here tests whether a line is
// reconciled; such a limit has to come in pSqlComp.
bool TDMRelClient::SelecionaRelExtatoBancarioTotalAConciliar(const SqlFragment& pSqlComp, const QDate& dData)
{
    SqlFragment s(rel_contas::ColunasExtrato(false, false) + QStringLiteral("where BCE.DATA <= ?"), {dData});
    s.append(pSqlComp);
    s.sql += QStringLiteral(" order by BCE.DATA, BCE.VALOR_CREDITO, BCE.VALOR_DEBITO");
    return Seleciona(*cdsAuxiliar, s, QStringLiteral("Relatório de Extrato Bancário"));
}

// Uses the same cdsAuxiliar as the listing above, so it must not be called while those rows are
// still being read.
Money TDMRelClient::SelecionaSaldoTotalAComciliar(const SqlFragment& pSqlComp, const QDate& dData)
{
    // The bank and account plan joins add nothing to the sums, but they keep the aliases B and PC
    // valid, so a condition written for the listing also works here.
    SqlFragment s(QStringLiteral("select sum(BCE.VALOR_DEBITO) as VALOR_DEBITO, sum(BCE.VALOR_CREDITO) as VALOR_CREDITO "
                                 "from BANCO_CONTA BC join BANCO_CONTA_EXTRATO BCE on (BCE.ID_BANCO_CONTA = BC.ID) "
                                 "left join BANCO B on (B.ID = BC.ID_BANCO) left join PLANO_CONTA PC on (PC.ID = BCE.ID_PLANO_CONTA) "
                                 "where BCE.DATA <= ?"),
                  {dData});
    s.append(pSqlComp);
    // A failed query and an empty result both give zero, so the caller cannot tell them apart. A
    // sum over no lines still returns one row holding null, which Dinheiro turns into zero.
    if (!Seleciona(*cdsAuxiliar, s, QStringLiteral("Relatório de Extrato Bancário")) || cdsAuxiliar->IsEmpty()) return Money();
    return rel_contas::Dinheiro(*cdsAuxiliar, "VALOR_DEBITO");
}

// The same rows as SelecionaRelExtatoBancario for the same arguments, but loaded into cdsAuxiliar,
// leaving cdsExtratoBancario untouched.
bool TDMRelClient::SelecionaRelExtatoBancarioAConciliar(const SqlFragment& pSqlComp, const QDate& dInicio, const QDate& dFim)
{
    return Seleciona(*cdsAuxiliar, rel_contas::Periodo(false, QString(), pSqlComp, dInicio, dFim),
                     QStringLiteral("Relatório de Extrato Bancário"));
}

Money TDMRelClient::SelecionaSaldoAComciliar(const SqlFragment& pSqlComp, const QDate& dInicio, const QDate& dFim)
{
    // The balance join looks idle but keeps this sum in step with
    // SelecionaRelExtatoBancarioAConciliar, which lists only days with a stored balance. A debit
    // of 80.00 on a day without one counts in SelecionaSaldoTotalAComciliar and not here.
    SqlFragment s(QStringLiteral("select sum(BCE.VALOR_DEBITO) as VALOR_DEBITO from BANCO_CONTA BC "
                                 "join BANCO_CONTA_EXTRATO BCE on (BCE.ID_BANCO_CONTA = BC.ID) "
                                 "join BANCO_CONTA_SALDO_DIA BCSD on (BCSD.ID_BANCO_CONTA = BC.ID and BCSD.DATA = BCE.DATA) "
                                 "left join BANCO B on (B.ID = BC.ID_BANCO) left join PLANO_CONTA PC on (PC.ID = BCE.ID_PLANO_CONTA) "
                                 "where BCE.DATA >= ? and BCE.DATA <= ?"),
                  {dInicio, dFim});
    s.append(pSqlComp);
    if (!Seleciona(*cdsAuxiliar, s, QStringLiteral("Relatório de Extrato Bancário")) || cdsAuxiliar->IsEmpty()) return Money();
    return rel_contas::Dinheiro(*cdsAuxiliar, "VALOR_DEBITO");
}

namespace rel_contas {

// A cheque needs its book and the book's account to be listed, while a missing bank only leaves
// the bank columns null. The closing condition on CI.ID gives later conditions a "where" to attach
// to with "and".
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

namespace rel_contas {
// The current company's own cheques: another company's are not its to list, print or pay with.
SqlFragment ChequesDaEmpresa(const QString& mais = QString(), const QVariantList& valores = {})
{
    // The company comes first because its placeholder precedes those in mais; valores must follow
    // the order of the placeholders there. Without DMClient the id 0 is bound, so the company
    // restriction stays in the query.
    QVariantList v{DMClient ? DMClient->idEmpresa_DM : 0};
    v += valores;
    return SqlFragment(kCheques + QStringLiteral(" and CI.ID_EMPRESA = ?") + mais, v);
}
}  // namespace rel_contas

bool TDMRelClient::SelectionaRelChequeInternosEmitidos(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem)
{
    return Seleciona(*cdsRelChequesEmitidos, MontaSQL(rel_contas::ChequesDaEmpresa(), sSqlCompl, sSqlOrdem),
                     QStringLiteral("Seleciona Rel Cheques Emitidos"));
}

// Cheques due on dVencimento itself are included, and those without a due date drop out, since a
// comparison with null is not true in SQL.
bool TDMRelClient::SelectionaRelChequeInternosEmitidosAteVencimento(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem,
                                                                    const QDate& dVencimento)
{
    return Seleciona(*cdsRelChequesEmitidos,
                     MontaSQL(rel_contas::ChequesDaEmpresa(QStringLiteral(" and CI.VENCIMENTO <= ?"), {dVencimento}),
                              sSqlCompl, sSqlOrdem),
                     QStringLiteral("Seleciona Rel Cheques Emitidos"));
}

// Sums the cheques with status A, the ones the listing totals in xTotalAberto. The company is an
// argument here, not the current one that ChequesDaEmpresa binds.
Money TDMRelClient::PegarValorChequeACompensarConta(int iID_Banco_Conta, int iID_Empresa, const QDate& dVencimento)
{
    // The account is reached through the cheque book, as the cheque is tied to its book. The
    // coalesce makes a sum over no cheques come back as 0.
    const QVariant v = ConsultaValor(
        QStringLiteral("select coalesce(sum(CI.VALOR), 0) from CHEQUE_INTERNO CI join CHEQUE_TALAO CT on (CT.ID = "
                       "CI.ID_CHEQUE_TALAO) where CI.ID <> 0 and CI.STATUS = 'A' and CT.ID_BANCO_CONTA = ? and CI.ID_EMPRESA = ? "
                       "and CI.VENCIMENTO <= ?"),
        {iID_Banco_Conta, iID_Empresa, dVencimento}, QStringLiteral("Pega Valor Cheque a Compensar"));
    return v.isNull() ? Money() : Money::parse(v.toString());
}
