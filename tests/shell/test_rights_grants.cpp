// Who may give which right: profiles, new users' profiles and releases, the companies a user
// may choose, and the per-user accesses, driven through the real forms by a restricted user.
#include "tests/shell/UsersFixture.h"

#include "data/PasswordHash.h"
#include "platform/ClientDataSet.h"
#include "shell/FormFactory.h"
#include "shell/FormsSeguranca.h"
#include "shell/StartupHooks.h"
#include "shell/base/DBControls.h"
#include "shell/uCadAcessos.h"
#include "shell/uCadPerfil.h"
#include "shell/uCadUsuarios.h"
#include "shell/uPrincipal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include "tests/support/DigestoDeTeste.h"

namespace {

// A restricted user whose profile (5, "CAIXA") grants every right of the security pages and
// only viewing of the clients.
class GrantRights : public UsersTest {
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        addProfile(5, "CAIXA");
        addPermission(5, "ac_seg_perfil", "V", "VVVVV");
        addPermission(5, "ac_seg_usuario", "V", "VVVVV");
        addPermission(5, "ac_seg_acessos", "V", "VVVVV");
        addPermission(5, "ac_cliente", "V", "VFFFF");
        addUser(7, "CAIXA1", korva::test::DigestoDeTeste("caixa-123"), 5);
        addUser(8, "GERENTE", korva::test::DigestoDeTeste("gerente-1"), 5, "S", "S");
        acoes = actions({"ac_seg_perfil", "ac_seg_usuario", "ac_cliente"});
        InstalaGanchosShell();
    }
    void entra(const QString& login, const QString& senha) { ASSERT_TRUE(TUsuario::GetInstance().Login(login, senha, acoes)); }
    QString flags(int perfil)
    {
        return value("select list(NOME || ':' || PERMISSAO || CONSULTAR || INSERIR || ALTERAR || EXCLUIR || IMPRIMIR, ' ') from "
                     "(select * from PERFIL_PERMISSAO where PKIDPERFIL = ? order by NOME)",
                     {perfil})
            .toString();
    }
    TAcoes acoes;
};

TEST_F(GrantRights, ARestrictedUserChangesNoProfileNotEvenHisOwn)
{
    entra("CAIXA1", "caixa-123");
    addProfile(6, "LIVRE");
    const QString antes = flags(5);
    auto f = std::make_unique<TfCadPerfil>(nullptr, acoes);
    f->SetNameMenuAction("ac_seg_perfil");
    f->resize(900, 600);
    f->show();
    const QString recusa = "Atenção...\nSomente um administrador altera os perfis de usuário.";

    // His own profile given every right of every action: the save refuses it.
    ASSERT_TRUE(f->DsPrinc()->Locate("PKIDPERFIL", 5));
    f->ac_alterar->trigger();
    ASSERT_EQ(int(f->DsPrinc()->State()), int(TDataSetState::dsEdit)) << dialogs->texts().join(" / ").toStdString();
    f->cbColuna->setCurrentIndex(f->cbColuna->findText("Tudo"));
    QTest::mouseClick(f->btMarcarTudo, Qt::LeftButton);
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), recusa);
    EXPECT_EQ(flags(5), antes);
    // "Carregar Padrão" deletes the rows at once: refused before it asks.
    dialogs->clear();
    QTest::mouseClick(f->btCarregarPadrao, Qt::LeftButton);
    EXPECT_EQ(dialogs->lastText(), recusa);
    EXPECT_EQ(flags(5), antes);
    f->ac_cancelar->trigger();

    // Nor a new profile, nor the deletion of one.
    f->ac_incluir->trigger();
    QTest::keyClicks(f->edtNome, "TUDO");
    QTest::keyClicks(f->edtDescricao, "TUDO LIBERADO");
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), recusa);
    f->ac_cancelar->trigger();
    EXPECT_EQ(value("select count(*) from PERFIL where NOME = 'TUDO'").toInt(), 0);
    ASSERT_TRUE(f->DsPrinc()->Locate("PKIDPERFIL", 6));
    dialogs->clear();
    f->ac_excluir->trigger();
    EXPECT_EQ(dialogs->lastText(), recusa);
    EXPECT_EQ(value("select count(*) from PERFIL where PKIDPERFIL = 6").toInt(), 1);

    // The administrator's access taken away since his login counts at once.
    f.reset();
    entra("GERENTE", "gerente-1");
    exec("update USUARIO set ADMINISTRADOR = 'N' where PKIDUSUARIO = 8");
    f = std::make_unique<TfCadPerfil>(nullptr, acoes);
    f->SetNameMenuAction("ac_seg_perfil");
    f->show();
    ASSERT_TRUE(f->DsPrinc()->Locate("PKIDPERFIL", 6));
    dialogs->clear();
    f->ac_excluir->trigger();
    EXPECT_EQ(dialogs->lastText(), recusa);
    EXPECT_EQ(value("select count(*) from PERFIL where PKIDPERFIL = 6").toInt(), 1);

    // An administrator gives the profile every right.
    exec("update USUARIO set ADMINISTRADOR = 'S' where PKIDUSUARIO = 8");
    ASSERT_TRUE(f->DsPrinc()->Locate("PKIDPERFIL", 5));
    f->ac_alterar->trigger();
    f->cbColuna->setCurrentIndex(f->cbColuna->findText("Tudo"));
    QTest::mouseClick(f->btMarcarTudo, Qt::LeftButton);
    f->ac_salvar->trigger();
    EXPECT_EQ(flags(5), "ac_cliente:VVVVVV ac_seg_acessos:VVVVVV ac_seg_perfil:VVVVVV ac_seg_usuario:VVVVVV") << dialogs->texts().join(" / ").toStdString();
}

