// The cash reports: the parameter window in its three models over two days of one month (one
// closed, one open) with their movements and the point-of-sale amounts, and the balance a new
// cash day opens with.
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>

#include "ReportsFixture.h"
#include "data/uDMServer.h"
#include "platform/Clock.h"
#include "platform/ClientDataSet.h"
#include "platform/report/Report.h"
#include "reports/ParamRelComum.h"
#include "formparts/TRadioGroup.h"
#include "data/reports/uDMRelClient.h"
#include "formparts/uFormBaseParamRelatorio.h"
#include "reports/uParamRelCaixaTesouraria.h"
#include "tests/support/TitulosDeTeste.h"

namespace {

// Each test starts with two cash days of user 1, three movements and the window open on March
// 2026. Tests add rows of their own, choose a model and filters on the form, and compare the
// captured document with sums that can be done by hand from the seeds.
class CaixaTesouraria : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // Stops here if the base fixture failed, since an ASSERT there does not end this function.
        if (HasFatalFailure()) return;
        Clock::SetFixed(QDateTime(QDate(2026, 3, 31), QTime(9, 30)));
        // Account 5 takes the credits and account 6 the debits in the movements below. The test
        // that filters by account picks the second by its description.
        Exec("INSERT INTO PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, TIPO, ID_EMPRESA) VALUES (5, '1.01', 'VENDAS', '+', 'A', 1)");
        Exec("INSERT INTO PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, TIPO, ID_EMPRESA) VALUES (6, '2.01', 'DESPESAS', '-', 'A', 1)");
        Exec("INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) VALUES (1, 'DINHEIRO', 'S')");
        // The closing balance agrees with the movements: 100 + 300 - 50 = 350. The next day opens
        // with that same 350.
        Dia(1, QDate(2026, 3, 10), "S", "100.00", "350.00");
        Dia(2, QDate(2026, 3, 11), "N", "350.00", "0");
        Movimento(1, 1, QDateTime(QDate(2026, 3, 10), QTime(9, 0)), "VENDA BALCAO", "300.00", "0", 5);
        Movimento(2, 1, QDateTime(QDate(2026, 3, 10), QTime(10, 0)), "GAS", "0", "50.00", 6);
        Movimento(3, 2, QDateTime(QDate(2026, 3, 11), QTime(9, 0)), "VENDA FESTA", "120.00", "0", 5);
        // Dia writes the day's movement totals as zero, so this runs after the movements are in. A
        // test that adds movements has to run it again before printing the days.
        db->Exec(korva::test::TotaisDoDiaDeCaixa());
        f = std::make_unique<TfParamRelCaixaTesouraria>();
        f->EsperaVelarimMs = 0;
        f->show();
        // Set after the show, so that nothing the show does to the fields can replace the period.
        f->dtpInicio->setDate(QDate(2026, 3, 1));
        f->dtpFim->setDate(QDate(2026, 3, 31));
        CapturaPreview();
    }
    void TearDown() override
    {
        // Destroyed before the base fixture is torn down. The member itself would go only after
        // that.
        f.reset();
        // Clears the export hook, whose lambda refers to a local of the test that has just ended.
        GradeExportacaoOffice() = nullptr;
        Clock::SetFixed(QDateTime());
        ReportsTest::TearDown();
    }
    // Inserts a cash day of company 1 with every amount but the two balances at zero. The user
    // matters to the opening balance test, which looks for the latest day of one user.
    void Dia(int id, const QDate& data, const char* fechado, const char* inicial, const char* final_, int usuario = 1)
    {
        Exec(QStringLiteral("INSERT INTO CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO, SALDO_INICIAL, MOEDA, "
                            "DINHEIRO, CHEQUE_AVISTA, SALDO_FINAL, CREDITO_MOVIMENTO, DEBITO_MOVIMENTO, FATURAMENTO_DINHEIRO, "
                            "DIFERENCA, HORA_ABERTURA) VALUES (%1, 1, %2, '%3', 'T', '%4', %5, 0, 0, 0, %6, 0, 0, 0, 0, '08:00:00')")
                 .arg(id).arg(usuario).arg(data.toString(Qt::ISODate), QString::fromLatin1(fechado), QString::fromLatin1(inicial),
                                          QString::fromLatin1(final_)));
    }
    // Inserts one movement of company 1 in the given cash day. The type is read off the credit's
    // text: exactly "0" makes it a debit 'D' and anything else a credit 'C', so a debit must be
    // passed with "0" and not "0.00".
    void Movimento(int id, int caixa, const QDateTime& quando, const char* descricao, const char* credito, const char* debito,
                   int plano)
    {
        // The id is used twice, as the key and in the document number, so movement 2 gets 'DOC2'.
        Exec(QStringLiteral("INSERT INTO CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DATA_HORA, DESCRICAO, "
                            "NUM_DOCUMENTO, VALOR_CREDITO, VALOR_DEBITO, TIPO) VALUES (%1, 1, %2, %3, '%4', '%5', 'DOC%1', %6, %7, '%8')")
                 .arg(id).arg(caixa).arg(plano)
                 .arg(quando.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), QString::fromLatin1(descricao),
                      QString::fromLatin1(credito), QString::fromLatin1(debito),
                      QString::fromLatin1(QByteArray(credito) == "0" ? "D" : "C")));
    }
    // Model 0 lists the days, 1 groups the movements by type and 2 lists them one by one. The
    // result is null when the model found nothing to show.
    const ReportDocument* Visualiza(int modelo) { return VisualizaModelo(*f, modelo); }

    std::unique_ptr<TfParamRelCaixaTesouraria> f;
};

