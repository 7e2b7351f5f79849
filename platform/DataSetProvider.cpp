#include "platform/DataSetProvider.h"
#include "platform/Exceptions.h"

#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

QSqlDatabase openConnection(const TDataSetProvider::ConnectionFn& fn)
{
    QSqlDatabase db = fn();
    if (!db.isValid()) throw EDatabaseError(QStringLiteral("Conexão com o banco de dados não configurada"));
    if (!db.isOpen() && !db.open())
        throw EDatabaseError(db.lastError().text(), db.lastError().nativeErrorCode());
    return db;
}

QString errorText(const QSqlError& e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty()) t = e.text().trimmed();
    return t;
}

// Raised by every change of the database's structure, read by every provider.
std::atomic<quint64> structureGeneration{0};

// The columns as the dataset reads them: fields it defined ahead decide the types.
std::vector<TFieldDef> comoOsCamposLeem(TClientDataSet& ds, const std::vector<TFieldDef>& defs)
{
    std::vector<TFieldDef> effective = defs;
    for (auto& d : effective)
        if (TField* f = ds.FindField(d.name); f && f->DataType() != TFieldType::ftUnknown) {
            const TFieldType want = f->DataType();
            d.size = f->Size() ? f->Size() : d.size;
            if (want == TFieldType::ftBCD && d.type != TFieldType::ftBCD) d.precision = f->Def().precision;
            d.type = want;
        }
    return effective;
}

// A query of the provider's own: forward only, exact numbers, prepared; throws when it does not prepare.
void preparaPropria(QSqlQuery& q, const QString& sql)
{
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql)) throw EDatabaseError(errorText(q.lastError()), q.lastError().nativeErrorCode());
}

// The current row of `q`, each value read as its column's definition says.
QVariantList linhaDa(const QSqlQuery& q, const std::vector<TFieldDef>& effective)
{
    QVariantList row;
    row.reserve(qsizetype(effective.size()));
    for (size_t i = 0; i < effective.size(); ++i) row.append(TDataSetProvider::FromDatabase(q.value(int(i)), effective[i]));
    return row;
}

// A fetch that failed (a row another station holds, a lost connection) is an error, not the
// end of the rows.
void falhaSeErroNaLeitura(const QSqlError& e)
{
    if (e.isValid() && e.type() != QSqlError::NoError) throw EDatabaseError(errorText(e), e.nativeErrorCode());
}

// The names one catalogue query gives for `table` (a plain name, as the catalogue holds it in
// capitals), upper-case. Throws EDatabaseError when the query fails, at its start or midway.
QStringList leCatalogo(QSqlDatabase& db, const QString& sql, const QString& table)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw EDatabaseError(errorText(q.lastError()), q.lastError().nativeErrorCode());
    q.addBindValue(table.toUpper());
    if (!q.exec()) throw EDatabaseError(errorText(q.lastError()), q.lastError().nativeErrorCode());
    QStringList nomes;
    while (q.next()) nomes << q.value(0).toString().trimmed().toUpper();
    falhaSeErroNaLeitura(q.lastError());
    return nomes;
}

} // namespace

void TDataSetProvider::EstruturaAlterada() { ++structureGeneration; }

void TDataSetProvider::forgetStructureWhenChanged()
{
    const quint64 now = structureGeneration.load();
    if (now == structureSeen_) return;
    columnCache_.clear();
    primaryKeyCache_.clear();
    commandColumnsCache_.clear();
    structureSeen_ = now;
}

TDataSetProvider::TDataSetProvider(QString name, ConnectionFn connection, QString defaultCommandText)
    : name_(std::move(name)), connection_(std::move(connection)), defaultCommand_(std::move(defaultCommandText)),
      statements_(std::make_shared<TransactionStatements>())
{
}

void TDataSetProvider::SetTransactionScope(SerialFn serial, AtEndFn atEnd)
{
    serial_ = std::move(serial);
    atEnd_ = std::move(atEnd);
}

