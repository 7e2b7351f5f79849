// Bank layout of collection type cobBRB: bank 070. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoBRB : public TZUZuBancoClass {
public:
    explicit TZUZuBancoBRB(TZUZuBanco* AOwner);
};
