// The invoice item's arithmetic: total and discount rate, ICMS base, the regime table and
// the DIFAL row, on plain values.
#include <gtest/gtest.h>

#include "fiscal/NotaFiscalItemCalculo.h"

namespace calc = NotaFiscalItemCalculo;

namespace item_calculo_teste {

Money dec(const char* s) { return Money::parse(QString::fromLatin1(s)); }

calc::TEntradaItem itemBase()
{
    calc::TEntradaItem e;
    e.quantidade = dec("1");
    e.unitario = dec("100");
    e.total = dec("100");
    e.aliquotaICMS = dec("18");
    e.cst = QStringLiteral("000");
    e.ncm = QStringLiteral("12345678");
    e.cfop = QStringLiteral("5.102");
    e.emitPIS = dec("1.65");
    e.emitCOFINS = dec("7.6");
    return e;
}


TEST(NotaFiscalItemCalculo, TotalDiscountAndRateOfTheEdits)
{
    EXPECT_EQ(calc::TotalItem(dec("3"), dec("10"), dec("1")), dec("27"));
    EXPECT_EQ(calc::TaxaDesconto(dec("3"), dec("10"), dec("1")), dec("10"));
    // A zero-quantity item (ICMS complement) has no discount rate nor unit discount.
    EXPECT_EQ(calc::TaxaDesconto(Money(), dec("10"), dec("1")), Money());
    EXPECT_EQ(calc::DescontoUnitario(dec("3"), Money()), Money());
    EXPECT_EQ(calc::DescontoUnitario(dec("3"), dec("3")), dec("1"));
    EXPECT_EQ(calc::UnitarioDoTotal(dec("27"), dec("3"), dec("1")), dec("10"));
    EXPECT_FALSE(calc::UnitarioDoTotal(dec("27"), Money(), dec("1")).has_value());

    const calc::TItemNota r = [] {
        calc::TEntradaItem e = itemBase();
        e.quantidade = dec("3");
        e.unitario = dec("10");
        e.descontoUnitario = dec("1");
        e.total = dec("27");
        return calc::CalculaItem(e);
    }();
    EXPECT_EQ(r.valorTotal, dec("27"));
    EXPECT_EQ(r.valorDesconto, dec("3"));
    EXPECT_EQ(r.taxaDesconto, dec("10"));
}

TEST(NotaFiscalItemCalculo, IpiAndImportTaxOfTheEdits)
{
    EXPECT_EQ(calc::ValorIPI(dec("100"), dec("10"), Money(), dec("50")), dec("10"));
    EXPECT_EQ(calc::ValorIPI(dec("100"), dec("10"), dec("5"), dec("5")), dec("10.5"));
    EXPECT_EQ(calc::ValorIPI(dec("100"), dec("-1"), Money(), Money()), Money());
    EXPECT_EQ(calc::ValorII(dec("200"), dec("12.5")), dec("25"));
}

TEST(NotaFiscalItemCalculo, BaseOfTheItem)
{
    struct Caso {
        const char* nome;
        bool simples;
        const char *t, *o, *a, *s, *r;
        bool exterior;
        const char *ipi, *ii, *esperado;
    };
    // R is the share taken off the base: what stays is (T + O [+ I + II]) × (100 − R) / 100.
    const Caso casos[] = {
        {"reducao 20 com 18: fica 80", false, "100", "0", "18", "0", "20", false, "0", "0", "80"},
        {"reducao 41.67 com 18: 180 x 58.33%", false, "180", "0", "18", "0", "41.67", false, "0", "0", "104.99"},
        {"reducao sobre T+O", false, "100", "10", "18", "0", "20", false, "0", "0", "88"},
        {"a aliquota ST nao mexe na base", false, "100", "10", "18", "50", "0", false, "0", "0", "110"},
        {"sem reducao nem ST", false, "100", "10", "18", "0", "0", false, "0", "0", "110"},
        {"optante do simples", true, "100", "10", "18", "50", "20", false, "0", "0", "0"},
        {"reducao com aliquota 0", false, "100", "0", "0", "0", "40", false, "0", "0", "60"},
        {"importacao soma IPI e II", false, "100", "0", "18", "0", "0", true, "10", "5", "115"},
        {"importacao reduzida", false, "100", "10", "18", "0", "20", true, "10", "5", "100"},
    };
    for (const Caso& c : casos) {
        calc::TEntradaBase e;
        e.optanteSimples = c.simples;
        e.total = dec(c.t);
        e.outros = dec(c.o);
        e.aliquotaICMS = dec(c.a);
        e.aliquotaST = dec(c.s);
        e.reducao = dec(c.r);
        e.fornecedorExterior = c.exterior;
        e.valorIPI = dec(c.ipi);
        e.valorII = dec(c.ii);
        EXPECT_EQ(calc::BaseICMS(e), dec(c.esperado)) << c.nome;
    }
}

TEST(NotaFiscalItemCalculo, IcmsAndIcmsStOfTheItemAsTheNFeDeclaresThem)
{
    // vBC = (T + O) × (1 − R/100); vICMS = vBC × A; vBCST = (T + O) × (1 + MVA/100);
    // vICMSST = vBCST × S − vICMS, never below 0. S is the ICMS rate of the ST operation.
    struct Caso {
        const char* nome;
        const char *regime, *t, *o, *a, *s, *r, *mva;
        const char *base, *icms, *baseSt, *icmsSt;
    };
    const Caso casos[] = {
        {"S: T100 O10 A18 ST50", "S", "100", "10", "18", "50", "0", "0", "110", "19.8", "110", "35.2"},
        {"P: T100 O10 A18 ST50", "P", "100", "10", "18", "50", "0", "0", "110", "19.8", "110", "35.2"},
        {"R: T100 O10 A18 ST50", "R", "100", "10", "18", "50", "0", "0", "110", "19.8", "110", "35.2"},
        {"regime desconhecido", "X", "100", "10", "18", "50", "0", "0", "110", "19.8", "110", "35.2"},
        {"R com MVA 40", "R", "100", "10", "18", "18", "0", "40", "110", "19.8", "154", "7.92"},
        {"R com reducao 20: ST sobre a base cheia", "R", "100", "10", "18", "50", "20", "0", "88", "15.84", "110", "39.16"},
        {"R: reducao 20 sem ST", "R", "100", "0", "18", "0", "20", "0", "80", "14.4", "0", "0"},
        {"ST menor que o ICMS proprio", "R", "100", "0", "18", "12", "0", "0", "100", "18", "100", "0"},
    };
    for (const Caso& c : casos) {
        calc::TEntradaItem e = itemBase();
        e.regime = QString::fromLatin1(c.regime);
        e.cst = QStringLiteral("010");  // a situation with ICMS-ST (CST 00 declares none)
        e.total = dec(c.t);
        e.outros = dec(c.o);
        e.aliquotaICMS = dec(c.a);
        e.aliquotaST = dec(c.s);
        e.reducao = dec(c.r);
        e.mvaST = dec(c.mva);
        const calc::TItemNota r = calc::CalculaItem(e);
        EXPECT_EQ(r.base, dec(c.base)) << c.nome;
        EXPECT_EQ(r.baseICMS, dec(c.base)) << c.nome;
        EXPECT_EQ(r.valorICMS, dec(c.icms)) << c.nome;
        EXPECT_EQ(r.redBaseCalcICMS, dec(c.r)) << c.nome;
        EXPECT_EQ(r.taxaICMSST, dec(c.s)) << c.nome;
        EXPECT_EQ(r.baseICMSST, dec(c.baseSt)) << c.nome;
        EXPECT_EQ(r.valorICMSST, dec(c.icmsSt)) << c.nome;
    }
    // An import under the simple regimes carries no ST.
    calc::TEntradaItem e = itemBase();
    e.regime = QStringLiteral("S");
    e.fornecedorExterior = true;
    e.aliquotaST = dec("50");
    const calc::TItemNota r = calc::CalculaItem(e);
    EXPECT_EQ(r.taxaICMSST, Money());
    EXPECT_EQ(r.baseICMSST, Money());
    EXPECT_EQ(r.valorICMSST, Money());
}

TEST(NotaFiscalItemCalculo, RegimeTable)
{
    struct Caso {
        const char* nome;
        const char* regime;
        bool exterior, ativo, incidePis;
        const char* cst;
        const char *cstEsperado, *icms, *pis, *cofins, *taxaPis;
    };
    // T 100, A 18, B 100 (no reduction), PIS 1.65 and COFINS 7.6 of the issuer.
    const Caso casos[] = {
        // CSOSN 102 declares no ICMS of its own; 900 declares it on the base.
        {"S nacional", "S", false, false, false, "0102", "0102", "0", "1.65", "7.6", "1.65"},
        {"S nacional CSOSN 900", "S", false, false, false, "0900", "0900", "18", "1.65", "7.6", "1.65"},
        {"S CST 050", "S", false, false, false, "050", "050", "0", "1.65", "7.6", "1.65"},
        {"S ativo imobilizado", "S", false, true, false, "0102", "0102", "100", "1.65", "7.6", "1.65"},
        {"S importacao", "S", true, false, false, "0102", "300", "0", "0", "0", "0"},
        {"P nacional", "P", false, false, false, "0102", "900", "18", "1.65", "7.6", "1.65"},
        {"P importacao", "P", true, false, false, "0102", "300", "0", "0", "0", "0"},
        {"R com PIS", "R", false, false, true, "000", "000", "18", "1.65", "7.6", "1.65"},
        {"R sem PIS", "R", false, false, false, "000", "000", "18", "0", "0", "0"},
        {"R importacao como nacional", "R", true, false, true, "000", "000", "18", "1.65", "7.6", "1.65"},
    };
    for (const Caso& c : casos) {
        calc::TEntradaItem e = itemBase();
        e.regime = QString::fromLatin1(c.regime);
        e.fornecedorExterior = c.exterior;
        e.cfopAtivoImobilizado = c.ativo;
        e.incidePisCofins = c.incidePis;
        e.cst = QString::fromLatin1(c.cst);
        const calc::TItemNota r = calc::CalculaItem(e);
        EXPECT_EQ(r.cst, QString::fromLatin1(c.cstEsperado)) << c.nome;
        EXPECT_EQ(r.valorICMS, dec(c.icms)) << c.nome;
        EXPECT_EQ(r.valorPIS, dec(c.pis)) << c.nome;
        EXPECT_EQ(r.valorCOFINS, dec(c.cofins)) << c.nome;
        EXPECT_EQ(r.taxaPIS, dec(c.taxaPis)) << c.nome;
        EXPECT_EQ(r.valorISS, Money()) << c.nome;
    }
}

// Under the normal regime an item whose tax situation has no ICMS of its own (30 exempt with ST,
// 40 exempt, 41 not taxed, 50 suspended, 60 charged before by ST; any origin digit) declares no
// ICMS base, rate or value in the NF-e: the item keeps none, so the note's ICMS totals are what
// its items declare. The situations with ICMS of their own keep 18.00 of 100.00.
TEST(NotaFiscalItemCalculo, ASituationWithoutIcmsOfItsOwnCarriesNoneUnderTheNormalRegime)
{
    struct Caso {
        const char* cst;
        const char *base, *taxa, *icms;
    };
    const Caso casos[] = {
        {"030", "0", "0", "0"},     {"040", "0", "0", "0"},     {"041", "0", "0", "0"},     {"050", "0", "0", "0"},
        {"060", "0", "0", "0"},     {"150", "0", "0", "0"},     {"240", "0", "0", "0"},     {"000", "100", "18", "18"},
        {"020", "100", "18", "18"}, {"051", "100", "18", "18"}, {"090", "100", "18", "18"}, {"100", "100", "18", "18"},
    };
    for (const Caso& c : casos) {
        calc::TEntradaItem e = itemBase();
        e.regime = QStringLiteral("R");
        e.cst = QString::fromLatin1(c.cst);
        const calc::TItemNota r = calc::CalculaItem(e);
        EXPECT_EQ(r.cst, QString::fromLatin1(c.cst)) << c.cst;
        EXPECT_EQ(r.baseICMS, dec(c.base)) << c.cst;
        EXPECT_EQ(r.taxaICMS, dec(c.taxa)) << c.cst;
        EXPECT_EQ(r.valorICMS, dec(c.icms)) << c.cst;
    }
}

// Under the simple national regime an item declares ICMS of its own only with CSOSN 900 (the
// origin digit and the three-digit CSOSN): 101, 102, 103, 300, 400 and 500 carry no ICMS base,
// rate or value in the NF-e, so the item keeps none either.
TEST(NotaFiscalItemCalculo, OnlyCsosn900DeclaresIcmsOfItsOwnUnderTheSimpleRegime)
{
    struct Caso {
        const char* cst;
        const char *base, *taxa, *icms;
    };
    const Caso casos[] = {
        {"0101", "0", "0", "0"}, {"0102", "0", "0", "0"}, {"0103", "0", "0", "0"},       {"0300", "0", "0", "0"},
        {"0400", "0", "0", "0"}, {"0500", "0", "0", "0"}, {"1102", "0", "0", "0"},       {"0900", "100", "18", "18"},
        {"2900", "100", "18", "18"},
    };
    for (const Caso& c : casos) {
        calc::TEntradaItem e = itemBase();
        e.regime = QStringLiteral("S");
        e.cst = QString::fromLatin1(c.cst);
        const calc::TItemNota r = calc::CalculaItem(e);
        EXPECT_EQ(r.cst, QString::fromLatin1(c.cst)) << c.cst;
        EXPECT_EQ(r.baseICMS, dec(c.base)) << c.cst;
        EXPECT_EQ(r.taxaICMS, dec(c.taxa)) << c.cst;
        EXPECT_EQ(r.valorICMS, dec(c.icms)) << c.cst;
    }
}

// An item declares ICMS-ST only in a situation that has it (normal regime 10, 30, 70, 90;
// simple regime CSOSN 201, 202, 203, 900): in any other the NF-e has no ST group, so the item
// keeps no ST base or value and the note neither totals nor charges any. 100.00 at ICMS 18 %
// and ST 18 % with a margin of 40 %: ST base 140.00, ST 25.20 - 18.00 = 7.20.
TEST(NotaFiscalItemCalculo, OnlyASituationWithStDeclaresIcmsSt)
{
    struct Caso {
        const char *regime, *cst;
        const char *baseSt, *st;
    };
    const Caso casos[] = {
        {"R", "010", "140", "7.2"},  {"R", "070", "140", "7.2"},  {"R", "090", "140", "7.2"},
        {"R", "000", "0", "0"},      {"R", "020", "0", "0"},      {"R", "040", "0", "0"},     {"R", "051", "0", "0"},
        {"R", "060", "0", "0"},      {"S", "0500", "0", "0"},
        {"S", "0201", "140", "7.2"}, {"S", "0900", "140", "7.2"}, {"S", "0102", "0", "0"},    {"S", "0101", "0", "0"},
    };
    for (const Caso& c : casos) {
        calc::TEntradaItem e = itemBase();
        e.regime = QString::fromLatin1(c.regime);
        e.cst = QString::fromLatin1(c.cst);
        e.aliquotaST = dec("18");
        e.mvaST = dec("40");
        const calc::TItemNota r = calc::CalculaItem(e);
        EXPECT_EQ(r.baseICMSST, dec(c.baseSt)) << c.regime << " " << c.cst;
        EXPECT_EQ(r.valorICMSST, dec(c.st)) << c.regime << " " << c.cst;
    }
}

TEST(NotaFiscalItemCalculo, SimpleSupplierComplementAndFixedAsset)
{
    calc::TEntradaItem e = itemBase();
    e.regime = QStringLiteral("R");
    e.optanteSimples = true;
    calc::TItemNota r = calc::CalculaItem(e);
    EXPECT_EQ(r.baseICMS, Money());
    EXPECT_EQ(r.valorICMS, Money());

    e = itemBase();
    e.regime = QStringLiteral("R");
    e.complementoICMS = true;
    e.quantidade = Money();
    e.precoCusto = dec("7");
    r = calc::CalculaItem(e);
    EXPECT_EQ(r.quantidade, Money());
    EXPECT_EQ(r.valorUnitario, Money());
    EXPECT_EQ(r.precoCusto, Money());
    EXPECT_EQ(r.valorTotal, Money());
    EXPECT_EQ(r.taxaDesconto, Money());

    e = itemBase();
    e.regime = QStringLiteral("R");
    e.cfopAtivoImobilizado = true;
    r = calc::CalculaItem(e);
    EXPECT_EQ(r.precoCusto, dec("0.01"));
    EXPECT_EQ(r.valorUnitario, Money());
    EXPECT_EQ(r.baseICMS, Money());
    EXPECT_EQ(r.taxaICMS, Money());
}

TEST(NotaFiscalItemCalculo, DifalShareByYearAndValues)
{
    struct Caso {
        int ano;
        std::optional<int> participacao;
        const char *dest, *remet;
    };
    // Base 1000, internal 18, interstate 12: a difference of 60.
    const Caso casos[] = {{2015, std::nullopt, "0", "0"}, {2016, 40, "24", "36"}, {2018, 80, "48", "12"},
                          {2019, 100, "60", "0"}, {2024, 100, "60", "0"}};
    for (const Caso& c : casos) {
        calc::TEntradaDifal e;
        e.base = dec("1000");
        e.aliquotaFCP = dec("2");
        e.aliquotaInterna = dec("18");
        e.aliquotaInterestadual = dec("12");
        e.emissao = QDate(c.ano, 6, 1);
        const calc::TDifalItem d = calc::CalculaDifal(e);
        ASSERT_EQ(d.participacao.has_value(), c.participacao.has_value()) << c.ano;
        if (c.participacao) EXPECT_EQ(*d.participacao, Money(*c.participacao)) << c.ano;
        EXPECT_EQ(d.valorDest, dec(c.dest)) << c.ano;
        EXPECT_EQ(d.valorRemet, dec(c.remet)) << c.ano;
        EXPECT_EQ(d.valorFCP, dec("20")) << c.ano;
        EXPECT_EQ(d.base, dec("1000"));
    }
    calc::TEntradaDifal semFcp;
    semFcp.base = dec("1000");
    semFcp.emissao = QDate(2019, 1, 1);
    EXPECT_EQ(calc::CalculaDifal(semFcp).aliquotaFCP, Money());
    EXPECT_EQ(calc::CalculaDifal(semFcp).valorFCP, Money());
}

TEST(NotaFiscalItemCalculo, ProductConditionRestrictsBySupplierOnlyOnIncomingNotesOutsideTheReturnCfop)
{
    const SqlFragment entrada = calc::CondicaoProduto(1, QStringLiteral(" B-1 "), true, "1.102", "1.202", 50);
    EXPECT_EQ(entrada.sql, QStringLiteral(" and PE.ID_EMPRESA = ? and P.CODBAR = ? and PF.ID_FORNECEDOR = ?"));
    EXPECT_EQ(entrada.values, (QVariantList{1, QStringLiteral("B-1"), 50}));
    // The return CFOP lifts the restriction; an outgoing note never has it.
    EXPECT_EQ(calc::CondicaoProduto(1, "B-1", true, "1.202", "1.202", 50).values.size(), 2);
    EXPECT_EQ(calc::CondicaoProduto(1, "B-1", false, "5.102", "1.202", 50).values.size(), 2);
    // A typed quote is only a value.
    EXPECT_FALSE(calc::CondicaoProduto(1, "x' or '1'='1", true, "1.102", "", 50).sql.contains(QLatin1Char('\'')));
}

TEST(NotaFiscalItemCalculo, StockWarningOfOutgoingNotes)
{
    struct Caso {
        bool saida;
        const char *cfop, *estoque, *qtd;
        const char* esperado;  // nullptr: no warning
    };
    const Caso casos[] = {
        {true, "5.102", "1", "2", "AVISO - ESTOQUE DO PRODUTO BARRA:(B-1) VAI FICAR MENOR QUE ZERO !!! Estoque(1)"},
        {true, "5.102", "1", "1", "AVISO - ESTOQUE DO PRODUTO BARRA:(B-1) VAI FICAR MENOR QUE ZERO !!! Estoque(1)"},
        {true, "5.102", "0", "1", "AVISO - ESTOQUE DO PRODUTO BARRA:(B-1) É MENOR QUE ZERO !!! Estoque(0)"},
        {true, "5.102", "5", "2", nullptr},
        {true, "5.914", "0", "1", nullptr},
        {true, "6.912", "1", "2", nullptr},
        {false, "1.102", "0", "1", nullptr},
    };
    for (const Caso& c : casos) {
        const auto aviso = calc::AvisoEstoque(c.saida, QString::fromLatin1(c.cfop), "B-1", dec(c.estoque), dec(c.qtd));
        if (c.esperado) {
            ASSERT_TRUE(aviso.has_value()) << c.cfop << " " << c.estoque;
            EXPECT_EQ(*aviso, QString::fromUtf8(c.esperado));
        } else {
            EXPECT_FALSE(aviso.has_value()) << c.cfop << " " << c.estoque;
        }
    }
}

}  // namespace item_calculo_teste
