/*
 * Reads and edits INI texts in two ways: TIniFile works straight on a file, TMemIniFile on
 * sections held in memory. A TIniFile read or write loads the file into a Document of lines and
 * finds section and key as line indexes; a write then changes those lines and hands the Document
 * to save. Lines that are not touched go back with their own text and line end. The encoding is
 * carried from one call to the next through load's reference parameter. Both classes share the
 * helpers that recognise headers and key lines.
 */
#include "platform/IniFile.h"

#include "platform/Cp1252.h"
#include "platform/Formats.h"
#include "platform/PrivateFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <vector>

namespace {

// Kept as an int in TIniFile between calls, where -1 stands for "not decided yet", so no
// enumerator may take that value.
enum class Encoding { Utf8, Utf8Bom, Cp1252, Utf16Le };

// Text and end put together give back exactly what was read; save relies on this.
struct Line {
    QString text;
    QString end;  // the line end as found ("\r\n", "\n", "\r" or none on the last line)
};

// The file as lines, with what is needed to write it back as it was.
struct Document {
    bool exists = false;
    Encoding encoding = Encoding::Utf8;
    // Given to lines that are added, or that lacked an end; existing lines keep their own.
    QString eol = QStringLiteral("\r\n");
    std::vector<Line> lines;
};

// The order matters: the byte-order marks are looked at before the plain UTF-8 test, and
// Windows-1252 is what remains when nothing else fits. A UTF-8 mark counts only when all the bytes
// are valid UTF-8.
Encoding detectEncoding(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE")) return Encoding::Utf16Le;
    if (bytes.startsWith("\xEF\xBB\xBF") && isValidUtf8(bytes)) return Encoding::Utf8Bom;
    if (isValidUtf8(bytes)) return Encoding::Utf8;
    return Encoding::Cp1252;
}

// `decided` holds the encoding the file was first read in (-1 before that): the file keeps
// being read and written in it, so that a write never changes how its other lines read.
Document load(const QString& path, int& decided)
{
    Document doc;
    QFile f(path);
    // A file that cannot be opened gives no lines, UTF-8 and CR LF. `decided` stays as it was, so
    // the first read that succeeds still chooses the encoding.
    if (!f.open(QIODevice::ReadOnly)) return doc;
    doc.exists = true;
    const QByteArray bytes = f.readAll();
    Encoding encoding = decided >= 0 ? Encoding(decided) : detectEncoding(bytes);
    // A file that another program has since rewritten so that it no longer decodes in the
    // encoding of the first read is read afresh.
    if ((encoding == Encoding::Utf8 || encoding == Encoding::Utf8Bom) && !isValidUtf8(bytes))
        encoding = detectEncoding(bytes);
    decided = int(encoding);
    doc.encoding = encoding;
    QString text;
    switch (encoding) {
    case Encoding::Utf16Le: {
        QStringDecoder dec(QStringDecoder::Utf16LE);
        // The mark is optional here because the encoding may come from an earlier read. It is left
        // out of the text and put back by save, which goes by doc.encoding.
        text = dec(bytes.startsWith("\xFF\xFE") ? bytes.mid(2) : bytes);
        break;
    }
    case Encoding::Utf8Bom:
    case Encoding::Utf8:
        text = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
        break;
    case Encoding::Cp1252:
        text = Cp1252ToQString(bytes);
        break;
    }

    const qsizetype n = text.size();
    qsizetype start = 0;
    int crlf = 0, lf = 0, cr = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r')) continue;
        // For "a\r\nb" the CR at index 1 closes the line "a", i moves on to the LF at 2 and start
        // becomes 3; the "b" that is left is added after the loop with an empty end.
        Line line{text.mid(start, i - start), {}};
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) {
            line.end = QStringLiteral("\r\n");
            ++crlf;
            // Steps over the LF of the pair, which would otherwise count as a blank line of its
            // own.
            ++i;
        } else {
            line.end = QString(c);
            ++(c == QLatin1Char('\n') ? lf : cr);
        }
        doc.lines.push_back(line);
        start = i + 1;
    }
    // Text that ends with a line end leaves start equal to n, so no empty extra line is added.
    if (start < n) doc.lines.push_back({text.mid(start), {}});
    // One CR LF anywhere is enough to keep CR LF for new lines; LF needs a file without CR LF, and
    // CR a file with neither of the others. A file without line ends keeps the default.
    if (crlf == 0 && lf > 0) doc.eol = QStringLiteral("\n");
    else if (crlf == 0 && lf == 0 && cr > 0) doc.eol = QStringLiteral("\r");
    return doc;
}

