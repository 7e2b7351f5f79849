/*
 * Client side of a SOAP web service that sends, schedules, cancels and looks up SMS messages. Each
 * operation method lists its parameters as name and text pairs and hands them to Chama, which adds
 * the settings kept in c_ and makes the request through ChamarSoap. The answer comes back either
 * as plain text (retorno) or as XML (retornoXml), and each method picks the one its operation
 * uses. The object keeps no user or password, so callers pass them on each call that needs them.
 * Instances normally come from the factory function at the end, which settles the address first.
 */
#include "messaging/wsreluzcap.h"

#include "platform/Exceptions.h"

// The address is used exactly as received; trimming and the fallback to the default belong to the
// factory. The namespace is read from the settings here, once, so a later change of that setting
// reaches only objects built afterwards.
ReluzCap_x0020_Web_x0020_ServiceSoap::ReluzCap_x0020_Web_x0020_ServiceSoap(QString endereco)
{
    c_.endereco = std::move(endereco);
    c_.espacoNomes = EspacoNomes();
    // Has to be set before the first Chama, because c_.Acao builds the action text from this
    // structure.
    c_.barraNaAcao = true;
}

// XML namespace of the operations, not the place the request is sent to. It has a host setting of
// its own, apart from the one in EnderecoPadrao, so pointing the endpoint at another host leaves
// the namespace as it was.
QString ReluzCap_x0020_Web_x0020_ServiceSoap::EspacoNomes()
{
    return QStringLiteral("https://") + sms_ws::Configuracao("HOST_SITE_TWW", QStringLiteral("www.twwwireless.com.br"))
           + QStringLiteral("/reluzcap/wsreluzcap");
}

// Endpoint used when the factory gets no address. Only the host can be configured; the https
// scheme and the path are fixed here.
QString ReluzCap_x0020_Web_x0020_ServiceSoap::EnderecoPadrao()
{
    return QStringLiteral("https://") + sms_ws::Configuracao("HOST_WS_TWW", QStringLiteral("webservices.twwwireless.com.br"))
           + QStringLiteral("/reluzcap/wsreluzcap.asmx");
}

// Single way out to the network for the operations below. It builds a fresh ChamadaSoap per call
// and changes no member, hence const. Nothing here or in the operation methods catches exceptions,
// so one raised during the call goes straight to the caller.
RespostaSoap ReluzCap_x0020_Web_x0020_ServiceSoap::Chama(const QString& operacao, const QList<Argumento>& argumentos) const
{
    ChamadaSoap c;
    c.endereco = c_.endereco;
    c.espacoNomes = c_.espacoNomes;
    c.acao = c_.Acao(operacao);
    c.operacao = operacao;
    c.soap12 = true;
    // Read on each call, unlike the namespace, so a new certificate file setting applies to
    // objects that already exist.
    c.arquivoCA = sms_ws::Configuracao("ARQUIVO_CA", QString());
    // Keeps the order in which the operation method listed the arguments, and carries the raw XML
    // flag along with each one.
    for (const Argumento& a : argumentos) c.argumentos.append({a.nome, a.valor, a.tipo, a.xmlCru});
    return ChamarSoap(c);
}

// Gives the text form used for date parameters: 5 March 2024, 14:07:09.500 becomes
// 2024-03-05T14:07:09. Milliseconds are cut, not rounded, and no time zone is written or
// converted, so the clock time goes as it stands in the QDateTime. An invalid date gives an empty
// string.
QString ReluzCap_x0020_Web_x0020_ServiceSoap::DataHora(const QDateTime& d)
{
    return d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// Strict reading of a numeric answer: " 250 " gives 250, while an empty text, "1.000" or a number
// too large for int raises EKorva with the trimmed text in the message. Negative numbers are
// accepted.
int ReluzCap_x0020_Web_x0020_ServiceSoap::Inteiro(const QString& texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok) throw EKorva(QStringLiteral("'%1' não é um valor inteiro válido.").arg(texto.trimmed()));
    return v;
}

// Returns the service's answer text untouched; judging whether the message was accepted is left to
// the caller.
QString ReluzCap_x0020_Web_x0020_ServiceSoap::EnviaSMS(const QString& NumUsu, const QString& Senha, const QString& SeuNum, const QString& Celular, const QString& Mensagem)
{
    const RespostaSoap r = Chama(QStringLiteral("EnviaSMS"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("Senha"), Senha}, {QStringLiteral("SeuNum"), SeuNum}, {QStringLiteral("Celular"), Celular}, {QStringLiteral("Mensagem"), Mensagem}});
    return r.retorno;
}

