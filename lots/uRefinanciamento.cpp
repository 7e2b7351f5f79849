/*
 * Lays out the refinancing dialog: the constructor names the form through TfLoteContratoBase, then
 * has the inherited rotulo and campo make the label and the boxes, keeping their pointers in
 * public members. It connects no signals and sets no values.
 */
#include "lots/uRefinanciamento.h"

TfrmRefinanciamento::TfrmRefinanciamento(QWidget* parent)
    : TfLoteContratoBase(parent, QStringLiteral("frmRefinanciamento"), QStringLiteral("Refinanciamento"))
{
    lblParcelaDe = rotulo("lblParcelaDe");
    edtTaxaAplicar = campo("edtTaxaAplicar", QStringLiteral("Taxa a Aplicar (%)"));
    EditParcelaApartir = campo("EditParcelaApartir", QStringLiteral("A partir da Parcela"));
    EditParcelasRestante = campo("EditParcelasRestante", QStringLiteral("Parcelas Restantes"));
    EditValorParcela = campo("EditValorParcela", QStringLiteral("Valor da Parcela"));
    EditValorFinanciado = campo("EditValorFinanciado", QStringLiteral("Valor Financiado"));
    edtTaxaUlt_IGPM = campo("edtTaxaUlt_IGPM", QStringLiteral("Último IGP-M (%)"));
    edtAnoMesIGPM_Aplicado = campo("edtAnoMesIGPM_Aplicado", QStringLiteral("Mês/Ano IGP-M Aplicado"));
}
