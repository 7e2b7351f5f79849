/*
 * Collects facts about this computer and its connection: names, folders, addresses, disk sizes and
 * a hardware address. The external address and the reverse field are cut by CampoDaResposta out of
 * a semicolon-separated HTTP answer that respostaDoEco fetches. MAC takes a longer way: it asks
 * UuidCreateSequential for two time-based identifiers and reads the card address from their last
 * six bytes. The replaceable identifier maker is state shared by the whole process, so a mutex
 * guards it.
 */
#include "shell/util/uDadosPC_Net.h"

#include "shell/util/HttpSimples.h"
#include "shell/util/VolumeLinux.h"
#include "shell/util/uFuncoes.h"

#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QRandomGenerator>

#include <chrono>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

namespace {

const char* const kAgente =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.2; SV1; .NET CLR 1.1.4322; InfoPath.1)";

std::mutex g_mutexGerador;
std::function<TDadosPC_Net::IdentificadorSequencial()> g_gerador;

// *falhou tells whether the returned text is the body or an error message, so callers must test it
// before cutting fields. A status of 400 or more carries no transport error, and its message is
// then the number, such as HTTP 404.
QString respostaDoEco(const QString& url, int timeoutMs, bool* falhou)
{
    PedidoHttp pedido;
    pedido.url = url;
    pedido.timeoutMs = timeoutMs;
    pedido.agente = QString::fromLatin1(kAgente);
    pedido.maxRedirecionamentos = 200;
    pedido.limiteCorpo = 64 * 1024;
    if (url.trimmed().isEmpty()) {
        *falhou = true;
        return QStringLiteral("endereço da página de eco não configurado");
    }
    const RespostaHttp r = ExecutarHttp(pedido);
    if (!r.ok) {
        *falhou = true;
        return r.erro.isEmpty() ? QStringLiteral("HTTP %1").arg(r.status) : r.erro;
    }
    *falhou = false;
    return QString::fromUtf8(r.corpo);
}

// Hardware address of the network card, as the identifier maker takes it: the first
// Ethernet interface by index, physical cards before virtual ones, loopback and
// all-zero addresses skipped.
std::optional<std::array<uint8_t, 6>> enderecoDaPlaca()
{
    struct Candidata { int indice; bool fisica; std::array<uint8_t, 6> mac; };
    std::vector<Candidata> lista;
    const QDir dir(QStringLiteral("/sys/class/net"));
    for (const QString& nome : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const QString base = dir.filePath(nome) + QLatin1Char('/');
        // A file that cannot be opened reads as empty text, so the interface then fails the type
        // or address test and is skipped.
        auto ler = [&](const char* arquivo) {
            QFile f(base + QLatin1String(arquivo));
            return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
        };
        if (ler("type") != QStringLiteral("1"))  // ARPHRD_ETHER
            continue;
        const QStringList partes = ler("address").split(QLatin1Char(':'));
        if (partes.size() != 6)
            continue;
        std::array<uint8_t, 6> mac{};
        bool ok = true, zero = true;
        for (int i = 0; i < 6 && ok; ++i) {
            mac[i] = uint8_t(partes[i].toUInt(&ok, 16));
            zero = zero && mac[i] == 0;
        }
        if (!ok || zero)
            continue;
        lista.push_back({ler("ifindex").toInt(), QFileInfo::exists(base + QStringLiteral("device")), mac});
    }
    if (lista.empty())
        return std::nullopt;
    std::sort(lista.begin(), lista.end(), [](const Candidata& a, const Candidata& b) {
        // A physical card with index 5 comes before a virtual one with index 2; within one kind
        // the lower index wins.
        return a.fisica != b.fisica ? a.fisica : a.indice < b.indice;
    });
    return lista.front().mac;
}

