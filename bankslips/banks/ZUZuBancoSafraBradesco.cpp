#include "bankslips/banks/ZUZuBancoSafraBradesco.h"

double TZUZuBancoSafraBradesco::vTotalTitulos = 0;
int TZUZuBancoSafraBradesco::vQtdeTitulos = 0;

TZUZuBancoSafraBradesco::TZUZuBancoSafraBradesco(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 237;
    fpDigito = 2;
    fpNome = QStringLiteral("Banco Safra");
    fpTamanhoMaximoNossoNum = 9;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 7;
    fpTamanhoCarteira = 2;
    fpNumeroCorrespondente = 422;
}
