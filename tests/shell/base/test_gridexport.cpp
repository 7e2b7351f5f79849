// Grid export: each of the five file kinds holds the grid's visible titles and rows
// (the spreadsheet read back by an independent reader), and the office-export
// window's menu, ordering, navigation and closing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <memory>

#include "platform/ClientDataSet.h"
#include "platform/DataSetTableModel.h"
#include "platform/Exceptions.h"
#include "platform/Money.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/base/GridExport.h"
#include "shell/base/uGradeExportacaoOffice.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestPython.h"
#include "tests/support/ModoArquivo.h"

namespace {

// A file that cannot be opened gives a null string, so a missing export makes the content checks
// fail instead of stopping the test here. The bytes are decoded as UTF-8, which the accented names
// depend on.
QString readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

// The plain text of an RTF document, cells separated by '|' and rows by newlines.
QString rtfText(const QString& rtf)
{
    QString out;
    // The loop header advances nothing: each branch moves i past what it has consumed, so a new
    // branch must do the same or the loop never ends.
    for (int i = 0; i < rtf.size();) {
        const QChar c = rtf[i];
        // Bare braces and raw line breaks are RTF syntax, not text. A brace or backslash that
        // belongs to a name arrives escaped and is handled below.
        if (c == '{' || c == '}' || c == '\n' || c == '\r') { ++i; continue; }
        if (c != '\\') { out += c; ++i; continue; }
        ++i;
        if (i >= rtf.size()) break;
        const QChar n = rtf[i];
        if (n == '\\' || n == '{' || n == '}') { out += n; ++i; continue; }
        QString word;
        while (i < rtf.size() && rtf[i].isLetter()) word += rtf[i++];
        QString num;
        while (i < rtf.size() && (rtf[i].isDigit() || (num.isEmpty() && rtf[i] == '-'))) num += rtf[i++];
        // One space after a control word is its delimiter and is swallowed; a second space would
        // be text.
        if (i < rtf.size() && rtf[i] == ' ') ++i;
        if (word == "u") {
            out += QChar(ushort(short(num.toInt())));
            if (i < rtf.size() && rtf[i] == '?') ++i;
        } else if (word == "cell") {
            // The mark comes after every cell, the last one included, so a row of three cells ends
            // in '|'. Control words not listed here leave no text behind.
            out += '|';
        } else if (word == "row") {
            out += '\n';
        } else if (word == "line") {
            out += '\n';
        }
    }
    return out;
}

// Gives every test the same three-row data set bound to a grid with one hidden column, and a
// temporary folder to export into. Expected counts of four lines or rows are the title row plus
// these three.
class GridExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset on both sides of each test, so that what one test leaves in the hooks does not
        // reach another.
        FormBaseHooks::Reset();
        ds = std::make_unique<TClientDataSet>("cdsTeste");
        ds->AddField("ID", TFieldType::ftInteger);
        // The label differs from the field name on purpose: the exports must carry the title the
        // user sees, and a test can tell which of the two was written.
        ds->AddField("NOME", TFieldType::ftString, 40).SetDisplayLabel("Nome do Cliente");
        ds->AddField("SALDO", TFieldType::ftBCD);
        // Each row gets the same known text in this field, so finding it in an export proves that
        // the hidden column leaked.
        ds->AddField("SENHA", TFieldType::ftString, 20);
        ds->CreateDataSet();
        add(1, "ANA", "10.5");
        // One name gathers the characters that are special in some format: semicolon and quotes
        // for CSV, ampersand and angle brackets for XML and HTML, braces and backslash for RTF,
        // and letters outside ASCII.
        add(2, "O'BRIEN; & <CIA> \"AÇÚCAR\" {x}\\", "-1234.25");
        add(3, "JOÃO", "0");
        grid = std::make_unique<QTableView>();
        // Binding has to come before hiding the column: a table view without a model has no
        // sections, and hiding one then does nothing.
        BindGrid(grid.get(), ds.get());
        grid->setColumnHidden(3, true);  // a column the user does not see is not written
    }
    void TearDown() override { FormBaseHooks::Reset(); }
    // The amount is given with a decimal point, whatever separator an export uses: "10.5" here is
    // expected as 10,50 in the RTF table.
    void add(int id, const char* nome, const char* saldo)
    {
        ds->Append();
        ds->FieldByName("ID").SetAsInteger(id);
        ds->FieldByName("NOME").SetAsString(QString::fromUtf8(nome));
        ds->FieldByName("SALDO").SetAsMoney(Money::parse(saldo));
        ds->FieldByName("SENHA").SetAsString("segredo");
        ds->Post();
    }
    QString path(const char* name) const { return QDir(dir.path()).filePath(name); }
    // Must stay identical to the name of the second row added in SetUp, since the tests compare
    // exports with it.
    const QString nome2 = QString::fromUtf8("O'BRIEN; & <CIA> \"AÇÚCAR\" {x}\\");
    QTemporaryDir dir;
    // Members are destroyed in reverse order, so the grid goes before the data set it is bound to,
    // and the folder goes last. Keep this order of declaration.
    std::unique_ptr<TClientDataSet> ds;
    std::unique_ptr<QTableView> grid;
};

