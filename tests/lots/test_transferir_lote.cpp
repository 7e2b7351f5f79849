// The lot transfer, opened as the general client form's lot tab opens it: the opener's checks,
// the window's three refusals, the transfer of the unpaid lot instalments in one transaction.
#include "tests/lots/LotesFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>

#include "formparts/DialogosLotes.h"
#include "lots/uTransferirLoteCliente.h"
#include "platform/ValidateEdit.h"

using namespace lotes_teste;

namespace {

// Each test follows one path: SetUp fills the tables, listaDaAna makes lot (1, 23) the current
// row, conduz says what the user does in the window, and AbrirTransferirLoteCliente runs it all.
// The dialog hook calls conduz while the window counts as open, so whatever conduz does happens
// between the display of the lot and the return of the opener.
class TransferenciaTest : public LotesTest {
protected:
    void SetUp() override
    {
        LotesTest::SetUp();
        // Lot (1, 23) starts as Ana's with status V, the state nadaMudou looks for afterwards. The
        // quote in B'1 checks that the block name gets through to the window unharmed.
        lote(1, 23, kAna, "V", "50000.00", "10000.00", "40000.00", 40, "5.00", 23, "B'1");
        lote(12, 3, kAna);  // the same number 123, another sale of the same client
        // The arguments after the client are due date, value, amount paid, kind, development, lot
        // and instalment number. This one is fully paid, so it adds nothing to the balance and
        // must stay with Ana.
        pago = receber(123, kAna, QDate(2026, 2, 10), "1000.00", "1000.00", "L", 1, 23, 1);
        // Partly paid: 300.00 less 100.00 leaves 200.00 in the sale's balance, yet a transfer must
        // leave it with Ana.
        parcial = receber(123, kAna, QDate(2026, 3, 10), "300.00", "100.00", "L", 1, 23, 2);
        // The two instalments without any payment are the ones a transfer moves, together 2000.00.
        abertos = {receber(123, kAna, QDate(2026, 5, 10), "1000.00", "0", "L", 1, 23, 3),
                   receber(123, kAna, QDate(2026, 6, 10), "1000.00", "0", "L", 1, 23, 4)};
        // Same sale and unpaid, but of kind M instead of L. Its 500.00 counts in the balance shown
        // by the window and still does not move.
        manual = receber(123, kAna, QDate(2026, 5, 20), "500.00", "0", "M", 1, 23, 1);
        // It shares the number 123 but is linked to lot (12, 3). A selection by number alone would
        // move it too, so it guards the use of the link.
        outroLote = receber(123, kAna, QDate(2026, 5, 10), "800.00", "0", "L", 12, 3, 1);
        // This hook stands in for the modal loop. It returns 0 for a dialog of another type, and
        // otherwise runs FormShow by hand, drives the window and hands back its result.
        dialogs->onShowModal = [this](QDialog* d) {
            auto* f = qobject_cast<TfTransferirLoteCliente*>(d);
            if (!f) return 0;
            f->FormShow();
            // The labels are copied before conduz runs, so janela holds what the user saw on
            // opening, whatever the test then changes. The tests read it by position, so the order
            // here matters.
            janela = {f->lblCliente->text(), f->lblEmpreendimento->text(), f->lblQuadra->text(), f->lblLote->text(), f->edtSaldo->text()};
            if (conduz) conduz(*f);
            return f->result();
        };
    }
    // The client's lots as the lot tab lists them, on lot (1, 23).
    void listaDaAna()
    {
        // A failed ASSERT in this helper leaves only the helper, not the calling test, which would
        // then go on without the right current row.
        ASSERT_TRUE(m().SelecionarConsulta_LT_Lotes(
            SqlFragment(" and L.ID_EMPRESA=? and CLI.ID=? Order By  E.ID,L.ID,L.QUADRA,L.LOTE_NUM", {1, kAna})));
        // The opener gets the client but no lot key, so the row located here decides which lot is
        // transferred. Ana has two lots, hence the explicit Locate on both key fields.
        ASSERT_TRUE(m().cdsConsulta_LT_Lote->Locate("ID_EMPREENDIMENTO;ID", {1, 23}));
    }
    // Gives the owner of every receivable in ID order as one comma-separated string, so a single
    // comparison shows whether any row changed hands.
    QString donos() const
    {
        QStringList l;
        QSqlQuery q(DMServer->Conexao());
        q.exec("select ID_CLIENTE from LANCAMENTO_A_RECEBER order by ID");
        while (q.next()) l << q.value(0).toString();
        return l.join(',');
    }
    // Checks that lot, receivables and transfer table are as SetUp left them. It suits only tests
    // that add no receivable, since it expects exactly the six created there.
    void nadaMudou()
    {
        EXPECT_EQ(value("select ID_CLIENTE from LT_LOTE where ID_EMPREENDIMENTO = 1 and ID = 23").toInt(), kAna);
        // The status is trimmed so that padding of the column cannot make the comparison fail.
        EXPECT_EQ(value("select STATUS from LT_LOTE where ID_EMPREENDIMENTO = 1 and ID = 23").toString().trimmed(), QStringLiteral("V"));
        // Six is the count of receivables from SetUp: the paid one, the partly paid one, the two
        // open ones, the manual one and that of the other lot.
        EXPECT_EQ(donos(), QStringList(6, QString::number(kAna)).join(','));
        EXPECT_EQ(value("select count(*) from TRANSF_LOTE_CLIENTE").toInt(), 0);
    }

