/*
 * Runs the SAT commands: it creates the device object of the chosen model, gets a reply from a
 * handler or the device, and turns it into sale, cancellation, status or log data. IniciaComando
 * draws the session number and marks the component as waiting; FinalizaComando lifts the mark,
 * parses the reply into FResposta and checks its session. Executa wraps a request in the two. A
 * command needs Inicializar first, and the model can change only while not initialized. FCFe and
 * FCFeCanc hold the current sale and cancellation, which file naming, printing and e-mail read.
 */
#include "sat/componente/ZUZuSAT.h"
#include "platform/NomeArquivo.h"

#include <QBuffer>
#include <QDir>
#include <QFileDevice>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "nfe/transmission/ZUZuDFeSSL.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "sat/CFeComum.h"
#include "sat/ZUZuSATDinamico.h"
#include "sat/componente/ZUZuSATMFe_integrador.h"
#include "platform/PrivateFile.h"

namespace {

// Keeps the digits and drops the rest, so "12.345.678/0001-95" becomes "12345678000195". Text
// without digits gives an empty result.
QByteArray Digitos(const QByteArray& v)
{
    QByteArray r;
    for (char c : v)
        if (c >= '0' && c <= '9')
            r += c;
    return r;
}

// Put before XML that has no declaration, or whose declaration named another encoding and was
// removed.
const QByteArray DeclaracaoUtf8 = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// XML bytes as text for the log: UTF-8 when they are, otherwise the 8-bit page.
QString TextoLog(const QByteArray& xml)
{
    return DecodeUtf8OrCp1252(xml);
}

}  // namespace

// ---- creation and settings -----------------------------------------------------------------

TZUZuSAT::TZUZuSAT(QObject* parent) : QObject(parent), FSSL(std::make_unique<TDFeSSL>())
{
    // Starts with the base device, which implements no command, so FSAT can be used before a model
    // is chosen.
    FSAT = std::make_unique<TZUZuSATClass>(this);
}

TZUZuSAT::~TZUZuSAT()
{
    // The device object keeps a pointer to this component and may still read from it while
    // closing, so it goes before the component's members do.
    FSAT.reset();
}

// Keeps the link between component and printer the same on both sides. FExtrato is stored before
// the other side is told, so a call back with the same value ends at the first test. The old
// printer is unlinked only if it still points here.
void TZUZuSAT::SetExtrato(TZUZuSATExtratoClass* AValue)
{
    if (AValue == FExtrato)
        return;
    TZUZuSATExtratoClass* antigo = FExtrato.data();
    FExtrato = AValue;
    if (antigo && antigo->ZUZuSAT() == this)
        antigo->SetZUZuSAT(nullptr);
    if (AValue && AValue->ZUZuSAT() != this)
        AValue->SetZUZuSAT(this);
}

// Maps the model to its device class. satNenhum, like a value outside the enumeration, gets the
// base class with no commands.
std::unique_ptr<TZUZuSATClass> TZUZuSAT::CriaDispositivo(TZUZuSATModelo m)
{
    switch (m) {
    case satDinamico_cdecl:
        return std::make_unique<TZUZuSATDinamico_cdecl>(this);
    case satDinamico_stdcall:
        return std::make_unique<TZUZuSATDinamico_stdcall>(this);
    case mfe_Integrador_XML:
        return std::make_unique<TZUZuSATMFe_integrador_XML>(this);
    case satNenhum:
        break;
    }
    return std::make_unique<TZUZuSATClass>(this);
}

void TZUZuSAT::SetModelo(TZUZuSATModelo AValue)
{
    if (AValue == FModelo)
        return;
    // The old device holds the open library or connection, so it must be closed through
    // DesInicializar before it can be exchanged.
    if (FInicializado)
        throw EZUZuSATErro(QStringLiteral("Não é possível mudar o Modelo com o SAT Inicializado"));
    if (AValue == mfe_Integrador_XML && !FIntegrador)
        throw EZUZuSATErro(QStringLiteral("Componente ZUZuIntegrador não atribuido a ZUZuSAT"));
    // ArqLOG is put back after the exchange, so nothing that ending one device or creating the
    // other does to it outlasts the change. The old device is destroyed first, which keeps two of
    // them from being open at once.
    const QString log = ArqLOG;
    FSAT.reset();
    FSAT = CriaDispositivo(AValue);
    ArqLOG = log;
    FModelo = AValue;
}

void TZUZuSAT::SetNomeDLL(const QString& AValue)
{
    if (AValue == FNomeDLL)
        return;
    // Blank input becomes "SAT.DLL" and a folder gets that name appended: "C:\SAT\" gives
    // "C:\SAT\SAT.DLL". A name that does not end in a separator is kept trimmed, as with
    // "libsat.so".
    QString v = AValue.trimmed();
    if (v.isEmpty() || v.endsWith(u'\\') || v.endsWith(u'/')) {
        if (!v.isEmpty() && !v.endsWith(u'\\') && !v.endsWith(u'/'))
            v += u'\\';
        v += QStringLiteral("SAT.DLL");
    }
    FNomeDLL = v;
}