TEST_F(CaixaTesouraria, DaysOfThePeriodWithThePointOfSaleAmountsOnlyWhenThereAreAny)
{
    EXPECT_FALSE(f->cboxPlanoContas->isVisible());
    const ReportDocument* doc = Visualiza(0);
    ASSERT_TRUE(doc) << Juntos(dialogs->texts()).toStdString();
    const QString texto = Juntos(doc->texts());
    EXPECT_TRUE(texto.contains("Relação de Caixa"));
    EXPECT_EQ(TextsOf(*doc, "rlMensagem"), QStringList{"Período de : 01/03/2026 à 31/03/2026"});
    EXPECT_EQ(TextsOf(*doc, "RLDBDATA"), (QStringList{"11/03/2026", "10/03/2026"}));  // the newest day first
    // No declared amounts exist yet, so the section's heading must be absent as well, not printed
    // over an empty list.
    EXPECT_FALSE(texto.contains("Informações Adicionais de Valores Por Tipo de Pagamento (PDV) :")) << texto.toStdString();

    // 80.00 declared on the closed day for payment type 1. The section then appears, with the
    // type's description and not its id.
    Exec("INSERT INTO CAIXA_VALORES_ADIC (ID, ID_EMPRESA, ID_CAIXA, ID_TIPOPAGTO, VALOR) VALUES (1, 1, 1, 1, 80.00)");
    doc = Visualiza(0);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(Juntos(doc->texts()).contains("Informações Adicionais de Valores Por Tipo de Pagamento (PDV) :"));
    EXPECT_EQ(TextsOf(*doc, "rlCartaoPDV"), QStringList{"DINHEIRO"});
    EXPECT_EQ(TextsOf(*doc, "rlValorCartaoPDV"), QStringList{"80,00"});

    // Only the closed day.
    f->cboxFiltro->setCurrentIndex(2);
    doc = Visualiza(0);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBDATA"), QStringList{"10/03/2026"});
}

