/*
 * Sends a print file to a thermal printer through a replaceable sender: EnviarTermicaOrcamento
 * calls the function set by DefineEnvioTermica or, while none is set, the built-in one that hands
 * the file to the device service.
 */
#include "sales/TermicaOrcamento.h"

#include <QDir>

#include "platform/DialogService.h"
#include "platform/Cursor.h"
#include "platform/IniFile.h"
#include "shell/ServicosDispositivos.h"

namespace termica_orcamento {

namespace {

bool envioPadrao(const QString& pCaminho, int iNumVia, const QString& sModeloImpressora, const QString& sPorta)
{
    const QString modelo = sModeloImpressora.trimmed();
    if (modelo != QLatin1String("1") && modelo != QLatin1String("2") && modelo != QLatin1String("3")) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... Modelo de impressora não informado. \rContate o Administrador do Sistema."));
        return false;
    }
    if (iNumVia != 1) ShowMessage(QStringLiteral("Destaque a 1ª VIA para prosseguir imprimindo a 2ª VIA."));
    const QString completo = QDir(ProgramFolder()).filePath(pCaminho);
    TServicosDispositivos& s = ServicosDispositivos();
    // Model "2" passes the check above but is not sent: the result is then false with no message,
    // as when the service has no ImprimirArquivo set.
    const bool enviado = modelo != QLatin1String("2") && s.ImprimirArquivo;
    if (enviado) s.ImprimirArquivo(sPorta, completo, modelo == QLatin1String("3"));
    BringApplicationToFront();
    return enviado;
}

EnvioTermica& envio()
{
    // Built on first use, so a sender can be set even during static initialisation.
    static EnvioTermica e;
    return e;
}

}  // namespace

bool EnviarTermicaOrcamento(const QString& pCaminho, int iNumVia, const QString& sModeloImpressora, const QString& sPorta)
{
    if (envio()) return envio()(pCaminho, iNumVia, sModeloImpressora, sPorta);
    return envioPadrao(pCaminho, iNumVia, sModeloImpressora, sPorta);
}

void DefineEnvioTermica(EnvioTermica e) { envio() = std::move(e); }

}  // namespace termica_orcamento
