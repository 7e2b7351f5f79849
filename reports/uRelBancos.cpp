/*
 * Configures TfRelCadastro for banks purely through constructor arguments, with columns given as
 * heading, field and width that add up to 1010 and so need the landscape page.
 */
#include "reports/uRelBancos.h"

TfRelBancos::TfRelBancos(QObject* owner)
    : TfRelCadastro(owner, QStringLiteral("fRelBancos"), QStringLiteral("Listagem de Bancos"),
                    QStringLiteral("Ficha de Bancos"),
                    QStringLiteral("cdsRelBanco"),
                    {{QStringLiteral("Código ID"), QStringLiteral("ID"), 80},
                     {QStringLiteral("Cód. Banco"), QStringLiteral("CODIGO"), 90},
                     {QStringLiteral("Descrição"), QStringLiteral("NOME"), 420},
                     {QStringLiteral("URL"), QStringLiteral("URL"), 420}}, true)
{
}
