// What the database engine refuses reaches the user in Portuguese, through the query routines'
// "Erro SQL" message and the save of a dataset, and the engine's own text is kept in the error
// log of the program's folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <future>
#include <thread>

#include "data/DatabaseFile.h"
#include "data/ErroBanco.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Exceptions.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/ModoArquivo.h"

namespace {

class RecusaDoBanco : public ::testing::TestWithParam<TestDatabase::Where> {
protected:
    void SetUp() override
    {
        if (GetParam() == TestDatabase::Where::Server && !TestDatabase::ServerAvailable())
            GTEST_SKIP() << "no local Firebird server (scripts/test.sh starts one)";
        db = std::make_unique<TestDatabase>(GetParam());
        db->Exec("CREATE TABLE SALAO (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(10) NOT NULL)");
        db->Exec("CREATE UNIQUE INDEX IX_SALAO_NOME ON SALAO (NOME)");
        db->Exec("CREATE SEQUENCE GEN_SALAO_ID");
        db->Exec("CREATE TABLE SALAO_RESERVA (ID INTEGER NOT NULL PRIMARY KEY, "
                 "ID_SALAO INTEGER CONSTRAINT FK_RESERVA_SALAO REFERENCES SALAO (ID))");
        db->Exec("INSERT INTO SALAO VALUES (1, 'AZUL')");
        db->Exec("INSERT INTO SALAO_RESERVA VALUES (1, 1)");
        db->CreateDataModules();
        QFile::remove(ErroBanco::ArquivoLog());
    }
    QString log() const
    {
        QFile f(ErroBanco::ArquivoLog());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    TClientDataSet& saloes()
    {
        TClientDataSet& ds = *DMClient->AddDataSet("cdsSALAO", "select * from SALAO where ID = -1");
        DMClient->Seleciona(ds, "select * from SALAO order by ID", {}, "Salões");
        return ds;
    }
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
};

TEST_P(RecusaDoBanco, EachRefusalIsToldInPortugueseWithTheEngineTextInTheLog)
{
    struct Caso {
        const char* nome;
        const char* sql;
        QVariantList valores;
        QString aviso;
        const char* motor;  // what the engine said, kept in the log
    };
    const std::vector<Caso> casos = {
        {"chave primária", "insert into SALAO (ID, NOME) values (?, ?)", {1, "VERDE"},
         "Erro SQL \"Grava Salão\":\nAtenção... Registro duplicado: já existe em \"Salao\" um registro com ID = 1 (chave ",
         "violation of PRIMARY or UNIQUE KEY constraint"},
        {"índice único", "insert into SALAO (ID, NOME) values (?, ?)", {2, "AZUL"},
         "Erro SQL \"Grava Salão\":\nAtenção... Registro duplicado: já existe em \"Salao\" um registro com NOME = 'AZUL' "
         "(chave IX_SALAO_NOME da tabela SALAO).",
         "attempt to store duplicate value"},
        {"reserva de um salão que não existe", "insert into SALAO_RESERVA (ID, ID_SALAO) values (?, ?)", {2, 9},
         "Erro SQL \"Grava Salão\":\nAtenção... O registro de \"Salao reserva\" aponta para um registro que não existe "
         "(ID_SALAO = 9) (chave FK_RESERVA_SALAO da tabela SALAO_RESERVA); confira os dados.",
         "Foreign key reference target does not exist"},
        {"salão com reservas", "delete from SALAO where ID = ?", {1},
         "Erro SQL \"Grava Salão\":\nAtenção... Este registro não pode ser excluído nem alterado: há registros em "
         "\"Salao reserva\" que dependem dele (ID = 1) (chave FK_RESERVA_SALAO da tabela SALAO_RESERVA).",
         "Foreign key references are present for the record"},
        {"nome longo", "insert into SALAO (ID, NOME) values (?, ?)", {3, QString(25, 'X')},
         "Erro SQL \"Grava Salão\":\nAtenção... Um texto é maior do que o campo comporta (no máximo 10 caracteres); "
         "encurte o texto e repita a operação.",
         "string right truncation"},
        {"nome vazio", "insert into SALAO (ID) values (?)", {4},
         "Erro SQL \"Grava Salão\":\nAtenção... O campo \"Nome\" de \"Salao\" precisa ser preenchido.",
         "validation error for column \"SALAO\".\"NOME\""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogs->clear();
        EXPECT_FALSE(DMClient->Executa(c.sql, c.valores, "Grava Salão"));
        ASSERT_EQ(dialogs->avisos().size(), 1) << dialogs->texts().join('|').toStdString();
        const QString aviso = dialogs->avisos().first();
        EXPECT_TRUE(aviso.startsWith(c.aviso)) << aviso.toStdString();
        EXPECT_FALSE(aviso.contains("violation") || aviso.contains("truncation") || aviso.contains("Problematic"))
            << aviso.toStdString();
        EXPECT_TRUE(log().contains(QString::fromUtf8(c.motor))) << log().toStdString();
    }
}

// The save of a form: the field that cannot hold its text is named, and so is the duplicate.
TEST_P(RecusaDoBanco, AFormsSaveNamesTheFieldOrTheKeyItBreaks)
{
    TClientDataSet& ds = saloes();
    ds.FieldByName("NOME").SetDisplayLabel("Nome do salão");
    ds.Append();
    ds.FieldByName("ID").SetValue(5);
    ds.FieldByName("NOME").SetAsString("SALÃO DAS ESTRELAS");
    ds.Post();
    EXPECT_EQ(ds.ApplyUpdates(0), 1);
    EXPECT_EQ(dialogs->lastText(),
              "Ocorreu um erro ao gravar registro\nErro: Atenção... O texto do campo \"Nome do salão\" é maior do que o "
              "campo comporta (no máximo 10 caracteres); encurte o texto e repita a operação.");
    EXPECT_TRUE(log().contains("string right truncation - expected length 10, actual 18")) << log().toStdString();

    ds.Edit();
    ds.FieldByName("NOME").SetAsString("AZUL");
    ds.Post();
    dialogs->clear();
    EXPECT_EQ(ds.ApplyUpdates(0), 1);
    EXPECT_EQ(dialogs->lastText(), "Ocorreu um erro ao gravar registro\nErro: Atenção... Registro duplicado: já existe em "
                                   "\"Salao\" um registro com NOME = 'AZUL' (chave IX_SALAO_NOME da tabela SALAO).");
}

// Another station holds the row (written, not yet committed) when this one writes it: this one
// waits, and when the other commits the engine refuses with an update conflict.
TEST_P(RecusaDoBanco, ARowAnotherStationChangedMeanwhileIsToldInPortuguese)
{
    std::promise<void> travou;
    std::string erroEstacao;
    const QString location = db->location(), user = db->user(), password = db->password();
    std::thread outra([&] {
        const QString nome = QStringLiteral("outra_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString observa = nome + QStringLiteral("_mon");
        {
            QSqlDatabase c = AddFirebirdConnection(nome, location, user, password);
            QSqlDatabase m = AddFirebirdConnection(observa, location, user, password);
            if (!c.open() || !m.open() || !c.transaction()) {
                erroEstacao = "no connection";
                travou.set_value();
                return;
            }
            QSqlQuery q(c);
            if (!q.exec("update SALAO set NOME = 'VERDE' where ID = 1")) erroEstacao = q.lastError().text().toStdString();
            travou.set_value();
            // Commits once this station's update waits on the row (each look a new snapshot).
            for (int i = 0; i < 1000000; ++i) {
                QSqlQuery olha(m);
                olha.exec("select count(*) from MON$STATEMENTS where MON$STATE = 1 and MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                          "and MON$SQL_TEXT containing 'update SALAO set NOME = ?'");
                if (olha.next() && olha.value(0).toInt() > 0) break;
                std::this_thread::yield();
            }
            c.commit();
            c.close();
            m.close();
        }
        QSqlDatabase::removeDatabase(nome);
        QSqlDatabase::removeDatabase(observa);
    });
    travou.get_future().wait();
    const bool gravou = DMClient->Executa("update SALAO set NOME = ? where ID = ?", {"ROSA", 1}, "Grava Salão");
    outra.join();
    ASSERT_EQ(erroEstacao, "");
    EXPECT_FALSE(gravou);
    EXPECT_EQ(dialogs->avisos(), QStringList{"Erro SQL \"Grava Salão\":\nAtenção... Este registro foi alterado ou está em "
                                             "uso em outra estação; confira e repita a operação."});
    EXPECT_TRUE(log().contains("update conflicts with concurrent update")) << log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Bancos, RecusaDoBanco,
                         ::testing::Values(TestDatabase::Where::Embedded, TestDatabase::Where::Server),
                         [](const auto& info) { return info.param == TestDatabase::Where::Embedded ? "embedded" : "server"; });

// Another station's change (what the engine says after a wait on a row another station wrote,
// and when a lock cannot be had): the user is told to check and repeat, the engine's text logged.
TEST(RecusaDoBancoConflito, AConflictWithAnotherStationIsToldInPortuguese)
{
    ScopedScriptedDialogs dialogs;
    TestDatabase db;
    const struct {
        const char* texto;
        const char* codigo;
    } casos[] = {
        {"deadlock - update conflicts with concurrent update - concurrent transaction number is 20", "-913"},
        {"lock conflict on no wait transaction - deadlock - update conflicts with concurrent update", "-901"},
        {"conflito sem texto conhecido", "335544336"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        dialogs->clear();
        QFile::remove(ErroBanco::ArquivoLog());
        TDMClientBase::MostraErroSQL("Sequencial NFe", EDatabaseError(c.texto, c.codigo));
        EXPECT_EQ(dialogs->lastText(), "Erro SQL \"Sequencial NFe\":\nAtenção... Este registro foi alterado ou está em uso "
                                       "em outra estação; confira e repita a operação.");
        QFile f(ErroBanco::ArquivoLog());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString log = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.texto))) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("[%1]").arg(c.codigo))) << log.toStdString();
        // The log names rows and key values: only the program's user reads it.
        EXPECT_EQ(ModoDoArquivo(ErroBanco::ArquivoLog()), 0600u);
    }
    // A log an older version left readable by others is narrowed at its next line.
    ASSERT_TRUE(QFile::setPermissions(ErroBanco::ArquivoLog(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    TDMClientBase::MostraErroSQL("Sequencial NFe", EDatabaseError(casos[0].texto, casos[0].codigo));
    EXPECT_EQ(ModoDoArquivo(ErroBanco::ArquivoLog()), 0600u);
    // The program's own words around the engine's are kept; a text without a refusal is untouched.
    EXPECT_EQ(ErroBanco::ParaUsuario("Atenção... A nota não foi fechada; nada foi gravado.\rdeadlock - update conflicts "
                                     "with concurrent update"),
              "Atenção... A nota não foi fechada; nada foi gravado.\rAtenção... Este registro foi alterado ou está em uso "
              "em outra estação; confira e repita a operação.");
    EXPECT_EQ(ErroBanco::ParaUsuario("Dynamic SQL Error - SQL error code = -104"), "Dynamic SQL Error - SQL error code = -104");
    // An engine text in several lines is told once.
    EXPECT_EQ(ErroBanco::ParaUsuario("Erro SQL \"Script\":\nlock conflict on no wait transaction\ndeadlock\nupdate conflicts "
                                     "with concurrent update\nconcurrent transaction number is 7"),
              "Erro SQL \"Script\":\nAtenção... Este registro foi alterado ou está em uso em outra estação; confira e repita a "
              "operação.");
    // The program's own words about a conflict are not replaced by the code's.
    EXPECT_EQ(ErroBanco::ParaUsuario("Atenção... O registro está sendo numerado em outra estação. Tente a operação novamente.", "-913"),
              "Atenção... O registro está sendo numerado em outra estação. Tente a operação novamente.");
    // The silent abort is told by whoever raised it: no further message.
    dialogs->clear();
    TDMClientBase::MostraErroSQL("Inserir Nota Fiscal", EAbort());
    TDMClientBase::MostraErroSQL("Inserir Nota Fiscal", QString::fromUtf8(EAbort().what()));
    EXPECT_TRUE(dialogs->shown.empty());
}

}  // namespace
