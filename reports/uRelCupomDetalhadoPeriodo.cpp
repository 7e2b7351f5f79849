/*
 * Lists receipts with their items and closes with a summary whose figures are gathered while the
 * pages print. The constructor builds the bands and hooks the handlers: the report's start clears
 * the counters, each group header counts the receipt and its freight, each item row may add the
 * receipt's discounts and surcharges, and the summary writes the results. Those steps share the
 * counters, so the summary is right only after the whole listing has run. The net and exchange
 * values are not gathered here: they must be set from outside before printing.
 */
#include "reports/uRelCupomDetalhadoPeriodo.h"

#include "platform/Formats.h"
#include "reports/RelCupomLayouts.h"
#include "data/reports/uDMRelClient.h"

#include <iterator>


TfRelCupomDetalhadoPeriodo::TfRelCupomDetalhadoPeriodo(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCupomDetalhadoPeriodo"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsCupomVendaDetalhado")));
    // Inside a constructor this call reaches this class's own FormCreate(), which runs the base
    // set-up and then clears the counters. It comes before the bands are added.
    FormCreate();
    Report& r = RLReport();
    const qreal w = LarguraUtil(r);
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"),
                              QStringLiteral("Relatório de Cupom de Venda Detalhado"));
    rel_cupom::MemoDescricao(t, QStringLiteral("RlPeriodo"), {0, 26, w, 14}).wordWrap = true;
    t.height = 44;
    t.borders.bottom = true;

    const QString v = QStringLiteral("#,##0.00");
    ReportBand& det = r.addBand(QStringLiteral("RLBandItem"), BandKind::Detail, 14);
    r.addGroup(QStringLiteral("RLGroupCupom"), QStringLiteral("IDCUPOM"));
    ReportBand& g = r.addBand(QStringLiteral("RLBand1"), BandKind::GroupHeader, 84, QStringLiteral("RLGroupCupom"));
    g.borders.top = true;
    // The header prints again when a receipt runs over to another page, so its handler is called
    // more than once for one receipt; RLBand1BeforePrint() has to tell the two cases apart.
    g.repeatOnNewPage = true;
    struct Campo {
        const char* caption;
        const char* field;
        qreal x, y, w;
        const char* mask;
    };
    const Campo campos[] = {{"Data", "DATA", 0, 2, 110, ""},
                            {"Nº Cupom", "IDCUPOM", 112, 2, 110, ""},
                            {"Forma de Pagamento", "DESCR_FORMAPAGAMENTO", 224, 2, 240, ""},
                            {"Fechado", "xFechado", 470, 2, 150, ""},
                            {"Cliente", "NOMEDIZIMISTA", 0, 16, 330, ""},
                            {"Vendedor(a)", "NOMEVENDEDOR", 332, 16, 240, ""},
                            {"Número", "NUMERO", 574, 16, 90, ""},
                            {"Série", "SERIE", 666, 16, 50, ""},
                            {"Total Bruto", "TOTALBRUTO", 0, 30, 138, "#,##0.00"},
                            {"Acréscimo", "ACRESCIMO", 140, 30, 118, "#,##0.00"},
                            {"Desconto", "DESCONTO", 260, 30, 118, "#,##0.00"},
                            {"Total Liquido", "TOTALLIQUIDO", 380, 30, 136, "#,##0.00"},
                            {"Troco", "TROCO", 518, 30, 96, "#,##0.00"},
                            {"Vl. Frete", "xTotalFrete", 616, 30, 100, "#,##0.00"}};
    // The caption is part of the same control as the value, so one rectangle holds both, unlike
    // the pairs that par builds in the summary.
    for (const Campo& c : campos) {
        ReportControl& d = g.addDBText(QStringLiteral("RLDBCupom") + QString::fromLatin1(c.field), {c.x, c.y, c.w, 13},
                                       QString::fromLatin1(c.field), QString::fromLatin1(c.mask));
        d.caption = QString::fromUtf8(c.caption) + QStringLiteral(": ");
        d.setBold();
    }
    // The column captions start at 52, under the three rows of receipt fields, the last of which
    // ends at 43.
    rel_cupom::Colunas(g, 52, det, QString(),
            {{QStringLiteral("Cód.Barra"), QStringLiteral("CODBAR"), 100},
             {QStringLiteral("Descrição"), QStringLiteral("DESCRICAOECF"), 220},
             {QStringLiteral("Quantidade"), QStringLiteral("QUANTIDADE"), 70, QStringLiteral("0.0"), true},
             {QStringLiteral("Preço"), QStringLiteral("PRECO"), 70, v, true},
             {QStringLiteral("Taxa Acresc."), QStringLiteral("ITEMTAXAACRESCIMO"), 70, QStringLiteral("0.00"), true},
             {QStringLiteral("Taxa Desc."), QStringLiteral("ITEMTAXADESCONTO"), 70, QStringLiteral("0.00"), true},
             {QStringLiteral("Sub-Total"), QStringLiteral("xSubTotal"), 110, v, true}});
    g.beforePrint = [this](bool&) { RLBand1BeforePrint(); };
    ReportBand& f = r.addBand(QStringLiteral("RLBandTotalCupom"), BandKind::GroupFooter, 18, QStringLiteral("RLGroupCupom"));
    rel_receber::Somas(f, {{QStringLiteral("rlTotalProdutos"), QStringLiteral("Total Produtos : "), QStringLiteral("xSubTotal"), 420, 2, 290},
                           {QStringLiteral("rlTotalQuantidade"), QString(), QStringLiteral("xQuantidade"), 320, 2, 70}});
    // The sums are declared without a mask, so the quantity's one-decimal mask is set afterwards,
    // by name, once the control exists.
    r.control(QStringLiteral("rlTotalQuantidade")).mask = QStringLiteral("0.0");

    ReportBand& s = r.addBand(QStringLiteral("RLBand3"), BandKind::Summary, 170);
    s.borders.top = true;
    s.addMemo(QStringLiteral("RLMemo"), {0, 4, 300, 14}).autoStretch = true;
    s.addMemo(QStringLiteral("RLMemoValor"), {302, 4, 110, 14}).autoStretch = true;
    // Creates a bold caption named "rlCap" plus the name, and beside it a right-aligned value
    // under the name itself. The pair is 232 units wide: 120 for the caption, 2 of gap and 110 for
    // the value. A value created without text stays blank until something writes it by name.
    auto par = [&s](const QString& caption, const QString& nome, qreal x, qreal y, const QString& texto = QString()) {
        s.addLabel(QStringLiteral("rlCap") + nome, {x, y, 120, 14}, caption).setBold();
        ReportControl& c = s.addLabel(nome, {x + 122, y, 110, 14}, texto);
        c.setBold();
        c.alignment = Qt::AlignRight | Qt::AlignTop;
        return &c;
    };
    const qreal x2 = w - 240;
    par(QStringLiteral("Total Bruto"), QStringLiteral("rlTotalBruto"), x2, 4);
    par(QStringLiteral("Taxa Acréscimo"), QStringLiteral("rlTotalAcrescimo"), x2, 20);
    par(QStringLiteral("Taxa Desconto"), QStringLiteral("rlTotalDesconto"), x2, 36);
    par(QStringLiteral("Total Líquido"), QStringLiteral("rlTotalLiquido"), x2, 52);
    par(QStringLiteral("Troco"), QStringLiteral("rlTotalTroco"), x2, 68);
    par(QStringLiteral("Trocas/Devoluções"), QStringLiteral("rlTotalTrocaDevolucao"), x2, 84);
    // The rates stand to the left of their totals, on the same rows at 20 and 36. They start empty
    // and nothing in this class fills them.
    s.addLabel(QStringLiteral("rlTaxaAcresc"), {x2 - 60, 20, 58, 14}, QString()).alignment = Qt::AlignRight | Qt::AlignTop;
    s.addLabel(QStringLiteral("rlTaxaDesc"), {x2 - 60, 36, 58, 14}, QString()).alignment = Qt::AlignRight | Qt::AlignTop;
    const qreal x1 = 0;
    // These two are summed by the report itself over the item rows. RLBand3BeforePrint() reads the
    // result of rlTotalCusto for the margin, so that name has to stay.
    rel_receber::Somas(s, {{QStringLiteral("rlTotalPecas"), QStringLiteral("Total Peças "), QStringLiteral("xQtdePecas"), x1, 100, 200},
                           {QStringLiteral("rlTotalCusto"), QStringLiteral("Total Custo "), QStringLiteral("xSubTotalCusto"), x1, 116, 200}});
    r.control(QStringLiteral("rlTotalPecas")).mask = QStringLiteral("0.0");
    r.control(QStringLiteral("rlTotalCusto")).mask = QStringLiteral("R$ #,##0.00");
    par(QStringLiteral("Margem Média"), QStringLiteral("rlMargemMedia"), x1, 132, QStringLiteral("0.00 %"));
    par(QStringLiteral("Quantidade de Cupom "), QStringLiteral("rlQtdeCupom"), x1 + 240, 100, QStringLiteral("0"));
    par(QStringLiteral("Ticket Médio"), QStringLiteral("rlTicket"), x1 + 240, 116, QStringLiteral("0.00"));
    // The receipt's discounts and surcharges repeat on each of its items: each receipt once.
    struct Unico {
        const char* caption;
        const char* nome;
        const char* campo;
        qreal y;
    };
    const Unico unicos[] = {{"Desconto Geral : ", "rlDescontoGeral", "xDesconto_Global", 100},
                            {"Desconto Itens : ", "rlDescontoItens", "xDesconto_Item", 116},
                            {"Acrescimo Geral : ", "rlAcrescimoGeral", "xAcrescimo_Global", 132},
                            {"Acrescimo Itens : ", "rlAcrescimoItens", "xAcrescimo_Item", 148}};
    // The position in the table ties together the label, its source field and its running sum.
    // Both member arrays hold four entries, so a fifth row here needs them enlarged in the header
    // first.
    for (size_t i = 0; i < std::size(unicos); ++i) {
        const Unico& u = unicos[i];
        ReportControl& c = s.addLabel(QString::fromLatin1(u.nome), {x2, u.y, 232, 14}, QString());
        c.setBold();
        c.alignment = Qt::AlignRight | Qt::AlignTop;
        camposUnicos_[i] = QString::fromLatin1(u.campo);
        const QString caption = QString::fromUtf8(u.caption);
        // The text is made at print time because the sums are still empty now. The caption and
        // index are captured by copy, as the loop's variables are gone by then.
        c.beforePrint = [this, caption, i](QString& text, bool&) {
            text = caption + FormatCurr(QStringLiteral("#,##0.00"), somasUnicas_[i]);
        };
    }
    // Summed as the items print, each receipt (of each company) once: the listing is read in one
    // pass and its rows are not walked again for the summary.
    det.beforePrint = [this](bool&) { SomaCupomDoItem(); };
    // Without this reset a second print of the same form would add its figures to those of the
    // first.
    r.beforePrint = [this](bool&) { ZeraContadores(); };
    ReportControl& painel = s.addShape(QStringLiteral("rlPainelFrete"), {x1 + 240, 132, 230, 34}, ShapeKind::Rectangle);
    (void)painel;
    s.addLabel(QStringLiteral("rlCapDetalhamentoFrete"), {x1 + 244, 134, 200, 12}, QStringLiteral("Detalhamento do frete")).setBold();
    s.addLabel(QStringLiteral("rlCapTotalFrete"), {x1 + 244, 148, 70, 12}, QStringLiteral("Total Frete"));
    s.addLabel(QStringLiteral("rllblTotalFrete"), {x1 + 244, 158, 70, 12}, QStringLiteral("0,00"));
    s.addLabel(QStringLiteral("rlCapQtdeCupomFrete"), {x1 + 318, 148, 80, 12}, QStringLiteral("Qtde. Cupom Frete"));
    s.addLabel(QStringLiteral("rllblQtdeCupomFrete"), {x1 + 318, 158, 70, 12}, QStringLiteral("0"));
    s.addLabel(QStringLiteral("rlCapTotalLiqFrete"), {x1 + 400, 148, 70, 12}, QStringLiteral("Total Liq. Frete"));
    s.addLabel(QStringLiteral("rlLblTotalLiqFrete"), {x1 + 400, 158, 70, 12}, QStringLiteral("0,00"));
    // Makes room for the freight panel, whose values end at 170 and whose frame ends at 166.
    s.height = 172;
    s.beforePrint = [this](bool&) { RLBand3BeforePrint(); };
}

