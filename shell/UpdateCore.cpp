/*
 * Reads the update settings, compares release numbers, fetches files with libcurl, checks an
 * Ed25519 signature with OpenSSL and swaps new files into the program folder. Each network call of
 * TClienteFtp builds its own Sessao with one libcurl handle, so no connection state passes between
 * calls. Transfer and installation failures are thrown as EKorva, while the signature check
 * returns false with a reason. InstalarVersao neither calls VerificarAssinatura nor records the
 * new number, so the check before it and GravarVersaoInstalada after it belong to the caller.
 */
#include "shell/UpdateCore.h"
#include "platform/SecretBox.h"

#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/PrivateFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>
#include <openssl/evp.h>

#include <memory>
#include <vector>

// ------------------------------------------------------------------ versions

namespace {

// A part that is not a number, is negative or does not fit 64 bits becomes 0 but keeps its place,
// so the parts after it stay aligned: "2.x.5" gives 2, 0, 5, and an empty string gives a single 0.
std::vector<qlonglong> partes(const QString& v)
{
    std::vector<qlonglong> out;
    for (const QString& p : v.trimmed().split(QLatin1Char('.'))) {
        bool ok = false;
        const qlonglong n = p.trimmed().toLongLong(&ok);
        out.push_back(ok && n >= 0 ? n : 0);
    }
    return out;
}

} // namespace

int CompararVersoes(const QString& a, const QString& b)
{
    const auto pa = partes(a), pb = partes(b);
    const size_t n = std::max(pa.size(), pb.size());
    for (size_t i = 0; i < n; ++i) {
        const qlonglong x = i < pa.size() ? pa[i] : 0;
        const qlonglong y = i < pb.size() ? pb[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

bool VersaoValida(const QString& v)
{
    static const QRegularExpression re(QStringLiteral("^\\d{1,9}(\\.\\d{1,9}){0,7}$"));
    return re.match(v).hasMatch();
}

// ------------------------------------------------------------------ settings

TConfigAtualizacao LerConfigAtualizacao(const QString& arquivoIni)
{
    TIniFile ini(arquivoIni);
    const QString s = QStringLiteral("Atualizacao");
    TConfigAtualizacao c;
    c.host = ini.ReadString(s, QStringLiteral("SERVIDOR_FTP"), QString()).trimmed();
    c.porta = ini.ReadInteger(s, QStringLiteral("PORTA_FTP"), 21);
    c.usuario = ini.ReadString(s, QStringLiteral("USUARIO_FTP"), QString());
    // The FTP password is sent to the server as it is, so it is kept encrypted at rest;
    // a value an installation wrote in clear is read once and stored protected.
    const QString guardada = ini.ReadString(s, QStringLiteral("SENHA_FTP"), QString());
    try {
        c.senha = RevealSecret(guardada);
        // An empty value is left alone and a protected one is not protected twice, so the file is
        // rewritten only when it holds clear text.
        if (!guardada.isEmpty() && !IsProtectedSecret(guardada)) {
            MakePrivateFile(arquivoIni);
            ini.WriteString(s, QStringLiteral("SENHA_FTP"), ProtectSecret(c.senha));
        }
    } catch (const ESecretBox&) {
        c.senha.clear();  // another installation's value: the download fails with the server's refusal
    }
    c.pastaRemota = ini.ReadString(s, QStringLiteral("PASTA_FTP"), QStringLiteral("update/"));
    c.chavePublica = ini.ReadString(s, QStringLiteral("CHAVE_PUBLICA"), QString()).trimmed();
    c.timeoutSegundos = ini.ReadInteger(s, QStringLiteral("TIMEOUT_FTP"), 30);
    c.autoridade = ini.ReadString(s, QStringLiteral("CA_FTP"), QString()).trimmed();
    return c;
}

TConfigAtualizacao ConfigAtualizacaoAtual()
{
    return LerConfigAtualizacao(QDir(ProgramFolder()).filePath(QStringLiteral("ConfigCaminhos.ini")));
}

QString LerVersaoInstalada(const QString& arquivoIni)
{
    // A missing key gives an empty string, which CompararVersoes reads as 0.
    return TIniFile(arquivoIni).ReadString(QStringLiteral("VersaoKORVA"), QStringLiteral("Numero"), QString()).trimmed();
}

void GravarVersaoInstalada(const QString& arquivoIni, const QString& versao)
{
    MakePrivateFile(arquivoIni);
    TIniFile(arquivoIni).WriteString(QStringLiteral("VersaoKORVA"), QStringLiteral("Numero"), versao);
}

// ------------------------------------------------------------------ FTP

namespace {

// curl_global_init must run before the first handle is made. The function-local static in Sessao
// runs it once, and C++ makes a second thread wait until it is done.
struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// Owns the handle and releases it in the destructor, also when executa throws. libcurl keeps the
// address of `erro` and writes there during the transfer, so the buffer must live as long as the
// handle.
struct Sessao {
    CURL* h = nullptr;
    char erro[CURL_ERROR_SIZE] = {};
    QByteArray url, usuario, senha, autoridade;
    explicit Sessao(const TConfigAtualizacao& c, const QString& u)
    {
        static CurlGlobal global;
        h = curl_easy_init();
        if (!h) throw EKorva(QStringLiteral("não foi possível iniciar a transferência"));
        url = u.toUtf8();
        usuario = c.usuario.toUtf8();
        senha = c.senha.toUtf8();
        curl_easy_setopt(h, CURLOPT_URL, url.constData());
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, erro);
        // Keeps libcurl from using signals for its timeouts, which would disturb a program with
        // several threads.
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
        // The login and the release travel encrypted or not at all: a server without TLS
        // ends the session before USER is sent. The certificate and its name are checked.
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!c.autoridade.isEmpty()) {
            autoridade = QFile::encodeName(c.autoridade);
            curl_easy_setopt(h, CURLOPT_CAINFO, autoridade.constData());
        }
        if (!c.usuario.isEmpty()) {
            curl_easy_setopt(h, CURLOPT_USERNAME, usuario.constData());
            curl_easy_setopt(h, CURLOPT_PASSWORD, senha.constData());
        }
        // Passive mode.
        curl_easy_setopt(h, CURLOPT_FTPPORT, nullptr);
        // Clamped to at least 1 because libcurl does not read 0 as an immediate timeout: here it
        // means the library's own default, and for the low-speed time below it turns the check
        // off.
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(std::max(1, c.timeoutSegundos)));
        curl_easy_setopt(h, CURLOPT_FTP_RESPONSE_TIMEOUT, long(std::max(1, c.timeoutSegundos)));
        // A stalled transfer gives up after the same limit.
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(std::max(1, c.timeoutSegundos)));
    }
    ~Sessao() { if (h) curl_easy_cleanup(h); }
    void executa()
    {
        const CURLcode rc = curl_easy_perform(h);
        if (rc != CURLE_OK) {
            QString t = QString::fromUtf8(erro).trimmed();
            // libcurl can leave the buffer empty; the general text for the code then takes its
            // place.
            if (t.isEmpty()) t = QString::fromUtf8(curl_easy_strerror(rc));
            throw EKorva(t);
        }
    }
};

