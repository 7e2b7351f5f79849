// The consignment to salespeople driven through its form: item entry by bar code, the
// products refused, the return dialog within the pieces not sold, closing and reopening in
// one transaction each, and the closed-consignment summary of the current company.
#include "tests/sales/EstoqueFixture.h"
#include "tests/sales/ColunasGrade.h"
#include "tests/support/FalhaNaEscrita.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "data/TomaRegistro.h"
#include "data/uDMClient.h"
#include <QSqlError>
#include <QSqlQuery>
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPreview.h"
#include "formparts/TRadioGroup.h"
#include "formparts/uParamRelDinamico.h"
#include "platform/ClientDataSet.h"
#include "formparts/CadastroControles.h"
#include "sales/consignment/uConsignadoVendedor.h"

using namespace estoque_teste;

namespace {

// Runs the form against a test database and checks both sides of each action: what the form and
// its dialogs show, and what the tables hold, read back with SQL. Consignments are made either
// through the form, by novo() and typed bar codes, or straight in the tables by consignado() and
// item(), after which mostra() opens them. The form's item grid follows the dataset RelClient()
// gives, so a Locate on it picks the item the next key or button acts on. Dialogs go through the
// fixture's `dialogs`, which records their texts and supplies the answers; it is cleared before a
// step whose messages are compared exactly.
class Consignado : public EstoqueTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the products are written to the database it
        // prepares. The fourth argument is the sale price: 5 pieces of product 1 and 1 of product
        // 2 come to 5 x 10 + 1 x 7 = 57 in the first test.
        EstoqueTest::SetUp();
        produtoCompleto(1, "111", "6", "10", "20");
        produtoCompleto(2, "222", "3", "7", "20");
    }
    // Starts an inclusion for salesperson 7 without saving it. The consignment row appears only
    // once an item is accepted, so tests read its ID after the first bar code.
    std::unique_ptr<TfConsignadoVendedor> novo()
    {
        auto f = Abre<TfConsignadoVendedor>("ac_mov_consignadovendedor");
        f->ac_incluir->trigger();
        f->DsPrinc()->FieldByName("ID_VENDEDOR").SetAsInteger(7);
        return f;
    }
    // The totals are stored as zero whatever items follow, so any other total found later was
    // calculated by the form. The departure date is the day the tests run on, which puts the row
    // in the list the form opens with.
    void consignado(int id, int empresa, const char* fechado, int vendedor = 7)
    {
        exec(QStringLiteral("insert into VENDEDORCONSIGNADO (ID, ID_VENDEDOR, ID_USUARIO, ID_EMPRESA, DATA_SAIDA, HORA_SAIDA, FECHADO, "
                            "TOTAL, TOTAL_SALDO, TOTAL_PECAS, TOTAL_PECAS_SALDO) values (%1, %2, 1, %3, '2026-05-12', '09:00:00', "
                            "'%4', 0, 0, 0, 0)")
                 .arg(id)
                 .arg(vendedor)
                 .arg(empresa)
                 .arg(QString::fromLatin1(fechado)));
    }
    // Each item costs 6 and sells for 10, whichever product it has, so totals can be worked out
    // from the pieces alone. The balance of an item is quantity less returned less sold. IDs
    // repeat between consignments, so a query on items needs the consignment as well.
    void item(int consig, int id, int produto, const char* status, const char* qtd, const char* devolvida = "0",
              const char* acertado = "0")
    {
        exec(QStringLiteral("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, "
                            "QUANT_DEVOLVIDA, QTD_ACERTADO, PRECO, PRECOCUSTO) values (%1, %2, %3, '%4', %5, %6, %7, 10, 6)")
                 .arg(id)
                 .arg(consig)
                 .arg(produto)
                 .arg(QString::fromLatin1(status), QString::fromLatin1(qtd), QString::fromLatin1(devolvida),
                      QString::fromLatin1(acertado)));
        // The pieces sold were sold through a receipt (900 + the consignment), which links them.
        if (QByteArray(acertado) != "0")
            exec(QStringLiteral("insert into VENDEDORCONSIG_ITEM_CUPOM (ID_VENDEDORCONSIGNADO, ID_VENDEDORCONSIGNADO_ITEM, ID_CUPOM, "
                                "ID_CUPOM_ITEM, QUANTIDADE) values (%1, %2, %3, %2, %4)")
                     .arg(consig)
                     .arg(id)
                     .arg(900 + consig)
                     .arg(QString::fromLatin1(acertado)));
    }
    // The form showing consignment `id` on its record page.
    std::unique_ptr<TfConsignadoVendedor> mostra(int id)
    {
        auto f = Abre<TfConsignadoVendedor>("ac_mov_consignadovendedor");
        f->DsPrinc()->Locate("ID", id);
        f->ac_visualizar->trigger();
        return f;
    }
    // Gives one text per item, its columns joined by a bar and an empty settlement date shown as
    // "null": "1|1|E|2|0|null" is item 1, product 1, status E, 2 pieces, none returned, not
    // settled.
    QStringList itens(int consig)
    {
        return linhas("select ID, ID_PRODUTO, STATUS, QUANTIDADE, QUANT_DEVOLVIDA, DATA_ACERTO from VENDEDORCONSIGNADO_ITEM "
                      "where ID_VENDEDORCONSIGNADO = ? order by ID",
                      {consig});
    }
    // Answers the return dialog with the returned total typed and Salvar pressed.
    void devolve(const QString& total)
    {
        // The total is captured by value, since the dialog opens after devolve() has returned. The
        // handler stays installed until another replaces it, and it rejects any other dialog that
        // opens meanwhile.
        dialogs->onShowModal = [total](QDialog* d) {
            auto* r = qobject_cast<TfConsignadoVendedorDevolver*>(d);
            if (!r) return int(QDialog::Rejected);
            // Shown for real, so that visibility can tell afterwards whether Salvar closed the
            // dialog.
            r->show();
            r->edtQtdDevolvida->setText(total);
            r->bbSalvar->click();
            // A dialog still visible after Salvar has refused the quantity. It is rejected here,
            // as a user would cancel it, so that the form's call returns; otherwise its own result
            // is passed on.
            const int resultado = r->isVisible() ? (r->reject(), int(QDialog::Rejected)) : r->result();
            r->hide();
            return resultado;
        };
    }
};

