// The users' and profiles' registrations driven through their actions.
#include "tests/shell/UsersFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "data/PasswordHash.h"
#include "platform/ClientDataSet.h"
#include "shell/base/DBControls.h"
#include "shell/uCadAcessos.h"
#include "shell/uCadPerfil.h"
#include "shell/uCadUsuarios.h"
#include "tests/support/DigestoDeTeste.h"

namespace {

// Fixture for the user registration. Each test starts with the audit log on, profile 5 CAIXA
// available and an administrator logged in; abre opens the form, preenche types into its controls,
// and the tests trigger the form's actions and then read the result straight from the database.
class CadUsuarios : public UsersTest {
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        // Needed by the test that counts the rows of LOG: it expects one from the insert and one
        // from the update.
        exec("update CONFIGURACOES_GERAIS set SALVAR_LOG = 'S' where ID_EMPRESA = 1");
        addProfile(5, "CAIXA");
        // A new database holds users 0 and 1 with the generator still at 0.
        exec("ALTER SEQUENCE GEN_USUARIO_ID RESTART WITH 1");
        loginAdministrador();
        // Counted after loginAdministrador, so the baseline is whatever the whole setup left in
        // USUARIO and a refused save must keep exactly this number.
        usuariosAntes = value("select count(*) from USUARIO").toInt();
        // Assigned after the login, so these values stand whatever the login put there.
        DMClient->IDUsuario = 0;
        DMClient->NomeUsuario = "MASTER KORVA";
    }
    // The caller owns the form, which is destroyed when the test's unique_ptr goes out of scope.
    // It is really shown, because a later hide and show is what refreshes the profile list in one
    // of the tests.
    std::unique_ptr<TfCadUsuarios> abre()
    {
        auto f = std::make_unique<TfCadUsuarios>();
        f->SetNameMenuAction("ac_seg_usuario");
        f->resize(900, 600);
        f->show();
        return f;
    }
    // Fills the controls only; nothing is written until ac_salvar, so call it after ac_incluir.
    // CAIXA must be in the list: findText gives -1 for an absent text, and index -1 leaves the
    // combo with no choice.
    void preenche(TfCadUsuarios& f, const QString& nome, const QString& login, const QString& senha)
    {
        f.edtNome->setText(nome);
        f.edtLogin->setText(login);
        f.EdtSenha->setText(senha);
        f.cbPerfil->setCurrentIndex(f.cbPerfil->findText("CAIXA"));
        // The first entry is the active one: a user saved this way is read back with ATIVO = S.
        f.cbAtivo->setCurrentIndex(0);
    }
    int usuariosAntes = 0;
    // Returns the audited fields of each LOG row, oldest first, so index 0 is the insert and index
    // 1 the update that followed it. The column is read as bytes and decoded as UTF-8.
    QStringList logCampos()
    {
        QStringList l;
        QSqlQuery q(db);
        q.exec("select CAMPOS from LOG order by ID");
        while (q.next()) l << QString::fromUtf8(q.value(0).toByteArray());
        return l;
    }
};