    // IDs returned by receber, kept so that the tests can ask for the owner of each receivable by
    // itself.
    int pago = 0, parcial = 0, manual = 0, outroLote = 0;
    QList<int> abertos;
    QStringList janela;
    // The user's actions for one opening. It may stay empty, as in the opener's refusals; the hook
    // tests for that before calling it.
    std::function<void(TfTransferirLoteCliente&)> conduz;
};

}  // namespace

TEST_F(TransferenciaTest, TheOpenerRefusesAnEmptyListAndALotWithoutBalance)
{
    // Carla owns no lot at this point, so the selection returns false and leaves the opener with
    // an empty list.
    ASSERT_FALSE(m().SelecionarConsulta_LT_Lotes(SqlFragment(" and L.ID_EMPRESA=? and CLI.ID=?", {1, kCarla})));
    EXPECT_FALSE(AbrirTransferirLoteCliente(nullptr, kCarla, "CARLA"));
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("Atenção...\nNenhum Registro para ser Transferido."));

    // Setting the paid total to the full value brings the balance of both sales to zero, as both
    // carry number 123. The list is loaded only after this, so the opener works on the settled
    // figures.
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = VALOR where NUM_NOTA = 123");
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber));
    listaDaAna();
    EXPECT_FALSE(AbrirTransferirLoteCliente(nullptr, kAna, "ANA"));
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("Atenção...\nNão existe saldo para ser transferido."));
    EXPECT_EQ(value("select count(*) from TRANSF_LOTE_CLIENTE").toInt(), 0);
}

