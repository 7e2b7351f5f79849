// Bank layout of collection type cobBicBanco: bank 237. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoBic : public TZUZuBancoClass {
public:
    explicit TZUZuBancoBic(TZUZuBanco* AOwner);
};
