/*
 * Builds the frame that reports share: company header, footer, titles, column lists and record
 * sheets, all placed as bands on Report layouts. The constructor makes the first layout, has
 * FormCreate find the company's row, and only then adds header and footer. Header texts are read
 * from the company dataset while printing, whereas the logo and the footer text are fixed when
 * their bands are built. TRLDataSource lets a layout walk a client dataset and treats a missing or
 * closed one as having no rows.
 */
#include "formparts/uFormBaseRelatorio.h"

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Exceptions.h"
#include "platform/ZUZuTexto.h"
#include "platform/report/ReportDataSetSource.h"
#include "data/reports/uDMRelClient.h"
#include "shell/Branding.h"
#include "shell/util/uFuncoes.h"

#include <QPainter>

namespace {

const QColor kNavy(0, 0, 128);

// The program's logo for the page footer: drawn once, 70 x 32.
const QImage& logoSistema()
{
    // The static is filled on the first call and reused. The picture is 140 x 64, twice the size
    // of its 70 x 32 footer box, which leaves detail to spare when it is stretched into place.
    static const QImage img = [] {
        QImage i(140, 64, QImage::Format_ARGB32);
        i.fill(Qt::white);
        QPainter p(&i);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kNavy, 4));
        p.setBrush(QColor(230, 236, 250));
        p.drawRoundedRect(QRectF(3, 3, 134, 58), 10, 10);
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(34);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kNavy);
        p.drawText(QRectF(0, 0, 140, 64), Qt::AlignCenter, QStringLiteral("Korva"));
        return i;
    }();
    return img;
}

QString campoEmpresa(const QString& field)
{
    // A missing data module, a closed or empty company dataset and an unknown field all give an
    // empty text, so the header can be printed without a company.
    if (!DMClient || !DMClient->cdsEmpresa || !DMClient->cdsEmpresa->Active() || DMClient->cdsEmpresa->IsEmpty())
        return QString();
    TField* f = DMClient->cdsEmpresa->FindField(field);
    return f ? f->AsString().trimmed() : QString();
}

QImage logoEmpresa()
{
    if (!DMClient || !DMClient->cdsEmpresa || !DMClient->cdsEmpresa->Active() || DMClient->cdsEmpresa->IsEmpty())
        return {};
    TField* f = DMClient->cdsEmpresa->FindField(QStringLiteral("LOGO"));
    if (!f || f->IsNull()) return {};
    const QByteArray bytes = f->AsBytes();
    // fromData works out the picture format from the bytes and gives a null image when it knows
    // none, which is the sign to try base 64. If that fails too, the caller gets the null image.
    QImage img = QImage::fromData(bytes);
    // A logo kept as text in the database holds the picture in base 64.
    if (img.isNull()) img = QImage::fromData(QByteArray::fromBase64(bytes.trimmed()));
    return img;
}

} // namespace

// ------------------------------------------------------------------ TRLDataSource

void TRLDataSource::first() { if (ds_ && ds_->Active()) ds_->First(); }
void TRLDataSource::next() { if (ds_ && ds_->Active()) ds_->Next(); }
// A missing or closed dataset counts as being at its end, so a loop over the source stops before
// its first row.
bool TRLDataSource::eof() const { return !ds_ || !ds_->Active() || ds_->Eof(); }
int TRLDataSource::rowCount() const { return ds_ && ds_->Active() ? ds_->RecordCount() : 0; }
// Unlike the row methods, this one does not need the dataset to be open.
QStringList TRLDataSource::fieldNames() const { return ds_ ? ds_->FieldNames() : QStringList(); }

QVariant TRLDataSource::value(const QString& field) const
{
    if (!ds_ || !ds_->Active()) return QVariant();
    // The adapter is made for this one read and holds no position of its own; the value comes from
    // the dataset's current row.
    return ReportDataSetSource(*ds_).value(field);
}

// ------------------------------------------------------------------ TfFormBaseRelatorio