// An export holds the office's clients: whatever its format, only the program's user reads it,
// also when it replaces a file others could read.
TEST_F(GridExport, EveryFormatIsWrittenReadableByItsOwnerOnly)
{
    struct Caso { TTipoExportacao tipo; const char* nome; };
    const Caso casos[] = {{TTipoExportacao::Word, "g.rtf"}, {TTipoExportacao::Excel, "g.xlsx"}, {TTipoExportacao::XML, "g.xml"},
                          {TTipoExportacao::CSV, "g.csv"}, {TTipoExportacao::HTML, "g.html"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The first pass creates the file; the second one replaces an existing file with wider
        // permissions.
        for (bool existia : {false, true}) {
            const QString arquivo = path(c.nome);
            QFile::remove(arquivo);
            if (existia) {
                QFile f(arquivo);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.close();
                // This is mode 0644. An export that merely truncated and rewrote the file would
                // keep that mode and fail the check below.
                ASSERT_TRUE(QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
            }
            ExportaGridPadrao(grid.get(), c.tipo, arquivo);
            // An empty file with the right mode would prove nothing, so the export must also have
            // written something.
            EXPECT_GT(QFileInfo(arquivo).size(), 0);
            EXPECT_EQ(ModoDoArquivo(arquivo), 0600u) << existia;
        }
    }
}

TEST_F(GridExport, CsvHoldsTheVisibleTitlesAndRows)
{
    ExportaGridPadrao(grid.get(), TTipoExportacao::CSV, path("g.csv"));
    // Rows end in CR LF, and skipping empty parts drops the piece after the last line end.
    const QStringList lines = readAll(path("g.csv")).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "ID;Nome do Cliente;SALDO");
    // Only the start is compared, so both 10,5 and 10,50 would pass here.
    EXPECT_TRUE(lines[1].startsWith("1;ANA;10,5")) << lines[1].toStdString();
    EXPECT_EQ(lines[2].section(';', 0, 0), "2");
    // The semicolon and the quotes force the field into quotes, with each inner quote doubled. The
    // backslash has no special meaning in CSV and stays single before the closing quote.
    EXPECT_TRUE(lines[2].contains("\"O'BRIEN; & <CIA> \"\"AÇÚCAR\"\" {x}\\\"")) << lines[2].toStdString();
    EXPECT_FALSE(readAll(path("g.csv")).contains("segredo"));
}

TEST_F(GridExport, CsvWritesFormulaLikeTextsAsTextAndNegativeAmountsAsNumbers)
{
    // Texts beginning with = + - @, a tab or a carriage return get a leading apostrophe, so a
    // spreadsheet does not evaluate them. Quoting is separate and appears where the text holds a
    // quote or a carriage return. The last case shows that an equals sign further in changes
    // nothing.
    const struct { const char* nome; const char* escrito; } cases[] = {
        {"=HYPERLINK(\"http://x.example\",\"abrir\")", "\"'=HYPERLINK(\"\"http://x.example\"\",\"\"abrir\"\")\""},
        {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"\tTAB", "'\tTAB"},
        {"\rCR", "\"'\rCR\""},
        {"MARIA = JOSE", "MARIA = JOSE"},
    };
    int id = 10;
    for (const auto& c : cases) add(id++, c.nome, "-12.5");
    ExportaGridPadrao(grid.get(), TTipoExportacao::CSV, path("f.csv"));
    // Empty parts are kept this time, which accounts for the extra entry at the end. The lone
    // carriage return inside a case does not split its line, because the separator is the CR LF
    // pair.
    QStringList lines = readAll(path("f.csv")).split("\r\n");
    ASSERT_EQ(lines.size(), int(std::size(cases)) + 5);  // titles, three rows, the cases and the empty text at the end
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].nome);
        // Index 0 is the titles and 1 to 3 are the fixture's rows, so the first case, with id 10,
        // is at index 4.
        const QString line = lines[int(i) + 4];
        const QString esperado = QString::number(10 + int(i)) + ';' + QString::fromUtf8(cases[i].escrito) + ';';
        EXPECT_TRUE(line.startsWith(esperado)) << line.toStdString();
        // The amount column holds the negative number as typed, no apostrophe.
        EXPECT_EQ(line.mid(esperado.size()).left(6), "-12,50") << line.toStdString();
    }
}

