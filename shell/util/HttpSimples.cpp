/*
 * Performs one request on a fresh libcurl handle and turns the outcome into a RespostaHttp.
 * ExecutarHttp sets the options, then libcurl hands each piece of the body to receber, which
 * appends it to the answer through Recepcao. No handle is kept, so cookies and open connections do
 * not carry over between calls.
 */
#include "shell/util/HttpSimples.h"

#include <curl/curl.h>
#include <mutex>

namespace {

struct Recepcao {
    QByteArray* corpo;
    qsizetype limite;
    bool excedeu = false;
};

size_t receber(char* dados, size_t tamanho, size_t n, void* user)
{
    auto* r = static_cast<Recepcao*>(user);
    const size_t total = tamanho * n;
    // Tested before appending, so the body stays within the limit: with 65536 allowed and 65000
    // held, a piece of 536 bytes fits and one of 537 ends the transfer.
    if (r->corpo->size() + qsizetype(total) > r->limite) {
        r->excedeu = true;
        return 0;  // aborts the transfer
    }
    r->corpo->append(dados, qsizetype(total));
    return total;
}

void iniciarCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

RespostaHttp ExecutarHttp(const PedidoHttp& pedido)
{
    RespostaHttp resposta;
    iniciarCurl();
    CURL* curl = curl_easy_init();
    if (!curl) {
        resposta.erro = QStringLiteral("cliente HTTP indisponível");
        return resposta;
    }
    const QByteArray url = pedido.url.trimmed().toUtf8();
    const QByteArray agente = pedido.agente.toUtf8();
    Recepcao recepcao{&resposta.corpo, pedido.limiteCorpo};
    char erro[CURL_ERROR_SIZE] = {};
    // libcurl takes a total timeout of 0 as no limit, so 0 or a negative value becomes 1 ms.
    const long limite = std::max(1, pedido.timeoutMs);

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limite);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limite);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, pedido.maxRedirecionamentos > 0 ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, long(pedido.maxRedirecionamentos));
    curl_easy_setopt(curl, CURLOPT_NOBODY, pedido.apenasCabecalho ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, receber);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &recepcao);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, erro);
    // The proxy of the environment is used, never for this computer's own addresses.
    QByteArray semProxy = qgetenv("no_proxy");
    if (semProxy.isEmpty())
        semProxy = qgetenv("NO_PROXY");
    // Setting the option overrides the environment's list, so that list is carried over and the
    // local names are added to it.
    semProxy += QByteArray(semProxy.isEmpty() ? "" : ",") + "localhost,127.0.0.1,::1";
    curl_easy_setopt(curl, CURLOPT_NOPROXY, semProxy.constData());
    if (!agente.isEmpty())
        curl_easy_setopt(curl, CURLOPT_USERAGENT, agente.constData());

    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &resposta.status);
    curl_easy_cleanup(curl);

    // excedeu decides the message first, because libcurl reports the aborted write only as a write
    // error.
    if (rc != CURLE_OK || recepcao.excedeu) {
        resposta.erro = recepcao.excedeu ? QStringLiteral("resposta grande demais")
                                         : QString::fromUtf8(erro[0] ? erro : curl_easy_strerror(rc));
        resposta.respondeu = false;
        return resposta;
    }
    resposta.respondeu = resposta.status > 0;
    // A 404 arrives with CURLE_OK: respondeu is true, ok is false and erro stays empty. A 302 that
    // is not followed counts as ok.
    resposta.ok = resposta.status > 0 && resposta.status < 400;
    return resposta;
}