TEST_F(Consignado, OneBarCodeTwiceIsOneItemAndInsertSetsTheNextQuantity)
{
    auto f = novo();
    digitaEnter(f->EdtCodigoBarra, "111");
    digitaEnter(f->EdtCodigoBarra, "111");
    // Read only now, because the first accepted bar code is what writes the consignment.
    const int id = inteiro("select max(ID) from VENDEDORCONSIGNADO");
    EXPECT_EQ(itens(id), QStringList({"1|1|E|2|0|null"})) << mensagens().join('|').toStdString();
    digitaInsert(f->EdtCodigoBarra, "3");
    EXPECT_EQ(f->lblQuantidade->text(), "3");
    digitaEnter(f->EdtCodigoBarra, "111");
    // The quantity typed with Insert serves one reading and then falls back to 1. Product 1
    // therefore ends with 1 + 1 + 3 = 5 pieces and the next product enters with 1.
    EXPECT_EQ(f->lblQuantidade->text(), "1");
    digitaEnter(f->EdtCodigoBarra, "222");
    EXPECT_EQ(itens(id), QStringList({"1|1|E|5|0|null", "2|2|E|1|0|null"}));
    // Five pieces at 10 and one at 7 give 57 for 6 pieces. Nothing was returned or sold, so the
    // balances equal the totals.
    EXPECT_EQ(linhas("select ID_VENDEDOR, FECHADO, TOTAL, TOTAL_PECAS, TOTAL_SALDO, TOTAL_PECAS_SALDO from VENDEDORCONSIGNADO"),
              QStringList({"7|N|57|6|57|6"}));
    EXPECT_EQ(f->lblTotal->text(), "R$ 57,00");
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join('|').toStdString();
    EXPECT_EQ(colunas_grade::PrimeiraColuna(f->GridItens), "Código de Barra");
    EXPECT_TRUE(colunas_grade::Mostra(f->GridItens, "xStatus"));
    EXPECT_FALSE(colunas_grade::Mostra(f->GridItens, "ID_1"));

    // Delete on the selected item removes it with its audit row and stores the totals again.
    exec("delete from LOG");
    ASSERT_TRUE(RelClient().cdsVendedorConsigRel->Locate("ID_1", 2));
    tecla(f->GridItens, Qt::Key_Delete);
    EXPECT_EQ(dialogs->lastText(), "Deseja realmente excluir o Item ?");
    EXPECT_EQ(itens(id), QStringList({"1|1|E|5|0|null"}));
    EXPECT_EQ(linhas("select ACAO from LOG"), QStringList({"D"}));
    EXPECT_EQ(linhas("select TOTAL, TOTAL_PECAS from VENDEDORCONSIGNADO"), QStringList({"50|5"}));
    // The item, its audit row and the totals go together: a failure at any of them keeps the
    // item and the totals, with one message after the question.
    {
        korva::test::FalhaNaEscrita falha([] { return DMServer->Conexao(); });
        // Repeats the deletion with a failure at one write after another. The first function
        // performs the action, the second checks the state after each failure, and the result is
        // the number of writes met. Once no write is left to fail the deletion goes through, which
        // is why the item is gone afterwards.
        const long long escritas = korva::test::CadaEscrita(
            falha,
            [&] {
                // Cleared at every attempt, so that the two notices counted below come from that
                // attempt alone.
                dialogs->clear();
                ASSERT_TRUE(RelClient().cdsVendedorConsigRel->Locate("ID_1", 1));
                tecla(f->GridItens, Qt::Key_Delete);
            },
            [&](long long n, const QStringList& mudaram) {
                SCOPED_TRACE(n);
                EXPECT_TRUE(mudaram.isEmpty()) << mudaram.join(',').toStdString();
                EXPECT_EQ(itens(id), QStringList({"1|1|E|5|0|null"}));
                EXPECT_EQ(RelClient().cdsVendedorConsigRel->RecordCount(), 1);
                EXPECT_EQ(dialogs->avisos().size(), 2) << mensagens().join('|').toStdString();
            });
        EXPECT_EQ(escritas, 3);  // the item, its audit row, the consignment
        EXPECT_TRUE(itens(id).isEmpty());
        EXPECT_EQ(linhas("select TOTAL, TOTAL_PECAS from VENDEDORCONSIGNADO"), QStringList({"0|0"}));
    }

    // Zero, a negative number and a letter are each refused, and the quantity waiting for the next
    // reading stays at 1.
    for (const char* errado : {"0", "-2", "A"}) {
        dialogs->clear();
        digitaInsert(f->EdtCodigoBarra, QString::fromLatin1(errado));
        EXPECT_EQ(mensagens(), QStringList({"Atenção...\nNão é permitido Quantidade menor igual a zero (0) ou uma Letra."}));
        EXPECT_EQ(f->lblQuantidade->text(), "1");
    }
}

