// The cash day check, cash linking and unlinking, the cash-book selections and sums,
// and the chart-of-accounts routines, on a new database of the current layout.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include "data/ConfiguracoesGerais.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "tests/support/TitulosDeTeste.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/DigestoDeTeste.h"

namespace {

// 12 May 2026 is a Tuesday, which a later test expects as "Terça" in xSemana. Some tests also
// write dates out as literals ('2026-05-12', 12/05/2026), so a new value here has to be carried
// into those.
const QDate kHoje(2026, 5, 12);
// Compared as a whole, line break included. Posting, unlinking and removing links all refuse with
// this same text.
const QString kFechado = "Atenção... O Caixa esta FECHADO ou NÃO ABERTO para o Usuário !!!\n"
                         "(Para efetuar este procedimento o mesmo tem que ser aberto ou reaberto.)";

// Fixture for the cash tests: a database of its own for each test, a fixed clock, company 1 with
// users 1 and 2, and chart account 5. Most helpers write rows by direct SQL, so a test can build a
// state (a closed day, a day numbered 0) without the routines it checks. posta() is the exception:
// it goes through VincularAOCaixa.
class Caixa : public ::testing::Test {
protected:
    // The order matters: the clock and log data are fixed before the data modules start, the
    // modules exist before DMClient and DMServer are used, and the settings are loaded after the
    // row they come from has been changed.
    void SetUp() override
    {
        // 10:20:30 differs from the 15:00 that posta() uses, so a test can tell the time a day was
        // opened from the time of the movement posted into it.
        Clock::SetFixed(QDateTime(kHoje, QTime(10, 20, 30)));
        SetLogMachineData([] { return QStringLiteral("10.1.2.3"); }, [] { return QStringLiteral("0000BEEF"); });
        db = std::make_unique<TestDatabase>(TestDatabase::Where::Embedded, TestDatabase::Layout::Current);
        db->CreateDataModules();
        DMClient->idEmpresa_DM = 1;
        DMClient->IDUsuario = 1;
        // With UTILIZA_CAIXA_TESOURARIA at 'N' a posting opens a missing day by itself. Tests that
        // need a missing day to be refused switch it to 'S' through setting().
        exec("update CONFIGURACOES_GERAIS set SALVAR_LOG = 'S', UTILIZA_CAIXA_TESOURARIA = 'N' where ID_EMPRESA = 1");
        // User 1 is used without being inserted here, so the new database has to bring that row.
        // User 2 serves as the owner of days that are not the current user's.
        exec("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, ATIVO, DT_ALT) "
             "values (2, 1, 'CAIXA DOIS', 'CX2', 'x', 'S', '2026-01-01')");
        exec("insert into PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, TIPO, ID_EMPRESA) values (5, '1.01', 'Vendas', '+', 'A', 1)");
        // Emptied after the other writes, so that tests can compare LOG with absolute counts such
        // as 0 or 1.
        exec("delete from LOG");
        ConfigGerais::Carrega(1);
    }
    void TearDown() override
    {
        // The clock and the log functions live outside the fixture object, so values left set here
        // would still be in force for the next test in the same process.
        Clock::SetFixed(QDateTime());
        SetLogMachineData({}, {});
    }

    // Binds the values to the question marks in order. A fatal assertion returns from this helper
    // only: the failure is recorded, but the calling test carries on with its next line.
    void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DMServer->Conexao());
        ASSERT_TRUE(q.prepare(sql)) << sql.toStdString() << q.lastError().text().toStdString();
        for (const QVariant& v : values) q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    // Gives the first column of the first row. A failed query and an empty result both give an
    // invalid QVariant, which toInt() turns into 0; that is why tests assert that an identifier
    // read this way is not 0 before using it.
    QVariant value(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DMServer->Conexao());
        // High precision makes the driver hand numbers over as strings, so amounts reach
        // Money::parse without passing through a double.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        if (!q.exec() || !q.next()) return QVariant();
        return q.value(0);
    }
    // The argument is whatever follows "from", so callers can add a where clause or a table alias,
    // as the search for orphan link rows does.
    int count(const QString& fromWhere, const QVariantList& values = {})
    {
        return value("select count(*) from " + fromWhere, values).toInt();
    }
    // The column name is put into the text because SQL cannot bind identifiers; the value is
    // bound. The reload is needed because the routines work from the loaded settings and the row
    // was changed behind their back.
    void setting(const QString& column, const QVariant& v)
    {
        exec(QString("update CONFIGURACOES_GERAIS set %1 = ? where ID_EMPRESA = 1").arg(column), {v});
        ConfigGerais::Carrega(1);
    }
    // Writes a cash day directly, without the opening routine. The default -1 draws an identifier
    // from the generator, while 0 is taken as given, because day 0 is the placeholder and one
    // fixture needs to create it. fechado is a QVariant so that NULL can be stored too.
    int novoDia(int usuario, const QDate& dia, const QVariant& fechado, int id = -1)
    {
        const int novo = id >= 0 ? id : DMServer->GenID("CAIXA");
        exec("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO) values (?, 1, ?, ?, 'T', ?)",
             {novo, usuario, dia, fechado});
        return novo;
    }
    // Writes a movement directly, without the check for a closed day or the terminal's negative
    // identifier. The date is not compared with the day's own date; the period test relies on this
    // to put movements of four dates into one day. Amounts are strings, so they stay exact.
    int novoMovimento(int caixa, const QDateTime& quando, const QString& credito, const QString& debito = "0",
                      const QString& tipo = "C", int plano = 5)
    {
        const int id = DMServer->GenID("CAIXA_MOVIMENTO");
        exec("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DATA_HORA, DESCRICAO, VALOR_CREDITO, "
             "VALOR_DEBITO, TIPO) values (?, 1, ?, ?, ?, 'mov', ?, ?, ?)",
             {id, caixa, plano, quando, credito, debito, tipo});
        // A movement of a day the fixture wrote closed is in the day's totals.
        for (const QString& sql : korva::test::TotaisDoDiaDeCaixa({caixa})) exec(sql);
        return id;
    }
    // Posts a credit for company 1 and chart account 5 through VincularAOCaixa, with a zero debit,
    // and returns the identifier it gives. Defaults are user 1 and today at 15:00.
    int posta(const QString& descricao = "Recebimento", Money credito = Money::parse("10.50"), int usuario = 1,
              const QDateTime& quando = QDateTime(kHoje, QTime(15, 0)))
    {
        return DMClient2->VincularAOCaixa(usuario, 1, 5, quando, descricao, "NF 12", "C", credito, Money());
    }

    // Answers dialogs from a script and records what was shown. Many tests end by expecting the
    // record to be empty, so an unexpected message fails them.
    ScopedScriptedDialogs dialogs;
    // Declared after dialogs and therefore destroyed before it, so the scripted dialogs are still
    // in place while the database is taken down.
    std::unique_ptr<TestDatabase> db;
};

// ---------------------------------------------------------------- posting

TEST_F(Caixa, AFirstPostingOpensTheDayAndCutsItsTexts)
{
    // 39 characters filled up to 60, and a document number of 45. Both exceed the lengths expected
    // below (50 and 40), so the comparison shows that the posting cuts the texts.
    const QString descricao = QString("Recebimento da parcela 3/10 do cliente ").leftJustified(60, 'x');
    const QString documento = QString("D").repeated(45);
    const int id = DMClient2->VincularAOCaixa(1, 1, 5, QDateTime(kHoje, QTime(15, 0)), descricao, documento, "C",
                                              Money::parse("1234.56"), Money());
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
    // gen_id with step 0 reads the generator without advancing it, so this compares the returned
    // identifier with the last one drawn.
    EXPECT_EQ(id, value("select gen_id(GEN_CAIXA_MOVIMENTO_ID, 0) from RDB$DATABASE").toInt());
    // The table had no day for this user and date, so the one found was opened by the posting. It
    // is an assertion because the reads below depend on the row.
    ASSERT_EQ(count("CAIXA where ID_EMPRESA = 1 and ID_USUARIO = 1 and DATA = ?", {kHoje}), 1);
    QSqlQuery dia(DMServer->Conexao());
    dia.setNumericalPrecisionPolicy(QSql::HighPrecision);
    ASSERT_TRUE(dia.exec("select ID, TIPO_CAIXA, FECHADO, HORA_ABERTURA, MOEDA, DINHEIRO, CHEQUE_AVISTA, SALDO_INICIAL, "
                         "SALDO_FINAL, CREDITO_MOVIMENTO, DEBITO_MOVIMENTO, FATURAMENTO_DINHEIRO, DIFERENCA from CAIXA "
                         "where ID_USUARIO = 1 and DATA = '2026-05-12'"));
    ASSERT_TRUE(dia.next());
    EXPECT_EQ(dia.value(1).toString().trimmed(), "T");
    EXPECT_EQ(dia.value(2).toString().trimmed(), "N");
    // The opening time is the clock's 10:20:30, not the 15:00 of the posted movement.
    EXPECT_EQ(dia.value(3).toTime(), QTime(10, 20, 30));
    // Columns 4 to 12 are the nine amounts from MOEDA to DIFERENCA. CREDITO_MOVIMENTO is among
    // them and is zero although 1234.56 was just posted: a posting does not add to the totals kept
    // in the open day's row.
    for (int i = 4; i <= 12; ++i) EXPECT_TRUE(Money::parse(dia.value(i).toString()).isZero()) << i;

    QSqlQuery mov(DMServer->Conexao());
    mov.setNumericalPrecisionPolicy(QSql::HighPrecision);
    ASSERT_TRUE(mov.exec(QString("select ID_CAIXA, ID_PLANO_CONTA, DATA_HORA, DESCRICAO, NUM_DOCUMENTO, TIPO, VALOR_CREDITO, "
                                 "VALOR_DEBITO from CAIXA_MOVIMENTO where ID = %1 and ID_EMPRESA = 1").arg(id)));
    ASSERT_TRUE(mov.next());
    EXPECT_EQ(mov.value(0).toInt(), dia.value(0).toInt());
    EXPECT_EQ(mov.value(1).toInt(), 5);
    EXPECT_EQ(mov.value(2).toDateTime(), QDateTime(kHoje, QTime(15, 0)));
    EXPECT_EQ(mov.value(3).toString(), descricao.left(50));
    EXPECT_EQ(mov.value(4).toString(), documento.left(40));
    EXPECT_EQ(mov.value(5).toString().trimmed(), "C");
    EXPECT_EQ(Money::parse(mov.value(6).toString()), Money::parse("1234.56"));
    EXPECT_TRUE(Money::parse(mov.value(7).toString()).isZero());

    // The second posting of the day goes into the same day.
    posta();
    EXPECT_EQ(count("CAIXA where ID_USUARIO = 1 and DATA = ?", {kHoje}), 1);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID_CAIXA = ?", {dia.value(0)}), 2);
}

