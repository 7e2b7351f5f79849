// The general client form through its actions: the ten checks of a save and their order, the
// person type, the documents, the refused include of a connected point of sale, the edition's
// tabs, the copy into every company, the refused deletion, the search and what it opens.
#include "tests/registrations/ClienteBuffetFixture.h"

#include <QButtonGroup>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include "registrations/uCadClienteDizimista.h"
#include "shell/base/DBControls.h"
#include "formparts/uConsultaCliente.h"
#include "registrations/uImportaClientes.h"
#include "shell/base/uFormBaseConsulta.h"
#include "tests/support/DigestoDeTeste.h"

namespace {

// Puts two clients on top of the buffet fixture. Client 3 carries a CPF and a company name, so the
// duplicate notice and the search by company name have something to find; client 4 has neither and
// serves as the one to delete. The helpers work through the form's own widgets: Abre opens it,
// Preenche types a record, Busca selects one through the search, and Visiveis reads the tabs back.
class CadClienteDizimista : public ClientesBuffet {
protected:
    void SetUp() override
    {
        // The base set-up goes first: the edition flag and the rows below are laid over what it
        // leaves.
        ClientesBuffet::SetUp();
        // The general edition: no edition switch on.
        DMClient->bModuloEventos = false;
        // Both regions belong to salesperson 1, one in each of the two companies whose clients the
        // tests count.
        Exec("INSERT INTO VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) VALUES (1, 1, 1, 'REGIAO')");
        Exec("INSERT INTO VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) VALUES (2, 2, 1, 'REGIAO FILIAL')");
        NovoCliente c;
        c.id = 3;
        c.nome = "ANA MARIA SOUZA";
        c.cpf = "529.982.247-25";
        c.razao = "ANA MARIA ME";
        Cliente(c);
        c.id = 4;
        c.nome = "BRUNO LIMA";
        // The same struct is reused, so both fields are emptied; otherwise client 4 would repeat
        // the CPF and company name of client 3, and the search for "maria me" would find two rows
        // instead of one.
        c.cpf.clear();
        c.razao.clear();
        Cliente(c);
    }
    void TearDown() override
    {
        // The edition test switches this flag on, and a test can end early at a failed ASSERT, so
        // it is switched off here, before the base tear-down. The null check covers a set-up that
        // did not get as far as the data module.
        if (DMClient) DMClient->bModuloCRM = false;
        ClientesBuffet::TearDown();
    }
    // The caller owns the form, and it goes away with the pointer. The edition test depends on
    // this when it closes one form in an inner block before changing the flags for the next.
    std::unique_ptr<TfCadClienteDizimista> Abre() { return Tabelas::Abre<TfCadClienteDizimista>("ac_cliente"); }

