#include "tests/support/DocumentosDeTeste.h"

namespace korva::test {

QStringList TotaisDoDocumento(Documento documento, const QList<int>& ids, int empresa)
{
    QString tabela, bruto;
    switch (documento) {
    case Documento::OrdemServico:
        tabela = QStringLiteral("ORDEMSERVICO");
        bruto = QStringLiteral("coalesce(TOTALBRUTO, 0)");
        break;
    case Documento::Orcamento:
        tabela = QStringLiteral("ORCAMENTO");
        bruto = QStringLiteral("coalesce(TOTALBRUTO, 0)");
        break;
    case Documento::PedidoBuffet:
        tabela = QStringLiteral("BUFFET_INF_PEDIDO");
        bruto = QStringLiteral("coalesce(TOTALBRUTO, 0) + coalesce(TOTAL_ADICIONAL_PESSOA, 0) + coalesce(TOTAL_ADICIONAL_CARDAPIO, 0)");
        break;
    }
    QString onde = QStringLiteral("ID_EMPRESA = %1").arg(empresa);
    if (!ids.isEmpty()) {
        QStringList lista;
        for (int id : ids) lista << QString::number(id);
        onde += QStringLiteral(" and ID in (%1)").arg(lista.join(QLatin1Char(',')));
    }
    return {QStringLiteral("update %1 set DESCONTO = coalesce(DESCONTO, 0), ACRESCIMO = coalesce(ACRESCIMO, 0), "
                           "TOTALLIQUIDO = %2 + coalesce(ACRESCIMO, 0) - coalesce(DESCONTO, 0) where %3")
                .arg(tabela, bruto, onde)};
}

}  // namespace korva::test
