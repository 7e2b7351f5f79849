// The computed values of one item: per ICMS situation, per regime, per Simples Nacional
// code, and the worked examples of the tax rules. Expected values are worked out by hand.
#include <gtest/gtest.h>

#include "CalcNFTestes.h"

using namespace UClsCalcNF;

namespace {

// The values an item is checked against.
struct Esperado {
    const char* brt; const char* frete; const char* seguro; const char* despesas;
    const char* bcIpi; const char* vlIpi; const char* bcOp; const char* vlOp; const char* mva;
    const char* bcSt; const char* vlSt; const char* credito; const char* liq;
};

void ConfereItem(const TItemNF& item, const Esperado& e, const std::string& onde)
{
    SCOPED_TRACE(onde);
    EXPECT_EQ(item.VL_TOTAL_BRT(), M(e.brt));
    EXPECT_EQ(item.VL_FRETE_PROP(), M(e.frete));
    EXPECT_EQ(item.VL_SEGUR_PROP(), M(e.seguro));
    EXPECT_EQ(item.VL_DESPAC_PROP(), M(e.despesas));
    EXPECT_EQ(item.BC_IPI(), M(e.bcIpi));
    EXPECT_EQ(item.VL_IPI(), M(e.vlIpi));
    EXPECT_EQ(item.BC_ICMS_OP(), M(e.bcOp));
    EXPECT_EQ(item.VL_ICMS_OP(), M(e.vlOp));
    EXPECT_EQ(item.VL_MVA(), M(e.mva));
    EXPECT_EQ(item.BC_ICMS_ST(), M(e.bcSt));
    EXPECT_EQ(item.VL_ICMS_ST(), M(e.vlSt));
    EXPECT_EQ(item.VL_CREDITO_CSOSN(), M(e.credito));
    EXPECT_EQ(item.VL_TOTAL_LIQ(), M(e.liq));

    // All values at once agree with the single reads.
    const TCalculoItemNF c = item.Calculo();
    EXPECT_EQ(c.VL_TOTAL_BRT, M(e.brt));
    EXPECT_EQ(c.VL_FRETE_PROP, M(e.frete));
    EXPECT_EQ(c.BC_ICMS_OP, M(e.bcOp));
    EXPECT_EQ(c.VL_ICMS_ST, M(e.vlSt));
    EXPECT_EQ(c.VL_CREDITO_CSOSN, M(e.credito));
    EXPECT_EQ(c.VL_TOTAL_LIQ, M(e.liq));
}

// One item, SP to BA (7 % between the states, 18 % inside SP): 2 x 50.00 = 100.00 with
// freight 10.00, insurance 5.00 and expenses 5.00 (gross base G = 120.00), IPI 10 %
// (12.00), base reduction 25 % (30.00), MVA 50 % of 132.00 (66.00), so the substitution
// base is 198.00 and its 18 % is 35.64.
class CalcNFItemCST : public ::testing::Test {
protected:
    void SetUp() override
    {
        PreparaNota(nota, crtRegimeNormal, "SP", "BA");
        nota.EmitenteNF()->ALiqCSOSN = 2.56;  // never used outside Simples Nacional
        nota.ValoresNF()->VL_FRETE = M("10");
        nota.ValoresNF()->VL_SEGURO = M("5");
        nota.ValoresNF()->VL_DESPACESS = M("5");
        item.ValorUnitario = M("50");
        item.Quantidade = 2;
        item.AliqIPI = 10;
        item.ReducaoICMS = 25;
        item.AliqMVA = 50;
        item.CSOSN = csosn101;
    }

