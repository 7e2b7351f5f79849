// The collection report: open receivables by salesperson and city for the company and for
// the salesperson, and the returned cheques not yet settled; the municipality list with ids
// longer than five digits, its Delete key and its clearing.
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "ReportsFixture.h"
#include "tests/support/TitulosDeTeste.h"
#include "platform/Clock.h"
#include "platform/ClientDataSet.h"
#include "formparts/TRadioGroup.h"
#include "formparts/uFormBaseParamRelatorio.h"
#include "reports/uParamRelCobranca.h"

namespace {

// Each test starts from the same small book of March 2026, built in SetUp, and then drives the
// real form: it sets the controls, presses a button and reads the texts of the captured preview or
// the last dialog. The expected amounts in the tests come from these rows, so a changed value or a
// new row in SetUp shifts many of them.
class Cobranca : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the inserts below would run on a fixture that is not ready.
        if (HasFatalFailure()) return;
        Clock::SetFixed(QDateTime(QDate(2026, 3, 31), QTime(9, 30)));
        // ANA sells in two cities (clients 100 and 102) and BRUNO in one (client 101), which gives
        // the three city balances the first test counts.
        Vendedor(1, "ANA", 3550308);
        Vendedor(2, "BRUNO", 3509502);
        Regiao(10, 1, "CAPITAL", {3550308});
        Cliente(100, "CARLOS", 3550308, 1);
        Cliente(101, "DANIELA", 3509502, 2);
        Cliente(102, "EDU", 3548708, 1);
        Receber(1, 100, 1, QDate(2026, 3, 10), "100.00");
        Receber(2, 101, 2, QDate(2026, 3, 11), "200.00");
        Receber(3, 102, 1, QDate(2026, 3, 12), "300.00", "300.00");  // settled
        Receber(4, 102, 1, QDate(2026, 3, 13), "50.00", "0");
        Exec("INSERT INTO BANCO (ID, CODIGO, NOME) VALUES (1, 341, 'ITAU')");
        Cheque(1, 100, 1, QDate(2026, 3, 15), "120.00");
        Cheque(2, 101, 2, QDate(2026, 3, 16), "80.00");
        // Cheque 3 gets no Devolvido call, so it stays a cheque that never came back. With cheque
        // 2 settled, only cheque 1 is both returned and owing.
        Cheque(3, 101, 2, QDate(2026, 3, 17), "60.00");
        Devolvido(1, "N");
        Devolvido(2, "S");  // settled
        f = std::make_unique<TfParamRelCobranca>();
        f->EsperaVelarimMs = 0;
        // The form has to be shown: isVisible() is false for every child of a hidden window, and
        // the checks that a control is hidden would then pass whatever the form did.
        f->show();
        f->dtpInicio->setDate(QDate(2026, 3, 1));
        f->dtpFim->setDate(QDate(2026, 3, 31));
        CapturaPreview();
    }
    void TearDown() override
    {
        f.reset();
        // The export hook is global, and a test may have left in it a lambda that refers to its
        // own locals. It is emptied here so that no later test calls it.
        GradeExportacaoOffice() = nullptr;
        Clock::SetFixed(QDateTime());
        ReportsTest::TearDown();
    }
    // The cheque number is 2000 + id, so cheque 1 prints as 2001. All four state flags start as
    // 'N'. The amount goes into the SQL unquoted and needs a decimal point, not a comma.
    void Cheque(int id, int cliente, int vendedor, const QDate& vencimento, const char* valor)
    {
        Exec(QStringLiteral("INSERT INTO CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, ID_VENDEDOR, AGENCIA, "
                            "NUM_CONTA, CORRENTISTA, CPF, CNPJ, PF_PJ, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, NUM_NOTA, DTCADASTRO, "
                            "CH_REPASSADO, CH_DEVOLVIDO, CH_DEPOSITADO, CH_ANTECIPADO) VALUES (%1, 1, 1, %2, 1, %3, '0101', '5566', "
                            "'TITULAR', '', '', 'F', %4, '2026-03-01', '%5', %6, 0, '2026-03-01', 'N', 'N', 'N', 'N')")
                 .arg(id).arg(cliente).arg(vendedor).arg(2000 + id).arg(vencimento.toString(Qt::ISODate), QString::fromLatin1(valor)));
    }
    // Turns an existing cheque into a returned one with nothing paid yet. The row is built by
    // selecting from CHEQUE_EXTERNO, so Cheque must have run first with the same id; otherwise the
    // insert adds no row.
    void Devolvido(int id, const char* quitado)
    {
        Exec(QStringLiteral("INSERT INTO CHEQUE_EXTERNO_DEVOLVIDO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, DATA_DEVOLUCAO, VALOR, "
                            "TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, QUITADO, QTD_PAGTOS) "
                            "SELECT ID, 1, 1, '2026-03-20', VALOR, 0, 0, 0, 0, '%2', 0 FROM CHEQUE_EXTERNO WHERE ID = %1")
                 .arg(id).arg(QString::fromLatin1(quitado)));
        // The return is recorded in two places, the row above and this flag on the cheque itself,
        // and both are kept in step here.
        Exec(QStringLiteral("UPDATE CHEQUE_EXTERNO SET CH_DEVOLVIDO = 'S' WHERE ID = %1").arg(id));
    }
    // Returns the newest preview, or nullptr when the click did not give exactly one more, as when
    // a dialog stopped the report. Callers assert on the pointer and print the dialog texts to
    // show why. They fetch the document again after each click instead of keeping an earlier one.
    const ReportDocument* Visualiza(int modelo)
    {
        f->rgModeloRelatorio->SetItemIndex(modelo);
        // The handler is called directly so that the model's own settings are applied before the
        // button is pressed.
        f->rgModeloRelatorioClick();
        const int antes = previewCount;
        f->bbVisualizar->click();
        if (previewCount != antes + 1) return nullptr;
        return &previews.back();
    }
    // Picks the municipality by its text and presses the insert button. The assertion only leaves
    // this helper, not the test that called it, so tests check the list's count afterwards.
    void InsereMunicipio(const char* texto)
    {
        f->cboxMunicipios->setCurrentIndex(f->cboxMunicipios->findText(QString::fromUtf8(texto)));
        // findText gives -1 for a text that is not there, and index 0 is the blank entry, so only
        // an index above 0 is a real municipality.
        ASSERT_GT(f->cboxMunicipios->currentIndex(), 0) << texto;
        f->sbInserirMunicipio->click();
    }
    static QString Juntos(const QStringList& l) { return l.join(QStringLiteral(" | ")); }

    std::unique_ptr<TfParamRelCobranca> f;
};

