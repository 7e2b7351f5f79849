// The e-mail component of the fiscal and bank-slip components: they fill a message through
// these operations and send it (TZUZuBoleto::EnviarEmail, TZUZuDFe::EnviarEmail). The sending
// itself (connection, encoding, server settings) belongs to the implementation.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QIODevice;

enum TZUZuMailDisposicao { adAttachment, adInline };

// The account a message goes out through; the sending implementation reads it.
struct TZUZuMailConta {
    QString host;
    QString porta;
    QString usuario;
    QString senha;  // never logged or shown
    QString remetente;
    QString nomeRemetente;
    bool ssl = false;
    bool tls = false;
    bool confirmarLeitura = false;
    bool usarThread = false;
};

class TZUZuMail : public QObject {
public:
    using QObject::QObject;

    TZUZuMailConta Conta;

    virtual void Clear() = 0;
    virtual void AddAddress(const QString& email, const QString& nome) = 0;
    virtual void AddCC(const QString& email, const QString& nome) = 0;
    // An address the answers go to.
    virtual void AddReplyTo(const QString& email, const QString& nome) = 0;
    virtual void setSubject(const QString& assunto) = 0;
    virtual void setBody(const QStringList& linhas) = 0;
    virtual void setAltBody(const QString& texto) = 0;
    virtual void ClearAttachments() = 0;
    virtual void AddAttachment(const QString& arquivo, const QString& descricao = QString(),
                               TZUZuMailDisposicao disposicao = adAttachment) = 0;
    // The bytes of the stream (read from its start to its end; the stream stays the caller's)
    // attached under the name `nome`.
    virtual void AddAttachmentStream(QIODevice* dados, const QString& nome,
                                     TZUZuMailDisposicao disposicao = adAttachment) = 0;
    virtual void Send() = 0;
};

// Makes the program's mail component (the e-mail subsystem installs its SMTP one at start-up);
// empty: no mail component, and the components that mail say so.
using TFabricaZUZuMail = std::function<std::unique_ptr<TZUZuMail>()>;
TFabricaZUZuMail& FabricaZUZuMail();

// The text with everything between "<" and ">" removed: the plain body of a marked-up one.
QString TextoSemMarcacao(const QString& texto);
// Every byte of the stream from its start; the stream's position is restored.
QByteArray LerStreamInteiro(QIODevice* dados);
