/*
 * Builds three one-page statements in memory and fills the texts they share. The constructor lays
 * out all three reports with the helpers of rel_valor_presente, giving each value label a name;
 * from then on the opener, PreencheEmpresa and the before-print handler reach the labels by that
 * name alone. The logo, the photo and the phones are read while the constructor runs, so the
 * datasets behind them must be open and positioned beforehand. The company lines come later,
 * through PreencheEmpresa, and the validity and IGP-M texts last, when a summary band is about to
 * print.
 */
#include "reports/uRelComprovanteValorPresente.h"

#include <QImage>

#include "data/uDMClient.h"
#include "data/lots/uDMLoteamentoClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"

namespace rel_valor_presente {

// 210 / 25.4 * 96 gives 793.7, rounded to 794; the height below is 155 / 25.4 * 96 = 585.8,
// rounded to 586.
constexpr qreal kLargura = 794;  // 210 mm at 96 dpi
constexpr qreal kAltura = 586;   // 155 mm

// Must run before the bands of a layout are added: Titulo copies r.font for its heading and
// measures the usable width of the page set here.
void Pagina(Report& r)
{
    r.pageSize = QSizeF(kLargura, kAltura);
    r.marginTop = 3;
    r.marginBottom = 5;
    r.font = QFont(QStringLiteral("Tahoma"));
    r.font.setPointSizeF(8);
}

// Gives a null image when the module is absent, the dataset is closed or empty, or FOTO is missing
// or null. The picture is decoded during construction, so a photo selected afterwards does not
// reach a form that already exists.
QImage FotoEmpreendimento()
{
    TClientDataSet* ds = DMLoteamentoClient ? DMLoteamentoClient->cdsFoto_Empreendimento : nullptr;
    if (!ds || !ds->Active() || ds->IsEmpty()) return QImage();
    TField* f = ds->FindField(QStringLiteral("FOTO"));
    return f && !f->IsNull() ? QImage::fromData(f->AsBytes()) : QImage();
}

// Follows the same steps as FotoEmpreendimento on the current row of cdsEmpresa, and likewise
// gives a null image when there is nothing to read.
QImage LogoEmpresa()
{
    TClientDataSet* ds = DMClient ? DMClient->cdsEmpresa : nullptr;
    if (!ds || !ds->Active() || ds->IsEmpty()) return QImage();
    TField* f = ds->FindField(QStringLiteral("LOGO"));
    return f && !f->IsNull() ? QImage::fromData(f->AsBytes()) : QImage();
}

// Reads from the row cdsEmpresa stands on and does not move it. A closed or empty dataset and an
// unknown field all give an empty string, so callers can join the results without checking.
QString CampoEmpresa(const char* nome)
{
    TClientDataSet* ds = DMClient ? DMClient->cdsEmpresa : nullptr;
    TField* f = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(QString::fromLatin1(nome)) : nullptr;
    return f ? f->AsString() : QString();
}

// The title band: logos, the title, the four company labels and the phones.
void Titulo(Report& r, const QString& banda, const QString& titulo, const QStringList& rotulos)
{
    // The title and the company labels start at x = 206, right of the two pictures (0 to 97 and
    // 102 to 199), and take what is left of the usable width.
    const qreal w = TfFormBaseRelatorio::LarguraUtil(r);
    ReportBand& b = r.addBand(banda, BandKind::Title, 104);
    b.addImage(banda + QStringLiteral("LogoEmpresa"), {0, 2, 97, 64}, LogoEmpresa()).stretch = true;
    b.addImage(banda + QStringLiteral("Foto"), {102, 2, 97, 64}, FotoEmpreendimento()).stretch = true;
    QFont f = r.font;
    f.setPointSizeF(11);
    f.setBold(true);
    f.setUnderline(true);
    b.addLabel(banda + QStringLiteral("Titulo"), {206, 2, w - 206, 18}, titulo).setFont(f);
    // The labels start empty and PreencheEmpresa writes them later. With four of them the tops are
    // 22, 36, 50 and 64, the last ending at 77, just above the phones at 80; a fifth would run
    // into the phones.
    for (int i = 0; i < rotulos.size(); ++i) b.addLabel(rotulos[i], {206, 22.0 + i * 14, w - 206, 13}, QString());
    // The phones are fixed text from here on: PreencheEmpresa rewrites the four company labels but
    // not these two.
    b.addLabel(banda + QStringLiteral("Fone"), {206, 80, 200, 13}, QStringLiteral("Telefone : ") + CampoEmpresa("FONE1"));
    b.addLabel(banda + QStringLiteral("Celular"), {420, 80, 200, 13}, QStringLiteral("Celular : ") + CampoEmpresa("CELULAR1"));
}

// A caption and its value label on a line of the summary box.
ReportControl& Par(ReportBand& b, qreal x, qreal y, const QString& rotulo, const QString& nome, const QString& texto,
                   qreal largura = 110)
{
    // The caption takes the value's name plus "Rotulo", which lets the constructor find it again
    // to hide it. It is 150 wide and right-aligned, and the value starts 4 further on: with x = 0
    // and largura = 60 the value runs from 154 to 214, leaving room for a "%" label at 218.
    b.addLabel(nome + QStringLiteral("Rotulo"), {x, y, 150, 13}, rotulo).setAlignment(Qt::AlignRight | Qt::AlignTop);
    return b.addLabel(nome, {x + 154, y, largura, 13}, texto);
}

// Makes a control bold and underlined. setBold comes first because the next step dereferences
// c.font and adds the underline to that bold font.
void Destaque(ReportControl& c)
{
    c.setBold();
    QFont f = *c.font;
    f.setUnderline(true);
    c.font = f;
}

// The framed summary band that holds a layout's figures. The caller still has to attach the
// before-print handler to it.
ReportBand& Caixa(Report& r, const QString& nome, qreal altura)
{
    ReportBand& b = r.addBand(nome, BandKind::Summary, altura);
    b.borders.top = b.borders.bottom = b.borders.left = b.borders.right = true;
    return b;
}

// Client, block and lot at the top of a summary box.
void Cliente(ReportBand& b, const QString& cliente, const QString& quadra, const QString& lote)
{
    // The three names come from the caller because each layout needs its own: Rotulo searches all
    // the layouts and stops at the first match.
    Par(b, 0, 6, QStringLiteral("Cliente :"), cliente, QString(), 400);
    Par(b, 0, 22, QStringLiteral("Quadra : "), quadra, QString());
    Par(b, 260, 22, QStringLiteral("Lote :"), lote, QString());
}

}  // namespace rel_valor_presente

