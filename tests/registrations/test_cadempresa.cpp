// The company form through its actions: what a new company receives in the one save (its
// settings row, the settings copy, the placeholders, the folders, the shared clients and
// salespeople), that a failure there leaves no company, that a second save adds nothing,
// the NF-e passwords kept protected, the logo limit and the checks of a save.
#include "tests/registrations/TabelasFixture.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <optional>

#include "data/DatabaseFile.h"
#include "data/uDMServer.h"
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "platform/Formats.h"
#include "platform/SecretBox.h"
#include "registrations/uCadEmpresa.h"
#include "shell/base/DBControls.h"
#include "tests/support/FalhaNaEscrita.h"
#include <QTabBar>

namespace {

class CadEmpresa : public Tabelas {
protected:
    void SetUp() override
    {
        Tabelas::SetUp();
        ResetSecretKeyCache();
        Exec("UPDATE OR INSERT INTO EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, TIPO_REGIME, CNPJ) "
             "VALUES (2, 'FILIAL', 'FILIAL LTDA', 4766, 'S', '11.444.777/0001-61') MATCHING (ID)");
        Exec("SET GENERATOR GEN_EMPRESA_ID TO 10");
        Exec("UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (1, 'PARTICULAR') MATCHING (ID)");
        for (int v : {1, 2})
            Exec(QStringLiteral("UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (%1, 1, 'VENDEDOR %1', 4766, 'S') "
                                "MATCHING (ID, ID_EMPRESA)").arg(v));
        for (int c : {0, 1, 2})
            Exec(QStringLiteral("UPDATE OR INSERT INTO CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, ID_VENDEDOR, NOME, ID_MUNICIPIO, PF_PJ, "
                                "DTNASCIMENTO, ATIVO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, "
                                "ID_DESCONTO_VIP, ID_PAIS) VALUES (%1, 1, 1, %2, 'CLIENTE %1', 4766, 'F', '1980-01-01', 'S', 4766, 4766, "
                                "0, 0, 0, 0, 1) MATCHING (ID, ID_EMPRESA)").arg(c).arg(c == 2 ? 2 : 1));
        Exec("update CONFIGURACOES_GERAIS set CONTA_RECEBER_JUROS = 2.3456, TAXA_SERVICO = 10.005, CLIENTE_TIPO_PADRAO = 1, "
             "SENHA_MASTER = 'pbkdf2$abc', VER_CLIENTE_EMPRESA = 'S' where ID_EMPRESA = 1");
        ConfigGerais::Carrega(1);
        ASSERT_TRUE(pastas.isValid());
    }
    std::unique_ptr<TfCadEmpresa> Abre(const char* acao = "ac_cad_empresa") { return Tabelas::Abre<TfCadEmpresa>(acao); }