TEST_F(CadUsuarios, NewUserIsSavedWithTheSaltedDigestAndTheAuditRowHoldsNoPassword)
{
    auto f = abre();
    f->ac_incluir->trigger();
    EXPECT_FALSE(f->chkAdministrador->isChecked());
    preenche(*f, "ANA PAULA", "ANA", "segredo9");
    f->ac_salvar->trigger();
    // Back in dsBrowse means that the save went through; a refused one stays in dsInsert. The
    // dialogs' texts go into the failure message because they tell which check refused it.
    ASSERT_EQ(int(f->DsPrinc()->State()), int(TDataSetState::dsBrowse)) << dialogs->texts().join(" / ").toStdString();
    const QString stored = value("select SENHA from USUARIO where LOGIN = 'ANA'").toString();
    ASSERT_TRUE(stored.startsWith("pbkdf2-sha256$")) << dialogs->texts().join(" / ").toStdString();
    // The digest is salted, so it cannot be compared with a fixed expected text; it is verified
    // against the password instead.
    EXPECT_TRUE(VerifyPassword(stored, "segredo9"));
    // Three flags read in one go: not an administrator, no authorization, active.
    EXPECT_EQ(value("select ADMINISTRADOR || IND_AUTORIZACAO || ATIVO from USUARIO where LOGIN = 'ANA'").toString(), "NNS");
    EXPECT_EQ(value("select FKIDPERFIL from USUARIO where LOGIN = 'ANA'").toInt(), 5);
    EXPECT_TRUE(TUsuario::GetInstance().Login("ANA", "segredo9", {}));

    // Altered: the password must be typed again; the audit row of the update lists the
    // digest's field without its value.
    f->ac_alterar->trigger();
    f->edtNome->setText("ANA P. SOUZA");
    f->ac_salvar->trigger();
    // The password box is empty after ac_alterar, so this save fails on its length. The form stays
    // in editing with the new name, which is why typing a password and saving again is enough.
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nA Senha deve ter no mínimo 8 e no máximo 64 caracteres.");
    f->EdtSenha->setText("novasenha1");
    f->ac_salvar->trigger();
    EXPECT_EQ(value("select NOME from USUARIO where LOGIN = 'ANA'").toString(), "ANA P. SOUZA");
    // The update stored another digest, so both the old and the new one are searched for in the
    // audit rows below.
    const QString novo = value("select SENHA from USUARIO where LOGIN = 'ANA'").toString();
    const QStringList campos = logCampos();
    // Two rows, not three: the save refused for its password left none. It is an ASSERT because
    // campos[1] is read next.
    ASSERT_EQ(campos.size(), 2);
    EXPECT_TRUE(campos[1].contains("ANA P. SOUZA"));
    for (const QString& c : campos) {
        EXPECT_FALSE(c.contains("segredo9"));
        EXPECT_FALSE(c.contains("novasenha1"));
        EXPECT_FALSE(c.contains(stored));
        EXPECT_FALSE(c.contains(novo));
        EXPECT_FALSE(c.contains("pbkdf2"));
    }
    // Nothing shown to the operator holds a password or its digest either.
    for (const QString& t : dialogs->texts()) EXPECT_FALSE(t.contains("pbkdf2") || t.contains("segredo9"));
    // The users of profile 0 stay out of the registration.
    for (TClientDataSet* ds = f->DsPrinc(); !ds->Eof(); ds->Next()) EXPECT_NE(ds->FieldByName("LOGIN").AsString(), "MASTER");
}

// A login names one user: a second user with a login already taken (also by a user the
// registration does not list, or with blanks around it) is refused and nothing is written;
// the user who holds it saves his own row as before.
TEST_F(CadUsuarios, ALoginAlreadyTakenIsRefused)
{
    auto f = abre();
    f->ac_incluir->trigger();
    preenche(*f, "ANA PAULA", "ANA", "segredo9");
    f->ac_salvar->trigger();
    ASSERT_EQ(value("select count(*) from USUARIO where LOGIN = 'ANA'").toInt(), 1) << dialogs->texts().join(" / ").toStdString();
    // Taken with ANA already saved, so each refused attempt below must leave this same count.
    const int antes = value("select count(*) from USUARIO").toInt();
    // The same login, the same login once its blanks are trimmed, and the login of a user of
    // profile 0. The last is not in the form's list, so looking only at the loaded rows would let
    // it pass.
    for (const char* login : {"ANA", " ANA ", "MASTER"}) {
        SCOPED_TRACE(login);
        // All three attempts expect the same message; without the clear, one left by the previous
        // attempt would satisfy the check.
        dialogs->clear();
        f->ac_incluir->trigger();
        preenche(*f, "OUTRA PESSOA", login, "outrasenha1");
        f->ac_salvar->trigger();
        EXPECT_EQ(dialogs->lastText(), "Atenção...\nJá existe um usuário com este Login.");
        EXPECT_EQ(value("select count(*) from USUARIO").toInt(), antes);
        // The refusal keeps the record being inserted, so it has to be cancelled before the next
        // turn can start a new one.
        EXPECT_EQ(int(f->DsPrinc()->State()), int(TDataSetState::dsInsert));
        f->ac_cancelar->trigger();
    }
    // ANA's row is altered keeping her login.
    dialogs->clear();
    ASSERT_TRUE(f->DsPrinc()->Locate("LOGIN", "ANA"));
    // The duplicate check must leave out the row being edited, or no user could be altered without
    // changing the login.
    f->ac_alterar->trigger();
    f->edtNome->setText("ANA P. SOUZA");
    f->EdtSenha->setText("segredo9");
    f->ac_salvar->trigger();
    EXPECT_EQ(value("select NOME from USUARIO where LOGIN = 'ANA'").toString(), "ANA P. SOUZA") << dialogs->texts().join(" / ").toStdString();
    // The password of ANA logs ANA in, and only her.
    EXPECT_TRUE(TUsuario::GetInstance().Login("ANA", "segredo9", {}));
    // Compares the key as well, since a successful login alone would not tell which row the
    // password matched.
    EXPECT_EQ(TUsuario::GetInstance().ID(), value("select PKIDUSUARIO from USUARIO where LOGIN = 'ANA'").toInt());
}

