// Tax calculation of a 500-item note: items per second through the tax model, against a
// plain loop that does the same work with the same four-decimal rounding on whole numbers of
// ten-thousandths (the floor), and their ratio; both must reach the same totals.
//
// Two passes are timed:
//   totals  - what a receipt does: fill the note, add every item, read the note's seven totals.
//             Each total is worked out again from the items on every read: the product total
//             is one sum over the items, each tax total a sum for the product total and one
//             pass working out every item's values, the note total those plus the sums of the
//             items' discounts and surcharges. The floor makes the same passes, one per read.
//   readout - the same, then every computed value of every item, read at once (the product
//             total once, then one pass over the items): linear in the items for both.
#include "bench/BenchRazao.h"
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "sales/taxes/UClsCalcNF.h"

using namespace UClsCalcNF;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int NumItens = 500;

struct Linha {
    Money preco;
    double qtd;
    TCST_ICMS cst;
    double ipi, mva, reducao;
    Money desconto, acrescimo;
};

std::vector<Linha> MontaLinhas()
{
    const TCST_ICMS csts[] = {cst00, cst10, cst20, cst60, cst70};
    std::vector<Linha> linhas;
    for (int i = 0; i < NumItens; ++i) {
        Linha l;
        l.preco = Money::fromRaw(12345 + 7919LL * i % 990000);  // 1.2345 to about 100.00
        l.qtd = 1 + (i % 7) * 0.5;
        l.cst = csts[i % 5];
        l.ipi = (i % 3) * 5.0;
        l.mva = (l.cst == cst10 || l.cst == cst60 || l.cst == cst70) ? 30.0 : 0.0;
        l.reducao = (l.cst == cst20 || l.cst == cst70) ? 20.0 : 0.0;
        l.desconto = Money::fromRaw(i % 4 == 0 ? 500 : 0);
        l.acrescimo = Money::fromRaw(i % 6 == 0 ? 250 : 0);
        linhas.push_back(l);
    }
    return linhas;
}

volatile int64_t sumidouro = 0;

// The seven totals and, for the readout, the sum of the items' net, ICMS and ST values.
struct Totais {
    int64_t prod, nf, bsIcms, vlIcms, bsSt, vlSt, vlIpi, itens;
    bool operator==(const Totais&) const = default;
};

// The receipt's calling pattern, then its totals; optionally every item's values.
Totais PassaModelo(const std::vector<Linha>& linhas, bool lerItens)
{
    TNotaFiscal nota(nullptr);
    TItemNF* trabalho = new TItemNF(&nota);
    nota.Inicializar();
    nota.ValoresNF()->VL_FRETE = Money(100);
    nota.ValoresNF()->VL_SEGURO = Money(20);
    nota.ValoresNF()->VL_DESPACESS = Money(10);
    nota.ValoresNF()->VL_DESCONTO_GLOBAL = Money(5);
    nota.EmitenteNF()->Estado = QStringLiteral("SP");
    nota.EmitenteNF()->CRT = crtRegimeNormal;
    nota.DestinatarioNF()->Estado = QStringLiteral("RJ");
    trabalho->Inicializar();
    for (const Linha& l : linhas) {
        trabalho->ValorUnitario = l.preco;
        trabalho->Quantidade = l.qtd;
        trabalho->CST_ICMS = l.cst;
        trabalho->AliqIPI = l.ipi;
        trabalho->AliqMVA = l.mva;
        trabalho->ReducaoICMS = l.reducao;
        trabalho->ValorDesconto_Item = l.desconto;
        trabalho->ValorAcrescimo_Item = l.acrescimo;
        nota.ItensNF()->Add(&nota, trabalho);
    }
    const TValoresNF& v = *nota.ValoresNF();
    Totais t{v.VL_TOTAL_PROD().raw(), v.VL_TOTAL_NF().raw(), v.BS_ICMS().raw(), v.VL_ICMS().raw(),
             v.BS_ICMS_ST().raw(), v.VL_ICMS_ST().raw(), v.VL_IPI().raw(), 0};
    if (lerItens) {
        for (const TCalculoItemNF& c : nota.CalculoItens())
            t.itens += c.VL_TOTAL_LIQ.raw() + c.VL_ICMS_OP.raw() + c.VL_ICMS_ST.raw();
    }
    sumidouro = sumidouro + t.prod + t.nf + t.bsIcms + t.vlIcms + t.bsSt + t.vlSt + t.vlIpi + t.itens;
    return t;
}

