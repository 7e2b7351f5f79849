// The receivables tab of the buffet client form on the receivables fixture (client 300, the
// company's charge rules, the cash day): the three views with their totals and the lot
// filter, the settled refusal, a payment through the settlement dialog, the reversal of
// another user's and of one's own payment, the deletion, the recomputation and the receipt.
#include "tests/finance/ReceberFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "finance/uLancamentosAReceberBaixa.h"
#include "platform/report/ReportPreview.h"
#include "reports/uRelComprovantePagtoAReceber.h"
#include "registrations/HistoricoCliente.h"
#include "registrations/uCadCliente_Buffet.h"
#include "shell/base/uFormBaseConsulta.h"

namespace cliente_buffet_receber {

using namespace receber_teste;

// Runs against the buffet client form itself. The dialogs the form opens are answered in code by
// the handler set in SetUp. The list is read through the shared data module, so the test and the
// form move the same cursor.
class ClienteBuffetReceber : public ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        // Matching on ID makes the statement repeatable: an existing row 0 is rewritten instead of
        // causing a duplicate key.
        exec("update or insert into CLIENTETIPO (ID, DESCRICAO) values (0, 'PADRAO') matching (ID)");
        exec("update CLIENTE set ID_VENDEDOR = 7, UF = 'SP' where ID = 300");
        DMClient->bModuloEventos = true;  // the buffet edition
        // Report previews are recorded and accepted before the test's own handler is consulted, so
        // a test that sets modal still collects its receipts. With no handler set, any other
        // dialog is closed as rejected.
        outro = [this](QDialog* d) {
            if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) {
                previews.push_back(p->document());
                return int(QDialog::Accepted);
            }
            if (modal) return modal(d);
            return int(QDialog::Rejected);
        };
    }
    // Inserts a receivable of client 300 and returns its id. Amounts travel as text, so a value
    // such as 99.996 reaches the database without passing through a double. Every row is parcel 1
    // of 2, which the receipt test relies on when it expects "1/2".
    int titulo(const QDate& venc, const char* valor, const char* doc = "DOC-1", const char* pago = "0", int empresa = 1)
    {
        const int id = DMServer->GenID("LANCAMENTO_A_RECEBER");
        exec("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, "
             "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, "
             "TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, QTD_PAGTOS, ANTECIPADO) "
             "values (?, ?, 300, 1, 0, 7, 1, 'M', 0, 1, 2, '2026-04-01', ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 'N')",
             {id, empresa, venc, QString::fromLatin1(valor), QString::fromLatin1(doc), QString::fromLatin1(pago)});
        // Runs after the insert because the statement refers to the row by the id just created.
        exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {id}, empresa));
        return id;
    }
    // Takes the path of a user: search by code 300, view the record, then open the receivables
    // tab. Rows inserted before this call are in the first list; a row inserted later shows up
    // only after a view button reads the list again.
    std::unique_ptr<TfCadCliente_Buffet> abre()
    {
        auto f = std::make_unique<TfCadCliente_Buffet>();
        f->SetNameMenuAction("ac_cliente");
        f->resize(1366, 610);
        f->show();
        QApplication::processEvents();
        f->cbxCampos->setCurrentIndex(f->cbxCampos->findText("Código"));
        f->cboxTipoConsulta->setCurrentIndex(tcIgual);
        f->edtPesquisa->setText("300");
        f->bbLocalizar->click();
        f->ac_visualizar->trigger();
        // An EXPECT and not an ASSERT, because gtest's fatal checks can only be used in functions
        // returning void. On failure the recorded dialog texts tell what the form complained
        // about.
        EXPECT_EQ(DMClient->cdsCliente->FieldByName("ID").AsInteger(), 300) << dialogs->texts().join("|").toStdString();
        f->PageControlCliente->setCurrentIndex(TfCadCliente_Buffet::tabHistoricoReceber);
        QApplication::processEvents();
        return f;
    }
    static TClientDataSet& lista() { return *DMClient2->cdsLancamento_A_Receber; }
    // Reads the ids in list order and leaves the cursor past the last row, so a test that needs a
    // current receivable must call seleciona afterwards. A closed dataset gives an empty list too.
    static QList<int> ids()
    {
        QList<int> l;
        TClientDataSet& ds = lista();
        if (!ds.Active()) return l;
        for (ds.First(); !ds.Eof(); ds.Next()) l << ds.FieldByName("ID").AsInteger();
        return l;
    }
    // A failed ASSERT here leaves only this helper. The test is marked as failed but carries on
    // with whichever row is current.
    static void seleciona(int id) { ASSERT_TRUE(lista().Locate("ID", id)) << id; }
    std::vector<ReportDocument> previews;
    // Stands in for the user in dialogs other than the preview. A handler that captures test
    // locals by reference may only run while those locals are alive.
    std::function<int(QDialog*)> modal;
};

