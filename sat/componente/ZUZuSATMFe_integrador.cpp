/*
 * Carries the SAT commands as named methods with named parameters, sent through an integrator
 * component taken from the owning SAT component. Each command runs the same path: Prepara resets
 * the shared request, Parametro adds the values in turn, and Envia sends it and returns the answer
 * as text. As all commands fill that one request, one must be finished before the next begins. The
 * payment-validator calls take another route, through NoQuadro, which puts the integrator's own
 * typed calls between the SAT component's start and end of command. While the object lives, it
 * also supplies the integrator's session number and receives its log lines.
 */
#include "sat/componente/ZUZuSATMFe_integrador.h"

#include <memory>

#include "platform/Cp1252.h"
#include "sat/componente/ZUZuSAT.h"

// Flattens the XML to one line and wraps it in a CDATA section. Line breaks go first, so that ">",
// CR, LF, two spaces, "<" shrinks to "> <" and then to "><". Runs of spaces inside text values
// shrink to one as well, and a line break inside a value vanishes without leaving a space.
QString EnvolverDadosXML(const QByteArray& xml, bool rede)
{
    QString s = Cp1252ToQString(xml);
    s.remove(u'\r');
    s.remove(u'\n');
    // One pass is not enough: four spaces become two, and only the next pass makes them one.
    while (s.contains(QStringLiteral("  ")))
        s.replace(QStringLiteral("  "), QStringLiteral(" "));
    // Works on single spaces only, so it has to follow the loop above. Tabs between tags stay.
    s.replace(QStringLiteral("> <"), QStringLiteral("><"));
    // A "]]>" inside the data would end the section early.
    s.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    // The closing mark is added after the split above, which would otherwise cut it too. Data
    // "a]]>b" ends up as "<![CDATA[a]]]]><![CDATA[>b]]>", which a parser reads back as "a]]>b".
    // With `rede`, the "|||" sits inside the section, as the tail of the data.
    return QStringLiteral("<![CDATA[") + s + (rede ? QStringLiteral("|||]]>") : QStringLiteral("]]>"));
}

// Throws when there is no owner or the owner has no integrator. This check comes before any
// handler is replaced, because the destructor does not run after a failed constructor and could
// not put them back.
TZUZuSATMFe_integrador_XML::TZUZuSATMFe_integrador_XML(TZUZuSAT* AOwner) : TZUZuSATClass(AOwner), FSAT(AOwner)
{
    FIntegrador = AOwner ? AOwner->Integrador() : nullptr;
    if (!FIntegrador)
        throw EZUZuSATErro(QStringLiteral("Componente ZUZuIntegrador não atribuido a ZUZuSAT"));
    FGetNumeroSessaoAnterior = FIntegrador->OnGetNumeroSessao;
    FGravarLogAnterior = FIntegrador->OnGravarLog;
    // Both handlers capture `this`, so they must not stay on the integrator after this object is
    // gone.
    FIntegrador->OnGetNumeroSessao = [this](int& n) { n = numeroSessao(); };
    FIntegrador->OnGravarLog = [this](const QString& linha, bool& tratado) {
        FSAT->DoLog(linha);
        // Marks the line as handled. The handler saved above is not called from here, so it
        // receives no lines while this one is installed.
        tratado = true;
    };
    fpModeloStr = QStringLiteral("MFe_Integrador_XML");
}

TZUZuSATMFe_integrador_XML::~TZUZuSATMFe_integrador_XML()
{
    // Puts back the handlers found at construction. If several of these objects share one
    // integrator, they must be destroyed in reverse order of creation, or a handler of an object
    // already gone would be put back.
    if (FIntegrador) {
        FIntegrador->OnGetNumeroSessao = FGetNumeroSessaoAnterior;
        FIntegrador->OnGravarLog = FGravarLogAnterior;
    }
}

TZUZuIntegrador& TZUZuSATMFe_integrador_XML::Integrador()
{
    if (!FIntegrador)
        throw EZUZuSATErro(QStringLiteral("Componente ZUZuIntegrador não atribuido a ZUZuSAT"));
    return *FIntegrador;
}

// Must come before the first Parametro of a command: the request is cleared here, and then the
// component and method names are set.
void TZUZuSATMFe_integrador_XML::Prepara(const QString& metodo)
{
    TZUZuIntegrador& i = Integrador();
    i.Clear();
    i.NomeComponente = QStringLiteral("MF-e");
    i.SetNomeMetodoDireto(metodo);
}

void TZUZuSATMFe_integrador_XML::Parametro(const QString& nome, const QString& valor)
{
    Integrador().SetParametro(nome, valor);
}

// Asks for the activation code on each call and keeps no copy, so a changed code takes effect with
// the next command.
QString TZUZuSATMFe_integrador_XML::Codigo()
{
    return Cp1252ToQString(codigoDeAtivacao());
}

QString TZUZuSATMFe_integrador_XML::Envia()
{
    return Integrador().Enviar(true);
}