    TNotaFiscal nota{nullptr};
    TItemNF& item = *new TItemNF(&nota);
};

struct CasoCST { TCST_ICMS cst; const char* nome; const char* bcOp; const char* vlOp; const char* bcSt;
                 const char* vlSt; const char* liq; };

const CasoCST CasosCST[] = {
    {cst00, "00", "120", "8.4", "0", "0", "132"},
    {cst10, "10", "120", "8.4", "198", "27.24", "159.24"},
    {cst20, "20", "90", "6.3", "0", "0", "132"},
    {cst30, "30", "0", "0", "198", "35.64", "167.64"},
    {cst40, "40", "0", "0", "0", "0", "132"},
    {cst41, "41", "0", "0", "0", "0", "132"},
    {cst45, "45", "120", "8.4", "198", "27.24", "159.24"},
    {cst50, "50", "0", "0", "0", "0", "132"},
    {cst51, "51", "0", "0", "0", "0", "132"},
    {cst60, "60", "0", "0", "0", "0", "132"},  // ST withheld earlier in the chain: none again
    {cst70, "70", "90", "6.3", "198", "29.34", "161.34"},
    {cst80, "80", "120", "8.4", "198", "27.24", "159.24"},
    {cst81, "81", "120", "8.4", "198", "27.24", "159.24"},
    {cst90, "90", "90", "6.3", "198", "29.34", "161.34"},
    {cstPart10, "Part10", "120", "8.4", "198", "27.24", "159.24"},
    {cstPart90, "Part90", "120", "8.4", "198", "27.24", "159.24"},
    {cstRep41, "Rep41", "120", "8.4", "198", "27.24", "159.24"},
    {cstVazio, "Vazio", "120", "8.4", "198", "27.24", "159.24"},
    {cstICMSOutraUF, "ICMSOutraUF", "120", "8.4", "198", "27.24", "159.24"},
    {cstICMSSN, "ICMSSN", "120", "8.4", "198", "27.24", "159.24"},
};

} // namespace

TEST_F(CalcNFItemCST, EachSituationOutsideSimplesNacional)
{
    // The regime above the Simples sub-limit computes as the normal regime.
    for (TCRT crt : {crtRegimeNormal, crtSimplesExcessoReceita}) {
        nota.EmitenteNF()->CRT = crt;
        for (const auto& c : CasosCST) {
            item.CST_ICMS = c.cst;
            ConfereItem(item, {"100", "10", "5", "5", "120", "12", c.bcOp, c.vlOp, "66", c.bcSt, c.vlSt, "0", c.liq},
                        std::string("cst") + c.nome + (crt == crtRegimeNormal ? " regime normal" : " excesso"));
        }
    }
}

TEST_F(CalcNFItemCST, SimplesNacionalComputesNoTaxForAnySituation)
{
    nota.EmitenteNF()->CRT = crtSimplesNacional;
    item.CSOSN = csosn102;
    for (const auto& c : CasosCST) {
        item.CST_ICMS = c.cst;
        ConfereItem(item, {"100", "10", "5", "5", "0", "0", "0", "0", "0", "0", "0", "0", "120"},
                    std::string("Simples cst") + c.nome);
    }
}

TEST_F(CalcNFItemCST, SimplesNacionalCreditPerCode)
{
    nota.EmitenteNF()->CRT = crtSimplesNacional;
    item.CST_ICMS = cst00;
    struct Caso { TCSOSN csosn; const char* nome; const char* credito; } casos[] = {
        {csosn101, "101", "2.56"}, {csosn102, "102", "0"}, {csosn103, "103", "0"}, {csosn201, "201", "2.56"},
        {csosn202, "202", "0"},    {csosn203, "203", "0"}, {csosn300, "300", "0"}, {csosn400, "400", "0"},
        {csosn500, "500", "0"},    {csosn900, "900", "0"},
    };
    for (const auto& c : casos) {
        item.CSOSN = c.csosn;
        // The credit is taken on the gross value alone (100.00), not on G (120.00);
        // it does not enter the net value.
        ConfereItem(item, {"100", "10", "5", "5", "0", "0", "0", "0", "0", "0", "0", c.credito, "120"},
                    std::string("csosn") + c.nome);
    }
}

TEST_F(CalcNFItemCST, CreditNeverOutsideSimplesNacional)
{
    item.CST_ICMS = cst00;
    for (TCRT crt : {crtRegimeNormal, crtSimplesExcessoReceita}) {
        nota.EmitenteNF()->CRT = crt;
        for (TCSOSN csosn : {csosn101, csosn201}) {
            item.CSOSN = csosn;
            EXPECT_EQ(item.VL_CREDITO_CSOSN(), Money()) << crt << " " << csosn;
        }
    }
}

