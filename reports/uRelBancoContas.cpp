/*
 * Passes TfRelCadastro the object name, the two titles, the dataset name and the columns for bank
 * accounts; the constructor body is empty, so the behaviour comes from that base.
 */
#include "reports/uRelBancoContas.h"

// Each column is heading, field and width. The widths add up to 940, so check the page width
// before widening one.
TfRelBancoContas::TfRelBancoContas(QObject* owner)
    : TfRelCadastro(owner, QStringLiteral("fRelBancoContas"), QStringLiteral("Listagem de Contas Correntes"),
                    QStringLiteral("Ficha de Conta Corrente"), QStringLiteral("cdsRelBancoContas"),
                    {{QStringLiteral("Código ID"), QStringLiteral("ID"), 60},
                     {QStringLiteral("Cód. Banco"), QStringLiteral("ID_BANCO"), 70},
                     {QStringLiteral("Agência"), QStringLiteral("AGENCIA"), 70},
                     {QStringLiteral("Conta Corrente"), QStringLiteral("NUM_CONTA"), 90},
                     {QStringLiteral("Correntista"), QStringLiteral("CORRENTISTA"), 330},
                     {QStringLiteral("CPF"), QStringLiteral("CPF"), 110},
                     {QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 130},
                     {QStringLiteral("Tipo da Conta"), QStringLiteral("TIPO_CONTA"), 80}},
                    true)
{
}
