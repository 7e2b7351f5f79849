// Bank layout of collection type cobItau: bank 341. Constants only so far; the
// records, check digits, bar code and return reading keep the base behaviour until
// the layout is filled in.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoItau : public TZUZuBancoClass {
public:
    explicit TZUZuBancoItau(TZUZuBanco* AOwner);

protected:
    double fValorTotalDocs = 0;  // CNAB 240 total since the last trailer
    QString fTipoOcorrenciaRemessa;  // CNAB 240 movement code of the last title
    int32_t fQtRegLote = 0;  // CNAB 240 segments since the last trailer
};
