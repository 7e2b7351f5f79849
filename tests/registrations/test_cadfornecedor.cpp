// The supplier form through its actions: the document rules and the order of the save checks,
// the registration date, the list after a save, the deletion, and the follow-up, invoice and
// turnover tabs.
#include "tests/registrations/TabelasFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <functional>

#include "formparts/uCadAcompanhamentoFornecedor.h"
#include "data/uDMCRM_Client.h"
#include "platform/Clock.h"
#include "platform/Screenshot.h"
#include "formparts/CadastroControles.h"
#include "registrations/uCadFornecedor.h"
#include "shell/base/DBControls.h"
#include "shell/base/uFormBaseConsulta.h"
#include "tests/support/DigestoDeTeste.h"

namespace {

// Every date expectation rests on this instant: the registration date of a new supplier is its
// date part, the alteration stamp is the whole value, and the follow-up and invoice tabs open on
// 14 May 2026 as their default period. Moving it means moving the rows dated 2026-05-14 as well.
const QDateTime kAgora(QDate(2026, 5, 14), QTime(15, 42, 10));
// The plain text goes only to the password prompt of the dialog double; the settings row receives
// the digest that DigestoDeTeste makes of it.
const QString kSenhaMaster = QStringLiteral("Qz7#wpk");

// Shared ground of the supplier tests: suppliers 10, 11 and 12 of company 1, users 5 and 6, two
// contact channels and a frozen clock. Tests insert further rows by SQL, drive the form through
// its widgets and actions, then compare the database, the list dataset and the recorded dialogs.
// The follow-up and movement fixtures below derive from it.
class CadFornecedor : public Tabelas {
protected:
    // The base setup comes first because Exec and DMClient are used right after it. The clock is
    // fixed before a test opens the form, so the defaults the form takes from the current date are
    // predictable.
    void SetUp() override
    {
        Tabelas::SetUp();
        Clock::SetFixed(kAgora);
        DMClient->bModuloEventos = true;
        Exec("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, FKIDPERFIL, NOME, LOGIN, SENHA, ATIVO, DT_ALT) values (5, 1, 1, 'ANA PAULA', 'ANA', 'x', 'S', '2026-01-01')");
        Exec("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, FKIDPERFIL, NOME, LOGIN, SENHA, ATIVO, DT_ALT) values (6, 1, 1, 'BIA', 'BIA', 'x', 'S', '2026-01-01')");
        Exec("update or insert into FORNECEDORTIPO (ID, DESCRICAO) values (1, 'DISTRIBUIDOR') matching (ID)");
        Exec("insert into CRM_CANAL_CONTATO (ID, DESCRICAO) values (1, 'TELEFONE')");
        Exec("insert into CRM_CANAL_CONTATO (ID, DESCRICAO) values (2, 'WHATSAPP')");
        // Generated ids start at 100, well clear of the ids 10 to 13 the tests insert by hand. The
        // new-supplier test relies on this to tell that an id came from the generator.
        Exec("alter sequence GEN_FORNECEDOR_ID restart with 100");
        // The starting rules are the lenient ones: no document required and no password for a
        // deletion. Preenche fills in no CPF or CNPJ, so a test that turns the document rule on
        // must supply one itself.
        Config("FORNECEDOR_CPFCNPJ = 'N', FORNECEDOR_TIPO_PADRAO = 1, FORNECEDOR_EXCLUIR_SENHA = 'N'");
        // ALFA and ALFREDO share their first three letters so that a "starts with" search finds
        // two of the three. Only supplier 10 has a CNPJ, which makes it the one a duplicate
        // document is reported against.
        Fornecedor(10, "ALFA DISTRIBUIDORA", "11.222.333/0001-81");
        Fornecedor(11, "BETA COMERCIO", "");
        Fornecedor(12, "ALFREDO MOVEIS", "");
    }
    void TearDown() override
    {
        // The fixed time is set through a static call and would outlive this fixture object, so it
        // is replaced by a null date-time before the base is torn down.
        Clock::SetFixed(QDateTime());
        Tabelas::TearDown();
    }
    // Takes the assignments of an SQL SET clause as they are, quotes included. The reload after
    // the update is what brings the changed row into the loaded settings, and it lets a test
    // change a rule while the form is already open.
    void Config(const QString& set)
    {
        Exec("update CONFIGURACOES_GERAIS set " + set + " where ID_EMPRESA = 1");
        ConfigGerais::Carrega(1);
    }
    // An empty `cnpj` is written as SQL NULL, not as an empty string, which is why %3 stands
    // without quotes in the statement. The name fills both name columns, the legal one with "
    // LTDA" added: "BETA COMERCIO" gives "BETA COMERCIO LTDA". It is not escaped, so it must hold
    // no apostrophe. The registration date of 2020-03-01 is what the alteration test expects to
    // find untouched.
    void Fornecedor(int id, const QString& nome, const QString& cnpj)
    {
        Exec(QStringLiteral("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, ENDERECO, ENDERECONUM, BAIRRO, "
                            "ID_MUNICIPIO, CEP, UF, CNPJ, PF_PJ, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, "
                            "DTCADASTRO, FONE1, EMAIL1) values (%1, 1, '%2', '%2 LTDA', 'RUA A', '5', 'CENTRO', 4766, '01.001-000', 'SP', "
                            "%3, 'J', 0, 0, 0, 1, '2020-03-01', '(011)3333-4444', 'compras@fornec.com.br')")
                 .arg(id).arg(nome, cnpj.isEmpty() ? QStringLiteral("NULL") : "'" + cnpj + "'"));
    }
    // This hides the base template of the same name, so the call inside has to be qualified. The
    // caller owns the form, which closes with the pointer at the end of the test.
    std::unique_ptr<TfCadFornecedor> Abre() { return Tabelas::Abre<TfCadFornecedor>("ac_cad_fornecedor"); }

