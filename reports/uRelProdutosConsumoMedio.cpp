/*
 * Builds a product list with stock, consumption and total columns, closed by three sums. One
 * column list drives both the header with its detail and the sums below, so a changed width moves
 * captions, values and totals together. The dataset is fetched by name and bound before the layout
 * is made.
 */
#include "reports/uRelProdutosConsumoMedio.h"

#include "reports/RelProdutosLayouts.h"


TfRelProdutosConsumoMedio::TfRelProdutosConsumoMedio(QObject* owner) : TfFormBaseRelatorio(owner)
{
    using namespace rel_produtos;
    setObjectName(QStringLiteral("fRelProdutosConsumoMedio"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelProdutos")));
    Report& r = RLReport();
    // The report's title comes from Caption() and differs from the heading printed on the page.
    r.title = Caption();
    const QString consumo = QStringLiteral("0.00");
    // Widths add up to 710. The three text columns take 435, which is where the stock column and
    // its sum begin, well clear of the 150 wide total label.
    const std::vector<TCol> cols{{QStringLiteral("Código de Barra"), QStringLiteral("CODBAR"), 105},
                                 {QStringLiteral("Descrição Curta"), QStringLiteral("DESCRICAOECF"), 200},
                                 {QStringLiteral("Setor"), QStringLiteral("SETOR"), 130},
                                 {QStringLiteral("Estoque"), QStringLiteral("ESTOQUE"), 85, kQuantidade},
                                 {QStringLiteral("Consumo"), QStringLiteral("CONSUMO_MEDIO"), 95, consumo},
                                 {QStringLiteral("Total"), QStringLiteral("TOTAL_CONSUMO"), 95, consumo}};
    ReportBand& h = r.addBand(QStringLiteral("RLBandColunas"), BandKind::ColumnHeader, 40);
    h.borders.bottom = true;
    ReportControl& t = h.addLabel(QStringLiteral("rlTitulo"), {0, 2, LarguraUtil(r), 16},
                                  QStringLiteral("Listagem de Consumo Médio - Matéria Prima"));
    t.setBold();
    t.alignment = Qt::AlignHCenter | Qt::AlignTop;
    ReportBand& d = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
    // Captions start at 22, below the title line that ends at 18.
    ColunasProduto(h, 22, d, QString(), cols);
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 22);
    s.borders.top = true;
    Rotulo(s, QStringLiteral("rlTotalGeral"), 0, 4, 150, QStringLiteral("Total Geral : "));
    // Each entry names the column to stand under and then the field to sum, so ESTOQUE gives the
    // position while xEstoque gives the value.
    SomasSob(s, 4, cols, QString(),
             {{QStringLiteral("ESTOQUE"), QStringLiteral("xEstoque"), kQuantidade},
              {QStringLiteral("CONSUMO_MEDIO"), QStringLiteral("xConsumo_Medio"), consumo},
              {QStringLiteral("TOTAL_CONSUMO"), QStringLiteral("xTotal_Consumo"), consumo}});
}