// Scheduled sending with two caller numbers for one message; StatusSMS2SN takes the same pair.
QString ReluzCap_x0020_Web_x0020_ServiceSoap::EnviaSMS2SN(const QString& NumUsu, const QString& Senha, const QString& SeuNum1, const QString& SeuNum2, const QString& Celular, const QString& Mensagem, const QDateTime& Agendamento)
{
    const RespostaSoap r = Chama(QStringLiteral("EnviaSMS2SN"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("Senha"), Senha}, {QStringLiteral("SeuNum1"), SeuNum1}, {QStringLiteral("SeuNum2"), SeuNum2}, {QStringLiteral("Celular"), Celular}, {QStringLiteral("Mensagem"), Mensagem}, {QStringLiteral("Agendamento"), DataHora(Agendamento)}});
    return r.retorno;
}

QString ReluzCap_x0020_Web_x0020_ServiceSoap::EnviaSMSQuebra(const QString& NumUsu, const QString& Senha, const QString& SeuNum, const QString& Celular, const QString& Mensagem)
{
    const RespostaSoap r = Chama(QStringLiteral("EnviaSMSQuebra"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("Senha"), Senha}, {QStringLiteral("SeuNum"), SeuNum}, {QStringLiteral("Celular"), Celular}, {QStringLiteral("Mensagem"), Mensagem}});
    return r.retorno;
}

QString ReluzCap_x0020_Web_x0020_ServiceSoap::EnviaSMSConcatenadoSemAcento(const QString& NumUsu, const QString& Senha, const QString& SeuNum, int Serie, const QString& Celular, const QString& Mensagem)
{
    // Serie is an int in the signature but travels as decimal text, like the other arguments.
    const RespostaSoap r = Chama(QStringLiteral("EnviaSMSConcatenadoSemAcento"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("Senha"), Senha}, {QStringLiteral("SeuNum"), SeuNum}, {QStringLiteral("Serie"), QString::number(Serie)}, {QStringLiteral("Celular"), Celular}, {QStringLiteral("Mensagem"), Mensagem}});
    return r.retorno;
}

QString ReluzCap_x0020_Web_x0020_ServiceSoap::EnviaSMSConcatenadoComAcento(const QString& NumUsu, const QString& Senha, const QString& SeuNum, int Serie, const QString& Celular, const QString& Mensagem)
{
    const RespostaSoap r = Chama(QStringLiteral("EnviaSMSConcatenadoComAcento"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("Senha"), Senha}, {QStringLiteral("SeuNum"), SeuNum}, {QStringLiteral("Serie"), QString::number(Serie)}, {QStringLiteral("Celular"), Celular}, {QStringLiteral("Mensagem"), Mensagem}});
    return r.retorno;
}

QString ReluzCap_x0020_Web_x0020_ServiceSoap::EnviaSMSAlt(const QString& user, const QString& pwd, const QString& msgid, const QString& phone, const QString& msgtext)
{
    // This operation's parameters have English names. They are part of the request, so they must
    // not be aligned with the NumUsu and Senha used elsewhere.
    const RespostaSoap r = Chama(QStringLiteral("EnviaSMSAlt"), {{QStringLiteral("user"), user}, {QStringLiteral("pwd"), pwd}, {QStringLiteral("msgid"), msgid}, {QStringLiteral("phone"), phone}, {QStringLiteral("msgtext"), msgtext}});
    return r.retorno;
}

QString ReluzCap_x0020_Web_x0020_ServiceSoap::EnviaSMSAge(const QString& NumUsu, const QString& Senha, const QString& SeuNum, const QString& Celular, const QString& Mensagem, const QDateTime& Agendamento)
{
    const RespostaSoap r = Chama(QStringLiteral("EnviaSMSAge"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("Senha"), Senha}, {QStringLiteral("SeuNum"), SeuNum}, {QStringLiteral("Celular"), Celular}, {QStringLiteral("Mensagem"), Mensagem}, {QStringLiteral("Agendamento"), DataHora(Agendamento)}});
    return r.retorno;
}

QString ReluzCap_x0020_Web_x0020_ServiceSoap::EnviaSMSAgeQuebra(const QString& NumUsu, const QString& Senha, const QString& SeuNum, const QString& Celular, const QString& Mensagem, const QDateTime& Agendamento)
{
    const RespostaSoap r = Chama(QStringLiteral("EnviaSMSAgeQuebra"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("Senha"), Senha}, {QStringLiteral("SeuNum"), SeuNum}, {QStringLiteral("Celular"), Celular}, {QStringLiteral("Mensagem"), Mensagem}, {QStringLiteral("Agendamento"), DataHora(Agendamento)}});
    return r.retorno;
}

