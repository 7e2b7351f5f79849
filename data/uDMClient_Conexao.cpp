// The connection check of the start-up, the remote database server of section
// SERVIDOR_REMOTO and the look-ups in the maker's customer directory.
#include "data/ConexaoRemota.h"
#include "data/DatabaseFile.h"
#include "data/ReferenceDatabase.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/PrivateFile.h"
#include "platform/SecretBox.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QThread>

namespace {

// A sentinel that travels in the place of an address: every address source answers it when it has
// nothing to give, and the callers compare with it instead of catching an error.
const QString kErroIP = QStringLiteral("ERRO_IP");
const QString kAviso = QStringLiteral(">>>>>>>>>>>>    AVISO  <<<<<<<<<<<<<<<");

// Both address sources start out answering kErroIP. Until other functions are assigned through
// ConexaoRemotaServicos(), a station with gravar_host set to sim publishes nothing and gets a
// warning.
TConexaoRemotaServicos defaultServices()
{
    TConexaoRemotaServicos s;
    // The test is a TCP connection to the reference database server, with no login. A server that
    // is down or blocked therefore counts as no internet, even when other sites answer.
    s.VerificarConexaoInternet = [] {
        if (!DMServer) return false;
        const TReferenceConnectionParams p = DMServer->ReferenceConnectionParams();
        if (p.host.isEmpty()) return false;
        QTcpSocket socket;
        socket.connectToHost(p.host, quint16(p.port > 0 ? p.port : 3306));
        // The setting is in seconds and the socket wants milliseconds: 5 becomes 5000, and zero or
        // a negative value becomes 10000. The call blocks its thread for up to that long.
        const bool ok = socket.waitForConnected(1000 * (p.timeoutSeconds > 0 ? p.timeoutSeconds : 10));
        socket.abort();
        return ok;
    };
    s.IpExternoObj = [] { return kErroIP; };
    s.PegarIPExterno = [] { return kErroIP; };
    return s;
}

// The service is looked up at each call, so a replacement takes effect at once. An empty function
// counts as no connection.
bool internetAvailable()
{
    auto& f = ConexaoRemotaServicos().VerificarConexaoInternet;
    return f ? f() : false;
}

// Waits while the window keeps answering.
void pause(int ms)
{
    // Each round handles events and then sleeps 10 ms, so the wait may run somewhat past the
    // deadline. Handlers of the window can run before this returns, so callers must tolerate being
    // re-entered.
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// Spaces around a value in the file are forgiven, but the case is not: " sim " switches an option
// on, "Sim" does not.
QString key(const QString& value) { return value.trimmed(); }

// The publication secret of this installation: read (a clear value is stored protected),
// or made now and stored protected when there is none. Empty when the stored value was
// protected under another installation's key.
QString segredoPublicacao()
{
    const QString path = TDMServer::ConnectionFilePath();
    TIniFile ini(path);
    const QString section = QString::fromLatin1(ServidorRemoto::Secao);
    const QString name = QString::fromLatin1(ServidorRemoto::SegredoPublicacao);
    const QString stored = ini.ReadString(section, name, QString()).trimmed();
    QString segredo;
    if (!stored.isEmpty()) {
        // A stored secret that cannot be opened ends the routine with nothing written. Making a
        // new one here would overwrite the secret that the directory row was claimed with.
        try {
            segredo = RevealSecret(stored);
        } catch (const ESecretBox&) {
            return QString();
        }
        // A value already protected needs no rewriting. Only a clear value or a newly made one
        // goes on to the write below.
        if (IsProtectedSecret(stored)) return segredo;
    } else {
        // The 32 bytes are filled as eight 32-bit words, so the size must stay a multiple of four.
        // Base64 turns them into 44 plain characters that fit on one line of the file.
        QByteArray bytes(32, Qt::Uninitialized);
        QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(bytes.data()),
                                             reinterpret_cast<quint32*>(bytes.data() + bytes.size()));
        segredo = QString::fromLatin1(bytes.toBase64());
    }
    // This comes before the write, so that the secret is not put into the file first and the file
    // made private only afterwards.
    MakePrivateFile(path);
    ini.WriteString(section, name, ProtectSecret(segredo));
    return segredo;
}

} // namespace

