// The supplier form's payables tab on the payables fixture (supplier 77, its payable 500, bank
// accounts and the cash day): the views and totals, the authorisation and settled checks of a
// payment, the payment through the settlement dialog, the reversal with its statement entry
// and a failure injected in it, the deletion and the recomputation.
#include "tests/finance/PagarFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "finance/PainelPagamentoPagar.h"
#include "finance/uLancamentosAPagarBaixa.h"
#include "finance/uLancamentosAPagarCad.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPreview.h"
#include "registrations/uCadFornecedor.h"
#include "shell/base/uFormBaseConsulta.h"

namespace fornecedor_pagar {

using namespace pagar_teste;

// The helpers and the form work on the same dataset, DMClient2->cdsLancamento_A_Pagar, so the row
// a helper leaves current is the row the tab's buttons then act on. A test therefore inserts its
// payables, opens the form with Abre, places the cursor with Seleciona and only then clicks.
class FornecedorPagar : public PagarTest {
protected:
    // Opens the form the way a user does: search by code equal to 77, show the record, then switch
    // to the payables tab. Rows that the list should contain have to be in the database before
    // this call. The caller owns the form, which is destroyed at the end of the test.
    std::unique_ptr<TfCadFornecedor> Abre()
    {
        auto f = std::make_unique<TfCadFornecedor>();
        f->SetNameMenuAction("ac_cad_fornecedor");
        f->resize(1366, 640);
        f->show();
        QApplication::processEvents();
        // The text has to match the combo entry exactly. When findText finds nothing it returns
        // -1, which would leave the combo without a selection and the search without its field.
        f->cbxCampos->setCurrentIndex(f->cbxCampos->findText("Código"));
        f->cboxTipoConsulta->setCurrentIndex(tcIgual);
        f->edtPesquisa->setText("77");
        f->bbLocalizar->click();
        f->ac_visualizar->trigger();
        f->PageControlFornecedor->setCurrentIndex(TfCadFornecedor::tabPagar);
        QApplication::processEvents();
        return f;
    }
    // ASSERT_TRUE returns from this helper only: a payable that is not in the current view is
    // recorded as a failure, with its ID, and the calling test goes on.
    static void Seleciona(int id) { ASSERT_TRUE(DMClient2->cdsLancamento_A_Pagar->Locate("ID", id)) << id; }
    // Lists the IDs in dataset order, so comparisons with the result also check the sorting. The
    // walk ends at Eof, so Seleciona is needed again before a button that acts on one payable.
    QStringList Ids()
    {
        QStringList l;
        TClientDataSet* ds = DMClient2->cdsLancamento_A_Pagar;
        for (ds->First(); !ds->Eof(); ds->Next()) l << ds->FieldByName("ID").AsString();
        return l;
    }
};

// Besides the fixture's payable 500 there are one fully paid (40,00), one open (60,00) and one of
// company 2 (70,00). The last must appear in none of the three views.
TEST_F(FornecedorPagar, TheThreeViewsAndTheTotals)
{
    const int pago = pagar(kHoje, "40.00");
    exec("update LANCAMENTO_A_PAGAR set TOTAL_PAGO = 40 where ID = ?", {pago});
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Pagar, {pago}));
    const int aberto = pagar(kHoje.addDays(5), "60.00");
    const int outra = pagar(kHoje, "70.00");
    exec("update LANCAMENTO_A_PAGAR set ID_EMPRESA = 2 where ID = ?", {outra});
    auto f = Abre();
    EXPECT_EQ(f->VisaoPagarAtual(), TfCadFornecedor::vpSaldo);
    EXPECT_EQ(Ids(), (QStringList{QString::number(aberto), "500"}));
    EXPECT_FALSE(f->btnMostrarSaldo->isEnabled());
    // 60,00 of the open payable plus 100,00 of payable 500. The settled 40,00 is left out of both
    // totals in this view.
    EXPECT_EQ(f->lblTotaisPagar->text(), "Total Valor : R$ 160,00            Total Pago :R$ 0,00");
    f->btnMostrarSaldado->click();
    EXPECT_EQ(Ids(), QStringList{QString::number(pago)});
    EXPECT_TRUE(f->btnMostrarSaldo->isEnabled());
    EXPECT_FALSE(f->btnMostrarSaldado->isEnabled());
    f->btnMostrarTudo->click();
    // Three and not four: even the view of everything leaves out the payable moved to company 2.
    // The total below is 160,00 + 40,00 = 200,00.
    EXPECT_EQ(Ids().size(), 3);
    EXPECT_EQ(f->lblTotaisPagar->text(), "Total Valor : R$ 200,00            Total Pago :R$ 40,00");
}

