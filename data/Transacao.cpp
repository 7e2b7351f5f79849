#include "data/Transacao.h"
#include "data/LeituraConfirmada.h"

#include <QHash>
#include <QMutex>
#include <QSqlError>
#include <QThread>
#include <cstdarg>
#include <ibase.h>
#include <map>
#include <memory>
#include <vector>

#include "data/uDMServer.h"
#include "platform/Exceptions.h"

namespace transacao_estado {
struct Estado {
    int nivel = 0;
    bool desfeita = false;  // an inner transaction rolled back
    bool perdida = false;   // its attachment went away
    quint64 serie = 0;      // the outermost transaction's number
    std::vector<std::function<void()>> aoTerminar;
    // The statements prepared for it, by their text.
    std::shared_ptr<std::map<QString, std::unique_ptr<QSqlQuery>>> preparadas;
};
QMutex mutex;
quint64 ultimaSerie = 0;
QHash<QString, Estado>& estados()
{
    static QHash<QString, Estado> s;
    return s;
}
// One entry per connection and thread (Qt connections belong to one thread).
QString chave(const QSqlDatabase& db)
{
    return db.connectionName() + QLatin1Char('@') + QString::number(quintptr(QThread::currentThreadId()));
}
// Runs what was to run at the end of a transaction; a failure there changes nothing of it.
void termina(const std::vector<std::function<void()>>& fim)
{
    for (const auto& f : fim) {
        try {
            f();
        } catch (...) {
        }
    }
}
}  // namespace transacao_estado

// ------------------------------------------------------------ reading statements

namespace transacao_leitura {
// Set while a reading statement prepares: the transaction the database driver starts for
// it then reads committed data only, instead of taking the server's default snapshot, which
// a statement kept for a long time would go on reading.
thread_local bool emPreparo = false;
thread_local bool aplicada = false;  // the reading transaction was started for it
const char kLeituraConfirmada[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                   isc_tpb_nowait};
// One database of a transaction, as the client library's vector holds it.
struct BancoDaTransacao {
    isc_db_handle* banco;
    int tamanho;
    const char* parametros;
};
using Leituras = std::map<QString, std::unique_ptr<QSqlQuery>>;
// By connection and thread (chave), the statements kept for them.
std::map<QString, Leituras>& leituras()
{
    static std::map<QString, Leituras> s;
    return s;
}
}  // namespace transacao_leitura

// Counts a failure of an attachment that is gone (see PerdasDeConexao in DatabaseFile.h).
ISC_STATUS korvaNotaPerdaDeConexao(ISC_STATUS r, const ISC_STATUS* status);

// Every transaction start of the process passes here (the executable exports this symbol,
// as it does the attach routine): it goes on unchanged to the client library, except the
// one a reading statement's preparation starts with no parameters of its own.
extern "C" ISC_STATUS ISC_EXPORT_VARARG isc_start_transaction(ISC_STATUS* status, isc_tr_handle* transacao, short count, ...)
{
    using namespace transacao_leitura;
    std::vector<BancoDaTransacao> bancos(count > 0 ? size_t(count) : 0);
    va_list args;
    va_start(args, count);
    for (BancoDaTransacao& b : bancos) {
        b.banco = va_arg(args, isc_db_handle*);
        b.tamanho = va_arg(args, int);
        b.parametros = va_arg(args, const char*);
    }
    va_end(args);
    if (emPreparo && bancos.size() == 1 && bancos[0].tamanho == 0) {
        bancos[0].parametros = kLeituraConfirmada;
        bancos[0].tamanho = int(sizeof kLeituraConfirmada);
        aplicada = true;
    }
    return korvaNotaPerdaDeConexao(isc_start_multiple(status, transacao, count, bancos.data()), status);
}

using namespace transacao_estado;

TTransacao::TTransacao(TDMServer* server)
{
    TDMServer* s = server ? server : DMServer;
    if (!s) throw EKorva(QStringLiteral("Conexão com o banco de dados não disponível."));
    db_ = s->Conexao();
    begin();
}

TTransacao::TTransacao(QSqlDatabase db) : db_(std::move(db)) { begin(); }

void TTransacao::begin()
{
    key_ = chave(db_);
    QMutexLocker lock(&mutex);
    Estado& e = estados()[key_];
    if (e.nivel == 0) {
        if (!db_.transaction()) {
            const QString err = db_.lastError().text();
            estados().remove(key_);
            throw EDatabaseError(QStringLiteral("Não foi possível iniciar a transação: ") + err);
        }
        outer_ = true;
        e.desfeita = false;
        e.serie = ++ultimaSerie;
        e.aoTerminar.clear();
    }
    ++e.nivel;
}

TTransacao::~TTransacao()
{
    if (!done_) {
        try {
            Rollback();
        } catch (...) {
        }
    }
}

void TTransacao::Commit()
{
    if (done_) return;
    done_ = true;
    QMutexLocker lock(&mutex);
    Estado& e = estados()[key_];
    --e.nivel;
    if (e.perdida) {
        if (outer_) estados().remove(key_);
        if (outer_) throw EDatabaseError(TextoTransacaoPerdida());
        return;
    }
    if (!outer_) return;
    const bool desfeita = e.desfeita;
    const auto fim = std::move(e.aoTerminar);
    estados().remove(key_);
    lock.unlock();
    struct Termina {
        const std::vector<std::function<void()>>& fim;
        ~Termina() { transacao_estado::termina(fim); }
    } termina{fim};
    if (desfeita) {
        db_.rollback();
        throw EDatabaseError(QStringLiteral("A operação foi desfeita: uma de suas etapas falhou."));
    }
    if (!db_.commit()) {
        const QString err = db_.lastError().text();
        db_.rollback();
        throw EDatabaseError(QStringLiteral("Não foi possível gravar a transação: ") + err);
    }
}

