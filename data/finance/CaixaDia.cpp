/*
 * Finds, locks and, when asked, opens the cash day of a company, user and date, posts movements
 * into it, and builds the SQL that adds up a day. A posting takes the day through Bloqueia first
 * and calls InsereMovimento in the same transaction, because the row lock ends with it. The day
 * search and the movement insert run through Comando, which keeps prepared statements in a
 * mutex-guarded map by transaction number, so a series of postings prepares its SQL once. Database
 * failures pass through falha, which tells lock conflicts from other errors.
 */
#include "data/finance/CaixaDia.h"
#include "data/ErroBanco.h"

#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <map>

#include "data/Transacao.h"
#include "data/sales/PagamentoSemTroco.h"

namespace caixa_dia {

// Prefers the database's own message and falls back to Qt's combined text when the driver gives
// none.
QString textoErro(const QSqlError& e)
{
    const QString t = e.databaseText().trimmed();
    return t.isEmpty() ? e.text().trimmed() : t;
}

// Reads the last error of the query, so it must run before the query is used again. EConflito
// derives from EDatabaseError: a caller that wants to retry has to catch it first.
[[noreturn]] void falha(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    const QString texto = textoErro(e);
    if (CaixaDia::EhConflito(texto, e.nativeErrorCode())) throw CaixaDia::EConflito(texto, e.nativeErrorCode());
    throw EDatabaseError(texto, e.nativeErrorCode());
}

// Runs a statement with its values; raises on failure.
void executa(QSqlQuery& q, const QString& sql, const QVariantList& valores)
{
    // Set before preparing, as Qt asks; rows can then only be read forwards, which spares caching
    // them.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) falha(q);
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) falha(q);
}

// Statements prepared for a transaction, by its number, dropped when it ends.
QMutex mutexComandos;
// Outer key is the transaction number, inner key the SQL text. The map is allocated once and not
// deleted, so no statement is destroyed during static destruction at exit. Callers hold
// mutexComandos while they touch it.
std::map<quint64, std::map<QString, std::unique_ptr<QSqlQuery>>>& comandos()
{
    static auto* m = new std::map<quint64, std::map<QString, std::unique_ptr<QSqlQuery>>>;
    return *m;
}

// The first day (lowest identifier) of company, user and date, every such row locked.
bool procuraDia(QSqlDatabase& db, int idEmpresa, int idUsuario, const QDate& dia, CaixaDia::Estado& estado)
{
    // Bloqueia may run this search up to three times; inside a TTransacao the later runs reuse the
    // prepared statement.
    CaixaDia::Comando c(db, QStringLiteral("select ID, FECHADO from CAIXA where ID_EMPRESA = ? and ID_USUARIO = ? "
                                           "and DATA = ? order by ID with lock"));
    c.Executa({idEmpresa, idUsuario, dia});
    QSqlQuery& q = c.query();
    bool achou = false;
    // Every row is fetched, so that each one of an older database's duplicates is locked.
    while (q.next()) {
        if (achou) continue;
        achou = true;
        estado.id = q.value(0).toInt();
        // Only "S" means closed; null or other text counts as open. Trimming allows for a padded
        // column.
        estado.situacao = q.value(1).toString().trimmed() == QLatin1String("S") ? CaixaDia::Situacao::Fechado
                                                                                : CaixaDia::Situacao::Aberto;
    }
    // next() returns false both at the end and on a failed fetch. Without this check a row held by
    // another station would pass for a missing day, and Bloqueia would go on to open a second one.
    if (q.lastError().isValid()) falha(q);
    q.finish();
    return achou;
}

// Locks the row every opening of this user's days goes through: the user's own row, or
// the company's when the user has none.
void bloqueiaAbertura(QSqlDatabase& db, int idEmpresa, int idUsuario)
{
    // The lock is taken as the row is fetched: a row another station holds fails the fetch.
    QSqlQuery q(db);
    executa(q, QStringLiteral("select PKIDUSUARIO from USUARIO where PKIDUSUARIO = ? with lock"), {idUsuario});
    // With the user's row held, the company's is left alone, so openings for other users who have
    // their own row do not meet this lock.
    if (q.next()) return;
    if (q.lastError().isValid()) falha(q);
    QSqlQuery e(db);
    executa(e, QStringLiteral("select ID from EMPRESA where ID = ? with lock"), {idEmpresa});
    if (!e.next() && e.lastError().isValid()) falha(e);
}

}  // namespace caixa_dia

