/*
 * Builds payment slips in three layouts, each a title band with two framed copies side by side,
 * the client's on the left and the company's on the right. The constructor calls Monta for each
 * layout, and Monta calls Via for each copy. No dataset feeds them: value labels start empty or as
 * blank lines, and the caller fills them by base name through SetCampo, which writes both copies,
 * or reaches one through Campo. NomeNaVia forms the control name both when a label is made and
 * when it is looked up, which keeps the two in step.
 */
#include "reports/uRelComprovantePagtoAReceber.h"

namespace rel_comprovante_receber {

using TLayout = TfRelComprovantePagtoAReceber::TLayout;

// Base names, without the suffix of copy or layout. Each has a row in the table pares of Via; a
// name added here needs one there to get a label.
const char* const kCampos[] = {"rlID",         "rlParcela",   "rlIDCliente", "rlNomeCliente", "rlDataVencimento",
                               "rlValorOriginal", "rlDataPagamento", "rlValorPago", "rlDesconto", "rlJuros",
                               "rlMulta",      "rlTipoPagto", "rlSaldo",     "rlTipoDocPago"};

// Pixels per millimetre at 96 dpi, so 210 mm comes to about 794.
constexpr qreal kMm = 96.0 / 25.4;
constexpr qreal kLarguraVia = 368;  // each copy, framed, half of the 200 mm between the margins
constexpr qreal kAlturaVia = 330;

// The labels RLReport2 prints as blank lines, left copy then right copy.
struct TBranco {
    const char* campo;
    const char* via1;
    const char* via2;
};
const TBranco kBrancos[] = {
    {"rlDataPagamento", "________/________/_____________", "_______/_______/____________"},
    {"rlValorPago", "_____________", "__________________"},
    {"rlDesconto", "_______", "_______"},
    {"rlJuros", "_______", "_______"},
    {"rlMulta", "_______", "_______"},
};

// Returns null for a field that prints its value; Via asks only when building the Recibo layout.
const TBranco* Branco(const QString& campo)
{
    for (const TBranco& b : kBrancos)
        if (campo == QLatin1String(b.campo)) return &b;
    return nullptr;
}

// Keeps the control names of copies and layouts apart: copies 1 and 2 give "3" and "4" in Recibo,
// "CL1" and "CL2" in Clinica, and nothing and "2" in Comprovante.
QString Sufixo(TLayout layout, int via)
{
    switch (layout) {
    case TLayout::Recibo: return QString::number(via + 2);
    case TLayout::Clinica: return QStringLiteral("CL") + QString::number(via);
    default: return via == 1 ? QString() : QStringLiteral("2");
    }
}

// Works on its own copy of the font, so the caller's keeps its size.
QFont Tamanho(QFont f, qreal pontos)
{
    f.setPointSizeF(pontos);
    return f;
}

// One copy inside band b at x: logo and company, the title, the via, the print time, the
// captions with their value labels, the charges, the kind, the balance, the payment type and
// the signature line.
void Via(ReportBand& b, qreal x, int via, TLayout layout, const QFont& fonte, const QStringList& titulo)
{
    const QString s = Sufixo(layout, via);
    b.addShape(QStringLiteral("rlMoldura") + s, {x, 0, kLarguraVia, kAlturaVia}, ShapeKind::Rectangle);
    b.addImage(QStringLiteral("rlLogoEmpresaVia") + s, {x + 6, 6, 76, 50},
               TfFormBaseRelatorio::LogoEmpresa())
        .stretch = true;
    b.addLabel(QStringLiteral("rlEmpresaVia") + s, {x + 6, 58, 160, 12},
               TfFormBaseRelatorio::CampoEmpresa(QStringLiteral("RAZAOSOCIAL")))
        .font = Tamanho(fonte, 6.5);
    QFont ft = fonte;
    ft.setPointSizeF(10);
    ft.setBold(true);
    ReportControl& memo = b.addMemo(QStringLiteral("rlTituloVia") + s, {x + 110, 6, 140, 48}, titulo);
    memo.font = ft;
    memo.alignment = Qt::AlignHCenter | Qt::AlignTop;
    const QString nomeVia = (via == 1 ? QStringLiteral("rlViaCliente") : QStringLiteral("rlViaEmpresa")) + s;
    b.addLabel(nomeVia, {x + kLarguraVia - 116, 6, 110, 13}, via == 1 ? QStringLiteral("1ª Via - Cliente") : QStringLiteral("2ª Via - Empresa"))
        .setBold()
        .setAlignment(Qt::AlignRight | Qt::AlignTop);
    b.addSystemInfo(QStringLiteral("rlDataHoraVia") + s, {x + 110, 58, 250, 12}, SystemInfoKind::DateTime,
                    QStringLiteral("Data e Hora da Impressão : "))
        .font = Tamanho(fonte, 7);

    QFont valor = fonte;
    valor.setBold(true);
    struct Par { const char* rotulo; const char* campo; qreal x, y, wr, wv; bool negrito; };
    // Each row gives caption, base name, x and y inside the copy, caption width, value width and
    // bold. A null caption puts the value at x itself. A value width of 0 runs it to 6 short of
    // the frame: rlNomeCliente gets 368 - 166 - 6 = 196.
    const Par pares[] = {
        {"Identificação :", "rlID", 6, 80, 106, 80, false},           {"Parcela :", "rlParcela", 196, 80, 60, 80, false},
        {"Cliente :", "rlIDCliente", 6, 100, 106, 50, false},         {nullptr, "rlNomeCliente", 166, 100, 196, 0, false},
        {"Data do Vencimento :", "rlDataVencimento", 6, 120, 106, 90, false},
        {"Valor Original :", "rlValorOriginal", 6, 140, 106, 90, false},
        {"Data do Pagamento :", "rlDataPagamento", 6, 160, 106, 160, false},
        {"Valor Pago :", "rlValorPago", 6, 180, 106, 120, true},
        {via == 2 ? "Desconto:" : "Desconto :", "rlDesconto", 6, 222, 56, 54, false},
        {"Juros :", "rlJuros", 122, 222, 56, 54, false},               {"Multa :", "rlMulta", 238, 222, 56, 54, false},
        {nullptr, "rlTipoPagto", 6, 246, 0, 356, true},               {"Saldo :", "rlSaldo", 6, 266, 106, 120, false},
        {nullptr, "rlTipoDocPago", 6, 286, 0, 356, false},
    };
    for (const Par& p : pares) {
        const QString base = QString::fromLatin1(p.campo);
        const QString nome = TfRelComprovantePagtoAReceber::NomeNaVia(base, via, layout);
        const TBranco* branco = layout == TLayout::Recibo ? Branco(base) : nullptr;
        ReportControl* rotulo = nullptr;
        if (p.rotulo) {
            QString nomeRotulo = nome + QStringLiteral("Titulo");
            // In Comprovante the client caption has a name of its own for each copy; the other
            // captions add Titulo to the value's name, as in rlIDCliente3Titulo.
            if (base == QLatin1String("rlIDCliente") && layout == TLayout::Comprovante)
                nomeRotulo = via == 1 ? QStringLiteral("rlClientePrimeiraVia") : QStringLiteral("rlClienteSegundaVia");
            // Captions hold accented letters and are read as UTF-8; the base names are plain
            // ASCII, for which Latin-1 is enough.
            rotulo = &b.addLabel(nomeRotulo, {x + p.x, p.y, p.wr, 13}, QString::fromUtf8(p.rotulo));
            rotulo->setAlignment(Qt::AlignRight | Qt::AlignTop);
        }
        // After a caption the value starts 4 further on: rlValorPago lies 6 + 106 + 4 = 116 from
        // the copy's left edge.
        const qreal vx = p.rotulo ? x + p.x + p.wr + 4 : x + p.x;
        const qreal vw = p.wv > 0 ? p.wv : kLarguraVia - p.x - 6;
        // A blank line gets Linha added to its name, as in rlValorPago3Linha. SetCampo looks for
        // rlValorPago3, finds nothing, and the line stays free to be filled in by hand.
        ReportControl& v = b.addLabel(branco ? nome + QStringLiteral("Linha") : nome, {vx, p.y, vw, 13},
                                      branco ? QString::fromLatin1(via == 1 ? branco->via1 : branco->via2) : QString());
        QFont fv = valor;
        // Labels that take a value are bold whatever the table says; negrito decides only for
        // blank lines, where rlValorPago is bold and the date and charges are not.
        fv.setBold(p.negrito || !branco);
        v.font = fv;
        if (base == QLatin1String("rlTipoPagto")) v.alignment = Qt::AlignHCenter | Qt::AlignTop;
        // The receipt of an open instalment keeps its balance to itself.
        if (layout == TLayout::Recibo && base == QLatin1String("rlSaldo")) {
            // Hidden rather than left out, so rlSaldo3 and rlSaldo4 still exist for Campo and
            // SetCampo; text set there does not print.
            v.visible = false;
            if (rotulo) rotulo->visible = false;
        }
    }
    b.addLabel(QStringLiteral("rlTarifas") + s, {x + 6, 204, 300, 13}, QStringLiteral("Tarifas correspondente ao pagamento"))
        .setBold();
    b.addLabel(QStringLiteral("rlAssinatura") + s, {x + 6, 310, 356, 13},
               QStringLiteral("Assinatura : ___________________________"));
}

void Monta(Report& r, TLayout layout, const QStringList& titulo)
{
    // The text comes from the label captions, so the layout is not tied to any rows.
    r.setDataSource(nullptr);
    // Must come before LarguraUtil is read below, since that width places the right-hand copy.
    r.marginLeft = r.marginRight = r.marginTop = r.marginBottom = 5;
    // The copies carry the company themselves.
    for (auto& band : r.bands)
        if (band->kind == BandKind::PageHeader || band->kind == BandKind::PageFooter) band->visible = false;
    ReportBand& b = r.addBand(QStringLiteral("RLBandTitulo") + Sufixo(layout, 1), BandKind::Title, kAlturaVia + 2);
    const qreal largura = TfFormBaseRelatorio::LarguraUtil(r);
    Via(b, 0, 1, layout, r.font, titulo);
    // Set against the right edge. In RLReport the 200 mm between margins are about 756, so this
    // copy starts near 388 and leaves some 20 between the frames.
    Via(b, largura - kLarguraVia, 2, layout, r.font, titulo);
}

}  // namespace rel_comprovante_receber