TEST_F(Cobranca, ReceivableModelsTakeOnlyBalancesGroupedBySalespersonAndCity)
{
    // The balance filter starts at 0 and the order is put on 0 on purpose. After the preview they
    // stand at 1 and 7, which shows that the model imposes its own choices over the user's.
    EXPECT_EQ(f->cboxFiltroSaldo->currentIndex(), 0);
    f->rgOrdem->SetItemIndex(0);
    const ReportDocument* doc = Visualiza(0);
    ASSERT_TRUE(doc) << Juntos(dialogs->texts()).toStdString();
    EXPECT_EQ(f->cboxFiltroSaldo->currentIndex(), 1);
    EXPECT_EQ(f->rgOrdem->ItemIndex(), 7);
    EXPECT_EQ(TextsOf(*doc, "rlTexto"), QStringList{"Relatório de  Contas à Receber - Conbrança Empresa"});
    EXPECT_EQ(TextsOf(*doc, "RLDBVendedorNOMEVENDEDOR"), (QStringList{"Vendedor(a) ANA", "Vendedor(a) BRUNO"}));
    // ANA has 100,00 + 50,00 open; the 300,00 of instalment 3 is paid in full and stays out. BRUNO
    // has his single 200,00.
    EXPECT_EQ(TextsOf(*doc, "rlSaldoVendedor"), (QStringList{"Saldo: 150,00", "Saldo: 200,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlSaldoCidade").size(), 3);
    EXPECT_EQ(TextsOf(*doc, "rlClienteVendedorCobrancaVendedor"), QStringList{"Todos os Clientes  |  Todos os Vendedores"});
    // Read after one preview and before the next: the wait was started once and also ended once.
    EXPECT_EQ(esperaIniciada, 1);
    EXPECT_EQ(esperaTerminada, 1);

    doc = Visualiza(1);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "rlTexto"), QStringList{"Relatório de  Contas à Receber - Conbrança do Vendedor(a)."});
    // value(0) gives an empty string when the control printed nothing, so a missing header fails
    // the comparison instead of reading past the end of the list.
    EXPECT_EQ(TextsOf(*doc, "rlDocumento").value(0), "Nº Cupom");
}

