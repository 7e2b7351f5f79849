/*
 * Lays out three sales reports, each built whole in its constructor: dataset, title, columns, then
 * the summary. The best sellers and the profit report share the helpers Colore and Resumo, which
 * find or name controls after the dataset field, so the columns must be added before colouring and
 * the sums before anything looks them up. The ABC curve has its own summary and works out shares
 * while printing, in handlers that keep a running state in the form's public fields.
 */
#include "reports/uRelVendasAdm.h"

#include <cmath>

#include "platform/ClientDataSet.h"
#include "platform/Formats.h"
#include "data/reports/uDMRelClient.h"

namespace rel_vendas_adm {

// The summary: "Quantidade de Itens Selecionados : " with the row count, "Total  Geral : " and
// the sums (or averages) of the named columns under their detail columns.
ReportBand& Resumo(Report& r, const std::vector<TColunaRel>& colunas, const QStringList& somas, const QStringList& medias)
{
    // The band holds two rows: the count at height 4 and the totals at height 20, level with their
    // label.
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 40);
    s.borders.top = true;
    ReportControl& q = s.addDBResult(QStringLiteral("rlQuantidade"), {0, 4, 320, 14}, QString(), ResultKind::Count);
    q.caption = QStringLiteral("Quantidade de Itens Selecionados : ");
    q.setBold();
    s.addLabel(QStringLiteral("rlTotalGeral"), {0, 20, 80, 14}, QStringLiteral("Total  Geral : ")).setBold();
    // x follows the left edge of the detail columns. In the profit report xsald_lucro starts at
    // 610 and is 60 wide; LUCRO has no total, but its 55 still count, so the total of
    // xqtde_vendido lands at 725.
    qreal x = 0;
    for (const TColunaRel& c : colunas) {
        // A field named in both lists gets the average, because media is tested first when the
        // kind is chosen. The control is named "rlTotal" plus the field, a name the best sellers
        // report later uses to find two of the sums.
        const bool soma = somas.contains(c.field), media = medias.contains(c.field);
        if (soma || media)
            s.addDBResult(QStringLiteral("rlTotal") + c.field, {x, 20, c.width - 4, 14}, c.field,
                          media ? ResultKind::Average : ResultKind::Sum, QStringLiteral("#,##0.00"))
                .alignment = Qt::AlignRight | Qt::AlignTop;
        x += c.width;
    }
    return s;
}

// Colours the detail controls bound to one field and makes them bold unless told otherwise. It
// looks the band up by name, so it must run after AddColunas. The loop does not stop at the first
// match, and a field that no control shows changes nothing.
void Colore(Report& r, const QString& campo, const QColor& cor, bool negrito = true)
{
    ReportBand& d = r.band(QStringLiteral("RLBandDetalhe"));
    for (auto& c : d.controls)
        if (c->dataField == campo) {
            c->setColor(cor);
            if (negrito) c->setBold();
        }
}

}  // namespace rel_vendas_adm

namespace rva = rel_vendas_adm;

