// The lot-contract buttons and the lots tab of the general client form in the lots edition, on
// the lots fixture: every button refuses an empty list with its message, a document or note
// that does not carry the lot is told and opens no dialog, and the lots dialogs (stubbed by
// the scripted dialog service) receive the instalment's and the lot's values.
#include "tests/lots/LotesFixture.h"

#include <QPlainTextEdit>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "data/ConfiguracoesGerais.h"
#include "lots/uCalcularValorPresente.h"
#include "lots/uConsultaRefinanciamento.h"
#include "lots/uMostrar_Dados_Lotes_QuitadosAmortizados.h"
#include "lots/uReajusteIGPM.h"
#include "lots/uRenegociarDivida.h"
#include "lots/uTransferirLoteCliente.h"
#include "lots/ufrmRefinanciamento.h"
#include "platform/ValidateEdit.h"
#include "platform/report/ReportPreview.h"
#include "formparts/TRadioGroup.h"
#include "formparts/uParamRelDinamico.h"
#include "registrations/HistoricoCliente.h"
#include "registrations/LotesCliente.h"
#include "registrations/uCadClienteDizimista.h"
#include "registrations/uCadVendedor.h"
#include "shell/base/uFormBaseConsulta.h"
#include "tests/support/DigestoDeTeste.h"

