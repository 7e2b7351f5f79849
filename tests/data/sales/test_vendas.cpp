// Receipts, quotes, service orders and the sales reports against a new database of the
// current layout: item numbering and deletion with groups, DIFAL rows and consignment
// links, payment-line deletions all or nothing with their audit rows, the calculated
// fields, the report lists and sums.
#include "tests/data/registrations/ProdutosFixture.h"
#include "tests/data/sales/LinhasSql.h"
#include "tests/support/DocumentosDeTeste.h"
#include "tests/support/FalhaNaEscrita.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "data/ConfiguracoesGerais.h"
#include "data/Transacao.h"

namespace {

// Exercises the sales methods of DMClient and DMClient2 through real SQL and checks their return
// values, the stored rows, the LOG audit rows and the dialogs shown. SetUp inserts the
// registrations, small helpers add documents as raw rows, and a test then calls the data module
// and reads the outcome from its dataset or by a direct query. The datasets belong to the global
// modules and are refilled by later calls, so a result has to be read before the next query on the
// same dataset. Dialogs also accumulate within a test and are cleared where an earlier message
// could satisfy a later check.
class VendasTest : public ProdutosTest {
protected:
    // Builds on the product fixture: first its database, then the rows shared by the sales tests,
    // then the settings of company 1. Receipts, quotes and orders are left to the tests
    // themselves.
    void SetUp() override
    {
        // Has to come first, because the statements below already use the `db` it prepares.
        ProdutosTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so without this check
        // the statements below would still run.
        if (IsSkipped()) return;
        // UPDATE OR INSERT with MATCHING overwrites a row that the database already has instead of
        // failing on its key. The two payment types are opposites on purpose: type 1 has
        // SOMAR_CAIXA 'S', type 2 has 'N'.
        db->Exec({"UPDATE CONFIGURACOES_GERAIS SET SALVAR_LOG = 'S' WHERE ID_EMPRESA = 1",
                  "UPDATE OR INSERT INTO CFOP (ID, TIPO, DESCRICAOLONGA) VALUES ('5.102', 'D', 'Venda') MATCHING (ID)",
                  "UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) VALUES (4766, 'SAO PAULO', 'São Paulo', 'SP') MATCHING (ID)",
                  "UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (0, 'Normal') MATCHING (ID)",
                  "UPDATE OR INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, DT_ALT) "
                  "VALUES (1, 1, 'OPERADOR', 'OPERADOR', 'x', CURRENT_DATE) MATCHING (PKIDUSUARIO)",
                  "UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, GERAR_A_RECEBER) VALUES (1, 'DINHEIRO', 'S', 'N') MATCHING (ID)",
                  "UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, GERAR_A_RECEBER) VALUES (2, 'CARTAO', 'N', 'S') MATCHING (ID)"});
        cadastrosDaEmpresa(1);
        // Called after the update of CONFIGURACOES_GERAIS, so that what it loads already has
        // SALVAR_LOG = 'S'; the tests that count LOG rows rely on audit logging being on.
        ConfigGerais::Carrega(1);
    }

    // Salesperson 1 with region 10 (and 11 when `duasRegioes`), client 1 and payment form 900.
    void cadastrosDaEmpresa(int e, bool duasRegioes = false)
    {
        // Region numbers derive from the company: 10 for company 1, 20 for company 2. Names carry
        // the company number too, so "ANA 1" and "ANA 2" tell which company a lookup hit.
        // Salespersons can be written again, but region, client and payment form are plain
        // inserts, so call this once per company.
        db->Exec({QStringLiteral("UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (1, %1, 'ANA %1', 4766, 'S') "
                                 "MATCHING (ID, ID_EMPRESA)").arg(e),
                  QStringLiteral("UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (2, %1, 'BIA %1', 4766, 'S') "
                                 "MATCHING (ID, ID_EMPRESA)").arg(e),
                  QStringLiteral("INSERT INTO VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) VALUES (%1, %2, 1, 'CENTRO %2')")
                      .arg(e * 10).arg(e),
                  QStringLiteral("INSERT INTO CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, ID_VENDEDOR, NOME, ID_MUNICIPIO, PF_PJ, ATIVO, "
                                 "ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, "
                                 "ID_PAIS, ENDERECO, ENDERECONUM, DTNASCIMENTO) VALUES (1, %1, 0, 1, 'CLIENTE %1', 4766, 'F', 'S', 4766, 4766, 0, 0, 0, 0, 1, "
                                 "'Rua A', '12', '1990-05-01')").arg(e),
                  QStringLiteral("INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, ID_FORMAPAGAMENTO_GRUPO, TODOS_TIPOPAGAMENTO, DATA_ALT) "
                                 "VALUES (900, %1, 'A VISTA', 0, 'S', CURRENT_DATE)").arg(e)});
        // The second region belongs to the same salesperson 1, which is what makes a careless join
        // return each of that salesperson's sales twice. For company 2 its number is 2 x 10 + 1 =
        // 21.
        if (duasRegioes)
            db->Exec(QStringLiteral("INSERT INTO VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) VALUES (%1, %2, 1, 'NORTE %2')")
                         .arg(e * 10 + 1).arg(e));
    }
    // Inserts a receipt dated 2026-05-12, inside the May period the reports ask for, with client 1
    // and form 900. Totals are not written unless passed. `extras` and `valores` are further
    // columns and their values, in the same order, and each must start with a comma, as in ",
    // DT_CAIXA" with ", '2026-06-01'".
    void cupom(int id, int e = 1, int vendedor = 1, const QString& extras = QString(), const QString& valores = QString())
    {
        // The chained arg() calls fill the markers by number, not by position in the text:
        // `extras` is %3 and the salesperson %4. Each call scans the text already filled in, so
        // `extras` must not contain a marker of its own.
        db->Exec(QStringLiteral("INSERT INTO CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, "
                                "ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA%3) VALUES (%1, %2, 1, 900, 900, %4, '5.102', 1, 1, "
                                "'2026-05-12', '10:00:00'%5)")
                     .arg(id).arg(e).arg(extras).arg(vendedor).arg(valores));
    }
    // Quantity and price are passed as SQL text, so "2.5" reaches the database as a decimal
    // literal without passing through a double. `extras` and `valores` follow the same
    // leading-comma rule as in cupom().
    void item(int cupom, int id, int produto, const QString& qtd, const QString& preco, int e = 1, const QString& extras = QString(),
              const QString& valores = QString())
    {
        // The last arg() takes four strings at once and fills %5 to %8 in a single pass, so none
        // of them is searched for markers left by another.
        db->Exec(QStringLiteral("INSERT INTO CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, ID_CFOP%7) "
                                "VALUES (%1, %2, %3, %4, %5, %6, '5.102'%8)")
                     .arg(id).arg(cupom).arg(e).arg(produto).arg(qtd, preco, extras, valores));
    }
    // The line's ID is not given here, so a test that needs it reads it back with min(ID) or
    // max(ID). Inside this method the parameter `valor` hides the fixture's valor() query helper.
    void pagamento(int cupom, int tipo, const QString& valor, int e = 1)
    {
        db->Exec(QStringLiteral("INSERT INTO CUPOMPAGAMENTO (IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) "
                                "VALUES (%1, %2, %3, %4, '2026-05-12')")
                     .arg(cupom).arg(e).arg(tipo).arg(valor));
    }
    // A trigger that raises when the condition holds on the table's `quando` (BEFORE UPDATE ...).
    void recusa(const QString& tabela, const QString& quando, const QString& condicao = QStringLiteral("1 = 1"))
    {
        // The exception must exist before the trigger that names it. CREATE OR ALTER lets recusa()
        // be called several times in one test.
        db->Exec("CREATE OR ALTER EXCEPTION E_TESTE_VENDAS 'recusado pelo teste'");
        // The condition may look at the row, as in "OLD.ID = 3" to refuse a single line; the
        // default 1 = 1 refuses every row. One trigger name serves all tables, so the loops drop
        // it before refusing on the next one.
        db->Exec(QStringLiteral("CREATE OR ALTER TRIGGER T_TESTE_VENDAS FOR %1 %2 AS BEGIN IF (%3) THEN EXCEPTION E_TESTE_VENDAS; END")
                     .arg(tabela, quando, condicao));
    }
    // Needs an earlier recusa(), since dropping a trigger that does not exist is an error.
    void liberaRecusa() { db->Exec("DROP TRIGGER T_TESTE_VENDAS"); }
    // Counts deletions in the whole LOG, not for one document. `tabela` is the label written by
    // the audit, such as "Cupom Item", and not the name of the SQL table.
    int logs(const QString& tabela)
    {
        return valor(QStringLiteral("select count(*) from LOG where ACAO = 'D' and TABELA = '%1'").arg(tabela)).toInt();
    }
    // Gives one string per row with the columns joined by "|", for example "I|2|3", so whole
    // result sets can be compared as lists.
    QStringList linhas(const QString& sql)
    { return LinhasSql(sql); }
    // Takes decimal text so that expected amounts such as 26.973 or 965.7333 are not first rounded
    // to a binary double.
    static Money m(const char* t) { return Money::parse(QString::fromLatin1(t)); }
    // Reads the dataset's current row; the caller places the cursor beforehand with First(),
    // Next() or Locate().
    static Money campo(TClientDataSet* ds, const char* nome) { return ds->FieldByName(QString::fromLatin1(nome)).AsMoney(); }

