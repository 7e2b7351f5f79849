/*
 * Reads Firebird location texts, creates and opens databases, explains in Portuguese why an
 * attachment failed, and stands between the Qt driver and the Firebird client library. Functions
 * with the client library's own names are defined here; each finds the real routine with dlsym and
 * passes the call on. The attach function adds encryption and timeout settings for remote names,
 * while the statement and transaction functions add lost attachments to the counter perdas. This
 * works only while the executable exports these symbols ahead of the client library. perdas and
 * remoteTimeout are process-wide atomics, and the timeout is read at each remote attach, so it
 * must be set beforehand.
 */
#include "data/DatabaseFile.h"

#include <ibase.h>
#include <dlfcn.h>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

// Inverse of ParseDatabaseLocation: host "srv", port 3051 and path "/dados/k.fdb" give
// "srv/3051:/dados/k.fdb", without a port "srv:/dados/k.fdb", and without a host the path alone.
QString DatabaseLocation::toConnectionString() const
{
    if (host.isEmpty()) return path;
    // The path is filled in last, so a "%1" inside a file name is not taken for a placeholder by a
    // later arg().
    if (port > 0) return QStringLiteral("%1/%2:%3").arg(host).arg(port).arg(path);
    return QStringLiteral("%1:%2").arg(host, path);
}

// Splits at the first colon: "srv/3051:/dados/k.fdb" gives host "srv", port 3051 and path
// "/dados/k.fdb". Returns false for blank text, a bad host or port, or a host with no path; *out
// is then left untouched, because the result is built in a local copy. A null out just checks the
// text.
bool ParseDatabaseLocation(const QString& text, DatabaseLocation* out)
{
    DatabaseLocation loc;
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    const int colon = t.indexOf(':');
    // "C:\..." or "C:/..." is a Windows drive, a path without a colon is local.
    const bool driveLetter = colon == 1 && t.size() > 2 && (t[2] == '\\' || t[2] == '/');
    // A colon in first position names no host, so such a text is also taken whole as a local path.
    if (colon <= 0 || driveLetter) {
        loc.path = t;
    } else {
        QString hostPart = t.left(colon);
        loc.path = t.mid(colon + 1);
        const int slash = hostPart.indexOf('/');
        if (slash >= 0) {
            bool ok = false;
            // The port must be a number from 1 to 65535. A service name, as in
            // "srv/gds_db:/x.fdb", fails toInt and makes the whole location invalid.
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
// Each fb_interpret call formats one message and moves p along the status vector, returning 0 at
// its end. The messages are joined by line breaks, so ClassificaFalhaConexao can search such a
// text for any of them.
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

// Makes an SQL string literal by doubling the inner quotes: D'Avila becomes 'D''Avila'. CREATE
// DATABASE takes no parameters, so its values have to be written into the statement this way.
QString quoteSql(const QString& s)
{
    QString r = s;
    r.replace('\'', QStringLiteral("''"));
    return '\'' + r + '\'';
}
} // namespace

// Creates an empty UTF8 database with 8 KB pages and leaves no attachment open. Throws
// std::runtime_error when the location does not parse or when Firebird refuses, with Firebird's
// own messages in the second case.
void CreateDatabaseFile(const QString& location, const QString& user, const QString& password)
{
    DatabaseLocation loc;
    if (!ParseDatabaseLocation(location, &loc))
        throw std::runtime_error(QStringLiteral("Local do banco de dados inválido: %1").arg(location).toStdString());
    // The three values go into a single arg() call, which replaces them all at once. With chained
    // calls, a password containing "%3" would be altered by the next replacement.
    const QString sql = QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8")
                            .arg(quoteSql(loc.toConnectionString()), quoteSql(user), quoteSql(password));
    const QByteArray sqlBytes = sql.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // Both handles start at 0 because there is nothing to attach to yet. The statement itself
    // creates the attachment and leaves it in db, which is why it is detached below. Length 0
    // tells the library that the text ends at its NUL.
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, sqlBytes.constData(), SQL_DIALECT_V6, nullptr))
        throw std::runtime_error(statusText(status).toStdString());
    if (db) isc_detach_database(status, &db);
}

