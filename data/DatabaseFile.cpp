#include "data/DatabaseFile.h"

#include <ibase.h>
#include <dlfcn.h>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>
#include <QRegularExpression>
#include <QSqlQuery>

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

void SetForcedWrites(const QString& location, const QString& user, const QString& password, bool on)
{
    DatabaseLocation loc;
    if (!ParseDatabaseLocation(location, &loc))
        throw std::runtime_error(QStringLiteral("Local do banco de dados inválido: %1").arg(location).toStdString());
    const QByteArray name = loc.toConnectionString().toLocal8Bit();
    const QByteArray u = user.toUtf8();
    const QByteArray pw = password.toUtf8();
    if (u.size() > 255 || pw.size() > 255) throw std::runtime_error("Usuário ou senha longos demais.");
    std::string dpb;
    dpb.push_back(char(isc_dpb_version1));
    dpb.push_back(char(isc_dpb_user_name));
    dpb.push_back(char(u.size()));
    dpb.append(u.constData(), size_t(u.size()));
    dpb.push_back(char(isc_dpb_password));
    dpb.push_back(char(pw.size()));
    dpb.append(pw.constData(), size_t(pw.size()));
    dpb.push_back(char(isc_dpb_force_write));
    dpb.push_back(char(1));
    dpb.push_back(char(on ? 1 : 0));
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    if (isc_attach_database(status, short(name.size()), name.constData(), &db, short(dpb.size()), dpb.data()))
        throw std::runtime_error(statusText(status).toStdString());
    isc_detach_database(status, &db);
}

bool ForcedWritesOn(QSqlDatabase db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("select MON$FORCED_WRITES from MON$DATABASE")) && q.next() && q.value(0).toInt() == 1;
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

// ------------------------------------------------------------ remote attachments

namespace {
std::atomic<int> remoteTimeout{15};

using AttachFn = ISC_STATUS (*)(ISC_STATUS*, short, const ISC_SCHAR*, isc_db_handle*, short, const ISC_SCHAR*);

AttachFn realAttach()
{
    static AttachFn fn = reinterpret_cast<AttachFn>(dlsym(RTLD_NEXT, "isc_attach_database"));
    return fn;
}

bool isRemoteName(const char* name, short length)
{
    const QString text = QString::fromLocal8Bit(name, length > 0 ? length : qsizetype(std::strlen(name)));
    if (text.contains(QLatin1String("://"))) return !text.startsWith(QLatin1String("embedded"), Qt::CaseInsensitive);
    DatabaseLocation loc;
    // A text that does not parse is left to the client library, which refuses it; if
    // it has a colon past a drive letter it may still name a host, so treat it as remote.
    if (!ParseDatabaseLocation(text, &loc)) return text.indexOf(QLatin1Char(':')) > 1;
    return loc.isRemote();
}
} // namespace

void SetRemoteConnectTimeout(int seconds) { remoteTimeout = seconds > 0 ? seconds : 15; }
int RemoteConnectTimeout() { return remoteTimeout; }

QString RemoteAttachmentConfig()
{
    return QStringLiteral("AuthClient=Srp256,Srp\nWireCrypt=Required\nConnectionTimeout=%1").arg(int(remoteTimeout));
}

// Every attachment of the process passes here (the executable exports this symbol, so it
// comes before the client library's own); remote ones get the settings above in their
// parameter block, then the client library's routine does the work.
extern "C" ISC_STATUS ISC_EXPORT isc_attach_database(ISC_STATUS* status, short nameLength, const ISC_SCHAR* name,
                                                     isc_db_handle* handle, short dpbLength, const ISC_SCHAR* dpb)
{
    AttachFn next = realAttach();
    if (!next) {
        if (status) {
            status[0] = isc_arg_gds;
            status[1] = isc_unavailable;
            status[2] = isc_arg_end;
        }
        return status ? status[1] : 1;
    }
    if (!name || !isRemoteName(name, nameLength)) return next(status, nameLength, name, handle, dpbLength, dpb);
    std::string block;
    if (dpb && dpbLength > 0) {
        // Only the classic parameter-block layout can be extended item by item.
        if (static_cast<unsigned char>(dpb[0]) != isc_dpb_version1)
            return next(status, nameLength, name, handle, dpbLength, dpb);
        block.assign(dpb, size_t(dpbLength));
    } else {
        block.push_back(char(isc_dpb_version1));
    }
    const QByteArray config = RemoteAttachmentConfig().toLatin1();
    block.push_back(char(isc_dpb_config));
    block.push_back(char(config.size()));
    block.append(config.constData(), size_t(config.size()));
    return next(status, nameLength, name, handle, short(block.size()), block.data());
}
