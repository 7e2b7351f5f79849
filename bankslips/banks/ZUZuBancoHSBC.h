// Bank layout of collection type cobHSBC: bank 399. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoHSBC : public TZUZuBancoClass {
public:
    explicit TZUZuBancoHSBC(TZUZuBanco* AOwner);
};