TEST_F(ClienteBuffetReceber, TheThreeViewsTheTotalsAndTheLotFilter)
{
    const int aberto = titulo(kHoje, "100.00", "E1-Q A-L01");
    const int parcial = titulo(kHoje.addDays(30), "200.00", "E1-Q A-L015", "50");
    const int saldado = titulo(kHoje.addDays(-30), "300.00", "E1-Q B-L02", "300");
    // Shares the client and the lot text with the first row, so only the company keeps it out. If
    // it were counted, the open total would be 1.299,00 instead of 300,00.
    titulo(kHoje, "999.00", "E1-Q A-L01", "0", 2);  // another company's
    auto f = abre();
    TPainelReceberCliente& p = *f->PainelReceber;
    EXPECT_EQ(p.VisaoAtual(), TPainelReceberCliente::vrSaldo);
    // The parentheses around the list are needed: without them the preprocessor would split the
    // macro's arguments at the comma inside the braces.
    EXPECT_EQ(ids(), (QList<int>{aberto, parcial}));
    EXPECT_FALSE(p.btnMostrarSaldo->isEnabled());
    EXPECT_TRUE(p.btnMostrarSaldado->isEnabled());
    // The open rows are 100,00 and 200,00 with 0,00 and 50,00 paid. The settled row's 300,00 stays
    // out of both sums.
    EXPECT_EQ(p.lblTotais->text(), "Total Valor : R$ 300,00           Total Pago :R$ 50,00");
    p.btnMostrarSaldado->click();
    EXPECT_EQ(ids(), QList<int>{saldado});
    EXPECT_FALSE(p.btnMostrarSaldado->isEnabled());
    p.btnMostrarTudo->click();
    // The order follows the due dates (30 days ago, today, in 30 days) and not the order of
    // insertion, in which the settled row came last.
    EXPECT_EQ(ids(), (QList<int>{saldado, aberto, parcial}));
    EXPECT_EQ(p.lblTotais->text(), "Total Valor : R$ 600,00           Total Pago :R$ 350,00");

    // The lot filter keeps the rows whose document holds the typed text, upper-cased.
    p.edtFiltroLote->setText("l01");
    // Forgets earlier dialogs, so the exact comparison below covers only what this click shows.
    dialogs->clear();
    p.btnFiltrarLote->click();
    EXPECT_EQ(dialogs->texts(), QStringList({"Filtro efetuado com sucesso."}));
    // "L01" is found anywhere in the document number, so L015 is kept along with L01, while L02
    // drops out.
    EXPECT_EQ(ids(), (QList<int>{aberto, parcial}));
    EXPECT_EQ(p.lblTotais->text(), "Total Valor : R$ 300,00           Total Pago :R$ 50,00");
    // A quote or a filter operator in the text is only a text to look for.
    p.edtFiltroLote->setText("L01' OR '1'='1");
    p.btnFiltrarLote->click();
    EXPECT_TRUE(ids().isEmpty());
    // The totals follow the filtered list down to zero instead of keeping the sums of the previous
    // filter.
    EXPECT_EQ(p.lblTotais->text(), "Total Valor : R$ 0,00           Total Pago :R$ 0,00");

    // Showing the tab again clears the filter and shows the open ones.
    f->PageControlCliente->setCurrentIndex(TfCadCliente_Buffet::tabCadastro);
    f->PageControlCliente->setCurrentIndex(TfCadCliente_Buffet::tabHistoricoReceber);
    EXPECT_TRUE(p.edtFiltroLote->text().isEmpty());
    EXPECT_EQ(ids(), (QList<int>{aberto, parcial}));
}

