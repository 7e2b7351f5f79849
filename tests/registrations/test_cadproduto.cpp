// The buffet product registration driven through its actions: the defaults of a new product,
// the nine required checks in their order, the price locks, the photo limit, and the product
// with its suppliers, photo, stock rows and minimum stock written together at Salvar.
#include "ProdutosFormFixture.h"
#include "tests/support/DocumentosDeTeste.h"
#include "tests/support/FalhaNaEscrita.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "registrations/uCadProduto_buffet.h"
#include "formparts/uConsultaSetorSubSetor.h"
#include "formparts/CadastroControles.h"
#include "platform/Clock.h"
#include "shell/base/DBControls.h"
#include "tests/support/DigestoDeTeste.h"

namespace {

// The fixture for the buffet product window. A test opens it, starts Incluir or Alterar, fills the
// dataset and edits, and saves or cancels. While a product is being edited, its suppliers wait in
// a dataset of RelClient(), so the tests compare that dataset with the tables before and after
// Salvar. Settings are read through ConfigGerais, so a test that changes them in the table has to
// load them again before the window uses them.
class CadProduto : public ProdutosForm {
protected:
    // The caller owns the window, which is destroyed when the pointer leaves the test or the loop
    // round that opened it.
    std::unique_ptr<TfCadProduto_buffet> AbreProduto() { return Abre<TfCadProduto_buffet>("ac_cad_produto"); }
    // A new product with everything the checks ask for, and one supplier.
    static void Preenche(TfCadProduto_buffet& f, bool comFornecedor = true)
    {
        // Call this after Incluir, since it writes to the dataset's current row. Sector 10,
        // sub-sector 1, the rows with id 900 and supplier 31 are not created here: the base
        // fixture has to provide them. With comFornecedor false, the supplier check is the one
        // left to fail.
        TClientDataSet* ds = f.DsPrinc();
        ds->FieldByName("ID_PRODUTOSETOR").SetValue(10);
        // The sub-sector goes through its edit instead of a dataset field, and its code only has a
        // meaning inside the sector set just above.
        f.edtIDSubSetor->setText("1");
        ds->FieldByName("ID_UNIDADEMEDIDA").SetValue(900);
        ds->FieldByName("DESCRICAOECF").SetAsString("GUARANA 2L");
        ds->FieldByName("DESCRICAOLONGA").SetAsString("REFRIGERANTE GUARANA 2 LITROS");
        ds->FieldByName("ID_PRODUTO_MARCA").SetValue(900);
        ds->FieldByName("ID_NCM_SH").SetValue(900);
        ds->FieldByName("PRCOMPRA").SetAsMoney(Money::parse("6.50"));
        ds->FieldByName("PRCUSTO").SetAsMoney(Money::parse("7.25"));
        // This 9.90 does not survive the save: the window stores the cost price, 7.25, as the sale
        // price too.
        ds->FieldByName("PRVENDA").SetAsMoney(Money::parse("9.90"));
        f.edtEstoqueMinimo->setText("3");
        if (comFornecedor) {
            // The button only adds the supplier to the waiting list, and the link is written at
            // Salvar.
            f.edtIDFornecedor->setText("31");
            f.btInserirFornecedor->click();
        }
    }
    // The next value drawn is one past the restart value: Proximo(42) restarts at 41 and the next
    // product gets 42. Call it before Incluir, which already takes the id.
    void Proximo(int id) { Exec(QStringLiteral("ALTER SEQUENCE GEN_PRODUTO_ID RESTART WITH %1").arg(id - 1)); }
};

TEST_F(CadProduto, ANewProductIsWrittenWithItsSupplierAndAStockRowInEveryCompany)
{
    // With company 1 these make three companies, which is where the three stock rows expected
    // below come from.
    Empresa(2);
    Empresa(3);
    Proximo(42);
    auto f = AbreProduto();
    f->ac_incluir->trigger();
    TClientDataSet* ds = f->DsPrinc();
    // The id is drawn at Incluir, not at Salvar, so the bar code can be proposed from it, padded
    // to six digits: 42 becomes "000042".
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 42);
    EXPECT_EQ(ds->FieldByName("CODBAR").AsString(), "000042");
    // The proposed minimum is 1. Preenche then overwrites it with 3, the value the stock row must
    // hold.
    EXPECT_EQ(f->edtEstoqueMinimo->text(), "1");
    // Pages 2 and 3 are hidden while the product is not yet stored. Page 2 must be back once the
    // save is done.
    EXPECT_FALSE(f->PaginaExtra->isTabVisible(2));
    EXPECT_FALSE(f->PaginaExtra->isTabVisible(3));
    Preenche(*f);
    // The supplier waits for the save: nothing is stored yet.
    EXPECT_EQ(Count("PRODUTO"), 0) << Mensagens().toStdString();
    // One supplier is waiting in the dataset while the product table is still empty.
    EXPECT_EQ(RelClient().cdsRelProdFornecedores->RecordCount(), 1);
    f->ac_salvar->trigger();
    ASSERT_EQ(Count("PRODUTO where ID = 42"), 1) << Mensagens().toStdString();
    const auto p = Rows("select CODBAR, ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO, PRVENDA, PRCUSTO, ID_PRODUTOSUBSETOR, ATIVO, SERVICO "
                        "from PRODUTO where ID = 42")[0];
    EXPECT_EQ(p[0].toString(), "000042");  // the bar code passed the uniqueness check against itself
    // The CFOP, the product type and the station were not typed, so these are the defaults the
    // window gives a new product.
    EXPECT_EQ(p[1].toString(), "1.101");
    EXPECT_EQ(p[2].toInt(), 1);
    EXPECT_EQ(p[3].toInt(), 0);
    // Compared as Money, so that the number of decimals in the database's text does not matter.
    EXPECT_EQ(Money::parse(p[4].toString()), Money::parse("7.25"));  // the sale price is the cost price
    EXPECT_EQ(p[6].toInt(), 1);
    // Two flags in one comparison: active 'S' followed by service 'N'.
    EXPECT_EQ(p[7].toString() + p[8].toString(), "SN");
    EXPECT_EQ(Count("PRODUTO_FORNECEDOR where ID_PRODUTO = 42 and ID_FORNECEDOR = 31"), 1);
    // The save adds a link to supplier 0 by itself, next to the one that was typed. This is why
    // two links are counted after the second save.
    EXPECT_EQ(Count("PRODUTO_FORNECEDOR where ID_PRODUTO = 42 and ID_FORNECEDOR = 0"), 1);
    EXPECT_EQ(Count("PRODUTOESTOQUE where ID_PRODUTO = 42"), 3);
    // The typed minimum belongs to the current company. The rows of companies 2 and 3 start at 0,
    // as the next check counts.
    EXPECT_EQ(Value("select ESTOQUEMIN from PRODUTOESTOQUE where ID_PRODUTO = 42 and ID_EMPRESA = 1").toString(), "3");
    EXPECT_EQ(Count("PRODUTOESTOQUE where ID_PRODUTO = 42 and ESTOQUEMIN = 0"), 2);
    // The three rows take the same prices and sector, with the sale price already replaced by the
    // cost.
    EXPECT_EQ(Count("PRODUTOESTOQUE where ID_PRODUTO = 42 and PRCUSTO = 7.25 and PRVENDA = 7.25 and PRCOMPRA = 6.5 "
                    "and ID_PRODUTOSETOR = 10 and ID_PRODUTOSUBSETOR = 1"),
              3);
    EXPECT_TRUE(f->PaginaExtra->isTabVisible(2));
    // The last audit entry tells which operation was saved: "I" here for the insert, "U" after the
    // second save.
    EXPECT_EQ(Log().back().acao, "I");

