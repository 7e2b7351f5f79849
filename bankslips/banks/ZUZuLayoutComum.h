// Small helpers shared by the bank layouts: reading fixed positions of return lines,
// amounts in cents, dates of the bank files and the check of a finished bar code.
#pragma once

#include <cstdint>
#include <QDate>
#include <QString>

#include "bankslips/ZUZuUtil.h"
#include "platform/Money.h"

namespace ZUZuLayout {

// The text at 1-based position `pos`, `len` characters (shorter at the end of the line).
inline QString Campo(const QString& linha, int pos, int len)
{
    return linha.mid(pos - 1, len);
}

// A field read as an integer; `def` when it is not one.
inline int Inteiro(const QString& linha, int pos, int len, int def = 0)
{
    return ZUZu::StrToIntDef(Campo(linha, pos, len), def);
}

// A value field: the number read divided by 100; 0 when it is not a number.
inline Money Valor(const QString& linha, int pos, int len)
{
    bool ok = false;
    const qlonglong n = Campo(linha, pos, len).trimmed().toLongLong(&ok);
    return ok ? ZUZu::CentsToMoney(n) : Money();
}

// A date of day, month and year (two or four digits); unset when invalid or all zeros.
inline QDate Data(const QString& dia, const QString& mes, const QString& ano)
{
    return ZUZu::ParseDate(dia + QLatin1Char('/') + mes + QLatin1Char('/') + ano);
}
inline QDate DataDDMMAA(const QString& linha, int pos)
{
    return Data(Campo(linha, pos, 2), Campo(linha, pos + 2, 2), Campo(linha, pos + 4, 2));
}
inline QDate DataDDMMAAAA(const QString& linha, int pos)
{
    return Data(Campo(linha, pos, 2), Campo(linha, pos + 2, 2), Campo(linha, pos + 4, 4));
}

inline int64_t Centavos(const Money& v)
{
    return ZUZu::ToCents(v);
}

// A rate written times 100, rounded half to even.
inline int64_t Centesimos(double v)
{
    return ZUZu::ToHundredths(v);
}

// A bar code is 44 digits or it is not printed: a payee or title setting that makes
// it longer, shorter or puts another character in it is refused with its reason.
inline void ValidarCodigoBarras(const QString& codigo, const QString& nomeBanco)
{
    bool digitos = !codigo.isEmpty();
    for (QChar c : codigo)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            digitos = false;
    if (codigo.size() != 44 || !digitos)
        RaiseBoleto(QStringLiteral("Código de barras inválido para o %1: \"%2\" (%3 caracteres; são exigidos 44 dígitos).\r\n"
                                   "Verifique convênio, agência, conta, carteira e nosso número.")
                        .arg(nomeBanco, codigo).arg(codigo.size()));
}

}  // namespace ZUZuLayout
