// The server data module: every database connection of the program, the
// providers that client datasets open and apply through, and the identifiers
// handed out from the database generators.
#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/DataSetProvider.h"

// Parameters of one section of the connection file.
struct TConnectionParams {
    QString database;
    QString user_name;
    QString password;
    QString role;  // the database role taken at attachment (key rolename); empty: none
};

// The maker's reference database (MariaDB): held by the program itself, opened
// only by the routines that need it.
struct TReferenceConnectionParams {
    QString host;          // installation setting
    int port = 3306;
    QString database = QStringLiteral("korva");
    QString user = QStringLiteral("korva");
    QString password;      // installation setting
    int timeoutSeconds = 10;  // connect, read and write time-out
    // File of the authority that signed the server's certificate (installation setting):
    // when given, the server must prove its name with a certificate it signed.
    QString autoridade;
};

class TDMServer : public QObject {
    Q_OBJECT
public:
    explicit TDMServer(QObject* parent = nullptr);
    ~TDMServer() override;

    // Switches keep-connection off and closes every connection.
    void DataModuleCreate();

    // The connection file "dbxconnections.ini" in the program's folder.
    static QString ConnectionFilePath();
    static TConnectionParams ReadConnectionParams(const QString& section);
    // The key `password` of a section, kept protected under the installation's key
    // (KorvaSegredos.key) like the program's other secrets: a clear value written by an
    // older version or by hand is read as it is and rewritten protected. `def` when the
    // section has no such key; empty when the value was protected under another key.
    static QString ReadConnectionPassword(const QString& section, const QString& def = QString());
    // Writes the shipped defaults when the file does not exist yet (a local database
    // in the program's folder).
    static void EnsureConnectionFile();
    static QString DefaultDatabasePath();

    // The main database and the stored-XML database. Parameters are read from the
    // connection file at every connect; the connection opens on first use.
    QSqlDatabase Conexao();
    QSqlDatabase ConexaoDBNFe();
    void CloseConexao();
    void CloseConexaoDBNFe();
    bool ConexaoConnected() const;
    // Opens the main connection now; false (with the server's text) when it cannot.
    bool OpenConexao(QString* error = nullptr);
    // Why the main connection's last attachment failed, in Portuguese with what to check
    // (the server's own text when it is none of the known reasons); empty after a success.
    QString MotivoUltimaFalha() const { return motivoUltimaFalha_; }
    // How many attachments were made (in any module, again after a loss or anew after a close):
    // the user is told about a loss once for each attachment that went away.
    static quint64 Reconexoes();

    TReferenceConnectionParams ConexaoMySql;
    // ConexaoMySql with what the installation set in section KORVAMYSQL of the connection
    // file (keys hostname, port, database, user_name, password, timeout, ssl_ca) taking
    // precedence.
    TReferenceConnectionParams ReferenceConnectionParams() const;

    // Next value of the table's generator (advanced by one) / moves it back by one.
    // A missing generator raises the database error.
    int GenID(const QString& NomeTabela);
    int RetID(const QString& NomeTabela);
    // Gives back a number this station drew and did not use (a cancelled insert): it is never
    // stepped back in the generator, where another station may have drawn after it, but kept
    // for this station's next GenID of the same table. True when kept; false for a number
    // this station did not draw.
    bool RetIDSeUltimo(const QString& NomeTabela, int iID);

    // The provider of an SQL dataset `sdsX` on the main (or stored-XML) connection;
    // created on first request with its design-time command text.
    TDataSetProvider* Provider(const QString& sdsName, const QString& defaultCommand = QString(), bool dbnfe = false);

    // Name of the Qt connections (one per module instance).
    QString ConexaoName() const { return conexaoName_; }
    QString ConexaoDBNFeName() const { return dbnfeName_; }

private:
    int generatorStep(const QString& NomeTabela, int step);
    static QString generatorTable(const QString& NomeTabela);
    QSqlDatabase connect(const QString& name, const QString& section);
    // An open connection whose attachment is gone (a statement of the process failed that
    // way since it was opened, and it does not answer) is closed and made again; while a
    // transaction is open on it, that transaction is lost (its Commit says so) and the
    // attachment is made again once it has ended.
    QSqlDatabase refazSePerdida(QSqlDatabase db, const QString& name, const QString& section);
    // Keeps the embedded engine's database of `location` attached while this module lives.
    void mantemAnexado(const QString& name, const TConnectionParams& p);
    // The generator's key among the numbers kept: the database and the generator.
    QString chaveNumeros(const QString& NomeTabela);
    QString conexaoName_;
    QString dbnfeName_;
    // Numbers drawn lately (to tell one's own from another station's) and numbers given back,
    // for the next draw of the same generator, by chaveNumeros.
    std::mutex numerosMutex_;
    std::map<QString, std::deque<int>> sacados_;
    std::map<QString, std::set<int>> devolvidos_;
    // Per connection name: the location its keeping attachment holds.
    std::map<QString, QString> anexados_;
    // Per connection name: the count of lost attachments when it was opened or last answered.
    std::map<QString, quint64> perdasVistas_;
    QString motivoUltimaFalha_;
    std::map<QString, std::unique_ptr<TDataSetProvider>> providers_;
};

extern TDMServer* DMServer;