// Changes the database's forced-writes setting through an attachment option: attaching applies it
// and it stays stored in the database, so detaching straight away is enough. The attach call goes
// through isc_attach_database below, so a remote location also gets the connection settings added
// there.
void SetForcedWrites(const QString& location, const QString& user, const QString& password, bool on)
{
    DatabaseLocation loc;
    if (!ParseDatabaseLocation(location, &loc))
        throw std::runtime_error(QStringLiteral("Local do banco de dados inválido: %1").arg(location).toStdString());
    const QByteArray name = loc.toConnectionString().toLocal8Bit();
    const QByteArray u = user.toUtf8();
    const QByteArray pw = password.toUtf8();
    // Each item of this parameter block has a one-byte length, so a longer user or password could
    // not be described. At the limit the block has 1 + 257 + 257 + 3 = 518 bytes, well within the
    // short that carries its size.
    if (u.size() > 255 || pw.size() > 255) throw std::runtime_error("Usuário ou senha longos demais.");
    // Layout: a version byte, then items made of a tag byte, a length byte and the value. User
    // "ANA" becomes the tag, 3, and the three letters.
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

// False also covers a failed query or a missing row, so it does not prove that forced writes are
// off.
bool ForcedWritesOn(QSqlDatabase db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("select MON$FORCED_WRITES from MON$DATABASE")) && q.next() && q.value(0).toInt() == 1;
}

const char* const kPapelDoPrograma = "KORVA_USUARIO";

// Gives the role to ask for when connecting, or an empty text for none. Blank text, the
// placeholder "RoleName" and anything that is not a plain identifier of up to 63 characters count
// as none. " korva_usuario " gives "KORVA_USUARIO", the upper case in which Firebird keeps
// unquoted names.
QString ConnectionRole(const QString& rolename)
{
    const QString r = rolename.trimmed();
    if (r.isEmpty() || r.compare(QLatin1String("RoleName"), Qt::CaseInsensitive) == 0) return QString();
    // A plain identifier only: it goes into the attachment's options.
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    // Connection options are separated by semicolons, so a role text with ";" in it would
    // otherwise add options of its own.
    if (!ident.match(r).hasMatch()) return QString();
    return r.toUpper();
}

// Registers the connection under connectionName, replacing one of the same name, and returns it
// still closed; the caller opens it. The host and port travel inside location, in the form
// ParseDatabaseLocation reads.
QSqlDatabase AddFirebirdConnection(const QString& connectionName, const QString& location,
                                   const QString& user, const QString& password, const QString& role)
{
    if (QSqlDatabase::contains(connectionName)) {
        {
            // old lives in its own block because Qt wants no QSqlDatabase object left on a
            // connection when removeDatabase runs. The false keeps database() from opening it just
            // to close it again.
            QSqlDatabase old = QSqlDatabase::database(connectionName, false);
            old.close();
        }
        QSqlDatabase::removeDatabase(connectionName);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName);
    db.setDatabaseName(location);
    db.setUserName(user);
    db.setPassword(password);
    const QString papel = ConnectionRole(role);
    db.setConnectOptions(papel.isEmpty() ? QStringLiteral("ISC_DPB_LC_CTYPE=UTF8")
                                         : QStringLiteral("ISC_DPB_LC_CTYPE=UTF8;ISC_DPB_SQL_ROLE_NAME=") + papel);
    return db;
}

// ------------------------------------------------------------ why an attachment failed