namespace CaixaDia {

// Borrows a shared statement when the connection has a transaction number, and owns a private one
// when the number is 0. Two live objects with the same SQL in one transaction share one cursor, so
// finish reading the first before executing the second. A borrowed statement must not be used
// after the transaction ends.
Comando::Comando(QSqlDatabase db, const QString& sql)
{
    const quint64 serie = TTransacao::Serie(db);
    if (serie != 0) {
        QMutexLocker lock(&caixa_dia::mutexComandos);
        auto& porSerie = caixa_dia::comandos();
        auto it = porSerie.find(serie);
        if (it == porSerie.end()) {
            it = porSerie.emplace(serie, std::map<QString, std::unique_ptr<QSqlQuery>>()).first;
            // Dropped while the connection is still open, when the transaction ends.
            TTransacao::AoTerminar(db, [serie] {
                // Declared outside the locked block, so the statements are destroyed after the
                // mutex is released.
                std::map<QString, std::unique_ptr<QSqlQuery>> fim;
                {
                    QMutexLocker l(&caixa_dia::mutexComandos);
                    auto f = caixa_dia::comandos().find(serie);
                    if (f == caixa_dia::comandos().end()) return;
                    fim = std::move(f->second);
                    caixa_dia::comandos().erase(f);
                }
            });
        }
        auto& porTexto = it->second;
        auto c = porTexto.find(sql);
        if (c != porTexto.end()) {
            q_ = c->second.get();
            return;
        }
        auto novo = std::make_unique<QSqlQuery>(db);
        novo->setForwardOnly(true);
        // A failed prepare throws before the statement enters the map, which therefore holds only
        // statements ready to run.
        if (!novo->prepare(sql)) caixa_dia::falha(*novo);
        q_ = novo.get();
        porTexto.emplace(sql, std::move(novo));
        return;
    }
    proprio_ = std::make_unique<QSqlQuery>(db);
    proprio_->setForwardOnly(true);
    if (!proprio_->prepare(sql)) caixa_dia::falha(*proprio_);
    q_ = proprio_.get();
}

Comando::~Comando()
{
    // A shared statement outlives this object, so only its cursor is closed and its preparation is
    // kept; a private one goes with its owner.
    if (q_ && !proprio_) q_->finish();
}

void Comando::Executa(const QVariantList& valores)
{
    // Binding by position overwrites the values a shared statement kept from its previous run. The
    // list needs one value per placeholder, in the order of the SQL.
    for (int i = 0; i < valores.size(); ++i) q_->bindValue(i, valores[i]);
    if (!q_->exec()) caixa_dia::falha(*q_);
}

bool EhConflito(const QString& textoErro, const QString& codigoNativo)
{
    return ErroBanco::EhConflito(textoErro, codigoNativo);
}

// Searches, takes the opening lock only when no day was found, then searches again before
// inserting. If stations A and B both find no day for one user, the lock lets one insert at a
// time, and the second search is there to find the day the other has opened.
Estado Bloqueia(QSqlDatabase db, int idEmpresa, int idUsuario, const QDate& dia, bool abrirAutomatico,
                const QTime& horaAbertura)
{
    Estado estado;
    if (caixa_dia::procuraDia(db, idEmpresa, idUsuario, dia, estado)) return estado;
    if (!abrirAutomatico) return estado;

    caixa_dia::bloqueiaAbertura(db, idEmpresa, idUsuario);
    // Another station may have opened it before we held the lock.
    if (caixa_dia::procuraDia(db, idEmpresa, idUsuario, dia, estado)) return estado;

    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString sql = QStringLiteral(
        "insert into CAIXA (ID_EMPRESA, ID_USUARIO, DATA, HORA_ABERTURA, TIPO_CAIXA, MOEDA, DINHEIRO, CHEQUE_AVISTA, "
        "SALDO_INICIAL, SALDO_FINAL, CREDITO_MOVIMENTO, DEBITO_MOVIMENTO, FATURAMENTO_DINHEIRO, DIFERENCA, FECHADO) "
        "values (?, ?, ?, ?, 'T', 0, 0, 0, 0, 0, 0, 0, 0, 0, 'N') returning ID");
    if (!q.prepare(sql)) caixa_dia::falha(q);
    for (const QVariant& v : QVariantList{idEmpresa, idUsuario, dia, horaAbertura}) q.addBindValue(v);
    if (!q.exec()) {
        const QSqlError e = q.lastError();
        // A conflict is thrown, since the whole unit may succeed in a new transaction; another
        // insert error is returned as FalhaAbertura with its text, for the caller to handle.
        if (EhConflito(caixa_dia::textoErro(e), e.nativeErrorCode())) caixa_dia::falha(q);
        estado.situacao = Situacao::FalhaAbertura;
        estado.erro = caixa_dia::textoErro(e);
        return estado;
    }
    // The new identifier arrives as a row of the insert; if none comes, the day is looked up by
    // its key instead.
    if (q.next()) {
        estado.id = q.value(0).toInt();
    } else if (!caixa_dia::procuraDia(db, idEmpresa, idUsuario, dia, estado)) {
        estado.situacao = Situacao::FalhaAbertura;
        return estado;
    }
    estado.situacao = Situacao::Aberto;
    estado.abertoAgora = true;
    return estado;
}

// Without a lock the answer is only a forecast: the day may be closed before the posting, which
// must still go by what Bloqueia reports.
bool AceitaMovimento(QSqlDatabase db, int idEmpresa, int idUsuario, const QDate& dia, bool abrirAutomatico)
{
    // The day a unit would take: the first of company, user and date by identifier.
    QSqlQuery q(db);
    caixa_dia::executa(q, QStringLiteral("select FECHADO from CAIXA where ID_EMPRESA = ? and ID_USUARIO = ? and DATA = ? order by ID"),
                       {idEmpresa, idUsuario, dia});
    if (q.next()) return q.value(0).toString().trimmed() != QLatin1String("S");
    if (q.lastError().isValid() && q.lastError().type() != QSqlError::NoError) caixa_dia::falha(q);
    return abrirAutomatico;
}

// The company is part of the condition, so a day of another company comes back with existe false,
// just like an unknown identifier.
Dia BloqueiaPorID(QSqlDatabase db, int idEmpresa, int idCaixa)
{
    Dia d;
    QSqlQuery q(db);
    caixa_dia::executa(q, QStringLiteral("select FECHADO, ID_USUARIO from CAIXA where ID = ? and ID_EMPRESA = ? with lock"),
                       {idCaixa, idEmpresa});
    if (q.next()) {
        d.existe = true;
        d.fechado = q.value(0).toString().trimmed() == QLatin1String("S");
        d.idUsuario = q.value(1).toInt();
    } else if (q.lastError().isValid()) {
        caixa_dia::falha(q);
    }
    return d;
}

}  // namespace CaixaDia