void save(const QString& path, const Document& doc)
{
    QString text;
    for (const Line& line : doc.lines) text += line.text + line.end;
    QByteArray bytes;
    switch (doc.encoding) {
    case Encoding::Utf8: bytes = text.toUtf8(); break;
    case Encoding::Utf8Bom: bytes = "\xEF\xBB\xBF" + text.toUtf8(); break;
    case Encoding::Cp1252: bytes = QStringToCp1252(text); break;
    case Encoding::Utf16Le: {
        QStringEncoder enc(QStringEncoder::Utf16LE);
        // The encoder writes no byte-order mark by default, so it is put in front by hand.
        bytes = "\xFF\xFE";
        bytes += QByteArray(enc(text));
        break;
    }
    }
    // QSaveFile writes to a temporary file and replaces the real one only in commit, which is
    // reached only after every byte was written. On a failure the old contents stay in place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw EIniFileException(QStringLiteral("Não foi possível gravar em \"%1\": %2").arg(path, f.errorString()));
}

bool isBlankText(const QString& s) { return Trim(s).isEmpty(); }

// "[name]" (blanks around it and inside the brackets ignored); false for other lines.
bool sectionName(const QString& lineText, QString& name)
{
    const QString t = Trim(lineText);
    if (!t.startsWith(QLatin1Char('['))) return false;
    qsizetype close = t.indexOf(QLatin1Char(']'));
    // An unclosed header such as "[Geral" takes the rest of the line as its name. Text after the
    // first "]" is ignored.
    if (close < 0) close = t.size();
    name = Trim(t.mid(1, close - 1));
    return true;
}

// "key=value" outside comments; key and value trimmed.
bool keyValue(const QString& lineText, QString& key, QString& value)
{
    const QString t = TrimLeft(lineText);
    if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('['))) return false;
    // The first "=" splits the line, so "a=b=c" gives key "a" and value "b=c". A ";" counts as a
    // comment only at the start of a line; inside a value it is kept.
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0) return false;
    key = Trim(t.left(eq));
    value = Trim(t.mid(eq + 1));
    return true;
}

// Ignores case but not blanks, so callers trim the wanted name beforehand.
bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Line range [begin, end) of the body of the first section of that name; begin is
// the line after its header. False when there is no such section.
bool findSection(const Document& doc, const QString& section, int& header, int& end)
{
    // `header` and `end` are set only when the result is true. The body runs from header + 1 up to
    // the next header line of whatever name, or to the end of the file.
    const QString wanted = Trim(section);
    const int n = int(doc.lines.size());
    for (int i = 0; i < n; ++i) {
        QString name;
        if (!sectionName(doc.lines[size_t(i)].text, name) || !sameName(name, wanted)) continue;
        header = i;
        end = i + 1;
        QString other;
        while (end < n && !sectionName(doc.lines[size_t(end)].text, other)) ++end;
        return true;
    }
    return false;
}

// Index of the first line holding the key, or -1. With a repeated key the first line therefore
// wins. `value` is written only on a match and may be left out when just the position is needed.
int findKey(const Document& doc, int header, int end, const QString& key, QString* value = nullptr)
{
    const QString wanted = Trim(key);
    for (int i = header + 1; i < end; ++i) {
        QString k, v;
        if (keyValue(doc.lines[size_t(i)].text, k, v) && sameName(k, wanted)) {
            if (value) *value = v;
            return i;
        }
    }
    return -1;
}