namespace cliente_dizimista_lotes {

using namespace lotes_teste;

// Each test drives the real forms and never shows a dialog: the hook set in SetUp stands in for
// the modal loop and writes what it saw into the members below. GoogleTest builds a new fixture
// object for each test, so those lists start empty and escolha starts at -1. Within one test they
// accumulate, except campos and variantes, which each matching dialog overwrites.
class ClienteDizimistaLotes : public LotesTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first because the statements and the hook below work through the
        // fixture's database, data modules and dialog service.
        LotesTest::SetUp();
        // The upsert matches on ID, so it succeeds whether or not row 0 is already there.
        exec("update or insert into CLIENTETIPO (ID, DESCRICAO) values (0, 'PADRAO') matching (ID)");
        // No where clause: each client of the fixture gets salesperson 7, the same one the region
        // row below belongs to.
        exec("update CLIENTE set ID_VENDEDOR = 7");
        exec("insert into VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) values (1, 1, 7, 'REGIAO')");
        DMClient->bModuloEventos = false;
        // The value returned here is what the calling form receives as the dialog's result. Report
        // previews and the variant chooser return early, so they never appear in abertos; an empty
        // abertos therefore means that no other dialog was opened, not that no window was
        // requested.
        dialogs->onShowModal = [this](QDialog* d) {
            // The preview's document is kept so that a test can read the printed texts after the
            // click.
            if (auto* r = qobject_cast<ReportPreviewWindow*>(d)) {
                docs.push_back(r->document());
                return int(QDialog::Accepted);
            }
            // The offered variants are recorded before the choice is looked at, so a cancelled
            // chooser still leaves them in variantes. With escolha at 0 or more the radio item is
            // set and the OK handler is called directly, because no one clicks the button of a
            // dialog that is not shown.
            if (auto* x = qobject_cast<TfParamRelDinamico*>(d)) {
                variantes = x->rgTipoParam->Items();
                if (escolha < 0) return int(QDialog::Rejected);
                x->rgTipoParam->SetItemIndex(escolha);
                x->bbOKClick();
                return int(QDialog::Accepted);
            }
            // Names are appended in the order the dialogs open, including dialogs that none of the
            // casts below recognises; those leave campos as it was.
            abertos << d->objectName();
            // The fields are read at the moment the dialog would appear, after the caller has
            // filled them. The tests address campos by position: in this list of 12, position 6 is
            // the instalment label and position 10 the remaining balance, while in the refinancing
            // list of 23 the label is at 12. A value inserted in the middle shifts the indexes
            // used further down.
            if (auto* x = qobject_cast<TfRenegociarDivida*>(d))
                campos = {x->iNum_Nota, x->EditParcelaApartir->text(), x->EditParcelaAte->text(), x->EditQtdParcelasRenegociar->text(),
                          x->EditValorParcela->text(), x->lblCliente->text(), x->lblParcelaDe->text(), QString::number(x->id_Empreendimento),
                          x->sQuadra, x->sNumero_Lote, x->EditSaldoRestante->text(), x->EditTaxaDeJuros->text()};
            else if (auto* x = qobject_cast<TfCalcularValorPresente*>(d))
                campos = {x->LMensagem->text(), QString::number(x->id_Empreendimento), x->EditTaxaDeJuros->text(),
                          x->EditParcelaApartir->text(), x->EditParcelasRestante->text(), x->EditValorParcela->text(), x->sNomeCliente,
                          x->lblCliente->text(), x->lblParcelaDe->text(), x->sQuadra, x->sNumero_Lote, x->iNum_Nota_Lancamento,
                          QString::number(x->iID_Cliente), QString::number(x->iID_Empresa), x->EditTaxaDeIGPM->text(),
                          x->EdtIndiceIGMP->text(), x->bInserir ? "S" : "N", x->bPagar_Baixar ? "S" : "N"};
            else if (auto* x = qobject_cast<TfReajusteIGPM*>(d))
                campos = {x->LMensagem->text(), x->EditTaxaDeJuros->text(), x->EditParcelaInicio->text(), x->EditParcelaFim->text(),
                          x->lblCliente->text(), QString::number(x->id_Cliente), QString::number(x->id_Empreendimento), x->sQuadra,
                          x->sNumero_Lote, x->sNumDocumentoFiltro, x->iNum_Nota, x->dValor_Anterior.toPlainString(),
                          x->bInserir ? "S" : "N", x->bPagar_Baixar ? "S" : "N"};
            else if (auto* x = qobject_cast<TfrmRefinanciamento*>(d))
                campos = {x->LMensagem->text(), x->EditTaxaDeJuros->text(), x->edtTaxaAplicar->text(), x->EditParcelaApartir->text(),
                          QString::number(x->iParcela_De_geral), QString::number(x->iParcelaRestante), x->EditParcelasRestante->text(),
                          x->EditValorParcela->text(), QString::number(x->iID_Usuario), QString::number(x->iID_TipoDocumento),
                          x->sNomeCliente, x->lblCliente->text(), x->lblParcelaDe->text(), QString::number(x->id_Empreendimento),
                          x->sQuadra, x->sNumero_Lote, QString::number(x->iNum_Nota_Lancamento), QString::number(x->iID_Cliente),
                          QString::number(x->iID_Empresa), x->EditValorFinanciado->text(), x->edtTaxaUlt_IGPM->text(),
                          x->edtAnoMesIGPM_Aplicado->text(), QString::number(x->iID_Lote)};
            // The lots dialogs end as cancelled, so the caller gets the values across but is not
            // told to go on with the operation.
            return int(QDialog::Rejected);
        };
    }
    // Opens the form the way an operator does: shown, searched by code with an exact match, then
    // opened for viewing, and only then switched to the wanted tab. The rows a test inserts must
    // be in place before this call if the form is to list them on opening.
    std::unique_ptr<TfCadClienteDizimista> abre(int cliente, int aba = TfCadClienteDizimista::tsContasReceber)
    {
        auto f = std::make_unique<TfCadClienteDizimista>();
        f->SetNameMenuAction("ac_cliente");
        f->resize(1366, 610);
        f->show();
        QApplication::processEvents();
        // The field is found by its caption, so the search depends on the combo offering exactly
        // this text.
        f->cbxCampos->setCurrentIndex(f->cbxCampos->findText("Código"));
        f->cboxTipoConsulta->setCurrentIndex(tcIgual);
        f->edtPesquisa->setText(QString::number(cliente));
        f->bbLocalizar->click();
        f->ac_visualizar->trigger();
        // EXPECT and not ASSERT, because the fatal GoogleTest macros return without a value and
        // cannot be used in a function that returns the form. The dialog texts go into the
        // message, since a refused search explains itself there.
        EXPECT_EQ(DMClient->cdsCliente->FieldByName("ID").AsInteger(), cliente) << dialogs->texts().join("|").toStdString();
        f->PaginaExtra->setCurrentIndex(aba);
        // Pending events are handled before the form is returned, so that work the tab change has
        // queued is done by the time the test looks at it.
        QApplication::processEvents();
        return f;
    }
    // Instalment `parcela` of the contract of lot 23 of development 1 (note 123), linked to it.
    int parcela(int n, const char* documento = "E1-QB-L023", qint64 nota = 123)
    {
        // The number n serves twice, as the instalment number and as the months added to kHoje.
        // parcela(5) is thus instalment 5, dated five months after kHoje, and larger numbers fall
        // later.
        const int id = receber(nota, kAna, kHoje.addMonths(n), "100.00", "0", "L", 1, 23, n);
        // The document number is written afterwards by ID, which lets a test give a row a document
        // that disagrees with the lot passed to receber.
        exec("update LANCAMENTO_A_RECEBER set NUM_DOCUMENTO = ?, MES_ANO_REAJUSTE = '03/2026' where ID = ?",
             {QString::fromLatin1(documento), id});
        return id;
    }
    // Moves the cursor of the shared receivables dataset, the one the contract buttons work on, so
    // the form must already have loaded its list. A row missing from the current view fails the
    // test, but ASSERT only leaves this helper: the calling test carries on.
    static void seleciona(int id) { ASSERT_TRUE(DMClient2->cdsLancamento_A_Receber->Locate("ID", id)) << id; }
    QStringList abertos;
    // Holds the values of the last recognised dialog only. Tests clear it before a further click
    // so that values from an earlier dialog cannot pass for new ones.
    QStringList campos;
    std::vector<ReportDocument> docs;
    QStringList variantes;
    // Index of the report variant to pick; a negative value cancels the chooser.
    int escolha = -1;
};