    // `campo` must be the exact label in the combo, since findText gives -1 for an unknown one and
    // leaves nothing selected. `tipo` is used directly as a combo index, so the tc constants and
    // the order of the combo entries have to agree. An empty text with tcContenha lists every
    // supplier.
    static void Busca(TfCadFornecedor& f, const QString& campo, int tipo, const QString& texto)
    {
        f.cbxCampos->setCurrentIndex(f.cbxCampos->findText(campo));
        f.cboxTipoConsulta->setCurrentIndex(tipo);
        f.edtPesquisa->setText(texto);
        f.bbLocalizar->click();
    }
    // Reading the names moves the cursor and leaves the dataset at its end, so a test that checks
    // the current record must do that without calling this first. A closed dataset gives an empty
    // list.
    static QStringList Nomes(TClientDataSet* ds)
    {
        QStringList l;
        if (!ds->Active()) return l;
        for (ds->First(); !ds->Eof(); ds->Next()) l << ds->FieldByName("NOMEFANTASIA").AsString();
        return l;
    }
    // Imitates a user who types and leaves the field. QLineEdit::setText clears the modified flag
    // and does not emit editingFinished, so both have to be supplied, the flag after the text. The
    // focus is not moved.
    static void Sai(QLineEdit* e, const QString& texto)
    {
        e->setText(texto);
        e->setModified(true);
        emit e->editingFinished();
    }
    // What a new supplier needs besides the defaults.
    static void Preenche(TfCadFornecedor& f, const QString& nome = "GAMA FESTAS")
    {
        f.edtNomeFantasia->setText(nome);
        f.edtRazaoSocial->setText(nome + " LTDA");
        // Given as bare digits; the new-supplier test expects it stored as 13.010-000.
        f.edtCEP->setText("13010000");
        // The state is not filled in here, yet the stored row is expected to say SP for this city.
        f.cbxMunicipio->setCurrentIndex(f.cbxMunicipio->findText("Campinas"));
    }
    // Opens supplier `id` on its register page and shows tab `tab`.
    void MostraAba(TfCadFornecedor& f, int id, int tab)
    {
        // Tests call this repeatedly on one form, which the previous call left on the register
        // page; the search controls belong to the query page.
        f.MostraPaginaConsulta();
        Busca(f, "Código", tcIgual, QString::number(id));
        // A failing ASSERT leaves only this helper, not the test that called it, so the checks
        // after the call still run and may fail as a consequence.
        ASSERT_EQ(f.DsPrinc()->Name(), "cdsFornecedor");
        f.ac_visualizar->trigger();
        ASSERT_TRUE(f.NaPaginaCadastro());
        f.PageControlFornecedor->setCurrentIndex(tab);
        QApplication::processEvents();
    }
};

// With the rule on, either document alone is enough and neither is refused; with the rule off, a
// supplier without documents is saved. One form serves all four cases, so the setting has to take
// effect without reopening it.
TEST_F(CadFornecedor, TheDocumentRuleOfTheSettings)
{
    const struct {
        const char* regra;
        const char* cpf;
        const char* cnpj;
        bool grava;
    } casos[] = {
        {"S", "529.982.247-25", "", true}, {"S", "", "45.723.174/0001-10", true}, {"S", "", "", false}, {"N", "", "", true},
    };
    auto f = Abre();
    int n = 0;
    for (const auto& c : casos) {
        Config(QStringLiteral("FORNECEDOR_CPFCNPJ = '%1'").arg(QLatin1String(c.regra)));
        f->ac_incluir->trigger();
        // The running number gives each case its own trade name, NOVO 1 to NOVO 4, so the row
        // count below cannot be satisfied by the supplier of an earlier case.
        Preenche(*f, "NOVO " + QString::number(++n));
        // A new supplier starts as a legal entity with the CPF field disabled, so the CPF case
        // switches the person type first. That click is also what makes NOVO 1 end up with PF_PJ =
        // 'F'.
        if (*c.cpf) f->rbPessoaFisica->click();
        f->edtCPF->setText(QString::fromLatin1(c.cpf));
        f->edtCNPJ->setText(QString::fromLatin1(c.cnpj));
        // Without this, the refusal of an earlier case would still be found by sawText and counted
        // against the current one.
        dialogs->clear();
        f->ac_salvar->trigger();
        const bool refused = dialogs->sawText("É necessário informar o CPF ou CNPJ.");
        EXPECT_EQ(!refused, c.grava) << c.regra << c.cpf << c.cnpj;
        EXPECT_EQ(Count(QStringLiteral("FORNECEDOR where NOMEFANTASIA = 'NOVO %1'").arg(n)), c.grava ? 1 : 0) << Mensagens().toStdString();
        if (!c.grava) {
            EXPECT_EQ(dialogs->lastText(), "Atenção...\nÉ necessário informar o CPF ou CNPJ.");
            // A refused save leaves the form inserting, so it is cancelled before the next case
            // starts its own insertion.
            f->ac_cancelar->trigger();
        }
    }
    // The person type chosen is stored.
    EXPECT_EQ(Value("select PF_PJ from FORNECEDOR where NOMEFANTASIA = 'NOVO 1'").toString(), "F");
    // The CNPJ case never touched the person type, so this is the default being stored.
    EXPECT_EQ(Value("select PF_PJ from FORNECEDOR where NOMEFANTASIA = 'NOVO 2'").toString(), "J");
}

// Each case starts from a supplier that would be saved and breaks a single field, so the message,
// the focus and the unchanged row count can be tied to that field.
TEST_F(CadFornecedor, TheSevenChecksInOrderStopTheSaveOnTheFirstTab)
{
    // The document check fires only under this setting, which is also why every round below has to
    // fill in a valid CNPJ before breaking anything.
    Config("FORNECEDOR_CPFCNPJ = 'S'");
    auto f = Abre();
    TClientDataSet& ds = *f->DsPrinc();
    // `quebra` empties one field of an otherwise complete supplier, `mensagem` is the full text
    // the save must answer with, and `foco` is the widget that must hold the focus afterwards.
    struct Caso {
        std::function<void()> quebra;
        QString mensagem;
        QWidget* foco;
    };
    // Edits are emptied through their text, while the two combo-bound values are cleared in the
    // dataset field itself. The trade and legal names are given blanks to show that spaces count
    // as empty. The chart of accounts fails only on an empty text: its default of 0 passes, as the
    // new-supplier test saves with it.
    const Caso casos[] = {
        {[&] { f->edtCNPJ->setText(""); }, "Atenção...\nÉ necessário informar o CPF ou CNPJ.", f->edtCNPJ},
        {[&] { f->edtCEP->setText(""); }, "Atenção...\nÉ necessário informar o CEP.", f->edtCEP},
        {[&] { f->edtNomeFantasia->setText("  "); }, "Atenção...\nÉ necessário informar o Nome Fantasia.", f->edtNomeFantasia},
        {[&] { f->edtRazaoSocial->setText(" "); }, "Atenção...\nÉ necessário informar o Razão Social.", f->edtRazaoSocial},
        {[&] { ds.FieldByName("ID_FORNECEDORTIPO").Clear(); }, "Atenção...\nÉ necessário informar o Tipo do Fornecedor.", f->cbxTipoFornecedor},
        {[&] { ds.FieldByName("ID_MUNICIPIO").Clear(); }, "Atenção...\nÉ necessário informar o Municipio.", f->cbxMunicipio},
        {[&] { f->edtPlanoConta->setText(""); }, "Atenção...\nÉ necessário informar o Plano de Contas.", f->edtPlanoConta},
    };
    const int antes = Count("FORNECEDOR");
    for (const Caso& c : casos) {
        f->ac_incluir->trigger();
        Preenche(*f);
        f->edtCNPJ->setText("45.723.174/0001-10");
        // The save is triggered from another tab on purpose: finding index 0 afterwards then shows
        // that the refusal switched the page, not that it was there all along.
        f->PageControlFornecedor->setCurrentIndex(TfCadFornecedor::tabDadosAdicionais);
        dialogs->clear();
        c.quebra();
        f->ac_salvar->trigger();
        EXPECT_EQ(dialogs->lastText(), c.mensagem) << Mensagens().toStdString();
        EXPECT_EQ(f->PageControlFornecedor->currentIndex(), 0) << c.mensagem.toStdString();
        // focusWidget() gives the child that last received the focus within the form, so the check
        // does not depend on the test window being the active one.
        EXPECT_EQ(f->focusWidget(), c.foco) << c.mensagem.toStdString();
        // The refusal must keep the insertion open, so the user can correct the field without
        // typing the rest again.
        EXPECT_EQ(ds.State(), TDataSetState::dsInsert) << c.mensagem.toStdString();
        EXPECT_EQ(Count("FORNECEDOR"), antes);
        f->ac_cancelar->trigger();
    }
}

TEST_F(CadFornecedor, ANewSupplierTakesItsDefaultsAndIsTheOnlyOneListed)
{
    auto f = Abre();
    // The list is filled with all three suppliers first, so the single name expected at the end
    // shows that the save replaced the list instead of adding to it.
    Busca(*f, "Nome Fantasia", tcContenha, "");
    ASSERT_EQ(DMClient->cdsConsFornecedor->RecordCount(), 3);
    f->ac_incluir->trigger();
    // The tabs from follow-up to products stay hidden during an insertion; they come back once the
    // supplier is saved, as the last loop checks.
    for (int i = TfCadFornecedor::tabAcompanhamento; i <= TfCadFornecedor::tabProdutos; ++i)
        EXPECT_FALSE(f->PageControlFornecedor->isTabVisible(i)) << i;
    EXPECT_TRUE(f->rbPessoaJuridica->isChecked());
    EXPECT_FALSE(f->edtCPF->isEnabled());
    EXPECT_TRUE(f->edtCNPJ->isEnabled());
    EXPECT_EQ(f->focusWidget(), f->cbxTipoFornecedor);
    Preenche(*f);
    f->ac_salvar->trigger();
    ASSERT_FALSE(EmEdicaoDataSet(f->DsPrinc())) << Mensagens().toStdString();
    const auto r = Rows("select ID, ID_FORNECEDORTIPO, OPTSIMPLE, PF_PJ, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, NAO_ENVIA_EMAIL, "
                        "NAO_ENVIA_SMS, ID_PAIS, ID_PLANO_CONTA, DTCADASTRO, UF, CEP from FORNECEDOR where NOMEFANTASIA = 'GAMA FESTAS'");
    // The rows are indexed right below, so anything but exactly one has to end the test here.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_GE(r[0][0].toInt(), 100);  // from the generator
    EXPECT_EQ(r[0][1].toInt(), 1);
    EXPECT_EQ(r[0][2].toString(), "N");
    EXPECT_EQ(r[0][3].toString(), "J");
    // Columns 4, 5 and 9 of the select are the two business branch ids and the chart of accounts,
    // all defaulting to 0. These numbers follow the order of the select list and shift if a column
    // is added in the middle.
    for (int i : {4, 5, 9}) EXPECT_EQ(r[0][i].toInt(), 0) << i;
    EXPECT_EQ(r[0][6].toString(), "N");
    EXPECT_EQ(r[0][7].toString(), "N");
    EXPECT_EQ(r[0][8].toInt(), 1);
    EXPECT_EQ(r[0][10].toDate(), kAgora.date());
    EXPECT_EQ(r[0][11].toString(), "SP");
    EXPECT_EQ(r[0][12].toString(), "13.010-000");
    EXPECT_EQ(Nomes(DMClient->cdsConsFornecedor), QStringList{"GAMA FESTAS"});
    EXPECT_EQ(Log().back().acao, "I");
    // Outside include and alter the edition shows every tab.
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(f->PageControlFornecedor->isTabVisible(i)) << i;
}

// Unlike an insertion, which reduces the list to the new supplier, an alteration must leave the
// three rows listed and the cursor on the one altered.
TEST_F(CadFornecedor, AnAlterationKeepsTheRegistrationDateTheListAndItsPosition)
{
    auto f = Abre();
    Busca(*f, "Nome Fantasia", tcContenha, "");
    TClientDataSet* cons = DMClient->cdsConsFornecedor;
    ASSERT_TRUE(cons->Locate("ID", 11));
    f->ac_alterar->trigger();
    EXPECT_EQ(f->DsPrinc()->FieldByName("ID").AsInteger(), 11);
    EXPECT_EQ(f->focusWidget(), f->edtNomeFantasia);
    f->edtContato1->setText("JOANA");
    f->ac_salvar->trigger();
    ASSERT_FALSE(EmEdicaoDataSet(f->DsPrinc())) << Mensagens().toStdString();
    // The registration date must still be the one the fixture inserted, while the alteration stamp
    // takes the full fixed instant, time included.
    const auto r = Rows("select DTCADASTRO, DATA_ALT, CONTATO1 from FORNECEDOR where ID = 11");
    EXPECT_EQ(r[0][0].toDate(), QDate(2020, 3, 1));
    EXPECT_EQ(r[0][1].toDateTime(), kAgora);
    EXPECT_EQ(r[0][2].toString(), "JOANA");
    EXPECT_EQ(cons->RecordCount(), 3);
    // Read straight from the current record; going through Nomes would have moved the cursor and
    // lost the position under test.
    EXPECT_EQ(cons->FieldByName("ID").AsInteger(), 11);
    EXPECT_EQ(Log().back().acao, "U");
}

// All the cases run within one insertion, one exit after the other, because a warning on leaving a
// field must not end the edition.
TEST_F(CadFornecedor, DocumentExitsValidateWarnOnDuplicatesAndLetZerosPass)
{
    // This supplier already holds the all-zero CNPJ, so typing the same number finds a real
    // duplicate in the table and must still pass without a message.
    Fornecedor(13, "ZERADO", "00.000.000/0000-00");
    auto f = Abre();
    f->ac_incluir->trigger();
    Preenche(*f);
    struct Caso {
        QLineEdit* edit;
        const char* texto;
        const char* mensagem;  // empty: none
    };
    // 11.222.333/0001-00 is supplier 10's number with wrong check digits, where 81 would be right;
    // 123.456.789-00 should end in 09. The duplicate is typed without punctuation, so it is found
    // only if it is brought to the stored form before the lookup.
    const Caso casos[] = {
        {f->edtCNPJ, "00.000.000/0000-00", ""},
        {f->edtCNPJ, "11.222.333/0001-00", "Atenção.. o CNPJ digitado é inválido."},
        {f->edtCNPJ, "", ""},
        {f->edtCNPJ, "11222333000181", "Documento já Existe :"},
        {f->edtCPF, "000.000.000-00", ""},
        {f->edtCPF, "123.456.789-00", "Atenção.. o CPF digitado é inválido."},
    };
    for (const Caso& c : casos) {
        dialogs->clear();
        // The CPF field is disabled for a legal entity, the default type, and a disabled widget
        // does not take the focus that the check below looks for.
        c.edit->setEnabled(true);
        c.edit->setFocus();
        Sai(c.edit, QString::fromLatin1(c.texto));
        if (!*c.mensagem) {
            EXPECT_TRUE(dialogs->texts().isEmpty()) << c.texto << Mensagens().toStdString();
        } else {
            EXPECT_TRUE(dialogs->sawText(QString::fromUtf8(c.mensagem))) << c.texto << Mensagens().toStdString();
            EXPECT_EQ(f->focusWidget(), c.edit) << c.texto;
        }
    }
    // The duplicate names who has it, and the supplier is still saved with it.
    f->edtCPF->setText("");
    // The CPF was emptied just above so that the invalid number of the last case is gone before
    // the save.
    Sai(f->edtCNPJ, "11222333000181");
    EXPECT_TRUE(dialogs->sawText("ID : 10")) << Mensagens().toStdString();
    EXPECT_TRUE(dialogs->sawText("Nome : ALFA DISTRIBUIDORA")) << Mensagens().toStdString();
    f->ac_salvar->trigger();
    // The two rows are supplier 10 and the new one. The query uses the punctuated form, so the
    // digits typed must also have been stored with their mask.
    EXPECT_EQ(Count("FORNECEDOR where CNPJ = '11.222.333/0001-81'"), 2) << Mensagens().toStdString();
}

// The first exit finds no legal name and copies the trade name. After the legal name is written by
// hand, a second exit with a shorter trade name must leave it as it is.
TEST_F(CadFornecedor, LeavingTheTradeNameFillsOnlyAnEmptyLegalName)
{
    auto f = Abre();
    f->ac_incluir->trigger();
    Sai(f->edtNomeFantasia, "DELTA BRINQUEDOS");
    EXPECT_EQ(f->edtRazaoSocial->text(), "DELTA BRINQUEDOS");
    f->edtRazaoSocial->setText("DELTA COMERCIO DE BRINQUEDOS LTDA");
    Sai(f->edtNomeFantasia, "DELTA");
    EXPECT_EQ(f->edtRazaoSocial->text(), "DELTA COMERCIO DE BRINQUEDOS LTDA");
    f->ac_cancelar->trigger();
}

TEST_F(CadFornecedor, TheSearchTypesAndATextThatCannotChangeTheQuery)
{
    auto f = Abre();
    // The form opens on a "contains" search by trade name and with an empty list: no suppliers are
    // fetched until the user searches.
    EXPECT_EQ(f->cbxCampos->currentText(), "Nome Fantasia");
    EXPECT_EQ(f->cboxTipoConsulta->currentIndex(), int(tcContenha));
    EXPECT_EQ(DMClient->cdsConsFornecedor->RecordCount(), 0);
    // The lower-case "alf" and "beta comercio ltda" must match names stored in capitals. The last
    // text carries quotes and a condition; it has to be looked for as plain characters, which no
    // trade name contains, so the list comes back empty.
    const struct {
        const char* campo;
        int tipo;
        const char* texto;
        QStringList nomes;
    } casos[] = {
        {"Nome Fantasia", tcInicie, "alf", {"ALFA DISTRIBUIDORA", "ALFREDO MOVEIS"}},
        {"Nome Fantasia", tcContenha, "COMER", {"BETA COMERCIO"}},
        {"Razão Social", tcIgual, "beta comercio ltda", {"BETA COMERCIO"}},
        {"Código", tcIgual, "12", {"ALFREDO MOVEIS"}},
        {"CNPJ", tcContenha, "0001-81", {"ALFA DISTRIBUIDORA"}},
        {"Nome Fantasia", tcContenha, "x' or '1'='1", {}},
    };
    for (const auto& c : casos) {
        dialogs->clear();
        Busca(*f, c.campo, c.tipo, QString::fromUtf8(c.texto));
        EXPECT_EQ(Nomes(DMClient->cdsConsFornecedor), c.nomes) << c.texto;
        // The message is compared only where nothing is expected; the empty list and the notice
        // belong together.
        if (c.nomes.isEmpty()) {
            EXPECT_EQ(dialogs->lastText(), "Nenhum registro foi localizado.");
        }
    }
}

TEST_F(CadFornecedor, ASupplierWithInvoicesBillsOrProductsIsNotDeleted)
{
    // The two blocked suppliers have different reasons: a linked product holds supplier 11, and
    // the bill below holds supplier 10. Supplier 12 has neither and serves the part that deletes.
    Exec("insert into PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) values (1, 11)");
    Exec("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, ID_USUARIO, "
         "TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR) values (900, 1, 10, 1, 0, 0, 5, "
         "'D', '77', '1', 1, 1, "
         "'2026-05-01', '2026-05-10', 100)");
    auto f = Abre();
    Busca(*f, "Nome Fantasia", tcContenha, "");
    // The order matters for the check after the loop: supplier 11 comes last, so the last message
    // is the one that must name its products.
    for (int id : {10, 11}) {
        ASSERT_TRUE(DMClient->cdsConsFornecedor->Locate("ID", id));
        dialogs->clear();
        f->ac_excluir->trigger();
        EXPECT_TRUE(dialogs->lastText().startsWith("Atenção...\nEste Fornecedor não pode ser excluído, possui : ")) << Mensagens().toStdString();
        EXPECT_EQ(Count(QStringLiteral("FORNECEDOR where ID = %1").arg(id)), 1);
    }
    EXPECT_TRUE(dialogs->lastText().contains("Produtos"));
    // The password of the setting comes before the question.
    Config(QStringLiteral("FORNECEDOR_EXCLUIR_SENHA = 'S', SENHA_MASTER = '%1'").arg(korva::test::DigestoDeTeste(kSenhaMaster)));
    Busca(*f, "Nome Fantasia", tcContenha, "");
    ASSERT_TRUE(DMClient->cdsConsFornecedor->Locate("ID", 12));
    f->ac_excluir->trigger();  // no password: nothing
    EXPECT_EQ(Count("FORNECEDOR where ID = 12"), 1);
    // Queued for one prompt of the dialog double. The attempt above ran with the queue empty,
    // which counts as no password given.
    dialogs->supervisorPasswords.push_back(kSenhaMaster);
    Busca(*f, "Nome Fantasia", tcContenha, "");
    ASSERT_TRUE(DMClient->cdsConsFornecedor->Locate("ID", 12));
    f->ac_excluir->trigger();
    EXPECT_EQ(Count("FORNECEDOR where ID = 12"), 0) << Mensagens().toStdString();
    EXPECT_EQ(Log().back().acao, "D");
}

// A purchase order or a follow-up contact of the supplier would point at nobody: the deletion is
// refused naming them, and the supplier stays.
TEST_F(CadFornecedor, ASupplierWithPurchaseOrdersOrFollowUpsIsNotDeleted)
{
    // `insere` ties supplier 12 to one kind of record, `remove` undoes it, and `nome` is how the
    // refusal must call that kind.
    struct Caso { const char* insere; const char* remove; const char* nome; };
    const Caso casos[] = {
        {"insert into PEDIDO_COMPRA (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, ID_USUARIO_AUTORIZACAO, DATA_EMISSAO, "
         "STATUS_PEDIDO) values (40, 1, 12, '1.102', 0, 5, 5, '2026-05-01', 'A')",
         "delete from PEDIDO_COMPRA", "Pedidos de Compra"},
        {"insert into FORNECEDOR_ACOMPANHAR (ID, ID_FORNECEDOR, ID_EMPRESA, ID_USUARIO, ID_CANAL, CONTATO, DATA) "
         "values (41, 12, 1, 5, 1, 'CARLOS', '2026-05-01')",
         "delete from FORNECEDOR_ACOMPANHAR", "Acompanhamentos"},
    };
    auto f = Abre();
    for (const Caso& c : casos) {
        Exec(QString::fromLatin1(c.insere));
        Busca(*f, "Nome Fantasia", tcContenha, "");
        ASSERT_TRUE(DMClient->cdsConsFornecedor->Locate("ID", 12));
        dialogs->clear();
        // The user's consent is queued in advance, so the supplier survives because of the linked
        // record and not because a question was declined.
        dialogs->answers.push_back(IDYES);
        f->ac_excluir->trigger();
        // The whole text is compared, so the refusal must name this kind of record and no other.
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("Atenção...\nEste Fornecedor não pode ser excluído, possui : %1.")
                                           .arg(QString::fromUtf8(c.nome)))
            << Mensagens().toStdString();
        EXPECT_EQ(Count("FORNECEDOR where ID = 12"), 1) << c.nome;
        // Without this the next case would start with two reasons and its message would no longer
        // match.
        Exec(QString::fromLatin1(c.remove));
    }
}

