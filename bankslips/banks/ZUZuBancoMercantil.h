// Bank layout of collection type cobBancoMercantil: bank 389. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoMercantil : public TZUZuBancoClass {
public:
    explicit TZUZuBancoMercantil(TZUZuBanco* AOwner);
};