TfRelItensMaisVendidos::TfRelItensMaisVendidos(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelItensMaisVendidos"));
    Report& r = RLReport();
    r.setLandscape();
    r.setDataSource(&dsRel);
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsItensMaisVendido")));
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"),
                              QStringLiteral("Listagem de Produtos mais vendidos"));
    // The three lines start empty. Each is placed at the current bottom of the title band, which
    // then grows by 15, so they stack under the title instead of overlapping.
    for (const char* n : {"rlPeriodo", "rlParametros", "rlOutros"}) {
        t.addLabel(QString::fromLatin1(n), {0, t.height, 900, 14}, QString());
        t.height += 15;
    }
    const QString m = QStringLiteral("#,##0.00"), p = QStringLiteral("0.00 %");
    const std::vector<TColunaRel> colunas = {
        {QStringLiteral("Código de Barra"), QStringLiteral("CODBAR"), 85},
        {QStringLiteral("Descrição Curta"), QStringLiteral("DESCRICAOECF"), 150},
        {QStringLiteral("Ref.Fabricante"), QStringLiteral("REFFABRICANTE"), 70},
        {QStringLiteral("Pr.Custo"), QStringLiteral("PRCUSTO"), 55, m, Qt::AlignRight},
        {QStringLiteral("Pr.Venda"), QStringLiteral("PRVENDA"), 55, m, Qt::AlignRight},
        {QStringLiteral("Mark-UP"), QStringLiteral("xMark_up"), 55, p, Qt::AlignRight},
        {QStringLiteral("Estoque"), QStringLiteral("xEstoque"), 50, m, Qt::AlignRight},
        {QStringLiteral("Estoque Minimo"), QStringLiteral("xEstoqueMin"), 50, m, Qt::AlignRight},
        {QStringLiteral("Quantidade"), QStringLiteral("xSomaQuantidade"), 55, m, Qt::AlignRight},
        {QStringLiteral("Sub-Total"), QStringLiteral("xSomaPrVendido"), 65, m, Qt::AlignRight},
        {QStringLiteral("Sub-Total Custo"), QStringLiteral("xSomaPrCustoVendido"), 65, m, Qt::AlignRight},
        {QStringLiteral("Margem Vendida"), QStringLiteral("xMargVendida"), 55, p, Qt::AlignRight}};
    AddColunas(r, QString(), colunas);
    rva::Colore(r, QStringLiteral("PRCUSTO"), Qt::red);
    rva::Colore(r, QStringLiteral("PRVENDA"), QColor(0, 0, 128));
    ReportBand& s = rva::Resumo(r, colunas,
                                {QStringLiteral("xEstoque"), QStringLiteral("xEstoqueMin"), QStringLiteral("xSomaQuantidade"),
                                 QStringLiteral("xSomaPrVendido"), QStringLiteral("xSomaPrCustoVendido")},
                                {});
    // Finds the left edge of the margin column by adding the widths before it, here 755. Computing
    // it keeps the summary margin aligned when a column is added or resized.
    qreal x = 0;
    for (const TColunaRel& c : colunas) {
        if (c.field == QLatin1String("xMargVendida")) break;
        x += c.width;
    }
    // The margin of the whole selection is not a sum or an average of the rows' margins, so it
    // gets a plain label whose text is worked out from two totals. Its width of 51 is the column's
    // 55 less the gap of 4 that Resumo also leaves.
    ReportControl* margem = &s.addLabel(QStringLiteral("rlMargemVendida"), {x, 20, 51, 14}, QString());
    margem->alignment = Qt::AlignRight | Qt::AlignTop;
    // These names are the ones Resumo builds. Both fields must stay in the list of sums above,
    // because the handler below uses the two pointers without a null check.
    const ReportControl* vendido = r.findControl(QStringLiteral("rlTotalxSomaPrVendido"));
    const ReportControl* custo = r.findControl(QStringLiteral("rlTotalxSomaPrCustoVendido"));
    // The totals are known only once the rows have gone by, so the caption is set when the summary
    // is about to print and not during construction.
    s.beforePrint = [margem, vendido, custo](bool&) {
        margem->caption = TextoMargemVendida(vendido->resultDouble(), custo->resultDouble());
    };
}

QString TfRelItensMaisVendidos::TextoMargemVendida(double vendido, double custo)
{
    // A zero cost is caught before dividing, and the finite test catches a NaN or an overflowing
    // quotient. For example, 150 sold at a cost of 100 gives (1.5 - 1) x 100 = 50, while a cost of
    // 0 gives the fixed text.
    if (custo == 0.0 || !std::isfinite(vendido / custo)) return QStringLiteral("0000%");
    return FormatFloat(QStringLiteral("0.00 %"), (vendido / custo - 1.0) * 100.0);
}

