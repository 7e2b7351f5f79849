/*
 * Describes the payment type list and record to TfRelCadastro, which does the rest. The five
 * columns take 620 units of width, and the commission is the one column with a number format and
 * right alignment.
 */
#include "reports/uRelTipoPagamento.h"

TfRelTipoPagamento::TfRelTipoPagamento(QObject* owner)
    : TfRelCadastro(owner, QStringLiteral("fRelTipoPagamento"), QStringLiteral("Listagem de Tipos de Pagamentos"),
                    QStringLiteral("Ficha de Tipo de Pagamento"),
                    QStringLiteral("cdsTipoPagamento"),
                    {{QStringLiteral("Código ID"), QStringLiteral("ID"), 70},
                     {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 280},
                     {QStringLiteral("Gerar a Receber"), QStringLiteral("xGerar_a_Receber"), 110},
                     {QStringLiteral("Comissão"), QStringLiteral("COMISSAO"), 80, QStringLiteral("#,##0.00"), Qt::AlignRight},
                     {QStringLiteral("Vinculado"), QStringLiteral("xVinculado"), 80}})
{
}
