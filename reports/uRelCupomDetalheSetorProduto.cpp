/*
 * Builds two sales listings by product, one grouped by sector and one by sub-sector, each over its
 * own dataset. A single helper, called once per layout, adds the title, group, detail and total
 * bands; its flag brings in the sub-sector's fields and group key, and its suffix keeps the two
 * layouts' control names apart. The rows carry quantity and value already summed per product, and
 * the group and report totals add those up.
 */
#include "reports/uRelCupomDetalheSetorProduto.h"

#include "reports/RelCupomLayouts.h"

namespace rel_cupom_setor_detalhe {

// One layout: the title, a group per sector or sub-sector with its products, the group's and
// the report's sums.
void Layout(TfFormBaseRelatorio& f, Report& r, const QString& suf, const QString& titulo, const QString& descricao,
            const QString& chave, bool subSetor)
{
    ReportBand& t = f.AddTitulo(r, QStringLiteral("RLBandTitulo") + suf, QStringLiteral("rlTitulo") + suf, titulo);
    // The memo's name is passed whole and gets no suffix here, so the caller of this helper gives
    // a different one for each layout.
    rel_cupom::MemoDescricao(t, descricao, {0, 26, TfFormBaseRelatorio::LarguraUtil(r), 14}).wordWrap = true;
    t.height = 44;
    t.borders.bottom = true;
    ReportBand& det = r.addBand(QStringLiteral("RLBandDetalhe") + suf, BandKind::Detail, 14);
    const QString grupo = QStringLiteral("RLGroup") + suf;
    ReportGroup& grupoSetor = r.addGroup(grupo, chave);
    // A sub-sector is known by its sector and its own id: two of one name under two sectors are two groups.
    if (subSetor)
        grupoSetor.key = [rel = &r] {
            return QVariant(rel->field(QStringLiteral("ID_SETOR")).toString() + QLatin1Char('/')
                            + rel->field(QStringLiteral("ID_SUBSETOR")).toString());
        };
    // The sub-sector's own line takes 16 more units, which moves the band's height from 38 to 54
    // and the column captions from 21 to 37. The three have to change together.
    ReportBand& g = r.addBand(QStringLiteral("RLBandGrupo") + suf, BandKind::GroupHeader, subSetor ? 54 : 38, grupo);
    g.repeatOnNewPage = true;
    g.borders.bottom = true;
    g.addDBText(QStringLiteral("RLDBSetorID") + suf, {0, 3, 140, 14}, QStringLiteral("ID_SETOR")).caption = QStringLiteral("ID Setor ");
    g.addDBText(QStringLiteral("RLDBSetorDescricao") + suf, {150, 3, 500, 14}, QStringLiteral("DESCR_SETOR")).caption =
        QStringLiteral("Descrição do Setor ");
    if (subSetor) {
        g.addDBText(QStringLiteral("RLDBSubSetorID") + suf, {0, 19, 140, 14}, QStringLiteral("ID_SUBSETOR")).caption =
            QStringLiteral("ID Sub-Setor ");
        g.addDBText(QStringLiteral("RLDBSubSetorDescricao") + suf, {150, 19, 500, 14}, QStringLiteral("DESCR_SUBSETOR")).caption =
            QStringLiteral("Descrição do Sub-Setor ");
    }
    rel_cupom::Colunas(g, subSetor ? 37 : 21, det, suf,
                       {{QStringLiteral("Código de Barra"), QStringLiteral("CODBAR"), 120},
                        {QStringLiteral("Descrição do Produto"), QStringLiteral("DESCRICAOECF"), 320},
                        {QStringLiteral("Quantidade"), QStringLiteral("xSomaQuantidade"), 100, QStringLiteral("0.0"), true},
                        {QStringLiteral("Valor Vendido"), QStringLiteral("xSomaPrVendido"), 170, QStringLiteral("#,##0.00"), true}});
    // Adds the same caption and two sums to the group's footer and to the summary. The given name
    // goes into each control's name, so that "Grupo" and "Geral" do not clash within a report and
    // the masks can be set by name afterwards.
    auto somas = [&suf](ReportBand& b, const QString& nome, const QString& caption) {
        b.borders.top = true;
        b.addLabel(QStringLiteral("rlCapSoma") + nome + suf, {0, 3, 300, 14}, caption).setBold();
        rel_receber::Somas(b, {{QStringLiteral("rlSomaQuantidade") + nome + suf, QString(), QStringLiteral("xSomaQuantidade"), 440, 3, 90},
                               {QStringLiteral("rlSomaValor") + nome + suf, QString(), QStringLiteral("xSomaPrVendido"), 540, 3, 170}});
    };
    ReportBand& ft = r.addBand(QStringLiteral("RLBandTotalGrupo") + suf, BandKind::GroupFooter, 20, grupo);
    somas(ft, QStringLiteral("Grupo"), subSetor ? QStringLiteral("Total Geral Sub-Setor :  ") : QStringLiteral("Total Geral Setor :  "));
    ReportBand& s = r.addBand(QStringLiteral("RLBandResumo") + suf, BandKind::Summary, 20);
    somas(s, QStringLiteral("Geral"), QStringLiteral("Total Geral  :"));
    // Quantities show one decimal. This has to follow both calls to somas, which create these
    // controls.
    r.control(QStringLiteral("rlSomaQuantidadeGrupo") + suf).mask = QStringLiteral("0.0");
    r.control(QStringLiteral("rlSomaQuantidadeGeral") + suf).mask = QStringLiteral("0.0");
}

}  // namespace rel_cupom_setor_detalhe

TfRelCupomDetalheSetorProduto::TfRelCupomDetalheSetorProduto(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCupomDetalheSetorProduto"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsCupomVendaSetorDetalhe")));
    dsSubSetor.SetDataSet(DataSetRelatorio(QStringLiteral("cdsCupomVendaSubSetorDetalhe")));
    // The empty suffix leaves the first layout with the plain control names, such as rlTitulo; the
    // second has rlTituloSubSetor.
    rel_cupom_setor_detalhe::Layout(*this, RLReport(), QString(),
                                    QStringLiteral("Relatório de Cupom de Venda agrupado por Setor dos Produtos - Detalhe"),
                                    QStringLiteral("RLPeriodo"), QStringLiteral("DESCR_SETOR"), false);
    Report& sub = AddLayout(QStringLiteral("RLReportSubSetor"), QStringLiteral("rlSistema1"));
    // The added layout is bound to its own source, because its rows come per sub-sector from
    // another dataset than those of the first layout.
    sub.setDataSource(&dsSubSetor);
    rel_cupom_setor_detalhe::Layout(*this, sub, QStringLiteral("SubSetor"),
                                    QStringLiteral("Relatório de Cupom de Venda agrupado por Sub-Setor dos Produtos - Detalhe"),
                                    QStringLiteral("RLPeriodoSubSetor"), QStringLiteral("DESCR_SUBSETOR"), true);
}
