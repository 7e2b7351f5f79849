// Bank layout of collection type cobCaixaSicob: bank 104. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuCaixaEconomicaSICOB : public TZUZuBancoClass {
public:
    explicit TZUZuCaixaEconomicaSICOB(TZUZuBanco* AOwner);
    QString GetLocalPagamento() override;
};
