// Bank layout of collection type cobBancoCECRED: bank 085. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoCecred : public TZUZuBancoClass {
public:
    explicit TZUZuBancoCecred(TZUZuBanco* AOwner);

protected:
    int32_t fCountRegR = 0;  // CNAB 240 segments R since the last header
    double fValorTotalDocs = 0;  // CNAB 240 total since the last header
};
