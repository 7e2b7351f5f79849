/*
 * Builds three layouts of the same sales receipt over one data source: a commercial print, a
 * masked one without the rates, and a landscape analysis with costs. The constructor binds the
 * dataset, then comercial() and administrativo() lay out the bands, both going through
 * cabecalhoCupom() for the group header; FormCreate() comes last because it looks up controls of
 * the finished layouts. Labels left empty here are filled later by name through Texto() and
 * Linhas(), so renaming a control or changing a suffix breaks the caller. Figures that need
 * arithmetic wait for RLBand7BeforePrint(), run as the administrative summary is about to print.
 */
#include "reports/uRelCupom.h"

#include "platform/ClientDataSet.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"
#include "data/reports/uDMRelClient.h"

namespace rel_cupom {

const QString kMoeda = QStringLiteral("#,##0.00");
const QString kPorc = QStringLiteral("0.00 %");
const QString kQtd = QStringLiteral("0.00");

// Reads the disk at each call, so a logo replaced in the program's folder shows on the next print.
// A missing or unreadable file gives a null QImage, not an error.
QImage logotipo()
{
    QImage i(ProgramFile(QStringLiteral("imagens/logotipo.jpg")));
    return i;
}

// Adds one column over all rows by walking the dataset, which moves the cursor the report itself
// reads from. Null fields and an unknown column add nothing, and a null or closed dataset gives
// zero: rows of 10.00, null and 5.50 give 15.50.
Money soma(TClientDataSet* ds, const char* campo)
{
    Money t;
    if (!ds || !ds->Active()) return t;
    const int rec = ds->RecNo();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        TField* f = ds->FindField(QString::fromLatin1(campo));
        if (f && !f->IsNull()) t += f->AsMoney();
    }
    // Returns to the row held before the walk, so that the report goes on from where it was. With
    // no positive record number there is no row to go back to.
    if (rec > 0) ds->SetRecNo(rec);
    return t;
}

// Reads the row under the cursor and does not move to the first one. That is enough for receipt
// values such as TOTALLIQUIDO, which repeat on each item row; a per-item column needs soma().
Money primeiro(TClientDataSet* ds, const char* campo)
{
    if (!ds || !ds->Active() || ds->IsEmpty()) return Money();
    TField* f = ds->FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsMoney() : Money();
}

}  // namespace rel_cupom

namespace rc = rel_cupom;

TfRelCupom::TfRelCupom(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCupom"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelCupomItem")));
    Report& com = RLReport();
    com.setDataSource(&dsRel);
    comercial(com, QString(), false);
    Report& masc = AddLayout(QStringLiteral("RLReportMascarado"), QStringLiteral("rlSistema1"));
    masc.setDataSource(&dsRel);
    comercial(masc, QStringLiteral("M"), true);
    Report& adm = AddLayout(QStringLiteral("RLReportAdmin"), QStringLiteral("rlSistema2"));
    // The item columns add up to 875 units and the summary reaches 990, while the two commercial
    // layouts stay within about 700 to 710.
    adm.setLandscape();
    adm.setDataSource(&dsRel);
    administrativo(adm);
    FormCreate();
}

// Each lookup is tested, so if a layout or label were not there yet the masked system line would
// keep its old text without any error.
void TfRelCupom::FormCreate()
{
    // The masked layout's system line is the administrative one's.
    if (Report* adm = FindLayout(QStringLiteral("RLReportAdmin")))
        if (Report* m = FindLayout(QStringLiteral("RLReportMascarado")))
            if (ReportControl* s2 = adm->findControl(QStringLiteral("rlSistema2")))
                if (ReportControl* s1 = m->findControl(QStringLiteral("rlSistema1"))) s1->caption = s2->caption;
}

// Sets the caption, which is what labels show; the memos take their text through Linhas(). The
// name must carry the layout's suffix: the trade name is rlNomeFantasia in RLReport and
// rlNomeFantasiaM in RLReportMascarado.
void TfRelCupom::Texto(const QString& layout, const QString& controle, const QString& texto)
{
    Layout(layout).control(controle).caption = texto;
}

