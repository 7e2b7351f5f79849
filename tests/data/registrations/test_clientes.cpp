// Client routines: clients and suppliers made from the issuer of an NF-e, the copy of clients
// into other companies, the duplicate-document check and the recipient lists.
#include "RegistrationsFixture.h"

#include "nfe/model/Emit.h"
#include "platform/Clock.h"

#include <QSet>
#include <functional>

namespace {

// Gives the import tests one issuer that differs only in document, CEP and city code. Several
// texts are longer than the values the tests expect back: xNome has 89 characters, xFant 62 and
// nro 12, so a cut that is missing or made at another place shows up in the checks.
TEmit emitente(const QString& doc, int cep, int cMun)
{
    TEmit e;
    e.CNPJCPF = doc;
    e.xNome = QStringLiteral("Razão Social do Emitente Com Um Nome Bem Comprido Que Passa De Oitenta Letras Ao Todo Sim");
    e.xFant = QStringLiteral("Fantasia Do Emitente Com Um Nome Que Passa Das Quarenta E Nove");
    e.EnderEmit.xLgr = QStringLiteral("Rua das Flores");
    e.EnderEmit.nro = QStringLiteral("123456789012");
    e.EnderEmit.xCpl = QStringLiteral("Sala 2");
    e.EnderEmit.xBairro = QStringLiteral("Centro");
    e.EnderEmit.cMun = cMun;
    e.EnderEmit.UF = QStringLiteral("SP");
    e.EnderEmit.CEP = cep;
    e.EnderEmit.fone = QStringLiteral("1133334444");
    return e;
}

// One issuer and the values expected in its row. doc, cep and cMun are the input; the other fields
// are compared after the import. An empty string in cpf, cnpj or cepGravado stands for an empty or
// a null column, because the query turns null into ''.
struct CasoEmitente {
    const char* doc;
    int cep;
    int cMun;
    const char* cpf;
    const char* cnpj;
    const char* pfpj;
    const char* cepGravado;
    int municipio;
};
// The document's length decides the mask. 11 digits give a CPF and F, 14 give a CNPJ and J. 12
// digits are filled with zeros on the left to 14, so 123456789012 becomes 00.123.456/7890-12,
// while 10 digits fill neither column and count as F. The CEP arrives as a number without its
// leading zeros: 1234567 becomes 01.234-567, 1 becomes 00.000-001 and 0 leaves it empty. A city
// code that is not found falls back to municipality 1.
const CasoEmitente kCasos[] = {
    {"12345678901", 12345678, 3550308, "123.456.789-01", "", "F", "12.345-678", 4766},
    {"12345678000199", 12345678, 3550308, "", "12.345.678/0001-99", "J", "12.345-678", 4766},
    {"12345678000199", 1234567, 9999999, "", "12.345.678/0001-99", "J", "01.234-567", 1},
    {"123456789012", 0, 3550308, "", "00.123.456/7890-12", "J", "", 4766},
    {"1234567890", 1, 3550308, "", "", "F", "00.000-001", 4766},
};

} // namespace

