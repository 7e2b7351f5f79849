/*
 * Turns dataset records into audit text and writes it as rows of LOG on the main connection. The
 * text builders take the field values through one masking step, so a password never reaches the
 * text. The writers share a single insert and differ in two things: whether the company's setting
 * can switch them off, and whether a failure is shown, raised or returned as false. The same table
 * is read back by period, with its action codes turned into words.
 */
#include "data/uLog.h"

#include "data/SqlParametros.h"
#include "data/ConfiguracoesGerais.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/Transacao.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/Exceptions.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QSqlError>
#include <QSqlQuery>
#include <sys/statvfs.h>

namespace {

// While one of these is empty, the machine itself is read; once set, its result replaces that
// reading.
std::function<QString()> ipOverride, serialOverride;

QString valueText(TField& f)
{
    return CampoSigiloso(f.FieldName()) ? QString::fromLatin1(kValorSigiloso) : f.AsString();
}

} // namespace

// The name alone decides, in any case. SENHA counts anywhere in it, but PWD only as the whole name
// or after an underscore: "web_pwd" is masked, "PWDX" is not.
bool CampoSigiloso(const QString& fieldName)
{
    const QString n = fieldName.toUpper();
    return n.contains(QLatin1String("SENHA")) || n.contains(QLatin1String("PASSWORD"))
        || n.contains(QLatin1String("PASSWD")) || n == QLatin1String("PWD") || n.endsWith(QLatin1String("_PWD"));
}

// Only field 0 is written, so the dataset must have its key first: a key ID of 42 gives "ID
// Inseridos: ID:42".
QString TextoLogInsercao(TClientDataSet& ds)
{
    if (ds.FieldCount() == 0) return QStringLiteral("ID Inseridos: ");
    TField& f = ds.Fields(0);
    return QStringLiteral("ID Inseridos: ") + f.FieldName() + ':' + valueText(f);
}

// Lists the new value of each changed field and leaves the old one out: NOME going from Ana to Bia
// gives | NOME:"Bia". The result is empty when no listed field changed.
QString TextoLogCamposAlterados(TClientDataSet& ds)
{
    QString out;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        TField& f = ds.Fields(i);
        if (f.Calculated()) continue;
        switch (f.DataType()) {
        case TFieldType::ftString: case TFieldType::ftInteger: case TFieldType::ftDate: case TFieldType::ftDateTime:
            break;
        default:
            continue;  // decimals, Booleans, memos and the rest are not listed
        }
        const QVariant nv = f.Value(), ov = f.OldValue();
        // An invalid variant counts as null too. Null on both sides is no change, while null
        // against a value, even an empty text, is one.
        const bool nNull = !nv.isValid() || nv.isNull(), oNull = !ov.isValid() || ov.isNull();
        if (nNull && oNull) continue;
        // The old value passes through the field's Coerce first, so a mere difference of
        // representation is not logged as a change.
        if (!nNull && !oNull && f.Coerce(ov) == nv) continue;
        out += QStringLiteral("| ") + f.FieldName() + QStringLiteral(":\"") + valueText(f) + '"';
    }
    return out;
}

// Unlike the text of an update, this takes every field, calculated ones and decimals included,
// whether changed or not.
QString TextoLogExclusao(TClientDataSet& ds)
{
    QString out;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        TField& f = ds.Fields(i);
        out += f.FieldName() + ':' + valueText(f) + QStringLiteral(" | ");
    }
    return out;
}

QString TabelaLog(const TClientDataSet& ds)
{
    // Drops a three-letter prefix, whatever it is: "cdsCliente" gives "Cliente". A name of three
    // letters or fewer gives an empty text.
    return ds.Name().mid(3).left(30);
}

// Takes the first IPv4 address found on an interface that is up and not loopback, so with several
// network cards the system's order decides. Empty when there is none.
QString IPLocalLog()
{
    if (ipOverride) return ipOverride();
    for (const QNetworkInterface& nif : QNetworkInterface::allInterfaces()) {
        const auto flags = nif.flags();
        if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack)) continue;
        for (const QNetworkAddressEntry& e : nif.addressEntries()) {
            const QHostAddress a = e.ip();
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
                const quint32 v = a.toIPv4Address();
                return QStringLiteral("%1.%2.%3.%4").arg(v >> 24).arg((v >> 16) & 0xFF).arg((v >> 8) & 0xFF).arg(v & 0xFF);
            }
        }
    }
    return QString();
}

