// The second client data module's routines of bank accounts (BANCO_CONTA), statement lines
// (BANCO_CONTA_EXTRATO) and daily balances (BANCO_CONTA_SALDO_DIA): the balance rules, the
// rebuilding of a period's balances, the selections and the reversal of the payable
// payments that came from a statement line.
#include "data/finance/CaixaDia.h"
#include "data/finance/ChequesComum.h"
#include "data/finance/LancamentosComum.h"

#include "data/ExclusaoAuditada.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Cursor.h"
#include "platform/DataSetProvider.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <malloc.h>
#include <map>
#include <set>

namespace lc = lancamentos_comum;
namespace chc = cheques_comum;

namespace contas_bancarias {

const QString kRotuloSaldo = QStringLiteral("Grava Saldo da Conta Diário ");
const QString kModulo = QStringLiteral("Modulo - Contas Bancárias");
// Attempts at a rebuild when another station holds the same account. The wait grows by 20 ms each
// time, so 19 waits of 20 to 380 ms add up to 3.8 seconds at most before the error is shown.
constexpr int kTentativas = 20;

// Prefers the database's own message; the general text serves when the driver gave none, so that
// the exception does not carry an empty message.
QString textoErroConta(const QSqlError& e)
{
    const QString t = e.databaseText().trimmed();
    return t.isEmpty() ? e.text().trimmed() : t;
}

// Prepares a statement on the connection; raises EDatabaseError (CaixaDia::EConflito for a
// row another station holds or changed).
void preparaConta(QSqlQuery& q, const QString& sql)
{
    // Rows are read once from first to last, so the driver need not keep them for going back. It
    // has to be set before the query runs.
    q.setForwardOnly(true);
    // Numeric columns arrive with their full digits instead of passing through a double, which
    // could change the cents of a sum.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql)) {
        const QSqlError e = q.lastError();
        throw EDatabaseError(textoErroConta(e), e.nativeErrorCode());
    }
}

// Values go by position, so the list must have the order of the question marks in the SQL. A query
// prepared once can be run again with new values, as RefazSaldos does for each day.
void executaConta(QSqlQuery& q, const QVariantList& valores)
{
    for (int i = 0; i < valores.size(); ++i) q.bindValue(i, TDataSetProvider::ToDatabase(valores[i], TFieldType::ftUnknown));
    if (!q.exec()) {
        const QSqlError e = q.lastError();
        // The conflict is told apart from other errors because GravaSaldoContaDia tries again on
        // EConflito and gives up on the rest.
        if (CaixaDia::EhConflito(textoErroConta(e), e.nativeErrorCode()))
            throw CaixaDia::EConflito(textoErroConta(e), e.nativeErrorCode());
        throw EDatabaseError(textoErroConta(e), e.nativeErrorCode());
    }
}

// Fetches every row of an executed query (a "with lock" takes its lock as each row comes).
void leTudo(QSqlQuery& q)
{
    while (q.next()) {}
    // next() returns false at the end of the rows and also on a failure. Without this look at
    // lastError a lock that was refused would pass for one that was taken.
    const QSqlError e = q.lastError();
    if (e.isValid() && e.type() != QSqlError::NoError) {
        if (CaixaDia::EhConflito(textoErroConta(e), e.nativeErrorCode()))
            throw CaixaDia::EConflito(textoErroConta(e), e.nativeErrorCode());
        throw EDatabaseError(textoErroConta(e), e.nativeErrorCode());
    }
}