TEST_F(CalcNFItemCST, IssuerWithoutStateComputesBasesButNoICMS)
{
    nota.EmitenteNF()->Estado = QStringLiteral("sp");  // not a state: letter case counts
    item.CST_ICMS = cst10;
    ConfereItem(item, {"100", "10", "5", "5", "120", "12", "120", "0", "66", "198", "0", "0", "132"}, "emitente sp");
    nota.EmitenteNF()->Estado.clear();
    ConfereItem(item, {"100", "10", "5", "5", "120", "12", "120", "0", "66", "198", "0", "0", "132"}, "emitente vazio");
}

TEST_F(CalcNFItemCST, RecipientWithoutStateIsRefusedAndAbroadHasNoOwnICMS)
{
    // Not read as AC (7 % from SP): no rate is right for it.
    item.CST_ICMS = cst10;
    for (const char* uf : {"", "sp", "XX"}) {
        SCOPED_TRACE(uf);
        nota.DestinatarioNF()->Estado = QString::fromLatin1(uf);
        EXPECT_THROW(item.VL_ICMS_OP(), ECalcNFEstadoDesconhecido);
        EXPECT_THROW(item.Calculo(), ECalcNFEstadoDesconhecido);
    }
    // Abroad: no ICMS of the operation; the substitution is the issuer's 18 % of 198.00.
    nota.DestinatarioNF()->Estado = QStringLiteral("EX");
    ConfereItem(item, {"100", "10", "5", "5", "120", "12", "120", "0", "66", "198", "35.64", "0", "167.64"}, "destinatario EX");
    // A recipient in SP: 18 % on both, and the substitution rate is still the issuer's own.
    nota.DestinatarioNF()->Estado = QStringLiteral("SP");
    ConfereItem(item, {"100", "10", "5", "5", "120", "12", "120", "21.6", "66", "198", "14.04", "0", "146.04"},
                "destinatario SP");
}

TEST_F(CalcNFItemCST, SubstitutionRateIsTheIssuersInternalRate)
{
    // A BA issuer selling to SP: 12 % between the states, and 17 % (BA), not 18 % (SP), on the
    // substitution base: 198 x 17 % = 33.66, minus 120 x 12 % = 14.40.
    nota.EmitenteNF()->Estado = QStringLiteral("BA");
    nota.DestinatarioNF()->Estado = QStringLiteral("SP");
    item.CST_ICMS = cst10;
    ConfereItem(item, {"100", "10", "5", "5", "120", "12", "120", "14.4", "66", "198", "19.26", "0", "151.26"}, "BA->SP");
}

TEST_F(CalcNFItemCST, SubstitutionIsLimitedAtZero)
{
    // A negative margin brings the substitution base below the own-operation base:
    // SP to SP, G = 100.00, MVA -50 % -> 50.00; 50 x 18 % = 9.00 minus 100 x 18 % = 18.00
    // leaves nothing to withhold (not -9.00), and the net is not lowered by it.
    nota.DestinatarioNF()->Estado = QStringLiteral("SP");
    nota.ValoresNF()->Inicializar();
    item.AliqIPI = 0;
    item.AliqMVA = -50;
    item.CST_ICMS = cst10;
    ConfereItem(item, {"100", "0", "0", "0", "100", "0", "100", "18", "-50", "50", "0", "0", "100"}, "MVA negativa");
    nota.ItensNF()->Add(&nota, &item);
    EXPECT_EQ(nota.ValoresNF()->VL_ICMS_ST(), Money());
    // Both equal: 0 as well; a margin that lifts the base gives the difference.
    item.AliqMVA = 0;
    ConfereItem(item, {"100", "0", "0", "0", "100", "0", "100", "18", "0", "100", "0", "0", "100"}, "sem MVA");
    item.AliqMVA = 10;
    ConfereItem(item, {"100", "0", "0", "0", "100", "0", "100", "18", "10", "110", "1.8", "0", "101.8"}, "MVA 10");
}

