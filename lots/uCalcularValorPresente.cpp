#include "lots/uCalcularValorPresente.h"

TfCalcularValorPresente::TfCalcularValorPresente(QWidget* parent)
    : TfLoteContratoBase(parent, QStringLiteral("fCalcularValorPresente"), QStringLiteral("Calculo VPL"))
{
    lblParcelaDe = rotulo("lblParcelaDe");
    EditParcelasRestante = campo("EditParcelasRestante", QStringLiteral("Parcelas Restantes"));
    EditValorParcela = campo("EditValorParcela", QStringLiteral("Valor da Parcela"));
}
