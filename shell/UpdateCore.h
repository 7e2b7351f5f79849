// The pieces of the software update that work without a window: the version
// comparison, the update server's settings, the FTP transfer, the archive's
// signature check and the installation of an unpacked release over the program.
//
// A release on the server is the archive ("update/KORVA_Eventos2.0.0.8.rar", any
// format the 7-Zip tool reads) and beside it its detached signature, the archive's
// name + ".sig": the 64-byte Ed25519 signature, raw or base64, of the release
// message, which binds the archive to the version it is released as:
//     <version> LF <SHA-256 of the whole archive, 64 lower-case hex digits>
// in ASCII, without a final line feed ("2.0.0.8\n9f86d081...0a08"). An archive
// served under another version number than the one it was signed for is refused,
// so an older signed release cannot be passed off as a newer one. Made with
//     printf '%s\n%s' 2.0.0.8 "$(sha256sum X.rar | cut -d' ' -f1)" > X.msg
//     openssl pkeyutl -sign -rawin -inkey releases.pem -in X.msg -out X.rar.sig
// The installation keeps the matching public key in CHAVE_PUBLICA (section
// Atualizacao of ConfigCaminhos.ini): the base64 text between the PEM lines of
// `openssl pkey -in releases.pem -pubout`, or the 32 raw key bytes in base64.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// Compares dotted versions part by part as numbers ("2.0.0.10" > "2.0.0.9"); missing
// parts count as 0 and a part that is not a number counts as 0.
// Returns <0, 0 or >0.
int CompararVersoes(const QString& a, const QString& b);
// A version as a release name may carry it: digits separated by dots only.
bool VersaoValida(const QString& v);

// Section `Atualizacao` of ConfigCaminhos.ini in the program folder.
struct TConfigAtualizacao {
    QString host;             // `SERVIDOR_FTP`
    int porta = 21;           // `PORTA_FTP`
    QString usuario;          // `USUARIO_FTP`
    QString senha;            // `SENHA_FTP`
    QString pastaRemota = QStringLiteral("update/");  // `PASTA_FTP`
    QString chavePublica;     // `CHAVE_PUBLICA`: the Ed25519 public key of the releases (base64)
    int timeoutSegundos = 30; // `TIMEOUT_FTP`: connection limit
    QString autoridade;       // `CA_FTP`: file of the authority that signed the server's certificate
                              // (empty: the system's authorities)
};
TConfigAtualizacao LerConfigAtualizacao(const QString& arquivoIni);
TConfigAtualizacao ConfigAtualizacaoAtual();

// The installed version: key `Numero` of section `VersaoKORVA` of ConfigCaminhos.ini.
QString LerVersaoInstalada(const QString& arquivoIni);
void GravarVersaoInstalada(const QString& arquivoIni, const QString& versao);

// A passive-mode FTP session with the update server, always over TLS (explicit FTPS:
// AUTH TLS on the control connection, PROT P on the data connections) with the
// server's certificate verified against `autoridade` or the system's authorities: a
// server that does not offer TLS is refused before the user name and password are
// sent. Every call throws EKorva with the transfer's error text.
class TClienteFtp {
public:
    explicit TClienteFtp(TConfigAtualizacao cfg) : cfg_(std::move(cfg)) {}
    // Logs in (and out again): throws when the server cannot be reached or refuses the login.
    void Conectar();
    // Size of a remote file in bytes.
    qint64 Tamanho(const QString& caminhoRemoto);
    // Fetches a remote file into a local one (resuming a partial local copy).
    // `progresso` receives the bytes done and the total after each block.
    void Baixar(const QString& caminhoRemoto, const QString& arquivoLocal,
                const std::function<void(qint64 feito, qint64 total)>& progresso = {});
    QString Url(const QString& caminhoRemoto) const;

private:
    TConfigAtualizacao cfg_;
};

// The release message a signature covers (see above): `versao`, a line feed, and the
// archive's SHA-256 (32 bytes) in lower-case hexadecimal.
QByteArray MensagemAssinada(const QString& versao, const QByteArray& sha256);

// Checks the detached Ed25519 signature (64 bytes, raw or base64) of the release
// `versao` held in `arquivo` against the public key (32 raw bytes or an X.509
// SubjectPublicKeyInfo, base64). False with the reason when the key is missing or
// malformed, the signature is malformed, or it does not match this archive released
// as this version.
bool VerificarAssinatura(const QString& arquivo, const QString& versao, const QByteArray& assinatura,
                         const QString& chavePublicaBase64, QString* motivo = nullptr);

// Installs the release in `arquivoCompactado` over the program folder: the archive
// is unpacked (7-Zip command-line tool, every file without paths) into a staging
// folder first; only a complete unpack that holds the program file goes on. Then
// the program file is moved to its name + the installed version, every other file
// it replaces is kept aside, and the new files are moved in. Any failure puts back
// what was moved, removes what was added and throws EKorva with the reason: the
// installed program is left as it was.
struct TInstalacao {
    QString arquivoCompactado;
    QString pastaPrograma;
    QString arquivoPrograma;   // file name of the program inside the folder
    QString versaoInstalada;   // suffix of the moved program file
    QString programa7z = QStringLiteral("7z");
    int limiteSegundos = 600;  // longest the unpacking may take
};
void InstalarVersao(const TInstalacao& inst);

// Name of the program file of a module on this platform ("KORVA_Eventos" here,
// "KORVA_Eventos.exe" on Windows).
QString NomeArquivoPrograma(const QString& modulo);
