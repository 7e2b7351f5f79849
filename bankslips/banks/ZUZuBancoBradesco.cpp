#include "bankslips/banks/ZUZuBancoBradesco.h"

TZUZuBancoBradesco::TZUZuBancoBradesco(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 237;
    fpDigito = 2;
    fpNome = QStringLiteral("Bradesco");
    fpTamanhoMaximoNossoNum = 11;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 7;
    fpTamanhoCarteira = 2;
}
