// E-mail sending against the tests' own SMTP server, the SMTP settings and the mass e-mail.
#include "tests/messaging/CrmFixture.h"
#include "tests/messaging/SmtpStub.h"

#include "messaging/uConfigEmail.h"
#include "messaging/uEmail.h"
#include "messaging/uEmailMassa.h"
#include "platform/SecretBox.h"
#include "formparts/uConsultaTabela.h"
#include "tests/support/ModoArquivo.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimeZone>

namespace {

// The text of a header made of ISO-8859-1 encoded words ("=?ISO-8859-1?Q?...?=").
QString DecodificaCabecalho(const QByteArray& valor)
{
    // Only the contents of the encoded words are joined. What stands between them is dropped, as
    // the blank between two adjacent words is not part of the text. A value without such words
    // comes back unchanged.
    QString r;
    static const QRegularExpression palavra(QStringLiteral("=\\?ISO-8859-1\\?Q\\?([^?]*)\\?="));
    auto it = palavra.globalMatch(QString::fromLatin1(valor));
    if (!it.hasNext()) return QString::fromLatin1(valor);
    while (it.hasNext()) {
        const QByteArray q = it.next().captured(1).toLatin1();
        QByteArray b;
        // Undoes the Q encoding byte by byte. In "=E7" the two digits give byte 0xE7, "ç" in
        // Latin-1, and i skips them. An "=" with fewer than two characters after it stays as it
        // is.
        for (int i = 0; i < q.size(); ++i) {
            if (q[i] == '_') b += ' ';
            else if (q[i] == '=' && i + 2 < q.size()) { b += char(q.mid(i + 1, 2).toInt(nullptr, 16)); i += 2; }
            else b += q[i];
        }
        // Each word can be decoded on its own because a Latin-1 character is a single byte and
        // cannot be split between two words.
        r += QString::fromLatin1(b);
    }
    return r;
}

// Returns the value of the first line that starts with the name, a colon and a blank, or an empty
// array if there is none. The name must match in case, and the body is searched too if the headers
// have no such line.
QByteArray Cabecalho(const QByteArray& msg, const QByteArray& nome)
{
    // Unfolds continuation lines first.
    QByteArray m = msg;
    m.replace("\r\n ", " ");
    // Splitting at the line feed leaves the carriage return at the end of each line; trimmed()
    // takes it off the value.
    for (const QByteArray& l : m.split('\n'))
        if (l.startsWith(nome + ": ")) return l.mid(nome.size() + 2).trimmed();
    return {};
}

// Fixture for tests that talk to an SMTP server on this machine. OpcoesSMTP() is shared by the
// whole process, so each test starts from default options plus the test authority, and the options
// are reset when it ends.
class Email : public Crm {
protected:
    void SetUp() override
    {
        Crm::SetUp();
        // A fatal failure here keeps the test body from running, so missing certificates are
        // reported as such and not as failed sends.
        ASSERT_TRUE(CertificadosTeste::Get().ok) << "openssl could not make the test certificates: " << CertificadosTeste::Get().erro.toStdString();
        OpcoesSMTP() = TOpcoesSMTP{};
        OpcoesSMTP().arquivoCA = CertificadosTeste::Get().ca;
        // Five seconds bounds the wait on a server that does not answer.
        OpcoesSMTP().timeoutMs = 5000;
    }
    void TearDown() override
    {
        // Tests change the port mapping, the login and the plain delivery option; left in place,
        // these would steer the next test.
        OpcoesSMTP() = TOpcoesSMTP{};
        Crm::TearDown();
    }
    // Server arguments for TLS from the first byte. With confiavel false, the certificate comes
    // from outside the authority set in SetUp. Certificate and key are switched together, since
    // they must form a pair.
    static QStringList Tls(bool confiavel = true)
    {
        const auto& c = CertificadosTeste::Get();
        return {"--tls", confiavel ? c.cert : c.certRuim, confiavel ? c.key : c.keyRuim};
    }
    // Sends a fixed message to the server. An empty porta means the server's own port; another
    // number, such as 25, gets there only if conectarEm maps it first.
    static bool Envia(const SmtpStub& s, const QString& senha, const QString& para = "cli@festa.com.br", const QString& porta = QString())
    {
        return EnviarEmailSMTP("127.0.0.1", porta.isEmpty() ? s.porta() : porta, "op@korva.com.br", senha, "Korva Mail", "op@korva.com.br",
                               para, "Assunto", "Corpo", 0, 0, false, {});
    }
};

// Follows one message from the call to the server: first the order of the session in its log, then
// the headers and parts as received.
TEST_F(Email, TheMessageOverImplicitTlsIsMultipartLatin1WithItsAttachment)
{
    SmtpStub s(Tls() + QStringList{"--user", "op@korva.com.br:segr3do"});
    ASSERT_GT(s.port(), 0) << s.erro();
    const QString anexo = db->folder() + "/a.zip";
    QFile f(anexo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given explicitly: two letters, two control bytes and six letters make 10. The
    // same bytes are encoded again below to find them in the message.
    f.write(QByteArray("PK\x03\x04zipado", 10));
    f.close();
    const QString assunto = QString::fromUtf8("Orçamento da festa — ação");
    // The recipient has blanks around it and must reach the server without them. The body is only
    // blanks, so the message carries "..." in its place.
    ASSERT_TRUE(EnviarEmailSMTP("127.0.0.1", s.porta(), "op@korva.com.br", "segr3do", "Korva Mail", "op@korva.com.br",
                                " cli@festa.com.br ", assunto, "   ", 0, 0, false, {anexo}))
        << Mensagens().toStdString();
    EXPECT_TRUE(dialogs->shown.empty()) << Mensagens().toStdString();
    const QStringList log = s.log();
    // TLS as the first entry means that nothing, the login included, went in clear before it.
    EXPECT_EQ(log.value(0), "TLS");
    EXPECT_TRUE(log.contains("AUTH op@korva.com.br segr3do"));
    EXPECT_TRUE(log.contains("RCPT cli@festa.com.br"));
    const QByteArray m = s.mensagem(1);
    const QByteArray tipo = Cabecalho(m, "Content-Type");
    EXPECT_TRUE(tipo.startsWith("multipart/mixed")) << tipo.constData();
    EXPECT_TRUE(tipo.contains("charset=ISO-8859-1"));
    // The em dash has no Latin-1 form; the accented letters stay.
    EXPECT_EQ(DecodificaCabecalho(Cabecalho(m, "Subject")), QString::fromUtf8("Orçamento da festa ? ação"));
    EXPECT_TRUE(Cabecalho(m, "From").endsWith("<op@korva.com.br>"));
    EXPECT_EQ(Cabecalho(m, "Reply-To"), "op@korva.com.br");
    EXPECT_TRUE(m.contains("Content-Type: text/plain; charset=ISO-8859-1\r\n"));
    EXPECT_TRUE(m.contains("Content-Description: Corpo da Mensagem\r\n\r\n...\r\n"));
    EXPECT_TRUE(m.contains("Content-Type: text/plain; name=a.zip\r\n"));
    EXPECT_TRUE(m.contains("Content-Description: Arquivo Anexo: a.zip\r\n"));
    // Ten bytes become 16 Base64 characters, too few to be wrapped, so they can be looked for as
    // one piece.
    EXPECT_TRUE(m.contains(QByteArray("PK\x03\x04zipado", 10).toBase64()));
}

// An attachment that is gone stops the send with its name: no message leaves without it.
TEST_F(Email, AMissingAttachmentStopsTheSendAndNamesIt)
{
    SmtpStub s(Tls() + QStringList{"--user", "op@korva.com.br:segr3do"});
    ASSERT_GT(s.port(), 0) << s.erro();
    const QString anexo = db->folder() + "/a.zip";
    QFile f(anexo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PK");
    f.close();
    // This path is never created. It comes after a good attachment, so the send must check the
    // whole list and not just its first entry.
    const QString sumiu = db->folder() + "/sumiu.zip";
    EXPECT_FALSE(EnviarEmailSMTP("127.0.0.1", s.porta(), "op@korva.com.br", "segr3do", "Korva Mail", "op@korva.com.br",
                                 "cli@festa.com.br", "Contrato", "corpo", 0, 0, false, {anexo, sumiu}));
    EXPECT_EQ(s.mensagens(), 0);
    // Exactly one message: the failure is told once, by the code that found it.
    ASSERT_EQ(dialogs->shown.size(), 1u) << Mensagens().toStdString();
    EXPECT_EQ(dialogs->shown[0].text, QStringLiteral("Atenção...\nO anexo \"%1\" não foi encontrado ou não pode ser lido; "
                                                     "o e-mail não foi enviado.")
                                          .arg(QDir::toNativeSeparators(sumiu)));
}

// Builds the message directly, without a server, from values that contain line breaks. A break
// that got through would start a header or a command of its own.
TEST_F(Email, HeadersNeverCarryALineBreak)
{
    TMensagemEmail e;
    e.nomeRemetente = "Korva\r\nBcc: x@y";
    e.emailRemetente = "op@korva.com.br>\r\nRCPT TO:<z@z";
    // The list is split at the comma; the blank entry is dropped and the line break before the
    // second address is trimmed away.
    e.destinatarios = ListaDestinatarios("a@b.com, ,\r\nc@d.com");
    e.assunto = QString::fromUtf8("linha um\r\nBcc: vítima@x");
    const QByteArray m = MontaMensagemMIME(e, "FRONTEIRA");
    // The first empty line ends the headers, so only they are searched.
    const QByteArray cabecalhos = m.left(m.indexOf("\r\n\r\n"));
    // The words themselves may remain inside a value; what must not happen is that they begin a
    // line.
    for (const QByteArray& l : cabecalhos.split('\n'))
        EXPECT_FALSE(l.startsWith("Bcc") || l.startsWith("RCPT")) << l.constData();
    EXPECT_EQ(e.destinatarios, (QStringList{"a@b.com", "c@d.com"}));
    // In the name, the carriage return and the line feed each become a blank, hence two blanks
    // after the first word. In the address, the angle brackets, blanks and breaks are removed, so
    // what followed them is joined to it.
    EXPECT_EQ(Cabecalho(m, "From"), "\"Korva  Bcc: x@y. \" <op@korva.com.brRCPTTO:z@z>");

    TMensagemEmail d;
    d.nomeRemetente = "Korva Mail";
    d.emailRemetente = "op@korva.com.br";
    // A fixed offset of -3 * 3600 seconds gives "-0300" whatever the time zone of the machine
    // running the test.
    d.data = QDateTime(QDate(2026, 5, 14), QTime(10, 20, 30), QTimeZone(-3 * 3600));
    const QByteArray md = MontaMensagemMIME(d, "F");
    EXPECT_EQ(Cabecalho(md, "Date"), "Thu, 14 May 2026 10:20:30 -0300");
    EXPECT_EQ(Cabecalho(md, "From"), "\"Korva Mail. \" <op@korva.com.br>");
}

// Each block has its own server and a single cause of failure. The server's log and message count
// show how far the attempt got, which the dialog alone would not.
TEST_F(Email, FailuresSayWhyAndSendNothing)
{
    const auto& c = CertificadosTeste::Get();
    {  // a wrong password
        SmtpStub s(Tls() + QStringList{"--user", "op@korva.com.br:certa"});
        ASSERT_GT(s.port(), 0) << s.erro();
        dialogs->clear();
        // The server accepts only "certa", so the session gets as far as the login and fails
        // there.
        EXPECT_FALSE(Envia(s, "errada"));
        ASSERT_FALSE(dialogs->shown.empty());
        EXPECT_TRUE(dialogs->shown.front().text.startsWith(QString::fromUtf8("Autenticação Falhou.\n"))) << Mensagens().toStdString();
        EXPECT_EQ(s.mensagens(), 0);
    }
    {  // a certificate no trusted authority signed: not even the login is tried
        SmtpStub s(Tls(false) + QStringList{"--user", "op@korva.com.br:certa"});
        ASSERT_GT(s.port(), 0) << s.erro();
        dialogs->clear();
        // The password is the right one, so only the certificate can cause the failure. The dialog
        // starts with the same words as for a wrong password; it is the server's log that tells
        // the two apart.
        EXPECT_FALSE(Envia(s, "certa"));
        EXPECT_FALSE(s.autenticou());
        EXPECT_EQ(s.mensagens(), 0);
        EXPECT_TRUE(dialogs->shown.front().text.startsWith(QString::fromUtf8("Autenticação Falhou.\n")));
    }
    {  // port 25 against a server that offers no STARTTLS: no credentials in clear
        SmtpStub s({"--user", "op@korva.com.br:certa"});
        ASSERT_GT(s.port(), 0) << s.erro();
        // The entry reads host:port:host:port. A connection meant for port 25 is led to the port
        // the server really has, while the sending code still sees 25 and applies the rules of
        // that port.
        OpcoesSMTP().conectarEm = {"127.0.0.1:25:127.0.0.1:" + s.porta()};
        dialogs->clear();
        EXPECT_FALSE(Envia(s, "certa", "cli@festa.com.br", "25"));
        EXPECT_FALSE(s.autenticou());
        EXPECT_EQ(s.mensagens(), 0);
        // Without this the mapping would still be in force in the next block.
        OpcoesSMTP().conectarEm.clear();
    }
    {  // a port that is not a number
        // A working server is there, so the failure comes from the port text and not from a
        // missing listener.
        SmtpStub s(Tls());
        ASSERT_GT(s.port(), 0) << s.erro();
        dialogs->clear();
        EXPECT_FALSE(Envia(s, "x", "cli@festa.com.br", "abc"));
        EXPECT_TRUE(dialogs->lastText().startsWith("Erro Fatal....\nTente novamente agora ou mais tarde.\n")) << Mensagens().toStdString();
    }
    (void)c;
}

// The submission ports, 25 and the settings' default 587, upgrade by STARTTLS before the login.
TEST_F(Email, PortTwentyFiveUpgradesBeforeTheLoginAndARelayNeedsNoLogin)
{
    const auto& c = CertificadosTeste::Get();
    // Both ports are mapped to a server that starts in clear and offers STARTTLS.
    for (const char* porta : {"25", "587"}) {
        SCOPED_TRACE(porta);
        SmtpStub s({"--starttls", c.cert, c.key, "--user", "op@korva.com.br:certa"});
        ASSERT_GT(s.port(), 0) << s.erro();
        OpcoesSMTP().conectarEm = {QStringLiteral("127.0.0.1:%1:127.0.0.1:").arg(QLatin1String(porta)) + s.porta()};
        EXPECT_TRUE(Envia(s, "certa", "cli@festa.com.br", QString::fromLatin1(porta))) << Mensagens().toStdString();
        const QStringList log = s.log();
        // Guards the two indexes below. The order of the entries is the point: TLS has to be there
        // before the login.
        ASSERT_GE(log.size(), 2);
        EXPECT_EQ(log[0], "TLS");
        EXPECT_EQ(log[1], "AUTH op@korva.com.br certa");
        EXPECT_EQ(s.mensagens(), 1);
    }
    // Without a login the message still goes over STARTTLS; a relay that offers none gets it
    // only when the office set plain delivery on purpose.
    struct Caso { const char* nome; bool starttls; bool entregaSemTLS; bool entregue; const char* primeiro; };
    // A message is delivered if the relay offers STARTTLS or plain delivery is set. Only the
    // second row has neither and is refused. The last column is the start of the first log entry:
    // "MAIL" there means the session had no TLS step.
    const Caso casos[] = {
        {"relay with STARTTLS", true, false, true, "TLS"},
        {"relay without STARTTLS, plain delivery not set", false, false, false, ""},
        {"relay without STARTTLS, plain delivery set", false, true, true, "MAIL"},
        {"relay with STARTTLS, plain delivery set: TLS all the same", true, true, true, "TLS"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // Without arguments the server speaks plain SMTP, offers no STARTTLS and expects no login.
        SmtpStub s(k.starttls ? QStringList{"--starttls", c.cert, c.key} : QStringList{});
        ASSERT_GT(s.port(), 0) << s.erro();
        OpcoesSMTP().conectarEm = {"127.0.0.1:25:127.0.0.1:" + s.porta()};
        // The call below still passes a password; with the login switched off it must not be used,
        // which autenticou() confirms.
        OpcoesSMTP().autenticar = false;
        OpcoesSMTP().entregaSemTLS = k.entregaSemTLS;
        dialogs->clear();
        EXPECT_EQ(Envia(s, "segredo", "cli@festa.com.br", "25"), k.entregue) << Mensagens().toStdString();
        EXPECT_FALSE(s.autenticou());
        EXPECT_EQ(s.mensagens(), k.entregue ? 1 : 0);
        if (k.entregue) {
            ASSERT_FALSE(s.log().isEmpty());
            EXPECT_TRUE(s.log()[0].startsWith(QLatin1String(k.primeiro))) << s.log().join('|').toStdString();
        } else {
            EXPECT_FALSE(dialogs->shown.empty());
        }
    }
    // Undoes what the loop left set. The next block connects straight to the server's own port and
    // needs the login on again.
    OpcoesSMTP().entregaSemTLS = false;
    {  // the test routine logs in and says so
        SmtpStub s(Tls() + QStringList{"--user", "op@korva.com.br:certa"});
        ASSERT_GT(s.port(), 0) << s.erro();
        OpcoesSMTP().conectarEm.clear();
        OpcoesSMTP().autenticar = true;
        EXPECT_TRUE(TestarConexaoSMTP("127.0.0.1", s.porta(), "op@korva.com.br", "certa")) << Mensagens().toStdString();
        dialogs->clear();
        EXPECT_FALSE(TestarConexaoSMTP("127.0.0.1", s.porta(), "op@korva.com.br", "outra"));
        EXPECT_TRUE(dialogs->lastText().startsWith(QString::fromUtf8("Teste : Autenticação Falhou.\n")));
        // Neither the good nor the bad attempt may leave a message: the routine stops after the
        // login.
        EXPECT_EQ(s.mensagens(), 0);
    }
}

// Writes the settings and looks at them in three ways: the raw values in the file, what
// LerConfigEmail gives back, and what the form shows.
TEST_F(Email, SettingsKeepTheWholeMessageAndAProtectedPassword)
{
    TConfigEmail c;
    c.usuario = "op@korva.com.br";
    c.senha = "s3nh@";
    c.servidor = "smtp.korva.com.br";
    c.porta = "465";
    // An INI value takes one line, so the line break has to be escaped. The backslash in the text
    // checks that the escape sign itself also comes back unchanged.
    c.mensagem = "Linha um\nLinha dois \\ fim";
    c.autenticacao = true;
    GravarConfigEmail(c);
    // Octal 0600: only the owner may read and write the file that holds the password.
    EXPECT_EQ(ModoDoArquivo(ArquivoConfigEmail()), 0600u);
    // Read past LerConfigEmail, because that call gives the password back in clear and would hide
    // how it is stored.
    const TIniFile ini(ArquivoConfigEmail());
    EXPECT_TRUE(IsProtectedSecret(ini.ReadString("CaminhoEmail", "senha", ""))) << ini.ReadString("CaminhoEmail", "senha", "").toStdString();
    EXPECT_EQ(ini.ReadString("CaminhoEmail", "autenticacao", ""), "S");
    const TConfigEmail lida = LerConfigEmail();
    EXPECT_EQ(lida.senha, "s3nh@");
    EXPECT_EQ(lida.mensagem, "Linha um\nLinha dois \\ fim");

    TfConfigEmail f;
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.memoMensagem->toPlainText(), "Linha um\nLinha dois \\ fim");
    EXPECT_EQ(f.edtSenha->text(), "s3nh@");
    EXPECT_TRUE(f.chkAutenticacao->isChecked());

    // Plain delivery is off unless the office ticks it; the saved choice is the one in force.
    EXPECT_FALSE(f.chkEntregaSemTLS->isChecked());
    // The settings saved above did not touch this option, so the "N" comes from its default.
    EXPECT_EQ(TIniFile(ArquivoConfigEmail()).ReadString("CaminhoEmail", "entrega_sem_tls", ""), "N");
    // A real mouse event, so the box has to be visible and enabled, as it would be for a user.
    QTest::mouseClick(f.chkEntregaSemTLS, Qt::LeftButton);
    f.btnGravar->click();
    EXPECT_EQ(TIniFile(ArquivoConfigEmail()).ReadString("CaminhoEmail", "entrega_sem_tls", ""), "S");
    EXPECT_TRUE(LerConfigEmail().entregaSemTLS);
    // Saving also changes the options of the running program; without that the choice would wait
    // until the settings are read again.
    EXPECT_TRUE(OpcoesSMTP().entregaSemTLS);
    OpcoesSMTP().entregaSemTLS = false;

    // A password an older version stored in clear still reads.
    TIniFile(ArquivoConfigEmail()).WriteString("CaminhoEmail", "senha", "antiga");
    EXPECT_EQ(LerConfigEmail().senha, "antiga");

    // The developer account is not set: the button says so.
    dialogs->clear();
    f.Button1->click();
    EXPECT_TRUE(dialogs->lastText().contains(QString::fromUtf8("não está configurada"))) << Mensagens().toStdString();
}

TEST_F(Email, MassBodyAndSelection)
{
    // Each line becomes a pair of its own, followed by three empty pairs and a red block, which
    // stays empty here because the second list is empty.
    EXPECT_EQ(MontaCorpoEmailMassa({"a", "b"}, {}),
              "<HTML><BODY><H3><br>a</br><br>b</br><br></br><br></br><br></br>"
              "<font face=\"Arial\" size=\"3\" color=\"red\"></font></H3></BODY></HTML>");
    // An inactive client with two unusable addresses: one has no "@" and the other has nothing
    // after it.
    Exec("insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, ATIVO, "
         "ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, EMAIL1, EMAIL2) values "
         "(301, 1, 'ANA SEM ARROBA', 'X', 0, 7, 9001, 'F', '1990-01-01', 'N', 9001, 9001, 0, 0, 0, 0, 1, 'ana.festa.com', 'ana@')");
    TfEmailMassa f;
    f.show();
    QApplication::processEvents();
    f.SelecionarClientes();
    TClientDataSet& l = *f.cdsEmails;
    QStringList vistos;
    for (l.First(); !l.Eof(); l.Next())
        vistos << l.FieldByName("ID").AsString() + ":" + l.FieldByName("email").AsString() + ":" + l.FieldByName("Marcar").AsString();
    // The ID is the position in the list, not the client's code. Both addresses belong to the one
    // active client, and each new row starts out marked.
    EXPECT_EQ(vistos, (QStringList{"1:maria@festa.com.br:S", "2:m2@festa.com.br:S"}));
    EXPECT_EQ(dialogs->lastText(), QString::fromUtf8("Seleção de e-mails executada com sucesso!!!"));
    // A filter value is bound: the inactive client alone has no valid address.
    f.cboAtivo->setCurrentIndex(2);
    f.SelecionarClientes();
    // Zero also shows that a new selection replaces the old list, which held two rows.
    EXPECT_EQ(f.cdsEmails->RecordCount(), 0);
    // With the second address switched off and the filter on active clients, one of the two
    // addresses remains.
    f.chkEmail2Cli->setChecked(false);
    f.cboAtivo->setCurrentIndex(1);
    f.SelecionarClientes();
    EXPECT_EQ(f.cdsEmails->RecordCount(), 1);
}

// One address gets one e-mail a run: the same address in both fields, or another client's with
// other capitals and blanks, is listed once.
TEST_F(Email, OneAddressIsListedOnceARun)
{
    Exec("insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, ATIVO, "
         "ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, EMAIL1, EMAIL2) values "
         "(301, 1, 'ANA MAE DA MARIA', 'X', 0, 7, 9001, 'F', '1990-01-01', 'S', 9001, 9001, 0, 0, 0, 0, 1, ' Maria@Festa.com.br', 'ana@festa.com.br')");
    // The same address in both fields of one client, next to the case of two clients sharing one.
    Exec("insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, ATIVO, "
         "ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, EMAIL1, EMAIL2) values "
         "(302, 1, 'BIA', 'X', 0, 7, 9001, 'F', '1990-01-01', 'S', 9001, 9001, 0, 0, 0, 0, 1, 'bia@festa.com.br', 'bia@festa.com.br')");
    TfEmailMassa f;
    f.show();
    QApplication::processEvents();
    f.SelecionarClientes();
    TClientDataSet& l = *f.cdsEmails;
    QStringList vistos;
    // The address is trimmed here, so the test fixes its spelling but not whether the leading
    // blank is kept in the list.
    for (l.First(); !l.Eof(); l.Next()) vistos << l.FieldByName("ID").AsString() + ":" + l.FieldByName("email").AsString().trimmed();
    // Six addresses come down to four: one is shared by two clients and one is repeated within a
    // client. The capitals show that the spelling met first is the one kept. The IDs run without
    // gaps, so a skipped address uses up no number.
    EXPECT_EQ(vistos, (QStringList{"1:Maria@Festa.com.br", "2:ana@festa.com.br", "3:bia@festa.com.br", "4:m2@festa.com.br"}));
    EXPECT_EQ(f.StatusBar1->currentMessage(), QString::fromUtf8("Quantidade de e-mails selecionados : 4"));
}

// A client or supplier marked "Não enviar E-mail" is never listed.
TEST_F(Email, WhoAskedForNoEmailIsNeverListed)
{
    Exec("update CLIENTE set NAO_ENVIA_EMAIL = 'S' where ID = 300");
    // This row does not set NAO_ENVIA_EMAIL, and the client must still be listed: only an explicit
    // "S" keeps someone out.
    Exec("insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, ATIVO, "
         "ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, EMAIL1) values "
         "(301, 1, 'ANA', 'X', 0, 7, 9001, 'F', '1990-01-01', 'S', 9001, 9001, 0, 0, 0, 0, 1, 'ana@festa.com.br')");
    // The suppliers below refer to type 0. "update or insert" works whether or not the row is
    // already there.
    Exec("update or insert into FORNECEDORTIPO (ID, DESCRICAO) values (0, 'GERAL') matching (ID)");
    // The short rows hold only what matters to the test. The replace calls find the flag together
    // with the closing bracket and put the remaining column values in between, so the row for 77
    // ends in "'S', 'X', 0, 'J', 0, 0, 9001, 0, 1)".
    for (const char* f : {"(77, 'DOCES FINOS', 'doces@festa.com.br', 'S')", "(78, 'BOLOS', 'bolos@festa.com.br', 'N')"})
        Exec(QStringLiteral("insert into FORNECEDOR (ID, NOMEFANTASIA, EMAIL1, NAO_ENVIA_EMAIL, RAZAOSOCIAL, ID_FORNECEDORTIPO, PF_PJ, "
                            "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_MUNICIPIO, ID_PLANO_CONTA, ID_PAIS) values %1")
                 .arg(QString::fromLatin1(f))
                 .replace("'S')", "'S', 'X', 0, 'J', 0, 0, 9001, 0, 1)")
                 .replace("'N')", "'N', 'X', 0, 'J', 0, 0, 9001, 0, 1)"));
    TfEmailMassa f;
    f.show();
    QApplication::processEvents();
    auto lista = [&f] {
        QStringList l;
        for (f.cdsEmails->First(); !f.cdsEmails->Eof(); f.cdsEmails->Next()) l << f.cdsEmails->FieldByName("email").AsString();
        return l;
    };
    f.SelecionarClientes();
    EXPECT_EQ(lista(), QStringList{"ana@festa.com.br"});
    f.SelecionarFornecedores();
    // The client's address is gone: choosing suppliers starts the list again and does not add to
    // it.
    EXPECT_EQ(lista(), QStringList{"bolos@festa.com.br"});
}

// Four rows cover the cases: one sent, one refused by the server, one sent after the refusal and
// one not marked.
TEST_F(Email, TheMassRunGoesOnPastARefusedAddress)
{
    SmtpStub s(Tls() + QStringList{"--user", "op@korva.com.br:certa", "--reject", "dois@festa.com.br"});
    ASSERT_GT(s.port(), 0) << s.erro();
    TConfigEmail c;
    c.usuario = "op@korva.com.br";
    c.senha = "certa";
    c.servidor = "127.0.0.1";
    c.porta = s.porta();
    c.remetente = "op@korva.com.br";
    c.autenticacao = true;
    // The form is given no server of its own and works from the saved settings, so the test
    // authority has to be saved there with the rest.
    c.arquivoCA = CertificadosTeste::Get().ca;
    GravarConfigEmail(c);
    TfEmailMassa f;
    f.show();
    QApplication::processEvents();
    f.memoMensagem->setPlainText(QString::fromUtf8("Olá\nPromoção"));
    // id has already been raised when Marcar is set, so the comparison with 4 leaves out the last
    // address.
    int id = 0;
    for (const char* e : {"um@festa.com.br", "dois@festa.com.br", "tres@festa.com.br", "quatro@festa.com.br"}) {
        f.cdsEmails->Append();
        f.cdsEmails->FieldByName("ID").SetValue(++id);
        f.cdsEmails->FieldByName("email").SetAsString(e);
        f.cdsEmails->FieldByName("Marcar").SetAsString(id == 4 ? "N" : "S");
        f.cdsEmails->Post();
    }
    // A PDF goes as a file of its own kind, not as plain text.
    const QString pdf = db->folder() + "/promocao.pdf";
    QFile arquivo(pdf);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("%PDF-1.4");
    arquivo.close();
    f.anexos->Adiciona({pdf});
    dialogs->clear();
    f.EnviarEmMassa();
    // Of four rows one is refused and one is unmarked, which leaves two messages.
    EXPECT_EQ(s.mensagens(), 2);
    EXPECT_TRUE(s.log().filter("MSG 1 um@festa.com.br").size() == 1) << s.log().join("|").toStdString();
    // The number counts accepted messages: the third address is message 2 because the refused one
    // took none.
    EXPECT_TRUE(s.log().filter("MSG 2 tres@festa.com.br").size() == 1) << s.log().join("|").toStdString();
    // Only the refused address opens a dialog; a successful send is told in the status bar, so the
    // run does not stop for it.
    ASSERT_EQ(dialogs->shown.size(), 1u) << Mensagens().toStdString();
    EXPECT_TRUE(dialogs->shown[0].text.startsWith("Erro Fatal....")) << Mensagens().toStdString();
    // The ID is padded to three digits. Row 3 is the last one reported, as the unmarked row 4 is
    // passed over.
    EXPECT_EQ(f.StatusBar1->currentMessage(), "E-mail ID = 003 enviado com sucesso... ");
    EXPECT_TRUE(f.btnEnviarCli->isEnabled());
    const QByteArray m = s.mensagem(1);
    EXPECT_TRUE(m.contains("Content-Type: text/html; charset=ISO-8859-1"));
    EXPECT_TRUE(m.contains("Content-Type: application/octet-stream; name=promocao.pdf\r\n")) << m.constData();
    // The name may come with or without quotes; both forms are accepted.
    EXPECT_TRUE(Cabecalho(m, "From").startsWith("\"Korva Mail. \"") || Cabecalho(m, "From").startsWith("Korva Mail. ")) << Cabecalho(m, "From").constData();
}

// The client and salesperson code filters take their code from the lookups and go back to
// "*" with "( * ) Para Todos"; the chosen client narrows the selection.
TEST_F(Email, MassCodeFiltersComeFromTheLookups)
{
    Exec("insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, ATIVO, "
         "ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, EMAIL1) values "
         "(302, 1, 'BRUNA BUFFET', 'X', 0, 7, 9001, 'F', '1990-01-01', 'S', 9001, 9001, 0, 0, 0, 0, 1, 'bruna@festa.com.br')");
    // The lookups list salespeople with their city, and clients with their salesperson (the
    // buffet edition needs no region of the salesperson).
    Exec("update VENDEDOR set ID_MUNICIPIO = 9001 where ID = 7");
    DMClient->bModuloEventos = true;
    TfEmailMassa f;
    f.show();
    QApplication::processEvents();
    const QString todos = QStringLiteral("____________________________");
    EXPECT_EQ(f.edtCodCliente->text(), "*");
    EXPECT_TRUE(f.edtCodCliente->isReadOnly());
    EXPECT_TRUE(f.edtCodVendedor->isReadOnly());
    EXPECT_EQ(f.lbCliente->text(), todos);
    EXPECT_EQ(f.lkCliente->text(), "( * ) Para Todos");

    // A search on the lookup, then a confirmation (double click on the grid).
    auto escolhe = [this](int campo, int tipo, const QString& texto) {
        // The lookup is modal, so this callback plays the user from inside it. It copies its
        // arguments, because it runs after escolhe has returned. A result of 1 confirms; any other
        // kind of dialog gets 0.
        dialogs->onShowModal = [=](QDialog* d) {
            auto* c = qobject_cast<TfConsultaTabela*>(d);
            EXPECT_NE(c, nullptr);
            if (!c) return 0;
            c->cbxCampos->setCurrentIndex(campo);
            // The handler is called directly so that the dialog has taken in the new field before
            // the search type and text are set.
            c->cbxCamposChange();
            c->cboxTipoConsulta->setCurrentIndex(tipo);
            c->edtPesquisa->setText(texto);
            c->bbLocalizar->click();
            c->GridDblClick();
            return 1;
        };
    };
    // Has to come before the click, which opens the lookup and returns only when it closes.
    escolhe(1, tcContenha, "BRUNA");
    f.sbCliente->click();
    EXPECT_EQ(f.edtCodCliente->text(), "302") << Mensagens().toStdString();
    EXPECT_EQ(f.lbCliente->text(), "BRUNA BUFFET");
    escolhe(1, tcContenha, "VENDEDORA");
    f.sbVendedor->click();
    EXPECT_EQ(f.edtCodVendedor->text(), "7") << Mensagens().toStdString();
    EXPECT_EQ(f.lbVendedor->text(), "VENDEDORA");
    // Removes the callback so that a later dialog is not answered with the last search.
    dialogs->onShowModal = nullptr;

    f.SelecionarClientes();
    QStringList vistos;
    for (f.cdsEmails->First(); !f.cdsEmails->Eof(); f.cdsEmails->Next()) vistos << f.cdsEmails->FieldByName("email").AsString();
    // Both filters are in force here, and the chosen client brings the list down to its single
    // address.
    EXPECT_EQ(vistos, QStringList{"bruna@festa.com.br"});

    // A lookup confirmed empty keeps the previous choice and says so.
    dialogs->clear();
    // An exact search that finds nothing, after which the callback still confirms. The code must
    // stay 7 and not become empty.
    escolhe(1, tcIgual, "NINGUEM");
    f.sbVendedor->click();
    dialogs->onShowModal = nullptr;
    EXPECT_EQ(f.edtCodVendedor->text(), "7");
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro encontrado.");

    f.lkCliente->click();
    f.lkVendedor->click();
    EXPECT_EQ(f.edtCodCliente->text(), "*");
    EXPECT_EQ(f.lbCliente->text(), todos);
    EXPECT_EQ(f.edtCodVendedor->text(), "*");
    EXPECT_EQ(f.lbVendedor->text(), todos);
    f.SelecionarClientes();
    // With both filters back at "*", the list holds the two addresses of the first client and the
    // one added here.
    EXPECT_EQ(f.cdsEmails->RecordCount(), 3);
}

}  // namespace