QSqlQuery* TDataSetProvider::preparedForTransaction(QSqlDatabase& db, const QString& sql, QString& error)
{
    if (!serial_ || !atEnd_) return nullptr;
    const quint64 serial = serial_(db);
    if (serial == 0) return nullptr;
    TransactionStatements& st = *statements_;
    if (st.serial != serial) {
        // Statements of a transaction that has ended are of no more use.
        st.queries.clear();
        std::weak_ptr<TransactionStatements> weak = statements_;
        if (!atEnd_(db, [weak, serial] {
                if (auto c = weak.lock(); c && c->serial == serial) {
                    c->queries.clear();
                    c->serial = 0;
                }
            }))
            return nullptr;
        st.serial = serial;
    }
    auto it = st.queries.find(sql);
    if (it != st.queries.end()) return it->second.get();
    auto q = std::make_unique<QSqlQuery>(db);
    q->setForwardOnly(true);
    q->setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q->prepare(sql)) {
        error = errorText(q->lastError());
        return nullptr;
    }
    return st.queries.emplace(sql, std::move(q)).first->second.get();
}

TFieldDef TDataSetProvider::FieldDefFor(const QSqlField& f)
{
    TFieldDef d;
    d.name = f.name();
    switch (f.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
        d.type = TFieldType::ftInteger; break;
    case QMetaType::LongLong:
        d.type = TFieldType::ftLargeint; break;
    case QMetaType::Double:
    case QMetaType::Float:
        if (f.precision() > 0) { d.type = TFieldType::ftBCD; d.precision = f.precision(); }
        else d.type = TFieldType::ftFloat;
        break;
    case QMetaType::QString:
        d.type = TFieldType::ftString;
        // The driver reports the size in bytes of UTF-8 (four a character).
        d.size = f.length() > 0 ? std::max(1, f.length() / 4) : 0;
        break;
    case QMetaType::QDate: d.type = TFieldType::ftDate; break;
    case QMetaType::QDateTime: d.type = TFieldType::ftDateTime; break;
    case QMetaType::QTime: d.type = TFieldType::ftTime; break;
    case QMetaType::Bool: d.type = TFieldType::ftBoolean; break;
    case QMetaType::QByteArray: d.type = TFieldType::ftBlob; break;
    default: d.type = TFieldType::ftUnknown; break;
    }
    return d;
}

QVariant TDataSetProvider::FromDatabase(const QVariant& v, const TFieldDef& def)
{
    if (!v.isValid() || v.isNull()) return QVariant();
    switch (def.type) {
    case TFieldType::ftBCD: {
        if (v.metaType() == QMetaType::fromType<Money>()) return v;
        bool ok = false;
        Money m = Money::parse(v.toString(), &ok);
        if (!ok) m = Money::fromDouble(v.toDouble());
        return QVariant::fromValue(m);
    }
    case TFieldType::ftString: {
        QString s = v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
        // Fixed-width CHAR columns come padded to their byte size: keep the declared width.
        if (def.size > 0 && s.size() > def.size) {
            int end = int(s.size());
            while (end > def.size && s[end - 1] == ' ') --end;
            s.truncate(end);
        }
        return s;
    }
    case TFieldType::ftMemo:
        return v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
    case TFieldType::ftInteger: return v.toInt();
    case TFieldType::ftLargeint: return v.toLongLong();
    case TFieldType::ftFloat: return v.toDouble();
    case TFieldType::ftDate: return v.metaType().id() == QMetaType::QDateTime ? QVariant(v.toDateTime().date()) : QVariant(v.toDate());
    case TFieldType::ftDateTime: return v.metaType().id() == QMetaType::QDate ? QVariant(QDateTime(v.toDate(), QTime(0, 0))) : QVariant(v.toDateTime());
    case TFieldType::ftTime: return v.toTime();
    case TFieldType::ftBoolean: return v.toBool();
    case TFieldType::ftBlob: return v.toByteArray();
    case TFieldType::ftUnknown: return v;
    }
    return v;
}

QVariant TDataSetProvider::ToDatabase(const QVariant& v, TFieldType type)
{
    if (!v.isValid() || v.isNull()) return QVariant();
    // Decimals travel as text: the driver keeps every digit of a text and would
    // overflow an integer bound into a NUMERIC column.
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>().toSqlText(4);
    if (type == TFieldType::ftBlob && v.metaType().id() == QMetaType::QString) return v.toString().toUtf8();
    if (type == TFieldType::ftMemo && v.metaType().id() == QMetaType::QString) return v.toString().toUtf8();
    if (type == TFieldType::ftBCD && (v.metaType().id() == QMetaType::Int || v.metaType().id() == QMetaType::LongLong))
        return QString::number(v.toLongLong());
    return v;
}

