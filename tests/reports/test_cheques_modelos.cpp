// The received-cheque report form in its seven models over one month: three clients in two
// cities under two salespeople, cheques with terms on the bands' edges, one deposited, one
// passed on, one returned and settled, one returned and still owing with two payments.
#include <QComboBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ReportsFixture.h"
#include "platform/Clock.h"
#include "platform/ClientDataSet.h"
#include "platform/report/ReportDocument.h"
#include "reports/ParamRelComum.h"
#include "formparts/TRadioGroup.h"
#include "reports/uParamRelCheque_Externo.h"
#include "reports/uRelCheque_Externo_Lista.h"
#include "reports/uRelControleAntecipacoes.h"

namespace {

// Seeds one month of received cheques, drives the parameter form as a user would and reads the
// printed texts back by control name. SetUp writes the rows in dependency order: clients and a
// bank, then cheques, then the returned records, then the payments on these. A test then goes
// through Visualiza for a rendered document, or through GerarConsultaSQL and Cheques when the
// query's rows are enough. The expected figures rest on SetUp's seven cheques, so a value, term or
// date changed there has to be carried into the tests' totals.
class ChequesModelos : public ReportsTest {
protected:
    // Six cheques fall due in March 2026 and add up to 100 + 200 + 300 + 400 + 500 + 50 =
    // 1.550,00, the total the listings are held to. The seventh falls due in April and shows that
    // the period is applied.
    void SetUp() override
    {
        ReportsTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the rows below would be written on a fixture that is not ready.
        if (HasFatalFailure()) return;
        Clock::SetFixed(QDateTime(QDate(2026, 3, 31), QTime(9, 30)));
        Vendedor(1, "ANA", 3550308);
        Vendedor(2, "BRUNO", 3509502);
        // INTERIOR holds the municipality of client 301 and of no other client, so filtering by it
        // must leave cheques 3 and 4. VAZIA holds no municipality at all, for the case of an empty
        // result.
        Regiao(10, 2, "INTERIOR", {3509502});
        Regiao(11, 2, "VAZIA", {});
        Cliente(300, "CARLOS", 3550308, 1);
        Cliente(301, "DANIELA", 3509502, 2);
        Cliente(302, "ELISA", 3550308, 1);
        // Clients 300 and 302 share a city and differ in district. ACLIMACAO goes to the higher
        // code and the later name, so only a sort by district can put 302 before 300.
        Exec("UPDATE CLIENTE SET BAIRRO = 'CENTRO', ENDERECO = 'RUA A', ENDERECONUM = '1' WHERE ID = 300");
        Exec("UPDATE CLIENTE SET BAIRRO = 'ACLIMACAO', ENDERECO = 'RUA B', ENDERECONUM = '2' WHERE ID = 302");
        // Cheque() writes bank 1 into every row, so this row has to carry that ID.
        Exec("INSERT INTO BANCO (ID, CODIGO, NOME) VALUES (1, 341, 'ITAU')");
        // Terms (due date less issue date): 30, 60, 211, 31, 210 and 5 days.
        Cheque(1, 300, 1, "JOSE", QDate(2026, 3, 10), 30, "100.00");
        Cheque(2, 300, 1, "JOSE", QDate(2026, 3, 12), 60, "200.00");
        Cheque(3, 301, 2, "MARIA", QDate(2026, 3, 14), 211, "300.00");
        Cheque(4, 301, 2, "MARIA", QDate(2026, 3, 16), 31, "400.00");
        Cheque(5, 300, 1, "PEDRO", QDate(2026, 3, 18), 210, "500.00");
        Cheque(6, 302, 1, "ANTONIO", QDate(2026, 3, 20), 5, "50.00");
        Cheque(7, 300, 1, "JOSE", QDate(2026, 4, 10), 30, "999.00");  // due after the period
        // A state is kept in two places, a flag on the cheque and a row with its date in a table
        // of its own. Both are written here so that the status filter and the deposit date agree
        // on cheque 2.
        Exec("UPDATE CHEQUE_EXTERNO SET CH_DEPOSITADO = 'S' WHERE ID = 2");
        Exec("INSERT INTO CHEQUE_EXTERNO_DEPOSITADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, ID_BANCO_CONTA, DATA_DEPOSITO) "
             "VALUES (2, 1, 1, 0, '2026-03-12')");
        // The passing-on date, 15/03, lies inside the form's period, as the passed-on model
        // selects by that date and not by the due date.
        Exec("UPDATE CHEQUE_EXTERNO SET CH_REPASSADO = 'S' WHERE ID = 5");
        Exec("INSERT INTO CHEQUE_EXTERNO_REPASSADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, DATA_REPASSE, NOME_REPASSE, MOTIVO) "
             "VALUES (5, 1, 1, '2026-03-15', 'FORNECEDOR X', 'PAGAMENTO DE DOCES')");
        // Cheque 3 is paid in full, 300,00 of 300,00, and settled. Cheque 4 has 150,00 paid of
        // 400,00, so 250,00 is the one balance still owed in the whole set.
        Devolvido(3, "300.00", "S");
        Devolvido(4, "150.00", "N");
        // Pagamento() writes payment type 1 into its rows, and the record sheet prints this
        // description for them.
        Exec("INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) VALUES (1, 'DINHEIRO', 'S')");
        Pagamento(1, 3, QDate(2026, 3, 5), "300.00");
        // The two payments on cheque 4, 100,00 and 50,00, must add up to the 150,00 that Devolvido
        // stored as its total paid. Nothing here ties the two figures together, so change them
        // together.
        Pagamento(2, 4, QDate(2026, 3, 10), "100.00");
        Pagamento(3, 4, QDate(2026, 3, 20), "50.00");
        f = std::make_unique<TfParamRelCheque_Externo>();
        f->EsperaVelarimMs = 0;
        f->show();
        // The tests keep this period, so a cheque counts when the date the form selects by falls
        // from 1 to 31 March.
        f->dtpInicio->setDate(QDate(2026, 3, 1));
        f->dtpFim->setDate(QDate(2026, 3, 31));
        CapturaPreview();
    }
    void TearDown() override
    {
        // The form goes before the base TearDown, while what the fixture set up for it still
        // stands. After an early return from SetUp the pointer is null and reset does nothing.
        f.reset();
        // The export hook outlives a test, and the lambda put into it captures that test's local
        // variables by reference, so it must not stay set.
        GradeExportacaoOffice() = nullptr;
        // A null date and time replaces the fixed one, so that 31/03/2026 is not carried into
        // tests that run later.
        Clock::SetFixed(QDateTime());
        ReportsTest::TearDown();
    }
    // Takes the due date and the term and counts back to the issue date: cheque 1, due 10/03/2026
    // with 30 days, is issued on 08/02/2026. The issue date also serves as the registration date,
    // the cheque number is 1000 plus the ID, and the four status flags start at 'N' for the caller
    // to change.
    void Cheque(int id, int cliente, int vendedor, const char* correntista, const QDate& vencimento, int prazo, const char* valor)
    {
        Exec(QStringLiteral("INSERT INTO CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, ID_VENDEDOR, AGENCIA, "
                            "NUM_CONTA, CORRENTISTA, CPF, CNPJ, PF_PJ, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, NUM_NOTA, DTCADASTRO, "
                            "CH_REPASSADO, CH_DEVOLVIDO, CH_DEPOSITADO, CH_ANTECIPADO) VALUES (%1, 1, 1, %2, 1, %3, '0101', '5566', "
                            "'%4', '', '', 'F', %5, '%6', '%7', %8, 0, '%6', 'N', 'N', 'N', 'N')")
                 .arg(id).arg(cliente).arg(vendedor).arg(QString::fromLatin1(correntista)).arg(1000 + id)
                 .arg(vencimento.addDays(-prazo).toString(Qt::ISODate), vencimento.toString(Qt::ISODate), QString::fromLatin1(valor)));
    }
    // Needs the cheque to exist already: the returned record copies its value through a SELECT,
    // which would insert nothing for an unknown ID. The flag on the cheque is set as well, because
    // the returned record alone does not mark it. The return date is 02/03/2026 for each cheque.
    void Devolvido(int id, const char* pago, const char* quitado)
    {
        Exec(QStringLiteral("INSERT INTO CHEQUE_EXTERNO_DEVOLVIDO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, DATA_DEVOLUCAO, VALOR, "
                            "TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, QUITADO, QTD_PAGTOS) "
                            "SELECT ID, 1, 1, '2026-03-02', VALOR, %2, 0, 0, 0, '%3', 1 FROM CHEQUE_EXTERNO WHERE ID = %1")
                 .arg(id).arg(QString::fromLatin1(pago), QString::fromLatin1(quitado)));
        Exec(QStringLiteral("UPDATE CHEQUE_EXTERNO SET CH_DEVOLVIDO = 'S' WHERE ID = %1").arg(id));
    }
    // Adds the payment row alone and leaves the total paid in the returned record as it is. The ID
    // doubles as the instalment number, and fines, interest and discounts are zero.
    void Pagamento(int id, int cheque, const QDate& data, const char* valor)
    {
        Exec(QStringLiteral("INSERT INTO CHEQUE_EXTERNO_DEV_PAGTO (ID, ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
                            "ID_CAIXA_MOVIMENTO, ID_CAIXA, PARCELA_PG, DT_PAGAMENTO, VALOR, VALOR_DESCONTO, VALOR_JUROS, VALOR_MULTA) "
                            "VALUES (%1, %2, 1, 1, 1, 0, 0, %1, '%3', %4, 0, 0, 0)")
                 .arg(id).arg(cheque).arg(data.toString(Qt::ISODate), QString::fromLatin1(valor)));
    }
    // Selects the model, runs its click handler explicitly and presses the preview button. The
    // result is the last captured document, or null unless exactly one new preview appeared, so
    // callers assert it before use. It points into the list of previews, so take the new pointer
    // after another call instead of keeping the old one.
    const ReportDocument* Visualiza(int modelo)
    {
        f->rgModeloRelatorio->SetItemIndex(modelo);
        f->rgModeloRelatorioClick();
        const int antes = previewCount;
        f->bbVisualizar->click();
        if (previewCount != antes + 1) return nullptr;
        return &previews.back();
    }
    // Reads the numbers in the order the query gave them and leaves the dataset at its end. It
    // runs no query itself, so GerarConsultaSQL must come first or the rows are those of an
    // earlier selection.
    QStringList Cheques()
    {
        QStringList l;
        TClientDataSet& ds = *DMClient2->cdsConsulta_Cheque_Externo;
        for (ds.First(); !ds.Eof(); ds.Next()) l << ds.FieldByName("NUM_CHEQUE").AsString();
        return l;
    }
    static QString Juntos(const QStringList& l) { return l.join(QStringLiteral(" | ")); }