QString ReluzCap_x0020_Web_x0020_ServiceSoap::EnviaSMSDataSet(const QString& NumUsu, const QString& Senha, const QString& DS)
{
    // DS is marked as raw XML by the final true, so the caller must supply well-formed markup. The
    // empty QString only fills the type position that comes before the flag.
    const RespostaSoap r = Chama(QStringLiteral("EnviaSMSDataSet"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("Senha"), Senha}, {QStringLiteral("DS"), DS, QString(), true}});
    return r.retorno;
}

QString ReluzCap_x0020_Web_x0020_ServiceSoap::EnviaSMSXML(const QString& NumUsu, const QString& Senha, const QString& StrXML)
{
    // StrXML goes as an ordinary text argument, without the raw flag that DS has in
    // EnviaSMSDataSet.
    const RespostaSoap r = Chama(QStringLiteral("EnviaSMSXML"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("Senha"), Senha}, {QStringLiteral("StrXML"), StrXML}});
    return r.retorno;
}

// Differs from the other sending operations twice: it has no separate user and password arguments,
// and its answer is read from retornoXml instead of retorno.
QString ReluzCap_x0020_Web_x0020_ServiceSoap::EnviaSMSTIM(const QString& XMLString)
{
    const RespostaSoap r = Chama(QStringLiteral("EnviaSMSTIM"), {{QStringLiteral("XMLString"), XMLString}});
    return r.retornoXml;
}

// Returns the XML of the answer unparsed, as the other status and search operations do.
QString ReluzCap_x0020_Web_x0020_ServiceSoap::StatusSMS(const QString& NumUsu, const QString& Senha, const QString& SeuNum)
{
    const RespostaSoap r = Chama(QStringLiteral("StatusSMS"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("Senha"), Senha}, {QStringLiteral("SeuNum"), SeuNum}});
    return r.retornoXml;
}

QString ReluzCap_x0020_Web_x0020_ServiceSoap::StatusSMS2SN(const QString& NumUsu, const QString& Senha, const QString& SeuNum1, const QString& SeuNum2)
{
    const RespostaSoap r = Chama(QStringLiteral("StatusSMS2SN"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("Senha"), Senha}, {QStringLiteral("SeuNum1"), SeuNum1}, {QStringLiteral("SeuNum2"), SeuNum2}});
    return r.retornoXml;
}

QString ReluzCap_x0020_Web_x0020_ServiceSoap::StatusSMSDataSet(const QString& NumUsu, const QString& Senha, const QString& DS)
{
    const RespostaSoap r = Chama(QStringLiteral("StatusSMSDataSet"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("Senha"), Senha}, {QStringLiteral("DS"), DS, QString(), true}});
    return r.retornoXml;
}

QString ReluzCap_x0020_Web_x0020_ServiceSoap::BuscaSMS(const QString& NumUsu, const QString& Senha, const QDateTime& DataIni, const QDateTime& DataFim)
{
    // Both limits pass through DataHora, so an end of 23:59:59.999 is sent as 23:59:59. The order
    // of the two dates is not checked here.
    const RespostaSoap r = Chama(QStringLiteral("BuscaSMS"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("Senha"), Senha}, {QStringLiteral("DataIni"), DataHora(DataIni)}, {QStringLiteral("DataFim"), DataHora(DataFim)}});
    return r.retornoXml;
}

QString ReluzCap_x0020_Web_x0020_ServiceSoap::BuscaSMSMO(const QString& NumUsu, const QString& Senha, const QDateTime& DataIni, const QDateTime& DataFim)
{
    const RespostaSoap r = Chama(QStringLiteral("BuscaSMSMO"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("Senha"), Senha}, {QStringLiteral("DataIni"), DataHora(DataIni)}, {QStringLiteral("DataFim"), DataHora(DataFim)}});
    return r.retornoXml;
}

QString ReluzCap_x0020_Web_x0020_ServiceSoap::BuscaSMSAgenda(const QString& NumUsu, const QString& Senha, const QString& SeuNum)
{
    const RespostaSoap r = Chama(QStringLiteral("BuscaSMSAgenda"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("Senha"), Senha}, {QStringLiteral("SeuNum"), SeuNum}});
    return r.retornoXml;
}

QString ReluzCap_x0020_Web_x0020_ServiceSoap::BuscaSMSAgendaDataSet(const QString& NumUsu, const QString& Senha, const QString& DS)
{
    const RespostaSoap r = Chama(QStringLiteral("BuscaSMSAgendaDataSet"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("Senha"), Senha}, {QStringLiteral("DS"), DS, QString(), true}});
    return r.retornoXml;
}

