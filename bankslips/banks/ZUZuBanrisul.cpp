#include "bankslips/banks/ZUZuBanrisul.h"

double TZUZuBanrisul::vTotalTitulos400 = 0;

TZUZuBanrisul::TZUZuBanrisul(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 41;
    fpDigito = 8;
    fpNome = QStringLiteral("Banrisul");
    fpTamanhoMaximoNossoNum = 8;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 7;
    fpTamanhoCarteira = 1;
    fpCodigosMoraAceitos = QStringLiteral("01");
    // One entry of several lines.
    fpOrientacoesBanco.clear();
    fpOrientacoesBanco.append(QStringLiteral("SAC BANRISUL - 0800 646 1515\r\n")
                              + QStringLiteral("OUVIDORIA BANRISUL - 0800 644 2200"));
}