    // A second save adds no stock row; the new cost (and so sale) price reaches every company's
    // stock row, where sales read it; the minimum is this company's only.
    ASSERT_TRUE(ds->Locate("ID", 42));
    f->ac_alterar->trigger();
    // On Alterar the minimum is read back from the stock row and shown with a decimal comma,
    // whereas a new product shows a plain "1".
    EXPECT_EQ(f->edtEstoqueMinimo->text(), "3,0");
    // Only the cost is changed. The sale price has to follow it to 9 and the purchase price has to
    // stay at 6.5.
    ds->FieldByName("PRCUSTO").SetAsMoney(Money(9));
    f->edtEstoqueMinimo->setText("4");
    f->ac_salvar->trigger();
    EXPECT_EQ(Count("PRODUTOESTOQUE where ID_PRODUTO = 42"), 3) << Mensagens().toStdString();
    EXPECT_EQ(Count("PRODUTOESTOQUE where ID_PRODUTO = 42 and PRCUSTO = 9 and PRVENDA = 9 and PRCOMPRA = 6.5"), 3);
    // Reads the price back through the product lookup. The two question marks take 42 and 1 in the
    // order they are written.
    ASSERT_TRUE(DMClient->LocalizaProdutoEmpresa(SqlFragment(" and P.ID = ? and PE.ID_EMPRESA = ?", {42, 1})));
    EXPECT_EQ(DMClient->cdsConsProduto->FieldByName("PRVENDA").AsMoney(), Money(9));
    EXPECT_EQ(Value("select ESTOQUEMIN from PRODUTOESTOQUE where ID_PRODUTO = 42 and ID_EMPRESA = 1").toString(), "4");
    EXPECT_EQ(Count("PRODUTOESTOQUE where ID_PRODUTO = 42 and ESTOQUEMIN = 0"), 2);
    EXPECT_EQ(Value("select PRVENDA from PRODUTO where ID = 42").toString(), "9");
    // Saving again must not add the link to supplier 0 a second time.
    EXPECT_EQ(Count("PRODUTO_FORNECEDOR where ID_PRODUTO = 42"), 2);
    EXPECT_EQ(Log().back().acao, "U");

    // The list shows its columns in their order with their titles; the rest stays hidden.
    QTableView* g = f->Grid;
    // Translates a position on screen into the model's column, because the header can show columns
    // in another order than the model has them.
    auto titulo = [g](int visual) { return g->model()->headerData(g->horizontalHeader()->logicalIndex(visual), Qt::Horizontal).toString(); };
    EXPECT_EQ(titulo(1), QString::fromUtf8("Código de Barra"));
    EXPECT_EQ(titulo(7), QString::fromUtf8("% Comissão"));
    // ID_CFOP has no title of its own, so it is found by its field name, and a column like that
    // has to stay hidden.
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->model()->headerData(c, Qt::Horizontal).toString() == "ID_CFOP") EXPECT_TRUE(g->isColumnHidden(c));
}

// What the form saves of a product reaches the stock rows sales read: with prices kept per
// company only the current company's prices change; the sector, sub-sector and active flag are
// the product's in every company.
TEST_F(CadProduto, ThePricesSectorAndActiveFlagReachTheStockRows)
{
    Empresa(2);
    // The last argument lists the stock rows: company 1 at 7.25 and company 2 at 8.00. The
    // differing values show which company a save touched.
    Produto(7, "BOLO DE CHOCOLATE", "N", "S", 900, {{1, "7.25", "7.25"}, {2, "8.00", "8.00"}});
    Exec("INSERT INTO PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) VALUES (7, 31)");
    Exec("INSERT INTO PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO) VALUES (10, 2, 'BOLOS')");
    Exec("update CONFIGURACOES_GERAIS set USAR_PRECO_PROD_EMPRESA = 'S' where ID_EMPRESA = 1");
    // Matched by company instead of id, so it works whether or not company 2 already has a
    // settings row.
    Exec("UPDATE OR INSERT INTO CONFIGURACOES_GERAIS (ID, ID_EMPRESA, USAR_PRECO_PROD_EMPRESA) VALUES (2, 2, 'S') MATCHING (ID_EMPRESA)");
    // Loads the changed setting before the window opens. Without this the save would go by the
    // values loaded earlier.
    ConfigGerais::Carrega(1);
    auto f = AbreProduto();
    TClientDataSet* ds = f->DsPrinc();
    ASSERT_TRUE(ds->Locate("ID", 7));
    f->ac_alterar->trigger();
    // Three changes in one save by company 1: the cost, which concerns one company here, and the
    // active flag and sub-sector, which concern both.
    ds->FieldByName("PRCUSTO").SetAsMoney(Money::parse("9.00"));
    ds->FieldByName("ATIVO").SetAsString("N");
    f->edtIDSubSetor->setText("2");
    f->ac_salvar->trigger();
    ASSERT_EQ(Value("select PRCUSTO from PRODUTO where ID = 7").toString(), "9") << Mensagens().toStdString();
    QStringList estoque;
    // Each stock row becomes one text: company, cost, sale, sub-sector and active flag. Company 1
    // gives "1 9.00 9.00 2 N", while company 2 keeps its 8.00 prices but takes sub-sector 2 and
    // 'N'.
    for (const QVariantList& r : Rows("select ID_EMPRESA, PRCUSTO, PRVENDA, ID_PRODUTOSUBSETOR, ATIVO from PRODUTOESTOQUE "
                                      "where ID_PRODUTO = 7 order by ID_EMPRESA"))
        estoque << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r[0].toInt())
                       .arg(Money::parse(r[1].toString()).toSqlText(2), Money::parse(r[2].toString()).toSqlText(2))
                       .arg(r[3].toInt())
                       .arg(r[4].toString());
    EXPECT_EQ(estoque, (QStringList{"1 9.00 9.00 2 N", "2 8.00 8.00 2 N"}));

    // The other company edits its own price: the form shows 8,00, and a save that changes no
    // price leaves both companies' prices as they were.
    DMClient->idEmpresa_DM = 2;
    ASSERT_TRUE(ds->Locate("ID", 7));
    f->ac_alterar->trigger();
    // The product row itself holds 9, so the 8.00 shown here can only come from company 2's stock
    // row.
    EXPECT_EQ(ds->FieldByName("PRCUSTO").AsMoney(), Money::parse("8.00"));
    f->ac_salvar->trigger();
    // Joins the costs of both companies into one text, cast to two decimals so that the comparison
    // is exact. A save that wrote the 8.00 on screen to both rows would give "1=8.00".
    EXPECT_EQ(Value("select list(ID_EMPRESA || '=' || cast(PRCUSTO as numeric(12,2)), ' ') from "
                    "(select ID_EMPRESA, PRCUSTO from PRODUTOESTOQUE where ID_PRODUTO = 7 order by ID_EMPRESA)")
                  .toString(),
              "1=9.00 2=8.00")
        << Mensagens().toStdString();
    // The current company is kept in the shared DMClient and not in the window, so the change made
    // above has to be undone here.
    DMClient->idEmpresa_DM = 1;
}

