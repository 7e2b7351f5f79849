/*
 * Builds two views of the same purchases, both reading cdsRelItensComprados through dsRel:
 * RLReport groups the products under each supplier, and RlItemCompradosItem is a flat landscape
 * list with the supplier as a column. Totais draws the total lines of both, so their captions,
 * masks and alignment stay alike. Its callers must pass the left edges of their quantity and value
 * columns, or the totals will not stand under the figures they add up.
 */
#include "reports/uRelItensMaisComprados.h"

#include "data/reports/uDMRelClient.h"

namespace rel_itens_comprados {

const QColor kNavy(0, 0, 128);

// Adds a caption and two sums to a footer band. The caption is 250 wide and starts 260 before the
// quantity, so with xQtde 440 it runs from 180 to 430 and leaves a gap of 10. The suffix keeps
// control names distinct when one layout has several total lines, as with rlTotalQtdeFornecedor
// and rlTotalQtdeGeral.
void Totais(ReportBand& b, const QString& sufixo, const QString& rotulo, qreal xQtde, qreal xValor, bool navy)
{
    ReportControl& l = b.addLabel(QStringLiteral("rlTotal") + sufixo, {xQtde - 260, 3, 250, 14}, rotulo).setBold();
    l.alignment = Qt::AlignRight | Qt::AlignTop;
    // The sums read xQtdeCompra and xValorTotal, while the detail lines print QTDECOMPRA and
    // VALORTOTAL, so the dataset has to provide both pairs.
    ReportControl& q = b.addDBResult(QStringLiteral("rlTotalQtde") + sufixo, {xQtde, 3, 80, 14}, QStringLiteral("xQtdeCompra"),
                                     ResultKind::Sum, QStringLiteral("0.0"))
                           .setBold();
    q.alignment = Qt::AlignRight | Qt::AlignTop;
    ReportControl& v = b.addDBResult(QStringLiteral("rlTotalValor") + sufixo, {xValor, 3, 90, 14}, QStringLiteral("xValorTotal"),
                                     ResultKind::Sum, QStringLiteral("#,##0.00"))
                           .setBold();
    v.alignment = Qt::AlignRight | Qt::AlignTop;
    if (navy) {
        l.setColor(kNavy);
        q.setColor(kNavy);
        v.setColor(kNavy);
    }
}

}  // namespace rel_itens_comprados

namespace ric = rel_itens_comprados;

