/*
 * Builds four printable layouts of one service order in the constructor and lets Imprime print the
 * chosen one. The helpers of rel_ordem_servico draw the blocks the layouts have in common, at
 * fixed coordinates and with names made from the fields, so that later steps can find the controls
 * again. Imprime selects the rows, asks for the form, builds it, fills the company labels and
 * opens the preview, in that order. Logos and the administrative figures are set in beforePrint
 * handlers, so they follow the state at print time.
 */
#include "reports/uRelOrdemServico.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>

#include "data/SqlFragment.h"
#include "platform/Money.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"
#include "data/reports/uDMRelClient.h"
#include "formparts/uParamRelDinamico.h"
#include "shell/base/FormBaseHooks.h"

namespace rel_ordem_servico {

// A money field of the row the layout prints (0 when empty).
Money ValorCampo(const Report& r, const char* campo)
{
    // A value that already holds Money is returned as it is, without the detour through double.
    // Other types are converted, and text that is no number counts as 0.
    const QVariant v = r.field(QString::fromLatin1(campo));
    if (v.isNull() || !v.isValid()) return Money();
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>();
    return Money::fromDouble(v.toDouble());
}

// The picture of the logo file; none when the file is missing or unreadable.
QImage Logotipo()
{
    // The path is read on each call, so a change made through ArquivoLogotipo counts from the next
    // print on. QImage gives a null image for a file it cannot decode.
    const QString arquivo = TfRelOrdemServico::ArquivoLogotipo();
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo)) return QImage();
    return QImage(arquivo);
}

// One caption and value pair: the caption takes wc from x, and the value follows directly with
// width wv. An empty caption goes with wc 0, so the value starts at x itself. The strings are
// plain pointers and must outlive the list, as the literals used here do.
struct TCampo {
    const char* caption;
    const char* field;
    qreal x, y, wc, wv;
    const char* mask;
};

// Names the controls rlCap plus field and RLDB plus field, so a field listed twice in one band
// would give two controls the same name. The ID entry with x 0, wc 60 and wv 70 puts its caption
// at 0 to 60 and its value at 60 to 130.
void Campos(ReportBand& b, const std::vector<TCampo>& campos)
{
    for (const TCampo& c : campos) {
        const QString field = QString::fromLatin1(c.field);
        if (c.caption && *c.caption) b.addLabel(QStringLiteral("rlCap") + field, {c.x, c.y, c.wc, 13}, QString::fromUtf8(c.caption));
        b.addDBText(QStringLiteral("RLDB") + field, {c.x + c.wc, c.y, c.wv, 13}, field, QString::fromLatin1(c.mask)).setBold();
    }
}

// The company labels of a header set: `s` is "", "X" or "Y".
void LabelsEmpresa(ReportBand& b, const QString& s, qreal x, qreal w)
{
    QFont grande;
    grande.setPointSizeF(11);
    grande.setBold(true);
    // The four captions start empty and PreencheEmpresa finds them by these names, so a name or
    // suffix changed here has to change there too.
    b.addLabel(QStringLiteral("rlRazaoSocial") + s, {x, 4, w, 16}, QString()).font = grande;
    b.addLabel(QStringLiteral("rlNomeFantasia") + s, {x, 22, w, 13}, QString()).setBold();
    b.addLabel(QStringLiteral("rlEndereco") + s, {x, 36, w, 13}, QString());
    b.addLabel(QStringLiteral("rlSiteEmail") + s, {x, 50, w, 13}, QString());
}

