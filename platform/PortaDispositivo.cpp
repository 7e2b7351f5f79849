/*
 * Turns a port name into an object that takes bytes for a device, a file or a print queue. Abrir
 * asks the test opener if one is set; otherwise it resolves the name with Destino and builds the
 * matching port. A file port writes during Escrever, while a queue port only gathers bytes there
 * and runs "lp" in Fechar. So the outcome of a print job is known only from Fechar's result, which
 * is lost when closing is left to the destructor.
 */
#include "platform/PortaDispositivo.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/IniFile.h"

namespace {

// The opener lives in a function-local static, built on first use. While it holds an empty
// function, Abrir takes the real path.
TPortaDispositivo::Abridor& abridorTeste()
{
    static TPortaDispositivo::Abridor a;
    return a;
}

// A device node or a file, held with an exclusive lock while open.
class TPortaArquivo : public TPortaDispositivo {
public:
    explicit TPortaArquivo(int fd) : fd_(fd) {}
    ~TPortaArquivo() override { Fechar(); }

    bool Escrever(const QByteArray& bytes) override
    {
        if (fd_ < 0) return false;
        const char* p = bytes.constData();
        qsizetype resta = bytes.size();
        while (resta > 0) {
            // A write may take only part of the bytes: if 4 of 10 are taken, p moves on by 4 and
            // the loop goes round again for the other 6.
            const ssize_t n = ::write(fd_, p, size_t(resta));
            if (n < 0) {
                // A signal arrived before any byte was written, so the same range is tried again.
                if (errno == EINTR) continue;
                return false;
            }
            p += n;
            resta -= n;
        }
        return true;
    }

    bool Fechar() override
    {
        // Lets the destructor run after an explicit Fechar without closing a descriptor number
        // that may by then belong to something else.
        if (fd_ < 0) return true;
        bool ok = true;
        // Waits until a terminal has sent its queued output; this comes before the unlock, so the
        // next holder's bytes do not start while these are still going out.
        if (::isatty(fd_)) ::tcdrain(fd_);
        ::flock(fd_, LOCK_UN);
        if (::close(fd_) != 0) ok = false;
        fd_ = -1;
        return ok;
    }

private:
    int fd_ = -1;
};

// A raw queue of the print service: the bytes go to "lp" in one job when the port closes.
class TPortaFila : public TPortaDispositivo {
public:
    TPortaFila(QString programa, QString fila) : programa_(std::move(programa)), fila_(std::move(fila)) {}
    ~TPortaFila() override { Fechar(); }

    bool Escrever(const QByteArray& bytes) override
    {
        if (fechada_) return false;
        dados_ += bytes;
        return true;
    }

    bool Fechar() override
    {
        // The job runs at most once; later calls, the destructor's included, get the remembered
        // result.
        if (fechada_) return resultado_;
        fechada_ = true;
        // Nothing was written, so no empty job is sent and closing counts as a success.
        if (dados_.isEmpty()) return resultado_ = true;
        QProcess lp;
        // The queue name is one argument of its own: it never reaches a shell.
        lp.start(programa_, {QStringLiteral("-d"), fila_, QStringLiteral("-o"), QStringLiteral("raw"), QStringLiteral("-s")});
        if (!lp.waitForStarted(5000)) return resultado_ = false;
        lp.write(dados_);
        // "lp" reads its input up to the end of file; without this it would go on waiting for more
        // until the time limit below.
        lp.closeWriteChannel();
        if (!lp.waitForFinished(30000)) {
            lp.kill();
            // Gives the killed process a moment to be collected before the QProcess object is
            // destroyed.
            lp.waitForFinished(1000);
            return resultado_ = false;
        }
        return resultado_ = lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0;
    }

private:
    QString programa_, fila_;
    QByteArray dados_;
    bool fechada_ = false;
    bool resultado_ = false;
};

void poeErro(QString* erro, const QString& texto)
{
    if (erro) *erro = texto;
}

}  // namespace