void TTransacao::Rollback()
{
    if (done_) return;
    done_ = true;
    QMutexLocker lock(&mutex);
    Estado& e = estados()[key_];
    --e.nivel;
    if (e.perdida) {
        // Nothing of it is left on the server to roll back.
        if (outer_) estados().remove(key_);
        return;
    }
    if (!outer_) {
        e.desfeita = true;
        return;
    }
    const auto fim = std::move(e.aoTerminar);
    estados().remove(key_);
    lock.unlock();
    db_.rollback();
    termina(fim);
}

bool TTransacao::Perdida(const QSqlDatabase& db)
{
    QMutexLocker lock(&mutex);
    auto it = estados().find(chave(db));
    if (it == estados().end() || it->nivel <= 0) return false;
    it->perdida = true;
    const auto fim = std::move(it->aoTerminar);
    it->aoTerminar.clear();
    lock.unlock();
    termina(fim);
    return true;
}

bool TTransacao::EstaPerdida(const QSqlDatabase& db)
{
    QMutexLocker lock(&mutex);
    auto it = estados().constFind(chave(db));
    return it != estados().constEnd() && it->nivel > 0 && it->perdida;
}

QString TTransacao::TextoTransacaoPerdida()
{
    return QStringLiteral("A conexão com o banco de dados foi perdida e refeita: a operação em andamento não foi gravada.\n"
                          "O que foi digitado continua na tela; confira e grave novamente.");
}

bool TTransacao::Ativa(const QSqlDatabase& db)
{
    QMutexLocker lock(&mutex);
    auto it = estados().constFind(chave(db));
    return it != estados().constEnd() && it->nivel > 0;
}

quint64 TTransacao::Serie(const QSqlDatabase& db)
{
    QMutexLocker lock(&mutex);
    auto it = estados().constFind(chave(db));
    return it != estados().constEnd() && it->nivel > 0 ? it->serie : 0;
}

bool TTransacao::AoTerminar(const QSqlDatabase& db, std::function<void()> fim)
{
    QMutexLocker lock(&mutex);
    auto it = estados().find(chave(db));
    if (it == estados().end() || it->nivel <= 0) return false;
    it->aoTerminar.push_back(std::move(fim));
    return true;
}

QSqlQuery* TTransacao::Preparada(const QSqlDatabase& db, const QString& sql)
{
    std::shared_ptr<std::map<QString, std::unique_ptr<QSqlQuery>>> mapa;
    {
        QMutexLocker lock(&mutex);
        auto it = estados().find(chave(db));
        if (it == estados().end() || it->nivel <= 0) return nullptr;
        if (!it->preparadas) {
            it->preparadas = std::make_shared<std::map<QString, std::unique_ptr<QSqlQuery>>>();
            // Freed while the connection is still open, when the transaction ends.
            std::weak_ptr<std::map<QString, std::unique_ptr<QSqlQuery>>> fraco = it->preparadas;
            it->aoTerminar.push_back([fraco] {
                if (auto m = fraco.lock()) m->clear();
            });
        }
        mapa = it->preparadas;
    }
    auto c = mapa->find(sql);
    if (c != mapa->end()) return c->second.get();
    auto q = std::make_unique<QSqlQuery>(db);
    q->setForwardOnly(true);
    q->setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q->prepare(sql)) return nullptr;
    QSqlQuery* p = q.get();
    mapa->emplace(sql, std::move(q));
    return p;
}

QSqlQuery* leitura_confirmada::Leitura(const QSqlDatabase& db, const QString& sql)
{
    using namespace transacao_leitura;
    const QString key = chave(db);
    {
        QMutexLocker lock(&mutex);
        auto it = estados().constFind(key);
        if (it != estados().constEnd() && it->nivel > 0) return nullptr;
        auto l = leituras().find(key);
        if (l != leituras().end()) {
            auto c = l->second.find(sql);
            if (c != l->second.end()) return c->second.get();
        }
    }
    auto q = std::make_unique<QSqlQuery>(db);
    q->setForwardOnly(true);
    q->setNumericalPrecisionPolicy(QSql::HighPrecision);
    emPreparo = true;
    aplicada = false;
    const bool ok = q->prepare(sql);
    emPreparo = false;
    // Prepared in a transaction of the connection's (begun without this class), it would
    // end with it: not kept.
    if (!ok || !aplicada) return nullptr;
    QMutexLocker lock(&mutex);
    return leituras()[key].try_emplace(sql, std::move(q)).first->second.get();
}

void leitura_confirmada::Libera(const QString& connectionName)
{
    using namespace transacao_leitura;
    const QString prefixo = connectionName + QLatin1Char('@');
    std::vector<Leituras> liberadas;
    {
        QMutexLocker lock(&mutex);
        for (auto it = leituras().begin(); it != leituras().end();) {
            if (it->first.startsWith(prefixo)) {
                liberadas.push_back(std::move(it->second));
                it = leituras().erase(it);
            } else {
                ++it;
            }
        }
    }
}
