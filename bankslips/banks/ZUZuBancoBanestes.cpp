#include "bankslips/banks/ZUZuBancoBanestes.h"

TZUZuBancoBanestes::TZUZuBancoBanestes(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 21;
    fpDigito = 3;
    fpNome = QStringLiteral("Banestes");
    fpTamanhoMaximoNossoNum = 8;
    fpTamanhoAgencia = 3;
    fpTamanhoConta = 11;
    fpTamanhoCarteira = 2;
}
