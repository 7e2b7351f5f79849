#include "bankslips/banks/ZUZuBancoAmazonia.h"

TZUZuBancoAmazonia::TZUZuBancoAmazonia(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 3;
    fpDigito = 5;
    fpNome = QStringLiteral("Banco da Amazônia");
    fpTamanhoMaximoNossoNum = 16;
    fpTamanhoAgencia = 3;
    fpTamanhoConta = 7;
    fpTamanhoCarteira = 3;
    fpCodigosMoraAceitos = QStringLiteral("123");
}
