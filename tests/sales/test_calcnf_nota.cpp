// The note: shares of freight, insurance and expenses over several items, the totals,
// discounts, surcharges and exchanges, weight, and initialisation. Expected values by hand.
#include <gtest/gtest.h>
#include <QPointer>

#include "CalcNFTestes.h"

using namespace UClsCalcNF;

namespace {

struct Linha { const char* preco; double qtd; };

// Adds the items through one working item, as the sales forms do.
void AdicionaItens(TNotaFiscal& nota, std::initializer_list<Linha> linhas)
{
    TItemNF* trabalho = new TItemNF(&nota);
    trabalho->Inicializar();
    for (const auto& l : linhas) {
        trabalho->ValorUnitario = M(l.preco);
        trabalho->Quantidade = l.qtd;
        trabalho->CST_ICMS = cst00;
        nota.ItensNF()->Add(&nota, trabalho);
    }
}

} // namespace

TEST(CalcNFNota, SharesOfFreightInsuranceAndExpenses)
{
    struct Caso {
        const char* nome;
        std::vector<Linha> itens;
        const char* frete; const char* seguro; const char* despesas;
        std::vector<double> pc;
        std::vector<const char*> fretes, seguros, despesasItens;
    };
    const Caso casos[] = {
        {"um item leva tudo", {{"123.45", 1}}, "10", "3.33", "0.07",
         {100}, {"10"}, {"3.33"}, {"0.07"}},
        {"100 e 300", {{"100", 1}, {"150", 2}}, "10", "4", "1",
         {25, 75}, {"2.5", "7.5"}, {"1", "3"}, {"0.25", "0.75"}},
        // 33.3333 % each: the shares add up to 9.9999 and nothing takes up the rest.
        {"tres de 10", {{"10", 1}, {"5", 2}, {"2.5", 4}}, "10", "0.01", "1",
         {33.3333, 33.3333, 33.3333}, {"3.3333", "3.3333", "3.3333"}, {"0.0033", "0.0033", "0.0033"},
         {"0.3333", "0.3333", "0.3333"}},
        // 33.3333 and 66.6667 %: 10.00 -> 3.3333 + 6.6667; 1.00 -> 0.3333 + 0.6667; 0.01 -> 0.0033 + 0.0067
        {"100 e 200", {{"100", 1}, {"200", 1}}, "10", "1", "0.01",
         {33.3333, 66.6667}, {"3.3333", "6.6667"}, {"0.3333", "0.6667"}, {"0.0033", "0.0067"}},
        // Exact halves of a share: 25 % and 75 % of 0.0006 are 0.00015 -> 0.0002 and 0.00045 -> 0.0004.
        {"metades", {{"100", 1}, {"300", 1}}, "0.0006", "0.0002", "0.0010",
         {25, 75}, {"0.0002", "0.0004"}, {"0", "0.0002"}, {"0.0002", "0.0008"}},
        // Four items: 12.5, 12.5, 25, 50 % of 7.00, 0.50 and 2.02.
        {"quatro", {{"10", 1}, {"5", 2}, {"20", 1}, {"10", 4}}, "7", "0.5", "2.02",
         {12.5, 12.5, 25, 50}, {"0.875", "0.875", "1.75", "3.5"}, {"0.0625", "0.0625", "0.125", "0.25"},
         {"0.2525", "0.2525", "0.505", "1.01"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (TCRT crt : {crtRegimeNormal, crtSimplesNacional}) {  // shared whatever the regime
            TNotaFiscal nota(nullptr);
            PreparaNota(nota, crt, "SP", "SP");
            nota.ValoresNF()->VL_FRETE = M(c.frete);
            nota.ValoresNF()->VL_SEGURO = M(c.seguro);
            nota.ValoresNF()->VL_DESPACESS = M(c.despesas);
            TItemNF* trabalho = new TItemNF(&nota);
            for (const auto& l : c.itens) {
                trabalho->ValorUnitario = M(l.preco);
                trabalho->Quantidade = l.qtd;
                trabalho->CST_ICMS = cst40;  // a situation without ICMS does not change the shares
                nota.ItensNF()->Add(&nota, trabalho);
            }
            ASSERT_EQ(nota.NroItens(), int(c.itens.size()));
            for (int i = 0; i < nota.NroItens(); ++i) {
                const TItemNF& e = *nota.ItensNF()->Items(i);
                EXPECT_DOUBLE_EQ(e.PC_PROP_NF(), c.pc[size_t(i)]) << "item " << i;
                EXPECT_EQ(e.VL_FRETE_PROP(), M(c.fretes[size_t(i)])) << "item " << i;
                EXPECT_EQ(e.VL_SEGUR_PROP(), M(c.seguros[size_t(i)])) << "item " << i;
                EXPECT_EQ(e.VL_DESPAC_PROP(), M(c.despesasItens[size_t(i)])) << "item " << i;
                EXPECT_EQ(e.VL_TOTAL_LIQ(), e.VL_TOTAL_BRT() + M(c.fretes[size_t(i)]) + M(c.seguros[size_t(i)])
                                               + M(c.despesasItens[size_t(i)]))
                    << "item " << i;
            }
        }
    }
}

TEST(CalcNFNota, SharesFollowEveryItemAdded)
{
    TNotaFiscal nota(nullptr);
    PreparaNota(nota, crtRegimeNormal, "SP", "SP");
    nota.ValoresNF()->VL_FRETE = M("12");
    AdicionaItens(nota, {{"100", 1}});
    const TItemNF* primeiro = nota.ItensNF()->Items(0);
    EXPECT_EQ(primeiro->VL_FRETE_PROP(), M("12"));
    AdicionaItens(nota, {{"50", 1}, {"50", 1}});
    // Nothing is kept from the earlier read: the first item now has half of the products.
    EXPECT_DOUBLE_EQ(primeiro->PC_PROP_NF(), 50);
    EXPECT_EQ(primeiro->VL_FRETE_PROP(), M("6"));
    EXPECT_EQ(nota.ItensNF()->Items(2)->VL_FRETE_PROP(), M("3"));
    // A change of the note's freight shows at once.
    nota.ValoresNF()->VL_FRETE = M("20");
    EXPECT_EQ(primeiro->VL_FRETE_PROP(), M("10"));
}

TEST(CalcNFNota, NoPositiveProductTotalGivesNoShares)
{
    TNotaFiscal nota(nullptr);
    PreparaNota(nota, crtRegimeNormal, "SP", "SP");
    nota.ValoresNF()->VL_FRETE = M("10");
    AdicionaItens(nota, {{"0", 1}, {"0", 3}});
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(nota.ItensNF()->Items(i)->PC_PROP_NF(), 0.0);
        EXPECT_EQ(nota.ItensNF()->Items(i)->VL_FRETE_PROP(), Money());
    }
    // The note total still carries the note's freight.
    EXPECT_EQ(nota.ValoresNF()->VL_TOTAL_NF(), M("10"));

    // A return line that outweighs the sale: product total -50.00.
    TNotaFiscal devolucao(nullptr);
    PreparaNota(devolucao, crtRegimeNormal, "SP", "SP");
    devolucao.ValoresNF()->VL_FRETE = M("10");
    AdicionaItens(devolucao, {{"50", 1}, {"-100", 1}});
    EXPECT_EQ(devolucao.ValoresNF()->VL_TOTAL_PROD(), M("-50"));
    EXPECT_EQ(devolucao.ItensNF()->Items(0)->PC_PROP_NF(), 0.0);
    EXPECT_EQ(devolucao.ItensNF()->Items(0)->VL_FRETE_PROP(), Money());
}

// A regime-normal note SP -> RJ (12 % between the states, 18 % inside SP) with four items of
// different situations, freight 25.00, insurance 10.00, expenses 5.00 shared 20/20/40/20 %.
class CalcNFNotaCompleta : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The calling pattern of the sales forms: note, one working item, initialise, the six
        // global values, the parties, the observation, then one Add per document line.
        trabalho = new TItemNF(&nota);
        nota.Inicializar();
        nota.ValoresNF()->VL_FRETE = M("25");
        nota.ValoresNF()->VL_SEGURO = M("10");
        nota.ValoresNF()->VL_TROCAS_DEV = M("20");
        nota.ValoresNF()->VL_DESCONTO_GLOBAL = M("15");
        nota.ValoresNF()->VL_ACRESCIMO_GLOBAL = M("3");
        nota.ValoresNF()->VL_DESPACESS = M("5");
        nota.EmitenteNF()->NomeRazaoSocial = QStringLiteral("Buffet Alegria Ltda");
        nota.EmitenteNF()->Estado = QStringLiteral("SP");
        nota.EmitenteNF()->CRT = crtRegimeNormal;
        nota.EmitenteNF()->ALiqCSOSN = 3.1;
        nota.DestinatarioNF()->NomeRazaoSocial = QStringLiteral("Eventos Rio Ltda");
        nota.DestinatarioNF()->Estado = QStringLiteral("RJ");
        nota.Observacoes().append(QStringLiteral("Convênio ICMS nº 85/1993."));
        trabalho->Inicializar();

        struct L { const char* preco; double qtd; TCST_ICMS cst; TCSOSN csosn; double ipi; double mva; double red;
                   const char* desc; const char* acr; double peso; };
        const L linhas[] = {
            {"100", 1, cst00, csosn101, 0, 0, 0, "5", "0", 0.5},
            {"50", 2, cst10, csosn102, 10, 30, 0, "0", "2", 1.25},
            {"25", 8, cst20, csosn201, 5, 0, 20, "0", "0", 2},
            {"100", 1, cst60, csosn900, 0, 40, 0, "0", "0", 0},
        };
        int n = 0;
        for (const auto& l : linhas) {
            trabalho->Item = ++n;
            trabalho->ValorUnitario = M(l.preco);
            trabalho->Quantidade = l.qtd;
            trabalho->CST_ICMS = l.cst;
            trabalho->CSOSN = l.csosn;
            trabalho->AliqIPI = l.ipi;
            trabalho->AliqMVA = l.mva;
            trabalho->ReducaoICMS = l.red;
            trabalho->ValorDesconto_Item = M(l.desc);
            trabalho->ValorAcrescimo_Item = M(l.acr);
            trabalho->Peso = l.peso;
            nota.ItensNF()->Add(&nota, trabalho);
        }
    }

    TNotaFiscal nota{nullptr};
    TItemNF* trabalho = nullptr;
};