TEST_F(GridExport, XmlIsWellFormedWithOneRecordPerRow)
{
    ExportaGridPadrao(grid.get(), TTipoExportacao::XML, path("g.xml"));
    QFile f(path("g.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader x(&f);
    QList<QMap<QString, QString>> regs;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            // A registro element opens a new map and the elements within it fill the latest one.
            // The root is skipped by name because no map exists yet when it is read.
            if (x.name() == u"registro") regs.append(QMap<QString, QString>());
            else if (x.name() != u"registros") regs.last()[x.name().toString()] = x.readElementText();
        }
    }
    // The loop also ends on a parse error, so this has to be checked before the records are
    // trusted.
    ASSERT_FALSE(x.hasError()) << x.errorString().toStdString();
    ASSERT_EQ(regs.size(), 3);
    EXPECT_EQ(regs[1]["ID"], "2");
    // An XML name cannot contain spaces, so the title appears with underscores.
    EXPECT_EQ(regs[1]["Nome_do_Cliente"], nome2);
    EXPECT_EQ(regs[2]["Nome_do_Cliente"], "JOÃO");
    EXPECT_FALSE(regs[0].contains("SENHA"));
}

TEST_F(GridExport, HtmlAndTheWordDocumentHoldTheTable)
{
    ExportaGridPadrao(grid.get(), TTipoExportacao::HTML, path("g.html"));
    const QString html = readAll(path("g.html"));
    EXPECT_TRUE(html.contains("<title>Grid to HTML Export</title>"));
    EXPECT_TRUE(html.contains("<th>ID</th><th>Nome do Cliente</th><th>SALDO</th>"));
    EXPECT_TRUE(html.contains(nome2.toHtmlEscaped()));
    EXPECT_EQ(html.count("<tr>"), 4);
    EXPECT_TRUE(html.trimmed().endsWith("</body></html>"));

    ExportaGridPadrao(grid.get(), TTipoExportacao::Word, path("g.doc"));
    const QString rtf = readAll(path("g.doc"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    // This is Ç, present in the second name; a raw one would mean the text was not escaped.
    EXPECT_FALSE(rtf.contains(QChar(0xC7)));  // accents travel as escapes
    // Starting at the first table row keeps header text, such as font names, out of the first
    // cell. The count below is a minimum because text may follow the table.
    const QStringList rows = rtfText(rtf.mid(rtf.indexOf("\\trowd"))).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(rows.size(), 4);
    EXPECT_EQ(rows[0], "ID|Nome do Cliente|SALDO|");
    EXPECT_EQ(rows[1], "1|ANA|10,50|");
    EXPECT_EQ(rows[2].section('|', 1, 1), nome2);
    EXPECT_EQ(rows[3], "3|JOÃO|0,00|");
}

TEST_F(GridExport, TheSpreadsheetIsAWorkbookWithNumbersAsNumbers)
{
    ExportaGridPadrao(grid.get(), TTipoExportacao::Excel, path("g.xlsx"));
    QProcess py;
    // With -c, Python puts the first extra argument in sys.argv[1], which is how the script gets
    // the path.
    py.start(PythonDosTestes(), {"-c",
                         "import json,sys,openpyxl\n"
                         "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
                         "print(json.dumps([[c for c in r] for r in ws.iter_rows(values_only=True)]))\n",
                         path("g.xlsx")});
    // Also false when Python cannot be started, so the exit code and output are read only after a
    // run that ended.
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(py.readAllStandardOutput()).array();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].toArray(), (QJsonArray{"ID", "Nome do Cliente", "SALDO"}));
    EXPECT_EQ(rows[1].toArray()[0].toDouble(), 1);
    EXPECT_EQ(rows[1].toArray()[1].toString(), "ANA");
    EXPECT_DOUBLE_EQ(rows[1].toArray()[2].toDouble(), 10.5);
    EXPECT_EQ(rows[2].toArray()[1].toString(), nome2);
    EXPECT_DOUBLE_EQ(rows[2].toArray()[2].toDouble(), -1234.25);
    EXPECT_EQ(rows[3].toArray()[1].toString(), "JOÃO");
}

