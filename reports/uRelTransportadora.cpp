/*
 * Builds the carrier's record and list on TfRelFichaLista. Only the four telephone fields are
 * spelled out here; the other fields and the list columns come from CamposEmpresa and
 * ColunasEmpresa, so changing those helpers changes this report.
 */
#include "reports/uRelTransportadora.h"

TfRelTransportadora::TfRelTransportadora(QObject* owner)
    : TfRelFichaLista(owner, QStringLiteral("fRelTransportadora"),
                      QStringLiteral("cdsRelTransportadora"), QStringLiteral("Ficha de Transportadora"),
                      CamposEmpresa({{QStringLiteral("Telefone 1"), QStringLiteral("FONE1")},
                                     {QStringLiteral("Celular 1"), QStringLiteral("CELULAR1")},
                                     {QStringLiteral("Telefone 2"), QStringLiteral("FONE2")},
                                     {QStringLiteral("Celular 2"), QStringLiteral("CELULAR2")}}),
                      QStringLiteral("Listagem de Trnasportadora"), ColunasEmpresa())
{
}
