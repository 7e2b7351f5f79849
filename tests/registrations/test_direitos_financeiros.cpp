// The money tabs of the registration forms follow the rights of the finance forms: a user
// whose profile lets him see suppliers or clients but not their payables or receivables sees
// none of them there, and every button that writes asks the right of what it does.
#include "tests/finance/PagarFixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "data/PasswordHash.h"
#include "finance/uLancamentosAPagarBaixa.h"
#include "finance/uLancamentosAPagarCad.h"
#include "finance/uLancamentosAReceberBaixa.h"
#include "finance/uLancamentosAReceberCad.h"
#include "registrations/HistoricoCliente.h"
#include "registrations/LotesCliente.h"
#include "registrations/uCadCliente_Buffet.h"
#include "registrations/uCadFornecedor.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/base/uFormBaseConsulta.h"
#include "shell/uUsuario.h"
#include "tests/support/DigestoDeTeste.h"

namespace direitos_financeiros {

using namespace pagar_teste;

// A restricted user (profile 5) logged in through the user's own rights routine.
class DireitosFinanceiros : public PagarTest {
protected:
    void SetUp() override
    {
        PagarTest::SetUp();
        // The profile starts without rights of its own from this fixture; each test grants them
        // with direito and then logs in with entra.
        exec("insert into PERFIL (PKIDPERFIL, NOME, DESCRICAO, DT_ALT) values (5, 'BALCAO', 'BALCAO', current_date)");
        exec("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, FKIDPERFIL, NOME, LOGIN, SENHA, ATIVO, DT_ALT, ADMINISTRADOR, "
             "IND_AUTORIZACAO, AUDITOR_CAIXA) values (9, 1, 5, 'BALCAO', 'BALCAO', ?, 'S', current_date, 'N', 'S', 'N')",
             {korva::test::DigestoDeTeste("balcao-123")});
        // The forms ask this hook for their rights, and the answer comes from the user logged in
        // at that moment. TDireitosForm is filled by position as include, delete, alter, view,
        // print, which is not the order of the flags in direito.
        FormBaseHooks::Direitos() = [](const QString& acao) {
            const TPermissao p = TUsuario::GetInstance().GetPermissao(acao);
            return TDireitosForm{p.Incluir, p.Excluir, p.Alterar, p.Consultar, p.Imprimir};
        };
        // Notes the class name of the four finance dialogs and rejects whatever dialog arrives
        // here, so an opened dialog is recorded but never confirmed. Dialogs of other classes are
        // rejected without being noted.
        outro = [this](QDialog* d) {
            if (qobject_cast<TfLancamentosAPagarCad*>(d) || qobject_cast<TfLancamentosAPagarBaixa*>(d)
                || qobject_cast<TfLancamentosAReceberCad*>(d) || qobject_cast<TfLancamentosAReceberBaixa*>(d))
                abertos << d->metaObject()->className();
            return int(QDialog::Rejected);
        };
    }
    void TearDown() override
    {
        // The user is a singleton and the hooks are static, so without these resets the restricted
        // user would carry over into later tests.
        TUsuario::GetInstance().ResetForTests();
        FormBaseHooks::Reset();
        PagarTest::TearDown();
    }
    // The profile's row of an action: "Permissão" then the five flags (view, include, alter,
    // delete, print).
    void direito(const char* acao, const char* flags)
    {
        // flags needs six characters. "VVFFFF" grants the permission and viewing; "VVVFFF" adds
        // the include. Matching on profile and action makes a second call for the same action
        // replace the earlier flags instead of adding a row.
        exec("update or insert into PERFIL_PERMISSAO (PKIDPERFIL, NOME, CAPTION, CATEGORIA, PERMISSAO, CONSULTAR, INSERIR, ALTERAR, "
             "EXCLUIR, IMPRIMIR, DT_ALT) values (5, ?, ?, 'Teste', ?, ?, ?, ?, ?, ?, current_date) matching (PKIDPERFIL, NOME)",
             {QString::fromLatin1(acao), QString::fromLatin1(acao), QString(flags[0]), QString(flags[1]), QString(flags[2]),
              QString(flags[3]), QString(flags[4]), QString(flags[5])});
    }
    // Called after direito, because a new login is what brings changed rights into the user. The
    // assertion leaves this helper only, so a failed login is reported while the test goes on.
    void entra() { ASSERT_TRUE(TUsuario::GetInstance().Login("BALCAO", "balcao-123", {})); }
    // Joins the amount, the total paid and the number of payments into one text, so a single
    // comparison shows a change in any of them. The identifier is bound twice, for the subselect
    // and for the row.
    QString estadoPagar(int id)
    {
        return value("select VALOR || '|' || TOTAL_PAGO || '|' || (select count(*) from LANCAMENTO_A_PAGAR_PG where "
                     "ID_LANCAMENTO_A_PAGAR = ?) from LANCAMENTO_A_PAGAR where ID = ?",
                     {id, id})
            .toString();
    }
    // Class names of the finance dialogs in the order they were opened. The list grows until a
    // test clears it, so it is cleared between clicks that each expect one dialog.
    QStringList abertos;
};

TEST_F(DireitosFinanceiros, TheSupplierFormsPayablesFollowThePayablesRights)
{
    const int id = pagar(kHoje, "100.00");
    // Full rights on the supplier form and none on the payables: whatever is refused below is
    // refused by the payables action.
    direito("ac_cad_fornecedor", "VVVVVV");
    entra();
    // Opens a new form for each set of rights and follows the operator's path: search by code 77,
    // view the record, go to the payables tab. The caller owns the form, which is destroyed at the
    // end of its block, before the next login.
    auto abre = [this] {
        auto f = std::make_unique<TfCadFornecedor>();
        f->SetNameMenuAction("ac_cad_fornecedor");
        f->resize(1366, 640);
        f->show();
        QApplication::processEvents();
        // The field is found by its caption, so the order of the fields in the box does not matter
        // here.
        f->cbxCampos->setCurrentIndex(f->cbxCampos->findText("Código"));
        f->cboxTipoConsulta->setCurrentIndex(tcIgual);
        f->edtPesquisa->setText("77");
        QTest::mouseClick(f->bbLocalizar, Qt::LeftButton);
        f->ac_visualizar->trigger();
        f->PageControlFornecedor->setCurrentIndex(TfCadFornecedor::tabPagar);
        QApplication::processEvents();
        return f;
    };
    // Taken before any click; tentaTudo compares the payable and the number of payables with these
    // values after pressing the buttons.
    const QString antes = estadoPagar(id);
    const int pagaveis = value("select count(*) from LANCAMENTO_A_PAGAR").toInt();
    // Every button that writes, with the message it gives to a user without its right.
    auto tentaTudo = [&](TfCadFornecedor& f, const QStringList& esperadas) {
        QStringList vistas;
        // The order of the buttons must be that of the expected messages: include, alter, delete,
        // pay, reverse.
        for (QPushButton* b : {f.btnInserirPagar, f.btnAlterarPagar, f.btnExcluirPagar, f.btnPagar, f.btnEstornar}) {
            dialogs->clear();
            b->click();  // hidden with its tab, as another caller would press it
            // click() does nothing on a disabled button, which would leave no message here; the
            // buttons therefore have to stay enabled and refuse in words.
            vistas << dialogs->lastText();
        }
        EXPECT_EQ(vistas, esperadas);
        // A refusal must come before the dialog, not after it has been opened.
        EXPECT_EQ(abertos, QStringList());
        EXPECT_EQ(estadoPagar(id), antes);
        EXPECT_EQ(value("select count(*) from LANCAMENTO_A_PAGAR").toInt(), pagaveis);
    };
    const QStringList recusas = {"Atenção...\nSeu perfil não tem permissão para incluir contas à pagar.",
                                 "Atenção...\nSeu perfil não tem permissão para alterar contas à pagar.",
                                 "Atenção...\nSeu perfil não tem permissão para excluir contas à pagar.",
                                 "Atenção...\nSeu perfil não tem permissão para pagar contas à pagar.",
                                 "Atenção...\nSeu perfil não tem permissão para estornar pagamentos de contas à pagar."};

    // Without a row of the payables form: the tab is not there and nothing is written.
    {
        auto f = abre();
        EXPECT_FALSE(f->PageControlFornecedor->isTabVisible(TfCadFornecedor::tabPagar));
        // The invoices tab stays, so the missing right hides the payables and not the other tabs
        // of the supplier.
        EXPECT_TRUE(f->PageControlFornecedor->isTabVisible(TfCadFornecedor::tabNotas));
        tentaTudo(*f, recusas);
    }
    // Viewing the payables: the tab lists them, and still writes nothing.
    direito("ac_mov_lancamentosapagar", "VVFFFF");
    entra();
    {
        auto f = abre();
        EXPECT_TRUE(f->PageControlFornecedor->isTabVisible(TfCadFornecedor::tabPagar));
        // Asserted, because the Locate below needs an open data set.
        ASSERT_TRUE(DMClient2->cdsLancamento_A_Pagar->Active());
        EXPECT_TRUE(DMClient2->cdsLancamento_A_Pagar->Locate("ID", id));
        // The same five refusals with the cursor on a real payable, so they come from the missing
        // rights and not from the lack of a row.
        tentaTudo(*f, recusas);
    }
    // With the payables form's include (its payment) the payment dialog opens.
    direito("ac_mov_lancamentosapagar", "VVVFFF");
    entra();
    {
        auto f = abre();
        // The payment works on the current row, so the payable has to be located before the click.
        ASSERT_TRUE(DMClient2->cdsLancamento_A_Pagar->Locate("ID", id));
        dialogs->clear();
        // The tab is visible now, so a real mouse click is used instead of click().
        QTest::mouseClick(f->btnPagar, Qt::LeftButton);
        EXPECT_EQ(abertos, QStringList{"TfLancamentosAPagarBaixa"}) << dialogs->texts().join(" / ").toStdString();
        abertos.clear();
        QTest::mouseClick(f->btnInserirPagar, Qt::LeftButton);
        EXPECT_EQ(abertos, QStringList{"TfLancamentosAPagarCad"});
        abertos.clear();
        dialogs->clear();
        QTest::mouseClick(f->btnAlterarPagar, Qt::LeftButton);
        // Include does not carry alter with it: the fourth flag is still F.
        EXPECT_EQ(dialogs->lastText(), "Atenção...\nSeu perfil não tem permissão para alterar contas à pagar.");
        EXPECT_EQ(abertos, QStringList());
    }
}

// The buffet client form's receivables panel (the same panel as the general client form's).
TEST_F(DireitosFinanceiros, TheClientFormsReceivablesFollowTheReceivablesRights)
{
    // The client search joins the type and the salesperson, so these rows are put in place before
    // the form looks for client 300.
    exec("update or insert into CLIENTETIPO (ID, DESCRICAO) values (0, 'PADRAO') matching (ID)");
    exec("update CLIENTE set ID_VENDEDOR = 7, UF = 'SP' where ID = 300");
    DMClient->bModuloEventos = true;
    const int id = receber(kHoje, "250.00");
    direito("ac_cliente", "VVVVVV");
    // The same path as in the supplier test, here with client 300 and the receivables tab.
    auto abre = [this] {
        auto f = std::make_unique<TfCadCliente_Buffet>();
        f->SetNameMenuAction("ac_cliente");
        f->resize(1366, 610);
        f->show();
        QApplication::processEvents();
        f->cbxCampos->setCurrentIndex(f->cbxCampos->findText("Código"));
        f->cboxTipoConsulta->setCurrentIndex(tcIgual);
        f->edtPesquisa->setText("300");
        QTest::mouseClick(f->bbLocalizar, Qt::LeftButton);
        f->ac_visualizar->trigger();
        f->PageControlCliente->setCurrentIndex(TfCadCliente_Buffet::tabHistoricoReceber);
        QApplication::processEvents();
        return f;
    };
    // A closed data set counts as an empty list, so "no receivable shown" holds whether the query
    // was not run or returned nothing. The loop moves the cursor to the end, hence the Locate
    // before a button that needs a row.
    auto lista = [] {
        QList<int> l;
        TClientDataSet& ds = *DMClient2->cdsLancamento_A_Receber;
        if (!ds.Active()) return l;
        for (ds.First(); !ds.Eof(); ds.Next()) l << ds.FieldByName("ID").AsInteger();
        return l;
    };
    const QString antes = value("select VALOR || '|' || TOTAL_PAGO from LANCAMENTO_A_RECEBER where ID = ?", {id}).toString();
    auto tentaTudo = [&](TPainelReceberCliente& p) {
        QStringList vistas;
        // Same order as the messages below: include, alter, delete, receive, reverse.
        for (QPushButton* b : {p.btnInserir, p.btnAlterar, p.btnExcluir, p.btnPagar, p.btnEstornar}) {
            dialogs->clear();
            b->click();
            vistas << dialogs->lastText();
        }
        EXPECT_EQ(vistas, (QStringList{"Atenção...\nSeu perfil não tem permissão para incluir contas à receber.",
                                       "Atenção...\nSeu perfil não tem permissão para alterar contas à receber.",
                                       "Atenção...\nSeu perfil não tem permissão para excluir contas à receber.",
                                       "Atenção...\nSeu perfil não tem permissão para receber / baixar contas à receber.",
                                       "Atenção...\nSeu perfil não tem permissão para estornar pagamentos de contas à receber."}));
        EXPECT_EQ(abertos, QStringList());
        EXPECT_EQ(value("select VALOR || '|' || TOTAL_PAGO from LANCAMENTO_A_RECEBER where ID = ?", {id}).toString(), antes);
        // The one receivable is the one this test created; a second would mean that an insert got
        // through.
        EXPECT_EQ(value("select count(*) from LANCAMENTO_A_RECEBER").toInt(), 1);
    };

    // Without a row of the receivables form: no receivable shown, none written.
    entra();
    {
        auto f = abre();
        EXPECT_EQ(lista(), QList<int>());
        // Unlike the supplier form, the panel explains the empty list in its totals label.
        EXPECT_EQ(f->PainelReceber->lblTotais->text(), "Seu perfil não tem permissão para consultar contas à receber.");
        tentaTudo(*f->PainelReceber);
    }
    // Viewing them: listed, still nothing written.
    direito("ac_mov_lancamentosareceber", "VVFFFF");
    // The next form is built after this login, so it already sees the right to view.
    entra();
    {
        auto f = abre();
        EXPECT_EQ(lista(), QList<int>{id});
        tentaTudo(*f->PainelReceber);
        // The lot-contract buttons of the general client form work on the same panel.
        ASSERT_TRUE(DMClient2->cdsLancamento_A_Receber->Locate("ID", id));
        QStringList lotes;
        // The three actions share the rights of the ordinary buttons: renegotiating and
        // refinancing ask for alter, settling asks for receiving. The expected messages follow
        // this order.
        for (void (*acao)(TPainelReceberCliente&) : {&lotes_cliente::Renegocia, &lotes_cliente::QuitaAmortiza, &lotes_cliente::Refinancia}) {
            dialogs->clear();
            // The actions are called directly and not through a click, so RunHandler takes the
            // place of the button's handler and the refusal can be read from the dialogs.
            RunHandler([&] { acao(*f->PainelReceber); });
            lotes << dialogs->lastText();
        }
        EXPECT_EQ(lotes, (QStringList{"Atenção...\nSeu perfil não tem permissão para alterar contas à receber.",
                                      "Atenção...\nSeu perfil não tem permissão para receber / baixar contas à receber.",
                                      "Atenção...\nSeu perfil não tem permissão para alterar contas à receber."}));
        EXPECT_EQ(abertos, QStringList());
    }
    // With the include (receiving) the settlement dialog opens.
    direito("ac_mov_lancamentosareceber", "VVVFFF");
    entra();
    {
        auto f = abre();
        // The settlement acts on the current row, which is set here.
        ASSERT_TRUE(DMClient2->cdsLancamento_A_Receber->Locate("ID", id));
        QTest::mouseClick(f->PainelReceber->btnPagar, Qt::LeftButton);
        // Receiving follows the include flag, as paying does for the payables; on failure the
        // messages shown are printed.
        EXPECT_EQ(abertos, QStringList{"TfLancamentosAReceberBaixa"}) << dialogs->texts().join(" / ").toStdString();
    }
}

} // namespace direitos_financeiros
