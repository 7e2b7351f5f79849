// The credit and debit analysis over one month: receivable payments in cash and post-dated,
// a payment of a returned cheque, payments of miscellaneous payables (and of an invoice
// payable, which stays out), and today's position of receivables, cheques and payables.
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QPushButton>

#include "PdfTexto.h"
#include "ReportsFixture.h"
#include "tests/support/TitulosDeTeste.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "formparts/uFormBaseParamRelatorio.h"
#include "reports/uParamRelAnaliticoCreditoDebito_Buffet.h"

namespace {

// Follows seeded payments through the form's rows to the printed results, and separately checks
// the position of what is still owed. SetUp seeds titles, payments and cheques around a clock
// fixed on 31/03/2026, then opens the form on March. A test may add rows before it clicks through
// Visualiza, which returns the caught preview; Linhas reads the rows which that click left in
// cdsAnaliticoLocal, so it comes afterwards. Payments in the period decide the rows, while the
// position is reckoned as of the clock's day. TearDown resets the export hook and the clock, which
// are shared beyond the fixture.
class AnaliticoCreditoDebito : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        if (HasFatalFailure()) return;
        Clock::SetFixed(QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
        // The two types differ in SOMAR_CAIXA: payments of type 1 end in the credit and debit
        // columns, those of type 2 in the future column, with the sign x and outside the results.
        Exec("INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) VALUES (1, 'DINHEIRO', 'S')");
        Exec("INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) VALUES (2, 'CHEQUE PRE', 'N')");
        Vendedor(1, "VERA", 3550308);
        Cliente(1, "ANA", 3550308);
        Fornecedor(10, "DOCES", "DOCES E CIA", 3550308);
        // Receivables: paid, to fall due (from today on), overdue; one of another company.
        Receber(1, 1, 1, QDate(2026, 3, 10), "100.00", "0");
        // Due on the very day of the clock, it counts as to fall due and not as overdue, which
        // fixes the edge between the two sums.
        Receber(2, 1, 1, QDate(2026, 3, 31), "200.00", "0");
        Receber(3, 1, 1, QDate(2026, 3, 1), "50.00");  // nothing paid yet: TOTAL_PAGO empty
        Receber(4, 1, 1, QDate(2026, 4, 1), "999.00", "0", "C", 2);
        Receber(6, 1, 1, QDate(2026, 3, 11), "47.00", "0");
        ReceberPg(1, 1, 1, "2026-03-10", "100.00");
        // Receivable 6 is paid in two parts, 40,00 + 7,00 = 47,00, so it owes nothing today, yet
        // only the 40,00 of 11/03 is a payment of the period.
        ReceberPg(2, 6, 2, "2026-03-11", "40.00");
        ReceberPg(3, 6, 1, "2026-04-02", "7.00");  // after the period
        // Receivables 1 and 6 settled by their payments.
        db->Exec(korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Receber));
        Exec("INSERT INTO CHEQUE_EXTERNO_DEV_PAGTO (ID, ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
             "ID_CAIXA_MOVIMENTO, ID_CAIXA, PARCELA_PG, DT_PAGAMENTO, VALOR) VALUES (1, 1, 1, 1, 1, 0, 0, 1, '2026-03-12', 30)");
        // Payables: miscellaneous ones paid in cash and post-dated, an invoice one paid in cash.
        Pagar(1, QDate(2026, 3, 15), "60.00", "60.00", "D");
        // Only 25,00 of the 80,00 is paid, and by type 2, so it gives a future value to the rows
        // and 55,00 to the position. The amount paid is passed by hand and must agree with the
        // PagarPg calls below.
        Pagar(2, QDate(2026, 4, 15), "80.00", "25.00", "D");
        // Paid in cash inside the period, so only its type F keeps the 500,00 out of the debits.
        Pagar(3, QDate(2026, 3, 20), "500.00", "500.00", "F");
        Pagar(4, QDate(2026, 3, 5), "15.00", "0", "D");  // overdue
        PagarPg(1, 1, 1, "2026-03-15", "60.00");
        PagarPg(2, 2, 2, "2026-03-16", "25.00");
        PagarPg(3, 3, 1, "2026-03-20", "500.00");
        // Customers' cheques: in hand to fall due, passed on, anticipated, overdue, returned.
        Cheque(1, QDate(2026, 4, 10), "11.00", "NNNN");
        Cheque(2, QDate(2026, 4, 11), "22.00", "NSNN");
        Cheque(3, QDate(2026, 4, 12), "33.00", "NNSN");
        Cheque(4, QDate(2026, 3, 2), "44.00", "NNNN");
        Cheque(5, QDate(2026, 3, 3), "55.00", "NNNS");
        // The returned flag of cheque 5 is paired with this row, which holds the amount and
        // whether it is settled; QUITADO 'S' puts the 55,00 in the settled sum and leaves no open
        // balance.
        Exec("INSERT INTO CHEQUE_EXTERNO_DEVOLVIDO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, DATA_DEVOLUCAO, VALOR, QUITADO) "
             "VALUES (5, 1, 1, '2026-03-05', 55, 'S')");
        f = std::make_unique<TfParamRelAnaliticoCreditoDebito_Buffet>();
        f->EsperaVelarimMs = 0;
        f->show();
        f->dtpInicio->setDate(QDate(2026, 3, 1));
        f->dtpFim->setDate(QDate(2026, 3, 31));
        CapturaPreview();
    }
    void TearDown() override
    {
        f.reset();
        GradeExportacaoOffice() = nullptr;
        Clock::SetFixed(QDateTime());
        ReportsTest::TearDown();
    }
    void ReceberPg(int id, int receber, int tipo, const char* data, const char* valor)
    {
        // Writes the payment alone. The receivable's TOTAL_PAGO stays as it was until
        // TotalPagoDosPagamentos runs, so a test that adds a payment runs that statement after it.
        Exec(QStringLiteral("INSERT INTO LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, "
                            "ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) "
                            "VALUES (%1, %2, 1, %3, 1, 1, 0, 0, '%4', %5)")
                 .arg(id).arg(receber).arg(tipo).arg(QString::fromLatin1(data), QString::fromLatin1(valor)));
    }
    void Pagar(int id, const QDate& vencimento, const char* valor, const char* pago, const char* tipo)
    {
        // The id also serves as invoice number and inside the document number, so payable 4 is
        // DOC4. Amounts go in unquoted and need a decimal point, as in 80.00.
        Exec(QStringLiteral("INSERT INTO LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, "
                            "ID_CHEQUE_INT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, NUM_DOCUMENTO, PARCELA, PARCELA_DE, "
                            "DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS) "
                            "VALUES (%1, 1, 10, 1, 0, 0, 1, '%2', %1, '1', 'DOC%1', 1, 1, '2026-03-01', '%3', %4, %5, 0, 0, 0, 0)")
                 .arg(id).arg(QString::fromLatin1(tipo), vencimento.toString(Qt::ISODate), QString::fromLatin1(valor),
                              QString::fromLatin1(pago)));
    }
    void PagarPg(int id, int pagar, int tipo, const char* data, const char* valor)
    {
        Exec(QStringLiteral("INSERT INTO LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
                            "ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR, "
                            "VALOR_JUROS, VALOR_MULTA, VALOR_DESCONTO, VALOR_OUTROS) "
                            "VALUES (%1, %2, 1, %3, 1, 0, 0, 0, 0, 1, '%4', %5, 0, 0, 0, 0)")
                 .arg(id).arg(pagar).arg(tipo).arg(QString::fromLatin1(data), QString::fromLatin1(valor)));
    }
    // flags: deposited, passed on, anticipated, returned.
    void Cheque(int id, const QDate& vencimento, const char* valor, const char* flags)
    {
        // Pass four letters, S or N, in the order given above: NSNN sets CH_REPASSADO alone. mid
        // past the end gives an empty text, so a shorter string would store empty flags in the
        // remaining columns.
        const QString fl = QString::fromLatin1(flags);
        Exec(QStringLiteral("INSERT INTO CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, ID_VENDEDOR, AGENCIA, "
                            "NUM_CONTA, CORRENTISTA, PF_PJ, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, CH_DEPOSITADO, CH_REPASSADO, "
                            "CH_ANTECIPADO, CH_DEVOLVIDO) VALUES (%1, 1, 1, 1, 1, 1, '0202', '5555', 'MARIA', 'F', %1, '2026-02-01', "
                            "'%2', %3, '%4', '%5', '%6', '%7')")
                 .arg(id).arg(vencimento.toString(Qt::ISODate), QString::fromLatin1(valor))
                 .arg(fl.mid(0, 1), fl.mid(1, 1), fl.mid(2, 1), fl.mid(3, 1)));
    }
    QStringList Linhas()
    {
        // A line holds ID and operation, then group, payment type, sign, credit, debit and future
        // value, parted by bars; one ending in x|0|0|40 is a future value of 40,00. The walk moves
        // the dataset's cursor and leaves it past the last row.
        QStringList l;
        TClientDataSet& ds = *f->cdsAnaliticoLocal;
        for (ds.First(); !ds.Eof(); ds.Next())
            l << QStringLiteral("%1 %2|%3|%4|%5|%6|%7|%8")
                     .arg(ds.FieldByName("ID").AsInteger())
                     .arg(ds.FieldByName("Operacao").AsString(), ds.FieldByName("Grupo").AsString().trimmed(),
                          ds.FieldByName("TipoPagamento").AsString(), ds.FieldByName("Sinal").AsString(),
                          ds.FieldByName("ValorCredito").AsMoney().toPlainString(), ds.FieldByName("ValorDebito").AsMoney().toPlainString(),
                          ds.FieldByName("ValorFuturo").AsMoney().toPlainString());
        return l;
    }
    const ReportDocument* Visualiza()
    {
        const int antes = previewCount;
        f->bbVisualizar->click();
        // Null covers a click that gave no preview as well as one that gave several.
        return previewCount == antes + 1 ? &previews.back() : nullptr;
    }

    std::unique_ptr<TfParamRelAnaliticoCreditoDebito_Buffet> f;
};

