/*
 * Lays the receipt out as a report of bands and controls, then prints it or saves it as PDF or
 * HTML. The print operations call the base, which sets the documents and LayOut(), and then
 * Executar, which gets the rendered report from GerarDocumento and sends it where Filtro says.
 * GerarDocumento makes a new form each time: its constructor sets paper, margins and logo, and
 * PrepararVenda or PrepararCancelamento adds the other bands. Inside a band, Pilha stacks controls
 * and sets the height. Positions are in pixels at 96 per inch, margins in millimetres.
 */
#include "sat/componente/ZUZuSATExtratoFortes.h"

#include <QFontMetricsF>
#include <cmath>
#include <qrencode.h>

#include "nfe/model/Conversao.h"
#include "nfe/transmission/ZUZuDFeUtil.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFeRL.h"
#include "platform/Formats.h"
#include "platform/ZUZuTexto.h"
#include "platform/report/ReportDocument.h"
#include "sat/componente/ZUZuSAT.h"

namespace {

// Font heights in report pixels, as the layout states them.
QFont Fonte(qreal px, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    // A pixel is 1/96 inch and a point 1/72, so 16 becomes 12 pt and 9 becomes 6.75 pt.
    f.setPointSizeF(px * 72.0 / 96.0);
    f.setBold(negrito);
    return f;
}

QString ValorBR(const Money& v, const QString& mascara = QStringLiteral(",0.00"))
{
    return FormatCurr(mascara, v, FormatSettings::ptBR());
}

QString DataHoraBR(TDateTime v)
{
    return FormatDateTime(QStringLiteral("DD/MM/YYYY hh:nn:ss"), v, FormatSettings::ptBR());
}

// Lines that fit a width in the font: broken at blanks, a text that fits kept as it is.
QStringList QuebraPorLargura(const QString& t, const QFont& f, qreal largura)
{
    const QFontMetricsF fm(f);
    QStringList saida;
    // Parts between line breaks are wrapped one by one; an empty part gives an empty line, so the
    // result has at least one entry.
    for (const QString& original : t.split(QLatin1Char('\n'))) {
        // A part that fits keeps its leading and trailing blanks, while the lines made by the word
        // loop below are trimmed.
        if (fm.horizontalAdvance(original) <= largura) {
            saida << original;
            continue;
        }
        QString linha;
        for (const QString& palavra : original.split(QLatin1Char(' '))) {
            const QString tentativa = linha.isEmpty() ? palavra : linha + QLatin1Char(' ') + palavra;
            // An empty linha takes the word whatever its width, so a word wider than the area
            // stands uncut on a line of its own.
            if (linha.isEmpty() || fm.horizontalAdvance(tentativa) <= largura) {
                linha = tentativa;
            } else {
                saida << linha.trimmed();
                linha = palavra;
            }
        }
        saida << linha.trimmed();
    }
    return saida;
}

// Controls stacked down a band; the band's height follows them.
class Pilha {
public:
    Pilha(ReportBand& b, qreal largura) : b_(b), w_(largura) {}
    // The band gets its height here, so a Pilha must go out of scope before the report is
    // rendered; the bare blocks in the Preparar methods see to that. With nothing stacked the
    // height is 0.
    ~Pilha() { b_.height = y_; }

