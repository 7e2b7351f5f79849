/*
 * Computes a check digit from the settings held in one object: the caller fills Documento, sets
 * weights and formula, by CalculoPadrao or by hand, runs Calcular and reads DigitoFinal.
 */
#include "bankslips/ZUZuCalcDigito.h"

void TZUZuCalcDigito::CalculoPadrao()
{
    MultiplicadorInicial = 2;
    MultiplicadorFinal = 9;
    MultiplicadorAtual = 0;
    FormulaDigito = frModulo11;
}

void TZUZuCalcDigito::Calcular()
{
    // The bounds are sorted because the weights may also descend, as from 2 to 1.
    const int lo = qMin(MultiplicadorInicial, MultiplicadorFinal);
    const int hi = qMax(MultiplicadorInicial, MultiplicadorFinal);
    const int step = MultiplicadorFinal >= MultiplicadorInicial ? 1 : -1;
    int weight = (MultiplicadorAtual >= lo && MultiplicadorAtual <= hi && MultiplicadorAtual != 0)
        ? MultiplicadorAtual : MultiplicadorInicial;

    SomaDigitos = 0;
    for (qsizetype i = Documento.size() - 1; i >= 0; --i) {
        QChar c = Documento.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            continue;
        int product = c.digitValue() * weight;
        // For example, 8 times 2 is 16 and counts as 7.
        if (FormulaDigito == frModulo10 && product > 9)
            product = product / 10 + product % 10;
        SomaDigitos += product;
        weight = weight == MultiplicadorFinal ? MultiplicadorInicial : weight + step;
    }

    switch (FormulaDigito) {
    case frModulo11:
        ModuloFinal = SomaDigitos % 11;
        // Remainders 0 and 1 would give 11 and 10, not single digits. "123" sums 6 + 6 + 4 = 16,
        // remainder 5, digit 6.
        DigitoFinal = ModuloFinal < 2 ? 0 : 11 - ModuloFinal;
        break;
    case frModulo10PIS:
        ModuloFinal = SomaDigitos % 11;
        DigitoFinal = ModuloFinal < 2 ? 0 : 11 - ModuloFinal;
        break;
    case frModulo10:
        ModuloFinal = SomaDigitos % 10;
        DigitoFinal = ModuloFinal == 0 ? 0 : 10 - ModuloFinal;
        break;
    }
}