// Makes sure the line before an insertion point ends with a line end.
void closeLine(Document& doc, int index)
{
    // An index of -1, as for an empty document, is ignored. Without the added end, a last line
    // "a=1" and a new "b=2" would be saved as "a=1b=2".
    if (index >= 0 && index < int(doc.lines.size()) && doc.lines[size_t(index)].end.isEmpty())
        doc.lines[size_t(index)].end = doc.eol;
}

QString oneLine(const QString& value)
{
    QString v = value;
    // The pair goes first, so that a CR LF becomes one blank and not two.
    v.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

// Shared by the whole process; while empty, ProgramFolder uses the folder of the application.
QString g_programFolderForTests;

} // namespace

TIniFile::TIniFile(const QString& fileName) : fileName_(fileName) {}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    // load may change encoding_, which is mutable so that const reads can record it.
    const Document doc = load(fileName_, encoding_);
    int header, end;
    if (!findSection(doc, section, header, end)) return def;
    QString value;
    // Tests the position and not the text, so that "key=" gives the empty text and not the
    // default.
    return findKey(doc, header, end, key, &value) >= 0 ? value : def;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    QString s = ReadString(section, key, QString());
    // Turns "0x1F" into "$1F", the hexadecimal form StrToIntDef takes. A bare "0x" has no digits
    // and is left as it is.
    if (s.size() > 2 && s[0] == QLatin1Char('0') && (s[1] == QLatin1Char('x') || s[1] == QLatin1Char('X')))
        s = QLatin1Char('$') + s.mid(2);
    return StrToIntDef(s, def);
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    // The default travels as 1 or 0, so a missing or unreadable number comes back as the caller's
    // own default.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString& section, const QString& key, double def) const
{
    const QString s = ReadString(section, key, QString());
    double v = 0;
    // The current separator is tried first; the fixed decimal point is the fallback for files
    // written under another setting.
    if (TryStrToFloat(s, v) || TryStrToFloat(s, v, FormatSettings::withDecimalPoint())) return v;
    return def;
}

TDateTime TIniFile::ReadDate(const QString& section, const QString& key, TDateTime def) const
{
    // Depends on the current date format, as WriteDate does: a value written under one format may
    // not read back under another.
    return StrToDateDef(ReadString(section, key, QString()), def);
}

TDateTime TIniFile::ReadDateTime(const QString& section, const QString& key, TDateTime def) const
{
    return StrToDateTimeDef(ReadString(section, key, QString()), def);
}

TDateTime TIniFile::ReadTime(const QString& section, const QString& key, TDateTime def) const
{
    return StrToTimeDef(ReadString(section, key, QString()), def);
}

// Changes the first matching line, the one ReadString finds, or adds what is missing. The other
// typed writers all end here, so each of their calls loads the file again.
void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    Document doc = load(fileName_, encoding_);
    const QString v = oneLine(value);
    int header, end;
    if (findSection(doc, section, header, end)) {
        const int at = findKey(doc, header, end, key);
        if (at >= 0) {
            QString k, old;
            keyValue(doc.lines[size_t(at)].text, k, old);
            // Keeps the key as spelled in the file but drops blanks around "=": writing 80 over
            // "Porta = 70" gives "Porta=80".
            const QString text = k + QLatin1Char('=') + v;
            // An unchanged line leaves the file on disk untouched.
            if (doc.lines[size_t(at)].text == text) return;
            doc.lines[size_t(at)].text = text;
        } else {
            // Finds the last line with text, comments included, so the new key lands before the
            // blank lines that separate sections. With the header at 0, "a=1" at 1 and a blank at
            // 2, last is 1 and the key goes in at 2. A section without such lines gives the header
            // itself.
            int last = header;
            for (int i = header + 1; i < end; ++i)
                if (!isBlankText(doc.lines[size_t(i)].text)) last = i;
            closeLine(doc, last);
            doc.lines.insert(doc.lines.begin() + last + 1, Line{Trim(key) + QLatin1Char('=') + v, doc.eol});
        }
    } else {
        const int n = int(doc.lines.size());
        // Must come before anything is appended; for an empty document the index is -1 and nothing
        // happens.
        closeLine(doc, n - 1);
        // Separates the new section by a blank line, unless the file is empty or already ends with
        // one.
        if (n > 0 && !isBlankText(doc.lines[size_t(n - 1)].text)) doc.lines.push_back({QString(), doc.eol});
        doc.lines.push_back({QLatin1Char('[') + Trim(section) + QLatin1Char(']'), doc.eol});
        doc.lines.push_back({Trim(key) + QLatin1Char('=') + v, doc.eol});
    }
    save(fileName_, doc);
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteFloat(const QString& section, const QString& key, double value)
{
    WriteString(section, key, FloatToStr(value));
}