namespace rvp = rel_valor_presente;

TfRelComprovanteValorPresente::TfRelComprovanteValorPresente(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelComprovanteValorPresente"));

    // ---- present value
    Report& r = RLReport();
    rvp::Pagina(r);
    // The base form's header band is hidden because Titulo adds a title with the logo and the
    // company lines; the other two layouts hide theirs for the same reason.
    r.band(QStringLiteral("RLBandHeaderBase")).visible = false;
    rvp::Titulo(r, QStringLiteral("RLBand2"), QStringLiteral("Calculo do Valor Presente para Quitação"),
                {QStringLiteral("rlNomeFantasia"), QStringLiteral("rlRazaoSocial"), QStringLiteral("rlEndereco"), QStringLiteral("rlSiteEmail")});
    ReportBand& b1 = rvp::Caixa(r, QStringLiteral("RLBand1"), 200);
    rvp::Cliente(b1, QStringLiteral("rlCliente"), QStringLiteral("rlQuadra"), QStringLiteral("rlLote"));
    QFont grande = r.font;
    grande.setBold(true);
    grande.setPointSizeF(10);
    b1.addLabel(QStringLiteral("rlMensagem"), {60, 42, 500, 16}, QStringLiteral("Calaculo de Valor Presente - (VPL)")).setFont(grande);
    // The "0,00" and similar texts of this box are starting captions that stand until the opener
    // writes the real value through Rotulo.
    rvp::Par(b1, 0, 64, QStringLiteral("Valor da Parcela :"), QStringLiteral("rlValorParcela"), QStringLiteral("0,00"))
        .setAlignment(Qt::AlignRight | Qt::AlignTop);
    rvp::Par(b1, 0, 80, QStringLiteral("Parcelas Restantes :"), QStringLiteral("rlParcelasRestantes"), QStringLiteral("0,00"));
    rvp::Par(b1, 0, 96, QStringLiteral("Taxa de Juros a.m. :"), QStringLiteral("rlTaxaDeJuros"), QStringLiteral("0,00"), 60);
    b1.addLabel(QStringLiteral("rlTaxaDeJurosPerc"), {218, 96, 30, 13}, QStringLiteral("  %  "));
    rvp::Par(b1, 0, 112, QStringLiteral("% do IGP-M  :"), QStringLiteral("rlIndiceIGPM"), QStringLiteral("1,00"), 60);
    b1.addLabel(QStringLiteral("rlMesIGPM"), {218, 112, 340, 13}, QStringLiteral("  %  "));
    rvp::Destaque(rvp::Par(b1, 0, 134, QStringLiteral("Valor para Quitação :"), QStringLiteral("rlResultado_c_IGPM"), QStringLiteral("Resultado :")));
    b1.addLabel(QStringLiteral("rlValidade"), {270, 134, 240, 13}, QStringLiteral("Validade :"));
    ReportControl& semIgpm = rvp::Par(b1, 420, 6, QStringLiteral("Resultado s/ IGPM:"), QStringLiteral("rlResultado_s_IGPM"), QString());
    // The result without IGP-M is built but not printed. The label still exists, so a call to
    // Rotulo with its name finds it instead of raising an error.
    semIgpm.visible = false;
    r.control(QStringLiteral("rlResultado_s_IGPMRotulo")).visible = false;
    b1.beforePrint = [this](bool& print) { RLBand1BeforePrint(print); };

    // ---- renegotiation
    auto reneg = std::make_unique<Report>(QStringLiteral("RLRenegociacao"));
    // The reference is taken before the pointer moves into reports_. It stays valid because the
    // move hands over ownership and leaves the Report where it is; being in reports_ is also what
    // lets Rotulo find the labels of this layout.
    Report& rn = *reneg;
    reports_.push_back(std::move(reneg));
    rn.setDataSource(&dsRel);
    rvp::Pagina(rn);
    AddRodape(rn, QStringLiteral("RLBand3"), QStringLiteral("RLLabel10"), true);
    AddCabecalhoEmpresa(rn, QStringLiteral("RLBand4")).visible = false;
    // The order of the names is trade name, legal name, address, e-mail, and PreencheEmpresa lists
    // them again in that order. Changing one list without the other puts a text on the wrong line.
    rvp::Titulo(rn, QStringLiteral("RLBand6"), QStringLiteral("Renegociação"),
                {QStringLiteral("RLLabel51"), QStringLiteral("RLLabel50"), QStringLiteral("RLLabel49"), QStringLiteral("RLLabel48")});
    ReportBand& b5 = rvp::Caixa(rn, QStringLiteral("RLBand5"), 170);
    rvp::Cliente(b5, QStringLiteral("RLLabel34"), QStringLiteral("RLLabel33"), QStringLiteral("RLLabel32"));
    b5.addLabel(QStringLiteral("RLColunaAntes"), {40, 44, 300, 14}, QStringLiteral("Valores antes da Renegociação")).setBold();
    b5.addLabel(QStringLiteral("RLColunaDepois"), {380, 44, 300, 14}, QStringLiteral("Valores Renegociados")).setBold();
    rvp::Par(b5, 0, 62, QStringLiteral("Parcelas  :"), QStringLiteral("RLLabel44"), QString());
    rvp::Par(b5, 0, 78, QStringLiteral("Valor da Parcela :"), QStringLiteral("RLLabel41"), QString());
    // The left column skips y = 94, where the right column has its interest rate, so that the two
    // totals stand level at 110.
    rvp::Destaque(rvp::Par(b5, 0, 110, QStringLiteral("Valor Total :"), QStringLiteral("RLLabel55"), QString()));
    rvp::Par(b5, 340, 62, QStringLiteral("Parcelas  :"), QStringLiteral("RLLabel36"), QString());
    rvp::Par(b5, 340, 78, QStringLiteral("Valor da Parcela :"), QStringLiteral("RLLabel35"), QString());
    rvp::Par(b5, 340, 94, QStringLiteral("Taxa de Juros a.m. :"), QStringLiteral("RLLabel37"), QString(), 60);
    b5.addLabel(QStringLiteral("RLLabel37Perc"), {558, 94, 30, 13}, QStringLiteral("  %  "));
    rvp::Destaque(rvp::Par(b5, 340, 110, QStringLiteral("Valor Total :"), QStringLiteral("RLLabel42"), QString()));
    rvp::Destaque(rvp::Par(b5, 340, 130, QStringLiteral("Diferença :"), QStringLiteral("RLLabel46"), QString()));
    // This box has none of the labels the handler writes. The handler then only updates the labels
    // of the other two layouts, which must therefore exist whichever one is printed.
    b5.beforePrint = [this](bool& print) { RLBand1BeforePrint(print); };

    // ---- refinancing
    auto refin = std::make_unique<Report>(QStringLiteral("RLReport1"));
    Report& rf = *refin;
    reports_.push_back(std::move(refin));
    rf.setDataSource(&dsRel);
    rvp::Pagina(rf);
    AddRodape(rf, QStringLiteral("RLBand7"), QStringLiteral("RLLabel54"), true);
    AddCabecalhoEmpresa(rf, QStringLiteral("RLBand8")).visible = false;
    rvp::Titulo(rf, QStringLiteral("RLBand10"), QStringLiteral("Calculo para Refinanciamento"),
                {QStringLiteral("rlNomeFantasia3"), QStringLiteral("rlRazaoSocial3"), QStringLiteral("rlEndereco3"), QStringLiteral("rlSiteEmail3")});
    ReportBand& b9 = rvp::Caixa(rf, QStringLiteral("RLBand9"), 200);
    rvp::Cliente(b9, QStringLiteral("rlCliente3"), QStringLiteral("rlQuadra3"), QStringLiteral("rlLote3"));
    // The font made for RLReport can be reused because Pagina gives every layout the same base
    // font.
    b9.addLabel(QStringLiteral("rlMensagem3"), {60, 42, 500, 16}, QStringLiteral("Calaculo para Refinanciamento")).setFont(grande);
    rvp::Par(b9, 0, 64, QStringLiteral("Valor Financiado :"), QStringLiteral("rlValorFinanciado"), QString());
    rvp::Par(b9, 0, 80, QStringLiteral("Valor da Parcela :"), QStringLiteral("vlParcAntes"), QString());
    rvp::Par(b9, 0, 96, QStringLiteral("A Partir da parcela:"), QStringLiteral("rlParcApartir"), QStringLiteral("0"));
    rvp::Par(b9, 0, 112, QStringLiteral("Taxa de Juros a.m. :"), QStringLiteral("rlJuros"), QString(), 60);
    b9.addLabel(QStringLiteral("rlJurosPerc"), {218, 112, 30, 13}, QStringLiteral("  %  "));
    rvp::Par(b9, 0, 128, QStringLiteral("% do IGP-M  :"), QStringLiteral("rlIndiceIGPM3"), QString(), 60);
    b9.addLabel(QStringLiteral("rlIndiceIGPM3Perc"), {218, 128, 30, 13}, QStringLiteral("  %  "));
    rvp::Destaque(rvp::Par(b9, 0, 150, QStringLiteral("Valor Presente :"), QStringLiteral("rlValorPresente"), QString()));
    b9.addLabel(QStringLiteral("rlValidade3"), {270, 150, 240, 13}, QString());
    rvp::Par(b9, 360, 64, QStringLiteral("Valor do Pagto :"), QStringLiteral("rlValorPagto"), QString());
    rvp::Par(b9, 360, 80, QStringLiteral("Saldo Devedor :"), QStringLiteral("rlSaldoDevedorAtual"), QString());
    rvp::Par(b9, 360, 96, QStringLiteral("Qtde. Parc. Refin :"), QStringLiteral("rlQtdeParcRefin"), QString());
    rvp::Par(b9, 360, 112, QStringLiteral("Novas parcelas :"), QStringLiteral("rlNovasParc"), QString());
    ReportControl& semIgpm3 = rvp::Par(b9, 420, 6, QStringLiteral("Resultado s/ IGPM:"), QStringLiteral("rlResultado_s_IGPM3"),
                                       QStringLiteral("Resultado :"));
    // Hidden like its counterpart in RLReport, with the caption hidden separately by its derived
    // name.
    semIgpm3.visible = false;
    rf.control(QStringLiteral("rlResultado_s_IGPM3Rotulo")).visible = false;
    b9.beforePrint = [this](bool& print) { RLBand1BeforePrint(print); };
}

