/*
 * Builds an e-mail as one MIME byte string and hands it to an SMTP server through libcurl. The
 * sending routine probes the attachments, builds the whole message in memory, lets Prepara set up
 * the curl handle from the arguments and the shared options, and then runs the transfer, during
 * which LeMensagem feeds the bytes out. The connection test uses the same set-up but transfers no
 * message. Failures inside either routine travel as ErroEnvio or as a curl code and end as a
 * dialog and a false result. The options of OpcoesSMTP are read at each set-up, so they must be in
 * place before the call.
 */
#include "messaging/uEmail.h"
#include "data/ConexaoRemota.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QTimeZone>
#include <curl/curl.h>

#include <memory>

// One object for the whole program, created at the first call and handed out by reference. A
// change takes effect at the next Prepara; a transfer already set up keeps its values.
TOpcoesSMTP& OpcoesSMTP()
{
    static TOpcoesSMTP opcoes;
    return opcoes;
}

bool EstadoConexaoInternet(QString& texto)
{
    // An unset service function counts as not connected, so the check for it must come before the
    // call.
    const auto& verifica = ConexaoRemotaServicos().VerificarConexaoInternet;
    const bool conectado = verifica && verifica();
    // A computer of this system reaches the internet through its network card.
    texto = conectado ? QStringLiteral("Conexão por LAN.") : QStringLiteral("Sem conexão.");
    return conectado;
}

QString TipoConteudoMIME(int indice)
{
    // The position in this table is the interface: callers pass bare indexes, such as 1 for the
    // HTML body of the mass e-mail and 27 (kTipoAnexoBinario) for attachments. Inserting or
    // reordering entries would silently change the type of what they send.
    static const char* const tipos[] = {
        "text/plain", "text/html", "text/richtext", "text/x-aiff", "audio/basic", "audio/wav", "image/gif", "image/jpeg",
        "image/pjpeg", "image/tiff", "image/x-png", "image/x-xbitmap", "image/bmp", "image/x-jg", "image/x-emf", "image/x-wmf",
        "video/avi", "video/mpeg", "application/postscript", "application/base64", "application/macbinhex40",
        "application/pdf", "application/x-compressed", "application/x-zip-compressed", "application/x-gzip-compressed",
        "application/java", "application/x-msdownload", "application/octet-stream", "multipart/mixed", "multipart/relative",
        "multipart/digest", "multipart/alternative", "multipart/related", "multipart/report", "multipart/signed",
        "multipart/encrypted"};
    if (indice < 0 || indice >= int(std::size(tipos))) return QString::fromLatin1(tipos[0]);
    return QString::fromLatin1(tipos[indice]);
}

