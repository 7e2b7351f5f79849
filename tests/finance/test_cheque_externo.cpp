// The received-cheque form: the ordered save checks, the documents and the duplicate check
// over every company, the client choice, passing on and deleting a cheque.
#include "tests/finance/ChequesRecebidosFixture.h"
#include "tests/support/TextoLongoNaTabela.h"
#include "data/TomaRegistro.h"
#include <QSqlError>
#include <QSqlQuery>

#include <QComboBox>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/Screenshot.h"
#include "platform/report/ReportPreview.h"

using namespace cheques_recebidos_teste;

namespace {

// Drives the received-cheque form and the ChequesRecebidos functions behind it against a test
// database, then judges the result by the dialog text, the stored rows and flags and often the
// audit log. The tests put cheques in with cheque(), whose first argument is the company, and open
// the form with abre() or, on a given cheque, abreNo(). The dialogs object keeps the texts shown,
// so it is cleared before an action whose message matters. Later suites cover passing on,
// deleting, printing and the information box, some with a second connection that plays another
// station.
class CadChequeExterno : public ChequesRecebidosTest {
protected:
    // Writes to the dataset field and not by keystrokes, so the form must already be inserting or
    // editing; callers trigger ac_incluir or ac_alterar first, or go on after a refused save,
    // which leaves the record open.
    void poe(TfCadCheque_Externo& f, const char* campo, const QVariant& v)
    {
        f.DsPrinc()->FieldByName(QString::fromLatin1(campo)).SetValue(v);
    }
    // Empties the recorded dialogs before saving, so the text returned belongs to this save alone.
    // An empty result means the save showed nothing, which the tests take as success.
    QString salva(TfCadCheque_Externo& f)
    {
        dialogs->clear();
        f.ac_salvar->trigger();
        return dialogs->lastText();
    }
    // A new cheque with every field the checks ask for.
    void preenche(TfCadCheque_Externo& f, const QString& cpf, int numero)
    {
        // NUM_NOTA and EMISSAO are not set below because the insert itself gives them values; the
        // test of the check order has to clear both before their checks can refuse.
        f.ac_incluir->trigger();
        poe(f, "ID_BANCO", 1);
        poe(f, "ID_CLIENTE", 300);
        poe(f, "ID_VENDEDOR", 7);
        poe(f, "AGENCIA", "0101");
        poe(f, "NUM_CONTA", "5566");
        poe(f, "CORRENTISTA", "jose da silva");
        // An empty cpf leaves the document open, for tests that type it into the edit or let the
        // chosen client supply it.
        poe(f, "CPF", cpf);
        poe(f, "NUM_CHEQUE", numero);
        f.DsPrinc()->FieldByName("VENCIMENTO").SetAsDate(kHoje);
        poe(f, "VALOR", "250.00");
    }
};

// Saves the same record again and again with one more field put right each time. As a save reports
// just the first check that fails, the row of messages proves the order, and two swapped checks
// would break the steps around them.
TEST_F(CadChequeExterno, TheThirteenChecksComeInTheirOrderAndAnEqualDueDateIsAccepted)
{
    auto f = abre();
    f->ac_incluir->trigger();
    ASSERT_TRUE(f->bInserindo);
    EXPECT_EQ(f->DsPrinc()->FieldByName("EMISSAO").AsDate(), kHoje);
    EXPECT_EQ(f->DsPrinc()->FieldByName("CH_DEVOLVIDO").AsString().trimmed(), "N");
    // The pass-on tab stays hidden while the cheque is being inserted, since a pass-on row points
    // to the ID of a stored cheque; it must appear after the save at the end of this test.
    EXPECT_FALSE(f->PaginaExtra->isTabVisible(f->PaginaExtra->indexOf(f->tsRepasse)));
    // Takes away the values the insert filled in, otherwise the checks for the invoice number and
    // the issue date would pass unseen and their two steps would fail.
    poe(*f, "NUM_NOTA", QVariant());
    f->DsPrinc()->FieldByName("EMISSAO").Clear();
    // Each step mends the check that refused last; the next one in the order refuses.
    struct Passo { const char* campo; QVariant valor; const char* mensagem; };
    // The message in a row is the one expected after that row's value is set. NUM_NOTA 0 counts as
    // filled in, because the next refusal is about the issue date. A due date of yesterday is
    // refused against today's issue date, today's is accepted, and a VALOR of 0 gets another
    // message than an empty one.
    const Passo passos[] = {
        {nullptr, {}, "Atenção...\nÉ necessário informar o Banco."},
        {"ID_BANCO", 1, "Atenção...\nÉ necessário informar o Cliente."},
        {"ID_CLIENTE", 300, "Atenção...\nÉ necessário informar o Vendedor."},
        {"ID_VENDEDOR", 7, "Atenção...\nÉ necessário informar a Agência."},
        {"AGENCIA", "0101", "Atenção...\nÉ necessário informar a Conta Bancária."},
        {"NUM_CONTA", "5566", "Atenção...\nÉ necessário informar o Correntista."},
        {"CORRENTISTA", "JOSE", "Atenção...\nÉ necessário informar o CPF ou CNPJ."},
        {"CPF", kCPF, "Atenção...\nÉ necessário informar o Nº do Cheque."},
        {"NUM_CHEQUE", 1001, "Atenção...\nÉ necessário informar o Nº da Nota Fiscal/Cupom correspondente."},
        {"NUM_NOTA", 0, "Atenção...\nÉ necessário informar a Data de Emissão."},
        {"EMISSAO", kHoje, "Atenção...\nÉ necessário informar a Data do Vencimento."},
        {"VENCIMENTO", kHoje.addDays(-1), "Atenção...\nA Data do Vencimento deve ser maior ou igual a data de Emissão do Cheque."},
        {"VENCIMENTO", kHoje, "Atenção...\nO Valor do Cheque deve ser preenchido."},
        {"VALOR", "0", "Atenção...\nO Valor do Cheque deve ser maior que zero ( 0 )."},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.mensagem);
        // The first row names no field, so it saves the new record as the insert left it.
        if (p.campo) poe(*f, p.campo, p.valor);
        EXPECT_EQ(salva(*f), QString::fromUtf8(p.mensagem));
        // A refusal has to leave the dataset open for editing, because the next step writes its
        // correction into the same record.
        EXPECT_TRUE(EmEdicaoDataSet(f->DsPrinc()));
    }
    EXPECT_EQ(count("CHEQUE_EXTERNO where NUM_CHEQUE = 1001"), 0);
    poe(*f, "VALOR", "250.00");
    salva(*f);
    // The equal dates show that the due date may be the day of issue. The company and the
    // CH_REPASSADO flag were not set by the test, so the form has to supply them.
    EXPECT_EQ(count("CHEQUE_EXTERNO where NUM_CHEQUE = 1001 and EMISSAO = VENCIMENTO and CH_REPASSADO = 'N' and ID_EMPRESA = 1"), 1);
    // The exact match needs Clock::Now() to give the same instant during the save and here.
    EXPECT_EQ(value("select DATA_ALT from CHEQUE_EXTERNO where NUM_CHEQUE = 1001").toDateTime(), Clock::Now());
    EXPECT_FALSE(f->bInserindo);
    EXPECT_TRUE(f->PaginaExtra->isTabVisible(f->PaginaExtra->indexOf(f->tsRepasse)));
    // A single insert entry: the refused attempts before it left nothing in the log.
    EXPECT_EQ(logs("I").size(), 1);
}

