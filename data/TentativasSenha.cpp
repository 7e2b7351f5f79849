#include "data/TentativasSenha.h"

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "platform/Exceptions.h"
#include "platform/Clock.h"

#include <QHostInfo>
#include <QSqlQuery>
#include <atomic>

namespace TentativasSenha {

namespace {
std::atomic<int> falhas[2];
std::atomic<int>& contador(Tipo t) { return falhas[t == Tipo::Login ? 0 : 1]; }
} // namespace

int EsperaMs(int n)
{
    if (n < kFalhasSemEspera) return 0;
    const int dobras = n - kFalhasSemEspera;
    if (dobras >= 16) return kEsperaMaximaMs;
    return std::min(kEsperaMaximaMs, 1000 << dobras);
}

void EsperaAntesDaTentativa(Tipo tipo) { Clock::Aguarda(EsperaMs(contador(tipo).load())); }

void RegistraFalha(Tipo tipo, int idEmpresa, int idUsuario, const QString& login)
{
    const int n = ++contador(tipo);
    const QString estacao = QHostInfo::localHostName();
    const QString texto = tipo == Tipo::Login
        ? QStringLiteral("Senha inválida no login \"%1\" | Estação: %2 | Falhas seguidas: %3").arg(login.left(30), estacao).arg(n)
        : QStringLiteral("Senha Master inválida | Usuário: %1 | Estação: %2 | Falhas seguidas: %3").arg(login.left(50), estacao).arg(n);
    GravaLogFalhaSenha(idEmpresa, idUsuario, tipo == Tipo::Login ? QStringLiteral("LOGIN") : QStringLiteral("SENHA MASTER"), texto);
}

void RegistraFalhaLogin(const QString& login)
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
    RegistraFalha(Tipo::Login, idEmpresa, idUsuario, login);
}

void RegistraSucesso(Tipo tipo) { contador(tipo) = 0; }

int FalhasSeguidas(Tipo tipo) { return contador(tipo).load(); }

void Zera()
{
    contador(Tipo::Login) = 0;
    contador(Tipo::Supervisor) = 0;
}

} // namespace TentativasSenha
