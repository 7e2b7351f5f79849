// The connection check of the start-up and the remote database server, as plain
// functions over the program's main client data module (DMClient), and the network
// services they lean on, which the shell replaces with its own at start-up.
#pragma once

#include <functional>
#include <QString>

struct TConexaoRemotaServicos {
    // Whether the internet (the maker's site) can be reached now.
    std::function<bool()> VerificarConexaoInternet;
    // The external address from the machine data; "ERRO_IP" when unknown.
    std::function<QString()> IpExternoObj;
    // The external address from the outside what-is-my-IP pages; "ERRO_IP" when unknown.
    std::function<QString()> PegarIPExterno;
};

// The services in force. Until the shell sets them: the internet counts as reachable when
// the reference-database server answers on its port within its time-out, and the external
// address is unknown ("ERRO_IP").
TConexaoRemotaServicos& ConexaoRemotaServicos();
// Puts the defaults above back (tests).
void RestaurarConexaoRemotaServicos();

// DMClient->VerificarConexao() / Tratar_Conexao_Remota(); false when there is no DMClient.
bool VerificarConexao();
bool Tratar_Conexao_Remota();
// Whether DMClient uses the remote server (its bConexaoRemota_Usar).
bool ConexaoRemotaEmUso();

// A host name or address that may go into a connection string: letters, digits, dots,
// hyphens and underscores only, at most 253 characters, not starting with a dot or hyphen.
bool HostServidorValido(const QString& host);

// The texts of the remote-server warnings.
QString AvisoSemInternet();
QString AvisoFalhaAtualizarIP();
// The directory row of the CNPJ is published by another installation (or is missing).
QString AvisoPublicacaoRecusada(const QString& cnpj);
// The question before the station's database moves to the address the directory gives.
QString PerguntaNovoEnderecoServidor(const QString& novo, const QString& atual);

// Names of the remote-server section and its keys.
namespace ServidorRemoto {
inline const char* Secao = "SERVIDOR_REMOTO";
inline const char* Separador = "\n\r***ABAIXO REMOTO***";
// This installation's publication secret (protected under the installation key).
inline const char* SegredoPublicacao = "segredo_publicacao";
}
