// The general settings: the form over the company's row, the one reader every module
// uses, the supervisor password digest.
#include "tests/shell/SettingsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "data/ConfiguracoesGerais.h"
#include "data/PasswordHash.h"
#include "platform/ClientDataSet.h"
#include "platform/Formats.h"
#include "platform/Screenshot.h"
#include "shell/uConfiguracoesGerais.h"

#include <deque>

namespace {

// Helpers over the settings fixture. The form edits a data set that lives in DMClient, not in the
// form, so the helpers that drive controls take the form as an argument while Editing() asks the
// shared data set directly.
class ConfigGeraisTest : public SettingsTest {
protected:
    // The caller owns the form. Tests that go on to CloseModules() keep it in an inner block, so
    // that it is destroyed before the modules it works on are closed.
    std::unique_ptr<TfConfiguracoesGerais> Open()
    {
        auto f = std::make_unique<TfConfiguracoesGerais>();
        f->show();
        return f;
    }
    // Fills the five accounts the save insists on, with ids 1 to 5 in the order of the list:
    // CONTA_RECEBER gets 1, VENDA_A_PRAZO gets 5. Without them a save stops at the first missing
    // account and never reaches the password checks.
    void ChoosePlanAccounts(TfConfiguracoesGerais& f)
    {
        int n = 1;
        for (const char* c : {"CONTA_RECEBER_ID_PLANO_CONTA", "CONTA_PAGAR_ID_PLANO_CONTA", "CHEQUE_DEV_PG_ID_PLANO_CONTA",
                              "VENDA_A_VISTA_ID_PLANO_CONTA", "VENDA_A_PRAZO_ID_PLANO_CONTA"}) {
            auto* cb = qobject_cast<QComboBox*>(f.Controle(c));
            // A failed ASSERT leaves just this helper, not the test that called it, which is also
            // why the helper returns void.
            ASSERT_TRUE(cb) << c;
            // findData gives -1 for an id the list lacks, and index -1 clears the choice, so the
            // accounts must be in the database and belong to the current company before the form
            // fills its lists.
            cb->setCurrentIndex(cb->findData(n++));
        }
    }
    // Only types into the two boxes. Nothing is compared or stored until btnValidarSenha or
    // ac_salvar runs, so a test can leave the two texts different on purpose.
    void Password(TfConfiguracoesGerais& f, const QString& a, const QString& b)
    {
        f.edtSenhaMaster->setText(a);
        f.edtConfirmaSenha->setText(b);
    }
    // Insert counts as editing too, because Alterar on a company without a row opens an insert
    // instead of an edit. The answer comes from the shared data set, so it holds even after the
    // form is closed.
    bool Editing()
    {
        const auto s = DMClient->cdsConfiguracoesGerais->State();
        return s == TDataSetState::dsEdit || s == TDataSetState::dsInsert;
    }
    // Looks the page up by ancestry, because the widget a tab holds need not be the page itself:
    // the page may sit deeper inside it. A page found under no tab gives an empty caption.
    QString TabCaptionOf(TfConfiguracoesGerais& f, QWidget* page)
    {
        for (int i = 0; i < f.pgcConfiguracoes->count(); ++i)
            if (f.pgcConfiguracoes->widget(i)->isAncestorOf(page)) return f.pgcConfiguracoes->tabText(i);
        return {};
    }
    // Same search as TabCaptionOf, but for the visibility of the tab. A page found under no tab
    // counts as not visible.
    bool TabVisible(TfConfiguracoesGerais& f, QWidget* page)
    {
        for (int i = 0; i < f.pgcConfiguracoes->count(); ++i)
            if (f.pgcConfiguracoes->widget(i)->isAncestorOf(page)) return f.pgcConfiguracoes->isTabVisible(i);
        return false;
    }
};

// A value for each control that differs from the new row's defaults.
void SetDistinct(QWidget* w, int seed)
{
    // Inverting the box, rather than setting it, gives a value different from the default
    // whichever way the default stands.
    if (auto* c = qobject_cast<QCheckBox*>(w)) c->setChecked(!c->isChecked());
    else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        // Takes the last entry with a text, stepping back over blank ones. With the entries "",
        // "A", "" the index goes from 2 to 1. The search stops at 0, and an empty list gives -1,
        // which means no choice.
        int i = cb->count() - 1;
        while (i > 0 && cb->itemText(i).isEmpty()) --i;
        cb->setCurrentIndex(i);
    }
    else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // The integer validator is asked first, so that a right-aligned integer field does not
        // receive a fraction. With seed 10 an integer field gets "13", another right-aligned field
        // "13,25" and a plain text field "T10", cut to the length the field accepts.
        if (qobject_cast<const QIntValidator*>(e->validator())) e->setText(QString::number(seed + 3));
        else if (e->alignment() & Qt::AlignRight) e->setText(QString::number(seed + 3) + ",25");
        else e->setText(QString("T%1").arg(seed).left(e->maxLength()));
    }
}
// The value as the user sees it: for a list the entry's text, not the id behind it. Comparing this
// before and after a restart therefore also checks that the id leads back to the same entry. Other
// kinds of widget give an empty text.
QString Shown(QWidget* w)
{
    if (auto* c = qobject_cast<QCheckBox*>(w)) return c->isChecked() ? "S" : "N";
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->currentText();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return {};
}

