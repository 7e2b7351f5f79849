/*
 * Turns what a grid shows into a file in one of five formats. TabelaDaGrade copies the visible
 * columns into a plain table whose cells hold the display text and, where the raw value allows it,
 * a number with its decimals or a date. ExportaTabela then passes that table to the writer of the
 * chosen format. The text formats print the display texts through Arquivo, while the workbook
 * writer stores real numbers and dates. Failures to create or write the file are raised as EKorva.
 */
#include "shell/base/GridExport.h"

#include "platform/Exceptions.h"
#include "platform/Money.h"
#include "platform/PrivateFile.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTextStream>

#include <xlsxwriter.h>

namespace {

// Decides by the stored type, not by the characters: a code held as the string "00123" stays text
// and keeps its zeros.
bool ehNumero(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return v.metaType() == QMetaType::fromType<Money>();
    }
}

double comoDouble(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>().toDouble();
    return v.toDouble();
}

// Money and floating types answer false, so their decimals are taken from the displayed text
// instead.
bool inteiro(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Decimals of a number as the grid shows it ("1.234,50" -> 2).
int casasDoTexto(const QString& texto)
{
    const int virgula = texto.lastIndexOf(QLatin1Char(','));
    if (virgula < 0) return 0;
    int n = 0;
    // Counting stops at the first character that is not a digit, so "12,5 %" gives 1.
    for (int i = virgula + 1; i < texto.size() && texto[i].isDigit(); ++i) ++n;
    return n;
}

// Quotes only when the text holds a separator, a quote or a line break; inner quotes are doubled,
// so a"b becomes "a""b".
QString csvQuoted(const QString& s)
{
    if (s.contains(';') || s.contains('"') || s.contains('\n') || s.contains('\r'))
        return '"' + QString(s).replace('"', QStringLiteral("\"\"")) + '"';
    return s;
}

// A text that a spreadsheet would take for a formula (=, +, -, @, tab, carriage return
// first) is written behind an apostrophe, so it opens as the text it is.
QString csvField(const QString& s)
{
    static const QString formula = QStringLiteral("=+-@\t\r");
    // The apostrophe goes on before the quoting, so that it ends up inside the quotes when the
    // text also holds a semicolon.
    if (!s.isEmpty() && formula.contains(s.front())) return csvQuoted(QLatin1Char('\'') + s);
    return csvQuoted(s);
}

// A cell of a number column is written as the grid shows it, so a negative amount
// ("-1.234,25") still opens as a number; any other cell as text.
QString csvField(const TCelulaExportacao& c)
{
    return c.numero.isValid() ? csvQuoted(c.texto) : csvField(c.texto);
}

// Makes an element name out of a column title. Each character outside the accepted set becomes an
// underscore, so "Valor (R$)" gives "Valor__R__". A name may not start with a digit, and names
// beginning with "xml" are reserved, so "1a Parcela" becomes "_1a_Parcela" and "XmlNota" becomes
// "_XmlNota". An empty title gives "_".
QString xmlName(const QString& s)
{
    QString n;
    for (QChar c : s.trimmed()) n += (c.isLetterOrNumber() || c == '_' || c == '-' || c == '.') ? c : QChar('_');
    if (n.isEmpty() || !(n[0].isLetter() || n[0] == '_')) n.prepend('_');
    if (n.startsWith(QLatin1String("xml"), Qt::CaseInsensitive)) n.prepend('_');
    return n;
}

// Characters XML 1.0 cannot carry are left out.
QString xmlText(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) continue;
        out += c;
    }
    // Escaping comes last; the entities it produces for <, >, & and the double quote are all
    // predefined in XML.
    return out.toHtmlEscaped();
}

