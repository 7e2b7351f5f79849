/*
 * Keeps the logged-in user and decides what that user may do. Login reads the connection settings,
 * checks the password, fills the fields of the single instance and has LoadPermissions enable the
 * actions the profile grants; the other methods work from that state. The profile grants and the
 * rows of ACESSOS can only take away, while an administrator is bound by neither. Database work
 * runs on short-lived connections, each under a new name, and the queries and handles on one must
 * be released before it is removed.
 */
#include "shell/uUsuario.h"
#include "shell/uAcoes.h"
#include "data/DatabaseFile.h"
#include "data/PasswordHash.h"
#include "data/ReestruturaConcluida.h"
#include "data/uDMServer.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"

#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

// Defined only in this file, so other code cannot make a Token and cannot use the working
// constructor; GetInstance is the way in.
struct TUsuario::Token {};

namespace {
// Qt knows connections by name, and adding one under a name in use replaces the first. The atomic
// counter gives each call its own name, across threads too.
std::atomic<int> connectionCounter{0};

TUsuario::TVerificaSenha& verificador() { static TUsuario::TVerificaSenha v; return v; }
TUsuario::TCalculaSenha& calculador() { static TUsuario::TCalculaSenha c; return c; }

QString errorText(const QSqlError& e)
{
    const QString t = e.databaseText().trimmed();
    return t.isEmpty() ? e.text().trimmed() : t;
}

// Two conventions exist side by side: PERFIL_PERMISSAO marks yes with V, USUARIO and ACESSOS with
// S. Null, blank and other letters read as no.
bool isV(const QVariant& v) { return v.toString().trimmed() == QLatin1String("V"); }
bool isS(const QVariant& v) { return v.toString().trimmed() == QLatin1String("S"); }

// The names under which an access row (ACESSOS.FORMULARIO) names the form an action opens: the
// action's own name, the form's class and the form's name (the class without its "T").
QStringList nomesDoFormulario(const QString& acao)
{
    // Example: an action whose form class is TfrmUpdate yields its own name, TfrmUpdate and
    // frmUpdate. An action that BuscaAcao does not find yields its own name alone.
    QStringList nomes{acao.trimmed()};
    if (const TAcaoInfo* info = BuscaAcao(acao.trimmed())) {
        const QString classe = info->classeForm.trimmed();
        if (!classe.isEmpty()) {
            nomes << classe;
            if (classe.startsWith(QLatin1Char('T'))) nomes << classe.mid(1);
        }
    }
    return nomes;
}

bool nomeDoFormulario(const QString& formulario, const QStringList& nomes)
{
    // Empty names are skipped, so a row with a blank FORMULARIO matches nothing.
    const QString f = formulario.trimmed();
    for (const QString& n : nomes)
        if (!n.isEmpty() && f.compare(n, Qt::CaseInsensitive) == 0) return true;
    return false;
}
}

TUsuario::TUsuario()
{
    throw EKorva(QStringLiteral("Para obter uma instância de TUsuario utilize TUsuario.GetInstance !"));
}

TUsuario::TUsuario(const Token&) {}

TUsuario& TUsuario::GetInstance()
{
    static TUsuario instance{Token{}};
    return instance;
}

void TUsuario::SetVerificaSenha(TVerificaSenha verifica) { verificador() = std::move(verifica); }

bool TUsuario::VerificaSenha(const QString& armazenada, const QString& digitada)
{
    return VerificaSenha(armazenada, digitada, nullptr);
}

bool TUsuario::VerificaSenha(const QString& armazenada, const QString& digitada, bool* substituir, bool aceitaLegado)
{
    // Cleared first because Login passes the same variable for several rows. With a replaced check
    // it stays false, and no stored digest is rewritten.
    if (substituir) *substituir = false;
    if (verificador()) return verificador()(armazenada, digitada);
    // The salted slow digest; an older database's MD5 digest (before its upgrade) and an older
    // iteration count are accepted and ask to be replaced.
    try {
        // A blank stored digest never matches, not even a blank password, and a digest that makes
        // VerifyPassword throw counts as a wrong password.
        return !armazenada.trimmed().isEmpty() && VerifyPassword(armazenada, digitada, substituir, aceitaLegado);
    } catch (const std::exception&) {
        return false;
    }
}