// A collection sheet takes what is still owed: the 300,00 paid in full still owes its 5,00 of
// other charges and 10,00 of collection fees, so ANA collects 150,00 + 15,00.
TEST_F(Cobranca, AnInstalmentPaidButOwingItsChargesIsCollected)
{
    Exec("UPDATE LANCAMENTO_A_RECEBER SET TOTAL_OUTROS = 5, TOTAL_HONORARIOS = 10 WHERE ID = 3");
    f->rgOrdem->SetItemIndex(0);
    const ReportDocument* doc = Visualiza(0);
    ASSERT_TRUE(doc) << Juntos(dialogs->texts()).toStdString();
    EXPECT_EQ(TextsOf(*doc, "rlSaldoVendedor"), (QStringList{"Saldo: 165,00", "Saldo: 200,00"}));
}

// The list overrides the combo, and the filter line names the list's municipalities, not the
// combo's that filters nothing.
TEST_F(Cobranca, TheMunicipalityListKeepsLongIdsOverridesTheComboAndNamesItsMunicipalities)
{
    InsereMunicipio("São Paulo-SP");
    // Stops here if the insert failed, since the next line reads item 0.
    ASSERT_EQ(f->lboxMunicipios->count(), 1);
    // The id must stand whole before the dash, all seven digits; a shortened 35503- would fail.
    EXPECT_TRUE(f->lboxMunicipios->item(0)->text().startsWith("3550308-")) << f->lboxMunicipios->item(0)->text().toStdString();
    // The combo now points to Campinas, where DANIELA lives, while the list holds only São Paulo.
    // CARLOS alone in the report means the list decided; DANIELA would appear if the combo counted
    // too.
    f->cboxMunicipios->setCurrentIndex(f->cboxMunicipios->findText("Campinas-SP"));
    const ReportDocument* doc = Visualiza(0);
    ASSERT_TRUE(doc) << Juntos(dialogs->texts()).toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLDBNome"), QStringList{"CARLOS"});
    const QString filtro = TextsOf(*doc, "rlFiltroCobrancaVendedor").join(' ');
    EXPECT_TRUE(filtro.contains(QString::fromUtf8("por Municipio = \"São Paulo-SP\""))) << filtro.toStdString();
    EXPECT_FALSE(filtro.contains("Campinas")) << filtro.toStdString();

    // The region and the list together: São Paulo in both.
    f->cboxRegiaoVendedor->setCurrentIndex(f->cboxRegiaoVendedor->findText("CAPITAL"));
    doc = Visualiza(2);
    ASSERT_TRUE(doc);
    // Cheque 2001 is from CARLOS in São Paulo, which both the region CAPITAL and the list contain,
    // so the two conditions joined must still keep it.
    EXPECT_EQ(TextsOf(*doc, "RLDBVendedorCidadeNUM_CHEQUE"), QStringList{"2001"});
}

// Of the three cheques, 2 is settled and 3 was never returned, so only 2001 is left. The balance
// combo has no part in this model and is hidden.
TEST_F(Cobranca, ChequeModelListsOnlyReturnedChequesNotSettled)
{
    const ReportDocument* doc = Visualiza(2);
    ASSERT_TRUE(doc) << Juntos(dialogs->texts()).toStdString();
    EXPECT_FALSE(f->cboxFiltroSaldo->isVisible());
    EXPECT_EQ(TextsOf(*doc, "RLDBVendedorCidadeNUM_CHEQUE"), QStringList{"2001"});
    // A filter that was not chosen is still named in the line, with "Nenhum" as its value.
    EXPECT_EQ(TextsOf(*doc, "rlMensagemVendedorCidade").join(' '),
              "( Filtro por Status = \"Cheque Devolvido/Não Quitado\" -- Filtro por Municipio = \"Nenhum\" -- por Região = \"Nenhum\"  "
              "-- por Data Vencimento)");
    EXPECT_EQ(TextsOf(*doc, "rlPeriodoAgrupadoVendedorCidade"), QStringList{"Período :01/03/2026 à 31/03/2026"});
    EXPECT_EQ(TextsOf(*doc, "rl30vendcidade"), QStringList{"R$ 120,00"});

    // Nothing: the cheque message, no preview; a reversed period is not refused before the query.
    f->dtpInicio->setDate(QDate(2026, 4, 30));
    // The period now runs from 30 April back to 31 March. The query runs and finds nothing, so the
    // answer is the message for an empty result.
    f->bbVisualizar->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nNenhum registro a ser visualizado.");
    f->rgModeloRelatorio->SetItemIndex(0);
    f->bbVisualizar->click();
    // The receivable models put a space after "Atenção..." where the cheque model puts a line
    // break, so the two messages are told apart.
    EXPECT_EQ(dialogs->lastText(), "Atenção... Nenhum registro a ser visualizado.");
    // Still the one preview from the start of the test; neither empty result opened another.
    EXPECT_EQ(previewCount, 1);
}