namespace rcr = rel_comprovante_receber;

QStringList TfRelComprovantePagtoAReceber::NomesCampos()
{
    QStringList l;
    for (const char* c : rcr::kCampos) l << QString::fromLatin1(c);
    return l;
}

// In Comprovante rlID becomes rlID and rlID2, but rlTipoPagto becomes rlTipoPagto1 and
// rlTipoPagto2. In Clinica rlTipoDocPago keeps an extra 1 before the suffix: rlTipoDocPago1CL1 and
// rlTipoDocPago1CL2.
QString TfRelComprovantePagtoAReceber::NomeNaVia(const QString& base, int via, TLayout layout)
{
    if (layout == Comprovante && via == 1) {
        const bool numeradas = base == QLatin1String("rlTipoPagto") || base == QLatin1String("rlTipoDocPago");
        return numeradas ? base + QLatin1Char('1') : base;
    }
    if (layout == Clinica && base == QLatin1String("rlTipoDocPago")) return base + QLatin1Char('1') + rcr::Sufixo(layout, via);
    return base + rcr::Sufixo(layout, via);
}

TfRelComprovantePagtoAReceber::TfRelComprovantePagtoAReceber(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelComprovantePagtoAReceber"));
    const QStringList comprovante{QStringLiteral("COMPROVANTE"), QStringLiteral("DE "), QStringLiteral("PAGAMENTO")};
    Report& r = RLReport();
    // Of the 125 mm of height, the 5 mm margins leave 115 mm, about 435, for a band 332 high.
    r.pageSize = QSizeF(210 * rcr::kMm, 125 * rcr::kMm);
    rcr::Monta(r, Comprovante, comprovante);
    rcr::Monta(AddLayout(QStringLiteral("RLReport2"), QStringLiteral("rlSistema2")), Recibo,
               {QStringLiteral("RECIBO"), QStringLiteral("DE "), QStringLiteral("PAGAMENTO")});
    rcr::Monta(AddLayout(QStringLiteral("RLReport3"), QStringLiteral("rlSistema3")), Clinica, comprovante);
}

Report& TfRelComprovantePagtoAReceber::Layout(TLayout layout)
{
    switch (layout) {
    case Recibo: return RLReport2();
    case Clinica: return RLReport3();
    default: return RLReport();
    }
}

// Meant for names the layout has: in Recibo the five blank-line fields have no control under their
// plain name, and there is no null check here as in SetCampo.
ReportControl& TfRelComprovantePagtoAReceber::Campo(const QString& nomeBase, int via, TLayout layout)
{
    return Layout(layout).control(NomeNaVia(nomeBase, via, layout));
}

// Gives both copies the same text and passes over names the layout lacks, so a caller can send the
// full list of NomesCampos to any of the three layouts.
void TfRelComprovantePagtoAReceber::SetCampo(const QString& nomeBase, const QString& texto, TLayout layout)
{
    Report& r = Layout(layout);
    for (int via : {1, 2})
        if (ReportControl* c = r.findControl(NomeNaVia(nomeBase, via, layout))) c->caption = texto;
}
