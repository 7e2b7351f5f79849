/*
 * Lays out the price list of the buffet packages: a framed block for each package, with its texts,
 * items and price lines, followed by the promotion, the payment terms and a notice. The main
 * dataset supplies the price lines and the package's own texts. The items come from a second
 * dataset, queried by the header's beforePrint handler when a package is about to print. The
 * promotion and payment memos are created empty, and SetMemo fills them by control name. The
 * notice is built from the current date in the constructor.
 */
#include "reports/uRelListaPacotesEventosProdutos.h"

#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"

#include <QDate>

// Prints the month and year but not the day: 15 March 2024 gives "(03/2024)".
QString TfRelListaPacotesEventosProdutos::Aviso(const QDate& hoje)
{
    return QStringLiteral("Valores válidos para contratos fechados em (") + hoje.toString(QStringLiteral("MM/yyyy"))
           + QStringLiteral("). Sujeito a alteração sem aviso prévio.");
}

// Puts free text into a memo of the report, one entry per line, replacing what it held. Blank
// lines are kept, and an empty text gives a single empty line.
void TfRelListaPacotesEventosProdutos::SetMemo(const QString& memo, const QString& texto)
{
    QString t = texto;
    // The pair has to be replaced first; otherwise its "\r" would become a line break of its own
    // and each Windows line end would print an extra blank line. "a\r\nb\rc" gives the three lines
    // a, b and c.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    RLReport().control(memo).lines = t.split(QLatin1Char('\n'));
}

