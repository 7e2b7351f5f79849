/*
 * Runs parameterised statements on a MariaDB server over a verified TLS connection. Query and
 * Execute both call Open, which connects only when there is no connection yet, and then pass their
 * values to a Statement that prepares, binds and executes in one step. Query goes on to fetch the
 * rows as text and turns integer columns into numbers. Failures leave as EDatabaseError, with the
 * client library's text where it supplies one.
 */
#include "data/ReferenceDatabase.h"
#include "platform/Exceptions.h"

#include <QFile>
#include <QFileInfo>

#include <errmsg.h>
#include <mysql.h>
#include <openssl/x509.h>
#include <cstring>
#include <memory>
#include <vector>

namespace {
// The class keeps the connection as void*, so its header does not need mysql.h.
MYSQL* handle(void* p) { return static_cast<MYSQL*>(p); }

QString stmtError(MYSQL_STMT* st) { return QString::fromUtf8(mysql_stmt_error(st)); }

// Decides which columns Query returns as numbers. Decimal and floating types are left out and stay
// text, so no digits are lost in a conversion here.
bool isIntegerType(enum_field_types t)
{
    switch (t) {
    case MYSQL_TYPE_TINY: case MYSQL_TYPE_SHORT: case MYSQL_TYPE_LONG: case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG: case MYSQL_TYPE_YEAR:
        return true;
    default:
        return false;
    }
}
} // namespace

// A prepared statement with its bound parameters; closed on every path.
struct TReferenceDatabase::Statement {
    MYSQL_STMT* st = nullptr;
    // These entries hold pointers into the three vectors below, which therefore must not be
    // resized between binding and execution.
    std::vector<MYSQL_BIND> binds;
    std::vector<QByteArray> texts;
    std::vector<long long> numbers;
    std::vector<my_bool> nulls;

    explicit Statement(MYSQL* m) : st(mysql_stmt_init(m))
    {
        // Without a statement there is no statement error to read, so the text comes from the
        // connection.
        if (!st) throw EDatabaseError(QString::fromUtf8(mysql_error(m)));
    }
    ~Statement() { if (st) mysql_stmt_close(st); }

    void prepare(const QString& sql, const QVariantList& values)
    {
        const QByteArray text = sql.toUtf8();
        if (mysql_stmt_prepare(st, text.constData(), text.size())) throw EDatabaseError(stmtError(st));
        const unsigned long expected = mysql_stmt_param_count(st);
        // mysql_stmt_bind_param reads as many entries as the statement has markers, without
        // knowing the size of the array; a shorter list would be read past its end.
        if (expected != unsigned(values.size()))
            throw EDatabaseError(QStringLiteral("Quantidade de parâmetros diferente da instrução (%1 esperados, %2 recebidos)")
                                     .arg(expected).arg(values.size()));
        // All vectors get their final size before the loop takes addresses inside them.
        const size_t n = size_t(values.size());
        binds.assign(n, MYSQL_BIND{});
        texts.resize(n);
        numbers.resize(n);
        nulls.assign(n, 0);
        for (size_t i = 0; i < n; ++i) {
            const QVariant& v = values[qsizetype(i)];
            MYSQL_BIND& b = binds[i];
            if (!v.isValid() || v.isNull()) {
                b.buffer_type = MYSQL_TYPE_NULL;
                nulls[i] = 1;
                b.is_null = &nulls[i];
                continue;
            }
            const int type = v.typeId();
            // These types all fit a signed 64-bit integer, and a bool goes as 0 or 1. Anything
            // else, such as a double or a date, is sent as its QString text for the server to
            // convert.
            if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt || type == QMetaType::Bool) {
                numbers[i] = v.toLongLong();
                b.buffer_type = MYSQL_TYPE_LONGLONG;
                b.buffer = &numbers[i];
            } else {
                texts[i] = v.toString().toUtf8();
                b.buffer_type = MYSQL_TYPE_STRING;
                b.buffer = texts[i].data();
                b.buffer_length = static_cast<unsigned long>(texts[i].size());
            }
        }
        if (n && mysql_stmt_bind_param(st, binds.data())) throw EDatabaseError(stmtError(st));
        if (mysql_stmt_execute(st)) throw EDatabaseError(stmtError(st));
    }
};

