// A piece of SQL with the values of its parameter markers: how callers hand a
// condition or order to a query routine without ever splicing values into text.
#pragma once

#include <QString>
#include <QVariantList>

struct SqlFragment {
    QString sql;            // column names, operators and '?' markers only
    QVariantList values;    // one value per '?' in order

    SqlFragment() = default;
    SqlFragment(const char* text) : sql(QString::fromUtf8(text)) {}
    SqlFragment(QString text, QVariantList v = {}) : sql(std::move(text)), values(std::move(v)) {}

    bool isEmpty() const { return sql.trimmed().isEmpty(); }
    SqlFragment& append(const SqlFragment& other)
    {
        sql += other.sql;
        values += other.values;
        return *this;
    }
    // " and COLUMN op ?" with its value (helps building filters).
    SqlFragment& andWhere(const QString& condition, const QVariant& value)
    {
        sql += QStringLiteral(" and ") + condition;
        values << value;
        return *this;
    }
};

inline SqlFragment operator+(SqlFragment a, const SqlFragment& b) { return a.append(b); }
