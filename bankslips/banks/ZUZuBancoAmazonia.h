// Bank layout of collection type cobBancoDaAmazonia: bank 003. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoAmazonia : public TZUZuBancoClass {
public:
    explicit TZUZuBancoAmazonia(TZUZuBanco* AOwner);
};