TEST_F(CaixaTesouraria, MovementsByTypeWithTheirResultAndTheStatusThroughTheirDay)
{
    const ReportDocument* doc = Visualiza(1);
    ASSERT_TRUE(doc) << Juntos(dialogs->texts()).toStdString();
    EXPECT_TRUE(f->cboxPlanoContas->isVisible());
    EXPECT_EQ(TextsOf(*doc, "rlMensagemPorTipo"), QStringList{"Período de : 01/03/2026 à 31/03/2026"});
    EXPECT_EQ(TextsOf(*doc, "RLDBTipo"), (QStringList{"Movimento Tipo : Crédito(s)", "Movimento Tipo : Débito(s)"}));
    // Credits of both days, 300 + 120 = 420, against the single debit of 50, which leaves the 370
    // below.
    EXPECT_EQ(TextsOf(*doc, "rlTotalValoresTipo"), (QStringList{"Total Valores : 420,00", "Total Valores : 50,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlResultadoCreditoDebitoPorTipo"), QStringList{"Resultado : R$ 370,00"});
    // No service order paid in the period: the memos stay empty and the report still prints.
    EXPECT_TRUE(Juntos(TextsOf(*doc, "RLMemo")).trimmed().isEmpty());

    // Closed days: the movements of the 10th only, through their cash day.
    f->cboxFiltro->setCurrentIndex(2);
    doc = Visualiza(1);
    ASSERT_TRUE(doc) << Juntos(dialogs->texts()).toStdString();
    // Day 1 alone: 300 - 50 = 250. The open day has only the credit of 120, which is the result
    // checked next.
    EXPECT_EQ(TextsOf(*doc, "rlResultadoCreditoDebitoPorTipo"), QStringList{"Resultado : R$ 250,00"});
    f->cboxFiltro->setCurrentIndex(1);
    doc = Visualiza(1);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "rlResultadoCreditoDebitoPorTipo"), QStringList{"Resultado : R$ 120,00"});

    // An account under the movements; back to the days it neither shows nor filters.
    f->cboxFiltro->setCurrentIndex(0);
    // Looked up by its text, so the test does not depend on where the account stands in the list.
    f->cboxPlanoContas->setCurrentIndex(f->cboxPlanoContas->findText("DESPESAS"));
    doc = Visualiza(2);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBDESCRICAO"), QStringList{"GAS"});
    // With only the debit account left there are no credits, so the result is negative and its
    // sign is printed before the currency.
    EXPECT_EQ(TextsOf(*doc, "rlResultadoCreditoDebito"), QStringList{"Resultado : -R$ 50,00"});
    // The account is still chosen in the combo at this point. Both days must come back all the
    // same.
    doc = Visualiza(0);
    ASSERT_TRUE(doc);
    EXPECT_FALSE(f->cboxPlanoContas->isVisible());
    EXPECT_EQ(TextsOf(*doc, "RLDBDATA").size(), 2);
}

TEST_F(CaixaTesouraria, DayByDayListingAndTheEmptyMessagesOfEachModel)
{
    const ReportDocument* doc = Visualiza(2);
    ASSERT_TRUE(doc);
    // Oldest first and running through both days, the reverse of the day summary's order.
    EXPECT_EQ(TextsOf(*doc, "RLDBDESCRICAO"), (QStringList{"VENDA BALCAO", "GAS", "VENDA FESTA"}));
    EXPECT_EQ(TextsOf(*doc, "rlSomaCreditos"), QStringList{"Total Créditos : 420,00"});
    EXPECT_EQ(TextsOf(*doc, "rlSomaDebitos"), QStringList{"Total Débitos : 50,00"});

    f->dtpInicio->setDate(QDate(2026, 1, 1));
    f->dtpFim->setDate(QDate(2026, 1, 31));
    // January has no seeds, so no document comes out. The two movement models word the refusal
    // differently, one with a space after "Atenção..." and the other with a line break, and both
    // texts are pinned.
    EXPECT_EQ(Visualiza(2), nullptr);
    EXPECT_EQ(dialogs->lastText(), "Atenção... Nenhum registro a ser visualizado.");
    EXPECT_EQ(Visualiza(1), nullptr);
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nNenhum registro a ser visualizado.");

    TClientDataSet* mostrado = nullptr;
    GradeExportacaoOffice() = [&mostrado](QWidget*, TClientDataSet* ds) { mostrado = ds; };
    f->dtpInicio->setDate(QDate(2026, 3, 1));
    f->dtpFim->setDate(QDate(2026, 3, 31));
    for (const auto& [modelo, nome] : {std::pair{0, "cdsCaixa"}, {1, "cdsCaixa_Movimento"}}) {
        f->rgModeloRelatorio->SetItemIndex(modelo);
        // Cleared in each round. Otherwise a click that did nothing would leave the dataset of the
        // round before and get past the ASSERT.
        mostrado = nullptr;
        f->bbGradeExportacao->click();
        ASSERT_TRUE(mostrado);
        EXPECT_EQ(mostrado->Name(), QString::fromLatin1(nome));
    }
}