// Another station closes the consignment while this one reads bar codes into it: neither a new
// item nor more pieces of one it holds go in, and nothing of the totals changes.
TEST_F(Consignado, AConsignmentClosedAtAnotherStationGetsNoItemOrPiece)
{
    // A second connection commits its change outside the form's own, so the form still holds the
    // consignment as open when the next bar code arrives.
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_consignado_item");
    // The two codes take different paths: 222 would insert a new item, 111 would raise the
    // quantity of the one already there. Each pass starts a new consignment, whose items are
    // numbered from 1 again.
    for (const char* codigo : {"222", "111"}) {
        SCOPED_TRACE(codigo);
        auto f = novo();
        digitaEnter(f->EdtCodigoBarra, "111");
        const int id = inteiro("select max(ID) from VENDEDORCONSIGNADO");
        ASSERT_EQ(itens(id), QStringList({"1|1|E|1|0|null"})) << mensagens().join('|').toStdString();
        QSqlQuery q(outra);
        ASSERT_TRUE(q.exec(QStringLiteral("update VENDEDORCONSIGNADO set FECHADO = 'S' where ID = %1").arg(id)))
            << q.lastError().text().toStdString();
        dialogs->clear();
        digitaEnter(f->EdtCodigoBarra, QString::fromLatin1(codigo));
        EXPECT_TRUE(dialogs->sawText(TomaRegistro::TextoRegistroAlterado())) << mensagens().join('|').toStdString();
        EXPECT_EQ(itens(id), QStringList({"1|1|E|1|0|null"}));
        // The item check alone would miss totals raised without an item, so the stored piece count
        // is compared too.
        EXPECT_EQ(linhas("select TOTAL_PECAS from VENDEDORCONSIGNADO where ID = ?", {id}), QStringList({"1"}));
    }
}