// The order and client block, below the title `titulo`; `comissao` adds the commission rate,
// `ie` the client's state registration.
void BlocoOrdem(ReportBand& b, qreal w, const QString& titulo, bool comissao, bool ie)
{
    ReportControl& t = b.addLabel(QStringLiteral("rlTituloOS"), {0, 4, w, 16}, titulo);
    t.setBold();
    t.alignment = Qt::AlignHCenter | Qt::AlignTop;
    // Rows lie 14 apart from y 24 to y 150, so the last one ends at 163, inside the 168 high bands
    // the callers create; one more row needs higher bands in all four layouts. RAZAO takes the
    // rest of the width: its value starts at 465 and ends 5 short of w.
    std::vector<TCampo> campos = {
        {"Numero :", "ID", 0, 24, 60, 70, ""},
        {"Data :", "DATA", 140, 24, 40, 80, ""},
        {"Horas :", "HORA", 270, 24, 45, 70, ""},
        {"Status -", "xFechado", 400, 24, 45, 120, ""},
        {"Nº Orçamento :", "NUM_ORCAMENTO", 0, 38, 90, 80, ""},
        {"Cliente :", "ID_CLIENTE", 0, 52, 60, 50, ""},
        {"", "NOMECLIENTE", 110, 52, 0, 300, ""},
        {"Razão:", "RAZAO", 420, 52, 45, w - 470, ""},
        {"CPF :", "CPF", 0, 66, 60, 120, ""},
        {"CNPJ :", "CNPJ", 200, 66, 45, 140, ""},
        {"Endereço:", "ENDERECO", 0, 80, 60, 250, ""},
        {"", "ENDERECONUM", 312, 80, 0, 50, ""},
        {"", "COMPLEMENTO", 366, 80, 0, 150, ""},
        {"Cidade:", "CIDADE", 0, 94, 60, 180, ""},
        {"UF:", "UF", 250, 94, 25, 30, ""},
        {"CEP:", "CEP", 320, 94, 30, 80, ""},
        {"Fone:", "FONECLIENTE1", 0, 108, 60, 110, ""},
        {"", "FONECLIENTE2", 175, 108, 0, 110, ""},
        {"Forma Pagamento :", "ID_FORMAPAGAMENTO", 0, 122, 110, 40, ""},
        {"", "FORMADEPAGAMENTO", 152, 122, 0, 160, ""},
        {"Desconto :", "DESCONTOFP", 320, 122, 65, 60, "0.00 %"},
        {"Acréscimo :", "ACRESCIMOFP", 450, 122, 70, 60, "0.00 %"},
        {"CFOP :", "ID_CFOP", 0, 136, 60, 50, ""},
        {"", "DESCRICAOCFOP", 112, 136, 0, 300, ""},
        {"Vendedor :", "NOMEVENDEDOR", 0, 150, 60, 250, ""},
    };
    // Both extras fill gaps in existing rows: COMISSAO starts at 320, right of the salesperson's
    // value that ends at 310, and IE at 400, right of the CNPJ that ends at 385.
    if (comissao) campos.push_back({"Comissão :", "COMISSAO", 320, 150, 65, 60, "0.00 %"});
    if (ie) campos.push_back({"IE:", "IE", 400, 66, 25, 120, ""});
    Campos(b, campos);
}

ReportBand& Cabecalho(Report& r, const QString& nome, qreal altura)
{
    ReportBand& b = r.addBand(nome, BandKind::Title, altura);
    b.borders.bottom = true;
    return b;
}

// Caption and value pairs of a summary, right-aligned in a column from x.
void Totais(ReportBand& b, qreal x, qreal y, const std::vector<std::pair<const char*, const char*>>& pares)
{
    // A pair is 212 wide, 110 for the caption, a gap of 2 and 100 for the value, so callers pass w
    // - 212 to end at the right edge. Five pairs from y 4 bring y to 74, where the callers put the
    // quantity.
    for (const auto& [caption, field] : pares) {
        b.addLabel(QStringLiteral("rlCapTot") + QString::fromLatin1(field), {x, y, 110, 13}, QString::fromUtf8(caption));
        b.addDBText(QStringLiteral("RLDBTot") + QString::fromLatin1(field), {x + 112, y, 100, 13}, QString::fromLatin1(field),
                    QStringLiteral("#,##0.00"))
            .setBold()
            .alignment = Qt::AlignRight | Qt::AlignTop;
        y += 14;
    }
}

// Adds two memos side by side with a gap of 8; w is the width of one, so 200 makes the pair 408
// wide. The names are the same in the four layouts, so whoever fills them has to go through the
// right Report.
void Memos(ReportBand& b, qreal x, qreal w)
{
    b.addMemo(QStringLiteral("rlMemoFatura"), {x, 4, w, 13}, {QStringLiteral("Vencimento  Parcela   Valor  ")}).autoStretch = true;
    b.addMemo(QStringLiteral("RLMemoPagamentos"), {x + w + 8, 4, w, 13}).autoStretch = true;
}

}  // namespace rel_ordem_servico