void TIniFile::WriteDate(const QString& section, const QString& key, TDateTime value)
{
    WriteString(section, key, DateToStr(value));
}

void TIniFile::WriteDateTime(const QString& section, const QString& key, TDateTime value)
{
    WriteString(section, key, DateTimeToStr(value));
}

void TIniFile::WriteTime(const QString& section, const QString& key, TDateTime value)
{
    WriteString(section, key, TimeToStr(value));
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    const Document doc = load(fileName_, encoding_);
    QStringList keys;
    int header, end;
    if (!findSection(doc, section, header, end)) return keys;
    for (int i = header + 1; i < end; ++i) {
        QString k, v;
        if (!keyValue(doc.lines[size_t(i)].text, k, v)) continue;
        // A repeated key is listed once, in its first spelling.
        if (!keys.contains(k, Qt::CaseInsensitive)) keys << k;
    }
    return keys;
}

QStringList TIniFile::ReadSections() const
{
    const Document doc = load(fileName_, encoding_);
    QStringList sections;
    for (const Line& line : doc.lines) {
        QString name;
        if (sectionName(line.text, name) && !sections.contains(name, Qt::CaseInsensitive)) sections << name;
    }
    return sections;
}

QStringList TIniFile::ReadSectionValues(const QString& section) const
{
    const Document doc = load(fileName_, encoding_);
    QStringList values;
    QStringList seen;
    int header, end;
    if (!findSection(doc, section, header, end)) return values;
    for (int i = header + 1; i < end; ++i) {
        QString k, v;
        // Keeps the first line of a repeated key, in step with ReadString. Entries are rebuilt
        // from the trimmed parts, so "a = 1" comes out as "a=1".
        if (!keyValue(doc.lines[size_t(i)].text, k, v) || seen.contains(k, Qt::CaseInsensitive)) continue;
        seen << k;
        values << k + QLatin1Char('=') + v;
    }
    return values;
}

bool TIniFile::SectionExists(const QString& section) const
{
    // Looks at the first section of that name only; one holding just comments counts as absent.
    return !ReadSection(section).isEmpty();
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    const Document doc = load(fileName_, encoding_);
    int header, end;
    return findSection(doc, section, header, end) && findKey(doc, header, end, key) >= 0;
}

void TIniFile::EraseSection(const QString& section)
{
    Document doc = load(fileName_, encoding_);
    bool changed = false;
    int header, end;
    // Searches again from the top after each removal, because the erased lines shift the later
    // indexes. Comments inside the section go with it.
    while (findSection(doc, section, header, end)) {
        doc.lines.erase(doc.lines.begin() + header, doc.lines.begin() + end);
        changed = true;
    }
    // Without a match nothing is saved, so erasing from a missing file does not create it.
    if (changed) save(fileName_, doc);
}

void TIniFile::DeleteKey(const QString& section, const QString& key)
{
    Document doc = load(fileName_, encoding_);
    int header, end;
    if (!findSection(doc, section, header, end)) return;
    bool changed = false;
    int at;
    while ((at = findKey(doc, header, end, key)) >= 0) {
        doc.lines.erase(doc.lines.begin() + at);
        // The section is now one line shorter. With a stale end the next search would run into the
        // following section and could delete its keys, or read past the last line.
        --end;
        changed = true;
    }
    if (changed) save(fileName_, doc);
}