// Returns a reference to one object built on the first call, so assigning to a member changes the
// service for the whole program. Nothing here guards such a change against use from another
// thread.
TConexaoRemotaServicos& ConexaoRemotaServicos()
{
    static TConexaoRemotaServicos services = defaultServices();
    return services;
}

void RestaurarConexaoRemotaServicos() { ConexaoRemotaServicos() = defaultServices(); }

// These three functions can be called before the client module exists; they then answer false.
bool VerificarConexao() { return DMClient ? DMClient->VerificarConexao() : false; }
bool Tratar_Conexao_Remota() { return DMClient ? DMClient->Tratar_Conexao_Remota() : false; }
// The flag tells that remote use was asked for, not that it worked: it stays true when
// Tratar_Conexao_Remota gives up for lack of internet or of a usable host.
bool ConexaoRemotaEmUso() { return DMClient && DMClient->bConexaoRemota_Usar; }

bool HostServidorValido(const QString& host)
{
    // Allows 1 to 253 characters, the first a letter, digit or underscore. Slash, colon and space
    // are shut out because the host is later joined to port and path with separators:
    // "servidor-01" passes, while "ip ou dominio" and an IPv6 address do not.
    static const QRegularExpression rx(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9._-]{0,252}$"));
    return rx.match(host).hasMatch();
}

QString AvisoSemInternet()
{
    return kAviso + '\n' + ' ' + '\n' + QStringLiteral("Sem conexão com a Internet no momento.") + '\n' + ' ' + '\n'
           + QStringLiteral("\"Servidor Remoto não será atualizado.\"");
}

QString AvisoPublicacaoRecusada(const QString& cnpj)
{
    return kAviso + '\n' + ' ' + '\n' + QStringLiteral("O endereço deste servidor não foi publicado no Servidor Korva.") + '\n' + ' '
           + '\n' + QStringLiteral("\"O CNPJ %1 não está cadastrado ou tem o endereço publicado por outra instalação.\"").arg(cnpj);
}

QString PerguntaNovoEnderecoServidor(const QString& novo, const QString& atual)
{
    // Both values go in with a single arg call, so a percent sign followed by a digit inside the
    // first one is not taken as a place for the second.
    return QStringLiteral("O Servidor Korva informa um novo endereço para o servidor do banco de dados:\n\n%1\n\n"
                          "Endereço usado até agora: %2\n\nConectar o banco de dados a este novo endereço?")
        .arg(novo, atual.isEmpty() ? QStringLiteral("(nenhum)") : atual);
}

QString AvisoFalhaAtualizarIP()
{
    return kAviso + '\n' + ' ' + '\n' + QStringLiteral("Não foi possível atualiar o IP/DNS no Servidor Korva.") + '\n' + ' '
           + '\n' + QStringLiteral("\"Problemas com a conexão com a internet.\"");
}

// ------------------------------------------------------------------ TDMClient

