// FixedRecord: one line of a fixed-width (positional) text file, built field by field.
//
// Every field is given with its 1-based starting position and its width, and the
// position must be the next free one: a field that overlaps the previous one or
// leaves a gap is refused, so a layout whose table has a wrong position or width
// fails on its first use instead of shifting the rest of the line. The finished
// line is handed out only when it has exactly the record's width.
//
// Text fields are cut to their width (keeping the first characters), as positional
// layouts do with names and addresses. Numeric fields are never cut: a number that
// needs more digits than its field, a negative number or a text with anything other
// than digits is refused, because writing part of a number writes a wrong value.
//
// Control characters in a text become blanks and a character outside the Basic
// Multilingual Plane becomes "?", so that every character of the line is one
// character (one byte in the single-byte code pages these files use) and no line
// break can slip into a record.
//
// A refused value calls the error handler given at construction, which must throw;
// without one a FixedRecordError is thrown.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <QDate>
#include <QString>

class FixedRecordError : public std::runtime_error {
public:
    explicit FixedRecordError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

class FixedRecord {
public:
    // Receives the Portuguese text of the refusal; must throw.
    using ErrorHandler = std::function<void(const QString& message)>;

    // `name` identifies the record in error messages ("Header de arquivo", "Segmento P").
    explicit FixedRecord(int width, const QString& name = {}, ErrorHandler onError = {});

    // Left-aligned, blank-filled on the right, cut to the width.
    FixedRecord& text(int pos, int width, const QString& value);
    // Right-aligned, blank-filled on the left; a longer text keeps its first characters.
    FixedRecord& textRight(int pos, int width, const QString& value);
    // A constant of the layout; its width is its length.
    FixedRecord& literal(int pos, const QString& value);
    FixedRecord& blanks(int pos, int width);
    FixedRecord& zeros(int pos, int width);
    // Digits right-aligned and zero-filled on the left. Refused when the text holds
    // anything but digits (blanks around it are ignored) or more digits than fit.
    FixedRecord& number(int pos, int width, const QString& digits);
    // A non-negative integer zero-filled on the left; refused when negative or too wide.
    FixedRecord& number(int pos, int width, int64_t value);
    FixedRecord& number(int pos, int width, int value) { return number(pos, width, int64_t(value)); }
    // A date in the given Qt format ("ddMMyy", "ddMMyyyy"), whose length must be the
    // width; a null date gives zeros.
    FixedRecord& date(int pos, int width, const QDate& value, const QString& format);

    int width() const { return width_; }
    // The next free position (1-based); width() + 1 once the record is complete.
    int nextPosition() const { return int(line_.size()) + 1; }
    bool isComplete() const { return line_.size() == width_; }
    // The finished line; refused unless every position is filled.
    QString toString() const;

    // The text made safe for a record (see above), without cutting.
    static QString clean(const QString& value);

private:
    static QString cleanComposed(const QString& value);
    void check(int pos, int width);
    void appendText(int pos, int width, const QString& value, bool right);
    [[noreturn]] void fail(const QString& message) const;
    QString where(int pos, int width) const;

    int width_;
    QString name_;
    ErrorHandler onError_;
    QString line_;
};