// Searches the layouts in the order they stand in reports_ and returns the first label with the
// name. Names must therefore be unique across layouts, hence the "3" at the end of the refinancing
// ones.
ReportControl& TfRelComprovanteValorPresente::Rotulo(const QString& nome)
{
    for (auto& r : reports_)
        if (ReportControl* c = r->findControl(nome)) return *c;
    return RLReport().control(nome);  // raises ReportError
}

// Works on the shared cdsEmpresa: it is closed, reopened and moved to idEmpresa_DM, and is left
// there for its other users. Without a client module or dataset the method returns early and the
// labels keep their text.
void TfRelComprovanteValorPresente::PreencheEmpresa(Report& layout)
{
    TClientDataSet* emp = DMClient ? DMClient->cdsEmpresa : nullptr;
    if (!emp) return;
    emp->Close();
    emp->Open();
    emp->Locate(QStringLiteral("ID"), DMClient->idEmpresa_DM);
    auto campo = [&](const char* n) { return rvp::CampoEmpresa(n); };
    QString municipio = campo("lookupMunicipio");
    // The looked-up town comes first; municipioEmpresa_ stands in when the lookup gives nothing.
    if (municipio.isEmpty()) municipio = municipioEmpresa_;
    // Four texts in label order. The fixed parts such as "  Nº " and "  CEP:" are printed even
    // when the field beside them is empty.
    const QStringList valores = {
        campo("NOMEFANTASIA"), campo("RAZAOSOCIAL"),
        campo("ENDERECO") + QStringLiteral("  Nº ") + campo("ENDERECONUM") + QStringLiteral("  ") + campo("BAIRRO") + QStringLiteral("  CEP:")
            + campo("CEP") + QStringLiteral("  ") + municipio + QStringLiteral(" -") + campo("UF"),
        campo("EMAIL1") + QStringLiteral(" Fone:") + campo("FONE1")};
    // Picks the label names by the layout's name; any layout other than the two tested gets the
    // RLReport names. nomes[i] receives valores[i], so both lists must keep the same length and
    // order.
    QStringList nomes;
    if (layout.name == QLatin1String("RLRenegociacao"))
        nomes = {QStringLiteral("RLLabel51"), QStringLiteral("RLLabel50"), QStringLiteral("RLLabel49"), QStringLiteral("RLLabel48")};
    else if (layout.name == QLatin1String("RLReport1"))
        nomes = {QStringLiteral("rlNomeFantasia3"), QStringLiteral("rlRazaoSocial3"), QStringLiteral("rlEndereco3"), QStringLiteral("rlSiteEmail3")};
    else
        nomes = {QStringLiteral("rlNomeFantasia"), QStringLiteral("rlRazaoSocial"), QStringLiteral("rlEndereco"), QStringLiteral("rlSiteEmail")};
    for (int i = 0; i < nomes.size(); ++i) layout.control(nomes[i]).caption = valores[i];
}

