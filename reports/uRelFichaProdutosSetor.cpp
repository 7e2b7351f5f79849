/*
 * Builds two independent layouts for product sectors: a flat list of sectors over dsRel, and the
 * sub-sectors grouped under their sector over dsRelSubSetor. Each layout has its own source, so
 * rebinding dsRel to print a single record leaves the grouped one as it is.
 */
#include "reports/uRelFichaProdutosSetor.h"
#include "data/uDMClient.h"
#include "reports/RelProdutosLayouts.h"
#include "data/reports/uDMRelClient.h"

TfRelFichaProdutosSetor::TfRelFichaProdutosSetor(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelFichaProdutosSetor"));
    Report& r = RLReport();
    // Without the client data module the source is left with no dataset, and the form can still be
    // constructed.
    dsRel.SetDataSet(DMClient ? DMClient->cdsProdutoSetor : nullptr);
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Listagem de Setor de Produtos"));
    AddColunas(r, QString(), {{QStringLiteral("Código ID"), QStringLiteral("IDSETOR"), 90},
                              {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 450}});
    AddQuantidadeRegistros(r, QStringLiteral("RLBandSumario"), QStringLiteral("rlQuantidade"));

    // The second layout carries the system line of the first; per sector its name and the
    // captions of its sub-sectors.
    Report& s = AddLayout(QStringLiteral("RLReportSubSetor"), QStringLiteral("rlSistema1"), true);
    s.setDataSource(&dsRelSubSetor);
    dsRelSubSetor.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelProdutoSubSetor")));
    ReportBand& h = s.addBand(QStringLiteral("RLBandTituloSubSetor"), BandKind::ColumnHeader, 22);
    h.borders.bottom = true;
    ReportControl& t = h.addLabel(QStringLiteral("rlTituloSubSetor"), {0, 3, LarguraUtil(s), 16},
                                  QStringLiteral("Agrupamento de Sub Setor por Setor de Produtos"));
    t.setBold();
    t.alignment = Qt::AlignHCenter | Qt::AlignTop;
    // The group goes by the sector's ID and not its description, so two sectors with the same name
    // remain separate groups.
    auto& g = s.addGroup(QStringLiteral("RLGroupSetor"), QStringLiteral("IDSETOR"));
    auto& cab = s.addBand(QStringLiteral("RLBandSetor"), BandKind::GroupHeader, 38, g.name);
    // A sector that runs over a page gets its name and the column captions again, since both sit
    // in this band.
    cab.repeatOnNewPage = true;
    cab.borders.bottom = true;
    cab.addLabel(QStringLiteral("rlSetor"), {0, 3, 50, 14}, QStringLiteral("Setor:")).setBold();
    cab.addDBText(QStringLiteral("RLDBSetor"), {55, 3, 450, 14}, QStringLiteral("DESCRSETOR")).setBold();
    ReportBand& d = s.addBand(QStringLiteral("RLBandDetalheSubSetor"), BandKind::Detail, 15);
    // The captions go into the group header at height 21, below the sector name that occupies 3 to
    // 17, and the values go into the detail band.
    rel_produtos::ColunasProduto(cab, 21, d, QStringLiteral("SubSetor"),
                                 {{QStringLiteral("Código ID"), QStringLiteral("IDSUBSETOR"), 90},
                                  {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 450}});
    AddQuantidadeRegistros(s, QStringLiteral("RLBandSumarioSubSetor"), QStringLiteral("rlQuantidadeSubSetor"));
}
