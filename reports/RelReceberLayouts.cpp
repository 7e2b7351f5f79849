/*
 * Assembles receivables and payables listings from shared blocks: title, column lines, groups, sum
 * footers and the summary. A layout that turns the page does so first, because Paisagem clears the
 * bands; the detail must exist before Grupo, which writes the column values into it while putting
 * their captions in the group header. Somas is the common step behind both the group footer and
 * the summary, and the summary then realigns what it made. Controls are found later by name, so
 * the suffixes passed in have to keep the names distinct within a report.
 */
#include "reports/RelReceberLayouts.h"

#include "reports/ParamRelComum.h"

namespace rel_receber {

const QString kValor = QStringLiteral("#,##0.00");
// Filled by position in the order of TCaptionsSomas: value, balance, total, paid.
const TCaptionsSomas kSomasReceber{QStringLiteral("Vl.Original: "), QStringLiteral("Saldo: "), QStringLiteral("Tot.Receber: "),
                                   QStringLiteral("Tot.Recebido: ")};

ReportBand& Titulo(TfFormBaseRelatorio& f, Report& r, const QString& banda, const QString& rotuloTitulo, const QString& titulo,
                   const TRotulosDescricao& rotulos, const QStringList& extras)
{
    ReportBand& t = f.AddTitulo(r, banda, rotuloTitulo, titulo);
    const qreal w = TfFormBaseRelatorio::LarguraUtil(r);
    qreal y = 26;
    QStringList nomes{rotulos.periodo, rotulos.clienteVendedor, rotulos.filtro};
    nomes += extras;
    for (const QString& n : nomes) {
        // An empty name takes no height, so the following labels move up.
        if (n.isEmpty()) continue;
        // The filter line quotes every combo: room for it to wrap once.
        const qreal h = n == rotulos.filtro ? 26 : 13;
        ReportControl& c = t.addLabel(n, {0, y, w, h}, QString());
        c.wordWrap = true;
        y += h + 1;
    }
    // The height follows the labels present: with all three and no extras, y goes 26, 40, 54, 81
    // and the band is 85 high.
    t.height = y + 4;
    t.borders.bottom = true;
    return t;
}

std::vector<TColuna> ColunasValoresReceber()
{
    // The nine widths add up to 654; a layout's own first column has to fit in what is left of the
    // usable page width. The four money fields are the ones RodapeSomas and ResumoListagem add up.
    return {{QStringLiteral("Parcela"), QStringLiteral("xParcelaDe"), 50},
            {QStringLiteral("Vencimento"), QStringLiteral("DT_VENCIMENTO"), 66},
            {QStringLiteral("Vl. Original"), QStringLiteral("xValor"), 74, true},
            {QStringLiteral("Saldo"), QStringLiteral("xSaldoAPagar"), 74, true},
            {QStringLiteral("Tot.Receber"), QStringLiteral("xTotalAPagar"), 74, true},
            {QStringLiteral("Tot.Recebido"), QStringLiteral("xTotal_Pago"), 74, true},
            {QStringLiteral("Tipo Documento"), QStringLiteral("TIPODEDOCUMENTOS"), 96},
            {QStringLiteral("Dt.Últ.Pagto."), QStringLiteral("DT_ULT_PAGTO"), 66},
            {QStringLiteral("Nº Documento"), QStringLiteral("NUM_DOCUMENTO"), 80}};
}

void Colunas(ReportBand& cab, qreal y, ReportBand& det, const QString& prefixo, const std::vector<TColuna>& colunas)
{
    // A text flush left starts its column and may run nearly to the next one; a figure flush right
    // keeps a wider gap at its right, so that it never reads as one word with the text after it
    // (and its caption, kept within its box, no closer to the column before it).
    constexpr qreal kFolgaTexto = 3;
    constexpr qreal kFolgaValor = 9;
    qreal x = 0;
    int n = 0;
    for (const TColuna& c : colunas) {
        ++n;
        const Qt::Alignment a = (c.dinheiro ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        // The gap comes out of the box, not out of the column's step: a money column of 74 prints
        // in 65 and a text column of 50 in 47, while x still moves by 74 and 50.
        const qreal largura = c.width - (c.dinheiro ? kFolgaValor : kFolgaTexto);
        ReportControl& k = cab.addLabel(c.nomeCaption.isEmpty() ? QStringLiteral("rlCap%1%2").arg(prefixo).arg(n) : c.nomeCaption,
                                        {x, y, largura, 13}, c.caption);
        k.setBold();
        k.alignment = a;
        k.shrinkToFit = true;
        // Without a nomeValor the name is built from the prefix and the field, so groups that
        // write into the same detail need different prefixes when they share a field.
        ReportControl& v = det.addDBText(c.nomeValor.isEmpty() ? QStringLiteral("RLDB%1%2").arg(prefixo, c.field) : c.nomeValor,
                                         {x, 1, largura, 13}, c.field, c.dinheiro ? kValor : QString());
        v.alignment = a;
        v.shrinkToFit = true;
        x += c.width;
    }
}

ReportBand& Grupo(Report& r, const QString& grupo, const QString& campoChave, const QString& banda,
                  const std::vector<TCampoCabecalho>& campos, ReportBand& det, const QString& prefixo,
                  const std::vector<TColuna>& colunas)
{
    r.addGroup(grupo, campoChave);
    // With columns the header grows to 38, since their captions start at 22 and end at 35; the
    // group's fields alone need only 20.
    ReportBand& h = r.addBand(banda, BandKind::GroupHeader, colunas.empty() ? 20 : 38, grupo);
    // Only a header with column captions is repeated, as the captions are what a continued page
    // would lack.
    h.repeatOnNewPage = !colunas.empty();
    h.borders.bottom = !colunas.empty();
    for (const TCampoCabecalho& c : campos) {
        if (c.caption.isEmpty()) {
            // mid(6) cuts the RLBand prefix: band RLBandCliente with field NOME gives
            // RLDBClienteNOME. Band names therefore need a prefix of exactly six characters for
            // the control names to come out as expected.
            h.addDBText(QStringLiteral("RLDB") + banda.mid(6) + c.field, {c.x, 3, c.width, 14}, c.field).setBold();
            continue;
        }
        ReportControl& v = h.addDBText(QStringLiteral("RLDB") + banda.mid(6) + c.field, {c.x, 3, c.width, 14}, c.field);
        // The caption is printed by the same control as the value, so the added space is what
        // separates them.
        v.caption = c.caption + QLatin1Char(' ');
        v.setBold();
    }
    if (!colunas.empty()) Colunas(h, 22, det, prefixo, colunas);
    return h;
}

ReportBand& RodapeSomas(Report& r, const QString& grupo, const QString& banda, const QString& sufixo, const QString& caption,
                        const TCaptionsSomas& captions)
{
    ReportBand& f = r.addBand(banda, BandKind::GroupFooter, 20, grupo);
    f.borders.top = true;
    f.addLabel(QStringLiteral("rlCap") + banda, {0, 3, 150, 14}, caption).setBold();
    // The boxes run 160 to 320, 330 to 490, 500 to 670 and 680 to 850, clear of the caption that
    // ends at 150. That needs a usable width of at least 850, so the footer is meant for landscape
    // pages.
    Somas(f, {{QStringLiteral("rlSomaValor") + sufixo, captions.valor, QStringLiteral("xValor"), 160, 3, 160},
              {QStringLiteral("rlSomaSaldo") + sufixo, captions.saldo, QStringLiteral("xSaldoAPagar"), 330, 3, 160},
              {QStringLiteral("rlSomaTotal") + sufixo, captions.total, QStringLiteral("xTotalAPagar"), 500, 3, 170},
              {QStringLiteral("rlSomaPago") + sufixo, captions.pago, QStringLiteral("xTotal_Pago"), 680, 3, 170}});
    return f;
}

void Paisagem(TfFormBaseRelatorio& f, Report& r, const QString& sistemaLabel)
{
    r.setLandscape();
    // The old header and footer were laid for the previous width, so they go along with every
    // other band. Any reference to a band taken before this call must not be used afterwards.
    r.bands.clear();
    // The main report has fixed band names; another one, such as RLReport2, gets
    // RLBandHeaderReport2 and RLBandFooterReport2.
    const bool base = r.name == QLatin1String("RLReport");
    f.AddCabecalhoEmpresa(r, base ? QStringLiteral("RLBandHeaderBase") : QStringLiteral("RLBandHeader") + r.name.mid(2));
    f.AddRodape(r, base ? QStringLiteral("RLBandFooter") : QStringLiteral("RLBandFooter") + r.name.mid(2), sistemaLabel, true);
}

void Somas(ReportBand& b, const std::vector<TSoma>& somas)
{
    for (const TSoma& s : somas) {
        ReportControl& c = b.addDBResult(s.nome, {s.x, s.y, s.width, 14}, s.field, ResultKind::Sum, kValor);
        c.caption = s.caption;
        c.setBold();
        // Caption and figure form one control and move together to the right edge; ResumoListagem
        // overrides this afterwards.
        c.alignment = Qt::AlignRight | Qt::AlignTop;
    }
}

ReportBand& ResumoListagem(Report& r, const QString& banda, const QString& sufixo, const TResumoListagem& somas,
                           bool estatisticas, bool taxa)
{
    // The statistics start at y 56 and need the taller band; without them the last line ends at
    // 50.
    ReportBand& s = r.addBand(banda, BandKind::Summary, estatisticas ? 150 : 80);
    s.borders.top = true;
    ReportControl& q = s.addDBResult(QStringLiteral("rlQuantidade") + sufixo, {0, 4, 260, 14}, QString(), ResultKind::Count);
    q.caption = QStringLiteral("Quantidade de registros : ");
    q.setBold();
    // The balance goes under the record count on the left, and value, total and paid are stacked
    // at x 280.
    Somas(s, {{somas.nomeSaldo + sufixo, somas.saldo, QStringLiteral("xSaldoAPagar"), 0, 20, 260},
              {somas.nomeValor + sufixo, somas.valor, QStringLiteral("xValor"), 280, 4, 260},
              {somas.nomeTotal + sufixo, somas.total, QStringLiteral("xTotalAPagar"), 280, 20, 260},
              {somas.nomePago + sufixo, somas.pago, QStringLiteral("xTotal_Pago"), 280, 36, 260}});
    // Somas has aligned its controls to the right. The loop touches whatever the band holds at
    // this moment, the count and the four sums, so it must stay before the rate and the statistics
    // are added or it would change their alignment too.
    for (auto& c : s.controls) c->alignment = Qt::AlignLeft | Qt::AlignTop;
    if (taxa) {
        ReportControl& t = s.addLabel(QStringLiteral("rlInadimplencia") + sufixo, {0, 36, 260, 14}, QString());
        t.setBold();
        // The default rate counts what is overdue, not every open balance: a sum that prints nothing.
        ReportControl& vencido = s.addDBResult(QStringLiteral("rlSaldoVencido") + sufixo, {0, 36, 10, 14},
                                               QStringLiteral("xSaldoVencido"), ResultKind::Sum, kValor);
        vencido.visible = false;
        // The total is looked up by the name given to it above, so this must come after Somas and
        // use the same nomeTotal and sufixo.
        ComTaxaInadimplencia(s, t, vencido, r.control(somas.nomeTotal + sufixo));
    }
    if (estatisticas) {
        AdicionaEstatisticaPrazo(s, 0, 56, sufixo);
        // The average stands to the right of the statistics, on their first line, and prints
        // without decimals.
        ReportControl& m = s.addDBResult(QStringLiteral("rlMediaPrazo") + sufixo, {560, 56, 200, 14}, QStringLiteral("Prazo"),
                                         ResultKind::Average, QStringLiteral("0"));
        m.caption = QStringLiteral("Média do prazo : ");
        m.setBold();
    }
    return s;
}

ReportBand& ResumoReceber(Report& r, const QString& banda, const QString& sufixo, bool estatisticas, bool taxa)
{
    // Four captions, then four control names, in the order balance, value, total, paid. They are
    // all strings, so a swapped pair would compile and put a caption on the wrong sum.
    return ResumoListagem(r, banda, sufixo,
                          {QStringLiteral("Saldo a Receber : "), QStringLiteral("Total V.Original : "), QStringLiteral("Total a Receber : "),
                           QStringLiteral("Total Recebido : "), QStringLiteral("rlSaldoAReceber"), QStringLiteral("rlTotalVOriginal"),
                           QStringLiteral("rlTotalAReceber"), QStringLiteral("rlTotalRecebido")},
                          estatisticas, taxa);
}

void NomeOuRazao(Report& r, ReportBand& det, ReportControl& nome, ReportControl& razao, const QString& campoRazao)
{
    // Pointers are taken because capturing the reference parameters by value would copy the
    // objects themselves. The report and both controls must live as long as the detail's handler.
    Report* rel = &r;
    ReportControl* n = &nome;
    ReportControl* z = &razao;
    // The handler already set is kept and run first, so a second call for another pair of controls
    // on the same detail does not undo the first.
    auto anterior = det.beforePrint;
    det.beforePrint = [=](bool& print) {
        if (anterior) anterior(print);
        // Read again for each detail line, since the answer changes with the record; a name made
        // only of blanks counts as empty.
        const bool temRazao = !rel->field(campoRazao).toString().trimmed().isEmpty();
        z->visible = temRazao;
        n->visible = !temRazao;
    };
}

}  // namespace rel_receber