void TDataSetProvider::Bind(QSqlQuery& q, const TParams& params)
{
    // Named markers (:pa0) bind by name when the text has them; otherwise by position.
    const bool named = std::any_of(params.Items().begin(), params.Items().end(), [&](const TParam& p) {
        return !p.name.isEmpty() && q.lastQuery().contains(':' + p.name, Qt::CaseInsensitive);
    });
    for (const TParam& p : params.Items()) {
        const QVariant v = ToDatabase(p.value, TFieldType::ftUnknown);
        if (named) q.bindValue(':' + p.name, v);
        else q.addBindValue(v);
    }
}

void TDataSetProvider::Open(TClientDataSet& ds, const QString& sql, const TParams& params)
{
    forgetStructureWhenChanged();
    QSqlDatabase db = openConnection(connection_);
    // A pass keeps its cursor open between reads: not inside a transaction, whose statements
    // close with it.
    if (ds.AbreEmUmaPassada() && !(serial_ && serial_(db) != 0)) {
        AbrePassada(ds, db, sql, params);
        return;
    }
    QString prepareError;
    QSqlQuery* shared = preparedForTransaction(db, sql, prepareError);
    if (!prepareError.isEmpty()) throw EDatabaseError(prepareError);
    std::optional<QSqlQuery> own;
    if (!shared) preparaPropria(own.emplace(db), sql);
    QSqlQuery& q = shared ? *shared : *own;
    executa(q, sql, params);
    const std::vector<TFieldDef> defs = columnsOf(db, q, sql);
    // A statement kept for the transaction stays prepared, its cursor closed on every way out.
    struct CloseCursor {
        QSqlQuery* q;
        ~CloseCursor() { if (q) q->finish(); }
    } closeCursor{shared};
    const std::vector<TFieldDef> effective = comoOsCamposLeem(ds, defs);
    std::vector<QVariantList> rows;
    while (q.next()) rows.push_back(linhaDa(q, effective));
    falhaSeErroNaLeitura(q.lastError());
    if (shared) {
        shared->finish();
        closeCursor.q = nullptr;
    }
    ds.LoadRows(defs, std::move(rows));
}

void TDataSetProvider::AbrePassada(TClientDataSet& ds, QSqlDatabase& db, const QString& sql, const TParams& params)
{
    auto q = std::make_shared<QSqlQuery>(db);
    preparaPropria(*q, sql);
    executa(*q, sql, params);
    const std::vector<TFieldDef> defs = columnsOf(db, *q, sql);
    ds.IniciaPassada(defs, [q, effective = comoOsCamposLeem(ds, defs)](QVariantList& row) {
        if (!q->next()) {
            const QSqlError e = q->lastError();  // finishing clears it
            q->finish();
            falhaSeErroNaLeitura(e);
            return false;
        }
        row = linhaDa(*q, effective);
        return true;
    });
}

void TDataSetProvider::executa(QSqlQuery& q, const QString& sql, const TParams& params)
{
    Bind(q, params);
    if (!q.exec()) throw EDatabaseError(errorText(q.lastError()), q.lastError().nativeErrorCode());
    lastCommand_ = sql;
}

const std::vector<TFieldDef>& TDataSetProvider::columnsOf(QSqlDatabase& db, QSqlQuery& q, const QString& sql)
{
    // The driver describes a decimal column with a catalogue query of its own, one per
    // such column at every open: a command's columns are described once per database, as
    // the tables' columns and keys are.
    const QString key = db.connectionName() + QLatin1Char('\n') + db.databaseName() + QLatin1Char('\n') + sql;
    auto it = commandColumnsCache_.find(key);
    if (it != commandColumnsCache_.end()) return it->second;
    const QSqlRecord rec = q.record();
    std::vector<TFieldDef> defs;
    defs.reserve(size_t(rec.count()));
    for (int i = 0; i < rec.count(); ++i) {
        TFieldDef d = FieldDefFor(rec.field(i));
        // A join of two tables with a column of the same name: the second arrives as
        // NAME_1 (the third as NAME_2...), so that neither value hides the other.
        const QString base = d.name;
        for (int n = 1; std::any_of(defs.begin(), defs.end(),
                                    [&](const TFieldDef& o) { return o.name.compare(d.name, Qt::CaseInsensitive) == 0; });
             ++n)
            d.name = base + '_' + QString::number(n);
        defs.push_back(std::move(d));
    }
    // Bounded: a program that composes many different texts does not keep them all.
    if (commandColumnsCache_.size() >= 256) commandColumnsCache_.clear();
    return commandColumnsCache_.emplace(key, std::move(defs)).first->second;
}