// A UTF-8 text file being written. Opening it empties an existing file or throws. The writer must
// end with fecha, because that is where write errors are raised; the destructors would let them
// pass silently.
class Arquivo {
public:
    explicit Arquivo(const QString& path) : f_(path)
    {
        if (!OpenPrivateFile(f_, QIODevice::WriteOnly | QIODevice::Truncate)) throw EKorva(f_.errorString());
        out_.setDevice(&f_);
        out_.setEncoding(QStringConverter::Utf8);
    }
    QTextStream& out() { return out_; }
    void fecha()
    {
        // The stream holds text back in its own buffer, so it is flushed before the status is
        // read; otherwise a full disk could go unnoticed.
        out_.flush();
        if (out_.status() != QTextStream::Ok || f_.error() != QFileDevice::NoError) throw EKorva(f_.errorString());
        f_.close();
        // Closing can fail as well, hence the second look at the error.
        if (f_.error() != QFileDevice::NoError) throw EKorva(f_.errorString());
    }
private:
    // Declared before the stream so that it is destroyed after it: the stream's destructor may
    // still flush into the file.
    QFile f_;
    QTextStream out_;
};

void escreveCsv(const TTabelaExportacao& t, const QString& path)
{
    Arquivo a(path);
    QStringList line;
    // Titles are plain strings and take the text overload, so one starting with "-" gets the
    // apostrophe, unlike a negative amount in a number cell.
    for (const QString& h : t.titulos) line << csvField(h);
    // With a semicolon between fields, the decimal comma of "1234,50" does not split a cell.
    a.out() << line.join(';') << "\r\n";
    for (const auto& row : t.linhas) {
        line.clear();
        for (const TCelulaExportacao& c : row) line << csvField(c);
        a.out() << line.join(';') << "\r\n";
    }
    a.fecha();
}

void escreveXml(const TTabelaExportacao& t, const QString& path)
{
    Arquivo a(path);
    a.out() << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<registros>\n";
    QStringList nomes;
    // Names are worked out once, in title order; a cell finds its element name by its position in
    // the row, so rows must follow the order of the titles.
    for (const QString& h : t.titulos) nomes << xmlName(h);
    for (const auto& row : t.linhas) {
        a.out() << "  <registro>\n";
        for (size_t c = 0; c < row.size(); ++c) {
            const QString& n = nomes[int(c)];
            a.out() << "    <" << n << '>' << xmlText(row[c].texto) << "</" << n << ">\n";
        }
        a.out() << "  </registro>\n";
    }
    a.out() << "</registros>\n";
    a.fecha();
}

void escreveHtml(const TTabelaExportacao& t, const QString& path)
{
    Arquivo a(path);
    QTextStream& o = a.out();
    o << "<html><head><meta charset=\"utf-8\"><title>" << t.titulo.toHtmlEscaped() << "</title>\n"
      << "<style type=text/css>\n"
      << "table { border-collapse: collapse; font-family: Tahoma, sans-serif; font-size: 10pt; }\n"
      << "th { font-weight: bold; background: #d9d9d9; border: 1px solid #808080; padding: 2px 4px; }\n"
      << "td { border: 1px solid #c0c0c0; padding: 2px 4px; color: navy; }\n"
      << "td.n { text-align: right; }\n"
      << "</style>\n</head><body>\n<table>\n<tr>";
    for (const QString& h : t.titulos) o << "<th>" << h.toHtmlEscaped() << "</th>";
    o << "</tr>\n";
    for (const auto& row : t.linhas) {
        o << "<tr>";
        for (const TCelulaExportacao& c : row)
            o << (c.numero.isValid() ? "<td class=n>" : "<td>") << c.texto.toHtmlEscaped() << "</td>";
        o << "</tr>\n";
    }
    o << "</table>\n</body></html>\n";
    a.fecha();
}