TMotivoFalhaConexao ClassificaFalhaConexao(const QString& texto)
{
    const auto tem = [&texto](const char* t) { return texto.contains(QLatin1String(t), Qt::CaseInsensitive); };
    // An attachment that is gone: the client's own texts for a broken link, and the server's
    // for an attachment it ended.
    if (tem("Error writing data to the connection") || tem("Error reading data from the connection")
        || tem("connection shutdown") || tem("connection lost to database") || tem("Connection lost to database"))
        return TMotivoFalhaConexao::ConexaoPerdida;
    if (tem("wire encryption") || tem("wirecrypt")) return TMotivoFalhaConexao::Criptografia;
    if (tem("user name and password are not defined") || tem("Install incomplete")) return TMotivoFalhaConexao::UsuarioOuSenha;
    if (tem("no permission for")) return TMotivoFalhaConexao::SemPermissao;
    if (tem("Unable to complete network request") || tem("Failed to establish a connection") || tem("Connection refused")
        || tem("Failed to locate host machine") || tem("Connection timed out"))
        return TMotivoFalhaConexao::ServidorInalcancavel;
    // Tested before the missing-file texts: "Error while trying to open file" comes with both
    // causes, and "Permission denied" beside it shows that the file is there.
    if (tem("Permission denied")) return TMotivoFalhaConexao::ArquivoSemPermissao;
    if (tem("No such file or directory") || tem("is not allowed by server configuration") || tem("Error while trying to open file"))
        return TMotivoFalhaConexao::ArquivoAusente;
    return TMotivoFalhaConexao::Outro;
}

// Builds the operator's message for a cause; Outro gives an empty text, which MotivoFalhaConexao
// takes as a sign to show the original one. A location that does not parse is shown whole and
// described as local.
QString TextoMotivoFalhaConexao(TMotivoFalhaConexao motivo, const QString& location, const QString& user)
{
    DatabaseLocation loc;
    const bool lido = ParseDatabaseLocation(location, &loc);
    const QString arquivo = lido ? loc.path : location;
    const bool remoto = lido && loc.isRemote();
    // Without a port in the location, Firebird's default is shown: "srv:/dados/k.fdb" reads "srv,
    // porta 3050".
    const QString servidor = remoto ? QStringLiteral("%1, porta %2").arg(loc.host).arg(loc.port > 0 ? loc.port : 3050)
                                    : QStringLiteral("banco de dados local");
    const QString onde = remoto ? QStringLiteral("no servidor ") + servidor : QStringLiteral("neste computador");
    switch (motivo) {
    case TMotivoFalhaConexao::ArquivoAusente:
        return QStringLiteral("O arquivo do banco de dados não foi encontrado: %1 (%2).\n"
                              "Verifique o caminho em \"database\" da seção [KORVA] do dbxconnections.ini (num servidor, o "
                              "caminho do arquivo no computador servidor) e se o banco de dados já foi colocado lá; num "
                              "servidor, o arquivo deve estar numa pasta que o servidor aceite (DatabaseAccess do firebird.conf).")
            .arg(arquivo, onde);
    case TMotivoFalhaConexao::ArquivoSemPermissao:
        return QStringLiteral("O arquivo do banco de dados existe, mas não pode ser aberto: %1 (%2).\n"
                              "Verifique se o arquivo e a sua pasta pertencem ao usuário do sistema que executa o Firebird "
                              "(no Debian, \"firebird\") e podem ser lidos e gravados por ele.")
            .arg(arquivo, onde);
    case TMotivoFalhaConexao::UsuarioOuSenha:
        return QStringLiteral("O servidor do banco de dados recusou o usuário ou a senha (usuário %1, %2).\n"
                              "Verifique \"user_name\" e \"password\" da seção [KORVA] do dbxconnections.ini e se o "
                              "arquivo KorvaSegredos.key desta estação é a cópia do que protegeu essa senha.")
            .arg(user.isEmpty() ? QStringLiteral("(vazio)") : user, onde);
    case TMotivoFalhaConexao::SemPermissao:
        return QStringLiteral("O usuário %1 entrou no banco de dados, mas não tem permissão para usá-lo.\n"
                              "Verifique se o usuário recebeu o papel %2 no banco de dados (GRANT %2 TO %1) e se "
                              "\"rolename\" da seção [KORVA] do dbxconnections.ini é %2.")
            .arg(user.isEmpty() ? QStringLiteral("(vazio)") : user, QString::fromLatin1(kPapelDoPrograma));
    case TMotivoFalhaConexao::ServidorInalcancavel:
        return QStringLiteral("O servidor do banco de dados não respondeu (%1).\n"
                              "Verifique se o servidor Firebird está em execução nesse computador, o endereço e a porta em "
                              "\"database\" da seção [KORVA] do dbxconnections.ini, a rede e se a porta está liberada no "
                              "firewall do servidor (RemoteBindAddress do firebird.conf).")
            .arg(servidor);
    case TMotivoFalhaConexao::Criptografia:
        return QStringLiteral("O servidor do banco de dados (%1) recusou a criptografia da conexão.\n"
                              "O programa só se conecta a um servidor com a conexão criptografada: no firebird.conf do "
                              "servidor, \"WireCrypt\" deve ser Required (ou Enabled) e \"AuthServer\" deve incluir Srp.")
            .arg(servidor);
    case TMotivoFalhaConexao::ConexaoPerdida:
        if (!remoto)
            return QStringLiteral("A conexão com o banco de dados foi perdida: ela foi encerrada no banco de dados.\n"
                                  "O que foi digitado continua na tela; grave novamente. Se persistir, verifique se o arquivo "
                                  "do banco de dados continua acessível neste computador.");
        return QStringLiteral("A conexão com o servidor do banco de dados (%1) foi perdida: o servidor parou ou a rede caiu.\n"
                              "O que foi digitado continua na tela; quando o servidor voltar, grave novamente. Se persistir, "
                              "verifique se o servidor Firebird está em execução e se este computador o alcança.")
            .arg(servidor);
    case TMotivoFalhaConexao::Outro:
        break;
    }
    return QString();
}