TEST_F(CadUsuarios, SaveChecksTheFieldsInOrder)
{
    // Each case breaks one rule and leaves the other fields valid, so the message points to that
    // rule alone. "1234567" is one character short of 8, while eight blanks pass the length check
    // and must be caught as a blank password.
    struct Caso { const char* nome; const char* login; const char* senha; bool perfil; const char* mensagem; };
    const Caso casos[] = {
        {"ANA", "ANA", "1234567", true, "Atenção...\nA Senha deve ter no mínimo 8 e no máximo 64 caracteres."},
        {"  ", "ANA", "12345678", true, "Atenção...\nO Nome do Usuário não pode ser em branco."},
        {"ANA", " ", "12345678", true, "Atenção...\nO Login não pode ser em branco."},
        {"ANA", "ANA", "        ", true, "Atenção...\nA Senha não pode ser em branco."},
        {"ANA", "ANA", "12345678", false, "Atenção...\nO Perfil não pode ser em branco."},
    };
    auto f = abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        f->ac_incluir->trigger();
        preenche(*f, c.nome, c.login, c.senha);
        // Index 0 is the blank choice of the profile list; this undoes the CAIXA chosen by
        // preenche.
        if (!c.perfil) f->cbPerfil->setCurrentIndex(0);
        f->ac_salvar->trigger();
        EXPECT_EQ(dialogs->lastText(), c.mensagem);
        EXPECT_EQ(value("select count(*) from USUARIO").toInt(), usuariosAntes);
        f->ac_cancelar->trigger();
    }
    // No case above has more than 64 characters because the box itself cuts longer text, whether
    // typed or set by code.
    EXPECT_EQ(f->EdtSenha->maxLength(), 64);
}

TEST_F(CadUsuarios, CompaniesTabShowsOnlyTheUsersCompanies)
{
    exec("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) values (2, 'LOJA 2', 'LOJA 2 LTDA', -1)");
    exec("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) values (3, 'LOJA 3', 'LOJA 3 LTDA', -1)");
    // ANA starts with no company and BIA with company 2, so a list or a delete that ignored the
    // user would show up on one of them.
    addUser(7, "ANA", korva::test::DigestoDeTeste("segredo9"), 5);
    addUser(8, "BIA", korva::test::DigestoDeTeste("segredo9"), 5);
    exec("insert into USUARIO_EMPRESAS (ID_USUARIO, ID_EMPRESA) values (8, 2)");
    auto f = abre();
    ASSERT_TRUE(f->DsPrinc()->Locate("LOGIN", "ANA"));
    // Called after Locate, because the list has to be loaded for the user the cursor is now on.
    f->CarregaEmpresasUsuario();
    EXPECT_TRUE(DMClient->cdsUsuario_Empresas->IsEmpty());
    EXPECT_EQ(f->cbEmpresa->count(), 4);  // the blank choice and every company
    // Saving is enabled only while a company row is being included, and including is disabled
    // meanwhile; the checks after the click see the two buttons swap.
    EXPECT_FALSE(f->btSalvarEmpresa->isEnabled());
    f->btIncluirEmpresa->click();
    EXPECT_TRUE(f->btSalvarEmpresa->isEnabled());
    EXPECT_FALSE(f->btIncluirEmpresa->isEnabled());
    // The blank choice is still selected, so this save is refused. The row stays open and the next
    // save, with LOJA 3 chosen, completes it.
    f->btSalvarEmpresa->click();
    EXPECT_EQ(dialogs->lastText(), "Campo Empresa não pode ser nulo!");
    f->cbEmpresa->setCurrentIndex(f->cbEmpresa->findText("LOJA 3"));
    f->btSalvarEmpresa->click();
    // Read right after the click: company rows are written by their own buttons, without ac_salvar
    // on the user. BIA's row, checked next, must not change.
    EXPECT_EQ(value("select list(ID_EMPRESA) from USUARIO_EMPRESAS where ID_USUARIO = 7").toString(), "3");
    EXPECT_EQ(value("select list(ID_EMPRESA) from USUARIO_EMPRESAS where ID_USUARIO = 8").toString(), "2");
    f->btExcluirEmpresa->click();
    EXPECT_EQ(value("select count(*) from USUARIO_EMPRESAS where ID_USUARIO = 7").toInt(), 0);
    dialogs->clear();
    // The delete above emptied ANA's list, so there is no row to alter and the form only warns.
    f->btAlterarEmpresa->click();
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro a ser alterado!");
}