// Reports every byte as taken, since a smaller count would abort the transfer. Without a write
// function libcurl would print the data to standard output.
size_t descarta(char*, size_t size, size_t n, void*) { return size * n; }

struct Destino {
    QFile* f;
    bool falhou = false;
};

size_t grava(char* p, size_t size, size_t n, void* ud)
{
    auto* d = static_cast<Destino*>(ud);
    const qint64 w = d->f->write(p, qint64(size * n));
    // Returning 0 makes libcurl stop with a write error; `falhou` lets Baixar tell this local
    // failure from one of the network.
    if (w != qint64(size * n)) { d->falhou = true; return 0; }
    return size * n;
}

struct Progresso {
    const std::function<void(qint64, qint64)>* cb;
    qint64 inicio;
    qint64 total;
};

int progresso(void* ud, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t)
{
    auto* p = static_cast<Progresso*>(ud);
    if (p->cb && *p->cb) {
        // On a resumed transfer libcurl counts only this session's bytes, so the part already on
        // disk is added to both numbers: with 1000 bytes present, dltotal 4000 and dlnow 500, the
        // callback gets 1500 of 5000.
        const qint64 total = p->total > 0 ? p->total : qint64(dltotal) + p->inicio;
        (*p->cb)(p->inicio + qint64(dlnow), total);
    }
    return 0;
}

} // namespace

QString TClienteFtp::Url(const QString& caminhoRemoto) const
{
    QUrl u;
    u.setScheme(QStringLiteral("ftp"));
    u.setHost(cfg_.host);
    u.setPort(cfg_.porta > 0 ? cfg_.porta : 21);
    QString caminho = caminhoRemoto;
    // QUrl gives an empty result for a host whose path lacks the leading slash. libcurl starts
    // from the login folder, so "update/X.rar" and "/update/X.rar" name the same file.
    if (!caminho.startsWith(QLatin1Char('/'))) caminho.prepend(QLatin1Char('/'));
    u.setPath(caminho);
    return QString::fromUtf8(u.toEncoded());
}