namespace CaixaDia {

int InsereMovimento(QSqlDatabase db, int idEmpresaTerminal, int idEmpresa, int idCaixa, int idPlanoConta,
                    const QDateTime& dataHora, const QString& descricao, const QString& documento, const QString& tipoCD,
                    const QString& credito, const QString& debito)
{
    QString d = descricao.left(50);
    // Qt binds a null string as SQL NULL; this stores a missing description as empty text, while a
    // missing document stays NULL.
    if (d.isNull()) d = QLatin1String("");
    // The terminal's company is bound first because its placeholder sits inside the ID expression.
    // A missing terminal row counts as 0: with 42 as the next generator value, TIPO_CONEXAO 1
    // gives -42, and 0 or no row gives 42.
    Comando insere(db, QStringLiteral("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DATA_HORA, DESCRICAO, "
                                      "NUM_DOCUMENTO, TIPO, VALOR_CREDITO, VALOR_DEBITO) values (gen_id(GEN_CAIXA_MOVIMENTO_ID, 1) * "
                                      "(case when coalesce((select TIPO_CONEXAO from PDV where ID = 1 and ID_EMPRESA = ?), 0) >= 1 "
                                      "then -1 else 1 end), ?, ?, ?, ?, ?, ?, ?, ?, ?) returning ID"));
    insere.Executa({idEmpresaTerminal, idEmpresa, idCaixa, idPlanoConta, dataHora, d,
                    documento.isNull() ? QVariant() : QVariant(documento.left(40)), tipoCD, credito, debito});
    QSqlQuery& q = insere.query();
    if (!q.next()) throw EDatabaseError(QStringLiteral("O movimento do caixa não devolveu seu identificador."));
    const int id = q.value(0).toInt();
    q.finish();
    return id;
}

}  // namespace CaixaDia

