// The batch settlement of receivables and of payables, opened from the buttons of the
// accounts-receivable and accounts-payable forms: the rows and their charges, the marks,
// the recalculation, the checks that stop a batch, and the writes (cash or bank) as one.
#include "tests/finance/PagarFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "finance/BaixaEmLote.h"
#include "finance/uLancamentosAPagar.h"
#include "finance/uLancamentosAPagar_BaixaEmLote.h"
#include "finance/uLancamentosAReceber.h"
#include "finance/uLancamentosAReceber_BaixaEmLote.h"
#include "platform/ClientDataSet.h"
#include "platform/Screenshot.h"
#include "shell/FormFactory.h"
#include "tests/support/FalhaNaEscrita.h"
#include "tests/support/TextoLongoNaTabela.h"

using namespace pagar_teste;

namespace {

// Registering and unregistering must use the same key, so it is kept in one place.
const QString kClasse = QStringLiteral("TfLancamentosAReceber_BaixaEmLote");

// Runs a batch from the real button of the receivables or payables form. A test stores its steps
// in roteiro and calls baixaReceber or baixaPagar; when the batch dialog opens, the handler set in
// SetUp copies its rows to ultimaLista and runs the steps on it. The test then checks confirmou,
// the messages and the tables.
class BaixaLote : public PagarTest {
protected:
    void SetUp() override
    {
        PagarTest::SetUp();
        FormFactory::RegisterForm(kClasse, [](QWidget* o) { return new TfLancamentosAReceber_BaixaEmLote(o); });
        outro = [this](QDialog* d) {
            auto* lote = qobject_cast<TfBaixaEmLoteBase*>(d);
            // A dialog other than the batch is turned down, so an unexpected one can't confirm
            // anything.
            if (!lote) return int(QDialog::Rejected);
            // Shown for real because visibility is how the handler tells, after the steps, whether
            // the batch closed itself.
            lote->show();
            QCoreApplication::processEvents();
            // Copied before the steps run, so it holds the rows as first proposed, without typed
            // figures or recalculations.
            ultimaLista = linhas(*lote);
            if (roteiro) roteiro(*lote);
            // A batch still open after the steps was refused or left alone and counts as rejected;
            // one that closed gives its own result.
            const int r = lote->isVisible() ? int(QDialog::Rejected) : lote->result();
            lote->hide();
            return r;
        };
    }
    // The registration lives in the factory and not in this object, so it has to be taken back or
    // it would outlast the test.
    void TearDown() override
    {
        FormFactory::UnregisterForm(kClasse);
        PagarTest::TearDown();
    }

    // A receivable of client 300 with its document and instalment text.
    int titulo(const QDate& venc, const char* valor, const char* doc = "DOC-1")
    {
        const int id = DMServer->GenID("LANCAMENTO_A_RECEBER");
        // Instalment 1 of 2 and the document number return in the cash and bank entries as "DOC-A
        // -PARC.1/2". The paid totals and the count of payments start at zero, and the value
        // travels as text so that no binary fraction gets in.
        exec("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, "
             "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, "
             "TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, QTD_PAGTOS, ANTECIPADO) "
             "values (?, 1, 300, 1, 0, 7, 1, 'M', 0, 1, 2, '2026-04-01', ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 'N')",
             {id, venc, QString::fromLatin1(valor), QString::fromLatin1(doc)});
        return id;
    }

    // The receivables form listing every receivable due in the period, then its batch button.
    void baixaReceber(const QDate& ini, const QDate& fim)
    {
        TfLancamentosAReceber f;
        f.SetNameMenuAction("ac_mov_lancamentosareceber");
        f.resize(1366, 538);
        f.show();
        QCoreApplication::processEvents();
        // The period option is chosen before the dates, so that the search goes by due date and
        // both ends are the caller's.
        f.rbPeriodo->click();
        f.dtpInicio->setDate(ini);
        f.dtpFim->setDate(fim);
        f.bbLocalizar->click();
        // Drops what the form said while opening and searching; the tests count the messages of
        // the batch alone.
        dialogs->clear();
        // Returns when the batch dialog is finished, so the steps in roteiro have run by the next
        // line.
        f.sbBaixarLote->click();
        f.hide();
    }
    void baixaPagar()
    {
        TfLancamentosAPagar f;
        f.SetNameMenuAction("ac_mov_lancamentosapagar");
        f.resize(1366, 538);
        f.show();
        QCoreApplication::processEvents();
        // No period is passed: the form's own starting filter decides which payables are listed,
        // and the tests use ones due today.
        f.bbLocalizarClick();
        dialogs->clear();
        EXPECT_TRUE(f.sbBaixarLote->isEnabled());
        f.sbBaixarLote->click();
        f.hide();
    }

    struct Linha {
        int id;
        Money saldo, juros, multa, desconto, valorPagar;
        // Days from the receipt date to the due date: -10 is ten days late, 10 is ten days early.
        int atraso;
    };
    // Copies the rows into plain values and leaves the dataset on its first record. The current
    // row is therefore lost, and code that needs a given one must Locate it afterwards.
    static QList<Linha> linhas(TfBaixaEmLoteBase& l)
    {
        QList<Linha> r;
        TClientDataSet& ds = *l.cds_Baixar;
        for (ds.First(); !ds.Eof(); ds.Next())
            r << Linha{ds.FieldByName("ID").AsInteger(),       ds.FieldByName("Saldo").AsMoney(),
                       ds.FieldByName("Juros").AsMoney(),      ds.FieldByName("Multa").AsMoney(),
                       ds.FieldByName("Desconto").AsMoney(),   ds.FieldByName("Valor_Pagar").AsMoney(),
                       ds.FieldByName("Atraso").AsInteger()};
        if (!ds.IsEmpty()) ds.First();
        return r;
    }
    // Reads the dataset anew on each call, so it shows the effect of the last step. An id that
    // isn't listed fails the test and returns a row of zeros, letting the remaining checks run.
    static Linha linha(TfBaixaEmLoteBase& l, int id)
    {
        for (const Linha& x : linhas(l))
            if (x.id == id) return x;
        ADD_FAILURE() << "row " << id << " not listed";
        return {};
    }
    // Marks the row of that instalment with a click on its mark column.
    static void marca(TfBaixaEmLoteBase& l, int id)
    {
        TClientDataSet& ds = *l.cds_Baixar;
        // A failed assertion leaves this helper and not the test, so the steps after the call
        // still run.
        ASSERT_TRUE(ds.Locate("ID", id));
        l.AlternaLinha(ds.RecNo() - 1);
    }
    // Types the figures of a row in the line editor.
    static void digita(TfBaixaEmLoteBase& l, int id, const char* campo, const char* valor)
    {
        ASSERT_TRUE(l.cds_Baixar->Locate("ID", id));
        // The click loads the row into the line editor; without it the figure would go to
        // whichever row was there before.
        emit l.grdBaixar->clicked(l.grdBaixar->model()->index(l.cds_Baixar->RecNo() - 1, 0));
        // A field name other than the first three falls through to the discount, so a misspelt one
        // would type there.
        QLineEdit* e = QString(campo) == "Saldo"   ? l.edtSaldo
                       : QString(campo) == "Juros" ? l.edtJuros
                       : QString(campo) == "Multa" ? l.edtMulta
                                                   : l.edtDesconto;
        e->setText(QString::fromLatin1(valor));
        // Setting the text from code doesn't emit this signal, which is what tells the form that
        // the figure was entered.
        emit e->editingFinished();
    }
    // The payment type is found by its stored value and not by its position, so the order of the
    // list can change.
    static void tipo(TfBaixaEmLoteBase& l) { l.cboTipoPagamento->setCurrentIndex(l.cboTipoPagamento->findData(1)); }
    // Switches the destination from the cash day to the bank and picks the test account, number 11
    // in the checks below.
    static void banco(TfBaixaEmLoteBase& l)
    {
        l.rbBanco->setChecked(true);
        l.cboConta->setCurrentIndex(l.cboConta->findData(kConta));
    }