TEST_F(CaixaTesouraria, TheBalanceANewDayOpensWith)
{
    // One row per situation: the user asked for, the messages flag passed in, then the expected
    // return, balance and dialog text. A null text means that no dialog may appear.
    struct Caso {
        const char* nome;
        int usuario;
        bool mensagens;
        bool abre;
        const char* saldo;
        const char* mensagem;
    };
    // User 2 gets a closed day with 150.00, user 1 keeps the open day of the 11th as the latest,
    // and user 7 has none.
    Dia(3, QDate(2026, 3, 20), "S", "0", "150.00", 2);
    const Caso casos[] = {
        {"no day yet", 7, true, true, "0.00", nullptr},
        {"latest day open", 1, false, false, "0.00", "O Caixa anterior deve estar FECHADO, para você abrir um novo Caixa. "},
        {"latest day closed", 2, true, true, "150.00", "O Caixa será inciado com o Saldo Final do dia 20/03/2026  no Valor de R$ 150,00"},
        {"closed, no message asked", 2, false, true, "150.00", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Emptied for each case, so that the last text, or the lack of one, belongs to this call.
        dialogs->clear();
        // Starts at 9, a value no case expects, so that a balance left untouched is caught even
        // where 0.00 is the answer.
        Money saldo = Money::parse("9");
        EXPECT_EQ(RelClient().SelecionarUltimoSaldoCaixa(c.usuario, 1, c.mensagens, saldo), c.abre);
        EXPECT_EQ(saldo, Money::parse(c.saldo));
        // The flag silences only the notice of the opening balance. The refusal over an open day
        // is shown although that case passes false.
        if (c.mensagem)
            EXPECT_EQ(dialogs->lastText(), QString::fromUtf8(c.mensagem));
        else
            EXPECT_TRUE(dialogs->texts().isEmpty()) << Juntos(dialogs->texts()).toStdString();
    }
}

}  // namespace