TEST_F(AnaliticoCreditoDebito, RowsNumberOnAcrossTheSourcesAndFutureValuesEnterNoResult)
{
    const ReportDocument* doc = Visualiza();
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    // The numbers run on from 1 to 5 without starting again at a new group. Within a source CHEQUE
    // PRE stands first though its payment is a day later than the cash one, so the order is not by
    // date. The 7,00 received in April and the invoice's 500,00 have no row.
    EXPECT_EQ(Linhas(), (QStringList{"1 Crédito|Conta a Receber (Pago/Baixado)|CHEQUE PRE|x|0|0|40",
                                     "2 Crédito|Conta a Receber (Pago/Baixado)|DINHEIRO|+|100|0|0",
                                     "3 Crédito|Pagto. Cheque Devolvido (Pago/Baixado)|DINHEIRO|+|30|0|0",
                                     "4 Débito|Conta a Pagar Diversos|CHEQUE PRE|x|0|0|25",
                                     "5 Débito|Conta a Pagar Diversos|DINHEIRO|-|0|60|0"}));
    EXPECT_EQ(TextsOf(*doc, "RLResultadoDetalhe"), (QStringList{"Resultado : R$ 100,00", "Resultado : R$ 30,00", "Resultado : -R$ 60,00"}));
    // 100,00 + 30,00 - 60,00 = 70,00; the future 40,00 and 25,00 appear only in the 65,00 below.
    EXPECT_EQ(TextsOf(*doc, "RLResultadoFinal"), QStringList{"Resultado Geral        R$ 70,00"});
    EXPECT_EQ(TextsOf(*doc, "rlTotalFuturo"), QStringList{"Total Geral Futuro :R$ 65,00"});
    EXPECT_EQ(TextsOf(*doc, "rlPeriodo"), QStringList{"Período de :01/03/2026 à 31/03/2026"});

    bool sem = false;
    // sem comes back true where pdftotext is not installed. The test is then marked as skipped,
    // but the checks above have already been made and a failure among them still counts.
    const QString texto = Simplificado(PdfTexto(*doc, &sem));
    if (sem) GTEST_SKIP() << "pdftotext not installed";
    for (const char* s : {"Relatório Analitico ( Crédito / Débito )", "Período de :01/03/2026 à 31/03/2026",
                          "Grupo de Lançamentos : Conta a Receber (Pago/Baixado)", "Total : 100,00 0,00 40,00",
                          "Total Geral Créditos R$ 130,00", "Total Geral Débitos R$ 60,00", "Caixa - Tesouraria",
                          "Conselho Administrativo", "31/03/2026"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
}

TEST_F(AnaliticoCreditoDebito, ThePositionIsTodaysWhateverThePeriod)
{
    // Gives one entry for each label, in the order of the list. A label printed twice would show
    // as two amounts with a slash between them and one not printed as an empty text, so either
    // breaks the comparison; without a preview the whole list is empty.
    auto posicao = [this] {
        const ReportDocument* doc = Visualiza();
        QStringList l;
        if (!doc) return l;
        for (const char* n : {"rlContaReceber_TotalVencido", "rlContaReceber_TotalVencer", "rlChequePre_TotalVencido",
                              "rlChequePre_TotalVencer", "rlChequePre_TotalVencerRepassado", "rlChequePre_TotalVencerAntecipado",
                              "rlChequePre_TotalDevolvido", "rlChequePre_TotalDevolvidoQuitado", "rlContaPagar_TotalVencido",
                              "rlContaPagar_TotalVencer"})
            l << TextsOf(*doc, QString::fromLatin1(n)).join(QLatin1Char('/'));
        return l;
    };
    // A receivable to fall due with 120,00 of its 300,00 received.
    Receber(5, 1, 1, QDate(2026, 4, 20), "300.00", "0");
    ReceberPg(4, 5, 1, "2026-04-20", "120.00");
    // Has to come after the payment it adds up. That payment is dated 20/04, after both the clock
    // and the period, and still lowers the debt to 180,00.
    db->Exec(korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Receber, {5}));
    // Overdue cheques in hand: the returned one too (it was never deposited); the receivables'
    // and payables' sums are of what is still owed (200,00 + 180,00; 80,00 with 25,00 paid leaves 55,00).
    const QStringList esperado{"R$ 50,00", "R$ 380,00", "R$ 99,00", "R$ 11,00", "R$ 22,00",
                               "R$ 33,00", "R$ 55,00", "R$ 55,00", "R$ 15,00", "R$ 55,00"};
    // Overdue cheques are 44,00 + 55,00 = 99,00; the ones passed on and anticipated stay out of
    // the 11,00 to fall due and have sums of their own.
    EXPECT_EQ(posicao(), esperado);
    f->dtpInicio->setDate(QDate(2025, 1, 1));
    f->dtpFim->setDate(QDate(2025, 1, 31));
    EXPECT_EQ(posicao(), esperado);
    EXPECT_EQ(f->dChequePre_TotalDevolvidoSaldo, Money());
    // An inverted period runs without a check and simply has no rows.
    f->dtpInicio->setDate(QDate(2026, 3, 31));
    f->dtpFim->setDate(QDate(2026, 3, 1));
    EXPECT_EQ(posicao(), esperado);
    EXPECT_TRUE(f->cdsAnaliticoLocal->IsEmpty());
}

// The position counts what is still owed: a receivable settled but for its other charges, and an
// open returned cheque by what is left of it after its payments.
TEST_F(AnaliticoCreditoDebito, ThePositionCountsWhatIsStillOwed)
{
    Exec("update LANCAMENTO_A_RECEBER set TOTAL_OUTROS = 5 where ID = 1");  // 100,00 paid, 5,00 still owed
    Cheque(6, QDate(2026, 3, 4), "100.00", "NNNS");
    // 100,00 + 4,00 of interest - 60,00 paid leaves 44,00 open. QUITADO 'N' keeps this cheque out
    // of the settled sum, which stays at the 55,00 of cheque 5.
    Exec("INSERT INTO CHEQUE_EXTERNO_DEVOLVIDO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, DATA_DEVOLUCAO, VALOR, TOTAL_PAGO, "
         "TOTAL_JUROS, QUITADO) VALUES (6, 1, 1, '2026-03-06', 100, 60, 4, 'N')");
    db->Exec(korva::test::PagamentosDoTotalPagoDevolvido({6}));
    const ReportDocument* doc = Visualiza();
    ASSERT_TRUE(doc);
    EXPECT_EQ(f->dContaReceber_TotalVencido, Money::parse("55.00"));  // 50,00 + 5,00
    EXPECT_EQ(f->dChequePre_TotalDevolvidoQuitado, Money::parse("55.00"));
    EXPECT_EQ(f->dChequePre_TotalDevolvidoSaldo, Money::parse("44.00"));
}

TEST_F(AnaliticoCreditoDebito, AllBoxesClearedPrintTheSummaryAlone)
{
    for (QCheckBox* c : {f->cboxCreditoContasAReceber, f->cboxCreditoPagtoChequeDevolvido, f->cboxDebitoContasDiversas})
        c->setChecked(false);
    const ReportDocument* doc = Visualiza();
    ASSERT_NE(doc, nullptr);
    // With no source chosen there are no groups and the result is zero, but the preview still
    // comes out and the position keeps its sums: the boxes choose rows only.
    EXPECT_TRUE(TextsOf(*doc, "RLDBGrupo").isEmpty());
    EXPECT_EQ(TextsOf(*doc, "RLResultadoFinal"), QStringList{"Resultado Geral        R$ 0,00"});
    EXPECT_EQ(TextsOf(*doc, "rlContaReceber_TotalVencer"), QStringList{"R$ 200,00"});
    // Only the payables: the numbering starts again at 1.
    f->cboxDebitoContasDiversas->setChecked(true);
    ASSERT_NE(Visualiza(), nullptr);
    // Eight characters cover the number and the operation; value(0) gives an empty text when there
    // are no rows, so the check fails instead of reading out of range.
    EXPECT_EQ(Linhas().value(0).left(8), "1 Débito");
}

TEST_F(AnaliticoCreditoDebito, ExportChecksThePeriodAndShowsTheRows)
{
    TClientDataSet* exportado = nullptr;
    // -1 tells a hook that never ran from one that was given an empty dataset.
    int linhas = -1;
    GradeExportacaoOffice() = [&](QWidget*, TClientDataSet* ds) {
        exportado = ds;
        linhas = ds->RecordCount();
    };
    f->bbGradeExportacao->click();
    EXPECT_EQ(exportado, f->cdsAnaliticoLocal);
    EXPECT_EQ(linhas, 5);
    exportado = nullptr;
    // From 01/04 to 31/03 the period is inverted. The preview accepts that and prints without
    // rows, whereas the export does not reach the hook, so exportado stays null.
    f->dtpInicio->setDate(QDate(2026, 4, 1));
    f->bbGradeExportacao->click();
    EXPECT_EQ(exportado, nullptr);
}

}  // namespace

