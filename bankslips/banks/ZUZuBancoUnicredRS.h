// Bank layout of collection type cobUnicredRS: bank 091. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoUnicredRS : public TZUZuBancoClass {
public:
    explicit TZUZuBancoUnicredRS(TZUZuBanco* AOwner);
};
