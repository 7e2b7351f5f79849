/*
 * Sets up the bank lookup on cdsBanco: the base query form receives the searchable columns and a
 * Pesquisa function, and the constructor loads the whole list at once. Each later search reads its
 * result into the same dataset.
 */
#include "formparts/uConsultaBancos.h"
#include "data/uDMClient.h"
#include "data/registrations/ConsultasCadastro.h"

TfConsultaBanco::TfConsultaBanco(QWidget* parent)
    : TfConsultaTabela(parent, QStringLiteral("fConsultaBanco"), QStringLiteral("Consulta Bancos"), consultas_cadastro::cdsBanco(),
                       {{QStringLiteral("Nome do Banco"), QStringLiteral("NOME"), false, false, tcContenha},
                        {QStringLiteral("Código do Banco"), QStringLiteral("CODIGO"), true, true, tcIgual}},
                       0, {QStringLiteral("CODIGO"), QStringLiteral("NOME")})
{
    resize(640, 420);
    // The 1=1 opens the where clause in advance, so a condition starting with "and", or an empty
    // one, can follow it directly.
    Pesquisa = [](const SqlFragment& condicao, const QString&) {
        return DMClient2->Seleciona(*consultas_cadastro::cdsBanco(),
                                    SqlFragment(QStringLiteral("select * from BANCO where 1=1")) + condicao
                                        + SqlFragment(QStringLiteral(" order by NOME")),
                                    QStringLiteral("Consulta Bancos"));
    };
    // The whole list, without a filter another form left.
    TClientDataSet* ds = dsPrinc();
    ds->SetFiltered(false);
    DMClient2->Seleciona(*ds, QStringLiteral("select * from BANCO order by NOME"), {}, QStringLiteral("Consulta Bancos"));
}