namespace {

// The memos per payment type: headings, then each type with its dot leader and its value, both
// fitted to their widths however long the type's name or the value.
TEST(MemosTipoPagamento, HeadingsThenEachTypeFittedToItsWidths)
{
    TClientDataSet ds;
    ds.AddField("DESCRICAO", TFieldType::ftString, 60);
    ds.AddField("ValorPagto", TFieldType::ftBCD);
    // The fields have to be defined before the dataset is created, and the rows come after it.
    ds.CreateDataSet();
    for (const auto& [tipo, valor] : {std::pair{"PIX", "1234.5"}, {"CARTAO DE CREDITO PARCELADO EM DOZE VEZES", "7"}}) {
        ds.Append();
        ds.FieldByName("DESCRICAO").SetAsString(QString::fromLatin1(tipo));
        ds.FieldByName("ValorPagto").SetAsMoney(Money::parse(valor));
        ds.Post();
    }
    Report r(QStringLiteral("r"));
    ReportBand& b = r.addBand(QStringLiteral("b"), BandKind::Summary, 20);
    // The memo starts with an old line, which must be gone after the fill: the lines are replaced
    // and not added to.
    ReportControl& texto = b.addMemo(QStringLiteral("RLMemo"), {0, 0, 100, 14}, {QStringLiteral("velho")});
    ReportControl& valor = b.addMemo(QStringLiteral("RLMemoValor"), {0, 0, 100, 14});
    PreencheMemosTipoPagamento(texto, valor, {{"     Ordem de Serviço ", "    "}, {"     Tipo de Pagamento ", "   Valor "}}, ds,
                               "DESCRICAO", "ValorPagto", 35, 18);
    // Names take 35 characters. PIX gets 32 dots after it, and the long card name is cut after
    // DOZE, its 35th character.
    EXPECT_EQ(texto.lines, (QStringList{"     Ordem de Serviço ", "     Tipo de Pagamento ", "PIX................................",
                                        "CARTAO DE CREDITO PARCELADO EM DOZE"}));
    // Values are padded to 18: "R$ 1.234,50" has 11 characters and gets 7 spaces. The headings are
    // kept as given, outside the fitting.
    EXPECT_EQ(valor.lines, (QStringList{"    ", "   Valor ", "R$ 1.234,50       ", "R$ 7,00           "}));
    // The quote summary's ten characters: an amount longer than that is printed whole, not cut
    // into another amount ("R$ 1.234,5").
    PreencheMemosTipoPagamento(texto, valor, {}, ds, "DESCRICAO", "ValorPagto", 35, 10);
    EXPECT_EQ(valor.lines, (QStringList{"R$ 1.234,50", "R$ 7,00   "}));
}

// The column titles print whole in their column ("Soma Gaveta", "Diferença (+ - )"), in each
// model, whatever their width.
TEST_F(CaixaTesouraria, TheColumnTitlesPrintWhole)
{
    for (int modelo = 0; modelo < 3; ++modelo) {
        SCOPED_TRACE(modelo);
        const ReportDocument* doc = Visualiza(modelo);
        ASSERT_TRUE(doc) << Juntos(dialogs->texts()).toStdString();
        int titulos = 0;
        for (const ReportPage& pg : doc->pages)
            for (const ReportItem& it : pg.items) {
                // Only text items named as column titles count. The rest of the page may be
                // clipped without failing this test.
                if (it.kind != ReportItem::Kind::Text || !it.name.startsWith(QLatin1String("rlCol"))) continue;
                ++titulos;
                EXPECT_FALSE(it.clip) << it.text.toStdString();
            }
        // Proves that the loop met some titles, since a page with none would pass the clip check
        // unseen.
        EXPECT_GT(titulos, 0);
    }
    // The loop ended on model 2, and these two titles are checked on the day summary.
    const ReportDocument* doc = Visualiza(0);
    ASSERT_TRUE(doc);
    const QString texto = Juntos(doc->texts());
    EXPECT_TRUE(texto.contains("Soma Gaveta"));
    EXPECT_TRUE(texto.contains("Diferença (+ - )"));
}

}  // namespace

