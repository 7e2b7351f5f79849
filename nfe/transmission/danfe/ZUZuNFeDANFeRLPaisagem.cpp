/*
 * Builds the landscape DANFE by reworking the portrait report instead of drawing a new one. At the
 * start of each print the rectangles and heights saved by the previous one are put back, the
 * inherited handler runs, and ConcluirLayout then stretches the portrait geometry and sets blocks,
 * panels, items and duplicates in place. FDesloc, the room the receipt stub takes at the left, is
 * the offset in all these steps. Once the additional data has printed, LiberarPaineis hides the
 * stub and gives its width to the bands. Controls are found by name, so the names tie the steps
 * together.
 */
#include "nfe/transmission/danfe/ZUZuNFeDANFeRLPaisagem.h"

#include <cmath>

#include "nfe/model/Conversao.h"
#include "nfe/model/DocumentoNFe.h"
#include "nfe/transmission/ZUZuDFeUtil.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFEClass.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFeRLClass.h"
#include "platform/Formats.h"

namespace {

// The two item panels must add up to this: 397 at the left, 1 between them and 600 at the right.
constexpr qreal kLarguraPai = 998;       // the bands
constexpr qreal kLarguraRetPai = 740;  // the portrait's bands, whose geometry is carried over
constexpr qreal kFaixaPai = 32;          // the strip of a rotated block title
constexpr qreal kCanhotoPai = 57;        // the receipt panel
constexpr qreal kDivisaoPai = 16;        // the cutting-line panel
// 57 + 16 = 73, the width the bands gain when the stub goes.
constexpr qreal kPaineisPai = kCanhotoPai + kDivisaoPai;
constexpr qreal kPainelItensPai = 397;   // the left item panel; the right one is 600 wide
// Three rows of five. Later duplicates are handed to MontarContinuacaoDuplicatas.
constexpr int kSlotsDupPai = 15;
// The number of duplicate slots the portrait brings along; all of them have to be cleared, not
// just the fifteen used here.
constexpr int kSlotsRetPai = 60;
constexpr TfrlDANFeRLRetrato::PosicaoDuplicata kPosicaoDuplicataPai{3, 80, 118, 56, 190, 70};
const QColor kCinzaPai(0xDD, 0xDD, 0xDD);

// Fonts made by FonteDANFeRL are sized in pixels and have no positive point size, so theirs is
// worked out at 96 dpi: 8 pixels are 6 points.
qreal PontosPai(const QFont& f) { return f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 0.75; }

// Looks through the band's own controls and not those of its nested bands; null when the name is
// absent.
ReportControl* AcharPai(ReportBand& b, const QString& nome)
{
    for (auto& c : b.controls)
        if (c->name == nome)
            return c.get();
    return nullptr;
}
// Finds the control or creates it, so the layout steps can run again for the next print without
// doubling anything. For a control that exists, just the rectangle changes and the kind asked for
// is ignored. The controls are held by pointer, so the reference survives later additions to the
// band.
ReportControl& EmPai(ReportBand& b, ControlKind k, const QString& nome, const QRectF& r)
{
    if (ReportControl* c = AcharPai(b, nome)) {
        c->rect = r;
        return *c;
    }
    return b.addControl(k, nome, r);
}
ReportControl& VerticalPai(ReportBand& b, const QString& nome, qreal x, qreal y, qreal h)
{
    auto& c = EmPai(b, ControlKind::Shape, nome, {x, y, 1, h});
    c.shape = ShapeKind::VerticalLine;
    return c;
}
ReportControl& HorizontalPai(ReportBand& b, const QString& nome, qreal x, qreal y, qreal w)
{
    auto& c = EmPai(b, ControlKind::Shape, nome, {x, y, w, 1});
    c.shape = ShapeKind::HorizontalLine;
    return c;
}
ReportControl& CaixaPai(ReportBand& b, const QString& nome, const QRectF& r)
{
    auto& c = EmPai(b, ControlKind::Shape, nome, r);
    c.shape = ShapeKind::Rectangle;
    return c;
}
// A text written upwards.
ReportControl& Rotulo90(ReportBand& b, const QString& nome, const QRectF& r, const QString& texto, const QFont& f,
                        int marca)
{
    // A font already present stays, so the one passed in counts just for a control that has none.
    // Caption, angle, alignment and tag are written on each call; the tag is what
    // AplicarRegrasFonte goes by.
    auto& c = EmPai(b, ControlKind::Label, nome, r);
    c.caption = texto;
    c.angle = 90;
    c.autoSize = false;
    if (!c.font)
        c.font = f;
    c.tag = marca;
    c.alignment = Qt::AlignCenter;
    return c;
}

// The rotated titles of the boxed blocks: the band, its box and the title's two lines.
struct BlocoPai {
    const char* banda;
    const char* caixa;
    const char* titulo;
    const char* linha1;
    // An empty text means a one-line title, which then takes the strip's whole width.
    const char* linha2;
};
// Transpor works through this table, so a block listed here gets its strip and rotated title. The
// band, box and title names have to match those of the portrait report.
const BlocoPai kBlocosPai[] = {
    {"rlbDestinatario", "rlsQuadroDestinatario", "rllTituloDestinatario", "DESTINATÁRIO", "/ REMETENTE"},
    {"rlbFaturaReal", "rlsQuadroFatura", "rllTituloFatura", "FATURA", ""},
    {"rlbImposto", "rlsQuadroImposto", "rllTituloImposto", "CÁLCULO", "DO IMPOSTO"},
    {"rlbTransp", "rlsQuadroTransp", "rllTituloTransp", "TRANSPORTADOR", "VOL. TRANSP."},
    {"rlbISSQN", "rlsQuadroISSQN", "rllTituloISSQN", "ISSQN", ""},
    {"rlbDadosAdicionais", "rlsQuadroDadosAdicionais", "rllTituloDadosAdicionais", "DADOS ADICIONAIS", ""},
};

// The columns of the right item panel, left to right, with their widths (600 in all).
struct ColunaPai {
    const char* nome;
    const char* cima;
    // Empty for a title of one line, which is then set at middle height.
    const char* baixo;
    qreal largura;
    Qt::Alignment a;
};
// Order and names matter: the names become part of the control names, and those that begin with
// "Aliq" go under the shared "ALÍQUOTAS" title. These two must stay last with 46 together, because
// that title is placed 46 from the right edge.
const ColunaPai kColunasPai[] = {
    {"NCM", "NCM / SH", "", 46, Qt::AlignHCenter},
    {"CST", "CST", "", 24, Qt::AlignHCenter},
    {"CFOP", "CFOP", "", 30, Qt::AlignHCenter},
    {"Unidade", "UNID.", "", 26, Qt::AlignLeft},
    {"Quantidade", "QUANTIDADE", "", 48, Qt::AlignRight},
    {"ValorUnitario", "VALOR", "UNITÁRIO", 50, Qt::AlignRight},
    {"ValorTotal", "VALOR", "TOTAL", 50, Qt::AlignRight},
    {"Desconto", "VALOR", "DESCONTO", 46, Qt::AlignRight},
    {"BaseICMS", "BASE", "CÁLC. ICMS", 50, Qt::AlignRight},
    {"ValorICMS", "VALOR", "I.C.M.S.", 46, Qt::AlignRight},
    {"BaseICMSST", "BASE CALC", "ICMS S.T.", 50, Qt::AlignRight},
    {"ValorICMSST", "VALOR", "ICMS S.T.", 46, Qt::AlignRight},
    {"ValorIPI", "VALOR", "I.P.I.", 42, Qt::AlignRight},
    {"AliqICMS", "ICMS", "", 23, Qt::AlignRight},
    {"AliqIPI", "IPI", "", 23, Qt::AlignRight},
};

}  // namespace

// The base constructor has already built the portrait report, so this one just changes it: the
// orientation, the hidden bands, the panels and the handlers. Positions depending on the page or
// the settings wait for ConcluirLayout.
TfrlDANFeRLPaisagem::TfrlDANFeRLPaisagem(QObject* AOwner) : TfrlDANFeRLRetrato(AOwner)
{
    Report& r = RLNFe;
    r.title = QStringLiteral("Danfe Paisagem");
    r.setLandscape(true);

    // The stub and the cutting line are panels beside the bands, not bands.
    r.band(QStringLiteral("rlbReciboHeader")).visible = false;
    r.band(QStringLiteral("rlbDivisaoRecibo")).visible = false;
    r.band(QStringLiteral("rlbEntrega")).visible = false;
    r.band(QStringLiteral("rlbRetirada")).visible = false;
    // A background band of height 0 takes no room from the flow, so the stub can stand beside the
    // other bands.
    auto& paineis = r.addBand(QStringLiteral("rlbPaineis"), BandKind::PageBackground, 0);
    CaixaPai(paineis, QStringLiteral("pnlCanhoto"), {0, 0, kCanhotoPai, 700});
    // The cutting-line panel starts hidden; the dotted line in its middle, 8 units in, is what
    // shows.
    CaixaPai(paineis, QStringLiteral("pnlDivisao"), {kCanhotoPai, 0, kDivisaoPai, 700}).visible = false;
    VerticalPai(paineis, QStringLiteral("rlsDivisaoCanhoto"), kCanhotoPai + 8, 0, 700).penStyle = Qt::DotLine;

    auto& marca = C(QStringLiteral("rliMarcaDagua1"));
    marca.rect.setSize({336, 234});

    auto& adic = r.band(QStringLiteral("rlbDadosAdicionais"));
    // This handler gives the stub's width back to the bands, so it has to hang on the band that
    // closes the first page.
    adic.afterPrint = [this] { rlbDadosAdicionaisAfterPrint(); };
    auto& cab = r.band(QStringLiteral("rlbCabecalhoItens"));
    cab.beforePrint = [this](bool& p) { rlbCabecalhoItensBeforePrint(p); };
    auto& infAd = r.band(QStringLiteral("RLBandInfAd"));
    infAd.afterPrint = [this] { RLMemoInfAdAfterPrint(); };
    infAd.borders = ReportBorders();
    infAd.height = 15;
    r.band(QStringLiteral("rlbItens")).borders = ReportBorders();

    // The limits of the additional information come from here, not from the orientation.
    FLimitesPorOrientacao = false;
    // Twelve lines is also the least height ConcluirLayout gives the box, 12 * 9.5 = 114 units.
    // Changing one calls for changing the other.
    iLimiteLinhas = 12;
    iLinhasUtilizadas = 0;
    // Characters per line: 142 in the box of the first page, 204 in the continuation, which is as
    // wide as the bands.
    iLimiteCaracteresLinha = 142;
    iLimiteCaracteresContinuacao = 204;
}

