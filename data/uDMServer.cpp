#include "data/uDMServer.h"
#include "data/Transacao.h"
#include "data/LeituraConfirmada.h"
#include "data/DatabaseFile.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/PrivateFile.h"
#include "platform/SecretBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>

TDMServer* DMServer = nullptr;

namespace {
std::atomic<int> instanceCounter{0};
std::atomic<quint64> reconexoes{0};
}

quint64 TDMServer::Reconexoes() { return reconexoes; }

TDMServer::TDMServer(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMServer"));
    const int n = ++instanceCounter;
    conexaoName_ = QStringLiteral("Conexao_%1").arg(n);
    dbnfeName_ = QStringLiteral("ConexaoDBNFe_%1").arg(n);
    DataModuleCreate();
}

TDMServer::~TDMServer()
{
    providers_.clear();
    for (const QString& name : {conexaoName_, dbnfeName_, conexaoName_ + QStringLiteral("_Anexo"), dbnfeName_ + QStringLiteral("_Anexo")}) {
        leitura_confirmada::Libera(name);
        if (QSqlDatabase::contains(name)) {
            { QSqlDatabase db = QSqlDatabase::database(name, false); db.close(); }
            QSqlDatabase::removeDatabase(name);
        }
    }
    if (DMServer == this) DMServer = nullptr;
}

void TDMServer::DataModuleCreate()
{
    CloseConexao();
    CloseConexaoDBNFe();
}

QString TDMServer::ConnectionFilePath()
{
    return QDir(ProgramFolder()).filePath(QStringLiteral("dbxconnections.ini"));
}

QString TDMServer::DefaultDatabasePath()
{
    return QDir(ProgramFolder()).filePath(QStringLiteral("Banco de Dados/KORVA.FDB"));
}

TConnectionParams TDMServer::ReadConnectionParams(const QString& section)
{
    TIniFile ini(ConnectionFilePath());
    TConnectionParams p;
    p.database = ini.ReadString(section, QStringLiteral("database"), QString()).trimmed();
    p.user_name = ini.ReadString(section, QStringLiteral("user_name"), QStringLiteral("SYSDBA")).trimmed();
    p.password = ReadConnectionPassword(section);
    p.role = ConnectionRole(ini.ReadString(section, QStringLiteral("rolename"), QString()));
    return p;
}

QString TDMServer::ReadConnectionPassword(const QString& section, const QString& def)
{
    const QString path = ConnectionFilePath();
    TIniFile ini(path);
    const QString key = QStringLiteral("password");
    if (!ini.ValueExists(section, key)) return def;
    const QString stored = ini.ReadString(section, key, QString());
    try {
        const QString clear = RevealSecret(stored);
        // A clear value of an older file is read this once and stored protected.
        if (!stored.isEmpty() && !IsProtectedSecret(stored)) {
            MakePrivateFile(path);
            ini.WriteString(section, key, ProtectSecret(clear));
        }
        return clear;
    } catch (const ESecretBox&) {
        // Protected under another installation's key: the server refuses the empty
        // password with its own message.
        return QString();
    }
}

TReferenceConnectionParams TDMServer::ReferenceConnectionParams() const
{
    TReferenceConnectionParams p = ConexaoMySql;
    TIniFile ini(ConnectionFilePath());
    const QString section = QStringLiteral("KORVAMYSQL");
    p.host = ini.ReadString(section, QStringLiteral("hostname"), p.host).trimmed();
    p.port = ini.ReadInteger(section, QStringLiteral("port"), p.port);
    p.database = ini.ReadString(section, QStringLiteral("database"), p.database).trimmed();
    p.user = ini.ReadString(section, QStringLiteral("user_name"), p.user).trimmed();
    p.password = ReadConnectionPassword(section, p.password);
    p.timeoutSeconds = ini.ReadInteger(section, QStringLiteral("timeout"), p.timeoutSeconds);
    p.autoridade = ini.ReadString(section, QStringLiteral("ssl_ca"), p.autoridade).trimmed();
    return p;
}

