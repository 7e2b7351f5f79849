// The software update against a real FTP server on 127.0.0.1 holding a release that
// the test packs with the 7-Zip tool and signs with its own Ed25519 key; the
// program is a copy in a temporary folder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include <openssl/evp.h>

#include "platform/IniFile.h"
#include "platform/SecretBox.h"
#include "platform/VersaoPrograma.h"
#include "shell/StartupHooks.h"
#include "shell/UpdateCore.h"
#include "shell/uUpdate.h"
#include "shell/util/uFuncoes.h"
#include "tests/support/CertificadosTeste.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestPython.h"

namespace {

// Publishes signed releases into the folder that an FTP server reads, lets VerificarNovaVersao or
// TfrmUpdate fetch them, and compares the temporary program folder with what should be there. The
// server runs once for the whole suite, while its folder is emptied and a fresh installation
// written before each SoftwareUpdate test. Questions to the release directory, restarts and the
// end of the program go through the functions of ServicosAtualizacao, which SetUp replaces with
// lambdas that record their calls in the fixture. Checks therefore read files, those records and
// the texts of the scripted dialogs. The plain TEST cases call the version, signature and settings
// functions directly. Program folder, services and application version are process-wide, so
// whoever changes them puts them back.
const char* const kModulo = "KORVA_Eventos";

QString python()
{
    return PythonDosTestes();
}

// A file that cannot be opened reads as empty, so comparing with non-empty content also proves
// that the file exists.
QByteArray readFile(const QString& p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Missing parent folders are made on the way, which lets a test write
// "leiame.txt.anterior/ocupado" in one call. A failed ASSERT_TRUE leaves this helper but not its
// caller: the test goes on, marked as failed.
void writeFile(const QString& p, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// An Ed25519 key pair of the test.
struct Chave {
    // Each Chave generates its own pair, so two of them never accept each other's signatures. The
    // unique_ptr makes the struct impossible to copy, hence the const references where it is
    // passed.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey{EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free};
    QString publicaBase64() const
    {
        unsigned char pub[32];
        // The length goes in as the room in the buffer and comes out as the bytes written: 32 for
        // Ed25519, which gives 44 characters of base64.
        size_t n = sizeof pub;
        EVP_PKEY_get_raw_public_key(pkey.get(), pub, &n);
        return QString::fromLatin1(QByteArray(reinterpret_cast<char*>(pub), int(n)).toBase64());
    }
    QByteArray assina(const QByteArray& data) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        // The digest argument stays null because Ed25519 does its own hashing; OpenSSL refuses a
        // digest named for such a key.
        EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get());
        unsigned char sig[64];
        size_t n = sizeof sig;
        // Ed25519 signs in a single call over the whole message, with no update and final steps.
        // The signature takes 64 bytes, the size of the buffer.
        EVP_DigestSign(ctx.get(), sig, &n, reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
        return QByteArray(reinterpret_cast<char*>(sig), int(n));
    }
};

// The FTP server of the suite: a user with a password, reading one folder; over TLS
// (explicit FTPS, required on the control and the data connections) with the
// certificate for 127.0.0.1 of the tests' authority, or in the clear.
class ServidorFtp {
public:
    // Starts the Python server as a child process and learns from its first output line which port
    // it got. The certificate files are passed just when TLS is wanted, and their presence is what
    // switches the script to TLS.
    bool start(const QString& root, QString* why, bool tls = true)
    {
        static const char* script =
            "import sys, logging\n"
            "from pyftpdlib.authorizers import DummyAuthorizer\n"
            "from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler\n"
            "from pyftpdlib.servers import FTPServer\n"
            "logging.basicConfig(level=logging.INFO, stream=sys.stderr)\n"
            "a = DummyAuthorizer()\n"
            "a.add_user(sys.argv[2], sys.argv[3], sys.argv[1], perm='elr')\n"
            "tls = len(sys.argv) > 5\n"
            "class H(TLS_FTPHandler if tls else FTPHandler):\n"
            "    authorizer = a\n"
            "if tls:\n"
            "    from OpenSSL import SSL\n"
            "    from pyftpdlib.handlers import TLS_DTPHandler\n"
            "    ctx = SSL.Context(SSL.SSLv23_METHOD)\n"
            "    ctx.use_certificate_chain_file(sys.argv[4])\n"
            "    ctx.use_privatekey_file(sys.argv[5])\n"
            "    ctx.set_session_id(b'korva')\n"
            "    # The data connection shakes hands before the transfer command comes: it\n"
            "    # stays open while the handshake runs.\n"
            "    class D(TLS_DTPHandler):\n"
            "        def readable(self):\n"
            "            return True if self._ssl_accepting else super().readable()\n"
            "    H.ssl_context = ctx\n"
            "    H.dtp_handler = D\n"
            "    H.tls_control_required = True\n"
            "    H.tls_data_required = True\n"
            "s = FTPServer(('127.0.0.1', 0), H)\n"
            "print(s.address[1], flush=True)\n"
            "s.serve_forever()\n";
        // With "-c" Python puts "-c" itself in sys.argv[0], so the folder is argv[1], the user
        // argv[2] and the password argv[3]. The length is 4 here and 6 once the certificate and
        // key are added, which is what "len(sys.argv) > 5" tells apart.
        QStringList args{"-c", script, root, usuario, senha};
        if (tls) {
            const CertificadosTeste& c = CertificadosTeste::Get();
            if (!c.ok) { *why = "no test certificates: " + c.erro; return false; }
            args << c.cert << c.key;
        }
        proc.setProgram(python());
        proc.setArguments(args);
        proc.start();
        if (!proc.waitForStarted(10000)) { *why = "python3 did not start"; return false; }
        // The script binds port 0, lets the system choose a free port and prints it after binding,
        // so a complete line means that connections are possible. The loop is needed because
        // output may arrive in pieces; the log goes to stderr and cannot mix with the port. The
        // wait ends with false after 20 seconds without output or when the process dies.
        while (!proc.canReadLine()) {
            if (!proc.waitForReadyRead(20000)) {
                *why = "the FTP server did not start: " + QString::fromLocal8Bit(proc.readAllStandardError());
                return false;
            }
        }
        porta = proc.readLine().trimmed().toInt();
        return porta > 0;
    }
    // What the server logged so far (logins, commands refused).
    QString registro()
    {
        // Gives the server up to 200 ms to deliver log lines still on their way. Reading stderr
        // drains it, so the text is added to what came before and a second call still returns the
        // earlier lines.
        proc.waitForReadyRead(200);
        ouvido += QString::fromLocal8Bit(proc.readAllStandardError());
        return ouvido;
    }
    ~ServidorFtp()
    {
        // serve_forever does not return by itself, so the process is killed, then waited for so
        // that QProcess is not destroyed while its child still runs.
        if (proc.state() != QProcess::NotRunning) {
            proc.kill();
            proc.waitForFinished(5000);
        }
    }
    QProcess proc;
    // Zero until start has read the port; the tests write it into the INI file as PORTA_FTP.
    int porta = 0;
    QString usuario = "korva";
    QString senha = "s3nha-ftp";
    QString ouvido;
};

// GoogleTest builds a new object of this class for each test, so the program folder, the key and
// the records start fresh, while the static server and its folder are shared. Tests therefore must
// not count on anything published by another one.
class SoftwareUpdate : public ::testing::Test {
protected:
    // A server that fails to start is not reported here: the reason is kept in erroServidor and
    // SetUp fails each test with it.
    static void SetUpTestSuite()
    {
        ftpRoot = new QTemporaryDir;
        servidor = new ServidorFtp;
        QString why;
        if (!servidor->start(ftpRoot->path(), &why)) erroServidor = why;
    }
    static void TearDownTestSuite()
    {
        // The server goes first, because its process is still serving the folder that is deleted
        // next.
        delete servidor;
        servidor = nullptr;
        delete ftpRoot;
        ftpRoot = nullptr;
    }

    void SetUp() override
    {
        // A fatal failure in SetUp skips the test's body, so no test runs against a missing
        // server; TearDown still runs.
        ASSERT_TRUE(erroServidor.isEmpty()) << erroServidor.toStdString();
        SetProgramFolderForTests(programa.path());
        ResetServicosAtualizacao();
        ResetStartupHooks();
        // Removes the folder itself along with the releases of the test before, then mkpath builds
        // it again at the same path, which the running server was given at its start.
        QDir(ftpRoot->path()).removeRecursively();
        QDir().mkpath(ftpRoot->path() + "/update");
        // The installed program.
        writeFile(programa.filePath(kModulo), "programa instalado 2.0.0.9");
        // Releases in these tests replace "leiame.txt" but none carries "dados.ini", so the two
        // files show both sides: what an update overwrites and what it must leave alone.
        writeFile(programa.filePath("leiame.txt"), "leia-me antigo");
        writeFile(programa.filePath("dados.ini"), "[x]\nmantido=1\n");
        TIniFile ini(programa.filePath("ConfigCaminhos.ini"));
        ini.WriteString("VersaoKORVA", "Numero", "2.0.0.9");
        ini.WriteString("Atualizacao", "SERVIDOR_FTP", "127.0.0.1");
        ini.WriteInteger("Atualizacao", "PORTA_FTP", servidor->porta);
        ini.WriteString("Atualizacao", "USUARIO_FTP", servidor->usuario);
        ini.WriteString("Atualizacao", "SENHA_FTP", servidor->senha);
        // Ties the installation to this test's key: an archive passes when it is signed by chave,
        // and the CA line below does the same for the server's certificate.
        ini.WriteString("Atualizacao", "CHAVE_PUBLICA", chave.publicaBase64());
        ini.WriteInteger("Atualizacao", "TIMEOUT_FTP", 10);
        ini.WriteString("Atualizacao", "CA_FTP", CertificadosTeste::Get().ca);

        TServicosAtualizacao& s = ServicosAtualizacao();
        s.InternetDisponivel = [] { return true; };
        s.NomeModulo = [] { return QString::fromLatin1(kModulo); };
        // Plays the release directory. A null versaoLiberada means that there is no row for the
        // CNPJ and gives false; an empty but non-null one is a row without a version and gives
        // true. The spaces around the S have to be trimmed by the program, since the tests expect
        // a plain "S" in the record.
        s.VersaoLiberada = [this](const QString& cnpj, QString& versao, QString& reestrutura) {
            cnpjPedido = cnpj;
            if (versaoLiberada.isNull()) return false;
            versao = versaoLiberada;
            reestrutura = " S ";
            return true;
        };
        s.SalvarVersaoAtual = [this](const QString& m, const QString& v, const QString& r) { versoesGravadas << m + "|" + v + "|" + r; };
        s.VerificaReestrutura = [this](const QString& m, const QString& v) { reestruturas << m + "|" + v; return false; };
        // Nothing is launched: the path that would be started is just noted, and EncerrarPrograma
        // below counts instead of ending the test process.
        s.Reiniciar = [this](const QString& arquivo) { reinicios << arquivo; };
        s.EncerrarPrograma = [this] { ++encerramentos; };
        s.Espera = [](int) {};
    }
    void TearDown() override
    {
        // The lambdas hold a pointer to this fixture object, which is destroyed right after
        // TearDown; left in place, a later call would reach a dead object.
        ResetServicosAtualizacao();
        ResetStartupHooks();
        SetProgramFolderForTests(QString());
    }

    // Packs a release holding the given files (name -> content) with 7-Zip under
    // the server's name for the version, and returns the archive's bytes.
    QByteArray publica(const QString& versao, const std::vector<std::pair<QString, QByteArray>>& arquivos)
    {
        QTemporaryDir pacote;
        QStringList nomes;
        for (const auto& [nome, conteudo] : arquivos) {
            writeFile(QDir(pacote.path()).filePath(nome), conteudo);
            nomes << nome;
        }
        const QString destino = remoto(versao);
        // The "a" command of 7-Zip adds to an archive that already exists, so a leftover from an
        // earlier call would mix its files into the new release.
        QFile::remove(destino);
        QProcess z;
        // Running inside the package folder makes the entries bare names such as "leiame.txt",
        // with no temporary path in front.
        z.setWorkingDirectory(pacote.path());
        // The type is given by -t7z because the target's name ends in ".rar", which would
        // otherwise mislead the tool about the format to write.
        z.start("7z", QStringList{"a", "-t7z", "-bd", "-y", destino} + nomes);
        // Also fails when the 7z tool cannot be started, as there is then no process to finish.
        EXPECT_TRUE(z.waitForFinished(60000));
        EXPECT_EQ(z.exitCode(), 0) << z.readAll().toStdString();
        return readFile(destino);
    }
    QString remoto(const QString& versao) const { return ftpRoot->path() + "/update/" + kModulo + versao + ".rar"; }
    // The release message: the version, a line feed, the archive's SHA-256 in hexadecimal.
    static QByteArray mensagem(const QString& versao, const QByteArray& arquivo)
    {
        // Built here without calling MensagemAssinada, so a change of the format in the program
        // makes the releases signed by these tests fail instead of following along.
        return versao.toLatin1() + '\n' + QCryptographicHash::hash(arquivo, QCryptographicHash::Sha256).toHex();
    }
    // Signs the bytes that lie on the server at this moment, so it has to come after publica. A
    // change made to the archive afterwards leaves a signature that no longer fits, which the
    // "tampered" case uses.
    void assina(const QString& versao, const Chave& k)
    {
        writeFile(remoto(versao) + ".sig", k.assina(mensagem(versao, readFile(remoto(versao)))));
    }
    QByteArray programaInstalado() const { return readFile(programa.filePath(kModulo)); }
    QString versaoInstalada() const { return TIniFile(programa.filePath("ConfigCaminhos.ini")).ReadString("VersaoKORVA", "Numero", ""); }
    // Folders and hidden entries are listed too, so a working folder left behind by an update
    // shows up. The order is by name with capitals before small letters, and the expected lists
    // must be written in that order.
    QStringList arquivosDoPrograma() const
    {
        // The installation's key file (made when the FTP password is protected) is
        // not part of what an update brings or takes.
        QStringList l = QDir(programa.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        l.removeAll(QStringLiteral("KorvaSegredos.key"));
        return l;
    }
    // The exact list of files means that a downloaded archive still in the folder fails the check.
    // A test whose update may keep the archive has to delete it before calling this.
    void ExpectInstaladoIntacto()
    {
        EXPECT_EQ(programaInstalado(), "programa instalado 2.0.0.9");
        EXPECT_EQ(readFile(programa.filePath("leiame.txt")), "leia-me antigo");
        EXPECT_EQ(versaoInstalada(), "2.0.0.9");
        EXPECT_EQ(arquivosDoPrograma(), (QStringList{"ConfigCaminhos.ini", kModulo, "dados.ini", "leiame.txt"}));
        EXPECT_TRUE(versoesGravadas.isEmpty());
        EXPECT_TRUE(reinicios.isEmpty());
    }

    // Made in SetUpTestSuite and shared by all tests of the fixture.
    static inline QTemporaryDir* ftpRoot = nullptr;
    static inline ServidorFtp* servidor = nullptr;
    static inline QString erroServidor;

    // Takes the program's message boxes for the length of one test and keeps their texts, so no
    // test waits for a click.
    ScopedScriptedDialogs dialogs;
    QTemporaryDir programa;
    Chave chave;
    // Null until a test sets it, which stands for a CNPJ without a row in the directory.
    QString versaoLiberada;
    QString cnpjPedido;
    QStringList versoesGravadas, reestruturas, reinicios;
    int encerramentos = 0;
};

TEST(VersionCompare, PartByPartAsNumbers)
{
    struct Caso { const char* a; const char* b; int r; };
    const Caso casos[] = {
        {"2.0.0.10", "2.0.0.9", 1}, {"2.0.0.9", "2.0.0.10", -1}, {"2.0.0.8", "2.0.0.8", 0},
        {"2.1", "2.0.9.9", 1},      {"2.0", "2.0.0.0", 0},       {"", "2.0.0.8", -1},
        {"", "", 0},                {"10.0.0.0", "9.9.9.9", 1},  {"3.2.7.40000", "3.2.7.39999", 1},
        {"x", "0", 0},
    };
    for (const Caso& c : casos) {
        const int r = CompararVersoes(c.a, c.b);
        // Reduces the result to its sign, so 7 becomes 1 and -3 becomes -1: callers may rely on
        // the sign of CompararVersoes but not on its size.
        EXPECT_EQ((r > 0) - (r < 0), c.r) << c.a << " vs " << c.b;
    }
    EXPECT_TRUE(VersaoValida("2.0.0.10"));
    // The version becomes part of file names, so slashes and ".." must not pass; letters, empty
    // text and an empty part between two dots are turned down as well.
    for (const char* v : {"", "2.0/../../x", "2.0.0.a", "../2", "2..0"}) EXPECT_FALSE(VersaoValida(v)) << v;
}

TEST_F(SoftwareUpdate, ANewerSignedReleaseIsDownloadedVerifiedUnpackedAndInstalled)
{
    versaoLiberada = "2.0.0.10";  // newer than 2.0.0.9 as numbers, older as text
    publica("2.0.0.10", {{kModulo, "programa novo 2.0.0.10"}, {"leiame.txt", "leia-me novo"}, {"novo.dll", "biblioteca"}});
    assina("2.0.0.10", chave);

    // Encerrar tells the caller that a new program is in place and this one has to end; when
    // nothing was installed the start gets Continuar.
    EXPECT_EQ(VerificarNovaVersao("11.222.333/0001-81"), TResultadoVersao::Encerrar);
    EXPECT_EQ(cnpjPedido, "11.222.333/0001-81");
    EXPECT_EQ(programaInstalado(), "programa novo 2.0.0.10");
    // The running program's file is kept under its version; replaced files are not left behind.
    EXPECT_EQ(readFile(programa.filePath(QString(kModulo) + "2.0.0.9")), "programa instalado 2.0.0.9");
    EXPECT_EQ(readFile(programa.filePath("leiame.txt")), "leia-me novo");
    EXPECT_EQ(readFile(programa.filePath("novo.dll")), "biblioteca");
    EXPECT_EQ(readFile(programa.filePath("dados.ini")), "[x]\nmantido=1\n");
    // writeFile gives the packed program no execute permission, so the bit checked here has to be
    // set by the installation.
    EXPECT_TRUE(QFileInfo(programa.filePath(kModulo)).isExecutable());
    EXPECT_EQ(versaoInstalada(), "2.0.0.10");
    // The mark arrived from the directory as " S " and is recorded without its spaces.
    EXPECT_EQ(versoesGravadas, QStringList{QString(kModulo) + "|2.0.0.10|S"});
    EXPECT_EQ(reinicios, QStringList{programa.filePath(kModulo)});
    // The downloaded archive and the former program under its version stay; a
    // "leiame.txt.anterior" or an unpacking folder in the list would mean that the clean-up was
    // missed.
    EXPECT_EQ(arquivosDoPrograma(), (QStringList{"ConfigCaminhos.ini", kModulo, QString(kModulo) + "2.0.0.10.rar",
                                                 QString(kModulo) + "2.0.0.9", "dados.ini", "leiame.txt", "novo.dll"}));
    EXPECT_EQ(readFile(programa.filePath(QString(kModulo) + "2.0.0.10.rar")), readFile(remoto("2.0.0.10")));
    for (const auto& s : dialogs->shown) ADD_FAILURE() << "unexpected message: " << s.text.toStdString();
}

// Each case breaks one link of the proof and must end alike: a message, no installation and no
// archive left. The case signed without its version uses the right key over the archive's own
// bytes, and fails because the signed message has to be the version and the digest.
TEST_F(SoftwareUpdate, AnArchiveThatDoesNotProveItsOriginIsRefusedAndDeleted)
{
    versaoLiberada = "2.0.1.0";
    const Chave outra;
    struct Caso { const char* nome; std::function<void()> prepara; };
    const Caso casos[] = {
        {"tampered", [&] {
             // The signature is made first and one bit in the middle flipped afterwards: the size
             // stays the same, but the SHA-256 no longer matches the signed one.
             assina("2.0.1.0", chave);
             QByteArray a = readFile(remoto("2.0.1.0"));
             a[a.size() / 2] = char(a[a.size() / 2] ^ 0x01);
             writeFile(remoto("2.0.1.0"), a);
         }},
        {"no signature", [&] { QFile::remove(remoto("2.0.1.0") + ".sig"); }},
        {"another key", [&] { assina("2.0.1.0", outra); }},
        {"garbage signature", [&] { writeFile(remoto("2.0.1.0") + ".sig", "not a signature"); }},
        {"signed without its version", [&] { writeFile(remoto("2.0.1.0") + ".sig", chave.assina(readFile(remoto("2.0.1.0")))); }},
        {"no key configured", [&] {
             // Signature and archive are both good here, so the refusal can come from nothing but
             // the empty public key.
             assina("2.0.1.0", chave);
             TIniFile(programa.filePath("ConfigCaminhos.ini")).WriteString("Atualizacao", "CHAVE_PUBLICA", "");
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogs->clear();
        // The last case empties the configured key. Writing it again in each round, and removing
        // the old signature, keeps the cases independent of their order.
        TIniFile(programa.filePath("ConfigCaminhos.ini")).WriteString("Atualizacao", "CHAVE_PUBLICA", chave.publicaBase64());
        QFile::remove(remoto("2.0.1.0") + ".sig");
        publica("2.0.1.0", {{kModulo, "programa malicioso"}});
        c.prepara();
        EXPECT_EQ(VerificarNovaVersao("11.222.333/0001-81"), TResultadoVersao::Continuar);
        ASSERT_FALSE(dialogs->shown.empty());
        EXPECT_TRUE(dialogs->lastText().startsWith("A atualização baixada não pôde ser verificada e foi descartada: "))
            << dialogs->lastText().toStdString();
        EXPECT_TRUE(dialogs->lastText().endsWith("O sistema instalado foi mantido."));
        ExpectInstaladoIntacto();  // the download is gone too
    }
}

TEST_F(SoftwareUpdate, AnOlderSignedReleaseServedAsANewerVersionIsRefused)
{
    // 2.0.0.10 signed as it was released, then put on the server under the number 2.0.1.0.
    publica("2.0.0.10", {{kModulo, "programa antigo 2.0.0.10"}});
    assina("2.0.0.10", chave);
    writeFile(remoto("2.0.1.0"), readFile(remoto("2.0.0.10")));
    writeFile(remoto("2.0.1.0") + ".sig", readFile(remoto("2.0.0.10") + ".sig"));
    versaoLiberada = "2.0.1.0";
    EXPECT_EQ(VerificarNovaVersao("11.222.333/0001-81"), TResultadoVersao::Continuar);
    EXPECT_TRUE(dialogs->lastText().startsWith("A atualização baixada não pôde ser verificada e foi descartada: "))
        << dialogs->lastText().toStdString();
    ExpectInstaladoIntacto();

    // Released under its own number, the same archive and signature install.
    dialogs->clear();
    // This second half shows that the number alone caused the refusal: the same bytes and the same
    // key are accepted once the announced version is the signed one.
    versaoLiberada = "2.0.0.10";
    EXPECT_EQ(VerificarNovaVersao("11.222.333/0001-81"), TResultadoVersao::Encerrar);
    EXPECT_EQ(programaInstalado(), "programa antigo 2.0.0.10");
    EXPECT_EQ(versaoInstalada(), "2.0.0.10");
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->lastText().toStdString();
}

TEST(UpdateSignature, TheSignedMessageIsTheVersionAndTheArchivesDigest)
{
    const QByteArray sha = QCryptographicHash::hash("conteudo", QCryptographicHash::Sha256);
    EXPECT_EQ(MensagemAssinada("2.0.0.8", sha), "2.0.0.8\n" + sha.toHex());
    EXPECT_EQ(MensagemAssinada("2.0.0.8", sha).size(), 7 + 1 + 64);
    // A version that is not digits and dots is refused before the signature is looked at.
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("x.rar");
    writeFile(arquivo, "conteudo");
    const Chave k;
    QString motivo;
    // The signature covers exactly the message that this odd version would produce, so it would
    // verify; the refusal has to come from the form of the version. A line feed inside it would
    // blur where the version ends and the digest begins.
    EXPECT_FALSE(VerificarAssinatura(arquivo, "2.0\n0.8", k.assina("2.0\n0.8\n" + sha.toHex()), k.publicaBase64(), &motivo));
    EXPECT_EQ(motivo, "versão da atualização inválida");
    EXPECT_TRUE(VerificarAssinatura(arquivo, "2.0.0.8", k.assina(MensagemAssinada("2.0.0.8", sha)), k.publicaBase64(), &motivo))
        << motivo.toStdString();
    EXPECT_FALSE(VerificarAssinatura(arquivo, "2.0.0.9", k.assina(MensagemAssinada("2.0.0.8", sha)), k.publicaBase64(), &motivo));
    EXPECT_EQ(motivo, "a assinatura não confere com o arquivo da versão 2.0.0.9");
}

TEST(UpdateSettings, TheInstalledVersionIsRecordedInAPrivateFile)
{
    QTemporaryDir dir;
    const QString ini = QDir(dir.path()).filePath("ConfigCaminhos.ini");
    GravarVersaoInstalada(ini, "2.0.0.10");
    EXPECT_EQ(LerVersaoInstalada(ini), "2.0.0.10");
    // Looks at the read and write bits of group and others together: a mode of 0600 passes, 0644
    // does not. The owner's bits are not checked.
    EXPECT_EQ((QFile::permissions(ini) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)).toInt(), 0);
}

TEST_F(SoftwareUpdate, AnEqualOrMissingReleaseDownloadsNothing)
{
    // Nothing is published: a download attempt would fail loudly.
    for (const char* v : {"2.0.0.9", "2.0.0.8", ""}) {
        SCOPED_TRACE(v);
        dialogs->clear();
        reestruturas.clear();
        // fromLatin1 turns "" into an empty string that is not null, so the third round is a row
        // without a version; the missing row comes further down with QString().
        versaoLiberada = QString::fromLatin1(v);
        EXPECT_EQ(VerificarNovaVersao("11.222.333/0001-81"), TResultadoVersao::Continuar);
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->lastText().toStdString();
        // The restructuring mark of the released version decides what follows.
        EXPECT_EQ(reestruturas, QStringList{QString(kModulo) + "|" + v});
        ExpectInstaladoIntacto();
    }
    versaoLiberada = QString();  // no directory row for the CNPJ
    TfrmUpdate form;
    form.sCNPLCliente_KORVA = "11.222.333/0001-81";
    form.AtualizarVersaoExecutavel();
    EXPECT_EQ(dialogs->lastText(), "O sistema já está atualizado.");
    // The form is never shown, so isVisible would be false in any case; isVisibleTo asks whether
    // the bar would appear if the form were.
    EXPECT_FALSE(form.ProgressBar->isVisibleTo(&form));
    ExpectInstaladoIntacto();
}

TEST_F(SoftwareUpdate, AFailedUnpackLeavesTheInstalledProgramAsItWas)
{
    versaoLiberada = "2.1.0.0";
    struct Caso { const char* nome; std::function<void()> publicaRelease; };
    const Caso casos[] = {
        {"not an archive", [&] { writeFile(remoto("2.1.0.0"), "isto não é um arquivo compactado"); }},
        {"truncated archive", [&] {
             // A 7z archive keeps its index at the end, so the half that is left has lost it and
             // cannot be unpacked.
             const QByteArray a = publica("2.1.0.0", {{kModulo, QByteArray(200000, 'x')}, {"leiame.txt", "novo"}});
             writeFile(remoto("2.1.0.0"), a.left(a.size() / 2));
         }},
        {"without the program", [&] { publica("2.1.0.0", {{"leiame.txt", "leia-me novo"}}); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogs->clear();
        QFile::remove(remoto("2.1.0.0"));
        c.publicaRelease();
        // Signed after the damage, so the digest fits the broken bytes: verification passes and
        // the failure comes from the unpacking or from the missing program.
        assina("2.1.0.0", chave);
        EXPECT_EQ(VerificarNovaVersao("11.222.333/0001-81"), TResultadoVersao::Continuar);
        EXPECT_TRUE(dialogs->lastText().startsWith("Não foi possível instalar a nova versão: ")) << dialogs->lastText().toStdString();
        // The archive passed verification and may still be in the folder after this failure; it is
        // removed because ExpectInstaladoIntacto compares the exact list of files.
        QFile::remove(programa.filePath(QString(kModulo) + "2.1.0.0.rar"));
        ExpectInstaladoIntacto();
    }
}

TEST_F(SoftwareUpdate, AFailedRenamePutsBackWhatWasAlreadyMoved)
{
    versaoLiberada = "2.2.0.0";
    publica("2.2.0.0", {{kModulo, "programa novo 2.2.0.0"}, {"leiame.txt", "leia-me novo"}});
    assina("2.2.0.0", chave);
    // The place where the replaced "leiame.txt" would be kept cannot be cleared, after
    // the program file was already replaced.
    writeFile(programa.filePath("leiame.txt.anterior/ocupado"), "x");
    EXPECT_EQ(VerificarNovaVersao("11.222.333/0001-81"), TResultadoVersao::Continuar);
    EXPECT_TRUE(dialogs->lastText().startsWith("Não foi possível instalar a nova versão: ")) << dialogs->lastText().toStdString();
    EXPECT_EQ(programaInstalado(), "programa instalado 2.0.0.9");
    EXPECT_EQ(readFile(programa.filePath("leiame.txt")), "leia-me antigo");
    EXPECT_FALSE(QFile::exists(programa.filePath(QString(kModulo) + "2.0.0.9")));
    EXPECT_EQ(versaoInstalada(), "2.0.0.9");
    EXPECT_TRUE(versoesGravadas.isEmpty());
    EXPECT_TRUE(reinicios.isEmpty());
}

TEST_F(SoftwareUpdate, TheUpdateOnRequestSaysItWorkedAndEndsTheProgram)
{
    versaoLiberada = "2.0.0.11";
    publica("2.0.0.11", {{kModulo, "programa novo 2.0.0.11"}});
    assina("2.0.0.11", chave);
    TfrmUpdate form;
    form.sCNPLCliente_KORVA = "11.222.333/0001-81";
    EXPECT_EQ(form.windowTitle(), "Korva - Atualização do Software");
    form.btnAtualizar->click();
    EXPECT_EQ(dialogs->lastText(), "O sistema foi atualizado com sucesso!");
    EXPECT_EQ(programaInstalado(), "programa novo 2.0.0.11");
    EXPECT_EQ(versaoInstalada(), "2.0.0.11");
    EXPECT_EQ(form.TamanhoTotal(), QFileInfo(remoto("2.0.0.11")).size());
    // The bar counts in units of 1024 bytes: 5000 bytes give a maximum of 4, and 300 bytes would
    // give 0, which is raised to 1. In Qt a range from 0 to 0 shows a busy indicator instead of
    // progress.
    EXPECT_EQ(form.ProgressBar->maximum(), std::max<qint64>(1, form.TamanhoTotal() / 1024));
    EXPECT_EQ(reinicios.size(), 1);
    // On request the form itself ends the program through the service, once, after asking for one
    // restart.
    EXPECT_EQ(encerramentos, 1);
}

TEST_F(SoftwareUpdate, ServerAndInternetFailuresAreReported)
{
    versaoLiberada = "2.0.0.12";
    // Only the password is wrong, so the connection and TLS succeed and the login is what fails.
    // No release is published in this test, which the second part relies on.
    TIniFile(programa.filePath("ConfigCaminhos.ini")).WriteString("Atualizacao", "SENHA_FTP", "errada");
    EXPECT_EQ(VerificarNovaVersao("11.222.333/0001-81"), TResultadoVersao::Continuar);
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro ao acessar o servidor de atualização: ")) << dialogs->lastText().toStdString();
    // Without the server the restructuring mark is still looked at.
    EXPECT_EQ(reestruturas, QStringList{QString(kModulo) + "|2.0.0.12"});
    ExpectInstaladoIntacto();

    // A release announced but missing on the server.
    TIniFile(programa.filePath("ConfigCaminhos.ini")).WriteString("Atualizacao", "SENHA_FTP", servidor->senha);
    dialogs->clear();
    EXPECT_EQ(VerificarNovaVersao("11.222.333/0001-81"), TResultadoVersao::Continuar);
    // With the login working again the message changes from reaching the server to downloading;
    // the two failures must stay distinguishable.
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro ao baixar a atualização: ")) << dialogs->lastText().toStdString();
    ExpectInstaladoIntacto();

    dialogs->clear();
    ServicosAtualizacao().InternetDisponivel = [] { return false; };
    // Without internet the start gets Abandonar, not the Continuar of a failing server, so the
    // caller can tell the two apart.
    EXPECT_EQ(VerificarNovaVersao("11.222.333/0001-81"), TResultadoVersao::Abandonar);
    EXPECT_EQ(dialogs->lastText(), "Sem conexão com a interent. Não foi possível verificar se existem novas versão do KORVA!");
}

TEST_F(SoftwareUpdate, TheUpdateServerIsReachedOverVerifiedTlsOnly)
{
    publica("2.0.1.0", {{kModulo, "programa novo 2.0.1.0"}});
    assina("2.0.1.0", chave);
    versaoLiberada = "2.0.1.0";
    TIniFile ini(programa.filePath("ConfigCaminhos.ini"));

    // A server in the clear: refused before the login, so the password never crosses.
    QTemporaryDir raiz;
    QDir().mkpath(raiz.path() + "/update");
    // The clear server offers the same archive with its valid signature, so the missing encryption
    // is the one thing that can stop this update.
    QFile::copy(remoto("2.0.1.0"), raiz.path() + "/update/" + kModulo + "2.0.1.0.rar");
    QFile::copy(remoto("2.0.1.0") + ".sig", raiz.path() + "/update/" + kModulo + "2.0.1.0.rar.sig");
    // Declared after its folder and therefore destroyed before it: the process is killed while the
    // folder still exists.
    ServidorFtp claro;
    QString why;
    ASSERT_TRUE(claro.start(raiz.path(), &why, false)) << why.toStdString();
    ini.WriteInteger("Atualizacao", "PORTA_FTP", claro.porta);
    EXPECT_EQ(VerificarNovaVersao("11.222.333/0001-81"), TResultadoVersao::Continuar);
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro ao acessar o servidor de atualização: ")) << dialogs->lastText().toStdString();
    // User and password are right for this server too, so a login attempt would have succeeded and
    // left "logged in" in its log.
    EXPECT_FALSE(claro.registro().contains("logged in")) << claro.registro().toStdString();
    ExpectInstaladoIntacto();

    // A TLS server whose certificate the named authority did not sign.
    ini.WriteInteger("Atualizacao", "PORTA_FTP", servidor->porta);
    // Server, port and release stay as they should be; changing the trusted authority alone has to
    // be enough to break the connection.
    ini.WriteString("Atualizacao", "CA_FTP", CertificadosTeste::Get().caEstranha);
    dialogs->clear();
    EXPECT_EQ(VerificarNovaVersao("11.222.333/0001-81"), TResultadoVersao::Continuar);
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro ao acessar o servidor de atualização: ")) << dialogs->lastText().toStdString();
    ExpectInstaladoIntacto();

    // The authority that signed it: the release comes in.
    ini.WriteString("Atualizacao", "CA_FTP", CertificadosTeste::Get().ca);
    dialogs->clear();
    EXPECT_EQ(VerificarNovaVersao("11.222.333/0001-81"), TResultadoVersao::Encerrar);
    EXPECT_EQ(programaInstalado(), "programa novo 2.0.1.0");
}

TEST_F(SoftwareUpdate, AReleaseOlderThanTheRunningProgramIsRefusedWhenTheRecordLags)
{
    // A signed older release, and a record that says less than the program that runs.
    publica("2.0.0.10", {{kModulo, "programa antigo 2.0.0.10"}});
    assina("2.0.0.10", chave);
    versaoLiberada = "2.0.0.10";
    const QString antes = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion("2.0.1.5");
    for (const char* registrada : {"2.0.0.1", ""}) {
        SCOPED_TRACE(registrada);
        TIniFile(programa.filePath("ConfigCaminhos.ini")).WriteString("VersaoKORVA", "Numero", registrada);
        dialogs->clear();
        EXPECT_EQ(VerificarNovaVersao("11.222.333/0001-81"), TResultadoVersao::Continuar);
        EXPECT_EQ(programaInstalado(), "programa instalado 2.0.0.9");
        EXPECT_TRUE(versoesGravadas.isEmpty());
        // The form must reach the same answer as the start, for the update on request has its own
        // entry point.
        TfrmUpdate form;
        form.sCNPLCliente_KORVA = "11.222.333/0001-81";
        form.AtualizarVersaoExecutavel();
        EXPECT_EQ(dialogs->lastText(), "O sistema já está atualizado.");
        EXPECT_EQ(programaInstalado(), "programa instalado 2.0.0.9");
    }
    // A release newer than both still comes in.
    publica("2.0.2.0", {{kModulo, "programa novo 2.0.2.0"}});
    assina("2.0.2.0", chave);
    versaoLiberada = "2.0.2.0";
    EXPECT_EQ(VerificarNovaVersao("11.222.333/0001-81"), TResultadoVersao::Encerrar);
    EXPECT_EQ(programaInstalado(), "programa novo 2.0.2.0");
    // The application version outlives the fixture, so it is put back by hand for the tests that
    // follow.
    QCoreApplication::setApplicationVersion(antes);
}

// The running program is the build's version (the application reports it), the one a new
// installation records: a release older than it is never taken, whatever the record says.
TEST_F(SoftwareUpdate, TheRunningProgramsVersionComesFromTheBuildAndAnOlderReleaseIsRefused)
{
    const QString antes = QCoreApplication::applicationVersion();
    // With no version set on the application, PegarVersaoExe has to fall back to the one from the
    // build.
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_EQ(PegarVersaoExe(), VersaoDoPrograma());
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(VersaoDoPrograma()).hasMatch()) << VersaoDoPrograma().toStdString();
    EXPECT_GT(CompararVersoes(VersaoDoPrograma(), "1.0.0.0"), 0);
    publica("1.9.0.0", {{kModulo, "programa antigo 1.9.0.0"}});
    assina("1.9.0.0", chave);
    versaoLiberada = "1.9.0.0";
    for (const char* registrada : {"", "1.0.0.0"}) {
        SCOPED_TRACE(registrada);
        TIniFile(programa.filePath("ConfigCaminhos.ini")).WriteString("VersaoKORVA", "Numero", registrada);
        dialogs->clear();
        EXPECT_EQ(VerificarNovaVersao("11.222.333/0001-81"), TResultadoVersao::Continuar);
        EXPECT_EQ(programaInstalado(), "programa instalado 2.0.0.9");
        EXPECT_TRUE(versoesGravadas.isEmpty());
    }
    QCoreApplication::setApplicationVersion(antes);
}

// An installation with no update server configured: the start says nothing, probes no internet,
// downloads nothing, and still looks at the restructuring mark.
TEST_F(SoftwareUpdate, WithoutAnUpdateServerTheStartSaysNothing)
{
    versaoLiberada = "2.0.0.12";
    TIniFile(programa.filePath("ConfigCaminhos.ini")).WriteString("Atualizacao", "SERVIDOR_FTP", "");
    bool sondou = false;
    // Answers "no internet" so that a probe would show twice: in the flag, and in the message and
    // Abandonar that this answer leads to.
    ServicosAtualizacao().InternetDisponivel = [&sondou] {
        sondou = true;
        return false;
    };
    dialogs->clear();
    EXPECT_EQ(VerificarNovaVersao("11.222.333/0001-81"), TResultadoVersao::Continuar);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(sondou);
    EXPECT_EQ(reestruturas, QStringList{QString(kModulo) + "|2.0.0.12"});
    ExpectInstaladoIntacto();
}

TEST_F(SoftwareUpdate, TheRibbonHandsTheFormTheCompanysCnpj)
{
    versaoLiberada = "2.0.0.9";
    TfrmUpdate form;
    // setProperty returns true just for a property declared on the class and false when it merely
    // adds a dynamic one, so a renamed or undeclared property stops the test here.
    ASSERT_TRUE(form.setProperty("sCNPLCliente_KORVA", QStringLiteral("11.222.333/0001-81")));
    form.btnAtualizar->click();
    EXPECT_EQ(cnpjPedido, "11.222.333/0001-81");
    EXPECT_EQ(dialogs->lastText(), "O sistema já está atualizado.");
}

} // namespace

TEST(UpdateSettings, TheFtpPasswordIsKeptEncryptedAtRest)
{
    QTemporaryDir dir;
    SetProgramFolderForTests(dir.path());
    // The key file belongs to a program folder; dropping the cached key keeps one loaded for
    // another folder from being used with this one.
    ResetSecretKeyCache();
    const QString ini = QDir(dir.path()).filePath("ConfigCaminhos.ini");
    TIniFile(ini).WriteString("Atualizacao", "SENHA_FTP", "segredo-ftp");
    // A clear value from an older installation is read as it is and stored protected.
    EXPECT_EQ(LerConfigAtualizacao(ini).senha, "segredo-ftp");
    // Reading the configuration above has changed the file: the clear password was replaced by its
    // protected form, which is what is fetched here.
    const QString guardada = TIniFile(ini).ReadString("Atualizacao", "SENHA_FTP", QString());
    EXPECT_TRUE(IsProtectedSecret(guardada));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Searches the raw bytes of the whole file, so a clear copy left under another entry would be
    // found too.
    EXPECT_FALSE(f.readAll().contains("segredo-ftp"));
    // This second read starts from the protected value and so covers the way back to the clear
    // password.
    EXPECT_EQ(LerConfigAtualizacao(ini).senha, "segredo-ftp");
    // The temporary folder is deleted at the end of the test, so both the folder setting and the
    // key cached for it are dropped before other tests run.
    SetProgramFolderForTests(QString());
    ResetSecretKeyCache();
}
