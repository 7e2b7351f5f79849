// The report data module's routines on a new database: record prints, the joined
// record prints, the computed fields, the error path and the region totals.
#include <QApplication>
#include <QCursor>

#include "ReportsFixture.h"
#include "reports/uRelVendedor_Regiao.h"
#include "platform/ClientDataSet.h"

namespace {

using RelDb = ReportsTest;

// Rows from a table of cases go through one loop. A routine's Boolean result tells whether a row
// was found, and the dataset it filled stays open for the caller to read, even with no rows.
TEST_F(RelDb, RecordRoutinesSelectOneRecordByItsKeyAndNothingForAMissingKey)
{
    Exec("INSERT INTO FORNECEDORTIPO (ID, DESCRICAO) VALUES (7, 'DISTRIBUIDOR')");
    Exec("INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO) VALUES (4, 'BEBIDAS')");
    // UPDATE OR INSERT with MATCHING (ID) overwrites a row that already has this ID and otherwise
    // adds one, so the statement works whether or not bank 1 is present. The account below refers
    // to this bank.
    Exec("UPDATE OR INSERT INTO BANCO (ID, CODIGO, NOME) VALUES (1, 1, 'BANCO DO BRASIL') MATCHING (ID)");
    Exec("INSERT INTO BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, AGENCIA, NUM_CONTA, CORRENTISTA) "
         "VALUES (9, 1, 1, '1234', '5678-9', 'BUFFET ALEGRIA')");
    TDMRelClient& rel = RelClient();
    struct Case {
        const char* name;
        // The wrapper lambdas give methods of different names one signature, bool(int), so the
        // loop can call them alike.
        std::function<bool(int)> routine;
        TClientDataSet* ds;
        int key;
        const char* field;
        const char* value;
    };
    // The municipality and company rows are not inserted by this test. They have to be in the
    // database already when the fixture hands it over.
    const Case cases[] = {
        {"supplier type", [&](int k) { return rel.SelecionaFornecedorTipo(k); }, rel.cdsRelFornecedorTipo, 7, "DESCRICAO", "DISTRIBUIDOR"},
        {"municipality", [&](int k) { return rel.SelecionaMunicipioID(k); }, rel.cdsRelMunicipios, 3509502, "NOMEACENTUADO", "Campinas"},
        {"sector", [&](int k) { return rel.SelecionaProdutosSetorID(k); }, rel.cdsRelFichaProdutosSetor, 4, "DESCRICAO", "BEBIDAS"},
        {"bank account", [&](int k) { return rel.SelecionaBancoContaID(k); }, rel.cdsRelBancoContas, 9, "CORRENTISTA", "BUFFET ALEGRIA"},
        {"company", [&](int k) { return rel.SelecionaEmpresaID(k); }, rel.cdsRelEmpresa, 1, "RAZAOSOCIAL", "BUFFET ALEGRIA LTDA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ASSERT rather than EXPECT, because the field checks below need a row to read.
        ASSERT_TRUE(c.routine(c.key));
        EXPECT_EQ(c.ds->RecordCount(), 1);
        EXPECT_EQ(c.ds->FieldByName(c.field).AsString().trimmed(), QString::fromUtf8(c.value));
        // A key that does not exist: False, the dataset open and empty.
        EXPECT_FALSE(c.routine(987654));
        EXPECT_TRUE(c.ds->Active());
        EXPECT_TRUE(c.ds->IsEmpty());
    }
    // The bank-account print brings only its eight columns.
    EXPECT_EQ(rel.cdsRelBancoContas->FindField("ID_EMPRESA"), nullptr);
    // A missing key is an ordinary result: the five False returns above must not have raised a
    // message.
    EXPECT_TRUE(dialogs->shown.empty());
}

// A client or payment method copied into another company keeps its number there: the
// record printed is the current company's only.
TEST_F(RelDb, RecordsKeyedByCompanyPrintTheCurrentCompanysOnly)
{
    Exec("UPDATE OR INSERT INTO EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) VALUES (2, 'OUTRA', 'OUTRA LTDA', 3550308) MATCHING (ID)");
    Exec("UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (0, 'CONSUMIDOR') MATCHING (ID)");
    for (int empresa : {2, 1}) {
        // QString::arg replaces all occurrences of the lowest marker, so one argument fills both
        // the company column and the name. Company 2 gets 'CLIENTE DA EMPRESA 2' under the same ID
        // 300, and the final digit tells the two records apart later.
        Exec(QStringLiteral("INSERT INTO CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, ATIVO, "
                            "ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) "
                            "VALUES (300, %1, 'CLIENTE DA EMPRESA %1', 'X', 0, 0, 3550308, 'F', '1990-01-01', 'S', 3550308, 3550308, 0, 0, 0, 0, 1058)")
                 .arg(empresa));
        Exec(QStringLiteral("INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, DATA_ALT, TODOS_TIPOPAGAMENTO, TIPOAVISTA, "
                            "ID_FORMAPAGAMENTO_GRUPO) VALUES (5, %1, 'FORMA DA EMPRESA %1', CURRENT_TIMESTAMP, 'S', 'S', 0)")
                 .arg(empresa));
    }
    TDMRelClient& rel = RelClient();
    const struct {
        const char* name;
        std::function<bool()> routine;
        TClientDataSet* ds;
        const char* field;
        int key;
    } cases[] = {
        {"client", [&] { return rel.SelecionaClienteID(300); }, rel.cdsRelClientes, "NOME", 300},
        {"payment method", [&] { return rel.SelecionaFormaPagamentoID(5); }, rel.cdsRelFormaPagto, "DESCRICAO", 5},
    };
    for (int empresa : {1, 2}) {
        // The routines take just the record's number, and the company comes from this shared
        // field. It must therefore be set before the call.
        DMClient->idEmpresa_DM = empresa;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " of company " + std::to_string(empresa));
            ASSERT_TRUE(c.routine());
            EXPECT_EQ(c.ds->RecordCount(), 1);
            // The last character of the name is the company number written at insertion, so 'FORMA
            // DA EMPRESA 2' gives "2". This works for one-digit company numbers. Trimming comes
            // first so that padding cannot become the last character.
            EXPECT_EQ(c.ds->FieldByName(c.field).AsString().trimmed().right(1), QString::number(empresa));
        }
    }
    // The data module is shared state, so company 1, which the other tests work with, is put back.
    DMClient->idEmpresa_DM = 1;
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs.service->texts().join(" | ").toStdString();
}

