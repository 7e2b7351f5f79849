#include "reports/uRelFichaProdutosSetor.h"
#include "data/uDMClient.h"
#include "reports/uDMRelClient.h"

TfRelFichaProdutosSetor::TfRelFichaProdutosSetor(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelFichaProdutosSetor"));
    Report& r = RLReport();
    dsRel.SetDataSet(DMClient ? DMClient->cdsProdutoSetor : nullptr);
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Listagem de Setor de Produtos"));
    AddColunas(r, QString(), {{QStringLiteral("Código ID"), QStringLiteral("IDSETOR"), 90},
                              {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 450}});
    AddQuantidadeRegistros(r, QStringLiteral("RLBandSumario"), QStringLiteral("rlQuantidade"));

    // The second layout carries the system line of the first.
    Report& s = AddLayout(QStringLiteral("RLReportSubSetor"), QStringLiteral("rlSistema1"), true);
    s.setDataSource(&dsRelSubSetor);
    dsRelSubSetor.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelProdutoSubSetor")));
    AddTitulo(s, QStringLiteral("RLBandTituloSubSetor"), QStringLiteral("rlTituloSubSetor"),
              QStringLiteral("Agrupamento de Sub Setor por Setor de Produtos"));
    auto& g = s.addGroup(QStringLiteral("RLGroupSetor"), QStringLiteral("IDSETOR"));
    auto& cab = s.addBand(QStringLiteral("RLBandSetor"), BandKind::GroupHeader, 20, g.name);
    cab.addLabel(QStringLiteral("rlSetor"), {0, 3, 50, 14}, QStringLiteral("Setor:")).setBold();
    cab.addDBText(QStringLiteral("RLDBSetor"), {55, 3, 450, 14}, QStringLiteral("DESCRSETOR")).setBold();
    AddColunas(s, QStringLiteral("SubSetor"), {{QStringLiteral("Código ID"), QStringLiteral("IDSUBSETOR"), 90},
                                                {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 450}});
    AddQuantidadeRegistros(s, QStringLiteral("RLBandSumarioSubSetor"), QStringLiteral("rlQuantidadeSubSetor"));
}
