#include "reports/uRelClientesTipo.h"
#include "reports/uDMRelClient.h"

TfRelClientesTipo::TfRelClientesTipo(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelClientesTipo"));
    Report& r = RLReport();
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Listagem de Tipos de Clientes"));
    AddColunas(r, QString(), {{QStringLiteral("Código ID"), QStringLiteral("ID"), 90},
                              {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 400}});
    AddQuantidadeRegistros(r, QStringLiteral("RLBandSumario"), QStringLiteral("rlQuantidade"));
}

void TfRelClientesTipo::Ficha()
{
    RLReport().control(QStringLiteral("rlTitulo")).caption = QStringLiteral("Ficha de Tipos de Clientes");
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelClientesTipo")));
}