// The progress window of a rebuild, through the dialog service, closed when it goes.
class JanelaSaldo {
public:
    // With mostrar false every method does nothing, so RefazSaldos can take a window by reference
    // without asking whether one is on the screen.
    explicit JanelaSaldo(bool mostrar) : mostrar_(mostrar)
    {
        if (!mostrar_) return;
        Dialogs().ProgressShown(kModulo, QStringLiteral("Aguarde... refazendo o saldo do Período !!!"));
        // Lets the window paint before the work starts, as the rebuild runs on this same thread.
        QCoreApplication::processEvents();
    }
    ~JanelaSaldo()
    {
        if (mostrar_) Dialogs().ProgressClosed(kModulo);
    }
    // A copy would close the window a second time in its destructor, so copying is ruled out.
    JanelaSaldo(const JanelaSaldo&) = delete;
    JanelaSaldo& operator=(const JanelaSaldo&) = delete;
    void Avanca()
    {
        if (mostrar_) QCoreApplication::processEvents();
    }
    // Keeps the final message up for esperaMs while events are still handled; the short sleep
    // avoids a busy loop. 100 ms make about five turns, and 0 returns after the first test.
    void Concluida(int esperaMs)
    {
        if (!mostrar_) return;
        Dialogs().ProgressShown(kModulo, QStringLiteral("Saldo refeito com sucesso !!!"));
        QElapsedTimer relogio;
        relogio.start();
        while (relogio.elapsed() < esperaMs) {
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
    }

private:
    bool mostrar_;
};

// The reconciled balances of one account from a day on: the balance carried into `inicio`
// and each later day's movement, so that the balance of any day is one lookup.
class SaldosConta {
public:
    // Only reconciled lines count. The first sum is everything before `inicio`; the second has no
    // end date, so the same object also answers for days after the period. With 500 carried in,
    // +200 on day 3 and -50 on day 5, base_ is 500 and saldos_ holds 700 for day 3 and 650 for day
    // 5.
    SaldosConta(QSqlDatabase db, int conta, const QDate& inicio)
    {
        QSqlQuery anterior(db);
        preparaConta(anterior, QStringLiteral("select sum(VALOR_CREDITO), sum(VALOR_DEBITO) from BANCO_CONTA_EXTRATO "
                                              "where ID_BANCO_CONTA = ? and CONCILIADO = 'S' and DATA < ?"));
        executaConta(anterior, {conta, inicio});
        if (anterior.next()) base_ = lc::DinheiroDe(anterior.value(0)) - lc::DinheiroDe(anterior.value(1));
        QSqlQuery dias(db);
        preparaConta(dias, QStringLiteral("select DATA, sum(VALOR_CREDITO), sum(VALOR_DEBITO) from BANCO_CONTA_EXTRATO "
                                          "where ID_BANCO_CONTA = ? and CONCILIADO = 'S' and DATA >= ? group by DATA"));
        executaConta(dias, {conta, inicio});
        // The running total needs the days in ascending order. The query groups without an order
        // by, so the map does the sorting before the totals are accumulated.
        Money acumulado = base_;
        std::map<QDate, Money> movimento;
        while (dias.next()) movimento[dias.value(0).toDate()] = lc::DinheiroDe(dias.value(1)) - lc::DinheiroDe(dias.value(2));
        for (const auto& [dia, valor] : movimento) {
            acumulado += valor;
            saldos_[dia] = acumulado;
        }
    }
    // The balance at the end of `dia` (on or after the start).
    Money Saldo(const QDate& dia) const
    {
        // upper_bound finds the first day after `dia`, and the entry before it is the last
        // movement up to that day. In the example of 500, 700 and 650, day 2 gives the base 500,
        // day 4 gives 700 and day 9 gives 650.
        auto it = saldos_.upper_bound(dia);
        if (it == saldos_.begin()) return base_;
        return std::prev(it)->second;
    }

private:
    Money base_;
    std::map<QDate, Money> saldos_;
};

// An account and a day on which it has statement lines.
struct Par {
    int conta;
    QDate dia;
};

// One rebuild inside the running transaction: locks the accounts, clears and writes the
// period's balances and refreshes the later ones. The accounts `contasSempre` are rebuilt
// even without a day in `pares`. Raises on a database error.
void RefazSaldos(QSqlDatabase db, const std::vector<Par>& pares, const QDate& inicio, const QDate& fim, JanelaSaldo& janela,
                 const std::vector<int>& contasSempre)
{
    std::map<int, std::vector<QDate>> porConta;
    // The bare porConta[conta] creates an entry with no days. Such an account is locked and its
    // period cleared, but nothing is inserted, which is how a balance left without lines
    // disappears. Zero and negative identifiers mean no particular account and are skipped.
    for (int conta : contasSempre)
        if (conta > 0) porConta[conta];
    // Each pair must come only once, since one row is inserted per day; the group by in the
    // caller's selection sees to that.
    for (const Par& p : pares) porConta[p.conta].push_back(p.dia);

    // Accounts in ascending order, so two stations never wait on each other crosswise.
    QSqlQuery trava(db);
    // All the accounts are locked before the first balance is removed, and the locks last until
    // the caller ends the transaction. A second station rebuilding one of these accounts meets a
    // conflict here instead of mixing its rows with these.
    preparaConta(trava, QStringLiteral("select ID from BANCO_CONTA where ID = ? with lock"));
    for (const auto& [conta, dias] : porConta) {
        executaConta(trava, {conta});
        leTudo(trava);
    }

    QSqlQuery limpa(db), insere(db), posteriores(db), atualiza(db);
    // Prepared once and run for every account and day. The delete covers the whole period, both
    // ends included, so the inserts cannot meet an older row of the same day.
    preparaConta(limpa, QStringLiteral("delete from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = ? and DATA between ? and ?"));
    preparaConta(insere, QStringLiteral("insert into BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA, DATA, SALDO) values (?, ?, ?)"));
    preparaConta(posteriores, QStringLiteral("select DATA from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = ? and DATA > ? "
                                             "order by DATA"));
    preparaConta(atualiza, QStringLiteral("update BANCO_CONTA_SALDO_DIA set SALDO = ? where ID_BANCO_CONTA = ? and DATA = ?"));
    for (const auto& [conta, dias] : porConta) {
        executaConta(limpa, {conta, inicio, fim});
        // Built after the lock and once per account, so that each day below costs a lookup and not
        // another sum over the statement.
        const SaldosConta saldos(db, conta, inicio);
        for (const QDate& dia : dias) {
            // The days come from all lines but the balance from the reconciled ones. A day with
            // only unreconciled lines therefore gets a row too, repeating the balance carried from
            // before.
            executaConta(insere, {conta, dia, saldos.Saldo(dia).toSqlText(2)});
            janela.Avanca();
        }
        // The stored balances after the period include its lines: bring them up to date.
        executaConta(posteriores, {conta, fim});
        // The list is read to its end before the updates start, so the table is not changed under
        // an open cursor. Only days already stored are updated; no new day is created after the
        // period.
        std::vector<QDate> depois;
        while (posteriores.next()) depois.push_back(posteriores.value(0).toDate());
        for (const QDate& dia : depois) executaConta(atualiza, {saldos.Saldo(dia).toSqlText(2), conta, dia});
    }
}

// Credits minus debits of the lines of a query with the conditions; 0 when none or on error.
Money SomaLinhas(TDMClientBase& modulo, const QString& condicao, const QVariantList& valores, const QString& rotulo)
{
    QVariantList linha;
    if (!lc::ConsultaLinha(modulo,
                           QStringLiteral("select sum(VALOR_CREDITO), sum(VALOR_DEBITO) from BANCO_CONTA_EXTRATO where ")
                               + condicao,
                           valores, rotulo, linha))
        return Money();
    if (linha.size() < 2) return Money();
    return lc::DinheiroDe(linha[0]) - lc::DinheiroDe(linha[1]);
}

}  // namespace contas_bancarias