QString TZUZuSATMFe_integrador_XML::AssociarAssinatura(const QByteArray& CNPJvalue, const QByteArray& assinaturaCNPJs)
{
    Prepara(QStringLiteral("AssociarAssinatura"));
    Parametro(QStringLiteral("codigoDeAtivacao"), Codigo());
    Parametro(QStringLiteral("cnpjValue"), Cp1252ToQString(CNPJvalue));
    Parametro(QStringLiteral("assinaturaCNPJs"), Cp1252ToQString(assinaturaCNPJs));
    return Envia();
}

QString TZUZuSATMFe_integrador_XML::AtivarSAT(std::int32_t subComando, const QByteArray& CNPJ, std::int32_t cUF)
{
    // The method name sent is not always the C++ name: several commands say "MFe" where the
    // function says "SAT", and the network one ends in "MFE". These strings go into the request,
    // so renaming a function must not touch them.
    Prepara(QStringLiteral("AtivarMFe"));
    Parametro(QStringLiteral("subComando"), QString::number(subComando));
    Parametro(QStringLiteral("codigoDeAtivacao"), Codigo());
    Parametro(QStringLiteral("CNPJ"), Cp1252ToQString(CNPJ));
    Parametro(QStringLiteral("cUF"), QString::number(cUF));
    return Envia();
}

QString TZUZuSATMFe_integrador_XML::AtualizarSoftwareSAT()
{
    Prepara(QStringLiteral("AtualizarSoftwareMFe"));
    Parametro(QStringLiteral("codigoDeAtivacao"), Codigo());
    return Envia();
}

QString TZUZuSATMFe_integrador_XML::BloquearSAT()
{
    Prepara(QStringLiteral("BloquearMFe"));
    Parametro(QStringLiteral("codigoDeAtivacao"), Codigo());
    return Envia();
}

QString TZUZuSATMFe_integrador_XML::CancelarUltimaVenda(const QByteArray& chave, const QByteArray& dadosCancelamento)
{
    // Keeps only the ASCII digits, so a key given as "CFe3512" goes out as "3512". The length is
    // not checked, and a key without digits is sent as an empty value.
    QString digitos;
    for (QChar c : Cp1252ToQString(chave))
        if (c >= u'0' && c <= u'9')
            digitos += c;
    Prepara(QStringLiteral("CancelarUltimaVenda"));
    Parametro(QStringLiteral("codigoDeAtivacao"), Codigo());
    Parametro(QStringLiteral("chave"), digitos);
    Parametro(QStringLiteral("dadosCancelamento"), EnvolverDadosXML(dadosCancelamento));
    return Envia();
}

QString TZUZuSATMFe_integrador_XML::ComunicarCertificadoICPBRASIL(const QByteArray& certificado)
{
    Prepara(QStringLiteral("ComunicarCertificadoICPBRASIL"));
    Parametro(QStringLiteral("codigoDeAtivacao"), Codigo());
    Parametro(QStringLiteral("certificado"), Cp1252ToQString(certificado));
    return Envia();
}

QString TZUZuSATMFe_integrador_XML::ConfigurarInterfaceDeRede(const QByteArray& dadosConfiguracao)
{
    Prepara(QStringLiteral("ConfigurarInterfaceDeRedeMFE"));
    Parametro(QStringLiteral("codigoDeAtivacao"), Codigo());
    // The network settings are the one payload wrapped with the "|||" tail.
    Parametro(QStringLiteral("dadosConfiguracao"), EnvolverDadosXML(dadosConfiguracao, true));
    return Envia();
}

QString TZUZuSATMFe_integrador_XML::ConsultarNumeroSessao(std::int32_t cNumeroDeSessao)
{
    Prepara(QStringLiteral("ConsultarNumeroSessao"));
    Parametro(QStringLiteral("codigoDeAtivacao"), Codigo());
    Parametro(QStringLiteral("cNumeroDeSessao"), QString::number(cNumeroDeSessao));
    return Envia();
}

QString TZUZuSATMFe_integrador_XML::ConsultarSAT()
{
    // Sends no parameters, so the activation code is not asked for.
    Prepara(QStringLiteral("ConsultarMFe"));
    return Envia();
}

QString TZUZuSATMFe_integrador_XML::ConsultarStatusOperacional()
{
    Prepara(QStringLiteral("ConsultarStatusOperacional"));
    Parametro(QStringLiteral("codigoDeAtivacao"), Codigo());
    return Envia();
}

QString TZUZuSATMFe_integrador_XML::DesbloquearSAT()
{
    Prepara(QStringLiteral("DesbloquearMFe"));
    Parametro(QStringLiteral("codigoDeAtivacao"), Codigo());
    return Envia();
}

QString TZUZuSATMFe_integrador_XML::EnviarDadosVenda(const QByteArray& dadosVenda)
{
    Prepara(QStringLiteral("EnviarDadosVenda"));
    Parametro(QStringLiteral("codigoDeAtivacao"), Codigo());
    Parametro(QStringLiteral("dadosVenda"), EnvolverDadosXML(dadosVenda));
    // The document number sent with a sale is the current session number.
    Parametro(QStringLiteral("nrDocumento"), QString::number(numeroSessao()));
    return Envia();
}

