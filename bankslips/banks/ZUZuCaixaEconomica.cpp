#include "bankslips/banks/ZUZuCaixaEconomica.h"

TZUZuCaixaEconomica::TZUZuCaixaEconomica(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 104;
    fpDigito = 0;
    fpNome = QStringLiteral("Caixa Economica Federal");
    fpTamanhoMaximoNossoNum = 15;
    fpTamanhoAgencia = 5;
    fpTamanhoConta = 10;
    fpTamanhoCarteira = 2;
    // One entry of several lines.
    fpOrientacoesBanco.clear();
    fpOrientacoesBanco.append(QStringLiteral("SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) \r\n")
                              + QStringLiteral("Para pessoas com deficiência auditiva ou de fala: 0800 726 2492 \r\n")
                              + QStringLiteral("Ouvidoria: 0800 725 7474\r\n")
                              + QStringLiteral("     caixa.gov.br      "));
}

QString TZUZuCaixaEconomica::GetLocalPagamento()
{
    return QStringLiteral("Preferencialmente nas Casas Lotéricas até o valor limite");
}