namespace cb = contas_bancarias;

// ====================================================================== balances

bool TDMClient2::GravaSaldoContaDia(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl,
                                    bool bMostraMensagem, int iID_Banco_Conta)
{
    // pSqlCompl joins both selections, so it must begin with " and" and name only the aliases bc
    // and bce. A condition on bce in the second one discards the days without lines, as its outer
    // join leaves bce null there. iID_Banco_Conta does not narrow this selection; when only one
    // account is wanted, the condition has to say so.
    SqlFragment selecao(QStringLiteral("select bce.ID_BANCO_CONTA, bce.DATA from BANCO_CONTA_EXTRATO bce "
                                       "join BANCO_CONTA bc on (bc.ID = bce.ID_BANCO_CONTA) where bce.DATA between ? and ?"),
                        {pDtInicio, pDtFim});
    selecao.append(pSqlCompl);
    selecao.sql += QStringLiteral(" group by bce.ID_BANCO_CONTA, bce.DATA order by bce.ID_BANCO_CONTA, bce.DATA");
    // Over every account, those that kept a stored balance in the period are rebuilt too: a
    // day whose last line was removed then loses its balance, as in the one-account call.
    SqlFragment guardadas(QStringLiteral("select distinct bc.ID from BANCO_CONTA bc "
                                         "join BANCO_CONTA_SALDO_DIA bcs on (bcs.ID_BANCO_CONTA = bc.ID) "
                                         "left join BANCO_CONTA_EXTRATO bce on (bce.ID_BANCO_CONTA = bc.ID and bce.DATA = bcs.DATA) "
                                         "where bcs.DATA between ? and ?"),
                          {pDtInicio, pDtFim});
    guardadas.append(pSqlCompl);

    bool resultado = false;
    {
        HourglassCursor cursor;
        cb::JanelaSaldo janela(false);
        std::unique_ptr<cb::JanelaSaldo> mostrada;
        // The loop has no end condition of its own: success, an empty period and errors leave by
        // break, and only a conflict goes round again. Each turn opens a new transaction and reads
        // the pairs afresh, since the other station may have changed the lines meanwhile.
        for (int tentativa = 1;; ++tentativa) {
            TTransacao t(server_);
            try {
                // The pairs are read in the transaction that writes them.
                TClientDataSet& aux = lc::Rascunho(*cdsAuxiliar__);
                const bool linhas = Seleciona(aux, selecao, cb::kRotuloSaldo);
                // Seleciona returns false both when there are no rows and when the reading failed.
                // A dataset left inactive tells the failure from the empty result.
                if (!linhas && !aux.Active()) {
                    t.Rollback();  // a failed reading (its message shown) dooms a caller's transaction
                    break;
                }
                std::vector<cb::Par> pares;
                if (linhas)
                    for (aux.First(); !aux.Eof(); aux.Next())
                        pares.push_back({aux.Fields(0).AsInteger(), aux.Fields(1).AsDate()});
                aux.Close();
                // The identifier enters the list even when it is zero or negative; RefazSaldos
                // ignores it then. With one account given, it is rebuilt even if no line is left
                // in the period.
                std::vector<int> sempre{iID_Banco_Conta};
                if (iID_Banco_Conta <= 0) {
                    const bool restos = Seleciona(lc::Rascunho(aux), guardadas, cb::kRotuloSaldo);
                    if (!restos && !aux.Active()) {
                        t.Rollback();
                        break;
                    }
                    if (restos)
                        for (aux.First(); !aux.Eof(); aux.Next()) sempre.push_back(aux.Fields(0).AsInteger());
                    aux.Close();
                    // The size is 1 when the stored balances added no account to the one entry
                    // placed above. With no lines either, there is nothing to clear or write.
                    if (!linhas && sempre.size() == 1) {
                        t.Commit();  // nothing in the period: nothing written, a caller's transaction goes on
                        break;
                    }
                }
                // Created at the first attempt that has days to write and kept outside the loop,
                // so a retry goes on with the same window instead of opening another.
                if (bMostraMensagem && !mostrada && !pares.empty()) mostrada = std::make_unique<cb::JanelaSaldo>(true);
                cb::RefazSaldos(server_->Conexao(), pares, pDtInicio, pDtFim, mostrada ? *mostrada : janela, sempre);
                t.Commit();
                resultado = true;
                // The success message comes after the commit, so the wait for the user does not
                // hold the account locks.
                if (mostrada) mostrada->Concluida(iEsperaSaldoRefeitoMs);
                break;
            } catch (const CaixaDia::EConflito& e) {
                // Another station is rebuilding the same account: once it is done, again.
                t.Rollback();
                // Tries again only while t.Externa() holds and attempts remain. In the other cases
                // the conflict is reported and the method returns false.
                if (!t.Externa() || tentativa >= cb::kTentativas) {
                    // The hourglass is taken off before the message, which waits for the user.
                    cursor.restore();
                    MostraErroSQL(cb::kRotuloSaldo, e.message());
                    break;
                }
                QThread::msleep(unsigned(20 * tentativa));
            } catch (const EKorva& e) {
                t.Rollback();
                cursor.restore();
                MostraErroSQL(cb::kRotuloSaldo, e.message());
                break;
            }
        }
    }
    // Reached on every path that leaves the loop, so the shared auxiliary dataset is not left open
    // with the pairs of a rebuild.
    if (cdsAuxiliar__) cdsAuxiliar__->Close();
    // Asks the C library to give the freed heap memory back to the system after a rebuild that may
    // have held many rows.
    malloc_trim(0);
    return resultado;
}