TEST_F(TransferenciaTest, TheThreeRefusalsInOrderWriteNothing)
{
    listaDaAna();
    // Set to 3 only at the end of the lambda; the check after the opener proves that all three
    // clicks really ran.
    int passo = 0;
    conduz = [&](TfTransferirLoteCliente& f) {
        f.bbGravarClick();  // no client chosen ("*")
        f.edtCodigoCliente->setText(QString::number(kAna));
        f.bbGravarClick();  // the same client
        f.edtCodigoCliente->setText(QString::number(kBruno));
        // The answer is queued right before the one click that gets as far as the question; the
        // first two clicks are refused before anything is asked.
        dialogs->answers.push_back(int(ModalResult::No));
        f.bbGravarClick();  // not confirmed
        passo = 3;
    };
    // True here means that the window was opened, not that a lot was transferred: nothing is
    // written in this test.
    ASSERT_TRUE(AbrirTransferirLoteCliente(nullptr, kAna, "ANA"));
    ASSERT_EQ(passo, 3);
    const QStringList t = dialogs->texts();
    const QStringList esperado = {QStringLiteral("Atenção...\nO Cliente destino de ser informado."),
                                  QStringLiteral("Atenção...\nNão é permitido transferir lote para o mesmo cliente."),
                                  QStringLiteral("Deseja realmente transferir o Lote entre os Clientes ?"),
                                  QStringLiteral("Operação abortada !!!")};
    int i = 0;
    // The index moves on only when a text equals the next one expected. Other messages may come in
    // between, but a missing or misplaced refusal leaves i below 4.
    for (const QString& s : t)
        if (i < esperado.size() && s == esperado[i]) ++i;
    EXPECT_EQ(i, esperado.size()) << t.join(" | ").toStdString();
    // what the window showed of the chosen lot
    EXPECT_EQ(janela.value(0), QString::number(kAna) + "-ANA");
    EXPECT_EQ(janela.value(1), QStringLiteral("1-JARDIM UM"));
    EXPECT_EQ(janela.value(2), QStringLiteral("B'1"));
    // Lot number 23 is shown padded to three digits.
    EXPECT_EQ(janela.value(3), QStringLiteral("023"));
    // The balance is 200.00 left of the partly paid instalment, 2 x 1000.00 open and 500.00
    // manual. The 800.00 of the other lot is not in it.
    EXPECT_EQ(janela.value(4), QStringLiteral("2.700,00"));
    nadaMudou();
}

TEST_F(TransferenciaTest, ATransferMovesOnlyTheFormerBuyersUnpaidLotInstalmentsOfTheSale)
{
    listaDaAna();
    conduz = [&](TfTransferirLoteCliente& f) {
        // Bruno's code is typed and the save handler called directly. No answer is queued for the
        // confirmation, so the test relies on the default answer of the dialog fixture to go
        // ahead.
        f.edtCodigoCliente->setText(QString::number(kBruno));
        f.MemoObs->setPlainText("cessão de direitos");
        f.bbGravarClick();
    };
    ASSERT_TRUE(AbrirTransferirLoteCliente(nullptr, kAna, "ANA"));
    EXPECT_TRUE(dialogs->sawText("Operação de transferência efetuada com sucesso !!!")) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(value("select ID_CLIENTE from LT_LOTE where ID_EMPREENDIMENTO = 1 and ID = 23").toInt(), kBruno);
    // The status goes from V to T together with the change of owner.
    EXPECT_EQ(value("select STATUS from LT_LOTE where ID_EMPREENDIMENTO = 1 and ID = 23").toString().trimmed(), QStringLiteral("T"));
    // The other lot has the same number 123, so its owner shows that the update used the full key.
    EXPECT_EQ(value("select ID_CLIENTE from LT_LOTE where ID_EMPREENDIMENTO = 12 and ID = 3").toInt(), kAna);
    for (int id : abertos) EXPECT_EQ(value("select ID_CLIENTE from LANCAMENTO_A_RECEBER where ID = ?", {id}).toInt(), kBruno);
    // These four must stay with Ana, each for its own reason: paid, partly paid, not of kind L,
    // and linked to another lot.
    for (int id : {pago, parcial, manual, outroLote})
        EXPECT_EQ(value("select ID_CLIENTE from LANCAMENTO_A_RECEBER where ID = ?", {id}).toInt(), kAna) << id;
    EXPECT_EQ(value("select count(*) from TRANSF_LOTE_CLIENTE").toInt(), 1);
    EXPECT_EQ(value("select ID_CLIENTE_ANTIGO from TRANSF_LOTE_CLIENTE").toInt(), kAna);
    EXPECT_EQ(value("select ID_CLIENTE_NOVO from TRANSF_LOTE_CLIENTE").toInt(), kBruno);
    // The row is compared as lot ID, development ID and lot number joined by slashes.
    EXPECT_EQ(value("select ID_LOTE || '/' || ID_EMPREENDIMENTO || '/' || LOTE_NUM from TRANSF_LOTE_CLIENTE").toString(),
              QStringLiteral("23/1/23"));
    // What was passed on: the two unpaid instalments; the partly paid one and the receivable
    // that is no instalment stay owed by the former buyer (the window showed the sale's 2.700,00).
    EXPECT_EQ(money("select VALOR_TRANSFERIDO from TRANSF_LOTE_CLIENTE"), M("2000"));
    EXPECT_EQ(value("select OBS from TRANSF_LOTE_CLIENTE").toString(), QStringLiteral("cessão de direitos"));
    // An exact time can be expected only because the fixture fixes the clock at 10:20:30 on kHoje.
    EXPECT_EQ(value("select DATA_ALT from TRANSF_LOTE_CLIENTE").toDateTime(), QDateTime(kHoje, QTime(10, 20, 30)));
    EXPECT_EQ(value("select ID_EMPRESA from TRANSF_LOTE_CLIENTE").toInt(), 1);
    // the opener reloaded the former buyer's lots: only the other sale is left
    EXPECT_EQ(m().cdsConsulta_LT_Lote->RecordCount(), 1);
    EXPECT_EQ(m().cdsConsulta_LT_Lote->FieldByName("ID_EMPREENDIMENTO").AsInteger(), 12);
}