void TUsuario::SetCalculaSenha(TCalculaSenha calcula) { calculador() = std::move(calcula); }

QString TUsuario::CalculaSenha(const QString& digitada)
{
    if (calculador()) return calculador()(digitada);
    return HashPassword(digitada);
}

// Assigns to the existing instance, so references from GetInstance stay valid. Functions set by
// SetVerificaSenha and SetCalculaSenha remain, as they live outside the object.
void TUsuario::ResetForTests()
{
    *this = TUsuario(Token{});
}

// The caller needs the name for closeConnection. When opening fails the entry is removed here
// before EKorva is thrown, so the caller has nothing to close.
QSqlDatabase TUsuario::openConnection(const QString& label, QString* name)
{
    *name = QStringLiteral("TUsuario_%1").arg(++connectionCounter);
    QSqlDatabase db = AddFirebirdConnection(*name, FDBCaminho, FDBUsuario, FDBSenha, FDBPapel);
    if (!db.open()) {
        const QString err = errorText(db.lastError());
        // Qt wants no handle or query left on a connection at removeDatabase, so db is emptied
        // first, after its error text was copied. The other methods keep the same order.
        db = QSqlDatabase();
        closeConnection(*name);
        throw EKorva(QStringLiteral("%1 \"GetConnectionFactory.GetConnection\".\nError: %2").arg(label, err));
    }
    return db;
}

void TUsuario::closeConnection(const QString& name)
{
    // A name that is not registered is no error. The handle below has its own block so that it is
    // gone before removeDatabase, and false keeps it from opening the connection again.
    if (!QSqlDatabase::contains(name)) return;
    { QSqlDatabase db = QSqlDatabase::database(name, false); db.close(); }
    QSqlDatabase::removeDatabase(name);
}

// True means that nobody is logged in and the warning was shown, so callers leave at once.
bool TUsuario::warnNotLogged()
{
    if (FLogado) return false;
    BringApplicationToFront();
    MessageDlg(QStringLiteral("É necessário está logado para invocar este método !!"), MsgType::Warning, mbOK);
    return true;
}