// Sums every line of the account, reconciled or not and whatever its date. With +100 reconciled on
// day 1 and -30 unreconciled on day 2 it gives 70, while PegaSaldoContaDia for day 2 gives 100 and
// PegaValorCredDeb_Conta_Dia for day 2 gives -30. In all three methods a zero may also mean that
// the query failed.
Money TDMClient2::PegaSaldoConta(int iID_Banco_Conta)
{
    return cb::SomaLinhas(*this, QStringLiteral("ID_BANCO_CONTA = ?"), {iID_Banco_Conta}, QStringLiteral("Verifica Saldo Crédito."));
}

// Computed from the statement lines, not from the stored balances, so it is right even when the
// period has not been rebuilt. The day itself is included.
Money TDMClient2::PegaSaldoContaDia(int iID_Banco_Conta, const QDate& dDia)
{
    return cb::SomaLinhas(*this, QStringLiteral("ID_BANCO_CONTA = ? and DATA <= ? and CONCILIADO = 'S'"), {iID_Banco_Conta, dDia},
                          QStringLiteral("Verifica Saldo Conta Bancária."));
}

// The movement of one day alone, with no carried balance and with unreconciled lines included.
Money TDMClient2::PegaValorCredDeb_Conta_Dia(int iID_Banco_Conta, const QDate& dDia)
{
    return cb::SomaLinhas(*this, QStringLiteral("ID_BANCO_CONTA = ? and DATA = ?"), {iID_Banco_Conta, dDia},
                          QStringLiteral("Verifica Saldo Conta Bancária."));
}

