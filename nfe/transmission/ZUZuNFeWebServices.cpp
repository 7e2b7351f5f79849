/*
 * Sends the requests for Brazil's electronic invoices (NF-e and NFC-e) to the tax authority's SOAP
 * services and turns the replies into state. The service classes override steps of TDFeWebService:
 * pick the address, name the operation, build DadosMsg, and read the result out of RetornoWS in
 * TratarResposta. The batch services share one list of notes, so a protocol received is written
 * into the note of its key and that note's XML is rebuilt around it. TWebServices holds one object
 * per service and chains the sending of a batch with the polling of its receipt.
 */
#include "nfe/transmission/ZUZuNFeWebServices.h"
#include "nfe/model/XmlSeguro.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <zlib.h>

#include "nfe/model/Auxiliar.h"
#include "nfe/model/NFeW.h"
#include "platform/Clock.h"

namespace ZUZuNFeWebServices_cpp {

const QString QuebraCRLF = QStringLiteral("\r\n");

// One replacement of the decoder below. The name carries its leading ampersand and closing
// semicolon, because the scan compares it whole with the text and then skips exactly its length.
struct Entidade {
    const char* nome;
    const char16_t* texto;
};

// The order matters only where one name starts another; the scan takes the first that fits.
const Entidade Entidades[] = {
    {"&amp;", u"&"},      {"&lt;", u"<"},       {"&gt;", u">"},       {"&quot;", u"\""},    {"&#39;", u"'"},
    {"&aacute;", u"á"},   {"&Aacute;", u"Á"},   {"&acirc;", u"â"},    {"&Acirc;", u"Â"},    {"&atilde;", u"ã"},
    {"&Atilde;", u"Ã"},   {"&agrave;", u"à"},   {"&Agrave;", u"À"},   {"&eacute;", u"é"},   {"&Eacute;", u"É"},
    {"&ecirc;", u"ê"},    {"&Ecirc;", u"Ê"},    {"&iacute;", u"í"},   {"&Iacute;", u"Í"},   {"&oacute;", u"ó"},
    {"&Oacute;", u"Ó"},   {"&otilde;", u"õ"},   {"&Otilde;", u"Õ"},   {"&ocirc;", u"ô"},    {"&Ocirc;", u"Ô"},
    {"&uacute;", u"ú"},   {"&Uacute;", u"Ú"},   {"&uuml;", u"ü"},     {"&Uuml;", u"Ü"},     {"&ccedil;", u"ç"},
    {"&Ccedil;", u"Ç"},   {"&apos;", u"'"},
};

// Compresses in a single deflate call, so the output buffer must be large enough from the start. A
// stream that does not reach its end in that call is an error, never a partial result.
QByteArray Gzip(const QByteArray& dados)
{
    // The window bits are 15, the largest window, and the added 16 makes zlib write a gzip header
    // and trailer instead of its own zlib ones. Without the 16 the result would not be a gzip
    // stream.
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EZUZuDFeException(QStringLiteral("Erro ao compactar o lote."));
    // deflateBound gives the worst-case size for this input, which is what lets one call with
    // Z_FINISH complete. The bytes start uninitialised, so the buffer must be cut to what was
    // really written before it is returned.
    QByteArray saida(int(deflateBound(&z, uLong(dados.size()))) + 32, Qt::Uninitialized);
    // zlib declares its input pointer as non-const although deflate only reads from it, hence the
    // cast. The array must stay alive until the call has returned.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    z.avail_in = uInt(dados.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = uInt(saida.size());
    const int r = deflate(&z, Z_FINISH);
    // The count is read before deflateEnd, and the result code is checked after it, so the
    // compressor's memory is released on the failure path too.
    const qsizetype tamanho = qsizetype(z.total_out);
    deflateEnd(&z);
    if (r != Z_STREAM_END)
        throw EZUZuDFeException(QStringLiteral("Erro ao compactar o lote."));
    saida.truncate(tamanho);
    return saida;
}

// The version of a note's layout number.
TfisVersaoDF VersaoDoDocumento(double v)
{
    if (v < 3)
        return ve200;
    if (v < 3.1)
        return ve300;
    if (v < 4)
        return ve310;
    return ve400;
}

// Two decimals are fixed because the version goes as text into messages and envelopes: 4 becomes
// "4.00" and 3.1 becomes "3.10".
QString Versao2(double v) { return QString::number(v, 'f', 2); }

const QRegularExpression LoteValido(QStringLiteral("^[0-9]{1,15}$"));

// The nfeProc of the note from the builder; a builder that could not write it (no NFe element
// in the note's text) stops the treatment with its alerts instead of leaving the note empty.
QString NfeProcDaNota(TProcNFe& autorizada, const QString& numID)
{
    if (!autorizada.GerarXML() || autorizada.Gerador.ArquivoFormatoXML.isEmpty())
        throw ZEDArEZoRadavuvir(QStringLiteral("Falha ao montar o XML autorizado do documento ") + numID +
                                QStringLiteral(":\r\n") + autorizada.Gerador.ListaDeAlertas.join(QStringLiteral("\r\n")));
    return autorizada.Gerador.ArquivoFormatoXML;
}

// The reply's content with its escapes undone; when the content was an escaped document, the
// document it becomes passes the XML gate as the whole reply did.
QString DecodificarVerificado(const QString& conteudo)
{
    const QString texto = DecodificarRetornoWS(conteudo);
    // In the table only &lt; produces a "<", so content without it cannot gain new tags by being
    // decoded and needs no second check.
    if (conteudo.contains(QStringLiteral("&lt;")))
        VerificarXmlSeguro(texto);
    return texto;
}

} // namespace ZUZuNFeWebServices_cpp
using namespace ZUZuNFeWebServices_cpp;

// Makes one pass from left to right and never looks again at what it has written, so exactly one
// level of escaping is undone: "&amp;lt;" becomes "&lt;" and not "<". An ampersand that starts no
// name in the table is copied as it stands.
QString DecodificarRetornoWS(const QString& texto)
{
    QString r;
    // Each table entry is replaced by a single character, so the result is never longer than the
    // source and this one reservation is enough.
    r.reserve(texto.size());
    qsizetype i = 0;
    const qsizetype n = texto.size();
    while (i < n) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('&')) {
            bool trocou = false;
            for (const Entidade& e : Entidades) {
                const QLatin1String nome(e.nome);
                // The comparison is case-sensitive, and it has to be: &aacute; and &Aacute; stand
                // for different letters.
                if (QStringView(texto).mid(i, nome.size()) == nome) {
                    r += QString::fromUtf16(e.texto);
                    i += nome.size();
                    trocou = true;
                    break;
                }
            }
            // The index already points behind the replaced name. Falling through would copy the
            // next character without looking at it, and an entity that follows directly would be
            // missed.
            if (trocou)
                continue;
        }
        r += c;
        ++i;
    }
    return r;
}

// Tries the names in the order given and returns the content of the first one that has any,
// trimmed. The order is therefore a preference: callers list the operation's own result element
// first and the general nfeResultMsg later. An empty string means that no name gave content.
QString ExtrairElementoRetorno(const QString& xml, const QStringList& nomes)
{
    for (const QString& nome : nomes) {
        const QString n = QRegularExpression::escape(nome);
        // After the name only white space or the closing bracket may follow, so a longer element
        // name that merely starts with this one does not match. The ns2 prefix is optional and
        // letter case is ignored, which lets one name serve servers that spell the element
        // differently.
        const QRegularExpression abre(QStringLiteral("<(?:ns2:)?") + n + QStringLiteral("(?:\\s[^>]*)?>"),
                                      QRegularExpression::CaseInsensitiveOption);
        const QRegularExpression fecha(QStringLiteral("</(?:ns2:)?") + n + QStringLiteral("\\s*>"),
                                       QRegularExpression::CaseInsensitiveOption);
        qsizetype de = 0;
        for (;;) {
            const QRegularExpressionMatch a = abre.match(xml, de);
            if (!a.hasMatch())
                break;
            // A self-closed element has no content.
            if (a.captured().endsWith(QStringLiteral("/>"))) {
                // The search goes on behind the self-closed tag. If it were taken as an opening,
                // the content would run on to the closing tag of some later element of the same
                // name.
                de = a.capturedEnd();
                continue;
            }
            const QRegularExpressionMatch f = fecha.match(xml, a.capturedEnd());
            if (!f.hasMatch())
                break;
            const QString conteudo = xml.mid(a.capturedEnd(), f.capturedStart() - a.capturedEnd()).trimmed();
            if (!conteudo.isEmpty())
                return conteudo;
            // An element found but empty ends the search for this name only; the next name in the
            // list still gets its turn.
            break;
        }
    }
    return QString();
}

// ==== TNFeWebService

TNFeWebService::TNFeWebService(REVAzAZa& AOwner)
    : TDFeWebService(AOwner), FPOwnerNFe(AOwner), FPConfiguracoesNFe(AOwner.Configuracoes())
{
    // The layout is set here because the base Clear leaves it alone. Derived services set their
    // own in their Clear.
    FPLayout = LayNfeStatusServico;
    TNFeWebService::Clear();
}

void TNFeWebService::Clear()
{
    TDFeWebService::Clear();
    FPStatus = stIdle;
    FPOwnerNFe.SSL().UseCertificateHTTP = true;
}

// Saves the SSL type and the header element so that ConcluirServico can put them back. The header
// must be saved before it is cleared for versions above 3.10, or the empty value would be what is
// restored.
void TNFeWebService::PrepararServico()
{
    TDFeWebService::PrepararServico();
    FOldSSLType = FPOwnerNFe.SSL().SSLType;
    FOldHeaderElement = HeaderElement;
    if (FPConfiguracoesNFe.Geral().VersaoDF > ve310)
        HeaderElement.clear();
    FPOwnerNFe.SetStatus(FPStatus);
}

// Empties the address fields before a lookup, so that nothing of an earlier call survives.
// NomearServico depends on this: from version 4.00 it fills in only what it finds empty.
void TNFeWebService::LimparServico()
{
    VersaoServico.clear();
    URL.clear();
    Servico.clear();
    SoapAction.clear();
}

// Looks up the address, service and action for a model, state and environment, under the service
// that FPLayout stands for. A caller that varies the layout must therefore set FPLayout before
// calling this.
void TNFeWebService::LerServico(const QString& modelo, const QString& uf, TfisTipoAmbiente ambiente,
                                TfisVersaoDF versaoDF)
{
    LimparServico();
    double versao = VersaoDFToDbl(versaoDF);
    FPOwnerNFe.TZUZuDFe::LerServicoDeParams(modelo, uf, ambiente, LayOutToServico(FPLayout), versao, URL, Servico,
                                            SoapAction);
    // Taken after the lookup and from the same variable, so the version sent is the one the lookup
    // settled on, which need not be the one asked for.
    VersaoServico = Versao2(versao);
}

void TNFeWebService::LerServicoNacional()
{
    LerServico(FPOwnerNFe.GetNomeModeloDFe(), QStringLiteral("AN"), FPConfiguracoesNFe.WebServices().Ambiente,
               FPConfiguracoesNFe.Geral().VersaoDF);
}

void TNFeWebService::DefinirURL()
{
    LimparServico();
    double versao = 0;
    FPOwnerNFe.LerServicoDeParams(FPLayout, versao, URL, Servico, SoapAction);
    VersaoServico = Versao2(versao);
}

void TNFeWebService::MontarDadosIntegrador()
{
    TDFeWebService::MontarDadosIntegrador();
    if (TZUZuIntegrador* i = FPOwnerNFe.Integrador())
        i->NomeComponente = ModeloDFToPrefixo(FPConfiguracoesNFe.Geral().ModeloDF()).toUpper();
}

// The integrator is detached only for the length of the send. When there is none, or the
// configured model is not NF-e, the base sends as usual.
void TNFeWebService::TransmitirMsg()
{
    TZUZuIntegrador* integrador = FPOwnerNFe.Integrador();
    if (!integrador || FPConfiguracoesNFe.Geral().ModeloDF() != moNFe) {
        TDFeWebService::TransmitirMsg();
        return;
    }
    // A model-55 note goes to the authoriser directly; the integrator is attached again
    // whatever happens in the send.
    struct Religa {
        // The destructor does the reattaching, so it also happens when the base send throws. The
        // pointer is kept here because the owner's own is set to null just below.
        REVAzAZa& dono;
        TZUZuIntegrador* i;
        ~Religa() { dono.SetIntegrador(i); }
    } religa{FPOwnerNFe, integrador};
    FPOwnerNFe.SetIntegrador(nullptr);
    TDFeWebService::TransmitirMsg();
}

void TNFeWebService::ConcluirServico()
{
    FPOwnerNFe.SSL().SSLType = FOldSSLType;
    HeaderElement = FOldHeaderElement;
    FPOwnerNFe.SetStatus(stIdle);
}

// Falls back to a lookup by layout when no version has been set yet, and stores the result, so
// later uses of VersaoServico see the same value.
QString TNFeWebService::GerarVersaoDadosSoap()
{
    if (VersaoServico.isEmpty())
        VersaoServico = FPOwnerNFe.LerVersaoDeParams(FPLayout);
    return QStringLiteral("<versaoDados>") + VersaoServico + QStringLiteral("</versaoDados>");
}

// Below 4.00 the service name is always built from the old name, whatever the lookup returned, and
// the action equals it. From 4.00 a looked-up value wins and only gaps are filled: with nome4
// "NFeStatusServico4" and operacao4 "nfeStatusServicoNF" the action ends in
// "NFeStatusServico4/nfeStatusServicoNF".
void TNFeWebService::NomearServico(TfisVersaoDF versao, const QString& nomeAntigo, const QString& nome4,
                                   const QString& operacao4)
{
    if (versao < ve400) {
        Servico = ObterEnderecoWsdl() + nomeAntigo;
        SoapAction = Servico;
        return;
    }
    if (Servico.isEmpty())
        Servico = ObterEnderecoWsdl() + nome4;
    if (SoapAction.isEmpty())
        SoapAction = Servico + QLatin1Char('/') + operacao4;
}

void TNFeWebService::DefinirServico(const QString& nome, const QString& operacao)
{
    Servico = ObterEnderecoWsdl() + nome;
    SoapAction = Servico + QLatin1Char('/') + operacao;
}

QString TNFeWebService::LogStatus(const QString& versao, TfisTipoAmbiente tpAmb, const QString& verAplic, int cStat,
                                  const QString& xMotivo)
{
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\n"
                          "Status Descrição: %5 \r\n")
        .arg(versao, TipoAmbienteToStr(tpAmb), verAplic, QString::number(cStat), xMotivo);
}

// The common first step of most TratarResposta methods. RetWS keeps the result content as it was
// received, while the returned text has its escapes undone; callers that store or forward the
// reply choose between the two on purpose.
QString TNFeWebService::ExtrairRetorno(const QStringList& nomes)
{
    RetWS = ExtrairElementoRetorno(RetornoWS, nomes);
    ChecarRetornoVazio();
    return DecodificarVerificado(RetWS);
}

void TNFeWebService::MetodoIntegrador(const QString& metodo)
{
    if (TZUZuIntegrador* i = FPOwnerNFe.Integrador())
        i->SetNomeMetodo(metodo, FPConfiguracoesNFe.WebServices().Ambiente == taHomologacao);
}

