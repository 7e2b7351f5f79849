#include "shell/uBancoNovo.h"
#include "shell/uUsuario.h"
#include "data/DatabaseFile.h"
#include "data/uDMServer.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QStringList keyedTable(const QString& table, const QString& key, const QString& columns)
{
    return {QStringLiteral("CREATE TABLE %1 (%2 INTEGER NOT NULL, %3, CONSTRAINT PK_%1 PRIMARY KEY (%2))").arg(table, key, columns),
            QStringLiteral("CREATE SEQUENCE GEN_%1_ID").arg(table),
            QStringLiteral("CREATE TRIGGER TR_%1_ID_BI FOR %1 ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
                           "IF (NEW.%2 IS NULL) THEN NEW.%2 = NEXT VALUE FOR GEN_%1_ID; END").arg(table, key)};
}

QString sameFile(const QString& a) { return QFileInfo(a).absoluteFilePath(); }

} // namespace

void CreateNewDatabase(const QString& path, const QString& senhaAdministrador)
{
    const TConnectionParams p = TDMServer::ReadConnectionParams(QStringLiteral("KORVA"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    try {
        CreateDatabaseFile(path, p.user_name, p.password);
    } catch (const std::exception& e) {
        throw EKorva(QStringLiteral("Não foi possível criar o banco de dados \"%1\".\n%2").arg(path, QString::fromStdString(e.what())));
    }
    QStringList ddl;
    ddl << keyedTable(QStringLiteral("EMPRESA"), QStringLiteral("ID"),
                      QStringLiteral("NOMEFANTASIA VARCHAR(50) NOT NULL, RAZAOSOCIAL VARCHAR(80) NOT NULL, CNPJ VARCHAR(18), "
                                     "TIPO_REGIME CHAR(1), DTCADASTRO DATE"))
        << keyedTable(QStringLiteral("CONFIGURACOES_GERAIS"), QStringLiteral("ID"),
                      QStringLiteral("ID_EMPRESA INTEGER NOT NULL, ABRE_TELA_SEPARADA CHAR(1), SALVAR_LOG CHAR(1), "
                                     "USAR_EMPRESAS_USUARIO CHAR(1), SENHA_MASTER VARCHAR(128)"))
        << keyedTable(QStringLiteral("USUARIO"), QStringLiteral("PKIDUSUARIO"),
                      QStringLiteral("ID_EMPRESA INTEGER NOT NULL, NOME VARCHAR(50), LOGIN VARCHAR(12) NOT NULL, "
                                     "SENHA VARCHAR(128) NOT NULL, ATIVO CHAR(1), FKIDPERFIL SMALLINT, ADMINISTRADOR CHAR(1), "
                                     "IND_AUTORIZACAO CHAR(1), AUDITOR_CAIXA CHAR(1), ID_VENDEDOR INTEGER, DT_ALT DATE NOT NULL"))
        << keyedTable(QStringLiteral("PERFIL"), QStringLiteral("PKIDPERFIL"),
                      QStringLiteral("NOME VARCHAR(25), DESCRICAO VARCHAR(80), DT_ALT DATE"))
        << QStringLiteral("CREATE TABLE PERFIL_PERMISSAO (PKIDPERFIL INTEGER NOT NULL, NOME VARCHAR(50) NOT NULL, "
                          "CAPTION VARCHAR(80), CATEGORIA VARCHAR(50), PERMISSAO CHAR(1), CONSULTAR CHAR(1), INSERIR CHAR(1), "
                          "ALTERAR CHAR(1), EXCLUIR CHAR(1), IMPRIMIR CHAR(1), DT_ALT DATE, "
                          "CONSTRAINT PK_PERFIL_PERMISSAO PRIMARY KEY (PKIDPERFIL, NOME))")
        << QStringLiteral("CREATE INDEX IDX_PERFIL_PERMISSAO_DT_ALT ON PERFIL_PERMISSAO (DT_ALT)")
        << QStringLiteral("CREATE TABLE USUARIO_EMPRESAS (ID_USUARIO INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, "
                          "CONSTRAINT PK_USUARIO_EMPRESAS PRIMARY KEY (ID_USUARIO, ID_EMPRESA), "
                          "CONSTRAINT FK_USUARIO_EMPRESAS_USUARIO FOREIGN KEY (ID_USUARIO) REFERENCES USUARIO (PKIDUSUARIO), "
                          "CONSTRAINT FK_USUARIO_EMPRESAS_EMPRESA FOREIGN KEY (ID_EMPRESA) REFERENCES EMPRESA (ID))")
        << QStringLiteral("CREATE TABLE ACESSOS (USUARIOID INTEGER NOT NULL, FORMULARIO VARCHAR(75) NOT NULL, INCLUIR CHAR(1), "
                          "EXCLUIR CHAR(1), ALTERAR CHAR(1), CONSULTAR CHAR(1), IMPRIMIR CHAR(1))");

    const QString name = QStringLiteral("CreateNewDatabase");
    QString erro;
    {
        QSqlDatabase db = AddFirebirdConnection(name, path, p.user_name, p.password);
        if (!db.open()) {
            erro = db.lastError().text();
        } else {
            for (const QString& s : ddl) {
                QSqlQuery q(db);
                if (!q.exec(s)) { erro = s + QStringLiteral(": ") + q.lastError().text(); break; }
            }
            if (erro.isEmpty()) {
                db.transaction();
                const QDate hoje = QDate::currentDate();
                struct Linha { QString sql; QVariantList valores; };
                const Linha linhas[] = {
                    {QStringLiteral("INSERT INTO EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, DTCADASTRO) VALUES (1, ?, ?, ?)"),
                     {QStringLiteral("EMPRESA"), QStringLiteral("EMPRESA"), hoje}},
                    {QStringLiteral("INSERT INTO CONFIGURACOES_GERAIS (ID, ID_EMPRESA, ABRE_TELA_SEPARADA, SALVAR_LOG) VALUES (1, 1, 'N', 'N')"), {}},
                    {QStringLiteral("INSERT INTO PERFIL (PKIDPERFIL, NOME, DESCRICAO, DT_ALT) VALUES (0, ?, ?, ?)"),
                     {QStringLiteral("MASTER"), QStringLiteral("ACESSO TOTAL AO SISTEMA"), QDate(2013, 9, 30)}},
                    {QStringLiteral("INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, FKIDPERFIL, NOME, LOGIN, SENHA, ATIVO, DT_ALT, "
                                    "ADMINISTRADOR, IND_AUTORIZACAO, AUDITOR_CAIXA) VALUES (0, 1, 0, ?, ?, ?, 'S', ?, 'S', 'S', 'N')"),
                     {QStringLiteral("MASTER KORVA"), QStringLiteral("MASTER"), TUsuario::CalculaSenha(senhaAdministrador), QDate(2013, 9, 30)}},
                    {QStringLiteral("ALTER SEQUENCE GEN_EMPRESA_ID RESTART WITH 1"), {}},
                    {QStringLiteral("ALTER SEQUENCE GEN_CONFIGURACOES_GERAIS_ID RESTART WITH 1"), {}},
                };
                for (const Linha& l : linhas) {
                    QSqlQuery q(db);
                    q.prepare(l.sql);
                    for (const QVariant& v : l.valores) q.addBindValue(v);
                    if (!q.exec()) { erro = l.sql + QStringLiteral(": ") + q.lastError().text(); break; }
                }
                if (erro.isEmpty() && !db.commit()) erro = db.lastError().text();
                if (!erro.isEmpty()) db.rollback();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!erro.isEmpty()) {
        QFile::remove(path);
        throw EKorva(QStringLiteral("Não foi possível criar o banco de dados \"%1\".\n%2").arg(path, erro));
    }
}

bool PreparaPrimeiroInicio()
{
    TDMServer::EnsureConnectionFile();
    const TConnectionParams p = TDMServer::ReadConnectionParams(QStringLiteral("KORVA"));
    // Only the default database of the program's folder is created: a database kept
    // elsewhere that cannot be found is a matter for the database-location form.
    if (p.database.isEmpty() || sameFile(p.database) != sameFile(TDMServer::DefaultDatabasePath()) || QFile::exists(p.database))
        return true;

    QString senha = qEnvironmentVariable("KORVA_ADMIN_PASSWORD");
    while (senha.isEmpty()) {
        QString primeira, segunda;
        if (!Dialogs().InputQuery(QStringLiteral("Korva - Primeiro acesso"),
                                  QStringLiteral("Um novo banco de dados será criado.\nDefina a senha do usuário MASTER (mínimo de 6 caracteres):"),
                                  primeira, true))
            return false;
        if (primeira.trimmed().size() < 6) {
            ShowMessage(QStringLiteral("Atenção...\nA senha deve ter no mínimo 6 caracteres."));
            continue;
        }
        if (!Dialogs().InputQuery(QStringLiteral("Korva - Primeiro acesso"), QStringLiteral("Confirme a senha do usuário MASTER:"), segunda, true))
            return false;
        if (primeira != segunda) {
            ShowMessage(QStringLiteral("Atenção...\nAs senhas informadas não conferem."));
            continue;
        }
        senha = primeira;
    }
    try {
        CreateNewDatabase(p.database, senha);
        const TConnectionParams nfe = TDMServer::ReadConnectionParams(QStringLiteral("DBNFE"));
        if (!nfe.database.isEmpty() && !QFile::exists(nfe.database) && sameFile(QFileInfo(nfe.database).absolutePath()) == sameFile(QFileInfo(p.database).absolutePath()))
            CreateDatabaseFile(nfe.database, nfe.user_name.isEmpty() ? p.user_name : nfe.user_name, nfe.password);
    } catch (const EKorva& e) {
        ShowMessage(e.message());
        return false;
    } catch (const std::exception& e) {
        ShowMessage(QString::fromStdString(e.what()));
        return false;
    }
    return true;
}
