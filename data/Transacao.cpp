#include "data/Transacao.h"

#include <QHash>
#include <QMutex>
#include <QSqlError>
#include <QThread>
#include <map>
#include <memory>
#include <vector>

#include "data/uDMServer.h"
#include "platform/Exceptions.h"

namespace transacao_estado {
struct Estado {
    int nivel = 0;
    bool desfeita = false;  // an inner transaction rolled back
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