TfrlDANFeRLPaisagem::~TfrlDANFeRLPaisagem() = default;

// ==== Report start

void TfrlDANFeRLPaisagem::Restaurar()
{
    // Transpor scales whatever rectangle it finds, so the portrait's rectangles must return before
    // the next print, or the stretch would start from landscape positions. Both maps are emptied
    // so that the next run records afresh.
    for (auto& [c, o] : FOrigens)
        c->rect = o.antes;
    FOrigens.clear();
    for (auto& [b, h] : FAlturas)
        b->height = h;
    FAlturas.clear();
}

void TfrlDANFeRLPaisagem::RLNFeBeforePrint(bool& PrintIt)
{
    // Comes before the inherited handler, which then starts from the portrait's own geometry.
    Restaurar();
    FPaineisVisiveis = true;
    RLNFe.band(QStringLiteral("rlbPaineis")).visible = true;
    // With the stub at the right the bands begin at 0; otherwise they begin 73 units in, right of
    // stub and cutting line.
    FDesloc = FPosCanhoto == prRodape ? 0 : kPaineisPai;
    // Zero means the width of the information line has not been taken yet for this print;
    // AlargarInfAd tests for that.
    fTamanhoBandInf = 0;
    // The logo keeps its place beside the issuer's name.
    const bool logoEmCima = FLogoemCima;
    // Switched off just while the inherited handler runs, then put back, so the owner's choice is
    // not lost.
    FLogoemCima = false;
    TfrlDANFeRLRetrato::RLNFeBeforePrint(PrintIt);
    FLogoemCima = logoEmCima;
}

// Finishes the geometry in a fixed order: Transpor first, because it creates the strips and second
// titles that the later steps look up, then the steps that overwrite single blocks. The watermark
// comes last, as it needs the final band heights. Without a note there is nothing to lay out.
void TfrlDANFeRLPaisagem::ConcluirLayout()
{
    if (!FNFe)
        return;
    Transpor();
    AjustarAlturasBlocos();
    MontarEmitente();
    MontarImposto();
    MontarDadosAdicionais();
    MontarPaineis();
    MontarItens();
    MontarDuplicatas();

    // Texts that differ from the portrait.
    const TIde& ide = FNFe->Ide;
    // Padded to nine digits so that it can be cut in threes: 1234 becomes 000001234 and prints as
    // 000, 001 and 234 with the thousand separator between them.
    const QString numero = QStringLiteral("%1").arg(ide.nNF, 9, 10, QLatin1Char('0'));
    const QChar milhar = CurrentFormatSettings().ThousandSeparator;
    C(QStringLiteral("rllNumNF1")).caption =
        QStringLiteral("Nº ") + numero.left(3) + milhar + numero.mid(3, 3) + milhar + numero.mid(6, 3);
    C(QStringLiteral("rllSERIE1")).caption = QStringLiteral("SÉRIE ") + QString::number(ide.serie);
    ReportControl& endereco = C(QStringLiteral("rlmEndereco"));
    // The line may be missing when the address is empty, hence the test before the first line is
    // touched.
    if (!endereco.lines.isEmpty())
        endereco.lines[0].replace(QStringLiteral(" - CEP:"), QStringLiteral(" CEP:"));
    ReportControl& msg1 = C(QStringLiteral("rllMsg1"));
    ReportControl& msg2 = C(QStringLiteral("rllMsg2"));
    ReportControl& msg3 = C(QStringLiteral("rllMsg3"));
    msg2.caption = QStringLiteral("www.nfe.fazenda.gov.br/portal ou no site da Sefaz autorizadora");
    // The second message now carries the end of the sentence begun by the first, so it shows
    // whenever either was to show, and the third is dropped.
    msg2.visible = msg1.visible || msg2.visible;
    msg3.visible = false;
    C(QStringLiteral("rllTitBaseICMSST")).caption = QStringLiteral("BASE CÁLC. ICMS SUBSTITUIÇÃO");
    C(QStringLiteral("rllTitValorICMSST")).caption = QStringLiteral("VALOR DO ICMS SUBSTITUIÇÃO");
    C(QStringLiteral("rllTitTotalTributos")).caption = QStringLiteral("VALOR APROXIMADO DOS TRIBUTOS");
    C(QStringLiteral("rllTitAcessorias")).caption = QStringLiteral("OUTRAS DESPESAS ACESSÓRIAS");

    // The additional data box: whole lines of Courier New 8 from the strip to 724.
    ReportControl& caixa = C(QStringLiteral("rlmDadosAdicionais"));
    caixa.font = FonteDANFeRL(QStringLiteral("Courier New"), 8);
    caixa.rect = QRectF(FDesloc + kFaixaPai + 3, caixa.rect.top(), 706 - 6, std::max<qreal>(caixa.rect.height(), 12 * 9.5));
    C(QStringLiteral("rlmContinuacaoDadosAdicionais")).font = FonteDANFeRL(QStringLiteral("Courier New"), 8);

    // The watermark, centred on the item line, and between the item header and the
    // additional data on page 1 as the bands now stand.
    ReportControl& marca = C(QStringLiteral("rliMarcaDagua1"));
    // Half of 998 less half of the width: 499 - 168 = 331 units from the left edge of the bands.
    marca.rect.moveLeft(int(FDesloc) + int(kLarguraPai) / 2 - int(marca.rect.width()) / 2);
    // Margins are in millimetres and the page in units of 1/96 inch, so 1 mm is about 3.78 units.
    const qreal px = 96.0 / 25.4;
    qreal topoCab = RLNFe.marginTop * px;
    for (auto& b : RLNFe.bands) {
        if (!b->visible) continue;
        // The item header is left out of the sum, so the space to centre in starts at its top
        // edge. Hidden bands take no height.
        if (b->kind == BandKind::PageHeader || b->kind == BandKind::Title
            || (b->kind == BandKind::ColumnHeader && b->name != QLatin1String("rlbCabecalhoItens")))
            topoCab += b->height;
    }
    qreal topoRodape = RLNFe.pageSize.height() - RLNFe.marginBottom * px;
    for (auto& b : RLNFe.bands)
        if (b->visible && b->kind == BandKind::PageFooter)
            topoRodape -= b->height;
    // With the header ending at 400, the footer starting at 700 and a height of 234, this gives
    // 400 + 150 - 117 = 433 from the page's edge. The top margin is then taken off, because
    // positions count from inside the margin.
    const int topo = int(topoCab) + int(topoRodape - topoCab) / 2 - int(marca.rect.height()) / 2;
    marca.rect.moveTop(topo - RLNFe.marginTop * px);
}

