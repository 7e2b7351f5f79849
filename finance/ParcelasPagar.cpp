/*
 * Checks the first due date, turns the payment form's days into a list of steps and leaves the
 * splitting and dating to ParcelasVenda::Gera.
 */
#include "finance/ParcelasPagar.h"

#include <algorithm>

#include "data/finance/FormaCalculo.h"

namespace ParcelasPagar {

bool Gera(const Entrada& e, QList<Parcela>& parcelas, QString& erro)
{
    parcelas.clear();
    if (!e.vencimento.isValid()) {
        erro = QStringLiteral("Atenção...\rInforme a data de vencimento.");
        return false;
    }
    ParcelasVenda::Regra regra;
    regra.prazos = ParcelasVenda::Prazos::DaParcelaAnterior;
    regra.dividir = e.dividir;
    regra.fixarDia = e.fixarDia;
    // Without a payment form the instalments fall 30 days apart (the first offset is unused).
    const bool forma = e.usaForma || !e.diasForma.isEmpty();
    // A negative count becomes an empty list instead of an invalid size. With usaForma set, an
    // empty diasForma goes on empty and is not replaced by 30-day steps.
    const QList<int> dias =
        !forma ? QList<int>(std::max(0, e.quantidade), FormaCalculo::kDiasEntreParcelas) : e.diasForma;
    return ParcelasVenda::Gera(e.valor, e.quantidade, dias, e.vencimento, regra, parcelas, erro, e.formaCalculo);
}

QList<Parcela> Gera(const Entrada& e)
{
    QList<Parcela> l;
    QString erro;
    if (!Gera(e, l, erro)) l.clear();
    return l;
}

}  // namespace ParcelasPagar