// A value as text, numbers compared as numbers.
QString Norm(const QVariant& v)
{
    // Money is turned into a double first, so that it meets a plain numeric column in the same
    // written form.
    if (v.metaType() == QMetaType::fromType<Money>()) return QString::number(v.value<Money>().toDouble());
    bool ok = false;
    // Text that reads as a number is rewritten, so "1.00" and "1" both become "1", and "002"
    // becomes "2". Whatever does not convert is compared as trimmed text. The rewritten number
    // keeps six significant digits.
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? QString::number(d) : v.toString().trimmed();
}

} // namespace

// Follows the insert path: a second company is created without a settings row, Alterar fills in
// the defaults, and the saved row is then read back from the database and not from the form.
TEST_F(ConfigGeraisTest, ANewCompanyGetsTheDefaultRowOnItsFirstAlterar)
{
    AddPlanAccounts();
    exec("insert into EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, DTCADASTRO) values (2, 'FILIAL', 'FILIAL', -1, CURRENT_DATE)");
    exec("update PLANO_CONTA set ID_EMPRESA = 2 where ID between 1 and 6"); // the chart of accounts is per company
    // The accounts were handed to company 2 before this switch and before the form opens, so its
    // lists have ids 1 to 5 to offer.
    SetCompany(2);
    EXPECT_FALSE(ConfigGerais::Existe());
    auto f = Open();
    EXPECT_TRUE(f->ac_alterar->isEnabled());
    EXPECT_FALSE(f->ac_salvar->isEnabled());
    f->ac_alterar->trigger();
    EXPECT_EQ(dialogs->lastText(), ">>> Pode iniciar as alterações. <<<");
    // With no row to edit, Alterar starts an insert. The defaults are already on the controls at
    // this point, before anything is saved, as the ticked log box shows.
    EXPECT_EQ(DMClient->cdsConfiguracoesGerais->State(), TDataSetState::dsInsert);
    EXPECT_TRUE(qobject_cast<QCheckBox*>(f->Controle("SALVAR_LOG"))->isChecked());
    ChoosePlanAccounts(*f);
    // The new company has no supervisor password yet: the first one is not asked for.
    Password(*f, "abc12345", "abc12345");
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Informações salvas com sucesso !!!");
    EXPECT_FALSE(dialogs->sawText("confirme a senha atual"));

    const QVariantMap r = row(2);
    ASSERT_FALSE(r.isEmpty());
    // A step of 0 reads the generator without advancing it, so the new row's ID must be the last
    // number drawn. An ID made any other way would differ.
    EXPECT_EQ(r["ID"].toInt(), value("select gen_id(GEN_CONFIGURACOES_GERAIS_ID, 0) from rdb$database").toInt());
    const std::vector<std::pair<const char*, QString>> esperado = {
        {"ABRE_TELA_SEPARADA", "S"}, {"SALVAR_LOG", "S"}, {"IND_AUTORIZACAO", "N"}, {"UTILIZA_CAIXA_TESOURARIA", "S"},
        {"CONSULTA_SETOR_ARVORE", "S"}, {"SERIE_NFE_PRINCIPAL_EMPRESA", "001"}, {"CONTA_RECEBER_SEG_DIAS_BAIXA", "20"},
        {"FORMA_EMITIR_NFE", "0"}, {"VER_CLIENTE_EMPRESA", "N"}, {"QUITARAMORTIZARSEMIGPM", "S"}};
    // Trimmed, because the padding of a fixed-width column would otherwise make "S" differ from
    // what is stored.
    for (const auto& [c, v] : esperado) EXPECT_EQ(r[c].toString().trimmed(), v) << c;
    // The stored digest is salted, so it cannot be compared with a digest computed here.
    // VerifyPassword has to work from the stored text.
    EXPECT_TRUE(VerifyPassword(r["SENHA_MASTER"].toString(), "abc12345"));
    // The test never fills this column, so its value comes from the save itself.
    EXPECT_TRUE(r["DATA_ALT"].isValid());
    // The other company's row is untouched.
    EXPECT_EQ(value("select count(*) from CONFIGURACOES_GERAIS").toInt(), 2);
}

