// The e-mail component that TZUZuBoleto::EnviarEmail drives. The sending itself
// (connection, encoding, server settings) belongs to the implementation.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

enum TZUZuMailDisposicao { adAttachment, adInline };

class TZUZuMail : public QObject {
public:
    using QObject::QObject;

    virtual void Clear() = 0;
    virtual void AddAddress(const QString& email, const QString& nome) = 0;
    virtual void AddCC(const QString& email, const QString& nome) = 0;
    virtual void setSubject(const QString& assunto) = 0;
    virtual void setBody(const QStringList& linhas) = 0;
    virtual void setAltBody(const QString& texto) = 0;
    virtual void ClearAttachments() = 0;
    virtual void AddAttachment(const QString& arquivo, const QString& descricao = QString(),
                               TZUZuMailDisposicao disposicao = adAttachment) = 0;
    virtual void Send() = 0;
};