// Dates and times open in the spreadsheet as dates, shown as the grid shows them, so that
// they sort and count as dates; a code with leading zeros stays the text it is.
TEST_F(GridExport, TheSpreadsheetHoldsDatesAsDatesAndCodesAsTexts)
{
    TClientDataSet d("cdsDatas");
    d.AddField("ID", TFieldType::ftInteger);
    d.AddField("VENCIMENTO", TFieldType::ftDate);
    d.AddField("DATAHORA", TFieldType::ftDateTime);
    d.AddField("CODIGO", TFieldType::ftString, 10);
    d.CreateDataSet();
    // The times sit near midnight on either side, 23:59:59 and 00:00:30, where a rounding slip
    // would show as a wrong second or day. The third row leaves dates and code empty.
    const struct { int id; QDate dia; QDateTime quando; const char* codigo; } linhas[] = {
        {1, QDate(2026, 12, 28), QDateTime(QDate(2026, 12, 28), QTime(23, 59, 59)), "00123"},
        {2, QDate(2027, 1, 2), QDateTime(QDate(2027, 1, 2), QTime(0, 0, 30)), "7891234567895"},
        {3, QDate(), QDateTime(), ""},
    };
    for (const auto& l : linhas) {
        d.Append();
        d.FieldByName("ID").SetAsInteger(l.id);
        d.FieldByName("VENCIMENTO").SetAsDate(l.dia);
        d.FieldByName("DATAHORA").SetAsDateTime(l.quando);
        if (*l.codigo) d.FieldByName("CODIGO").SetAsString(l.codigo);
        d.Post();
    }
    // Declared after the data set, so it is destroyed before it.
    QTableView g;
    BindGrid(&g, &d);
    ExportaGridPadrao(&g, TTipoExportacao::Excel, path("d.xlsx"));
    QProcess py;
    // JSON has no date type, so the script turns each real date cell into a list with a tag, the
    // ISO value and the number format. A date stored as text or as a bare number would arrive
    // without the tag.
    py.start(PythonDosTestes(), {"-c",
                         "import json,sys,datetime,openpyxl\n"
                         "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
                         "def v(c):\n"
                         "  if isinstance(c.value, datetime.datetime): return ['data', c.value.isoformat(), c.number_format]\n"
                         "  return c.value\n"
                         "print(json.dumps([[v(c) for c in r] for r in ws.iter_rows()]))\n",
                         path("d.xlsx")});
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(py.readAllStandardOutput()).array();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1].toArray()[1].toArray(), (QJsonArray{"data", "2026-12-28T00:00:00", "dd/mm/yyyy"}));
    EXPECT_EQ(rows[1].toArray()[2].toArray(), (QJsonArray{"data", "2026-12-28T23:59:59", "dd/mm/yyyy hh:mm:ss"}));
    // toString gives an empty string for a JSON number, so a code converted to 123 would fail.
    EXPECT_EQ(rows[1].toArray()[3].toString(), "00123");
    EXPECT_EQ(rows[2].toArray()[1].toArray(), (QJsonArray{"data", "2027-01-02T00:00:00", "dd/mm/yyyy"}));
    EXPECT_EQ(rows[2].toArray()[2].toArray(), (QJsonArray{"data", "2027-01-02T00:00:30", "dd/mm/yyyy hh:mm:ss"}));
    EXPECT_EQ(rows[2].toArray()[3].toString(), "7891234567895");
    // An empty date is an empty cell.
    EXPECT_TRUE(rows[3].toArray()[1].isNull());
    EXPECT_TRUE(rows[3].toArray()[2].isNull());
}

// The folder in the path was never created, so opening the file fails whatever rights the user
// running the tests has.
TEST_F(GridExport, AFileThatCannotBeWrittenIsAnError)
{
    for (TTipoExportacao k : {TTipoExportacao::CSV, TTipoExportacao::XML, TTipoExportacao::HTML, TTipoExportacao::Word,
                              TTipoExportacao::Excel})
        EXPECT_THROW(ExportaGridPadrao(grid.get(), k, path("sem/pasta/g")), EKorva) << int(k);
}