namespace ros = rel_ordem_servico;

// The reference leads to one static string shared by all forms, so an assignment redirects the
// logo for each of them. The default is worked out on the first call, which has to come after the
// QCoreApplication exists, since applicationDirPath depends on it.
QString& TfRelOrdemServico::ArquivoLogotipo()
{
    static QString arquivo = QCoreApplication::applicationDirPath() + QStringLiteral("/imagens/logotipo.jpg");
    return arquivo;
}

// A cost above the net total gives a negative figure: 80 less 100 shows a loss of 20.
QString TfRelOrdemServico::TextoLucro(const Money& liquido, const Money& custo)
{
    return FormatCurr(QStringLiteral("#,##0.00"), liquido - custo);
}

QString TfRelOrdemServico::TextoMargem(const Money& liquido, const Money& custo)
{
    return FormatCurr(QStringLiteral("0.00 %"), TDMRelClient::VariacaoPercentual(liquido, custo));
}

// The rate is a percentage, not a fraction: a net total of 250 at a rate of 3 gives 7.50. Rounding
// comes before formatting, so half a cent is rounded by this rule and not left to FormatCurr.
QString TfRelOrdemServico::TextoComissao(const Money& liquido, const Money& taxaComissao)
{
    return FormatCurr(QStringLiteral("0.00"), liquido.percent(taxaComissao).roundedHalfUp(2));
}

