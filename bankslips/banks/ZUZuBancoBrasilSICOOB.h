// Bank layout of collection type cobBancoDoBrasilSICOOB: bank 001. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoBrasilSICOOB : public TZUZuBancoClass {
public:
    explicit TZUZuBancoBrasilSICOOB(TZUZuBanco* AOwner);
};
