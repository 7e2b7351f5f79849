#include "tests/support/DigestoDeTeste.h"

#include "data/PasswordHash.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace korva::test {

QString DigestoDeTeste(const QString& clear)
{
    // Named by the clear text and the iteration count, so that a new count makes new digests.
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(clear.toUtf8());
    h.addData(QByteArray::number(kPasswordHashIterations));
    const QString dir = QDir::temp().filePath(QStringLiteral("korva-test-digests"));
    const QString path = QDir(dir).filePath(QString::fromLatin1(h.result().toHex()));
    QFile guardado(path);
    if (guardado.open(QIODevice::ReadOnly)) {
        const QString digest = QString::fromLatin1(guardado.readAll()).trimmed();
        if (IsSaltedPasswordDigest(digest)) return digest;
    }
    const QString digest = HashPassword(clear);
    // Written whole or not at all: a process reading it meanwhile finds the old file or none.
    QDir().mkpath(dir);
    QSaveFile novo(path);
    if (novo.open(QIODevice::WriteOnly)) {
        novo.write(digest.toLatin1());
        novo.commit();
    }
    return digest;
}

}  // namespace korva::test