// The sub-sector saved is one of the product's sector: the sector node of the tree (code 0)
// and a code that only another sector has are refused; the sub-sector node is taken.
TEST_F(CadProduto, TheSavedSubSectorIsOneOfTheProductsSector)
{
    // Sub-sector 5 exists only under the new sector 11, while the product being typed is in sector
    // 10.
    Exec("INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO, ORDEM) VALUES (11, 'DOCES', 0)");
    Exec("INSERT INTO PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO) VALUES (11, 5, 'BALAS')");
    auto f = AbreProduto();
    f->ac_incluir->trigger();
    Preenche(*f);
    // Opens the sub-sector dialog and answers it. The handler stands in for the modal dialog,
    // picks the node that the given function returns and presses OK. It is removed afterwards, so
    // that a later dialog does not run it by mistake.
    auto escolhe = [&](const std::function<QTreeWidgetItem*(QTreeWidget*)>& no) {
        dialogs->onShowModal = [&](QDialog* d) {
            auto* c = qobject_cast<TfConsultaSetorSubSetor*>(d);
            // ASSERT_TRUE cannot be used here because it returns nothing and this handler returns
            // an int, so the check is followed by a return written by hand.
            EXPECT_TRUE(c);
            if (!c) return 0;
            // The tree has to be filled before a node can be taken from it by position.
            c->MontaArvore();
            c->TreeView->setCurrentItem(no(c->TreeView));
            c->bbOK->click();
            return 1;
        };
        f->sbSubSetor->click();
        dialogs->onShowModal = nullptr;
    };
    const QString recusa = QStringLiteral("Atenção...\nÉ necessário informar Sub-Setor do Produto.");
    // The tree has one root: its first child is a sector, and that node's first child is a
    // sub-sector. Choosing the sector itself leaves code 0, which counts as no sub-sector.
    escolhe([](QTreeWidget* t) { return t->topLevelItem(0)->child(0); });  // the sector node
    EXPECT_EQ(f->edtIDSubSetor->text(), "0");
    EXPECT_EQ(f->lblSubSetor->text(), QString::fromUtf8("É necessário ter um sub-setor"));
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), recusa);
    EXPECT_EQ(Count("PRODUTO"), 0);
    // The code does exist in the table, so only a check of the pair, sector 10 with sub-sector 5,
    // can refuse it.
    f->edtIDSubSetor->setText("5");  // sector 11's
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), recusa);
    EXPECT_EQ(Count("PRODUTO"), 0);
    // The two refusals left the product in inclusion, so choosing a proper node is all that is
    // needed to save it.
    escolhe([](QTreeWidget* t) { return t->topLevelItem(0)->child(0)->child(0); });  // 1)-REFRIGERANTES
    EXPECT_EQ(f->edtIDSubSetor->text(), "1");
    f->ac_salvar->trigger();
    EXPECT_EQ(Count("PRODUTO where ID_PRODUTOSETOR = 10 and ID_PRODUTOSUBSETOR = 1"), 1) << Mensagens().toStdString();
}

