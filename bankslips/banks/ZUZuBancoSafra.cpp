#include "bankslips/banks/ZUZuBancoSafra.h"

double TZUZuBancoSafra::vTotalTitulos = 0;
int TZUZuBancoSafra::vQtdeTitulos = 0;

TZUZuBancoSafra::TZUZuBancoSafra(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 422;
    fpDigito = 7;
    fpNome = QStringLiteral("Banco Safra");
    fpTamanhoMaximoNossoNum = 9;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 8;
    fpTamanhoCarteira = 1;
}