void TDMServer::EnsureConnectionFile()
{
    const QString path = ConnectionFilePath();
    // The file holds the database's credentials: its owner only reads it.
    if (QFile::exists(path)) {
        MakePrivateFile(path);
        return;
    }
    MakePrivateFile(path);
    TIniFile ini(path);
    const QString db = DefaultDatabasePath();
    ini.WriteString(QStringLiteral("KORVA"), QStringLiteral("drivername"), QStringLiteral("FIREBIRD"));
    ini.WriteString(QStringLiteral("KORVA"), QStringLiteral("database"), db);
    ini.WriteString(QStringLiteral("KORVA"), QStringLiteral("user_name"), QStringLiteral("SYSDBA"));
    ini.WriteString(QStringLiteral("KORVA"), QStringLiteral("password"), QString());
    const QPair<QString, QString> driverKeys[] = {
        {QStringLiteral("blobsize"), QStringLiteral("-1")}, {QStringLiteral("commitretain"), QStringLiteral("False")},
        {QStringLiteral("localecode"), QStringLiteral("0000")}, {QStringLiteral("rolename"), QStringLiteral("RoleName")},
        {QStringLiteral("sqldialect"), QStringLiteral("3")}, {QStringLiteral("isolationlevel"), QStringLiteral("ReadCommitted")},
        {QStringLiteral("waitonlocks"), QStringLiteral("True")}, {QStringLiteral("trim char"), QStringLiteral("False")},
    };
    for (const auto& [k, v] : driverKeys) ini.WriteString(QStringLiteral("KORVA"), k, v);
    ini.WriteString(QStringLiteral("DBNFE"), QStringLiteral("drivername"), QStringLiteral("FIREBIRD"));
    ini.WriteString(QStringLiteral("DBNFE"), QStringLiteral("database"), QDir(ProgramFolder()).filePath(QStringLiteral("Banco de Dados/DBNFE.FDB")));
    ini.WriteString(QStringLiteral("DBNFE"), QStringLiteral("user_name"), QStringLiteral("sysdba"));
    ini.WriteString(QStringLiteral("DBNFE"), QStringLiteral("password"), QString());
}

QSqlDatabase TDMServer::connect(const QString& name, const QString& section)
{
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen()) return refazSePerdida(db, name, section);
    }
    // The parameters are read again at every connect: the location form and the
    // remote-server handling may have changed them.
    const TConnectionParams p = ReadConnectionParams(section);
    mantemAnexado(name, p);
    const quint64 perdas = PerdasDeConexao();
    QSqlDatabase db = AddFirebirdConnection(name, p.database, p.user_name, p.password, p.role);
    if (!db.open()) {
        const QString texto = db.lastError().text();
        if (name == conexaoName_) motivoUltimaFalha_ = MotivoFalhaConexao(texto, p.database, p.user_name);
        throw EDatabaseError(texto, db.lastError().nativeErrorCode());
    }
    if (name == conexaoName_) motivoUltimaFalha_.clear();
    perdasVistas_[name] = perdas;
    // A new attachment, whether made again after a loss or by a form that closes the connection
    // before its save: a loss of this one is another loss, told again.
    ++reconexoes;
    return db;
}

QSqlDatabase TDMServer::refazSePerdida(QSqlDatabase db, const QString& name, const QString& section)
{
    // Nothing failed that way since it was opened: the attachment is taken as it is, with no
    // round trip.
    const quint64 perdas = PerdasDeConexao();
    auto visto = perdasVistas_.find(name);
    if (visto == perdasVistas_.end() || visto->second == perdas) return db;
    // Known gone under a transaction that has not ended yet.
    if (TTransacao::EstaPerdida(db)) return db;
    if (AnexoResponde(db)) {
        visto->second = perdas;
        return db;
    }
    // Gone under a transaction: it cannot be finished, and none of its steps may run on a new
    // attachment outside it. It stays on the dead one, whose statements fail, and its Commit
    // says that it was lost; the attachment is made again once it has ended.
    if (TTransacao::Perdida(db)) return db;
    leitura_confirmada::Libera(name);
    db.close();
    perdasVistas_.erase(visto);
    return connect(name, section);
}

