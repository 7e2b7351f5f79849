/*
 * Keeps a table in memory with fields, a cursor, an edit buffer, a sorted and filtered view and a
 * log of unsaved changes. Records live in rows_; view_ lists positions in rows_ in display order,
 * and cursor_ is a position in view_, so a change to rows_ calls for rebuildView. Rows come in
 * through LoadRows, or one at a time through IniciaPassada; operations that need the whole list
 * call garanteTodas first. Editing works on editBuffer_ until Post stores it and marks the row,
 * and ApplyUpdates hands the marked rows to the provider. Filter texts are parsed once into a
 * FilterExpr tree and evaluated per row.
 */
#include "platform/ClientDataSet.h"
#include "platform/DataSetProvider.h"
#include "platform/DisplayFormat.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"

#include <algorithm>
#include <cmath>
#include <QHash>
#include <QRegularExpression>

// ------------------------------------------------------------------ helpers

namespace {

// Splits accented letters into base and mark, drops the marks and folds case, so "Élida" becomes
// "elida".
QString sortKey(const QString& s)
{
    const QString d = s.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing) out.append(c.toCaseFolded());
    return out;
}

// Comparison used by sorting, locate and filters: nulls first, numbers by value,
// dates by time, texts by code point (optionally case-insensitive).
int compareValues(const QVariant& a, const QVariant& b, bool caseInsensitive = false)
{
    // Invalid and null values count alike, and two of them are equal; this is what lets Locate
    // find a blank field.
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    const int ta = a.metaType().id(), tb = b.metaType().id();
    auto isMoney = [](const QVariant& v) { return v.metaType() == QMetaType::fromType<Money>(); };
    // One Money operand is enough to compare both as Money, so amounts are not judged by the
    // rounding of binary fractions. A text is parsed as an amount first and, failing that, read as
    // a plain number.
    if (isMoney(a) || isMoney(b)) {
        auto toMoney = [&](const QVariant& v) {
            if (isMoney(v)) return v.value<Money>();
            bool ok = false;
            Money m = Money::parse(v.toString(), &ok);
            return ok ? m : Money::fromDouble(v.toDouble());
        };
        const Money ma = toMoney(a), mb = toMoney(b);
        return ma < mb ? -1 : (ma > mb ? 1 : 0);
    }
    auto numeric = [](int t) {
        return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::UInt
            || t == QMetaType::ULongLong || t == QMetaType::Short || t == QMetaType::Float || t == QMetaType::Bool;
    };
    if (numeric(ta) && numeric(tb)) {
        // Whole numbers are compared as integers because a double cannot tell 9007199254740992
        // from 9007199254740993.
        if ((ta == QMetaType::Int || ta == QMetaType::LongLong) && (tb == QMetaType::Int || tb == QMetaType::LongLong)) {
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // A plain date converts to midnight, so it equals a date-time of that day at 00:00. If either
    // side gives no valid date, the comparison goes on below.
    if (ta == QMetaType::QDate || ta == QMetaType::QDateTime || tb == QMetaType::QDate || tb == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        if (x.isValid() && y.isValid()) return x < y ? -1 : (x > y ? 1 : 0);
    }
    // A number against a text compares by value when both read as numbers: 9 comes before "10",
    // though as texts "10" would come first.
    if (numeric(ta) != numeric(tb)) {
        bool ok1 = false, ok2 = false;
        const double x = a.toString().toDouble(&ok1), y = b.toString().toDouble(&ok2);
        if (ok1 && ok2) return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Texts sort as a Brazilian reader expects: accents and case aside first
    // ("Élida" between "Daniel" and "Fábio"), then exactly, so that only equal
    // texts compare equal.
    const QString sa = a.toString(), sb = b.toString();
    const int folded = QString::compare(sortKey(sa), sortKey(sb));
    // Ignoring case does not ignore accents: "ÉLIDA" equals "élida", but "Elida" does not, even
    // though their folded keys are the same.
    if (folded != 0 || caseInsensitive) return folded == 0 ? QString::compare(sa, sb, Qt::CaseInsensitive) : folded;
    return QString::compare(sa, sb);
}

// Translates the pattern into a regular expression character by character: "Jo_o%" becomes
// "Jo.o.*". Other characters are escaped, so a point or a parenthesis in the pattern means itself.
bool likeMatch(const QString& text, const QString& pattern, bool caseInsensitive, QChar escape = QChar())
{
    QString rx;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // An escape character at the very end has nothing to protect and is treated like any other
        // character.
        if (!escape.isNull() && c == escape && i + 1 < pattern.size()) {
            // The escape character makes the next one literal (wildcards included).
            rx += QRegularExpression::escape(QString(pattern[++i]));
            continue;
        }
        // The asterisk works like the percent sign as long as no escape character was given; with
        // one, it is plain text.
        if (c == '%' || (c == '*' && escape.isNull())) rx += QStringLiteral(".*");
        else if (c == '_') rx += '.';
        else rx += QRegularExpression::escape(QString(c));
    }
    // Wildcards match line breaks too: memo texts hold several lines.
    QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption;
    if (caseInsensitive) options |= QRegularExpression::CaseInsensitiveOption;
    // A filter tries the same pattern on every row: each one is compiled once.
    thread_local QHash<QString, QRegularExpression> compilados;
    // The prefix separates the two case modes, which would otherwise share one compiled
    // expression. The cache belongs to the thread, so it needs no lock.
    const QString chave = (caseInsensitive ? QStringLiteral("i") : QStringLiteral("s")) + rx;
    auto it = compilados.constFind(chave);
    if (it == compilados.constEnd()) {
        // The cache is emptied as a whole at 64 patterns, which bounds its memory when filters are
        // built from typed text.
        if (compilados.size() >= 64) compilados.clear();
        // Anchored at both ends, the pattern must cover the whole text: "ana" does not match
        // "Mariana", while "%ana" does.
        it = compilados.insert(chave, QRegularExpression(QRegularExpression::anchoredPattern(rx), options));
    }
    return it->match(text).hasMatch();
}

} // namespace

// ------------------------------------------------------------------ filter expressions

struct TClientDataSet::FilterExpr {
    // The kind decides which members count: Const uses value, FieldRef uses field, Not, IsNull and
    // Upper use a, Like and Cmp use a and b, And and Or use terms.
    enum Kind { Const, FieldRef, Not, And, Or, Cmp, IsNull, Like, Upper } kind = Const;
    QVariant value;
    QChar escape;  // LIKE ... ESCAPE 'c'
    int field = -1;
    QString op;
    bool negate = false;
    std::shared_ptr<FilterExpr> a, b;
    // The terms of an And or Or, in order: a long chain of them is one node, not a deep tree.
    std::vector<std::shared_ptr<FilterExpr>> terms;

    // Evaluates the tree for one row without changing anything. Conditions are read with toBool,
    // so a null result counts as false, and And and Or stop at the first term that decides.
    QVariant eval(const TClientDataSet& ds, const Row& row) const
    {
        switch (kind) {
        case Const: return value;
        case FieldRef: return row.values.value(field);
        // There is no third, unknown result as in SQL: for a null field X, "X < 5" is false and
        // "not X < 5" is true.
        case Not: return !a->eval(ds, row).toBool();
        case And:
            for (const auto& t : terms)
                if (!t->eval(ds, row).toBool()) return false;
            return true;
        case Or:
            for (const auto& t : terms)
                if (t->eval(ds, row).toBool()) return true;
            return false;
        case IsNull: {
            const QVariant v = a->eval(ds, row);
            const bool isNull = !v.isValid() || v.isNull();
            return negate ? !isNull : isNull;
        }
        // Null stays null instead of turning into an empty text, so a null test on the result
        // still works.
        case Upper: {
            const QVariant v = a->eval(ds, row);
            if (!v.isValid() || v.isNull()) return QVariant();
            return v.toString().toUpper();
        }
        case Like: {
            // A null reads as an empty text here, so it matches "%" and does not match "_".
            const bool m = likeMatch(a->eval(ds, row).toString(), b->eval(ds, row).toString(), false, escape);
            return negate ? !m : m;
        }
        case Cmp: {
            const QVariant x = a->eval(ds, row), y = b->eval(ds, row);
            // With a null on either side, "=" holds when both are null and "<>" when just one is;
            // the ordering operators are false. "CAMPO = null" therefore selects the same rows as
            // "CAMPO is null".
            if (!x.isValid() || x.isNull() || !y.isValid() || y.isNull()) {
                const bool bothNull = (!x.isValid() || x.isNull()) && (!y.isValid() || y.isNull());
                if (op == "=") return bothNull;
                if (op == "<>") return !bothNull;
                return false;
            }
            const int c = compareValues(x, y);
            if (op == "=") return c == 0;
            if (op == "<>") return c != 0;
            if (op == "<") return c < 0;
            if (op == ">") return c > 0;
            if (op == "<=") return c <= 0;
            if (op == ">=") return c >= 0;
            return false;
        }
        }
        return false;
    }
};

namespace {

struct FilterParser {
    using Expr = TClientDataSet::FilterExpr;
    // Held by reference: the text must outlive the parser, as the argument of SetFilter does.
    const QString& s;
    int pos = 0;
    const TClientDataSet& ds;
    // Gives the field's position for a name, or a negative number for an unknown one, which
    // parseTerm refuses.
    std::function<int(const QString&)> fieldIndex;
    const QVariantList* values = nullptr;  // values of the '?' markers, in order
    int nextValue = 0;

    // Parentheses, NOT and UPPER nest at most this deep; deeper expressions are refused
    // rather than parsed (and later evaluated) at the cost of the stack.
    static constexpr int MaxNesting = 200;
    // Raised by parseOr and by each NOT. The outermost parseOr takes the first level and each
    // parenthesis one more, so 199 nested parentheses pass and the next one is refused.
    int depth = 0;
    struct Nesting {
        FilterParser& p;
        explicit Nesting(FilterParser& parser) : p(parser)
        {
            if (++p.depth > MaxNesting)
                throw EKorva(QStringLiteral("Expressão de filtro inválida: mais de %1 níveis de parênteses, NOT ou UPPER")
                                 .arg(MaxNesting));
        }
        ~Nesting() { --p.depth; }
    };

    [[noreturn]] void fail(const QString& what)
    {
        throw EKorva(QStringLiteral("Expressão de filtro inválida: %1 (%2)").arg(s, what));
    }
    void skip() { while (pos < s.size() && s[pos].isSpace()) ++pos; }
    // Matches a whole word in any letter case and moves past it on success. The character after it
    // must not continue a name, so a field called ORDEM is not taken for "or".
    bool keyword(const char* kw)
    {
        skip();
        const QString k = QString::fromLatin1(kw);
        if (s.mid(pos, k.size()).compare(k, Qt::CaseInsensitive) == 0) {
            const int end = pos + int(k.size());
            if (end >= s.size() || !(s[end].isLetterOrNumber() || s[end] == '_')) { pos = end; return true; }
        }
        return false;
    }
    std::shared_ptr<Expr> make(Expr::Kind k) { auto e = std::make_shared<Expr>(); e->kind = k; return e; }

    // The parse methods call one another from the loosest to the tightest binding: or, and, not,
    // comparison, term. "A = 1 or B = 2 and C = 3" becomes an Or of A = 1 and an And of the other
    // two.
    std::shared_ptr<Expr> parseOr()
    {
        Nesting nivel(*this);
        auto first = parseAnd();
        // A lone term is returned as it is, with no Or node around it.
        if (!keyword("or")) return first;
        auto e = make(Expr::Or);
        e->terms.push_back(first);
        do e->terms.push_back(parseAnd()); while (keyword("or"));
        return e;
    }
    std::shared_ptr<Expr> parseAnd()
    {
        auto first = parseNot();
        if (!keyword("and")) return first;
        auto e = make(Expr::And);
        e->terms.push_back(first);
        do e->terms.push_back(parseNot()); while (keyword("and"));
        return e;
    }
    std::shared_ptr<Expr> parseNot()
    {
        // NOT calls itself, so a row of them also counts towards the nesting limit. It covers the
        // whole comparison that follows: "not A = 1" negates the result of A = 1.
        if (keyword("not")) { Nesting nivel(*this); auto e = make(Expr::Not); e->a = parseNot(); return e; }
        return parseCmp();
    }
    // Reads a term and whatever test follows it: IS [NOT] NULL, [NOT] LIKE with an optional
    // ESCAPE, or a comparison operator.
    std::shared_ptr<Expr> parseCmp()
    {
        auto left = parseTerm();
        skip();
        if (keyword("is")) {
            auto e = make(Expr::IsNull); e->a = left;
            e->negate = keyword("not");
            if (!keyword("null")) fail(QStringLiteral("null esperado"));
            return e;
        }
        // "not" is taken here just as part of "not like". If "like" does not follow, the position
        // goes back and the word is left unread.
        const int save = pos;
        bool neg = keyword("not");
        if (keyword("like")) {
            auto e = make(Expr::Like); e->a = left; e->b = parseTerm(); e->negate = neg;
            if (keyword("escape")) {
                auto esc = parseTerm();
                // The escape must be a constant of one character, since it is fixed while parsing
                // and not worked out per row.
                const QString t = esc->kind == Expr::Const ? esc->value.toString() : QString();
                if (t.size() != 1) fail(QStringLiteral("escape deve ser um caractere"));
                e->escape = t[0];
            }
            return e;
        }
        pos = save;
        // The two-character operators come first: otherwise "<=" would be read as "<" and the "="
        // left over as the start of a term.
        static const char* ops[] = {"<>", "!=", "<=", ">=", "=", "<", ">"};
        for (const char* op : ops) {
            const QString o = QString::fromLatin1(op);
            if (s.mid(pos, o.size()) == o) {
                pos += int(o.size());
                // "!=" is stored as "<>", so eval has a single spelling of inequality to deal
                // with.
                auto e = make(Expr::Cmp); e->a = left; e->b = parseTerm(); e->op = (o == "!=") ? QStringLiteral("<>") : o;
                return e;
            }
        }
        // Without an operator the term itself is the condition, as with a boolean field or an
        // expression in parentheses.
        return left;
    }
    std::shared_ptr<Expr> parseTerm()
    {
        skip();
        if (pos >= s.size()) fail(QStringLiteral("fim inesperado"));
        const QChar c = s[pos];
        if (c == '(') {
            ++pos; auto e = parseOr(); skip();
            if (pos >= s.size() || s[pos] != ')') fail(QStringLiteral(") esperado"));
            ++pos; return e;
        }
        // Both kinds of quote enclose text. The same quote doubled stands for one: 'D''Oeste'
        // gives D'Oeste.
        if (c == '\'' || c == '"') {
            const QChar q = c; ++pos; QString text;
            while (true) {
                if (pos >= s.size()) fail(QStringLiteral("texto sem fim"));
                if (s[pos] == q) {
                    if (pos + 1 < s.size() && s[pos + 1] == q) { text += q; pos += 2; continue; }
                    ++pos; break;
                }
                text += s[pos++];
            }
            auto e = make(Expr::Const); e->value = text; return e;
        }
        // A sign belongs to the number when a digit follows directly. The decimal separator is the
        // point, whatever the user's format.
        if (c.isDigit() || ((c == '-' || c == '+') && pos + 1 < s.size() && s[pos + 1].isDigit())) {
            const int start = pos; ++pos;
            while (pos < s.size() && (s[pos].isDigit() || s[pos] == '.')) ++pos;
            const QString num = s.mid(start, pos - start);
            auto e = make(Expr::Const);
            // A number without a point stays an integer, which lets compareValues compare it
            // exactly with integer fields.
            if (num.contains('.')) e->value = num.toDouble(); else e->value = num.toLongLong();
            return e;
        }
        // Markers take the supplied values in order. The value goes into the tree as it is and is
        // never parsed, so quotes inside it need no doubling and its type is kept.
        if (c == '?') {
            ++pos;
            if (!values || nextValue >= values->size()) fail(QStringLiteral("falta o valor do parâmetro"));
            auto e = make(Expr::Const); e->value = values->at(nextValue++); return e;
        }
        // These words are tested before field names; a field that is called NULL or UPPER can be
        // reached in brackets, as in [NULL].
        if (keyword("upper")) {
            skip();
            if (pos >= s.size() || s[pos] != '(') fail(QStringLiteral("( esperado"));
            ++pos; auto e = make(Expr::Upper); e->a = parseOr(); skip();
            if (pos >= s.size() || s[pos] != ')') fail(QStringLiteral(") esperado"));
            ++pos; return e;
        }
        if (keyword("null")) { auto e = make(Expr::Const); return e; }
        if (keyword("true")) { auto e = make(Expr::Const); e->value = true; return e; }
        if (keyword("false")) { auto e = make(Expr::Const); e->value = false; return e; }
        QString name;
        if (c == '[') {
            ++pos; while (pos < s.size() && s[pos] != ']') name += s[pos++];
            ++pos;
        } else {
            while (pos < s.size() && (s[pos].isLetterOrNumber() || s[pos] == '_' || s[pos] == '.')) name += s[pos++];
        }
        if (name.isEmpty()) fail(QStringLiteral("termo esperado"));
        // The name is resolved once, while parsing, so evaluating a row reads its value by
        // position.
        const int idx = fieldIndex(name);
        if (idx < 0) fail(QStringLiteral("campo %1 não encontrado").arg(name));
        auto e = make(Expr::FieldRef); e->field = idx; return e;
    }
};

} // namespace

// ------------------------------------------------------------------ TParams

TParams& TParams::Add(const QVariant& value, const QString& name)
{
    // A parameter without a name is called after its position, counted from zero: "pa0", "pa1" and
    // so on.
    items_.push_back(TParam{name.isEmpty() ? QStringLiteral("pa%1").arg(items_.size()) : name, value});
    return *this;
}

TParam* TParams::FindParam(const QString& name)
{
    for (auto& p : items_)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

// A name not yet in the list is added with a null value instead of being refused, so callers can
// assign to it straight away.
TParam& TParams::ParamByName(const QString& name)
{
    if (TParam* p = FindParam(name)) return *p;
    items_.push_back(TParam{name, QVariant()});
    return items_.back();
}

// ------------------------------------------------------------------ TField

namespace clientdataset_money {
// A text field read as an amount: blank is 0; a text that is no amount, or one out of the
// type's range, is refused with its message instead of reading as 0.
Money FromText(const QString& text)
{
    if (text.trimmed().isEmpty()) return Money();
    Money::ParseResult r = Money::ParseResult::Ok;
    const Money m = Money::parseChecked(text, r);
    if (r != Money::ParseResult::Ok) throw EKorva(Money::parseErrorText(text, r));
    return m;
}
} // namespace clientdataset_money

// A field holds no value itself: these calls go to the data set's current row, which is the edit
// buffer during an edit. SetValue converts to the field's type first, so a failed conversion
// leaves the buffer as it was.
QVariant TField::Value() const { return ds_->fieldValue(index_); }
QVariant TField::OldValue() const { return ds_->fieldOldValue(index_); }
void TField::SetValue(const QVariant& v) { ds_->setFieldValue(index_, Coerce(v)); }
bool TField::IsNull() const { const QVariant v = Value(); return !v.isValid() || v.isNull(); }
void TField::Clear() { ds_->setFieldValue(index_, QVariant()); }

// Brings a value to the field's type before it is stored or, in Locate, compared. Null stays null
// for any type. For integer, float, amount and date fields a text that cannot be read throws
// instead of being stored as zero or blank.
QVariant TField::Coerce(const QVariant& v) const
{
    if (!v.isValid() || v.isNull()) return QVariant();
    const bool isMoney = v.metaType() == QMetaType::fromType<Money>();
    switch (def_.type) {
    case TFieldType::ftString: {
        QString s = isMoney ? v.value<Money>().toPlainString() : v.toString();
        return s;
    }
    case TFieldType::ftMemo:
        if (v.metaType().id() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
        return v.toString();
    case TFieldType::ftInteger:
        if (isMoney) return int(v.value<Money>().units());
        if (v.metaType().id() == QMetaType::QString) {
            bool ok = false; const int i = v.toString().trimmed().toInt(&ok);
            if (!ok) throw EKorva(QStringLiteral("'%1' não é um valor inteiro válido").arg(v.toString()));
            return i;
        }
        return v.toInt();
    case TFieldType::ftLargeint:
        if (isMoney) return qlonglong(v.value<Money>().units());
        return v.toLongLong();
    case TFieldType::ftFloat:
        if (isMoney) return v.value<Money>().toDouble();
        if (v.metaType().id() == QMetaType::QString) {
            // Typed text goes through the Money parser, so a float field reads amounts the same
            // way as an amount field does.
            Money::ParseResult r = Money::ParseResult::Ok;
            const Money m = Money::parseChecked(v.toString(), r);
            if (r != Money::ParseResult::Ok) throw EKorva(Money::parseErrorText(v.toString(), r));
            return m.toDouble();
        }
        return v.toDouble();
    case TFieldType::ftBCD: {
        if (isMoney) return v;
        const int t = v.metaType().id();
        // Numbers keep a direct way to Money: doubles through fromDouble and integers as whole
        // amounts. What is left is parsed as text and refused with its message when it is no
        // amount.
        if (t == QMetaType::Double || t == QMetaType::Float) return QVariant::fromValue(Money::fromDouble(v.toDouble()));
        if (t == QMetaType::Int || t == QMetaType::LongLong) return QVariant::fromValue(Money((long long)v.toLongLong()));
        Money::ParseResult r = Money::ParseResult::Ok;
        const Money m = Money::parseChecked(v.toString(), r);
        if (r != Money::ParseResult::Ok) throw EKorva(Money::parseErrorText(v.toString(), r));
        return QVariant::fromValue(m);
    }
    case TFieldType::ftDate:
    case TFieldType::ftDateTime: {
        const bool dateOnly = def_.type == TFieldType::ftDate;
        if (v.metaType().id() == QMetaType::QString) {
            // Typed text in the user's format ("16/12/2026", "16/12/26 10:30"), or ISO text.
            const QString text = v.toString();
            TDateTime parsed;
            if (dateOnly ? TryStrToDate(text, parsed) : TryStrToDateTime(text, parsed))
                return dateOnly ? QVariant(parsed.toQDate()) : QVariant(parsed.toQDateTime());
            const QDateTime iso = QDateTime::fromString(text, Qt::ISODate);
            if (iso.isValid()) return dateOnly ? QVariant(iso.date()) : QVariant(iso);
            throw EKorva(QStringLiteral("'%1' não é uma data válida").arg(text));
        }
        // A date field drops the time of day; a date-time field given a plain date takes midnight.
        if (dateOnly) return v.metaType().id() == QMetaType::QDateTime ? QVariant(v.toDateTime().date()) : QVariant(v.toDate());
        if (v.metaType().id() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
        return v.toDateTime();
    }
    case TFieldType::ftTime: return v.toTime();
    case TFieldType::ftBoolean: return v.toBool();
    case TFieldType::ftBlob:
        // Text is stored in a blob as UTF-8, the encoding AsString uses to read bytes back.
        if (v.metaType().id() == QMetaType::QString) return v.toString().toUtf8();
        return v.toByteArray();
    case TFieldType::ftUnknown: return v;
    }
    return v;
}

// The type of the value held is looked at before the type of the field, so an amount or bytes come
// out properly whatever the field is declared as. Null gives an empty text.
QString TField::AsString() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull()) return QString();
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>().toPlainString();
    if (v.metaType().id() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
    if (def_.type == TFieldType::ftDate) return DateToStr(TDateTime(v.toDate()));
    if (def_.type == TFieldType::ftDateTime) return DateTimeToStr(TDateTime(v.toDateTime()));
    // Fifteen significant digits hide the tail of binary fractions: 0.1 + 0.2 prints as 0.3.
    if (def_.type == TFieldType::ftFloat) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// Null reads as 0, but a text that is no whole number throws, so bad data is not mistaken for
// zero.
int TField::AsInteger() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull()) return 0;
    if (v.metaType() == QMetaType::fromType<Money>()) return int(v.value<Money>().units());
    if (v.metaType().id() == QMetaType::QString) {
        bool ok = false; const int i = v.toString().trimmed().toInt(&ok);
        if (!ok) throw EKorva(QStringLiteral("'%1' não é um valor inteiro válido").arg(v.toString()));
        return i;
    }
    return v.toInt();
}

qint64 TField::AsLargeInt() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull()) return 0;
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>().units();
    return v.toLongLong();
}

