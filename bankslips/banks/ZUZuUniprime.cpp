#include "bankslips/banks/ZUZuUniprime.h"

TZUZuUniprime::TZUZuUniprime(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 99;
    fpDigito = 4;
    fpNome = QStringLiteral("Uniprime");
    fpTamanhoMaximoNossoNum = 11;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 7;
    fpTamanhoCarteira = 2;
}