TEST_F(CadChequeExterno, ABadDocumentIsRefusedAndTheSameChequeOfAnotherCompanyIsADuplicate)
{
    // Belongs to company 2 and has another value than the 250.00 that preenche sets, so neither
    // the company nor the value may count when duplicates are looked for.
    const int outro = cheque(2, kCPF, 1001, "80.00");
    auto f = abre();
    struct Caso { const char* campo; QString valor; QString mensagem; };
    // Both documents are wrong only in the last check digit: 111.444.777-35 and 11.222.333/0001-81
    // would be valid. This reaches the digit calculation and not just a check of length or mask.
    const Caso casos[] = {
        {"CPF", "111.444.777-36", "Atenção...\nO CPF digitado é inválido."},
        {"CNPJ", "11.222.333/0001-82", "Atenção...\nO CNPJ digitado é inválido."},
    };
    for (const Caso& c : casos) {
        // The CNPJ case keeps the valid kCPF, so only the CNPJ can cause its refusal, and number
        // 2002 matches no stored cheque.
        preenche(*f, c.campo == QLatin1String("CPF") ? c.valor : kCPF, 2002);
        if (QLatin1String(c.campo) == QLatin1String("CNPJ")) poe(*f, "CNPJ", c.valor);
        EXPECT_EQ(salva(*f), c.mensagem);
        // Drops the refused record, so the next round starts from a new insert.
        f->ac_cancelar->trigger();
    }
    // Bank, branch, account, number and CPF of company 2's cheque.
    preenche(*f, kCPF, 1001);
    const QString m = salva(*f);
    // Compares only up to the due date label, with the ID of company 2's cheque although the form
    // works for company 1.
    EXPECT_TRUE(m.startsWith("Cheque já cadastrado :\nID : " + QString::number(outro) + "\nVencimento : ")) << m.toStdString();
    EXPECT_TRUE(m.contains("\nNome : JOSE DA SILVA")) << m.toStdString();
    EXPECT_EQ(count("CHEQUE_EXTERNO where NUM_CHEQUE = 1001"), 1);
    // Another number is no duplicate; saving that cheque again passes.
    poe(*f, "NUM_CHEQUE", 1002);
    EXPECT_EQ(salva(*f), QString());
    ASSERT_EQ(count("CHEQUE_EXTERNO where NUM_CHEQUE = 1002 and ID_EMPRESA = 1"), 1);
    f->ac_alterar->trigger();
    poe(*f, "OBS", "conferido");
    // The stored row has the same bank, branch, account, number and CPF as the record being
    // edited, so this passes only if the duplicate check leaves out the cheque's own row.
    EXPECT_EQ(salva(*f), QString());
    EXPECT_EQ(value("select OBS from CHEQUE_EXTERNO where NUM_CHEQUE = 1002").toString(), "conferido");
}