// Null and blank text read as 0; a text that is no amount throws through FromText.
double TField::AsFloat() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull()) return 0.0;
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>().toDouble();
    if (v.metaType().id() == QMetaType::QString) return clientdataset_money::FromText(v.toString()).toDouble();
    return v.toDouble();
}

// An amount is returned untouched; other numbers and texts are converted along the same lines as
// in Coerce, except that blank text reads as zero.
Money TField::AsMoney() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull()) return Money();
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>();
    const int t = v.metaType().id();
    if (t == QMetaType::Double || t == QMetaType::Float) return Money::fromDouble(v.toDouble());
    if (t == QMetaType::Int || t == QMetaType::LongLong) return Money((long long)v.toLongLong());
    return clientdataset_money::FromText(v.toString());
}

QDate TField::AsDate() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull()) return QDate();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    return v.toDate();
}

QDateTime TField::AsDateTime() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull()) return QDateTime();
    if (v.metaType().id() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

// For text, S, T, TRUE, V, 1 and SIM mean true in any letter case and with blanks around them;
// other texts, such as "N", are false without an error.
bool TField::AsBoolean() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull()) return false;
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toUpper();
        return s == "S" || s == "T" || s == "TRUE" || s == "V" || s == "1" || s == "SIM";
    }
    return v.toBool();
}