// A zero date means that none was received. It is logged as an empty field rather than as the date
// that zero stands for.
QString TNFeWebService::DataLog(TDateTime d)
{
    if (d.value() == 0)
        return QString();
    return d.toQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString TNFeWebService::UFLog(int cUF) { return CodigoParaUF(cUF); }

// ==== TNFeStatusServico

TNFeStatusServico::TNFeStatusServico(REVAzAZa& AOwner) : TNFeWebService(AOwner) { TNFeStatusServico::Clear(); }

void TNFeStatusServico::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeStatusServico;
    FPLayout = LayNfeStatusServico;
    ArqEnv = QStringLiteral("ped-sta");
    ArqResp = QStringLiteral("sta");
    versao.clear();
    verAplic.clear();
    xMotivo.clear();
    xObs.clear();
    cStat = 0;
    dhRecbto = TDateTime();
    TMed = 0;
    dhRetorno = TDateTime();
    tpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
}

// One combination of state code, model, version and emission form uses its own service and
// operation names. It is tested first because NomearServico would otherwise apply the common
// pre-4.00 name.
void TNFeStatusServico::DefinirServicoEAction()
{
    const TConfiguracoesNFe& c = FPConfiguracoesNFe;
    if (c.WebServices().UFCodigo() == 29 && c.Geral().ModeloDF() == moNFe && c.Geral().VersaoDF == ve310 &&
        c.Geral().FormaEmissao == teNormal) {
        DefinirServico(QStringLiteral("NfeStatusServico"), QStringLiteral("NfeStatusServicoNF"));
        return;
    }
    NomearServico(c.Geral().VersaoDF, QStringLiteral("NfeStatusServico2"), QStringLiteral("NFeStatusServico4"),
                  QStringLiteral("nfeStatusServicoNF"));
}

void TNFeStatusServico::DefinirDadosMsg()
{
    TConsStatServ m;
    m.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    m.cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    GerarDadosMsg(m);
}

void TNFeStatusServico::MontarDadosIntegrador()
{
    TNFeWebService::MontarDadosIntegrador();
    MetodoIntegrador(QStringLiteral("NfeStatusServico2Soap12"));
}

// Copies the reply into the service's fields, corrects the received time where needed and may
// adjust the waiting time of later receipt queries. Only status 107 counts as success.
bool TNFeStatusServico::TratarResposta()
{
    const QString texto = ExtrairRetorno({QStringLiteral("nfeStatusServicoNF2Result"),
                                          QStringLiteral("NfeStatusServicoNFResult"), QStringLiteral("nfeResultMsg")});
    TRetConsStatServ r;
    r.Leitor.Arquivo = texto;
    r.LerXml();
    versao = r.versao;
    tpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cStat = r.cStat;
    xMotivo = r.xMotivo;
    cUF = r.cUF;

    dhRecbto = r.dhRecbto;
    const QString dominio = FPConfiguracoesNFe.WebServices().DominioSVRS.trimmed();
    // The correction applies only when the address used belongs to the configured domain and the
    // reply has a time. With an empty domain setting it is switched off entirely.
    if (!dominio.isEmpty() && URL.contains(dominio, Qt::CaseInsensitive) && r.dhRecbto.value() != 0) {
        // The reply's time is the state's: it is set against the state's time of now, whatever
        // this computer's zone.
        const QDateTime agoraNaUF = QDateTime::fromString(
            DataHoraXMLDaUF(CodigoParaUF(cUF), TDateTime(Clock::Now())).left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        // A reply about an hour away from the state's present time, outside daylight saving, is
        // moved back by one hour, 1/24 of a day. For example, at 10:00 in the state a reply of
        // 11:00 is 60 minutes off, more than 50, and becomes 10:00; one of 10:05 stays.
        const qint64 minutos = qAbs(agoraNaUF.secsTo(r.dhRecbto.toQDateTime())) / 60;
        if (minutos > 50 && !HorarioDeVeraoUF(CodigoParaUF(cUF), r.dhRecbto))
            dhRecbto = TDateTime(r.dhRecbto.value() - 1.0 / 24.0);
    }

    TMed = r.tMed;
    dhRetorno = r.dhRetorno;
    xObs = r.xObs;
    Msg = xMotivo + QuebraCRLF + xObs;
    // TMed is in seconds and the setting in milliseconds, so 2 becomes 2000. A negative value is
    // raised to 0 first, since converting it to unsigned would give an enormous wait.
    // TNFeRetRecepcao::Executar sleeps for this long before its first query.
    if (FPConfiguracoesNFe.WebServices().AjustaAguardaConsultaRet)
        FPConfiguracoesNFe.WebServices().AguardarConsultaRet = unsigned(qMax(0, TMed)) * 1000u;
    return cStat == 107;
}

QString TNFeStatusServico::MontarMsgLog()
{
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2\r\nVersão Aplicativo: %3 \r\nStatus Código: %4\r\n"
                          "Status Descrição: %5\r\nUF: %6\r\nRecebimento: %7\r\nTempo Médio: %8\r\nRetorno: %9\r\n"
                          "Observação: %10\r\n")
        .arg(versao, TipoAmbienteToStr(tpAmb), verAplic, QString::number(cStat), xMotivo, UFLog(cUF), DataLog(dhRecbto),
             QString::number(TMed), DataLog(dhRetorno), xObs);
}

QString TNFeStatusServico::MontarMsgErro(const std::exception&)
{
    return QStringLiteral("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.");
}

// ==== TNFeServicoLote

TNFeServicoLote::TNFeServicoLote(REVAzAZa& AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeWebService(AOwner), FNotasFiscais(ANotasFiscais)
{
}

// The base decides about the header by the configured version, but a batch goes out in the version
// of its notes. The saved header is therefore brought back or dropped by FVersaoDF.
void TNFeServicoLote::PrepararServico()
{
    TNFeWebService::PrepararServico();
    HeaderElement = FVersaoDF < ve400 ? FOldHeaderElement : QString();
}

// The first note speaks for the whole batch: its layout version, model and state choose the
// address. Without notes, as when only a receipt is queried, the configuration supplies the same
// three values.
void TNFeServicoLote::DefinirURL()
{
    const TConfiguracoesNFe& c = FPConfiguracoesNFe;
    if (FNotasFiscais.Count() == 0) {
        FVersaoDF = c.Geral().VersaoDF;
        FModelo = c.Geral().ModeloDF();
        FcUFLote = c.WebServices().UFCodigo();
    } else {
        const TNFe& n = FNotasFiscais.Items(0).NFe;
        FVersaoDF = VersaoDoDocumento(n.infNFe.Versao());
        FModelo = n.Ide.modelo == 65 ? moNFCe : moNFe;
        FcUFLote = n.Ide.cUF;
        // The batch is sent to the configured environment, so a first note made for another one is
        // stopped here, before any address is looked up.
        if (n.Ide.tpAmb != c.WebServices().Ambiente)
            throw ZEDArEZoRadavuvir(QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                                                   "(Configuracoes.WebServices.Ambiente)"));
    }
    FTpAmb = c.WebServices().Ambiente;
    // The layout must be settled before LerServico, which uses it to find the service. The derived
    // classes supply the pair to choose from, one for sending and one for querying a receipt.
    FPLayout = REVAzAZa::EhAutorizacao(FVersaoDF, FModelo, FcUFLote) ? LayoutAutorizacao() : LayoutRecepcao();

    QString uf;
    // In the two contingency forms the virtual authoriser takes the place of the state, so the
    // state of the note no longer matters for the address.
    switch (c.Geral().FormaEmissao) {
    case teSVCAN: uf = QStringLiteral("SVC-AN"); break;
    case teSVCRS: uf = QStringLiteral("SVC-RS"); break;
    default: uf = CodigoParaUF(FcUFLote); break;
    }
    LerServico(ModeloDFToPrefixo(FModelo), uf, FTpAmb, FVersaoDF);
}

// Shared by both receipt queries. It relies on the layout chosen in DefinirURL: the authorisation
// layout follows the naming by version, the older one has a single fixed name that also serves as
// the action.
void TNFeServicoLote::NomearServicoRetorno()
{
    if (FPLayout == LayNfeRetAutorizacao)
        NomearServico(FVersaoDF, QStringLiteral("NfeRetAutorizacao"), QStringLiteral("NFeRetAutorizacao4"),
                      QStringLiteral("nfeRetAutorizacaoLote"));
    else {
        Servico = ObterEnderecoWsdl() + QStringLiteral("NfeRetRecepcao2");
        SoapAction = Servico;
    }
}

void TNFeServicoLote::MensagemConsultaRecibo(const QString& recibo)
{
    TConsReciNFe m;
    m.tpAmb = FTpAmb;
    m.nRec = recibo;
    GerarDadosMsg(m);
}

// Writes one protocol into its note, rebuilds the note's authorised XML and saves it. The caller
// must already have matched the key, because nothing here compares the protocol's key with the
// note's.
void TNFeServicoLote::AplicarProtocolo(NotaFiscal& nota, const TProtNFeCollectionItem& p)
{
    const TConfiguracoesNFe& c = FPConfiguracoesNFe;
    // Checked before anything is written, so a note whose digest differs from the authorised one
    // keeps its previous protocol data. A protocol without a digest passes this step, as does any
    // protocol when the option is off.
    if (c.Geral().ValidarDigest && !p.digVal.isEmpty() && nota.NFe.signature.DigestValue != p.digVal)
        throw ZEDArEZoRadavuvir(QStringLiteral("DigestValue do documento ") + nota.NumID() + QStringLiteral(" não confere."));

    TProcNFe& proc = nota.NFe.procNFe;
    proc.tpAmb = p.tpAmb;
    proc.verAplic = p.verAplic;
    proc.chNFe = p.chNFe;
    proc.dhRecbto = p.dhRecbto;
    proc.FusoRecbto.clear();
    proc.nProt = p.nProt;
    proc.digVal = p.digVal;
    proc.cStat = p.cStat;
    proc.xMotivo = p.xMotivo;

    // The status fields above are filled for a refusal as well, but only a processed status leads
    // to a new authorised XML. A refused note keeps the XML it had.
    if (REVAzAZa::CstatProcessado(p.cStat)) {
        QString assinado = nota.XMLAssinado();
        const qsizetype d = assinado.indexOf(QStringLiteral("<?"));
        // The declaration is cut out because the note is about to be placed inside another
        // element, and XML allows a declaration only at the very start of a document. The +2 takes
        // in the closing "?>" itself.
        if (d >= 0) {
            const qsizetype f = assinado.indexOf(QStringLiteral("?>"), d);
            if (f >= 0)
                assinado.remove(d, f + 2 - d);
        }
        TProcNFe autorizada;
        autorizada.XML_NFe = assinado.trimmed();
        autorizada.XML_prot = p.XMLprotNFe;
        autorizada.Versao = VersaoServico;
        AplicarOpcoes(autorizada.Gerador.Opcoes);
        nota.SetXMLOriginal(NfeProcDaNota(autorizada, nota.NumID()));
    }

    if (c.Arquivos().Salvar && (!c.Arquivos().SalvarApenasNFeProcessadas || nota.Processada())) {
        QString gravado;
        // A note loaded from an existing file is rewritten in place. It is saved again under its
        // calculated name only if that differs; when there was no file, gravado stays empty and
        // the calculated name is the one used.
        if (!nota.NomeArq().isEmpty() && QFile::exists(nota.NomeArq())) {
            FPOwnerNFe.Gravar(nota.NomeArq(), nota.XMLOriginal());
            gravado = nota.NomeArq();
        }
        if (nota.CalcularNomeArquivoCompleto() != gravado)
            nota.GravarXML();
    }
}

// Compares digits only, so a key with a prefix or separators still finds its note. The returned
// pointer refers into the note list and is not owned by the caller; null means that the key is not
// in the batch.
NotaFiscal* TNFeServicoLote::NotaDaChave(const QString& chave)
{
    const QString digitos = ApenasDigitos(chave);
    for (int i = 0; i < FNotasFiscais.Count(); ++i)
        if (FNotasFiscais.Items(i).NumID() == digitos)
            return &FNotasFiscais.Items(i);
    return nullptr;
}

// Builds the message about everything in the batch that was not settled: notes without a protocol,
// notes whose protocol did not confirm them, and protocols for keys that are not in the batch.
// Note 7 without a protocol gives "7->Sem protocolo no retorno do lote". An empty result means
// nothing is pending, and callers then keep their own message.
QString TNFeServicoLote::NaoConfirmadas(const QList<const NotaFiscal*>& comProtocolo, const QStringList& estranhas) const
{
    QString linhas;
    for (int k = 0; k < FNotasFiscais.Count(); ++k) {
        const NotaFiscal& n = FNotasFiscais.Items(k);
        // Notes are compared by address, so the list passed in must hold pointers obtained from
        // this same note list, as NotaDaChave returns them.
        if (!comProtocolo.contains(&n))
            linhas += QString::number(n.NFe.Ide.nNF) + QStringLiteral("->Sem protocolo no retorno do lote") + QuebraCRLF;
        else if (!n.Confirmada())
            linhas += QString::number(n.NFe.Ide.nNF) + QStringLiteral("->") + QString::number(n.cStat()) + QLatin1Char('-') +
                      n.Msg() + QuebraCRLF;
    }
    for (const QString& chave : estranhas)
        linhas += QStringLiteral("Protocolo de chave fora do lote: ") + chave + QuebraCRLF;
    return linhas.isEmpty() ? QString() : QStringLiteral("Nota(s) não confirmadas:") + QuebraCRLF + linhas;
}

// ==== TNFeRecepcao

TNFeRecepcao::TNFeRecepcao(REVAzAZa& AOwner, TNotasFiscais& ANotasFiscais) : TNFeServicoLote(AOwner, ANotasFiscais)
{
    TNFeRecepcao::Clear();
}

// Resets the reply and the file names but not the request itself: the batch number and the
// Sincrono and Zipado flags stay, and Envia sets them after calling this.
void TNFeRecepcao::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeRecepcao;
    FPLayout = LayNfeRecepcao;
    ArqEnv = QStringLiteral("env-lot");
    ArqResp = QStringLiteral("rec");
    Fversao.clear();
    FverAplic.clear();
    FxMotivo.clear();
    FRecibo.clear();
    FcStat = 0;
    FcUF = 0;
    FTMed = 0;
    FdhRecbto = TDateTime();
    FTpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    FNFeRetornoSincrono = std::make_unique<TRetConsSitNFe>();
    FNFeRetorno = std::make_unique<TretEnvNFe>();
}

void TNFeRecepcao::DefinirServicoEAction()
{
    if (FPLayout == LayNfeAutorizacao)
        NomearServico(FVersaoDF, QStringLiteral("NfeAutorizacao"), QStringLiteral("NFeAutorizacao4"),
                      QStringLiteral("nfeAutorizacaoLote"));
    else {
        Servico = ObterEnderecoWsdl() + QStringLiteral("NfeRecepcao2");
        SoapAction = Servico;
    }
    // Zipping changes both the action and the body element, and the suffix depends on the version:
    // "LoteZip" below 4.00 and "ZIP" from there on. DefinirDadosMsg must compress under the same
    // flag, or the body would not be what the action announces.
    if (Zipado) {
        SoapAction += FVersaoDF < ve400 ? QStringLiteral("LoteZip") : QStringLiteral("ZIP");
        BodyElement = QStringLiteral("nfeDadosMsgZip");
    } else
        BodyElement = QStringLiteral("nfeDadosMsg");
}