QString TDataSetProvider::tableFor(const TClientDataSet& ds) const
{
    if (!updateTable_.isEmpty()) return updateTable_;
    QString sql = ds.CommandText();
    if (sql.isEmpty()) sql = lastCommand_;
    if (sql.isEmpty()) sql = defaultCommand_;
    static const QRegularExpression rx(QStringLiteral("\\bfrom\\s+\"?([A-Za-z0-9_$]+)\"?"), QRegularExpression::CaseInsensitiveOption);
    const auto m = rx.match(sql);
    if (!m.hasMatch()) throw EKorva(QStringLiteral("%1: Não foi possível determinar a tabela para gravação").arg(ds.Name()));
    return m.captured(1).toUpper();
}

QStringList TDataSetProvider::tableColumns(QSqlDatabase& db, const QString& table)
{
    auto it = columnCache_.find(table);
    if (it != columnCache_.end()) return it->second;
    QStringList cols;
    if (db.driverName() == QLatin1String("QIBASE")) {
        // Read from the catalogue with its errors seen: a read cut off (the attachment ended or
        // lost midway) fails and nothing is kept, where the driver's record would give the
        // columns read so far, and every later apply would leave out the changes of the others.
        cols = leCatalogo(db, QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS "
                                             "where RDB$RELATION_NAME = ? order by RDB$FIELD_POSITION"),
                          table);
    } else {
        const QSqlRecord rec = db.record(table);
        for (int i = 0; i < rec.count(); ++i) cols << rec.fieldName(i).toUpper();
    }
    if (cols.isEmpty()) throw EDatabaseError(QStringLiteral("Tabela %1 não encontrada").arg(table));
    columnCache_[table] = cols;
    return cols;
}

const std::map<QString, TDataSetProvider::ColumnKind>& TDataSetProvider::columnKinds(QSqlDatabase& db, const QString& table)
{
    auto it = columnKindCache_.find(table);
    if (it != columnKindCache_.end()) return it->second;
    std::map<QString, ColumnKind> kinds;
    if (db.driverName() == QLatin1String("QIBASE")) {
        // The catalogue tells how each column is stored; a computed column may follow other
        // tables' rows and is not the row's own.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral(
            "select trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, coalesce(f.RDB$FIELD_SCALE, 0), "
            "case when f.RDB$COMPUTED_BLR is null then 0 else 1 end "
            "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
            "where rf.RDB$RELATION_NAME = ?"));
        q.addBindValue(table);
        if (!q.exec()) throw EDatabaseError(errorText(q.lastError()), q.lastError().nativeErrorCode());
        while (q.next()) {
            ColumnKind k;
            const int type = q.value(1).toInt(), scale = q.value(2).toInt();
            if (q.value(3).toInt() == 0) {
                switch (type) {
                case 7: case 8: case 16:  // smallint, integer, bigint: exact with decimals when scaled
                    if (scale < 0) { k.kind = ColumnKind::Exact; k.scale = -scale; }
                    else k.kind = ColumnKind::Integer;
                    break;
                case 10: case 27: k.kind = ColumnKind::Floating; break;
                case 14: case 37: k.kind = ColumnKind::Text; break;
                case 12: k.kind = ColumnKind::Date; break;
                case 13: k.kind = ColumnKind::Time; break;
                case 35: k.kind = ColumnKind::Timestamp; break;
                case 23: k.kind = ColumnKind::Boolean; break;
                default: break;  // blobs and the rest are not compared
                }
            }
            kinds[q.value(0).toString().toUpper()] = k;
        }
        falhaSeErroNaLeitura(q.lastError());  // a read cut off keeps nothing
    } else {
        const QSqlRecord rec = db.record(table);
        for (int i = 0; i < rec.count(); ++i) {
            ColumnKind k;
            switch (rec.field(i).metaType().id()) {
            case QMetaType::Int: case QMetaType::Short: case QMetaType::LongLong: k.kind = ColumnKind::Integer; break;
            case QMetaType::QString: k.kind = ColumnKind::Text; break;
            case QMetaType::QDate: k.kind = ColumnKind::Date; break;
            case QMetaType::QTime: k.kind = ColumnKind::Time; break;
            case QMetaType::QDateTime: k.kind = ColumnKind::Timestamp; break;
            case QMetaType::Bool: k.kind = ColumnKind::Boolean; break;
            default: break;  // decimals of unknown scale and blobs are not compared
            }
            kinds[rec.fieldName(i).toUpper()] = k;
        }
    }
    return columnKindCache_.emplace(table, std::move(kinds)).first->second;
}

