// The carrier registration: CPF or CNPJ, the duplicate checks over every carrier, the
// registration date, the supervisor password for deleting, and its prints.
#include "TabelasFixture.h"

#include "data/ConfiguracoesGerais.h"
#include "registrations/uCadTransportadora.h"
#include "shell/base/DBControls.h"
#include "tests/support/DigestoDeTeste.h"

namespace {

class CadTransportadora : public Tabelas {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the two statements after it already need the tables.
        Tabelas::SetUp();
        // The 2020 registration date lets a later test tell a kept date from today's. CNPJ is NULL
        // and DATA_ALT is left out, so a value found there afterwards was written by the form.
        Exec("INSERT INTO TRANSPORTADORA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, UF, CEP, CPF, CNPJ, DTCADASTRO, ATIVO, MOSTRAR_DANFE) "
             "VALUES (3, 'RAPIDO SUL', 'RAPIDO SUL TRANSPORTES LTDA', 3509502, 'SP', '13.010-000', '111.444.777-35', NULL, '2020-03-15', 'S', 'S')");
        // The row above took ID 3 by hand, so the generator is moved to 3 and the next inclusion
        // gets 4 instead of colliding with it.
        Exec("SET GENERATOR GEN_TRANSPORTADORA_ID TO 3");
    }
    // Fills the required fields of a new carrier.
    static void Preenche(TfCadTransportadora& f, const QString& cpf, const QString& cnpj)
    {
        f.edtNomeFantasia->setText("LEVA E TRAZ");
        f.edtRazaoSocial->setText("LEVA E TRAZ LTDA");
        f.edtCEP->setText("01001-000");
        // findText gives -1 for a name not in the list, which would leave no municipality chosen
        // and make the save fail for another reason than the one tested.
        f.cbxMunicipio->setCurrentIndex(f.cbxMunicipio->findText("São Paulo"));
        // Both numbers are written even when empty, so a repeated call also wipes what the
        // previous case typed.
        f.edtCPF->setText(cpf);
        f.edtCNPJ->setText(cnpj);
    }
};

// Runs one inclusion per row of the table and follows the row count: 1 after the refused empty
// case, then 2, 3 and 4 as the CPF and the two CNPJs are saved.
TEST_F(CadTransportadora, ACpfAloneOrACnpjAloneSavesNeitherIsRefused)
{
    auto f = Abre<TfCadTransportadora>("ac_cad_transportadora");
    struct Caso { QString cpf, cnpj; bool grava; };
    const Caso casos[] = {
        {"", "", false},
        {"529.982.247-25", "", true},
        {"", "11.222.333/0001-81", true},
        {"", "11444777000161", true},  // typed without punctuation: stored masked
    };
    // Starts at 1 because carrier 3 is already in the table.
    int esperados = 1;
    for (const Caso& c : casos) {
        dialogs->clear();
        f->ac_incluir->trigger();
        // Read before Preenche, so these two values come from the inclusion itself.
        EXPECT_EQ(f->DsPrinc()->FieldByName("ATIVO").AsString(), "S");
        EXPECT_EQ(f->DsPrinc()->FieldByName("MOSTRAR_DANFE").AsString(), "S");
        Preenche(*f, c.cpf, c.cnpj);
        f->ac_salvar->trigger();
        if (c.grava) ++esperados;
        EXPECT_EQ(Count("TRANSPORTADORA where ID > 0"), esperados) << c.cpf.toStdString() << c.cnpj.toStdString() << Mensagens().toStdString();
        if (!c.grava) {
            EXPECT_EQ(dialogs->lastText(), "Atenção... é necessário informar o CPF ou CNPJ.");
            // A refused save leaves the record in editing; it is cancelled so that the next round
            // can include again.
            f->ac_cancelar->trigger();
        }
    }
    EXPECT_EQ(Count("TRANSPORTADORA where CNPJ = '11.444.777/0001-61'"), 1);
    const auto novo = Rows("select UF, DTCADASTRO, DATA_ALT from TRANSPORTADORA where CPF = '529.982.247-25'");
    // An ASSERT, since the lines below index the first row and must not run on an empty result.
    ASSERT_EQ(novo.size(), 1u);
    EXPECT_EQ(novo[0][0].toString(), "SP");  // copied from the municipality
    EXPECT_EQ(novo[0][1].toDate(), QDate::currentDate());
    EXPECT_FALSE(novo[0][2].isNull());
    // The last audit entry belongs to the last saved case, the CNPJ typed as bare digits.
    EXPECT_EQ(Log().back().acao, "I");
    EXPECT_EQ(Log().back().tabela, "Transportadora");
}

