// Bank layout of collection type cobCrediSIS: bank 097. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoCredisis : public TZUZuBancoClass {
public:
    explicit TZUZuBancoCredisis(TZUZuBanco* AOwner);
};
