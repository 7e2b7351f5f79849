// Bank layout of collection type cobBancoob: bank 756. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoob : public TZUZuBancoClass {
public:
    explicit TZUZuBancoob(TZUZuBanco* AOwner);

protected:
    int64_t iQtdRegistrosLote = 0;  // CNAB 240 batch record counter
};