    void Preenche(TfCadEmpresa& f, const QString& nome = QStringLiteral("LOJA NOVA"))
    {
        f.edtNomeFantasia->setText(nome);
        f.edtRazaoSocial->setText(nome + " LTDA");
        f.edtCNPJ->setText("11.222.333/0001-81");
        f.edtCEP->setText("01.001-000");
        f.cbxMunicipio->setCurrentIndex(f.cbxMunicipio->findText("São Paulo"));
        f.edtCaminhoXML->setText(pastas.filePath("xml/nova"));
    }
    int NovaEmpresa(TfCadEmpresa& f)
    {
        f.ac_incluir->trigger();
        Preenche(f);
        f.ac_salvar->trigger();
        return Value("select max(ID) from EMPRESA").toInt();
    }
    QTemporaryDir pastas;
};

TEST_F(CadEmpresa, ANewCompanyGetsItsSettingsPlaceholdersFoldersAndTheDefaultClient)
{
    auto f = Abre();
    const int nova = NovaEmpresa(*f);
    ASSERT_EQ(nova, 11) << Mensagens().toStdString();
    EXPECT_EQ(Rows("select CRT, TIPO_REGIME, NOMEFANTASIA from EMPRESA where ID = 11")[0], (QVariantList{"1", "S", "LOJA NOVA"}));
    EXPECT_EQ(Count("NFE_CONFIGURACAO where ID = 11 and ID_EMPRESA = 11"), 1);
    // The settings copy: two places for the decimals, the stored digest of the master password.
    const auto cfg = Rows("select cast(cast(CONTA_RECEBER_JUROS as numeric(15,4)) as varchar(20)), "
                          "cast(cast(TAXA_SERVICO as numeric(15,4)) as varchar(20)), SENHA_MASTER, "
                          "CLIENTE_TIPO_PADRAO, TSTLOG from CONFIGURACOES_GERAIS where ID_EMPRESA = 11");
    ASSERT_EQ(cfg.size(), 1u);
    EXPECT_EQ(cfg[0][0].toString(), "2.3500");
    EXPECT_EQ(cfg[0][1].toString(), "10.0100");
    EXPECT_EQ(cfg[0][2].toString(), "pbkdf2$abc");
    EXPECT_EQ(cfg[0][3].toInt(), 1);
    EXPECT_EQ(cfg[0][4].toDate(), Clock::Today());
    EXPECT_EQ(Count("CAIXA where ID = 0 and ID_EMPRESA = 11 and FECHADO = 'S' and TIPO_CAIXA = 'T'"), 1);
    EXPECT_EQ(Count("CAIXA_MOVIMENTO where ID = 0 and ID_EMPRESA = 11 and DESCRICAO = 'Não Movimenta Caixa'"), 1);
    EXPECT_EQ(Count("CHEQUE_EXTERNO where ID = 0 and ID_EMPRESA = 11 and PF_PJ = 'J'"), 1);
    for (const QString& p : TfCadEmpresa::PastasXML()) EXPECT_TRUE(QDir(pastas.filePath("xml/nova/" + p)).exists()) << p.toStdString();
    // Not 'N': only client 0 and its salesperson go to the new company.
    EXPECT_EQ(Rows("select ID from CLIENTE where ID_EMPRESA = 11"), (std::vector<QVariantList>{{0}}));
    EXPECT_EQ(Rows("select ID from VENDEDOR where ID_EMPRESA = 11"), (std::vector<QVariantList>{{1}}));
    EXPECT_EQ(Count("CLIENTE where ID_EMPRESA = 2"), 0);

    // A second save of the same company writes no default rows.
    DMClient->cdsEmpresa->Locate("ID", 11);
    f->ac_alterar->trigger();
    f->edtNomeFantasia->setText("LOJA NOVA II");
    f->ac_salvar->trigger();
    EXPECT_EQ(Value("select NOMEFANTASIA from EMPRESA where ID = 11").toString(), "LOJA NOVA II") << Mensagens().toStdString();
    EXPECT_EQ(Count("CONFIGURACOES_GERAIS where ID_EMPRESA = 11"), 1);
    EXPECT_EQ(Count("NFE_CONFIGURACAO where ID_EMPRESA = 11"), 1);
    EXPECT_EQ(Count("CAIXA where ID_EMPRESA = 11"), 1);
    EXPECT_EQ(Count("CLIENTE where ID_EMPRESA = 11"), 1);
    // The bank account, cheque book and own cheque 0 are the one row of every company.
    EXPECT_EQ(Count("BANCO_CONTA where ID = 0"), 1);
}

TEST_F(CadEmpresa, WithNEveryClientAndSalespersonIsSharedWithEveryOtherCompany)
{
    Exec("update CONFIGURACOES_GERAIS set VER_CLIENTE_EMPRESA = 'N ' where ID_EMPRESA = 1");
    ConfigGerais::Carrega(1);
    auto f = Abre();
    ASSERT_EQ(NovaEmpresa(*f), 11) << Mensagens().toStdString();
    for (int empresa : {2, 11}) {
        EXPECT_EQ(Rows(QStringLiteral("select ID from CLIENTE where ID_EMPRESA = %1 order by ID").arg(empresa)),
                  (std::vector<QVariantList>{{0}, {1}, {2}}))
            << empresa;
        EXPECT_EQ(Rows(QStringLiteral("select ID from VENDEDOR where ID_EMPRESA = %1 order by ID").arg(empresa)),
                  (std::vector<QVariantList>{{1}, {2}}))
            << empresa;
    }
    EXPECT_TRUE(dialogs->sawText("Aguarde... Clonando clientes para nova empresa!") ||
                std::any_of(dialogs->progressTexts.begin(), dialogs->progressTexts.end(),
                            [](const QString& t) { return t.contains("Clonando clientes"); }))
        << dialogs->progressTexts.join("|").toStdString();
}

TEST_F(CadEmpresa, AFailureInTheDefaultRowsLeavesNoCompany)
{
    Exec("CREATE EXCEPTION E_TESTE 'recusado pelo teste'");
    Exec("CREATE TRIGGER TR_TESTE_CHEQUE FOR CHEQUE_EXTERNO BEFORE INSERT AS BEGIN IF (NEW.ID = 0) THEN EXCEPTION E_TESTE; END");
    auto f = Abre();
    f->ac_incluir->trigger();
    Preenche(*f);
    f->ac_salvar->trigger();
    EXPECT_TRUE(dialogs->sawText("recusado pelo teste")) << Mensagens().toStdString();
    EXPECT_EQ(Count("EMPRESA where ID = 11"), 0);
    EXPECT_EQ(Count("NFE_CONFIGURACAO where ID_EMPRESA = 11"), 0);
    EXPECT_EQ(Count("CONFIGURACOES_GERAIS where ID_EMPRESA = 11"), 0);
    EXPECT_EQ(Count("CAIXA where ID_EMPRESA = 11"), 0);
    EXPECT_EQ(Count("CLIENTE where ID_EMPRESA = 11"), 0);
    // The row is still there to be corrected or cancelled.
    EXPECT_TRUE(EmEdicaoDataSet(f->DsPrinc()));
    f->ac_cancelar->trigger();
}

TEST_F(CadEmpresa, ThePasswordsAreStoredProtectedNeverLoggedAndReadBack)
{
    auto f = Abre("ac_config_empresa");
    DMClient->cdsEmpresa->Locate("ID", 1);
    f->ac_alterar->trigger();
    f->edtCNPJ->setText("11.222.333/0001-81");
    f->edtCEP->setText("01.001-000");
    f->cbxMunicipio->setCurrentIndex(f->cbxMunicipio->findText("São Paulo"));
    f->edtSenhaCertificado->setText("cert-segredo");
    f->edtSenhaProxy->setText("proxy-segredo");
    f->edtSenhaEmail->setText("email-segredo");
    f->ac_salvar->trigger();
    const auto r = Rows("select CERTIFICADO_DIGITAL_SENHA, WEBSERVICE_PROXY_SENHA, EMAIL_SENHA from NFE_CONFIGURACAO where ID_EMPRESA = 1");
    ASSERT_EQ(r.size(), 1u) << Mensagens().toStdString();
    const char* claras[] = {"cert-segredo", "proxy-segredo", "email-segredo"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(r[0][i].toString().startsWith(kSecretMarker)) << i;
        EXPECT_EQ(RevealSecret(r[0][i].toString()), claras[i]);
    }
    for (const TabelaLogRow& l : Log())
        for (const char* c : claras) EXPECT_FALSE(l.campos.contains(c)) << l.campos.toStdString();
    // The settings of the current company are reloaded, in clear for the issuer.
    TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    EXPECT_EQ(cfg->IdEmpresa, 1);
    EXPECT_EQ(cfg->Certificado_Digital_Senha, "cert-segredo");
    EXPECT_EQ(cfg->Email_SENHA, "email-segredo");
    // Altered again, the boxes show the clear passwords and an untouched one keeps its stored form.
    f->ac_alterar->trigger();
    EXPECT_EQ(f->edtSenhaProxy->text(), "proxy-segredo");
    f->edtSenhaEmail->setText("outra");
    f->ac_salvar->trigger();
    const auto r2 = Rows("select CERTIFICADO_DIGITAL_SENHA, EMAIL_SENHA from NFE_CONFIGURACAO where ID_EMPRESA = 1");
    EXPECT_EQ(r2[0][0], r[0][0]);
    EXPECT_EQ(RevealSecret(r2[0][1].toString()), "outra");
}

// In the default emission mode ("Padrão Vinco", the program's own integrator) the certificate
// is typed where the README and the integrator's message send the user: the tab
// "Configurações NF-e ZUZU" is there to click, and what is typed on it is stored.
TEST_F(CadEmpresa, TheCertificateTabIsReachableInTheDefaultEmissionMode)
{
    Exec("update CONFIGURACOES_GERAIS set FORMA_EMITIR_NFE = 0 where ID_EMPRESA = 1");
    ConfigGerais::Carrega(1);
    auto f = Abre("ac_config_empresa");
    DMClient->cdsEmpresa->Locate("ID", 1);
    f->ac_alterar->trigger();
    f->edtCNPJ->setText("11.222.333/0001-81");
    f->edtCEP->setText("01.001-000");
    f->cbxMunicipio->setCurrentIndex(f->cbxMunicipio->findText("São Paulo"));
    QTabBar* abas = f->PaginaExtra->tabBar();
    ASSERT_EQ(abas->tabText(TfCadEmpresa::pgZuzu), "Configurações NF-e ZUZU");
    ASSERT_TRUE(f->PaginaExtra->isTabVisible(TfCadEmpresa::pgZuzu));
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(TfCadEmpresa::pgZuzu).center());
    ASSERT_EQ(f->PaginaExtra->currentIndex(), int(TfCadEmpresa::pgZuzu));
    ASSERT_TRUE(f->edtSenhaCertificado->isVisible());
    f->edtSenhaCertificado->setFocus();
    QTest::keyClicks(f->edtSenhaCertificado, "senha-do-pfx");
    f->edtCaminhoCertificado->setFocus();
    QTest::keyClicks(f->edtCaminhoCertificado, "/certificados/empresa.pfx");
    f->ac_salvar->trigger();
    const auto r = Rows("select CERTIFICADO_DIGITAL_SENHA, CERTIFICADO_DIGITAL_CAMINHO from NFE_CONFIGURACAO where ID_EMPRESA = 1");
    ASSERT_EQ(r.size(), 1u) << Mensagens().toStdString();
    EXPECT_EQ(RevealSecret(r[0][0].toString()), "senha-do-pfx");
    EXPECT_EQ(r[0][1].toString(), "/certificados/empresa.pfx");
}