// Bruno is used because the fixture gives him neither instalments nor lots, so each button meets
// an empty list. The table pairs the button with its exact text.
TEST_F(ClienteDizimistaLotes, EveryButtonRefusesAnEmptyListWithItsMessage)
{
    auto f = abre(kBruno);
    TPainelReceberCliente& p = *f->PainelReceber;
    struct Caso {
        QPushButton* botao;
        const char* texto;
    };
    // The comparison is exact, line breaks included: the first four texts run on after the dots,
    // the last four break the line there.
    const Caso casos[] = {
        {f->btnRenegociacao, "Atenção...Nenhum Registro para ser Calculado."},
        {f->btnQuitar, "Atenção...Nenhum Registro para ser Calculado."},
        {f->btnRefinanciamento, "Atenção...Nenhum Registro para ser Calculado."},
        {p.btnReajuste, "Atenção...Nenhum Registro para ser Reajustado."},
        {f->btnHistoricoRefinanciamento, "Atenção...\nNenhum Refinanciamento encontrado."},
        {f->btnDemonstrativo, "Atenção...\nNenhum Lote a ser visualizado."},
        {f->PainelLotes->btnTransferir, "Atenção...\nNenhum Registro para ser Transferido."},
        {f->PainelLotes->btnRelatorio, "Atenção...\nNenhum registro a ser visualizado."},
    };
    for (const Caso& c : casos) {
        // Cleared before each click, so a button that says nothing cannot pass on the message of
        // the one before it.
        dialogs->clear();
        c.botao->click();
        EXPECT_EQ(dialogs->lastText(), QString::fromUtf8(c.texto)) << c.botao->text().toStdString();
    }
    EXPECT_TRUE(abertos.isEmpty()) << abertos.join("|").toStdString();
}

TEST_F(ClienteDizimistaLotes, ADocumentOrNoteWithoutTheLotIsToldAndOpensNoDialog)
{
    // Three instalments of one lot cover the ways of naming it: a document without the lot, a good
    // document with note 0, and a document without the lot that keeps its link row.
    lote(1, 23, kAna);
    const int semLote = parcela(5, "DOC");
    const int notaRuim = parcela(6, "E1-QB-L023", 0);
    const int vinculada = parcela(7, "DOC");
    // Without their link rows only the document number and the note can name the lot.
    exec("delete from LT_LOTE_LANCAMENTO_A_RECEBER where ID_LANCAMENTO_A_RECEBER in (?, ?)", {semLote, notaRuim});
    auto f = abre(kAna);
    seleciona(semLote);
    f->btnQuitar->click();
    EXPECT_EQ(dialogs->lastText(), MensagemDocumentoSemLote("DOC"));
    // The instalment is selected again before each click, so the check does not depend on where
    // the previous action left the cursor.
    seleciona(semLote);
    f->btnRenegociacao->click();
    EXPECT_EQ(dialogs->lastText(), MensagemDocumentoSemLote("DOC"));
    seleciona(semLote);
    f->PainelReceber->btnReajuste->click();
    EXPECT_EQ(dialogs->lastText(), MensagemDocumentoSemLote("DOC"));
    seleciona(notaRuim);
    f->btnQuitar->click();
    // The document E1-QB-L023 does name the lot here; note 0 alone is enough for the refusal, and
    // the message quotes the note instead of the document.
    EXPECT_EQ(dialogs->lastText(), MensagemNotaSemLote("0"));
    EXPECT_TRUE(abertos.isEmpty()) << abertos.join("|").toStdString();
    // A link row names the lot whatever the document number says.
    seleciona(vinculada);
    f->btnQuitar->click();
    EXPECT_EQ(abertos, QStringList{"fCalcularValorPresente"}) << dialogs->texts().join("|").toStdString();
    // A one-digit note and a note with a letter in it yield no lot, while 123 yields 23, the lot
    // used above.
    EXPECT_FALSE(LeLoteDaNota("1").has_value());
    EXPECT_EQ(LeLoteDaNota("123"), 23);
    EXPECT_FALSE(LeLoteDaNota("1X3").has_value());
}