// Another station saved the company's first row while this one was filling its own: the
// company keeps one row, the other station's, and this one is told nothing was saved.
TEST_F(ConfigGeraisTest, TheFirstRowSavedByAnotherStationMeanwhileIsNotDoubled)
{
    // The preparation matches that of the previous test, so the form starts from a company that
    // has no row.
    AddPlanAccounts();
    exec("insert into EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, DTCADASTRO) values (2, 'FILIAL', 'FILIAL', -1, CURRENT_DATE)");
    exec("update PLANO_CONTA set ID_EMPRESA = 2 where ID between 1 and 6");
    SetCompany(2);
    auto f = Open();
    f->ac_alterar->trigger();
    ASSERT_EQ(DMClient->cdsConfiguracoesGerais->State(), TDataSetState::dsInsert);
    ChoosePlanAccounts(*f);
    Password(*f, "abc12345", "abc12345");
    // Plays the other station with plain SQL once the form is already inserting. The ID comes from
    // the generator, so the clash is over the company and not over the key. SALVAR_LOG is 'N', the
    // opposite of the form's default, which tells the two rows apart afterwards.
    exec("insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, SALVAR_LOG, ABRE_TELA_SEPARADA, IND_AUTORIZACAO) "
         "values (gen_id(GEN_CONFIGURACOES_GERAIS_ID, 1), 2, 'N', 'S', 'N')");
    // Drops the message Alterar showed, so the texts checked below can only come from the save.
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_EQ(value("select count(*) from CONFIGURACOES_GERAIS where ID_EMPRESA = 2").toInt(), 1);
    EXPECT_EQ(row(2)["SALVAR_LOG"].toString().trimmed(), "N");
    EXPECT_FALSE(dialogs->sawText("Informações salvas com sucesso !!!"));
    EXPECT_TRUE(dialogs->sawText("Outra estação já gravou as Configurações Gerais desta empresa"))
        << dialogs->texts().join(" / ").toStdString();
    // The form now shows the row the company has, ready for a new "Alterar" on it.
    EXPECT_FALSE(Editing());
    // The box was ticked by the insert's defaults. Finding it clear proves that the form dropped
    // its own values and read the other station's row.
    EXPECT_FALSE(qobject_cast<QCheckBox*>(f->Controle("SALVAR_LOG"))->isChecked());
    f->ac_alterar->trigger();
    // This time there is a row, so the same action opens an edit and not a second insert.
    EXPECT_EQ(DMClient->cdsConfiguracoesGerais->State(), TDataSetState::dsEdit);
}

// Gives each column's control a value derived from its position in Colunas(), saves, then compares
// twice: some columns against the database, and each control against a form opened after the
// modules were restarted. The position makes a value landing in the wrong column likely to show.
TEST_F(ConfigGeraisTest, EveryTabSavesAndReloadsItsValues)
{
    AddPlanAccounts();
    exec("insert into CLIENTETIPO (ID, DESCRICAO) values (3, 'ATACADO')");
    exec("insert into FORNECEDORTIPO (ID, DESCRICAO) values (4, 'ZONA INDUSTRIAL')");
    exec("update or insert into CFOP (ID, DESCRICAOLONGA) values ('1.202', 'DEVOLUCAO') matching (ID)");
    exec("delete from CFOP where ID <> '1.202'"); // the one code the return-CFOP list offers here
    exec("insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) values (4766, 'SAO PAULO', 'SÃO PAULO', 'SP')");
    // Kept outside the inner block, because the form that supplies these texts is destroyed before
    // they are compared with the second form.
    std::map<QString, QString> mostrado;
    QStringList colunas;
    {
        auto f = Open();
        f->ac_alterar->trigger();
        colunas = f->Colunas();
        // A lower bound, so that new columns do not break the test while the loss of a group of
        // them does.
        EXPECT_GE(colunas.size(), 85);
        int seed = 0;
        for (const QString& c : colunas) {
            SetDistinct(f->Controle(c), seed++);
            // Reads the control back instead of keeping the value sent to it, so a text cut to the
            // field's length is recorded as cut.
            mostrado[c] = Shown(f->Controle(c));
        }
        Password(*f, "abc12345", "abc12345");
        // The company already has a supervisor password, so replacing it needs the current one.
        // The queue holds the answer the prompt will receive.
        dialogs->supervisorPasswords = {QString::fromLatin1(korva::test::kTemplateSupervisorPassword)};
        f->ac_salvar->trigger();
        EXPECT_FALSE(dialogs->sawText("Erro SQL")) << dialogs->texts().join("|").toStdString();
        ASSERT_EQ(dialogs->lastText(), "Informações salvas com sucesso !!!");
        EXPECT_FALSE(Editing());
        // The box is emptied by the save, so the typed password does not stay on screen, and the
        // next save does not take it for a new one.
        EXPECT_TRUE(f->edtSenhaMaster->text().isEmpty());
    }
    // What the database holds, for some of each kind of control.
    const QVariantMap r = row(1);
    EXPECT_EQ(r["PRODUTO_ALT_PVENDA"].toString().trimmed(), "S");
    EXPECT_EQ(r["BANCO_CONTA_CONCILIAR"].toString().trimmed(), "N");
    EXPECT_EQ(r["IND_AUTORIZACAO"].toString().trimmed(), "S");
    EXPECT_EQ(r["CLIENTE_ID_MUNICIPIO_PADRAO"].toInt(), 4766);
    EXPECT_EQ(r["CLIENTE_TIPO_PADRAO"].toInt(), 3);
    EXPECT_EQ(r["FORNECEDOR_TIPO_PADRAO"].toInt(), 4);
    EXPECT_EQ(r["CFOPDEVOLUCAO"].toString().trimmed(), "1.202");
    EXPECT_EQ(r["FORMA_EMITIR_NFE"].toInt(), 1);
    EXPECT_EQ(r["FORMA_VISUALIZAR_PREDANFE"].toInt(), 1);
    // Six is the highest account id prepared for the list. SetDistinct takes the last entry, so
    // the list has to offer them in that order.
    EXPECT_EQ(r["OS_ID_PLANO_CONTA_A_PRAZO"].toInt(), 6);
    const int iMargem = int(colunas.indexOf("PRODUTO_MARGEM_PARA_VENDA"));
    // The form takes a decimal comma and the database returns a point: at position 10 the field is
    // typed as "13,25" and read here as "13.25". The text is compared exactly, so a changed scale
    // would show as well.
    EXPECT_EQ(r["PRODUTO_MARGEM_PARA_VENDA"].toString(), QString("%1.25").arg(iMargem + 3));
    EXPECT_NEAR(r["CONTA_RECEBER_JUROS"].toDouble(), colunas.indexOf("CONTA_RECEBER_JUROS") + 3.25, 1e-9);
    EXPECT_EQ(r["CONTA_RECEBER_DIA_CARRENCIA"].toInt(), colunas.indexOf("CONTA_RECEBER_DIA_CARRENCIA") + 3);
    EXPECT_EQ(r["INF_ADD_MAO_OBRA"].toString(), QString("T%1").arg(colunas.indexOf("INF_ADD_MAO_OBRA")));

    // A program started again shows every value as it was saved.
    CloseModules();
    OpenModules();
    SetCompany(1);
    auto f = Open();
    for (const QString& c : colunas) EXPECT_EQ(Shown(f->Controle(c)), mostrado[c]) << c.toStdString();
    // The state is not typed anywhere. It follows from the municipality chosen in the form, whose
    // row above has UF 'SP'.
    EXPECT_EQ(f->lblUFMunicipio->text(), "SP");
}