// The portrait's block geometry on the landscape bands.
void TfrlDANFeRLPaisagem::Transpor()
{
    // Keeps the first rectangle seen as the one to go back to; a second call for the same control
    // updates just the later one. Without that, Restaurar would bring back a half-moved position.
    auto guardar = [this](ReportControl& c, const QRectF& novo) {
        if (!FOrigens.count(&c))
            FOrigens[&c] = {c.rect, novo};
        else
            FOrigens[&c].depois = novo;
        c.rect = novo;
    };
    // Both edges go through the function and the width is what lies between them, so neighbouring
    // cells still meet where the scale changes. Vertical lines keep their thickness, and nothing
    // gets narrower than 1.
    auto mapear = [](const ReportControl& c, const QRectF& r, const std::function<qreal(qreal)>& f) {
        const qreal l = f(r.left());
        if (c.kind == ControlKind::Shape && c.shape == ShapeKind::VerticalLine)
            return QRectF(l, r.top(), r.width(), r.height());
        return QRectF(l, r.top(), std::max<qreal>(1, f(r.right()) - l), r.height());
    };
    const qreal dx = FDesloc;

    // Issuer: the three boxes 0-465, 465-636 and 636-997.
    {
        // Three scales joined at the box edges: 273 goes to 465, 429 to 636 and 740 to 997. Each
        // piece starts where the previous one ends, so no gap opens between the boxes.
        auto f = [dx](qreal x) {
            qreal y;
            if (x <= 273) y = x * 465 / 273;
            else if (x <= 429) y = 465 + (x - 273) * 171 / 156;
            else y = 636 + (x - 429) * 361 / 311;
            return dx + y;
        };
        for (auto& c : RLNFe.band(QStringLiteral("rlbEmitente")).controls)
            guardar(*c, mapear(*c, c->rect, f));
    }
    // Wide bands without a title strip.
    for (const char* n : {"rlbCancelada", "rlbAvisoContingencia", "rlbContinuacaoInformacoesComplementares"}) {
        // One scale for the whole width, 998 / 740: the middle at 370 lands on 499.
        auto f = [dx](qreal x) { return dx + x * kLarguraPai / kLarguraRetPai; };
        for (auto& c : RLNFe.band(QString::fromLatin1(n)).controls)
            guardar(*c, mapear(*c, c->rect, f));
    }
    {
        auto& aviso = RLNFe.band(QStringLiteral("rlbAvisoContingencia"));
        // The height must be saved before it is changed; emplace leaves an earlier entry alone, so
        // the oldest height wins.
        FAlturas.emplace(&aviso, aviso.height);
        aviso.height = 28;
        ReportControl& texto = C(QStringLiteral("rllAvisoContingencia"));
        // These two are set after their rectangles were recorded above, so Restaurar still returns
        // them to the portrait's place.
        texto.rect = QRectF(texto.rect.left(), 2, texto.rect.width(), 13);
        ReportControl& dados = C(QStringLiteral("rllDadosContingencia"));
        dados.rect = QRectF(dados.rect.left(), 17, dados.rect.width(), 9);
    }
    // Boxed blocks: the title above the box becomes a rotated title in a strip at its left.
    for (const BlocoPai& bl : kBlocosPai) {
        auto& b = RLNFe.band(QString::fromLatin1(bl.banda));
        const QString titulo = QString::fromLatin1(bl.titulo);
        const QString faixa = QStringLiteral("rlsFaixa_") + QString::fromLatin1(bl.banda);
        const QString titulo2 = titulo + QStringLiteral("2");
        // The left edge stays at the band's edge, and all else is squeezed into the 966 units
        // right of the strip: 370 goes to 32 + 483 = 515 and 740 to 998.
        auto f = [dx](qreal x) { return x <= 0 ? dx : dx + kFaixaPai + x * (kLarguraPai - kFaixaPai) / kLarguraRetPai; };
        for (auto& c : b.controls) {
            // The strip and the title lines are placed by hand further down. Scaling them too
            // would record their landscape places as something to restore.
            if (c->name == titulo || c->name == faixa || c->name == titulo2)
                continue;
            QRectF r = c->rect;
            // The title row above the box, 11 units high, is gone, so whatever stood below it
            // moves up by that much. The band loses the same height further down.
            if (r.top() >= 11)
                r.translate(0, -11);
            QRectF novo = mapear(*c, r, f);
            // The outer box reaches over the strip to the band's left edge, while the horizontal
            // rules begin at the strip, so they do not cut through the rotated title.
            if (c->kind == ControlKind::Shape && c->shape == ShapeKind::Rectangle && c->rect.left() <= 0)
                novo = QRectF(dx, r.top(), f(c->rect.right()) - dx, r.height());
            else if (c->kind == ControlKind::Shape && c->shape == ShapeKind::HorizontalLine && c->rect.left() <= 0)
                novo.setLeft(dx + kFaixaPai);
            guardar(*c, novo);
        }
        FAlturas.emplace(&b, b.height);
        b.height = std::max<qreal>(1, b.height - 11);
        // The box has been moved by the loop above, so its rectangle is already the landscape one.
        // A band without the box falls back to its full width.
        ReportControl* quadro = AcharPai(b, QString::fromLatin1(bl.caixa));
        const QRectF q = quadro ? quadro->rect : QRectF(dx, 0, kLarguraPai, b.height - 2);
        VerticalPai(b, faixa, dx + kFaixaPai, q.top(), q.height());
        const bool duas = *bl.linha2;
        // Two lines take 14 units each; a single one gets 28.
        const qreal w = duas ? 14 : kFaixaPai - 4;
        const QFont fonte = ArialDANFeRL(q.height() < 40 ? 6 : 8, true);
        Rotulo90(b, titulo, {dx + 2, q.top() + 1, w, q.height() - 3}, QString::fromUtf8(bl.linha1), fonte, mkTituloBloco);
        if (duas)
            Rotulo90(b, titulo2, {dx + 2 + w, q.top() + 1, w, q.height() - 3}, QString::fromUtf8(bl.linha2), fonte,
                     mkTituloBloco);
    }
}

// ==== Issuer, taxes and additional data at their landscape places

// The row heights of the recipient, invoice and transport blocks for the common line height.
void TfrlDANFeRLPaisagem::AjustarAlturasBlocos()
{
    // All heights below follow from this one line height, so changing AltLinhaComun keeps the
    // blocks consistent.
    const qreal h = fAltLinhaComun;
    // Keeps both title lines just inside the box: 1 from its top and 3 lower than it. A block
    // without a second line is simply skipped.
    auto titulos = [this](ReportBand& b, const char* titulo, const QRectF& caixa) {
        for (const QString& n : {QString::fromLatin1(titulo), QString::fromLatin1(titulo) + QStringLiteral("2")})
            if (ReportControl* t = AcharPai(b, n)) {
                t->rect.moveTop(caixa.top() + 1);
                t->rect.setHeight(caixa.height() - 3);
            }
    };
    // Recipient: box 3h + 1, rows at h and 2h from the strip line.
    {
        auto& b = RLNFe.band(QStringLiteral("rlbDestinatario"));
        // Closes the row up by 1 unit. The box, the strip and the titles stay, since their places
        // are set in full just below. The move is relative, so it relies on Transpor having placed
        // the cells anew for this print.
        for (auto& c : b.controls) {
            const QString& n = c->name;
            if (n == QLatin1String("rlsQuadroDestinatario") || n.startsWith(QLatin1String("rllTituloDestinatario"))
                || n == QLatin1String("rlsFaixa_rlbDestinatario"))
                continue;
            c->rect.translate(0, -1);
        }
        ReportControl& caixa = C(QStringLiteral("rlsQuadroDestinatario"));
        // With a line height of 30 the box is 91 high and the band 93, which leaves 2 units before
        // the next block.
        caixa.rect.setHeight(3 * h + 1);
        AcharPai(b, QStringLiteral("rlsFaixa_rlbDestinatario"))->rect.setHeight(3 * h + 1);
        C(QStringLiteral("rlsDivisorDatas")).rect.setHeight(3 * h + 1);
        titulos(b, "rllTituloDestinatario", caixa.rect);
        b.height = 3 * h + 1 + 2;
    }
    // Invoice: box h + 4, the grey strip from 1.
    {
        auto& b = RLNFe.band(QStringLiteral("rlbFaturaReal"));
        ReportControl& caixa = C(QStringLiteral("rlsQuadroFatura"));
        caixa.rect.setHeight(h + 4);
        AcharPai(b, QStringLiteral("rlsFaixa_rlbFaturaReal"))->rect.setHeight(h + 4);
        ReportControl& cinza = C(QStringLiteral("rlsFaixaFatura"));
        cinza.rect.setTop(1);
        // Starts right of the strip, so the grey does not run under the rotated title.
        cinza.rect.setLeft(caixa.rect.left() + kFaixaPai + 1);
        titulos(b, "rllTituloFatura", caixa.rect);
        b.height = caixa.rect.top() + caixa.rect.height() + 2;
    }
    // Transport: box 3h + 2 plus a row per extra volume; the strip and the divider before
    // "CNPJ / CPF" as high as the box; the row-3 dividers down to its bottom.
    {
        auto& b = RLNFe.band(QStringLiteral("rlbTransp"));
        ReportControl& caixa = C(QStringLiteral("rlsQuadroTransp"));
        // Taken from the box as it stands, which already contains the rows of extra volumes,
        // instead of being computed from three rows.
        const qreal altura = caixa.rect.height() + 1;
        caixa.rect.setHeight(altura);
        AcharPai(b, QStringLiteral("rlsFaixa_rlbTransp"))->rect.setHeight(altura);
        // The divider before "CNPJ / CPF" runs down to the end of the registration cell under
        // it: row 3 has dividers of its own, and the gross weight's cell spans this place.
        C(QStringLiteral("rlsDiv_rllTransCNPJ")).rect.setHeight(2 * h);
        for (const char* n : {"rlsDiv_rllVolEspecie", "rlsDiv_rllVolMarca", "rlsDiv_rllVolNumeracao", "rlsDiv_rllVolPesoB",
                              "rlsDiv_rllVolPesoL"}) {
            ReportControl& d = C(QString::fromLatin1(n));
            // These dividers start with the third row, at 2h, and run to the bottom of the box
            // through all volume rows.
            d.rect = QRectF(d.rect.left(), 2 * h, d.rect.width(), altura - 2 * h);
        }
        titulos(b, "rllTituloTransp", caixa.rect);
        b.height = altura + 2;
    }
}

