/*
 * Carries out one SOAP call as a fixed sequence of steps, some of which a derived service must
 * supply. Executar guards the call and ExecutarPassos runs it: address and service are set,
 * DadosMsg is built and wrapped into EnvelopeSoap, the request is saved and sent, and the reply is
 * treated and saved. The steps hand data on through members, with the raw reply in RetornoWS and
 * the part the service works with in RetWS, so their order matters. Failures go through
 * GerarException to the owner; when the owner absorbs one, an internal exception unwinds the call
 * and Executar answers false.
 */
#include "nfe/transmission/ZUZuDFeWebService.h"
#include "nfe/model/XmlSeguro.h"

#include <QByteArray>

#include "nfe/model/Auxiliar.h"
#include "nfe/transmission/ZUZuDFeUtil.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"

namespace {

// A failure the owner's log handler took care of: the call ends quietly.
struct TFalhaAbsorvida {};

const QString DeclaracaoXML = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// A file-name stem holds no folder: separators become "_".
QString SemPasta(QString nome)
{
    nome.replace(QLatin1Char('/'), QLatin1Char('_'));
    nome.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return nome;
}

// Keeps one entry per name: older ones go before the new one is appended. The equals sign belongs
// to the prefix, so "cUF" does not remove a longer name that begins the same way.
void DefinirParametro(QStringList& parametros, const QString& nome, const QString& valor)
{
    const QString prefixo = nome + QLatin1Char('=');
    // Runs backwards because a removal shifts the entries behind it, which have been visited by
    // then.
    for (int i = parametros.size() - 1; i >= 0; --i)
        if (parametros[i].startsWith(prefixo))
            parametros.removeAt(i);
    parametros << prefixo + valor;
}

QString MensagemDe(const std::exception& e)
{
    // EKorva gives its text through message(). Other exceptions only have the bytes of what(),
    // read here in the system's local encoding.
    if (const auto* k = dynamic_cast<const EKorva*>(&e))
        return k->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

TDFeWebService::TDFeWebService(TZUZuDFe& AOwner) : FPDFeOwner(AOwner), FPConfiguracoes(AOwner.Configuracoes())
{
    // This text is also the prefix of the envelope's tags, so it must match the prefix declared in
    // SoapEnvelopeAtributtes below. Change both together.
    SoapVersion = QStringLiteral("soap12");
    SoapEnvelopeAtributtes = QStringLiteral("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                                            "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"");
    HeaderElement = QStringLiteral("nfeCabecMsg");
    BodyElement = QStringLiteral("nfeDadosMsg");
    // Named with its class because a virtual call in a constructor does not reach a derived
    // override anyway.
    TDFeWebService::Clear();
}

// Empties the messages of the previous call, so that an object used again does not show an old
// reply. The envelope is not touched: MontarEnvelopeSoap replaces it.
void TDFeWebService::Clear()
{
    DadosMsg.clear();
    RetornoWS.clear();
    RetWS.clear();
    Msg.clear();
    if (TZUZuIntegrador* i = FPDFeOwner.Integrador())
        i->Clear();
}

void TDFeWebService::AplicarOpcoes(TGeradorOpcoes& Opcoes) const
{
    const TConfiguracoes& c = FPConfiguracoes;
    Opcoes.FormatoAlerta = c.Geral().FormatoAlerta();
    Opcoes.RetirarAcentos = c.Geral().RetirarAcentos;
    Opcoes.RetirarEspacos = c.Geral().RetirarEspacos;
    Opcoes.IdentarXML = c.Geral().IdentarXML;
    Opcoes.QuebraLinha = c.WebServices().QuebradeLinha;
    // Unlike the lines above, this writes to the object TimeZoneConf() returns and not to Opcoes,
    // so the effect goes beyond the options passed in.
    TimeZoneConf().Assign(c.WebServices().TimeZoneConf);
}

void TDFeWebService::FazerLog(const QString& AMsg, bool Exibir)
{
    if (AMsg.isEmpty())
        return;
    bool tratado = false;
    // The owner's handler comes first. The dialog appears only when the handler leaves the message
    // untreated, the caller asks for display and the settings allow it.
    FPDFeOwner.FazerLog(AMsg, tratado);
    if (!tratado && Exibir && FPConfiguracoes.WebServices().Visualizar)
        MessageDlg(AMsg, MsgType::Information, mbOK);
}

// While Executar is running this does not return: either the owner throws or the line below does.
// Outside a call it may return, which is why the default steps still give a value after calling
// it.
void TDFeWebService::GerarException(const QString& AMsg, const std::exception* E)
{
    FPDFeOwner.GerarException(AMsg, E);
    // Absorbed by the log handler: a call under way ends here; outside a call the caller goes on.
    if (FExecutando > 0)
        throw TFalhaAbsorvida();
}

// Must run before the message is built: the envelope takes its namespace from Servico, and the
// transport uses URL and SoapAction.
void TDFeWebService::PrepararServico()
{
    Clear();
    DefinirURL();
    if (URL.isEmpty())
        GerarException(QStringLiteral("URL não definida para: ") + ClassName());
    DefinirServicoEAction();
    if (Servico.isEmpty())
        GerarException(QStringLiteral("Servico não definido para: ") + ClassName());
    if (SoapAction.isEmpty())
        GerarException(QStringLiteral("SoapAction não definido para: ") + ClassName());
    // A service that has no action sets "*". It passes the test for a missing action and is then
    // sent as an empty one.
    if (SoapAction == QLatin1String("*"))
        SoapAction.clear();
}

// The default steps from here on only report that the derived service did not supply its own.
void TDFeWebService::DefinirServicoEAction()
{
    Servico.clear();
    SoapAction.clear();
    GerarException(QStringLiteral("DefinirServicoEAction não implementado para: ") + ClassName());
}

void TDFeWebService::DefinirURL()
{
    GerarException(QStringLiteral("DefinirURL não implementado para: ") + ClassName());
}

void TDFeWebService::DefinirDadosMsg()
{
    DadosMsg.clear();
    GerarException(QStringLiteral("DefinirDadosMsg não implementado para: ") + ClassName());
}

bool TDFeWebService::TratarResposta()
{
    GerarException(QStringLiteral("TratarResposta não implementado para: ") + ClassName());
    return false;
}

QString TDFeWebService::GerarVersaoDadosSoap()
{
    GerarException(QStringLiteral("GerarVersaoDadosSoap não implementado para: ") + ClassName());
    return QString();
}

// Applies only when an Integrador is in use. The message itself is added later, as "dados", by
// Transportar.
void TDFeWebService::MontarDadosIntegrador()
{
    TZUZuIntegrador* integrador = FPDFeOwner.Integrador();
    if (!integrador)
        return;
    integrador->Clear();
    DefinirParametro(integrador->Parametros, QStringLiteral("versaoDados"), VersaoServico);
    DefinirParametro(integrador->Parametros, QStringLiteral("cUF"), QString::number(FPConfiguracoes.WebServices().UFCodigo()));
}

QString TDFeWebService::MontarUFSoap()
{
    return QStringLiteral("<cUF>") + QString::number(FPConfiguracoes.WebServices().UFCodigo()) + QStringLiteral("</cUF>");
}

QString TDFeWebService::MontarCabecalhoSoap()
{
    return MontarUFSoap() + GerarVersaoDadosSoap();
}

// Servico is the namespace of both the header and the body element, and an empty HeaderElement
// leaves the header out. DadosMsg goes in as it is, without escaping, so it must be well-formed
// XML without a declaration of its own.
void TDFeWebService::MontarEnvelopeSoap()
{
    const QString& p = SoapVersion;
    QString e = QLatin1Char('<') + p + QStringLiteral(":Envelope ") + SoapEnvelopeAtributtes + QLatin1Char('>');
    if (!HeaderElement.isEmpty())
        e += QLatin1Char('<') + p + QStringLiteral(":Header>") + QLatin1Char('<') + HeaderElement + QStringLiteral(" xmlns=\"") +
             Servico + QStringLiteral("\">") + MontarCabecalhoSoap() + QStringLiteral("</") + HeaderElement + QLatin1Char('>') +
             QStringLiteral("</") + p + QStringLiteral(":Header>");
    e += QLatin1Char('<') + p + QStringLiteral(":Body>") + QLatin1Char('<') + BodyElement + QStringLiteral(" xmlns=\"") + Servico +
         QStringLiteral("\">") + DadosMsg + QStringLiteral("</") + BodyElement + QLatin1Char('>') + QStringLiteral("</") + p +
         QStringLiteral(":Body>");
    e += QStringLiteral("</") + p + QStringLiteral(":Envelope>");
    EnvelopeSoap = e;
}

QString TDFeWebService::MontarPrefixoArquivo()
{
    return Clock::Now().toString(QStringLiteral("yyyyMMddHHmmss"));
}

// Runs before the transmission, so the request is on disk even when sending fails. An empty ArqEnv
// turns saving off, and two separate settings choose the bare message and the envelope.
void TDFeWebService::GravarMsgEnvio()
{
    if (ArqEnv.isEmpty())
        return;
    // Taken once, so that the message and its envelope share the same time in their names.
    const QString prefixo = MontarPrefixoArquivo();
    const QString pasta = FPConfiguracoes.Arquivos().PathSalvar();
    const QString stem = SemPasta(ArqEnv);
    if (FPConfiguracoes.Geral().Salvar)
        FPDFeOwner.Gravar(prefixo + QLatin1Char('-') + stem + QStringLiteral(".xml"), DadosMsg, pasta,
                          XmlContemAssinatura(DadosMsg));
    if (FPConfiguracoes.WebServices().Salvar)
        FPDFeOwner.Gravar(prefixo + QLatin1Char('-') + stem + QStringLiteral("-soap.xml"), EnvelopeSoap, pasta,
                          XmlContemAssinatura(EnvelopeSoap));
}

// Comes after TratarResposta in the sequence, when RetWS has its final content.
void TDFeWebService::GravarMsgRetorno()
{
    if (ArqResp.isEmpty())
        return;
    const QString prefixo = MontarPrefixoArquivo();
    const QString pasta = FPConfiguracoes.Arquivos().PathSalvar();
    const QString stem = SemPasta(ArqResp);
    if (FPConfiguracoes.Geral().Salvar)
        FPDFeOwner.Gravar(prefixo + QLatin1Char('-') + stem + QStringLiteral(".xml"), RetWS, pasta, true);
    if (FPConfiguracoes.WebServices().Salvar)
        FPDFeOwner.Gravar(prefixo + QLatin1Char('-') + stem + QStringLiteral("-soap.xml"), RetornoWS, pasta, true);
}

void TDFeWebService::ChecarRetornoVazio()
{
    // Every reader of a reply meets it after this point: the whole reply passes the XML gate
    // (no DOCTYPE, no entity, bounded) before any value is read out of it.
    if (!RetWS.isEmpty()) {
        VerificarXmlSeguro(RetornoWS);
        return;
    }
    // The raw reply is added to the message, as it may be the only hint of what the server
    // answered.
    QString texto = QStringLiteral("Erro ao obter resposta do webservice.");
    if (!RetornoWS.isEmpty())
        texto += QStringLiteral("\r\n") + RetornoWS;
    GerarException(texto);
}

QString TDFeWebService::ObterEnderecoWsdl() const
{
    return FPDFeOwner.GetNameSpaceURI() + QStringLiteral("/wsdl/");
}

void TDFeWebService::AssinarMensagem(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                                     const QString& MsgErro, const QString& SignatureNode,
                                     const QString& SelectionNamespaces, const QString& IdSignature)
{
    // If signing throws, the assignment does not happen and DadosMsg keeps its earlier content.
    // The error goes to the owner with MsgErro, when given, on a line of its own before the cause.
    try {
        DadosMsg = FPDFeOwner.SSL().Assinar(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces,
                                            IdSignature, QString());
    } catch (const std::exception& e) {
        GerarException(MsgErro + (MsgErro.isEmpty() ? QString() : QStringLiteral("\r\n")) + MensagemDe(e));
    }
}

// Sends through the first channel available: the OnTransmit handler, then the Integrador, then the
// SSL facade. The two codes are outputs that TransmitirMsg passes to OnTransmitError; the
// Integrador branch leaves them as they came.
void TDFeWebService::Transportar(const QString& envelope, int& http, int& interno)
{
    TZUZuDFe& dono = FPDFeOwner;
    if (dono.OnTransmit) {
        QString resposta;
        dono.OnTransmit(envelope, URL, SoapAction, MimeType, resposta, http, interno);
        RetornoWS = resposta;
        if (interno != 0)
            throw EZUZuDFeException(QStringLiteral("Erro ao Transmitir"));
    } else if (TZUZuIntegrador* integrador = dono.Integrador()) {
        // The envelope travels as Base64 of its UTF-8 bytes. DefinirParametro replaces the entry,
        // so a repeated attempt does not add a second one.
        DefinirParametro(integrador->Parametros, QStringLiteral("dados"), QString::fromLatin1(envelope.toUtf8().toBase64()));
        integrador->Enviar(true);
        const QStringList& r = integrador->Respostas;
        if (r.size() < 2)
            throw EZUZuDFeException(QStringLiteral("Resposta do Integrador inválida"));
        // An answer of two to five entries is an error, with its text at index 2. value() gives an
        // empty text for a missing index, so an answer of two entries ends with the fixed message.
        if (r.size() < 6) {
            const QString erro = r.value(2).trimmed();
            throw EZUZuDFeException(erro.isEmpty() ? QStringLiteral("Resposta do Integrador inválida") : erro);
        }
        RetornoWS = QString::fromUtf8(QByteArray::fromBase64(r.value(6).toLatin1()));
    } else {
        TDFeSSL& ssl = dono.SSL();
        try {
            RetornoWS = ssl.Enviar(envelope, URL, SoapAction, MimeType);
        } catch (...) {
            // The codes must also be read on failure, before the exception goes on, because the
            // error handler receives them.
            http = ssl.HTTPResultCode();
            interno = ssl.InternalErrorCode();
            throw;
        }
        http = ssl.HTTPResultCode();
        interno = ssl.InternalErrorCode();
    }
}

void TDFeWebService::TransmitirMsg()
{
    RetWS.clear();
    RetornoWS.clear();

    const TCertificadosConf& cert = FPConfiguracoes.Certificados();
    const bool temCertificado =
        !cert.NumeroSerie().isEmpty() || !cert.DadosPFX().isEmpty() || !cert.ArquivoPFX().isEmpty();
    // An expired certificate stops the call before anything is sent. This stands outside the loop,
    // so OnTransmitError is not asked about it.
    if (temCertificado && cert.VerificarValidade) {
        const TDateTime vencimento = FPDFeOwner.SSL().CertDataVenc();
        if (Clock::Now() > vencimento.toQDateTime())
            throw EZUZuDFeException(QStringLiteral("Data de Validade do Certificado já expirou: ") +
                                    vencimento.toQDate().toString(QStringLiteral("dd/MM/yyyy")));
    }

    // The declaration is added to a copy, so EnvelopeSoap stays as it was saved. It is left out
    // for a content type that is not XML, for a signed envelope and for one that already declares
    // UTF-8.
    QString envelope = EnvelopeSoap;
    if ((MimeType.isEmpty() || MimeType.contains(QStringLiteral("xml"), Qt::CaseInsensitive)) &&
        !XmlContemAssinatura(envelope) && !XmlDeclaraUTF8(envelope))
        envelope.prepend(DeclaracaoXML);

    bool retentar = false;
    do {
        retentar = false;
        RetWS.clear();
        RetornoWS.clear();
        // Both codes start at 0 in each attempt, so the handler does not see those of the one
        // before.
        int http = 0, interno = 0;
        try {
            Transportar(envelope, http, interno);
        } catch (const std::exception&) {
            if (!FPDFeOwner.OnTransmitError)
                throw;
            bool tratado = false;
            // The handler has three ways out. With tratado the loop ends with an empty reply,
            // which TratarResposta then has to deal with; this wins over retentar. With retentar
            // alone the same envelope is sent again, as often as the handler asks. With neither,
            // the exception goes on.
            FPDFeOwner.OnTransmitError(http, interno, URL, envelope, SoapAction, retentar, tratado);
            if (tratado) {
                RetWS.clear();
                RetornoWS.clear();
                break;
            }
            if (!retentar)
                throw;
        }
    } while (retentar);
}

bool TDFeWebService::ExecutarPassos()
{
    FazerLog(QStringLiteral("Inicio ") + ClassName(), false);
    // Stands before the try block: if the preparation fails, ConcluirServico does not run.
    PrepararServico();

    bool resultado = false;
    try {
        DefinirDadosMsg();
        if (FPDFeOwner.Integrador())
            MontarDadosIntegrador();
        MontarEnvelopeSoap();
        GravarMsgEnvio();
        try {
            TransmitirMsg();
            resultado = TratarResposta();
            FazerLog(MontarMsgLog(), true);
            GravarMsgRetorno();
        } catch (const std::exception& e) {
            // TFalhaAbsorvida does not derive from std::exception, so an absorbed failure passes
            // this handler without being reported twice. Whatever GerarException throws goes on to
            // the outer handler.
            resultado = false;
            GerarException(MontarMsgErro(e), &e);
        }
    } catch (...) {
        // Closes the service on failure as well, then lets the same exception continue. The normal
        // path has its own call below.
        ConcluirServico();
        throw;
    }
    ConcluirServico();
    return resultado;
}

bool TDFeWebService::Executar()
{
    // The destructor lowers the count on every way out, exceptions included. A counter rather than
    // a flag keeps it above zero until the outermost call ends, should Executar be entered again
    // on the same object.
    struct Contador {
        int& n;
        explicit Contador(int& c) : n(c) { ++n; }
        ~Contador() { --n; }
    } emExecucao(FExecutando);
    try {
        return ExecutarPassos();
    } catch (const TFalhaAbsorvida&) {
        // Only a failure the owner absorbed becomes a plain false; other exceptions reach the
        // caller.
        return false;
    }
}