// Entry point for showing a connection failure: classifies the raw text and explains it, or
// returns it unchanged when no known cause matches, so no detail is lost.
QString MotivoFalhaConexao(const QString& texto, const QString& location, const QString& user)
{
    const QString motivo = TextoMotivoFalhaConexao(ClassificaFalhaConexao(texto), location, user);
    return motivo.isEmpty() ? texto : motivo;
}

// ------------------------------------------------------------ attachments that are gone

namespace {
// Grows by one for each failed call that reports a lost attachment and is never reset, so a caller
// can compare two readings to learn whether a loss came between them.
std::atomic<quint64> perdas{0};

// Codes that mean an attachment has ended, through the network or by a shutdown. Ordinary SQL
// errors, such as a violated key, must stay out, since they leave the attachment usable.
bool codigoDePerda(ISC_STATUS code)
{
    switch (code) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_lost_db_connection:
    case isc_conn_lost:
    case isc_att_shutdown:
    case isc_shutdown:
        return true;
    default:
        return false;
    }
}

// Counts a failure whose status names an attachment that is gone.
ISC_STATUS notaPerda(ISC_STATUS r, const ISC_STATUS* status)
{
    if (!r || !status) return r;
    for (int i = 0; i < 40 && status[i] != isc_arg_end;) {
        const ISC_STATUS tipo = status[i];
        // What follows a warning marker describes a warning, not the failure.
        if (tipo == isc_arg_warning) break;
        if (tipo == isc_arg_gds && codigoDePerda(status[i + 1])) {
            ++perdas;
            break;
        }
        i += tipo == isc_arg_cstring ? 3 : 2;
    }
    return r;
}

// RTLD_NEXT looks past this module to the next definition of the name, the client library's.
// Calling the routine by its plain name would land in the wrapper again and recurse without end.
// Fn must match the routine's exact signature, as the cast checks nothing; the result is null when
// the symbol is not found.
template <class Fn>
Fn proxima(const char* nome)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, nome));
}

