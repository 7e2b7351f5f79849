/*
 * Hands the titles, dataset name and columns of the fiscal printer report to TfRelCadastro, which
 * does the rest.
 */
#include "reports/uRelECF.h"

// Each column is a caption, a field of cdsRelECF and a width; the widths total 930 pixels, too
// wide for upright A4.
TfRelECF::TfRelECF(QObject* owner)
    : TfRelCadastro(owner, QStringLiteral("fRelECF"), QStringLiteral("Listagem de ECF"),
                    QStringLiteral("Ficha de ECF"),
                    QStringLiteral("cdsRelECF"),
                    {{QStringLiteral("Código ID"), QStringLiteral("ID"), 70},
                     {QStringLiteral("Marca"), QStringLiteral("MARCA"), 200},
                     {QStringLiteral("Modelo"), QStringLiteral("MODELO"), 200},
                     {QStringLiteral("Série"), QStringLiteral("SERIE"), 170},
                     {QStringLiteral("Versão Firmware"), QStringLiteral("VERSAOFIRMWARE"), 120},
                     {QStringLiteral("Versão DLL"), QStringLiteral("VERSAODLL"), 120},
                     {QStringLiteral("Ativo"), QStringLiteral("ATIVO"), 50}}, true)
{
}