// The NFC-e CSC and the integrator's system keys are kept like the passwords: typed in clear,
// stored protected, given in clear to the issuer; a clear value an older version left still
// reaches the issuer and is protected at the next save.
TEST_F(CadEmpresa, TheCscAndTheIntegratorKeysAreStoredProtectedAndTheIssuerReadsThemInClear)
{
    auto f = Abre("ac_config_empresa");
    DMClient->cdsEmpresa->Locate("ID", 1);
    f->ac_alterar->trigger();
    f->edtCNPJ->setText("11.222.333/0001-81");
    f->edtCEP->setText("01.001-000");
    f->cbxMunicipio->setCurrentIndex(f->cbxMunicipio->findText("São Paulo"));
    struct Chave { QLineEdit* caixa; const char* coluna; const char* clara; };
    const Chave chaves[] = {{f->edtCscIdToken, "CODIGO_CSC_IDTOKEN", "000001|A1B2C3D4E5F6A7B8C9D0E1F2A3B4C5D6E7F8"},
                            {f->edtIdKeyNFe, "VINCO_IDKEYSISTEMA_NFE", "K-NFE-0001"},
                            {f->edtIdKeyNFCe, "VINCO_IDKEYSISTEMA_NFCE", "K-NFCE-0001-0123456789-0123456789-012"},
                            {f->edtIdKeyNFSaida, "VINCO_IDKEYSISTEMA_NFSAIDA", "K-NFSAIDA-0001"},
                            {f->edtIdKeyCCe, "VINCO_IDKEYSISTEMA_CCE", "K-CCE-0001"},
                            {f->edtIdKeyCCeSaida, "VINCO_IDKEYSISTEMA_CCE_SAIDA", "K-CCE-SAIDA-0001"}};
    for (const Chave& c : chaves) {
        ASSERT_TRUE(c.caixa) << c.coluna;
        c.caixa->clear();
        QTest::keyClicks(c.caixa, QString::fromLatin1(c.clara));
    }
    f->ac_salvar->trigger();
    for (const Chave& c : chaves) {
        SCOPED_TRACE(c.coluna);
        const QString guardada = Value(QStringLiteral("select %1 from NFE_CONFIGURACAO where ID_EMPRESA = 1").arg(c.coluna)).toString();
        EXPECT_TRUE(guardada.startsWith(kSecretMarker)) << guardada.toStdString() << " | " << Mensagens().toStdString();
        EXPECT_EQ(RevealSecret(guardada), c.clara);
        for (const TabelaLogRow& l : Log()) EXPECT_FALSE(l.campos.contains(c.clara)) << l.campos.toStdString();
    }
    TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    EXPECT_EQ(cfg->IdCSC(), "000001");
    EXPECT_EQ(cfg->CSC(), "A1B2C3D4E5F6A7B8C9D0E1F2A3B4C5D6E7F8");
    EXPECT_EQ(cfg->IdKeySistemaNFE, "K-NFE-0001");
    EXPECT_EQ(cfg->IdKeySistemaNFCE, "K-NFCE-0001-0123456789-0123456789-012");
    EXPECT_EQ(cfg->IdKeySistemaNFESaida, "K-NFSAIDA-0001");
    EXPECT_EQ(cfg->IdKeySistemaCCe, "K-CCE-0001");
    EXPECT_EQ(cfg->IdKeySistemaCCe_Saida, "K-CCE-SAIDA-0001");

    // Clear values an older version stored.
    Exec("update NFE_CONFIGURACAO set CODIGO_CSC_IDTOKEN = '000002|ANTIGO', VINCO_IDKEYSISTEMA_NFCE = 'K-ANTIGA' "
         "where ID_EMPRESA = 1");
    cfg->Configura_Emissor_Empresa(1);
    EXPECT_EQ(cfg->CSC(), "ANTIGO");
    EXPECT_EQ(cfg->IdKeySistemaNFCE, "K-ANTIGA");
    // The form shows them as they are; saved untouched, they are stored protected.
    f->ac_alterar->trigger();
    EXPECT_EQ(f->edtCscIdToken->text(), "000002|ANTIGO");
    EXPECT_EQ(f->edtIdKeyNFCe->text(), "K-ANTIGA");
    f->ac_salvar->trigger();
    const QString csc = Value("select CODIGO_CSC_IDTOKEN from NFE_CONFIGURACAO where ID_EMPRESA = 1").toString();
    const QString chave = Value("select VINCO_IDKEYSISTEMA_NFCE from NFE_CONFIGURACAO where ID_EMPRESA = 1").toString();
    EXPECT_TRUE(csc.startsWith(kSecretMarker)) << csc.toStdString();
    EXPECT_TRUE(chave.startsWith(kSecretMarker)) << chave.toStdString();
    EXPECT_EQ(RevealSecret(csc), "000002|ANTIGO");
    EXPECT_EQ(cfg->CSC(), "ANTIGO");
    EXPECT_EQ(cfg->IdKeySistemaNFCE, "K-ANTIGA");
}