QString TPortaDispositivo::Destino(const QString& nome)
{
    const QString n = nome.trimmed();
    if (n.isEmpty()) return {};
    const QString configurado =
        TIniFile(ProgramFile(QStringLiteral("ConfigCaminhos.ini"))).ReadString(QStringLiteral("PortasDispositivos"), n, QString()).trimmed();
    // Checked before the patterns, so the settings can redirect even a usual name such as "LPT1".
    if (!configurado.isEmpty()) return configurado;

    static const QRegularExpression lpt(QStringLiteral("^LPT([1-9])$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression usb(QStringLiteral("^USB([1-9]?)$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]?)$"), QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m;
    // Names count from 1 and nodes from 0: "LPT1" gives /dev/lp0 and "COM10" gives /dev/ttyS9.
    // "USB" and "USB1" both give /dev/usb/lp0. A name outside the patterns, such as "LPT0", falls
    // through to the path test.
    if ((m = lpt.match(n)).hasMatch()) return QStringLiteral("/dev/lp%1").arg(m.captured(1).toInt() - 1);
    if ((m = usb.match(n)).hasMatch())
        return QStringLiteral("/dev/usb/lp%1").arg(m.captured(1).isEmpty() ? 0 : m.captured(1).toInt() - 1);
    if ((m = com.match(n)).hasMatch()) return QStringLiteral("/dev/ttyS%1").arg(m.captured(1).toInt() - 1);
    if (n.contains(QLatin1Char('/'))) return n;
    return {};
}

std::unique_ptr<TPortaDispositivo> TPortaDispositivo::Abrir(const QString& nome, QString* erro)
{
    if (abridorTeste()) {
        // The test opener receives the name as given; neither Destino nor the settings are
        // consulted.
        auto p = abridorTeste()(nome);
        if (!p) poeErro(erro, QStringLiteral("A porta \"%1\" não está disponível.").arg(nome));
        return p;
    }
    const QString destino = Destino(nome);
    if (destino.isEmpty()) {
        poeErro(erro, QStringLiteral("A porta \"%1\" não é conhecida.").arg(nome));
        return nullptr;
    }
    if (destino.startsWith(QLatin1String("fila:"), Qt::CaseInsensitive)) {
        // Skips the 5 characters of "fila:", so "fila: caixa" leads to the queue "caixa".
        const QString fila = destino.mid(5).trimmed();
        const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
        if (fila.isEmpty() || lp.isEmpty()) {
            poeErro(erro, QStringLiteral("A fila de impressão \"%1\" não está disponível.").arg(fila));
            return nullptr;
        }
        return std::make_unique<TPortaFila>(lp, fila);
    }

    // A file port gathers what every operation wrote, one after the other.
    const QByteArray caminho = QFile::encodeName(destino);
    // O_NONBLOCK keeps the open from hanging on a serial line without carrier, O_NOCTTY keeps a
    // terminal from becoming the program's controlling one, and O_CLOEXEC keeps started programs
    // from inheriting the descriptor and its lock.
    const int fd = ::open(caminho.constData(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        poeErro(erro, QStringLiteral("%1: %2").arg(destino, QString::fromLocal8Bit(std::strerror(errno))));
        return nullptr;
    }
    // LOCK_NB makes a busy port fail at once instead of waiting. The lock belongs to this one
    // open, so a second Abrir of the same path in this program is refused too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        poeErro(erro, QStringLiteral("%1: a porta está em uso.").arg(destino));
        return nullptr;
    }
    // Writes wait for the device from here on.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (::isatty(fd)) {
        termios t{};
        if (::tcgetattr(fd, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(fd, TCSANOW, &t);
        }
    }
    return std::make_unique<TPortaArquivo>(fd);
}

void TPortaDispositivo::SetAbridorParaTestes(Abridor abridor)
{
    abridorTeste() = std::move(abridor);
}
