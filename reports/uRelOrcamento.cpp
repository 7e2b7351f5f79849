/*
 * Builds three prints of one quote from a single layout routine, monta, which runs once per report
 * with a name suffix and a Tipo that selects bands, columns and totals. The three reports share
 * the data source dsRel, so they walk the same quote items. Control names end in "", "X" or "Y",
 * and EscreveEmpresa and carregaLogo rebuild those names to reach the company band of each report.
 * The logo is loaded from disk just before a report prints, while the company texts have to be
 * written beforehand.
 */
#include "reports/uRelOrcamento.h"

#include <QDir>
#include <QFile>

#include "platform/IniFile.h"

namespace rel_orcamento {

// Used for two of the three prints; the administrative one has its own title in monta.
const QString kTitulo = QStringLiteral("Orçamento de Venda -- ( Não é um Documento Fiscal )");

// A caption and a field of the quote, side by side.
void par(ReportBand& b, const QString& s, int& n, const QString& caption, const QString& campo, qreal x, qreal y, qreal wc,
         qreal wv, const QString& mascara = QString())
{
    // The counter goes up before use, so numbering starts at 1. Captions are named by number and
    // fields by their field name: suffix "X", first call, field "ID" gives "rlCapOrcX1" and
    // "RLDBOrcXID". Using the same field twice in one report would therefore repeat a control
    // name.
    ++n;
    b.addLabel(QStringLiteral("rlCapOrc%1%2").arg(s).arg(n), {x, y, wc, 13}, caption);
    b.addDBText(QStringLiteral("RLDBOrc%1%2").arg(s, campo), {x + wc, y, wv, 13}, campo, mascara);
}

}  // namespace rel_orcamento

using namespace rel_orcamento;

TfRelOrcamento::TfRelOrcamento(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelOrcamento"));
    // All three layouts read this source, so changing its data set changes every print of the
    // form.
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelOrcamentoItem")));
    // The commercial print has no company band of the base: it carries its own, hidden.
    RLReport().band(QStringLiteral("RLBandHeaderBase")).visible = false;
    // The main report takes the empty suffix, so its controls keep their plain names.
    monta(RLReport(), QString(), Tipo::Comercial);
    Report& adm = AddLayout(QStringLiteral("RLReportAdmin"), QStringLiteral("rlSistemaX"));
    // The orientation is set before monta runs, because monta measures the usable width once and
    // places the totals from the right edge with it. The administrative columns add up to 987,
    // against 692 for the commercial ones.
    adm.setLandscape();
    adm.setDataSource(&dsRel);
    // The band that comes with the added layout is hidden because monta adds a company band of its
    // own.
    adm.band(QStringLiteral("RLBandHeaderReportAdmin")).visible = false;
    monta(adm, QStringLiteral("X"), Tipo::Administrativo);
    Report& cli = AddLayout(QStringLiteral("RLRelOrcCli"), QStringLiteral("rlSistemaY"));
    cli.setDataSource(&dsRel);
    cli.band(QStringLiteral("RLBandHeaderRelOrcCli")).visible = false;
    monta(cli, QStringLiteral("Y"), Tipo::Cliente);
    // The footers of the other two carry the system line of the base (rlSistemaX, rlSistemaY).
    RLReport().beforePrint = [this](bool&) { RLReportBeforePrint(); };
    // The handlers capture this form, so it must outlive any printing of its reports. They leave
    // the bool argument untouched and only refresh the logo.
    adm.beforePrint = [this](bool&) { RLReportAdminBeforePrint(); };
    cli.beforePrint = [this](bool&) { RLRelOrcCliBeforePrint(); };
}