// Failure result for when the real routine cannot be found: a minimal status vector that
// fb_interpret can read, or simply 1 when the caller gave no vector.
ISC_STATUS semBiblioteca(ISC_STATUS* status)
{
    if (status) {
        status[0] = isc_arg_gds;
        status[1] = isc_unavailable;
        status[2] = isc_arg_end;
    }
    return status ? status[1] : 1;
}
} // namespace

quint64 PerdasDeConexao() { return perdas; }

// For the transaction start, which the transaction unit passes on itself.
ISC_STATUS korvaNotaPerdaDeConexao(ISC_STATUS r, const ISC_STATUS* status) { return notaPerda(r, status); }

// Asks for the attachment's id, a small request that needs no transaction. Only the return code
// matters; the answer is not read, and a failure here does not raise perdas.
bool AnexoResponde(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver()) return false;
    const QVariant h = db.driver()->handle();
    // The driver hands its attachment handle over as the client library's handle type.
    if (!h.isValid() || h.metaType() != QMetaType::fromType<isc_db_handle>()) return true;
    isc_db_handle handle = *static_cast<const isc_db_handle*>(h.constData());
    if (!handle) return false;
    const char itens[] = {isc_info_attachment_id, isc_info_end};
    char resposta[32];
    ISC_STATUS_ARRAY status{};
    return isc_database_info(status, &handle, short(sizeof itens), itens, short(sizeof resposta), resposta) == 0;
}

// The statement routines the database driver calls pass here (exported like the attach
// routine) so that a failure of an attachment that is gone is counted; the work is the
// client library's.
extern "C" {
ISC_STATUS ISC_EXPORT isc_dsql_execute(ISC_STATUS* status, isc_tr_handle* tr, isc_stmt_handle* st, unsigned short dialect,
                                       const XSQLDA* da)
{
    using Fn = ISC_STATUS (*)(ISC_STATUS*, isc_tr_handle*, isc_stmt_handle*, unsigned short, const XSQLDA*);
    static Fn fn = proxima<Fn>("isc_dsql_execute");
    if (!fn) return semBiblioteca(status);
    return notaPerda(fn(status, tr, st, dialect, da), status);
}

ISC_STATUS ISC_EXPORT isc_dsql_execute2(ISC_STATUS* status, isc_tr_handle* tr, isc_stmt_handle* st, unsigned short dialect,
                                        const XSQLDA* in, const XSQLDA* out)
{
    using Fn = ISC_STATUS (*)(ISC_STATUS*, isc_tr_handle*, isc_stmt_handle*, unsigned short, const XSQLDA*, const XSQLDA*);
    static Fn fn = proxima<Fn>("isc_dsql_execute2");
    if (!fn) return semBiblioteca(status);
    return notaPerda(fn(status, tr, st, dialect, in, out), status);
}

// The end-of-rows code is not zero, so notaPerda would treat it as a failure and search the status
// vector at the end of every result.
ISC_STATUS ISC_EXPORT isc_dsql_fetch(ISC_STATUS* status, isc_stmt_handle* st, unsigned short dialect, const XSQLDA* da)
{
    using Fn = ISC_STATUS (*)(ISC_STATUS*, isc_stmt_handle*, unsigned short, const XSQLDA*);
    static Fn fn = proxima<Fn>("isc_dsql_fetch");
    if (!fn) return semBiblioteca(status);
    const ISC_STATUS r = fn(status, st, dialect, da);
    // 100: no more rows, not a failure.
    return r == 100 ? r : notaPerda(r, status);
}

ISC_STATUS ISC_EXPORT isc_dsql_prepare(ISC_STATUS* status, isc_tr_handle* tr, isc_stmt_handle* st, unsigned short length,
                                       const ISC_SCHAR* sql, unsigned short dialect, XSQLDA* da)
{
    using Fn = ISC_STATUS (*)(ISC_STATUS*, isc_tr_handle*, isc_stmt_handle*, unsigned short, const ISC_SCHAR*, unsigned short,
                              XSQLDA*);
    static Fn fn = proxima<Fn>("isc_dsql_prepare");
    if (!fn) return semBiblioteca(status);
    return notaPerda(fn(status, tr, st, length, sql, dialect, da), status);
}

ISC_STATUS ISC_EXPORT isc_dsql_allocate_statement(ISC_STATUS* status, isc_db_handle* db, isc_stmt_handle* st)
{
    using Fn = ISC_STATUS (*)(ISC_STATUS*, isc_db_handle*, isc_stmt_handle*);
    static Fn fn = proxima<Fn>("isc_dsql_allocate_statement");
    if (!fn) return semBiblioteca(status);
    return notaPerda(fn(status, db, st), status);
}

// Commits, and rolls back when the commit fails and leaves the handle set. A successful commit
// clears *tr, so the rollback is then skipped.
ISC_STATUS ISC_EXPORT isc_commit_transaction(ISC_STATUS* status, isc_tr_handle* tr)
{
    using Fn = ISC_STATUS (*)(ISC_STATUS*, isc_tr_handle*);
    static Fn fn = proxima<Fn>("isc_commit_transaction");
    // Taken straight from the client library rather than through the wrapper below, so a link lost
    // during a commit is counted once, not twice.
    static Fn desfaz = proxima<Fn>("isc_rollback_transaction");
    if (!fn) return semBiblioteca(status);
    const ISC_STATUS r = fn(status, tr);
    // The database driver drops its handle of a transaction whose commit failed (a key the
    // rows contradict is checked at the commit, a concurrent update can refuse it): left so,
    // the transaction stays open for the attachment's life, holding its rows and the tables it
    // changed against every other transaction. It is ended here; the caller still gets the
    // commit's failure.
    if (r && tr && *tr && desfaz) {
        // The rollback writes to its own status vector, which keeps the commit's error in status
        // for the caller and for notaPerda.
        ISC_STATUS_ARRAY outro{};
        desfaz(outro, tr);
    }
    return notaPerda(r, status);
}

ISC_STATUS ISC_EXPORT isc_rollback_transaction(ISC_STATUS* status, isc_tr_handle* tr)
{
    using Fn = ISC_STATUS (*)(ISC_STATUS*, isc_tr_handle*);
    static Fn fn = proxima<Fn>("isc_rollback_transaction");
    if (!fn) return semBiblioteca(status);
    return notaPerda(fn(status, tr), status);
}
}

