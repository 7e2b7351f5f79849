/*
 * Builds the portrait DANFE of an NF-e and fills it with one note's data. The constructor lays out
 * the bands and controls once; later steps find those controls by name, so the names tie layout
 * and filling together. RLNFeBeforePrint starts a note and runs PrepararLayout, where fonts are
 * applied first, the blocks are then rebuilt around the refitted values, and the texts go in last.
 * Duplicates and additional information that overflow their page 1 blocks move to continuation
 * bands. While pages print, the band handlers load one item row at a time and turn off the page 1
 * bands on later pages.
 */
#include "nfe/transmission/danfe/ZUZuNFeDANFeRLRetrato.h"

#include <QFile>
#include <cmath>

#include "nfe/model/Conversao.h"
#include "nfe/model/ConversaoNFe.h"
#include "nfe/model/DocumentoNFe.h"
#include "nfe/model/NFeW.h"
#include "nfe/transmission/ZUZuDFeUtil.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFEClass.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFeRLClass.h"
#include "platform/Clock.h"
#include "platform/Formats.h"

namespace {

// Used to centre the watermark: (742 - 327) / 2 puts its left edge at 207.5. The frames themselves
// are 740 wide.
constexpr qreal kLarguraRet = 742;
constexpr qreal kAlturaValorRet = 14;  // a field value before it is refitted to its font
// Four columns of 15 rows. The 61st duplicate and those after it are printed by
// MontarContinuacaoDuplicatas.
constexpr int kSlotsDuplicatasRet = 60;
// Offsets count from the left edge of a duplicate column 185 wide. The date and the value are
// placed by their right edges, so figures of different lengths still line up at the right.
constexpr TfrlDANFeRLRetrato::PosicaoDuplicata kPosicaoDuplicataRet{3, 70, 115, 55, 182, 66};
const QColor kCinzaRet(0xDD, 0xDD, 0xDD);

QFont CourierRet(int altura) { return FonteDANFeRL(QStringLiteral("Courier New"), altura); }

// The mask and the pt-BR settings are fixed here, so the machine's own date format has no effect.
// The zero date-time stands for an absent date and gives an empty text.
QString DataMascaraRet(TDateTime d)
{
    return double(d) == 0 ? QString() : FormatDateTime(QStringLiteral("dd/mm/yyyy"), d, FormatSettings::ptBR());
}
// The system's short date and long time; empty for the zero date-time.
QString DataHoraRet(TDateTime d)
{
    return double(d) == 0 ? QString() : DateToStr(d) + QLatin1Char(' ') + TimeToStr(d);
}
// A CEP of zero or below prints as nothing. The integer holds no leading zeros, so for 01310-100
// the formatter receives "1310100".
QString CepRet(int cep) { return cep > 0 ? FormatarCEPDANFE(QString::number(cep)) : QString(); }

// Finds the control of the band by name, or adds it, and puts it at the rectangle.
ReportControl& EmRet(ReportBand& b, ControlKind k, const QString& nome, const QRectF& r)
{
    // A name that already exists in the band is moved, and its caption, font, tag and kind stay as
    // they were; the kind argument counts only for a new control. This is what lets the block code
    // run again with another row height without piling up duplicates.
    for (auto& c : b.controls)
        if (c->name == nome) {
            c->rect = r;
            return *c;
        }
    return b.addControl(k, nome, r);
}
// Gives a borrowed pointer, or nullptr when the band has no control of that name. The band keeps
// ownership, so the pointer must not outlive the control, for instance after the band's controls
// are cleared.
ReportControl* AcharRet(ReportBand& b, const QString& nome)
{
    for (auto& c : b.controls)
        if (c->name == nome)
            return c.get();
    return nullptr;
}
// Lines are shapes one unit thick, found or added by name like the other controls, so calling
// again with the same name moves the line.
ReportControl& LinhaRet(ReportBand& b, const QString& nome, qreal x, qreal y, qreal w)
{
    auto& c = EmRet(b, ControlKind::Shape, nome, {x, y, w, 1});
    c.shape = ShapeKind::HorizontalLine;
    return c;
}
ReportControl& VerticalRet(ReportBand& b, const QString& nome, qreal x, qreal y, qreal h)
{
    auto& c = EmRet(b, ControlKind::Shape, nome, {x, y, 1, h});
    c.shape = ShapeKind::VerticalLine;
    return c;
}
ReportControl& CaixaRet(ReportBand& b, const QString& nome, const QRectF& r)
{
    auto& c = EmRet(b, ControlKind::Shape, nome, r);
    c.shape = ShapeKind::Rectangle;
    return c;
}
// A field title: ArialDANFeRL 7 one unit below its row's top line.
ReportControl& TituloRet(ReportBand& b, const QString& nome, const QString& texto, qreal x, qreal y, qreal w)
{
    // Must be tested before EmRet, because afterwards the control exists in either case. Caption
    // and font are set just once, so a title changed later, or a font changed by
    // AplicarRegrasFonte, survives a rebuild of the block.
    const bool nova = !AcharRet(b, nome);
    auto& c = EmRet(b, ControlKind::Label, nome, {x, y, w, 8});
    if (nova) {
        c.caption = texto;
        c.font = ArialDANFeRL(7);
        c.tag = TfrlDANFeRLRetrato::mkTitulo;
    }
    return c;
}
// A field value ending exactly on its row's bottom line.
ReportControl& ValorRet(ReportBand& b, const QString& nome, qreal x, qreal w, qreal fundo,
                     Qt::Alignment a = Qt::AlignLeft)
{
    ReportControl* existente = AcharRet(b, nome);
    // An existing value keeps the height AplicarRegrasFonte fitted to its font; a new one starts
    // at 14. Since the top is fundo - h, a row ending at 41 gives a new value the top 27, and one
    // refitted to a height of 10 the top 31.
    const qreal h = existente ? existente->rect.height() : kAlturaValorRet;
    auto& c = EmRet(b, ControlKind::Label, nome, {x, fundo - h, w, h});
    // Font, tag and alignment belong to the first call. A later call changes the place and width
    // alone, so the font rules are not undone.
    if (!existente) {
        c.font = ArialDANFeRL(11, true);
        c.tag = TfrlDANFeRLRetrato::mkValor;
        c.alignment = a | Qt::AlignVCenter;
    }
    return c;
}
// Unlike TituloRet this sets caption and font at each call, so calling it again for an existing
// title would discard what the font rules did to it. The tag keeps these titles apart from field
// titles and values.
ReportControl& TituloBlocoRet(ReportBand& b, const QString& nome, const QString& texto)
{
    auto& c = EmRet(b, ControlKind::Label, nome, {0, 0, 500, 10});
    c.caption = texto;
    c.font = ArialDANFeRL(8, true);
    c.tag = TfrlDANFeRLRetrato::mkTituloBloco;
    return c;
}

}  // namespace

