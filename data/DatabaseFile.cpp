#include "data/DatabaseFile.h"

#include <ibase.h>
#include <stdexcept>
#include <QRegularExpression>

QString DatabaseLocation::toConnectionString() const
{
    if (host.isEmpty()) return path;
    if (port > 0) return QStringLiteral("%1/%2:%3").arg(host).arg(port).arg(path);
    return QStringLiteral("%1:%2").arg(host, path);
}

bool ParseDatabaseLocation(const QString& text, DatabaseLocation* out)
{
    DatabaseLocation loc;
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    const int colon = t.indexOf(':');
    // "C:\..." or "C:/..." is a Windows drive, a path without a colon is local.
    const bool driveLetter = colon == 1 && t.size() > 2 && (t[2] == '\\' || t[2] == '/');
    if (colon <= 0 || driveLetter) {
        loc.path = t;
    } else {
        QString hostPart = t.left(colon);
        loc.path = t.mid(colon + 1);
        const int slash = hostPart.indexOf('/');
        if (slash >= 0) {
            bool ok = false;
            loc.port = hostPart.mid(slash + 1).toInt(&ok);
            if (!ok || loc.port <= 0 || loc.port > 65535) return false;
            hostPart = hostPart.left(slash);
        }
        static const QRegularExpression hostRx(QStringLiteral("^[A-Za-z0-9._-]+$"));
        if (!hostRx.match(hostPart).hasMatch()) return false;
        loc.host = hostPart;
        if (loc.path.trimmed().isEmpty()) return false;
    }
    if (out) *out = loc;
    return true;
}

namespace {
QString statusText(const ISC_STATUS* status)
{
    QString text;
    char buf[1024];
    const ISC_STATUS* p = status;
    while (fb_interpret(buf, sizeof buf, &p)) {
        if (!text.isEmpty()) text += '\n';
        text += QString::fromLocal8Bit(buf);
    }
    return text;
}

QString quoteSql(const QString& s)
{
    QString r = s;
    r.replace('\'', QStringLiteral("''"));
    return '\'' + r + '\'';
}
} // namespace

void CreateDatabaseFile(const QString& location, const QString& user, const QString& password)
{
    DatabaseLocation loc;
    if (!ParseDatabaseLocation(location, &loc))
        throw std::runtime_error(QStringLiteral("Local do banco de dados inválido: %1").arg(location).toStdString());
    const QString sql = QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8")
                            .arg(quoteSql(loc.toConnectionString()), quoteSql(user), quoteSql(password));
    const QByteArray sqlBytes = sql.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, sqlBytes.constData(), SQL_DIALECT_V6, nullptr))
        throw std::runtime_error(statusText(status).toStdString());
    if (db) isc_detach_database(status, &db);
}

QSqlDatabase AddFirebirdConnection(const QString& connectionName, const QString& location,
                                   const QString& user, const QString& password)
{
    if (QSqlDatabase::contains(connectionName)) {
        {
            QSqlDatabase old = QSqlDatabase::database(connectionName, false);
            old.close();
        }
        QSqlDatabase::removeDatabase(connectionName);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName);
    db.setDatabaseName(location);
    db.setUserName(user);
    db.setPassword(password);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    return db;
}
