// The SAT network settings.
#include "sat/Rede.h"

#include "nfe/model/Conversao.h"
#include "sat/CFeComum.h"

namespace Rede_detail {

// Text codes paired with their values; both conversion directions below use the same table. The
// first entry is the answer for unknown text, so reordering the table changes that fallback.
const TParEnumerado<TTipoInterface> kInterfaces[] = {{"ETHE", infETHE}, {"WIFI", infWIFI}};
// The empty text comes first as the code of an open network, so it is recognised as a valid code
// and also serves as the fallback.
const TParEnumerado<TSegSemFio> kSeguranca[] = {{"", segNONE},
                                                {"WEP", segWEP},
                                                {"WPA", segWPA},
                                                {"WPA2", segWPA2},
                                                {"WPAPERSONAL", segWPA_PERSONAL},
                                                {"WPAENTERPRISE", segWPA_ENTERPRISE}};
// The spelling here is what the document gets, mixed case included; reading accepts other letter
// case.
const TParEnumerado<TTipoLan> kLans[] = {{"DHCP", lanDHCP}, {"PPPoE", lanPPPoE}, {"IPFIX", lanIPFIX}};

}  // namespace Rede_detail

QString TipoInterfaceToStr(TTipoInterface t)
{
    return EnumeradoToStr(t, Rede_detail::kInterfaces);
}

TTipoInterface StrToTipoInterface(bool& ok, const QString& s)
{
    return StrToEnumerado(ok, s, Rede_detail::kInterfaces);
}

QString SegSemFioToStr(TSegSemFio t)
{
    return EnumeradoToStr(t, Rede_detail::kSeguranca);
}

// Empty text and an unknown code both give segNONE; only ok tells them apart, true for the first
// and false for the second.
TSegSemFio StrToSegSemFio(bool& ok, const QString& s)
{
    return StrToEnumerado(ok, s, Rede_detail::kSeguranca);
}

QString TipoLanToStr(TTipoLan t)
{
    return EnumeradoToStr(t, Rede_detail::kLans);
}

TTipoLan StrToTipoLan(bool& ok, const QString& s)
{
    return StrToEnumerado(ok, s, Rede_detail::kLans);
}

// Puts the defaults in place for the constructor and for TRedeR::LerXml. A new field must be reset
// here as well, or a document that lacks its tag would leave the previous network's value in the
// model.
void TRede::Clear()
{
    tipoInter = infETHE;
    SSID.clear();
    seg = segNONE;
    codigo.clear();
    tipoLan = lanDHCP;
    lanIP.clear();
    lanMask.clear();
    lanGW.clear();
    lanDNS1.clear();
    lanDNS2.clear();
    usuario.clear();
    senha.clear();
    proxy = 0;
    proxy_ip.clear();
    proxy_porta = 0;
    proxy_user.clear();
    proxy_senha.clear();
}

// Runs a temporary writer over this object and returns its text as UTF-8, matching the
// declaration. The text comes back even when alerts arose; a caller that needs to know runs TRedeW
// itself and looks at the result of GerarXml.
QByteArray TRede::GetXMLString() const
{
    TRedeW w(this);
    // Also makes the writer put a line break after the declaration. The options must be set before
    // GerarXml, which reads them while writing.
    w.Gerador.Opcoes.IdentarXML = true;
    w.Gerador.Opcoes.TamanhoIdentacao = 3;
    // A network's name and pass phrase go as typed: an accent or a second blank folded away
    // would name another network or give a wrong key.
    w.Gerador.Opcoes.RetirarAcentos = false;
    w.Gerador.Opcoes.RetirarEspacos = false;
    w.GerarXml();
    return w.Gerador.ArquivoFormatoXML.toUtf8();
}

// Turns the bytes into text, hands it to the reader and lets LerXml overwrite this object. The
// reader needs its text before LerXml is called.
void TRede::SetXMLString(const QByteArray& AValue)
{
    TRedeR r(this);
    r.Leitor.Arquivo = cfe_comum::TextoDoXML(AValue);
    r.LerXml();
}