TEST_F(ClienteDizimistaLotes, TheDialogsReceiveTheInstalmentsAndTheLotsValues)
{
    lote(1, 5, kAna);  // listed first: its rate is not the sale's
    // A rate of 1.1 on lot 5 makes the two lots distinguishable: the dialogs below must show
    // 0,900000, which belongs to lot 23.
    exec("update LT_LOTE set TAXA_FINANCIAMENTO = 1.1 where ID = 5");
    lote(1, 23, kAna);
    parcela(5);
    const int sexta = parcela(6);
    parcela(7);
    auto f = abre(kAna);
    const QString cliente = QString::number(kAna) + "-ANA";

    seleciona(sexta);
    f->btnRenegociacao->click();
    // The sixth instalment is selected, yet the renegotiation starts at the fifth, the first one
    // still owed. From 5 to 40 there are 40 - 5 + 1 = 36 instalments, and the balance of 300,00 is
    // the three existing rows of 100,00.
    EXPECT_EQ(campos, (QStringList{"123", "5", "40", "36", "100,00", cliente, "Parcela: 5/40", "1", "B", "23", "300,00", "0,000000"}))
        << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(DMClient2->cdsLancamento_A_Receber->FieldByName("ID").AsInteger(), sexta) << "back on the instalment";

    campos.clear();
    seleciona(sexta);
    f->btnQuitar->click();
    // Fatal on purpose: the checks that follow index into campos, which must not be empty by then.
    ASSERT_FALSE(campos.isEmpty()) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(campos[0], "Calculo VPL");
    EXPECT_EQ(campos[1], "1");
    EXPECT_EQ(campos[2], "0,900000") << "the rate of the sale's own lot (23), not of the first one listed";
    // Unlike the renegotiation, the present value starts at the selected instalment: 6 to 40
    // leaves 40 - 6 + 1 = 35. The two closing N are bInserir and bPagar_Baixar, still off when the
    // dialog opens.
    EXPECT_EQ(campos.mid(3), (QStringList{"6", "35", "100,00", "ANA", cliente, "Parcela: 6/40", "B", "23", "123",
                                          QString::number(kAna), "1", "0,000000", "0,000000", "N", "N"}));

    campos.clear();
    seleciona(sexta);
    f->btnRefinanciamento->click();
    ASSERT_FALSE(campos.isEmpty()) << dialogs->texts().join("|").toStdString();
    // The refinancing starts at the first instalment owed as well, hence 5, 40 and 36. Position
    // 20, the last IGPM rate, is compared with itself: it keeps the later positions aligned
    // without fixing its value.
    EXPECT_EQ(campos, (QStringList{"Refinanciamento", "0,900000", "0,90", "5", "40", "36", "36", "100,00", "1", "1", "ANA", cliente,
                                   "Parcela: 5/40", "1", "B", "23", "123", QString::number(kAna), "1", "50.000,00", campos[20],
                                   "02/2026", "23"}));

    campos.clear();
    seleciona(sexta);
    f->PainelReceber->btnReajuste->click();
    // The adjustment starts at the selected instalment, 6, and ends at 18. value(11) gives an
    // empty string when the list is too short, so a missing dialog shows up as a failed comparison
    // and not as an index out of range.
    EXPECT_EQ(campos, (QStringList{"Reajuste Anual IGP-M", "1,00000", "6", "18", cliente, QString::number(kAna), "1", "B", "23",
                                   "E1-QB-L023", "123", campos.value(11), "N", "N"}));
    // The previous value is compared as an amount, so the number of decimals in its plain text
    // does not matter.
    EXPECT_EQ(Money::parse(campos.value(11)), M("100.00"));
    EXPECT_EQ(abertos, (QStringList{"fRenegociarDivida", "fCalcularValorPresente", "frmRefinanciamento", "fReajusteIGPM"}));
}

TEST_F(ClienteDizimistaLotes, TheLotsTabTotalsSoldAndAvailableLots)
{
    // The status letter decides the group: V counts as sold and D as available. Two sold lots give
    // 30.000 + 50.000 = 80.000, and the available one brings the total to 100.000. It lies in
    // development 12, so the tab is not limited to one development.
    lote(1, 5, kAna, "V", "30000.00");
    lote(1, 23, kAna, "V", "50000.00");
    lote(12, 3, kAna, "D", "20000.00");
    auto f = abre(kAna, TfCadClienteDizimista::tsLotes);
    TPainelLotesCliente& l = *f->PainelLotes;
    EXPECT_EQ((QStringList{l.lblQtdLotes->text(), l.lblTotalCusto->text(), l.lblQtdVendido->text(), l.lblTotalCustoVendido->text(),
                           l.lblQtdDisponivel->text(), l.lblTotalCustoDisponivel->text()}),
              (QStringList{"3", "R$ 100.000,00", "2", "R$ 80.000,00", "1", "R$ 20.000,00"}))
        << dialogs->texts().join("|").toStdString();
}

TEST_F(ClienteDizimistaLotes, ReversingAPaymentOfASettledContractUndoesTheSettlementInTheSameTransaction)
{
    exec("update CONFIGURACOES_GERAIS set SENHA_MASTER = ? where ID_EMPRESA = 1", {korva::test::DigestoDeTeste(financas_teste::kSenha)});
    // The settings are loaded again after the update so that the supervisor password just stored
    // is the one in force when the reversal asks for it.
    ConfigGerais::Carrega(1);
    lote(1, 23, kAna);
    const int quarta = parcela(4);
    const int quinta = parcela(5);
    const int sexta = parcela(6);
    const int mensal = receber(123, kAna, kHoje.addMonths(8), "100.00", "0", "M", 1, 23, 8);  // not a lot instalment
    // Puts the whole contract in the settled state: each instalment of note 123 was worth 100 and
    // was reduced to 60. The monthly one shares the note and is marked too, which is what makes
    // its later check meaningful.
    exec("update LANCAMENTO_A_RECEBER set IND_QUITADO = 'S', VALOR_ORIGINAL = 100, VALOR = 60 where NUM_NOTA = 123");
    exec("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, "
         "ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) values (900, ?, 1, 1, 1, 1, 0, 0, ?, 60)",
         {quinta, kHoje});
    // The totals are brought into line with the payment row inserted above: 60 paid on a value of
    // 60 leaves nothing owed.
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 60, QTD_PAGTOS = 1 where ID = ?", {quinta});
    auto f = abre(kAna);
    TPainelReceberCliente& p = *f->PainelReceber;
    // The fifth is fully paid, so it has to be looked up in the full view and not among the open
    // balances.
    p.btnMostrarTudo->click();
    seleciona(quinta);
    // Moving the cursor through seleciona is followed by an explicit load, so that the payment
    // list belongs to the fifth instalment before the reversal is requested.
    p.CarregaPagamentos();
    ASSERT_EQ(DMClient2->cdsLancamento_A_Receber_PG->RecordCount(), 1);
    dialogs->supervisorPasswords = {financas_teste::kSenha};
    p.btnEstornar->click();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0) << dialogs->texts().join("|").toStdString();
    // Reads the row straight from the database, not from the form's dataset, and packs flag and
    // value into one text such as S/60.
    auto estado = [this](int id) {
        return value("select IND_QUITADO || '/' || cast(VALOR as integer) from LANCAMENTO_A_RECEBER where ID = ?", {id}).toString();
    };
    EXPECT_EQ(estado(quarta), "S/60") << "an earlier instalment keeps its settlement";
    // From the reversed instalment onwards the flag goes back to N and VALOR returns to the
    // original 100. The fourth, before it, stays at S/60.
    EXPECT_EQ(estado(quinta), "N/100");
    EXPECT_EQ(estado(sexta), "N/100");
    EXPECT_EQ(estado(mensal), "S/60") << "only lot instalments";
    // The audit table's name is kept to the column's 30 characters.
    EXPECT_EQ(count("LOG where ACAO = 'U' and TABELA = ? and CAMPOS = ?",
                    {QString("Contas a Receber/Estorno Quitação VPL").left(30), QString("Estorno Quitação: E1-QB-L023")}),
              1);
}

