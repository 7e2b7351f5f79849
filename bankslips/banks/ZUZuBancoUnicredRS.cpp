#include "bankslips/banks/ZUZuBancoUnicredRS.h"

TZUZuBancoUnicredRS::TZUZuBancoUnicredRS(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 91;
    fpDigito = 4;
    fpNome = QStringLiteral("Unicred");
    fpTamanhoMaximoNossoNum = 10;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 7;
    fpTamanhoCarteira = 2;
}