// Creates all four layouts, though a print uses one. The print handlers capture references to
// bands and controls and use them long after the constructor has returned, so those objects must
// keep their address for the life of the form.
TfRelOrdemServico::TfRelOrdemServico(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelOrdemServico"));
    // Without the report module the form can still be built, just with no rows behind it.
    dsRel.SetDataSet(DMRelClient ? DMRelClient->cdsRelOSItem : nullptr);

    // ---- commercial form 1: its own header with the logo and the company labels
    Report& c1 = RLReport();
    // Hidden so that it does not print along with this layout's own header; a base form without
    // the band is accepted.
    if (ReportBand* base = c1.findBand(QStringLiteral("RLBandHeaderBase"))) base->visible = false;
    const qreal w = LarguraUtil(c1);
    ReportBand& h1 = ros::Cabecalho(c1, QStringLiteral("RLBandLogo1"), 70);
    ReportControl& logo1 = h1.addImage(QStringLiteral("RLImageLogo1"), {0, 2, 110, 64});
    logo1.stretch = true;
    ros::LabelsEmpresa(h1, QString(), 120, w - 120);
    h1.beforePrint = [&logo1](bool&) { logo1.image = ros::Logotipo(); };
    ReportBand& o1 = c1.addBand(QStringLiteral("RLBandOrdem1"), BandKind::Title, 168);
    ros::BlocoOrdem(o1, w, QStringLiteral("Ordem de Serviço -- ( Não é um Documento Fiscal )"), false, false);
    AddColunas(c1, QStringLiteral("C1"),
               {{QStringLiteral("Cód.Barra"), QStringLiteral("CODBAR"), 100},
                {QStringLiteral("Descrição"), QStringLiteral("DESCRICAOLONGA"), 300},
                {QStringLiteral("Quantidade"), QStringLiteral("QUANTIDADE"), 80, QString(), Qt::AlignRight},
                {QStringLiteral("Preço Unitário"), QStringLiteral("xPrecoMascara"), 110, QStringLiteral("#,##0.00"), Qt::AlignRight},
                {QStringLiteral("Sub-Total"), QStringLiteral("xSubTotal"), 110, QStringLiteral("#,##0.00"), Qt::AlignRight}});
    // AddColunas must have run first, as this band comes from it and carries its C1 prefix. Height
    // 30 opens a second line at y 15 for the service description, which starts at 100, the width
    // of the barcode column, and grows with its text.
    ReportBand& d1 = c1.band(QStringLiteral("RLBandDetalheC1"));
    d1.height = 30;
    d1.addDBMemo(QStringLiteral("RLDBMemoDescricaoServico"), {100, 15, w - 100, 13}, QStringLiteral("DESCRICAOSERVICO")).autoStretch = true;
    ReportBand& s1 = c1.addBand(QStringLiteral("RLBandSumario1"), BandKind::Summary, 60);
    s1.borders.top = true;
    ros::Memos(s1, 0, 200);
    ros::Totais(s1, w - 212, 4, {{"Total OS", "TOTALLIQUIDO"}, {"Troco", "TROCO"}});
    // The first free row below two totals: 4 + 2 * 14 = 32.
    s1.addLabel(QStringLiteral("rlCapQuant1"), {w - 212, 32, 110, 13}, QStringLiteral("Quant.Serviço"));
    s1.addDBResult(QStringLiteral("rlQuantServico1"), {w - 100, 32, 100, 13}, QStringLiteral("QUANTIDADE")).alignment =
        Qt::AlignRight | Qt::AlignTop;

    // ---- commercial form 2: the "X" labels, the item rates
    Report& c2 = AddLayout(QStringLiteral("RelImpAdminXX"), QStringLiteral("rlSistema2"));
    c2.setDataSource(&dsRel);
    // Reaches only the bands present at this point, so a page header added later would show.
    for (auto& b : c2.bands)
        if (b->kind == BandKind::PageHeader) b->visible = false;
    ReportBand& h2 = ros::Cabecalho(c2, QStringLiteral("RLBandLogo2"), 70);
    ReportControl& logo2 = h2.addImage(QStringLiteral("RLImageLogoMascarado"), {0, 2, 110, 64});
    logo2.stretch = true;
    ros::LabelsEmpresa(h2, QStringLiteral("X"), 120, w - 120);
    c2.beforePrint = [&logo2](bool&) { logo2.image = ros::Logotipo(); };
    ReportBand& o2 = c2.addBand(QStringLiteral("RLBandOrdem2"), BandKind::Title, 168);
    ros::BlocoOrdem(o2, w, QStringLiteral("Ordem de Serviço -- ( Não é um Documento Fiscal )"), false, false);
    AddColunas(c2, QStringLiteral("C2"),
               {{QStringLiteral("Cód.Barra"), QStringLiteral("CODBAR"), 90},
                {QStringLiteral("Descrição"), QStringLiteral("DESCRICAOLONGA"), 220},
                {QStringLiteral("Quantidade"), QStringLiteral("QUANTIDADE"), 70, QString(), Qt::AlignRight},
                {QStringLiteral("Preço Unitário"), QStringLiteral("PRECO"), 90, QStringLiteral("#,##0.00"), Qt::AlignRight},
                {QStringLiteral("Taxa Acresc."), QStringLiteral("TAXAACRESCIMO_1"), 75, QStringLiteral("0.00%"), Qt::AlignRight},
                {QStringLiteral("Taxa Desc."), QStringLiteral("TAXADESCONTO_1"), 75, QStringLiteral("0.00%"), Qt::AlignRight},
                {QStringLiteral("Sub-Total"), QStringLiteral("xSubTotal"), 90, QStringLiteral("#,##0.00"), Qt::AlignRight}});
    ReportBand& s2 = c2.addBand(QStringLiteral("RLBandSumario2"), BandKind::Summary, 100);
    s2.borders.top = true;
    ros::Memos(s2, 0, 200);
    ros::Totais(s2, w - 212, 4,
                {{"Total Bruto", "TOTALBRUTO"}, {"Taxa Acréscimo", "TAXAACRESCIMO"}, {"Taxa Desconto", "TAXADESCONTO"},
                 {"Total Líquido", "TOTALLIQUIDO"}, {"Troco", "TROCO"}});
    s2.addLabel(QStringLiteral("rlCapQuant2"), {w - 212, 74, 110, 13}, QStringLiteral("Quant.Serviços"));
    s2.addDBResult(QStringLiteral("rlQuantServico2"), {w - 100, 74, 100, 13}, QStringLiteral("QUANTIDADE")).alignment =
        Qt::AlignRight | Qt::AlignTop;

    // ---- the administrative analysis, landscape, under the company header
    Report& a = AddLayout(QStringLiteral("RLReportAdmin"), QStringLiteral("rlSistema3"));
    // Turning comes before measuring: LarguraUtil has to see the landscape page, or the blocks
    // placed from wa would be laid out for the narrow one.
    a.setLandscape();
    a.setDataSource(&dsRel);
    const qreal wa = LarguraUtil(a);
    ReportBand& oa = a.addBand(QStringLiteral("RLBandOrdemAdmin"), BandKind::Title, 168);
    ros::BlocoOrdem(oa, wa, QStringLiteral("Análise Administrativa da Ordem de Serviço -- ( Não é um Documento Fiscal )"), true, false);
    AddColunas(a, QStringLiteral("Adm"),
               {{QStringLiteral("Cód.Barra"), QStringLiteral("CODBAR"), 90},
                {QStringLiteral("Descrição curta"), QStringLiteral("DESCRICAOECF"), 150},
                {QStringLiteral("Quantidade"), QStringLiteral("QUANTIDADE"), 72, QString(), Qt::AlignRight},
                {QStringLiteral("Preço Unitário"), QStringLiteral("PRECO"), 95, QStringLiteral("#,##0.00"), Qt::AlignRight},
                {QStringLiteral("Taxa Acresc."), QStringLiteral("TAXAACRESCIMO_1"), 78, QStringLiteral("0.00%"), Qt::AlignRight},
                {QStringLiteral("Taxa Desc."), QStringLiteral("TAXADESCONTO_1"), 70, QStringLiteral("0.00%"), Qt::AlignRight},
                {QStringLiteral("Sub-Total"), QStringLiteral("xSubTotal"), 80, QStringLiteral("#,##0.00"), Qt::AlignRight},
                {QStringLiteral("Markup"), QStringLiteral("xMarkup"), 65, QStringLiteral("0.00 %"), Qt::AlignRight},
                {QStringLiteral("Pr.Custo"), QStringLiteral("PRECOCUSTO"), 75, QStringLiteral("#,##0.00"), Qt::AlignRight},
                {QStringLiteral("Sub-Total Custo"), QStringLiteral("xTotalPrCusto"), 100, QStringLiteral("#,##0.00"), Qt::AlignRight},
                {QStringLiteral("Margem"), QStringLiteral("xMargemVendida"), 65, QStringLiteral("0.00 %"), Qt::AlignRight},
                {QStringLiteral("Lucro"), QStringLiteral("xLucro"), 80, QStringLiteral("#,##0.00"), Qt::AlignRight}});
    ReportBand& sa = a.addBand(QStringLiteral("RLBandSumarioAdmin"), BandKind::Summary, 100);
    sa.borders.top = true;
    ros::Memos(sa, 0, 220);
    // The band has three columns: memos from 0 to 448, totals from wa - 470 to wa - 258 and
    // figures from wa - 240 to wa - 18. They stay apart as long as wa is above 918.
    ros::Totais(sa, wa - 470, 4,
                {{"Total Bruto", "TOTALBRUTO"}, {"Taxa Acréscimo", "TAXAACRESCIMO"}, {"Taxa Desconto", "TAXADESCONTO"},
                 {"Total Líquido", "TOTALLIQUIDO"}, {"Troco", "TROCO"}});
    sa.addLabel(QStringLiteral("rlCapQuantAdmin"), {wa - 470, 74, 110, 13}, QStringLiteral("Quant.Serviços"));
    sa.addDBResult(QStringLiteral("rlQuantServicoAdmin"), {wa - 358, 74, 100, 13}, QStringLiteral("QUANTIDADE")).alignment =
        Qt::AlignRight | Qt::AlignTop;
    const qreal xr = wa - 240;
    sa.addLabel(QStringLiteral("rlCapTotalCusto"), {xr, 4, 120, 13}, QStringLiteral("Total Custo"));
    // Sums the cost over the item rows. The handler below reads this result, so the control is
    // needed for more than its own printed value.
    ReportControl& custo = sa.addDBResult(QStringLiteral("rlTotalCusto"), {xr + 122, 4, 100, 13}, QStringLiteral("xTotalPrCusto"),
                                          ResultKind::Sum, QStringLiteral("#,##0.00"));
    custo.alignment = Qt::AlignRight | Qt::AlignTop;
    auto figura = [&sa, xr](const char* caption, const char* nome, qreal y) -> ReportControl& {
        sa.addLabel(QStringLiteral("rlCap") + QString::fromLatin1(nome), {xr, y, 120, 13}, QString::fromUtf8(caption));
        ReportControl& c = sa.addLabel(QString::fromLatin1(nome), {xr + 122, y, 100, 13}, QString());
        c.setBold();
        c.alignment = Qt::AlignRight | Qt::AlignTop;
        return c;
    };
    ReportControl& margem = figura("Margem média", "RLMargem", 18);
    ReportControl& comissao = figura("Valor Comissão:", "rlValorComissao", 32);
    ReportControl& lucro = figura("Total Lucro :", "rlLucro", 46);
    // From the net total and the cost summed in this band.
    sa.beforePrint = [&a, &custo, &margem, &comissao, &lucro](bool&) {
        // TOTALLIQUIDO and COMISSAO come from the current row, which is enough because Imprime
        // selects the rows of a single order.
        const Money liquido = ros::ValorCampo(a, "TOTALLIQUIDO");
        // The sum is complete here because a summary band prints after the item rows; read
        // earlier, it would lack the items still to come. With 150 net and a cost of 100 the
        // profit shows 50.
        const Money total = custo.resultMoney();
        lucro.caption = TextoLucro(liquido, total);
        margem.caption = TextoMargem(liquido, total);
        comissao.caption = TextoComissao(liquido, ros::ValorCampo(a, "COMISSAO"));
    };

    // ---- the receipt: the "Y" labels and the company block
    Report& rc = AddLayout(QStringLiteral("RLReportRecibo"), QStringLiteral("rlSistema4"));
    rc.setDataSource(&dsRel);
    // 14 higher than the headers of the commercial forms, to fit the I.M. line at y 66.
    ReportBand& hr = ros::Cabecalho(rc, QStringLiteral("RLBandLogoRecibo"), 84);
    ReportControl& logo4 = hr.addImage(QStringLiteral("RLImage4"), {0, 2, 110, 64});
    logo4.stretch = true;
    ros::LabelsEmpresa(hr, QStringLiteral("Y"), 120, w - 120);
    hr.addLabel(QStringLiteral("rlCapInscricaoMunicipal"), {120, 66, 50, 13}, QStringLiteral("I.M. :"));
    ReportControl& im = hr.addLabel(QStringLiteral("rlInscricaoMunicipal"), {172, 66, 200, 13}, QString());
    // Read from the company data at print time, so PreencheEmpresa does not have to fill this
    // label.
    im.beforePrint = [](QString& text, bool&) { text = CampoEmpresa(QStringLiteral("INSCRICAO_MUNICIPAL")); };
    rc.beforePrint = [&logo4](bool&) { logo4.image = ros::Logotipo(); };
    ReportBand& orc = rc.addBand(QStringLiteral("RLBandOrdemRecibo"), BandKind::Title, 168);
    ros::BlocoOrdem(orc, w, QStringLiteral("RECIBO"), false, true);
    AddColunas(rc, QStringLiteral("Rec"),
               {{QStringLiteral("Descrição"), QStringLiteral("DESCRICAOLONGA"), 330},
                {QStringLiteral("Quantidade"), QStringLiteral("QUANTIDADE"), 80, QString(), Qt::AlignRight},
                {QStringLiteral("Preço Unitário"), QStringLiteral("xPrecoMascara"), 110, QStringLiteral("#,##0.00"), Qt::AlignRight},
                {QStringLiteral("Sub-Total"), QStringLiteral("xSubTotal"), 110, QStringLiteral("#,##0.00"), Qt::AlignRight}});
    ReportBand& sr = rc.addBand(QStringLiteral("RLBandSumarioRecibo"), BandKind::Summary, 90);
    sr.borders.top = true;
    ros::Memos(sr, 0, 200);
    ros::Totais(sr, w - 212, 4,
                {{"Total Bruto", "TOTALBRUTO"}, {"Taxa Acréscimo", "TAXAACRESCIMO"}, {"Taxa Desconto", "TAXADESCONTO"},
                 {"Total Líquido", "TOTALLIQUIDO"}, {"Troco", "TROCO"}});
}