void TfRelCupom::Linhas(const QString& layout, const QString& controle, const QStringList& linhas)
{
    Layout(layout).control(controle).lines = linhas;
}

// Groups the rows by IDCUPOM and fills the group's header from a table of captions, fields and
// positions. The flags only change the table and the band's height; one loop then creates the
// controls for all three layouts.
void TfRelCupom::cabecalhoCupom(Report& r, const QString& s, bool mascarado, bool admin, const QString& titulo)
{
    // The title names are whole words and take no suffix, unlike the other controls of this band.
    // If both flags were set, admin would win.
    const QString tituloNome = admin ? QStringLiteral("RLTextoAdmin") : mascarado ? QStringLiteral("RLTextoMascarado") : QStringLiteral("RLTexto");
    r.addGroup(QStringLiteral("RLGroupCupom") + s, QStringLiteral("IDCUPOM"));
    // The administrative band is taller for its extra row, which starts at 134 and ends at 148;
    // without it the last row ends at 132, inside 136.
    ReportBand& h = r.addBand(QStringLiteral("RLBandCupom") + s, BandKind::GroupHeader, admin ? 150 : 136,
                              QStringLiteral("RLGroupCupom") + s);
    QFont negrito = r.font;
    negrito.setBold(true);
    negrito.setPointSize(10);
    h.addLabel(tituloNome, {0, 2, 700, 16}, titulo).setFont(negrito);
    struct Campo { const char* cap; const char* campo; qreal x, y, w; const char* mask; };
    std::vector<Campo> campos = {
        {"Numero :", "IDCUPOM", 0, 22, 60, ""}, {"Data :", "DATA", 130, 22, 70, ""}, {"Horas :", "HORA", 260, 22, 60, ""},
        {"Status -", "xFechado", 380, 22, 120, ""},
        {"Cliente :", "ID_CLIENTE", 0, 38, 50, ""}, {"", "NOMECLIENTE", 110, 38, 250, ""}, {"Razão:", "RAZAO", 380, 38, 250, ""},
        {"Nº Orçamento :", "NUM_ORCAMENTO", 0, 54, 70, ""}, {"CPF :", "CPF", 180, 54, 100, ""}, {"CNPJ :", "CNPJ", 340, 54, 130, ""},
        {"Endereço:", "ENDERECO", 0, 70, 220, ""}, {"Nº", "ENDERECONUM", 290, 70, 50, ""}, {"", "COMPLEMENTO", 350, 70, 120, ""},
        {"Cidade:", "CIDADE", 0, 86, 160, ""}, {"UF:", "UF", 230, 86, 30, ""}, {"CEP:", "CEP", 290, 86, 80, ""},
        {"Fone:", "FONECLIENTE1", 400, 86, 90, ""}, {"", "CELULARCLIENTE1", 590, 86, 90, ""},
        {"Forma Pagamento :", mascarado ? "ID_FORMAPAGAMENTO" : "FORMADEPAGAMENTO", 0, 102, mascarado ? 30.0 : 200.0, ""},
        {"Vendedor :", "NOMEVENDEDOR", 380, 102, 200, ""},
        {"CFOP :", "ID_CFOP", 0, 118, 40, ""}, {"", "DESCRICAOCFOP", 100, 118, 250, ""},
    };
    // The masked layout prints the payment form's code in a field ending at 90, so its name fits
    // on the same row from 130. The others print the name alone and add the payment form's
    // discount and surcharge, which the masked print must not show.
    if (mascarado) campos.push_back({"", "FORMADEPAGAMENTO", 130, 102, 200, ""});
    else {
        campos.push_back({"Desconto :", "DESCONTOFP", 380, 118, 60, "0.00 %"});
        campos.push_back({"Acréscimo :", "ACRESCIMOFP", 520, 118, 60, "0.00 %"});
    }
    if (admin) {
        campos.push_back({"ICMS :", "ICMS_APLICADA", 0, 134, 60, "0.00"});
        campos.push_back({"Comissão :", "COMISSAO", 160, 134, 60, "0.00"});
    }
    int i = 0;
    for (const Campo& c : campos) {
        // Captions hold accented letters and must be decoded as UTF-8; field names are plain
        // ASCII, so Latin-1 is enough for them.
        const QString cap = QString::fromUtf8(c.cap);
        qreal x = c.x;
        // With a caption, the label takes 58 units at x and the value starts 60 further on: "Data
        // :" stands at 130 and its date at 190. Without one, the value starts at x itself.
        if (!cap.isEmpty()) {
            h.addLabel(QStringLiteral("rlCapCupom%1%2").arg(s).arg(i), {x, c.y, 58, 14}, cap);
            x += 60;
        }
        h.addDBText(QStringLiteral("RLDB%1%2").arg(QString::fromLatin1(c.campo), s), {x, c.y, c.w, 14}, QString::fromLatin1(c.campo),
                    QString::fromLatin1(c.mask));
        // The index also advances for fields without a caption, so the label names have gaps:
        // rlCapCupom4 is followed by rlCapCupom6.
        ++i;
    }
}