TfFormBaseRelatorio::TfFormBaseRelatorio(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("fFormBaseRelatorio"));
    EnsureReportFonts();
    auto r = std::make_unique<Report>(QStringLiteral("RLReport"));
    // The layout keeps a pointer to the member dsRel, so it must not be used after this object is
    // gone.
    r->setDataSource(&dsRel);
    reports_.push_back(std::move(r));
    // Has to come before AddRodape, which copies sistema_ into the footer label; a text set later
    // would not reach the page.
    FormCreate();
    Report& rl = RLReport();
    AddCabecalhoEmpresa(rl, QStringLiteral("RLBandHeaderBase"));
    AddRodape(rl, QStringLiteral("RLBandFooter"), QStringLiteral("rlSistema"), true);
}

TfFormBaseRelatorio::~TfFormBaseRelatorio() = default;

void TfFormBaseRelatorio::FormCreate()
{
    const QString versao = PegarVersaoExe();
    sistema_ = QStringLiteral("(Sistema Korva - Versão: ") + versao + QStringLiteral(" e-mail contato : ")
               + Branding().emailContato + QStringLiteral(")");
    // Emptied first, so that each early return below leaves the city blank rather than out of
    // date.
    municipioEmpresa_.clear();
    if (!DMClient || !DMClient->cdsEmpresa) return;
    TClientDataSet* emp = DMClient->cdsEmpresa;
    try {
        if (!emp->Active()) emp->Open();
        // A company registered after the dataset was opened is read afresh.
        if (!emp->Locate(QStringLiteral("ID"), DMClient->idEmpresa_DM)) {
            emp->Close();
            emp->Open();
            emp->Locate(QStringLiteral("ID"), DMClient->idEmpresa_DM);
        }
    } catch (const EKorva& e) {
        // The report still prints without its company block.
        TDMClientBase::MostraErroSQL(QStringLiteral("Empresa do Relatório"), e.message());
        return;
    }
    // campoEmpresa reads the current row, so this must follow the Locate above.
    const QString idMunicipio = campoEmpresa(QStringLiteral("ID_MUNICIPIO"));
    if (!idMunicipio.isEmpty())
        municipioEmpresa_ = DMClient->ConsultaValor(QStringLiteral("select NOME from MUNICIPIO where ID = ?"),
                                                    {idMunicipio.toInt()}, QStringLiteral("Município da Empresa"))
                                .toString()
                                .trimmed();
}

Report* TfFormBaseRelatorio::FindLayout(const QString& name)
{
    for (auto& r : reports_)
        if (r->name.compare(name, Qt::CaseInsensitive) == 0) return r.get();
    // A missing name gives null here, for callers that can do without the layout; Layout turns the
    // same case into a ReportError.
    return nullptr;
}

TRLDataSource* TfFormBaseRelatorio::Fonte(const QString& name)
{
    // dsRel is tried first, so an added source with the same name, in whatever case, would not be
    // found.
    if (dsRel.Name().compare(name, Qt::CaseInsensitive) == 0) return &dsRel;
    for (auto& s : sources_)
        if (s->Name().compare(name, Qt::CaseInsensitive) == 0) return s.get();
    return nullptr;
}

Report& TfFormBaseRelatorio::Layout(const QString& name)
{
    if (Report* r = FindLayout(name)) return *r;
    throw ReportError(QStringLiteral("Relatório '%1' não encontrado").arg(name));
}

void TfFormBaseRelatorio::Preview(Report& layout, QWidget* parent)
{
    // Set at each preview, so a title given to the layout beforehand is replaced.
    layout.title = QStringLiteral("Korva - Pré-Visualizar Documento");
    layout.preview(parent);
}

