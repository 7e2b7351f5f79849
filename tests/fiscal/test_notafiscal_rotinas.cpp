// The invoice's sums, discount and surcharge, tax-burden scaling, fiscal buttons and the
// item view's subtotal, on plain values.
#include <gtest/gtest.h>

#include "data/uDMClient.h"
#include "fiscal/NotaFiscalRotinas.h"

namespace rot = NotaFiscalRotinas;
using Op = rot::OperacaoDesconto;

namespace {

Money m(const char* s) { return Money::parse(QString::fromLatin1(s)); }

}  // namespace

TEST(NotaFiscalTotais, SubtotalAddsItemDiscountsBackAndTotalTakesHeaderAndItemDiscountsOff)
{
    // 100 without discount, 50 net of a discount of 10.
    const QList<rot::ItemNota> itens = {{m("1"), m("100")}, {m("2"), m("50"), m("10")}};
    const rot::TotaisNota t = rot::Totaliza(itens, {m("16")}, Money());
    EXPECT_EQ(t.subtotal, m("160"));
    EXPECT_EQ(t.total, m("134"));
    EXPECT_EQ(t.quantidade, m("3"));
    EXPECT_EQ(t.itens, 2);
}

TEST(NotaFiscalTotais, ASurchargeCountsByItsSizeAndTheHeaderAmountsAddUp)
{
    rot::ItemNota negativo{m("1"), m("100")};
    negativo.acrescimo = m("-5");
    rot::ItemNota positivo{m("1"), m("10")};
    positivo.acrescimo = m("2");
    positivo.ipi = m("1.005");
    positivo.importacao = m("3");
    // The ICMS-ST of the note is its items' own.
    negativo.baseIcmsSt = m("50");
    negativo.icmsSt = m("2.5");
    positivo.baseIcmsSt = m("60.004");
    positivo.icmsSt = m("3.5");
    const rot::TotaisNota t = rot::Totaliza({negativo, positivo}, {Money(), m("4"), m("7"), m("8")}, m("9"));
    EXPECT_EQ(t.subtotal, m("117"));
    EXPECT_EQ(t.ipi, m("1.01"));
    EXPECT_EQ(t.baseIcmsSt, m("110"));
    EXPECT_EQ(t.icmsSt, m("6"));
    // 117 + surcharge 4 + ST 6 + freight 7 + insurance 8 + IPI 1.01 + other 9 + import 3.
    EXPECT_EQ(t.total, m("155.01"));
}

TEST(NotaFiscalTotais, FreightModalityOfTheComboAndBack)
{
    const struct { int indice; const char* frete; } casos[] = {{0, "0"}, {1, "1"}, {2, "2"}, {3, "9"}, {-1, "9"}};
    for (const auto& c : casos) EXPECT_EQ(rot::FreteDoIndice(c.indice), c.frete) << c.indice;
    const struct { const char* frete; int indice; } volta[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"9", 3}, {"5", 3}, {"", 3}};
    for (const auto& c : volta) EXPECT_EQ(rot::IndiceDoFrete(c.frete), c.indice) << c.frete;
}

TEST(NotaFiscalDesconto, EachOperationOnASubtotalOf200AndATotalOf200)
{
    const struct {
        Op op;
        const char* valor;
        const char* vDesc;
        const char* vAcr;
        const char* pDesc;
        const char* pAcr;
        bool recusa;
    } casos[] = {
        {Op::DescontoValor, "20", "20", "0", "10", "0", false},
        {Op::DescontoValor, "200", "0", "0", "0", "0", true},
        {Op::DescontoValor, "0", "0", "0", "0", "0", true},
        {Op::DescontoPercentual, "99", "198", "0", "99", "0", false},
        {Op::DescontoPercentual, "99.01", "0", "0", "0", "0", true},
        {Op::AcrescimoValor, "30", "0", "30", "0", "15", false},
        {Op::AcrescimoValor, "-1", "0", "0", "0", "0", true},
        // The percentage surcharge adds that share of the total.
        {Op::AcrescimoPercentual, "5", "0", "10", "0", "5", false},
        {Op::Cancelar, "50", "0", "0", "0", "0", false},
        {Op::Nenhuma, "50", "0", "0", "0", "0", false},
    };
    for (const auto& c : casos) {
        const rot::ResultadoDesconto r = rot::AplicaDesconto(c.op, m(c.valor), m("200"), m("200"));
        const QString caso = QStringLiteral("op %1 valor %2").arg(int(c.op)).arg(c.valor);
        EXPECT_EQ(!r.recusa.isEmpty(), c.recusa) << caso.toStdString();
        EXPECT_EQ(r.valores.vDesconto, m(c.vDesc)) << caso.toStdString();
        EXPECT_EQ(r.valores.vAcrescimo, m(c.vAcr)) << caso.toStdString();
        EXPECT_EQ(r.valores.porcDesconto, m(c.pDesc)) << caso.toStdString();
        EXPECT_EQ(r.valores.porcAcrescimo, m(c.pAcr)) << caso.toStdString();
    }
    EXPECT_EQ(rot::AplicaDesconto(Op::DescontoPercentual, m("100"), m("200"), m("200")).recusa,
              QStringLiteral("Desconto não pode ser superior a 99%."));
    EXPECT_EQ(rot::AplicaDesconto(Op::DescontoValor, m("200"), m("200"), m("200")).recusa,
              QStringLiteral("Desconto não pode ser superior ou igual ao valor do Sub-Total."));
}

