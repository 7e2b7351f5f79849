// Bank layout of collection type cobSicred: bank 748. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoSicredi : public TZUZuBancoClass {
public:
    explicit TZUZuBancoSicredi(TZUZuBanco* AOwner);
};