TEST_F(RelDb, JoinedRecordPrintsBringTheMunicipalityColumnsWithSuffixesForRepeatedNames)
{
    Fornecedor(20, "DOCES FINOS", "DOCES FINOS COMERCIO LTDA", 3509502);
    Vendedor(3, "MARIA SOUZA", 3548708);
    // The last argument is the salesperson, the MARIA SOUZA created just above.
    Cliente(30, "JOAO PEREIRA", 3550308, 3);
    TDMRelClient& rel = RelClient();

    ASSERT_TRUE(rel.SelecionaFornecedorID(20));
    TClientDataSet& f = *rel.cdsRelFornec;
    EXPECT_EQ(f.FieldByName("ID").AsInteger(), 20);
    // Supplier and municipality both have an ID column. The supplier's keeps the plain name, 20,
    // and the joined one takes the suffix _1, 3509502. Layouts bind by these names, so the order
    // of the tables in the select matters.
    EXPECT_EQ(f.FieldByName("ID_1").AsInteger(), 3509502);
    EXPECT_EQ(f.FieldByName("NOME").AsString(), "CAMPINAS");         // the supplier has no NOME of its own
    EXPECT_EQ(f.FieldByName("UF_1").AsString(), "SP");
    EXPECT_EQ(f.FieldByName("CD_PREVIDENCIA").AsInteger(), 3509502);

    ASSERT_TRUE(rel.SelecionaClienteID(30));
    EXPECT_EQ(rel.cdsRelClientes->FieldByName("NOME").AsString(), "JOAO PEREIRA");
    // Unlike the supplier, the client has a NOME of its own, so the municipality's name moves to
    // NOME_1 here. The same joined column thus has different names in the two datasets.
    EXPECT_EQ(rel.cdsRelClientes->FieldByName("NOME_1").AsString(), "SAO PAULO");
    EXPECT_EQ(rel.cdsRelClientes->FieldByName("ID_1").AsInteger(), 3550308);

    ASSERT_TRUE(rel.SelecionaVendedorID(3));
    // The salesperson's query names the city columns CIDADE and CIDADEACENTUADO, so they need no
    // suffix, and NOME stays the salesperson's own.
    EXPECT_EQ(rel.cdsRelVendedor->FieldByName("CIDADE").AsString(), "SANTO ANDRE");
    EXPECT_EQ(rel.cdsRelVendedor->FieldByName("CIDADEACENTUADO").AsString(), "Santo André");

    // A record whose municipality is missing still prints, with the municipality empty.
    Fornecedor(21, "SEM CIDADE", "SEM CIDADE LTDA", 999);
    // An inner join to the municipality would drop supplier 21 and make the routine return False.
    // The row must survive the join with null city columns, which AsString reads as empty text.
    ASSERT_TRUE(rel.SelecionaFornecedorID(21));
    EXPECT_EQ(rel.cdsRelFornec->FieldByName("NOMEFANTASIA").AsString(), "SEM CIDADE");
    EXPECT_TRUE(rel.cdsRelFornec->FieldByName("NOME").AsString().isEmpty());
    Vendedor(4, "SEM CIDADE", 999);
    ASSERT_TRUE(rel.SelecionaVendedorID(4));
    EXPECT_TRUE(rel.cdsRelVendedor->FieldByName("CIDADE").AsString().isEmpty());

    // The salesperson of the same number in another company is not the current company's.
    Exec("update or insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) values (2, 'OUTRA', 'OUTRA LTDA', 3550308) "
         "matching (ID)");
    // The fourth argument puts this salesperson in company 2. Number 3 now exists twice, and a
    // query by number alone would return two rows.
    Vendedor(3, "OUTRA MARIA", 3550308, 2);
    ASSERT_TRUE(rel.SelecionaVendedorID(3));
    EXPECT_EQ(rel.cdsRelVendedor->RecordCount(), 1);
    EXPECT_EQ(rel.cdsRelVendedor->FieldByName("NOME").AsString(), "MARIA SOUZA");
}

