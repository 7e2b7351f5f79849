/*
 * Hands the supplier titles, dataset and columns to TfRelFichaLista, which builds both layouts.
 * The phones print in the order given here, Telefone before Celular, with left edges at 0, 170,
 * 340 and 510.
 */
#include "reports/uRelFichaFornec.h"

TfRelFichaFornec::TfRelFichaFornec(QObject* owner)
    : TfRelFichaLista(owner, QStringLiteral("fRelFichaFornec"),
                      QStringLiteral("cdsRelFornec"), QStringLiteral("Ficha de Fornecedores"),
                      CamposEmpresa({{QStringLiteral("Telefone 1"), QStringLiteral("FONE1")},
                                     {QStringLiteral("Telefone 2"), QStringLiteral("FONE2")},
                                     {QStringLiteral("Celular 1"), QStringLiteral("CELULAR1")},
                                     {QStringLiteral("Celular 2"), QStringLiteral("CELULAR2")}}),
                      QStringLiteral("Listagem de Fornecedores"), ColunasEmpresa())
{
}
