/*
 * Brings a Firebird database to the current layout by running a fixed, ordered table of steps,
 * many of them plain SQL script files. RunAllSteps drives the table once or twice; layout
 * statements go through ExecutarSQLReestrutura, which commits each on its own, and
 * ClassifyUpgradeError sorts what the server refuses, so that repeated steps are absorbed and real
 * failures reach m_report. Data changes meant to happen once guard themselves by asking the
 * catalogue or by a named stage recorded with the work. ReestruturarDB throws when the report is
 * not ok. The full set of generators is raised apart from the steps, by ReestruturarDBGen.
 */
#include "data/upgrade/uReestruturaDB.h"

#include "data/NotaEntradaEstoque.h"
#include "data/PasswordHash.h"
#include "data/upgrade/SqlScript.h"

#include <QRegularExpression>
#include "platform/Cursor.h"
#include "platform/DataSetProvider.h"
#include "platform/IniFile.h"
#include "platform/PrivateFile.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/VersaoPrograma.h"

#include <QFile>
#include <QSqlError>
#include <QSet>
#include <QSqlRecord>

#include <QSqlQuery>

namespace {
// Kept in one place because two steps may run it: step 11 when CFOP already has OPERACAO,
// otherwise step 30 once its file has run.
const QString kCfopDevolucao = QStringLiteral("UPDATE CFOP SET OPERACAO = 'D' WHERE ID = '5.201'");
}

const char* const kUltimaAlteracaoStamp =
    ">>>  ***   Última alteração :( 03-04-2018 : 16:52 hs )  ***    <<<";

// Decides by the server's message text what a refused statement means. The tests run from top to
// bottom and the first match wins, so a lock message counts as a failure even if its text also
// fits a later pattern. The same words can end differently by statement: "does not exist" is
// AlreadyDone for ALTER TABLE A DROP B and MissingObject for CREATE INDEX. A message that fits no
// pattern is Failed, so an unknown error is reported and not absorbed.
StatementOutcome ClassifyUpgradeError(const QString& statement, const QSqlError& error)
{
    const QString msg = error.databaseText() + '\n' + error.driverText();
    // One line with single spaces in capitals, so that the prefix tests below hold for statements
    // written over several lines or in small letters.
    const QString sql = statement.simplified().toUpper();
    auto has = [&](const char* pattern) {
        return msg.contains(QRegularExpression(QLatin1String(pattern), QRegularExpression::CaseInsensitiveOption));
    };
    // Another connection holds the object, or the server is busy: the statement did not take
    // effect and must be retried, so it counts as a failure.
    if (has("in use|lock conflict|deadlock|update conflicts")) return StatementOutcome::Failed;
    // Lowering the integer digits of a number or the size of a text would cut stored values:
    // the server keeps the column as it is.
    if (has("New (scale|size|precision) specified for column \\S+ must be at (most|least)"))
        return StatementOutcome::KeptWider;
    if (has("already exists|already has a primary key|attempt to store duplicate value|second PRIMARY KEY for the same table"))
        return StatementOutcome::AlreadyThere;
    if (has("violation of PRIMARY or UNIQUE KEY constraint")) {
        // A column added twice trips the catalogue's own key; a default row inserted twice trips the table's.
        if (has("RDB\\$RELATION_FIELDS|RDB\\$INDICES|RDB\\$RELATION_CONSTRAINTS|RDB\\$GENERATORS|RDB\\$TRIGGERS")
            || sql.startsWith(QLatin1String("INSERT")))
            return StatementOutcome::AlreadyThere;
        // Any other statement stopped by a key, for example an UPDATE that would give two rows the
        // same one, met a conflict in the stored data and did not take effect.
        return StatementOutcome::Failed;
    }
    // A default row that names a row the database does not hold (a company or municipality
    // that was never registered) is not inserted.
    if (sql.startsWith(QLatin1String("INSERT")) && has("violation of FOREIGN KEY"))
        return StatementOutcome::MissingObject;
    // Stored rows that contradict the new rule: the object was not made.
    if (has("violation of FOREIGN KEY|validation error|NULLs present|there are NULLs|multiple rows in singleton"))
        return StatementOutcome::Failed;
    // Covers DROP of a whole object and ALTER TABLE with a DROP clause. Dropping what is gone
    // already has reached its aim, so it must be tested before the general missing-object
    // patterns.
    const bool isDrop = sql.startsWith(QLatin1String("DROP "))
                        || QRegularExpression(QStringLiteral("^ALTER TABLE \\S+ DROP ")).match(sql).hasMatch();
    if (isDrop && has("does not exist|not found|unknown"))
        return StatementOutcome::AlreadyDone;
    // Kept apart from the failures because a later step may create the object: RunAllSteps looks
    // at the missing list to decide whether a second pass is worth making.
    if (has("Table unknown|Column unknown|does not exist|not found|Unknown columns in index|Generator \\S+ is not defined"))
        return StatementOutcome::MissingObject;
    return StatementOutcome::Failed;
}

// Writes at most maxItems failures in full and sums up the rest. With 12 failures and maxItems 10,
// ten are listed and the text ends with "... e mais 2.". A statement is cut at 300 characters to
// keep the message readable.
QString UpgradeReport::failureText(int maxItems) const
{
    QString t = QStringLiteral("%1 comando(s) da reestruturação falharam:").arg(failures.size());
    int n = 0;
    for (const auto& f : failures) {
        if (n++ == maxItems) {
            t += QStringLiteral("\n... e mais %1.").arg(failures.size() - maxItems);
            break;
        }
        t += QStringLiteral("\n\nPasso %1 (%2):\n%3\nErro: %4")
                 .arg(f.step).arg(f.procedure, f.statement.left(300), f.error.trimmed());
    }
    return t;
}

// The base class is built before the member, so the text is taken from r while it is still whole
// and only then is r moved into report. A catcher gets both the text and the full lists.
UpgradeFailed::UpgradeFailed(UpgradeReport r)
    : std::runtime_error(r.failureText().toStdString()), report(std::move(r))
{
}

// Runs nothing by itself. The handles are copies that share the caller's Qt connections, so the
// caller must keep them open for the whole run. Both may be the same connection when one database
// holds the stored XML too.
TReestruturaDB::TReestruturaDB(QSqlDatabase conexao, QSqlDatabase conexaoDBNFe, UpgradeSettings settings,
                               UpgradeObserver observer)
    : m_conexao(conexao), m_dbnfe(conexaoDBNFe), m_settings(std::move(settings)), m_observer(std::move(observer))
{
}

// Runs one statement, commits it and enters the result in m_report. False means refused, which is
// no exception: the caller normally goes on with the next statement. Names in binds are given
// without the colon. The statement's text is what the report keeps, so a value passed in binds
// does not show up there.
bool TReestruturaDB::ExecutarSQLReestrutura(const QString& statement, QSqlDatabase db, const QVariantMap& binds)
{
    HourglassCursor hourglass;
    // Outside a transaction of the caller's, the statement runs in one of its own, ended here
    // either way: a statement whose commit fails (a key refused by the rows already there is
    // checked at the commit) must not leave its transaction open, holding the tables it touched
    // against every later statement of the upgrade.
    const bool propria = db.transaction();
    bool ok;
    QSqlError erro;
    {
        // The query ends with this block, before the commit or rollback below, so that no open
        // statement is left on the transaction when it closes.
        QSqlQuery q(db);
        if (binds.isEmpty()) {
            ok = q.exec(statement);
        } else {
            ok = q.prepare(statement);
            if (ok) {
                // One map may serve a whole step file, in which some statements lack its
                // parameters; a value is therefore bound only where the text holds a colon and its
                // name.
                for (auto it = binds.begin(); it != binds.end(); ++it)
                    if (statement.contains(':' + it.key())) q.bindValue(':' + it.key(), it.value());
                ok = q.exec();
            }
            // A statement without the parameters runs as it is.
            if (!ok && q.lastError().type() == QSqlError::NoError) ok = q.exec(statement);
        }
        if (!ok) erro = q.lastError();
    }
    // Only a transaction begun above is ended here. When transaction() fails because the caller
    // has one open, the statement becomes part of the caller's and the caller decides about it. A
    // commit that fails takes the same way as a refused statement, with the connection's error.
    if (propria) {
        if (ok && !db.commit()) {
            ok = false;
            erro = db.lastError();
        }
        if (!ok) db.rollback();
    }
    if (ok) {
        ++m_report.executed;
        return true;
    }
    // Refusals that mean the work is done are only counted. The others are stored with the step
    // and procedure that RunAllSteps has set, which is how the final message can name the place
    // where a statement comes from.
    UpgradeStatementResult r;
    r.step = m_step;
    r.procedure = m_procedure;
    r.statement = statement;
    r.error = erro.text();
    r.outcome = ClassifyUpgradeError(statement, erro);
    switch (r.outcome) {
    case StatementOutcome::AlreadyThere:
    case StatementOutcome::AlreadyDone: ++m_report.absorbed; break;
    case StatementOutcome::MissingObject: m_report.missing.append(r); break;
    case StatementOutcome::KeptWider: m_report.kept.append(r); break;
    default: m_report.failures.append(r); break;
    }
    return false;
}

bool TReestruturaDB::ExecutarSQLReestruturaAviso(const QString& statement, QSqlDatabase db)
{
    // Absorbed statements and columns kept wider add to neither list, so comparing the two sizes
    // before and after keeps them quiet: they give false without a message.
    const int before = m_report.failures.size() + m_report.missing.size();
    const bool ok = ExecutarSQLReestrutura(statement, db);
    if (!ok && m_report.failures.size() + m_report.missing.size() > before) {
        const auto& last = m_report.failures.size() > 0 ? m_report.failures.last() : m_report.missing.last();
        warn(QStringLiteral("Erro SQL \"Script\":\r%1\rErro: %2").arg(statement, last.error));
    }
    return ok;
}

// Runs the blocks of one step file in order. A block that begins with @rows is a directive for
// insertReferenceRows and gets no binds; the others are SQL. A refused statement does not stop the
// file, since ExecutarSQLReestrutura only records it, but a file that is not among the resources
// throws and ends the upgrade.
void TReestruturaDB::runStepFile(const QString& resource, const QVariantMap& binds)
{
    for (const SqlStatement& s : LoadSqlResource(QStringLiteral(":/upgrade/") + resource)) {
        QSqlDatabase db = s.onDbNfe ? m_dbnfe : m_conexao;
        if (s.text.startsWith(QLatin1String("@rows ")))
            insertReferenceRows(s.text, db);
        else
            ExecutarSQLReestrutura(s.text, db, binds);
    }
}

