/*
 * Proxy of the SMS DIGITAL web service. An operation method turns its arguments into named SOAP
 * parameters, posts them through the shared Contrato in c_ and returns the reply's text as it
 * came, leaving its meaning to the caller; MailingMaisCliente instead parses the reply's XML into
 * records. Address and namespace are fixed when the object is built, and GetService1Soap chooses
 * the address, falling back to the configured default.
 */
#include "messaging/WebService_Asp.h"

#include <QXmlStreamReader>

Service1Soap::Service1Soap(QString endereco)
{
    // The namespace is read from the settings here, once per object: a site host changed in the
    // ini file reaches only the proxies built afterwards.
    c_.endereco = std::move(endereco);
    c_.espacoNomes = EspacoNomes();
    c_.barraNaAcao = false;
}

QString Service1Soap::EspacoNomes()
{
    // a name, not an address: it stays as the provider declares it
    return QStringLiteral("http://") + sms_ws::Configuracao("HOST_SITE_SMS_DIGITAL", QStringLiteral("www.smsdigital.com.br")) + QStringLiteral("/");
}

QString Service1Soap::EnderecoPadrao()
{
    return QStringLiteral("https://") + sms_ws::Configuracao("HOST_WS_SMS_DIGITAL", QStringLiteral("ws.smsdigital.com.br"))
           + QStringLiteral("/WebService_Asp.asmx");
}

QString Service1Soap::SaldoSms(const QString& Usuario, const QString& PassWord)
{
    return c_.Chama(QStringLiteral("SaldoSms"), {{"Usuario", Usuario}, {"PassWord", PassWord}}).retorno;
}

QString Service1Soap::StatusSms(const QString& usuario, const QString& senha, const QString& seq)
{
    // The parameter names are lower case here, while the other operations send "Usuario" and
    // "PassWord". XML names are case-sensitive, so the spellings must not be unified.
    return c_.Chama(QStringLiteral("StatusSms"), {{"usuario", usuario}, {"senha", senha}, {"seq", seq}}).retorno;
}

QString Service1Soap::RespostaSMS(const QString& Usuario, const QString& PassWord, const QString& seq)
{
    return c_.Chama(QStringLiteral("RespostaSMS"), {{"Usuario", Usuario}, {"PassWord", PassWord}, {"seq", seq}}).retorno;
}

QString Service1Soap::NovoUsuario(const QString& Usuario, const QString& PassWord, const QString& Login, const QString& Senha,
                                  const QString& Celular, const QString& Assinatura, const QString& Email, const QString& Confirmacao,
                                  const QString& Resposta)
{
    return c_.Chama(QStringLiteral("NovoUsuario"), {{"Usuario", Usuario}, {"PassWord", PassWord}, {"Login", Login}, {"Senha", Senha},
                                                    {"Celular", Celular}, {"Assinatura", Assinatura}, {"Email", Email},
                                                    {"Confirmacao", Confirmacao}, {"Resposta", Resposta}})
        .retorno;
}

QString Service1Soap::SendSms(const QString& Usuario, const QString& PassWord, const QString& Lote, const QString& Celular,
                              const QString& Mensagem, const QString& Data, const QString& Hora, const QString& DataExpira,
                              const QString& HoraExpira, const QString& SeuNumero)
{
    return c_.Chama(QStringLiteral("SendSms"), {{"Usuario", Usuario}, {"PassWord", PassWord}, {"Lote", Lote}, {"Celular", Celular},
                                                {"Mensagem", Mensagem}, {"Data", Data}, {"Hora", Hora}, {"DataExpira", DataExpira},
                                                {"HoraExpira", HoraExpira}, {"SeuNumero", SeuNumero}})
        .retorno;
}

ArrayOfMailing Service1Soap::MailingMaisCliente(const QString& Usuario, const QString& PassWord, const QString& Evento,
                                                const QString& SenhaEvento, bool TodosCelulares)
{
    const RespostaSoap r = c_.Chama(QStringLiteral("MailingMaisCliente"), {{"Usuario", Usuario}, {"PassWord", PassWord}, {"Evento", Evento},
                                                                           {"SenhaEvento", SenhaEvento},
                                                                           {"TodosCelulares", sms_ws::Booleano(TodosCelulares)}});
    ArrayOfMailing lista;
    // An XML document needs exactly one root, and the returned fragment may hold several sibling
    // elements or none; the added r element supplies that root.
    QXmlStreamReader x(QStringLiteral("<r>") + r.retornoXml + QStringLiteral("</r>"));
    Mailing* atual = nullptr;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement) continue;
        // Taken as a QString of its own, because readElementText below moves the reader on and the
        // name is compared after that.
        const QString nome = x.name().toString();
        if (nome == QLatin1String("Mailing")) {
            // atual points into the list, and an append may move its elements, so the pointer is
            // taken again after each one.
            lista.append(Mailing{});
            atual = &lista.last();
        } else if (atual) {
            // Reached only after a first Mailing: elements before it are stepped into, so a
            // wrapper around the records does not matter. From then on an element's text is
            // consumed up to its end tag, and names not listed below are dropped.
            const QString v = x.readElementText();
            if (nome == QLatin1String("celular")) atual->celular = v;
            else if (nome == QLatin1String("campo1")) { atual->campo1 = v; atual->temCampo1 = true; }
            else if (nome == QLatin1String("campo2")) { atual->campo2 = v; atual->temCampo2 = true; }
            else if (nome == QLatin1String("campo3")) { atual->campo3 = v; atual->temCampo3 = true; }
            else if (nome == QLatin1String("id")) atual->id = v.trimmed().toInt();
        }
    }
    return lista;
}

QString Service1Soap::NovoEntrevistado(const QString& Usuario, const QString& PassWord, const QString& IDRadar, const QString& Celular,
                                       const QString& Nome, const QString& Apelido)
{
    return c_.Chama(QStringLiteral("NovoEntrevistado"), {{"Usuario", Usuario}, {"PassWord", PassWord}, {"IDRadar", IDRadar},
                                                         {"Celular", Celular}, {"Nome", Nome}, {"Apelido", Apelido}})
        .retorno;
}

std::unique_ptr<Service1Soap> GetService1Soap(bool UseWSDL, const QString& Addr)
{
    QString endereco = Addr.trimmed();
    if (endereco.isEmpty()) endereco = Service1Soap::EnderecoPadrao();
    // "host/WebService_Asp.asmx?WSDL" becomes "host/WebService_Asp.asmx"; an address without "?"
    // comes through whole.
    if (UseWSDL) endereco = endereco.section(QLatin1Char('?'), 0, 0);
    return std::make_unique<Service1Soap>(endereco);
}