// The CPF typed as bare digits takes its mask, so it meets the cheques stored masked; a cheque
// stored before the mask, with bare digits, is still found; a document copied bare from the
// client is stored in its mask.
TEST_F(CadChequeExterno, ADocumentTypedAsBareDigitsTakesItsMaskAndMeetsTheDuplicateCheck)
{
    const int outro = cheque(2, kCPF, 1001, "80.00");
    // These are the digits of kCPFCliente without the mask, which the second part of this test
    // enters masked.
    const int antigo = cheque(1, "52998224725", 1005);
    auto f = abre();
    EXPECT_EQ(f->edtCPF->Mascara(), "999.999.999-99");
    EXPECT_EQ(f->edtCNPJ->Mascara(), "99.999.999/9999-99");
    preenche(*f, QString(), 1001);
    // The mask shows in the empty edit while the cheque is typed in.
    EXPECT_EQ(f->edtCNPJ->placeholderText(), "99.999.999/9999-99");
    // Typed as keys and not set through poe, because the mask belongs to the edit. keyClicks does
    // not leave the edit, so editingFinished is emitted by hand to stand for moving on to another
    // field.
    QTest::keyClicks(f->edtCPF, "11144477735");
    Q_EMIT f->edtCPF->editingFinished();
    EXPECT_EQ(f->edtCPF->text(), kCPF);
    QString m = salva(*f);
    EXPECT_TRUE(m.startsWith("Cheque já cadastrado :\nID : " + QString::number(outro) + "\n")) << m.toStdString();
    EXPECT_EQ(count("CHEQUE_EXTERNO where NUM_CHEQUE = 1001"), 1);
    f->ac_cancelar->trigger();

    // The reverse of the case above: the new cheque has the masked CPF and the stored one bare
    // digits, so comparing the two texts as they stand would miss the duplicate.
    preenche(*f, kCPFCliente, 1005);
    m = salva(*f);
    EXPECT_TRUE(m.startsWith("Cheque já cadastrado :\nID : " + QString::number(antigo) + "\n")) << m.toStdString();
    EXPECT_EQ(count("CHEQUE_EXTERNO where NUM_CHEQUE = 1005"), 1);
    f->ac_cancelar->trigger();

    preenche(*f, QString(), 1006);
    // No editingFinished follows this time. The save itself has to take the typed text out of the
    // edit and store it with its mask, as it does when the user saves with the cursor still in the
    // field.
    QTest::keyClicks(f->edtCPF, "11144477735");
    EXPECT_EQ(salva(*f), QString());
    EXPECT_EQ(value("select CPF from CHEQUE_EXTERNO where NUM_CHEQUE = 1006").toString(), kCPF);

    // With an empty CPF and a bare CNPJ on the client, choosing it can only bring the CNPJ, and
    // the save must store that in the masked form of kCNPJ.
    exec("update CLIENTE set CPF = '', CNPJ = '11222333000181' where ID = 300");
    preenche(*f, QString(), 1007);
    ASSERT_TRUE(f->ClienteEscolhido(300));
    EXPECT_EQ(salva(*f), QString());
    EXPECT_EQ(value("select CNPJ from CHEQUE_EXTERNO where NUM_CHEQUE = 1007").toString(), kCNPJ);
}

TEST_F(CadChequeExterno, ChoosingAClientFillsTheDrawerOnlyWhileInserting)
{
    auto f = abre();
    f->ac_incluir->trigger();
    // While inserting, the client is taken as the drawer too: its name and CPF go into the cheque
    // along with its code.
    ASSERT_TRUE(f->ClienteEscolhido(300));
    EXPECT_EQ(f->DsPrinc()->FieldByName("ID_CLIENTE").AsInteger(), 300);
    EXPECT_EQ(f->DsPrinc()->FieldByName("CPF").AsString(), kCPFCliente);
    EXPECT_EQ(f->DsPrinc()->FieldByName("CORRENTISTA").AsString(), "MARIA DA FESTA");
    EXPECT_EQ(f->edtCodigoCliente->text(), "300");
    f->ac_cancelar->trigger();

    // On a stored cheque the drawer may be someone other than the client who handed it over.
    // Choosing client 300 here changes the client code but must leave JOSE DA SILVA and his CPF
    // alone.
    const int id = cheque(1, kCPF, 3003);
    auto g = abreNo(id);
    g->ac_alterar->trigger();
    ASSERT_TRUE(g->ClienteEscolhido(300));
    EXPECT_EQ(g->DsPrinc()->FieldByName("CPF").AsString(), kCPF);
    EXPECT_EQ(g->DsPrinc()->FieldByName("CORRENTISTA").AsString(), "JOSE DA SILVA");
    // An unknown code says so and chooses nothing.
    dialogs->clear();
    g->edtCodigoCliente->setText("999");
    g->edtCodigoClienteEnter();
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro foi localizado para o codigo do Cliente informado.");
    // Still the 300 chosen before the unknown code, so a failed lookup neither clears nor replaces
    // the client.
    EXPECT_EQ(g->DsPrinc()->FieldByName("ID_CLIENTE").AsInteger(), 300);
}

