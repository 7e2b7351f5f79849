#include "bankslips/banks/ZUZuBancoMercantil.h"

TZUZuBancoMercantil::TZUZuBancoMercantil(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 389;
    fpDigito = 1;
    fpNome = QStringLiteral("Banco Mercantil");
    fpTamanhoMaximoNossoNum = 6;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 10;
    fpTamanhoCarteira = 2;
}