void TfrlDANFeRLPaisagem::MontarEmitente()
{
    auto& b = RLNFe.band(QStringLiteral("rlbEmitente"));
    const qreal dx = FDesloc;
    const qreal h = fAltLinhaComun;
    // Upper part: the boxes are 105 high.
    constexpr qreal kTopo = 104, kRetrato = 116;
    // The upper part shrinks from 116 to 104 units, so a top of 58 becomes 52. Controls at 116 or
    // lower belong to the rows placed further down and are passed over.
    for (auto& c : b.controls) {
        if (c->rect.top() >= kRetrato)
            continue;
        QRectF r = c->rect;
        // Shapes shrink with the space, though a horizontal line stays 1 thick. Texts just move
        // and keep their height, because their font does not shrink.
        if (c->kind == ControlKind::Shape) {
            const qreal topo = r.top() * kTopo / kRetrato, fundo = r.bottom() * kTopo / kRetrato;
            r = QRectF(r.left(), topo, r.width(), c->shape == ShapeKind::HorizontalLine ? 1 : std::max<qreal>(1, fundo - topo));
        } else {
            r.moveTop(r.top() * kTopo / kRetrato);
        }
        c->rect = r;
    }
    C(QStringLiteral("rllDANFE")).rect.setHeight(16);
    // The issuer's name and address right of the logo (89 by 81 at 8, 16).
    ReportControl& logo = C(QStringLiteral("rliLogo"));
    ReportControl& nome = C(QStringLiteral("rlmEmitente"));
    ReportControl& endereco = C(QStringLiteral("rlmEndereco"));
    logo.rect = QRectF(dx + 8, 16, 89, 81);
    // Name and address start right of the logo and end at 459, 6 units before the edge of the
    // first box at 465.
    nome.rect = QRectF(dx + 116, 14, 465 - 116 - 6, 30);
    endereco.rect = QRectF(dx + 116, 44, 465 - 116 - 6, 56);
    // The enlarged logo takes the place of the name and address, which must be hidden or they
    // would print over it.
    if (FExpandirLogoMarca) {
        nome.visible = endereco.visible = false;
        logo.rect.setWidth(450);
        logo.scaled = false;
        logo.stretch = true;
    }

    // Lower part: nature of operation and protocol, then the three registrations.
    CaixaPai(b, QStringLiteral("rlsQuadroDadosEmitente"), {dx, kTopo, kLarguraPai, 2 * h + 1});
    HorizontalPai(b, QStringLiteral("rlsLinhaDadosEmitente"), dx, kTopo + h, kLarguraPai);
    VerticalPai(b, QStringLiteral("rlsDivisorProtocolo"), dx + 636, kTopo, h + 1);
    VerticalPai(b, QStringLiteral("rlsDivisorIE"), dx + 332, kTopo + h, h + 1);
    VerticalPai(b, QStringLiteral("rlsDivisorCNPJ"), dx + 664, kTopo + h, h + 1);
    struct Campo { const char* titulo; const char* valor; qreal x0, x1; int linha; };
    const Campo campos[] = {{"rllTituloNatOp", "rllNatOperacao", 0, 636, 0},
                            {"rllTituloProtocolo", "rllProtocolo", 636, kLarguraPai, 0},
                            {"rllTituloIE", "rllInscricaoEstadual", 0, 332, 1},
                            {"rllTituloIEST", "rllInscrEstSubst", 332, 664, 1},
                            {"rllTituloCNPJ", "rllCNPJ", 664, kLarguraPai, 1}};
    // The title hangs from the top of its cell and the value stands on the bottom, each 3 units in
    // from the sides. The heights stay as they are, so a larger value font grows upwards.
    for (const Campo& c : campos) {
        const qreal topo = kTopo + c.linha * h;
        ReportControl& t = C(QString::fromLatin1(c.titulo));
        t.rect = QRectF(dx + c.x0 + 3, topo + 1, c.x1 - c.x0 - 6, t.rect.height());
        ReportControl& v = C(QString::fromLatin1(c.valor));
        const qreal hv = v.rect.height();
        v.rect = QRectF(dx + c.x0 + 3, topo + h - hv, c.x1 - c.x0 - 6, hv);
    }
    FAlturas.emplace(&b, b.height);
    // For a line height of 30 this is 61 + 105 + 2 = 168.
    b.height = (2 * h + 1) + 105 + 2;
}

// Places the tax cells by fixed columns and thereby replaces what Transpor did with them; just the
// heights of titles and values are carried on.
void TfrlDANFeRLPaisagem::MontarImposto()
{
    auto& b = RLNFe.band(QStringLiteral("rlbImposto"));
    const qreal dx = FDesloc;
    const qreal h = fAltLinhaComun;
    CaixaPai(b, QStringLiteral("rlsQuadroImposto"), {dx, 0, kLarguraPai, 2 * h + 1});
    HorizontalPai(b, QStringLiteral("rlsLinhaImposto"), dx + kFaixaPai, h, kLarguraPai - kFaixaPai);
    VerticalPai(b, QStringLiteral("rlsFaixa_rlbImposto"), dx + kFaixaPai, 0, 2 * h + 1);
    const bool tributos = FNFe->Total.ICMSTot.vTotTrib.toDouble() > 0;
    // Row 1: the total products always from 789; the tributes cell only when there are any.
    const qreal comTrib[] = {kFaixaPai, 182, 334, 486, 638, 789, kLarguraPai};
    // Four wider cells instead of five. The repeated 789 gives the tributes cell no width, so the
    // loop below can run over six cells in either case.
    const qreal semTrib[] = {kFaixaPai, 219, 409, 599, 789, 789, kLarguraPai};
    const qreal linha2[] = {kFaixaPai, 182, 334, 486, 638, 789, kLarguraPai};
    const qreal* div1 = tributos ? comTrib : semTrib;
    const char* titulos1[] = {"rllTitBaseICMS", "rllTitValorICMS", "rllTitBaseICMSST", "rllTitValorICMSST",
                              "rllTitTotalTributos", "rllTitTotalProdutos"};
    const char* valores1[] = {"rllBaseICMS", "rllValorICMS", "rllBaseICMSST", "rllValorICMSST", "rllTotalTributos",
                              "rllTotalProdutos"};
    const char* titulos2[] = {"rllTitFrete", "rllTitSeguro", "rllTitDescontos", "rllTitAcessorias", "rllTitValorIPI",
                              "rllTitTotalNota"};
    const char* valores2[] = {"rllFrete", "rllSeguro", "rllDescontos", "rllAcessorias", "rllValorIPI", "rllTotalNota"};
    // Title at the top and value at the bottom of the cell, the value 7 units in from the left.
    // The lower limit of 1 is for the tributes cell, whose width would otherwise be 0 - 6.
    auto celula = [&](const char* titulo, const char* valor, qreal x0, qreal x1, qreal topo, bool primeira) {
        ReportControl& t = C(QString::fromLatin1(titulo));
        t.rect = QRectF(dx + x0 + 3, topo + 1, std::max<qreal>(1, x1 - x0 - 6), t.rect.height());
        ReportControl& v = C(QString::fromLatin1(valor));
        const qreal hv = v.rect.height();
        const qreal xv = x0 + (primeira ? 3 + 4 : 7);
        const qreal wv = primeira ? x1 - kFaixaPai - 10 : x1 - x0 - 10;
        v.rect = QRectF(dx + xv, topo + h - hv, std::max<qreal>(1, wv), hv);
    };
    for (int i = 0; i < 6; ++i) {
        celula(titulos1[i], valores1[i], div1[i], div1[i + 1], 0, i == 0);
        celula(titulos2[i], valores2[i], linha2[i], linha2[i + 1], h, i == 0);
        // The first cell needs no divider, because the strip's line already closes it at the left.
        if (i > 0) {
            VerticalPai(b, QStringLiteral("rlsDivImp1_%1").arg(i), dx + div1[i], 0, h);
            VerticalPai(b, QStringLiteral("rlsDivImp2_%1").arg(i), dx + linha2[i], h, h);
        }
    }
    // Without tributes the fourth and fifth dividers of the first row both fall on 789, so the
    // fourth is hidden together with the empty cell.
    C(QStringLiteral("rlsDivImp1_4")).visible = tributos;
    C(QStringLiteral("rllTitTotalTributos")).visible = tributos;
    C(QStringLiteral("rllTotalTributos")).visible = tributos;
    CaixaPai(b, QStringLiteral("rlsFundoTotalNota"), {dx + 790, h + 1, kLarguraPai - 791, h - 1});
    ReportControl& titulo = C(QStringLiteral("rllTituloImposto"));
    // The box has just been given its final height, so both title lines are fitted to it again
    // here.
    titulo.rect = QRectF(dx + 2, 1, 14, 2 * h + 1 - 3);
    C(QStringLiteral("rllTituloImposto2")).rect = QRectF(dx + 16, 1, 14, 2 * h + 1 - 3);
    b.height = 2 * h + 2;
}