TEST_F(GridExport, TheWindowExportsThroughItsMenuWithTheExtensionOnce)
{
    ScopedScriptedDialogs dialogs;
    TfGradeExportacaoOffice w;
    w.SetDataSet(ds.get());
    w.show();
    EXPECT_EQ(w.windowTitle(), "Grade de Exportação - Office");
    const QStringList menu{"Para Word", "Para Excel", "Para XML", "Para CSV", "Para HTML"};
    QStringList itens;
    for (QAction* a : w.PopupMenuExportar->actions()) itens << a->text();
    EXPECT_EQ(itens, menu);

    struct Caso { QAction* item; const char* nome; const char* arquivo; };
    // An extension is added unless the name already ends in the chosen kind's own, in upper or
    // lower case.
    const Caso casos[] = {
        {w.mnExportarCSV, "lista", "lista.csv"},
        {w.mnExportarCSV, "outra.csv", "outra.csv"},
        {w.mnExportarExcel, "receber.xlsx", "receber.xlsx"},
        {w.mnExportarExcel, "RECEBER2.XLSX", "RECEBER2.XLSX"},
        {w.mnExportarExcel, "lista.csv", "lista.csv.xlsx"},  // another kind's extension is part of the name
        {w.mnExportarWord, "lista", "lista.doc"},
        {w.mnExportarExcel, "lista", "lista.xlsx"},
        {w.mnExportarXML, "lista", "lista.xml"},
        {w.mnExportarHTML, "lista", "lista.html"},
    };
    for (const Caso& c : casos) {
        // Cleared for each case, so the message checked below cannot be one left from the case
        // before.
        dialogs->clear();
        // The answer must be queued before the action is triggered, because the file choice
        // happens during the trigger.
        dialogs->files.push_back(path(c.nome));
        c.item->trigger();
        EXPECT_TRUE(QFile::exists(path(c.arquivo))) << c.arquivo;
        EXPECT_EQ(dialogs->lastText(), "Arquivo exportado com sucesso.");
        EXPECT_EQ(dialogs->shown.back().caption, "Informação do Sistema");
    }
    for (const char* dobrado : {"outra.csv.csv", "receber.xlsx.xlsx", "RECEBER2.XLSX.xlsx"}) EXPECT_FALSE(QFile::exists(path(dobrado))) << dobrado;
    // Cancelling the file choice writes nothing and says nothing.
    dialogs->clear();
    // With no file queued, the scripted file choice acts as cancelled; only that dialog may have
    // been shown.
    w.mnExportarCSV->trigger();
    for (const auto& s : dialogs->shown) EXPECT_EQ(s.kind, "file") << s.text.toStdString();
    // A failure says so.
    dialogs->files.push_back(path("sem/pasta/lista"));
    w.mnExportarExcel->trigger();
    EXPECT_EQ(dialogs->lastText(), "Ocorreu um erro na exportação dos dados.");
    EXPECT_EQ(dialogs->shown.back().caption, "Erro");
    EXPECT_EQ(ds->RecordCount(), 3);  // the rows are untouched
}

TEST_F(GridExport, TheWindowOrdersByTitleNavigatesAndCloses)
{
    ScopedScriptedDialogs dialogs;
    TfGradeExportacaoOffice w;
    w.SetDataSet(ds.get());
    w.show();
    // Reads the name column through the window's model, so it gives the rows in the order the grid
    // presents them.
    auto nomes = [&] {
        QStringList out;
        for (int r = 0; r < w.Grid->model()->rowCount(); ++r) out << w.Grid->model()->index(r, 1).data().toString();
        return out;
    };
    // The first click on a title sorts ascending, the second descending and the third ascending
    // again.
    w.GridTitleClick(1);
    EXPECT_EQ(nomes(), (QStringList{"ANA", "JOÃO", nome2}));
    w.GridTitleClick(1);
    EXPECT_EQ(nomes(), (QStringList{nome2, "JOÃO", "ANA"}));
    w.GridTitleClick(1);
    EXPECT_EQ(nomes(), (QStringList{"ANA", "JOÃO", nome2}));
    // The navigation steps below count from here: last gives 3, previous 2, first 1 and next 2.
    EXPECT_EQ(ds->RecNo(), 1);
    w.ac_ultimo->trigger();
    EXPECT_EQ(ds->RecNo(), 3);
    w.ac_anterior->trigger();
    EXPECT_EQ(ds->RecNo(), 2);
    w.ac_primeiro->trigger();
    EXPECT_EQ(ds->RecNo(), 1);
    w.ac_proximo->trigger();
    EXPECT_EQ(ds->RecNo(), 2);
    EXPECT_TRUE(dialogs->shown.empty());
    w.ac_sair->trigger();
    EXPECT_FALSE(w.isVisible());
}

} // namespace