TEST_F(ClienteDizimistaLotes, TheLotReportsAreChosenAndTheValuesOneHidesTheSoldAndAvailableFigures)
{
    lote(1, 5, kAna, "V", "30000.00");
    lote(12, 3, kAna, "D", "20000.00");
    auto f = abre(kAna, TfCadClienteDizimista::tsLotes);
    TPainelLotesCliente& l = *f->PainelLotes;
    // escolha is still -1, so the chooser is cancelled after its three variants have been
    // recorded.
    l.btnRelatorio->click();  // cancelled: nothing printed
    EXPECT_EQ(variantes, (QStringList{"Impressão - Simples conferencia", "Impressão - Análise Administrativa",
                                      "Impressão - Análise Administrativa \"Valores\""}));
    EXPECT_TRUE(docs.empty());
    for (int i : {0, 1, 2}) {
        escolha = i;
        l.btnRelatorio->click();
    }
    // One document per accepted choice and none from the cancelled one, so docs[i] belongs to
    // variant i.
    ASSERT_EQ(docs.size(), 3u) << dialogs->texts().join("|").toStdString();
    for (const ReportDocument& d : docs) {
        // contains on a string list looks for a whole entry, so the amount must stand as a text of
        // its own in the report. 50.000 is 30.000 sold plus 20.000 available, a total that each
        // layout prints.
        const QStringList t = d.texts();
        EXPECT_TRUE(t.contains("R$ 50.000,00")) << t.join("|").toStdString();
    }
    EXPECT_TRUE(docs[0].texts().contains("R$ 30.000,00")) << "the cost sold";
    EXPECT_TRUE(docs[1].texts().contains("R$ 30.000,00"));
    EXPECT_FALSE(docs[2].texts().contains("R$ 30.000,00")) << "hidden in the values layout";
    EXPECT_FALSE(docs[2].texts().contains("Quantidade Vendido :"));
}

TEST_F(ClienteDizimistaLotes, TheSalespersonsLotsTabListsItsLotsWithTheTotalsAndPrintsTwoVariants)
{
    // The lots sold by salesperson 7, and one of another salesperson.
    lote(1, 5, kAna, "V", "30000.00");
    lote(12, 3, kAna, "D", "20000.00");
    lote(1, 23, kAna, "V", "50000.00");
    exec("insert into VENDEDOR (ID, ID_EMPRESA, NOME, FONE1) values (8, 1, 'OUTRO', '2222')");
    // Lot 23 moves to salesperson 8, so its 50.000 must be missing from the list and from the
    // totals of salesperson 7.
    exec("update LT_LOTE set ID_VENDEDOR = 8 where ID = 23");
    auto f = std::make_unique<TfCadVendedor>();
    f->SetNameMenuAction("ac_cad_vendedor");
    f->resize(1366, 610);
    f->show();
    QApplication::processEvents();
    // The tab belongs to the record being viewed, so the salesperson is located before the view
    // action is triggered.
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 7));
    f->ac_visualizar->trigger();
    ASSERT_TRUE(f->PageControlVendedor->isTabVisible(TfCadVendedor::tabLotes));
    f->PageControlVendedor->setCurrentIndex(TfCadVendedor::tabLotes);
    QApplication::processEvents();
    ASSERT_TRUE(f->GridLotes && f->GridLotes->model());
    // Lots 5 and 3 remain: one sold for 30.000 and one available for 20.000, together 50.000.
    EXPECT_EQ(f->GridLotes->model()->rowCount(), 2) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ((QStringList{f->lblQtdLotes->text(), f->lblTotalCusto->text(), f->lblQtdVendido->text(), f->lblTotalCustoVendido->text(),
                           f->lblQtdDisponivel->text(), f->lblTotalCustoDisponivel->text()}),
              (QStringList{"2", "R$ 50.000,00", "1", "R$ 30.000,00", "1", "R$ 20.000,00"}));
    for (int i : {0, 1}) {
        escolha = i;
        f->btnRelLotes->click();
    }
    // The salesperson's chooser offers two variants, without the values layout that the client
    // form has; only indexes 0 and 1 are therefore tried.
    EXPECT_EQ(variantes, (QStringList{"Impressão - Simples conferencia", "Impressão - Análise Administrativa"}));
    ASSERT_EQ(docs.size(), 2u) << dialogs->texts().join("|").toStdString();
    for (const ReportDocument& d : docs) {
        const QStringList t = d.texts();
        EXPECT_TRUE(t.contains("R$ 50.000,00")) << t.join("|").toStdString();
        EXPECT_TRUE(t.contains("R$ 30.000,00")) << t.join("|").toStdString();
    }
}