    std::unique_ptr<TfParamRelCheque_Externo> f;
};

// Needs neither form nor database, hence a plain TEST. The upper edge belongs to the band: 30 is
// still in band 0 and 31 opens band 1. A negative term, a cheque due before its issue, falls in
// band 0, and from 211 days on there is no further band, so 211 and 900 share band 7.
TEST(ChequesPrazos, TermsOnABandsEdgeFallInTheLowerBand)
{
    const struct {
        int prazo, faixa;
    } casos[] = {{-3, 0}, {30, 0}, {31, 1}, {60, 1}, {61, 2}, {90, 2}, {120, 3}, {150, 4}, {180, 5}, {181, 6}, {210, 6}, {211, 7}, {900, 7}};
    for (const auto& c : casos) EXPECT_EQ(TEstatisticaPrazo::Faixa(c.prazo), c.faixa) << c.prazo;
}

// Checks the simple listing as a whole with no filter set. The paid total, 300,00 + 150,00 =
// 450,00, and the 250,00 to pay concern the two returned cheques; the other four add nothing to
// either.
TEST_F(ChequesModelos, SimpleListingPrintsTitleFilterPeriodTotalsAndTermBands)
{
    const ReportDocument* doc = Visualiza(0);
    ASSERT_TRUE(doc) << Juntos(dialogs->texts()).toStdString();
    const QStringList t = doc->texts();
    EXPECT_TRUE(t.contains("Listagem simples de Cheques de Clientes"));
    EXPECT_EQ(TextsOf(*doc, "rlMensagem").join(' '),
              "( Filtro por Status = \"Nenhum\" -- Filtro por Municipio = \"Nenhum\" -- por Região = \"Nenhum\"  -- por Data Vencimento)");
    EXPECT_EQ(TextsOf(*doc, "rlPeriodoSimples"), QStringList{"Período :01/03/2026 à 31/03/2026"});
    // 1007 is absent because it falls due on 10/04, after the period.
    EXPECT_EQ(TextsOf(*doc, "RLDBNUM_CHEQUE"), (QStringList{"1001", "1002", "1003", "1004", "1005", "1006"}));
    EXPECT_EQ(TextsOf(*doc, "rlQuantidade"), QStringList{"Quantidade de registros selecionados : 6"});
    EXPECT_EQ(TextsOf(*doc, "rlTotalValor"), QStringList{"Total Valor : 1.550,00"});
    EXPECT_EQ(TextsOf(*doc, "rlTotalPago"), QStringList{"Total Pago : 450,00"});
    EXPECT_EQ(TextsOf(*doc, "rlTotalAPagar"), QStringList{"Total a Pagar : 250,00"});
    // One figure for each band, lowest first. Terms of 30 and 5 days give 100,00 + 50,00 = 150,00,
    // terms of 60 and 31 give 200,00 + 400,00 = 600,00, 210 gives 500,00 and 211 gives 300,00.
    const QStringList esperado{"R$ 150,00", "R$ 600,00", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 500,00", "R$ 300,00"};
    const QStringList rotulos = TEstatisticaPrazo::Rotulos();
    // Each entry of Rotulos() is the name of the control that prints its band, so the expected
    // list must keep the same order and length.
    for (int i = 0; i < rotulos.size(); ++i) EXPECT_EQ(TextsOf(*doc, rotulos[i]), QStringList{esperado[i]}) << rotulos[i].toStdString();
    EXPECT_TRUE(t.contains("Acima de 211 dias :"));
    // The terms add up to 30 + 60 + 211 + 31 + 210 + 5 = 547 days, and 547 / 6 is 91,17, printed
    // as 91. It is a plain average over the cheques, not weighted by their values.
    EXPECT_EQ(TextsOf(*doc, "rlMediaPrazo"), QStringList{"Média do prazo : 91"});
    // One preview starts the progress program once and ends it once; a missing end would leave it
    // running.
    EXPECT_EQ(esperaIniciada, 1);
    EXPECT_EQ(esperaTerminada, 1);
}

// Each status control prints a sum and a count of three digits. The pairs overlap: the settled
// cheque of 300,00 counts under returned as well, which gives 300,00 + 400,00 = 700,00 for two
// cheques.
TEST_F(ChequesModelos, DetailedListingCountsEveryStatusPairAndTheReturnedBalance)
{
    const ReportDocument* doc = Visualiza(1);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->texts().contains("Listagem detalhada de Cheques de Clientes"));
    const struct {
        const char* rotulo;
        const char* texto;
    } casos[] = {{"rlTotalDepositado", "R$ 200,00 | 001"}, {"rlTotalAntecipado", "R$ 0,00 | 000"},
                 {"rlTotalDevolvido", "R$ 700,00 | 002"},  {"rlTotalDevQuitado", "R$ 300,00 | 001"},
                 {"rlTotalRepassado", "R$ 500,00 | 001"},
                 // The one returned cheque not settled: 400,00 less the 150,00 paid on it is what is still owed.
                 {"rlTotalDevolvidoSaldo", "R$ 250,00 | 001"}};
    for (const auto& c : casos) EXPECT_EQ(TextsOf(*doc, c.rotulo), QStringList{c.texto}) << c.rotulo;
    EXPECT_EQ(TextsOf(*doc, "rl211det"), QStringList{"R$ 300,00"});
    // Holds cheque 5 with its 210 days. The control's name notwithstanding, a term of exactly 180
    // days belongs to the band below.
    EXPECT_EQ(TextsOf(*doc, "rl180_210det"), QStringList{"R$ 500,00"});
    // A second preview counts afresh.
    doc = Visualiza(1);
    // Had the first preview's sums been kept, the returned pair would now read 1.400,00 and 004.
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "rlTotalDevolvido"), QStringList{"R$ 700,00 | 002"});
}