bool TUsuario::Login(const QString& AUsuario, const QString& ASenha, const TAcoes& Acoes)
{
    // Read again at each login and kept in the object for the later openConnection calls, so a
    // changed file takes effect at the next login.
    TIniFile ini(TDMServer::ConnectionFilePath());
    FDBCaminho = ini.ReadString(QStringLiteral("KORVA"), QStringLiteral("database"), QString()).trimmed();
    FDBUsuario = ini.ReadString(QStringLiteral("KORVA"), QStringLiteral("user_name"), QString()).trimmed();
    FDBSenha = TDMServer::ReadConnectionPassword(QStringLiteral("KORVA"));
    FDBPapel = ConnectionRole(ini.ReadString(QStringLiteral("KORVA"), QStringLiteral("rolename"), QString()));

    QString name;
    QSqlDatabase db;
    // The exception still reaches the caller after the notice, which keeps a failed connection
    // apart from a wrong password, answered with false.
    try {
        db = openConnection(QStringLiteral("Erro Login Usuario"), &name);
    } catch (const EKorva&) {
        ShowMessage(QStringLiteral("IP redefinido para o KORVA! O sitema será fechado para ser atualizado, abra novamente em seguida!"));
        throw;
    }
    struct Row { int id, perfil; QString nome, login, senha; bool adm, aut, aud; };
    std::vector<Row> rows;
    const bool aceitaLegado = !LegacyDigestsRefused(db);
    {
        QSqlQuery q(db);
        // The login is compared exactly; the password is checked against the stored
        // digest below, so that a salted digest can be stored.
        q.prepare(QStringLiteral("select PKIDUSUARIO, FKIDPERFIL, NOME, LOGIN, SENHA, ADMINISTRADOR, IND_AUTORIZACAO, AUDITOR_CAIXA "
                                 "from USUARIO where LOGIN = ? and coalesce(ATIVO, '') <> 'N' order by PKIDUSUARIO"));
        q.addBindValue(AUsuario);
        if (!q.exec()) {
            const QString err = errorText(q.lastError());
            // The query is still in scope here and would hold the connection during its removal,
            // so it is emptied by hand before the throw.
            q = QSqlQuery();
            db = QSqlDatabase();
            closeConnection(name);
            throw EKorva(QStringLiteral("Erro Login Usuario \"ExecuteQuery\".\nError: ") + err);
        }
        // Copied to memory so that the slow password check runs after the connection is closed. If
        // several rows share a LOGIN, the first by PKIDUSUARIO whose password fits is taken.
        while (q.next())
            rows.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(),
                            q.value(4).toString(), isS(q.value(5)), isS(q.value(6)), isS(q.value(7))});
    }
    db = QSqlDatabase();
    closeConnection(name);

    const Row* found = nullptr;
    bool substituir = false;
    for (const Row& r : rows)
        if (r.login == AUsuario && VerificaSenha(r.senha, ASenha, &substituir, aceitaLegado)) { found = &r; break; }
    // The user's fields are still untouched here, so a wrong password leaves the previous login as
    // it was.
    if (!found) return false;
    QString senhaGuardada = found->senha;
    if (substituir) senhaGuardada = SubstituiSenhaAntiga(found->id, ASenha, found->senha);

    FID = found->id;
    FPerfilID = found->perfil;
    FNome = found->nome;
    FLogin = found->login;
    // Holds the stored digest, not the typed password; ChangePassword checks the old password
    // against it.
    FSenha = senhaGuardada;
    FAdministrador = found->adm;
    FAutorizarPagto = found->aut;
    FAuditor_Caixa = found->aud;
    // Must precede LoadPermissions: AcessoPermite returns every right while FLogado is false, and
    // the user's own restrictions would be skipped.
    FLogado = true;
    FAcoes = Acoes;

    // Nothing of a previous user's profile remains: an administrator gets every action, any
    // other user none until the profile grants it. An action without handler stays disabled.
    FAcoesPermitidas.clear();
    // Makes AcessoPermite read ACESSOS for the new FID instead of reusing the previous user's
    // rows.
    FAcessosLidos = false;
    for (QAction* a : FAcoes)
        if (a) a->setEnabled((FAdministrador || AcaoSempreLivre(a->objectName())) && !a->property("SemHandler").toBool());

    if (FAdministrador) return true;
    if (!LoadPermissions()) {
        MessageDlg(QStringLiteral("Não foi possível carregar o perfil !!"), MsgType::Warning, mbOK);
        return false;
    }
    return true;
}

QString TUsuario::SubstituiSenhaAntiga(int id, const QString& digitada, const QString& antiga)
{
    // The older digest is replaced by the salted one at this successful check. A
    // failure leaves the old one in place: the next login tries again.
    QString name;
    QSqlDatabase db;
    try {
        db = openConnection(QStringLiteral("Erro Salva Nova Senha"), &name);
    } catch (const EKorva&) {
        return antiga;
    }
    // HashPassword is called directly because a replacement is only asked for by the built-in
    // check, which must be able to read the result.
    QString nova = HashPassword(digitada);
    bool ok = false;
    {
        db.transaction();
        QSqlQuery q(db);
        // Only the row that still holds the old digest (another station may have replaced it).
        q.prepare(QStringLiteral("update USUARIO set SENHA = ? where PKIDUSUARIO = ? and SENHA = ?"));
        q.addBindValue(nova);
        q.addBindValue(id);
        q.addBindValue(antiga);
        ok = q.exec() && db.commit();
        if (!ok) db.rollback();
    }
    db = QSqlDatabase();
    closeConnection(name);
    return ok ? nova : antiga;
}

