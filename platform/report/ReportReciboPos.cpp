/*
 * Turns the tagged text lines of a receipt into report bands, then previews the report or saves it
 * as PDF. Receber repeats the lines for the copies and passes them to MontarReciboPos, which sets
 * up the page and feeds them to one MontadorRecibo. That class splits a line into runs of text
 * with their style, and FecharLinha breaks the runs at the paper's width before Emitir places them
 * as labels. Style and alignment live in the builder, so they carry over from line to line until a
 * tag changes them.
 */
#include "platform/report/ReportReciboPos.h"

#include <QRegularExpression>

namespace {

enum class Fonte { Normal, Condensada, Expandida };

// A piece of text with the font and weight in force when it was read; later tags do not alter it.
struct Trecho {
    QString texto;
    Fonte fonte;
    bool negrito;
};

struct Estado {
    Fonte fonte = Fonte::Normal;
    bool negrito = false;
    Qt::Alignment alinhamento = Qt::AlignLeft;
};

class MontadorRecibo {
public:
    MontadorRecibo(Report& r, const TReciboPosMedidas& m) : r_(r), m_(m) {}

    // Text before a tag is stored before the tag acts, so it keeps the earlier style:
    // "<n>Total</n> 10" gives a bold "Total" and a plain " 10". Tags are matched in lower case
    // only; anything else is ordinary text.
    void Linha(const QString& entrada)
    {
        static const QRegularExpression tag(QStringLiteral("<(/?)([a-z0-9_]+)>"));
        int pos = 0;
        auto it = tag.globalMatch(entrada);
        while (it.hasNext()) {
            const auto mt = it.next();
            Texto(entrada.mid(pos, mt.capturedStart() - pos));
            pos = int(mt.capturedEnd());
            const bool fecha = !mt.captured(1).isEmpty();
            const QString nome = mt.captured(2);
            if (!fecha && (nome == QLatin1String("qrcode") || nome == QLatin1String("code128")
                           || nome == QLatin1String("code128c"))) {
                // The content is taken as it stands up to the closing tag, or to the end of the
                // line if there is none. The search then restarts after it, so text that looks
                // like a tag inside a code is not acted on. In "<qrcode>AB</qrcode>X" the content
                // is "AB" and reading goes on at "X".
                const QString fim = QStringLiteral("</") + nome + QLatin1Char('>');
                const int f = int(entrada.indexOf(fim, pos));
                const QString conteudo = entrada.mid(pos, f < 0 ? -1 : f - pos);
                pos = f < 0 ? int(entrada.size()) : f + int(fim.size());
                it = tag.globalMatch(entrada, pos);
                Codigo(nome == QLatin1String("qrcode"), conteudo);
                continue;
            }
            if (!fecha && (nome.startsWith(QLatin1String("qrcode_")) || nome.startsWith(QLatin1String("mp_")))) {
                // Settings with a value: skipped up to their closing tag.
                const QString fim = QStringLiteral("</") + nome + QLatin1Char('>');
                const int f = int(entrada.indexOf(fim, pos));
                pos = f < 0 ? int(entrada.size()) : f + int(fim.size());
                it = tag.globalMatch(entrada, pos);
                continue;
            }
            Tag(fecha, nome);
        }
        Texto(entrada.mid(pos));
        // Passing true makes an empty input line print as a blank line.
        FecharLinha(true);
    }

private:
    // Column width in 1/96 inch: 280 wide with 48 columns gives about 5.83, with 64 columns 4.375.
    // The minimum of 1 avoids dividing by zero columns.
    qreal LarguraChar(Fonte f) const
    {
        switch (f) {
        case Fonte::Condensada: return m_.Largura / std::max(1, m_.ColunasCondensada);
        case Fonte::Expandida: return m_.Largura / std::max(1, m_.ColunasExpandida);
        default: return m_.Largura / std::max(1, m_.ColunasNormal);
        }
    }

    void Texto(const QString& t)
    {
        const QStringList partes = t.split(QLatin1Char('\n'));
        for (int i = 0; i < partes.size(); ++i) {
            // Each line break closes the line so far, even an empty one: "a\n\nb" prints "a", a
            // blank line and then "b".
            if (i > 0)
                FecharLinha(true);
            if (!partes[i].isEmpty())
                trechos_.push_back({partes[i], e_.fonte, e_.negrito});
        }
    }

