// The bar code and the digitable line of a slip worked out in the test from the
// general rules of the bank slips: bank, currency 9, due-date factor, value in ten
// digits and the layout's free field, with the modulo 11 digit at position 5; the
// typed line's fields with their modulo 10 digits.
#pragma once

#include <QDate>
#include <QString>

namespace layoutteste {

// Days since 07/10/1997; from 22/02/2025 the count starts again at 1000.
inline QString FatorVencimento(const QDate& venc)
{
    const QDate reinicio(2025, 2, 22);
    const qint64 f = venc >= reinicio ? 1000 + reinicio.daysTo(venc) : QDate(1997, 10, 7).daysTo(venc);
    return QString::number(f).rightJustified(4, QLatin1Char('0'));
}

inline int DigitoGeralEsperado(const QString& d43)
{
    int soma = 0;
    int peso = 2;
    for (int i = int(d43.size()) - 1; i >= 0; --i) {
        soma += d43[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int d = 11 - soma % 11;
    return (d == 0 || d == 1 || d >= 10) ? 1 : d;
}

inline int Modulo10Esperado(const QString& s)
{
    int soma = 0;
    int peso = 2;
    for (int i = int(s.size()) - 1; i >= 0; --i) {
        int p = s[i].digitValue() * peso;
        soma += p / 10 + p % 10;
        peso = peso == 2 ? 1 : 2;
    }
    return (10 - soma % 10) % 10;
}

inline QString CodigoBarrasEsperado(const QString& banco, const QDate& venc, qint64 centavos, const QString& livre)
{
    const QString sem = banco + QLatin1Char('9') + FatorVencimento(venc)
        + QString::number(centavos).rightJustified(10, QLatin1Char('0')) + livre;
    return sem.left(4) + QString::number(DigitoGeralEsperado(sem)) + sem.mid(4);
}

inline QString LinhaDigitavelEsperada(const QString& codigo)
{
    const QString livre = codigo.mid(19, 25);
    const QString c1 = codigo.left(4) + livre.left(5);
    const QString c2 = livre.mid(5, 10);
    const QString c3 = livre.mid(15, 10);
    auto campo = [](const QString& c, int corte) {
        const QString comDv = c + QString::number(Modulo10Esperado(c));
        return comDv.left(corte) + QLatin1Char('.') + comDv.mid(corte);
    };
    return campo(c1, 5) + QLatin1Char(' ') + campo(c2, 5) + QLatin1Char(' ') + campo(c3, 5) + QLatin1Char(' ')
        + codigo.mid(4, 1) + QLatin1Char(' ') + codigo.mid(5, 14);
}

}  // namespace layoutteste