bool TDMClient::VerificarConexao()
{
    // Cleared first, so that a reason from an earlier check is not shown for this one. When the
    // remote step below returns false, this method adds no reason of its own.
    sMotivoFalhaConexao.clear();
    try {
        if (!Tratar_Conexao_Remota()) return false;
        // The remote step may have just rewritten the database entry, so the query must not run on
        // a connection opened with the former settings.
        server_->CloseConexao();
        HourglassCursor cursor;
        QSqlQuery q(server_->Conexao());
        // Only the success of the statement counts. A company with ID 0 need not exist; the table
        // EMPRESA must exist and be readable by this user.
        if (!q.exec(QStringLiteral(" SELECT ID FROM EMPRESA  WHERE ID=0 "))) {
            // Attached, but refused the reading (no rights, or a file that is no database of
            // the program).
            const TConnectionParams p = TDMServer::ReadConnectionParams(QStringLiteral("KORVA"));
            sMotivoFalhaConexao = MotivoFalhaConexao(q.lastError().text(), p.database, p.user_name);
            return false;
        }
        return true;
    } catch (const EKorva& e) {
        // The server module's own reason is preferred; the exception text serves only when that
        // one is empty.
        sMotivoFalhaConexao = server_->MotivoUltimaFalha().isEmpty() ? e.message() : server_->MotivoUltimaFalha();
        return false;
    } catch (const std::exception& e) {
        sMotivoFalhaConexao = QString::fromLocal8Bit(e.what());
        return false;
    }
}

