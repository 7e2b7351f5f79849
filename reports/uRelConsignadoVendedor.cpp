/*
 * Builds the consignment reports of a salesperson and a product listing over datasets fetched by
 * name. A single consignment comes in two variants, both drawn by umConsignado, and the period's
 * items come in a detailed and a grouped listing. These two listings end in a summary block whose
 * labels and memos blocoResumo creates empty; PreencheTotais fills them afterwards through
 * PreencheResumoConsignado. The name tables at the top tie the two steps together, so a label
 * created under one index is filled under the same index. Other sums are worked out by the
 * report's own result controls.
 */
#include "reports/uRelConsignadoVendedor.h"
#include "platform/ClientDataSet.h"
#include "platform/Formats.h"
#include "data/reports/uDMRelClient.h"

namespace rel_consignado_vendedor {

// The order is a contract: entry i names the label that shows totais[i] and stands beside
// rotulosTotais[i]. Reordering the table moves figures under the wrong caption.
const char* const kTotais[] = {"rlTotal", "rlTotalPecas", "rlTotalPecasCusto", "rlTotalSaldo", "rlTotalPecasSaldo",
                               "rlTotalPecasSaldoCusto"};
// Entry i pairs with titulos[i] in blocoResumo and with linhas[i] in PreencheResumoConsignado, so
// the three must change together.
const char* const kMemos[] = {"RLMemoTipo", "RLMemoQtd", "RLMemoDev", "RLMemoAcerto", "RLMemoSaldo", "RLMemoSubtotal",
                              "RLMemoSubTotalCusto", "RLMemoVendedor"};

// The summary block: the six captions and the eight memos.
void blocoResumo(Report& r, const QString& banda, const QStringList& rotulosTotais)
{
    // The height covers the totals, the headings and the first line of the memos, which start at y
    // = 72.
    ReportBand& s = r.addBand(banda, BandKind::Summary, 150);
    s.borders.top = true;
    // Three totals to a row, two rows: i = 4 gives x = 10 + 1 * 250 = 260 and y = 4 + 1 * 16 = 20.
    // rotulosTotais must hold at least six captions, as it is indexed without a check.
    for (int i = 0; i < 6; ++i) {
        const qreal x = 10 + (i % 3) * 250, y = 4 + (i / 3) * 16;
        s.addLabel(QStringLiteral("rlCap") + QString::fromLatin1(kTotais[i]), {x, y, 120, 14}, rotulosTotais[i]);
        s.addLabel(QString::fromLatin1(kTotais[i]), {x + 122, y, 110, 14}, QString()).alignment = Qt::AlignRight | Qt::AlignTop;
    }
    s.addLabel(QStringLiteral("rlResumoOperacao"), {10, 40, 300, 14}, QStringLiteral("Resumo por Operação e Vendedor:"));
    // These headings hold accented letters and are read as UTF-8, unlike the plain control names,
    // which are read as Latin-1.
    const char* titulos[] = {"Operação", "Quantidade", "Devolvido", "Acerto", "Saldo", "Sub-Total", "Sub-Total Custo", "Vendedor"};
    for (int i = 0; i < 8; ++i) {
        const qreal x = 10 + i * 90;
        s.addLabel(QStringLiteral("rlTitMemo%1").arg(i), {x, 56, 88, 14}, QString::fromUtf8(titulos[i]));
        // Each memo is created one line high and grows with its text, as it receives one line per
        // summary row.
        s.addMemo(QString::fromLatin1(kMemos[i]), {x, 72, 88, 14}).autoStretch = true;
    }
}

}  // namespace rel_consignado_vendedor

using namespace rel_consignado_vendedor;

