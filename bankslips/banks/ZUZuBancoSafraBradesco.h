// Bank layout of collection type cobSafraBradesco: bank 237. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoSafraBradesco : public TZUZuBancoClass {
public:
    explicit TZUZuBancoSafraBradesco(TZUZuBanco* AOwner);

    // Running totals since the last header, one pair for every layout of this class.
    static double vTotalTitulos;
    static int vQtdeTitulos;

protected:
    int FNumeroRemessa = 0;  // remittance number of the header, repeated in details and trailer
};
