#include "bankslips/banks/ZUZuBancoNordeste.h"

TZUZuBancoNordeste::TZUZuBancoNordeste(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 4;
    fpDigito = 3;
    fpNome = QStringLiteral("Banco do Nordeste");
    fpTamanhoMaximoNossoNum = 7;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 7;
    fpTamanhoCarteira = 2;
}
