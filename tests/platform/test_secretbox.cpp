// Secrets at rest: AES-256-GCM under the installation key kept beside the program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "platform/IniFile.h"
#include "platform/SecretBox.h"

namespace {

// Protects and reveals values with a real key file in a temporary program folder. SetUp points the
// program folder there and empties the key cache, so that a key from an earlier test is not
// reused; TearDown empties it again before giving the folder back. The tests share no key: each
// has a folder of its own.
class SecretBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetProgramFolderForTests(dir.path());
        ResetSecretKeyCache();
    }
    void TearDown() override
    {
        ResetSecretKeyCache();
        SetProgramFolderForTests(QString());
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(SecretBoxTest, ProtectedValuesReadBackAndNeverHoldTheClearText)
{
    for (const QString clear : {QStringLiteral("a"), QStringLiteral("senha do certificado"), QStringLiteral("ÇÃO ü € 漢字"),
                                QStringLiteral("6A1B4C3D-0000-4F4F-9999-0123456789AB"), QString(300, QChar('x'))}) {
        const QString stored = ProtectSecret(clear);
        EXPECT_TRUE(stored.startsWith(QLatin1String(kSecretMarker)));
        EXPECT_TRUE(IsProtectedSecret(stored));
        // A short text such as "a" can turn up in the stored form by chance, so only longer ones
        // are looked for.
        if (clear.size() >= 8) EXPECT_FALSE(stored.contains(clear));
        EXPECT_EQ(RevealSecret(stored), clear);
        EXPECT_NE(ProtectSecret(clear), stored) << "a new nonce each time";
    }
    // An empty value stays empty and gets no marker.
    EXPECT_EQ(ProtectSecret(QString()), QString());
}

TEST_F(SecretBoxTest, KeyFileIsCreatedOnceForTheOwnerOnlyAndNarrowedWhenOpen)
{
    const QString stored = ProtectSecret(QStringLiteral("x"));
    const QString path = SecretKeyFile();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(dir.path()).absolutePath());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask keeps the permission bits and drops the file type, which st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray key = f.readAll();
    f.close();

    // Read again from disk: the same key, and a loosened file is narrowed back.
    ::chmod(QFile::encodeName(path).constData(), 0644);
    // With the key still in memory the file need not be opened again, and the narrowing would go
    // untested.
    ResetSecretKeyCache();
    EXPECT_EQ(RevealSecret(stored), "x");
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), key);
}

TEST_F(SecretBoxTest, LegacyClearValuesPassAndForeignOrDamagedValuesAreRefused)
{
    // A value without the marker comes back as it stands.
    EXPECT_EQ(RevealSecret(QStringLiteral("senha-antiga")), "senha-antiga");
    EXPECT_FALSE(IsProtectedSecret(QStringLiteral("senha-antiga")));
    EXPECT_EQ(RevealSecret(QString()), QString());

    const QString stored = ProtectSecret(QStringLiteral("segredo"));
    QString tampered = stored;
    // An 'A' becomes 'B' and any other character becomes 'A', so the text is changed whatever it
    // held.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
    EXPECT_THROW(RevealSecret(tampered), ESecretBox);
    EXPECT_THROW(RevealSecret(QStringLiteral("krv1:%%%")), ESecretBox);
    // The marker is right, but four characters cannot hold the nonce and the tag that GCM needs.
    EXPECT_THROW(RevealSecret(QStringLiteral("krv1:AAAA")), ESecretBox);

    // Another installation (another key file) cannot read it.
    QTemporaryDir other;
    SetProgramFolderForTests(other.path());
    ResetSecretKeyCache();
    EXPECT_THROW(RevealSecret(stored), ESecretBox);
    SetProgramFolderForTests(dir.path());
    // The cache is not emptied after the folder changes back, so this also shows that the key
    // follows the folder.
    EXPECT_EQ(RevealSecret(stored), "segredo");
}