    void Tag(bool fecha, const QString& nome)
    {
        // The slash matters only for the bold, condensed and expanded tags and for unknown names;
        // the other tags act the same with or without it. Styles do not nest: closing condensed or
        // expanded always returns to the normal font.
        if (nome == QLatin1String("zera")) {
            e_ = Estado();
        } else if (nome == QLatin1String("ce")) {
            e_.alinhamento = Qt::AlignHCenter;
        } else if (nome == QLatin1String("ae")) {
            e_.alinhamento = Qt::AlignLeft;
        } else if (nome == QLatin1String("ad")) {
            e_.alinhamento = Qt::AlignRight;
        } else if (nome == QLatin1String("n")) {
            e_.negrito = !fecha;
        } else if (nome == QLatin1String("c")) {
            e_.fonte = fecha ? Fonte::Normal : Fonte::Condensada;
        } else if (nome == QLatin1String("e")) {
            e_.fonte = fecha ? Fonte::Normal : Fonte::Expandida;
        } else if (nome == QLatin1String("fn")) {
            e_.fonte = Fonte::Normal;
            e_.negrito = false;
        } else if (nome == QLatin1String("linha_simples")) {
            // Text collected before the rule has to go out first, or it would print below it. With
            // no text, no blank band is added.
            FecharLinha(false);
            auto& b = r_.addBand(Nome(), BandKind::Title, 5);
            b.addShape(Nome(), {0, 2, m_.Largura, 1}, ShapeKind::HorizontalLine);
        } else if (nome == QLatin1String("pular_linhas") || nome == QLatin1String("corte_total")
                   || nome == QLatin1String("corte_parcial") || nome == QLatin1String("logo")
                   || nome == QLatin1String("mp") || nome == QLatin1String("mp_configurar")) {
            FecharLinha(false);
        } else {
            // An unknown tag is put back together and printed as text.
            trechos_.push_back({QStringLiteral("<") + (fecha ? QStringLiteral("/") : QString()) + nome
                                    + QLatin1Char('>'),
                                e_.fonte, e_.negrito});
        }
    }

    void Codigo(bool qr, const QString& conteudo)
    {
        FecharLinha(false);
        // A QR code is square, at most 140 a side: on a width of 280 it starts at (280 - 140) / 2
        // = 70, in a band 144 high. A Code 128 takes the full width and is 40 high. The alignment
        // tags have no effect on either.
        const qreal lado = qr ? std::min<qreal>(m_.Largura, 140) : 40;
        const qreal largura = qr ? lado : m_.Largura;
        auto& b = r_.addBand(Nome(), BandKind::Title, lado + 4);
        b.addBarcode(Nome(), {(m_.Largura - largura) / 2, 2, largura, lado}, qr ? BarcodeKind::QRCode : BarcodeKind::Code128,
                     conteudo);
    }

    // Prints the runs collected as one band; an empty line prints as a blank line only when
    // `vazia` is set. A line wider than the paper goes on in the next band, as the printer
    // goes on in the next line.
    void FecharLinha(bool vazia)
    {
        if (trechos_.empty() && !vazia)
            return;
        std::vector<Trecho> resto;
        qreal usado = 0;
        for (size_t i = 0; i < trechos_.size(); ++i) {
            const qreal w = LarguraChar(trechos_[i].fonte);
            // Columns left on this line. The small addition keeps a quotient such as 47.9999999
            // from losing a column when cut to an integer.
            const int cabem = int((m_.Largura - usado) / w + 1e-6);
            if (trechos_[i].texto.size() > cabem) {
                if (cabem > 0) {
                    // With 48 columns, a normal run of 50 characters prints 48 and leaves 2 for
                    // the next band. Raising `i` keeps the shortened run on this line when the
                    // rest moves to `resto`.
                    resto.push_back({trechos_[i].texto.mid(cabem), trechos_[i].fonte, trechos_[i].negrito});
                    trechos_[i].texto.truncate(cabem);
                    ++i;
                } else if (i == 0) {
                    // Not even one character fits: print it alone.
                    resto.push_back({trechos_[i].texto.mid(1), trechos_[i].fonte, trechos_[i].negrito});
                    trechos_[i].texto.truncate(1);
                    ++i;
                }
                // When no column is left, `i` still points at the run that did not fit, so it
                // moves whole to the next line.
                resto.insert(resto.end(), trechos_.begin() + qsizetype(i), trechos_.end());
                trechos_.erase(trechos_.begin() + qsizetype(i), trechos_.end());
                break;
            }
            usado += w * trechos_[i].texto.size();
        }
        Emitir();
        // An empty leftover would still count as a run and print an extra blank band.
        while (!resto.empty() && resto.front().texto.isEmpty())
            resto.erase(resto.begin());
        if (!resto.empty()) {
            trechos_ = std::move(resto);
            // Calls itself once per further paper line; Emitir has emptied `trechos_`, so only the
            // remainder is handled.
            FecharLinha(false);
        }
    }

