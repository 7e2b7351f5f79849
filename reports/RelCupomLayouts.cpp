/*
 * Turns column lists into headings and values, adds the sums of a receipt listing and derives
 * margin, rates and ticket from them. ResumoCupons creates the sum controls first, finds them
 * again by name and leaves a handler on the band that computes the derived captions when the band
 * is about to print. LayoutComissao reuses Colunas for its lines and puts the same pair of sums
 * into the group footer and the summary. The handlers keep plain pointers to controls, so those
 * controls must stay in the report as long as it can print.
 */
#include "reports/RelCupomLayouts.h"

#include "platform/Formats.h"
#include "formparts/uFormBaseRelatorio.h"

namespace rel_cupom {

// Exchanges count as income beside the net value. Net 140, exchanges 10 and cost 100 give 150 x
// 100 / 100 - 100 = 50; net 80 without exchanges gives -20, a sale below cost.
QString TextoMargem(const Money& liquido, const Money& troca, const Money& custo)
{
    // Avoids the division by zero. In print this case looks the same as a true margin of zero.
    if (custo.isZero()) return QStringLiteral("0.00 %");
    // Multiplies before dividing, so that a rounding in the division is not itself enlarged a
    // hundredfold.
    return FormatCurr(QStringLiteral("0.00 %"), (liquido + troca).mul(Money(100)).div(custo) - Money(100));
}

// A part of 5 in a whole of 200 gives 5 x 100 / 200 = 2.5. The sign of the part is kept.
QString TextoPorcentagem(const Money& parte, const Money& todo)
{
    if (todo.isZero()) return QStringLiteral("0.00 %");
    return FormatCurr(QStringLiteral("0.00 %"), parte.mul(Money(100)).div(todo));
}

QString TextoTicket(const Money& liquido, int cupons)
{
    // Catches a negative count as well as zero. With 4 receipts and a net value of 300 the ticket
    // is 75.
    if (cupons <= 0) return QStringLiteral("0.00");
    return FormatCurr(QStringLiteral("#,##0.00"), liquido.div(Money(cupons)));
}

Money Valor(const QVariant& v)
{
    // A null field becomes a default Money, so callers can use the result without testing the row
    // first.
    if (!v.isValid() || v.isNull()) return Money();
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>();
    // Numbers take the same way as text: QVariant writes a double with a decimal point whatever
    // the locale, which suits SQL text.
    return Money::fromSqlText(v.toString());
}

QString Reais(const Money& valor) { return FormatCurr(QStringLiteral("R$ #,##0.00"), valor); }

// Walks the columns once and fills both bands from the same box, which keeps each value under its
// heading. Captions are numbered by column and part: the second column's "Acréscimo|% Taxa" with
// prefix "Comissao" would give rlCapComissao2_0 at y and rlCapComissao2_1 at y + 12.
void Colunas(ReportBand& cab, qreal y, ReportBand& det, const QString& prefixo, const std::vector<TColunaCupom>& colunas)
{
    qreal x = 0;
    int n = 0;
    bool aposFigura = false;
    for (const TColunaCupom& c : colunas) {
        ++n;
        const Qt::Alignment a = (c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        // The box also depends on whether the column before was right-aligned, because a figure
        // ending at its right edge would otherwise touch a text that starts there.
        const auto [esquerda, w] = CaixaColuna(x, c.width, a, aposFigura);
        const QStringList partes = c.caption.split(QLatin1Char('|'));
        for (int i = 0; i < partes.size(); ++i) {
            ReportControl& k = cab.addLabel(QStringLiteral("rlCap%1%2_%3").arg(prefixo).arg(n).arg(i), {esquerda, y + i * 12, w, 12},
                                            partes[i]);
            k.setBold();
            k.alignment = a;
        }
        // A column without a field prints its heading alone but still takes up its width.
        if (!c.field.isEmpty()) {
            ReportControl& v = det.addDBText(QStringLiteral("RLDB%1%2").arg(prefixo, c.field), {esquerda, 1, w, 13}, c.field, c.mask);
            v.alignment = a;
        }
        x += c.width;
        // Set after the column is placed, so the next pass sees its left neighbour; the first
        // column starts with false.
        aposFigura = c.direita;
    }
}

ReportControl& MemoDescricao(ReportBand& b, const QString& nome, const QRectF& rect)
{
    ReportControl& m = b.addMemo(nome, rect);
    m.autoStretch = true;
    // The handler reads the caption through this pointer at print time, so a caption set after the
    // layout was built still counts.
    ReportControl* self = &m;
    m.beforePrint = [self](QString& text, bool&) {
        if (self->caption.isEmpty()) return;
        // The line break is added just when there are lines to follow; a caption alone must not
        // leave an empty line below it.
        text = text.isEmpty() ? self->caption : self->caption + QLatin1Char('\n') + text;
    };
    return m;
}

// The order of the calls is the order on paper. With all four flags set the widths add up to 1074,
// so a new or wider column has to be checked against the usable page width.
std::vector<TColunaCupom> ColunasCupom(bool data, bool vendedor, bool numero, bool troco)
{
    const QString v = QStringLiteral("#,##0.00");
    std::vector<TColunaCupom> c;
    if (data) c.push_back({QStringLiteral("Data"), QStringLiteral("DATA"), 62});
    c.push_back({QStringLiteral("Nº Cupom"), QStringLiteral("IDCUPOM"), 58});
    c.push_back({QStringLiteral("Forma Pagto"), QStringLiteral("FORMAPAGAMENTO"), 96});
    // The client gives up 40 when the salesperson is shown, so that column of 110 widens the line
    // by just 70.
    c.push_back({QStringLiteral("Cliente "), QStringLiteral("NOMEDIZIMISTA"), vendedor ? 144 : 184});
    if (vendedor) c.push_back({QStringLiteral("Vendedor(a)"), QStringLiteral("NOMEVENDEDOR"), 110});
    if (numero) c.push_back({QStringLiteral("Número"), QStringLiteral("NUMERO"), 50});
    c.push_back({QStringLiteral("Total Bruto"), QStringLiteral("TOTALBRUTO"), 66, v, true});
    // The bar splits the heading over two rows. The "%" stands in the heading, so the mask prints
    // the bare rate.
    c.push_back({QStringLiteral("Acréscimo|% Taxa"), QStringLiteral("TAXAACRESCIMO"), 62, QStringLiteral("0.00"), true});
    c.push_back({QStringLiteral("Desconto|% Taxa"), QStringLiteral("TAXADESCONTO"), 62, QStringLiteral("0.00"), true});
    c.push_back({QStringLiteral("Total Liquido"), QStringLiteral("TOTALLIQUIDO"), 76, v, true});
    if (troco) c.push_back({QStringLiteral("Troco"), QStringLiteral("xTroco"), 56, v, true});
    c.push_back({QStringLiteral("Troca"), QStringLiteral("xTroca"), 56, v, true});
    c.push_back({QStringLiteral("Tot.Custo"), QStringLiteral("xTotalCusto"), 66, v, true});
    c.push_back({QStringLiteral("Média|Margem"), QStringLiteral("xMargemVendidaCupom"), 60, QStringLiteral("0.00 %"), true});
    c.push_back({QStringLiteral("Fechado"), QStringLiteral("xFechado"), 50});
    return c;
}

// Fills a band that the caller has already added. Sums and labels sit on a grid of rows 16 apart,
// with the middle column at x = 370 and the right one at 640. Two summaries in one report need
// different suffixes, because the sums are looked up by name below.
ReportBand& ResumoCupons(Report& r, ReportBand& b, const TNomesResumoCupom& n)
{
    using rel_receber::TSoma;
    const QString& s = n.sufixo;
    b.borders.top = true;
    b.addMemo(n.memoTexto, {0, 4, 250, 14}).autoStretch = true;
    b.addMemo(n.memoValor, {252, 4, 110, 14}).autoStretch = true;
    std::vector<TSoma> meio, direita;
    if (n.detalhes) {
        meio.push_back({QStringLiteral("rlSomaTotalCusto") + s, QStringLiteral("Total Custo "), QStringLiteral("xTotalCusto"), 370, 4, 230});
        meio.push_back({QStringLiteral("rlSomaPecas") + s, QStringLiteral("Qtd.Peças Vendidas "), QStringLiteral("xQuantidadePecas"), 370, 36, 230});
        meio.push_back({QStringLiteral("rlSomaDescontoGlobal") + s, QStringLiteral("Desconto Geral : "), QStringLiteral("xDesconto_Global"), 370, 84, 230});
        meio.push_back({QStringLiteral("rlSomaDescontoItem") + s, QStringLiteral("Desconto Itens : "), QStringLiteral("xDesconto_Item"), 370, 100, 230});
    }
    direita.push_back({QStringLiteral("rlSomaTotalBruto") + s, QStringLiteral("Total Bruto "), QStringLiteral("xTotalBruto"), 640, 4, 230});
    direita.push_back({QStringLiteral("rlSomaAcrescimo") + s, QStringLiteral("Total Acréscimo "), QStringLiteral("xAcrescimo"), 640, 20, 230});
    direita.push_back({QStringLiteral("rlSomaDesconto") + s, QStringLiteral("Total Desconto "), QStringLiteral("xDesconto"), 640, 36, 230});
    direita.push_back({QStringLiteral("rlSomaTotalLiquido") + s, QStringLiteral("Total Líquido "), QStringLiteral("xTotalLiquido"), 640, 52, 230});
    direita.push_back({QStringLiteral("rlSomaTroco") + s, QStringLiteral("Troco "), QStringLiteral("xTroco"), 640, 68, 230});
    direita.push_back({QStringLiteral("rlSomaTroca") + s, QStringLiteral("Troca "), QStringLiteral("xTroca"), 640, 84, 230});
    if (n.detalhes) {
        direita.push_back({QStringLiteral("rlSomaAcrescimoGlobal") + s, QStringLiteral("Acrescimo Geral : "), QStringLiteral("xAcrescimo_Global"), 640, 100, 230});
        direita.push_back({QStringLiteral("rlSomaAcrescimoItem") + s, QStringLiteral("Acrescimo Itens : "), QStringLiteral("xAcrescimo_Item"), 640, 116, 230});
    }
    rel_receber::Somas(b, meio);
    rel_receber::Somas(b, direita);
    // Counts rows, hence no field. It takes the free row at 52 in the middle column and also
    // serves as the divisor of the ticket.
    ReportControl& q = b.addDBResult(QStringLiteral("rlQuantidadeCupons") + s, {370, 52, 230, 14}, QString(), ResultKind::Count);
    q.caption = n.quantidade;
    q.setBold();
    q.alignment = Qt::AlignRight | Qt::AlignTop;
    // Returns null for an empty name, which is how a summary leaves out a figure; the print
    // handler tests these pointers before use.
    auto rotulo = [&b](const QString& nome, const QString& caption, qreal x, qreal y, qreal w) -> ReportControl* {
        if (nome.isEmpty()) return nullptr;
        ReportControl& c = b.addLabel(nome, {x, y, w, 14}, caption);
        c.setBold();
        c.alignment = Qt::AlignRight | Qt::AlignTop;
        return &c;
    };
    if (!n.margem.isEmpty()) b.addLabel(QStringLiteral("rlCapMargem") + s, {370, 20, 120, 14}, QStringLiteral("Margem Média")).setBold();
    if (!n.ticket.isEmpty()) b.addLabel(QStringLiteral("rlCapTicket") + s, {370, 68, 120, 14}, QStringLiteral("Ticket Médio")).setBold();
    // Ends at 500 + 100 = 600, the right edge of the middle sums (370 + 230), so the figures line
    // up. The caption is the value shown until the handler replaces it.
    ReportControl* margem = rotulo(n.margem, QStringLiteral("0.00 %"), 500, 20, 100);
    ReportControl* ticket = rotulo(n.ticket, QStringLiteral("0.00"), 500, 68, 100);
    ReportControl* acr = rotulo(n.porcAcrescimo, QStringLiteral("0.00 %"), 880, 20, 80);
    ReportControl* desc = rotulo(n.porcDesconto, QStringLiteral("0.00 %"), 880, 36, 80);
    // Leaves 20 from the start of the last row: 116 with the details, 84 without.
    b.height = n.detalhes ? 136 : 104;

    // These lookups must follow the two Somas calls, which create the controls.
    ReportControl* bruto = &r.control(QStringLiteral("rlSomaTotalBruto") + s);
    ReportControl* acrescimo = &r.control(QStringLiteral("rlSomaAcrescimo") + s);
    ReportControl* desconto = &r.control(QStringLiteral("rlSomaDesconto") + s);
    ReportControl* liquido = &r.control(QStringLiteral("rlSomaTotalLiquido") + s);
    ReportControl* troca = &r.control(QStringLiteral("rlSomaTroca") + s);
    // There is no cost sum without the details, so the margin then keeps its initial "0.00 %" even
    // when a name was given for it.
    ReportControl* custo = n.detalhes ? &r.control(QStringLiteral("rlSomaTotalCusto") + s) : nullptr;
    ReportControl* cupons = &q;
    // Copied before the assignment below, which would otherwise drop a handler the band already
    // had.
    auto anterior = b.beforePrint;
    // Captures by value because the locals are gone when the band prints; what is copied are
    // pointers, so the sums are read at their final state for this band. In a day's footer the
    // captions are thus computed anew at each printing.
    b.beforePrint = [=](bool& print) {
        if (anterior) anterior(print);
        if (margem && custo) margem->caption = TextoMargem(liquido->resultMoney(), troca->resultMoney(), custo->resultMoney());
        // Both rates take the gross total as the whole: a discount of 50 on a gross 1000 gives 5.
        if (acr) acr->caption = TextoPorcentagem(acrescimo->resultMoney(), bruto->resultMoney());
        if (desc) desc->caption = TextoPorcentagem(desconto->resultMoney(), bruto->resultMoney());
        if (ticket) ticket->caption = TextoTicket(liquido->resultMoney(), cupons->resultCount());
    };
    return b;
}

Report& LayoutComissao(TfFormBaseRelatorio& f, TRLDataSource& fonte, const TComissao& c)
{
    Report& r = f.AddLayout(QStringLiteral("RLReportComissao"), QStringLiteral("rlSistema1"));
    // Passes the address of the source, which must therefore live as long as the report uses it.
    r.setDataSource(&fonte);
    ReportBand& t = f.AddTitulo(r, QStringLiteral("RLBandTituloComissao"), QStringLiteral("rlTituloComissao"), c.titulo);
    MemoDescricao(t, QStringLiteral("RLPeriodoComissao"), {0, 26, TfFormBaseRelatorio::LarguraUtil(r), 14}).wordWrap = true;
    t.height = 44;
    t.borders.bottom = true;
    ReportBand& det = r.addBand(QStringLiteral("RLBandDetalheComissao"), BandKind::Detail, 14);
    r.addGroup(QStringLiteral("RLGroupVendedorComissao"), QStringLiteral("ID_VENDEDOR"));
    ReportBand& g = r.addBand(QStringLiteral("RLBandVendedorComissao"), BandKind::GroupHeader, 40, QStringLiteral("RLGroupVendedorComissao"));
    g.borders.bottom = true;
    g.repeatOnNewPage = true;
    g.addDBText(QStringLiteral("RLDBIDVendedorComissao"), {0, 3, 160, 14}, QStringLiteral("ID_VENDEDOR")).caption =
        QStringLiteral("ID Vendedor ");
    g.addDBText(QStringLiteral("RLDBNomeVendedorComissao"), {170, 3, 500, 14}, QStringLiteral("NOMEVENDEDOR")).caption =
        QStringLiteral(" Nome do Vendedor ");
    Colunas(g, 22, det, QStringLiteral("Comissao"), c.colunas);
    // Colunas does not return positions, so a second walk finds the x of the two summed columns.
    // campoValor must be the field of a column after the first, because the caption in front of it
    // is xValor - 4 wide.
    qreal xValor = 0, xComissao = 0, x = 0;
    for (const TColunaCupom& col : c.colunas) {
        if (col.field == c.campoValor) xValor = x;
        if (col.field == QLatin1String("xCalculoComissao")) xComissao = x;
        x += col.width;
    }
    const QString reais = QStringLiteral("R$#,##0.00");
    // Runs once for the group footer and once for the summary. The suffix keeps the names apart:
    // rlSomaValorGrupoComissao and rlSomaValorGeralComissao.
    auto somas = [&](ReportBand& b, const QString& sufixo, const QString& rotulo) {
        b.borders.top = true;
        b.addLabel(QStringLiteral("rlCap") + sufixo, {0, 3, xValor - 4, 14}, rotulo).setBold();
        rel_receber::Somas(b, {{QStringLiteral("rlSomaValor") + sufixo, QString(), c.campoValor, xValor, 3, 117},
                               {QStringLiteral("rlSomaComissao") + sufixo, QString(), QStringLiteral("xCalculoComissao"), xComissao, 3,
                                117}});
        // The sums are created without a mask of their own here, so the currency mask is set
        // afterwards through the name.
        r.control(QStringLiteral("rlSomaValor") + sufixo).mask = reais;
        r.control(QStringLiteral("rlSomaComissao") + sufixo).mask = reais;
    };
    ReportBand& ft = r.addBand(QStringLiteral("RLBandTotalVendedorComissao"), BandKind::GroupFooter, 20,
                               QStringLiteral("RLGroupVendedorComissao"));
    somas(ft, QStringLiteral("GrupoComissao"), c.rotuloGrupo);
    ReportBand& s = r.addBand(QStringLiteral("RLBandResumoComissao"), BandKind::Summary, 20);
    somas(s, QStringLiteral("GeralComissao"), c.rotuloResumo);
    return r;
}

}  // namespace rel_cupom
