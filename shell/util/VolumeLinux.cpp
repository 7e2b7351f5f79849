/*
 * Answers questions about mounted volumes from /proc, /dev and the stat calls. RaizDaUnidade turns
 * a drive text into a folder; the other public functions take a folder and give an empty optional
 * when the system has no answer. SerialDoVolume first matches the folder's device number against
 * the UUID entries and turns to statfs only when that finds nothing.
 */
#include "shell/util/VolumeLinux.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>

namespace {

// Device number (major:minor) of the mount that holds the folder, from mountinfo.
std::optional<dev_t> dispositivoDaMontagem(const QString& pasta)
{
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString alvo = QDir::cleanPath(QFileInfo(pasta).absoluteFilePath());
    qsizetype melhor = -1;
    std::optional<dev_t> dev;
    const QList<QByteArray> linhas = f.readAll().split('\n');
    for (const QByteArray& linha : linhas) {
        const QList<QByteArray> campos = linha.split(' ');
        if (campos.size() < 5)
            continue;
        const QString ponto = QString::fromUtf8(campos[4]).replace(QStringLiteral("\\040"), QStringLiteral(" "));
        // The added slash keeps a mount on /mnt/a from claiming the folder /mnt/ab.
        const bool contem = ponto == QStringLiteral("/") || alvo == ponto || alvo.startsWith(ponto + QLatin1Char('/'));
        // The longest mount point wins: for /home/x, /home beats /. On equal length the later line
        // wins, as a later mount on the same folder hides the earlier one.
        if (!contem || ponto.size() < melhor)
            continue;
        const QList<QByteArray> mm = campos[2].split(':');
        if (mm.size() != 2)
            continue;
        melhor = ponto.size();
        dev = makedev(mm[0].toUInt(), mm[1].toUInt());
    }
    return dev;
}

std::optional<quint32> serialPorUuid(const QString& pasta)
{
    const std::optional<dev_t> dev = dispositivoDaMontagem(pasta);
    if (!dev)
        return std::nullopt;
    QDir dir(QStringLiteral("/dev/disk/by-uuid"));
    const QFileInfoList entradas = dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entradas) {
        struct stat st {};
        // stat follows the link to the block device, and st_rdev is that device's own number, the
        // one mountinfo lists.
        if (stat(QFile::encodeName(e.absoluteFilePath()).constData(), &st) != 0 || !S_ISBLK(st.st_mode))
            continue;
        if (st.st_rdev != *dev)
            continue;
        QString hex = e.fileName();
        hex.remove(QLatin1Char('-'));
        bool ok = false;
        // 1A2B-3C4D gives 0x1A2B3C4D; a long UUID gives its first eight digits. Shorter or
        // non-hexadecimal names are passed over.
        const quint32 v = hex.left(8).toUInt(&ok, 16);
        if (ok && hex.size() >= 8)
            return v;
    }
    return std::nullopt;
}

}  // namespace

QString RaizDaUnidade(const QString& unidade)
{
    QString u = unidade;
    // "C:" is cut to "C", but "C:\" ends in a backslash and stays whole, hence the second
    // comparison below.
    while (!u.isEmpty() && (u.endsWith(QLatin1Char(':')) || u.endsWith(QChar(0))))
        u.chop(1);
    if (u.startsWith(QLatin1Char('/')))
        return u;
    if (u.compare(QStringLiteral("C"), Qt::CaseInsensitive) == 0
        || u.compare(QStringLiteral("C:\\"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("/");
    return QString();
}

std::optional<quint32> SerialDoVolume(const QString& pasta)
{
    if (const std::optional<quint32> s = serialPorUuid(pasta))
        return s;
    struct statfs st {};
    if (statfs(QFile::encodeName(pasta).constData(), &st) != 0)
        return std::nullopt;
    int valores[2];
    static_assert(sizeof valores == sizeof st.f_fsid);
    memcpy(valores, &st.f_fsid, sizeof valores);
    const quint32 v = quint32(valores[0]) ^ quint32(valores[1]);
    // Zero means an empty id or two equal halves, and neither tells one volume from another.
    if (v == 0)
        return std::nullopt;
    return v;
}

std::optional<int64_t> TamanhoVolume(const QString& pasta)
{
    struct statvfs st {};
    if (statvfs(QFile::encodeName(pasta).constData(), &st) != 0)
        return std::nullopt;
    // f_blocks counts units of f_frsize; both are widened first so that the product is computed in
    // 64 bits.
    return int64_t(st.f_blocks) * int64_t(st.f_frsize);
}

std::optional<int64_t> LivreVolume(const QString& pasta)
{
    struct statvfs st {};
    if (statvfs(QFile::encodeName(pasta).constData(), &st) != 0)
        return std::nullopt;
    // Bytes free to this user, as Windows reports free space to the caller.
    return int64_t(st.f_bavail) * int64_t(st.f_frsize);
}