// Keeps a single inclusion open for all six cases. Each round restores valid values, spoils one
// field and saves, so the message can only come from that field; a name of one space counts as
// empty.
TEST_F(CadTransportadora, TheOtherRequiredFieldsAndBadNumbersAreRefused)
{
    auto f = Abre<TfCadTransportadora>("ac_cad_transportadora");
    f->ac_incluir->trigger();
    struct Caso { std::function<void()> muda; QString mensagem; };
    const Caso casos[] = {
        {[&] { f->edtCEP->setText(""); }, "Atenção... é necessário informar o CEP."},
        {[&] { f->edtNomeFantasia->setText(" "); }, "Atenção... é necessário informar o Nome Fantasia."},
        {[&] { f->edtRazaoSocial->setText(""); }, "Atenção... é necessário informar o Razão Social."},
        {[&] { f->DsPrinc()->FieldByName("ID_MUNICIPIO").Clear(); }, "Atenção... é necessário informar o Municipio."},
        {[&] { f->edtCPF->setText("111.444.777-00"); }, "Atenção.. o CPF digitado é inválido."},
        {[&] { f->edtCPF->setText(""); f->edtCNPJ->setText("11.222.333/0001-00"); }, "Atenção.. o CNPJ digitado é inválido."},
    };
    for (const Caso& c : casos) {
        // Must run before muda, otherwise the field emptied by the previous case would be reported
        // again.
        Preenche(*f, "529.982.247-25", "");
        c.muda();
        f->ac_salvar->trigger();
        EXPECT_EQ(dialogs->lastText(), c.mensagem);
        EXPECT_EQ(Count("TRANSPORTADORA where ID > 0"), 1) << c.mensagem.toStdString();
    }
    f->ac_cancelar->trigger();
}

// Calls the exit handlers directly and reads their result: false for a number held by another
// carrier or with wrong check digits, true when the number may stay.
TEST_F(CadTransportadora, ACpfOrCnpjOfAnyOtherCarrierIsTold)
{
    // Carrier 4 has a CNPJ and no CPF, so each message can name a different owner: ID 3 for the
    // CPF, ID 4 for the CNPJ.
    Exec("INSERT INTO TRANSPORTADORA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, UF, CEP, CNPJ) "
         "VALUES (4, 'NORTE CARGAS', 'NORTE CARGAS SA', 4766, 'SP', '01.001-000', '11.222.333/0001-81')");
    Exec("SET GENERATOR GEN_TRANSPORTADORA_ID TO 10");
    auto f = Abre<TfCadTransportadora>("ac_cad_transportadora");
    f->ac_incluir->trigger();
    f->edtCPF->setText("111.444.777-35");
    EXPECT_FALSE(f->edtCPFExit());
    EXPECT_EQ(dialogs->lastText(), "Documento já Existe :\nID : 3\nNome : RAPIDO SUL");
    // Typed without punctuation, yet it must match the punctuated number stored for carrier 4.
    f->edtCNPJ->setText("11222333000181");
    EXPECT_FALSE(f->edtCNPJExit());
    EXPECT_EQ(dialogs->lastText(), "Documento já Existe :\nID : 4\nNome : NORTE CARGAS");
    dialogs->clear();
    f->edtCPF->setText("529.982.247-25");
    EXPECT_TRUE(f->edtCPFExit());
    f->edtCPF->setText("529.982.247-2X");
    EXPECT_FALSE(f->edtCPFExit());
    EXPECT_EQ(dialogs->lastText(), "Atenção.. o CPF digitado é inválido.");
    f->ac_cancelar->trigger();

    // The carrier's own number is not a duplicate of itself.
    dialogs->clear();
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 3));
    f->ac_alterar->trigger();
    EXPECT_TRUE(f->edtCPFExit());
    EXPECT_TRUE(dialogs->shown.empty()) << Mensagens().toStdString();
    f->ac_cancelar->trigger();
}

// Changes just the name of carrier 3 and checks that DTCADASTRO stays at 2020-03-15 while DATA_ALT
// becomes today.
TEST_F(CadTransportadora, AnAlterationKeepsTheRegistrationDate)
{
    auto f = Abre<TfCadTransportadora>("ac_cad_transportadora");
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 3));
    f->ac_alterar->trigger();
    f->edtNomeFantasia->setText("RAPIDO SUL EXPRESS");
    f->ac_salvar->trigger();
    const auto r = Rows("select NOMEFANTASIA, DTCADASTRO, DATA_ALT from TRANSPORTADORA where ID = 3");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].toString(), "RAPIDO SUL EXPRESS") << Mensagens().toStdString();
    EXPECT_EQ(r[0][1].toDate(), QDate(2020, 3, 15));
    EXPECT_EQ(r[0][2].toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(Log().back().acao, "U");
}

// The three contact names typed on the form are each stored in their own column.
TEST_F(CadTransportadora, TheThreeContactsAreStored)
{
    auto f = Abre<TfCadTransportadora>("ac_cad_transportadora");
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 3));
    f->ac_alterar->trigger();
    // The first text of each pair is the column name and, after "edt", the object name of its
    // edit: CONTATO1 is typed in edtCONTATO1.
    const char* contatos[][2] = {{"CONTATO1", "ANA LOGISTICA"}, {"CONTATO2", "BETO COMERCIAL"}, {"CONTATO3", "CAIO FINANCEIRO"}};
    for (const auto& c : contatos) {
        // findChild gives null when the name or the type differs, hence the ASSERT before the edit
        // is used.
        auto* e = f->findChild<TDBEdit*>(QStringLiteral("edt") + QString::fromLatin1(c[0]));
        ASSERT_NE(e, nullptr) << c[0];
        e->setText(QString::fromLatin1(c[1]));
    }
    f->ac_salvar->trigger();
    const auto r = Rows("select CONTATO1, CONTATO2, CONTATO3 from TRANSPORTADORA where ID = 3");
    ASSERT_EQ(r.size(), 1u) << Mensagens().toStdString();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r[0][i].toString(), QString::fromLatin1(contatos[i][1])) << contatos[i][0];
}