void escreveRtf(const TTabelaExportacao& t, const QString& path)
{
    Arquivo a(path);
    QTextStream& o = a.out();
    // At least 1, so that a table without titles does not divide by zero below.
    const int ncols = std::max<int>(1, int(t.titulos.size()));
    // A4 landscape, 1 cm margins: the table spreads over the printable width.
    const int largura = 16838 - 2 * 567;
    // In twips: 16838 - 1134 leaves 15704, so four columns are 3926 wide each. The division drops
    // any remainder.
    const int coluna = largura / ncols;
    // Writes one table row: first the definition with the borders and edges of all columns, then
    // the cells. `direita` needs an entry for every text. A bold row is also marked as a header,
    // which Word repeats at the top of each page.
    auto linha = [&](const QStringList& textos, const std::vector<bool>& direita, bool negrito) {
        o << "\\trowd\\trgaph60\\trleft0";
        if (negrito) o << "\\trhdr";
        for (int c = 0; c < ncols; ++c)
            o << "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10"
              << "\\cellx" << coluna * (c + 1);
        o << "\n";
        for (int c = 0; c < textos.size(); ++c) {
            o << "\\pard\\intbl" << (direita[size_t(c)] ? "\\qr" : "\\ql") << (negrito ? "\\b " : " ")
              << TextoRtf(textos[c]) << (negrito ? "\\b0" : "") << "\\cell\n";
        }
        o << "\\row\n";
    };
    o << "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss Tahoma;}}\n"
      << "\\paperw16838\\paperh11906\\landscape\\margl567\\margr567\\margt567\\margb567\n"
      << "\\f0\\fs18\n";
    linha(t.titulos, std::vector<bool>(size_t(ncols), false), true);
    for (const auto& row : t.linhas) {
        QStringList textos;
        std::vector<bool> direita;
        for (const TCelulaExportacao& c : row) {
            textos << c.texto;
            direita.push_back(c.numero.isValid());
        }
        linha(textos, direita, false);
    }
    o << "\\pard\\par\n}\n";
    a.fecha();
}