TEST_F(Cobranca, CodesBalanceAndOriginFilterTheReceivablesAndCodesTheCheques)
{
    // The last argument gives this instalment the origin "O", the only one of its kind, so that
    // the origin filter has exactly one row to find.
    Receber(5, 100, 1, QDate(2026, 3, 14), "70.00", "0", "O");
    f->rgModeloRelatorio->SetItemIndex(0);
    f->rgModeloRelatorioClick();
    // Reads the ids in the order the query returned them, so the comparisons below check the
    // sorting as well as the filter. It starts with First(), because each walk leaves the dataset
    // at its end.
    auto nomes = [this] {
        QStringList l;
        TClientDataSet& ds = *DMClient2->cdsConsulta_A_Receber;
        for (ds.First(); !ds.Eof(); ds.Next()) l << ds.FieldByName("ID").AsString();
        return l;
    };
    // The query is run without a preview, which lets the test read the dataset directly.
    f->GerarConsultaSQL_Contas();
    EXPECT_EQ(nomes(), (QStringList{"4", "1", "5", "2"}));  // salesperson, city (3548708 first), name, due date
    f->cboxCupomOS->setCurrentIndex(2);
    f->GerarConsultaSQL_Contas();
    EXPECT_EQ(nomes(), QStringList{"5"});
    // Filters add up, so the origin goes back to 0 before the balance is tried. Instalment 3 does
    // not have the origin "O" and would otherwise be lost.
    f->cboxCupomOS->setCurrentIndex(0);
    f->cboxFiltroSaldo->setCurrentIndex(2);
    f->GerarConsultaSQL_Contas();
    // Balance index 2 asks for what is settled, and only instalment 3 is paid in full.
    EXPECT_EQ(nomes(), QStringList{"3"});
    f->cboxFiltroSaldo->setCurrentIndex(1);
    f->edtCodigoVendedor->setText("2");
    f->GerarConsultaSQL_Contas();
    EXPECT_EQ(nomes(), QStringList{"2"});
    // An asterisk in a code field means no restriction, so the client code alone narrows the next
    // report.
    f->edtCodigoVendedor->setText("*");
    f->edtCodigoCliente->setText("102");
    const ReportDocument* doc = Visualiza(0);
    ASSERT_TRUE(doc);
    // EDU has instalments 3 and 4, but the name is printed once, since 3 is settled and only 4 is
    // still owed.
    EXPECT_EQ(TextsOf(*doc, "RLDBNome"), QStringList{"EDU"});
    EXPECT_TRUE(TextsOf(*doc, "rlClienteVendedorCobrancaVendedor").value(0).startsWith("Cliente: 102-"));

    // The cheque model takes the codes but not the balance or the origin.
    f->edtCodigoCliente->setText("101");
    // The origin is left on index 2 for both cheque reports below. Client 100 still gets cheque
    // 2001, which shows that the cheque model ignores it.
    f->cboxCupomOS->setCurrentIndex(2);
    doc = Visualiza(2);
    EXPECT_EQ(doc, nullptr);  // cheque 2 of client 101 is settled
    f->edtCodigoCliente->setText("100");
    doc = Visualiza(2);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBVendedorCidadeNUM_CHEQUE"), QStringList{"2001"});
    EXPECT_FALSE(f->cboxCupomOS->isVisible());
    EXPECT_FALSE(f->LabelOrigem->isVisible());
    EXPECT_FALSE(f->cboxTipoDeDocumento->isVisible());
    f->Label7->click();
    EXPECT_EQ(f->edtCodigoVendedor->text(), "*");
}