// Selecting a grouped model also sets the order radio group, to 5, 1 and 6 for models 2, 3 and 4.
// ANA has cheques 1, 2, 5 and 6, which make 850,00, and BRUNO cheques 3 and 4, which make 700,00.
TEST_F(ChequesModelos, GroupedModelsForceTheirOrderAndSumEachGroup)
{
    const ReportDocument* doc = Visualiza(2);
    ASSERT_TRUE(doc);
    EXPECT_EQ(f->rgOrdem->ItemIndex(), 5);
    EXPECT_EQ(TextsOf(*doc, "RLDBVendedorVENDEDOR_NOME"), (QStringList{"ANA", "BRUNO"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalGrupoVendedor"), (QStringList{"Total Valor : 850,00", "Total Valor : 700,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalValorvend"), QStringList{"Total Valor : 1.550,00"});

    doc = Visualiza(3);
    ASSERT_TRUE(doc);
    EXPECT_EQ(f->rgOrdem->ItemIndex(), 1);
    EXPECT_EQ(TextsOf(*doc, "RLDBCorrentistaCORRENTISTA"), (QStringList{"Correntista ANTONIO", "Correntista JOSE", "Correntista MARIA",
                                                                       "Correntista PEDRO"}));
    // One total for each account holder, in the order of the names above. JOSE gets 100,00 +
    // 200,00; his cheque of 999,00 is due in April and stays out.
    EXPECT_EQ(TextsOf(*doc, "rlTotalGrupoCorrentista"),
              (QStringList{"Total Valor : 50,00", "Total Valor : 300,00", "Total Valor : 700,00", "Total Valor : 500,00"}));

    doc = Visualiza(4);
    ASSERT_TRUE(doc);
    EXPECT_EQ(f->rgOrdem->ItemIndex(), 6);
    EXPECT_TRUE(doc->texts().contains("Dev. = Devolvido"));
    EXPECT_EQ(TextsOf(*doc, "rlTotalCidade"), (QStringList{"Total Valor Cidade : 850,00", "Total Valor Cidade : 700,00"}));
    // The balance follows the cheque still owing, number 4, so the whole 250,00 falls under
    // BRUNO's city and ANA's shows zero.
    EXPECT_EQ(TextsOf(*doc, "rlSaldoCidade"), (QStringList{"0,00", "250,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalVendedorCidade"), (QStringList{"Total Valor Vendedor : 850,00", "Total Valor Vendedor : 700,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalValorvendcidade"), QStringList{"Total Geral Valor : 1.550,00"});
    EXPECT_EQ(TextsOf(*doc, "rlSaldoGeralvendcidade"), QStringList{"250,00"});
}

// Two salespeople of one name are two groups: each keeps its code, its cheques and its total.
TEST_F(ChequesModelos, SalespeopleOfOneNameAreGroupedApart)
{
    // Renamed before the preview, so that the name no longer tells the two apart. Grouping by name
    // would give a single group of 1.550,00 in place of 850,00 and 700,00.
    Exec("UPDATE VENDEDOR SET NOME = 'ANA' WHERE ID = 2");
    for (const int modelo : {2, 4}) {
        SCOPED_TRACE(modelo);
        const ReportDocument* doc = Visualiza(modelo);
        ASSERT_TRUE(doc);
        const QString grupo = modelo == 2 ? QStringLiteral("RLDBVendedorID_VENDEDOR") : QStringLiteral("RLDBVendedorCidadeID_VENDEDOR");
        EXPECT_EQ(TextsOf(*doc, grupo).size(), 2) << Juntos(TextsOf(*doc, grupo)).toStdString();
        if (modelo == 2)
            EXPECT_EQ(TextsOf(*doc, "rlTotalGrupoVendedor"), (QStringList{"Total Valor : 850,00", "Total Valor : 700,00"}));
        else
            EXPECT_EQ(TextsOf(*doc, "rlTotalVendedorCidade"), (QStringList{"Total Valor Vendedor : 850,00", "Total Valor Vendedor : 700,00"}));
    }
}

// Model 6 sets the date type to 3 and the order to 7, and going back to model 0 does not restore
// the earlier choices. A listing taken after it in the same form therefore runs with them unless
// they are set again.
TEST_F(ChequesModelos, PassedOnModelForcesItsDateAndOrderWhichStayAfterSwitching)
{
    const ReportDocument* doc = Visualiza(6);
    ASSERT_TRUE(doc);
    EXPECT_EQ(f->rgTipoData->ItemIndex(), 3);
    EXPECT_EQ(f->rgOrdem->ItemIndex(), 7);
    EXPECT_EQ(TextsOf(*doc, "RLDBRepassadoNUM_CHEQUE"), QStringList{"1005"});
    EXPECT_EQ(TextsOf(*doc, "RLDBRepassadoMOTIVO"), QStringList{"PAGAMENTO DE DOCES"});
    EXPECT_TRUE(TextsOf(*doc, "rlMensagemRepassado").join(' ').endsWith(" -- por Data Repassado)"));
    f->rgModeloRelatorio->SetItemIndex(0);
    f->rgModeloRelatorioClick();
    EXPECT_EQ(f->rgTipoData->ItemIndex(), 3);
    EXPECT_EQ(f->rgOrdem->ItemIndex(), 7);
}

// The rows are payments, not cheques, so cheque 4 appears twice. Adding face values row by row
// would put 800,00 in its band instead of 400,00.
TEST_F(ChequesModelos, ReturnedChequePaymentsCountEachChequesValueAndBalanceOnce)
{
    // Cheque 1004 (400,00, still owing 250,00) is paid twice: its balance shows on its last
    // payment and counts once, and its value once in its term band.
    const ReportDocument* doc = Visualiza(5);
    ASSERT_TRUE(doc) << Juntos(dialogs->texts()).toStdString();
    // The form was shown in SetUp, which gives this check its meaning: a child of a hidden window
    // counts as not visible in any case.
    EXPECT_FALSE(f->rgTipoData->isVisible());
    EXPECT_EQ(f->rgTipoData->ItemIndex(), 4);
    EXPECT_TRUE(doc->texts().contains("Pagamentos de Cheques Devolvidos"));
    EXPECT_EQ(TextsOf(*doc, "RLDBNUM_CHEQUE"), (QStringList{"1003", "1004", "1004"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalPagoDia"), (QStringList{"Total : 300,00", "Total : 100,00", "Total : 50,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalValor"), QStringList{"Total Geral : 450,00"});
    // The first payment on 1004 leaves the balance blank instead of printing zero, since the debt
    // is shown on the later row. On cheque 1003, settled by its one payment, a real 0,00 is
    // printed.
    EXPECT_EQ(TextsOf(*doc, "RLDBxSaldoPagar"), (QStringList{"0,00", "", "250,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlSaldoDia"), (QStringList{"0,00", "0,00", "250,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlSaldoGeral"), QStringList{"250,00"});
    EXPECT_EQ(TextsOf(*doc, "rl30_60"), QStringList{"R$ 400,00"});
    EXPECT_EQ(TextsOf(*doc, "rl211"), QStringList{"R$ 300,00"});
    EXPECT_TRUE(TextsOf(*doc, "rlMediaPrazo").isEmpty());
}

// Runs the query without a preview and compares its rows. A star means no restriction, the two
// codes narrow the list together, and the March period still applies, so client 300 gives three
// cheques and not four.
TEST_F(ChequesModelos, ClientAndSalespersonCodesFilterAndParaTodosPutsTheStarBack)
{
    f->edtCodigoCliente->setText("301");
    f->GerarConsultaSQL();
    EXPECT_EQ(Cheques(), (QStringList{"1003", "1004"}));
    f->edtCodigoCliente->setText("*");
    f->edtCodigoVendedor->setText("1");
    f->GerarConsultaSQL();
    EXPECT_EQ(Cheques(), (QStringList{"1001", "1002", "1005", "1006"}));
    f->edtCodigoCliente->setText("300");
    f->GerarConsultaSQL();
    EXPECT_EQ(Cheques(), (QStringList{"1001", "1002", "1005"}));
    // The description is filled in first so that the click has something to clear; it must come
    // back as 28 underscores along with the star in the code.
    f->LVendedorDescricao->setText("ANA");
    f->Label6->click();
    EXPECT_EQ(f->edtCodigoVendedor->text(), "*");
    EXPECT_EQ(f->LVendedorDescricao->text(), QString(28, '_'));
    f->LabelCliente->click();
    EXPECT_EQ(f->edtCodigoCliente->text(), "*");
    f->GerarConsultaSQL();
    EXPECT_EQ(Cheques().size(), 6);
}

// The filters are tried one at a time, each put back to index 0 before the next, since they would
// otherwise narrow the list together.
TEST_F(ChequesModelos, StatusMunicipalityAndRegionFiltersAndTheCityOrder)
{
    const struct {
        int status;
        QStringList cheques;
    } casos[] = {{1, {"1002"}}, {2, {}}, {3, {"1005"}}, {4, {"1004"}}, {5, {"1003"}}, {6, {"1001", "1006"}}};
    for (const auto& c : casos) {
        f->cboxStatusCheque->setCurrentIndex(c.status);
        f->GerarConsultaSQL();
        EXPECT_EQ(Cheques(), c.cheques) << c.status;
    }
    f->cboxStatusCheque->setCurrentIndex(0);
    f->cboxMunicipios->setCurrentIndex(f->cboxMunicipios->findText("Campinas-SP"));
    // findText gives -1 for a missing entry and index 0 means no filter. Either would make the
    // following query prove nothing about the municipality.
    ASSERT_GT(f->cboxMunicipios->currentIndex(), 0);
    f->GerarConsultaSQL();
    EXPECT_EQ(Cheques(), (QStringList{"1003", "1004"}));
    f->cboxMunicipios->setCurrentIndex(0);
    f->cboxRegiaoVendedor->setCurrentIndex(f->cboxRegiaoVendedor->findText("INTERIOR"));
    f->GerarConsultaSQL();
    EXPECT_EQ(Cheques(), (QStringList{"1003", "1004"}));
    // A region without municipalities lists nothing.
    f->cboxRegiaoVendedor->setCurrentIndex(f->cboxRegiaoVendedor->findText("VAZIA"));
    f->bbVisualizar->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nNenhum registro a ser visualizado.");
    // The queries before this ran without a preview, so the count is still zero and the empty
    // selection must leave it there.
    EXPECT_EQ(previewCount, 0);
    f->cboxRegiaoVendedor->setCurrentIndex(0);
    // City, then district: Campinas, then São Paulo's ACLIMACAO before its CENTRO.
    f->rgOrdem->SetItemIndex(2);
    const ReportDocument* doc = Visualiza(0);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBCLIENTE_NOME"), (QStringList{"DANIELA", "DANIELA", "ELISA", "CARLOS", "CARLOS", "CARLOS"}));
}

// Neither query nor preview is run beforehand, so the button itself has to fill the dataset. The
// listing hands over the six cheques, the payments model the three payments, and no progress
// program is started.
TEST_F(ChequesModelos, ExportarShowsTheDatasetOfEachModel)
{
    std::vector<std::pair<TClientDataSet*, int>> grades;
    // The count is taken inside the hook, at the moment the grid would open, with -1 standing for
    // a null dataset.
    GradeExportacaoOffice() = [&](QWidget*, TClientDataSet* ds) { grades.push_back({ds, ds ? ds->RecordCount() : -1}); };
    for (int m : {0, 5}) {
        f->rgModeloRelatorio->SetItemIndex(m);
        f->bbGradeExportacao->click();
    }
    ASSERT_EQ(grades.size(), 2u) << Juntos(dialogs->texts()).toStdString();
    EXPECT_EQ(grades[0].first, DMClient2->cdsConsulta_Cheque_Externo);
    EXPECT_EQ(grades[0].second, 6);
    EXPECT_EQ(grades[1].first, DMClient2->cdsConsulta_Cheque_Ext_Pagto);
    EXPECT_EQ(grades[1].second, 3);
    EXPECT_EQ(esperaIniciada, 0);
}

}  // namespace

namespace {

// Loads the cheque, its returned record and its payments before rendering, since the sheet prints
// what the data module holds. No period applies here, so both payments on cheque 4 appear.
TEST_F(ChequesModelos, RecordSheetShowsTheChequeItsStatusLinesAndItsReturnedPayments)
{
    ASSERT_TRUE(DMClient->SelecionarChequeExterno(SqlFragment(" and ID = 4"), SqlFragment()));
    ASSERT_FALSE(DMClient->cdsCheque_Externo->IsEmpty());
    DMClient->SelecionarChequeExternoDevolvidoID(4);
    ASSERT_TRUE(DMClient->SelecionarChequeExternoDevolvido_PG(4));
    TfRelCheque_Externo_Lista rel;
    // The test supplies this caption itself, so the check below proves that a given caption is
    // printed, not how its date is found.
    rel.RLReportFicha().control("rlStatusDevolvido").caption = "O Cheque foi devolvido em :02/03/2026";
    rel.MostraDevolvido(true);
    const ReportDocument doc = rel.RLReportFicha().render();
    const QStringList t = doc.texts();
    EXPECT_EQ(TextsOf(doc, "rlTituloFicha"), QStringList{"Informações do Cheque cadastrado ID : 4"});
    EXPECT_TRUE(t.contains("O Cheque foi devolvido em :02/03/2026"));
    EXPECT_EQ(TextsOf(doc, "rlTotalPagoDev"), QStringList{"Total Pago : 150,00"});
    EXPECT_EQ(TextsOf(doc, "rlPgVALOR"), (QStringList{"100,00", "50,00"}));
    EXPECT_EQ(TextsOf(doc, "rlPglookupTipoPagamento"), (QStringList{"DINHEIRO", "DINHEIRO"}));
    // The sheet reads top down: the cheque, its information, the remarks, the return, the payments.
    const auto y = [&doc](const char* nome) { return doc.itemsOf(QString::fromLatin1(nome)).front()->rect.top(); };
    EXPECT_LT(y("rlTituloFicha"), y("rlInformacoes"));
    EXPECT_LT(y("rlInformacoes"), y("rlObs"));
    EXPECT_LT(y("rlObs"), y("rlInfoDevolvido"));
    EXPECT_LT(y("rlInfoDevolvido"), y("rlPgCol0"));
}

}  // namespace

namespace {

// The seeded rows hold no anticipated cheque, so cheque 1 is made one here. It is anticipated on
// 01/03 and due on 10/03, hence 9 days, and 100,00 less 10,00 interest leaves 90,00.
TEST_F(ChequesModelos, DepositedAndAnticipatedListsShowTheirOwnColumnsAndTheAverageTerm)
{
    Exec("UPDATE CHEQUE_EXTERNO SET CH_ANTECIPADO = 'S' WHERE ID = 1");
    Exec("INSERT INTO CHEQUE_EXTERNO_ANTECIPADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, ID_BANCO_CONTA, DATA_ANTECIPADO, DIAS, "
         "TAXA_JUROS, VALOR_JUROS) VALUES (1, 1, 1, 0, '2026-03-01', 9, 2.00, 10.00)");
    f->cboxStatusCheque->setCurrentIndex(1);
    f->GerarConsultaSQL();
    TfRelCheque_Externo_Deposito_Antecipado rel;
    ReportDocument doc = rel.RLReport().render();
    EXPECT_TRUE(doc.texts().contains("Relação de Cheques Depositados"));
    EXPECT_EQ(TextsOf(doc, "RLDBDATA_DEPOSITO"), QStringList{"12/03/2026"});
    EXPECT_EQ(TextsOf(doc, "rlMediaPrazo"), QStringList{"Média do prazo : 60"});
    // The same report object is used again: it prints the rows of the last query, so the new
    // status must be queried before the second render.
    f->cboxStatusCheque->setCurrentIndex(2);
    f->GerarConsultaSQL();
    doc = rel.RLReportAntecipado().render();
    EXPECT_EQ(TextsOf(doc, "RLDBAntxPrazo_Ant"), QStringList{"9"});
    EXPECT_EQ(TextsOf(doc, "rlTotalAnt"), QStringList{"Total      : 100,00"});
    EXPECT_EQ(TextsOf(doc, "rlLiquidoAnt"), QStringList{"90,00"});
    EXPECT_TRUE(doc.texts().contains("Estatística de Prazo de Venda :"));
}

// Follows each model through to the text of the written PDF, where a missing font or a lost item
// would show. The tool that reads it back is optional, so the test is skipped when it is not on
// the path.
TEST_F(ChequesModelos, EachModelWrittenToPdfKeepsItsTitlePeriodFilterAndTotals)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext not installed";
    const struct {
        int modelo;
        QStringList textos;
    } casos[] = {
        {0, {"Listagem simples de Cheques de Clientes", "01/03/2026", "31/03/2026", "Filtro por Status", "Total Valor : 1.550,00",
             "Acima de 211 dias :", "R$ 300,00"}},
        {1, {"Listagem detalhada de Cheques de Clientes", "Filtro por Status", "R$ 700,00 | 002", "R$ 250,00 | 001"}},
        {2, {"Agrupado por Vendedor", "ANA", "BRUNO", "Total Valor : 850,00", "Total Valor : 700,00", "Total Valor : 1.550,00"}},
        {3, {"Agrupado por Correntista", "Correntista ANTONIO", "Total Valor : 500,00"}},
        {4, {"Agrupado por Vendedor e Cidade", "Total Valor Cidade : 850,00", "Total Geral Valor : 1.550,00"}},
        {5, {"Pagamentos de Cheques Devolvidos", "Total : 300,00", "Total Geral : 450,00"}},
        {6, {"Cheques de Clientes Repassados", "PAGAMENTO DE DOCES", "por Data Repassado"}},
    };
    QTemporaryDir dir;
    // Keep model 6 last: the date type and order it sets stay on the form and would reach a model
    // previewed after it.
    for (const auto& c : casos) {
        const ReportDocument* doc = Visualiza(c.modelo);
        ASSERT_TRUE(doc) << c.modelo;
        const QString pdf = dir.filePath(QStringLiteral("cheques_%1.pdf").arg(c.modelo));
        SaveReportPdf(*doc, pdf);
        QProcess p;
        // The layout option keeps a label and its figure on one line as printed, and the final
        // dash sends the text to standard output.
        p.start("pdftotext", {"-layout", pdf, "-"});
        // False when the program did not start as well as when it took more than 30 seconds.
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        for (const QString& s : c.textos)
            EXPECT_TRUE(texto.contains(s)) << c.modelo << ": " << s.toStdString() << " in " << texto.toStdString();
    }
}

// Column titles and figures print whole in every listing and on the record sheet, also with
// amounts above a thousand.
TEST_F(ChequesModelos, ListingsAndTheRecordSheetPrintTheirTitlesAndFiguresWhole)
{
    // Only the cheque's own value grows for cheque 3, and only the returned record's for cheque 4.
    // The sheet of cheque 4 must therefore still show 400,00 as the cheque's value.
    Exec("UPDATE CHEQUE_EXTERNO SET VALOR = 12345.67 WHERE ID = 3");
    Exec("UPDATE CHEQUE_EXTERNO_DEVOLVIDO SET VALOR = 12345.67, TOTAL_MULTA = 1234.56 WHERE ID_CHEQUE_EXTERNO = 4");
    // Takes the clip mark on a text item as the sign that its text did not fit its box, and names
    // the model and control in the message.
    auto inteiros = [](const ReportDocument& doc, const std::string& qual) {
        for (const ReportPage& p : doc.pages)
            for (const ReportItem& it : p.items)
                EXPECT_FALSE(it.kind == ReportItem::Kind::Text && it.clip)
                    << qual << ": " << it.name.toStdString() << " [" << it.text.toStdString() << "]";
    };
    for (int m = 0; m < 7; ++m) {
        const ReportDocument* doc = Visualiza(m);
        ASSERT_TRUE(doc) << m;
        inteiros(*doc, std::to_string(m));
    }
    ASSERT_TRUE(DMClient->SelecionarChequeExterno(SqlFragment(" and ID = 4"), SqlFragment()));
    DMClient->SelecionarChequeExternoDevolvidoID(4);
    ASSERT_TRUE(DMClient->SelecionarChequeExternoDevolvido_PG(4));
    TfRelCheque_Externo_Lista rel;
    rel.RLReportFicha().control("rlStatusDevolvido").caption = "O Cheque foi devolvido em :02/03/2026";
    rel.MostraDevolvido(true);
    const ReportDocument ficha = rel.RLReportFicha().render();
    EXPECT_EQ(TextsOf(ficha, "rlDtDevolvido"), QStringList{"Dt.Devolvido : 02/03/2026"});
    EXPECT_EQ(TextsOf(ficha, "rlTotalMultaDev"), QStringList{"Total Multa : 1.234,56"});
    EXPECT_EQ(TextsOf(ficha, "RLDBxValor"), QStringList{"400,00"});
    inteiros(ficha, "ficha");
    // Every box stays within the page's margins, and the information block starts below the
    // sheet's bottom border instead of under it.
    const Report& layout = rel.RLReportFicha();
    // The margin is in millimetres and the items are placed at 96 units to the inch, so a margin
    // of 10 mm takes 37,8 units off the page width.
    const qreal direita = layout.pageSize.width() - layout.marginRight * 96.0 / 25.4;
    // Becomes the top of the lowest line drawn in the sheet's band, which is its bottom border.
    // The largest top is the lowest because values grow down the page.
    qreal bordaFicha = 0;
    for (const ReportItem& it : ficha.pages[0].items) {
        EXPECT_LE(it.rect.right(), direita + 0.5) << it.name.toStdString() << " [" << it.text.toStdString() << "]";
        if (it.kind == ReportItem::Kind::Line && it.band == "RLBandFicha") bordaFicha = std::max(bordaFicha, it.rect.top());
    }
    const auto informacoes = ficha.itemsOf("rlInformacoes");
    ASSERT_EQ(informacoes.size(), 1u);
    EXPECT_GT(informacoes[0]->rect.top(), bordaFicha + 1);
}

}  // namespace