// Works through the file in order: fill in missing settings, fetch the server's host from the
// directory, publish this machine's address, then build the database entry. False means that
// remote use was asked for and cannot go on; a failed publication is reported but does not change
// the result. Without usar_remoto the KORVA section is left as it is.
bool TDMClient::Tratar_Conexao_Remota()
{
    const QString section = QString::fromLatin1(ServidorRemoto::Secao);
    TIniFile ini(TDMServer::ConnectionFilePath());

    server_->CloseConexao();
    bConexaoRemota_Usar = false;
    bool result = true;
    SetRemoteConnectTimeout(ini.ReadInteger(section, QStringLiteral("timeout"), 15));

    // gravar_host doubles as the mark that the section has been filled in. If it is missing or
    // blank, the other settings written here go back to these values too, so it must keep a value
    // when the file is edited by hand.
    if (key(ini.ReadString(section, QStringLiteral("gravar_host"), QString())).isEmpty()) {
        ini.WriteString(QString::fromLatin1(ServidorRemoto::Separador), QStringLiteral("observacao"), QString());
        ini.WriteString(section, QStringLiteral("gravar_host"), QStringLiteral("nao"));
        ini.WriteString(section, QStringLiteral("usar_remoto"), QStringLiteral("nao"));
        // This placeholder fails HostServidorValido because of its spaces, so turning on
        // usar_remoto alone cannot lead to a connection with it.
        ini.WriteString(section, QStringLiteral("host"), QStringLiteral("ip ou dominio"));
        ini.WriteString(section, QStringLiteral("port"), QStringLiteral("3050"));
        ini.WriteString(section, QStringLiteral("caminho_db"), QStringLiteral("c:\\Korva\\DB\\Korva.fdb"));
        ini.WriteString(section, QStringLiteral("cnpj_cliente_korva"), QStringLiteral("00.000.000/0000-00"));
    }

    const bool usarRemoto = key(ini.ReadString(section, QStringLiteral("usar_remoto"), QString())) == QLatin1String("sim");
    const bool gravarHost = key(ini.ReadString(section, QStringLiteral("gravar_host"), QString())) == QLatin1String("sim");

    if (usarRemoto) {
        bConexaoRemota_Usar = true;
        sCNPJ_Cliente_Korva = key(ini.ReadString(section, QStringLiteral("cnpj_cliente_korva"), QString()));
        // Leaving here also skips the publication further down, even when gravar_host is sim, so
        // the user sees this warning once.
        if (!internetAvailable()) {
            BringApplicationToFront();
            ShowMessage(AvisoSemInternet());
            return false;
        }
        QString host = key(LocalizaClientes_KORVA_Get_Host(sCNPJ_Cliente_Korva));
        // What the directory holds comes from the network: only a plain host name or
        // address goes into the file and, from there, into the connection string.
        if (!HostServidorValido(host)) host.clear();
        // The database moves to another host only when the user agrees: an address the
        // directory gives may have been put there by someone else.
        const QString atual = key(ini.ReadString(section, QStringLiteral("host"), QString()));
        // A directory that says nothing usable (unreachable, no row for the CNPJ, an empty or
        // unusable address) gives no new address: the station keeps the server it knew.
        bool mudar = !host.isEmpty();
        // Host names do not depend on case, so a difference in case alone raises no question. The
        // new spelling is still written below.
        if (mudar && host.compare(atual, Qt::CaseInsensitive) != 0) {
            BringApplicationToFront();
            // The current host is shown only if it is usable; a placeholder appears as "(nenhum)".
            // No is the default button, so a hasty Enter keeps the known server.
            mudar = MessageDlg(PerguntaNovoEnderecoServidor(host, HostServidorValido(atual) ? atual : QString()),
                               MsgType::Confirmation, mbYesNo, mbNo) == ModalResult::Yes;
        }
        if (mudar) ini.WriteString(section, QStringLiteral("host"), host);
        server_->CloseConexao();
    }

    if (gravarHost) {
        sCNPJ_Cliente_Korva = key(ini.ReadString(section, QStringLiteral("cnpj_cliente_korva"), QString()));
        if (internetAvailable()) {
            QString address = Pega_IP_Externo_Obj();
            // The second source is asked only when the first one failed, and a missing function
            // counts as a failure too.
            if (address == kErroIP) {
                auto& f = ConexaoRemotaServicos().PegarIPExterno;
                address = f ? f() : kErroIP;
            }
            address = address.trimmed();
            // The comparison with the sentinel is needed beside the format check, because
            // "ERRO_IP" is made of allowed characters and would pass as a host name.
            if (address != kErroIP && HostServidorValido(address)) {
                PublicarEnderecoServidor(sCNPJ_Cliente_Korva, address);
            } else {
                BringApplicationToFront();
                ShowMessage(AvisoFalhaAtualizarIP());
            }
        } else {
            BringApplicationToFront();
            ShowMessage(AvisoSemInternet());
        }
    }

    if (usarRemoto) {
        bConexaoRemota_Usar = true;
        server_->CloseConexao();
        // Read back from the file rather than carried over from above: it holds the address just
        // accepted or, if there was none, the one the station already had.
        const QString host = key(ini.ReadString(section, QStringLiteral("host"), QString()));
        const QString port = key(ini.ReadString(section, QStringLiteral("port"), QString()));
        const QString path = key(ini.ReadString(section, QStringLiteral("caminho_db"), QString()));
        // Firebird's form of host, port and path: host servidor-01 with the initial port and path
        // gives "servidor-01/3050:c:\Korva\DB\Korva.fdb".
        const QString database = host + '/' + port + ':' + path;
        // The joined text is parsed again as a cross-check: the host must come out unchanged and
        // the port above zero, otherwise the database entry is not touched.
        DatabaseLocation location;
        // An empty or unusable host never reaches the connection file: the check fails
        // and the main window reports the failed remote connection.
        if (!HostServidorValido(host) || !ParseDatabaseLocation(database, &location) || location.host != host
            || location.port <= 0)
            return false;
        ini.WriteString(QStringLiteral("KORVA"), QStringLiteral("database"), database);
        ini.WriteString(QStringLiteral("KORVA"), QStringLiteral("drivername"), QStringLiteral("FIREBIRD"));
        pause(500);
    }
    return result;
}

