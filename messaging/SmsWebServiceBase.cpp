/*
 * Builds and sends the SOAP 1.2 calls of the SMS providers' proxies. Chama copies the contract's
 * address and namespace into a ChamadaSoap, adds the action made by Acao and the certificate file
 * named in the settings, and hands it to ChamarSoap. Configuracao opens the ini file anew on each
 * call and caches nothing.
 */
#include "messaging/SmsWebServiceBase.h"

#include <QDateTime>

#include "platform/Exceptions.h"
#include "platform/IniFile.h"

namespace sms_ws {

QString Configuracao(const char* chave, const QString& padrao)
{
    QString pasta = ProgramFolder();
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('/');
    const QString v = TIniFile(pasta + QStringLiteral("ConfigCaminhos.ini"))
                          .ReadString(QStringLiteral("SMS"), QString::fromLatin1(chave), QString())
                          .trimmed();
    return v.isEmpty() ? padrao : v;
}

QString Contrato::Acao(const QString& operacao) const
{
    // With espacoNomes "ns/" and operation "SendSms" the action is "ns/SendSms"; barraNaAcao makes
    // it "ns//SendSms".
    return espacoNomes + (barraNaAcao ? QStringLiteral("/") : QString()) + operacao;
}

RespostaSoap Contrato::Chama(const QString& operacao, const QList<QPair<QString, QString>>& parametros) const
{
    ChamadaSoap c;
    c.endereco = endereco;
    c.espacoNomes = espacoNomes;
    c.acao = Acao(operacao);
    c.operacao = operacao;
    c.soap12 = true;
    c.arquivoCA = Configuracao("ARQUIVO_CA", QString());
    for (const auto& p : parametros) c.argumentos.append({p.first, p.second, QString()});
    return ChamarSoap(c);
}

QString Booleano(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

bool LerBooleano(const QString& texto)
{
    // Case and outer blanks do not matter; text other than "true" or "1", empty included, reads as
    // false.
    const QString t = texto.trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("1");
}

QDateTime LerDataHora(const QString& dataHora)
{
    const QString t = dataHora.trimmed();
    QDateTime d = QDateTime::fromString(t, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (!d.isValid()) d = QDateTime::fromString(t, QStringLiteral("dd/MM/yyyy HH:mm"));
    // An unparsable date leaves d invalid here too, so the check below still raises.
    if (!d.isValid()) d = QDateTime(QDate::fromString(t, QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
    if (!d.isValid()) throw EKorva(QStringLiteral("'%1' não é uma data e hora válida.").arg(t));
    return d;
}

}  // namespace sms_ws