TEST_F(CadFornecedor, EveryTabAtTheScreenSize)
{
    auto f = Abre();
    f->resize(1366, 538);  // the page under the ribbon of a 1366x768 screen
    // If the minimum were larger, the layout could not shrink to this height and controls would be
    // pushed out of the visible page.
    EXPECT_LE(f->minimumSizeHint().height(), 538);
    for (int t = 0; t < f->PageControlFornecedor->count(); ++t)
        EXPECT_LE(f->PageControlFornecedor->widget(t)->minimumSizeHint().height(), 410) << "tab " << t;
    Busca(*f, "Código", tcIgual, "10");
    SaveScreenshot(f.get(), "fornecedor_consulta");
    f->ac_alterar->trigger();
    QApplication::processEvents();
    // The last pixel of each widget, at (width - 1, height - 1), is mapped into the coordinates of
    // the form; if that corner is inside, the widget is not cut off at the right or the bottom.
    for (QWidget* w : std::initializer_list<QWidget*>{f->edtContato3, f->edtPlanoContaDescricao, f->mmoObs, f->edtEmail2})
        EXPECT_TRUE(f->rect().contains(w->mapTo(f.get(), QPoint(w->width() - 1, w->height() - 1)))) << w->metaObject()->className();
    SaveScreenshot(f.get(), "fornecedor_cadastro");
    f->PageControlFornecedor->setCurrentIndex(TfCadFornecedor::tabDadosAdicionais);
    QApplication::processEvents();
    SaveScreenshot(f.get(), "fornecedor_dados_adicionais");
    // The alteration has to end before the loop views the supplier again, since the tabs
    // photographed there are shown outside inclusion and alteration.
    f->ac_cancelar->trigger();
    // Indexed by tab number. The first two entries stay empty because those tabs already have
    // their pictures and the loop starts at the follow-up tab.
    const char* nomes[] = {"", "", "fornecedor_acompanhamento", "fornecedor_notas", "fornecedor_pagar", "fornecedor_pedidos",
                           "fornecedor_produtos"};
    for (int t = TfCadFornecedor::tabAcompanhamento; t <= TfCadFornecedor::tabProdutos; ++t) {
        MostraAba(*f, 10, t);
        f->resize(1366, 538);
        QApplication::processEvents();
        EXPECT_LE(f->minimumSizeHint().height(), 538)
            << "tab " << t << ": tabs " << f->PageControlFornecedor->minimumSizeHint().height() << ", toolbar "
            << f->BarraFerramentas->minimumSizeHint().height() << ", page " << f->PageControlFornecedor->widget(t)->minimumSizeHint().height();
        SaveScreenshot(f.get(), QString::fromLatin1(nomes[t]));
    }
}