// Every fault is present from the start and one is corrected after each refused save, so each
// message must belong to the first fault still there. There are eleven messages for nine checks,
// because the bar code and the minimum stock have two each.
TEST_F(CadProduto, TheNineChecksComeInTheirOrder)
{
    // This product holds the bar code that the duplicate check has to find, and its id and
    // description appear in the message.
    Produto(7, "BOLO DE CHOCOLATE");
    Exec("UPDATE PRODUTO SET CODBAR = '789123' WHERE ID = 7");
    auto f = AbreProduto();
    f->ac_incluir->trigger();
    // Filled without a supplier, so that the last of the checks still has something to refuse.
    Preenche(*f, false);
    TClientDataSet* ds = f->DsPrinc();
    // Clears the messages first, so that the text returned belongs to this save.
    auto salva = [&] {
        dialogs->clear();
        f->ac_salvar->trigger();
        return dialogs->lastText();
    };
    // Blanks alone count as nothing typed, here and in the two descriptions below.
    ds->FieldByName("CODBAR").SetAsString("  ");
    ds->FieldByName("ID_PRODUTOSETOR").Clear();
    // Text that is no number is refused like an empty one. The "x" in the minimum stock tests the
    // same rule.
    f->edtIDSubSetor->setText("*");
    ds->FieldByName("ID_UNIDADEMEDIDA").Clear();
    ds->FieldByName("DESCRICAOECF").SetAsString(" ");
    ds->FieldByName("DESCRICAOLONGA").SetAsString(" ");
    // 0 is used in place of null, because an id of 0 also has to count as no NCM.
    ds->FieldByName("ID_NCM_SH").SetValue(0);
    f->edtEstoqueMinimo->setText("x");
    // Each pair holds the message expected now and the correction that leads to the next one. Some
    // corrections are still wrong: the bar code goes from blank to the taken 789123 and then to
    // 789124, and the minimum from "x" to -1 and then 0. The last one does nothing, so the
    // supplier is still missing after the loop.
    const std::vector<std::pair<QString, std::function<void()>>> passos = {
        {"Atenção...\nÉ necessário informar o Código de Barra.", [&] { ds->FieldByName("CODBAR").SetAsString("789123"); }},
        {"Código de Barra já Existe :\nID : 7\nDESCRIÇÃO : BOLO DE CHOCOLATE", [&] { ds->FieldByName("CODBAR").SetAsString("789124"); }},
        {"Atenção...\nÉ necessário informar o Setor do Produto.", [&] { ds->FieldByName("ID_PRODUTOSETOR").SetValue(10); }},
        {"Atenção...\nÉ necessário informar Sub-Setor do Produto.", [&] { f->edtIDSubSetor->setText("1"); }},
        {"Atenção...\nÉ necessário informar a Unidade de Medida.", [&] { ds->FieldByName("ID_UNIDADEMEDIDA").SetValue(900); }},
        {"Atenção...\nÉ necessário informar a Descrição do Cupom.", [&] { ds->FieldByName("DESCRICAOECF").SetAsString("BOLO"); }},
        {"Atenção...\nÉ necessário informar a Descrição Longa.", [&] { ds->FieldByName("DESCRICAOLONGA").SetAsString("BOLO DE NOZES"); }},
        {"Atenção...\nÉ necessário informar o NCM/SH do Produto.", [&] { ds->FieldByName("ID_NCM_SH").SetValue(900); }},
        {"Atenção...\nÉ necessário informar o Estoque Minino.", [&] { f->edtEstoqueMinimo->setText("-1"); }},
        {"Atenção...\nÉ necessário informar o Estoque Minino maior ou igual a zero (0).", [&] { f->edtEstoqueMinimo->setText("0"); }},
        {"Atenção...\nÉ necessário informar o Fornecedor.", [] {}},
    };
    for (const auto& [mensagem, corrige] : passos) {
        // Save first, correct afterwards. In the other order the fault would be gone before its
        // message was seen.
        EXPECT_EQ(salva(), mensagem);
        // A refusal has to leave the first page showing and the row still being inserted, or the
        // next correction would have no row to work on.
        EXPECT_EQ(f->PaginaExtra->currentIndex(), 0);
        EXPECT_EQ(ds->State(), TDataSetState::dsInsert);
        corrige();
    }
    // Only product 7, stored at the start, is there after eleven refused saves.
    EXPECT_EQ(Count("PRODUTO"), 1);
    // Supplier 99 does not exist, so nothing joins the waiting list and the product still has no
    // supplier.
    f->edtIDFornecedor->setText("99");
    f->btInserirFornecedor->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nCódigo do Fornecedor não localizado.");
    f->edtIDFornecedor->setText("32");
    f->btInserirFornecedor->click();
    // The same code a second time is refused by looking at the waiting list, since nothing has
    // been stored yet.
    f->edtIDFornecedor->setText("32");
    f->btInserirFornecedor->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nCódigo do Fornecedor já cadastrado para o produto.");
    dialogs->clear();
    f->ac_salvar->trigger();
    // The refused duplicate does not stand in the way of the save, which goes through with
    // supplier 32.
    EXPECT_EQ(Count("PRODUTO where CODBAR = '789124'"), 1) << Mensagens().toStdString();
}

// A bar code typed with blanks around it is the code: it is stored without them, so the next
// product typed with the same code is refused and a reader of the code finds the product.
TEST_F(CadProduto, ABarCodeTypedWithBlanksIsStoredWithoutThemAndStaysUnique)
{
    auto f = AbreProduto();
    f->ac_incluir->trigger();
    // Replaces the bar code proposed at Incluir. Preenche does not touch this field, so the blanks
    // are still there at Salvar.
    f->DsPrinc()->FieldByName("CODBAR").SetAsString("  789555 ");
    Preenche(*f);
    dialogs->clear();
    f->ac_salvar->trigger();
    ASSERT_EQ(Count("PRODUTO where DESCRICAOECF = 'GUARANA 2L'"), 1) << Mensagens().toStdString();
    EXPECT_EQ(Value("select CODBAR from PRODUTO where DESCRICAOECF = 'GUARANA 2L'").toString(), "789555");
    // The id came from the sequence, so it is read back to build the message expected further
    // down.
    const int id = Value("select ID from PRODUTO where DESCRICAOECF = 'GUARANA 2L'").toInt();
    f->ac_incluir->trigger();
    f->DsPrinc()->FieldByName("CODBAR").SetAsString("789555");
    // No supplier is needed this time, as the bar code is checked before the supplier and the save
    // stops there.
    Preenche(*f, false);
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("Código de Barra já Existe :\nID : %1\nDESCRIÇÃO : GUARANA 2L").arg(id));
    // The second product has the same coupon description, so a count of 2 would mean it had been
    // stored.
    EXPECT_EQ(Count("PRODUTO where DESCRICAOECF = 'GUARANA 2L'"), 1);
}

