/*
 * Decides at start-up whether the database must be restructured and keeps the record of that
 * decision in table VERSAO. An installation adds a row per module and version with a mark; the
 * start-up check reads that row back and, if the mark asks for it, runs the upgrade steps and sets
 * the mark to 'N'. The mark is cleared only after the whole upgrade has succeeded, so an
 * interrupted or failed run is repeated at the next start. The settings for the upgrade are also
 * put together here.
 */
#include "data/upgrade/uVersao.h"

#include "data/uDMClient.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

const char* const kAguardeReestruturando = "Aguarde... Reestruturando Banco de Dados.";
const char* const kEstruturaAlterada = "Estrutura alterada com sucesso.";

bool SelecionaVersaoDB(QSqlDatabase db, const QString& bModulo, const QString& iVersao, VersaoRegistro* row)
{
    QSqlQuery q(db);
    // The column order matters: the values are read below by position, 0 to 3.
    bool ok = q.prepare(QStringLiteral("SELECT ID, MODULO, VERSAO, REESTRUTURA FROM VERSAO WHERE MODULO = :pa0 AND VERSAO = :pa1"));
    if (ok) {
        q.bindValue(QStringLiteral(":pa0"), bModulo);
        q.bindValue(QStringLiteral(":pa1"), iVersao);
        ok = q.exec();
    }
    if (!ok) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Versão"), q.lastError().text());
        return false;
    }
    if (!q.next()) return false;
    // Callers that only need to know whether the row exists pass no target; on a false result the
    // target is left untouched.
    if (row) {
        row->ID = q.value(0).toInt();
        row->MODULO = q.value(1).toString();
        row->VERSAO = q.value(2).toString();
        row->REESTRUTURA = q.value(3).toString();
    }
    return true;
}

void SalvarVersaoAtual(QSqlDatabase db, const QString& sModulo, const QString& sVersao, const QString& sRodarReestrutura)
{
    // A row already marked 'N' is not set back to 'S', so recording the same version again does
    // not trigger a second upgrade.
    if (SelecionaVersaoDB(db, sModulo, sVersao)) return;
    QSqlQuery q(db);
    bool ok = q.prepare(QStringLiteral("INSERT INTO VERSAO (MODULO, VERSAO, REESTRUTURA) VALUES (:m, :v, :r)"));
    if (ok) {
        q.bindValue(QStringLiteral(":m"), sModulo);
        q.bindValue(QStringLiteral(":v"), sVersao);
        q.bindValue(QStringLiteral(":r"), sRodarReestrutura);
        ok = q.exec();
    }
    if (!ok) {
        Dialogs().BringToFront();
        ShowMessage(QStringLiteral("Ocorreu um erro ao inserir a nova versão !"));
        Abort();
    }
}

void VerificaNecessidadeReestrutura(TReestruturaDB& upgrade, QSqlDatabase db, const VersaoRegistro& row,
                                    const WaitWindowFactory& wait)
{
    // Declared outside the inner block so that the result outlives the wait window, which closes
    // before any message appears.
    UpgradeReport report;
    {
        std::shared_ptr<void> window = wait ? wait(QString::fromUtf8(kAguardeReestruturando)) : nullptr;
        try {
            report = upgrade.RunAllSteps();
        } catch (...) {
            window.reset();
            throw; // the mark stays; the caller reports the error
        }
    }
    Dialogs().BringToFront();
    try {
        // Failed steps are turned into an exception before the UPDATE, which keeps the mark set
        // and shares the error path with a failing UPDATE.
        if (!report.ok()) throw std::runtime_error(report.failureText().toStdString());
        QSqlQuery q(db);
        bool ok = q.prepare(QStringLiteral("UPDATE VERSAO SET REESTRUTURA = 'N' WHERE ID = :id"));
        if (ok) {
            q.bindValue(QStringLiteral(":id"), row.ID);
            ok = q.exec();
        }
        if (!ok) throw std::runtime_error(q.lastError().text().toStdString());
        ShowMessage(QString::fromUtf8(kEstruturaAlterada));
    } catch (const std::exception& e) {
        ShowMessage(QStringLiteral("Ocorreu um erro rodar o reestrutura! Erro: ") + QString::fromUtf8(e.what()));
        Abort();
    }
}

bool VerificaReestruturaNaPartida(TReestruturaDB& upgrade, QSqlDatabase db, const QString& sModulo,
                                  const QString& sVersao, const WaitWindowFactory& wait)
{
    VersaoRegistro row;
    // The mark is read only after the lookup succeeded; a missing row and a database error both
    // count as nothing pending.
    if (!SelecionaVersaoDB(db, sModulo, sVersao, &row) || !row.pedeReestrutura()) return false;
    VerificaNecessidadeReestrutura(upgrade, db, row, wait);
    return true;
}

UpgradeSettings UpgradeSettingsForProgram(const TDMClient& dm, const QString& programFolder)
{
    UpgradeSettings s;
    s.moduloLoteamento = dm.bModuloLoteamento;
    s.moduloEventos = dm.bModuloEventos;
    s.versionIniPath = QDir(programFolder).filePath(QStringLiteral("ConfigCaminhos.ini"));
    const QString initial = TIniFile(s.versionIniPath)
                                .ReadString(QStringLiteral("Instalacao"), QStringLiteral("SenhaInicialAdministrador"), QString());
    // The random value joins two new UUIDs, so it differs on each call; a key present but empty is
    // treated like a missing one.
    s.adminInitialPassword = initial.isEmpty() ? QUuid::createUuid().toString() + QUuid::createUuid().toString() : initial;
    return s;
}