// Called by the settings when the library choice changes. ValidarDadosVenda sets the choice again
// before using it.
void TZUZuSAT::XmlSignLibAlterada(TSSLXmlSignLib lib)
{
    if (FSSL)
        FSSL->SetSSLXmlSignLib(lib);
}

// Asks the handler on each call and keeps no copy here, so a changed code takes effect with the
// next command. Without a handler the code is empty.
QByteArray TZUZuSAT::codigoDeAtivacao()
{
    QByteArray c;
    if (OnGetcodigoDeAtivacao)
        OnGetcodigoDeAtivacao(c);
    return c;
}

QByteArray TZUZuSAT::signAC()
{
    QByteArray c;
    if (OnGetsignAC)
        OnGetsignAC(c);
    return c;
}

// ---- lifecycle -----------------------------------------------------------------------------

void TZUZuSAT::SetInicializado(bool AValue)
{
    if (AValue)
        Inicializar();
    else
        DesInicializar();
}

void TZUZuSAT::Inicializar()
{
    if (FInicializado)
        return;
    if (FModelo == satNenhum)
        throw EZUZuSATErro(QStringLiteral("Modelo de SAT não definido"));
    // If the device fails to start, the exception leaves here and the component stays
    // uninitialized.
    FSAT->Inicializar();
    DoLog(QStringLiteral("ZUZuSAT.Inicializado"));
    // Must be set before the version query below, which runs a real command, and IniciaComando
    // refuses commands while this is false.
    FInicializado = true;
    // Written directly and not through SetAguardandoResposta, so no change event is raised.
    FAguardandoResposta = false;
    FPrefixoCFe = QStringLiteral("CFe");
    // Only a version of zero or less is replaced by the one the device reports. The settings'
    // default of 0.07 passes the test and costs no query.
    if (!(FConfig.infCFe_versaoDadosEnt > 0))
        FConfig.infCFe_versaoDadosEnt = VerificarVersaoSAT(0);
}

void TZUZuSAT::DesInicializar()
{
    if (!FInicializado)
        return;
    // The device is closed first: if that throws, the component still counts as initialized and
    // keeps its last reply and status.
    FSAT->DesInicializar();
    DoLog(QStringLiteral("ZUZuSAT.DesInicializado"));
    FInicializado = false;
    FStatus.Clear();
    FResposta.Clear();
    FRede.Clear();
}

// ---- the command frame ---------------------------------------------------------------------

void TZUZuSAT::SetAguardandoResposta(bool v)
{
    if (v == FAguardandoResposta)
        return;
    // The new state is stored before the handler runs, so a handler that reads it sees the new
    // value. Setting the same value again raises no event.
    FAguardandoResposta = v;
    if (OnAguardandoRespostaChange)
        OnAguardandoRespostaChange();
}

void TZUZuSAT::DoLog(const QString& AString)
{
    // A handler that sets tratado takes over the line, and it is then not written to ArqLOG.
    bool tratado = false;
    if (OnGravarLog)
        OnGravarLog(AString, tratado);
    if (!tratado)
        cfe_comum::GravarLinhaDeLog(ArqLOG, AString);
}

// Opens the frame of a command. Calls are refused before initialization and while another command
// waits, because one session number and one reply are held at a time.
void TZUZuSAT::IniciaComando()
{
    if (!FInicializado)
        throw EZUZuSATErro(QStringLiteral("ZUZuSAT não foi inicializado corretamente"));
    if (FAguardandoResposta)
        throw EZUZuSATErro(QStringLiteral("SAT ocupado!") + QStringLiteral("\r\n") +
                           QStringLiteral("Aguardando resposta da sessão %1").arg(FnumeroSessao));
    // Cleared for each command; ConsultarNumeroSessao fills it in again after this returns. A
    // value left over would make FinalizaComando accept an old session's reply.
    fsSessaoAVerificar = 0;
    // Aleatorio, when set, replaces the random draw, which otherwise stays below 999999.
    // OnGetNumeroSessao then receives the number and has the last word on it.
    int n = Aleatorio ? Aleatorio() : int(QRandomGenerator::global()->bounded(999999));
    if (OnGetNumeroSessao)
        OnGetNumeroSessao(n);
    FnumeroSessao = n;
    FRespostaComando.clear();
    QString linha = QStringLiteral("NumeroSessao: ") + QString::number(FnumeroSessao);
    if (!fsComandoLog.isEmpty())
        linha += QStringLiteral(" - Comando: ") + fsComandoLog;
    DoLog(linha);
    // Comes last, so an exception from a handler or from the log above does not leave the
    // component marked as busy.
    SetAguardandoResposta(true);
}