// Assembles the batch as text from the signed XML of each note instead of generating it anew,
// because any change inside a signed part would invalidate its signature.
void TNFeRecepcao::DefinirDadosMsg()
{
    // The number goes into the message and into file names: digits only.
    if (!LoteValido.match(FLote).hasMatch())
        GerarException(QStringLiteral("Número do lote inválido: ") + FLote);

    QString flag;
    // The flag for synchronous handling is written, as 1 or 0, only for layouts that have it.
    // Older batches go out without the element.
    if (FPLayout == LayNfeAutorizacao || FPConfiguracoesNFe.Geral().ModeloDF() == moNFCe || FVersaoDF >= ve310)
        flag = QStringLiteral("<indSinc>") + (Sincrono ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral("</indSinc>");

    QString notas;
    for (int i = 0; i < FNotasFiscais.Count(); ++i) {
        const QString xml = FNotasFiscais.Items(i).XMLAssinado();
        // Only the NFe element itself is taken, so a declaration before it or an outer wrapper
        // such as nfeProc with an old protocol stays out of the batch. The +6 is the length of
        // "</NFe>".
        const qsizetype a = xml.indexOf(QStringLiteral("<NFe"));
        const qsizetype f = a < 0 ? -1 : xml.indexOf(QStringLiteral("</NFe>"), a);
        if (a >= 0 && f > a)
            notas += xml.mid(a, f + 6 - a);
    }
    DadosMsg = QStringLiteral("<enviNFe xmlns=\"") + FPOwnerNFe.GetNameSpaceURI() + QStringLiteral("\" versao=\"") +
               VersaoServico + QStringLiteral("\"><idLote>") + FLote + QStringLiteral("</idLote>") + flag + notas +
               QStringLiteral("</enviNFe>");
    // Base64 yields plain ASCII, so Latin-1 loses nothing when turning it into a string. It is
    // done before the size check below, which therefore measures what is really sent.
    if (Zipado)
        DadosMsg = QString::fromLatin1(Gzip(DadosMsg.toUtf8()).toBase64());
    // The limit is 500 times 1024. A message of 600000 is refused and reported as 585, because the
    // division drops the remainder.
    if (DadosMsg.size() > 512000)
        GerarException(QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ") +
                       QString::number(DadosMsg.size() / 1024) + QStringLiteral(" Kbytes"));
    // The receipt of an earlier send is dropped here, so MontarPrefixoArquivo names files by the
    // batch number until a new reply brings a receipt.
    FRecibo.clear();
}

void TNFeRecepcao::MontarDadosIntegrador()
{
    TNFeWebService::MontarDadosIntegrador();
    TZUZuIntegrador* i = FPOwnerNFe.Integrador();
    if (!i)
        return;
    if (FNotasFiscais.Count() > 0) {
        const TNFe& n = FNotasFiscais.Items(0).NFe;
        auto define = [i](const QString& nome, const QString& valor) {
            const QString prefixo = nome + QLatin1Char('=');
            // Removes any earlier value of the same name before adding the new one, so a repeated
            // send does not pile up parameters. It walks backwards because removeAt shifts the
            // entries behind the removed one. The "=" in the prefix keeps a longer name from
            // matching.
            for (int k = int(i->Parametros.size()) - 1; k >= 0; --k)
                if (i->Parametros[k].startsWith(prefixo))
                    i->Parametros.removeAt(k);
            i->Parametros << prefixo + valor;
        };
        define(QStringLiteral("NumeroNFCe"), ApenasDigitos(n.infNFe.ID));
        // The moment of issue the NFC-e's XML carries, the issuer state's.
        define(QStringLiteral("DataHoraNFCeGerado"), NFeW::MomentoDoDocumento(n, n.Ide.dEmi, n.Ide.FusoEmi)
                                                         .toQDateTime()
                                                         .toString(QStringLiteral("yyyyMMddHHmmss")));
        define(QStringLiteral("ValorNFCe"), n.Total.ICMSTot.vNF.toSqlText(2));
    }
    MetodoIntegrador(QStringLiteral("NfeAutorizacaoLote12"));
}

// Tells which of the two reply objects is in use. TratarResposta fills one of them and
// MontarMsgLog reads one, so both must ask this same question; an NF-e below 3.10 is read as
// asynchronous even when Sincrono is set.
bool TNFeRecepcao::LeituraSincrona() const
{
    return Sincrono && !(FPConfiguracoesNFe.Geral().ModeloDF() == moNFe && FVersaoDF < ve310);
}

// An asynchronous reply only has to bring the receipt, with status 103. A synchronous one may
// instead carry the protocol of a note, which is applied here at once. In that case true means
// that the batch was settled, or that it was received and its receipt can be polled.
bool TNFeRecepcao::TratarResposta()
{
    const QStringList nomes = {QStringLiteral("nfeAutorizacaoLoteResult"), QStringLiteral("nfeAutorizacaoResult"),
                               QStringLiteral("nfeAutorizacaoLoteZipResult"), QStringLiteral("nfeResultMsg"),
                               QStringLiteral("nfeRecepcaoLote2Result")};
    if (!LeituraSincrona()) {
        const QString texto = ExtrairRetorno(nomes);
        TretEnvNFe& r = *FNFeRetorno;
        r.Leitor.Arquivo = texto;
        r.LerXml();
        Fversao = r.versao;
        FTpAmb = r.tpAmb;
        FverAplic = r.verAplic;
        FcStat = r.cStat;
        FxMotivo = r.xMotivo;
        FdhRecbto = r.infRec.dhRecbto;
        FTMed = r.infRec.tMed;
        FcUF = r.cUF;
        Msg = FxMotivo;
        FRecibo = r.infRec.nRec;
        return FcStat == 103;
    }

    RetWS = ExtrairElementoRetorno(RetornoWS, nomes);
    ChecarRetornoVazio();
    QString texto = RetWS;
    // The root element is renamed so that the reader for a note's situation can take this reply as
    // well. It works on a copy, leaving RetWS as received for the files. The name contains no
    // escaped characters, so the replacement works before decoding too.
    if (texto.contains(QStringLiteral("retEnviNFe"), Qt::CaseInsensitive))
        texto.replace(QStringLiteral("retEnviNFe"), QStringLiteral("retConsSitNFe"), Qt::CaseInsensitive);
    else if (texto.contains(QStringLiteral("retConsReciNFe"), Qt::CaseInsensitive))
        texto.replace(QStringLiteral("retConsReciNFe"), QStringLiteral("retConsSitNFe"), Qt::CaseInsensitive);
    TRetConsSitNFe& r = *FNFeRetornoSincrono;
    r.Leitor.Arquivo = DecodificarVerificado(texto);
    r.LerXml();
    Fversao = r.versao;
    FTpAmb = r.tpAmb;
    FverAplic = r.verAplic;
    FcUF = r.cUF;
    FRecibo = r.nRec;
    // The note's protocol says more than the batch around it, so its status and text are preferred
    // whenever it has them. The cases below that concern the batch itself put the batch's values
    // back.
    FcStat = r.protNFe.cStat > 0 ? r.protNFe.cStat : r.cStat;
    FxMotivo = !r.protNFe.xMotivo.isEmpty() ? r.protNFe.xMotivo : r.xMotivo;
    Msg = FxMotivo;
    FdhRecbto = r.dhRecbto;
    // Received to be processed later (103): the batch is settled by polling its receipt.
    if (r.cStat == 103) {
        FcStat = r.cStat;
        FxMotivo = r.xMotivo;
        Msg = FxMotivo;
        return !FRecibo.isEmpty();
    }
    // A processed batch whose reply brings no protocol of the batch's note (none at all, or
    // another key's): the note stays unauthorised, the status and its text are the batch's own
    // and the message says which note went without a protocol.
    if (r.cStat == 104 && (r.protNFe.cStat <= 0 || !NotaDaChave(r.protNFe.chNFe))) {
        FcStat = r.cStat;
        FxMotivo = r.xMotivo;
        Msg = NaoConfirmadas({}, r.protNFe.cStat > 0 ? QStringList{r.protNFe.chNFe} : QStringList());
        return false;
    }
    // From here a status of 104 means that the protocol names a note of this batch, since the
    // other case has just returned. That is why the pointer from NotaDaChave is used without a
    // null check.
    const bool resolvido = r.cStat == 104 && REVAzAZa::CstatProcessado(r.protNFe.cStat);
    if (resolvido) {
        // The synchronous reply is read into another type, so its protocol is copied into the item
        // type that AplicarProtocolo expects. Environment and application version come from the
        // reply's outer level.
        TProtNFeCollectionItem p;
        p.tpAmb = r.tpAmb;
        p.verAplic = r.verAplic;
        p.chNFe = r.protNFe.chNFe;
        p.dhRecbto = r.protNFe.dhRecbto;
        p.nProt = r.protNFe.nProt;
        p.digVal = r.protNFe.digVal;
        p.cStat = r.protNFe.cStat;
        p.xMotivo = r.protNFe.xMotivo;
        p.XMLprotNFe = r.XMLprotNFe;
        NotaFiscal* nota = NotaDaChave(p.chNFe);
        AplicarProtocolo(*nota, p);
        // A protocol is only the authorisation of the note of its own key.
        if (FNotasFiscais.Count() > 1) {
            // With several notes a single protocol leaves the others open. The result stays true
            // for the settled note, while the message names those still without one.
            const QString pendentes = NaoConfirmadas({nota}, QStringList());
            Msg = pendentes.isEmpty() ? Msg : pendentes;
        }
    }
    return resolvido;
}

// Also decides the kind of response file, so calling it has a side effect on ArqResp. For a
// synchronous send, a receipt gives "pro-rec" and its digits; without one it is "pro-lot" and the
// batch number.
QString TNFeRecepcao::MontarPrefixoArquivo()
{
    if (!Sincrono)
        return Lote();
    if (!Recibo().isEmpty()) {
        ArqResp = QStringLiteral("pro-rec");
        return ApenasDigitos(Recibo());
    }
    ArqResp = QStringLiteral("pro-lot");
    return Lote();
}

QString TNFeRecepcao::MontarMsgLog()
{
    if (LeituraSincrona()) {
        const TRetConsSitNFe& r = *FNFeRetornoSincrono;
        return LogStatus(r.versao, r.tpAmb, r.verAplic, r.protNFe.cStat, r.protNFe.xMotivo)
               + QStringLiteral("UF: %1 \r\ndhRecbto: %2 \r\nchNFe: %3 \r\n")
                     .arg(UFLog(r.cUF), r.dhRecbto.toQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), r.chNfe);
    }
    const TretEnvNFe& r = *FNFeRetorno;
    return LogStatus(r.versao, r.tpAmb, r.verAplic, r.cStat, r.xMotivo)
           + QStringLiteral("UF: %1 \r\nRecibo: %2 \r\nRecebimento: %3 \r\nTempo Médio: %4 \r\n")
                 .arg(UFLog(r.cUF), r.infRec.nRec, DataLog(r.infRec.dhRecbto), QString::number(r.infRec.tMed));
}

QString TNFeRecepcao::MontarMsgErro(const std::exception&) { return QString(); }

// ==== TNFeRetRecepcao

TNFeRetRecepcao::TNFeRetRecepcao(REVAzAZa& AOwner, TNotasFiscais& ANotasFiscais) : TNFeServicoLote(AOwner, ANotasFiscais)
{
    // The wait is a replaceable function, so a caller can put something other than a blocking
    // sleep in its place. Executar falls back to the sleep if it has been emptied.
    Aguardar = [](unsigned ms) { QThread::msleep(ms); };
    TNFeRetRecepcao::Clear();
}

// Does more than reset the service: it also takes back the protocol data that the previous reply
// gave to the notes. Envia calls it before each send, so a note sent again does not start out with
// an old status.
void TNFeRetRecepcao::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeRetRecepcao;
    FPLayout = LayNfeRetRecepcao;
    ArqEnv = QStringLiteral("ped-rec");
    ArqResp = QStringLiteral("pro-rec");
    Fversao.clear();
    FverAplic.clear();
    FxMotivo.clear();
    FxMsg.clear();
    FcStat = 0;
    FcUF = 0;
    FcMsg = 0;
    FTpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    // The notes of the previous reply's protocols lose them.
    if (FNFeRetorno) {
        // This must run before the reply object is replaced at the end, as its protocols are the
        // only record of which notes to reset. On the first call, from the constructor, there is
        // no reply yet and nothing is touched.
        const TProtNFeCollection& protocolos = FNFeRetorno->ProtNFe;
        for (int i = 0; i < protocolos.Count(); ++i) {
            const QString chave = ApenasDigitos(protocolos.Items(i).chNFe);
            for (int k = 0; k < FNotasFiscais.Count(); ++k) {
                NotaFiscal& n = FNotasFiscais.Items(k);
                if (n.NumID() != chave)
                    continue;
                TProcNFe& p = n.NFe.procNFe;
                p.verAplic.clear();
                p.chNFe.clear();
                p.dhRecbto = TDateTime();
                p.nProt.clear();
                p.digVal.clear();
                p.cStat = 0;
                p.xMotivo.clear();
            }
        }
    }
    FNFeRetorno = std::make_unique<TRetConsReciNFe>();
}

// Polls until the batch leaves the state "in process". Here the base Executar returning true means
// "ask again", because TratarResposta reports status 105 that way; the result for the caller comes
// from TratarRespostaFinal.
bool TNFeRetRecepcao::Executar()
{
    FPOwnerNFe.SetStatus(stNFeRetRecepcao);
    // Sets the status to idle on every way out, including an exception. ConcluirServico of this
    // class leaves the status alone, so it does not flicker to idle between two queries.
    struct Ocioso {
        REVAzAZa& dono;
        ~Ocioso() { dono.SetStatus(stIdle); }
    } ocioso{FPOwnerNFe};

    const TWebServicesConf& ws = FPConfiguracoesNFe.WebServices();
    auto aguardar = [this](unsigned ms) {
        if (Aguardar)
            Aguardar(ms);
        else
            QThread::msleep(ms);
    };
    aguardar(ws.AguardarConsultaRet);
    // The pause between queries is never below one second, even if the setting is smaller or zero.
    const unsigned intervalo = ws.IntervaloTentativas() > 1000 ? ws.IntervaloTentativas() : 1000;
    int tentativa = 0;
    bool emProcesso = TDFeWebService::Executar();
    // The first query stands outside the count: with Tentativas at 5 there are at most 6 queries.
    // If the batch is still in process afterwards, FcStat is not 104 and the method returns false
    // with the notes untouched.
    while (emProcesso && tentativa < ws.Tentativas()) {
        ++tentativa;
        aguardar(intervalo);
        emProcesso = TDFeWebService::Executar();
    }
    return FcStat == 104 ? TratarRespostaFinal() : false;
}

// Restores what PrepararServico saved, without calling the base version, because that one would
// also set the owner to idle in the middle of polling.
void TNFeRetRecepcao::ConcluirServico()
{
    FPOwnerNFe.SSL().SSLType = FOldSSLType;
    HeaderElement = FOldHeaderElement;
}

void TNFeRetRecepcao::DefinirServicoEAction() { NomearServicoRetorno(); }

void TNFeRetRecepcao::DefinirDadosMsg() { MensagemConsultaRecibo(Recibo()); }

void TNFeRetRecepcao::MontarDadosIntegrador()
{
    TNFeWebService::MontarDadosIntegrador();
    MetodoIntegrador(QStringLiteral("NfeRetAutorizacaoLote12"));
}

bool TNFeRetRecepcao::TratarResposta()
{
    const QString texto =
        ExtrairRetorno({QStringLiteral("nfeRetAutorizacaoResult"), QStringLiteral("nfeRetAutorizacaoLoteResult"),
                        QStringLiteral("nfeResultMsg"), QStringLiteral("nfeRetRecepcao2Result")});
    TRetConsReciNFe& r = *FNFeRetorno;
    r.Leitor.Arquivo = texto;
    r.LerXML();
    Fversao = r.versao;
    FTpAmb = r.tpAmb;
    FverAplic = r.verAplic;
    FcStat = r.cStat;
    FcUF = r.cUF;
    FxMotivo = r.xMotivo;
    FcMsg = r.cMsg;
    FxMsg = r.xMsg;
    Msg = FxMotivo;
    return FcStat == 105;
}