TEST_F(RelDb, SubSectorsOfOneSectorInOrderAndNoneForASectorWithout)
{
    Exec("INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO) VALUES (1, 'DOCES')");
    Exec("INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO) VALUES (2, 'SALGADOS')");
    Exec("INSERT INTO PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) VALUES (12, 1, 'BOLOS')");
    // Number 11 is inserted after 12, and BRIGADEIROS sorts after BOLOS. The expected order 11, 12
    // can therefore come from neither insertion nor description, but from the sub-sector number.
    Exec("INSERT INTO PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) VALUES (11, 1, 'BRIGADEIROS')");
    TDMRelClient& rel = RelClient();
    ASSERT_TRUE(rel.SelecionaProdutosSubSetorID(1));
    QStringList rows;
    for (rel.cdsRelProdutoSubSetor->First(); !rel.cdsRelProdutoSubSetor->Eof(); rel.cdsRelProdutoSubSetor->Next())
        rows << rel.cdsRelProdutoSubSetor->FieldByName("DESCRSETOR").AsString() + "/"
                    + rel.cdsRelProdutoSubSetor->FieldByName("IDSUBSETOR").AsString() + "/"
                    + rel.cdsRelProdutoSubSetor->FieldByName("DESCRICAO").AsString();
    EXPECT_EQ(rows, (QStringList{"DOCES/11/BRIGADEIROS", "DOCES/12/BOLOS"}));
    // Sector 2 exists but has no sub-sectors. The result speaks of the rows listed, not of the
    // sector itself.
    EXPECT_FALSE(rel.SelecionaProdutosSubSetorID(2));
}

TEST_F(RelDb, PaymentTypeFlagsReadSimOnlyForAnUpperCaseS)
{
    // The vinculado and gerar texts are SQL literals complete with their quotes, which lets a case
    // write NULL as well as an empty string. The last two members are the texts expected from the
    // computed fields.
    const struct { int id; const char* vinculado; const char* gerar; const char* xv; const char* xg; } cases[] = {
        {101, "'S'", "'S'", "Sim", "Sim"},
        {102, "'s'", "'N'", "Não", "Não"},
        {103, "''", "NULL", "Não", "Não"},
        {104, "NULL", "'S'", "Não", "Sim"},
    };
    // The first arg call fills both places of %1, giving ID 101 and description 'T101'. The
    // two-argument call then replaces %2 and %3 in a single pass.
    for (const auto& c : cases)
        Exec(QStringLiteral("INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, VINCULADO, GERAR_A_RECEBER) VALUES (%1, 'T%1', %2, %3)")
                 .arg(c.id).arg(c.vinculado, c.gerar));
    TDMRelClient& rel = RelClient();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(rel.SelecionaTipoPagamentoID(c.id));
        // Lower-case 's', empty text and null all read as "Não", so the comparison is exact and a
        // null flag does not leave the computed field blank.
        EXPECT_EQ(rel.cdsTipoPagamento->FieldByName("xVinculado").AsString(), QString::fromUtf8(c.xv));
        EXPECT_EQ(rel.cdsTipoPagamento->FieldByName("xGerar_a_Receber").AsString(), QString::fromUtf8(c.xg));
    }
}