// Closes the frame: stores, logs and parses the reply, then compares sessions. With R the reply's
// session, S the one sent and V the one being consulted, R equal to S or V is accepted, and
// anything else is refused or recovered. An empty reply skips the comparison, which lets failed
// commands close quietly.
QString TZUZuSAT::FinalizaComando(const QString& AResult, bool conferirSessao)
{
    // The library's reply arrives read in the 8-bit page; under 65001 its bytes are UTF-8.
    FRespostaComando = FConfig.PaginaDeCodigo == 65001 ? QString::fromUtf8(QStringToCp1252(AResult)) : AResult;
    // The mark is lifted before the checks because the recovery below opens a frame of its own,
    // which IniciaComando would refuse as busy.
    SetAguardandoResposta(false);
    fsComandoLog.clear();
    QString linha = QStringLiteral("NumeroSessao: ") + QString::number(FnumeroSessao);
    if (!FRespostaComando.isEmpty())
        linha += QStringLiteral(" - Resposta:") + FRespostaComando;
    DoLog(linha);
    FResposta.SetRetornoStr(FRespostaComando);

    const int R = FResposta.numeroSessao();
    const int S = FnumeroSessao;
    const int V = fsSessaoAVerificar;
    // A frame closed after a failure carries no reply: nothing to match.
    if (FRespostaComando.isEmpty() || !conferirSessao) {
    } else if (R == S) {
        // The device answered the consultation itself, with 11003, while a recovery was under way
        // (V set and errors counted). The lost session cannot be fetched, so the recovery ends
        // here and the count starts afresh.
        if (FResposta.codigoDeRetorno() == 11003 && V > 0 && fsErrosSessaoCount > 0) {
            fsErrosSessaoCount = 0;
            throw EZUZuSATErro(QStringLiteral("ERRO: SAT nao respondeu a sessao [%1]").arg(V));
        }
    } else if (V > 0 && R == V) {
        DoLog(QStringLiteral("   Sessao [%1] recuperada com sucesso").arg(V));
    } else {
        // Another session's reply: a reply whose session does not read (0) counts as one too.
        const int K = V > 0 ? V : S;
        const QString erro = QStringLiteral("ERRO: Sessao retornada pelo SAT [%1], diferente da enviada [%2].").arg(R).arg(S);
        DoLog(QStringLiteral("   ") + erro);
        // Another session's reply is never this command's: without the recovery it is refused.
        if (!ValidarNumeroSessaoResposta) {
            fsErrosSessaoCount = 0;
            throw EZUZuSATErro(erro);
        }
        {
            // The count survives the nested calls and so limits the recursion. With
            // NumeroTentativasValidarSessao at 3, three consultations are tried and the fourth
            // mismatch throws.
            ++fsErrosSessaoCount;
            if (fsErrosSessaoCount > NumeroTentativasValidarSessao) {
                fsErrosSessaoCount = 0;
                throw EZUZuSATErro(erro);
            }
            DoLog(QStringLiteral("   Consultando Sessao [%1], tentativa: %2").arg(K).arg(fsErrosSessaoCount));
            // The consultation's reply, recovered, is the command's reply.
            ConsultarNumeroSessao(K);
            return FRespostaComando;
        }
    }
    // Reached when the reply was accepted or was empty; the next command starts with no errors
    // counted.
    fsErrosSessaoCount = 0;
    if (OnMensagemSEFAZ && (FResposta.codigoSEFAZ() > 0 || !FResposta.mensagemSEFAZ().isEmpty()))
        OnMensagemSEFAZ(FResposta.codigoSEFAZ(), FResposta.mensagemSEFAZ());
    return FRespostaComando;
}

// Runs one request inside a frame. The request is called after IniciaComando, so it sees the new
// session number.
QString TZUZuSAT::Executa(const QString& log, const std::function<QString()>& pedir)
{
    fsComandoLog = log;
    IniciaComando();
    QString r;
    try {
        r = pedir();
    } catch (...) {
        // Closing with an empty reply lifts the waiting mark; without it the next command would be
        // refused as busy. An error raised while closing is dropped so that the caller gets the
        // original one.
        try {
            FinalizaComando(QString());
        } catch (...) {
        }
        throw;
    }
    return FinalizaComando(r);
}

// Reads a reply field counted from zero, so Campo(6) is the seventh. A short reply ends in an
// EZUZuSATErro instead of an index outside the list.
QString TZUZuSAT::Campo(int i) const
{
    const QStringList& l = FResposta.RetornoLst();
    if (i < 0 || i >= l.size())
        throw EZUZuSATErro(QStringLiteral("Índice da lista fora dos limites (%1)").arg(i));
    return l.at(i);
}

// ---- the commands --------------------------------------------------------------------------

QString TZUZuSAT::AssociarAssinatura(const QByteArray& CNPJvalue, const QByteArray& assinaturaCNPJs)
{
    const QByteArray cnpj = Digitos(CNPJvalue);
    return Executa(QStringLiteral("AssociarAssinatura( ") + QString::fromLatin1(cnpj) + QStringLiteral(", ") +
                       Cp1252ToQString(assinaturaCNPJs) + QStringLiteral(" )"),
                   [&] { return FSAT->AssociarAssinatura(cnpj, assinaturaCNPJs); });
}