QString BaseReferenciaSemConexaoSegura()
{
    return QStringLiteral("A base de referência não foi acessada: o servidor não ofereceu uma conexão segura (TLS) "
                          "com certificado verificado, e o login não foi enviado.");
}

TReferenceDatabase::TReferenceDatabase(TReferenceConnectionParams params) : params_(std::move(params)) {}

TReferenceDatabase::~TReferenceDatabase() { Close(); }

// May be called repeatedly; clearing the pointer prevents a second close and lets a later Open
// connect again.
void TReferenceDatabase::Close()
{
    if (mysql_) {
        mysql_close(handle(mysql_));
        mysql_ = nullptr;
    }
}

// mysql_ is set only after a successful login, so IsOpen stays false after a failure. Until then m
// belongs to this method, and each refusal past mysql_init must close it before throwing.
void TReferenceDatabase::Open()
{
    if (mysql_) return;
    if (params_.host.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("Servidor da base de referência não configurado (arquivo dbxconnections.ini, "
                                            "seção [KORVAMYSQL], chave hostname)"));
    MYSQL* m = mysql_init(nullptr);
    if (!m) throw EDatabaseError(QStringLiteral("Sem memória para a conexão com a base de referência"));
    // A time-out of zero or less becomes 10 seconds, and the same limit applies to connecting,
    // reading and writing.
    const unsigned int timeout = unsigned(params_.timeoutSeconds > 0 ? params_.timeoutSeconds : 10);
    mysql_options(m, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_options(m, MYSQL_OPT_READ_TIMEOUT, &timeout);
    mysql_options(m, MYSQL_OPT_WRITE_TIMEOUT, &timeout);
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // Without this the client library may take a local socket for the host name "localhost" and
    // ignore the port.
    const unsigned int tcp = MYSQL_PROTOCOL_TCP;
    mysql_options(m, MYSQL_OPT_PROTOCOL, &tcp);
    // The directory, the released versions and the account's password go only to a server
    // that proves itself: TLS is required and its certificate and name are verified, against
    // the authority of the settings or, without one, the system's authorities. A server
    // that offers no TLS, or cannot prove itself, is refused before the login is sent.
    const my_bool sim = 1;
    mysql_options(m, MYSQL_OPT_SSL_ENFORCE, &sim);
    mysql_options(m, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &sim);
    QByteArray arquivoAutoridades, pastaAutoridades;
    // An authority named in the settings replaces the system's ones; the two are not combined.
    if (!params_.autoridade.isEmpty()) {
        arquivoAutoridades = QFile::encodeName(params_.autoridade);
    } else {
        // OpenSSL's own lookup order: the environment variable when it is set, otherwise the path
        // built into the library.
        const auto doSistema = [](const char* variavel, const char* padrao) {
            const QByteArray v = qgetenv(variavel);
            return v.isEmpty() ? QByteArray(padrao) : v;
        };
        arquivoAutoridades = doSistema(X509_get_default_cert_file_env(), X509_get_default_cert_file());
        pastaAutoridades = doSistema(X509_get_default_cert_dir_env(), X509_get_default_cert_dir());
        // A default path may not exist on this machine. Either the file or the directory is
        // enough; only when both are missing is the connection refused.
        if (!QFileInfo(QFile::decodeName(arquivoAutoridades)).isFile()) arquivoAutoridades.clear();
        if (!QFileInfo(QFile::decodeName(pastaAutoridades)).isDir()) pastaAutoridades.clear();
        if (arquivoAutoridades.isEmpty() && pastaAutoridades.isEmpty()) {
            // Nothing to verify the server against: it is not asked at all.
            mysql_close(m);
            throw EDatabaseError(BaseReferenciaSemConexaoSegura()
                                 + QStringLiteral("\n(nenhuma autoridade certificadora no sistema; indique-a em ssl_ca)"));
        }
    }
    if (!arquivoAutoridades.isEmpty()) mysql_options(m, MYSQL_OPT_SSL_CA, arquivoAutoridades.constData());
    if (!pastaAutoridades.isEmpty()) mysql_options(m, MYSQL_OPT_SSL_CAPATH, pastaAutoridades.constData());
    // Named variables keep the encoded bytes alive while mysql_real_connect uses their pointers.
    const QByteArray host = params_.host.trimmed().toUtf8(), user = params_.user.toUtf8(),
                     password = params_.password.toUtf8(), database = params_.database.toUtf8();
    if (!mysql_real_connect(m, host.constData(), user.constData(), password.constData(), database.constData(),
                            unsigned(params_.port > 0 ? params_.port : 3306), nullptr, 0)) {
        // The text must be copied before mysql_close frees the connection that holds it.
        QString error = QString::fromUtf8(mysql_error(m));
        if (mysql_errno(m) == CR_SSL_CONNECTION_ERROR)
            error = BaseReferenciaSemConexaoSegura() + QStringLiteral("\n(") + error + QLatin1Char(')');
        mysql_close(m);
        throw EDatabaseError(error);
    }
    mysql_ = m;
}

TReferenceRows TReferenceDatabase::Query(const QString& sql, const QVariantList& values)
{
    Open();
    Statement s(handle(mysql_));
    s.prepare(sql, values);
    TReferenceRows result;
    MYSQL_RES* meta = mysql_stmt_result_metadata(s.st);
    // A statement that produces no result set has no metadata; it has already been executed, and
    // the caller gets empty lists.
    if (!meta) return result;
    // The guard lives to the end of the method because fields points into this metadata and is
    // still read for every row.
    std::unique_ptr<MYSQL_RES, decltype(&mysql_free_result)> metaGuard(meta, mysql_free_result);
    const unsigned int columns = mysql_num_fields(meta);
    MYSQL_FIELD* fields = mysql_fetch_fields(meta);
    for (unsigned int c = 0; c < columns; ++c) {
        result.columns << QString::fromUtf8(fields[c].name);
        result.integerColumns << isIntegerType(fields[c].type);
    }

    // Every column is bound as text, leaving the conversion to the client library. Each buffer
    // gets its size before its address is taken and is not resized afterwards, since every fetch
    // writes to the same place.
    std::vector<MYSQL_BIND> out(columns, MYSQL_BIND{});
    std::vector<std::vector<char>> buffers(columns);
    std::vector<unsigned long> lengths(columns, 0);
    std::vector<my_bool> nulls(columns, 0), errors(columns, 0);
    for (unsigned int c = 0; c < columns; ++c) {
        buffers[c].resize(256);
        out[c].buffer_type = MYSQL_TYPE_STRING;
        out[c].buffer = buffers[c].data();
        out[c].buffer_length = buffers[c].size();
        out[c].length = &lengths[c];
        out[c].is_null = &nulls[c];
        out[c].error = &errors[c];
    }
    if (columns && mysql_stmt_bind_result(s.st, out.data())) throw EDatabaseError(stmtError(s.st));
    for (;;) {
        const int rc = mysql_stmt_fetch(s.st);
        if (rc == MYSQL_NO_DATA) break;
        // Only 1 is an error. MYSQL_DATA_TRUNCATED passes on to the loop below, where the length
        // check picks out the columns that did not fit.
        if (rc == 1) throw EDatabaseError(stmtError(s.st));
        QVariantList row;
        for (unsigned int c = 0; c < columns; ++c) {
            if (nulls[c]) { row << QVariant(); continue; }
            QByteArray bytes;
            // The length is that of the full value, not of the part copied: 256 bytes fit, while a
            // 300-byte text is fetched again from offset 0 into a buffer of 300.
            if (lengths[c] > buffers[c].size()) {
                // Longer than the buffer: fetch the whole column.
                bytes.resize(qsizetype(lengths[c]));
                MYSQL_BIND whole{};
                whole.buffer_type = MYSQL_TYPE_STRING;
                whole.buffer = bytes.data();
                whole.buffer_length = lengths[c];
                unsigned long got = 0;
                whole.length = &got;
                if (mysql_stmt_fetch_column(s.st, &whole, c, 0)) throw EDatabaseError(stmtError(s.st));
            } else {
                bytes = QByteArray(buffers[c].data(), qsizetype(lengths[c]));
            }
            const QString text = QString::fromUtf8(bytes);
            if (isIntegerType(fields[c].type)) row << QVariant(text.toLongLong());
            else row << QVariant(text);
        }
        result.rows << row;
    }
    return result;
}

// For an UPDATE the server counts rows whose values really changed: a row matched but already
// holding the new values adds nothing, because the connection does not ask for found rows.
qint64 TReferenceDatabase::Execute(const QString& sql, const QVariantList& values)
{
    Open();
    Statement s(handle(mysql_));
    s.prepare(sql, values);
    return qint64(mysql_stmt_affected_rows(s.st));
}