void TfrlDANFeRLPaisagem::MontarDadosAdicionais()
{
    // "INFORMAÇÕES COMPLEMENTARES" from the strip to 724, "RESERVADO AO FISCO" to the right edge.
    const qreal dx = FDesloc;
    ReportControl& divisor = C(QStringLiteral("rlsDivisorDadosAdicionais"));
    divisor.rect.moveLeft(dx + 724);
    C(QStringLiteral("rllTituloInfCompl")).rect.moveLeft(dx + kFaixaPai + 3);
    ReportControl& fisco = C(QStringLiteral("rllTituloFisco"));
    fisco.rect.moveLeft(dx + 727);
    // 998 - 727 - 3 = 268 units, which leaves 3 free on either side of the cell.
    fisco.rect.setWidth(kLarguraPai - 727 - 3);
    // The homologation stamp in the "RESERVADO AO FISCO" cell, as in the portrait.
    ReportControl& homologacao = C(QStringLiteral("rllHomologacao"));
    homologacao.rect.moveLeft(dx + 727);
    homologacao.rect.setWidth(kLarguraPai - 727 - 3);
}

// ==== The stub and the cutting line

void TfrlDANFeRLPaisagem::MontarPaineis()
{
    auto& b = RLNFe.band(QStringLiteral("rlbPaineis"));
    const qreal px = 96.0 / 25.4;
    // The printable width and height, that is the page less its margins; the stub is as high as
    // the page allows and not as the bands.
    const qreal largura = RLNFe.pageSize.width() - (RLNFe.marginLeft + RLNFe.marginRight) * px;
    const qreal h = RLNFe.pageSize.height() - (RLNFe.marginTop + RLNFe.marginBottom) * px;
    // prRodape: both at the far right, the cutting line first; else both at the far left.
    const bool direita = FPosCanhoto == prRodape;
    // At the right the panels go to the end of the printable width but never over the bands, which
    // end at 998. With 1100 units the cutting line starts at 1027 and the stub at 1043, ending at
    // 1100.
    const qreal xc = direita ? std::max(kLarguraPai, largura - kPaineisPai) + kDivisaoPai : 0;
    const qreal xd = direita ? xc - kDivisaoPai : kCanhotoPai;
    CaixaPai(b, QStringLiteral("pnlCanhoto"), {xc, 0, kCanhotoPai, h});
    CaixaPai(b, QStringLiteral("pnlDivisao"), {xd, 0, kDivisaoPai, h});
    VerticalPai(b, QStringLiteral("rlsDivisaoCanhoto"), xd + 8, 0, h);

    // Upwards texts: at the top "NF-e", the number and the series above the line at 138.
    const QFont grande = ArialDANFeRL(11, true);
    Rotulo90(b, QStringLiteral("rllCanhotoNFe"), {xc + 2, 2, 16, 134}, QStringLiteral("NF-e"), grande, 0);
    // Number and series are copied from the hidden receipt band, so the inherited code must have
    // filled its captions before.
    Rotulo90(b, QStringLiteral("rllCanhotoNumero"), {xc + 20, 2, 16, 134}, C(QStringLiteral("rllNumNF0")).caption,
             ArialDANFeRL(10, true), 0);
    Rotulo90(b, QStringLiteral("rllCanhotoSerie"), {xc + 38, 2, 16, 134}, C(QStringLiteral("rllSERIE0")).caption,
             ArialDANFeRL(10, true), 0);
    HorizontalPai(b, QStringLiteral("rlsCanhotoNFe"), xc, 138, kCanhotoPai);

    // Below: the receipt sentence and summary, then the two signature fields.
    const bool resumo = FResumoCanhoto;
    // The column left of the separator is 25 wide when it holds both sentence and summary, and 15
    // for the sentence alone.
    const qreal sx = resumo ? 25 : 15;
    VerticalPai(b, QStringLiteral("rlsCanhotoSeparador"), xc + sx, 138, h - 138);
    // The sentence with its "%s" is kept from the first time, and the issuer's name goes into a
    // copy, so the pattern is still whole for the next note.
    if (FRecebemoDe.isEmpty())
        FRecebemoDe = C(QStringLiteral("rllRecebemosDe")).caption;
    auto& frase = Rotulo90(b, QStringLiteral("rllCanhotoRecebemos"), {xc + 1, 140, resumo ? 12.0 : sx - 2, h - 142},
                           QString(FRecebemoDe).replace(QStringLiteral("%s"), FNFe->Emit.xNome), ArialDANFeRL(7), mkRecibo);
    frase.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    auto& textoResumo = Rotulo90(b, QStringLiteral("rllCanhotoResumo"), {xc + 13, 140, 11, h - 142},
                                 C(QStringLiteral("rllResumo")).caption, ArialDANFeRL(7), mkRecibo);
    textoResumo.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    textoResumo.visible = resumo;
    // This line parts the signature field above, 140 to 615, from the date field below, which
    // begins at 619 and takes the rest of the height.
    HorizontalPai(b, QStringLiteral("rlsCanhotoAssinatura"), xc + sx, 617, kCanhotoPai - sx);
    auto& ident = Rotulo90(b, QStringLiteral("rllCanhotoIdentificacao"), {xc + sx + 3, 140, 10, 617 - 142},
                           QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), ArialDANFeRL(7), mkTitulo);
    ident.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    auto& data = Rotulo90(b, QStringLiteral("rllCanhotoData"), {xc + sx + 3, 619, 10, std::max<qreal>(10, h - 621)},
                          QStringLiteral("DATA DE RECEBIMENTO"), ArialDANFeRL(7), mkTitulo);
    data.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // A pre-printed form prints only the variable data: the number and the series.
    for (const char* n : {"pnlCanhoto", "rlsDivisaoCanhoto", "rllCanhotoNFe", "rlsCanhotoNFe", "rlsCanhotoSeparador",
                          "rllCanhotoRecebemos", "rlsCanhotoAssinatura", "rllCanhotoIdentificacao", "rllCanhotoData"})
        C(QString::fromLatin1(n)).visible = !FFormularioContinuo;
    if (FFormularioContinuo)
        textoResumo.visible = false;
    // Rotulo90 leaves an existing font alone, so the family has to be set on each run for a
    // changed NomeFonte to reach these texts.
    for (const char* n : {"rllCanhotoRecebemos", "rllCanhotoResumo", "rllCanhotoIdentificacao", "rllCanhotoData"}) {
        ReportControl& c = C(QString::fromLatin1(n));
        if (FNomeFonte == nfCourierNew) c.font->setFamily(QStringLiteral("Courier New"));
        else if (FNomeFonte == nfArial) c.font->setFamily(QStringLiteral("Arial"));
        else c.font->setFamily(QStringLiteral("Times New Roman"));
    }
}

// ==== The item header and the item line

