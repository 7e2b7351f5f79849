// The payables report form in its ten models over one small month: three suppliers of two
// types (two of them under one company name), payables with terms on both sides of the bands'
// edges, their payments on two days by two payment types, and two purchase orders with
// forecasts, one of them already turned into an invoice.
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ReportsFixture.h"
#include "platform/Clock.h"
#include "platform/ClientDataSet.h"
#include "formparts/TRadioGroup.h"
#include "formparts/uFormBaseParamRelatorio.h"
#include "reports/uParamRelLancamentosAPagar.h"
#include "reports/uRelLancamentosAPagar.h"

namespace {

// Every test starts from the same rows and one open form. Expected figures are worked out from the
// amounts in SetUp, so changing an amount, a date or an account there shifts totals in several
// tests at once. Rows that only one test needs are inserted in that test.
class PagarModelos : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it must be
        // checked here before going on to insert rows. TearDown still runs after such a stop, with
        // f still null, which reset() accepts.
        if (HasFatalFailure()) return;
        Clock::SetFixed(QDateTime(QDate(2026, 3, 31), QTime(9, 30)));
        Exec("INSERT INTO FORNECEDORTIPO (ID, DESCRICAO) VALUES (1, 'MATERIAL')");
        Exec("INSERT INTO FORNECEDORTIPO (ID, DESCRICAO) VALUES (2, 'SERVICOS')");
        Fornecedor(10, "DOCES", "DOCES E CIA", 3550308);
        Fornecedor(11, "BALOES", "DOCES E CIA", 3509502);  // the same company name
        Fornecedor(12, "SOM FESTA", "SOM FESTA ME", 3550308);
        // The Fornecedor helper takes no supplier type. Suppliers 10 and 11 are reported under
        // MATERIAL without any update, so only 12 has to be moved to SERVICOS.
        Exec("UPDATE FORNECEDOR SET ID_FORNECEDORTIPO = 2 WHERE ID = 12");
        // Terms (due date less issue date): 5, 30, 31 and 211 days.
        Pagar(1, 10, QDate(2026, 3, 10), QDate(2026, 3, 5), "100.00", "100.00", "D", 1);
        Pagar(2, 11, QDate(2026, 3, 15), QDate(2026, 2, 13), "200.00", "50.00", "F", 2);
        Pagar(3, 12, QDate(2026, 3, 20), QDate(2026, 2, 17), "300.00", "300.00", "D", 1);
        // Pagar writes zero other charges, so they are added afterwards. This payable has paid its
        // whole 300,00 and still owes 300 + 10 - 300 = 10,00, which tells a balance that counts
        // the charges from one that does not.
        Exec("UPDATE LANCAMENTO_A_PAGAR SET TOTAL_OUTROS = 10 WHERE ID = 3");
        Pagar(4, 12, QDate(2026, 3, 25), QDate(2025, 8, 26), "400.00", "0", "D", 1);
        // Its due date keeps it out of the listings by due date, but its issue date of 1 March
        // brings it into model 4, which selects by issue date.
        Pagar(5, 10, QDate(2026, 4, 20), QDate(2026, 3, 1), "999.00", "0", "D", 1);  // due after the period
        Exec("INSERT INTO PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, TIPO, ID_EMPRESA) VALUES (6, '2.01', 'DESPESAS', '-', 'A', 1)");
        Exec("INSERT INTO PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, TIPO, ID_EMPRESA) VALUES (7, '2.02', 'SERVICOS DE SOM', '-', 'A', 1)");
        Exec("INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) VALUES (1, 'DINHEIRO', 'S')");
        Exec("INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) VALUES (2, 'PIX', 'S')");
        // The payments repeat by hand the TOTAL_PAGO given to payables 1, 2 and 3, so listings
        // read from the payables and reports read from the payments both come to 450,00. The first
        // two go to account 6 and the third to account 7, which is what the account filter tests
        // rely on.
        Pagamento(1, 1, QDate(2026, 3, 10), "100.00", "5.00", 1, 6);
        Pagamento(2, 2, QDate(2026, 3, 10), "50.00", "0", 2, 6);
        Pagamento(3, 3, QDate(2026, 3, 18), "300.00", "0", 1, 7);
        Pedido(1, QVariant());
        Pedido(2, 99);  // exported to an invoice
        Previsao(1, 1, QDate(2026, 3, 12), "111.00");
        Previsao(2, 1, QDate(2026, 3, 22), "222.00");
        // Belongs to order 2, the one already exported, so it must not appear among the forecasts
        // although its date lies in the period.
        Previsao(3, 2, QDate(2026, 3, 14), "333.00");
        f = std::make_unique<TfParamRelLancamentosAPagar>();
        f->EsperaVelarimMs = 0;
        f->show();
        f->dtpInicio->setDate(QDate(2026, 3, 1));
        f->dtpFim->setDate(QDate(2026, 3, 31));
        CapturaPreview();
    }
    void TearDown() override
    {
        // The form is destroyed before the base fixture is taken down. Left to the member's own
        // destructor, it would outlive ReportsTest::TearDown.
        f.reset();
        // One test installs a lambda here that captures a local variable by reference. Clearing
        // the hook keeps a later export from calling it after that variable is gone.
        GradeExportacaoOffice() = nullptr;
        // The fixed time was set through a static call, so it is undone here and does not carry
        // over into the tests that follow.
        Clock::SetFixed(QDateTime());
        ReportsTest::TearDown();
    }
    // Inserts one payable of company 1. The due date comes before the issue date in the parameters
    // but after it in the SQL, and since both are QDate a swapped call would compile and silently
    // change the term. Amounts are text placed in the statement as they stand, so they never pass
    // through a double. NUM_NOTA and NUM_DOCUMENTO derive from the id: 3 gives 7003 and DOC3.
    void Pagar(int id, int fornecedor, const QDate& vencimento, const QDate& emissao, const char* valor, const char* pago,
               const char* tipo, int documento)
    {
        Exec(QStringLiteral("INSERT INTO LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, "
                            "ID_CHEQUE_INT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, NUM_DOCUMENTO, PARCELA, PARCELA_DE, "
                            "DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS) "
                            "VALUES (%1, 1, %2, %3, 0, 0, 1, '%4', %5, '1', 'DOC%1', 1, 1, '%6', '%7', %8, %9, 0, 0, 0, 0)")
                 .arg(id).arg(fornecedor).arg(documento).arg(QString::fromLatin1(tipo)).arg(7000 + id)
                 .arg(emissao.toString(Qt::ISODate), vencimento.toString(Qt::ISODate), QString::fromLatin1(valor),
                      QString::fromLatin1(pago)));
    }
    // Writes only the payment row. The payable's TOTAL_PAGO is not touched, so the caller has to
    // keep the two in step. Interest, fine and other charges are zero, and PARCELA_PG is 1 until a
    // test updates it.
    void Pagamento(int id, int pagar, const QDate& data, const char* valor, const char* desconto, int tipo, int plano)
    {
        Exec(QStringLiteral("INSERT INTO LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
                            "ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR, "
                            "VALOR_JUROS, VALOR_MULTA, VALOR_DESCONTO, VALOR_OUTROS) "
                            "VALUES (%1, %2, 1, %3, 1, 0, %4, 0, 0, 1, '%5', %6, 0, 0, %7, 0)")
                 .arg(id).arg(pagar).arg(tipo).arg(plano)
                 .arg(data.toString(Qt::ISODate), QString::fromLatin1(valor), QString::fromLatin1(desconto)));
    }
    // Purchase order of supplier 10. A null QVariant is written as SQL null, meaning not yet
    // invoiced; another value goes in as the id of the exported invoice.
    void Pedido(int id, const QVariant& nota)
    {
        Exec(QStringLiteral("INSERT INTO PEDIDO_COMPRA (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, "
                            "DATA_EMISSAO, FORMA_PAGAMENTO, ID_NOTAFISCAL_EXPORTADO, ID_USUARIO_AUTORIZACAO, SALDADO) "
                            "VALUES (%1, 1, 10, '1.101', 0, 1, '2026-03-01', '1', %2, 0, 'N')")
                 .arg(id).arg(nota.isNull() ? QStringLiteral("null") : nota.toString()));
    }
    // The id also serves as the instalment number, because %1 appears twice in the statement. Ids
    // from 1 to 3 therefore give instalments that agree with the fixed PARCELA_DE of 3.
    void Previsao(int id, int pedido, const QDate& vencimento, const char* valor)
    {
        Exec(QStringLiteral("INSERT INTO PEDIDO_COMPRA_PREV_FAT (ID, ID_PEDIDO_COMPRA, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, "
                            "ID_USUARIO, TIPO_LANCAMENTO, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, VALOR_FATURADO) "
                            "VALUES (%1, %2, 1, 10, 1, 1, 'F', %1, 3, '2026-03-01', '%3', %4, 0)")
                 .arg(id).arg(pedido).arg(vencimento.toString(Qt::ISODate), QString::fromLatin1(valor)));
    }
    // Gives null when nothing was previewed, as the empty period test expects, so the other tests
    // assert the result before reading fields from it.
    const ReportDocument* Visualiza(int modelo) { return VisualizaModelo(*f, modelo); }

    std::unique_ptr<TfParamRelLancamentosAPagar> f;
};