TEST_F(ClienteBuffetReceber, AnAlmostZeroBalanceIsSettledAndAnEmptyListSaysSo)
{
    auto f = abre();
    TPainelReceberCliente& p = *f->PainelReceber;
    dialogs->clear();
    p.btnPagar->click();
    // Fatal on purpose, since the next lines index the first recorded dialog.
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, "panel");
    EXPECT_EQ(dialogs->shown[0].text, "Atenção...Nenhum Registro para ser Pago / Baixado.");
    EXPECT_TRUE(dialogs->shown[0].caption.endsWith("|Modulo - CONTAS À RECEBER"));

    // Leaves 100.00 - 99.996 = 0.004 open, less than half a cent. The row is added after the form
    // was opened, so the list must be read again before it can be selected.
    const int id = titulo(kHoje, "100.00", "DOC-1", "99.996");
    p.btnMostrarTudo->click();
    seleciona(id);
    int abertos = 0;
    // Counts the dialogs that get this far. Zero at the end shows that the refusal comes before
    // the settlement dialog is opened.
    modal = [&abertos](QDialog*) {
        ++abertos;
        return int(QDialog::Rejected);
    };
    dialogs->clear();
    p.btnPagar->click();
    EXPECT_EQ(dialogs->texts(), QStringList({"Atenção...\nLançamento já Saldado, não pode ser mais pago."}));
    EXPECT_EQ(abertos, 0);
    p.btnMostrarSaldo->click();
    EXPECT_TRUE(ids().isEmpty()) << "0,004 is no balance";
}

TEST_F(ClienteBuffetReceber, APaymentThroughTheDialogReloadsAndPositionsOnTheReceivable)
{
    // Falls due earlier than the receivable paid below. A reload that simply stayed on the first
    // row would land here, and the position check would notice.
    titulo(kHoje.addDays(10), "80.00");
    const int id = titulo(kHoje.addDays(20), "1000.00", "DOC-2");
    auto f = abre();
    TPainelReceberCliente& p = *f->PainelReceber;
    seleciona(id);
    QString saldo;
    // Plays the user inside the settlement dialog: notes the balance offered, types 400,00, picks
    // a payment type and saves. The balance is kept in a local and checked once the click has
    // returned.
    modal = [&saldo](QDialog* d) {
        auto* m = qobject_cast<TfLancamentosAReceberBaixa*>(d);
        if (!m) return int(QDialog::Rejected);
        saldo = m->edtSaldo->text();
        m->show();
        QCoreApplication::processEvents();
        m->edtValorPagar->setText("400,00");
        // Setting the text from code does not emit editingFinished, which Qt sends on Enter or
        // loss of focus, so it is emitted by hand as if the user had left the field.
        emit m->edtValorPagar->editingFinished();
        m->cboTipoPagamento->setCurrentIndex(m->cboTipoPagamento->findData(1));
        m->bbGravar->click();
        QCoreApplication::processEvents();
        // The result left by the save button is handed back, so the panel continues as it would
        // after a real user's save.
        const int r = m->result();
        m->hide();
        return r;
    };
    dialogs->clear();
    p.btnPagar->click();
    EXPECT_EQ(saldo, "1000,00");
    EXPECT_EQ(dialogs->lastText(), "Registro Pago / Baixado com sucesso.");
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money::parse("400.00"));
    EXPECT_EQ(lista().FieldByName("ID").AsInteger(), id) << "positioned on the receivable";
    EXPECT_EQ(DMClient2->cdsLancamento_A_Receber_PG->RecordCount(), 1);
    // One payment makes one cash movement; the row with ID 0 is not counted.
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 1);
}

TEST_F(ClienteBuffetReceber, OnlyThePayersOwnPaymentIsReversedAndTheBalanceComesBack)
{
    const int id = titulo(kHoje, "300.00");
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamento(id, kHoje, kHoje)));
    auto f = abre();
    TPainelReceberCliente& p = *f->PainelReceber;
    // The receivable is fully paid, so the open view shown by abre does not hold it and seleciona
    // would fail there.
    p.btnMostrarTudo->click();
    seleciona(id);
    // The row was reached through the dataset and not by a click in the grid, so its payments are
    // loaded explicitly.
    p.CarregaPagamentos();
    ASSERT_EQ(DMClient2->cdsLancamento_A_Receber_PG->RecordCount(), 1);

    // The payment was made as user 1. Under another user the reversal must stop with the two
    // messages and leave the payment, the cash movement and the total as they were.
    DMClient->IDUsuario = 2;
    dialogs->clear();
    p.btnEstornar->click();
    EXPECT_EQ(dialogs->texts(),
              QStringList({"Atenção...\nO USUÁRIO que baixou (Usuário Id:1) não é o mesmo que esta tentando Estornar.",
                           ">>>Observação...\nAbra o Caixo do Usuário Id:1para efetuar o procedimento de Estorno."}));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 1);
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money::parse("300.00"));

    DMClient->IDUsuario = 1;
    // Queued for the supervisor prompt of the reversal that is allowed to go ahead.
    dialogs->supervisorPasswords = {kSenha};
    p.btnEstornar->click();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money());
    EXPECT_EQ(BaixaReceber::SaldoDoLancamento(id), Money::parse("300.00"));
    EXPECT_EQ(p.VisaoAtual(), TPainelReceberCliente::vrTudo) << "the list loaded is read again";
    EXPECT_EQ(lista().FieldByName("ID").AsInteger(), id);
    EXPECT_EQ(p.lblTotais->text(), "Total Valor : R$ 300,00           Total Pago :R$ 0,00");

    // With the only payment gone, a second reversal finds nothing to undo and says so.
    dialogs->clear();
    p.btnEstornar->click();
    EXPECT_EQ(dialogs->texts(), QStringList({"Atenção...\nNenhum Registro para ser Excluido."}));
}