// The embedded engine lets a database go when its last attachment closes, and lets it go
// while the program goes on: an attachment made in that moment (the base forms reconnect
// before every save, the forms close the connection when they close, the login and the
// NF-e settings read on connections of their own) finds the file still locked by the
// instance being released and fails with "Database already opened with engine instance,
// incompatible with current". One attachment that no form closes keeps the database in
// use from the first connection until this module goes, so no reconnection ever meets a
// database being released.
void TDMServer::mantemAnexado(const QString& name, const TConnectionParams& p)
{
    const QString anexo = name + QStringLiteral("_Anexo");
    DatabaseLocation loc;
    const bool local = !p.database.isEmpty() && ParseDatabaseLocation(p.database, &loc) && !loc.isRemote();
    auto it = anexados_.find(name);
    if (it != anexados_.end()) {
        if (local && it->second == p.database && QSqlDatabase::contains(anexo) && QSqlDatabase::database(anexo, false).isOpen()) return;
        // Another location (the remote server, another file): the old one is let go.
        { QSqlDatabase old = QSqlDatabase::database(anexo, false); old.close(); }
        QSqlDatabase::removeDatabase(anexo);
        anexados_.erase(it);
    }
    if (!local) return;
    QSqlDatabase db = AddFirebirdConnection(anexo, p.database, p.user_name, p.password, p.role);
    // A file that does not open is reported by the connection itself, next.
    if (!db.open()) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(anexo);
        return;
    }
    anexados_[name] = p.database;
}

QSqlDatabase TDMServer::Conexao() { return connect(conexaoName_, QStringLiteral("KORVA")); }
QSqlDatabase TDMServer::ConexaoDBNFe() { return connect(dbnfeName_, QStringLiteral("DBNFE")); }

bool TDMServer::OpenConexao(QString* error)
{
    try {
        Conexao();
        return true;
    } catch (const EKorva& e) {
        if (error) *error = e.message();
        return false;
    }
}

void TDMServer::CloseConexao()
{
    if (!QSqlDatabase::contains(conexaoName_)) return;
    QSqlDatabase db = QSqlDatabase::database(conexaoName_, false);
    // Closing would throw away the work of an open transaction: it stays open.
    if (TTransacao::Ativa(db)) return;
    leitura_confirmada::Libera(conexaoName_);
    db.close();
}

void TDMServer::CloseConexaoDBNFe()
{
    if (!QSqlDatabase::contains(dbnfeName_)) return;
    leitura_confirmada::Libera(dbnfeName_);
    QSqlDatabase::database(dbnfeName_, false).close();
}

bool TDMServer::ConexaoConnected() const
{
    return QSqlDatabase::contains(conexaoName_) && QSqlDatabase::database(conexaoName_, false).isOpen();
}