// Reads the file before touching the model, then brings its line ends to CR LF, whether they were
// LF or CR LF, and loads the result through SetXMLString.
bool TRede::LoadFromFile(const QString& AFileName)
{
    const QByteArray bytes = cfe_comum::LeArquivo(AFileName);
    QList<QByteArray> linhas = bytes.split('\n');
    for (QByteArray& l : linhas)
        if (l.endsWith('\r')) l.chop(1);
    // A file that ends in a line break yields an empty last piece when split. Dropping it means
    // that lines a and b, with or without a final break, load as the same text.
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    SetXMLString(linhas.join("\r\n"));
    return true;
}

// Splits the document into lines and writes each with CR LF, the last one included.
bool TRede::SaveToFile(const QString& AFileName, bool) const
{
    QList<QByteArray> linhas = GetXMLString().split('\n');
    QByteArray texto;
    // The text already holds CR LF, at least after the declaration. Cutting the CR here prevents a
    // doubled one when the line end is added again below.
    for (QByteArray& l : linhas)
        if (l.endsWith('\r')) l.chop(1);
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    for (const QByteArray& l : linhas) texto += l + "\r\n";
    cfe_comum::GravaArquivo(AFileName, texto);
    return true;
}

// Writes the config group from the model, leaving out the fields that do not apply to the chosen
// interface, LAN type and proxy mode. Values of a mode not in use stay in the model but do not
// reach the document.
bool TRedeW::GerarXml()
{
    const TRede& r = *Rede;
    TGerador& g = Gerador;
    g.LayoutArquivoTXT.clear();
    // Assigned, not appended: it discards the text of an earlier run and puts the declaration
    // ahead of the first group.
    g.ArquivoFormatoXML = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    if (g.Opcoes.IdentarXML) g.ArquivoFormatoXML += QStringLiteral("\r\n");
    g.ArquivoFormatoTXT.clear();
    g.wGrupo(QStringLiteral("config"));
    g.wCampo(tcStr, QStringLiteral("C01"), QStringLiteral("tipoInter"), 1, 4, 1, TipoInterfaceToStr(r.tipoInter),
             QStringLiteral("Tipo de interface de rede utilizada pelo Equipamento"));
    // With a cable interface the three wireless fields are skipped, even if the model still holds
    // an SSID and a key.
    if (r.tipoInter == infWIFI) {
        g.wCampo(tcStr, QStringLiteral("C02"), QStringLiteral("SSID"), 1, 32, 0, r.SSID,
                 QStringLiteral("Nome da rede sem fio do estabelecimento"));
        g.wCampo(tcStr, QStringLiteral("C03"), QStringLiteral("seg"), 1, 25, 0, SegSemFioToStr(r.seg),
                 QStringLiteral("Se a rede sem fio possui algum tipo de segurança"));
        g.wCampo(tcStr, QStringLiteral("C04"), QStringLiteral("codigo"), 1, 64, 0, r.codigo,
                 QStringLiteral("Frase ou chave de acesso à rede sem fio"));
    }
    g.wCampo(tcStr, QStringLiteral("C05"), QStringLiteral("tipoLan"), 1, 8, 1, TipoLanToStr(r.tipoLan),
             QStringLiteral("Tipo de Rede LAN utilizada"));
    if (r.tipoLan == lanPPPoE) {
        g.wCampo(tcStr, QStringLiteral("C11"), QStringLiteral("usuario"), 1, 64, 0, r.usuario,
                 QStringLiteral("Se a rede necessitar de usuário para obtenção do endereço IP"));
        g.wCampo(tcStr, QStringLiteral("C12"), QStringLiteral("senha"), 1, 64, 0, r.senha,
                 QStringLiteral("Se a rede necessitar de senha para obtenção do endereço IP"));
    }
    // The fixed address fields and the PPPoE credentials above exclude each other, and DHCP writes
    // neither block.
    if (r.tipoLan == lanIPFIX) {
        g.wCampo(tcStr, QStringLiteral("C06"), QStringLiteral("lanIP"), 1, 15, 0, r.lanIP, QStringLiteral("Endereço IP"));
        g.wCampo(tcStr, QStringLiteral("C07"), QStringLiteral("lanMask"), 1, 15, 0, r.lanMask, QStringLiteral("Máscara de sub-rede"));
        g.wCampo(tcStr, QStringLiteral("C08"), QStringLiteral("lanGW"), 1, 15, 0, r.lanGW, QStringLiteral("Gateway Padrão"));
        g.wCampo(tcStr, QStringLiteral("C09"), QStringLiteral("lanDNS1"), 1, 15, 0, r.lanDNS1, QStringLiteral("DNS preferencial"));
        g.wCampo(tcStr, QStringLiteral("C10"), QStringLiteral("lanDNS2"), 1, 15, 0, r.lanDNS2, QStringLiteral("DNS alternativo"));
    }
    g.wCampo(tcInt, QStringLiteral("C13"), QStringLiteral("proxy"), 1, 1, 1, r.proxy,
             QStringLiteral("0= Não usa proxy, 1= Proxy com configuração, 2= Proxy transparente"));
    // Modes 1 and 2 both write the proxy fields; 0 ends the document after the mode.
    if (r.proxy > 0) {
        g.wCampo(tcStr, QStringLiteral("C14"), QStringLiteral("proxy_ip"), 1, 15, 0, r.proxy_ip,
                 QStringLiteral("Endereço IP do Servidor Proxy"));
        g.wCampo(tcInt, QStringLiteral("C15"), QStringLiteral("proxy_porta"), 1, 5, 0, r.proxy_porta,
                 QStringLiteral("Porta TCP do Servidor Proxy"));
        g.wCampo(tcStr, QStringLiteral("C16"), QStringLiteral("proxy_user"), 1, 64, 0, r.proxy_user,
                 QStringLiteral("Se o proxy necessitar de usuário para navegação"));
        g.wCampo(tcStr, QStringLiteral("C17"), QStringLiteral("proxy_senha"), 1, 64, 0, r.proxy_senha,
                 QStringLiteral("Se o proxy necessitar de senha para navegação"));
    }
    g.wGrupo(QStringLiteral("/config"));
    return g.ListaDeAlertas.isEmpty();
}