    // Receipt 100 with items 1, 2, 3 (products 1, 2, 3), a group row on each item, a DIFAL
    // row and a consignment link on item 3.
    void cupomDeTresItens()
    {
        // The third argument is the cost that AcertarPrCustoCupom later copies into the items.
        for (int p = 1; p <= 3; ++p) produto(p, QString::number(p), "1", "2");
        cupom(100);
        item(100, 1, 1, "1", "10");
        // The fractional quantity shows the audit text's decimal comma: 2.5 is logged as "2,5"
        // when this item is deleted.
        item(100, 2, 2, "2.5", "10");
        item(100, 3, 3, "3", "10");
        // The group number is ten times the product number and never changes, so a group row can
        // still be recognised once its item has been renumbered: group 30 is always product 3.
        for (int i = 1; i <= 3; ++i)
            db->Exec(QStringLiteral("INSERT INTO CUPOMITEM_GRUPO (IDCUPOMITEM, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_GRUPO) "
                                    "VALUES (%1, 100, 1, %1, %2)").arg(i).arg(i * 10));
        // Both dependent rows hang on item 3, the one that moves when item 2 is deleted. The link
        // also carries the consignment's own item number, 7, which must survive the renumbering
        // untouched.
        db->Exec({"INSERT INTO CUPOMITEM_DIFAL (ID, IDCUPOMITEM, IDCUPOM, ID_EMPRESA, ID_PRODUTO, VALOR_FCP) VALUES (1, 3, 100, 1, 3, 1.5)",
                  "INSERT INTO VENDEDORCONSIGNADO (ID, ID_VENDEDOR, ID_USUARIO, ID_EMPRESA) VALUES (50, 1, 1, 1)",
                  "INSERT INTO VENDEDORCONSIG_ITEM_CUPOM (ID_VENDEDORCONSIGNADO, ID_VENDEDORCONSIGNADO_ITEM, ID_CUPOM, ID_CUPOM_ITEM, QUANTIDADE) "
                  "VALUES (50, 7, 100, 3, 3)"});
    }
    QStringList estadoDosItens()
    {
        // Items and groups are sorted so that the comparison does not depend on the storage order;
        // the DIFAL and link queries return one row each in this setup.
        return linhas("select 'I', ID, ID_PRODUTO from CUPOMITEM where IDCUPOM = 100 order by ID")
               + linhas("select 'G', IDCUPOMITEM, ID_GRUPO from CUPOMITEM_GRUPO where IDCUPOM = 100 order by ID_GRUPO")
               + linhas("select 'D', IDCUPOMITEM, ID_PRODUTO from CUPOMITEM_DIFAL where IDCUPOM = 100")
               + linhas("select 'V', ID_CUPOM_ITEM, ID_VENDEDORCONSIGNADO_ITEM from VENDEDORCONSIG_ITEM_CUPOM where ID_CUPOM = 100");
    }
};

// ---------------------------------------------------------------------- receipt items

TEST_F(VendasTest, DeletingAnItemRenumbersTheRestWithGroupsDifalRowsAndLinks)
{
    cupomDeTresItens();
    // The arguments are item, receipt and company. Item 2 is taken from the middle so that a gap
    // is left to close.
    ASSERT_TRUE(DMClient->ExcluirRegCupomItem(2, 100, 1));
    // Item 3 becomes item 2 and keeps product 3. Group 20 goes with the deleted item, while group
    // 30, the DIFAL row and the link now point at item 2.
    EXPECT_EQ(estadoDosItens(), QStringList({"I|1|1", "I|2|3", "G|1|10", "G|2|30", "D|2|3", "V|2|7"}));
    EXPECT_EQ(DMClient->SelecionaCupomItemMax(100), 2);
    // Exactly one deletion is logged, with the values the item had before it went; the renumbering
    // adds no deletion rows of its own.
    EXPECT_EQ(linhas("select TABELA, CAMPOS from LOG where ACAO = 'D'"),
              QStringList({"Cupom Item|ID=2 | IDCUPOM=100 | ID_PRODUTO=2 | QUANTIDADE=2,5 | PRECO=10"}));
    ASSERT_TRUE(DMClient->SelecionaCupomGrupo(100, 1));
    EXPECT_EQ(DMClient->cdsCupomItem_GrupoSel->RecordCount(), 2);
    // Searching by group 30 finds the row under its new item number, and quantity 3 is that of
    // product 3, so the join follows the renumbered item.
    ASSERT_TRUE(DMClient->SelecionaCupomGrupoIDCupom(100, 1, 30));
    EXPECT_EQ(DMClient->cdsCupomItem_GrupoRel->FieldByName("IDCUPOMITEM").AsInteger(), 2);
    EXPECT_EQ(campo(DMClient->cdsCupomItem_GrupoRel, "QUANTIDADE"), Money(3));
    EXPECT_EQ(DMClient->cdsCupomItem_GrupoRel->FieldByName("DESCRICAOECF").AsString(), "PRODUTO 3");
    EXPECT_TRUE(dialogs->shown.empty());
    // Renumbering again changes nothing; a missing item is false without a message.
    EXPECT_TRUE(DMClient->AjustarIDdoItem(100));
    EXPECT_FALSE(DMClient->ExcluirRegCupomItem(9, 100, 1));
    // A receipt without items answers false, whereas one whose numbers are already consecutive
    // answers true above.
    EXPECT_FALSE(DMClient->AjustarIDdoItem(999));
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_EQ(estadoDosItens(), QStringList({"I|1|1", "I|2|3", "G|1|10", "G|2|30", "D|2|3", "V|2|7"}));
}

// Deletion, audit row and renumbering stand or fall together. The failure is provoked at two
// points of the renumbering and then at the deletion itself, and each time the state must equal
// the snapshot taken first.
TEST_F(VendasTest, AFailureWhileRenumberingLeavesItemsGroupsAndLinksAsBefore)
{
    cupomDeTresItens();
    const QStringList antes = estadoDosItens();
    // The item's own update, and the move of its consignment link.
    for (const auto& [tabela, quando] : {std::pair{"CUPOMITEM", "BEFORE UPDATE"}, std::pair{"VENDEDORCONSIG_ITEM_CUPOM", "BEFORE UPDATE"}}) {
        SCOPED_TRACE(tabela);
        // BEFORE UPDATE lets the deletion pass and stops the renumbering that follows, so the
        // already deleted item has to be brought back.
        recusa(QString::fromLatin1(tabela), QString::fromLatin1(quando));
        // Without this the message of the first pass would satisfy the check in the second.
        dialogs->clear();
        EXPECT_FALSE(DMClient->ExcluirRegCupomItem(2, 100, 1));
        EXPECT_TRUE(dialogs->sawText("Erro SQL \"Auxiliar Excluir Item Cupom\":"));
        EXPECT_EQ(estadoDosItens(), antes);
        EXPECT_EQ(logs("Cupom Item"), 0);
        // The failed call must also end its transaction; one left open would take in the
        // statements of the next pass.
        EXPECT_FALSE(TTransacao::Ativa(DMServer->Conexao()));
        // If the refusal on CUPOMITEM stayed, the second pass would stop there again and never
        // test the move of the link.
        liberaRecusa();
    }
    // A refused deletion itself: the reconcile handler's message, nothing changed.
    recusa("CUPOMITEM", "BEFORE DELETE");
    dialogs->clear();
    EXPECT_FALSE(DMClient->ExcluirRegCupomItem(2, 100, 1));
    // The message differs from the one in the loop, because here the deletion is refused while the
    // dataset applies its changes, before any renumbering.
    EXPECT_TRUE(dialogs->sawText("Ocorreu um erro ao gravar registro"));
    EXPECT_EQ(estadoDosItens(), antes);
    EXPECT_EQ(logs("Cupom Item"), 0);
}

// The caller computes the next number as maximum plus one; the database key is what stops two
// items from sharing it.
TEST_F(VendasTest, NewItemsTakeTheHighestNumberPlusOneAndTheKeyRefusesADuplicate)
{
    produto(1, "1", "1", "2");
    cupom(100);
    // An empty receipt gives 0 rather than a failure, so the first item gets 0 + 1 = 1.
    EXPECT_EQ(DMClient->SelecionaCupomItemMax(100), 0);
    // Inserts an item through the dataset, as the application's data layer does, instead of raw
    // SQL. The result is the number of rows that could not be applied, so 0 means stored.
    auto novo = [&](int numero) {
        TClientDataSet& ds = *DMClient->cdsCupomItem;
        // Selecting the receipt's items again for each call starts from what is stored, not from
        // the rows of the previous call.
        DMClient->SelecionaCupomItemID_Cupom(100);
        ds.Append();
        ds.FieldByName("ID").SetAsInteger(numero);
        ds.FieldByName("IDCUPOM").SetAsInteger(100);
        ds.FieldByName("ID_EMPRESA").SetAsInteger(1);
        ds.FieldByName("ID_PRODUTO").SetAsInteger(1);
        ds.FieldByName("ID_CFOP").SetAsString("5.102");
        ds.Post();
        return ds.ApplyUpdates(0);
    };
    // The maximum is read again for each item: 0 + 1 gives item 1, then 1 + 1 gives item 2.
    EXPECT_EQ(novo(DMClient->SelecionaCupomItemMax(100) + 1), 0);
    EXPECT_EQ(novo(DMClient->SelecionaCupomItemMax(100) + 1), 0);
    EXPECT_EQ(DMClient->SelecionaCupomItemMax(100), 2);
    EXPECT_TRUE(dialogs->shown.empty());
    // Number 2 is already taken on receipt 100, so the insert is refused and the count below stays
    // at 2.
    EXPECT_NE(novo(2), 0);
    EXPECT_TRUE(dialogs->sawText("Ocorreu um erro ao gravar registro"));
    EXPECT_EQ(inteiro("select count(*) from CUPOMITEM"), 2);
}

TEST_F(VendasTest, TheItemListShowsEveryItemWithItsCalculatedFields)
{
    produto(1, "789", "1", "2");
    // The list in braces names the companies that get a stock row.
    produto(2, "790", "1", "2", {2});  // no stock row in company 1
    cupom(100);
    // quantity, price, discount, surcharge, total, shipped -> xSubTotal, xPrecoMascara, xSaldoExpedir
    item(100, 1, 1, "2", "10", 1, ", VALORDESCONTO, VALORACRESCIMO, QTDE_EXPEDIDO", ", 1, 5, 1");
    // 2 x 10.25 + 0.5 = 21, and 21 / 2 = 10.5 per unit. No shipped quantity is given, so the whole
    // 2 is still to ship.
    item(100, 2, 1, "2", "10.25", 1, ", VALORDESCONTO, VALORACRESCIMO", ", 0, 0.5");
    // With quantity 0 the subtotal cannot come from quantity x price, which would give 0. It is
    // VALORTOTAL less the discount, 10.555 - 0.01 = 10.545, expected to cents as 10.55. The unit
    // price is 0, as there is nothing to divide by.
    item(100, 3, 2, "0", "10", 1, ", VALORDESCONTO, VALORTOTAL", ", 0.01, 10.555");
    // A negative quantity leaves the subtotal null instead of showing a negative amount, while the
    // balance to ship is still computed: -1 - 0 = -1.
    item(100, 4, 1, "-1", "10", 1, ", VALORDESCONTO", ", 0");
    ASSERT_TRUE(DMClient->SelecionaCupomItem(100));
    TClientDataSet* ds = DMClient->cdsCupomItemRel;
    ASSERT_EQ(ds->RecordCount(), 4);
    // A null `sub` means the field itself must be NULL, which is not the same as an amount of 0.
    struct Caso { const char* sub; const char* preco; const char* saldo; };
    // The first item's discount and surcharge both count: 2 x 10 - 1 + 5.
    const Caso casos[] = {{"24", "12", "1"}, {"21", "10.5", "2"}, {"10.55", "0", "0"}, {nullptr, "0", "-1"}};
    ds->First();
    // Relies on the list coming back in item order, since the cases are matched to the rows by
    // position.
    for (const Caso& c : casos) {
        SCOPED_TRACE(ds->RecNo());
        if (c.sub) EXPECT_EQ(campo(ds, "xSubTotal"), m(c.sub));
        else EXPECT_TRUE(ds->FieldByName("xSubTotal").IsNull());
        EXPECT_EQ(campo(ds, "xPrecoMascara"), m(c.preco));
        EXPECT_EQ(campo(ds, "xSaldoExpedir"), m(c.saldo));
        ds->Next();
    }
    ds->First();
    EXPECT_EQ(ds->FieldByName("DESCRICAOECF").AsString(), "PRODUTO 1");
    EXPECT_EQ(ds->FieldByName("CODBAR").AsString(), "789");
    EXPECT_EQ(ds->FieldByName("SETOR").AsString(), "Geral");
    // The third row is product 2, which has no stock row in company 1: its sector is null, yet the
    // item stays in the list with its description.
    ds->SetRecNo(3);
    EXPECT_TRUE(ds->FieldByName("SETOR").IsNull());
    EXPECT_EQ(ds->FieldByName("DESCRICAOECF").AsString(), "PRODUTO 2");
    // The "S" switches the same DESCRICAOECF field to the product's long description.
    ASSERT_TRUE(DMClient->SelecionaCupomItem(100, "S"));
    EXPECT_EQ(DMClient->cdsCupomItemRel->FieldByName("DESCRICAOECF").AsString(), "PRODUTO 1 LONGO");
}

TEST_F(VendasTest, HighestReceiptSpansCompaniesAndCostCorrectionTakesTheProductsCost)
{
    empresa(2);
    cadastrosDaEmpresa(2);
    produto(1, "1", "3.75", "9", {1, 2});
    // The two companies get different costs, so a lookup that ignored the company could be
    // noticed: receipt 7 must take 3.75, not 4.5.
    db->Exec("UPDATE PRODUTOESTOQUE SET PRCUSTO = 4.5 WHERE ID_EMPRESA = 2");
    cupom(7);
    cupom(9, 2);
    item(7, 1, 1, "1", "9");
    // Receipt 9 belongs to company 2 and still counts, so receipt numbers form one sequence over
    // all companies.
    EXPECT_EQ(DMClient->SelecionaMaxCupomFiscal(), 9);
    EXPECT_EQ(DMClient->SelecionaCupomItemMax(9), 0);
    ASSERT_TRUE(DMClient->AcertarPrCustoCupom(7, 1));
    EXPECT_EQ(dinheiro(valor("select PRECOCUSTO from CUPOMITEM where IDCUPOM = 7")), m("3.75"));
    ASSERT_TRUE(DMClient->ExpedirItemCupom(7, 1, 1, Money(2)));
    // Set before closing, because FecharExpedicaoCupom records this user in ID_USER_EXP along with
    // the status OK.
    DMClient->IDUsuario = 1;
    ASSERT_TRUE(DMClient->FecharExpedicaoCupom(7, 1));
    EXPECT_EQ(linhas("select EXPEDICAO, ID_USER_EXP from CUPOMFISCAL where IDCUPOM = 7"), QStringList({"OK|1"}));
    // Closing the shipment leaves the quantity recorded by ExpedirItemCupom as it was.
    EXPECT_EQ(inteiro("select QTDE_EXPEDIDO from CUPOMITEM where IDCUPOM = 7"), 2);
}

// The cost correction writes every item's cost or none: each update failed in turn leaves the
// receipt's costs as they were, says so once and answers false.
TEST_F(VendasTest, ACostCorrectionThatFailsAtAnyItemChangesNoItem)
{
    produto(1, "1", "3.75", "9");
    produto(2, "2", "4.25", "9");
    cupom(7);
    item(7, 1, 1, "1", "9");
    item(7, 2, 2, "1", "9");
    // Cost 1 differs from both product costs, 3.75 and 4.25, so counting the items still at 1
    // shows how many were left alone.
    db->Exec("UPDATE CUPOMITEM SET PRECOCUSTO = 1");
    korva::test::FalhaNaEscrita falha([] { return DMServer->Conexao(); });
    // Declared outside the action so that the answer of the last run, the one without a failure,
    // can be read after the loop.
    bool acertou = false;
    // Repeats the action with a different write failing each time, runs the check after each
    // failure, and ends with a run that succeeds. It returns the number of writes, which is why
    // the checks after it see the corrected costs.
    const long long escritas = korva::test::CadaEscrita(
        falha,
        [&] {
            dialogs->clear();
            acertou = DMClient->AcertarPrCustoCupom(7, 1);
        },
        [&](long long, const QStringList& mudaram) {
            // `mudaram` lists what differs in the database after the failed run; it is printed to
            // show what was left behind.
            EXPECT_TRUE(mudaram.isEmpty()) << mudaram.join(',').toStdString();
            EXPECT_FALSE(acertou);
            EXPECT_EQ(inteiro("select count(*) from CUPOMITEM where PRECOCUSTO = 1"), 2);
            EXPECT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join('|').toStdString();
        });
    // One write for each of the two items, so a failure at the second has a first write to undo.
    EXPECT_EQ(escritas, 2);
    EXPECT_TRUE(acertou);
    EXPECT_EQ(dinheiro(valor("select PRECOCUSTO from CUPOMITEM where ID = 1")), m("3.75"));
    EXPECT_EQ(dinheiro(valor("select PRECOCUSTO from CUPOMITEM where ID = 2")), m("4.25"));
}

// ---------------------------------------------------------------------- payment lines

TEST_F(VendasTest, PaymentLineDeletionsAreAllOrNothingWithOneAuditRowPerAppliedLine)
{
    cupom(100);
    db->Exec({"INSERT INTO ORDEMSERVICO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_VENDEDOR, ID_CFOP, ID_USUARIO, DATA, HORA) "
              "VALUES (200, 1, 1, 900, 1, '5.102', 1, '2026-05-12', '10:00:00')",
              "INSERT INTO ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA) "
              "VALUES (300, 1, 1, 900, 900, 1, '5.102', 1, 1, '2026-05-12', '10:00:00')"});
    // Three lines per document, so that a refusal of the last one leaves two earlier deletions to
    // take back.
    for (int i = 1; i <= 3; ++i) {
        pagamento(100, 1, QStringLiteral("10.5"));
        // The quote's payment lines have no company column, unlike those of receipts and service
        // orders.
        db->Exec({"INSERT INTO OSPAGAMENTO (IDOS, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) VALUES (200, 1, 2, 7, '2026-05-12')",
                  "INSERT INTO ORCAMENTO_PAGAMENTO (ID_ORCAMENTO, ID_TIPOPAGAMENTO, VALOR, DATA) VALUES (300, 1, 5, '2026-05-12')"});
    }
    // One row per document type, so the same sequence runs on three tables. `primeiroTexto` holds
    // the audit text after the ID, because the ID is known only at run time.
    struct Caso {
        const char* tabela;
        const char* tabelaLog;
        std::function<bool()> exclui;
        const char* primeiroTexto;
    };
    // Receipts and service orders are deleted through DMClient, quotes through DMClient2. The
    // amounts differ per table, and 10.5 also checks the decimal comma.
    const Caso casos[] = {
        {"CUPOMPAGAMENTO", "Cupom Pagamentos", [] { return DMClient->ExcluirRegCupomPagamentos(100, 1); },
         " | IDCUPOM=100 | ID_TIPOPAGAMENTO=1 | DATA=12/05/2026 | VALOR=10,5"},
        {"OSPAGAMENTO", "OS Pagamentos", [] { return DMClient->ExcluirRegOSPagamentos(200, 1); },
         " | IDOS=200 | ID_TIPOPAGAMENTO=2 | DATA=12/05/2026 | VALOR=7"},
        {"ORCAMENTO_PAGAMENTO", "Orçamento Pagamentos", [] { return DMClient2->ExcluirRegOrcamentoPagamentos(300, 1); },
         " | ID_ORCAMENTO=300 | ID_TIPOPAGAMENTO=1 | DATA=12/05/2026 | VALOR=5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabela);
        const QString tabela = QString::fromLatin1(c.tabela);
        // The audit label can contain accented letters, as in the quote's, so it is decoded as
        // UTF-8; the table names are plain ASCII.
        const QString tabelaLog = QString::fromUtf8(c.tabelaLog);
        // The last line refuses: no line is deleted, no audit row written.
        recusa(tabela, "BEFORE DELETE",
               QStringLiteral("OLD.ID = %1").arg(inteiro(QStringLiteral("select max(ID) from %1").arg(tabela))));
        dialogs->clear();
        EXPECT_FALSE(c.exclui());
        EXPECT_TRUE(dialogs->sawText("Ocorreu um erro ao gravar registro"));
        // The trigger refuses the highest ID alone, so deletions kept line by line would leave
        // fewer than 3 rows here.
        EXPECT_EQ(inteiro(QStringLiteral("select count(*) from %1").arg(tabela)), 3);
        EXPECT_EQ(logs(tabelaLog), 0);
        liberaRecusa();
        dialogs->clear();
        // Read before the deletion, as the table is empty afterwards.
        const int primeiro = inteiro(QStringLiteral("select min(ID) from %1").arg(tabela));
        EXPECT_TRUE(c.exclui());
        EXPECT_EQ(inteiro(QStringLiteral("select count(*) from %1").arg(tabela)), 0);
        // Three and not more: the refused attempt above must not have left any audit row.
        EXPECT_EQ(logs(tabelaLog), 3);
        // contains() looks for an equal list entry, so the whole audit text must match, including
        // the date as day/month/year.
        EXPECT_TRUE(linhas(QStringLiteral("select CAMPOS from LOG where TABELA = '%1'").arg(tabelaLog))
                        .contains(QStringLiteral("ID=%1").arg(primeiro) + QString::fromLatin1(c.primeiroTexto)));
        // Nothing left: false without a message.
        EXPECT_FALSE(c.exclui());
        // The dialogs were last cleared before the successful deletion, so this covers that call
        // as well as the empty one.
        EXPECT_TRUE(dialogs->shown.empty());
    }
}

// ---------------------------------------------------------------------- quotes and service orders

TEST_F(VendasTest, QuoteItemsTakeTheSurchargeFirstAndKeepTheRatesExactAmount)
{
    // price, discount rate, surcharge rate, quantity -> xSubTotal
    struct Caso { const char* preco; const char* desconto; const char* acrescimo; int qtd; const char* sub; };
    // Both rates are percentages of the gross amount and do not compound: in the last case one
    // after the other would give 20 x 1.2 x 0.95 = 22.80 instead of 23. The fractions of a cent
    // show whether a unit amount was rounded before being multiplied.
    const Caso casos[] = {
        {"9.99", "10", "0", 3, "26.973"},     // 3 x (9.99 - 0.999), not 3 x (9.99 - 1.00)
        {"0.05", "10", "0", 2, "0.09"},       // 0.005 of discount per unit is kept
        {"0.05", "0", "10", 2, "0.11"},
        {"19.99", "0", "0", 4, "79.96"},
        {"9.99", "3.33", "0", 100, "965.7333"},  // 965.73, not 100 x 9.66 = 966.00
        {"10.00", "5", "20", 2, "23"},        // both rates: 20,00 - 5 % (1,00) + 20 % (4,00)
    };
    produto(1, "1", "1", "2");
    db->Exec("INSERT INTO ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA) "
             "VALUES (300, 1, 1, 900, 900, 1, '5.102', 1, 1, '2026-05-12', '10:00:00')");
    // Numbers the items from 1 and ends as their count, 6, which is also the expected highest item
    // number.
    int n = 0;
    for (const Caso& c : casos)
        db->Exec(QStringLiteral("INSERT INTO ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO, TAXADESCONTO, TAXAACRESCIMO) "
                                "VALUES (%1, 300, 1, %2, %3, %4, %5)")
                     .arg(++n).arg(c.qtd).arg(c.preco, c.desconto, c.acrescimo));
    EXPECT_EQ(DMClient2->SelecionaOrcamentoItemMax(300), n);
    EXPECT_EQ(DMClient2->SelecionaOrcamentoItemMax(301), 0);
    ASSERT_TRUE(DMClient2->SelecionaOrcamentoItem(300));
    TClientDataSet* ds = DMClient2->cdsOrcamentoItemRel;
    // The selection leaves the cursor on the first item, and the rows are expected in item order,
    // matching the cases.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.preco);
        EXPECT_EQ(campo(ds, "xSubTotal"), m(c.sub));
        ds->Next();
    }
    // Here the third argument, the discount rate, is zero and the fourth is the surcharge: 29.97 +
    // 3.33 % of it (0.998001) = 30.968001, held as 30.968. Swapping the two rates would subtract
    // instead.
    EXPECT_EQ(TDMClient2::SubTotalItemOrcamento(m("9.99"), Money(3), Money(), m("3.33")), m("30.968"));

    // The date is moved out of May 2026 so the two calls below differ: with the last argument
    // false the period is ignored and the quote is found, with true nothing is left and the answer
    // is false. The commission is 2.5 % of 80 = 2.
    db->Exec("UPDATE ORCAMENTO SET TOTALBRUTO = 80, TOTALLIQUIDO = 80, COMISSAO = 2.5, DATA = '2024-01-01' WHERE ID = 300");
    ASSERT_TRUE(DMClient2->RelOrcamento(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment(" and O.ID_EMPRESA = ?", {1}), false));
    EXPECT_EQ(DMClient2->cdsOrcamentoRel->FieldByName("NomeDizimista").AsString(), "CLIENTE 1");
    EXPECT_EQ(DMClient2->cdsOrcamentoRel->FieldByName("xFechado").AsString(), QString::fromUtf8("Não"));
    EXPECT_EQ(campo(DMClient2->cdsOrcamentoRel, "xCalculoComissao"), Money(2));
    EXPECT_FALSE(DMClient2->RelOrcamento(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment(), true));

    // Deleting a quote item writes its audit row; a missing one says so.
    ASSERT_TRUE(DMClient2->ExcluirRegOrcamentoItem(1, 300, 1));
    EXPECT_EQ(linhas("select CAMPOS from LOG where ACAO = 'D'"),
              QStringList({"ID=1 | ID_ORCAMENTO=300 | ID_PRODUTO=1 | QUANTIDADE=3 | PRECO=9,99"}));
    // Unlike a missing receipt or service order item, which is refused silently, a missing quote
    // item shows a message.
    EXPECT_FALSE(DMClient2->ExcluirRegOrcamentoItem(1, 300, 1));
    EXPECT_EQ(dialogs->lastText(), QString::fromUtf8("Erro Faltal : Item Orçamento não encontrado, contato o Administrador do Sistema."));
}

// A quote or service order whose client, payment form, salesperson or user row is gone
// stays in its list and in the period's sums, with that name empty.
TEST_F(VendasTest, DocumentsWhoseOptionalRowsAreGoneStayInTheListsAndSums)
{
    // Quote 310 has all its related rows; quote 311 and order 210 refer to client 777, form 778,
    // salesperson 779 and user 780, none of which is registered. An inner join to any of these
    // would drop them.
    db->Exec({"INSERT INTO ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, "
              "DATA, HORA, TOTALBRUTO, TOTALLIQUIDO) VALUES (310, 1, 1, 900, 900, 1, '5.102', 1, 1, '2026-05-12', '10:00:00', 50, 50)",
              "INSERT INTO ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, "
              "DATA, HORA, TOTALBRUTO, TOTALLIQUIDO) VALUES (311, 1, 777, 778, 900, 779, '5.102', 780, 1, '2026-05-13', '10:00:00', 70, 70)",
              "INSERT INTO ORDEMSERVICO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_VENDEDOR, ID_CFOP, ID_USUARIO, DATA, HORA, "
              "TOTALBRUTO, TOTALLIQUIDO) VALUES (210, 1, 777, 778, 779, '5.102', 780, '2026-05-12', '10:00:00', 30, 30)"});
    const QDate de(2026, 5, 1), ate(2026, 5, 31);
    ASSERT_TRUE(DMClient2->RelOrcamento(de, ate, SqlFragment(" and O.ID_EMPRESA = ?", {1}), true));
    EXPECT_EQ(DMClient2->cdsOrcamentoRel->RecordCount(), 2);
    // Moves to the quote with the unregistered client, whose name must read as empty text.
    ASSERT_TRUE(DMClient2->cdsOrcamentoRel->Locate("ID", 311));
    EXPECT_EQ(DMClient2->cdsOrcamentoRel->FieldByName("NomeDizimista").AsString(), "");
    // Fills the same cdsOrcamentoRel as RelOrcamento, but takes the ordering as a separate
    // fragment after the condition.
    ASSERT_TRUE(DMClient2->RelOrcamentoRelatorio(de, ate, SqlFragment(), SqlFragment(" order by O.ID")));
    EXPECT_EQ(DMClient2->cdsOrcamentoRel->RecordCount(), 2);
    ASSERT_TRUE(DMClient2->SomatorioPeriodoOrcamento(de, ate, SqlFragment()));
    // 50 + 70 = 120, so the quote without its related rows is in the sum too.
    EXPECT_EQ(campo(DMClient2->sds_Exec_2Camadas, "TOTALLIQUIDO"), Money(120));
    ASSERT_TRUE(DMClient2->RelOrdemServico(de, ate, SqlFragment(" and OS.ID_EMPRESA = ?", {1}), true));
    EXPECT_EQ(DMClient2->cdsOrdemServicoRel->RecordCount(), 1);
}

TEST_F(VendasTest, TheServiceOrdersPerPaymentFormAddUpToTheirNetTotals)
{
    produto(1, "1", "1", "2");
    // Order 210: items 60 + 40, a global discount of 10; order 211: one item of 25.
    db->Exec({"INSERT INTO ORDEMSERVICO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_VENDEDOR, ID_CFOP, ID_USUARIO, DATA, HORA, "
              "TOTALBRUTO, DESCONTO, TOTALLIQUIDO) VALUES (210, 1, 1, 900, 1, '5.102', 1, '2026-05-12', '10:00:00', 100, 10, 90)",
              "INSERT INTO ORDEMSERVICO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_VENDEDOR, ID_CFOP, ID_USUARIO, DATA, HORA, "
              "TOTALBRUTO, DESCONTO, TOTALLIQUIDO) VALUES (211, 1, 1, 900, 1, '5.102', 1, '2026-05-13', '10:00:00', 25, 0, 25)",
              "INSERT INTO ORDEMSERVICOITEM (ID, IDOS, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, VALORTOTAL) "
              "VALUES (1, 210, 1, 1, 1, 60, 60)",
              "INSERT INTO ORDEMSERVICOITEM (ID, IDOS, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, VALORTOTAL) "
              "VALUES (2, 210, 1, 1, 1, 40, 40)",
              "INSERT INTO ORDEMSERVICOITEM (ID, IDOS, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, VALORTOTAL) "
              "VALUES (1, 211, 1, 1, 1, 25, 25)"});
    const QDate de(2026, 5, 1), ate(2026, 5, 31);
    // Shared by the list and the per-form query, so both totals cover the same orders.
    const SqlFragment daEmpresa(" and OS.ID_EMPRESA = ?", {1});
    ASSERT_TRUE(DMClient2->RelOrdemServico(de, ate, daEmpresa, true));
    Money liquido;
    TClientDataSet* lista = DMClient2->cdsOrdemServicoRel;
    for (lista->First(); !lista->Eof(); lista->Next()) liquido += campo(lista, "TOTALLIQUIDO");
    // The nets are 90 + 25 = 115. This is an ASSERT because the per-form amount is compared with
    // this sum.
    ASSERT_EQ(liquido, Money(115));
    // Order 210 has two items, so joining the items would count its net twice (205), and adding up
    // the items would miss the global discount (125).
    ASSERT_TRUE(DMClient2->SelecionaOSPagamentosPeriodo(de, ate, daEmpresa, true));
    // The result lands in a dataset of DMClient although the method belongs to DMClient2.
    TClientDataSet* porForma = DMClient->sds_Con_2Camadas;
    ASSERT_EQ(porForma->RecordCount(), 1);
    EXPECT_EQ(porForma->FieldByName("DESCRICAO").AsString(), "A VISTA");
    EXPECT_EQ(campo(porForma, "VALORPAGTO"), liquido);
}

TEST_F(VendasTest, AServiceOrderItemsSubtotalTakesItsDiscountAndItsSurchargeTogether)
{
    // 3 at 10: 30, less the discount of 2, plus the surcharge of 1.50.
    produto(1, "1", "1", "2");
    db->Exec({"INSERT INTO ORDEMSERVICO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_VENDEDOR, ID_CFOP, ID_USUARIO, DATA, HORA, "
              "TOTALBRUTO, TOTALLIQUIDO, COMISSAO) VALUES (201, 1, 1, 900, 1, '5.102', 1, '2026-05-12', '10:00:00', 29.5, 29.5, 0)",
              "INSERT INTO ORDEMSERVICOITEM (ID, IDOS, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, VALORDESCONTO, "
              "VALORACRESCIMO) VALUES (1, 201, 1, 1, 3, 10, 4, 2, 1.5)"});
    ASSERT_TRUE(DMClient2->SelecionaOrdemServicoItem(201));
    // Both amounts must count: without the surcharge it would be 28, without the discount 31.5.
    EXPECT_EQ(campo(DMClient2->cdsOrdemServicoItemRel, "xSubTotal"), m("29.5"));
}

TEST_F(VendasTest, ServiceOrderListMarginAndItemSubTotals)
{
    produto(1, "1", "1", "2");
    // net over the items' cost -> xMargemOS
    db->Exec({"INSERT INTO ORDEMSERVICO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_VENDEDOR, ID_CFOP, ID_USUARIO, DATA, HORA, "
              "TOTALBRUTO, TOTALLIQUIDO, COMISSAO, VALIDADO) VALUES (200, 1, 1, 900, 1, '5.102', 1, '2026-05-12', '10:00:00', 0, 0, 5, 'S')",
              "INSERT INTO ORDEMSERVICO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_VENDEDOR, ID_CFOP, ID_USUARIO, DATA, HORA, "
              "TOTALBRUTO, DESCONTO, TOTALLIQUIDO, COMISSAO) VALUES (201, 1, 1, 900, 1, '5.102', 1, '2025-01-02', '10:00:00', 200, 20, 180, 5)",
              "INSERT INTO ORDEMSERVICOITEM (ID, IDOS, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, VALORDESCONTO, "
              "VALORACRESCIMO) VALUES (1, 201, 1, 1, 3, 10, 4, 2, 0)",
              "INSERT INTO ORDEMSERVICOITEM (ID, IDOS, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, VALORDESCONTO, "
              "VALORACRESCIMO) VALUES (2, 201, 1, 1, 3, 10, 6, 0, 1.5)"});
    // The false leaves the period out, so order 201 of January 2025 is listed too.
    ASSERT_TRUE(DMClient2->RelOrdemServico(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment(" and OS.ID_EMPRESA = ?", {1}), false));
    TClientDataSet* ds = DMClient2->cdsOrdemServicoRel;
    ASSERT_EQ(ds->RecordCount(), 2);
    ASSERT_TRUE(ds->Locate("ID", 200));
    // Order 200 has no items and therefore no cost; the margin is then 0 instead of a division by
    // zero.
    EXPECT_EQ(campo(ds, "xMargemOS"), Money());
    EXPECT_EQ(ds->FieldByName("xFechado").AsString(), "Sim");
    EXPECT_EQ(ds->FieldByName("NOMEVENDEDOR").AsString(), "ANA 1");
    ASSERT_TRUE(ds->Locate("ID", 201));
    // Cost 3 x 4 + 3 x 6 = 30, not the gross 200; sold for 180: 500 % over the cost.
    EXPECT_EQ(campo(ds, "xTotalCusto"), Money(30));
    // 180 / 30 x 100 - 100 = 500.
    EXPECT_EQ(campo(ds, "xMargemOS"), Money(500));
    // The commission is taken on the net: 5 % of 180 = 9, not 5 % of the gross 200.
    EXPECT_EQ(campo(ds, "xCalculoComissao"), Money(9));
    EXPECT_EQ(ds->FieldByName("xFechado").AsString(), QString::fromUtf8("Não"));
    // With the period: only the order of May.
    ASSERT_TRUE(DMClient2->RelOrdemServico(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment(), true));
    EXPECT_EQ(ds->RecordCount(), 1);

    ASSERT_TRUE(DMClient2->SelecionaOrdemServicoItem(201));
    EXPECT_EQ(campo(DMClient2->cdsOrdemServicoItemRel, "xSubTotal"), Money(28));
    DMClient2->cdsOrdemServicoItemRel->Next();
    // The second item has a surcharge and no discount: 3 x 10 + 1.5 = 31.5.
    EXPECT_EQ(campo(DMClient2->cdsOrdemServicoItemRel, "xSubTotal"), m("31.5"));
    EXPECT_EQ(DMClient2->SelecionaOrdemServicoItemMax(201), 2);
    ASSERT_TRUE(DMClient2->DefinirItemComoRevisao(2, 201, 1, 1));
    EXPECT_EQ(inteiro("select TIPOITEM from ORDEMSERVICOITEM where ID = 2"), 2);
    ASSERT_TRUE(DMClient2->ExcluirRegOrdemServicoItem(1, 201, 1));
    EXPECT_EQ(linhas("select TABELA, CAMPOS from LOG where ACAO = 'D'"),
              QStringList({"Ordem de Servico Item|ID=1 | IDOS=201 | ID_PRODUTO=1 | QUANTIDADE=3 | PRECO=10"}));
    EXPECT_FALSE(DMClient2->ExcluirRegOrdemServicoItem(1, 201, 1));
    EXPECT_TRUE(dialogs->shown.empty());
}

// ---------------------------------------------------------------------- reports and checks

TEST_F(VendasTest, ReceiptListCountsEachReceiptOnceWithItsCostAndTexts)
{
    // SetUp has already given salesperson 1 region 10; the table is emptied so that regions 10 and
    // 11 can be inserted below without a clash.
    db->Exec("DELETE FROM VENDEDOR_REGIAO");
    cadastrosDaEmpresa(2, true);  // a second company whose salesperson 1 has two regions
    db->Exec({"INSERT INTO VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) VALUES (10, 1, 1, 'CENTRO')",
              "INSERT INTO VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) VALUES (11, 1, 1, 'NORTE')"});
    produto(1, "1", "2.5", "10");
    // situation, shipping -> xStatusNFe, xExpedicao
    cupom(100, 1, 1, ", TOTALLIQUIDO, TOTALTROCA, NFE_SITUACAO, EXPEDICAO", ", 18, 2, 'A', 'S '");
    // Two items at 2 x 2.5 each make a cost of 10 and 4 pieces. With two regions on the
    // salesperson, a plain join would double both figures.
    item(100, 1, 1, "2", "5", 1, ", PRECOCUSTO", ", 2.5");
    item(100, 2, 1, "2", "5", 1, ", PRECOCUSTO", ", 2.5");
    // Without items there is no cost, and 'Q' is a situation that has no text, so this receipt
    // covers the empty results.
    cupom(101, 1, 1, ", TOTALLIQUIDO, NFE_SITUACAO, EXPEDICAO", ", 10, 'Q', 'OK'");  // no items
    cupom(102, 1, 2);  // salesperson without a region
    // The order refers to column positions in the report's SELECT, so adding or moving columns
    // there changes the sorting without any error.
    ASSERT_TRUE(DMClient->RelCupomRelatorio(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment(" and CU.ID_EMPRESA = ?", {1}),
                                            SqlFragment(" Order By 9, 1, 42 "), false));
    TClientDataSet* ds = DMClient->cdsCupomRel;
    // Receipt 102 too: its salesperson's having no region does not take the sale away.
    ASSERT_EQ(ds->RecordCount(), 3);
    EXPECT_TRUE(ds->Locate("IDCUPOM", 102));
    // Locate has moved the cursor to receipt 102, so the row checks must start again from the top.
    ds->First();
    EXPECT_EQ(ds->FieldByName("IDCUPOM").AsInteger(), 100);
    EXPECT_EQ(campo(ds, "TotalCusto"), Money(10));
    EXPECT_EQ(campo(ds, "QuantidadePecas"), Money(4));
    // The exchanged amount counts as sold: 20 / 10 x 100 - 100 = 100 %.
    EXPECT_EQ(campo(ds, "xMargemVendidaCupom"), Money(100));  // (18 + 2) / 10
    EXPECT_EQ(ds->FieldByName("xStatusNFe").AsString(), "Autorizada");
    // The stored value is "S" with a trailing blank, so it is trimmed before being translated.
    EXPECT_EQ(ds->FieldByName("xExpedicao").AsString(), "SIM");
    EXPECT_EQ(ds->FieldByName("NomeVendedor").AsString(), "ANA 1");
    ds->Next();
    EXPECT_EQ(campo(ds, "xMargemVendidaCupom"), Money());
    EXPECT_EQ(ds->FieldByName("xStatusNFe").AsString(), "");
    // OK is the status that FecharExpedicaoCupom writes when a shipment is closed.
    EXPECT_EQ(ds->FieldByName("xExpedicao").AsString(), "EXPEDIDO");
    // The region as the caller's condition, and the list without regions.
    ASSERT_TRUE(DMClient->RelCupomRelatorio(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment(" and vr.ID = ?", {11}),
                                            SqlFragment(), false));
    // A condition on the region narrows the list: receipts 100 and 101 remain, while 102 drops out
    // because its salesperson has none.
    EXPECT_EQ(ds->RecordCount(), 2);
    // Null dates go with the false that leaves the period out. RelCupom fills the same
    // cdsCupomRel, so `ds` now shows this list.
    ASSERT_TRUE(DMClient->RelCupom(QDate(), QDate(), SqlFragment(" and CU.ID_EMPRESA = ?", {1}), false));
    EXPECT_EQ(ds->RecordCount(), 3);
    EXPECT_EQ(campo(ds, "TotalCusto"), Money(10));

    // The last two pairs are the edges: an empty situation has no text, and a lower-case letter is
    // not taken for its capital.
    const std::pair<const char*, const char*> situacoes[] = {
        {"A", "Autorizada"}, {"R", "Rejeitada"}, {"I", "Integra txt"}, {"D", "Denegada"}, {"C", "Cancelada"},
        {"X", "Contingência"}, {"E", "Em Digitação"}, {"L", "Lote em Proc."}, {"N", "Inutilizada"}, {"", ""}, {"a", ""}};
    for (const auto& [letra, texto] : situacoes)
        EXPECT_EQ(TDMClient::TextoStatusNFe(QString::fromLatin1(letra)), QString::fromUtf8(texto)) << letra;
    EXPECT_EQ(TDMClient::TextoExpedicao(" N "), QString::fromUtf8("NÃO"));
    EXPECT_EQ(TDMClient::TextoExpedicao("X"), "");
}

// A receipt's cost is each item's quantity times its unit cost as stored, not a unit cost
// cut to cents first: both receipt lists agree, and so does the margin.
TEST_F(VendasTest, ReceiptCostMultipliesTheStoredUnitCostBeforeRounding)
{
    produto(1, "1", "0.4167", "1");
    cupom(130, 1, 1, ", TOTALBRUTO, TOTALLIQUIDO", ", 1000, 1000");
    // Cutting the unit cost to 0.42 first would give 420 instead of 416.70.
    item(130, 1, 1, "1000", "1", 1, ", PRECOCUSTO", ", 0.4167");  // 1.000 sweets at 0,4167
    const SqlFragment daEmpresa(" and CU.ID_EMPRESA = ?", {1});
    ASSERT_TRUE(DMClient->RelCupomRelatorio(QDate(2026, 5, 1), QDate(2026, 5, 31), daEmpresa, SqlFragment(), false));
    TClientDataSet* ds = DMClient->cdsCupomRel;
    ASSERT_TRUE(ds->Locate("IDCUPOM", 130));
    EXPECT_EQ(campo(ds, "TotalCusto"), m("416.70"));
    EXPECT_EQ(campo(ds, "QuantidadePecas"), Money(1000));
    EXPECT_EQ(ds->FieldByName("xMargemVendidaCupom").DisplayText(), "139,98 %");  // 1000 / 416,70 x 100 - 100
    ASSERT_TRUE(DMClient->RelCupom(QDate(), QDate(), daEmpresa, false));
    // RelCupom has refilled the dataset, so the receipt has to be located again.
    ASSERT_TRUE(ds->Locate("IDCUPOM", 130));
    EXPECT_EQ(campo(ds, "TotalCusto"), m("416.70"));
}

TEST_F(VendasTest, ASaleWhoseClientFormOrSalespersonIsGoneStaysInTheListsAndSums)
{
    // Client 8, payment form 901, user 77 and salesperson 9 are not registered; client 1 has
    // a city that is not registered either.
    db->Exec("UPDATE CLIENTE SET ID_MUNICIPIO = 987654 WHERE ID = 1 AND ID_EMPRESA = 1");
    cupom(120, 1, 1, ", TOTALBRUTO, TOTALLIQUIDO", ", 30, 30");
    cupom(121, 1, 9, ", TOTALBRUTO, TOTALLIQUIDO", ", 20, 20");
    // cupom() always writes client 1, form 900 and user 1, so the unregistered numbers are set
    // afterwards.
    db->Exec("UPDATE CUPOMFISCAL SET ID_CLIENTE = 8, ID_FORMAPAGAMENTO = 901, ID_USUARIO = 77 WHERE IDCUPOM = 121");
    pagamento(120, 1, "30");
    pagamento(121, 1, "20");
    const QDate de(2026, 5, 1), ate(2026, 5, 31);
    const SqlFragment daEmpresa(" and CU.ID_EMPRESA = ?", {1});
    TClientDataSet* ds = DMClient->cdsCupomRel;
    ASSERT_TRUE(DMClient->RelCupom(de, ate, daEmpresa, true));
    EXPECT_EQ(ds->RecordCount(), 2);
    ASSERT_TRUE(DMClient->RelCupomRelatorio(de, ate, daEmpresa, SqlFragment(" order by 1"), false));
    EXPECT_EQ(ds->RecordCount(), 2);
    ASSERT_TRUE(ds->Locate("IDCUPOM", 121));
    EXPECT_EQ(ds->FieldByName("NomeVendedor").AsString(), "");
    ASSERT_TRUE(DMClient->SomatorioPeriodoCupom(de, ate, daEmpresa));
    // 30 + 20 = 50: the receipt that has lost its related rows counts in full, as it does in the
    // payment sum below.
    EXPECT_EQ(campo(DMClient->sds_Con_2Camadas, "TOTALLIQUIDO"), Money(50));
    ASSERT_TRUE(DMClient->SelecionaCupomPagamentosPeriodo(de, ate, daEmpresa, true, false));
    EXPECT_EQ(campo(DMClient->sds_Con_2Camadas, "ValorPagto"), Money(50));
    // The client analysis lists the client whose city is not registered (its sales: closed receipts).
    db->Exec("UPDATE CUPOMFISCAL SET VALIDADO = 'S', PDV_CANCELADO = 'N', TIPO_OPERACAO = 'C'");
    db->Exec(korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, {120, 121}));
    // Restricted to client 1, so only receipt 120 counts; 121 now belongs to client 8.
    ASSERT_TRUE(DMClient2->SelecionarCupom_AnaliseClientePagto(SqlFragment(" and CU.ID_EMPRESA = ? and C.ID = ?", {1, 1})));
    EXPECT_EQ(campo(DMClient2->cdsCupomAnaliseCliente, "xSomaPagto"), Money(30));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

TEST_F(VendasTest, PaymentTotalsCountEachLineOnceWhateverTheRegions)
{
    // Together with region 10 from SetUp, salesperson 1 now has two regions, and a sum over a
    // plain join would give 60 for the 30 paid in cash.
    db->Exec("INSERT INTO VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) VALUES (11, 1, 1, 'NORTE')");
    // The receipt is dated in May but its cash day is 1 June, which lets the last argument of
    // SelecionaCupomPagamentosPeriodo be told apart.
    cupom(100, 1, 1, ", DT_CAIXA", ", '2026-06-01'");
    pagamento(100, 1, "30");
    pagamento(100, 2, "12.5");
    // Reads whichever query last filled sds_Con_2Camadas and leaves the cursor on the type found.
    // A missing type gives -1, which cannot be mistaken for a sum of 0.
    auto total = [&](const char* tipo) {
        TClientDataSet* ds = DMClient->sds_Con_2Camadas;
        return ds->Locate("DESCRICAO", QString::fromLatin1(tipo)) ? campo(ds, "ValorPagto") : Money(-1);
    };
    ASSERT_TRUE(DMClient->SelecionaCupomPagamentosPeriodoPorRegiao(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment(), true));
    EXPECT_EQ(total("DINHEIRO"), Money(30));
    EXPECT_EQ(total("CARTAO"), m("12.5"));
    ASSERT_TRUE(DMClient->SelecionaCupomPagamentosPeriodoPorRegiao(QDate(), QDate(), SqlFragment(" and vr.ID = ?", {11}), false));
    EXPECT_EQ(total("DINHEIRO"), Money(30));
    ASSERT_TRUE(DMClient->SelecionaCupomPagamentosPeriodo(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment(), true, false));
    EXPECT_EQ(total("DINHEIRO"), Money(30));
    // Reads the DINHEIRO row, where total() has just left the cursor.
    EXPECT_EQ(DMClient->sds_Con_2Camadas->FieldByName("SOMAR_CAIXA").AsString(), "S");
    // The cash-day date of the receipt is in June.
    EXPECT_FALSE(DMClient->SelecionaCupomPagamentosPeriodo(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment(), true, true));
    // With the period switched off the same receipt is found again, so the false above came from
    // the cash-day date alone.
    EXPECT_TRUE(DMClient->SelecionaCupomPagamentosPeriodo(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment(), false, true));
    // The client analysis bills the client's sales: the receipt closed.
    db->Exec("UPDATE CUPOMFISCAL SET VALIDADO = 'S', PDV_CANCELADO = 'N', TIPO_OPERACAO = 'C' WHERE IDCUPOM = 100");
    ASSERT_TRUE(DMClient2->SelecionarCupom_AnaliseClientePagto(SqlFragment(" and CU.ID_EMPRESA = ?", {1})));
    // One row for each payment type used on the receipt.
    EXPECT_EQ(DMClient2->cdsCupomAnaliseCliente->RecordCount(), 2);
    EXPECT_TRUE(DMClient2->cdsCupomAnaliseCliente->Locate("DESCRICAO", "DINHEIRO"));
    EXPECT_EQ(campo(DMClient2->cdsCupomAnaliseCliente, "xSomaPagto"), Money(30));
    // Street and number are joined into one field with a comma.
    EXPECT_EQ(DMClient2->cdsCupomAnaliseCliente->FieldByName("ENDERECO").AsString(), "Rua A,12");
    ASSERT_TRUE(DMClient2->SelecionarCupom_ResumoPagto(SqlFragment(" and CU.IDCUPOM = ?", {100})));
    EXPECT_EQ(DMClient2->cdsCupom_ResumoPagto->RecordCount(), 2);
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(VendasTest, SumsAndTurnover)
{
    produto(1, "1", "2", "10");
    // Closed receipt 100: 3 x 10 (2 off) and 1.5 x 10, a gross of 45 and a net of 43; open
    // receipt 101: 5.
    cupom(100, 1, 1, ", VALIDADO", ", 'S'");
    cupom(101, 1, 1, ", TOTALBRUTO, TOTALLIQUIDO", ", 5, 5");
    item(100, 1, 1, "3", "10", 1, ", PRECOCUSTO, VALORDESCONTO, VALORACRESCIMO", ", 2, 2, 0");
    item(100, 2, 1, "1.5", "10", 1, ", PRECOCUSTO, VALORDESCONTO, VALORACRESCIMO", ", 2, 0, 0");
    item(101, 1, 1, "1", "5", 1, ", PRECOCUSTO, VALORDESCONTO, VALORACRESCIMO", ", 2, 0, 0");
    // Receipt 100 was inserted without totals, so they are written from its items, which must
    // already exist at this point.
    db->Exec(korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, {100}));
    // The stock of 0 is what the closed receipt left.
    db->Exec(korva::test::EstoqueDepoisDosDocumentos());
    Money bruto, liquido, custo, pecas;
    // Starts at a value no count can have, so a call that left it unset would be noticed.
    double quantidade = -1;
    // No condition on the status, so the open receipt 101 is included: gross 45 + 5, net 43 + 5,
    // cost 6 + 3 + 2 = 11 and 3 + 1.5 + 1 = 5.5 pieces. The last figure counts the 2 receipts, not
    // their 3 items.
    ASSERT_TRUE(DMClient->PegaSomaCupom(SqlFragment(" and CU.ID_EMPRESA = ?", {1}), bruto, liquido, custo, pecas, quantidade));
    EXPECT_EQ(bruto, Money(50));
    EXPECT_EQ(liquido, Money(48));
    EXPECT_EQ(custo, Money(11));
    EXPECT_EQ(pecas, m("5.5"));
    EXPECT_EQ(quantidade, 2);
    // No matching receipt is a success with zeros, and the figures of the previous call must be
    // overwritten.
    ASSERT_TRUE(DMClient->PegaSomaCupom(SqlFragment(" and CU.IDCUPOM = ?", {999}), bruto, liquido, custo, pecas, quantidade));
    EXPECT_EQ(std::make_tuple(bruto, liquido, custo, pecas, quantidade), std::make_tuple(Money(), Money(), Money(), Money(), 0.0));
    EXPECT_TRUE(dialogs->shown.empty());
    // A failing first step is a failure (and the second does not run over it).
    EXPECT_FALSE(DMClient->PegaSomaCupom(SqlFragment(" and CU.NAO_EXISTE = 1"), bruto, liquido, custo, pecas, quantidade));
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Soma Valores - Cupom de Venda.\":"));

    Money qtd, vendaCusto, vendaLiquida;
    ASSERT_TRUE(DMClient->GiroSaidaProduto_Cupom(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment(" and CI.ID_PRODUTO = ?", {1}),
                                                 qtd, vendaCusto, vendaLiquida));
    // The turnover takes closed receipts alone: with the open receipt 101 it would be 5.5 pieces,
    // a cost of 11 and a net of 48.
    EXPECT_EQ(std::make_tuple(qtd, vendaCusto, vendaLiquida), std::make_tuple(m("4.5"), Money(9), Money(43)));
    // An item written without discount, surcharge or cost is still part of the turnover.
    item(100, 3, 1, "2", "10", 1, ", PRECOCUSTO, VALORDESCONTO, VALORACRESCIMO", ", null, null, null");
    // Totals and stock are brought up to date again, since an item was added after they were first
    // written.
    db->Exec(korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, {100}));
    db->Exec(korva::test::EstoqueDepoisDosDocumentos());
    ASSERT_TRUE(DMClient->GiroSaidaProduto_Cupom(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment(" and CI.ID_PRODUTO = ?", {1}),
                                                 qtd, vendaCusto, vendaLiquida));
    // The nulls count as zero: 4.5 + 2 = 6.5 pieces, the cost stays at 9 and the net grows by 2 x
    // 10 to 63. Left as null in the arithmetic, they would drop the item from the sums.
    EXPECT_EQ(std::make_tuple(qtd, vendaCusto, vendaLiquida), std::make_tuple(m("6.5"), Money(9), Money(63)));
    ASSERT_TRUE(DMClient->SomatorioPeriodoCupom(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment()));
    // Receipt 100 now 3 x 10 + 1.5 x 10 + 2 x 10 = 65, and receipt 101's 5.
    EXPECT_EQ(campo(DMClient->sds_Con_2Camadas, "TOTALBRUTO"), Money(70));
}

