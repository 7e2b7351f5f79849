// The stock count driven through its form: the procedure that registers a product, scanning
// with the quantity of the next entry, the closing (all or nothing), the import of a closed
// consignment's balance and the refusals of a closed count.
#include "tests/sales/EstoqueFixture.h"
#include "data/TomaRegistro.h"
#include <QSqlError>
#include <QSqlQuery>
#include "tests/support/FalhaNaEscrita.h"

#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QPushButton>
#include <QTableView>

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPreview.h"
#include "sales/stock/uBalanco.h"

using namespace estoque_teste;

namespace {

class Balanco : public EstoqueTest {
protected:
    void SetUp() override
    {
        EstoqueTest::SetUp();
        produtoCompleto(1, "111", "2", "5", "3");
        produtoCompleto(2, "222", "3", "7", "4");
        produtoCompleto(3, "333", "1", "2", "0");
        produtoCompleto(4, "444", "1", "2", "6", {1, 2});
        defineEstoque(4, "9", 2);
        estoqueDeAbertura({4}, 2);
        estoqueInicialRecebido();
    }
    std::unique_ptr<TfBalanco> novo()
    {
        auto f = Abre<TfBalanco>("ac_proc_balanco");
        f->ac_incluir->trigger();
        return f;
    }
    int idBalanco() { return inteiro("select max(IDBALANCO) from BALANCO"); }
    // Lines as "product|quantity|stock of the day|status" (an empty status as nothing).
    QStringList itens()
    {
        return linhas("select ID_PRODUTO, QUANTIDADE, ESTOQUEDIA, STATUS from BALANCOITEM where IDBALANCO = ? order by ID_PRODUTO",
                      {idBalanco()});
    }
    void sp(int balanco, int produto, const char* qtd, const char* venda, const char* custo, const char* dia)
    {
        exec("execute procedure SP_BALANCOITEM_INS_UP(?, ?, ?, ?, ?, ?)",
             {balanco, produto, QString::fromLatin1(qtd), QString::fromLatin1(venda), QString::fromLatin1(custo),
              QString::fromLatin1(dia)});
    }
};

TEST_F(Balanco, TheProcedureKeepsOneLinePerProductAddingQuantitiesAndKeepingTheStatus)
{
    exec("insert into BALANCO (IDBALANCO, ID_EMPRESA, ID_USUARIO, DATA, VALIDADO) values (50, 1, 1, '2026-05-12', 'N')");
    sp(50, 1, "2", "5", "2", "3");
    EXPECT_EQ(linhas("select QUANTIDADE, PRECOVENDA, PRECOCUSTO, ESTOQUEDIA, STATUS from BALANCOITEM where IDBALANCO = 50"),
              QStringList({"2|5|2|3|"}));
    exec("update BALANCOITEM set STATUS = 'B' where IDBALANCO = 50");
    sp(50, 1, "1.5", "6", "2.5", "4");  // a later scan adds; prices and stock of the day replaced
    sp(50, 1, "0", "6.5", "2.75", "8"); // quantity 0 keeps the counted quantity
    EXPECT_EQ(linhas("select ID_PRODUTO, QUANTIDADE, PRECOVENDA, PRECOCUSTO, ESTOQUEDIA, STATUS from BALANCOITEM where IDBALANCO = 50"),
              QStringList({"1|3.5|6.5|2.75|8|B"}));
}

TEST_F(Balanco, TheFirstScanSavesTheHeaderAndInsertSetsTheNextQuantityOnly)
{
    auto f = novo();
    EXPECT_EQ(inteiro("select count(*) from BALANCO"), 0);
    digitaInsert(f->EdtCodigoBarra, "3");
    EXPECT_EQ(f->lblQuantidade->text(), "3");
    EXPECT_TRUE(f->EdtCodigoBarra->text().isEmpty());
    digitaEnter(f->EdtCodigoBarra, "111");
    EXPECT_EQ(linhas("select ID_EMPRESA, ID_USUARIO, DATA, VALIDADO from BALANCO"), QStringList({"1|1|2026-05-12|N"}));
    digitaEnter(f->EdtCodigoBarra, "111");
    EXPECT_EQ(f->lblQuantidade->text(), "1");
    EXPECT_EQ(itens(), QStringList({"1|4|3|"}));
    EXPECT_EQ(f->lblTotalPecas->text(), "4,0");
    EXPECT_EQ(f->StatusPanel(1), "Quantidade de Registros Scaneados : 1");
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join('|').toStdString();

    // A quantity that is not a number, an unknown bar code: a message, nothing registered.
    digitaInsert(f->EdtCodigoBarra, "ABC");
    EXPECT_EQ(mensagens().value(0), "Atenção...\nA quantidade \"ABC\" não é um número.");
    EXPECT_EQ(f->lblQuantidade->text(), "1");
    digitaEnter(f->EdtCodigoBarra, "999");
    EXPECT_EQ(mensagens().value(1), "Atenção... \nCódigo de barra não encontrado.");
    EXPECT_EQ(itens(), QStringList({"1|4|3|"}));
}

// Another station closes the count while this one scans into it: the scanned line does not go
// into the closed count.
TEST_F(Balanco, ACountClosedAtAnotherStationGetsNoLine)
{
    auto f = novo();
    digitaEnter(f->EdtCodigoBarra, "111");
    ASSERT_EQ(itens(), QStringList({"1|1|3|"})) << mensagens().join('|').toStdString();
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_balanco");
    QSqlQuery q(outra);
    ASSERT_TRUE(q.exec("update BALANCO set VALIDADO = 'S'")) << q.lastError().text().toStdString();
    dialogs->clear();
    digitaEnter(f->EdtCodigoBarra, "111");
    digitaEnter(f->EdtCodigoBarra, "222");
    EXPECT_TRUE(dialogs->sawText(TomaRegistro::TextoRegistroAlterado())) << mensagens().join('|').toStdString();
    EXPECT_EQ(itens(), QStringList({"1|1|3|"}));
}

TEST_F(Balanco, ClosingSetsTheCountedStockMarksTheUncountedAndZeroesTheRest)
{
    auto f = novo();
    digitaInsert(f->EdtCodigoBarra, "5");
    digitaEnter(f->EdtCodigoBarra, "111");
    digitaInsert(f->EdtCodigoBarra, "0");
    digitaEnter(f->EdtCodigoBarra, "444");  // typed 0: dropped at closing
    defineEstoque(1, "3");                   // the stock of the day is read at closing
    dialogs->clear();
    f->sbFecharBalanco->click();
    EXPECT_EQ(mensagens().value(0), "Balanço Gravado e Fechado com sucesso.") << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->shown.front().text, "Este processo é irreversível. Deseja realmente prosseguir ?");
    EXPECT_EQ(itens(), QStringList({"1|5|3|B", "2|0|4|X", "4|0|6|X"}));
    EXPECT_EQ(estoque(1), Money(5));
    EXPECT_EQ(estoque(2), Money());
    EXPECT_EQ(estoque(3), Money());
    EXPECT_EQ(estoque(4), Money());
    EXPECT_EQ(estoque(4, 2), Money(9));  // another company's stock is not touched
    EXPECT_EQ(linhas("select ULTIMOBALANCO from PRODUTOESTOQUE where ID_PRODUTO = 1 and ID_EMPRESA = 1"), QStringList({"5"}));
    EXPECT_EQ(linhas("select VALIDADO, DATA_VALIDACAO, HORA_VALIDACAO from BALANCO"), QStringList({"S|2026-05-12|10:20:30.000"}));
    EXPECT_TRUE(f->Fechado());
    EXPECT_FALSE(f->sbFecharBalanco->isVisible());

