// The buffet order reports over two months: two salespeople, two clients, open and closed
// orders in March and April, receivables of two orders by two document types and their payments
// by two payment types; the two parameter forms in every variant, the chart window and its
// landscape print.
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "PdfTexto.h"
#include "ReportsFixture.h"
#include "tests/support/TitulosDeTeste.h"
#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "formparts/TRadioGroup.h"
#include "formparts/uFormBaseParamRelatorio.h"
#include "reports/uGrafico_Estatistica_Pedido_Realizado.h"
#include "reports/uParamRel_Pedido_Venda_Buffet.h"
#include "reports/uParamRel_Pedido_Venda_Buffet_Comissao.h"

namespace {

// Every test starts from the same orders, receivables and payments. Abre opens a form for March
// and April, Visualiza presses its button for one variant and hands back the captured document,
// and the checks read the document's items by name. Where pdftotext is installed, the text of the
// resulting PDF is checked too.
class PedidoBuffetRel : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        if (HasFatalFailure()) return;
        Exec("UPDATE OR INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, DT_ALT) "
             "VALUES (1, 1, 'OPERADOR', 'OPERADOR', 'x', CURRENT_DATE) MATCHING (PKIDUSUARIO)");
        Exec("UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (1, 'GERAL') MATCHING (ID)");
        Vendedor(1, "VERA VENDAS", 3550308);
        Vendedor(2, "BRUNO VENDAS", 3550308);
        Cliente(1, "ANA CLIENTE", 3550308);
        Cliente(2, "BETO CLIENTE", 3550308);
        Exec("INSERT INTO EVENTOS_TIPO_EVENTO (ID, ID_EMPRESA, DESCRICAO) VALUES (1, 1, 'ANIVERSARIO')");
        Exec("INSERT INTO EVENTOS_TEMA (ID, ID_EMPRESA, DESCRICAO) VALUES (1, 1, 'PIRATAS')");
        Exec("INSERT INTO EVENTOS_LOCAL_SALAO (ID, DESCRICAO_LOCAL, ID_MUNICIPIO) VALUES (1, 'SALAO 1', 3550308)");
        Exec("INSERT INTO BUFFET_INF_PACOTES (ID, ID_EMPRESA, NOME_PACOTE, ATIVO) VALUES (1, 1, 'PACOTE OURO', 'S')");
        Exec("INSERT INTO BUFFET_INF_PACOTES_PRECOS (ID, ID_EMPRESA, ID_BUFFET_INF_PACOTES, DESCRICAO_PERIODO, VALOR, PAGANTES) "
             "VALUES (1, 1, 1, 'SEG A QUI', 1000, 50)");
        // Open orders (A) are 10 and 13, closed ones (F) 11 and 12. Within the period the net
        // totals are 900 + 500 = 1400 open and 2000 + 1500 = 3500 closed, 4900 together, and the
        // commissions 45 + 100 + 60 + 20 = 225. Most expected figures below come from these rows.
        Pedido(10, "2026-03-05", "A", 1, 1, "1000", "100", "900", "5", "45");
        Pedido(11, "2026-03-20", "F", 1, 2, "2000", "0", "2000", "5", "100");
        Pedido(12, "2026-04-10", "F", 2, 1, "1500", "0", "1500", "4", "60");
        Pedido(13, "2026-04-12", "A", 2, 2, "500", "0", "500", "4", "20");
        Pedido(14, "2026-06-01", "F", 1, 1, "777", "0", "777", "5", "7");  // outside the period
        Exec("UPDATE OR INSERT INTO TIPODOCUMENTO (ID, DESCRICAO) VALUES (1, 'BOLETO') MATCHING (ID)");
        Exec("UPDATE OR INSERT INTO TIPODOCUMENTO (ID, DESCRICAO) VALUES (2, 'CARTAO') MATCHING (ID)");
        Exec("INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) VALUES (1, 'DINHEIRO', 'S')");
        Exec("INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) VALUES (2, 'PIX', 'S')");
        Receber(1, 1, 1, QDate(2026, 3, 1), "900.00", "0", "P");
        // NUM_NOTA ties the receivable to its order; together with the kind P and the same client
        // it makes it count as the order's.
        Exec("UPDATE LANCAMENTO_A_RECEBER SET NUM_NOTA = 10 WHERE ID = 1");
        Receber(2, 2, 1, QDate(2026, 3, 15), "2000.00", "0", "P");
        // This one also moves to document type 2, so the summary by document has two lines, BOLETO
        // 900 and CARTAO 2000.
        Exec("UPDATE LANCAMENTO_A_RECEBER SET NUM_NOTA = 11, ID_TIPO_DOCUMENTO = 2 WHERE ID = 2");
        // 300 of the 900 is paid, which leaves a balance of 600.
        Exec("INSERT INTO LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, "
             "ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) VALUES (1, 1, 1, 1, 1, 1, 0, 0, '2026-03-02', 300)");
        // Paid in full and with the other payment type, so the payments add up to 300 + 2000 =
        // 2300 over two types.
        Exec("INSERT INTO LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, "
             "ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) VALUES (2, 2, 1, 2, 1, 1, 0, 0, '2026-03-16', 2000)");
        // 300,00 of the first paid, the second settled.
        db->Exec(korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Receber));
        CapturaPreview();
    }
    void TearDown() override
    {
        // The forms are destroyed before the data modules that they use.
        f.reset();
        c.reset();
        // The export handler is shared and outlives the test, while the lambdas put there capture
        // local variables by reference. Left in place, a later export would write to variables
        // that no longer exist.
        GradeExportacaoOffice() = nullptr;
        FreeEventosDataModules();
        ReportsTest::TearDown();
    }
    // Adds an order and the appointment it belongs to, both under the same id. Amounts come as
    // text with a decimal point and go into the SQL as numbers.
    void Pedido(int id, const char* data, const char* status, int vendedor, int cliente, const char* bruto, const char* desconto,
                const char* liquido, const char* taxa, const char* comissao)
    {
        const QString d = QString::fromLatin1(data);
        // The appointment goes in first, because the order refers to it through ID_AGENDAMENTO.
        Exec(QStringLiteral("INSERT INTO EVENTOS_AGENDAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_EVENTO, ID_LOCAL_SALAO, ID_USUARIO, "
                            "ID_VENDEDOR, DATA, HORARIO_INICIO, HORARIO_FIM, STATUS, FECHADO) VALUES (%1, 1, %2, 1, 1, 1, %3, '%4', "
                            "'14:00:00', '18:00:00', 'C', 'N')")
                 .arg(id).arg(cliente).arg(vendedor).arg(d));
        // DATA is the same 2026-02-01 for every order and lies outside the tested period; only
        // DATA_EVENTO varies. The orders are therefore found by the date of the event. %1 appears
        // twice, as the order's ID and as the ID of its appointment.
        Exec(QStringLiteral("INSERT INTO BUFFET_INF_PEDIDO (ID, ID_EMPRESA, ID_TEMA, ID_CLIENTE, ID_LOCAL_SALAO, ID_TIPO_EVENTO, "
                            "ID_BUFFET_INF_PACOTES, ID_BUFFET_INF_PACOTES_PRECO, ID_AGENDAMENTO, ID_USUARIO, ID_VENDEDOR, DATA_EVENTO, DATA, "
                            "STATUS_PEDIDO, PACOTE_PRECO_FIXO, TOTALBRUTO, DESCONTO, TOTALLIQUIDO, COMISSAO, COMISSAO_VALOR, "
                            "QTD_PESSOAS_ADICIONAL, QTD_CONVIDADOS) VALUES (%1, 1, 1, %2, 1, 1, 1, 1, %1, 1, %3, '%4', '2026-02-01', '%5', "
                            "'N', %6, %7, %8, %9, %10, 0, 60)")
                 .arg(id).arg(cliente).arg(vendedor).arg(d, QString::fromLatin1(status), QString::fromLatin1(bruto),
                                                          QString::fromLatin1(desconto), QString::fromLatin1(liquido), QString::fromLatin1(taxa))
                 .arg(QString::fromLatin1(comissao)));
    }
    // Opens a form of either type with the period 01/03/2026 to 30/04/2026, which leaves out order
    // 14 of June. The caller keeps it in f or c, so that TearDown destroys it in time.
    template <class F>
    std::unique_ptr<F> Abre()
    {
        auto p = std::make_unique<F>();
        p->EsperaVelarimMs = 0;
        p->show();
        p->dtpInicio->setDate(QDate(2026, 3, 1));
        p->dtpFim->setDate(QDate(2026, 4, 30));
        return p;
    }
    // Chooses a variant, presses Visualizar and returns the captured document. The pointer leads
    // into previews and is not owned by the caller.
    template <class F>
    const ReportDocument* Visualiza(F& form, int modelo)
    {
        form.rgModeloRelatorio->SetItemIndex(modelo);
        // The buffet order form has a click handler that adapts the filters to the variant, and it
        // is called by hand here. With if constexpr the call is not compiled for the commission
        // form.
        if constexpr (std::is_same_v<F, TfParamRel_Pedido_Venda_Buffet>) form.rgModeloRelatorioClick();
        const int antes = previewCount;
        form.bbVisualizar->click();
        // Null unless the click gave exactly one new preview, so callers assert on it before
        // reading the document.
        return previewCount == antes + 1 ? &previews.back() : nullptr;
    }
    static QString Pdf(const ReportDocument& doc)
    {
        return Simplificado(PdfTexto(doc));
    }
    static void Contem(const QString& texto, std::initializer_list<const char*> partes)
    {
        // Checks every part even after one is missing, and prints the missing part with the whole
        // text. fromUtf8 keeps the accented letters intact.
        for (const char* s : partes) EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
    }
    // Tells whether pdftotext is missing; tests then leave out the checks on the PDF text and keep
    // those on the document's items.
    static bool SemPdf() { return QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

    std::unique_ptr<TfParamRel_Pedido_Venda_Buffet> f;
    std::unique_ptr<TfParamRel_Pedido_Venda_Buffet_Comissao> c;
};

