// The refinancing of a lot contract from one of its instalments ("Refinanciamento"), opened
// from the client form; its calculation belongs to the lots module.
#pragma once

#include "lots/LoteContrato.h"

class TfrmRefinanciamento : public TfLoteContratoBase {
    Q_OBJECT
public:
    explicit TfrmRefinanciamento(QWidget* parent = nullptr);

    QLineEdit* edtTaxaAplicar = nullptr;
    QLineEdit* EditParcelaApartir = nullptr;
    QLineEdit* EditParcelasRestante = nullptr;
    QLineEdit* EditValorParcela = nullptr;
    QLineEdit* EditValorFinanciado = nullptr;
    QLineEdit* edtTaxaUlt_IGPM = nullptr;
    QLineEdit* edtAnoMesIGPM_Aplicado = nullptr;
    QLabel* lblParcelaDe = nullptr;
    int iParcela_De_geral = 0;
    int iParcelaRestante = 0;
    int iID_Usuario = 0;
    int iID_TipoDocumento = 0;
    QString sNomeCliente;
    QString iNum_Nota_Lancamento;  // the contract's NUM_NOTA
    int iID_Cliente = 0;
    int iID_Empresa = 0;
};
