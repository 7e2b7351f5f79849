// Fields of a written record read back as the bank reads them: amounts in cents and
// dates of six or eight digits.
#pragma once

#include <QDate>
#include <QString>

#include "LayoutTeste.h"
#include "bankslips/ZUZuUtil.h"

namespace layoutteste {

inline Money V(const QString& linha, int pos, int len)
{
    return ZUZu::CentsToMoney(F(linha, pos, len).toLongLong());
}

inline QDate D8(const QString& linha, int pos)
{
    return QDate::fromString(F(linha, pos, 8), QStringLiteral("ddMMyyyy"));
}

// Two-digit years are of this century.
inline QDate D6(const QString& linha, int pos)
{
    return QDate::fromString(F(linha, pos, 6), QStringLiteral("ddMMyy")).addYears(100);
}

}  // namespace layoutteste
