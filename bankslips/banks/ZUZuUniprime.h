// Bank layout of collection type cobUniprime: bank 099. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuUniprime : public TZUZuBancoClass {
public:
    explicit TZUZuUniprime(TZUZuBanco* AOwner);
};