TEST_F(PagarModelos, EveryModelPreviewsItsOwnTitle)
{
    // The titles are compared as printed, double spaces included. Models 5 and 8 share one title,
    // so this table cannot tell them apart; the payments test does so by their field names.
    const struct {
        int modelo;
        const char* titulo;
    } casos[] = {{0, "Relatório de Contas à Pagar - Simples"},
                 {1, "Relatório de Contas à Pagar - Detalhado"},
                 {2, "Relatório de Contas à Pagar - Detalhado Agrupado por Fornecedor"},
                 {3, "Relatório de Contas à Pagar - Detalhado Agrupado  por Vencimento"},
                 {4, "Relatório de Contas à Pagar - Detalhado Agrupado  por Emissão"},
                 {5, "Relatório de  Contas à Pagar - Pagos \"Agrupado por Dia\""},
                 {6, "Contas Pagas por Tipo de Fornecedor - Resumido"},
                 {7, "Contas à Pagar por Tipo de Fornecedor - Resumido"},
                 {8, "Relatório de  Contas à Pagar - Pagos \"Agrupado por Dia\""},
                 {9, "Relatório de Pré Faturamento de Pedidos - Simples"}};
    // One form goes through all ten models in turn, so a model must also work with whatever the
    // previous one left set on the form.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modelo);
        const ReportDocument* doc = Visualiza(c.modelo);
        ASSERT_TRUE(doc) << Juntos(dialogs->texts()).toStdString();
        EXPECT_FALSE(dialogs->sawText("Erro SQL")) << Juntos(dialogs->texts()).toStdString();
        const QString texto = Juntos(doc->texts());
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.titulo))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Período de : 01/03/2026 à 31/03/2026"))) << texto.toStdString();
    }
}