namespace {

// The condition that column `name` still holds `v`, the value a station read into a field of
// type `ft`, compared as the engine stores the column; false when it cannot be compared.
template <class Kind>
bool condicaoComoLido(const QString& name, const QVariant& v, TFieldType ft, const Kind& k, QStringList& parts, QVariantList& binds)
{
    using K = typename Kind::Kind;
    if (k.kind == K::NotComparable || ft == TFieldType::ftBlob || ft == TFieldType::ftMemo) return false;
    if (!v.isValid() || v.isNull()) {
        parts << name + QStringLiteral(" IS NULL");
        return true;
    }
    const bool money = v.metaType() == QMetaType::fromType<Money>();
    const auto eq = [&](const QVariant& b) {
        parts << name + QStringLiteral(" = ?");
        binds << b;
        return true;
    };
    switch (k.kind) {
    case K::Integer:
        if (money) return eq(QString::number(qint64(std::llround(v.value<Money>().toDouble()))));
        if (ft == TFieldType::ftFloat) return eq(qlonglong(std::llround(v.toDouble())));
        if (ft == TFieldType::ftString) return false;
        return eq(v.metaType().id() == QMetaType::Bool ? QVariant(qlonglong(v.toBool())) : QVariant(v.toLongLong()));
    case K::Exact:
        // The stored decimals exactly, as text (a double bound to a scaled column could round).
        if (money) return eq(v.value<Money>().toSqlText(k.scale));
        if (ft == TFieldType::ftFloat || ft == TFieldType::ftInteger || ft == TFieldType::ftLargeint)
            return eq(QString::number(v.toDouble(), 'f', k.scale));
        return false;
    case K::Floating:
        if (money) {
            // The dataset kept four decimals of the stored double: what rounds to them.
            const double m = v.value<Money>().toDouble();
            parts << name + QStringLiteral(" BETWEEN ? AND ?");
            binds << m - 0.00005 << m + 0.00005;
            return true;
        }
        if (ft == TFieldType::ftString) return false;
        return eq(v.toDouble());
    case K::Text:
        if (ft != TFieldType::ftString && ft != TFieldType::ftUnknown) return false;
        return eq(v.toString());
    case K::Date:
        if (v.metaType().id() == QMetaType::QDateTime) return eq(v.toDateTime().date());
        if (v.metaType().id() == QMetaType::QDate) return eq(v);
        return false;
    case K::Time:
        if (v.metaType().id() == QMetaType::QTime) return eq(v);
        return false;
    case K::Timestamp:
        if (v.metaType().id() == QMetaType::QDateTime) return eq(v);
        // A field that kept only the day or only the hour of the stored moment.
        if (v.metaType().id() == QMetaType::QDate) {
            parts << QStringLiteral("CAST(%1 AS DATE) = ?").arg(name);
            binds << v;
            return true;
        }
        if (v.metaType().id() == QMetaType::QTime) {
            parts << QStringLiteral("CAST(%1 AS TIME) = ?").arg(name);
            binds << v;
            return true;
        }
        return false;
    case K::Boolean:
        if (v.metaType().id() == QMetaType::Bool) return eq(v);
        return false;
    case K::NotComparable:
        break;
    }
    return false;
}

} // namespace

QString TDataSetProvider::TextoRegistroAlterado()
{
    return QStringLiteral("Este registro foi alterado em outra estação. Nada foi gravado: a tela mostra agora o registro "
                          "como está gravado; confira e repita a alteração.");
}

