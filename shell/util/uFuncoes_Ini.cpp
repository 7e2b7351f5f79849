// INI access and the settings read from INI files.
#include "shell/util/uFuncoes.h"

namespace {

ConfigInternet padraoInternet()
{
    ConfigInternet c;
    c.urlSiteKorva = QStringLiteral("https://www.korva.com.br/");
    c.urlPortal = QStringLiteral("https://www.google.com.br/");
    c.urlIPExterno = QStringLiteral("https://api.ipify.org/");
    c.urlEcoIP = QString();
    c.timeoutMs = 10000;
    return c;
}

}  // namespace

ConfigInternet LerConfigInternet(const QString& arquivoIni)
{
    Q_UNUSED(arquivoIni);
    return padraoInternet();
}

ConfigInternet ConfigInternetAtual()
{
    return LerConfigInternet(PegarPastaPrograma() + QStringLiteral("ConfigCaminhos.ini"));
}