// ------------------------------------------------------------------ follow-up

class FornecedorAcompanhamento : public CadFornecedor {
protected:
    // Inserts a contact of supplier 10. Each arg() call fills the lowest marker left, so the chain
    // follows the SQL and not the parameter list: `empresa` goes into %2 before `usuario` into %3.
    // The id is repeated in the conversation text, so id 1 reads "conversa 1" and a test can tell
    // which row is on display.
    void Insere(int id, int usuario, const char* data, const char* motivo, const char* tipo, int canal = 1, int empresa = 1)
    {
        Exec(QStringLiteral("insert into FORNECEDOR_ACOMPANHAR (ID, ID_FORNECEDOR, ID_EMPRESA, ID_USUARIO, ID_CANAL, CONTATO, DATA, "
                            "HORA, MOTIVO, MOTIVO_TIPO, TIPO_CONTATO, CONVERSA) values (%1, 10, %2, %3, %4, 'JOANA', '%5', '10:00:00', "
                            "'%6', '%7', 'A', 'conversa %1')")
                 .arg(id).arg(empresa).arg(usuario).arg(canal)
                 .arg(QLatin1String(data), QString::fromUtf8(motivo), QString::fromUtf8(tipo)));
    }
    // Matches the label exactly and does nothing when no button carries it, so a mistyped label
    // shows up later as a missing choice.
    static void Clica(QGroupBox* g, const QString& rotulo)
    {
        for (QRadioButton* r : g->findChildren<QRadioButton*>())
            if (r->text() == rotulo) r->click();
    }
    // Takes the number after the colon of the label: "Conversas selecionadas : 2" gives 2. Text
    // that is not a number also gives 0.
    int Quantidade(TfCadFornecedor& f) { return f.lblQtdConversas->text().section(':', 1).trimmed().toInt(); }
};

