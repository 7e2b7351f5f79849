// Bank layout of collection type cobBradesco: bank 237. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoBradesco : public TZUZuBancoClass {
public:
    explicit TZUZuBancoBradesco(TZUZuBanco* AOwner);
};
