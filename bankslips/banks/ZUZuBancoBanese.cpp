#include "bankslips/banks/ZUZuBancoBanese.h"

TZUZuBancoBanese::TZUZuBancoBanese(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 47;
    fpDigito = 7;
    fpNome = QStringLiteral("Banese");
    fpTamanhoMaximoNossoNum = 9;
    fpTamanhoAgencia = 2;
    fpTamanhoConta = 9;
    fpTamanhoCarteira = 2;
}