TEST_F(RelDb, TextKeyOfTheCfopPrintIsBoundAsAValue)
{
    Exec("UPDATE OR INSERT INTO CFOP (ID, TIPO, DESCRICAOLONGA) VALUES ('5.102', 'S', 'VENDA DE MERCADORIA') MATCHING (ID)");
    TDMRelClient& rel = RelClient();
    ASSERT_TRUE(rel.SelecionaCFOPID("5.102"));
    EXPECT_EQ(rel.cdsRelCFOP->FieldByName("DESCRICAOLONGA").AsString(), "VENDA DE MERCADORIA");
    // A quote in the key is a value like any other: no row, no error.
    EXPECT_FALSE(rel.SelecionaCFOPID("5'or'1"));
    // Pasted into the SQL text, the key above would end its literal early and turn the rest into
    // part of the condition. Bound as a parameter it is compared whole, matches no CFOP and shows
    // no message.
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(RelDb, AnSqlErrorShowsTheRoutinesLabelLeavesTheDataSetClosedAndTheArrowCursor)
{
    Vendedor(1, "ANA", 3550308);
    Regiao(1, 1, "CENTRO", {3550308});
    TDMRelClient& rel = RelClient();
    // A good call first, so that the dataset is open with rows when the next one fails. The closed
    // state checked below is then the work of the failing call and not just the initial state.
    ASSERT_TRUE(rel.SelectionaRegiaoVendedor(TDMRelClient::FragmentoRegiaoVendedor(1, 1), TDMRelClient::OrdemRegiaoVendedor()));
    // A fragment that does not fit the routine's aliases fails at open.
    EXPECT_FALSE(rel.SelectionaRegiaoVendedor(SqlFragment(" and xx.NADA = ?", {1}), SqlFragment()));
    ASSERT_FALSE(dialogs->shown.empty());
    // Just the label is compared, up to the line break, since the text after it comes from the
    // error itself.
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro SQL \"Seleciona Região do Vendedor Relatório\":\n"))
        << dialogs->lastText().toStdString();
    EXPECT_FALSE(rel.cdsRelRegiaoVendedor->Active());
    // Qt keeps override cursors on a stack, and a null result means it is empty: a wait cursor set
    // by the routine has been taken off on the error path too.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A date text that is not a date: the same dialog, no query.
    dialogs->clear();
    // Dates arrive as dd/mm/yyyy text and February has no 31st, so the conversion fails even
    // though the fragment is valid.
    EXPECT_FALSE(rel.SelectionaRegiaoVendedor(TDMRelClient::FragmentoRegiaoVendedor(1, 1), SqlFragment(), "31/02/2026", "01/03/2026"));
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro SQL \"Seleciona Região do Vendedor Relatório\":\n"));
}

TEST_F(RelDb, TwoCallsOnOneDataSetLeaveOnlyTheSecondResult)
{
    Exec("INSERT INTO FORNECEDORTIPO (ID, DESCRICAO) VALUES (1, 'PRIMEIRO')");
    Exec("INSERT INTO FORNECEDORTIPO (ID, DESCRICAO) VALUES (2, 'SEGUNDO')");
    TDMRelClient& rel = RelClient();
    ASSERT_TRUE(rel.SelecionaFornecedorTipo(1));
    ASSERT_TRUE(rel.SelecionaFornecedorTipo(2));
    // A count of 2 would mean that the second call had added its row to the first result instead
    // of replacing it.
    EXPECT_EQ(rel.cdsRelFornecedorTipo->RecordCount(), 1);
    EXPECT_EQ(rel.cdsRelFornecedorTipo->FieldByName("DESCRICAO").AsString(), "SEGUNDO");
}

