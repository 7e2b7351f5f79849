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
#include "shell/uAcoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
QString sameFile(const QString& a) { return QFileInfo(a).absoluteFilePath(); }

constexpr int kSenhaMinima = 8;
constexpr int kSenhaMaxima = 64;

struct SenhaInicial {
    QString senha;          // empty: the operator cancelled
    bool doArquivo = false; // taken from ConfigCaminhos.ini (removed from it afterwards)
    QString chave;
};

// A first password: the environment variable, else the key of section Instalacao of
// ConfigCaminhos.ini, else asked twice. A supplied one shorter than the minimum is not taken.
SenhaInicial senhaInicial(const QString& variavel, const QString& chave, const QString& configCaminhos, const QString& de)
{
    SenhaInicial r;
    r.chave = chave;
    QString senha = qEnvironmentVariable(variavel.toLatin1().constData());
    if (senha.isEmpty()) {
        senha = TIniFile(configCaminhos).ReadString(QStringLiteral("Instalacao"), chave, QString());
        r.doArquivo = !senha.isEmpty();
    }
    if (!senha.isEmpty() && (senha.trimmed().size() < kSenhaMinima || senha.size() > kSenhaMaxima)) {
        ShowMessage(QStringLiteral("Atenção...\nA senha %1 informada pela instalação (%2) deve ter de %3 a %4 caracteres: "
                                   "ela não foi usada.")
                        .arg(de, variavel).arg(kSenhaMinima).arg(kSenhaMaxima));
        senha.clear();
    }
    while (senha.isEmpty()) {
        QString primeira, segunda;
        if (!Dialogs().InputQuery(QStringLiteral("Korva - Primeiro acesso"),
                                  QStringLiteral("Um novo banco de dados será criado.\nDefina a senha %1 (de %2 a %3 caracteres):")
                                      .arg(de).arg(kSenhaMinima).arg(kSenhaMaxima),
                                  primeira, true))
            return r;
        if (primeira.trimmed().size() < kSenhaMinima || primeira.size() > kSenhaMaxima) {
            ShowMessage(QStringLiteral("Atenção...\nA senha deve ter de %1 a %2 caracteres.").arg(kSenhaMinima).arg(kSenhaMaxima));
            continue;
        }
        if (!Dialogs().InputQuery(QStringLiteral("Korva - Primeiro acesso"), QStringLiteral("Confirme a senha %1:").arg(de), segunda, true))
            return r;
        if (primeira != segunda) {
            ShowMessage(QStringLiteral("Atenção...\nAs senhas informadas não conferem."));
            continue;
        }
        senha = primeira;
    }
    r.senha = senha;
    return r;
}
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

    // The installation may supply the first passwords of the administrator and the supervisor;
    // a missing or too short one is asked for.
    const SenhaInicial admin = senhaInicial(QStringLiteral("KORVA_ADMIN_PASSWORD"), QStringLiteral("SenhaInicialAdministrador"),
                                            configCaminhos, QStringLiteral("do usuário MASTER"));
    if (admin.senha.isEmpty()) return false;
    const SenhaInicial supervisor = senhaInicial(QStringLiteral("KORVA_SUPERVISOR_PASSWORD"), QStringLiteral("SenhaInicialSupervisor"),
                                                 configCaminhos, QStringLiteral("Master (supervisor)"));
    if (supervisor.senha.isEmpty()) return false;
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
    settings.adminInitialPassword = admin.senha;
    settings.supervisorInitialPassword = supervisor.senha;
    settings.acoesDoPerfil = AcoesDoPerfil();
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
    // The first passwords have served their purpose: they stay in no file.
    for (const SenhaInicial* inicial : {&admin, &supervisor}) {
        if (!inicial->doArquivo) continue;
        try {
            MakePrivateFile(configCaminhos);
            TIniFile(configCaminhos).DeleteKey(QStringLiteral("Instalacao"), inicial->chave);
        } catch (const EKorva& e) {
            ShowMessage(QStringLiteral("Atenção...\nNão foi possível retirar a senha inicial do arquivo \"%1\": %2\n"
                                       "Retire-a manualmente (seção [Instalacao], chave %3).")
                            .arg(configCaminhos, e.message(), inicial->chave));
        }
    }
    return true;
}