TEST_F(CalcNFNotaCompleta, ItemsOfARegimeNormalNote)
{
    struct E { const char* g; const char* ipi; const char* bcOp; const char* vlOp; const char* mva; const char* bcSt;
               const char* vlSt; const char* liq; };
    const E esperado[] = {
        // 100 + 5 + 2 + 1 = 108; 12 % = 12.96
        {"108", "0", "108", "12.96", "0", "0", "0", "108"},
        // IPI 10.80; MVA 30 % of 118.80 = 35.64; ST base 154.44 x 18 % = 27.7992 - 12.96
        {"108", "10.8", "108", "12.96", "35.64", "154.44", "14.8392", "133.6392"},
        // 200 + 10 + 4 + 2 = 216; IPI 10.80; reduction 43.20 -> 172.80 x 12 % = 20.736
        {"216", "10.8", "172.8", "20.736", "0", "0", "0", "226.8"},
        // CST 60: the ST was withheld earlier, nothing charged again; MVA 40 % of 108 = 43.20
        {"108", "0", "0", "0", "43.2", "0", "0", "108"},
    };
    const double pc[] = {20, 20, 40, 20};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        const TItemNF& e = *nota.ItensNF()->Items(i);
        EXPECT_EQ(e.Item, i + 1);
        EXPECT_DOUBLE_EQ(e.PC_PROP_NF(), pc[i]);
        EXPECT_EQ(e.BC_IPI(), M(esperado[i].g));
        EXPECT_EQ(e.VL_IPI(), M(esperado[i].ipi));
        EXPECT_EQ(e.BC_ICMS_OP(), M(esperado[i].bcOp));
        EXPECT_EQ(e.VL_ICMS_OP(), M(esperado[i].vlOp));
        EXPECT_EQ(e.VL_MVA(), M(esperado[i].mva));
        EXPECT_EQ(e.BC_ICMS_ST(), M(esperado[i].bcSt));
        EXPECT_EQ(e.VL_ICMS_ST(), M(esperado[i].vlSt));
        EXPECT_EQ(e.VL_CREDITO_CSOSN(), Money());
        // The item's own discount and surcharge stay out of its net value.
        EXPECT_EQ(e.VL_TOTAL_LIQ(), M(esperado[i].liq));
    }
}