TEST_F(FornecedorPagar, APaymentIsRefusedUnauthorisedOrSettled)
{
    configura("IND_AUTORIZACAO", "S");
    const int sem = pagar(kHoje, "100.00", nullptr);
    auto f = Abre();
    int dialogos = 0;
    // This hook is handed the dialogs the form opens. Counting the settlement dialogs shows that a
    // refusal comes before the dialog, not from inside it.
    outro = [&](QDialog* d) {
        if (qobject_cast<TfLancamentosAPagarBaixa*>(d)) ++dialogos;
        return 2;
    };
    Seleciona(sem);
    f->btnPagar->click();
    EXPECT_EQ(paineis().join('|'), "Atenção...Este registro não esta autorizado para ser pago.");
    EXPECT_EQ(dialogos, 0);
    // The setting is read again at each payment.
    configura("IND_AUTORIZACAO", "N");
    // Paying the whole 100,00 leaves no balance. Authorisation has just been switched off, so the
    // refusal that follows can only come from the settled check.
    exec("update LANCAMENTO_A_PAGAR set TOTAL_PAGO = 100 where ID = ?", {sem});
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Pagar, {sem}));
    // A settled payable is not in the balance view the form opens with, so Seleciona would not
    // find it without this change of view.
    f->btnMostrarTudo->click();
    Seleciona(sem);
    dialogs->clear();
    f->btnPagar->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nLançamento já Saldado, não pode ser mais pago.");
    EXPECT_EQ(dialogos, 0);
}

TEST_F(FornecedorPagar, ThePaymentDialogGetsTheBalanceAndTheAccountOfTheSetting)
{
    const int id = pagar(kHoje, "100.00");
    exec("update FORNECEDOR set ID_PLANO_CONTA = 9 where ID = 77");
    auto f = Abre();
    // With "S" the account is the 9 written on the supplier above; with "N" that 9 must be ignored
    // and the dialog gets 6.
    const struct { const char* usar; int conta; } casos[] = {{"N", 6}, {"S", 9}};
    for (const auto& c : casos) {
        configura("UTILIZAR_PLANO_CONTA_FORNEC", c.usar);
        // Starts at a value that neither case expects, so a dialog that never opens fails the
        // account check.
        int conta = -1;
        QString saldo;
        outro = [&](QDialog* d) {
            auto* b = qobject_cast<TfLancamentosAPagarBaixa*>(d);
            if (!b) return 1;
            conta = b->iIDPlanoConta;
            saldo = b->edtSaldo->text();
            b->show();
            QApplication::processEvents();
            b->Painel->edtDataPagamento->setDate(kHoje);
            b->Painel->cboTipoPagamento->setCurrentIndex(b->Painel->cboTipoPagamento->findData(1));
            b->Painel->edtValorPagar->setText("10,00");
            // setText does not emit editingFinished, which Qt sends when a user leaves the field
            // or presses Enter, so it is emitted by hand for the panel to take in the typed value.
            emit b->Painel->edtValorPagar->editingFinished();
            b->bbGravar->click();
            b->hide();
            return b->bConfirmar ? 1 : 2;
        };
        Seleciona(id);
        dialogs->clear();
        f->btnPagar->click();
        EXPECT_EQ(conta, c.conta) << c.usar;
        EXPECT_EQ(dialogs->lastText(), "Registro Pago / Baixado com sucesso.") << mensagens().join('|').toStdString();
        // The payment must leave the cursor on the payable just paid, with its payments loaded.
        EXPECT_EQ(DMClient2->cdsLancamento_A_Pagar->FieldByName("ID").AsInteger(), id);
        EXPECT_FALSE(DMClient2->cdsLancamento_A_Pagar_PG->IsEmpty());
    }
    // Both passes pay 10,00 of the same payable, so the payments add up: 10,00 + 10,00 = 20,00.
    EXPECT_EQ(totalPagar(id, "TOTAL_PAGO"), Money::parse("20.00"));
}