namespace uemail {

// Shown when libcurl gives no handle at all, before any connection is tried.
const QString kSslFalhou = QStringLiteral(
    "SSL da Autenticação Segura Falhou.\n\nPode ser uma instabilidade temporária na \nconexão de sua Internet.\nTente de novo agora ou mais tarde.");
const QString kAutenticacaoFalhou =
    QStringLiteral("Autenticação Falhou.\nVerifique seu Nome de Usuário e Senha ou \nTente de novo agora ou mais tarde.\n");
const QString kTesteAutenticacaoFalhou =
    QStringLiteral("Teste : Autenticação Falhou.\nVerifique seu Nome de Usuário e Senha ou \nTente de novo agora ou mais tarde.\n");
const QString kConexaoInterrompida =
    QStringLiteral("A conexão com o Provedor foi interrompida.\n\nVerifique se a sua Internet está ativa.");
// A heading only: the text carried by ErroEnvio is appended to it.
const QString kErroFatal = QStringLiteral("Erro Fatal....\nTente novamente agora ou mais tarde.\n");

// Internal to this unit: Prepara and the sending routine throw it, and both public routines catch
// it, so callers only see true or false.
struct ErroEnvio {
    QString texto;
};

// Text of one line: control characters (line breaks first) become blanks.
QString UmaLinha(const QString& s)
{
    // Each control character becomes one blank, so CR LF leaves two. Without this, a line break in
    // a subject or name would end the header and start another one.
    QString r = s;
    for (QChar& c : r)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = QLatin1Char(' ');
    return r;
}

bool SoAscii(const QString& s)
{
    // The limit is 0x7e, so DEL counts as beyond ASCII while line breaks and other low control
    // characters pass. Callers still need UmaLinha for those.
    for (const QChar c : s)
        if (c.unicode() > 0x7e) return false;
    return true;
}

// An address that goes between angle brackets: nothing that could end the command.
QByteArray Endereco(const QString& s)
{
    // Blanks are dropped inside the text as well as at its ends, and only the brackets themselves
    // go, not what surrounds them: "Ana <x>" becomes "Anax". Lists must therefore hold bare
    // addresses without display names.
    QString r;
    for (const QChar c : s.trimmed())
        if (c.unicode() > 0x20 && c != QLatin1Char('<') && c != QLatin1Char('>') && c.unicode() != 0x7f) r += c;
    return r.toUtf8();
}

// Expects bytes already in the message's character set. Line ends come out as CR LF whether the
// input has LF or CR LF; a CR without LF is data and becomes "=0D".
QByteArray QuotedPrintable(const QByteArray& dados)
{
    QByteArray out;
    int coluna = 0;
    auto poe = [&](const QByteArray& pedaco) {
        // A token is never split. At column 73 an "=E7" would reach 76, so "=" and a line break go
        // out first; the "=" fills at most column 76, the longest line the encoding allows.
        if (coluna + pedaco.size() > 75) {
            out += "=\r\n";
            coluna = 0;
        }
        out += pedaco;
        coluna += pedaco.size();
    };
    for (int i = 0; i < dados.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(dados[i]);
        // The CR of a CR LF pair is skipped; the LF that follows writes both bytes.
        if (c == '\r' && i + 1 < dados.size() && dados[i + 1] == '\n') continue;
        if (c == '\n') {
            out += "\r\n";
            coluna = 0;
            continue;
        }
        // A blank or tab at the end of a line may be stripped on the way, so there it is written
        // as "=20" or "=09". The end of the data counts as a line end too.
        const bool fimDeLinha = i + 1 >= dados.size() || dados[i + 1] == '\n' || dados[i + 1] == '\r';
        if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !fimDeLinha))
            poe(QByteArray(1, char(c)));
        else
            poe("=" + QByteArray::number(c, 16).toUpper().rightJustified(2, '0'));
    }
    return out;
}

QByteArray Base64Linhas(const QByteArray& dados)
{
    // Encoding everything first and cutting afterwards keeps padding at the very end. Each full
    // line of 76 characters stands for 57 input bytes; empty input gives no line.
    const QByteArray b = dados.toBase64();
    QByteArray out;
    for (int i = 0; i < b.size(); i += 76) out += b.mid(i, 76) + "\r\n";
    return out;
}

// Read position in the finished message. It must outlive curl_easy_perform, which reaches it
// through a raw pointer.
struct Leitura {
    QByteArray dados;
    qsizetype pos = 0;
};

// libcurl calls this repeatedly until it returns 0, which marks the end of the message. With 100
// bytes left and room for 64 it gives 64, then 36, then 0.
size_t LeMensagem(char* buffer, size_t size, size_t nitems, void* userdata)
{
    auto* l = static_cast<Leitura*>(userdata);
    const size_t n = std::min(size * nitems, size_t(l->dados.size() - l->pos));
    memcpy(buffer, l->dados.constData() + l->pos, n);
    l->pos += qsizetype(n);
    return n;
}

// Owns the handle and both lists for one transfer. Pass it by reference: a copy would release them
// a second time, and libcurl holds the address of erro.
struct Curl {
    CURL* h = curl_easy_init();
    curl_slist* destinos = nullptr;
    curl_slist* conectar = nullptr;
    char erro[CURL_ERROR_SIZE] = {};
    ~Curl()
    {
        // The handle goes first because it still points to the lists; libcurl does not copy them.
        // Freeing a null list does nothing.
        if (h) curl_easy_cleanup(h);
        curl_slist_free_all(destinos);
        curl_slist_free_all(conectar);
    }
    QString textoErro(CURLcode c) const
    {
        // libcurl fills the buffer only when it has a detailed text; otherwise the general text of
        // the code is used.
        return erro[0] ? QString::fromUtf8(erro) : QString::fromUtf8(curl_easy_strerror(c));
    }
};

