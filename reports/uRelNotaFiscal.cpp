/*
 * Lays out one invoice in three ways over the same item rows, so the note's own fields are read
 * from the same source as its items. The constructor composes each layout from shared helpers: the
 * note block, then the tax block in the two full layouts, the item columns, and a summary with the
 * quantity sum. A suffix (empty, 1 or 2) goes through every helper call and ends the control
 * names, which ties the parts of a layout together. Instalment lines arrive later through
 * SetFaturas, which finds the memos by the names the constructor gave them.
 */
#include "reports/uRelNotaFiscal.h"

#include "reports/RelNotasLayout.h"

namespace rel_nota_fiscal {

const QString kDinheiro = QStringLiteral("#,##0.00");

// One caption and value pair. The tables fill it by position, so the order of the members matters;
// the last two may be left out and then mean no mask and no highlight.
struct TPar {
    const char* rotulo;
    const char* campo;
    // Relative to the block: y is added to the y0 given to Pares, and the value starts 2 after the
    // caption's width. "Numero :" at x 0 with width 60 puts its value at 62, ending at 157, before
    // the middle column at 170.
    qreal x, y, wRotulo, wValor;
    const char* mascara = "";
    bool destaque = false;  // navy bold value
};

// Bold captions and plain values (navy bold when highlighted); names rl + field + suffix.
void Pares(Report& r, ReportBand& b, const QString& sufixo, const std::vector<TPar>& pares, qreal y0)
{
    // A copy of the report's font at this moment, so a font size for the layout has to be set
    // before the blocks are built; a later change would not reach these captions.
    QFont negrito = r.font;
    negrito.setBold(true);
    for (const TPar& p : pares) {
        const QString campo = QString::fromLatin1(p.campo);
        // An empty caption creates no label, which lets a name follow its id on the same line. The
        // pointer itself must not be null, since its first character is read.
        if (*p.rotulo)
            b.addLabel(QStringLiteral("rlTit") + campo + sufixo, {p.x, y0 + p.y, p.wRotulo, 13}, QString::fromUtf8(p.rotulo)).font = negrito;
        ReportControl& v = b.addDBText(QStringLiteral("rl") + campo + sufixo, {p.x + p.wRotulo + 2, y0 + p.y, p.wValor, 13}, campo,
                                       QString::fromLatin1(p.mascara));
        if (p.destaque) {
            v.font = negrito;
            v.color = rel_notas::kNavy;
        }
    }
}

// The note block: title, number, series and type (with status and payment form in the full
// block), the company and supplier lines, the documents, carrier and nature of the operation,
// the dates; the simple block ends with the totals on the right.
ReportBand& BlocoNota(Report& r, const QString& sufixo, const QString& titulo, bool completo)
{
    // Positions are worked out once from this width, so the page orientation has to be settled
    // before the call, as the landscape layout does.
    const qreal largura = TfFormBaseRelatorio::LarguraUtil(r);
    // The heights follow the last row: pairs start at 20 and are 13 high, so the full block ends
    // at 20 + 75 + 13 = 108 and the simple one at 20 + 30 + 13 = 63. A new row needs a taller
    // band.
    ReportBand& b = r.addBand(QStringLiteral("RLBandNota") + sufixo, BandKind::ColumnHeader, completo ? 112 : 72);
    b.borders.bottom = true;
    QFont f = r.font;
    f.setPointSizeF(10);
    f.setBold(true);
    ReportControl& t = b.addLabel(QStringLiteral("rlTituloNota") + sufixo, {0, 2, largura, 16}, titulo);
    t.font = f;
    t.color = rel_notas::kNavy;
    // Left edges of the middle and right columns. Names in the middle are sized from both so that
    // they end 3 before the right column: the supplier's starts at meio + 107 and is direita -
    // meio - 110 wide.
    const qreal meio = 170, direita = largura - 215;
    std::vector<TPar> pares = {
        {"Numero :", "NUMERO", 0, 0, 60, 95},
        {"Série :", "SERIE", 0, 15, 60, 95},
        {"Tipo Operação :", "xTipoOperacao", 0, 30, 80, 75},
        {"Empresa :", "ID_EMPRESA", meio, 0, 70, 30},
        {"", "NOMEFANTASIA_EMP", meio + 105, 0, 0, direita - meio - 110},
        {"Fornecedor:", "ID_FORNECEDOR", meio, 15, 70, 30},
        {"", "NOMEFANTASIA", meio + 105, 15, 0, direita - meio - 110},
        {"CPF:", "CPF", meio, 30, 30, 110},
        {"CNPJ :", "CNPJ", meio + 150, 30, 40, 130},
        {"Data Emissão", "DATA_EMISSAO", direita, 0, 122, 85},
    };
    if (completo) {
        const std::vector<TPar> mais = {
            {"Status -", "xStatusNota", 0, 45, 45, 110},
            {"Forma Pagto.", "xFormaPagamento", 0, 60, 72, 90},
            {"Transportadora :", "ID_TRANSPORTADORA", meio, 45, 92, 30},
            {"", "NOMETRANSPORTADORA", meio + 127, 45, 0, direita - meio - 132},
            {"Natureza da Operação", "ID_CFOP", meio, 60, 118, 50},
            {"", "CFOPCURTA", meio, 75, 0, direita - meio - 5},
            {"Data de Saida/Entrada", "DATA_ENTRADA_SAIDA", direita, 15, 122, 85},
            {"Horas da Saida", "HORA_ENTRADA_SAIDA", direita, 30, 122, 85},
        };
        pares.insert(pares.end(), mais.begin(), mais.end());
    } else {
        // The totals take the places at y 15 and 30 that the exit date and hour use in the full
        // block, so the two sets can't be shown together. They also yield the same control names
        // as the tax block, so a layout with that block needs the full variant.
        pares.push_back({"Valor Total dos Produtos", "VALOR_TOTAL_PRODUTOS", direita, 15, 122, 85, "#,##0.00", true});
        pares.push_back({"Valor Total da Nota", "VALOR_TOTAL_NOTA", direita, 30, 122, 85, "#,##0.00", true});
    }
    Pares(r, b, sufixo, pares, 20);
    return b;
}

// "CALCULO DO IMPOSTO :" over the framed box of two rows of captions and values.
ReportBand& BlocoImposto(Report& r, const QString& sufixo)
{
    const qreal largura = TfFormBaseRelatorio::LarguraUtil(r);
    ReportBand& b = r.addBand(QStringLiteral("RLBandImposto") + sufixo, BandKind::ColumnHeader, 84);
    b.addLabel(QStringLiteral("rlCalculoImposto") + sufixo, {0, 2, 200, 13}, QStringLiteral("CALCULO DO IMPOSTO :")).setBold();
    b.addShape(QStringLiteral("rlCaixaImposto") + sufixo, {0, 17, largura, 64}, ShapeKind::Rectangle);
    // The discount is what the note's total takes off, the note's own and its items'; the
    // surcharge what the note adds to its products.
    const char* const linhas[2][6][2] = {
        {{"Base de Calculo ICMS", "BASE_CALC_ICMS"}, {"Valor do ICMS", "VALOR_ICMS"}, {"Base de Calculo ICMS ST", "BASE_CALC_ICMS_ST"},
         {"Valor ICMS ST", "VALOR_ICMS_ST"}, {"Valor Total dos Produtos", "VALOR_TOTAL_PRODUTOS"}, {"Acréscimo", "VALOR_ACRESCIMO"}},
        {{"Valor do Frete", "VALOR_FRETE"}, {"Valor do Seguro", "VALOR_SEGURO"}, {"Desconto", "DESCONTO_TOTAL_NOTA"},
         {"Outras Desp.Acessórias", "OUTRAS_DESPESAS_ACESSORIAS"}, {"Valor do IPI", "VALOR_IPI"}, {"Valor Total da Nota", "VALOR_TOTAL_NOTA"}}};
    // Six equal cells per row, with 3 left free on each side of the text.
    const qreal w = largura / 6;
    // A row given fewer than six pairs would have null pointers in the rest, and the loop stops at
    // the first of them.
    for (int l = 0; l < 2; ++l)
        for (int c = 0; c < 6 && linhas[l][c][0]; ++c) {
            const QString campo = QString::fromLatin1(linhas[l][c][1]);
            // The rows start at 20 and 51; the second one's values end at 51 + 13 + 13 = 77,
            // inside the box that ends at 81.
            const qreal y = 20 + l * 31;
            QFont pequena = r.font;
            pequena.setPointSizeF(r.font.pointSizeF() - 1);
            pequena.setBold(true);
            b.addLabel(QStringLiteral("rlTit") + campo + sufixo, {c * w + 3, y, w - 6, 12}, QString::fromUtf8(linhas[l][c][0])).font =
                pequena;
            ReportControl& v = b.addDBText(QStringLiteral("rl") + campo + sufixo, {c * w + 3, y + 13, w - 6, 13}, campo, kDinheiro);
            v.alignment = Qt::AlignRight | Qt::AlignTop;
            // Matches the products total and the note total. DESCONTO_TOTAL_NOTA has the words
            // further in, so it stays plain.
            if (campo.startsWith(QLatin1String("VALOR_TOTAL"))) v.setBold().setColor(rel_notas::kNavy);
        }
    return b;
}

// "Soma Quantidade  : " with the quantity sum, and "FATURA :" over the invoice memo when named.
void Sumario(Report& r, const QString& sufixo, const QString& memo)
{
    // The memo argument is the name of the control to create, not its text. Without it the band
    // stays 22 high for the quantity line alone; with it, 56 leaves room for the memo at 38, which
    // may stretch with its lines.
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario") + sufixo, BandKind::Summary, memo.isEmpty() ? 22 : 56);
    s.borders.top = true;
    s.addLabel(QStringLiteral("rlSomaQuantidadeTit") + sufixo, {0, 4, 110, 14}, QStringLiteral("Soma Quantidade  : ")).setBold();
    s.addDBResult(QStringLiteral("rlSomaQuantidade") + sufixo, {112, 4, 90, 14}, QStringLiteral("xItem_Quantidade"), ResultKind::Sum,
                  QStringLiteral("#,##0.00"))
        .setBold();
    if (memo.isEmpty()) return;
    s.addLabel(QStringLiteral("rlFaturaTit") + sufixo, {0, 22, 120, 14}, QStringLiteral("FATURA :")).setBold();
    s.addMemo(memo, {0, 38, TfFormBaseRelatorio::LarguraUtil(r), 14}).autoStretch = true;
}

struct TCol {
    const char* titulo;
    const char* campo;
    const char* mascara;
    qreal largura;
};

// Turns the short tables into report columns, moving the width ahead of the mask. The mask also
// decides the alignment: ITEM_QUANTIDADE has one and goes right, ITEM_CFOP has none and goes left,
// so a figure without a mask would line up as text.
std::vector<TColunaRel> Colunas(const std::vector<TCol>& c)
{
    std::vector<TColunaRel> l;
    for (const TCol& k : c) {
        const QString mask = QString::fromLatin1(k.mascara);
        l.push_back({QString::fromUtf8(k.titulo), QString::fromLatin1(k.campo), k.largura, mask,
                     mask.isEmpty() ? Qt::AlignLeft : Qt::AlignRight});
    }
    return l;
}

}  // namespace rel_nota_fiscal