// Fills the block made by blocoResumo, so r must be a layout that has one. It may be called again:
// captions and memo lines are replaced, not added to.
void PreencheResumoConsignado(Report& r, const QStringList& totais, TClientDataSet& resumo)
{
    // Totals beyond the sixth are ignored, and a shorter list leaves the remaining labels as they
    // were.
    for (int i = 0; i < 6 && i < totais.size(); ++i) r.control(QString::fromLatin1(kTotais[i])).caption = totais[i];
    QStringList linhas[8];
    // A closed dataset is not an error: the eight lists stay empty and the memos are cleared.
    if (resumo.Active()) {
        // A missing or null field counts as zero and prints as "0.0" or "0.00". Skipping it would
        // shift the later lines of that memo away from their row.
        auto valor = [&resumo](const char* c) {
            TField* f = resumo.FindField(QString::fromLatin1(c));
            return f && !f->IsNull() ? f->AsMoney() : Money();
        };
        // Walks the caller's dataset itself and leaves it at the end, without returning to the row
        // it stood on.
        for (resumo.First(); !resumo.Eof(); resumo.Next()) {
            // A status of no known kind keeps its (empty) line: each memo's line i is the same row's.
            linhas[0] << TDMRelClient::TextoStatusConsignado(resumo.FieldByName(QStringLiteral("STATUS")).AsString());
            linhas[1] << FormatCurr(QStringLiteral("0.0"), valor("QUANTIDADE"));
            linhas[2] << FormatCurr(QStringLiteral("0.0"), valor("QUANT_DEVOLVIDA"));
            linhas[3] << FormatCurr(QStringLiteral("0.0"), valor("QTD_ACERTADO"));
            linhas[4] << FormatCurr(QStringLiteral("0.0"), valor("SALDO"));
            linhas[5] << FormatCurr(QStringLiteral("#,##0.00"), valor("SUBTOTAL"));
            linhas[6] << FormatCurr(QStringLiteral("#,##0.00"), valor("SUBTOTALCUSTO"));
            linhas[7] << resumo.FieldByName(QStringLiteral("VENDEDOR")).AsString().trimmed();
        }
    }
    for (int i = 0; i < 8; ++i) r.control(QString::fromLatin1(kMemos[i])).lines = linhas[i];
}