TEST_F(CadChequeExterno, TheSearchTakesItsColumnModeAndFilters)
{
    const int a = cheque(1, kCPF, 4001);
    const int b = cheque(1, kCPFCliente, 4002);
    // Only b gets a guarantor and the returned flag, so the guarantor search and the filter for
    // returned cheques can tell a and b apart.
    exec("update CHEQUE_EXTERNO set AVALISTA_TERCEIRO = 'PEDRO FIADOR', CH_DEVOLVIDO = 'S' where ID = ?", {b});
    // Has the CPF and the number prefix that the cases below search for, so only the limit to the
    // current company keeps it out of their results.
    cheque(2, kCPF, 4003);
    auto f = abre();
    // Walks the dataset from first to last and gives the IDs in row order, so the comparisons
    // check the order too. It leaves the cursor at the end.
    auto ids = [&] {
        QList<int> l;
        TClientDataSet* ds = f->DsPrinc();
        for (ds->First(); !ds->Eof(); ds->Next()) l << ds->FieldByName("ID").AsInteger();
        return l;
    };
    // The numbers are positions in the form's combo boxes, so a change in the order of their items
    // breaks these cases. By the cases, mode 0 finds equal values, 1 a part of the text and 2 its
    // beginning. The prefix 400 fits 4001, 4002 and 4003; the company limit leaves a and b, and
    // filter 2 drops b, which was returned.
    struct Caso { int campo; int tipo; const char* texto; int devolvido; QList<int> esperado; };
    const Caso casos[] = {
        {4, 1, "fiador", 0, {b}},        // "Avalista/Terceiro" holds the guarantor
        {0, 0, "111.444.777-35", 0, {a}}, // equal CPF, only this company
        {2, 2, "400", 0, {a, b}},        // number beginning with
        {2, 2, "400", 2, {a}},           // not returned
        {5, 1, "55%", 0, {}},            // the wildcard is literal
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        dialogs->clear();
        f->cbxCampos->setCurrentIndex(c.campo);
        f->cboxTipoConsulta->setCurrentIndex(c.tipo);
        f->edtPesquisa->setText(QString::fromLatin1(c.texto));
        f->cboFiltroDevolvido->setCurrentIndex(c.devolvido);
        f->bbLocalizar->click();
        EXPECT_EQ(ids(), c.esperado);
        if (c.esperado.isEmpty()) EXPECT_EQ(dialogs->lastText(), "Nenhum registro foi localizado.");
        EXPECT_EQ(f->StatusPanel(1), "Quantidade de Registros : " + QString::number(c.esperado.size()));
    }
    // Leaves the search by column for the search by period, which reads the two dates set below.
    f->rgTipoPesquisa->SetItemIndex(0);
    f->cboFiltroDevolvido->setCurrentIndex(0);
    f->rgCampoPesquisa->SetItemIndex(1);
    f->dtInicio->setDate(QDate(2026, 6, 1));
    f->dtFim->setDate(QDate(2026, 6, 1));
    f->bbLocalizar->click();
    EXPECT_EQ(ids().size(), 2);
    // Only this choice changes while the day stays the same, so going from two rows to none proves
    // that it decides which date is searched.
    f->rgCampoPesquisa->SetItemIndex(0);
    f->bbLocalizar->click();
    EXPECT_TRUE(ids().isEmpty());
}

class RepasseCheque : public ChequesRecebidosTest {};

