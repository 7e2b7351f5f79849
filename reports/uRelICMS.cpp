/*
 * Describes ICMS rates to TfRelCadastro, which prints the list or one record; the rate is
 * right-aligned and shown with two decimals.
 */
#include "reports/uRelICMS.h"

TfRelICMS::TfRelICMS(QObject* owner)
    : TfRelCadastro(owner, QStringLiteral("fRelICMS"), QStringLiteral("Listagem de ICMS"),
                    QStringLiteral("Ficha de ICMS"),
                    QStringLiteral("cdsRelICMS"),
                    {{QStringLiteral("Código ID"), QStringLiteral("ID"), 90},
                     {QStringLiteral("% ICMS"), QStringLiteral("PORCICMS"), 120, QStringLiteral("#,##0.00"), Qt::AlignRight}})
{
}
