// Another station's statements that do not wait: run on an open connection in a transaction of
// their own that gives up at once on a row some other transaction holds (NO WAIT), instead of
// waiting for it as the driver's transactions do. A test uses it to show that an operation
// holds no lock while it waits for its user; the statements commit together or not at all.
#pragma once

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ibase.h>

namespace korva::test {

// The database's text of the failure, empty when every statement ran and was committed.
inline QString ExecutaSemEspera(const QSqlDatabase& db, const QStringList& sqls)
{
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || !h.constData()) return QStringLiteral("conexão sem handle do Firebird");
    isc_db_handle banco = *static_cast<const isc_db_handle*>(h.constData());
    static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait};
    ISC_STATUS_ARRAY status;
    const auto texto = [&status] {
        QStringList partes;
        const ISC_STATUS* p = status;
        char buf[512];
        while (fb_interpret(buf, sizeof buf, &p)) partes << QString::fromUtf8(buf);
        return partes.join(QLatin1Char(' '));
    };
    isc_tr_handle tr = 0;
    if (isc_start_transaction(status, &tr, 1, &banco, short(sizeof tpb), tpb)) return texto();
    for (const QString& sql : sqls) {
        const QByteArray s = sql.toUtf8();
        if (isc_dsql_execute_immediate(status, &banco, &tr, 0, s.constData(), SQL_DIALECT_V6, nullptr)) {
            const QString erro = texto();
            ISC_STATUS_ARRAY outro;
            isc_rollback_transaction(outro, &tr);
            return erro;
        }
    }
    if (isc_commit_transaction(status, &tr)) {
        const QString erro = texto();
        ISC_STATUS_ARRAY outro;
        isc_rollback_transaction(outro, &tr);
        return erro;
    }
    return QString();
}

}  // namespace korva::test