QString SerialVolumeLog()
{
    if (serialOverride) return serialOverride();
    // The file-system identifier of the root volume, as eight hexadecimal digits.
    struct statvfs st {};
    if (statvfs("/", &st) != 0) return QString();
    // Only the low 32 bits are kept, padded with zeros: 0x1A2B becomes "00001A2B".
    const quint32 id = quint32(quint64(st.f_fsid) & 0xFFFFFFFFu);
    return QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0')).toUpper();
}

// An empty function brings back the real reading. Within a transaction whose log rows already
// began on this thread, the values read earlier stay in use.
void SetLogMachineData(std::function<QString()> ip, std::function<QString()> serial)
{
    ipOverride = std::move(ip);
    serialOverride = std::move(serial);
}

namespace {

// Whether the current company keeps the audit log (its general settings loaded again when
// the company changed since the last load).
bool logLigado(TClientDataSet* gerais)
{
    ConfigGerais::DataSet();
    if (!gerais->Active() || gerais->IsEmpty()) return false;
    TField* salvar = gerais->FindField(QStringLiteral("SALVAR_LOG"));
    // A missing field, or any value other than exactly "S", leaves the log off.
    return salvar && salvar->AsString() == QLatin1String("S");
}

// One row of LOG on the main connection; raises EDatabaseError when it could not be written.
void insereLog(TDMServer* server, int idEmpresa, int pID_Usuario, const QString& pAcao, const QString& pTabela,
               const QDateTime& pDataHora, const QString& pCamposAlterados)
{
    const QString sql = QStringLiteral(
        " INSERT INTO LOG (ID_USUARIO,ACAO,TABELA,DATAHORA,CAMPOS,IP,SERIEHD,ID_EMPRESA)  Values(?,?,?,?,?,?,?,?) ");
    QSqlQuery proprio(server->Conexao());
    // Inside a transaction the insert is prepared once for it (a batch writes many).
    QSqlQuery* preparada = TTransacao::Preparada(server->Conexao(), sql);
    QSqlQuery& q = preparada ? *preparada : proprio;
    // Prefers the database's own text and falls back to the general one; the native code goes
    // along for callers that test it.
    auto fail = [&q] {
        const QSqlError e = q.lastError();
        throw EDatabaseError(e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText().trimmed(),
                             e.nativeErrorCode());
    };
    if (!preparada && !q.prepare(sql)) fail();
    // The station's address and volume, read once per transaction.
    static thread_local quint64 serieMaquina = 0;
    static thread_local QString ip, serial;
    const quint64 serie = TTransacao::Serie(server->Conexao());
    // Serial 0 never matches, so the station is then read again for each row. The cache belongs to
    // the thread and needs no lock.
    if (serie == 0 || serie != serieMaquina) {
        // Fifteen characters hold the longest dotted IPv4 address.
        ip = IPLocalLog().left(15);
        serial = SerialVolumeLog().left(30);
        serieMaquina = serie;
    }
    // Bound by position: the order must stay that of the column list in the insert.
    const QVariantList valores = {pID_Usuario, pAcao, pTabela.left(30), pDataHora, pCamposAlterados, ip, serial,
                                  idEmpresa};
    for (int i = 0; i < valores.size(); ++i) q.bindValue(i, valores[i]);
    if (!q.exec()) fail();
}

}  // namespace

// False means either that the log is off or that the insert failed; only the failure shows a
// message.
bool TDMClient::ExecutaSQLLog(int pID_Usuario, const QString& pAcao, const QString& pTabela, const QDateTime& pDataHora,
                              const QString& pCamposAlterados)
{
    if (!logLigado(cdsConfiguracoesGerais)) return false;
    HourglassCursor cursor;
    try {
        insereLog(server_, idEmpresa_DM, pID_Usuario, pAcao, pTabela, pDataHora, pCamposAlterados);
        return true;
    } catch (const EKorva& e) {
        // Restored before the message, which would otherwise wait for the user under the
        // hourglass.
        cursor.restore();
        MostraErroSQL(QStringLiteral("Script SQL Log"), e.message());
    }
    return false;
}

