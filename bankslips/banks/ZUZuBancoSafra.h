// Bank layout of collection type cobBancoSafra: bank 422. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoSafra : public TZUZuBancoClass {
public:
    explicit TZUZuBancoSafra(TZUZuBanco* AOwner);

    // Running totals of the CNAB 400 file, one pair for every Safra layout of the process.
    static double vTotalTitulos;
    static int vQtdeTitulos;

protected:
    int FNumeroRemessa = 0;  // remittance number of the header, repeated in the trailer
};