    // A text, broken into lines of the area's width.
    void Texto(const QString& t, qreal px = 9, bool negrito = false, Qt::Alignment a = Qt::AlignHCenter)
    {
        const QFont f = Fonte(px, negrito);
        // Rounded up with one pixel to spare, so that rows advance by whole pixels.
        const qreal h = std::ceil(QFontMetricsF(f).height()) + 1;
        // One label per wrapped line, with y_ moving on each time, so a longer text pushes down
        // whatever is added next.
        for (const QString& l : QuebraPorLargura(t, f, w_)) {
            ReportControl& c = b_.addLabel(Nome(), {0, y_, w_, h}, l);
            c.font = f;
            c.alignment = a | Qt::AlignTop;
            y_ += h;
        }
    }
    // Two texts side by side: the left one in the left part, the right one right-aligned.
    void Par(const QString& esq, const QString& dir, qreal px = 9, bool negrito = false, qreal corte = 0.6,
             Qt::Alignment aEsq = Qt::AlignLeft, bool negritoDir = false, Qt::Alignment aDir = Qt::AlignRight)
    {
        // Neither text is wrapped, so corte has to leave room for both: 0.6 divides a width of 280
        // into 168 and 112. y_ moves once for the pair.
        const QFont f = Fonte(px, negrito);
        const qreal h = std::ceil(QFontMetricsF(f).height()) + 1;
        ReportControl& e = b_.addLabel(Nome(), {0, y_, w_ * corte, h}, esq);
        e.font = f;
        e.alignment = aEsq | Qt::AlignTop;
        ReportControl& d = b_.addLabel(Nome(), {w_ * corte, y_, w_ * (1 - corte), h}, dir);
        // negritoDir makes the right-hand text bold alone; negrito makes both bold.
        d.font = Fonte(px, negrito || negritoDir);
        d.alignment = aDir | Qt::AlignTop;
        y_ += h;
    }
    void Linha(Qt::PenStyle estilo = Qt::SolidLine)
    {
        // A rule 1 pixel high with 2 free above and 2 below, which makes the 5 added to y_.
        ReportControl& c = b_.addShape(Nome(), {0, y_ + 2, w_, 1}, ShapeKind::HorizontalLine);
        c.penStyle = estilo;
        y_ += 5;
    }
    void Espaco(qreal h) { y_ += h; }
    void Barras(const QString& digitos)
    {
        // Nine tenths of the width, centred: on 280 the bars take 252 and leave 14 blank on either
        // side, the quiet zone a scanner needs.
        const qreal largura = w_ * 0.9;
        b_.addBarcode(Nome(), {(w_ - largura) / 2, y_, largura, 30}, BarcodeKind::Code128, digitos);
        y_ += 32;
    }
    void Imagem(const QImage& img, qreal lado)
    {
        ReportControl& c = b_.addImage(Nome(), {(w_ - lado) / 2, y_, lado, lado}, img);
        // The QR image has one pixel per module, so it has to be stretched to reach the printed
        // size.
        c.stretch = true;
        y_ += lado + 2;
    }
    void Logo(const TZUZuSATExtratoReportClass& e)
    {
        // Sits at the top of the band and sets y_ instead of adding to it, so it has to be the
        // first control there. Exactly one of stretch and scaled is on, depending on LogoStretch.
        const qreal lw = e.LogoWidth, lh = e.LogoHeigth;
        ReportControl& c = b_.addImage(Nome(), {e.LogoCenter ? (w_ - lw) / 2 : 0, 0, lw, lh}, e.PictureLogo());
        c.stretch = e.LogoStretch;
        c.center = e.LogoCenter;
        c.scaled = !e.LogoStretch;
        y_ = lh;
    }

private:
    // The counter keeps control names distinct within a band, as in rlbRodape_0 and rlbRodape_1.
    QString Nome() { return b_.name + QLatin1Char('_') + QString::number(n_++); }
    ReportBand& b_;
    qreal w_;
    qreal y_ = 0;
    int n_ = 0;
};

qreal Largura(const Report& r)
{
    // Takes margins in millimetres from a page width in pixels: 302 with 2 mm on each side leaves
    // 302 - 15.1 = 286.9.
    return r.pageSize.width() - (r.marginLeft + r.marginRight) * 96.0 / 25.4;
}

QString TextoEndereco(const CFe::TenderEmit& e)
{
    // The '\n' further down makes two lines, street above and district, city and CEP below. A CEP
    // of 0 counts as missing.
    QString t = e.xLgr;
    if (!e.nro.isEmpty())
        t += QStringLiteral(", ") + e.nro;
    if (!e.xCpl.isEmpty())
        t += QStringLiteral(" - ") + e.xCpl;
    t += QLatin1Char('\n');
    if (!e.xBairro.isEmpty())
        t += e.xBairro;
    if (!e.xMun.isEmpty())
        t += QStringLiteral(" - ") + e.xMun;
    if (e.CEP != 0)
        t += QStringLiteral(" - ") + ZUZuTexto::FormatarCEP(QString::number(e.CEP));
    return t;
}

// Works for any type that has CNPJ, IE and IM as strings; IE and IM appear with their labels only
// when filled in.
template <typename E>
QString TextoCNPJ(const E& em)
{
    QString t = QStringLiteral("CNPJ:") + em.CNPJ;
    if (!em.IE.isEmpty())
        t += QStringLiteral(" IE:") + em.IE;
    if (!em.IM.isEmpty())
        t += QStringLiteral(" IM:") + em.IM;
    return t;
}

// Takes the Pilha by reference: a copy would advance its own y_, and its destructor would set the
// band's height as well.
void Banner(Pilha& p)
{
    p.Texto(QStringLiteral(" "));
    p.Texto(QStringLiteral("= T E S T E ="));
    p.Texto(QStringLiteral(" "));
    // The row has no blanks, so Texto cannot break it and each row stays one line.
    for (int i = 0; i < 3; ++i)
        p.Texto(QString(45, QLatin1Char('>')));
}

}  // namespace

// ---- the form --------------------------------------------------------------------------------

TZUZuSATExtratoFortesFr::TZUZuSATExtratoFortesFr(TZUZuSATExtratoFortes* AOwner) : ZUZuSATExtrato(AOwner)
{
    // Both reports get their paper and their logo band before any other band is added, so the logo
    // comes first whichever is used. Paper width and margins are read here; later changes to them
    // need a new form.
    Base(rlVenda);
    Base(rlCancelamento);
}