TEST_F(Consignado, AProductWithoutPriceNcmOrCstIsRefusedAndNothingIsWritten)
{
    // Each product breaks one rule only, so the message shows which check refused it. This one has
    // a sale price of 0.
    produtoCompleto(3, "333", "1", "0", "5");
    produtoCompleto(4, "444", "1", "4", "5");
    // Product 4 does point to an NCM row, but one whose code is all zeros. That must be refused
    // like a missing one.
    exec("insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) values (901, '0000.00.00', 'SEM NCM')");
    exec("update PRODUTO set ID_NCM_SH = 901 where ID = 4");
    produtoCompleto(5, "555", "1", "4", "5");
    exec("update PRODUTO set CST = null where ID = 5");
    const struct {
        const char* barra;
        const char* mensagem;
    } casos[] = {
        {"333", "Atenção...\nO Preço de Venda deve ser maior que zero, verifique no cadastro de produtos."},
        {"444", "Atenção...\nO NCM do Produto deve ser definido, verifique no cadastro de produtos.\n"
                "Defina em Cadastros > Produto Buffet."},
        {"555", "Atenção...\nO CST do Produto deve ser definido, verifique no cadastro de produtos.\n"
                "Defina em Cadastros > Produto Buffet."},
    };
    auto f = novo();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.barra);
        dialogs->clear();
        // A quantity other than 1 is set first, to show that a refusal discards it; otherwise it
        // would fall on the next product read.
        digitaInsert(f->EdtCodigoBarra, "2");
        digitaEnter(f->EdtCodigoBarra, QString::fromLatin1(c.barra));
        EXPECT_EQ(mensagens(), QStringList({QString::fromUtf8(c.mensagem)}));
        EXPECT_TRUE(f->EdtCodigoBarra->text().isEmpty());
        EXPECT_EQ(f->lblQuantidade->text(), "1");
    }
    EXPECT_EQ(inteiro("select count(*) from VENDEDORCONSIGNADO_ITEM"), 0);
    // With every product refused, not even the consignment's own row is written.
    EXPECT_EQ(inteiro("select count(*) from VENDEDORCONSIGNADO"), 0);
}

