#include "reports/uRelUnidadeMedida.h"
#include "reports/uDMRelClient.h"

TfRelUnidadeMedida::TfRelUnidadeMedida(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelUnidadeMedida"));
    Report& r = RLReport();
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Listagem de Unidades de Medida"));
    AddColunas(r, QString(), {{QStringLiteral("Código ID"), QStringLiteral("ID"), 90},
                              {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 400}});
    AddQuantidadeRegistros(r, QStringLiteral("RLBandSumario"), QStringLiteral("rlQuantidade"));
}

void TfRelUnidadeMedida::Ficha()
{
    RLReport().control(QStringLiteral("rlTitulo")).caption = QStringLiteral("Ficha de Unidade de Medida");
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelunidadeMedida")));
}