// Creates the bands, whose order counts for those of the same kind, and the controls with fixed
// places. Band heights given here are mostly provisional: MontarBlocos computes those of the boxed
// blocks, and the duplicates and continuation bands get theirs when their content is known.
TfrlDANFeRLRetrato::TfrlDANFeRLRetrato(QObject* AOwner) : TfrlDANFeRL(AOwner)
{
    Report& r = RLNFe;
    r.name = QStringLiteral("RLNFe");
    r.title = QStringLiteral("Danfe Retrato");
    r.font = ArialDANFeRL(8);
    // The report is given the address of FRegistros; PrepararRelatorio later assigns a new source
    // into that same member, so this link need not be made again.
    r.setDataSource(&FRegistros);
    // The handler is reached through a virtual call, so a derived layout such as the landscape one
    // runs its own override without setting the callback again.
    r.beforePrint = [this](bool& p) { RLNFeBeforePrint(p); };

    // Watermark, behind everything.
    auto& fundo = r.addBand(QStringLiteral("rlbMarcaDagua"), BandKind::PageBackground, 0);
    // The top of 300 serves the later pages. For page 1 PrepararLayout moves the image to the
    // middle of the free space between the blocks above and the footers.
    auto& marca = fundo.addImage(QStringLiteral("rliMarcaDagua1"), {(kLarguraRet - 327) / 2, 300, 327, 234});
    marca.center = true;
    marca.scaled = true;

    // ---- Receipt stub
    auto& recibo = r.addBand(QStringLiteral("rlbReciboHeader"), BandKind::PageHeader, 57);
    recibo.beforePrint = [this](bool& p) { rlbReciboHeaderBeforePrint(p); };
    CaixaRet(recibo, QStringLiteral("rlsRecibo"), {0, 0, 740, 57});
    // The %s is a placeholder for the issuer's name. rlbReciboHeaderBeforePrint keeps the
    // untouched pattern and fills it in for the note being printed.
    auto& frase = recibo.addLabel(QStringLiteral("rllRecebemosDe"), {4, 2, 594, 12},
                                  QStringLiteral("RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL "
                                                 "INDICADO AO LADO"));
    frase.font = ArialDANFeRL(7);
    frase.tag = mkRecibo;
    frase.wordWrap = true;
    // Lies at 14 to 24, across the default line at 15. PrepararLayout therefore moves the line
    // down to 25 when the summary shows and hides this label otherwise.
    auto& resumo = recibo.addLabel(QStringLiteral("rllResumo"), {4, 14, 594, 10}, QString());
    resumo.font = ArialDANFeRL(7);
    resumo.tag = mkRecibo;
    LinhaRet(recibo, QStringLiteral("rlsLinhaRecibo"), 0, 15, 602);
    VerticalRet(recibo, QStringLiteral("rlsLinhaAssinatura"), 120, 15, 42);
    TituloRet(recibo, QStringLiteral("rllDataRecebimento"), QStringLiteral("DATA DE RECEBIMENTO"), 3, 18, 115);
    TituloRet(recibo, QStringLiteral("rllIdentificacao"), QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), 123,
           18, 470);
    VerticalRet(recibo, QStringLiteral("rlsLinhaNFeRecibo"), 602, 0, 57);
    recibo.addLabel(QStringLiteral("rllNFe"), {602, 4, 138, 14}, QStringLiteral("NF-e"))
        .setFont(ArialDANFeRL(12, true)).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    recibo.addLabel(QStringLiteral("rllNumNF0"), {602, 21, 138, 14}, QString())
        .setFont(ArialDANFeRL(10, true)).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    recibo.addLabel(QStringLiteral("rllSERIE0"), {602, 37, 138, 14}, QString())
        .setFont(ArialDANFeRL(10, true)).setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto& divisao = r.addBand(QStringLiteral("rlbDivisaoRecibo"), BandKind::PageHeader, 16);
    // Shares the stub's handler, so the cutting line and the stub print on the same page. Running
    // the handler twice does no harm, because the caption is rebuilt from the saved pattern.
    divisao.beforePrint = [this](bool& p) { rlbReciboHeaderBeforePrint(p); };
    LinhaRet(divisao, QStringLiteral("rlsDivisaoRecibo"), 0, 8, 740).penStyle = Qt::DotLine;

    // ---- Issuer band, upper part
    auto& emitente = r.addBand(QStringLiteral("rlbEmitente"), BandKind::PageHeader, 182);
    emitente.beforePrint = [this](bool& p) { rlbEmitenteBeforePrint(p); };
    // Three boxes side by side fill the 740 units: 273 for the issuer, 156 for the document title
    // and 311 for the access key. Changing one width means moving the boxes after it and what
    // stands in them.
    CaixaRet(emitente, QStringLiteral("rlsQuadroEmitente"), {0, 0, 273, 117});
    TituloRet(emitente, QStringLiteral("rllIdentEmitente"), QStringLiteral("IDENTIFICAÇAO DO EMITENTE"), 4, 3, 200);
    auto& nome = emitente.addMemo(QStringLiteral("rlmEmitente"), {8, 18, 255, 30});
    nome.font = ArialDANFeRL(11, true);
    nome.tag = mkEmitente;
    nome.alignment = Qt::AlignHCenter | Qt::AlignTop;
    auto& logo = emitente.addImage(QStringLiteral("rliLogo"), {8, 48, 67, 63});
    logo.center = true;
    logo.scaled = true;
    // Starts at 80 to leave room for the logo at its left. Without a logo PrepararLayout gives
    // this memo the left edge and width of the issuer's name.
    emitente.addMemo(QStringLiteral("rlmEndereco"), {80, 48, 190, 54}).font = ArialDANFeRL(9);

    CaixaRet(emitente, QStringLiteral("rlsQuadroTitulo"), {273, 0, 156, 117});
    auto centro = [&emitente](const char* n, const QString& t, const QRectF& rc, const QFont& f) -> ReportControl& {
        return emitente.addLabel(QString::fromLatin1(n), rc, t).setFont(f).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    };
    centro("rllDANFE", QStringLiteral("DANFE"), {273, 3, 156, 19}, ArialDANFeRL(19, true));
    centro("rllDocumento1", QStringLiteral("DOCUMENTO AUXILIAR DA"), {273, 24, 156, 10}, ArialDANFeRL(8));
    centro("rllDocumento2", QStringLiteral("NOTA FISCAL ELETRÔNICA"), {273, 34, 156, 10}, ArialDANFeRL(8));
    emitente.addLabel(QStringLiteral("rllTipoEntrada"), {290, 50, 80, 10}, QStringLiteral("0 - ENTRADA")).setFont(ArialDANFeRL(8));
    emitente.addLabel(QStringLiteral("rllTipoSaida"), {290, 62, 80, 10}, QStringLiteral("1 - SAÍDA")).setFont(ArialDANFeRL(8));
    CaixaRet(emitente, QStringLiteral("rlsEntradaSaida"), {380, 48, 25, 25});
    centro("rllEntradaSaida", QString(), {380, 51, 25, 20}, ArialDANFeRL(16, true));
    centro("rllNumNF1", QString(), {273, 77, 156, 13}, ArialDANFeRL(11, true));
    emitente.addSystemInfo(QStringLiteral("rliPagina"), {273, 90, 156, 12}, SystemInfoKind::PageOfLast, QStringLiteral("FL. "))
        .setFont(ArialDANFeRL(9, true)).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    centro("rllSERIE1", QString(), {273, 102, 156, 13}, ArialDANFeRL(11, true));

    CaixaRet(emitente, QStringLiteral("rlsQuadroChave"), {429, 0, 311, 117});
    LinhaRet(emitente, QStringLiteral("rlsLinhaChave1"), 429, 48, 311);
    LinhaRet(emitente, QStringLiteral("rlsLinhaChave2"), 429, 78, 311);
    // Shares the upper part of the key box with the bar code below. PrepararLayout gives the two
    // separate rows when there is a status text to show.
    centro("rllXmotivo", QString(), {429, 16, 311, 19}, ArialDANFeRL(15, true));
    emitente.addBarcode(QStringLiteral("rlbCodigoBarras"), {450, 5, 270, 40}, BarcodeKind::Code128);
    TituloRet(emitente, QStringLiteral("rllTituloChave"), QStringLiteral("CHAVE DE ACESSO"), 433, 50, 200);
    // Tagged as a value, so the font rules set its size and refit its height with the bottom kept.
    // PreencherCabecalho afterwards shrinks the font until the formatted key fits the box.
    auto& chave = centro("rllChave", QString(), {429, 61, 311, 15}, ArialDANFeRL(11, true));
    chave.tag = mkValor;
    const char* portal[] = {"rllMsg1", "rllMsg2", "rllMsg3"};
    const QString textosPortal[] = {QStringLiteral("Consulta de autenticidade no portal nacional da NF-e"),
                                    QStringLiteral("www.nfe.fazenda.gov.br/portal"),
                                    QStringLiteral("ou no site da Sefaz Autorizadora")};
    for (int i = 0; i < 3; ++i)
        centro(portal[i], textosPortal[i], {429, qreal(81 + 11 * i), 311, 11}, ArialDANFeRL(9)).tag = mkPortal;
    // Stands where the three portal lines stand. PreencherCabecalho shows one or the other: this
    // bar code for teContingencia and teFSDA, the portal lines for other issue types.
    auto& fs = emitente.addBarcode(QStringLiteral("rlbCodigoBarrasFS"), {460, 81, 250, 33}, BarcodeKind::Code128);
    fs.visible = false;

    // ---- Title bands
    auto& dest = r.addBand(QStringLiteral("rlbDestinatario"), BandKind::Title, 108);
    TituloBlocoRet(dest, QStringLiteral("rllTituloDestinatario"), QStringLiteral("DESTINATÁRIO / REMETENTE"));
    // Both places share one layout, and their control names differ by the ending Entrega or
    // Retirada. PreencherLocalEntrega and PreencherLocalRetirada look the labels up by those full
    // names, so the endings must keep this spelling.
    for (const char* b : {"rlbEntrega", "rlbRetirada"}) {
        auto& local = r.addBand(QString::fromLatin1(b), BandKind::Title, 46);
        const bool entrega = QLatin1String(b) == QLatin1String("rlbEntrega");
        const QString s = entrega ? QStringLiteral("Entrega") : QStringLiteral("Retirada");
        TituloBlocoRet(local, QStringLiteral("rllTitulo") + s, entrega ? QStringLiteral("LOCAL ENTREGA")
                                                                     : QStringLiteral("LOCAL RETIRADA"));
        CaixaRet(local, QStringLiteral("rls") + s, {0, 11, 740, 31});
        VerticalRet(local, QStringLiteral("rlsDivisor") + s, 125, 11, 31);
        TituloRet(local, QStringLiteral("rllTituloCNPJ") + s, QStringLiteral("CNPJ / CPF"), 3, 12, 118);
        TituloRet(local, QStringLiteral("rllTituloEndereco") + s, QStringLiteral("ENDEREÇO"), 128, 12, 300);
        // The bottom of 42 is the frame's top 11 plus its height 31, so the text rests on the
        // lower border.
        ValorRet(local, QStringLiteral("rllCNPJ") + s, 3, 118, 42);
        ValorRet(local, QStringLiteral("rllEndereco") + s, 128, 608, 42);
    }
    auto& faturaReal = r.addBand(QStringLiteral("rlbFaturaReal"), BandKind::Title, 46);
    TituloBlocoRet(faturaReal, QStringLiteral("rllTituloFatura"), QStringLiteral("FATURA"));
    auto& fatura = r.addBand(QStringLiteral("rlbFatura"), BandKind::Title, 252);
    TituloBlocoRet(fatura, QStringLiteral("rllTituloDuplicatas"), QStringLiteral("DUPLICATAS"));
    // The height of 27 fits the title strip and one row of duplicates. PreencherDuplicatas adds 13
    // for each further row and stretches the column dividers by the same amount.
    CaixaRet(fatura, QStringLiteral("rlsQuadroDuplicatas"), {0, 13, 740, 27});
    for (int col = 0; col < 4; ++col) {
        const qreal x = 185 * col;
        auto& faixa = CaixaRet(fatura, QStringLiteral("rlsFaixaDup%1").arg(col + 1), {x, 13, 185, 12});
        faixa.brush = kCinzaRet;
        faixa.penWidth = 0;
        TituloRet(fatura, QStringLiteral("rllTitNumDup%1").arg(col + 1), QStringLiteral("Nº DUPLICATA"), x + 3, 15, 60);
        TituloRet(fatura, QStringLiteral("rllTitVencDup%1").arg(col + 1), QStringLiteral("VENC."), x + 80, 15, 30);
        TituloRet(fatura, QStringLiteral("rllTitValorDup%1").arg(col + 1), QStringLiteral("VALOR"), x + 150, 15, 30);
        // The divider at the left of the second column is rlsColunaDup1, that of the fourth
        // rlsColunaDup3. PreencherDuplicatas finds them by these numbers to set their height.
        if (col > 0)
            VerticalRet(fatura, QStringLiteral("rlsColunaDup%1").arg(col), x, 13, 27);
    }
    for (int n = 1; n <= kSlotsDuplicatasRet; ++n) {
        // Slots fill across, then down. Slot 6 gives column 5 % 4 = 1 and row 5 / 4 = 1, so it
        // stands at x = 185 and y = 39.
        const qreal x = 185 * ((n - 1) % 4), y = 26 + 13 * ((n - 1) / 4);
        auto rotulo = [&](const QString& nome, const QRectF& rc, Qt::Alignment a) {
            auto& c = fatura.addLabel(nome, rc, QString());
            c.font = ArialDANFeRL(9);
            // With the value tag these labels take the size and weight set for field values, and
            // the continuation block copies the result from the first slot.
            c.tag = mkValor;
            c.alignment = a | Qt::AlignTop;
        };
        const PosicaoDuplicata& p = kPosicaoDuplicataRet;
        rotulo(QStringLiteral("rllFatNum%1").arg(n), {x + p.esquerdaNumero, y, p.larguraNumero, 12}, Qt::AlignLeft);
        rotulo(QStringLiteral("rllFatData%1").arg(n), {x + p.direitaData - p.larguraData, y, p.larguraData, 12},
               Qt::AlignRight);
        rotulo(QStringLiteral("rllFatValor%1").arg(n), {x + p.direitaValor - p.larguraValor, y, p.larguraValor, 12},
               Qt::AlignRight);
    }
    auto& imposto = r.addBand(QStringLiteral("rlbImposto"), BandKind::Title, 79);
    TituloBlocoRet(imposto, QStringLiteral("rllTituloImposto"), QStringLiteral("CÁLCULO DO IMPOSTO"));
    auto& transp = r.addBand(QStringLiteral("rlbTransp"), BandKind::Title, 110);
    TituloBlocoRet(transp, QStringLiteral("rllTituloTransp"), QStringLiteral("TRANSPORTADOR / VOLUMES TRANSPORTADOS"));

    // ---- Column headers
    auto& cancelada = r.addBand(QStringLiteral("rlbCancelada"), BandKind::ColumnHeader, 30);
    cancelada.visible = false;
    auto& carimbo = cancelada.addLabel(QStringLiteral("rllCancelada"), {0, 4, 740, 22}, QStringLiteral("NF-e CANCELADA"));
    carimbo.setFont(ArialDANFeRL(19, true)).setAlignment(Qt::AlignCenter);
    carimbo.color = QColor(0x80, 0x80, 0x80);
    auto& aviso = r.addBand(QStringLiteral("rlbAvisoContingencia"), BandKind::ColumnHeader, 36);
    aviso.visible = false;
    auto& avisoTexto = aviso.addLabel(QStringLiteral("rllAvisoContingencia"), {0, 2, 740, 16}, QString());
    avisoTexto.setFont(ArialDANFeRL(12, true)).setAlignment(Qt::AlignCenter);
    avisoTexto.background = kCinzaRet;
    aviso.addLabel(QStringLiteral("rllDadosContingencia"), {0, 20, 740, 12}, QString())
        .setFont(ArialDANFeRL(9)).setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto& cab = r.addBand(QStringLiteral("rlbCabecalhoItens"), BandKind::ColumnHeader, 31);
    cab.pageBreakBefore = true;
    TituloBlocoRet(cab, QStringLiteral("rllTituloItens"), QStringLiteral("DADOS DO PRODUTO / SERVIÇOS"));
    auto& caixaCab = CaixaRet(cab, QStringLiteral("rlsCabecalhoItens"), {0, 11, 740, 19});
    caixaCab.brush = kCinzaRet;

    // ---- Items
    auto& sub = r.addBand(QStringLiteral("subItens"), BandKind::SubDetail, 0);
    // The sub-detail repeats its bands for each row of FItens. PrepararRelatorio gives that source
    // as many rows as the note has items.
    sub.dataSource = &FItens;
    auto& item = sub.addBand(QStringLiteral("rlbItens"), BandKind::Detail, 12);
    item.beforePrint = [this](bool& p) { rlbItensBeforePrint(p); };
    item.afterPrint = [this]() { rlbItensAfterPrint(); };
    // Added before the cells, which PrepararLayout creates, so the shading is painted beneath
    // their texts. Being first in the band's list is what keeps it behind them.
    auto& fundoItem = CaixaRet(item, QStringLiteral("FundoItem"), {0, 0, 740, 12});
    // The row grows when a description wraps, and the shading has to grow with it. The vertical
    // lines of the row carry the same setting.
    fundoItem.followBandHeight = true;
    fundoItem.penWidth = 0;
    fundoItem.visible = false;
    auto& infAd = sub.addBand(QStringLiteral("RLBandInfAd"), BandKind::Detail, 14);
    // Shown item by item: rlbItensBeforePrint turns the band on when the item's additional text
    // goes in a strip of its own and off again when it does not.
    infAd.visible = false;
    auto& memoInfAd = infAd.addMemo(QStringLiteral("rlmInfAd"), {3, 1, 734, 12});
    memoInfAd.font = ArialDANFeRL(8);
    memoInfAd.autoStretch = true;
    infAd.borders = {false, true, true, true};

    // The duplicates the first block has no room for, right after the items (filled per note).
    r.addBand(QStringLiteral("rlbContinuacaoDuplicatas"), BandKind::Summary, 44).visible = false;

    auto& cont = r.addBand(QStringLiteral("rlbContinuacaoInformacoesComplementares"), BandKind::Summary, 41);
    cont.visible = false;
    TituloBlocoRet(cont, QStringLiteral("rllTituloContinuacao"), QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"));
    auto& memoCont = cont.addMemo(QStringLiteral("rlmContinuacaoDadosAdicionais"), {4, 14, 673, 12});
    // The line limits of the additional information are counts of characters, so this text needs a
    // fixed-pitch font. The mkInfAd tag keeps the Arial and Times rules from replacing it.
    memoCont.font = CourierRet(9);
    memoCont.tag = mkInfAd;
    memoCont.autoStretch = true;
    // The frame is made of four single lines that AjustarMolduraContinuacao moves once the number
    // of text lines is known. The 16 units given to the sides here are a starting height.
    LinhaRet(cont, QStringLiteral("rlsContinuacaoTopo"), 0, 12, 740);
    LinhaRet(cont, QStringLiteral("rlsContinuacaoFundo"), 0, 28, 740);
    VerticalRet(cont, QStringLiteral("rlsContinuacaoEsquerda"), 0, 12, 16);
    VerticalRet(cont, QStringLiteral("rlsContinuacaoDireita"), 740, 12, 16);

    // ---- Page footers (page 1 only)
    auto& issqn = r.addBand(QStringLiteral("rlbISSQN"), BandKind::PageFooter, 52);
    TituloBlocoRet(issqn, QStringLiteral("rllTituloISSQN"), QStringLiteral("CÁLCULO DO ISSQN"));
    CaixaRet(issqn, QStringLiteral("rlsQuadroISSQN"), {0, 11, 740, 31});
    const QString titulosIss[] = {QStringLiteral("INSCRIÇÃO MUNICIPAL"), QStringLiteral("VALOR TOTAL DOS SERVIÇOS"),
                                  QStringLiteral("BASE DE CÁLCULO DO ISSQN"), QStringLiteral("VALOR DO ISSQN")};
    const char* valoresIss[] = {"rllISSQNInscricao", "rllISSQNValorServicos", "rllISSQNBaseCalculo", "rllISSQNValor"};
    // Four equal cells of 185 make up the 740 units, so titles and value names are listed in cell
    // order.
    for (int i = 0; i < 4; ++i) {
        const qreal x = 185 * i;
        if (i > 0)
            VerticalRet(issqn, QStringLiteral("rlsDivisorISSQN%1").arg(i), x, 11, 31);
        TituloRet(issqn, QStringLiteral("rllTituloISSQN%1").arg(i + 1), titulosIss[i], x + 3, 12, 175);
        // The value runs from x + 7 to x + 182, which leaves right-aligned amounts 3 units short
        // of the next divider. The municipal registration is text and is aligned left.
        ValorRet(issqn, QString::fromLatin1(valoresIss[i]), x + 7, 175, 42, i == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }

    auto& adic = r.addBand(QStringLiteral("rlbDadosAdicionais"), BandKind::PageFooter, 169);
    adic.beforePrint = [this](bool& p) { rlbDadosAdicionaisBeforePrint(p); };
    TituloBlocoRet(adic, QStringLiteral("rllTituloDadosAdicionais"), QStringLiteral("DADOS ADICIONAIS"));
    CaixaRet(adic, QStringLiteral("rlsQuadroDadosAdicionais"), {0, 11, 740, 136});
    VerticalRet(adic, QStringLiteral("rlsDivisorDadosAdicionais"), 468, 11, 136);
    TituloRet(adic, QStringLiteral("rllTituloInfCompl"), QStringLiteral("INFORMAÇÕES COMPLEMENTARES"), 3, 12, 300);
    TituloRet(adic, QStringLiteral("rllTituloFisco"), QStringLiteral("RESERVADO AO FISCO"), 471, 12, 200);
    auto& memoAdic = adic.addMemo(QStringLiteral("rlmDadosAdicionais"), {4, 22, 417, 119});
    // Fixed pitch for the same reason as the continuation memo: the text is broken at
    // iLimiteCaracteresLinha characters, and a proportional font would make the width of a line
    // depend on its letters.
    memoAdic.font = CourierRet(9);
    memoAdic.tag = mkInfAd;
    // The stamp lies in the empty "RESERVADO AO FISCO" cell, centred in it; its font is fitted
    // to the cell once the font rules have run.
    auto& homolog = adic.addLabel(QStringLiteral("rllHomologacao"), {471, 70, 266, 19},
                                  QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL"));
    homolog.setFont(ArialDANFeRL(15, true)).setAlignment(Qt::AlignCenter);
    // Switched on by PrepararLayout when the note belongs to the test environment.
    homolog.visible = false;
    adic.addLabel(QStringLiteral("rllDataHoraImpressao"), {0, 150, 460, 12}, QString()).setFont(ArialDANFeRL(8));
    adic.addLabel(QStringLiteral("rllSistema"), {460, 150, 280, 12}, QString())
        .setFont(ArialDANFeRL(8)).setAlignment(Qt::AlignRight | Qt::AlignTop);

    // The hidden memo that composes the additional information line by line.
    auto& oculto = r.addBand(QStringLiteral("rlbAuxiliar"), BandKind::PageBackground, 0);
    oculto.visible = false;
    // Works as a buffer between two steps: MontarInformacoesAdicionais writes the wrapped lines
    // here, and DistribuirInformacoesAdicionais divides them between the page 1 box and the
    // continuation block.
    auto& aux = oculto.addMemo(QStringLiteral("rlmDadosAdicionaisAuxiliar"), {0, 0, 457, 9});
    aux.font = CourierRet(9);
    aux.tag = mkInfAd;

    // A first build with rows of 30 creates the value labels, so that the font rules find them.
    // AjustarAlturaLinhas runs the same code again with the configured height.
    MontarBlocos(30);
    FormCreate();
}

TfrlDANFeRLRetrato::~TfrlDANFeRLRetrato() = default;

// Starting limits for the additional information: 10 lines of 81 characters in the page 1 box, and
// 129 characters to a line in the continuation block. The eleventh line is what makes the
// continuation block appear.
void TfrlDANFeRLRetrato::FormCreate()
{
    iLimiteLinhas = 10;
    iLinhasUtilizadas = 0;
    iLimiteCaracteresLinha = 81;
    iLimiteCaracteresContinuacao = 129;
}

// ==== The boxed blocks, rebuilt for the common line height

void TfrlDANFeRLRetrato::MontarBlocos(int h, bool apenasTransporte)
{
    // PreencherTransportador asks for the transport block alone, because PreencherTotais has by
    // then moved the cells of the first tax row. A full rebuild at that point would put them back
    // at their default places.
    if (!apenasTransporte) {
        // Issuer band, lower part.
        {
            auto& b = RLNFe.band(QStringLiteral("rlbEmitente"));
            // The upper boxes end at 117, so starting at 116 makes the two frames share one line
            // instead of drawing two side by side.
            const qreal t = 116;
            // Two rows of h plus one unit for the closing line. With h = 30 the frame is 61 high
            // and the band becomes 61 + 117 + 2 = 180.
            CaixaRet(b, QStringLiteral("rlsQuadroDadosEmitente"), {0, t, 740, qreal(2 * h + 1)});
            LinhaRet(b, QStringLiteral("rlsLinhaDadosEmitente"), 0, t + h, 740);
            VerticalRet(b, QStringLiteral("rlsDivisorProtocolo"), 429, t, h + 1);
            VerticalRet(b, QStringLiteral("rlsDivisorIE"), 247, t + h, h + 1);
            VerticalRet(b, QStringLiteral("rlsDivisorCNPJ"), 493, t + h, h + 1);
            TituloRet(b, QStringLiteral("rllTituloNatOp"), QStringLiteral("NATUREZA DE OPERAÇÃO"), 3, t + 1, 300);
            ValorRet(b, QStringLiteral("rllNatOperacao"), 3, 423, t + h);
            TituloRet(b, QStringLiteral("rllTituloProtocolo"), QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"), 432, t + 1, 300);
            ValorRet(b, QStringLiteral("rllProtocolo"), 432, 305, t + h, Qt::AlignHCenter);
            TituloRet(b, QStringLiteral("rllTituloIE"), QStringLiteral("INSCRIÇÃO ESTADUAL"), 3, t + h + 1, 240);
            ValorRet(b, QStringLiteral("rllInscricaoEstadual"), 3, 240, t + 2 * h);
            TituloRet(b, QStringLiteral("rllTituloIEST"), QStringLiteral("INSCRIÇÃO ESTADUAL DO SUBST. TRIB."), 250, t + h + 1,
                   240);
            ValorRet(b, QStringLiteral("rllInscrEstSubst"), 250, 240, t + 2 * h);
            TituloRet(b, QStringLiteral("rllTituloCNPJ"), QStringLiteral("CNPJ"), 496, t + h + 1, 240);
            ValorRet(b, QStringLiteral("rllCNPJ"), 496, 240, t + 2 * h);
            b.height = (2 * h + 1) + 117 + 2;
        }
        // Recipient.
        {
            auto& b = RLNFe.band(QStringLiteral("rlbDestinatario"));
            // The rows start one unit below the top line of the frame, at 12. With h = 30 the
            // three rows begin at 12, 42 and 72, and the frame is 92 high.
            const qreal topo = 11, a = topo + 1;
            CaixaRet(b, QStringLiteral("rlsQuadroDestinatario"), {0, topo, 740, qreal(3 * h + 2)});
            LinhaRet(b, QStringLiteral("rlsLinhaDest1"), 0, a + h, 740);
            LinhaRet(b, QStringLiteral("rlsLinhaDest2"), 0, a + 2 * h, 740);
            // One divider runs through the three rows at the left of the date column. The field
            // loop leaves out dividers at 647 for that reason.
            VerticalRet(b, QStringLiteral("rlsDivisorDatas"), 647, topo, 3 * h + 1);
            struct Campo { const char* titulo; const char* tituloNome; const char* valor; qreal x0, x1; int linha;
                           Qt::Alignment a; };
            static const Campo campos[] = {
                {"NOME / RAZÃO SOCIAL", "rllTitDestNome", "rllDestNome", 0, 522, 0, Qt::AlignLeft},
                {"CNPJ / CPF", "rllTitDestCNPJ", "rllDestCNPJ", 522, 647, 0, Qt::AlignHCenter},
                {"DATA DA EMISSÃO", "rllTitEmissao", "rllEmissao", 647, 740, 0, Qt::AlignHCenter},
                {"ENDEREÇO", "rllTitDestEndereco", "rllDestEndereco", 0, 410, 1, Qt::AlignLeft},
                {"BAIRRO / DISTRITO", "rllTitDestBairro", "rllDestBairro", 410, 574, 1, Qt::AlignLeft},
                {"CEP", "rllTitDestCEP", "rllDestCEP", 574, 647, 1, Qt::AlignHCenter},
                {"DATA SAÍDA / ENTRADA", "rllTitSaida", "rllSaida", 647, 740, 1, Qt::AlignHCenter},
                {"MUNICÍPIO", "rllTitDestCidade", "rllDestCidade", 0, 316, 2, Qt::AlignLeft},
                {"FONE / FAX", "rllTitDestFone", "rllDestFone", 316, 473, 2, Qt::AlignLeft},
                {"UF", "rllTitDestUF", "rllDestUF", 473, 522, 2, Qt::AlignHCenter},
                {"INSCRIÇÃO ESTADUAL", "rllTitDestIE", "rllDestIE", 522, 647, 2, Qt::AlignLeft},
                {"HORA DA SAÍDA", "rllTitHoraSaida", "rllHoraSaida", 647, 740, 2, Qt::AlignHCenter},
            };
            for (const Campo& c : campos) {
                const qreal linhaTopo = a + c.linha * h;
                // A field that starts at 0 lies on the frame, and 647 already has its long
                // divider. The divider's name comes from the value's name, so a rebuild finds the
                // same line.
                if (c.x0 > 0 && c.x0 != 647)
                    VerticalRet(b, QStringLiteral("rlsDiv_") + QString::fromLatin1(c.valor), c.x0, linhaTopo, h + 1);
                TituloRet(b, QString::fromLatin1(c.tituloNome), QString::fromUtf8(c.titulo), c.x0 + 3, linhaTopo + 1,
                       c.x1 - c.x0 - 6);
                // The row's lower edge is passed as the bottom of the value. For the CEP with h =
                // 30 the row starts at 42, the title stands at 43 and the value ends at 72, with a
                // width of 647 - 574 - 6 = 67.
                ValorRet(b, QString::fromLatin1(c.valor), c.x0 + 3, c.x1 - c.x0 - 6, linhaTopo + h, c.a);
            }
            b.height = topo + (3 * h + 2) + 2;
        }
        // Invoice.
        {
            auto& b = RLNFe.band(QStringLiteral("rlbFaturaReal"));
            const qreal topo = 11;
            CaixaRet(b, QStringLiteral("rlsQuadroFatura"), {0, topo, 740, qreal(h + 1)});
            // Works out at 11 + 1 + 8 + 1 = 21: the frame's top, a gap, the title's height and
            // another gap. The grey strip behind the titles then covers 11 to 19.
            const qreal linha = topo + 1 + 8 + 1;
            // Created before the titles so that they are painted over the grey. A rebuild keeps
            // the order, since existing controls are moved and not added again.
            auto& faixa = CaixaRet(b, QStringLiteral("rlsFaixaFatura"), {0, topo, 740, linha - 2 - topo});
            faixa.brush = kCinzaRet;
            faixa.penWidth = 0;
            LinhaRet(b, QStringLiteral("rlsLinhaFatura"), 0, linha, 740);
            struct Campo { const char* titulo; const char* tituloNome; const char* valor; qreal x; };
            static const Campo campos[] = {
                {"PAGAMENTO", "rllTitFatPagto", "rllFatura", 3},
                {"NÚMERO", "rllTitFatNum", "rllFatNum", 264},
                {"VALOR ORIGINAL", "rllTitFatVOrig", "rllFatVOrig", 439},
                {"VALOR DESCONTO", "rllTitFatVDesc", "rllFatVDesc", 541},
                {"VALOR LÍQUIDO", "rllTitFatVLiq", "rllFatVLiq", 652},
            };
            for (const Campo& c : campos) {
                TituloRet(b, QString::fromLatin1(c.tituloNome), QString::fromUtf8(c.titulo), c.x, topo + 1, 95);
                auto& v = ValorRet(b, QString::fromLatin1(c.valor), c.x, c.x == 3 ? 255 : 95, topo + h);
                // Catches the label as ValorRet has just made it. Once AplicarRegrasFonte has set
                // a point size, Qt reports a pixel size of -1, so a configured size is left alone
                // on later builds.
                if (v.font && v.font->pixelSize() == 11) {
                    v.font = ArialDANFeRL(9);
                }
                if (v.rect.top() < linha + 1)
                    v.rect.moveTop(linha + 1);
            }
            b.height = topo + (h + 1) + 2;
        }
        // Taxes: the cells of row 1 are placed by PreencherTotais.
        {
            auto& b = RLNFe.band(QStringLiteral("rlbImposto"));
            const qreal topo = 11;
            CaixaRet(b, QStringLiteral("rlsQuadroImposto"), {0, topo, 740, qreal(2 * h + 1)});
            LinhaRet(b, QStringLiteral("rlsLinhaImposto"), 0, topo + h, 740);
            struct Campo { const char* titulo; const char* tituloNome; const char* valor; };
            static const Campo linha1[] = {
                {"BASE DE CÁLCULO DO ICMS", "rllTitBaseICMS", "rllBaseICMS"},
                {"VALOR DO ICMS", "rllTitValorICMS", "rllValorICMS"},
                {"BASE CÁLC. ICMS SUBST.", "rllTitBaseICMSST", "rllBaseICMSST"},
                {"VALOR DO ICMS SUBST.", "rllTitValorICMSST", "rllValorICMSST"},
                {"VALOR APROX. DOS TRIBUTOS", "rllTitTotalTributos", "rllTotalTributos"},
                {"VALOR TOTAL DOS PRODUTOS", "rllTitTotalProdutos", "rllTotalProdutos"},
            };
            static const Campo linha2[] = {
                {"VALOR DO FRETE", "rllTitFrete", "rllFrete"},
                {"VALOR DO SEGURO", "rllTitSeguro", "rllSeguro"},
                {"DESCONTO", "rllTitDescontos", "rllDescontos"},
                {"OUTRAS DESP. ACESS.", "rllTitAcessorias", "rllAcessorias"},
                {"VALOR DO IPI", "rllTitValorIPI", "rllValorIPI"},
                {"VALOR TOTAL DA NOTA", "rllTitTotalNota", "rllTotalNota"},
            };
            // Edges of the six cells, used for both rows. PreencherTotais has its own edges for
            // the first five cells of row 1, and the two tables must agree on 573, where the sixth
            // cell starts.
            static const qreal div[] = {0, 112, 228, 344, 460, 573, 740};
            for (int i = 0; i < 6; ++i) {
                const qreal x0 = div[i], x1 = div[i + 1];
                const qreal wv = i == 0 ? x1 - 10 : x1 - x0 - 10;
                // Each row has its own dividers because those of row 1 are moved, and one of them
                // hidden, when the note has no approximate tributes, while row 2 keeps its six
                // cells.
                if (i > 0) {
                    VerticalRet(b, QStringLiteral("rlsDivImp1_%1").arg(i), x0, topo, h);
                    VerticalRet(b, QStringLiteral("rlsDivImp2_%1").arg(i), x0, topo + h, h);
                }
                TituloRet(b, QString::fromLatin1(linha1[i].tituloNome), QString::fromUtf8(linha1[i].titulo), x0 + 3, topo + 1,
                       x1 - x0 - 6);
                // Starts at x0 + 7 and is 10 narrower than the cell, so the amount ends 3 units
                // before the next divider.
                ValorRet(b, QString::fromLatin1(linha1[i].valor), x0 + 7, wv, topo + h, Qt::AlignRight);
                // The shading behind the note's total is created before that cell's title and
                // value, so it stays beneath them. It starts one unit inside the cell to leave the
                // divider visible.
                if (i == 5) {
                    auto& fundo = CaixaRet(b, QStringLiteral("rlsFundoTotalNota"), {x0 + 1, topo + h, x1 - x0 - 1, qreal(h - 1)});
                    fundo.brush = kCinzaRet;
                    fundo.penWidth = 0;
                }
                TituloRet(b, QString::fromLatin1(linha2[i].tituloNome), QString::fromUtf8(linha2[i].titulo), x0 + 3,
                       topo + h + 1, x1 - x0 - 6);
                ValorRet(b, QString::fromLatin1(linha2[i].valor), x0 + 7, wv, topo + 2 * h, Qt::AlignRight);
            }
            b.height = topo + (2 * h + 1) + 2;
        }
    }
    // Transport.
    {
        auto& b = RLNFe.band(QStringLiteral("rlbTransp"));
        const qreal topo = 11;
        // The row of volumes serves as the model for further rows. Its height, as refitted by the
        // font rules, is the step between one volume and the next; before the label exists the
        // default of 14 applies.
        ReportControl* modelo = AcharRet(b, QStringLiteral("rllVolQtde"));
        const qreal hv = modelo ? modelo->rect.height() : kAlturaValorRet;
        // Three rows, a closing line and one lower row for each further volume. With h = 30, two
        // further volumes and labels 14 high this gives 91 + 28 = 119.
        const qreal altura = 3 * h + 1 + FVolumesExtras * hv;
        CaixaRet(b, QStringLiteral("rlsQuadroTransp"), {0, topo, 740, altura});
        LinhaRet(b, QStringLiteral("rlsLinhaTransp1"), 0, topo + h, 740);
        LinhaRet(b, QStringLiteral("rlsLinhaTransp2"), 0, topo + 2 * h, 740);
        struct Campo { const char* titulo; const char* tituloNome; const char* valor; qreal x0, x1; int linha;
                       Qt::Alignment a; };
        static const Campo campos[] = {
            {"RAZÃO SOCIAL", "rllTitTransNome", "rllTransNome", 0, 250, 0, Qt::AlignLeft},
            {"FRETE POR CONTA", "rllTitTransModFrete", "rllTransModFrete", 250, 360, 0, Qt::AlignLeft},
            {"CÓDIGO ANTT", "rllTitTransCodigoANTT", "rllTransCodigoANTT", 360, 460, 0, Qt::AlignLeft},
            {"PLACA DO VEÍCULO", "rllTitTransPlaca", "rllTransPlaca", 460, 560, 0, Qt::AlignLeft},
            {"UF", "rllTitTransUFPlaca", "rllTransUFPlaca", 560, 600, 0, Qt::AlignHCenter},
            {"CNPJ / CPF", "rllTitTransCNPJ", "rllTransCNPJ", 600, 740, 0, Qt::AlignHCenter},
            {"ENDEREÇO", "rllTitTransEndereco", "rllTransEndereco", 0, 300, 1, Qt::AlignLeft},
            {"MUNICÍPIO", "rllTitTransCidade", "rllTransCidade", 300, 560, 1, Qt::AlignLeft},
            {"UF", "rllTitTransUF", "rllTransUF", 560, 600, 1, Qt::AlignHCenter},
            {"INSCRIÇÃO ESTADUAL", "rllTitTransIE", "rllTransIE", 600, 740, 1, Qt::AlignLeft},
            {"QUANTIDADE", "rllTitVolQtde", "rllVolQtde", 0, 80, 2, Qt::AlignRight},
            {"ESPÉCIE", "rllTitVolEspecie", "rllVolEspecie", 80, 220, 2, Qt::AlignLeft},
            {"MARCA", "rllTitVolMarca", "rllVolMarca", 220, 360, 2, Qt::AlignLeft},
            {"NUMERAÇÃO", "rllTitVolNumeracao", "rllVolNumeracao", 360, 500, 2, Qt::AlignLeft},
            {"PESO BRUTO", "rllTitVolPesoB", "rllVolPesoB", 500, 620, 2, Qt::AlignRight},
            {"PESO LÍQUIDO", "rllTitVolPesoL", "rllVolPesoL", 620, 740, 2, Qt::AlignRight},
        };
        for (const Campo& c : campos) {
            const qreal linhaTopo = topo + c.linha * h;
            if (c.x0 > 0) {
                // By default a divider covers its own row. The one before the state runs through
                // rows 1 and 2, because the cells below it start at the same place.
                qreal alto = h;
                if (c.linha == 0 && c.x0 == 560) alto = 2 * h;
                // Before "CNPJ / CPF": down to the end of the registration cell under it; row 3
                // has dividers of its own, and the gross weight's cell spans this place.
                if (c.linha == 0 && c.x0 == 600) alto = 2 * h;
                // The dividers of the volume row run down to the end of the frame, through the
                // rows added for further volumes. In the case of 119 above they are 119 - 60 = 59
                // high.
                if (c.linha == 2) alto = altura - 2 * h;
                // The dividers at 560 and 600 were already drawn two rows high from the first row.
                // Drawing them again in the second would lay one line on another.
                const bool coberto = c.linha == 1 && (c.x0 == 560 || c.x0 == 600);
                if (!coberto)
                    VerticalRet(b, QStringLiteral("rlsDiv_") + QString::fromLatin1(c.valor), c.x0, linhaTopo, alto);
            }
            TituloRet(b, QString::fromLatin1(c.tituloNome), QString::fromUtf8(c.titulo), c.x0 + 3, linhaTopo + 1,
                   c.x1 - c.x0 - 6);
            // Places the first volume on the bottom of the third row. The labels of further
            // volumes are not in this table; PreencherTransportador sets them below this one.
            ValorRet(b, QString::fromLatin1(c.valor), c.x0 + 3, c.x1 - c.x0 - 6, linhaTopo + h, c.a);
        }
        b.height = topo + altura + 2;
    }
}

// ==== Report start

void TfrlDANFeRLRetrato::PrepararRelatorio()
{
    // The factor of 10 turns the settings into the millimetres the report works with;
    // PrepararLayout converts them to units by 96 / 25.4. A setting of 0.8 becomes 8 mm, about 30
    // units.
    RLNFe.marginTop = FMargemSuperior * 10;
    RLNFe.marginBottom = FMargemInferior * 10;
    RLNFe.marginLeft = FMargemEsquerda * 10;
    RLNFe.marginRight = FMargemDireita * 10;
    // A single record stands for the note, so the bands outside the items are produced once. The
    // items have a source of their own.
    FRegistros = ReportMemoryDataSource::withRowCount(1);
    // With no note the item source gets zero rows, so its Det is not touched.
    FItens = ReportMemoryDataSource::withRowCount(FNFe ? FNFe->Det.Count() : 0);
}

// Start of a note's print run: resets the counters, sets limits and margins, and lets
// PrepararLayout do the filling. The landscape layout overrides it.
void TfrlDANFeRLRetrato::RLNFeBeforePrint(bool&)
{
    // rlbEmitenteBeforePrint compares q with iQuantItens to decide whether a later page still
    // needs the item header, so it has to start from zero for each note.
    q = 0;
    // Has to come before PrepararLayout, which wraps the additional information by these limits
    // and decides from them whether the continuation block shows.
    if (FLimitesPorOrientacao)
        DefinirLimitesLinhas(odRetrato);
    // Repeated from PrepararRelatorio so that settings changed in between still count, and placed
    // before PrepararLayout, which uses the margins to centre the watermark.
    RLNFe.marginTop = FMargemSuperior * 10;
    RLNFe.marginBottom = FMargemInferior * 10;
    RLNFe.marginLeft = FMargemEsquerda * 10;
    RLNFe.marginRight = FMargemDireita * 10;
    // Without a note there is nothing to fill, and the calls below read its data without further
    // checks.
    if (!FNFe)
        return;
    PrepararLayout();
    // Skips the "NFe" prefix of the Id and takes the 44 digits of the access key as the document's
    // title.
    RLNFe.title = FNFe->infNFe.ID.mid(3, 44);
    Copias = FNumCopias < 1 ? 1 : FNumCopias;
    // Stacks logo, name and address in the issuer box. It comes after PrepararLayout because the
    // places set there, those of the expanded logo or of an address without a logo, would
    // otherwise win.
    if (FLogoemCima) {
        C(QStringLiteral("rliLogo")).rect = QRectF(8, 16, 258, 42);
        C(QStringLiteral("rlmEmitente")).rect = QRectF(8, 58, 255, 28);
        C(QStringLiteral("rlmEndereco")).rect = QRectF(8, 85, 255, 25);
    }
    FNumItem = 0;
}

// Fills the whole report for one note, and the steps depend on their order. Fonts come before the
// rebuild of the blocks, because values are placed by their refitted heights; the rebuild comes
// before the fill steps that move cells or copy labels; and the overflow of the additional
// information is known only after its text has been wrapped. Watermark and stamp are placed last,
// when heights are final.
void TfrlDANFeRLRetrato::PrepararLayout()
{
    // 1. Logo; an unreadable one is left out.
    ReportControl& logo = C(QStringLiteral("rliLogo"));
    ReportControl& nome = C(QStringLiteral("rlmEmitente"));
    ReportControl& endereco = C(QStringLiteral("rlmEndereco"));
    // Drops the image of an earlier run, so a note without a logo, or with one that does not load,
    // does not show the previous one.
    logo.image = QImage();
    // FLogo holds either a file path or the image data itself. If no file of that name exists, its
    // characters are turned back into bytes, one to a character, and decoded as an image.
    if (!FLogo.isEmpty()) {
        if (QFile::exists(FLogo))
            logo.image.load(FLogo);
        else
            logo.image.loadFromData(FLogo.toLatin1());
    } else {
        // With no logo the address need not start at 80: it takes the name's left edge 8 and width
        // 255.
        endereco.rect.setLeft(nome.rect.left());
        endereco.rect.setWidth(nome.rect.width());
    }
    // 2. Watermark.
    if (!FMarcaDagua.isEmpty() && QFile::exists(FMarcaDagua))
        C(QStringLiteral("rliMarcaDagua1")).image.load(FMarcaDagua);

    // 3. Receipt summary and its line.
    ReportControl& resumo = C(QStringLiteral("rllResumo"));
    // Top of the line under the receipt sentence. The summary needs ten more units, so the line
    // goes to 25, and the titles and the signature divider below it follow.
    qreal linhaRecibo = 15;
    if (FResumoCanhoto) {
        resumo.visible = true;
        // A configured text replaces the summary completely; otherwise issue date, recipient and
        // total are put together from the note.
        resumo.caption = !FResumoCanhoto_Texto.isEmpty()
                             ? FResumoCanhoto_Texto
                             : QStringLiteral("EMISSÃO: ") + DataMascaraRet(NFeW::MomentoDoDocumento(*FNFe, FNFe->Ide.dEmi, FNFe->Ide.FusoEmi)) + QStringLiteral("  -  ")
                                   + QStringLiteral("DEST. / REM.: ") + FNFe->Dest.xNome + QStringLiteral("  -  ")
                                   + QStringLiteral("VALOR TOTAL: R$ ") + DinheiroDANFeRL(FNFe->Total.ICMSTot.vNF);
        linhaRecibo = 25;
    } else {
        resumo.visible = false;
    }
    C(QStringLiteral("rlsLinhaRecibo")).rect.moveTop(linhaRecibo);
    // Keeps the lower end at 57, the height of the stub: with the summary the divider is 57 - 25 =
    // 32 high, without it 42.
    C(QStringLiteral("rlsLinhaAssinatura")).rect = QRectF(120, linhaRecibo, 1, 57 - linhaRecibo);
    C(QStringLiteral("rllDataRecebimento")).rect.moveTop(linhaRecibo + 3);
    C(QStringLiteral("rllIdentificacao")).rect.moveTop(linhaRecibo + 3);

    // 4. System and user line, homologation stamp.
    ReportControl& usuario = C(QStringLiteral("rllDataHoraImpressao"));
    // The printing time appears just when a user name is set, because both are in one label.
    usuario.visible = !FUsuario.isEmpty();
    usuario.caption = QStringLiteral("DATA / HORA DA IMPRESSÃO: ") + DataHoraRet(TDateTime(Clock::Now())) + QStringLiteral(" - ")
                      + FUsuario;
    ReportControl& sistema = C(QStringLiteral("rllSistema"));
    sistema.visible = !FSistema.isEmpty();
    sistema.caption = FSistema;
    C(QStringLiteral("rllHomologacao")).visible = FNFe->Ide.tpAmb == taHomologacao;

    // 5. Status of the note.
    ReportControl& xMotivo = C(QStringLiteral("rllXmotivo"));
    ReportControl& tituloProt = C(QStringLiteral("rllTituloProtocolo"));
    ReportControl& protocolo = C(QStringLiteral("rllProtocolo"));
    // Switched on again for each note, since the branches below only switch them off. Without this
    // a note that hid its protocol would also hide that of the next one.
    tituloProt.visible = protocolo.visible = xMotivo.visible = true;
    // The caller's cancellation flag has priority over the status stored in the note: it shows the
    // stamp band and skips the reading of cStat.
    RLNFe.band(QStringLiteral("rlbCancelada")).visible = FNFeCancelada;
    if (FNFeCancelada) {
        xMotivo.caption = QStringLiteral("NF-e CANCELADA");
        C(QStringLiteral("rllCancelada")).caption = QStringLiteral("NF-e CANCELADA");
    } else {
        const int cStat = FNFe->procNFe.cStat;
        if (cStat <= 0) {
            // No reply has been received yet. For normal and SCAN issue that means the note was
            // not sent, so the protocol cell is emptied of title and number; the contingency types
            // keep it for data of their own.
            if (FNFe->Ide.tpEmis == teNormal || FNFe->Ide.tpEmis == teSCAN) {
                xMotivo.caption = QStringLiteral("NF-E NÃO ENVIADA PARA SEFAZ");
                tituloProt.visible = protocolo.visible = false;
            }
        } else if (REVAzAZa::CstatAutorizada(cStat)) {
            // An authorised note needs no status text, and with the label hidden the bar code
            // below gets its full height.
            xMotivo.visible = false;
        } else if (cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155) {
            // These codes lead to the cancelled text even when the caller did not set the flag.
            // The stamp band is not shown here, because it depends on the flag.
            xMotivo.caption = QStringLiteral("NF-e CANCELADA");
        } else if (REVAzAZa::CstatDenegada(cStat) || cStat == 205) {
            xMotivo.caption = QStringLiteral("NF-e DENEGADA");
        } else {
            // For other replies the authority's own message is printed, and the protocol is hidden
            // because it would suggest an authorisation.
            xMotivo.caption = FNFe->procNFe.xMotivo;
            tituloProt.visible = protocolo.visible = false;
        }
    }

    // The status text has a row of its own under the key's bar code: it never covers the bars.
    ReportControl& barras = C(QStringLiteral("rlbCodigoBarras"));
    // Both must fit above the line at 48: the bars take 3 to 30 and the text 32 to 47. An empty
    // caption counts as no text.
    if (xMotivo.visible && !xMotivo.caption.isEmpty()) {
        barras.rect = QRectF(450, 3, 270, 27);
        xMotivo.rect = QRectF(429, 32, 311, 15);
        xMotivo.font = ArialDANFeRL(10, true);
    } else {
        // Restores the full-height layout, which a previous note with a status text may have
        // changed.
        barras.rect = QRectF(450, 5, 270, 40);
        xMotivo.rect = QRectF(429, 16, 311, 19);
        xMotivo.font = ArialDANFeRL(15, true);
    }

    // 6. Code and description columns of the item table.
    {
        auto& cab = RLNFe.band(QStringLiteral("rlbCabecalhoItens"));
        auto& item = RLNFe.band(QStringLiteral("rlbItens"));
        // The configured width of the product code moves the border between code and description
        // in the header. The description takes what is left up to 243, where the fixed columns
        // start.
        const qreal larguraCod = FLarguraCodProd;
        struct Coluna { const char* nome; const char* cima; const char* baixo; qreal x0, x1; Qt::Alignment a; };
        // The columns adjoin: the end of one is the start of the next, from 243 to 740. A width
        // can be changed only together with the neighbouring edge. An empty second text marks a
        // title of one line.
        static const Coluna colunas[] = {
            {"NCM", "NCM / SH", "", 243, 282, Qt::AlignHCenter},
            {"CST", "CST", "", 282, 307, Qt::AlignHCenter},
            {"CFOP", "CFOP", "", 307, 330, Qt::AlignLeft},
            {"Unidade", "UNID.", "", 330, 359, Qt::AlignLeft},
            {"Quantidade", "QUANT.", "", 359, 404, Qt::AlignRight},
            {"ValorUnitario", "VALOR", "UNITÁRIO", 404, 455, Qt::AlignRight},
            {"ValorTotal", "VALOR", "TOTAL", 455, 508, Qt::AlignRight},
            {"Desconto", "VALOR", "DESCONTO", 508, 554, Qt::AlignRight},
            {"BaseICMS", "BASE", "CÁLC. ICMS", 554, 609, Qt::AlignRight},
            {"ValorICMS", "VALOR", "I.C.M.S.", 609, 650, Qt::AlignRight},
            {"ValorIPI", "VALOR", "I.P.I.", 650, 690, Qt::AlignRight},
            {"AliqICMS", "ICMS", "", 690, 714, Qt::AlignRight},
            {"AliqIPI", "IPI", "", 714, 740, Qt::AlignRight},
        };
        // Sets caption and font anew at each run, so the variants AjustarCabecalhoItens writes for
        // discount and CST do not carry over to another note. That method must therefore run after
        // this step.
        auto titulo = [&cab](const QString& n, const QString& t, const QRectF& rc) -> ReportControl& {
            auto& c = EmRet(cab, ControlKind::Label, n, rc);
            c.caption = t;
            c.font = ArialDANFeRL(7);
            c.tag = mkTitulo;
            c.alignment = Qt::AlignHCenter | Qt::AlignTop;
            return c;
        };
        // A memo cell stretches with its text and makes the row grow, while a label keeps one
        // line. The kind takes effect when the cell is first created.
        auto celula = [&item](const QString& n, const QRectF& rc, Qt::Alignment a, bool memo) -> ReportControl& {
            auto& c = EmRet(item, memo ? ControlKind::Memo : ControlKind::Label, n, rc);
            c.font = ArialDANFeRL(8);
            c.tag = mkItem;
            c.alignment = a | Qt::AlignTop;
            c.autoStretch = memo;
            return c;
        };
        for (const Coluna& c : colunas) {
            const QString n = QString::fromLatin1(c.nome);
            // The divider between the two rates starts under the "ALÍQUOTAS" title they share.
            if (n == QLatin1String("AliqIPI"))
                VerticalRet(cab, QStringLiteral("rlsCab") + n, c.x0, 20, 10);
            else
                VerticalRet(cab, QStringLiteral("rlsCab") + n, c.x0, 11, 19);
            // Two-line titles stand at 13 and 21; a single one is put at 17, midway between them.
            const bool duas = *c.baixo;
            if (n == QLatin1String("AliqICMS") || n == QLatin1String("AliqIPI")) {
                titulo(QStringLiteral("rllCab") + n, QString::fromLatin1(c.cima), {c.x0, 21, c.x1 - c.x0, 8});
            } else {
                titulo(QStringLiteral("rllCab") + n + QStringLiteral("1"), QString::fromUtf8(c.cima),
                       {c.x0, duas ? 13.0 : 17.0, c.x1 - c.x0, 8});
                if (duas)
                    titulo(QStringLiteral("rllCab") + n + QStringLiteral("2"), QString::fromUtf8(c.baixo),
                           {c.x0, 21, c.x1 - c.x0, 8});
            }
            // Drawn as part of the row and stretched with it, so the column lines stay unbroken
            // beside a description of several lines.
            auto& v = VerticalRet(item, QStringLiteral("rlsItem") + n, c.x0, 0, 12);
            v.followBandHeight = true;
            // These three cells can hold two values, one for the commercial and one for the
            // taxable unit. rlbItensBeforePrint then splits the text into lines, so the cells have
            // to be memos.
            const bool cresce = n == QLatin1String("Unidade") || n == QLatin1String("Quantidade")
                                || n == QLatin1String("ValorUnitario");
            celula(QStringLiteral("rllItem") + n, {c.x0 + 1, 1, c.x1 - c.x0 - 2, 10}, c.a, cresce);
        }
        // One title over the two rate columns, from 690 to 740. Their own titles stand below the
        // short line at 20.
        titulo(QStringLiteral("rllCabAliquotas"), QStringLiteral("ALÍQUOTAS"), {690, 12, 50, 8});
        LinhaRet(cab, QStringLiteral("rlsCabAliquotas"), 690, 20, 50);
        VerticalRet(item, QStringLiteral("rlsItemFim"), 740, 0, 12).followBandHeight = true;
        VerticalRet(item, QStringLiteral("rlsItemInicio"), 0, 0, 12).followBandHeight = true;
        VerticalRet(item, QStringLiteral("rlsItemDescricao"), 54, 0, 12).followBandHeight = true;
        item.borders = {false, true, false, false};
        // Code and description: the header's divider follows the code width; the item line's
        // stays at 54.
        VerticalRet(cab, QStringLiteral("rlsCabDescricao"), larguraCod + 2, 11, 19);
        // The title's box is 17 high, room for two wrapped lines. With a code width above 90 the
        // text is put on a single line at mid-height, and above 113 the longer wording is used.
        auto& tCod = titulo(QStringLiteral("rllCabCodigo"), QString(), {1, 12, larguraCod, 17});
        tCod.wordWrap = true;
        if (larguraCod > 90) {
            tCod.rect = QRectF(1, 18, larguraCod, 8);
            tCod.wordWrap = false;
        }
        tCod.caption = larguraCod > 113 ? QStringLiteral("CÓDIGO DO PRODUTO / SERVIÇO") : QStringLiteral("CÓDIGO DO PROD. / SERV.");
        // With a code width of 60 the description starts at 64 and gets 178 units, so its title
        // takes one line. With 120 it starts at 124 and gets 118: the full wording stays, since
        // that is above 72, but it wraps.
        const qreal xDesc = larguraCod + 2 + 2, wDesc = 243 - 1 - xDesc;
        auto& tDesc = titulo(QStringLiteral("rllCabDescricao"), QString(), {xDesc, 12, wDesc, 17});
        tDesc.wordWrap = true;
        if (wDesc > 128) {
            tDesc.rect = QRectF(xDesc, 18, wDesc, 8);
            tDesc.wordWrap = false;
        }
        tDesc.caption = wDesc > 72 ? QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO") : QStringLiteral("DESCR. PROD. / SERV.");
        celula(QStringLiteral("rlmCodProd"), {1, 1, larguraCod, 10}, Qt::AlignLeft, true);
        // Starts beside the fixed line at 54 and is 243 - 56 - 24 = 163 wide, which leaves 24
        // units free before the NCM column.
        celula(QStringLiteral("rlmDescricao"), {56, 1, 243 - 56 - 24, 10}, Qt::AlignLeft, true);
    }

    // 7. Receipt position.
    auto& recibo = RLNFe.band(QStringLiteral("rlbReciboHeader"));
    auto& divisao = RLNFe.band(QStringLiteral("rlbDivisaoRecibo"));
    if (FPosCanhoto == prRodape) {
        // Footers print in band order: the additional data, then the cutting line, then the stub.
        recibo.kind = divisao.kind = BandKind::PageFooter;
        // The list owns the bands, and what moves here are the owning pointers. The bands
        // themselves stay where they are in memory, so the references recibo and divisao remain
        // valid throughout.
        std::vector<std::unique_ptr<ReportBand>>& bandas = RLNFe.bands;
        std::unique_ptr<ReportBand> pRecibo, pDivisao;
        // erase returns the iterator to the following element, so the loop advances by itself only
        // when nothing was taken out. Both bands have to be out of the list before they are added
        // again in the new order.
        for (auto it = bandas.begin(); it != bandas.end();) {
            if (it->get() == &recibo) { pRecibo = std::move(*it); it = bandas.erase(it); }
            else if (it->get() == &divisao) { pDivisao = std::move(*it); it = bandas.erase(it); }
            else ++it;
        }
        bandas.push_back(std::move(pDivisao));
        bandas.push_back(std::move(pRecibo));
    } else {
        recibo.kind = divisao.kind = BandKind::PageHeader;
    }

    // 8. Pre-printed form: only the variable data prints.
    if (FFormularioContinuo) {
        // Fixed texts, frames and the issuer's data are taken as already on the paper. The names
        // must match controls that exist, since they are looked up one by one.
        for (const char* n : {"rllRecebemosDe", "rllResumo", "rllDataRecebimento", "rllIdentificacao", "rllNFe", "rlsRecibo",
                              "rlsLinhaRecibo", "rlsLinhaAssinatura", "rlsLinhaNFeRecibo", "rlsDivisaoRecibo",
                              "rlsEntradaSaida", "rllDANFE", "rllDocumento1", "rllDocumento2", "rllTipoEntrada",
                              "rllTipoSaida", "rllIdentEmitente", "rliLogo", "rlmEmitente", "rlmEndereco",
                              "rlsQuadroEmitente", "rllTituloChave", "rlsQuadroChave", "rlsLinhaChave1",
                              "rlsLinhaChave2"})
            C(QString::fromLatin1(n)).visible = false;
    }
    // 9. Expanded logo.
    if (FExpandirLogoMarca) {
        // The logo is then meant to carry the issuer's name and address, so the two memos are
        // hidden and the image gets nearly the whole box of 273 by 117, below the small title.
        nome.visible = endereco.visible = false;
        logo.rect = QRectF(2, 14, 268, 101);
        logo.scaled = false;
        logo.stretch = true;
    }
    // 10.
    if (nome.font)
        nome.font->setPointSize(std::max(1, FTamanhoFonte_RazaoSocial));

    // 11-12. Fonts.
    AplicarRegrasFonte();

    // 13. Address font.
    const auto* dono = dynamic_cast<const REVAzAZaDANFEClass*>(parent());
    // The size comes from the parent component when it has the expected class. Without one the
    // value is 0, and the line below falls back to 7 points.
    const int tamEndereco = dono ? dono->TamanhoFonteEndereco : 0;
    if (endereco.font)
        endereco.font->setPointSize(tamEndereco < 1 ? 7 : tamEndereco);

    // 14.
    AjustarAlturaLinhas();
    // Composes the complete text in the hidden memo. The landscape layout overrides this step to
    // add the pickup and delivery places, so the text must not be divided before it has run.
    MontarInformacoesAdicionais();
    PreencherCabecalho();
    PreencherEmitente();
    PreencherDestinatario();
    // Has to follow the rebuild of the blocks, because it moves the cells of the first tax row
    // away from the places MontarBlocos gives them.
    PreencherTotais();
    PreencherISSQN();
    // Comes after the font rules, since the labels of further volumes are copies of the first row
    // and take over its font and height.
    PreencherTransportador();
    PreencherLocalEntrega();
    PreencherLocalRetirada();
    PreencherFatura();
    PreencherDuplicatas();
    // Follows the creation of the header titles, whose default texts it changes. It can also turn
    // fImprimirTotalLiquido off, which the item rows read later.
    AjustarCabecalhoItens();
    DistribuirInformacoesAdicionais();

    // 15. Continuation block.
    auto& cont = RLNFe.band(QStringLiteral("rlbContinuacaoInformacoesComplementares"));
    // The same test as in DistribuirInformacoesAdicionais: the block shows when there are more
    // wrapped lines than the page 1 box takes. The hidden memo still holds the full text here, so
    // the count is complete.
    cont.visible = C(QStringLiteral("rlmDadosAdicionaisAuxiliar")).lines.size() > iLimiteLinhas;
    if (cont.visible)
        AjustarMolduraContinuacao();

    // 16.
    iQuantItens = FNFe->Det.Count();

    // The watermark, centred between the item header and the additional data on page 1.
    qreal topoCab = RLNFe.marginTop * 96.0 / 25.4;
    // Adds up the visible bands that stand above the item table on page 1, starting from the top
    // margin. The item header is left out because the free space begins there; hidden bands take
    // no room.
    for (auto& b : RLNFe.bands) {
        if (!b->visible) continue;
        if (b->kind == BandKind::PageHeader || b->kind == BandKind::Title
            || (b->kind == BandKind::ColumnHeader && b->name != QLatin1String("rlbCabecalhoItens")))
            topoCab += b->height;
    }
    // Starts at the bottom margin and takes off the visible footers, which gives the lower end of
    // the item area.
    qreal topoRodape = RLNFe.pageSize.height() - RLNFe.marginBottom * 96.0 / 25.4;
    for (auto& b : RLNFe.bands)
        if (b->visible && b->kind == BandKind::PageFooter)
            topoRodape -= b->height;
    ReportControl& marca = C(QStringLiteral("rliMarcaDagua1"));
    // Middle of the free space less half the image. With the space from 500 to 900 and a height of
    // 234 the top is 500 + 200 - 117 = 583.
    const int topo = int(topoCab) + int(topoRodape - topoCab) / 2 - int(marca.rect.height()) / 2;
    // The sums above count from the edge of the sheet, while the image's place counts from the top
    // margin, so the margin is taken off again.
    marca.rect.moveTop(topo - RLNFe.marginTop * 96.0 / 25.4);

    // Hook for derived layouts, called when heights and texts are set. The stamp is fitted after
    // it because the override may still change its cell.
    ConcluirLayout();

    // The homologation stamp keeps inside its cell whatever font the rules gave it.
    ReportControl& homologacao = C(QStringLiteral("rllHomologacao"));
    if (homologacao.visible)
        ReportShrinkFontToWidth(homologacao, RLNFe.font, homologacao.rect.width());
}

// Goes through the bands outside the items and applies the configured family, and for values also
// weight and size. Value labels are then refitted in height around a fixed bottom. It must run
// before AjustarAlturaLinhas, which places the values by these heights.
void TfrlDANFeRLRetrato::AplicarRegrasFonte()
{
    const auto* dono = dynamic_cast<const REVAzAZaDANFEClass*>(parent());
    // With no parent of the expected class the values get 8 points.
    const int tamValor = dono ? dono->TamanhoFonte_DemaisCampos : 8;
    for (auto& b : RLNFe.bands) {
        // The item cells live in bands inside the sub-detail, so they keep the fonts
        // PrepararLayout gave them.
        if (b->kind == BandKind::SubDetail)
            continue;
        for (auto& c : b->controls) {
            // A control without a font of its own prints in the report's font and is left that
            // way.
            if (!c->font)
                continue;
            QFont& f = *c->font;
            if (c->tag == mkValor) {
                f.setBold(FNegrito);
                f.setPointSize(tamValor);
            }
            switch (FNomeFonte) {
            case nfCourierNew:
                f.setFamily(QStringLiteral("Courier New"));
                // Courier New letters are wide, so plain texts, values and portal lines lose a
                // point. Field titles, block titles and additional information keep their size.
                if (c->tag == mkNenhuma || c->tag == mkValor || c->tag == mkPortal) {
                    // A font set in pixels has no point size, and Qt then returns -1. Pixels
                    // convert at 96 to the inch: 12 pixels times 0.75 are 9 points.
                    const qreal pt = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 0.75;
                    f.setPointSizeF(std::max(1.0, pt - 1));
                }
                break;
            case nfArial:
                // The additional information stays in its fixed-pitch font, since its lines were
                // measured in characters.
                if (c->tag != mkInfAd) f.setFamily(QStringLiteral("Arial"));
                break;
            case nfTimesNewRoman:
                if (c->tag != mkInfAd) f.setFamily(QStringLiteral("Times New Roman"));
                break;
            }
            if (c->tag == mkValor && c->kind == ControlKind::Label) {
                // Fitting the height would move the lower edge, and a value has to stand on its
                // row line. With the bottom at 41, going from 14 to 12 high moves the top from 27
                // to 29.
                const qreal fundo = c->rect.bottom();
                ReportFitHeightToFont(*c, RLNFe.font);
                c->rect.moveBottom(fundo);
                // Just the left-aligned values give up the extra width; centred and right-aligned
                // ones would shift if their boxes became narrower.
                if ((c->alignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft)
                    c->rect.setWidth(c->rect.width() - vAuxDiferencaPDF);
            }
        }
    }
    if (FNomeFonte == nfCourierNew) {
        for (const char* n : {"rllNumNF1"}) {
            ReportControl& c = C(QString::fromLatin1(n));
            // Same conversion as above, because the number may still have a size in pixels. It
            // loses 2 further points and moves down one unit.
            const qreal pt = c.font->pointSizeF() > 0 ? c.font->pointSizeF() : c.font->pixelSize() * 0.75;
            c.font->setPointSizeF(std::max(1.0, pt - 2));
            c.rect.translate(0, 1);
        }
        ReportControl& chave = C(QStringLiteral("rllChave"));
        const qreal pt = chave.font->pointSizeF() > 0 ? chave.font->pointSizeF() : chave.font->pixelSize() * 0.75;
        // Second reduction for the key, which already lost a point as a value: a configured 8
        // becomes 7 and then 6. PreencherCabecalho may shrink it further to fit the box.
        chave.font->setPointSizeF(std::max(1.0, pt - 1));
    }
}

void TfrlDANFeRLRetrato::AjustarAlturaLinhas()
{
    // The controls exist by now, so this build just moves them: rows take the configured height
    // and the values keep the heights the font rules gave them.
    MontarBlocos(fAltLinhaComun);
}

// ==== Header, status and protocol

void TfrlDANFeRLRetrato::PreencherCabecalho()
{
    const TIde& ide = FNFe->Ide;
    // Leaves the digits of the Id, without its "NFe" prefix, as the content of the bar code. The
    // readable key below comes from the same digits, so the two always agree.
    const QString chave = ApenasDigitos(FNFe->infNFe.ID);
    C(QStringLiteral("rlbCodigoBarras")).caption = chave;
    C(QStringLiteral("rlbCodigoBarras")).visible = true;
    ReportControl& rotuloChave = C(QStringLiteral("rllChave"));
    rotuloChave.caption = FormatarChaveAcesso(chave);
    rotuloChave.autoSize = true;
    // Loses one size at a time until it stays 10 units inside the key box on both sides.
    ReportShrinkFontToWidth(rotuloChave, RLNFe.font, 311 - 20);

    // Padded with zeros to nine digits, and the series to three: 1234 prints as 000001234 and
    // series 1 as 001. Longer numbers are not cut.
    const QString numero = QStringLiteral("Nº ") + QStringLiteral("%1").arg(ide.nNF, 9, 10, QLatin1Char('0'));
    const QString serie = QStringLiteral("SÉRIE ") + QStringLiteral("%1").arg(ide.serie, 3, 10, QLatin1Char('0'));
    // The stub and the header show the same number and series from different labels, so both are
    // set together.
    C(QStringLiteral("rllNumNF0")).caption = C(QStringLiteral("rllNumNF1")).caption = numero;
    C(QStringLiteral("rllSERIE0")).caption = C(QStringLiteral("rllSERIE1")).caption = serie;
    C(QStringLiteral("rllEntradaSaida")).caption = TipoNFeToStr(ide.tpNF);
    C(QStringLiteral("rllNatOperacao")).caption = ide.natOp;

    // The dates and the hour as the note's XML carries them: the issuer state's time.
    const TDateTime saida = NFeW::MomentoDoDocumento(*FNFe, ide.dSaiEnt, ide.FusoSaiEnt);
    C(QStringLiteral("rllEmissao")).caption = DataMascaraRet(NFeW::MomentoDoDocumento(*FNFe, ide.dEmi, ide.FusoEmi));
    C(QStringLiteral("rllSaida")).caption = DataMascaraRet(saida);
    QString hora;
    // Version 2 notes carry the exit hour in a field of its own. For the others it is the fraction
    // of the exit date-time.
    if (FNFe->infNFe.Versao() != 2) {
        // The whole part of a date-time is the day and the fraction the time, so 0.5 is noon. A
        // fraction of zero is taken as no hour given, and an exit at exactly midnight prints blank
        // as well.
        const double frac = double(saida) - std::floor(double(saida));
        if (frac != 0) hora = TimeToStr(saida);
    } else if (double(ide.hSaiEnt) != 0) {
        hora = TimeToStr(ide.hSaiEnt);
    }
    C(QStringLiteral("rllHoraSaida")).caption = hora;

    ReportControl& titulo = C(QStringLiteral("rllTituloProtocolo"));
    ReportControl& protocolo = C(QStringLiteral("rllProtocolo"));
    ReportControl& fs = C(QStringLiteral("rlbCodigoBarrasFS"));
    auto& aviso = RLNFe.band(QStringLiteral("rlbAvisoContingencia"));
    // The protocol of a denial is not one of authorisation.
    titulo.caption = REVAzAZa::CstatDenegada(FNFe->procNFe.cStat) ? QStringLiteral("PROTOCOLO DE DENEGAÇÃO DE USO")
                                                                   : QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO");
    // The second bar code belongs to these two issue types. It takes the place of the portal
    // lines, which stay hidden for them.
    fs.visible = ide.tpEmis == teContingencia || ide.tpEmis == teFSDA;
    // A first setting for everything but normal issue; the teDPEC case below decides again for
    // itself. The band's visibility also counts in the page 1 heights used for the watermark.
    aviso.visible = ide.tpEmis != teNormal;
    C(QStringLiteral("rllAvisoContingencia")).caption =
        QStringLiteral("DANFE em Contingência - Impresso em decorrência de problemas técnicos");
    ReportControl* portal[] = {&C(QStringLiteral("rllMsg1")), &C(QStringLiteral("rllMsg2")), &C(QStringLiteral("rllMsg3"))};
    // Hidden first, so that the lines shown are those the branch for this issue type turns on,
    // whatever an earlier note left.
    for (auto* p : portal) p->visible = false;
    const QString protocoloNota = FNFe->procNFe.nProt + QLatin1Char(' ') + DataHoraRet(FNFe->procNFe.dhRecbto);
    switch (ide.tpEmis) {
    case teContingencia:
    case teFSDA: {
        // The protocol cell is reused for the contingency data, so its title changes. The protocol
        // of a note authorised later is put into the additional information by
        // MontarInformacoesAdicionais.
        titulo.caption = QStringLiteral("DADOS DA NF-E");
        const QString dados = REVAzAZa::GerarChaveContingencia(*FNFe);
        // The bar code and the readable text below it come from the same generated string, so they
        // cannot differ.
        fs.caption = dados;
        protocolo.caption = FormatarChaveAcesso(dados);
        break;
    }
    case teDPEC:
        portal[0]->visible = portal[1]->visible = true;
        // While there is no protocol, the EPEC registration stands in for it and the warning is
        // shown. Once the note has its protocol it prints like an authorised one, without the
        // warning.
        aviso.visible = FNFe->procNFe.nProt.isEmpty();
        if (aviso.visible) {
            C(QStringLiteral("rllAvisoContingencia")).caption =
                QStringLiteral("DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil");
            titulo.caption = QStringLiteral("NÚMERO DE REGISTRO DO EPEC");
            if (!FProtocoloNFe.isEmpty()) protocolo.caption = FProtocoloNFe;
        } else {
            protocolo.caption = protocoloNota;
        }
        break;
    case teNormal:
    case teSCAN:
    case teSVCAN:
    case teSVCRS:
    case teSVCSP:
        // The portal can be consulted once there is a reply, so the three lines depend on a
        // positive status.
        for (auto* p : portal) p->visible = FNFe->procNFe.cStat > 0;
        // A protocol given by the caller replaces the one stored in the note.
        protocolo.caption = !FProtocoloNFe.isEmpty() ? FProtocoloNFe : protocoloNota;
        break;
    default:
        break;
    }
    ReportControl& dadosCont = C(QStringLiteral("rllDadosContingencia"));
    dadosCont.caption.clear();
    // Printed when both the time and the reason are present; otherwise the label stays empty,
    // cleared just before.
    if (double(ide.dhCont) > 0 && !ide.xJust.isEmpty())
        dadosCont.caption = QStringLiteral("Data / Hora da entrada em contingência: ")
                            + FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"),
                                             NFeW::MomentoDoDocumento(*FNFe, ide.dhCont, ide.FusoCont), FormatSettings::ptBR())
                            + QStringLiteral(" Motivo contingência: ") + ide.xJust;
}

// Fills the issuer box and the three registration cells. The address memo gets two fixed lines,
// street to state and telephone, and up to two more for site and e-mail.
void TfrlDANFeRLRetrato::PreencherEmitente()
{
    const TEmit& e = FNFe->Emit;
    const auto& end = e.EnderEmit;
    ReportControl& nome = C(QStringLiteral("rlmEmitente"));
    nome.autoSize = false;
    nome.lines = QStringList{ManterNomeImpressoDe(e.xNome, e.xFant)};
    ReportControl& endereco = C(QStringLiteral("rlmEndereco"));
    endereco.autoSize = false;
    QString l1 = end.xLgr.trimmed();
    // A street number of "0" is treated as no number and left out, together with its comma.
    if (end.nro != QStringLiteral("0"))
        l1 += QStringLiteral(", ") + end.nro;
    l1 += QLatin1Char(' ') + (end.xCpl.isEmpty() ? QString() : end.xCpl.trimmed()) + QStringLiteral(" - ")
          + end.xBairro.trimmed() + QStringLiteral(" - CEP:") + CepRet(end.CEP) + QStringLiteral(" - ") + end.xMun
          + QStringLiteral(" - ") + end.UF;
    QString l2 = QStringLiteral("TEL: ") + FormatarFoneDANFE(end.fone);
    if (!FFax.isEmpty())
        l2 += QStringLiteral(" - FAX: ") + FormatarFoneDANFE(FFax);
    // Site and e-mail are added just when set, so no blank line is left between them.
    QStringList linhas{l1, l2};
    if (!FSite.isEmpty()) linhas << FSite;
    if (!FEmail.isEmpty()) linhas << FEmail;
    endereco.lines = linhas;
    C(QStringLiteral("rllInscricaoEstadual")).caption = e.IE;
    C(QStringLiteral("rllInscrEstSubst")).caption = e.IEST;
    C(QStringLiteral("rllCNPJ")).caption = FormatarCNPJouCPFDANFE(e.CNPJCPF);
}

void TfrlDANFeRLRetrato::PreencherDestinatario()
{
    const TDest& d = FNFe->Dest;
    const auto& end = d.EnderDest;
    C(QStringLiteral("rllDestNome")).caption = d.xNome;
    // A foreign recipient has an identification instead of a CNPJ or CPF. It is printed as given,
    // without the Brazilian mask.
    C(QStringLiteral("rllDestCNPJ")).caption =
        !d.idEstrangeiro.isEmpty() ? d.idEstrangeiro : FormatarCNPJouCPFDANFE(d.CNPJCPF);
    QString e = end.xLgr;
    if (end.nro != QStringLiteral("0"))
        e += QStringLiteral(", ") + end.nro;
    if (!end.xCpl.isEmpty())
        e += QLatin1Char(' ') + end.xCpl;
    C(QStringLiteral("rllDestEndereco")).caption = e;
    C(QStringLiteral("rllDestBairro")).caption = end.xBairro;
    C(QStringLiteral("rllDestCEP")).caption = CepRet(end.CEP);
    C(QStringLiteral("rllDestCidade")).caption = end.xMun;
    C(QStringLiteral("rllDestFone")).caption = FormatarFoneDANFE(end.fone);
    C(QStringLiteral("rllDestUF")).caption = end.UF;
    C(QStringLiteral("rllDestIE")).caption = d.IE;
}

void TfrlDANFeRLRetrato::PreencherTotais()
{
    const auto& t = FNFe->Total.ICMSTot;
    const std::pair<const char*, Money> valores[] = {
        {"rllBaseICMS", t.vBC}, {"rllValorICMS", t.vICMS}, {"rllBaseICMSST", t.vBCST}, {"rllValorICMSST", t.vST},
        {"rllTotalTributos", t.vTotTrib}, {"rllTotalProdutos", t.vProd}, {"rllFrete", t.vFrete}, {"rllSeguro", t.vSeg},
        {"rllDescontos", t.vDesc}, {"rllAcessorias", t.vOutro}, {"rllValorIPI", t.vIPI}, {"rllTotalNota", t.vNF}};
    for (const auto& [nome, v] : valores)
        C(QString::fromLatin1(nome)).caption = DinheiroDANFeRL(v);

    // Row 1: with the tributes, four cells of 116; without them, four of 144.
    const bool tributos = t.vTotTrib.toDouble() > 0;
    const qreal comTrib[] = {0, 112, 228, 344, 460, 573};
    // Without tributes the four remaining cells share the same room up to 573, and the fifth
    // shrinks to nothing there. It is hidden below, so its width does not matter.
    const qreal semTrib[] = {0, 141, 285, 429, 573, 573};
    const qreal* div = tributos ? comTrib : semTrib;
    const char* titulos[] = {"rllTitBaseICMS", "rllTitValorICMS", "rllTitBaseICMSST", "rllTitValorICMSST", "rllTitTotalTributos"};
    const char* campos[] = {"rllBaseICMS", "rllValorICMS", "rllBaseICMSST", "rllValorICMSST", "rllTotalTributos"};
    // Covers the first five cells. The products' total, from 573 to 740, stays as MontarBlocos
    // placed it, and so does its divider.
    for (int i = 0; i < 5; ++i) {
        const qreal x0 = div[i], x1 = i < 4 ? div[i + 1] : 573;
        ReportControl& tt = C(QString::fromLatin1(titulos[i]));
        ReportControl& vv = C(QString::fromLatin1(campos[i]));
        tt.rect.moveLeft(x0 + 3);
        tt.rect.setWidth(x1 - x0 - 6);
        vv.rect.moveLeft(x0 + 7);
        vv.rect.setWidth(i == 0 ? x1 - 10 : x1 - x0 - 10);
        // The first cell begins at the frame and has no divider. Without tributes divider 4 lands
        // at 573, on top of divider 5, and is hidden for that reason.
        if (i > 0)
            C(QStringLiteral("rlsDivImp1_%1").arg(i)).rect.moveLeft(x0);
    }
    C(QStringLiteral("rllTitTotalTributos")).visible = tributos;
    C(QStringLiteral("rllTotalTributos")).visible = tributos;
    C(QStringLiteral("rlsDivImp1_4")).visible = tributos;
}

// Fills carrier and vehicle, then one row for each volume. The rows after the first are copies,
// and the frame is rebuilt at the end because its height depends on their number.
void TfrlDANFeRLRetrato::PreencherTransportador()
{
    const TTransp& tr = FNFe->Transp;
    bool ok = true;
    // The text of the freight mode depends on the layout version, so the version number of the
    // note is converted first.
    const TfisVersaoDF versao = DblToVersaoDF(ok, FNFe->infNFe.Versao());
    C(QStringLiteral("rllTransNome")).caption = tr.Transporta.xNome;
    C(QStringLiteral("rllTransModFrete")).caption = ModalidadeFreteToDescStr(tr.modFrete, versao);
    C(QStringLiteral("rllTransCodigoANTT")).caption = tr.veicTransp.RNTC;
    C(QStringLiteral("rllTransPlaca")).caption = tr.veicTransp.placa;
    C(QStringLiteral("rllTransUFPlaca")).caption = tr.veicTransp.UF;
    C(QStringLiteral("rllTransCNPJ")).caption = FormatarCNPJouCPFDANFE(tr.Transporta.CNPJCPF);
    C(QStringLiteral("rllTransEndereco")).caption = tr.Transporta.xEnder;
    C(QStringLiteral("rllTransCidade")).caption = tr.Transporta.xMun;
    C(QStringLiteral("rllTransUF")).caption = tr.Transporta.UF;
    C(QStringLiteral("rllTransIE")).caption = tr.Transporta.IE;

    // Same order as the list textos returns; the two are matched by index.
    static const char* volumes[] = {"rllVolQtde", "rllVolEspecie", "rllVolMarca", "rllVolNumeracao", "rllVolPesoB",
                                    "rllVolPesoL"};
    // A quantity or weight of zero gives an empty text, so a volume with just a species does not
    // show zeros. Weights have three decimals.
    auto textos = [](const TVolCollectionItem& v) {
        return QStringList{v.qVol > 0 ? QString::number(v.qVol) : QString(), v.esp, v.marca, v.nVol,
                           v.pesoB.toDouble() > 0 ? FormatarNumeroBR(v.pesoB.toDouble(), QStringLiteral(",0.000")) : QString(),
                           v.pesoL.toDouble() > 0 ? FormatarNumeroBR(v.pesoL.toDouble(), QStringLiteral(",0.000")) : QString()};
    };
    // With no volumes the row is cleared, which removes what an earlier note left there.
    for (int i = 0; i < 6; ++i)
        C(QString::fromLatin1(volumes[i])).caption = tr.Vol.Count() > 0 ? textos(tr.Vol.Items(0))[i] : QString();
    // One row of copied labels for every further volume.
    auto& banda = RLNFe.band(QStringLiteral("rlbTransp"));
    // Set before MontarBlocos runs, because the frame's height uses it. Notes with one volume or
    // none give 0.
    FVolumesExtras = std::max(0, tr.Vol.Count() - 1);
    for (int k = 1; k < tr.Vol.Count(); ++k) {
        const QStringList t = textos(tr.Vol.Items(k));
        for (int i = 0; i < 6; ++i) {
            const ReportControl& modelo = C(QString::fromLatin1(volumes[i]));
            const QString nome = QString::fromLatin1(volumes[i]) + QString::number(k);
            // A copy from an earlier run is used again, so the band does not collect labels of the
            // same name.
            ReportControl* copia = RLNFe.findControl(nome);
            if (!copia)
                copia = &banda.addCopy(modelo, nome);
            // Rows follow at the height of one label: with 14 units the third volume, k = 2,
            // stands 28 below the first.
            copia->rect = modelo.rect.translated(0, k * modelo.rect.height());
            copia->caption = t[i];
        }
    }
    MontarBlocos(fAltLinhaComun, true);  // the frame grows with the extra rows
}

void TfrlDANFeRLRetrato::PreencherISSQN()
{
    const auto& iss = FNFe->Total.ISSQNtot;
    auto& b = RLNFe.band(QStringLiteral("rlbISSQN"));
    // The block needs a positive amount and a municipal registration, or the setting that forces
    // it. As a footer it takes room from the items on page 1, so hiding it gives them more lines.
    b.visible = ((iss.vServ.toDouble() > 0 || iss.vBC.toDouble() > 0 || iss.vISS.toDouble() > 0)
                 && !FNFe->Emit.IM.isEmpty())
                || fMostraDadosISSQN;
    C(QStringLiteral("rllISSQNInscricao")).caption = FNFe->Emit.IM;
    C(QStringLiteral("rllISSQNValorServicos")).caption = DinheiroDANFeRL(iss.vServ);
    C(QStringLiteral("rllISSQNBaseCalculo")).caption = DinheiroDANFeRL(iss.vBC);
    C(QStringLiteral("rllISSQNValor")).caption = DinheiroDANFeRL(iss.vISS);
}

void TfrlDANFeRLRetrato::PreencherLocalEntrega()
{
    const TEntrega& l = FNFe->Entrega;
    auto& b = RLNFe.band(QStringLiteral("rlbEntrega"));
    // The street decides whether there is a delivery place at all. The labels are filled either
    // way, but a hidden band prints nothing.
    b.visible = !l.xLgr.isEmpty();
    QString e = l.xLgr;
    // "0" stands for no number here too. A complete address reads like RUA A, 5 - FUNDOS - CENTRO
    // - SANTOS-SP.
    if (l.nro != QStringLiteral("0")) e += QStringLiteral(", ") + l.nro;
    if (!l.xCpl.isEmpty()) e += QStringLiteral(" - ") + l.xCpl;
    e += QStringLiteral(" - ") + l.xBairro + QStringLiteral(" - ") + l.xMun + QStringLiteral("-") + l.UF;
    C(QStringLiteral("rllCNPJEntrega")).caption = FormatarCNPJouCPFDANFE(l.CNPJCPF);
    C(QStringLiteral("rllEnderecoEntrega")).caption = e;
}

// Works like PreencherLocalEntrega, with the pickup place and its own labels. The landscape layout
// overrides both, since it prints these addresses in the additional information.
void TfrlDANFeRLRetrato::PreencherLocalRetirada()
{
    const TRetirada& l = FNFe->Retirada;
    auto& b = RLNFe.band(QStringLiteral("rlbRetirada"));
    b.visible = !l.xLgr.isEmpty();
    QString e = l.xLgr;
    if (l.nro != QStringLiteral("0")) e += QStringLiteral(", ") + l.nro;
    if (!l.xCpl.isEmpty()) e += QStringLiteral(" - ") + l.xCpl;
    e += QStringLiteral(" - ") + l.xBairro + QStringLiteral(" - ") + l.xMun + QStringLiteral("-") + l.UF;
    C(QStringLiteral("rllCNPJRetirada")).caption = FormatarCNPJouCPFDANFE(l.CNPJCPF);
    C(QStringLiteral("rllEnderecoRetirada")).caption = e;
}

// Decides whether the invoice block shows and with which payment text. The setting
// fExibeCampoFatura is required in each case; some cases also need an invoice number.
void TfrlDANFeRLRetrato::PreencherFatura()
{
    auto& b = RLNFe.band(QStringLiteral("rlbFaturaReal"));
    const TFat& fat = FNFe->Cobr.Fat;
    ReportControl& pagto = C(QStringLiteral("rllFatura"));
    b.visible = fExibeCampoFatura;
    // From version 4 on the payment indicator is not consulted: the text is general and the block
    // depends on the invoice number.
    if (FNFe->infNFe.Versao() >= 4) {
        pagto.caption = QStringLiteral("DADOS DA FATURA");
        b.visible = !fat.nFat.isEmpty() && fExibeCampoFatura;
    } else {
        // Cash and term payments show the block even without an invoice number, because the
        // payment text alone is worth printing. The "others" case says too little for that and
        // needs the number.
        switch (FNFe->Ide.indPag) {
        case ipVista: pagto.caption = QStringLiteral("PAGAMENTO À VISTA"); break;
        case ipPrazo: pagto.caption = QStringLiteral("PAGAMENTO A PRAZO"); break;
        case ipOutras:
            pagto.caption = QStringLiteral("OUTROS");
            b.visible = !fat.nFat.isEmpty() && fExibeCampoFatura;
            break;
        case ipNenhum: break;
        }
    }
    const char* titulos[] = {"rllTitFatNum", "rllTitFatVOrig", "rllTitFatVDesc", "rllTitFatVLiq"};
    const char* valores[] = {"rllFatNum", "rllFatVOrig", "rllFatVDesc", "rllFatVLiq"};
    const qreal xs[] = {264, 439, 541, 652};
    const QString textos[] = {fat.nFat, DinheiroDANFeRL(fat.vOrig), DinheiroDANFeRL(fat.vDesc), DinheiroDANFeRL(fat.vLiq)};
    static const QString titulosTexto[] = {QStringLiteral("NÚMERO"), QStringLiteral("VALOR ORIGINAL"),
                                           QStringLiteral("VALOR DESCONTO"), QStringLiteral("VALOR LÍQUIDO")};
    for (int i = 0; i < 4; ++i) {
        ReportControl& t = C(QString::fromLatin1(titulos[i]));
        ReportControl& v = C(QString::fromLatin1(valores[i]));
        // Without an invoice number the titles are cleared along with the values, leaving just the
        // payment text. They are written again for a note that has one, which is why the titles
        // are set here too.
        if (!fat.nFat.isEmpty()) {
            t.rect.moveLeft(xs[i]);
            v.rect.moveLeft(xs[i]);
            t.caption = titulosTexto[i];
            v.caption = textos[i];
        } else {
            t.caption.clear();
            v.caption.clear();
        }
    }
}

// Clears the 60 slots before filling, because the labels keep the texts of the previous note and a
// shorter list would leave some behind.
void TfrlDANFeRLRetrato::CarregarDuplicatas()
{
    for (int n = 1; n <= kSlotsDuplicatasRet; ++n)
        for (const char* p : {"rllFatNum", "rllFatData", "rllFatValor"})
            C(QString::fromLatin1(p) + QString::number(n)).caption.clear();
    C(QStringLiteral("rllFatNum1")).autoSize = true;
    const auto& dup = FNFe->Cobr.Dup;
    // The duplicates after the block's slots go to the continuation block.
    const int n = std::min(dup.Count(), kSlotsDuplicatasRet);
    // Items count from 0 and slots from 1. The loop stops at the last slot, so longer lists do not
    // ask for labels that do not exist.
    for (int i = 0; i < n; ++i) {
        const auto& d = dup.Items(i);
        const QString k = QString::number(i + 1);
        RLNFe.control(QStringLiteral("rllFatNum") + k).caption = d.nDup;
        RLNFe.control(QStringLiteral("rllFatData") + k).caption = DataMascaraRet(d.dVenc);
        RLNFe.control(QStringLiteral("rllFatValor") + k).caption = DinheiroDANFeRL(d.vDup);
    }
}

void TfrlDANFeRLRetrato::AjustarLarguraDuplicata(int n, qreal x, const PosicaoDuplicata& p)
{
    AjustarLarguraDuplicata(QString::number(n), x, p);
}

// Fits number, date and value into one column by their printed widths. With the number starting at
// 3, the value ending at 182 and texts of 100, 50 and 100, the room is 175 and the factor 0.7. The
// number then takes 3 to 73, the date 75 to 110 and the value 112 to 182. The suffix k selects the
// three labels, so both the slots and the continuation block use this.
void TfrlDANFeRLRetrato::AjustarLarguraDuplicata(const QString& k, qreal x, const PosicaoDuplicata& p)
{
    ReportControl& num = C(QStringLiteral("rllFatNum") + k);
    ReportControl& data = C(QStringLiteral("rllFatData") + k);
    ReportControl& valor = C(QStringLiteral("rllFatValor") + k);
    auto largura = [this](const ReportControl& c) { return ReportTextWidth(c.font.value_or(RLNFe.font), c.caption); };
    // Measured with the fonts in force now, so the font rules and the captions must be in place
    // before this is called.
    const qreal wn = largura(num), wd = largura(data), wv = largura(valor);
    // Texts too wide for the column together share its room and print in a smaller size.
    const qreal espaco = p.direitaValor - p.esquerdaNumero - 4;
    const qreal fator = wn + wd + wv > espaco ? espaco / (wn + wd + wv) : 1;
    // With enough room a box has its design width, or more if the text needs it. When the texts
    // are scaled down each box is exactly its text's share, so the three fit side by side.
    auto caixa = [fator](qreal projeto, qreal tinta) { return fator < 1 ? tinta * fator : std::max(projeto, tinta); };
    const qreal direitaValor = x + p.direitaValor;
    valor.rect.setLeft(direitaValor - caixa(p.larguraValor, wv));
    valor.rect.setRight(direitaValor);
    // The date at its design place, moved right when the number needs the room.
    const qreal direitaData = std::min(direitaValor - wv * fator - 2,
                                       std::max(x + p.direitaData, x + p.esquerdaNumero + (wn + wd) * fator + 2));
    // Left and right are both set, so the box's earlier width has no influence, and the zero-width
    // labels of the continuation block work as well.
    data.rect.setLeft(direitaData - caixa(p.larguraData, wd));
    data.rect.setRight(direitaData);
    num.rect.setLeft(x + p.esquerdaNumero);
    // Ends the number two units before the date's text. The lower limit of 0 prevents a negative
    // width when nothing is left.
    num.rect.setWidth(std::clamp(direitaData - wd * fator - 2 - num.rect.left(), qreal(0),
                                 fator < 1 ? wn * fator : p.larguraNumero));
    // The number keeps to the room left of the date, in the first slot too.
    num.autoSize = false;
    // The boxes may be narrower than the texts at full size, so the font has to shrink at printing
    // for the shares above to hold.
    for (ReportControl* c : {&num, &data, &valor})
        c->shrinkToFit = true;
}

void TfrlDANFeRLRetrato::PreencherDuplicatas()
{
    auto& b = RLNFe.band(QStringLiteral("rlbFatura"));
    b.visible = FNFe->Cobr.Dup.Count() > 0;
    // No duplicates, no block: the rest would only measure empty labels.
    if (!b.visible)
        return;
    CarregarDuplicatas();
    const int preenchidos = std::min(FNFe->Cobr.Dup.Count(), kSlotsDuplicatasRet);
    for (int n = 1; n <= preenchidos; ++n)
        AjustarLarguraDuplicata(n, 185 * ((n - 1) % 4), kPosicaoDuplicataRet);
    // Rounds up to whole rows: 9 duplicates give (9 + 3) / 4 = 3. The frame is then 27 + 2 * 13 =
    // 53 high and the band 70.
    const int linhas = (preenchidos + 3) / 4;
    const qreal altura = 27 + (linhas - 1) * 13;
    C(QStringLiteral("rlsQuadroDuplicatas")).rect.setHeight(altura);
    for (int col = 1; col < 4; ++col)
        C(QStringLiteral("rlsColunaDup%1").arg(col)).rect.setHeight(altura);
    b.height = altura + 17;
    // Called in each case with duplicates, because it also hides the continuation band when the
    // slots were enough.
    MontarContinuacaoDuplicatas(kSlotsDuplicatasRet, 4, 0, 185, 13, kPosicaoDuplicataRet);
}

// Prints the duplicates from index primeira on, in a block after the items. Columns, origin, width
// and step are parameters, and the portrait passes four columns of 185 starting at 0. The text
// labels copy those of the first slot, so the font rules must have run before.
void TfrlDANFeRLRetrato::MontarContinuacaoDuplicatas(int primeira, int colunas, qreal x0, qreal largura, qreal passo,
                                                     const PosicaoDuplicata& p)
{
    auto& b = RLNFe.band(QStringLiteral("rlbContinuacaoDuplicatas"));
    // The block is built anew for each note, since the number of labels varies. Pointers to
    // controls of this band are not valid after this.
    b.controls.clear();
    const auto& dup = FNFe->Cobr.Dup;
    const int resto = dup.Count() - primeira;
    b.visible = resto > 0;
    if (!b.visible)
        return;
    // Rounds up to whole rows. Five remaining duplicates in four columns with a step of 13 give 2
    // rows, a frame of 14 + 26 = 40 and a band of 57.
    const int linhas = (resto + colunas - 1) / colunas;
    const qreal altura = 14 + linhas * passo;
    TituloBlocoRet(b, QStringLiteral("rllTituloContinuacaoDuplicatas"), QStringLiteral("CONTINUAÇÃO DAS DUPLICATAS"))
        .rect.moveLeft(x0);
    CaixaRet(b, QStringLiteral("rlsQuadroContinuacaoDuplicatas"), {x0, 13, colunas * largura, altura});
    for (int col = 0; col < colunas; ++col) {
        const qreal x = x0 + largura * col;
        const QString k = QStringLiteral("Cont%1").arg(col + 1);
        auto& faixa = CaixaRet(b, QStringLiteral("rlsFaixaDup") + k, {x, 13, largura, 12});
        faixa.brush = kCinzaRet;
        faixa.penWidth = 0;
        // The column titles over their figures: the number's left, the date's and value's ends.
        TituloRet(b, QStringLiteral("rllTitNumDup") + k, QStringLiteral("Nº DUPLICATA"), x + p.esquerdaNumero, 15, 60);
        TituloRet(b, QStringLiteral("rllTitVencDup") + k, QStringLiteral("VENC."), x + p.direitaData - 35, 15, 30);
        TituloRet(b, QStringLiteral("rllTitValorDup") + k, QStringLiteral("VALOR"), x + p.direitaValor - 35, 15, 30);
        if (col > 0)
            VerticalRet(b, QStringLiteral("rlsColunaDup") + k, x, 13, altura);
    }
    // Each duplicate in labels like the first block's (their fonts as the font rules left them).
    const ReportControl& num = C(QStringLiteral("rllFatNum1"));
    const ReportControl& data = C(QStringLiteral("rllFatData1"));
    const ReportControl& valor = C(QStringLiteral("rllFatValor1"));
    const qreal alto = valor.rect.height();
    for (int i = 0; i < resto; ++i) {
        const auto& d = dup.Items(primeira + i);
        // Numbered on from the list as a whole, so the first label after 60 slots ends in Cont61.
        // The part "Cont" keeps the names apart from those of the first block.
        const QString k = QStringLiteral("Cont%1").arg(primeira + i + 1);
        // Fills across, then down, like the slots: index 5 in four columns is the second column of
        // the second row.
        const qreal x = x0 + largura * (i % colunas), y = 26 + passo * (i / colunas);
        const QString textos[] = {d.nDup, DataMascaraRet(d.dVenc), DinheiroDANFeRL(d.vDup)};
        const ReportControl* modelos[] = {&num, &data, &valor};
        const char* nomes[] = {"rllFatNum", "rllFatData", "rllFatValor"};
        for (int j = 0; j < 3; ++j) {
            auto& c = b.addCopy(*modelos[j], QString::fromLatin1(nomes[j]) + k);
            c.caption = textos[j];
            // Only top and height matter here. AjustarLarguraDuplicata sets the left and right
            // edges right after the three labels exist.
            c.rect = QRectF(x, y, 0, alto);
        }
        AjustarLarguraDuplicata(k, x, p);
    }
    b.height = altura + 17;
}

// Adjusts the header titles to the print options and to the issuer's tax regime. The item rows
// follow the same options, so titles and figures must be changed together.
void TfrlDANFeRLRetrato::AjustarCabecalhoItens()
{
    if (FImprimirDescPorc) {
        C(QStringLiteral("rllCabDesconto1")).caption = QStringLiteral("PERC.(%)");
        // A percentage and a net total exclude each other, because they would need the same
        // column. The option is turned off here, before the first item reads it.
        fImprimirTotalLiquido = false;
    } else {
        C(QStringLiteral("rllCabDesconto1")).caption = QStringLiteral("VALOR");
    }
    // In this mode the two columns change their meaning: the one for the total shows the discount
    // and the one for the discount the net value. rlbItensBeforePrint fills them in the same way.
    if (fImprimirTotalLiquido) {
        C(QStringLiteral("rllCabValorTotal2")).caption = QStringLiteral("DESCONTO");
        C(QStringLiteral("rllCabDesconto2")).caption = QStringLiteral("LÍQUIDO");
    }
    // Issuers under Simples Nacional classify items by CSOSN instead of CST, and the cell below
    // prints the matching code.
    C(QStringLiteral("rllCabCST1")).caption =
        FNFe->Emit.CRT == crtSimplesNacional ? QStringLiteral("CSOSN") : QStringLiteral("CST");
}

// ==== Additional information

void TfrlDANFeRLRetrato::MontarInformacoesAdicionais()
{
    ReportControl& aux = C(QStringLiteral("rlmDadosAdicionaisAuxiliar"));
    // InsereLinhas adds to what is there, so the previous note's text has to go first.
    aux.lines.clear();
    const TIde& ide = FNFe->Ide;
    // For these issue types the protocol cell holds the contingency data, so the authorisation
    // protocol is printed here or it would not appear.
    if ((ide.tpEmis == teContingencia || ide.tpEmis == teFSDA) && REVAzAZa::CstatAutorizada(FNFe->procNFe.cStat))
        InsereLinhas(QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO: ") + FNFe->procNFe.nProt + QLatin1Char(' ')
                         + DataHoraRet(FNFe->procNFe.dhRecbto),
                     iLimiteCaracteresLinha, aux);
    if (!FNFe->Dest.ISUF.isEmpty())
        InsereLinhas(QStringLiteral("INSCRIÇÃO SUFRAMA: ") + FNFe->Dest.ISUF, iLimiteCaracteresLinha, aux);
    QString texto;
    // The referenced documents need the parent component. Without one that part is left out and
    // the rest is still composed.
    if (const auto* dono = dynamic_cast<const REVAzAZaDANFEClass*>(parent()))
        texto += dono->ManterDocreferenciados(*FNFe, FImprimirDadosDocReferenciados, QStringLiteral(" "));
    // The parts are joined in this order and wrapped as one text, so what comes last is the first
    // to move to the continuation block.
    texto += ManterInfAdFisco() + ManterObsFisco() + ManterProcreferenciado() + ManterInfContr() + ManterInfCompl();
    InsereLinhas(texto, iLimiteCaracteresLinha, aux);
}

// Divides the wrapped lines: the first iLimiteLinhas stay in the page 1 box, the rest go to the
// continuation block. With a limit of 10 and 14 lines, four are carried over.
void TfrlDANFeRLRetrato::DistribuirInformacoesAdicionais()
{
    const QStringList todas = C(QStringLiteral("rlmDadosAdicionaisAuxiliar")).lines;
    ReportControl& caixa = C(QStringLiteral("rlmDadosAdicionais"));
    ReportControl& cont = C(QStringLiteral("rlmContinuacaoDadosAdicionais"));
    caixa.lines = todas.mid(0, iLimiteLinhas);
    cont.lines.clear();
    if (todas.size() > iLimiteLinhas) {
        // The remaining lines are joined and wrapped again, because a continuation line takes more
        // characters than one in the box.
        InsereLinhas(todas.mid(iLimiteLinhas).join(QString()), iLimiteCaracteresContinuacao, cont);
        // The semicolons are removed after the wrapping, so InsereLinhas still receives them.
        // Removing them earlier would change its input.
        for (QString& l : cont.lines) l.remove(QLatin1Char(';'));
    }
    for (QString& l : caixa.lines) l.remove(QLatin1Char(';'));
}

// Draws the frame around the text as it was finally wrapped, so it must come after
// DistribuirInformacoesAdicionais. The band becomes as high as the frame needs.
void TfrlDANFeRLRetrato::AjustarMolduraContinuacao()
{
    ReportControl& memo = C(QStringLiteral("rlmContinuacaoDadosAdicionais"));
    const qreal lh = ReportLineHeight(memo.font.value_or(RLNFe.font));
    // Counts at least one line, so the frame does not collapse. With the memo at 14, five lines of
    // 12 give a lower line at 14 + 60 + 2 = 76 and a band of 78.
    const qreal fundo = memo.rect.top() + std::max<qsizetype>(1, memo.lines.size()) * lh + 2;
    const qreal topo = C(QStringLiteral("rlsContinuacaoTopo")).rect.top();
    C(QStringLiteral("rlsContinuacaoFundo")).rect.moveTop(fundo);
    C(QStringLiteral("rlsContinuacaoEsquerda")).rect = QRectF(0, topo, 1, fundo - topo);
    C(QStringLiteral("rlsContinuacaoDireita")).rect = QRectF(740, topo, 1, fundo - topo);
    RLNFe.band(QStringLiteral("rlbContinuacaoInformacoesComplementares")).height = std::max<qreal>(41, fundo + 2);
}

// ==== Band handlers

void TfrlDANFeRLRetrato::rlbReciboHeaderBeforePrint(bool& PrintIt)
{
    // Decides for the stub and for the cutting line, which share this handler.
    PrintIt = RLNFe.pageNumber() == 1;
    // The caption is overwritten below with the issuer's name, so the pattern with %s is saved the
    // first time. A later note could not put its own name in without it.
    if (PrintIt && FRecebemoDe.isEmpty())
        FRecebemoDe = C(QStringLiteral("rllRecebemosDe")).caption;
    if (PrintIt && FNFe)
        C(QStringLiteral("rllRecebemosDe")).caption = QString(FRecebemoDe).replace(QStringLiteral("%s"), FNFe->Emit.xNome);
}

// Runs at the top of each page and sets the page's form. On page 1 it only orders the controls; on
// later pages it hides the bands that belong to the first and decides on the item header.
void TfrlDANFeRLRetrato::rlbEmitenteBeforePrint(bool&)
{
    // The key's bar code lies above the status label.
    auto& b = RLNFe.band(QStringLiteral("rlbEmitente"));
    // Controls are painted in list order, so moving the bar code to the end puts it on top. The
    // loop must stop after the move, because erasing makes its iterator invalid.
    for (auto it = b.controls.begin(); it != b.controls.end(); ++it)
        if ((*it)->name == QLatin1String("rlbCodigoBarras")) {
            auto c = std::move(*it);
            b.controls.erase(it);
            b.controls.push_back(std::move(c));
            break;
        }
    if (RLNFe.pageNumber() > 1) {
        // The stub prints on page 1 only: at the foot it leaves its room to the items too.
        RLNFe.band(QStringLiteral("rlbReciboHeader")).visible = false;
        RLNFe.band(QStringLiteral("rlbDivisaoRecibo")).visible = false;
        RLNFe.band(QStringLiteral("rlbISSQN")).visible = false;
        RLNFe.band(QStringLiteral("rlbDadosAdicionais")).visible = false;
        auto& cab = RLNFe.band(QStringLiteral("rlbCabecalhoItens"));
        // Items still to print need the column header, now with the continuation title. If the
        // items are finished, the page holds just closing blocks and a header over nothing is left
        // out.
        if (q < iQuantItens) {
            cab.visible = true;
            C(QStringLiteral("rllTituloItens")).caption = QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS");
            C(QStringLiteral("rliMarcaDagua1")).rect.moveTop(300);
        } else {
            cab.visible = false;
        }
    }
}

void TfrlDANFeRLRetrato::rlbDadosAdicionaisBeforePrint(bool&)
{
    // Later pages carry the watermark at 300.
    C(QStringLiteral("rliMarcaDagua1")).rect.moveTop(300);
}

// Loads one item into the cells before its row prints. The same controls serve each row in turn,
// so every cell has to be set here or it would repeat the item before.
void TfrlDANFeRLRetrato::rlbItensBeforePrint(bool& PrintIt)
{
    // The record number counts from 1 and the item list from 0.
    FNumItem = RLNFe.subRecordNumber() - 1;
    if (!FNFe || FNumItem < 0 || FNumItem >= FNFe->Det.Count()) {
        PrintIt = false;
        return;
    }
    const auto& det = FNFe->Det.Items(FNumItem);
    const TProd& p = det.Prod;
    const TICMS& icms = det.Imposto.ICMS;
    C(QStringLiteral("rlmCodProd")).lines = QStringList{ManterCodigoDe(p.cEAN, p.cProd)};
    C(QStringLiteral("rlmDescricao")).lines = MontarDescricaoItem(p.xProd, FNumItem).split(QStringLiteral("\r\n"));
    bool faixa = false;
    // InfAdProdNaFaixa returns the text and reports through faixa whether it goes in a strip below
    // the row. The strip's band follows the row, so setting it here is in time for this item.
    C(QStringLiteral("rlmInfAd")).lines = InfAdProdNaFaixa(det.infAdProd, &faixa).split(QStringLiteral("\r\n"));
    RLNFe.band(QStringLiteral("RLBandInfAd")).visible = faixa;
    C(QStringLiteral("rllItemNCM")).caption = p.NCM;
    // Origin and tax code are printed as one: origin 0 with CST 60 reads 060. The choice between
    // CSOSN and CST is the same as for the column title.
    C(QStringLiteral("rllItemCST")).caption =
        OrigemMercadoriaToStr(icms.orig)
        + (FNFe->Emit.CRT == crtSimplesNacional ? CSOSNIcmsToStr(icms.CSOSN) : CSTIcmsToStr(icms.CST));
    C(QStringLiteral("rllItemCFOP")).caption = p.CFOP;

    const auto* dono = dynamic_cast<const REVAzAZaDANFeRL*>(parent());
    // Without a parent of the expected class the commercial unit is printed.
    const TImprimirUnidQtdeValor modo = dono ? dono->ImprimirUnQtVlComercial : iuComercial;
    QString un, qt, vu;
    if (modo == iuTributavel) {
        un = p.uTrib;
        qt = FormatQuantidadeDe(p.qTrib.toDouble());
        vu = FormatValorUnitarioDe(p.vUnTrib);
    } else if (modo == iuComercialETributavel && p.uCom != p.uTrib && dono) {
        // Both units are printed when they differ, with quantity and price in the same order. If
        // they are equal one line is enough, and the branch below prints the commercial one.
        un = dono->ManterUnidades(p.uCom, p.uTrib);
        qt = dono->ManterQuantidades(p.qCom.toDouble(), p.qTrib.toDouble());
        vu = dono->ManterValoresUnitarios(p.vUnCom, p.vUnTrib);
    } else {
        un = p.uCom;
        qt = FormatQuantidadeDe(p.qCom.toDouble());
        vu = FormatValorUnitarioDe(p.vUnCom);
    }
    // A pair arrives with a line break between its parts. Splitting it gives the memo two lines,
    // and the row grows to hold them.
    C(QStringLiteral("rllItemUnidade")).lines = un.split(QStringLiteral("\r\n"));
    C(QStringLiteral("rllItemQuantidade")).lines = qt.split(QStringLiteral("\r\n"));
    C(QStringLiteral("rllItemValorUnitario")).lines = vu.split(QStringLiteral("\r\n"));

    const double vProd = p.vProd.toDouble(), vDesc = p.vDesc.toDouble();
    const double desPro = ManterDesPro(vProd, vDesc);
    // Matches the titles set by AjustarCabecalhoItens. For a product of 100 with a desPro of 10
    // the columns show 10 and 90 here, and 100 and 10 in the other mode.
    if (fImprimirTotalLiquido) {
        C(QStringLiteral("rllItemValorTotal")).caption = DinheiroDANFeRL(desPro);
        C(QStringLiteral("rllItemDesconto")).caption = DinheiroDANFeRL(vProd - desPro);
    } else {
        C(QStringLiteral("rllItemValorTotal")).caption = DinheiroDANFeRL(p.vProd);
        C(QStringLiteral("rllItemDesconto")).caption = DinheiroDANFeRL(desPro);
    }
    C(QStringLiteral("rllItemBaseICMS")).caption = DinheiroDANFeRL(icms.vBC);
    C(QStringLiteral("rllItemValorICMS")).caption = DinheiroDANFeRL(icms.vICMS);
    C(QStringLiteral("rllItemValorIPI")).caption = DinheiroDANFeRL(det.Imposto.IPI.vIPI);
    C(QStringLiteral("rllItemAliqICMS")).caption = DinheiroDANFeRL(icms.pICMS);
    C(QStringLiteral("rllItemAliqIPI")).caption = DinheiroDANFeRL(det.Imposto.IPI.pIPI);
}

// Turns the shading over after each row, so it applies to the next one: the first item prints
// plain, the second shaded, the third plain again.
void TfrlDANFeRLRetrato::rlbItensAfterPrint()
{
    ReportControl& fundo = C(QStringLiteral("FundoItem"));
    fundo.brush = fCorDestaqueProdutos;
    // With the option off the result is false whatever came before, so the shading stays hidden.
    fundo.visible = !fundo.visible && fAlternaCoresProdutos;
}