TfRelCurvaABCVenda::TfRelCurvaABCVenda(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCurvaABCVenda"));
    // The grand total is read once, here, so cdsAuxiliar must already hold it when the form is
    // created. With a closed or empty dataset, a missing field or a null value, nTotalGeral stays
    // 0 and the shares print as zero.
    if (TClientDataSet* aux = DataSetRelatorio(QStringLiteral("cdsAuxiliar")); aux && aux->Active() && !aux->IsEmpty())
        if (TField* f = aux->FindField(QStringLiteral("totalgeral")); f && !f->IsNull()) nTotalGeral = f->AsMoney().toDouble();
    Report& r = RLReport();
    r.setDataSource(&dsRel);
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsCupomVendaCurvaABC")));
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"),
                              QStringLiteral("Curva ABC - Produtos com maior margem lucrativa"));
    t.addLabel(QStringLiteral("rlFiltro"), {0, t.height, 700, 14}, QString());
    t.height += 16;
    const QString m = QStringLiteral("#,##0.00");
    const std::vector<TColunaRel> colunas = {{QStringLiteral("ID"), QStringLiteral("ID"), 40, QString(), Qt::AlignRight},
                                             {QStringLiteral("Descrição"), QStringLiteral("DESCRICAOLONGA"), 200},
                                             {QStringLiteral("Qtde. Vendido"), QStringLiteral("xQuantidade"), 75, m, Qt::AlignRight},
                                             {QStringLiteral("Vl. Médio Venda"), QStringLiteral("xMedia"), 85, m, Qt::AlignRight},
                                             {QStringLiteral("Total Venda"), QStringLiteral("xValor_Ttoal"), 85, m, Qt::AlignRight}};
    AddColunas(r, QString(), colunas);
    ReportBand& h = r.band(QStringLiteral("RLBandColunas"));
    ReportBand& d = r.band(QStringLiteral("RLBandDetalhe"));
    // This cream is the same colour CorClasse gives to class B; the handler below replaces it row
    // by row.
    d.background = QColor(255, 251, 240);
    d.borders.bottom = true;
    // 485 is the sum of the five dataset columns (40 + 200 + 75 + 85 + 85). The three computed
    // columns continue from there and must move if those widths change.
    qreal x = 485;
    // These columns have no dataset field, so header and detail are plain labels. The titles go
    // through fromUtf8 because they contain accented letters, which fromLatin1 would garble.
    for (const auto& [nome, titulo, w] : std::initializer_list<std::tuple<const char*, const char*, qreal>>{
             {"rlParticipacao", "% Participação", 80}, {"rlAcumulado", "% Acumulado", 80}, {"rlClasse", "Classe", 50}}) {
        h.addLabel(QStringLiteral("rlCab") + QString::fromLatin1(nome), {x, 2, w - 4, 13}, QString::fromUtf8(titulo)).setBold();
        ReportControl& c = d.addLabel(QString::fromLatin1(nome), {x, 1, w - 4, 13}, QString());
        c.alignment = Qt::AlignRight | Qt::AlignTop;
        x += w;
    }
    ReportControl* part = r.findControl(QStringLiteral("rlParticipacao"));
    ReportControl* acum = r.findControl(QStringLiteral("rlAcumulado"));
    ReportControl* classe = r.findControl(QStringLiteral("rlClasse"));
    // The class is centred, replacing the right alignment the loop gave to all three labels.
    classe->setBold();
    classe->alignment = Qt::AlignHCenter | Qt::AlignTop;
    ReportBand* banda = &d;
    // Runs as a detail row is about to print and adds to the running share, so it relies on one
    // call per row and on the order of the dataset. With a total of 1000 and rows of 500, 300 and
    // 200, the shares are 50, 30 and 20 and the running share goes 50, 80, 100.
    d.beforePrint = [this, part, acum, classe, banda](bool&) {
        TClientDataSet* ds = dsRel.DataSet();
        TField* v = ds ? ds->FindField(QStringLiteral("VALORTOTAL")) : nullptr;
        // A missing dataset or field and a null value count as 0: the row still prints and leaves
        // the running share as it was.
        const double valor = v && !v->IsNull() ? v->AsMoney().toDouble() : 0.0;
        dParticipacao = nTotalGeral != 0.0 ? valor / nTotalGeral * 100.0 : 0.0;
        // A NaN or infinity added to dAcumulado would stay there and spoil the rows that follow,
        // so it is turned into 0 first.
        if (!std::isfinite(dParticipacao)) dParticipacao = 0.0;
        part->caption = FormatFloat(QStringLiteral("0.000 %"), dParticipacao);
        dAcumulado += dParticipacao;
        acum->caption = FormatFloat(QStringLiteral("0.000 %"), dAcumulado);
        // The class depends on the running share with this row already included, not on the row's
        // own share; the addition must therefore come first.
        classe->caption = TDMRelClient::ClasseABC(dAcumulado);
        banda->background = CorClasse(classe->caption);
    };
    // Every run of the layout (preview, print, export) starts the running share again.
    auto anterior = r.beforePrint;
    // The handler that was set before is called first, so replacing beforePrint does not lose it.
    // Without the reset, a print after a preview would start from the preview's final share
    // instead of 0.
    r.beforePrint = [this, anterior](bool& print) {
        if (anterior) anterior(print);
        dParticipacao = 0;
        dAcumulado = 0;
    };
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 22);
    s.borders.top = true;
    // 240 skips the ID and description columns (40 + 200); the widths of 75 and 85 in the loop
    // repeat those of the detail columns and have to be changed together with them.
    x = 240;
    for (const char* c : {"xQuantidade", "xMedia", "xValor_Ttoal"}) {
        const qreal w = QLatin1String(c) == QLatin1String("xQuantidade") ? 75 : 85;
        s.addDBResult(QStringLiteral("rlSoma") + QString::fromLatin1(c), {x, 4, w - 4, 14}, QString::fromLatin1(c), ResultKind::Sum, m)
            .alignment = Qt::AlignRight | Qt::AlignTop;
        x += w;
    }
}

