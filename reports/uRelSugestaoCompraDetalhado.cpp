/*
 * Builds a landscape purchase suggestion listing from two tables, one for the columns and one for
 * the totals. The constructor walks the first to place headings and values side by side, then the
 * second to put each sum under its column. UsaEstoqueLocal later points the suggestion columns and
 * their sums at other fields without rebuilding anything, so the control names in the tables and
 * in that method must agree.
 */
#include "reports/uRelSugestaoCompraDetalhado.h"

#include "data/reports/uDMRelClient.h"

namespace rel_sugestao_compra {

// Drives both the heading and the detail value of a column.
struct Coluna {
    // Name of the detail control; the headings add Tit and Tit2 to it.
    const char* nome;
    const char* titulo;
    // Second heading line; an empty text means none, and null is not allowed because the first
    // character is read.
    const char* titulo2;
    const char* campo;
    // Includes a gap of 3 to the next column, which is taken off the controls.
    qreal largura;
    const char* mascara;
    bool direita;
    bool negrito;
};

// The order here is the order on paper. The widths add up to 865, within the 890 used by the
// heading lines, so a wider column leaves only 25 to spare.
const Coluna kColunas[] = {
    {"rlCodBar", "Cod. Barras", "", "CODBAR", 85, "", false, false},
    {"rlDescricao", "Descrição", "", "DESCRICAOLONGA", 230, "", false, false},
    {"rlPrCusto", "Pr. Custo", "", "PRCUSTO", 55, "#,##0.00", true, false},
    {"rlPrVenda", "Pr. Venda", "", "PRVENDA", 55, "#,##0.00", true, false},
    {"rlMarkup", "Mark-Up", "", "xMarkup", 60, "0.00 %", true, false},
    {"rlEstoque", "Estoque", "", "ESTOQUE", 50, "0.0", true, false},
    {"rlEstLocal", "Estoque", "Local", "ESTLOCAL", 50, "0.0", true, false},
    {"rlEstConsignado", "Estoque", "Consignado", "ESTCONSIGNADO", 60, "0.0", true, false},
    {"rlEstoqueMin", "Estoque", "Minímo", "ESTOQUEMIN", 50, "0.0", true, false},
    {"rlSugestaoXXX", "Sugestão", "", "xSugestao", 55, "0.0", true, true},
    {"rlAcrescimoXXX", "Acréscimo", "", "xAcrescimo", 55, "0.0", true, false},
    {"rlSugestaoAcrescimoXXX", "Acrécimo +", "Sugestão", "xSomaAcresSugestao", 60, "0.0", true, true},
};

// The summary sums: control, field, column.
const char* const kTotais[][3] = {{"rlTotalEstoque", "xEstoque", "rlEstoque"},
                                  {"rlTotalEstLocal", "xEstLocal", "rlEstLocal"},
                                  {"rlTotalEstConsignado", "xEstConsignado", "rlEstConsignado"},
                                  {"rlTotalSugestao", "xSugestao", "rlSugestaoXXX"},
                                  {"rlTotalSomaAcresSugestao", "xSomaAcresSugestao", "rlSugestaoAcrescimoXXX"}};

}  // namespace rel_sugestao_compra

namespace rsc = rel_sugestao_compra;