// Follows one cheque through the pass-on tab. The row in CHEQUE_EXTERNO_REPASSADO and the
// CH_REPASSADO flag on the cheque say the same thing in two places, so both are read after the
// save and again after the deletion.
TEST_F(RepasseCheque, SavingStoresTheRowAndTheFlagAndDeletingUndoesBoth)
{
    const int id = cheque(1, kCPF, 5001);
    auto f = abreNo(id);
    f->PaginaExtra->setCurrentWidget(f->tsRepasse);
    // Inserting is offered only while the cheque has no pass-on and altering only once it has one;
    // the two buttons change places after the save.
    ASSERT_TRUE(f->btRepInserir->isEnabled());
    EXPECT_FALSE(f->btRepAlterar->isEnabled());
    f->btRepInserir->click();
    EXPECT_EQ(f->edtDataRepasse->date(), kHoje);
    // The three texts are asked for in turn.
    dialogs->clear();
    f->btRepSalvar->click();
    // The two spaces after the first word are part of the form's text, and the comparison is
    // exact.
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nÉ  necessário informar o Nome para quem foi repassado.");
    f->edtNomeRepasse->setText("fornecedor joao");
    f->btRepSalvar->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nÉ  necessário informar o motivo do repasse.");
    EXPECT_EQ(count("CHEQUE_EXTERNO_REPASSADO"), 0);
    f->edtMotivoRepasse->setText("Pagamento de compra");
    f->btRepSalvar->click();
    EXPECT_EQ(dialogs->lastText(), "Registro gravado com sucesso.");
    // The name was typed in small letters and is looked for in capitals, so the save has to
    // convert it.
    EXPECT_EQ(count("CHEQUE_EXTERNO_REPASSADO where ID_CHEQUE_EXTERNO = ? and NOME_REPASSE = 'FORNECEDOR JOAO' "
                    "and DATA_REPASSE = ?",
                    {id, kHoje}),
              1);
    EXPECT_EQ(flag(id, "CH_REPASSADO"), "S");
    // The open form must show the new flag in its own dataset without being opened again. The text
    // is trimmed because the field may come padded with blanks.
    EXPECT_EQ(f->DsPrinc()->FieldByName("CH_REPASSADO").AsString().trimmed(), "S");
    EXPECT_FALSE(f->btRepInserir->isEnabled());
    EXPECT_TRUE(f->btRepAlterar->isEnabled());
    SaveScreenshot(f.get(), QStringLiteral("cheque_repasse"));

    // The delete button is reached through altering, so this click has to come first.
    f->btRepAlterar->click();
    ASSERT_TRUE(f->btRepExcluir->isEnabled());
    dialogs->clear();
    f->btRepExcluir->click();
    EXPECT_EQ(dialogs->lastText(), "Registro excluido com sucesso.");
    EXPECT_EQ(count("CHEQUE_EXTERNO_REPASSADO"), 0);
    EXPECT_EQ(flag(id, "CH_REPASSADO"), "N");
    EXPECT_EQ(logs("D").size(), 1);
}

TEST_F(RepasseCheque, AFailingFlagLeavesNeitherTheRowNorTheFlagChanged)
{
    const int id = cheque(1, kCPF, 5002);
    // Stored before updates are made to fail, because the removal tested further down needs a
    // pass-on that really exists.
    ASSERT_TRUE(ChequesRecebidos::GravaRepasse(id, {kHoje, "JOAO", "COMPRA"}));
    const int outro = cheque(1, kCPF, 5003);
    // From here on updates of CHEQUE_EXTERNO fail, so setting or clearing the flag breaks off the
    // operation. The row in the other table must then be undone with it, which needs both writes
    // in one transaction.
    falhaAoAtualizar("CHEQUE_EXTERNO");
    dialogs->clear();
    EXPECT_FALSE(ChequesRecebidos::GravaRepasse(outro, {kHoje, "JOAO", "COMPRA"}));
    EXPECT_FALSE(dialogs->shown.empty());
    EXPECT_EQ(count("CHEQUE_EXTERNO_REPASSADO where ID_CHEQUE_EXTERNO = ?", {outro}), 0);
    EXPECT_EQ(flag(outro, "CH_REPASSADO"), "N");
    EXPECT_FALSE(ChequesRecebidos::ExcluiRepasse(id));
    // The removal failed at the flag, so the deleted row has to be back; without the rollback the
    // cheque would be marked as passed on with no row to say to whom.
    EXPECT_EQ(count("CHEQUE_EXTERNO_REPASSADO where ID_CHEQUE_EXTERNO = ?", {id}), 1);
    EXPECT_EQ(flag(id, "CH_REPASSADO"), "S");
    EXPECT_FALSE(ChequesRecebidos::GravaDevolucao(outro, kHoje));
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEVOLVIDO"), 0);
}

// The audit row refused by the engine: nothing passes on and the user reads why in Portuguese.
TEST_F(RepasseCheque, ARefusalOfTheDatabaseIsToldInPortuguese)
{
    const int id = cheque(1, kCPF, 5004);
    // Makes the write to LOG the one that fails. That no pass-on row is left afterwards shows that
    // the audit entry belongs to the same transaction as the pass-on.
    exec(korva::test::TextoLongoNaTabela("LOG"));
    dialogs->clear();
    EXPECT_FALSE(ChequesRecebidos::GravaRepasse(id, {kHoje, "JOAO", "COMPRA"}));
    EXPECT_TRUE(dialogs->sawText(QString::fromUtf8(korva::test::kAvisoTextoLongo))) << dialogs->texts().join('|').toStdString();
    // The texts of the dialogs shown are joined, so wording from the database engine is caught
    // even if it came in a dialog other than the last.
    EXPECT_FALSE(korva::test::TextoDoMotor(dialogs->texts().join('|'))) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(count("CHEQUE_EXTERNO_REPASSADO where ID_CHEQUE_EXTERNO = ?", {id}), 0);
}