Report& TfFormBaseRelatorio::AddLayout(const QString& name, const QString& sistemaLabel, bool paginaTotal)
{
    auto r = std::make_unique<Report>(name);
    // The reference is taken before the pointer is moved into the list. It stays valid as the list
    // grows, because only the pointers move and not the Report.
    Report& ref = *r;
    reports_.push_back(std::move(r));
    // mid(2) drops the leading "RL": a layout RLReport2 gets the bands RLBandHeaderReport2 and
    // RLBandFooterReport2. No data source is set here, unlike in the constructor.
    AddCabecalhoEmpresa(ref, QStringLiteral("RLBandHeader") + name.mid(2));
    AddRodape(ref, QStringLiteral("RLBandFooter") + name.mid(2), sistemaLabel, paginaTotal);
    return ref;
}

QImage TfFormBaseRelatorio::LogoEmpresa() { return logoEmpresa(); }
QString TfFormBaseRelatorio::CampoEmpresa(const QString& field) { return campoEmpresa(field); }

qreal TfFormBaseRelatorio::LarguraUtil(const Report& r)
{
    // Margins are in millimetres and the page width in units of 96 to the inch, about 3.78 per
    // millimetre. With a width of 794 and margins of 10 on each side, 794 - 75.6 leaves about 718.
    const qreal mm = 96.0 / 25.4;
    return r.pageSize.width() - (r.marginLeft + r.marginRight) * mm;
}

ReportBand& TfFormBaseRelatorio::AddCabecalhoEmpresa(Report& r, const QString& bandName)
{
    ReportBand& b = r.addBand(bandName, BandKind::PageHeader, 76);
    b.borders.bottom = true;
    // The first 12 characters, "RLBandHeader", are cut off, so RLBandHeaderBase names its image
    // rlLogoEmpresaBase. A band name with another beginning would give an odd suffix.
    b.addImage(QStringLiteral("rlLogoEmpresa") + bandName.mid(12), {0, 4, 97, 64}, logoEmpresa()).stretch = true;

    QFont valor = r.font;
    valor.setBold(true);
    // Caption and value pairs: (caption, field, x, y, caption width, value width)
    struct Par { const char* caption; const char* field; qreal x, y, wc, wv; };
    const qreal w = LarguraUtil(r);
    // Left edge of the right-hand column, 300 before the margin but not below 430. A width of 718
    // would give 418, so 430 is used; there the company name starts at 194 with a width of 234 and
    // ends at 428, just short of the column.
    const qreal c2 = std::max<qreal>(430, w - 300);
    const Par pares[] = {
        {"Razão Social :", "RAZAOSOCIAL", 104, 4, 86, c2 - 104 - 92},
        {"Nome Fantasia :", "NOMEFANTASIA", 104, 18, 86, c2 - 104 - 92},
        {"CNPJ :", "CNPJ", 104, 32, 86, 120},
        {"I.E. :", "INSCRICAO_ESTADUAL", 318, 32, 30, 110},
        {"Cidade:", "lookupMunicipio", 104, 46, 86, 180},
        {"UF :", "UF", 380, 46, 22, 30},
        {"CEP :", "CEP", 104, 60, 86, 80},
        {"Telefone :", "FONE1", c2, 4, 60, 110},
        {"Celular :", "CELULAR1", c2, 18, 60, 110},
        {"e-mail:", "EMAIL1", c2, 32, 60, w - c2 - 64},  // the value starts 64 after c2
    };
    int n = 0;
    for (const Par& p : pares) {
        const QString field = QString::fromUtf8(p.field);
        ++n;
        b.addLabel(QStringLiteral("rlCapEmpresa%1").arg(n), {p.x, p.y, p.wc, 13}, QString::fromUtf8(p.caption))
            .alignment = Qt::AlignRight | Qt::AlignTop;
        // The label is created empty; its text comes from beforePrint below.
        ReportControl& v = b.addLabel(QStringLiteral("rlEmpresa") + field, {p.x + p.wc + 4, p.y, p.wv, 13}, QString());
        v.font = valor;
        v.color = kNavy;
        if (field == QStringLiteral("EMAIL1")) {
            QFont u = valor;
            u.setUnderline(true);
            v.font = u;
            v.color = Qt::blue;
        }
        // The callback keeps a pointer to the member, not a copy, so it prints the city held at
        // that moment. It depends on this object outliving the print.
        const QString* municipio = &municipioEmpresa_;
        v.beforePrint = [field, municipio](QString& text, bool&) {
            // lookupMunicipio is not read from the company dataset; it stands for the city name
            // that FormCreate looked up.
            text = field == QStringLiteral("lookupMunicipio") ? *municipio : campoEmpresa(field);
            // The company's documents as they are written, whether kept with their mask or as digits.
            if (field == QStringLiteral("CNPJ") && !text.isEmpty()) text = ZUZuTexto::FormatarCNPJouCPF(text);
            else if (field == QStringLiteral("CEP") && !text.isEmpty()) text = ZUZuTexto::FormatarCEP(text);
        };
    }
    return b;
}