QString TZUZuSAT::AtivarSAT(std::int32_t subComando, const QByteArray& CNPJ, std::int32_t cUF)
{
    const QByteArray cnpj = Digitos(CNPJ);
    // Chaining arg works here because cnpj holds digits only; a "%3" inside it would be taken for
    // the next place to fill.
    return Executa(QStringLiteral("AtivarSAT( %1, %2, %3 )").arg(subComando).arg(QString::fromLatin1(cnpj)).arg(cUF),
                   [&] { return FSAT->AtivarSAT(subComando, cnpj, cUF); });
}

QString TZUZuSAT::AtualizarSoftwareSAT()
{
    return Executa(QStringLiteral("AtualizarSoftwareSAT"), [&] { return FSAT->AtualizarSoftwareSAT(); });
}

QString TZUZuSAT::BloquearSAT()
{
    return Executa(QStringLiteral("BloquearSAT"), [&] { return FSAT->BloquearSAT(); });
}

QString TZUZuSAT::DesbloquearSAT()
{
    return Executa(QStringLiteral("DesbloquearSAT"), [&] { return FSAT->DesbloquearSAT(); });
}

QString TZUZuSAT::ComunicarCertificadoICPBRASIL(const QByteArray& certificado)
{
    return Executa(QStringLiteral("ComunicarCertificadoICPBRASIL( ") + Cp1252ToQString(certificado) + QStringLiteral(" )"),
                   [&] { return FSAT->ComunicarCertificadoICPBRASIL(certificado); });
}

QString TZUZuSAT::ConfigurarInterfaceDeRede(const QByteArray& dadosConfiguracao)
{
    // Given data is loaded into FRede, so the component's network settings follow what is sent.
    // Empty data means sending the settings FRede already holds.
    QByteArray dados = dadosConfiguracao;
    if (!dados.isEmpty())
        FRede.SetXMLString(dados);
    else
        dados = FRede.AsXMLString();
    // Only the log text passes through the mask for these tags; the device receives dados
    // unchanged.
    const QString log = MascararConteudoTags(TextoLog(dados), {QStringLiteral("codigo"), QStringLiteral("senha"), QStringLiteral("proxy_senha")});
    return Executa(QStringLiteral("ConfigurarInterfaceDeRede( ") + log + QStringLiteral(" )"),
                   [&] { return FSAT->ConfigurarInterfaceDeRede(dados); });
}

QString TZUZuSAT::ConsultarNumeroSessao(std::int32_t cNumeroDeSessao)
{
    // Written out instead of using Executa because the consulted session must be set between the
    // opening of the frame, which zeroes it, and the close, which compares the reply with it.
    fsComandoLog = QStringLiteral("ConsultarNumeroSessao( %1 )").arg(cNumeroDeSessao);
    IniciaComando();
    fsSessaoAVerificar = cNumeroDeSessao;
    QString r;
    try {
        if (OnConsultarNumeroSessao)
            OnConsultarNumeroSessao(QString::number(cNumeroDeSessao), r);
        // A handler's non-empty reply takes the place of the device's; an empty one lets the
        // command go to the device.
        if (r.isEmpty())
            r = FSAT->ConsultarNumeroSessao(cNumeroDeSessao);
    } catch (...) {
        try {
            FinalizaComando(QString());
        } catch (...) {
        }
        throw;
    }
    FinalizaComando(r);
    // The consulted session may have been a sale or a cancellation, so both are tried. Each
    // returns at once unless the reply carries its own code.
    DecodificaRetorno6000();
    DecodificaRetorno7000();
    return FRespostaComando;
}

QString TZUZuSAT::ConsultarSAT()
{
    return Executa(QStringLiteral("ConsultarSAT"), [&] {
        QString r;
        if (OnConsultarSAT)
            OnConsultarSAT(r);
        return r.isEmpty() ? FSAT->ConsultarSAT() : r;
    });
}

QString TZUZuSAT::ConsultarStatusOperacional()
{
    Executa(QStringLiteral("ConsultarStatusOperacional"), [&] {
        QString r;
        if (OnConsultaStatusOperacional)
            OnConsultaStatusOperacional(r);
        return r.isEmpty() ? FSAT->ConsultarStatusOperacional() : r;
    });
    // With another return code FStatus and FRede keep their earlier contents, so callers should
    // look at the return code before trusting them.
    if (FResposta.codigoDeRetorno() == 10000)
        LerStatusOperacional(FResposta.RetornoLst(), FRede, FStatus);
    return FRespostaComando;
}

QByteArray TZUZuSAT::ParaUtf8(const QByteArray& xml) const
{
    // Looks for the declaration in the first 50 bytes only. XML that declares UTF-8 passes through
    // byte for byte; anything else is taken as 8-bit text and re-encoded, so that the one byte E7
    // of "ç" becomes C3 A7.
    if (cfe_comum::DeclaraUtf8(Cp1252ToQString(xml.left(50))))
        return xml;
    // A declaration of another encoding gives way to the UTF-8 one: two would make the
    // document no XML at all.
    QString texto = Cp1252ToQString(xml);
    texto.remove(0, cfe_comum::TamanhoDeclaracao(texto));
    return DeclaracaoUtf8 + texto.toUtf8();
}

