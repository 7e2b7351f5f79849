// What the transmission tests share: the message of a failure, the text of a written file, the
// compressed documents of the national environment's replies, the check of a signature and a
// mail that only records its attachments.
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <zlib.h>

#include "platform/Exceptions.h"
#include "platform/ZUZuMail.h"
#include "tests/support/CertificadosTeste.h"

namespace ApoioTeste {

// The message of the EKorva `f` throws; empty when it throws none.
inline QString Mensagem(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EKorva& e) {
        return e.message();
    }
    return QString();
}

// The UTF-8 text of the file; empty when it cannot be read.
inline QString Le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Base64 of the bytes deflated as gzip or as a zlib stream.
inline QString Compacta(const QByteArray& dados, bool gzip)
{
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
    QByteArray saida(int(deflateBound(&z, uLong(dados.size()))) + 64, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    z.avail_in = uInt(dados.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = uInt(saida.size());
    deflate(&z, Z_FINISH);
    saida.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return QString::fromLatin1(saida.toBase64());
}

// The same of the text in UTF-8.
inline QString Compacta(const QString& texto, bool gzip) { return Compacta(texto.toUtf8(), gzip); }

// xmlsec1 on the text, trusting the tests' authority, with the Id attribute of `elemento`;
// empty when the signature holds.
inline QString ErroXmlSec(const QString& xml, const QString& elemento = QStringLiteral("infNFe"))
{
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("x.xml"));
    QFile f(arq);
    if (!f.open(QIODevice::WriteOnly))
        return QStringLiteral("no file");
    f.write(xml.toUtf8());
    f.close();
    QProcess p;
    p.start(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), CertificadosTeste::Get().ca,
                                        QStringLiteral("--id-attr:Id"), elemento, arq});
    if (!p.waitForFinished(60000))
        return QStringLiteral("xmlsec1 is not installed");
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardError());
}

// Sends nothing: keeps the names of the attachments and runs aoEnviar, when set, on Send.
class MailGravador : public TZUZuMail {
public:
    QStringList anexos;
    std::function<void()> aoEnviar;
    void Clear() override {}
    void AddAddress(const QString&, const QString&) override {}
    void AddCC(const QString&, const QString&) override {}
    void AddReplyTo(const QString&, const QString&) override {}
    void setSubject(const QString&) override {}
    void setBody(const QStringList&) override {}
    void setAltBody(const QString&) override {}
    void ClearAttachments() override { anexos.clear(); }
    void AddAttachment(const QString& a, const QString&, TZUZuMailDisposicao) override { anexos << a; }
    void AddAttachmentStream(QIODevice*, const QString& n, TZUZuMailDisposicao) override { anexos << n; }
    void Send() override { if (aoEnviar) aoEnviar(); }
};

} // namespace ApoioTeste