TEST_F(FornecedorPagar, ABankPaymentReversedByAnotherUserIsRefusedBeforeThePassword)
{
    lancamento(kConta, kHoje, "500.00", "0");
    const int id = pagar(kHoje);
    destinos = {1};
    int pgId = 0;
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamentoPagar(id, kHoje, kHoje, "40.00"), &pgId)) << mensagens().join('|').toStdString();
    const int extrato = pg("ID_BANCO_CONTA_EXTRATO", pgId).toInt();
    ASSERT_GT(extrato, 0);
    // The opening 500,00 less the 40,00 paid. The reversal further down has to bring it back to
    // 500,00.
    ASSERT_EQ(saldos(kConta), QStringList({"12/05:460.00"}));
    auto f = Abre();
    Seleciona(id);
    // Loads the payments of the payable under the cursor, so it has to come after Seleciona.
    f->CarregaPagamentos();
    ASSERT_EQ(DMClient2->cdsLancamento_A_Pagar_PG->RecordCount(), 1);

    // The payment was made as user 1; changing the user only now makes the reversal come from
    // somebody else.
    DMClient->IDUsuario = 2;
    dialogs->supervisorPasswords = {kSenha};
    dialogs->clear();
    f->btnEstornar->click();
    EXPECT_TRUE(dialogs->sawText("O USUÁRIO que baixou (Usuário Id:1) não é o mesmo que esta tentando Estornar."))
        << mensagens().join('|').toStdString();
    // The queued password is still there, which proves that it was not asked for. The same entry
    // then serves the reversal by user 1 below.
    EXPECT_EQ(dialogs->supervisorPasswords.size(), 1u);
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 1);

    DMClient->IDUsuario = 1;
    f->btnEstornar->click();
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 0) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID = " + QString::number(extrato)), 0);
    EXPECT_EQ(saldos(kConta), QStringList({"12/05:500.00"}));
    EXPECT_EQ(totalPagar(id, "TOTAL_PAGO"), Money());
    EXPECT_EQ(DMClient2->cdsLancamento_A_Pagar->FieldByName("ID").AsInteger(), id);
    EXPECT_TRUE(DMClient2->cdsLancamento_A_Pagar_PG->IsEmpty());
    EXPECT_TRUE(logs("D").join('|').contains("ID:" + QString::number(pgId))) << logs("D").join('|').toStdString();
}

TEST_F(FornecedorPagar, AFailureInTheReversalChangesNothing)
{
    lancamento(kConta, kHoje, "500.00", "0");
    const int id = pagar(kHoje);
    destinos = {1};
    int pgId = 0;
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamentoPagar(id, kHoje, kHoje, "40.00"), &pgId));
    // The IDs of the statement entry and the cash movement are read from the payment row before
    // the reversal is tried, so both can be looked up on their own afterwards.
    const int extrato = pg("ID_BANCO_CONTA_EXTRATO", pgId).toInt();
    const int movimento = pg("ID_CAIXA_MOVIMENTO", pgId).toInt();
    exec("create exception E_TESTE_FORNEC 'falha de teste'");
    // Raises the exception only when this payment's row is deleted, so the failure strikes within
    // the reversal itself. Whatever the reversal has already changed must then be undone: the
    // entry, the movement, the balance of 460,00, the total paid and the log. The exception has to
    // be created before the trigger that names it.
    exec(QString("create trigger TR_TESTE_FORNEC for LANCAMENTO_A_PAGAR_PG before delete as begin if (old.ID = %1) then "
                 "exception E_TESTE_FORNEC; end").arg(pgId));
    auto f = Abre();
    Seleciona(id);
    f->CarregaPagamentos();
    dialogs->supervisorPasswords = {kSenha};
    f->btnEstornar->click();
    EXPECT_TRUE(dialogs->sawText("O estorno não foi efetuado; nada foi alterado.")) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 1);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID = " + QString::number(extrato)), 1);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID = " + QString::number(movimento)), 1);
    EXPECT_EQ(saldos(kConta), QStringList({"12/05:460.00"}));
    EXPECT_EQ(totalPagar(id, "TOTAL_PAGO"), Money::parse("40.00"));
    EXPECT_TRUE(logs("D").isEmpty());
}

TEST_F(FornecedorPagar, APayableWithPaymentsIsNotDeletedAndTheTotalsAreRecomputed)
{
    const int id = pagar(kHoje);
    int pgId = 0;
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamentoPagar(id, kHoje, kHoje, "30.00"), &pgId));
    // The stored total now says 0 while a payment of 30,00 exists. The refusal to delete therefore
    // cannot rest on that total, and the recomputation has something to repair.
    exec("update LANCAMENTO_A_PAGAR set TOTAL_PAGO = 0 where ID = ?", {id});
    auto f = Abre();
    Seleciona(id);
    dialogs->supervisorPasswords = {kSenha};
    f->btnExcluirPagar->click();
    EXPECT_TRUE(dialogs->sawText("Estorne os pagamentos antes de excluí-lo.")) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR where ID = " + QString::number(id)), 1);

    Seleciona(id);
    f->ac_recalcular->trigger();
    EXPECT_EQ(totalPagar(id, "TOTAL_PAGO"), Money::parse("30.00"));
    EXPECT_EQ(dialogs->lastText(), "Registro recalculado o com sucesso.");
    EXPECT_EQ(DMClient2->cdsLancamento_A_Pagar->FieldByName("ID").AsInteger(), id);

    // Without payments it goes, with the password.
    Seleciona(500);
    // Assigning replaces the whole queue, so this deletion has exactly one password waiting,
    // whatever the refused one consumed.
    dialogs->supervisorPasswords = {kSenha};
    f->btnExcluirPagar->click();
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR where ID = 500"), 0) << mensagens().join('|').toStdString();
    EXPECT_EQ(dialogs->lastText(), "Registro excluido com sucesso.");
}