// Adds the bands of one layout to r. The suffix s must be the one EscreveEmpresa and carregaLogo
// use for that report, since both look controls up by the names formed here.
void TfRelOrcamento::monta(Report& r, const QString& s, Tipo tipo)
{
    const QString m = QStringLiteral("#,##0.00"), pc = QStringLiteral("0.00 %");
    const qreal largura = LarguraUtil(r);
    // The company band the opener fills.
    ReportBand& emp = r.addBand(QStringLiteral("RLBandEmpresa") + s, BandKind::PageHeader, 70);
    emp.borders.bottom = true;
    // The commercial layout gets the band too, although hidden, because the company texts and the
    // logo are written to all three layouts by control name.
    emp.visible = tipo != Tipo::Comercial;
    emp.addImage(QStringLiteral("rlLogo") + s, {0, 2, 90, 60}).stretch = true;
    // Works on a copy of the report's font, so the bold 10 point setting stays with the company
    // name.
    QFont negrito = r.font;
    negrito.setBold(true);
    negrito.setPointSizeF(10);
    emp.addLabel(QStringLiteral("rlRazaoSocial") + s, {100, 2, largura - 100, 16}, QString()).font = negrito;
    emp.addLabel(QStringLiteral("rlNomeFantasia") + s, {100, 20, largura - 100, 14}, QString());
    emp.addLabel(QStringLiteral("rlEndereco") + s, {100, 36, largura - 100, 14}, QString());
    emp.addLabel(QStringLiteral("rlSiteEmail") + s, {100, 52, largura - 100, 14}, QString());

    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo") + s, QStringLiteral("rlTitulo") + s,
                              tipo == Tipo::Administrativo
                                  ? QStringLiteral("Análise Administrativa do Orçamento de Venda -- ( Não é um Documento Fiscal )")
                                  : kTitulo);
    // The lowest row, the ICMS rate at 86, ends at 99. It appears in the administrative print
    // only, but the height is the same for all.
    t.height = 110;
    int n = 0;
    par(t, s, n, QStringLiteral("Numero :"), QStringLiteral("ID"), 0, 22, 50, 60);
    par(t, s, n, QStringLiteral("Data :"), QStringLiteral("DATA"), 130, 22, 35, 70);
    par(t, s, n, QStringLiteral("Horas :"), QStringLiteral("HORA"), 250, 22, 40, 60);
    par(t, s, n, QStringLiteral("Status -"), QStringLiteral("xFechado"), 370, 22, 45, 130);
    par(t, s, n, QStringLiteral("Nº da Cotação :"), QStringLiteral("NUM_COTACAO"), 530, 22, 80, 150);
    par(t, s, n, QStringLiteral("Cliente :"), QStringLiteral("ID_CLIENTE"), 0, 38, 50, 40);
    // The client's name stands beside the id without a caption of its own, so it is added
    // directly: the id field ends at 50 + 40 = 90 and the name starts at 95. The payment form and
    // the CFOP description follow the same pattern.
    t.addDBText(QStringLiteral("RLDBOrc%1NOMECLIENTE").arg(s), {95, 38, 300, 13}, QStringLiteral("NOMECLIENTE"));
    par(t, s, n, QStringLiteral("CPF :"), QStringLiteral("CPF"), 400, 38, 30, 110);
    par(t, s, n, QStringLiteral("CNPJ :"), QStringLiteral("CNPJ"), 545, 38, 35, 130);
    par(t, s, n, QStringLiteral("Forma de Pagamento :"), QStringLiteral("ID_FORMAPAGAMENTO"), 0, 54, 110, 30);
    t.addDBText(QStringLiteral("RLDBOrc%1FORMADEPAGAMENTO").arg(s), {145, 54, 200, 13}, QStringLiteral("FORMADEPAGAMENTO"));
    par(t, s, n, QStringLiteral("Desconto :"), QStringLiteral("DESCONTOFP"), 360, 54, 55, 60, pc);
    par(t, s, n, QStringLiteral("Acréscimo :"), QStringLiteral("ACRESCIMOFP"), 480, 54, 60, 60, pc);
    par(t, s, n, QStringLiteral("CFOP :"), QStringLiteral("ID_CFOP"), 0, 70, 40, 50);
    t.addDBText(QStringLiteral("RLDBOrc%1DESCRICAOCFOP").arg(s), {95, 70, 400, 13}, QStringLiteral("DESCRICAOCFOP"));
    if (tipo == Tipo::Administrativo) par(t, s, n, QStringLiteral("ICMS :"), QStringLiteral("ICMS_APLICADA"), 0, 86, 40, 60, m);

    std::vector<TColunaRel> colunas{{QStringLiteral("Cód.Barra"), QStringLiteral("CODBAR"), 95},
                                    {QStringLiteral("Descrição"), QStringLiteral("DESCRICAOECF"), 180},
                                    {QStringLiteral("Quantidade"), QStringLiteral("QUANTIDADE"), 72, QStringLiteral("0"), Qt::AlignRight}};
    // The client's print shows one unit price and leaves out the surcharge and discount rates, so
    // it reads a different price field from the other two.
    if (tipo == Tipo::Cliente) {
        colunas.push_back({QStringLiteral("Preço Unitário"), QStringLiteral("xPrecoMascara"), 100, m, Qt::AlignRight});
    } else {
        colunas.push_back({QStringLiteral("Preço Unitário"), QStringLiteral("PRECO"), 100, m, Qt::AlignRight});
        colunas.push_back({QStringLiteral("Taxa Acresc."), QStringLiteral("TAXAACRESCIMO_1"), 85, m, Qt::AlignRight});
        colunas.push_back({QStringLiteral("Taxa Desc."), QStringLiteral("TAXADESCONTO_1"), 75, m, Qt::AlignRight});
    }
    if (tipo == Tipo::Administrativo) {
        colunas.push_back({QStringLiteral("Pr.Custo"), QStringLiteral("PRECOCUSTO"), 70, m, Qt::AlignRight});
        colunas.push_back({QStringLiteral("Sub-Total Custo"), QStringLiteral("xTotalPrCusto"), 105, m, Qt::AlignRight});
        colunas.push_back({QStringLiteral("Margem"), QStringLiteral("xMargemVendida"), 60, m, Qt::AlignRight});
        colunas.push_back({QStringLiteral("Markup"), QStringLiteral("xMarkup"), 60, m, Qt::AlignRight});
    }
    // Added after the optional columns so that the subtotal is the rightmost column in every
    // print.
    colunas.push_back({QStringLiteral("Sub-Total"), QStringLiteral("xSubTotal"), 85, m, Qt::AlignRight});
    AddColunas(r, QStringLiteral("Orc") + s, colunas);

    ReportBand& b = r.addBand(QStringLiteral("RLBandSumario") + s, BandKind::Summary, 170);
    b.borders.top = true;
    b.addDBResult(QStringLiteral("rlQuantPecas") + s, {0, 4, 160, 13}, QStringLiteral("QUANTIDADE"), ResultKind::Sum,
                  QStringLiteral("0"))
        .caption = QStringLiteral("Quant.Peças : ");
    int k = 0;
    // Places one caption and value per call, each 16 lower than the last. The position uses k
    // before it is raised and the caption name uses it after: the second call gives y = 20 and
    // "rlCapTot2". The values come straight from the quote's fields and are not summed over the
    // items.
    auto total = [&](const QString& caption, const QString& campo, const QString& mascara) {
        const qreal y = 4 + 16 * k++;
        b.addLabel(QStringLiteral("rlCapTot%1%2").arg(s).arg(k), {largura - 260, y, 110, 13}, caption);
        b.addDBText(QStringLiteral("RLDBTot%1%2").arg(s, campo), {largura - 150, y, 140, 13}, campo, mascara).alignment =
            Qt::AlignRight | Qt::AlignTop;
    };
    if (tipo == Tipo::Cliente) {
        total(QStringLiteral("Total Orçamento"), QStringLiteral("TOTALLIQUIDO"), m);
    } else {
        total(QStringLiteral("Total Bruto"), QStringLiteral("TOTALBRUTO"), m);
        total(QStringLiteral("Taxa Acréscimo"), QStringLiteral("TAXAACRESCIMO"), m);
        total(QStringLiteral("Taxa Desconto"), QStringLiteral("TAXADESCONTO"), m);
        total(QStringLiteral("Total Líquido"), QStringLiteral("TOTALLIQUIDO"), m);
    }
    total(QStringLiteral("Troco"), QStringLiteral("TROCO"), m);
    if (tipo == Tipo::Administrativo) {
        // Takes the next free row by hand, since this figure is a sum over the items and not a
        // field of the quote. Five rows come before it, so y is 84 and k becomes 6.
        const qreal y = 4 + 16 * k++;
        b.addDBResult(QStringLiteral("rlTotalCusto") + s, {largura - 260, y, 250, 13}, QStringLiteral("xTotalPrCusto"), ResultKind::Sum, m)
            .caption = QStringLiteral("Total Custo : ");
        b.addLabel(QStringLiteral("rlMargemMedia") + s, {largura - 520, 4, 200, 13}, QStringLiteral("Margem média"));
    }
    // The payment memos have names of their own and do not follow the suffix rule, so code that
    // fills them must use these exact names.
    const QString memo = tipo == Tipo::Comercial ? QStringLiteral("RLMemoPagamentos")
                         : tipo == Tipo::Administrativo ? QStringLiteral("RLMemoPagamentosAdm")
                                                        : QStringLiteral("RLMemoPagamentosCli");
    b.addMemo(memo, {0, 22, 300, 14}).autoStretch = true;
    // The signature goes below the totals but never higher than five rows allow, which leaves the
    // payment memo on the left some room to grow. The client's print has k = 2 and still gets y =
    // 84, as the commercial one does with k = 5; the administrative one has k = 6 and gets 100.
    const qreal y = 4 + 16 * std::max(k, 5);
    b.addLabel(QStringLiteral("rlAssinatura") + s, {0, y + 10, 500, 13},
               QStringLiteral("Confirmação Cliente Assinatura : _________________________________"));
    b.addLabel(QStringLiteral("rlCapCPFAss") + s, {0, y + 28, 35, 13}, QStringLiteral("CPF :"));
    b.addDBText(QStringLiteral("RLDBCPFAss") + s, {35, y + 28, 150, 13}, QStringLiteral("CPF"));
    b.addDBText(QStringLiteral("RLDBNomeAss") + s, {200, y + 28, 350, 13}, QStringLiteral("NOMECLIENTE"));
}