    // A closed count refuses scans, deletions of lines and a second closing.
    dialogs->clear();
    f->ac_alterar->trigger();
    f->PanelScaner->setEnabled(true);
    tecla(f->EdtCodigoBarra, Qt::Key_1, "1");
    f->GridItensDelete();
    f->sbFecharBalancoClick();
    EXPECT_EQ(mensagens(), QStringList({"Atenção...\nBalanço válidado, não pode ser alterado.",
                                        "Atenção...\nBalanço válidado, não pode ser alterado.",
                                        "Atenção...\nBalanço válidado, não pode ser alterado.",
                                        "Atenção... Balanço válidado, não pode ser alterado."}));
    EXPECT_EQ(itens().size(), 3);
}

// Two pieces sold between the scan and the closing: the line keeps the stock the closing
// replaced (3 - 2 = 1), not the one the scan saw, so that the count moved the stock by 5 - 1.
TEST_F(Balanco, TheStockOfTheDayIsTheStockTheClosingReplaced)
{
    auto f = novo();
    digitaInsert(f->EdtCodigoBarra, "5");
    digitaEnter(f->EdtCodigoBarra, "111");
    ASSERT_EQ(itens(), QStringList({"1|5|3|"})) << mensagens().join('|').toStdString();
    vendidas(80, 1, 2);
    dialogs->clear();
    f->sbFecharBalanco->click();
    ASSERT_EQ(mensagens().value(0), "Balanço Gravado e Fechado com sucesso.") << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(itens(), QStringList({"1|5|1|B", "2|0|4|X", "4|0|6|X"}));
    EXPECT_EQ(estoque(1), Money(5));
}

