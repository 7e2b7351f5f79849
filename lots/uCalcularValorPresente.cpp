#include "lots/uCalcularValorPresente.h"

TfCalcularValorPresente::TfCalcularValorPresente(QWidget* parent)
    : TfLoteContratoBase(parent, QStringLiteral("fCalcularValorPresente"), QStringLiteral("Calculo VPL"))
{
    lblParcelaDe = rotulo("lblParcelaDe");
    EditParcelaApartir = campo("EditParcelaApartir", QStringLiteral("A partir da Parcela"));
    EditParcelasRestante = campo("EditParcelasRestante", QStringLiteral("Parcelas Restantes"));
    EditValorParcela = campo("EditValorParcela", QStringLiteral("Valor da Parcela"));
    EditTaxaDeIGPM = campo("EditTaxaDeIGPM", QStringLiteral("Taxa IGP-M (%)"));
    EdtIndiceIGMP = campo("EdtIndiceIGMP", QStringLiteral("Índice IGP-M"));
}