// Three contacts differ in one respect each: row 1 is today's, row 2 is four days old and came by
// WhatsApp, and row 3 is today's but belongs to company 2. Row 3 must stay out under every filter.
TEST_F(FornecedorAcompanhamento, TheFiltersThePeriodAndTheCompany)
{
    Insere(1, 5, "2026-05-14", "Atendimento", "Suporte");
    Insere(2, 5, "2026-05-10", "Venda", "Prospecção", 2);
    // Company 2 is created before the contact that refers to it.
    Exec("insert into EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, DTCADASTRO) values (2, 'OUTRA LTDA', 'OUTRA', -1, '2026-01-01')");
    Insere(3, 5, "2026-05-14", "Venda", "Qualificação", 1, 2);
    auto f = Abre();
    MostraAba(*f, 10, TfCadFornecedor::tabAcompanhamento);
    EXPECT_EQ(Quantidade(*f), 1) << "today, this company";
    EXPECT_EQ(f->lblCabecalho[0]->text(), "Fornecedor : 10 - ALFA DISTRIBUIDORA");
    EXPECT_EQ(f->mmoConversa->toPlainText(), "conversa 1");

    // Widening the start to 1 May brings in row 2, dated the 10th.
    f->dtpAcompInicio->setDate(QDate(2026, 5, 1));
    f->btnFiltrarAcomp->click();
    EXPECT_EQ(Quantidade(*f), 2);
    EXPECT_EQ(dialogs->lastText(), "Registro(s) localizado(s) com sucesso!!!");
    f->cbxFiltroCanal->setCurrentIndex(f->cbxFiltroCanal->findText("WHATSAPP"));
    f->btnFiltrarAcomp->click();
    EXPECT_EQ(Quantidade(*f), 1);
    // The first entry of the combo means no channel filter. The period stays at 1 May, so rows 1
    // and 2 are again both within reach of the next filter.
    f->cbxFiltroCanal->setCurrentIndex(0);
    // A motive and a type that never meet.
    f->cbxFiltroMotivo->setCurrentIndex(f->cbxFiltroMotivo->findText("Atendimento"));
    // Row 1 has this motive and row 2 has this type, so an empty result shows that both conditions
    // must hold for the same contact.
    f->cbxFiltroMotivoTipo->setCurrentIndex(f->cbxFiltroMotivoTipo->findText(QString::fromUtf8("Prospecção")));
    f->btnFiltrarAcomp->click();
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro foi localizado.");
    EXPECT_EQ(Quantidade(*f), 0);
    EXPECT_EQ(f->lblQtdConversas->text(), "Conversas selecionadas : 0");

    // The end before the start.
    f->dtpAcompFim->setDate(QDate(2026, 4, 30));
    dialogs->clear();
    f->btnFiltrarAcomp->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nData inicial deve ser menor ou igual a data final.");
    // The refused filter sends the user back to the start date, although it was the end date that
    // had been changed.
    EXPECT_EQ(f->focusWidget(), f->dtpAcompInicio);
}

// The follow-up print lists the conversations shown, under the period and the supplier.
TEST_F(FornecedorAcompanhamento, ThePrintCarriesThePeriodAndTheSupplier)
{
    Insere(1, 5, "2026-05-14", "Atendimento", "Suporte");
    auto f = Abre();
    MostraAba(*f, 10, TfCadFornecedor::tabAcompanhamento);
    ASSERT_EQ(Quantidade(*f), 1);
    // Capturing has to begin before the print button is clicked; the report then lands in `docs`,
    // where its items can be read.
    CapturaRelatorios();
    f->btnRelAcompanhamento->click();
    ASSERT_EQ(docs.size(), 1u) << Mensagens().toStdString();
    // Collects the trimmed texts of every report item with the given name, so comparing with a
    // one-element list also proves that the item appears once.
    auto textos = [this](const char* nome) {
        QStringList t;
        for (const ReportItem* it : docs[0].itemsOf(QString::fromLatin1(nome))) t << it->text.trimmed();
        return t;
    };
    // The period was not touched, so both ends are the date of the fixed clock.
    EXPECT_EQ(textos("rlPeriodo"), QStringList{"Período de :14/05/2026 à 14/05/2026"});
    EXPECT_EQ(textos("rlNome"), QStringList{"ALFA DISTRIBUIDORA"});
    EXPECT_TRUE(docs[0].texts().contains("conversa 1")) << docs[0].texts().join('|').toStdString();
}

