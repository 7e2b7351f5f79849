// Profiles applied to the main window's actions and to the forms' rights.
#include "tests/shell/UsersFixture.h"

#include "data/PasswordHash.h"
#include "shell/FormFactory.h"
#include "shell/FormsSeguranca.h"
#include "shell/uCadUsuarios.h"
#include "shell/uCadPerfil.h"
#include "shell/uPrincipal.h"
#include "platform/ClientDataSet.h"
#include <QDialog>
#include <QSignalSpy>
#include <QToolButton>
#include "shell/StartupHooks.h"
#include "shell/base/DBControls.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include "tests/support/DigestoDeTeste.h"

namespace {

// Checks how a profile decides which actions are enabled, what a form allows and which user
// records may be changed. The tests store profiles, permission rows and users first, then install
// the shell hooks and log in through the TUsuario singleton, which sets the enabled state of the
// actions handed to it. After that, rights are asked by action name through FormBaseHooks. The
// logged-in user is shared state, so a test that changes data logs in again where the new rights
// must show. Tests with the main window also register forms globally and remove them once the
// window is gone.
class ProfileRights : public UsersTest {};

TEST_F(ProfileRights, ProfileDisablesTheActionsItRefusesAndAnAdministratorHasAll)
{
    addProfile(5, "CAIXA");
    addPermission(5, "ac_cliente", "F");
    addPermission(5, "ac_cad_fornecedor", "V");
    addPermission(5, "ac_seg_usuario", "V", "VFVFV");  // view, alter and print; no include or delete
    addUser(7, "CAIXA1", korva::test::DigestoDeTeste("caixa-123"), 5);
    addUser(8, "GERENTE", korva::test::DigestoDeTeste("gerente-1"), 5, "S", "S");
    // The checks below go by position in this list. The last name gets no permission row, which
    // covers the case of an action the profile does not mention.
    const TAcoes acoes = actions({"ac_cliente", "ac_cad_fornecedor", "ac_seg_usuario", "ac_semlinha"});
    InstalaGanchosShell();

    ASSERT_TRUE(TUsuario::GetInstance().Login("CAIXA1", "caixa-123", acoes));
    EXPECT_FALSE(acoes[0]->isEnabled());
    EXPECT_TRUE(acoes[1]->isEnabled());
    EXPECT_TRUE(acoes[2]->isEnabled());
    EXPECT_FALSE(acoes[3]->isEnabled());  // no row: closed to a restricted profile
    // Each letter of "VFVFV" answers one right, in the order view, include, alter, delete, print,
    // so V-F-V-F-V must come back as true, false, true, false, true.
    const TDireitosForm d = FormBaseHooks::Direitos()("ac_seg_usuario");
    EXPECT_TRUE(d.Consultar);
    EXPECT_FALSE(d.Incluir);
    EXPECT_TRUE(d.Alterar);
    EXPECT_FALSE(d.Excluir);
    EXPECT_TRUE(d.Imprimir);
    // A form without an action name has no row to look up and must get no right, not full access.
    const TDireitosForm nenhum = FormBaseHooks::Direitos()("");
    EXPECT_FALSE(nenhum.Consultar || nenhum.Incluir || nenhum.Alterar || nenhum.Excluir || nenhum.Imprimir);

    // The registration form shows only the actions the profile grants.
    {
        TfCadUsuarios f;
        // The name ties the form to its permission row, so it is set before show(), when the
        // visible actions are checked.
        f.SetNameMenuAction("ac_seg_usuario");
        f.show();
        EXPECT_FALSE(f.ac_incluir->isVisible());
        EXPECT_FALSE(f.ac_excluir->isVisible());
        EXPECT_TRUE(f.ac_alterar->isVisible());
        EXPECT_EQ(f.StatusPanel(0).isEmpty(), false);
    }

    // A user switch to an administrator enables everything again, whatever the profile says.
    ASSERT_TRUE(TUsuario::GetInstance().Login("GERENTE", "gerente-1", acoes));
    // GERENTE shares profile 5 with CAIXA1, so this covers both the action refused with "F" and
    // the one without a row: neither may hold back an administrator.
    for (QAction* a : acoes) EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    const TDireitosForm adm = FormBaseHooks::Direitos()("ac_cliente");
    EXPECT_TRUE(adm.Consultar && adm.Incluir && adm.Alterar && adm.Excluir && adm.Imprimir);
}

TEST_F(ProfileRights, AUserWhoseProfileIsMissingGetsNoRight)
{
    // The profile was deleted (or never made): no permission row is left to refuse anything.
    addUser(7, "ORFAO", korva::test::DigestoDeTeste("orfao-123"), 44);
    const TAcoes acoes = actions({"ac_cliente", "ac_cad_fornecedor", "ac_seg_usuario"});
    InstalaGanchosShell();
    // The password is right; the login fails because profile 44 does not exist. A failed login
    // must also leave the actions closed and the form rights empty, which the next checks confirm.
    EXPECT_FALSE(TUsuario::GetInstance().Login("ORFAO", "orfao-123", acoes));
    EXPECT_EQ(dialogs->lastText(), "Não foi possível carregar o perfil !!");
    for (QAction* a : acoes) EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    const TDireitosForm d = FormBaseHooks::Direitos()("ac_cliente");
    EXPECT_FALSE(d.Consultar || d.Incluir || d.Alterar || d.Excluir || d.Imprimir);

    // Given a profile again, the same user logs in with it.
    addProfile(44, "VENDAS");
    addPermission(44, "ac_cliente", "F");
    addPermission(44, "ac_cad_fornecedor", "V");
    // The same call that failed above now succeeds, so the earlier failure leaves nothing behind
    // that blocks a later login.
    EXPECT_TRUE(TUsuario::GetInstance().Login("ORFAO", "orfao-123", acoes));
    EXPECT_FALSE(acoes[0]->isEnabled());
    EXPECT_TRUE(acoes[1]->isEnabled());
    EXPECT_FALSE(acoes[2]->isEnabled());  // no row
}


// A restricted user whose profile grants only "Alterar" on the users' page.
class UsersRights : public UsersTest {
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        addProfile(5, "CAIXA");
        addPermission(5, "ac_seg_usuario", "V", "FFVFF");
        // All three users share profile 5, so differences in what they may do come from the
        // administrator's access and not from their permission rows. The tests refer to them by
        // the ids 7, 8 and 9.
        addUser(7, "CAIXA1", korva::test::DigestoDeTeste("caixa-123"), 5);
        addUser(8, "GERENTE", korva::test::DigestoDeTeste("gerente-1"), 5, "S", "S");
        addUser(9, "CAIXA2", korva::test::DigestoDeTeste("caixa-456"), 5);
        InstalaGanchosShell();
    }
    // Logs in, opens the users' form without a main window and places it on the user whose
    // PKIDUSUARIO is linha; the caller owns the form. The checks are EXPECT because ASSERT cannot
    // be used in a function that returns a value, so a failed login or search is reported and the
    // test goes on. The parameter hides the method linha() in here.
    std::unique_ptr<TfCadUsuarios> abre(const QString& login, const QString& senha, int linha)
    {
        EXPECT_TRUE(TUsuario::GetInstance().Login(login, senha, {}));
        auto f = std::make_unique<TfCadUsuarios>();
        f->SetNameMenuAction("ac_seg_usuario");
        f->show();
        EXPECT_TRUE(f->DsPrinc()->Locate("PKIDUSUARIO", linha));
        return f;
    }
    // Joins the fields a refused save must not touch into one text, such as "N|digest|CAIXA1", to
    // compare before and after. The administrator flag comes first because callers read it with
    // left(1).
    QString linha(int id)
    {
        return value("select ADMINISTRADOR || '|' || SENHA || '|' || NOME from USUARIO where PKIDUSUARIO = ?", {id}).toString();
    }
};

