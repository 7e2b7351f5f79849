// A SAT device for the tests: a shared library that exports the fifteen commands of a maker's
// library and answers in the device's reply form, the given session first. Control functions
// of its own script the answers and hand back each call's arguments. Every session's reply is
// kept for ConsultarNumeroSessao. Built a second time without ConsultarNumeroSessao.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::string, std::string> roteiro;         // command → reply after the session number
std::map<std::int32_t, std::string> respostas;      // session → its reply
std::vector<std::string> chamadas;                  // one line per call: name and arguments
std::string ultimaResposta, textoChamada;
std::vector<std::int32_t> desvios;                  // sessions the next replies go out under

// The session the reply goes out under: the next one queued, or the one asked.
std::string SessaoDaResposta(std::int32_t sessao)
{
    if (desvios.empty())
        return std::to_string(sessao);
    const std::int32_t d = desvios.front();
    desvios.erase(desvios.begin());
    return std::to_string(d);
}

std::string Texto(const char* s)
{
    return s ? std::string(s) : std::string("<nulo>");
}

// The arguments of one call, separated by the unit separator.
template <class... A>
const char* Responde(const char* comando, std::int32_t sessao, const A&... argumentos)
{
    std::string linha = comando;
    ((linha += '\x1f', linha += argumentos), ...);
    chamadas.push_back(linha);
    const auto r = roteiro.find(comando);
    const std::string resto = r != roteiro.end() ? r->second : std::string("99999|Comando sem roteiro|||");
    respostas[sessao] = std::to_string(sessao) + "|" + resto;
    ultimaResposta = SessaoDaResposta(sessao) + "|" + resto;
    return ultimaResposta.c_str();
}

std::string N(std::int32_t v)
{
    return std::to_string(v);
}

}  // namespace

#define DUBLE_EXPORTA extern "C" __attribute__((visibility("default")))

// ---- control ------------------------------------------------------------------------------

// What follows the session number in the replies to `comando`.
DUBLE_EXPORTA void DubleSAT_Roteiro(const char* comando, const char* resto)
{
    roteiro[Texto(comando)] = Texto(resto);
}

// The next reply (each call queues one more) goes out under `sessao` instead of the session
// asked, while the device keeps it under the right one: a reply the program sees as another
// session's.
DUBLE_EXPORTA void DubleSAT_Desvia(std::int32_t sessao)
{
    desvios.push_back(sessao);
}

DUBLE_EXPORTA void DubleSAT_Limpa()
{
    desvios.clear();
    roteiro.clear();
    respostas.clear();
    chamadas.clear();
}

DUBLE_EXPORTA std::int32_t DubleSAT_NumeroDeChamadas()
{
    return std::int32_t(chamadas.size());
}

// Call `i` (from 0): the command's name and its arguments, separated by 0x1F.
DUBLE_EXPORTA const char* DubleSAT_Chamada(std::int32_t i)
{
    textoChamada = i >= 0 && std::size_t(i) < chamadas.size() ? chamadas[std::size_t(i)] : std::string();
    return textoChamada.c_str();
}

// ---- the fifteen commands ------------------------------------------------------------------

DUBLE_EXPORTA const char* AssociarAssinatura(std::int32_t s, const char* cod, const char* cnpj, const char* assinatura)
{
    return Responde("AssociarAssinatura", s, N(s), Texto(cod), Texto(cnpj), Texto(assinatura));
}

DUBLE_EXPORTA const char* AtivarSAT(std::int32_t s, std::int32_t sub, const char* cod, const char* cnpj, std::int32_t uf)
{
    return Responde("AtivarSAT", s, N(s), N(sub), Texto(cod), Texto(cnpj), N(uf));
}

DUBLE_EXPORTA const char* AtualizarSoftwareSAT(std::int32_t s, const char* cod)
{
    return Responde("AtualizarSoftwareSAT", s, N(s), Texto(cod));
}

DUBLE_EXPORTA const char* BloquearSAT(std::int32_t s, const char* cod)
{
    return Responde("BloquearSAT", s, N(s), Texto(cod));
}

DUBLE_EXPORTA const char* CancelarUltimaVenda(std::int32_t s, const char* cod, const char* chave, const char* dados)
{
    return Responde("CancelarUltimaVenda", s, N(s), Texto(cod), Texto(chave), Texto(dados));
}

DUBLE_EXPORTA const char* ComunicarCertificadoICPBRASIL(std::int32_t s, const char* cod, const char* certificado)
{
    return Responde("ComunicarCertificadoICPBRASIL", s, N(s), Texto(cod), Texto(certificado));
}

DUBLE_EXPORTA const char* ConfigurarInterfaceDeRede(std::int32_t s, const char* cod, const char* dados)
{
    return Responde("ConfigurarInterfaceDeRede", s, N(s), Texto(cod), Texto(dados));
}

#ifndef DUBLE_SEM_CONSULTAR_NUMERO_SESSAO
// The kept reply of that session, or 11003 when the device has none.
DUBLE_EXPORTA const char* ConsultarNumeroSessao(std::int32_t s, const char* cod, std::int32_t consultada)
{
    chamadas.push_back(std::string("ConsultarNumeroSessao\x1f") + N(s) + '\x1f' + Texto(cod) + '\x1f' + N(consultada));
    const auto r = respostas.find(consultada);
    if (r == respostas.end())
        ultimaResposta = SessaoDaResposta(s) + "|11003|Sessão não existe|||";
    else if (!desvios.empty())
        ultimaResposta = SessaoDaResposta(s) + r->second.substr(r->second.find('|'));
    else
        ultimaResposta = r->second;
    return ultimaResposta.c_str();
}
#endif

DUBLE_EXPORTA const char* ConsultarSAT(std::int32_t s)
{
    return Responde("ConsultarSAT", s, N(s));
}

DUBLE_EXPORTA const char* ConsultarStatusOperacional(std::int32_t s, const char* cod)
{
    return Responde("ConsultarStatusOperacional", s, N(s), Texto(cod));
}

DUBLE_EXPORTA const char* DesbloquearSAT(std::int32_t s, const char* cod)
{
    return Responde("DesbloquearSAT", s, N(s), Texto(cod));
}

DUBLE_EXPORTA const char* EnviarDadosVenda(std::int32_t s, const char* cod, const char* dados)
{
    return Responde("EnviarDadosVenda", s, N(s), Texto(cod), Texto(dados));
}

DUBLE_EXPORTA const char* ExtrairLogs(std::int32_t s, const char* cod)
{
    return Responde("ExtrairLogs", s, N(s), Texto(cod));
}

DUBLE_EXPORTA const char* TesteFimAFim(std::int32_t s, const char* cod, const char* dados)
{
    return Responde("TesteFimAFim", s, N(s), Texto(cod), Texto(dados));
}

DUBLE_EXPORTA const char* TrocarCodigoDeAtivacao(std::int32_t s, const char* cod, std::int32_t opcao, const char* novo,
                                                 const char* confirmacao)
{
    return Responde("TrocarCodigoDeAtivacao", s, N(s), Texto(cod), N(opcao), Texto(novo), Texto(confirmacao));
}
