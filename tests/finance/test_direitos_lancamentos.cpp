// The payables and receivables forms' own buttons that write (pay, reverse a payment, the
// batch forms) ask the form's right for what they do, as its include, alter and delete do.
#include "tests/finance/PagarFixture.h"

#include <QCoreApplication>
#include <QPushButton>

#include "data/PasswordHash.h"
#include "finance/uLancamentosAPagar.h"
#include "finance/uLancamentosAReceber.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/uUsuario.h"
#include "tests/support/DigestoDeTeste.h"

using namespace pagar_teste;

namespace {

// A restricted user (profile 5) who may view the payables and receivables and nothing more,
// logged in through the user's own rights routine.
class DireitosLancamentos : public PagarTest {
protected:
    void SetUp() override
    {
        PagarTest::SetUp();
        exec("insert into PERFIL (PKIDPERFIL, NOME, DESCRICAO, DT_ALT) values (5, 'CONSULTA', 'CONSULTA', current_date)");
        for (const char* acao : {"ac_mov_lancamentosapagar", "ac_mov_lancamentosareceber"})
            exec("insert into PERFIL_PERMISSAO (PKIDPERFIL, NOME, CAPTION, CATEGORIA, PERMISSAO, CONSULTAR, INSERIR, ALTERAR, "
                 "EXCLUIR, IMPRIMIR, DT_ALT) values (5, ?, ?, 'Teste', 'V', 'V', 'F', 'F', 'F', 'V', current_date)",
                 {QString::fromLatin1(acao), QString::fromLatin1(acao)});
        // User 1: the one who paid, so that only the right stands between him and the reversal.
        exec("update or insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, FKIDPERFIL, NOME, LOGIN, SENHA, ATIVO, DT_ALT, "
             "ADMINISTRADOR, IND_AUTORIZACAO, AUDITOR_CAIXA) values (1, 1, 5, 'CONSULTA', 'CONSULTA', ?, 'S', current_date, 'N', "
             "'S', 'N') matching (PKIDUSUARIO)",
             {korva::test::DigestoDeTeste("consulta-1")});
        FormBaseHooks::Direitos() = [](const QString& acao) {
            const TPermissao p = TUsuario::GetInstance().GetPermissao(acao);
            return TDireitosForm{p.Incluir, p.Excluir, p.Alterar, p.Consultar, p.Imprimir};
        };
        outro = [this](QDialog* d) {
            abertos << d->metaObject()->className();
            return int(QDialog::Rejected);
        };
        DMClient->IDUsuario = 1;
        ASSERT_TRUE(TUsuario::GetInstance().Login("CONSULTA", "consulta-1", {}));
        dialogs->supervisorPasswords = {kSenha, kSenha, kSenha};
    }
    void TearDown() override
    {
        TUsuario::GetInstance().ResetForTests();
        FormBaseHooks::Reset();
        PagarTest::TearDown();
    }
    // Clicks each button (a hidden one as other code would press it) and gives the last message of each.
    QStringList clica(std::initializer_list<QPushButton*> botoes)
    {
        QStringList l;
        for (QPushButton* b : botoes) {
            dialogs->clear();
            b->click();
            l << dialogs->lastText();
        }
        return l;
    }
    QStringList abertos;
};

const QString kSemIncluir = QStringLiteral("Atenção...\nSeu perfil não tem permissão para incluir neste cadastro.");
const QString kSemAlterar = QStringLiteral("Atenção...\nSeu perfil não tem permissão para alterar neste cadastro.");
const QString kSemExcluir = QStringLiteral("Atenção...\nSeu perfil não tem permissão para excluir neste cadastro.");

TEST_F(DireitosLancamentos, APayablesViewerReversesNoPaymentAndPaysNothing)
{
    const int id = pagar(kHoje, "100.00");
    int pgId = 0;
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamentoPagar(id, kHoje, kHoje, "40.00"), &pgId)) << mensagens().join('|').toStdString();
    auto f = std::make_unique<TfLancamentosAPagar>();
    f->SetNameMenuAction("ac_mov_lancamentosapagar");
    f->resize(1366, 538);
    f->show();
    QCoreApplication::processEvents();
    f->bbLocalizarClick();
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", id));
    f->ac_visualizar->trigger();
    ASSERT_EQ(DMClient2->cdsLancamento_A_Pagar_PG->RecordCount(), 1);
    EXPECT_EQ(clica({f->sbEstornar, f->sbBaixarLote}), (QStringList{kSemExcluir, kSemIncluir}));
    // The payment itself, run as other code would run the hidden action.
    dialogs->clear();
    RunHandler([&] { f->ac_incluirExecute(); });
    EXPECT_EQ(dialogs->lastText(), kSemIncluir);
    EXPECT_FALSE(f->Pagando());
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 1);
    EXPECT_EQ(totalPagar(id, "TOTAL_PAGO"), Money::parse("40.00"));
    EXPECT_EQ(abertos, QStringList());
}

TEST_F(DireitosLancamentos, AReceivablesViewerReversesNoPaymentAndChangesNothingInBatch)
{
    const int id = receber(kHoje, "300.00");
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamento(id, kHoje, kHoje))) << mensagens().join('|').toStdString();
    auto f = std::make_unique<TfLancamentosAReceber>();
    f->SetNameMenuAction("ac_mov_lancamentosareceber");
    f->resize(1366, 538);
    f->show();
    QCoreApplication::processEvents();
    TClientDataSet& lista = *DMClient2->cdsConsulta_A_Receber;
    ASSERT_TRUE(lista.Locate("ID", id));
    f->ac_nav_primeiro->trigger();
    f->ac_visualizar->trigger();
    ASSERT_EQ(DMClient2->cdsLancamento_A_Receber_PG->RecordCount(), 1);
    EXPECT_EQ(clica({f->sbEstornar, f->sbBaixarLote, f->sbAlterarLote}), (QStringList{kSemExcluir, kSemIncluir, kSemAlterar}));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);
    EXPECT_EQ(abertos, QStringList());
}

}  // namespace