void TClienteFtp::Conectar()
{
    if (cfg_.host.isEmpty()) throw EKorva(QStringLiteral("servidor de atualização não configurado"));
    Sessao s(cfg_, Url(QStringLiteral("/")));
    curl_easy_setopt(s.h, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(s.h, CURLOPT_WRITEFUNCTION, descarta);
    s.executa();
}

qint64 TClienteFtp::Tamanho(const QString& caminhoRemoto)
{
    Sessao s(cfg_, Url(caminhoRemoto));
    curl_easy_setopt(s.h, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(s.h, CURLOPT_WRITEFUNCTION, descarta);
    s.executa();
    // Stays negative when the size is not known, so a caller must be ready for -1.
    curl_off_t n = -1;
    curl_easy_getinfo(s.h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &n);
    return qint64(n);
}

void TClienteFtp::Baixar(const QString& caminhoRemoto, const QString& arquivoLocal,
                         const std::function<void(qint64, qint64)>& cb)
{
    QFile f(arquivoLocal);
    // Append creates a missing file and keeps a partial one, whose size becomes the resume offset.
    // `arquivoLocal` must therefore be absent, empty or an earlier part of the same remote file.
    // After a failed transfer the file is not removed, so the next call can go on from it.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) throw EKorva(f.errorString());
    const qint64 inicio = f.size();
    Sessao s(cfg_, Url(caminhoRemoto));
    Destino d{&f};
    Progresso p{&cb, inicio, -1};
    curl_easy_setopt(s.h, CURLOPT_WRITEFUNCTION, grava);
    curl_easy_setopt(s.h, CURLOPT_WRITEDATA, &d);
    curl_easy_setopt(s.h, CURLOPT_RESUME_FROM_LARGE, curl_off_t(inicio));
    curl_easy_setopt(s.h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(s.h, CURLOPT_XFERINFOFUNCTION, progresso);
    curl_easy_setopt(s.h, CURLOPT_XFERINFODATA, &p);
    try {
        s.executa();
    } catch (...) {
        // A full disk arrives here as libcurl's generic write error; the file's own message tells
        // the real cause.
        if (d.falhou) throw EKorva(f.errorString());
        throw;
    }
    // QFile buffers its writes, so the last bytes may fail only at this point.
    if (!f.flush()) throw EKorva(f.errorString());
    f.close();
}

// ------------------------------------------------------------------ signature

QByteArray MensagemAssinada(const QString& versao, const QByteArray& sha256)
{
    return versao.toLatin1() + '\n' + sha256.toHex();
}

bool VerificarAssinatura(const QString& arquivo, const QString& versao, const QByteArray& assinatura,
                         const QString& chavePublicaBase64, QString* motivo)
{
    auto falha = [motivo](const QString& m) { if (motivo) *motivo = m; return false; };
    QByteArray chave = QByteArray::fromBase64(chavePublicaBase64.trimmed().toLatin1());
    // An X.509 SubjectPublicKeyInfo of Ed25519 is a 12-byte header and the key.
    static const QByteArray spki = QByteArray::fromHex("302a300506032b6570032100");
    if (chave.size() == 44 && chave.startsWith(spki)) chave = chave.mid(12);
    // Tested before the length so that a missing key and a malformed one give different reasons.
    if (chavePublicaBase64.trimmed().isEmpty()) return falha(QStringLiteral("chave pública das atualizações não configurada"));
    if (chave.size() != 32) return falha(QStringLiteral("chave pública das atualizações inválida"));
    QByteArray sig = assinatura;
    // Base64 of 64 bytes takes 88 characters, so the length alone tells the two forms apart. The
    // raw form is not trimmed, because a signature may end in a byte that looks like white space.
    if (sig.size() != 64) sig = QByteArray::fromBase64(assinatura.trimmed());
    if (sig.size() != 64) return falha(QStringLiteral("assinatura ausente ou inválida"));
    if (!VersaoValida(versao)) return falha(QStringLiteral("versão da atualização inválida"));
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return falha(f.errorString());
    QCryptographicHash sha(QCryptographicHash::Sha256);
    if (!sha.addData(&f) || f.error() != QFileDevice::NoError) return falha(f.errorString());
    const QByteArray dados = MensagemAssinada(versao, sha.result());

    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(chave.constData()),
                                    size_t(chave.size())),
        EVP_PKEY_free);
    if (!pkey) return falha(QStringLiteral("chave pública das atualizações inválida"));
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so the digest argument stays null and the message goes whole
    // into one EVP_DigestVerify call.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return falha(QStringLiteral("não foi possível verificar a assinatura"));
    const int ok = EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(sig.constData()), size_t(sig.size()),
                                    reinterpret_cast<const unsigned char*>(dados.constData()), size_t(dados.size()));
    // 1 is a match, 0 a mismatch and a negative value an error; comparing with 1 refuses both of
    // the others.
    if (ok != 1) return falha(QStringLiteral("a assinatura não confere com o arquivo da versão ") + versao);
    return true;
}

// ------------------------------------------------------------------ installation

QString NomeArquivoPrograma(const QString& modulo)
{
#ifdef Q_OS_WIN
    return modulo + QStringLiteral(".exe");
#else
    return modulo;
#endif
}

