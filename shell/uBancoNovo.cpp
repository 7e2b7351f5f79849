#include "shell/uBancoNovo.h"
#include "data/upgrade/NewDatabase.h"
#include "data/DatabaseFile.h"
#include "data/uDMServer.h"
#include "platform/DialogService.h"
#include "platform/Cursor.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/PrivateFile.h"
#include "shell/ProgressGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
QString sameFile(const QString& a) { return QFileInfo(a).absoluteFilePath(); }
} // namespace

bool PreparaPrimeiroInicio()
{
    TDMServer::EnsureConnectionFile();
    // The per-computer settings hold keys and passwords: an older installation's
    // world-readable file is made private at the first start of this version.
    const QString configCaminhos = QDir(ProgramFolder()).filePath(QStringLiteral("ConfigCaminhos.ini"));
    if (QFile::exists(configCaminhos)) MakePrivateFile(configCaminhos);
    const TConnectionParams p = TDMServer::ReadConnectionParams(QStringLiteral("KORVA"));
    // Only the default database of the program's folder is created: a database kept
    // elsewhere that cannot be found is a matter for the database-location form.
    if (p.database.isEmpty() || sameFile(p.database) != sameFile(TDMServer::DefaultDatabasePath()) || QFile::exists(p.database))
        return true;

    // The installation may supply the administrator's first password.
    QString senha = qEnvironmentVariable("KORVA_ADMIN_PASSWORD");
    bool senhaDoArquivo = false;
    if (senha.isEmpty()) {
        senha = TIniFile(configCaminhos).ReadString(QStringLiteral("Instalacao"), QStringLiteral("SenhaInicialAdministrador"), QString());
        senhaDoArquivo = !senha.isEmpty();
    }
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
    // The stored-XML database beside it, when it is missing too.
    const TConnectionParams nfe = TDMServer::ReadConnectionParams(QStringLiteral("DBNFE"));
    NewDatabaseFiles files;
    files.mainLocation = p.database;
    files.user = p.user_name;
    files.password = p.password;
    if (!nfe.database.isEmpty() && !QFile::exists(nfe.database)
        && sameFile(QFileInfo(nfe.database).absolutePath()) == sameFile(QFileInfo(p.database).absolutePath()))
        files.dbnfeLocation = nfe.database;
    UpgradeSettings settings;
    settings.moduloEventos = true;
    settings.moduloLoteamento = false;
    // The buffet order's closing writes its receivables and payments with the fixed document
    // and payment types 1 to 7: the first order of a new installation finds them in place.
    settings.dadosPadraoBuffet = true;
    settings.versionIniPath = configCaminhos;
    settings.adminInitialPassword = senha;
    QDir().mkpath(QFileInfo(p.database).absolutePath());
    QString erro;
    {
        // Creating the database takes a few seconds: the operator sees that it is under way.
        TProgressGuard espera(TProgressGuard::Janela::Processos, QStringLiteral("Aguarde... Criando o Banco de Dados."));
        HourglassCursor cursor;
        try {
            CreateNewDatabase(files, settings, [&espera](const QString& texto) { espera.SetTexto(texto); });
        } catch (const std::exception& e) {
            erro = QString::fromStdString(e.what());
        }
    }
    if (!erro.isEmpty()) {
        QFile::remove(files.mainLocation);
        if (!files.dbnfeLocation.isEmpty()) QFile::remove(files.dbnfeLocation);
        ShowMessage(QStringLiteral("Não foi possível criar o banco de dados \"%1\".\n%2").arg(p.database, erro));
        return false;
    }
    // The first password has served its purpose: it stays in no file.
    if (senhaDoArquivo) {
        try {
            MakePrivateFile(configCaminhos);
            TIniFile(configCaminhos).DeleteKey(QStringLiteral("Instalacao"), QStringLiteral("SenhaInicialAdministrador"));
        } catch (const EKorva& e) {
            ShowMessage(QStringLiteral("Atenção...\nNão foi possível retirar a senha inicial do administrador do arquivo \"%1\": %2\n"
                                       "Retire-a manualmente (seção [Instalacao], chave SenhaInicialAdministrador).")
                            .arg(configCaminhos, e.message()));
        }
    }
    return true;
}