// Prices changed between the scan and the closing: the closing keeps the lines' prices of
// now, and the header's totals are those lines' (5 x 6.00 and 5 x 2.50), not the scan's.
TEST_F(Balanco, TheClosedCountsTotalsAreThoseOfItsLines)
{
    auto f = novo();
    digitaInsert(f->EdtCodigoBarra, "5");
    digitaEnter(f->EdtCodigoBarra, "111");
    digitaInsert(f->EdtCodigoBarra, "-2");
    digitaEnter(f->EdtCodigoBarra, "222");  // typed below 0: dropped at closing
    exec("update PRODUTOESTOQUE set PRVENDA = 6, PRCUSTO = 2.5 where ID_PRODUTO = 1 and ID_EMPRESA = 1");
    f->sbFecharBalanco->click();
    ASSERT_EQ(mensagens().value(0), "Balanço Gravado e Fechado com sucesso.") << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(linhas("select PRECOVENDA, PRECOCUSTO from BALANCOITEM where IDBALANCO = ? and ID_PRODUTO = 1", {idBalanco()}),
              QStringList({"6|2.5"}));
    EXPECT_EQ(linhas("select TOTALPRVENDA, TOTALPRCUSTO from BALANCO where IDBALANCO = ?", {idBalanco()}), QStringList({"30|12.5"}));
    EXPECT_EQ(f->lblTotalPrVenda->text(), "R$ 30,00");
}

// The print of a closed count: "Registro de Inventário " with its lines at their cost and the
// sums of quantities and sub-totals.
TEST_F(Balanco, ThePrintListsTheCountsLinesAtCostWithTheirSums)
{
    auto f = novo();
    digitaInsert(f->EdtCodigoBarra, "5");
    digitaEnter(f->EdtCodigoBarra, "111");
    digitaInsert(f->EdtCodigoBarra, "2");
    digitaEnter(f->EdtCodigoBarra, "222");
    f->sbFecharBalanco->click();
    ASSERT_EQ(mensagens().value(0), "Balanço Gravado e Fechado com sucesso.") << dialogs->texts().join('|').toStdString();
    std::vector<ReportDocument> docs;
    dialogs->onShowModal = [&](QDialog* d) {
        if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) docs.push_back(p->document());
        return 1;
    };
    f->ac_imprimir->trigger();
    ASSERT_EQ(docs.size(), 1u) << mensagens().join('|').toStdString();
    const QStringList textos = docs[0].texts();
    const QString t = textos.join('|');
    // 5 pieces at 2,00 and 2 at 3,00: 7 pieces, 16,00.
    for (const char* e : {"Registro de Inventário ", "Balanço Fechado.", "10,00", "6,00"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(e))) << e << "\n" << t.toStdString();
    EXPECT_TRUE(t.contains("Total Geral : 7,00")) << t.toStdString();
    EXPECT_TRUE(t.contains("Total Geral Sub-Total : 16,00")) << t.toStdString();
}