    void Emitir()
    {
        // The height comes from the normal font whatever the runs use, so lines are evenly spaced:
        // 5.83 / 0.6 * 1.15 is about 11.2.
        qreal altura = LarguraChar(Fonte::Normal) / 0.6 * 1.15;
        qreal total = 0;
        for (const Trecho& t : trechos_)
            total += LarguraChar(t.fonte) * t.texto.size();
        qreal x = 0;
        // Alignment is read when the line is printed and applies to all of it, unlike font and
        // weight, which belong to each run. Ten normal characters, 58.3 wide on 280, start at
        // about 110.8 when centred and 221.7 at the right.
        if (e_.alinhamento == Qt::AlignHCenter)
            x = std::max<qreal>(0, (m_.Largura - total) / 2);
        else if (e_.alinhamento == Qt::AlignRight)
            x = std::max<qreal>(0, m_.Largura - total);
        auto& b = r_.addBand(Nome(), BandKind::Title, altura);
        for (const Trecho& t : trechos_) {
            const qreal w = LarguraChar(t.fonte) * t.texto.size();
            // The label is one unit wider than its text, but `x` advances by the text alone, so
            // the columns stay in step.
            auto& c = b.addLabel(Nome(), {x, 0, w + 1, altura}, t.texto);
            QFont f(QStringLiteral("Courier New"));
            // A fixed-pitch glyph is about 0.6 of the font's pixel size wide.
            // Expanded runs keep the normal height, twice as wide.
            const Fonte base = t.fonte == Fonte::Expandida ? Fonte::Normal : t.fonte;
            // Cutting down to whole pixels keeps glyphs within their column: 5.83 / 0.6 = 9.7
            // becomes 9, about 5.4 wide.
            f.setPixelSize(std::max(4, int(LarguraChar(base) / 0.6)));
            f.setBold(t.negrito);
            if (t.fonte == Fonte::Expandida)
                f.setStretch(QFont::UltraExpanded);
            c.font = f;
            x += w;
        }
        trechos_.clear();
    }

    // Bands and their contents share one counter, so names do not repeat within a builder.
    QString Nome() { return QStringLiteral("rlRecibo%1").arg(++n_); }

    Report& r_;
    TReciboPosMedidas m_;
    Estado e_;
    std::vector<Trecho> trechos_;
    int n_ = 0;
};

}  // namespace

namespace {

// Margins of the receipt page (millimetres) and the width the page has beyond its margins and
// its printable width (1/96 inch).
constexpr qreal kMargemReciboMm = 2;
constexpr qreal kFolgaRecibo = 1;

}  // namespace

// The inverse of the page width set in MontarReciboPos: 80 mm paper gives 76 * 96 / 25.4 - 1,
// about 286.2, and adding margins and slack there brings back 80 mm.
qreal LarguraImpressaReciboPos(qreal papelMm) { return (papelMm - 2 * kMargemReciboMm) * 96 / 25.4 - kFolgaRecibo; }

void MontarReciboPos(Report& r, const QStringList& linhas, const TReciboPosMedidas& m)
{
    r.pageHeightUnlimited = true;
    r.marginLeft = r.marginRight = r.marginTop = r.marginBottom = kMargemReciboMm;
    r.pageSize.setWidth(m.Largura + 2 * kMargemReciboMm * 96 / 25.4 + kFolgaRecibo);
    // One builder serves all lines; a new one per line would lose open styles and start the names
    // again.
    MontadorRecibo montador(r, m);
    for (const QString& l : linhas)
        montador.Linha(l);
}

void TReciboPosRelatorio::Receber(const TZUZuPosPrinter& impressora, const QStringList& linhas, int copias)
{
    Report r(QStringLiteral("RLReciboPos"));
    r.title = Titulo;
    QStringList todas;
    // Zero or negative copies still print one.
    for (int i = 0; i < std::max(1, copias); ++i)
        todas += linhas;
    // The column counts come from the printer, so lines break where its own settings put them.
    MontarReciboPos(r, todas,
                    {impressora.ColunasFonteNormal, impressora.ColunasFonteCondensada, impressora.ColunasFonteExpandida,
                     PapelMm > 0 ? LarguraImpressaReciboPos(PapelMm) : Largura});
    if (ArquivoPDF.isEmpty())
        r.preview(Pai);
    else
        r.savePdf(ArquivoPDF);
}