// Fills the model by tag name, so the order of the tags in the document does not matter.
bool TRedeR::LerXml()
{
    TRede& r = *Rede;
    TLeitor& l = Leitor;
    // Clearing comes before the search for config, so a document without that group leaves the
    // defaults and still answers true.
    r.Clear();
    if (l.rExtrai(1, QStringLiteral("config")).isEmpty()) return true;
    const auto texto = [&l](const char* tag) { return l.rCampo(tcStr, QString::fromLatin1(tag)).AsString(); };
    const auto inteiro = [&l](const char* tag) { return int(l.rCampo(tcInt, QString::fromLatin1(tag)).AsInteger()); };
    bool ok = false;
    // An unknown code does not stop the reading: the field takes the first value of its list,
    // infETHE here.
    r.tipoInter = StrToTipoInterface(ok, texto("tipoInter"));
    // Unlike the writer, the reader asks for every field whatever the interface or LAN type, so an
    // SSID in a document for a cable interface is kept.
    r.SSID = texto("SSID");
    r.seg = StrToSegSemFio(ok, texto("seg"));
    r.codigo = texto("codigo");
    r.tipoLan = StrToTipoLan(ok, texto("tipoLan"));
    r.lanIP = texto("lanIP");
    r.lanMask = texto("lanMask");
    r.lanGW = texto("lanGW");
    r.lanDNS1 = texto("lanDNS1");
    r.lanDNS2 = texto("lanDNS2");
    r.usuario = texto("usuario");
    r.senha = texto("senha");
    r.proxy = inteiro("proxy");
    r.proxy_ip = texto("proxy_ip");
    r.proxy_porta = inteiro("proxy_porta");
    r.proxy_user = texto("proxy_user");
    r.proxy_senha = texto("proxy_senha");
    return true;
}