TEST_F(FornecedorAcompanhamento, InsertThroughTheDialogChecksAndAlterRewritesTheUser)
{
    auto f = Abre();
    MostraAba(*f, 10, TfCadFornecedor::tabAcompanhamento);
    // Listed in the order the dialog checks its fields; position i here, in `vistas` and in
    // `corrige` refers to the same field.
    const char* const esperadas[] = {
        "Atenção...\nO campo \"Canal de Contato\" deve ser preenchido.", "Atenção...\nO campo \"Contato\" deve ser preenchido.",
        "Atenção...\nO campo \"Tipo de Contato\" deve ser preenchido.", "Atenção...\nO campo \"Motivo do Contato\" deve ser preenchido.",
        "Atenção...\nO campo \"Motivo Tipo\" deve ser preenchido."};
    QStringList vistas;
    // Runs in place of the modal loop: it shows the dialog, operates it and returns 1 if it was
    // confirmed, 2 if not. Other dialogs are simply answered with 1. As the lambda returns a
    // value, only EXPECT macros can be used inside; the ASSERT forms need a void function. That is
    // why the messages are gathered and compared after the click.
    dialogs->onShowModal = [&](QDialog* d) {
        auto* a = qobject_cast<TfCadAcompanhamentoFornecedor*>(d);
        if (!a) return 1;
        a->show();
        QApplication::processEvents();
        TClientDataSet& ds = *CRMClient()->cdsFornecedor_Acompanhar;
        // Supplier and company must already be in the new record before the user enters anything.
        EXPECT_EQ(ds.FieldByName("ID_FORNECEDOR").AsInteger(), 10);
        EXPECT_EQ(ds.FieldByName("ID_EMPRESA").AsInteger(), 1);
        // Channel, contact type and motive are taken back to no choice, so that their checks fail
        // even if the dialog opened with a preset value.
        a->dbl_id_CanalContato->setCurrentIndex(-1);
        a->MarcaRadio(a->DBrgTipoDeContato, QString());
        a->MarcaRadio(a->DBrgMotivo, QString());
        // Step i supplies just the field that message i asks for, so the next save gets one check
        // further: the first refusal wants the channel, WHATSAPP is chosen, and the second save
        // then stops at the contact name.
        const std::function<void()> corrige[] = {
            [&] { a->dbl_id_CanalContato->setCurrentIndex(a->dbl_id_CanalContato->findText("WHATSAPP")); },
            [&] { a->DBEditContato->setText("CARLOS"); },
            [&] { Clica(a->DBrgTipoDeContato, "Receptivo"); },
            [&] { Clica(a->DBrgMotivo, "Venda"); },
            [&] { a->DBcboxMotivoTipo->setCurrentIndex(a->DBcboxMotivoTipo->findText("Apresentação")); },
        };
        for (int i = 0; i < 5; ++i) {
            a->bbGravar->click();
            vistas << dialogs->lastText();
            corrige[i]();
        }
        // The sixth click is the first with all five fields filled, and the one that must store
        // the contact.
        a->bbGravar->click();
        a->hide();
        return a->bConfirmar ? 1 : 2;
    };
    f->btnInserirAcomp->click();
    ASSERT_EQ(vistas.size(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(vistas[i], QString::fromUtf8(esperadas[i])) << i;
    EXPECT_EQ(dialogs->lastText(), "Registro inserido com sucesso.");
    const auto r = Rows("select ID, ID_FORNECEDOR, ID_EMPRESA, ID_USUARIO, ID_CANAL, MOTIVO_TIPO, TIPO_CONTATO from FORNECEDOR_ACOMPANHAR");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][1].toInt(), 10);
    EXPECT_EQ(r[0][3].toInt(), 5);
    EXPECT_EQ(r[0][4].toInt(), 2);
    EXPECT_EQ(r[0][5].toString(), QString::fromUtf8("Apresentação"));
    // The contact type is stored as a letter: choosing "Receptivo" gives "R".
    EXPECT_EQ(r[0][6].toString(), "R");
    // After the insertion the list must stand on the new contact, because the alter and delete
    // buttons used below act on the current record.
    EXPECT_EQ(CRMClient()->cdsFornecedor_Acompanhar->FieldByName("ID").AsInteger(), r[0][0].toInt());
    EXPECT_EQ(Quantidade(*f), 1);
    EXPECT_EQ(CRMClient()->cdsFornecedor_Acompanhar->FieldByName("loockupCanal_Contato").AsString(), "WHATSAPP");

    // Another user alters it: the user is rewritten.
    DMClient->IDUsuario = 6;
    // This handler changes nothing but the contact name, so the new user id in the row can only
    // come from the form itself.
    dialogs->onShowModal = [&](QDialog* d) {
        auto* a = qobject_cast<TfCadAcompanhamentoFornecedor*>(d);
        if (!a) return 1;
        a->show();
        QApplication::processEvents();
        a->DBEditContato->setText("CARLOS ALBERTO");
        a->bbGravar->click();
        a->hide();
        return a->bConfirmar ? 1 : 2;
    };
    f->btnAlterarAcomp->click();
    EXPECT_EQ(Value("select ID_USUARIO from FORNECEDOR_ACOMPANHAR").toInt(), 6) << Mensagens().toStdString();
    EXPECT_EQ(Value("select CONTATO from FORNECEDOR_ACOMPANHAR").toString(), "CARLOS ALBERTO");
    // An alteration is told as one: no second contact was inserted.
    EXPECT_EQ(dialogs->lastText(), "Registro alterado com sucesso.");
    EXPECT_EQ(Count("FORNECEDOR_ACOMPANHAR"), 1);

    // The deletion asks the question and the supervisor password, and writes its audit row.
    Config(QStringLiteral("SENHA_MASTER = '%1'").arg(korva::test::DigestoDeTeste(kSenhaMaster)));
    f->btnExcluirAcomp->click();  // no password: nothing
    EXPECT_EQ(Count("FORNECEDOR_ACOMPANHAR"), 1);
    dialogs->supervisorPasswords.push_back(kSenhaMaster);
    f->btnExcluirAcomp->click();
    // One password in the queue is enough for one deletion, and the audit entry must name the
    // table as well as the action.
    EXPECT_EQ(Count("FORNECEDOR_ACOMPANHAR"), 0);
    EXPECT_EQ(Log().back().acao, "D");
    EXPECT_EQ(Log().back().tabela, "Fornecedor_Acompanhar");
    EXPECT_EQ(Quantidade(*f), 0);
    dialogs->clear();
    // With the last contact gone there is no current record, so the button must answer with a
    // warning.
    f->btnAlterarAcomp->click();
    EXPECT_TRUE(dialogs->sawText("Atenção...Nenhum Registro para ser Alterado.")) << Mensagens().toStdString();
}

// ------------------------------------------------------------------ invoices and turnover

