/*
 * Carries SMS requests to the providers by two routes. TSMS turns the account's provider name into
 * a class name, has the registry create that adapter and runs one of the operations it publishes;
 * TSmsNormal compares the provider name itself and calls the matching web service. On both routes
 * an unknown provider raises EKorva before any service is called.
 */
#include "messaging/uSMS.h"

#include <QDateTime>
#include <QMap>
#include <QRegularExpression>
#include <mutex>

#include "messaging/SmsWebServiceBase.h"
#include "messaging/WebService_Asp.h"
#include "messaging/uSMSEmpresaSMSDigital.h"
#include "messaging/uSMSEmpresaTww.h"
#include "messaging/wsreluzcap.h"
#include "platform/Exceptions.h"

namespace sms_registro {

namespace {
// The two built-in adapters go in on the first access, whichever function makes it, so they are
// there before any lookup or outside registration. Keys are in lower case, and both functions
// below lower the name they are given.
QMap<QString, Fabrica>& Registro()
{
    static QMap<QString, Fabrica> r;
    static std::once_flag once;
    std::call_once(once, [] {
        r.insert(QStringLiteral("tsmsempresatww"), [] { return std::make_unique<TSMSEmpresaTww>(); });
        r.insert(QStringLiteral("tsmsempresasmsdigital"), [] { return std::make_unique<TSMSEmpresaSMSDigital>(); });
    });
    return r;
}
}  // namespace

// Registering a name that is already there replaces its factory, including a built-in one.
void RegistraAdaptador(const QString& nomeClasse, Fabrica fabrica) { Registro().insert(nomeClasse.toLower(), std::move(fabrica)); }

// The factory runs at each call, so the caller owns an adapter of its own.
std::unique_ptr<TSMSEmpresaAdaptador> CriaAdaptador(const QString& nomeClasse)
{
    const auto it = Registro().constFind(nomeClasse.toLower());
    return it == Registro().cend() ? nullptr : (*it)();
}

}  // namespace sms_registro

// "(011) 91234-5678" becomes "011912345678"; a leading zero, a "+" or a dot stays.
QString LimpaCelular(const QString& celular)
{
    // The providers take the number's digits: the mask's parentheses, hyphen and blanks go.
    QString s = celular;
    s.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char('-'));
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

namespace usms {
QString ErroSemFuncoes(const QString& nome) { return QStringLiteral("As funções para a empresa %1 não estão disponíveis").arg(nome); }
}  // namespace usms

// Only the blanks leave the name: "SMS DIGITAL" gives "TSMSEmpresaSMSDIGITAL", which the registry
// finds as "tsmsempresasmsdigital". A missing adapter and a missing operation raise different
// texts, the second supplied by the calling method.
TResultadoSms TSMS::Executa(const QString& operacao, const QString& erroSemOperacao)
{
    QString nome = Empresa.NomeEmpresa;
    nome.remove(QLatin1Char(' '));
    const std::unique_ptr<TSMSEmpresaAdaptador> adaptador = sms_registro::CriaAdaptador(QStringLiteral("TSMSEmpresa") + nome);
    if (!adaptador) throw EKorva(usms::ErroSemFuncoes(Empresa.NomeEmpresa));
    // Kept in a local because Publicadas returns by value: the iterator below would dangle on a
    // temporary.
    const auto publicadas = adaptador->Publicadas();
    const auto it = publicadas.constFind(operacao);
    if (it == publicadas.cend()) throw EKorva(erroSemOperacao.arg(Empresa.NomeEmpresa));
    return (*it)(Empresa);
}

// Each of these three methods reads the one result field that its operation fills: valor here, sim
// for the password, texto for the send.
Money TSMS::VerCredito()
{
    return Executa(QStringLiteral("VerCredito"), QStringLiteral("A função atualizar saldo para a empresa %1 não está disponível")).valor;
}

bool TSMS::AlterarSenha()
{
    return Executa(QStringLiteral("AlterarSenha"), QStringLiteral("A função alterar senha para a empresa %1 não está disponível")).sim;
}