// Loads a tab-separated reference file into a table. For "@rows a.tsv INTO T (ID, NOME) UNLESS
// (ID)" it reads :/reference/a.tsv, builds INSERT INTO T (ID, NOME) VALUES (:ID, :NOME) and, as
// the test, SELECT 1 FROM T WHERE ID = :ID. Fields follow the order of the column list. UNLESS may
// be left out; then every row is tried, and one whose key is taken is refused by the server and
// absorbed.
void TReestruturaDB::insertReferenceRows(const QString& directive, QSqlDatabase db)
{
    static const QRegularExpression rx(QStringLiteral(
        "^@rows\\s+(\\S+)\\s+INTO\\s+(\\w+)\\s*\\(([^)]*)\\)(?:\\s+UNLESS\\s*\\(([^)]*)\\))?\\s*$"));
    const auto m = rx.match(directive.simplified());
    if (!m.hasMatch()) throw std::runtime_error(("Linha de dados inválida: " + directive).toStdString());
    const QString table = m.captured(2);
    QStringList columns, keys;
    for (const QString& c : m.captured(3).split(',')) columns << c.trimmed();
    if (!m.captured(4).isEmpty())
        for (const QString& c : m.captured(4).split(',')) keys << c.trimmed();

    QFile file(QStringLiteral(":/reference/") + m.captured(1));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Arquivo de dados não encontrado: " + m.captured(1)).toStdString());

    QStringList marks;
    for (const QString& c : columns) marks << ':' + c;
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    QStringList conditions;
    // The names after UNLESS must also stand in the column list: their values are looked up there
    // by name, and one not found would be compared as null, which equals no row.
    for (const QString& k : keys) conditions << k + QStringLiteral(" = :") + k;
    const QString exists = QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table, conditions.join(QStringLiteral(" AND ")));

    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    for (QString line : lines) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QStringList fields = line.split('\t');
        if (fields.size() != columns.size())
            throw std::runtime_error(("Linha de dados com colunas a mais ou a menos: " + line).toStdString());
        QVariantMap values;
        // The two characters \N stand for null, while an empty field stays an empty text: a line
        // with 7, a tab and \N gives ID 7 and a null NOME.
        for (int i = 0; i < columns.size(); ++i)
            values.insert(columns[i], fields[i] == QLatin1String("\\N") ? QVariant() : QVariant(fields[i]));
        if (!keys.isEmpty()) {
            // A row whose key is stored already is left alone, without drawing from the table's generator.
            QSqlQuery q(db);
            // When the test itself cannot run, for example because the table is missing, the row
            // falls through to the insert, whose refusal is then recorded.
            if (q.prepare(exists)) {
                for (const QString& k : keys) q.bindValue(':' + k, values.value(k));
                if (q.exec() && q.next()) {
                    ++m_report.absorbed;
                    continue;
                }
            }
        }
        ExecutarSQLReestrutura(insert, db, values);
    }
}

// A read that a backfill needs and could not make: the upgrade goes on with its other steps
// and reports the failure at its end, so that the next run repeats the backfill.
void TReestruturaDB::recordFailure(const QString& statement, const QString& error)
{
    UpgradeStatementResult r;
    r.step = m_step;
    r.procedure = m_procedure;
    r.statement = statement;
    r.error = error;
    // Set without asking ClassifyUpgradeError: a read that could not be made is a failure even
    // when the server's reason is a missing table.
    r.outcome = StatementOutcome::Failed;
    m_report.failures.append(r);
}

void TReestruturaDB::warn(const QString& text)
{
    BringApplicationToFront();
    if (m_observer.warn)
        m_observer.warn(text);
    else
        Dialogs().ShowMessage(text);
}

void TReestruturaDB::processEvents()
{
    if (m_observer.processEvents) m_observer.processEvents();
}

// Fills in the program's version only where the entry is absent or blank, so a number already
// recorded stays as it is. An empty path turns the step off.
void TReestruturaDB::VerificarVersaoIni()
{
    if (m_settings.versionIniPath.isEmpty()) return;
    // A file that cannot be written raises EIniFileException, which stops the upgrade.
    TIniFile ini(m_settings.versionIniPath);
    if (ini.ReadString(QStringLiteral("VersaoKORVA"), QStringLiteral("Numero"), QString()).trimmed().isEmpty()) {
        MakePrivateFile(m_settings.versionIniPath);
        // A new installation records the version of the program that makes it.
        ini.WriteString(QStringLiteral("VersaoKORVA"), QStringLiteral("Numero"), VersaoDoPrograma());
    }
}

// Each step runs the statements of its file in order; the files live in data/upgrade/steps/.
void TReestruturaDB::ReestruturarCobranca() { runStepFile("01_ReestruturarCobranca.sql"); }
void TReestruturaDB::ReestruturarLoteLancamentos() { runStepFile("02_ReestruturarLoteLancamentos.sql"); }
void TReestruturaDB::ReestruturarLog() { runStepFile("03_ReestruturarLog.sql"); }
// Stands in the step table twice, as steps 4 and 31, so what its file holds must bear a second run
// in the same pass.
void TReestruturaDB::ReestruturarTransportadora() { runStepFile("04_ReestruturarTransportadora.sql"); }
void TReestruturaDB::ReestruturarPromocao() { runStepFile("05_ReestruturarPromocao.sql"); }
// Last stock-entry date of each product: the latest emission date of the entry invoices that
// carry it and brought it into stock (a sale, a note still being typed or a cancelled one is no entry).
// The rows come ordered by product and date, so that a product with invoices in several
// companies ends with its latest date whatever the company (one date per product is written). A product whose date is already
// that one is not written (its change stamp stays). On a database whose product table lacks
// the column yet, the backfill waits for step 19, which adds it.
void TReestruturaDB::AplicarDataUltimaEntradaEstoque()
{
    // Runs again when step 19 calls this method a second time, so the file must bear being
    // repeated.
    runStepFile("06_AplicarDataUltimaEntradaEstoque.sql");
    {
        // The column is looked up first because without it each product's update below would be
        // refused and recorded one by one.
        QSqlQuery probe(m_conexao);
        if (!probe.exec(QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'PRODUTO' "
                                       "AND RDB$FIELD_NAME = 'DT_ULTIMA_ENTRADA'"))) {
            recordFailure(probe.lastQuery(), probe.lastError().text());
            return;
        }
        if (!probe.next()) {
            m_dataUltimaEntradaPendente = true;
            return;
        }
    }
    // Cleared as soon as the column is known to exist, so that step 19 does not repeat the
    // backfill.
    m_dataUltimaEntradaPendente = false;
    QSqlQuery q(m_conexao);
    q.setForwardOnly(true);
    {
        HourglassCursor hourglass;
        if (!q.exec(QStringLiteral("SELECT I.ID_PRODUTO, MAX(N.DATA_EMISSAO) AS DATA, N.ID_EMPRESA FROM NOTAFISCAL N "
                                   "JOIN NOTAFISCAL_ITEM I ON I.ID_NOTAFISCAL = N.ID WHERE ") + CondicaoNotaEntradaEstoque(QStringLiteral("N"))
                    + QStringLiteral(" GROUP BY I.ID_PRODUTO, N.ID_EMPRESA ORDER BY 1, 2"))) {
            recordFailure(q.lastQuery(), q.lastError().text());
            return;
        }
    }
    // One date per product: of its rows (one per company, by date), the last one.
    struct Row { QVariant produto, data; };
    QList<Row> rows;
    while (q.next()) {
        // A null maximum means that none of these invoices has an emission date; it must not
        // replace a date from another company.
        if (q.value(1).isNull()) continue;
        // Works only because the rows of a product come together, oldest date first. Rows (7, 1
        // March), (7, 15 April), (9, 2 February) leave product 7 with 15 April and product 9 with
        // 2 February.
        if (!rows.isEmpty() && rows.last().produto == q.value(0))
            rows.last().data = q.value(1);
        else
            rows.append({q.value(0), q.value(1)});
    }
    // Ends the read before the updates start, as each of them begins and commits a transaction on
    // the same connection.
    q.finish();
    for (const Row& r : rows) {
        QVariantMap binds;
        binds.insert(QStringLiteral("PRODUTO"), r.produto);
        binds.insert(QStringLiteral("DATA"), r.data);
        // IS DISTINCT FROM also compares null as a value: a product without a date is written,
        // where <> would give neither true nor false and pass it over.
        ExecutarSQLReestrutura(QStringLiteral("UPDATE PRODUTO SET DT_ULTIMA_ENTRADA = :DATA WHERE ID = :PRODUTO "
                                              "AND DT_ULTIMA_ENTRADA IS DISTINCT FROM :DATA"),
                               m_conexao, binds);
    }
}
void TReestruturaDB::ReestruturarConfiguracoesGerais() { runStepFile("07_ReestruturarConfiguracoesGerais.sql"); }
void TReestruturaDB::ReestruturarIGPM() { runStepFile("08_ReestruturarIGPM.sql"); }
void TReestruturaDB::ReestruturarContratoRefinanciamento() { runStepFile("09_ReestruturarContratoRefinanciamento.sql"); }
void TReestruturaDB::AjustarChaveContratoRefinanciamento() { runStepFile("10_AjustarChaveContratoRefinanciamento.sql"); }
// The import declarations; CFOP 5.201 becomes a return ("D") once, when the database first
// reaches this step (its declaration table does not exist yet): a later run leaves the code
// as the office keeps it. On a database whose CFOP table lacks the operation column yet, the
// change waits for step 30, which adds it. The declaration and addition keys are widened to INTEGER.
void TReestruturaDB::ReestruturarNotaFiscalImportacao()
{
    // Asked before the step file runs, since afterwards the table would be there in any case and
    // the first visit could no longer be told from a later one.
    const std::optional<bool> declaracoes = existeNoCatalogo(QStringLiteral("NOTAFISCAL_ITEM_DI"));
    runStepFile("11_ReestruturarNotaFiscalImportacao.sql");
    // Three answers count here. When the catalogue could not be read, the optional is empty and
    // the code is left alone; existeNoCatalogo has recorded the failure. When OPERACAO is missing,
    // the flag hands the change to step 30 of the same pass.
    if (declaracoes && !*declaracoes) {
        const std::optional<bool> operacao = existeNoCatalogo(QStringLiteral("CFOP"), QStringLiteral("OPERACAO"));
        if (operacao && *operacao)
            ExecutarSQLReestrutura(kCfopDevolucao, m_conexao);
        else if (operacao)
            m_cfopDevolucaoPendente = true;
    }
    // After the step file, so that both tables had their chance to be made. A key that is INTEGER
    // already, or a table that is missing, makes the call return without a change.
    alargarChaveSmallint(QStringLiteral("NOTAFISCAL_ITEM_DI"), QStringLiteral("ID"), QStringLiteral("PKNOTAFISCAL_ITEM_DI"));
    alargarChaveSmallint(QStringLiteral("NF_ITEM_DI_ADICAO"), QStringLiteral("ID"), QStringLiteral("PKNF_ITEM_DI_ADICAO"));
}
void TReestruturaDB::ReestruturarCupomReferenciado() { runStepFile("12_ReestruturarCupomReferenciado.sql"); }
void TReestruturaDB::ReestruturarTipoProduto() { runStepFile("13_ReestruturarTipoProduto.sql"); }
void TReestruturaDB::ReestruturarVendasExternas() { runStepFile("14_ReestruturarVendasExternas.sql"); }
void TReestruturaDB::ReestruturarMargemSubsetor() { runStepFile("15_ReestruturarMargemSubsetor.sql"); }
void TReestruturaDB::AjustarTamanhoCampos() { runStepFile("16_AjustarTamanhoCampos.sql"); }
void TReestruturaDB::InserirRegistrosPadrao()
{
    // The built-in administrator's initial password is an installation setting, stored as its digest.
    QVariantMap binds;
    // Passed as a bound value: a failed statement enters the report with its parameter name, not
    // with the digest.
    binds.insert(QStringLiteral("SENHA_ADMIN"), HashPassword(m_settings.adminInitialPassword));
    runStepFile("17_InserirRegistrosPadrao.sql", binds);
    // A new database's supervisor password: no sensitive step passes before there is one.
    if (!m_settings.supervisorInitialPassword.trimmed().isEmpty()) {
        QVariantMap senha;
        senha.insert(QStringLiteral("SENHA_MASTER"), HashPassword(m_settings.supervisorInitialPassword.trimmed()));
        // Fills only companies whose supervisor password is null or blank; one that an office has
        // chosen stays, however often the step runs.
        ExecutarSQLReestrutura(QStringLiteral("UPDATE CONFIGURACOES_GERAIS SET SENHA_MASTER = :SENHA_MASTER "
                                              "WHERE SENHA_MASTER IS NULL OR TRIM(SENHA_MASTER) = ''"),
                               m_conexao, senha);
    }
}
void TReestruturaDB::ReestruturarPlanoContaSinal() { runStepFile("18_ReestruturarPlanoContaSinal.sql"); }
void TReestruturaDB::ReestruturarDescontoVip()
{
    runStepFile("19_ReestruturarDescontoVip.sql");
    // The last stock-entry dates that step 6 could not write before the column existed.
    if (m_dataUltimaEntradaPendente) AplicarDataUltimaEntradaEstoque();
}
void TReestruturaDB::ReestruturarUsuarioEmpresas() { runStepFile("20_ReestruturarUsuarioEmpresas.sql"); }
void TReestruturaDB::ReestruturarFornecedorConjuge() { runStepFile("21_ReestruturarFornecedorConjuge.sql"); }
void TReestruturaDB::ReestruturarAutorizacaoPedido() { runStepFile("22_ReestruturarAutorizacaoPedido.sql"); }
void TReestruturaDB::ReestruturarDescontoVipProduto() { runStepFile("23_ReestruturarDescontoVipProduto.sql"); }
void TReestruturaDB::ReestruturarEcfTipoPagamento() { runStepFile("24_ReestruturarEcfTipoPagamento.sql"); }
void TReestruturaDB::ReestruturarAplicativo() { runStepFile("25_ReestruturarAplicativo.sql"); }
void TReestruturaDB::ReestruturarClinica() { runStepFile("26_ReestruturarClinica.sql"); }
void TReestruturaDB::ReestruturarFidelidade() { runStepFile("27_ReestruturarFidelidade.sql"); }
void TReestruturaDB::ReestruturarContagemEstoque() { runStepFile("28_ReestruturarContagemEstoque.sql"); }
void TReestruturaDB::ReestruturarCobrancaBancaria() { runStepFile("29_ReestruturarCobrancaBancaria.sql"); }
void TReestruturaDB::ReestruturarTributacao()
{
    runStepFile("30_ReestruturarTributacao.sql");
    // The change of CFOP 5.201 that step 11 could not make before the column existed.
    if (m_cfopDevolucaoPendente) {
        m_cfopDevolucaoPendente = false;
        ExecutarSQLReestrutura(kCfopDevolucao, m_conexao);
    }
}
void TReestruturaDB::InserirCFOP() { runStepFile("32_InserirCFOP.sql"); }
// Takes the place of step 32 in editions with the lots or the events module. RunAllSteps calls it
// directly, outside the step table, so its number is not added to stepsRun.
void TReestruturaDB::InserirCFOPLinhas() { runStepFile("32_InserirCFOPLinhas.sql"); }
void TReestruturaDB::ReestruturarNFe() { runStepFile("33_ReestruturarNFe.sql"); }
void TReestruturaDB::AjustarNcmConciliacao() { runStepFile("34_AjustarNcmConciliacao.sql"); }
void TReestruturaDB::ReestruturarRateioCusto() { runStepFile("35_ReestruturarRateioCusto.sql"); }
void TReestruturaDB::ReestruturarSatEtiqueta() { runStepFile("36_ReestruturarSatEtiqueta.sql"); }
// Lots transferred to another client and still held by that client are marked transferred,
// once: when the database first reaches this step (the lots lack the financing columns the
// step adds), so a later run leaves the status the lot has taken since. Then the financing
// columns of the lots.
void TReestruturaDB::ReestruturarLoteamento()
{
    const std::optional<bool> passou = existeNoCatalogo(QStringLiteral("LT_LOTE"), QStringLiteral("TAXA_FINANCIAMENTO"));
    if (passou && !*passou) {
        QSqlQuery q(m_conexao);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT ID, ID_EMPRESA, ID_CLIENTE_NOVO, ID_EMPREENDIMENTO, ID_LOTE FROM TRANSF_LOTE_CLIENTE ORDER BY ID")))
            recordFailure(q.lastQuery(), q.lastError().text());
        QStringList updates;
        while (q.next()) {
            bool complete = true;
            // Column 0, the transfer's own ID, serves only the order. A null in the other four
            // would be read as 0 by toLongLong and aim the update at a row with key 0.
            for (int i = 1; i <= 4; ++i) complete = complete && !q.value(i).isNull();
            if (!complete) continue; // a transfer without its lot or client points at no lot
            // The new client is part of the condition, so a transfer counts only while that client
            // still holds the lot. For a lot passed from client 5 to 8 and then to 9, the row for
            // 8 matches nothing and the row for 9 sets the status. Matching nothing is no error.
            updates << QStringLiteral("UPDATE LT_LOTE SET STATUS = 'T' WHERE ID_EMPRESA = %1 AND ID_CLIENTE = %2 "
                                      "AND ID_EMPREENDIMENTO = %3 AND ID = %4")
                           .arg(q.value(1).toLongLong()).arg(q.value(2).toLongLong())
                           .arg(q.value(3).toLongLong()).arg(q.value(4).toLongLong());
        }
        q.finish();
        for (const QString& u : updates) ExecutarSQLReestruturaAviso(u, m_conexao);
    }
    runStepFile("37_ReestruturarLoteamento.sql");
}