// Runs the same five issuers through the client import and the supplier import, since both must
// mask and cut alike. Each row is read back by the identifier that the import hands out.
TEST_F(Registrations, IssuerBecomesClientAndSupplierWithMaskedDocumentAndCep)
{
    struct Destino {
        const char* tabela;
        std::function<bool(const TEmit&, int*)> importa;
    };
    const Destino destinos[] = {
        {"CLIENTE", [](const TEmit& e, int* id) { return DMClient->ImportarCliente(e, id); }},
        {"FORNECEDOR", [](const TEmit& e, int* id) { return DMClient->ImportarFonrcedor(e, id); }},
    };
    for (const Destino& d : destinos) {
        // The set is made anew for each table, so a supplier may carry the same number as a
        // client. Within one table a repeated identifier fails the test.
        QSet<int> ids;
        for (const CasoEmitente& c : kCasos) {
            SCOPED_TRACE(std::string(d.tabela) + " " + c.doc + " " + std::to_string(c.cep));
            int id = -1;
            ASSERT_TRUE(d.importa(emitente(c.doc, c.cep, c.cMun), &id));
            // The second and third cases share the document 12345678000199 and must still get two
            // identifiers: the import inserts a row each time and does not reuse the one with that
            // document.
            EXPECT_FALSE(ids.contains(id));
            ids << id;
            const QString t = QString::fromLatin1(d.tabela);
            // In SQL a null operand makes the whole || result null, hence the coalesce around the
            // columns that may be empty. PF_PJ and ID_MUNICIPIO have none, so a null there spoils
            // the text and fails the comparison.
            EXPECT_EQ(text("select coalesce(CPF, '') || '|' || coalesce(CNPJ, '') || '|' || PF_PJ || '|' || coalesce(CEP, '') || '|' || "
                           "ID_MUNICIPIO from " + t + " where ID = ?", {id}),
                      QStringLiteral("%1|%2|%3|%4|%5").arg(c.cpf, c.cnpj, c.pfpj, c.cepGravado).arg(c.municipio));
            // The 12 digits of the street number come back as the first 10.
            EXPECT_EQ(text("select ENDERECONUM || '|' || FONE1 || '|' || UF from " + t + " where ID = ?", {id}), "1234567890|1133334444|SP");
        }
    }
    // Names cut to the columns' room, the rest of the client's defaults.
    EXPECT_EQ(text("select max(char_length(NOME)) || '|' || max(char_length(RAZAO)) from CLIENTE where ID_EMPRESA = 1 and CEP = '01.234-567'"),
              "49|49");
    // Only the third case has this CEP, so the query returns one row. "00S11" reads as client type
    // 0, salesperson 0, active S, country 1 and ID_MUNICIPIO_COBR 1. The trim is needed because
    // iif pads the shorter literal 'hoje' with blanks to the length of 'outro dia'.
    EXPECT_EQ(text("select ID_CLIENTETIPO || ID_VENDEDOR || ATIVO || ID_PAIS || ID_MUNICIPIO_COBR || '|' || trim(iif(DTNASCIMENTO = current_date, 'hoje', 'outro dia')) "
                   "from CLIENTE where CEP = '01.234-567'"),
              "00S11|hoje");
    // The supplier's RAZAOSOCIAL keeps 79 of the 89 characters, against 49 in the client's RAZAO,
    // so the two imports cut at different lengths. After the 79 come N, Feminino and plan account
    // 0.
    EXPECT_EQ(text("select char_length(RAZAOSOCIAL) || OPTSIMPLE || SEXO_CONJUGE || ID_PLANO_CONTA from FORNECEDOR where CEP = '01.234-567'"),
              "79NFeminino0");
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('\n').toStdString();
}

// Makes the database refuse the insert itself, so the error arises at the write. The import must
// then return false, show its message and leave both the table and the caller's id alone.
TEST_F(Registrations, FailedImportReportsAndInsertsNothing)
{
    db->Exec("CREATE EXCEPTION E_RECUSA 'recusado no teste'");
    db->Exec("CREATE TRIGGER CLIENTE_RECUSA FOR CLIENTE BEFORE INSERT AS BEGIN EXCEPTION E_RECUSA; END");
    // The count is taken before the call and compared afterwards, so the test does not depend on
    // the table being empty at the start.
    const int antes = scalar("select count(*) from CLIENTE").toInt();
    int id = -1;
    EXPECT_FALSE(DMClient->ImportarCliente(emitente("12345678901", 12345678, 3550308), &id));
    // The output parameter still holds its starting value: an identifier may be handed out only
    // for a row that was written.
    EXPECT_EQ(id, -1);
    EXPECT_EQ(scalar("select count(*) from CLIENTE").toInt(), antes);
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Criar - Cliente\":"));
}