TEST_F(UsersRights, ARestrictedUserCannotMakeHimselfAdministratorNorTouchAnotherUsersRow)
{
    struct Caso {
        const char* nome;
        // PKIDUSUARIO of the row to edit, not a position in the grid.
        int linha;
        bool marcaAdministrador;
        // Expected refusal; each case breaks a different rule and must get that rule's own text.
        const char* mensagem;
    };
    const Caso casos[] = {
        {"his own row, ticking the administrator's access", 7, true, "Atenção...\nSomente um administrador concede o acesso de administrador."},
        {"an administrator's row (setting his password)", 8, false, "Atenção...\nSomente um administrador altera o cadastro de um administrador."},
        {"another user's row (setting his password)", 9, false, "Atenção...\nSomente um administrador altera a senha de outro usuário."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto f = abre("CAIXA1", "caixa-123", c.linha);
        const QString antes = linha(c.linha);
        f->ac_alterar->trigger();
        // Editing itself must be allowed, since the profile grants alter. Otherwise the refusal
        // below could come from the missing right instead of the rule under test.
        ASSERT_EQ(int(f->DsPrinc()->State()), int(TDataSetState::dsEdit)) << dialogs->texts().join(" / ").toStdString();
        // The check box is closed to him, but the save does not rely on it.
        EXPECT_FALSE(f->chkAdministrador->isEnabled());
        // setChecked works on a disabled box too. The "or" keeps a tick already there: on row 8
        // the administrator's mark stays, so that case tests the password alone and not a removed
        // access.
        f->chkAdministrador->setChecked(c.marcaAdministrador || f->chkAdministrador->isChecked());
        f->edtNome->setText("NOVO NOME");
        f->EdtSenha->setText("tomada-123");
        f->ac_salvar->trigger();
        EXPECT_EQ(dialogs->lastText(), QString::fromUtf8(c.mensagem));
        f->ac_cancelar->trigger();
        // Compared after the cancel, and with the password included: in the first case the whole
        // save is refused, so not even his own new password may be kept.
        EXPECT_EQ(linha(c.linha), antes);
        // Ends the CAIXA1 session, so the next login is judged on its own; the next case logs in
        // again through abre().
        TUsuario::GetInstance().ResetForTests();
        // Tries the refused password on the account that was edited: 8 is GERENTE, 9 is CAIXA2 and
        // 7 is CAIXA1.
        EXPECT_FALSE(TUsuario::GetInstance().Login(c.linha == 8 ? "GERENTE" : c.linha == 9 ? "CAIXA2" : "CAIXA1", "tomada-123", {}));
    }
    // Nor on a new row; his own row without a right changed is his to keep.
    {
        addPermission(5, "ac_cad_fornecedor", "V");
        // Without the include right the new row would be refused for that reason and the
        // administrator rule would not be reached. It is granted before abre() logs in.
        exec("update PERFIL_PERMISSAO set INSERIR = 'V' where PKIDPERFIL = 5 and NOME = 'ac_seg_usuario'");
        auto f = abre("CAIXA1", "caixa-123", 7);
        f->ac_incluir->trigger();
        f->edtNome->setText("NOVO ADM");
        f->edtLogin->setText("NOVOADM");
        f->EdtSenha->setText("novo-adm-1");
        f->cbPerfil->setCurrentIndex(f->cbPerfil->findText("CAIXA"));
        f->cbAtivo->setCurrentIndex(0);
        f->chkAdministrador->setChecked(true);
        f->ac_salvar->trigger();
        EXPECT_EQ(dialogs->lastText(), "Atenção...\nSomente um administrador concede o acesso de administrador.");
        f->ac_cancelar->trigger();
        EXPECT_EQ(value("select count(*) from USUARIO where LOGIN = 'NOVOADM'").toInt(), 0);
        // The cursor is placed again after the cancelled insert, so that the edit below falls on
        // his own row.
        ASSERT_TRUE(f->DsPrinc()->Locate("PKIDUSUARIO", 7));
        f->ac_alterar->trigger();
        f->EdtSenha->setText("caixa-nova-1");
        f->ac_salvar->trigger();
        // The column holds a digest, so the new password is verified against it and not compared
        // as text.
        EXPECT_TRUE(VerifyPassword(value("select SENHA from USUARIO where PKIDUSUARIO = 7").toString(), "caixa-nova-1"))
            << dialogs->texts().join(" / ").toStdString();
        EXPECT_EQ(linha(7).left(1), "N");
    }
    // An administrator does every one of these.
    auto f = abre("GERENTE", "gerente-1", 9);
    f->ac_alterar->trigger();
    EXPECT_TRUE(f->chkAdministrador->isEnabled());
    f->chkAdministrador->setChecked(true);
    f->EdtSenha->setText("caixa2-nova");
    f->ac_salvar->trigger();
    EXPECT_EQ(linha(9).left(1), "S") << dialogs->texts().join(" / ").toStdString();
    // A login with the new password shows that the administrator's save stored a usable digest for
    // the other user.
    EXPECT_TRUE(TUsuario::GetInstance().Login("CAIXA2", "caixa2-nova", {}));
}

TEST_F(UsersRights, ARestrictedUserDeletesNoAdministrator)
{
    // SetUp grants "FFVFF", where the fourth letter refuses deletion. The right is given here so
    // that the refusal comes from the row being an administrator's.
    exec("update PERFIL_PERMISSAO set EXCLUIR = 'V' where PKIDPERFIL = 5 and NOME = 'ac_seg_usuario'");
    auto f = abre("CAIXA1", "caixa-123", 8);
    f->ac_excluir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nSomente um administrador exclui o cadastro de um administrador.");
    EXPECT_EQ(value("select count(*) from USUARIO where PKIDUSUARIO = 8").toInt(), 1);
}

// The main window with a restricted user logged in.
class ActionRights : public UsersTest {
protected:
    // Forms, hooks, rows, the action handler and the login hook must all be in place before
    // FormCreate(), which is followed at once by the check that startup was not halted. A failed
    // ASSERT in here keeps the test body from running.
    void SetUp() override
    {
        UsersTest::SetUp();
        RegistraFormsSeguranca();
        InstalaGanchosShell();
        addProfile(5, "CAIXA");
        // The profile page and the booking calendar are granted; the users' page has no row.
        addPermission(5, "ac_seg_perfil", "V", "VFFFF");
        addUser(7, "CAIXA1", korva::test::DigestoDeTeste("caixa-123"), 5);
        // Counts the calls instead of opening a calendar. The handler holds this fixture's
        // address, so TearDown must unregister it before the fixture is destroyed.
        FormFactory::RegisterActionHandler("ac_eve_agenta", [this](TfPrincipal&) { ++agendas; });
        StartupHooks().Login = [](TfPrincipal& p) { return TUsuario::GetInstance().Login("CAIXA1", "caixa-123", p.Acoes()); };
        principal = std::make_unique<TfPrincipal>();
        principal->FormCreate();
        ASSERT_FALSE(principal->Halted()) << dialogs->texts().join(" / ").toStdString();
        // The spy is connected before show(), so a signal sent during show() is counted too. The
        // wait below ends at once if the opening is not active or has already finished; otherwise
        // it lasts up to 60 seconds.
        QSignalSpy fim(principal.get(), &TfPrincipal::AberturaCDSConcluida);
        principal->show();
        ASSERT_TRUE(!principal->AberturaCDSAtiva() || fim.count() > 0 || fim.wait(60000));
    }
    // The window goes first, while the forms and the handler it may use are still registered. The
    // registrations are global and would otherwise reach later tests.
    void TearDown() override
    {
        principal.reset();
        FormFactory::UnregisterActionHandler("ac_eve_agenta");
        for (const char* f : {"TfCadUsuarios", "TfCadPerfil", "TfCadAcessos"}) FormFactory::UnregisterForm(f);
        UsersTest::TearDown();
    }
    std::unique_ptr<TfPrincipal> principal;
    // Times the handler of "ac_eve_agenta" ran in the current test.
    int agendas = 0;
};

TEST_F(ActionRights, TheRibbonAndTheShortcutOpenOnlyWhatTheProfileGrants)
{
    // The ribbon: an action without a row is closed; a granted one opens. Leaving and switching
    // the user stay open to everyone.
    EXPECT_FALSE(principal->Acao("ac_seg_usuario")->isEnabled());
    EXPECT_TRUE(principal->Acao("ac_sairdosistema")->isEnabled());
    EXPECT_TRUE(principal->Acao("ac_seg_trocauser")->isEnabled());
    principal->ExecutaAcao("ac_seg_usuario");
    EXPECT_EQ(principal->PageCount(), 0);
    principal->ExecutaAcao("ac_seg_perfil");
    EXPECT_EQ(principal->PageCount(), 1);
    // Nor does an action whose button was enabled by something else pass: the right is asked.
    principal->Acao("ac_seg_usuario")->setEnabled(true);
    principal->ExecutaAcao("ac_seg_usuario");
    // The one page is still the profiles' page opened above; the refused call added none.
    EXPECT_EQ(principal->PageCount(), 1);
    // A form opened under the action's name by other code asks the same right.
    principal->NovaPagina("TfCadUsuarios", 0, "ac_seg_usuario");
    EXPECT_EQ(principal->PageCount(), 1);
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nSeu perfil não tem permissão para acessar \"Cadastrar Usuário\".");

    // The shortcut of the booking calendar: closed without the row, open with it.
    ASSERT_TRUE(principal->sbAtalhoAgenda->defaultAction());
    EXPECT_FALSE(principal->sbAtalhoAgenda->isEnabled());
    // The first click meets a disabled button and does nothing. The second comes after the action
    // was enabled by hand, so there it is the right that stops it, and the count stays 0 through
    // both.
    principal->sbAtalhoAgenda->click();
    principal->Acao("ac_eve_agenta")->setEnabled(true);
    principal->sbAtalhoAgenda->click();
    EXPECT_EQ(agendas, 0);
    addPermission(5, "ac_eve_agenta", "V");
    ASSERT_TRUE(principal->FecharPaginas());
    // The row just added counts from a new login, which goes through the window's actions again.
    ASSERT_TRUE(TUsuario::GetInstance().Login("CAIXA1", "caixa-123", principal->Acoes()));
    EXPECT_TRUE(principal->sbAtalhoAgenda->isEnabled());
    principal->sbAtalhoAgenda->click();
    EXPECT_EQ(agendas, 1);
}

} // namespace