// A new user made by a restricted user gets no more than the maker has: neither a profile
// granting what his own does not nor a release he does not hold.
TEST_F(GrantRights, ANewUserGetsNoProfileNorReleaseStrongerThanTheMakersOwn)
{
    addProfile(6, "GERENCIA");
    addPermission(6, "ac_cliente", "V", "VVVVV");    // includes clients: more than CAIXA
    addProfile(7, "ATENDE");
    addPermission(7, "ac_cliente", "V", "VFFFF");    // what CAIXA has
    addPermission(7, "ac_cad_fornecedor", "F", "FFFFF");  // a row that grants nothing
    addProfile(9, "FORNEC");
    addPermission(9, "ac_cad_fornecedor", "V", "VFFFF");  // an action CAIXA has no row for
    entra("CAIXA1", "caixa-123");
    struct Caso {
        const char* nome;
        const char* login;
        const char* perfil;
        bool autoriza, audita;
        const char* mensagem;  // empty: saved
    };
    const QString maisDireitos = "Atenção...\nSomente um administrador concede um perfil com mais direitos que o seu.";
    const QString liberacao = "Atenção...\nSomente um administrador concede uma liberação que o seu usuário não tem.";
    const Caso casos[] = {
        {"a profile that includes clients", "NOVO1", "GERENCIA", false, false, "P"},
        {"a profile with an action his own lacks", "NOVO2", "FORNEC", false, false, "P"},
        {"payment release he does not hold", "NOVO3", "ATENDE", true, false, "L"},
        {"cash audit he does not hold", "NOVO4", "ATENDE", false, true, "L"},
        {"his own profile", "NOVO5", "CAIXA", false, false, ""},
        {"a profile within his own", "NOVO6", "ATENDE", false, false, ""},
    };
    auto f = std::make_unique<TfCadUsuarios>();
    f->SetNameMenuAction("ac_seg_usuario");
    f->resize(900, 600);
    f->show();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogs->clear();
        f->ac_incluir->trigger();
        ASSERT_EQ(int(f->DsPrinc()->State()), int(TDataSetState::dsInsert)) << dialogs->texts().join(" / ").toStdString();
        QTest::keyClicks(f->edtNome, QString("USUARIO ") + c.login);
        QTest::keyClicks(f->edtLogin, c.login);
        QTest::keyClicks(f->EdtSenha, "senha-nova-1");
        f->cbPerfil->setCurrentIndex(f->cbPerfil->findText(c.perfil));
        f->cbAtivo->setCurrentIndex(0);
        if (c.autoriza) f->chkAutorizacao->click();
        if (c.audita) f->chkAuditorCaixa->click();
        f->ac_salvar->trigger();
        const QString m = c.mensagem[0] == 'P' ? maisDireitos : c.mensagem[0] == 'L' ? liberacao : QString();
        if (m.isEmpty()) {
            EXPECT_EQ(value("select FKIDPERFIL || IND_AUTORIZACAO || AUDITOR_CAIXA || ADMINISTRADOR from USUARIO where LOGIN = ?",
                            {c.login})
                          .toString(),
                      value("select PKIDPERFIL from PERFIL where NOME = ?", {c.perfil}).toString() + "NNN")
                << dialogs->texts().join(" / ").toStdString();
        } else {
            EXPECT_EQ(dialogs->lastText(), m);
            f->ac_cancelar->trigger();
            EXPECT_EQ(value("select count(*) from USUARIO where LOGIN = ?", {c.login}).toInt(), 0);
        }
    }
    // Holding the releases himself, he gives them.
    exec("update USUARIO set IND_AUTORIZACAO = 'S', AUDITOR_CAIXA = 'S' where PKIDUSUARIO = 7");
    dialogs->clear();
    f->ac_incluir->trigger();
    QTest::keyClicks(f->edtNome, "USUARIO NOVO7");
    QTest::keyClicks(f->edtLogin, "NOVO7");
    QTest::keyClicks(f->EdtSenha, "senha-nova-1");
    f->cbPerfil->setCurrentIndex(f->cbPerfil->findText("ATENDE"));
    f->cbAtivo->setCurrentIndex(0);
    f->chkAutorizacao->click();
    f->chkAuditorCaixa->click();
    f->ac_salvar->trigger();
    EXPECT_EQ(value("select IND_AUTORIZACAO || AUDITOR_CAIXA from USUARIO where LOGIN = 'NOVO7'").toString(), "SS")
        << dialogs->texts().join(" / ").toStdString();
    // An administrator gives any of them.
    f.reset();
    entra("GERENTE", "gerente-1");
    f = std::make_unique<TfCadUsuarios>();
    f->SetNameMenuAction("ac_seg_usuario");
    f->show();
    f->ac_incluir->trigger();
    QTest::keyClicks(f->edtNome, "USUARIO NOVO8");
    QTest::keyClicks(f->edtLogin, "NOVO8");
    QTest::keyClicks(f->EdtSenha, "senha-nova-1");
    f->cbPerfil->setCurrentIndex(f->cbPerfil->findText("GERENCIA"));
    f->cbAtivo->setCurrentIndex(0);
    f->chkAuditorCaixa->click();
    f->ac_salvar->trigger();
    EXPECT_EQ(value("select FKIDPERFIL || AUDITOR_CAIXA from USUARIO where LOGIN = 'NOVO8'").toString(), "6S")
        << dialogs->texts().join(" / ").toStdString();
}