void TfRelCupom::comercial(Report& r, const QString& s, bool mascarado)
{
    // The company block of these layouts is the print action's: the logo of the program's
    // folder and four lines.
    if (ReportBand* base = r.findBand(mascarado ? QStringLiteral("RLBandHeaderReportMascarado") : QStringLiteral("RLBandHeaderBase")))
        base->visible = false;
    ReportBand& e = r.addBand(QStringLiteral("RLBandEmpresa") + s, BandKind::Title, 72);
    e.borders.bottom = true;
    ReportControl& logo = e.addImage(QStringLiteral("RLImageLogo") + s, {0, 2, 97, 64});
    logo.stretch = true;
    // The logo is loaded when printing starts, not when the form is built. The closure keeps a
    // reference to the control, so the control must live as long as the report's handler.
    r.beforePrint = [&logo](bool&) { logo.image = rc::logotipo(); };
    QFont grande = r.font;
    grande.setBold(true);
    grande.setPointSize(11);
    e.addLabel(QStringLiteral("rlNomeFantasia") + s, {104, 2, 600, 18}, QString()).setFont(grande);
    e.addLabel(QStringLiteral("rlRazaoSocial") + s, {104, 22, 600, 14}, QString());
    e.addLabel(QStringLiteral("rlEndereco") + s, {104, 38, 600, 14}, QString());
    e.addLabel(QStringLiteral("rlEmailFone") + s, {104, 54, 600, 14}, QString());
    cabecalhoCupom(r, s, mascarado, false,
                   mascarado ? QStringLiteral("Cupom de Venda -- ( Não é um Documento Fiscal )")
                             : QStringLiteral("Cupom de Venda -- ( Não é um Documento Fiscal )"));
    // The masked layout drops the two rate columns and gives the description 100 more units, so
    // both layouts end up almost equally wide: 640 against 650.
    std::vector<TColunaRel> colunas{{QStringLiteral("Cód.Barra"), QStringLiteral("CODBAR"), 100},
                                    {QStringLiteral("Descrição"), QStringLiteral("DESCRICAOECF"), mascarado ? 320.0 : 220.0},
                                    {QStringLiteral("Quantidade"), QStringLiteral("QUANTIDADE"), 60, rc::kQtd, Qt::AlignRight}};
    if (mascarado) {
        colunas.push_back({QStringLiteral("Preço Unitário"), QStringLiteral("xPrecoMascara"), 80, rc::kMoeda, Qt::AlignRight});
    } else {
        colunas.push_back({QStringLiteral("Preço Unitário"), QStringLiteral("PRECO"), 70, rc::kMoeda, Qt::AlignRight});
        colunas.push_back({QStringLiteral("Taxa Acresc."), QStringLiteral("TAXAACRESCIMO_1"), 60, rc::kQtd, Qt::AlignRight});
        colunas.push_back({QStringLiteral("Taxa Desc."), QStringLiteral("TAXADESCONTO_1"), 60, rc::kQtd, Qt::AlignRight});
    }
    colunas.push_back({QStringLiteral("Sub-Total"), QStringLiteral("xSubTotal"), 80, rc::kMoeda, Qt::AlignRight});
    AddColunas(r, QStringLiteral("Cupom") + s, colunas);

    ReportBand& f = r.addBand(QStringLiteral("RLBandSumario") + s, BandKind::Summary, 120);
    f.borders.top = true;
    // Both memos start one line high and stretch with the text given through Linhas(), so the
    // number of instalments or payments need not be known here.
    f.addMemo(QStringLiteral("RLMemoFatura") + s, {0, 4, 300, 14}).autoStretch = true;
    f.addMemo(QStringLiteral("RLMemoPagamentos") + s, {310, 4, 200, 14}).autoStretch = true;
    const qreal xv = 540;
    struct Total { const char* cap; const char* campo; };
    std::vector<Total> totais;
    if (mascarado) totais = {{"Total Cupom", "TOTALLIQUIDO"}, {"Troco", "TROCO"}};
    else
        totais = {{"Total Bruto", "TOTALBRUTO"}, {"Taxa Acréscimo", "TAXAACRESCIMO"}, {"Taxa Desconto", "TAXADESCONTO"},
                  {"Total Líquido", "TOTALLIQUIDO"}, {"Troco", "TROCO"}, {"Troca", "TOTALTROCA"}};
    // The totals stack 16 units apart and the piece count takes the next free place: at 36 after
    // the masked layout's two totals, at 100 after the six of the other. Another total needs the
    // band's height of 120 checked.
    qreal y = 4;
    for (const Total& t : totais) {
        f.addLabel(QStringLiteral("rlCap%1%2").arg(QString::fromLatin1(t.campo), s), {xv, y, 80, 14}, QString::fromUtf8(t.cap));
        f.addDBText(QStringLiteral("RLDBTot%1%2").arg(QString::fromLatin1(t.campo), s), {xv + 82, y, 90, 14}, QString::fromLatin1(t.campo),
                    rc::kMoeda)
            .alignment = Qt::AlignRight | Qt::AlignTop;
        y += 16;
    }
    f.addDBResult(QStringLiteral("RLDBResultPecas") + s, {xv, y, 172, 14}, QStringLiteral("QUANTIDADE"), ResultKind::Sum, QStringLiteral("0.0"))
        .caption = QStringLiteral("Quant.Peças : ");
}