// The fragment is appended after "1=1", so its text must begin with "and", and its values must
// follow the order of its question marks. The result is true only when at least one row came back.
bool TDMClient::LocalizaClientes_KORVA(const SqlFragment& sWhere)
{
    HourglassCursor cursor;
    try {
        TReferenceDatabase ref(server_->ReferenceConnectionParams());
        const TReferenceRows rows = ref.Query(QStringLiteral("select * from CLIENTES_KORVA Where 1=1 ") + sWhere.sql, sWhere.values);
        // Touched only after the query has succeeded, so a failed query leaves the rows of the
        // previous search in place. The fields are rebuilt each time because the columns come from
        // the result.
        TClientDataSet& ds = *cdsClientes_KORVA;
        ds.Close();
        ds.ClearFields();
        for (int c = 0; c < rows.columns.size(); ++c)
            ds.AddField(rows.columns[c], rows.integerColumns[c] ? TFieldType::ftLargeint : TFieldType::ftString);
        ds.CreateDataSet();
        for (const QVariantList& row : rows.rows) {
            ds.Append();
            for (int c = 0; c < row.size(); ++c) ds.Fields(c).SetValue(row[c]);
            ds.Post();
        }
        ds.First();
        return !ds.IsEmpty();
    } catch (const EKorva& e) {
        // The normal cursor comes back before the message opens; otherwise the user would face the
        // dialog with an hourglass.
        cursor.restore();
        MostraErroSQL(QStringLiteral("Localiza CLIENTES KORVA"), e.message());
    }
    return false;
}

// An empty answer stands for no row, an empty column or a database error, the last one after a
// message. The caller treats all three as no new address. If several rows share the CNPJ, the
// first one returned decides.
QString TDMClient::LocalizaClientes_KORVA_Get_Host(const QString& sCNPJ)
{
    HourglassCursor cursor;
    try {
        TReferenceDatabase ref(server_->ReferenceConnectionParams());
        const TReferenceRows rows =
            ref.Query(QStringLiteral("select IP_DNS_SERVER_EXTERNO from CLIENTES_KORVA where CNPJ = ?"), {sCNPJ});
        if (rows.rows.isEmpty()) return QString();
        return rows.rows.first().value(0).toString();
    } catch (const EKorva& e) {
        cursor.restore();
        MostraErroSQL(QStringLiteral("Localiza CLIENTES KORVA Get Host"), e.message());
    }
    return QString();
}

bool TDMClient::PublicarEnderecoServidor(const QString& sCNPJ, const QString& sEndereco)
{
    // Without the secret a row can be neither claimed nor changed, so the routine stops before it
    // contacts the directory.
    const QString segredo = segredoPublicacao();
    if (segredo.isEmpty()) {
        BringApplicationToFront();
        ShowMessage(AvisoPublicacaoRecusada(sCNPJ));
        return false;
    }
    HourglassCursor cursor;
    try {
        TReferenceDatabase ref(server_->ReferenceConnectionParams());
        // The first publication claims the row; afterwards only the same secret changes it.
        // The secret itself goes (over the verified link) and the directory's procedure
        // compares its SHA-256, so the digest every installation can read from the directory
        // opens nothing. The directory's account may not write the table itself: the rule
        // is the server's, whoever uses the account.
        ref.Execute(QStringLiteral("call PUBLICAR_ENDERECO_SERVIDOR(?, ?, ?)"), {sCNPJ, sEndereco, segredo});
        // The procedure's outcome is checked by reading back: a count above zero means that the
        // row of this CNPJ carries the digest of our secret. An unknown CNPJ or a row claimed with
        // another secret both give zero, hence the single refusal message for the two cases.
        const TReferenceRows rows = ref.Query(
            QStringLiteral("select count(*) from CLIENTES_KORVA where CNPJ = ? and HASH_SEGREDO_PUBLICACAO = SHA2(?, 256)"),
            {sCNPJ, segredo});
        if (!rows.rows.isEmpty() && rows.rows.first().value(0).toLongLong() > 0) return true;
        cursor.restore();
        BringApplicationToFront();
        ShowMessage(AvisoPublicacaoRecusada(sCNPJ));
    } catch (const EKorva& e) {
        cursor.restore();
        MostraErroSQL(QStringLiteral("Script MySql"), e.message());
    }
    return false;
}

// A missing function and a blank answer both become kErroIP, so the caller has just one failure
// value to test.
QString TDMClient::Pega_IP_Externo_Obj()
{
    auto& f = ConexaoRemotaServicos().IpExternoObj;
    const QString ip = f ? f().trimmed() : kErroIP;
    return ip.isEmpty() ? kErroIP : ip;
}
