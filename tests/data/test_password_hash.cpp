// Password digests: salted slow hashes, and the legacy digest accepted once.
#include <gtest/gtest.h>

#include "data/PasswordHash.h"

#include <QCryptographicHash>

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

TEST(PasswordHash, LegacyDigestIsAcceptedAndAsksForTheSaltedForm)
{
    const QString legacy = QString::fromLatin1(QCryptographicHash::hash("123456", QCryptographicHash::Md5).toHex());
    ASSERT_TRUE(IsLegacyPasswordDigest(legacy));
    bool rehash = false;
    EXPECT_TRUE(VerifyPassword(legacy, "123456", &rehash));
    EXPECT_TRUE(rehash);
    rehash = false;
    EXPECT_FALSE(VerifyPassword(legacy, "1234567", &rehash));
    EXPECT_FALSE(rehash);
    // Only the lower-case form the login wrote is a legacy digest.
    EXPECT_FALSE(VerifyPassword(legacy.toUpper(), "123456"));
}

TEST(PasswordHash, DamagedOrForeignStoredTextsNeverMatch)
{
    const char* stored[] = {"", "!", "123456", "pbkdf2-sha256$x$abc$def", "pbkdf2-sha256$0$AAAA$AAAA",
                            "pbkdf2-sha256$1000$$", "sha1$1000$AAAA$AAAA", "pbkdf2-sha256$99999999999$AAAA$AAAA"};
    for (const char* s : stored) EXPECT_FALSE(VerifyPassword(s, "123456")) << s;
    // A plain text stored in the password column is not a digest and is refused too.
    EXPECT_FALSE(VerifyPassword("segredo", "segredo"));
}

TEST(PasswordHash, FewerIterationsThanCurrentAskForRehash)
{
    const QString weak = HashPassword("abc123", 1000);
    EXPECT_TRUE(weak.startsWith("pbkdf2-sha256$1000$"));
    bool rehash = false;
    EXPECT_TRUE(VerifyPassword(weak, "abc123", &rehash));
    EXPECT_TRUE(rehash);
}