TfRelConsignadoVendedor::TfRelConsignadoVendedor(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelConsignadoVendedor"));
    // Both sources point at one dataset, so all three layouts read the same rows and share one
    // cursor.
    dsItens.SetDataSet(DataSetRelatorio(QStringLiteral("cdsVendedorConsigRel")));
    dsRel.SetDataSet(dsItens.DataSet());
    // One consignment for the salesperson (RLReport) and for the office (RLReportAdministrativa).
    umConsignado(RLReport(), QString(), QStringLiteral("Pré Venda / Consignado Vendedor -- ( Não é um Documento Fiscal )"), false);
    // The "Adm" suffix passed below goes into the band and control names, keeping them apart from
    // those of the salesperson's copy.
    Report& adm = AddLayout(QStringLiteral("RLReportAdministrativa"), QStringLiteral("rlSistema2"));
    adm.setDataSource(&dsRel);
    umConsignado(adm, QStringLiteral("Adm"), QStringLiteral("Pré Venda / Consignado Vendedor -- (Relatório Administrativo )"), true);

    // The period's items of the salesperson form.
    const QString m = QStringLiteral("#,##0.00"), q = QStringLiteral("0.0");
    Report& r = AddLayout(QStringLiteral("RLReportDetalhado"), QStringLiteral("rlSistema3"), true);
    r.setLandscape();
    // Any bands AddLayout put in are dropped, and the header and footer are added again now that
    // the page is landscape.
    r.bands.clear();
    AddCabecalhoEmpresa(r, QStringLiteral("RLBandHeaderReportDetalhado"));
    AddRodape(r, QStringLiteral("RLBandFooterReportDetalhado"), QStringLiteral("rlSistema3"), true);
    r.setDataSource(&dsItens);
    AddTitulo(r, QStringLiteral("RLBandTituloDetalhado"), QStringLiteral("rlTituloDetalhado"),
              QStringLiteral("Relatório de Consignado Vendedor"));
    // Kept in a variable because the widths are needed twice: by AddColunas, and by the loop
    // further down that places the sums under their columns.
    const std::vector<TColunaRel> colunas{
        {QStringLiteral("Numero :"), QStringLiteral("ID"), 50},
        {QStringLiteral("Data :"), QStringLiteral("DATA_SAIDA"), 62},
        {QStringLiteral("Vendedor"), QStringLiteral("VENDEDOR"), 110},
        {QStringLiteral("Fechado"), QStringLiteral("xFechado"), 44},
        {QStringLiteral("Cód.Barra"), QStringLiteral("CODBAR"), 85},
        {QStringLiteral("Descrição"), QStringLiteral("DESCRICAOLONGA"), 175},
        {QStringLiteral("Quantidade"), QStringLiteral("xQuantidade"), 55, q, Qt::AlignRight},
        {QStringLiteral("Preço"), QStringLiteral("PRECO"), 60, m, Qt::AlignRight},
        {QStringLiteral("Pr.Custo"), QStringLiteral("PRECOCUSTO"), 60, m, Qt::AlignRight},
        {QStringLiteral("Devolvida"), QStringLiteral("xQtdDevolvida"), 55, q, Qt::AlignRight},
        {QStringLiteral("Acerto"), QStringLiteral("xQtdAcerto"), 50, q, Qt::AlignRight},
        {QStringLiteral("Saldo"), QStringLiteral("xSaldoQtd"), 50, q, Qt::AlignRight},
        {QStringLiteral("Sub-Total"), QStringLiteral("xSubTotal"), 70, m, Qt::AlignRight},
        {QStringLiteral("Sub-Total Custo"), QStringLiteral("xSubTotalCustoSaldo"), 75, m, Qt::AlignRight}};
    AddColunas(r, QStringLiteral("Det"), colunas);
    blocoResumo(r, QStringLiteral("RLBandSumarioDetalhado"),
                {QStringLiteral("Total :"), QStringLiteral("Total peças :"), QStringLiteral("T.peças custo :"),
                 QStringLiteral("Total saldo :"), QStringLiteral("Total peças saldo :"), QStringLiteral("T. peças saldo custo  :")});
    ReportBand& s = r.band(QStringLiteral("RLBandSumarioDetalhado"));
    // Moves the whole summary block down by 20 to free a strip for the column sums, for example
    // the memos from y = 72 to 92. It must happen before the sums are added, or they would move
    // too.
    for (auto& c : s.controls) c->rect.translate(0, 20);
    s.height += 20;
    s.addLabel(QStringLiteral("rlCapTotalItensDet"), {0, 3, 60, 14}, QStringLiteral("Total :")).setBold();
    // Retraces the left edge of each column by adding up the widths. The step at the end of the
    // loop runs for unsummed columns too, or later sums would drift to the left.
    qreal x = 0;
    for (const TColunaRel& c : colunas) {
        for (const char* soma : {"xQuantidade", "xQtdDevolvida", "xQtdAcerto", "xSaldoQtd", "xSubTotal", "xSubTotalCustoSaldo"})
            if (c.field == QLatin1String(soma)) {
                // A sum starts 20 left of its column, for longer figures, and ends 4 before the
                // column's right edge: for xQuantidade x is 526 and the width 55, so it runs from
                // 506 to 577, with the next column at 581.
                ReportControl& t = s.addDBResult(QStringLiteral("rlSomaDet") + c.field, {x - 20, 3, c.width + 16, 14}, c.field,
                                                 ResultKind::Sum, c.mask);
                t.alignment = Qt::AlignRight | Qt::AlignTop;
                t.setBold();
            }
        x += c.width;
    }
}