// A failure of connecting, of the TLS set-up or of the login: the client is not connected.
bool FalhaDeConexao(CURLcode c)
{
    // Decides which dialogs the sending routine shows. Codes outside this list, such as a failed
    // send or a refused recipient, give a single message.
    switch (c) {
    case CURLE_COULDNT_RESOLVE_HOST: case CURLE_COULDNT_CONNECT: case CURLE_OPERATION_TIMEDOUT: case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR: case CURLE_USE_SSL_FAILED: case CURLE_SSL_CONNECT_ERROR: case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE: case CURLE_WEIRD_SERVER_REPLY: case CURLE_GOT_NOTHING: case CURLE_URL_MALFORMAT:
    case CURLE_SSL_CERTPROBLEM: case CURLE_SSL_CIPHER: case CURLE_SSL_ISSUER_ERROR: case CURLE_SSL_ENGINE_INITFAILED:
        return true;
    default:
        return false;
    }
}

// The client set-up both routines share: host, port rule, TLS and verification, time-out
// and login. Throws ErroEnvio for a port that is not a number.
void Prepara(Curl& c, const QString& host, const QString& porta, const QString& usuario, const QString& senha)
{
    bool ok = false;
    // Refuses text such as "abc", "0" or "70000" before anything is connected. Further down the
    // TLS mode is chosen by comparing the port text, not this number, so callers should pass the
    // port trimmed.
    const int numero = porta.toInt(&ok);
    if (!ok || numero <= 0 || numero > 65535)
        throw ErroEnvio{QStringLiteral("'%1' não é um número de porta válido").arg(UmaLinha(porta))};
    const TOpcoesSMTP& o = OpcoesSMTP();
    // The submission ports 25 and 587 speak plain SMTP upgraded by STARTTLS; the others (465)
    // TLS from the first byte.
    const bool plano = porta == QLatin1String("25") || porta == QLatin1String("587");
    // Keeps only characters of a host name, so that a "/", "@" or ":" in the setting cannot shift
    // the other parts of the URL: "mail/x" becomes "mailx".
    QString servidor;
    for (const QChar ch : host.trimmed())
        if (ch.isLetterOrNumber() || ch == QLatin1Char('.') || ch == QLatin1Char('-') || ch == QLatin1Char('_')) servidor += ch;
    const QByteArray url = ((plano ? QStringLiteral("smtp://") : QStringLiteral("smtps://")) + servidor + ':' + QString::number(numero)).toUtf8();
    // libcurl copies string options, so url and the temporaries below may end after their call.
    // The error buffer and the lists are not copied and must stay alive in c.
    curl_easy_setopt(c.h, CURLOPT_URL, url.constData());
    curl_easy_setopt(c.h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c.h, CURLOPT_ERRORBUFFER, c.erro);
    // Keeps libcurl from using signals for its time-outs, which would affect the whole process.
    curl_easy_setopt(c.h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c.h, CURLOPT_CONNECTTIMEOUT_MS, long(o.timeoutMs));
    // Whole seconds, at least 1: 10000 ms gives 10, while 500 ms would give 0, which does not mean
    // a short wait to libcurl.
    curl_easy_setopt(c.h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(std::max(1, o.timeoutMs / 1000)));
    // Gives up when less than one byte per second moves for the whole period. There is no limit on
    // the total time, so a large attachment may take long as long as data flows.
    curl_easy_setopt(c.h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c.h, CURLOPT_LOW_SPEED_TIME, long(std::max(1, o.timeoutMs / 1000)));
    curl_easy_setopt(c.h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c.h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c.h, CURLOPT_SSL_VERIFYHOST, 2L);
    // CAINFO takes the place of libcurl's default bundle, so the system directory is named as well
    // to keep the system's authorities valid beside the extra file.
    if (!o.arquivoCA.trimmed().isEmpty()) {
        const QByteArray ca = QFile::encodeName(o.arquivoCA.trimmed());
        curl_easy_setopt(c.h, CURLOPT_CAINFO, ca.constData());
        curl_easy_setopt(c.h, CURLOPT_CAPATH, "/etc/ssl/certs");
    }
    // Ports 25 and 587: STARTTLS is required before anything is sent; only a relay without
    // login that the office chose to reach in clear may stay plain.
    if (plano) curl_easy_setopt(c.h, CURLOPT_USE_SSL, long(!o.autenticar && o.entregaSemTLS ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    if (o.autenticar) {
        curl_easy_setopt(c.h, CURLOPT_USERNAME, usuario.toUtf8().constData());
        curl_easy_setopt(c.h, CURLOPT_PASSWORD, senha.toUtf8().constData());
    }
    // The list belongs to c and must last until the transfer is over, because libcurl keeps only
    // the pointer.
    for (const QString& e : o.conectarEm) c.conectar = curl_slist_append(c.conectar, e.toUtf8().constData());
    if (c.conectar) curl_easy_setopt(c.h, CURLOPT_CONNECT_TO, c.conectar);
}

QByteArray Fronteira()
{
    // "=_" cannot occur in the encoded parts: in quoted-printable "=" is followed by hex digits or
    // a line break, and base64 has no "_". The random number keeps boundaries of different
    // messages apart.
    return "=_KorvaMail_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

}  // namespace uemail

using namespace uemail;

QByteArray CabecalhoCodificado(const QString& valor)
{
    const QString linha = UmaLinha(valor);
    if (SoAscii(linha)) return linha.toLatin1();
    // Encoded words of at most 75 characters, split on whole characters.
    QByteArray out, palavra;
    // Closes the current encoded word. Later words start on a folded line; readers drop the space
    // between adjacent encoded words, which is why real blanks travel as "_" inside them.
    auto fecha = [&] {
        if (palavra.isEmpty()) return;
        if (!out.isEmpty()) out += "\r\n ";
        out += "=?ISO-8859-1?Q?" + palavra + "?=";
        palavra.clear();
    };
    for (const QChar ch : linha) {
        // Characters beyond ISO-8859-1 become "?" and are written as "=3F". "Olá" gives
        // "=?ISO-8859-1?Q?Ol=E1?=".
        const ushort u = ch.unicode();
        const unsigned char b = u <= 0xff ? static_cast<unsigned char>(u) : '?';
        QByteArray pedaco;
        if (b == ' ') pedaco = "_";
        else if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '.' || b == '-' || b == '!' || b == '*' || b == '+' || b == '/')
            pedaco = QByteArray(1, char(b));
        else
            pedaco = "=" + QByteArray::number(b, 16).toUpper().rightJustified(2, '0');
        if (palavra.size() + pedaco.size() > 60) fecha();
        palavra += pedaco;
    }
    fecha();
    return out;
}

QStringList ListaDestinatarios(const QString& texto)
{
    // Only commas separate. "a, ,b" gives two entries; duplicates stay and order is kept.
    QStringList r;
    for (const QString& p : texto.split(QLatin1Char(','))) {
        const QString e = QString::fromUtf8(Endereco(p));
        if (!e.isEmpty()) r << e;
    }
    return r;
}

QByteArray MontaMensagemMIME(const TMensagemEmail& m, const QByteArray& fronteiraDada)
{
    // A caller that passes its own boundary and a valid date gets the same bytes each time.
    const QByteArray fronteira = fronteiraDada.isEmpty() ? Fronteira() : fronteiraDada;
    const QDateTime data = m.data.isValid() ? m.data : QDateTime::currentDateTime();
    const QByteArray remetente = Endereco(m.emailRemetente);
    QByteArray h;
    const QString exibicao = UmaLinha(m.nomeRemetente + QStringLiteral(". "));
    QByteArray nomeDe = CabecalhoCodificado(exibicao);
    // Only plain text is quoted, because encoded words are not decoded inside quotes. Backslashes
    // are doubled before quotes are escaped, or the escapes themselves would be doubled.
    if (SoAscii(exibicao)) {
        // A display text with dots or blanks goes between quotes.
        nomeDe.replace("\\", "\\\\").replace("\"", "\\\"");
        nomeDe = "\"" + nomeDe + "\"";
    }
    h += "From: " + nomeDe + " <" + remetente + ">\r\n";
    h += "Reply-To: " + remetente + "\r\n";
    QByteArrayList para;
    for (const QString& d : m.destinatarios) para << Endereco(d);
    h += "To: " + para.join(", ") + "\r\n";
    h += "Subject: " + CabecalhoCodificado(m.assunto.trimmed()) + "\r\n";
    // Minutes from UTC, split into hours and minutes without the sign: -10800 seconds gives -180
    // and "-0300", 19800 gives "+0530". The C locale supplies the English day and month names the
    // header needs.
    const int deslocamento = data.offsetFromUtc() / 60;
    h += "Date: " + QLocale::c().toString(data, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1()
        + (deslocamento < 0 ? "-" : "+") + QByteArray::number(std::abs(deslocamento) / 60).rightJustified(2, '0')
        + QByteArray::number(std::abs(deslocamento) % 60).rightJustified(2, '0') + "\r\n";
    h += "MIME-Version: 1.0\r\n";
    h += "X-Priority: 3\r\n";
    if (m.confirmarLeitura) h += "Disposition-Notification-To: " + remetente + "\r\n";
    h += "Content-Type: multipart/mixed; charset=ISO-8859-1; boundary=\"" + fronteira + "\"\r\n";
    h += "\r\nThis is a multi-part message in MIME format\r\n";

    // A blank body is replaced so that the text part is never empty.
    const QString corpo = m.corpo.trimmed().isEmpty() ? QStringLiteral("...") : m.corpo;
    h += "\r\n--" + fronteira + "\r\n";
    h += "Content-Type: " + TipoConteudoMIME(m.tipoCorpo).toLatin1() + "; charset=ISO-8859-1\r\n";
    h += "Content-Transfer-Encoding: quoted-printable\r\n";
    h += "Content-Description: Corpo da Mensagem\r\n\r\n";
    h += QuotedPrintable(corpo.toLatin1()) + "\r\n";

    // Unreadable paths are skipped silently here; the sending routine checks them beforehand. Each
    // file is read whole, so memory use grows with the attachments.
    for (const QString& caminho : m.anexos) {
        QFile f(caminho);
        if (!QFileInfo(caminho).isFile() || !f.open(QIODevice::ReadOnly)) continue;
        const QString nome = QFileInfo(caminho).fileName();
        const QByteArray nomeCab = SoAscii(nome) ? UmaLinha(nome).remove(QLatin1Char('"')).toLatin1() : CabecalhoCodificado(nome);
        h += "\r\n--" + fronteira + "\r\n";
        h += "Content-Type: " + TipoConteudoMIME(m.tipoAnexo).toLatin1() + "; name=" + nomeCab + "\r\n";
        h += "Content-Transfer-Encoding: base64\r\n";
        h += "Content-Disposition: attachment; filename=\"" + nomeCab + "\"\r\n";
        h += "Content-Description: " + CabecalhoCodificado(QStringLiteral("Arquivo Anexo: ") + nome) + "\r\n\r\n";
        h += Base64Linhas(f.readAll());
    }
    // The trailing "--" marks the last boundary; without it readers would expect another part.
    h += "\r\n--" + fronteira + "--\r\n";
    return h;
}

bool EnviarEmailSMTP(const QString& host, const QString& porta, const QString& usuario, const QString& senha,
                     const QString& nomeRemetente, const QString& emailRemetente, const QString& destinatarios,
                     const QString& assunto, const QString& corpo, int tipoCorpo, int tipoAnexo, bool confirmarLeitura,
                     const QStringList& anexos)
{
    // An attachment that is gone or cannot be read stops the send: the message does not leave
    // without it.
    for (const QString& caminho : anexos) {
        // Opened only as a probe and closed at the end of each pass; the contents are read later
        // while the message is built.
        QFile f(caminho);
        if (!QFileInfo(caminho).isFile() || !f.open(QIODevice::ReadOnly)) {
            ShowMessage(QStringLiteral("Atenção...\nO anexo \"%1\" não foi encontrado ou não pode ser lido; o e-mail não foi enviado.")
                            .arg(QDir::toNativeSeparators(caminho)));
            return false;
        }
    }
    HourglassCursor cursor;
    Curl c;
    if (!c.h) {
        cursor.restore();
        ShowMessage(kSslFalhou);
        return false;
    }
    bool resultado = false;
    try {
        TMensagemEmail m;
        m.nomeRemetente = nomeRemetente;
        m.emailRemetente = emailRemetente;
        // Serves both the To header and the envelope, so every recipient sees the others.
        m.destinatarios = ListaDestinatarios(destinatarios);
        m.assunto = assunto;
        m.corpo = corpo;
        m.tipoCorpo = tipoCorpo;
        m.tipoAnexo = tipoAnexo;
        m.confirmarLeitura = confirmarLeitura;
        m.anexos = anexos;
        Leitura leitura{MontaMensagemMIME(m)};
        Prepara(c, host, porta, usuario, senha);
        const QByteArray de = "<" + Endereco(emailRemetente) + ">";
        curl_easy_setopt(c.h, CURLOPT_MAIL_FROM, de.constData());
        for (const QString& d : m.destinatarios) c.destinos = curl_slist_append(c.destinos, ("<" + d + ">").toUtf8().constData());
        // A list with no usable address ends here, before any connection is made.
        if (!c.destinos) throw ErroEnvio{QStringLiteral("Nenhum destinatário informado.")};
        curl_easy_setopt(c.h, CURLOPT_MAIL_RCPT, c.destinos);
        curl_easy_setopt(c.h, CURLOPT_READFUNCTION, &LeMensagem);
        curl_easy_setopt(c.h, CURLOPT_READDATA, &leitura);
        // With upload and recipients set, libcurl runs the mail transaction instead of a single
        // command.
        curl_easy_setopt(c.h, CURLOPT_UPLOAD, 1L);
        const CURLcode r = curl_easy_perform(c.h);
        if (r != CURLE_OK) {
            const QString erro = c.textoErro(r);
            if (!FalhaDeConexao(r)) throw ErroEnvio{erro};
            // A connection failure shows two dialogs: this one with libcurl's detail, then the
            // general one from the catch block below, which the throw reaches.
            cursor.restore();
            ShowMessage(kAutenticacaoFalhou + erro);
            throw ErroEnvio{kConexaoInterrompida};
        }
        resultado = true;
    } catch (const ErroEnvio& e) {
        cursor.restore();
        ShowMessage(kErroFatal + e.texto);
        resultado = false;
    }
    return resultado;
}

bool TestarConexaoSMTP(const QString& host, const QString& porta, const QString& usuario, const QString& senha)
{
    HourglassCursor cursor;
    Curl c;
    if (!c.h) {
        cursor.restore();
        ShowMessage(kSslFalhou);
        return false;
    }
    try {
        Prepara(c, host, porta, usuario, senha);
        // After the greeting and the login, one harmless command.
        curl_easy_setopt(c.h, CURLOPT_CUSTOMREQUEST, "NOOP");
        // Tells libcurl to expect no content, so the server's reply is not written out as
        // downloaded data.
        curl_easy_setopt(c.h, CURLOPT_NOBODY, 1L);
        const CURLcode r = curl_easy_perform(c.h);
        if (r != CURLE_OK) {
            cursor.restore();
            ShowMessage(kTesteAutenticacaoFalhou + c.textoErro(r));
            return false;
        }
        return true;
    } catch (const ErroEnvio& e) {
        cursor.restore();
        ShowMessage(kTesteAutenticacaoFalhou + e.texto);
    }
    return false;
}