// Client 10 exists in companies 1 and 2 at once, because a client's key is the pair ID and
// ID_EMPRESA. Company 1 is the source here and its values replace those of company 2, except for
// OBS.
TEST_F(Registrations, UpdateOrInsertOverwritesTheCopiedColumnsAndKeepsObs)
{
    empresa(2);
    cliente(10, 1, "Maria Nova", 0, "observação da empresa 1");
    cliente(10, 2, "Maria Antiga", 0, "observação que fica");
    // The target gets values that differ from the source, so a column left out of the copy would
    // keep 99.99 or the old e-mail and be noticed.
    exec("update CLIENTE set LIMITE_CREDITO = 99.99, EMAIL1 = 'velho@x' where ID = 10 and ID_EMPRESA = 2");
    // A null in the source has to be copied as well. If null columns were skipped, company 2 would
    // keep velho@x and the check below would not read (nulo).
    exec("update CLIENTE set EMAIL1 = null, VIP = 'S' where ID = 10 and ID_EMPRESA = 1");
    // This one selection serves both copies below; nothing is selected again before the copy into
    // company 3.
    ASSERT_TRUE(DMClient->SelecionaClienteID(10));
    EXPECT_EQ(DMClient->cdsCliente->FieldByName("xAtivo").AsString(), "Sim");
    EXPECT_EQ(DMClient->cdsCliente->FieldByName("xPF_PJ").AsString(), "P.Fisica");
    ASSERT_TRUE(DMClient->AlteraInsereClienteEmpresa(10, 2));
    EXPECT_EQ(text("select NOME || '|' || CAST(LIMITE_CREDITO AS VARCHAR(20)) || '|' || coalesce(EMAIL1, '(nulo)') || '|' || VIP "
                   "from CLIENTE where ID = 10 and ID_EMPRESA = 2"),
              "Maria Nova|1234.56|(nulo)|S");
    // OBS is not among the copied columns, so the target's own note survives the update.
    EXPECT_EQ(text("select OBS from CLIENTE where ID = 10 and ID_EMPRESA = 2"), "observação que fica");
    // A company without that client gets it inserted.
    empresa(3);
    ASSERT_TRUE(DMClient->AlteraInsereClienteEmpresa(10, 3));
    // The inserted row has a null OBS although the source has a note: the column is left out of
    // the insert just as it is left out of the update.
    EXPECT_EQ(text("select NOME || '|' || coalesce(OBS, '(nulo)') from CLIENTE where ID = 10 and ID_EMPRESA = 3"), "Maria Nova|(nulo)");
    EXPECT_TRUE(dialogs->shown.empty());
}

// Copies the clients of company 1 into the other companies. The return value counts the companies
// that failed, so 0 means that all went through. Identifier 0 is an ordinary client here and must
// be copied too.
TEST_F(Registrations, CopyingEveryClientKeepsIdentifiersInEachCompany)
{
    empresa(2);
    empresa(3);
    vendedor(0, 2, "VENDEDOR PADRAO");
    vendedor(0, 3, "VENDEDOR PADRAO");
    for (int id : {0, 5, 7}) cliente(id, 1, QStringLiteral("Cliente %1").arg(id));
    // Company 3 already has a client 5. Its name must be replaced by the source's, without a
    // second row, and its OBS must stay.
    cliente(5, 3, "Outro nome", 0, "fica");
    EXPECT_EQ(DMClient->ClonarTODOSClientesEmpresa(1), 0);
    for (int emp : {2, 3})
        EXPECT_EQ(text("select list(ID || ':' || NOME, ';') from (select ID, NOME from CLIENTE where ID_EMPRESA = ? order by ID)", {emp}),
                  "0:Cliente 0;5:Cliente 5;7:Cliente 7")
            << emp;
    EXPECT_EQ(text("select OBS from CLIENTE where ID = 5 and ID_EMPRESA = 3"), "fica");
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('\n').toStdString();
}

// Each company is copied as a unit of its own. An error in company 3 undoes what was written
// there, but neither undoes company 2 nor keeps company 4 from its turn.
TEST_F(Registrations, ACompanyThatFailsIsCopiedNotAtAllAndTheNextIsTried)
{
    empresa(2);
    empresa(3);
    empresa(4);
    for (int id : {1, 2, 3}) cliente(id, 1, QStringLiteral("Cliente %1").arg(id));
    // Company 3 refuses its third client halfway through.
    db->Exec("CREATE EXCEPTION E_RECUSA 'recusado no teste'");
    // The trigger looks at both company and client, so clients 1 and 2 are still accepted in
    // company 3 and there is something to roll back.
    db->Exec("CREATE TRIGGER CLIENTE_RECUSA FOR CLIENTE BEFORE INSERT AS BEGIN "
             "IF (NEW.ID_EMPRESA = 3 AND NEW.ID = 3) THEN EXCEPTION E_RECUSA; END");
    // One company failed, hence 1. The result counts companies, not the clients that were not
    // copied.
    EXPECT_EQ(DMClient->ClonarTODOSClientesEmpresa(1), 1);
    EXPECT_EQ(scalar("select count(*) from CLIENTE where ID_EMPRESA = 2").toInt(), 3);
    // A 1 or 2 here would mean that rows written before the refusal had been kept.
    EXPECT_EQ(scalar("select count(*) from CLIENTE where ID_EMPRESA = 3").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from CLIENTE where ID_EMPRESA = 4").toInt(), 3);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro SQL \"Update/Insert Clientes\":"));
    EXPECT_TRUE(dialogs->lastText().contains("recusado no teste"));
}