// Distributes the protocols of a finished batch. One confirmed note is enough for true, so a
// caller that needs to know about every note must look at the notes or at Msg, which lists those
// not confirmed.
bool TNFeRetRecepcao::TratarRespostaFinal()
{
    // Each protocol goes to the note of its key; a protocol of a key outside the batch
    // authorises nothing and gives the service neither its key nor its status.
    const TProtNFeCollection& protocolos = FNFeRetorno->ProtNFe;
    QList<const NotaFiscal*> comProtocolo;
    QStringList estranhas;
    // Index of the first protocol that belongs to the batch. It supplies the service's message,
    // key, protocol number and status; -1 means there was none, and then the batch's own values
    // stay.
    int primeiro = -1;
    for (int i = 0; i < protocolos.Count(); ++i) {
        NotaFiscal* nota = NotaDaChave(protocolos.Items(i).chNFe);
        if (!nota) {
            estranhas << protocolos.Items(i).chNFe;
            continue;
        }
        // A digest mismatch throws from here and ends the loop, so protocols before this one have
        // been applied and those after it have not.
        AplicarProtocolo(*nota, protocolos.Items(i));
        comProtocolo << nota;
        if (primeiro < 0)
            primeiro = i;
    }
    if (primeiro >= 0) {
        Msg = protocolos.Items(primeiro).xMotivo;
        FxMotivo = Msg;
    }

    bool algumaConfirmada = false;
    for (const NotaFiscal* n : comProtocolo)
        algumaConfirmada = algumaConfirmada || n->Confirmada();
    // Computed after all protocols are in, since it reads each note's confirmation state. Its text
    // replaces the first protocol's message whenever something is pending.
    const QString pendentes = NaoConfirmadas(comProtocolo, estranhas);
    if (!pendentes.isEmpty())
        Msg = pendentes;
    // From here FcStat holds the status of the first note and no longer the 104 of the batch.
    // Executar has already tested the batch status by then.
    if (primeiro >= 0) {
        ChaveNFe = protocolos.Items(primeiro).chNFe;
        Protocolo = protocolos.Items(primeiro).nProt;
        FcStat = protocolos.Items(primeiro).cStat;
    }
    return algumaConfirmada;
}

QString TNFeRetRecepcao::MontarPrefixoArquivo() { return ApenasDigitos(Recibo()); }

QString TNFeRetRecepcao::MontarMsgLog()
{
    const TRetConsReciNFe& r = *FNFeRetorno;
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nRecibo: %4 \r\n"
                          "Status Código: %5 \r\nStatus Descrição: %6 \r\nUF: %7 \r\ncMsg: %8 \r\nxMsg: %9 \r\n")
        .arg(r.versao, TipoAmbienteToStr(r.tpAmb), r.verAplic, r.nRec, QString::number(r.cStat), r.xMotivo, UFLog(r.cUF),
             QString::number(r.cMsg), r.xMsg);
}

QString TNFeRetRecepcao::MontarMsgErro(const std::exception&) { return QString(); }

// ==== TNFeRecibo

TNFeRecibo::TNFeRecibo(REVAzAZa& AOwner, TNotasFiscais& ANotasFiscais) : TNFeServicoLote(AOwner, ANotasFiscais)
{
    TNFeRecibo::Clear();
}

// Unlike the Clear of TNFeRetRecepcao, this one leaves the notes alone: the service only reads a
// receipt's reply and never writes protocols into notes.
void TNFeRecibo::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeRecibo;
    FPLayout = LayNfeRetRecepcao;
    ArqEnv = QStringLiteral("ped-rec");
    ArqResp = QStringLiteral("pro-rec");
    Fversao.clear();
    FverAplic.clear();
    FxMotivo.clear();
    FxMsg.clear();
    FcStat = 0;
    FcUF = 0;
    FcMsg = 0;
    FTpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    FNFeRetorno = std::make_unique<TRetConsReciNFe>();
}

void TNFeRecibo::DefinirServicoEAction() { NomearServicoRetorno(); }

void TNFeRecibo::DefinirDadosMsg() { MensagemConsultaRecibo(Recibo); }

void TNFeRecibo::MontarDadosIntegrador()
{
    TNFeWebService::MontarDadosIntegrador();
    MetodoIntegrador(QStringLiteral("NfeRetAutorizacaoLote12"));
}

// A single query without polling. It is true only for a processed batch (104); one still in
// process gives false, and the protocols remain in FNFeRetorno for the caller to read.
bool TNFeRecibo::TratarResposta()
{
    const QString texto =
        ExtrairRetorno({QStringLiteral("nfeRetAutorizacaoResult"), QStringLiteral("nfeRetAutorizacaoLoteResult"),
                        QStringLiteral("nfeResultMsg"), QStringLiteral("nfeRetRecepcao2Result")});
    TRetConsReciNFe& r = *FNFeRetorno;
    r.Leitor.Arquivo = texto;
    r.LerXML();
    Fversao = r.versao;
    FTpAmb = r.tpAmb;
    FverAplic = r.verAplic;
    FcStat = r.cStat;
    FcUF = r.cUF;
    FxMotivo = r.xMotivo;
    FcMsg = r.cMsg;
    FxMsg = r.xMsg;
    Msg = FxMotivo;
    return FcStat == 104;
}

QString TNFeRecibo::MontarMsgLog()
{
    const TRetConsReciNFe& r = *FNFeRetorno;
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nRecibo: %4 \r\n"
                          "Status Código: %5 \r\nStatus Descrição: %6 \r\nUF: %7 \r\n")
        .arg(r.versao, TipoAmbienteToStr(r.tpAmb), r.verAplic, r.nRec, QString::number(r.cStat), r.xMotivo, UFLog(r.cUF));
}

QString TNFeRecibo::MontarMsgErro(const std::exception&) { return QString(); }

// ==== TNFeConsulta

namespace ZUZuNFeWebServices_cpp {


// The emission form wins over the state: in the two contingency forms the name of the virtual
// authoriser is returned and the code is not used.
QString ChaveUF(TfisTipoEmissao forma, int cUF)
{
    switch (forma) {
    case teSVCAN: return QStringLiteral("SVC-AN");
    case teSVCRS: return QStringLiteral("SVC-RS");
    default: return CodigoParaUF(cUF);
    }
}

// Only "65" is told apart. Every other model in the key, an empty one included, is treated as
// NF-e.
TfisModeloDF ModeloDaChave(const QString& chave)
{
    return ExtrairModeloChave(chave) == QStringLiteral("65") ? moNFCe : moNFe;
}

// The text without its XML declarations.
QString SemDeclaracoesXml(QString xml)
{
    for (qsizetype d = xml.indexOf(QStringLiteral("<?xml")); d >= 0; d = xml.indexOf(QStringLiteral("<?xml"))) {
        const qsizetype f = xml.indexOf(QStringLiteral("?>"), d);
        // An unclosed declaration would be found again at the same place for ever, so the loop
        // stops there and leaves it in the text.
        if (f < 0)
            break;
        xml.remove(d, f + 2 - d);
    }
    return xml.trimmed();
}

// The content of the first `nome` element of the text (its tags excluded).
QString ConteudoElemento(const QString& xml, const QString& nome)
{
    // The content runs to the first closing tag of that name. It suits elements that do not
    // contain another of their own name, such as nfeProc, which is what it is used for here.
    const QRegularExpression abre(QStringLiteral("<") + nome + QStringLiteral("(\\s[^>]*)?>"));
    const QRegularExpressionMatch a = abre.match(xml);
    if (!a.hasMatch())
        return QString();
    const qsizetype f = xml.indexOf(QStringLiteral("</") + nome + QLatin1Char('>'), a.capturedEnd());
    return f < 0 ? QString() : xml.mid(a.capturedEnd(), f - a.capturedEnd());
}

} // namespace ZUZuNFeWebServices_cpp

TNFeConsulta::TNFeConsulta(REVAzAZa& AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeWebService(AOwner), FNotasFiscais(ANotasFiscais)
{
    TNFeConsulta::Clear();
}

void TNFeConsulta::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeConsulta;
    FPLayout = LayNfeConsulta;
    ArqEnv = QStringLiteral("ped-sit");
    ArqResp = QStringLiteral("sit");
    FverAplic.clear();
    FcStat = 0;
    FcUF = 0;
    FXMotivo.clear();
    Fversao.clear();
    FProtocolo.clear();
    FDhRecbto = TDateTime();
    FRetNFeDFe.clear();
    FTpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    FprotNFe = std::make_unique<TProcNFe>();
    FretCancNFe = std::make_unique<TRetCancNFe>();
    FprocEventoNFe.clear();
}

// Accepts a key with separators or a prefix and stores its digits only, after validating them. The
// early return skips validation solely for a value equal to the stored one, which is either empty
// or was validated before.
void TNFeConsulta::SetNFeChave(const QString& AValue)
{
    if (AValue == FNFeChave)
        return;
    const QString digitos = ApenasDigitos(AValue);
    if (!ValidarChave(digitos))
        throw ZEDArEZoRadavuvir(QStringLiteral("Chave \"") + AValue + QStringLiteral("\" inválida."));
    FNFeChave = digitos;
}

// State and model come from the key and not from the configuration, so a note of another state is
// asked of its own authoriser. A key starting with 35 gives FcUF 35. The environment is that of
// the first loaded note, if there is one.
void TNFeConsulta::DefinirURL()
{
    LimparServico();
    const TConfiguracoesNFe& c = FPConfiguracoesNFe;
    const TfisModeloDF modelo = ModeloDaChave(FNFeChave);
    FcUF = FNFeChave.left(2).toInt();
    FTpAmb = FNotasFiscais.Count() > 0 ? FNotasFiscais.Items(0).NFe.Ide.tpAmb : c.WebServices().Ambiente;
    LerServico(ModeloDFToPrefixo(modelo), ChaveUF(c.Geral().FormaEmissao, FcUF), FTpAmb, c.Geral().VersaoDF);
}

void TNFeConsulta::DefinirServicoEAction()
{
    const TConfiguracoesNFe& c = FPConfiguracoesNFe;
    if (c.Geral().VersaoDF == ve310 && c.WebServices().UFCodigo() == 29 && c.Geral().ModeloDF() == moNFe &&
        c.Geral().FormaEmissao == teNormal) {
        Servico = ObterEnderecoWsdl() + QStringLiteral("NfeConsulta");
        SoapAction = Servico;
        return;
    }
    NomearServico(c.Geral().VersaoDF, QStringLiteral("NfeConsulta2"), QStringLiteral("NFeConsultaProtocolo4"),
                  QStringLiteral("nfeConsultaNF"));
}

// Uses the state of the key, as DefinirURL does, so that envelope and address agree.
QString TNFeConsulta::MontarUFSoap()
{
    return QStringLiteral("<cUF>") + FNFeChave.left(2) + QStringLiteral("</cUF>");
}

void TNFeConsulta::DefinirDadosMsg()
{
    TConsSitNFe m;
    m.tpAmb = FTpAmb;
    m.chNFe = FNFeChave;
    GerarDadosMsg(m);
}

void TNFeConsulta::MontarDadosIntegrador()
{
    TNFeWebService::MontarDadosIntegrador();
    MetodoIntegrador(QStringLiteral("NfeConsulta2Soap12"));
}

QString TNFeConsulta::MontarPrefixoArquivo() { return FNFeChave.trimmed(); }

