// What posting through the cash linking costs (the day found and locked, the default
// terminal read, the movement written) against the same look-up, lock and insert prepared
// once in a plain loop, each side 1,000 rows in one transaction on the same embedded database.
#include "bench/BenchBanco.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "data/ConfiguracoesGerais.h"
#include "data/DatabaseFile.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/IniFile.h"

// Creates a small cash schema in an empty database, starts the data modules on it and times three
// things: a hand-written posting loop, the module's posting inside one outer transaction, and the
// same posting with none around it. All of them write to one table under one open day, told apart
// by the chart entry. After the timing the row count and the rows themselves are checked, and only
// then are results printed. The module pointers are global, so they are set as each module is
// built and cleared before the locals behind them go away.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int kMovimentos = 1000;
    QTemporaryDir dir;
    const QString path = BancoVazioDeBench(dir);
    {
        // The tables a posting reads and writes, as the baseline layout has them.
        QSqlDatabase db = AddFirebirdConnection("bench_ddl", path, "SYSDBA", "x");
        db.open();
        // The order matters: each trigger comes after the table and the sequence it names, and the
        // rows come after the tables they fill.
        for (const char* ddl : {
                 "CREATE TABLE EMPRESA (ID INTEGER NOT NULL PRIMARY KEY, NOMEFANTASIA VARCHAR(60))",
                 "CREATE TABLE USUARIO (PKIDUSUARIO INTEGER NOT NULL PRIMARY KEY, ID_EMPRESA INTEGER NOT NULL, NOME VARCHAR(50))",
                 "CREATE TABLE CONFIGURACOES_GERAIS (ID INTEGER NOT NULL PRIMARY KEY, ID_EMPRESA INTEGER NOT NULL, "
                 "UTILIZA_CAIXA_TESOURARIA CHAR(1), SALVAR_LOG CHAR(1))",
                 "CREATE TABLE PDV (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, TIPO_CONEXAO SMALLINT, "
                 "CONSTRAINT PK_PDV PRIMARY KEY (ID, ID_EMPRESA))",
                 "CREATE TABLE CAIXA (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, ID_USUARIO INTEGER NOT NULL, "
                 "DATA DATE NOT NULL, HORA_ABERTURA TIME, HORA_FECHAMENTO TIME, TIPO_CAIXA CHAR(1) NOT NULL, "
                 "MOEDA DECIMAL(15,2), DINHEIRO DECIMAL(15,2), CHEQUE_AVISTA DECIMAL(15,2), SALDO_INICIAL DECIMAL(15,2), "
                 "SALDO_FINAL DECIMAL(15,2), OBSERVACAO BLOB SUB_TYPE 1 SEGMENT SIZE 80, FECHADO CHAR(1), "
                 "CREDITO_MOVIMENTO DECIMAL(15,2), DEBITO_MOVIMENTO DECIMAL(15,2), FATURAMENTO_DINHEIRO DECIMAL(15,2), "
                 "DIFERENCA DECIMAL(15,2), CONSTRAINT PK_CAIXA PRIMARY KEY (ID, ID_EMPRESA))",
                 "CREATE SEQUENCE GEN_CAIXA_ID",
                 "CREATE TRIGGER TR_CAIXA_ID_BI FOR CAIXA ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
                 "IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_CAIXA_ID; END",
                 "CREATE TABLE CAIXA_MOVIMENTO (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, ID_CAIXA INTEGER NOT NULL, "
                 "ID_PLANO_CONTA INTEGER NOT NULL, DATA_HORA TIMESTAMP, DESCRICAO VARCHAR(50) NOT NULL, "
                 "NUM_DOCUMENTO VARCHAR(40), VALOR_CREDITO DECIMAL(15,2), VALOR_DEBITO DECIMAL(15,2), TIPO CHAR(1), "
                 "CONSTRAINT PK_CAIXA_MOVIMENTO PRIMARY KEY (ID, ID_EMPRESA))",
                 "CREATE SEQUENCE GEN_CAIXA_MOVIMENTO_ID",
                 "CREATE TRIGGER TR_CAIXA_MOVIMENTO_ID_BI FOR CAIXA_MOVIMENTO ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
                 "IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_CAIXA_MOVIMENTO_ID; END",
                 "INSERT INTO EMPRESA (ID, NOMEFANTASIA) VALUES (1, 'BENCH')",
                 "INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME) VALUES (1, 1, 'CAIXA')",
                 "INSERT INTO CONFIGURACOES_GERAIS (ID, ID_EMPRESA, UTILIZA_CAIXA_TESOURARIA, SALVAR_LOG) VALUES (1, 1, 'N', 'N')",
                 "INSERT INTO PDV (ID, ID_EMPRESA, TIPO_CONEXAO) VALUES (1, 1, 0)",
             })
            bench_banco::Executa(db, QString::fromLatin1(ddl));
        db.close();
    }
    // The handle went out of scope with the block above; Qt warns that a connection is still in
    // use if it is removed while a handle to it remains.
    QSqlDatabase::removeDatabase("bench_ddl");

    // The modules are locals built in order of dependence, each taking the earlier ones, so they
    // are destroyed in the reverse order.
    TDMServer server;
    DMServer = &server;
    TDMClient client(&server);
    DMClient = &client;
    TDMClient2 client2(&server, &client);
    DMClient2 = &client2;
    client.idEmpresa_DM = 1;
    ConfigGerais::Carrega(1);

    // A fixed moment, so that all runs post to the same day and the times written by both sides
    // can be compared.
    const QDateTime quando(QDate(2026, 5, 12), QTime(15, 0));
    const Money valor = Money::parse("10.50");
    QSqlDatabase db = server.Conexao();
    // The day exists (the first posting of a day opens it once; that is not what is measured).
    const int dia = client2.IncluirCaixaAutomatico(quando.date(), 1, 1);

    // The floor does what a posting does, by the plainest means: the day of company, user and
    // date found and locked (every such row fetched), its closed mark read, then the movement
    // inserted with the terminal's sign, both statements prepared once. Its rows go to chart
    // entry 6, the routine's to 5, so that the two sides' rows can be compared.
    const double plano = MelhorTempoMs(3, [&] {
        db.transaction();
        QSqlQuery d(db);
        d.setForwardOnly(true);
        // Firebird locks each row as it is fetched and holds the lock until the transaction ends.
        // The order by ID makes the first row the one with the lowest ID.
        d.prepare("select ID, FECHADO from CAIXA where ID_EMPRESA = ? and ID_USUARIO = ? and DATA = ? order by ID with lock");
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // The ID is the next sequence value, made negative when terminal 1 has a connection type
        // of 1 or more. The terminal here has 0, so the IDs stay positive; a missing terminal
        // would count as 0 as well. As the ID is given, the table's trigger leaves it alone.
        q.prepare("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DATA_HORA, DESCRICAO, NUM_DOCUMENTO, "
                  "TIPO, VALOR_CREDITO, VALOR_DEBITO) values (gen_id(GEN_CAIXA_MOVIMENTO_ID, 1) * "
                  "(case when coalesce((select TIPO_CONEXAO from PDV where ID = 1 and ID_EMPRESA = ?), 0) >= 1 "
                  "then -1 else 1 end), 1, ?, 6, ?, ?, ?, 'C', ?, ?) returning ID");
        for (int i = 0; i < kMovimentos; ++i) {
            d.bindValue(0, 1);
            d.bindValue(1, 1);
            d.bindValue(2, quando.date());
            // A failed look-up returns no row, so idDia stays 0 and the check below ends the
            // program.
            if (!d.exec()) std::fprintf(stderr, "%s\n", qPrintable(d.lastError().text()));
            int idDia = 0;
            bool aberto = false;
            while (d.next()) {
                // Later rows are fetched but not used: fetching is what locks them, so a break
                // here would leave them unlocked.
                if (idDia != 0) continue;
                idDia = d.value(0).toInt();
                // Only "S" means closed; a null mark reads as empty text and counts as open.
                aberto = d.value(1).toString().trimmed() != QLatin1String("S");
            }
            // Releases the cursor but keeps the statement prepared for the next round.
            d.finish();
            if (!aberto || idDia == 0) {
                std::fprintf(stderr, "the day is not open\n");
                std::exit(1);
            }
            // The first question mark is the company inside the terminal's subselect, not a column
            // of the movement. The day, time, description, document, credit and debit follow.
            q.bindValue(0, 1);
            q.bindValue(1, idDia);
            q.bindValue(2, quando);
            q.bindValue(3, QString("Recebimento %1").arg(i));
            q.bindValue(4, QString::number(i));
            q.bindValue(5, valor.toSqlText(2));
            q.bindValue(6, Money().toSqlText(2));
            // The returning clause hands back a row, which next() fetches. A failure is only
            // printed here, but the missing movement then makes the count check after the timing
            // fail.
            if (!q.exec() || !q.next()) std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            q.finish();
        }
        db.commit();
    });
    const double vinculo = MelhorTempoMs(3, [&] {
        // The transaction opened here spans all the postings of a run, to match the single
        // transaction of the floor.
        TTransacao t(&server);
        for (int i = 0; i < kMovimentos; ++i)
            client2.VincularAOCaixa(1, 1, 5, quando, QString("Recebimento %1").arg(i), QString::number(i), "C", valor, Money());
        t.Commit();
    });
    // With no outer transaction around the calls. One run is made, and it adds 1,000 more rows to
    // chart entry 5.
    const double vinculoSozinho = MelhorTempoMs(1, [&] {
        for (int i = 0; i < kMovimentos; ++i)
            client2.VincularAOCaixa(1, 1, 5, quando, QString("Recebimento %1").arg(i), QString::number(i), "C", valor, Money());
    });

    {
        // Every posting wrote its row (3 + 3 + 1 runs of the two sides), and the floor's three
        // runs wrote the same rows as the routine's three in one transaction.
        QSqlQuery c(db);
        c.exec("select count(*) from CAIXA_MOVIMENTO");
        c.next();
        // Three floor runs, three in one transaction and one without give 7,000 rows; any posting
        // lost or doubled shows here.
        if (c.value(0).toInt() != 7 * kMovimentos) {
            std::fprintf(stderr, "expected %d movements, found %d\n", 7 * kMovimentos, c.value(0).toInt());
            return 1;
        }
        auto linhas = [&](int planoConta, int quantas) {
            QSqlQuery l(db);
            // IDs differ between the sides, so only their sign is compared, as the eighth column.
            // The limit on rows works with the order by ID to take the earliest movements.
            l.prepare("select ID_CAIXA, DATA_HORA, DESCRICAO, NUM_DOCUMENTO, TIPO, VALOR_CREDITO, VALOR_DEBITO, ID > 0 "
                      "from CAIXA_MOVIMENTO where ID_PLANO_CONTA = ? order by ID rows ?");
            l.addBindValue(planoConta);
            l.addBindValue(quantas);
            l.exec();
            QStringList r;
            while (l.next()) {
                QStringList campos;
                for (int i = 0; i < 8; ++i) campos << l.value(i).toString();
                r << campos.join('|');
            }
            return r;
        };
        const QStringList doPiso = linhas(6, 3 * kMovimentos);
        // Entry 5 holds 4,000 rows. The sequence only grows and the IDs are positive, so the first
        // 3,000 by ID are those of the runs in one transaction.
        const QStringList daRotina = linhas(5, 3 * kMovimentos);
        // The size is checked too, so that two lists that are equally short cannot pass as equal.
        if (doPiso.size() != 3 * kMovimentos || doPiso != daRotina) {
            std::fprintf(stderr, "the floor's movements differ from the routine's\n");
            return 1;
        }
    }
    std::printf("%d movements in one transaction: floor (day look-up and lock, insert) %.1f ms, VincularAOCaixa %.1f ms, ratio %.2f (target <= 3)\n",
                kMovimentos, plano, vinculo, vinculo / plano);
    LinhaDaRazao("VincularAOCaixa, one transaction", vinculo / plano, 3);
    std::printf("%d movements, each posting its own transaction: VincularAOCaixa %.1f ms (%.2f x the floor)\n",
                kMovimentos, vinculoSozinho, vinculoSozinho / plano);
    // Cleared while the modules still exist, so no global pointer is left on a destroyed local.
    DMClient2 = nullptr;
    DMClient = nullptr;
    DMServer = nullptr;
    SetProgramFolderForTests(QString());
    return 0;
}