// Fixture for the profile registration. The same list of actions goes to the form, which makes one
// permission row for each, and to Login, which enables or disables them according to the profile.
class CadPerfil : public UsersTest {
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        DMClient->IDUsuario = 0;
        loginAdministrador();
        // The order matters: the tests use acoes[0] for ac_cliente and acoes[1] for
        // ac_cad_fornecedor, and expect the permission rows in this same sequence.
        acoes = actions({"ac_cliente", "ac_cad_fornecedor", "ac_seg_usuario"});
    }
    std::unique_ptr<TfCadPerfil> abre()
    {
        auto f = std::make_unique<TfCadPerfil>(nullptr, acoes);
        f->SetNameMenuAction("ac_seg_perfil");
        f->resize(900, 600);
        f->show();
        return f;
    }
    // Gives one text per row, the action's name and its flags in the order of ColunasFlags, as in
    // "ac_cliente:VVVVFV", where the fifth letter is EXCLUIR. It walks the data set to its end, so
    // a test must Locate a row again before toggling a flag.
    QStringList flags(TClientDataSet& p)
    {
        QStringList l;
        for (p.First(); !p.Eof(); p.Next()) {
            QString s;
            for (const QString& c : TfCadPerfil::ColunasFlags()) s += p.FieldByName(c).AsString();
            l << p.FieldByName("NOME").AsString() + ":" + s;
        }
        return l;
    }
    TAcoes acoes;
};

TEST_F(CadPerfil, NewProfileListsEveryActionAndIsSavedWithItsPermissions)
{
    auto f = abre();
    f->ac_incluir->trigger();
    TClientDataSet& p = *TfCadPerfil::cdsPerfil_Permissao();
    // Nothing granted until the administrator grants it.
    EXPECT_EQ(flags(p), (QStringList{"ac_cliente:FFFFFF", "ac_cad_fornecedor:FFFFFF", "ac_seg_usuario:FFFFFF"}));
    f->edtNome->setText("caixa");
    f->edtDescricao->setText("Operadores de caixa");
    // Clicking a flag toggles it; the column tools mark, clear and invert.
    ASSERT_TRUE(p.Locate("NOME", "ac_cliente"));
    // From FFFFFF, the toggle changes only the current row: ac_cliente becomes VFFFFF. The column
    // tools act on every row: marking Inserir sets the third flag and inverting Imprimir turns the
    // sixth from F to V, giving VFVFFV for ac_cliente and FFVFFV for the other two.
    f->AlternaFlag("PERMISSAO");
    f->MarcaColuna("Inserir", "V");
    f->InverteColuna("Imprimir");
    f->ac_salvar->trigger();
    // The name was typed as "caixa" and is found in capitals, so it is converted on the way to the
    // database.
    const int id = value("select PKIDPERFIL from PERFIL where NOME = 'CAIXA'").toInt();
    ASSERT_GT(id, 0);
    QSqlQuery q(db);
    q.prepare("select NOME, PERMISSAO || CONSULTAR || INSERIR || ALTERAR || EXCLUIR || IMPRIMIR from PERFIL_PERMISSAO "
              "where PKIDPERFIL = ? order by NOME");
    q.addBindValue(id);
    ASSERT_TRUE(q.exec());
    QStringList gravadas;
    while (q.next()) gravadas << q.value(0).toString() + ":" + q.value(1).toString();
    // Sorted by name, so ac_cad_fornecedor comes before ac_cliente here, unlike in the form's
    // list.
    EXPECT_EQ(gravadas, (QStringList{"ac_cad_fornecedor:FFVFFV", "ac_cliente:VFVFFV", "ac_seg_usuario:FFVFFV"}));

    // The profile's users find only the action granted.
    addUser(7, "ANA", korva::test::DigestoDeTeste("segredo9"), id);
    // Passing the actions makes Login set their enabled state from PERMISSAO: V for ac_cliente, F
    // for ac_cad_fornecedor.
    ASSERT_TRUE(TUsuario::GetInstance().Login("ANA", "segredo9", acoes));
    EXPECT_TRUE(acoes[0]->isEnabled());
    EXPECT_FALSE(acoes[1]->isEnabled());
}

