// Windows-1252, the 8-bit code page of the files the program exchanges with banks,
// tax layouts, printers and older installations, and the rules for telling it
// apart from UTF-8.
//
// Decoding maps every byte: 0x80..0x9F through the Windows table, the five bytes
// the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) to the control
// characters of the same number, so any byte sequence survives a round trip.
// Encoding writes '?' for a character the code page does not have (text is put in
// composed form first, so "c" + combining cedilla becomes the one byte of "ç").
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/Exceptions.h"

// A file that could not be read or written.
class EFileError : public EKorva {
public:
    explicit EFileError(const QString& message) : EKorva(message) {}
};

QString Cp1252ToQString(const QByteArray& bytes);
QByteArray QStringToCp1252(const QString& text);
QByteArray Utf8ToCp1252(const QByteArray& utf8);
QByteArray Cp1252ToUtf8(const QByteArray& bytes);
// Whether every character of the text has a place in the code page.
bool CanEncodeCp1252(const QString& text);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(const QByteArray& bytes);
// UTF-8 when the bytes are valid UTF-8 (a leading byte-order mark is dropped),
// otherwise Windows-1252. *wasUtf8 tells which one was taken.
QString DecodeUtf8OrCp1252(const QByteArray& bytes, bool* wasUtf8 = nullptr);

// Text files in Windows-1252 with CR LF line ends and no byte-order mark.
// Reading throws EFileError when the file cannot be opened; the lines come without
// their line ends (CR LF, LF or CR), and a last empty line after the final line end
// is not reported.
QString ReadCp1252TextFile(const QString& path);
QStringList ReadCp1252Lines(const QString& path);
// Writing replaces the file: each line break of `text` (LF, CR LF or CR) becomes CR LF.
// WriteCp1252Lines writes every line followed by CR LF. AppendCp1252Line adds one
// line and CR LF at the end, creating the file when missing. All throw EFileError.
void WriteCp1252TextFile(const QString& path, const QString& text);
void WriteCp1252Lines(const QString& path, const QStringList& lines);
void AppendCp1252Line(const QString& path, const QString& line);
