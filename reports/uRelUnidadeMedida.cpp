/*
 * Gives TfRelCadastro the titles, the dataset name and the ID and description columns; the base
 * class does the printing for both uses.
 */
#include "reports/uRelUnidadeMedida.h"

TfRelUnidadeMedida::TfRelUnidadeMedida(QObject* owner)
    : TfRelCadastro(owner, QStringLiteral("fRelUnidadeMedida"), QStringLiteral("Listagem de Unidades de Medida"),
                    QStringLiteral("Ficha de Unidade de Medida"), QStringLiteral("cdsRelunidadeMedida"),
                    {{QStringLiteral("Código ID"), QStringLiteral("ID"), 90},
                     {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 400}})
{
}
