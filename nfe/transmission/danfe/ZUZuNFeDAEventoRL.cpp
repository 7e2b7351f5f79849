/*
 * Lays out and fills two printed reports, one for an event of an electronic invoice and one for a
 * voided range of numbers. Each constructor builds a fixed design of bands and named controls, and
 * the data arrives later through those names, so a control renamed in the constructor must be
 * renamed in the code that fills it. The static Imprimir and SavePDF copy their arguments into a
 * temporary form, call Gerar and pass the document to the printer or a PDF file. Gerar sets the
 * margins and renders; the render runs the before-print handler, which writes the texts. The forms
 * keep only the addresses of the caller's event, voiding and note.
 */
#include "nfe/transmission/danfe/ZUZuNFeDAEventoRL.h"

#include <QFile>

#include "nfe/model/Auxiliar.h"
#include "nfe/model/DocumentoNFe.h"
#include "nfe/model/NFeW.h"
#include "nfe/transmission/ZUZuDFeUtil.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFEClass.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"

namespace {

// The unit is 1/96 inch: 210 mm less twice 7 mm leaves 196 mm, and 196 * 96 / 25.4 is 740.8,
// rounded up. The frames and the footer line of the voiding report take this width, so it does not
// follow other margins.
constexpr qreal kLargura = 741;  // A4 with the margins of 0.7 cm

QFont Fonte(qreal pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

// Only taProducao gives the production text; whatever else the field holds is printed as having no
// fiscal value.
QString Ambiente(TfisTipoAmbiente tpAmb)
{
    return tpAmb == taProducao ? QStringLiteral("PRODUÇÃO") : QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL");
}

// The Brazilian settings are passed explicitly, so the order of day and month does not hang on a
// default.
QString DataHora(TDateTime v)
{
    return DateTimeToStr(v, FormatSettings::ptBR());
}

// Sets the family on every control that has a font, but the weight only on the value controls, so
// captions and headings keep the weight of the design. `tamanhos` belongs to the caller and must
// be the same list on each call for the same report.
void AplicarFonte(Report& r, TNomeFonte nome, bool negrito, const std::vector<ReportControl*>& valores,
                  std::vector<std::pair<ReportControl*, qreal>>& tamanhos)
{
    // The design sizes are taken once, before anything is changed. Courier New is set one point
    // smaller, so an 8 point label becomes 7 on every print; reading the current size instead
    // would give 7, then 6, then 5. A control added after the first call is not in the list.
    if (tamanhos.empty())
        for (ReportControl* c : r.allControls())
            if (c->font)
                tamanhos.emplace_back(c, c->font->pointSizeF());
    // The font pointer needs no test here, because only controls with a font entered the list.
    for (auto& [c, tamanho] : tamanhos) {
        c->font->setFamily(NomeFamiliaFonte(nome));
        c->font->setPointSizeF(nome == nfCourierNew ? tamanho - 1 : tamanho);
    }
    // Written for false as well as true, so a later print without bold undoes an earlier one with
    // it.
    for (ReportControl* c : valores)
        if (c->font)
            c->font->setBold(negrito);
}

}  // namespace

// ==== Event report

TfrlDANFeEventoRL::TfrlDANFeEventoRL(QObject* AOwner) : QObject(AOwner), RLEvento(QStringLiteral("RLEvento")) {}

TfrlDANFeEventoRL::~TfrlDANFeEventoRL() = default;

namespace {

// A caption over a value label; the value carries the value mark.
ReportControl& Campo(ReportBand& b, const QString& nome, const QString& titulo, qreal x, qreal y, qreal w,
                     std::vector<ReportControl*>& valores)
{
    // A field takes 22 units of height from `y`: with y = 18 the caption fills 18 to 27 and the
    // value 28 to 40. The value gets the bare name, which is the one PreencherConteudo looks up;
    // the caption gets the suffix.
    b.addLabel(nome + QStringLiteral("_Titulo"), {x, y, w, 9}, titulo).setFont(Fonte(6));
    ReportControl& v = b.addLabel(nome, {x, y + 10, w, 12}, QString());
    v.setFont(Fonte(8));
    // The list keeps the control's address, so the control must stay where it is while more are
    // added and for as long as the report may print.
    valores.push_back(&v);
    return v;
}

}  // namespace

// Builds the design only; no event or note is known yet. Value controls start empty and are also
// collected in FValores, which AplicarFonte later uses to choose what turns bold.
TfrlDANFeEventoRLRetrato::TfrlDANFeEventoRLRetrato(QObject* AOwner) : TfrlDANFeEventoRL(AOwner)
{
    Report& r = RLEvento;
    // The report gets the address of the member, so the one-row source assigned to FRegistro just
    // below is the one it sees. The row carries no texts: these are written straight into the
    // controls by the handler.
    r.setDataSource(&FRegistro);
    r.beforePrint = [this](bool& p) { RLEventoBeforePrint(p); };
    FRegistro = ReportMemoryDataSource::withRowCount(1);
    std::vector<ReportControl*>& v = FValores;

    // The band has no height of its own; the image keeps its 300 by 300 box and is moved into
    // place by AplicarLayout once the visible bands are known.
    auto& fundo = r.addBand(QStringLiteral("rlbMarcaDagua"), BandKind::PageBackground, 0);
    auto& marca = fundo.addImage(QStringLiteral("rliMarcaDagua1"), {0, 0, 300, 300});
    marca.center = true;
    marca.scaled = true;

    auto& cab = r.addBand(QStringLiteral("rlbCabecalho"), BandKind::PageHeader, 66);
    auto& logo = cab.addImage(QStringLiteral("rliLogo"), {8, 4, 76, 58});
    logo.center = true;
    logo.scaled = true;
    cab.addLabel(QStringLiteral("rllTitulo"), {8, 4, 730, 22}, QStringLiteral("NOME DO EVENTO"))
        .setFont(Fonte(14, true)).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    cab.addLabel(QStringLiteral("rllLinha1"), {8, 30, 730, 12},
                 QStringLiteral("Não possui valor fiscal. Simples representação do evento indicado abaixo."))
        .setFont(Fonte(8)).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    cab.addLabel(QStringLiteral("rllLinha2"), {8, 44, 730, 12},
                 QStringLiteral("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA."))
        .setFont(Fonte(8)).setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // The order in which the bands are added matters: AplicarLayout walks the list in this order
    // and adds up the heights to find where a band begins.
    auto& nfe = r.addBand(QStringLiteral("rlbNFe"), BandKind::Title, 90);
    nfe.borders = {true, true, true, true};
    nfe.addLabel(QStringLiteral("rllNotaFiscal"), {8, 2, 400, 12}, QStringLiteral("NOTA FISCAL ELETRÔNICA"))
        .setFont(Fonte(8, true));
    Campo(nfe, QStringLiteral("rllModelo"), QStringLiteral("MODELO"), 8, 18, 60, v);
    Campo(nfe, QStringLiteral("rllSerie"), QStringLiteral("SÉRIE"), 80, 18, 60, v);
    Campo(nfe, QStringLiteral("rllNumNFe"), QStringLiteral("NÚMERO"), 150, 18, 100, v);
    Campo(nfe, QStringLiteral("rllEmissao"), QStringLiteral("MÊS / ANO DA EMISSÃO"), 260, 18, 120, v);
    Campo(nfe, QStringLiteral("rllChave"), QStringLiteral("CHAVE DE ACESSO"), 8, 50, 380, v);
    // The bars stay empty until PreencherConteudo puts the bare digits of the key into the
    // caption.
    nfe.addBarcode(QStringLiteral("rliBarCode"), {400, 16, 330, 52}, BarcodeKind::Code128);

    auto& ev = r.addBand(QStringLiteral("rlbEvento"), BandKind::Title, 116);
    ev.borders = {false, true, true, true};
    ev.addLabel(QStringLiteral("rllDescricaoEvento"), {8, 2, 720, 14}, QStringLiteral("NOME DO EVENTO"))
        .setFont(Fonte(9, true));
    Campo(ev, QStringLiteral("rllOrgao"), QStringLiteral("ORGAO"), 8, 20, 60, v);
    Campo(ev, QStringLiteral("rllTipoAmbiente"), QStringLiteral("AMBIENTE"), 80, 20, 210, v);
    Campo(ev, QStringLiteral("rllEmissaoEvento"), QStringLiteral("DATA / HORA DO EVENTO"), 300, 20, 150, v);
    Campo(ev, QStringLiteral("rllTipoEvento"), QStringLiteral("EVENTO"), 460, 20, 60, v);
    Campo(ev, QStringLiteral("rllDescricao"), QStringLiteral("DESCRIÇÃO DO EVENTO"), 530, 20, 200, v);
    Campo(ev, QStringLiteral("rllSequencia"), QStringLiteral("SEQUÊNCIA DO EVENTO"), 8, 50, 110, v);
    Campo(ev, QStringLiteral("rllVersao"), QStringLiteral("VERSÃO DO EVENTO"), 130, 50, 100, v);
    Campo(ev, QStringLiteral("rllStatus"), QStringLiteral("STATUS"), 240, 50, 490, v);
    Campo(ev, QStringLiteral("rllProtocolo"), QStringLiteral("PROTOCOLO"), 8, 80, 220, v);
    Campo(ev, QStringLiteral("rllDataHoraRegistro"), QStringLiteral("DATA / HORA DO REGISTRO"), 240, 80, 200, v);

    auto& just = r.addBand(QStringLiteral("rlbJustificativa"), BandKind::Title, 40);
    just.borders = {false, true, true, true};
    just.addLabel(QStringLiteral("rllJustificativa_Titulo"), {8, 2, 300, 12}, QStringLiteral("JUSTIFICATIVA"))
        .setFont(Fonte(8, true));
    auto& mj = just.addMemo(QStringLiteral("rlmJustificativa"), {8, 16, 720, 20});
    mj.setFont(Fonte(8));
    mj.autoStretch = true;
    // Memos are not made by Campo, so they have to be entered in the value list by hand or the
    // bold setting would pass them by.
    v.push_back(&mj);

    // Builds the same box for issuer and recipient. The suffix completes the control names, as in
    // "rllRazao" + "Emitente", and PreencherConteudo spells out the full names, so a new suffix or
    // prefix must be changed there too.
    auto pessoa = [&](const QString& banda, const QString& titulo, const QString& sufixo) {
        auto& b = r.addBand(banda, BandKind::Title, 100);
        b.borders = {false, true, true, true};
        b.addLabel(banda + QStringLiteral("_Titulo"), {8, 2, 400, 12}, titulo).setFont(Fonte(8, true));
        Campo(b, QStringLiteral("rllRazao") + sufixo, QStringLiteral("NOME / RAZÃO SOCIAL"), 8, 16, 500, v);
        Campo(b, QStringLiteral("rllCNPJ") + sufixo, QStringLiteral("CNPJ / CPF"), 520, 16, 210, v);
        Campo(b, QStringLiteral("rllEndereco") + sufixo, QStringLiteral("ENDEREÇO"), 8, 44, 380, v);
        Campo(b, QStringLiteral("rllBairro") + sufixo, QStringLiteral("BAIRRO / DISTRITO"), 400, 44, 190, v);
        Campo(b, QStringLiteral("rllCEP") + sufixo, QStringLiteral("CEP"), 600, 44, 130, v);
        Campo(b, QStringLiteral("rllMunicipio") + sufixo, QStringLiteral("MUNICÍPIO"), 8, 72, 380, v);
        Campo(b, QStringLiteral("rllFone") + sufixo, QStringLiteral("FONE / FAX"), 400, 72, 130, v);
        Campo(b, QStringLiteral("rllEstado") + sufixo, QStringLiteral("UF"), 540, 72, 50, v);
        Campo(b, QStringLiteral("rllInscricaoEstadual") + sufixo, QStringLiteral("INSCRIÇÃO ESTADUAL"), 600, 72, 130, v);
    };
    pessoa(QStringLiteral("rlbEmitente"), QStringLiteral("EMITENTE"), QStringLiteral("Emitente"));
    pessoa(QStringLiteral("rlbDestinatario"), QStringLiteral("DESTINATÁRIO / REMETENTE"), QStringLiteral("Destinatario"));

    // The band name also gives the heading its name, while `nome` is the memo that
    // PreencherConteudo fills. As with the justification, the memo joins the value list here.
    auto memo = [&](const QString& banda, const QString& titulo, const QString& nome) {
        auto& b = r.addBand(banda, BandKind::Title, 40);
        b.borders = {false, true, true, true};
        b.addLabel(banda + QStringLiteral("_Titulo"), {8, 2, 300, 12}, titulo).setFont(Fonte(8, true));
        auto& m = b.addMemo(nome, {8, 16, 720, 20});
        m.setFont(Fonte(8));
        m.autoStretch = true;
        v.push_back(&m);
    };
    memo(QStringLiteral("rlbCondUso"), QStringLiteral("CONDIÇÕES DE USO"), QStringLiteral("rlmCondUso"));
    memo(QStringLiteral("rlbCorrecao"), QStringLiteral("CORREÇÃO"), QStringLiteral("rlmCorrecao"));

    auto& usu = r.addBand(QStringLiteral("rlbUsuario"), BandKind::Summary, 18);
    usu.addLabel(QStringLiteral("rllDataHoraImpressao"), {8, 4, 400, 12}, QString()).setFont(Fonte(7));
    usu.addLabel(QStringLiteral("rllSistema"), {420, 4, 310, 12}, QString())
        .setFont(Fonte(7)).setAlignment(Qt::AlignRight | Qt::AlignTop);

    // The design visibility of the type-dependent bands.
    r.band(QStringLiteral("rlbCondUso")).visible = false;
    r.band(QStringLiteral("rlbCorrecao")).visible = false;
}

// Settles everything that depends on the settings and the event type, and must run with FEventoNFe
// set, which the before-print handler checks. Visibility is decided first because the place of the
// watermark is worked out from the bands that remain visible.
void TfrlDANFeEventoRLRetrato::AplicarLayout()
{
    Report& r = RLEvento;
    // The fields are in centimetres and the report wants millimetres, so 0.7 becomes 7.
    r.marginTop = FMargemSuperior * 10;
    r.marginBottom = FMargemInferior * 10;
    r.marginLeft = FMargemEsquerda * 10;
    r.marginRight = FMargemDireita * 10;
    AplicarFonte(r, FNomeFonte, FNegrito, FValores, FTamanhos);

    // A path to a file that does not exist counts as no logo, the same test PreencherConteudo uses
    // for loading it, so the room is reserved only when there is a picture to try.
    const bool comLogo = !FLogo.isEmpty() && QFile::exists(FLogo);
    for (const char* nome : {"rllTitulo", "rllLinha1", "rllLinha2"}) {
        ReportControl& c = r.control(QString::fromLatin1(nome));
        // The logo ends at 84, so the header texts start at 88; 88 + 650 and 8 + 730 both end at
        // 738. The left edge must be set before the width: setLeft keeps the right edge and
        // thereby changes the width. The other way round, a label from 8 to 738 would shrink to 8
        // to 658 and then to 88 to 658, only 570 wide.
        c.rect.setLeft(comLogo ? 88 : 8);
        c.rect.setWidth(comLogo ? 650 : 730);
    }
    // Without a note there is nothing to fill these two boxes with, so both disappear.
    r.band(QStringLiteral("rlbEmitente")).visible = FNFe != nullptr;
    r.band(QStringLiteral("rlbDestinatario")).visible = FNFe != nullptr;

    // The second branch is a range test and relies on the order in which the event types are
    // declared: a type inserted between its two ends falls into it. A type in neither branch keeps
    // the present visibility, which on a new form is the justification shown and the other two
    // hidden.
    const TfisTpEvento tipo = FEventoNFe->InfEvento.tpEvento;
    if (tipo == teCCe) {
        r.band(QStringLiteral("rlbJustificativa")).visible = false;
        r.band(QStringLiteral("rlbCondUso")).visible = true;
        r.band(QStringLiteral("rlbCorrecao")).visible = true;
    } else if (tipo >= teCancelamento && tipo <= teManifDestOperNaoRealizada) {
        r.band(QStringLiteral("rlbJustificativa")).visible = true;
        r.band(QStringLiteral("rlbCondUso")).visible = false;
        r.band(QStringLiteral("rlbCorrecao")).visible = false;
    }

    // The watermark: centred on the page; its top is half of the top plus the height of the
    // correction band (a correction letter) or of the recipient band (the other mapped types),
    // less half its own height.
    ReportControl& marca = r.control(QStringLiteral("rliMarcaDagua1"));
    // The page width is in 1/96 inch and the margins in millimetres, hence the conversion. On a
    // page 794 wide with 7 mm on each side, 794 - 52.9 leaves 741.1, and an image 300 wide starts
    // at about 220.5.
    const qreal larguraPagina = r.pageSize.width() - (r.marginLeft + r.marginRight) * 96.0 / 25.4;
    marca.rect.moveLeft((larguraPagina - marca.rect.width()) / 2);
    // With a note, a correction letter has 66 + 90 + 116 + 100 + 100 + 40 = 512 above its
    // correction band of 40, so the image top is (512 + 40) / 2 - 150 = 126. A cancellation has 66
    // + 90 + 116 + 40 + 100 = 412 above the recipient band of 100, which gives 106. Other event
    // types leave the image at its present top.
    if (tipo >= teCCe && tipo <= teManifDestOperNaoRealizada) {
        qreal topo = 0;
        const QString alvo = tipo == teCCe ? QStringLiteral("rlbCorrecao") : QStringLiteral("rlbDestinatario");
        for (auto& b : r.bands) {
            // Hidden bands are passed over before the name is compared. Without a note the
            // recipient band is hidden, so for types other than the correction letter the target
            // is never met and the image is not moved vertically.
            if (b->kind == BandKind::PageBackground || b->kind == BandKind::Summary || !b->visible)
                continue;
            if (b->name == alvo) {
                marca.rect.moveTop((topo + b->height) / 2 - marca.rect.height() / 2);
                break;
            }
            topo += b->height;
        }
    }
}

// Writes the event, the registration reply and, when there is one, the note into the named
// controls. It needs FEventoNFe set; the party labels are left untouched without a note, and
// AplicarLayout has hidden their bands by then.
void TfrlDANFeEventoRLRetrato::PreencherConteudo()
{
    Report& r = RLEvento;
    auto texto = [&r](const char* nome, const QString& t) { r.control(QString::fromLatin1(nome)).caption = t; };

    ReportControl& logo = r.control(QStringLiteral("rliLogo"));
    // An empty path or a missing file assigns a null image, which also clears a picture left by an
    // earlier print. The watermark follows the same rule.
    logo.image = (!FLogo.isEmpty() && QFile::exists(FLogo)) ? QImage(FLogo) : QImage();
    ReportControl& marca = r.control(QStringLiteral("rliMarcaDagua1"));
    marca.image = (!FMarcaDagua.isEmpty() && QFile::exists(FMarcaDagua)) ? QImage(FMarcaDagua) : QImage();

    const TInfEventoDANFE& inf = FEventoNFe->InfEvento;
    // Model, series, number and issue month are cut out of the access key, not read from the note,
    // so they print even when no note was given. The offsets count from 0 and hold only for the
    // full 44 digits, which is why separators are stripped first.
    const QString chave = ApenasDigitos(inf.chNFe);
    texto("rllModelo", chave.mid(20, 2));
    texto("rllSerie", chave.mid(22, 3));
    // The nine digits of the number are shown in groups of three with their leading zeros:
    // "000001234" prints as "000.001.234".
    texto("rllNumNFe", chave.mid(25, 3) + QLatin1Char('.') + chave.mid(28, 3) + QLatin1Char('.') + chave.mid(31, 3));
    // The key holds the year before the month, so "2405" at offset 2 is turned round into "05/24".
    texto("rllEmissao", chave.mid(4, 2) + QLatin1Char('/') + chave.mid(2, 2));
    texto("rllChave", FormatarChaveAcesso(chave));
    // The barcode takes the plain digits, while the label above it shows the formatted key.
    r.control(QStringLiteral("rliBarCode")).caption = chave;
    texto("rllOrgao", QString::number(inf.cOrgao));
    texto("rllTipoAmbiente", Ambiente(inf.tpAmb));
    texto("rllEmissaoEvento", DataHora(inf.dhEvento));
    texto("rllTipoEvento", inf.TipoEvento());
    texto("rllDescricao", inf.DescEvento());
    texto("rllSequencia", QString::number(inf.nSeqEvento));
    texto("rllVersao", inf.versaoEvento);
    const TRetInfEventoDANFE& ret = FEventoNFe->RetInfEvento;
    texto("rllStatus", QString::number(ret.cStat) + QStringLiteral(" - ") + ret.xMotivo);
    texto("rllProtocolo", ret.nProt);
    texto("rllDataHoraRegistro", DataHora(ret.dhRegEvento));

    if (FNFe) {
        const auto& e = FNFe->Emit;
        const auto& ee = e.EnderEmit;
        texto("rllRazaoEmitente", e.xNome);
        texto("rllCNPJEmitente", FormatarCNPJDANFE(e.CNPJCPF));
        // The complement brings its own leading space, so an address without one ends right after
        // the number.
        texto("rllEnderecoEmitente", ee.xLgr + QStringLiteral(", ") + ee.nro
                                         + (ee.xCpl.isEmpty() ? QString() : QLatin1Char(' ') + ee.xCpl));
        texto("rllBairroEmitente", ee.xBairro);
        texto("rllCEPEmitente", FormatarCEPDANFE(QString::number(ee.CEP)));
        texto("rllMunicipioEmitente", ee.xMun);
        texto("rllFoneEmitente", FormatarFoneDANFE(ee.fone));
        texto("rllEstadoEmitente", ee.UF);
        texto("rllInscricaoEstadualEmitente", e.IE);
        const auto& d = FNFe->Dest;
        const auto& ed = d.EnderDest;
        texto("rllRazaoDestinatario", d.xNome);
        texto("rllCNPJDestinatario", FormatarCNPJouCPFDANFE(d.CNPJCPF));
        texto("rllEnderecoDestinatario", ed.xLgr + QStringLiteral(", ") + ed.nro
                                             + (ed.xCpl.isEmpty() ? QString() : QLatin1Char(' ') + ed.xCpl));
        texto("rllBairroDestinatario", ed.xBairro);
        texto("rllCEPDestinatario", FormatarCEPDANFE(QString::number(ed.CEP)));
        texto("rllMunicipioDestinatario", ed.xMun);
        texto("rllFoneDestinatario", FormatarFoneDANFE(ed.fone));
        texto("rllEstadoDestinatario", ed.UF);
        texto("rllInscricaoEstadualDestinatario", d.IE);
    }

    // Stays empty for an event type the switch does not name, which is how the code below knows to
    // leave the heading alone.
    QString titulo;
    switch (inf.tpEvento) {
    case teCCe: {
        titulo = QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA");
        // Semicolons become line breaks, and so does the blank before the first roman numeral:
        // "que: I - a; II - b" gives the lines "que:", "I - a" and " II - b". The blank after a
        // semicolon stays at the start of its line.
        QString cond = inf.detEvento.xCondUso;
        cond.replace(QLatin1Char(';'), QLatin1Char('\n'));
        cond.replace(QStringLiteral(": I"), QStringLiteral(":\nI"));
        r.control(QStringLiteral("rlmCondUso")).lines = cond.split(QLatin1Char('\n'));
        QString correcao = inf.detEvento.xCorrecao;
        correcao.replace(QLatin1Char(';'), QLatin1Char('\n'));
        r.control(QStringLiteral("rlmCorrecao")).lines = correcao.split(QLatin1Char('\n'));
        break;
    }
    case teCancelamento:
        titulo = QStringLiteral("CANCELAMENTO DE NF-E");
        // The text goes in as a single entry, without the splitting done for the correction
        // letter.
        r.control(QStringLiteral("rlmJustificativa")).lines = QStringList{inf.detEvento.xJust};
        break;
    // For these three answers of the recipient only the heading is set; the justification memo is
    // not written.
    case teManifDestConfirmacao: titulo = QStringLiteral("CONFIRMAÇÃO DA OPERAÇÃO"); break;
    case teManifDestCiencia: titulo = QStringLiteral("CIÊNCIA DA EMISSÃO/OPERAÇÃO"); break;
    case teManifDestDesconhecimento: titulo = QStringLiteral("DESCONHECIMENTO DA OPERAÇÃO"); break;
    case teManifDestOperNaoRealizada:
        titulo = QStringLiteral("OPERAÇÃO NÃO REALIZADA");
        r.control(QStringLiteral("rlmJustificativa")).lines = QStringList{inf.detEvento.xJust};
        break;
    default: break;
    }
    if (!titulo.isEmpty())
        texto("rllTitulo", titulo);
    // Copies the heading as it now stands, so it must follow the assignment above. For a type
    // without a title both places show the heading's present text, "NOME DO EVENTO" on a new form.
    texto("rllDescricaoEvento", r.control(QStringLiteral("rllTitulo")).caption);

    ReportControl& sistema = r.control(QStringLiteral("rllSistema"));
    sistema.caption = FSsitema;
    sistema.visible = !FSsitema.isEmpty();
    ReportControl& usuario = r.control(QStringLiteral("rllDataHoraImpressao"));
    // The time is taken when the report is printed, not when the form is made. The line is hidden
    // as a whole without a user name, so the print time then does not appear either.
    usuario.caption = QStringLiteral("DATA / HORA DA IMPRESSÃO: ") + DataHora(Clock::Now()) + QStringLiteral(" - ") + FUsuario;
    usuario.visible = !FUsuario.isEmpty();
}

// Runs inside the render. Without an event it returns early and the design texts are printed,
// since the flag that is passed in is left as it came; both calls below rely on this test before
// they use the pointer.
void TfrlDANFeEventoRLRetrato::RLEventoBeforePrint(bool&)
{
    if (!FEventoNFe)
        return;
    AplicarLayout();
    PreencherConteudo();
}

ReportDocument TfrlDANFeEventoRLRetrato::Gerar()
{
    // The page geometry is read before the report's before-print handler runs.
    RLEvento.marginTop = FMargemSuperior * 10;
    RLEvento.marginBottom = FMargemInferior * 10;
    RLEvento.marginLeft = FMargemEsquerda * 10;
    RLEvento.marginRight = FMargemDireita * 10;
    ReportDocument doc = RLEvento.render();
    // The creator belongs to the finished document, so it can be set only after the render has
    // produced it.
    doc.creator = PDFCriador;
    return doc;
}

void TfrlDANFeEventoRLRetrato::Imprimir(QObject* ASender, const TEventoDANFE& AEventoNFe, const QString& ALogo,
                                        const QString& AMarcaDagua, int ANumCopias, const QString& ASistema,
                                        const QString& AUsuario, bool AMostrarPreview, TNomeFonte ANomeFonte,
                                        bool ANegrito, double AMargemSuperior, double AMargemInferior,
                                        double AMargemEsquerda, double AMargemDireita, const QString& AImpressora,
                                        const TNFe* ANFe)
{
    // The form lives on the stack although it has a parent: its destructor takes it off the
    // parent's list on return. The event and the note are held by address only, which is enough
    // because rendering and printing both end before this method does.
    TfrlDANFeEventoRLRetrato f(ASender);
    f.FEventoNFe = &AEventoNFe;
    f.FLogo = ALogo;
    f.FMarcaDagua = AMarcaDagua;
    // Zero or a negative count prints one copy.
    f.FNumCopias = ANumCopias > 0 ? ANumCopias : 1;
    f.FSsitema = ASistema;
    f.FUsuario = AUsuario;
    f.FMostrarPreview = AMostrarPreview;
    f.FNomeFonte = ANomeFonte;
    f.FNegrito = ANegrito;
    f.FMargemSuperior = AMargemSuperior;
    f.FMargemInferior = AMargemInferior;
    f.FMargemEsquerda = AMargemEsquerda;
    f.FMargemDireita = AMargemDireita;
    f.FImpressora = AImpressora;
    // A null note leaves the pointer as it was, and the report then prints without the issuer and
    // recipient boxes.
    if (ANFe)
        f.FNFe = ANFe;
    ReportDocument doc = f.Gerar();
    ImprimirDocumentoDANFE(doc, AMostrarPreview, AImpressora, f.FNumCopias, false);
}

void TfrlDANFeEventoRLRetrato::SavePDF(QObject* ASender, const TEventoDANFE& AEventoNFe, const QString& ALogo,
                                       const QString& AMarcaDagua, const QString& AFile, const QString& ASistema,
                                       const QString& AUsuario, TNomeFonte ANomeFonte, bool ANegrito,
                                       double AMargemSuperior, double AMargemInferior, double AMargemEsquerda,
                                       double AMargemDireita, const TNFe* ANFe)
{
    // Prepares the form as Imprimir does, but without copies, preview or printer, which have no
    // meaning for a file.
    TfrlDANFeEventoRLRetrato f(ASender);
    f.FEventoNFe = &AEventoNFe;
    f.FLogo = ALogo;
    f.FMarcaDagua = AMarcaDagua;
    f.FSsitema = ASistema;
    f.FUsuario = AUsuario;
    f.FNomeFonte = ANomeFonte;
    f.FNegrito = ANegrito;
    f.FMargemSuperior = AMargemSuperior;
    f.FMargemInferior = AMargemInferior;
    f.FMargemEsquerda = AMargemEsquerda;
    f.FMargemDireita = AMargemDireita;
    if (ANFe)
        f.FNFe = ANFe;
    SaveReportPdf(f.Gerar(), AFile);
}

// ==== Voiding report

TfrmNFeDAInutRL::TfrmNFeDAInutRL(QObject* AOwner)
    : QObject(AOwner), RLNFeInut(QStringLiteral("RLNFeInut")),
      cdsItens(std::make_unique<ReportMemoryDataSource>(QStringList{QStringLiteral("CODIGO")}))
{
    // The single row makes the detail band, which holds all the voiding data, print once; its
    // value is not shown by any control. The form owns the source and the report only borrows the
    // pointer.
    cdsItens->addRow({QStringLiteral("1")});
    RLNFeInut.setDataSource(cdsItens.get());
}

TfrmNFeDAInutRL::~TfrmNFeDAInutRL() = default;

// The footer text used when the caller names neither a system nor a user.
QString TfrmNFeDAInutRLRetrato::TextoSistemaPadrao()
{
    return QStringLiteral("Korva - impresso pelo componente NF-e do pacote fiscal");
}

// Builds the design of the voiding report. There is no list of value controls here, as this report
// has no choice of font or weight.
TfrmNFeDAInutRLRetrato::TfrmNFeDAInutRLRetrato(QObject* AOwner) : TfrmNFeDAInutRL(AOwner)
{
    Report& r = RLNFeInut;
    r.beforePrint = [this](bool& p) { RLNFeInutBeforePrint(p); };

    auto& tit = r.addBand(QStringLiteral("rlb_01_Titulo"), BandKind::Title, 62);
    tit.addShape(QStringLiteral("rlsTitulo"), {0, 0, kLargura, 58}, ShapeKind::Rectangle);
    tit.addLabel(QStringLiteral("rllTitulo"), {8, 6, 724, 20}, QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E"))
        .setFont(Fonte(14, true)).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    tit.addLabel(QStringLiteral("rllLinha1"), {8, 30, 724, 12},
                 QStringLiteral("Não possui valor fiscal, simples representação do fato indicado abaixo."))
        .setFont(Fonte(8)).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    tit.addLabel(QStringLiteral("rllLinha2"), {8, 43, 724, 12},
                 QStringLiteral("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA."))
        .setFont(Fonte(8)).setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto& emit_ = r.addBand(QStringLiteral("rlb_02_Emitente"), BandKind::Title, 80);
    emit_.visible = false;  // the issuer box is never filled

    auto& inut = r.addBand(QStringLiteral("rlb_03_Inutilizacao"), BandKind::Detail, 132);
    inut.addShape(QStringLiteral("rlsInutilizacao"), {0, 0, kLargura, 128}, ShapeKind::Rectangle);
    inut.addLabel(QStringLiteral("rllInutilizacao_Titulo"), {8, 4, 400, 12}, QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO"))
        .setFont(Fonte(9, true));
    // The counterpart of Campo for this report, with the same 22 units from caption to the end of
    // the value, but with the values bold by design.
    auto campo = [&](const QString& nome, const QString& titulo, qreal x, qreal y, qreal w) {
        inut.addLabel(nome + QStringLiteral("_Titulo"), {x, y, w, 9}, titulo).setFont(Fonte(6));
        inut.addLabel(nome, {x, y + 10, w, 12}, QString()).setFont(Fonte(8, true));
    };
    campo(QStringLiteral("rllOrgao"), QStringLiteral("ORGÃO"), 8, 22, 60);
    campo(QStringLiteral("rllTipoAmbiente"), QStringLiteral("AMBIENTE"), 80, 22, 230);
    campo(QStringLiteral("rllAno"), QStringLiteral("ANO"), 320, 22, 50);
    campo(QStringLiteral("rllModelo"), QStringLiteral("MODELO"), 380, 22, 60);
    campo(QStringLiteral("rllSerie"), QStringLiteral("SÉRIE"), 450, 22, 60);
    campo(QStringLiteral("rllNumeracao"), QStringLiteral("NÚMERAÇÃO INUTILIZADA"), 520, 22, 210);
    campo(QStringLiteral("rllStatus"), QStringLiteral("STATUS"), 8, 50, 470);
    campo(QStringLiteral("rllProtocolo"), QStringLiteral("Nº PROTOCOLO"), 490, 50, 240);
    inut.addLabel(QStringLiteral("rlmJustificativa_Titulo"), {8, 78, 300, 9}, QStringLiteral("JUSTIFICATIVA"))
        .setFont(Fonte(6));
    auto& mj = inut.addMemo(QStringLiteral("rlmJustificativa"), {8, 88, 724, 36});
    mj.setFont(Fonte(8));
    mj.autoStretch = true;

    auto& rod = r.addBand(QStringLiteral("rlb_07_Rodape"), BandKind::PageFooter, 22);
    rod.addShape(QStringLiteral("rlsRodape"), {0, 2, kLargura, 0}, ShapeKind::HorizontalLine);
    // The date and time are supplied by the report itself, so no handler fills this control. In
    // this mask "nn" stands for minutes, because "mm" is the month.
    rod.addSystemInfo(QStringLiteral("rllDataHoraImpressao"), {8, 6, 300, 12}, SystemInfoKind::DateTime,
                      QStringLiteral("DATA E HORA DA IMPRESSÃO: "), QStringLiteral("dd/mm/yyyy hh:nn:ss"))
        .setFont(Fonte(7));
    rod.addLabel(QStringLiteral("rllSistema"), {320, 6, 410, 12}, TextoSistemaPadrao())
        .setFont(Fonte(7)).setAlignment(Qt::AlignRight | Qt::AlignTop);
}

// The title and margins are set before the test for data, so they apply even to a report without
// any. Gerar reads the title back after the render.
void TfrmNFeDAInutRLRetrato::RLNFeInutBeforePrint(bool&)
{
    Report& r = RLNFeInut;
    r.title = QStringLiteral("Inutilização");
    r.marginTop = FMargemSuperior * 10;
    r.marginBottom = FMargemInferior * 10;
    r.marginLeft = FMargemEsquerda * 10;
    r.marginRight = FMargemDireita * 10;
    if (!FVIVaVEd)
        return;
    const TRetInutDANFE& ret = FVIVaVEd->RetInutNFe;
    auto texto = [&r](const char* nome, const QString& t) { r.control(QString::fromLatin1(nome)).caption = t; };
    texto("rllOrgao", QString::number(ret.cUF));
    texto("rllTipoAmbiente", Ambiente(ret.tpAmb));
    texto("rllAno", QString::number(ret.ano));
    texto("rllModelo", QString::number(ret.Modelo));
    texto("rllSerie", QString::number(ret.Serie));
    // The range is written as first and last number: 10 and 15 print as "10 a 15".
    texto("rllNumeracao", QString::number(ret.nNFIni) + QStringLiteral(" a ") + QString::number(ret.nNFFin));
    texto("rllStatus", QString::number(ret.cStat) + QStringLiteral(" - ") + ret.xMotivo);
    texto("rllProtocolo", ret.nProt + QLatin1Char(' ') + DataHora(ret.dhRecbto));
    r.control(QStringLiteral("rlmJustificativa")).lines = QStringList{ret.xJust};
    // One of the two names is enough to replace the default footer text, and the separator is
    // written in either case. With both empty the text set in the constructor stays.
    if (!FSistema.isEmpty() || !FUsuario.isEmpty())
        texto("rllSistema", FSistema + QStringLiteral(" - ") + FUsuario);
}

ReportDocument TfrmNFeDAInutRLRetrato::Gerar()
{
    // The margins are set here as well as in the handler because the render reads the page
    // geometry before it calls the handler.
    RLNFeInut.marginTop = FMargemSuperior * 10;
    RLNFeInut.marginBottom = FMargemInferior * 10;
    RLNFeInut.marginLeft = FMargemEsquerda * 10;
    RLNFeInut.marginRight = FMargemDireita * 10;
    ReportDocument doc = RLNFeInut.render();
    // The report's title exists only once the handler has run, so it is copied after the render.
    // PDFTitulo replaces it when there is one, while the subject is copied even when empty.
    doc.title = RLNFeInut.title;
    doc.creator = PDFCriador;
    if (!PDFTitulo.isEmpty())
        doc.title = PDFTitulo;
    doc.subject = PDFAssunto;
    return doc;
}

void TfrmNFeDAInutRLRetrato::Imprimir(const TInutilizacaoDANFE& AVIVaVEd, const QString& ALogo, int ANumCopias,
                                      const QString& ASistema, const QString& AUsuario, bool AMostrarPreview,
                                      double AMargemSuperior, double AMargemInferior, double AMargemEsquerda,
                                      double AMargemDireita, const QString& AImpressora, const TNFe* ANFe)
{
    // The form has no owner and ends with this call; it keeps the address of the caller's voiding
    // data, which the render reads before the return.
    TfrmNFeDAInutRLRetrato f;
    f.FVIVaVEd = &AVIVaVEd;
    f.FLogo = ALogo;
    f.FNumCopias = ANumCopias > 0 ? ANumCopias : 1;
    f.FSistema = ASistema;
    f.FUsuario = AUsuario;
    f.FMostrarPreview = AMostrarPreview;
    f.FMargemSuperior = AMargemSuperior;
    f.FMargemInferior = AMargemInferior;
    f.FMargemEsquerda = AMargemEsquerda;
    f.FMargemDireita = AMargemDireita;
    f.FImpressora = AImpressora;
    f.FNFe = ANFe;
    ReportDocument doc = f.Gerar();
    ImprimirDocumentoDANFE(doc, AMostrarPreview, AImpressora, f.FNumCopias, false);
}

void TfrmNFeDAInutRLRetrato::SavePDF(const TInutilizacaoDANFE& AVIVaVEd, const QString& ALogo, const QString& AFile,
                                     const QString& ASistema, const QString& AUsuario, double AMargemSuperior,
                                     double AMargemInferior, double AMargemEsquerda, double AMargemDireita,
                                     const TNFe* ANFe)
{
    TfrmNFeDAInutRLRetrato f;
    f.FVIVaVEd = &AVIVaVEd;
    f.FLogo = ALogo;
    f.FSistema = ASistema;
    f.FUsuario = AUsuario;
    f.FMargemSuperior = AMargemSuperior;
    f.FMargemInferior = AMargemInferior;
    f.FMargemEsquerda = AMargemEsquerda;
    f.FMargemDireita = AMargemDireita;
    f.FNFe = ANFe;
    // Runs only for the file, not for the printer. Just the rectangles get the pen width of 1; the
    // footer line is another kind of shape and keeps its own.
    for (ReportControl* c : f.RLNFeInut.allControls())
        if (c->kind == ControlKind::Shape && c->shape == ShapeKind::Rectangle)
            c->penWidth = 1;
    // Without a note PDFTitulo stays as it is, and while that is empty Gerar falls back to the
    // title set by the handler.
    if (ANFe) {
        // The zeros in the mask pad to nine digits and the commas stand for the thousands
        // separator, a full stop in Brazilian settings: 1234 becomes "000.001.234".
        const QString numero = FormatFloat(QStringLiteral("000,000,000"), ANFe->Ide.nNF, FormatSettings::ptBR());
        f.PDFTitulo = QStringLiteral("Inutilização - Nota fiscal nº ") + numero;
        f.PDFAssunto = QStringLiteral("Número:") + numero + QStringLiteral("; Data de emissão: ")
                       + FormatDateTime(QStringLiteral("dd/mm/yyyy"), NFeW::MomentoDoDocumento(*ANFe, ANFe->Ide.dEmi, ANFe->Ide.FusoEmi),
                                        FormatSettings::ptBR())
                       + QStringLiteral("; Destinatário: ") + ANFe->Dest.xNome + QStringLiteral("; CNPJ: ")
                       + ANFe->Dest.CNPJCPF;
    }
    // Gerar copies the PDF title and subject onto the document, so both must be set before this
    // call.
    SaveReportPdf(f.Gerar(), AFile);
}