TDadosPC_Net::IdentificadorSequencial gerarIdentificador()
{
    TDadosPC_Net::IdentificadorSequencial id;
    // Time in 100-ns steps since 15 October 1582, as time-based identifiers count it.
    using namespace std::chrono;
    const uint64_t t = uint64_t(duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100)
                       + 0x01B21DD213814000ULL;
    static std::atomic<uint64_t> ultimo{0};
    uint64_t marca = t;
    uint64_t anterior = ultimo.load();
    // Each mark must exceed the last one, even when the clock stands still or goes back: with 1000
    // in ultimo and t at 1000, the mark becomes 1001. If another thread stores first, the failed
    // exchange reloads anterior and the test is repeated.
    do {
        if (marca <= anterior) marca = anterior + 1;
    } while (!ultimo.compare_exchange_weak(anterior, marca));
    // Drawn once per run, so that identifiers of two runs are unlikely to coincide even when their
    // marks do.
    static const uint16_t sequencia = uint16_t(QRandomGenerator::system()->generate() & 0x3FFF);

    const uint32_t baixo = uint32_t(marca);
    const uint16_t meio = uint16_t(marca >> 32);
    // The version takes the top four bits, leaving twelve for the highest part of the time.
    const uint16_t alto = uint16_t((marca >> 48) & 0x0FFF) | 0x1000;  // version 1
    auto& b = id.bytes;
    b[0] = uint8_t(baixo >> 24); b[1] = uint8_t(baixo >> 16); b[2] = uint8_t(baixo >> 8); b[3] = uint8_t(baixo);
    b[4] = uint8_t(meio >> 8); b[5] = uint8_t(meio);
    b[6] = uint8_t(alto >> 8); b[7] = uint8_t(alto);
    // sequencia >> 8 is at most 0x3F, so this byte lies between 0x80 and 0xBF and its two leading
    // bits keep marking the variant.
    b[8] = uint8_t(0x80 | (sequencia >> 8)); b[9] = uint8_t(sequencia);
    if (const auto mac = enderecoDaPlaca()) {
        std::copy(mac->begin(), mac->end(), b.begin() + 10);
        id.status = 0;
    } else {
        for (int i = 10; i < 16; ++i)
            b[i] = uint8_t(QRandomGenerator::system()->generate());
        b[10] |= 0x01;  // a random node is marked as multicast
        // This status makes MACDeIdentificadores give empty text instead of presenting random
        // bytes as a card address.
        id.status = TDadosPC_Net::RPC_S_UUID_LOCAL_ONLY;
    }
    return id;
}

QString pastaDaUnidade(const QString& fDisco)
{
    if (fDisco.startsWith(QLatin1Char('/')))
        return fDisco;
    // Only the first letter is passed on, so "C", "C:" and "C:\dados" all lead to the same root.
    return fDisco.isEmpty() ? QString() : RaizDaUnidade(fDisco.left(1));
}

}  // namespace

QString TDadosPC_Net::Computador() const
{
    char nome[256] = {};
    // One byte less than the buffer is offered, so a name that fills it still ends in a zero.
    if (gethostname(nome, sizeof nome - 1) != 0)
        return QString();
    return QString::fromLocal8Bit(nome).left(31);
}

QString TDadosPC_Net::Usuario() const
{
    QString nome;
    // The account is that of the effective user; the USER variable serves only when no name is
    // found for it.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        nome = QString::fromLocal8Bit(pw->pw_name);
    if (nome.isEmpty())
        nome = qEnvironmentVariable("USER");
    return nome.left(256);
}

QString TDadosPC_Net::PastaTemp() const
{
    QString p = QDir::tempPath();
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p.left(260);
}

QString TDadosPC_Net::IpLocal() const
{
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        const auto f = nic.flags();
        if (!(f & QNetworkInterface::IsUp) || (f & QNetworkInterface::IsLoopBack))
            continue;
        // The first match wins, so with several active cards the result follows the order in which
        // Qt lists them.
        for (const QNetworkAddressEntry& e : nic.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol && !e.ip().isLoopback())
                return e.ip().toString();
    }
    return QString();
}

// Fields count from 0 and each must be closed by a semicolon: in "a;b;c;" field 1 is "b", while in
// "a;b" it is empty because nothing closes it.
QString TDadosPC_Net::CampoDaResposta(const QString& resposta, int campo)
{
    QString resto = resposta;
    for (int i = 0; i < campo; ++i) {
        const qsizetype p = resto.indexOf(QLatin1Char(';'));
        if (p < 0)
            return QString();
        resto = resto.mid(p + 1);
    }
    const qsizetype p = resto.indexOf(QLatin1Char(';'));
    return p < 0 ? QString() : resto.left(p);
}