class FornecedorMovimento : public CadFornecedor {
protected:
    // Adds the rows that products, invoices and receipts refer to: fiscal codes 1102 and 5102, and
    // the unit, tax class, brand and sector used by Produto. The codes are written with "update or
    // insert" so that one already in the database does no harm.
    void SetUp() override
    {
        CadFornecedor::SetUp();
        Exec("update or insert into CFOP (ID, DESCRICAO, DESCRICAOLONGA) values ('1102', 'COMPRA', 'COMPRA PARA COMERCIALIZACAO') matching (ID)");
        Exec("update or insert into CFOP (ID, DESCRICAO, DESCRICAOLONGA) values ('5102', 'VENDA', 'VENDA DE MERCADORIA') matching (ID)");
        Exec("INSERT INTO UNIDADEMEDIDA (ID, DESCRICAO) VALUES (900, 'UN')");
        Exec("INSERT INTO PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO, ID_FISCO_IBPT) VALUES (900, '95059000', 'ARTIGOS DE FESTA', 0)");
        Exec("INSERT INTO PRODUTO_MARCA (ID, DESCRICAO) VALUES (900, 'MARCA TESTE')");
        Exec("INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO, ORDEM) VALUES (10, 'FESTA', 0)");
        Exec("INSERT INTO PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO, SUBSETOR_MARGEM_PARA_VENDA) VALUES (10, 1, 'BALOES', 0)");
    }
    // Inserts an invoice of supplier 10 whose number equals its id and whose issue and entry dates
    // are the same. `bruto` is the products total and `liquido` the invoice total. A null `status`
    // becomes SQL NULL, so the quotes are added with the value and not in the statement.
    void Nota(int id, const char* data, const char* status, const char* bruto, const char* liquido, const char* tipo = "E",
              int empresa = 1)
    {
        Exec(QStringLiteral("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, NUMERO, SERIE, "
                            "STATUS_NOTA, TIPO_OPERACAO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, VALOR_TOTAL_PRODUTOS, "
                            "VALOR_TOTAL_NOTA) values (%1, %2, 10, '1102', 0, 5, '%1', '1', %3, '%4', '%5', '%5', '10:00:00', %6, %7)")
                 .arg(id).arg(empresa)
                 .arg(status ? QStringLiteral("'%1'").arg(QLatin1String(status)) : QStringLiteral("NULL"), QLatin1String(tipo),
                      QLatin1String(data), QLatin1String(bruto), QLatin1String(liquido)));
    }
    // The database works out the line total: 10 units at 5.00 give 50. The supplier comes only
    // from the invoice, so the product may belong to someone else.
    void ItemNota(int nota, int item, int produto, const char* qtd, const char* unitario)
    {
        Exec(QStringLiteral("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL) "
                            "values (%1, %2, %3, '1102', %4, %5, %4 * %5)")
                 .arg(item).arg(nota).arg(produto).arg(QLatin1String(qtd), QLatin1String(unitario)));
    }
    // Inserts a receipt with a single item, both under the same id. The unit price is always 8, so
    // `total` must be the quantity times 8: 4 units need "32.00". In the header the total fills %3
    // and `validado` %4, the reverse of the parameter order.
    void Cupom(int id, const char* data, const char* validado, int produto, const char* qtd, const char* custo, const char* total)
    {
        Exec(QStringLiteral("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, "
                            "ID_USUARIO, ID_ECF, DATA, HORA, TOTALLIQUIDO, VALIDADO, PDV_CANCELADO, TIPO_OPERACAO) values (%1, 1, 0, 1, "
                            "1, 1, '5102', 5, 1, '%2', '10:00:00', %3, '%4', 'N', 'C')")
                 .arg(id).arg(QLatin1String(data), QLatin1String(total), QLatin1String(validado)));
        Exec(QStringLiteral("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, QUANTIDADE, PRECO, PRECOCUSTO, VALORTOTAL) "
                            "values (%1, %1, 1, %2, '5102', %3, 8, %4, %5)")
                 .arg(id).arg(produto).arg(QLatin1String(qtd), QLatin1String(custo), QLatin1String(total)));
        // The header: its item's totals.
        db->Exec(korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, {id}));
    }
    // A product whose prices in company 1 are `custo` and `venda` (its own prices are other).
    void Produto(int id, const char* descricao, const char* custo, const char* venda, const char* estoque)
    {
        // The product's own cost and price are both 99, so a figure read from here instead of from
        // the company's stock row would stand out at once.
        Exec(QStringLiteral("INSERT INTO PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTO_MARCA, "
                            "ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, SERVICO, ID_CFOP, "
                            "ID_TIPOPRODUTO, ID_ESTACAO) VALUES (%1, 10, 1, 0, 900, 900, 900, '789%1', '%2', '%2', 1, 99, 99, 'S', 'N', "
                            "'1.101', 1, 0)")
                 .arg(id)
                 .arg(QLatin1String(descricao)));
        Exec(QStringLiteral("INSERT INTO PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, ESTOQUEMIN, PRCOMPRA, PRCUSTO, PRVENDA, "
                            "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) VALUES (1, %1, %2, 1, 1, %3, %4, 10, 1, 'S')")
                 .arg(id)
                 .arg(QLatin1String(estoque), QLatin1String(custo), QLatin1String(venda)));
    }
};

// In SQL a comparison with NULL is neither true nor false, so a plain "different from closed"
// condition would drop invoice 2; this test makes sure it is counted. Invoices 1 and 2 give 100 +
// 40 = 140 gross and 110 + 45.50 = 155.50 net, of which 40 and 45.50 are not closed.
TEST_F(FornecedorMovimento, TheInvoicesTabCountsABlankStatusAsNotClosed)
{
    Nota(1, "2026-05-14", "V", "100.00", "110.00");
    Nota(2, "2026-05-14", nullptr, "40.00", "45.50");
    Nota(3, "2026-05-14", "E", "10.00", "10.00", "S");  // outgoing
    Nota(4, "2026-05-13", "V", "99.00", "99.00");       // before the period
    auto f = Abre();
    MostraAba(*f, 10, TfCadFornecedor::tabNotas);
    EXPECT_EQ(f->lblQtdNotas->text(), "Quantidade de Notas : 2");
    EXPECT_EQ(f->lblTotalBruto->text(), "Total Geral Bruto : R$ 140,00");
    EXPECT_EQ(f->lblTotalLiquido->text(), "Total Geral Liquido : R$ 155,50");
    EXPECT_EQ(f->lblQtdNaoFechadas->text(), "Quantidade de Notas não Fechadas : 1");
    EXPECT_EQ(f->lblTotalBrutoNaoFechadas->text(), "Total Geral Bruto Não Fechadas : R$ 40,00");
    EXPECT_EQ(f->lblTotalLiquidoNaoFechadas->text(), "Total Geral Liquido Não Fechadas : R$ 45,50");
    // The earlier start lets in invoice 4 of 13 May and makes three; the outgoing invoice 3 is
    // still left out.
    f->dtpNotaInicio->setDate(QDate(2026, 5, 1));
    f->btnFiltrarNotas->click();
    EXPECT_EQ(f->lblQtdNotas->text(), "Quantidade de Notas : 3");
    CapturaRelatorios();
    f->btnRelNotas->click();
    EXPECT_EQ(docs.size(), 1u) << Mensagens().toStdString();
}