TEST_F(Consignado, AReturnStaysWithinThePiecesNotSold)
{
    consignado(40, 1, "S");
    item(40, 1, 1, "C", "5");
    // Three of the five pieces are already sold, so at most 5 - 3 = 2 can come back.
    item(40, 2, 2, "C", "5", "0", "3");
    auto f = mostra(40);
    // The cases run in order on the same rows, each starting from what the previous one left. The
    // number typed is the new returned total, not an addition: item 1 goes from 2 to 5, not to 7.
    // When returned and sold together reach the quantity, the status becomes D and the settlement
    // date is set.
    const struct {
        int item;
        const char* devolvida;
        const char* esperado;  // the item afterwards
        bool recusado;
    } casos[] = {
        {1, "2", "1|1|C|5|2|null", false},
        {1, "6", "1|1|C|5|2|null", true},
        {1, "5", "1|1|D|5|5|2026-05-12", false},
        {2, "3", "2|2|C|5|0|null", true},  // 3 of the 5 were settled as sold
        {2, "2", "2|2|D|5|2|2026-05-12", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.devolvida) + " of item " + std::to_string(c.item));
        dialogs->clear();
        // Puts the item back to status C without a date, provided it still has a balance: before
        // the third case, item 1 has 5 - 2 - 0 = 3.
        exec("update VENDEDORCONSIGNADO_ITEM set STATUS = 'C', DATA_ACERTO = null where ID_VENDEDORCONSIGNADO = 40 and ID = ? "
             "and QUANTIDADE - QUANT_DEVOLVIDA - QTD_ACERTADO > 0",
             {c.item});
        // The table was changed behind the form's back, so the items are read again before one is
        // located.
        f->CarregaItens();
        ASSERT_TRUE(RelClient().cdsVendedorConsigRel->Locate("ID_1", c.item));
        devolve(QString::fromLatin1(c.devolvida));
        f->sbDevolveItem->click();
        EXPECT_EQ(mensagens(), c.recusado ? QStringList({"Atenção...\nNão é permitido devolver mais peças do que a quantidade que levou."})
                                          : QStringList());
        // Rows come ordered by ID from 1, so item n is at position n - 1.
        EXPECT_EQ(itens(40).value(c.item - 1), QString::fromLatin1(c.esperado));
    }
    // An item with nothing left cannot be returned.
    dialogs->clear();
    // Item 1 now has 5 - 5 = 0 left, and the refusal must come from the freshly read quantities.
    f->CarregaItens();
    RelClient().cdsVendedorConsigRel->Locate("ID_1", 1);
    f->sbDevolveItem->click();
    EXPECT_EQ(mensagens(), QStringList({"Atenção...\nItem já saldado não pode ser devolvido."}));
}

TEST_F(Consignado, TheReturnDialogShowsTheQuantitiesWithTheDecimalComma)
{
    consignado(41, 1, "S");
    item(41, 1, 1, "C", "5", "1.5");
    auto f = mostra(41);
    ASSERT_TRUE(RelClient().cdsVendedorConsigRel->Locate("ID_1", 1));
    QString quantidade, devolvida;
    dialogs->onShowModal = [&](QDialog* d) {
        auto* r = qobject_cast<TfConsignadoVendedorDevolver*>(d);
        if (!r) return int(QDialog::Rejected);
        r->show();
        quantidade = r->edtQuantidade->text();
        devolvida = r->edtQtdDevolvida->text();
        r->bbSalvar->click();  // saved as shown: the returned pieces stay as they were
        r->hide();
        return r->result();
    };
    f->sbDevolveItem->click();
    EXPECT_EQ(quantidade, "5,00");
    EXPECT_EQ(devolvida, "1,50");
    // The text "1,50" is read back as 1.5, so saving it changes nothing. With 3.5 pieces left the
    // item keeps status C and gets no date.
    EXPECT_EQ(itens(41).value(0), "1|1|C|5|1.5|null");
}