QColor TfRelCurvaABCVenda::CorClasse(const QString& classe)
{
    // The comparison is exact and case sensitive; a text other than "A" or "B", even an empty one,
    // gets the silver of the last line.
    if (classe == QLatin1String("A")) return QColor(166, 202, 240);
    if (classe == QLatin1String("B")) return QColor(255, 251, 240);
    return QColor(192, 192, 192);
}

TfRelLucroProdutoVenda::TfRelLucroProdutoVenda(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLucroProdutoVenda"));
    Report& r = RLReport();
    r.setLandscape();
    r.setDataSource(&dsRel);
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsLucroProduto")));
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"),
                              QStringLiteral("Lucratividade dos Produtos Vendidos no período - Estoque reduzido com a perca do produto"));
    t.addLabel(QStringLiteral("rlPeriodo"), {0, t.height, 900, 14}, QString());
    t.height += 16;
    const QString m = QStringLiteral("#,##0.00");
    const std::vector<TColunaRel> colunas = {
        {QStringLiteral("Cód. Barra"), QStringLiteral("CODBAR"), 80},
        {QStringLiteral("Descrição Curta"), QStringLiteral("DESCRICAOECF"), 150},
        {QStringLiteral("Estoque"), QStringLiteral("ESTOQUE"), 50, m, Qt::AlignRight},
        {QStringLiteral("% Perca"), QStringLiteral("PERC_PERCA"), 45, m, Qt::AlignRight},
        {QStringLiteral("Total Estoque"), QStringLiteral("ESTOQUE_PERCA"), 60, m, Qt::AlignRight},
        {QStringLiteral("Consumo Médio"), QStringLiteral("CONSUMO_MEDIO"), 60, m, Qt::AlignRight},
        {QStringLiteral("Pr. Compra"), QStringLiteral("PRCOMPRA"), 55, m, Qt::AlignRight},
        {QStringLiteral("Pr. Custo"), QStringLiteral("PRCUSTO"), 55, m, Qt::AlignRight},
        {QStringLiteral("Pr. Venda"), QStringLiteral("PRVENDA"), 55, m, Qt::AlignRight},
        {QStringLiteral("Saldo Lucro"), QStringLiteral("xsald_lucro"), 60, m, Qt::AlignRight},
        {QStringLiteral("% Lucro"), QStringLiteral("LUCRO"), 55, m, Qt::AlignRight},
        {QStringLiteral("Qtde. Vendida"), QStringLiteral("xqtde_vendido"), 55, m, Qt::AlignRight},
        {QStringLiteral("Vl. Total"), QStringLiteral("xvl_total"), 65, m, Qt::AlignRight}};
    AddColunas(r, QString(), colunas);
    rva::Colore(r, QStringLiteral("ESTOQUE_PERCA"), Qt::red);
    rva::Colore(r, QStringLiteral("CONSUMO_MEDIO"), QColor(0, 0, 128));
    // Three columns are summed and none averaged; the row count line comes with Resumo as well.
    rva::Resumo(r, colunas, {QStringLiteral("xsald_lucro"), QStringLiteral("xqtde_vendido"), QStringLiteral("xvl_total")}, {});
    // Blanks the label that Resumo has just added, so the sums print without it. The control
    // itself remains and can still be found by name.
    r.control(QStringLiteral("rlTotalGeral")).caption = QString();
}