TEST_F(CadPerfil, DefaultLoadRefusesEverythingAfterAskingAndSaveChecksNameAndDescription)
{
    addProfile(6, "GERENTE");
    // One stored row with everything granted, the first value for PERMISSAO and the five letters
    // for the other flags. Anything that clears or replaces it is then easy to see.
    addPermission(6, "ac_cliente", "V", "VVVVV");
    auto f = abre();
    ASSERT_TRUE(f->DsPrinc()->Locate("PKIDPERFIL", 6));
    f->ac_alterar->trigger();
    TClientDataSet& p = *TfCadPerfil::cdsPerfil_Permissao();
    EXPECT_EQ(p.RecordCount(), 3);  // the two missing actions were added
    // The answer is used up by the first CarregarPadrao, which must then do nothing; the second
    // call gets the default yes.
    dialogs->answers.push_back(IDNO);
    f->CarregarPadrao();
    EXPECT_EQ(value("select count(*) from PERFIL_PERMISSAO where PKIDPERFIL = 6").toInt(), 1);
    f->CarregarPadrao();  // yes by default
    EXPECT_TRUE(dialogs->sawText("-> Este processo apaga todas as permissões.\n-> E recria todas novamente para serem refeitas.\n"
                                 "Deseja realmente continuar ?"));
    // The old rows go with the save.
    EXPECT_EQ(value("select count(*) from PERFIL_PERMISSAO where PKIDPERFIL = 6").toInt(), 1);
    // The reset exists only in the form's list: three rows of F here, while the database still
    // holds the single old row.
    EXPECT_EQ(flags(p), (QStringList{"ac_cliente:FFFFFF", "ac_cad_fornecedor:FFFFFF", "ac_seg_usuario:FFFFFF"}));
    // Rows the database keeps: nothing of the save is written, and the list stays as loaded.
    exec("CREATE EXCEPTION E_PERMISSAO_FICA 'permissao mantida'");
    // Saving replaces the old rows, so blocking the delete makes the save fail at that step, when
    // the profile may already have been touched.
    exec("CREATE TRIGGER TR_PERMISSAO_FICA FOR PERFIL_PERMISSAO ACTIVE BEFORE DELETE AS BEGIN EXCEPTION E_PERMISSAO_FICA; END");
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_TRUE(dialogs->sawText("permissao mantida")) << dialogs->texts().join(" / ").toStdString();
    EXPECT_EQ(value("select list(NOME || ':' || PERMISSAO || CONSULTAR || INSERIR || ALTERAR || EXCLUIR || IMPRIMIR) "
                    "from PERFIL_PERMISSAO where PKIDPERFIL = 6").toString(),
              "ac_cliente:VVVVVV");
    EXPECT_EQ(flags(p), (QStringList{"ac_cliente:FFFFFF", "ac_cad_fornecedor:FFFFFF", "ac_seg_usuario:FFFFFF"}));
    // Without this the last save of the test would be refused too.
    exec("DROP TRIGGER TR_PERMISSAO_FICA");

    f->edtDescricao->setText(" ");
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção... é necessário informar a Descrição do Perfil.");
    // The description is still blank at this point, so the message about the name also shows that
    // the name is checked first.
    f->edtNome->setText("");
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção... é necessário informar o Nome do Perfil.");
    f->edtNome->setText("GERENTE");
    f->edtDescricao->setText("Gerência");
    f->ac_salvar->trigger();
    // Three rows, all F: the old ac_cliente row with V was replaced, not kept beside the new one.
    EXPECT_EQ(value("select count(*) from PERFIL_PERMISSAO where PKIDPERFIL = 6 and PERMISSAO = 'F'").toInt(), 3);
}

// "Carregar Padrão" and then "Cancelar": the profile keeps the permissions it had, and its
// users their rights.
TEST_F(CadPerfil, DefaultLoadThenCancelLeavesThePermissionsAsTheyWere)
{
    addProfile(6, "GERENTE");
    addPermission(6, "ac_cliente", "V", "VVVVV");
    auto f = abre();
    ASSERT_TRUE(f->DsPrinc()->Locate("PKIDPERFIL", 6));
    f->ac_alterar->trigger();
    // Answered with the default yes, so the list really is reset before the cancel.
    f->CarregarPadrao();
    EXPECT_EQ(flags(*TfCadPerfil::cdsPerfil_Permissao()),
              (QStringList{"ac_cliente:FFFFFF", "ac_cad_fornecedor:FFFFFF", "ac_seg_usuario:FFFFFF"}));
    f->ac_cancelar->trigger();
    EXPECT_EQ(value("select list(NOME || ':' || PERMISSAO || CONSULTAR || INSERIR || ALTERAR || EXCLUIR || IMPRIMIR) "
                    "from PERFIL_PERMISSAO where PKIDPERFIL = 6").toString(),
              "ac_cliente:VVVVVV");
    // A user of the profile is the second proof: the stored rows are intact and Login still grants
    // ac_cliente from them.
    addUser(7, "ANA", korva::test::DigestoDeTeste("segredo9"), 6);
    ASSERT_TRUE(TUsuario::GetInstance().Login("ANA", "segredo9", acoes));
    EXPECT_TRUE(acoes[0]->isEnabled());
}