// Reading every item at once gives each item's own values, also for an element owned by
// another note (it computes against its owner) and after an input changes.
TEST_F(CalcNFNotaCompleta, ReadingEveryItemAtOnceGivesEachItemsValues)
{
    TNotaFiscal outra(nullptr);
    PreparaNota(outra, crtRegimeNormal, "SP", "BA");
    auto* alheio = new TItemNF(&outra);
    alheio->ValorUnitario = M("40");
    alheio->Quantidade = 1;
    alheio->CST_ICMS = cst10;
    alheio->AliqMVA = 30;
    nota.ItensNF()->Insert(1, alheio);

    for (int rodada = 0; rodada < 2; ++rodada) {
        SCOPED_TRACE(rodada);
        const std::vector<TCalculoItemNF> todos = nota.CalculoItens();
        ASSERT_EQ(int(todos.size()), nota.NroItens());
        for (int i = 0; i < nota.NroItens(); ++i)
            EXPECT_EQ(todos[size_t(i)], nota.ItensNF()->Items(i)->Calculo()) << "item " << i;
        EXPECT_EQ(todos[1].VL_ICMS_OP, M("2.8"));  // 7 % from SP to BA, its own note's
        nota.ItensNF()->Items(0)->ValorUnitario = M("300");  // nothing is kept between reads
        nota.ValoresNF()->VL_FRETE = M("40");
    }
    nota.ItensNF()->Remove(alheio);
}

