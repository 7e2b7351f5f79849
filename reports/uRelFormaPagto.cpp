/*
 * Describes payment forms to TfRelCadastro, which prints them as a list or as a single record from
 * the same column table. The final true asks for landscape, as the seven widths add up to 970.
 * QTDPARCELAS passes QString() in the mask's place only to reach the alignment argument behind it.
 */
#include "reports/uRelFormaPagto.h"

TfRelFormaPagto::TfRelFormaPagto(QObject* owner)
    : TfRelCadastro(owner, QStringLiteral("fRelFormaPagto"), QStringLiteral("Listagem de Formas de Pagamentos"),
                    QStringLiteral("Ficha de Forma de Pagamento"),
                    QStringLiteral("cdsRelFormaPagto"),
                    {{QStringLiteral("Código ID"), QStringLiteral("ID"), 70},
                     {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 260},
                     {QStringLiteral("Qtde. Parc."), QStringLiteral("QTDPARCELAS"), 80, QString(), Qt::AlignRight},
                     {QStringLiteral("Desconto"), QStringLiteral("DESCONTO"), 80, QStringLiteral("#,##0.00"), Qt::AlignRight},
                     {QStringLiteral("Acrécimo"), QStringLiteral("ACRESCIMO"), 80, QStringLiteral("#,##0.00"), Qt::AlignRight},
                     {QStringLiteral("Sequência de Cálculos de dias"), QStringLiteral("FORMACALCULO"), 320},
                     {QStringLiteral("Comissão"), QStringLiteral("COMISSAO"), 80, QStringLiteral("#,##0.00"), Qt::AlignRight}}, true)
{
}