TEST_F(Caixa, TheMovementIdentifierIsNegatedByAConnectedDefaultTerminal)
{
    // The cases build on each other and must stay in this order: the third inserts terminal 1 of
    // company 1 and the last two update that row. The terminal of company 2 stays in the table
    // throughout and has no effect on company 1.
    const struct { const char* caso; const char* pdv; bool negativo; } casos[] = {
        {"no terminal", nullptr, false},
        {"terminal 1 of another company", "insert into PDV (ID, ID_EMPRESA, TIPO_CONEXAO) values (1, 2, 2)", false},
        {"connection type 0", "insert into PDV (ID, ID_EMPRESA, TIPO_CONEXAO) values (1, 1, 0)", false},
        {"connection type 2", "update PDV set TIPO_CONEXAO = 2 where ID = 1 and ID_EMPRESA = 1", true},
        {"connection type 1", "update PDV set TIPO_CONEXAO = 1 where ID = 1 and ID_EMPRESA = 1", true},
    };
    for (const auto& c : casos) {
        if (c.pdv) exec(c.pdv);
        const int id = posta();
        // Read after the posting, so it is the number that posting drew. With a connected
        // terminal, a drawn 7 comes back as -7, and the row is stored under -7 as well.
        const int gerado = value("select gen_id(GEN_CAIXA_MOVIMENTO_ID, 0) from RDB$DATABASE").toInt();
        EXPECT_EQ(id, c.negativo ? -gerado : gerado) << c.caso;
        EXPECT_EQ(count("CAIXA_MOVIMENTO where ID = ?", {id}), 1) << c.caso;
    }
    // The last case left terminal 1 with connection type 1, and the call leaves that row in
    // cdsPDV. Company 3 has no terminal, so the same call then answers false.
    EXPECT_TRUE(DMClient2->SelecinaPDVPadrao());
    EXPECT_EQ(DMClient2->cdsPDV->FieldByName("TIPO_CONEXAO").AsInteger(), 1);
    DMClient->idEmpresa_DM = 3;
    EXPECT_FALSE(DMClient2->SelecinaPDVPadrao());
}

TEST_F(Caixa, AClosedOrMissingDayRefusesThePostingWithTheYellowPanel)
{
    // An invalid QVariant means that no day is created. Only the first case depends on the
    // treasury setting; the second shows that automatic opening does not get round a closed day by
    // opening another one.
    const struct { const char* caso; const char* usaTesouraria; QVariant fechado; } casos[] = {
        {"treasury cash and no day", "S", QVariant()},
        {"closed day", "N", "S"},
        {"closed day, treasury cash", "S", "S"},
    };
    int usuario = 0;
    for (const auto& c : casos) {
        // Each case has a user of its own, so that no case sees another's day.
        ++usuario;
        // Users 1 and 2 already exist from the fixture, so only the third case has to create its
        // user.
        if (usuario > 2)
            exec("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, DT_ALT) values (?, 1, 'U', ?, 'x', '2026-01-01')",
                 {usuario, QString("U%1").arg(usuario)});
        setting("UTILIZA_CAIXA_TESOURARIA", c.usaTesouraria);
        if (c.fechado.isValid()) novoDia(usuario, kHoje, c.fechado);
        // Days from earlier cases stay in the tables, so the check that nothing was written
        // compares with the counts taken just before the posting.
        const int dias = count("CAIXA"), movimentos = count("CAIXA_MOVIMENTO"), logs = count("LOG");
        dialogs->clear();
        dialogs->panelColours.clear();
        EXPECT_THROW(posta("x", Money(10), usuario), EAbort) << c.caso;
        ASSERT_EQ(dialogs->shown.size(), 1u) << c.caso;
        EXPECT_EQ(dialogs->shown[0].kind, "panel");
        EXPECT_EQ(dialogs->shown[0].text, kFechado);
        EXPECT_TRUE(dialogs->shown[0].caption.endsWith("|Modulo - CAIXA TESOURARIA")) << dialogs->shown[0].caption.toStdString();
        // The colour separates a refusal from a warning: unlinking shows 0x008000 when the
        // operation may go on.
        EXPECT_EQ(dialogs->panelColours, std::vector<unsigned>{0xFFFF00u});
        EXPECT_EQ(count("CAIXA"), dias) << c.caso;
        EXPECT_EQ(count("CAIXA_MOVIMENTO"), movimentos) << c.caso;
        EXPECT_EQ(count("LOG"), logs) << c.caso;
    }
}

// A posting belongs to the cash day of its date, whatever its time of day: 23:59:59 is still
// that day, midnight is the next one; and once the first day is closed (its credits stored as
// the sum of its movements) its last second takes no more postings while the next day does.
TEST_F(Caixa, APostingTakesTheDayOfItsDateWhateverItsTimeOfDay)
{
    // The two instants are one second apart but on different dates, so a comparison that ignored
    // the time, or rounded it, would put both movements into the same day.
    const QDateTime ultimoSegundo(kHoje, QTime(23, 59, 59));
    const QDateTime meiaNoite(kHoje.addDays(1), QTime(0, 0));
    const int m1 = posta("Recebimento", Money(10), 1, ultimoSegundo);
    const int m2 = posta("Recebimento", Money(5), 1, meiaNoite);
    const int dia1 = value("select ID from CAIXA where ID_EMPRESA = 1 and ID_USUARIO = 1 and DATA = ?", {kHoje}).toInt();
    const int dia2 = value("select ID from CAIXA where ID_EMPRESA = 1 and ID_USUARIO = 1 and DATA = ?", {kHoje.addDays(1)}).toInt();
    // value() gives 0 when there is no row, so this makes sure both days were opened before their
    // identifiers are compared.
    ASSERT_NE(dia1, 0);
    ASSERT_NE(dia2, 0);
    EXPECT_NE(dia1, dia2);
    EXPECT_EQ(value("select ID_CAIXA from CAIXA_MOVIMENTO where ID = ? and ID_EMPRESA = 1", {m1}).toInt(), dia1);
    EXPECT_EQ(value("select ID_CAIXA from CAIXA_MOVIMENTO where ID = ? and ID_EMPRESA = 1", {m2}).toInt(), dia2);
    EXPECT_EQ(value("select DATA_HORA from CAIXA_MOVIMENTO where ID = ? and ID_EMPRESA = 1", {m1}).toDateTime(), ultimoSegundo);

    exec("update CAIXA set FECHADO = 'S', CREDITO_MOVIMENTO = 10, DEBITO_MOVIMENTO = 0 where ID = ? and ID_EMPRESA = 1", {dia1});
    // The result reads the other way round from the name: true means the day can take changes,
    // false that it is closed or missing. Here the closed 12 May gives false and the open 13 May
    // gives true.
    EXPECT_FALSE(DMClient2->CaixaFechadoData(1, 1, ultimoSegundo));
    EXPECT_TRUE(DMClient2->CaixaFechadoData(1, 1, meiaNoite));
    EXPECT_THROW(posta("Recebimento", Money(7), 1, ultimoSegundo), EAbort);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID_CAIXA = ? and ID_EMPRESA = 1", {dia1}), 1);
    // One second past midnight belongs to 13 May, so it joins the day opened for midnight and the
    // closed day keeps its single movement.
    const int m3 = posta("Recebimento", Money(7), 1, QDateTime(kHoje.addDays(1), QTime(0, 0, 1)));
    EXPECT_EQ(value("select ID_CAIXA from CAIXA_MOVIMENTO where ID = ? and ID_EMPRESA = 1", {m3}).toInt(), dia2);
}

TEST_F(Caixa, ADayMarkedWithAnyOtherLetterTakesMovements)
{
    // With treasury cash a missing day is refused instead of opened. A posting that succeeds here
    // must therefore have accepted the existing row, whatever its mark; only 'S' closes a day, and
    // even NULL counts as open.
    setting("UTILIZA_CAIXA_TESOURARIA", "S");
    for (const QVariant& marca : {QVariant("N"), QVariant("X"), QVariant(" "), QVariant()}) {
        // Movements go before the days they refer to. The rows with identifier 0 are placeholders
        // and are kept.
        exec("delete from CAIXA_MOVIMENTO where ID <> 0");
        exec("delete from CAIXA where ID <> 0");
        const int dia = novoDia(1, kHoje, marca);
        const int id = posta();
        EXPECT_EQ(value("select ID_CAIXA from CAIXA_MOVIMENTO where ID = ?", {id}).toInt(), dia) << marca.toString().toStdString();
    }
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(Caixa, ThePostingJoinsTheCallersTransaction)
{
    {
        // The posting has to work inside a transaction the caller already holds. Had it committed
        // by itself, the rollback below would leave the movement and the newly opened day behind;
        // both counts have to return to 0.
        TTransacao operacao;
        posta();
        EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 1);
        operacao.Rollback();  // a later step of the caller failed
    }
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
    EXPECT_EQ(count("CAIXA where ID <> 0"), 0);
}