bool TUsuario::LoadPermissions()
{
    QString name;
    QSqlDatabase db = openConnection(QStringLiteral("Erro Verifica Permissões"), &name);
    std::vector<std::pair<QString, bool>> rows;
    bool perfilExiste = false;
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select count(*) from PERFIL where PKIDPERFIL = ?"));
        q.addBindValue(FPerfilID);
        // A failed query counts as a missing profile, so an error closes the actions instead of
        // opening them.
        perfilExiste = q.exec() && q.next() && q.value(0).toInt() > 0;
        q.finish();
        q.prepare(QStringLiteral("select NOME, PERMISSAO from PERFIL_PERMISSAO where PKIDPERFIL = ?"));
        q.addBindValue(FPerfilID);
        if (perfilExiste && q.exec())
            while (q.next()) rows.emplace_back(q.value(0).toString().trimmed(), isV(q.value(1)));
    }
    db = QSqlDatabase();
    closeConnection(name);
    if (!perfilExiste) {
        // Without its profile (deleted, or never there) the user has no right at all.
        for (QAction* a : FAcoes)
            if (a) a->setEnabled(false);
        return false;
    }
    // Only what a row grants: an action without a row (one a later version added, or one the
    // profile page never wrote) stays closed. The user's own accesses narrow the profile: an
    // access row of the action's form without "Consultar" keeps the form closed to him.
    for (const auto& [nome, permitido] : rows) {
        if (!permitido) continue;
        // The first call reads ACESSOS, later ones use the cached rows. Example: PERMISSAO is V
        // but the user's row for the form has CONSULTAR N, so the action is neither added to the
        // set nor enabled.
        if (!AcessoPermite(nome).Consultar) continue;
        FAcoesPermitidas.insert(nome);
        for (QAction* a : FAcoes)
            if (a && a->objectName() == nome) {
                a->setEnabled(!a->property("SemHandler").toBool());
                break;
            }
    }
    return true;
}

TPermissao TUsuario::AcessoPermite(const QString& acao)
{
    // Starts with everything allowed and can only lose rights, so a form without an access row is
    // not restricted. With two matching rows, S and N for ALTERAR, Alterar ends false.
    TPermissao p{true, true, true, true, true};
    if (!FLogado || FAdministrador) return p;
    if (!FAcessosLidos) {
        FAcessos.clear();
        QString name;
        QSqlDatabase db = openConnection(QStringLiteral("Erro Verifica Acessos"), &name);
        {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("select FORMULARIO, INCLUIR, EXCLUIR, ALTERAR, CONSULTAR, IMPRIMIR from ACESSOS where USUARIOID = ?"));
            q.addBindValue(FID);
            if (q.exec())
                while (q.next())
                    FAcessos.push_back({q.value(0).toString(),
                                        TPermissao{isS(q.value(1)), isS(q.value(2)), isS(q.value(3)), isS(q.value(4)), isS(q.value(5))}});
        }
        db = QSqlDatabase();
        closeConnection(name);
        FAcessosLidos = true;
    }
    const QStringList nomes = nomesDoFormulario(acao);
    for (const auto& [formulario, a] : FAcessos) {
        if (!nomeDoFormulario(formulario, nomes)) continue;
        p.Incluir = p.Incluir && a.Incluir;
        p.Excluir = p.Excluir && a.Excluir;
        p.Alterar = p.Alterar && a.Alterar;
        p.Consultar = p.Consultar && a.Consultar;
        p.Imprimir = p.Imprimir && a.Imprimir;
    }
    return p;
}

bool TUsuario::AcaoSempreLivre(const QString& nome)
{
    // These two names need no row in the profile: Login enables them beforehand and PermiteAcao
    // answers true without looking at the set.
    return nome == QLatin1String("ac_sairdosistema") || nome == QLatin1String("ac_seg_trocauser");
}

// Answers from what the last login loaded, so a profile changed since then is not seen here;
// GetPermissao reads the database at each call.
bool TUsuario::PermiteAcao(const QString& nome)
{
    if (!FLogado) return false;
    if (FAdministrador || AcaoSempreLivre(nome)) return true;
    return FAcoesPermitidas.contains(nome.trimmed());
}

