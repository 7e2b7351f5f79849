#include "bankslips/banks/ZUZuBancoCecred.h"

TZUZuBancoCecred::TZUZuBancoCecred(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 85;
    fpDigito = 1;
    fpNome = QStringLiteral("Banco Cecred");
    fpTamanhoMaximoNossoNum = 17;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 8;
    fpTamanhoCarteira = 2;
}