// Phones typed as their digits are stored as their masks write them (the prints show them as
// stored): a landline of ten digits, a mobile of eleven.
TEST_F(CadEmpresa, PhonesTypedAsDigitsAreStoredInTheirMasks)
{
    Exec("update EMPRESA set CEP = '01.001-000' where ID = 2");
    auto f = Abre();
    DMClient->cdsEmpresa->Locate("ID", 2);
    f->ac_alterar->trigger();
    f->edtCaminhoXML->setText(pastas.filePath("filial"));
    const struct {
        const char* campo;
        const char* digitos;
        const char* gravado;
    } casos[] = {{"FONE1", "1133334444", "(011)3333-4444"}, {"CELULAR1", "11966665555", "(011)96666-5555"}};
    for (const auto& c : casos) {
        TDBEdit* e = nullptr;
        for (TDBEdit* d : f->findChildren<TDBEdit*>())
            if (d->DataField() == QLatin1String(c.campo)) e = d;
        ASSERT_TRUE(e) << c.campo;
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(c.digitos));
        QTest::keyClick(e, Qt::Key_Tab);
    }
    f->ac_salvar->trigger();
    for (const auto& c : casos)
        EXPECT_EQ(Value(QStringLiteral("select %1 from EMPRESA where ID = 2").arg(QString::fromLatin1(c.campo))).toString(),
                  QString::fromLatin1(c.gravado))
            << Mensagens().toStdString();
}

TEST_F(CadEmpresa, TheNFePagesFollowTheEditedCompanyAndTheRegistrationDateStays)
{
    Exec("update EMPRESA set DTCADASTRO = '2015-03-04', CEP = '01.001-000' where ID = 2");
    Exec("insert into NFE_CONFIGURACAO (ID, ID_EMPRESA, CAMINHO_SALVAR_XML) values (2, 2, '/tmp/filial')");
    auto f = Abre();
    DMClient->cdsEmpresa->Locate("ID", 2);
    f->ac_alterar->trigger();
    EXPECT_EQ(DMClient->cdsNFE_Configuracao->FieldByName("ID_EMPRESA").AsInteger(), 2);
    EXPECT_EQ(f->edtCaminhoXML->text(), "/tmp/filial");
    EXPECT_TRUE(f->PaginaExtra->isTabEnabled(TfCadEmpresa::pgDadosNFe));
    f->edtCaminhoXML->setText(pastas.filePath("filial"));
    f->ac_salvar->trigger();
    EXPECT_EQ(Value("select DTCADASTRO from EMPRESA where ID = 2").toDate(), QDate(2015, 3, 4)) << Mensagens().toStdString();
    EXPECT_EQ(Value("select CAMINHO_SALVAR_XML from NFE_CONFIGURACAO where ID = 2").toString(), pastas.filePath("filial"));
    EXPECT_EQ(Count("NFE_CONFIGURACAO where ID_EMPRESA = 1"), 0);
    EXPECT_FALSE(f->PaginaExtra->isTabEnabled(TfCadEmpresa::pgDadosNFe));
}

// The company form saved fifty times in a row, typed as the user does, while the program's
// other connections (the login's, the NF-e settings', the stored-XML database's) are open:
// every save is written, none meets the embedded engine releasing the database.
TEST_F(CadEmpresa, FiftySavesInARowWithTheOtherConnectionsOpenAreAllWritten)
{
    Exec("update EMPRESA set NOMEFANTASIA = 'MATRIZ', RAZAOSOCIAL = 'MATRIZ LTDA', ID_MUNICIPIO = 4766, TIPO_REGIME = 'S', "
         "CNPJ = '11.222.333/0001-81', CEP = '01.001-000' where ID = 1");
    const TConnectionParams p = TDMServer::ReadConnectionParams(QStringLiteral("KORVA"));
    QSqlDatabase login = AddFirebirdConnection(QStringLiteral("TUsuario_teste"), p.database, p.user_name, p.password);
    ASSERT_TRUE(login.open());
    ASSERT_TRUE(DMServer->ConexaoDBNFe().isOpen());
    auto f = Abre();
    ASSERT_TRUE(DMClient->cdsEmpresa->Locate("ID", 1));
    for (int i = 1; i <= 50; ++i) {
        SCOPED_TRACE(i);
        dialogs.service->clear();
        f->ac_alterar->trigger();
        const QString nome = QStringLiteral("MATRIZ %1").arg(i);
        f->edtNomeFantasia->setFocus();
        f->edtNomeFantasia->selectAll();
        QTest::keyClick(f->edtNomeFantasia, Qt::Key_Backspace);
        QTest::keyClicks(f->edtNomeFantasia, nome);
        TConfiguracao_NFe_NFCe::GetInstance()->Configura_Emissor_Empresa(1);  // the NF-e settings read on their own connection
        f->ac_salvar->trigger();
        ASSERT_FALSE(Mensagens().contains("Erro")) << Mensagens().toStdString();
        ASSERT_EQ(Value("select NOMEFANTASIA from EMPRESA where ID = 1").toString(), nome) << Mensagens().toStdString();
    }
    login.close();
    login = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("TUsuario_teste"));
}