void escreveXlsx(const TTabelaExportacao& t, const QString& path)
{
    const QByteArray nome = QFile::encodeName(path);
    // The workbook writer truncates the file it is given: a private one stays private.
    if (!MakePrivateFile(path, false)) throw EKorva(QStringLiteral("Não foi possível criar o arquivo ") + path);
    lxw_workbook_options opcoes{};
    opcoes.constant_memory = LXW_FALSE;
    // The library keeps the cells in memory and writes the file in workbook_close, so disk errors
    // show up there.
    lxw_workbook* wb = workbook_new_opt(nome.constData(), &opcoes);
    if (!wb) throw EKorva(QStringLiteral("Não foi possível criar o arquivo ") + path);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Planilha1");
    lxw_format* titulo = workbook_add_format(wb);
    format_set_bold(titulo);
    lxw_format* formatos[5] = {};
    // Creates a number format the first time a count of decimals is needed and reuses it
    // afterwards: 2 gives "#,##0.00", and more than 4 counts as 4. Integers (-1) and numbers shown
    // without decimals get no format.
    auto formatoNumero = [&](int casas) -> lxw_format* {
        if (casas <= 0) return nullptr;
        const int i = std::min(casas, 4);
        if (!formatos[i]) {
            formatos[i] = workbook_add_format(wb);
            const QByteArray f = "#,##0." + QByteArray(i, '0');
            format_set_num_format(formatos[i], f.constData());
        }
        return formatos[i];
    };
    // Dates open as dates (they sort and count as such), shown as the grid shows them.
    lxw_format* formatoData = workbook_add_format(wb);
    format_set_num_format(formatoData, "dd/mm/yyyy");
    lxw_format* formatoDataHora = workbook_add_format(wb);
    format_set_num_format(formatoDataHora, "dd/mm/yyyy hh:mm:ss");
    lxw_error erro = LXW_NO_ERROR;
    // Remembers the first error and lets the writing go on, so that the workbook is still closed
    // before anything is thrown.
    auto check = [&](lxw_error e) { if (e != LXW_NO_ERROR && erro == LXW_NO_ERROR) erro = e; };
    std::vector<int> larguras;
    for (int c = 0; c < t.titulos.size(); ++c) {
        check(worksheet_write_string(ws, 0, lxw_col_t(c), t.titulos[c].toUtf8().constData(), titulo));
        larguras.push_back(int(t.titulos[c].size()));
    }
    // Row 0 holds the titles.
    lxw_row_t r = 1;
    for (const auto& row : t.linhas) {
        for (size_t c = 0; c < row.size(); ++c) {
            const TCelulaExportacao& cel = row[c];
            // A number wins over a date and a date over text; a cell with empty text is not
            // written at all.
            if (cel.numero.isValid()) {
                check(worksheet_write_number(ws, r, lxw_col_t(c), cel.numero.toDouble(), formatoNumero(cel.casas)));
            } else if (cel.data.isValid()) {
                const bool comHora = cel.data.metaType().id() == QMetaType::QDateTime;
                // A plain date is given midnight, and the format chosen below then leaves the time
                // out.
                const QDateTime quando = comHora ? cel.data.toDateTime() : QDateTime(cel.data.toDate(), QTime(0, 0));
                lxw_datetime dt{quando.date().year(), quando.date().month(), quando.date().day(),
                                quando.time().hour(), quando.time().minute(), double(quando.time().second())};
                check(worksheet_write_datetime(ws, r, lxw_col_t(c), &dt, comHora ? formatoDataHora : formatoData));
            } else if (!cel.texto.isEmpty())
                check(worksheet_write_string(ws, r, lxw_col_t(c), cel.texto.toUtf8().constData(), nullptr));
            // Widths are counted in characters of the displayed text, also for numbers and dates;
            // a cell beyond the last title has no width to update.
            if (c < larguras.size()) larguras[c] = std::max(larguras[c], int(cel.texto.size()));
        }
        ++r;
    }
    // Two characters of slack, at most 60 in total: a longest text of 12 gives 14, one of 80 gives
    // 60.
    for (size_t c = 0; c < larguras.size(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::min(60, larguras[c] + 2), nullptr);
    // Closing also frees the workbook with its sheet and formats, so it has to come before the
    // throws and none of them may be used after it. An earlier cell error is reported ahead of a
    // closing one.
    const lxw_error fechou = workbook_close(wb);
    if (erro != LXW_NO_ERROR) throw EKorva(QString::fromUtf8(lxw_strerror(erro)));
    if (fechou != LXW_NO_ERROR) throw EKorva(QString::fromUtf8(lxw_strerror(fechou)));
}

} // namespace

// Escapes a text for an RTF body. The result is pure ASCII, so the UTF-8 stream it is written to
// does not alter it.
QString TextoRtf(const QString& s)
{
    QString out;
    for (QChar ch : s) {
        const ushort u = ch.unicode();
        if (ch == '\\' || ch == '{' || ch == '}') {
            out += '\\';
            out += ch;
        } else if (u == '\n') {
            out += QStringLiteral("\\line ");
        } else if (u == '\r') {
        } else if (u == '\t') {
            out += QStringLiteral("\\tab ");
        } else if (u < 0x20) {
        } else if (u < 0x80) {
            out += ch;
        } else {
            out += QStringLiteral("\\u%1?").arg(int(short(u)));
        }
    }
    return out;
}

