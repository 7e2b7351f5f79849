// Password digests: salted slow hashes, and the legacy digest accepted once.
#include <gtest/gtest.h>

#include "data/PasswordHash.h"

#include <QCryptographicHash>
#include <openssl/evp.h>

TEST(PasswordHash, SaltedHashVerifiesOnlyItsOwnPassword)
{
    const QString a = HashPassword("Festa@2024");
    const QString b = HashPassword("Festa@2024");
    EXPECT_NE(a, b); // a fresh salt every time
    EXPECT_TRUE(a.startsWith("pbkdf2-sha256$"));
    EXPECT_FALSE(a.contains("Festa"));
    bool rehash = true;
    EXPECT_TRUE(VerifyPassword(a, "Festa@2024", &rehash));
    EXPECT_FALSE(rehash);
    EXPECT_TRUE(VerifyPassword(b, "Festa@2024"));
    EXPECT_FALSE(VerifyPassword(a, "festa@2024"));
    EXPECT_FALSE(VerifyPassword(a, ""));
    EXPECT_TRUE(VerifyPassword(HashPassword("Ação çedilha"), "Ação çedilha"));
}

TEST(PasswordHash, ABareLegacyDigestPassesOnlyBeforeTheUpgradeAndItsWrappedFormAlways)
{
    const QString legacy = QString::fromLatin1(QCryptographicHash::hash("123456", QCryptographicHash::Md5).toHex());
    ASSERT_TRUE(IsLegacyPasswordDigest(legacy));
    // Before the upgrade that takes them under the salted digest: accepted, asking for the salted form.
    bool rehash = false;
    EXPECT_TRUE(VerifyPassword(legacy, "123456", &rehash, true));
    EXPECT_TRUE(rehash);
    rehash = false;
    EXPECT_FALSE(VerifyPassword(legacy, "1234567", &rehash, true));
    EXPECT_FALSE(rehash);
    // Only the lower-case form the login wrote is a legacy digest.
    EXPECT_FALSE(VerifyPassword(legacy.toUpper(), "123456", nullptr, true));
    // After it: a bare MD5 digest is refused.
    EXPECT_FALSE(VerifyPassword(legacy, "123456"));

    // The upgrade's form: the MD5 digest under the salted one, matched by the password itself.
    const QString wrapped = WrapLegacyPasswordDigest(legacy);
    EXPECT_TRUE(wrapped.startsWith("pbkdf2-sha256-md5$600000$"));
    EXPECT_FALSE(wrapped.contains(legacy));
    EXPECT_TRUE(IsSaltedPasswordDigest(wrapped));
    rehash = false;
    EXPECT_TRUE(VerifyPassword(wrapped, "123456", &rehash));
    EXPECT_TRUE(rehash);
    EXPECT_FALSE(VerifyPassword(wrapped, legacy));
    EXPECT_FALSE(VerifyPassword(wrapped, "1234567"));
}

TEST(PasswordHash, DamagedOrForeignStoredTextsNeverMatch)
{
    const char* stored[] = {"", "!", "123456", "pbkdf2-sha256$x$abc$def", "pbkdf2-sha256$0$AAAA$AAAA",
                            "pbkdf2-sha256$1000$$", "sha1$1000$AAAA$AAAA", "pbkdf2-sha256$99999999999$AAAA$AAAA"};
    for (const char* s : stored) EXPECT_FALSE(VerifyPassword(s, "123456")) << s;
    // A plain text stored in the password column is not a digest and is refused too.
    EXPECT_FALSE(VerifyPassword("segredo", "segredo"));
}

namespace {
// A digest of the stored form with any iteration count, as another program could write it.
QString digestWith(const QString& clear, int iterations)
{
    const QByteArray salt("0123456789abcdef");
    QByteArray hash(32, '\0');
    const QByteArray c = clear.toUtf8();
    PKCS5_PBKDF2_HMAC(c.constData(), c.size(), reinterpret_cast<const unsigned char*>(salt.constData()), salt.size(), iterations,
                      EVP_sha256(), hash.size(), reinterpret_cast<unsigned char*>(hash.data()));
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3").arg(iterations).arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}
} // namespace

TEST(PasswordHash, NewDigestsTakeTheCurrentCountOlderOnesAskForRehashAndTooFewAreRefused)
{
    EXPECT_TRUE(HashPassword("abc123").startsWith("pbkdf2-sha256$600000$"));
    // A count below the floor is never written.
    EXPECT_TRUE(HashPassword("abc123", 1).startsWith("pbkdf2-sha256$600000$"));
    struct Caso { int iteracoes; bool aceita; bool refaz; };
    const Caso casos[] = {{120000, true, true}, {600000, true, false}, {99999, false, false}, {1000, false, false}, {1, false, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.iteracoes);
        const QString stored = digestWith("abc123", c.iteracoes);
        bool rehash = !c.refaz;
        EXPECT_EQ(VerifyPassword(stored, "abc123", &rehash), c.aceita);
        EXPECT_EQ(rehash, c.refaz);
    }
}