QByteArray TField::AsBytes() const
{
    const QVariant v = Value();
    if (v.metaType().id() == QMetaType::QString) return v.toString().toUtf8();
    return v.toByteArray();
}

// Emptying a control for a number or a date means null; passed on as text, the empty string would
// be refused by Coerce for an integer or a date. In string and memo fields it is passed on as
// text.
void TField::SetAsString(const QString& v)
{
    if (v.isEmpty() && def_.type != TFieldType::ftString && def_.type != TFieldType::ftMemo) { Clear(); return; }
    SetValue(v);
}

void TField::SetAsFloat(double v) { SetValue(v); }
void TField::SetAsMoney(Money v) { SetValue(QVariant::fromValue(v)); }

QString TField::DisplayText() const
{
    return FormatFieldDisplay(def_, Value());
}

// ------------------------------------------------------------------ TClientDataSet

TClientDataSet::TClientDataSet(const QString& name, QObject* parent) : QObject(parent)
{
    setObjectName(name);
}

TClientDataSet::~TClientDataSet() = default;

// Adds a column, or replaces the definition of an existing one of the same name. A replaced field
// keeps its object and position, so references to it and the stored values stay in place.
TField& TClientDataSet::AddField(const TFieldDef& def)
{
    if (TField* f = FindField(def.name)) {
        f->def_ = def;
        return *f;
    }
    // Fields are held by pointer, so a reference returned earlier stays good while the list grows.
    // The new field's index is the count before it was added.
    fields_.push_back(std::unique_ptr<TField>(new TField(this, def, int(fields_.size()))));
    // Rows store values by field position, so rows already held, and the edit buffer, get a null
    // for the new column to stay as wide as the field list.
    for (auto& r : rows_) r.values.append(QVariant());
    if (Active()) editBuffer_.values.append(QVariant());
    Q_EMIT structureChanged();
    return *fields_.back();
}

