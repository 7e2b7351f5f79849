// The NF-e settings of the company on a fresh database: what each load reads and cleans,
// the SAT switch of this computer, the failures, a company without rows after another one,
// and first use and loads from two threads.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QThreadPool>
#include <QTextStream>
#include <QSqlDatabase>
#include <atomic>
#include <thread>
#include <vector>

#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "platform/Exceptions.h"
#include "platform/SecretBox.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace {

// The fixture builds a fresh database for each test and loads the settings from it through one
// object that is shared by the whole process. Company 1 gets a full issuer row and a settings row
// with an encrypted mail password, while company 2 gets an issuer row and no settings row, so a
// switch between them shows what a load clears. Because the shared object outlives the database,
// values of an earlier test may still be in it. Tests that must prove where a value came from
// first reset the group concerned. Messages are recorded by the scripted dialogs instead of
// waiting for a user.
class ConfiguracaoNFe : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This comes before the new database and the ProtectSecret calls below, so that the stored
        // secrets do not depend on a key cached by an earlier test.
        ResetSecretKeyCache();
        base = std::make_unique<TestDatabase>(TestDatabase::Where::Embedded, TestDatabase::Layout::Current);
        // The two numbers have different roles: 4766 is the key EMPRESA points to, 3550308 is the
        // city code the load must deliver in Emit_CodigoCidade.
        base->Exec(QStringLiteral("update or insert into MUNICIPIO (ID, NOME, UF, CD_PREVIDENCIA) values (4766, 'São Paulo', 'SP', 3550308) "
                                  "matching (ID)"));
        base->Exec(QStringLiteral("update EMPRESA set CEP = '01.234-567', FONE1 = '(11) 3456-7890', CNPJ = '11.222.333/0001-81', "
                                  "ID_MUNICIPIO = 4766, ENDERECO = 'RUA DAS FESTAS', CODIGO_PAIS = 1058 where ID = 1"));
        // PROCESSO_EMISSAO is 3 so that it differs from the purpose 4 a test sets by hand. The
        // password goes in protected and is expected back as plain text.
        base->Exec(QStringLiteral("update or insert into NFE_CONFIGURACAO (ID, ID_EMPRESA, WEBSERVICE_PROXY_PORTA, EMAIL_SENHA, "
                                  "CAMINHO_SALVAR_XML, PROCESSO_EMISSAO, WEBSERVICE_UF) values (1, 1, 8080, '%1', '/tmp/xml1', 3, 'SP') "
                                  "matching (ID)").arg(ProtectSecret(QStringLiteral("segredo-smtp"))));
        base->Exec(QStringLiteral("update or insert into SAT (ID, DESCRICAO, NUMERO_CAIXA, CODIGO_ATIVACAO) values ('3', 'SAT CAIXA', 7, '%1') "
                                  "matching (ID)").arg(ProtectSecret(QStringLiteral("ativa-123"))));
        base->Exec(QStringLiteral("update or insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, TIPO_REGIME, CNPJ) "
                                  "values (2, 'FILIAL', 'FILIAL LTDA', 4766, 'S', '11.444.777/0001-61') matching (ID)"));
        // Removes a settings row the base database may bring along, since the tests on company 2
        // rely on there being none.
        base->Exec(QStringLiteral("delete from NFE_CONFIGURACAO where ID_EMPRESA = 2"));
        // Starts with the SAT switch blank. A test that wants the SAT row loaded writes the
        // section again before its load.
        Sat(QString(), QString());
    }
    void TearDown() override { base.reset(); }

    // Section SAT of ConfigCaminhos.ini in the program's folder.
    void Sat(const QString& usar, const QString& id)
    {
        // Each call replaces the whole file. The temporary stream flushes at the end of its
        // statement, while the file is still open. A failed ASSERT leaves this helper and not the
        // test that called it.
        QFile f(base->folder() + QStringLiteral("/ConfigCaminhos.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream(&f) << "[SAT]\nUSAR_NA_MAQUINA=" << usar << "\nID_SAT=" << id << "\n";
    }

    // Returns the shared instance by reference, so a change made through it is still there in the
    // next test.
    TConfiguracao_NFe_NFCe& cfg() { return *TConfiguracao_NFe_NFCe::GetInstance(); }
    std::unique_ptr<TestDatabase> base;
    ScopedScriptedDialogs dialogs;
};

// Runs first in this binary: nothing loaded yet.
TEST_F(ConfiguracaoNFe, BeforeAnyLoadEverythingIsEmptyAndCreateRefuses)
{
    // Company 0 marks settings that were not loaded yet. With another test order, or a repeated
    // run in one process, the premise no longer holds, so the test is skipped rather than failed.
    if (cfg().IdEmpresa != 0) GTEST_SKIP() << "the settings were loaded by an earlier test";
    EXPECT_TRUE(cfg().Emit_CNPJ.isEmpty());
    EXPECT_TRUE(cfg().Caminho_Salvar_XML.isEmpty());
    EXPECT_EQ(cfg().Emit_CodigoCidade, 0);
    EXPECT_EQ(cfg().Processo_Emissao, 0);
    try {
        // Constructing a second object directly must throw. If it does not, the next line records
        // the failure, because a missing exception would not fail the test by itself.
        TConfiguracao_NFe_NFCe outra{TConfiguracao_NFe_NFCe::Publico{}};
        ADD_FAILURE() << "Create did not raise";
    } catch (const EKorva& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Para obter uma instância de TConfiguracao_NFe_NFCe \rutilize TConfiguracao_NFe_NFCe.GetInstance !"));
    }
}

TEST_F(ConfiguracaoNFe, TheLoadCleansTheIssuerNumbersAndKeepsThePurpose)
{
    // The second call replaces the first, so 4 is the purpose in force when the load runs. The row
    // says 3, and the check for 4 below shows that the load leaves the purpose alone.
    cfg().FinalidadeEmissaoNFe(2);
    cfg().FinalidadeEmissaoNFe(4);
    cfg().Configura_Emissor_Empresa(1);
    EXPECT_EQ(cfg().Emit_CEP, "01234567");
    // Parentheses and hyphen are dropped but the blank after the area code stays: "(11) 3456-7890"
    // becomes "11 34567890". The postal code and the CNPJ keep their digits alone.
    EXPECT_EQ(cfg().Emit_Telefone, "11 34567890");
    EXPECT_EQ(cfg().Emit_CNPJ, "11222333000181");
    EXPECT_EQ(cfg().Emit_Logradouro, "RUA DAS FESTAS");
    EXPECT_EQ(cfg().Emit_CodigoPais, 1058);
    EXPECT_EQ(cfg().Emit_Cidade, "São Paulo");
    EXPECT_EQ(cfg().Emit_CodigoCidade, 3550308);
    EXPECT_EQ(cfg().WebService_Proxy_PORTA, "8080");
    EXPECT_EQ(cfg().Email_SENHA, "segredo-smtp");
    EXPECT_EQ(cfg().Caminho_Salvar_XML, "/tmp/xml1");
    // The company's default purpose is not the next note's.
    EXPECT_EQ(cfg().Processo_Emissao, 4);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

// One-character flags come back from the database padded to the column's width in bytes;
// the settings hold them as the letter, which is what every caller compares with.
TEST_F(ConfiguracaoNFe, OneLetterFlagsAreHeldWithoutTheColumnsPadding)
{
    // The flags are set on both rows the load reads, the settings row here and the company row
    // next, as each fills its own fields.
    base->Exec(QStringLiteral("update NFE_CONFIGURACAO set SALVAR_XML = 'S', WEBSERVICE_VISUALIZAR = 'S', USAR_NFCE = 'S' where ID = 1"));
    base->Exec(QStringLiteral("update EMPRESA set TIPO_REGIME = 'P' where ID = 1"));
    cfg().Configura_Emissor_Empresa(1);
    EXPECT_EQ(cfg().Salvar_XML, "S");
    EXPECT_EQ(cfg().WebService_Visualizar, "S");
    EXPECT_EQ(cfg().Emit_TipoRegime, "P");
    // Texts that are not flags keep their inner blanks.
    EXPECT_EQ(cfg().Emit_Logradouro, "RUA DAS FESTAS");
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

TEST_F(ConfiguracaoNFe, OnlyAnUpperCaseSimLoadsTheSatOfThisComputer)
{
    const struct {
        const char* usar;
        bool carrega;
    } casos[] = {{"sim", false}, {"Sim", false}, {"", false}, {"SIM", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.usar);
        // Calls the base class's assignment to reset the SAT part alone, leaving the rest of the
        // shared object as it is. Whatever the SAT fields hold afterwards was put there by this
        // case's load and not by an earlier one.
        cfg().TConfiguracaoSAT::operator=(TConfiguracaoSAT());
        Sat(QString::fromLatin1(c.usar), QStringLiteral("3"));
        cfg().Configura_Emissor_Empresa(1);
        EXPECT_EQ(cfg().ID_Sat, c.carrega ? "3" : "");
        EXPECT_EQ(cfg().Numero_Caixa, c.carrega ? 7 : 0);
        EXPECT_EQ(cfg().Codigo_Ativacao, c.carrega ? "ativa-123" : "");
    }
}

TEST_F(ConfiguracaoNFe, ASatNumberThatIsNoNumberRaisesAfterTheOtherLoads)
{
    Sat(QStringLiteral("SIM"), QStringLiteral("x"));
    // Empties the issuer group first, so that the CNPJ found after the exception proves the issuer
    // was loaded before the SAT number failed.
    cfg().TConfiguracaoEmitente::operator=(TConfiguracaoEmitente());
    EXPECT_THROW(cfg().Configura_Emissor_Empresa(1), EKorva);
    EXPECT_EQ(cfg().Emit_CNPJ, "11222333000181");
    EXPECT_EQ(cfg().Caminho_Salvar_XML, "/tmp/xml1");
}

TEST_F(ConfiguracaoNFe, ACompanyWithoutRowsAfterAnotherKeepsNoneOfItsValues)
{
    cfg().Configura_Emissor_Empresa(1);
    // An ASSERT, since the empty values expected below mean nothing unless company 1's values were
    // there before.
    ASSERT_EQ(cfg().Caminho_Salvar_XML, "/tmp/xml1");
    cfg().Configura_Emissor_Empresa(2);
    EXPECT_EQ(cfg().IdEmpresa, 2);
    EXPECT_TRUE(cfg().Caminho_Salvar_XML.isEmpty());
    EXPECT_TRUE(cfg().Email_SENHA.isEmpty());
    EXPECT_TRUE(cfg().WebService_UF.isEmpty());
    // Company 2 has a CNPJ of its own, so this group is not expected to be empty, just free of
    // company 1's number.
    EXPECT_NE(cfg().Emit_CNPJ, "11222333000181");
}

// A password that cannot be read: the message says which settings, never the stored value,
// and the group is left empty.
TEST_F(ConfiguracaoNFe, ARowThatCannotBeReadShowsItsMessageAndLeavesTheGroupEmpty)
{
    cfg().Configura_Emissor_Empresa(1);
    // The marker makes the value look like a protected secret, and the text after it cannot be
    // decrypted. The readable word inside gives the test something to search for in the message.
    const QString estragada = QString::fromLatin1(kSecretMarker) + QStringLiteral("AAAAsenhaestragadaAAAA");
    base->Exec(QStringLiteral("update NFE_CONFIGURACAO set EMAIL_SENHA = '%1' where ID_EMPRESA = 1").arg(estragada));
    // The second load follows a good one, so the empty path below shows that the failure cleared
    // the group. The issuer data come from another row and stay filled.
    cfg().Configura_Emissor_Empresa(1);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(QStringLiteral(" Problema ao carregar dados da configurações NFe.\r "
                                                                 "Verifique o preenchimento no Cadastro da Empresa corrente. \r Erro:")));
    EXPECT_FALSE(dialogs->shown[0].text.contains(QStringLiteral("senhaestragada")));
    EXPECT_TRUE(cfg().Caminho_Salvar_XML.isEmpty());
    EXPECT_EQ(cfg().Emit_CNPJ, "11222333000181");
}

// A load on another thread leaves its message to the main thread.
TEST_F(ConfiguracaoNFe, TheMessageOfALoadOnAnotherThreadIsShownOnTheMainThread)
{
    base->Exec(QStringLiteral("update NFE_CONFIGURACAO set EMAIL_SENHA = '%1AAAAestragadaAAAA' where ID_EMPRESA = 1")
                   .arg(QString::fromLatin1(kSecretMarker)));
    std::thread t([] { TConfiguracao_NFe_NFCe::GetInstance()->Configura_Emissor_Empresa(1); });
    t.join();
    // The load has ended with the join, yet nothing is shown: the message waits in the main
    // thread's event queue until processEvents delivers it.
    EXPECT_TRUE(dialogs->shown.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(QStringLiteral(" Problema ao carregar dados da configurações NFe.")));
}

TEST_F(ConfiguracaoNFe, TheStartUpLoadRunsInTheBackground)
{
    // Clears the NF-e group so that the path checked below has to come from the background load.
    cfg().TConfiguracaoNFe::operator=(TConfiguracaoNFe());
    CarregarConfiguracaoNFeEmSegundoPlano(1);
    // Without this wait the checks could run before the load in the global thread pool has
    // finished.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(cfg().Caminho_Salvar_XML, "/tmp/xml1");
    EXPECT_EQ(cfg().IdEmpresa, 1);
}

TEST_F(ConfiguracaoNFe, ConnectionFailuresRaiseTheIssuerText)
{
    QFile f(base->folder() + QStringLiteral("/dbxconnections.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Keeps the original bytes, because the connection file is about to be overwritten with a
    // database path that does not exist.
    const QByteArray antes = f.readAll();
    f.close();
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[KORVA]\ndatabase=/nao/existe/korva.fdb\nuser_name=SYSDBA\npassword=x\n");
    f.close();
    try {
        cfg().Configura_Emissor_Empresa(1);
        ADD_FAILURE() << "no exception";
    } catch (const EKorva& e) {
        // Compares the beginning alone, as the text after "Error: " comes from the failed
        // connection and may vary.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Erro Dados Emissor \"GetConnectionFactory.GetConnection\".\rError: ")))
            << e.message().toStdString();
    }
    // Restores the connection settings for whatever uses the folder next. The file is flushed and
    // closed when f goes out of scope, which is before TearDown.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(antes);
}

TEST_F(ConfiguracaoNFe, TwoThreadsGetOneInstanceAndTheirLoadsNeverMix)
{
    // Sized before the threads start: each thread writes its own element, so the vector needs no
    // lock.
    std::vector<TConfiguracao_NFe_NFCe*> vistas(2, nullptr);
    // Each read holds a connection of its own while it runs: two at once would be two
    // loads side by side.
    std::atomic<bool> fim{false};
    std::atomic<int> maximo{0};
    // Samples the open connection names until the loads end and keeps the highest count. A maximum
    // of 1 means that a load was seen at work and that no sample found two together.
    std::thread observador([&] {
        while (!fim) {
            int n = 0;
            for (const QString& c : QSqlDatabase::connectionNames())
                if (c.startsWith(QLatin1String("korva_configuracao_nfe_"))) ++n;
            if (n > maximo) maximo = n;
        }
    });
    std::vector<std::thread> t;
    for (int i = 0; i < 2; ++i)
        t.emplace_back([&vistas, i] {
            vistas[i] = TConfiguracao_NFe_NFCe::GetInstance();
            // Thread 0 loads company 1 and thread 1 loads company 2, four times each, so both
            // compete for the same object.
            for (int n = 0; n < 4; ++n) vistas[i]->Configura_Emissor_Empresa(i + 1);
        });
    for (auto& x : t) x.join();
    // Set after the loading threads are joined, so the observer watches through the last load.
    fim = true;
    observador.join();
    EXPECT_EQ(vistas[0], vistas[1]);
    EXPECT_EQ(maximo, 1);
    // Whichever load ran last, its groups belong to one company.
    if (cfg().IdEmpresa == 1) {
        // Either company may come last. What matters is that path and company agree: company 1
        // goes with /tmp/xml1, company 2 with an empty path.
        EXPECT_EQ(cfg().Emit_CNPJ, "11222333000181");
        EXPECT_EQ(cfg().Caminho_Salvar_XML, "/tmp/xml1");
    } else {
        EXPECT_EQ(cfg().IdEmpresa, 2);
        EXPECT_TRUE(cfg().Caminho_Salvar_XML.isEmpty());
    }
}

}  // namespace