namespace {

// Another company's payments of the same days, in each of the three sources, stay out of the
// rows and of the results.
TEST_F(AnaliticoCreditoDebito, AnotherCompanysPaymentsOfThePeriodStayOut)
{
    // The three payments seeded below are in cash, so a leak would reach the results: 900,00 would
    // turn the first into 1.000,00, 800,00 the second into 830,00 and 700,00 the third into
    // -760,00.
    Exec("INSERT INTO EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, CNPJ) "
         "VALUES (2, 'OUTRA LTDA', 'OUTRA', 3550308, '22.333.444/0001-55')");
    // The other company's placeholder cash day and movement, as its registration writes them.
    Exec("INSERT INTO CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO) VALUES (0, 2, 1, '2000-01-01', 'T', 'N')");
    // The payments below carry ID_CAIXA 0 and ID_CAIXA_MOVIMENTO 0 under company 2, which are
    // these two rows; the cash day goes in first because the movement names it.
    Exec("INSERT INTO CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DATA_HORA, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO) "
         "VALUES (0, 2, 0, 0, '2000-01-01 00:00:00', 'Não Movimenta Caixa', 0, 0)");
    Exec("INSERT INTO LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, "
         "ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) VALUES (90, 4, 2, 1, 1, 1, 0, 0, '2026-03-20', 900)");
    db->Exec(korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Receber, {4}, 2));
    // This names the same cheque as company 1's payment of 30,00, so the cheque alone cannot tell
    // the two payments apart; ID_EMPRESA has to.
    Exec("INSERT INTO CHEQUE_EXTERNO_DEV_PAGTO (ID, ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
         "ID_CAIXA_MOVIMENTO, ID_CAIXA, PARCELA_PG, DT_PAGAMENTO, VALOR) VALUES (91, 1, 2, 1, 1, 0, 0, 1, '2026-03-20', 800)");
    // Of type D, so it is not left out as an invoice payable would be, only as another company's.
    Exec("INSERT INTO LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, ID_USUARIO, "
         "TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, NUM_DOCUMENTO, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO, "
         "TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS) VALUES (92, 2, 10, 1, 0, 0, 1, 'D', 92, '1', 'DOC92', 1, 1, "
         "'2026-03-01', '2026-03-20', 700, 700, 0, 0, 0, 0)");
    Exec("INSERT INTO LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, "
         "ID_PLANO_CONTA, ID_CAIXA, ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR, VALOR_JUROS, VALOR_MULTA, VALOR_DESCONTO, "
         "VALOR_OUTROS) VALUES (92, 92, 2, 1, 1, 0, 0, 0, 0, 1, '2026-03-20', 700, 0, 0, 0, 0)");
    const ReportDocument* doc = Visualiza();
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLResultadoDetalhe"), (QStringList{"Resultado : R$ 100,00", "Resultado : R$ 30,00", "Resultado : -R$ 60,00"}));
    EXPECT_EQ(TextsOf(*doc, "RLResultadoFinal"), QStringList{"Resultado Geral        R$ 70,00"});
}

}  // namespace