// The floor: the same passes and the same rounding as the model, on plain whole numbers of
// ten-thousandths (no objects, no lookups): each product and percentage is worked out in the
// x87 extended format and rounded once to four decimals, an exact half going to the even
// neighbour; the item's share of the note is an exact quotient rounded the same way.
struct ItemR {
    int64_t brt, frete, seguro, despesas, ipi, bcOp, icms, mva, bcSt, st, liq;
};
struct ContextoR {
    size_t nroItens;
    int64_t totalProd;
};
constexpr int64_t FreteR = 100 * 10000, SeguroR = 20 * 10000, DespesasR = 10 * 10000, DescontoGlobalR = 5 * 10000;
constexpr double AliqOpR = 12, AliqInternaR = 18;  // SP to RJ; SP internal

// The rounding and the percentage stay out of line, as the model's are: inlined into the item's
// calculation, their x87 rounding-mode switches made the floor several times slower than the
// model for a reason of code layout, not of work.
__attribute__((noinline)) int64_t ParMaisProximo(long double v)
{
    const long double piso = std::floor(v);
    const long double resto = v - piso;
    int64_t n = int64_t(piso);
    if (resto > 0.5L || (resto == 0.5L && (n % 2 != 0)))
        ++n;
    return n;
}

__attribute__((noinline)) int64_t PercentualR(double pc, int64_t valor)
{
    return valor <= 0 ? 0 : ParMaisProximo(static_cast<long double>(valor) * static_cast<long double>(pc) / 100.0L);
}

// valor / total x 100 as a whole number of ten-thousandths, half to even.
int64_t ParticipacaoR(int64_t total, int64_t valor)
{
    if (total <= 0)
        return 0;
    const __int128 num = __int128(valor) * 100 * 10000;
    __int128 q = num / total;
    const __int128 resto2 = (num % total) * 2;
    if (resto2 > total || (resto2 == total && (q % 2 != 0)))
        ++q;
    return int64_t(q);
}

int64_t BrutoR(const Linha& l)
{
    return ParMaisProximo(static_cast<long double>(l.preco.raw()) * static_cast<long double>(l.qtd));
}

int64_t TotalProdR(const std::vector<Linha>& linhas)
{
    int64_t total = 0;
    for (const Linha& l : linhas)
        total += BrutoR(l);
    return total;
}

ContextoR ContextoDe(const std::vector<Linha>& linhas)
{
    return {linhas.size(), linhas.size() >= 2 ? TotalProdR(linhas) : 0};
}

ItemR CalculaR(const Linha& l, const ContextoR& c)
{
    ItemR r{};
    r.brt = BrutoR(l);
    const double pc = c.nroItens < 2 ? 100.0 : double(ParticipacaoR(c.totalProd, r.brt)) / 10000.0;
    r.frete = PercentualR(pc, FreteR);
    r.seguro = PercentualR(pc, SeguroR);
    r.despesas = PercentualR(pc, DespesasR);
    const int64_t g = r.brt + r.frete + r.seguro + r.despesas;
    r.ipi = PercentualR(l.ipi, g);
    const bool semOp = l.cst == cst60;
    const bool reduz = l.cst == cst20 || l.cst == cst70;
    const bool semSt = l.cst == cst00 || l.cst == cst20;
    if (!semOp) {
        r.bcOp = g - (reduz ? PercentualR(l.reducao, g) : 0);
        r.icms = PercentualR(AliqOpR, r.bcOp);
    }
    r.mva = PercentualR(l.mva, g + r.ipi);
    if (!semSt) {
        r.bcSt = g + r.ipi + r.mva;
        r.st = PercentualR(AliqInternaR, r.bcSt) - r.icms;
    }
    r.liq = r.brt + r.ipi + r.frete + r.seguro + r.despesas + r.st;
    return r;
}

// One tax total: the product total, then every item's values, summing one of them.
template <class Campo>
int64_t SomaR(const std::vector<Linha>& linhas, Campo campo)
{
    const ContextoR c = ContextoDe(linhas);
    int64_t soma = 0;
    for (const Linha& l : linhas)
        soma += campo(CalculaR(l, c));
    return soma;
}

// The ICMS base and amount are summed as the model sums them: in a double of whole units,
// rounded once at the end.
template <class Campo>
int64_t SomaDuplaR(const std::vector<Linha>& linhas, Campo campo)
{
    const ContextoR c = ContextoDe(linhas);
    double soma = 0;
    for (const Linha& l : linhas)
        soma = double(static_cast<long double>(soma) + static_cast<long double>(campo(CalculaR(l, c))) / 10000.0L);
    return ParMaisProximo(static_cast<long double>(soma) * 10000.0L);
}