TEST_F(CadPerfil, AFailingPermissionRowLeavesTheProfileAsItWas)
{
    // A permission row that the database refuses, named in a control table.
    exec("CREATE TABLE FALHA_PERMISSAO (NOME VARCHAR(50))");
    exec("CREATE EXCEPTION E_FALHA_PERMISSAO 'permissao recusada pelo teste'");
    // The trigger looks the action's name up in FALHA_PERMISSAO, so the test turns the refusal on
    // and off with a plain insert or delete while the form stays open.
    exec("CREATE TRIGGER TR_FALHA_PERMISSAO FOR PERFIL_PERMISSAO ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS "
         "BEGIN IF (EXISTS(SELECT 1 FROM FALHA_PERMISSAO F WHERE F.NOME = NEW.NOME)) THEN EXCEPTION E_FALHA_PERMISSAO; END");
    // The refused action is the last of the list, so the rows ahead of it are what a partly
    // written save would leave behind.
    exec("insert into FALHA_PERMISSAO (NOME) values ('ac_seg_usuario')");
    exec("update CONFIGURACOES_GERAIS set SALVAR_LOG = 'S' where ID_EMPRESA = 1");
    addProfile(6, "GERENTE");
    addPermission(6, "ac_cliente", "V", "VVVVV");
    // A refused save must add no audit row, and the one that succeeds later must add exactly one.
    const int logAntes = value("select count(*) from LOG").toInt();
    auto f = abre();
    TClientDataSet& p = *TfCadPerfil::cdsPerfil_Permissao();
    TClientDataSet& perfil = *f->DsPrinc();

    // An altered profile: its new name and its rows go together, or nothing goes.
    ASSERT_TRUE(perfil.Locate("PKIDPERFIL", 6));
    f->ac_alterar->trigger();
    f->edtNome->setText("GERENCIA");
    ASSERT_TRUE(p.Locate("NOME", "ac_cliente"));
    // Turns the stored V of EXCLUIR into F, so ac_cliente goes from VVVVVV to VVVVFV in the list
    // while the database must keep VVVVVV.
    f->AlternaFlag("EXCLUIR");
    f->ac_salvar->trigger();
    EXPECT_TRUE(dialogs->sawText("permissao recusada pelo teste")) << dialogs->texts().join(" / ").toStdString();
    EXPECT_EQ(value("select NOME from PERFIL where PKIDPERFIL = 6").toString(), "GERENTE");
    EXPECT_EQ(value("select list(NOME || ':' || PERMISSAO || CONSULTAR || INSERIR || ALTERAR || EXCLUIR || IMPRIMIR) "
                    "from PERFIL_PERMISSAO where PKIDPERFIL = 6").toString(),
              "ac_cliente:VVVVVV");
    EXPECT_EQ(value("select count(*) from LOG").toInt(), logAntes);
    // The form keeps what was typed, still in editing, to be saved again.
    EXPECT_EQ(int(perfil.State()), int(TDataSetState::dsEdit));
    EXPECT_EQ(perfil.FieldByName("NOME").AsString(), "GERENCIA");
    EXPECT_EQ(flags(p), (QStringList{"ac_cliente:VVVVFV", "ac_cad_fornecedor:FFFFFF", "ac_seg_usuario:FFFFFF"}));

    // Once the database takes the rows, the same save writes everything.
    exec("delete from FALHA_PERMISSAO");
    // Nothing is typed again: the pending name and flags kept by the form are what gets written.
    f->ac_salvar->trigger();
    EXPECT_EQ(value("select NOME from PERFIL where PKIDPERFIL = 6").toString(), "GERENCIA");
    EXPECT_EQ(value("select count(*) from PERFIL_PERMISSAO where PKIDPERFIL = 6").toInt(), 3);
    EXPECT_EQ(value("select EXCLUIR from PERFIL_PERMISSAO where PKIDPERFIL = 6 and NOME = 'ac_cliente'").toString().trimmed(), "F");
    EXPECT_EQ(value("select count(*) from LOG").toInt(), logAntes + 1);

    // A new profile whose rows are refused is not written at all.
    exec("insert into FALHA_PERMISSAO (NOME) values ('ac_cad_fornecedor')");
    // The earlier refusal had the same text, and sawText would find it if it were left there.
    dialogs->clear();
    const int perfisAntes = value("select count(*) from PERFIL").toInt();
    const int linhasAntes = value("select count(*) from PERFIL_PERMISSAO").toInt();
    f->ac_incluir->trigger();
    f->edtNome->setText("CAIXA");
    f->edtDescricao->setText("Operadores de caixa");
    f->ac_salvar->trigger();
    EXPECT_TRUE(dialogs->sawText("permissao recusada pelo teste"));
    EXPECT_EQ(value("select count(*) from PERFIL").toInt(), perfisAntes);
    EXPECT_EQ(value("select count(*) from PERFIL_PERMISSAO").toInt(), linhasAntes);
    // The record must still count as new after the failure; otherwise the next save would try to
    // update a row that does not exist.
    EXPECT_EQ(perfil.UpdateStatus(), TUpdateStatus::usInserted);
    exec("delete from FALHA_PERMISSAO");
    f->ac_salvar->trigger();
    const int id = value("select PKIDPERFIL from PERFIL where NOME = 'CAIXA'").toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(value("select count(*) from PERFIL_PERMISSAO where PKIDPERFIL = ?", {id}).toInt(), 3);
}