// Reads the stored balance nearest before dDia, the day itself excluded: with balances on days 3
// and 5, asking for day 5 gives that of day 3. It depends on GravaSaldoContaDia having run, and
// returns zero when nothing is stored earlier.
Money TDMClient2::SelecionaUltimoSaldoContaDia(int iID_Banco_Conta, const QDate& dDia)
{
    QVariantList linha;
    if (!lc::ConsultaLinha(*this,
                           QStringLiteral("select first 1 SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = ? and DATA < ? "
                                          "order by DATA desc"),
                           {iID_Banco_Conta, dDia}, QStringLiteral("Seleciona Ultimo Saldo Dia Conta"), linha))
        return Money();
    return linha.isEmpty() ? Money() : lc::DinheiroDe(linha[0]);
}

// False also results from a failed query, so it does not prove that the day has no balance.
bool TDMClient2::VerSaldoContaDiaExiste(int iID_Banco_Conta, const QDate& dDia, const SqlFragment&)
{
    QVariantList linha;
    if (!lc::ConsultaLinha(*this, QStringLiteral("select 1 from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = ? and DATA = ?"),
                           {iID_Banco_Conta, dDia}, QStringLiteral("Verifica se Saldo Conta Bancária Dia existe."), linha))
        return false;
    return !linha.isEmpty();
}

// ====================================================================== statement lines and accounts

void TDMClient2::cdsBanco_Conta_ExtratoCalcFields(TClientDataSet& ds)
{
    const Money credito = lc::Valor(ds, "VALOR_CREDITO");
    const Money debito = lc::Valor(ds, "VALOR_DEBITO");
    lc::Calcula(ds, "xValor_Credito", lc::Dinheiro(credito));
    lc::Calcula(ds, "xValor_Debito", lc::Dinheiro(debito));
    // Only TIPO "C" is a credit; any other content, an empty one included, is shown as a debit and
    // takes xValor from the debit column.
    const bool credita = chc::Texto(ds, "TIPO") == QLatin1String("C");
    lc::Calcula(ds, "xValor", lc::Dinheiro(credita ? credito : debito));
    lc::Calcula(ds, "xCredDeb", credita ? QStringLiteral("C") : QStringLiteral("D"));
    lc::Calcula(ds, "xTexto", credita ? QStringLiteral("Crédito(s)") : QStringLiteral("Débito(s)"));
    lc::Calcula(ds, "xConciliado",
                chc::Texto(ds, "CONCILIADO") == QLatin1String("S") ? QStringLiteral("Conciliado") : QStringLiteral("A Conciliar"));
}

bool TDMClient2::SelecionaContaBancoExtratoPeriodo(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl)
{
    SqlFragment sql(QStringLiteral("select BCE.* from BANCO_CONTA_EXTRATO BCE where BCE.DATA between ? and ?"),
                    {pDtInicio, pDtFim});
    // The condition must begin with " and" and use the alias BCE where it names the table. The
    // order is added afterwards, so the fragment must not bring one.
    sql.append(pSqlCompl);
    sql.sql += QStringLiteral(" order by BCE.DATA, BCE.VALOR_CREDITO, BCE.VALOR_DEBITO");
    return Seleciona(*cdsBanco_Conta_Extrato, sql, QStringLiteral("Relatório Banco Conta Extrato Período 1"));
}

bool TDMClient2::SelecionaContaBancoExtratoID(int pID)
{
    return Seleciona(*cdsBanco_Conta_Extrato, QStringLiteral("select * from BANCO_CONTA_EXTRATO where ID = ?"), {pID},
                     QStringLiteral("Relatório Banco Conta Extrato ID 1"));
}