// A day whose identifier is 0 (the placeholder of a company whose day it became) has no
// day of its own to post into.
class SemMovimentarCaixa : public Caixa {
protected:
    // Makes identifier 0 the current day of user 1. A posting then finds a day but none it can
    // book into, and asks whether to settle without moving the cash.
    void SetUp() override
    {
        Caixa::SetUp();
        // The column holds a digest, while the tests type the plain password into the dialog.
        exec("update CONFIGURACOES_GERAIS set SENHA_MASTER = ? where ID_EMPRESA = 1", {korva::test::DigestoDeTeste("Qz7#wpk")});
        ConfigGerais::Carrega(1);
        // The placeholder movement goes first, then the day it belongs to, so that day 0 can be
        // inserted again for user 1 and today. The movement is not put back: finding it after a
        // settlement proves that the settlement created it.
        exec("delete from CAIXA_MOVIMENTO where ID = 0");
        exec("delete from CAIXA where ID = 0");
        novoDia(1, kHoje, "N", 0);
    }
};

TEST_F(SemMovimentarCaixa, YesAndTheSupervisorPasswordSettleWithoutAMovement)
{
    // One answer to the question and two passwords: the first is rejected, reported and logged,
    // and the prompt comes again for the second.
    dialogs->answers = {IDYES};
    dialogs->supervisorPasswords = {"errada", "Qz7#wpk"};
    // The result is 0, the identifier of the placeholder movement, which is what a payment settled
    // this way refers to.
    EXPECT_EQ(DMClient2->VincularAOCaixa(1, 1, 5, QDateTime(kHoje, QTime(15, 0)), "Recebimento", "NF 12", "C",
                                         Money::parse("10.5"), Money::parse("2")),
              0);
    EXPECT_EQ(dialogs->texts(), QStringList({"Atenção o Caixa precisa ser aberto para este Dia.\n Deseja baixar sem movimentar o Caixa ?",
                                             "Entre com a Senha Master", "Atenção... Senha Master Inválida.",
                                             "Entre com a Senha Master"}));
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
    // The wrong password has its own row; the settlement one.
    EXPECT_EQ(count("LOG where ACAO = 'F' and TABELA = 'SENHA MASTER'"), 1);
    // Rejected passwords are logged with ACAO 'F', so leaving them out isolates the row for the
    // settlement itself.
    ASSERT_EQ(count("LOG where ACAO <> 'F'"), 1);
    QSqlQuery q(DMServer->Conexao());
    ASSERT_TRUE(q.exec("select ID_USUARIO, ACAO, TABELA, CAMPOS from LOG where ACAO <> 'F'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toString().trimmed(), "B");
    EXPECT_EQ(q.value(2).toString(), "Não Movimentou o Caixa");
    // The audit text is compared literally: amounts with a decimal comma and two places (10.5
    // becomes 10,50), the date as day/month/year, and the label DOCMENTO spelled as it is stored.
    EXPECT_EQ(QString::fromUtf8(q.value(3).toByteArray()),
              " | ID_EMPRESA=1 | ID_PLANO_CONTA=5 | DESCRICAO=Recebimento | DOCMENTO=NF 12 | ID_USUARIO=1 | TIPO=C"
              " | VALOR_CREDITO=10,50 | VALOR_DEBITO=2,00 | DATA=12/05/2026");
    // The placeholders the payment points at.
    EXPECT_EQ(count("CAIXA where ID = 0 and ID_EMPRESA = 1"), 1);
    EXPECT_EQ(value("select DESCRICAO from CAIXA_MOVIMENTO where ID = 0 and ID_EMPRESA = 1 and ID_CAIXA = 0").toString(),
              "Não Movimenta Caixa");
}

TEST_F(SemMovimentarCaixa, AnyOtherAnswerEndsTheOperationWritingNothing)
{
    // An empty password list makes the password prompt end as cancelled, which stops the operation
    // just as answering No does.
    const struct { const char* caso; int resposta; QStringList senhas; } casos[] = {
        {"No", IDNO, {}},
        {"Yes, password cancelled", IDYES, {}},
    };
    for (const auto& c : casos) {
        dialogs->answers = {c.resposta};
        dialogs->supervisorPasswords = std::deque<QString>(c.senhas.begin(), c.senhas.end());
        EXPECT_THROW(posta(), EAbort) << c.caso;
        // A cancelled prompt is not a wrong password, so not even an 'F' row is written.
        EXPECT_EQ(count("LOG"), 0) << c.caso;
        // Counts the whole table: the fixture removed the placeholder movement, and a posting that
        // was given up must not bring it back.
        EXPECT_EQ(count("CAIXA_MOVIMENTO"), 0) << c.caso;
    }
}

// ---------------------------------------------------------------- unlinking and removals

TEST_F(Caixa, UnlinkingRemovesTheMovementAndAuditsIt)
{
    const int dia = novoDia(1, kHoje, "N");
    const int mov = novoMovimento(dia, QDateTime(kHoje, QTime(9, 0)), "25.00");
    // The arguments are user, company, day, movement, type and amount. True tells the caller that
    // its own reversal may go on.
    EXPECT_TRUE(DMClient2->DesvincularAOCaixa(1, 1, dia, mov, "C", Money::parse("25")));
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID = ?", {mov}), 0);
    // The amount is audited as plain 25, without the two decimals and the comma used in the
    // settlement's audit text.
    EXPECT_EQ(value("select CAMPOS from LOG where ACAO = 'D' and TABELA = 'Caixa Movimento'").toString(),
              QString(" ID=%1 | ID_CAIXA=%2 | ID_EMPRESA=1 | TIPO=C | VALOR=25").arg(mov).arg(dia));
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(Caixa, UnlinkingNeverDeletesThePlaceholderNorAuditsWhatItDidNotRemove)
{
    // A payment settled without moving the cash points at day 0 and movement 0.
    EXPECT_TRUE(DMClient2->DesvincularAOCaixa(1, 1, 0, 0, "C", Money(10)));
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID = 0"), 1);
    EXPECT_EQ(count("LOG"), 0);
    EXPECT_TRUE(dialogs->shown.empty());

    // A movement that is no longer in the cash book (it went straight to the bank statement,
    // or was deleted already): the green warning, and the reversal goes on.
    const int dia = novoDia(1, kHoje, "N");
    // 987654 is an identifier no movement has. The answer is still true, with a warning, so that a
    // payment without a cash movement can be reversed.
    EXPECT_TRUE(DMClient2->DesvincularAOCaixa(1, 1, dia, 987654, "C", Money(5)));
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(dialogs->shown[0].text.startsWith("Atenção... Não lançado no Caixa para o Usuário !!!"));
    EXPECT_EQ(dialogs->panelColours, std::vector<unsigned>{0x008000u});
    EXPECT_EQ(count("LOG"), 0);

    // Booked in another day: the money is still in the cash book, so the reversal is refused
    // (false rolls the caller back) and nothing is deleted.
    dialogs->clear();
    const int outro = novoDia(2, kHoje, "N");
    // The movement exists, but in user 2's day, while the call names user 1's day. Treating this
    // as simply missing would reverse the payment and leave its money in the cash book, so the
    // answer is false.
    const int mov = novoMovimento(outro, QDateTime(kHoje, QTime(9, 0)), "5");
    EXPECT_FALSE(DMClient2->DesvincularAOCaixa(1, 1, dia, mov, "C", Money(5)));
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(dialogs->shown[0].text.contains(QStringLiteral("nada foi estornado"))) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID = ?", {mov}), 1);
    EXPECT_EQ(count("LOG"), 0);
}

TEST_F(Caixa, UnlinkingRefusesAClosedDayWhoeverItsUser)
{
    // The call is made as user 1 in both rounds, while the closed day belongs to user 1 and then
    // to user 2. The refusal has to follow the day itself: CaixaFechado would not do here, since
    // it answers true for another user's closed day.
    for (int dono : {1, 2}) {
        const int dia = novoDia(dono, kHoje.addDays(dono), "S");
        const int mov = novoMovimento(dia, QDateTime(kHoje.addDays(dono), QTime(9, 0)), "5");
        dialogs->clear();
        EXPECT_THROW(DMClient2->DesvincularAOCaixa(1, 1, dia, mov, "C", Money(5)), EAbort) << dono;
        EXPECT_EQ(dialogs->lastText(), kFechado);
        EXPECT_EQ(count("CAIXA_MOVIMENTO where ID = ?", {mov}), 1) << dono;
    }
    // Another user's open day: the movement goes.
    const int dia = novoDia(2, kHoje, "N");
    const int mov = novoMovimento(dia, QDateTime(kHoje, QTime(9, 0)), "5");
    EXPECT_TRUE(DMClient2->DesvincularAOCaixa(1, 1, dia, mov, "C", Money(5)));
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID = ?", {mov}), 0);
}

// Fixture for removing the cash movements of a reopened document. Document 120 exists both as a
// receipt and as a service order, and each is linked to m1, m2 and the placeholder 0. The movement
// outro shares their day but has no link, so its survival shows that the removal follows the links
// and not the day.
class RemocaoVinculos : public Caixa {
protected:
    void SetUp() override
    {
        Caixa::SetUp();
        dia = novoDia(1, kHoje, "N");
        m1 = novoMovimento(dia, QDateTime(kHoje, QTime(9, 0)), "30");
        m2 = novoMovimento(dia, QDateTime(kHoje, QTime(9, 5)), "20");
        outro = novoMovimento(dia, QDateTime(kHoje, QTime(9, 10)), "7");
        // Both link tables have the same shape apart from the document column, so one statement
        // with two names filled in serves them. The link to movement 0 also names day 0.
        for (const auto& [tabela, doc] : {std::pair{"CUPOMFISCAL_CAIXA_MOVIMENTO", "ID_CUPOM"}, std::pair{"ORDEMSERVICO_CAIXA_MOVIMENTO", "ID_OS"}}) {
            for (int m : {m1, m2, 0})
                exec(QString("insert into %1 (%2, ID_CAIXA_MOVIMENTO, ID_EMPRESA, ID_PLANO_CONTA, ID_CAIXA, VALOR) "
                             "values (120, ?, 1, 5, ?, 10)").arg(tabela, doc),
                     {m, m == 0 ? 0 : dia});
        }
    }
    // Calls the receipt or the service order routine for document 120, as user 1 at 16:00 today.
    bool remove(bool os)
    {
        const QDateTime quando(kHoje, QTime(16, 0));
        return os ? DMClient2->ExcluirOS_Caixa_Movimento(1, 1, 120, quando) : DMClient2->ExcluirCupom_Caixa_Movimento(1, 1, 120, quando);
    }
    int dia = 0, m1 = 0, m2 = 0, outro = 0;
};

TEST_F(RemocaoVinculos, ReopeningADocumentRemovesTheMovementsOfEveryLinkButThePlaceholder)
{
    // Both document kinds link to the same m1 and m2, so the first round deletes what the second
    // needs. They are inserted again under their old identifiers, because the link rows refer to
    // those.
    for (bool os : {false, true}) {
        SCOPED_TRACE(os ? "service order" : "receipt");
        // The same movements again for the second document kind.
        for (int m : {m1, m2})
            if (count("CAIXA_MOVIMENTO where ID = ?", {m}) == 0)
                exec("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO) values (?, 1, ?, 5, 'mov')", {m, dia});
        EXPECT_TRUE(remove(os));
        EXPECT_EQ(count("CAIXA_MOVIMENTO where ID in (?, ?)", {m1, m2}), 0);
        EXPECT_EQ(count("CAIXA_MOVIMENTO where ID = ?", {outro}), 1);
        EXPECT_EQ(count("CAIXA_MOVIMENTO where ID = 0"), 1);
    }
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
    // A document that never produced a movement.
    EXPECT_TRUE(DMClient2->ExcluirCupom_Caixa_Movimento(1, 1, 999, QDateTime(kHoje, QTime(16, 0))));
}

TEST_F(RemocaoVinculos, TheLinkRowsGoWithTheMovementsAndAClosedDayKeepsThemAll)
{
    // Document 130 was paid into yesterday's day, since closed, and into today's.
    const int ontem = novoDia(2, kHoje.addDays(-1), "S");
    const int fechadoMov = novoMovimento(ontem, QDateTime(kHoje.addDays(-1), QTime(9, 0)), "12");
    const int abertoMov = novoMovimento(dia, QDateTime(kHoje, QTime(11, 0)), "8");
    for (const auto& [tabela, doc] : {std::pair{"CUPOMFISCAL_CAIXA_MOVIMENTO", "ID_CUPOM"}, std::pair{"ORDEMSERVICO_CAIXA_MOVIMENTO", "ID_OS"}})
        for (const auto& [m, d] : {std::pair{fechadoMov, ontem}, std::pair{abertoMov, dia}})
            exec(QString("insert into %1 (%2, ID_CAIXA_MOVIMENTO, ID_EMPRESA, ID_PLANO_CONTA, ID_CAIXA, VALOR) "
                         "values (130, ?, 1, 5, ?, 10)").arg(tabela, doc),
                 {m, d});
    const QDateTime quando(kHoje, QTime(16, 0));
    for (bool os : {false, true}) {
        SCOPED_TRACE(os ? "service order" : "receipt");
        const QString tabela = os ? "ORDEMSERVICO_CAIXA_MOVIMENTO" : "CUPOMFISCAL_CAIXA_MOVIMENTO";
        // Same choice as remove(), for document 130.
        auto remove130 = [&] {
            return os ? DMClient2->ExcluirOS_Caixa_Movimento(1, 1, 130, quando) : DMClient2->ExcluirCupom_Caixa_Movimento(1, 1, 130, quando);
        };
        dialogs->clear();
        EXPECT_THROW(remove130(), EAbort);
        EXPECT_EQ(dialogs->lastText(), kFechado);
        // Today's movement could have been deleted on its own, but the document is treated as a
        // whole: one movement in a closed day keeps both movements and both links.
        EXPECT_EQ(count("CAIXA_MOVIMENTO where ID in (?, ?)", {fechadoMov, abertoMov}), 2);
        EXPECT_EQ(count(tabela + " where ID_CAIXA_MOVIMENTO in (?, ?)", {fechadoMov, abertoMov}), 2);
    }
    // Document 120's movements are all in today's open day: movements and links go.
    for (bool os : {false, true}) {
        SCOPED_TRACE(os ? "service order" : "receipt");
        const QString tabela = os ? "ORDEMSERVICO_CAIXA_MOVIMENTO" : "CUPOMFISCAL_CAIXA_MOVIMENTO";
        for (int m : {m1, m2})
            if (count("CAIXA_MOVIMENTO where ID = ?", {m}) == 0)
                exec("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO) values (?, 1, ?, 5, 'mov')", {m, dia});
        EXPECT_TRUE(remove(os));
        // All three links of document 120 go, including the one to the placeholder, although
        // movement 0 itself stays.
        EXPECT_EQ(count(tabela + " where " + (os ? "ID_OS" : "ID_CUPOM") + " = 120"), 0);
        EXPECT_EQ(count(tabela + " where " + (os ? "ID_OS" : "ID_CUPOM") + " = 130"), 2);
        // Looks for links whose movement no longer exists; links to 0 are left out of the search.
        // Only the table of the current round is checked, because in the first round the service
        // order links still name the movements just deleted.
        EXPECT_EQ(count(tabela + " L where L.ID_CAIXA_MOVIMENTO <> 0 and not exists (select 1 from CAIXA_MOVIMENTO M "
                                 "where M.ID = L.ID_CAIXA_MOVIMENTO and M.ID_EMPRESA = L.ID_EMPRESA)"),
                  0);
    }
}

TEST_F(RemocaoVinculos, AFailingDeleteChangesNothingAndFailsTheCallersTransaction)
{
    // The trigger blocks the deletion of m2 only. If the removal deleted m1 and then stopped, m1
    // would be missing below; finding both shows that the partial work was undone.
    db->Exec({"CREATE EXCEPTION E_TESTE_CAIXA 'movimento preso'",
              QString("CREATE TRIGGER TESTE_CAIXA_BD FOR CAIXA_MOVIMENTO BEFORE DELETE AS BEGIN "
                      "IF (OLD.ID = %1) THEN EXCEPTION E_TESTE_CAIXA; END").arg(m2)});
    DMServer->CloseConexao();  // the trigger made on another connection applies from the next attachment
    // The database error does not leave the routine as an exception: it is shown in a dialog and
    // reported as false.
    EXPECT_FALSE(remove(false));
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID in (?, ?)", {m1, m2}), 2);
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Script SQL Direta DM2\":"));
    EXPECT_TRUE(dialogs->sawText("Favor mandar um \"Print\" ao Administrador do Sistema."));

    // Inside a larger operation: the whole of it is undone.
    {
        // Here the removal runs inside the caller's transaction. After it fails, Commit throws and
        // the earlier update is undone too, so a caller that ignores the false result still cannot
        // save half an operation.
        TTransacao reabertura;
        exec("update CAIXA set OBSERVACAO = 'reaberto' where ID = ?", {dia});
        EXPECT_FALSE(remove(true));
        EXPECT_THROW(reabertura.Commit(), EDatabaseError);
    }
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID in (?, ?)", {m1, m2}), 2);
    EXPECT_TRUE(value("select OBSERVACAO from CAIXA where ID = ?", {dia}).isNull());
}

TEST_F(RemocaoVinculos, WithoutTheUsersDayTheRemovalStops)
{
    setting("UTILIZA_CAIXA_TESOURARIA", "S");
    // User 2 has no day today, and the treasury setting prevents one from being opened. The
    // removal stops for that reason although the linked movements are in user 1's open day, and
    // the message differs from the one for a closed day.
    EXPECT_THROW(DMClient2->ExcluirCupom_Caixa_Movimento(2, 1, 120, QDateTime(kHoje, QTime(16, 0))), EAbort);
    EXPECT_EQ(dialogs->lastText(), "Atenção o Caixa precisa ser aberto para este Dia e Usuário. Erro de Lógica.");
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID in (?, ?)", {m1, m2}), 2);
}

// ---------------------------------------------------------------- the day checks

TEST_F(Caixa, TheDayChecksAnswerTrueWhenTheDayCanTakeChanges)
{
    // Treasury cash for the first part, so that asking about a missing day does not open it. The
    // second part switches back to automatic opening.
    setting("UTILIZA_CAIXA_TESOURARIA", "S");
    const int aberto = novoDia(1, kHoje, "N");
    const int fechado = novoDia(1, kHoje.addDays(-1), "S");
    const int deOutro = novoDia(2, kHoje.addDays(-1), "S");
    EXPECT_TRUE(DMClient2->CaixaFechadoData(1, 1, QDateTime(kHoje, QTime(23, 59, 59))));
    EXPECT_FALSE(DMClient2->CaixaFechadoData(1, 1, QDateTime(kHoje.addDays(-1), QTime(8, 0))));
    // A missing day counts as one that cannot take changes, and the question leaves no row behind.
    EXPECT_FALSE(DMClient2->CaixaFechadoData(1, 1, QDateTime(kHoje.addDays(1), QTime(8, 0))));  // no day, treasury cash
    EXPECT_EQ(count("CAIXA where DATA = ?", {kHoje.addDays(1)}), 0);

    // This check takes the identifier of a day, not a date. It answers false only for a closed day
    // of the given user; another user's day, 0 and an unknown identifier all give true.
    EXPECT_TRUE(DMClient2->CaixaFechado(1, 1, aberto));
    EXPECT_FALSE(DMClient2->CaixaFechado(1, 1, fechado));
    EXPECT_TRUE(DMClient2->CaixaFechado(1, 1, deOutro));  // not this user's day
    EXPECT_TRUE(DMClient2->CaixaFechado(1, 1, 0));
    EXPECT_TRUE(DMClient2->CaixaFechado(1, 1, 987654));

    // The lookups answer 0 when there is no day. A closed day is still found, since they do not
    // look at its mark.
    EXPECT_EQ(DMClient2->RetornaID_CaixaDiaPorUsuario(kHoje, 1, 1), aberto);
    EXPECT_EQ(DMClient2->RetornaID_CaixaDiaPorUsuario(kHoje.addDays(-1), 1, 1), fechado);
    EXPECT_EQ(DMClient2->RetornaID_CaixaDiaPorUsuario(kHoje.addDays(5), 1, 1), 0);
    // Without a user, yesterday has two candidates, and the one with the lower identifier is
    // returned.
    EXPECT_EQ(DMClient2->RetornaID_CaixaDia(kHoje.addDays(-1), 1), std::min(fechado, deOutro));
    EXPECT_EQ(DMClient2->RetornaID_CaixaDia(kHoje.addDays(5), 1), 0);

    // With automatic opening the missing day is opened once, and found afterwards.
    setting("UTILIZA_CAIXA_TESOURARIA", "N");
    // Under automatic opening even this lookup creates the missing day. IncluirCaixaAutomatico
    // then returns the same identifier instead of adding a second day, which the count of 1 below
    // confirms.
    const int novo = DMClient2->RetornaID_CaixaDiaPorUsuario(kHoje.addDays(5), 1, 1);
    EXPECT_GT(novo, 0);
    EXPECT_EQ(DMClient2->IncluirCaixaAutomatico(kHoje.addDays(5), 1, 1), novo);
    EXPECT_TRUE(DMClient2->CaixaFechadoData(1, 1, QDateTime(kHoje.addDays(5), QTime(8, 0))));
    EXPECT_EQ(count("CAIXA where DATA = ?", {kHoje.addDays(5)}), 1);
    // Day 0 with movement 0 gives true; a real day with movement 0 gives false.
    EXPECT_TRUE(DMClient2->Caixa_Movimento_No_Banco(1, 1, 0, 0));
    EXPECT_FALSE(DMClient2->Caixa_Movimento_No_Banco(1, 1, novo, 0));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

TEST_F(Caixa, AnotherDayOfTheSameUserAndDateIsTold)
{
    const int dia = novoDia(1, kHoje, "N");
    // The second argument is the day being edited, which must not count as its own duplicate. With
    // 0, as for a new day, the existing row is found and reported.
    EXPECT_FALSE(DMClient2->SelecionaCaixaJaExiste(kHoje, dia, 1, 1));
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_TRUE(DMClient2->SelecionaCaixaJaExiste(kHoje, 0, 1, 1));
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nO Caixa já foi aberto para este Dia. (12/05/2026)");
    EXPECT_FALSE(DMClient2->SelecionaCaixaJaExiste(kHoje, 0, 1, 2));
    // Answers the same question without excluding a day.
    EXPECT_TRUE(DMClient2->SelecionaCaixaDiaJaExiste(kHoje, 1, 1));
    EXPECT_FALSE(DMClient2->SelecionaCaixaDiaJaExiste(kHoje, 1, 2));
}

// ---------------------------------------------------------------- selections and sums

TEST_F(Caixa, APeriodOfDaysTakesTheirFirstAndLastInstants)
{
    // The movements sit just inside and just outside 10 to 11 May: 00:00:30 and 23:59:59.500
    // belong to it, 23:59:59.999 on the 9th and 00:00 on the 12th do not. An upper limit of
    // 23:59:59 sharp would lose the second one.
    const QDate d1(2026, 5, 10), d2(2026, 5, 11);
    const int dia = novoDia(1, d1, "N");
    const int primeiro = novoMovimento(dia, QDateTime(d1, QTime(0, 0, 30)), "1.00");
    const int ultimo = novoMovimento(dia, QDateTime(d2, QTime(23, 59, 59, 500)), "0", "2.00", "D");
    novoMovimento(dia, QDateTime(d1.addDays(-1), QTime(23, 59, 59, 999)), "100");
    novoMovimento(dia, QDateTime(d2.addDays(1), QTime(0, 0)), "100");
    novoMovimento(dia, QDateTime(d1, QTime(12, 0)), "0", "0");  // a settlement on the bank statement
    novoMovimento(dia, QDateTime(d1, QTime(12, 0)), "50", "0", "C", 6);

    // The fragment is added to a where clause the routine already has, so it begins with " and"
    // and brings its own bound value. It leaves out the movement on account 6; the movement with
    // both amounts zero is left out by the routine itself.
    ASSERT_TRUE(DMClient2->SelecionaCaixaMovimentoPeriodo(d1, d2, SqlFragment(" and ID_PLANO_CONTA = ?", {5}),
                                                          " order by DATA_HORA"));
    QList<int> ids;
    for (DMClient2->cdsCaixa_Movimento->First(); !DMClient2->cdsCaixa_Movimento->Eof(); DMClient2->cdsCaixa_Movimento->Next())
        ids << DMClient2->cdsCaixa_Movimento->FieldByName("ID").AsInteger();
    EXPECT_EQ(ids, (QList<int>{primeiro, ultimo}));
    // A credit account: 1,00 in, 2,00 out.
    EXPECT_EQ(DMClient2->SomaCaixaMovimentoPeriodo_PlanoConta(d1, d2, 5), Money(-1));
    // The extra condition leaves only the debit of 2.00, which counts as negative on this account.
    EXPECT_EQ(DMClient2->SomaCaixaMovimentoPeriodo_PlanoConta(d1, d2, 5, SqlFragment(" and TIPO = ?", {"D"})), Money(-2));

    // Receipts and service orders booked through those movements.
    for (const char* tabela : {"CUPOMFISCAL_CAIXA_MOVIMENTO", "ORDEMSERVICO_CAIXA_MOVIMENTO"}) {
        const QString doc = QString(tabela).startsWith("CUPOM") ? "ID_CUPOM" : "ID_OS";
        exec(QString("insert into %1 (%2, ID_CAIXA_MOVIMENTO, ID_EMPRESA, ID_PLANO_CONTA, ID_CAIXA, VALOR) values (1, ?, 1, 5, ?, 0.75)").arg(tabela, doc),
             {primeiro, dia});
        exec(QString("insert into %1 (%2, ID_CAIXA_MOVIMENTO, ID_EMPRESA, ID_PLANO_CONTA, ID_CAIXA, VALOR) values (2, ?, 1, 5, ?, 1.25)").arg(tabela, doc),
             {ultimo, dia});
    }
    EXPECT_EQ(DMClient2->SomaCupom_CaixaMovimentoPeriodo_PlanoConta(d1, d2, 5), Money(2));
    // The fragment refers to the alias c used inside the routine's query, so renaming that alias
    // would break callers.
    EXPECT_EQ(DMClient2->SomaOS_CaixaMovimentoPeriodo_PlanoConta(d1, d2, 5, SqlFragment(" and c.ID_EMPRESA = ?", {1})), Money(2));
    EXPECT_EQ(DMClient2->SomaOS_CaixaMovimentoPeriodo_PlanoConta(d1, d1, 5), Money::parse("0.75"));
    EXPECT_EQ(DMClient2->SomaCupom_CaixaMovimentoPeriodo_PlanoConta(d1, d2, 6), Money());
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

TEST_F(Caixa, BankSumsAddTheLatestBalanceOfEachAccount)
{
    exec("insert into BANCO (ID, NOME) values (900, 'BANCO TESTE')");
    // Accounts 901 and 902 belong to chart account 5, and 903 to chart account 6, so its balance
    // of 7.00 must not enter the sums for 5.
    for (int conta : {901, 902, 903})
        exec("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA) values (?, 900, 1, ?)", {conta, conta == 903 ? 6 : 5});
    // For May, account 901 contributes its latest balance inside the period, 150.00 of the 20th,
    // and neither the 100.00 before it nor the 999.00 of June. With 40.10 from account 902 the
    // total is 190.10.
    const struct { int conta; QDate data; const char* saldo; } saldos[] = {
        {901, {2026, 5, 1}, "100.00"}, {901, {2026, 5, 20}, "150.00"}, {901, {2026, 6, 2}, "999.00"},
        {902, {2026, 5, 3}, "40.10"},  {903, {2026, 5, 25}, "7.00"},
    };
    for (const auto& s : saldos)
        exec("insert into BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA, DATA, SALDO) values (?, ?, ?)", {s.conta, s.data, s.saldo});
    // The reconciled lines those balances come from, on days without a stored balance and on
    // another chart account than the statement sum below reads.
    const struct { int id; int conta; QDate data; const char* credito; } linhas[] = {
        {11, 901, {2026, 4, 30}, "100.00"}, {12, 901, {2026, 5, 10}, "50.00"}, {13, 901, {2026, 6, 1}, "849.00"},
        {14, 902, {2026, 4, 30}, "40.10"},  {15, 903, {2026, 4, 30}, "7.00"},
    };
    for (const auto& l : linhas)
        exec("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, "
             "ID_PLANO_CONTA, CONCILIADO) values (?, ?, ?, 'ABERTURA', 'x', ?, 0, 0, 'S')",
             {l.id, l.conta, l.data, QString::fromLatin1(l.credito)});
    const QDate d1(2026, 5, 1), d2(2026, 5, 31);
    EXPECT_EQ(DMClient2->SomaCaixaUltimoSaldoBancoPeriodo_PlanoConta(d1, d2, 5), Money::parse("190.10"));
    EXPECT_EQ(DMClient2->SomaCaixaUltimoSaldoBancoPeriodo_PlanoConta(d1, d2, 5, SqlFragment(" and BC.ID = ?", {902})),
              Money::parse("40.10"));
    // No balance is dated in July, so the sum is zero: earlier balances are not carried into the
    // period.
    EXPECT_EQ(DMClient2->SomaCaixaUltimoSaldoBancoPeriodo_PlanoConta(QDate(2026, 7, 1), QDate(2026, 7, 31), 5), Money());

    // Dated on the last day of the period, so it counts; the next line is dated one day later and
    // does not. The opening lines above carry chart account 0 and stay out, which leaves 12.5.
    exec("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, ID_PLANO_CONTA) "
         "values (1, 901, '2026-05-31', 'D1', 'x', 12.5, 0, 5)");
    exec("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, ID_PLANO_CONTA) "
         "values (2, 902, '2026-06-01', 'D2', 'x', 1, 0, 5)");
    EXPECT_EQ(DMClient2->SomaCaixaBancoExtratoPeriodo_PlanoConta(d1, d2, 5, SqlFragment(" and BC.ID_EMPRESA = ?", {1})),
              Money::parse("12.5"));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

// Fixture for the drawer check, which compares the amounts counted per payment type with what was
// sold under that type. One day holds two valid receipts worth 130.00, a cancelled one, and a
// counted amount for each of three payment types.
class ValoresGaveta : public Caixa {
protected:
    void SetUp() override
    {
        Caixa::SetUp();
        // SOMAR_CAIXA differs between the types on purpose: the card type has 'N' and its sales
        // are still expected to show.
        exec("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) values (901, 'ZDINHEIRO', 'S')");
        exec("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) values (902, 'ZCARTAO', 'N')");
        exec("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) values (903, 'ZPIX', 'N')");
        dia = novoDia(1, kHoje, "N");
        mov = novoMovimento(dia, QDateTime(kHoje, QTime(9, 0)), "130");
        // Receipt 1: 100.00, paid 60 in cash and 40 by card; receipt 2: 30.00 in cash.
        cupom(1, "100", {{901, "60"}, {902, "40"}});
        cupom(2, "30", {{901, "30"}});
        // A cancelled receipt does not sell.
        cupom(3, "500", {{901, "500"}}, "S");
        // The counted amounts: cash 95.00 against 90.00 sold, card 40.00 against 40.00, and 10.00
        // for a type with no sales at all.
        for (const auto& [tipo, valor] : {std::pair{901, "95.00"}, std::pair{902, "40.00"}, std::pair{903, "10.00"}})
            exec("insert into CAIXA_VALORES_ADIC (ID, ID_EMPRESA, ID_CAIXA, ID_TIPOPAGTO, VALOR) values (?, 1, ?, ?, ?)",
                 {DMServer->GenID("CAIXA_VALORES_ADIC"), dia, tipo, valor});
    }
    // Writes a receipt with its payments and, unless it is cancelled, its link to the day's
    // movement. A cancelled receipt keeps its payment rows, so a query that read payments alone
    // would add its 500.00 to the cash sales.
    void cupom(int id, const char* total, const std::vector<std::pair<int, const char*>>& pagamentos, const char* cancelado = "N")
    {
        exec("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, "
             "ID_USUARIO, ID_ECF, DATA, HORA, TOTALLIQUIDO, TIPO_OPERACAO, DT_CAIXA, PDV_CANCELADO) "
             "values (?, 1, 1, 1, 1, 1, '5.102', 1, 1, ?, '10:00', ?, 'C', ?, ?)",
             {id, kHoje, total, kHoje, cancelado});
        for (const auto& [tipo, valor] : pagamentos)
            exec("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) values (?, ?, 1, ?, ?, ?)",
                 {DMServer->GenID("CUPOMPAGAMENTO"), id, tipo, valor, kHoje});
        if (QString(cancelado) == "N")
            exec("insert into CUPOMFISCAL_CAIXA_MOVIMENTO (ID_CUPOM, ID_CAIXA_MOVIMENTO, ID_EMPRESA, ID_PLANO_CONTA, ID_CAIXA, VALOR) "
                 "values (?, ?, 1, 5, ?, ?)",
                 {id, mov, dia, total});
    }
    int dia = 0, mov = 0;
};

TEST_F(ValoresGaveta, EachDrawerRowShowsTheSalesOfItsPaymentType)
{
    ASSERT_TRUE(DMClient2->SelecionaCaixaValoresAdic_Caixa(dia, 1));
    TClientDataSet& ds = *DMClient2->cdsCaixa_Valores_Adic;
    // The difference is counted minus sold. Cash sold 60 on receipt 1 and 30 on receipt 2, so 95 -
    // 90 gives 5; the type without sales shows 10 - 0.
    const struct { int tipo; const char* nome; const char* venda; const char* dif; } esperado[] = {
        {901, "ZDINHEIRO", "90", "5"}, {902, "ZCARTAO", "40", "0"}, {903, "ZPIX", "0", "10"},
    };
    for (const auto& e : esperado) {
        ASSERT_TRUE(ds.Locate("ID_TIPOPAGTO", e.tipo)) << e.tipo;
        EXPECT_EQ(ds.FieldByName("TIPO_PAGAMENTO").AsString(), e.nome);
        EXPECT_EQ(ds.FieldByName("xValorVenda").AsMoney(), Money::parse(e.venda)) << e.tipo;
        EXPECT_EQ(ds.FieldByName("xValorDif").AsMoney(), Money::parse(e.dif)) << e.tipo;
    }
    // The routine of the current rows.
    ASSERT_TRUE(DMClient2->SelecionaCaixaPeriodo(kHoje, kHoje));
    ASSERT_TRUE(ds.Locate("ID_TIPOPAGTO", 902));
    EXPECT_EQ(DMClient2->ValorVendaTipoPagto(), Money(40));

    // A row entered for another type gets that type's sales when it is posted.
    ds.Locate("ID_TIPOPAGTO", 903);
    ds.Edit();
    // The row keeps its counted 10.00 but changes to the cash type. Posting it has to compute the
    // sales again: 90 sold, so the difference is 10 - 90 = -80.
    ds.FieldByName("ID_TIPOPAGTO").SetAsInteger(901);
    ds.Post();
    EXPECT_EQ(ds.FieldByName("xValorVenda").AsMoney(), Money(90));
    EXPECT_EQ(ds.FieldByName("xValorDif").AsMoney(), Money(-80));
    // ApplyUpdates returns the number of errors. Two rows of the same payment type in one day are
    // accepted.
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    EXPECT_EQ(count("CAIXA_VALORES_ADIC where ID_TIPOPAGTO = 901"), 2);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

// What the drawer sold is what it kept: a receipt of 50,00 paid with 80,00 in cash sold 50,00
// (the 30,00 of change went back), and an exchange sold nothing. The period summary says what
// the day's drawer form says.
TEST_F(ValoresGaveta, TheSummaryAndTheDrawerFormLeaveTheChangeAndTheExchangesOut)
{
    // TROCO is 30 on a receipt of 50.00. Its payment row holds the full 80 handed over, so the
    // sale has to be worked out as 80 - 30.
    exec("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, "
         "ID_USUARIO, ID_ECF, DATA, HORA, TOTALLIQUIDO, TROCO, TIPO_OPERACAO, DT_CAIXA, PDV_CANCELADO) "
         "values (4, 1, 1, 1, 1, 1, '5.102', 1, 1, ?, '11:00', 50, 30, 'C', ?, 'N')",
         {kHoje, kHoje});
    // TIPO_OPERACAO 'T' marks the exchange. It has a payment of 20 and a link like any sale, so
    // only this letter keeps it out of the total.
    exec("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, "
         "ID_USUARIO, ID_ECF, DATA, HORA, TOTALLIQUIDO, TROCO, TIPO_OPERACAO, DT_CAIXA, PDV_CANCELADO) "
         "values (5, 1, 1, 1, 1, 1, '5.102', 1, 1, ?, '12:00', 20, 0, 'T', ?, 'N')",
         {kHoje, kHoje});
    for (const auto& [cupom, valor] : {std::pair{4, "80"}, std::pair{5, "20"}}) {
        exec("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) values (?, ?, 1, 901, ?, ?)",
             {DMServer->GenID("CUPOMPAGAMENTO"), cupom, valor, kHoje});
        exec("insert into CUPOMFISCAL_CAIXA_MOVIMENTO (ID_CUPOM, ID_CAIXA_MOVIMENTO, ID_EMPRESA, ID_PLANO_CONTA, ID_CAIXA, VALOR) "
             "values (?, ?, 1, 5, ?, ?)",
             {cupom, mov, dia, valor});
    }
    ASSERT_TRUE(DMClient2->SelecionaCaixaValoresAdic_Caixa(dia, 1));
    ASSERT_TRUE(DMClient2->cdsCaixa_Valores_Adic->Locate("ID_TIPOPAGTO", 901));
    EXPECT_EQ(DMClient2->cdsCaixa_Valores_Adic->FieldByName("xValorVenda").AsMoney(), Money(140));  // 60 + 30 + 50
    ASSERT_TRUE(DMClient2->SelecionaCaixaValoresAdic_Periodo(kHoje, kHoje, 1));
    // The summary is delivered in an auxiliary dataset that GerarLanctosPagarPorPlanoContas fills
    // as well, so its rows should be read before another such routine runs.
    TClientDataSet& ds = *DMClient->cdsAuxiliar__;
    ASSERT_TRUE(ds.Locate("ID_TIPOPAGTO", 901));
    EXPECT_EQ(ds.FieldByName("valor_venda").AsMoney(), Money(140));
    EXPECT_EQ(ds.FieldByName("diferenca").AsMoney(), Money(-45));  // 95 counted against 140 kept
}

TEST_F(ValoresGaveta, ThePeriodSummaryCountsEachPaymentUnderItsOwnTypeOnce)
{
    ASSERT_TRUE(DMClient2->SelecionaCaixaValoresAdic_Periodo(kHoje.addDays(-1), kHoje, 1));
    TClientDataSet& ds = *DMClient->cdsAuxiliar__;
    // Listed in the order the rows are expected, by the name of the payment type. Receipt 1 was
    // paid with two types; its 100.00 must be split into 60 and 40 and not be counted in full
    // under each.
    const struct { int tipo; const char* nome; const char* valor; const char* venda; const char* dif; } esperado[] = {
        {902, "ZCARTAO", "40", "40", "0"}, {901, "ZDINHEIRO", "95", "90", "5"}, {903, "ZPIX", "10", "0", "10"},
    };
    ASSERT_EQ(ds.RecordCount(), 3);
    ds.First();
    for (const auto& e : esperado) {
        EXPECT_EQ(ds.FieldByName("id_tipopagto").AsInteger(), e.tipo);
        EXPECT_EQ(ds.FieldByName("id_empresa").AsInteger(), 1);
        EXPECT_EQ(ds.FieldByName("tipo_pagamento").AsString(), e.nome);
        EXPECT_EQ(ds.FieldByName("valor").AsMoney(), Money::parse(e.valor)) << e.tipo;
        EXPECT_EQ(ds.FieldByName("valor_venda").AsMoney(), Money::parse(e.venda)) << e.tipo;
        EXPECT_EQ(ds.FieldByName("diferenca").AsMoney(), Money::parse(e.dif)) << e.tipo;
        ds.Next();
    }
    // A period without drawer rows answers false.
    EXPECT_FALSE(DMClient2->SelecionaCaixaValoresAdic_Periodo(kHoje.addDays(1), kHoje.addDays(2), 1));
}

TEST_F(Caixa, CashDaysAndMovementsShowTheirComputedFields)
{
    // Inserted directly because novoDia() sets no amounts. The drawer sum expected below is 1.10 +
    // 20.00 + 0.05 = 21.15; the final balance of 99.99 is not part of it.
    exec("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO, MOEDA, DINHEIRO, CHEQUE_AVISTA, SALDO_FINAL) "
         "values (800, 1, 2, '2026-05-10', 'P', 'S', 1.10, 20.00, 0.05, 99.99)");
    // A NULL mark is shown as open, in line with the postings, which accept such a day.
    novoDia(1, kHoje, QVariant());
    ASSERT_TRUE(DMClient2->SelecionaCaixaPeriodo(QDate(2026, 5, 10), kHoje, SqlFragment(" and ID_EMPRESA = ?", {1})));
    TClientDataSet& c = *DMClient2->cdsCaixa;
    ASSERT_EQ(c.RecordCount(), 2);
    c.First();  // the newest first
    EXPECT_EQ(c.FieldByName("xTipo_Caixa").AsString(), "Tesouraria");
    EXPECT_EQ(c.FieldByName("xFechado").AsString(), "Caixa Aberto");
    EXPECT_EQ(c.FieldByName("xSemana").AsString(), "Terça");
    EXPECT_TRUE(c.FieldByName("xSoma_Gaveta").AsMoney().isZero());
    c.Next();
    EXPECT_EQ(c.FieldByName("ID").AsInteger(), 800);
    EXPECT_EQ(c.FieldByName("xTipo_Caixa").AsString(), "PDV");
    EXPECT_EQ(c.FieldByName("xFechado").AsString(), "Caixa Fechado");
    EXPECT_EQ(c.FieldByName("xSemana").AsString(), "Domingo");
    EXPECT_EQ(c.FieldByName("xSoma_Gaveta").AsMoney(), Money::parse("21.15"));
    EXPECT_EQ(c.FieldByName("xSaldoFinal").AsMoney(), Money::parse("99.99"));
    EXPECT_EQ(c.FieldByName("lookupUsuario").AsString(), "CAIXA DOIS");
    ASSERT_TRUE(DMClient2->SelecionaCaixaPeriodo_APartir_De(QDate(2026, 5, 10)));
    // c refers to the dataset itself, so it sees the newly loaded rows without being fetched
    // again.
    EXPECT_EQ(c.FieldByName("ID").AsInteger(), 800);  // the oldest first

    novoMovimento(800, QDateTime(QDate(2026, 5, 10), QTime(9, 0)), "12.30", "0", "C");
    novoMovimento(800, QDateTime(QDate(2026, 5, 10), QTime(9, 1)), "0", "4.56", "D");
    // This fragment starts with " where" and the later one with " and"; the routine accepts both
    // forms.
    ASSERT_TRUE(DMClient2->SelecionaCaixaMovimento(SqlFragment(" where ID_CAIXA = ? and ID_EMPRESA = ?", {800, 1}),
                                                   " order by TIPO, VALOR_CREDITO, VALOR_DEBITO"));
    TClientDataSet& m = *DMClient2->cdsCaixa_Movimento;
    m.First();
    EXPECT_EQ(m.FieldByName("xCredDeb").AsString(), "C");
    EXPECT_EQ(m.FieldByName("xTexto").AsString(), "Crédito(s)");
    // xVALOR holds the one amount that matters for the row: the credit for type 'C', the debit for
    // type 'D'.
    EXPECT_EQ(m.FieldByName("xVALOR").AsMoney(), Money::parse("12.30"));
    EXPECT_EQ(m.FieldByName("lookupPlanoContas").AsString(), "Vendas");
    m.Next();
    EXPECT_EQ(m.FieldByName("xCredDeb").AsString(), "D");
    EXPECT_EQ(m.FieldByName("xTexto").AsString(), "Débito(s)");
    EXPECT_EQ(m.FieldByName("xVALOR").AsMoney(), Money::parse("4.56"));
    EXPECT_EQ(m.FieldByName("xValor_Credito").AsMoney(), Money());
    ASSERT_TRUE(DMClient2->SelecionaCaixaMovimento(SqlFragment(" and ID_CAIXA = ?", {800})));
    EXPECT_EQ(m.RecordCount(), 2);

    // Day 800 was created closed. It is reopened first because the selection is expected to list
    // users by their open day.
    exec("update CAIXA set FECHADO = 'N' where ID = 800");
    ASSERT_TRUE(DMClient2->SelecionaRateioCaixa(QDate(2026, 5, 10), 1));
    EXPECT_EQ(DMClient2->cdsRateioCaixa->FieldByName("NOME").AsString(), "CAIXA DOIS");
    EXPECT_EQ(DMClient2->cdsRateioCaixa->FieldByName("NOME").DisplayLabel(), "Caixa");
    EXPECT_EQ(DMClient2->cdsRateioCaixa->FieldByName("PKIDUSUARIO").AsInteger(), 2);
    // A user registered in another company who works in this one: his open day is listed too.
    exec("update USUARIO set ID_EMPRESA = 2 where PKIDUSUARIO = 2");
    ASSERT_TRUE(DMClient2->SelecionaRateioCaixa(QDate(2026, 5, 10), 1));
    EXPECT_EQ(DMClient2->cdsRateioCaixa->RecordCount(), 1);
    EXPECT_EQ(DMClient2->cdsRateioCaixa->FieldByName("NOME").AsString(), "CAIXA DOIS");
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

// ---------------------------------------------------------------- chart of accounts

TEST_F(Caixa, AFixedPlanAccountThatIsNotSetStopsTheOperationNamingItsSetting)
{
    // The routines are spread over two data modules, so each case carries its call as a function
    // beside the setting it reads and the name expected in the message.
    const struct { const char* coluna; const char* nome; std::function<int()> rotina; } casos[] = {
        {"VENDA_A_VISTA_ID_PLANO_CONTA", "Vendas À Vista / Configurações Gerais.", [] { return DMClient->RetornaIDFixoPlanoConta_Venda_A_Vista(); }},
        {"VENDA_A_PRAZO_ID_PLANO_CONTA", "Vendas À Prazo / Configurações Gerais.", [] { return DMClient->RetornaIDFixoPlanoConta_Venda_A_Prazo(); }},
        {"ORDEMSERVICO_ID_PLANO_CONTA", "Ordem de Serviço à Vista/ Configurações Gerais.", [] { return DMClient->RetornaIDFixoPlanoConta_OS(); }},
        {"OS_ID_PLANO_CONTA_A_PRAZO", "Ordem de Serviços À Prazo / Configurações Gerais.", [] { return DMClient2->RetornaIDFixoPlanoConta_OS_A_Prazo(); }},
        {"CONTA_RECEBER_ID_PLANO_CONTA", "Pagamento de Contas a Receber / Configurações Gerais.", [] { return DMClient->RetornaIDFixoPlanoConta_Conta_Receber(); }},
        {"CONTA_PAGAR_ID_PLANO_CONTA", "Pagamento de Contas a Pagar / Configurações Gerais.", [] { return DMClient->RetornaIDFixoPlanoConta_Conta_Pagar(); }},
        {"CHEQUE_DEV_PG_ID_PLANO_CONTA", "Pagamento de Cheques Devolvidos / Configurações Gerais.", [] { return DMClient->RetornaIDFixoPlanoConta_Cheque_Dev_Pagto(); }},
    };
    for (const auto& c : casos) {
        // 0 means not set and has to stop the operation. Setting the same column to 5 then shows
        // that the routine reads this column and not a neighbouring one.
        setting(c.coluna, 0);
        dialogs->clear();
        EXPECT_THROW(c.rotina(), EAbort) << c.coluna;
        EXPECT_EQ(dialogs->lastText(), QString("Atenção... \nÉ necessário fixar um Plano de Contas.\n\"%1\".\n"
                                               "Contate o Administrador do Sistema.").arg(QString::fromUtf8(c.nome)));
        setting(c.coluna, 5);
        EXPECT_EQ(c.rotina(), 5) << c.coluna;
    }
}

TEST_F(Caixa, ChartOfAccountsSelectionsCountsAndCodes)
{
    exec("insert into EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, DTCADASTRO) values (2, 'B', 'B', -1, '2026-01-01')");
    // Number 2.01 is used by companies 1 and 2 with the same description, so the checks below can
    // tell whether a routine looks at one company or at both.
    exec("insert into PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, TIPO, ID_EMPRESA) values (6, '2.01', 'Despesas', '-', 'S', 1)");
    exec("insert into PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, TIPO, ID_EMPRESA) values (7, '2.01', 'Despesas', '-', 'A', 2)");
    ASSERT_TRUE(DMClient2->SelecionaPlano_de_Contas_Crud(SqlFragment(" and ID_EMPRESA = ?", {1}), " order by ID"));
    TClientDataSet& p = *DMClient2->cdsPlano_Conta;
    ASSERT_TRUE(p.Locate("ID", 5));
    EXPECT_EQ(p.FieldByName("xTipo").AsString(), "Analitico");
    EXPECT_EQ(p.FieldByName("xSinal").AsString(), "+");
    ASSERT_TRUE(p.Locate("ID", 6));
    EXPECT_EQ(p.FieldByName("xTipo").AsString(), "Sintético");
    // Compared with the table's own count and not with a literal, so that entries a new database
    // brings along do not matter.
    EXPECT_EQ(DMClient2->SelecionaPlano_de_Contas_Contar(SqlFragment(" and ID_EMPRESA = ?", {1})),
              count("PLANO_CONTA where ID_EMPRESA = 1"));
    EXPECT_EQ(DMClient2->SelecionaPlano_de_Contas_Contar(SqlFragment(" and ID_EMPRESA = ? and SINAL = ?", {1, "-"})), 1);
    EXPECT_EQ(DMClient2->SelecionaPlano_de_Contas_Contar(SqlFragment(" and ID_EMPRESA = ?", {3})), 0);

    // The second argument is the account to leave out, 0 for a new one. Account 6 may keep its own
    // number 2.01, but a new account may not take it.
    EXPECT_TRUE(DMClient2->VerificaContaExiste("2.01", 0));
    EXPECT_FALSE(DMClient2->VerificaContaExiste("2.01", 6));   // the account being edited
    EXPECT_FALSE(DMClient2->VerificaContaExiste("9.99", 0));
    // VerificaContaExiste has no company argument; it takes the company from this field. Number
    // 1.01 was given to company 1 here, so company 2 does not find it.
    DMClient->idEmpresa_DM = 2;
    EXPECT_FALSE(DMClient2->VerificaContaExiste("1.01", 0));   // another company's chart

    ASSERT_TRUE(DMClient2->LocalizaPlanoContas());
    // Leaves a filter on the dataset on purpose. The next search has to remove it: with "ID = 6"
    // still in force one row would show instead of two. Those two belong to different companies,
    // so this search is not limited to the current one.
    DMClient2->cdsConsPlanoContas->SetFilter("ID = 6");
    DMClient2->cdsConsPlanoContas->SetFiltered(true);
    ASSERT_TRUE(DMClient2->LocalizaPlanoContas(SqlFragment(" where upper(DESCRICAO) like ? order by CONTA", {"%DESP%"})));
    EXPECT_EQ(DMClient2->cdsConsPlanoContas->RecordCount(), 2);
    exec("insert into COLABORADORES (ID, NOME, ATIVO) values (1, 'ANA', 'S')");
    ASSERT_TRUE(DMClient2->LocalizaColaboradores(SqlFragment(" and NOME = ?", {"ANA"})));
    EXPECT_FALSE(DMClient2->LocalizaColaboradores(SqlFragment(" and NOME = ?", {"BIA"})));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

TEST_F(Caixa, PaymentTypeFiltersTakeOnlyWholeNumbers)
{
    // The descriptions run against the identifiers, so finding 907 first proves that the rows are
    // sorted by description.
    exec("insert into TIPOPAGAMENTO (ID, DESCRICAO) values (903, 'ZB')");
    exec("insert into TIPOPAGAMENTO (ID, DESCRICAO) values (907, 'ZA')");
    ASSERT_TRUE(DMClient->Fitro_TipoPagamento_IDs("903, 907"));
    TClientDataSet& t = DMClient->cds("cdsTipoPagamento");
    ASSERT_EQ(t.RecordCount(), 2);
    t.First();
    EXPECT_EQ(t.FieldByName("ID").AsInteger(), 907);
    // An empty list is not an error: no message appears, and the dataset is open with no rows, so
    // controls bound to it can still read it.
    EXPECT_FALSE(DMClient->Fitro_TipoPagamento_IDs(""));
    EXPECT_TRUE(t.Active() && t.IsEmpty());
    EXPECT_TRUE(dialogs->shown.empty());
    // The list becomes part of an IN condition, so a piece that is not a whole number has to be
    // refused with a message. Taken literally, this text would close the bracket and match each
    // row.
    EXPECT_FALSE(DMClient->Fitro_TipoPagamento_IDs("903) or (1=1"));
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Tipo de Pagamento Filtro (IN)\":"));
    ASSERT_TRUE(DMClient->Fitro_TipoPagamento_Todos());
    EXPECT_EQ(t.RecordCount(), count("TIPOPAGAMENTO"));
}

TEST_F(Caixa, AnInvoicesItemsGroupByThePlanAccountOfTheirProductType)
{
    exec("insert into TIPOPRODUTO (ID, DESCRICAO, ID_PLANO_CONTAS) values (900, 'Insumos', 5)");
    exec("insert into TIPOPRODUTO (ID, DESCRICAO, ID_PLANO_CONTAS) values (901, 'Revenda', 6)");
    exec("insert into PRODUTO_MARCA (ID) values (900)");
    exec("insert into PRODUTO_NCM_SH (ID, NCM_SH) values (900, '0000.00.00')");
    // Products 900 and 902 share type 900, which leads to account 5; product 901 is of type 901
    // and leads to account 6. The brand and tax code rows above exist so that the products have
    // something to refer to.
    for (const auto& [produto, tipo] : {std::pair{900, 900}, std::pair{901, 901}, std::pair{902, 900}})
        exec("insert into PRODUTO (ID, ID_PRODUTOSUBSETOR, ID_PRODUTO_MARCA, ID_NCM_SH, CODBAR, ID_TIPOPRODUTO, ID_ESTACAO, ID_CFOP) "
             "values (?, 1, 900, 900, ?, ?, 0, '5.102')",
             {produto, QString::number(produto), tipo});
    // Invoice 50 gives account 5 the sum 10.00 + 2.25 = 12.25 and account 6 the single 5.50. The
    // 99.00 of invoice 51 lies on account 6 as well and would show there if the invoice were not
    // checked. Item numbers start again for each invoice.
    const struct { int nota, item, produto; const char* total; } itens[] = {
        {50, 1, 900, "10.00"}, {50, 2, 901, "5.50"}, {50, 3, 902, "2.25"}, {51, 1, 901, "99.00"},
    };
    for (const auto& i : itens)
        exec("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, VALOR_TOTAL) values (?, ?, ?, '1.102', ?)",
             {i.item, i.nota, i.produto, i.total});
    ASSERT_TRUE(DMClient2->GerarLanctosPagarPorPlanoContas(50, 1));
    TClientDataSet& a = *DMClient->cdsAuxiliar__;
    ASSERT_EQ(a.RecordCount(), 2);
    a.First();
    EXPECT_EQ(a.FieldByName("id_plano_contas").AsInteger(), 5);
    EXPECT_EQ(a.FieldByName("total_plano").AsMoney(), Money::parse("12.25"));
    a.Next();
    EXPECT_EQ(a.FieldByName("id_plano_contas").AsInteger(), 6);
    EXPECT_EQ(a.FieldByName("total_plano").AsMoney(), Money::parse("5.50"));
    // Invoice 52 has no items, so there is nothing to group and the answer is false.
    EXPECT_FALSE(DMClient2->GerarLanctosPagarPorPlanoContas(52, 1));
}

TEST_F(Caixa, GroupedReceivablesShowTheirComputedFields)
{
    TClientDataSet& lr = DMClient2->cds("cdsLRSomenteSaldo");
    // The row is made up from constants on Firebird's one-row table, so the computed fields can be
    // checked without creating receivables.
    ASSERT_TRUE(DMClient2->Seleciona(
        lr,
        "select cast(100 as numeric(15,2)) as VALOR, cast(2 as numeric(15,2)) as TOTAL_JUROS, cast(2 as numeric(15,2)) as TOTAL_MULTA, "
        "cast(0 as numeric(15,2)) as TOTAL_OUTROS, cast(1 as numeric(15,2)) as TOTAL_DESCONTO, cast(103 as numeric(15,2)) as TOTAL_PAGO, "
        "cast(1.0425 as numeric(15,6)) as INDICE_REAJUSTE, 3 as PARCELA, 10 as PARCELA_DE, 'S' as ANTECIPADO, 'O' as TIPO_LANCAMENTO "
        "from RDB$DATABASE",
        {}, "Teste"));
    // 100 + 2 interest + 2 penalty + 0 other - 1 discount = 103. The same 103 was paid, so the
    // balance is zero and the row shows as settled.
    EXPECT_EQ(lr.FieldByName("xTotalAPagar").AsMoney(), Money(103));
    EXPECT_TRUE(lr.FieldByName("xSaldoAPAgar").AsMoney().isZero());
    EXPECT_EQ(lr.FieldByName("xSaldado").AsString(), "Sim");
    // The index is a factor: (1.0425 - 1) * 100 = 4.25 per cent.
    EXPECT_DOUBLE_EQ(lr.FieldByName("xPercReajusteIGPM").AsFloat(), 4.25);
    EXPECT_EQ(lr.FieldByName("xParcelaDe").AsString(), "3/10");
    EXPECT_EQ(lr.FieldByName("xAntecipado").AsString(), "Sim");
    EXPECT_EQ(lr.FieldByName("xTipo_Lancamento").AsString(), "O.S.");
    EXPECT_EQ(lr.FieldByName("xValor").AsMoney(), Money(100));
    // An instalment without adjustment shows none, not −100.
    ASSERT_TRUE(DMClient2->Seleciona(lr, "select cast(100 as numeric(15,2)) as VALOR, cast(null as numeric(15,6)) as INDICE_REAJUSTE "
                                         "from RDB$DATABASE", {}, "Teste"));
    // Computing the percentage from a missing factor as if it were 0 would give (0 - 1) * 100, so
    // NULL has to be treated separately. This query also returns only two columns, so the other
    // computed fields have to cope without their sources.
    EXPECT_DOUBLE_EQ(lr.FieldByName("xPercReajusteIGPM").AsFloat(), 0.0);
}

}  // namespace

// The new-record handler gives the key to the first stored field, also where the dataset
// declares calculated fields before the fields of its query.
TEST_F(Caixa, ANewChartEntryGetsItsKeyFromTheGeneratorPastTheCalculatedFields)
{
    // The condition on ID 0 opens the dataset with its fields but without loading the chart, which
    // is enough to append a record.
    ASSERT_TRUE(DMClient2->SelecionaPlano_de_Contas_Crud(SqlFragment(QStringLiteral(" and ID = 0")), SqlFragment()));
    TClientDataSet& ds = *DMClient2->cdsPlano_Conta;
    ds.Append();
    const int id = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    EXPECT_GT(id, 0);
    // xSinal is a calculated field. If the key went to the first field of the dataset whatever its
    // kind, a field like this one would receive the number and ID would stay empty.
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("xSinal")).IsNull() || ds.FieldByName(QStringLiteral("xSinal")).AsString().isEmpty());
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger(), 1);
    // Drops the appended record, so the chart is left as it was.
    ds.Cancel();
}