TEST_F(ClienteDizimistaLotes, TheHistoryTabsFitTheScreen)
{
    // The width of the main window's tab page at 1366x768 and the height a history tab gets in
    // it, in the edition with the most buttons.
    auto f = abre(kAna, TfCadClienteDizimista::tsFilhos);
    f->resize(1366, 538);
    // Setting this variable to an existing folder also saves a picture of each tab visited; the
    // size checks run either way.
    const QString dir = qEnvironmentVariable("KORVA_FORM_PNG_DIR");
    EXPECT_LE(f->minimumSizeHint().width(), 1366);
    for (int tab = TfCadClienteDizimista::tsFilhos; tab < TfCadClienteDizimista::kTabs; ++tab) {
        f->PaginaExtra->setCurrentIndex(tab);
        // The tab switched to gets its pending events before it is measured, so that its layout is
        // up to date.
        QApplication::processEvents();
        if (!dir.isEmpty()) f->grab().save(QDir(dir).filePath(QStringLiteral("CadClienteDizimista_aba%1.png").arg(tab)));
        // The minimum size hint is what the layout needs, whatever size the window has now. 538
        // less the 130 set aside for the rest of the form leaves 408 pixels for a tab.
        EXPECT_LE(f->PaginaExtra->widget(tab)->minimumSizeHint().height(), 538 - 130) << tab;
    }
}

TEST_F(ClienteDizimistaLotes, TheLotFilterStaysAcrossTheViewsUntilALotContractActionLiftsIt)
{
    lote(1, 23, kAna);
    lote(1, 31, kAna, "V", "50000.00", "10000.00", "40000.00", 40, "5.00", 0, "C");
    // The helper passes lot 23 to receber for b as well; its document number, E1-QC-L031, is what
    // sets it apart for the filter.
    const int a = parcela(5);
    const int b = parcela(6, "E1-QC-L031", 124);
    const int pago = parcela(1);
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = VALOR where ID = ?", {pago});
    // Built from the same ID once TOTAL_PAGO is set, so the payment rows follow the total they are
    // meant to match.
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {pago}));
    auto f = abre(kAna);
    TPainelReceberCliente& p = *f->PainelReceber;
    // Returns the IDs in the dataset's own order, so the comparisons check the sorting too. The
    // walk leaves the cursor past the last row, which is why an instalment is selected again
    // before a contract button is clicked.
    auto ids = [] {
        QList<int> l;
        TClientDataSet& ds = *DMClient2->cdsLancamento_A_Receber;
        for (ds.First(); !ds.Eof(); ds.Next()) l << ds.FieldByName("ID").AsInteger();
        return l;
    };
    ASSERT_FALSE(p.edtFiltroLote->isHidden());
    // The first instalment is paid, so the view the form opens with leaves it out.
    EXPECT_EQ(ids(), (QList<int>{a, b}));
    // Lower case on purpose: l023 must match the L023 inside the document number.
    p.edtFiltroLote->setText("l023");
    dialogs->clear();
    p.btnFiltrarLote->click();
    EXPECT_EQ(dialogs->lastText(), "Filtro efetuado com sucesso.");
    EXPECT_EQ(ids(), QList<int>{a});
    p.btnMostrarTudo->click();
    EXPECT_EQ(ids(), (QList<int>{pago, a})) << "the filter stays across the views";
    // The totals follow the filter: the paid instalment and a make 200,00, of which 100,00 is
    // paid. The 100,00 of b is not counted.
    EXPECT_EQ(p.lblTotais->text(), "Valor Total da Divida : R$ 200,00           Total Pago :R$ 100,00");
    p.btnMostrarSaldo->click();
    EXPECT_EQ(ids(), QList<int>{a});

    // A lot-contract action lifts it: the open view comes back whole.
    seleciona(a);
    f->btnRenegociacao->click();
    EXPECT_EQ(abertos, QStringList{"fRenegociarDivida"});
    EXPECT_FALSE(p.FiltroLoteAtivo());
    // b is listed again without another click on a view button, and the paid instalment stays out
    // because the open view is still the current one.
    EXPECT_EQ(ids(), (QList<int>{a, b}));
    p.btnMostrarTudo->click();
    EXPECT_EQ(ids(), (QList<int>{pago, a, b}));

    // Showing the tab again clears the edit and, with it, the filter.
    p.edtFiltroLote->setText("L031");
    p.btnFiltrarLote->click();
    EXPECT_EQ(ids(), QList<int>{b});
    // Leaving the tab and coming back is what counts as showing it again.
    f->PaginaExtra->setCurrentIndex(TfCadClienteDizimista::tsLotes);
    f->PaginaExtra->setCurrentIndex(TfCadClienteDizimista::tsContasReceber);
    QApplication::processEvents();
    EXPECT_TRUE(p.edtFiltroLote->text().isEmpty());
    EXPECT_EQ(ids(), (QList<int>{a, b}));
}

