/*
 * Renders the slips through the report engine: each band of the design becomes a detail band, and
 * each title a record. Controls are built once, and their beforePrint handlers set the text, font,
 * image or position that depends on the title being printed, reading it from one shared Estado.
 * Values and growths of the titles must be stored there before render() runs, since the handlers
 * only index into them. AcrescimoPara measures the growth and Crescer applies it; both rely on the
 * box order given by CaixasQueCrescem.
 */
#include "bankslips/printing/SlipReport.h"

#include <algorithm>
#include <memory>
#include <vector>
#include <QFontMetricsF>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/ZUZuBoletoFC.h"
#include "bankslips/printing/SlipValues.h"
#include "platform/report/Report.h"

namespace {

// Report coordinates count 96 pixels per inch, so 25.4 mm is 96 pixels and the 210 mm page width
// about 794.
constexpr double kPxPorMm = 96.0 / 25.4;
constexpr double kLarguraPaginaMm = 210;
constexpr double kAlturaPaginaMm = 297;

double Px(double mm)
{
    return mm * kPxPorMm;
}

QRectF Px(const QRectF& mm)
{
    return QRectF(Px(mm.x()), Px(mm.y()), Px(mm.width()), Px(mm.height()));
}

QFont Fonte(double pontos, bool negrito)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

// The values of every title, computed before the report prints, and how much each band of
// the design grows for each title (pixels).
struct Estado {
    TZUZuBoleto* boleto = nullptr;
    TZUZuBoletoFCClass* impressora = nullptr;
    // Points to the local Report of RenderizarBoletos, so it is valid only during that call.
    const Report* relatorio = nullptr;
    std::vector<SlipValues> valores;
    // Kept per box and not as one sum per band, because each box moves only what lies below its
    // own bottom.
    std::vector<std::vector<std::vector<double>>> acrescimos;  // [title][band][growing box]
    // Matches no index, as indice() never goes below 0, so the first request loads the logo.
    int registroLogo = -1;
    QImage logo;