void TfrlDANFeRLPaisagem::MontarItens()
{
    auto& cab = RLNFe.band(QStringLiteral("rlbCabecalhoItens"));
    auto& item = RLNFe.band(QStringLiteral("rlbItens"));
    const qreal dx = FDesloc;
    // The least height of an item row; it grows when one of the memo cells wraps.
    const qreal alturaItem = FNomeFonte == nfCourierNew ? 10 : 11;
    item.height = alturaItem;
    item.borders = ReportBorders();  // the item frame is a shape inside the bands' width
    cab.height = 35;
    // Holds the names of what LiberarPaineis later moves to the right. It must start empty: a name
    // left from the previous print would be there twice and its control would move by 146 instead
    // of 73.
    FDireita.clear();

    QFont fonteItem = ArialDANFeRL(8);
    if (FNomeFonte == nfCourierNew) fonteItem.setFamily(QStringLiteral("Courier New"));
    else if (FNomeFonte == nfTimesNewRoman) fonteItem.setFamily(QStringLiteral("Times New Roman"));
    QFont fonteTitulo = ArialDANFeRL(7);
    if (FNomeFonte == nfCourierNew) fonteTitulo.setFamily(QStringLiteral("Courier New"));
    else if (FNomeFonte == nfTimesNewRoman) fonteTitulo.setFamily(QStringLiteral("Times New Roman"));

    // Font and visibility are written each time, since the same control may have been hidden or
    // set in another family before.
    auto titulo = [&](const QString& n, const QString& t, const QRectF& rc) -> ReportControl& {
        auto& c = EmPai(cab, ControlKind::Label, n, rc);
        c.caption = t;
        c.font = fonteTitulo;
        c.tag = mkTitulo;
        c.alignment = Qt::AlignHCenter | Qt::AlignTop;
        c.wordWrap = false;
        c.visible = true;
        return c;
    };
    // The memo flag counts just when the cell is created; one that came from the portrait keeps
    // its kind. Stretching follows the real kind, so labels stay on one line and memos may grow.
    auto celula = [&](const QString& n, const QRectF& rc, Qt::Alignment a, bool memo) -> ReportControl& {
        ReportControl* c = AcharPai(item, n);
        if (!c)
            c = &item.addControl(memo ? ControlKind::Memo : ControlKind::Label, n, rc);
        c->rect = rc;
        c->font = fonteItem;
        c->tag = mkItem;
        c->alignment = a | Qt::AlignTop;
        c->autoStretch = c->kind == ControlKind::Memo;
        c->visible = true;
        return *c;
    };
    // In the header the line spans the grey frame from 8 to 35. In the item row it starts at the
    // row's height and follows the band, so it still reaches the bottom when a description wraps.
    auto divisor = [&](ReportBand& b, const QString& n, qreal x) -> ReportControl& {
        auto& v = b.name == cab.name ? VerticalPai(b, n, x, 8, 27) : VerticalPai(b, n, x, 0, alturaItem);
        v.followBandHeight = &b == &item;
        v.visible = true;
        return v;
    };

    // Block title, frame and grey strip.
    ReportControl& tituloBloco = C(QStringLiteral("rllTituloItens"));
    tituloBloco.rect = QRectF(dx, 0, 500, 7);
    ReportControl& moldura = C(QStringLiteral("rlsCabecalhoItens"));
    moldura.rect = QRectF(dx, 8, kLarguraPai, 27);
    moldura.brush = kCinzaPai;

    // Left panel: code, EAN (when shown) and description.
    const qreal cod = FLarguraCodProd;
    const qreal xDivCod = cod + 2;
    divisor(cab, QStringLiteral("rlsCabDescricao"), dx + xDivCod);
    divisor(item, QStringLiteral("rlsItemDescricao"), dx + xDivCod);
    auto& tCod = titulo(QStringLiteral("rllCabCodigo"), QString(), {dx + 1, 8 + 3, cod, 14});
    // Up to 90 units the title wraps into two lines of 7, above that it is a single line, and from
    // just over 113 the long wording fits.
    tCod.wordWrap = cod <= 90;
    tCod.rect.setHeight(cod > 90 ? 7 : 14);
    tCod.caption = cod > 113 ? QStringLiteral("CÓDIGO DO PRODUTO / SERVIÇO") : QStringLiteral("CÓDIGO DO PROD. / SERV.");
    celula(QStringLiteral("rlmCodProd"), {dx + 1, 0, cod, alturaItem}, Qt::AlignLeft, true);

    qreal xDivCab = xDivCod, xDivItem = xDivCod;
    // Created even when the EAN is off, because other steps look the controls up by name; the
    // visibility is then decided in one place for all four.
    ReportControl& tEan = titulo(QStringLiteral("rllCabEAN"), QStringLiteral("EAN"), {dx + xDivCod + 2, 8 + 10, 62, 7});
    ReportControl& cEan = celula(QStringLiteral("rllItemEAN"), {dx + xDivCod + 2, 0, 62, alturaItem}, Qt::AlignLeft, false);
    ReportControl& dCabEan = divisor(cab, QStringLiteral("rlsCabEAN"), dx + tEan.rect.right() - dx + 2);
    ReportControl& dItemEan = divisor(item, QStringLiteral("rlsItemEAN"), cEan.rect.right() + 2);
    tEan.visible = cEan.visible = dCabEan.visible = dItemEan.visible = FExibirEAN;
    // With a code width of 54 the code divider is at 56 and the EAN divider at 122, so the
    // description starts at 124 and is 270 wide. Without the EAN it starts at 58 and is 336 wide.
    if (FExibirEAN) {
        dCabEan.rect.moveLeft(tEan.rect.right() + 2);
        xDivCab = dCabEan.rect.left() - dx;
        xDivItem = dItemEan.rect.left() - dx;
    }
    const qreal xDesc = xDivCab + 2, wDesc = kPainelItensPai - 3 - xDesc;
    auto& tDesc = titulo(QStringLiteral("rllCabDescricao"), QString(), {dx + xDesc, 8 + 3, wDesc, 14});
    // A description wider than 128 gets a one-line title, set lower in the frame; the wording
    // shortens once 72 units or less remain.
    tDesc.wordWrap = wDesc <= 128;
    if (wDesc > 128)
        tDesc.rect = QRectF(dx + xDesc, 8 + 8, wDesc, 7);
    tDesc.caption = wDesc > 72 ? QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO") : QStringLiteral("DESCR. PROD. / SERV.");
    celula(QStringLiteral("rlmDescricao"), {dx + xDivItem + 2, 0, wDesc, alturaItem}, Qt::AlignLeft, true);

    // Right panel, 1 unit right of the left one.
    qreal x = kPainelItensPai + 1;
    for (const ColunaPai& c : kColunasPai) {
        const QString n = QString::fromLatin1(c.nome);
        // Each control of this panel has to be listed once; one that is missing would stay behind
        // when the panel moves right.
        FDireita << QStringLiteral("rlsCab") + n << QStringLiteral("rlsItem") + n << QStringLiteral("rllItem") + n;
        divisor(cab, QStringLiteral("rlsCab") + n, dx + x);
        const bool aliquota = n.startsWith(QLatin1String("Aliq"));
        if (aliquota) {
            titulo(QStringLiteral("rllCab") + n, QString::fromLatin1(c.cima), {dx + x, 8 + 16, c.largura, 8});
            FDireita << QStringLiteral("rllCab") + n;
        } else {
            const bool duas = *c.baixo;
            // One-line titles sit at 17, between the two places, 12 and 21, that the lines of a
            // double title take.
            titulo(QStringLiteral("rllCab") + n + QStringLiteral("1"), QString::fromUtf8(c.cima),
                   {dx + x, duas ? 8 + 4.0 : 8 + 9.0, c.largura, 8});
            FDireita << QStringLiteral("rllCab") + n + QStringLiteral("1");
            if (duas) {
                titulo(QStringLiteral("rllCab") + n + QStringLiteral("2"), QString::fromUtf8(c.baixo),
                       {dx + x, 8 + 13, c.largura, 8});
                FDireita << QStringLiteral("rllCab") + n + QStringLiteral("2");
            }
        }
        divisor(item, QStringLiteral("rlsItem") + n, dx + x);
        // These three are made as memos, so a long unit, quantity or unit price wraps and
        // stretches the row instead of being cut off.
        const bool cresce = n == QLatin1String("Unidade") || n == QLatin1String("Quantidade")
                            || n == QLatin1String("ValorUnitario");
        celula(QStringLiteral("rllItem") + n, {dx + x + 1, 0, c.largura - 2, alturaItem}, c.a, cresce);
        x += c.largura;
    }
    const qreal xAliq = kLarguraPai - 46;
    titulo(QStringLiteral("rllCabAliquotas"), QStringLiteral("ALÍQUOTAS"), {dx + xAliq, 8 + 3, 46, 8});
    HorizontalPai(cab, QStringLiteral("rlsCabAliquotas"), dx + xAliq, 8 + 13, 46);
    // Between the two rates the divider starts under the "ALÍQUOTAS" title they share.
    {
        ReportControl& entreAliquotas = C(QStringLiteral("rlsCabAliqIPI"));
        const qreal fundo = entreAliquotas.rect.bottom();
        entreAliquotas.rect.setTop(8 + 13);
        entreAliquotas.rect.setBottom(fundo);
    }
    FDireita << QStringLiteral("rllCabAliquotas") << QStringLiteral("rlsCabAliquotas") << QStringLiteral("rlsItemFim");
    // The closing line moves with the right panel and is in the list for that; the opening line at
    // the left stays where it is.
    divisor(item, QStringLiteral("rlsItemFim"), dx + kLarguraPai - 1);
    divisor(item, QStringLiteral("rlsItemInicio"), dx);
    auto& quadro = CaixaPai(item, QStringLiteral("rlsItemMoldura"), {dx, 0, kLarguraPai, alturaItem});
    quadro.followBandHeight = true;
    quadro.penWidth = 1;

    // The two item backgrounds.
    ReportControl& fundo = C(QStringLiteral("FundoItem"));
    fundo.rect = QRectF(dx, 0, kPainelItensPai, alturaItem);
    // Starts 1 unit after the left background, which leaves the divider between the panels free.
    // Its brush and visibility are copied from the left one, so the row looks like one piece.
    auto& fundo2 = CaixaPai(item, QStringLiteral("FundoItem2"), {dx + kPainelItensPai + 1, 0, kLarguraPai - kPainelItensPai - 1, alturaItem});
    fundo2.followBandHeight = true;
    fundo2.penWidth = 0;
    fundo2.brush = fundo.brush;
    fundo2.visible = fundo.visible;
    // Backgrounds go behind the cells.
    for (auto* b : {&item}) {
        // The partition is stable, so the cells keep their order among themselves. It moves the
        // owning pointers and not the controls, and references taken above stay valid.
        std::stable_partition(b->controls.begin(), b->controls.end(), [](const std::unique_ptr<ReportControl>& c) {
            return c->name == QLatin1String("FundoItem") || c->name == QLatin1String("FundoItem2");
        });
    }
    FDireita << QStringLiteral("FundoItem2");

    // The information line: its rules are shapes, so that they can follow the freed width.
    auto& infAd = RLNFe.band(QStringLiteral("RLBandInfAd"));
    ReportControl& memo = C(QStringLiteral("rlmInfAd"));
    // Full widths are written on each run, which also takes back the widening AlargarInfAd did for
    // the previous note.
    memo.rect = QRectF(dx + 3, 1, kLarguraPai - 6, 12);
    auto& esq = VerticalPai(infAd, QStringLiteral("rlsInfAdEsquerda"), dx, 0, 15);
    esq.followBandHeight = true;
    auto& dir = VerticalPai(infAd, QStringLiteral("rlsInfAdDireita"), dx + kLarguraPai - 1, 0, 15);
    dir.followBandHeight = true;
    HorizontalPai(infAd, QStringLiteral("rlsInfAdFundo"), dx, 14, kLarguraPai);
}

// ==== Duplicates: 15 slots in five columns, the others in the continuation block

