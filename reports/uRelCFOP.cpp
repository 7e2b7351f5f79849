/*
 * Configures TfRelCadastro for operation codes purely through constructor arguments; the columns
 * add up to 710, and the last argument is left at its default, unlike in the bank reports.
 */
#include "reports/uRelCFOP.h"

TfRelCFOP::TfRelCFOP(QObject* owner)
    : TfRelCadastro(owner, QStringLiteral("fRelCFOP"), QStringLiteral("Listagem de CFOP"),
                    QStringLiteral("Ficha de CFOP"),
                    QStringLiteral("cdsRelCFOP"),
                    {{QStringLiteral("Código ID"), QStringLiteral("ID"), 70},
                     {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 330},
                     {QStringLiteral("Tipo"), QStringLiteral("TIPO"), 40},
                     {QStringLiteral("Descrição Detalhada"), QStringLiteral("DESCRICAOLONGA"), 270}})
{
}