TEST_F(Consignado, DeletingAConsignmentTakesItsItemsAndOneWithPiecesSoldIsKept)
{
    consignado(60, 1, "N");
    item(60, 1, 1, "E", "5");
    // One piece of this item was returned. Returns do not stop a deletion, only sales do.
    item(60, 2, 2, "C", "3", "1");
    consignado(61, 1, "N");
    item(61, 1, 1, "C", "5", "0", "2");  // two pieces sold through a receipt
    auto f = Abre<TfConsignadoVendedor>("ac_mov_consignadovendedor");
    // Moves the start of the period back and searches, so that both consignments are in the list
    // the deletions work from.
    f->dtpInicio->setDate(QDate(2026, 5, 1));
    f->bbLocalizarConsignado->click();
    // Gives "items/consignments" for one ID: "1/1" is untouched, "0/0" is wholly gone.
    const auto conta = [this](int id) {
        return linhas("select count(*) from VENDEDORCONSIGNADO_ITEM where ID_VENDEDORCONSIGNADO = ?", {id}).value(0)
               + "/" + linhas("select count(*) from VENDEDORCONSIGNADO where ID = ?", {id}).value(0);
    };
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 61));
    dialogs->clear();
    f->ac_excluir->trigger();
    EXPECT_EQ(mensagens(), QStringList{"Atenção...\nEsta consignação tem peças vendidas em cupom e não pode ser excluída."});
    EXPECT_EQ(conta(61), "1/1");

    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 60));
    dialogs->clear();
    f->ac_excluir->trigger();
    EXPECT_EQ(conta(60), "0/0") << mensagens().join('|').toStdString();
    // Both consignments have an item numbered 1, so this also shows that the deletion went by
    // consignment and not by item ID alone.
    EXPECT_EQ(conta(61), "1/1");
}

TEST_F(Consignado, ClosingSetsTheOpenItemsAndReopeningNeedsThePassword)
{
    consignado(41, 1, "N");
    item(41, 1, 1, "E", "2");
    item(41, 2, 2, "C", "3", "1");
    item(41, 3, 1, "D", "1", "1");
    // An earlier settlement date on the item already returned in full, to show that neither
    // closing nor reopening touches it.
    exec("update VENDEDORCONSIGNADO_ITEM set DATA_ACERTO = '2026-04-01' where ID = 3");
    auto f = mostra(41);
    f->ac_alterar->trigger();
    f->sbFecharConsignado->click();
    EXPECT_TRUE(dialogs->sawText("CONSIGNADO GRAVADO E FECHADO COM SUCESSO !!!")) << dialogs->texts().join('|').toStdString();
    // Closing turns E into C and dates the items not yet settled, including one that was already
    // C. The D item keeps its status and its own date.
    EXPECT_EQ(itens(41), QStringList({"1|1|C|2|0|2026-05-12", "2|2|C|3|1|2026-05-12", "3|1|D|1|1|2026-04-01"}));
    // Six pieces at 10 make 60. The balances are 2, 3 - 1 = 2 and 1 - 1 = 0, so 4 pieces worth 40
    // remain.
    EXPECT_EQ(linhas("select FECHADO, TOTAL, TOTAL_SALDO, TOTAL_PECAS, TOTAL_PECAS_SALDO from VENDEDORCONSIGNADO where ID = 41"),
              QStringList({"S|60|40|6|4"}));
    EXPECT_TRUE(f->Fechado());
    EXPECT_FALSE(f->sbReabrirConsignado->isHidden());
    EXPECT_TRUE(f->sbFecharConsignado->isHidden());

    // F12 on a closed consignment does not reopen it.
    dialogs->clear();
    // Called directly, because the button is hidden by now and the shortcut can still reach the
    // handler.
    f->sbFecharConsignadoClick();
    EXPECT_EQ(mensagens(), QStringList({"Atenção...\nConsignado já se encontra fechado."}));

    // Without the supervisor password nothing changes.
    exec("delete from LOG");
    dialogs->clear();
    // No password has been queued in `dialogs` at this point, so the supervisor prompt goes
    // unanswered.
    f->sbReabrirConsignado->click();
    EXPECT_EQ(linhas("select FECHADO from VENDEDORCONSIGNADO where ID = 41"), QStringList({"S"}));
    EXPECT_EQ(itens(41).value(0), "1|1|C|2|0|2026-05-12");
    EXPECT_EQ(inteiro("select count(*) from LOG"), 0);

    dialogs->supervisorPasswords.push_back(kSenha);
    f->sbReabrirConsignado->click();
    EXPECT_TRUE(dialogs->sawText("CONSIGNADO RE-ABERTO COM SUCESSO !!!")) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(linhas("select FECHADO from VENDEDORCONSIGNADO where ID = 41"), QStringList({"N"}));
    // Reopening returns the C items to E, item 2 included although it was C before the closing,
    // and leaves their settlement dates in place. The D item stays as it was.
    EXPECT_EQ(itens(41), QStringList({"1|1|E|2|0|2026-05-12", "2|2|E|3|1|2026-05-12", "3|1|D|1|1|2026-04-01"}));
    const QStringList log = linhas("select ACAO, TABELA from LOG");
    EXPECT_EQ(log, QStringList({"R|VendedorConsignado"}));
    EXPECT_TRUE(inteiro("select count(*) from LOG where CAMPOS containing 'FECHADO'") == 1);
}