Totais PassaPiso(const std::vector<Linha>& linhas, bool lerItens)
{
    Totais t{};
    t.prod = TotalProdR(linhas);
    int64_t descontos = 0, acrescimos = 0;
    const int64_t ipiNota = SomaR(linhas, [](const ItemR& i) { return i.ipi; });
    for (const Linha& l : linhas)
        descontos += l.desconto.raw();
    for (const Linha& l : linhas)
        acrescimos += l.acrescimo.raw();
    t.nf = TotalProdR(linhas) - DescontoGlobalR + FreteR + SeguroR + DespesasR + ipiNota - descontos + acrescimos;
    t.bsIcms = SomaDuplaR(linhas, [](const ItemR& i) { return i.bcOp; });
    t.vlIcms = SomaDuplaR(linhas, [](const ItemR& i) { return i.icms; });
    t.bsSt = SomaR(linhas, [](const ItemR& i) { return i.bcSt; });
    t.vlSt = SomaR(linhas, [](const ItemR& i) { return i.st; });
    t.vlIpi = SomaR(linhas, [](const ItemR& i) { return i.ipi; });
    if (lerItens) {
        const ContextoR c = ContextoDe(linhas);
        for (const Linha& l : linhas) {
            const ItemR i = CalculaR(l, c);
            t.itens += i.liq + i.icms + i.st;
        }
    }
    sumidouro = sumidouro + t.prod + t.nf + t.bsIcms + t.vlIcms + t.bsSt + t.vlSt + t.vlIpi + t.itens;
    return t;
}

// Seconds per pass: the best of five rounds of at least a tenth of a second each, so that
// other work on the machine does not weigh on one side only.
template <class F>
double Mede(F&& passa)
{
    passa();  // warm-up
    double melhor = 0;
    for (int rodada = 0; rodada < 5; ++rodada) {
        int repeticoes = 0;
        const auto inicio = Clock::now();
        double decorrido = 0;
        do {
            passa();
            ++repeticoes;
            decorrido = std::chrono::duration<double>(Clock::now() - inicio).count();
        } while (decorrido < 0.1);
        const double porPassada = decorrido / repeticoes;
        if (rodada == 0 || porPassada < melhor)
            melhor = porPassada;
    }
    return melhor;
}

void Relata(const char* nome, double modelo, double piso)
{
    std::printf("%-8s model %12.0f items/s   floor %14.0f items/s   ratio %6.2f (target <= 2)\n", nome,
                NumItens / modelo, NumItens / piso, modelo / piso);
    LinhaDaRazao(nome, modelo / piso, 2);
}

} // namespace

int main()
{
    const std::vector<Linha> linhas = MontaLinhas();
    std::printf("Tax model, note of %d items\n", NumItens);
    for (bool lerItens : {false, true}) {
        // Both sides must reach the same totals before their times mean anything.
        const Totais doModelo = PassaModelo(linhas, lerItens);
        const Totais doPiso = PassaPiso(linhas, lerItens);
        if (!(doModelo == doPiso)) {
            std::fprintf(stderr,
                         "%s: the floor's totals differ from the model's\n"
                         "  model prod %lld nf %lld bsIcms %lld icms %lld bsSt %lld st %lld ipi %lld items %lld\n"
                         "  floor prod %lld nf %lld bsIcms %lld icms %lld bsSt %lld st %lld ipi %lld items %lld\n",
                         lerItens ? "readout" : "totals", (long long)doModelo.prod, (long long)doModelo.nf,
                         (long long)doModelo.bsIcms, (long long)doModelo.vlIcms, (long long)doModelo.bsSt,
                         (long long)doModelo.vlSt, (long long)doModelo.vlIpi, (long long)doModelo.itens,
                         (long long)doPiso.prod, (long long)doPiso.nf, (long long)doPiso.bsIcms,
                         (long long)doPiso.vlIcms, (long long)doPiso.bsSt, (long long)doPiso.vlSt,
                         (long long)doPiso.vlIpi, (long long)doPiso.itens);
            return 1;
        }
        const double modelo = Mede([&] { PassaModelo(linhas, lerItens); });
        const double piso = Mede([&] { PassaPiso(linhas, lerItens); });
        Relata(lerItens ? "readout" : "totals", modelo, piso);
    }
    return 0;
}