// Gives the first item with this name, or null when the report has none.
const ReportItem* Grafico(const ReportDocument& doc, const char* nome)
{
    auto itens = doc.itemsOf(QString::fromLatin1(nome));
    return itens.empty() ? nullptr : itens.front();
}

TEST_F(PedidoBuffetRel, TheConsolidatedSummaryShowsFiguresDocumentsPaymentsAndThePie)
{
    f = Abre<TfParamRel_Pedido_Venda_Buffet>();
    const ReportDocument* doc = Visualiza(*f, 0);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    // 900 + 2000 + 1500 + 500; the 777 of order 14 is outside the period.
    EXPECT_EQ(TextsOf(*doc, "rlPED_TOTALLIQUIDO"), QStringList{"4.900,00"});
    EXPECT_EQ(TextsOf(*doc, "rlCONTAR_PEDIDO"), QStringList{"4"});
    EXPECT_EQ(TextsOf(*doc, "RLMemoPagtos").join('|'), ">DINHEIRO|>PIX");
    EXPECT_EQ(TextsOf(*doc, "rlTotalPagtos"), QStringList{"R$ 2.300,00"});
    const ReportItem* pizza = Grafico(*doc, "ChartPizza");
    ASSERT_NE(pizza, nullptr);
    EXPECT_EQ(pizza->chartLabels, (QStringList{"Aberto", "Realizado"}));
    // Open 900 + 500 and closed 2000 + 1500, in the order of the labels.
    EXPECT_EQ(pizza->chartValues, (std::vector<double>{1400, 3500}));
    EXPECT_EQ(pizza->chartTitle, "Estatistica entre Pedidos Abertos e Vendas Realizado");
    // Placed after the checks on the items, so these run even where the tool is missing.
    if (SemPdf()) GTEST_SKIP() << "pdftotext not installed";
    // The average ticket is 4.900,00 over 4 orders, that is 1.225,00.
    Contem(Pdf(*doc), {"RELATÓRIO DE VENDAS PERIÓDICAS \"E seus resultados no peródo escolhido\"", "Período de : 01/03/2026 à 30/04/2026",
                       "Filtros-> Status Nenhum |", "PEDIDOS / VENDAS", "Total Liquido : 4.900,00", "Ticket Médio : 1.225,00",
                       "Visão 1 -Faturamento Resumido por Documentos :", "BOLETO 900,00", "CARTAO 2.000,00",
                       "Total Geral : 2.900,00", "Visão 2 -Resumo de Tipos de Pagamentos :", "R$ 2.300,00"});
}

