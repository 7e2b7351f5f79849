/*
 * Makes and checks the stored forms of passwords. Both salted forms are built by digest and differ
 * only in the secret fed to PBKDF2: the password itself, or the hexadecimal text of its MD5.
 * VerifyPassword reads the scheme, iterations and salt back from the stored text, derives the hash
 * again and compares.
 */
#include "data/PasswordHash.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace {
const QString kScheme = QStringLiteral("pbkdf2-sha256");
const QString kSchemeMd5 = QStringLiteral("pbkdf2-sha256-md5");
constexpr int kMaxIterations = 10000000;

QByteArray pbkdf2(const QByteArray& clear, const QByteArray& salt, int iterations, int length)
{
    QByteArray out(length, '\0');
    if (PKCS5_PBKDF2_HMAC(clear.constData(), clear.size(),
                          reinterpret_cast<const unsigned char*>(salt.constData()), salt.size(),
                          iterations, EVP_sha256(), length,
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw std::runtime_error("PBKDF2 falhou");
    return out;
}

// The sizes are compared first because CRYPTO_memcmp reads the same count from both sides; its
// time does not depend on where the bytes differ.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), a.size()) == 0;
}

QByteArray md5Hex(const QString& clear)
{
    return QCryptographicHash::hash(clear.toUtf8(), QCryptographicHash::Md5).toHex();
}

QString digest(const QString& scheme, const QByteArray& secret, int iterations)
{
    // A count VerifyPassword would refuse is replaced by the default: 50000 becomes 600000, while
    // 150000 is kept.
    if (iterations < kPasswordHashMinIterations) iterations = kPasswordHashIterations;
    QByteArray salt(16, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), salt.size()) != 1)
        throw std::runtime_error("Sem fonte de números aleatórios");
    const QByteArray hash = pbkdf2(secret, salt, iterations, 32);
    // Base64 never contains "$", so splitting the text later gives exactly four parts.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(scheme)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}
} // namespace

bool IsLegacyPasswordDigest(const QString& stored)
{
    static const QRegularExpression md5Rx(QStringLiteral("^[0-9a-f]{32}$"));
    return md5Rx.match(stored.trimmed()).hasMatch();
}

bool IsSaltedPasswordDigest(const QString& stored)
{
    const QString s = stored.trimmed();
    return s.startsWith(kScheme + QLatin1Char('$')) || s.startsWith(kSchemeMd5 + QLatin1Char('$'));
}

QString HashPassword(const QString& clear, int iterations)
{
    return digest(kScheme, clear.toUtf8(), iterations);
}

QString WrapLegacyPasswordDigest(const QString& md5, int iterations)
{
    return digest(kSchemeMd5, md5.trimmed().toLatin1(), iterations);
}

bool VerifyPassword(const QString& stored, const QString& clear, bool* needsRehash, bool acceptLegacy)
{
    // Cleared first, so that every refusal below leaves it false.
    if (needsRehash) *needsRehash = false;
    const QString s = stored.trimmed();
    if (IsLegacyPasswordDigest(s)) {
        if (!acceptLegacy) return false;
        const bool ok = sameBytes(md5Hex(clear), s.toLatin1());
        if (ok && needsRehash) *needsRehash = true;
        return ok;
    }
    const QStringList parts = s.split('$');
    if (parts.size() != 4 || (parts[0] != kScheme && parts[0] != kSchemeMd5)) return false;
    bool okIter = false;
    const int iterations = parts[1].toInt(&okIter);
    // The count comes from the stored text; the upper bound limits how long one check can take.
    if (!okIter || iterations < kPasswordHashMinIterations || iterations > kMaxIterations) return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray hash = QByteArray::fromBase64(parts[3].toLatin1());
    if (salt.size() < 8 || hash.size() < 16) return false;
    const bool wrapped = parts[0] == kSchemeMd5;
    // A wrapped digest was derived from the MD5 text, so the typed password goes through MD5
    // first.
    const QByteArray secret = wrapped ? md5Hex(clear) : clear.toUtf8();
    // The derived length follows the stored hash, so the sizes always agree.
    const bool ok = sameBytes(pbkdf2(secret, salt, iterations, hash.size()), hash);
    if (ok && needsRehash && (wrapped || iterations < kPasswordHashIterations)) *needsRehash = true;
    return ok;
}