// Tells whether a table, or a column when one is named, is in the main database's catalogue. The
// empty optional means that the question failed and has been recorded; callers must tell it from
// false, as several of them take false for a first visit and change data. Names are compared as
// the catalogue stores them, in capitals unless they were created in quotes.
std::optional<bool> TReestruturaDB::existeNoCatalogo(const QString& table, const QString& column)
{
    QSqlQuery q(m_conexao);
    const QString sql = column.isEmpty()
                            ? QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?")
                            : QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?");
    q.prepare(sql);
    q.addBindValue(table);
    if (!column.isEmpty()) q.addBindValue(column);
    if (!q.exec()) {
        recordFailure(sql, q.lastError().text());
        return std::nullopt;
    }
    return q.next();
}

// Widens a SMALLINT key column to INTEGER by taking off the keys that stand on it, changing the
// type and making the keys again. Everything needed to rebuild them is read first, and a failed
// read returns before anything is dropped. A column that is missing or not SMALLINT ends the call
// early, so the method can be called at each run.
void TReestruturaDB::alargarChaveSmallint(const QString& table, const QString& column, const QString& primaryKey)
{
    // Reads a whole catalogue query into memory, so that no cursor is open when the ALTER
    // statements run. Rows are appended to the list given. False means that the read failed and is
    // in the report.
    auto le = [this](const QString& sql, const QVariantList& values, QList<QVariantList>* rows) {
        QSqlQuery q(m_conexao);
        q.setForwardOnly(true);
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        if (!q.exec()) {
            recordFailure(sql, q.lastError().text());
            return false;
        }
        const int colunas = q.record().count();
        while (q.next()) {
            QVariantList r;
            for (int i = 0; i < colunas; ++i) r << q.value(i);
            rows->append(r);
        }
        return true;
    };
    // Field type 7 is SMALLINT.
    QList<QVariantList> tipo;
    if (!le(QStringLiteral("SELECT F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                           "WHERE R.RDB$RELATION_NAME = ? AND R.RDB$FIELD_NAME = ?"),
            {table, column}, &tipo))
        return;
    if (tipo.isEmpty() || tipo[0].value(0).toInt() != 7) return;

    // Gives the columns of an index as a list in key order, for example "ID_EMPRESA, ID" for a key
    // of two columns, ready to go between the brackets of a constraint.
    auto colunas = [&](const QString& indice, QString* out) {
        QList<QVariantList> seg;
        if (!le(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = ? ORDER BY RDB$FIELD_POSITION"),
                {indice}, &seg))
            return false;
        QStringList c;
        for (const QVariantList& r : seg) c << r.value(0).toString();
        *out = c.join(QStringLiteral(", "));
        return true;
    };
    QList<QVariantList> pk;
    if (!le(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = ? "
                           "AND RDB$RELATION_NAME = ?"),
            {primaryKey, table}, &pk))
        return;
    // Used when the primary key is absent, for instance dropped by a run that was broken off: the
    // key is then made over this one column.
    QString colunasPk = column;
    if (!pk.isEmpty() && !colunas(pk[0].value(0).toString(), &colunasPk)) return;
    // What it takes to make a foreign key again; once the constraint is dropped the catalogue no
    // longer tells it.
    struct Estrangeira { QString nome, tabela, colunas, indice, regras; };
    QList<Estrangeira> estrangeiras;
    QList<QVariantList> fks;
    // RDB$CONST_NAME_UQ names the key a foreign key refers to, so this finds each one that points
    // here, from whatever table.
    if (!le(QStringLiteral("SELECT TRIM(C.RDB$CONSTRAINT_NAME), TRIM(C.RDB$RELATION_NAME), TRIM(C.RDB$INDEX_NAME), "
                           "TRIM(R.RDB$DELETE_RULE), TRIM(R.RDB$UPDATE_RULE) FROM RDB$REF_CONSTRAINTS R "
                           "JOIN RDB$RELATION_CONSTRAINTS C ON C.RDB$CONSTRAINT_NAME = R.RDB$CONSTRAINT_NAME "
                           "WHERE R.RDB$CONST_NAME_UQ = ? ORDER BY 1"),
            {primaryKey}, &fks))
        return;
    for (const QVariantList& r : fks) {
        Estrangeira e{r.value(0).toString(), r.value(1).toString(), {}, r.value(2).toString(), {}};
        if (!colunas(e.indice, &e.colunas)) return;
        // Collects the rules as they go into the statement: CASCADE for delete and RESTRICT for
        // update give " ON DELETE CASCADE". RESTRICT is left out, as it is what the catalogue
        // holds for a key declared without a rule and the ON clause does not take the word.
        for (const auto& [regra, acao] : {std::pair{r.value(3).toString(), QStringLiteral("DELETE")},
                                          std::pair{r.value(4).toString(), QStringLiteral("UPDATE")}})
            if (!regra.isEmpty() && regra != QLatin1String("RESTRICT"))
                e.regras += QStringLiteral(" ON %1 %2").arg(acao, regra);
        estrangeiras.append(e);
    }
    // Each statement commits on its own: a key or foreign key that one of them left dropped
    // is made again by the statements after the widening, whatever happened in between.
    for (const Estrangeira& e : estrangeiras)
        ExecutarSQLReestrutura(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(e.tabela, e.nome), m_conexao);
    if (!pk.isEmpty()) ExecutarSQLReestrutura(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(table, primaryKey), m_conexao);
    ExecutarSQLReestrutura(QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE INTEGER").arg(table, column), m_conexao);
    // The rebuild runs in the opposite order, primary key first, since the foreign keys refer to
    // it. A key that was never dropped answers that it is there already, which is absorbed.
    ExecutarSQLReestrutura(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 PRIMARY KEY (%3)").arg(table, primaryKey, colunasPk),
                           m_conexao);
    // A name given by hand to the index is kept through USING INDEX; names that start with RDB$
    // are the server's own and are left for it to choose anew.
    for (const Estrangeira& e : estrangeiras)
        ExecutarSQLReestrutura(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY (%3) REFERENCES %4 (%5)%6%7")
                                   .arg(e.tabela, e.nome, e.colunas, table, colunasPk, e.regras,
                                        e.indice.startsWith(QLatin1String("RDB$")) ? QString()
                                                                                   : QStringLiteral(" USING INDEX ") + e.indice),
                               m_conexao);
}
void TReestruturaDB::ReestruturarClienteAcompanhar() { runStepFile("38_ReestruturarClienteAcompanhar.sql"); }
void TReestruturaDB::ReestruturarRefinanciamento() { runStepFile("39_ReestruturarRefinanciamento.sql"); }
void TReestruturaDB::ReestruturarMesasComandas() { runStepFile("40_ReestruturarMesasComandas.sql"); }
void TReestruturaDB::ReestruturarDifal() { runStepFile("41_ReestruturarDifal.sql"); }
void TReestruturaDB::ReestruturarPDV() { runStepFile("42_ReestruturarPDV.sql"); }
void TReestruturaDB::ReestruturarImobiliaria() { runStepFile("43_ReestruturarImobiliaria.sql"); }
void TReestruturaDB::ReestruturarVersao() { runStepFile("44_ReestruturarVersao.sql"); }
// Raises the CRM generators after the step's file. One that cannot be raised is told to the user
// by ResincronizarGenerator and does not enter the report.
void TReestruturaDB::BlocoFinal()
{
    runStepFile("46_BlocoFinal.sql");
    for (const GeneratorEntry& e : CrmGeneratorEntries()) ResincronizarGenerator(e, m_conexao);
}

void TReestruturaDB::ReestruturarNFeSequencia() { runStepFile("47_ReestruturarNFeSequencia.sql"); }
void TReestruturaDB::ReestruturarCobrancaCadastro() { runStepFile("48_ReestruturarCobrancaCadastro.sql"); }
void TReestruturaDB::InserirRegistrosPadraoProduto() { runStepFile("49_InserirRegistrosPadraoProduto.sql"); }
void TReestruturaDB::ReestruturarConversaUtf8() { runStepFile("50_ReestruturarConversaUtf8.sql"); }
void TReestruturaDB::ReestruturarIndicesGiroProduto() { runStepFile("54_ReestruturarIndicesGiroProduto.sql"); }
void TReestruturaDB::ReestruturarIndicePagamentosReceber() { runStepFile("55_ReestruturarIndicePagamentosReceber.sql"); }
void TReestruturaDB::ReestruturarBalancoItemProcedure() { runStepFile("56_ReestruturarBalancoItemProcedure.sql"); }
void TReestruturaDB::ReestruturarCupomCaixaMovimento() { runStepFile("60_ReestruturarCupomCaixaMovimento.sql"); }
void TReestruturaDB::ReestruturarClienteFilhosEmpresa() { runStepFile("61_ReestruturarClienteFilhosEmpresa.sql"); }
void TReestruturaDB::ReestruturarLoteamentoCadastros() { runStepFile("62_ReestruturarLoteamentoCadastros.sql"); }
void TReestruturaDB::ReestruturarEventosVendas() { runStepFile("66_ReestruturarEventosVendas.sql"); }
void TReestruturaDB::ReestruturarObsBackupRefinanciamentoUtf8() { runStepFile("72_ReestruturarObsBackupRefinanciamentoUtf8.sql"); }
void TReestruturaDB::ReestruturarOSCaixaMovimento() { runStepFile("78_ReestruturarOSCaixaMovimento.sql"); }
void TReestruturaDB::ReestruturarCupomCartaCorrecao() { runStepFile("94_ReestruturarCupomCartaCorrecao.sql"); }
void TReestruturaDB::ReestruturarNotaCartaCorrecao() { runStepFile("95_ReestruturarNotaCartaCorrecao.sql"); }
void TReestruturaDB::ReestruturarPagamentoReceberExtrato() { runStepFile("96_ReestruturarPagamentoReceberExtrato.sql"); }
void TReestruturaDB::ReestruturarChavesNumeracao() { runStepFile("97_ReestruturarChavesNumeracao.sql"); }
void TReestruturaDB::ReestruturarHistoricoCobrancaCascata() { runStepFile("98_ReestruturarHistoricoCobrancaCascata.sql"); }
void TReestruturaDB::ReestruturarPapelPrograma() { runStepFile("102_ReestruturarPapelPrograma.sql"); }
void TReestruturaDB::ReestruturarPagamentoChequeDevolvidoExtrato()
{
    runStepFile("103_ReestruturarPagamentoChequeDevolvidoExtrato.sql");
}
void TReestruturaDB::ReestruturarPagamentoEncargosExtrato() { runStepFile("104_ReestruturarPagamentoEncargosExtrato.sql"); }
void TReestruturaDB::ReestruturarTituloAntecipadoValor() { runStepFile("108_ReestruturarTituloAntecipadoValor.sql"); }
void TReestruturaDB::ReestruturarEncargosRenegociacao() { runStepFile("110_ReestruturarEncargosRenegociacao.sql"); }

void TReestruturaDB::ReestruturarChavesCadastros() { runStepFile("116_ReestruturarChavesCadastros.sql"); }
void TReestruturaDB::ReestruturarChavesAntecipacao() { runStepFile("121_ReestruturarChavesAntecipacao.sql"); }
void TReestruturaDB::ReestruturarLogSomenteInclusao() { runStepFile("122_ReestruturarLogSomenteInclusao.sql"); }
void TReestruturaDB::ReestruturarFalhasLogin() { runStepFile("129_ReestruturarFalhasLogin.sql"); }
void TReestruturaDB::ReestruturarSegredosNFe() { runStepFile("130_ReestruturarSegredosNFe.sql"); }
void TReestruturaDB::ReestruturarCarteiraTresDigitos() { runStepFile("138_ReestruturarCarteiraTresDigitos.sql"); }
void TReestruturaDB::ReestruturarPrecoItemNota() { runStepFile("155_ReestruturarPrecoItemNota.sql"); }
void TReestruturaDB::ReestruturarCrtDoRegime() { runStepFile("157_ReestruturarCrtDoRegime.sql"); }
void TReestruturaDB::ReestruturarContatoTransportadora() { runStepFile("158_ReestruturarContatoTransportadora.sql"); }
void TReestruturaDB::ReestruturarChaveCartaNota() { runStepFile("164_ReestruturarChaveCartaNota.sql"); }

// Separates the stored receivables and external cheques of buffet orders from those of receipts,
// where both kinds of document share NUM_NOTA. The column CHEQUE_EXTERNO.NUM_PEDIDO is the sign
// that the step has been made: if it exists nothing runs, and if anything fails below it is
// dropped again. Rows that fit a receipt and an order alike are not decided but listed for the
// office.
void TReestruturaDB::ReestruturarOrigemPedido()
{
    // Once, when the database first reaches this step: the rows the program writes from then
    // on carry their document's own marks, and a later run must leave them as they are.
    const std::optional<bool> feito = existeNoCatalogo(QStringLiteral("CHEQUE_EXTERNO"), QStringLiteral("NUM_PEDIDO"));
    if (!feito || *feito) return;
    const std::optional<bool> pedidos = existeNoCatalogo(QStringLiteral("BUFFET_INF_PEDIDO"));
    if (!pedidos) return;
    if (!*pedidos) {
        // No buffet orders: nothing shares a number with the receipts.
        ExecutarSQLReestrutura(QStringLiteral("ALTER TABLE CHEQUE_EXTERNO ADD NUM_PEDIDO INTEGER"), m_conexao);
        return;
    }
    // The report already holds the failures of earlier steps, so only growth beyond this size
    // speaks of the file below. Statements refused for a missing object do not count.
    const int falhasAntes = m_report.failures.size();
    runStepFile("99_ReestruturarOrigemPedido.sql");
    // A statement that failed: the column goes again, so that the next run repeats the step.
    auto desfaz = [this] {
        ExecutarSQLReestrutura(QStringLiteral("ALTER TABLE CHEQUE_EXTERNO DROP NUM_PEDIDO"), m_conexao);
    };
    if (m_report.failures.size() > falhasAntes) {
        desfaz();
        return;
    }
    // What is left with both documents of its number, client and company, unless it was
    // written before the order was ever closed (the receipt's then).
    const QString ambos = QStringLiteral(
        "EXISTS (SELECT 1 FROM BUFFET_INF_PEDIDO P WHERE P.ID = %1.NUM_NOTA AND P.ID_EMPRESA = %1.ID_EMPRESA "
        "AND P.ID_CLIENTE = %1.ID_CLIENTE AND (P.DATA_FECHAMENTO IS NULL OR %1.%2 >= P.DATA_FECHAMENTO)) "
        "AND EXISTS (SELECT 1 FROM CUPOMFISCAL C WHERE C.IDCUPOM = %1.NUM_NOTA AND C.ID_EMPRESA = %1.ID_EMPRESA "
        "AND C.ID_CLIENTE = %1.ID_CLIENTE)");
    // sql and texto belong together: each query gives six columns, which fill %1 to %6 of its text
    // in that order. Column 1 must stay ID_EMPRESA, because the finding is filed under that
    // company.
    struct Consulta {
        QString sql;
        QString texto;
    };
    const Consulta consultas[] = {
        {QStringLiteral("SELECT L.ID, L.ID_EMPRESA, L.ID_CLIENTE, L.NUM_NOTA, L.PARCELA || '/' || L.PARCELA_DE, "
                        "CAST(L.VALOR AS VARCHAR(20)) FROM LANCAMENTO_A_RECEBER L WHERE L.TIPO_LANCAMENTO = 'C' AND L.NUM_NOTA > 0 AND ")
             + ambos.arg(QStringLiteral("L"), QStringLiteral("DT_EMISSAO")) + QStringLiteral(" ORDER BY L.ID_EMPRESA, L.NUM_NOTA, L.ID"),
         QStringLiteral("Lançamento a receber ID %1 da empresa %2 (cliente %3, Cupom/Pedido nº %4, parcela %5, valor %6): "
                        "o Cupom e o Pedido deste número são do mesmo cliente e nada no banco diz de qual deles é o "
                        "lançamento; mantido como do Cupom.")},
        {QStringLiteral("SELECT X.ID, X.ID_EMPRESA, X.ID_CLIENTE, X.NUM_NOTA, X.NUM_CHEQUE, CAST(X.VALOR AS VARCHAR(20)) "
                        "FROM CHEQUE_EXTERNO X WHERE X.NUM_PEDIDO IS NULL AND COALESCE(X.NUM_OS, 0) = 0 AND X.NUM_NOTA > 0 "
                        "AND X.ID <> 0 AND ")
             + ambos.arg(QStringLiteral("X"), QStringLiteral("DTCADASTRO")) + QStringLiteral(" ORDER BY X.ID_EMPRESA, X.NUM_NOTA, X.ID"),
         QStringLiteral("Cheque ID %1 da empresa %2 (cliente %3, Cupom/Pedido nº %4, cheque nº %5, valor %6): "
                        "o Cupom e o Pedido deste número são do mesmo cliente e nada no banco diz de qual deles é o "
                        "cheque; mantido como do Cupom.")},
    };
    // Collected from both queries before anything is written, so a failure in the second one
    // leaves no entry from the first in the log.
    QList<QPair<int, QString>> pendencias;
    for (const Consulta& c : consultas) {
        QSqlQuery q(m_conexao);
        q.setForwardOnly(true);
        if (!q.exec(c.sql)) {
            recordFailure(c.sql, q.lastError().text());
            desfaz();
            return;
        }
        while (q.next()) {
            QString t = c.texto;
            for (int i = 0; i < 6; ++i) {
                QString v = q.value(i).toString().trimmed();
                // Column 5 is the amount, shown with a decimal comma: 150.00 becomes 150,00.
                if (i == 5) v.replace(QLatin1Char('.'), QLatin1Char(','));
                t = t.arg(v);
            }
            pendencias.append({q.value(1).toInt(), t});
        }
        q.finish();
    }
    for (const auto& [empresa, texto] : pendencias) registrarPendencia(empresa, texto);
}

// Files a finding twice: in the report, for whoever runs the upgrade, and in the LOG table under
// its company, where it outlasts the run. RDB$DATABASE has one row, so the INSERT ... SELECT
// writes one entry, or none when the same text is there already.
void TReestruturaDB::registrarPendencia(int empresa, const QString& texto)
{
    m_report.pendencias.append(texto);
    QVariantMap binds;
    binds.insert(QStringLiteral("EMPRESA"), empresa);
    binds.insert(QStringLiteral("TEXTO"), texto);
    // The built-in system user writes it; a later run finds it there and writes nothing.
    ExecutarSQLReestrutura(QStringLiteral("INSERT INTO LOG (ID_EMPRESA, ID_USUARIO, ACAO, TABELA, DATAHORA, CAMPOS) "
                                          "SELECT :EMPRESA, 1, 'U', 'Reestrutura', CURRENT_TIMESTAMP, :TEXTO FROM RDB$DATABASE "
                                          "WHERE NOT EXISTS (SELECT 1 FROM LOG WHERE ID_EMPRESA = :EMPRESA AND TABELA = 'Reestrutura' "
                                          "AND CAMPOS = :TEXTO)"),
                           m_conexao, binds);
}

namespace {
// Runs `corpo` and records `etapa` as made, in one transaction of `db`: all or nothing.
// Returns the error text (empty on success).
QString executaUmaVez(QSqlDatabase db, const QString& etapa, const std::function<QString()>& corpo)
{
    // Without a transaction nothing is run, as the work and its mark could then be stored one
    // without the other.
    if (!db.transaction()) return db.lastError().text();
    QString erro = corpo();
    if (erro.isEmpty()) {
        QSqlQuery q(db);
        if (!q.prepare(QStringLiteral("INSERT INTO REESTRUTURA_CONCLUIDA (ETAPA, DATAHORA) VALUES (?, CURRENT_TIMESTAMP)"))) {
            erro = q.lastError().text();
        } else {
            q.addBindValue(etapa);
            if (!q.exec()) erro = q.lastError().text();
        }
    }
    // A refused commit counts as a failure of the whole stage and leaves no mark, so the next run
    // tries again.
    if (erro.isEmpty() && !db.commit()) erro = db.lastError().text();
    if (!erro.isEmpty()) db.rollback();
    return erro;
}
} // namespace

// Gives each profile except number 0 a row for every program action it lacks: PERMISSAO is 'V' and
// the five columns from CONSULTAR to IMPRIMIR are 'F'. Rows that exist are not touched. One
// execution serves all profiles, so an action missing in three of them adds three rows.
void TReestruturaDB::ReestruturarPermissoesPerfil()
{
    runStepFile("100_ReestruturarPermissoesPerfil.sql");
    // Without the program's actions nothing can be completed: a later run does it.
    if (m_settings.acoesDoPerfil.isEmpty()) return;
    const QString insert = QStringLiteral(
        "INSERT INTO PERFIL_PERMISSAO (PKIDPERFIL, NOME, CAPTION, CATEGORIA, PERMISSAO, CONSULTAR, INSERIR, ALTERAR, "
        "EXCLUIR, IMPRIMIR, DT_ALT) SELECT P.PKIDPERFIL, ?, ?, ?, 'V', 'F', 'F', 'F', 'F', 'F', CURRENT_DATE FROM PERFIL P "
        "WHERE P.PKIDPERFIL <> 0 AND NOT EXISTS (SELECT 1 FROM PERFIL_PERMISSAO X WHERE X.PKIDPERFIL = P.PKIDPERFIL AND X.NOME = ?)");
    executaEtapaUnica(kEtapaPermissoesExplicitas, insert, [&]() -> QString {
        QSqlQuery q(m_conexao);
        if (!q.prepare(insert)) return q.lastError().text();
        for (const UpgradeSettings::AcaoDoPerfil& a : m_settings.acoesDoPerfil) {
            // The same cut name is used for the new row and, as parameter 3, for the test. Testing
            // the full name would miss a stored row whose name had been cut at 50 characters and
            // insert it again.
            q.bindValue(0, a.nome.left(50));
            q.bindValue(1, a.caption.left(80));
            q.bindValue(2, a.categoria.left(50));
            q.bindValue(3, a.nome.left(50));
            if (!q.exec()) return q.lastError().text();
        }
        return QString();
    });
}

// Replaces the old password digests of users and of the supervisor by salted ones, as one stage
// that is stored whole or not at all. The passwords behind those digests are not known, so the old
// digest is wrapped in a new one instead of being made afresh.
void TReestruturaDB::ReestruturarSenhasLegadas()
{
    executaEtapaUnica(kEtapaSenhasSalgadas, QStringLiteral("ReestruturarSenhasLegadas"), [&]() -> QString {
        // Read first, then written: each value replaced only where it is still the one read.
        struct Valor { QVariant chave; QString guardado; };
        auto le = [&](const QString& sql, std::vector<Valor>* valores) -> QString {
            QSqlQuery q(m_conexao);
            if (!q.exec(sql)) return q.lastError().text();
            while (q.next()) valores->push_back({q.value(0), q.value(1).toString()});
            return QString();
        };
        // An update that finds the value changed since the read matches no row and is no error:
        // the newer password stays.
        auto grava = [&](const QString& sql, const QVariant& novo, const Valor& v) -> QString {
            QSqlQuery q(m_conexao);
            if (!q.prepare(sql)) return q.lastError().text();
            q.addBindValue(novo);
            q.addBindValue(v.chave);
            q.addBindValue(v.guardado);
            return q.exec() ? QString() : q.lastError().text();
        };
        std::vector<Valor> usuarios, supervisor;
        QString e = le(QStringLiteral("SELECT PKIDUSUARIO, SENHA FROM USUARIO WHERE SENHA IS NOT NULL"), &usuarios);
        if (e.isEmpty())
            e = le(QStringLiteral("SELECT ID_EMPRESA, SENHA_MASTER FROM CONFIGURACOES_GERAIS WHERE SENHA_MASTER IS NOT NULL"), &supervisor);
        if (!e.isEmpty()) return e;
        for (const Valor& v : usuarios) {
            if (!IsLegacyPasswordDigest(v.guardado)) continue;
            e = grava(QStringLiteral("UPDATE USUARIO SET SENHA = ? WHERE PKIDUSUARIO = ? AND SENHA = ?"),
                      WrapLegacyPasswordDigest(v.guardado), v);
            if (!e.isEmpty()) return e;
        }
        for (const Valor& v : supervisor) {
            // The trimmed copy serves the tests and the new digest; the update still compares with
            // the value exactly as it was read.
            const QString guardado = v.guardado.trimmed();
            if (guardado.isEmpty() || IsSaltedPasswordDigest(guardado)) continue;
            // An MD5 digest is taken under the salted one; a password an older version kept in
            // clear becomes its digest.
            const QString novo = IsLegacyPasswordDigest(guardado) ? WrapLegacyPasswordDigest(guardado) : HashPassword(guardado);
            e = grava(QStringLiteral("UPDATE CONFIGURACOES_GERAIS SET SENHA_MASTER = ? WHERE ID_EMPRESA = ? AND SENHA_MASTER = ?"),
                      novo, v);
            if (!e.isEmpty()) return e;
        }
        return QString();
    });
}

// Runs corpo unless the stage named etapa is recorded as made. If that cannot be found out,
// nothing runs and the failure is reported. A stage counts as one executed statement, however many
// it holds, and a failed one is reported under rotulo, which is only a label and need not be SQL.
void TReestruturaDB::executaEtapaUnica(const char* etapa, const QString& rotulo, const std::function<QString()>& corpo)
{
    const QString nome = QString::fromLatin1(etapa);
    QString erro;
    const std::optional<bool> feita = EtapaConcluida(m_conexao, nome, &erro);
    if (!feita) {
        recordFailure(QStringLiteral("SELECT COUNT(*) FROM REESTRUTURA_CONCLUIDA"), erro);
        return;
    }
    if (*feita) return;
    erro = executaUmaVez(m_conexao, nome, corpo);
    if (erro.isEmpty()) ++m_report.executed;
    else recordFailure(rotulo, erro);
}

// The 5,570 municipalities of the IBGE list, so that a new office chooses its city (and with
// it its state) without the maker's reference server. The key is the IBGE code, as in the
// reference server's list; a database that holds a municipality already (same code, same
// IBGE code, or same name and state) keeps its row. One prepared statement for every row.
void TReestruturaDB::ReestruturarMunicipiosIBGE()
{
    // Leaves before the stage is looked up or recorded, so a later run with the setting on still
    // loads the list.
    if (!m_settings.municipiosIbge) return;
    executaEtapaUnica(kEtapaMunicipiosIbge, QStringLiteral("ReestruturarMunicipiosIBGE"), [&]() -> QString {
        QFile file(QStringLiteral(":/reference/municipios-ibge.tsv"));
        if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("Arquivo de dados não encontrado: municipios-ibge.tsv");
        // Holds what the table contains before the load, so that each line of the file is checked
        // in memory and not by a query of its own.
        QSet<qlonglong> ids, codigos;
        QSet<QString> nomes;
        {
            QSqlQuery q(m_conexao);
            q.setForwardOnly(true);
            if (!q.exec(QStringLiteral("SELECT ID, CD_PREVIDENCIA, UPPER(NOME), UF FROM MUNICIPIO"))) return q.lastError().text();
            while (q.next()) {
                ids.insert(q.value(0).toLongLong());
                if (!q.value(1).isNull()) codigos.insert(q.value(1).toLongLong());
                // Name and state are joined into one key, such as "SAO PAULO|SP", because the same
                // name occurs in more than one state.
                nomes.insert(q.value(2).toString().trimmed() + '|' + q.value(3).toString().trimmed());
            }
        }
        // Splits each accented letter into its base letter and a separate mark and drops the
        // marks: "São João" becomes "SAO JOAO".
        const auto semAcento = [](const QString& t) {
            QString r;
            for (const QChar c : t.normalized(QString::NormalizationForm_D))
                if (c.category() != QChar::Mark_NonSpacing) r += c;
            return r.toUpper();
        };
        QSqlQuery ins(m_conexao);
        if (!ins.prepare(QStringLiteral("INSERT INTO MUNICIPIO (ID, CD_FEDERAL, CD_ESTADUAL, CD_PREVIDENCIA, CD_ZONAFRANCA, NOME, UF, "
                                        "NOMEACENTUADO, MOSTRAR_APP, DATA_ALT) VALUES (?, ?, ?, ?, 0, ?, ?, ?, 'N', CURRENT_TIMESTAMP)")))
            return ins.lastError().text();
        const QStringList linhas = QString::fromUtf8(file.readAll()).split('\n');
        for (int n = 1; n < linhas.size(); ++n) {
            QString linha = linhas[n];
            if (linha.endsWith('\r')) linha.chop(1);
            if (linha.isEmpty()) continue;
            const QStringList c = linha.split('\t');
            if (c.size() != 4) return QStringLiteral("Linha de dados inválida em municipios-ibge.tsv: ") + linha;
            const qlonglong codigo = c[2].toLongLong();
            const QString nome = semAcento(c[3]);
            if (ids.contains(codigo) || codigos.contains(codigo) || nomes.contains(nome + '|' + c[1])) {
                ++m_report.absorbed;
                continue;
            }
            // The IBGE code fills three columns: ID, CD_FEDERAL and CD_PREVIDENCIA. Of the file's
            // fields, 0 goes to CD_ESTADUAL, 1 to UF and 3 to NOMEACENTUADO, with its form in
            // plain capitals in NOME.
            ins.bindValue(0, codigo);
            ins.bindValue(1, codigo);
            ins.bindValue(2, c[0].toInt());
            ins.bindValue(3, codigo);
            ins.bindValue(4, nome);
            ins.bindValue(5, c[1]);
            ins.bindValue(6, c[3]);
            if (!ins.exec()) return ins.lastError().text();
        }
        return QString();
    });
}

// Generator names do not follow one pattern here. The first two keep CRM_ in the name; for the ten
// of the loop only the table has it, so FORMACAO gives GEN_FORMACAO_ID for table CRM_FORMACAO.
QList<GeneratorEntry> CrmGeneratorEntries()
{
    QList<GeneratorEntry> list{{QStringLiteral("GEN_CRM_CONTA_ID"), QStringLiteral("CRM_CONTA"), QStringLiteral("ID")},
                               {QStringLiteral("GEN_CRM_CONTATO_ID"), QStringLiteral("CRM_CONTATO"), QStringLiteral("ID")}};
    for (const char* t : {"FORMACAO", "GRAU_ESCOLAR", "OCUPACAO", "OPORTUNIDADE", "ORIGEM_CONTATO", "RAMO_ATIVIDADE",
                          "RAMO_ATUACAO", "REDE_SOCIAL", "SITUACAO_CONTA", "SITUACAO_CONTATO"})
        list.append({QStringLiteral("GEN_%1_ID").arg(QLatin1String(t)), QStringLiteral("CRM_%1").arg(QLatin1String(t)), QStringLiteral("ID")});
    return list;
}

// Pairs generators with the table and key column they must stay ahead of. The usual form is GEN_,
// the table's name and _ID over a key named ID; the exceptions replace generator and key. Several
// CRM tables come up twice with different generators, CRM_FORMACAO with GEN_FORMACAO_ID and with
// GEN_CRM_FORMACAO_ID, and both are raised.
QList<GeneratorEntry> GeneratorResyncEntries()
{
    static const char* const tables[] = {
        "PLANO_CONTA", "CAIXA", "CAIXA_MOVIMENTO", "TIPOPAGAMENTO", "TIPODOCUMENTO", "EMPRESA", "ICMS", "MUNICIPIO", "BANCO",
        "PRODUTO", "PRODUTO_MARCA", "PRODUTOSETOR", "PRODUTO_NCM_SH", "PRODUTOAJUSTAESTOQUE", "BALANCO", "VENDEDOR",
        "FORNECEDOR", "FORNECEDORTIPO", "CLIENTE", "CLIENTETIPO", "BANCO_CONTA_EXTRATO", "BANCO_CONTA",
        "CHEQUE_EXTERNO_DEV_PAGTO", "CHEQUE_EXTERNO", "CHEQUE_INTERNO", "CHEQUE_TALAO", "CLIENTECONSIGNADO",
        "CLIENTE_ACOMPANHAR", "CONFIGURACOES_GERAIS", "CRM_CANAL_CONTATO", "CRM_CONTA_ACOMPANHAR", "CRM_CONTA_REDE_SOCIAL",
        "CRM_FORMACAO", "CRM_GRAU_ESCOLAR", "CRM_GRAU_PARENTESCO", "CRM_OCUPACAO", "CRM_OPORTUNIDADE", "CRM_ORIGEM_CONTATO",
        "CRM_RAMO_ATIVIDADE", "CRM_RAMO_ATUACAO", "CRM_REDE_SOCIAL", "CRM_SITUACAO_CONTATO", "CRM_SITUACAO_CONTA",
        "CRM_VINCULO_CONTATO", "CRM_VINCULO_CONTA", "CUPOMFISCAL", "CUPOMITEM", "CUPOMPAGAMENTO", "ECF",
        "EVENTOS_AGENDAMENTO", "EVENTOS_LOCAL_SALAO", "EVENTOS_PACOTES", "EVENTOS_TEMA", "EVENTOS_TIPO_EVENTO",
        "EVENTOS_VENDAS", "EVENTOS_VENDAS_ITEM", "EVENTOS_VENDAS_PAGAMENTO", "FORMAPAGAMENTO", "FORNECEDOR_ACOMPANHAR",
        "LANCAMENTO_ANTECIPACAO", "LANCAMENTO_A_PAGAR", "LANCAMENTO_A_PAGAR_PG", "LANCAMENTO_A_RECEBER_ANT",
        "LANCAMENTO_A_RECEBER", "LANCAMENTO_A_RECEBER_PG", "LOG", "LT_CARTORIO_RI", "LT_CONVERSAO_COEFICIENTE",
        "LT_EMPREENDIMENTO", "LT_LOTE", "LT_SOCIO", "NOTAFISCALPAGAMENTO", "NOTAFISCAL", "NOTAFISCAL_ITEM", "ORCAMENTO",
        "ORCAMENTO_ITEM", "ORCAMENTO_PAGAMENTO", "ORDEMSERVICOITEM", "ORDEMSERVICO", "OSPAGAMENTO", "PEDIDO_COMPRA",
        "PEDIDO_COMPRA_ITEM", "PEDIDO_COMPRA_PREV_FAT", "PERFIL", "PRACA_FATURAMENTO", "SEQUENCIAL_NFE",
        "TRANSF_LOTE_CLIENTE", "TRANSPORTADORA", "UNIDADEMEDIDA", "USUARIO", "VENDEDORCONSIGNADO",
        "VENDEDORCONSIGNADO_ITEM", "VENDEDOR_REGIAO", "SMS_CLIENTES", "SMS_FORNECEDORES", "BUFFET_INF_PEDIDO",
        "BUFFET_INF_PACOTES_PRECOS", "BUFFET_INF_PACOTES_ITENS", "BUFFET_INF_PACOTES"};
    struct Exception { const char* table; const char* generator; const char* key; };
    // Five of them differ in the key column only. The last differs in the generator: the usual
    // form would have 32 characters, one more than older Firebird servers allow in a name.
    static const Exception exceptions[] = {
        {"PRODUTOSETOR", "GEN_PRODUTOSETOR_ID", "IDSETOR"}, {"BALANCO", "GEN_BALANCO_ID", "IDBALANCO"},
        {"CUPOMFISCAL", "GEN_CUPOMFISCAL_ID", "IDCUPOM"},   {"PERFIL", "GEN_PERFIL_ID", "PKIDPERFIL"},
        {"USUARIO", "GEN_USUARIO_ID", "PKIDUSUARIO"},       {"BUFFET_INF_PACOTES_PRECOS", "GEN_BUFFET_INF_PAC_PRECOS_ID", "ID"}};
    QList<GeneratorEntry> list = CrmGeneratorEntries();
    for (const char* t : tables) {
        GeneratorEntry e{QStringLiteral("GEN_%1_ID").arg(QLatin1String(t)), QLatin1String(t), QStringLiteral("ID")};
        for (const Exception& x : exceptions)
            if (qstrcmp(x.table, t) == 0) {
                e.generator = QLatin1String(x.generator);
                e.keyColumn = QLatin1String(x.key);
            }
        list.append(e);
    }
    return list;
}

// Reads the highest key of a table. An empty table gives 0, since Max is null there. On failure
// the user is told, false comes back and *maximo keeps its value. A null pointer is accepted when
// only the answer matters.
bool TReestruturaDB::PegarMaxID(const QString& table, const QString& keyColumn, QSqlDatabase db, qint64* maximo)
{
    HourglassCursor hourglass;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral(" Select Max(%1)As Maximo From %2").arg(keyColumn, table)) || !q.next()) {
        hourglass.restore();
        warn(QStringLiteral("Erro SQL \"Script\":\r Tabela:%1\r%2").arg(table, q.lastError().text()));
        return false;
    }
    if (maximo) *maximo = q.value(0).isNull() ? 0 : q.value(0).toLongLong();
    return true;
}

