/*
 * Builds two printed listings of products with quantity and value sold, one grouped by sector and
 * one by sub-sector. The constructor does all the work: it binds each data source to a dataset
 * looked up by name, then adds to each layout a title, a group with its header, the columns, a
 * group footer and a closing summary. Both layouts take their columns from one helper and differ
 * in the value field, xSomaPrVendido for sectors and xSomaPr for sub-sectors, which the totals of
 * the same layout have to name too.
 */
#include "reports/uRelNotaDetalheSetorProduto.h"

#include "reports/RelNotasLayout.h"

namespace rn = rel_notas;

namespace rel_nota_setor_detalhe {

// Four columns, 670 wide in all (120 + 330 + 100 + 120). The caller passes the value field because
// the two datasets name it differently; a change made here reaches both layouts.
std::vector<TColunaRel> Colunas(const QString& xValor)
{
    return {{QStringLiteral("Código de Barra"), QStringLiteral("CODBAR"), 120},
            {QStringLiteral("Descrição do Produto"), QStringLiteral("DESCRICAOECF"), 330},
            {QStringLiteral("Quantidade"), QStringLiteral("xSomaQuantidade"), 100, QStringLiteral("0.0"), Qt::AlignRight},
            {QStringLiteral("Valor Vendido"), xValor, 120, QStringLiteral("#0.00"), Qt::AlignRight}};
}

}  // namespace rel_nota_setor_detalhe

namespace rnd = rel_nota_setor_detalhe;

TfRelNotaDetalheSetorProduto::TfRelNotaDetalheSetorProduto(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelNotaDetalheSetorProduto"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsNotaEntradaSetorDetalhe")));
    dsSubSetor.SetDataSet(DataSetRelatorio(QStringLiteral("cdsNotaEntradaSubSetorDetalhe")));
    {
        Report& r = RLReport();
        r.setDataSource(&dsRel);
        rn::Titulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlCaption"), QString(), QStringLiteral("RLPeriodo"));
        // The group is added before the header and footer bands, which refer to it by this name;
        // renaming it means changing all three calls.
        r.addGroup(QStringLiteral("RLGroupSetor"), QStringLiteral("ID_SETOR"));
        ReportBand& g = r.addBand(QStringLiteral("RLBandSetor"), BandKind::GroupHeader, 18, QStringLiteral("RLGroupSetor"));
        g.addDBText(QStringLiteral("RLDBIdSetor"), {0, 2, 150, 14}, QStringLiteral("ID_SETOR")).setBold().caption =
            QStringLiteral("ID Setor: ");
        g.addDBText(QStringLiteral("RLDBDescrSetor"), {160, 2, 500, 14}, QStringLiteral("DESCR_SETOR")).setBold().caption =
            QStringLiteral("Descrição do Setor: ");
        AddColunas(r, QString(), rnd::Colunas(QStringLiteral("xSomaPrVendido")));
        ReportBand& gf = r.addBand(QStringLiteral("RLBandTotalSetor"), BandKind::GroupFooter, 22, QStringLiteral("RLGroupSetor"));
        // The last argument is false for the group footers and true for the report summaries, in
        // both layouts.
        rn::SomasSetor(r, gf, 420, QStringLiteral("Setor"), QString(), QStringLiteral("Total Geral Setor :  "), QStringLiteral("xSomaPrVendido"),
                       false);
        ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 22);
        s.borders.top = true;
        rn::SomasSetor(r, s, 420, QStringLiteral("Geral"), QString(), QStringLiteral("Total Geral  :"), QStringLiteral("xSomaPrVendido"), true);
    }
    {
        Report& r = AddLayout(QStringLiteral("RLReportSubSetor"), QStringLiteral("rlSistema1"));
        r.setDataSource(&dsSubSetor);
        rn::Titulo(r, QStringLiteral("RLBandTituloSub"), QStringLiteral("rlCaptionSub"), QString(), QStringLiteral("RLPeriodoSubSetor"));
        // A sub-sector is known by its sector and its own id: two of one name under two sectors are two groups.
        r.addGroup(QStringLiteral("RLGroupSubSetor"), QStringLiteral("DESCR_SUBSETOR")).key = [rel = &r] {
            // The slash keeps the two ids apart: sector 1 with sub-sector 23 gives "1/23" and
            // sector 12 with sub-sector 3 gives "12/3", where plain joining would give "123" for
            // both.
            return QVariant(rel->field(QStringLiteral("ID_SETOR")).toString() + QLatin1Char('/')
                            + rel->field(QStringLiteral("ID_SUBSETOR")).toString());
        };
        ReportBand& g = r.addBand(QStringLiteral("RLBandSubSetor"), BandKind::GroupHeader, 34, QStringLiteral("RLGroupSubSetor"));
        const struct { const char *nome, *rotulo, *campo; qreal x, y, w; } cab[] = {
            {"RLDBIdSetorSub", "ID Setor: ", "ID_SETOR", 0, 2, 150},
            {"RLDBDescrSetorSub", "Descrição do Setor: ", "DESCR_SETOR", 160, 2, 500},
            {"RLDBIdSubSetor", "ID Sub-Setor: ", "ID_SUBSETOR", 0, 18, 150},
            {"RLDBDescrSubSetor", "Descrição do Sub-Setor: ", "DESCR_SUBSETOR", 160, 18, 500},
        };
        // Two header lines, at y 2 and 18, fill the 34-high band down to 32. Captions go through
        // fromUtf8 for their accents; control and field names are plain ASCII, so fromLatin1 is
        // enough.
        for (const auto& c : cab)
            g.addDBText(QString::fromLatin1(c.nome), {c.x, c.y, c.w, 14}, QString::fromLatin1(c.campo)).setBold().caption =
                QString::fromUtf8(c.rotulo);
        AddColunas(r, QStringLiteral("Sub"), rnd::Colunas(QStringLiteral("xSomaPr")));
        ReportBand& gf = r.addBand(QStringLiteral("RLBandTotalSubSetor"), BandKind::GroupFooter, 22, QStringLiteral("RLGroupSubSetor"));
        // The "Sub" suffix repeats the one given to AddColunas above, so columns and totals of
        // this layout share one naming.
        rn::SomasSetor(r, gf, 420, QStringLiteral("SubSetor"), QStringLiteral("Sub"), QStringLiteral("Total Geral Sub-Setor :  "),
                       QStringLiteral("xSomaPr"), false);
        ReportBand& s = r.addBand(QStringLiteral("RLBandSumarioSub"), BandKind::Summary, 22);
        s.borders.top = true;
        rn::SomasSetor(r, s, 420, QStringLiteral("GeralSub"), QStringLiteral("Sub"), QStringLiteral("Total Geral  :"), QStringLiteral("xSomaPr"),
                       true);
    }
}