TfRelItensMaisComprados::TfRelItensMaisComprados(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelItensMaisComprados"));
    // One binding feeds both layouts; rebinding dsRel changes the two of them together.
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelItensComprados")));
    {
        Report& r = RLReport();
        ReportBand& c = r.addBand(QStringLiteral("RLBandColunas"), BandKind::ColumnHeader, 54);
        c.addLabel(QStringLiteral("RLLabelTitulo"), {0, 0, 500, 16},
                   QStringLiteral("Listagem de Produtos Comprados Por Fornecedor - Resumido"))
            .setBold();
        c.addLabel(QStringLiteral("rlPeriodo"), {0, 20, 700, 14}, QStringLiteral("Perido de Compras :"));
        c.addLabel(QStringLiteral("rlOutros"), {0, 36, 700, 14}, QString());
        // Grouping by the supplier's ID keeps two suppliers with the same RAZAOSOCIAL apart.
        r.addGroup(QStringLiteral("RLGroupFornecedor"), QStringLiteral("ID_FORNECEDOR"));
        // The product, quantity and value captions belong to the supplier's header, so they are
        // printed anew for each supplier. Their left edges, 4, 440 and 530, must match those of
        // the detail band below.
        ReportBand& g = r.addBand(QStringLiteral("RLBandFornecedor"), BandKind::GroupHeader, 38, QStringLiteral("RLGroupFornecedor"));
        g.borders = {true, true, true, true};
        g.addLabel(QStringLiteral("RLLabelFornecedor"), {4, 2, 80, 14}, QStringLiteral("Fornecedor:")).setBold();
        g.addDBText(QStringLiteral("RLDBRazaoSocial"), {86, 2, 500, 14}, QStringLiteral("RAZAOSOCIAL")).setBold().setColor(ric::kNavy);
        g.addLabel(QStringLiteral("RLLabelProduto"), {4, 20, 300, 14}, QStringLiteral("Produto")).setBold();
        g.addLabel(QStringLiteral("RLLabelQuantidade"), {440, 20, 80, 14}, QStringLiteral("Quantidade")).setBold().alignment =
            Qt::AlignRight | Qt::AlignTop;
        g.addLabel(QStringLiteral("RLLabelValor"), {530, 20, 90, 14}, QStringLiteral("Valor")).setBold().alignment =
            Qt::AlignRight | Qt::AlignTop;
        ReportBand& d = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 16);
        d.borders = {false, true, true, true};
        d.addDBText(QStringLiteral("RLDBDescricao"), {4, 1, 430, 14}, QStringLiteral("DESCRICAOLONGA"));
        d.addDBText(QStringLiteral("RLDBQtde"), {440, 1, 80, 14}, QStringLiteral("QTDECOMPRA"), QStringLiteral("0.0")).alignment =
            Qt::AlignRight | Qt::AlignTop;
        d.addDBText(QStringLiteral("RLDBValor"), {530, 1, 90, 14}, QStringLiteral("VALORTOTAL"), QStringLiteral("#,##0.00")).alignment =
            Qt::AlignRight | Qt::AlignTop;
        ReportBand& gf = r.addBand(QStringLiteral("RLBandTotalFornecedor"), BandKind::GroupFooter, 22, QStringLiteral("RLGroupFornecedor"));
        // The 440 and 530 repeat the left edges of the detail's quantity and value, so the three
        // places have to be changed together.
        ric::Totais(gf, QStringLiteral("Fornecedor"), QStringLiteral("Total Geral Fornecedor : "), 440, 530, false);
        ReportBand& s = r.addBand(QStringLiteral("RLBandTotalGeral"), BandKind::Summary, 22);
        s.borders = {true, true, true, true};
        ric::Totais(s, QStringLiteral("Geral"), QStringLiteral("Total Geral : "), 440, 530, true);
    }
    {
        Report& r = AddLayout(QStringLiteral("RlItemCompradosItem"), QStringLiteral("rlSistema1"));
        r.setLandscape();
        r.setDataSource(&dsRel);
        ReportBand& t = r.addBand(QStringLiteral("RLBandTituloItem"), BandKind::ColumnHeader, 72);
        t.addLabel(QStringLiteral("RLLabel7"), {0, 0, 500, 16}, QStringLiteral("Listagem de Produtos Comprados Por Produto - Resumido"))
            .setBold();
        // RLLabel8 and RLLabel9 sit at the same heights as rlPeriodo and rlOutros in the first
        // layout but are separate controls; text set on one pair does not show on the other.
        t.addLabel(QStringLiteral("RLLabel8"), {0, 20, 900, 14}, QStringLiteral("Perido de Compras :"));
        t.addLabel(QStringLiteral("RLLabel9"), {0, 36, 900, 14}, QString());
        ReportBand& d = r.addBand(QStringLiteral("RLBandDetalheItem"), BandKind::Detail, 16);
        d.borders = {false, true, true, true};
        // Captions and values are both placed from this table, so the order of its rows is the
        // order of the columns and a new row needs no other coordinates.
        const struct {
            const char *titulo, *campo, *mascara;
            qreal largura;
        } colunas[] = {{"Produto", "DESCRICAOLONGA", "", 300}, {"Fornecedor", "RAZAOSOCIAL", "", 230}, {"Setor", "SETOR", "", 110},
                       {"Sub-Setor", "SUBSETOR", "", 110},   {"Quantidade", "QTDECOMPRA", "0.0", 80}, {"Valor", "VALORTOTAL", "#,##0.00", 90}};
        qreal x = 4;
        qreal xQtde = 0, xValor = 0;
        for (const auto& c : colunas) {
            // A column with a mask is taken as a number and aligned right, caption and value
            // alike; one without a mask is aligned left.
            const bool numero = *c.mascara != 0;
            const Qt::Alignment al = (numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
            t.addLabel(QStringLiteral("RLTit%1").arg(QString::fromLatin1(c.campo)), {x, 54, c.largura - 4, 14}, QString::fromLatin1(c.titulo))
                    .setBold()
                    .alignment = al;
            d.addDBText(QStringLiteral("RLDBItem%1").arg(QString::fromLatin1(c.campo)), {x, 1, c.largura - 4, 14},
                        QString::fromLatin1(c.campo), QString::fromLatin1(c.mascara))
                .alignment = al;
            // The left edges of the two summed columns are noted for the total line. With the
            // present widths the quantity starts at 4 + 300 + 230 + 110 + 110 = 754 and the value
            // at 834. Wrapping the names in QLatin1String compares their text; a plain comparison
            // of the pointers would compare addresses.
            if (QLatin1String(c.campo) == QLatin1String("QTDECOMPRA")) xQtde = x;
            if (QLatin1String(c.campo) == QLatin1String("VALORTOTAL")) xValor = x;
            x += c.largura;
        }
        ReportBand& s = r.addBand(QStringLiteral("RLBandTotalItem"), BandKind::Summary, 22);
        s.borders = {true, true, true, true};
        // If either column were renamed in the table without changing the tests above, its edge
        // would stay 0 and its total would move to the left margin.
        ric::Totais(s, QStringLiteral("Item"), QStringLiteral("Total Geral : "), xQtde, xValor, true);
    }
}