TField& TClientDataSet::AddField(const QString& name, TFieldType type, int size)
{
    TFieldDef d; d.name = name; d.type = type; d.size = size;
    // Amount fields added by this short form get two decimal places; the form that takes a whole
    // definition leaves the precision to the caller.
    if (type == TFieldType::ftBCD) d.precision = 2;
    return AddField(d);
}

TField& TClientDataSet::AddCalcField(const QString& name, TFieldType type, int size)
{
    TFieldDef d; d.name = name; d.type = type; d.size = size; d.kind = TFieldKind::fkCalculated; d.providerFlags = 0;
    if (type == TFieldType::ftBCD) d.precision = 2;
    return AddField(d);
}

TField* TClientDataSet::FindField(const QString& name)
{
    for (auto& f : fields_)
        if (f->def_.name.compare(name, Qt::CaseInsensitive) == 0) return f.get();
    return nullptr;
}

// Throws for an unknown name, unlike FindField, which answers null and suits optional fields.
TField& TClientDataSet::FieldByName(const QString& name)
{
    if (TField* f = FindField(name)) return *f;
    throw EKorva(QStringLiteral("%1: Campo '%2' não encontrado").arg(objectName(), name));
}

QStringList TClientDataSet::FieldNames() const
{
    QStringList l;
    for (auto& f : fields_) l << f->def_.name;
    return l;
}

// The set is closed first because the rows are laid out by the fields about to go.
void TClientDataSet::ClearFields()
{
    Close();
    fields_.clear();
    Q_EMIT structureChanged();
}

void TClientDataSet::requireActive() const
{
    if (!Active()) throw EKorva(QStringLiteral("%1: Não é possível executar esta operação em um conjunto de dados fechado").arg(objectName()));
}

// With a provider the rows come from its query; without one the set opens empty. Does nothing on
// an open set.
void TClientDataSet::Open()
{
    if (Active()) return;
    if (provider_) {
        // The command and parameters are kept as they were at this moment, so reabre can run the
        // same query again even if the caller has changed them since.
        comandoAberto_ = commandText_.isEmpty() ? provider_->DefaultCommandText() : commandText_;
        parametrosAbertos_ = params_;
        provider_->Open(*this, comandoAberto_, parametrosAbertos_);
    } else {
        CreateDataSet();
        return;
    }
    if (AfterOpen) AfterOpen(*this);
}

// Starts an empty set from the fields defined so far, after closing one that was open.
void TClientDataSet::CreateDataSet()
{
    Close();
    rows_.clear();
    deleted_.clear();
    state_ = TDataSetState::dsBrowse;
    rebuildView(0);
    Q_EMIT structureChanged();
    Q_EMIT stateChanged();
}

std::vector<int> TClientDataSet::mapeiaCampos(const std::vector<TFieldDef>& dataFields)
{
    // Fields the caller defined keep their definitions; the others come from the query.
    std::vector<int> map;
    // The result gives the field position for each query column: with fields ID and NOME, a query
    // returning NOME, ID gives {1, 0}.
    map.reserve(dataFields.size());
    for (const auto& d : dataFields) {
        TField* f = FindField(d.name);
        if (!f) {
            f = &AddField(d);
        } else if (f->def_.kind == TFieldKind::fkData && f->def_.type == TFieldType::ftUnknown) {
            // A data field declared without a type takes the type of its query column; the rest of
            // its definition stays.
            f->def_.type = d.type;
        }
        map.push_back(f->index_);
    }
    return map;
}

bool TClientDataSet::temCalculados() const
{
    return std::any_of(fields_.begin(), fields_.end(), [](const auto& f) { return f->Calculated(); });
}

// Turns one row as read into a stored row: a new id, the values placed by the map and converted to
// the field types, then the calculated fields. Fields that the query does not return stay null.
// The source list is emptied on the way.
TClientDataSet::Row TClientDataSet::linhaLida(const std::vector<int>& map, QVariantList& src, bool hasCalc)
{
    Row r;
    // The id identifies the row in bookmarks, even when sorting or deleting moves it; 0 is left to
    // mean no row.
    r.id = nextRowId_++;
    r.values.resize(FieldCount());
    for (size_t i = 0; i < map.size() && i < size_t(src.size()); ++i) {
        const TFieldDef& def = fields_[size_t(map[i])]->def_;
        r.values[map[i]] = TDataSetProvider::FromDatabase(src[qsizetype(i)], def);
    }
    // The row as read goes as soon as it is converted, so that a long list is not held
    // twice while it loads.
    QVariantList().swap(src);
    if (hasCalc) computeCalcFields(r);
    // Shared with the values until the row is changed (the calculated values in it are
    // never compared nor written).
    r.original = r.values;
    return r;
}

// Takes a complete result, ending a pass in progress. The new rows replace the old ones together
// with their change log.
void TClientDataSet::LoadRows(const std::vector<TFieldDef>& dataFields, std::vector<QVariantList> rows)
{
    const std::vector<int> map = mapeiaCampos(dataFields);
    emPassada_ = false;
    proximaDaPassada_ = nullptr;
    rows_.clear();
    deleted_.clear();
    rows_.reserve(rows.size());
    const bool hasCalc = temCalculados();
    for (auto& src : rows) rows_.push_back(linhaLida(map, src, hasCalc));
    state_ = TDataSetState::dsBrowse;
    modified_ = false;
    rebuildView(0);
    Q_EMIT structureChanged();
    Q_EMIT stateChanged();
}

// ---- one pass

void TClientDataSet::IniciaPassada(const std::vector<TFieldDef>& dataFields, std::function<bool(QVariantList&)> proxima)
{
    // Starts a forward pass, in which rows_ holds just the current row and each step overwrites
    // it. The columns are mapped once, here, and the map serves each row read later.
    mapaDaPassada_ = mapeiaCampos(dataFields);
    calculadosNaPassada_ = temCalculados();
    proximaDaPassada_ = std::move(proxima);
    emPassada_ = true;
    // Remembered so that running the query again can number its rows from the same id.
    primeiroDaPassada_ = nextRowId_;
    lidasNaPassada_ = 0;
    rows_.clear();
    deleted_.clear();
    Row r;
    // The first row is read straight away, so the fields have values as soon as the set is open. A
    // query without rows leaves the view empty.
    if (leDaPassada(r)) rows_.push_back(std::move(r));
    state_ = TDataSetState::dsBrowse;
    modified_ = false;
    rebuildView(0);
    Q_EMIT structureChanged();
    Q_EMIT stateChanged();
}

// Reads the next row of the pass into r. False means the end; the source is dropped then, and
// later calls answer false at once.
bool TClientDataSet::leDaPassada(Row& r)
{
    if (!proximaDaPassada_) return false;
    QVariantList src;
    bool lida = false;
    try {
        lida = proximaDaPassada_(src);
    } catch (...) {
        // A query that failed is not asked again; the error goes on to the caller.
        proximaDaPassada_ = nullptr;
        throw;
    }
    if (!lida) {
        proximaDaPassada_ = nullptr;  // the query goes with it
        return false;
    }
    r = linhaLida(mapaDaPassada_, src, calculadosNaPassada_);
    // Serves as the record number during a pass and tells First and garanteTodas whether rows have
    // already gone by.
    ++lidasNaPassada_;
    return true;
}

// Runs the opened query again. The ids match the earlier ones as long as the query returns the
// same rows in the same order.
void TClientDataSet::reabre(bool completo)
{
    nextRowId_ = primeiroDaPassada_;  // the same rows under the same bookmarks
    abrindoCompleto_ = completo;
    // Lowers the flag on leaving, also when the provider throws.
    struct Fim {
        bool& flag;
        ~Fim() { flag = false; }
    } fim{abrindoCompleto_};
    provider_->Open(*this, comandoAberto_, parametrosAbertos_);
}

