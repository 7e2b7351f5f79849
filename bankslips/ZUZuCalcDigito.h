// The weighted check-digit calculator of the bank layouts (modulo 11 and modulo 10).
#pragma once

#include <QString>

enum TZUZuCalcDigFormula { frModulo11, frModulo10PIS, frModulo10 };

class TZUZuCalcDigito {
public:
    // The digit text; only its digits take part.
    QString Documento;
    int MultiplicadorInicial = 2;
    int MultiplicadorFinal = 9;
    // The weight of the rightmost digit when it lies between the two bounds; 0: the initial one.
    int MultiplicadorAtual = 0;
    TZUZuCalcDigFormula FormulaDigito = frModulo11;

    // Results of the last Calcular.
    int SomaDigitos = 0;
    int ModuloFinal = 0;
    int DigitoFinal = 0;

    // Weights 2 to 9 and modulo 11.
    void CalculoPadrao();
    // Walks the digits from the rightmost, weights stepping from the initial towards the
    // final weight and wrapping back; under modulo 10 a product above 9 adds its two digits.
    void Calcular();
};