TEST_F(CadPerfil, AProfileInUseCannotBeDeleted)
{
    addProfile(6, "GERENTE");
    // One action refused and one granted, so the login below can tell this profile's rights from
    // everything on or everything off.
    addPermission(6, "ac_cliente", "F");
    addPermission(6, "ac_cad_fornecedor", "V");
    addProfile(7, "SEM USUARIOS");
    addUser(8, "ANA", korva::test::DigestoDeTeste("segredo9"), 6);
    auto f = abre();
    ASSERT_TRUE(f->DsPrinc()->Locate("PKIDPERFIL", 6));
    f->ac_excluir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nEste perfil está sendo usado por 1 usuário(s) e não pode ser excluído.\n"
                                   "Altere o perfil desses usuários antes de excluí-lo.");
    // The use of the profile is checked before the operator is asked, so no question appears for a
    // delete that cannot happen.
    EXPECT_FALSE(dialogs->sawText("Deseja realmente excluir este registro ?"));
    EXPECT_EQ(value("select count(*) from PERFIL where PKIDPERFIL = 6").toInt(), 1);
    EXPECT_EQ(f->DsPrinc()->FieldByName("PKIDPERFIL").AsInteger(), 6);
    // Its user keeps exactly the rights of the profile.
    ASSERT_TRUE(TUsuario::GetInstance().Login("ANA", "segredo9", acoes));
    EXPECT_FALSE(acoes[0]->isEnabled());
    EXPECT_TRUE(acoes[1]->isEnabled());
    // TUsuario is a single shared instance and the login as ANA replaced the administrator in it,
    // so he is logged in again before going on.
    ASSERT_TRUE(TUsuario::GetInstance().Login("ADMTESTE", "admteste-1", {}));

    // A profile given to a user while the question is up (from another station) stays too,
    // with its permission rows.
    addPermission(7, "ac_cliente", "T");
    dialogs->clear();
    ASSERT_TRUE(f->DsPrinc()->Locate("PKIDPERFIL", 7));
    // Runs while the question is open, after the first check found no users. The refusal therefore
    // has to come from a second check made after the answer.
    dialogs->onQuestion = [this](const QString&) { addUser(9, "BETO", korva::test::DigestoDeTeste("segredo8"), 7); };
    f->ac_excluir->trigger();
    // Left in place, it would insert user 9 again at the next question and put the profile back in
    // use.
    dialogs->onQuestion = nullptr;
    EXPECT_TRUE(dialogs->sawText("Deseja realmente excluir este registro ?"));
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nEste perfil está sendo usado por 1 usuário(s) e não pode ser excluído.\n"
                                   "Altere o perfil desses usuários antes de excluí-lo.");
    EXPECT_EQ(value("select count(*) from PERFIL where PKIDPERFIL = 7").toInt(), 1);
    EXPECT_EQ(value("select count(*) from PERFIL_PERMISSAO where PKIDPERFIL = 7").toInt(), 1);

    // A profile nobody uses goes after the question, with its permission rows.
    exec("delete from USUARIO where PKIDUSUARIO = 9");
    dialogs->clear();
    ASSERT_TRUE(f->DsPrinc()->Locate("PKIDPERFIL", 7));
    f->ac_excluir->trigger();
    EXPECT_TRUE(dialogs->sawText("Deseja realmente excluir este registro ?"));
    EXPECT_EQ(value("select count(*) from PERFIL where PKIDPERFIL = 7").toInt(), 0);
    // Looks for permission rows of any profile that no longer exists, so it covers the rows of the
    // deleted profile 7.
    EXPECT_EQ(value("select count(*) from PERFIL_PERMISSAO P where not exists (select 1 from PERFIL F "
                    "where F.PKIDPERFIL = P.PKIDPERFIL)").toInt(),
              0);
}

TEST_F(CadPerfil, QuickPositioningFindsAProfileByItsKey)
{
    addProfile(6, "GERENTE");
    addProfile(9, "ESTOQUE");
    auto f = abre();
    // Starts from the first row, so reaching profile 9 takes a real move of the cursor.
    f->DsPrinc()->First();
    f->edtFiltroID->setText("9");
    f->sbFiltraID->click();
    EXPECT_EQ(f->DsPrinc()->FieldByName("PKIDPERFIL").AsInteger(), 9);
    EXPECT_FALSE(dialogs->sawText("Nenhum registro encontrado para o Filtro !"));
    f->edtFiltroID->setText("77");
    f->sbFiltraID->click();
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro encontrado para o Filtro !");
    // A key that is not found leaves the cursor where the last search put it.
    EXPECT_EQ(f->DsPrinc()->FieldByName("PKIDPERFIL").AsInteger(), 9);
}