// Ends a pass by loading the complete list, staying on the current row. Outside a pass it returns
// at once, so methods that need the whole list can call it freely.
void TClientDataSet::garanteTodas()
{
    if (!emPassada_) return;
    const quint64 atual = rows_.empty() ? 0 : rows_.front().id;
    // Kept aside because rebuildView below sets both flags anew.
    const bool eof = eof_, bof = bof_;
    // On the first row nothing has been discarded, so the same query is simply read to its end.
    // From the second row on the earlier ones are gone and the query has to run again: on row 3,
    // rows 1 and 2 can come from nowhere else.
    if (lidasNaPassada_ <= 1) {
        // Still on the first row: the others follow it.
        emPassada_ = false;
        Row r;
        while (leDaPassada(r)) rows_.push_back(std::move(r));
    } else {
        emPassada_ = false;
        proximaDaPassada_ = nullptr;
        reabre(true);
    }
    rebuildView(atual);
    // At the end of the pass the current row is the last one.
    eof_ = eof || view_.empty();
    bof_ = bof || view_.empty();
}

// The count needs the complete list, so asking for it during a pass loads the rest and gives up
// the saving in memory.
int TClientDataSet::RecordCount() const
{
    garanteTodas();
    return int(view_.size());
}

// Counts from 1, and 0 means no row. In a pass the cursor stays on the single row held, so the
// number of rows read is used instead.
int TClientDataSet::RecNo() const
{
    if (emPassada_) return view_.empty() ? 0 : lidasNaPassada_;
    return cursor_ + 1;
}

// BeforeClose still sees the open set with its rows and AfterClose the empty one. Changes not yet
// applied are dropped with the rows.
void TClientDataSet::Close()
{
    if (!Active()) return;
    if (BeforeClose) BeforeClose(*this);
    state_ = TDataSetState::dsInactive;
    emPassada_ = false;
    proximaDaPassada_ = nullptr;
    rows_.clear();
    deleted_.clear();
    view_.clear();
    cursor_ = -1;
    eof_ = bof_ = true;
    editBuffer_ = Row();
    Q_EMIT structureChanged();
    Q_EMIT stateChanged();
    if (AfterClose) AfterClose(*this);
}

// Reads the data again and returns to the same record by the value of the first field; if that is
// not found, to the same row number. The first field should identify the record, because Locate
// stops at the first match.
void TClientDataSet::Refresh()
{
    requireBrowse();
    garanteTodas();
    const int rec = cursor_;
    QVariant key;
    if (FieldCount() > 0 && cursor_ >= 0) key = Fields(0).Value();
    Close();
    Open();
    if (key.isValid() && !Locate(Fields(0).FieldName(), key)) SetRecNo(rec + 1);
}

// ---- view, cursor and notifications

int TClientDataSet::rowIndexById(quint64 id) const
{
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].id == id) return int(i);
    return -1;
}

// A row must pass the expression and then the handler; the handler is not called for rows the
// expression has already refused.
bool TClientDataSet::rowMatchesFilter(const Row& row)
{
    if (!filtered_) return true;
    if (filterExpr_ && !filterExpr_->eval(*this, row).toBool()) return false;
    if (OnFilterRecord) {
        // The handler reads fields on the current row: show it this row for the call.
        const int savedCursor = cursor_;
        const auto savedView = view_;
        const int idx = rowIndexById(row.id);
        // A view with this one row makes the handler's field reads land on it; the real view and
        // cursor come back after the call.
        view_ = {idx};
        cursor_ = 0;
        const bool ok = OnFilterRecord(*this);
        view_ = savedView;
        cursor_ = savedCursor;
        return ok;
    }
    return true;
}

// Works out which rows show and in what order, then places the cursor on the row with the given
// id. An id of 0, or a row the filter now hides, leads to the first row.
void TClientDataSet::rebuildView(quint64 keepRowId)
{
    // Built apart from view_, because rowMatchesFilter borrows view_ while the handler runs.
    std::vector<int> v;
    v.reserve(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rowMatchesFilter(rows_[i])) v.push_back(int(i));
    if (!sortFields_.empty()) {
        // Fields are compared in order until one differs. Being stable, the sort leaves rows with
        // equal keys in their order in rows_.
        std::stable_sort(v.begin(), v.end(), [this](int a, int b) {
            for (const auto& [f, desc] : sortFields_) {
                const int c = compareValues(rows_[size_t(a)].values.value(f), rows_[size_t(b)].values.value(f));
                if (c != 0) return desc ? c > 0 : c < 0;
            }
            return false;
        });
    }
    view_ = std::move(v);
    int pos = 0;
    if (keepRowId) {
        for (size_t i = 0; i < view_.size(); ++i)
            if (rows_[size_t(view_[i])].id == keepRowId) { pos = int(i); break; }
    }
    cursor_ = view_.empty() ? -1 : pos;
    eof_ = bof_ = view_.empty();
    notifyRows();
    Q_EMIT currentChanged(cursor_);
}

// While controls are disabled the notice is just noted down, so a long loop ends in one refresh by
// EnableControls.
void TClientDataSet::notifyRows()
{
    if (controlsDisabled_ > 0) { pendingRowsNotify_ = true; return; }
    Q_EMIT rowsChanged();
}

void TClientDataSet::notifyRow(int viewRow)
{
    if (controlsDisabled_ > 0) { pendingRowsNotify_ = true; return; }
    Q_EMIT rowChanged(viewRow);
}

void TClientDataSet::DisableControls() { ++controlsDisabled_; }

// Calls nest: the notices go out when the count returns to zero, and a surplus call does nothing.
void TClientDataSet::EnableControls()
{
    if (controlsDisabled_ > 0 && --controlsDisabled_ == 0 && pendingRowsNotify_) {
        pendingRowsNotify_ = false;
        Q_EMIT rowsChanged();
        Q_EMIT currentChanged(cursor_);
    }
}

// The row that field reads refer to: the buffer during an edit or insert, so unposted values are
// seen, otherwise the stored row under the cursor. Null when there is none.
TClientDataSet::Row* TClientDataSet::currentRow()
{
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return &editBuffer_;
    if (cursor_ < 0 || cursor_ >= int(view_.size())) return nullptr;
    return &rows_[size_t(view_[size_t(cursor_)])];
}

const TClientDataSet::Row* TClientDataSet::currentRow() const
{
    return const_cast<TClientDataSet*>(this)->currentRow();
}

// Moves to a view position, posting a pending edit first. Positions outside the view go to the
// nearest end, and notices are sent when the position really changed.
void TClientDataSet::setCursor(int viewRow)
{
    CheckBrowseMode();
    if (view_.empty()) { cursor_ = -1; eof_ = bof_ = true; return; }
    viewRow = std::clamp(viewRow, 0, int(view_.size()) - 1);
    const bool moved = viewRow != cursor_;
    cursor_ = viewRow;
    if (moved) avisaMovimento();
}

// Disabled controls hold back the signal but not AfterScroll, which is why Lookup takes that
// handler away for its search.
void TClientDataSet::avisaMovimento()
{
    if (controlsDisabled_ == 0) Q_EMIT currentChanged(cursor_);
    if (AfterScroll) AfterScroll(*this);
}

void TClientDataSet::First()
{
    requireActive();
    if (emPassada_) {
        // Past the first row, going back means running the query again; still on it, there is
        // nothing to move.
        if (lidasNaPassada_ > 1) {
            reabre(false);
            avisaMovimento();
        }
        bof_ = true;
        eof_ = view_.empty();
        return;
    }
    setCursor(0);
    bof_ = true;
    eof_ = view_.empty();
}

void TClientDataSet::Last()
{
    requireActive();
    if (emPassada_) {
        Row r;
        bool moveu = false;
        // Reads through to the end, each row replacing the one before, and reports a single move
        // at the last one.
        while (leDaPassada(r)) {
            rows_.front() = std::move(r);
            moveu = true;
        }
        if (moveu) avisaMovimento();
        eof_ = true;
        bof_ = view_.empty();
        return;
    }
    setCursor(int(view_.size()) - 1);
    eof_ = true;
    bof_ = view_.empty();
}

void TClientDataSet::Next()
{
    requireActive();
    // Posted before the position is looked at, since posting can reorder or hide rows and change
    // the cursor.
    CheckBrowseMode();
    if (emPassada_) {
        Row r;
        // The end is flagged by the attempt to go beyond the last row, not by reaching it, so a
        // loop that runs until the end still handles the last row.
        if (view_.empty() || !leDaPassada(r)) { eof_ = true; return; }
        rows_.front() = std::move(r);
        bof_ = eof_ = false;
        avisaMovimento();
        return;
    }
    if (view_.empty() || cursor_ >= int(view_.size()) - 1) { eof_ = true; return; }
    setCursor(cursor_ + 1);
    bof_ = false; eof_ = false;
}

