// Bank layout of collection type cobBanese: bank 047. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoBanese : public TZUZuBancoClass {
public:
    explicit TZUZuBancoBanese(TZUZuBanco* AOwner);

    // The ASBACE key of the last bar code built.
    QString ASBACE() const { return fASBACE; }
    void setASBACE(const QString& v) { fASBACE = v; }

protected:
    QString fASBACE;
    double fValorTotalDocs = 0;  // CNAB 240 batch total
    int fQtRegLote = 0;  // CNAB 240 batch segments (three per title)
    int fRegLote = 0;  // CNAB 240 batch titles
};
