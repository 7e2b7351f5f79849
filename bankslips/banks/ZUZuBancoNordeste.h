// Bank layout of collection type cobBancoDoNordeste: bank 004. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoNordeste : public TZUZuBancoClass {
public:
    explicit TZUZuBancoNordeste(TZUZuBanco* AOwner);

protected:
    int fContadorRegistros = 1;  // record counter of the file
};