TfRelNotaFiscal::TfRelNotaFiscal(QObject* owner) : TfFormBaseRelatorio(owner)
{
    namespace rnf = rel_nota_fiscal;
    setObjectName(QStringLiteral("fRelNotaFiscal"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelNotaFiscalItem")));
    // Shared by the three item tables, so a field is formatted alike wherever it appears; unit
    // prices get three decimals, other amounts two.
    const char* q = "#,##0.00";
    const char* unit = "#,##0.000";
    const char* taxa = "0.00%";
    {
        Report& r = RLReport();
        r.setDataSource(&dsRel);
        // Thirteen item columns on a portrait page.
        r.font.setPointSizeF(7);
        rnf::BlocoNota(r, QString(), QStringLiteral("Espelho - Nota Fiscal ( simples conferencia )"), true);
        rnf::BlocoImposto(r, QString());
        AddColunas(r, QStringLiteral("Item"),
                   rnf::Colunas({{"Cód.Produto", "CODIGOBARRA", "", 72}, {"Descrição Produto/Serviços", "DESCRICAOECF", "", 144},
                                 {"NCM/SH", "ITEM_NCM", "", 50}, {"CST", "ITEM_CST", "", 28}, {"CFOP", "ITEM_CFOP", "", 34},
                                 {"Quant.", "ITEM_QUANTIDADE", q, 42}, {"Valor Unit.", "ITEM_VALORUNITARIO", unit, 52},
                                 {"Valor Total", "ITEM_VALORTOTAL", q, 54}, {"B.C. ICMS", "ITEM_BASEICMS", q, 50},
                                 {"Valor ICMS", "ITEM_VALORICMS", q, 54}, {"Valor IPI", "ITEM_VALORIPI", q, 44},
                                 {"ICMS", "ITEM_TAXAICMS", taxa, 38}, {"IPI", "ITEM_TAXAIPI", taxa, 36}}));
        rnf::Sumario(r, QString(), QStringLiteral("rlFaturas"));
    }
    {
        Report& r = AddLayout(QStringLiteral("RLReportConferencia"), QStringLiteral("rlSistema1"), true);
        r.setLandscape();
        r.setDataSource(&dsRel);
        // Hidden to leave the page to the note block. The pointer is tested because the lookup may
        // find no such band.
        if (ReportBand* h = r.findBand(QStringLiteral("RLBandHeaderReportConferencia"))) h->visible = false;
        rnf::BlocoNota(r, QStringLiteral("1"), QStringLiteral("Espelho - Nota Fiscal ( simples conferencia detalhada dos produtos )"),
                       true);
        rnf::BlocoImposto(r, QStringLiteral("1"));
        AddColunas(r, QStringLiteral("Item1"),
                   rnf::Colunas({{"ID.Produto", "ITEM_ID_PRODUTO", "", 52}, {"Cód.Produto", "CODIGOBARRA", "", 80},
                                 {"Ref. Fabricante", "REFFABRICANTE", "", 80}, {"Descrição Produto/Serviços", "DESCRICAOLONGA", "", 230},
                                 {"Quant.", "ITEM_QUANTIDADE", q, 50}, {"Valor Unit.", "ITEM_VALORUNITARIO", unit, 60},
                                 {"Valor Total", "ITEM_VALORTOTAL", q, 62}, {"B.C. ICMS", "ITEM_BASEICMS", q, 60},
                                 {"Valor ICMS", "ITEM_VALORICMS", q, 56}, {"Valor IPI", "ITEM_VALORIPI", q, 52},
                                 {"ICMS", "ITEM_TAXAICMS", taxa, 42}, {"IPI", "ITEM_TAXAIPI", taxa, 40}, {"NCM/SH", "ITEM_NCM", "", 60},
                                 {"CST", "ITEM_CST", "", 32}, {"CFOP", "ITEM_CFOP", "", 40}}));
        rnf::Sumario(r, QStringLiteral("1"), QStringLiteral("RLMemo1"));
    }
    {
        // No tax block here, so the note block is the simple one that carries the totals, and no
        // memo is named, so SetFaturas has nothing to fill in this layout.
        Report& r = AddLayout(QStringLiteral("RLListagemSimples"), QStringLiteral("rlSistema2"));
        r.setDataSource(&dsRel);
        rnf::BlocoNota(r, QStringLiteral("2"), QStringLiteral("Nota Fiscal ( Listagem simples )"), false);
        AddColunas(r, QStringLiteral("Item2"),
                   rnf::Colunas({{"Cód.Produto", "CODIGOBARRA", "", 110}, {"Descrição Produto/Serviços", "DESCRICAOECF", "", 340},
                                 {"Quant.", "ITEM_QUANTIDADE", q, 80}, {"Valor Unit.", "ITEM_VALORUNITARIO", unit, 90},
                                 {"Valor Total", "ITEM_VALORTOTAL", q, 90}}));
        rnf::Sumario(r, QStringLiteral("2"), QString());
    }
}

void TfRelNotaFiscal::SetFaturas(const QStringList& linhas)
{
    // Keeps the lines for Faturas() and replaces the contents of both memos, so a second call
    // doesn't append. The two names must match those given to Sumario in the constructor.
    faturas_ = linhas;
    RLReport().control(QStringLiteral("rlFaturas")).lines = linhas;
    RLReportConferencia().control(QStringLiteral("RLMemo1")).lines = linhas;
}