// What went out is what was sold: of 4 + 30 + 20 + 10 balloons on closed receipts, the 30 of a
// receipt cancelled at the till, the 20 of a cancelled invoice and the 10 of an exchange are no sales.
TEST_F(FornecedorMovimento, TurnoverCountsOnlySales)
{
    Produto(1, "BALAO AZUL", "5.00", "8.00", "6");
    Exec("insert into PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) values (1, 10)");
    Cupom(1, "2026-05-05", "S", 1, "4", "5.00", "32.00");
    Cupom(2, "2026-05-06", "S", 1, "30", "5.00", "240.00");
    Cupom(3, "2026-05-07", "S", 1, "20", "5.00", "160.00");
    Cupom(4, "2026-05-08", "S", 1, "10", "5.00", "80.00");
    // Each update takes one receipt out of the sales by a different column, while all of them keep
    // VALIDADO = 'S'. A query that looked only at that flag would count 64 units.
    Exec("update CUPOMFISCAL set PDV_CANCELADO = 'S' where IDCUPOM = 2");
    Exec("update CUPOMFISCAL set NFE_SITUACAO = 'C' where IDCUPOM = 3");
    Exec("update CUPOMFISCAL set TIPO_OPERACAO = 'T' where IDCUPOM = 4");
    auto f = Abre();
    MostraAba(*f, 10, TfCadFornecedor::tabProdutos);
    f->dtpGiroInicio->setDate(QDate(2026, 5, 1));
    f->dtpGiroFim->setDate(QDate(2026, 5, 31));
    f->btnExecutarGiro->click();
    TClientDataSet& g = *RelClient().cdsRelProdutoGiro;
    ASSERT_EQ(g.RecordCount(), 1) << Mensagens().toStdString();
    // Only receipt 1 is left: 4 units, 4 x 5.00 = 20 at cost and 4 x 8.00 = 32 at the selling
    // price.
    EXPECT_EQ(g.FieldByName("SAIDA_QTD").AsMoney(), Money(4));
    EXPECT_EQ(g.FieldByName("SAIDA_PRCUSTO").AsMoney(), Money(20));
    EXPECT_EQ(g.FieldByName("SAIDA_PRVENDA").AsMoney(), Money(32));
}

// One product with movement and one without are set beside rows that must not count: an invoice
// not validated, one before the period, a receipt not closed and a product of another supplier.
// Their quantities are large, so any of them slipping in changes the figures plainly.
TEST_F(FornecedorMovimento, TurnoverFiguresOnASmallFixture)
{
    Produto(1, "BALAO AZUL", "5.00", "8.00", "6");
    Produto(2, "APITO", "0", "2.00", "0");
    Produto(3, "VELA", "1.00", "3.00", "50");  // another supplier's
    Exec("insert into PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) values (1, 10)");
    Exec("insert into PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) values (2, 10)");
    Exec("insert into PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) values (3, 11)");
    Nota(1, "2026-05-02", "V", "50.00", "50.00");
    ItemNota(1, 1, 1, "10", "5.00");
    Nota(2, "2026-05-03", "E", "500.00", "500.00");  // not validated
    ItemNota(2, 2, 1, "100", "5.00");
    Nota(3, "2026-04-30", "V", "500.00", "500.00");  // before the period
    ItemNota(3, 3, 1, "100", "5.00");
    // This invoice is valid, in the period and from supplier 10, but its item is the product
    // linked to supplier 11. It must not appear, as the tab picks products by their link to the
    // supplier and not by who issued the invoice.
    Nota(4, "2026-05-04", "V", "30.00", "30.00");
    ItemNota(4, 4, 3, "30", "1.00");
    Cupom(1, "2026-05-05", "S", 1, "4", "5.00", "32.00");
    Cupom(2, "2026-05-06", "N", 1, "50", "5.00", "400.00");  // not closed
    auto f = Abre();
    MostraAba(*f, 10, TfCadFornecedor::tabProdutos);
    f->dtpGiroInicio->setDate(QDate(2026, 5, 1));
    f->dtpGiroFim->setDate(QDate(2026, 5, 31));
    f->btnExecutarGiro->click();
    TClientDataSet& g = *RelClient().cdsRelProdutoGiro;
    ASSERT_EQ(g.RecordCount(), 2) << Mensagens().toStdString();
    g.First();
    EXPECT_EQ(g.FieldByName("DESCRICAOLONGA").AsString(), "APITO");  // by description
    // Nothing to divide by: 0, not an empty field that the report's averages would skip.
    for (const char* campo : {"xMark_up", "xMargVendida", "xGiroQtd", "xGiroValor"}) {
        EXPECT_FALSE(g.FieldByName(campo).IsNull()) << campo;
        EXPECT_EQ(g.FieldByName(campo).AsMoney(), Money()) << campo;
    }
    // The second row is BALAO AZUL, the product with movement: 10 units came in for 50, and 4 went
    // out.
    g.Next();
    EXPECT_EQ(g.FieldByName("ENTRADA_QTD").AsMoney(), Money(10));
    EXPECT_EQ(g.FieldByName("ENTRADA_PRCUSTO").AsMoney(), Money(50));
    EXPECT_EQ(g.FieldByName("SAIDA_QTD").AsMoney(), Money(4));
    EXPECT_EQ(g.FieldByName("SAIDA_PRCUSTO").AsMoney(), Money(20));
    EXPECT_EQ(g.FieldByName("SAIDA_PRVENDA").AsMoney(), Money(32));
    // 8.00 against a cost of 5.00 is 60 percent more, and the 32 received against the 20 they cost
    // is 60 percent as well.
    EXPECT_EQ(g.FieldByName("xMark_up").AsMoney(), Money(60));
    EXPECT_EQ(g.FieldByName("xMargVendida").AsMoney(), Money(60));
    // 4 of the 10 units bought were sold, which is 40 percent. The value turnover gives the same
    // because it compares costs, 20 of 50; measured by the selling price it would be 64.
    EXPECT_EQ(g.FieldByName("xGiroQtd").AsMoney(), Money(40));
    EXPECT_EQ(g.FieldByName("xGiroValor").AsMoney(), Money(40));
    EXPECT_EQ(f->lblQtdProdutos->text(), "Quantidade de Produtos : 2");
    // Stock is 6 + 0 units, worth 6 x 5.00 = 30 at cost; the 50 units of the other supplier's
    // product stay out of both totals.
    EXPECT_EQ(f->lblTotalEstoque->text(), "Total Quantidade Estoque : 6");
    EXPECT_EQ(f->lblTotalCustoEstoque->text(), "Total Custo Estoque : R$ 30,00");
    CapturaRelatorios();
    f->btnRelGiro->click();
    ASSERT_EQ(docs.size(), 1u) << Mensagens().toStdString();
    // The averages run over both products: (0 + 40) / 2 and (0 + 60) / 2.
    const auto giro = docs[0].itemsOf("rlTotalxGiroQtd");
    ASSERT_EQ(giro.size(), 1u);
    EXPECT_EQ(giro[0]->text, "20,00");
    const auto margem = docs[0].itemsOf("rlTotalxMargVendida");
    ASSERT_EQ(margem.size(), 1u);
    EXPECT_EQ(margem[0]->text, "30,00");
    // The products grid answers no double click.
    const int antes = int(dialogs->shown.size());
    // The signal is emitted directly on a valid cell, and the number of dialogs shown must not
    // change.
    emit f->GridGiro->doubleClicked(f->GridGiro->model()->index(0, 0));
    EXPECT_EQ(int(dialogs->shown.size()), antes);

    // Supplier 11 with nothing in a period without movement.
    f->dtpGiroInicio->setDate(QDate(2026, 1, 1));
    f->dtpGiroFim->setDate(QDate(2026, 1, 31));
    f->btnExecutarGiro->click();
    // The form is still on supplier 10 and only the period has moved, to a January without
    // receipts. `g` refers to the same dataset, now filled again, so the cursor is put back on the
    // first row before reading.
    g.First();
    EXPECT_EQ(g.FieldByName("SAIDA_QTD").AsMoney(), Money());
}

}  // namespace