TEST_F(ClienteDizimistaLotes, ASettledInstalmentIsRefusedByEveryContractActionAndAPartlyPaidOneIsNot)
{
    lote(1, 23, kAna);
    const int quarta = parcela(4);
    const int quinta = parcela(5);
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = VALOR where ID = ?", {quarta});
    // 40 of 100 paid: the instalment has a payment but is not settled, the opposite case to the
    // fourth.
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 40 where ID = ?", {quinta});
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {quarta, quinta}));
    auto f = abre(kAna);
    f->PainelReceber->btnMostrarTudo->click();  // the settled instalment is listed there
    const QString saldado = QStringLiteral("Atenção...\nLançamento já Saldado, não pode ser calculado valor presente.");
    for (QPushButton* botao : {f->btnRenegociacao, f->btnQuitar, f->btnRefinanciamento}) {
        // The settled instalment is selected anew for each of the three buttons, since the refusal
        // depends on the row under the cursor.
        seleciona(quarta);
        dialogs->clear();
        botao->click();
        EXPECT_EQ(dialogs->lastText(), saldado) << botao->text().toStdString();
    }
    EXPECT_TRUE(abertos.isEmpty()) << abertos.join("|").toStdString();
    // 60,00 of the fifth is still owed: the present value is worked out on it.
    seleciona(quinta);
    f->btnQuitar->click();
    EXPECT_EQ(abertos, QStringList{"fCalcularValorPresente"}) << dialogs->texts().join("|").toStdString();
}

TEST_F(ClienteDizimistaLotes, TheRenegotiationsRemainingBalanceIsWhatTheContractStillOwes)
{
    lote(1, 23, kAna);
    const int quarta = parcela(4);
    const int quinta = parcela(5);
    const int sexta = parcela(6);
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = VALOR where ID = ?", {quarta});
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 40 where ID = ?", {quinta});
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {quarta, quinta}));
    auto f = abre(kAna);
    // The fourth is paid, 60,00 of the fifth and 100,00 of the sixth are owed, whichever view lists them.
    for (QPushButton* vista : {f->PainelReceber->btnMostrarSaldo, f->PainelReceber->btnMostrarTudo}) {
        vista->click();
        // Without this the values of the first view would still be there if the second click
        // opened nothing.
        campos.clear();
        seleciona(sexta);
        f->btnRenegociacao->click();
        ASSERT_EQ(campos.size(), 12) << vista->text().toStdString() << dialogs->texts().join("|").toStdString();
        // 60,00 left of the fifth plus 100,00 of the sixth. The full view also lists the paid
        // fourth, which must add nothing.
        EXPECT_EQ(campos[10], "160,00") << vista->text().toStdString();
    }
}

TEST_F(ClienteDizimistaLotes, TheLotClickedOnTheTabIsTheOneTransferredAndTheTotalsFollow)
{
    lote(1, 5, kAna, "V", "30000.00");
    lote(1, 23, kAna, "V", "50000.00");
    parcela(5);
    parcela(6);
    auto f = abre(kAna, TfCadClienteDizimista::tsLotes);
    TPainelLotesCliente& l = *f->PainelLotes;
    auto totais = [&l] {
        return QStringList{l.lblQtdLotes->text(), l.lblTotalCusto->text(), l.lblQtdVendido->text(), l.lblTotalCustoVendido->text(),
                           l.lblQtdDisponivel->text(), l.lblTotalCustoDisponivel->text()};
    };
    ASSERT_EQ(l.GridLotes->model()->rowCount(), 2) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(totais(), (QStringList{"2", "R$ 80.000,00", "2", "R$ 80.000,00", "0", "R$ 0,00"}));
    // The fixture's hook is kept so that dialogs other than the transfer still go through it.
    const auto anterior = dialogs->onShowModal;
    QString saldo;
    // Plays the operator in the transfer dialog. FormShow is called by hand because the dialog is
    // never shown; the balance is read before the new client's code is entered, and the result set
    // by the save handler goes back to the form.
    dialogs->onShowModal = [&](QDialog* d) {
        auto* t = qobject_cast<TfTransferirLoteCliente*>(d);
        if (!t) return anterior(d);
        t->FormShow();
        saldo = t->edtSaldo->text();
        t->edtCodigoCliente->setText(QString::number(kBruno));
        t->bbGravarClick();
        return t->result();
    };
    // The second row is lot 23, the one with instalments to receive.
    QTest::mouseClick(l.GridLotes->viewport(), Qt::LeftButton, {}, l.GridLotes->visualRect(l.GridLotes->model()->index(1, 2)).center());
    l.btnTransferir->click();
    // Two open instalments of 100,00 on lot 23; lot 5 has none, so a transfer of the wrong row
    // would show another balance.
    EXPECT_EQ(saldo, "200,00") << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(value("select ID_CLIENTE from LT_LOTE where ID_EMPREENDIMENTO = 1 and ID = 23").toInt(), kBruno);
    EXPECT_EQ(value("select ID_CLIENTE from LT_LOTE where ID_EMPREENDIMENTO = 1 and ID = 5").toInt(), kAna);
    EXPECT_EQ(l.GridLotes->model()->rowCount(), 1);
    // The tab is reloaded after the transfer: only lot 5 is left, so both the total and the sold
    // figure drop from 80.000 to 30.000.
    EXPECT_EQ(totais(), (QStringList{"1", "R$ 30.000,00", "1", "R$ 30.000,00", "0", "R$ 0,00"}));
}