// A client refers to a salesperson by number, and salespeople are kept per company. The copy
// therefore has to bring salesperson 4 into each target company, along with a default region,
// which the client search may require.
TEST_F(Registrations, CopyingOneClientTakesItsSalespersonAndARegionAlong)
{
    empresa(2);
    empresa(3);
    vendedor(4, 1, "Joana Vendas");
    cliente(20, 1, "Cliente da Joana", 4);
    ASSERT_TRUE(DMClient->SelecionaClienteID(20));
    // The second argument is the source company, so the targets are the others, 2 and 3.
    EXPECT_EQ(DMClient->ClonarClienteEmpresa(20, 1), 0);
    for (int emp : {2, 3}) {
        EXPECT_EQ(text("select NOME from CLIENTE where ID = 20 and ID_EMPRESA = ?", {emp}), "Cliente da Joana");
        EXPECT_EQ(text("select NOME || '|' || CAST(COMISSAO AS VARCHAR(20)) from VENDEDOR where ID = 4 and ID_EMPRESA = ?", {emp}),
                  "Joana Vendas|2.50");
        // list() would join several regions with commas, so this equality also proves that the
        // copy made exactly one region per company.
        EXPECT_EQ(text("select list(DESCRICAO) from VENDEDOR_REGIAO where ID_VENDEDOR = 4 and ID_EMPRESA = ?", {emp}),
                  "REGIAO PADRAO DO VENDEDOR: Joana Vendas");
    }
    // The company form's copy of the default client into a new company.
    empresa(5);
    cliente(0, 1, "Consumidor");
    // Here the second argument is the target company, unlike in ClonarClienteEmpresa, where it is
    // the source.
    EXPECT_TRUE(DMClient->ClonarCLientePadraoEmpresa(0, 5));
    EXPECT_EQ(text("select NOME from CLIENTE where ID = 0 and ID_EMPRESA = 5"), "Consumidor");
    // The default client refers to salesperson 0, so after the copy a row with that number has to
    // be present in company 5.
    EXPECT_EQ(text("select NOME from VENDEDOR where ID = 0 and ID_EMPRESA = 5"), "VENDEDOR PADRAO");
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('\n').toStdString();
}