void TfRelCupomDetalhadoPeriodo::FormCreate()
{
    TfFormBaseRelatorio::FormCreate();
    ZeraContadores();
}

// Clears what one print gathers. The field names in camposUnicos_ are set once by the constructor
// and must survive, and so must dValorLiquido and dValorTroca, which come from outside.
void TfRelCupomDetalhadoPeriodo::ZeraContadores()
{
    qQuantVendas = 0;
    dTotalFrete = Money();
    dQtdeCupomFrete = 0;
    dTotalLiqFrete = Money();
    somasUnicas_ = {};
    // An empty optional differs from any number, so the first row starts a new receipt even if its
    // number is zero.
    cupomAtual_.reset();
    empresasDoCupom_.clear();
}

// Adds the four receipt amounts on the first row of each receipt and company and skips the other
// rows. A receipt with three items, each repeating a discount of 5.00, adds 5.00 and not 15.00.
// Only the current receipt's companies are remembered, so a number coming back after another one
// would be added again; the row order prevents that.
void TfRelCupomDetalhadoPeriodo::SomaCupomDoItem()
{
    Report& r = RLReport();
    const int cupom = r.field(QStringLiteral("IDCUPOM")).toInt(), empresa = r.field(QStringLiteral("ID_EMPRESA")).toInt();
    // The rows come by date and receipt: a receipt's items follow one another.
    if (cupomAtual_ != cupom) {
        cupomAtual_ = cupom;
        empresasDoCupom_.clear();
    }
    // insert() reports false in second when the company was already in the set, meaning its
    // amounts for this receipt are in the sums.
    if (!empresasDoCupom_.insert(empresa).second) return;
    for (size_t i = 0; i < camposUnicos_.size(); ++i) somasUnicas_[i] += rel_cupom::Valor(r.field(camposUnicos_[i]));
}