// The list was read before another station paid 60,00 of the payable: an alteration from this
// tab works on the payable as it is stored now, so the payment is neither lost from its totals
// nor left above a value lowered under it.
TEST_F(FornecedorPagar, AnAlterationAfterAnotherStationPaidKeepsThatPayment)
{
    const int id = pagar(kHoje);
    auto f = Abre();
    // Paid after Abre on purpose: the form's list still holds the payable as it was before the
    // payment.
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamentoPagar(id, kHoje, kHoje, "60.00"), nullptr));
    ASSERT_EQ(totalPagar(id, "TOTAL_PAGO"), Money::parse("60.00"));
    struct Caso { const char* valor; const char* documento; bool grava; };
    const Caso casos[] = {
        {"50,00", "NF-2", false},   // below what is now paid: refused
        {"100,00", "NF-3", true},   // only the document changes
    };
    for (const Caso& c : casos) {
        Seleciona(id);
        bool confirmou = false;
        outro = [&](QDialog* d) {
            auto* m = qobject_cast<TfLancamentosAPagarCad*>(d);
            if (!m) return int(QDialog::Accepted);
            m->show();
            QCoreApplication::processEvents();
            m->edtValor->setText(QString::fromLatin1(c.valor));
            m->edtNumDocumento->setText(QString::fromLatin1(c.documento));
            m->bbGravar->click();
            QCoreApplication::processEvents();
            confirmou = m->bConfirmar;
            m->hide();
            // Hands back the result the dialog set itself, so a refused save is not turned into an
            // accepted one.
            return m->result();
        };
        dialogs->clear();
        f->btnAlterarPagar->click();
        EXPECT_EQ(confirmou, c.grava) << c.valor << mensagens().join('|').toStdString();
        EXPECT_EQ(totalPagar(id, "TOTAL_PAGO"), Money::parse("60.00")) << c.valor;
        EXPECT_EQ(totalPagar(id, "VALOR"), Money::parse("100.00")) << c.valor;
        // A refused save must store nothing, not even the document number: with 50,00 against
        // 60,00 paid, NF-1 stays. With the value kept at 100,00, NF-3 is stored.
        EXPECT_EQ(value("select NUM_DOCUMENTO from LANCAMENTO_A_PAGAR where ID = ?", {id}).toString(),
                  c.grava ? QString::fromLatin1(c.documento) : QStringLiteral("NF-1"));
        EXPECT_EQ(value("select QTD_PAGTOS from LANCAMENTO_A_PAGAR where ID = ?", {id}).toInt(), 1);
    }
}

// "Recibo" previews the receipt of the payment chosen, in the supplier's name, on both copies.
TEST_F(FornecedorPagar, TheReceiptOfAPaymentNamesTheSupplier)
{
    const int id = pagar(kHoje);
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamentoPagar(id, kHoje, kHoje, "40.00"), nullptr)) << mensagens().join('|').toStdString();
    auto f = Abre();
    Seleciona(id);
    f->CarregaPagamentos();
    ASSERT_EQ(DMClient2->cdsLancamento_A_Pagar_PG->RecordCount(), 1);
    // Holds the documents outside the preview window, so they can be examined after the click has
    // returned.
    std::vector<ReportDocument> docs;
    outro = [&docs](QDialog* d) {
        if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) docs.push_back(p->document());
        return int(QDialog::Accepted);
    };
    f->btnRecibo->click();
    // An ASSERT because docs[0] is read below; it also requires that one click gives a single
    // preview.
    ASSERT_EQ(docs.size(), 1u) << mensagens().join('|').toStdString();
    const QStringList textos = docs[0].texts();
    EXPECT_TRUE(textos.contains("1ª Via - Fornecedor:")) << textos.join('|').toStdString();
    // Each copy has its own item for the name. Comparing whole lists demands exactly one item per
    // copy, so a missing or repeated name fails as well as a wrong one.
    for (const char* via : {"rlNomeCliente", "rlNomeCliente2"}) {
        QStringList nomes;
        for (const ReportItem* it : docs[0].itemsOf(QString::fromLatin1(via))) nomes << it->text.trimmed();
        EXPECT_EQ(nomes, QStringList{"FORNEC"}) << via;
    }
}

}  // namespace fornecedor_pagar