TZUZuSATExtratoFortesFr::~TZUZuSATExtratoFortesFr() = default;

void TZUZuSATExtratoFortesFr::Base(Report& r)
{
    const TZUZuSATExtratoFortes& e = *ZUZuSATExtrato;
    const TZUZuSATExtratoMargem& m = e.Margens();
    // The bands are laid out for this width; GerarDocumento replaces it with whole millimetres
    // just before rendering.
    r.pageSize = QSizeF(e.LarguraBobina, 1123);
    r.pageHeightUnlimited = true;
    r.marginLeft = m.Esquerda;
    r.marginRight = m.Direita;
    r.marginTop = m.Topo;
    r.marginBottom = m.Fundo;
    r.font = Fonte(9);
    r.setDataSource(&FUmRegistro);
    ReportBand& logo = r.addBand(QStringLiteral("rlbLogo"), BandKind::Title, 0);
    logo.visible = e.LogoVisible;
    // Without the logo the band stays empty and keeps its height of 0.
    if (e.LogoVisible) {
        Pilha p(logo, Largura(r));
        p.Logo(e);
    }
}

int TZUZuSATExtratoFortesFr::LarguraEmCaracteres(const QFont& fonte, qreal largura)
{
    // Measures by adding '*' until the width is reached, then takes 2 off as a margin: with 7
    // pixels per character and a width of 200 the loop stops at 29 (203 pixels) and returns 27.
    // The limit of 1000 ends the loop for a font that measures nothing. A width of zero or less
    // gives -2, which TextoItem treats as no room.
    const QFontMetricsF fm(fonte);
    QString s;
    while (fm.horizontalAdvance(s) < largura && s.size() < 1000)
        s += QLatin1Char('*');
    return int(s.size()) - 2;
}

QImage TZUZuSATExtratoFortesFr::ImagemQRCode(const QString& conteudo)
{
    const QByteArray utf8 = conteudo.toUtf8();
    // Version 0 lets libqrencode take the smallest symbol that holds the text at level M. A
    // failure, such as a text too long, gives a null image.
    QRcode* qr = QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M);
    if (!qr)
        return QImage();
    // One pixel per module and a white border of one pixel: a symbol of 21 modules makes an image
    // of 23 by 23.
    const int n = qr->width, lado = n + 2;
    QImage img(lado, lado, QImage::Format_RGB32);
    img.fill(Qt::white);
    // Modules are stored row after row, and the lowest bit of each byte tells dark from light; the
    // +1 steps over the border.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (qr->data[y * n + x] & 1)
                img.setPixel(x + 1, y + 1, qRgb(0, 0, 0));
    // The symbol belongs to the caller and can go once its pixels are copied.
    QRcode_free(qr);
    return img;
}

// Builds the middle part of an item; its number and value are labels of their own in
// PrepararVenda. largura counts characters and is an estimate, so the caller wraps the result
// again by pixels.
QString TZUZuSATExtratoFortesFr::TextoItem(int indice, int largura) const
{
    const TZUZuSATExtratoFortes& e = *ZUZuSATExtrato;
    const auto& d = e.CFe()->Det.Items(indice);
    const auto& p = d.Prod;
    // The EAN needs both the option and a non-blank value; otherwise cProd is shown.
    const QString codigo = !p.cEAN.trimmed().isEmpty() && e.UsaCodigoEanImpressao ? p.cEAN.trimmed() : p.cProd.trimmed();
    const QString quantidade = e.FormatQuantidade(p.qCom.toDouble(), false);
    const QString unidade = p.uCom.trimmed();
    // Fuel prices have three decimals whatever the mask says; for other items an empty mask means
    // two.
    const QString unitario = FormatFloat(p.EhCombustivel ? QStringLiteral(",0.000")
                                         : e.Mask_vUnCom.isEmpty() ? QStringLiteral(",0.00") : e.Mask_vUnCom,
                                         p.vUnCom, FormatSettings::ptBR());
    const QString tributos = d.Imposto.vItem12741 > Money()
                                 ? QStringLiteral(" (") + ValorBR(d.Imposto.vItem12741) + QStringLiteral(") ")
                                 : QString();
    if (e.ImprimeEmUmaLinha) {
        QString t = codigo + QStringLiteral(" [DesProd] ") + quantidade + QLatin1Char(' ') + unidade + QStringLiteral(" X ")
                    + unitario + tributos;
        // The 9 characters of the placeholder count as used, so the finished text is 9 short of
        // largura. "789 [DesProd] 2 UN X 5,000" has 26 characters; with largura 50, n is 24 and
        // the result has 26 - 9 + 24 = 41. With no room left the description is dropped.
        const int n = largura - int(t.size());
        t.replace(QStringLiteral("[DesProd]"), n > 0 ? p.xProd.trimmed().left(n).leftJustified(n, QLatin1Char(' ')) : QString());
        return t;
    }
    QString l1 = codigo + QLatin1Char(' ') + p.xProd.trimmed();
    // infAdProd appears in this two-line form alone. Its semicolons become line breaks, which the
    // caller's wrapping turns into further lines.
    if (!d.infAdProd.trimmed().isEmpty())
        l1 += QLatin1Char('-') + QString(d.infAdProd).replace(QLatin1Char(';'), QLatin1Char('\n'));
    return l1 + QLatin1Char('\n')
           + ZUZuTexto::TextoEmColunas(quantidade + QLatin1Char('|') + unidade + QStringLiteral(" X ") + unitario
                                           + QLatin1Char('|') + tributos + QStringLiteral("||"),
                                       largura);
}