// The check looks for a document in a table named by the caller and leaves out the record being
// edited, whose identifier is the fifth argument; 0 stands for a new record. True means that
// another record holds the number and that a message has named it.
TEST_F(Registrations, DuplicateDocumentCheckNamesTheOtherRecord)
{
    cliente(5, 1, "Maria");
    // This is the CPF the fixture gives client 5; its last two digits follow the identifier, as
    // with 111.222.333-08 for client 8 in the search test.
    const QString cpf = QStringLiteral("111.222.333-05");
    const SqlFragment daEmpresa(" and ID_EMPRESA = ?", {1});
    // The record finds itself; a new record with an unknown number finds nothing.
    EXPECT_FALSE(DMClient->LocalizaDocPessoaDinamico("cliente", "ID,NOME", "CPF", cpf, 5, daEmpresa));
    EXPECT_FALSE(DMClient->LocalizaDocPessoaDinamico("CLIENTE", "ID,NOME", "CPF", "999.999.999-99", 0, daEmpresa));
    EXPECT_TRUE(dialogs->shown.empty());
    // Two calls give two pairs. The wait window has to be closed also when nothing is found.
    EXPECT_EQ(dialogs->progress, QStringList({"shown:Pesqisando documento...", "closed:Pesqisando documento...",
                                              "shown:Pesqisando documento...", "closed:Pesqisando documento..."}));
    EXPECT_TRUE(DMClient->LocalizaDocPessoaDinamico("CLIENTE", "ID,NOME", "CPF", cpf, 0, daEmpresa));
    EXPECT_EQ(dialogs->lastText(), "Documento já Existe :\nID : 5\nNome : Maria");
    // The shared query dataset must be closed again after the check, also when a duplicate was
    // found.
    EXPECT_FALSE(DMClient->sds_Con_2Camadas->Active());
    // Suppliers are named by their trade name.
    exec("INSERT INTO FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, CNPJ, PF_PJ, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, "
         "ID_PAIS, ID_PLANO_CONTA) VALUES (30, 0, 'Doces Ana', 'Ana Doces Ltda', '11.222.333/0001-81', 'J', 0, 0, 1, 0)");
    // Supplier 31 is the one being edited and 30 holds the number. No extra condition is passed,
    // and the name in the message comes from the second column asked for, NOMEFANTASIA.
    EXPECT_TRUE(DMClient->LocalizaDocPessoaDinamico("FORNECEDOR", "ID,NOMEFANTASIA", "CNPJ", "11.222.333/0001-81", 31));
    EXPECT_EQ(dialogs->lastText(), "Documento já Existe :\nID : 30\nNome : Doces Ana");
    // A record that finds itself and another holding its number: the other is named, whichever comes first.
    cliente(7, 1, "Joana");
    exec("update CLIENTE set CPF = ? where ID = 7", {cpf});
    // Clients 5 and 7 now share one CPF. Asking once as 5 and once as 7 means that one of the two
    // calls meets its own record first, so a check that looked only at the first row found would
    // fail in one of them.
    EXPECT_TRUE(DMClient->LocalizaDocPessoaDinamico("CLIENTE", "ID,NOME", "CPF", cpf, 5, daEmpresa));
    EXPECT_EQ(dialogs->lastText(), "Documento já Existe :\nID : 7\nNome : Joana");
    EXPECT_TRUE(DMClient->LocalizaDocPessoaDinamico("CLIENTE", "ID,NOME", "CPF", cpf, 7, daEmpresa));
    EXPECT_EQ(dialogs->lastText(), "Documento já Existe :\nID : 5\nNome : Maria");
}

// Table and column names cannot be bound as parameters and become part of the SQL text, so each
// one is checked before a statement is built. The cases place a bad name in turn in the table, the
// column list and the filter column.
TEST_F(Registrations, DynamicTableAndColumnNamesMustExist)
{
    // recusado is a part of the expected message. soFiltro marks the case in which only the filter
    // column is bad; SelecionaEmailDinamico takes no such column and would have nothing to refuse.
    struct Caso { const char* tabela; const char* campos; const char* filtro; const char* recusado; bool soFiltro; };
    const Caso casos[] = {
        {"NAO_EXISTE", "ID,NOME", "CPF", "Tabela não permitida", false},
        {"CLIENTE; delete from CLIENTE", "ID,NOME", "CPF", "Tabela não permitida", false},
        {"CLIENTE", "ID,NOME from USUARIO --", "CPF", "Campo não permitido", false},
        {"CLIENTE", "ID,SENHA", "CPF", "Campo não permitido", false},
        {"CLIENTE", "ID,NOME", "CPF = CPF or 1", "Campo não permitido", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabela + std::string(" / ") + c.campos + " / " + c.filtro);
        dialogs->clear();
        // Emptied before each case, so that a text still empty at the end shows that no statement
        // was put together.
        DMClient->sds_Con_2Camadas->SetCommandText(QString());
        EXPECT_FALSE(DMClient->LocalizaDocPessoaDinamico(c.tabela, c.campos, c.filtro, "x", 0));
        if (!c.soFiltro) EXPECT_FALSE(DMClient->SelecionaEmailDinamico(c.tabela, c.campos, SqlFragment(" and CPF = ?", {"x"})));
        ASSERT_GE(dialogs->shown.size(), 1u);
        // The first message belongs to the document check; the e-mail selection may have added a
        // second one after it.
        EXPECT_TRUE(dialogs->shown.front().text.contains(QString::fromUtf8(c.recusado))) << dialogs->shown.front().text.toStdString();
        // The names are refused before the wait window opens.
        EXPECT_TRUE(dialogs->progress.isEmpty());
        EXPECT_TRUE(DMClient->sds_Con_2Camadas->CommandText().isEmpty());
    }
    // The recipient list opens also when nobody is on it.
    dialogs->clear();
    // True says that the query could be opened, not that it found rows, which differs from the
    // Localiza routines. Lower case and blanks after the commas are accepted in the names.
    EXPECT_TRUE(DMClient->SelecionaEmailDinamico("cliente", "ID, NOME, EMAIL1", SqlFragment(" and ID_EMPRESA = ?", {99})));
    EXPECT_TRUE(DMClient->sds_Con_2Camadas->Active());
    EXPECT_TRUE(DMClient->sds_Con_2Camadas->IsEmpty());
    EXPECT_TRUE(dialogs->shown.empty());
}