// Lists stored balances only, so days that GravaSaldoContaDia has not written are missing rather
// than computed. The joins are inner: an account whose bank is not registered does not appear.
bool TDMClient2::SelecionaContaBancoSaldoPeriodo(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl)
{
    SqlFragment sql(QStringLiteral("select B.CODIGO, B.NOME, BC.ID_EMPRESA, BC.ID_BANCO, BC.AGENCIA, BC.NUM_CONTA, "
                                   "BC.CORRENTISTA, BCSD.DATA, BCSD.SALDO from BANCO_CONTA_SALDO_DIA BCSD "
                                   "join BANCO_CONTA BC on (BC.ID = BCSD.ID_BANCO_CONTA) join BANCO B on (B.ID = BC.ID_BANCO) "
                                   "where BCSD.DATA between ? and ?"),
                    {pDtInicio, pDtFim});
    sql.append(pSqlCompl);
    sql.sql += QStringLiteral(" group by B.CODIGO, B.NOME, BC.ID_EMPRESA, BC.ID_BANCO, BC.AGENCIA, BC.NUM_CONTA, BC.CORRENTISTA, "
                              "BCSD.DATA, BCSD.SALDO order by BCSD.DATA, B.NOME, BC.NUM_CONTA");
    return Seleciona(*cdsBanco_Conta_Saldos, sql, QStringLiteral("Relatório Banco Conta Saldo Período 1"));
}

// Deletes the line alone. The stored balances of its day and of later days keep the old amount
// until GravaSaldoContaDia rebuilds the period, and payments tied to the line are not looked at
// here.
bool TDMClient2::Excluir_Banco_Extrato(int iID_Extrato)
{
    // A line that is not there (deleted at another station) was not deleted here.
    return ExecutaAlterando(QStringLiteral("delete from BANCO_CONTA_EXTRATO where ID = ?"), {iID_Extrato},
                   QStringLiteral("Excluir Extrato Banco"));
}

// The line's DATA becomes the day of Data, so reconciling can move it to another day. The stored
// balances of both days may then be out of date, and this method does not rebuild them.
bool TDMClient2::ConciliaVencimentoExtrato(int iID_Banco_Conta_Extrato, const QDateTime& Data)
{
    HourglassCursor cursor;
    try {
        // Runs the statement directly, because the count of affected rows is what tells a
        // reconciled line from one that no longer exists. Errors, lock conflicts included, end in
        // one general message and false.
        QSqlQuery q(server_->Conexao());
        cb::preparaConta(q, QStringLiteral("update BANCO_CONTA_EXTRATO set CONCILIADO = 'S', DATA = ? where ID = ?"));
        cb::executaConta(q, {Data.date(), iID_Banco_Conta_Extrato});
        // A line that is not there (another station deleted it) was not reconciled.
        return q.numRowsAffected() > 0;
    } catch (const EKorva&) {
        cursor.restore();
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Ocorreu um erro ao conciliar o item"));
    }
    return false;
}

bool TDMClient2::SelecionarContaBancaria(const SqlFragment& sSQL_Where)
{
    SqlFragment sql(QStringLiteral("select * from BANCO_CONTA"));
    // As there is no where in the base select, the condition goes through CondicaoLivre. The order
    // is fixed here, so sSQL_Where must hold none.
    sql.append(chc::CondicaoLivre(sSQL_Where));
    sql.sql += QStringLiteral(" order by ID_BANCO, AGENCIA, NUM_CONTA, CORRENTISTA");
    chc::Renova(*this, QStringLiteral("cdsChqLookBanco"));
    return Seleciona(*cdsBanco_Conta, sql, QStringLiteral("Seleciona Banco Conta CRUD"));
}

// The bank is joined as optional: an account whose bank row is missing still comes back, with null
// name, code and URL.
bool TDMClient2::SelecionaDadosContaBancaria(int iIDConta)
{
    return Seleciona(*cdsCheque_TalaoDados,
                     QStringLiteral("select BC.ID, BC.ID_EMPRESA, BC.ID_BANCO, BC.IP_PLANO_CONTA, BC.AGENCIA, BC.NUM_CONTA, "
                                    "BC.CORRENTISTA, BC.CPF, BC.CNPJ, BC.TIPO_CONTA, BC.GERENTE, BC.CONTATO, BC.FONE1, BC.FONE2, "
                                    "BC.EMAIL1, BC.EMAIL2, BC.DATA_ABERTURA, BC.DATA_FECHAMENTO, BC.ATIVA, BC.DATA_ALT, "
                                    "B.NOME as BANCO_NOME, B.CODIGO as BANCO_CODIGO, B.URL from BANCO_CONTA BC "
                                    "left join BANCO B on (B.ID = BC.ID_BANCO) where BC.ID = ?"),
                     {iIDConta}, QStringLiteral("Seleciona Dados da Conta Bancária"));
}

// Zero stands for a bank not found, a null code and a failed query alike, so the caller cannot
// tell them apart.
int TDMClient2::PegarCodigo_BancoPeloID(int iID)
{
    QVariantList linha;
    if (!lc::ConsultaLinha(*this, QStringLiteral("select CODIGO from BANCO where ID = ?"), {iID},
                           QStringLiteral("Pega Código do Banco pelo ID "), linha))
        return 0;
    return linha.isEmpty() || linha[0].isNull() ? 0 : linha[0].toInt();
}

