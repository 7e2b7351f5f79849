// The program's mail component for the fiscal and bank-slip components: the message they fill
// goes out through the SMTP routine of the e-mail (uEmail) with the account the caller set in
// Conta. Streams are attached through files of a private temporary folder, removed after the
// message went out. A message the server refuses has already been explained to the operator by
// the SMTP routine; Send then ends the caller's step silently (EAbort).
#pragma once

#include <QStringList>

#include "platform/ZUZuMail.h"

class TZUZuMailSMTP : public TZUZuMail {
public:
    using TZUZuMail::TZUZuMail;

    void Clear() override;
    void AddAddress(const QString& email, const QString& nome) override;
    void AddCC(const QString& email, const QString& nome) override;
    void AddReplyTo(const QString& email, const QString& nome) override;
    void setSubject(const QString& assunto) override { FAssunto = assunto; }
    void setBody(const QStringList& linhas) override { FCorpo = linhas; }
    void setAltBody(const QString& texto) override { FCorpoAlternativo = texto; }
    void ClearAttachments() override;
    void AddAttachment(const QString& arquivo, const QString& descricao = QString(),
                       TZUZuMailDisposicao disposicao = adAttachment) override;
    void AddAttachmentStream(QIODevice* dados, const QString& nome, TZUZuMailDisposicao disposicao = adAttachment) override;
    void Send() override;

    QStringList Destinatarios() const { return FPara + FCopia; }
    QStringList Anexos() const { return FAnexos; }

private:
    QStringList FPara, FCopia, FCorpo, FAnexos, FTemporarios;
    QString FAssunto, FCorpoAlternativo;
};

// Makes the program's mail components TZUZuMailSMTP (FabricaZUZuMail).
void InstalarZUZuMailSMTP();
