/*
 * Supplies the company report's titles, dataset name and column list to TfRelCadastro and adds no
 * behaviour of its own.
 */
#include "reports/uRelEmpresa.h"

// The seven widths add up to 990 pixels, so a wider column has to take its space from another.
// Field names must match the bound dataset.
TfRelEmpresa::TfRelEmpresa(QObject* owner)
    : TfRelCadastro(owner, QStringLiteral("fRelEmpresa"), QStringLiteral("Listagem de EMPRESAS"), QStringLiteral("Ficha de Empresa"),
                    QStringLiteral("cdsRelEmpresa"),
                    {{QStringLiteral("Código ID"), QStringLiteral("ID"), 60},
                     {QStringLiteral("Nome Fantasia"), QStringLiteral("NOMEFANTASIA"), 190},
                     {QStringLiteral("Razão Social"), QStringLiteral("RAZAOSOCIAL"), 220},
                     {QStringLiteral("Endereço"), QStringLiteral("ENDERECO"), 200},
                     {QStringLiteral("Bairro"), QStringLiteral("BAIRRO"), 120},
                     {QStringLiteral("Telefone"), QStringLiteral("FONE1"), 100},
                     {QStringLiteral("Celular"), QStringLiteral("CELULAR1"), 100}},
                    true)
{
}