void TfRelCupom::administrativo(Report& r)
{
    const QString s = QStringLiteral("Admin");
    cabecalhoCupom(r, s, false, true, QStringLiteral("Análise Administrativa do Cupom de Venda -- ( Não é um Documento Fiscal )"));
    AddColunas(r, s,
               {{QStringLiteral("Cód.Barra"), QStringLiteral("CODBAR"), 90},
                {QStringLiteral("Descrição curta"), QStringLiteral("DESCRICAOECF"), 190},
                {QStringLiteral("Quantidade"), QStringLiteral("QUANTIDADE"), 55, rc::kQtd, Qt::AlignRight},
                {QStringLiteral("Preço Unitário"), QStringLiteral("PRECO"), 60, rc::kMoeda, Qt::AlignRight},
                {QStringLiteral("Taxa Acresc."), QStringLiteral("TAXAACRESCIMO_1"), 50, rc::kQtd, Qt::AlignRight},
                {QStringLiteral("Taxa Desc."), QStringLiteral("TAXADESCONTO_1"), 50, rc::kQtd, Qt::AlignRight},
                {QStringLiteral("Sub-Total"), QStringLiteral("xSubTotal"), 65, rc::kMoeda, Qt::AlignRight},
                {QStringLiteral("Markup"), QStringLiteral("xMarkup"), 60, rc::kPorc, Qt::AlignRight},
                {QStringLiteral("Pr.Custo"), QStringLiteral("PRECOCUSTO"), 60, rc::kMoeda, Qt::AlignRight},
                {QStringLiteral(" Custo Sub-Total"), QStringLiteral("xTotalPrCusto"), 70, rc::kMoeda, Qt::AlignRight},
                {QStringLiteral("Margem"), QStringLiteral("xMargemVendida"), 60, rc::kPorc, Qt::AlignRight},
                {QStringLiteral("Lucro"), QStringLiteral("xLucro"), 65, rc::kMoeda, Qt::AlignRight}});
    ReportBand& f = r.addBand(QStringLiteral("RLBand7"), BandKind::Summary, 130);
    f.borders.top = true;
    // The memos of this layout end in "Adm", while its header controls end in "Admin"; the caller
    // has to use each as it stands.
    f.addMemo(QStringLiteral("RLMemoFaturaAdm"), {0, 4, 320, 14}).autoStretch = true;
    f.addMemo(QStringLiteral("RLMemoPagamentosAdm"), {330, 4, 220, 14}).autoStretch = true;
    const struct { const char* cap; const char* campo; } totais[] = {
        {"Total Bruto", "TOTALBRUTO"}, {"Taxa Acréscimo", "TAXAACRESCIMO"}, {"Taxa Desconto", "TAXADESCONTO"},
        {"Total Líquido", "TOTALLIQUIDO"}, {"Troco", "TROCO"}, {"Troca", "TOTALTROCA"}};
    qreal y = 4;
    for (const auto& t : totais) {
        f.addLabel(QStringLiteral("rlCapAdm%1").arg(QString::fromLatin1(t.campo)), {580, y, 80, 14}, QString::fromUtf8(t.cap));
        f.addDBText(QStringLiteral("RLDBAdm%1").arg(QString::fromLatin1(t.campo)), {662, y, 90, 14}, QString::fromLatin1(t.campo), rc::kMoeda)
            .alignment = Qt::AlignRight | Qt::AlignTop;
        y += 16;
    }
    f.addDBResult(QStringLiteral("RLDBResultPecasAdm"), {580, y, 172, 14}, QStringLiteral("QUANTIDADE"), ResultKind::Sum, QStringLiteral("0.0"))
        .caption = QStringLiteral("Quant.Peças : ");
    f.addDBResult(QStringLiteral("RLDBResultCusto"), {790, 4, 200, 14}, QStringLiteral("xTotalPrCusto"), ResultKind::Sum, rc::kMoeda).caption =
        QStringLiteral("Total Custo : ");
    // These three labels stay empty until RLBand7BeforePrint() writes them, since they combine
    // several totals and no single field or sum can supply them.
    f.addLabel(QStringLiteral("rlMargemMedia"), {790, 20, 200, 14}, QString());
    f.addLabel(QStringLiteral("rlValorComissao"), {790, 36, 200, 14}, QString());
    f.addLabel(QStringLiteral("rlTotalLucro"), {790, 52, 200, 14}, QString());
    f.beforePrint = [this](bool&) { RLBand7BeforePrint(); };
}

