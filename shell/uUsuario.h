// The logged-in user: checks login and password against the user table, holds the
// user's identity, flags and database credentials, applies the profile to the main
// window's actions and answers the per-form rights. Every database operation runs
// on a connection of its own, opened from the connection file.
#pragma once

#include <QAction>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

struct TPermissao {
    bool Incluir = false;
    bool Excluir = false;
    bool Alterar = false;
    bool Consultar = false;
    bool Imprimir = false;
};

struct TDadosUsuario {
    int ID = 0;
    QString Nome;
};

using TAcoes = QList<QAction*>;

class TUsuario {
public:
    // The single instance, created on the first call; lives until the program ends.
    static TUsuario& GetInstance();
    // The public constructor refuses: only GetInstance constructs the object.
    struct Token;
    TUsuario();
    explicit TUsuario(const Token&);
    virtual ~TUsuario() = default;

    // True when a user of that login, active, has the typed password. Enables every
    // action of `Acoes` for an administrator; for any other user only the actions whose
    // profile row grants them (an action without a row is closed).
    bool Login(const QString& AUsuario, const QString& ASenha, const TAcoes& Acoes);
    TPermissao GetPermissao(const QString& AFormulario);
    virtual bool LoadPermissions();
    bool ChangePassword(const QString& strOldPassword, const QString& strNewPassword);
    QString GetPerfilName();
    QString GetPerfilDescription();
    bool IsMaster();
    TDadosUsuario GetIDUsuario() const { return {FID, FNome}; }

    int ID() const { return FID; }
    QString Senha() const { return FSenha; }
    QString Usuario() const { return FLogin; }
    QString Nome() const { return FNome; }
    int PerfilID() const { return FPerfilID; }
    QString DBCaminho() const { return FDBCaminho; }
    QString DBUsuario() const { return FDBUsuario; }
    QString DBSenha() const { return FDBSenha; }
    bool Logado() const { return FLogado; }
    bool Administrador() const { return FAdministrador; }
    bool AutorizarPagto() const { return FAutorizarPagto; }
    bool Auditor_Caixa() const { return FAuditor_Caixa; }

    // How a typed password is checked against the stored one. The default takes the
    // salted slow digest (data/PasswordHash) and accepts an older MD5 digest once.
    using TVerificaSenha = std::function<bool(const QString& armazenada, const QString& digitada)>;
    static void SetVerificaSenha(TVerificaSenha verifica);
    static bool VerificaSenha(const QString& armazenada, const QString& digitada);
    // The same; *substituir tells that the stored value is an older digest to replace. A bare
    // MD5 digest of an older database passes only with `aceitaLegado` (before the upgrade that
    // takes such digests under the salted one).
    static bool VerificaSenha(const QString& armazenada, const QString& digitada, bool* substituir, bool aceitaLegado = false);
    // Shortest and longest password a new user password may be.
    static constexpr int kSenhaMinima = 8;
    static constexpr int kSenhaMaxima = 64;
    // Whether the logged-in user may use the main window's action `nome`: an administrator
    // every one; any other user the ones whose row of the profile grants it ("V"). An action
    // without a row is closed.
    bool PermiteAcao(const QString& nome);
    // The actions no profile closes: leaving the program and switching the user grant nothing
    // (a switch asks for a login again).
    static bool AcaoSempreLivre(const QString& nome);
    // The stored form of a new password (the default: the salted slow digest).
    using TCalculaSenha = std::function<QString(const QString& digitada)>;
    static void SetCalculaSenha(TCalculaSenha calcula);
    static QString CalculaSenha(const QString& digitada);

    // The logged-in user's row as the database holds it now (not as it was read at login): a
    // right taken away since then counts at once.
    struct TDireitosGravados {
        bool existe = false;
        bool administrador = false;
        bool autorizaPagto = false;
        bool auditorCaixa = false;
        QVariant perfil;
    };
    TDireitosGravados DireitosGravados();
    // Logged in and an administrator as stored now.
    bool AdministradorGravado();
    // Whether the profile `perfil` grants nothing (an action or one of its five form rights)
    // that the logged-in user's own profile, as stored, does not grant. An administrator's
    // profile is every right.
    bool PerfilNaoExcede(const QVariant& perfil);
    // What the user's own access rows (the access registration) leave of the five rights of the
    // form that the action `acao` opens: every right a row of that form refuses is taken away.
    // An administrator, and a form without a row, keep all five.
    TPermissao AcessoPermite(const QString& acao);

    // Tests: forget the logged-in user.
    void ResetForTests();

private:
    // A connection of its own over the connection file's parameters; throws with
    // `label` when it cannot open.
    QSqlDatabase openConnection(const QString& label, QString* name);
    static void closeConnection(const QString& name);
    bool warnNotLogged();
    // Stores the salted digest of `digitada` in place of an older one; the value now stored.
    QString SubstituiSenhaAntiga(int id, const QString& digitada, const QString& antiga);

    int FID = 0;
    QString FSenha;
    QString FLogin;
    QString FNome;
    int FPerfilID = 0;
    QString FDBCaminho;
    QString FDBUsuario;
    QString FDBSenha;
    QString FDBPapel;  // the database role of the connection file (rolename)
    bool FLogado = false;
    TAcoes FAcoes;
    bool FAdministrador = false;
    bool FAutorizarPagto = false;
    bool FAuditor_Caixa = false;
    QSet<QString> FAcoesPermitidas;
    // The user's access rows (ACESSOS): form name and its five flags.
    std::vector<std::pair<QString, TPermissao>> FAcessos;
    bool FAcessosLidos = false;
};