    // Fills what the checks of a save look at, except the client type and the documents. A test
    // that needs a CPF or CNPJ types it afterwards.
    static void Preenche(TfCadClienteDizimista& f)
    {
        f.edtNome->setText("CARLOS EDUARDO");
        f.edtCEP->setText("01001000");
        // findText gives -1 for a text that is not in the list, and index -1 leaves the combo
        // without a choice. A missing lookup row therefore shows up later as a refused save, not
        // as an error here.
        f.cbxMunicipio->setCurrentIndex(f.cbxMunicipio->findText("São Paulo"));
        f.cbxVendedor->setCurrentIndex(f.cbxVendedor->findText("CARLA VENDAS"));
        f.cbxSexo->setCurrentIndex(f.cbxSexo->findText("Masculino"));
        f.cbxEstCivil->setCurrentIndex(f.cbxEstCivil->findText("Solteiro(a)"));
        f.edtDtNascimento->setText("10/05/1985");
    }
    // Searches as the user would. The field name must match the combo's text exactly, and the type
    // is used directly as a combo position, so the tc constants have to follow the order of that
    // list. The deletion tests rely on the row found here being the one ac_excluir acts on.
    static void Busca(TfCadClienteDizimista& f, const QString& campo, int tipo, const QString& texto)
    {
        f.cbxCampos->setCurrentIndex(f.cbxCampos->findText(campo));
        f.cboxTipoConsulta->setCurrentIndex(tipo);
        f.edtPesquisa->setText(texto);
        f.bbLocalizar->click();
    }
    // Returns the indexes of the visible tabs in ascending order, so a test can compare them with
    // a plain list. A tab counts when it is not hidden in the tab bar, whether or not it is the
    // current one.
    static std::vector<int> Visiveis(TfCadClienteDizimista& f)
    {
        std::vector<int> v;
        for (int i = 0; i < f.PaginaExtra->count(); ++i)
            if (f.PaginaExtra->isTabVisible(i)) v.push_back(i);
        return v;
    }
};

TEST_F(CadClienteDizimista, TheTenChecksStopTheSaveInTheirOrder)
{
    // Other tests here save clients without any CPF, so the second check needs this setting before
    // it can refuse one.
    Config("CLIENTE_CPFCNPJ = 'S'");
    auto f = Abre();
    TClientDataSet& ds = *f->DsPrinc();
    // The expected messages come from the form itself: the test pins their number and order, not
    // their wording. The size is asserted because the loop below reads m[0] to m[9].
    const QStringList& m = TfCadClienteDizimista::Verificacoes();
    ASSERT_EQ(m.size(), 10);
    // One check: quebra spoils the field it looks at, and foco is the widget the refusal should
    // lead to. The position in the array must equal the position of the message in Verificacoes.
    struct Caso {
        std::function<void()> quebra;
        QWidget* foco;
    };
    const Caso casos[] = {
        {[&] {
             QButtonGroup* g = f->rbPessoaFisica->group();
             // An exclusive group does not let its checked button be unchecked. It is opened for
             // as long as it takes to clear both radios, then closed again so later clicks behave
             // normally.
             g->setExclusive(false);
             f->rbPessoaFisica->setChecked(false);
             f->rbPessoaJuridica->setChecked(false);
             g->setExclusive(true);
         },
         f->rbPessoaFisica},
        {[&] { f->edtCPF->setText(""); }, f->edtCPF},
        {[&] { f->edtCEP->setText(" "); }, f->edtCEP},
        {[&] { ds.FieldByName("ID_CLIENTETIPO").Clear(); }, f->cbxClienteTipo},
        {[&] { ds.FieldByName("ID_MUNICIPIO").Clear(); }, f->cbxMunicipio},
        {[&] { ds.FieldByName("ID_VENDEDOR").Clear(); }, f->cbxVendedor},
        {[&] { ds.FieldByName("SEXO").SetAsString("  "); }, f->cbxSexo},
        {[&] { ds.FieldByName("ESTCIVIL").Clear(); }, f->cbxEstCivil},
        {[&] { f->edtNome->setText("   "); }, f->edtNome},
        {[&] { f->edtDtNascimento->setText(""); }, f->edtDtNascimento},
    };
    const int antes = Count("CLIENTE");
    for (int i = 0; i < 10; ++i) {
        // Each round starts a new record, so the fields spoiled in the round before do not carry
        // over.
        f->ac_incluir->trigger();
        Preenche(*f);
        // A well-formed CPF that client 3 does not have. In round 2, for example, the person type
        // and the CPF are left good and the CEP is the first field to fail.
        f->edtCPF->setText("111.444.777-35");
        // Each check comes before the later ones: break this one and every later one.
        for (int j = i; j < 10; ++j) casos[j].quebra();
        // The save starts from the second tab, so finding tab 0 afterwards proves that the refusal
        // turned the page back.
        f->PaginaExtra->setCurrentIndex(TfCadClienteDizimista::tsDadosAdicionais);
        dialogs->clear();
        f->ac_salvar->trigger();
        EXPECT_EQ(dialogs->lastText(), "Atenção...\n" + m[i]) << i;
        EXPECT_EQ(f->PaginaExtra->currentIndex(), 0) << i;
        // focusWidget() gives the child that last received setFocus, even when the window is not
        // active, so this works without a real desktop focus. Round 0, the person type, is left
        // out of the focus check.
        if (i > 0) EXPECT_EQ(f->focusWidget(), casos[i].foco) << i;
        // A refusal keeps the record in insert, so the user can correct it and save again; the
        // cancel at the end of the round is what leaves that state.
        EXPECT_EQ(ds.State(), TDataSetState::dsInsert) << i;
        EXPECT_EQ(Count("CLIENTE"), antes) << i;
        f->ac_cancelar->trigger();
    }
}

TEST_F(CadClienteDizimista, ACompanyGetsSexAndCivilStatusAndIsStoredWithItsCnpj)
{
    auto f = Abre();
    f->ac_incluir->trigger();
    // Only the two record tabs while a client is included.
    EXPECT_EQ(Visiveis(*f), (std::vector<int>{0, 1}));
    Preenche(*f);
    TClientDataSet& ds = *f->DsPrinc();
    // Preenche has already chosen both values. They are cleared so that what is read after the
    // click can come from nothing but the change of person type.
    ds.FieldByName("SEXO").Clear();
    ds.FieldByName("ESTCIVIL").Clear();
    f->rbPessoaJuridica->click();
    EXPECT_EQ(ds.FieldByName("SEXO").AsString(), "Masculino");
    EXPECT_EQ(ds.FieldByName("ESTCIVIL").AsString(), "Solteiro(a)");
    EXPECT_FALSE(f->edtCPF->isEnabled());
    EXPECT_TRUE(f->edtCNPJ->isEnabled());
    f->edtCNPJ->setText("11222333000181");
    f->ac_salvar->trigger();
    // The seeded clients have low numbers, so ID > 100 singles out the one just saved, and the
    // company filter leaves out any copy in another company.
    const auto r = Rows("select PF_PJ, CNPJ, RAZAO, SEXO from CLIENTE where ID > 100 and ID_EMPRESA = 1");
    ASSERT_EQ(r.size(), 1u) << Mensagens().toStdString();
    // The CNPJ was typed as bare digits and is stored with its punctuation. The company name was
    // never typed: it is taken from the client's name.
    EXPECT_EQ(r[0], (QVariantList{"J", "11.222.333/0001-81", "CARLOS EDUARDO", "Masculino"}));
    // The new client alone in the list; the tabs of the edition again.
    EXPECT_EQ(DMClient->cdsConsCliente->RecordCount(), 1);
    EXPECT_EQ(Visiveis(*f), (std::vector<int>{0, 1, 3, 4, 5, 6, 8, 9, 14}));
}

// What the user typed in the commercial or billing block stays: without its municipality the save
// asks for it; a block left wholly empty takes the residential address.
TEST_F(CadClienteDizimista, ANewClientsTypedBillingAddressIsNeverReplaced)
{
    auto f = Abre();
    f->ac_incluir->trigger();
    // The billing block typed first, without choosing its municipality; the residential
    // address after it.
    f->PaginaExtra->setCurrentIndex(TfCadClienteDizimista::tsDadosAdicionais);
    // The two fields are looked up by object name, and findChild gives null when there is none, so
    // the assertion has to precede the first use.
    auto* rua = f->findChild<TDBEdit*>("edtENDERECO_COBR");
    auto* cep = f->findChild<TDBEdit*>("edtCEP_COBR");
    ASSERT_TRUE(rua && cep);
    rua->setText("CAIXA POSTAL 12");
    cep->setText("01002000");
    f->PaginaExtra->setCurrentIndex(TfCadClienteDizimista::tsCadastro);
    Preenche(*f);
    f->edtEndereco->setText("RUA NOVA");
    f->edtNumero->setText("55");
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nÉ necessário informar o Municipio do endereço de Cobrança.");
    EXPECT_EQ(f->PaginaExtra->currentIndex(), TfCadClienteDizimista::tsDadosAdicionais);
    EXPECT_EQ(f->focusWidget(), f->cbxMunicipioCobr);
    EXPECT_EQ(Count("CLIENTE where ID > 100 and ID_EMPRESA = 1"), 0);
    // Choosing the municipality is enough for the second save; nothing else is typed again,
    // because the refused record is still being included.
    f->cbxMunicipioCobr->setCurrentIndex(f->cbxMunicipioCobr->findText("São Paulo"));
    f->ac_salvar->trigger();
    const auto r = Rows("select ENDERECO_COBR, CEP_COBR, ENDERECONUM_COBR, ENDERECO_COMERC, ENDERECONUM_COMERC from CLIENTE "
                        "where ID > 100 and ID_EMPRESA = 1");
    ASSERT_EQ(r.size(), 1u) << Mensagens().toStdString();
    EXPECT_EQ(r[0][0].toString(), "CAIXA POSTAL 12");
    EXPECT_EQ(r[0][1].toString(), "01.002-000");
    // The billing number stays empty although the residential one is 55: a block with anything
    // typed in it is not completed from the other address. The untouched commercial block does
    // take both RUA NOVA and 55.
    EXPECT_TRUE(r[0][2].toString().trimmed().isEmpty()) << r[0][2].toString().toStdString();
    EXPECT_EQ(r[0][3].toString(), "RUA NOVA");
    EXPECT_EQ(r[0][4].toString(), "55");
}

TEST_F(CadClienteDizimista, TheZeroCpfPassesUncheckedAndABadOneIsRefused)
{
    auto f = Abre();
    f->ac_incluir->trigger();
    Preenche(*f);
    dialogs->clear();
    f->edtCPF->setText("000.000.000-00");
    // The exit handler is called directly, and its result tells whether the field may be left:
    // true for the zero CPF and for a duplicate, false for wrong check digits.
    EXPECT_TRUE(f->edtCPFExit());
    EXPECT_TRUE(dialogs->shown.empty()) << Mensagens().toStdString();
    f->edtCPF->setText("111.444.777-00");
    EXPECT_FALSE(f->edtCPFExit());
    EXPECT_EQ(dialogs->lastText(), "Atenção... o CPF digitado é inválido.");
    // Another client's CPF is told, not refused.
    f->edtCPF->setText("52998224725");
    EXPECT_TRUE(f->edtCPFExit());
    EXPECT_TRUE(dialogs->lastText().contains("Documento já Existe")) << Mensagens().toStdString();
    // The eleven bare digits reach the dataset in the punctuated form, the same form client 3 is
    // stored with.
    EXPECT_EQ(f->DsPrinc()->FieldByName("CPF").AsString(), "529.982.247-25");
    f->edtCPF->setText("000.000.000-00");
    f->ac_salvar->trigger();
    EXPECT_EQ(Count("CLIENTE where ID > 100 and ID_EMPRESA = 1 and CPF = '000.000.000-00'"), 1) << Mensagens().toStdString();
}

TEST_F(CadClienteDizimista, AConnectedPointOfSaleRefusesTheInclude)
{
    Exec("INSERT INTO PDV (ID, ID_EMPRESA, TIPO_CONEXAO) VALUES (1, 1, 1)");
    auto f = Abre();
    f->ac_incluir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Não é permitido incluir Cliente. Utlize o Modulo PDV!");
    EXPECT_NE(f->DsPrinc()->State(), TDataSetState::dsInsert);
    // The form stays open while the connection type changes, so the second include shows that the
    // point of sale is looked up at each include and not once at opening.
    Exec("UPDATE PDV SET TIPO_CONEXAO = 0 WHERE ID = 1");
    f->ac_incluir->trigger();
    EXPECT_EQ(f->DsPrinc()->State(), TDataSetState::dsInsert);
    f->ac_cancelar->trigger();
}

TEST_F(CadClienteDizimista, TheEditionDecidesTheTabsAndTheCrmEditionChangesNothing)
{
    DMClient->bModuloEventos = true;
    {
        auto f = Abre();
        EXPECT_EQ(Visiveis(*f), (std::vector<int>{0, 1, 2, 3, 5, 6, 10, 11}));
        // isHidden() tells whether the widget itself was hidden, whatever the state of its
        // parents, so the answer does not depend on the tab being on screen.
        EXPECT_TRUE(f->LoteControles->isHidden());
    }
    DMClient->bModuloEventos = false;
    DMClient->bModuloCRM = true;
    auto f = Abre();
    const std::vector<int> antes = Visiveis(*f);
    EXPECT_EQ(antes.size(), 15u);
    // Applying the tabs a second time under the CRM edition must leave the same fifteen. The lots
    // edition further down is applied to the open form through the same call.
    f->ConfiguraAbasEdicao();
    EXPECT_EQ(Visiveis(*f), antes);
    // After an include only the two record tabs stay until the form is opened again.
    f->ac_incluir->trigger();
    f->ac_cancelar->trigger();
    EXPECT_EQ(Visiveis(*f), (std::vector<int>{0, 1}));
    DMClient->bModuloCRM = false;
    DMClient->bModuloLoteamento = true;
    f->ConfiguraAbasEdicao();
    EXPECT_EQ(Visiveis(*f), (std::vector<int>{0, 1, 3, 5, 6, 7}));
    EXPECT_FALSE(f->LoteControles->isHidden());
    DMClient->bModuloLoteamento = false;
}

TEST_F(CadClienteDizimista, WithNTheSavedClientIsCopiedIntoEveryOtherCompany)
{
    Config("VER_CLIENTE_EMPRESA = 'S'");
    auto f = Abre();
    f->ac_incluir->trigger();
    Preenche(*f);
    f->ac_salvar->trigger();
    EXPECT_EQ(Count("CLIENTE where ID > 100 and ID_EMPRESA = 2"), 0) << Mensagens().toStdString();
    // The value carries a trailing blank and must still be read as N. The form opened under 'S' is
    // kept, so the new setting has to reach an open form too.
    Config("VER_CLIENTE_EMPRESA = 'N '");
    f->ac_incluir->trigger();
    Preenche(*f);
    // Another name than in the first save, so the single row expected in company 2 can be tied to
    // this save and the earlier client is seen not to have been copied.
    f->edtNome->setText("DANIELA");
    f->ac_salvar->trigger();
    EXPECT_EQ(Rows("select NOME from CLIENTE where ID > 100 and ID_EMPRESA = 2"), (std::vector<QVariantList>{{"DANIELA"}}))
        << Mensagens().toStdString();
}

TEST_F(CadClienteDizimista, AClientWithReceivablesIsNotDeletedAndThePasswordIsAsked)
{
    Receber(900, 3, Clock::Today(), "100");
    auto f = Abre();
    Busca(*f, "Código", tcIgual, "3");
    f->ac_excluir->trigger();
    EXPECT_TRUE(dialogs->lastText().contains("Contas a Receber")) << Mensagens().toStdString();
    EXPECT_EQ(Count("CLIENTE where ID = 3"), 1);
    // The setting holds the digest of the password, not its text. The plain text is queued further
    // down as the supervisor's answer.
    Config(QStringLiteral("CLIENTE_EXCLUIR_SENHA = 'S', SENHA_MASTER = '%1'").arg(korva::test::DigestoDeTeste("Qz7#wpk")));
    Busca(*f, "Código", tcIgual, "4");
    f->ac_excluir->trigger();
    // No password is queued yet, so the supervisor question is the last dialog shown and the
    // client is still there.
    EXPECT_EQ(dialogs->shown.back().kind, "supervisor");
    EXPECT_EQ(Count("CLIENTE where ID = 4"), 1);
    dialogs->supervisorPasswords.push_back("Qz7#wpk");
    f->ac_excluir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Registro excluido com sucesso.") << Mensagens().toStdString();
    EXPECT_EQ(Count("CLIENTE where ID = 4"), 0);
}

// A client who still holds a service order, a quote, goods on consignment, store credit or a
// lot is not deleted (those rows would name nobody); the children go with the client.
TEST_F(CadClienteDizimista, AClientWithDocumentsStockOrCreditIsNotDeletedAndItsChildrenGoWithIt)
{
    struct Caso {
        const char* texto;
        QString insere;
    };
    const Caso casos[] = {
        {"Ordens de Serviço",
         "INSERT INTO ORDEMSERVICO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_VENDEDOR, ID_CFOP, ID_USUARIO, DATA, HORA) "
         "VALUES (200, 1, 4, 1, 1, '5.102', 1, CURRENT_DATE, '10:00:00')"},
        {"Orçamentos",
         "INSERT INTO ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, "
         "DATA, HORA) VALUES (70, 1, 4, 1, 1, 1, '5.102', 1, 0, CURRENT_DATE, CURRENT_TIME)"},
        {"Consignados",
         "INSERT INTO CLIENTECONSIGNADO (ID, ID_EMPRESA, ID_CLIENTE, ID_VENDEDOR, ID_USUARIO, ID_PRODUTO, DATA_SAIDA, STATUS, "
         "QUANTIDADE, QUANT_DEVOLVIDA, PRECO, PRECOCUSTO, DATA_ALT) VALUES (1, 1, 4, 1, 1, 0, CURRENT_DATE, 'C', 5, 0, 4, 1, "
         "CURRENT_TIMESTAMP)"},
        {"Haver de Trocas",
         "INSERT INTO CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, VALOR_HAVER, VALOR_HAVER_USADO) VALUES (4, 1, 35, 0)"},
        {"Lotes", "INSERT INTO LT_LOTE (ID, ID_EMPRESA, ID_EMPREENDIMENTO, ID_CLIENTE, STATUS) VALUES (1, 1, 1, 4, 'V')"},
    };
    auto f = Abre();
    for (const Caso& c : casos) {
        // All five tables are emptied before each insert, so the row of this round is the only
        // possible reason for the refusal. A service order left from the first round could
        // otherwise be named in place of the quote.
        for (const char* t : {"ORDEMSERVICO", "ORCAMENTO", "CLIENTECONSIGNADO", "CLIENTE_TROCA_HAVER", "LT_LOTE"})
            Exec(QStringLiteral("DELETE FROM %1").arg(t));
        Exec(c.insere);
        Busca(*f, "Código", tcIgual, "4");
        dialogs->clear();
        f->ac_excluir->trigger();
        EXPECT_EQ(Count("CLIENTE where ID = 4 and ID_EMPRESA = 1"), 1) << c.texto;
        EXPECT_TRUE(dialogs->lastText().contains(QString::fromUtf8(c.texto))) << c.texto << " " << Mensagens().toStdString();
    }
    for (const char* t : {"ORDEMSERVICO", "ORCAMENTO", "CLIENTECONSIGNADO", "CLIENTE_TROCA_HAVER", "LT_LOTE"})
        Exec(QStringLiteral("DELETE FROM %1").arg(t));
    // The same client number in another company keeps its children.
    Exec("INSERT INTO CLIENTEFILHOS (ID, ID_CLIENTE, ID_EMPRESA, NOME, DTNASCFILHOS) VALUES (1, 4, 1, 'BIA', '2016-03-10')");
    // Child 2 has the same client number in company 2. A deletion that filtered by ID_CLIENTE
    // alone would take this row as well.
    Exec("INSERT INTO CLIENTEFILHOS (ID, ID_CLIENTE, ID_EMPRESA, NOME, DTNASCFILHOS) VALUES (2, 4, 2, 'LEO', '2017-04-11')");
    // A store credit used to the last cent is nothing owed: its row goes too.
    Exec("INSERT INTO CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, VALOR_HAVER, VALOR_HAVER_USADO) VALUES (4, 1, 35, 35)");
    Busca(*f, "Código", tcIgual, "4");
    dialogs->clear();
    f->ac_excluir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Registro excluido com sucesso.") << Mensagens().toStdString();
    EXPECT_EQ(Count("CLIENTE where ID = 4 and ID_EMPRESA = 1"), 0);
    EXPECT_EQ(Count("CLIENTEFILHOS where ID_CLIENTE = 4 and ID_EMPRESA = 1"), 0);
    EXPECT_EQ(Count("CLIENTEFILHOS where ID_CLIENTE = 4 and ID_EMPRESA = 2"), 1);
    // The balance decides, not the presence of the row: 35 granted with 0 used stopped the
    // deletion in the loop above, while 35 with 35 used leaves 0 and lets it through.
    EXPECT_EQ(Count("CLIENTE_TROCA_HAVER where ID_CLIENTE = 4"), 0);
}

TEST_F(CadClienteDizimista, TheNineSearchFieldsAndWhatTheFormOpens)
{
    auto f = Abre();
    QStringList campos;
    for (int i = 0; i < f->cbxCampos->count(); ++i) campos << f->cbxCampos->itemText(i);
    EXPECT_EQ(campos, (QStringList{"Código", "Nome do Cliente", "CPF", "RG", "Razão Social", "CNPJ", "Conjuge", "Municipio", "Nome Vendedor(a)"}));
    EXPECT_EQ(f->cbxCampos->currentText(), "Nome do Cliente");
    // Typed in lower case, the text still finds the company name stored in capitals, and from its
    // middle onwards.
    Busca(*f, "Razão Social", tcContenha, "maria me");
    ASSERT_EQ(DMClient->cdsConsCliente->RecordCount(), 1);
    EXPECT_EQ(DMClient->cdsConsCliente->FieldByName("ID").AsInteger(), 3);
    EXPECT_EQ(f->StatusPanel(1), "Quantidade de Registros : 1");
    Busca(*f, "Nome do Cliente", tcContenha, "NINGUEM");
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro foi localizado.");
    // "Importar" opens the import window.
    QString aberta;
    // The hook receives the dialog instead of a modal loop starting, which would wait for a user.
    // It notes the class and returns 0 as the result.
    dialogs->onShowModal = [&](QDialog* d) {
        aberta = d->metaObject()->className();
        return 0;
    };
    EXPECT_TRUE(f->tbtnAuxiliar->isVisible());
    f->tbtnAuxiliar->trigger();
    EXPECT_EQ(aberta, "TfrmImportaClientes");
    // "&Clientes" of the lookup opens this form.
    TfConsultaCliente::AbreCadastroClientes() = [](QWidget* o) { AbreCadastroClientes(o); };
    bool achou = false;
    dialogs->onShowModal = [&](QDialog* d) {
        // The client form sits inside the dialog, so it is searched for among the dialog's
        // children and not compared with the dialog itself.
        if (d->findChild<TfCadClienteDizimista*>()) achou = true;
        return 0;
    };
    {
        TfConsultaCliente consulta;
        // click() does nothing on a disabled button, so a failure is reported here and not as a
        // form that never opened.
        ASSERT_TRUE(consulta.bbClientes->isEnabled());
        consulta.bbClientes->click();
    }
    // The opener is reached through a static call and would outlive this test, so it is emptied
    // once the lookup window is gone.
    TfConsultaCliente::AbreCadastroClientes() = nullptr;
    EXPECT_TRUE(achou);
}

}  // namespace
