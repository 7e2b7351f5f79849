/*
 * Passes a quote's thermal text to the sender in force, which is TImpTermica unless
 * DefineEnvioTermica has set another.
 */
#include "sales/printing/TermicaOrcamento.h"

#include "sales/printing/uImpTermica.h"

namespace termica_orcamento {

namespace {

// A local static is built at its first use, so a sender can be set however early.
EnvioTermica& envio()
{
    static EnvioTermica e;
    return e;
}

}  // namespace

bool EnviarTermicaOrcamento(const QString& pCaminho, int iNumVia, const QString& sModeloImpressora, const QString& sPorta)
{
    if (envio()) return envio()(pCaminho, iNumVia, sModeloImpressora, sPorta);
    return TImpTermica::EnviarArquivoParaTermica(pCaminho, iNumVia, sModeloImpressora, sPorta);
}

void DefineEnvioTermica(EnvioTermica e) { envio() = std::move(e); }

}  // namespace termica_orcamento
