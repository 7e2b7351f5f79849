/*
 * Collects a message field by field and sends it in one call of EnviarEmailSMTP. Recipients, texts
 * and attachment paths gather in the object's lists until Send joins them; streams are first
 * written to temporary files, so that Send deals with paths only. Conta must be filled before
 * Send, and Clear leaves it untouched, so one account can serve several messages.
 */
#include "messaging/ZUZuMailSMTP.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include "messaging/uEmail.h"
#include "platform/Exceptions.h"
#include "platform/PrivateFile.h"

void TZUZuMailSMTP::Clear()
{
    FPara.clear();
    FCopia.clear();
    FCorpo.clear();
    FAssunto.clear();
    FCorpoAlternativo.clear();
    ClearAttachments();
}

void TZUZuMailSMTP::AddAddress(const QString& email, const QString&)
{
    if (!email.trimmed().isEmpty()) FPara << email.trimmed();
}

void TZUZuMailSMTP::AddCC(const QString& email, const QString&)
{
    const QString e = email.trimmed();
    // A copy is dropped when its address is already in either list, ignoring case. This sees only
    // what was added before, so the main recipients come first.
    if (!e.isEmpty() && !FPara.contains(e, Qt::CaseInsensitive) && !FCopia.contains(e, Qt::CaseInsensitive)) FCopia << e;
}

// Answers go to the sender's address (the SMTP routine writes it as Reply-To).
void TZUZuMailSMTP::AddReplyTo(const QString&, const QString&) {}

void TZUZuMailSMTP::ClearAttachments()
{
    for (const QString& t : FTemporarios) {
        QFile::remove(t);
        // rmdir removes only an empty folder, so the file has to go first. Paths given to
        // AddAttachment are not in FTemporarios: they are forgotten below, while the caller's
        // files stay on disk.
        QDir().rmdir(QFileInfo(t).absolutePath());
    }
    FTemporarios.clear();
    FAnexos.clear();
}

void TZUZuMailSMTP::AddAttachment(const QString& arquivo, const QString&, TZUZuMailDisposicao)
{
    if (!arquivo.trimmed().isEmpty()) FAnexos << arquivo;
}

void TZUZuMailSMTP::AddAttachmentStream(QIODevice* dados, const QString& nome, TZUZuMailDisposicao)
{
    if (!dados) return;
    // The bytes under their name in a folder of their own, so two streams may share a name.
    const QString pasta = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                              .filePath(QStringLiteral("korva-mail-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!QDir().mkpath(pasta)) throw EKorva(QStringLiteral("Não foi possível preparar o anexo ") + nome);
    // Only the last part of the name is used, which keeps the file inside its folder:
    // "notas/nf.xml" gives "nf.xml", and "notas/" gives "anexo".
    const QString arquivo = QDir(pasta).filePath(QFileInfo(nome).fileName().isEmpty() ? QStringLiteral("anexo") : QFileInfo(nome).fileName());
    QFile f(arquivo);
    if (!OpenPrivateFile(f, QIODevice::WriteOnly) || f.write(LerStreamInteiro(dados)) < 0)
        throw EKorva(QStringLiteral("Não foi possível preparar o anexo ") + nome);
    f.close();
    FTemporarios << arquivo;
    FAnexos << arquivo;
}

void TZUZuMailSMTP::Send()
{
    // The alternative text is sent only when no body line was set; the two are not sent together.
    const QString corpo = FCorpo.isEmpty() ? FCorpoAlternativo : FCorpo.join(QStringLiteral("\r\n"));
    const bool ok = EnviarEmailSMTP(Conta.host.trimmed(), Conta.porta.trimmed(), Conta.usuario.trimmed(), Conta.senha,
                                    Conta.nomeRemetente, Conta.remetente.trimmed(), Destinatarios().join(QStringLiteral(", ")),
                                    FAssunto, corpo, 0, kTipoAnexoBinario, Conta.confirmarLeitura, FAnexos);
    // Done before the result is looked at, so a refused message leaves no temporary files either.
    // Sending again needs the attachments added again.
    ClearAttachments();
    if (!ok) throw EAbort();
}

void InstalarZUZuMailSMTP()
{
    FabricaZUZuMail() = [] { return std::unique_ptr<TZUZuMail>(new TZUZuMailSMTP()); };
}
