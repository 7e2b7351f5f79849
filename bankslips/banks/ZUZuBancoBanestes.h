// Bank layout of collection type cobBanestes: bank 021. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoBanestes : public TZUZuBancoClass {
public:
    explicit TZUZuBancoBanestes(TZUZuBanco* AOwner);

    // The ASBACE key of the last bar code built.
    QString ASBACE() const { return fASBACE; }
    void setASBACE(const QString& v) { fASBACE = v; }

protected:
    QString fASBACE;
};