TEST_F(CadEmpresa, ALogoUnder102000BytesIsTakenAndOneOfThatSizeRefused)
{
    auto f = Abre();
    auto arquivo = [&](int bytes) {
        const QString p = pastas.filePath(QStringLiteral("logo%1.jpg").arg(bytes));
        QFile a(p);
        a.open(QIODevice::WriteOnly);
        a.write(QByteArray(bytes, 'x'));
        return p;
    };
    // Outside an insert or change it says how.
    f->btnInserirLogoClick();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nPara inserir foto tem que estar em mode de Inclusão/Alteração.");
    DMClient->cdsEmpresa->Locate("ID", 2);
    f->ac_alterar->trigger();
    dialogs->files.push_back(arquivo(102000));
    f->btnInserirLogo->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção... \nTamanho da imagem excedeu 100Kb");
    EXPECT_TRUE(f->DsPrinc()->FieldByName("LOGO").IsNull());
    dialogs->files.push_back(arquivo(101999));
    f->btnInserirLogo->click();
    EXPECT_EQ(f->DsPrinc()->FieldByName("LOGO").AsBytes().size(), 101999);
    f->edtCEP->setText("01.001-000");
    f->ac_salvar->trigger();
    EXPECT_EQ(Value("select cast(LOGO_SIZE as varchar(20)) from EMPRESA where ID = 2").toString(), "102.00") << Mensagens().toStdString();
    f->ac_alterar->trigger();
    f->btnExcluirLogo->click();
    f->ac_salvar->trigger();
    EXPECT_EQ(Value("select cast(LOGO_SIZE as varchar(20)) from EMPRESA where ID = 2").toString(), "0.00");
    EXPECT_EQ(Count("EMPRESA where ID = 2 and LOGO is null"), 1);
}

TEST_F(CadEmpresa, EachCheckStopsTheSaveWithNothingWritten)
{
    auto f = Abre();
    TClientDataSet& ds = *f->DsPrinc();
    struct Caso {
        std::function<void()> quebra;
        QString mensagem;
    };
    const Caso casos[] = {
        {[&] { f->edtCNPJ->setText(""); }, "Atenção...\nÉ necessário informar o CNPJ."},
        {[&] { f->edtCEP->setText(""); }, "Atenção...\nÉ necessário informar o CEP."},
        {[&] { f->edtNomeFantasia->setText(" "); }, "Atenção...\nÉ necessário informar o Nome Fantasia."},
        {[&] { f->edtRazaoSocial->setText(" "); }, "Atenção...\nÉ necessário informar o Razão Social."},
        {[&] { ds.FieldByName("ID_MUNICIPIO").Clear(); }, "Atenção...\nÉ necessário informar o Municipio."},
        {[&] { ds.FieldByName("TIPO_REGIME").Clear(); }, "Atenção...\nÉ necessário informar o Tipo de Regime da Empresa."},
    };
    for (const Caso& c : casos) {
        f->ac_incluir->trigger();
        Preenche(*f);
        c.quebra();
        f->ac_salvar->trigger();
        EXPECT_EQ(dialogs->lastText(), c.mensagem);
        EXPECT_EQ(Count("EMPRESA"), 2) << c.mensagem.toStdString();
        EXPECT_TRUE(EmEdicaoDataSet(&ds));
        f->ac_cancelar->trigger();
    }
    // Leaving the trade name fills the legal name; another company's CNPJ is told with who has it.
    f->ac_incluir->trigger();
    f->edtNomeFantasia->setText("ALFA");
    f->edtNomeFantasia->setModified(true);
    f->edtNomeFantasiaExit();
    EXPECT_EQ(ds.FieldByName("RAZAOSOCIAL").AsString(), "ALFA");
    f->edtCNPJ->setText("11.444.777/0001-61");
    EXPECT_FALSE(f->edtCNPJExit());
    EXPECT_TRUE(dialogs->lastText().contains("Documento já Existe")) << Mensagens().toStdString();
    EXPECT_TRUE(dialogs->lastText().contains("FILIAL"));
    f->edtCNPJ->setText("11.222.333/0001-00");
    EXPECT_FALSE(f->edtCNPJExit());
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nO CNPJ digitado é inválido.");
    f->ac_cancelar->trigger();
}

// The company's CNPJ goes on every fiscal document it issues: a number with wrong check digits,
// typed and saved without leaving the field, is refused by the save itself, new or altered.
TEST_F(CadEmpresa, AnInvalidCnpjIsRefusedAtTheSaveEvenWithoutLeavingTheField)
{
    auto f = Abre();
    TClientDataSet& ds = *f->DsPrinc();
    f->ac_incluir->trigger();
    Preenche(*f);
    f->edtCNPJ->setText("11.222.333/0001-00");
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nO CNPJ digitado é inválido.") << Mensagens().toStdString();
    EXPECT_EQ(Count("EMPRESA"), 2);
    EXPECT_TRUE(EmEdicaoDataSet(&ds));
    f->ac_cancelar->trigger();
    const QString antes = Value("select CNPJ from EMPRESA where ID = 1").toString();
    ASSERT_TRUE(ds.Locate("ID", 1));
    f->ac_alterar->trigger();
    f->edtCNPJ->setText("11.222.333/0001-00");
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nO CNPJ digitado é inválido.") << Mensagens().toStdString();
    EXPECT_EQ(Value("select CNPJ from EMPRESA where ID = 1").toString(), antes);
    f->ac_cancelar->trigger();
}

