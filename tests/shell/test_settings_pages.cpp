// The settings forms reached from the ribbon, and the general settings following the
// company the main window makes current.
#include "tests/shell/ShellFixture.h"

#include <QAction>
#include <QCoreApplication>

#include "data/ConfiguracoesGerais.h"
#include "shell/uConfiguracoesGerais.h"
#include "shell/uConfiguracoesLocais.h"

TEST_F(ShellTest, TheSettingsActionsOpenTheirFormsAsPagesThatCloseWithSair)
{
    // With 'N' the forms open as pages inside the main window, which is what the page counts below
    // rely on.
    exec("update CONFIGURACOES_GERAIS set ABRE_TELA_SEPARADA = 'N' where ID_EMPRESA = 1");
    FormFactory::RegisterForm("TfConfiguracoesGerais", [](QWidget* o) { return new TfConfiguracoesGerais(o); });
    FormFactory::RegisterForm("TfConfiguracoesLocais", [](QWidget* o) { return new TfConfiguracoesLocais(o); });
    TfPrincipal& p = Start();
    ASSERT_FALSE(p.Halted());
    for (const char* acao : {"ac_config_paramgerais", "ac_config_parametros_locais"}) {
        p.ExecutaAcao(acao);
        ASSERT_EQ(p.PageCount(), 1) << acao;
        // The cast also proves that the page holds a real TfBase form, whose ac_sair action is
        // needed for closing it.
        auto* base = qobject_cast<TfBase*>(p.PageForm(p.Page(0)));
        ASSERT_TRUE(base);
        EXPECT_EQ(base->NameMenuAction(), acao);
        // One page only: the action brings it forward.
        p.ExecutaAcao(acao);
        EXPECT_EQ(p.PageCount(), 1);
        base->ac_sair->trigger();
        // Pending events are run before counting. The count must be back to 0 here, since the next
        // action expects its form to be the single page.
        QCoreApplication::processEvents();
        EXPECT_EQ(p.PageCount(), 0) << acao;
    }
    FormFactory::UnregisterForm("TfConfiguracoesGerais");
    FormFactory::UnregisterForm("TfConfiguracoesLocais");
}

TEST_F(ShellTest, TheGeneralSettingsFollowTheCurrentCompany)
{
    exec("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, TIPO_REGIME, ID_MUNICIPIO, DTCADASTRO) "
         "values (2, 'FILIAL', 'FILIAL LTDA', 'S', -1, CURRENT_DATE)");
    // Company 1 gets 'S' in both columns and company 2 gets 'N', so the value a flag returns tells
    // which company's row is loaded.
    exec("update CONFIGURACOES_GERAIS set ABRE_TELA_SEPARADA = 'S', SALVAR_LOG = 'S' where ID_EMPRESA = 1");
    exec("insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, ABRE_TELA_SEPARADA, SALVAR_LOG) values (9, 2, 'N', 'N')");
    TfPrincipal& p = Start();
    ASSERT_FALSE(p.Halted());
    EXPECT_TRUE(ConfigGerais::Flag("ABRE_TELA_SEPARADA"));
    EXPECT_TRUE(p.AbreTelaSeparada());
    ASSERT_TRUE(p.DefineEmpresaAtual(2));
    EXPECT_FALSE(p.AbreTelaSeparada());
    EXPECT_FALSE(ConfigGerais::Flag("SALVAR_LOG"));
    EXPECT_EQ(ConfigGerais::EmpresaCarregada(), 2);
    // Going back to company 1 shows that the settings are read again on each of these changes, not
    // just on the first one.
    ASSERT_TRUE(p.DefineEmpresaAtual(1));
    EXPECT_TRUE(ConfigGerais::Flag("SALVAR_LOG"));
}