ReportBand& TfFormBaseRelatorio::AddRodape(Report& r, const QString& bandName, const QString& sistemaLabel,
                                           bool paginaTotal)
{
    ReportBand& b = r.addBand(bandName, BandKind::PageFooter, 38);
    b.borders.top = true;
    const qreal w = LarguraUtil(r);
    const QString sufixo = sistemaLabel.mid(9);  // "" for rlSistema, "1" for rlSistema1...
    b.addImage(QStringLiteral("rlImagemLogoSis") + sufixo, {0, 4, 70, 32}, logoSistema()).stretch = true;
    b.addSystemInfo(QStringLiteral("RLSystemInfoDataHora") + sufixo, {76, 6, 260, 13}, SystemInfoKind::DateTime,
                    QStringLiteral("Data e Hora da Impressão : "));
    // The page number ends at w - 70 and the total starts at w - 66, so the two read as one
    // phrase. Without paginaTotal the right end stays blank.
    b.addSystemInfo(QStringLiteral("RLSystemInfo2") + sufixo, {w - 150, 6, 80, 13}, SystemInfoKind::PageNumber,
                    QStringLiteral("Página : "));
    if (paginaTotal)
        b.addSystemInfo(QStringLiteral("RlPAgetotal") + sufixo, {w - 66, 6, 66, 13}, SystemInfoKind::LastPageNumber,
                        QStringLiteral("de: "));
    ReportControl& s = b.addLabel(sistemaLabel, {76, 22, w - 76, 13}, sistema_);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(7);
    s.font = arial;
    s.color = kNavy;
    return b;
}

ReportBand& TfFormBaseRelatorio::AddTitulo(Report& r, const QString& bandName, const QString& tituloLabel,
                                           const QString& titulo)
{
    ReportBand& b = r.addBand(bandName, BandKind::Title, 26);
    QFont f = r.font;
    f.setPointSizeF(11);
    f.setBold(true);
    // The label spans the whole printable width, so centring the text in it centres it between the
    // margins.
    ReportControl& t = b.addLabel(tituloLabel, {0, 5, LarguraUtil(r), 18}, titulo);
    t.font = f;
    t.alignment = Qt::AlignHCenter | Qt::AlignTop;
    return b;
}

void TfFormBaseRelatorio::AddColunas(Report& r, const QString& prefix, const std::vector<TColunaRel>& colunas)
{
    ReportBand& h = r.addBand(QStringLiteral("RLBandColunas") + prefix, BandKind::ColumnHeader, 18);
    h.borders.bottom = true;
    ReportBand& d = r.addBand(QStringLiteral("RLBandDetalhe") + prefix, BandKind::Detail, 15);
    QFont bold = r.font;
    bold.setBold(true);
    qreal x = 0;
    int n = 0;
    bool aposFigura = false;
    for (const TColunaRel& c : colunas) {
        ++n;
        // The same left edge and width serve the caption and the value, which keeps them aligned.
        // aposFigura tells CaixaColuna whether the column to the left was right-aligned.
        const auto [esquerda, largura] = CaixaColuna(x, c.width, c.alignment, aposFigura);
        ReportControl& cap = h.addLabel(QStringLiteral("rlCol%1%2").arg(prefix).arg(n), {esquerda, 3, largura, 13}, c.caption);
        cap.font = bold;
        cap.alignment = c.alignment | Qt::AlignTop;
        // A title wider than its column prints whole in a smaller size, not cut at its start.
        cap.shrinkToFit = true;
        ReportControl& v = d.addDBText(QStringLiteral("RLDB%1%2").arg(prefix, c.field), {esquerda, 1, largura, 13}, c.field, c.mask);
        v.alignment = c.alignment | Qt::AlignTop;
        // x advances by the declared width and not by the one CaixaColuna returned, so an adjusted
        // box does not shift the columns after it: widths 60, 200 and 80 start at 0, 60 and 260.
        x += c.width;
        aposFigura = (c.alignment & Qt::AlignRight) != 0;
    }
}