QString TZUZuSATMFe_integrador_XML::ExtrairLogs()
{
    Prepara(QStringLiteral("ExtrairLogs"));
    Parametro(QStringLiteral("codigoDeAtivacao"), Codigo());
    return Envia();
}

QString TZUZuSATMFe_integrador_XML::TesteFimAFim(const QByteArray& dadosVenda)
{
    Prepara(QStringLiteral("TesteFimAFim"));
    Parametro(QStringLiteral("codigoDeAtivacao"), Codigo());
    Parametro(QStringLiteral("dadosVenda"), EnvolverDadosXML(dadosVenda));
    return Envia();
}

QString TZUZuSATMFe_integrador_XML::TrocarCodigoDeAtivacao(const QByteArray& codigoDeAtivacaoOuEmergencia, std::int32_t opcao,
                                                           const QByteArray& novoCodigo)
{
    // An empty argument falls back to the component's own activation code. A code that is given,
    // such as an emergency one, replaces it for this request only.
    const QString codigo = codigoDeAtivacaoOuEmergencia.isEmpty() ? Codigo() : Cp1252ToQString(codigoDeAtivacaoOuEmergencia);
    Prepara(QStringLiteral("TrocarCodigoDeAtivacao"));
    Parametro(QStringLiteral("codigoDeAtivacao"), codigo);
    Parametro(QStringLiteral("opcao"), QString::number(opcao));
    Parametro(QStringLiteral("novoCodigo"), Cp1252ToQString(novoCodigo));
    // The confirmation repeats the same argument, so it cannot reveal a mistyped code. Comparing
    // two entries is up to the caller.
    Parametro(QStringLiteral("confNovoCodigo"), Cp1252ToQString(novoCodigo));
    return Envia();
}

// ---- the payment-validator exchanges, inside the SAT component's frame ----------------------

template <class R, class F>
R* TZUZuSATMFe_integrador_XML::NoQuadro(const QString& operacao, F&& trocar)
{
    // Runs one integrator exchange as a SAT command: log, start, exchange, finish. IniciaComando
    // stands outside the try, so if it throws, FinalizaComando is not called.
    FSAT->DoLog(operacao);
    FSAT->IniciaComando();
    std::unique_ptr<R> r;
    try {
        // Integrador() is evaluated inside the try, so a missing integrator also closes the
        // command. `trocar` must return a non-null object allocated with new, since it is read
        // below and owned by the unique_ptr.
        r.reset(trocar(Integrador()));
    } catch (...) {
        // Closes the command with an empty answer. An error raised while closing is swallowed, so
        // that the `throw` below passes on the original exception from the exchange.
        try {
            FSAT->FinalizaComando(QString());
        } catch (...) {
        }
        throw;
    }
    // The reply is still owned by `r` here, so it is freed if finishing the command throws.
    FSAT->FinalizaComando(Cp1252ToQString(r->XML()), false);
    // Ownership passes to the caller, who must delete the reply. This holds for the four public
    // calls below, which return this pointer unchanged.
    return r.release();
}

TRespostaPagamento* TZUZuSATMFe_integrador_XML::EnviarPagamento(TEnviarPagamento& Pagamento)
{
    // The reply type is named explicitly because it cannot be deduced from the arguments. The
    // lambda can hold `Pagamento` by reference, as NoQuadro runs it before returning.
    return NoQuadro<TRespostaPagamento>(QStringLiteral("EnviarPagamento"),
                                        [&](TZUZuIntegrador& i) { return i.EnviarPagamento(Pagamento); });
}

TRespostaStatusPagamento* TZUZuSATMFe_integrador_XML::EnviarStatusPagamento(TStatusPagamento& StatusPagamento)
{
    return NoQuadro<TRespostaStatusPagamento>(QStringLiteral("EnviarStatusPagamento"),
                                              [&](TZUZuIntegrador& i) { return i.EnviarStatusPagamento(StatusPagamento); });
}

TRespostaVerificarStatusValidador* TZUZuSATMFe_integrador_XML::VerificarStatusValidador(TVerificarStatusValidador& AVerificarStatusValidador)
{
    return NoQuadro<TRespostaVerificarStatusValidador>(
        QStringLiteral("VerificarStatusValidador"), [&](TZUZuIntegrador& i) { return i.VerificarStatusValidador(AVerificarStatusValidador); });
}

TRetornoRespostaFiscal* TZUZuSATMFe_integrador_XML::RespostaFiscal(TRespostaFiscal& ARespostaFiscal)
{
    // Like the other three validator calls, this uses neither Prepara nor Envia: the request
    // object goes straight to the integrator's method of the same name.
    return NoQuadro<TRetornoRespostaFiscal>(QStringLiteral("RespostaFiscal"),
                                            [&](TZUZuIntegrador& i) { return i.RespostaFiscal(ARespostaFiscal); });
}