// A counted product the company has no stock row of is not skipped: the closing gives it
// its row with the counted quantity.
TEST_F(Balanco, ACountedProductWithoutAStockRowGetsOneWithItsCount)
{
    auto f = novo();
    digitaInsert(f->EdtCodigoBarra, "7");
    digitaEnter(f->EdtCodigoBarra, "222");
    // The company never held the product: no stock row, and none of it came in.
    exec("delete from PRODUTOESTOQUEDIARIO where ID_PRODUTO = 2 and ID_EMPRESA = 1");
    exec("delete from PRODUTOESTOQUE where ID_PRODUTO = 2 and ID_EMPRESA = 1");
    exec("delete from NOTAFISCAL_ITEM where ID_NOTAFISCAL = ? and ID_PRODUTO = 2", {korva::test::kNotaEstoqueInicial});
    dialogs->clear();
    f->sbFecharBalanco->click();
    EXPECT_EQ(mensagens().value(0), "Balanço Gravado e Fechado com sucesso.") << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(linhas("select ESTOQUE, ULTIMOBALANCO from PRODUTOESTOQUE where ID_PRODUTO = 2 and ID_EMPRESA = 1"),
              QStringList({"7|7"}));
    EXPECT_EQ(linhas("select QUANTIDADE, STATUS from BALANCOITEM where ID_PRODUTO = 2"), QStringList({"7|B"}));
}

TEST_F(Balanco, AFailureDuringTheClosingLeavesTheCountOpenAndEveryStockAsItWas)
{
    auto f = novo();
    digitaInsert(f->EdtCodigoBarra, "5");
    digitaEnter(f->EdtCodigoBarra, "111");
    recusaEstoque(1);
    dialogs->clear();
    f->sbFecharBalanco->click();
    EXPECT_TRUE(dialogs->sawText("Atenção... o Estoque do ID :1 , não foi baixado.")) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(dialogs->sawText("Balanço Gravado e Fechado com sucesso."));
    EXPECT_EQ(linhas("select VALIDADO from BALANCO"), QStringList({"N"}));
    EXPECT_EQ(itens(), QStringList({"1|5|3|"}));
    EXPECT_EQ(estoque(1), Money(3));
    EXPECT_EQ(estoque(2), Money(4));
    EXPECT_EQ(estoque(4), Money(6));
    EXPECT_FALSE(f->Fechado());
}

TEST_F(Balanco, ADeletedCountTakesItsLinesAndAClosedOneStays)
{
    exec("insert into BALANCO (IDBALANCO, ID_EMPRESA, ID_USUARIO, DATA, VALIDADO) values (50, 1, 1, '2026-05-12', 'N')");
    exec("insert into BALANCO (IDBALANCO, ID_EMPRESA, ID_USUARIO, DATA, VALIDADO) values (51, 1, 1, '2026-05-12', 'S')");
    sp(50, 1, "2", "5", "2", "3");
    sp(50, 2, "1", "7", "3", "4");
    sp(51, 1, "4", "5", "2", "3");
    auto f = Abre<TfBalanco>("ac_proc_balanco");

    ASSERT_TRUE(f->DsPrinc()->Locate("IDBALANCO", 51));
    dialogs->clear();
    dialogs->supervisorPasswords.push_back(kSenha);
    f->ac_excluir->trigger();
    EXPECT_EQ(mensagens().value(0), "Atenção...\nBalanço válidado, não pode ser excluido.");
    EXPECT_EQ(inteiro("select count(*) from BALANCOITEM where IDBALANCO = 51"), 1);

    ASSERT_TRUE(f->DsPrinc()->Locate("IDBALANCO", 50));
    dialogs->clear();
    dialogs->supervisorPasswords.push_back(kSenha);
    f->ac_excluir->trigger();
    EXPECT_TRUE(dialogs->sawText("Registro excluido com sucesso.")) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(inteiro("select count(*) from BALANCO where IDBALANCO = 50"), 0);
    EXPECT_EQ(inteiro("select count(*) from BALANCOITEM I where not exists (select 1 from BALANCO B where B.IDBALANCO = I.IDBALANCO)"),
              0);
    EXPECT_EQ(inteiro("select count(*) from BALANCOITEM where IDBALANCO = 51"), 1);
}