// Only the month and year of the given day matter: 10/02/2024 gives "Validade : (29/02/2024)" and
// 10/02/2023 gives "Validade : (28/02/2023)".
QString TfRelComprovanteValorPresente::TextoValidade(const QDate& hoje)
{
    // Valid up to the month's last day, the 29th of a leap February.
    const QString dia = QString::number(hoje.daysInMonth()) + QLatin1Char('/');
    return QStringLiteral("Validade : (") + dia + hoje.toString(QStringLiteral("MM/yyyy")) + QLatin1Char(')');
}

// January needs its own case, as month minus one would be 0: 15/01/2026 gives 12/2025, while
// 15/05/2026 gives 04/2026, padded to two digits. The text starts with the percent sign because it
// replaces the "  %  " caption that follows the index.
QString TfRelComprovanteValorPresente::TextoMesIGPM(const QDate& hoje)
{
    const int m = hoje.month(), y = hoje.year();
    const QString mes = m == 1 ? QStringLiteral("12") : QStringLiteral("%1").arg(m - 1, 2, 10, QLatin1Char('0'));
    const int ano = m == 1 ? y - 1 : y;
    return QStringLiteral("  % <- IGP-M Referênte Mês (") + mes + QLatin1Char('/') + QString::number(ano) + QLatin1Char(')');
}

// Runs as a summary band is about to print, so it overwrites whatever the opener wrote in these
// three labels. Today's date is read once, which keeps the validity and the reference month on the
// same day even around midnight.
void TfRelComprovanteValorPresente::RLBand1BeforePrint(bool& print)
{
    const QDate hoje = Clock::Today();
    const QString validade = TextoValidade(hoje);
    Rotulo(QStringLiteral("rlValidade")).caption = validade;
    Rotulo(QStringLiteral("rlValidade3")).caption = validade;
    Rotulo(QStringLiteral("rlMesIGPM")).caption = TextoMesIGPM(hoje);
    print = true;
}
