// The client-type and supplier-type registrations, and the other one-description tables
// (ICMS, document types, banks, municipalities), driven through their actions.
#include "TabelasFixture.h"

#include <QStackedWidget>
#include <QTabWidget>

#include "registrations/uCadBanco.h"
#include "registrations/uCadClienteTipo.h"
#include "registrations/uCadECF.h"
#include "registrations/uCadFornecedorTipo.h"
#include "registrations/uCadICMS.h"
#include "registrations/uCadMunicipio.h"
#include "registrations/uCadTipoDocumento.h"
#include "shell/base/DBControls.h"

namespace {

// One row of the parameter table: the database and log names, the opener and the two report titles
// that differ between the registrations. The tests read what varies from here, so another
// registration of the same shape needs only a new row in Form and its index in the instantiation.
struct TipoForm {
    const char* tabela;  // the table and the audit-log table name
    const char* logTabela;
    const char* acao;
    // Takes the fixture as an argument instead of capturing it, because the table holding it is
    // static and outlives the fixture object that GoogleTest builds for each test.
    std::function<std::unique_ptr<TfCadTabela>(Tabelas&)> abre;
    const char* tituloLista;
    const char* tituloFicha;
};

// The int parameter is an index into the table in Form, so every TEST_P below runs once per
// registration against a fresh fixture.
class CadTipos : public Tabelas, public ::testing::WithParamInterface<int> {
protected:
    static const TipoForm& Form(int i)
    {
        // Built once, on the first call, and then shared by all the tests. The index isn't
        // range-checked, so the values given to INSTANTIATE_TEST_SUITE_P must stay within this
        // array.
        static const TipoForm forms[] = {
            {"CLIENTETIPO", "ClienteTipo", "ac_pcad_clientetipo",
             [](Tabelas& t) -> std::unique_ptr<TfCadTabela> { return t.Abre<TfCadClienteTipo>("ac_pcad_clientetipo"); },
             "Listagem de Tipos de Clientes", "Ficha de Tipos de Clientes"},
            {"FORNECEDORTIPO", "FornecedorTipo", "ac_pcad_fornecedortipo",
             [](Tabelas& t) -> std::unique_ptr<TfCadTabela> { return t.Abre<TfCadFornecedorTipo>("ac_pcad_fornecedortipo"); },
             "Listagem de Tipos de Fornecedor", "Relatório de Tipo de Fornecedor"},
        };
        return forms[i];
    }
};

// Takes one row through insert, change and delete by triggering the form's own actions, checks the
// database after each step, and reads the audit log once at the end.
TEST_P(CadTipos, IncludeAlterAndDeleteWriteTheirAuditRows)
{
    const TipoForm& t = Form(GetParam());
    const QString tabela = QString::fromLatin1(t.tabela);
    // Keeps a row with ID 0 and removes the rest, so the ID the generator hands out next can't
    // collide with an existing row.
    Exec(QStringLiteral("DELETE FROM %1 WHERE ID > 0").arg(tabela));
    // The generator steps on from 10, so the first row saved gets ID 11, the number all later
    // checks rely on.
    Exec(QStringLiteral("SET GENERATOR GEN_%1_ID TO 10").arg(tabela));
    auto f = t.abre(*this);
    // isVisibleTo asks whether the page would show if the form did, so the answer doesn't depend
    // on the form being on screen.
    EXPECT_FALSE(f->PaginaExtra->isVisibleTo(f.get()));
    f->ac_incluir->trigger();
    EXPECT_FALSE(f->PaginaExtra->isVisibleTo(f.get()));
    auto* descricao = f->findChild<TDBEdit*>("edtDESCRICAO");
    // An assertion that stops the test, since the pointer is dereferenced right after.
    ASSERT_NE(descricao, nullptr);
    descricao->setText("ATACADO");
    f->ac_salvar->trigger();
    ASSERT_EQ(Value(QStringLiteral("select DESCRICAO from %1 where ID = 11").arg(tabela)).toString(), "ATACADO") << Mensagens().toStdString();

    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 11));
    f->ac_alterar->trigger();
    descricao->setText("ATACADO REGIONAL");
    f->ac_salvar->trigger();
    EXPECT_EQ(Value(QStringLiteral("select DESCRICAO from %1 where ID = 11").arg(tabela)).toString(), "ATACADO REGIONAL");

    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 11));
    // The answer is queued before the trigger because the confirmation is asked while the action
    // runs.
    dialogs->answers.push_back(IDYES);
    f->ac_excluir->trigger();
    EXPECT_EQ(Count(tabela + " where ID = 11"), 0);

    const auto log = Log();
    // Exactly three rows: the DELETE run directly through Exec above leaves none in the log, only
    // the form's actions do. The size is asserted before log[0] to log[2] are indexed.
    ASSERT_EQ(log.size(), 3u) << Mensagens().toStdString();
    EXPECT_EQ(log[0].acao, "I");
    EXPECT_EQ(log[0].tabela, t.logTabela);
    EXPECT_EQ(log[0].campos, "ID Inseridos: ID:11");
    EXPECT_EQ(log[1].acao, "U");
    // A change logs the altered field with its new value in quotes, while the delete entry below
    // lists every field unquoted and ends with a separator.
    EXPECT_EQ(log[1].campos, "Campo Alterados: | DESCRICAO:\"ATACADO REGIONAL\"");
    EXPECT_EQ(log[2].acao, "D");
    EXPECT_EQ(log[2].campos, "ID:11 | DESCRICAO:ATACADO REGIONAL | ");
    for (const auto& l : log) EXPECT_EQ(l.idUsuario, 5);
}

