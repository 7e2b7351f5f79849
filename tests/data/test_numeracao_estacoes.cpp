// Numbers counted within a parent row, taken by two stations at once, each on its own
// connection and thread (embedded, and on the local Firebird test server): a receipt's and a
// note's correction-letter numbers and a company's patient-record numbers, 500 from each station,
// never one number twice. And the unique keys of the current layout that refuse a duplicate.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <set>

#include "data/NumeracaoSobTrava.h"
#include "data/uDMServer.h"
#include "tests/support/DuasEstacoes.h"
#include "tests/support/NewDatabaseFixture.h"

namespace {

using namespace NumeracaoSobTrava;

// Sets two stations drawing numbers from one database at the same moment, then compares what they
// received with what was stored. The first test draws and writes through Grava on two connections
// and reads the rows back on a third. The second works on TDMServer objects, one per thread,
// mixing draws with returned numbers. The last fixture starts no threads: it reads Firebird's
// system tables to confirm which columns each unique key covers.
class NumeracaoEstacoes : public korva::test::EstacoesTest {};

// Binds the values to the placeholders in order. QSqlQuery reports a failure only through its
// return value, so it is turned into an exception that can leave the callback handed to Grava.
void executa(QSqlDatabase& c, const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(c);
    q.prepare(sql);
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) throw EDatabaseError(q.lastError().text());
}

