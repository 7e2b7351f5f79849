// The renegotiation of a lot contract's instalments, opened from the client form for the
// first listed instalment of the contract; its calculation belongs to the lots module.
#pragma once

#include "lots/LoteContrato.h"
#include "platform/Money.h"

class TfRenegociarDivida : public TfLoteContratoBase {
    Q_OBJECT
public:
    explicit TfRenegociarDivida(QWidget* parent = nullptr);

    QString iNum_Nota;  // the contract's NUM_NOTA
    QLineEdit* EditParcelaApartir = nullptr;
    QLineEdit* EditParcelaAte = nullptr;
    QLineEdit* EditQtdParcelasRenegociar = nullptr;
    QLineEdit* EditValorParcela = nullptr;
    QLineEdit* EditSaldoRestante = nullptr;
    QLabel* lblParcelaDe = nullptr;
};