QString TSMS::EnviarSms()
{
    return Executa(QStringLiteral("EnviarSms"), QStringLiteral("A função enviar sms para a empresa %1 não está disponível")).texto;
}

namespace usms {
QDateTime& AgoraTeste()
{
    static QDateTime agora;
    return agora;
}
// A valid moment set through SetAgoraParaTestes wins over the clock, until an invalid one is set.
QDateTime Agora() { return AgoraTeste().isValid() ? AgoraTeste() : QDateTime::currentDateTime(); }
const QString kData = QStringLiteral("dd/MM/yyyy");
const QString kDataHora = QStringLiteral("dd/MM/yyyy HH:mm:ss");
}  // namespace usms


void TSmsNormal::SetAgoraParaTestes(const QDateTime& agora) { usms::AgoraTeste() = agora; }

// Compares the whole name in any case, blanks included: "Sms Digital" matches but "SMSDigital"
// does not, unlike in TSMS. The choice is made anew for each message, so NomeEmpresa may change
// between sends.
void TSmsNormal::EscolheEmpresa()
{
    const QString nome = NomeEmpresa.toUpper();
    Empresa = nome == QLatin1String("TWW")           ? TEmpresasPadrao::empTww
              : nome == QLatin1String("SMS DIGITAL") ? TEmpresasPadrao::empSmSDigtal
                                                     : TEmpresasPadrao::empNenhum;
    if (Empresa == TEmpresasPadrao::empNenhum) throw EKorva(usms::ErroSemFuncoes(NomeEmpresa));
}

QString TSmsNormal::EnviarSms()
{
    EscolheEmpresa();
    if (Empresa == TEmpresasPadrao::empTww) {
        const auto ws = GetReluzCap_x0020_Web_x0020_ServiceSoap(false, ReluzCap_x0020_Web_x0020_ServiceSoap::EnderecoPadrao());
        return ws->EnviaSMS(Usuario, Senha, SeuNumero, LimpaCelular(Celular), Mensagem);
    }
    // Read once, so that the date and the full moment agree even when midnight passes in between.
    const QDateTime agora = usms::Agora();
    const QString hoje = agora.toString(usms::kData), momento = agora.toString(usms::kDataHora);
    const auto ws = GetService1Soap(false, Service1Soap::EnderecoPadrao());
    return ws->SendSms(Usuario, Senha, Lote, LimpaCelular(Celular), Mensagem, hoje, momento, hoje, momento, SeuNumero);
}

QString TSmsNormal::AgendarEnvioSms()
{
    EscolheEmpresa();
    const QDateTime agenda = sms_ws::LerDataHora(DataAgenda.trimmed() + QLatin1Char(' ') + HoraAgenda.trimmed());
    if (Empresa == TEmpresasPadrao::empTww) {
        const auto ws = GetReluzCap_x0020_Web_x0020_ServiceSoap(false, ReluzCap_x0020_Web_x0020_ServiceSoap::EnderecoPadrao());
        return ws->EnviaSMSAge(Usuario, Senha, SeuNumero, LimpaCelular(Celular), Mensagem, agenda);
    }
    // The expiry: one day after its own date (the scheduled date when none was set), at its own
    // time (the scheduled time when none was set). Worked out for this message alone: the
    // fields stay as they were given, so that every message of a run expires alike.
    QDate expira = QDate::fromString(DataExpira.trimmed(), usms::kData);
    // With no valid expiry date the scheduled one is used: a message scheduled for 31 January
    // expires on 1 February, at the scheduled time when HoraExpira is blank.
    if (!expira.isValid()) expira = agenda.date();
    const QString dataExpira = expira.addDays(1).toString(usms::kData);
    const QString horaExpira = HoraExpira.trimmed().isEmpty() ? HoraAgenda : HoraExpira;
    const auto ws = GetService1Soap(false, Service1Soap::EnderecoPadrao());
    return ws->SendSms(Usuario, Senha, Lote, LimpaCelular(Celular), Mensagem, DataAgenda, HoraAgenda, dataExpira, horaExpira, SeuNumero);
}