// What a new product needs from the set-up, missing: the refusal goes on with where the main
// window registers it. Everything else is typed and chosen on the form.
TEST_F(CadProduto, WhatTheSetUpLacksIsNamedWhereItIsRegistered)
{
    // Each case pairs the statement that empties a table with the message the save must then give.
    struct Caso {
        const char* esvazia;
        QString mensagem;
    };
    // Each case takes one more thing away; the checks come in the form's order.
    const Caso casos[] = {
        {"delete from FORNECEDOR", "Atenção...\nÉ necessário informar o Fornecedor.\nCadastre em Cadastros > Fornecedor."},
        {"delete from PRODUTO_NCM_SH",
         "Atenção...\nÉ necessário informar o NCM/SH do Produto.\nCadastre em Pré Cadastros > NCM/SH do Produto."},
        {"delete from UNIDADEMEDIDA",
         "Atenção...\nÉ necessário informar a Unidade de Medida.\nCadastre em Pré Cadastros > Unidade de Medida."},
    };
    // The deletions add up, so the cases run against the order of the checks: supplier, then NCM,
    // then unit. In the third round all three are missing, and the unit is reported because its
    // check comes first.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esvazia);
        Exec(QString::fromLatin1(c.esvazia));
        // The window is opened again in each round, after the deletion, so that its combo boxes
        // load what is left.
        auto f = AbreProduto();
        f->ac_incluir->trigger();
        QApplication::processEvents();
        // Sends real key presses to the control. A line edit is emptied first, so that a proposed
        // value is not mixed with the typed one, and the events are processed before the next
        // control takes the focus.
        auto digita = [](QWidget* w, const QString& texto) {
            w->setFocus();
            if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
            QTest::keyClicks(w, texto);
            QApplication::processEvents();
        };
        digita(f->edtCODBAR, "789555");
        digita(f->cbSetor, "BEBIDAS");
        f->edtIDSubSetor->setText("1");
        // Once its table has been emptied the combo box has nothing to choose, so it is skipped.
        // The same goes for the NCM below.
        if (f->cbUnidade->count() > 0) digita(f->cbUnidade, "UN");
        digita(f->edtDESCRICAOECF, "GUARANA 2L");
        digita(f->edtDESCRICAOLONGA, "REFRIGERANTE GUARANA 2 LITROS");
        if (f->cbNCM->count() > 0) digita(f->cbNCM, "95059000");
        digita(f->edtEstoqueMinimo, "3");
        dialogs->clear();
        f->ac_salvar->trigger();
        QApplication::processEvents();
        // The line that says where to register appears when the table is empty. With rows to
        // choose from, the same checks end one line earlier.
        EXPECT_EQ(dialogs->lastText(), c.mensagem) << Mensagens().toStdString();
        EXPECT_EQ(Count("PRODUTO"), 0);
    }
}

TEST_F(CadProduto, PriceSettingsLockTheirFieldOnAlterOnly)
{
    Produto(7, "BOLO");
    struct Caso {
        const char* coluna;
        // A pointer to a member names the edit without needing a window yet. It is applied to the
        // open form further down with ->*.
        TDBEdit* TfCadProduto_buffet::*edit;
    };
    const Caso casos[] = {{"PRODUTO_ALT_PCUSTO", &TfCadProduto_buffet::edtPRCUSTO},
                          {"PRODUTO_ALT_PCOMPRA", &TfCadProduto_buffet::edtPRCOMPRA},
                          {"PRODUTO_ALT_PVENDA", &TfCadProduto_buffet::edtPRVENDA},
                          {"PRODUTO_ALT_COMISSAO", &TfCadProduto_buffet::edtCOMISSAO}};
    auto f = AbreProduto();
    // Four settings with two values each make eight rounds on the same window.
    for (const Caso& c : casos) {
        for (const char* valor : {"S", "N"}) {
            // All four settings go back to 'N' before one of them is set, so that a lock seen in
            // this round comes from this round's setting.
            Exec(QStringLiteral("update CONFIGURACOES_GERAIS set PRODUTO_ALT_PVENDA = 'N', PRODUTO_ALT_PCOMPRA = 'N', "
                                "PRODUTO_ALT_PCUSTO = 'N', PRODUTO_ALT_COMISSAO = 'N' where ID_EMPRESA = 1"));
            Exec(QStringLiteral("update CONFIGURACOES_GERAIS set %1 = '%2' where ID_EMPRESA = 1").arg(c.coluna, valor));
            ConfigGerais::Carrega(1);
            ASSERT_TRUE(f->DsPrinc()->Locate("ID", 7));
            // The locks are decided when Alterar starts, so the product is located and opened
            // again after the settings are loaded.
            f->ac_alterar->trigger();
            EXPECT_EQ((f.get()->*c.edit)->isReadOnly(), QString(valor) == "S") << c.coluna << " " << valor;
            // Leaves the editing, so that the next round can start Alterar afresh.
            f->ac_cancelar->trigger();
        }
    }
    // Incluir opens the three prices again; the commission keeps what Alterar gave it.
    Exec("update CONFIGURACOES_GERAIS set PRODUTO_ALT_PCUSTO = 'S', PRODUTO_ALT_COMISSAO = 'S' where ID_EMPRESA = 1");
    ConfigGerais::Carrega(1);
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 7));
    // One round of Alterar and Cancelar leaves the cost and the commission locked. Incluir then
    // starts from that state, and the two checks show which lock it lifts.
    f->ac_alterar->trigger();
    f->ac_cancelar->trigger();
    f->ac_incluir->trigger();
    EXPECT_FALSE(f->edtPRCUSTO->isReadOnly());
    EXPECT_TRUE(f->edtCOMISSAO->isReadOnly());
    f->ac_cancelar->trigger();
}

TEST_F(CadProduto, APictureUpTo101999BytesIsKeptAndStoredAtSalvar)
{
    QTemporaryDir dir;
    // Builds a real JPEG and fills it with zero bytes up to the exact size. The picture still
    // loads because JPEG data ends at its own marker. The size asked for has to be larger than the
    // encoded 40 by 30 picture.
    auto jpeg = [&](const QString& nome, int tamanho) {
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "JPG");
        bytes.append(QByteArray(tamanho - bytes.size(), '\0'));
        const QString path = dir.filePath(nome);
        // The QFile is closed when the lambda returns, so the bytes are on disk before the window
        // reads the file.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    };
    // The two files are one byte apart, on either side of the limit: 101999 is kept and 102000 is
    // refused.
    const QString cabe = jpeg("cabe.jpg", 101999), grande = jpeg("grande.jpg", 102000);
    auto f = AbreProduto();
    // The window is neither including nor altering yet, so the button answers with the refusal. No
    // file has been queued for it.
    f->btInserirFoto->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nPara inserir foto tem que estar em mode de Inclusão/Alteração.");
    f->ac_incluir->trigger();
    Preenche(*f);
    // The path is queued before the click, because the file is asked for and answered inside it.
    dialogs->files.push_back(grande);
    f->btInserirFoto->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção... \nTamanho da imagem excedeu 100Kb");
    // A refused picture must not be kept in the form, or the next save would store it.
    EXPECT_TRUE(f->FotoAtual().isEmpty());
    dialogs->files.push_back(cabe);
    f->btInserirFoto->click();
    // The size is counted in thousands of bytes and rounded: 101999 / 1000 = 101.999, which gives
    // 102.00.
    EXPECT_EQ(f->DsPrinc()->FieldByName("FOTO_SIZE").AsMoney(), Money(102));
    EXPECT_EQ(f->lblTamanhoFoto->text(), "Imagem Tamanho: 102,00 Kb");
    const int id = f->DsPrinc()->FieldByName("ID").AsInteger();
    f->ac_salvar->trigger();
    // Read with a plain query, so that the column comes back as bytes and its exact length can be
    // compared, padding included.
    QSqlQuery q(DMServer->Conexao());
    ASSERT_TRUE(q.exec(QStringLiteral("select FOTO, FOTO_SIZE from PRODUTO where ID = %1").arg(id)) && q.next())
        << Mensagens().toStdString();
    EXPECT_EQ(q.value(0).toByteArray().size(), 101999);

    // EXCLUIR FOTO clears it; the save stores none.
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", id));
    f->ac_alterar->trigger();
    // Alterar has to load the stored picture back whole, so that saving without touching it would
    // not shorten it.
    EXPECT_EQ(f->FotoAtual().size(), 101999);
    f->btExcluirFoto->click();
    f->ac_salvar->trigger();
    // Both columns are checked, since a size left behind would describe a picture that is gone.
    EXPECT_EQ(Count(QStringLiteral("PRODUTO where ID = %1 and FOTO is null and FOTO_SIZE = 0").arg(id)), 1);
}

