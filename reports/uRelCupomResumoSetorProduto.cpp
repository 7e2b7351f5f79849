/*
 * Lays out two reports of summed receipt items, each reading its own data set: one line per
 * sector, and one line per sub-sector beneath its sector's header. Both data sets are bound before
 * the layouts are built. The title and the total lines come from two shared helpers, which take a
 * suffix to tell apart the controls they create. The totals are sum controls tied to fields of the
 * data sets, so no print handler is attached here.
 */
#include "reports/uRelCupomResumoSetorProduto.h"

#include "reports/RelCupomLayouts.h"

namespace rel_cupom_setor {

const QString kValor = QStringLiteral("#,##0.00");

// An empty sufixo gives the plain names RLBandTitulo and rlTitulo, while SubSetor gives
// RLBandTituloSubSetor. descricao is the name of the description memo, not its text.
ReportBand& Titulo(TfFormBaseRelatorio& f, Report& r, const QString& sufixo, const QString& titulo, const QString& descricao)
{
    ReportBand& t = f.AddTitulo(r, QStringLiteral("RLBandTitulo") + sufixo, QStringLiteral("rlTitulo") + sufixo, titulo);
    rel_cupom::MemoDescricao(t, descricao, {0, 26, TfFormBaseRelatorio::LarguraUtil(r), 14}).wordWrap = true;
    // Set after the memo is added, which ends at 26 + 14 = 40, so that the bottom border runs
    // below it.
    t.height = 44;
    t.borders.bottom = true;
    return t;
}

// The sums of quantity and value at the right of a band.
void SomasSetor(ReportBand& b, const QString& sufixo, const QString& caption, const QString& campoValor)
{
    b.borders.top = true;
    b.addLabel(QStringLiteral("rlCapSoma") + sufixo, {0, 3, 300, 14}, caption).setBold();
    // The left positions follow the column widths of both reports: quantity starts at 80 + 360 =
    // 440 and value at 440 + 100 = 540. Change the widths and these numbers together. The value
    // field is a parameter because the data sets spell it differently: xSomarPrVendido for
    // sectors, xSomaPrVendido for sub-sectors.
    rel_receber::Somas(b, {{QStringLiteral("rlSomaQuantidade") + sufixo, QString(), QStringLiteral("xSomaQuantidade"), 440, 3, 90},
                           {QStringLiteral("rlSomaValor") + sufixo, QString(), campoValor, 540, 3, 170}});
}

}  // namespace rel_cupom_setor

namespace rcs = rel_cupom_setor;

TfRelCupomResumoSetorProduto::TfRelCupomResumoSetorProduto(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCupomResumoSetorProduto"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsCupomVendaSetorResumo")));
    dsRelSubSetor.SetDataSet(DataSetRelatorio(QStringLiteral("cdsCupomVendaSubSetorResumo")));
    {
        Report& r = RLReport();
        rcs::Titulo(*this, r, QString(), QStringLiteral("Relatório de Cupom de Venda agrupado por Setor dos Produtos"),
                    QStringLiteral("RLPeriodo"));
        ReportBand& h = r.addBand(QStringLiteral("RLBandColunas"), BandKind::ColumnHeader, 18);
        h.borders.bottom = true;
        ReportBand& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 14);
        rel_cupom::Colunas(h, 3, det, QString(),
                           {{QStringLiteral("ID Setor"), QStringLiteral("ID_SETOR"), 80},
                            {QStringLiteral("Descrição do Setor"), QStringLiteral("DESCR_SETOR"), 360},
                            {QStringLiteral("Quantidade"), QStringLiteral("xSomaQuantidade"), 100, QStringLiteral("0.0"), true},
                            {QStringLiteral("Valor Vendido"), QStringLiteral("xSomarPrVendido"), 170, rcs::kValor, true}});
        ReportBand& s = r.addBand(QStringLiteral("RLBandResumo"), BandKind::Summary, 20);
        rcs::SomasSetor(s, QString(), QStringLiteral("Total Geral : "), QStringLiteral("xSomarPrVendido"));
    }
    {
        Report& r = AddLayout(QStringLiteral("RLReportSubSetor"), QStringLiteral("rlSistema1"));
        // This layout reads the second source, so the fields named below must exist in the
        // sub-sector data set, not in the one behind dsRel.
        r.setDataSource(&dsRelSubSetor);
        rcs::Titulo(*this, r, QStringLiteral("SubSetor"), QStringLiteral("Relatório de Cupom de Venda agrupado por Sub-Setor dos Produtos"),
                    QStringLiteral("RLPeriodoSubSetor"));
        ReportBand& det = r.addBand(QStringLiteral("RLBandDetalheSubSetor"), BandKind::Detail, 14);
        r.addGroup(QStringLiteral("RLGroupSetor"), QStringLiteral("DESCR_SETOR"));
        ReportBand& g = r.addBand(QStringLiteral("RLBandSetor"), BandKind::GroupHeader, 38, QStringLiteral("RLGroupSetor"));
        // The sector's line and the column headings share this band, so a sector that continues on
        // a new page shows both again.
        g.repeatOnNewPage = true;
        g.borders.bottom = true;
        g.addDBText(QStringLiteral("RLDBSetorID"), {0, 3, 140, 14}, QStringLiteral("ID_SETOR")).caption = QStringLiteral("ID Setor ");
        g.addDBText(QStringLiteral("RLDBSetorDescricao"), {150, 3, 500, 14}, QStringLiteral("DESCR_SETOR")).caption =
            QStringLiteral("Descrição do Setor ");
        // The headings start at 21, below the sector's line, which ends at 3 + 14 = 17.
        rel_cupom::Colunas(g, 21, det, QStringLiteral("SubSetor"),
                           {{QStringLiteral("ID Sub-Setor"), QStringLiteral("ID_SUBSETOR"), 80},
                            {QStringLiteral("Descrição do Sub-Setor"), QStringLiteral("DESCR_SUBSETOR"), 360},
                            {QStringLiteral("Quantidade"), QStringLiteral("xSomaQuantidade"), 100, QStringLiteral("0.0"), true},
                            {QStringLiteral("Valor Vendido"), QStringLiteral("xSomaPrVendido"), 170, rcs::kValor, true}});
        ReportBand& f = r.addBand(QStringLiteral("RLBandTotalSetor"), BandKind::GroupFooter, 20, QStringLiteral("RLGroupSetor"));
        // The helper runs twice in this report, for the sector's footer and for the summary. The
        // suffixes Setor and SubSetor keep the names of the two sets of controls distinct.
        rcs::SomasSetor(f, QStringLiteral("Setor"), QStringLiteral("Total Geral Setores: "), QStringLiteral("xSomaPrVendido"));
        ReportBand& s = r.addBand(QStringLiteral("RLBandResumoSubSetor"), BandKind::Summary, 20);
        rcs::SomasSetor(s, QStringLiteral("SubSetor"), QStringLiteral("Total Geral  :"), QStringLiteral("xSomaPrVendido"));
    }
}