// Reads the situation of one note, checks that every part of the answer speaks of the queried key,
// and then updates the loaded note with that key. The checks throw before the note is changed. The
// result is true for an authorised or a cancelled note alike; FcStat tells which.
bool TNFeConsulta::TratarResposta()
{
    const QString texto = ExtrairRetorno({QStringLiteral("NfeConsultaNF2Result"), QStringLiteral("NfeConsultaNFResult"),
                                          QStringLiteral("nfeResultMsg")});
    TRetConsSitNFe r;
    r.Leitor.Arquivo = texto;
    r.LerXml();
    Fversao = r.versao;
    FTpAmb = r.tpAmb;
    FverAplic = r.verAplic;
    FcStat = r.cStat;
    FXMotivo = r.xMotivo;
    FcUF = r.cUF;
    Msg = FXMotivo;

    // Set once a cancellation supplied the protocol, date and message of the service. It keeps the
    // authorisation's protocol from overwriting them further down.
    bool achou = false;
    if (r.retCancNFe.cStat > 0) {
        TRetCancNFe& c = *FretCancNFe;
        c.versao = r.retCancNFe.versao;
        c.tpAmb = r.retCancNFe.tpAmb;
        c.verAplic = r.retCancNFe.verAplic;
        c.cStat = r.retCancNFe.cStat;
        c.xMotivo = r.retCancNFe.xMotivo;
        c.cUF = r.retCancNFe.cUF;
        c.chNFE = r.retCancNFe.chNFE;
        c.dhRecbto = r.retCancNFe.dhRecbto;
        c.nProt = r.retCancNFe.nProt;
        FProtocolo = c.nProt;
        FDhRecbto = c.dhRecbto;
        Msg = r.xMotivo;
        achou = true;
    }

    // A protocol belongs to the queried note only when it names the note's key; the digest
    // check may be off, so the key is what decides.
    if (!r.XMLprotNFe.isEmpty() && ApenasDigitos(r.protNFe.chNFe) != ApenasDigitos(FNFeChave))
        throw ZEDArEZoRadavuvir(QStringLiteral("O protocolo recebido (chave ") + r.protNFe.chNFe +
                                QStringLiteral(") não pertence ao documento ") + ApenasDigitos(FNFeChave) + QStringLiteral("."));
    // So does the situation itself (the answer's own key) and each event it carries.
    if (!r.chNfe.trimmed().isEmpty() && ApenasDigitos(r.chNfe) != ApenasDigitos(FNFeChave))
        throw ZEDArEZoRadavuvir(QStringLiteral("A situação recebida (chave ") + r.chNfe +
                                QStringLiteral(") não pertence ao documento ") + ApenasDigitos(FNFeChave) + QStringLiteral("."));

    // Copied field by field because the reply object is local and ends with this method, while log
    // and callers read FprotNFe afterwards.
    TProcNFe& p = *FprotNFe;
    p.PathNFe = r.protNFe.PathNFe;
    p.PathRetConsReciNFe = r.protNFe.PathRetConsReciNFe;
    p.PathRetConsSitNFe = r.protNFe.PathRetConsSitNFe;
    p.tpAmb = r.protNFe.tpAmb;
    p.verAplic = r.protNFe.verAplic;
    p.chNFe = r.protNFe.chNFe;
    p.dhRecbto = r.protNFe.dhRecbto;
    p.nProt = r.protNFe.nProt;
    p.digVal = r.protNFe.digVal;
    p.cStat = r.protNFe.cStat;
    p.xMotivo = r.protNFe.xMotivo;
    p.Versao = r.protNFe.Versao;

    if (!r.procEventoNFe.empty()) {
        FprocEventoNFe.clear();
        for (const TRetEventoNFeCollectionItem& item : r.procEventoNFe) {
            auto ev = std::make_unique<TRetEventoNFe>();
            ev->Leitor.Arquivo = item.XML;
            ev->LerXml();
            // All entries of the event are checked for the key before the next loop takes anything
            // from them. An entry without a key is let through.
            for (const TRetInfEvento& ret : ev->retEvento)
                if (!ret.chNFe.trimmed().isEmpty() && ApenasDigitos(ret.chNFe) != ApenasDigitos(FNFeChave))
                    throw ZEDArEZoRadavuvir(QStringLiteral("O evento recebido (chave ") + ret.chNFe +
                                            QStringLiteral(") não pertence ao documento ") + ApenasDigitos(FNFeChave) +
                                            QStringLiteral("."));
            for (const TRetInfEvento& ret : ev->retEvento)
                if (ret.tpEvento == teCancelamento) {
                    // A cancellation event overrides what the older cancellation element gave
                    // above, and with several such events the last one in the answer stays.
                    FProtocolo = ret.nProt;
                    FDhRecbto = ret.dhRegEvento;
                    Msg = ret.xMotivo;
                    achou = true;
                }
            FprocEventoNFe.push_back(std::move(ev));
        }
    }

    // Without a cancellation the authorisation's protocol is the one to report. It is skipped when
    // it has no number, so Msg then keeps the answer's own text.
    if (!achou && !p.nProt.isEmpty()) {
        FProtocolo = p.nProt;
        FDhRecbto = p.dhRecbto;
        Msg = p.xMotivo;
    }

    const bool resultado = REVAzAZa::CstatProcessado(FcStat) || REVAzAZa::CstatCancelada(FcStat);
    for (int i = 0; i < FNotasFiscais.Count(); ++i) {
        NotaFiscal& nota = FNotasFiscais.Items(i);
        if (nota.NumID() != ApenasDigitos(FNFeChave))
            continue;
        FRetNFeDFe.clear();
        const bool cancelado = REVAzAZa::CstatCancelada(FcStat);
        // The note's XML is rebuilt only if the answer holds a protocol. For a cancelled note the
        // option AtualizarXMLCancelado must be on as well; otherwise just its status changes and
        // the file stays as it was.
        const bool atualiza = !r.XMLprotNFe.isEmpty() && !(cancelado && !FPConfiguracoesNFe.Geral().AtualizarXMLCancelado);
        const QString assinado = nota.NFe.signature.DigestValue;
        // Compared without regard to case, and only if both sides have a digest, so a note loaded
        // without a signature is not refused for lacking one.
        if (FPConfiguracoesNFe.Geral().ValidarDigest && !p.digVal.isEmpty() && !assinado.isEmpty() &&
            assinado.toUpper() != p.digVal.toUpper())
            throw ZEDArEZoRadavuvir(QStringLiteral("DigestValue do documento ") + nota.NumID() + QStringLiteral(" não confere."));
        TProcNFe& proc = nota.NFe.procNFe;
        // An answer that says nothing of the note's state (a refusal of the query) leaves it.
        if (resultado)
            proc.cStat = FcStat;
        if (atualiza) {
            // The note keeps the protocol that authorised it; a cancellation's protocol is the
            // event's and is filed with the events.
            proc.tpAmb = FTpAmb;
            proc.verAplic = FverAplic;
            proc.chNFe = r.chNfe;
            proc.dhRecbto = cancelado ? p.dhRecbto : FDhRecbto;
            proc.FusoRecbto.clear();
            proc.nProt = cancelado ? p.nProt : FProtocolo;
            proc.digVal = p.digVal;
            proc.xMotivo = cancelado ? p.xMotivo : FXMotivo;
            proc.Versao = p.Versao;
            {
                TProcNFe autorizada;
                autorizada.XML_NFe = SemDeclaracoesXml(nota.XMLOriginal());
                autorizada.XML_prot = r.XMLprotNFe;
                // The version of the protocol is preferred for the authorised document; the
                // service's version stands in when the answer gave none.
                autorizada.Versao = p.Versao.isEmpty() ? VersaoServico : p.Versao;
                AplicarOpcoes(autorizada.Gerador.Opcoes);
                nota.SetXMLOriginal(NfeProcDaNota(autorizada, nota.NumID()));
            }
        }
        if (RetWS.contains(QStringLiteral("<procEventoNFe"))) {
            // Takes everything from the first event up to the end of the reply element, or to the
            // end of the text if that tag is missing. The note's part is read from XMLOriginal, so
            // this has to follow the rebuild above to include the new protocol.
            const qsizetype de = RetWS.indexOf(QStringLiteral("<procEventoNFe"));
            qsizetype ate = RetWS.indexOf(QStringLiteral("</retConsSitNFe"), de);
            if (ate < 0)
                ate = RetWS.size();
            FRetNFeDFe = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFeDFe><procNFe versao=\"") + Fversao +
                         QStringLiteral("\">") + ConteudoElemento(nota.XMLOriginal(), QStringLiteral("nfeProc")) +
                         QStringLiteral("</procNFe><procEventoNFe versao=\"") + Fversao + QStringLiteral("\">") +
                         RetWS.mid(de, ate - de) + QStringLiteral("</procEventoNFe></NFeDFe>");
        }
        if (resultado && FPConfiguracoesNFe.Arquivos().Salvar && atualiza) {
            TArquivosConfNFe& a = FPConfiguracoesNFe.Arquivos();
            const TDateTime data = a.EmissaoPathNFe ? NFeW::DataEmissaoDoDocumento(nota.NFe) : TDateTime(Clock::Now());
            const QString pasta = a.GetPathNFe(data, nota.NFe.Emit.CNPJCPF, nota.NFe.Ide.modelo) + QLatin1Char('/');
            // FRetNFeDFe was emptied at the start of this note, so the combined file is written
            // only when this very answer carried events.
            if (!FRetNFeDFe.isEmpty())
                FPOwnerNFe.Gravar(FNFeChave + QStringLiteral("-NFeDFe.xml"), FRetNFeDFe, pasta);
            QString gravado;
            if (!nota.NomeArq().isEmpty() && QFile::exists(nota.NomeArq())) {
                FPOwnerNFe.Gravar(nota.NomeArq(), nota.XMLOriginal());
                gravado = nota.NomeArq();
            }
            if (nota.CalcularNomeArquivoCompleto() != gravado)
                nota.GravarXML();
        }
        // Only the first note with the key is updated; the rest of the list is not visited.
        break;
    }
    return resultado;
}

QString TNFeConsulta::MontarMsgLog()
{
    return QStringLiteral("Versão Layout: %1 \r\nIdentificador: %2 \r\nAmbiente: %3 \r\nVersão Aplicativo: %4 \r\n"
                          "Status Código: %5 \r\nStatus Descrição: %6 \r\nUF: %7 \r\nChave Acesso: %8 \r\n"
                          "Recebimento: %9 \r\nProtocolo: %10 \r\nDigest Value: %11 \r\n")
        .arg(Fversao, FNFeChave, TipoAmbienteToStr(FTpAmb), FverAplic, QString::number(FcStat), FXMotivo, UFLog(FcUF),
             FNFeChave, FDhRecbto.toQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))
        .arg(FProtocolo, FprotNFe->digVal);
}

// ==== TNFeInutilizacao

TNFeInutilizacao::TNFeInutilizacao(REVAzAZa& AOwner) : TNFeWebService(AOwner) { TNFeInutilizacao::Clear(); }

// Clears the reply and its protocol. The request fields (CNPJ, year, model, series and numbers)
// are left as they are, and Inutiliza overwrites them for each request.
void TNFeInutilizacao::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeInutilizacao;
    FPLayout = LayNfeInutilizacao;
    ArqEnv = QStringLiteral("ped-inu");
    ArqResp = QStringLiteral("inu");
    Fversao.clear();
    FverAplic.clear();
    FxMotivo.clear();
    FcStat = 0;
    FcUF = 0;
    FdhRecbto = TDateTime();
    Protocolo.clear();
    FXML_ProcInutNFe.clear();
    FTpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
}

// The length is measured after trimming, so blanks cannot make up the 15 characters, and the
// trimmed text is the one stored.
void TNFeInutilizacao::SetJustificativa(const QString& AValue)
{
    const QString t = AValue.trimmed();
    if (t.isEmpty())
        GerarException(QStringLiteral("Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica"));
    else if (t.size() < 15)
        GerarException(QStringLiteral("A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no "
                                      "minimo 15 caracteres"));
    FJustificativa = t;
}

void TNFeInutilizacao::DefinirURL()
{
    LimparServico();
    // The model decides the service prefix, and the mapping below would turn any unknown value
    // into NF-e, so other models are stopped first.
    if (Modelo != 55 && Modelo != 65)
        throw ZEDArEZoRadavuvir(QStringLiteral("Modelo Inválido: ") + QString::number(Modelo));
    const TConfiguracoesNFe& c = FPConfiguracoesNFe;
    LerServico(ModeloDFToPrefixo(Modelo == 65 ? moNFCe : moNFe), c.WebServices().UF(), c.WebServices().Ambiente,
               c.Geral().VersaoDF);
}

// The 4.00 case is handled first with an empty old name, since NomearServico never reaches that
// argument from 4.00 on. The single-state exception and the common older name follow for the
// versions below.
void TNFeInutilizacao::DefinirServicoEAction()
{
    const TConfiguracoesNFe& c = FPConfiguracoesNFe;
    if (c.Geral().VersaoDF >= ve400) {
        NomearServico(c.Geral().VersaoDF, QString(), QStringLiteral("NFeInutilizacao4"), QStringLiteral("nfeInutilizacaoNF"));
        return;
    }
    if (c.WebServices().UFCodigo() == 29 && Modelo == 55 && c.Geral().VersaoDF == ve310 &&
        c.Geral().FormaEmissao == teNormal) {
        if (Servico.isEmpty())
            Servico = ObterEnderecoWsdl() + QStringLiteral("NfeInutilizacao");
        SoapAction = Servico + QStringLiteral("/NfeInutilizacao");
        return;
    }
    Servico = ObterEnderecoWsdl() + QStringLiteral("NfeInutilizacao2");
    SoapAction = Servico;
}

void TNFeInutilizacao::DefinirDadosMsg()
{
    const TConfiguracoesNFe& c = FPConfiguracoesNFe;
    TinutNFe m;
    AplicarOpcoes(m.Gerador.Opcoes);
    m.tpAmb = c.WebServices().Ambiente;
    m.cUF = c.WebServices().UFCodigo();
    m.ano = Ano;
    m.CNPJ = CNPJ;
    m.modelo = Modelo;
    m.serie = Serie;
    m.nNFIni = NumeroInicial;
    m.nNFFin = NumeroFinal;
    m.xJust = FJustificativa;
    // The version must be set before GerarXML, which writes it into the message. It comes from the
    // lookup in DefinirURL.
    m.Versao = VersaoServico;
    // A request with alerts would be refused by the authority or void the wrong range: it is
    // not sent.
    if (!m.GerarXML())
        GerarException(QStringLiteral("Falha na validação dos dados da inutilização:") + QuebraCRLF +
                       m.Gerador.ListaDeAlertas.join(QuebraCRLF));
    // No XML declaration: the message travels inside the SOAP body.
    AssinarMensagem(m.Gerador.ArquivoFormatoXML, QStringLiteral("inutNFe"), QStringLiteral("infInut"),
                    QStringLiteral("Falha ao assinar Inutilização Nota Fiscal Eletrônica "));
    // AssinarMensagem leaves the signed text in DadosMsg, which is why the declaration is removed
    // from there and not from the generator's text.
    DadosMsg = SemDeclaracoesXml(DadosMsg);
    // The identifier exists only after the XML was generated. MontarPrefixoArquivo takes the
    // digits of this ID for the file names.
    ID = m.ID;
}

void TNFeInutilizacao::MontarDadosIntegrador()
{
    TNFeWebService::MontarDadosIntegrador();
    MetodoIntegrador(QStringLiteral("NfeInutilizacao2Soap12"));
}

QString TNFeInutilizacao::MontarPrefixoArquivo() { return ApenasDigitos(ID).trimmed(); }

QString TNFeInutilizacao::PastaInutilizacao() const
{
    TArquivosConfNFe& a = FPConfiguracoesNFe.Arquivos();
    return a.SepararPorCNPJ ? a.GetPathInu(CNPJ) : a.GetPathInu();
}

// Besides what the base saves, the request is stored in the folder for voided ranges, so that
// request, reply and final document lie together under the same prefix.
void TNFeInutilizacao::GravarMsgEnvio()
{
    TNFeWebService::GravarMsgEnvio();
    if (FPConfiguracoesNFe.Geral().Salvar)
        FPOwnerNFe.Gravar(MontarPrefixoArquivo() + QStringLiteral("-ped-inu.xml"), DadosMsg, PastaInutilizacao(), true);
}

void TNFeInutilizacao::GravarMsgRetorno()
{
    TNFeWebService::GravarMsgRetorno();
    if (FPConfiguracoesNFe.Geral().Salvar)
        FPOwnerNFe.Gravar(MontarPrefixoArquivo() + QStringLiteral("-inu.xml"), RetWS, PastaInutilizacao(), true);
}

// Decides whether the range asked for was really voided. It returns true only for status 102 with
// an answer that repeats the request's issuer, year, model, series and numbers.
bool TNFeInutilizacao::TratarResposta()
{
    const QString texto = ExtrairRetorno({QStringLiteral("nfeInutilizacaoNF2Result"),
                                          QStringLiteral("nfeInutilizacaoNFResult"), QStringLiteral("nfeResultMsg")});
    TRetInutNFe r;
    r.Leitor.Arquivo = texto;
    r.LerXml();
    Fversao = r.versao;
    FTpAmb = r.tpAmb;
    FverAplic = r.verAplic;
    FcStat = r.cStat;
    FxMotivo = r.xMotivo;
    FcUF = r.cUF;
    FdhRecbto = r.dhRecbto;
    Protocolo = r.nProt;
    Msg = FxMotivo;
    // An answer without a status says nothing was voided: it is told, never passed as done.
    if (FcStat == 0) {
        Msg = QStringLiteral("Resposta da inutilização sem status (cStat): nenhuma numeração foi inutilizada.");
        return false;
    }
    // The answer voids (or names as voided) the range it states: one that states another
    // issuer, year, model, series or range proves nothing for the numbers asked. A refusal
    // keeps the authority's reason.
    const int ano = Ano > 2000 ? Ano - 2000 : Ano;
    const QString emitente = ApenasDigitos(r.CNPJ.isEmpty() ? r.CPF : r.CNPJ);
    const bool mesmaFaixa = emitente == ApenasDigitos(CNPJ) && r.ano == ano && r.Modelo == Modelo && r.Serie == Serie &&
                            r.nNFIni == NumeroInicial && r.nNFFin == NumeroFinal;
    if (FcStat == 102 && !mesmaFaixa) {
        Msg = QStringLiteral("A resposta da inutilização (%1, ano %2, modelo %3, série %4, números %5 a %6) não corresponde "
                             "à faixa pedida (%7, ano %8, modelo %9, série %10, números %11 a %12).")
                  .arg(emitente).arg(r.ano).arg(r.Modelo).arg(r.Serie).arg(r.nNFIni).arg(r.nNFFin)
                  .arg(ApenasDigitos(CNPJ)).arg(ano).arg(Modelo).arg(Serie).arg(NumeroInicial).arg(NumeroFinal);
        Protocolo.clear();
        return false;
    }
    // Reached with other statuses when the range is not echoed in full, as a refusal may do. Msg
    // already holds the authority's reason and nothing is filed.
    if (!mesmaFaixa)
        return false;
    // Both statuses produce the combined document of request and reply, yet only 102 makes the
    // method return true. For 563 the caller gets the file together with a false result.
    if (FcStat == 102 || FcStat == 563) {
        // Both parts lose their own declarations because the combined document has one at its
        // head.
        FXML_ProcInutNFe = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutNFe versao=\"") + VersaoServico +
                           QStringLiteral("\" xmlns=\"") + FPOwnerNFe.GetNameSpaceURI() + QStringLiteral("\">") +
                           SemDeclaracoesXml(DadosMsg) + SemDeclaracoesXml(RetWS) + QStringLiteral("</ProcInutNFe>");
        const QString pasta = PastaInutilizacao();
        NomeArquivo = pasta + QLatin1Char('/') + MontarPrefixoArquivo() + QStringLiteral("-procInutNFe.xml");
        if (FPConfiguracoesNFe.Arquivos().Salvar)
            FPOwnerNFe.Gravar(MontarPrefixoArquivo() + QStringLiteral("-procInutNFe.xml"), FXML_ProcInutNFe, pasta, true);
    }
    return FcStat == 102;
}

