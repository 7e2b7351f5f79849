#include "bankslips/banks/ZUZuBancoSantander.h"

TZUZuBancoSantander::TZUZuBancoSantander(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 33;
    fpDigito = 7;
    fpNome = QStringLiteral("Santander");
    fpTamanhoMaximoNossoNum = 12;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 11;
    fpTamanhoCarteira = 3;
}