TEST_F(ClienteBuffetReceber, AReceivableWithPaymentsIsNotDeleted)
{
    const int pago = titulo(kHoje, "300.00");
    const Money metade = Money::parse("100.00");
    BaixaReceber::Pagamento pg = pagamento(pago, kHoje, kHoje);
    // Pays 100.00 of 300.00, so the receivable has a payment and yet stays in the open view, where
    // it can be selected.
    pg.valor = metade;
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pg));
    const int livre = titulo(kHoje.addDays(5), "50.00");
    auto f = abre();
    TPainelReceberCliente& p = *f->PainelReceber;
    seleciona(pago);
    dialogs->clear();
    // The confirmation and the password are supplied even though a refusal is expected. The row
    // then survives because of its payment, not because a prompt went unanswered.
    dialogs->answers = {IDYES};
    dialogs->supervisorPasswords = {kSenha};
    p.btnExcluir->click();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID = ?", {pago}), 1);
    EXPECT_TRUE(dialogs->sawText("Este lançamento possui pagamentos"));

    seleciona(livre);
    dialogs->clear();
    dialogs->answers = {IDYES};
    dialogs->supervisorPasswords = {kSenha};
    p.btnExcluir->click();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID = ?", {livre}), 0);
    EXPECT_EQ(dialogs->lastText(), "Registro excluido com sucesso.");
    EXPECT_EQ(ids(), QList<int>{pago});
    // One audit row after two attempts: the refused deletion wrote none.
    EXPECT_EQ(count("LOG where ACAO = 'D'"), 1);
    // The audit row names the table as the client tabs do and holds every column of the row.
    EXPECT_EQ(value("select TABELA from LOG where ACAO = 'D'").toString().trimmed(), "Lancamento_A_Receber");
    const QString campos = value("select CAMPOS from LOG where ACAO = 'D'").toString();
    EXPECT_TRUE(campos.startsWith(QStringLiteral("ID:%1 | ID_EMPRESA:").arg(livre))) << campos.toStdString();
    EXPECT_TRUE(campos.contains(" | TOTAL_PAGO:")) << campos.toStdString();
    // Each column is followed by a separator, the last one included, so the separators equal the
    // columns: three columns would read "A:1 | B:2 | C:3 | ". The expected number comes from
    // Firebird's system table, so a column added later is covered too.
    EXPECT_EQ(campos.count(" | "),
              value("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'LANCAMENTO_A_RECEBER'").toInt());
}

