#include "lots/uReajusteIGPM.h"

TfReajusteIGPM::TfReajusteIGPM(QWidget* parent)
    : TfLoteContratoBase(parent, QStringLiteral("fReajusteIGPM"), QStringLiteral("Reajuste Anual IGP-M"))
{
    EditParcelaInicio = campo("EditParcelaInicio", QStringLiteral("Parcela Início"));
    EditParcelaFim = campo("EditParcelaFim", QStringLiteral("Parcela Fim"));
}
