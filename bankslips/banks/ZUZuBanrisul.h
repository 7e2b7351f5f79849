// Bank layout of collection type cobBanrisul: bank 041. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBanrisul : public TZUZuBancoClass {
public:
    explicit TZUZuBanrisul(TZUZuBanco* AOwner);

    // CNAB 400 running total, one for every Banrisul layout of the process.
    static double vTotalTitulos400;

protected:
    int iQtdSegmentoR = 0;  // CNAB 240 segments R since the last trailer
};