    int conta(const char* tabela) { return value(QString("select count(*) from %1").arg(tabela)).toInt(); }
    // Everything a batch writes, counted.
    QList<int> escritos()
    {
        // Counts rows, so it notices what was added or removed but not a changed value. Tests that
        // care about an instalment's totals read them separately.
        return {conta("LANCAMENTO_A_RECEBER_PG"), conta("LANCAMENTO_A_PAGAR_PG"), conta("CAIXA_MOVIMENTO"),
                conta("BANCO_CONTA_EXTRATO"), conta("BANCO_CONTA_SALDO_DIA"), conta("LOG")};
    }

    std::function<void(TfBaixaEmLoteBase&)> roteiro;
    QList<Linha> ultimaLista;
    // Copied from the dialog by the steps, while it still exists. It keeps its last value, so a
    // test with several runs resets it where a stale true could mislead.
    bool confirmou = false;
};

// ---------------------------------------------------------------- receivables

TEST_F(BaixaLote, ReceivableRowsCarryTheChargesOfTheReceiptDateEachFromZero)
{
    // Five days late is still within the five days of grace, so nothing is charged.
    const int atrasoCarencia = titulo(kHoje.addDays(-5), "1000.00");
    // Past the grace, interest counts from the due date: ten days at 1,00 a day on 1.000,00 make
    // 10,00, not 5,00 for the days beyond the grace. The fine is 2 %, 20,00.
    const int atrasado = titulo(kHoje.addDays(-10), "1000.00");
    // Ten days early earns 0,5 % off, 5,00 on 1.000,00; five days early, in the next title, earns
    // nothing.
    const int adiantado = titulo(kHoje.addDays(10), "1000.00");
    const int carenciaAntes = titulo(kHoje.addDays(5), "1000.00");
    // Due today but already paid, so it falls inside the period and must still be missing from the
    // list.
    const int saldado = titulo(kHoje, "50.00");
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 50 where ID = ?", {saldado});
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {saldado}));
    roteiro = [&](TfBaixaEmLoteBase& l) {
        EXPECT_EQ(l.lblCarencia->text(), "Dias de Carência : 5");
        EXPECT_EQ(l.cboPlanoBanco->currentData().toInt(), 5) << "the fixed receivables entry";
    };
    baixaReceber(kHoje.addDays(-30), kHoje.addDays(30));
    ASSERT_EQ(ultimaLista.size(), 4) << "the settled receivable is left out";
    struct Caso { int id; const char *juros, *multa, *desconto, *aPagar; int atraso; };
    const Caso casos[] = {
        {atrasoCarencia, "0", "0", "0", "1000.00", -5},
        {atrasado, "10.00", "20.00", "0", "1030.00", -10},
        {adiantado, "0", "0", "5.00", "995.00", 10},
        {carenciaAntes, "0", "0", "0", "1000.00", 5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        // Found by id, since the order of the rows isn't part of what is checked.
        auto it = std::find_if(ultimaLista.begin(), ultimaLista.end(), [&](const Linha& x) { return x.id == c.id; });
        ASSERT_NE(it, ultimaLista.end());
        EXPECT_EQ(it->juros, Money::parse(c.juros));
        EXPECT_EQ(it->multa, Money::parse(c.multa));
        EXPECT_EQ(it->desconto, Money::parse(c.desconto));
        EXPECT_EQ(it->valorPagar, Money::parse(c.aPagar));
        EXPECT_EQ(it->atraso, c.atraso);
    }
}