    // Record numbers count from 1 and the vectors from 0: record 3 gives 2. A number below 1 is
    // taken as the first title.
    int indice() const { return std::max(1, relatorio->recordNumber()) - 1; }
    const SlipValues& atual() { return valores[size_t(indice())]; }
    const QImage& logoAtual()
    {
        // Loads once per title, however many logos its bands have. The image is cleared first so
        // that the previous title's logo cannot remain when nothing is loaded.
        if (indice() != registroLogo) {
            registroLogo = indice();
            logo = QImage();
            if (impressora)
                impressora->CarregaLogo(logo, boleto->Banco()->Numero());
        }
        return logo;
    }
    const std::vector<double>& acrescimos_(int banda) const { return acrescimos[size_t(indice())][size_t(banda)]; }
    double acrescimo(int banda) const
    {
        double total = 0;
        for (double d : acrescimos_(banda))
            total += d;
        return total;
    }
};

// The text a box shows: its values, one per line.
QString TextoCaixa(const QStringList& campos, const SlipValues& v)
{
    QStringList linhas;
    for (const QString& campo : campos) {
        if (campo.startsWith(QLatin1Char('=')))
            linhas << campo.mid(1);
        else
            linhas << v.linhas(campo);
    }
    return linhas.join(QLatin1Char('\n'));
}

// In millimetres: 0.3 without a caption, 2.7 with one caption line, 5.1 with two.
double TopoValor(const SlipBox& cx)
{
    return cx.legenda.isEmpty() ? 0.3 : 0.3 + 2.4 * (int(cx.legenda.count(QLatin1Char('\n'))) + 1);
}

QRectF RetanguloValor(const SlipBox& cx)
{
    const double topo = TopoValor(cx);
    return QRectF(cx.mm.x() + 0.8, cx.mm.y() + topo, cx.mm.width() - 1.6, cx.mm.height() - topo);
}

// The boxes of the band that grow with their text, top to bottom.
std::vector<const SlipBox*> CaixasQueCrescem(const SlipBand& b)
{
    // The pointers lead into b.caixas, so the band must outlive them and its list must not change
    // meanwhile.
    std::vector<const SlipBox*> caixas;
    for (const SlipBox& cx : b.caixas)
        if (cx.cresce)
            caixas.push_back(&cx);
    // The stable sort keeps the design order for boxes with equal bottoms. Position i therefore
    // means the same box when the growth is measured and when Crescer applies it.
    std::stable_sort(caixas.begin(), caixas.end(),
                     [](const SlipBox* a, const SlipBox* c) { return a->mm.bottom() < c->mm.bottom(); });
    return caixas;
}

// How much taller (pixels) a growing box must be to show every line of its text, and how
// many lines that is.
double AcrescimoPara(const SlipBox& cx, const SlipValues& v, int* linhas = nullptr)
{
    const QFont f = Fonte(cx.pontos, cx.negrito);
    // Font and width have to be those of the memo built in MontarBanda, or the lines counted here
    // would differ from those printed.
    const QRectF r = Px(RetanguloValor(cx));
    const qsizetype n = ReportWrapText(f, TextoCaixa(cx.campos, v), r.width()).size();
    if (linhas)
        *linhas = int(n);
    // A box never shrinks: three lines of 12 pixels in a 30 pixel rectangle need 6 more, while two
    // lines need 0.
    return std::max(0.0, n * ReportLineStep(f) - r.height());
}

// Moves what lies below each growing box of the band down by the title's growth of that
// box, and grows what reaches down to its bottom, each time the band prints.
void Crescer(ReportBand& banda, const SlipBand& b, int indiceBanda, const std::shared_ptr<Estado>& estado)
{
    std::vector<double> linhas;
    // The 0.01 pixel makes a control that starts or ends exactly at the box's bottom count as
    // touching it, in spite of rounding.
    for (const SlipBox* cx : CaixasQueCrescem(b))
        linhas.push_back(Px(cx->mm.bottom()) - 0.01);
    if (linhas.empty())
        return;
    struct Base {
        ReportControl* controle;
        QRectF rect;
    };
    // The design rectangles are kept aside and each print starts from them; otherwise the growth
    // of one title would add to that of the next.
    auto bases = std::make_shared<std::vector<Base>>();
    for (auto& c : banda.controls)
        bases->push_back({c.get(), c->rect});
    const qreal altura = banda.height;
    ReportBand* pb = &banda;
    banda.beforePrint = [bases, altura, pb, linhas, indiceBanda, estado](bool&) {
        const std::vector<double>& d = estado->acrescimos_(indiceBanda);
        double total = 0;
        for (const Base& base : *bases) {
            QRectF r = base.rect;
            double desce = 0, cresce = 0;
            for (size_t i = 0; i < linhas.size(); ++i) {
                // With a box that ends at 100 and grows by 20, a control from 100 to 130 moves to
                // 120 to 150, a neighbour from 60 to 100 stretches to 120, and one from 60 to 90
                // stays as it is.
                if (base.rect.top() >= linhas[i])
                    desce += d[i];
                else if (base.rect.bottom() >= linhas[i])
                    cresce += d[i];
            }
            r.translate(0, desce);
            r.setBottom(r.bottom() + cresce);
            base.controle->rect = r;
        }
        for (double x : d)
            total += x;
        // Computed from the design height, for the same reason as the rectangles.
        pb->height = altura + total;
    };
}

void Linha(ReportBand& banda, const QString& nome, const QLineF& mm, bool pontilhada)
{
    // Only upright and level rules have a shape here: whatever does not have equal x values is
    // taken as level.
    const bool vertical = qFuzzyCompare(mm.x1(), mm.x2());
    // A line given from right to left or from bottom to top would have a negative size;
    // normalized() swaps its ends.
    const QRectF r = Px(QRectF(mm.p1(), mm.p2()).normalized());
    ReportControl& c = banda.addShape(nome, r, vertical ? ShapeKind::VerticalLine : ShapeKind::HorizontalLine);
    c.penWidth = Px(0.2);
    if (pontilhada)
        c.penStyle = Qt::DotLine;
}

// Takes millimetres from the band's corner. The sign occupies the first 4 mm, with y at its
// middle, and the dotted line the rest.
void LinhaDeCorte(ReportBand& banda, const QString& nome, double x, double y, double largura)
{
    Linha(banda, nome + QStringLiteral("Linha"), QLineF(x + 4, y, x + largura, y), true);
    ReportControl& tesoura = banda.addLabel(nome + QStringLiteral("Tesoura"), Px(QRectF(x, y - 2, 4, 4)),
                                            QString(QChar(0x2702)));
    tesoura.setFont(Fonte(8, false)).setAlignment(Qt::AlignCenter);
}

// Runs once per band of the design, not per title. The handlers copy what they need from the
// design and share `estado`; they also hold pointers to their own controls, which must stay in
// place until the report has been rendered.
void MontarBanda(ReportBand& banda, const SlipBand& b, int indiceBanda, const std::shared_ptr<Estado>& estado,
                 double larguraMm)
{
    const QString n = banda.name;
    int seq = 0;
    // One counter serves all kinds of control, so names do not repeat within the band: Linha1,
    // Pontilhada2, Logo3.
    auto nome = [&](const char* tipo) { return n + QLatin1String(tipo) + QString::number(++seq); };

    for (const QLineF& l : b.linhas)
        Linha(banda, nome("Linha"), l, false);
    for (const QLineF& l : b.linhasPontilhadas)
        Linha(banda, nome("Pontilhada"), l, true);

    for (const QRectF& r : b.logos) {
        ReportControl& c = banda.addImage(nome("Logo"), Px(r));
        c.scaled = true;
        ReportControl* pc = &c;
        c.beforePrint = [estado, pc](QString&, bool& imprime) {
            pc->image = estado->logoAtual();
            // Decided again for each title: without an image the control is not printed.
            imprime = !pc->image.isNull();
        };
    }
    for (const QRectF& r : b.codigosBanco) {
        ReportControl& c = banda.addLabel(nome("CodigoBanco"), Px(r), QString());
        c.setFont(Fonte(b.pontosCodigoBanco, true)).setAlignment(Qt::AlignCenter);
        c.beforePrint = [estado](QString& texto, bool&) {
            // value(0) gives an empty text when the title has no bank code line.
            texto = estado->atual().linhas(QStringLiteral("codigoBanco")).value(0);
        };
    }
    for (const QRectF& r : b.linhasDigitaveis) {
        ReportControl& c = banda.addLabel(nome("LinhaDigitavel"), Px(r), QString());
        c.setFont(Fonte(b.pontosLinhaDigitavel, true)).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ReportControl* pc = &c;
        const double largura = Px(r.width());
        // Each title starts again from the design size, so a long line that needed smaller type
        // does not shrink the next title's.
        const double pontosBase = b.pontosLinhaDigitavel;
        c.beforePrint = [estado, pc, largura, pontosBase](QString& texto, bool&) {
            texto = estado->atual().linhaDigitavel;
            // The line always fits its box: the type gets smaller when it would not.
            double pontos = pontosBase;
            QFont f = Fonte(pontos, true);
            // Tries 11, 10.5, 10 and so on, and stops at 5 points.
            while (pontos > 5 && QFontMetricsF(f).horizontalAdvance(texto) > largura) {
                pontos -= 0.5;
                f = Fonte(pontos, true);
            }
            pc->font = f;
        };
    }

    for (const SlipBox& cx : b.caixas) {
        if (!cx.semBorda) {
            // The border is a control of its own, ending at the same bottom as the value, so
            // Crescer stretches both together.
            ReportControl& borda = banda.addShape(nome("Caixa"), Px(cx.mm), ShapeKind::Rectangle);
            borda.penWidth = Px(0.2);
        }
        if (!cx.legenda.isEmpty()) {
            const int linhasLegenda = int(cx.legenda.count(QLatin1Char('\n'))) + 1;
            const QRectF r(cx.mm.x() + 0.6, cx.mm.y() + 0.3, cx.mm.width() - 1.2, 2.4 * linhasLegenda);
            ReportControl& leg = banda.addMemo(nome("Legenda"), Px(r), cx.legenda.split(QLatin1Char('\n')));
            leg.setFont(Fonte(5, false));
        }
        // A box without fields keeps its border and caption and needs no value control.
        if (cx.campos.isEmpty())
            continue;
        const QRectF r = RetanguloValor(cx);
        ReportControl& valor = banda.addMemo(nome("Valor"), Px(r));
        valor.setFont(Fonte(cx.pontos, cx.negrito))
            .setAlignment(Qt::AlignTop | (cx.direita ? Qt::AlignRight : (cx.centro ? Qt::AlignHCenter : Qt::AlignLeft)));
        ReportControl* pc = &valor;
        const QStringList campos = cx.campos;
        const bool reciboTopo = b.tipo == SlipBandKind::ReciboTopo;
        const double pontos = cx.pontos;
        const bool negrito = cx.negrito;
        // The font is set on every print, even when the normal size applies, because the control
        // keeps whatever the previous title left in it.
        valor.beforePrint = [estado, pc, campos, reciboTopo, pontos, negrito](QString& texto, bool& imprime) {
            const SlipValues& v = estado->atual();
            texto = TextoCaixa(campos, v);
            imprime = !campos.isEmpty();
            // The long beneficiary address of the receipt-on-top slip goes in smaller type.
            double p = pontos;
            if (reciboTopo && campos.contains(QStringLiteral("beneficiarioEndereco"))
                && v.linhas(QStringLiteral("beneficiarioEndereco")).value(0).size() > 73)
                p = 8.0;
            pc->font = Fonte(p, negrito);
        };
    }

    for (const SlipText& t : b.textos) {
        // Turned text goes into a label as one string; upright text goes into a memo, split at its
        // line breaks.
        ReportControl& c = t.rotacao != 0 ? banda.addLabel(nome("Texto"), Px(t.mm), t.texto)
                                          : banda.addMemo(nome("Texto"), Px(t.mm), t.texto.split(QLatin1Char('\n')));
        c.setFont(Fonte(t.pontos, t.negrito))
            .setAlignment(Qt::AlignTop | (t.direita ? Qt::AlignRight : (t.centro ? Qt::AlignHCenter : Qt::AlignLeft)));
        c.angle = t.rotacao;
    }

    if (!b.codigoBarras.isEmpty()) {
        ReportControl& c = banda.addBarcode(nome("CodigoBarras"), Px(b.codigoBarras), BarcodeKind::Interleaved2of5);
        c.beforePrint = [estado](QString& texto, bool& imprime) {
            texto = estado->atual().codigoBarras;
            // A title without bar code digits leaves the space blank.
            imprime = !texto.isEmpty();
        };
    }
    if (b.corte)
        LinhaDeCorte(banda, nome("Corte"), 0, b.alturaMm - 0.5, larguraMm);
    // Has to come last: Crescer records the controls present at this moment, and one added
    // afterwards would neither move nor grow.
    Crescer(banda, b, indiceBanda, estado);
}

}  // namespace

