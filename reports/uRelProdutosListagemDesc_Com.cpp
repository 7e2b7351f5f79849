/*
 * Builds a single price list whose last three columns, a quantity and two prices, appear on a line
 * only when the product has a commercial discount. The constructor lays out the bands and hooks
 * RLBand3BeforePrint to the detail band; that method then reads the current row through dsRel and
 * switches the three cells by name. The names given in the column table and those in the method
 * must therefore stay the same.
 */
#include "reports/uRelProdutosListagemDesc_Com.h"

#include "platform/ClientDataSet.h"
#include "reports/RelProdutosLayouts.h"


TfRelProdutosListagemDesc_Com::TfRelProdutosListagemDesc_Com(QObject* owner) : TfFormBaseRelatorio(owner)
{
    using namespace rel_produtos;
    setObjectName(QStringLiteral("fRelProdutosListagemDesc_Com"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelProdutos")));
    Report& r = RLReport();
    // The 80 of height holds five rows: title at 2, hidden line at 19, discount heading at 36,
    // captions at 50 and their second lines at 63, ending at 76.
    ReportBand& h = r.addBand(QStringLiteral("RLBandColunas"), BandKind::ColumnHeader, 80);
    h.borders.bottom = true;
    ReportControl& t = h.addLabel(QStringLiteral("RLTituloSimples"), {0, 2, LarguraUtil(r), 16},
                                  QStringLiteral("Listagem de Produtos - Simples"));
    QFont f = r.font;
    f.setPointSizeF(10);
    f.setBold(true);
    f.setUnderline(true);
    t.font = f;
    h.addLabel(QStringLiteral("rlTexto"), {0, 19, LarguraUtil(r), 14}, QString()).visible = false;
    ReportBand& d = r.addBand(QStringLiteral("RLBand3"), BandKind::Detail, 15);
    // The last three columns name their data cells because RLBand3BeforePrint looks them up by
    // those names.
    const std::vector<TCol> cols{
        {QStringLiteral("Código de Barra"), QStringLiteral("CODBAR"), 100},
        {QStringLiteral("Descrição Longa"), QStringLiteral("DESCRICAOLONGA"), 240},
        {QStringLiteral("Ref.Fabricante"), QStringLiteral("REFFABRICANTE"), 100},
        {QStringLiteral("Pr.Venda"), QStringLiteral("PRVENDA"), 75, kDinheiro},
        {QStringLiteral("Qtd."), QStringLiteral("DESCONTO_COMERCIAL"), 60, kQuantidade, true, QStringLiteral("rlQtd")},
        {QStringLiteral("Preço"), QStringLiteral("xPreco_DescCom_AV"), 70, kDinheiro, false, QStringLiteral("rlPrecoAV")},
        {QStringLiteral("Preço"), QStringLiteral("xPreco_DescCom_AP"), 70, kDinheiro, false, QStringLiteral("rlPrecoAP")}};
    ColunasProduto(h, 50, d, QString(), cols);
    // The heading over the three discount columns and the captions' second lines.
    const qreal x0 = 100 + 240 + 100 + 75;
    // x0 is 515, the sum of the four columns before the discount. The heading is 196 wide, the 60
    // + 70 + 70 of the three columns less a gap of 4, so a changed width in cols must be repeated
    // in these numbers.
    ReportControl& dc = h.addLabel(QStringLiteral("rlDescontoComercial"), {x0, 36, 196, 13}, QStringLiteral("DESCONTO COMERCIAL"));
    dc.setBold();
    dc.alignment = Qt::AlignHCenter | Qt::AlignTop;
    const char* segundas[] = {"Acima", "A Vista", "A Prazo"};
    // Left edges 515, 575 and 645 follow the same column widths, and each label is 4 narrower than
    // its column.
    const qreal xs[] = {x0, x0 + 60, x0 + 130};
    const qreal ws[] = {56, 66, 66};
    for (int i = 0; i < 3; ++i) {
        ReportControl& c = h.addLabel(QStringLiteral("rlCapLinha2_%1").arg(i + 1), {xs[i], 63, ws[i], 13}, QString::fromLatin1(segundas[i]));
        c.setBold();
        c.alignment = Qt::AlignRight | Qt::AlignTop;
    }
    // The callback captures the form, so the band must not print after the form is destroyed.
    d.beforePrint = [this](bool& print) { RLBand3BeforePrint(print); };
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 22);
    s.borders.top = true;
    Contagem(s, QStringLiteral("rlQuantidade"), 0, 4, QStringLiteral("Quantidade de Itens Selecionados : "));
}

void TfRelProdutosListagemDesc_Com::RLBand3BeforePrint(bool& /*print*/)
{
    using namespace rel_produtos;
    Report& r = RLReport();
    TClientDataSet* ds = dsRel.DataSet();
    TField* f = ds ? ds->FindField(QStringLiteral("DESCONTO_COMERCIAL")) : nullptr;
    // A missing data set, a missing field, a null, zero or a negative quantity all hide the cells;
    // a quantity of 1 shows them.
    const bool mostra = f && !f->IsNull() && f->AsMoney() > Money();
    // Visibility is written on each call, both ways, because the same three controls serve all
    // lines: if they were only ever hidden, one product without discount would blank the ones
    // after it. The print flag is left alone, so the line itself still prints.
    for (const char* n : {"rlQtd", "rlPrecoAV", "rlPrecoAP"}) r.control(QString::fromLatin1(n)).visible = mostra;
}