void TClientDataSet::Prior()
{
    requireActive();
    CheckBrowseMode();
    // A pass cannot go back, so the complete list is loaded first.
    garanteTodas();
    if (view_.empty() || cursor_ <= 0) { bof_ = true; return; }
    setCursor(cursor_ - 1);
    bof_ = false; eof_ = false;
}

// Returns how far it really moved: asking for 5 with 2 rows left gives 2. A negative distance
// moves back.
int TClientDataSet::MoveBy(int distance)
{
    const int before = RecNo();
    if (distance > 0) for (int i = 0; i < distance && !eof_; ++i) Next();
    else for (int i = 0; i < -distance && !bof_; ++i) Prior();
    return RecNo() - before;
}

void TClientDataSet::SetRecNo(int recNo)
{
    requireActive();
    // Going forward keeps the pass: from row 3 to row 10 takes seven steps of Next. Going back
    // needs the complete list.
    if (emPassada_ && recNo >= RecNo()) {
        while (RecNo() < recNo && !eof_) Next();
        // A target beyond the last row ends on the last row; it is a real record, so the end flag
        // is taken back.
        bof_ = eof_ = view_.empty();
        return;
    }
    garanteTodas();
    setCursor(recNo - 1);
    bof_ = eof_ = view_.empty();
}

// Looks at the stored row under the cursor and not at the edit buffer. Zero stands for no row.
TBookmark TClientDataSet::GetBookmark() const
{
    const Row* r = (cursor_ >= 0 && cursor_ < int(view_.size())) ? &rows_[size_t(view_[size_t(cursor_)])] : nullptr;
    return r ? r->id : 0;
}

bool TClientDataSet::BookmarkValid(TBookmark b) const
{
    // The current row is confirmed without ending the pass. Other bookmarks need the complete
    // list, and a row hidden by the filter does not count as valid.
    if (emPassada_ && b && b == GetBookmark()) return true;
    garanteTodas();
    for (int idx : view_)
        if (rows_[size_t(idx)].id == b) return true;
    return false;
}

// The id is searched in the view, so a deleted or filtered-out row throws.
void TClientDataSet::GotoBookmark(TBookmark b)
{
    if (!emPassada_ || b != GetBookmark()) garanteTodas();
    for (size_t i = 0; i < view_.size(); ++i)
        if (rows_[size_t(view_[i])].id == b) { setCursor(int(i)); eof_ = bof_ = false; return; }
    throw EKorva(QStringLiteral("%1: Registro não encontrado").arg(objectName()));
}

// Searches the view from its first row for a record matching the key fields, given as "UF;CIDADE"
// with the values in the same order. A value missing from the list counts as null. Without a match
// it returns false and stays where it was, though a pending edit has been posted.
bool TClientDataSet::Locate(const QString& keyFields, const QVariantList& values, unsigned options)
{
    requireActive();
    CheckBrowseMode();
    garanteTodas();
    const QStringList names = keyFields.split(';', Qt::SkipEmptyParts);
    std::vector<int> idx;
    for (const QString& n : names) idx.push_back(FieldByName(n.trimmed()).Index());
    const bool ci = options & loCaseInsensitive, partial = options & loPartialKey;
    for (size_t i = 0; i < view_.size(); ++i) {
        const Row& r = rows_[size_t(view_[i])];
        bool match = true;
        for (size_t k = 0; k < idx.size() && match; ++k) {
            const QVariant& v = r.values.value(idx[k]);
            const QVariant want = k < size_t(values.size()) ? values[qsizetype(k)] : QVariant();
            // A partial key applies to text: "Cam" finds "Campinas". Values of other types must
            // match in full.
            if (partial && want.metaType().id() == QMetaType::QString) {
                match = v.toString().startsWith(want.toString(), ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
            } else {
                // The wanted value is converted to the field's type first, so the text "10" finds
                // the integer 10; a text the type cannot read throws.
                match = compareValues(v, fields_[size_t(idx[k])]->Coerce(want), ci) == 0;
            }
        }
        if (match) { setCursor(int(i)); eof_ = bof_ = false; return true; }
    }
    return false;
}

// Reads a field of a matching record and returns to the former position. Null means either no
// match or a null field.
QVariant TClientDataSet::Lookup(const QString& keyFields, const QVariantList& values, const QString& resultField)
{
    garanteTodas();
    const TBookmark b = GetBookmark();
    const int saved = cursor_;
    QVariant result;
    DisableControls();
    // The handler is set aside because moving to the record and back is not a move the caller
    // should notice.
    const auto afterScroll = AfterScroll;
    AfterScroll = nullptr;
    if (Locate(keyFields, values)) result = FieldByName(resultField).Value();
    if (b && BookmarkValid(b)) GotoBookmark(b); else if (saved >= 0) setCursor(saved);
    AfterScroll = afterScroll;
    pendingRowsNotify_ = false;
    EnableControls();
    return result;
}

// ---- field access

QVariant TClientDataSet::fieldValue(int index) const
{
    const Row* r = currentRow();
    if (!r) return QVariant();
    return r->values.value(index);
}

// The value as last read or merged, before local edits; a row being inserted has none.
QVariant TClientDataSet::fieldOldValue(int index) const
{
    if (state_ == TDataSetState::dsInsert) return QVariant();
    if (cursor_ < 0 || cursor_ >= int(view_.size())) return QVariant();
    const Row& r = rows_[size_t(view_[size_t(cursor_)])];
    return r.original.value(index);
}

void TClientDataSet::setFieldValue(int index, const QVariant& v)
{
    requireActive();
    const bool calc = fields_[size_t(index)]->Calculated();
    // During computeCalcFields the buffer stands for the row being worked out, so the write
    // neither marks the record as modified nor sends a signal.
    if (inCalc_ && calc) {
        // Written by the calculated-fields handler on the row being computed.
        editBuffer_.values[index] = v;
        return;
    }
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) {
        // Writing a calculated field outside an edit has no effect, while a data field throws.
        if (calc) return;
        throw EKorva(QStringLiteral("%1: O conjunto de dados não está em modo de edição ou inserção").arg(objectName()));
    }
    editBuffer_.values[index] = v;
    modified_ = true;
    Q_EMIT fieldChanged(index);
}

// Works out the calculated fields of one row by running OnCalcFields over it. They are emptied
// first, so one that the handler does not set ends up null instead of keeping an old value.
void TClientDataSet::computeCalcFields(Row& row)
{
    bool hasCalc = false;
    for (auto& f : fields_) if (f->Calculated()) { hasCalc = true; row.values[f->index_] = QVariant(); }
    if (!hasCalc || !OnCalcFields) return;
    // The handler reads and writes through the fields: point the edit buffer at this row.
    const TDataSetState savedState = state_;
    Row saved = editBuffer_;
    editBuffer_ = row;
    state_ = TDataSetState::dsEdit;
    inCalc_ = true;
    // If the handler fails, the former buffer and state must come back, or the set would be left
    // editing a row nobody opened.
    try {
        OnCalcFields(*this);
    } catch (...) {
        inCalc_ = false; state_ = savedState; editBuffer_ = saved;
        throw;
    }
    inCalc_ = false;
    state_ = savedState;
    // Calculated fields alone are copied back, so a data field written by the handler does not
    // reach the row.
    for (auto& f : fields_) if (f->Calculated()) row.values[f->index_] = editBuffer_.values[f->index_];
    editBuffer_ = saved;
}

QVariant TClientDataSet::ValueAt(int row, int field) const
{
    garanteTodas();
    // The row being edited shows what is typed so far; other rows show their stored values, and a
    // position outside the view gives null.
    if (row == cursor_ && (state_ == TDataSetState::dsEdit)) return editBuffer_.values.value(field);
    if (row < 0 || row >= int(view_.size())) return QVariant();
    return rows_[size_t(view_[size_t(row)])].values.value(field);
}

// ---- editing

void TClientDataSet::requireBrowse()
{
    requireActive();
}

// Moving away from a record posts it. Post can throw, for a missing required value for example,
// and then the caller's move does not take place.
void TClientDataSet::CheckBrowseMode()
{
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) Post();
}

// Starts from a copy of the row, or from nulls as wide as the field list for a new one. The stored
// row stays untouched until Post, which is what makes Cancel simple.
void TClientDataSet::beginEditOf(Row* row, TDataSetState newState)
{
    editBuffer_ = row ? *row : Row();
    if (!row) editBuffer_.values.resize(FieldCount());
    state_ = newState;
    modified_ = false;
    Q_EMIT stateChanged();
}

