#include "bankslips/banks/ZUZuBancoBradescoSICOOB.h"

TZUZuBancoBradescoSICOOB::TZUZuBancoBradescoSICOOB(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 237;
    fpDigito = 2;
    fpNome = QStringLiteral("Bradesco");
    fpTamanhoMaximoNossoNum = 6;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 7;
    fpTamanhoCarteira = 2;
    fpNumeroCorrespondente = 756;
}