TEST_F(CadProduto, CancelAfterInsertingASupplierOnANewProductLeavesNothing)
{
    auto f = AbreProduto();
    f->ac_incluir->trigger();
    Preenche(*f);
    f->edtIDFornecedor->setText("32");
    f->btInserirFornecedor->click();
    // Supplier 31 came from Preenche and 32 from the click above. Both are only waiting.
    EXPECT_EQ(RelClient().cdsRelProdFornecedores->RecordCount(), 2);
    f->ac_cancelar->trigger();
    EXPECT_EQ(Count("PRODUTO"), 0);
    EXPECT_EQ(Count("PRODUTO_FORNECEDOR"), 0);
    EXPECT_EQ(Count("PRODUTOESTOQUE"), 0);

    // On an existing product a removed supplier stays linked until Salvar; Cancelar keeps it.
    Produto(7, "BOLO");
    // The links are written straight to the table, behind the open window, so the list is
    // refreshed before product 7 is looked for.
    Liga(7, 31);
    Liga(7, 32);
    f->sbRefreshClick();
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 7));
    f->ac_alterar->trigger();
    ASSERT_EQ(RelClient().cdsRelProdFornecedores->RecordCount(), 2);
    // Removing a supplier asks first, so a Yes is queued for the click.
    dialogs->answers.push_back(IDYES);
    f->btExcluirFornecedor->click();
    // The waiting list now has one supplier while the table still has two, and Cancelar must leave
    // the table that way.
    EXPECT_EQ(RelClient().cdsRelProdFornecedores->RecordCount(), 1);
    f->ac_cancelar->trigger();
    EXPECT_EQ(Count("PRODUTO_FORNECEDOR where ID_PRODUTO = 7"), 2);
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 7));
    f->ac_alterar->trigger();
    // The button removes the supplier the dataset stands on, so the position decides that it is 32
    // that goes.
    RelClient().cdsRelProdFornecedores->Locate("ID_FORNECEDOR", 32);
    dialogs->answers.push_back(IDYES);
    f->btExcluirFornecedor->click();
    f->ac_salvar->trigger();
    EXPECT_EQ(Count("PRODUTO_FORNECEDOR where ID_PRODUTO = 7 and ID_FORNECEDOR = 32"), 0) << Mensagens().toStdString();
    EXPECT_EQ(Count("PRODUTO_FORNECEDOR where ID_PRODUTO = 7 and ID_FORNECEDOR = 31"), 1);
    bool auditado = false;
    // Searches the whole log instead of its last entry, because the save writes an entry for the
    // product as well. The text must name both ids of the removed link.
    for (const auto& l : Log()) auditado |= l.acao == "D" && l.tabela == "Produto-Fornecedor" && l.campos == "ID_PRODUTO=7 | ID_FORNECEDOR=32";
    EXPECT_TRUE(auditado);
}

// The save writes to several tables in one go, so a failure halfway has to take back what was
// already written.
TEST_F(CadProduto, AFailureAtTheSecondStockRowLeavesNothingStored)
{
    Empresa(2);
    Empresa(3);
    Exec("CREATE EXCEPTION E_TESTE_ESTOQUE 'estoque recusado'");
    // The trigger refuses only the stock row of company 2, one of the three rows the save has to
    // create.
    Exec("CREATE TRIGGER TR_TESTE_ESTOQUE FOR PRODUTOESTOQUE BEFORE INSERT AS BEGIN "
         "IF (NEW.ID_EMPRESA = 2) THEN EXCEPTION E_TESTE_ESTOQUE; END");
    auto f = AbreProduto();
    f->ac_incluir->trigger();
    Preenche(*f);
    f->ac_salvar->trigger();
    // The message names the step that failed. It is searched among all that were shown, so its
    // place in the order does not matter.
    EXPECT_TRUE(dialogs->sawText("Criar Estoque - Produto/Empresa")) << Mensagens().toStdString();
    EXPECT_EQ(Count("PRODUTO"), 0);
    EXPECT_EQ(Count("PRODUTOESTOQUE"), 0);
    EXPECT_EQ(Count("PRODUTO_FORNECEDOR"), 0);
    // The audit entry is taken back too, so the log does not tell of a product that was not
    // stored.
    EXPECT_EQ(Count("LOG"), 0);
    // The row is still there to be corrected or cancelled.
    EXPECT_TRUE(EmEdicaoDataSet(f->DsPrinc()));
    Exec("DROP TRIGGER TR_TESTE_ESTOQUE");
    // Nothing is typed again: the same row and its waiting supplier are saved as they stand once
    // the cause is gone.
    f->ac_salvar->trigger();
    EXPECT_EQ(Count("PRODUTOESTOQUE"), 3) << Mensagens().toStdString();
    // Supplier 31 and the link to supplier 0. More than two would mean the failed attempt had left
    // something behind.
    EXPECT_EQ(Count("PRODUTO_FORNECEDOR"), 2);
}