TEST_F(PagarModelos, ListingSumsTermBandsAndTheBalanceFilterCountsOtherCharges)
{
    const ReportDocument* doc = Visualiza(0);
    ASSERT_TRUE(doc);
    // Balances 0 + 150 + 10 + 400; totals 100 + 200 + 310 + 400; terms 5 and 30 | 31 | 211.
    EXPECT_EQ(TextsOf(*doc, "rlQuantidade"), QStringList{"Quantidade de registros : 4"});
    EXPECT_EQ(TextsOf(*doc, "rlSaldoAPagar"), QStringList{"Saldo à Pagar : 560,00"});
    EXPECT_EQ(TextsOf(*doc, "rlTotalVOriginal"), QStringList{"Total V.Original : 1.000,00"});
    // Ten more than the original value, from the other charges of payable 3.
    EXPECT_EQ(TextsOf(*doc, "rlTotalAPagar"), QStringList{"Total à Pagar    :1.010,00"});
    EXPECT_EQ(TextsOf(*doc, "rlTotalPago"), QStringList{"Total Pago      : 450,00"});
    // 100 + 200: a term of exactly 30 days still belongs to the first band, while 31 days already
    // falls in the next.
    EXPECT_EQ(TextsOf(*doc, "rl30"), QStringList{"R$ 300,00"});
    // The band adds the original value, 300,00, and not the 310,00 that includes the other
    // charges.
    EXPECT_EQ(TextsOf(*doc, "rl30_60"), QStringList{"R$ 300,00"});
    EXPECT_EQ(TextsOf(*doc, "rl211"), QStringList{"R$ 400,00"});
    EXPECT_EQ(TextsOf(*doc, "rlParametros"),
              QStringList{"Filtro por Saldo = \"\" -- Filtro por Documento = \"Nenhum\" -- Filtro por Municipio = \"Nenhum\" -- "
                          "Filtro por Tipo = \"\""});

    // With a balance: the third one still owes its 10,00 of other charges, and is not settled.
    f->cboxFiltroSaldo->setCurrentIndex(1);
    doc = Visualiza(0);
    ASSERT_TRUE(doc);
    // Only payable 1 is dropped. Its balance is zero, so the total checked next stays at 560,00
    // with or without the filter, and it is these names that prove the filter worked.
    EXPECT_EQ(TextsOf(*doc, "RLDBNOMEFANTASIA"), (QStringList{"BALOES", "SOM FESTA", "SOM FESTA"}));
    EXPECT_EQ(TextsOf(*doc, "rlSaldoAPagar"), QStringList{"Saldo à Pagar : 560,00"});
    f->cboxFiltroSaldo->setCurrentIndex(2);
    doc = Visualiza(0);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBNOMEFANTASIA"), QStringList{"DOCES"});
    EXPECT_EQ(TextsOf(*doc, "rlSaldoAPagar"), QStringList{"Saldo à Pagar : 0,00"});

    // The document and type filters.
    f->cboxFiltroSaldo->setCurrentIndex(0);
    // Payable 2 is the only one entered with document type 2. The entry is found by its text, so
    // its position in the list does not matter.
    f->cboxTipoDeDocumento->setCurrentIndex(f->cboxTipoDeDocumento->findText("DOC. DUPLICATA"));
    doc = Visualiza(1);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBNOMEFANTASIA"), QStringList{"BALOES"});
    f->cboxTipoDeDocumento->setCurrentIndex(0);
    // This choice keeps the payables entered with TIPO_LANCAMENTO 'D' and drops the 'F' one of
    // BALOES.
    f->cboxCupomOS->setCurrentIndex(1);
    doc = Visualiza(1);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBNOMEFANTASIA"), (QStringList{"DOCES", "SOM FESTA", "SOM FESTA"}));
}

