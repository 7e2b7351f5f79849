// Bank layout of collection type cobBradescoSICOOB: bank 237. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoBradescoSICOOB : public TZUZuBancoClass {
public:
    explicit TZUZuBancoBradescoSICOOB(TZUZuBanco* AOwner);
};