QString TNFeInutilizacao::MontarMsgLog()
{
    return LogStatus(Fversao, FTpAmb, FverAplic, FcStat, FxMotivo)
           + QStringLiteral("UF: %1 \r\nRecebimento: %2 \r\n").arg(UFLog(FcUF), DataLog(FdhRecbto));
}

// ==== TNFeEnvEvento

namespace ZUZuNFeWebServices_cpp {

// The n-th (from 1) `nome` element of the text, its tags included; empty when there is none.
QString ElementoN(const QString& xml, const QString& nome, int n)
{
    const QRegularExpression abre(QStringLiteral("<") + nome + QStringLiteral("[\\s>]"));
    qsizetype de = 0;
    for (int i = 1;; ++i) {
        const QRegularExpressionMatch a = abre.match(xml, de);
        if (!a.hasMatch())
            return QString();
        const QString fecha = QStringLiteral("</") + nome + QLatin1Char('>');
        const qsizetype f = xml.indexOf(fecha, a.capturedStart());
        if (f < 0)
            return QString();
        if (i == n)
            return xml.mid(a.capturedStart(), f + fecha.size() - a.capturedStart());
        de = f + fecha.size();
    }
}

// The event statuses that count as registered. Both the filing of the event document and the final
// result use this one list, so the two cannot disagree.
bool EventoRegistrado(int c) { return c == 135 || c == 136 || c == 155; }

void DefinirParametroIntegrador(QStringList& parametros, const QString& nome, const QString& valor)
{
    const QString prefixo = nome + QLatin1Char('=');
    for (int k = int(parametros.size()) - 1; k >= 0; --k)
        if (parametros[k].startsWith(prefixo))
            parametros.removeAt(k);
    parametros << prefixo + valor;
}

} // namespace ZUZuNFeWebServices_cpp

TNFeEnvEvento::TNFeEnvEvento(REVAzAZa& AOwner, TEventoNFe& AEvento) : TNFeWebService(AOwner), FEvento(AEvento)
{
    TNFeEnvEvento::Clear();
}

void TNFeEnvEvento::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeEvento;
    FPLayout = LayNFeEvento;
    ArqEnv = QStringLiteral("ped-eve");
    ArqResp = QStringLiteral("eve");
    FcStat = 0;
    FxMotivo.clear();
    FCNPJ.clear();
    FTpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    FEventoRetorno = std::make_unique<TRetEventoNFe>();
}

QString TNFeEnvEvento::MontarPrefixoArquivo() { return QString::number(idLote); }

// The type of the first event chooses the folder for the batch's files. An empty batch falls back
// to the correction letter type so that there is still a path.
QString TNFeEnvEvento::PastaEvento(const QString& cnpj) const
{
    const TfisTpEvento tipo = FEvento.Evento.Count() > 0 ? FEvento.Evento.Items(0).InfEvento.tpEvento : teCCe;
    return FPConfiguracoesNFe.Arquivos().GetPathEvento(tipo, cnpj);
}

// Address, environment and CNPJ all come from the first event, so events of different states or
// models do not belong in one batch.
void TNFeEnvEvento::DefinirURL()
{
    if (FEvento.Evento.Count() == 0)
        throw ZEDArEZoRadavuvir(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
    const TConfiguracoesNFe& c = FPConfiguracoesNFe;
    const TInfEvento& e = FEvento.Evento.Items(0).InfEvento;
    // Set again on each call, because the branches below may have changed it for the previous
    // batch.
    FPLayout = LayNFeEvento;
    FCNPJ = e.CNPJ;
    FTpAmb = e.tpAmb;
    const TfisModeloDF modelo = ModeloDaChave(ApenasDigitos(e.chNFe));
    QString uf = ChaveUF(c.Geral().FormaEmissao, ApenasDigitos(e.chNFe).left(2).toInt());
    // The event types that go to the state or contingency authoriser. A type missing from this
    // list is sent to the national environment, with layout and address changed together.
    static const TfisTpEvento doAutorizador[] = {teCCe, teCancelamento, tePedProrrog1, tePedProrrog2, teCanPedProrrog1,
                                                 teCanPedProrrog2};
    if (e.tpEvento == teEPECNFe && c.WebServices().UFCodigo() == 35 && c.Geral().ModeloDF() == moNFCe)
        FPLayout = LayNFCeEPEC;
    else if (std::find(std::begin(doAutorizador), std::end(doAutorizador), e.tpEvento) == std::end(doAutorizador)) {
        FPLayout = LayNFeEventoAN;
        uf = QStringLiteral("AN");
    }
    LerServico(ModeloDFToPrefixo(modelo), uf, FTpAmb, c.Geral().VersaoDF);
}

void TNFeEnvEvento::DefinirServicoEAction()
{
    NomearServico(FPConfiguracoesNFe.Geral().VersaoDF, QStringLiteral("RecepcaoEvento"),
                  QStringLiteral("NFeRecepcaoEvento4"), QStringLiteral("nfeRecepcaoEvento"));
}

void TNFeEnvEvento::MontarDadosIntegrador()
{
    TNFeWebService::MontarDadosIntegrador();
    TZUZuIntegrador* i = FPOwnerNFe.Integrador();
    if (!i)
        return;
    TNotasFiscais& notas = FPOwnerNFe.NotasFiscais();
    if (FEvento.Evento.Count() > 0 && FEvento.Evento.Items(0).InfEvento.tpEvento == teCancelamento && notas.Count() > 0) {
        const TNFe& n = notas.Items(0).NFe;
        DefinirParametroIntegrador(i->Parametros, QStringLiteral("NumeroNFCe"), ApenasDigitos(n.infNFe.ID));
        DefinirParametroIntegrador(i->Parametros, QStringLiteral("DataHoraNFCeGerado"),
                         NFeW::MomentoDoDocumento(n, n.Ide.dEmi, n.Ide.FusoEmi).toQDateTime().toString(QStringLiteral("yyyyMMddHHmmss")));
        DefinirParametroIntegrador(i->Parametros, QStringLiteral("ValorNFCe"), n.Total.ICMSTot.vNF.toSqlText(2));
    }
    MetodoIntegrador(QStringLiteral("RecepcaoEvento"));
}

// Builds the batch, signs each event by itself, joins the signed events under one envelope and
// checks the result before it may leave. The work is done on a copy of the events; only the
// generated ids go back to the caller's objects.
void TNFeEnvEvento::DefinirDadosMsg()
{
    TEventoNFe lote;
    lote.idLote = idLote;
    for (int k = 0; k < FEvento.Evento.Count(); ++k) {
        const TInfEvento& o = FEvento.Evento.Items(k).InfEvento;
        TInfEvento& e = lote.Evento.Add().InfEvento;
        // Every event gets the environment of the first one, the same that chose the address.
        e.tpAmb = FTpAmb;
        e.CNPJ = o.CNPJ;
        e.SetcOrgao(o.cOrgao());
        e.chNFe = o.chNFe;
        e.dhEvento = o.dhEvento;
        e.FusoEvento = o.FusoEvento;
        e.tpEvento = o.tpEvento;
        e.nSeqEvento = o.nSeqEvento;
        e.versaoEvento = o.versaoEvento;
        e.detEvento = o.detEvento;
    }
    lote.Versao = VersaoServico;
    AplicarOpcoes(lote.Gerador.Opcoes);
    const bool semAlertas = lote.GerarXML();

    const QString xml = lote.Gerador.ArquivoFormatoXML;
    // The text is cut into the envelope's head, which is everything before the first event, and
    // the run of events. The closing envelope tag is removed here and added again after signing.
    const qsizetype inicio = xml.indexOf(QStringLiteral("<evento "));
    const QString cabecalho = inicio < 0 ? xml : xml.left(inicio);
    QString eventos = inicio < 0 ? QString() : xml.mid(inicio);
    const qsizetype fim = eventos.lastIndexOf(QStringLiteral("</envEvento>"));
    if (fim >= 0)
        eventos.truncate(fim);

    QString assinados;
    QStringList umPorUm;
    // Each round takes one event off the front; the 9 is the length of "</evento>".
    // AssinarMensagem overwrites DadosMsg each time, so the signed event has to be added to
    // assinados within the round.
    for (qsizetype f = eventos.indexOf(QStringLiteral("</evento>")); !eventos.isEmpty() && f >= 0;
         f = eventos.indexOf(QStringLiteral("</evento>"))) {
        const QString um = eventos.left(f + 9);
        eventos.remove(0, f + 9);
        AssinarMensagem(um, QStringLiteral("evento"), QStringLiteral("infEvento"),
                        QStringLiteral("Falha ao assinar o Envio de Evento "));
        assinados += DadosMsg;
        // The single events are kept as well, without declarations, for the check of each one
        // against its own schema below.
        umPorUm << SemDeclaracoesXml(DadosMsg);
    }
    const qsizetype decl = assinados.indexOf(QStringLiteral("?>"));
    if (decl >= 0) {
        // One declaration, at the head of the batch; the events' own are dropped.
        QString resto = assinados.mid(decl + 2);
        resto = SemDeclaracoesXml(resto);
        DadosMsg = assinados.left(decl + 2) + cabecalho + resto + QStringLiteral("</envEvento>");
    } else
        DadosMsg = cabecalho + assinados + QStringLiteral("</envEvento>");

    // A batch with alerts or breaking its schema is not sent: the authority would refuse it.
    // The generic envelope leaves the detail of each event open; under it each event is checked
    // alone, in an envelope of its own, against its type's detail schema.
    QString erro;
    const double versao = VersaoServico.toDouble();
    bool valido = FPOwnerNFe.SSL().Validar(DadosMsg, FPOwnerNFe.GerarNomeArqSchema(FPLayout, versao), erro);
    if (valido && LayOutToSchema(FPLayout) == schenvEvento) {
        const QString abertura = SemDeclaracoesXml(cabecalho);
        // Stops at the first event that fails, so erro describes that one. An event type without a
        // detail schema, or whose schema file is not found, has only the general check behind it.
        for (int k = 0; valido && k < lote.Evento.Count() && k < umPorUm.size(); ++k) {
            const TSchemaNFe detalhe = REVAzAZa::SchemaDoEvento(lote.Evento.Items(k).InfEvento.tpEvento);
            double v = versao;
            const QString arquivo = detalhe == schErro ? QString() : FPOwnerNFe.ProcurarArqSchema(SchemaNFeToStr(detalhe), v);
            if (!arquivo.isEmpty())
                valido = FPOwnerNFe.SSL().Validar(abertura + umPorUm.at(k) + QStringLiteral("</envEvento>"), arquivo, erro);
        }
    }
    if (!semAlertas || !valido) {
        QString motivo = QStringLiteral("Falha na validação dos dados do lote de eventos: ") + QString::number(idLote);
        if (!lote.Gerador.ListaDeAlertas.isEmpty())
            motivo += QuebraCRLF + lote.Gerador.ListaDeAlertas.join(QuebraCRLF);
        // The schema text is added when there are no alerts to explain the refusal, or when the
        // option asks for it. This way the exception always carries some reason.
        if (!valido && (lote.Gerador.ListaDeAlertas.isEmpty() || FPConfiguracoesNFe.Geral().ExibirErroSchema))
            motivo += QuebraCRLF + erro;
        GerarException(motivo);
    }

    // The ids were created on the copy. TratarResposta names the event files by the id of the
    // caller's event, so they must be handed back.
    for (int k = 0; k < FEvento.Evento.Count() && k < lote.Evento.Count(); ++k)
        FEvento.Evento.Items(k).InfEvento.id = lote.Evento.Items(k).InfEvento.id;
}

// Writes up to two files for one message, each under its own setting: the bare data and, with
// "-soap" in the name, the whole envelope. An empty suffix means there is nothing to store.
void TNFeEnvEvento::Gravar(const QString& sufixo, const QString& dados, const QString& envelope)
{
    if (sufixo.isEmpty())
        return;
    const QString prefixo = MontarPrefixoArquivo();
    const QString pasta = PastaEvento(FCNPJ);
    if (FPConfiguracoesNFe.Geral().Salvar)
        FPOwnerNFe.Gravar(prefixo + QLatin1Char('-') + sufixo + QStringLiteral(".xml"), dados, pasta, true);
    if (FPConfiguracoesNFe.WebServices().Salvar)
        FPOwnerNFe.Gravar(prefixo + QLatin1Char('-') + sufixo + QStringLiteral("-soap.xml"), envelope, pasta, true);
}

void TNFeEnvEvento::GravarMsgEnvio() { Gravar(ArqEnv, DadosMsg, EnvelopeSoap); }

void TNFeEnvEvento::GravarMsgRetorno() { Gravar(ArqResp, RetWS, RetornoWS); }

// Matches the answers to the events sent, builds the filed document of each registered event and
// reports the refused ones. It returns true only if every event of the batch was registered.
bool TNFeEnvEvento::TratarResposta()
{
    FEvento.idLote = idLote;
    const QString texto = ExtrairRetorno({QStringLiteral("nfeRecepcaoEventoResult"),
                                          QStringLiteral("nfeRecepcaoEventoNFResult"), QStringLiteral("nfeResultMsg")});
    TRetEventoNFe& r = *FEventoRetorno;
    r.Leitor.Arquivo = texto;
    r.LerXml();
    FcStat = r.cStat;
    FxMotivo = r.xMotivo;
    Msg = FxMotivo;
    FTpAmb = r.tpAmb;
    // Any other status refers to the batch as a whole and brings no results per event, so the
    // events are not touched.
    if (FcStat != 128)
        return false;

    const QString v = FPOwnerNFe.LerVersaoDeParams(LayNFeEvento);
    const QString ns = FPOwnerNFe.GetNameSpaceURI();
    // Each event takes the reply's entry of its own note, type and sequence (an entry that
    // leaves the type or the sequence out matches any), and an entry answers one event only:
    // two events of one note in a batch never share an answer.
    std::vector<bool> usada(r.retEvento.size(), false);
    for (int i = 0; i < FEvento.Evento.Count(); ++i) {
        TInfEventoCollectionItem& ev = FEvento.Evento.Items(i);
        for (std::size_t j = 0; j < r.retEvento.size(); ++j) {
            TRetInfEvento& ret = r.retEvento[j];
            // Take two events for one key with sequences 1 and 2: the first takes the entry with
            // sequence 1 and marks it. The second skips that entry and goes on to its own, even if
            // the reply lists them in another order.
            if (usada[j] || ret.chNFe != ev.InfEvento.chNFe)
                continue;
            if (ret.tpEvento != teNaoMapeado && ret.tpEvento != ev.InfEvento.tpEvento)
                continue;
            if (ret.nSeqEvento != 0 && ret.nSeqEvento != ev.InfEvento.nSeqEvento)
                continue;
            usada[j] = true;
            TRetInfEvento& meu = ev.RetInfEvento;
            meu.tpAmb = ret.tpAmb;
            meu.nProt = ret.nProt;
            meu.dhRegEvento = ret.dhRegEvento;
            meu.cStat = ret.cStat;
            meu.xMotivo = ret.xMotivo;
            QString proc;
            if (EventoRegistrado(ret.cStat)) {
                // DadosMsg holds the events in the order of FEvento, and each has one signature,
                // so the same number picks the matching infEvento, SignedInfo, SignatureValue and
                // KeyInfo. The reply has its own order, hence j + 1 and not n for its part.
                const int n = i + 1;
                proc = QStringLiteral("<procEventoNFe versao=\"") + v + QStringLiteral("\" xmlns=\"") + ns +
                       QStringLiteral("\"><evento versao=\"") + v + QStringLiteral("\">") +
                       ElementoN(DadosMsg, QStringLiteral("infEvento"), n) + QStringLiteral("<Signature xmlns=\"") +
                       Signature::NameSpaceDSig + QStringLiteral("\">") +
                       ElementoN(DadosMsg, QStringLiteral("SignedInfo"), n) +
                       ElementoN(DadosMsg, QStringLiteral("SignatureValue"), n) +
                       ElementoN(DadosMsg, QStringLiteral("KeyInfo"), n) + QStringLiteral("</Signature></evento>") +
                       QStringLiteral("<retEvento versao=\"") + v + QStringLiteral("\">") +
                       ElementoN(RetWS.contains(QStringLiteral("<infEvento")) ? RetWS : texto, QStringLiteral("infEvento"),
                                 int(j) + 1) +
                       QStringLiteral("</retEvento></procEventoNFe>");
                if (FPConfiguracoesNFe.Arquivos().Salvar) {
                    const QString pasta = PastaEvento(ev.InfEvento.CNPJ) + QLatin1Char('/');
                    const QString nome = ApenasDigitos(ev.InfEvento.id) + QStringLiteral("-procEventoNFe.xml");
                    FPOwnerNFe.Gravar(nome, proc, pasta, true);
                    ret.NomeArquivo = QDir::cleanPath(pasta + nome);
                    meu.NomeArquivo = ret.NomeArquivo;
                }
            }
            // For an event that was not registered proc is still empty, so its XML is emptied as
            // well.
            const QByteArray xml = DecodificarRetornoWS(proc).toUtf8();
            ret.XML = xml;
            meu.XML = xml;
            break;
        }
    }
    // The processed batch (128) registers nothing by itself: each event's own status decides,
    // and the message is the refused events' own reasons.
    QStringList recusados;
    for (int i = 0; i < FEvento.Evento.Count(); ++i) {
        const TInfEventoCollectionItem& ev = FEvento.Evento.Items(i);
        if (EventoRegistrado(ev.RetInfEvento.cStat))
            continue;
        // A status of 0 means that no entry of the reply matched the event. It is reported by its
        // key, since there is no reason from the authority to show.
        recusados << (ev.RetInfEvento.cStat == 0
                          ? QStringLiteral("Evento sem retorno no lote: ") + ev.InfEvento.chNFe
                          : QString::number(ev.RetInfEvento.cStat) + QStringLiteral(" - ") + ev.RetInfEvento.xMotivo);
    }
    if (!recusados.isEmpty())
        Msg = recusados.join(QuebraCRLF);
    return recusados.isEmpty() && FEvento.Evento.Count() > 0;
}

QString TNFeEnvEvento::MontarMsgLog()
{
    const TRetEventoNFe& r = *FEventoRetorno;
    QString log = LogStatus(r.versao, r.tpAmb, r.verAplic, r.cStat, r.xMotivo);
    if (!r.retEvento.empty())
        log += QStringLiteral("Recebimento: %1 \r\n").arg(DataLog(r.retEvento.front().dhRegEvento));
    return log;
}

// ==== Registry, recipient notes and download

namespace ZUZuNFeWebServices_cpp {

const QRegularExpression Chave44(QStringLiteral("^[0-9]{44}$"));

} // namespace ZUZuNFeWebServices_cpp

TNFeConsultaCadastro::TNFeConsultaCadastro(REVAzAZa& AOwner) : TNFeWebService(AOwner) { TNFeConsultaCadastro::Clear(); }

void TNFeConsultaCadastro::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeCadastro;
    FPLayout = LayNfeCadastro;
    ArqEnv = QStringLiteral("ped-cad");
    ArqResp = QStringLiteral("cad");
    FverAplic.clear();
    FxMotivo.clear();
    Fversao.clear();
    FcStat = 0;
    FdhCons = TDateTime();
    FcUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    FRetConsCad = std::make_unique<TRetConsCad>();
}