TEST_P(NumeracaoEstacoes, TwoStationsTaking500NumbersEachNeverTakeOneTwice)
{
    AbreBanco(TestDatabase::Layout::Empty);
    // db can still be null after AbreBanco, and then there is nothing to run on.
    if (!db) return;
    // These tables carry no unique key on NUMERO, so a number taken twice would be stored and show
    // up in the counts below. The parent rows are receipt 7, note 10 and company 1, the ones the
    // cases count within.
    db->Exec({
        "CREATE TABLE CUPOMFISCAL (IDCUPOM INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, PRIMARY KEY (IDCUPOM, ID_EMPRESA))",
        "CREATE TABLE CUPOMFISCAL_CCE (IDCUPOM INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, NUMERO INTEGER NOT NULL, "
        "CARTA_CORRECAO VARCHAR(500))",
        "CREATE TABLE NOTAFISCAL (ID INTEGER NOT NULL PRIMARY KEY, ID_EMPRESA INTEGER NOT NULL)",
        "CREATE TABLE NOTAFISCAL_CCE (ID_NOTA INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, NUMERO INTEGER NOT NULL, "
        "CARTA_CORRECAO VARCHAR(500))",
        "CREATE TABLE EMPRESA (ID INTEGER NOT NULL PRIMARY KEY)",
        "CREATE TABLE CL_CLIENTE_NUM_PRONTUARIO (ID_CLIENTE INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, "
        "ID_ESPECIALIDADE INTEGER NOT NULL, NUMERO INTEGER)",
        "INSERT INTO CUPOMFISCAL VALUES (7, 1)",
        "INSERT INTO NOTAFISCAL VALUES (10, 1)",
        "INSERT INTO EMPRESA VALUES (1)",
    });
    constexpr int kVezes = 500;
    struct Caso {
        const char* nome;
        std::function<int(QSqlDatabase)> proximo;
        const char* insere;   // the station's row (its number, and the letter's text)
        const char* numeros;  // every number written
    };
    const Caso casos[] = {
        {"correction letters", [](QSqlDatabase c) { return ProximaCartaCorrecaoCupom(c, 7, 1); },
         "insert into CUPOMFISCAL_CCE (IDCUPOM, ID_EMPRESA, NUMERO, CARTA_CORRECAO) values (7, 1, ?, ?)",
         "select NUMERO from CUPOMFISCAL_CCE where IDCUPOM = 7 and ID_EMPRESA = 1"},
        {"note correction letters", [](QSqlDatabase c) { return ProximaCartaCorrecaoNota(c, 10, 1); },
         "insert into NOTAFISCAL_CCE (ID_NOTA, ID_EMPRESA, NUMERO, CARTA_CORRECAO) values (10, 1, ?, ?)",
         "select NUMERO from NOTAFISCAL_CCE where ID_NOTA = 10 and ID_EMPRESA = 1"},
        {"patient records", [](QSqlDatabase c) { return ProximoProntuario(c, 1); },
         "insert into CL_CLIENTE_NUM_PRONTUARIO (ID_CLIENTE, ID_EMPRESA, ID_ESPECIALIDADE, NUMERO) values (1, 1, 1, ?)",
         "select NUMERO from CL_CLIENTE_NUM_PRONTUARIO where ID_EMPRESA = 1"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // One list per station: each thread appends only to its own, so no lock is needed.
        std::array<std::vector<int>, 2> tomados;
        const auto erros = korva::test::DuasEstacoesAoMesmoTempo(*db, "numeracao_", [&](int i, QSqlDatabase& c) {
            for (int k = 0; k < kVezes; ++k)
                tomados[i].push_back(Grava(
                    c, [&] { return caso.proximo(c); },
                    [&](int numero) {
                        QVariantList v{numero};
                        // The letter inserts have a second placeholder for the text, while the
                        // patient-record insert has only the number. Counting the question marks
                        // keeps the bound values in step with the SQL.
                        if (QString::fromLatin1(caso.insere).count('?') > 1) v << QStringLiteral("estação %1").arg(i);
                        executa(c, QString::fromLatin1(caso.insere), v);
                    },
                    // A station that keeps losing the lock tries again until the other is done.
                    100000));
        });
        ASSERT_TRUE(erros[0].isEmpty()) << erros[0].toStdString();
        ASSERT_TRUE(erros[1].isEmpty()) << erros[1].toStdString();
        // A separate connection sees only what the stations committed. Its name comes from the
        // case, for example "confere_patient_records", so each case opens its own.
        QSqlDatabase confere = db->OpenSecondConnection(QStringLiteral("confere_%1").arg(caso.nome).replace(' ', '_'));
        QSqlQuery q(confere);
        ASSERT_TRUE(q.exec(QString::fromLatin1(caso.numeros))) << q.lastError().text().toStdString();
        std::set<int> gravados;
        int linhas = 0;
        while (q.next()) {
            gravados.insert(q.value(0).toInt());
            ++linhas;
        }
        EXPECT_EQ(linhas, 2 * kVezes);
        // The set drops repeats: 1000 rows with 1000 distinct values, the lowest 1 and the highest
        // 1000, leave room for neither a duplicate nor a gap.
        EXPECT_EQ(int(gravados.size()), 2 * kVezes) << "a number was taken twice";
        EXPECT_EQ(*gravados.begin(), 1);
        EXPECT_EQ(*gravados.rbegin(), 2 * kVezes);
        std::set<int> devolvidos(tomados[0].begin(), tomados[0].end());
        devolvidos.insert(tomados[1].begin(), tomados[1].end());
        // The numbers handed back to the callers must be exactly those stored, so a repeated
        // attempt may not report one number and write another.
        EXPECT_EQ(devolvidos, gravados);
    }
}

// Two stations drawing booking numbers, each giving back every other one as a cancelled
// insert does: a number given back must not come out again to the other station.
TEST_P(NumeracaoEstacoes, TwoStationsTaking1000BookingNumbersEachNeverHaveOneTwice)
{
    AbreBanco(TestDatabase::Layout::Empty);
    if (!db) return;
    // GenID reaches this sequence from the table name "Eventos_Agendamento", so the two names must
    // stay in step.
    db->Exec("CREATE SEQUENCE GEN_EVENTOS_AGENDAMENTO_ID");
    constexpr int kVezes = 1000;
    const QString tabela = QStringLiteral("Eventos_Agendamento");
    std::array<std::vector<int>, 2> guardados;
    std::array<QString, 2> erros;
    std::promise<void> largada;
    // A starting gate: both threads wait on the shared future and begin drawing together.
    std::shared_future<void> sinal = largada.get_future().share();
    std::array<std::thread, 2> estacoes;
    for (int i = 0; i < 2; ++i)
        estacoes[i] = std::thread([&, i, sinal] {
            try {
                TDMServer estacao;
                // Connecting before the wait keeps the time it takes out of the race. Each thread
                // builds its own TDMServer because a Qt database connection may be used only in
                // the thread that created it.
                estacao.Conexao();
                sinal.wait();
                for (int k = 0; k < kVezes; ++k) {
                    guardados[i].push_back(estacao.GenID(tabela));
                    const int cancelado = estacao.GenID(tabela);
                    // Each round keeps one number and gives the next one back. A refused return
                    // leaves the number with this station, so it counts as kept.
                    if (!estacao.RetIDSeUltimo(tabela, cancelado)) guardados[i].push_back(cancelado);
                }
            } catch (const EKorva& x) {
                erros[i] = x.message();
            }
        });
    largada.set_value();
    for (std::thread& t : estacoes) t.join();
    ASSERT_TRUE(erros[0].isEmpty()) << erros[0].toStdString();
    ASSERT_TRUE(erros[1].isEmpty()) << erros[1].toStdString();
    std::set<int> numeros(guardados[0].begin(), guardados[0].end());
    numeros.insert(guardados[1].begin(), guardados[1].end());
    // The total is the sum of both lists and not a fixed 2000, since refused returns make them
    // longer. A number found twice, in one list or across both, makes the set smaller than that
    // sum.
    EXPECT_EQ(numeros.size(), guardados[0].size() + guardados[1].size()) << "a booking number was handed out twice";
}

INSTANTIATE_TEST_SUITE_P(Bancos, NumeracaoEstacoes,
                         ::testing::Values(TestDatabase::Where::Embedded, TestDatabase::Where::Server), korva::test::NomeDoBanco);

class ChavesNumeracao : public korva::test::NewDatabaseTest {};

TEST_F(ChavesNumeracao, TheUpgradeKeysEachNumberUniqueWithinItsParent)
{
    struct Caso {
        const char *chave, *tabela, *colunas;
    };
    // The first three keys hold a number within its parent. The last two hold none and limit the
    // rows themselves, such as one row for each external cheque and company.
    const Caso casos[] = {
        {"UNQ_CUPOMFISCAL_CCE_NUMERO", "CUPOMFISCAL_CCE", "IDCUPOM,ID_EMPRESA,NUMERO"},
        {"UNQ_NOTAFISCAL_CCE_NUMERO", "NOTAFISCAL_CCE", "ID_NOTA,ID_EMPRESA,NUMERO"},
        {"UNQ_CL_CLI_NUM_PRONT_NUMERO", "CL_CLIENTE_NUM_PRONTUARIO", "ID_EMPRESA,NUMERO"},
        {"UNQ_ANTECIPACAO_RECEBIVEIS", "ANTECIPACAO_RECEBIVEIS", "ID_EMPRESA,ID_BANCO_CONTA,DATA,TIPO_RECEBIVEL"},
        {"UNQ_CHEQUE_EXTERNO_ANTECIPADO", "CHEQUE_EXTERNO_ANTECIPADO", "ID_CHEQUE_EXTERNO,ID_EMPRESA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.chave);
        QSqlQuery q(db);
        // Goes from the constraint to its index and joins the index's columns into one text. The
        // trims remove the blank padding of Firebird's system names.
        q.prepare("select trim(RC.RDB$RELATION_NAME), list(trim(S.RDB$FIELD_NAME), ',') from RDB$RELATION_CONSTRAINTS RC "
                  "join RDB$INDEX_SEGMENTS S on S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                  "where RC.RDB$CONSTRAINT_NAME = ? and RC.RDB$CONSTRAINT_TYPE = 'UNIQUE' group by 1");
        q.addBindValue(QString::fromLatin1(c.chave));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        // No row comes back if the name is missing or belongs to a constraint of another type.
        ASSERT_TRUE(q.next()) << "no such key";
        EXPECT_EQ(q.value(0).toString(), c.tabela);
        QStringList colunas = q.value(1).toString().split(',');
        // LIST promises no order, so both sides are sorted. The test therefore checks which
        // columns form the key, not their sequence in it.
        colunas.sort();
        QStringList esperadas = QString::fromLatin1(c.colunas).split(',');
        esperadas.sort();
        EXPECT_EQ(colunas, esperadas);
    }
}

}  // namespace