TEST_F(Balanco, AFailureAtAnyWriteOfTheClosingLeavesEverythingAsItWasAndSaysSoOnce)
{
    auto f = novo();
    digitaInsert(f->EdtCodigoBarra, "5");
    digitaEnter(f->EdtCodigoBarra, "111");
    digitaInsert(f->EdtCodigoBarra, "0");
    digitaEnter(f->EdtCodigoBarra, "444");
    if (f->DsPrinc()->State() != TDataSetState::dsBrowse) f->ac_salvarExecute();
    korva::test::FalhaNaEscrita falha([] { return DMServer->Conexao(); });
    const long long escritas = korva::test::CadaEscrita(
        falha,
        [&] {
            dialogs->clear();
            f->sbFecharBalanco->click();
        },
        [&](long long n, const QStringList& mudaram) {
            SCOPED_TRACE(n);
            EXPECT_TRUE(mudaram.isEmpty()) << mudaram.join(',').toStdString();
            EXPECT_FALSE(f->Fechado());
            EXPECT_FALSE(dialogs->sawText("Balanço Gravado e Fechado com sucesso."));
            // The question, then one message.
            EXPECT_EQ(dialogs->shown.size(), 2u) << dialogs->texts().join('|').toStdString();
        });
    EXPECT_GE(escritas, 6);
    EXPECT_TRUE(f->Fechado());
    EXPECT_TRUE(dialogs->sawText("Balanço Gravado e Fechado com sucesso.")) << dialogs->texts().join('|').toStdString();
}

// The count's form on the local Firebird test server, another station beside it.
class BalancoEstacoes : public Balanco {
protected:
    TestDatabase::Where onde() const override { return TestDatabase::Where::Server; }
};

TEST_F(BalancoEstacoes, ACountClosedAtAnotherStationIsNotClosedAgain)
{
    auto f = novo();
    digitaInsert(f->EdtCodigoBarra, "5");
    digitaEnter(f->EdtCodigoBarra, "111");
    ASSERT_FALSE(f->Fechado());
    // The other station's closing, committed while this form still shows the count open.
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao");
    QSqlQuery q(outra);
    q.prepare("update BALANCO set VALIDADO = 'S' where IDBALANCO = ?");
    q.addBindValue(idBalanco());
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    const QStringList antes = itens();
    dialogs->clear();
    f->sbFecharBalanco->click();
    // The header being edited is saved first: over a row the other station changed, refused at once.
    EXPECT_TRUE(dialogs->sawText("Atenção...\nEste registro foi alterado em outra estação.")) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(dialogs->sawText("Balanço Gravado e Fechado com sucesso."));
    EXPECT_EQ(itens(), antes);
    EXPECT_EQ(estoque(1), Money(3));
    EXPECT_EQ(estoque(2), Money(4));
    EXPECT_TRUE(f->Fechado());
}