// Runs a series of refused saves over one form. After each refusal the edit must still be open, so
// the user can correct it, and after the cancel the stored digest must be the same as at the
// start.
TEST_F(ConfigGeraisTest, SaveRefusalsKeepTheRowInEdit)
{
    AddPlanAccounts();
    // With planos false the accounts are left out. The texts "abc" are under the minimum length,
    // yet the messages expected are about accounts, blanks and mismatch, which shows that those
    // checks come before the one on length.
    struct Caso { bool planos; const char* senha; const char* confirma; const char* mensagem; const char* rotulo; };
    const Caso casos[] = {
        {false, "abc", "abc", "Atenção...\nÉ necessário informar o Plano de Conta - Contas a Receber.", "Confirmação OK..."},
        {true, "   ", "abc", "Atenção...\nNão é possivel salvar, pois a senha esta em braco.", "Confirmação Inválida."},
        {true, "abc", "", "Atenção...\nNão é possivel salvar, pois a senha de confirmação esta em braco.", "Confirmação Inválida."},
        {true, "abc", "abd",
         "Atenção...\nNão é possivel salvar, pois a confirmação da senha master não é igual a senha master digitada.",
         "Confirmação Inválida."},
    };
    // The stored digest itself, not the password. Even storing the same password again under a new
    // salt would change it.
    const QVariant antes = row(1)["SENHA_MASTER"];
    auto f = Open();
    EXPECT_EQ(f->lblValidacao->text(), "Confirmação OK...");
    for (const Caso& c : casos) {
        // Each round needs its own Alterar, because the cancel that ended the previous round
        // closed the edit and dropped the accounts chosen in it.
        f->ac_alterar->trigger();
        if (c.planos) ChoosePlanAccounts(*f);
        Password(*f, c.senha, c.confirma);
        f->ac_salvar->trigger();
        EXPECT_EQ(dialogs->lastText(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(f->lblValidacao->text(), QString::fromUtf8(c.rotulo));
        EXPECT_TRUE(Editing());
        EXPECT_TRUE(f->ac_salvar->isEnabled());
        f->ac_cancelar->trigger();
        EXPECT_FALSE(Editing());
        EXPECT_EQ(row(1)["SENHA_MASTER"], antes);
    }
    // A new password has eight characters at least, and replaces the stored one only once the
    // current one is confirmed: a wrong one, then cancel, leaves it as it was.
    struct Troca { const char* senha; std::deque<QString> atuais; const char* mensagem; };
    const Troca trocas[] = {
        {"nova123", {}, "Atenção...\nNão é possivel salvar, pois a senha master deve ter no mínimo 8 caracteres."},
        {"nova1234", {"errada12"}, "Atenção...\nA Senha Master atual não foi confirmada: a nova senha não foi gravada."},
        {"nova1234", {}, "Atenção...\nA Senha Master atual não foi confirmada: a nova senha não foi gravada."},
    };
    for (const Troca& t : trocas) {
        // Names the password tried in any failure message of this round.
        SCOPED_TRACE(t.senha);
        dialogs->clear();
        f->ac_alterar->trigger();
        ChoosePlanAccounts(*f);
        Password(*f, t.senha, t.senha);
        dialogs->supervisorPasswords = t.atuais;
        f->ac_salvar->trigger();
        EXPECT_EQ(dialogs->lastText(), QString::fromUtf8(t.mensagem));
        EXPECT_TRUE(Editing());
        f->ac_cancelar->trigger();
        EXPECT_EQ(row(1)["SENHA_MASTER"], antes);
    }
    // The stored one typed again needs no confirmation, whatever its length.
    dialogs->clear();
    f->ac_alterar->trigger();
    ChoosePlanAccounts(*f);
    Password(*f, korva::test::kTemplateSupervisorPassword, korva::test::kTemplateSupervisorPassword);
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Informações salvas com sucesso !!!");
    EXPECT_FALSE(dialogs->sawText("confirme a senha atual"));
    // A number that cannot be read is refused with its field's caption.
    f->ac_alterar->trigger();
    ChoosePlanAccounts(*f);
    Password(*f, "abc", "abc");
    // Setting the text from code is not held back by a validator, so the unreadable number gets as
    // far as the save. The password "abc" is too short as well, but the last message is the one
    // about the number.
    qobject_cast<QLineEdit*>(f->Controle("CONTA_RECEBER_JUROS"))->setText("dois");
    f->ac_salvar->trigger();
    EXPECT_TRUE(dialogs->lastText().contains("\"dois\"")) << dialogs->lastText().toStdString();
    EXPECT_TRUE(dialogs->lastText().contains("% Juros padrão :"));
    EXPECT_TRUE(Editing());
}

// Stores a password typed with blanks around it, then checks it three ways: through the form,
// through ConfigGerais, and by searching the raw bytes for the clear text.
TEST_F(ConfigGeraisTest, TheSupervisorPasswordIsStoredAsTheDigestOfTheTrimmedTextAndNeverInClear)
{
    AddPlanAccounts();
    {
        auto f = Open();
        // Both boxes are still empty here, and two equal empty texts count as confirmed.
        f->btnValidarSenha->click();
        EXPECT_EQ(f->lblValidacao->text(), "Confirmação OK...");
        f->ac_alterar->trigger();
        ChoosePlanAccounts(*f);
        // The blanks differ, before the text in one box and after it in the other, so the pair
        // matches only when both are trimmed. Trimmed, it has exactly the eight characters
        // required.
        Password(*f, " Qz7#wpk8", "Qz7#wpk8 ");
        f->btnValidarSenha->click();
        EXPECT_EQ(f->lblValidacao->text(), "Confirmação OK...");
        // Replacing it asks for the current one.
        dialogs->supervisorPasswords = {QString::fromLatin1(korva::test::kTemplateSupervisorPassword)};
        f->ac_salvar->trigger();
        EXPECT_TRUE(dialogs->sawText("Atenção...\nPara trocar a Senha Master, confirme a senha atual."));
        // An empty queue proves that the prompt really took the answer, and was not merely
        // announced.
        EXPECT_TRUE(dialogs->supervisorPasswords.empty());
        ASSERT_EQ(dialogs->lastText(), "Informações salvas com sucesso !!!");
        // Reopened: the stored value is not shown, not even as its digest.
        f->ac_alterar->trigger();
        EXPECT_TRUE(f->edtSenhaMaster->text().isEmpty());
        EXPECT_EQ(f->edtSenhaMaster->echoMode(), QLineEdit::Password);
        EXPECT_EQ(f->edtSenhaMaster->maxLength(), 64);
        f->ac_cancelar->trigger();
    }
    // The form is already destroyed, so these checks go through the reader the other modules use.
    // Blanks around the text are ignored, upper and lower case are not, and an empty text is
    // refused.
    EXPECT_TRUE(ConfigGerais::ConfereSenhaMaster("Qz7#wpk8"));
    EXPECT_TRUE(ConfigGerais::ConfereSenhaMaster("  Qz7#wpk8 "));
    EXPECT_FALSE(ConfigGerais::ConfereSenhaMaster("qz7#wpk8"));
    EXPECT_FALSE(ConfigGerais::ConfereSenhaMaster(""));
    CloseModules();
    // The search covers raw bytes instead of the SENHA_MASTER column, so it would also find a copy
    // of the password left somewhere else, such as in a log row.
    const QByteArray bytes = fileBytes();
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_FALSE(holds(bytes, "Qz7#wpk8"));
}

// The supervisor password set once: a later save of the settings, neither box typed, keeps it
// and asks nothing; typed in one box only it is still refused.
TEST_F(ConfigGeraisTest, ASavedSupervisorPasswordIsNotAskedAgainAtEachSave)
{
    AddPlanAccounts();
    auto f = Open();
    f->ac_alterar->trigger();
    ChoosePlanAccounts(*f);
    Password(*f, "Qz7#wpk9", "Qz7#wpk9");
    dialogs->supervisorPasswords = {QString::fromLatin1(korva::test::kTemplateSupervisorPassword)};
    f->ac_salvar->trigger();
    ASSERT_EQ(dialogs->lastText(), "Informações salvas com sucesso !!!");
    // Kept to compare exactly: hashing the same password again would give another salt and so
    // another text.
    const QString guardada = row(1)["SENHA_MASTER"].toString();
    ASSERT_FALSE(guardada.isEmpty());

    f->ac_alterar->trigger();
    dialogs->clear();
    // The accounts need no new choice, because the first save stored them. Both boxes are empty,
    // which here means that the password is kept, not that it is blank.
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Informações salvas com sucesso !!!");
    EXPECT_FALSE(Editing());
    EXPECT_EQ(row(1)["SENHA_MASTER"].toString(), guardada);
    EXPECT_TRUE(ConfigGerais::ConfereSenhaMaster("Qz7#wpk9"));

    f->ac_alterar->trigger();
    // One box filled is enough to count as an attempt to change the password, so the empty first
    // box is now reported as a blank password.
    Password(*f, "", "outra");
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nNão é possivel salvar, pois a senha esta em braco.");
    EXPECT_TRUE(Editing());
    f->ac_cancelar->trigger();
    EXPECT_EQ(row(1)["SENHA_MASTER"].toString(), guardada);
}

// The audit log of a company that has a supervisor password is switched off or on only with
// that password, and each switch leaves its own row in the log, the one switching it off too.
TEST_F(ConfigGeraisTest, SwitchingTheAuditLogAsksTheSupervisorPasswordAndIsLogged)
{
    AddPlanAccounts();
    const QString supervisor = QString::fromLatin1(korva::test::kTemplateSupervisorPassword);
    // Counts the update rows of company 1 whose logged fields contain SALVAR_LOG with the given
    // value. Counting "N" and "S" apart shows that each switch adds one row of its own.
    auto linhasDaChave = [this](const char* valor) {
        return value(QStringLiteral("select count(*) from LOG where ACAO = 'U' and ID_EMPRESA = 1 and CAMPOS like '%SALVAR_LOG:\"%1\"%'")
                         .arg(QLatin1String(valor)))
            .toInt();
    };
    auto f = Open();
    auto* log = qobject_cast<QCheckBox*>(f->Controle("SALVAR_LOG"));
    ASSERT_TRUE(log);
    // A new database keeps the log.
    EXPECT_TRUE(log->isChecked());
    f->ac_alterar->trigger();
    ChoosePlanAccounts(*f);
    // A real click near the left edge lands on the box itself. The middle of the widget could lie
    // beyond its caption, where a check box does not react.
    QTest::mouseClick(log, Qt::LeftButton, {}, QPoint(2, log->height() / 2));
    ASSERT_FALSE(log->isChecked());

    // The prompt cancelled: nothing saved, the row still in edit.
    dialogs->clear();
    // No answer is queued, which the prompt takes as a cancel. The row must then stay as it was
    // both in the database and in the log.
    f->ac_salvar->trigger();
    EXPECT_TRUE(dialogs->sawText("Para ligar ou desligar o Log do Sistema, confirme a Senha Master."));
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nA Senha Master não foi confirmada: as configurações não foram gravadas.");
    EXPECT_TRUE(Editing());
    EXPECT_EQ(row(1)["SALVAR_LOG"].toString().trimmed(), "S");
    EXPECT_EQ(linhasDaChave("N"), 0);

    // A wrong password asks again; the right one saves, and the switch is logged although the
    // log is now off.
    dialogs->clear();
    dialogs->supervisorPasswords = {"errada-99", supervisor};
    f->ac_salvar->trigger();
    ASSERT_EQ(dialogs->lastText(), "Informações salvas com sucesso !!!");
    // Both answers were used, so the wrong one did lead to a second prompt within the same save.
    EXPECT_TRUE(dialogs->supervisorPasswords.empty());
    EXPECT_EQ(row(1)["SALVAR_LOG"].toString().trimmed(), "N");
    EXPECT_EQ(linhasDaChave("N"), 1);
    // Counts by user and table without looking at the fields, so the save left exactly one update
    // row and not one per attempt.
    EXPECT_EQ(value("select count(*) from LOG where ACAO = 'U' and ID_USUARIO = ? and TABELA = 'ConfiguracoesGerais'",
                    {DMClient->IDUsuario}).toInt(), 1);

    // A save that leaves the switch as it is asks nothing.
    f->ac_alterar->trigger();
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Informações salvas com sucesso !!!");
    // One dialog in total, the success message, so no prompt came before it.
    EXPECT_EQ(dialogs->shown.size(), 1u);

    // Switched on again, with the password: a second row.
    f->ac_alterar->trigger();
    QTest::mouseClick(log, Qt::LeftButton, {}, QPoint(2, log->height() / 2));
    dialogs->clear();
    dialogs->supervisorPasswords = {supervisor};
    f->ac_salvar->trigger();
    ASSERT_EQ(dialogs->lastText(), "Informações salvas com sucesso !!!");
    EXPECT_EQ(row(1)["SALVAR_LOG"].toString().trimmed(), "S");
    EXPECT_EQ(linhasDaChave("S"), 1);
    EXPECT_EQ(linhasDaChave("N"), 1);
}

TEST_F(ConfigGeraisTest, ASupervisorPasswordOfAnOlderVersionIsAcceptedOnceAndReplacedByTheDigest)
{
    // guardada is what the column holds, digitada what the user types, and aceita whether the two
    // should match. The rows cover a clear text, an MD5 in hexadecimal and an empty column, which
    // accepts nothing, not even an empty text.
    struct Caso { QString guardada; QString digitada; bool aceita; };
    const Caso casos[] = {
        {"velha12", "velha12", true},
        {"velha12", "velha13", false},
        {QString::fromLatin1(QCryptographicHash::hash("abc", QCryptographicHash::Md5).toHex()), "abc", true},
        {"", "", false},
        {"", "x", false},
    };
    // An older database, before the upgrade that takes such values under the salted digest.
    exec("delete from REESTRUTURA_CONCLUIDA where ETAPA = 'SENHAS_SALGADAS'");
    for (const Caso& c : casos) {
        exec("update CONFIGURACOES_GERAIS set SENHA_MASTER = ? where ID_EMPRESA = 1", {c.guardada});
        // The update went around the reader, so the settings have to be loaded again. Otherwise
        // the check would run against the previous case's value.
        ConfigGerais::Carrega(1);
        EXPECT_EQ(ConfigGerais::ConfereSenhaMaster(c.digitada), c.aceita) << c.guardada.toStdString();
        // Read with a query of its own, to see whether the check itself rewrote the column.
        const QString agora = value("select SENHA_MASTER from CONFIGURACOES_GERAIS where ID_EMPRESA = 1").toString();
        if (c.aceita && !c.guardada.isEmpty()) {
            EXPECT_TRUE(agora.startsWith("pbkdf2-")) << agora.toStdString();
            EXPECT_TRUE(VerifyPassword(agora, c.digitada));
            // The second check runs against the new digest, so the replacement has not locked the
            // user out.
            EXPECT_TRUE(ConfigGerais::ConfereSenhaMaster(c.digitada));
        } else {
            // A refused attempt must leave the old value alone, or the right password would stop
            // working after one mistake.
            EXPECT_EQ(agora, c.guardada);
        }
    }
}

// Moves between three companies: one with full settings, one with some columns left empty and one
// without a row. A value that survives a switch would show as a difference from the current
// company's row.
TEST_F(ConfigGeraisTest, SwitchingCompanyReloadsEveryValue)
{
    exec("insert into EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, DTCADASTRO) values (2, 'FILIAL', 'FILIAL', -1, CURRENT_DATE)");
    exec("insert into EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, DTCADASTRO) values (3, 'SEM', 'SEM', -1, CURRENT_DATE)");
    exec("update CONFIGURACOES_GERAIS set SALVAR_LOG = 'S', ABRE_TELA_SEPARADA = 'S', CONTA_RECEBER_JUROS = 2.5, "
         "CONTA_RECEBER_SEG_DIAS_BAIXA = 7, SERIE_NFE_PRINCIPAL_EMPRESA = '010', CFOPDEVOLUCAO = '1.202', "
         "LIMITE_DESCONTO_VENDA = 12.5, SENHA_MASTER = 'x' where ID_EMPRESA = 1");
    // CFOPDEVOLUCAO and SENHA_MASTER are left out on purpose. Company 1 has both, so a value
    // carried over would appear where company 2 has null.
    exec("insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, SALVAR_LOG, ABRE_TELA_SEPARADA, CONTA_RECEBER_JUROS, "
         "CONTA_RECEBER_SEG_DIAS_BAIXA, SERIE_NFE_PRINCIPAL_EMPRESA, LIMITE_DESCONTO_VENDA) "
         "values (20, 2, 'N', 'N', 1.0, 30, '002', 0)");
    EXPECT_TRUE(ConfigGerais::Flag("SALVAR_LOG"));
    EXPECT_EQ(ConfigGerais::Texto("SERIE_NFE_PRINCIPAL_EMPRESA"), "010");

    SetCompany(2);  // as the company choice does
    EXPECT_EQ(ConfigGerais::DataSet()->FieldByName("ID_EMPRESA").AsInteger(), 2);
    const QVariantMap r2 = row(2);
    for (auto it = r2.begin(); it != r2.end(); ++it) {
        const QVariant v = ConfigGerais::Valor(it.key());
        EXPECT_EQ(v.isNull(), it.value().isNull()) << it.key().toStdString();
        // The time stamp is checked for null only. The rest go through Norm, since the reader and
        // the plain query may hand over the same number in different types.
        if (!v.isNull() && it.key() != "DATA_ALT") EXPECT_EQ(Norm(v), Norm(it.value())) << it.key().toStdString();
    }
    EXPECT_FALSE(ConfigGerais::Flag("SALVAR_LOG"));
    EXPECT_NEAR(ConfigGerais::Real("CONTA_RECEBER_JUROS"), 1.0, 1e-9);
    EXPECT_TRUE(ConfigGerais::Texto("CFOPDEVOLUCAO").isEmpty());
    EXPECT_EQ(ConfigGerais::Decimal("LIMITE_DESCONTO_VENDA"), Money());

    // A company without a row gives nothing of the company before.
    SetCompany(3);
    EXPECT_FALSE(ConfigGerais::Existe());
    // The column names come from company 2's row, but the values asked for are those of company 3,
    // which has none.
    for (auto it = r2.begin(); it != r2.end(); ++it) EXPECT_TRUE(ConfigGerais::Valor(it.key()).isNull()) << it.key().toStdString();
    // 'x' is what company 1 has stored, so accepting it here would mean that its password was
    // still loaded.
    EXPECT_FALSE(ConfigGerais::ConfereSenhaMaster("x"));

    // Back to the first company; the audit log follows its setting.
    SetCompany(1);
    EXPECT_EQ(ConfigGerais::Inteiro("CONTA_RECEBER_SEG_DIAS_BAIXA"), 7);
    EXPECT_EQ(ConfigGerais::Decimal("LIMITE_DESCONTO_VENDA"), Money::parse("12.5"));
    // The same call gives true here and false under company 2, because SALVAR_LOG is 'S' for one
    // and 'N' for the other.
    EXPECT_TRUE(DMClient->ExecutaSQLLog(5, "I", "Teste", QDateTime::currentDateTime(), "x"));
    SetCompany(2);
    EXPECT_FALSE(DMClient->ExecutaSQLLog(5, "I", "Teste", QDateTime::currentDateTime(), "x"));
}

// Sets the edition flags before each form is built and compares what it shows. The IGPM group
// appears for loteamento or imobiliaria, the notes tab goes away for imobiliaria, and the
// authorisation box follows its own flag.
TEST_F(ConfigGeraisTest, TheEditionChoosesWhatTheFormShows)
{
    struct Caso { bool autorizacoes, loteamento, imobiliaria; bool checkAutorizacao, igpm, notas; };
    const Caso casos[] = {
        {false, false, false, false, false, true},
        {true, false, false, true, false, true},
        {false, true, false, false, true, true},
        {false, false, true, false, true, false},
    };
    for (const Caso& c : casos) {
        DMClient->bModuloAutorizacoes = c.autorizacoes;
        DMClient->bModuloLoteamento = c.loteamento;
        DMClient->bModuloImobiliaria = c.imobiliaria;
        auto f = Open();
        // isHidden tells whether the widget itself was hidden. isVisible would also be false for a
        // widget on a tab that is not the current one.
        EXPECT_EQ(!f->chkIndAutorizacao->isHidden(), c.checkAutorizacao);
        EXPECT_EQ(!f->gbIGPM->isHidden(), c.igpm);
        EXPECT_EQ(TabVisible(*f, f->tsCadastroNotas), c.notas);
        EXPECT_FALSE(TabVisible(*f, f->tsMesas));
        EXPECT_TRUE(f->gbQuitacaoLoteamentos->isHidden());
    }
}

TEST_F(ConfigGeraisTest, CreationLoadsTheCompanyAndKeepsThePagesReadOnlyUntilAlterar)
{
    auto f = Open();
    EXPECT_EQ(f->windowTitle(), "Configurações Gerais");
    EXPECT_EQ(f->lblEmpresa->text(), "Empresa : 1 - BUFFET ALEGRIA  CNPJ : 11.222.333/0001-81");
    EXPECT_EQ(TabCaptionOf(*f, f->tsCadastros), "Cadastros");
    EXPECT_EQ(TabCaptionOf(*f, f->tsGerais), "Gerais");
    EXPECT_EQ(TabCaptionOf(*f, f->tsCadastroNotas), "Cadastro de Notas (E/S)");
    EXPECT_TRUE(f->pgcConfiguracoes->widget(f->pgcConfiguracoes->currentIndex())->isAncestorOf(f->tsCadastros));
    // Each company has a single settings row, so the form offers neither adding nor deleting one.
    EXPECT_FALSE(f->ac_incluir->isVisible());
    EXPECT_FALSE(f->ac_excluir->isVisible());
    EXPECT_FALSE(f->tsCadastros->isEnabled());
    EXPECT_FALSE(f->tsGerais->isEnabled());
    f->ac_alterar->trigger();
    EXPECT_TRUE(f->tsCadastros->isEnabled());
    EXPECT_TRUE(f->tsGerais->isEnabled());
    EXPECT_FALSE(f->ac_alterar->isEnabled());
    // A form closed in the middle of an edit leaves no edit behind for the other readers.
    f->close();
    EXPECT_FALSE(Editing());
}

TEST_F(ConfigGeraisTest, TheFormOnScreen)
{
    auto f = std::make_unique<TfConfiguracoesGerais>();
    f->resize(1000, 640);
    f->show();
    f->ac_alterar->trigger();
    SaveScreenshot(f.get(), "configuracoes_gerais");
    for (int i = 1; i < f->pgcConfiguracoes->count(); ++i) {
        if (!f->pgcConfiguracoes->isTabVisible(i)) continue;
        f->pgcConfiguracoes->setCurrentIndex(i);
        // The tab index goes into the name, so a hidden tab leaves a gap in the numbers instead of
        // shifting the names that follow.
        SaveScreenshot(f.get(), QString("configuracoes_gerais_%1").arg(i));
    }
    EXPECT_FALSE(dialogs->sawText("Erro SQL")) << dialogs->texts().join("|").toStdString();
    f->ac_cancelar->trigger();
    EXPECT_FALSE(Editing());
}