// Builds the texts once and writes them into the headers of three layouts. The administrative one
// is left out because it has no LabelsEmpresa labels to fill. It has to run before the preview, or
// these labels print empty.
void TfRelOrdemServico::PreencheEmpresa()
{
    // "street, number - district - CEP - state", leaving out the parts the company lacks.
    QString endereco = CampoEmpresa(QStringLiteral("ENDERECO"));
    const QString numero = CampoEmpresa(QStringLiteral("ENDERECONUM"));
    // A separator goes in only when something stands before it, so missing parts leave no stray
    // comma or dash: with just BAIRRO "Centro" and UF "SP" the result is "Centro - SP".
    if (!numero.isEmpty()) endereco += (endereco.isEmpty() ? QString() : QStringLiteral(", ")) + numero;
    for (const char* c : {"BAIRRO", "CEP", "UF"}) {
        const QString parte = CampoEmpresa(QString::fromLatin1(c));
        if (!parte.isEmpty()) endereco += (endereco.isEmpty() ? QString() : QStringLiteral(" - ")) + parte;
    }
    QString site = CampoEmpresa(QStringLiteral("SITE"));
    const QString email = CampoEmpresa(QStringLiteral("EMAIL1"));
    if (!email.isEmpty()) site = site.isEmpty() ? email : site + QStringLiteral(" - ") + email;
    for (Report* r : {&RLReport(), &RelImpAdminXX(), &RLReportRecibo()}) {
        // The suffix must match the one each layout passed to LabelsEmpresa.
        const QString s = r == &RLReport() ? QString() : r == &RelImpAdminXX() ? QStringLiteral("X") : QStringLiteral("Y");
        r->control(QStringLiteral("rlRazaoSocial") + s).caption = CampoEmpresa(QStringLiteral("RAZAOSOCIAL"));
        r->control(QStringLiteral("rlNomeFantasia") + s).caption = CampoEmpresa(QStringLiteral("NOMEFANTASIA"));
        r->control(QStringLiteral("rlEndereco") + s).caption = endereco;
        r->control(QStringLiteral("rlSiteEmail") + s).caption = site;
    }
}

