// The SMTP routines of the e-mail: a MIME message ("multipart/mixed", ISO-8859-1) with
// attachments handed to the operator's SMTP server, a connection and login test, the MIME
// type table and the state of the internet connection.
//
// Port "25" is a plain connection that is upgraded with STARTTLS before any login (a
// server without STARTTLS gets no credentials); any other port text is implicit TLS. The
// server's certificate is always verified against the system's authorities plus the
// CA file of the settings. Without authentication ("autenticacao" "N") no login is tried;
// the message still goes only over TLS, unless the office set plain delivery on purpose
// ("entrega_sem_tls" "S"), which lets a relay without STARTTLS take it in clear.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// How the routines reach the server, beyond the arguments of each call.
struct TOpcoesSMTP {
    bool autenticar = true;     // log in with user and password
    // Without a login, the message may go in clear to a server that offers no STARTTLS: only
    // when the office chose it (a relay of its own network). Otherwise STARTTLS is required
    // on ports 25 and 587 whether a login follows or not.
    bool entregaSemTLS = false;
    QString arquivoCA;          // PEM file of further trusted authorities (empty: system only)
    int timeoutMs = 10000;      // connection and read time-out
    // "host:port:connect-host:connect-port" entries: the connection goes elsewhere while
    // the name checked in the certificate stays the host's.
    QStringList conectarEm;
};
// The options in force (the settings form and the mass e-mail set them from the settings).
TOpcoesSMTP& OpcoesSMTP();

// True when the internet can be reached; texto "Sem conexão." or the kind of connection.
bool EstadoConexaoInternet(QString& texto);
// The MIME type of index 0 to 35 ("text/plain" for anything else).
QString TipoConteudoMIME(int indice);

// Builds and sends the message; true when the server took it. Every failure shows its
// message and gives false.
bool EnviarEmailSMTP(const QString& host, const QString& porta, const QString& usuario, const QString& senha,
                     const QString& nomeRemetente, const QString& emailRemetente, const QString& destinatarios,
                     const QString& assunto, const QString& corpo, int tipoCorpo, int tipoAnexo, bool confirmarLeitura,
                     const QStringList& anexos);
// Connects and logs in only; true when both succeed. A failure shows its message.
bool TestarConexaoSMTP(const QString& host, const QString& porta, const QString& usuario, const QString& senha);

// ---- the message itself (what EnviarEmailSMTP hands to the server)
struct TMensagemEmail {
    QString nomeRemetente, emailRemetente;
    QStringList destinatarios;
    QString assunto, corpo;
    int tipoCorpo = 0, tipoAnexo = 0;
    bool confirmarLeitura = false;
    QStringList anexos;         // paths; a path that does not exist is skipped
    QDateTime data;             // the Date header (now when invalid)
};
// The attachment content type index of a file of any kind (application/octet-stream).
constexpr int kTipoAnexoBinario = 27;
QByteArray MontaMensagemMIME(const TMensagemEmail& m, const QByteArray& fronteira = QByteArray());
// A header value on one line: line breaks and other control characters become blanks;
// text beyond ASCII becomes ISO-8859-1 encoded words.
QByteArray CabecalhoCodificado(const QString& valor);
// The addresses of a comma-separated list, trimmed, without empties.
QStringList ListaDestinatarios(const QString& texto);
