// The CF-e written, read back and written again: texts with the characters XML gives a
// meaning to, accented letters, and amounts at the edges of their formats.
#include <gtest/gtest.h>

#include "sat/CFeR.h"
#include "sat/CFeW.h"
#include "tests/sat/CFeModelo.h"

namespace test_cfe_sondas {

using namespace CFe;
using cfe_teste::M;

// The text is written, read into a second model and written again. The field checks name what was
// lost, and the final comparison also catches a difference in any field not checked here.
TEST(CFeIdaEVolta, SpecialCharactersComeBackAsTyped)
{
    TCFe c;
    cfe_teste::PreencheVenda(c);
    // Set on the reading model too, so that both passes handle the accented letters under the same
    // setting.
    c.RetirarAcentos = false;
    c.Emit.xNome = QStringLiteral("A & B <FESTAS> \"JOIA\" D'AGUA AÇÃO");
    c.Dest.xNome = QStringLiteral("JOSÉ & MARIA <ME>");
    c.Det.Items(0).Prod.xProd = QStringLiteral("BOLO \"PRINCESA\" & DOCES <1KG>");
    c.Det.Items(0).infAdProd = QStringLiteral("SEM AÇÚCAR & SEM GLÚTEN");
    c.InfAdic.infCpl = QStringLiteral("Obrigado & volte <sempre> \"já\"");
    c.InfAdic.obsFisco.Clear();
    const QByteArray primeiro = c.GerarXML(false);
    // An empty text would make each comparison below meaningless, so the test stops here.
    ASSERT_FALSE(primeiro.isEmpty());

    TCFe lido;
    lido.RetirarAcentos = false;
    lido.SetXMLString(primeiro);
    EXPECT_EQ(lido.Emit.xNome, c.Emit.xNome);
    EXPECT_EQ(lido.Dest.xNome, c.Dest.xNome);
    // Items(0) is read next, so a wrong count has to end the test.
    ASSERT_EQ(lido.Det.Count(), c.Det.Count());
    EXPECT_EQ(lido.Det.Items(0).Prod.xProd, c.Det.Items(0).Prod.xProd);
    EXPECT_EQ(lido.Det.Items(0).infAdProd, c.Det.Items(0).infAdProd);
    EXPECT_EQ(lido.InfAdic.infCpl, c.InfAdic.infCpl);
    EXPECT_EQ(lido.Total.vCFe, c.Total.vCFe);
    EXPECT_EQ(lido.Pagto.vTroco, c.Pagto.vTroco);
    EXPECT_EQ(lido.GerarXML(false).toStdString(), primeiro.toStdString());
}

// The amounts do not agree with each other: 1.2345 times 0.01 is nowhere near the vProd set here.
// They come back only if writer and reader carry the values over without recalculating them.
TEST(CFeIdaEVolta, AmountsAtTheEdgesOfTheirFormats)
{
    TCFe c;
    cfe_teste::PreencheVenda(c);
    c.Det.Items(0).Prod.qCom = M("1.2345");
    c.Det.Items(0).Prod.vUnCom = 0.01;
    c.Det.Items(0).Prod.vProd = M("999999999999.99");
    c.Total.vCFe = M("999999999999.99");
    c.Pagto.Items(0).vMP = M("0");
    const QByteArray primeiro = c.GerarXML(false);
    TCFe lido;
    lido.SetXMLString(primeiro);
    EXPECT_EQ(lido.Det.Items(0).Prod.qCom, M("1.2345"));
    // vUnCom is compared as a floating-point number, unlike the M amounts around it, which compare
    // exactly.
    EXPECT_DOUBLE_EQ(lido.Det.Items(0).Prod.vUnCom, 0.01);
    EXPECT_EQ(lido.Det.Items(0).Prod.vProd, M("999999999999.99"));
    EXPECT_EQ(lido.Total.vCFe, M("999999999999.99"));
    EXPECT_EQ(lido.Pagto.Items(0).vMP, M("0"));
    EXPECT_EQ(lido.GerarXML(false).toStdString(), primeiro.toStdString());
}

}  // namespace test_cfe_sondas
