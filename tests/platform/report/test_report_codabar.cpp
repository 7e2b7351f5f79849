// Codabar bars: digits and its six signs between start and stop characters.
#include <gtest/gtest.h>

#include "platform/report/Report.h"
#include "platform/report/ReportBarcode.h"

namespace {

TEST(ReportCodabar, TakesDigitsAndSignsAndRefusesLetters)
{
    const struct { const char* texto; bool aceito; } casos[] = {
        {"12345678", true}, {"1-2$3:4/5.6+7", true}, {"A123B", true}, {"a40156b", true},
        {"12AB34", false}, {"", false}, {"AB", false}, {"12 34", false},
    };
    for (const auto& c : casos) {
        ReportModules m;
        QString erro;
        EXPECT_EQ(EncodeReportBarcode(BarcodeKind::Codabar, QString::fromLatin1(c.texto), &m, &erro), c.aceito) << c.texto;
        if (c.aceito) EXPECT_GT(m.columns, 0) << c.texto;
        else EXPECT_FALSE(erro.isEmpty()) << c.texto;
    }
    // The start and stop characters are added: a bare number and the same one framed by "A" give the same bars.
    ReportModules a, b;
    QString erro;
    ASSERT_TRUE(EncodeReportBarcode(BarcodeKind::Codabar, "40156", &a, &erro));
    ASSERT_TRUE(EncodeReportBarcode(BarcodeKind::Codabar, "A40156A", &b, &erro));
    EXPECT_EQ(a.dark, b.dark);
}

}  // namespace
