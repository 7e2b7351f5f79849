// The present value of the remaining instalments of a lot ("Calculo VPL"), opened from the
// client forms for the selected receivable; the caller sets the fields below and refreshes
// its list afterwards whatever happened.
#pragma once

#include "lots/LoteContrato.h"

class TfCalcularValorPresente : public TfLoteContratoBase {
    Q_OBJECT
public:
    explicit TfCalcularValorPresente(QWidget* parent = nullptr);

    QLineEdit* EditParcelasRestante = nullptr;
    QLineEdit* EditValorParcela = nullptr;
    QLabel* lblParcelaDe = nullptr;
};
