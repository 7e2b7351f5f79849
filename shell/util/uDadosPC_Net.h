// Facts about this computer and its network addresses. A plain object without
// state: create it, ask one question, drop it.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class TDadosPC_Net {
public:
    // The computer's name, at most 31 characters; empty when it cannot be read.
    QString Computador() const;
    // The logged-on user's name, at most 256 characters; empty when it cannot be read.
    QString Usuario() const;
    // The temporary folder with its final separator, at most 260 characters.
    QString PastaTemp() const;
    // The local IPv4 address of the first network interface that is up and not the
    // loopback; empty when there is none.
    QString IpLocal() const;
    // The external address that the address-echo page sees (the second ";" field of
    // its answer); "ERRO_IP" on any failure of the request.
    QString IpExterno() const;
    QString IpExterno(const QString& url, int timeoutMs) const;
    // The third field of the same answer (the reverse name); failures are raised
    // as std::runtime_error.
    QString IpReverso() const;
    QString IpReverso(const QString& url, int timeoutMs) const;
    // The network card's hardware address "AA-BB-CC-DD-EE-FF"; empty when it cannot
    // be determined.
    QString MAC() const;
    // Volume serial of the drive as 8 upper-case hexadecimal digits; empty on an error.
    QString SeriaDiscoC(const QString& fDisco) const;
    // Total, free and used bytes of the drive named by the first character of fDisco
    // (a path beginning with "/" names its own volume); 0 on an error.
    int64_t TamanhoDisco(const QString& fDisco) const;
    int64_t TamanhoDiscoLivre(const QString& fDisco) const;
    int64_t TamanhoDiscoOcupado(const QString& fDisco) const;

    // A time-based identifier whose last six bytes are the network card's address.
    // Status 0 when it is globally unique; RPC_S_UUID_LOCAL_ONLY when no card was
    // found and the node bytes are random.
    struct IdentificadorSequencial {
        long status = -1;
        std::array<uint8_t, 16> bytes{};
    };
    static constexpr long RPC_S_UUID_LOCAL_ONLY = 1824;
    static IdentificadorSequencial UuidCreateSequential();
    // The hardware address from two identifiers: both made with status 0 and equal
    // node bytes, else empty.
    static QString MACDeIdentificadores(const IdentificadorSequencial& a, const IdentificadorSequencial& b);
    // The identifier maker that MAC() calls (replaceable for checks); nullptr
    // restores the system's.
    static void DefinirGeradorIdentificador(std::function<IdentificadorSequencial()> gerador);

    // The second (campo 1) or third (campo 2) ";" field of an address-echo answer;
    // empty when the answer has too few separators.
    static QString CampoDaResposta(const QString& resposta, int campo);
};