TEST_F(ClienteBuffetReceber, RecalculatingAndTheReceiptOfThePayment)
{
    const QDate venc = kHoje.addDays(-10);
    const int id = titulo(venc, "1000.00");
    BaixaReceber::Pagamento pg = pagamento(id, venc, kHoje);
    pg.valor = Money::parse("600.00");
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pg));
    // Makes the stored total disagree with the payment row, which still holds 600.00. The
    // recomputation can only get that figure back from the payments.
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 0 where ID = ?", {id});
    auto f = abre();
    TPainelReceberCliente& p = *f->PainelReceber;
    seleciona(id);
    dialogs->clear();
    p.ac_recalcular->trigger();
    EXPECT_EQ(dialogs->lastText(), "Registro recalculado com sucesso.");
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money::parse("600.00"));
    EXPECT_EQ(lista().FieldByName("ID").AsInteger(), id);

    p.btnRecibo->click();
    ASSERT_EQ(previews.size(), 1u);
    const QStringList t = previews[0].texts();
    // Both copies are in one document, so each copy's title is counted once and the shared texts
    // twice. The count compares whole strings: "300" does not match inside a longer number.
    EXPECT_EQ(t.count("1ª Via - Cliente"), 1);
    EXPECT_EQ(t.count("2ª Via - Empresa"), 1);
    EXPECT_EQ(t.count("MARIA DA FESTA"), 2);
    EXPECT_EQ(t.count("300"), 2) << "the client's id";
    EXPECT_EQ(t.count("600,00"), 2) << "the amount paid";
    EXPECT_EQ(t.count("1.000,00"), 2);
    EXPECT_EQ(t.count("10,00"), 2) << "the payment's interest";
    EXPECT_EQ(t.count("20,00"), 2) << "the payment's fine";
    // 1.000,00 of face value plus 10,00 interest and 20,00 fine, less the 600,00 paid.
    EXPECT_EQ(t.count("430,00"), 2) << "the balance left";
    EXPECT_EQ(t.count("Contas a Receber"), 2);
    EXPECT_EQ(t.count("Tipo Pagto.:DINHEIRO"), 2);
    // The due date and the payment date are ten days apart. If they were equal, each count would
    // find both and give four.
    EXPECT_EQ(t.count(venc.toString("dd/MM/yyyy")), 2);
    EXPECT_EQ(t.count(kHoje.toString("dd/MM/yyyy")), 2);
}

// The proof of a second payment identifies the instalment paid (its id and its parcel of the
// document, 1 of 2), not the payment row.
TEST_F(ClienteBuffetReceber, TheReceiptOfAPaymentIdentifiesTheInstalment)
{
    const QDate venc = kHoje.addDays(-10);
    // Another instalment paid twice before: the payment rows' ids run ahead of the instalments'.
    const int antes = titulo(venc, "100.00", "DOC-0");
    for (const char* valor : {"10.00", "20.00"}) {
        BaixaReceber::Pagamento pg = pagamento(antes, venc, kHoje);
        pg.valor = Money::parse(valor);
        ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pg));
    }
    const int id = titulo(venc, "1000.00");
    for (const char* valor : {"200.00", "300.00"}) {
        BaixaReceber::Pagamento pg = pagamento(id, venc, kHoje);
        pg.valor = Money::parse(valor);
        ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pg));
    }
    auto f = abre();
    TPainelReceberCliente& p = *f->PainelReceber;
    seleciona(id);
    p.btnRecibo->click();
    ASSERT_EQ(previews.size(), 1u);
    const ReportDocument& doc = previews[0];
    // The item names differ between the two copies, so each is looked up by its own name and both
    // must carry the instalment's id.
    for (const char* via : {"rlID", "rlID2"}) {
        SCOPED_TRACE(via);
        ASSERT_EQ(doc.itemsOf(via).size(), 1u);
        EXPECT_EQ(doc.itemsOf(via).front()->text, QString::number(id));
    }
    for (const char* via : {"rlParcela", "rlParcela2"}) {
        SCOPED_TRACE(via);
        ASSERT_EQ(doc.itemsOf(via).size(), 1u);
        EXPECT_EQ(doc.itemsOf(via).front()->text, "1/2");
    }
    // Each payment's receipt tells the balance it left: 1.030,00 owed (10,00 interest, 20,00
    // fine), 830,00 after the first, 530,00 after the second, whichever is printed last. The
    // row is clicked, as a user does, to show its payments.
    emit p.GridReceber->clicked(p.GridReceber->model()->index(lista().RecNo() - 1, 0));
    for (const auto& [parcelaPg, saldo] : {std::pair{1, "830,00"}, std::pair{2, "530,00"}}) {
        SCOPED_TRACE(parcelaPg);
        // Drops the previous receipt, so the size check and index 0 refer to the one about to be
        // printed.
        previews.clear();
        // PARCELA_PG numbers the payments within one receivable, so 1 is the payment of 200.00 and
        // 2 the one of 300.00.
        const int idPg = value("select ID from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ? and PARCELA_PG = ?",
                               {id, parcelaPg})
                             .toInt();
        // The receipt is printed for the payment on which this dataset stands, so moving its
        // cursor chooses the receipt.
        ASSERT_TRUE(DMClient2->cdsLancamento_A_Receber_PG->Locate("ID", idPg));
        p.btnRecibo->click();
        ASSERT_EQ(previews.size(), 1u);
        for (int via : {1, 2}) {
            const auto itens = previews[0].itemsOf(TfRelComprovantePagtoAReceber::NomeNaVia("rlSaldo", via));
            ASSERT_EQ(itens.size(), 1u) << via;
            EXPECT_EQ(itens.front()->text, QString::fromLatin1(saldo)) << via;
        }
    }
}

