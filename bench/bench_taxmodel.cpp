// Tax calculation of a 500-item note: items per second through the tax model, against a
// plain loop that does the same work on doubles (the floor), and their ratio.
//
// Two passes are timed:
//   totals  - what a receipt does: fill the note, add every item, read the note's seven totals.
//             Each total is worked out again from the items on every read: the product total
//             is one sum over the items, each tax total a sum for the product total and one
//             pass working out every item's values, the note total those plus the sums of the
//             items' discounts and surcharges. The floor makes the same passes, one per read.
//   readout - the same, then every computed value of every item, read at once (the product
//             total once, then one pass over the items): linear in the items for both.
#include <chrono>
#include <cstdio>
#include <vector>

#include "sales/UClsCalcNF.h"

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

// The receipt's calling pattern, then its totals; optionally every item's values.
void PassaModelo(const std::vector<Linha>& linhas, bool lerItens)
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
    int64_t s = v.VL_TOTAL_PROD().raw() + v.VL_TOTAL_NF().raw() + v.BS_ICMS().raw() + v.VL_ICMS().raw()
        + v.BS_ICMS_ST().raw() + v.VL_ICMS_ST().raw() + v.VL_IPI().raw();
    if (lerItens) {
        for (const TCalculoItemNF& c : nota.CalculoItens())
            s += c.VL_TOTAL_LIQ.raw() + c.VL_ICMS_OP.raw() + c.VL_ICMS_ST.raw();
    }
    sumidouro = sumidouro + s;
}

// The floor: the same passes on doubles, with no rounding, no objects and no lookups.
struct ItemD {
    double brt, pc, frete, seguro, despesas, bcIpi, ipi, bcOp, icms, mva, bcSt, st, liq;
};
struct ContextoD {
    size_t nroItens;
    double totalProd;
};
constexpr double FreteD = 100, SeguroD = 20, DespesasD = 10, DescontoGlobalD = 5;
constexpr double AliqOpD = 12, AliqInternaD = 18;

double TotalProdD(const std::vector<Linha>& linhas)
{
    double total = 0;
    for (const Linha& l : linhas)
        total += l.preco.toDouble() * l.qtd;
    return total;
}

ContextoD ContextoDe(const std::vector<Linha>& linhas)
{
    return {linhas.size(), linhas.size() >= 2 ? TotalProdD(linhas) : 0.0};
}

ItemD CalculaD(const Linha& l, const ContextoD& c)
{
    ItemD r{};
    r.brt = l.preco.toDouble() * l.qtd;
    r.pc = c.nroItens < 2 ? 100 : (c.totalProd > 0 ? r.brt / c.totalProd * 100 : 0);
    r.frete = FreteD * r.pc / 100;
    r.seguro = SeguroD * r.pc / 100;
    r.despesas = DespesasD * r.pc / 100;
    const double g = r.brt + r.frete + r.seguro + r.despesas;
    r.bcIpi = g;
    r.ipi = g * l.ipi / 100;
    const bool semOp = l.cst == cst60;
    const bool reduz = l.cst == cst20 || l.cst == cst70;
    const bool semSt = l.cst == cst00 || l.cst == cst20;
    r.bcOp = semOp ? 0 : g - (reduz ? g * l.reducao / 100 : 0);
    r.icms = semOp ? 0 : r.bcOp * AliqOpD / 100;
    r.mva = (g + r.ipi) * l.mva / 100;
    r.bcSt = semSt ? 0 : g + r.ipi + r.mva;
    r.st = semSt ? 0 : r.bcSt * AliqInternaD / 100 - r.icms;
    r.liq = r.brt + r.ipi + r.frete + r.seguro + r.despesas + r.st;
    return r;
}

// One tax total: the product total, then every item's values, summing one of them.
template <class Campo>
double SomaD(const std::vector<Linha>& linhas, Campo campo)
{
    const ContextoD c = ContextoDe(linhas);
    double soma = 0;
    for (const Linha& l : linhas)
        soma += campo(CalculaD(l, c));
    return soma;
}

void PassaDoubles(const std::vector<Linha>& linhas, bool lerItens)
{
    const double totalProd = TotalProdD(linhas);
    // The note total: product total, IPI, the items' discounts and surcharges.
    double descontos = 0, acrescimos = 0;
    const double ipiNota = SomaD(linhas, [](const ItemD& i) { return i.ipi; });
    for (const Linha& l : linhas)
        descontos += l.desconto.toDouble();
    for (const Linha& l : linhas)
        acrescimos += l.acrescimo.toDouble();
    const double totalNf = TotalProdD(linhas) - DescontoGlobalD + FreteD + SeguroD + DespesasD + ipiNota - descontos
        + acrescimos;
    const double bsIcms = SomaD(linhas, [](const ItemD& i) { return i.bcOp; });
    const double vlIcms = SomaD(linhas, [](const ItemD& i) { return i.icms; });
    const double bsSt = SomaD(linhas, [](const ItemD& i) { return i.bcSt; });
    const double vlSt = SomaD(linhas, [](const ItemD& i) { return i.st; });
    const double vlIpi = SomaD(linhas, [](const ItemD& i) { return i.ipi; });
    double s = totalProd + totalNf + bsIcms + vlIcms + bsSt + vlSt + vlIpi;
    if (lerItens) {
        const ContextoD c = ContextoDe(linhas);
        for (const Linha& l : linhas) {
            const ItemD i = CalculaD(l, c);
            s += i.liq + i.icms + i.st;
        }
    }
    sumidouro = sumidouro + int64_t(s);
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
    std::printf("%-8s model %12.0f items/s   doubles %14.0f items/s   ratio %8.1fx slower\n", nome,
                NumItens / modelo, NumItens / piso, modelo / piso);
}

} // namespace

int main()
{
    const std::vector<Linha> linhas = MontaLinhas();
    std::printf("Tax model, note of %d items\n", NumItens);
    for (bool lerItens : {false, true}) {
        const double modelo = Mede([&] { PassaModelo(linhas, lerItens); });
        const double piso = Mede([&] { PassaDoubles(linhas, lerItens); });
        Relata(lerItens ? "readout" : "totals", modelo, piso);
    }
    return 0;
}