std::optional<std::vector<std::pair<int, QVariant>>> TDataSetProvider::ReadRow(TClientDataSet& ds, const TClientDataSet::Row& row)
{
    forgetStructureWhenChanged();
    QSqlDatabase db = openConnection(connection_);
    const QString table = tableFor(ds);
    const QStringList columns = tableColumns(db, table);
    const QStringList keys = keysFor(ds, db, table);
    std::vector<int> fields;
    QStringList names;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        TField& f = ds.Fields(i);
        if (f.Calculated()) continue;
        const QString up = f.FieldName().toUpper();
        if (columns.contains(up)) { fields.push_back(i); names << up; }
    }
    if (fields.empty()) return std::nullopt;
    QStringList where;
    QVariantList binds;
    for (const QString& k : keys) {
        TField* f = ds.FindField(k);
        if (!f) throw EKorva(QStringLiteral("%1: Campo chave '%2' não encontrado").arg(ds.Name(), k));
        const QVariant v = row.original.value(f->Index());
        if (!v.isValid() || v.isNull()) where << k + QStringLiteral(" IS NULL");
        else { where << k + QStringLiteral(" = ?"); binds << ToDatabase(v, f->DataType()); }
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(names.join(QStringLiteral(", ")), table, where.join(QStringLiteral(" AND ")))))
        throw EDatabaseError(errorText(q.lastError()), q.lastError().nativeErrorCode());
    for (const QVariant& b : binds) q.addBindValue(b);
    if (!q.exec()) throw EDatabaseError(errorText(q.lastError()), q.lastError().nativeErrorCode());
    if (!q.next()) return std::nullopt;
    std::vector<std::pair<int, QVariant>> values;
    for (size_t i = 0; i < fields.size(); ++i)
        values.emplace_back(fields[i], FromDatabase(q.value(int(i)), ds.Fields(fields[i]).Def()));
    return values;
}

QStringList TDataSetProvider::keysFor(TClientDataSet& ds, QSqlDatabase& db, const QString& table)
{
    if (!keyFields_.isEmpty()) return keyFields_;
    QStringList keys;
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (ds.Fields(i).ProviderFlags() & pfInKey) keys << ds.Fields(i).FieldName().toUpper();
    if (!keys.isEmpty()) return keys;
    // The catalogue is read once per table, as its columns are.
    auto it = primaryKeyCache_.find(table);
    if (it != primaryKeyCache_.end()) return it->second;
    if (db.driverName() == QLatin1String("QIBASE")) {
        // As the columns: a read that failed is no table without a key.
        keys = leCatalogo(db, QStringLiteral("select trim(s.RDB$FIELD_NAME) from RDB$RELATION_CONSTRAINTS c "
                                             "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                                             "where c.RDB$RELATION_NAME = ? and c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                                             "order by s.RDB$FIELD_POSITION"),
                          table);
    } else {
        const QSqlIndex pk = db.primaryIndex(table);
        for (int i = 0; i < pk.count(); ++i) keys << pk.fieldName(i).toUpper();
    }
    if (keys.isEmpty()) keys << QStringLiteral("ID");
    primaryKeyCache_[table] = keys;
    return keys;
}

QStringList TDataSetProvider::KeyFields(TClientDataSet& ds)
{
    forgetStructureWhenChanged();
    QSqlDatabase db = openConnection(connection_);
    return keysFor(ds, db, tableFor(ds));
}

