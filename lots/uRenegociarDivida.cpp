#include "lots/uRenegociarDivida.h"

TfRenegociarDivida::TfRenegociarDivida(QWidget* parent)
    : TfLoteContratoBase(parent, QStringLiteral("fRenegociarDivida"), QStringLiteral("Renegociação"))
{
    lblParcelaDe = rotulo("lblParcelaDe");
    EditParcelaApartir = campo("EditParcelaApartir", QStringLiteral("A partir da Parcela"));
    EditParcelaAte = campo("EditParcelaAte", QStringLiteral("Até a Parcela"));
    EditQtdParcelasRenegociar = campo("EditQtdParcelasRenegociar", QStringLiteral("Qtd. Parcelas a Renegociar"));
    EditValorParcela = campo("EditValorParcela", QStringLiteral("Valor da Parcela"));
    EditSaldoRestante = campo("EditSaldoRestante", QStringLiteral("Saldo Restante"));
}