QString TDMServer::generatorTable(const QString& NomeTabela)
{
    QString name = NomeTabela;
    if (name == QLatin1String("ConfiguracoesGerais")) name = QStringLiteral("Configuracoes_Gerais");
    // The generator's name is composed here and cannot be a bound value: accept
    // only a plain identifier.
    // (Checked character by character: a batch draws thousands of numbers.)
    auto letra = [](QChar c) { return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')); };
    bool valido = !name.isEmpty() && letra(name.front());
    for (qsizetype i = 1; valido && i < name.size(); ++i) {
        const QChar c = name[i];
        valido = letra(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
    }
    if (!valido)
        throw EKorva(QStringLiteral("Nome de tabela inválido para o gerador: \"%1\"").arg(NomeTabela));
    return name;
}

int TDMServer::generatorStep(const QString& NomeTabela, int step)
{
    const QString name = generatorTable(NomeTabela);
    const QString sql = QStringLiteral(" Select GEN_ID( GEN_%1_ID,%2) from RDB$DATABASE ").arg(name).arg(step);
    // Inside a transaction the statement is prepared once for it (a batch draws many).
    if (QSqlQuery* p = TTransacao::Preparada(Conexao(), sql)) {
        if (p->exec() && p->next()) {
            const int id = int(p->value(0).toLongLong());
            p->finish();
            return id;
        }
    }
    QSqlQuery q(Conexao());
    if (!q.exec(sql) || !q.next())
        throw EDatabaseError(q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText(),
                             q.lastError().nativeErrorCode());
    return int(q.value(0).toLongLong());
}

QString TDMServer::chaveNumeros(const QString& NomeTabela)
{
    const QSqlDatabase db = Conexao();
    return db.hostName() + QLatin1Char('|') + db.databaseName() + QLatin1Char('|') + generatorTable(NomeTabela).toUpper();
}

int TDMServer::GenID(const QString& NomeTabela)
{
    const QString chave = chaveNumeros(NomeTabela);
    int n = 0;
    {
        // A number this station gave back comes first: no other station can have it.
        std::lock_guard<std::mutex> lock(numerosMutex_);
        auto it = devolvidos_.find(chave);
        if (it != devolvidos_.end() && !it->second.empty()) {
            n = *it->second.begin();
            it->second.erase(it->second.begin());
        }
    }
    if (n == 0) n = generatorStep(NomeTabela, 1);
    std::lock_guard<std::mutex> lock(numerosMutex_);
    std::deque<int>& sacados = sacados_[chave];
    sacados.push_back(n);
    // Only the last ones: a cancelled insert gives back a number drawn just before.
    if (sacados.size() > 256) sacados.pop_front();
    return n;
}

int TDMServer::RetID(const QString& NomeTabela) { return generatorStep(NomeTabela, -1); }

bool TDMServer::RetIDSeUltimo(const QString& NomeTabela, int iID)
{
    // A generator cannot be stepped back only while it is still at a value: between reading
    // it and stepping it another station may draw, and the number after would be handed out
    // twice. The number stays with this station instead, for its next row of the table.
    const QString chave = chaveNumeros(NomeTabela);
    generatorStep(NomeTabela, 0);  // a table without a generator is an error, as for GenID
    std::lock_guard<std::mutex> lock(numerosMutex_);
    std::deque<int>& sacados = sacados_[chave];
    const auto it = std::find(sacados.begin(), sacados.end(), iID);
    if (it == sacados.end()) return false;
    sacados.erase(it);
    devolvidos_[chave].insert(iID);
    return true;
}

TDataSetProvider* TDMServer::Provider(const QString& sdsName, const QString& defaultCommand, bool dbnfe)
{
    auto it = providers_.find(sdsName);
    if (it != providers_.end()) {
        // A provider first asked for without a command (a read-only stand-in of the SQL
        // dataset) takes the design-time command of the client dataset paired with it later.
        if (it->second->DefaultCommandText().isEmpty() && !defaultCommand.isEmpty())
            it->second->SetDefaultCommandText(defaultCommand);
        return it->second.get();
    }
    auto fn = dbnfe ? TDataSetProvider::ConnectionFn([this] { return ConexaoDBNFe(); })
                    : TDataSetProvider::ConnectionFn([this] { return Conexao(); });
    auto p = std::make_unique<TDataSetProvider>(sdsName, fn, defaultCommand);
    // The provider's statements live as long as the transaction they were prepared in.
    p->SetTransactionScope([](const QSqlDatabase& db) { return TTransacao::Serie(db); },
                           [](const QSqlDatabase& db, std::function<void()> fim) { return TTransacao::AoTerminar(db, std::move(fim)); });
    // Records a user edits in screens that apply their rows themselves (the receipt's items and
    // payments, the quote, the service order, the stock count, the consignments, the
    // developments): every apply compares the row as it was read,
    // so that one changed meanwhile at another station is refused and shown as stored, and a
    // figure derived from others (a net total, a balance) is never written beside values it was
    // not derived from.
    static const QStringList comparaSempre = {
        QStringLiteral("sdsCupomItem"), QStringLiteral("sdsCupomPagamento"),
        QStringLiteral("sdsBalanco"), QStringLiteral("sdsOrcamento"), QStringLiteral("sdsOrcamento_Item"), QStringLiteral("sdsOrcamento_Pagamento"),
        QStringLiteral("sdsOrdemServico"), QStringLiteral("sdsOrdemServicoItem"), QStringLiteral("sdsOSPagamento"),
        QStringLiteral("sdsVendedorConsignado"), QStringLiteral("sdsVendedorConsigItem"),
        QStringLiteral("sdsLT_EMPREENDIMENTO")};
    // The receipt's own row is not among them: the fiscal routines write its status and number
    // by statement and record what the authority answered, and the receipt's screens apply what
    // the user chose (discount, surcharge, totals, typed text) comparing it as read
    // (TClientDataSet::ApplyUpdatesComoLido), as a form's save does.
    if (comparaSempre.contains(sdsName, Qt::CaseInsensitive)) p->SetUpdateMode(TDataSetProvider::TUpdateMode::upWhereAll);
    TDataSetProvider* raw = p.get();
    providers_[sdsName] = std::move(p);
    return raw;
}