// An instalment without link row whose number both of the buyer's lots give (1 and 23, 12 and 3)
// belongs to neither for sure: it stays with her, and nothing of it is passed on. Without the
// other lot it is the sale's own, and it goes.
TEST_F(TransferenciaTest, AnUnlinkedInstalmentGoesOnlyWhenItsNumberNamesOneLotOfTheBuyer)
{
    // Both passes share one database, so each first puts back what the previous one changed before
    // it sets up its own case.
    for (bool outroLoteDela : {true, false}) {
        SCOPED_TRACE(outroLoteDela);
        // The amount is later read without a filter, so a transfer row left from the first pass
        // would confuse the second.
        exec("delete from TRANSF_LOTE_CLIENTE");
        exec("update LT_LOTE set ID_CLIENTE = ?, STATUS = 'V'", {kAna});
        exec("update LANCAMENTO_A_RECEBER set ID_CLIENTE = ?", {kAna});
        // This must follow the update that gives every lot back to Ana, or it would be undone.
        // With lot (12, 3) at Carla, number 123 names just one lot of Ana's.
        if (!outroLoteDela) exec("update LT_LOTE set ID_CLIENTE = ? where ID_EMPREENDIMENTO = 12 and ID = 3", {kCarla});
        // Development and lot are given as 0, which leaves the instalment without a link; only its
        // number ties it to a lot.
        const int solto = receber(123, kAna, QDate(2026, 7, 10), "400.00", "0", "L", 0, 0, 5);
        listaDaAna();
        conduz = [&](TfTransferirLoteCliente& f) {
            f.edtCodigoCliente->setText(QString::number(kBruno));
            f.bbGravarClick();
        };
        dialogs->clear();
        ASSERT_TRUE(AbrirTransferirLoteCliente(nullptr, kAna, "ANA")) << dialogs->texts().join(" | ").toStdString();
        EXPECT_EQ(value("select ID_CLIENTE from LANCAMENTO_A_RECEBER where ID = ?", {solto}).toInt(), outroLoteDela ? kAna : kBruno);
        // The 400.00 of the unlinked instalment is added only when it moves: 2 x 1000.00 + 400.00
        // = 2400.00.
        EXPECT_EQ(money("select VALOR_TRANSFERIDO from TRANSF_LOTE_CLIENTE"), outroLoteDela ? M("2000") : M("2400"));
        for (int id : abertos) EXPECT_EQ(value("select ID_CLIENTE from LANCAMENTO_A_RECEBER where ID = ?", {id}).toInt(), kBruno);
        // Left in place, this instalment would be reset to Ana and move in the second pass along
        // with the new one, giving 2800.00 instead of 2400.00.
        exec("delete from LANCAMENTO_A_RECEBER where ID = ?", {solto});
    }
}