// The companies a user may choose are released by an administrator only: a user who may only
// view the users' page adds no company to himself, nor one with the alter right.
TEST_F(GrantRights, ARestrictedUserReleasesNoCompanyToHimself)
{
    exec("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) values (2, 'LOJA 2', 'LOJA 2 LTDA', -1)");
    const QString recusa = "Atenção...\nSomente um administrador altera as empresas liberadas de um usuário.";
    for (const char* direitos : {"VFFFF", "VVVVV"}) {
        SCOPED_TRACE(direitos);
        exec("update PERFIL_PERMISSAO set CONSULTAR = ?, INSERIR = ?, ALTERAR = ?, EXCLUIR = ?, IMPRIMIR = ? where PKIDPERFIL = 5 "
             "and NOME = 'ac_seg_usuario'",
             {QString(direitos[0]), QString(direitos[1]), QString(direitos[2]), QString(direitos[3]), QString(direitos[4])});
        entra("CAIXA1", "caixa-123");
        auto f = std::make_unique<TfCadUsuarios>();
        f->SetNameMenuAction("ac_seg_usuario");
        f->resize(900, 600);
        f->show();
        ASSERT_TRUE(f->DsPrinc()->Locate("PKIDUSUARIO", 7));
        f->ac_visualizar->trigger();
        f->PaginaExtra->setCurrentWidget(f->tshEmpresas);
        dialogs->clear();
        QTest::mouseClick(f->btIncluirEmpresa, Qt::LeftButton);
        EXPECT_EQ(dialogs->lastText(), recusa);
        // Whatever the buttons show, the save asks again.
        f->cbEmpresa->setEnabled(true);
        f->cbEmpresa->setCurrentIndex(f->cbEmpresa->findText("LOJA 2"));
        dialogs->clear();
        f->btSalvarEmpresa->setEnabled(true);
        QTest::mouseClick(f->btSalvarEmpresa, Qt::LeftButton);
        EXPECT_EQ(dialogs->lastText(), recusa);
        EXPECT_EQ(value("select count(*) from USUARIO_EMPRESAS where ID_USUARIO = 7").toInt(), 0);
    }
    // An administrator releases it.
    entra("GERENTE", "gerente-1");
    auto f = std::make_unique<TfCadUsuarios>();
    f->SetNameMenuAction("ac_seg_usuario");
    f->show();
    ASSERT_TRUE(f->DsPrinc()->Locate("PKIDUSUARIO", 7));
    f->PaginaExtra->setCurrentWidget(f->tshEmpresas);
    QTest::mouseClick(f->btIncluirEmpresa, Qt::LeftButton);
    f->cbEmpresa->setCurrentIndex(f->cbEmpresa->findText("LOJA 2"));
    QTest::mouseClick(f->btSalvarEmpresa, Qt::LeftButton);
    EXPECT_EQ(value("select list(ID_EMPRESA) from USUARIO_EMPRESAS where ID_USUARIO = 7").toString(), "2")
        << dialogs->texts().join(" / ").toStdString();
}