TEST_P(CadTipos, PrintsTheListAndTheCurrentRecordAndRefusesAnEmptyTable)
{
    const TipoForm& t = Form(GetParam());
    const QString tabela = QString::fromLatin1(t.tabela);
    // Unlike the audit test this also removes ID 0, as a single remaining row would make the list
    // printable.
    Exec(QStringLiteral("DELETE FROM %1").arg(tabela));
    auto vazio = t.abre(*this);
    vazio->ac_imprimir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção... Nenhum registro a ser visualizado.");
    // Destroys the first form before the rows are inserted, so the second one opens on the filled
    // table.
    vazio.reset();

    Exec(QStringLiteral("INSERT INTO %1 (ID, DESCRICAO) VALUES (1, 'VAREJO')").arg(tabela));
    Exec(QStringLiteral("INSERT INTO %1 (ID, DESCRICAO) VALUES (2, 'ATACADO')").arg(tabela));
    CapturaRelatorios();
    auto f = t.abre(*this);
    // Row 2 is chosen so that the check after printing means something: a print that walked the
    // rows and stayed at the first would leave ID 1 current.
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 2));
    f->ac_imprimir->trigger();
    ASSERT_EQ(docs.size(), 1u) << Mensagens().toStdString();
    QStringList texto = docs[0].texts();
    EXPECT_TRUE(texto.contains(t.tituloLista));
    EXPECT_TRUE(texto.contains("VAREJO"));
    EXPECT_TRUE(texto.contains("ATACADO"));
    EXPECT_TRUE(texto.contains("BUFFET ALEGRIA LTDA"));
    EXPECT_EQ(f->DsPrinc()->FieldByName("ID").AsInteger(), 2);  // the current row stays

    // Moves to the record page. The same print action then yields the sheet of the current row
    // instead of the list, which is why VAREJO must be missing from the second document.
    f->ac_visualizar->trigger();
    ASSERT_EQ(f->Paginas->currentWidget(), f->pagCadastro);
    EXPECT_FALSE(f->PaginaExtra->isVisibleTo(f.get()));
    f->ac_imprimir->trigger();
    ASSERT_EQ(docs.size(), 2u);
    texto = docs[1].texts();
    EXPECT_TRUE(texto.contains(t.tituloFicha));
    EXPECT_TRUE(texto.contains("ATACADO"));
    EXPECT_FALSE(texto.contains("VAREJO"));
    EXPECT_TRUE(texto.contains("Quantidade de Registros selecionados : 1"));
}

// 0 is the client-type row of Form and 1 the supplier-type row.
INSTANTIATE_TEST_SUITE_P(ClienteEFornecedor, CadTipos, ::testing::Values(0, 1));

// The supplier types are listed by ID, also after the lookup left only some of them.
TEST_F(Tabelas, SupplierTypesAreListedByIdAfterTheLookupNarrowedTheSharedDataset)
{
    // The names run against the IDs: sorted by description, ALIMENTOS (2) would come before ZINCO
    // (1), so the expected order can only come from sorting by ID.
    Exec("INSERT INTO FORNECEDORTIPO (ID, DESCRICAO) VALUES (1, 'ZINCO')");
    Exec("INSERT INTO FORNECEDORTIPO (ID, DESCRICAO) VALUES (2, 'ALIMENTOS')");
    // Narrows the supplier types to ID 2 before the form opens. The form must load the full list
    // again, or rows 0 and 1 would be missing below.
    DMClient->LocalizaFornecedorTipo(SqlFragment(" and ID = ?", {2}));
    auto f = Abre<TfCadFornecedorTipo>("ac_pcad_fornecedortipo");
    QList<int> ids;
    for (f->DsPrinc()->First(); !f->DsPrinc()->Eof(); f->DsPrinc()->Next()) ids << f->DsPrinc()->FieldByName("ID").AsInteger();
    EXPECT_EQ(ids, (QList<int>{0, 1, 2}));
}