TEST_F(Consignado, AFailingItemStatusLeavesTheConsignmentOpen)
{
    consignado(42, 1, "N");
    item(42, 1, 1, "E", "2");
    exec("CREATE EXCEPTION E_TESTE_ITEM 'item recusado'");
    // The trigger refuses only the change to status C, so the failure comes in the middle of
    // closing and not at some other update of the item.
    exec("CREATE TRIGGER TR_TESTE_ITEM FOR VENDEDORCONSIGNADO_ITEM ACTIVE BEFORE UPDATE POSITION 0 AS BEGIN "
         "IF (NEW.STATUS = 'C') THEN EXCEPTION E_TESTE_ITEM; END");
    auto f = mostra(42);
    f->ac_alterar->trigger();
    f->sbFecharConsignado->click();
    EXPECT_TRUE(dialogs->sawText("item recusado")) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(dialogs->sawText("CONSIGNADO GRAVADO E FECHADO COM SUCESSO !!!"));
    EXPECT_EQ(linhas("select FECHADO from VENDEDORCONSIGNADO where ID = 42"), QStringList({"N"}));
    EXPECT_EQ(itens(42), QStringList({"1|1|E|2|0|null"}));
    // The form's own state must agree with the table; otherwise it would treat an open consignment
    // as closed.
    EXPECT_FALSE(f->Fechado());
}

TEST_F(Consignado, TheSummaryCountsOnlyTheCurrentCompanysClosedItems)
{
    consignado(43, 1, "S");
    item(43, 1, 1, "C", "5", "1", "1");   // 3 left: cost 18, sale 30
    // Its consignment is closed but the item itself still has status E, and the summary goes by
    // both.
    item(43, 2, 2, "E", "4");             // not closed: not counted
    consignado(44, 2, "S", 9);
    item(44, 1, 1, "C", "7");             // another company
    auto f = Abre<TfConsignadoVendedor>("ac_mov_consignadovendedor");
    EXPECT_EQ(f->lblSaldoTotal->text(), "Pr.Custo R$ 18,00 | Pr.Venda R$ 30,00 | Qtd.: 0003");
    // Today's consignments of the current company are listed.
    EXPECT_EQ(f->DsPrinc()->RecordCount(), 1);
}

