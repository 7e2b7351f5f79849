// INI access and the settings read from INI files.
#include "shell/util/uFuncoes.h"

#include "platform/IniFile.h"
#include "platform/PrivateFile.h"

namespace {

const QString kSecaoInternet = QStringLiteral("Internet");

// A missing key and a key holding only blanks both end in padrao, because the read falls back to
// an empty string and the result is trimmed before the test.
QString lerOuPadrao(const TIniFile& ini, const QString& chave, const QString& padrao)
{
    const QString v = ini.ReadString(kSecaoInternet, chave, QString()).trimmed();
    return v.isEmpty() ? padrao : v;
}

}  // namespace

ConfigInternet LerConfigInternet(const QString& arquivoIni)
{
    const TIniFile ini(arquivoIni);
    ConfigInternet c;
    // Has to be read before urlSiteKorva, which takes this result as its own default.
    c.urlPortal = lerOuPadrao(ini, QStringLiteral("URL_PORTAL"), QStringLiteral("https://www.google.com.br/"));
    // Until the installation names the maker's site, the portal answers for it.
    c.urlSiteKorva = lerOuPadrao(ini, QStringLiteral("URL_SITE_KORVA"), c.urlPortal);
    c.urlIPExterno = lerOuPadrao(ini, QStringLiteral("URL_IP_EXTERNO"), QStringLiteral("https://api.ipify.org/"));
    c.urlEcoIP = lerOuPadrao(ini, QStringLiteral("URL_ECO_IP"), QString());
    const int limite = ini.ReadInteger(kSecaoInternet, QStringLiteral("TIMEOUT_MS"), 0);
    // Zero, a negative number or a missing key gives 10000. A value of 500 is kept, and 300000 is
    // cut to 120000.
    c.timeoutMs = limite > 0 ? std::min(limite, 120000) : 10000;
    return c;
}

ConfigInternet ConfigInternetAtual()
{
    // The file is read again on each call, with nothing cached here, so an edited setting counts
    // from the next call on.
    return LerConfigInternet(PegarPastaPrograma() + QStringLiteral("ConfigCaminhos.ini"));
}

int LerVersaoLocal()
{
    QString numero = LerValorIni(PegarPastaPrograma() + QStringLiteral("VersaoLocal.ini"), QStringLiteral("VersaoLocal"),
                                 QStringLiteral("Numero"));
    // The dots go before the conversion, so "2.5.1" becomes 251. Text that is empty, not a number
    // or too large for an int clears ok and yields 0.
    numero.remove(QLatin1Char('.'));
    numero = numero.trimmed();
    bool ok = false;
    const int v = numero.toInt(&ok);
    return ok ? v : 0;
}

QString LerNomeVersaoLocal()
{
    return LerValorIni(PegarPastaPrograma() + QStringLiteral("VersaoLocal.ini"), QStringLiteral("VersaoLocal"),
                       QStringLiteral("Nome"));
}
