#include "bankslips/banks/ZUZuBancoSicredi.h"

TZUZuBancoSicredi::TZUZuBancoSicredi(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 748;
    fpDigito = 10;
    fpNome = QStringLiteral("Sicredi");
    fpTamanhoMaximoNossoNum = 8;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 5;
    fpTamanhoCarteira = 1;
    fpCodigosMoraAceitos = QStringLiteral("AB");
    fpCodigosGeracaoAceitos = QStringLiteral("23456789");
}