TPermissao TUsuario::GetPermissao(const QString& AFormulario)
{
    TPermissao p;
    if (warnNotLogged()) return p;
    QString name;
    QSqlDatabase db = openConnection(QStringLiteral("Erro Pega Permissões"), &name);
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select INSERIR, EXCLUIR, ALTERAR, CONSULTAR, IMPRIMIR from PERFIL_PERMISSAO "
                                 "where PKIDPERFIL = ? and NOME = ?"));
        q.addBindValue(FPerfilID);
        q.addBindValue(AFormulario);
        if (q.exec() && q.next()) {
            p.Incluir = isV(q.value(0));
            p.Excluir = isV(q.value(1));
            p.Alterar = isV(q.value(2));
            p.Consultar = isV(q.value(3));
            p.Imprimir = isV(q.value(4));
        }
    }
    db = QSqlDatabase();
    closeConnection(name);
    if (FAdministrador) return {true, true, true, true, true};
    // The user's accesses to the form, read as they are stored now, narrow what the profile grants.
    FAcessosLidos = false;
    // Example: ALTERAR is V in the profile and N in the user's row, so Alterar comes back false.
    // An S does not restore a right that the profile withholds.
    const TPermissao a = AcessoPermite(AFormulario);
    p.Incluir = p.Incluir && a.Incluir;
    p.Excluir = p.Excluir && a.Excluir;
    p.Alterar = p.Alterar && a.Alterar;
    p.Consultar = p.Consultar && a.Consultar;
    p.Imprimir = p.Imprimir && a.Imprimir;
    return p;
}

bool TUsuario::ChangePassword(const QString& strOldPassword, const QString& strNewPassword)
{
    if (warnNotLogged()) return false;
    if (!VerificaSenha(FSenha, strOldPassword)) {
        MessageDlg(QStringLiteral("A senha antiga não confere !!!!"), MsgType::Information, mbOK);
        return false;
    }
    QString name;
    QSqlDatabase db = openConnection(QStringLiteral("Erro Salva Nova Senha"), &name);
    bool ok = false;
    {
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("update USUARIO set SENHA = ?, DT_ALT = ? where PKIDUSUARIO = ?"));
        q.addBindValue(CalculaSenha(strNewPassword));
        q.addBindValue(Clock::Today());
        q.addBindValue(FID);
        // Both the update and the commit must succeed; otherwise the rollback keeps the old
        // password and the caller gets false.
        ok = q.exec() && db.commit();
        if (!ok) db.rollback();
    }
    db = QSqlDatabase();
    closeConnection(name);
    return ok;
}

QString TUsuario::GetPerfilName()
{
    if (warnNotLogged()) return QString();
    QString name;
    QSqlDatabase db = openConnection(QStringLiteral("Erro Pega Perfil"), &name);
    QString r;
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select NOME from PERFIL where PKIDPERFIL = ?"));
        q.addBindValue(FPerfilID);
        // A profile that is missing or cannot be read gives an empty name, the same answer as
        // without a login.
        if (q.exec() && q.next()) r = q.value(0).toString();
    }
    db = QSqlDatabase();
    closeConnection(name);
    return r;
}

QString TUsuario::GetPerfilDescription()
{
    if (warnNotLogged()) return QString();
    QString name;
    QSqlDatabase db = openConnection(QStringLiteral("Erro Perfil Descrição"), &name);
    QString r;
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select DESCRICAO from PERFIL where PKIDPERFIL = ?"));
        q.addBindValue(FPerfilID);
        if (q.exec() && q.next()) r = q.value(0).toString();
    }
    db = QSqlDatabase();
    closeConnection(name);
    return r;
}

bool TUsuario::IsMaster()
{
    // No column marks a master user in this layout: the built-in administrator
    // (user 0 of profile 0) is the master.
    return FLogado && FID == 0 && FPerfilID == 0 && FAdministrador;
}