// The legal name follows a new trade name only while it merely repeated it (or is empty): a
// legal name of its own stays as it was, on the screen and in the table.
TEST_F(CadEmpresa, ANewTradeNameLeavesALegalNameOfItsOwn)
{
    Exec("update EMPRESA set NOMEFANTASIA = 'MATRIZ', RAZAOSOCIAL = 'MATRIZ COMERCIO LTDA', ID_MUNICIPIO = 4766, "
         "TIPO_REGIME = 'S', CNPJ = '11.222.333/0001-81', CEP = '01.001-000' where ID = 1");
    Exec("update EMPRESA set NOMEFANTASIA = 'FILIAL', RAZAOSOCIAL = 'FILIAL' where ID = 2");
    auto f = Abre();
    auto renomeia = [&](int id, const QString& nome) {
        ASSERT_TRUE(DMClient->cdsEmpresa->Locate("ID", id));
        f->ac_alterar->trigger();
        f->edtNomeFantasia->setFocus();
        f->edtNomeFantasia->selectAll();
        QTest::keyClick(f->edtNomeFantasia, Qt::Key_Backspace);
        QTest::keyClicks(f->edtNomeFantasia, nome);
        QTest::keyClick(f->edtNomeFantasia, Qt::Key_Return);  // leaves the field
    };
    renomeia(1, "MATRIZ CENTRO");
    EXPECT_EQ(f->edtRazaoSocial->text(), "MATRIZ COMERCIO LTDA");
    f->ac_salvar->trigger();
    EXPECT_EQ(Value("select NOMEFANTASIA || '|' || RAZAOSOCIAL from EMPRESA where ID = 1").toString(),
              "MATRIZ CENTRO|MATRIZ COMERCIO LTDA")
        << Mensagens().toStdString();

    // The same name in both: the legal name goes on following, change after change.
    renomeia(2, "FILIAL SUL");
    EXPECT_EQ(f->edtRazaoSocial->text(), "FILIAL SUL");
    f->edtNomeFantasia->selectAll();
    QTest::keyClick(f->edtNomeFantasia, Qt::Key_Backspace);
    QTest::keyClicks(f->edtNomeFantasia, "FILIAL NORTE");
    QTest::keyClick(f->edtNomeFantasia, Qt::Key_Return);
    EXPECT_EQ(f->edtRazaoSocial->text(), "FILIAL NORTE");
    f->ac_cancelar->trigger();
}

// The company form on the database server, as an office runs it.
class CadEmpresaNoServidor : public CadEmpresa {
protected:
    CadEmpresaNoServidor() { onde = TestDatabase::Where::Server; }
    void SetUp() override
    {
        if (!TestDatabase::ServerAvailable()) GTEST_SKIP() << "no Firebird test server";
        CadEmpresa::SetUp();
        Exec("update EMPRESA set NOMEFANTASIA = 'MATRIZ', RAZAOSOCIAL = 'MATRIZ LTDA', ID_MUNICIPIO = 4766, TIPO_REGIME = 'S', "
             "CNPJ = '11.222.333/0001-81', CEP = '01.001-000', ENDERECO = 'RUA A', ENDERECONUM = '1', COMPLEMENTO = NULL, "
             "BAIRRO = 'CENTRO', INSCRICAO_MUNICIPAL = NULL, INSCRICAO_ESTADUAL = NULL where ID = 1");
    }
    TDBEdit* Caixa(TfCadEmpresa& f, const char* campo)
    {
        for (TDBEdit* d : f.findChildren<TDBEdit*>())
            if (d->DataField() == QLatin1String(campo) && d->DataSet() == DMClient->cdsEmpresa) return d;
        return nullptr;
    }
    // Types `texto` in the box of `campo` as the user does; the last box typed keeps the focus.
    void Digita(TfCadEmpresa& f, const char* campo, const QString& texto, bool sai = true)
    {
        TDBEdit* e = Caixa(f, campo);
        ASSERT_TRUE(e) << campo;
        f.PaginaExtra->setCurrentIndex(Numero(QString::fromLatin1(campo)) ? TfCadEmpresa::pgConfigVendas : TfCadEmpresa::pgDados);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
        if (sai) QTest::keyClick(e, Qt::Key_Tab);
    }
    static constexpr const char* kCampos[] = {"ENDERECO", "ENDERECONUM", "COMPLEMENTO", "BAIRRO", "INSCRICAO_MUNICIPAL",
                                              "INSCRICAO_ESTADUAL", "ALIQUOTA_ICMS", "ALIQUOTA_PIS", "CODIGO_PAIS"};
    static bool Numero(const QString& c) { return c.startsWith(QLatin1String("ALIQUOTA")) || c == QLatin1String("CODIGO_PAIS"); }
    // What is typed in the box of `campo` at the `vez`-th change (the rates as the box shows them).
    static QString Digitado(const char* campo, int vez)
    {
        const QString c = QString::fromLatin1(campo);
        if (c == QLatin1String("ENDERECONUM")) return QString::number(100 + vez);
        if (c.startsWith(QLatin1String("INSCRICAO"))) return QString::number(7000 + vez);
        if (c == QLatin1String("CODIGO_PAIS")) return QString::number(1000 + vez);
        if (c.startsWith(QLatin1String("ALIQUOTA"))) return QStringLiteral("%1,50").arg(vez % 20 + (c.endsWith("PIS") ? 0 : 1));
        return c.left(6) + QStringLiteral(" %1").arg(vez);
    }
    // What the box shows once left: the rates with the six decimals of their column.
    static QString NaCaixa(const char* campo, int vez)
    {
        const QString t = Digitado(campo, vez);
        return QString::fromLatin1(campo).startsWith(QLatin1String("ALIQUOTA")) ? t + QStringLiteral("0000") : t;
    }
    // The stored value of `campo` of company 1, written as it was typed.
    QString Gravado(const char* campo)
    {
        const QString c = QString::fromLatin1(campo);
        if (!Numero(c)) return Value(QStringLiteral("select %1 from EMPRESA where ID = 1").arg(c)).toString();
        const QVariant v = Value(QStringLiteral("select cast(%1 as numeric(18, 2)) from EMPRESA where ID = 1").arg(c));
        if (v.isNull()) return QStringLiteral("(nulo)");
        const Money m = Money::parse(v.toString());
        return c == QLatin1String("CODIGO_PAIS") ? QString::number(m.toDouble()) : FormatCurr(QStringLiteral("0.00"), m);
    }
};