// Another station gave the lot to Carla while the window was up: nothing is transferred, and
// neither the lot nor any receivable goes to Bruno.
TEST_F(TransferenciaTest, ALotChangedAtAnotherStationIsNotTransferred)
{
    listaDaAna();
    conduz = [&](TfTransferirLoteCliente& f) {
        // The list row behind the window still names Ana while the table already names Carla, so
        // the save has to compare against the database and not against what it loaded.
        exec("update LT_LOTE set ID_CLIENTE = ? where ID_EMPREENDIMENTO = 1 and ID = 23", {kCarla});
        f.edtCodigoCliente->setText(QString::number(kBruno));
        dialogs->clear();
        f.bbGravarClick();
        // The confirmation flag must stay false after the refusal, so that nothing treats the
        // window as having completed a transfer.
        EXPECT_FALSE(f.bConfirmar);
    };
    AbrirTransferirLoteCliente(nullptr, kAna, "ANA");
    EXPECT_TRUE(dialogs->sawText("Atenção...\nEste lote foi alterado em outra estação; confira e repita a operação."))
        << dialogs->texts().join(" | ").toStdString();
    EXPECT_FALSE(dialogs->sawText("Operação de transferência efetuada com sucesso !!!"));
    // The lot must stay with Carla; neither Bruno nor a return to Ana may overwrite the other
    // station's change.
    EXPECT_EQ(value("select ID_CLIENTE from LT_LOTE where ID_EMPREENDIMENTO = 1 and ID = 23").toInt(), kCarla);
    EXPECT_EQ(donos(), QStringList(6, QString::number(kAna)).join(','));
    EXPECT_EQ(value("select count(*) from TRANSF_LOTE_CLIENTE").toInt(), 0);
}

TEST_F(TransferenciaTest, AFailureAtTheTransferRowChangesNothing)
{
    // The trigger raises an exception on every insert into TRANSF_LOTE_CLIENTE, which makes the
    // recording of the transfer fail while the rest of the work is valid.
    db->Exec(QStringList{"CREATE EXCEPTION E_TESTE_TRANSF 'transferencia recusada pelo teste'",
                         "CREATE TRIGGER TR_TESTE_TRANSF FOR TRANSF_LOTE_CLIENTE ACTIVE BEFORE INSERT POSITION 9 AS "
                         "BEGIN EXCEPTION E_TESTE_TRANSF; END"});
    TDataSetProvider::EstruturaAlterada();
    listaDaAna();
    conduz = [&](TfTransferirLoteCliente& f) {
        f.edtCodigoCliente->setText(QString::number(kBruno));
        f.bbGravarClick();
    };
    ASSERT_TRUE(AbrirTransferirLoteCliente(nullptr, kAna, "ANA"));
    EXPECT_TRUE(dialogs->sawText("Ocorreu um erro ao gravar registro")) << dialogs->texts().join(" | ").toStdString();
    EXPECT_FALSE(dialogs->sawText("efetuada com sucesso"));
    // Any change to the lot or the instalments made before the refused insert must be rolled back
    // with it; otherwise Bruno would own a lot with no record of the transfer.
    nadaMudou();
}

// Another station takes the payment of instalment 3 while the window is up, before "Processar".
// That money is Ana's: the paid instalment stays with her, only instalment 4 goes, and the
// transfer row records the 1.000,00 Bruno now owes, not the 2.700,00 the window showed.
TEST_F(TransferenciaTest, AnInstalmentPaidAtAnotherStationWhileTheWindowIsUpStaysWithTheFormerBuyer)
{
    listaDaAna();
    // A connection of its own gives the payment its own transaction, as a real second station
    // would have.
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_transf");
    conduz = [&](TfTransferirLoteCliente& f) {
        // The payment arrives after the window has shown its balance and before the click, so the
        // save must read the instalments again.
        pagaNaOutraEstacao(outra, abertos[0]);
        f.edtCodigoCliente->setText(QString::number(kBruno));
        f.bbGravarClick();
    };
    ASSERT_TRUE(AbrirTransferirLoteCliente(nullptr, kAna, "ANA"));
    EXPECT_TRUE(dialogs->sawText("Operação de transferência efetuada com sucesso !!!")) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(value("select ID_CLIENTE from LANCAMENTO_A_RECEBER where ID = ?", {abertos[0]}).toInt(), kAna);
    EXPECT_EQ(value("select ID_CLIENTE from LANCAMENTO_A_RECEBER where ID = ?", {abertos[1]}).toInt(), kBruno);
    // Counts what Bruno owes from the receivables themselves, so the recorded amount below is
    // checked against the rows that really moved.
    EXPECT_EQ(money("select coalesce(sum(VALOR - TOTAL_PAGO), 0) from LANCAMENTO_A_RECEBER where ID_CLIENTE = ?", {kBruno}), M("1000"));
    EXPECT_EQ(money("select VALOR_TRANSFERIDO from TRANSF_LOTE_CLIENTE"), M("1000"));
}