// Two salespeople; Ana has two regions that share Campinas and a region without cities.
class RegiaoVendedor : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone. Without this check
        // the inserts below would run on a fixture that is not ready.
        if (HasFatalFailure()) return;
        Vendedor(1, "ANA LIMA", 3550308);
        Vendedor(2, "BRUNO COSTA", 3550308);
        // The list holds the region's municipalities. Campinas, 3509502, is in this region and the
        // next, which is what makes its sums appear twice.
        Regiao(10, 1, "CAPITAL", {3550308, 3509502});
        Regiao(11, 1, "INTERIOR", {3509502});
        Regiao(12, 1, "VAZIA", {});
        Regiao(20, 2, "ABC", {3548708});
        Cliente(100, "CLIENTE SP", 3550308, 1);
        Cliente(101, "CLIENTE CAMPINAS", 3509502, 1);
        Cliente(102, "CLIENTE ABC", 3548708, 2);
        Cupom(1, 100, 1, QDate(2026, 3, 10), "100.5000");
        // Dated in April, so it counts in the totals over all dates and drops out of the March
        // period.
        Cupom(2, 100, 1, QDate(2026, 4, 10), "50.2500");
        Cupom(3, 101, 1, QDate(2026, 3, 15), "30.0000");
        Cupom(4, 101, 2, QDate(2026, 3, 15), "999.0000");   // another salesperson's sale
        Cupom(5, 102, 2, QDate(2026, 3, 15), "70.0000");
        // The clients' instalments are of earlier receipts (their numbers, 11 to 13, are none of
        // the sales above: 200,00 is more than receipt 1 sold).
        Receber(11, 100, 1, QDate(2026, 3, 20), "200.00", "50.00");
        Receber(12, 100, 1, QDate(2026, 5, 20), "80.00");          // unpaid: nothing paid yet
        Receber(13, 101, 1, QDate(2026, 3, 25), "40.00", "40.00");
        Receber(14, 101, 1, QDate(2026, 3, 25), "500.00", "0", "D"); // not a client charge
    }
    struct Linha { QString regiao, cidade; QString venda, receber, recebido, saldo; };
    // Reads whatever the last SelectionaRegiaoVendedor call left in the shared dataset, so that
    // call must come first. The loop leaves the cursor at the end, and a test that reads fields
    // afterwards has to position it again.
    std::vector<Linha> Linhas()
    {
        std::vector<Linha> l;
        TClientDataSet& ds = *RelClient().cdsRelRegiaoVendedor;
        // Null is spelled out because a sum over no rows and a sum of zero are different results
        // here. Other amounts come out without trailing zeros: 30.0000 reads "30".
        auto txt = [&](const char* f) { return ds.FieldByName(f).IsNull() ? QStringLiteral("null") : ds.FieldByName(f).AsMoney().toPlainString(); };
        for (ds.First(); !ds.Eof(); ds.Next())
            l.push_back({ds.FieldByName("NOMEREGIAO").AsString(), ds.FieldByName("CIDADE").AsString(), txt("TOTALVENDA"),
                         txt("TOTALARECEBER"), txt("TOTALRECEBIDO"), txt("SALDORECEBER")});
        return l;
    }
};

TEST_F(RegiaoVendedor, AllRegionsOfTheRowsSalespersonWithTotalsOverAllDates)
{
    TDMRelClient& rel = RelClient();
    // No region and no dates are given, so all of the salesperson's regions and the whole history
    // are included.
    ASSERT_TRUE(rel.SelectionaRegiaoVendedor(TDMRelClient::FragmentoRegiaoVendedor(1, 1), TDMRelClient::OrdemRegiaoVendedor()));
    const auto l = Linhas();
    ASSERT_EQ(l.size(), 3u);  // Campinas under both regions; the empty region does not appear
    EXPECT_EQ(l[0].regiao, "CAPITAL");
    EXPECT_EQ(l[0].cidade, "Campinas");
    // Receipt 3 alone. Receipt 4, of 999.00, is also for the Campinas client but belongs to
    // salesperson 2.
    EXPECT_EQ(l[0].venda, "30");
    // Instalment 13 alone. The 500.00 of kind D has the same client and due date and stays out.
    EXPECT_EQ(l[0].receber, "40");
    EXPECT_EQ(l[0].recebido, "40");
    EXPECT_EQ(l[0].saldo, "0");
    EXPECT_EQ(l[1].cidade, "São Paulo");
    EXPECT_EQ(l[1].venda, "150.75");
    // 200.00 + 80.00, the two instalments of the São Paulo client, with 50.00 paid on the first.
    EXPECT_EQ(l[1].receber, "280");
    EXPECT_EQ(l[1].recebido, "50");
    // 280 - 50 = 230. If the missing payment made its instalment's balance null, the sum would
    // skip the 80.00 and give 150.
    EXPECT_EQ(l[1].saldo, "230");  // the unpaid receivable counts in full
    EXPECT_EQ(l[2].regiao, "INTERIOR");
    EXPECT_EQ(l[2].cidade, "Campinas");
    EXPECT_EQ(l[2].venda, l[0].venda);
    EXPECT_EQ(l[2].receber, l[0].receber);
    // The computed copies the layouts sum.
    TClientDataSet& ds = *rel.cdsRelRegiaoVendedor;
    // Linhas has left the cursor at the end, so this goes back to the first row and on to the
    // second, São Paulo.
    ds.First();
    ds.Next();
    EXPECT_DOUBLE_EQ(ds.FieldByName("xTOTALVENDA").AsFloat(), 150.75);
    EXPECT_DOUBLE_EQ(ds.FieldByName("xSALDOARECEBER").AsFloat(), 230.0);
}

