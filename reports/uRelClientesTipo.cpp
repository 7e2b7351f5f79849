/*
 * Hands TfRelCadastro what sets this report apart: object name, list and record titles, dataset
 * name and two columns, 490 wide together.
 */
#include "reports/uRelClientesTipo.h"

TfRelClientesTipo::TfRelClientesTipo(QObject* owner)
    : TfRelCadastro(owner, QStringLiteral("fRelClientesTipo"), QStringLiteral("Listagem de Tipos de Clientes"),
                    QStringLiteral("Ficha de Tipos de Clientes"), QStringLiteral("cdsRelClientesTipo"),
                    {{QStringLiteral("Código ID"), QStringLiteral("ID"), 90},
                     {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 400}})
{
}