int TDataSetProvider::ApplyUpdates(TClientDataSet& ds, int /*maxErrors*/)
{
    forgetStructureWhenChanged();
    QSqlDatabase db = openConnection(connection_);
    const QString table = tableFor(ds);
    const QStringList columns = tableColumns(db, table);
    const QStringList keys = keysFor(ds, db, table);

    // The dataset's fields that are columns of the table.
    struct Col { int field; QString name; TFieldType type; unsigned flags; };
    std::vector<Col> cols;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        TField& f = ds.Fields(i);
        if (f.Calculated()) continue;
        const QString up = f.FieldName().toUpper();
        if (columns.contains(up)) cols.push_back({i, up, f.DataType(), f.ProviderFlags()});
    }
    std::vector<int> keyIdx;
    for (const QString& k : keys) {
        TField* f = ds.FindField(k);
        if (!f) throw EKorva(QStringLiteral("%1: Campo chave '%2' não encontrado").arg(ds.Name(), k));
        keyIdx.push_back(f->Index());
    }

    const bool ownTransaction = db.transaction();
    TUpdateKind kind = TUpdateKind::ukModify;
    quint64 conflictRow = 0;  // the row another station changed or removed meanwhile
    auto fail = [&](const QString& text) {
        if (ownTransaction) db.rollback();
        ds.SetChangedElsewhere(conflictRow);
        TReconcileAction action = TReconcileAction::raAbort;
        if (ds.OnReconcileError) ds.OnReconcileError(ds, text, kind, action);
        return 1;
    };
    const bool comparaTudo = ComparaComoLido(ds);
    const std::map<QString, ColumnKind>* kinds = comparaTudo ? &columnKinds(db, table) : nullptr;
    auto whereKeys = [&](QStringList& sqlParts, QVariantList& binds, const TClientDataSet::Row& row) {
        // The key always; in the default mode every other column too, as it was read.
        for (size_t k = 0; k < keyIdx.size(); ++k) {
            const QVariant v = row.original.value(keyIdx[k]);
            const TField& f = ds.Fields(keyIdx[k]);
            if (!v.isValid() || v.isNull()) sqlParts << keys[qsizetype(k)] + QStringLiteral(" IS NULL");
            else { sqlParts << keys[qsizetype(k)] + QStringLiteral(" = ?"); binds << ToDatabase(v, f.DataType()); }
        }
        if (!kinds) return;
        for (const Col& c : cols) {
            if (!(c.flags & pfInWhere) || keys.contains(c.name)) continue;
            auto k = kinds->find(c.name);
            if (k == kinds->end()) continue;
            condicaoComoLido(c.name, row.original.value(c.field), c.type, k->second, sqlParts, binds);
        }
    };
    // Rows of one kind share their statement: prepare each text once per apply (once per
    // transaction when the apply joins a numbered one).
    std::map<QString, QSqlQuery> prepared;
    bool touchedNone = false;
    auto run = [&](const QString& sql, const QVariantList& binds, bool mustTouchRow) -> QString {
        QSqlQuery* shared = nullptr;
        if (!ownTransaction) {
            QString prepareError;
            shared = preparedForTransaction(db, sql, prepareError);
            if (!prepareError.isEmpty()) return prepareError;
        }
        auto it = prepared.end();
        if (!shared) {
            it = prepared.find(sql);
            if (it == prepared.end()) {
                QSqlQuery nq(db);
                if (!nq.prepare(sql)) return errorText(nq.lastError());
                it = prepared.emplace(sql, nq).first;
            }
        }
        QSqlQuery& q = shared ? *shared : it->second;
        for (const QVariant& b : binds) q.addBindValue(b);
        if (!q.exec()) return errorText(q.lastError());
        if (mustTouchRow && q.numRowsAffected() == 0) {
            if (!kinds) return QStringLiteral("Registro não encontrado ou alterado por outro usuário");
            touchedNone = true;
            return TextoRegistroAlterado();
        }
        return QString();
    };

    try {
        for (const auto& row : ds.DeletedRows()) {
            kind = TUpdateKind::ukDelete;
            QStringList where; QVariantList binds;
            whereKeys(where, binds, row);
            const QString err = run(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where.join(QStringLiteral(" AND "))), binds, true);
            if (touchedNone) conflictRow = row.id;
            if (!err.isEmpty()) return fail(err);
        }
        for (const auto& row : ds.RowsForApply()) {
            if (row.status == TUpdateStatus::usModified) {
                kind = TUpdateKind::ukModify;
                QStringList sets; QVariantList binds;
                for (const Col& c : cols) {
                    if (!(c.flags & pfInUpdate)) continue;
                    const QVariant nv = row.values.value(c.field), ov = row.original.value(c.field);
                    const bool same = (nv.isNull() && ov.isNull()) || (!nv.isNull() && !ov.isNull() && nv == ov);
                    if (same) continue;
                    sets << c.name + QStringLiteral(" = ?");
                    binds << ToDatabase(nv, c.type);
                }
                if (sets.isEmpty()) continue;
                QStringList where;
                whereKeys(where, binds, row);
                const QString err = run(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))), binds, true);
                if (touchedNone) conflictRow = row.id;
                if (!err.isEmpty()) return fail(err);
            }
        }
        for (const auto& row : ds.RowsForApply()) {
            if (row.status != TUpdateStatus::usInserted) continue;
            kind = TUpdateKind::ukInsert;
            QStringList names, marks; QVariantList binds;
            for (const Col& c : cols) {
                if (!(c.flags & pfInUpdate)) continue;
                const QVariant v = row.values.value(c.field);
                if (!v.isValid() || v.isNull()) continue;  // the column's default (or trigger) applies
                names << c.name; marks << QStringLiteral("?"); binds << ToDatabase(v, c.type);
            }
            const QString sql = names.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            const QString err = run(sql, binds, false);
            if (!err.isEmpty()) return fail(err);
        }
    } catch (const std::exception& e) {
        return fail(QString::fromStdString(e.what()));
    }
    if (ownTransaction && !db.commit()) return fail(errorText(db.lastError()));
    return 0;
}