QString ProgramFolder()
{
    // applicationDirPath needs the QCoreApplication object to exist.
    QString folder = g_programFolderForTests.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolderForTests;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

QString ProgramFile(const QString& fileName)
{
    return ProgramFolder() + fileName;
}

void SetProgramFolderForTests(const QString& folder)
{
    g_programFolderForTests = folder;
}

// ---- TMemIniFile

void TMemIniFile::SetText(const QString& text)
{
    // Comments, lines before the first header and lines with an empty key are not kept, so Text
    // does not give them back.
    secoes_.clear();
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString atual;
    // Kept apart from the name because "[]" opens a section whose name is empty.
    bool dentro = false;
    for (const QString& linha : t.split(QLatin1Char('\n'))) {
        if (isBlankText(linha)) continue;
        QString nome, chave, valor;
        if (sectionName(linha, nome)) {
            atual = nome;
            dentro = true;
            // Adds the section even if no key follows. A repeated header adds nothing: its keys
            // join the first section through WriteString.
            if (!secao(nome)) secoes_.append(Secao{nome, {}});
            continue;
        }
        // Going through WriteString makes the last value of a repeated key win, unlike TIniFile:
        // "[A]", "x=1", "[a]", "X=2" gives one section A with x=2.
        if (dentro && keyValue(linha, chave, valor) && !chave.isEmpty()) WriteString(atual, chave, valor);
    }
}

QString TMemIniFile::Text() const
{
    QString out;
    for (const Secao& s : secoes_) {
        out += QLatin1Char('[') + s.nome + QStringLiteral("]\r\n");
        for (const auto& kv : s.chaves) out += kv.first + QLatin1Char('=') + kv.second + QStringLiteral("\r\n");
        out += QStringLiteral("\r\n");
    }
    return out;
}

// Null when there is no such section. The pointer leads into secoes_, so it must not be used after
// a section is added or the text replaced.
const TMemIniFile::Secao* TMemIniFile::secao(const QString& nome) const
{
    const QString procurado = Trim(nome);
    for (const Secao& s : secoes_)
        if (sameName(s.nome, procurado)) return &s;
    return nullptr;
}

QString TMemIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    if (const Secao* s = secao(section)) {
        const QString procurada = Trim(key);
        for (const auto& kv : s->chaves)
            if (sameName(kv.first, procurada)) return kv.second;
    }
    return def;
}

bool TMemIniFile::SectionExists(const QString& section) const
{
    const Secao* s = secao(section);
    // Sections without keys count as absent here, though ReadSections lists them.
    return s && !s->chaves.isEmpty();
}

bool TMemIniFile::ValueExists(const QString& section, const QString& key) const
{
    if (const Secao* s = secao(section)) {
        const QString procurada = Trim(key);
        for (const auto& kv : s->chaves)
            if (sameName(kv.first, procurada)) return true;
    }
    return false;
}

void TMemIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // The const is cast away only to reuse the lookup; this method is not const, so the section
    // may be changed.
    Secao* s = const_cast<Secao*>(secao(section));
    if (!s) {
        secoes_.append(Secao{Trim(section), {}});
        // Taken after the append, since growing the list can move its elements.
        s = &secoes_.last();
    }
    const QString chave = Trim(key);
    const QString valor = oneLine(value);
    // Replacing instead of appending keeps each key unique in its section, so the readers can stop
    // at the first match. The first spelling of the key stays.
    for (auto& kv : s->chaves)
        if (sameName(kv.first, chave)) {
            kv.second = valor;
            return;
        }
    s->chaves.append({chave, valor});
}

QStringList TMemIniFile::ReadSections() const
{
    QStringList r;
    for (const Secao& s : secoes_) r << s.nome;
    return r;
}

QString LerValorIni(const QString& arquivoIni, const QString& secao, const QString& chave)
{
    // A fresh object for each call, so the encoding is decided anew from the file every time.
    return TIniFile(arquivoIni).ReadString(secao, chave, QString());
}

void GravarValorIni(const QString& arquivoIni, const QString& secao, const QString& chave, const QString& valor)
{
    // Called before the value is written, so it has already run when the value reaches the disk.
    MakePrivateFile(arquivoIni);
    TIniFile ini(arquivoIni);
    ini.WriteString(secao, chave, valor);
}
