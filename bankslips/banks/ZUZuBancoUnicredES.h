// Bank layout of collection type cobUnicredES: bank 136. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoUnicredES : public TZUZuBancoClass {
public:
    explicit TZUZuBancoUnicredES(TZUZuBanco* AOwner);
};