// Net, exchanges and commission rate are receipt values and come from one row; the cost is per
// item and is summed over all rows. The captions are set just before the band is drawn.
void TfRelCupom::RLBand7BeforePrint()
{
    Report& r = Layout(QStringLiteral("RLReportAdmin"));
    TClientDataSet* ds = dsRel.DataSet();
    const Money liquido = rc::primeiro(ds, "TOTALLIQUIDO");
    const Money troca = rc::primeiro(ds, "TOTALTROCA");
    const Money custo = rc::soma(ds, "xTotalPrCusto");
    const Money comissao = rc::primeiro(ds, "COMISSAO");
    // One hundred as a Money value: Money counts in raw units, Scale of them to one.
    const Money cem = Money::fromRaw(100 * Money::Scale);
    r.control(QStringLiteral("rlTotalLucro")).caption = QStringLiteral("Total Lucro : ") + FormatCurr(rc::kMoeda, liquido - custo);
    // The margin is a markup over cost, in percent, with the exchanges added back to the net: net
    // 130, exchanges 20 and cost 100 give 150 / 100 * 100 - 100 = 50. A zero cost gives a zero
    // margin, which avoids the division.
    const Money margem = custo.isZero() ? Money() : (liquido + troca).div(custo).mul(cem) - cem;
    r.control(QStringLiteral("rlMargemMedia")).caption = QStringLiteral("Margem média : ") + FormatCurr(rc::kPorc, margem);
    // The rate is a percentage of the net: 200.00 at 5 gives 10.00.
    r.control(QStringLiteral("rlValorComissao")).caption =
        QStringLiteral("Valor Comissão: ") + FormatCurr(QStringLiteral("0.00"), liquido.mul(comissao).div(cem));
}