// The main window with the restricted user whose accesses narrow his profile.
class AccessRights : public GrantRights {
protected:
    void SetUp() override
    {
        GrantRights::SetUp();
        RegistraFormsSeguranca();
        // The users' page by its form's name: view and alter only. The profiles' page by its
        // action's name: nothing, so it does not open.
        exec("insert into ACESSOS (USUARIOID, FORMULARIO, INCLUIR, EXCLUIR, ALTERAR, CONSULTAR, IMPRIMIR) "
             "values (7, 'fCadUsuarios', 'N', 'N', 'S', 'S', 'N')");
        exec("insert into ACESSOS (USUARIOID, FORMULARIO, INCLUIR, EXCLUIR, ALTERAR, CONSULTAR, IMPRIMIR) "
             "values (7, 'ac_seg_perfil', 'N', 'N', 'N', 'N', 'N')");
        // Another user's access rows change nothing of his.
        exec("insert into ACESSOS (USUARIOID, FORMULARIO, INCLUIR, EXCLUIR, ALTERAR, CONSULTAR, IMPRIMIR) "
             "values (8, 'TfCadAcessos', 'N', 'N', 'N', 'N', 'N')");
        StartupHooks().Login = [](TfPrincipal& p) { return TUsuario::GetInstance().Login("CAIXA1", "caixa-123", p.Acoes()); };
        principal = std::make_unique<TfPrincipal>();
        principal->FormCreate();
        ASSERT_FALSE(principal->Halted()) << dialogs->texts().join(" / ").toStdString();
        QSignalSpy fim(principal.get(), &TfPrincipal::AberturaCDSConcluida);
        principal->show();
        ASSERT_TRUE(!principal->AberturaCDSAtiva() || fim.count() > 0 || fim.wait(60000));
    }
    void TearDown() override
    {
        principal.reset();
        for (const char* f : {"TfCadUsuarios", "TfCadPerfil", "TfCadAcessos"}) FormFactory::UnregisterForm(f);
        GrantRights::TearDown();
    }
    std::unique_ptr<TfPrincipal> principal;
};