// The other small tables print their current row by key and their list.
TEST_F(Tabelas, SmallTablesPrintTheirRecordAndList)
{
    Exec("INSERT INTO ICMS (ID, PORCICMS) VALUES (7, 18)");
    Exec("INSERT INTO BANCO (ID, CODIGO, NOME, URL) VALUES (5, 341, 'BANCO ITAU', 'www.itau.com.br')");
    Exec("INSERT INTO TIPODOCUMENTO (ID, DESCRICAO) VALUES (9, 'BOLETO')");
    Exec("INSERT INTO ECF (ID, MARCA, MODELO, SERIE, ATIVO) VALUES (3, 'DARUMA', 'FS700', 'DR0911BR000000123456', 'S')");
    CapturaRelatorios();
    struct Caso {
        std::function<std::unique_ptr<TfCadTabela>()> abre;
        int id;
        QString lista, ficha, valor;
    };
    // The municipality isn't inserted above, so its row has to be in the database already. For
    // ICMS the value looked for is the ID itself, 7.
    const Caso casos[] = {
        {[this] { return std::unique_ptr<TfCadTabela>(Abre<TfCadICMS>("ac_pcad_icms")); }, 7, "Listagem de ICMS", "Ficha de ICMS", "7"},
        {[this] { return std::unique_ptr<TfCadTabela>(Abre<TfCadBanco>("ac_pcad_banco")); }, 5, "Listagem de Bancos", "Ficha de Bancos", "BANCO ITAU"},
        {[this] { return std::unique_ptr<TfCadTabela>(Abre<TfCadECF>("ac_pcad_ecf")); }, 3, "Listagem de ECF", "Ficha de ECF", "FS700"},
        {[this] { return std::unique_ptr<TfCadTabela>(Abre<TfCadTipoDocumento>("ac_pcad_tipodocumento")); }, 9,
         "Listagem de Tipos de Documentos", "Ficha de Tipos de Documento", "BOLETO"},
        {[this] { return std::unique_ptr<TfCadTabela>(Abre<TfCadMunicipio>("ac_pcad_municipio")); }, 3509502, "Listagem de Municípios",
         "Ficha de Município", "CAMPINAS"},
    };
    for (const Caso& c : casos) {
        // Emptied for each case, so docs[0] is always this form's list and docs[1] its record
        // sheet.
        docs.clear();
        auto f = c.abre();
        ASSERT_TRUE(f->DsPrinc()->Locate("ID", c.id)) << c.lista.toStdString();
        f->ac_imprimir->trigger();
        f->ac_visualizar->trigger();
        f->ac_imprimir->trigger();
        ASSERT_EQ(docs.size(), 2u) << c.lista.toStdString() << ": " << Mensagens().toStdString();
        EXPECT_TRUE(docs[0].texts().contains(c.lista)) << docs[0].texts().join("|").toStdString();
        EXPECT_TRUE(docs[1].texts().contains(c.ficha)) << docs[1].texts().join("|").toStdString();
        // contains on a string list matches a whole entry, not a part of one: "7" must be printed
        // as a text of its own and isn't satisfied by "17".
        EXPECT_TRUE(docs[1].texts().contains(c.valor)) << docs[1].texts().join("|").toStdString();
        EXPECT_TRUE(docs[1].texts().contains("Quantidade de Registros selecionados : 1")) << c.ficha.toStdString();
    }
}

// Closing after a change shows the closing wait window and reads the list again.
TEST_F(Tabelas, DocumentTypesAreReadAgainWhenTheFormClosesAfterAChange)
{
    Exec("SET GENERATOR GEN_TIPODOCUMENTO_ID TO 100");  // past the rows the new database brings
    auto f = Abre<TfCadTipoDocumento>("ac_pcad_tipodocumento");
    f->ac_incluir->trigger();
    f->edtDescricao->setText("CARNE");
    f->ac_salvar->trigger();
    ASSERT_EQ(Count("TIPODOCUMENTO where DESCRICAO = 'CARNE'"), 1) << Mensagens().toStdString();
    // Written straight to the database behind the open form, so only a fresh read at closing can
    // bring ID 900 into the dataset.
    Exec("INSERT INTO TIPODOCUMENTO (ID, DESCRICAO) VALUES (900, 'OUTRA ESTACAO')");
    f->close();
    EXPECT_TRUE(dialogs->progress.join(" ").contains("shown:")) << dialogs->progress.join(" ").toStdString();
    // The dataset is reached through the class, not the form instance, so it can still be searched
    // after the close.
    EXPECT_TRUE(TfCadTipoDocumento::cdsTipoDocumento()->Locate("ID", 900));
}

