/*
 * Lays out and fills the narrow DANFE. The constructor creates the bands and controls once, under
 * fixed names, and ties a handler to the report start and to most bands; the handlers find their
 * controls again by those names, so a renamed control must change in both places. At report start
 * RLNFeBeforePrint counts the pages, applies margins and font family, and sizes the two data
 * sources: one row for the note, one per item. The band handlers then copy the fields of FNFe into
 * captions and memo lines, the item handler once per item row. With no note loaded they leave the
 * layout texts as they are.
 */
#include "nfe/transmission/danfe/ZUZuNFeDANFeRLSimplificado.h"

#include <QFile>

#include "nfe/model/ConversaoNFe.h"
#include "nfe/model/DocumentoNFe.h"
#include "nfe/model/NFeW.h"
#include "nfe/transmission/ZUZuDFeUtil.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFEClass.h"
#include "platform/Formats.h"

namespace {

// 96 units to the inch over 25.4 mm to the inch: the 90 mm page is about 340.2 units wide and the
// 180 mm height about 680.3.
constexpr qreal kPxPorMmSimpl = 96.0 / 25.4;
// 340.2 units of page less two margins of about 26.5 leave 287.2, taken as 287. Other margins than
// these would need another width, since the controls are placed by this constant.
constexpr qreal kLarguraSimpl = 287;      // the band width with the margins of 0.7 cm
constexpr qreal kAlturaItem = 9;     // one item line

// The family given here is provisional: RLNFeBeforePrint puts the configured one in its place, so
// what lasts from this call is the size and the weight.
QFont FonteSimpl(qreal pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

// Joins an address on one line: "Rua A", "10", no complement, "Centro", "Campinas", "SP" gives
// "Rua A, 10, Centro, Campinas/ SP".
QString EnderecoDe(const QString& xLgr, const QString& nro, const QString& xCpl, const QString& xBairro,
                   const QString& xMun, const QString& UF)
{
    QString r = xLgr;
    // A number of "0" stands for an address without one and is not printed.
    if (nro != QStringLiteral("0"))
        r += QStringLiteral(", ") + nro;
    // Complement and district bring their own separator, so an empty one leaves no doubled comma.
    if (!xCpl.isEmpty())
        r += QStringLiteral(", ") + xCpl;
    if (!xBairro.isEmpty())
        r += QStringLiteral(", ") + xBairro;
    r += QStringLiteral(", ") + xMun + QStringLiteral("/ ") + UF;
    return r;
}

}  // namespace

TfrlDANFeRLSimplificado::TfrlDANFeRLSimplificado(QObject* AOwner) : TfrlDANFeRL(AOwner)
{
    Report& r = RLNFe;
    r.pageSize = QSizeF(90 * kPxPorMmSimpl, 180 * kPxPorMmSimpl);
    r.font = FonteSimpl(6);
    // The report is given the address of the member, so RLNFeBeforePrint can replace its content
    // later without attaching it again.
    r.setDataSource(&FRegistros);
    r.beforePrint = [this](bool& p) { RLNFeBeforePrint(p); };

    // The last label ends at 98 + 11 = 109, inside the band height of 112; a control added below
    // it needs a taller band.
    auto& chave = r.addBand(QStringLiteral("rlb01_Chave"), BandKind::Title, 112);
    chave.beforePrint = [this](bool& p) { rlb01_ChaveBeforePrint(p); };
    chave.addLabel(QStringLiteral("rllTitulo"), {0, 2, kLarguraSimpl, 14}, QStringLiteral("DANFE Simplificado da NF-e"))
        .setFont(FonteSimpl(9, true)).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    chave.addLabel(QStringLiteral("rlLabel2"), {0, 20, kLarguraSimpl, 10}, QStringLiteral("CHAVE DE ACESSO"))
        .setFont(FonteSimpl(6, true)).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    chave.addLabel(QStringLiteral("rllChave"), {0, 31, kLarguraSimpl, 11}, QString())
        .setFont(FonteSimpl(7, true)).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Inset by 8 units on both sides, which leaves the bars 271 of the 287 units.
    chave.addBarcode(QStringLiteral("rlbCodigoBarras"), {8, 45, kLarguraSimpl - 16, 38}, BarcodeKind::Code128);
    chave.addLabel(QStringLiteral("rllTituloProtocolo"), {0, 87, kLarguraSimpl, 10}, QStringLiteral("Protocolo de Autorização:"))
        .setFont(FonteSimpl(6, true)).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    chave.addLabel(QStringLiteral("rllProtocolo"), {0, 98, kLarguraSimpl, 11}, QString())
        .setFont(FonteSimpl(7)).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // No side rules: the bars need their quiet zone up to the page margin.
    chave.borders = {true, true, false, false};

    // 124 is the height for the expanded logo; PrepararRelatorio cuts it to 64 when logo and
    // issuer text stand side by side, both of which end at 60.
    auto& emite = r.addBand(QStringLiteral("rlb02_Emitente"), BandKind::Title, 124);
    emite.beforePrint = [this](bool& p) { rlb02_EmitenteBeforePrint(p); };
    auto& logo = emite.addImage(QStringLiteral("rliLogo"), {2, 4, 70, 56});
    logo.center = true;
    logo.scaled = true;
    auto& memoEmit = emite.addMemo(QStringLiteral("rlmEmitente"), {76, 4, kLarguraSimpl - 78, 56});
    memoEmit.setFont(FonteSimpl(6));
    // One horizontal rule is left out here, since the neighbouring band already draws it and the
    // line would print twice.
    emite.borders = {false, true, true, true};

    auto& gerais = r.addBand(QStringLiteral("rlb03_DadosGerais"), BandKind::ColumnHeader, 44);
    gerais.beforePrint = [this](bool& p) { rlb03_DadosGeraisBeforePrint(p); };
    gerais.addLabel(QStringLiteral("rllTipoEmissao"), {4, 2, 180, 10}, QStringLiteral("EMISSÃO NORMAL"))
        .setFont(FonteSimpl(7, true));
    gerais.addLabel(QStringLiteral("rllNumNF"), {4, 14, 200, 10}, QString()).setFont(FonteSimpl(6));
    gerais.addLabel(QStringLiteral("rllEmissao"), {4, 27, 200, 10}, QString()).setFont(FonteSimpl(6));
    gerais.addLabel(QStringLiteral("rlLabel17"), {200, 2, 84, 10}, QStringLiteral("0 - ENTRADA / 1 - SAÍDA"))
        .setFont(FonteSimpl(5)).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The box and the digit below share the same left edge and width (232 to 252), which keeps the
    // centred digit in the middle of the box.
    gerais.addShape(QStringLiteral("rlsEntradaSaida"), {232, 14, 20, 18}, ShapeKind::Rectangle);
    gerais.addLabel(QStringLiteral("rllEntradaSaida"), {232, 16, 20, 14}, QString())
        .setFont(FonteSimpl(9, true)).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    gerais.borders = {false, true, true, true};

    auto& dest = r.addBand(QStringLiteral("rlb04_Destinatario"), BandKind::ColumnHeader, 56);
    dest.beforePrint = [this](bool& p) { rlb04_DestinatarioBeforePrint(p); };
    dest.addLabel(QStringLiteral("rlLabel3"), {4, 2, 200, 10}, QStringLiteral("DESTINATÁRIO")).setFont(FonteSimpl(6, true));
    dest.addMemo(QStringLiteral("rlmDestinatario"), {4, 12, kLarguraSimpl - 8, 30}).setFont(FonteSimpl(6));
    // Starts hidden and is shown by rlb04_DestinatarioBeforePrint when the note has a status to
    // announce. The recipient memo ends at 42, so the message at 43 does not cover it.
    auto& msg = dest.addLabel(QStringLiteral("rllMsgTeste"), {0, 43, kLarguraSimpl, 11}, QString());
    msg.setFont(FonteSimpl(7, true)).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    msg.color = Qt::red;
    msg.visible = false;
    dest.borders = {false, true, true, true};

    auto& cab = r.addBand(QStringLiteral("rlb05a_Cab_Itens"), BandKind::ColumnHeader, 12);
    // One shape serves the heading table and the item table. The columns meet edge to edge and add
    // up to the band width: 18 + 42 + 90 + 20 + 34 + 41 + 42 = 287. A column moved in one table
    // must move in the other too, or the values no longer stand under their titles.
    struct Coluna { const char* nome; const char* titulo; qreal x, w; Qt::Alignment a; };
    static const Coluna colunas[] = {
        {"rlLabel5", "ITEM", 0, 18, Qt::AlignLeft},
        {"rlLabel6", "CÓDIGO", 18, 42, Qt::AlignLeft},
        {"rlLabel7", "DESCRIÇÃO DO PRODUTO", 60, 90, Qt::AlignLeft},
        {"rlLabel8", "UNID.", 150, 20, Qt::AlignLeft},
        {"rlLabel9", "QTDE", 170, 34, Qt::AlignRight},
        {"rlLabel10", "V. UNIT. (R$)", 204, 41, Qt::AlignRight},
        {"rlLabel11", "V. ITEM (R$)", 245, 42, Qt::AlignRight},
    };
    for (const Coluna& c : colunas)
        cab.addLabel(QString::fromLatin1(c.nome), {c.x, 1, c.w, 10}, QString::fromUtf8(c.titulo))
            .setFont(FonteSimpl(5, true)).setAlignment(c.a | Qt::AlignTop);
    cab.borders = {false, true, true, true};

    // The group has no height of its own; its inner bands bring theirs. Bound to FItens, it runs
    // the detail band once per item.
    auto& sub = r.addBand(QStringLiteral("subItens"), BandKind::SubDetail, 0);
    sub.dataSource = &FItens;
    auto& item = sub.addBand(QStringLiteral("rlb05b_Desc_Itens"), BandKind::Detail, kAlturaItem);
    item.beforePrint = [this](bool& p) { rlb05b_Desc_ItensBeforePrint(p); };
    static const Coluna campos[] = {
        {"rllItem", "", 0, 18, Qt::AlignLeft},
        {"rllCodigo", "", 18, 42, Qt::AlignLeft},
        {"rlmDescricao", "", 60, 90, Qt::AlignLeft},
        {"rllUnidade", "", 150, 20, Qt::AlignLeft},
        {"rllQuantidade", "", 170, 34, Qt::AlignRight},
        {"rllValorUnitario", "", 204, 41, Qt::AlignRight},
        {"rllValorTotal", "", 245, 42, Qt::AlignRight},
    };
    for (const Coluna& c : campos) {
        const QString nome = QString::fromLatin1(c.nome);
        // The description is a memo that may grow, because it can wrap and can carry the item's
        // additional information on further lines; the other columns are single-line labels.
        if (nome == QStringLiteral("rlmDescricao")) {
            auto& m = item.addMemo(nome, {c.x, 0, c.w, kAlturaItem});
            m.setFont(FonteSimpl(5));
            m.autoStretch = true;
        } else {
            item.addLabel(nome, {c.x, 0, c.w, kAlturaItem}, QString()).setFont(FonteSimpl(5)).setAlignment(c.a | Qt::AlignTop);
        }
    }
    // Closes the item table with a rule after the last item.
    auto& linha = sub.addBand(QStringLiteral("rlb05c_Lin_Itens"), BandKind::Summary, 2);
    linha.addShape(QStringLiteral("rlsLinhaItens"), {0, 1, kLarguraSimpl, 0}, ShapeKind::HorizontalLine);

    auto& totais = r.addBand(QStringLiteral("rlb06a_Totais"), BandKind::Summary, 26);
    totais.beforePrint = [this](bool& p) { rlb06a_TotaisBeforePrint(p); };
    totais.addMemo(QStringLiteral("rlmDadosAdicionais"), {4, 2, 140, 22}).setFont(FonteSimpl(7, true));
    totais.addMemo(QStringLiteral("rlmTotais"), {144, 2, kLarguraSimpl - 148, 22})
        .setFont(FonteSimpl(7, true)).setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto& trib = r.addBand(QStringLiteral("rlb06b_Tributos"), BandKind::Summary, 14);
    trib.beforePrint = [this](bool& p) { rlb06b_TributosBeforePrint(p); };
    trib.addLabel(QStringLiteral("rllTributos"), {0, 2, kLarguraSimpl, 10}, QString())
        .setFont(FonteSimpl(6)).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

TfrlDANFeRLSimplificado::~TfrlDANFeRLSimplificado() = default;

// Margins go to the report multiplied by ten, so the 0.7 cm margin becomes 7. RLNFeBeforePrint
// sets the same four again, so a change here belongs there as well.
void TfrlDANFeRLSimplificado::PrepararRelatorio()
{
    RLNFe.marginTop = FMargemSuperior * 10;
    RLNFe.marginBottom = FMargemInferior * 10;
    RLNFe.marginLeft = FMargemEsquerda * 10;
    RLNFe.marginRight = FMargemDireita * 10;
    // The issuer band is as tall as the expanded logo needs.
    RLNFe.band(QStringLiteral("rlb02_Emitente")).height = FExpandirLogoMarca ? 124 : 64;
}

void TfrlDANFeRLSimplificado::RLNFeBeforePrint(bool&)
{
    // Without a note the count is zero, which gives one page and an empty item source.
    const int itens = FNFe ? FNFe->Det.Count() : 0;
    FTotalPages = 1;
    // Adding 49 before dividing by 50 rounds up. With 68 items, 50 are left after the first page:
    // 99 / 50 = 1 further page. With 69, 51 are left: 100 / 50 = 2, so three pages in total.
    if (itens > ItensPrimeiraPagina)
        FTotalPages += (itens - ItensPrimeiraPagina + ItensDemaisPaginas - 1) / ItensDemaisPaginas;
    RLNFe.title = QStringLiteral("NF-e: ")
                  + FormatFloat(QStringLiteral("000,000,000"), FNFe ? FNFe->Ide.nNF : 0, FormatSettings::ptBR());
    RLNFe.marginTop = FMargemSuperior * 10;
    RLNFe.marginBottom = FMargemInferior * 10;
    RLNFe.marginLeft = FMargemEsquerda * 10;
    RLNFe.marginRight = FMargemDireita * 10;
    const QString familia = NomeFamiliaFonte(FNomeFonte);
    // The constructor fixed the sizes and weights, so changing just the family keeps the layout.
    // Controls without a font of their own are passed over, and the report's own font is changed
    // after the loop.
    for (ReportControl* c : RLNFe.allControls())
        if (c->font)
            c->font->setFamily(familia);
    RLNFe.font.setFamily(familia);
    // Both sources carry row counts and no values: the handlers read the note themselves. The item
    // source must have as many rows as Det, because the item handler uses the row number as its
    // index.
    FRegistros = ReportMemoryDataSource::withRowCount(1);
    FItens = ReportMemoryDataSource::withRowCount(itens);
    FNumItem = 0;
}

void TfrlDANFeRLSimplificado::rlb01_ChaveBeforePrint(bool& PrintIt)
{
    // The key band belongs to the first page; on later pages it is suppressed before anything is
    // filled in.
    PrintIt = RLNFe.pageNumber() == 1;
    if (!PrintIt || !FNFe)
        return;
    // The identifier of an NF-e has letters before the key, while the bar code and the printed key
    // take the digits alone.
    const QString chave = ApenasDigitos(FNFe->infNFe.ID);
    RLNFe.control(QStringLiteral("rlbCodigoBarras")).caption = chave;
    RLNFe.control(QStringLiteral("rllChave")).caption = FormatarChaveAcesso(chave);
    // For other emission types, and for a status not listed below, the title keeps the text given
    // in the constructor.
    if (FNFe->Ide.tpEmis == teNormal || FNFe->Ide.tpEmis == teSCAN) {
        ReportControl& titulo = RLNFe.control(QStringLiteral("rllTituloProtocolo"));
        const int cStat = FNFe->procNFe.cStat;
        // Every denial (of the issuer, of the recipient, of the recipient's state) is one.
        if (REVAzAZa::CstatDenegada(cStat))
            titulo.caption = QStringLiteral("Protocolo de Denegação de Uso");
        else
            switch (cStat) {
            case 100: titulo.caption = QStringLiteral("Protocolo de Autorização"); break;
            // These three statuses are the cancellations; rlb04_DestinatarioBeforePrint tests the
            // same three for its red message.
            case 101:
            case 151:
            case 155: titulo.caption = QStringLiteral("Protocolo de Homologação de Cancelamento"); break;
            default: break;
            }
    }
    // A protocol text supplied through ProtocoloNFE takes precedence. Otherwise it is put together
    // from the number and the time of receipt, and a zero time is left out instead of being
    // printed as a date.
    QString protocolo = FProtocoloNFe;
    if (protocolo.isEmpty()) {
        protocolo = FNFe->procNFe.nProt + QLatin1Char(' ');
        if (double(FNFe->procNFe.dhRecbto) != 0)
            protocolo += DateTimeToStr(FNFe->procNFe.dhRecbto, FormatSettings::ptBR());
    }
    RLNFe.control(QStringLiteral("rllProtocolo")).caption = protocolo;
}

void TfrlDANFeRLSimplificado::rlb02_EmitenteBeforePrint(bool&)
{
    if (!FNFe)
        return;
    ReportControl& logo = RLNFe.control(QStringLiteral("rliLogo"));
    ReportControl& memo = RLNFe.control(QStringLiteral("rlmEmitente"));
    // The expanded logo takes nearly the whole band, from 13 down to 121 of its 124 units, so the
    // issuer text is hidden to make room.
    if (FExpandirLogoMarca) {
        logo.rect = QRectF(2, 13, 284, 108);
        logo.stretch = true;
        memo.visible = false;
    }
    // Both picture sources are emptied first, so a missing file or an empty path prints no logo
    // instead of an earlier one.
    logo.imageFile.clear();
    logo.image = QImage();
    if (!FLogo.isEmpty() && QFile::exists(FLogo))
        logo.image = QImage(FLogo);
    if (!FExpandirLogoMarca) {
        const auto& e = FNFe->Emit;
        const auto& end = e.EnderEmit;
        memo.lines = QStringList{
            ManterNomeImpressoDe(e.xNome, e.xFant),
            EnderecoDe(end.xLgr, end.nro, end.xCpl, end.xBairro, end.xMun, end.UF),
            QStringLiteral("CNPJ: ") + FormatarCNPJouCPFDANFE(e.CNPJCPF) + QStringLiteral(" IE: ") + e.IE};
    }
}

void TfrlDANFeRLSimplificado::rlb03_DadosGeraisBeforePrint(bool&)
{
    if (!FNFe)
        return;
    const auto& ide = FNFe->Ide;
    // The label is changed for the two contingency types; for the others the text "EMISSÃO NORMAL"
    // from the layout stays.
    if (ide.tpEmis == teContingencia || ide.tpEmis == teFSDA)
        RLNFe.control(QStringLiteral("rllTipoEmissao")).caption = QStringLiteral("CONTINGENCIA FS-DA");
    RLNFe.control(QStringLiteral("rllEntradaSaida")).caption = TipoNFeToStr(ide.tpNF);
    RLNFe.control(QStringLiteral("rllNumNF")).caption =
        QStringLiteral("Número: ") + FormatFloat(QStringLiteral("000,000,000"), ide.nNF, FormatSettings::ptBR())
        + QStringLiteral(" - Série: ") + FormatFloat(QStringLiteral("000"), ide.serie, FormatSettings::ptBR());
    // In this mask "nn" is the minutes, since "mm" is the month.
    RLNFe.control(QStringLiteral("rllEmissao")).caption =
        QStringLiteral("Emissão: ") + FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"),
                                                NFeW::MomentoDoDocumento(*FNFe, ide.dEmi, ide.FusoEmi), FormatSettings::ptBR());
}

void TfrlDANFeRLSimplificado::rlb04_DestinatarioBeforePrint(bool&)
{
    if (!FNFe)
        return;
    const auto& d = FNFe->Dest;
    const auto& end = d.EnderDest;
    RLNFe.control(QStringLiteral("rlmDestinatario")).lines = QStringList{
        d.xNome, EnderecoDe(end.xLgr, end.nro, end.xCpl, end.xBairro, end.xMun, end.UF),
        QStringLiteral("CPF/CNPJ: ") + FormatarCNPJouCPFDANFE(d.CNPJCPF) + QStringLiteral(" IE: ") + d.IE};

    // Each rule that applies overwrites the one before: contingency hides homologation.
    ReportControl& msg = RLNFe.control(QStringLiteral("rllMsgTeste"));
    // Hidden again on each call, so that a message from an earlier print of the band does not
    // remain when no rule applies.
    msg.visible = false;
    auto mostrar = [&msg](const QString& texto) {
        msg.caption = texto;
        msg.visible = true;
    };
    if (FNFe->Ide.tpAmb == taHomologacao)
        mostrar(QStringLiteral("HOMOLOGAÇÂO - SEM VALOR FISCAL"));
    const int cStat = FNFe->procNFe.cStat;
    if (cStat > 0) {
        if (cStat == 101 || cStat == 151 || cStat == 155 || FNFeCancelada)
            mostrar(QStringLiteral("NF-e CANCELADA"));
        if (REVAzAZa::CstatDenegada(cStat))
            mostrar(QStringLiteral("NF-e DENEGADA"));
    }
    if (FNFe->Ide.tpEmis == teContingencia || FNFe->Ide.tpEmis == teFSDA)
        mostrar(QStringLiteral("DANFE em Contingencia - impresso em decorrencia de problemas tecnicos"));
}

void TfrlDANFeRLSimplificado::rlb05b_Desc_ItensBeforePrint(bool&)
{
    // The record number counts from 1 and Det from 0. The break falls before index 18 and then 68,
    // 118 and so on, that is, before items 19, 69 and 119; RLNFeBeforePrint counts pages with the
    // same two constants.
    FNumItem = RLNFe.subRecordNumber() - 1;
    // Page breaks where the page count counts them: 18 items on the first page, 50 on the others.
    RLNFe.band(QStringLiteral("rlb05b_Desc_Itens")).pageBreakBefore =
        FNumItem >= ItensPrimeiraPagina && (FNumItem - ItensPrimeiraPagina) % ItensDemaisPaginas == 0;
    if (!FNFe || FNumItem < 0 || FNumItem >= FNFe->Det.Count())
        return;
    const auto& prod = FNFe->Det.Items(FNumItem).Prod;
    const QString infAdProd = FNFe->Det.Items(FNumItem).infAdProd;
    RLNFe.control(QStringLiteral("rllItem")).caption =
        FormatFloat(QStringLiteral("000"), FNumItem + 1, FormatSettings::ptBR());
    RLNFe.control(QStringLiteral("rllCodigo")).caption = ManterCodigoDe(prod.cEAN, prod.cProd);
    QString descricao = prod.xProd;
    // Two breaks leave an empty line between product and note: "Parafuso" with the note "aço"
    // becomes the lines "Parafuso", "" and "InfAd: aço". The split below also honours breaks
    // already inside either text.
    if (!infAdProd.isEmpty())
        descricao += QStringLiteral("\r\r") + QStringLiteral("InfAd: ") + infAdProd;
    RLNFe.control(QStringLiteral("rlmDescricao")).lines = descricao.split(QLatin1Char('\r'));
    RLNFe.control(QStringLiteral("rllQuantidade")).caption = FormatQuantidadeDe(prod.qCom.toDouble());
    RLNFe.control(QStringLiteral("rllValorUnitario")).caption = FormatValorUnitarioDe(prod.vUnCom);
    RLNFe.control(QStringLiteral("rllUnidade")).caption = prod.uCom;
    RLNFe.control(QStringLiteral("rllValorTotal")).caption =
        FormatCurr(QStringLiteral(",0.00"), prod.vProd, FormatSettings::ptBR());
}

void TfrlDANFeRLSimplificado::rlb06a_TotaisBeforePrint(bool&)
{
    if (!FNFe)
        return;
    // The two memos are read side by side, captions left and values right. They share font and top
    // position, so their lines must stay in the same order and equal in number.
    RLNFe.control(QStringLiteral("rlmDadosAdicionais")).lines =
        QStringList{QStringLiteral("Qtde Total de Itens"), QStringLiteral("Valor Total")};
    RLNFe.control(QStringLiteral("rlmTotais")).lines =
        QStringList{QString::number(FNFe->Det.Count()),
                    FormatCurr(QStringLiteral("###,###,###,##0.00"), FNFe->Total.ICMSTot.vNF, FormatSettings::ptBR())};
}

void TfrlDANFeRLSimplificado::rlb06b_TributosBeforePrint(bool&)
{
    if (!FNFe)
        return;
    const Money vTotTrib = FNFe->Total.ICMSTot.vTotTrib;
    const Money vNF = FNFe->Total.ICMSTot.vNF;
    // A note worth zero gives 0 percent instead of a division by zero. Taxes of 31.50 on a note of
    // 210.00 give 15 percent.
    const double percentual = vNF.toDouble() > 0 ? vTotTrib.toDouble() / vNF.toDouble() * 100 : 0;
    RLNFe.control(QStringLiteral("rllTributos")).caption =
        QStringLiteral("Valor aprox. dos tributos: ") + FormatCurr(QStringLiteral(",0.00"), vTotTrib, FormatSettings::ptBR())
        + QStringLiteral("(") + FormatarNumeroBR(percentual, QStringLiteral(",0.00")) + QStringLiteral("%)(Fonte: IBPT)");
}