QString TDadosPC_Net::IpExterno() const
{
    const ConfigInternet cfg = ConfigInternetAtual();
    return IpExterno(cfg.urlEcoIP, cfg.timeoutMs);
}

QString TDadosPC_Net::IpExterno(const QString& url, int timeoutMs) const
{
    bool falhou = false;
    const QString resposta = respostaDoEco(url, timeoutMs, &falhou);
    // A failed request gives ERRO_IP and an answer without the field gives empty text; callers
    // have to tell both from an address.
    return falhou ? QStringLiteral("ERRO_IP") : CampoDaResposta(resposta, 1);
}

QString TDadosPC_Net::IpReverso() const
{
    const ConfigInternet cfg = ConfigInternetAtual();
    return IpReverso(cfg.urlEcoIP, cfg.timeoutMs);
}

QString TDadosPC_Net::IpReverso(const QString& url, int timeoutMs) const
{
    bool falhou = false;
    const QString resposta = respostaDoEco(url, timeoutMs, &falhou);
    // Unlike in IpExterno, a failure is thrown, with the message that respostaDoEco returned in
    // place of the body.
    if (falhou)
        throw std::runtime_error(QStringLiteral("Falha ao consultar o endereço externo: %1")
                                     .arg(resposta).toStdString());
    return CampoDaResposta(resposta, 2);
}

TDadosPC_Net::IdentificadorSequencial TDadosPC_Net::UuidCreateSequential()
{
    // Copied under the lock and called after its release, so a slow maker does not hold the mutex
    // and one that calls DefinirGeradorIdentificador does not deadlock. An empty function selects
    // the built-in maker.
    std::function<IdentificadorSequencial()> g;
    {
        std::lock_guard lock(g_mutexGerador);
        g = g_gerador;
    }
    return g ? g() : gerarIdentificador();
}

void TDadosPC_Net::DefinirGeradorIdentificador(std::function<IdentificadorSequencial()> gerador)
{
    std::lock_guard lock(g_mutexGerador);
    g_gerador = std::move(gerador);
}

QString TDadosPC_Net::MACDeIdentificadores(const IdentificadorSequencial& a, const IdentificadorSequencial& b)
{
    if (a.status != 0 || b.status != 0)
        return QString();
    // Two identifiers made on the same card share the node bytes; differing ones give no address.
    // Each byte becomes two upper-case digits, so 0x0A followed by 0x1B reads 0A-1B.
    if (!std::equal(a.bytes.begin() + 10, a.bytes.end(), b.bytes.begin() + 10))
        return QString();
    QStringList grupos;
    for (int i = 10; i < 16; ++i)
        grupos << QStringLiteral("%1").arg(a.bytes[i], 2, 16, QLatin1Char('0')).toUpper();
    return grupos.join(QLatin1Char('-'));
}

QString TDadosPC_Net::MAC() const
{
    const IdentificadorSequencial a = UuidCreateSequential();
    const IdentificadorSequencial b = UuidCreateSequential();
    return MACDeIdentificadores(a, b);
}

QString TDadosPC_Net::SeriaDiscoC(const QString& fDisco) const
{
    return PegarSerialVolume(fDisco);
}

int64_t TDadosPC_Net::TamanhoDisco(const QString& fDisco) const
{
    const QString pasta = pastaDaUnidade(fDisco);
    // An unknown drive gives 0, the same as a volume whose size cannot be read.
    if (pasta.isEmpty())
        return 0;
    return TamanhoVolume(pasta).value_or(0);
}

int64_t TDadosPC_Net::TamanhoDiscoLivre(const QString& fDisco) const
{
    const QString pasta = pastaDaUnidade(fDisco);
    if (pasta.isEmpty())
        return 0;
    return LivreVolume(pasta).value_or(0);
}

int64_t TDadosPC_Net::TamanhoDiscoOcupado(const QString& fDisco) const
{
    // Blocks reserved for the system are not free to the user and so count as occupied: of 100
    // units with 5 reserved and 60 available, the result is 40.
    return TamanhoDisco(fDisco) - TamanhoDiscoLivre(fDisco);
}