void TZUZuSAT::GravaEnvio(const QString& caminho, const QByteArray& xml, const QString& rotulo)
{
    cfe_comum::GravaArquivo(caminho, xml);
    DoLog(rotulo + caminho);
}

QString TZUZuSAT::EnviarDadosVenda()
{
    // The XML is built from FCFe as it stands, and the alerts noted in FCFe are logged before
    // anything is sent.
    const QByteArray xml = FCFe.GerarXML(true);
    for (const QString& alerta : FCFe.Alertas())
        DoLog(QStringLiteral("  ") + alerta);
    return EnviarDadosVenda(xml);
}

QString TZUZuSAT::EnviarDadosVenda(const QByteArray& dadosVenda)
{
    QByteArray xml = dadosVenda.trimmed();
    fsComandoLog = QStringLiteral("EnviarDadosVenda( ") + TextoLog(xml) + QStringLiteral(" )");
    // Checked before the frame opens, so an empty sale uses no session number and leaves no
    // waiting mark.
    if (xml.isEmpty())
        throw EZUZuSATErro(QStringLiteral("Parâmetro: \"dadosVenda\" não informado"));
    xml = ParaUtf8(xml);
    Executa(fsComandoLog, [&] {
        // Saved inside the request because the name needs the session number IniciaComando has
        // just drawn: session 1234 ends the name in "-001234-env.xml". An exception while saving
        // stops the sale from being sent.
        if (FConfigArquivos.SalvarEnvio) {
            const QString nome = FConfigArquivos.PrefixoArqCFe + Clock::Now().toString(QStringLiteral("yyyyMMddHHmmss")) +
                                 u'-' + QString::number(FnumeroSessao).rightJustified(6, u'0');
            GravaEnvio(CalcCFeNomeArq(FConfigArquivos.PastaEnvio(), nome, QStringLiteral("-env"), QStringLiteral(".xml")), xml,
                       QStringLiteral("  Gravando XML Venda enviado: "));
        }
        QString r;
        if (OnEnviarDadosVenda)
            OnEnviarDadosVenda(QString::fromUtf8(xml), r);
        return r.isEmpty() ? FSAT->EnviarDadosVenda(xml) : r;
    });
    // On 6000 FCFe is replaced by the document the device returned, so it no longer holds what was
    // sent.
    DecodificaRetorno6000();
    return FRespostaComando;
}

QString TZUZuSAT::CancelarUltimaVenda()
{
    // Builds the cancellation from the sale in FCFe, which must therefore still be the one to
    // cancel.
    CFe2CFeCanc();
    const QByteArray xml = FCFeCanc.GerarXML(true);
    return CancelarUltimaVenda(FCFeCanc.infCFe.chCanc.toLatin1(), xml);
}

QString TZUZuSAT::CancelarUltimaVenda(const QByteArray& chave, const QByteArray& dadosCancelamento)
{
    const QByteArray ch = chave.trimmed();
    QByteArray xml = dadosCancelamento.trimmed();
    fsComandoLog = QStringLiteral("CancelarUltimaVenda( ") + QString::fromLatin1(ch) + QStringLiteral(", ") + TextoLog(xml) +
                   QStringLiteral(" )");
    if (ch.isEmpty())
        throw EZUZuSATErro(QStringLiteral("Parâmetro: \"chave\" não informado"));
    if (xml.isEmpty())
        throw EZUZuSATErro(QStringLiteral("Parâmetro: \"dadosCancelamento\" não informado"));
    xml = ParaUtf8(xml);
    // Saved before the frame opens, unlike a sale: this name comes from FCFeCanc and needs no
    // session number.
    if (FConfigArquivos.SalvarEnvio)
        GravaEnvio(CalcCFeCancNomeArq(FConfigArquivos.PastaEnvio(), QString(), QStringLiteral("-env"), QStringLiteral(".xml")), xml,
                   QStringLiteral("  Gravando XML Cancelamento enviado: "));
    Executa(fsComandoLog, [&] {
        QString r;
        if (OnCancelarUltimaVenda)
            OnCancelarUltimaVenda(QString::fromUtf8(xml), r);
        return r.isEmpty() ? FSAT->CancelarUltimaVenda(ch, xml) : r;
    });
    DecodificaRetorno7000();
    return FRespostaComando;
}

QString TZUZuSAT::TesteFimAFim(const QByteArray& dadosVenda)
{
    // The test data goes to the device as given, with neither trimming nor conversion to UTF-8,
    // and no handler can answer in its place.
    Executa(QStringLiteral("TesteFimAFim(") + TextoLog(dadosVenda) + QStringLiteral(" )"), [&] {
        if (FConfigArquivos.SalvarEnvio) {
            const QString nome = FConfigArquivos.PrefixoArqCFe + Clock::Now().toString(QStringLiteral("yyyyMMddHHmmss")) +
                                 u'-' + QString::number(FnumeroSessao).rightJustified(6, u'0');
            GravaEnvio(CalcCFeNomeArq(FConfigArquivos.PastaEnvio(), nome, QStringLiteral("-teste-env"), QStringLiteral(".xml")),
                       dadosVenda, QStringLiteral("  Gravando XML TesteFimAFim enviado: "));
        }
        return FSAT->TesteFimAFim(dadosVenda);
    });
    // A successful test replaces the sale held in FCFe with the test document, taken from the
    // sixth field. The "-teste" suffix tells its file apart from a real sale's.
    if (FResposta.codigoDeRetorno() == 9000) {
        FCFe.SetXMLString(QByteArray::fromBase64(Campo(5).toLatin1()));
        if (FConfigArquivos.SalvarCFe) {
            const QString caminho = CalcCFeNomeArq(FConfigArquivos.PastaCFeVenda(), QString(), QStringLiteral("-teste"), QStringLiteral(".xml"));
            FCFe.SaveToFile(caminho);
            DoLog(QStringLiteral("  Gravando XML TesteFimAFim recebido: ") + caminho);
        }
    }
    return FRespostaComando;
}