// Reads the rights as they are stored now, while the F fields show them as of the login. existe is
// set only for a row that was read and is not marked N; a null ATIVO counts as active, as in
// Login.
TUsuario::TDireitosGravados TUsuario::DireitosGravados()
{
    TDireitosGravados g;
    if (!FLogado) return g;
    QString name;
    QSqlDatabase db = openConnection(QStringLiteral("Erro Pega Direitos"), &name);
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select ADMINISTRADOR, IND_AUTORIZACAO, AUDITOR_CAIXA, FKIDPERFIL, ATIVO from USUARIO where PKIDUSUARIO = ?"));
        q.addBindValue(FID);
        if (q.exec() && q.next() && q.value(4).toString().trimmed() != QLatin1String("N")) {
            g.existe = true;
            g.administrador = isS(q.value(0));
            g.autorizaPagto = isS(q.value(1));
            g.auditorCaixa = isS(q.value(2));
            g.perfil = q.value(3);
        }
    }
    db = QSqlDatabase();
    closeConnection(name);
    return g;
}

// An administrator whose flag was withdrawn after the login gets false here, although
// FAdministrador is still true.
bool TUsuario::AdministradorGravado()
{
    return FLogado && DireitosGravados().administrador;
}

bool TUsuario::PerfilNaoExcede(const QVariant& perfil)
{
    // Tells whether a profile grants nothing beyond the current user's stored rights. The answers
    // that need no comparison come first: an inactive or unreadable user is refused; an
    // administrator, an absent profile and the user's own profile pass.
    const TDireitosGravados eu = DireitosGravados();
    if (!eu.existe) return false;
    if (eu.administrador) return true;
    if (!perfil.isValid() || perfil.isNull()) return true;
    if (!eu.perfil.isNull() && eu.perfil.toInt() == perfil.toInt()) return true;
    // Every flag of every row of the profile (the action and its five form rights), against the
    // same row of one's own.
    auto le = [&](QSqlDatabase& db, const QVariant& id, bool* ok) {
        // Maps each action name to six flags in select order, PERMISSAO at index 0 to IMPRIMIR at
        // 5; column 0 is the name, hence the loop from 1. The query ends with the lambda, before
        // the connection is removed.
        QHash<QString, QList<bool>> linhas;
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select NOME, PERMISSAO, CONSULTAR, INSERIR, ALTERAR, EXCLUIR, IMPRIMIR from PERFIL_PERMISSAO "
                                 "where PKIDPERFIL = ?"));
        q.addBindValue(id);
        *ok = q.exec();
        while (*ok && q.next()) {
            QList<bool> f;
            for (int i = 1; i <= 6; ++i) f << isV(q.value(i));
            linhas.insert(q.value(0).toString().trimmed(), f);
        }
        return linhas;
    };
    QString name;
    QSqlDatabase db = openConnection(QStringLiteral("Erro Pega Perfil"), &name);
    bool okNovo = false, okMeu = false;
    const QHash<QString, QList<bool>> novo = le(db, perfil, &okNovo);
    // A user without a profile is compared with an empty map, so a single V in the new profile
    // already exceeds it.
    const QHash<QString, QList<bool>> meu = eu.perfil.isNull() ? QHash<QString, QList<bool>>() : le(db, eu.perfil, &okMeu);
    db = QSqlDatabase();
    closeConnection(name);
    // A failed read looks like a profile without rights, and the new profile would then pass, so a
    // failure answers false.
    if (!okNovo || (!eu.perfil.isNull() && !okMeu)) return false;
    for (auto it = novo.cbegin(); it != novo.cend(); ++it) {
        // A row missing on one's own side counts as six times no. Example: a new row V V V N N N
        // against one's own V V N N N N fails at index 2, INSERIR. Rows found only in one's own
        // profile cannot be exceeded and are not visited.
        const QList<bool> proprio = meu.value(it.key(), QList<bool>(6, false));
        for (int i = 0; i < 6; ++i)
            if (it.value()[i] && !proprio[i]) return false;
    }
    return true;
}
