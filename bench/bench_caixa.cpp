// What posting through the cash linking costs (the day found and locked, the default
// terminal read, the movement written) against plain inserts of the same movements, each
// side 1,000 rows in one transaction on the same embedded database.
#include "bench/BenchBanco.h"
#include "bench/BenchTempo.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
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
    QSqlDatabase::removeDatabase("bench_ddl");

    TDMServer server;
    DMServer = &server;
    TDMClient client(&server);
    DMClient = &client;
    TDMClient2 client2(&server, &client);
    DMClient2 = &client2;
    client.idEmpresa_DM = 1;
    ConfigGerais::Carrega(1);

    const QDateTime quando(QDate(2026, 5, 12), QTime(15, 0));
    const Money valor = Money::parse("10.50");
    QSqlDatabase db = server.Conexao();
    // The day exists (the first posting of a day opens it once; that is not what is measured).
    const int dia = client2.IncluirCaixaAutomatico(quando.date(), 1, 1);

    const double plano = MelhorTempoMs(3, [&] {
        db.transaction();
        QSqlQuery q(db);
        q.prepare("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DATA_HORA, DESCRICAO, NUM_DOCUMENTO, "
                  "TIPO, VALOR_CREDITO, VALOR_DEBITO) values (gen_id(GEN_CAIXA_MOVIMENTO_ID, 1), 1, ?, 5, ?, ?, ?, 'C', ?, ?)");
        for (int i = 0; i < kMovimentos; ++i) {
            q.addBindValue(dia);
            q.addBindValue(quando);
            q.addBindValue(QString("Recebimento %1").arg(i));
            q.addBindValue(QString::number(i));
            q.addBindValue(valor.toSqlText(2));
            q.addBindValue(Money().toSqlText(2));
            if (!q.exec()) std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        }
        db.commit();
    });
    const double vinculo = MelhorTempoMs(3, [&] {
        TTransacao t(&server);
        for (int i = 0; i < kMovimentos; ++i)
            client2.VincularAOCaixa(1, 1, 5, quando, QString("Recebimento %1").arg(i), QString::number(i), "C", valor, Money());
        t.Commit();
    });
    const double vinculoSozinho = MelhorTempoMs(1, [&] {
        for (int i = 0; i < kMovimentos; ++i)
            client2.VincularAOCaixa(1, 1, 5, quando, QString("Recebimento %1").arg(i), QString::number(i), "C", valor, Money());
    });

    {
        // Every posting wrote its row (3 + 3 + 1 runs of the two sides).
        QSqlQuery c(db);
        c.exec("select count(*) from CAIXA_MOVIMENTO");
        c.next();
        if (c.value(0).toInt() != 7 * kMovimentos) {
            std::fprintf(stderr, "expected %d movements, found %d\n", 7 * kMovimentos, c.value(0).toInt());
            return 1;
        }
    }
    std::printf("%d movements in one transaction: plain inserts %.1f ms, VincularAOCaixa %.1f ms, ratio %.2f (target <= 3)\n",
                kMovimentos, plano, vinculo, vinculo / plano);
    std::printf("%d movements, each posting its own transaction: VincularAOCaixa %.1f ms (%.2f x the plain inserts)\n",
                kMovimentos, vinculoSozinho, vinculoSozinho / plano);
    DMClient2 = nullptr;
    DMClient = nullptr;
    DMServer = nullptr;
    SetProgramFolderForTests(QString());
    return 0;
}
