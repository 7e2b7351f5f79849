// Bank layout of collection type cobCaixaEconomica: bank 104. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuCaixaEconomica : public TZUZuBancoClass {
public:
    explicit TZUZuCaixaEconomica(TZUZuBanco* AOwner);
    QString GetLocalPagamento() override;

protected:
    double fValorTotalDocs = 0;  // CNAB 240 batch total
    int fQtRegLote = 0;  // CNAB 240 batch segments
};