TEST_F(CalcNFNotaCompleta, TotalsOfARegimeNormalNote)
{
    const TValoresNF& v = *nota.ValoresNF();
    EXPECT_EQ(v.VL_TOTAL_PROD(), M("500"));
    EXPECT_EQ(v.BS_ICMS(), M("388.8"));
    EXPECT_EQ(v.VL_ICMS(), M("46.656"));
    EXPECT_EQ(v.BS_ICMS_ST(), M("154.44"));
    EXPECT_EQ(v.VL_ICMS_ST(), M("14.8392"));
    EXPECT_EQ(v.VL_IPI(), M("21.6"));
    EXPECT_EQ(v.VL_CREDITO_CSOSN(), Money());
    // 500 - 15 + 3 + 25 + 10 + 5 + 21.60 + 14.8392 ST - 5 + 2 - 20, as an NF-e's vNF.
    EXPECT_EQ(v.VL_TOTAL_NF(), M("541.4392"));
    EXPECT_EQ(nota.NroItens(), 4);
    EXPECT_DOUBLE_EQ(nota.Peso(), 3.75);
    ASSERT_EQ(nota.Observacoes().size(), 1);
    EXPECT_EQ(nota.Observacoes().at(0), QStringLiteral("Convênio ICMS nº 85/1993."));
}

