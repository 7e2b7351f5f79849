#include "bankslips/banks/ZUZuBancoItau.h"

TZUZuBancoItau::TZUZuBancoItau(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 341;
    fpDigito = 7;
    fpNome = QStringLiteral("Banco Itau");
    fpTamanhoMaximoNossoNum = 8;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 5;
    fpTamanhoCarteira = 3;
}
