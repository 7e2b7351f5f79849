// System, file and network routines.
#include "shell/util/uFuncoes.h"

#include "platform/IniFile.h"
#include "shell/util/HttpSimples.h"
#include "shell/util/VolumeLinux.h"
#include "platform/VersaoPrograma.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <atomic>
#include <malloc.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>
#include <arpa/inet.h>

namespace {

// Null until DefinirFonteChavesEdicao stores a function. PegarNomeModulo() reads it, and the
// atomic lets the two run on different threads.
std::atomic<ChavesEdicao (*)()> g_fonteChaves{nullptr};

}  // namespace

void LiberarMemoria()
{
    malloc_trim(0);
    // Events are pumped only on the application's own thread. Handlers can run inside this call,
    // so a caller must expect its windows and data to have changed when it returns.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents();
}

bool VerificarConexaoInternet(const QString& url)
{
    return VerificarConexaoInternet(url, ConfigInternetAtual().timeoutMs);
}

bool VerificarConexaoInternet(const QString& url, int timeoutMs)
{
    if (url.trimmed().isEmpty())
        return false;
    PedidoHttp pedido;
    pedido.url = url;
    pedido.timeoutMs = timeoutMs;
    pedido.apenasCabecalho = true;
    // An answer of some kind is enough here, whereas PegarIPExterno goes by the ok field.
    return ExecutarHttp(pedido).respondeu;
}

QString PegarIPExterno()
{
    const ConfigInternet cfg = ConfigInternetAtual();
    return PegarIPExterno(cfg.urlIPExterno, cfg.timeoutMs);
}

QString PegarIPExterno(const QString& url, int timeoutMs)
{
    // Failures come back as this text and not as an empty string, so callers have to compare with
    // it.
    static const QString erro = QStringLiteral("ERRO_IP");
    if (url.trimmed().isEmpty())
        return erro;
    PedidoHttp pedido;
    pedido.url = url;
    pedido.timeoutMs = timeoutMs;
    pedido.limiteCorpo = 64 * 1024;
    const RespostaHttp r = ExecutarHttp(pedido);
    if (!r.ok)
        return erro;
    QString ip;
    // Keeps digits and dots from the whole body, which drops markup and line ends. Other numbers
    // on the page run together with the address, and the pattern below then decides.
    for (char c : r.corpo)
        if ((c >= '0' && c <= '9') || c == '.')
            ip += QLatin1Char(c);
    ip = ip.trimmed();
    // A page that answers something else than an address is a failure too.
    static const QRegularExpression ipv4(
        QStringLiteral("^((25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)\\.){3}(25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)$"));
    return ipv4.match(ip).hasMatch() ? ip : erro;
}

QString PegarIPLocal()
{
    // The array starts zeroed and its last byte is held back from gethostname, so the name ends in
    // a null even when it fills the rest.
    char nome[256] = {};
    if (gethostname(nome, sizeof nome - 1) != 0)
        return QString();
    addrinfo dica{};
    // Limits the lookup to IPv4. The first entry found is the one returned, however many
    // interfaces the machine has.
    dica.ai_family = AF_INET;
    addrinfo* lista = nullptr;
    if (getaddrinfo(nome, nullptr, &dica, &lista) != 0 || !lista)
        return QString();
    QString r;
    for (addrinfo* a = lista; a; a = a->ai_next) {
        if (a->ai_family == AF_INET) {
            const auto* sin = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
            // The address is stored in network byte order, so its bytes read from first to last
            // are already in dotted order, whatever the processor's own order.
            const auto* b = reinterpret_cast<const unsigned char*>(&sin->sin_addr);
            r = QString::asprintf("%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
            break;
        }
    }
    freeaddrinfo(lista);
    return r;
}

QString PegarSerialVolume(const QString& unidade)
{
    const QString raiz = RaizDaUnidade(unidade);
    if (raiz.isEmpty())
        return QString();
    const std::optional<quint32> serial = SerialDoVolume(raiz);
    // Pads to eight hexadecimal digits, so 0x1A2B becomes "00001A2B". An unknown root or a volume
    // without a serial gives an empty string.
    return serial ? QStringLiteral("%1").arg(*serial, 8, 16, QLatin1Char('0')).toUpper() : QString();
}

QString PegarVersaoExe()
{
    // The version the application reports; the build's when none was set.
    QString versao = QCoreApplication::applicationVersion().trimmed();
    if (versao.isEmpty()) versao = VersaoDoPrograma();
    static const QRegularExpression forma(QStringLiteral("^\\d+(\\.\\d+){0,3}$"));
    if (!forma.match(versao).hasMatch())
        return QString();
    QStringList partes = versao.split(QLatin1Char('.'));
    while (partes.size() < 4)
        partes << QStringLiteral("0");
    return QString::asprintf("%d.%d.%d.%d", partes[0].toInt(), partes[1].toInt(), partes[2].toInt(),
                             partes[3].toInt());
}

QString PegarPastaSistema()
{
    return QStringLiteral("/usr/lib");
}

QString PastaDoArquivoPrograma(const QString& caminhoPrograma)
{
    QString c = caminhoPrograma;
    // Takes off the four characters of the Windows long-path prefix, which would otherwise stay in
    // the returned folder.
    if (c.startsWith(QStringLiteral("\\\\?\\")))
        c.remove(0, 4);
    // The later of the two separators wins, so mixed paths work: "C:\App/bin\x.exe" gives
    // "C:\App/bin\". With neither present both searches return -1 and the result is empty.
    const qsizetype corte = std::max(c.lastIndexOf(QLatin1Char('/')), c.lastIndexOf(QLatin1Char('\\')));
    if (corte < 0)
        return QString();
    const QChar separador = c.at(corte);
    QString pasta = c.left(corte + 1);
    if (!pasta.endsWith(separador))
        pasta += separador;
    return pasta;
}

QString PegarPastaPrograma()
{
    QString pasta = ProgramFolder();
    // An empty folder stays empty. Adding the slash to it would turn the names joined by callers
    // into paths at the root of the file system.
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta;
}

void DefinirFonteChavesEdicao(ChavesEdicao (*fonte)())
{
    g_fonteChaves.store(fonte);
}

QString PegarNomeModulo(const ChavesEdicao& c)
{
    // The order of these tests is the precedence: with both bModuloLoteamento and bModuloCRM set,
    // the name is KORVA_Lotes.
    if (c.bModuloLoteamento) return QStringLiteral("KORVA_Lotes");
    if (c.bModuloAutorizacoes) return QStringLiteral("Korva_Autoriza");
    if (c.bModuloEventos) return QStringLiteral("KORVA_Eventos");
    if (c.bModuloCRM) return QStringLiteral("Korva_CRM");
    if (c.bModuloVendas_Externas) return QStringLiteral("VENDAS EXTERNAS");
    if (c.bModuloImobiliaria) return QStringLiteral("KORVA_Imobiliaria");
    if (c.bModuloMesas) return QStringLiteral("KORVA_Mesa");
    if (c.bModuloClinica) return QStringLiteral("KORVA_Clinica");
    return QStringLiteral("KORVA");
}

QString PegarNomeModulo()
{
    // Loaded once, so the pointer tested is the pointer called even if another thread stores a new
    // one in between. Without a source, default-built keys choose the name.
    const auto fonte = g_fonteChaves.load();
    return PegarNomeModulo(fonte ? fonte() : ChavesEdicao{});
}