TEST_F(CadUsuarios, QuickPositioningFindsAUserByItsKey)
{
    addUser(7, "ANA", korva::test::DigestoDeTeste("segredo9"), 5);
    addUser(8, "BIA", korva::test::DigestoDeTeste("segredo9"), 5);
    auto f = abre();
    f->DsPrinc()->First();
    f->edtFiltroID->setText("8");
    f->sbFiltraID->click();
    EXPECT_EQ(f->DsPrinc()->FieldByName("LOGIN").AsString(), "BIA");
    // A search that finds its row must show no dialog of any kind.
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->lastText().toStdString();
}

TEST_F(CadUsuarios, TheProfileListOffersAProfileMadeWhileTheFormIsOpen)
{
    addUser(7, "ANA", korva::test::DigestoDeTeste("segredo9"), 5);
    auto f = abre();
    ASSERT_TRUE(f->DsPrinc()->Locate("LOGIN", "ANA"));
    EXPECT_EQ(f->cbPerfil->currentText(), "CAIXA");
    // findText gives -1 when the text is absent, so below zero means not offered yet.
    EXPECT_LT(f->cbPerfil->findText("GERENTE"), 0);

    // Made on the profiles' page while this page was in the background.
    addProfile(6, "GERENTE");
    // Hiding and showing stands for leaving the page and coming back, which is when the list is
    // read again.
    f->hide();
    f->show();
    EXPECT_GE(f->cbPerfil->findText("GERENTE"), 0);
    EXPECT_EQ(f->cbPerfil->currentText(), "CAIXA");  // the shown user's profile stays chosen

    // And when the register page opens for a new user.
    addProfile(9, "ESTOQUE");
    f->ac_incluir->trigger();
    // Looked up after ac_incluir, since the list was refreshed then and earlier positions may no
    // longer hold.
    const int i = f->cbPerfil->findText("ESTOQUE");
    ASSERT_GE(i, 0);
    f->edtNome->setText("BIA");
    f->edtLogin->setText("BIA");
    f->EdtSenha->setText("segredo9");
    f->cbPerfil->setCurrentIndex(i);
    f->cbAtivo->setCurrentIndex(0);
    f->ac_salvar->trigger();
    // What is stored is the profile's key, 9, and not its position in the combo.
    EXPECT_EQ(value("select FKIDPERFIL from USUARIO where LOGIN = 'BIA'").toInt(), 9);
}

} // namespace


namespace {

// Fixture for the access rows by user and form; it needs only the base setup and a logged-in
// administrator.
class CadAcessos : public UsersTest {
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        loginAdministrador();
    }
};

TEST_F(CadAcessos, AccessRowsAreSavedAndTheFormListOffersEveryStoredForm)
{
    exec("insert into ACESSOS (USUARIOID, FORMULARIO, INCLUIR, EXCLUIR, ALTERAR, CONSULTAR, IMPRIMIR) "
         "values (0, 'fCadCliente', 'S', 'N', 'S', 'S', 'N')");
    auto f = std::make_unique<TfCadAcessos>();
    f->SetNameMenuAction("ac_seg_acessos");
    f->show();
    // The list of forms comes from the rows stored in ACESSOS, so the single row inserted above
    // gives one entry.
    EXPECT_EQ(f->cbFormulario->count(), 1);
    EXPECT_EQ(f->DsPrinc()->FieldByName("xNomeUsuario").AsString(), "MASTER KORVA");
    f->ac_incluir->trigger();
    // Chosen by the user's key kept as the item's data, not by the name shown.
    f->cbUsuario->setCurrentIndex(f->cbUsuario->findData(0));
    // This form is not in the list yet, so the text has to be accepted as typed; in Qt that takes
    // an editable combo.
    f->cbFormulario->setCurrentText("fCadProduto");
    f->chk[0]->setChecked(true);  // Incluir
    f->chk[3]->setChecked(true);  // Consultar
    f->ac_salvar->trigger();
    // The columns are read in the order of the boxes: chk[0] is INCLUIR and chk[3] CONSULTAR,
    // hence S, N, N, S, N. The boxes left alone are stored as N, not as null.
    EXPECT_EQ(value("select INCLUIR || ALTERAR || EXCLUIR || CONSULTAR || IMPRIMIR from ACESSOS where FORMULARIO = 'fCadProduto'")
                  .toString(),
              "SNNSN");
    // The save refreshes the list, so the form just typed is offered next to fCadCliente.
    EXPECT_EQ(f->cbFormulario->count(), 2);
    EXPECT_EQ(f->DsPrinc()->RecordCount(), 2);
}

} // namespace