// An attachment ended by the server's administrator while the company was being changed: each
// of the two saves after it (the one that meets the ended attachment and the next change) stores
// every field typed, text and numbers, whichever box was typed last (and still has the focus);
// a save that is refused says so as a lost attachment and keeps the typing for the next one.
// Every other time a read is still open on the connection when the attachment ends (a lookup's
// cursor with rows left, its transaction with it).
TEST_F(CadEmpresaNoServidor, AfterTheAttachmentWasEndedEachSaveStoresEveryTypedField)
{
    auto f = Abre();
    const int n = int(std::size(kCampos));
    std::optional<QSqlQuery> leitura;
    auto encerraAnexo = [&](int vez) {
        QSqlQuery id(DMServer->Conexao());
        ASSERT_TRUE(id.exec("select CURRENT_CONNECTION from RDB$DATABASE") && id.next());
        const qlonglong anexo = id.value(0).toLongLong();
        id = QSqlQuery();
        leitura.reset();
        if (vez % 4 == 2) {
            leitura.emplace(DMServer->Conexao());
            leitura->setForwardOnly(true);
            ASSERT_TRUE(leitura->exec("select ID from MUNICIPIO order by ID") && leitura->next());
        }
        QSqlQuery fim(db->OpenSecondConnection(QStringLiteral("encerra_%1").arg(vez)));
        ASSERT_TRUE(fim.exec(QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = %1").arg(anexo)))
            << fim.lastError().text().toStdString();
    };
    auto alteraEGrava = [&](int vez, int ultimo, bool sai) {
        ASSERT_TRUE(DMClient->cdsEmpresa->Locate("ID", 1));
        f->ac_alterar->trigger();
        for (int i = 0; i < n; ++i)
            if (i != ultimo) Digita(*f, kCampos[i], Digitado(kCampos[i], vez));
        Digita(*f, kCampos[ultimo], Digitado(kCampos[ultimo], vez), sai);
        dialogs.service->clear();
        f->ac_salvar->trigger();
        if (DMClient->cdsEmpresa->State() == TDataSetState::dsEdit) {
            EXPECT_FALSE(Mensagens().contains("Captura de Erro interno")) << Mensagens().toStdString();
            for (const char* c : kCampos) EXPECT_EQ(Caixa(*f, c)->text(), NaCaixa(c, vez)) << c;
            dialogs.service->clear();
            f->ac_salvar->trigger();
        }
        ASSERT_NE(DMClient->cdsEmpresa->State(), TDataSetState::dsEdit) << Mensagens().toStdString();
        for (const char* c : kCampos)
            EXPECT_EQ(Gravado(c), Digitado(c, vez)) << c << " | " << Mensagens().toStdString();
    };
    int vez = 0;
    for (int ultimo = 0; ultimo < 2 * n; ++ultimo) {
        SCOPED_TRACE(ultimo);
        encerraAnexo(vez);
        alteraEGrava(++vez, ultimo % n, ultimo >= n);
        alteraEGrava(++vez, (ultimo + 1) % n, ultimo < n);
    }
}

// The attachment ended by the administrator while a save's transaction is open on it (the row
// already written inside it, the rest of the save still to come): that save is refused as a lost
// connection with nothing stored and the typing kept, and the next "Salvar" stores every typed
// field, numbers included, whichever box was typed last.
TEST_F(CadEmpresaNoServidor, AnAttachmentEndedDuringTheSaveLeavesTheTypingForTheNextSaveWhichStoresItAll)
{
    struct Form : TfCadEmpresa {
        std::function<void()> noMeio;  // runs once, inside the next save's transaction
        bool GravaDependentes() override
        {
            if (auto f = std::exchange(noMeio, nullptr)) f();
            return TfCadEmpresa::GravaDependentes();
        }
    };
    auto f = Tabelas::Abre<Form>("ac_cad_empresa");
    const int n = int(std::size(kCampos));
    auto encerraAnexo = [&] {
        QSqlQuery id(DMServer->Conexao());
        ASSERT_TRUE(id.exec("select CURRENT_CONNECTION from RDB$DATABASE") && id.next());
        const qlonglong anexo = id.value(0).toLongLong();
        id = QSqlQuery();
        QSqlQuery fim(db->OpenSecondConnection(QStringLiteral("encerra_no_meio")));
        ASSERT_TRUE(fim.exec(QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = %1").arg(anexo)))
            << fim.lastError().text().toStdString();
    };
    for (int vez = 1; vez <= n; ++vez) {
        SCOPED_TRACE(vez);
        const int ultimo = vez - 1;
        ASSERT_TRUE(DMClient->cdsEmpresa->Locate("ID", 1));
        f->ac_alterar->trigger();
        for (int i = 0; i < n; ++i)
            if (i != ultimo) Digita(*f, kCampos[i], Digitado(kCampos[i], vez));
        Digita(*f, kCampos[ultimo], Digitado(kCampos[ultimo], vez), vez % 2 == 0);
        const QString antes = Gravado(kCampos[ultimo]);
        f->noMeio = encerraAnexo;
        dialogs.service->clear();
        f->ac_salvar->trigger();
        ASSERT_EQ(DMClient->cdsEmpresa->State(), TDataSetState::dsEdit) << Mensagens().toStdString();
        // Told as the lost connection it is (not as a table that was not found).
        EXPECT_FALSE(Mensagens().contains("Captura de Erro interno")) << Mensagens().toStdString();
        EXPECT_FALSE(Mensagens().contains("não encontrada")) << Mensagens().toStdString();
        EXPECT_TRUE(Mensagens().contains("foi perdida")) << "[" << Mensagens().toStdString() << "]";
        EXPECT_EQ(Gravado(kCampos[ultimo]), antes);
        for (const char* c : kCampos) EXPECT_EQ(Caixa(*f, c)->text(), NaCaixa(c, vez)) << c;
        dialogs.service->clear();
        f->ac_salvar->trigger();
        ASSERT_NE(DMClient->cdsEmpresa->State(), TDataSetState::dsEdit) << Mensagens().toStdString();
        for (const char* c : kCampos) EXPECT_EQ(Gravado(c), Digitado(c, vez)) << c << " | " << Mensagens().toStdString();
    }
}

// A save refused at any of its writes (the attachment ended by the administrator is one such
// refusal) leaves the row in editing with every box as typed, and the save that goes through
// afterwards stores every typed field, numbers included.
TEST_F(CadEmpresaNoServidor, ASaveRefusedAtAnyWriteKeepsTheTypingAndTheNextSaveStoresItAll)
{
    auto f = Abre();
    ASSERT_TRUE(DMClient->cdsEmpresa->Locate("ID", 1));
    f->ac_alterar->trigger();
    const int n = int(std::size(kCampos));
    for (int i = 0; i < n; ++i) Digita(*f, kCampos[i], Digitado(kCampos[i], 3), i + 1 < n);
    korva::test::FalhaNaEscrita falha([] { return DMServer->Conexao(); });
    const long long escritas = korva::test::CadaEscrita(
        falha,
        [&] {
            dialogs.service->clear();
            f->ac_salvar->trigger();
        },
        [&](long long k, const QStringList& mudaram) {
            SCOPED_TRACE(k);
            EXPECT_TRUE(mudaram.isEmpty()) << mudaram.join(',').toStdString();
            EXPECT_EQ(DMClient->cdsEmpresa->State(), TDataSetState::dsEdit);
            for (const char* c : kCampos) EXPECT_EQ(Caixa(*f, c)->text(), NaCaixa(c, 3)) << c;
        });
    EXPECT_GE(escritas, 2);
    ASSERT_NE(DMClient->cdsEmpresa->State(), TDataSetState::dsEdit) << Mensagens().toStdString();
    for (const char* c : kCampos) EXPECT_EQ(Gravado(c), Digitado(c, 3)) << c << " | " << Mensagens().toStdString();
}

// The server stopped while the company was being changed: "Salvar" says so in the words of the
// start-up (not as an internal error), and what was typed stays on the screen, in editing.
class CadEmpresaServidorProprio : public CadEmpresaNoServidor {
protected:
    void SetUp() override
    {
        if (!TestDatabase::ServerAvailable()) GTEST_SKIP() << "no Firebird test server";
        script = QDir(qEnvironmentVariable("KORVA_SOURCE_DIR")).filePath("scripts/fbserver.sh");
        if (!QFile::exists(script)) GTEST_SKIP() << "scripts/fbserver.sh not found";
        // A server of the test's own, which the test may stop.
        QProcess inicio;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("KORVA_FBSERVER_STATE");
        env.remove("KORVA_FBSERVER_PORT");
        inicio.setProcessEnvironment(env);
        inicio.start("bash", {script, "start"});
        ASSERT_TRUE(inicio.waitForFinished(60000));
        for (const QString& linha : QString::fromUtf8(inicio.readAllStandardOutput()).split('\n')) {
            const QString nome = linha.section('=', 0, 0), valor = linha.section('=', 1);
            if (nome == QLatin1String("KORVA_FBSERVER_STATE")) estado = valor;
            else if (nome.startsWith(QLatin1String("KORVA_TEST_FB"))) novas.insert(nome, valor);
        }
        ASSERT_EQ(inicio.exitCode(), 0) << inicio.readAllStandardError().toStdString();
        ASSERT_FALSE(estado.isEmpty());
        for (auto it = novas.cbegin(); it != novas.cend(); ++it) {
            antes.insert(it.key(), qEnvironmentVariable(it.key().toLatin1().constData()));
            qputenv(it.key().toLatin1().constData(), it.value().toUtf8());
        }
        CadEmpresaNoServidor::SetUp();
    }
    void TearDown() override
    {
        CadEmpresaNoServidor::TearDown();
        Para();
        for (auto it = antes.cbegin(); it != antes.cend(); ++it) qputenv(it.key().toLatin1().constData(), it.value().toUtf8());
    }
    // Ends the test's server (by the pid its start recorded) and removes its folder.
    void Para()
    {
        if (!estado.isEmpty()) QProcess::execute("bash", {script, "stop", estado});
        estado.clear();
    }
    QString script, estado;
    QMap<QString, QString> novas, antes;
};

TEST_F(CadEmpresaServidorProprio, TheServerStoppedDuringAnEditIsToldAsAtStartUpAndTheTypingStays)
{
    const QString porta = qEnvironmentVariable("KORVA_TEST_FBSERVER").section('/', 1);
    auto f = Abre();
    ASSERT_TRUE(DMClient->cdsEmpresa->Locate("ID", 1));
    f->ac_alterar->trigger();
    for (const char* c : kCampos) Digita(*f, c, Digitado(c, 1));
    Para();
    dialogs.service->clear();
    f->ac_salvar->trigger();
    const QStringList avisos = dialogs.service->avisos();
    ASSERT_EQ(avisos.size(), 1) << Mensagens().toStdString();
    EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("Atenção...\nO servidor do banco de dados não respondeu (127.0.0.1, porta %1).\n"
                                                    "Verifique se o servidor Firebird está em execução")
                                         .arg(porta)))
        << avisos[0].toStdString();
    EXPECT_TRUE(avisos[0].contains("O que foi digitado continua na tela")) << avisos[0].toStdString();
    EXPECT_FALSE(avisos[0].contains("Captura de Erro interno"));
    EXPECT_EQ(DMClient->cdsEmpresa->State(), TDataSetState::dsEdit);
    for (const char* c : kCampos) EXPECT_EQ(Caixa(*f, c)->text(), NaCaixa(c, 1)) << c;
    f->ac_cancelar->trigger();
}

}  // namespace
