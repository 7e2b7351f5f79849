// Bank layout of collection type cobSantander: bank 033. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoSantander : public TZUZuBancoClass {
public:
    explicit TZUZuBancoSantander(TZUZuBanco* AOwner);

protected:
    double vTotalTitulos = 0;  // CNAB 400 total since the last header
};