// ------------------------------------------------------------ remote attachments

namespace {
// In seconds.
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

// Zero or a negative value brings back the 15 seconds. Attachments already open are not affected.
void SetRemoteConnectTimeout(int seconds) { remoteTimeout = seconds > 0 ? seconds : 15; }
int RemoteConnectTimeout() { return remoteTimeout; }

// Client settings as name=value lines. With WireCrypt=Required the client refuses an unencrypted
// link, the case TextoMotivoFalhaConexao explains under Criptografia. The text must stay within
// 255 bytes, because its length goes into a single byte of the parameter block; with a timeout of
// 15 it has 61.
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
    // The caller's block is const, so it is copied and the settings are added after its items,
    // leaving user, password and options as they were. A 22-byte block plus tag, length and 61
    // bytes of settings makes 85.
    std::string block;
    if (dpb && dpbLength > 0) {
        // Only the classic parameter-block layout can be extended item by item.
        if (static_cast<unsigned char>(dpb[0]) != isc_dpb_version1)
            return next(status, nameLength, name, handle, dpbLength, dpb);
        block.assign(dpb, size_t(dpbLength));
    } else {
        // Without a block from the caller a new one is started, and it must open with the version
        // byte before any item.
        block.push_back(char(isc_dpb_version1));
    }
    const QByteArray config = RemoteAttachmentConfig().toLatin1();
    block.push_back(char(isc_dpb_config));
    block.push_back(char(config.size()));
    block.append(config.constData(), size_t(config.size()));
    return next(status, nameLength, name, handle, short(block.size()), block.data());
}
