/*
 * Queries the Firebird system tables through QtSql and turns the answers into values or text lines
 * that a test can compare. Parameterised lookups and multi-row reads go through catalogueRun; the
 * one-value lookups go through ScalarQuery, which sits on top of it. ColumnType, ColumnNotNull and
 * CatalogueDump share one column query and read its results by position, while UserTables decides
 * which tables both dumps list. A statement that fails marks the current test as failed but does
 * not stop it: the caller goes on with an empty result. The dumps mask server-numbered names and
 * sort their lines, so the order in which objects were created does not matter.
 */
#include "tests/support/Catalogue.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace korva::test {

namespace {
// Binds are positional, so their order must follow the question marks in the SQL. After a failed
// execution the query is still returned; it is inactive, its next() gives false, and callers see
// the same thing as no rows.
QSqlQuery catalogueRun(QSqlDatabase db, const QString& sql, const QVariantList& binds = {})
{
    QSqlQuery q(db);
    // Must come before the query is executed. Results can then only be walked once with next(),
    // which is all the callers do.
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const auto& b : binds) q.addBindValue(b);
    if (!q.exec()) ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
    return q;
}

// Rebuilds a declaration from the numeric codes of the system tables. For example type 16,
// sub-type 2, precision 18 and scale -2 gives "DECIMAL(18,2)", while the same type with sub-type 0
// gives "BIGINT".
QString typeText(int type, int subType, int length, int charLength, int precision, int scale)
{
    // The catalogue stores the scale as zero or a negative number; a declaration writes it as
    // positive.
    const int sc = -scale;
    // Exact decimals are stored in integer types, so only the sub-type tells NUMERIC or DECIMAL
    // from a plain integer.
    auto numeric = [&](const char* base) -> QString {
        if (subType == 1) return QStringLiteral("NUMERIC(%1,%2)").arg(precision).arg(sc);
        if (subType == 2) return QStringLiteral("DECIMAL(%1,%2)").arg(precision).arg(sc);
        return QString::fromLatin1(base);
    };
    switch (type) {
    case 7: return numeric("SMALLINT");
    case 8: return numeric("INTEGER");
    case 16: return numeric("BIGINT");
    case 10: return QStringLiteral("FLOAT");
    case 27: return QStringLiteral("DOUBLE PRECISION");
    case 12: return QStringLiteral("DATE");
    case 13: return QStringLiteral("TIME");
    case 35: return QStringLiteral("TIMESTAMP");
    // The field length counts bytes and the character length counts characters: a 40-character
    // UTF8 column has 160 and 40. Bytes are used only when the character length is absent, read
    // here as 0.
    case 14: return QStringLiteral("CHAR(%1)").arg(charLength > 0 ? charLength : length);
    case 37: return QStringLiteral("VARCHAR(%1)").arg(charLength > 0 ? charLength : length);
    case 261: return QStringLiteral("BLOB SUB_TYPE %1").arg(subType);
    // An unlisted code stays visible as "TYPE" and its number, so two different unknown types
    // still compare as different.
    default: return QStringLiteral("TYPE%1").arg(type);
    }
}

// Callers depend on the column order: 0 to 5 are the arguments of typeText, then 6 not-null flag,
// 7 default source, 8 table, 9 column, 10 character set. The column's own null flag wins over that
// of its domain. The trailing blank lets a caller append WHERE or JOIN directly.
const char* kFieldSql =
    "SELECT F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_SUB_TYPE, 0), F.RDB$FIELD_LENGTH, "
    "COALESCE(F.RDB$CHARACTER_LENGTH, 0), COALESCE(F.RDB$FIELD_PRECISION, 0), COALESCE(F.RDB$FIELD_SCALE, 0), "
    "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), RF.RDB$DEFAULT_SOURCE, TRIM(RF.RDB$RELATION_NAME), "
    "TRIM(RF.RDB$FIELD_NAME), COALESCE(F.RDB$CHARACTER_SET_ID, -1) "
    "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE ";
} // namespace

// A failed query also gives an invalid value, after recording the failure.
QVariant ScalarQuery(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q = catalogueRun(db, sql);
    return q.next() ? q.value(0) : QVariant();
}

// The text runs directly, without prepare or binds, and no transaction is started or committed
// here. The failure is non-fatal, so a caller that cannot go on must check the result.
bool Exec(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (q.exec(sql)) return true;
    ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
    return false;
}

// Names are compared exactly as stored; Firebird stores unquoted identifiers in upper case, so
// pass them that way.
QString ColumnType(QSqlDatabase db, const QString& table, const QString& column)
{
    QSqlQuery q = catalogueRun(db, QString::fromLatin1(kFieldSql) + "WHERE RF.RDB$RELATION_NAME = ? AND RF.RDB$FIELD_NAME = ?",
                      {table, column});
    if (!q.next()) return {};
    return typeText(q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                    q.value(4).toInt(), q.value(5).toInt());
}