// Opens a new record in the buffer; it enters rows_ at Post. BeforeInsert can still refuse by
// throwing, and a failure in OnNewRecord takes the set back to browsing.
void TClientDataSet::Insert()
{
    requireActive();
    CheckBrowseMode();
    garanteTodas();
    if (BeforeInsert) BeforeInsert(*this);
    insertAppend_ = false;
    // In an empty view the cursor is -1, which becomes position 0.
    insertAt_ = std::max(0, cursor_);
    beginEditOf(nullptr, TDataSetState::dsInsert);
    editBuffer_.status = TUpdateStatus::usInserted;
    try {
        if (OnNewRecord) OnNewRecord(*this);
    } catch (...) {
        state_ = TDataSetState::dsBrowse;
        editBuffer_ = Row();
        Q_EMIT stateChanged();
        throw;
    }
    // Defaults filled in by OnNewRecord do not count as changes made to the record.
    modified_ = false;
    if (AfterInsert) AfterInsert(*this);
}

void TClientDataSet::Append()
{
    Insert();
    // Set after Insert, which clears it. It matters at Post, where it sends the row to the end.
    insertAppend_ = true;
}

void TClientDataSet::Edit()
{
    requireActive();
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return;
    garanteTodas();
    // With no record to edit, a new one is started instead.
    if (view_.empty()) { Insert(); return; }
    if (BeforeEdit) BeforeEdit(*this);
    beginEditOf(currentRow(), TDataSetState::dsEdit);
    if (AfterEdit) AfterEdit(*this);
}

// Stores the buffer as a new row or into the current one and returns to browsing. An error from
// BeforePost, from a required field or from the calculated fields comes before anything is stored,
// so the record stays open with what was typed.
void TClientDataSet::Post()
{
    requireActive();
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
    if (BeforePost) BeforePost(*this);
    for (auto& f : fields_) {
        if (f->Required() && !f->Calculated()) {
            const QVariant v = editBuffer_.values.value(f->index_);
            if (!v.isValid() || v.isNull())
                throw EKorva(QStringLiteral("O campo '%1' deve ter um valor").arg(f->DisplayLabel()));
        }
    }
    const bool inserting = state_ == TDataSetState::dsInsert;
    // A copy, because computeCalcFields borrows the edit buffer for the handler.
    Row row = editBuffer_;
    computeCalcFields(row);
    quint64 id;
    if (inserting) {
        row.id = nextRowId_++;
        // With the change log off, the new row counts as already saved and its own values become
        // its original ones.
        row.status = logChanges_ ? TUpdateStatus::usInserted : TUpdateStatus::usUnmodified;
        if (!logChanges_) row.original = row.values;
        id = row.id;
        if (insertAppend_ || view_.empty()) {
            rows_.push_back(std::move(row));
        } else {
            // The place was noted as a view position and has to be turned into one in rows_. From
            // the insertion until rebuildView runs below, the positions in view_ are out of date.
            const int at = view_[size_t(std::clamp(insertAt_, 0, int(view_.size()) - 1))];
            rows_.insert(rows_.begin() + at, std::move(row));
        }
    } else {
        const int idx = view_[size_t(cursor_)];
        Row& target = rows_[size_t(idx)];
        if (logChanges_) {
            // A row inserted and not yet applied stays marked as inserted when edited again, so it
            // is still sent as a new one. An edit that changed nothing leaves an unmodified row
            // unmarked.
            if (target.status == TUpdateStatus::usUnmodified && modified_) target.status = TUpdateStatus::usModified;
        }
        // Id, status and original values belong to the stored row and stay; the buffer supplies
        // the values.
        target.values = row.values;
        if (!logChanges_) target.original = target.values;
        id = target.id;
    }
    state_ = TDataSetState::dsBrowse;
    editBuffer_ = Row();
    modified_ = false;
    if (inserting) {
        rebuildView(id);
    } else if (!sortFields_.empty() || filtered_) {
        // New values can move the row in the order or hide it from the filter. Without sorting or
        // filter the row stays in place, and telling the controls about that one row is enough.
        rebuildView(id);
    } else {
        notifyRow(cursor_);
    }
    eof_ = bof_ = false;
    Q_EMIT stateChanged();
    if (AfterPost) AfterPost(*this);
}

// Rows were not touched by the edit, so dropping the buffer is enough to undo it.
void TClientDataSet::Cancel()
{
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
    if (BeforeCancel) BeforeCancel(*this);
    state_ = TDataSetState::dsBrowse;
    editBuffer_ = Row();
    modified_ = false;
    if (cursor_ >= int(view_.size())) cursor_ = int(view_.size()) - 1;
    Q_EMIT stateChanged();
    notifyRows();
    if (AfterCancel) AfterCancel(*this);
}

void TClientDataSet::Delete()
{
    requireActive();
    // A record still being inserted is not in rows_ yet, so deleting it means cancelling.
    if (state_ == TDataSetState::dsInsert) { Cancel(); return; }
    if (state_ == TDataSetState::dsEdit) Cancel();
    garanteTodas();
    if (view_.empty()) throw EKorva(QStringLiteral("%1: Não é possível executar esta operação em um conjunto de dados vazio").arg(objectName()));
    if (BeforeDelete) BeforeDelete(*this);
    const int idx = view_[size_t(cursor_)];
    Row row = rows_[size_t(idx)];
    // A row that was inserted here and not applied can simply vanish; one that the database knows
    // goes to deleted_, so that ApplyUpdates can send its removal.
    if (logChanges_ && row.status != TUpdateStatus::usInserted) {
        row.status = TUpdateStatus::usDeleted;
        deleted_.push_back(row);
    }
    rows_.erase(rows_.begin() + idx);
    const int keep = cursor_;
    rebuildView(0);
    // Stays at the same position, where the following row now stands; after deleting the last of
    // five rows, index 4 becomes 3.
    if (!view_.empty()) cursor_ = std::min(keep, int(view_.size()) - 1);
    eof_ = bof_ = view_.empty();
    Q_EMIT currentChanged(cursor_);
    if (AfterDelete) AfterDelete(*this);
}

TUpdateStatus TClientDataSet::UpdateStatus() const
{
    if (state_ == TDataSetState::dsInsert) return TUpdateStatus::usInserted;
    const Row* r = (cursor_ >= 0 && cursor_ < int(view_.size())) ? &rows_[size_t(view_[size_t(cursor_)])] : nullptr;
    return r ? r->status : TUpdateStatus::usUnmodified;
}

// ---- change log

int TClientDataSet::ChangeCount() const
{
    // A row counts once however often it was edited, and removed rows count through the deleted
    // list.
    int n = int(deleted_.size());
    for (const auto& r : rows_)
        if (r.status != TUpdateStatus::usUnmodified) ++n;
    return n;
}

// Sends the pending changes through the provider and returns the number of errors. The log is
// cleared when there are none; otherwise the marks stay for another attempt.
int TClientDataSet::ApplyUpdates(int maxErrors)
{
    requireActive();
    CheckBrowseMode();
    if (!HasChanges()) return 0;
    if (!provider_) throw EKorva(QStringLiteral("%1: Falta o provedor de dados").arg(objectName()));
    // Cleared before the call, so that a row id found in it afterwards comes from this apply.
    changedElsewhere_ = 0;
    const int errors = provider_->ApplyUpdates(*this, maxErrors);
    if (errors == 0) {
        // What an apply that compared saved is taken as the database stored it (defaults and
        // triggers fill columns): the next save compares with that.
        const bool comparou = provider_->ComparaComoLido(*this);
        if (comparou) {
            for (Row& r : rows_) {
                if (r.status != TUpdateStatus::usModified && r.status != TUpdateStatus::usInserted) continue;
                // The saved row now stands in the database under its new values, so it is looked
                // up by a copy whose original values are the posted ones.
                Row chave = r;
                chave.original = r.values;
                try {
                    if (const auto now = provider_->ReadRow(*this, chave)) {
                        for (const auto& [field, value] : *now) r.values[field] = value;
                        bool hasCalc = false;
                        for (auto& f : fields_) if (f->Calculated()) hasCalc = true;
                        if (hasCalc) computeCalcFields(r);
                    }
                } catch (const EKorva&) {
                    // Kept as typed: a later save may then be refused and shows the row.
                }
            }
        }
        MergeChangeLog();
        if (comparou) notifyRows();
    } else if (changedElsewhere_) {
        // RefreshChangedRecord clears the id, so it is kept and put back for the caller.
        const quint64 linha = changedElsewhere_;
        try {
            RefreshChangedRecord();
        } catch (const EKorva&) {
            // Not read again now: the caller's own refresh tries once more.
        }
        changedElsewhere_ = linha;
    }
    return errors;
}

int TClientDataSet::ApplyUpdatesComoLido(int maxErrors)
{
    // Turns the comparison on for this one call; the destructor restores the earlier setting, also
    // when the apply throws.
    struct Comparando {
        TClientDataSet& ds;
        const bool antes;
        explicit Comparando(TClientDataSet& d) : ds(d), antes(d.comparaComoLido_) { ds.comparaComoLido_ = true; }
        ~Comparando() { ds.comparaComoLido_ = antes; }
    } comparando(*this);
    return ApplyUpdates(maxErrors);
}

