/*
 * Prints sales summed by sector and by sub-sector, without product rows. The constructor binds two
 * datasets looked up by name and builds a layout on each: the sector one is a flat list with a
 * grand total, the sub-sector one is grouped by sector, with a total per group and one at the end.
 * Within a layout, the columns and the totals name the same value field.
 */
#include "reports/uRelNotaResumoSetorProduto.h"

#include "reports/RelNotasLayout.h"

namespace rn = rel_notas;

TfRelNotaResumoSetorProduto::TfRelNotaResumoSetorProduto(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelNotaResumoSetorProduto"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsNotaEntradaSetorResumo")));
    dsSubSetor.SetDataSet(DataSetRelatorio(QStringLiteral("cdsNotaEntradaSubSetorResumo")));
    {
        Report& r = RLReport();
        r.setDataSource(&dsRel);
        rn::Titulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlCaption"), QString(), QStringLiteral("RLPeriodo"));
        // Each row is already a sector's sum, so no group is needed. The widths add up to 670.
        AddColunas(r, QString(),
                   {{QStringLiteral("Descrição do Setor"), QStringLiteral("DESCR_SETOR"), 400},
                    {QStringLiteral("Quantidade"), QStringLiteral("xSomaQuantidade"), 100, QStringLiteral("0.0"), Qt::AlignRight},
                    {QStringLiteral("Preço Vendido / Total Setor"), QStringLiteral("xSomaPrVendido"), 170, QStringLiteral("#,##0.00"),
                     Qt::AlignRight}});
        ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 22);
        s.borders.top = true;
        rn::SomasSetor(r, s, 380, QStringLiteral("Geral"), QString(), QStringLiteral("Total Geral : "), QStringLiteral("xSomaPrVendido"),
                       true);
    }
    {
        Report& r = AddLayout(QStringLiteral("RLReportSubSetor"), QStringLiteral("rlSistema1"));
        r.setDataSource(&dsSubSetor);
        rn::Titulo(r, QStringLiteral("RLBandTituloSub"), QStringLiteral("rlCaptionSub"), QString(), QStringLiteral("RLPeriodoSubSetor"));
        // Here a row is a sub-sector, so the sector's description moves from a column to the group
        // header. The header and footer bands refer to this group by name.
        r.addGroup(QStringLiteral("RLGroupSetor"), QStringLiteral("DESCR_SETOR"));
        ReportBand& g = r.addBand(QStringLiteral("RLBandSetor"), BandKind::GroupHeader, 18, QStringLiteral("RLGroupSetor"));
        g.addDBText(QStringLiteral("RLDBSetorSub"), {0, 2, 500, 14}, QStringLiteral("DESCR_SETOR")).setBold().caption =
            QStringLiteral("Descrição do Setor: ");
        AddColunas(r, QStringLiteral("Sub"),
                   {{QStringLiteral("Descrição do Sub-Setor"), QStringLiteral("DESCR_SUBSETOR"), 400},
                    {QStringLiteral("Quantidade"), QStringLiteral("xSomaQuantidade"), 100, QStringLiteral("0.0"), Qt::AlignRight},
                    {QStringLiteral("Preço Vendido / Total Setor"), QStringLiteral("xSomaPr"), 170, QStringLiteral("#,##0.00"), Qt::AlignRight}});
        ReportBand& gf = r.addBand(QStringLiteral("RLBandTotalSetor"), BandKind::GroupFooter, 22, QStringLiteral("RLGroupSetor"));
        // False marks the group's total and true, below, the whole report's. Both take the suffix
        // "Sub" used for the columns and the field xSomaPr, where the sector layout has
        // xSomaPrVendido.
        rn::SomasSetor(r, gf, 380, QStringLiteral("Setor"), QStringLiteral("Sub"), QStringLiteral("Total Geral Setores: "),
                       QStringLiteral("xSomaPr"), false);
        ReportBand& s = r.addBand(QStringLiteral("RLBandSumarioSub"), BandKind::Summary, 22);
        s.borders.top = true;
        rn::SomasSetor(r, s, 380, QStringLiteral("GeralSub"), QStringLiteral("Sub"), QStringLiteral("Total Geral  :"),
                       QStringLiteral("xSomaPr"), true);
    }
}