// False means nullable, but also a column or table that does not exist.
bool ColumnNotNull(QSqlDatabase db, const QString& table, const QString& column)
{
    QSqlQuery q = catalogueRun(db, QString::fromLatin1(kFieldSql) + "WHERE RF.RDB$RELATION_NAME = ? AND RF.RDB$FIELD_NAME = ?",
                      {table, column});
    return q.next() && q.value(6).toInt() == 1;
}

// The existence checks select the constant 1, so a valid value means a row was found. The name is
// pasted into a quoted literal and must not contain an apostrophe. Views are in RDB$RELATIONS too
// and also count.
bool TableExists(QSqlDatabase db, const QString& table)
{
    return ScalarQuery(db, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '%1'").arg(table)).isValid();
}
// An inactive index counts as existing, since only the name is tested.
bool IndexExists(QSqlDatabase db, const QString& index)
{
    return ScalarQuery(db, QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = '%1'").arg(index)).isValid();
}
bool ConstraintExists(QSqlDatabase db, const QString& c)
{
    return ScalarQuery(db, QStringLiteral("SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = '%1'").arg(c)).isValid();
}
// Empty when there is no such constraint.
QString ConstraintTable(QSqlDatabase db, const QString& c)
{
    return ScalarQuery(db, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = '%1'").arg(c)).toString();
}
// Columns are found through the index behind the constraint, so a constraint without one, such as
// CHECK, gives an empty list.
QStringList ConstraintColumns(QSqlDatabase db, const QString& c)
{
    QSqlQuery q = catalogueRun(db, QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
                                         "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                                         "WHERE RC.RDB$CONSTRAINT_NAME = '%1' ORDER BY S.RDB$FIELD_POSITION").arg(c));
    QStringList out;
    while (q.next()) out << q.value(0).toString();
    return out;
}
bool GeneratorExists(QSqlDatabase db, const QString& g)
{
    return ScalarQuery(db, QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = '%1'").arg(g)).isValid();
}
// An inactive trigger counts as existing.
bool TriggerExists(QSqlDatabase db, const QString& t)
{
    return ScalarQuery(db, QStringLiteral("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = '%1'").arg(t)).isValid();
}

// The table (and its trigger, named after it) the test template adds for the books check.
constexpr const char* kEstoqueInseridoDosTestes = "TESTE_ESTOQUE_INSERIDO";

// A null system flag is treated as a user table, and the null view definition keeps views out.
QStringList UserTables(QSqlDatabase db)
{
    QSqlQuery q = catalogueRun(db, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                         "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"));
    QStringList out;
    while (q.next())
        if (q.value(0).toString() != QLatin1String(kEstoqueInseridoDosTestes)) out << q.value(0).toString();
    return out;
}

QStringList CatalogueDump(QSqlDatabase db)
{
    QStringList out;
    for (const QString& t : UserTables(db)) out << "table " + t;
    {
        // Only system relations are filtered out here, so columns of views are listed although
        // views get no "table" line.
        QSqlQuery q = catalogueRun(db, QString::fromLatin1(kFieldSql) +
                                  "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                                  "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0");
        while (q.next())
            out << QStringLiteral("column %1.%2 %3%4 cs%5 %6")
                       .arg(q.value(8).toString(), q.value(9).toString(),
                            typeText(q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                                     q.value(4).toInt(), q.value(5).toInt()),
                            q.value(6).toInt() == 1 ? QStringLiteral(" NOT NULL") : QString(),
                            q.value(10).toString(), q.value(7).toString().simplified());
    }
    {
        // The inner select orders the segments before LIST joins them, because (A,B) and (B,A) are
        // different indexes.
        QSqlQuery q = catalogueRun(db, QStringLiteral(
            "SELECT TRIM(I.RDB$INDEX_NAME), TRIM(I.RDB$RELATION_NAME), COALESCE(I.RDB$UNIQUE_FLAG, 0), "
            "COALESCE(I.RDB$INDEX_TYPE, 0), COALESCE(I.RDB$INDEX_INACTIVE, 0), TRIM(COALESCE(I.RDB$FOREIGN_KEY, '')), "
            "(SELECT LIST(TRIM(S.RDB$FIELD_NAME)) FROM (SELECT S2.RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS S2 "
            "  WHERE S2.RDB$INDEX_NAME = I.RDB$INDEX_NAME ORDER BY S2.RDB$FIELD_POSITION) S) "
            "FROM RDB$INDICES I WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0"));
        while (q.next()) {
            QString name = q.value(0).toString();
            // Indexes named by the server get a sequence number that depends on creation order.
            if (name.startsWith(QLatin1String("RDB$"))) name = QStringLiteral("RDB$*");
            out << QStringLiteral("index %1 on %2 (%3) unique=%4 desc=%5 inactive=%6 fk=%7")
                       .arg(name, q.value(1).toString(), q.value(6).toString(), q.value(2).toString(),
                            q.value(3).toString(), q.value(4).toString(), q.value(5).toString());
        }
    }
    {
        // The left join keeps primary and unique keys, which have no referential rules. NOT NULL
        // constraints are left out because the column lines already show nullability.
        QSqlQuery q = catalogueRun(db, QStringLiteral(
            "SELECT TRIM(RC.RDB$CONSTRAINT_NAME), TRIM(RC.RDB$CONSTRAINT_TYPE), TRIM(RC.RDB$RELATION_NAME), "
            "TRIM(COALESCE(RC.RDB$INDEX_NAME, '')), TRIM(COALESCE(R.RDB$UPDATE_RULE, '')), TRIM(COALESCE(R.RDB$DELETE_RULE, '')) "
            "FROM RDB$RELATION_CONSTRAINTS RC LEFT JOIN RDB$REF_CONSTRAINTS R ON R.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
            "JOIN RDB$RELATIONS T ON T.RDB$RELATION_NAME = RC.RDB$RELATION_NAME WHERE COALESCE(T.RDB$SYSTEM_FLAG, 0) = 0 "
            "AND RC.RDB$CONSTRAINT_TYPE <> 'NOT NULL'"));
        while (q.next()) {
            QString name = q.value(0).toString();
            QString index = q.value(3).toString();
            // Unnamed constraints are numbered by the server: INTEG_7 in one database and INTEG_12
            // in another both become INTEG_*. Names given explicitly are kept.
            if (name.startsWith(QLatin1String("INTEG_"))) name = QStringLiteral("INTEG_*");
            if (index.startsWith(QLatin1String("RDB$"))) index = QStringLiteral("RDB$*");
            out << QStringLiteral("constraint %1 %2 on %3 index %4 update=%5 delete=%6")
                       .arg(name, q.value(1).toString(), q.value(2).toString(), index, q.value(4).toString(),
                            q.value(5).toString());
        }
    }
    {
        QSqlQuery q = catalogueRun(db, QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        while (q.next()) out << "generator " + q.value(0).toString();
    }
    {
        QSqlQuery q = catalogueRun(db, QStringLiteral(
            "SELECT TRIM(RDB$TRIGGER_NAME), TRIM(COALESCE(RDB$RELATION_NAME, '')), RDB$TRIGGER_TYPE, "
            "COALESCE(RDB$TRIGGER_INACTIVE, 0), RDB$TRIGGER_SEQUENCE, RDB$TRIGGER_SOURCE "
            "FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        // Runs of blanks and line breaks in the source collapse to one blank, so layout alone
        // makes no difference.
        while (q.next())
            out << QStringLiteral("trigger %1 on %2 type=%3 inactive=%4 pos=%5 %6")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                            q.value(4).toString(), QString::fromUtf8(q.value(5).toByteArray()).simplified());
    }
    // The tests' own record of the stock each stock row was inserted with (the template's) is not
    // the program's layout.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](const QString& l) { return l.contains(QLatin1String(kEstoqueInseridoDosTestes)); }),
              out.end());
    // The queries above have no ORDER BY, so this gives two dumps a comparable order.
    out.sort();
    return out;
}

// Identical rows each keep their line, so a differing number of duplicates shows up in a
// comparison.
QStringList DataDump(QSqlDatabase db)
{
    QStringList out;
    for (const QString& t : UserTables(db)) {
        // Quoting keeps the exact stored name, including reserved words and mixed case.
        QSqlQuery q = catalogueRun(db, QStringLiteral("SELECT * FROM \"%1\"").arg(t));
        QStringList rows;
        // Taken before the first next(); it supplies the field names and their count for each row.
        const QSqlRecord r = q.record();
        while (q.next()) {
            QStringList vals;
            for (int i = 0; i < r.count(); ++i) {
                const QVariant v = q.value(i);
                // NULL gets its own mark so that it differs from an empty text, and bytes are
                // written in hex so that binary content compares exactly. A row reads like "T:
                // ID=5|NOME=<null>".
                vals << r.fieldName(i) + '=' + (v.isNull() ? QStringLiteral("<null>")
                                                : v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                                                       : v.toString());
            }
            rows << t + ": " + vals.join('|');
        }
        out << rows;
    }
    QSqlQuery g = catalogueRun(db, QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    QStringList gens;
    while (g.next()) gens << g.value(0).toString();
    // GEN_ID with a step of 0 reads the value without advancing it, so taking a dump leaves the
    // generators unchanged.
    for (const QString& name : gens)
        out << "generator " + name + " = " +
                   ScalarQuery(db, QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(name)).toString();
    out.sort();
    return out;
}

} // namespace korva::test