TEST_F(Consignado, BothPrintoutsHoldTheConsignmentsItemsAndTheOfficeOneTheCosts)
{
    consignado(45, 1, "S");
    item(45, 1, 1, "C", "5", "1", "1");
    item(45, 2, 2, "D", "2", "2");
    consignado(46, 2, "S", 9);
    item(46, 1, 1, "C", "7");
    // Documents are copied out of the preview windows, so they can be examined after both
    // printings are over.
    std::vector<ReportDocument> docs;
    // Captured by reference in the handler below, so changing it between the two triggers selects
    // the other printout.
    int variante = 0;
    dialogs->onShowModal = [&](QDialog* d) {
        // Each printing opens two dialogs in turn: the first chooses the variant, the second shows
        // the preview the document is taken from.
        if (auto* v = qobject_cast<TfParamRelDinamico*>(d)) {
            v->rgTipoParam->SetItemIndex(variante);
            v->bbOK->click();
            return 1;
        }
        if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) docs.push_back(p->document());
        return 1;
    };
    auto f = mostra(45);
    f->ac_imprimir->trigger();
    variante = 1;
    f->ac_imprimir->trigger();
    // Stops here if a printing gave no preview, since both elements are indexed below.
    ASSERT_EQ(docs.size(), 2u) << mensagens().join('|').toStdString();
    // Only the shown consignment's items, of the current company.
    EXPECT_EQ(RelClient().cdsVendedorConsigRel->RecordCount(), 2);
    const QString vendedor = docs[0].texts().join('|'), administrativo = docs[1].texts().join('|');
    EXPECT_TRUE(vendedor.contains("Pré Venda / Consignado Vendedor -- ( Não é um Documento Fiscal )")) << vendedor.toStdString();
    EXPECT_TRUE(vendedor.contains("Assinatura Vendedor :__________________________"));
    // The salesperson's copy must not reveal the cost.
    EXPECT_FALSE(vendedor.contains("Total Custo :"));
    EXPECT_TRUE(administrativo.contains("Pré Venda / Consignado Vendedor -- (Relatório Administrativo )"));
    // Cost 6 a piece: 7 pieces taken (42,00), 3 still with the salesperson (18,00).
    EXPECT_TRUE(administrativo.contains("Total Custo :42,00")) << administrativo.toStdString();
    EXPECT_TRUE(administrativo.contains("Total Custo Saldo :18,00"));
}

TEST_F(Consignado, RecalculatingStoresTheTotalsEvenWhenClosedAndTheSearchFollowsItsFilters)
{
    consignado(47, 1, "S");
    item(47, 1, 1, "C", "5", "1", "1");
    consignado(48, 1, "N", 8);
    exec("update VENDEDORCONSIGNADO set DATA_SAIDA = '2026-05-01' where ID = 48");
    auto f = mostra(47);
    // Only one answer is queued: the first question gets a no and the totals stay at zero, while
    // the second trigger finds the queue empty and goes ahead.
    dialogs->answers.push_back(IDNO);
    f->ac_recalculartotais->trigger();
    EXPECT_EQ(linhas("select TOTAL, TOTAL_SALDO from VENDEDORCONSIGNADO where ID = 47"), QStringList({"0|0"}));
    f->ac_recalculartotais->trigger();
    EXPECT_EQ(dialogs->lastText(), "***   Totais recalculados com sucesso!!!  ***");
    // Five pieces at 10 make 50. With one returned and one sold, 3 remain, worth 30.
    EXPECT_EQ(linhas("select TOTAL, TOTAL_SALDO, TOTAL_PECAS, TOTAL_PECAS_SALDO from VENDEDORCONSIGNADO where ID = 47"),
              QStringList({"50|30|5|3"}));

    f->ac_visualizar->trigger();
    // The period now takes in both consignments, 48 of 1 May and 47 of 12 May, so whichever is
    // left out below was left out by a filter.
    f->dtpInicio->setDate(QDate(2026, 5, 1));
    f->cboxFiltro->setCurrentIndex(1);  // open ones
    f->bbLocalizarConsignado->click();
    ASSERT_EQ(f->DsPrinc()->RecordCount(), 1);
    EXPECT_EQ(f->DsPrinc()->FieldByName("ID").AsInteger(), 48);
    // Lifts the open-only filter, so the salesperson alone decides: 47 belongs to 7 and 48 to 8.
    f->cboxFiltro->setCurrentIndex(0);
    f->cboxFiltroVendedor->setCurrentIndex(f->cboxFiltroVendedor->findText("JOAO"));
    f->bbLocalizarConsignado->click();
    ASSERT_EQ(f->DsPrinc()->RecordCount(), 1);
    EXPECT_EQ(f->DsPrinc()->FieldByName("ID").AsInteger(), 47);
    dialogs->clear();
    // The end date is never set in this test, and this start falls after it, so the search is
    // refused with a message.
    f->dtpInicio->setDate(QDate(2026, 5, 13));
    f->bbLocalizarConsignado->click();
    EXPECT_EQ(mensagens(), QStringList({"A data inicial deve ser menor ou igual a data final."}));
}

}  // namespace