TEST_F(Balanco, OnlyAClosedConsignmentsBalanceIsImported)
{
    exec("insert into VENDEDORCONSIGNADO (ID, ID_VENDEDOR, ID_USUARIO, ID_EMPRESA, DATA_SAIDA, FECHADO) values (30, 7, 1, 1, '2026-05-10', 'N')");
    exec("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, QUANT_DEVOLVIDA, "
         "QTD_ACERTADO, PRECO, PRECOCUSTO) values (1, 30, 2, 'C', 5, 1, 1, 7, 3)");
    // The piece settled was sold through a receipt.
    exec("insert into VENDEDORCONSIG_ITEM_CUPOM (ID_VENDEDORCONSIGNADO, ID_VENDEDORCONSIGNADO_ITEM, ID_CUPOM, ID_CUPOM_ITEM, "
         "QUANTIDADE) values (30, 1, 930, 1, 1)");
    exec("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, QUANT_DEVOLVIDA, "
         "QTD_ACERTADO, PRECO, PRECOCUSTO) values (2, 30, 3, 'D', 2, 2, 0, 2, 1)");
    auto f = novo();
    f->edtIdConsignado->setText("30");
    f->bbImportarConsignado->click();
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens().front().endsWith(" tem que estar Fechado.")) << mensagens().front().toStdString();
    EXPECT_EQ(mensagens().front(), "Atenção...\nO Consignado ID = \"30\" tem que estar Fechado.");

    exec("update VENDEDORCONSIGNADO set FECHADO = 'S' where ID = 30");
    dialogs->clear();
    dialogs->answers.push_back(IDNO);
    f->bbImportarConsignado->click();
    EXPECT_EQ(dialogs->lastText(), "Deseja importar o Saldo do Consignado ID:30 Saldo: 3,0  R$ 21,00 ? ");
    EXPECT_EQ(inteiro("select count(*) from BALANCOITEM"), 0);
    f->bbImportarConsignado->click();
    EXPECT_EQ(mensagens(), QStringList({"Importação efetuada com sucesso."}));
    EXPECT_EQ(itens(), QStringList({"2|3|4|"}));
}

// A consigned product whose line the database refuses is told, and the import does not end
// saying it succeeded.
TEST_F(Balanco, AnImportThatLeavesAProductOutSaysSo)
{
    produtoCompleto(5, "555", "1", "2", "3");
    exec("create exception E_TESTE_BALANCO 'linha recusada'");
    exec("create trigger TR_TESTE_BALANCO for BALANCOITEM active before insert position 0 as "
         "begin if (new.ID_PRODUTO = 5) then exception E_TESTE_BALANCO; end");
    exec("insert into VENDEDORCONSIGNADO (ID, ID_VENDEDOR, ID_USUARIO, ID_EMPRESA, DATA_SAIDA, FECHADO) values (31, 7, 1, 1, '2026-05-10', 'S')");
    exec("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, QUANT_DEVOLVIDA, "
         "QTD_ACERTADO, PRECO, PRECOCUSTO) values (1, 31, 2, 'C', 5, 1, 1, 7, 3)");
    // The piece settled was sold through a receipt.
    exec("insert into VENDEDORCONSIG_ITEM_CUPOM (ID_VENDEDORCONSIGNADO, ID_VENDEDORCONSIGNADO_ITEM, ID_CUPOM, ID_CUPOM_ITEM, "
         "QUANTIDADE) values (31, 1, 931, 1, 1)");
    exec("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, QUANT_DEVOLVIDA, "
         "QTD_ACERTADO, PRECO, PRECOCUSTO) values (2, 31, 5, 'C', 2, 0, 0, 2, 1)");
    auto f = novo();
    f->edtIdConsignado->setText("31");
    dialogs->clear();
    f->bbImportarConsignado->click();
    EXPECT_EQ(itens(), QStringList({"2|3|4|"}));
    EXPECT_FALSE(mensagens().contains("Importação efetuada com sucesso.")) << mensagens().join('|').toStdString();
    EXPECT_TRUE(mensagens().contains("Atenção...\nImportação incompleta: 1 de 2 produto(s) do consignado não foram lançados no Balanço."))
        << mensagens().join('|').toStdString();
}

}  // namespace