// Every write of a new product's save failed in turn (the product, the photo column, the stock
// row, the supplier links, the link to supplier 0, the minimum stock and the audit row): each
// leaves nothing stored and the row in editing, with one message; the run that reaches no armed
// write stores it all.
TEST_F(CadProduto, AFailureAtAnyWriteOfTheSaveLeavesNothingStoredAndSaysSoOnce)
{
    auto f = AbreProduto();
    f->ac_incluir->trigger();
    // Filled once, before the repeated saves, so a failure that lost a field or the waiting
    // supplier would show up in the next attempt.
    Preenche(*f);
    // Takes a function that returns the connection instead of the connection itself, so it can be
    // asked for when needed.
    korva::test::FalhaNaEscrita falha([] { return DMServer->Conexao(); });
    // The first function is the save that is repeated, with a later write failing each time. The
    // second runs after each failure and gets the number of the write and the tables that changed.
    const long long escritas = korva::test::CadaEscrita(
        falha,
        [&] {
            dialogs->clear();
            f->ac_salvar->trigger();
        },
        [&](long long n, const QStringList& mudaram) {
            SCOPED_TRACE(n);
            EXPECT_TRUE(mudaram.isEmpty()) << mudaram.join(',').toStdString();
            EXPECT_TRUE(EmEdicaoDataSet(f->DsPrinc()));
            // Exactly one warning: none would hide the failure, and a second would report the same
            // one twice.
            EXPECT_EQ(dialogs->avisos().size(), 1) << Mensagens().toStdString();
        });
    // The seven writes named above are the least there can be. A larger number passes, so a write
    // added to the save is covered without changing this line.
    EXPECT_GE(escritas, 7);
    // Exactly one product after all the attempts shows that the final run stored it once.
    EXPECT_EQ(Count("PRODUTO"), 1) << Mensagens().toStdString();
    EXPECT_EQ(Count("PRODUTO_FORNECEDOR where ID_FORNECEDOR = 0"), 1);
    EXPECT_EQ(Count("PRODUTO_FORNECEDOR where ID_FORNECEDOR = 31"), 1);
    EXPECT_EQ(Value("select ESTOQUEMIN from PRODUTOESTOQUE where ID_EMPRESA = 1").toString(), "3");
    EXPECT_EQ(Log().back().acao, "I");
}

TEST_F(CadProduto, AnIncomingItemWithTheReturnCfopCountsOnlyAsAnExchange)
{
    // Sets which CFOP marks a return. Note 2 below uses it, and that alone sets it apart from note
    // 1.
    Exec("update CONFIGURACOES_GERAIS set CFOPDEVOLUCAO = '1.202' where ID_EMPRESA = 1");
    ConfigGerais::Carrega(1);
    Produto(7, "BOLO");
    const QString hoje = Clock::Today().toString("yyyy-MM-dd");
    // Writes a note and its single item under the same id, dated today so that it falls in the
    // window's default period. In the arg call the status comes before the type, unlike in the
    // parameters, because that is the order of the columns.
    auto nota = [&](int id, const char* tipo, const char* status, const char* cfop, const char* qtd, const char* valor) {
        Exec(QStringLiteral("INSERT INTO NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, NUMERO, SERIE, "
                            "STATUS_NOTA, TIPO_OPERACAO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA) VALUES (%1, 1, 31, '%2', 0, "
                            "5, '%1', '1', '%3', '%4', '%5', '%5', '10:00:00')")
                 .arg(id)
                 .arg(cfop, status, tipo, hoje));
        Exec(QStringLiteral("INSERT INTO NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, "
                            "VALOR_DESCONTO, VALOR_ACRESCIMO) VALUES (%1, %1, 7, '%2', %3, %4, 0, 0)")
                 .arg(id)
                 .arg(cfop, qtd, valor));
    };
    // The amounts are 5 x 10 = 50 incoming, 2 x 10 = 20 with the return CFOP, 3 x 20 = 60
    // outgoing, and 1 x 10 = 10 in note 4, whose status is not the closed one.
    nota(1, "E", "V", "1.102", "5", "10");
    nota(2, "E", "V", "1.202", "2", "10");
    nota(3, "S", "V", "5.102", "3", "20");
    nota(4, "E", "E", "1.102", "1", "10");
    // The product's stock is what the closed notes left.
    Exec(korva::test::EstoqueDepoisDosDocumentos());
    auto f = AbreProduto();
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 7));
    f->ac_visualizar->trigger();
    // Changing to the page is what runs the first search, with no click on the filter button.
    f->PaginaExtra->setCurrentIndex(2);
    // Showing the tab: the closed incoming notes.
    EXPECT_EQ(RelClient().cdsNotaEntradaDetalhado->RecordCount(), 2) << Mensagens().toStdString();
    // Type 0 takes all kinds of note and status 2 the closed ones. Note 4 is left out, otherwise
    // the incoming total would be 6,0 and R$ 60,00.
    f->cbFiltroTipoNF->setCurrentIndex(0);
    f->cbStatusNF->setCurrentIndex(2);
    f->btFiltrar->click();
    EXPECT_EQ(f->lblQtdEntrada->text(), "5,0");
    EXPECT_EQ(f->lblTotalEntrada->text(), "R$ 50,00");
    // Note 2 is counted here and not in the incoming total, which would otherwise show 7,0.
    EXPECT_EQ(f->lblQtdTrocas->text(), "2,0");
    EXPECT_EQ(f->lblTotalTrocas->text(), "R$ 20,00");
    EXPECT_EQ(f->lblQtdSaida->text(), "3,0");
    EXPECT_EQ(f->lblTotalSaida->text(), "R$ 60,00");
    struct Caso {
        int tipo, status, linhas;
    };
    // With status 0 the three types share out the four notes: 1 and 4 incoming, 3 outgoing, 2 an
    // exchange, so 2 + 1 + 1 = 4. Type 1 with status 1 leaves note 4 alone.
    for (const Caso& c : {Caso{1, 0, 2}, Caso{2, 0, 1}, Caso{3, 0, 1}, Caso{1, 1, 1}, Caso{0, 0, 4}}) {
        f->cbFiltroTipoNF->setCurrentIndex(c.tipo);
        f->cbStatusNF->setCurrentIndex(c.status);
        f->btFiltrar->click();
        EXPECT_EQ(RelClient().cdsNotaEntradaDetalhado->RecordCount(), c.linhas) << c.tipo << "/" << c.status;
    }
    // Filtered to exchanges only, the incoming total has to drop to zero while the exchange total
    // keeps its 2 pieces.
    f->cbFiltroTipoNF->setCurrentIndex(3);
    f->cbStatusNF->setCurrentIndex(0);
    f->btFiltrar->click();
    EXPECT_EQ(f->lblQtdEntrada->text(), "0,0");
    EXPECT_EQ(f->lblQtdTrocas->text(), "2,0");
    CapturaRelatorios();
    f->btRelatorioNF->click();
    ASSERT_EQ(docs.size(), 1u) << Mensagens().toStdString();
    // The default period runs from 365 days back until today. It is worked out from the same
    // clock, so the check holds on whatever day it runs.
    EXPECT_TRUE(docs[0].texts().contains(QStringLiteral("Período de :") + Clock::Today().addDays(-365).toString("dd/MM/yyyy") + " à "
                                         + Clock::Today().toString("dd/MM/yyyy")))
        << docs[0].texts().join("|").toStdString();
}