void TfrlDANFeRLPaisagem::CarregarDuplicatas()
{
    // Goes over all sixty slots, or captions from a note with more duplicates would remain. Slots
    // 16 to 60 are hidden as well.
    for (int n = 1; n <= kSlotsRetPai; ++n)
        for (const char* p : {"rllFatNum", "rllFatData", "rllFatValor"}) {
            ReportControl& c = C(QString::fromLatin1(p) + QString::number(n));
            c.caption.clear();
            c.visible = n <= kSlotsDupPai;
        }
    const auto& dup = FNFe->Cobr.Dup;
    // The duplicates after the fifteenth go to the continuation block.
    const int n = std::min(dup.Count(), kSlotsDupPai);
    for (int i = 0; i < n; ++i) {
        const auto& d = dup.Items(i);
        const QString k = QString::number(i + 1);
        C(QStringLiteral("rllFatNum") + k).caption = d.nDup;
        // A zero due date prints as blank and not as the first day of the calendar.
        C(QStringLiteral("rllFatData") + k).caption =
            double(d.dVenc) == 0 ? QString() : FormatDateTime(QStringLiteral("dd/mm/yyyy"), d.dVenc, FormatSettings::ptBR());
        C(QStringLiteral("rllFatValor") + k).caption = DinheiroDANFeRL(d.vDup);
    }
}

void TfrlDANFeRLPaisagem::PreencherDuplicatas()
{
    auto& b = RLNFe.band(QStringLiteral("rlbFatura"));
    b.visible = FNFe->Cobr.Dup.Count() > 0;
    // Returning here leaves old captions in the slots, which does no harm to the print while the
    // band is hidden.
    if (!b.visible)
        return;
    CarregarDuplicatas();
    // Up to five duplicates fill one row, and that height has room for the short title; from six
    // on there are two rows.
    C(QStringLiteral("rllTituloDuplicatas")).caption =
        FNFe->Cobr.Dup.Count() < 6 ? QStringLiteral("DUPL") : QStringLiteral("DUPLICATA");
}

void TfrlDANFeRLPaisagem::MontarDuplicatas()
{
    auto& b = RLNFe.band(QStringLiteral("rlbFatura"));
    const qreal dx = FDesloc;
    const int preenchidos = std::min(FNFe->Cobr.Dup.Count(), kSlotsDupPai);
    // Rounds up to whole rows of five: 5 give 1, 6 give 2 and 15 give 3. Even without duplicates
    // one row is kept.
    const int linhas = std::max(1, (preenchidos + 4) / 5);
    // Rows 12 apart by design, while the figures' baseline stands clear of the row or the grid's
    // line below them; a value font that outgrows that gets rows as tall as its line.
    const QFont fonte = C(QStringLiteral("rllFatValor1")).font.value_or(RLNFe.font);
    const qreal linha = std::ceil(ReportLineHeight(fonte));
    // An ascent of 11 still fits, as 11 + 1 = 12; from 12 on the rows take the full line height of
    // the font.
    const qreal passo = std::ceil(ReportTextAscent(fonte)) + 1 <= 12 ? 12 : std::max<qreal>(12, linha);
    const qreal alturaRotulo = std::max<qreal>(11, linha);
    const qreal altura = 15 + linhas * passo;
    CaixaPai(b, QStringLiteral("rlsQuadroDuplicatas"), {dx, 0, kLarguraPai, altura});
    VerticalPai(b, QStringLiteral("rlsFaixa_rlbFatura"), dx + kFaixaPai, 0, altura);
    for (int col = 0; col < 5; ++col) {
        // Five columns of 193 after the strip end at 32 + 965 = 997, just inside the frame.
        const qreal x = dx + kFaixaPai + 193 * col;
        auto& faixa = CaixaPai(b, QStringLiteral("rlsFaixaDup%1").arg(col + 1), {x + 1, 1, 192, 11});
        faixa.brush = kCinzaPai;
        faixa.penWidth = 0;
        auto tit = [&](const QString& nome, const QString& texto, qreal px, qreal w) {
            auto& c = EmPai(b, ControlKind::Label, nome, {px, 2, w, 8});
            c.caption = texto;
            if (!c.font) c.font = ArialDANFeRL(7);
            c.tag = mkTitulo;
        };
        tit(QStringLiteral("rllTitNumDup%1").arg(col + 1), QStringLiteral("Nº DUPLICATA"), x + 3, 60);
        tit(QStringLiteral("rllTitVencDup%1").arg(col + 1), QStringLiteral("VENC."), x + 90, 30);
        tit(QStringLiteral("rllTitValorDup%1").arg(col + 1), QStringLiteral("VALOR"), x + 160, 30);
        if (col > 0)
            VerticalPai(b, QStringLiteral("rlsColunaDup%1").arg(col), x, 0, altura);
    }
    for (int n = 1; n <= kSlotsDupPai; ++n) {
        // Slots fill row by row. Slot 7 is in the second column and second row: 32 + 193 = 225
        // from the left and, with rows of 12, 15 + 12 = 27 from the top.
        const qreal x = dx + kFaixaPai + 193 * ((n - 1) % 5), y = 15 + passo * ((n - 1) / 5);
        for (const char* p : {"rllFatNum", "rllFatData", "rllFatValor"})
            C(QString::fromLatin1(p) + QString::number(n)).rect = QRectF(x, y, 0, alturaRotulo);
        // The labels are placed with no width, and AjustarLarguraDuplicata is then called with the
        // slot's left edge. All fifteen are placed, filled or not.
        C(QStringLiteral("rllFatNum%1").arg(n)).autoSize = false;
        AjustarLarguraDuplicata(n, x, kPosicaoDuplicataPai);
    }
    b.height = altura + 1;
    // The rotated title, centred vertically in the band.
    Rotulo90(b, QStringLiteral("rllTituloDuplicatas"), {dx + 2, 0, kFaixaPai - 4, b.height},
             C(QStringLiteral("rllTituloDuplicatas")).caption, ArialDANFeRL(6, true), mkTituloBloco);
    // Begins after slot 15 and uses the same column width and row step, so the continuation lines
    // up with the block.
    MontarContinuacaoDuplicatas(kSlotsDupPai, 5, dx, 193, passo, kPosicaoDuplicataPai);
}

// ==== Places

QString TfrlDANFeRLPaisagem::TextoLocalRetirada() const
{
    if (!FNFe || FNFe->Retirada.xLgr.isEmpty())
        return QString();
    const TRetirada& l = FNFe->Retirada;
    QString e = QStringLiteral("LOCAL DE RETIRADA: ") + l.xLgr;
    if (l.nro != QStringLiteral("0")) e += QStringLiteral(", ") + l.nro;
    if (!l.xCpl.isEmpty()) e += QStringLiteral(" - ") + l.xCpl;
    return e + QStringLiteral(" - ") + l.xBairro + QStringLiteral(" - ") + l.xMun + QStringLiteral("-") + l.UF
           + TrataDocumento(l.CNPJCPF);
}

// Follows the same rules as the pickup place, on the note's delivery record.
QString TfrlDANFeRLPaisagem::TextoLocalEntrega() const
{
    if (!FNFe || FNFe->Entrega.xLgr.isEmpty())
        return QString();
    const TEntrega& l = FNFe->Entrega;
    QString e = QStringLiteral("LOCAL DE ENTREGA: ") + l.xLgr;
    if (l.nro != QStringLiteral("0")) e += QStringLiteral(", ") + l.nro;
    if (!l.xCpl.isEmpty()) e += QStringLiteral(" - ") + l.xCpl;
    return e + QStringLiteral(" - ") + l.xBairro + QStringLiteral(" - ") + l.xMun + QStringLiteral("-") + l.UF
           + TrataDocumento(l.CNPJCPF);
}

// The places have no bands here: they are written into the additional information.
void TfrlDANFeRLPaisagem::PreencherLocalEntrega() { RLNFe.band(QStringLiteral("rlbEntrega")).visible = false; }
void TfrlDANFeRLPaisagem::PreencherLocalRetirada() { RLNFe.band(QStringLiteral("rlbRetirada")).visible = false; }

void TfrlDANFeRLPaisagem::MontarInformacoesAdicionais()
{
    ReportControl& aux = C(QStringLiteral("rlmDadosAdicionaisAuxiliar"));
    // Starts from an empty memo, because InsereLinhas adds to it; the order of the calls below is
    // the order in print.
    aux.lines.clear();
    const TIde& ide = FNFe->Ide;
    // In these two contingency types the authorization protocol is repeated here, provided the
    // status says authorized. A zero receipt date leaves the number alone.
    if ((ide.tpEmis == teContingencia || ide.tpEmis == teFSDA) && REVAzAZa::CstatAutorizada(FNFe->procNFe.cStat)) {
        const TDateTime d = FNFe->procNFe.dhRecbto;
        InsereLinhas(QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO: ") + FNFe->procNFe.nProt + QLatin1Char(' ')
                         + (double(d) == 0 ? QString() : DateToStr(d) + QLatin1Char(' ') + TimeToStr(d)),
                     iLimiteCaracteresLinha, aux);
    }
    if (!FNFe->Dest.ISUF.isEmpty())
        InsereLinhas(QStringLiteral("INSCRIÇÃO SUFRAMA: ") + FNFe->Dest.ISUF, iLimiteCaracteresLinha, aux);
    if (const QString t = TextoLocalRetirada(); !t.isEmpty())
        InsereLinhas(t, iLimiteCaracteresLinha, aux);
    if (const QString t = TextoLocalEntrega(); !t.isEmpty())
        InsereLinhas(t, iLimiteCaracteresLinha, aux);
    QString texto;
    // The referenced documents come from the owning printer, so a report with another parent goes
    // without them.
    if (const auto* dono = dynamic_cast<const REVAzAZaDANFEClass*>(parent()))
        texto += dono->ManterDocreferenciados(*FNFe, FImprimirDadosDocReferenciados, QStringLiteral(" "));
    // All these texts join into one before the lines are broken, so they run on from one another
    // and just the items above start lines of their own.
    texto += ManterInfAdFisco() + ManterObsFisco() + ManterProcreferenciado() + ManterInfContr() + ManterInfCompl();
    InsereLinhas(texto, iLimiteCaracteresLinha, aux);
}