namespace {

struct Movimento {
    QString de, para;  // `de` empty: a new file
};

} // namespace

void InstalarVersao(const TInstalacao& inst)
{
    const QDir pasta(inst.pastaPrograma);
    const QString programa = pasta.filePath(inst.arquivoPrograma);
    const QString programaAntigo = programa + inst.versaoInstalada;
    if (!QFileInfo::exists(inst.arquivoCompactado)) throw EKorva(QStringLiteral("arquivo da atualização não encontrado"));

    // 1. Unpack into a staging folder beside the program.
    const QString staging = pasta.filePath(QStringLiteral(".atualizacao-") + QFileInfo(inst.arquivoCompactado).completeBaseName());
    // Files left by an interrupted run would otherwise be listed and installed with the new ones.
    QDir(staging).removeRecursively();
    if (!QDir().mkpath(staging)) throw EKorva(QStringLiteral("não foi possível criar a pasta ") + staging);
    // Removes the staging folder on every way out, exceptions included. The process object is
    // declared later, so it is destroyed before the folder is removed.
    struct Limpa { QString p; ~Limpa() { QDir(p).removeRecursively(); } } limpa{staging};
    QProcess p;
    p.setProgram(inst.programa7z);
    // "e" drops the paths inside the archive, so all files land at the top level, where the
    // listing below looks. "-aoa" and "-y" answer the tool's questions, which would otherwise
    // leave it waiting until the time limit.
    p.setArguments({QStringLiteral("e"), QStringLiteral("-aoa"), QStringLiteral("-y"), QStringLiteral("-bd"),
                    inst.arquivoCompactado, QStringLiteral("-o") + staging});
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    if (!p.waitForStarted(30000)) throw EKorva(QStringLiteral("o descompactador \"%1\" não pôde ser iniciado").arg(inst.programa7z));
    if (!p.waitForFinished(inst.limiteSegundos * 1000)) {
        p.kill();
        // Lets the killed process end and release its files before the staging folder is removed.
        p.waitForFinished(5000);
        throw EKorva(QStringLiteral("o descompactador não terminou no tempo limite"));
    }
    // 7-Zip ends with 1 for mere warnings; that too is refused, before any installed file has been
    // touched.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString saida = QString::fromLocal8Bit(p.readAll()).trimmed();
        throw EKorva(QStringLiteral("falha ao descompactar a atualização (código %1)%2")
                         .arg(p.exitCode())
                         .arg(saida.isEmpty() ? QString() : QStringLiteral(": ") + saida.right(300)));
    }
    const QDir dirStaging(staging);
    const QStringList novos = dirStaging.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    if (!novos.contains(inst.arquivoPrograma))
        throw EKorva(QStringLiteral("a atualização não contém o programa ") + inst.arquivoPrograma);

    // 2. Move the program aside, keep every replaced file, move the new ones in.
    std::vector<Movimento> feitos;
    std::vector<QString> copiasAntigas;
    try {
        for (const QString& nome : novos) {
            const QString destino = pasta.filePath(nome);
            if (QFileInfo::exists(destino)) {
                const QString guarda = nome == inst.arquivoPrograma ? programaAntigo : destino + QStringLiteral(".anterior");
                // QFile::rename does not overwrite, so a copy left from an earlier installation
                // has to go first.
                if (QFileInfo::exists(guarda) && !QFile::remove(guarda))
                    throw EKorva(QStringLiteral("não foi possível remover ") + guarda);
                // The old file is renamed, not overwritten, because Windows lets a running program
                // be renamed but not written to.
                if (!QFile::rename(destino, guarda)) throw EKorva(QStringLiteral("não foi possível renomear ") + destino);
                feitos.push_back({destino, guarda});
                if (nome != inst.arquivoPrograma) copiasAntigas.push_back(guarda);
            }
            if (!QFile::rename(dirStaging.filePath(nome), destino)) {
                // Another file system: copy instead.
                if (!QFile::copy(dirStaging.filePath(nome), destino))
                    throw EKorva(QStringLiteral("não foi possível instalar ") + destino);
            }
            feitos.push_back({QString(), destino});  // a new file: undone by removing it
        }
        QFile exe(programa);
        exe.setPermissions(exe.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup);
    } catch (...) {
        // Newest first: a replaced file has two entries, and the new file must be removed before
        // the kept one can take its name back.
        for (auto it = feitos.rbegin(); it != feitos.rend(); ++it) {
            if (it->de.isEmpty()) QFile::remove(it->para);
            else {
                QFile::remove(it->de);
                QFile::rename(it->para, it->de);
            }
        }
        throw;
    }
    // Reached only when every file is in place. The old program file is not in this list and stays
    // in the folder.
    for (const QString& c : copiasAntigas) QFile::remove(c);
}