// A title settled with a discount is settled: the "Saldado" view holds it, paying it again is
// refused, and reversing its payment brings back the whole face value with no discount left.
TEST_F(ClienteBuffetReceber, ATitleSettledWithADiscountIsRefusedAgainAndItsReversalOwesTheWholeValue)
{
    const int id = titulo(kHoje, "1000.00");
    BaixaReceber::Pagamento pg = pagamento(id, kHoje, kHoje);
    pg.valor = Money::parse("950.00");
    // The discount closes the gap: 950.00 paid plus 50.00 discount is the 1000.00 owed, and 50.00
    // is 5 percent of it.
    pg.encargos.desconto = Money::parse("50.00");
    pg.encargos.txDesconto = Money::parse("5.0000");
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pg));
    EXPECT_EQ(BaixaReceber::SaldoDoLancamento(id), Money());
    auto f = abre();
    TPainelReceberCliente& p = *f->PainelReceber;
    EXPECT_TRUE(ids().isEmpty()) << "nothing open";
    p.btnMostrarSaldado->click();
    EXPECT_EQ(ids(), QList<int>{id});
    seleciona(id);
    dialogs->clear();
    p.btnPagar->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nLançamento já Saldado, não pode ser mais pago.");
    // Still the single payment made above: the refused attempt added none.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);
    p.CarregaPagamentos();
    dialogs->supervisorPasswords = {kSenha};
    p.btnEstornar->click();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
    for (const char* c : {"TOTAL_PAGO", "TOTAL_DESCONTO", "TOTAL_JUROS", "TOTAL_MULTA"}) EXPECT_EQ(total(id, c), Money()) << c;
    // A discount left behind by the reversal would show here as 950.00.
    EXPECT_EQ(BaixaReceber::SaldoDoLancamento(id), Money::parse("1000.00"));
    p.btnMostrarSaldo->click();
    EXPECT_EQ(ids(), QList<int>{id});
}

// The payments under the receivables are those of the row in view however it was reached: a
// row reached by the keyboard after another was clicked shows its own, and the receipt printed
// then names that row's instalment with its own payment, never another's.
TEST_F(ClienteBuffetReceber, ARowReachedByTheKeyboardShowsItsOwnPayments)
{
    const QDate venc = kHoje.addDays(-10);
    QList<int> titulos;
    // Both receivables have the same due date and a payment of the same amount, so only the id
    // stored in a payment tells whose it is.
    for (const char* valor : {"100.00", "200.00"}) {
        const int id = titulo(venc, valor);
        BaixaReceber::Pagamento pg = pagamento(id, venc, kHoje);
        pg.valor = Money::parse("10.00");
        ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pg));
        titulos << id;
    }
    auto f = abre();
    TPainelReceberCliente& p = *f->PainelReceber;
    TClientDataSet& pagamentos = *DMClient2->cdsLancamento_A_Receber_PG;
    seleciona(titulos[0]);
    const int linha = lista().RecNo() - 1;
    emit p.GridReceber->clicked(p.GridReceber->model()->index(linha, 0));
    ASSERT_EQ(pagamentos.FieldByName("ID_LANCAMENTO_A_RECEBER").AsInteger(), titulos[0]);
    // One row down, as the arrow key moves.
    const int outra = linha == 0 ? 1 : linha - 1;
    // Changes the current cell without emitting clicked, so the payments must follow the current
    // row and not the click.
    p.GridReceber->setCurrentIndex(p.GridReceber->model()->index(outra, 0));
    QApplication::processEvents();
    const int naTela = lista().FieldByName("ID").AsInteger();
    // Checks first that the dataset followed the grid; otherwise the comparison below could pass
    // while both still stood on the first receivable.
    ASSERT_EQ(naTela, titulos[1]);
    ASSERT_FALSE(pagamentos.IsEmpty());
    EXPECT_EQ(pagamentos.FieldByName("ID_LANCAMENTO_A_RECEBER").AsInteger(), naTela);
}

}  // namespace cliente_buffet_receber