// Another station deposits, anticipates or passes on the cheque, or takes its pass-on or return
// back, after this station's form read it: the pass-on, its removal and the return's removal
// write nothing over it and say the record was changed at another station.
TEST_F(RepasseCheque, AChequeChangedAtAnotherStationAfterTheFormReadItIsNotPassedOnOrTakenBack)
{
    // A connection of its own, with no transaction opened, so each statement run on it is
    // committed at once and stands for a finished change at the other station.
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_cheque");
    // A failed ASSERT inside this lambda leaves only the lambda, not the test; the failure is
    // still reported.
    auto naOutra = [&](const QString& sql) {
        QSqlQuery q(outra);
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    };
    // A new pass-on of a cheque taken at the other station after the form read it.
    int numero = 5100;
    // Each of these flags alone must stop the pass-on, so each round takes a new cheque and a new
    // form.
    for (const char* coluna : {"CH_DEPOSITADO", "CH_ANTECIPADO", "CH_REPASSADO"}) {
        SCOPED_TRACE(coluna);
        const int id = cheque(1, kCPF, ++numero);
        auto f = abreNo(id);
        f->PaginaExtra->setCurrentWidget(f->tsRepasse);
        ASSERT_TRUE(f->btRepInserir->isEnabled());
        f->btRepInserir->click();
        f->edtNomeRepasse->setText("fornecedor joao");
        f->edtMotivoRepasse->setText("Pagamento de compra");
        // Has to run after the form read the cheque and before its save. Earlier, the form would
        // already know the flag; later, there would be nothing left to refuse.
        naOutra(QStringLiteral("update CHEQUE_EXTERNO set %1 = 'S' where ID = %2").arg(QString::fromLatin1(coluna)).arg(id));
        dialogs->clear();
        f->btRepSalvar->click();
        EXPECT_FALSE(dialogs->sawText("Registro gravado com sucesso.")) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(dialogs->sawText(TomaRegistro::TextoRegistroAlterado())) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(count("CHEQUE_EXTERNO_REPASSADO where ID_CHEQUE_EXTERNO = ?", {id}), 0);
        EXPECT_EQ(logs("I").size(), 0);
    }
    // A pass-on and a return the other station took back after the form showed them.
    const int id = cheque(1, kCPF, ++numero);
    // The cheque gets both a pass-on and a return, as each is taken back in turn below.
    ASSERT_TRUE(ChequesRecebidos::GravaRepasse(id, {kHoje, "JOAO", "COMPRA"}));
    ASSERT_TRUE(ChequesRecebidos::GravaDevolucao(id, kHoje));
    auto f = abreNo(id);
    f->PaginaExtra->setCurrentWidget(f->tsRepasse);
    ASSERT_TRUE(f->btRepAlterar->isEnabled());
    f->btRepAlterar->click();
    // Takes back the row and the flag together, as a complete removal leaves them, so the form is
    // out of date while the database agrees with itself.
    naOutra(QStringLiteral("delete from CHEQUE_EXTERNO_REPASSADO where ID_CHEQUE_EXTERNO = %1").arg(id));
    naOutra(QStringLiteral("update CHEQUE_EXTERNO set CH_REPASSADO = 'N' where ID = %1").arg(id));
    dialogs->clear();
    f->btRepExcluir->click();
    EXPECT_FALSE(dialogs->sawText("Registro excluido com sucesso.")) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->sawText(TomaRegistro::TextoRegistroAlterado())) << dialogs->texts().join('|').toStdString();
    naOutra(QStringLiteral("delete from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = %1").arg(id));
    naOutra(QStringLiteral("update CHEQUE_EXTERNO set CH_DEVOLVIDO = 'N' where ID = %1").arg(id));
    dialogs->clear();
    // Called without the form and with only the ID, so the function has to find out by itself that
    // the return is gone.
    EXPECT_FALSE(ChequesRecebidos::ExcluiDevolucao(id));
    EXPECT_TRUE(dialogs->sawText(TomaRegistro::TextoRegistroAlterado())) << dialogs->texts().join('|').toStdString();
    // The statements of the other station are plain SQL that writes no log entry, and the refused
    // removals must not add one.
    EXPECT_EQ(logs("D").size(), 0);
}

class ExclusaoCheque : public ChequesRecebidosTest {};

