#include "bankslips/banks/ZUZuBancoBRB.h"

TZUZuBancoBRB::TZUZuBancoBRB(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 70;
    fpDigito = 1;
    fpNome = QStringLiteral("BRB");
    fpTamanhoMaximoNossoNum = 12;
    fpTamanhoAgencia = 3;
    fpTamanhoConta = 6;
    fpTamanhoCarteira = 3;
}