// Shows which searches stay within the current company and which do not, and how the regions of a
// salesperson affect the client list.
TEST_F(Registrations, ClientSearchesAndCounts)
{
    empresa(2);
    EXPECT_EQ(DMClient->MaxCliente(), 0);
    cliente(3, 1, "Ana");
    cliente(8, 1, "Bia");
    cliente(9, 2, "Caio");
    // Client 9 has the higher number but belongs to company 2, so the maximum of the current
    // company is 8.
    EXPECT_EQ(DMClient->MaxCliente(), 8);
    // This edition lists a client whose salesperson has no region; without the modules that
    // allow it, a client is listed only through a region of its salesperson.
    DMClient->bModuloEventos = true;
    ASSERT_TRUE(DMClient->LocalizaCliente(SqlFragment(" and C.ID_EMPRESA = ?", {1}), " order by C.NOME"));
    EXPECT_EQ(DMClient->cdsConsCliente->RecordCount(), 2);
    EXPECT_EQ(DMClient->cdsConsCliente->FieldByName("NomeVendedor").AsString(), "VENDEDOR PADRAO");
    EXPECT_EQ(DMClient->cdsConsCliente->FieldByName("Cidade").AsString(), "São Paulo");
    EXPECT_EQ(DMClient->cdsConsCliente->FieldByName("xAtivo").AsString(), "Sim");
    DMClient->bModuloEventos = false;
    // Same search as above with the module switched off: salesperson 0 has no region yet, so both
    // clients drop out and the search answers false.
    EXPECT_FALSE(DMClient->LocalizaCliente(SqlFragment(" and C.ID_EMPRESA = ?", {1}), " order by C.NOME"));
    exec("INSERT INTO VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) VALUES (1, 1, 0, 'Centro')");
    exec("INSERT INTO VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) VALUES (2, 1, 0, 'Norte')");
    // Two clients whose salesperson has two regions would give four rows in a plain join; the
    // count below must stay at 2.
    ASSERT_TRUE(DMClient->LocalizaCliente(SqlFragment(" and C.ID_EMPRESA = ?", {1}), " order by C.NOME"));
    EXPECT_EQ(DMClient->cdsConsCliente->RecordCount(), 2);  // one row per client, however many regions
    EXPECT_TRUE(DMClient->SelecionaClienteCPF("111.222.333-08"));
    EXPECT_EQ(DMClient->cdsAuxiliar__->FieldByName("NOME").AsString(), "Bia");
    EXPECT_FALSE(DMClient->SelecionaClienteCPF("111.222.333-09"));  // another company's client
    // Unlike the search by CPF, the search by identifier also finds a client of company 2.
    EXPECT_TRUE(DMClient->SelecionaClienteID_SDS(9));
    ASSERT_TRUE(DMClient->LocalizaCliente_SDS(SqlFragment(" and C.ID = ?", {9})));
    EXPECT_EQ(DMClient->sds_Con_2Camadas->FieldByName("NomePais").AsString().isEmpty(), false);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('\n').toStdString();
}

