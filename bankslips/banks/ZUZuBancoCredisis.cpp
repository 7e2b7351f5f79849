#include "bankslips/banks/ZUZuBancoCredisis.h"

TZUZuBancoCredisis::TZUZuBancoCredisis(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 97;
    fpDigito = 3;
    fpNome = QStringLiteral("CrediSIS");
    fpTamanhoMaximoNossoNum = 6;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 12;
    fpTamanhoCarteira = 2;
    fpCodigosMoraAceitos = QStringLiteral("123");
}