// The three identifiers exclude each other: setting one to a value empties the other two. Calling
// SetCNPJ and then SetIE leaves only the registration. An empty value clears just its own field,
// so the order of calls decides what is asked.
void TNFeConsultaCadastro::SetIE(const QString& v)
{
    FIE = v;
    if (!v.isEmpty()) {
        FCNPJ.clear();
        FCPF.clear();
    }
}

void TNFeConsultaCadastro::SetCNPJ(const QString& v)
{
    FCNPJ = v;
    if (!v.isEmpty()) {
        FIE.clear();
        FCPF.clear();
    }
}

void TNFeConsultaCadastro::SetCPF(const QString& v)
{
    FCPF = v;
    if (!v.isEmpty()) {
        FIE.clear();
        FCNPJ.clear();
    }
}

// One state needs a different envelope under version 4.00. The body element in PrepararServico and
// the extra wrapper in DefinirDadosMsg both depend on this test and have to change together.
bool TNFeConsultaCadastro::MatoGrosso4() const
{
    return FPConfiguracoesNFe.Geral().VersaoDF == ve400 && UF.toUpper() == QStringLiteral("MT");
}

void TNFeConsultaCadastro::PrepararServico()
{
    TNFeWebService::PrepararServico();
    FOldBodyElement = BodyElement;
    if (MatoGrosso4())
        BodyElement = QStringLiteral("consultaCadastro");
}

// The body element is put back after the base has finished, so a query to that state does not
// alter the envelope of a later one to another.
void TNFeConsultaCadastro::ConcluirServico()
{
    TNFeWebService::ConcluirServico();
    BodyElement = FOldBodyElement;
}

void TNFeConsultaCadastro::DefinirURL()
{
    const TConfiguracoesNFe& c = FPConfiguracoesNFe;
    // The configured state is stored in UF and not just used here, because the envelope and the
    // message read UF later.
    if (UF.isEmpty())
        UF = c.WebServices().UF();
    LerServico(FPOwnerNFe.GetNomeModeloDFe(), UF.toUpper(), c.WebServices().Ambiente, c.Geral().VersaoDF);
}

void TNFeConsultaCadastro::DefinirServicoEAction()
{
    NomearServico(FPConfiguracoesNFe.Geral().VersaoDF, QStringLiteral("CadConsultaCadastro2"),
                  QStringLiteral("CadConsultaCadastro4"), QStringLiteral("consultaCadastro"));
}

QString TNFeConsultaCadastro::MontarUFSoap()
{
    return QStringLiteral("<cUF>") + QString::number(UFparaCodigo(UF.toUpper())) + QStringLiteral("</cUF>");
}

void TNFeConsultaCadastro::DefinirDadosMsg()
{
    TConsCad m;
    // The layout knows the states in capitals only.
    m.UF = UF.toUpper();
    m.IE = FIE;
    m.CNPJ = FCNPJ;
    m.CPF = FCPF;
    GerarDadosMsg(m);
    if (MatoGrosso4())
        DadosMsg = QStringLiteral("<nfeDadosMsg>") + DadosMsg + QStringLiteral("</nfeDadosMsg>");
}

void TNFeConsultaCadastro::MontarDadosIntegrador()
{
    TNFeWebService::MontarDadosIntegrador();
    MetodoIntegrador(QStringLiteral("CadConsultaCadastro2Soap12"));
}

bool TNFeConsultaCadastro::TratarResposta()
{
    const QString texto = ExtrairRetorno({QStringLiteral("consultaCadastro2Result"), QStringLiteral("nfeResultMsg")});
    TRetConsCad& r = *FRetConsCad;
    r.Leitor.Arquivo = texto;
    r.LerXML();
    Fversao = r.versao;
    FverAplic = r.verAplic;
    FcStat = r.cStat;
    FxMotivo = r.xMotivo;
    FdhCons = r.dhCons;
    FcUF = r.cUF;
    Msg = FxMotivo;
    // The registry answers for the identifier it echoes: an answer that names another CNPJ,
    // CPF or state registration is not the one asked for.
    const auto outro = [](const QString& pedido, const QString& eco) {
        return !pedido.trimmed().isEmpty() && !eco.trimmed().isEmpty() && ApenasDigitos(pedido) != ApenasDigitos(eco);
    };
    if ((FcStat == 111 || FcStat == 112) && (outro(FCNPJ, r.CNPJ) || outro(FCPF, r.CPF) || outro(FIE, r.IE))) {
        Msg = QStringLiteral("A resposta da consulta de cadastro (%1) não corresponde ao contribuinte consultado (%2).")
                  .arg(ApenasDigitos(r.CNPJ + r.CPF + r.IE), ApenasDigitos(FCNPJ + FCPF + FIE));
        return false;
    }
    return FcStat == 111 || FcStat == 112;
}

QString TNFeConsultaCadastro::MontarMsgLog()
{
    return QStringLiteral("Versão Layout: %1 \r\nVersão Aplicativo: %2 \r\nStatus Código: %3 \r\nStatus Descrição: %4 \r\n"
                          "UF: %5 \r\nConsulta: %6 \r\n")
        .arg(Fversao, FverAplic, QString::number(FcStat), FxMotivo, UFLog(FcUF),
             FdhCons.toQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
}

TNFeConsNFeDest::TNFeConsNFeDest(REVAzAZa& AOwner) : TNFeWebService(AOwner) { TNFeConsNFeDest::Clear(); }

void TNFeConsNFeDest::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stConsNFeDest;
    FPLayout = LayNFeConsNFeDest;
    ArqEnv = QStringLiteral("con-nfe-dest");
    ArqResp = QStringLiteral("nfe-dest");
    FretConsNFeDest = std::make_unique<TRetConsNFeDest>();
}

void TNFeConsNFeDest::DefinirURL() { LerServicoNacional(); }

void TNFeConsNFeDest::DefinirServicoEAction()
{
    DefinirServico(QStringLiteral("NfeConsultaDest"), QStringLiteral("nfeConsultaNFDest"));
}

void TNFeConsNFeDest::DefinirDadosMsg()
{
    TConsNFeDest m;
    m.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    m.CNPJ = CNPJ;
    m.indNFe = indNFe;
    m.indEmi = indEmi;
    m.ultNSU = ultNSU;
    GerarDadosMsg(m);
}

bool TNFeConsNFeDest::TratarResposta()
{
    const QString texto = ExtrairRetorno({QStringLiteral("nfeConsultaNFDestResult"), QStringLiteral("nfeResultMsg")});
    TRetConsNFeDest& r = *FretConsNFeDest;
    r.Leitor.Arquivo = texto;
    r.LerXml();
    Msg = r.xMotivo;
    return r.cStat == 137 || r.cStat == 138;
}

QString TNFeConsNFeDest::MontarMsgLog()
{
    const TRetConsNFeDest& r = *FretConsNFeDest;
    return LogStatus(r.versao, r.tpAmb, r.verAplic, r.cStat, r.xMotivo)
           + QStringLiteral("Recebimento: %1 \r\nInd. Continuação: %2 \r\nÚltimo NSU: %3 \r\n")
                 .arg(DataLog(r.dhResp), IndicadorContinuacaoToStr(r.indCont), r.ultNSU);
}

QString TNFeConsNFeDest::MontarMsgErro(const std::exception&)
{
    return QStringLiteral("WebService Consulta NF-e Destinadas:\r\n- Inativo ou Inoperante tente novamente.");
}

TNFeDownloadNFe::TNFeDownloadNFe(REVAzAZa& AOwner, TDownloadNFe& ADownload) : TNFeWebService(AOwner), FDownload(ADownload)
{
    TNFeDownloadNFe::Clear();
}

void TNFeDownloadNFe::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stDownloadNFe;
    FPLayout = LayNFeDownloadNFe;
    ArqEnv = QStringLiteral("ped-down-nfe");
    ArqResp = QStringLiteral("down-nfe");
    FretDownloadNFe = std::make_unique<TRetDownloadNFe>();
}

void TNFeDownloadNFe::DefinirURL() { LerServicoNacional(); }

void TNFeDownloadNFe::DefinirServicoEAction()
{
    DefinirServico(QStringLiteral("NfeDownloadNF"), QStringLiteral("nfeDownloadNF"));
}

void TNFeDownloadNFe::DefinirDadosMsg()
{
    TDownloadNFe m;
    m.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    m.CNPJ = FDownload.CNPJ;
    m.Chaves = FDownload.Chaves;
    // Alerts (no key, more than ten) do not stop the request.
    GerarDadosMsg(m);
}

// Reads the reply twice. The first reading takes the documents to save out of RetWS as received;
// the second takes the decoded text for the status and for callers. Decoding first would turn an
// escaped "&amp;" inside a note into a bare ampersand and so change the document.
bool TNFeDownloadNFe::TratarResposta()
{
    const QString decodificado = ExtrairRetorno({QStringLiteral("nfeDownloadNFResult"), QStringLiteral("nfeResultMsg")});
    // This reference points into the object that is replaced further down. It must not be used
    // after that replacement.
    TRetDownloadNFe& bruto = *FretDownloadNFe;
    bruto.Leitor.Arquivo = RetWS;
    bruto.LerXml();
    TArquivosConfNFe& a = FPConfiguracoesNFe.Arquivos();
    QStringList recusadas;
    QStringList danificadas;
    for (const TRetNFeCollectionItem& item : bruto.retNFe) {
        if (item.cStat != 140)
            continue;
        // The key names the file: only 44 digits may do that.
        if (!Chave44.match(item.chNFe).hasMatch()) {
            recusadas << item.chNFe;
            continue;
        }
        // Only a well-formed note is saved; a damaged one is told, and the rest go on.
        QString erro = item.Erro;
        if (erro.isEmpty()) {
            try {
                VerificarXmlSeguro(QString::fromUtf8(item.procNFe));
            } catch (const EKorva& e) {
                erro = e.message();
            }
        }
        // The file named by a key holds that key's note, not another's.
        if (erro.isEmpty()) {
            // Looks for the Id of infNFe, made of "NFe" and 44 digits. When nothing matches, the
            // captured text is empty, which differs from the key and so is reported as a document
            // without one.
            static const QRegularExpression id(QStringLiteral("<infNFe\\b[^>]*\\bId\\s*=\\s*\"NFe(\\d{44})\""));
            const QString chaveDoDocumento = id.match(QString::fromUtf8(item.procNFe)).captured(1);
            if (chaveDoDocumento != item.chNFe)
                erro = chaveDoDocumento.isEmpty() ? QStringLiteral("documento sem chave")
                                                  : QStringLiteral("documento da chave ") + chaveDoDocumento;
        }
        if (!erro.isEmpty()) {
            danificadas << item.chNFe + QStringLiteral(" (") + erro + QLatin1Char(')');
            continue;
        }
        const TDateTime data = a.EmissaoPathNFe ? item.dhEmi : TDateTime(Clock::Now());
        FPOwnerNFe.Gravar(item.chNFe + QStringLiteral("-nfe.xml"), QString::fromUtf8(item.procNFe),
                          a.GetPathDownload(QString(), item.chNFe.mid(6, 14), data), true);
    }
    FretDownloadNFe = std::make_unique<TRetDownloadNFe>();
    FretDownloadNFe->Leitor.Arquivo = decodificado;
    FretDownloadNFe->LerXml();
    Msg = FretDownloadNFe->xMotivo;
    if (!recusadas.isEmpty())
        Msg += QStringLiteral("\r\nDocumento não gravado, chave inválida: ") + recusadas.join(QStringLiteral(", "));
    if (!danificadas.isEmpty())
        Msg += QStringLiteral("\r\nDocumento não gravado, XML danificado: ") + danificadas.join(QStringLiteral(", "));
    // A damaged document makes the result false even when the reply's status is 139, although the
    // other notes were saved. A refused key only adds to the message.
    return FretDownloadNFe->cStat == 139 && danificadas.isEmpty();
}

