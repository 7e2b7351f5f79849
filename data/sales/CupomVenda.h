// What makes a receipt a sale in the figures of the reports: it is closed (VALIDADO "S"), it
// was not cancelled at the till (PDV_CANCELADO) nor as an electronic invoice (NFE_SITUACAO
// "C"), and it is a sale, not an exchange (TIPO_OPERACAO "C"; an exchange is "T").
#pragma once

#include <QString>

namespace CupomVenda {

// SQL condition (in parentheses) that the receipt row of alias `cupom` is a sale.
inline QString Condicao(const QString& cupom)
{
    return QStringLiteral(
               "(%1.VALIDADO = 'S' and coalesce(%1.PDV_CANCELADO, 'N') <> 'S' and coalesce(%1.NFE_SITUACAO, 'E') <> 'C' "
               "and %1.TIPO_OPERACAO = 'C')")
        .arg(cupom);
}

}  // namespace CupomVenda