TEST_F(ClienteDizimistaLotes, FromTheFullViewTheContractActionsStartAtTheFirstInstalmentStillOwed)
{
    lote(1, 23, kAna);
    const int quarta = parcela(4);
    parcela(5);
    const int sexta = parcela(6);
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = VALOR where ID = ?", {quarta});
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {quarta}));
    auto f = abre(kAna);
    f->PainelReceber->btnMostrarTudo->click();
    // The fourth is paid: the fifth to the fortieth, 36 instalments, are what is left to deal with.
    seleciona(sexta);
    f->btnRenegociacao->click();
    ASSERT_EQ(campos.size(), 12) << dialogs->texts().join("|").toStdString();
    // First, last and count: with the fourth paid, the range starts at 5 although that row is
    // listed and the sixth is selected.
    EXPECT_EQ(campos.mid(1, 3), (QStringList{"5", "40", "36"}));
    EXPECT_EQ(campos[6], "Parcela: 5/40");
    campos.clear();
    // The full view is asked for again, so the second action starts from the same list whatever
    // view the first one left behind.
    f->PainelReceber->btnMostrarTudo->click();
    seleciona(sexta);
    f->btnRefinanciamento->click();
    ASSERT_EQ(campos.size(), 23) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(campos.mid(3, 4), (QStringList{"5", "40", "36", "36"}));
    EXPECT_EQ(campos[12], "Parcela: 5/40");
}

// The operator clicks the second of Ana's two lots in the lots tab and transfers it to Bruno: the
// lot clicked is the one that goes, with its open instalment, and the tab then counts only the
// lot she keeps.
TEST_F(ClienteDizimistaLotes, TheLotClickedInTheLotsTabIsTheOneTransferredAndTheTabRecounts)
{
    lote(1, 5, kAna, "V", "30000.00");
    lote(1, 23, kAna, "V", "50000.00");
    // The two lots carry different amounts, 700,00 and 900,00, so the balance shown in the dialog
    // tells which lot it was opened for.
    const int doCinco = receber(15, kAna, kHoje.addMonths(1), "700.00", "0", "L", 1, 5, 1);
    const int doVinteTres = receber(123, kAna, kHoje.addMonths(1), "900.00", "0", "L", 1, 23, 1);
    auto f = abre(kAna, TfCadClienteDizimista::tsLotes);
    TPainelLotesCliente& l = *f->PainelLotes;
    ASSERT_EQ(l.GridLotes->model()->rowCount(), 2);
    QString saldo;
    const auto anterior = dialogs->onShowModal;
    dialogs->onShowModal = [&](QDialog* d) {
        auto* t = qobject_cast<TfTransferirLoteCliente*>(d);
        if (!t) return anterior(d);
        t->FormShow();
        saldo = t->edtSaldo->text();
        t->edtCodigoCliente->setText(QString::number(kBruno));
        t->bbGravarClick();
        return t->result();
    };
    // Row 1 is the second lot. A real mouse click on the viewport is used, not a change of the
    // current index in code, so the grid's own way from click to selected lot is covered.
    const QModelIndex segunda = l.GridLotes->model()->index(1, 0);
    QTest::mouseClick(l.GridLotes->viewport(), Qt::LeftButton, {}, l.GridLotes->visualRect(segunda).center());
    l.btnTransferir->click();
    EXPECT_TRUE(dialogs->sawText("Operação de transferência efetuada com sucesso !!!")) << dialogs->texts().join("|").toStdString();
    // Only the 900,00 of lot 23, with nothing of lot 5 added.
    EXPECT_EQ(saldo, QStringLiteral("900,00"));
    EXPECT_EQ(value("select ID_CLIENTE from LT_LOTE where ID_EMPREENDIMENTO = 1 and ID = 23").toInt(), kBruno);
    EXPECT_EQ(value("select ID_CLIENTE from LT_LOTE where ID_EMPREENDIMENTO = 1 and ID = 5").toInt(), kAna);
    // The open instalment changes client together with its lot, while the one of lot 5 stays with
    // Ana.
    EXPECT_EQ(value("select ID_CLIENTE from LANCAMENTO_A_RECEBER where ID = ?", {doVinteTres}).toInt(), kBruno);
    EXPECT_EQ(value("select ID_CLIENTE from LANCAMENTO_A_RECEBER where ID = ?", {doCinco}).toInt(), kAna);
    EXPECT_EQ(l.GridLotes->model()->rowCount(), 1);
    EXPECT_EQ((QStringList{l.lblQtdLotes->text(), l.lblTotalCusto->text(), l.lblQtdVendido->text(), l.lblTotalCustoVendido->text()}),
              (QStringList{"1", "R$ 30.000,00", "1", "R$ 30.000,00"}));
}

}  // namespace cliente_dizimista_lotes
