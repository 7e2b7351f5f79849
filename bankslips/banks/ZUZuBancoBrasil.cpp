#include "bankslips/banks/ZUZuBancoBrasil.h"

TZUZuBancoBrasil::TZUZuBancoBrasil(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 1;
    fpDigito = 9;
    fpNome = QStringLiteral("Banco do Brasil");
    fpTamanhoMaximoNossoNum = 0;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 12;
    fpTamanhoCarteira = 2;
    fpCodigosMoraAceitos = QStringLiteral("123");
}
