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

namespace {

class ProfileRights : public UsersTest {};

TEST_F(ProfileRights, ProfileDisablesTheActionsItRefusesAndAnAdministratorHasAll)
{
    addProfile(5, "CAIXA");
    addPermission(5, "ac_cliente", "F");
    addPermission(5, "ac_cad_fornecedor", "V");
    addPermission(5, "ac_seg_usuario", "V", "VFVFV");  // view, alter and print; no include or delete
    addUser(7, "CAIXA1", HashPassword("caixa-123"), 5);
    addUser(8, "GERENTE", HashPassword("gerente-1"), 5, "S", "S");
    const TAcoes acoes = actions({"ac_cliente", "ac_cad_fornecedor", "ac_seg_usuario", "ac_semlinha"});
    InstalaGanchosShell();

    ASSERT_TRUE(TUsuario::GetInstance().Login("CAIXA1", "caixa-123", acoes));
    EXPECT_FALSE(acoes[0]->isEnabled());
    EXPECT_TRUE(acoes[1]->isEnabled());
    EXPECT_TRUE(acoes[2]->isEnabled());
    EXPECT_TRUE(acoes[3]->isEnabled());  // no row: stays enabled
    const TDireitosForm d = FormBaseHooks::Direitos()("ac_seg_usuario");
    EXPECT_TRUE(d.Consultar);
    EXPECT_FALSE(d.Incluir);
    EXPECT_TRUE(d.Alterar);
    EXPECT_FALSE(d.Excluir);
    EXPECT_TRUE(d.Imprimir);
    const TDireitosForm nenhum = FormBaseHooks::Direitos()("");
    EXPECT_FALSE(nenhum.Consultar || nenhum.Incluir || nenhum.Alterar || nenhum.Excluir || nenhum.Imprimir);

    // The registration form shows only the actions the profile grants.
    {
        TfCadUsuarios f;
        f.SetNameMenuAction("ac_seg_usuario");
        f.show();
        EXPECT_FALSE(f.ac_incluir->isVisible());
        EXPECT_FALSE(f.ac_excluir->isVisible());
        EXPECT_TRUE(f.ac_alterar->isVisible());
        EXPECT_EQ(f.StatusPanel(0).isEmpty(), false);
    }

    // A user switch to an administrator enables everything again, whatever the profile says.
    ASSERT_TRUE(TUsuario::GetInstance().Login("GERENTE", "gerente-1", acoes));
    for (QAction* a : acoes) EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    const TDireitosForm adm = FormBaseHooks::Direitos()("ac_cliente");
    EXPECT_TRUE(adm.Consultar && adm.Incluir && adm.Alterar && adm.Excluir && adm.Imprimir);
}

TEST_F(ProfileRights, AUserWhoseProfileIsMissingGetsNoRight)
{
    // The profile was deleted (or never made): no permission row is left to refuse anything.
    addUser(7, "ORFAO", HashPassword("orfao-123"), 44);
    const TAcoes acoes = actions({"ac_cliente", "ac_cad_fornecedor", "ac_seg_usuario"});
    InstalaGanchosShell();
    EXPECT_FALSE(TUsuario::GetInstance().Login("ORFAO", "orfao-123", acoes));
    EXPECT_EQ(dialogs->lastText(), "Não foi possível carregar o perfil !!");
    for (QAction* a : acoes) EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    const TDireitosForm d = FormBaseHooks::Direitos()("ac_cliente");
    EXPECT_FALSE(d.Consultar || d.Incluir || d.Alterar || d.Excluir || d.Imprimir);

    // Given a profile again, the same user logs in with it.
    addProfile(44, "VENDAS");
    addPermission(44, "ac_cliente", "F");
    EXPECT_TRUE(TUsuario::GetInstance().Login("ORFAO", "orfao-123", acoes));
    EXPECT_FALSE(acoes[0]->isEnabled());
    EXPECT_TRUE(acoes[1]->isEnabled());
}

} // namespace

namespace {

class SecurityPages : public UsersTest {};

TEST_F(SecurityPages, ProfilePageFromTheRibbonListsEveryActionOfTheMainWindow)
{
    RegistraFormsSeguranca();
    InstalaGanchosShell();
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
    perfil->ac_incluir->trigger();
    TClientDataSet& p = *TfCadPerfil::cdsPerfil_Permissao();
    EXPECT_EQ(p.RecordCount(), int(principal->Acoes().size()));
    EXPECT_EQ(p.RecordCount(), 113);
    int concedidas = 0;
    for (p.First(); !p.Eof(); p.Next())
        concedidas += p.FieldByName("PERMISSAO").AsString() == "V" && p.FieldByName("CONSULTAR").AsString() == "V"
                      && p.FieldByName("INSERIR").AsString() == "F" && p.FieldByName("IMPRIMIR").AsString() == "F";
    EXPECT_EQ(concedidas, 113);
    perfil->ac_cancelar->trigger();

    // The same page is brought forward again; the users' page opens beside it.
    principal->ExecutaAcao("ac_seg_perfil");
    principal->ExecutaAcao("ac_seg_usuario");
    EXPECT_EQ(principal->PageCount(), 2);
    principal.reset();
    for (const char* f : {"TfCadUsuarios", "TfCadPerfil", "TfCadAcessos"}) FormFactory::UnregisterForm(f);
}

} // namespace
