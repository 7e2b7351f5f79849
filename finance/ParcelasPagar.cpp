#include "finance/ParcelasPagar.h"

#include "data/finance/FormaCalculo.h"

namespace ParcelasPagar {

QList<Parcela> Gera(const Entrada& e)
{
    QList<Parcela> l;
    const int n = e.quantidade;
    if (n <= 0 || !e.vencimento.isValid()) return l;
    const Money parte = e.dividir ? (e.valor / Money(n)).roundedHalfUp(2) : e.valor;
    const int dia = e.vencimento.day();
    QDate d = e.vencimento;
    Money somadas;
    for (int i = 1; i <= n; ++i) {
        Parcela p;
        p.numero = i;
        p.vencimento = d;
        p.valor = e.dividir && i == n ? e.valor - somadas : parte;
        somadas += p.valor;
        l << p;
        // The next due date: the form's next day number, or 30 days.
        const int passo = i < e.diasForma.size() ? e.diasForma[i] : FormaCalculo::kDiasEntreParcelas;
        d = d.addDays(passo);
        if (e.fixarDia) {
            const QDate fixa(d.year(), d.month(), dia);
            if (fixa.isValid()) d = fixa;
        }
    }
    return l;
}

}  // namespace ParcelasPagar