TEST_F(CalcNFItemCST, NonPositiveValuesGiveNoTaxAndNoReduction)
{
    nota.ValoresNF()->Inicializar();
    item.CST_ICMS = cst70;
    item.ValorUnitario = M("-50");  // a negative line: 2 x -50.00
    ConfereItem(item, {"-100", "0", "0", "0", "-100", "0", "-100", "0", "0", "-100", "0", "0", "-100"}, "negativo");
    item.ValorUnitario = Money();
    ConfereItem(item, {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}, "zero");
}

// The worked examples of the tax rules, one by one.
TEST(CalcNFItem, RegimeNormalInsideTheStateWithIPIAndMargin)
{
    TNotaFiscal nota(nullptr);
    PreparaNota(nota, crtRegimeNormal, "SP", "SP");
    nota.ValoresNF()->VL_FRETE = M("5");
    TItemNF item(&nota);
    item.CST_ICMS = cst00;
    item.ValorUnitario = M("10");
    item.Quantidade = 3;
    item.AliqIPI = 10;
    item.AliqMVA = 40;
    nota.ItensNF()->Add(&nota, &item);
    const TItemNF& e = *nota.ItensNF()->Items(0);
    EXPECT_EQ(e.PC_PROP_NF(), 100.0);
    // The margin is computed although 00 has no substitution.
    ConfereItem(e, {"30", "5", "0", "0", "35", "3.5", "35", "6.3", "15.4", "0", "0", "0", "38.5"}, "cst00 SP->SP");
}

TEST(CalcNFItem, SubstitutionToAnotherState)
{
    TNotaFiscal nota(nullptr);
    PreparaNota(nota, crtRegimeNormal, "SP", "BA");
    TItemNF item(&nota);
    item.CST_ICMS = cst10;
    item.ValorUnitario = M("100");
    item.Quantidade = 1;
    item.AliqMVA = 40;
    nota.ItensNF()->Add(&nota, &item);
    // 140 x 18 % (SP) - 100 x 7 % = 25.20 - 7.00.
    ConfereItem(*nota.ItensNF()->Items(0),
                {"100", "0", "0", "0", "100", "0", "100", "7", "40", "140", "18.2", "0", "118.2"}, "cst10 SP->BA");
}

TEST(CalcNFItem, ReducedBaseKeepsFourDecimals)
{
    TNotaFiscal nota(nullptr);
    PreparaNota(nota, crtRegimeNormal, "SP", "SP");
    TItemNF item(&nota);
    item.CST_ICMS = cst20;
    item.ValorUnitario = M("100");
    item.Quantidade = 1;
    item.ReducaoICMS = 33.33;
    nota.ItensNF()->Add(&nota, &item);
    // Reduction 33.33 -> base 66.67; 18 % of it is 12.0006.
    ConfereItem(*nota.ItensNF()->Items(0),
                {"100", "0", "0", "0", "100", "0", "66.67", "12.0006", "0", "0", "0", "0", "100"}, "cst20");
}

TEST(CalcNFItem, SimplesNacionalCreditExample)
{
    TNotaFiscal nota(nullptr);
    PreparaNota(nota, crtSimplesNacional, "SP", "SP");
    nota.EmitenteNF()->ALiqCSOSN = 2.56;
    TItemNF item(&nota);
    item.ValorUnitario = M("100");
    item.Quantidade = 1;
    item.AliqIPI = 10;
    item.AliqMVA = 40;
    item.CST_ICMS = cst10;
    for (TCSOSN csosn : {csosn101, csosn201, csosn102}) {
        item.CSOSN = csosn;
        nota.ItensNF()->Add(&nota, &item);
    }
    // Three items of 100.00: the credit is per item on its own gross value.
    EXPECT_EQ(nota.ItensNF()->Items(0)->VL_CREDITO_CSOSN(), M("2.56"));
    EXPECT_EQ(nota.ItensNF()->Items(1)->VL_CREDITO_CSOSN(), M("2.56"));
    EXPECT_EQ(nota.ItensNF()->Items(2)->VL_CREDITO_CSOSN(), Money());
    EXPECT_EQ(nota.ValoresNF()->VL_CREDITO_CSOSN(), M("5.12"));
    EXPECT_EQ(nota.ValoresNF()->VL_IPI(), Money());
    EXPECT_EQ(nota.ValoresNF()->VL_ICMS_ST(), Money());
    EXPECT_EQ(nota.ValoresNF()->BS_ICMS(), Money());
}