TEST_F(CadProduto, DeletingAsksTheSupervisorPasswordWhenTheSettingSaysSo)
{
    Produto(7, "BOLO");
    // The settings row holds a digest of the password, not its text, so the test stores the digest
    // and later answers with the text.
    Exec(QStringLiteral("update CONFIGURACOES_GERAIS set PRODUTO_EXCLUIR_SENHA = 'S', SENHA_MASTER = '%1' where ID_EMPRESA = 1")
             .arg(korva::test::DigestoDeTeste("Qz7#wpk")));
    ConfigGerais::Carrega(1);
    auto f = AbreProduto();
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 7));
    // Nothing is queued for the password question, so the deletion stops there and the product
    // stays.
    f->ac_excluir->trigger();  // no password typed
    EXPECT_EQ(Count("PRODUTO where ID = 7"), 1);
    // The password question is the last thing shown, so no confirmation to delete came after it.
    EXPECT_EQ(dialogs->shown.back().kind, "supervisor");
    // Two queues are served in one deletion: first the supervisor's password, then the Yes to the
    // confirmation.
    dialogs->supervisorPasswords.push_back("Qz7#wpk");
    dialogs->answers.push_back(IDYES);
    f->ac_excluir->trigger();
    EXPECT_EQ(Count("PRODUTO where ID = 7"), 0) << Mensagens().toStdString();
    EXPECT_EQ(Log().back().acao, "D");
}

TEST_F(CadProduto, AProductWithoutABrandIsSaved)
{
    // Fixes the id in advance, so that the checks can look for product 43.
    Proximo(43);
    auto f = AbreProduto();
    f->ac_incluir->trigger();
    Preenche(*f);
    // Cleared after Preenche, which sets a brand. The column must be stored as null, not as 0.
    f->DsPrinc()->FieldByName("ID_PRODUTO_MARCA").Clear();
    f->ac_salvar->trigger();
    ASSERT_EQ(Count("PRODUTO where ID = 43 and ID_PRODUTO_MARCA is null"), 1) << Mensagens().toStdString();
    // Only one company exists in this test, hence a single stock row.
    EXPECT_EQ(Count("PRODUTOESTOQUE where ID_PRODUTO = 43"), 1);
}

// A deleted product takes its stock rows of every company and its supplier links; one that a
// movement names stays with all of them, after the message.
TEST_F(CadProduto, DeletingAProductTakesItsStockAndSupplierRowsOrIsRefusedWhileItHasMovements)
{
    Empresa(2);
    // Products 7 and 8 have the same stock rows and supplier, so the movements added to 8 are the
    // only reason for its refusal.
    Produto(7, "BOLO", "N", "S", 900, {{1, "10", "12"}, {2, "10", "12"}});
    Produto(8, "TORTA", "N", "S", 900, {{1, "10", "12"}, {2, "10", "12"}});
    Liga(7, 31);
    Liga(8, 31);
    // Its 5 pieces of company 2 brought in, then adjusted to 3.
    Exec(korva::test::EntradaDoEstoqueInicial({8}, 2));
    // The adjustment belongs to company 2 while the window works for company 1, so the search for
    // movements has to cover other companies.
    Exec("INSERT INTO PRODUTOAJUSTAESTOQUE (ID_EMPRESA, ID_PRODUTO, ID_USUARIO, QUANTIDADE, OBS, ESTOQUEANTERIOR) "
         "VALUES (2, 8, 1, 3, 'acerto', 5)");
    // Brings the stock row in line with the adjustment just written, from 5 down to 3.
    Exec("UPDATE PRODUTOESTOQUE SET ESTOQUE = 3 WHERE ID_PRODUTO = 8 AND ID_EMPRESA = 2");
    auto f = AbreProduto();
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 8));
    dialogs->clear();
    f->ac_excluir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nEste produto possui movimentação (vendas, notas, pedidos, ajustes ou balanços) "
                                   "e não pode ser excluído.");
    EXPECT_EQ(Count("PRODUTO where ID = 8"), 1);
    // The refusal has to come before anything is removed, so the stock rows of both companies and
    // the supplier link are still complete.
    EXPECT_EQ(Count("PRODUTOESTOQUE where ID_PRODUTO = 8"), 2);
    EXPECT_EQ(Count("PRODUTO_FORNECEDOR where ID_PRODUTO = 8"), 1);

    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 7));
    dialogs->clear();
    f->ac_excluir->trigger();
    EXPECT_TRUE(dialogs->sawText("Registro excluido com sucesso.")) << Mensagens().toStdString();
    EXPECT_EQ(Count("PRODUTO where ID = 7"), 0);
    EXPECT_EQ(Log().back().acao, "D");
    // Counts rows whose product no longer exists, with the table name put in for %1. Product 8's
    // rows do not count, as their product is still there.
    for (const char* t : {"PRODUTOESTOQUE", "PRODUTO_FORNECEDOR", "PRODUTOESTOQUEDIARIO"})
        EXPECT_EQ(Count(QStringLiteral("%1 X where not exists (select 1 from PRODUTO P where P.ID = X.ID_PRODUTO)").arg(t)), 0) << t;
    // Deleting product 7 must not reach the rows of its neighbour.
    EXPECT_EQ(Count("PRODUTOESTOQUE where ID_PRODUTO = 8"), 2);
}

TEST_F(CadProduto, PrintingListsTheProductsOrSaysThereAreNone)
{
    auto f = AbreProduto();
    CapturaRelatorios();
    // The product table is empty here, so the action gives a message in place of a report.
    f->ac_imprimir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nNenhum registro a ser impresso.");
    Produto(7, "BOLO DE NOZES");
    // The product was stored behind the open window, and the print follows the loaded list, so the
    // list is refreshed first.
    f->sbRefreshClick();
    f->ac_imprimir->trigger();
    // One document in all, so the refused print before it produced none.
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_TRUE(docs[0].texts().contains("Listagem de Produtos - Detalhada Consulta"));
    EXPECT_TRUE(docs[0].texts().contains("BOLO DE NOZES"));
}

}  // namespace