// Reads every row of the model, not just those on screen. Throws when there is no grid or no
// model.
TTabelaExportacao TabelaDaGrade(QTableView* grid)
{
    QAbstractItemModel* m = grid ? grid->model() : nullptr;
    if (!m) throw EKorva(QStringLiteral("Grade sem dados"));
    std::vector<int> cols;
    QHeaderView* h = grid->horizontalHeader();
    // Walks the visual positions and maps each to its model column, so columns the user has
    // dragged are exported in the order seen.
    for (int v = 0; v < m->columnCount(); ++v) {
        const int c = h ? h->logicalIndex(v) : v;
        if (c >= 0 && !grid->isColumnHidden(c)) cols.push_back(c);
    }
    TTabelaExportacao t;
    for (int c : cols) t.titulos << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    for (int r = 0; r < m->rowCount(); ++r) {
        std::vector<TCelulaExportacao> row;
        row.reserve(cols.size());
        for (int c : cols) {
            const QModelIndex i = m->index(r, c);
            TCelulaExportacao cel;
            const QVariant display = m->data(i, Qt::DisplayRole);
            cel.texto = display.toString();
            // The raw value under UserRole tells the cell's type; a model that offers none is
            // judged by its display value.
            QVariant bruto = m->data(i, Qt::UserRole);
            if (!bruto.isValid()) bruto = display;
            // A cell shown blank stays blank, even when a number such as zero lies behind it.
            if (ehNumero(bruto) && !cel.texto.isEmpty()) {
                cel.numero = comoDouble(bruto);
                // With "1.234,50" on display a Money value gets 2 decimals; integer types get -1,
                // meaning no decimal format.
                cel.casas = inteiro(bruto) ? -1 : casasDoTexto(cel.texto);
            } else if (!cel.texto.isEmpty()
                       && ((bruto.metaType().id() == QMetaType::QDate && bruto.toDate().isValid())
                           || (bruto.metaType().id() == QMetaType::QDateTime && bruto.toDateTime().isValid()))) {
                cel.data = bruto;
            }
            row.push_back(std::move(cel));
        }
        t.linhas.push_back(std::move(row));
    }
    return t;
}

// The Word kind is written as RTF, although its extension is .doc.
void ExportaTabela(const TTabelaExportacao& tabela, TTipoExportacao kind, const QString& path)
{
    switch (kind) {
    case TTipoExportacao::CSV: escreveCsv(tabela, path); return;
    case TTipoExportacao::XML: escreveXml(tabela, path); return;
    case TTipoExportacao::HTML: escreveHtml(tabela, path); return;
    case TTipoExportacao::Word: escreveRtf(tabela, path); return;
    case TTipoExportacao::Excel: escreveXlsx(tabela, path); return;
    }
}

// The description and the pattern are separated by "|".
QString FiltroExportacao(TTipoExportacao kind)
{
    switch (kind) {
    case TTipoExportacao::Word: return QStringLiteral("Arquivos do Word (*.DOC)|*.DOC");
    case TTipoExportacao::Excel: return QStringLiteral("Arquivos do Excel (*.XLSX)|*.XLSX");
    case TTipoExportacao::XML: return QStringLiteral("Arquivos XML (*.XML)|*.XML");
    case TTipoExportacao::CSV: return QStringLiteral("Arquivos CSV (Valores Separados por Vírgula) (*.CSV)|*.CSV");
    case TTipoExportacao::HTML: return QStringLiteral("Arquivos HTML (*.HTML)|*.HTML");
    }
    return QString();
}

QString ArquivoExportacao(const QString& nome, TTipoExportacao kind)
{
    const QString ext = ExtensaoExportacao(kind);
    // Only this format's own extension counts, in any case: for CSV "contas" becomes "contas.csv",
    // "CONTAS.CSV" stays, and "contas.txt" becomes "contas.txt.csv".
    return nome.endsWith(ext, Qt::CaseInsensitive) ? nome : nome + ext;
}

// Includes the dot, since ArquivoExportacao appends the result as it is.
QString ExtensaoExportacao(TTipoExportacao kind)
{
    switch (kind) {
    case TTipoExportacao::Word: return QStringLiteral(".doc");
    case TTipoExportacao::Excel: return QStringLiteral(".xlsx");
    case TTipoExportacao::XML: return QStringLiteral(".xml");
    case TTipoExportacao::CSV: return QStringLiteral(".csv");
    case TTipoExportacao::HTML: return QStringLiteral(".html");
    }
    return QString();
}
