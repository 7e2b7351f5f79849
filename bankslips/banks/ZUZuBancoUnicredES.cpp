#include "bankslips/banks/ZUZuBancoUnicredES.h"

TZUZuBancoUnicredES::TZUZuBancoUnicredES(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 136;
    fpDigito = 8;
    fpNome = QStringLiteral("Unicred");
    fpTamanhoMaximoNossoNum = 10;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 10;
    fpTamanhoCarteira = 2;
}