QString TZUZuSAT::TrocarCodigoDeAtivacao(const QByteArray& codigoDeAtivacaoOuEmergencia, std::int32_t opcao,
                                         const QByteArray& novoCodigo)
{
    // Only the option is logged; the activation codes themselves stay out of the command's log
    // text.
    return Executa(QStringLiteral("TrocarCodigoDeAtivacao(%1 )").arg(opcao),
                   [&] { return FSAT->TrocarCodigoDeAtivacao(codigoDeAtivacaoOuEmergencia, opcao, novoCodigo); });
}

void TZUZuSAT::ExtrairLogs(QIODevice* AStream)
{
    Executa(QStringLiteral("ExtrairLogs"), [&] {
        QString r;
        if (OnExtrairLogs)
            OnExtrairLogs(r);
        return r.isEmpty() ? FSAT->ExtrairLogs() : r;
    });
    // The stream is left untouched unless the device answered 15000 with at least six fields. A
    // null stream still runs the command, and the reply stays in FResposta.
    if (FResposta.RetornoLst().size() > 5 && FResposta.codigoDeRetorno() == 15000 && AStream) {
        const QByteArray dados = QByteArray::fromBase64(Campo(5).toLatin1());
        // Buffers and files are emptied first, so a shorter log does not leave the tail of older
        // contents behind. Other devices are only rewound.
        if (auto* b = qobject_cast<QBuffer*>(AStream)) {
            b->buffer().clear();
            b->seek(0);
        } else if (auto* f = qobject_cast<QFileDevice*>(AStream)) {
            f->resize(0);
            f->seek(0);
        } else {
            AStream->seek(0);
        }
        AStream->write(dados);
    }
}

void TZUZuSAT::ExtrairLogs(QStringList& AStringList)
{
    QBuffer b;
    b.open(QIODevice::ReadWrite);
    ExtrairLogs(&b);
    const QString texto = Cp1252ToQString(b.data());
    // "\r\n" stands first in the pattern so that it counts as one break. "a\r\nb\r\n" splits into
    // "a", "b" and an empty text, and dropping the last leaves two lines. An empty log gives an
    // empty list.
    QStringList linhas = texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    AStringList = linhas;
}

void TZUZuSAT::ExtrairLogs(const QString& NomeArquivo)
{
    // Tested before the command runs, so a missing name costs no exchange with the device.
    if (NomeArquivo.trimmed().isEmpty())
        throw EZUZuSATErro(QStringLiteral("Nome para Arquivo de Log não especificado"));
    QStringList l;
    ExtrairLogs(l);
    // Comes before the write, so that its effect on the file is in place when the first log line
    // goes in.
    MakePrivateFile(NomeArquivo);
    WriteCp1252Lines(NomeArquivo, l);
}

// ---- CF-e operations -----------------------------------------------------------------------

void TZUZuSAT::DecodificaRetorno6000()
{
    if (FResposta.codigoDeRetorno() != 6000)
        return;
    // The document is the seventh field, in base64. A 6000 reply with fewer fields throws from
    // Campo and leaves FCFe as it was.
    QByteArray xml = QByteArray::fromBase64(Campo(6).toLatin1());
    // The UTF-8 declaration is added only when the returned XML has no complete "<?...?>".
    const qsizetype abre = xml.indexOf("<?");
    if (abre < 0 || xml.indexOf("?>", abre) < 0)
        xml = DeclaracaoUtf8 + xml;
    // Has to come before the saving, since CalcCFeNomeArq takes folder and name from the issuer,
    // date and key now in FCFe.
    FCFe.SetXMLString(xml);
    if (FConfigArquivos.SalvarCFe) {
        const QString caminho = CalcCFeNomeArq(FConfigArquivos.PastaCFeVenda(), QString(), QString(), QStringLiteral(".xml"));
        FCFe.SaveToFile(caminho);
        DoLog(QStringLiteral("  Gravando XML Venda recebido: ") + caminho);
    }
}