// Raises a generator to at least the value given. From 40 with value 55 it takes a step of 15;
// from 60 it stays at 60. A refusal, such as an unknown generator, is returned as false and not
// recorded.
bool TReestruturaDB::AjustarGenerator(const QString& generator, qint64 value, QSqlDatabase db)
{
    HourglassCursor hourglass;
    QSqlQuery q(db);
    // GEN_ID moves the generator by a step outside any transaction; a step of zero or less is never taken.
    return q.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE c BIGINT; BEGIN c = GEN_ID(%1, 0); "
                                 "IF (c < %2) THEN c = GEN_ID(%1, %2 - c); END")
                      .arg(generator).arg(value));
}

// Raises one generator past the keys of its table. The first read only proves that table and key
// column can be read; the figure that counts is read again by ElevarGeneratorAoMaiorID. Failures
// are shown to the user and returned as false, and m_report is not touched.
bool TReestruturaDB::ResincronizarGenerator(const GeneratorEntry& e, QSqlDatabase db)
{
    qint64 maximo = 0;
    bool ok = PegarMaxID(e.table, e.keyColumn, db, &maximo);
    if (ok) {
        HourglassCursor hourglass;
        ok = ElevarGeneratorAoMaiorID(e, db);
        if (!ok) {
            hourglass.restore();
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção... O sequencial %1 da tabela %2 não pôde ser ajustado.").arg(e.generator, e.table));
        }
    }
    processEvents();
    return ok;
}