// A failed insert is raised to the caller with its native code kept, not shown here; a log
// switched off returns silently.
void GravaLogDaUnidade(int pID_Usuario, const QString& pAcao, const QString& pTabela, const QDateTime& pDataHora,
                       const QString& pCamposAlterados)
{
    if (!DMClient || !logLigado(DMClient->cdsConfiguracoesGerais)) return;
    HourglassCursor cursor;
    try {
        insereLog(DMServer, DMClient->idEmpresa_DM, pID_Usuario, pAcao, pTabela, pDataHora, pCamposAlterados);
    } catch (const EDatabaseError& e) {
        throw EDatabaseError(QStringLiteral("O registro de auditoria não pôde ser gravado.\n") + e.message(), e.nativeCode());
    }
}

// Does not consult the setting, so the row is written even with the log off, and a missing data
// module is an error rather than a silent return.
void GravaLogDaChaveDoLog(int pID_Usuario, const QString& pAcao, const QString& pTabela, const QDateTime& pDataHora,
                          const QString& pCamposAlterados)
{
    if (!DMClient || !DMServer) throw EDatabaseError(QStringLiteral("Sem conexão com o banco de dados."));
    try {
        insereLog(DMServer, DMClient->idEmpresa_DM, pID_Usuario, pAcao, pTabela, pDataHora, pCamposAlterados);
    } catch (const EDatabaseError& e) {
        throw EDatabaseError(QStringLiteral("O registro de auditoria não pôde ser gravado.\n") + e.message(), e.nativeCode());
    }
}

// The company comes from the caller, so this works without DMClient. The setting is not consulted,
// and a failed insert only returns false.
bool GravaLogFalhaSenha(int idEmpresa, int idUsuario, const QString& tabela, const QString& texto)
{
    if (!DMServer) return false;
    try {
        insereLog(DMServer, idEmpresa, idUsuario, QStringLiteral("F"), tabela, Clock::Now(), texto);
        return true;
    } catch (const EKorva&) {
        return false;
    }
}

// Spaces and case are ignored, so " u " reads as an update; an unknown code gives an empty text.
QString TextoAcaoLog(const QString& acao)
{
    const QString a = acao.trimmed().toUpper();
    if (a == QLatin1String("I")) return QStringLiteral("Insert/Inserir");
    if (a == QLatin1String("U")) return QStringLiteral("Update/Alterar");
    if (a == QLatin1String("D")) return QStringLiteral("Delete/Excluir");
    if (a == QLatin1String("V")) return QStringLiteral("Validado");
    if (a == QLatin1String("R")) return QStringLiteral("Reabrir");
    if (a == QLatin1String("F")) return QStringLiteral("Falha de Senha");
    return QString();
}

void TDMClient::cdsLogCalcFields(TClientDataSet& DataSet)
{
    TField* acao = DataSet.FindField(QStringLiteral("ACAO"));
    TField* texto = DataSet.FindField(QStringLiteral("xAcao"));
    if (acao && texto) texto->SetAsString(TextoAcaoLog(acao->AsString()));
}

bool TDMClient::LogPeriodo(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp)
{
    TClientDataSet& ds = *cdsLog;
    ds.DisableControls();
    // Re-enables the controls on every way out, an exception included.
    struct Enable { TClientDataSet& d; ~Enable() { d.EnableControls(); } } enable{ds};
    // Whole days, as every period filter: the first minute and the last second included.
    // Without dates (the search by a column) every day counts.
    SqlFragment sql(QString::fromLatin1(kLogSelect) + QStringLiteral(" where "));
    // Both dates are needed: with only one valid, the period is not filtered at all.
    if (pDtInicio.isValid() && pDtFim.isValid())
        sql.append(SqlParametros::PeriodoDias(QStringLiteral("L.DATAHORA"), pDtInicio, pDtFim));
    else
        sql.sql += QStringLiteral("1=1");
    // Follows a complete condition, so a non-empty fragment must begin with its own connective,
    // such as " and ".
    sql.append(pSqlComp);
    // Sorts by the first column of kLogSelect, so reordering that list changes the order of the
    // rows.
    sql.sql += QStringLiteral(" order by 1 desc");
    return Seleciona(ds, sql, QStringLiteral("Log"));
}
