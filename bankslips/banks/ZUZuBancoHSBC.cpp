#include "bankslips/banks/ZUZuBancoHSBC.h"

TZUZuBancoHSBC::TZUZuBancoHSBC(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 399;
    fpDigito = 9;
    fpNome = QStringLiteral("HSBC");
    fpTamanhoMaximoNossoNum = 13;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 5;
    fpTamanhoCarteira = 3;
}