void TZUZuSAT::DecodificaRetorno7000()
{
    if (FResposta.codigoDeRetorno() != 7000)
        return;
    // As with the sale, FCFeCanc is loaded first because the file name is then made from it.
    FCFeCanc.SetXMLString(QByteArray::fromBase64(Campo(6).toLatin1()));
    if (FConfigArquivos.SalvarCFeCanc) {
        const QString caminho =
            CalcCFeCancNomeArq(FConfigArquivos.PastaCFeCancelamento(), QString(), QString(), QStringLiteral(".xml"));
        FCFeCanc.SaveToFile(caminho);
        DoLog(QStringLiteral("  Gravando XML Cancelamento recebido: ") + caminho);
    }
}

QString TZUZuSAT::CalcCFeNomeArq(const QString& Pasta, const QString& NomeArquivo, const QString& Sufixo, const QString& Extensao)
{
    // Folder levels follow the issuer and issue date in FCFe, not today's date. CalcPath only
    // works out the folder and ends it with "/", so it is created here and the name can be joined
    // directly.
    const QString pasta = FConfigArquivos.CalcPath(Pasta, FCFe.Emit.CNPJ, FCFe.ide.dEmi());
    QDir().mkpath(pasta);
    // The key comes from the device's reply: only its letters and digits name the file.
    const QString nome = NomeArquivo.isEmpty() ? FConfigArquivos.PrefixoArqCFe + ParteNomeArquivo(FCFe.infCFe.ID) : NomeArquivo;
    return pasta + nome + Sufixo + Extensao;
}

QString TZUZuSAT::CalcCFeCancNomeArq(const QString& Pasta, const QString& NomeArquivo, const QString& Sufixo,
                                     const QString& Extensao)
{
    const QString pasta = FConfigArquivos.CalcPath(Pasta, FCFeCanc.Emit.CNPJ, FCFeCanc.ide.dEmi());
    QDir().mkpath(pasta);
    QString nome = NomeArquivo;
    if (nome.isEmpty()) {
        QString id = ParteNomeArquivo(FCFeCanc.infCFe.ID);
        // Before it is sent, a cancellation made by CFe2CFeCanc has no key of its own, only
        // chCanc. Its digits then name the file, which also drops the "CFe" in front.
        if (id.isEmpty())
            id = QString::fromLatin1(Digitos(FCFeCanc.infCFe.chCanc.toLatin1()));
        nome = FConfigArquivos.PrefixoArqCFeCanc + id;
    }
    return pasta + nome + Sufixo + Extensao;
}

void TZUZuSAT::InicializaCFe(TCFe* ACFe)
{
    // A null argument fills the component's own FCFe. The document is cleared first, so items and
    // payments of an earlier sale do not carry over.
    TCFe& c = ACFe ? *ACFe : FCFe;
    c.Clear();
    c.ide.CNPJ = FConfig.ide_CNPJ;
    c.ide.tpAmb = FConfig.ide_tpAmb;
    c.ide.numeroCaixa = FConfig.ide_numeroCaixa;
    c.ide.signAC = Cp1252ToQString(signAC());
    c.ide.modelo = 59;
    c.Emit.CNPJ = FConfig.emit_CNPJ;
    c.Emit.IE = FConfig.emit_IE;
    c.Emit.IM = FConfig.emit_IM;
    c.Emit.cRegTrib = FConfig.emit_cRegTrib;
    c.Emit.cRegTribISSQN = FConfig.emit_cRegTribISSQN;
    c.Emit.indRatISSQN = FConfig.emit_indRatISSQN;
    c.infCFe.versaoDadosEnt = FConfig.infCFe_versaoDadosEnt;
}

void TZUZuSAT::CFe2CFeCanc()
{
    // FCFe is only read here, so it can still be printed or mailed afterwards.
    FCFeCanc.Clear();
    FCFeCanc.infCFe.versao = FCFe.infCFe.versao;
    // The key is sent with its prefix, so an ID of 3512... becomes "CFe3512...". The prefix is set
    // by Inicializar.
    FCFeCanc.infCFe.chCanc = FPrefixoCFe + FCFe.infCFe.ID;
    FCFeCanc.infCFe.SetdEmi(FCFe.ide.dEmi());
    FCFeCanc.infCFe.SethEmi(FCFe.ide.hEmi());
    FCFeCanc.ide.CNPJ = FCFe.ide.CNPJ;
    FCFeCanc.ide.signAC = FCFe.ide.signAC;
    FCFeCanc.ide.numeroCaixa = FCFe.ide.numeroCaixa;
    FCFeCanc.Dest.CNPJCPF = FCFe.Dest.CNPJCPF;
}

// Asks the device for its layout version and returns it. With VersaoLayout at 0 it only reads; a
// higher value must not exceed the device's, so 0.08 against a device at 0.07 throws.
double TZUZuSAT::VerificarVersaoSAT(double VersaoLayout)
{
    ConsultarStatusOperacional();
    if (FResposta.codigoDeRetorno() != 10000)
        throw EZUZuSATErro(QStringLiteral("VerificarVersaoSAT: Erro ao ConsultarStatusOperacional"));
    bool ok = false;
    // Accepts either decimal mark: "0,07" and "0.07" both read as 0.07.
    double versao = FStatus.VER_LAYOUT.trimmed().replace(u',', u'.').toDouble(&ok);
    if (!ok)
        versao = -1;
    // Written as a negated comparison so that not-a-number is refused along with zero and
    // negatives.
    if (!(versao > 0))
        throw EZUZuSATErro(QStringLiteral("VerificarVersaoSAT: Falha ao ler versão do SAT"));
    if (VersaoLayout > 0 && VersaoLayout > versao)
        throw EZUZuSATErro(QStringLiteral("VerificarVersaoSAT: SAT não suporta a versão [%1]")
                               .arg(QString::number(VersaoLayout, 'f', 2).replace(u'.', u',')));
    return versao;
}

