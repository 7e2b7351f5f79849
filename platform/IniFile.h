// INI files as the program has always kept them (dbxconnections.ini,
// ConfigCaminhos.ini, ...): "[section]" headers and "key=value" lines, with
// sections and keys found without regard to case, keys and values trimmed of
// blanks, and ";" lines as comments. Values are taken as written (quotes stay).
//
// Nothing is cached: every read looks at the file, and every write goes to disk at
// once, changing only the line concerned. Comments, unknown lines, blank lines and
// the order of the file are kept; a new key goes after the last line of its section,
// a new section at the end of the file. The encoding is decided when the file is first
// read: UTF-8 when it is valid UTF-8 (or has a byte-order mark), Windows-1252 otherwise;
// the object keeps reading and writing the file in that encoding, with the line ends it
// already had (so a write that leaves a Windows-1252 file looking like UTF-8 does not
// change how its other lines read). A new file is UTF-8 without byte-order mark, with
// CR LF line ends.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "platform/DateTime.h"
#include "platform/Exceptions.h"

// The file could not be written.
class EIniFileException : public EKorva {
public:
    explicit EIniFileException(const QString& message) : EKorva(message) {}
};

class TIniFile {
public:
    explicit TIniFile(const QString& fileName);

    const QString& FileName() const { return fileName_; }

    // A missing file, section or key gives the default; a key present with an empty
    // value gives the empty text.
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // Decimal or hexadecimal ("0x1F", "$1F"); anything else gives the default.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // An integer: 0 is false, any other number true; a value that is not a number
    // gives the default.
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    // Read with the current decimal separator; a value with a decimal point is also
    // accepted. Anything else gives the default.
    double ReadFloat(const QString& section, const QString& key, double def) const;
    // In the current short date / time formats; an unreadable value gives the default.
    TDateTime ReadDate(const QString& section, const QString& key, TDateTime def) const;
    TDateTime ReadDateTime(const QString& section, const QString& key, TDateTime def) const;
    TDateTime ReadTime(const QString& section, const QString& key, TDateTime def) const;

    // Line breaks inside a value are written as blanks, so that the value stays on
    // its line. Each write throws EIniFileException when the file cannot be written.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);  // "1" / "0"
    void WriteFloat(const QString& section, const QString& key, double value);  // FloatToStr
    void WriteDate(const QString& section, const QString& key, TDateTime value);  // DateToStr
    void WriteDateTime(const QString& section, const QString& key, TDateTime value);
    void WriteTime(const QString& section, const QString& key, TDateTime value);

    // Key names of a section, in file order.
    QStringList ReadSection(const QString& section) const;
    // Section names, in file order.
    QStringList ReadSections() const;
    // "key=value" for every key of the section.
    QStringList ReadSectionValues(const QString& section) const;
    // True when the section holds at least one key (an empty section counts as absent).
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    // Removes the section with all its lines (every section of that name).
    void EraseSection(const QString& section);
    // Removes the key's line (every line of that key in the section).
    void DeleteKey(const QString& section, const QString& key);
    // Writes are never held back, so there is nothing to flush.
    void UpdateFile() {}

private:
    QString fileName_;
    // The file's encoding, decided when it is first read (-1 until then) and kept on every
    // read and write of this object.
    mutable int encoding_ = -1;
};

// The folder of the running program, with a trailing "/": INI files, pictures and
// templates sit there. ProgramFile joins a file name to it.
QString ProgramFolder();
QString ProgramFile(const QString& fileName);
// Makes ProgramFolder() answer `folder` (an empty text restores the real folder).
void SetProgramFolderForTests(const QString& folder);

// An INI text held in memory (exchange texts such as an NF-e or a bank slip in the INI
// layout): the same "[section]" / "key=value" lines, names found without regard to case,
// keys and values trimmed. Sections and keys keep the order in which they were first
// read or written; a section that appears twice is one section.
class TMemIniFile {
public:
    TMemIniFile() = default;
    // Replaces the contents with the text's sections; any line end is accepted.
    void SetText(const QString& text);
    // Each section as "[name]" and its "key=value" lines, every line ended by CR LF and a
    // blank line (CR LF) after each section.
    QString Text() const;

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    // The key's value replaced in place, or the key added at the end of its section (the
    // section added at the end when new). Line breaks in the value become blanks.
    void WriteString(const QString& section, const QString& key, const QString& value);
    QStringList ReadSections() const;

private:
    struct Secao {
        QString nome;
        QList<QPair<QString, QString>> chaves;
    };
    const Secao* secao(const QString& nome) const;
    QList<Secao> secoes_;
};

// The key's value; empty when the file, the section or the key is missing.
QString LerValorIni(const QString& arquivoIni, const QString& secao, const QString& chave);
// Writes the value, creating the file and the section when missing.
void GravarValorIni(const QString& arquivoIni, const QString& secao, const QString& chave, const QString& valor);
