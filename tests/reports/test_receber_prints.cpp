// The receivable prints as other modules fill them: the payment receipt's two copies with
// the company block each, and the labels the callers fill by name.
#include "ReportsFixture.h"

#include "reports/uRelComprovantePagtoAReceber.h"
#include "reports/uRelLancamentosAReceber.h"
#include "reports/uRelLancamentosAReceberPagamentos.h"

namespace {

// An empty subclass gives these tests a suite name of their own, while set-up comes unchanged from
// ReportsTest.
class ReceberPrints : public ReportsTest {};

// Works in two steps: first the name mapping is checked against the labels each layout really has,
// then every field is filled once through its base name and counted in the rendered sheet.
TEST_F(ReceberPrints, TheReceiptCarriesEveryLabelOnBothCopiesSideBySideOnOneSheet)
{
    TfRelComprovantePagtoAReceber rel;
    using L = TfRelComprovantePagtoAReceber::TLayout;
    // The names the openers write, per layout and copy.
    struct Caso { L layout; const char* base; const char* via1; const char* via2; };
    // The copy's name is not simply the base plus the copy number. The first rlID has no digit,
    // Recibo numbers its copies 3 and 4, and Clinica appends CL1 or CL2, for rlTipoDocPago after
    // an extra 1. Callers that build names by hand depend on these exact spellings.
    const Caso nomes[] = {
        {L::Comprovante, "rlID", "rlID", "rlID2"},
        {L::Comprovante, "rlTipoPagto", "rlTipoPagto1", "rlTipoPagto2"},
        {L::Comprovante, "rlTipoDocPago", "rlTipoDocPago1", "rlTipoDocPago2"},
        {L::Recibo, "rlNomeCliente", "rlNomeCliente3", "rlNomeCliente4"},
        {L::Recibo, "rlSaldo", "rlSaldo3", "rlSaldo4"},
        {L::Clinica, "rlParcela", "rlParcelaCL1", "rlParcelaCL2"},
        {L::Clinica, "rlTipoDocPago", "rlTipoDocPago1CL1", "rlTipoDocPago1CL2"},
    };
    for (const Caso& c : nomes) {
        SCOPED_TRACE(c.via1);
        EXPECT_EQ(TfRelComprovantePagtoAReceber::NomeNaVia(c.base, 1, c.layout), c.via1);
        EXPECT_EQ(TfRelComprovantePagtoAReceber::NomeNaVia(c.base, 2, c.layout), c.via2);
        // A correct string is not enough: the layout must also hold a control of that name, so
        // renaming a label in the layout alone fails here.
        EXPECT_TRUE(rel.Layout(c.layout).findControl(QString::fromLatin1(c.via1)));
        EXPECT_TRUE(rel.Layout(c.layout).findControl(QString::fromLatin1(c.via2)));
    }

    Report& r = rel.RLReport();
    // Page sizes are in units of 1/96 inch, so 210 mm is about 794 units and 125 mm about 472; the
    // tolerance of 0.5 mm absorbs rounding.
    EXPECT_NEAR(r.pageSize.width() * 25.4 / 96, 210, 0.5);
    EXPECT_NEAR(r.pageSize.height() * 25.4 / 96, 125, 0.5);
    int n = 0;
    // Each field gets its own marker (V1X, V2X and so on), so a field that prints in the wrong
    // number of places can be told from the others.
    for (const QString& base : TfRelComprovantePagtoAReceber::NomesCampos()) rel.SetCampo(base, QStringLiteral("V%1X").arg(++n));
    const ReportDocument doc = r.render();
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList t = doc.texts();
    // One SetCampo call must reach both copies, hence 2. Counting in a string list compares whole
    // items, so V1X is not found inside V10X.
    for (int i = 1; i <= n; ++i) EXPECT_EQ(t.count(QStringLiteral("V%1X").arg(i)), 2) << i;
    // The copies sit side by side: the second's identification right of the first's, on its line.
    const auto i1 = doc.itemsOf("rlID"), i2 = doc.itemsOf("rlID2");
    ASSERT_EQ(i1.size(), 1u);
    ASSERT_EQ(i2.size(), 1u);
    const ReportItem* id1 = i1[0];
    const ReportItem* id2 = i2[0];
    EXPECT_NEAR(id1->rect.top(), id2->rect.top(), 0.5);
    EXPECT_GT(id2->rect.left(), id1->rect.left() + 300);
    for (const char* s : {"1ª Via - Cliente", "2ª Via - Empresa"}) EXPECT_EQ(t.count(QString::fromUtf8(s)), 1) << s;
    for (const char* s : {"COMPROVANTE", "PAGAMENTO", "Tarifas correspondente ao pagamento", "Assinatura : ___________________________",
                          "BUFFET ALEGRIA LTDA", "Identificação :"})
        EXPECT_EQ(t.count(QString::fromUtf8(s)), 2) << s;
    // The two captions differ only by the space before the colon, so each is counted once instead
    // of joining the list of texts expected twice.
    EXPECT_EQ(t.count("Desconto :"), 1);
    EXPECT_EQ(t.count("Desconto:"), 1) << "the right copy's caption";
    if (qEnvironmentVariableIsSet("KORVA_KEEP_RECIBO_PDF")) SaveReportPdf(doc, qEnvironmentVariable("KORVA_KEEP_RECIBO_PDF"));
    // value(0) yields an empty string when the label did not print, so a missing label fails the
    // check instead of reading past the list.
    EXPECT_TRUE(TextsOf(doc, "rlDataHoraVia").value(0).startsWith("Data e Hora da Impressão : "));
    // No company header band nor footer: the copies carry the company.
    EXPECT_FALSE(t.contains("Razão Social :"));
    EXPECT_TRUE(TextsOf(doc, "rlSistema").isEmpty());
}

TEST_F(ReceberPrints, TheReceiptOfAnOpenInstalmentHasBlankLinesAndNoBalance)
{
    TfRelComprovantePagtoAReceber rel;
    using L = TfRelComprovantePagtoAReceber::TLayout;
    // Each field's text is its own name plus "!", so the output shows directly which fields were
    // printed and which were held back.
    for (const QString& base : TfRelComprovantePagtoAReceber::NomesCampos()) rel.SetCampo(base, base + QStringLiteral("!"), L::Recibo);
    const ReportDocument doc = rel.RLReport2().render();
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList t = doc.texts();
    EXPECT_EQ(t.count("RECIBO"), 2);
    for (const char* escrito : {"rlID!", "rlParcela!", "rlNomeCliente!", "rlDataVencimento!", "rlValorOriginal!", "rlTipoPagto!"})
        EXPECT_EQ(t.count(QString::fromLatin1(escrito)), 2) << escrito;
    // The payment is written by hand; the balance is written but not printed.
    for (const char* nunca : {"rlDataPagamento!", "rlValorPago!", "rlDesconto!", "rlSaldo!", "Saldo :"})
        EXPECT_FALSE(t.contains(QString::fromLatin1(nunca))) << nunca;
    EXPECT_TRUE(t.contains("________/________/_____________"));
    EXPECT_TRUE(t.contains("_______/_______/____________"));
    // Only items of exactly seven underscores count; the longer date blanks above are different
    // strings and do not add to the six.
    EXPECT_EQ(t.count("_______"), 6);
    EXPECT_NEAR(rel.RLReport2().pageSize.height() * 25.4 / 96, 297, 0.5) << "A4";

    // The clinic proof prints what it is given with its CL labels.
    rel.SetCampo(QStringLiteral("rlValorPago"), QStringLiteral("1.234,50"), L::Clinica);
    EXPECT_EQ(rel.RLReport3().render().texts().count("1.234,50"), 2);
}

TEST_F(ReceberPrints, TheListReportsHaveTheirTitlesAndTheHeaderLabels)
{
    TfRelLancamentosAReceberPagamentos pag;
    // Looks the labels up in the layout rather than in the output, so a label counts even if it
    // would print empty.
    for (const char* nome : {"rlID", "rlIDCliente", "rlNomeCliente", "rlTipoDocumento", "rlParcela", "rlParcelaDe",
                             "rlDataVencimento", "rlValorOriginal", "rlTotalAPagar", "rlTotalPago", "rlSaldoAPagar", "rlDtUltPagto"})
        EXPECT_TRUE(pag.RLReport().findControl(QString::fromLatin1(nome))) << nome;
    const QStringList tp = pag.RLReport().render().texts();
    EXPECT_TRUE(tp.contains("Relatório de Pagamentos dos Lançamentos a Receber"));
    EXPECT_TRUE(tp.contains("Quantidade de registros : 0"));

    TfRelLancamentosAReceber per;
    // Day and month differ and are both below 13, so swapping them would show: 2 January must
    // print as 02/01/2026. The subtitle has to be set before rendering.
    per.SetSubTitulo(QDate(2026, 1, 2), QDate(2026, 3, 4), "BOLETO", "Somente Saldados");
    const ReportDocument d = per.RLReport().render();
    EXPECT_GT(per.RLReport().pageSize.width(), per.RLReport().pageSize.height()) << "landscape";
    const QStringList t = d.texts();
    EXPECT_TRUE(t.contains("Relatório de Lançamentos a Receber"));
    EXPECT_TRUE(t.contains("Período de : 02/01/2026 à 04/03/2026  - Filtro de Documento : BOLETO  - Filtro de Saldo : Somente Saldados"));
    EXPECT_EQ(t.count("BUFFET ALEGRIA LTDA"), 1);
}

}  // namespace
