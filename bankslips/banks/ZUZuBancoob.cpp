#include "bankslips/banks/ZUZuBancoob.h"

TZUZuBancoob::TZUZuBancoob(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 756;
    fpDigito = 0;
    fpNome = QStringLiteral("SICOOB");
    fpTamanhoMaximoNossoNum = 7;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 12;
    fpTamanhoCarteira = 1;
    fpCodigosMoraAceitos = QStringLiteral("012");
    fpLayoutVersaoArquivo = 81;
    fpLayoutVersaoLote = 40;
}