// Needs no upgrade object, so DefinirDadosPadraoBuffet can use it too. With highest key 120 and
// the generator at 100 it steps by 20, and the next key is 121; a generator that is ahead stays.
// Generators are outside transactions, so the rise remains even if the caller rolls back.
bool ElevarGeneratorAoMaiorID(const GeneratorEntry& e, QSqlDatabase db)
{
    QSqlQuery q(db);
    // The highest key is read again inside the same statement that raises the generator: a
    // key another connection took from the generator is below its value already, and a key
    // committed with a value of its own is seen by the read.
    return q.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE m BIGINT; DECLARE c BIGINT; BEGIN "
                                 "SELECT COALESCE(MAX(%1), 0) FROM %2 INTO :m; "
                                 "c = GEN_ID(%3, 0); IF (c < m) THEN c = GEN_ID(%3, m - c); END")
                      .arg(e.keyColumn, e.table, e.generator));
}

// Writes the fixed document and payment types and the few rows a new office needs, in one
// transaction: any error undoes the rows and is thrown on. The tables and their columns must
// exist, so it belongs after the upgrade, where CreateNewDatabase calls it.
void DefinirDadosPadraoBuffet(QSqlDatabase db)
{
    struct Doc { int id; const char* d; };
    static const Doc docs[] = {{1, "DOC. A VISTA"}, {2, "DOC. CHEQUE A VISTA"}, {3, "DOC. CHEQUE PRÉ"}, {4, "DOC. CARTÃO DÉBITO"},
                               {5, "DOC. CARTÃO CRÉDITO"}, {6, "DOC. CARTEIRA"}, {7, "DOC. CREDIÁRIO"}, {8, "DOC. FINANCEIRA"},
                               {9, "DOC. DUPLICATA FORNECEDOR"}, {10, "DOC. FINANCIAMENTO"}, {11, "DOC. DESPESAS FIXAS/VARIAVEIS"}};
    // The last column is the payment's NFC-e code (NFCE_FORMAPAGTO) a new row starts with:
    // 1 cash, 2 cheque, 3 credit card, 4 debit card, 5 store credit, 99 other.
    struct Pag { int id; const char* d; const char* vinc; const char* ger; int com; const char* cheque; const char* soma; int nfce; };
    // In order: key, text, VINCULADO, GERAR_A_RECEBER, COMISSAO, CHAMA_CAD_CHEQUE_EXTERNO,
    // SOMAR_CAIXA and the payment code. Row 3 therefore calls for the cheque's registration ('S')
    // and is not added to the cash ('N'). COMISSAO and the payment code reach new rows only.
    static const Pag pags[] = {
        {1, "DINHEIRO", "N", "N", 0, "N", "S", 1}, {2, "CHEQUE A VISTA", "N", "N", 0, "S", "S", 2},
        {3, "CHEQUE PRÉ", "N", "N", 0, "S", "N", 2}, {4, "CARTÃO  DÉBITO", "S", "N", 0, "N", "N", 4},
        {5, "CARTÃO DE CRÉDITO", "S", "N", 3, "N", "N", 3}, {6, "GERAR CARTEIRA", "N", "S", 0, "N", "N", 5},
        {7, "GERAR CREDIÁRIO", "N", "S", 0, "N", "N", 5}, {8, "CARTÃO MASTER DÉBITO", "S", "N", 0, "N", "N", 4},
        {9, "CARTÃO MASTER CRÉDITO", "N", "N", 0, "N", "N", 3}, {10, "CARTÃO VISA DÉBITO", "N", "N", 0, "N", "N", 4},
        {11, "CARTÃO VISA CRÉDITO", "N", "N", 0, "N", "N", 3}, {12, "FINANCEIRA", "N", "N", 0, "N", "N", 99}};
    auto falha = [](const QSqlError& e) { return EDatabaseError(e.databaseText().isEmpty() ? e.text() : e.databaseText()); };
    db.transaction();
    try {
        auto exec = [&](const QString& sql, const QVariantList& values) {
            QSqlQuery q(db);
            q.prepare(sql);
            for (const QVariant& v : values) q.addBindValue(v);
            if (!q.exec()) throw falha(q.lastError());
        };
        // The fixed keys get their meaning back (description and the flags the closings read);
        // a fixed row that is missing is inserted whole. The office's own types, and what it
        // set on a fixed row beyond that (its fee, its NFC-e payment code, ...), stay: payments
        // and documents refer to them.
        for (const Doc& d : docs) {
            // The pair covers both cases: the update does nothing when the row is missing, the
            // insert does nothing when it is there. The key is bound twice in the insert, as value
            // and as test.
            exec(QStringLiteral("update TIPODOCUMENTO set DESCRICAO = ? where ID = ?"), {QString::fromUtf8(d.d), d.id});
            exec(QStringLiteral("insert into TIPODOCUMENTO (ID, DESCRICAO) select ?, ? from RDB$DATABASE "
                                "where not exists (select 1 from TIPODOCUMENTO where ID = ?)"),
                 {d.id, QString::fromUtf8(d.d), d.id});
        }
        for (const Pag& p : pags) {
            exec(QStringLiteral("update TIPOPAGAMENTO set DESCRICAO = ?, VINCULADO = ?, GERAR_A_RECEBER = ?, "
                                "CHAMA_CAD_CHEQUE_EXTERNO = ?, SOMAR_CAIXA = ? where ID = ?"),
                 {QString::fromUtf8(p.d), QString::fromLatin1(p.vinc), QString::fromLatin1(p.ger), QString::fromLatin1(p.cheque),
                  QString::fromLatin1(p.soma), p.id});
            exec(QStringLiteral("insert into TIPOPAGAMENTO (ID, DESCRICAO, VINCULADO, GERAR_A_RECEBER, COMISSAO, "
                                "CHAMA_CAD_CHEQUE_EXTERNO, SOMAR_CAIXA, ID_NFCE_PAGTO) select ?, ?, ?, ?, ?, ?, ?, ? from RDB$DATABASE "
                                "where not exists (select 1 from TIPOPAGAMENTO where ID = ?)"),
                 {p.id, QString::fromUtf8(p.d), QString::fromLatin1(p.vinc), QString::fromLatin1(p.ger), p.com,
                  QString::fromLatin1(p.cheque), QString::fromLatin1(p.soma), p.nfce, p.id});
        }
        // What an office needs to sell on its first day: a cash payment form for each company
        // that has none, and the unit "UN" for the products and for the buffet's menu when no
        // unit of that name exists. Keys come from the tables' generators.
        exec(QStringLiteral("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, TIPONOTA, QTDPARCELAS, ACRESCIMO, DESCONTO, "
                            "FORMACALCULO, DATA_ALT, GERACREDIARIO, COMISSAO, TODOS_TIPOPAGAMENTO, TIPOAVISTA, ATIVO, "
                            "ID_FORMAPAGAMENTO_GRUPO) select next value for GEN_FORMAPAGAMENTO_ID, E.ID, 'A VISTA', 'N', 1, 0, 0, "
                            "'0/', CURRENT_TIMESTAMP, 'N', 0, 'S', 'S', 'S', 1 from EMPRESA E "
                            "where not exists (select 1 from FORMAPAGAMENTO F where F.ID_EMPRESA = E.ID)"),
             {});
        // Either column may hold the name, and case and outer blanks do not matter, so a unit
        // stored as "un " prevents a second one.
        exec(QStringLiteral("insert into UNIDADEMEDIDA (ID, DESCRICAO, UN_MED_ABREVIATURA) select next value for GEN_UNIDADEMEDIDA_ID, "
                            "'UN', 'UN' from RDB$DATABASE where not exists (select 1 from UNIDADEMEDIDA where upper(trim(DESCRICAO)) = 'UN' "
                            "or upper(trim(UN_MED_ABREVIATURA)) = 'UN')"),
             {});
        exec(QStringLiteral("insert into BUFFET_INF_UNIDADE (ID, UNIDADE_MEDIDA, DATA_ALT) select next value for GEN_BUFFET_INF_UNIDADE_ID, "
                            "'UN', CURRENT_TIMESTAMP from RDB$DATABASE where not exists (select 1 from BUFFET_INF_UNIDADE "
                            "where upper(trim(UNIDADE_MEDIDA)) = 'UN')"),
             {});
        // The rows carry their own keys: the next type a form inserts comes after them.
        for (const GeneratorEntry& g : {GeneratorEntry{QStringLiteral("GEN_TIPODOCUMENTO_ID"), QStringLiteral("TIPODOCUMENTO"), QStringLiteral("ID")},
                                        GeneratorEntry{QStringLiteral("GEN_TIPOPAGAMENTO_ID"), QStringLiteral("TIPOPAGAMENTO"), QStringLiteral("ID")}})
            if (!ElevarGeneratorAoMaiorID(g, db)) throw EDatabaseError(QStringLiteral("Generator %1").arg(g.generator));
        if (!db.commit()) throw falha(db.lastError());
    } catch (...) {
        db.rollback();
        throw;
    }
}