TEST_F(PagarModelos, GroupedListingsRestartTheirSumsAndTheIssueDateRegroups)
{
    const ReportDocument* doc = Visualiza(2);
    ASSERT_TRUE(doc);
    // The test never sets the order; choosing the grouped model does, since the groups need their
    // rows in a matching sequence. Model 4 moves it to 5 in the same way.
    EXPECT_EQ(f->rgOrdem->ItemIndex(), 1);
    // BALOES 150, DOCES 0, SOM FESTA 10 + 400. Sums that did not restart would read 150, 150 and
    // 560.
    EXPECT_EQ(TextsOf(*doc, "rlSomaSaldoFornecedor"),
              (QStringList{"Saldo à Pagar : 150,00", "Saldo à Pagar : 0,00", "Saldo à Pagar : 410,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlSaldoAPagaragrupaforn"), QStringList{"Saldo à Pagar : 560,00"});
    EXPECT_EQ(TextsOf(*doc, "rl211agrupaforn"), QStringList{"R$ 400,00"});

    doc = Visualiza(4);
    ASSERT_TRUE(doc);
    EXPECT_EQ(f->rgOrdem->ItemIndex(), 5);
    // value(0) yields an empty string when the field was not printed, so the comparison fails
    // cleanly instead of reading past the end of the list.
    EXPECT_EQ(TextsOf(*doc, "RLVencimentoEmissao").value(0), QStringLiteral("Emissão :"));
    // The payables issued in the period, one group per issue date, the earliest first; the
    // column shows the due date.
    EXPECT_EQ(TextsOf(*doc, "RLDBVencimentoEmissao"), (QStringList{"01/03/2026", "05/03/2026"}));
    // Payable 5, issued on the 1st, comes in although it is due in April. Payables 2, 3 and 4,
    // issued before March, stay out.
    EXPECT_EQ(TextsOf(*doc, "RLDBTextFieldData"), (QStringList{"20/04/2026", "10/03/2026"}));
    EXPECT_EQ(TextsOf(*doc, "rlFieldData").value(0), QStringLiteral("Vencimento"));
}

// Two suppliers of one trade name are two groups, each with its own balance.
TEST_F(PagarModelos, SuppliersNamedAlikeAreGroupedApartByTheirIds)
{
    // Shares the trade name of supplier 10 but not its company name. Grouping by trade name would
    // print three groups, with a single DOCES of 0 + 70.
    Fornecedor(13, "DOCES", "OUTRA DOCES LTDA", 3550308);
    Pagar(6, 13, QDate(2026, 3, 12), QDate(2026, 3, 1), "70.00", "0", "D", 1);
    const ReportDocument* doc = Visualiza(2);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBFornecedorNOMEFANTASIA"), (QStringList{"BALOES", "DOCES", "DOCES", "SOM FESTA"}));
    EXPECT_EQ(TextsOf(*doc, "rlSomaSaldoFornecedor"), (QStringList{"Saldo à Pagar : 150,00", "Saldo à Pagar : 0,00",
                                                                    "Saldo à Pagar : 70,00", "Saldo à Pagar : 410,00"}));
    // The 560,00 of the base rows plus the 70,00 added here.
    EXPECT_EQ(TextsOf(*doc, "rlSaldoAPagaragrupaforn"), QStringList{"Saldo à Pagar : 630,00"});
}

TEST_F(PagarModelos, PaymentsOfTheDaysAndPerSupplierWithTheirMemos)
{
    const ReportDocument* doc = Visualiza(5);
    ASSERT_TRUE(doc);
    // Two suppliers paid on the 10th: one day group.
    EXPECT_EQ(TextsOf(*doc, "rlTotalPagoDia"), (QStringList{"Total Pago Dia : 150,00", "Total Pago Dia : 300,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalGeralPago"), QStringList{"Total Geral Pago : 450,00"});
    // Comes from payment 1 and is shown on its own: the 450,00 paid is not reduced by it.
    EXPECT_EQ(TextsOf(*doc, "rlTotalDesconto"), QStringList{"Total Desconto : 5,00"});
    // Cash adds payments 1 and 3, which fall on different days, so the memo covers the whole
    // period and not one day group.
    EXPECT_EQ(TextsOf(*doc, "RLMemoTipoPagamento"), (QStringList{"DINHEIRO -- 400,00", "PIX -- 50,00"}));
    EXPECT_EQ(TextsOf(*doc, "RLMemoTipoContasPagar"), (QStringList{"MATERIAL -- 150,00", "SERVICOS -- 300,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlClienteVendedorCobrancaPagos"), QStringList{"Todos os Fornecedores"});
    // The preview must leave this dataset of the data module closed once it is done.
    EXPECT_FALSE(DMClient2->sds_Con_2Camadas->Active());

    // By supplier id: the two of one company name print apart.
    doc = Visualiza(8);
    ASSERT_TRUE(doc);
    QStringList porFornecedor = TextsOf(*doc, "rlTotalPagoFornecedor");
    // Sorted so that the check does not depend on the order in which suppliers print. The sort is
    // by text, which is why 50,00 comes after 300,00.
    porFornecedor.sort();
    EXPECT_EQ(porFornecedor,
              (QStringList{"Total Pago do Período : 100,00", "Total Pago do Período : 300,00", "Total Pago do Período : 50,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalPagoPeriodo"), QStringList{"Total Pago do Período : 450,00"});
    EXPECT_EQ(TextsOf(*doc, "RLMemo1"), (QStringList{"DINHEIRO -- 400,00", "PIX -- 50,00"}));
    EXPECT_EQ(TextsOf(*doc, "RLMemo2"), (QStringList{"MATERIAL -- 150,00", "SERVICOS -- 300,00"}));
    EXPECT_EQ(TextsOf(*doc, "RLLabel17"), QStringList{"Todos os Fornecedores"});
}

TEST_F(PagarModelos, TheChartOfAccountsFiltersOnlyWhereItIsShown)
{
    f->rgModeloRelatorio->SetItemIndex(0);
    f->rgModeloRelatorioClick();
    EXPECT_FALSE(f->edtCodPlanoConta->isVisible());
    f->rgModeloRelatorio->SetItemIndex(5);
    f->rgModeloRelatorioClick();
    EXPECT_TRUE(f->edtCodPlanoConta->isVisible());
    EXPECT_FALSE(f->rgOrdem->isEnabled());
    EXPECT_FALSE(f->cboxFiltroSaldo->isEnabled());
    // Code and description are filled in by hand, with no lookup run. The code selects the
    // payments, and the label's text is what the filter line prints.
    f->edtCodPlanoConta->setText("7");
    f->lblPLano->setText("SERVICOS DE SOM");
    const ReportDocument* doc = Visualiza(5);
    ASSERT_TRUE(doc);
    // Payment 3 is the only one booked to account 7.
    EXPECT_EQ(TextsOf(*doc, "rlTotalGeralPago"), QStringList{"Total Geral Pago : 300,00"});
    EXPECT_EQ(TextsOf(*doc, "RLMemoTipoPagamento"), QStringList{"DINHEIRO -- 300,00"});
    EXPECT_TRUE(TextsOf(*doc, "rlFiltroCobrancaPagos").value(0).contains("-- Plano de Contas = \"SERVICOS DE SOM\""));
    doc = Visualiza(6);
    ASSERT_TRUE(doc);
    // Both MATERIAL payments belong to account 6, so that type has no row at all rather than a row
    // of zero.
    EXPECT_EQ(TextsOf(*doc, "RLDBDESCRICAO"), QStringList{"SERVICOS"});
    // Under a listing the account neither filters nor shows.
    doc = Visualiza(0);
    ASSERT_TRUE(doc);
    // The account is still filled in from the steps above, yet all four payables are listed.
    EXPECT_EQ(TextsOf(*doc, "rlQuantidade"), QStringList{"Quantidade de registros : 4"});
    EXPECT_FALSE(TextsOf(*doc, "rlParametros").value(0).contains("Plano de Contas"));
}

// With an account chosen, the payments of the days, their payment types and their supplier types
// are those of that account alone: the memo per supplier type adds no payment the listing leaves out.
TEST_F(PagarModelos, TheSummariesOfThePaymentsKeepTheChosenAccount)
{
    struct Caso {
        int modelo;
        const char* tipos;
        const char* fornecedores;
    };
    // Both models print the same two summaries, under different field names.
    const Caso casos[] = {{5, "RLMemoTipoPagamento", "RLMemoTipoContasPagar"}, {8, "RLMemo1", "RLMemo2"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo);
        f->rgModeloRelatorio->SetItemIndex(c.modelo);
        f->rgModeloRelatorioClick();
        f->edtCodPlanoConta->setText("6");
        f->lblPLano->setText("DESPESAS");
        const ReportDocument* doc = Visualiza(c.modelo);
        ASSERT_TRUE(doc);
        // The 10th: 100 in cash to DOCES (material), 50 by PIX to BALOES (material); the 300 of SOM FESTA is another account.
        EXPECT_EQ(TextsOf(*doc, c.tipos), (QStringList{"DINHEIRO -- 100,00", "PIX -- 50,00"}));
        // SERVICOS must be missing altogether, as its only payment is on account 7.
        EXPECT_EQ(TextsOf(*doc, c.fornecedores), QStringList{"MATERIAL -- 150,00"});
    }
}

TEST_F(PagarModelos, SupplierTypeSummariesApplyTheSupplierAndItsType)
{
    const ReportDocument* doc = Visualiza(6);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBDESCRICAO"), (QStringList{"MATERIAL", "SERVICOS"}));
    // Summed from payments dated in the period: 100 + 50 for MATERIAL and 300 for SERVICOS. The
    // unpaid payable 4 adds nothing here, but does count in model 7.
    EXPECT_EQ(TextsOf(*doc, "RLDBxValorPago"), (QStringList{"150,00", "300,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlSomaxValorPago"), QStringList{"450,00"});
    EXPECT_TRUE(TextsOf(*doc, "rlPeriodo").value(0).endsWith("  \"período por data de pagamento\""));

    // Due in the period, each payable once whatever its payments: 100 + 200 and 300 (with its
    // 10,00 of other charges) + 400; the balance is the listing's "Saldo à Pagar".
    doc = Visualiza(7);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBPagarxValorPago"), (QStringList{"300,00", "710,00"}));
    EXPECT_EQ(TextsOf(*doc, "RLDBPagarxTotalPago"), (QStringList{"150,00", "300,00"}));
    // 300 - 150 and 710 - 300.
    EXPECT_EQ(TextsOf(*doc, "RLDBPagarxSaldo"), (QStringList{"150,00", "410,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlSomaPagarxSaldo"), QStringList{"560,00"});

    f->edtCodigoFornecedorTipo->setText("2");
    f->LFornecedorTipoDescricao->setText("SERVICOS");
    doc = Visualiza(7);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBPagarDESCRICAO"), QStringList{"SERVICOS"});
    // An asterisk stands for every supplier type. If type 2 still applied, supplier 11, which is
    // of type 1, would give no row below.
    f->edtCodigoFornecedorTipo->setText("*");
    f->edtCodigoFornecedor->setText("11");
    doc = Visualiza(6);
    ASSERT_TRUE(doc);
    // Supplier 10 has the same company name as 11, and its 100,00 must not be added: the filter
    // goes by the code.
    EXPECT_EQ(TextsOf(*doc, "RLDBxValorPago"), QStringList{"50,00"});
}

TEST_F(PagarModelos, ForecastsOfOrdersNotYetInvoiced)
{
    f->rgOrdem->SetItemIndex(4);  // by last payment: the forecasts have none, so by due date
    const ReportDocument* doc = Visualiza(9);
    ASSERT_TRUE(doc);
    // The third forecast is left out through its order. This list is what proves it, because the
    // total checked next, 111 + 222, happens to equal the 333,00 of the forecast left out.
    EXPECT_EQ(TextsOf(*doc, "RLDBxTotalAPagar"), (QStringList{"111,00", "222,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalAPagar"), QStringList{"Total à Pagar    :333,00"});
    EXPECT_FALSE(dialogs->sawText("Erro SQL")) << Juntos(dialogs->texts()).toStdString();
}

TEST_F(PagarModelos, EmptyPeriodStopsAndExportOfficeShowsEachModelsRows)
{
    f->dtpInicio->setDate(QDate(2026, 1, 1));
    f->dtpFim->setDate(QDate(2026, 1, 31));
    // No payable falls due in January, so the form gives a message in place of a preview.
    EXPECT_EQ(Visualiza(0), nullptr);
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nNenhum registro a ser visualizado.");
    f->dtpInicio->setDate(QDate(2026, 3, 1));
    f->dtpFim->setDate(QDate(2026, 3, 31));

    TClientDataSet* mostrado = nullptr;
    // The hook receives the dataset instead of a grid being shown. It holds a reference to the
    // local above, so it may not be called once this test has ended; TearDown clears it.
    GradeExportacaoOffice() = [&mostrado](QWidget*, TClientDataSet* ds) { mostrado = ds; };
    const struct {
        int modelo;
        const char* dataset;
        int linhas;
    } casos[] = {{0, "cdsConsulta_A_Pagar", 4}, {5, "cdsConsulta_A_Pagar_PG", 3}, {7, "cdsRelContasPagarTipoFornec", 2},
                 {9, "cdsRelPrevFatPedidos", 2}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modelo);
        f->rgModeloRelatorio->SetItemIndex(c.modelo);
        f->rgModeloRelatorioClick();
        // Cleared in each round, otherwise the dataset of the previous model would satisfy the
        // assertion even if this click exported nothing.
        mostrado = nullptr;
        f->bbGradeExportacao->click();
        ASSERT_TRUE(mostrado);
        EXPECT_EQ(mostrado->Name(), QString::fromLatin1(c.dataset));
        EXPECT_EQ(mostrado->RecordCount(), c.linhas);
    }
}

}  // namespace

namespace {

// The proof of a payment of a payable, as the payables form prints it for the payment chosen in
// its list: it identifies the instalment (its id and its parcel of the document), with what
// that payment paid and what is still owed.
TEST_F(PagarModelos, TheProofOfAPaymentIdentifiesTheInstalment)
{
    // Makes payable 2 the second instalment of three and raises its paid total to 50 + 30, since
    // Pagamento leaves the payable's own total alone.
    Exec("UPDATE LANCAMENTO_A_PAGAR SET PARCELA = 2, PARCELA_DE = 3, TOTAL_PAGO = 80 WHERE ID = 2");
    Pagamento(9, 2, QDate(2026, 3, 12), "30.00", "0", 1, 6);
    // The helper writes 1 here, so the payment is matched to the instalment number afterwards.
    Exec("UPDATE LANCAMENTO_A_PAGAR_PG SET PARCELA_PG = 2 WHERE ID = 9");
    ASSERT_TRUE(DMClient2->SelecionarLancamento_A_Pagar(SqlFragment(" and LANCAMENTO_A_PAGAR.ID = ?", {2}), SqlFragment()));
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Pagar_Notas_PG(2));
    TClientDataSet& pg = *DMClient2->cdsLancamento_A_Pagar_PG;
    // The proof prints the record the cursor stands on. Payable 2 has two payments, so the cursor
    // must be on 9, the one of 30,00, before the call.
    ASSERT_TRUE(pg.Locate("ID", 9));
    TfRelLancamentosAPagarPagamentos::Recibo(nullptr, *DMClient2->cdsConsulta_A_Pagar, pg);
    // Must be fatal: back() on an empty list of previews would be undefined.
    ASSERT_EQ(previewCount, 1) << Juntos(dialogs->texts()).toStdString();
    const ReportDocument& doc = previews.back();
    // The proof carries every field twice, the second set with the suffix 2, and both must show
    // the same data.
    for (const char* via : {"", "2"}) {
        SCOPED_TRACE(via);
        // The id printed is that of the payable, 2, and not that of the payment, 9.
        EXPECT_EQ(TextsOf(doc, QStringLiteral("rlID") + via), QStringList{"2"});
        EXPECT_EQ(TextsOf(doc, QStringLiteral("rlParcela") + via), QStringList{"2/3"});
        EXPECT_EQ(TextsOf(doc, QStringLiteral("rlIDCliente") + via), QStringList{"11"});
        EXPECT_EQ(TextsOf(doc, QStringLiteral("rlValorPago") + via).value(0).right(5), "30,00");
        // What remains of the 200,00 after both payments, 200 - 80, and not after this payment
        // alone. Only the end of the text is compared, so whatever is printed before the amount
        // does not matter.
        EXPECT_EQ(TextsOf(doc, QStringLiteral("rlSaldo") + via).value(0).right(6), "120,00");
    }
}

}  // namespace

// Another company's payable carries the same number as one of this company's: its payment of
// the period belongs to that company and adds nothing to this one's paid totals per supplier type.
TEST_F(PagarModelos, AnotherCompanysPaymentOfAPayableOfTheSameNumberStaysOut)
{
    Exec("INSERT INTO EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, CNPJ) "
         "VALUES (2, 'OUTRA LTDA', 'OUTRA', 3550308, '22.333.444/0001-55')");
    // Written out in full because Pagar always inserts for company 1. The id 1 repeats that of
    // this company's first payable, so a join on the id without the company would mix the two.
    Exec("INSERT INTO LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, "
         "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, NUM_DOCUMENTO, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, "
         "TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS) VALUES (1, 2, 10, 1, 0, 0, 1, 'D', 8001, '1', "
         "'OUTRA1', 1, 1, '2026-03-01', '2026-03-10', 70.00, 70.00, 0, 0, 0, 0)");
    // The other company's payment made outside its till: its own placeholder day and movement 0.
    Exec("INSERT INTO CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, SALDO_INICIAL, SALDO_FINAL, CREDITO_MOVIMENTO, "
         "DEBITO_MOVIMENTO, FECHADO) VALUES (0, 2, 1, '2000-01-01', 'T', 0, 0, 0, 0, 'S')");
    Exec("INSERT INTO CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO) "
         "VALUES (0, 2, 0, 0, 'Não Movimenta Caixa', 0, 0)");
    // Dated inside the period and booked to account 6 like this company's own, so only the company
    // sets it apart.
    Exec("INSERT INTO LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
         "ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR, VALOR_JUROS, "
         "VALOR_MULTA, VALOR_DESCONTO, VALOR_OUTROS) VALUES (10, 1, 2, 1, 1, 0, 6, 0, 0, 1, '2026-03-12', 70.00, 0, 0, 0, 0)");
    // This company paid 100 + 50 to the material suppliers and 300 to the sound one.
    const ReportDocument* doc = Visualiza(6);
    ASSERT_TRUE(doc);
    // With the other company's 70,00 let in, MATERIAL would read 220,00 and the sum 520,00.
    EXPECT_EQ(TextsOf(*doc, "RLDBxValorPago"), (QStringList{"150,00", "300,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlSomaxValorPago"), QStringList{"450,00"});
    doc = Visualiza(5);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "rlTotalGeralPago"), QStringList{"Total Geral Pago : 450,00"});
    // The memo has totals of its own beside those of the listing, so the company has to hold there
    // too.
    EXPECT_EQ(TextsOf(*doc, "RLMemoTipoContasPagar"), (QStringList{"MATERIAL -- 150,00", "SERVICOS -- 300,00"}));
}
