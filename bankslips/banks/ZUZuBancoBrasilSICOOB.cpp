#include "bankslips/banks/ZUZuBancoBrasilSICOOB.h"

TZUZuBancoBrasilSICOOB::TZUZuBancoBrasilSICOOB(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 1;
    fpDigito = 9;
    fpNome = QStringLiteral("Banco do Brasil");
    fpTamanhoMaximoNossoNum = 7;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 8;
    fpTamanhoCarteira = 2;
    fpNumeroCorrespondente = 756;
}
