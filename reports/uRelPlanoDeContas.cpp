#include "reports/uRelPlanoDeContas.h"
#include "data/uDMClient.h"

TfRelPlanoDeContas::TfRelPlanoDeContas(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelPlanoDeContas"));
    Report& r = RLReport();
    dsRel.SetDataSet(DMClient2 ? DMClient2->cdsPlano_Conta : nullptr);
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Plano de Contas - Regime de Caixa"));
    AddColunas(r, QString(), {{QStringLiteral("Código ID"), QStringLiteral("ID"), 70},
                              {QStringLiteral("Conta"), QStringLiteral("CONTA"), 110},
                              {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 330},
                              {QStringLiteral("Nivel"), QStringLiteral("xSinal"), 50},
                              {QStringLiteral("Tipo"), QStringLiteral("xTipo"), 80}});
    AddQuantidadeRegistros(r, QStringLiteral("RLBandSumario"), QStringLiteral("rlQuantidade"));
}