TEST_F(AccessRights, TheUsersAccessesNarrowHisProfileAndOnlyAnAdministratorChangesThem)
{
    // The profile grants the profiles' page; his access refuses it.
    EXPECT_FALSE(principal->Acao("ac_seg_perfil")->isEnabled());
    principal->Acao("ac_seg_perfil")->setEnabled(true);
    principal->ExecutaAcao("ac_seg_perfil");
    EXPECT_EQ(principal->PageCount(), 0);

    // The users' page opens with what both grant.
    principal->ExecutaAcao("ac_seg_usuario");
    ASSERT_EQ(principal->PageCount(), 1);
    auto* usuarios = qobject_cast<TfCadUsuarios*>(principal->PageForm(principal->Page(0)));
    ASSERT_NE(usuarios, nullptr);
    EXPECT_FALSE(usuarios->ac_incluir->isVisible());
    EXPECT_FALSE(usuarios->ac_excluir->isVisible());
    EXPECT_FALSE(usuarios->ac_imprimir->isVisible());
    EXPECT_TRUE(usuarios->ac_alterar->isVisible());
    dialogs->clear();
    RunHandler([usuarios] { usuarios->ac_incluirExecute(); });  // as another form would call it
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nSeu perfil não tem permissão para incluir neste cadastro.");
    EXPECT_NE(int(usuarios->DsPrinc()->State()), int(TDataSetState::dsInsert));

    // The accesses' page says what they do, and he cannot lift his own.
    principal->ExecutaAcao("ac_seg_acessos");
    ASSERT_EQ(principal->PageCount(), 2);
    auto* acessos = qobject_cast<TfCadAcessos*>(principal->PageForm(principal->Page(1)));
    ASSERT_NE(acessos, nullptr);
    auto* comoValem = acessos->findChild<QLabel*>("lblComoValem");
    ASSERT_NE(comoValem, nullptr);
    EXPECT_TRUE(comoValem->text().contains("cada direito desmarcado é retirado do que o perfil concede"));
    ASSERT_TRUE(acessos->DsPrinc()->Locate("FORMULARIO", "ac_seg_perfil"));
    dialogs->clear();
    acessos->ac_excluir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nSomente um administrador altera os acessos dos usuários.");
    ASSERT_TRUE(acessos->DsPrinc()->Locate("FORMULARIO", "fCadUsuarios"));
    acessos->ac_alterar->trigger();
    acessos->chk[0]->click();  // Incluir
    dialogs->clear();
    acessos->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nSomente um administrador altera os acessos dos usuários.");
    acessos->ac_cancelar->trigger();
    EXPECT_EQ(value("select list(FORMULARIO || INCLUIR || CONSULTAR, ' ') from (select * from ACESSOS where USUARIOID = 7 "
                    "order by FORMULARIO)")
                  .toString(),
              "ac_seg_perfilNN fCadUsuariosNS");

    // An administrator keeps every right whatever his access rows say.
    ASSERT_TRUE(principal->FecharPaginas());
    ASSERT_TRUE(TUsuario::GetInstance().Login("GERENTE", "gerente-1", principal->Acoes()));
    const TDireitosForm adm = FormBaseHooks::Direitos()("ac_seg_acessos");
    EXPECT_TRUE(adm.Consultar && adm.Incluir && adm.Alterar && adm.Excluir && adm.Imprimir);
}

} // namespace