namespace {

// The movement and day reports against a hand count: another company's day and movements in the
// same period stay out, a movement of the last day late in the evening is in, one of the next
// day's first second is out; the day summary adds each day once.
TEST_F(CaixaTesouraria, TotalsOfTheBooksOfThisCompanyUpToTheLastEvening)
{
    Exec("INSERT INTO EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, CNPJ) "
         "VALUES (2, 'OUTRA LTDA', 'OUTRA', 3550308, '22.333.444/0001-55')");
    // Same date and same user as day 1, so only the company tells the two days apart.
    Exec("INSERT INTO CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO, SALDO_INICIAL, MOEDA, DINHEIRO, "
         "CHEQUE_AVISTA, SALDO_FINAL, CREDITO_MOVIMENTO, DEBITO_MOVIMENTO, FATURAMENTO_DINHEIRO, DIFERENCA, HORA_ABERTURA) "
         "VALUES (9, 2, 1, '2026-03-10', 'T', 'N', 0, 0, 0, 0, 0, 0, 0, 0, 0, '08:00:00')");
    // A large credit on purpose: if it leaked in, the total would read 1.499,00 in place of
    // 500,00.
    Exec("INSERT INTO CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DATA_HORA, DESCRICAO, NUM_DOCUMENTO, "
         "VALOR_CREDITO, VALOR_DEBITO, TIPO) VALUES (90, 2, 9, 5, '2026-03-10 11:00:00', 'OUTRA EMPRESA', 'X', 999, 0, 'C')");
    Dia(4, QDate(2026, 3, 31), "N", "0", "0");
    Dia(5, QDate(2026, 4, 1), "N", "0", "0");
    // The period ends on the 31st by date alone. This movement shows that the whole of that day
    // counts, and the next one, at midnight of 1 April, that nothing after it does.
    Movimento(4, 4, QDateTime(QDate(2026, 3, 31), QTime(23, 30, 59)), "FESTA NOITE", "80.00", "0", 5);
    Movimento(5, 5, QDateTime(QDate(2026, 4, 1), QTime(0, 0, 0)), "MADRUGADA", "0", "7.00", 6);
    // Run again because the movements of days 4 and 5 came after the run in SetUp.
    db->Exec(korva::test::TotaisDoDiaDeCaixa());

    const ReportDocument* doc = Visualiza(2);
    ASSERT_TRUE(doc) << Juntos(dialogs->texts()).toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLDBDESCRICAO"), (QStringList{"VENDA BALCAO", "GAS", "VENDA FESTA", "FESTA NOITE"}));
    // 300 + 120 + 80 = 500. The debits stay at 50, where the one of 1 April would have made them
    // 57.
    EXPECT_EQ(TextsOf(*doc, "rlSomaCreditos"), QStringList{"Total Créditos : 500,00"});
    EXPECT_EQ(TextsOf(*doc, "rlSomaDebitos"), QStringList{"Total Débitos : 50,00"});
    EXPECT_EQ(TextsOf(*doc, "rlResultadoCreditoDebito"), QStringList{"Resultado : R$ 450,00"});

    doc = Visualiza(1);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "rlTotalValoresTipo"), (QStringList{"Total Valores : 500,00", "Total Valores : 50,00"}));

    // The days of this company in the period, each once: the 10th closed with its movements, the
    // 11th and the 31st open with theirs.
    doc = Visualiza(0);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBDATA"), (QStringList{"31/03/2026", "11/03/2026", "10/03/2026"}));
    // The same 500 and 50, this time summed over the day rows. A day joined to its two movements
    // and counted twice would raise them.
    EXPECT_EQ(TextsOf(*doc, "rlSoma_xCredito_Movimento"), QStringList{"500,00"});
    EXPECT_EQ(TextsOf(*doc, "rlSoma_xDebito_Movimento"), QStringList{"50,00"});
}

}  // namespace

namespace {

// The point-of-sale amounts of the day summary are those of the days it lists: with "Caixa
// Fechado" chosen, the open day's declared amounts stay out as its row does.
TEST_F(CaixaTesouraria, ThePointOfSaleAmountsFollowTheStatusOfTheDaysListed)
{
    // One amount on the closed day and one on the open day, both of the same payment type, so they
    // share a single printed line.
    Exec("INSERT INTO CAIXA_VALORES_ADIC (ID, ID_EMPRESA, ID_CAIXA, ID_TIPOPAGTO, VALOR) VALUES (1, 1, 1, 1, 80.00)");
    Exec("INSERT INTO CAIXA_VALORES_ADIC (ID, ID_EMPRESA, ID_CAIXA, ID_TIPOPAGTO, VALOR) VALUES (2, 1, 2, 1, 30.00)");
    struct Caso {
        int status;
        QStringList dias, informado;
    };
    // All days give 80 + 30 = 110, closed days only 80 and open days only 30.
    const Caso casos[] = {{0, {"11/03/2026", "10/03/2026"}, {"110,00"}},
                          {2, {"10/03/2026"}, {"80,00"}},
                          {1, {"11/03/2026"}, {"30,00"}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.status);
        f->cboxFiltro->setCurrentIndex(c.status);
        const ReportDocument* doc = Visualiza(0);
        ASSERT_TRUE(doc) << Juntos(dialogs->texts()).toStdString();
        EXPECT_EQ(TextsOf(*doc, "RLDBDATA"), c.dias);
        EXPECT_EQ(TextsOf(*doc, "rlValorCartaoPDV"), c.informado);
    }
}

}  // namespace