// Selects before it asks, so an order without items never reaches the choice, and builds the form
// only once a layout is chosen.
void TfRelOrdemServico::Imprime(QWidget* owner, int idOrdemServico)
{
    TDMRelClient& rel = RelClient();
    // The order's ID travels as a bound parameter. The selection wants a date range too, so the
    // range is made wide enough, 1900 to 9999, to leave the ID as the condition that decides.
    rel.SelecionaRelOSItem(SqlFragment(QStringLiteral(" and O.ID = ? "), {idOrdemServico}), QDate(1900, 1, 1), QDate(9999, 12, 31));
    if (!rel.cdsRelOSItem->Active() || rel.cdsRelOSItem->IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro foi localizado para o relatório."));
        return;
    }
    const int escolha = TfParamRelDinamico::Escolhe(owner, {QStringLiteral("Impressão Comercial modelo 1"), QStringLiteral("Impressão Comercial modelo 2"),
                                                            QStringLiteral("Impressão Administrativa"), QStringLiteral("Impressão de Recibo")});
    if (escolha < 0) return;
    // The form lives on the stack and goes away when Imprime returns, so the preview must be
    // finished by the time Preview comes back.
    TfRelOrdemServico f(owner);
    f.PreencheEmpresa();
    // Same order as the options offered above, because the answer is used as the index. A new
    // option needs an entry in both lists and a higher bound in the check below.
    Report* layouts[] = {&f.RLReport(), &f.RelImpAdminXX(), &f.RLReportAdmin(), &f.RLReportRecibo()};
    if (escolha < 4) f.Preview(*layouts[escolha], owner);
}