TEST_F(ExclusaoCheque, AChequeGoesWithItsRowsUnlessItWasDepositedAnticipatedOrPaidBack)
{
    // Has a pass-on and a return but no payment, so nothing stands in the way of the deletion and
    // the rows in both tables must go with the cheque.
    const int livre = cheque(1, kCPF, 6001);
    ASSERT_TRUE(ChequesRecebidos::GravaRepasse(livre, {kHoje, "JOAO", "COMPRA"}));
    ASSERT_TRUE(ChequesRecebidos::GravaDevolucao(livre, kHoje));
    {
        auto f = abreNo(livre);
        dialogs->clear();
        f->ac_excluir->trigger();
        EXPECT_EQ(dialogs->lastText(), "Registro excluido com sucesso.");
    }
    EXPECT_EQ(count("CHEQUE_EXTERNO where ID = ?", {livre}), 0);
    EXPECT_EQ(count("CHEQUE_EXTERNO_REPASSADO where ID_CHEQUE_EXTERNO = ?", {livre}), 0);
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {livre}), 0);

    // The two arguments after the value are the deposited and the anticipated flags.
    const int depositado = cheque(1, kCPF, 6002, "100.00", "S");
    const int antecipado = cheque(1, kCPF, 6003, "100.00", "N", "S");
    const int pago = cheque(1, kCPF, 6004);
    // A payment belongs to a returned cheque, so the return is put in first. Paying only 10.00 is
    // enough to block the deletion.
    devolvido(pago);
    ASSERT_GT(ChequesRecebidos::Grava(pagamento(pago, "10.00"), ChequesRecebidos::Destino::Caixa, nullptr), 0);
    const struct { int id; const char* inicio; } casos[] = {
        {depositado, "Atenção...\nEste Cheque foi Depositado"},
        {antecipado, "Atenção...\nEste Cheque foi Antecipado"},
        {pago, "Atenção...\nEste Cheque Devolvido possui pagamentos"},
    };
    for (const auto& c : casos) {
        auto f = abreNo(c.id);
        dialogs->clear();
        f->ac_excluir->trigger();
        EXPECT_TRUE(dialogs->lastText().startsWith(QString::fromUtf8(c.inicio))) << dialogs->lastText().toStdString();
        EXPECT_EQ(count("CHEQUE_EXTERNO where ID = ?", {c.id}), 1);
    }
}

// Another station pays back the returned cheque, or deposits it, while this one asks whether to
// delete it: the deletion looks again in its transaction and leaves the cheque with its rows.
TEST_F(ExclusaoCheque, AChequePaidBackOrDepositedAtAnotherStationDuringTheQuestionIsNotDeleted)
{
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_exclui_cheque");
    // The other station's write, in its own transaction: a payment comes with the paid total it makes.
    const struct {
        // One case holds the statements of one change at the other station; %1 takes the cheque's
        // ID.
        QStringList naOutra;
        // Null where no particular wording is required; that case only demands that the deletion
        // reports no success and the rows remain.
        const char* inicio;
    } casos[] = {
        {{"insert into CHEQUE_EXTERNO_DEV_PAGTO (ID, ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, "
          "DT_PAGAMENTO, VALOR) values (9001, %1, 1, 1, 1, 1, current_date, 10)",
          "update CHEQUE_EXTERNO_DEVOLVIDO set TOTAL_PAGO = TOTAL_PAGO + 10, QTD_PAGTOS = 1, DT_ULT_PAGTO = current_date "
          "where ID_CHEQUE_EXTERNO = %1 and ID_EMPRESA = 1"},
         "Atenção...\nEste Cheque Devolvido possui pagamentos"},
        {{"update CHEQUE_EXTERNO set CH_DEPOSITADO = 'S' where ID = %1"}, nullptr},
    };
    int numero = 6100;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.naOutra.join(QLatin1Char(';')).toStdString());
        const int id = cheque(1, kCPF, ++numero);
        // The cheque is returned in both cases, so there is also a row in CHEQUE_EXTERNO_DEVOLVIDO
        // that must survive the refused deletion.
        devolvido(id);
        auto f = abreNo(id);
        dialogs->clear();
        // Runs while the question is open, after the form has looked at the cheque and before it
        // deletes. The commit comes before the answer, so a second look in the deletion's
        // transaction can see the change.
        dialogs->onQuestion = [&](const QString&) {
            ASSERT_TRUE(outra.transaction());
            QSqlQuery q(outra);
            for (const QString& sql : c.naOutra) ASSERT_TRUE(q.exec(sql.arg(id))) << q.lastError().text().toStdString();
            ASSERT_TRUE(outra.commit());
        };
        f->ac_excluir->trigger();
        // The lambda holds references to id and c, which end with this round, so it must not stay
        // installed.
        dialogs->onQuestion = nullptr;
        EXPECT_FALSE(dialogs->sawText("Registro excluido com sucesso.")) << dialogs->texts().join('|').toStdString();
        if (c.inicio) EXPECT_TRUE(dialogs->sawText(QString::fromUtf8(c.inicio))) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(count("CHEQUE_EXTERNO where ID = ?", {id}), 1);
        EXPECT_EQ(count("CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}), 1);
    }
}

}  // namespace