namespace {

class SecurityPages : public UsersTest {};

TEST_F(SecurityPages, ProfilePageFromTheRibbonListsEveryActionOfTheMainWindow)
{
    RegistraFormsSeguranca();
    InstalaGanchosShell();
    // No user is added in this test, so MASTER must already be in the fixture's database.
    StartupHooks().Login = [](TfPrincipal& p) {
        return TUsuario::GetInstance().Login("MASTER", QString::fromLatin1(korva::test::kTemplateAdminPassword), p.Acoes());
    };
    auto principal = std::make_unique<TfPrincipal>();
    principal->FormCreate();
    ASSERT_FALSE(principal->Halted()) << dialogs->texts().join(" / ").toStdString();
    QSignalSpy fim(principal.get(), &TfPrincipal::AberturaCDSConcluida);
    principal->show();
    ASSERT_TRUE(!principal->AberturaCDSAtiva() || fim.count() > 0 || fim.wait(60000));
    principal->ExecutaAcao("ac_seg_perfil");
    ASSERT_EQ(principal->PageCount(), 1);
    QWidget* page = principal->PageForm(principal->Page(0));
    EXPECT_EQ(principal->PageCaption(principal->Page(0)), "Perfil do Usuário");
    auto* perfil = qobject_cast<TfCadPerfil*>(page);
    ASSERT_NE(perfil, nullptr);
    EXPECT_EQ(perfil->NameMenuAction(), "ac_seg_perfil");
    // Starting a new profile fills the permission dataset with one row for each action of the main
    // window, which the counts below rely on.
    perfil->ac_incluir->trigger();
    TClientDataSet& p = *TfCadPerfil::cdsPerfil_Permissao();
    EXPECT_EQ(p.RecordCount(), int(principal->Acoes().size()));
    // Pins the number of actions: adding one to the main window or removing one means changing
    // this number and the one checked after the loop.
    EXPECT_EQ(p.RecordCount(), 113);
    // A new profile holds no right until an administrator grants it.
    int recusadas = 0;
    for (p.First(); !p.Eof(); p.Next()) {
        // Stays true while each flag column of the row holds "F", and then adds 1 to the count. A
        // single right granted by default in one row would give 112 instead of 113.
        bool todas = true;
        for (const QString& c : TfCadPerfil::ColunasFlags()) todas = todas && p.FieldByName(c).AsString() == "F";
        recusadas += todas;
    }
    EXPECT_EQ(recusadas, 113);
    perfil->ac_cancelar->trigger();

    // The same page is brought forward again; the users' page opens beside it.
    principal->ExecutaAcao("ac_seg_perfil");
    principal->ExecutaAcao("ac_seg_usuario");
    // Two pages, not three: the second call for the profiles' page reused the open one.
    EXPECT_EQ(principal->PageCount(), 2);
    // This fixture has no TearDown of its own, so the window is destroyed and the forms are
    // unregistered here, in that order.
    principal.reset();
    for (const char* f : {"TfCadUsuarios", "TfCadPerfil", "TfCadAcessos"}) FormFactory::UnregisterForm(f);
}

} // namespace