// Checks the XML against the schema without the device: no frame is opened and no session number
// drawn. Missing settings or data throw, while the outcome of the validation comes back as the
// result and msgErro.
bool TZUZuSAT::ValidarDadosVenda(const QByteArray& dadosVenda, QString& msgErro)
{
    msgErro.clear();
    fsComandoLog = QStringLiteral("ValidarDadosVenda( ") + TextoLog(dadosVenda) + QStringLiteral(" )");
    if (FConfig.ArqSchema.isEmpty())
        throw EZUZuSATErro(QStringLiteral("Config.ArqSchema não informado"));
    const QByteArray xml = dadosVenda.trimmed();
    if (xml.isEmpty())
        throw EZUZuSATErro(QStringLiteral("Parâmetro: \"dadosVenda\" não informado"));
    FSSL->SetSSLXmlSignLib(FConfig.XmlSignLib());
    return FSSL->Validar(cfe_comum::TextoDoXML(xml), FConfig.ArqSchema, msgErro);
}

// ---- printing and e-mail -------------------------------------------------------------------

void TZUZuSAT::ImprimirExtrato()
{
    if (!FExtrato)
        throw EZUZuSATErro(QStringLiteral("Nenhum componente \"ZUZuSATExtrato\" associado"));
    // An empty key means that no issued sale is loaded, as is the case after InicializaCFe.
    if (FCFe.infCFe.ID.isEmpty())
        throw EZUZuSATErro(QStringLiteral("Nenhum CFe carregado na memória"));
    FExtrato->ImprimirExtrato();
}

void TZUZuSAT::ImprimirExtratoResumido()
{
    if (!FExtrato)
        throw EZUZuSATErro(QStringLiteral("Nenhum componente \"ZUZuSATExtrato\" associado"));
    if (FCFe.infCFe.ID.isEmpty())
        throw EZUZuSATErro(QStringLiteral("Nenhum CFe carregado na memória"));
    FExtrato->ImprimirExtratoResumido();
}

void TZUZuSAT::ImprimirExtratoCancelamento()
{
    if (!FExtrato)
        throw EZUZuSATErro(QStringLiteral("Nenhum componente \"ZUZuSATExtrato\" associado"));
    // Either document is enough here, whereas the other two printouts insist on the sale.
    if (FCFeCanc.infCFe.ID.isEmpty() && FCFe.infCFe.ID.isEmpty())
        throw EZUZuSATErro(QStringLiteral("Nenhum CFeCanc ou CFe carregado na memória"));
    FExtrato->ImprimirExtratoCancelamento();
}

void TZUZuSAT::EnviarEmail(const QString& sPara, const QString& sAssunto, const QString& NomeArq, const QStringList* sMensagem,
                           const QStringList* sCC, const QStringList* Anexos, QIODevice* StreamCFe)
{
    TZUZuMail* m = FMAIL.data();
    if (!m)
        throw EZUZuSATErro(QStringLiteral("Componente ZUZuMail não associado"));
    // The mail component is shared between messages, so what an earlier one left is cleared before
    // this one is filled in.
    m->Clear();
    m->AddAddress(sPara, QString());
    m->setSubject(sAssunto);
    if (sMensagem) {
        m->setBody(*sMensagem);
        // The same message without its markup, for mail readers that show plain text only.
        m->setAltBody(TextoSemMarcacao(sMensagem->join(QStringLiteral("\r\n"))));
    }
    if (StreamCFe)
        m->AddAttachmentStream(StreamCFe, NomeArq, adInline);
    if (Anexos)
        for (const QString& a : *Anexos)
            m->AddAttachment(a);
    if (sCC)
        for (const QString& c : *sCC)
            m->AddCC(c, QString());
    m->Send();
}

void TZUZuSAT::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem, const QStringList* sCC,
                           const QStringList* Anexos)
{
    if (!FMAIL)
        throw EZUZuSATErro(QStringLiteral("Componente ZUZuMail não associado"));
    QBuffer b;
    // The data must be set before opening, because QBuffer ignores setData while it is open.
    b.setData(FCFe.AsXMLString());
    b.open(QIODevice::ReadOnly);
    const QStringList anexos = Anexos ? *Anexos : QStringList();
    // Passes the CF-e as a stream, so no file needs to exist on disk. The buffer is local, but
    // Send is called before it goes out of scope.
    EnviarEmail(sPara, sAssunto, QStringLiteral("AD") + ParteNomeArquivo(FCFe.infCFe.ID) + QStringLiteral(".xml"), sMensagem, sCC, &anexos, &b);
}