TEST_F(Cobranca, ListInsertDeleteKeyAndClear)
{
    // The blank entry is chosen by hand, as InsereMunicipio refuses index 0.
    f->cboxMunicipios->setCurrentIndex(0);
    f->sbInserirMunicipio->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nNão é permitido inserir valores em branco.");
    EXPECT_EQ(f->lboxMunicipios->count(), 0);
    InsereMunicipio("São Paulo-SP");
    InsereMunicipio("Campinas-SP");
    // A municipality may be inserted twice; the list does not merge duplicates.
    InsereMunicipio("São Paulo-SP");
    ASSERT_EQ(f->lboxMunicipios->count(), 3);
    // The key goes to a button and not to the list, so the form itself has to catch Delete.
    QTest::keyClick(f->bbVisualizar, Qt::Key_Delete);  // nothing chosen: nothing goes
    EXPECT_EQ(f->lboxMunicipios->count(), 3);
    f->lboxMunicipios->setCurrentRow(1);
    QTest::keyClick(f->bbVisualizar, Qt::Key_Delete);
    ASSERT_EQ(f->lboxMunicipios->count(), 2);
    // The vector of ids must follow the visible list row by row. Removing row 1, Campinas, leaves
    // São Paulo twice in both.
    EXPECT_EQ(f->ListarMunicipiosLista, (std::vector<int>{3550308, 3550308}));
    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is handled.
    dialogs->answers.push_back(IDNO);
    f->SpeedButton1->click();
    EXPECT_EQ(dialogs->lastText(), "Deseja realmente Limpar a Lista de Municipios ?");
    EXPECT_EQ(f->lboxMunicipios->count(), 2);
    dialogs->answers.push_back(IDYES);
    f->SpeedButton1->click();
    EXPECT_EQ(f->lboxMunicipios->count(), 0);
    EXPECT_TRUE(f->ListarMunicipiosLista.empty());
}

TEST_F(Cobranca, ExportarChecksThePeriodAndShowsEachModelsDataset)
{
    std::vector<TClientDataSet*> grades;
    GradeExportacaoOffice() = [&](QWidget*, TClientDataSet* ds) { grades.push_back(ds); };
    // Models 0 and 2 stand for the two sources, receivables and cheques.
    for (int m : {0, 2}) {
        f->rgModeloRelatorio->SetItemIndex(m);
        f->bbGradeExportacao->click();
    }
    // Fatal, because the next lines index into the vector.
    ASSERT_EQ(grades.size(), 2u) << Juntos(dialogs->texts()).toStdString();
    EXPECT_EQ(grades[0], DMClient2->cdsConsulta_A_Receber);
    EXPECT_EQ(grades[1], DMClient2->cdsConsulta_Cheque_Externo);
    f->dtpInicio->setDate(QDate(2026, 4, 30));
    f->bbGradeExportacao->click();
    // With the start after the end the export hook is not called again, so the count stays at two.
    EXPECT_EQ(grades.size(), 2u);
}

}  // namespace

namespace {

// A collection sheet against a hand count: an instalment partly paid is collected for its
// balance, another company's instalment of the same days is not collected, and a returned
// cheque partly paid owes what is left of it.
TEST_F(Cobranca, PartlyPaidInstalmentsAndChequesAreCollectedForTheirBalance)
{
    Exec("INSERT INTO EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, CNPJ) "
         "VALUES (2, 'OUTRA LTDA', 'OUTRA', 3550308, '22.333.444/0001-55')");
    Cliente(200, "CLIENTE DA OUTRA", 3550308, 0, 2);
    // Falls inside the period but belongs to company 2. If the company condition were lost, its
    // 999,00 would show up in the balances below.
    Receber(9, 200, 0, QDate(2026, 3, 14), "999.00", "0", "C", 2);
    Receber(5, 100, 1, QDate(2026, 3, 14), "100.00", "40.00");
    db->Exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {5}, 1));
    f->rgOrdem->SetItemIndex(0);
    const ReportDocument* doc = Visualiza(0);
    ASSERT_TRUE(doc) << Juntos(dialogs->texts()).toStdString();
    // ANA: 100 + 50 open and 60 of the 100 partly paid; BRUNO: 200.
    EXPECT_EQ(TextsOf(*doc, "rlSaldoVendedor"), (QStringList{"Saldo: 210,00", "Saldo: 200,00"}));

    // 50,00 paid on the 120,00 of cheque 1 leaves 70,00.
    Exec("UPDATE CHEQUE_EXTERNO_DEVOLVIDO SET TOTAL_PAGO = 50, QTD_PAGTOS = 1 WHERE ID_CHEQUE_EXTERNO = 1");
    db->Exec(korva::test::PagamentosDoTotalPagoDevolvido({1}));
    doc = Visualiza(2);
    ASSERT_TRUE(doc) << Juntos(dialogs->texts()).toStdString();
    // Only the last five characters are compared, so whatever stands before the amount does not
    // matter.
    EXPECT_EQ(TextsOf(*doc, "rlSaldoGeralvendcidade").value(0).right(5), "70,00");
}

}  // namespace
