// Bank layout of collection type cobBancoDoBrasil: bank 001. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoBrasil : public TZUZuBancoClass {
public:
    explicit TZUZuBancoBrasil(TZUZuBanco* AOwner);
};