TEST_F(VendasTest, SalesChecksLookOnlyInTheCompany)
{
    empresa(2);
    cadastrosDaEmpresa(2);
    // Salesperson 1 exists in both companies, but this sale belongs to company 2.
    cupom(100, 2);
    // Company 1 is the one loaded, so the sale of its namesake in company 2 must not count.
    EXPECT_FALSE(DMClient->VendedorComVendas(1));
    EXPECT_TRUE(dialogs->shown.empty());
    cupom(101, 1);
    EXPECT_TRUE(DMClient->VendedorComVendas(1));
    EXPECT_EQ(dialogs->lastText(), QString::fromUtf8("Atenção...\nO Vendedor ja possui vendas cadastradas :\n(ANA 1)\n"
                                                     "O Vendedor não será excluida!"));
    EXPECT_FALSE(DMClient->VendedorComVendas(2));
    // Region 20 was created for company 2, and the name in the message, CENTRO 2, confirms which
    // region was looked up.
    EXPECT_TRUE(DMClient2->RegiaoComVendas(20));
    EXPECT_EQ(dialogs->lastText(), QString::fromUtf8("Atenção...\nA Região ja possui vendas cadastradas :\n(CENTRO 2)\n"
                                                     "A Regão não será excluida!"));
    // The messages of the two positive answers are removed so that the silence of the next call
    // can be checked.
    dialogs->clear();
    EXPECT_FALSE(DMClient2->RegiaoComVendas(99));
    EXPECT_TRUE(dialogs->shown.empty());
}

}  // namespace
