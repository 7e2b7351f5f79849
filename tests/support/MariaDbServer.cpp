/*
 * Runs a private MariaDB server as a child process of the test program. Shared() prepares one
 * server per process: install() fills a data folder and makes the password, then Start() launches
 * the daemon, in that order, since the launch needs both. startOnce() polls over the unix socket
 * until an administrator login works, then creates the database and user that Params() describes
 * for TCP connections. Exec() and Client() work as root over the same socket. Stop() ends the
 * process but keeps folder, port and password, so a later Start() resumes with the same data.
 */
#include "tests/support/MariaDbServer.h"
#include "tests/support/CertificadosTeste.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QThread>
#include <QUuid>
#include <mysql.h>
#include <stdexcept>
#include <csignal>
#include <sys/prctl.h>

namespace {
const char* kServer = "/usr/sbin/mariadbd";

// Listening on port 0 makes the system pick a free port. The socket closes on return, so the
// number is reserved for nobody. Gives 0 when listening fails.
int freePort()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0)) return 0;
    return s.serverPort();
}

// Connects as root through the unix socket; the null host and port 0 leave TCP out. Throws the
// server's message on failure; on success the caller must close the handle.
MYSQL* adminConnect(const QString& socket, const char* database)
{
    MYSQL* m = mysql_init(nullptr);
    const unsigned int timeout = 5;
    mysql_options(m, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    const QByteArray s = socket.toLocal8Bit();
    if (!mysql_real_connect(m, nullptr, "root", "", database, 0, s.constData(), 0)) {
        // The message belongs to the handle, so it is copied before mysql_close() frees it.
        const std::string e = mysql_error(m);
        mysql_close(m);
        throw std::runtime_error(e);
    }
    return m;
}
} // namespace

bool MariaDbServer::Installed() { return QFileInfo(QString::fromLatin1(kServer)).isExecutable(); }

namespace {
// A function-local static, so the server's owner exists from first use whoever calls first.
std::unique_ptr<MariaDbServer>& sharedServer()
{
    static std::unique_ptr<MariaDbServer> s;
    return s;
}
void stopShared() { sharedServer().reset(); }
} // namespace

// Installation is tried once per process: after a failure, later calls return nullptr with the
// remembered reason instead of waiting again. A server that a test stopped is started again here.
MariaDbServer* MariaDbServer::Shared(QString* why)
{
    std::unique_ptr<MariaDbServer>& shared = sharedServer();
    static bool tried = false;
    static QString reason;
    if (!tried) {
        tried = true;
        if (!Installed()) {
            reason = QStringLiteral("mariadbd is not installed");
        } else {
            // The constructor is private, which rules out std::make_unique.
            std::unique_ptr<MariaDbServer> s(new MariaDbServer);
            if (s->install(&reason) && s->Start(&reason)) {
                shared = std::move(s);
                qAddPostRoutine(stopShared);  // while the application object still exists
            }
        }
    }
    if (shared && !shared->Running()) shared->Start(&reason);
    if (why) *why = reason;
    return shared.get();
}

MariaDbServer::~MariaDbServer() { Stop(); }

QString MariaDbServer::socket() const { return QDir(dir_.path()).filePath(QStringLiteral("mysqld.sock")); }

// Unlike in Start(), `why` must not be null here: it is written without a check.
bool MariaDbServer::install(QString* why)
{
    if (!dir_.isValid()) { *why = QStringLiteral("no temporary folder"); return false; }
    if (!CertificadosTeste::Get().ok) { *why = QStringLiteral("no test certificates: ") + CertificadosTeste::Get().erro; return false; }
    QProcess p;
    // The normal authentication method lets root log in whichever system user runs the tests.
    p.start(QStringLiteral("mariadb-install-db"),
            {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + QDir(dir_.path()).filePath(QStringLiteral("data")),
             QStringLiteral("--auth-root-authentication-method=normal"), QStringLiteral("--skip-test-db"),
             QStringLiteral("--tmpdir=") + dir_.path(),
             QStringLiteral("--user=") + qEnvironmentVariable("USER", QStringLiteral("root"))});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        *why = QStringLiteral("mariadb-install-db failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    // Id128 gives 32 hexadecimal digits without braces or dashes, so startOnce() can put it inside
    // a quoted SQL string unescaped.
    password_ = QUuid::createUuid().toString(QUuid::Id128);
    return true;
}

bool MariaDbServer::Running() const { return process_ && process_->state() == QProcess::Running; }

bool MariaDbServer::Start(QString* why)
{
    if (Running()) return true;
    // The free port is chosen before the server binds it: another program may take it in
    // between, so a server that ends at once is tried again on another port.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (startOnce(why)) return true;
        // startOnce() sets port_ back to 0 when it sees the process end, and the next round then
        // picks another port.
        if (port_ != 0) break;  // it ran but did not answer: no retry
        QThread::msleep(200);
    }
    return false;
}

