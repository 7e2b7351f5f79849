#include "formparts/ValorCortado.h"

namespace VendaValores {

bool LeValorCortado(const QString& texto, Money& v)
{
    v = Money();
    QString t = texto.trimmed();
    if (t.isEmpty()) return false;
    // The decimal separator as Money::parse decides it: the last of '.' and ',' unless only
    // one kind occurs, more than once (then it groups thousands).
    const int lastDot = t.lastIndexOf(QLatin1Char('.'));
    const int lastComma = t.lastIndexOf(QLatin1Char(','));
    int sep = -1;
    if (lastDot >= 0 && lastComma >= 0) sep = qMax(lastDot, lastComma);
    else if (lastDot >= 0 && t.count(QLatin1Char('.')) == 1) sep = lastDot;
    else if (lastComma >= 0 && t.count(QLatin1Char(',')) == 1) sep = lastComma;
    if (sep >= 0) {
        int fim = sep + 1;
        int digitos = 0;
        while (fim < t.size() && t[fim].isDigit() && digitos < 2) { ++fim; ++digitos; }
        // What follows the second decimal must still be digits (they are dropped).
        for (int i = fim; i < t.size(); ++i)
            if (!t[i].isDigit()) return false;
        t = t.left(fim);
    }
    bool ok = false;
    v = Money::parse(t, &ok);
    if (!ok) v = Money();
    return ok;
}

}  // namespace VendaValores