// The reverse of the lookup above. Where several banks share a code, the lowest ID is taken, so
// the answer is the same each time.
int TDMClient2::PegarID_BancoPeloCodigo(int iCodigo)
{
    QVariantList linha;
    if (!lc::ConsultaLinha(*this, QStringLiteral("select first 1 ID from BANCO where CODIGO = ? order by ID"), {iCodigo},
                           QStringLiteral("Pega ID do Banco pelo Codigo Bancário "), linha))
        return 0;
    return linha.isEmpty() || linha[0].isNull() ? 0 : linha[0].toInt();
}

// ====================================================================== reversal of a statement payment

bool TDMClient2::PagamentoRecebidoDoExtrato(int idExtrato, QString& texto)
{
    texto.clear();
    const QString rotulo = QStringLiteral("Pagamento do Extrato Banco");
    // Reads columns 2, 3 and 4 of the row, so each of the three selects below must keep
    // instalment, payment date and value in those positions.
    auto descreve = [](const QVariantList& l) {
        return QStringLiteral("parcela de pagamento %1, de %2, valor R$ %3")
            .arg(l[2].toString(), l[3].toDate().toString(QStringLiteral("dd/MM/yyyy")),
                 FormatCurr(QStringLiteral("#,##0.00"), lc::DinheiroDe(l[4])));
    };
    QVariantList l;
    if (!lc::ConsultaLinha(*this,
                           QStringLiteral("select first 1 ID, ID_LANCAMENTO_A_RECEBER, PARCELA_PG, DT_PAGAMENTO, VALOR "
                                          "from LANCAMENTO_A_RECEBER_PG where ID_BANCO_CONTA_EXTRATO = ? "
                                          "or ID_BANCO_CONTA_EXTRATO_JUROS = ? order by ID"),
                           {idExtrato, idExtrato}, rotulo, l))
        return false;
    // A full row means that a receivable's payment credited this line, either as its main entry or
    // as the entry of its interest. A shorter list means that no such payment was found and the
    // search goes on.
    if (l.size() >= 5) {
        texto = QStringLiteral("Atenção... Este lançamento é o crédito do pagamento ID:%1 da conta a receber ID:%2 (%3).\n"
                               "Estorne esse pagamento no Contas a Receber; o lançamento não foi excluído.")
                    .arg(l[0].toString(), l[1].toString(), descreve(l));
        return true;
    }
    // The entry of the charges a payable's payment paid beside its own entry goes only with
    // that payment (deleting the payment's entry reverses it and takes this one along).
    if (!lc::ConsultaLinha(*this,
                           QStringLiteral("select first 1 ID, ID_LANCAMENTO_A_PAGAR, PARCELA_PG, DT_PAGAMENTO, VALOR "
                                          "from LANCAMENTO_A_PAGAR_PG where ID_BANCO_CONTA_EXTRATO_JUROS = ? "
                                          "and coalesce(ID_BANCO_CONTA_EXTRATO, 0) <> ? order by ID"),
                           {idExtrato, idExtrato}, rotulo, l))
        return false;
    // A payment whose own entry is this very line is left out by the query, since
    // ExtornarPagtoVindoExtrato reverses that kind. The coalesce keeps payments with no entry of
    // their own: comparing null with <> would drop them.
    if (l.size() >= 5) {
        texto = QStringLiteral("Atenção... Este lançamento é o débito dos encargos do pagamento ID:%1 da conta a pagar ID:%2 (%3).\n"
                               "Exclua o lançamento desse pagamento ou estorne-o no Contas a Pagar; o lançamento não foi excluído.")
                    .arg(l[0].toString(), l[1].toString(), descreve(l));
        return true;
    }
    if (!lc::ConsultaLinha(*this,
                           QStringLiteral("select first 1 P.ID, C.NUM_CHEQUE, P.PARCELA_PG, P.DT_PAGAMENTO, P.VALOR "
                                          "from CHEQUE_EXTERNO_DEV_PAGTO P left join CHEQUE_EXTERNO C on C.ID = P.ID_CHEQUE_EXTERNO "
                                          "where P.ID_BANCO_CONTA_EXTRATO = ? order by P.ID"),
                           {idExtrato}, rotulo, l))
        return false;
    // The cheque is joined as optional, so a payment whose cheque row is gone is still found and
    // reported, with an empty number.
    if (l.size() >= 5)
        texto = QStringLiteral("Atenção... Este lançamento é o crédito do pagamento ID:%1 do cheque devolvido Nº %2 (%3).\n"
                               "Estorne esse pagamento no cadastro do cheque; o lançamento não foi excluído.")
                    .arg(l[0].toString(), l[1].toString(), descreve(l));
    return true;
}