// Each step is rounded by itself to four decimals, exact halves to the even neighbour.
TEST(CalcNFItem, RoundingOfHalves)
{
    struct Caso { const char* preco; double qtd; double ipi; const char* brt; const char* vlIpi; const char* vlOp; };
    const Caso casos[] = {
        // gross value: 10.0005 x 0.5 = 5.00025 -> 5.0002; 10.0015 x 0.5 = 5.00075 -> 5.0008
        {"10.0005", 0.5, 0, "5.0002", "0", "0.9"},        // 18 % of 5.0002 = 0.900036
        {"10.0015", 0.5, 0, "5.0008", "0", "0.9001"},     // 18 % of 5.0008 = 0.900144
        {"0.0001", 0.5, 0, "0", "0", "0"},                // 0.00005 -> 0
        {"0.0003", 0.5, 0, "0.0002", "0", "0"},           // 0.00015 -> 0.0002; 18 % = 0.000036
        // ICMS: 18 % of 0.2525 = 0.04545 -> 0.0454; of 0.2575 = 0.04635 -> 0.0464
        {"0.2525", 1, 0, "0.2525", "0", "0.0454"},
        {"0.2575", 1, 0, "0.2575", "0", "0.0464"},
        // IPI 5 % of 0.2525 = 0.012625 -> 0.0126, and ICMS on the base without IPI
        {"0.2525", 1, 5, "0.2525", "0.0126", "0.0454"},
        // IPI 2 % of 0.0125 = 0.00025 -> 0.0002 and of 0.0175 = 0.00035 -> 0.0004
        {"0.0125", 1, 2, "0.0125", "0.0002", "0.0022"},   // 18 % of 0.0125 = 0.00225 -> 0.0022
        {"0.0175", 1, 2, "0.0175", "0.0004", "0.0032"},   // 18 % of 0.0175 = 0.00315 -> 0.0032
    };
    for (const auto& c : casos) {
        TNotaFiscal nota(nullptr);
        PreparaNota(nota, crtRegimeNormal, "SP", "SP");
        TItemNF item(&nota);
        item.CST_ICMS = cst00;
        item.ValorUnitario = M(c.preco);
        item.Quantidade = c.qtd;
        item.AliqIPI = c.ipi;
        nota.ItensNF()->Add(&nota, &item);
        const TItemNF& e = *nota.ItensNF()->Items(0);
        EXPECT_EQ(e.VL_TOTAL_BRT(), M(c.brt)) << c.preco << " x " << c.qtd;
        EXPECT_EQ(e.VL_IPI(), M(c.vlIpi)) << c.preco << " x " << c.qtd;
        EXPECT_EQ(e.VL_ICMS_OP(), M(c.vlOp)) << c.preco << " x " << c.qtd;
        EXPECT_EQ(nota.ValoresNF()->VL_ICMS(), M(c.vlOp)) << c.preco << " x " << c.qtd;
    }
}

TEST(CalcNFItem, GrossValueWithFractionalQuantities)
{
    struct Caso { const char* preco; double qtd; const char* brt; } casos[] = {
        {"12.90", 1.5, "19.35"},
        {"3.3333", 3, "9.9999"},
        {"19.99", 0.125, "2.4988"},     // 2.49875 -> 2.4988 (half to even: 8 is even)
        {"19.97", 0.125, "2.4962"},     // 2.49625 -> 2.4962
        {"7.45", 2.75, "20.4875"},
        {"100", 0, "0"},
        {"100", -2, "-200"},
        {"0.01", 1000000, "10000"},
    };
    TNotaFiscal nota(nullptr);
    for (const auto& c : casos) {
        TItemNF item(&nota);
        item.ValorUnitario = M(c.preco);
        item.Quantidade = c.qtd;
        EXPECT_EQ(item.VL_TOTAL_BRT(), M(c.brt)) << c.preco << " x " << c.qtd;
    }
}