// Deletes once with the setting on and once with it off. The password is checked against the
// digest in SENHA_MASTER.
TEST_F(CadTransportadora, DeletingAsksTheSupervisorPasswordWhenTheSettingSaysSo)
{
    Exec(QStringLiteral("update CONFIGURACOES_GERAIS set TRANSPORTADORA_EXCLUIR_SENHA = 'S', SENHA_MASTER = '%1' where ID_EMPRESA = 1")
             .arg(korva::test::DigestoDeTeste("Qz7#wpk")));
    // Loaded again because the table was changed by SQL, outside the settings already in memory.
    ConfigGerais::Carrega(1);
    auto f = Abre<TfCadTransportadora>("ac_cad_transportadora");
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 3));
    f->ac_excluir->trigger();  // cancelled
    EXPECT_EQ(Count("TRANSPORTADORA where ID = 3"), 1);
    // The password request is the last dialog shown, so the confirmation was not reached.
    EXPECT_EQ(dialogs->shown.back().kind, "supervisor");
    dialogs->supervisorPasswords.push_back("Qz7#wpk");
    dialogs->answers.push_back(IDYES);
    f->ac_excluir->trigger();
    EXPECT_EQ(Count("TRANSPORTADORA where ID = 3"), 0) << Mensagens().toStdString();
    EXPECT_EQ(Log().back().acao, "D");

    // Without the setting, only the confirmation.
    Exec("update CONFIGURACOES_GERAIS set TRANSPORTADORA_EXCLUIR_SENHA = 'N' where ID_EMPRESA = 1");
    ConfigGerais::Carrega(1);
    Exec("INSERT INTO TRANSPORTADORA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, UF, CEP, CNPJ) "
         "VALUES (4, 'NORTE CARGAS', 'NORTE CARGAS SA', 4766, 'SP', '01.001-000', '11.222.333/0001-81')");
    // Carrier 4 was inserted by SQL while the form was open; without the refresh Locate would not
    // find it.
    f->sbRefreshClick();
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 4));
    dialogs->clear();
    dialogs->answers.push_back(IDYES);
    f->ac_excluir->trigger();
    EXPECT_EQ(Count("TRANSPORTADORA where ID = 4"), 0);
    for (const auto& s : dialogs->shown) EXPECT_NE(s.kind, "supervisor");
}

// The note belongs to company 2 and still stops the deletion. A Yes is queued, so a mere
// confirmation would have let the row go.
TEST_F(CadTransportadora, ACarrierNamedByANoteIsNotDeleted)
{
    Exec("INSERT INTO ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, "
         "DATA, HORA, ID_TRANSPORTADORA) VALUES (70, 2, 0, 1, 1, 0, '5.102', 5, 0, CURRENT_DATE, CURRENT_TIME, 3)");
    auto f = Abre<TfCadTransportadora>("ac_cad_transportadora");
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 3));
    dialogs->answers.push_back(IDYES);
    f->ac_excluir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nEsta Transportadora não pode ser excluída, está em uso em : Orçamentos.");
    EXPECT_EQ(Count("TRANSPORTADORA where ID = 3"), 1);
}

// The same print action gives two reports: the list from the query page, then the record once
// ac_visualizar has switched to the register page.
TEST_F(CadTransportadora, PrintsTheListAndTheRecordWithItsMunicipality)
{
    CapturaRelatorios();
    auto f = Abre<TfCadTransportadora>("ac_cad_transportadora");
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 3));
    f->ac_imprimir->trigger();
    f->ac_visualizar->trigger();
    f->ac_imprimir->trigger();
    ASSERT_EQ(docs.size(), 2u) << Mensagens().toStdString();
    EXPECT_TRUE(docs[0].texts().contains("Listagem de Trnasportadora"));
    EXPECT_TRUE(docs[0].texts().contains("RAPIDO SUL"));
    // Wider than high: the list is printed in landscape.
    EXPECT_GT(docs[0].pages[0].size.width(), docs[0].pages[0].size.height());
    EXPECT_TRUE(docs[1].texts().contains("Ficha de Transportadora"));
    // The carrier row holds just the municipality's number, so the name must have been looked up
    // for the print.
    EXPECT_TRUE(docs[1].texts().contains("CAMPINAS")) << docs[1].texts().join("|").toStdString();
    EXPECT_TRUE(docs[1].texts().contains("111.444.777-35"));
}

}  // namespace