namespace {

class ImpressaoCheque : public ChequesRecebidosTest {
protected:
    // Texts of the last report previewed. Each preview replaces them, and a test clears them when
    // older texts could satisfy its next check.
    QStringList textos;
    void SetUp() override
    {
        ChequesRecebidosTest::SetUp();
        // Receives the dialogs the form opens, copies the texts if it is a report preview and
        // answers Accepted, so no window waits for a user. It is set after the base SetUp, which
        // prepares the fixture first.
        outro = [this](QDialog* d) {
            if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) textos = p->document().texts();
            return int(QDialog::Accepted);
        };
    }
    // Looks for the part inside each text. With nothing previewed it gives false, so a check that
    // something is absent means little without one beside it that finds something.
    bool viu(const QString& parte) const
    {
        for (const QString& t : textos)
            if (t.contains(parte)) return true;
        return false;
    }
};

TEST_F(ImpressaoCheque, TheListFollowsTheSearchAndTheSheetTellsThePassOnAndTheReturn)
{
    const int a = cheque(1, kCPF, 8001, "123.45");
    cheque(1, kCPFCliente, 8002, "10.00");
    ASSERT_TRUE(ChequesRecebidos::GravaRepasse(a, {kHoje, "JOAO REPASSE", "COMPRA DE BALOES"}));
    ASSERT_TRUE(ChequesRecebidos::GravaDevolucao(a, QDate(2026, 5, 9)));
    auto f = abre();
    // No search has been made yet, so the list has no rows and printing must say so and not open
    // an empty report.
    dialogs->clear();
    f->ac_imprimir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro a ser visualizado.");
    f->cbxCampos->setCurrentIndex(0);
    f->cboxTipoConsulta->setCurrentIndex(0);
    f->edtPesquisa->setText(kCPF);
    // The equal CPF finds only the first cheque, so its 123.45 is printed as 123,45 and the 10,00
    // of the other one must be missing.
    f->bbLocalizar->click();
    f->ac_imprimir->trigger();
    EXPECT_TRUE(viu("MARIA DA FESTA"));
    EXPECT_TRUE(viu("123,45"));
    EXPECT_FALSE(viu("10,00"));

    ASSERT_TRUE(f->DsPrinc()->Locate("ID", a));
    // Viewing the cheque first makes the same print action give the sheet of that one cheque, with
    // its pass-on and return, and not the list.
    f->ac_visualizar->trigger();
    textos.clear();
    f->ac_imprimir->trigger();
    EXPECT_TRUE(viu("O Cheque foi repassado para terceiros."));
    EXPECT_TRUE(viu("Repassado para: JOAO REPASSE"));
    EXPECT_TRUE(viu("Motivo: COMPRA DE BALOES"));
    EXPECT_TRUE(viu("O Cheque foi devolvido em :09/05/2026"));
    // The dataset is whole again and on the cheque.
    EXPECT_FALSE(f->DsPrinc()->Filtered());
    EXPECT_EQ(f->IDCheque(), a);
}

}  // namespace

namespace {

class InformacoesCheque : public ChequesRecebidosTest {};

TEST_F(InformacoesCheque, TheBoxShowsTheFlagsAndTheAnticipationsAccountWinsOverTheDeposits)
{
    // A cheque both deposited and anticipated, as an older database may hold it: what the box
    // shows for that broken state is the case, the check of the database at the end is left out.
    korva::test::DesligaInvariantes();
    const int dep = cheque(1, kCPF, 9001, "100.00", "S");
    const int ambos = cheque(1, kCPF, 9002, "100.00", "S", "S");
    const int nada = cheque(1, kCPF, 9003);
    // The flags alone give no account number; that comes from these rows. Deposits use kConta and
    // the anticipation kOutraConta, so the number shown tells which table it was read from.
    for (int id : {dep, ambos})
        exec("insert into CHEQUE_EXTERNO_DEPOSITADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, ID_BANCO_CONTA, DATA_DEPOSITO) "
             "values (?, 1, 1, ?, '2026-05-10')",
             {id, kConta});
    exec("insert into CHEQUE_EXTERNO_ANTECIPADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, ID_BANCO_CONTA, DATA_ANTECIPADO) "
         "values (?, 1, 1, ?, '2026-05-11')",
         {ambos, kOutraConta});
    // The cheque with both rows must show 99999, the account of the anticipation, and not the
    // 12345 of its deposit. The one with neither shows an empty number.
    const struct { int id; bool depositado, antecipado; const char* conta; } casos[] = {
        {dep, true, false, "12345"}, {ambos, true, true, "99999"}, {nada, false, false, ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.conta);
        auto f = abreNo(c.id);
        EXPECT_EQ(f->chkDepositado->isChecked(), c.depositado);
        EXPECT_EQ(f->chkAntecipado->isChecked(), c.antecipado);
        EXPECT_FALSE(f->chkDevolvido->isChecked());
        EXPECT_EQ(f->lblNumContaOperacao->text(), QString::fromLatin1(c.conta));
        // isVisibleTo asks about the label within the form, so the answer does not depend on the
        // form being on screen.
        EXPECT_EQ(f->lblNumContaOperacao->isVisibleTo(f.get()), c.depositado);
    }
    // Nothing selected: nothing to view.
    auto f = abre();
    dialogs->clear();
    f->ac_visualizar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro a ser visualizado.");
}

}  // namespace
