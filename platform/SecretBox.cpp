/*
 * Encrypts and decrypts texts with a key that is read from a file and cached in memory.
 * ProtectSecret and RevealSecret both take the key from installationKey, which loads it once per
 * path or creates it when the file is missing, and pass it on to seal or open. The cached key and
 * its path are shared by all threads and are touched only under keyMutex. Failures are raised as
 * ESecretBox, so a caller never receives partly decrypted text.
 */
#include "platform/SecretBox.h"
#include "platform/IniFile.h"

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;

QMutex& keyMutex()
{
    static QMutex m;
    return m;
}
QByteArray& cachedKey()
{
    static QByteArray k;
    return k;
}
QString& cachedPath()
{
    static QString p;
    return p;
}

QByteArray randomBytes(int n)
{
    QByteArray b(n, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(b.data()), n) != 1)
        throw ESecretBox(QStringLiteral("Não foi possível gerar números aleatórios para proteger um valor."));
    return b;
}

// Drops the line break that createKeyFile writes, decodes the rest and accepts exactly 32 bytes,
// so a truncated file is never used as a key.
QByteArray readKeyFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ESecretBox(QStringLiteral("Não foi possível ler a chave desta instalação (\"%1\").").arg(path));
    const QByteArray key = QByteArray::fromBase64(f.readAll().trimmed());
    if (key.size() != kKeyBytes)
        throw ESecretBox(QStringLiteral("A chave desta instalação (\"%1\") está danificada.").arg(path));
    // Nobody but the program's user reads the key.
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    // Mode 0644 masked with 077 leaves 044, so the file is narrowed to 0600; a file already at
    // 0600 leaves 0 and is not touched.
    if (::stat(native.constData(), &st) == 0 && (st.st_mode & 077) != 0) ::chmod(native.constData(), S_IRUSR | S_IWUSR);
    return key;
}

// Creates the key file with mode 0600; false when another process made it first.
bool createKeyFile(const QString& path, const QByteArray& key)
{
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL makes the test and the creation one step: of two processes starting together, one
    // creates the key and the other gets EEXIST. Passing the mode here means the file is never
    // wider than 0600, even briefly.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        throw ESecretBox(QStringLiteral("Não foi possível criar a chave desta instalação (\"%1\").").arg(path));
    }
    const QByteArray line = key.toBase64() + '\n';
    const bool ok = ::write(fd, line.constData(), size_t(line.size())) == line.size();
    ::fsync(fd);
    ::close(fd);
    // A short write also counts as a failure (32 bytes make 44 base64 characters plus the line
    // break, 45 in all). The partial file is removed because a later start would find it and
    // reject it as damaged.
    if (!ok) {
        ::unlink(native.constData());
        throw ESecretBox(QStringLiteral("Não foi possível gravar a chave desta instalação (\"%1\").").arg(path));
    }
    return true;
}

QByteArray installationKey()
{
    // Held through the creation too, so two threads cannot make different keys. The mutex is not
    // recursive: nothing called from here may call ResetSecretKeyCache.
    QMutexLocker lock(&keyMutex());
    const QString path = SecretKeyFile();
    if (!cachedKey().isEmpty() && cachedPath() == path) return cachedKey();
    if (!QFile::exists(path)) {
        const QByteArray key = randomBytes(kKeyBytes);
        if (createKeyFile(path, key)) {
            cachedKey() = key;
            cachedPath() = path;
            return key;
        }
    }
    // Reached when the file was already there or another process created it in the meantime; the
    // key on disk wins and one generated here is dropped.
    cachedKey() = readKeyFile(path);
    cachedPath() = path;
    return cachedKey();
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// Returns nonce, cipher text and tag joined. GCM cipher text is as long as the plain text, so
// "abc" gives 12 + 3 + 16 = 31 bytes, which become 44 base64 characters after the marker.
QByteArray seal(const QByteArray& key, const QByteArray& plain)
{
    const QByteArray nonce = randomBytes(kNonceBytes);
    Ctx ctx(EVP_CIPHER_CTX_new());
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* iv = reinterpret_cast<const unsigned char*>(nonce.constData());
    QByteArray out(plain.size() + 16, '\0');
    int len = 0, total = 0;
    // The order matters: first the cipher, then the nonce length, then the key and the nonce,
    // which is read at that length. The chain stops at the first step that fails.
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1
              && EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, k, iv) == 1
              && EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len,
                                   reinterpret_cast<const unsigned char*>(plain.constData()), int(plain.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + total, &len) == 1;
    total += len;
    QByteArray tag(kTagBytes, '\0');
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, tag.data()) == 1;
    if (!ok) throw ESecretBox(QStringLiteral("Não foi possível proteger um valor secreto."));
    out.truncate(total);
    return nonce + out + tag;
}

QByteArray open(const QByteArray& key, const QByteArray& box)
{
    // The smallest box is 28 bytes, with no cipher text; in a shorter one the nonce and the tag
    // would overlap.
    if (box.size() < kNonceBytes + kTagBytes) throw ESecretBox(QStringLiteral("Um valor protegido está danificado."));
    const QByteArray nonce = box.left(kNonceBytes);
    const QByteArray tag = box.right(kTagBytes);
    const QByteArray cipher = box.mid(kNonceBytes, box.size() - kNonceBytes - kTagBytes);
    Ctx ctx(EVP_CIPHER_CTX_new());
    QByteArray out(cipher.size() + 16, '\0');
    int len = 0, total = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1
              && EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                                    reinterpret_cast<const unsigned char*>(nonce.constData())) == 1
              && EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len,
                                   reinterpret_cast<const unsigned char*>(cipher.constData()), int(cipher.size())) == 1;
    total = len;
    QByteArray t = tag;
    // The tag must be set before the final step, which checks it. Until that step returns 1, the
    // bytes in out are unverified and must not leave this function.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, t.data()) == 1
         && EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + total, &len) == 1;
    if (!ok)
        throw ESecretBox(QStringLiteral("Não foi possível ler um valor protegido: ele foi gravado com a chave de outra "
                                        "instalação ou está danificado."));
    total += len;
    out.truncate(total);
    return out;
}

} // namespace

QString SecretKeyFile() { return ProgramFile(QStringLiteral("KorvaSegredos.key")); }

void ResetSecretKeyCache()
{
    QMutexLocker lock(&keyMutex());
    cachedKey().clear();
    cachedPath().clear();
}

bool IsProtectedSecret(const QString& stored) { return stored.startsWith(QLatin1String(kSecretMarker)); }

QString ProtectSecret(const QString& clear)
{
    if (clear.isEmpty()) return QString();
    const QByteArray box = seal(installationKey(), clear.toUtf8());
    return QLatin1String(kSecretMarker) + QString::fromLatin1(box.toBase64());
}

QString RevealSecret(const QString& stored)
{
    if (!IsProtectedSecret(stored)) return stored;
    // With this option a bad character gives an empty array instead of being skipped, so the check
    // below catches both damaged base64 and a marker with nothing after it.
    const QByteArray box = QByteArray::fromBase64(stored.mid(int(qstrlen(kSecretMarker))).toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (box.isEmpty()) throw ESecretBox(QStringLiteral("Um valor protegido está danificado."));
    return QString::fromUtf8(open(installationKey(), box));
}
