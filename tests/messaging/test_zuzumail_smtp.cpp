// The program's mail component of the fiscal components against the tests' own SMTP server:
// the account it was given, recipients and copies, the body lines, files and streams attached.
#include "tests/messaging/CrmFixture.h"
#include "tests/messaging/SmtpStub.h"

#include <QBuffer>
#include <QFile>

#include "messaging/ZUZuMailSMTP.h"
#include "messaging/uEmail.h"
#include "platform/Exceptions.h"

namespace zuzumail_smtp_teste {

// Sends mail through the component to a local SMTP stub and checks the stub's log, the message it
// received and the dialogs shown. The options and the component factory are globals reached
// through functions that return references, so SetUp starts from default options and TearDown
// resets both before the base fixture goes down. Tls gives the stub its certificate and key, SetUp
// gives the client the matching authority, and Conta fills in the account, which needs the stub's
// port and so a running stub.
class MailSMTP : public Crm {
protected:
    void SetUp() override
    {
        Crm::SetUp();
        // Checked before the options are set, since each connection here relies on the generated
        // certificates.
        ASSERT_TRUE(CertificadosTeste::Get().ok) << CertificadosTeste::Get().erro.toStdString();
        OpcoesSMTP() = TOpcoesSMTP{};
        OpcoesSMTP().arquivoCA = CertificadosTeste::Get().ca;
        OpcoesSMTP().timeoutMs = 5000;
    }
    void TearDown() override
    {
        OpcoesSMTP() = TOpcoesSMTP{};
        FabricaZUZuMail() = nullptr;
        Crm::TearDown();
    }
    static QStringList Tls()
    {
        const auto& c = CertificadosTeste::Get();
        return {"--tls", c.cert, c.key};
    }
    void Conta(TZUZuMail& m, const SmtpStub& s)
    {
        m.Conta.host = QStringLiteral("127.0.0.1");
        m.Conta.porta = s.porta();
        // Login name and sender are the same address.
        m.Conta.usuario = m.Conta.remetente = QStringLiteral("nfe@alegria.com.br");
        m.Conta.senha = QStringLiteral("segr3do");
        m.Conta.nomeRemetente = QStringLiteral("NF-e Alegria");
    }
};

TEST_F(MailSMTP, TheFilledMessageGoesOutWithItsCopiesFilesAndStreams)
{
    SmtpStub s(Tls() + QStringList{"--user", "nfe@alegria.com.br:segr3do"});
    ASSERT_GT(s.port(), 0) << s.erro();
    InstalarZUZuMailSMTP();
    // The first call gives the installed factory and the second runs it, so this fails unless
    // InstalarZUZuMailSMTP came before.
    std::unique_ptr<TZUZuMail> m = FabricaZUZuMail()();
    ASSERT_TRUE(dynamic_cast<TZUZuMailSMTP*>(m.get()));
    Conta(*m, s);
    const QString xml = db->folder() + "/nota-procNFe.xml";
    QFile f(xml);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<nfeProc/>");
    // Closing writes the buffered bytes out, so the file is complete before it is attached.
    f.close();
    QByteArray pdf("%PDF-1.4 danfe");
    // The buffer reads from pdf without a copy, so pdf has to outlive it; its bytes are compared
    // with the message later.
    QBuffer fluxo(&pdf);
    fluxo.open(QIODevice::ReadOnly);

    // Clear comes after Conta and must leave the account in place, as the login is expected to
    // succeed below.
    m->Clear();
    m->AddAddress(QStringLiteral("compras@doces.com.br"), QString());
    // The same address as the main recipient, to show that the server is given it only once.
    m->AddCC(QStringLiteral("compras@doces.com.br"), QString());
    m->AddCC(QStringLiteral("contador@doces.com.br"), QString());
    m->setSubject(QStringLiteral("NF-e Alegria"));
    m->setBody({QStringLiteral("Segue arquivo XML"), QStringLiteral("Chave de Acesso : 123")});
    m->ClearAttachments();
    m->AddAttachmentStream(&fluxo, QStringLiteral("nota-nfe.pdf"));
    m->AddAttachment(xml);
    m->Send();
    EXPECT_TRUE(dialogs->shown.empty());
    const QStringList log = s.log();
    EXPECT_TRUE(log.contains("AUTH nfe@alegria.com.br segr3do"));
    EXPECT_TRUE(log.contains("RCPT compras@doces.com.br"));
    EXPECT_TRUE(log.contains("RCPT contador@doces.com.br"));
    EXPECT_EQ(log.filter("RCPT compras@doces.com.br").size(), 1);
    const QByteArray msg = s.mensagem(1);
    // Either transfer encoding will do: quoted-printable writes the line break as =0D=0A, the
    // others leave it as it is.
    EXPECT_TRUE(msg.contains("Segue arquivo XML=0D=0AChave de Acesso : 123") || msg.contains("Segue arquivo XML\r\nChave de Acesso : 123"))
        << msg.constData();
    EXPECT_TRUE(msg.contains("filename=\"nota-nfe.pdf\""));
    EXPECT_TRUE(msg.contains("filename=\"nota-procNFe.xml\""));
    // The 14 bytes give 20 base64 characters, short enough to stay on one line of the message.
    EXPECT_TRUE(msg.contains(pdf.toBase64()));
    // The stream's file is gone once the message went out.
    EXPECT_TRUE(static_cast<TZUZuMailSMTP*>(m.get())->Anexos().isEmpty());
}

TEST_F(MailSMTP, ARefusedMessageIsExplainedAndEndsTheStepSilently)
{
    // The stub expects another password than the one Conta sets, so the login is refused and no
    // message may be accepted.
    SmtpStub s(Tls() + QStringList{"--user", "nfe@alegria.com.br:outra"});
    ASSERT_GT(s.port(), 0) << s.erro();
    TZUZuMailSMTP m;
    Conta(m, s);
    m.AddAddress(QStringLiteral("compras@doces.com.br"), QString());
    m.setSubject(QStringLiteral("x"));
    // EAbort is the silent exception: it ends the caller's step without a message of its own, so
    // the explanation must already have been shown.
    EXPECT_THROW(m.Send(), EAbort);
    // Also keeps the loop below from passing on an empty list, where no dialog would be checked
    // for the password.
    EXPECT_FALSE(dialogs->shown.empty());
    for (const auto& d : dialogs->shown) EXPECT_FALSE(d.text.contains(QStringLiteral("segr3do"))) << d.text.toStdString();
    EXPECT_EQ(s.mensagens(), 0);
}

}  // namespace zuzumail_smtp_teste