void TfRelOrcamento::EscreveEmpresa(const QString& razaoSocial, const QString& nomeFantasia, const QString& endereco,
                                    const QString& siteEmail)
{
    // Pointers are used because the list has to hold three different reports in one loop. Each
    // suffix must match the one given to monta in the constructor.
    for (const auto& [r, s] : {std::pair<Report*, QString>{&RLReport(), QString()},
                               std::pair<Report*, QString>{&RLReportAdmin(), QStringLiteral("X")},
                               std::pair<Report*, QString>{&RLRelOrcCli(), QStringLiteral("Y")}}) {
        r->control(QStringLiteral("rlRazaoSocial") + s).caption = razaoSocial;
        r->control(QStringLiteral("rlNomeFantasia") + s).caption = nomeFantasia;
        r->control(QStringLiteral("rlEndereco") + s).caption = endereco;
        r->control(QStringLiteral("rlSiteEmail") + s).caption = siteEmail;
    }
}

void TfRelOrcamento::carregaLogo(Report& r, const QString& s)
{
    const QString arquivo = QDir(ProgramFolder()).filePath(QStringLiteral("imagens/logotipo.jpg"));
    ReportControl& logo = r.control(QStringLiteral("rlLogo") + s);
    // A missing file gives a null image, which also clears a logo loaded by an earlier print. An
    // unreadable file ends the same way, because QImage is null when loading fails.
    logo.image = QFile::exists(arquivo) ? QImage(arquivo) : QImage();
}