TEST_F(BaixaLote, TheMarkedReceivablesSettleToTheCashDayWithTheirAuditRows)
{
    const int a = titulo(kHoje.addDays(-10), "1000.00", "DOC-A");
    const int b = titulo(kHoje.addDays(10), "1000.00", "DOC-B");
    const int c = titulo(kHoje, "300.00", "DOC-C");
    roteiro = [&](TfBaixaEmLoteBase& l) {
        tipo(l);
        marca(l, a);
        marca(l, b);
        // The total takes in the three listed rows, marked or not: 1.030,00 + 995,00 + 300,00.
        EXPECT_TRUE(l.lblTotais->text().startsWith("Quantidade Registros (003)  Total Saldo à Receber :R$ 2.325,00"))
            << l.lblTotais->text().toStdString();
        l.bbBaixar->click();
        confirmou = l.bConfirmar;
    };
    baixaReceber(kHoje.addDays(-30), kHoje.addDays(30));
    EXPECT_TRUE(confirmou);
    EXPECT_EQ(money("select VALOR from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {a}), Money::parse("1030.00"));
    EXPECT_EQ(money("select VALOR from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {b}), Money::parse("995.00"));
    EXPECT_EQ(value("select DT_PAGAMENTO from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {a}).toDate(), kHoje);
    // Listed but not marked, so no payment may exist for it.
    EXPECT_EQ(value("select count(*) from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {c}).toInt(), 0);
    EXPECT_EQ(total(a, "TOTAL_JUROS"), Money::parse("10.00"));
    // 995,00 received plus 5,00 of discount covers the 1.000,00, which is why the receivable
    // counts as settled below.
    EXPECT_EQ(total(b, "TOTAL_DESCONTO"), Money::parse("5.00"));
    EXPECT_TRUE(BaixaReceber::Saldado(BaixaReceber::SaldoDoLancamento(a)));
    EXPECT_TRUE(BaixaReceber::Saldado(BaixaReceber::SaldoDoLancamento(b)));
    // The cash day took both credits, with the document and instalment.
    EXPECT_EQ(money("select sum(VALOR_CREDITO) from CAIXA_MOVIMENTO where ID_EMPRESA = 1 and ID > 0"),
              Money::parse("2025.00"));
    EXPECT_EQ(value("select NUM_DOCUMENTO from CAIXA_MOVIMENTO where VALOR_CREDITO = 1030").toString(), "DOC-A -PARC.1/2");
    EXPECT_EQ(value("select count(*) from LOG where ACAO = 'I' and TABELA = 'Lancamento_A_Receber_PG'").toInt(), 2);
    EXPECT_TRUE(dialogs->sawText("(2 Registros baixados.)"));
}

TEST_F(BaixaLote, ToTheBankThePrincipalAndTheChargesAreTwoReconciledCredits)
{
    const int id = titulo(kHoje, "100.00", "DOC-B");
    roteiro = [&](TfBaixaEmLoteBase& l) {
        tipo(l);
        banco(l);
        EXPECT_TRUE(l.pnlBanco->isVisibleTo(&l));
        // Chooses the account plan entry for the charges by its text; the principal keeps the
        // receivables entry already selected.
        l.cboPlanoJuros->setCurrentIndex(l.cboPlanoJuros->findText("VENDAS"));
        digita(l, id, "Juros", "10,00");
        digita(l, id, "Multa", "5,00");
        // The principal plus both charges: 100,00 + 10,00 + 5,00.
        EXPECT_EQ(linha(l, id).valorPagar, Money::parse("115.00"));
        marca(l, id);
        l.bbBaixar->click();
        confirmou = l.bConfirmar;
    };
    baixaReceber(kHoje, kHoje);
    ASSERT_TRUE(confirmou) << dialogs->texts().join('|').toStdString();
    QSqlQuery q(DMServer->Conexao());
    // The amounts are cast to text to compare their exact decimals, and the order by ID puts the
    // principal before its charges.
    q.exec("select cast(VALOR_CREDITO as varchar(20)), cast(VALOR_DEBITO as varchar(20)), CONCILIADO, TIPO, DESCRICAO, "
           "DOCUMENTO, ID_BANCO_CONTA, DATA from BANCO_CONTA_EXTRATO order by ID");
    QStringList l;
    while (q.next())
        for (int i = 0; i < 8; ++i) l << q.value(i).toString().trimmed();
    // Interest and fine share the second entry, 10,00 + 5,00, told apart by the "JUROS/" before
    // the client's name.
    EXPECT_EQ(l, QStringList({"100.00", "0.00", "S", "C", "MARIA DA FESTA", "DOC-B -PARC.1/2", "11", "2026-05-12",
                              "15.00", "0.00", "S", "C", "JUROS/MARIA DA FESTA", "DOC-B -PARC.1/2", "11", "2026-05-12"}));
    EXPECT_EQ(money("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 11 and DATA = ?", {kHoje}),
              Money::parse("115.00"));
    // The cash day keeps a zero trace; the payment is the whole amount.
    EXPECT_EQ(money("select sum(VALOR_CREDITO) from CAIXA_MOVIMENTO where ID > 0"), Money());
    // Money sent to the bank still leaves one row in the cash day, with no value, so the cash
    // total doesn't count it twice.
    EXPECT_EQ(value("select count(*) from CAIXA_MOVIMENTO where ID > 0").toInt(), 1);
    EXPECT_EQ(money("select VALOR from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {id}), Money::parse("115.00"));
    // The rate is worked back from the typed amount: 10,00 on 100,00 is 10 %.
    EXPECT_EQ(money("select TAXA_JUROS from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {id}), Money::parse("10.00000"));
}

TEST_F(BaixaLote, NoMarkedRowClosesConfirmedWithoutAMessageOrAWrite)
{
    titulo(kHoje, "100.00");
    const QList<int> antes = escritos();
    roteiro = [&](TfBaixaEmLoteBase& l) {
        // The payment type is filled in so that the missing mark is the one thing left undone.
        tipo(l);
        l.bbBaixar->click();
        confirmou = l.bConfirmar;
        EXPECT_FALSE(l.isVisible());
    };
    baixaReceber(kHoje, kHoje);
    EXPECT_TRUE(confirmou);
    EXPECT_EQ(mensagens(), QStringList());
    EXPECT_EQ(escritos(), antes);
}

TEST_F(BaixaLote, ADateBeyondTheSafetyDaysAsksThePasswordBeforeAnything)
{
    const int id = titulo(kHoje, "100.00");
    struct Caso { int dias; bool senha; };
    // Three days away from today pass, four days either way ask for the password, so both sides of
    // the limit are tried.
    for (Caso c : {Caso{3, false}, Caso{-4, true}, Caso{4, true}}) {
        SCOPED_TRACE(c.dias);
        // The round that goes through settles the receivable. Its payment and totals are undone
        // here, or the next round would find nothing to list.
        exec("delete from LANCAMENTO_A_RECEBER_PG");
        exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 0, TOTAL_JUROS = 0, TOTAL_MULTA = 0, TOTAL_DESCONTO = 0");
        // Counted after the clean-up, so that the rows removed above don't look like a change made
        // by the batch.
        const QList<int> antes = escritos();
        confirmou = false;
        roteiro = [&](TfBaixaEmLoteBase& l) {
            tipo(l);
            l.dtpData->setDate(kHoje.addDays(c.dias));
            marca(l, id);
            l.bbBaixar->click();  // no password queued: refused
            confirmou = l.bConfirmar;
        };
        baixaReceber(kHoje, kHoje);
        bool pediu = false;
        // Looks for the password request among the dialogs shown and not in the texts, so a round
        // without one is proved as well.
        for (const auto& s : dialogs->shown) pediu = pediu || s.kind == "supervisor";
        EXPECT_EQ(pediu, c.senha);
        EXPECT_EQ(confirmou, !c.senha);
        if (c.senha) {
            EXPECT_TRUE(dialogs->sawText("OPERAÇÃO ABORTADA !!!\nSenha incorreta."));
            EXPECT_EQ(escritos(), antes);
        }
    }
    // With the password the batch goes on.
    exec("delete from LANCAMENTO_A_RECEBER_PG");
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 0 where ID = ?", {id});
    dialogs.service->supervisorPasswords.push_back(kSenha);
    baixaReceber(kHoje, kHoje);
    EXPECT_TRUE(confirmou);
    EXPECT_EQ(value("select DT_PAGAMENTO from LANCAMENTO_A_RECEBER_PG").toDate(), kHoje.addDays(4));
}

TEST_F(BaixaLote, ARowThatFailsItsChecksStopsTheBatchWithNothingWritten)
{
    const int a = titulo(kHoje, "100.00", "DOC-A");
    const int b = titulo(kHoje, "1000.00", "DOC-B");
    const QList<int> antes = escritos();
    roteiro = [&](TfBaixaEmLoteBase& l) {
        tipo(l);
        marca(l, a);
        marca(l, b);
        digita(l, b, "Saldo", "1500,00");
        // The editor accepts more than is owed; the check against the balance comes when the batch
        // is settled.
        EXPECT_EQ(linha(l, b).valorPagar, Money::parse("1500.00"));
        l.bbBaixar->click();
        confirmou = l.bConfirmar;
        EXPECT_TRUE(l.isVisible()) << "the batch stays open to be mended";
    };
    baixaReceber(kHoje, kHoje);
    EXPECT_FALSE(confirmou);
    // One message for the whole batch, though the row before it in the list was in order.
    ASSERT_EQ(mensagens().size(), 1) << mensagens().join('|').toStdString();
    const QString m = mensagens().front();
    EXPECT_TRUE(m.startsWith("Atenção...\nO Saldo informado é maior que o saldo do lançamento (1.000,00).")) << m.toStdString();
    EXPECT_TRUE(m.contains("Cliente : MARIA DA FESTA") && m.contains("Documento : DOC-B")) << m.toStdString();
    // The valid row of DOC-A isn't written either: one refused row holds back the others.
    EXPECT_EQ(escritos(), antes);

    // An already settled instalment (paid meanwhile elsewhere, with its payment row) stops it the
    // same way: nothing is written after the other station's payment.
    QList<int> comOPagamento;
    roteiro = [&](TfBaixaEmLoteBase& l) {
        tipo(l);
        marca(l, a);
        // Runs inside the steps, after the rows were read, so the dialog still shows 100,00 owed
        // while the database has it paid.
        exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 100 where ID = ?", {a});
        exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {a}));
        comOPagamento = escritos();
        l.bbBaixar->click();
        confirmou = l.bConfirmar;
    };
    baixaReceber(kHoje, kHoje);
    EXPECT_FALSE(confirmou);
    EXPECT_TRUE(dialogs->sawText("Lançamento já Saldado, não pode ser mais pago.\nCliente : MARIA DA FESTA\nDocumento : DOC-A"));
    EXPECT_EQ(escritos(), comOPagamento);
}

TEST_F(BaixaLote, AFailureAtTheThirdOfFiveRowsWritesNothing)
{
    QList<int> ids;
    for (int i = 0; i < 5; ++i) ids << titulo(kHoje, "100.00", QString("DOC-%1").arg(i).toLatin1().constData());
    exec("create exception E_TESTE_LOTE 'falha no terceiro'");
    // Refuses the payment of the third receivable and lets the others through, so rows already
    // written for the batch have to be taken back.
    exec(QString("create trigger TR_TESTE_LOTE for LANCAMENTO_A_RECEBER_PG before insert as begin "
                 "if (new.ID_LANCAMENTO_A_RECEBER = %1) then exception E_TESTE_LOTE; end").arg(ids[2]));
    const QList<int> antes = escritos();
    // The cash and the bank paths write different tables. The receivables can serve both rounds
    // because the first one must leave them unpaid.
    for (bool paraBanco : {false, true}) {
        SCOPED_TRACE(paraBanco);
        roteiro = [&](TfBaixaEmLoteBase& l) {
            tipo(l);
            if (paraBanco) banco(l);
            l.sbMarcarTodos->click();
            l.bbBaixar->click();
            confirmou = l.bConfirmar;
        };
        baixaReceber(kHoje, kHoje);
        EXPECT_FALSE(confirmou);
        EXPECT_TRUE(dialogs->sawText("A baixa em lote não foi efetuada; nenhum lançamento foi baixado.")) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(escritos(), antes);
        // The totals are updates on rows that already existed, which the counts above can't see.
        for (int id : ids) EXPECT_EQ(total(id, "TOTAL_PAGO"), Money()) << id;
    }
}

TEST_F(BaixaLote, AFailureAtAnyWriteOfTheBatchLeavesEverythingAsItWasAndSaysSoOnce)
{
    // Takes a function and not the connection itself, so the connection is asked for when it is
    // needed.
    korva::test::FalhaNaEscrita falha([] { return DMServer->Conexao(); });
    for (bool paraBanco : {false, true}) {
        SCOPED_TRACE(paraBanco);
        // Two receivables, one with charges, settled together (payments, cash or bank rows,
        // the account's day, the totals and the audit rows).
        titulo(kHoje.addDays(-10), "1000.00", "DOC-A");
        // A new pair for each destination: the round before ends with its own pair settled, and
        // settled receivables are no longer listed, so the batch has two rows again.
        titulo(kHoje, "300.00", "DOC-B");
        roteiro = [&](TfBaixaEmLoteBase& l) {
            tipo(l);
            if (paraBanco) banco(l);
            l.sbMarcarTodos->click();
            l.bbBaixar->click();
            confirmou = l.bConfirmar;
        };
        // Repeats the batch with a failure at one write after another and calls the second
        // function after each failure. The checks below the call expect the last run to have gone
        // through.
        const long long escritas = korva::test::CadaEscrita(
            falha,
            [&] {
                // Cleared before each run, so that a true seen after a failure can't come from an
                // earlier one.
                confirmou = false;
                baixaReceber(kHoje.addDays(-30), kHoje.addDays(30));
            },
            [&](long long n, const QStringList& mudaram) {
                SCOPED_TRACE(n);
                EXPECT_FALSE(confirmou);
                // Holds what differs from before the run; a single name in it would mean that part
                // of the batch stayed written.
                EXPECT_TRUE(mudaram.isEmpty()) << mudaram.join(',').toStdString();
                EXPECT_EQ(dialogs->avisos().size(), 1) << dialogs->texts().join('|').toStdString();
                EXPECT_TRUE(dialogs->sawText("A baixa em lote não foi efetuada; nenhum lançamento foi baixado."))
                    << dialogs->texts().join('|').toStdString();
            });
        // Guards the sweep itself: with fewer writes than these, it would pass without having
        // tried the whole batch.
        EXPECT_GE(escritas, paraBanco ? 10 : 8);
        EXPECT_TRUE(confirmou);
        EXPECT_TRUE(dialogs->sawText("(2 Registros baixados.)")) << dialogs->texts().join('|').toStdString();
    }
}

// An audit row the engine refuses: nothing settles and the user reads why in Portuguese.
TEST_F(BaixaLote, ARefusalOfTheDatabaseIsToldInPortuguese)
{
    const int id = titulo(kHoje, "100.00", "DOC-1");
    // Makes the audit table refuse its row, so the failure comes from a write that goes along with
    // the payment and not from the payment itself.
    exec(korva::test::TextoLongoNaTabela("LOG"));
    roteiro = [&](TfBaixaEmLoteBase& l) {
        tipo(l);
        l.sbMarcarTodos->click();
        l.bbBaixar->click();
        confirmou = l.bConfirmar;
    };
    baixaReceber(kHoje, kHoje);
    EXPECT_FALSE(confirmou);
    EXPECT_TRUE(dialogs->sawText(QString::fromUtf8(korva::test::kAvisoTextoLongo))) << dialogs->texts().join('|').toStdString();
    // The database's own wording must not reach the operator, not even next to the Portuguese
    // message.
    EXPECT_FALSE(korva::test::TextoDoMotor(dialogs->texts().join('|'))) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money());
}

TEST_F(BaixaLote, RecalculatingAllFollowsTheNewDateAndDropsTypedFigures)
{
    const int id = titulo(kHoje, "1000.00");
    roteiro = [&](TfBaixaEmLoteBase& l) {
        digita(l, id, "Desconto", "7,00");
        // The typed discount takes effect at once: 1.000,00 less 7,00.
        EXPECT_EQ(linha(l, id).valorPagar, Money::parse("993.00"));
        // A receipt ten days later turns a receivable due today into one ten days late, so the
        // charges are 10,00 and 20,00.
        l.dtpData->setDate(kHoje.addDays(10));
        l.sbRecalcular->click();
        const Linha x = linha(l, id);
        // Recalculating starts from the rules again, so the typed 7,00 is gone; a late receivable
        // earns no discount.
        EXPECT_EQ(x.desconto, Money());
        EXPECT_EQ(x.juros, Money::parse("10.00"));
        EXPECT_EQ(x.multa, Money::parse("20.00"));
        EXPECT_EQ(x.valorPagar, Money::parse("1030.00"));
        EXPECT_EQ(x.atraso, -10);
    };
    baixaReceber(kHoje, kHoje);
    EXPECT_TRUE(dialogs->sawText("Recalculo efetuado com sucesso !!! "));
}

// A receivable 10 days late settled in two batches of one day: the first takes 500,00 of
// its balance with the 10,00 interest and 20,00 fine (530,00); the second owes the 500,00
// left and no second fine or interest for the same days (1.030,00 in all), recalculated too.
TEST_F(BaixaLote, ASecondBatchOfTheSameDayChargesNoSecondFineNorTheSameDaysAgain)
{
    const int id = titulo(kHoje.addDays(-10), "1000.00");
    roteiro = [&](TfBaixaEmLoteBase& l) {
        tipo(l);
        digita(l, id, "Saldo", "500,00");
        // The charges are those of the full 1.000,00: 500,00 + 10,00 + 20,00.
        EXPECT_EQ(linha(l, id).valorPagar, Money::parse("530.00"));
        marca(l, id);
        l.bbBaixar->click();
        confirmou = l.bConfirmar;
    };
    baixaReceber(kHoje.addDays(-30), kHoje);
    ASSERT_TRUE(confirmou) << dialogs->texts().join('|').toStdString();
    ASSERT_EQ(BaixaReceber::SaldoDoLancamento(id), Money::parse("500.00"));

    confirmou = false;
    roteiro = [&](TfBaixaEmLoteBase& l) {
        const Linha x = linha(l, id);
        EXPECT_EQ(x.saldo, Money::parse("500.00"));
        EXPECT_EQ(x.juros, Money());
        EXPECT_EQ(x.multa, Money());
        EXPECT_EQ(x.valorPagar, Money::parse("500.00"));
        // The row still reads ten days late: the delay follows the due date, while the charges
        // take account of what was already paid.
        EXPECT_EQ(x.atraso, -10);
        l.sbRecalcular->click();
        EXPECT_EQ(linha(l, id).valorPagar, Money::parse("500.00")) << "recalculated";
        // Six days later the 500,00 owe those six days of interest only.
        l.dtpData->setDate(kHoje.addDays(6));
        l.sbRecalcular->click();
        // 500,00 at 0,1 % a day for six days. Charging all sixteen days would give 8,00.
        EXPECT_EQ(linha(l, id).juros, Money::parse("3.00"));
        EXPECT_EQ(linha(l, id).multa, Money());
        // Back to today before settling; otherwise the batch would carry the 3,00 of the trial
        // date.
        l.dtpData->setDate(kHoje);
        l.sbRecalcular->click();
        tipo(l);
        marca(l, id);
        l.bbBaixar->click();
        confirmou = l.bConfirmar;
    };
    baixaReceber(kHoje.addDays(-30), kHoje);
    ASSERT_TRUE(confirmou) << dialogs->texts().join('|').toStdString();
    // 530,00 from the first batch and 500,00 from the second; the charges were paid once.
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money::parse("1030.00"));
    EXPECT_EQ(total(id, "TOTAL_MULTA"), Money::parse("20.00"));
    EXPECT_EQ(total(id, "TOTAL_JUROS"), Money::parse("10.00"));
    EXPECT_TRUE(BaixaReceber::Saldado(BaixaReceber::SaldoDoLancamento(id)));
}

// ---------------------------------------------------------------- payables

TEST_F(BaixaLote, APayableWithChargesPaysTheirSumOnTheChosenDateAndDebitsTheBankTwice)
{
    // Removes the payables that the fixture brings, so the list holds this one alone.
    exec("delete from LANCAMENTO_A_PAGAR");
    const int id = pagar(kHoje, "200.00", "S", "NF-200");
    const QDate data = kHoje.addDays(-2);
    roteiro = [&](TfBaixaEmLoteBase& l) {
        ASSERT_EQ(linhas(l).size(), 1);
        EXPECT_EQ(linha(l, id).juros, Money()) << "no charges are proposed";
        tipo(l);
        l.dtpData->setDate(data);
        banco(l);
        l.cboPlanoBanco->setCurrentIndex(l.cboPlanoBanco->findData(9));
        // Picked by text; in the statement the charges' entry then shows plan 6, while the
        // principal shows the 9 chosen above.
        l.cboPlanoJuros->setCurrentIndex(l.cboPlanoJuros->findText("DESPESAS"));
        digita(l, id, "Juros", "10,00");
        digita(l, id, "Desconto", "5,00");
        // 200,00 + 10,00 of interest, less 5,00 of discount.
        EXPECT_EQ(linha(l, id).valorPagar, Money::parse("205.00"));
        l.sbMarcarTodos->click();
        l.bbBaixar->click();
        confirmou = l.bConfirmar;
    };
    baixaPagar();
    ASSERT_TRUE(confirmou) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(money("select VALOR from LANCAMENTO_A_PAGAR_PG where ID_LANCAMENTO_A_PAGAR = ?", {id}), Money::parse("205.00"));
    EXPECT_EQ(value("select DT_PAGAMENTO from LANCAMENTO_A_PAGAR_PG where ID_LANCAMENTO_A_PAGAR = ?", {id}).toDate(), data);
    EXPECT_EQ(value("select ID_PLANO_CONTA from LANCAMENTO_A_PAGAR_PG where ID_LANCAMENTO_A_PAGAR = ?", {id}).toInt(), 9);
    // The discount as a rate of the principal: 5,00 on 200,00 is 2,5 %.
    EXPECT_EQ(money("select TAXA_DESCONTO from LANCAMENTO_A_PAGAR_PG where ID_LANCAMENTO_A_PAGAR = ?", {id}), Money::parse("2.50000"));
    // Paid two days before it was due, so the days come out positive, with the same sign as the
    // delay in the list.
    EXPECT_EQ(value("select DIAS_PG from LANCAMENTO_A_PAGAR_PG where ID_LANCAMENTO_A_PAGAR = ?", {id}).toInt(), 2);
    QSqlQuery q(DMServer->Conexao());
    q.exec("select cast(VALOR_DEBITO as varchar(20)), cast(VALOR_CREDITO as varchar(20)), TIPO, ID_PLANO_CONTA, CONCILIADO, "
           "DESCRICAO, DATA from BANCO_CONTA_EXTRATO order by ID");
    QStringList l;
    while (q.next())
        for (int i = 0; i < 7; ++i) l << q.value(i).toString().trimmed();
    // The two debits add up to the money paid.
    EXPECT_EQ(l, QStringList({"195.00", "0.00", "D", "9", "S", "FORNEC", "2026-05-10",
                              "10.00", "0.00", "D", "6", "S", "JUROS/FORNEC", "2026-05-10"}));
    // The account had no other movement, so its day closes at minus the amount paid.
    EXPECT_EQ(money("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 11 and DATA = ?", {data}),
              Money::parse("-205.00"));
    EXPECT_TRUE(BaixaReceber::Saldado(BaixaReceber::SaldoDoLancamento(id, BaixaReceber::Carteira::Pagar)));
    EXPECT_EQ(value("select count(*) from LOG where ACAO = 'I' and TABELA = 'Lancamento_A_Pagar_PG'").toInt(), 1);

    // The payment keeps the principal's entry: its reversal takes both debits back, and an
    // entry of the same text on another day stays.
    const int pg = value("select ID from LANCAMENTO_A_PAGAR_PG where ID_LANCAMENTO_A_PAGAR = ?", {id}).toInt();
    // The principal was written first and has the lower id; the payment row must point to it and
    // not to the charges.
    const int principal = value("select min(ID) from BANCO_CONTA_EXTRATO").toInt();
    EXPECT_EQ(value("select ID_BANCO_CONTA_EXTRATO from LANCAMENTO_A_PAGAR_PG where ID = ?", {pg}).toInt(), principal);
    // Same account, text and amount as the charges' entry, but dated today and not two days ago.
    exec("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, TIPO, "
         "ID_PLANO_CONTA, CONCILIADO) values (gen_id(GEN_BANCO_CONTA_EXTRATO_ID, 1), 11, ?, 'X', 'JUROS/FORNEC', 0, 10, 'D', 6, 'S')",
         {kHoje});
    dialogs->supervisorPasswords = {kSenha};
    // The reversal asks for the supervisor password queued on the line above.
    ASSERT_TRUE(BaixaReceber::Estorna(nullptr, pg, BaixaReceber::Carteira::Pagar)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(value("select count(*) from BANCO_CONTA_EXTRATO where DATA = ?", {data}).toInt(), 0);
    // What is left is the row inserted by hand, so the match on the text alone was not enough to
    // remove it.
    EXPECT_EQ(value("select count(*) from BANCO_CONTA_EXTRATO where DATA = ?", {kHoje}).toInt(), 1);
    EXPECT_EQ(money("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 11 and DATA = ?", {data}), Money());
}

TEST_F(BaixaLote, PayablesToTheCashDayAndRecalculatingSetsTheChargesBackToZero)
{
    exec("delete from LANCAMENTO_A_PAGAR");
    const int a = pagar(kHoje, "200.00", "S", "NF-A");
    const int b = pagar(kHoje, "80.00", "S", "NF-B");
    roteiro = [&](TfBaixaEmLoteBase& l) {
        tipo(l);
        digita(l, a, "Juros", "10,00");
        // Done before the fine of b is typed, since recalculating would drop that figure as well.
        l.sbRecalcular->click();
        // Payables have no charges proposed, so recalculating a typed 10,00 brings it back to zero
        // and not to a computed amount.
        EXPECT_EQ(linha(l, a).juros, Money());
        EXPECT_EQ(linha(l, a).valorPagar, Money::parse("200.00"));
        digita(l, b, "Multa", "1,50");
        marca(l, b);
        l.bbBaixar->click();
        confirmou = l.bConfirmar;
    };
    baixaPagar();
    ASSERT_TRUE(confirmou) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->sawText("Recalculo efetuado com sucesso !!! "));
    EXPECT_EQ(value("select count(*) from LANCAMENTO_A_PAGAR_PG where ID_LANCAMENTO_A_PAGAR = ?", {a}).toInt(), 0);
    // 80,00 plus the 1,50 fine. The payable left unmarked adds nothing to the cash day.
    EXPECT_EQ(money("select VALOR_DEBITO from CAIXA_MOVIMENTO where ID > 0"), Money::parse("81.50"));
    EXPECT_EQ(value("select DESCRICAO from CAIXA_MOVIMENTO where ID > 0").toString(), "PAGAMENTO DE CONTAS A PAGAR");
    // A payable goes to the cash day under its own id and the supplier's name, not under its
    // document number.
    EXPECT_EQ(value("select NUM_DOCUMENTO from CAIXA_MOVIMENTO where ID > 0").toString(),
              QString("VENC. Nº %1 Forn: FORNEC").arg(b));
    EXPECT_EQ(totalPagar(b, "TOTAL_MULTA"), Money::parse("1.50"));
}

// A batch into the bank writes a payment's charges in an entry of their own beside the
// principal's. Another payment of the same client (or supplier), day, account and charges,
// paid through the settlement into one entry, is reversed: its own entry goes, the batch's
// two entries stay with the payment that is still settled. A payment recorded before the
// charges' entry was linked still takes its own on reversal.
TEST_F(BaixaLote, AReversalRemovesTheEntriesOfItsOwnPaymentOnly)
{
    // What differs between the two sides, so that the same steps can check receivables and
    // payables. The table and column names go into the SQL text.
    struct Lado {
        const char* nome;
        BaixaReceber::Carteira carteira;
        const char* tabelaPg;
        const char* coluna;  // the instalment column of the payment row
        // 1.000,00 + 30,00 received, or 200,00 + 5,00 paid and therefore negative.
        const char* saldoLote;  // the account's day with the batch's entries
    };
    const Lado lados[] = {
        {"receivable", BaixaReceber::Carteira::Receber, "LANCAMENTO_A_RECEBER_PG", "ID_LANCAMENTO_A_RECEBER", "1030.00"},
        {"payable", BaixaReceber::Carteira::Pagar, "LANCAMENTO_A_PAGAR_PG", "ID_LANCAMENTO_A_PAGAR", "-205.00"},
    };
    for (const Lado& l : lados) {
        SCOPED_TRACE(l.nome);
        exec("delete from LANCAMENTO_A_PAGAR");
        const bool receber = l.carteira == BaixaReceber::Carteira::Receber;
        // The payables form lists today's; a receivable 10 days late owes 30,00 of charges.
        const QDate venc = receber ? kHoje.addDays(-10) : kHoje;
        const int a = receber ? titulo(venc, "1000.00", "DOC-A") : pagar(venc, "200.00", "S", "NF-A");
        roteiro = [&](TfBaixaEmLoteBase& f) {
            tipo(f);
            banco(f);
            // A payable needs its plan entry chosen and its interest typed; the receivable comes
            // with a fixed entry and computed charges.
            if (!receber) {
                f.cboPlanoBanco->setCurrentIndex(f.cboPlanoBanco->findData(9));
                digita(f, a, "Juros", "5,00");
            }
            marca(f, a);
            f.bbBaixar->click();
            confirmou = f.bConfirmar;
        };
        confirmou = false;
        if (receber)
            baixaReceber(venc, venc);
        else
            baixaPagar();
        ASSERT_TRUE(confirmou) << dialogs->texts().join('|').toStdString();
        // Counts the whole table, which works on the second side because the first one ends with
        // both of its payments reversed and the table empty.
        ASSERT_EQ(conta("BANCO_CONTA_EXTRATO"), 2);
        ASSERT_EQ(money("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 11 and DATA = ?", {kHoje}),
                  Money::parse(l.saldoLote));
        const int pgA = value(QString("select ID from %1 where %2 = ?").arg(l.tabelaPg, l.coluna), {a}).toInt();

        // The other payment: 30,00 (5,00) of charges too, into one entry of the same account.
        const int b = receber ? titulo(venc, "1000.00", "DOC-B") : pagar(venc, "100.00", "S", "NF-B");
        BaixaReceber::Pagamento p;
        if (receber) {
            p = pagamento(b, venc, kHoje);
            // Makes sure that both payments carry the same charges; with different amounts the
            // reversal couldn't confuse their entries, and the test would prove little.
            ASSERT_EQ(p.encargos.juros + p.encargos.multa, Money::parse("30.00"));
        } else {
            // The amount already includes the interest set on the next line, 100,00 + 5,00.
            p = pagamentoPagar(b, venc, kHoje, "105.00");
            p.encargos.juros = Money::parse("5.00");
            // Fills in the rates from the typed amounts, so it has to come after the interest and
            // before the settlement.
            EncargosReceber::TaxasDosValores(p.encargos);
            // The same text as the batch's principal, to make the two payments look as alike as
            // possible.
            p.descricaoBanco = "FORNEC";
        }
        destinos = {1};
        int pgB = 0;
        ASSERT_TRUE(BaixaReceber::Baixa(nullptr, p, &pgB)) << mensagens().join('|').toStdString();
        // One more entry, not two: the single settlement puts principal and charges together.
        ASSERT_EQ(conta("BANCO_CONTA_EXTRATO"), 3);

        dialogs->supervisorPasswords = {kSenha};
        ASSERT_TRUE(BaixaReceber::Estorna(nullptr, pgB, l.carteira)) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(conta("BANCO_CONTA_EXTRATO"), 2) << "the batch's two entries stay";
        // The account's day must fall back to the batch's amount exactly; removing one of its
        // entries would show here too.
        EXPECT_EQ(money("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 11 and DATA = ?", {kHoje}),
                  Money::parse(l.saldoLote));
        EXPECT_TRUE(BaixaReceber::Saldado(BaixaReceber::SaldoDoLancamento(a, l.carteira)));

        // Recorded before the charges' link was kept: its reversal finds them as before.
        exec(QString("update %1 set ID_BANCO_CONTA_EXTRATO_JUROS = null where ID = ?").arg(l.tabelaPg), {pgA});
        dialogs->supervisorPasswords = {kSenha};
        ASSERT_TRUE(BaixaReceber::Estorna(nullptr, pgA, l.carteira)) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(conta("BANCO_CONTA_EXTRATO"), 0);
        EXPECT_EQ(money("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 11 and DATA = ?", {kHoje}), Money());
    }
}

// Feeds the list directly, without a form or a database, to fix which balances get a row.
TEST(BaixaEmLoteLista, ABalanceThatRoundsToZeroIsLeftOut)
{
    TClientDataSet ds("cds_Baixar");
    struct Caso { const char* saldo; bool listado; };
    // The balance is judged after rounding to cents: 0.004 becomes 0.00 and is left out, 0.005
    // becomes 0.01 and is listed. A negative balance is left out as well.
    for (Caso c : {Caso{"0.004", false}, Caso{"0.005", true}, Caso{"0", false}, Caso{"-3.00", false}, Caso{"12.00", true}}) {
        for (auto carteira : {BaixaEmLote::Carteira::Pagar, BaixaEmLote::Carteira::Receber}) {
            // Builds the list again for each case, so a record count of 1 can only come from the
            // row just added.
            BaixaEmLote::CriaLista(ds, carteira);
            BaixaEmLote::Origem o;
            o.id = 1;
            o.idEmpresa = 1;
            o.vencimento = kHoje;
            o.saldo = Money::parse(c.saldo);
            // The return value tells whether a row was added; the count below confirms that it
            // agrees with the dataset.
            EXPECT_EQ(BaixaEmLote::Acrescenta(ds, carteira, o, kHoje, EncargosReceber::Regras()), c.listado) << c.saldo;
            EXPECT_EQ(ds.RecordCount(), c.listado ? 1 : 0);
        }
    }
}

}  // namespace

namespace {

// With the authorisation of payments in use, a payable not authorised is not paid by the batch
// either (the form's and the supplier's pay buttons refuse it): the batch stops with nothing
// written and names it; authorised, it is paid.
TEST_F(BaixaLote, APayableNotAuthorisedIsNotPaidByTheBatch)
{
    exec("delete from LANCAMENTO_A_PAGAR");
    exec("update CONFIGURACOES_GERAIS set IND_AUTORIZACAO = 'S' where ID_EMPRESA = 1");
    // Loads the settings of company 1 again after the direct update, so that the batch sees the
    // authorisation switched on.
    ConfigGerais::Carrega(1);
    const int sim = pagar(kHoje, "200.00", "S", "NF-SIM");
    const int nao = pagar(kHoje, "80.00", "N", "NF-NAO");
    roteiro = [&](TfBaixaEmLoteBase& l) {
        tipo(l);
        // Marks both payables, so the refusal of one is tried next to another that could be paid.
        l.sbMarcarTodos->click();
        l.bbBaixar->click();
        confirmou = l.bConfirmar;
    };
    baixaPagar();
    EXPECT_FALSE(confirmou);
    EXPECT_TRUE(dialogs->sawText("Atenção...\nEste registro não esta autorizado para ser pago.\nFornecedor : FORNEC\nDocumento : NF-NAO"))
        << dialogs->texts().join('|').toStdString();
    // The authorised payable isn't paid either; the batch goes through whole or not at all.
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);

    // Authorising the second payable is the one change before the same steps are run again.
    exec("update LANCAMENTO_A_PAGAR set IND_AUTORIZACAO = 'S' where ID = ?", {nao});
    baixaPagar();
    EXPECT_TRUE(confirmou) << dialogs->texts().join('|').toStdString();
    // Both are paid now: 200,00 + 80,00.
    EXPECT_EQ(totalPagar(sim, "TOTAL_PAGO") + totalPagar(nao, "TOTAL_PAGO"), Money::parse("280.00"));
}

}  // namespace

namespace {

// A row's balance lowered to settle part of a receivable: the interest and the fine stay those
// of the whole balance (the whole of it was late, as the single settlement charges them, and the
// days they cover are not charged again), the early discount goes with the part settled. 1.000,00
// ten days late, 500,00 settled: 530,00 and 500,00 left; ten days early: 497,50 (0,5 % off the
// 500,00) and 500,00 left. "Recalcular todos" gives the same.
TEST_F(BaixaLote, APartOfAReceivableSettledKeepsTheWholeChargesAndEarnsItsPartOfTheDiscount)
{
    const int atrasado = titulo(kHoje.addDays(-10), "1000.00", "DOC-ATR");
    const int adiantado = titulo(kHoje.addDays(10), "1000.00", "DOC-ADI");
    roteiro = [&](TfBaixaEmLoteBase& l) {
        tipo(l);
        digita(l, atrasado, "Saldo", "500,00");
        digita(l, adiantado, "Saldo", "500,00");
        // The first pass checks the figures as typed and then recalculates, so the second checks
        // the recalculated ones. The lowered balance of 500,00 survives, unlike typed charges or
        // discounts.
        for (int vez = 0; vez < 2; ++vez) {
            SCOPED_TRACE(vez == 0 ? "typed" : "recalculated");
            EXPECT_EQ(linha(l, atrasado).juros, Money::parse("10.00"));
            EXPECT_EQ(linha(l, atrasado).multa, Money::parse("20.00"));
            // The part settled plus the charges of the whole: 500,00 + 10,00 + 20,00. Charging by
            // the part would give 515,00.
            EXPECT_EQ(linha(l, atrasado).valorPagar, Money::parse("530.00"));
            EXPECT_EQ(linha(l, adiantado).desconto, Money::parse("2.50"));
            EXPECT_EQ(linha(l, adiantado).valorPagar, Money::parse("497.50"));
            l.sbRecalcular->click();
        }
        l.sbMarcarTodos->click();
        l.bbBaixar->click();
        confirmou = l.bConfirmar;
    };
    // The period starts and ends exactly on the two due dates, so both ends have to be included.
    baixaReceber(kHoje.addDays(-10), kHoje.addDays(10));
    ASSERT_TRUE(confirmou) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(BaixaReceber::SaldoDoLancamento(atrasado), Money::parse("500.00"));
    // 497,50 received and 2,50 of discount take 500,00 off the 1.000,00.
    EXPECT_EQ(BaixaReceber::SaldoDoLancamento(adiantado), Money::parse("500.00"));
    EXPECT_EQ(total(adiantado, "TOTAL_DESCONTO"), Money::parse("2.50"));
}

}  // namespace
