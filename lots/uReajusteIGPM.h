// The yearly IGP-M adjustment of a lot's instalments ("Reajuste Anual IGP-M"), opened from
// the client forms for the selected receivable; the caller reads bConfirmar.
#pragma once

#include "lots/LoteContrato.h"
#include "platform/Money.h"

class TfReajusteIGPM : public TfLoteContratoBase {
    Q_OBJECT
public:
    explicit TfReajusteIGPM(QWidget* parent = nullptr);

    QLineEdit* EditParcelaInicio = nullptr;
    QLineEdit* EditParcelaFim = nullptr;
    int id_Cliente = 0;
    QString sNumDocumentoFiltro;
    QString iNum_Nota;
    Money dValor_Anterior;
};