// The estimate takes the document's own discount or surcharge over what its items come to;
// its freight, IPI or ICMS-ST (in the note's total) are no part of the goods' value.
TEST(NotaFiscalIBPT, TheDocumentsOwnDiscountOrSurchargeIsSpreadOverTheItemsEstimate)
{
    const struct {
        const char *estimativa, *itens, *desconto, *acrescimo, *esperado;
    } casos[] = {
        {"10", "100", "10", "0", "9"},    // 10 % off the items
        {"10", "100", "0", "0", "10"},    // nothing of the document's own
        {"10", "0", "10", "0", "10"},     // no items to spread it over
        {"10", "100", "0", "5", "10.5"},  // a surcharge of 5 %
        {"10", "90", "9", "0", "9"},      // items of 100 with 10 off their own, then 10 % off the note
    };
    for (const auto& c : casos)
        EXPECT_EQ(TDMClient::RateiaIBPT(m(c.estimativa), m(c.itens), m(c.desconto), m(c.acrescimo)), m(c.esperado))
            << c.itens << " " << c.desconto << " " << c.acrescimo;
}

TEST(NotaFiscalSituacao, TheFiscalButtonsOfEachTaxAuthorityState)
{
    // -1 unchanged, 0 disabled, 1 enabled: DANFE/cancel, emit, void, preview, verify/contingency,
    // contingency alone. A denied note's number is spent: nothing more is issued for it.
    const struct { const char* sit; int b[6]; } casos[] = {
        {"D", {0, 0, 0, 0, -1, 0}},      {"R", {0, 1, 0, -1, -1, -1}},    {"E", {0, 1, 1, -1, -1, -1}},
        {"I", {0, 1, 1, -1, -1, -1}},    {"A", {1, 0, 0, 0, -1, -1}},     {"C", {0, 0, 0, 0, -1, -1}},
        {"N", {0, 0, 0, 0, 0, -1}},      {"X", {-1, -1, -1, -1, -1, -1}}, {"L", {-1, -1, -1, -1, -1, -1}},
        {"", {-1, -1, -1, -1, -1, -1}},
    };
    for (const auto& c : casos) {
        const rot::BotoesSituacao b = rot::BotoesDaSituacao(QString::fromLatin1(c.sit));
        const std::optional<bool>* v[] = {&b.danfeECancelar, &b.emitir,  &b.inutilizar, &b.preVisualizar, &b.verificarEContingencia,
                                          &b.contingencia};
        for (int i = 0; i < 6; ++i) {
            const int obtido = v[i]->has_value() ? int(**v[i]) : -1;
            EXPECT_EQ(obtido, c.b[i]) << c.sit << " button " << i;
        }
    }
}

TEST(NotaFiscalNumero, NumberAndSeriesAreZeroPadded)
{
    EXPECT_EQ(rot::FormataNumero(QStringLiteral("42")), "000000042");
    EXPECT_EQ(rot::FormataNumero(QStringLiteral("")), "0");
    EXPECT_EQ(rot::FormataNumero(QStringLiteral("12A")), "12A");
    EXPECT_EQ(rot::FormataSerie(QStringLiteral("1")), "001");
    EXPECT_EQ(rot::FormataSerie(QStringLiteral(" ")), "0");
}

