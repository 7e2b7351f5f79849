#include "data/upgrade/NewDatabase.h"

#include "data/DatabaseFile.h"
#include "data/upgrade/SqlScript.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <exception>
#include <stdexcept>

namespace {
void execOrThrow(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw std::runtime_error(QStringLiteral("Erro ao criar o banco de dados:\n%1\nErro: %2")
                                     .arg(sql.left(300), q.lastError().text())
                                     .toStdString());
}

bool exists(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) throw std::runtime_error(q.lastError().text().toStdString());
    return q.next();
}
} // namespace

void ApplyBaselineLayout(QSqlDatabase main, QSqlDatabase dbnfe)
{
    for (const QString& script : BaselineScripts())
        for (const SqlStatement& s : LoadSqlResource(script)) execOrThrow(main, s.text);
    for (const SqlStatement& s : LoadSqlResource(BaselineDbNfeScript())) execOrThrow(dbnfe, s.text);
}

void InsertSeedRows(QSqlDatabase main)
{
    if (!exists(main, QStringLiteral("SELECT 1 FROM EMPRESA WHERE ID = 1")))
        execOrThrow(main, QStringLiteral("INSERT INTO EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, DTCADASTRO) "
                                         "VALUES (1, 'EMPRESA', 'EMPRESA', -1, CURRENT_DATE)"));
    if (!exists(main, QStringLiteral("SELECT 1 FROM CONFIGURACOES_GERAIS WHERE ID_EMPRESA = 1")))
        // A new database keeps the audit log from its first day.
        execOrThrow(main, QStringLiteral("INSERT INTO CONFIGURACOES_GERAIS (ID, ID_EMPRESA, SALVAR_LOG) VALUES (1, 1, 'S')"));
    if (!exists(main, QStringLiteral("SELECT 1 FROM PLANO_CONTA WHERE ID = 0")))
        execOrThrow(main, QStringLiteral("INSERT INTO PLANO_CONTA (ID, CONTA, DESCRICAO) VALUES (0, '0', 'SEM CONTA')"));
    if (!exists(main, QStringLiteral("SELECT 1 FROM USUARIO WHERE PKIDUSUARIO = 1")))
        // The user that the placeholder cash day and cheques name; it cannot log in.
        execOrThrow(main, QStringLiteral("INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, FKIDPERFIL, NOME, LOGIN, SENHA, ATIVO, DT_ALT) "
                                         "VALUES (1, 1, 0, 'USUÁRIO DO SISTEMA', 'SISTEMA', '!', 'N', CURRENT_DATE)"));
    // The rows above carry their keys: the generators start after them, so that the
    // next company, settings row or user does not take a key already in use.
    struct Gen { const char* gerador; const char* tabela; const char* chave; };
    static const Gen gens[] = {{"GEN_EMPRESA_ID", "EMPRESA", "ID"},
                               {"GEN_CONFIGURACOES_GERAIS_ID", "CONFIGURACOES_GERAIS", "ID"},
                               {"GEN_USUARIO_ID", "USUARIO", "PKIDUSUARIO"}};
    for (const Gen& g : gens) {
        QSqlQuery q(main);
        if (!q.exec(QStringLiteral("SELECT COALESCE(MAX(%1), 0), GEN_ID(%2, 0) FROM %3")
                        .arg(QLatin1String(g.chave), QLatin1String(g.gerador), QLatin1String(g.tabela))))
            throw std::runtime_error(q.lastError().text().toStdString());
        if (q.next() && q.value(0).toLongLong() > q.value(1).toLongLong())
            execOrThrow(main, QStringLiteral("SET GENERATOR %1 TO %2").arg(QLatin1String(g.gerador)).arg(q.value(0).toLongLong()));
    }
}

UpgradeReport BuildNewDatabase(QSqlDatabase main, QSqlDatabase dbnfe, const UpgradeSettings& settings)
{
    ApplyBaselineLayout(main, dbnfe);
    InsertSeedRows(main);
    TReestruturaDB upgrade(main, dbnfe, settings);
    // Some steps change columns of tables that later steps create (the receivables' NOSSONUMERO
    // type, SAT.NUMERO_SERIE, the NFC-e key of NFE_CONFIGURACAO): the upgrade runs its steps a
    // second time itself, and that pass must run clean.
    UpgradeReport report = upgrade.ReestruturarDB();
    // The steps seed tables (payment and document types, ...) with keys of their own: every
    // generator starts past them, so the first row a form inserts does not take a key in use.
    upgrade.ReestruturarDBGen();
    return report;
}

UpgradeReport CreateNewDatabase(const NewDatabaseFiles& files, const UpgradeSettings& settings,
                                const std::function<void(const QString&)>& etapa)
{
    auto anuncia = [&](const char* texto) {
        if (etapa) etapa(QString::fromUtf8(texto));
    };
    anuncia("Aguarde... Criando o Banco de Dados: arquivos.");
    CreateDatabaseFile(files.mainLocation, files.user, files.password);
    const bool separate = !files.dbnfeLocation.isEmpty() && files.dbnfeLocation != files.mainLocation;
    if (separate) CreateDatabaseFile(files.dbnfeLocation, files.user, files.password);
    // The build commits once per statement: without forced writes each commit is not a disk
    // flush. Forced writes go back on below, before anything else uses the files.
    SetForcedWrites(files.mainLocation, files.user, files.password, false);
    if (separate) SetForcedWrites(files.dbnfeLocation, files.user, files.password, false);
    const QString tag = QUuid::createUuid().toString(QUuid::Id128);
    const QString mainName = QStringLiteral("korva_new_main_") + tag;
    const QString nfeName = QStringLiteral("korva_new_dbnfe_") + tag;
    UpgradeReport report;
    std::exception_ptr error;
    {
        QSqlDatabase main = AddFirebirdConnection(mainName, files.mainLocation, files.user, files.password);
        QSqlDatabase nfe = separate ? AddFirebirdConnection(nfeName, files.dbnfeLocation, files.user, files.password) : main;
        try {
            if (!main.open()) throw std::runtime_error(main.lastError().text().toStdString());
            if (separate && !nfe.open()) throw std::runtime_error(nfe.lastError().text().toStdString());
            anuncia("Aguarde... Criando o Banco de Dados: tabelas e estrutura atual.");
            report = BuildNewDatabase(main, nfe, settings);
            if (settings.dadosPadraoBuffet) DefinirDadosPadraoBuffet(main);
        } catch (...) {
            error = std::current_exception();
        }
        main.close();
        nfe.close();
    }
    QSqlDatabase::removeDatabase(mainName);
    if (separate) QSqlDatabase::removeDatabase(nfeName);
    if (error) std::rethrow_exception(error);

    anuncia("Aguarde... Criando o Banco de Dados: gravação segura em disco.");
    SetForcedWrites(files.mainLocation, files.user, files.password, true);
    if (separate) SetForcedWrites(files.dbnfeLocation, files.user, files.password, true);
    const QString checkName = QStringLiteral("korva_new_check_") + tag;
    bool on = true;
    for (const QString& location : {files.mainLocation, separate ? files.dbnfeLocation : QString()}) {
        if (location.isEmpty()) continue;
        {
            QSqlDatabase db = AddFirebirdConnection(checkName, location, files.user, files.password);
            on = db.open() && ForcedWritesOn(db) && on;
            db.close();
        }
        QSqlDatabase::removeDatabase(checkName);
    }
    if (!on) throw std::runtime_error("O banco de dados foi criado, mas a gravação forçada (forced writes) não pôde ser ligada.");
    return report;
}