TfRelListaPacotesEventosProdutos::TfRelListaPacotesEventosProdutos(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelListaPacotesEventosProdutos"));
    // With no events module the report is bound to no dataset, and the layout is still built.
    dsRel.SetDataSet(DM_Eventos_Client ? DM_Eventos_Client->cdsBuffet_Pac_Rel_Resumo : nullptr);
    Report& r = RLReport();
    r.marginTop = 3;
    r.marginBottom = 5;
    // Positions on the right side are counted back from this width, so they follow the page.
    const qreal w = LarguraUtil(r);

    ReportBand& t = r.addBand(QStringLiteral("RLBand1"), BandKind::ColumnHeader, 34);
    // Where this font is not installed Qt substitutes another; the size in pixels keeps the title
    // near the same height.
    QFont script(QStringLiteral("Script MT Bold"));
    script.setPixelSize(24);
    script.setBold(true);
    ReportControl& titulo = t.addLabel(QStringLiteral("rlTitulo"), {0, 2, w, 30}, QStringLiteral("Pacotes do Buffet Infatil"));
    titulo.font = script;
    titulo.alignment = Qt::AlignHCenter | Qt::AlignTop;

    // One framed block per package: the header with its texts and items, then the price lines.
    // Grouped by the package, not its name: two packages of one name are two offers.
    r.addGroup(QStringLiteral("RLGroup1"), QStringLiteral("ID"));
    ReportBand& h = r.addBand(QStringLiteral("RLBand2"), BandKind::GroupHeader, 90, QStringLiteral("RLGroup1"));
    // The frame is shared out among the bands: this one draws the top and the sides, the price
    // heading and price lines draw the sides, and the footer's top border closes it.
    h.borders = {true, false, true, true};
    // The left column's texts stop 6 short of this: the name runs from 90 for 314, to 404, and the
    // shorter fields from 152 for 252, also to 404.
    const qreal xd = 410;  // the right column: notes, and the prices below
    h.addImage(QStringLiteral("RLImagePacote"), {4, 4, 80, 80});
    h.addDBText(QStringLiteral("RLDBNomePacote"), {90, 4, xd - 96, 14}, QStringLiteral("NOME_PACOTE")).setBold();
    h.addLabel(QStringLiteral("rlCortesia"), {90, 22, 60, 13}, QStringLiteral("Cortesia :"));
    h.addDBText(QStringLiteral("RLDBCortesia"), {152, 22, xd - 158, 13}, QStringLiteral("DESCRICAO_CORTESIA"));
    h.addLabel(QStringLiteral("rlDuracao"), {90, 38, 60, 13}, QStringLiteral("Duração :"));
    h.addDBText(QStringLiteral("RLDBDuracao"), {152, 38, xd - 158, 13}, QStringLiteral("DESCRICAO_DURACAO"));
    h.addLabel(QStringLiteral("rlItensTitulo"), {90, 56, 150, 13}, QStringLiteral("Itens do Pacote")).setBold();
    ReportControl& itens = h.addMemo(QStringLiteral("RLMemoItens"), {90, 70, xd - 96, 13});
    itens.autoStretch = true;
    h.addLabel(QStringLiteral("rlObs"), {xd, 4, 40, 13}, QStringLiteral("Obs. :")).setBold();
    // Starts after the "Obs. :" label and ends 4 short of the right edge, clear of the frame.
    h.addDBMemo(QStringLiteral("RLDBMemoObs"), {xd + 42, 4, w - xd - 46, 13}, QStringLiteral("OBS")).autoStretch = true;
    // The items of the package about to print, for the current company, one line each.
    h.beforePrint = [this, &itens](bool&) {
        // Cleared before any early return, so a package whose items cannot be read prints with
        // none instead of those of the package before. The handler runs long after the
        // constructor; its reference to the memo stays good because the control belongs to the
        // report's band.
        itens.lines.clear();
        TDM_Eventos_Client* ev = DM_Eventos_Client;
        if (!ev || !DMClient) return;
        // Read from the report's current record, which at this point is the first line of the
        // package about to print.
        const int pacote = RLReport().field(QStringLiteral("ID")).toInt();
        TClientDataSet& ds = *ev->cdsBuffet_inf_pacotes_itens;
        // Company and package go in as parameters in the order of the two question marks. If the
        // query fails, the header still prints, with the item list empty.
        if (!ev->Selecionar_Buffet_Inf_Pacotes_Itens_CRUD(
                SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID_BUFFET_INF_PACOTES = ? "), {DMClient->idEmpresa_DM, pacote}),
                QStringLiteral(" Order By ID ")))
            return;
        // Walks the events module's own dataset, so printing moves its cursor to the end; other
        // users of that dataset cannot count on their position afterwards.
        for (ds.First(); !ds.Eof(); ds.Next()) itens.lines << ds.FieldByName(QStringLiteral("DESCRICAO_ITEM")).AsString();
    };
    // The price heading closes the header, below whatever the memos took.
    ReportBand& hp = r.addBand(QStringLiteral("RLBand2Precos"), BandKind::GroupHeader, 18, QStringLiteral("RLGroup1"));
    hp.borders = {false, false, true, true};
    // Added ahead of the three headings, which lie on top of this grey strip.
    ReportControl& faixa = hp.addShape(QStringLiteral("RLDrawPrecos"), {xd, 1, w - xd - 2, 16}, ShapeKind::Rectangle);
    faixa.brush = QColor(235, 235, 235);
    hp.addLabel(QStringLiteral("rlColPagantes"), {xd + 24, 3, 70, 13}, QStringLiteral("Pagantes")).setBold();
    hp.addLabel(QStringLiteral("rlColPeriodo"), {xd + 98, 3, 150, 13}, QStringLiteral("Período")).setBold();
    hp.addLabel(QStringLiteral("rlColValor"), {w - 94, 3, 88, 13}, QStringLiteral("Valor")).setBold().alignment =
        Qt::AlignRight | Qt::AlignTop;

    // The texts use the same left edges as the headings above (xd + 24, xd + 98, w - 94), so a
    // column has to be moved in both bands. The period stops at w - 98, 4 before the value.
    ReportBand& d = r.addBand(QStringLiteral("RLBand5"), BandKind::Detail, 16);
    d.borders = {false, false, true, true};
    d.addImage(QStringLiteral("RLImagePreco"), {xd + 4, 2, 14, 12});
    d.addDBText(QStringLiteral("RLDBPagantes"), {xd + 24, 1, 70, 13}, QStringLiteral("PAGANTES"));
    d.addDBText(QStringLiteral("RLDBPeriodo"), {xd + 98, 1, w - xd - 196, 13}, QStringLiteral("DESCRICAO_PERIODO"));
    d.addDBText(QStringLiteral("RLDBValor"), {w - 94, 1, 88, 13}, QStringLiteral("xValor"), QStringLiteral("R$ #,##0.00")).alignment =
        Qt::AlignRight | Qt::AlignTop;

    // Its top border is the bottom line of the frame, and its height of 6 separates one package
    // from the next.
    ReportBand& fim = r.addBand(QStringLiteral("RLBand3"), BandKind::GroupFooter, 6, QStringLiteral("RLGroup1"));
    fim.borders.top = true;

    // The promotion, the payment terms and the notice, each below the one before.
    ReportBand& promo = r.addBand(QStringLiteral("RLBand4"), BandKind::Summary, 40);
    promo.addImage(QStringLiteral("RLImagePromocao"), {0, 4, 60, 32});
    // Starts one line high and empty; the text comes through SetMemo under this name.
    ReportControl& mp = promo.addMemo(QStringLiteral("RLMemoPromocao"), {66, 6, w - 66, 13});
    mp.autoStretch = true;
    mp.alignment = Qt::AlignHCenter | Qt::AlignTop;
    // The frame above and below the promotion follows the memo as it grows.
    promo.borders.top = promo.borders.bottom = true;
    ReportBand& pg = r.addBand(QStringLiteral("RLBand4FormaPagto"), BandKind::Summary, 36);
    pg.addImage(QStringLiteral("RLImageFormaPagto"), {0, 2, 30, 30});
    // Centred over the full width, not over what the image leaves, so it lines up with the memo
    // below.
    pg.addLabel(QStringLiteral("rlFormasPagamento"), {0, 4, w, 13}, QStringLiteral("FORMAS DE PAGAMENTO")).setBold().alignment =
        Qt::AlignHCenter | Qt::AlignTop;
    ReportControl& mf = pg.addMemo(QStringLiteral("RLMemoFormaPagto"), {0, 20, w, 13});
    mf.autoStretch = true;
    mf.alignment = Qt::AlignHCenter | Qt::AlignTop;
    ReportBand& av = r.addBand(QStringLiteral("RLBand4Aviso"), BandKind::Summary, 20);
    // The month is fixed when the form is built, not when it is printed.
    av.addLabel(QStringLiteral("rlblAviso"), {0, 4, w, 13}, Aviso(Clock::Today())).alignment = Qt::AlignHCenter | Qt::AlignTop;
}
