// The maker's reference database (customer directory, released versions,
// municipalities, tax tables), a MariaDB server reached over the network.
// Every value goes to the server as a bound parameter; every call gives up after
// the configured time-out. The connection is always encrypted (TLS) and the server always
// verified, against the authority the settings name or else the system's authorities.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "data/uDMServer.h"

struct TReferenceRows {
    QStringList columns;
    QList<bool> integerColumns;  // per column: the server's type is an integer
    QList<QVariantList> rows;   // integers as qlonglong, decimals and texts as QString, NULL as invalid
};

// The refusal of a server that does not prove itself over TLS (none offered, or a
// certificate no authority of the settings or of the system vouches for): told to the
// operator, the login never sent.
QString BaseReferenciaSemConexaoSegura();

class TReferenceDatabase {
public:
    explicit TReferenceDatabase(TReferenceConnectionParams params);
    ~TReferenceDatabase();
    TReferenceDatabase(const TReferenceDatabase&) = delete;
    TReferenceDatabase& operator=(const TReferenceDatabase&) = delete;

    // Connects (once); throws EDatabaseError with the server's text. A missing host is
    // refused without trying.
    void Open();
    bool IsOpen() const { return mysql_ != nullptr; }
    void Close();

    // A statement with '?' markers and one value per marker.
    TReferenceRows Query(const QString& sql, const QVariantList& values = {});
    // Returns the number of rows the statement changed.
    qint64 Execute(const QString& sql, const QVariantList& values = {});

private:
    struct Statement;
    TReferenceConnectionParams params_;
    void* mysql_ = nullptr;
};