// True means that the payments were reversed or that the line had none; false means that nothing
// was kept in the database. The order matters: check the user, gather the texts and payables,
// delete, audit, recompute the totals and commit.
bool TDMClient2::ExtornarPagtoVindoExtrato(int id_Banco_Conta_Extrato)
{
    TClientDataSet& ds = *cdsLancamento_A_Pagar_PG;
    // Errors of this selection reach the caller.
    ds.Close();
    ds.SetCommandText(QStringLiteral("select * from LANCAMENTO_A_PAGAR_PG where ID_BANCO_CONTA_EXTRATO = ? order by ID"));
    // The dataset is shared, so parameters of an earlier command are removed; otherwise the
    // identifier would not be the first one.
    ds.Params().Clear();
    ds.Params().Add(id_Banco_Conta_Extrato);
    ds.Open();
    if (ds.IsEmpty()) return true;

    // Every payment of the line must be the logged user's: nothing is reversed otherwise.
    const int usuario = main_ ? main_->IDUsuario : 0;
    // The whole set is checked before the first deletion, so a foreign payment in the last row
    // still leaves the earlier ones untouched.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const int quem = ds.FieldByName(QStringLiteral("ID_USUARIO")).AsInteger();
        if (quem == usuario) continue;
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nO USUÁRIO que baixou (Usuário Id:") + QString::number(quem)
                    + QStringLiteral(") não é o mesmo que esta tentando Estornar."));
        ShowMessage(QStringLiteral(">>> Observação...\nAbra o Caixo do Usuário Id:") + QString::number(quem)
                    + QStringLiteral("para efetuar o procedimento de Estorno."));
        Abort();
    }

    // Gathered before the deletion, as the rows are no longer in the dataset afterwards.
    QStringList textos;
    std::vector<int> lancamentos;
    std::set<int> vistos;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QString texto;
        int colunas = 0;
        // The audit text takes at most the first 11 stored columns, in the form "ID:15 | ".
        // Calculated fields and names starting with a small x are passed over and do not use up
        // the limit.
        for (int i = 0; i < ds.FieldCount() && colunas < 11; ++i) {
            TField& f = ds.Fields(i);
            if (f.Calculated() || f.FieldName().startsWith(QLatin1Char('x'))) continue;
            texto += f.FieldName() + QLatin1Char(':') + f.AsString() + QStringLiteral(" | ");
            ++colunas;
        }
        textos << texto;
        const int lanc = ds.FieldByName(QStringLiteral("ID_LANCAMENTO_A_PAGAR")).AsInteger();
        // The set drops repeats and the list keeps the order of first appearance: payments of
        // payables 7, 7 and 9 give 7 and 9, so each total is recomputed once.
        if (vistos.insert(lanc).second) lancamentos.push_back(lanc);
    }

    const QString rotulo = QStringLiteral("Estorno Pagamento Extrato");
    try {
        TTransacao t(server_);
        // Delete takes the rows out of the dataset only; the database changes when ApplyUpdates
        // sends them. Going back to First each time empties the set without depending on where the
        // cursor lands after a deletion.
        while (!ds.IsEmpty()) {
            ds.First();
            ds.Delete();
        }
        // With 0 no error is tolerated. CancelUpdates then brings the deleted rows back to the
        // dataset, so that it agrees with the database after the rollback.
        if (ds.ApplyUpdates(0) != 0) {  // the reconcile handler told the user
            t.Rollback();
            ds.CancelUpdates();
            return false;
        }
        // Written in the same transaction as the deletion, so neither remains without the other:
        // one failed audit record undoes the whole reversal.
        for (const QString& texto : textos)
            if (!AuditaExclusao(usuario, QStringLiteral("Lancamento_A_Pagar_PG"), texto)) {
                t.Rollback();
                return false;
            }
        // The totals come from all the payments each payable has left.
        for (int lanc : lancamentos)
            if (!RecalcularTotaisLancamento_A_Pagar(lanc)) {
                t.Rollback();
                return false;
            }
        t.Commit();
        return true;
    } catch (const EKorva& e) {
        // The transaction object lives inside the try, so it has already been destroyed when the
        // message is shown and the user's answer is awaited.
        MostraErroSQL(rotulo, e.message());
    }
    return false;
}