// "Saldo à Receber" is what is still owed: the boleto's 900,00 with 20,00 of collection fees and
// 50,00 of discount, 300,00 paid, leaves 570,00; the card's 2.000,00 is paid in full.
TEST_F(PedidoBuffetRel, TheBalanceOfTheDocumentsCountsFeesAndDiscount)
{
    Exec("UPDATE LANCAMENTO_A_RECEBER SET TOTAL_HONORARIOS = 20, TOTAL_DESCONTO = 50 WHERE ID = 1");
    f = Abre<TfParamRel_Pedido_Venda_Buffet>();
    const ReportDocument* doc = Visualiza(*f, 0);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    // One balance per document type, the boleto first and the card second.
    EXPECT_EQ(TextsOf(*doc, "RLDBxTotalSaldo"), (QStringList{"570,00", "0,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalxTotalSaldo"), QStringList{"570,00"});
    c = Abre<TfParamRel_Pedido_Venda_Buffet_Comissao>();
    doc = Visualiza(*c, 1);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    // Both receivables belong to the same salesperson, so the group's balance equals the report's.
    EXPECT_EQ(TextsOf(*doc, "rlGrupoxTotalSaldo"), QStringList{"570,00"});
    EXPECT_EQ(TextsOf(*doc, "rlTotalxTotalSaldo"), QStringList{"570,00"});
}

TEST_F(PedidoBuffetRel, AStatusNarrowsTheFiguresButThePieComparesTheWholePeriod)
{
    f = Abre<TfParamRel_Pedido_Venda_Buffet>();
    // Index 1 is the open status, as the filter line checked below shows.
    f->cboxFiltro->setCurrentIndex(1);
    const ReportDocument* doc = Visualiza(*f, 0);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(TextsOf(*doc, "rlPED_TOTALLIQUIDO"), QStringList{"1.400,00"});
    EXPECT_EQ(TextsOf(*doc, "rlFiltro"), QStringList{"Filtros-> Status Pedido Aberto |"});
    // The closed orders' 3500 stays in the pie although the status filter took them out of the
    // figures.
    EXPECT_EQ(Grafico(*doc, "ChartPizza")->chartValues, (std::vector<double>{1400, 3500}));
    // A chosen client: only that client's orders.
    f->edtCodigoCliente->setText("2");
    // The filter line prints the description label, not the code, so the test has to fill in both.
    f->LClienteDescricao->setText("BETO CLIENTE");
    // Back to no status; otherwise the two filters would add up and leave only the client's open
    // order of 500.
    f->cboxFiltro->setCurrentIndex(0);
    doc = Visualiza(*f, 0);
    ASSERT_NE(doc, nullptr);
    // The orders of client 2 are 11 and 13: 2000 + 500.
    EXPECT_EQ(TextsOf(*doc, "rlPED_TOTALLIQUIDO"), QStringList{"2.500,00"});
    EXPECT_EQ(TextsOf(*doc, "rlFiltro2"), QStringList{"Cliente: BETO CLIENTE|  "});
    f->LabelCliente->click();
    EXPECT_EQ(f->edtCodigoCliente->text(), "*");
}

TEST_F(PedidoBuffetRel, DailyMonthlyAndClientSummariesSumTheirRows)
{
    f = Abre<TfParamRel_Pedido_Venda_Buffet>();
    const ReportDocument* doc = Visualiza(*f, 1);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(TextsOf(*doc, "rlTotalxTotalLiquido"), QStringList{"4.900,00"});
    // 45 + 100 + 60 + 20.
    EXPECT_EQ(TextsOf(*doc, "rlTotalxTotalComissao"), QStringList{"225,00"});
    if (!SemPdf()) Contem(Pdf(*doc), {"Relatório de Pedidos / Vendas - Resumo Diário", "05/03/2026 01/02/2026 1.000,00 100,00 900,00 45,00",
                                      "Total Geral : 5.000,00 0,00 100,00 4.900,00 225,00"});
    doc = Visualiza(*f, 2);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(TextsOf(*doc, "RLDBxMesAno"), (QStringList{"03 / 2026", "04 / 2026"}));
    // March has 900 + 2000, April 1500 + 500.
    EXPECT_EQ(TextsOf(*doc, "RLDBxTotalLiquido"), (QStringList{"2.900,00", "2.000,00"}));
    if (!SemPdf()) Contem(Pdf(*doc), {"Relatório de Pedidos / Vendas - Resumo Mensal", "Total Geral : 5.000,00 0,00 100,00 4.900,00"});
    doc = Visualiza(*f, 3);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(TextsOf(*doc, "RLDBNOME"), (QStringList{"ANA CLIENTE", "BETO CLIENTE"}));
    // Client 1 has orders 10 and 12, 900 + 1500; client 2 has 11 and 13, 2000 + 500.
    EXPECT_EQ(TextsOf(*doc, "RLDBxTotalLiquido"), (QStringList{"2.400,00", "2.500,00"}));
    if (!SemPdf()) Contem(Pdf(*doc), {"Relatório de Pedidos / Vendas - Resumo por Cliente", "Total Geral : 5.000,00 0,00 100,00 4.900,00"});
}

TEST_F(PedidoBuffetRel, TheChartHasOneLabelPerMonthAndPrintsOneLandscapePage)
{
    f = Abre<TfParamRel_Pedido_Venda_Buffet>();
    // A status is chosen first, so that the check below proves that the chart variant resets it to
    // none and locks it.
    f->cboxFiltro->setCurrentIndex(2);
    f->rgModeloRelatorio->SetItemIndex(4);
    f->rgModeloRelatorioClick();
    EXPECT_EQ(f->cboxFiltro->currentIndex(), 0);
    EXPECT_FALSE(f->cboxFiltro->isEnabled());
    QStringList rotulos;
    QList<double> abertos, realizados, pizza;
    QString titulo;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("grafico.pdf");
    // Starts as portrait, so the landscape check below can only pass if the print dialog really
    // came up.
    QPageLayout::Orientation orientacao = QPageLayout::Portrait;
    // One callback serves two dialogs, the second from within the first: the chart window calls
    // the print action, and the print dialog this opens comes back here. The type of the dialog
    // decides which part runs.
    dialogs->onShowModal = [&](QDialog* d) {
        if (auto* p = qobject_cast<QPrintDialog*>(d)) {
            // Read before the dialog is accepted, so it is the orientation the chart window
            // proposed, not one set by the test.
            orientacao = p->printer()->pageLayout().orientation();
            // Output goes to a PDF in the temporary folder, so no printer is needed and the pages
            // can be examined afterwards.
            p->printer()->setOutputFormat(QPrinter::PdfFormat);
            p->printer()->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        }
        if (auto* g = qobject_cast<TfGrafico_Estatistica_Pedido_Realizado*>(d)) {
            g->show();
            rotulos = g->ChartBarras->Rotulos;
            abertos = g->ChartBarras->Series.at(0).valores;
            realizados = g->ChartBarras->Series.at(1).valores;
            // Each slice of the pie is a series of its own with one value; value(0) gives 0 for an
            // empty series rather than reading out of range.
            for (const TSerieGrafico& s : g->ChartPizza->Series) pizza << s.valores.value(0);
            titulo = g->ChartBarras->Titulo;
            EXPECT_FALSE(g->tbIncluir->isVisible());
            EXPECT_TRUE(g->tbImprimir->isVisible());
            EXPECT_EQ(g->PageControl->currentWidget(), g->tbsBarras);
            // Runs while the chart window is still open and returns after the print dialog has
            // been answered.
            g->ac_imprimirExecute();
        }
        return 1;
    };
    f->bbVisualizar->click();
    EXPECT_EQ(rotulos, (QStringList{"03 / 2026", "04 / 2026"}));
    // Open and closed totals by month: March 900 and 2000, April 500 and 1500. Added up over the
    // months they give the pie's 1400 and 3500.
    EXPECT_EQ(abertos, (QList<double>{900, 500}));
    EXPECT_EQ(realizados, (QList<double>{2000, 1500}));
    EXPECT_EQ(pizza, (QList<double>{1400, 3500}));
    EXPECT_EQ(titulo, "Estatistica entre Pedidos Abertos e Vendas Realizado - Período de : 01/03/2026 à 30/04/2026");
    EXPECT_EQ(orientacao, QPageLayout::Landscape);
    ASSERT_TRUE(QFile::exists(pdf));
    if (qEnvironmentVariableIsSet("KORVA_KEEP_PDF")) QFile::copy(pdf, qEnvironmentVariable("KORVA_KEEP_PDF"));
    QProcess info;
    info.start("pdfinfo", {pdf});
    // False also when the program cannot be started, so a machine without pdfinfo skips instead of
    // failing.
    if (!info.waitForFinished(30000) || info.exitCode() != 0) GTEST_SKIP() << "pdfinfo not available";
    const QString saida = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(saida.contains(QRegularExpression("Pages:\\s+1\\n"))) << saida.toStdString();
    const QRegularExpressionMatch m = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+)").match(saida);
    ASSERT_TRUE(m.hasMatch()) << saida.toStdString();
    // Wider than high: the page in the file itself is landscape, not only the printer's setting.
    EXPECT_GT(m.captured(1).toDouble(), m.captured(2).toDouble());
    // Another variant enables the status again.
    f->rgModeloRelatorio->SetItemIndex(1);
    f->rgModeloRelatorioClick();
    EXPECT_TRUE(f->cboxFiltro->isEnabled());
}

