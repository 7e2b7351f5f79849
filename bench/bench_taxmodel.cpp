// Tax calculation of a 500-item note: items per second through the tax model, against a
// plain loop that does the same arithmetic on doubles (the floor), and their ratio.
//
// Two passes are timed:
//   totals  - what a receipt does: fill the note, add every item, read the note's totals;
//   readout - the same, then every computed value of every item (each read works out the
//             note's product total again, so this pass grows with the square of the items).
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
        nota.ItensNF()->Add(&nota, trabalho);
    }
    const TValoresNF& v = *nota.ValoresNF();
    int64_t s = v.VL_TOTAL_PROD().raw() + v.VL_TOTAL_NF().raw() + v.BS_ICMS().raw() + v.VL_ICMS().raw()
        + v.BS_ICMS_ST().raw() + v.VL_ICMS_ST().raw() + v.VL_IPI().raw();
    if (lerItens) {
        for (int i = 0; i < nota.NroItens(); ++i) {
            const TCalculoItemNF c = nota.ItensNF()->Items(i)->Calculo();
            s += c.VL_TOTAL_LIQ.raw() + c.VL_ICMS_OP.raw() + c.VL_ICMS_ST.raw();
        }
    }
    sumidouro = sumidouro + s;
}

// The floor: the same steps on doubles, with no rounding, no objects and no lookups.
void PassaDoubles(const std::vector<Linha>& linhas, bool lerItens)
{
    const double frete = 100, seguro = 20, despesas = 10, desconto = 5;
    const double aliqOp = 12, aliqInterna = 18;
    double totalProd = 0;
    for (const Linha& l : linhas)
        totalProd += l.preco.toDouble() * l.qtd;
    double bsIcms = 0, vlIcms = 0, bsSt = 0, vlSt = 0, vlIpi = 0, liq = 0;
    for (const Linha& l : linhas) {
        const double brt = l.preco.toDouble() * l.qtd;
        const double pc = brt / totalProd * 100;
        const double g = brt + frete * pc / 100 + seguro * pc / 100 + despesas * pc / 100;
        const double ipi = g * l.ipi / 100;
        const bool semOp = l.cst == cst60;
        const bool reduz = l.cst == cst20 || l.cst == cst70;
        const bool semSt = l.cst == cst00 || l.cst == cst20;
        const double bcOp = semOp ? 0 : g - (reduz ? g * l.reducao / 100 : 0);
        const double icms = semOp ? 0 : bcOp * aliqOp / 100;
        const double mva = (g + ipi) * l.mva / 100;
        const double bcSt = semSt ? 0 : g + ipi + mva;
        const double st = semSt ? 0 : bcSt * aliqInterna / 100 - icms;
        bsIcms += bcOp;
        vlIcms += icms;
        bsSt += bcSt;
        vlSt += st;
        vlIpi += ipi;
        if (lerItens)
            liq += g + ipi + st;
    }
    const double totalNf = totalProd - desconto + frete + seguro + despesas + vlIpi;
    sumidouro = sumidouro + int64_t(totalNf + bsIcms + vlIcms + bsSt + vlSt + liq);
}

// Seconds per pass, repeating until at least half a second has gone by.
template <class F>
double Mede(F&& passa)
{
    passa();  // warm-up
    int repeticoes = 0;
    const auto inicio = Clock::now();
    double decorrido = 0;
    do {
        passa();
        ++repeticoes;
        decorrido = std::chrono::duration<double>(Clock::now() - inicio).count();
    } while (decorrido < 0.5);
    return decorrido / repeticoes;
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