// The call stands before "&& ok", so that every generator is tried even after one has failed; the
// result is true only if all could be raised. RunAllSteps does not call it; BuildNewDatabase does
// so after the upgrade, when the seeded keys are in.
bool TReestruturaDB::ReestruturarDBGen()
{
    bool ok = true;
    for (const GeneratorEntry& e : GeneratorResyncEntries()) ok = ResincronizarGenerator(e, m_conexao) && ok;
    return ok;
}

// Marks the session, lets the stamping triggers learn of that mark, then walks the step table, a
// second time if that can help. Refused statements do not stop it and are returned in the report;
// turning them into an exception is left to ReestruturarDB. A missing resource or an unwritable
// version file still throws from here.
UpgradeReport TReestruturaDB::RunAllSteps()
{
    // Whatever the steps changed (also when one fails), the datasets' providers read the
    // tables and describe their commands again.
    struct EstruturaAlterada {
        // A destructor, so it is reached by exceptions as well. Declared before sessao, it runs
        // after the session mark has been taken off.
        ~EstruturaAlterada() { TDataSetProvider::EstruturaAlterada(); }
    } estruturaAlterada;
    m_report = {};
    // The upgrade's own writes leave each record's change stamp as a person last set it: its
    // session says so to the stamping triggers, which get that rule first on an older database.
    struct SessaoDaEstrutura {
        // The mark is a context variable of the connection and would outlive the upgrade, so the
        // destructor sets it back to NULL; otherwise later edits on this connection would pass for
        // the upgrade's. valor goes into the SQL as written, which is why it brings its own
        // quotes.
        QSqlDatabase db;
        explicit SessaoDaEstrutura(QSqlDatabase d) : db(std::move(d)) { marca(QStringLiteral("'S'")); }
        ~SessaoDaEstrutura() { marca(QStringLiteral("NULL")); }
        void marca(const QString& valor)
        {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'KORVA_ESTRUTURA', %1) FROM RDB$DATABASE").arg(valor));
            q.next(); // the select list is worked out when its row is fetched
        }
    } sessao(m_conexao);
    runStepFile(QStringLiteral("ProtegerCarimbosAlteracao.sql"));
    if (m_observer.showStamp) m_observer.showStamp(QString::fromUtf8(kUltimaAlteracaoStamp));
    processEvents();

    const bool lots = m_settings.moduloLoteamento;
    const bool events = m_settings.moduloEventos;
    // The order of the entries decides the order of the run; number is mainly what the report
    // shows, and it has gaps. An entry whose when is false is passed over.
    struct Step {
        int number;
        const char* name;
        void (TReestruturaDB::*run)();
        bool when;
    };
    // Some places are fixed by dependence: step 19 finishes what step 6 had to postpone, and step
    // 30 does so for step 11. Steps 32 and 34 exclude each other, as one asks for neither module
    // and the other for at least one of the two.
    const Step steps[] = {
        {1, "ReestruturarCobranca", &TReestruturaDB::ReestruturarCobranca, true},
        {2, "ReestruturarLoteLancamentos", &TReestruturaDB::ReestruturarLoteLancamentos, true},
        {3, "ReestruturarLog", &TReestruturaDB::ReestruturarLog, true},
        {4, "ReestruturarTransportadora", &TReestruturaDB::ReestruturarTransportadora, true},
        {5, "ReestruturarPromocao", &TReestruturaDB::ReestruturarPromocao, true},
        {6, "AplicarDataUltimaEntradaEstoque", &TReestruturaDB::AplicarDataUltimaEntradaEstoque, true},
        {7, "ReestruturarConfiguracoesGerais", &TReestruturaDB::ReestruturarConfiguracoesGerais, true},
        {8, "ReestruturarIGPM", &TReestruturaDB::ReestruturarIGPM, true},
        {9, "ReestruturarContratoRefinanciamento", &TReestruturaDB::ReestruturarContratoRefinanciamento, true},
        {10, "AjustarChaveContratoRefinanciamento", &TReestruturaDB::AjustarChaveContratoRefinanciamento, true},
        {11, "ReestruturarNotaFiscalImportacao", &TReestruturaDB::ReestruturarNotaFiscalImportacao, true},
        {12, "ReestruturarCupomReferenciado", &TReestruturaDB::ReestruturarCupomReferenciado, true},
        {13, "ReestruturarTipoProduto", &TReestruturaDB::ReestruturarTipoProduto, true},
        {14, "ReestruturarVendasExternas", &TReestruturaDB::ReestruturarVendasExternas, true},
        {15, "ReestruturarMargemSubsetor", &TReestruturaDB::ReestruturarMargemSubsetor, true},
        {16, "AjustarTamanhoCampos", &TReestruturaDB::AjustarTamanhoCampos, true},
        {17, "InserirRegistrosPadrao", &TReestruturaDB::InserirRegistrosPadrao, true},
        {18, "ReestruturarPlanoContaSinal", &TReestruturaDB::ReestruturarPlanoContaSinal, true},
        {19, "ReestruturarDescontoVip", &TReestruturaDB::ReestruturarDescontoVip, true},
        {20, "ReestruturarUsuarioEmpresas", &TReestruturaDB::ReestruturarUsuarioEmpresas, true},
        {21, "ReestruturarFornecedorConjuge", &TReestruturaDB::ReestruturarFornecedorConjuge, true},
        {22, "ReestruturarAutorizacaoPedido", &TReestruturaDB::ReestruturarAutorizacaoPedido, true},
        {23, "ReestruturarDescontoVipProduto", &TReestruturaDB::ReestruturarDescontoVipProduto, true},
        {24, "ReestruturarEcfTipoPagamento", &TReestruturaDB::ReestruturarEcfTipoPagamento, true},
        {25, "ReestruturarAplicativo", &TReestruturaDB::ReestruturarAplicativo, true},
        {26, "ReestruturarClinica", &TReestruturaDB::ReestruturarClinica, true},
        {27, "ReestruturarFidelidade", &TReestruturaDB::ReestruturarFidelidade, true},
        {28, "ReestruturarContagemEstoque", &TReestruturaDB::ReestruturarContagemEstoque, true},
        {29, "ReestruturarCobrancaBancaria", &TReestruturaDB::ReestruturarCobrancaBancaria, true},
        {30, "ReestruturarTributacao", &TReestruturaDB::ReestruturarTributacao, true},
        {31, "ReestruturarTransportadora", &TReestruturaDB::ReestruturarTransportadora, true},
        {32, "InserirCFOP", &TReestruturaDB::InserirCFOP, !lots && !events},
        {33, "ReestruturarNFe", &TReestruturaDB::ReestruturarNFe, true},
        {34, "AjustarNcmConciliacao", &TReestruturaDB::AjustarNcmConciliacao, lots || events},
        {35, "ReestruturarRateioCusto", &TReestruturaDB::ReestruturarRateioCusto, true},
        {36, "ReestruturarSatEtiqueta", &TReestruturaDB::ReestruturarSatEtiqueta, true},
        {37, "ReestruturarLoteamento", &TReestruturaDB::ReestruturarLoteamento, true},
        {38, "ReestruturarClienteAcompanhar", &TReestruturaDB::ReestruturarClienteAcompanhar, true},
        {39, "ReestruturarRefinanciamento", &TReestruturaDB::ReestruturarRefinanciamento, true},
        {40, "ReestruturarMesasComandas", &TReestruturaDB::ReestruturarMesasComandas, true},
        {41, "ReestruturarDifal", &TReestruturaDB::ReestruturarDifal, true},
        {42, "ReestruturarPDV", &TReestruturaDB::ReestruturarPDV, true},
        {43, "ReestruturarImobiliaria", &TReestruturaDB::ReestruturarImobiliaria, true},
        {44, "ReestruturarVersao", &TReestruturaDB::ReestruturarVersao, true},
        {45, "VerificarVersaoIni", &TReestruturaDB::VerificarVersaoIni, true},
        {46, "BlocoFinal", &TReestruturaDB::BlocoFinal, true},
        {47, "ReestruturarNFeSequencia", &TReestruturaDB::ReestruturarNFeSequencia, true},
        {48, "ReestruturarCobrancaCadastro", &TReestruturaDB::ReestruturarCobrancaCadastro, true},
        {49, "InserirRegistrosPadraoProduto", &TReestruturaDB::InserirRegistrosPadraoProduto, true},
        {50, "ReestruturarConversaUtf8", &TReestruturaDB::ReestruturarConversaUtf8, true},
        {54, "ReestruturarIndicesGiroProduto", &TReestruturaDB::ReestruturarIndicesGiroProduto, true},
        {55, "ReestruturarIndicePagamentosReceber", &TReestruturaDB::ReestruturarIndicePagamentosReceber, true},
        {56, "ReestruturarBalancoItemProcedure", &TReestruturaDB::ReestruturarBalancoItemProcedure, true},
        {60, "ReestruturarCupomCaixaMovimento", &TReestruturaDB::ReestruturarCupomCaixaMovimento, true},
        {61, "ReestruturarClienteFilhosEmpresa", &TReestruturaDB::ReestruturarClienteFilhosEmpresa, true},
        {62, "ReestruturarLoteamentoCadastros", &TReestruturaDB::ReestruturarLoteamentoCadastros, true},
        {66, "ReestruturarEventosVendas", &TReestruturaDB::ReestruturarEventosVendas, true},
        {72, "ReestruturarObsBackupRefinanciamentoUtf8", &TReestruturaDB::ReestruturarObsBackupRefinanciamentoUtf8, true},
        {78, "ReestruturarOSCaixaMovimento", &TReestruturaDB::ReestruturarOSCaixaMovimento, true},
        {94, "ReestruturarCupomCartaCorrecao", &TReestruturaDB::ReestruturarCupomCartaCorrecao, true},
        {95, "ReestruturarNotaCartaCorrecao", &TReestruturaDB::ReestruturarNotaCartaCorrecao, true},
        {96, "ReestruturarPagamentoReceberExtrato", &TReestruturaDB::ReestruturarPagamentoReceberExtrato, true},
        {97, "ReestruturarChavesNumeracao", &TReestruturaDB::ReestruturarChavesNumeracao, true},
        {98, "ReestruturarHistoricoCobrancaCascata", &TReestruturaDB::ReestruturarHistoricoCobrancaCascata, true},
        {99, "ReestruturarOrigemPedido", &TReestruturaDB::ReestruturarOrigemPedido, true},
        {100, "ReestruturarPermissoesPerfil", &TReestruturaDB::ReestruturarPermissoesPerfil, true},
        {101, "ReestruturarSenhasLegadas", &TReestruturaDB::ReestruturarSenhasLegadas, true},
        {102, "ReestruturarPapelPrograma", &TReestruturaDB::ReestruturarPapelPrograma, true},
        {103, "ReestruturarPagamentoChequeDevolvidoExtrato", &TReestruturaDB::ReestruturarPagamentoChequeDevolvidoExtrato, true},
        {104, "ReestruturarPagamentoEncargosExtrato", &TReestruturaDB::ReestruturarPagamentoEncargosExtrato, true},
        {108, "ReestruturarTituloAntecipadoValor", &TReestruturaDB::ReestruturarTituloAntecipadoValor, true},
        {110, "ReestruturarEncargosRenegociacao", &TReestruturaDB::ReestruturarEncargosRenegociacao, true},
        {116, "ReestruturarChavesCadastros", &TReestruturaDB::ReestruturarChavesCadastros, true},
        {121, "ReestruturarChavesAntecipacao", &TReestruturaDB::ReestruturarChavesAntecipacao, true},
        {122, "ReestruturarLogSomenteInclusao", &TReestruturaDB::ReestruturarLogSomenteInclusao, true},
        {129, "ReestruturarFalhasLogin", &TReestruturaDB::ReestruturarFalhasLogin, true},
        {130, "ReestruturarSegredosNFe", &TReestruturaDB::ReestruturarSegredosNFe, true},
        {135, "ReestruturarMunicipiosIBGE", &TReestruturaDB::ReestruturarMunicipiosIBGE, true},
        {138, "ReestruturarCarteiraTresDigitos", &TReestruturaDB::ReestruturarCarteiraTresDigitos, true},
        {155, "ReestruturarPrecoItemNota", &TReestruturaDB::ReestruturarPrecoItemNota, true},
        {157, "ReestruturarCrtDoRegime", &TReestruturaDB::ReestruturarCrtDoRegime, true},
        {158, "ReestruturarContatoTransportadora", &TReestruturaDB::ReestruturarContatoTransportadora, true},
        {164, "ReestruturarChaveCartaNota", &TReestruturaDB::ReestruturarChaveCartaNota, true},
    };
    const auto umaPassada = [&] {
        for (const Step& s : steps) {
            if (!s.when) {
                if (s.number == 32) {
                    // Without the CFOP rows no sale can be made: the editions that skip the seed and
                    // its classification still get the missing codes.
                    m_step = s.number;
                    m_procedure = QStringLiteral("InserirCFOPLinhas");
                    InserirCFOPLinhas();
                }
                continue;
            }
            m_step = s.number;
            m_procedure = QString::fromLatin1(s.name);
            m_report.stepsRun.append(s.number);
            (this->*s.run)();
            if (s.number == 28 || s.number == 34 || s.number == 35 || s.number == 36 || s.number == 38 || s.number == 39)
                processEvents();
        }
        m_step = 0;
        m_procedure.clear();
    };

    // Some statements need a table or column that a later step creates (the bank-slip columns of
    // the receivables, the SMS providers, the integrator keys of the NF-e settings): on an older
    // database they find it missing. When the pass made objects and some statements missed one,
    // the steps run once more, so that one upgrade brings the database to the layout it tells
    // of. The report is the second pass's; its rows left for the office are those of both.
    const QString antes = assinaturaDoCatalogo();
    umaPassada();
    // Both conditions are needed. Without a missing object there is nothing to repeat for, and
    // with an unchanged catalogue a second walk would find the same things missing.
    if (!m_report.missing.isEmpty() && assinaturaDoCatalogo() != antes) {
        // The first pass's failures are dropped with its report: one that lasts is recorded again
        // by the second pass, and one that has gone needs no mention.
        const UpgradeReport primeira = m_report;
        m_report = {};
        umaPassada();
        m_report.executed += primeira.executed;
        m_report.absorbed += primeira.absorbed;
        QStringList pendencias = primeira.pendencias;
        // Findings must be carried over, since a step that works once returns at once in the
        // second pass and does not list them again. First A and B, then B and C, gives A, B, C.
        for (const QString& p : std::as_const(m_report.pendencias))
            if (!pendencias.contains(p)) pendencias.append(p);
        m_report.pendencias = pendencias;
    }
    return m_report;
}

