/*
 * Prints a report straight from a client dataset and checks the texts that come out. An adapter
 * built on the dataset feeds the report, which prints a detail band for each row and a total when
 * the name changes. One total adds an exact money field, the other a floating-point copy made in a
 * calculation handler, and both must print alike. A second case renders a dataset that was never
 * loaded.
 */
#include <gtest/gtest.h>

#include "platform/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDataSetSource.h"
#include "ReportTestSupport.h"

namespace {

// A report over a client dataset: money fields held as Money, a floating-point
// calculated copy as the report datasets have, dates, and a group on a text field.
TEST(ReportDataSet, ReportWalksAClientDataSetFromItsFirstRow)
{
    TClientDataSet cds;
    cds.AddCalcField(QStringLiteral("xValor"), TFieldType::ftFloat);
    cds.OnCalcFields = [](TClientDataSet& ds) {
        ds.FieldByName(QStringLiteral("xValor")).SetAsFloat(ds.FieldByName(QStringLiteral("VALOR")).AsMoney().toDouble());
    };
    std::vector<TFieldDef> defs(3);
    defs[0].name = QStringLiteral("NOME");
    defs[1].name = QStringLiteral("VALOR");
    defs[1].type = TFieldType::ftBCD;
    defs[1].precision = 2;
    defs[2].name = QStringLiteral("DT_VENCIMENTO");
    defs[2].type = TFieldType::ftDate;
    cds.LoadRows(defs, {{QStringLiteral("Ana"), QStringLiteral("10.10"), QDate(2026, 5, 1)},
                        {QStringLiteral("Ana"), QStringLiteral("0.20"), QDate(2026, 5, 2)},
                        {QStringLiteral("Bia"), QStringLiteral("1234.56"), QDate(2026, 5, 3)}});
    cds.Last();  // the report starts from the first row wherever the dataset stands

    ReportDataSetSource source(cds);
    EXPECT_EQ(source.rowCount(), 3);
    Report r;
    r.setDataSource(&source);
    // The key is in lower case while the field is loaded as NOME, so the two groups, Ana and Bia,
    // form only if the field lookup ignores case.
    r.addGroup(QStringLiteral("RLGroupNome"), QStringLiteral("nome"));
    auto& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 16);
    det.addDBText(QStringLiteral("RLDBNome"), {0, 0, 100, 14}, QStringLiteral("NOME"));
    det.addDBText(QStringLiteral("RLDBValor"), {100, 0, 100, 14}, QStringLiteral("VALOR"), QStringLiteral("R$ #,##0.00"));
    det.addDBText(QStringLiteral("RLDBVenc"), {200, 0, 100, 14}, QStringLiteral("DT_VENCIMENTO"));
    auto& gf = r.addBand(QStringLiteral("RLBandTotal"), BandKind::GroupFooter, 16, QStringLiteral("RLGroupNome"));
    gf.addDBResult(QStringLiteral("rlSomaMoney"), {0, 0, 100, 14}, QStringLiteral("VALOR"), ResultKind::Sum, QStringLiteral("#,##0.00"));
    gf.addDBResult(QStringLiteral("rlSomaFloat"), {100, 0, 100, 14}, QStringLiteral("xValor"), ResultKind::Sum, QStringLiteral("#,##0.00"));
    const ReportDocument doc = r.render();

    QStringList values;
    for (const ReportItem* it : doc.itemsOf(QStringLiteral("RLDBValor"))) values << it->text;
    EXPECT_EQ(values, (QStringList{QStringLiteral("R$ 10,10"), QStringLiteral("R$ 0,20"), QStringLiteral("R$ 1.234,56")}));
    QStringList sums;
    for (const ReportItem* it : doc.itemsOf(QStringLiteral("rlSomaMoney"))) sums << it->text;
    for (const ReportItem* it : doc.itemsOf(QStringLiteral("rlSomaFloat"))) sums << it->text;
    // The money sums come first, one per group, then the float sums. Ana's is 10.10 + 0.20, which
    // doubles cannot hold exactly, so the mask has to round to 10,30.
    EXPECT_EQ(sums, (QStringList{QStringLiteral("10,30"), QStringLiteral("1.234,56"), QStringLiteral("10,30"), QStringLiteral("1.234,56")}));
    // The date field has no mask, so this pins the default form, day first.
    EXPECT_NE(doc.pages[0].findText(QStringLiteral("03/05/2026")), nullptr);
}

TEST(ReportDataSet, ClosedDataSetPrintsNoRows)
{
    TClientDataSet cds;
    ReportDataSetSource source(cds);
    Report r;
    r.setDataSource(&source);
    r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 16).addLabel(QStringLiteral("rl"), {0, 0, 10, 10}, QStringLiteral("x"));
    r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 16).addLabel(QStringLiteral("rlFim"), {0, 0, 10, 10}, QStringLiteral("fim"));
    // With no rows the detail band is skipped, yet the summary still prints once.
    EXPECT_EQ(r.render().texts(), QStringList{QStringLiteral("fim")});
}

}  // namespace