void TfFormBaseRelatorio::AddFicha(Report& r, const QString& bandName, const std::vector<TCampoFicha>& campos)
{
    int linhas = 0;
    // linha counts from 0, so the highest one plus 1 is the number of rows. Two rows make the band
    // 10 + 68 = 78 high, with the second row starting at 40.
    for (const TCampoFicha& c : campos) linhas = std::max(linhas, c.linha + 1);
    ReportBand& d = r.addBand(bandName, BandKind::Detail, 10 + linhas * 34);
    d.borders.bottom = true;
    QFont cap = r.font;
    cap.setPointSizeF(7);
    QFont val = r.font;
    val.setPointSizeF(9);
    val.setBold(true);
    // A sheet laid out wider than the page's printable width is narrowed to it, so that no box
    // runs past the margin.
    qreal direita = 0;
    for (const TCampoFicha& c : campos) direita = std::max(direita, c.x + c.largura);
    // Sheets are only narrowed, not widened. With 720 printable and boxes reaching 900 the factor
    // is 0.8, so a box at 450 with width 450 moves to 360 with width 360 and ends at the margin.
    const qreal escala = direita > LarguraUtil(r) ? LarguraUtil(r) / direita : 1.0;
    // Taken by value, as the scaling changes the copy and must leave the caller's list alone.
    for (TCampoFicha c : campos) {
        c.x *= escala;
        c.largura *= escala;
        const qreal y = 6 + c.linha * 34;
        // Without a caption the value keeps its height, 12 below the top of the row, so it still
        // lines up with its neighbours.
        if (!c.caption.isEmpty()) {
            ReportControl& l = d.addLabel(QStringLiteral("rlCap") + c.field, {c.x, y, c.largura, 12}, c.caption);
            l.font = cap;
            l.color = Qt::darkGray;
        }
        // The value is 6 narrower than its box, which leaves a gap between the underlines of
        // adjoining fields.
        ReportControl& v = d.addDBText(QStringLiteral("RLDB") + c.field, {c.x, y + 12, c.largura - 6, 16}, c.field, c.mascara);
        v.font = val;
        v.borders.bottom = true;
        v.borders.color = Qt::lightGray;
    }
}

void TfFormBaseRelatorio::AddQuantidadeRegistros(Report& r, const QString& bandName, const QString& resultName)
{
    ReportBand& s = r.addBand(bandName, BandKind::Summary, 22);
    s.borders.top = true;
    // The number comes from a result control of kind Count, so the report needs no tally of its
    // own; the caption supplies the words beside it.
    ReportControl& q = s.addDBResult(resultName, {0, 5, 320, 14}, QString(), ResultKind::Count);
    q.caption = QStringLiteral("Quantidade de Registros selecionados : ");
    q.setBold();
}

TClientDataSet* DataSetRelatorio(const QString& cdsName)
{
    try {
        // An EKorva raised by the lookup becomes a null result, so callers must test the pointer.
        // Exceptions of other types pass through.
        return RelClient().DataSet(cdsName);
    } catch (const EKorva&) {
        return nullptr;
    }
}