// `boleto` is required; `impressora` may be null, which leaves out the logo and the software house
// text. Both are used until render() returns.
ReportDocument RenderizarBoletos(TZUZuBoleto* boleto, TZUZuBoletoFCClass* impressora, const SlipPage& pagina)
{
    // Comes before any text is measured, since the line breaks and growths below depend on the
    // font.
    EnsureReportFonts();
    Report r(QStringLiteral("RLBoleto"));
    r.marginLeft = pagina.margensMm.left();
    r.marginTop = pagina.margensMm.top();
    r.marginRight = pagina.margensMm.right();
    r.marginBottom = pagina.margensMm.bottom();
    r.font = Fonte(7, false);
    // One record per title in list order, which ties record n to valores[n - 1]. The report
    // receives only the address, so this object must live until render() ends.
    ReportMemoryDataSource linhas = ReportMemoryDataSource::withRowCount(boleto->ListadeBoletos().Count());
    r.setDataSource(&linhas);

    auto estado = std::make_shared<Estado>();
    estado->boleto = boleto;
    estado->impressora = impressora;
    estado->relatorio = &r;

    // Every title's values, and how much its instructions make each band grow. A band that
    // would then be taller than the page is refused: its last lines would be cut.
    const double alturaUtil = r.pageSize.height() - Px(pagina.margensMm.top() + pagina.margensMm.bottom());
    for (int n = 0; n < boleto->ListadeBoletos().Count(); ++n) {
        TZUZuTitulo* t = boleto->ListadeBoletos()[n];
        // Stored before the bands are measured, because AcrescimoPara reads the text from the last
        // entry.
        estado->valores.push_back(CalcularValoresBoleto(boleto, t));
        std::vector<std::vector<double>> acrescimos;
        for (const SlipBand& b : pagina.bandasPorTitulo) {
            std::vector<double> daBanda;
            double total = 0;
            // The instruction box is what grows past a page; the others take their room first.
            const SlipBox* instrucoes = nullptr;
            int linhasInstrucoes = 0;
            double outros = 0;
            for (const SlipBox* cx : CaixasQueCrescem(b)) {
                int linhas = 0;
                daBanda.push_back(AcrescimoPara(*cx, estado->valores.back(), &linhas));
                total += daBanda.back();
                // Only the first box that shows the instructions is counted as such; the growth of
                // the remaining ones goes into `outros`.
                if (!instrucoes && cx->campos.contains(QStringLiteral("instrucoes"))) {
                    instrucoes = cx;
                    linhasInstrucoes = linhas;
                } else {
                    outros += daBanda.back();
                }
            }
            // The half pixel absorbs rounding for a band that fills the page exactly.
            if (Px(b.alturaMm) + total > alturaUtil + 0.5) {
                const SlipBox* cx = instrucoes ? instrucoes : CaixasQueCrescem(b).front();
                const QFont f = Fonte(cx->pontos, cx->negrito);
                // The room is the box's own value height plus what the page has left after the
                // other boxes have grown. With 100 high, 1000 usable, a band of 900, 20 for the
                // others and a step of 12, that is 180 / 12 = 15 lines; a partial line does not
                // count.
                const int cabem = int((Px(RetanguloValor(*cx).height()) + alturaUtil - Px(b.alturaMm) - outros) / ReportLineStep(f));
                RaiseBoleto(QStringLiteral("As instruções do boleto do documento \"%1\" têm %2 linhas e não cabem "
                                           "na página: cabem no máximo %3 linhas.")
                                .arg(t->NumeroDocumento)
                                .arg(linhasInstrucoes)
                                .arg(std::max(0, cabem)));
            }
            // Pushed in the order of bandasPorTitulo, so the index given to MontarBanda finds the
            // right entry.
            acrescimos.push_back(std::move(daBanda));
        }
        estado->acrescimos.push_back(std::move(acrescimos));
    }

    // From the left margin to 3 mm before the right edge of the page: 197 mm with a margin of 10.
    const double larguraCorte = kLarguraPaginaMm - pagina.margensMm.left() - 3;
    if ((pagina.softwareHouseNaMargem && impressora && !impressora->SoftwareHouse.isEmpty()) || pagina.cortePagina) {
        ReportBand& fundo = r.addBand(QStringLiteral("RLBandFundo"), BandKind::PageBackground, 0);
        // Band coordinates start inside the margins, hence the subtraction: with a left margin of
        // 10 mm the strip, 3 mm wide and centred 2.5 mm from the page edge, gets x = -9.
        if (pagina.softwareHouseNaMargem && impressora && !impressora->SoftwareHouse.isEmpty()) {
            // Written upwards along the left edge of the page, at its middle.
            const QRectF mm(2.5 - 1.5 - pagina.margensMm.left(), kAlturaPaginaMm / 2 - 100 - pagina.margensMm.top(), 3, 200);
            ReportControl& c = fundo.addLabel(QStringLiteral("RLSoftwareHouse"), Px(mm), impressora->SoftwareHouse);
            c.setFont(Fonte(6, false)).setAlignment(Qt::AlignCenter);
            c.angle = 90;
        }
        // Needs at least one title, since the handler below looks up a title's growth.
        if (pagina.cortePagina && !pagina.bandasPorTitulo.isEmpty() && !estado->valores.empty()) {
            // Marks where the cut line's controls begin, so that only the line and its scissors
            // follow the growth and the software house text stays put.
            const size_t antes = fundo.controls.size();
            LinhaDeCorte(fundo, QStringLiteral("RLCortePagina"), 0, pagina.bandasPorTitulo.first().alturaMm, larguraCorte);
            // Where the first band of the page ends: it grows with the title that opens the page.
            for (size_t i = antes; i < fundo.controls.size(); ++i) {
                ReportControl* c = fundo.controls[i].get();
                // The design position is copied so that every page shifts from it and not from the
                // place used on the page before.
                const QRectF base = c->rect;
                c->beforePrint = [c, base, estado](QString&, bool&) {
                    c->rect = base.translated(0, estado->acrescimo(0));
                };
            }
        }
    }

    int i = 0;
    for (const SlipBand& b : pagina.bandasPorTitulo) {
        // The position in the design is part of the name, which tells apart two bands with the
        // same `nome`.
        const QString nome = QStringLiteral("RLBand%1%2").arg(b.nome.isEmpty() ? QStringLiteral("Boleto") : b.nome).arg(i + 1);
        ReportBand& banda = r.addBand(nome, BandKind::Detail, Px(b.alturaMm));
        MontarBanda(banda, b, i, estado, larguraCorte);
        ++i;
    }
    // The handlers run inside this call, while the report, its data source and the state they
    // point to still exist.
    return r.render();
}