// A row that others point at is not deleted: the refusal names the table that holds them, no
// success is told, and the row stays; one nobody points at is deleted.
TEST_F(Tabelas, ARowOthersPointAtIsNotDeleted)
{
    Exec("INSERT INTO TIPODOCUMENTO (ID, DESCRICAO) VALUES (9, 'BOLETO')");
    Exec("INSERT INTO TIPODOCUMENTO (ID, DESCRICAO) VALUES (10, 'CARNE')");
    // Works whether or not row 0 exists already. The client inserted next refers to type 0.
    Exec("UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (0, 'PADRAO') MATCHING (ID)");
    Exec("insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, ATIVO, "
         "ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) "
         "values (301, 1, 'ANA', 'ANA', 0, 0, 4766, 'F', '1990-01-01', 'S', 4766, 4766, 0, 0, 0, 0, 1)");
    // Points at document type 9 and leaves type 10 without references, for the successful delete
    // at the end. The client must be inserted first, as this row and the cheque both name it.
    Exec("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, ID_USUARIO, "
         "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR) "
         "values (900, 1, 301, 9, 0, 0, 1, 'M', 0, 1, 1, '2026-04-01', '2026-05-01', 100)");
    Exec("update EMPRESA set ID_MUNICIPIO = 3509502 where ID = 1");  // Campinas
    // A cheque received from the client, drawn on bank 77: which bank it is drawn on is what it
    // is deposited, returned and claimed by.
    Exec("INSERT INTO BANCO (ID, CODIGO, NOME) VALUES (77, 77, 'BANCO DO CHEQUE')");
    Exec("insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR) "
         "values (950, 1, 77, 301, 123, '2026-04-01', '2026-05-01', 100)");
    struct Caso {
        const char* nome;
        std::function<std::unique_ptr<TfCadTabela>()> abre;
        const char* tabela;
        int id;
        QString quem;  // the table of the rows that point at it, as the refusal names it
    };
    // Each case pairs a row with the table that holds it. Bank 0 and its account aren't inserted
    // here and must come with the database.
    const Caso casos[] = {
        {"tipo de documento de uma conta a receber",
         [this] { return std::unique_ptr<TfCadTabela>(Abre<TfCadTipoDocumento>("ac_pcad_tipodocumento")); }, "TIPODOCUMENTO", 9,
         "\"Lancamento a receber\""},
        {"banco da conta padrão", [this] { return std::unique_ptr<TfCadTabela>(Abre<TfCadBanco>("ac_pcad_banco")); }, "BANCO", 0,
         "\"Banco conta\""},
        {"banco de um cheque recebido", [this] { return std::unique_ptr<TfCadTabela>(Abre<TfCadBanco>("ac_pcad_banco")); }, "BANCO",
         77, "\"Cheque externo\""},
        {"município da empresa", [this] { return std::unique_ptr<TfCadTabela>(Abre<TfCadMunicipio>("ac_pcad_municipio")); },
         "MUNICIPIO", 3509502, "\"Empresa\""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto f = c.abre();
        ASSERT_TRUE(f->DsPrinc()->Locate("ID", c.id));
        dialogs->clear();
        // The deletion is confirmed, so a row that survives was kept by the refusal and not by an
        // unanswered question.
        dialogs->answers.push_back(IDYES);
        f->ac_excluir->trigger();
        EXPECT_EQ(Count(QStringLiteral("%1 where ID = %2").arg(QString::fromLatin1(c.tabela)).arg(c.id)), 1);
        EXPECT_FALSE(dialogs->sawText("Registro excluido com sucesso.")) << Mensagens().toStdString();
        EXPECT_TRUE(dialogs->lastText().contains("não pode ser excluído")) << dialogs->lastText().toStdString();
        EXPECT_TRUE(dialogs->lastText().contains(c.quem)) << dialogs->lastText().toStdString();
        // The row must also remain in the form's dataset, not just in the table.
        EXPECT_TRUE(f->DsPrinc()->Locate("ID", c.id));
    }
    // The counterpart: with the same form and the same answer, the unreferenced type 10 does go,
    // which shows that the refusals above depend on the references.
    auto f = Abre<TfCadTipoDocumento>("ac_pcad_tipodocumento");
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 10));
    dialogs->clear();
    dialogs->answers.push_back(IDYES);
    f->ac_excluir->trigger();
    EXPECT_EQ(Count("TIPODOCUMENTO where ID = 10"), 0) << Mensagens().toStdString();
    EXPECT_EQ(dialogs->lastText(), "Registro excluido com sucesso.");
}

}  // namespace