TfRelSugestaoCompraDetalhado::TfRelSugestaoCompraDetalhado(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelSugestaoCompraDetalhado"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelSugestaoCompra")));
    Report& r = RLReport();
    r.setLandscape();
    const QColor navy(0, 0, 128);
    ReportBand& c = r.addBand(QStringLiteral("RLBandColunas"), BandKind::ColumnHeader, 96);
    c.addLabel(QStringLiteral("RLTitulo"), {0, 0, 420, 16}, QStringLiteral("Relatório de Sugestão de Compra - Detalhado"))
        .setBold()
        .setColor(navy);
    // This caption and the two below are created empty; they have names so that they can be found
    // and filled before printing.
    c.addLabel(QStringLiteral("rlManeiraDeCalculo"), {430, 0, 460, 16}, QString()).setBold().setColor(Qt::blue).alignment =
        Qt::AlignRight | Qt::AlignTop;
    c.addLabel(QStringLiteral("RLPeriodo"), {0, 20, 890, 14}, QString());
    c.addLabel(QStringLiteral("rlAcrescimo"), {0, 38, 500, 14}, QString()).setBold();
    ReportBand& d = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 16);
    qreal x = 0;
    // Each column starts where the previous one ended: the description is at 85 with a width of
    // 227, and the cost price follows at 315.
    for (const rsc::Coluna& k : rsc::kColunas) {
        const Qt::Alignment al = (k.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        c.addLabel(QStringLiteral("%1Tit").arg(QString::fromLatin1(k.nome)), {x, 60, k.largura - 3, 14}, QString::fromUtf8(k.titulo))
                .setBold()
                .alignment = al;
        if (*k.titulo2)
            c.addLabel(QStringLiteral("%1Tit2").arg(QString::fromLatin1(k.nome)), {x, 76, k.largura - 3, 14},
                       QString::fromUtf8(k.titulo2))
                    .setBold()
                    .alignment = al;
        ReportControl& v = d.addDBText(QString::fromLatin1(k.nome), {x, 1, k.largura - 3, 14}, QString::fromLatin1(k.campo),
                                       QString::fromLatin1(k.mascara));
        v.alignment = al;
        if (k.negrito) v.setBold();
        x += k.largura;
    }
    c.borders.bottom = true;
    ReportBand& s = r.addBand(QStringLiteral("RLBandTotais"), BandKind::Summary, 22);
    s.borders.top = true;
    s.addLabel(QStringLiteral("rlTotaisSugestao"), {0, 4, 200, 14}, QStringLiteral("Totais Sugestão:")).setBold().setColor(navy);
    for (const auto& t : rsc::kTotais) {
        // Position and width come from the detail control, so this loop must follow the one that
        // creates the columns. The stock total, for example, lands at 485 with a width of 47.
        const ReportControl& col = r.control(QString::fromLatin1(t[2]));
        s.addDBResult(QString::fromLatin1(t[0]), {col.rect.x(), 4, col.rect.width(), 14}, QString::fromLatin1(t[1]), ResultKind::Sum,
                      QStringLiteral("0.0"))
                .setBold()
                .setColor(navy)
                .alignment = Qt::AlignRight | Qt::AlignTop;
    }
}

// Chooses between the fields based on total stock and those based on local stock. It sets every
// affected control in both cases, so it can be called repeatedly and switched back, but it has to
// be called before the report is printed.
void TfRelSugestaoCompraDetalhado::UsaEstoqueLocal(bool local)
{
    Report& r = RLReport();
    r.control(QStringLiteral("rlSugestaoXXX")).dataField = local ? QStringLiteral("xSugestaoEstLocal") : QStringLiteral("xSugestao");
    // The increase column has no sum in the summary, so only the detail control changes.
    r.control(QStringLiteral("rlAcrescimoXXX")).dataField = local ? QStringLiteral("xAcrescimoEstLocal") : QStringLiteral("xAcrescimo");
    r.control(QStringLiteral("rlSugestaoAcrescimoXXX")).dataField =
        local ? QStringLiteral("xSomaAcresSugestaoEstLocal") : QStringLiteral("xSomaAcresSugestao");
    // The sums must follow their columns; otherwise the total would add up a field other than the
    // one shown above it.
    r.control(QStringLiteral("rlTotalSugestao")).dataField = local ? QStringLiteral("xSugestaoEstLocal") : QStringLiteral("xSugestao");
    r.control(QStringLiteral("rlTotalSomaAcresSugestao")).dataField =
        local ? QStringLiteral("xSomaAcresSugestaoEstLocal") : QStringLiteral("xSomaAcresSugestao");
}