// A row is found whatever optional reference it lacks: a client saved without a client type
// (a new database has none), in a city that is not registered and without a salesperson; a
// supplier without its type and city; a salesperson without its city.
TEST_F(Registrations, LookupsFindARowWhateverOptionalReferenceItLacks)
{
    cliente(3, 1, "Ana");
    cliente(4, 1, "Sem Tipo");
    // No rows with the numbers 77, 88 and 999999 are set up, so an inner join to one of those
    // tables would drop client 4 from the result.
    exec("UPDATE CLIENTE SET ID_CLIENTETIPO = 77, ID_VENDEDOR = 88, ID_MUNICIPIO = 999999 WHERE ID = 4");
    exec("INSERT INTO FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, "
         "ID_PAIS, ID_PLANO_CONTA, ID_MUNICIPIO) VALUES (31, 77, 'Sem Tipo', 'Sem Tipo Ltda', 'J', 0, 0, 1, 0, 999999)");
    exec("UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (6, 1, 'SEM CIDADE', 999999, 'S') "
         "MATCHING (ID, ID_EMPRESA)");
    // Client 4 has no salesperson and so no region either; without this module the region rule
    // would hide it for a reason that this test is not about.
    DMClient->bModuloEventos = true;
    struct Caso {
        const char* nome;
        std::function<bool()> procura;
        TClientDataSet* ds;
        const char* vazio;  // a column of the missing reference, empty
    };
    // Each case pairs a search with the dataset it fills and with a column that comes from the
    // missing reference. Cidade is checked for all of them in the loop.
    const Caso casos[] = {
        {"cliente", [] { return DMClient->LocalizaCliente(SqlFragment(" and C.ID_EMPRESA = ? and C.ID = ?", {1, 4}), " order by C.NOME"); },
         DMClient->cdsConsCliente, "NomeClienteTipo"},
        {"cliente SDS", [] { return DMClient->LocalizaCliente_SDS(SqlFragment(" and C.ID = ?", {4})); }, DMClient->sds_Con_2Camadas,
         "NomeClienteTipo"},
        {"fornecedor", [] { return DMClient->LocalizaFornecedor(SqlFragment(" and F.ID = ?", {31})); }, DMClient->cdsConsFornecedor,
         "NomeFornecedorTipo"},
        {"vendedor", [] { return DMClient->LocalizaVendedor(SqlFragment(" and V.ID = ? and V.ID_EMPRESA = ?", {6, 1})); },
         DMClient->cdsConsVendedor, "Cidade"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(c.procura());
        EXPECT_EQ(c.ds->RecordCount(), 1);
        EXPECT_TRUE(c.ds->FieldByName(c.vazio).AsString().isEmpty());
        EXPECT_TRUE(c.ds->FieldByName("Cidade").AsString().isEmpty());
    }
    // The client search lists both clients of the company, the one without a salesperson too.
    ASSERT_TRUE(DMClient->LocalizaCliente(SqlFragment(" and C.ID_EMPRESA = ?", {1}), " order by C.NOME"));
    // Clients 3 and 4 together: the complete client must not push out the incomplete one.
    EXPECT_EQ(DMClient->cdsConsCliente->RecordCount(), 2);
    ASSERT_TRUE(DMClient->cdsConsCliente->Locate("ID", 4));
    EXPECT_TRUE(DMClient->cdsConsCliente->FieldByName("NomeVendedor").AsString().isEmpty());
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('\n').toStdString();
}

// Ages count only birthdays already reached. On 10 March 2026 Bruno, born on 10 March 2016, is 10
// that very day, while Alice, born on 11 March 2020, is still 5 because her sixth birthday is
// tomorrow.
TEST_F(Registrations, ChildrenShowTheirAgeInWholeYears)
{
    // The age depends on the current date, so the clock is held still; otherwise the expected
    // numbers would change with the day of the run.
    Clock::SetFixed(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    cliente(3, 1, "Ana");
    exec("INSERT INTO CLIENTEFILHOS (ID, ID_CLIENTE, ID_EMPRESA, NOME, DTNASCFILHOS) VALUES (1, 3, 1, 'Bruno', '2016-03-10')");
    exec("INSERT INTO CLIENTEFILHOS (ID, ID_CLIENTE, ID_EMPRESA, NOME, DTNASCFILHOS) VALUES (2, 3, 1, 'Alice', '2020-03-11')");
    ASSERT_TRUE(DMClient2->Selecionar_Filhos_CRUD(SqlFragment(" and ID_CLIENTE = ?", {3})));
    TClientDataSet& f = *DMClient2->cdsClienteFilhos;
    // Selecionar_Filhos_CRUD must hand the dataset back with its controls enabled, or bound
    // controls would no longer follow it.
    EXPECT_FALSE(f.ControlsDisabled());
    // Alice was inserted second but comes first, so the rows arrive sorted by name and not by
    // identifier.
    EXPECT_EQ(f.FieldByName("NOME").AsString(), "Alice");
    EXPECT_EQ(f.FieldByName("xIdadeAtual").AsInteger(), 5);
    f.Next();
    EXPECT_EQ(f.FieldByName("xIdadeAtual").AsInteger(), 10);
    // The fixed time is set through a static call and so outlives this test object; a null time is
    // passed at the end so that the 2026 date is not left behind.
    Clock::SetFixed(QDateTime());
}