// Counts of the catalogue's fields, indexes, constraints, triggers, generators and procedures
// of both databases: a pass that created anything changes it.
QString TReestruturaDB::assinaturaDoCatalogo() const
{
    static const QString sql = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM RDB$RELATION_FIELDS) || '/' || (SELECT COUNT(*) FROM RDB$INDICES) || '/' || "
        "(SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS) || '/' || (SELECT COUNT(*) FROM RDB$TRIGGERS) || '/' || "
        "(SELECT COUNT(*) FROM RDB$GENERATORS) || '/' || (SELECT COUNT(*) FROM RDB$PROCEDURES) FROM RDB$DATABASE");
    QString assinatura;
    for (const QSqlDatabase& db : {m_conexao, m_dbnfe}) {
        if (!db.isValid() || !db.isOpen()) continue;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // Six counts joined by slashes, such as 900/120/80/60/40/10, and a semicolon after each
        // database. A catalogue that cannot be read gives a question mark and so looks unchanged
        // if it fails both times.
        assinatura += (q.exec(sql) && q.next()) ? q.value(0).toString() : QStringLiteral("?");
        assinatura += QLatin1Char(';');
    }
    return assinatura;
}

// Runs the steps and throws UpgradeFailed, with the whole report inside, when they did not end
// well. Statements committed before that stay in the database; a new run absorbs them and takes up
// the rest.
UpgradeReport TReestruturaDB::ReestruturarDB()
{
    UpgradeReport r = RunAllSteps();
    if (!r.ok()) throw UpgradeFailed(r);
    return r;
}