// The schedule comes before SeuNum, the reverse of EnviaSMSAge. Both use DataHora, so the same
// QDateTime yields the same text when scheduling and when cancelling.
QString ReluzCap_x0020_Web_x0020_ServiceSoap::DelSMSAgenda(const QString& NumUsu, const QString& Senha, const QDateTime& Agendamento, const QString& SeuNum)
{
    const RespostaSoap r = Chama(QStringLiteral("DelSMSAgenda"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("Senha"), Senha}, {QStringLiteral("Agendamento"), DataHora(Agendamento)}, {QStringLiteral("SeuNum"), SeuNum}});
    return r.retorno;
}

// Old password first, then the new one; both are strings, so the compiler will not notice a swap.
// Since the object stores no password, later calls must be given the new one by the caller.
bool ReluzCap_x0020_Web_x0020_ServiceSoap::AlteraSenha(const QString& NumUsu, const QString& SenhaAntiga, const QString& SenhaNova)
{
    const RespostaSoap r = Chama(QStringLiteral("AlteraSenha"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("SenhaAntiga"), SenhaAntiga}, {QStringLiteral("SenhaNova"), SenhaNova}});
    return sms_ws::LerBooleano(r.retorno);
}

// An answer that is not a whole number raises EKorva through Inteiro, so a returned 0 means the
// service really answered zero.
int ReluzCap_x0020_Web_x0020_ServiceSoap::VerCredito(const QString& NumUsu, const QString& Senha)
{
    const RespostaSoap r = Chama(QStringLiteral("VerCredito"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("Senha"), Senha}});
    return Inteiro(r.retorno);
}

// Unlike VerCredito, an unreadable answer raises nothing here: the result is an invalid QDateTime,
// which the caller should test with isValid before use.
QDateTime ReluzCap_x0020_Web_x0020_ServiceSoap::VerValidade(const QString& NumUsu, const QString& Senha)
{
    const RespostaSoap r = Chama(QStringLiteral("VerValidade"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("Senha"), Senha}});
    return QDateTime::fromString(r.retorno.trimmed(), Qt::ISODate);
}

QString ReluzCap_x0020_Web_x0020_ServiceSoap::EnviaSMSOTA8Bit(const QString& NumUsu, const QString& Senha, const QString& SeuNum, const QString& Celular, const QString& Header, const QString& Data)
{
    const RespostaSoap r = Chama(QStringLiteral("EnviaSMSOTA8Bit"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("Senha"), Senha}, {QStringLiteral("SeuNum"), SeuNum}, {QStringLiteral("Celular"), Celular}, {QStringLiteral("Header"), Header}, {QStringLiteral("Data"), Data}});
    return r.retorno;
}

QString ReluzCap_x0020_Web_x0020_ServiceSoap::ResetaStatusLido(const QString& NumUsu, const QString& Senha)
{
    const RespostaSoap r = Chama(QStringLiteral("ResetaStatusLido"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("Senha"), Senha}});
    return r.retorno;
}

QString ReluzCap_x0020_Web_x0020_ServiceSoap::ResetaMOLido(const QString& NumUsu, const QString& Senha)
{
    const RespostaSoap r = Chama(QStringLiteral("ResetaMOLido"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("Senha"), Senha}});
    return r.retorno;
}

// Takes no message number, in contrast to StatusSMS, which asks about a given SeuNum.
QString ReluzCap_x0020_Web_x0020_ServiceSoap::StatusSMSNaoLido(const QString& NumUsu, const QString& Senha)
{
    const RespostaSoap r = Chama(QStringLiteral("StatusSMSNaoLido"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("Senha"), Senha}});
    return r.retornoXml;
}

QString ReluzCap_x0020_Web_x0020_ServiceSoap::BuscaSMSMONaoLido(const QString& NumUsu, const QString& Senha)
{
    const RespostaSoap r = Chama(QStringLiteral("BuscaSMSMONaoLido"), {{QStringLiteral("NumUsu"), NumUsu}, {QStringLiteral("Senha"), Senha}});
    return r.retornoXml;
}

// Builds the client and hands its ownership to the caller. An Addr that is empty or only blanks
// selects the default endpoint.
std::unique_ptr<ReluzCap_x0020_Web_x0020_ServiceSoap> GetReluzCap_x0020_Web_x0020_ServiceSoap(bool UseWSDL, const QString& Addr)
{
    QString endereco = Addr.trimmed();
    if (endereco.isEmpty()) endereco = ReluzCap_x0020_Web_x0020_ServiceSoap::EnderecoPadrao();
    // A WSDL address is the endpoint plus a query, so the part from the first question mark on is
    // dropped: "servico.asmx?WSDL" becomes "servico.asmx". Text without a question mark stays
    // whole, and with UseWSDL false a query is kept.
    if (UseWSDL) endereco = endereco.section(QLatin1Char('?'), 0, 0);
    return std::make_unique<ReluzCap_x0020_Web_x0020_ServiceSoap>(endereco);
}