// Counts the receipt once and, when it has freight, adds to the freight figures. With receipts of
// 100.00 net and 10.00 freight, and 50.00 net without freight, the count is 2, the freight total
// 10.00, the freight receipts 1 and their net 100.00.
void TfRelCupomDetalhadoPeriodo::RLBand1BeforePrint()
{
    Report& r = RLReport();
    if (r.reprintingHeader()) return;  // the same receipt again on the next page
    ++qQuantVendas;
    const Money frete = rel_cupom::Valor(r.field(QStringLiteral("TOTAL_FRETE")));
    // Receipts with zero freight stay out of all three figures, so the net shown in the panel
    // belongs only to receipts that charged it.
    if (frete > Money()) {
        dTotalFrete += frete;
        ++dQtdeCupomFrete;
        dTotalLiqFrete += rel_cupom::Valor(r.field(QStringLiteral("TOTALLIQUIDO")));
    }
}

// Runs after the items and group headers have printed, when the counters and the cost sum are
// complete, and replaces the placeholder texts given in the constructor.
void TfRelCupomDetalhadoPeriodo::RLBand3BeforePrint()
{
    Report& r = RLReport();
    r.control(QStringLiteral("rlMargemMedia")).caption =
        rel_cupom::TextoMargem(dValorLiquido, dValorTroca, r.control(QStringLiteral("rlTotalCusto")).resultMoney());
    r.control(QStringLiteral("rlQtdeCupom")).caption = QString::number(qQuantVendas);
    // The ticket from the net itself, not read back from its caption.
    r.control(QStringLiteral("rlTicket")).caption = rel_cupom::TextoTicket(dValorLiquido, qQuantVendas);
    r.control(QStringLiteral("rllblTotalFrete")).caption = FormatCurr(QStringLiteral("#,##0.00"), dTotalFrete);
    r.control(QStringLiteral("rllblQtdeCupomFrete")).caption = FormatCurr(QStringLiteral("#,##0.00"), Money(dQtdeCupomFrete));
    r.control(QStringLiteral("rlLblTotalLiqFrete")).caption = FormatCurr(QStringLiteral("#,##0.00"), dTotalLiqFrete);
}