TEST_F(PedidoBuffetRel, ExportShowsWhatTheLastVisualizarLeft)
{
    f = Abre<TfParamRel_Pedido_Venda_Buffet>();
    // Three states are kept apart: -2 if the grid never opened, -1 if it came with a closed
    // dataset, and otherwise the number of rows.
    int linhas = -2;
    QString nome;
    // Takes the place of the export grid and only records the dataset it was given.
    GradeExportacaoOffice() = [&](QWidget*, TClientDataSet* ds) {
        nome = ds->Name();
        linhas = ds->Active() ? ds->RecordCount() : -1;
    };
    f->rgModeloRelatorio->SetItemIndex(1);
    f->bbGradeExportacao->click();
    EXPECT_EQ(nome, "cdsRel_Pedido_inf_Diario");
    EXPECT_EQ(linhas, -1);  // nothing queried yet: an empty grid
    ASSERT_NE(Visualiza(*f, 1), nullptr);
    f->bbGradeExportacao->click();
    // The daily summary has four rows, one for each event date in the period. The export runs no
    // query itself; the rows are those Visualizar loaded.
    EXPECT_EQ(linhas, 4);
}

TEST_F(PedidoBuffetRel, CommissionVariantsPrintPerSalespersonAndTheOrderList)
{
    c = Abre<TfParamRel_Pedido_Venda_Buffet_Comissao>();
    const ReportDocument* doc = Visualiza(*c, 0);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLDBNOME"), (QStringList{"BRUNO VENDAS", "VERA VENDAS"}));
    // Salesperson 2 gets 60 + 20, salesperson 1 gets 45 + 100.
    EXPECT_EQ(TextsOf(*doc, "RLDBxTotalComissao"), (QStringList{"80,00", "145,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlPeriodo"),
              QStringList{"(Data do Evento)- Relatório de Análise e Calculo de Comissões - Período de : 01/03/2026 à 30/04/2026"});
    if (!SemPdf()) Contem(Pdf(*doc), {"Relatório de Pedidos / Vendas - Resumo por Vendedor(a) com Comissão", "VERA VENDAS 3.000,00",
                                      "Total Geral : 5.000,00 0,00 100,00 4.900,00 225,00"});
    doc = Visualiza(*c, 1);
    ASSERT_NE(doc, nullptr);
    // Only salesperson 1 has receivables, so there is a single group.
    EXPECT_EQ(TextsOf(*doc, "RLDBGrupoNOME_VENDEDOR"), QStringList{"Vendedor(a) : VERA VENDAS"});
    // 900 less 300 paid; the card's 2000 is settled and adds nothing.
    EXPECT_EQ(TextsOf(*doc, "rlGrupoxTotalSaldo"), QStringList{"600,00"});
    if (!SemPdf()) Contem(Pdf(*doc), {"Vendedor(a) : VERA VENDAS", "BOLETO 900,00", "Total Geral Vendedor : 2.900,00", "Total Geral : 2.900,00"});
    doc = Visualiza(*c, 2);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(TextsOf(*doc, "RLDBTIDO_PAGTO"), (QStringList{"DINHEIRO", "PIX"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalxValor_Documento"), QStringList{"2.300,00"});
    doc = Visualiza(*c, 3);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(TextsOf(*doc, "RLDBPED_ID"), (QStringList{"10", "11", "12", "13"}));
    EXPECT_EQ(TextsOf(*doc, "rlPeriodo"), QStringList{"Período de : 01/03/2026 à 30/04/2026   "});
    EXPECT_EQ(TextsOf(*doc, "rlParametros"), QStringList{"Filtros-> Status Nenhum |"});
    // The discount of 100 over the gross total of 5000.
    EXPECT_EQ(TextsOf(*doc, "rlPorcDesconto1"), QStringList{"2,00 %"});
    EXPECT_EQ(TextsOf(*doc, "rlQuantidade"), QStringList{"Quantidade de Pedidos : 4"});
    if (!SemPdf()) Contem(Pdf(*doc), {"Relatório de Pedido Resumido", "Total Líquido 4.900,00", "Total Comissão Pagar 225,00"});

    // Its export shows the chosen variant's rows.
    int linhas = -1;
    GradeExportacaoOffice() = [&](QWidget*, TClientDataSet* ds) { linhas = ds->RecordCount(); };
    // Variant 3 was previewed last, yet the export follows the variant chosen now. Its dataset
    // still holds the two payment types from the earlier preview.
    c->rgModeloRelatorio->SetItemIndex(2);
    c->bbGradeExportacao->click();
    EXPECT_EQ(linhas, 2);
}

}  // namespace

namespace {

// The same number in two places: a receipt numbered as an order, of the same client, and an
// order's number on another client's receivable are no receivables of the order.
TEST_F(PedidoBuffetRel, TheOrdersReceivablesAreItsOwnKindClientAndNumber)
{
    // Same client and number as order 10, but of kind C instead of P.
    Receber(3, 1, 1, QDate(2026, 3, 3), "555.00", "0", "C");
    Exec("UPDATE LANCAMENTO_A_RECEBER SET NUM_NOTA = 10 WHERE ID = 3");
    // Kind P and number 10, but client 2, while order 10 belongs to client 1.
    Receber(4, 2, 1, QDate(2026, 3, 4), "444.00", "0", "P");
    Exec("UPDATE LANCAMENTO_A_RECEBER SET NUM_NOTA = 10 WHERE ID = 4");
    Exec("INSERT INTO LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, "
         "ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) VALUES (3, 3, 1, 1, 1, 1, 0, 0, '2026-03-03', 100)");
    // Set by hand, because the update in SetUp that derives the paid totals ran before this
    // payment existed.
    Exec("UPDATE LANCAMENTO_A_RECEBER SET TOTAL_PAGO = 100 WHERE ID = 3");
    f = Abre<TfParamRel_Pedido_Venda_Buffet>();
    const ReportDocument* doc = Visualiza(*f, 0);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    // Only 900 + 2000; neither the 555 nor the 444 may slip in.
    EXPECT_EQ(TextsOf(*doc, "rlTotalxValor_Documento"), QStringList{"2.900,00"}) << Juntos(doc->texts()).toStdString();
    // The 100 paid on the receipt stays out, otherwise this would read 2.400,00.
    EXPECT_EQ(TextsOf(*doc, "rlTotalPagtos"), QStringList{"R$ 2.300,00"});
}

}  // namespace