QString TNFeDownloadNFe::MontarMsgLog()
{
    const TRetDownloadNFe& r = *FretDownloadNFe;
    return LogStatus(r.versao, r.tpAmb, r.verAplic, r.cStat, r.xMotivo)
           + QStringLiteral("Recebimento: %1 \r\n").arg(DataLog(r.dhResp));
}

QString TNFeDownloadNFe::MontarMsgErro(const std::exception&)
{
    return QStringLiteral("WebService Download de NF-e:\r\n- Inativo ou Inoperante tente novamente.");
}

// ==== CSC administration

TAdministrarCSCNFCe::TAdministrarCSCNFCe(REVAzAZa& AOwner) : TNFeWebService(AOwner) { TAdministrarCSCNFCe::Clear(); }

void TAdministrarCSCNFCe::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stAdmCSCNFCe;
    FPLayout = LayAdministrarCSCNFCe;
    ArqEnv = QStringLiteral("ped-csc");
    ArqResp = QStringLiteral("csc");
    FretAdmCSCNFCe = std::make_unique<TRetAdmCSCNFCe>();
}

// Replaces the code by a fixed row of eight asterisks, so not even its length shows:
// "<codigoCsc>ABC</codigoCsc>" keeps its tags around "********". The tags are also recognised in
// escaped form, as they appear in a reply whose content is an escaped document.
QString TAdministrarCSCNFCe::OcultarCodigoCsc(const QString& texto)
{
    static const QRegularExpression codigo(
        QStringLiteral("(<codigoCsc>|&lt;codigoCsc&gt;)(.*?)(</codigoCsc>|&lt;/codigoCsc&gt;)"),
        QRegularExpression::DotMatchesEverythingOption);
    QString r = texto;
    r.replace(codigo, QStringLiteral("\\1********\\3"));
    return r;
}

void TAdministrarCSCNFCe::DefinirServicoEAction()
{
    DefinirServico(QStringLiteral("CscNFCe"), QStringLiteral("admCscNFCe"));
}

void TAdministrarCSCNFCe::DefinirDadosMsg()
{
    TAdmCSCNFCe m;
    m.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    m.raizCNPJ = RaizCNPJ;
    m.indOP = indOP;
    m.idCsc = idCsc;
    m.codigoCsc = codigoCsc;
    GerarDadosMsg(m);
}

// The base writes its files from the member fields, so these hold the masked text while it runs.
// The originals come back on both paths; otherwise later steps would work with asterisks in place
// of the code.
void TAdministrarCSCNFCe::GravarMsgEnvio()
{
    const QString dados = DadosMsg, envelope = EnvelopeSoap;
    DadosMsg = OcultarCodigoCsc(dados);
    EnvelopeSoap = OcultarCodigoCsc(envelope);
    try {
        TNFeWebService::GravarMsgEnvio();
    } catch (...) {
        DadosMsg = dados;
        EnvelopeSoap = envelope;
        throw;
    }
    DadosMsg = dados;
    EnvelopeSoap = envelope;
}

void TAdministrarCSCNFCe::GravarMsgRetorno()
{
    // The same exchange for the reply. TratarResposta reads RetornoWS, so leaving the masked text
    // there would lose the code that the authority returned.
    const QString ret = RetWS, bruto = RetornoWS;
    RetWS = OcultarCodigoCsc(ret);
    RetornoWS = OcultarCodigoCsc(bruto);
    try {
        TNFeWebService::GravarMsgRetorno();
    } catch (...) {
        RetWS = ret;
        RetornoWS = bruto;
        throw;
    }
    RetWS = ret;
    RetornoWS = bruto;
}

bool TAdministrarCSCNFCe::TratarResposta()
{
    const QString texto = ExtrairRetorno({QStringLiteral("cscNFCeResult"), QStringLiteral("nfeResultMsg")});
    TRetAdmCSCNFCe& r = *FretAdmCSCNFCe;
    r.Leitor.Arquivo = texto;
    r.LerXml();
    Msg = r.xMotivo;
    return r.cStat >= 150 && r.cStat <= 153;
}

QString TAdministrarCSCNFCe::MontarMsgLog()
{
    const TRetAdmCSCNFCe& r = *FretAdmCSCNFCe;
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nStatus Código: %3 \r\nStatus Descrição: %4 \r\n")
        .arg(r.versao, TipoAmbienteToStr(r.tpAmb), QString::number(r.cStat), r.xMotivo);
}

QString TAdministrarCSCNFCe::MontarMsgErro(const std::exception&)
{
    return QStringLiteral("WebService Administrar CSC da NFC-e:\r\n- Inativo ou Inoperante tente novamente.");
}

// ==== DF-e distribution

TDistribuicaoDFe::TDistribuicaoDFe(REVAzAZa& AOwner) : TNFeWebService(AOwner) { TDistribuicaoDFe::Clear(); }

void TDistribuicaoDFe::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stDistDFeInt;
    FPLayout = LayDistDFeInt;
    ArqEnv = QStringLiteral("con-dist-dfe");
    ArqResp = QStringLiteral("dist-dfe");
    // This service has a body element of its own and no header. Both are set here because neither
    // depends on the version or the address.
    BodyElement = QStringLiteral("nfeDistDFeInteresse");
    HeaderElement.clear();
    FretDistDFeInt = std::make_unique<TRetDistDFeInt>();
    FlistaArqs.clear();
    FNomeArq.clear();
}

void TDistribuicaoDFe::DefinirURL() { LerServicoNacional(); }

void TDistribuicaoDFe::DefinirServicoEAction()
{
    DefinirServico(QStringLiteral("NFeDistribuicaoDFe"), QStringLiteral("nfeDistDFeInteresse"));
}

void TDistribuicaoDFe::DefinirDadosMsg()
{
    TDistDFeInt m;
    m.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    m.cUFAutor = cUFAutor;
    m.CNPJCPF = CNPJCPF;
    m.ultNSU = ultNSU.trimmed();
    m.NSU = NSU.trimmed();
    m.chNFe = chNFe.trimmed();
    GerarDadosMsg(m);
}

// Gives the file name of one distributed document, or an empty string if it gets none. The reason
// matters to the caller: recusada is filled only when the key or identifier was unfit, so an
// unknown schema is passed over without a message.
QString TDistribuicaoDFe::NomeDocumento(const RetDistDFeInt::TdocZipCollectionItem& item, QString* recusada)
{
    auto chave = [&](const QString& k, const QString& sufixo) {
        if (Chave44.match(k).hasMatch())
            return k + sufixo;
        if (recusada)
            *recusada = k;
        return QString();
    };
    if (!item.schemaConhecido)
        return QString();
    switch (item.schema) {
    case schresNFe:
        return chave(item.resNFe.chNFe, QStringLiteral("-resNFe.xml"));
    case schresEvento: {
        const RetDistDFeInt::TresEvento& e = item.resEvento;
        if (!Chave44.match(e.chNFe).hasMatch()) {
            if (recusada)
                *recusada = e.chNFe;
            return QString();
        }
        // The parts are joined as event type, key and sequence, the latter padded to two digits:
        // sequence 1 ends the number with "01".
        return ApenasDigitos(TpEventoToStr(e.tpEvento) + e.chNFe +
                             QString::number(int(e.nSeqEvento)).rightJustified(2, QLatin1Char('0'))) +
               QStringLiteral("-resEventoNFe.xml");
    }
    case schprocNFe:
        return chave(item.resNFe.chNFe, QStringLiteral("-nfe.xml"));
    case schprocEventoNFe: {
        const QString d = ApenasDigitos(item.procEvento.Id);
        if (d.isEmpty()) {
            if (recusada)
                *recusada = item.procEvento.Id;
            return QString();
        }
        return d + QStringLiteral("-procEventoNFe.xml");
    }
    default:
        return QString();
    }
}

// As with the download, the documents are taken from the reply as received, and the decoded text
// is read afterwards for the status and for callers. Statuses 137 and 138 both count as success.
bool TDistribuicaoDFe::TratarResposta()
{
    const QString decodificado =
        ExtrairRetorno({QStringLiteral("nfeDistDFeInteresseResult"), QStringLiteral("nfeResultMsg")});
    TRetDistDFeInt& bruto = *FretDistDFeInt;
    bruto.Leitor.Arquivo = RetWS;
    bruto.LerXml();
    TArquivosConfNFe& a = FPConfiguracoesNFe.Arquivos();
    QStringList recusadas;
    for (const RetDistDFeInt::TdocZipCollectionItem& item : bruto.docZip) {
        FNomeArq.clear();
        if (item.XML.isEmpty())
            continue;
        QString recusada;
        FNomeArq = NomeDocumento(item, &recusada);
        if (FNomeArq.isEmpty()) {
            if (!recusada.isNull())
                recusadas << recusada;
            continue;
        }
        // The name is listed before the saving options are looked at, so the list also names
        // documents that were recognised but not written to disk.
        FlistaArqs << FNomeArq;
        if (!a.Salvar)
            continue;
        // Events need two settings to be saved, the general one and their own; summaries and notes
        // need just the first.
        const bool evento = item.schema == schresEvento || item.schema == schprocEventoNFe;
        if (evento && !a.SalvarEvento)
            continue;
        const TDateTime data = a.EmissaoPathNFe ? item.resNFe.dhEmi : TDateTime(Clock::Now());
        QString pasta;
        if (item.schema == schresEvento)
            pasta = a.GetPathEvento(item.resEvento.tpEvento, item.resEvento.CNPJCPF, data);
        else if (item.schema == schprocEventoNFe)
            pasta = a.GetPathEvento(item.procEvento.tpEvento, item.procEvento.CNPJ, data);
        else
            pasta = a.GetPathDownload(item.resNFe.xNome, item.resNFe.CNPJCPF, data);
        FPOwnerNFe.Gravar(FNomeArq, item.XML, pasta, true);
    }
    // Ends the life of the object that bruto refers to. Everything needed from the first reading
    // must have been taken by now.
    FretDistDFeInt = std::make_unique<TRetDistDFeInt>();
    FretDistDFeInt->Leitor.Arquivo = decodificado;
    FretDistDFeInt->LerXml();
    Msg = FretDistDFeInt->xMotivo;
    if (!recusadas.isEmpty())
        Msg += QStringLiteral("\r\nDocumento não gravado, chave inválida: ") + recusadas.join(QStringLiteral(", "));
    return FretDistDFeInt->cStat == 137 || FretDistDFeInt->cStat == 138;
}

QString TDistribuicaoDFe::MontarMsgLog()
{
    const TRetDistDFeInt& r = *FretDistDFeInt;
    return LogStatus(r.versao, r.tpAmb, r.verAplic, r.cStat, r.xMotivo)
           + QStringLiteral("Resposta: %1 \r\nÚltimo NSU: %2 \r\nMáximo NSU: %3 \r\n").arg(DataLog(r.dhResp), r.ultNSU, r.maxNSU);
}

QString TDistribuicaoDFe::MontarMsgErro(const std::exception&)
{
    return QStringLiteral("WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.");
}

// ==== Generic envelope

TNFeEnvioWebService::TNFeEnvioWebService(REVAzAZa& AOwner) : TNFeWebService(AOwner) { TNFeEnvioWebService::Clear(); }

void TNFeEnvioWebService::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stEnvioWebService;
    FVersao.clear();
}

// The caller supplies the complete address, so there is no lookup by state, model or layout as in
// the other services.
void TNFeEnvioWebService::DefinirURL() { URL = URLEnvio; }

void TNFeEnvioWebService::DefinirServicoEAction()
{
    SoapAction = SoapActionEnvio;
    Servico = SoapAction;
}

void TNFeEnvioWebService::DefinirDadosMsg()
{
    // Finds the first attribute named versao in the caller's XML, in single or double quotes. The
    // "version" of an XML declaration does not match. Without such an attribute FVersao is empty.
    static const QRegularExpression versao(QStringLiteral("\\sversao\\s*=\\s*[\"']([^\"']*)[\"']"));
    FVersao = versao.match(XMLEnvio).captured(1);
    DadosMsg = XMLEnvio;
}

QString TNFeEnvioWebService::GerarVersaoDadosSoap()
{
    return QStringLiteral("<versaoDados>") + FVersao + QStringLiteral("</versaoDados>");
}

// Returns the whole SOAP body undecoded in RetWS and makes no judgement on its status, because the
// service called is not known here. The caller has to read the outcome from the content.
bool TNFeEnvioWebService::TratarResposta()
{
    RetWS = ExtrairElementoRetorno(RetornoWS, {QStringLiteral("soap:Body")});
    ChecarRetornoVazio();
    return true;
}

// ==== TWebServices

TWebServices::TWebServices(REVAzAZa& AOwner)
    : FOwner(AOwner), FStatusServico(AOwner), FEnviar(AOwner, AOwner.NotasFiscais()),
      FRetorno(AOwner, AOwner.NotasFiscais()), FRecibo(AOwner, AOwner.NotasFiscais()),
      FConsulta(AOwner, AOwner.NotasFiscais()), FInutilizacao(AOwner), FConsultaCadastro(AOwner),
      FEnvEvento(AOwner, AOwner.EventoNFe()), FConsNFeDest(AOwner), FDownloadNFe(AOwner, AOwner.DownloadNFe().Download),
      FAdministrarCSCNFCe(AOwner), FDistribuicaoDFe(AOwner), FEnvioWebService(AOwner)
{
}

// Checks the CNPJ and fills the service before running it. The reason for a failure is the
// service's Msg, which holds either the authority's text or the explanation of an answer for
// another range.
bool TWebServices::Inutiliza(const QString& ACNPJ, const QString& AJustificativa, int Ano, int Modelo, int Serie,
                             int NumeroInicial, int NumeroFinal)
{
    const QString cnpj = ApenasDigitos(ACNPJ);
    if (!ValidarCNPJDFe(cnpj))
        throw ZEDArEZoRadavuvir(QStringLiteral("CNPJ: ") + cnpj + QStringLiteral(", inválido."));
    TNFeInutilizacao& s = FInutilizacao;
    s.CNPJ = cnpj;
    s.Modelo = Modelo;
    s.Serie = Serie;
    s.Ano = Ano;
    s.NumeroInicial = NumeroInicial;
    s.NumeroFinal = NumeroFinal;
    s.SetJustificativa(AJustificativa);
    if (s.Executar())
        return true;
    FOwner.GerarException(s.Msg);
    return false;
}

bool TWebServices::Envia(qint64 ALote, bool ASincrono, bool AZipado)
{
    return Envia(QString::number(ALote), ASincrono, AZipado);
}

// Sends the loaded notes as one batch and, where the reply was only a receipt, goes on to poll for
// the result.
bool TWebServices::Envia(const QString& ALote, bool ASincrono, bool AZipado)
{
    FEnviar.Clear();
    // Both are cleared before the batch is filled in. The clearing of FRetorno also removes the
    // protocols that its last reply gave to the notes, so it has to come before the send and not
    // after it, when new protocols may be in place.
    FRetorno.Clear();
    FEnviar.SetLote(ALote);
    FEnviar.Sincrono = ASincrono;
    FEnviar.Zipado = AZipado;
    if (!FEnviar.Executar())
        FOwner.GerarException(FEnviar.Msg);
    // A synchronous send is finished here unless the authority only took the batch in: with status
    // 103 and a receipt it goes on to polling. An asynchronous send always polls.
    if (ASincrono && (FEnviar.Recibo().isEmpty() || FEnviar.cStat() != 103))
        return true;
    FRetorno.SetRecibo(FEnviar.Recibo());
    if (!FRetorno.Executar())
        FOwner.GerarException(FRetorno.Msg);
    return true;
}
