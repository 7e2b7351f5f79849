#include "data/TentativasSenha.h"

#include "data/ErroBanco.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "platform/Exceptions.h"
#include "platform/Clock.h"

#include <QHostInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <optional>

namespace TentativasSenha {

namespace {
std::atomic<int> falhas[2];
std::atomic<int>& contador(Tipo t) { return falhas[t == Tipo::Login ? 0 : 1]; }

// The count table's column holds a login as the login form takes it.
QString chave(const QString& login) { return login.left(12); }

// A statement of the count that the database refused.
struct Recusa {
    bool conflito;  // another station holds the login's row
};

QSqlQuery executa(QSqlDatabase db, const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant& v : valores) q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok) {
        const QSqlError e = q.lastError();
        const QString texto = e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText().trimmed();
        throw Recusa{ErroBanco::EhConflito(texto, e.nativeErrorCode())};
    }
    return q;
}

int leFalhas(QSqlDatabase db, const QString& login)
{
    QSqlQuery q = executa(db, QStringLiteral("select FALHAS from USUARIO_FALHAS_LOGIN where LOGIN = ?"), {chave(login)});
    return q.next() ? q.value(0).toInt() : 0;
}

void gravaLog(Tipo tipo, int idEmpresa, int idUsuario, const QString& login, int n)
{
    const QString estacao = QHostInfo::localHostName();
    const QString texto = tipo == Tipo::Login
        ? QStringLiteral("Senha inválida no login \"%1\" | Estação: %2 | Falhas seguidas: %3").arg(login.left(30), estacao).arg(n)
        : QStringLiteral("Senha Master inválida | Usuário: %1 | Estação: %2 | Falhas seguidas: %3").arg(login.left(50), estacao).arg(n);
    GravaLogFalhaSenha(idEmpresa, idUsuario, tipo == Tipo::Login ? QStringLiteral("LOGIN") : QStringLiteral("SENHA MASTER"), texto);
}

// The audit row of a refused login, with the user that the login names (-1 when none) and
// that user's company (else the current one).
void gravaFalhaLogin(const QString& login, int n)
{
    int idUsuario = -1;
    int idEmpresa = DMClient && DMClient->idEmpresa_DM > 0 ? DMClient->idEmpresa_DM : 1;
    if (DMServer) {
        try {
            QSqlQuery q(DMServer->Conexao());
            q.prepare(QStringLiteral("select first 1 PKIDUSUARIO, ID_EMPRESA from USUARIO where LOGIN = ? order by PKIDUSUARIO"));
            q.addBindValue(login);
            if (q.exec() && q.next()) {
                idUsuario = q.value(0).toInt();
                if (!q.value(1).isNull()) idEmpresa = q.value(1).toInt();
            }
        } catch (const EKorva&) {
        }
    }
    gravaLog(Tipo::Login, idEmpresa, idUsuario, login, n);
}

// The try counted in the database; nothing when the database keeps no count (the table is
// not there yet) and the try was not made.
std::optional<bool> tentaNoBanco(const QString& login, const std::function<bool()>& confere, int& falhasDepois)
{
    if (!DMServer) return std::nullopt;
    QSqlDatabase db;
    int esperada = 0;  // the failures whose wait this try has already made
    try {
        db = DMServer->Conexao();
        esperada = leFalhas(db, login);
    } catch (const Recusa&) {
        return std::nullopt;
    } catch (const EKorva&) {
        return std::nullopt;
    }
    Clock::Aguarda(EsperaMs(esperada));
    constexpr int kConflitos = 50;
    for (int conflitos = 0;;) {
        TTransacao t(db);
        int n = 0;
        try {
            // The login's row, made when missing, locked for this try: two stations never
            // check the same login at once, and each reads the count the other left.
            executa(db, QStringLiteral("update or insert into USUARIO_FALHAS_LOGIN (LOGIN) values (?) matching (LOGIN)"),
                    {chave(login)});
            n = leFalhas(db, login);
        } catch (const Recusa& r) {
            t.Rollback();
            if (r.conflito && ++conflitos < kConflitos) continue;
            if (r.conflito) throw EKorva(QStringLiteral("Outra estação está verificando este login. Tente novamente."));
            return std::nullopt;
        }
        if (EsperaMs(n) > EsperaMs(esperada)) {
            // Another station counted failures of this login during the wait: the longer
            // wait first, then the count is read again.
            t.Rollback();
            Clock::Aguarda(EsperaMs(n));
            esperada = n;
            continue;
        }
        const bool ok = confere();
        falhasDepois = ok ? 0 : n + 1;
        try {
            executa(db, QStringLiteral("update USUARIO_FALHAS_LOGIN set FALHAS = ?, ULTIMA_FALHA = iif(? = 0, ULTIMA_FALHA, "
                                       "current_timestamp) where LOGIN = ?"),
                    {falhasDepois, ok ? 0 : 1, chave(login)});
        } catch (const Recusa&) {
            t.Rollback();
            throw EKorva(QStringLiteral("Não foi possível registrar a tentativa de login."));
        }
        t.Commit();
        return ok;
    }
}
} // namespace

int EsperaMs(int n)
{
    if (n < kFalhasSemEspera) return 0;
    const int dobras = n - kFalhasSemEspera;
    if (dobras >= 16) return kEsperaMaximaMs;
    return std::min(kEsperaMaximaMs, 1000 << dobras);
}

bool TentaLogin(const QString& login, const std::function<bool()>& confere)
{
    int n = 0;
    const std::optional<bool> noBanco = tentaNoBanco(login, confere, n);
    bool ok = false;
    if (noBanco) {
        ok = *noBanco;
    } else {
        // A database before its upgrade: the count of this station.
        Clock::Aguarda(EsperaMs(contador(Tipo::Login).load()));
        ok = confere();
        if (ok) contador(Tipo::Login) = 0;
        n = ok ? 0 : ++contador(Tipo::Login);
    }
    if (!ok) gravaFalhaLogin(login, n);
    return ok;
}

void EsperaAntesDaTentativa(Tipo tipo) { Clock::Aguarda(EsperaMs(contador(tipo).load())); }

void RegistraFalha(Tipo tipo, int idEmpresa, int idUsuario, const QString& login)
{
    const int n = ++contador(tipo);
    gravaLog(tipo, idEmpresa, idUsuario, login, n);
}

void RegistraSucesso(Tipo tipo) { contador(tipo) = 0; }

int FalhasSeguidas(Tipo tipo) { return contador(tipo).load(); }

void Zera()
{
    contador(Tipo::Login) = 0;
    contador(Tipo::Supervisor) = 0;
}

} // namespace TentativasSenha