namespace CaixaDia {

QString CondicaoVendas(const QString& empresa, const QString& usuario, const QString& data, bool incluirCanceladosPDV)
{
    // All three texts are replaced in one call, so a percent marker inside one of them is not
    // replaced in turn.
    QString c = QStringLiteral("CF.ID_EMPRESA = %1 and CF.ID_USUARIO = %2 and CF.DT_CAIXA = %3 and CF.VALIDADO = 'S'")
                    .arg(empresa, usuario, data);
    if (!incluirCanceladosPDV) c += QStringLiteral(" and CF.PDV_CANCELADO = 'N'");
    return c;
}

QString CondicaoRecebimentos(const QString& empresa, const QString& usuario, const QString& data)
{
    return QStringLiteral("PG.ID_EMPRESA = %1 and PG.ID_USUARIO = %2 and PG.DT_PAGAMENTO = %3").arg(empresa, usuario, data);
}

// The change is summed in a subselect of its own because the payment join repeats a coupon for
// each of its payments. A sale of 100 paid with 60 and 50 has 10 of change; taking it off per
// joined row would subtract 20.
QString SomasDoDia(const QString& empresa, const QString& caixa, const QString& usuario, const QString& data)
{
    // Sums as text, so that no value passes through binary floating point.
    auto soma = [](const QString& e) { return QStringLiteral("cast(coalesce(sum(") + e + QStringLiteral("), 0) as varchar(32))"); };
    return QStringLiteral("(select ") + soma(QStringLiteral("M.VALOR_CREDITO"))
           + QStringLiteral(" from CAIXA_MOVIMENTO M where M.ID_EMPRESA = %1 and M.ID_CAIXA = %2), (select ").arg(empresa, caixa)
           + soma(QStringLiteral("M.VALOR_DEBITO"))
           + QStringLiteral(" from CAIXA_MOVIMENTO M where M.ID_EMPRESA = %1 and M.ID_CAIXA = %2), (select ").arg(empresa, caixa)
           + QStringLiteral("cast(coalesce(sum(P.VALOR), 0) - coalesce((select sum(")
           + PagamentoSemTroco::TrocoDaGaveta(QStringLiteral("CF")) + QStringLiteral(") from CUPOMFISCAL CF where ")
           + CondicaoVendas(empresa, usuario, data, false)
           + QStringLiteral("), 0) as varchar(32)) from CUPOMFISCAL CF join CUPOMPAGAMENTO P on P.IDCUPOM = CF.IDCUPOM and "
                            "P.ID_EMPRESA = CF.ID_EMPRESA join TIPOPAGAMENTO T on T.ID = P.ID_TIPOPAGAMENTO where ")
           + CondicaoVendas(empresa, usuario, data, false) + QStringLiteral(" and T.SOMAR_CAIXA = 'S'), (select ")
           + soma(QStringLiteral("PG.VALOR"))
           + QStringLiteral(" from LANCAMENTO_A_RECEBER_PG PG join LANCAMENTO_A_RECEBER L on L.ID = PG.ID_LANCAMENTO_A_RECEBER "
                            "and L.ID_EMPRESA = PG.ID_EMPRESA join TIPOPAGAMENTO T on T.ID = PG.ID_TIPO_PAGAMENTO where ")
           + CondicaoRecebimentos(empresa, usuario, data) + QStringLiteral(" and T.SOMAR_CAIXA = 'S')");
}

}  // namespace CaixaDia