// Reads the current record again, provided it is unmodified and not being edited, so local changes
// are not overwritten. False when it did not apply or the record is gone from the database.
bool TClientDataSet::RefreshCurrentRecord()
{
    if (!Active() || state_ != TDataSetState::dsBrowse) return false;
    garanteTodas();
    const Row* r = currentRow();
    if (!r || r->status != TUpdateStatus::usUnmodified) return false;
    changedElsewhere_ = r->id;
    return RefreshChangedRecord();
}

// Takes the database's present values of the listed fields into the current record, and into the
// buffer during an edit. Value and original change together, so these fields do not look locally
// edited, and the other fields keep theirs.
bool TClientDataSet::AceitaGravados(const QStringList& campos)
{
    if (!provider_ || !Active() || state_ == TDataSetState::dsInsert) return false;
    garanteTodas();
    if (cursor_ < 0 || cursor_ >= int(view_.size())) return false;
    Row& gravada = rows_[size_t(view_[size_t(cursor_)])];
    const auto agora = provider_->ReadRow(*this, gravada);
    if (!agora) return false;
    const bool editando = state_ == TDataSetState::dsEdit;
    for (const auto& [field, value] : *agora) {
        if (!campos.contains(fields_[size_t(field)]->FieldName(), Qt::CaseInsensitive)) continue;
        for (Row* r : {&gravada, editando ? &editBuffer_ : nullptr}) {
            if (!r) continue;
            if (field < r->values.size()) r->values[field] = value;
            if (field < r->original.size()) r->original[field] = value;
        }
        // Only these fields' controls show the change; what is typed in the others stays.
        if (editando) Q_EMIT fieldChanged(field);
    }
    if (!editando) Q_EMIT rowChanged(cursor_);
    return true;
}

// Reads again the row noted in changedElsewhere_ and accepts the database's version, dropping
// local changes to it, an open edit included. Returns whether the row still exists there.
bool TClientDataSet::RefreshChangedRecord()
{
    if (!changedElsewhere_ || !provider_ || !Active()) return false;
    garanteTodas();
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) Cancel();
    const quint64 id = changedElsewhere_;
    bool deletedHere = false;
    // The row may have been changed here or deleted here, so both lists are searched by id.
    auto it = std::find_if(rows_.begin(), rows_.end(), [id](const Row& r) { return r.id == id; });
    if (it == rows_.end()) {
        it = std::find_if(deleted_.begin(), deleted_.end(), [id](const Row& r) { return r.id == id; });
        if (it == deleted_.end()) { changedElsewhere_ = 0; return false; }
        deletedHere = true;
    }
    const auto now = provider_->ReadRow(*this, *it);
    changedElsewhere_ = 0;
    quint64 keep = currentRow() ? currentRow()->id : 0;
    if (!now) {
        // Removed at the other station: nothing of it is left to show.
        if (deletedHere) deleted_.erase(it);
        else rows_.erase(it);
        if (keep == id) keep = 0;
    } else {
        Row r = *it;
        for (const auto& [field, value] : *now) r.values[field] = value;
        // With the original values equal to the present ones and the status unmodified, the next
        // apply has nothing to send for this row.
        r.original = r.values;
        r.status = TUpdateStatus::usUnmodified;
        bool hasCalc = false;
        for (auto& f : fields_) if (f->Calculated()) hasCalc = true;
        if (hasCalc) computeCalcFields(r);
        if (deletedHere) {
            deleted_.erase(it);
            // A row deleted here but still in the database comes back, at the end of the list, so
            // the user can see its present content before deciding again.
            rows_.push_back(std::move(r));
        } else {
            *it = std::move(r);
        }
        keep = id;
    }
    modified_ = false;
    rebuildView(keep);
    Q_EMIT stateChanged();
    return now.has_value();
}

// Takes a full copy of rows, deletions and current row, posting a pending edit first;
// RestoreChangeLog puts it back. The copies do not follow later edits.
TClientDataSet::ChangeLogState TClientDataSet::SaveChangeLog()
{
    requireActive();
    CheckBrowseMode();
    garanteTodas();
    const Row* r = currentRow();
    return {rows_, deleted_, r ? r->id : 0};
}

// The field list must be the one the copy was taken with, since rows hold their values by
// position. An open edit is dropped, and a pass ends without loading the rest.
void TClientDataSet::RestoreChangeLog(const ChangeLogState& saved)
{
    requireActive();
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) Cancel();
    emPassada_ = false;
    proximaDaPassada_ = nullptr;
    rows_ = saved.rows;
    deleted_ = saved.deleted;
    rebuildView(saved.currentRowId);
}

// Declares the present values to be the saved ones, so nothing is pending afterwards. It sends
// nothing to the database itself.
void TClientDataSet::MergeChangeLog()
{
    deleted_.clear();
    for (auto& r : rows_) {
        r.status = TUpdateStatus::usUnmodified;
        r.original = r.values;
    }
}

// Goes back to the data as last read or merged: inserted rows go, modified ones take their
// original values and deleted ones return. The returned rows stand after the others and not in
// their old places.
void TClientDataSet::CancelUpdates()
{
    garanteTodas();
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) Cancel();
    std::vector<Row> kept;
    for (auto& r : rows_) {
        if (r.status == TUpdateStatus::usInserted) continue;
        if (r.status == TUpdateStatus::usModified) { r.values = r.original; computeCalcFields(r); }
        r.status = TUpdateStatus::usUnmodified;
        kept.push_back(std::move(r));
    }
    for (auto& r : deleted_) { r.status = TUpdateStatus::usUnmodified; kept.push_back(std::move(r)); }
    deleted_.clear();
    rows_ = std::move(kept);
    rebuildView(0);
}

// ---- sorting and filtering

void TClientDataSet::SetIndexFieldNames(const QString& names)
{
    // Sorts by a list such as "NOME;DATA:D", by NOME and then DATA from latest to earliest; ":D"
    // and " DESC" both mean descending. An empty list returns to the order of rows_, and an
    // unknown field throws.
    garanteTodas();
    indexFieldNames_ = names;
    sortFields_.clear();
    for (QString part : names.split(';', Qt::SkipEmptyParts)) {
        part = part.trimmed();
        bool desc = false;
        if (part.endsWith(QStringLiteral(":D"), Qt::CaseInsensitive)) { desc = true; part.chop(2); }
        else if (part.endsWith(QStringLiteral(" DESC"), Qt::CaseInsensitive)) { desc = true; part.chop(5); }
        else if (part.endsWith(QStringLiteral(" ASC"), Qt::CaseInsensitive)) { part.chop(4); }
        sortFields_.push_back({FieldByName(part.trimmed()).Index(), desc});
    }
    // The pending edit is posted before the bookmark is taken, so the cursor stays on that record
    // in its new place.
    if (Active()) { CheckBrowseMode(); rebuildView(GetBookmark()); }
}

void TClientDataSet::SetFilter(const QString& expression)
{
    SetFilter(expression, QVariantList());
}

// The expression is parsed in full before anything changes, so an invalid one throws and leaves
// the former filter in force.
void TClientDataSet::SetFilter(const QString& expression, const QVariantList& values)
{
    std::shared_ptr<FilterExpr> parsed;
    if (!expression.trimmed().isEmpty()) {
        FilterParser p{expression, 0, *this, [this](const QString& n) { TField* f = FindField(n); return f ? f->Index() : -1; }};
        p.values = &values;
        parsed = p.parseOr();
        p.skip();
        // parseOr stops where the expression ends, so text left over, as in "A = 1 B", must be
        // refused here. Surplus values are refused in the same way.
        if (p.pos < expression.size()) p.fail(QStringLiteral("texto a mais"));
        if (p.nextValue != values.size()) p.fail(QStringLiteral("valores a mais"));
    }
    garanteTodas();
    filterText_ = expression;
    filterExpr_ = parsed;
    // A new expression takes effect at once if filtering is on; otherwise it waits for
    // SetFiltered.
    if (Active() && filtered_) { CheckBrowseMode(); rebuildView(GetBookmark()); }
}

void TClientDataSet::SetFiltered(bool on)
{
    garanteTodas();
    filtered_ = on;
    if (Active()) { CheckBrowseMode(); rebuildView(GetBookmark()); }
}

// Takes over the other set's fields, rows and row states as a set of its own. The deletions
// pending there are not copied.
void TClientDataSet::CopyFrom(TClientDataSet& other)
{
    other.garanteTodas();
    Close();
    fields_.clear();
    // Fields come before rows, because AddField gives each row already held one more value and
    // would make the copied rows too wide.
    for (auto& f : other.fields_) AddField(f->def_);
    rows_ = other.rows_;
    // Rows get ids from this set's own sequence, so bookmarks of the other set do not carry over.
    for (auto& r : rows_) r.id = nextRowId_++;
    deleted_.clear();
    state_ = TDataSetState::dsBrowse;
    rebuildView(0);
    Q_EMIT structureChanged();
}