// A municipality in two of the salesperson's regions shows its totals under each region, but
// the salesperson sold and is owed them once: ANA LIMA sold 100,50 + 50,25 in São Paulo and
// 30,00 in Campinas (180,75), is owed 200 + 80 + 40 (320,00), received 50 + 40 (90,00) and
// has 230,00 still to receive.
TEST_F(RegiaoVendedor, TheSalespersonsTotalsCountAMunicipalityOfTwoRegionsOnce)
{
    ASSERT_TRUE(RelClient().SelectionaRegiaoVendedor(TDMRelClient::FragmentoRegiaoVendedor(1, 1), TDMRelClient::OrdemRegiaoVendedor()));
    TfRelVendedor_Regiao rel;
    // The report prints the rows the call above left in the data module, so the selection has to
    // run before the rendering.
    const ReportDocument doc = rel.RLReport().render();
    // Region totals are listed in print order, CAPITAL then INTERIOR. For sales that is 30,00 +
    // 150,75 = 180,75 and 30,00, and adding the two regions would give 210,75. The salesperson's
    // total must stay at 180,75 because Campinas is already in the first.
    const struct { const char* total; QStringList regioes; QStringList vendedor; } casos[] = {
        {"1", {"180,75", "30,00"}, {"180,75"}},
        {"2", {"320,00", "40,00"}, {"320,00"}},
        {"3", {"90,00", "40,00"}, {"90,00"}},
        {"4", {"230,00", "0,00"}, {"230,00"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(TextsOf(doc, QStringLiteral("rlSomaRegiao") + c.total), c.regioes);
        EXPECT_EQ(TextsOf(doc, QStringLiteral("rlSomaVendedor") + c.total), c.vendedor);
    }
}

TEST_F(RegiaoVendedor, OneRegionAndAPeriodLimitReceiptsByDateAndReceivablesByDueDate)
{
    TDMRelClient& rel = RelClient();
    // The third argument narrows the fragment to region 10, and the two dates bound the period.
    ASSERT_TRUE(rel.SelectionaRegiaoVendedor(TDMRelClient::FragmentoRegiaoVendedor(1, 1, 10),
                                             TDMRelClient::OrdemRegiaoVendedor(), "01/03/2026", "31/03/2026"));
    const auto l = Linhas();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[1].cidade, "São Paulo");
    // Receipt 1 only, as receipt 2 is of 10 April.
    EXPECT_EQ(l[1].venda, "100.5");
    EXPECT_EQ(l[1].receber, "200");
    // Instalment 12, due on 20 May, is outside the period, which leaves 200 - 50 = 150.
    EXPECT_EQ(l[1].saldo, "150");
    // A municipality without anything in the period has empty sums.
    ASSERT_TRUE(rel.SelectionaRegiaoVendedor(TDMRelClient::FragmentoRegiaoVendedor(1, 1, 11),
                                             TDMRelClient::OrdemRegiaoVendedor(), "01/01/2027", "31/01/2027"));
    const auto vazio = Linhas();
    // The row is still there, so the dates must limit the sums and not the list of municipalities.
    ASSERT_EQ(vazio.size(), 1u);
    // SQL's SUM over no rows is null, not zero.
    EXPECT_EQ(vazio[0].venda, "null");
    EXPECT_EQ(vazio[0].receber, "null");
    // The computed copy turns that null into 0, so the layouts have a number to add.
    EXPECT_DOUBLE_EQ(rel.cdsRelRegiaoVendedor->FieldByName("xTOTALVENDA").AsFloat(), 0.0);
}

}  // namespace