TEST_F(CalcNFNotaCompleta, TotalsOfASimplesNacionalNote)
{
    nota.EmitenteNF()->CRT = crtSimplesNacional;
    const TValoresNF& v = *nota.ValoresNF();
    EXPECT_EQ(v.VL_TOTAL_PROD(), M("500"));
    EXPECT_EQ(v.BS_ICMS(), Money());
    EXPECT_EQ(v.VL_ICMS(), Money());
    EXPECT_EQ(v.BS_ICMS_ST(), Money());
    EXPECT_EQ(v.VL_ICMS_ST(), Money());
    EXPECT_EQ(v.VL_IPI(), Money());
    // 3.1 % of 100.00 (101) and of 200.00 (201).
    EXPECT_EQ(v.VL_CREDITO_CSOSN(), M("9.3"));
    EXPECT_EQ(v.VL_TOTAL_NF(), M("505"));
    const char* liq[] = {"108", "108", "216", "108"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(nota.ItensNF()->Items(i)->VL_TOTAL_LIQ(), M(liq[i])) << i;
}

TEST_F(CalcNFNotaCompleta, TotalFollowsDiscountsSurchargesAndExchanges)
{
    TValoresNF& v = *nota.ValoresNF();
    struct Caso { const char* desc; const char* acr; const char* trocas; const char* descItem1; const char* acrItem2;
                  const char* total; } casos[] = {
        {"15", "3", "20", "5", "2", "541.4392"},
        {"0", "0", "0", "0", "0", "576.4392"},    // 500 + 40 + 21.60 + 14.8392
        {"61.6", "0", "0", "0", "0", "514.8392"},
        {"0", "8.4", "0", "0", "0", "584.8392"},
        {"0", "0", "561.6", "0", "0", "14.8392"},
        {"0", "0", "0", "11.6", "0", "564.8392"},
        {"0", "0", "0", "0", "0.4", "576.8392"},
        {"600", "0", "0", "0", "0", "-23.5608"},  // the total is not held at zero
    };
    for (const auto& c : casos) {
        v.VL_DESCONTO_GLOBAL = M(c.desc);
        v.VL_ACRESCIMO_GLOBAL = M(c.acr);
        v.VL_TROCAS_DEV = M(c.trocas);
        nota.ItensNF()->Items(0)->ValorDesconto_Item = M(c.descItem1);
        nota.ItensNF()->Items(1)->ValorAcrescimo_Item = M(c.acrItem2);
        EXPECT_EQ(v.VL_TOTAL_NF(), M(c.total)) << c.desc << " " << c.acr << " " << c.trocas << " " << c.descItem1
                                               << " " << c.acrItem2;
        // Discounts and surcharges never change the taxes.
        EXPECT_EQ(v.VL_ICMS(), M("46.656"));
        EXPECT_EQ(v.VL_ICMS_ST(), M("14.8392"));
    }
}

TEST_F(CalcNFNotaCompleta, ReceiptTotalsRoundedToTwoDecimals)
{
    // What a receipt stores: the product total and the note total with two decimals.
    nota.ValoresNF()->VL_FRETE = M("25.33");
    nota.ItensNF()->Items(2)->AliqIPI = 5.5;
    // Item 3 takes 40 % of 25.33 = 10.132; its IPI is 5.5 % of 216.132 = 11.88726 -> 11.8873.
    EXPECT_EQ(nota.ItensNF()->Items(2)->VL_FRETE_PROP(), M("10.132"));
    EXPECT_EQ(nota.ItensNF()->Items(2)->VL_IPI(), M("11.8873"));
    // Item 2: 10 % of 108.066 = 10.8066; IPI total 22.6939.
    EXPECT_EQ(nota.ValoresNF()->VL_IPI(), M("22.6939"));
    // Item 2's ST: G 108.066 + IPI 10.8066 + MVA 30 % of 118.8726 = 35.6618 -> base 154.5344;
    // 18 % = 27.8162 less its own 12 % of 108.066 = 12.9679: 14.8483.
    EXPECT_EQ(nota.ValoresNF()->VL_ICMS_ST(), M("14.8483"));
    // 500 - 15 + 3 + 25.33 + 10 + 5 + 22.6939 + 14.8483 - 5 + 2 - 20 = 542.8722
    EXPECT_EQ(nota.ValoresNF()->VL_TOTAL_NF(), M("542.8722"));
    EXPECT_EQ(nota.ValoresNF()->VL_TOTAL_NF().roundedHalfUp(2), M("542.87"));
}

TEST(CalcNFNota, InicializarStartsAFreshNote)
{
    TNotaFiscal nota(nullptr);
    TItemNF* trabalho = new TItemNF(&nota);
    PreparaNota(nota, crtRegimeNormal, "SP", "BA");
    nota.EmitenteNF()->ALiqCSOSN = 1.5;
    nota.TransporteNF()->NomeRazaoSocial = QStringLiteral("Transportes Ltda");
    TValoresNF& v = *nota.ValoresNF();
    v.VL_FRETE = M("1");
    v.VL_SEGURO = M("2");
    v.VL_DESPACESS = M("3");
    v.VL_TROCAS_DEV = M("4");
    v.VL_DESCONTO_GLOBAL = M("5");
    v.VL_ACRESCIMO_GLOBAL = M("6");
    nota.Observacoes().append(QStringLiteral("obs"));
    trabalho->ValorUnitario = M("10");
    trabalho->Quantidade = 1;
    trabalho->Peso = 2;
    nota.ItensNF()->Add(&nota, trabalho);
    nota.DuplicatasNF()->Add(&nota, nullptr);
    QPointer<TItemNF> elemento = nota.ItensNF()->Items(0);

    nota.Inicializar();

    EXPECT_EQ(nota.NroItens(), 0);
    EXPECT_TRUE(elemento.isNull());  // the list's items are freed
    EXPECT_EQ(nota.DuplicatasNF()->Count(), 0);
    EXPECT_TRUE(nota.Observacoes().isEmpty());
    EXPECT_EQ(nota.Peso(), 0.0);
    for (TPessoaFisJur* p : {static_cast<TPessoaFisJur*>(nota.EmitenteNF()),
                             static_cast<TPessoaFisJur*>(nota.DestinatarioNF()),
                             static_cast<TPessoaFisJur*>(nota.TransporteNF())}) {
        EXPECT_TRUE(p->NomeRazaoSocial.isEmpty());
        EXPECT_TRUE(p->Estado.isEmpty());
        EXPECT_EQ(p->CRT, crtSimplesNacional);
        EXPECT_EQ(p->ALiqCSOSN, 0.0);
    }
    // Freight, insurance, expenses and exchanges start again from zero; the global discount
    // and surcharge keep the values set before (callers set all six after initialising).
    for (Money m : {v.VL_FRETE, v.VL_SEGURO, v.VL_DESPACESS, v.VL_TROCAS_DEV})
        EXPECT_EQ(m, Money());
    EXPECT_EQ(v.VL_DESCONTO_GLOBAL, M("5"));
    EXPECT_EQ(v.VL_ACRESCIMO_GLOBAL, M("6"));
    EXPECT_EQ(v.VL_TOTAL_NF(), M("1"));  // 0 - 5 + 6 with no items
    // A new note starts with both at zero.
    TNotaFiscal nova(nullptr);
    EXPECT_EQ(nova.ValoresNF()->VL_DESCONTO_GLOBAL, Money());
    EXPECT_EQ(nova.ValoresNF()->VL_ACRESCIMO_GLOBAL, Money());
    // The working item is the caller's and stays.
    EXPECT_EQ(trabalho->ValorUnitario, M("10"));
}

TEST(CalcNFNota, BigNoteSumsEveryItem)
{
    // 1000 items of 0.0001 to 0.1000 each with 18 % ICMS: the double-kept sums come back exact.
    TNotaFiscal nota(nullptr);
    PreparaNota(nota, crtRegimeNormal, "SP", "SP");
    TItemNF trabalho(&nota);
    trabalho.CST_ICMS = cst00;
    trabalho.Quantidade = 1;
    Money esperadoBase, esperadoIcms;
    for (int i = 1; i <= 1000; ++i) {
        trabalho.ValorUnitario = Money::fromRaw(i);
        nota.ItensNF()->Add(&nota, &trabalho);
        esperadoBase += Money::fromRaw(i);
    }
    // Sum of i x 18 / 100 rounded half to even, item by item.
    for (int i = 1; i <= 1000; ++i) {
        const int v = i * 18;
        int q = v / 100;
        const int r = v % 100;
        if (r > 50 || (r == 50 && q % 2 == 1))
            ++q;
        esperadoIcms += Money::fromRaw(q);
    }
    EXPECT_EQ(esperadoBase, M("50.05"));
    EXPECT_EQ(nota.ValoresNF()->VL_TOTAL_PROD(), esperadoBase);
    EXPECT_EQ(nota.ValoresNF()->BS_ICMS(), esperadoBase);
    EXPECT_EQ(nota.ValoresNF()->VL_ICMS(), esperadoIcms);
}

namespace {

struct CasoST { const char* nome; TCRT crt; TCST_ICMS cst; TCSOSN csosn; const char* informado; const char* st;
                const char* total; };

}  // namespace

// The note total is what an NF-e's vNF is: the goods plus the ICMS-ST the substitute charges.
// SP to BA, goods 100.00 with MVA 40 % beside a second item of 50.00 with no tax (CST 41):
// CST 10 and 30 charge 140 x 18 % less the own operation's 7 % (CST 30 has none); CST 60 had
// it withheld earlier and charges nothing; a value the document worked out and sends is the one
// charged, whatever the situation (the document answers for it).
TEST(CalcNFNotaST, TheNoteTotalCarriesTheSubstitutionOfTheItemsThatChargeIt)
{
    const CasoST casos[] = {
        {"cst10", crtRegimeNormal, cst10, csosn900, nullptr, "18.2", "168.2"},
        {"cst30", crtRegimeNormal, cst30, csosn900, nullptr, "25.2", "175.2"},
        {"cst70", crtRegimeNormal, cst70, csosn900, nullptr, "18.2", "168.2"},  // no reduction given
        {"cst60", crtRegimeNormal, cst60, csosn900, nullptr, "0", "150"},
        {"cst60Informado", crtRegimeNormal, cst60, csosn900, "5", "5", "155"},
        {"cst10Informado", crtRegimeNormal, cst10, csosn900, "7.2", "7.2", "157.2"},
        {"simples102Informado", crtSimplesNacional, cstICMSSN, csosn102, "4", "4", "154"},
        {"simples202Informado", crtSimplesNacional, cstICMSSN, csosn202, "4", "4", "154"},
        {"simples202", crtSimplesNacional, cstICMSSN, csosn202, nullptr, "0", "150"},
    };
    for (const CasoST& c : casos) {
        SCOPED_TRACE(c.nome);
        TNotaFiscal nota(nullptr);
        auto* trabalho = new TItemNF(&nota);
        nota.Inicializar();
        nota.EmitenteNF()->Estado = QStringLiteral("SP");
        nota.EmitenteNF()->CRT = c.crt;
        nota.DestinatarioNF()->Estado = QStringLiteral("BA");
        trabalho->Inicializar();
        trabalho->ValorUnitario = M("100");
        trabalho->Quantidade = 1;
        trabalho->AliqMVA = 40;
        trabalho->CST_ICMS = c.cst;
        trabalho->CSOSN = c.csosn;
        if (c.informado) trabalho->ValorICMSST_Informado = M(c.informado);
        nota.ItensNF()->Add(&nota, trabalho);
        trabalho->Inicializar();
        EXPECT_FALSE(trabalho->ValorICMSST_Informado.has_value());
        trabalho->ValorUnitario = M("50");
        trabalho->Quantidade = 1;
        trabalho->CST_ICMS = cst41;
        nota.ItensNF()->Add(&nota, trabalho);
        EXPECT_EQ(nota.ValoresNF()->VL_ICMS_ST(), M(c.st));
        EXPECT_EQ(nota.ItensNF()->Items(0)->VL_ICMS_ST(), M(c.st));
        EXPECT_EQ(nota.ValoresNF()->VL_TOTAL_NF(), M(c.total));
    }
}
