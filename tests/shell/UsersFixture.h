// A full new database (built-in administrator, company 1) in a temporary program
// folder, the data modules over it, the scripted dialogs and a private settings file
// for the remembered login name.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>

#include "data/PasswordHash.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "data/TentativasSenha.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "shell/ProgressGuard.h"
#include "shell/StartupHooks.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/uUsuario.h"
#include "tests/support/NewDatabaseFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/DigestoDeTeste.h"

// Gives tests of users, profiles and permissions a complete working environment that is built anew
// for every test. SetUp first points the program folder and the registry file at the temporary
// folder, writes the connection settings there, and only then builds the server and client modules
// and hangs them on the global pointers. TearDown undoes this in reverse, because the globals,
// hooks and static values are shared by the whole process and would otherwise reach the next test.
// The helpers seed and read rows by direct SQL, so a test can prepare states without going through
// the code it checks.
class UsersTest : public korva::test::NewDatabaseTest {
protected:
    void SetUp() override
    {
        NewDatabaseTest::SetUp();
        SetProgramFolderForTests(dir->path());
        SetRegistryFileForTests(dir->filePath("registro.ini"));
        {
            // The inner block destroys the TIniFile before the data modules are built below, so
            // the settings file is finished by then.
            TIniFile ini(QDir(dir->path()).filePath("dbxconnections.ini"));
            ini.WriteString("KORVA", "database", mainFile());
            ini.WriteString("KORVA", "user_name", "SYSDBA");
            ini.WriteString("KORVA", "password", "masterkey");
            ini.WriteString("DBNFE", "database", dbnfeFile());
        }
        FormBaseHooks::Reset();
        // Assigned after Reset, so that these empty callbacks are the ones in place while the test
        // runs.
        FormBaseHooks::IniciaEspera() = [] {};
        FormBaseHooks::TerminaEspera() = [] {};
        SetLogMachineData([] { return QStringLiteral("192.168.0.10"); }, [] { return QStringLiteral("1A2B3C4D"); });
        // A static value: TearDown must put 200 back, or later tests in the same process would run
        // with no wait.
        TProgressGuard::EsperaInicioPrograma = 0;
        ResetStartupHooks();
        TUsuario::GetInstance().ResetForTests();
        TentativasSenha::Zera();
        server = std::make_unique<TDMServer>();
        // The globals do not own the modules. Each is set before the next module is constructed,
        // so a constructor that uses the global finds it filled.
        DMServer = server.get();
        client = std::make_unique<TDMClient>(server.get());
        DMClient = client.get();
        client2 = std::make_unique<TDMClient2>(server.get(), client.get());
        DMClient2 = client2.get();
        DMClient->idEmpresa_DM = 1;
    }
    void TearDown() override
    {
        // The globals are cleared first so that nothing can reach a module through them while it
        // is being destroyed. The modules then go in the reverse order of creation, since client2
        // was built on client and server.
        DMClient2 = nullptr;
        DMClient = nullptr;
        DMServer = nullptr;
        client2.reset();
        client.reset();
        server.reset();
        TUsuario::GetInstance().ResetForTests();
        FormBaseHooks::Reset();
        SetLogMachineData({}, {});
        ResetStartupHooks();
        TProgressGuard::EsperaInicioPrograma = 200;
        SetRegistryFileForTests(QString());
        SetProgramFolderForTests(QString());
        NewDatabaseTest::TearDown();
    }

    // The values bind to the question marks by position. A failed ASSERT leaves only this helper:
    // the test is marked as failed, but its next line still runs.
    void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        for (const QVariant& v : values) q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    // Gives the first column of the first row. A failed query and a query without rows both come
    // back as an invalid QVariant, so a typing error in the SQL looks like a missing row.
    QVariant value(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        if (!q.exec() || !q.next()) return QVariant();
        QVariant v = q.value(0);
        // Text blobs arrive as bytes; they are turned into QString so that tests can compare them
        // with plain text.
        if (v.metaType().id() == QMetaType::QByteArray) v = QString::fromUtf8(v.toByteArray());
        return v;
    }
    // A user with the stored password value given as it is.
    void addUser(int id, const QString& login, const QString& stored, int perfil, const QString& ativo = "S",
                 const QString& adm = "N")
    {
        // An empty ativo is bound as an invalid QVariant and so stored as NULL, which lets a test
        // have a user whose active flag was never filled in.
        exec("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, FKIDPERFIL, NOME, LOGIN, SENHA, ATIVO, DT_ALT, ADMINISTRADOR, "
             "IND_AUTORIZACAO, AUDITOR_CAIXA) values (?, 1, ?, ?, ?, ?, ?, current_date, ?, 'N', 'N')",
             {id, perfil, "USUARIO " + login, login, stored, ativo.isEmpty() ? QVariant() : QVariant(ativo), adm});
    }
    // An administrator (of the built-in profile, which the registrations do not list) logged in:
    // only an administrator changes profiles, accesses and released companies.
    void loginAdministrador()
    {
        // The plain text given to DigestoDeTeste must stay the same as the one typed in the Login
        // call below.
        addUser(90, "ADMTESTE", korva::test::DigestoDeTeste("admteste-1"), 0, "S", "S");
        ASSERT_TRUE(TUsuario::GetInstance().Login("ADMTESTE", "admteste-1", {}));
    }
    void addProfile(int id, const QString& nome)
    {
        exec("insert into PERFIL (PKIDPERFIL, NOME, DESCRICAO, DT_ALT) values (?, ?, ?, current_date)", {id, nome, "PERFIL " + nome});
    }
    void addPermission(int perfil, const QString& acao, const QString& permissao, const QString& flags = "VFFFF")
    {
        // The flags string is cut into one character per right, in the order consult, insert,
        // alter, delete, print: "VFFFF" grants consulting alone. It should hold five characters,
        // since mid past the end gives an empty text.
        exec("insert into PERFIL_PERMISSAO (PKIDPERFIL, NOME, CAPTION, CATEGORIA, PERMISSAO, CONSULTAR, INSERIR, ALTERAR, "
             "EXCLUIR, IMPRIMIR, DT_ALT) values (?, ?, ?, 'Teste', ?, ?, ?, ?, ?, ?, current_date)",
             {perfil, acao, acao, permissao, flags.mid(0, 1), flags.mid(1, 1), flags.mid(2, 1), flags.mid(3, 1), flags.mid(4, 1)});
    }
    // A few actions standing for the main window's list.
    TAcoes actions(const QStringList& names)
    {
        TAcoes l;
        for (const QString& n : names) {
            // The action belongs to actionOwner, which frees it with the fixture; callers must not
            // delete it. The object name keeps the case given, while the caption is in capitals.
            auto* a = new QAction(n.toUpper(), &actionOwner);
            a->setObjectName(n);
            a->setProperty("Categoria", "Cadastros");
            l << a;
        }
        return l;
    }

    ScopedScriptedDialogs dialogs;
    QObject actionOwner;
    std::unique_ptr<TDMServer> server;
    std::unique_ptr<TDMClient> client;
    std::unique_ptr<TDMClient2> client2;
};