// Needs CFe() and reads Resumido, which must be set beforehand. It adds bands to rlVenda and
// removes none, so it can run once per form; a second call would repeat the receipt.
void TZUZuSATExtratoFortesFr::PrepararVenda()
{
    const TZUZuSATExtratoFortes& e = *ZUZuSATExtrato;
    const TCFe& c = *e.CFe();
    Report& r = rlVenda;
    const qreal w = Largura(r);

    // Gathered first because the list's size later gives both the record count and the number of
    // note bands.
    FObsFisco.clear();
    for (int i = 0; i < c.InfAdic.obsFisco.Count(); ++i)
        FObsFisco << c.InfAdic.obsFisco.Items(i).xCampo + QLatin1Char('-') + c.InfAdic.obsFisco.Items(i).xTexto;
    if (c.Emit.cRegTrib == RTSimplesNacional)
        FObsFisco << QStringLiteral("ICMS a ser recolhido conforme LC 123/2006 - Simples Nacional");

    {
        Pilha p(r.addBand(QStringLiteral("rlbEmpresa"), BandKind::Title, 0), w);
        p.Texto(c.Emit.xFant, 16, true);
        p.Texto(c.Emit.xNome, 9);
        p.Texto(TextoEndereco(c.Emit.EnderEmit), 9);
        p.Texto(TextoCNPJ(c.Emit), 9);
        p.Linha();
    }
    {
        Pilha p(r.addBand(QStringLiteral("rlbNumero"), BandKind::Title, 0), w);
        QString numero = QStringLiteral("Extrato N°: <NUMERO>");
        numero.replace(QStringLiteral("<NUMERO>"),
                       c.ide.tpAmb == taHomologacao ? QStringLiteral("000000") : QString::number(c.ide.nCFe).trimmed());
        p.Texto(numero, 11, true);
        p.Texto(QStringLiteral("CUPOM FISCAL ELETRÔNICO - SAT"), 11, true);
    }
    if (c.ide.tpAmb == taHomologacao) {
        Pilha p(r.addBand(QStringLiteral("rlbTeste"), BandKind::Title, 0), w);
        Banner(p);
    }
    const QString doc = c.Dest.CNPJCPF.trimmed();
    // The name is inside this test too, so without a consumer document and with
    // ImprimeCPFNaoInformado off the whole band is missing.
    if (!doc.isEmpty() || e.ImprimeCPFNaoInformado) {
        Pilha p(r.addBand(QStringLiteral("rlbConsumidor"), BandKind::Title, 0), w);
        p.Linha();
        p.Texto(QStringLiteral("CPF/CNPJ Consumidor: ")
                + (doc.isEmpty() ? QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO") : ZUZuTexto::FormatarCNPJouCPF(doc)));
        if (!c.Dest.xNome.trimmed().isEmpty())
            p.Texto(QStringLiteral("Razão Social/Nome: ") + c.Dest.xNome);
    }
    if (!Resumido) {
        Pilha p(r.addBand(QStringLiteral("rlbLegenda"), BandKind::Title, 0), w);
        p.Linha();
        p.Texto(QStringLiteral("#|COD|DESC|QTD|UN| VL UN R$|(VLTR R$)*| VL ITEM R$"), 9);
        p.Linha();
    }

    // Items: one detail record each, then their totals.
    FItens = ReportMemoryDataSource::withRowCount(c.Det.Count());
    // Added for a summarised receipt as well, because the total below is a summary of this band;
    // it then has no detail bands.
    ReportBand& sdItens = r.addBand(QStringLiteral("rlsbItens"), BandKind::SubDetail, 0);
    // The report keeps a pointer, so the source is a member of the form and lasts until rendering.
    sdItens.dataSource = &FItens;
    if (!Resumido) {
        for (int i = 0; i < c.Det.Count(); ++i) {
            // Each item's bands print only on their own record.
            const auto& d = c.Det.Items(i);
            // With 3 items, record 2 lets through just the bands of i = 1; without the test each
            // record would print the bands of all items. i is captured by value because the loop
            // is over when the function runs. The && respects a band already refused.
            auto soNoRegistro = [this, i](bool& print) { print = print && rlVenda.subRecordNumber() == i + 1; };
            ReportBand& b = sdItens.addBand(QStringLiteral("rlbItem%1").arg(i + 1), BandKind::Detail, 0);
            b.beforePrint = soNoRegistro;
            // Pixels kept for the number on the left and the value on the right; of a width of
            // 286.9 the text gets 202.9.
            const qreal esq = 24, dir = 60;
            const QFont f = Fonte(9);
            // The count of characters only shapes the text. Arial's letters differ in width, so
            // the fit itself comes from wrapping by pixels in the next step.
            const int largura = LarguraEmCaracteres(f, w - esq - dir);
            // The item band grows: a text wider than its area goes on to further lines.
            const QStringList linhas = QuebraPorLargura(TextoItem(i, largura), f, w - esq - dir);
            const qreal h = std::ceil(QFontMetricsF(f).height()) + 1;
            b.addLabel(QStringLiteral("rlItemNum%1").arg(i + 1), {0, 0, esq, h}, QString::number(d.nItem).rightJustified(3, QLatin1Char('0'))).font = f;
            ReportControl& v = b.addLabel(QStringLiteral("rlItemValor%1").arg(i + 1), {w - dir, 0, dir, h}, ValorBR(d.Prod.vProd));
            v.font = f;
            v.alignment = Qt::AlignRight | Qt::AlignTop;
            for (int k = 0; k < linhas.size(); ++k)
                b.addLabel(QStringLiteral("rlItemTexto%1_%2").arg(i + 1).arg(k), {esq, k * h, w - esq - dir, h}, linhas.at(k)).font = f;
            // linhas has at least one entry, so the number and the value have a row even when the
            // text is empty.
            b.height = h * linhas.size();
            // A band of its own, tied to the same record, so items without a discount take no
            // extra space.
            if (d.Prod.vDesc > Money() && e.ImprimeDescAcrescItem) {
                ReportBand& bd = sdItens.addBand(QStringLiteral("rlbDesconto%1").arg(i + 1), BandKind::Detail, 0);
                bd.beforePrint = soNoRegistro;
                Pilha p(bd, w);
                p.Par(QStringLiteral("Desconto"), ValorBR(d.Prod.vDesc, QStringLiteral("-,0.00")));
                p.Par(QStringLiteral("Valor Líquido"), ValorBR(d.Prod.vProd - d.Prod.vDesc));
            }
            if (d.Prod.vOutro > Money() && e.ImprimeDescAcrescItem) {
                ReportBand& ba = sdItens.addBand(QStringLiteral("rlbAcrescimo%1").arg(i + 1), BandKind::Detail, 0);
                ba.beforePrint = soNoRegistro;
                Pilha p(ba, w);
                p.Par(QStringLiteral("Acréscimo"), ValorBR(d.Prod.vOutro, QStringLiteral("+,0.00")));
                // Net of both, since the discount band above shows the value before the surcharge:
                // 10,00 less 1,00 gives 9,00 there, and 10,00 + 0,50 - 1,00 gives 9,50 here.
                p.Par(QStringLiteral("Valor Líquido"), ValorBR(d.Prod.vProd + d.Prod.vOutro - d.Prod.vDesc));
            }
            // Does not depend on ImprimeDescAcrescItem.
            if (d.Imposto.ISSQN.vDeducISSQN > Money()) {
                ReportBand& bi = sdItens.addBand(QStringLiteral("rlbDeducISSQN%1").arg(i + 1), BandKind::Detail, 0);
                bi.beforePrint = soNoRegistro;
                Pilha p(bi, w);
                p.Par(QStringLiteral("Dedução para ISSQN"), ValorBR(d.Imposto.ISSQN.vDeducISSQN, QStringLiteral("-,0.00")));
                p.Par(QStringLiteral("Base de cálculo ISSQN"), ValorBR(d.Imposto.ISSQN.vBC));
            }
        }
    }
    const TZUZuSATExtratoClass::TSubtotais subtotais = TZUZuSATExtratoClass::CalcularSubtotais(c);
    const Money& descontos = subtotais.Descontos;
    const Money& acrescimos = subtotais.Acrescimos;
    if (!Resumido) {
        sdItens.addBand(QStringLiteral("rlbGap"), BandKind::Summary, 6);
        // With neither discounts nor surcharges nothing is stacked, and the band ends with height
        // 0.
        Pilha p(sdItens.addBand(QStringLiteral("rlbSubtotais"), BandKind::Summary, 0), w);
        if (descontos > Money() || acrescimos > Money())
            p.Par(QStringLiteral("Subtotal"), ValorBR(subtotais.Subtotal), 11);
        if (descontos > Money())
            p.Par(QStringLiteral("Descontos"), ValorBR(descontos));
        if (acrescimos > Money())
            p.Par(QStringLiteral("Acréscimos"), ValorBR(acrescimos));
    }
    {
        // Outside the Resumido test, as both receipts show the total. The amount is the document's
        // vCFe, not the sum of the subtotals.
        Pilha p(sdItens.addBand(QStringLiteral("rlbTotal"), BandKind::Summary, 0), w);
        p.Par(QStringLiteral("TOTAL R$"), ValorBR(c.Total.vCFe), 13, true);
    }

    // Payments and change.
    FPagamentos = ReportMemoryDataSource::withRowCount(c.Pagto.Count());
    // Works as the items do: one record and one detail band per payment, matched by record number.
    ReportBand& sdPag = r.addBand(QStringLiteral("rlsbPagamentos"), BandKind::SubDetail, 0);
    sdPag.dataSource = &FPagamentos;
    for (int i = 0; i < c.Pagto.Count(); ++i) {
        ReportBand& b = sdPag.addBand(QStringLiteral("rlbPagamento%1").arg(i + 1), BandKind::Detail, 0);
        b.beforePrint = [this, i](bool& print) { print = rlVenda.subRecordNumber() == i + 1; };
        Pilha p(b, w);
        p.Par(CodigoMPToDescStr(c.Pagto.Items(i).cMP), ValorBR(c.Pagto.Items(i).vMP));
    }
    if (c.Pagto.vTroco > Money()) {
        // A summary band, so the change comes once after the payments and not with each of them.
        Pilha p(sdPag.addBand(QStringLiteral("rlbTroco"), BandKind::Summary, 0), w);
        p.Par(QStringLiteral("Troco R$"), ValorBR(c.Pagto.vTroco), 13);
    }

    // The tax authority's notes.
    FObs = ReportMemoryDataSource::withRowCount(int(FObsFisco.size()));
    // Records and bands both come from FObsFisco, so the two counts match; with no notes the band
    // has no detail to print.
    ReportBand& sdObs = r.addBand(QStringLiteral("rlsbObsFisco"), BandKind::SubDetail, 0);
    sdObs.dataSource = &FObs;
    for (int i = 0; i < FObsFisco.size(); ++i) {
        ReportBand& b = sdObs.addBand(QStringLiteral("rlbObsFisco%1").arg(i + 1), BandKind::Detail, 0);
        b.beforePrint = [this, i](bool& print) { print = rlVenda.subRecordNumber() == i + 1; };
        Pilha p(b, w);
        p.Texto(FObsFisco.at(i), 9, false, Qt::AlignLeft);
    }

    const auto& en = c.Entrega;
    // The fields are trimmed for the test, so an address made of blanks does not open the band.
    if (!(en.xLgr.trimmed() + en.nro.trimmed() + en.xCpl.trimmed() + en.xBairro.trimmed() + en.xMun.trimmed()).isEmpty()) {
        Pilha p(r.addBand(QStringLiteral("rlbEntrega"), BandKind::Summary, 0), w);
        QString end = en.xLgr;
        if (!en.nro.isEmpty())
            end += QStringLiteral(", ") + en.nro;
        // An empty part is skipped along with its dash: street "Rua A", number "10" and district
        // "Centro" alone give "Rua A, 10 - Centro".
        for (const QString& x : {en.xCpl, en.xBairro, en.xMun})
            if (!x.isEmpty())
                end += QStringLiteral(" - ") + x;
        p.Linha();
        p.Texto(QStringLiteral("DADOS PARA ENTREGA"));
        p.Texto(QStringLiteral("Endereço: ") + end, 9, false, Qt::AlignLeft);
        if (!c.Dest.xNome.isEmpty())
            p.Texto(QStringLiteral("Destinatário: ") + c.Dest.xNome, 9, false, Qt::AlignLeft);
    }
    if (!c.InfAdic.infCpl.isEmpty() || (e.ImprimeMsgOlhoNoImposto && c.Total.vCFeLei12741 > Money())) {
        Pilha p(r.addBand(QStringLiteral("rlbObsContrib"), BandKind::Summary, 0), w);
        p.Linha();
        p.Texto(QStringLiteral("OBSERVAÇÕES DO CONTRIBUINTE"));
        if (!c.InfAdic.infCpl.isEmpty())
            p.Texto(QString(c.InfAdic.infCpl).replace(QLatin1Char(';'), QLatin1Char('\n')), 9, false, Qt::AlignLeft);
        if (c.Total.vCFeLei12741 > Money()) {
            // The long label needs three quarters of the width, as Par does not wrap; just the
            // amount is bold.
            p.Par(QStringLiteral("Valor aproximado dos Tributos deste Cupom"), ValorBR(c.Total.vCFeLei12741), 9, false, 0.75,
                  Qt::AlignLeft, true);
            p.Texto(QStringLiteral("(Conforme Lei Fed. 12.741/2012)"), 9, false, Qt::AlignLeft);
        }
        if (!Resumido)
            p.Texto(QStringLiteral("* Valor Aproximado dos Tributos dos Itens"), 9, false, Qt::AlignLeft);
    }
    {
        Pilha p(r.addBand(QStringLiteral("rlbRodape"), BandKind::Summary, 0), w);
        p.Linha(Qt::DotLine);
        // The left text is aligned right and the right text left, so label and number meet at the
        // middle of the paper.
        p.Par(QStringLiteral("SAT N°:   "), QString::number(c.ide.nserieSAT), 9, false, 0.5, Qt::AlignRight, true, Qt::AlignLeft);
        p.Texto(DataHoraBR(c.ide.dhEmi));
        p.Texto(FormatarChaveAcesso(c.infCFe.ID), 9);
        // The 44 digits go into two barcodes, which leaves wider bars than one barcode of the same
        // width would have.
        p.Barras(c.infCFe.ID.mid(0, 22));
        p.Barras(c.infCFe.ID.mid(22, 22));
        p.Espaco(6);
        // The code takes 80% of the width, 229.5 of 286.9 pixels. Its content comes from the base,
        // as for the other layouts.
        if (e.ImprimeQRCode)
            p.Imagem(ImagemQRCode(e.CalcularConteudoQRCode(c.infCFe.ID, c.ide.dhEmi, c.Total.vCFe.toDouble(), c.Dest.CNPJCPF,
                                                           c.ide.assinaturaQRCODE)),
                     w * 0.8);
        p.Texto(e.MsgAppQRCode, 9);
        if (!e.SoftwareHouse.isEmpty())
            p.Texto(e.SoftwareHouse, 8);
        if (!e.Site.isEmpty())
            p.Texto(e.Site, 8);
        // Blank pixels before the last rule, which keeps them part of the printed area.
        p.Espaco(e.EspacoFinal);
        p.Linha(Qt::DotLine);
    }
}

// Dereferences both CFe() and CFeCanc(), so the base must have set them. Like PrepararVenda it
// only adds bands and can run once per form.
void TZUZuSATExtratoFortesFr::PrepararCancelamento()
{
    const TZUZuSATExtratoFortes& e = *ZUZuSATExtrato;
    const TCFe& c = *e.CFe();
    const TCFeCanc& k = *e.CFeCanc();
    Report& r = rlCancelamento;
    const qreal w = Largura(r);
    {
        Pilha p(r.addBand(QStringLiteral("rlbCabecalho"), BandKind::Title, 0), w);
        p.Texto(c.Emit.xFant, 16, true);
        p.Texto(TextoEndereco(c.Emit.EnderEmit));
        p.Texto(c.Emit.xNome);
        p.Texto(TextoCNPJ(c.Emit));
        p.Linha();
        // Issuer and environment come from the sale, but the number is that of the cancellation
        // document.
        p.Texto(QStringLiteral("Extrato N°: ")
                    + (c.ide.tpAmb == taHomologacao ? QStringLiteral("000000") : QString::number(k.ide.nCFe)),
                11, true);
        p.Texto(QStringLiteral("CUPOM FISCAL ELETRÔNICO - SAT"), 11, true);
        p.Texto(QStringLiteral("CANCELAMENTO"), 11, true);
    }
    if (c.ide.tpAmb == taHomologacao) {
        Pilha p(r.addBand(QStringLiteral("rlbTeste"), BandKind::Title, 0), w);
        Banner(p);
    }
    {
        Pilha p(r.addBand(QStringLiteral("rlbDadosVenda"), BandKind::Detail, 0), w);
        p.Linha();
        p.Texto(QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO"), 9, true);
        if (!c.Dest.CNPJCPF.trimmed().isEmpty() || e.ImprimeCPFNaoInformado)
            p.Texto(QStringLiteral("CPF/CNPJ Consumidor: ") + ZUZuTexto::FormatarCNPJouCPF(c.Dest.CNPJCPF));
        if (!c.Dest.xNome.trimmed().isEmpty())
            p.Texto(QStringLiteral("Razão Social/Nome: ") + c.Dest.xNome);
        p.Par(QStringLiteral("TOTAL R$   "), ValorBR(c.Total.vCFe), 9, false, 0.5, Qt::AlignRight, true, Qt::AlignLeft);
    }
    {
        Pilha p(r.addBand(QStringLiteral("rlbRodape"), BandKind::Summary, 0), w);
        // Called for the sale and then for the cancellation. It captures p by reference, so the
        // second block continues under the first. The QR content is a ready argument and is
        // computed even with ImprimeQRCode off; the image is not.
        auto bloco = [&](const QString& id, int serie, TDateTime dh, const QString& qr) {
            p.Par(QStringLiteral("SAT N°:  "), QString::number(serie), 9, false, 0.5, Qt::AlignRight, true, Qt::AlignLeft);
            p.Texto(DataHoraBR(dh));
            p.Texto(FormatarChaveAcesso(id), 9);
            p.Barras(id.mid(0, 22));
            p.Barras(id.mid(22, 22));
            p.Espaco(6);
            if (e.ImprimeQRCode)
                p.Imagem(ImagemQRCode(qr), w * 0.8);
        };
        p.Linha();
        bloco(c.infCFe.ID, c.ide.nserieSAT, c.ide.dhEmi,
              e.CalcularConteudoQRCode(c.infCFe.ID, c.ide.dhEmi, c.Total.vCFe.toDouble(), c.Dest.CNPJCPF, c.ide.assinaturaQRCODE));
        p.Linha();
        p.Texto(QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO"), 8, true);
        // The values come from k, so this block has the cancellation's own serial number, date,
        // key and signature, under its own heading.
        bloco(k.infCFe.ID, k.ide.nserieSAT, k.ide.dhEmi,
              e.CalcularConteudoQRCode(k.infCFe.ID, k.ide.dhEmi, k.Total.vCFe.toDouble(), k.Dest.CNPJCPF, k.ide.assinaturaQRCODE));
        p.Texto(e.MsgAppQRCode, 9);
        if (!e.SoftwareHouse.isEmpty())
            p.Texto(e.SoftwareHouse, 8);
        if (!e.Site.isEmpty())
            p.Texto(e.Site, 8);
        p.Espaco(e.EspacoFinal);
    }
}

// ---- the receipt component ---------------------------------------------------------------------

int TZUZuSATExtratoFortes::LarguraPapelMM() const
{
    // The divisor is 96 / 25.4, the pixels in a millimetre: 302 / 3.78 is 79.9, rounded to 80 mm.
    return int(std::lround(LarguraBobina / 3.7795275590551181103));
}

ReportDocument TZUZuSATExtratoFortes::GerarDocumento()
{
    // A new form for each document, so no bands of an earlier receipt remain. r points into it and
    // is valid until the method returns.
    auto fr = std::make_unique<TZUZuSATExtratoFortesFr>(this);
    Report* r = nullptr;
    if (LayOut() == lCancelamento) {
        fr->PrepararCancelamento();
        r = &fr->rlCancelamento;
        r->title = QStringLiteral("CFeCan: ") + FormatarChaveAcesso(CFeCanc()->infCFe.ID);
    } else {
        // Must come before PrepararVenda, which reads it to decide on legend, items and subtotals.
        fr->Resumido = LayOut() == lResumido;
        fr->PrepararVenda();
        r = &fr->rlVenda;
        r->title = QStringLiteral("CFe: ") + FormatarChaveAcesso(CFe()->infCFe.ID);
    }
    // Custom paper: the roll's width in whole millimetres, unlimited height.
    r->pageSize.setWidth(LarguraPapelMM() * 96.0 / 25.4);
    // Has to run while fr is alive: the beforePrint functions capture the form, and the data
    // sources are its members. For a LarguraBobina of 302 the page is now 80 mm, or 302.4 pixels.
    ReportDocument doc = r->render();
    doc.title = r->title;
    return doc;
}

// The document is rendered once, whatever the destination. Preview, printer, copies and setup
// matter for fiNenhum alone; the file formats write a single file.
void TZUZuSATExtratoFortes::Executar()
{
    ReportDocument doc = GerarDocumento();
    switch (Filtro) {
    case fiNenhum:
        ImprimirDocumentoDANFE(doc, MostrarPreview, PrinterName(), NumCopias, MostrarSetup);
        break;
    case fiPDF:
        SaveReportPdf(doc, NomeArquivo());
        break;
    case fiHTML: {
        QString nome = NomeArquivo();
        // Exchanges the 4 characters of the ending, in upper or lower case: "a.PDF" becomes
        // "a.html". A name with another ending is used as it is.
        if (nome.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            nome = nome.left(nome.size() - 4) + QStringLiteral(".html");
        SaveReportHtml(doc, nome);
        break;
    }
    }
}

void TZUZuSATExtratoFortes::ImprimirExtrato(TCFe* ACFe)
{
    // An exception from the base leaves before Executar, so no report is built without a document.
    TZUZuSATExtratoReportClass::ImprimirExtrato(ACFe);
    Executar();
}

void TZUZuSATExtratoFortes::ImprimirExtratoResumido(TCFe* ACFe)
{
    // The base call sets the layout that GerarDocumento reads; without it the layout of the
    // previous receipt would be used again.
    TZUZuSATExtratoReportClass::ImprimirExtratoResumido(ACFe);
    Executar();
}

void TZUZuSATExtratoFortes::ImprimirExtratoCancelamento(TCFe* ACFe, TCFeCanc* ACFeCanc)
{
    // Has to choose both documents before Executar, as PrepararCancelamento uses the sale and its
    // cancellation without testing them.
    TZUZuSATExtratoReportClass::ImprimirExtratoCancelamento(ACFe, ACFeCanc);
    Executar();
}