// A transferred lot passes on again, from Bruno to Carla, opened from Bruno's lot list: the open
// instalments follow the lot, what Ana paid stays hers, and each transfer row records its own
// owners and the 2.000,00 that changed hands.
TEST_F(TransferenciaTest, ATransferredLotPassesOnAgainWithItsOpenInstalments)
{
    struct Passo { int de; const char* nome; int para; };
    // The second pass starts from the result of the first: the lot now belongs to Bruno and has
    // status T, which must not keep it from being listed or transferred again.
    for (const Passo& p : {Passo{kAna, "ANA", kBruno}, Passo{kBruno, "BRUNO", kCarla}}) {
        SCOPED_TRACE(p.nome);
        ASSERT_TRUE(m().SelecionarConsulta_LT_Lotes(
            SqlFragment(" and L.ID_EMPRESA=? and CLI.ID=? Order By  E.ID,L.ID,L.QUADRA,L.LOTE_NUM", {1, p.de})));
        ASSERT_TRUE(m().cdsConsulta_LT_Lote->Locate("ID_EMPREENDIMENTO;ID", {1, 23}));
        conduz = [&](TfTransferirLoteCliente& f) {
            f.edtCodigoCliente->setText(QString::number(p.para));
            f.bbGravarClick();
        };
        // Without this, the success message of the first pass would also satisfy the check in the
        // second.
        dialogs->clear();
        ASSERT_TRUE(AbrirTransferirLoteCliente(nullptr, p.de, p.nome));
        EXPECT_TRUE(dialogs->sawText("Operação de transferência efetuada com sucesso !!!")) << dialogs->texts().join(" | ").toStdString();
    }
    EXPECT_EQ(value("select ID_CLIENTE from LT_LOTE where ID_EMPREENDIMENTO = 1 and ID = 23").toInt(), kCarla);
    EXPECT_EQ(value("select STATUS from LT_LOTE where ID_EMPREENDIMENTO = 1 and ID = 23").toString().trimmed(), QStringLiteral("T"));
    for (int id : abertos) EXPECT_EQ(value("select ID_CLIENTE from LANCAMENTO_A_RECEBER where ID = ?", {id}).toInt(), kCarla);
    for (int id : {pago, parcial, manual, outroLote})
        EXPECT_EQ(value("select ID_CLIENTE from LANCAMENTO_A_RECEBER where ID = ?", {id}).toInt(), kAna) << id;
    QStringList rows;
    QSqlQuery q(DMServer->Conexao());
    q.exec("select ID_CLIENTE_ANTIGO, ID_CLIENTE_NOVO, VALOR_TRANSFERIDO from TRANSF_LOTE_CLIENTE order by ID");
    while (q.next()) rows << QStringLiteral("%1>%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(Money::fromSqlText(q.value(2).toString()).toSqlText(2));
    // Placeholder %2 appears twice, so Bruno must be the new owner in the first row and the former
    // owner in the second.
    EXPECT_EQ(rows.join(' '), QStringLiteral("%1>%2:2000.00 %2>%3:2000.00").arg(kAna).arg(kBruno).arg(kCarla));
}