// ==== Fonts

void TfrlDANFeRLPaisagem::AplicarRegrasFonte()
{
    const auto* dono = dynamic_cast<const REVAzAZaDANFEClass*>(parent());
    // Without an owning printer the size falls back to 8 points.
    const int tam = dono ? dono->TamanhoFonte_DemaisCampos : 8;
    // Must precede the loop, which recognizes the address by this tag.
    C(QStringLiteral("rlmEndereco")).tag = mkEnderecoPaisagem;
    for (auto& b : RLNFe.bands) {
        if (b->kind == BandKind::SubDetail)
            continue;
        const bool duplicatas = b->name == QLatin1String("rlbFatura");
        for (auto& c : b->controls) {
            // The values get a tag of their own for the landscape; on a later run they already
            // carry it and are treated alike.
            if (c->tag == mkValor)
                c->tag = mkValorPaisagem;
            if (!c->font)
                continue;
            QFont& f = *c->font;
            // Values and address get one point more than the configured size. In the duplicates
            // band a font is just capped at that size, so smaller ones stay small.
            const bool realce = c->tag == mkEnderecoPaisagem || c->tag == mkValorPaisagem;
            if (realce || (duplicatas && PontosPai(f) > tam + 1)) {
                f.setBold(FNegrito);
                f.setItalic(false);
                f.setUnderline(false);
                f.setPointSize(tam + 1);
            }
            // The address then loses that extra point: with a size of 8, values print at 9 and the
            // address at 8. In Courier New untagged texts also lose one.
            const bool menor = FNomeFonte == nfCourierNew ? (c->tag == mkNenhuma || c->tag == mkEnderecoPaisagem)
                                                          : c->tag == mkEnderecoPaisagem;
            switch (FNomeFonte) {
            case nfCourierNew: f.setFamily(QStringLiteral("Courier New")); break;
            // The information line keeps its own family here, though Courier New above replaces it
            // as well.
            case nfArial: if (c->tag != mkInfAd) f.setFamily(QStringLiteral("Arial")); break;
            case nfTimesNewRoman: if (c->tag != mkInfAd) f.setFamily(QStringLiteral("Times New Roman")); break;
            }
            if (menor)
                f.setPointSizeF(std::max(1.0, PontosPai(f) - 1));
            if (realce && c->kind == ControlKind::Label) {
                // The label is fitted to its new font and then set back on its old bottom edge, so
                // it grows upwards and the values of a row stay on one line.
                const qreal fundo = c->rect.bottom();
                ReportFitHeightToFont(*c, RLNFe.font);
                c->rect.moveBottom(fundo);
            }
        }
    }
    if (FNomeFonte == nfCourierNew) {
        ReportControl& n = C(QStringLiteral("rllNumNF1"));
        n.font->setPointSizeF(std::max(1.0, PontosPai(*n.font) - 2));
        n.rect.translate(0, 1);
    }
}

// ==== Band handlers

void TfrlDANFeRLPaisagem::rlbCabecalhoItensBeforePrint(bool&)
{
    // The right title panel always stands 1 unit right of the left one; no growth.
    RLNFe.band(QStringLiteral("rlbCabecalhoItens")).height = 35;
}

void TfrlDANFeRLPaisagem::rlbItensBeforePrint(bool& PrintIt)
{
    // The inherited handler fills the common cells and may refuse the item; in that case the item
    // is not read here. What follows fills the cells for code, EAN and ICMS-ST.
    TfrlDANFeRLRetrato::rlbItensBeforePrint(PrintIt);
    if (!PrintIt)
        return;
    const auto& det = FNFe->Det.Items(FNumItem);
    const TICMS& icms = det.Imposto.ICMS;
    C(QStringLiteral("rlmCodProd")).lines = QStringList{det.Prod.cProd};
    C(QStringLiteral("rllItemEAN")).caption = det.Prod.cEAN;
    C(QStringLiteral("rllItemBaseICMSST")).caption = DinheiroDANFeRL(icms.vBCST);
    C(QStringLiteral("rllItemValorICMSST")).caption = DinheiroDANFeRL(icms.vICMSST);
}

void TfrlDANFeRLPaisagem::rlbItensAfterPrint()
{
    TfrlDANFeRLRetrato::rlbItensAfterPrint();
    const ReportControl& fundo = C(QStringLiteral("FundoItem"));
    ReportControl& fundo2 = C(QStringLiteral("FundoItem2"));
    // The inherited handler may have changed the left background for the next row, so the right
    // one is made equal or the row would show two colours.
    fundo2.brush = fundo.brush;
    fundo2.visible = fundo.visible;
}

void TfrlDANFeRLPaisagem::RLMemoInfAdAfterPrint()
{
    ReportControl& fundo = C(QStringLiteral("rlsInfAdFundo"));
    // While the stub is there, just the current width is noted as the measure to widen from.
    if (FPaineisVisiveis) {
        fTamanhoBandInf = int(fundo.rect.width());
        return;
    }
    AlargarInfAd();
}

// The information line spans the panels' width too once they are gone.
void TfrlDANFeRLPaisagem::AlargarInfAd()
{
    ReportControl& fundo = C(QStringLiteral("rlsInfAdFundo"));
    // No information line may have printed on the first page; the width is then taken now, before
    // it is changed.
    if (fTamanhoBandInf <= 0)
        fTamanhoBandInf = int(fundo.rect.width());
    // Computed from the noted width and not added to the present one, so calling this after each
    // line does not widen it further: 73 + 998 = 1071.
    fundo.rect.setWidth(kPaineisPai + fTamanhoBandInf);
    C(QStringLiteral("rlsInfAdDireita")).rect.moveLeft(fundo.rect.right() - 1);
    C(QStringLiteral("rlmInfAd")).rect.setWidth(fundo.rect.width() - 6);
}

void TfrlDANFeRLPaisagem::rlbDadosAdicionaisAfterPrint() { LiberarPaineis(); }

// After page 1: the panels go, and the bands take their width.
void TfrlDANFeRLPaisagem::LiberarPaineis()
{
    // Runs once per print. The moves below are relative, so a second pass would shift everything
    // by another 73 units.
    if (!FPaineisVisiveis)
        return;
    FPaineisVisiveis = false;
    RLNFe.band(QStringLiteral("rlbPaineis")).visible = false;
    const qreal w = kPaineisPai;
    // Reaches the bands and one level of bands nested in them.
    auto todas = [this](const std::function<void(ReportBand&)>& f) {
        for (auto& b : RLNFe.bands) {
            f(*b);
            for (auto& s : b->bands)
                f(*s);
        }
    };
    // With the stub at the right the bands already start at 0 and just grow; otherwise they first
    // move left into the freed space.
    if (FDesloc != 0) {
        const qreal dx = -FDesloc;
        todas([dx](ReportBand& b) {
            if (b.name == QLatin1String("rlbPaineis") || b.name == QLatin1String("rlbAuxiliar"))
                return;
            for (auto& c : b.controls)
                c->rect.translate(dx, 0);
        });
    }
    auto alargar = [this, w](const char* n) {
        ReportControl& c = C(QString::fromLatin1(n));
        c.rect.setWidth(c.rect.width() + w);
    };
    // These span the band or, as the description does, take up the gained room, so they get wider
    // while their left edge stays.
    for (const char* n : {"rlsQuadroChave", "rlsLinhaChave1", "rlsLinhaChave2", "rlsQuadroDadosEmitente",
                          "rlsLinhaDadosEmitente", "rlmContinuacaoDadosAdicionais", "rlsContinuacaoTopo",
                          "rlsContinuacaoFundo", "rlsCabecalhoItens", "rllCabDescricao", "rlmDescricao",
                          "rlsItemMoldura", "FundoItem"})
        alargar(n);
    C(QStringLiteral("rlsContinuacaoDireita")).rect.translate(w, 0);
    // The right item panel moves as a whole by the width the description has gained, which keeps
    // the 1 unit between the panels.
    for (const QString& n : FDireita)
        C(n).rect.translate(w, 0);
    // Centred texts move by half the gain, 73 / 2 = 36 in whole units, to stay in the middle of
    // the wider box.
    for (const char* n : {"rllMsg1", "rllMsg2", "rlbCodigoBarras", "rllXmotivo"})
        C(QString::fromLatin1(n)).rect.translate(int(w) / 2, 0);
    // Comes after the shift to the left, because the right rule is placed from the bottom rule's
    // new right edge.
    AlargarInfAd();
}
