// The present value of the remaining instalments of a lot ("Calculo VPL"), opened from the
// client forms for the selected receivable; the caller sets the fields below and refreshes
// its list afterwards whatever happened.
#pragma once

#include "lots/LoteContrato.h"

class TfCalcularValorPresente : public TfLoteContratoBase {
    Q_OBJECT
public:
    explicit TfCalcularValorPresente(QWidget* parent = nullptr);

    QLineEdit* EditParcelaApartir = nullptr;
    QLineEdit* EditParcelasRestante = nullptr;
    QLineEdit* EditValorParcela = nullptr;
    QLineEdit* EditTaxaDeIGPM = nullptr;
    QLineEdit* EdtIndiceIGMP = nullptr;
    QLabel* lblParcelaDe = nullptr;
    QString sNomeCliente;
    QString iNum_Nota_Lancamento;  // the contract's NUM_NOTA
    int iID_Cliente = 0;
    int iID_Empresa = 0;
};