bool MariaDbServer::startOnce(QString* why)
{
    // After Stop() the earlier port is still set and is tried first, so a restart normally keeps
    // the port. Read Params() again after a restart all the same.
    if (port_ == 0) port_ = freePort();
    process_ = std::make_unique<QProcess>();
    // The server ends with the test program, even when the test program dies.
    process_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_->setProcessChannelMode(QProcess::MergedChannels);
    // With the channels merged, errors land in this log too; appending keeps the output of earlier
    // attempts.
    process_->setStandardOutputFile(QDir(dir_.path()).filePath(QStringLiteral("server.log")), QIODevice::Append);
    process_->start(QString::fromLatin1(kServer),
                    {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + QDir(dir_.path()).filePath(QStringLiteral("data")),
                     QStringLiteral("--socket=") + socket(), QStringLiteral("--port=%1").arg(port_),
                     QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--skip-name-resolve"),
                     QStringLiteral("--pid-file=") + QDir(dir_.path()).filePath(QStringLiteral("mysqld.pid")),
                     QStringLiteral("--innodb-buffer-pool-size=16M"), QStringLiteral("--skip-log-bin"),
                     QStringLiteral("--innodb-use-native-aio=0"), QStringLiteral("--tmpdir=") + dir_.path(),
                     // TLS with the certificate for 127.0.0.1 of the tests' authority.
                     QStringLiteral("--ssl-ca=") + CertificadosTeste::Get().ca,
                     QStringLiteral("--ssl-cert=") + CertificadosTeste::Get().cert,
                     QStringLiteral("--ssl-key=") + CertificadosTeste::Get().key,
                     QStringLiteral("--user=") + qEnvironmentVariable("USER", QStringLiteral("root"))});
    if (!process_->waitForStarted(10000)) {
        if (why) *why = QStringLiteral("mariadbd did not start");
        return false;
    }
    // A started process does not accept connections yet. Refused logins throw, are kept in `last`,
    // and are repeated every 100 ms for up to 60 seconds.
    QDeadlineTimer deadline(60000);
    QString last;
    while (!deadline.hasExpired()) {
        if (process_->state() != QProcess::Running) {
            if (why) *why = QStringLiteral("mariadbd ended at start (see server.log)");
            process_.reset();
            port_ = 0;
            return false;
        }
        try {
            MYSQL* m = adminConnect(socket(), nullptr);
            // IF NOT EXISTS lets the same batch run again on a restart over existing data. The
            // user is tied to the numeric address because the server runs without name resolution.
            const QByteArray setup = QStringLiteral(
                "CREATE DATABASE IF NOT EXISTS korva CHARACTER SET utf8mb4;"
                "CREATE USER IF NOT EXISTS 'korva'@'127.0.0.1' IDENTIFIED BY '%1';"
                "GRANT ALL ON korva.* TO 'korva'@'127.0.0.1';").arg(password_).toUtf8();
            // Needed before the query, which sends three statements in one call.
            mysql_set_server_option(m, MYSQL_OPTION_MULTI_STATEMENTS_ON);
            bool ok = mysql_real_query(m, setup.constData(), setup.size()) == 0;
            while (ok && mysql_next_result(m) == 0) {}
            if (!ok) last = QString::fromUtf8(mysql_error(m));
            mysql_close(m);
            if (ok) return true;
            // The server answered but refused the setup, so trying again would not help.
            break;
        } catch (const std::exception& e) {
            last = QString::fromLocal8Bit(e.what());
        }
        QThread::msleep(100);
    }
    if (why) *why = QStringLiteral("mariadbd did not answer: ") + last;
    Stop();
    return false;
}

// Asks for an orderly shutdown and waits up to 20 seconds before killing. Does nothing when no
// process is held, so repeated calls are harmless.
void MariaDbServer::Stop()
{
    if (!process_) return;
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
        if (!process_->waitForFinished(20000)) {
            process_->kill();
            process_->waitForFinished(5000);
        }
    }
    process_.reset();
}

TReferenceConnectionParams MariaDbServer::Params() const
{
    TReferenceConnectionParams p;
    p.host = QStringLiteral("127.0.0.1");
    p.port = port_;
    p.database = QStringLiteral("korva");
    p.user = QStringLiteral("korva");
    p.password = password_;
    p.timeoutSeconds = 5;
    p.autoridade = CertificadosTeste::Get().ca;
    return p;
}

// Each string holds one statement. The first error throws, with the statement in the message, and
// the rest are not run.
void MariaDbServer::Exec(const QStringList& statements)
{
    MYSQL* m = adminConnect(socket(), "korva");
    for (const QString& s : statements) {
        const QByteArray b = s.toUtf8();
        if (mysql_real_query(m, b.constData(), b.size()) != 0) {
            const std::string e = mysql_error(m) + std::string(": ") + b.constData();
            mysql_close(m);
            throw std::runtime_error(e);
        }
        // A result left unread would make the next query on this connection fail; statements
        // without rows give null.
        if (MYSQL_RES* r = mysql_store_result(m)) mysql_free_result(r);
    }
    mysql_close(m);
}

// The client program splits the text itself, so scripts may use its own commands, such as
// DELIMITER, which Exec() cannot run.
void MariaDbServer::Client(const QByteArray& sql, const QString& database)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    const QString program = QFileInfo(QStringLiteral("/usr/bin/mariadb")).isExecutable() ? QStringLiteral("/usr/bin/mariadb")
                                                                                           : QStringLiteral("mysql");
    p.start(program, {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + socket(), QStringLiteral("--user=root"),
                      QStringLiteral("--batch"), database});
    if (!p.waitForStarted(10000)) throw std::runtime_error("the mariadb client did not start");
    p.write(sql);
    // End of input is what makes the client exit; without it the wait below would run out.
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(5000);
        throw std::runtime_error("the mariadb client did not finish");
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("mariadb: " + p.readAllStandardError().toStdString());
}