// Draws one consignment: heading and captions in a column header band, a line per item, then the
// totals. The suffix s is added to every band and control name. administrativo adds the cost price
// and the cost totals; without it the sheet ends with the salesperson's name and a signature line.
void TfRelConsignadoVendedor::umConsignado(Report& r, const QString& s, const QString& titulo, bool administrativo)
{
    const QString m = QStringLiteral("#,##0.00"), q = QStringLiteral("0.0");
    // The 76 of height hold the title at 3, two lines of heading fields at 22 and 38, and column
    // captions at 54 and 64.
    ReportBand& t = r.addBand(QStringLiteral("RLBandTitulo") + s, BandKind::ColumnHeader, 76);
    t.borders.bottom = true;
    ReportControl& tt = t.addLabel(QStringLiteral("rlTitulo") + s, {0, 3, LarguraUtil(r), 16}, titulo);
    tt.setBold();
    tt.alignment = Qt::AlignHCenter | Qt::AlignTop;
    // Each entry gives caption, field, left edge, caption width and value width. The value starts
    // 2 after the caption: for the salesperson's code that is 0 + 52 + 2 = 54.
    const struct { const char* cap; const char* campo; qreal x, wc, w; } cab[] = {
        {"Numero :", "ID", 0, 52, 60}, {"Data :", "DATA_SAIDA", 130, 36, 70}, {"Horas :", "HORA_SAIDA", 250, 42, 60},
        {"Vendedor:", "ID_VENDEDOR", 0, 52, 40}, {"", "VENDEDOR", 100, 0, 300}, {"Fechado -", "xFechado", 420, 56, 40}};
    int i = 0;
    for (const auto& c : cab) {
        const qreal y = i < 3 ? 22 : 38;
        // The salesperson's name has no caption of its own, as it follows the code on the same
        // line. The index still advances, because it also decides which line an entry goes on.
        if (*c.cap) t.addLabel(QStringLiteral("rlCap%1%2").arg(s).arg(i), {c.x, y, c.wc, 14}, QString::fromUtf8(c.cap)).setBold();
        t.addDBText(QStringLiteral("RLDBCab%1%2").arg(s, QString::fromLatin1(c.campo)), {c.x + c.wc + 2, y, c.w, 14},
                    QString::fromLatin1(c.campo));
        ++i;
    }
    // The captions, two lines where the value needs them.
    struct Col {
        const char* l1;
        // Empty when the caption fits on one line; the second label is then not created.
        const char* l2;
        const char* campo;
        qreal w;
        // Marks a value that is right-aligned and printed with a number mask; the others are
        // left-aligned and unmasked.
        bool numero;
    };
    // The description gives up 50 in the administrative copy to make room for the 55 of the cost
    // price, so the table is 680 wide there against 675 in the other.
    std::vector<Col> cols{{"Cód.Barra", "", "CODBAR", 85, false},
                          {"Descrição", "", "DESCRICAOLONGA", administrativo ? 150.0 : 200.0, false},
                          {"Quantidade", "", "xQuantidade", 55, true},
                          {"Preço", "Venda", "PRECO", 55, true}};
    if (administrativo) cols.push_back({"Preço", "Custo", "PRECOCUSTO", 55, true});
    // Added after the optional cost column so that it lands beside the sale price. The Sub-Total
    // column reads xSubTotalCusto in the administrative copy and xSubTotal in the salesperson's.
    cols.insert(cols.end(), {{"Quant.", "Devolvida", "xQtdDevolvida", 55, true},
                             {"Acerto", "", "xQtdAcerto", 45, true},
                             {"Quant.", "Saldo", "xSaldoQtd", 45, true},
                             {"Sub-Total", "", administrativo ? "xSubTotalCusto" : "xSubTotal", 65, true},
                             {"Status", "", "xStatus", 70, false}});
    ReportBand& d = r.addBand(QStringLiteral("RLBandDetalhe") + s, BandKind::Detail, 15);
    qreal x = 0;
    int n = 0;
    // Remembers where each field's column starts, since the sums are placed only after the summary
    // band exists and the columns differ between the two copies.
    std::vector<std::pair<QString, qreal>> posicoes;
    for (const Col& c : cols) {
        const QString campo = QString::fromLatin1(c.campo);
        const Qt::Alignment a = (c.numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        ++n;
        ReportControl& c1 = t.addLabel(QStringLiteral("rlCol%1%2").arg(s).arg(n), {x, 54, c.w - 4, 10}, QString::fromUtf8(c.l1));
        c1.setBold();
        c1.alignment = a;
        if (*c.l2) {
            ReportControl& c2 = t.addLabel(QStringLiteral("rlCol%1%2b").arg(s).arg(n), {x, 64, c.w - 4, 10}, QString::fromUtf8(c.l2));
            c2.setBold();
            c2.alignment = a;
        }
        // Picks the mask by field name: xQuantidade, xQtdDevolvida, xQtdAcerto and xSaldoQtd get
        // one decimal, other numbers the money format. A new quantity field outside these names
        // would print as money.
        const bool quantidade = campo.startsWith(QLatin1String("xQ")) || campo == QLatin1String("xSaldoQtd");
        d.addDBText(QStringLiteral("RLDB%1%2").arg(s, campo), {x, 1, c.w - 4, 13}, campo, c.numero ? (quantidade ? q : m) : QString())
            .alignment = a;
        posicoes.push_back({campo, x});
        x += c.w;
    }
    ReportBand& b = r.addBand(QStringLiteral("RLBandSumario") + s, BandKind::Summary, administrativo ? 110 : 120);
    b.borders.top = true;
    b.addLabel(QStringLiteral("rlCapTotalItens") + s, {0, 4, 60, 14}, QStringLiteral("Total :")).setBold();
    // Only quantities are summed under their columns; the money totals are in the lines below. A
    // sum starts 10 left of its column and is 56 wide: xQuantidade in the salesperson's copy
    // starts at 285, so its sum runs from 275 to 331.
    for (const auto& [campo, px] : posicoes)
        for (const char* soma : {"xQuantidade", "xQtdDevolvida", "xQtdAcerto", "xSaldoQtd"})
            if (campo == QLatin1String(soma)) {
                ReportControl& c = b.addDBResult(QStringLiteral("rlSoma") + s + campo, {px - 10, 4, 56, 14}, campo, ResultKind::Sum, q);
                c.alignment = Qt::AlignRight | Qt::AlignTop;
                c.setBold();
            }
    // The consignment's stored totals.
    const struct { const char* cap; const char* campo; } guardados[] = {
        {administrativo ? "Total Pr.Venda  :" : "Total :", "TOTAL"},
        {"Total Peças :", "TOTAL_PECAS"},
        {administrativo ? "Total Pr.Venda Saldo :" : "Total Saldo :", "TOTAL_SALDO"},
        {"Total Peças Saldo :", "TOTAL_PECAS_SALDO"}};
    int k = 0;
    for (const auto& g : guardados) {
        // Two to a line: k = 3 gives gx = 300 and gy = 24 + 16 = 40.
        const qreal gx = (k % 2) * 300, gy = 24 + (k / 2) * 16;
        b.addLabel(QStringLiteral("rlCapGuardado%1%2").arg(s).arg(k), {gx, gy, 130, 14}, QString::fromUtf8(g.cap)).setBold();
        // The piece counts are told from the money totals by "PECAS" in the field name, which
        // selects the one-decimal mask.
        const bool pecas = QByteArray(g.campo).contains("PECAS");
        b.addDBText(QStringLiteral("RLDB%1%2").arg(s, QString::fromLatin1(g.campo)), {gx + 132, gy, 110, 14},
                    QString::fromLatin1(g.campo), pecas ? q : m)
            .alignment = Qt::AlignRight | Qt::AlignTop;
        ++k;
    }
    if (administrativo) {
        // The cost totals are summed from the items, unlike the four above. Their caption is set
        // on the result control itself, so they need no separate label.
        b.addDBResult(QStringLiteral("rlTotalCusto") + s, {0, 60, 260, 14}, QStringLiteral("xSubTotalCusto"), ResultKind::Sum, m).caption =
            QStringLiteral("Total Custo :");
        b.addDBResult(QStringLiteral("rlTotalCustoSaldo") + s, {300, 60, 280, 14}, QStringLiteral("xSubTotalCustoSaldo"),
                      ResultKind::Sum, m)
            .caption = QStringLiteral("Total Custo Saldo :");
    } else {
        b.addDBText(QStringLiteral("RLDBNomeVendedor") + s, {0, 66, 400, 14}, QStringLiteral("VENDEDOR"));
        b.addLabel(QStringLiteral("rlAssinatura") + s, {0, 92, 400, 14},
                   QStringLiteral("Assinatura Vendedor :__________________________"));
    }
}

// Only the detailed layout has the summary block; the two single-consignment layouts have none of
// the labels this fills.
void TfRelConsignadoVendedor::PreencheTotais(const QStringList& totais, TClientDataSet& resumo)
{
    PreencheResumoConsignado(Layout(QStringLiteral("RLReportDetalhado")), totais, resumo);
}

TfRelConsignadoVendedorItemAgrupado::TfRelConsignadoVendedorItemAgrupado(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelConsignadoVendedorItemAgrupado"));
    // The grouped rows come from a dataset that the product listing below uses too, so both forms
    // move the same cursor.
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsVendedorConsigRelAgrupado")));
    Report& r = RLReport();
    // The page is turned before the title and columns are added; the columns add up to 910, more
    // than an upright A4 page holds at 96 dpi.
    r.setLandscape();
    r.setDataSource(&dsRel);
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Relatório de Consignado Vendedor - Agrupado"));
    AddColunas(r, QStringLiteral("Agr"),
               {{QStringLiteral("Status"), QStringLiteral("xStatus"), 70},
                {QStringLiteral("Cód.Barra"), QStringLiteral("CODBAR"), 90},
                {QStringLiteral("Descrição"), QStringLiteral("DESCRICAOLONGA"), 230},
                {QStringLiteral("Quantidade"), QStringLiteral("QUANTIDADE"), 60, QStringLiteral("0.0"), Qt::AlignRight},
                {QStringLiteral("Devolvida"), QStringLiteral("QUANT_DEVOLVIDA"), 60, QStringLiteral("0.0"), Qt::AlignRight},
                {QStringLiteral("Acerto Quant."), QStringLiteral("QTD_ACERTADO"), 60, QStringLiteral("0.0"), Qt::AlignRight},
                {QStringLiteral("Saldo Quant."), QStringLiteral("SALDO"), 60, QStringLiteral("0.0"), Qt::AlignRight},
                {QStringLiteral("Sub-Total Venda"), QStringLiteral("SUBTOTAL"), 80, QStringLiteral("#,##0.00"), Qt::AlignRight},
                {QStringLiteral("Sub-Total Custo"), QStringLiteral("SUBTOTALCUSTO"), 80, QStringLiteral("#,##0.00"), Qt::AlignRight},
                {QStringLiteral("Vendedor:"), QStringLiteral("VENDEDOR"), 120}});
    blocoResumo(r, QStringLiteral("RLBandSumario"),
                {QStringLiteral("Total :"), QStringLiteral("Total peças :"), QStringLiteral("T.peças custo :"),
                 QStringLiteral("Total saldo :"), QStringLiteral("Total peças saldo :"), QStringLiteral("T. peças saldo custo  :")});
    // Shares the line at y = 40 with the heading of the summary, to the right of it.
    r.band(QStringLiteral("RLBandSumario")).addLabel(QStringLiteral("rlTotalGeral"), {560, 40, 100, 14}, QStringLiteral("Total Geral :"));
}

// Fills the block in RLReport, where this form's constructor put it.
void TfRelConsignadoVendedorItemAgrupado::PreencheTotais(const QStringList& totais, TClientDataSet& resumo)
{
    PreencheResumoConsignado(RLReport(), totais, resumo);
}

TfRelProdutosListagemDesc_Com_Consig::TfRelProdutosListagemDesc_Com_Consig(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelProdutosListagemDesc_Com_Consig"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsVendedorConsigRelAgrupado")));
    Report& r = RLReport();
    r.setDataSource(&dsRel);
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QString());
    // Makes room for the extra line below, which runs from 26 to 40.
    t.height = 44;
    // Created empty and hidden: it prints only if its text is set and it is made visible after
    // construction. The title above starts empty as well.
    t.addLabel(QStringLiteral("rlTextoConsig"), {0, 26, 500, 14}, QString()).visible = false;
    AddColunas(r, QStringLiteral("Desc"),
               {{QStringLiteral("Código de Barra"), QStringLiteral("CODBAR"), 100},
                {QStringLiteral("Descrição Longa"), QStringLiteral("DESCRICAOLONGA"), 300},
                {QStringLiteral("Ref.Fabricante"), QStringLiteral("REFFABRICANTE"), 110},
                {QStringLiteral("Pr.Venda"), QStringLiteral("PRVENDA"), 80, QStringLiteral("#,##0.00"), Qt::AlignRight}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumarioDesc"), BandKind::Summary, 20);
    // Counts over CODBAR instead of adding up a value, with the wording carried by the result
    // control's caption.
    s.addDBResult(QStringLiteral("rlQtdItens"), {0, 3, 300, 14}, QStringLiteral("CODBAR"), ResultKind::Count).caption =
        QStringLiteral("Quantidade de Itens Selecionados : ");
}
