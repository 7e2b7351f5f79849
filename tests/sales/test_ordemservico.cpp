// The service order form driven through its handlers: service-only item entry and item
// numbers, the totals with the exchange figure, the order discount, the closing (receivables,
// cash movement and links, all or nothing, no stock), the reopening of this order's rows
// only, the client code kept out of the statements, and the prints.
#include "tests/sales/NFCupomFixture.h"
#include "platform/DataSetProvider.h"
#include "tests/sales/ColunasGrade.h"
#include "tests/support/CadastrosDeProduto.h"
#include "tests/support/FalhaNaEscrita.h"
#include "tests/support/SemEspera.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include "platform/report/ReportPreview.h"
#include "formparts/TRadioGroup.h"
#include "data/reports/uDMRelClient.h"
#include "formparts/uParamRelDinamico.h"
#include "sales/FechamentoCupom.h"
#include "finance/uCadCheque_Externo_Venda.h"
#include "formparts/UDescontoAcrescimo.h"
#include "sales/uCadOrdemServico.h"
#include "sales/uFormBaseEfetuaPagamento.h"
#include "formparts/uVisualizaItensOS.h"
#include "shell/base/DBControls.h"
#include "shell/base/FormBaseHooks.h"
#include "tests/support/DigestoDeTeste.h"

using namespace cupom_teste;

namespace {

// The supervisor password in plain form. SetUp stores its digest in SENHA_MASTER and the reopening
// tests queue this plain text in supervisorPasswords, so the two uses have to stay the same value.
const QString kSenhaOS = QStringLiteral("OS#52");
// These numbers are the ids of the TIPOPAGAMENTO rows written in SetUp, and some tests repeat them
// as literals in their SQL. Type 11 adds to the cash, 13 generates receivables and 12 does
// neither, which is what decides where a closing books each amount.
enum Tipo { kDinheiro = 11, kCartao = 12, kCrediario = 13 };

// Fixture that seeds payment types, a three-instalment payment form, two accounts, one service and
// one product, then drives the order form by calling its handlers directly. Rows written with
// osRow and itemRow go behind the form's back, so a test calls altera to bring an order onto the
// record page before acting on it. The windows that the form opens are answered through the hooks
// and queues of dialogs, and results are read back from the database as well as from the form.
class OrdemServico : public NFCupomTest {
protected:
    void SetUp() override
    {
        NFCupomTest::SetUp();
        ini("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n");
        for (const char* t : {"11, 'DINHEIRO', 'S', 'N', 'N'", "12, 'CARTAO', 'N', 'N', 'N'", "13, 'CREDIARIO', 'N', 'S', 'N'"})
            exec(QStringLiteral("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, GERAR_A_RECEBER, "
                                "CHAMA_CAD_CHEQUE_EXTERNO) values (%1) matching (ID)")
                     .arg(QString::fromLatin1(t)));
        // Payment form 5 gives three instalments at 30, 60 and 90 days. An order dated 1 March
        // 2026 therefore falls due on 31 March, 30 April and 30 May, the dates that the closing
        // test expects.
        exec("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, TIPONOTA, QTDPARCELAS, FORMACALCULO, DATA_ALT, GERACREDIARIO, "
             "ATIVO, TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) values (5, 1, 'PRAZO 3X', 'N', 3, '30/60/90/', '2026-01-01', "
             "'S', 'S', 'S', 1)");
        exec("insert into PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, TIPO, ID_EMPRESA) values (201, '1.01', 'OS', '+', 'A', 1)");
        exec("insert into PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, TIPO, ID_EMPRESA) values (202, '1.02', 'OS PRAZO', '+', 'A', 1)");
        // Account 201 receives the cash part of a closing and 202 the rest, instalments as well as
        // cards. Tests that change these settings later have to call ConfigGerais::Carrega again,
        // as is done below.
        exec("update CONFIGURACOES_GERAIS set ORDEMSERVICO_ID_PLANO_CONTA = 201, OS_ID_PLANO_CONTA_A_PRAZO = 202, "
             "UTILIZA_CAIXA_TESOURARIA = 'N', SENHA_MASTER = ? where ID_EMPRESA = 1",
             {korva::test::DigestoDeTeste(kSenhaOS)});
        for (const QString& sql : korva::test::CadastrosDeProduto()) exec(sql);
        // 601 a service, 602 a product.
        for (const auto& [p, servico] : {std::pair{601, "S"}, std::pair{602, "N"}}) {
            // The bar code is 7890000 plus the id, so tests type 7890601 for the service and
            // 7890602 for the product. Both sell at 40, the unit price behind most of the expected
            // totals, and cost 10.
            exec("insert into PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTO_MARCA, "
                 "ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, ID_CFOP, ID_TIPOPRODUTO, "
                 "ID_ESTACAO, SERVICO) values (?, 0, 1, 900, 900, 900, 900, ?, ?, 'LONGA', 10, 10, 40, 'S', '5.102', 1, 0, ?)",
                 {p, QString::number(7890000 + p), p == 601 ? QStringLiteral("MONTAGEM") : QStringLiteral("BALAO"),
                  QString::fromLatin1(servico)});
            // Both items start with a stock of 10. Tests prove that an order moved no stock by
            // counting the rows whose ESTOQUE differs from 10, so a new item seeded here needs the
            // same figure.
            exec("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, PRVENDA, ID_PRODUTOSETOR, "
                 "ID_PRODUTOSUBSETOR, ATIVO) values (1, ?, 10, 10, 10, 40, 0, 1, 'S')",
                 {p});
        }
        // The audit log starts empty, because tests count its rows by action and expect exact
        // numbers.
        exec("delete from LOG");
        // Loaded after the SQL above, so that the settings in memory are the ones just written.
        // The payment types are reopened for the same reason: the data set has to include rows 11
        // to 13 before a payment window offers them.
        ConfigGerais::Carrega(1);
        DMClient->cdsTipoPagamento->Close();
        DMClient->cdsTipoPagamento->Open();
    }
    void TearDown() override
    {
        // The form is destroyed first, while everything the base fixture set up is still there for
        // its destructor to use.
        os.reset();
        NFCupomTest::TearDown();
    }
    // Creates and shows a new form, and returns a reference into the fixture's pointer. A second
    // call builds the new form before the assignment destroys the earlier one, so a reference kept
    // from the earlier call is dangling afterwards. Tests that need the old form gone first call
    // os.reset() themselves.
    TfCadOrdemServico& abreOS()
    {
        os = std::make_unique<TfCadOrdemServico>(nullptr);
        os->SetNameMenuAction("ac_mov_ordemservico");
        os->resize(1366, 738);
        os->show();
        QApplication::processEvents();
        return *os;
    }
    // An order written straight into the database, open unless said.
    void osRow(int id, const QDate& data = kHoje, int forma = 1, const char* validado = "N", int empresa = 1)
    {
        // The order is for client 300 with salesperson 7, and its stored totals are zero whatever
        // items are added to it later. A test that depends on the stored total before the form
        // recomputes it has to update TOTALBRUTO and TOTALLIQUIDO itself.
        exec("insert into ORDEMSERVICO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_VENDEDOR, ID_CFOP, ID_USUARIO, DATA, HORA, "
             "VALIDADO, TOTALBRUTO, TOTALLIQUIDO, DESCONTO, ACRESCIMO, TAXADESCONTO, TAXAACRESCIMO, NUM_ORCAMENTO, COMISSAO) "
             "values (?, ?, 300, ?, 7, '5.102', 1, ?, '10:00:00', ?, 0, 0, 0, 0, 0, 0, 0, 0)",
             {id, empresa, forma, data, QString::fromLatin1(validado)});
    }
    // Writes a service line whose total is quantity times price less the discount. For a returned
    // item both quantity and discount are negative: -1 * 40 - -4 gives -36. The blank before %3
    // matters, since a negative discount directly after the minus sign would start an SQL comment.
    // The surcharge is zero and the order's own totals are left alone.
    void itemRow(int os, int id, int qtd, const char* preco, const char* valorDesconto = "0", const char* taxaDesconto = "0")
    {
        exec(QStringLiteral("insert into ORDEMSERVICOITEM (ID, IDOS, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, "
                            "TAXADESCONTO, TAXAACRESCIMO, VALORDESCONTO, VALORACRESCIMO, VALORTOTAL, TIPOITEM, DESCRICAOSERVICO) "
                            "values (?, ?, 1, 601, ?, %1, 10, %2, 0, %3, 0, %4 * %1 - %3, 1, 'TROCA DE PECA')")
                 .arg(QString::fromLatin1(preco), QString::fromLatin1(taxaDesconto), QString::fromLatin1(valorDesconto))
                 .arg(qtd),
             {id, os, qtd});
    }
    // The order on the record page, whose state tells whether the form is inserting or editing. It
    // belongs to the shared data module and not to the form, so it outlives a form that is closed.
    TClientDataSet& o() { return *DMClient2->cdsOrdemServico; }
    // The list of orders that a search fills. Tests choose an order by moving this data set's
    // cursor before they call a handler.
    TClientDataSet& l() { return *DMClient2->cdsOrdemServicoRel; }
    // The order of the list, edited on the record page.
    void altera(TfCadOrdemServico& f, int id, const QDate& data = kHoje)
    {
        // The list is limited to one day and to company 1, so an order written with another date
        // is found only if the same date is passed here. The assertions below return from this
        // helper alone; the calling test goes on, and later failures may have their cause here.
        DMClient2->RelOrdemServico(data, data, SqlFragment(" and OS.ID_EMPRESA = ?", {1}), true);
        ASSERT_TRUE(l().Locate("ID", id));
        f.ac_alterar->trigger();
        QApplication::processEvents();
        ASSERT_EQ(o().State(), TDataSetState::dsEdit) << mensagens().join('|').toStdString();
    }
    // Enters an item in the order a user would: bar code, Enter, quantity, leaving the quantity
    // field, save. The handlers are called directly because setText alone triggers neither the
    // Enter nor the leave handling.
    void itemPeloPainel(TfCadOrdemServico& f, const QString& barra, int quantidade)
    {
        f.EdtCodigoBarra->setText(barra);
        f.EdtCodigoBarraKeyPress();
        f.editItemQuantidade->setText(QString::number(quantidade));
        f.editItemQuantidadeExit();
        f.btGravarItemClick();
    }
    // The payment window answered with these lines (type, value); cancelled when empty.
    void pagamento(QList<QPair<int, const char*>> linhas)
    {
        // The lines are captured by value because the hook runs later, when a handler opens the
        // payment window, and stays installed until another one replaces it. A window of another
        // kind is answered with 1 without being filled in, so a test that needs such a window
        // filled has to wrap this hook.
        dialogs.service->onShowModal = [linhas](QDialog* d) {
            auto* w = qobject_cast<TfFormBaseEfetuaPagamento*>(d);
            if (!w) return 1;
            w->show();
            if (linhas.isEmpty()) {
                w->CancelaOperacao();
                return 2;
            }
            // Each line selects the type, enters the value, leaves the field and confirms. The
            // values may add up to more than the order: 50 and 70 on an order of 100 leave a
            // change of 20.
            for (const auto& [tipo, valor] : linhas) {
                if (!w->SelecionaTipoPagamento(tipo)) ADD_FAILURE() << "type not offered: " << tipo;
                w->EditValorPago->setText(QString::fromLatin1(valor));
                w->EditValorPagoExit();
                w->botaoSimClick();
            }
            // Confirming the last line may already have closed the window, so the finishing click
            // is given only while it is still showing.
            if (w->isVisible()) w->btnFimSairClick();
            return 1;
        };
    }
    void fecha(TfCadOrdemServico& f) { RunHandler([&] { f.sbFecharCupomClick(); }); }
    Money dinheiro(const QString& sql, const QVariantList& v = {})
    {
        // The query is wrapped as a scalar subquery, so it must give one column and at most one
        // row. The amount travels as text and is parsed as Money, which keeps it out of floating
        // point. A null and a query that finds no row both come back as Money(), so this helper
        // can't tell a missing row from an empty amount.
        const QVariant x = value("select cast((" + sql + ") as varchar(40)) from RDB$DATABASE", v);
        return x.isNull() ? Money() : Money::parse(x.toString());
    }
    static Money M(const char* t) { return Money::parse(QString::fromLatin1(t)); }
    // 'S' is a closed order and 'N' an open one. An order that doesn't exist gives an empty text.
    QString validado(int id) { return value("select VALIDADO from ORDEMSERVICO where ID = ?", {id}).toString().trimmed(); }
    // Everything a closing books for order `id`.
    QList<int> contagem(int id)
    {
        // The order of the counts is payment lines, instalments, cash movements, links. The cash
        // movements are counted over the whole database and not for this order, so expected values
        // hold only in a test where no other order has booked any. An order paid in three lines,
        // one of them in three instalments, gives 3, 3, 1, 2.
        return {count("OSPAGAMENTO where IDOS = ?", {id}), count("LANCAMENTO_A_RECEBER where NUM_NOTA = ? and TIPO_LANCAMENTO = 'O'", {id}),
                count("CAIXA_MOVIMENTO where ID <> 0"), count("ORDEMSERVICO_CAIXA_MOVIMENTO where ID_OS = ?", {id})};
    }
    std::unique_ptr<TfCadOrdemServico> os;
};

// The salesperson and the payment form refused over a list with nothing in it name where the
// main window registers them.
TEST_F(OrdemServico, ASalespersonOrPaymentFormMissingFromTheSetUpIsNamedWhereItIsRegistered)
{
    // A separate client is needed for the salesperson case: entering client 300 would bring its
    // own salesperson to the order and the list would not matter.
    cliente(310, "SEM VENDEDOR", "SP", "F", "S", "", 1, 0);
    const struct {
        const char* esvazia;
        const char* cliente;
        const char* mensagem;
    } casos[] = {
        {"update VENDEDOR set ATIVO = 'N'", "310",
         "Atenção... é necessário informar o Vendedor(a).\nCadastre em Cadastros > Vendedor."},
        {"update FORMAPAGAMENTO set ATIVO = 'N'", "300",
         "Atenção... é necessário informar a Forma de Pagamento.\nCadastre em Pré Cadastros > Formas de Pagamento."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esvazia);
        // Both lists are made active again at the start of each case, so that just one of them is
        // empty and the message can come from no other cause.
        exec("update VENDEDOR set ATIVO = 'S'");
        exec("update FORMAPAGAMENTO set ATIVO = 'S'");
        exec(QString::fromLatin1(c.esvazia));
        TfCadOrdemServico& f = abreOS();
        f.ac_incluir->trigger();
        QApplication::processEvents();
        f.DBEditIDCliente->setText(QString::fromLatin1(c.cliente));
        f.DBEditIDClienteKeyPress();
        // Cleared after the client is entered, so that the text compared below comes from the save
        // and not from the entry of the client.
        dialogs->clear();
        f.ac_salvar->trigger();
        QApplication::processEvents();
        EXPECT_EQ(dialogs->lastText(), QString::fromUtf8(c.mensagem)) << mensagens().join('|').toStdString();
        EXPECT_EQ(count("ORDEMSERVICO"), 0);
    }
}

// Follows one new order from the insert state to its stored items. Until a service is accepted the
// order exists in the data set alone; saving the first item writes the order and then the item
// under it. Item numbers are taken from the items that are left, which is why a deleted last
// number comes back.
TEST_F(OrdemServico, OnlyServicesAreEnteredTheFirstItemSavesTheOrderAndADeletedLastNumberIsReused)
{
    TfCadOrdemServico& f = abreOS();
    f.ac_incluir->trigger();
    QApplication::processEvents();
    ASSERT_EQ(o().State(), TDataSetState::dsInsert);
    const int id = o().FieldByName("ID").AsInteger();
    f.DBEditIDCliente->setText("300");
    f.DBEditIDClienteKeyPress();
    EXPECT_EQ(f.EditNomeCliente->text(), "MARIA DA FESTA");
    EXPECT_EQ(o().FieldByName("ID_VENDEDOR").AsInteger(), 7) << "the client's salesperson on a new order";
    o().FieldByName("ID_FORMAPAGAMENTO").SetAsInteger(1);

    // A product is refused by Enter; nothing is written.
    dialogs->clear();
    // This is the bar code of product 602. The refusal has to come from the bar code handler,
    // before any save, so the order itself must still be missing from the table afterwards.
    f.EdtCodigoBarra->setText("7890602");
    f.EdtCodigoBarraKeyPress();
    EXPECT_EQ(dialogs->lastText(), "Atenção... código de barra está definido como \"PRODUTO\".");
    EXPECT_EQ(count("ORDEMSERVICO where ID = ?", {id}), 0);

    // The first service saves the order before its item.
    itemPeloPainel(f, "7890601", 2);
    EXPECT_EQ(count("ORDEMSERVICO where ID = ?", {id}), 1) << mensagens().join('|').toStdString();
    // Item number 1 with a quantity of 2 at 40,00 gives 80,00. The whole row is compared as one
    // text, so a wrong number, quantity, total or item type shows in the same message.
    EXPECT_EQ(value("select ID || '|' || QUANTIDADE || '|' || cast(VALORTOTAL as varchar(20)) || '|' || TIPOITEM from "
                    "ORDEMSERVICOITEM where IDOS = ?",
                    {id})
                  .toString(),
              "1|2|80.00|1");
    // One more service at 40,00 brings the stored gross total from 80,00 to 120,00, which shows
    // that saving an item also updates the order's own row.
    itemPeloPainel(f, "7890601", 1);
    EXPECT_EQ(count("ORDEMSERVICOITEM where IDOS = ?", {id}), 2);
    EXPECT_EQ(dinheiro("select TOTALBRUTO from ORDEMSERVICO where ID = ?", {id}), M("120"));
    EXPECT_EQ(colunas_grade::PrimeiraColuna(f.GridItens), "Item");
    EXPECT_TRUE(colunas_grade::Mostra(f.GridItens, "DESCRICAOSERVICO"));
    EXPECT_FALSE(colunas_grade::Mostra(f.GridItens, "ID_PRODUTO"));

    // The last item deleted: its number is taken again.
    TClientDataSet& it = *DMClient2->cdsOrdemServicoItemRel;
    // The key handler deletes the row under the cursor, so the cursor has to be placed on item 2
    // first.
    ASSERT_TRUE(it.Locate("ID", 2));
    f.GridItensKeyDown(Qt::Key_Delete);
    EXPECT_EQ(count("ORDEMSERVICOITEM where IDOS = ?", {id}), 1);
    EXPECT_EQ(count("LOG where ACAO = 'D' and TABELA = 'Ordem de Servico Item'"), 1);
    // With item 1 left, the next number is 2 again and not 3. The numbers are read back in order
    // as 1,2.
    itemPeloPainel(f, "7890601", 3);
    EXPECT_EQ(value("select list(ID, ',') from (select ID from ORDEMSERVICOITEM where IDOS = ? order by ID)", {id}).toString(), "1,2");
    // Services move no stock.
    EXPECT_EQ(count("PRODUTOESTOQUE where ESTOQUE <> 10"), 0);
}

// Compares the two sources of an item's discount on a price of 40,00. For an ordinary client the
// payment form's 10 % gives 4,00. For a VIP client the class decides alone: class 3 gives 25 %,
// which is 10,00, and class 4 has no rate for this service and gives 0,00 instead of falling back
// on the form's rate. The surcharge of 5 %, 2,00, comes from the payment form in all three cases.
TEST_F(OrdemServico, TheItemDiscountComesFromThePaymentFormOrTheVipClassOfTheClient)
{
    // The form: 10 % discount, 5 % surcharge; class 3 gives the service 25 %, class 4 nothing.
    exec("update FORMAPAGAMENTO set DESCONTO = 10, ACRESCIMO = 5 where ID = 1");
    exec("insert into DESCONTO_VIP (ID, DESCRICAO, ATIVO, DATA_ALT) values (3, 'OURO', 'S', '2026-01-01')");
    exec("insert into DESCONTO_VIP (ID, DESCRICAO, ATIVO, DATA_ALT) values (4, 'PRATA', 'S', '2026-01-01')");
    exec("insert into PRODUTO_DESCONTO_VIP (ID_PRODUTO, ID_DESCONTO_VIP, DATA_ALT, DESCONTO) values (601, 3, '2026-01-01', 25)");
    const struct {
        const char* vip;
        int classe;
        const char* desconto;
    } casos[] = {{"N", 3, "4,00"}, {"S", 3, "10,00"}, {"S", 4, "0,00"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.vip) + std::to_string(c.classe));
        // The client is changed before the form is opened and the code typed, so the form reads
        // the new class when it looks the client up.
        exec("update CLIENTE set VIP = ?, ID_DESCONTO_VIP = ? where ID = 300 and ID_EMPRESA = 1",
             {QString::fromLatin1(c.vip), c.classe});
        TfCadOrdemServico& f = abreOS();
        f.ac_incluir->trigger();
        QApplication::processEvents();
        f.DBEditIDCliente->setText("300");
        f.DBEditIDClienteKeyPress();
        EXPECT_EQ(f.lblClienteVIP->isVisible(), c.vip[0] == 'S');
        o().FieldByName("ID_FORMAPAGAMENTO").SetAsInteger(1);
        f.EdtCodigoBarra->setText("7890601");
        f.EdtCodigoBarraKeyPress();
        EXPECT_EQ(f.editValorDesconto->text(), QString::fromLatin1(c.desconto));
        EXPECT_EQ(f.editValorAcrescimo->text(), "2,00");
        // The order was never saved. Cancelling it ends the insert on the shared data set, so the
        // next case doesn't begin with this one still pending.
        f.ac_cancelar->trigger();
        os.reset();
    }
}

// A payment form with a discount and a surcharge gives the service both: the order is worth
// what its items are worth, 2 x (40,00 - 4,00 + 2,00) = 76,00, on the screen and stored.
TEST_F(OrdemServico, AnItemWithADiscountAndASurchargeCountsBothInTheOrdersTotals)
{
    // The rates are set before the item is entered, since the item takes its discount and
    // surcharge from the payment form at that moment.
    exec("update FORMAPAGAMENTO set DESCONTO = 10, ACRESCIMO = 5 where ID = 1");
    TfCadOrdemServico& f = abreOS();
    f.ac_incluir->trigger();
    QApplication::processEvents();
    const int id = o().FieldByName("ID").AsInteger();
    f.DBEditIDCliente->setText("300");
    f.DBEditIDClienteKeyPress();
    o().FieldByName("ID_FORMAPAGAMENTO").SetAsInteger(1);
    itemPeloPainel(f, "7890601", 2);
    // The item stores the amounts for the whole line and not per unit: 2 x 4,00 = 8,00 off, 2 x
    // 2,00 = 4,00 on, and 80,00 - 8,00 + 4,00 = 76,00.
    EXPECT_EQ(value("select cast(VALORDESCONTO as varchar(20)) || '|' || cast(VALORACRESCIMO as varchar(20)) || '|' || "
                    "cast(VALORTOTAL as varchar(20)) from ORDEMSERVICOITEM where IDOS = ?",
                    {id})
                  .toString(),
              "8.00|4.00|76.00")
        << mensagens().join('|').toStdString();
    EXPECT_EQ(f.lblSubTotal->text(), "R$ 76,00");
    EXPECT_EQ(f.lblTotal->text(), "R$ 76,00");
    EXPECT_EQ(dinheiro("select TOTALBRUTO from ORDEMSERVICO where ID = ?", {id}), M("76"));
    EXPECT_EQ(dinheiro("select TOTALLIQUIDO from ORDEMSERVICO where ID = ?", {id}), M("76"));
    // The order's print gives the item the same value.
    exec("update or insert into CFOP (ID, TIPO, DESCRICAOLONGA) values ('5.102', 'D', 'Venda') matching (ID)");
    // The report calculates its own subtotal, so it is checked apart from the form's labels and
    // the stored row. The order has a single item at this point.
    ASSERT_TRUE(RelClient().SelecionaRelOSItem(SqlFragment(" and O.ID = ?", {id}), kHoje, kHoje));
    ASSERT_EQ(RelClient().cdsRelOSItem->RecordCount(), 1);
    EXPECT_EQ(RelClient().cdsRelOSItem->FieldByName("xSubTotal").AsMoney(), M("76"));
    // A returned one with both: the exchange figure is what the item gives back, 36,00 + 2,00.
    itemRow(id, 2, -1, "40", "-4", "10");
    // itemRow leaves the surcharge at zero, so it is added here with the sign of a returned item:
    // -40,00 + 4,00 - 2,00 = -38,00.
    exec("update ORDEMSERVICOITEM set TAXAACRESCIMO = 5, VALORACRESCIMO = -2, VALORTOTAL = -38 where IDOS = ? and ID = 2", {id});
    // The returned item was written behind the form's back, so the items are read again before the
    // totals are worked out. The subtotal is 76,00 - 38,00 = 38,00, which happens to equal the
    // exchange figure below.
    DMClient2->SelecionaOrdemServicoItem(id);
    f.SubTotalizaCupomAtual();
    EXPECT_EQ(f.lblSubTotal->text(), "R$ 38,00");
    EXPECT_EQ(f.lblTroca->text(), "R$ 38,00");
}

// A returned item counts twice on the screen: it lowers the subtotal, 80,00 - 36,00 = 44,00, and
// its positive value is shown as the exchange figure. The discount given on the returned item
// reduces what goes back, so the exchange is 36,00 and not 40,00.
TEST_F(OrdemServico, NegativeQuantitiesLowerTheSubTotalAndRaiseTheExchangeFigure)
{
    osRow(30);
    itemRow(30, 1, 2, "40");                   // 80.00
    itemRow(30, 2, -1, "40", "-4", "10");      // -40.00 + 4.00 = -36.00; exchange 36.00
    TfCadOrdemServico& f = abreOS();
    altera(f, 30);
    EXPECT_EQ(f.lblSubTotal->text(), "R$ 44,00");
    EXPECT_EQ(f.lblTroca->text(), "R$ 36,00");
    // The number of pieces is the signed sum of the quantities, 2 - 1 = 1.
    EXPECT_EQ(f.lblQtdPecas->text(), "  Total quantidade peças : 1,0");
    EXPECT_DOUBLE_EQ(f.vValorTroca, 36.0);
    EXPECT_DOUBLE_EQ(f.vValorBruto, 44.0);
}

// A discount of 10 % on 200,00 is 20,00; a service of 40,00 added afterwards leaves the 20,00
// off 240,00, which is 8,33 % of it: the rate stored and shown follows the amount.
TEST_F(OrdemServico, TheOrdersDiscountRateFollowsItsAmountWhenTheItemsChange)
{
    osRow(32);
    itemRow(32, 1, 5, "40");  // 200.00
    exec("update ORDEMSERVICO set TOTALBRUTO = 200, TOTALLIQUIDO = 200 where ID = 32");
    TfCadOrdemServico& f = abreOS();
    altera(f, 32);
    dialogs->onShowModal = [](QDialog* d) {
        auto* dlg = qobject_cast<TFDescontoAcrescimo*>(d);
        if (!dlg) return 2;
        // Operation 1 takes the entry as a percentage discount, so 10 on 200,00 gives 20,00.
        dlg->ComboOperacao->setCurrentIndex(1);
        dlg->EditEntrada->setText("10");
        dlg->confirma();
        return 1;
    };
    // F11 opens the discount window, which the hook above answers; the choice is stored before the
    // handler returns, and the row can be read at once.
    f.FormKeyDown(Qt::Key_F11);
    QApplication::processEvents();
    auto linha = [&] {
        return value("select cast(TAXADESCONTO as varchar(20)) || '|' || cast(DESCONTO as varchar(20)) || '|' || "
                     "cast(TOTALLIQUIDO as varchar(20)) from ORDEMSERVICO where ID = 32")
            .toString();
    };
    ASSERT_EQ(linha(), "10.00|20.00|180.00") << mensagens().join('|').toStdString();
    // The hook is removed because the next steps enter an item and should not have a window
    // answered for them.
    dialogs->onShowModal = {};
    itemPeloPainel(f, "7890601", 1);
    // The amount is what is kept: 20,00 on the new gross total of 240,00 is 8,33 %, and the net
    // total is 240,00 - 20,00 = 220,00. Keeping the rate instead would give 24,00 off.
    EXPECT_EQ(linha(), "8.33|20.00|220.00") << mensagens().join('|').toStdString();
    EXPECT_EQ(f.lblDesconto->text(), "Desconto : 8,33%");
    EXPECT_EQ(f.lblTotal->text(), "R$ 220,00");
}

// Tries the limit of the discount on both sides and then the change to a surcharge. The order's
// stored totals start at zero here, so the 200,00 that the rates apply to comes from its items and
// not from the row.
TEST_F(OrdemServico, ARefusedDiscountKeepsTheEarlierOne)
{
    osRow(31);
    itemRow(31, 1, 5, "40");  // 200.00
    TfCadOrdemServico& f = abreOS();
    altera(f, 31);
    // Installs an answer for the discount window and opens it with F11. Operation 1 is read as a
    // percentage discount and operation 2 as a surcharge amount; any other window is cancelled
    // with 2.
    auto escolhe = [&](int operacao, const char* v) {
        dialogs->onShowModal = [operacao, v](QDialog* d) {
            auto* dlg = qobject_cast<TFDescontoAcrescimo*>(d);
            if (!dlg) return 2;
            dlg->ComboOperacao->setCurrentIndex(operacao);
            dlg->EditEntrada->setText(QString::fromLatin1(v));
            dlg->confirma();
            return 1;
        };
        f.FormKeyDown(Qt::Key_F11);
        QApplication::processEvents();
    };
    auto linha = [&] {
        return value("select cast(TAXADESCONTO as varchar(20)) || '|' || cast(DESCONTO as varchar(20)) || '|' || "
                     "cast(TOTALLIQUIDO as varchar(20)) from ORDEMSERVICO where ID = 31")
            .toString();
    };
    escolhe(1, "10");
    EXPECT_EQ(linha(), "10.00|20.00|180.00") << mensagens().join('|').toStdString();
    EXPECT_EQ(f.lblTotal->text(), "R$ 180,00");
    dialogs->clear();
    // Just over the limit: the message appears and the row keeps the 10 % chosen before, although
    // the window was confirmed.
    escolhe(1, "99.5");
    EXPECT_TRUE(dialogs->sawText("Desconto não pode ser superior a 99%."));
    EXPECT_EQ(linha(), "10.00|20.00|180.00");
    // The limit itself is accepted. The rate applies to the gross total and replaces the earlier
    // one: 99 % of 200,00 is 198,00 and 2,00 remain. Added on top of the earlier discount it would
    // give another figure.
    escolhe(1, "99");
    EXPECT_EQ(linha(), "99.00|198.00|2.00");
    // A surcharge replaces the discount.
    escolhe(2, "50");
    // The 50 is an amount, so the net total is 200,00 + 50,00 = 250,00; as a percentage it would
    // be 300,00. The discount goes back to zero because the order holds one or the other.
    EXPECT_EQ(value("select cast(DESCONTO as varchar(20)) || '|' || cast(ACRESCIMO as varchar(20)) || '|' || "
                    "cast(TOTALLIQUIDO as varchar(20)) from ORDEMSERVICO where ID = 31")
                  .toString(),
              "0.00|50.00|250.00");
}

// One open service order of 200,00 at two stations: the other gives a discount of 20,00 while
// this one, which read the order before, gives a surcharge of 50,00. This station's save writes
// nothing and the form shows the order as stored; repeated on it, the surcharge goes through.
TEST_F(OrdemServico, ASurchargeOverAnOrderDiscountedAtAnotherStationIsRefusedAndShowsTheStoredOrder)
{
    osRow(33);
    itemRow(33, 1, 5, "40");  // 200.00
    exec("update ORDEMSERVICO set TOTALBRUTO = 200, TOTALLIQUIDO = 200 where ID = 33");
    TfCadOrdemServico& f = abreOS();
    altera(f, 33);
    // A second connection plays the other station. The form has already read the order, so its
    // copy still shows no discount when the row changes underneath it.
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_os");
    EXPECT_EQ(korva::test::ExecutaSemEspera(
                  outra, {"update ORDEMSERVICO set DESCONTO = 20, TAXADESCONTO = 10, TOTALLIQUIDO = 180 where ID = 33"}),
              QString());
    auto escolhe = [&](int operacao, const char* v) {
        dialogs->onShowModal = [operacao, v](QDialog* d) {
            auto* dlg = qobject_cast<TFDescontoAcrescimo*>(d);
            if (!dlg) return 2;
            dlg->ComboOperacao->setCurrentIndex(operacao);
            dlg->EditEntrada->setText(QString::fromLatin1(v));
            dlg->confirma();
            return 1;
        };
        f.FormKeyDown(Qt::Key_F11);
        QApplication::processEvents();
    };
    auto linha = [&] {
        return value("select cast(DESCONTO as varchar(20)) || '|' || cast(ACRESCIMO as varchar(20)) || '|' || "
                     "cast(TOTALLIQUIDO as varchar(20)) from ORDEMSERVICO where ID = 33")
            .toString();
    };
    dialogs->clear();
    // The first attempt is based on the old copy. It must be refused as a whole: saving just the
    // surcharge would leave the other station's discount and a net total that fits neither.
    escolhe(2, "50");
    EXPECT_TRUE(dialogs->sawText("Atenção...\n" + TDataSetProvider::TextoRegistroAlterado())) << mensagens().join('|').toStdString();
    EXPECT_EQ(linha(), "20.00|0.00|180.00");
    // This local name hides the fixture's o() for the rest of the test. The fields are checked as
    // well as the label, because the next attempt is made from what this data set holds.
    TClientDataSet& o = *DMClient2->cdsOrdemServico;
    EXPECT_EQ(o.FieldByName("DESCONTO").AsMoney(), Money(20));
    EXPECT_EQ(o.FieldByName("ACRESCIMO").AsMoney(), Money());
    EXPECT_EQ(o.FieldByName("TOTALLIQUIDO").AsMoney(), Money(180));
    EXPECT_EQ(f.lblTotal->text(), "R$ 180,00");
    dialogs->clear();
    // The same entry now starts from the stored row and is accepted. The surcharge replaces the
    // other station's discount, so the net total is 200,00 + 50,00 = 250,00 and not 230,00.
    escolhe(2, "50");
    EXPECT_EQ(linha(), "0.00|50.00|250.00") << mensagens().join('|').toStdString();
}

// A discount and the totals it leaves are stored together or not at all: with a failure at any
// write of the choice, the order keeps its old discount and net total, and the form shows them.
TEST_F(OrdemServico, ADiscountIsStoredWithItsTotalsOrNotAtAll)
{
    osRow(34);
    itemRow(34, 1, 5, "40");  // 200.00
    exec("update ORDEMSERVICO set TOTALBRUTO = 200, TOTALLIQUIDO = 200 where ID = 34");
    TfCadOrdemServico& f = abreOS();
    altera(f, 34);
    auto linha = [&] {
        return value("select cast(TAXADESCONTO as varchar(20)) || '|' || cast(DESCONTO as varchar(20)) || '|' || "
                     "cast(TOTALLIQUIDO as varchar(20)) from ORDEMSERVICO where ID = 34")
            .toString();
    };
    // The helper runs the same action again and again, failing a later write each time, and ends
    // with a run in which nothing fails. It gets a function for the connection so that the
    // connection is looked up when it is needed.
    korva::test::FalhaNaEscrita falha([] { return DMServer->Conexao(); });
    const long long escritas = korva::test::CadaEscrita(
        falha,
        [&] {
            dialogs->onShowModal = [](QDialog* d) {
                auto* dlg = qobject_cast<TFDescontoAcrescimo*>(d);
                if (!dlg) return 2;
                dlg->ComboOperacao->setCurrentIndex(1);
                dlg->EditEntrada->setText(QStringLiteral("10"));
                dlg->confirma();
                return 1;
            };
            f.FormKeyDown(Qt::Key_F11);
            QApplication::processEvents();
        },
        [&](long long n, const QStringList& mudaram) {
            // After each failed run the list of changes must be empty and the label must be back
            // at the old total. A form that kept the new figures would show a discount that the
            // database doesn't have.
            SCOPED_TRACE(n);
            EXPECT_TRUE(mudaram.isEmpty()) << mudaram.join(',').toStdString();
            EXPECT_EQ(linha(), "0.00|0.00|200.00");
            EXPECT_EQ(f.lblTotal->text(), "R$ 200,00");
        });
    // One write in all: the discount, its rate and the net total go in the same update, so there
    // is no point between them at which a failure could part them.
    EXPECT_EQ(escritas, 1);
    EXPECT_EQ(linha(), "10.00|20.00|180.00") << mensagens().join('|').toStdString();
    EXPECT_EQ(f.lblTotal->text(), "R$ 180,00");
}

// Closes four orders of 100,00 (2 x 50,00) that differ in how they are paid, and checks the
// instalments, the single cash movement and its two links for each. The form is recreated for each
// case, while the rows of the earlier cases stay in the database.
TEST_F(OrdemServico, ClosingSplitsTheInstalmentsAndBooksTheCashPartWithoutStock)
{
    // A fixed date, because the expected due dates are written out: 30, 60 and 90 days after it.
    const QDate marco(2026, 3, 1);
    struct Caso {
        const char* nome;
        int forma;
        QList<QPair<int, const char*>> linhas;
        QStringList parcelas;  // "valor|vencimento|parcela/de"
        const char* credito;   // the movement and the cash link
        const char* outros;    // the instalment link
    };
    // In each case the cash link and the other link add up to the order's 100,00: 0 + 100, 100 +
    // 0, 30 + 70 and -20 + 120. Change comes out of the cash part, so 50 in cash with 70 on the
    // card leaves 30. A third of 100,00 doesn't come out even, and the odd cent goes to the first
    // instalment: 33,34 + 33,33 + 33,33. Payment form 5 paid in cash creates no instalments, since
    // the payment type and not the form decides that.
    const Caso casos[] = {
        {"crediario", 5, {{kCrediario, "100"}},
         {"33.34|2026-03-31|1/3", "33.33|2026-04-30|2/3", "33.33|2026-05-30|3/3"}, "0", "100"},
        {"a vista sem receber", 5, {{kDinheiro, "100"}}, {}, "100", "0"},
        {"troco", 1, {{kDinheiro, "50"}, {kCartao, "70"}}, {}, "30", "70"},
        // Change given on the card with no cash line: the card was charged 120.00, the drawer paid 20.00 out.
        {"troco sem dinheiro", 1, {{kCartao, "120"}}, {}, "-20", "120"},
    };
    int id = 40;
    for (const Caso& c : casos) {
        ++id;
        osRow(id, marco, c.forma);
        itemRow(id, 1, 2, "50");
        TfCadOrdemServico& f = abreOS();
        altera(f, id, marco);
        // Counted before the closing because earlier cases have left their movements; the test
        // looks for exactly one more.
        const int movimentos = count("CAIXA_MOVIMENTO where ID <> 0");
        pagamento(c.linhas);
        dialogs->clear();
        fecha(f);
        ASSERT_EQ(validado(id), "S") << c.nome << mensagens().join('|').toStdString();
        EXPECT_EQ(dialogs->lastText(), "Ordem de Serviço Gravado e Fechado com sucesso.") << c.nome;
        QStringList parcelas;
        // Read straight from the table, ordered by instalment, so that value, due date and number
        // can be compared as one list. The client and the salesperson have to be carried over from
        // the order to each instalment.
        QSqlQuery q(DMServer->Conexao());
        q.prepare("select cast(VALOR as varchar(20)), DT_VENCIMENTO, PARCELA, PARCELA_DE, ID_CLIENTE, ID_VENDEDOR from "
                  "LANCAMENTO_A_RECEBER where NUM_NOTA = ? and TIPO_LANCAMENTO = 'O' order by PARCELA");
        q.addBindValue(id);
        ASSERT_TRUE(q.exec());
        while (q.next()) {
            parcelas << QStringLiteral("%1|%2|%3/%4").arg(q.value(0).toString(), q.value(1).toDate().toString(Qt::ISODate),
                                                         q.value(2).toString(), q.value(3).toString());
            EXPECT_EQ(q.value(4).toInt(), 300);
            EXPECT_EQ(q.value(5).toInt(), 7);
        }
        EXPECT_EQ(parcelas, c.parcelas) << c.nome;
        // One movement is booked even when no cash came in: the case paid wholly in instalments
        // has one with a credit of zero.
        EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), movimentos + 1) << c.nome;
        // The join goes through the link table on both the movement and its cash day, so a link
        // that points to the wrong one finds no row and the amount doesn't match.
        EXPECT_EQ(dinheiro("select max(M.VALOR_CREDITO) from CAIXA_MOVIMENTO M join ORDEMSERVICO_CAIXA_MOVIMENTO L on "
                           "L.ID_CAIXA_MOVIMENTO = M.ID and L.ID_CAIXA = M.ID_CAIXA where L.ID_OS = ?",
                           {id}),
                  M(c.credito))
            << c.nome;
        EXPECT_EQ(dinheiro("select VALOR from ORDEMSERVICO_CAIXA_MOVIMENTO where ID_OS = ? and ID_PLANO_CONTA = 201", {id}), M(c.credito));
        EXPECT_EQ(dinheiro("select VALOR from ORDEMSERVICO_CAIXA_MOVIMENTO where ID_OS = ? and ID_PLANO_CONTA = 202", {id}), M(c.outros));
        EXPECT_EQ(count("OSPAGAMENTO where IDOS = ?", {id}), int(c.linhas.size()));
        // The blank after the number in the search keeps order 41 from matching a document that
        // merely begins with the same digits, such as 410.
        EXPECT_EQ(value("select max(NUM_DOCUMENTO) from CAIXA_MOVIMENTO where ID <> 0 and DESCRICAO = 'ORDEM DE SERVIÇO' and "
                        "NUM_DOCUMENTO starting with ?",
                        {QStringLiteral("Nº %1 ").arg(id)})
                      .toString(),
                  QStringLiteral("Nº %1 Cód.Cli.Nº 300").arg(id));
        // A closed order offers reopening in place of closing. isVisibleTo asks about the buttons
        // relative to the form and doesn't depend on the form itself being on the screen.
        EXPECT_TRUE(f.sbReabrirCupom->isVisibleTo(&f) && !f.sbFecharCupom->isVisibleTo(&f)) << c.nome;
        os.reset();
    }
    EXPECT_EQ(count("PRODUTOESTOQUE where ESTOQUE <> 10"), 0);
}

// Another station adds an item to the order (and stores the totals it gives) while this one
// has it open: the closing paid for the order as this station read it is refused, nothing is
// booked, and the order closes afterwards for what it now comes to.
TEST_F(OrdemServico, AnOrderWhoseTotalChangedAtAnotherStationIsNotClosedForTheOldTotal)
{
    osRow(36);
    itemRow(36, 1, 2, "50");  // 100.00
    exec("update ORDEMSERVICO set TOTALBRUTO = 100, TOTALLIQUIDO = 100 where ID = 36");
    TfCadOrdemServico& f = abreOS();
    altera(f, 36);
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_os_total");
    // The other station adds an item of 40,00 and stores the totals that go with it, so the row is
    // consistent at 140,00 while this form still shows 100,00.
    EXPECT_EQ(korva::test::ExecutaSemEspera(
                  outra, {"insert into ORDEMSERVICOITEM (ID, IDOS, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, "
                          "TAXADESCONTO, TAXAACRESCIMO, VALORDESCONTO, VALORACRESCIMO, VALORTOTAL, TIPOITEM, DESCRICAOSERVICO) "
                          "values (2, 36, 1, 601, 1, 40, 10, 0, 0, 0, 0, 40, 1, 'REVISAO')",
                          "update ORDEMSERVICO set TOTALBRUTO = 140, TOTALLIQUIDO = 140 where ID = 36"}),
              QString());
    // The payment covers the old total in full. Nothing in the payment itself is wrong, so the
    // refusal has to come from comparing the total that was read with the stored one.
    pagamento({{kDinheiro, "100"}});
    dialogs->clear();
    fecha(f);
    EXPECT_EQ(validado(36), "N") << mensagens().join('|').toStdString();
    // All four counts are zero: the refusal comes with no payment line, instalment, movement or
    // link left behind.
    EXPECT_EQ(contagem(36), (QList<int>{0, 0, 0, 0}));
    EXPECT_FALSE(dialogs->sawText("Ordem de Serviço Gravado e Fechado com sucesso."));
    EXPECT_TRUE(dialogs->sawText("Atenção...\rA Ordem de Serviço foi alterada em outra estação: o seu total passou de R$ 100,00 a "
                                 "R$ 140,00.\rNada foi gravado; consulte-a novamente e refaça o fechamento."))
        << mensagens().join('|').toStdString();
    EXPECT_EQ(dinheiro("select TOTALLIQUIDO from ORDEMSERVICO where ID = 36"), Money(140));

    // Read again, it closes for what it comes to.
    os.reset();
    // A new form reads the order again, now with both items, and the payment of 140,00 is
    // accepted.
    TfCadOrdemServico& g = abreOS();
    altera(g, 36);
    pagamento({{kDinheiro, "140"}});
    dialogs->clear();
    fecha(g);
    EXPECT_EQ(validado(36), "S") << mensagens().join('|').toStdString();
    EXPECT_EQ(dinheiro("select VALOR_CREDITO from CAIXA_MOVIMENTO M join ORDEMSERVICO_CAIXA_MOVIMENTO L on "
                       "L.ID_CAIXA_MOVIMENTO = M.ID and L.ID_CAIXA = M.ID_CAIXA where L.ID_OS = 36 and L.ID_PLANO_CONTA = 201"),
              Money(140));
}

// The change an order gives back is stored on it, as a receipt's is, and the summary per
// payment type counts what the office kept: 50,00 cash and 70,00 card for 100,00.
TEST_F(OrdemServico, TheChangeIsStoredOnTheOrderAndLeftOutOfThePaymentTypeSummary)
{
    const QDate marco(2026, 3, 1);
    osRow(71, marco, 1);
    itemRow(71, 1, 2, "50");
    TfCadOrdemServico& f = abreOS();
    altera(f, 71, marco);
    // Received 120,00 for 100,00, so 20,00 is given back. The order stores all three figures:
    // VALORRECEBIDO 120, TROCO 20 and VALORFINAL 100.
    pagamento({{kDinheiro, "50"}, {kCartao, "70"}});
    fecha(f);
    ASSERT_EQ(validado(71), "S") << mensagens().join('|').toStdString();
    EXPECT_EQ(dinheiro("select TROCO from ORDEMSERVICO where ID = 71"), Money::parse("20"));
    EXPECT_EQ(dinheiro("select VALORRECEBIDO from ORDEMSERVICO where ID = 71"), Money::parse("120"));
    EXPECT_EQ(dinheiro("select VALORFINAL from ORDEMSERVICO where ID = 71"), Money::parse("100"));
    ASSERT_TRUE(DMClient2->SelecionaOSTipoPagamentosPeriodo(marco, marco, SqlFragment(), true));
    // The summary query leaves its rows in this shared data set, so they are read before another
    // query uses it.
    TClientDataSet& r = *DMClient->sds_Con_2Camadas;
    QStringList linhas;
    for (r.First(); !r.Eof(); r.Next())
        linhas << r.FieldByName("DESCRICAO").AsString().trimmed() + "=" + r.FieldByName("ValorPagto").AsMoney().toPlainString();
    // Sorted so that the comparison doesn't depend on the order in which the query gives the
    // types. Cash counts 50,00 - 20,00 = 30,00 and the card its full 70,00.
    linhas.sort();
    EXPECT_EQ(linhas, (QStringList{"CARTAO=70", "DINHEIRO=30"}));
}

// Goes through three closings of the same order that must all write nothing: one that fails at the
// links after the payment was answered, and two that are refused by the set-up before the payment
// window opens.
TEST_F(OrdemServico, AFailureAtTheLinksLeavesNothingAndAMissingAccountRefusesBeforeThePayment)
{
    osRow(50, kHoje, 5);
    itemRow(50, 1, 2, "50");
    TfCadOrdemServico& f = abreOS();
    altera(f, 50);
    exec("create exception E_SEM_LINK 'sem link'");
    // The trigger makes the insertion of a link fail inside the database, so the closing has to
    // undo whatever it wrote before reaching the links.
    exec("create trigger TR_OS_SEM_LINK for ORDEMSERVICO_CAIXA_MOVIMENTO before insert as begin exception E_SEM_LINK; end");
    pagamento({{kCrediario, "100"}});
    dialogs->clear();
    fecha(f);
    EXPECT_EQ(validado(50), "N");
    EXPECT_EQ(contagem(50), QList<int>({0, 0, 0, 0})) << mensagens().join('|').toStdString();
    EXPECT_TRUE(dialogs->sawText("A Ordem de Serviço não foi fechada")) << mensagens().join('|').toStdString();
    EXPECT_FALSE(dialogs->sawText("com sucesso"));
    EXPECT_EQ(o().State(), TDataSetState::dsEdit) << "back to editing the open order";
    // Dropped before the next attempts, so that their refusals can't be caused by the trigger.
    exec("drop trigger TR_OS_SEM_LINK");

    // No instalment account: refused before the payment window, nothing written.
    exec("update CONFIGURACOES_GERAIS set OS_ID_PLANO_CONTA_A_PRAZO = null where ID_EMPRESA = 1");
    ConfigGerais::Carrega(1);
    bool pagou = false;
    // The hook only records that a window was opened. It refers to a local variable, so it must
    // not be called after this test has ended.
    dialogs->onShowModal = [&](QDialog*) {
        pagou = true;
        return 2;
    };
    dialogs->clear();
    fecha(f);
    EXPECT_FALSE(pagou);
    EXPECT_TRUE(dialogs->sawText("Atenção... \nÉ necessário fixar um Plano de Contas.\n\"Ordem de Serviços À Prazo / "
                                 "Configurações Gerais.\".\nContate o Administrador do Sistema.\nDefina em Configurações > "
                                 "Parâmetros Gerais."))
        << mensagens().join('|').toStdString();
    EXPECT_EQ(validado(50), "N");
    EXPECT_EQ(contagem(50), QList<int>({0, 0, 0, 0}));
    // An offset list shorter than the instalments refuses too.
    exec("update CONFIGURACOES_GERAIS set OS_ID_PLANO_CONTA_A_PRAZO = 202 where ID_EMPRESA = 1");
    exec("update FORMAPAGAMENTO set FORMACALCULO = '30/60/' where ID = 5");
    ConfigGerais::Carrega(1);
    // Two offsets, 30 and 60, can't date three instalments. The flag is cleared for this attempt,
    // and the hook from the previous one is still in place to set it.
    pagou = false;
    dialogs->clear();
    fecha(f);
    EXPECT_FALSE(pagou) << mensagens().join('|').toStdString();
    EXPECT_EQ(contagem(50), QList<int>({0, 0, 0, 0}));
}

// Every write of one closing failed in turn (the order's pending edit and totals, the cash day
// opened on the way, payment lines, the closed mark and its audit row, instalments, the cash
// movement and its links, a client cheque and its audit row): each failure leaves the database
// as it was and the order open in editing, with one message; the run that reaches no armed
// write closes the order.
TEST_F(OrdemServico, AFailureAtAnyWriteOfTheClosingLeavesEverythingAsItWasAndSaysSoOnce)
{
    // Type 14 counts as cash and also calls for the registration of a client cheque, which brings
    // the cheque window and its writes into the closing.
    exec("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, GERAR_A_RECEBER, CHAMA_CAD_CHEQUE_EXTERNO) values "
         "(14, 'CHEQUE', 'S', 'N', 'S') matching (ID)");
    exec("update CLIENTE set CPF = '529.982.247-25', CNPJ = null where ID = 300");
    DMClient->cdsTipoPagamento->Close();
    DMClient->cdsTipoPagamento->Open();
    osRow(60, kHoje, 5);
    itemRow(60, 1, 2, "50");
    // With no cash day open, the closing has to open one itself, so that write is among the ones
    // failed below.
    ASSERT_EQ(count("CAIXA where ID <> 0"), 0);  // the day is opened by the closing
    TfCadOrdemServico& f = abreOS();
    altera(f, 60);
    // Set in the data set and not saved. The closing has to store it with the rest when it
    // succeeds, and leave it pending in the form when it fails.
    o().FieldByName("COMISSAO").SetAsMoney(M("7.5"));  // an edit still to be saved
    // 20,00 in cash, 20,00 by cheque and 60,00 in instalments make up the order's 100,00, so one
    // closing goes through each kind of write.
    pagamento({{kDinheiro, "20"}, {14, "20"}, {kCrediario, "60"}});
    // pagamento has just installed its hook. It is kept and called from the new one, which fills
    // in the cheque window itself and passes every other window on.
    const auto pagamentoModal = dialogs->onShowModal;
    dialogs->onShowModal = [pagamentoModal](QDialog* d) {
        auto* ch = qobject_cast<TfCadCheque_Externo_Venda*>(d);
        if (!ch) return pagamentoModal(d);
        ch->show();
        ch->CalculaProposta();
        // The number, branch and account are entered in the shared cheque data set, after the
        // window has prepared its proposal and before the button that saves it is clicked.
        TClientDataSet& ds = *DMClient->cdsCheque_Externo;
        ds.FieldByName("NUM_CHEQUE").SetAsInteger(556);
        ds.FieldByName("AGENCIA").SetAsString("0202");
        ds.FieldByName("NUM_CONTA").SetAsString("7788");
        ch->bbGravarCheques->click();
        return 1;
    };
    korva::test::FalhaNaEscrita falha([] { return DMServer->Conexao(); });
    const long long escritas = korva::test::CadaEscrita(
        falha,
        [&] {
            // Cleared at the start of each run, because the check counts the notices of that run
            // alone.
            dialogs->clear();
            fecha(f);
        },
        [&](long long n, const QStringList& mudaram) {
            SCOPED_TRACE(n);
            EXPECT_TRUE(mudaram.isEmpty()) << mudaram.join(',').toStdString();
            EXPECT_EQ(validado(60), "N");
            EXPECT_EQ(o().State(), TDataSetState::dsEdit);
            EXPECT_EQ(o().FieldByName("COMISSAO").AsMoney(), M("7.5")) << "the edit stays in the form";
            EXPECT_FALSE(dialogs->sawText("com sucesso"));
            // The payment window's question, then one message.
            EXPECT_EQ(dialogs->avisos().size(), 2) << mensagens().join('|').toStdString();
        });
    // A lower bound, so that another write added to the closing doesn't break the test; each one
    // is still failed in turn.
    EXPECT_GE(escritas, 12);
    EXPECT_EQ(validado(60), "S") << mensagens().join('|').toStdString();
    EXPECT_EQ(dialogs->lastText(), "Ordem de Serviço Gravado e Fechado com sucesso.");
    EXPECT_EQ(dinheiro("select COMISSAO from ORDEMSERVICO where ID = 60"), M("7.5"));
    EXPECT_EQ(dinheiro("select TOTALBRUTO from ORDEMSERVICO where ID = 60"), M("100"));
    EXPECT_EQ(count("CAIXA where ID <> 0"), 1);
    // Three payment lines, three instalments out of the 60,00, one cash movement and two links.
    // The failed runs before this one have left nothing that would raise the counts, and the count
    // above shows a single cash day for the same reason.
    EXPECT_EQ(contagem(60), QList<int>({3, 3, 1, 2}));
    EXPECT_EQ(count("CHEQUE_EXTERNO where NUM_OS = 60 and NUM_CHEQUE = 556"), 1);
}

// Deleting an item writes the deletion, its audit row and the order's stored totals: a failure
// at any of them keeps the item, the totals and the order's pending edit as they were.
// Deleting an open order takes its items and payment lines with it; another order's stay.
TEST_F(OrdemServico, DeletingAnOrderTakesItsItemsAndPaymentLines)
{
    // Two orders alike in everything but the number, so that a deletion reaching too far would
    // show in the second one.
    for (int id : {62, 63}) {
        osRow(id);
        itemRow(id, 1, 2, "50");
        exec("insert into OSPAGAMENTO (ID, IDOS, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) values (?, ?, 1, 1, 100, ?)", {id, id, kHoje});
    }
    TfCadOrdemServico& f = abreOS();
    DMClient2->RelOrdemServico(kHoje, kHoje, SqlFragment(" and OS.ID_EMPRESA = ?", {1}), true);
    ASSERT_TRUE(l().Locate("ID", 62));
    dialogs->clear();
    // Queued before the action because the handler asks for confirmation while it runs.
    dialogs->answers.push_back(IDYES);
    f.ac_excluir->trigger();
    QApplication::processEvents();
    ASSERT_EQ(count("ORDEMSERVICO where ID = 62"), 0) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("ORDEMSERVICOITEM where IDOS = 62"), 0);
    EXPECT_EQ(count("OSPAGAMENTO where IDOS = 62"), 0);
    EXPECT_EQ(count("ORDEMSERVICOITEM where IDOS = 63"), 1);
    EXPECT_EQ(count("OSPAGAMENTO where IDOS = 63"), 1);
}

// Another station closes the order after this one's list (or while the confirmation is up): it is
// not deleted, nor its items and payment lines.
TEST_F(OrdemServico, AnOrderClosedAtAnotherStationIsNotDeleted)
{
    osRow(62);
    itemRow(62, 1, 2, "50");
    exec("insert into OSPAGAMENTO (ID, IDOS, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) values (62, 62, 1, 1, 100, ?)", {kHoje});
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_os");
    // Closes the order over the second connection. It is called either before the deletion begins
    // or from inside its confirmation question.
    auto fechaNaOutra = [&] {
        QSqlQuery q(outra);
        ASSERT_TRUE(q.exec("update ORDEMSERVICO set VALIDADO = 'S' where ID = 62")) << q.lastError().text().toStdString();
    };
    // The two moments are caught in different places. An order closed before the handler runs is
    // recognised as closed, although the list was read while it was still open. One closed during
    // the question has passed that check already, so the deletion itself has to notice that the
    // row changed. The messages differ accordingly.
    for (const bool durantePergunta : {false, true}) {
        SCOPED_TRACE(durantePergunta);
        // The order is opened again for each pass, because the pass before it left the order
        // closed.
        exec("update ORDEMSERVICO set VALIDADO = 'N' where ID = 62");
        TfCadOrdemServico& f = abreOS();
        DMClient2->RelOrdemServico(kHoje, kHoje, SqlFragment(" and OS.ID_EMPRESA = ?", {1}), true);
        ASSERT_TRUE(l().Locate("ID", 62));
        dialogs->clear();
        if (durantePergunta) dialogs->onQuestion = [&](const QString&) { fechaNaOutra(); };
        else fechaNaOutra();
        dialogs->answers.push_back(IDYES);
        RunHandler([&] { f.ac_excluirExecute(); });
        // Removed after each pass, so that a question asked later doesn't close the order again.
        dialogs->onQuestion = nullptr;
        QApplication::processEvents();
        EXPECT_EQ(count("ORDEMSERVICO where ID = 62"), 1);
        EXPECT_EQ(count("ORDEMSERVICOITEM where IDOS = 62"), 1);
        EXPECT_EQ(count("OSPAGAMENTO where IDOS = 62"), 1);
        // The audit row belongs to the deletion, so a refused deletion must not leave one.
        EXPECT_EQ(count("LOG where ACAO = 'D'"), 0);
        EXPECT_FALSE(dialogs->sawText("Registro excluido com sucesso.")) << mensagens().join('|').toStdString();
        EXPECT_TRUE(durantePergunta ? dialogs->sawText("Este registro foi alterado em outra estação.")
                                    : dialogs->sawText("Atenção... Ordem de Serviço válidado, não pode ser excluido."))
            << mensagens().join('|').toStdString();
    }
}

// Another station closes the order while this one types an item: the item goes in only while the
// order is still open in the database.
TEST_F(OrdemServico, AnItemIsNotAddedToAnOrderClosedAtAnotherStation)
{
    osRow(63);
    itemRow(63, 1, 2, "50");
    TfCadOrdemServico& f = abreOS();
    altera(f, 63);
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_item_os");
    QSqlQuery q(outra);
    // The order is closed after the form has read it as open. The form's own copy allows the item,
    // so the refusal has to come from the state in the database.
    ASSERT_TRUE(q.exec("update ORDEMSERVICO set VALIDADO = 'S' where ID = 63")) << q.lastError().text().toStdString();
    dialogs->clear();
    itemPeloPainel(f, "7890601", 2);
    EXPECT_TRUE(dialogs->sawText(QStringLiteral("Atenção...\n") + TDataSetProvider::TextoRegistroAlterado())) << mensagens().join('|').toStdString();
    // Just the item written by the test is there; the typed one was not stored.
    EXPECT_EQ(count("ORDEMSERVICOITEM where IDOS = 63"), 1);
}

// The form read the order open; another station closed it (its receivables made from its total)
// before this one deleted an item: the item and the total stay as the closing left them.
TEST_F(OrdemServico, AnItemIsNotDeletedFromAnOrderClosedAtAnotherStation)
{
    osRow(64);
    itemRow(64, 1, 2, "50");
    itemRow(64, 2, 1, "30");
    // 2 x 50,00 + 30,00 = 130,00. The stored total is set so that a deletion that went ahead would
    // be seen to lower it to 100,00.
    exec("update ORDEMSERVICO set TOTALBRUTO = 130, TOTALLIQUIDO = 130 where ID = 64");
    TfCadOrdemServico& f = abreOS();
    altera(f, 64);
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_exclui_item_os");
    QSqlQuery q(outra);
    ASSERT_TRUE(q.exec("update ORDEMSERVICO set VALIDADO = 'S' where ID = 64")) << q.lastError().text().toStdString();
    dialogs->clear();
    dialogs->answers.push_back(IDYES);
    ASSERT_TRUE(DMClient2->cdsOrdemServicoItemRel->Locate("ID", 2));
    // The form still believes the order is open and starts the deletion. Both the item and the
    // order's total have to survive, since the closing was made from that total.
    f.GridItensKeyDown(Qt::Key_Delete);
    EXPECT_EQ(count("ORDEMSERVICOITEM where IDOS = 64"), 2) << mensagens().join('|').toStdString();
    EXPECT_EQ(Money::parse(value("select TOTALLIQUIDO from ORDEMSERVICO where ID = 64").toString()), Money(130));
}

// Runs the deletion of item 2 with each of its writes failing in turn. After a failure the item
// must be back in the grid's data set as well as in the table, and the order must still be in
// editing.
TEST_F(OrdemServico, AFailureAtAnyWriteOfAnItemDeletionKeepsTheItemAndTheTotals)
{
    osRow(61);
    itemRow(61, 1, 2, "50");
    itemRow(61, 2, 1, "30");
    exec("update ORDEMSERVICO set TOTALBRUTO = 130, TOTALLIQUIDO = 130 where ID = 61");
    TfCadOrdemServico& f = abreOS();
    altera(f, 61);
    // An unsaved edit of the order. It is stored together with the new total when the deletion
    // succeeds, as the last checks show.
    o().FieldByName("COMISSAO").SetAsMoney(M("2"));
    korva::test::FalhaNaEscrita falha([] { return DMServer->Conexao(); });
    const long long escritas = korva::test::CadaEscrita(
        falha,
        [&] {
            dialogs->clear();
            // The cursor is placed on item 2 again for each run, because the handler works on the
            // current row and a failed run may have left it elsewhere.
            ASSERT_TRUE(DMClient2->cdsOrdemServicoItemRel->Locate("ID", 2));
            f.GridItensKeyDown(Qt::Key_Delete);
        },
        [&](long long n, const QStringList& mudaram) {
            SCOPED_TRACE(n);
            EXPECT_TRUE(mudaram.isEmpty()) << mudaram.join(',').toStdString();
            EXPECT_EQ(count("ORDEMSERVICOITEM where IDOS = 61"), 2);
            EXPECT_EQ(o().State(), TDataSetState::dsEdit);
            EXPECT_EQ(DMClient2->cdsOrdemServicoItemRel->RecordCount(), 2);
            // The question, then one message.
            EXPECT_EQ(dialogs->avisos().size(), 2) << mensagens().join('|').toStdString();
        });
    EXPECT_EQ(escritas, 3);  // the item, its audit row, the order
    EXPECT_EQ(count("ORDEMSERVICOITEM where IDOS = 61"), 1);
    // 130,00 less the deleted 30,00. The stored total is written by the same operation that
    // removes the item.
    EXPECT_EQ(dinheiro("select TOTALBRUTO from ORDEMSERVICO where ID = 61"), M("100"));
    EXPECT_EQ(dinheiro("select COMISSAO from ORDEMSERVICO where ID = 61"), M("2"));
    EXPECT_EQ(count("LOG where ACAO = 'D' and TABELA = 'Ordem de Servico Item'"), 1);
}

// An instalment paid at another station after the tab read it: lowering it below that payment
// is refused in words and nothing is written.
TEST_F(OrdemServico, AnInstalmentPaidAtAnotherStationIsNotLoweredBelowItsPayment)
{
    osRow(71, kHoje, 5);
    itemRow(71, 1, 3, "30");
    TfCadOrdemServico& f = abreOS();
    altera(f, 71);
    // The order comes to 3 x 30,00 = 90,00, which gives three equal instalments of 30,00.
    pagamento({{kCrediario, "90"}});
    fecha(f);
    ASSERT_EQ(validado(71), "S") << mensagens().join('|').toStdString();
    TClientDataSet& r = *DMClient2->cdsLancamento_A_Receber;
    f.tshHistorioShow();
    // The new values 10 and 50 keep the sum at 30 + 10 + 50 = 90,00. The rule about the sum is
    // satisfied, so the refusal below can have no other cause than the payment.
    for (const auto& [parcela, valor] : {std::pair{2, "10"}, std::pair{3, "50"}}) {
        ASSERT_TRUE(r.Locate("PARCELA", parcela));
        r.Edit();
        r.FieldByName("VALOR").SetAsMoney(M(valor));
        r.Post();
    }
    // Written after the tab has read its rows. The form still holds the instalment as unpaid, so
    // its new value of 10,00 has to be checked against the 20,00 in the database when it is saved.
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 20, QTD_PAGTOS = 1 where NUM_NOTA = 71 and TIPO_LANCAMENTO = 'O' and PARCELA = 2");
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber));
    dialogs->clear();
    f.sbSalvarAlteacaoVencimentosClick();
    EXPECT_TRUE(dialogs->sawText("Erro Salvar Alterações Vencimentos")) << mensagens().join('|').toStdString();
    // Instalment 3 keeps its 30,00 too: the changes are saved together, and one refused change
    // holds back the others.
    EXPECT_EQ(value("select list(cast(VALOR as varchar(20)), ',') from (select VALOR from LANCAMENTO_A_RECEBER where NUM_NOTA = 71 "
                    "and TIPO_LANCAMENTO = 'O' order by PARCELA)")
                  .toString(),
              "30.00,30.00,30.00");
}

TEST_F(OrdemServico, TheReceivablesTabShowsThisOrdersInstalmentsAndSavesTheirChanges)
{
    osRow(70, kHoje, 5);
    itemRow(70, 1, 3, "30");
    TfCadOrdemServico& f = abreOS();
    altera(f, 70);
    pagamento({{kCrediario, "90"}});
    fecha(f);
    ASSERT_EQ(validado(70), "S") << mensagens().join('|').toStdString();
    // A receipt's receivable of the same number, and one of another company: never shown.
    for (int empresa : {1, 2})
        exec("insert into LANCAMENTO_A_RECEBER (ID_EMPRESA, ID_TIPO_DOCUMENTO, ID_CLIENTE, ID_CHEQUE_EXT, ID_VENDEDOR, ID_USUARIO, "
             "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO, QTD_PAGTOS) values (?, 1, "
             "300, 0, 7, 1, ?, 70, 1, 1, ?, ?, 5, 0, 0)",
             {empresa, empresa == 1 ? "C" : "O", kHoje, kHoje.addDays(-1)});
    TClientDataSet& r = *DMClient2->cdsLancamento_A_Receber;
    // Showing the tab reads the instalments of the order again. The test calls it whenever the
    // database has changed or when refused edits have to be dropped.
    f.tshHistorioShow();
    QStringList vistos;
    for (r.First(); !r.Eof(); r.Next())
        vistos << r.FieldByName("PARCELA").AsString() + "|" + r.FieldByName("VALOR").AsMoney().toPlainString();
    EXPECT_EQ(vistos, QStringList({"1|30", "2|30", "3|30"}));

    // The second one's payment is listed when it is chosen.
    ASSERT_TRUE(r.Locate("PARCELA", 2));
    // The id is kept because the payment and the later checks refer to the row itself and not to
    // its number within the order.
    const int segunda = r.FieldByName("ID").AsInteger();
    exec("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, "
         "ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) values (900, ?, 1, 11, 1, 1, 0, 0, ?, 7)",
         {segunda, kHoje});
    // Choosing an instalment in the grid loads its payments into a second data set, so the cursor
    // has to be on instalment 2 before the click.
    f.JvDBUltimGrid2CellClick();
    EXPECT_EQ(DMClient2->cdsLancamento_A_Receber_PG->RecordCount(), 1);

    // The second instalment has 7,00 paid.
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 7, QTD_PAGTOS = 1 where ID = ?", {segunda});
    // Reads the 7,00 paid into the form, so this time the form can compare the new value with the
    // payment itself and name both amounts in its message.
    f.tshHistorioShow();
    const auto parcelas = [this] {
        return value("select list(PARCELA || '|' || cast(VALOR as varchar(20)) || '|' || coalesce(NUM_DOCUMENTO, ''), ',') from "
                     "(select PARCELA, VALOR, NUM_DOCUMENTO from LANCAMENTO_A_RECEBER where NUM_NOTA = 70 and TIPO_LANCAMENTO = 'O' "
                     "and ID_EMPRESA = 1 order by PARCELA)")
            .toString();
    };
    // Changes a value in the data set alone. Nothing reaches the table until the save button's
    // handler runs.
    const auto muda = [&](int parcela, const char* valor) {
        ASSERT_TRUE(r.Locate("PARCELA", parcela));
        r.Edit();
        r.FieldByName("VALOR").SetAsMoney(M(valor));
        r.Post();
    };
    // Instalments that no longer add up to the order's 90,00, or one below what was paid: refused,
    // nothing written.
    const struct {
        const char *segunda, *terceira, *mensagem;
    } recusas[] = {
        {"35", nullptr, "Atenção...\rA soma das parcelas (R$ 95,00) precisa continuar igual ao total a receber da Ordem de Serviço (R$ 90,00).\r"
                        "Ajuste o valor das outras parcelas."},
        {"5", "55", "Atenção...\rO valor da parcela Nº 2 (R$ 5,00) não pode ser menor que o valor já pago (R$ 7,00)."},
    };
    // In the first case the sum is 30 + 35 + 30 = 95,00. In the second, 30 + 5 + 55 = 90,00 keeps
    // the sum right, but 5,00 is less than the 7,00 already paid.
    for (const auto& c : recusas) {
        SCOPED_TRACE(c.segunda);
        dialogs->clear();
        muda(2, c.segunda);
        if (c.terceira) muda(3, c.terceira);
        f.sbSalvarAlteacaoVencimentosClick();
        EXPECT_TRUE(dialogs->sawText(QString::fromUtf8(c.mensagem))) << mensagens().join('|').toStdString();
        EXPECT_EQ(parcelas(), "1|30.00|,2|30.00|,3|30.00|");
        f.tshHistorioShow();  // the instalments as stored again
    }

    // Due date, document and value changed in place, the total kept; only those rows are written.
    dialogs->clear();
    // 30 + 35 + 25 = 90,00, so the sum holds, and 35,00 is above what was paid.
    muda(3, "25");
    ASSERT_TRUE(r.Locate("PARCELA", 2));
    // This row is left in editing without a Post, as happens when the user clicks the button
    // straight from the grid. The save has to include the edit that is still open.
    r.Edit();
    r.FieldByName("VALOR").SetAsMoney(M("35"));
    r.FieldByName("NUM_DOCUMENTO").SetAsString("DOC2");
    r.FieldByName("DT_VENCIMENTO").SetAsDate(QDate(2026, 12, 24));
    f.sbSalvarAlteacaoVencimentosClick();
    EXPECT_EQ(parcelas(), "1|30.00|,2|35.00|DOC2,3|25.00|") << mensagens().join('|').toStdString();
    EXPECT_EQ(value("select DT_VENCIMENTO from LANCAMENTO_A_RECEBER where ID = ?", {segunda}).toDate(), QDate(2026, 12, 24));
    EXPECT_FALSE(dialogs->sawText("Erro Salvar Alterações Vencimentos"));
}

TEST_F(OrdemServico, TheChequesTabFollowsTheShownOrderByItsNumberWithinTheCompany)
{
    osRow(80);
    osRow(81);
    // 911, 914 the orders'; 912 receipt 80's; 913 another company's with NUM_OS 80.
    const struct {
        int id, empresa;
        QVariant nota, os;
    } cheques[] = {{911, 1, 0, 80}, {912, 1, 80, QVariant()}, {913, 2, 0, 80}, {914, 1, 0, 81}};
    for (const auto& c : cheques)
        exec("insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_CLIENTE, ID_BANCO, ID_VENDEDOR, ID_USUARIO, NUM_CHEQUE, VALOR, "
             "VENCIMENTO, NUM_NOTA, NUM_OS) values (?, ?, 300, 1, 7, 1, ?, 10, ?, ?, ?)",
             {c.id, c.empresa, QString::number(c.id), kHoje, c.nota, c.os});
    TfCadOrdemServico& f = abreOS();
    // The default search fills the list with the company's orders, and the cheques follow
    // whichever of them is shown.
    f.bbLocalizarClick();
    ASSERT_TRUE(l().Locate("ID", 80));
    f.ac_visualizarExecute();
    QApplication::processEvents();
    f.PaginaExtra->setCurrentWidget(f.tshChequeCadastrados);
    QApplication::processEvents();
    auto vistos = [] {
        QList<int> ids;
        TClientDataSet& c = *DMClient->cdsCheque_Externo;
        for (c.First(); !c.Eof(); c.Next()) ids << c.FieldByName("ID").AsInteger();
        return ids;
    };
    // Only cheque 911 matches on both the order number and the company. 912 carries the same
    // number as a receipt's, and 913 belongs to another company.
    EXPECT_EQ(vistos(), QList<int>({911}));
    EXPECT_EQ(colunas_grade::PrimeiraColuna(f.GridCheques), "Nº Cheque");
    EXPECT_TRUE(colunas_grade::Mostra(f.GridCheques, "lookupBanco"));
    EXPECT_FALSE(colunas_grade::Mostra(f.GridCheques, "ID_EMPRESA"));
    EXPECT_EQ(colunas_grade::PrimeiraColuna(f.GridOS), "ID OS");
    EXPECT_FALSE(colunas_grade::Mostra(f.GridOS, "ID_EMPRESA"));
    // Moving to the other order shows its cheques.
    const bool primeiro = l().RecNo() == 1;
    // The test doesn't assume how the list is sorted: it steps forward when order 80 is first and
    // back otherwise, which leads to order 81 either way.
    primeiro ? f.ac_nav_proximoExecute() : f.ac_nav_anteriorExecute();
    ASSERT_EQ(l().FieldByName("ID").AsInteger(), 81);
    EXPECT_EQ(vistos(), QList<int>({914}));
}

TEST_F(OrdemServico, ReopeningRemovesExactlyThisOrdersRowsAndAReceiptKeepsItsOwn)
{
    // Order 60 closed through the form: cash 100 and a cheque registered for it.
    osRow(60, kHoje, 5);
    itemRow(60, 1, 2, "50");
    TfCadOrdemServico& f = abreOS();
    altera(f, 60);
    // 60,00 in instalments and 40,00 in cash make up the 100,00. This gives two payment lines,
    // three instalments, one cash movement and two links, the counts 2, 3, 1, 2 checked below.
    pagamento({{kCrediario, "60"}, {kDinheiro, "40"}});
    fecha(f);
    ASSERT_EQ(validado(60), "S") << mensagens().join('|').toStdString();
    // Registers a cheque of company 1 under a receipt number, an order number or both. Which of
    // the two is filled in decides which document's reopening may remove it.
    const auto cheque = [&](int id, const QVariant& notaOuNull, const QVariant& os) {
        exec("insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_CLIENTE, ID_BANCO, ID_VENDEDOR, ID_USUARIO, NUM_CHEQUE, VALOR, "
             "VENCIMENTO, NUM_NOTA, NUM_OS) values (?, 1, 300, 1, 7, 1, ?, 10, ?, ?, ?)",
             {id, QString::number(id), kHoje, notaOuNull, os});
    };
    cheque(901, 0, 60);                 // the order's
    cheque(902, 60, QVariant());        // receipt 60's
    cheque(903, 0, 60);
    exec("update CHEQUE_EXTERNO set ID_EMPRESA = 2 where ID = 903");  // another company's
    // Receipt 60 of the same number, closed, with its own lines and receivable.
    cupomRow(60, "C", "S");
    // The receipt has the same number as the order, so a removal that filtered by number without
    // the kind of document would take these rows as well.
    exec("insert into CUPOMPAGAMENTO (IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) values (60, 1, 11, 90, ?)", {kHoje});
    exec("insert into LANCAMENTO_A_RECEBER (ID_EMPRESA, ID_TIPO_DOCUMENTO, ID_CLIENTE, ID_CHEQUE_EXT, ID_VENDEDOR, ID_USUARIO, "
         "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO, QTD_PAGTOS) values (1, 1, "
         "300, 0, 7, 1, 'C', 60, 1, 1, ?, ?, 90, 0, 0)",
         {kHoje, kHoje});
    const int receberOS = count("LANCAMENTO_A_RECEBER where NUM_NOTA = 60 and TIPO_LANCAMENTO = 'O'");
    ASSERT_EQ(receberOS, 3);

    // A paid receivable refuses the reopening after the password.
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 5, QTD_PAGTOS = 1 where NUM_NOTA = 60 and TIPO_LANCAMENTO = 'O' and PARCELA = 2");
    // Set again before each attempt, so that every call has the password available and a refusal
    // comes from the rule under test.
    dialogs->supervisorPasswords = {kSenhaOS};
    dialogs->clear();
    f.sbReabrirCupomClick();
    EXPECT_TRUE(dialogs->sawText("possui parcelas do Contas à Receber com pagamento")) << mensagens().join('|').toStdString();
    EXPECT_EQ(validado(60), "S");
    // The refusal comes after the password but before any removal: the counts are those of the
    // closing.
    EXPECT_EQ(contagem(60), QList<int>({2, 3, 1, 2}));
    // The payment is taken back so that the next refusal has the anticipation as its only cause.
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 0, QTD_PAGTOS = 0 where NUM_NOTA = 60");

    // So does an instalment the bank advanced: the anticipation would go with it.
    exec("update LANCAMENTO_A_RECEBER set ANTECIPADO = 'S' where NUM_NOTA = 60 and TIPO_LANCAMENTO = 'O' and PARCELA = 3");
    dialogs->supervisorPasswords = {kSenhaOS};
    dialogs->clear();
    f.sbReabrirCupomClick();
    EXPECT_TRUE(dialogs->sawText("possui parcelas do Contas à Receber antecipadas no banco")) << mensagens().join('|').toStdString();
    EXPECT_EQ(validado(60), "S");
    EXPECT_EQ(contagem(60), QList<int>({2, 3, 1, 2}));
    exec("update LANCAMENTO_A_RECEBER set ANTECIPADO = 'N' where NUM_NOTA = 60");

    // Reopened: this order's rows of the company go, nothing of the receipt.
    dialogs->supervisorPasswords = {kSenhaOS};
    dialogs->clear();
    f.sbReabrirCupomClick();
    EXPECT_EQ(validado(60), "N") << mensagens().join('|').toStdString();
    EXPECT_EQ(dialogs->lastText(), "ORDEM DE SERVIÇO RE-ABERTO COM SUCESSO !!!");
    // With no other order closed in this test, the count of cash movements over the whole database
    // also returns to zero.
    EXPECT_EQ(contagem(60), QList<int>({0, 0, 0, 0}));
    // The received amount and the change went with the payment lines that made them.
    EXPECT_EQ(dinheiro("select VALORRECEBIDO from ORDEMSERVICO where ID = 60"), M("0"));
    EXPECT_EQ(dinheiro("select TROCO from ORDEMSERVICO where ID = 60"), M("0"));
    // Cheque 901 was the order's and is gone. 902 belongs to the receipt and 903 to another
    // company, so both stay.
    EXPECT_EQ(value("select list(ID, ',') from (select ID from CHEQUE_EXTERNO where ID <> 0 order by ID)").toString(), "902,903");
    EXPECT_EQ(count("CUPOMPAGAMENTO where IDCUPOM = 60"), 1);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where NUM_NOTA = 60 and TIPO_LANCAMENTO = 'C'"), 1);
    ASSERT_EQ(count("LOG where ACAO = 'R'"), 1);
    EXPECT_EQ(value("select TABELA from LOG where ACAO = 'R'").toString().trimmed(), "OrdemServico");
    EXPECT_TRUE(value("select CAMPOS from LOG where ACAO = 'R'").toString().contains("ID:60 | "));
    EXPECT_TRUE(f.sbFecharCupom->isVisibleTo(&f));

    // The receipt's reopening leaves an order's cheque, even one that also carries the number.
    cheque(904, 60, 61);
    // The receipt is reopened by calling the function directly, without a form, so the request has
    // to carry the receipt, company, user, time and audit text itself.
    FechamentoCupom::Reabertura r;
    r.idCupom = 60;
    r.idEmpresa = 1;
    r.idUsuario = 1;
    r.agora = Clock::Now();
    r.textoAuditoria = "IDCUPOM:60";
    ASSERT_TRUE(FechamentoCupom::Reabre(DMServer->Conexao(), r).reaberto);
    // 902 goes with the receipt. 903 stays because it is another company's and has no receipt
    // number, and 904 stays because it carries an order number, even though its receipt number is
    // 60.
    EXPECT_EQ(value("select list(ID, ',') from (select ID from CHEQUE_EXTERNO where ID <> 0 order by ID)").toString(), "903,904");
}

// A cheque of the order deposited keeps the order closed; one passed on and returned (nothing
// paid) goes with the reopening, and its pass-on and return rows with it.
// Another station reopens the order while this one asks the supervisor's password: this
// station's reopening writes nothing and says the record was changed at another station.
TEST_F(OrdemServico, AnOrderReopenedAtAnotherStationDuringThePasswordIsToldAndLeftAlone)
{
    osRow(60, kHoje, 5);
    itemRow(60, 1, 2, "50");
    TfCadOrdemServico& f = abreOS();
    altera(f, 60);
    pagamento({{kCrediario, "60"}, {kDinheiro, "40"}});
    fecha(f);
    ASSERT_EQ(validado(60), "S") << mensagens().join('|').toStdString();
    // Kept for the comparison at the end: the other station changes nothing but the mark, so these
    // rows must still be there.
    const QList<int> antes = contagem(60);
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_reabre_os");
    dialogs->supervisorPasswords = {kSenhaOS};
    dialogs->clear();
    // Runs while the password is being asked, after the form has started from a closed order and
    // before it writes. The change can therefore be noticed only when the reopening itself is
    // made.
    dialogs->onSupervisor = [&] {
        QSqlQuery q(outra);
        ASSERT_TRUE(q.exec("update ORDEMSERVICO set VALIDADO = 'N' where ID = 60")) << q.lastError().text().toStdString();
    };
    f.sbReabrirCupomClick();
    dialogs->onSupervisor = nullptr;
    EXPECT_FALSE(dialogs->sawText("ORDEM DE SERVIÇO RE-ABERTO COM SUCESSO !!!"));
    EXPECT_TRUE(dialogs->sawText(QStringLiteral("Atenção...\n") + TDataSetProvider::TextoRegistroAlterado())) << mensagens().join('|').toStdString();
    EXPECT_EQ(contagem(60), antes);
    // A reopening that wrote nothing must not leave an audit row either.
    EXPECT_EQ(count("LOG where ACAO = 'R'"), 0);
}

TEST_F(OrdemServico, ReopeningIsRefusedWhileACheckOfTheOrderIsDepositedAndTakesAReturnedOnesRows)
{
    osRow(61, kHoje, 5);
    itemRow(61, 1, 2, "50");
    TfCadOrdemServico& f = abreOS();
    altera(f, 61);
    pagamento({{kDinheiro, "100"}});
    fecha(f);
    ASSERT_EQ(validado(61), "S") << mensagens().join('|').toStdString();
    exec("insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_CLIENTE, ID_BANCO, ID_VENDEDOR, ID_USUARIO, NUM_CHEQUE, VALOR, VENCIMENTO, "
         "NUM_NOTA, NUM_OS, CH_DEPOSITADO) values (911, 1, 300, 1, 7, 1, '911', 10, ?, 0, 61, 'S')",
         {kHoje});
    // The deposit has its own row besides the mark on the cheque. Both are set here, and both are
    // undone before the second half of the test.
    exec("insert into CHEQUE_EXTERNO_DEPOSITADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, ID_BANCO_CONTA, DATA_DEPOSITO) "
         "values (911, 1, 1, 0, ?)",
         {kHoje});
    dialogs->supervisorPasswords = {kSenhaOS};
    dialogs->clear();
    f.sbReabrirCupomClick();
    EXPECT_EQ(validado(61), "S");
    EXPECT_TRUE(dialogs->sawText("A Ordem de Serviço não pode ser reaberta enquanto o cheque (ID 911) estiver assim."))
        << mensagens().join('|').toStdString();
    EXPECT_EQ(count("CHEQUE_EXTERNO where ID = 911"), 1);

    // The same cheque is turned from deposited into passed on and returned. Its unsettled return,
    // QUITADO 'N', is what lets the reopening go ahead.
    exec("delete from CHEQUE_EXTERNO_DEPOSITADO where ID_CHEQUE_EXTERNO = 911");
    exec("update CHEQUE_EXTERNO set CH_DEPOSITADO = 'N', CH_DEVOLVIDO = 'S', CH_REPASSADO = 'S' where ID = 911");
    exec("insert into CHEQUE_EXTERNO_DEVOLVIDO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, DATA_DEVOLUCAO, VALOR, QUITADO) "
         "values (911, 1, 1, ?, 10, 'N')",
         {kHoje});
    exec("insert into CHEQUE_EXTERNO_REPASSADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, DATA_REPASSE, NOME_REPASSE, MOTIVO) "
         "values (911, 1, 1, ?, 'JOAO', 'COMPRA')",
         {kHoje});
    dialogs->supervisorPasswords = {kSenhaOS};
    dialogs->clear();
    f.sbReabrirCupomClick();
    EXPECT_EQ(validado(61), "N") << mensagens().join('|').toStdString();
    // The cheque goes together with its return and pass-on rows, so none is left that refers to a
    // cheque which no longer exists.
    EXPECT_EQ(count("CHEQUE_EXTERNO where ID = 911"), 0);
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = 911"), 0);
    EXPECT_EQ(count("CHEQUE_EXTERNO_REPASSADO where ID_CHEQUE_EXTERNO = 911"), 0);
}

// Runs each action that could change a closed order and expects its refusal text, then checks that
// the order and its item are as they were. An action added to the form belongs in this list.
TEST_F(OrdemServico, AClosedOrderRefusesEveryChange)
{
    osRow(80, kHoje, 1, "S");
    itemRow(80, 1, 2, "40");
    TfCadOrdemServico& f = abreOS();
    f.bbLocalizarClick();
    ASSERT_TRUE(l().Locate("ID", 80));
    const QString antes = value("select VALIDADO || cast(TOTALBRUTO as varchar(20)) || cast(DESCONTO as varchar(20)) from ORDEMSERVICO "
                                "where ID = 80")
                              .toString();
    // Each entry pairs the expected text with the handler to call. The texts differ slightly from
    // one handler to another and are compared as they are.
    const std::vector<std::pair<const char*, std::function<void()>>> recusas = {
        {"Atenção... Ordem de Serviço válidado, não pode ser alterado.", [&] { f.ac_alterarExecute(); }},
        {"Atenção... Ordem de Serviço válidado, não pode ser excluido.", [&] { f.ac_excluirExecute(); }},
        {"Atenção... Ordem de Serviço válidado, não pode ser alterado.", [&] { f.sbFecharCupomClick(); }},
        {"Atenção... Ordem de Serviço válidado, não pode ser alterado.", [&] { f.sbDescAcrescClick(); }},
        {"Atenção... Cupom válidado, não pode ser alterado.", [&] { f.btGravarItemClick(); }},
        {"Atenção...\rOrdem de Serviço válidado, não pode ser alterado.", [&] { f.bbLocalizaProdutoClick(); }},
        {"Atenção... Ordem de Serviço válidado, não pode ser alterado.", [&] { f.acRevisaoExecute(); }},
        {"Atenção... Ordem de Serviço válidado, não pode ser alterado.", [&] {
             // The header controls are enabled by hand, so that the key handler is stopped by the
             // state of the order and not by a disabled control.
             f.gbCabecalho->setEnabled(true);
             f.pnlCabecalho->setEnabled(true);
             f.GridItensKeyDown(Qt::Key_Delete);
         }},
    };
    for (const auto& [mensagem, acao] : recusas) {
        // The order and its items are selected again before each action, so that one action can't
        // influence the outcome of the next.
        DMClient2->SelecionaOrdemServicoID(80);
        DMClient2->SelecionaOrdemServicoItem(80);
        dialogs->clear();
        acao();
        EXPECT_TRUE(dialogs->sawText(QString::fromUtf8(mensagem)))
            << mensagem << " / " << mensagens().join('|').toStdString() << " list " << l().RecordCount() << " page "
            << f.NaPaginaCadastro();
    }
    EXPECT_EQ(value("select VALIDADO || cast(TOTALBRUTO as varchar(20)) || cast(DESCONTO as varchar(20)) from ORDEMSERVICO "
                    "where ID = 80")
                  .toString(),
              antes);
    EXPECT_EQ(count("ORDEMSERVICOITEM where IDOS = 80 and TIPOITEM = 1"), 1);
    EXPECT_EQ(count("ORDEMSERVICO where ID = 80"), 1);
    // Viewing remains possible: a double click opens the record page, where reopening is offered
    // and closing is not.
    f.GridDblClick();
    ASSERT_TRUE(f.NaPaginaCadastro());
    EXPECT_TRUE(f.sbReabrirCupom->isVisibleTo(&f));
    EXPECT_FALSE(f.sbFecharCupom->isVisibleTo(&f));
}

TEST_F(OrdemServico, TheSearchMatchesEachKindOfQueryAndThePeriodWithinTheCompany)
{
    osRow(1);
    osRow(2);
    osRow(3, kHoje, 2, "N", 2);
    // Order 2 differs from order 1 in salesperson and quote number, which lets a search tell them
    // apart. Order 3 would match the client searches but belongs to another company.
    exec("update ORDEMSERVICO set ID_VENDEDOR = 8, NUM_ORCAMENTO = 45 where ID = 2");
    TfCadOrdemServico& f = abreOS();
    // The search ignores case: "vend" finds the salesperson whose name starts with it, and
    // "VENDED" finds both. The signs % and _ are taken literally, so they find nothing instead of
    // matching every name, and a single quote is searched for like any other text.
    const struct {
        int campo;  // 0 client, 1 salesperson, 2 quote number
        int tipo;   // 0 equal, 1 contains, 2 starts with
        const char* texto;
        QList<int> ids;
    } casos[] = {
        {1, 2, "vend", {1}},          {1, 1, "VENDED", {1, 2}}, {1, 0, "outro vendedor", {2}},
        {0, 2, "MARIA", {1, 2}},      {2, 0, "45", {2}},        {0, 1, "%", {}},
        {0, 2, "_ARIA", {}},          {0, 0, "'", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " " + std::to_string(c.campo) + "/" + std::to_string(c.tipo));
        f.rbCampos->setChecked(true);
        f.rgTipoPesquisaClick();
        f.cbxCampos->setCurrentIndex(c.campo);
        f.cboxTipoConsulta->setCurrentIndex(c.tipo);
        f.edtPesquisa->setText(QString::fromLatin1(c.texto));
        f.bbLocalizarClick();
        QList<int> ids;
        for (l().First(); !l().Eof(); l().Next()) ids << l().FieldByName("ID").AsInteger();
        // Sorted because the test is about which orders are found and not about their order in the
        // list.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids);
    }
    // No search has produced a message, so the one with the quote was an empty result and not a
    // failed statement.
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join('|').toStdString();

    // A one-day period lists that day's orders of the company; an inverted one is refused.
    osRow(4, kHoje.addDays(-1));
    f.rbPeriodo->setChecked(true);
    f.rgTipoPesquisaClick();
    // Start and end are the same day, so both limits have to be included in the period for an
    // order to be found.
    for (const QDate& d : {kHoje, kHoje.addDays(-1)}) {
        f.dtpInicio->setDate(d);
        f.dtpFinal->setDate(d);
        f.bbLocalizarClick();
        QList<int> ids;
        for (l().First(); !l().Eof(); l().Next()) ids << l().FieldByName("ID").AsInteger();
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, d == kHoje ? QList<int>({1, 2}) : QList<int>({4}));
    }
    f.dtpFinal->setDate(kHoje.addDays(-2));
    f.bbLocalizarClick();
    EXPECT_EQ(dialogs->lastText(), "A data inicial deve ser menor ou igual a data final.");
    // The single row is order 4 from the last valid search; the refused period has not replaced
    // the list.
    EXPECT_EQ(l().RecordCount(), 1) << "the earlier list stays";
}

TEST_F(OrdemServico, ThePaymentFormsOfOtherCompaniesAreOfferedOnlyWhenTheSettingIsN)
{
    // 20 of another company, 21 of note type "S", 22 inactive: only 20 depends on the setting.
    for (const char* v : {"20, 2, 'OUTRA EMPRESA', 'N', 'S'", "21, 1, 'NOTA S', 'S', 'S'", "22, 1, 'INATIVA', 'N', 'N'"})
        exec(QStringLiteral("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, TIPONOTA, ATIVO, QTDPARCELAS, DATA_ALT, "
                            "GERACREDIARIO, TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) values (%1, 1, '2026-01-01', 'N', 'S', 1)")
                 .arg(QString::fromLatin1(v)));
    // The rule is that "N" alone opens the list to other companies. The other two values keep it
    // to the company's own forms.
    const struct {
        const char* valor;
        bool outraEmpresa;
    } casos[] = {{"N", true}, {"S", false}, {"", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        exec("update CONFIGURACOES_GERAIS set VER_FORMPAGTO_EMPRESA = ? where ID_EMPRESA = 1", {QString::fromLatin1(c.valor)});
        ConfigGerais::Carrega(1);
        // Opening the form is what loads the payment forms, so a new one is opened after the
        // setting has been changed and loaded.
        abreOS();
        QSet<int> ids;
        TClientDataSet& f = *DMClient->cdsFormaPagamento;
        for (f.First(); !f.Eof(); f.Next()) ids.insert(f.FieldByName("ID").AsInteger());
        EXPECT_EQ(ids.contains(20), c.outraEmpresa);
        EXPECT_TRUE(ids.contains(1) && ids.contains(5));
        EXPECT_FALSE(ids.contains(21) || ids.contains(22));
        os.reset();
    }
}

TEST_F(OrdemServico, ATypedClientCodeIsOnlyEverANumber)
{
    TfCadOrdemServico& f = abreOS();
    f.ac_incluir->trigger();
    QApplication::processEvents();
    cliente(301, "SO DA OUTRA EMPRESA", "SP", "F", "S", "", 2);
    const int clientes = count("CLIENTE");
    // 301 is a client of another company only.
    for (const char* codigo : {"300 or 1=1", "300'; delete from CLIENTE; --", "0x12C", "3e2", "301"}) {
        // The codes include two that a lenient conversion would read as 300, an existing client:
        // 0x12C is 300 in hexadecimal and 3e2 is 300 in exponent form. The first two start with
        // 300 and would find it if the rest were ignored or passed into the statement.
        dialogs->clear();
        f.DBEditIDCliente->setText(QString::fromLatin1(codigo));
        f.DBEditIDClienteKeyPress();
        EXPECT_EQ(dialogs->lastText(), "Atenção...\rCódigo do Cliente não localizado.") << codigo;
        EXPECT_TRUE(f.EditNomeCliente->text().isEmpty()) << codigo;
        EXPECT_FALSE(f.VerificarCamposObrigatorios()) << codigo;
    }
    // The table has as many clients as before, so no typed text was carried out as SQL.
    EXPECT_EQ(count("CLIENTE"), clientes);
}

TEST_F(OrdemServico, TheFourPrintsTheSummaryAndTheItemsViewCarryTheirRowsAndTexts)
{
    osRow(70, kHoje, 5, "S");
    osRow(71, kHoje, 2, "N", 2);  // another company's
    // A discount of 100,00 on 1.234,56 leaves 1.134,56 and is 8,1 % of it. The two instalments of
    // 567,28 below add up to the same net total.
    exec("update ORDEMSERVICO set TOTALBRUTO = 1234.56, TOTALLIQUIDO = 1134.56, DESCONTO = 100, TAXADESCONTO = 8.1 where ID = 70");
    itemRow(70, 1, 1, "1234.56");
    exec("insert into OSPAGAMENTO (IDOS, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) values (70, 1, 13, 1134.56, ?)", {kHoje});
    for (int p = 1; p <= 2; ++p)
        exec("insert into LANCAMENTO_A_RECEBER (ID_EMPRESA, ID_TIPO_DOCUMENTO, ID_CLIENTE, ID_CHEQUE_EXT, ID_VENDEDOR, ID_USUARIO, "
             "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO, QTD_PAGTOS) values "
             "(1, 1, 300, 0, 7, 1, 'O', 70, ?, 2, ?, ?, 567.28, 0, 0)",
             {p, kHoje, kHoje.addDays(30 * p)});
    TfCadOrdemServico& f = abreOS();
    f.bbLocalizarClick();
    ASSERT_TRUE(l().Locate("ID", 70));
    QTemporaryDir pasta;
    // Prints one layout and returns the texts of its preview. The hook answers two windows in
    // turn: the choice of the layout, then the preview, whose document is also saved as a PDF and
    // checked by its first four bytes. If no preview opens, the list comes back empty, which a
    // later check relies on.
    auto imprime = [&](int variante) {
        QStringList textos;
        dialogs->onShowModal = [&, variante](QDialog* d) {
            if (auto* p = qobject_cast<TfParamRelDinamico*>(d)) {
                EXPECT_EQ(p->rgTipoParam->Items().size(), 4);
                p->rgTipoParam->SetItemIndex(variante);
                p->bbOKClick();
                return 1;
            }
            if (auto* w = qobject_cast<ReportPreviewWindow*>(d)) {
                textos = w->document().texts();
                const QString arquivo = pasta.filePath(QStringLiteral("os%1.pdf").arg(variante));
                SaveReportPdf(w->document(), arquivo);
                QFile pdf(arquivo);
                EXPECT_TRUE(pdf.open(QIODevice::ReadOnly) && pdf.read(4) == "%PDF") << variante;
            }
            return 1;
        };
        f.ac_imprimirExecute();
        return textos;
    };
    // Each layout is recognised by its own title or columns, and all of them have to show the
    // payment line with the net amount, 1.134,56.
    const struct {
        int variante;
        std::vector<const char*> contem;
    } layouts[] = {
        {0, {"Ordem de Serviço -- ( Não é um Documento Fiscal )", "MARIA DA FESTA", "LONGA", "TROCA DE PECA", "1.234,56",
             "Tipo de Pagamento :", "CREDIARIO -- 1.134,56", "Vencimento  Parcela   Valor  ", "01/02", "R$ 567,28", "EMPRESA"}},
        {1, {"Ordem de Serviço -- ( Não é um Documento Fiscal )", "Taxa Desc.", "CREDIARIO -- 1.134,56", "8,10"}},
        {2, {"Análise Administrativa da Ordem de Serviço", "Margem", "MONTAGEM", "CREDIARIO -- 1.134,56",
             "Vencimento  Parcela   Valor  "}},
        {3, {"RECIBO", "MARIA DA FESTA", "1.134,56", "CREDIARIO -- 1.134,56", "02/02"}},
    };
    for (const auto& c : layouts) {
        const QString textos = imprime(c.variante).join('|');
        for (const char* t : c.contem)
            EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << c.variante << ": " << t << " in " << textos.toStdString();
    }
    // A cancelled choice prints nothing.
    bool previsto = false;
    // The choice window is cancelled with 2, and the flag shows whether a preview was opened all
    // the same.
    dialogs->onShowModal = [&](QDialog* d) {
        if (qobject_cast<ReportPreviewWindow*>(d)) previsto = true;
        return qobject_cast<TfParamRelDinamico*>(d) ? 2 : 1;
    };
    f.ac_imprimirExecute();
    EXPECT_FALSE(previsto);
    // Another company's order prints nothing.
    DMClient2->RelOrdemServico(kHoje, kHoje, SqlFragment(), true);
    // The list was loaded without the company filter just above, which is how an order of another
    // company can be selected here at all. The print has to apply the company again by itself.
    ASSERT_TRUE(l().Locate("ID", 71));
    dialogs->clear();
    EXPECT_TRUE(imprime(0).isEmpty());
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro foi localizado para o relatório.");

    // The period summary: the company's orders only.
    f.bbLocalizarClick();
    // The search is repeated first, because the list still held the orders of both companies.
    QStringList resumo;
    dialogs->onShowModal = [&](QDialog* d) {
        if (auto* w = qobject_cast<ReportPreviewWindow*>(d)) resumo = w->document().texts();
        return 1;
    };
    f.sbRelResumoPeriodoClick();
    const QString r = resumo.join('|');
    for (const char* t : {"Relatório de Ordem de Serviço Resumido", "Período da OS : 12/05/2026 à 12/05/2026", "MARIA DA FESTA",
                          "1.234,56", "     Tipo de Pagamento ", "PRAZO 3X",
                          "R$ 1.134,56"})  // the payment form's line: what the order came to, its discount off
        EXPECT_TRUE(r.contains(QString::fromUtf8(t))) << t << " in " << r.toStdString();
    EXPECT_FALSE(r.contains("OUTRA EMPRESA")) << "another company's order";
    // The summary needs a period. With the search switched to fields it is refused with a message.
    f.rbCampos->setChecked(true);
    dialogs->clear();
    f.sbRelResumoPeriodoClick();
    EXPECT_EQ(dialogs->lastText(), "Atenção... Relatório para consulta do tipo Período e não Campos.");

    // The items view: the order's own discount.
    TfVisualizaItensOS itens;
    // The order number has to be set before the items are loaded, since that call takes the order
    // from this member.
    itens.pID_OS = 70;
    itens.CarregaItens();
    EXPECT_EQ(itens.lblSubTotal->text(), "R$ 1.234,56");
    EXPECT_EQ(itens.lblDescAcrescDescricao->text(), "Desconto : 8,10%");
    EXPECT_EQ(itens.lblValorTotal->text(), "R$ 1.134,56");
    EXPECT_EQ(DMClient2->cdsOSPagamento->RecordCount(), 1);
    // An order without items or payment lines: zero and an empty grid.
    osRow(72);
    // The shared payment data set still holds the line of order 70, so the count of zero also
    // shows that it was read again for this order.
    TfVisualizaItensOS vazio;
    vazio.pID_OS = 72;
    vazio.CarregaItens();
    EXPECT_EQ(vazio.lblSubTotal->text(), "R$ 0,00");
    EXPECT_EQ(DMClient2->cdsOSPagamento->RecordCount(), 0);
}

}  // namespace

namespace {

// The period summary after a search with the list's filters: the payment-form block adds up
// the orders the list shows, as its totals do.
TEST_F(OrdemServico, ThePeriodSummarysPaymentFormBlockCoversTheListedOrdersOnly)
{
    osRow(80, kHoje, 1, "S");
    osRow(81, kHoje, 1, "N");
    osRow(82, kHoje, 5, "N");
    exec("update ORDEMSERVICO set ID_VENDEDOR = 8 where ID = 81");
    // The three orders differ so that each filter gives another result: 80 is closed, of
    // salesperson 7 and form 1; 81 is open, of salesperson 8 and form 1; 82 is open, of
    // salesperson 7 and form 5.
    for (const auto& [id, total] : {std::pair{80, "100"}, {81, "50"}, {82, "30"}})
        exec(QStringLiteral("update ORDEMSERVICO set TOTALBRUTO = %1, TOTALLIQUIDO = %1 where ID = ?").arg(QString::fromLatin1(total)), {id});
    TfCadOrdemServico& f = abreOS();
    struct Caso {
        const char* vendedor;  // the salesperson filter's entry
        int fechado;           // the closed filter: 0 all, 1 open, 2 closed
        QStringList tipos, valores;
    };
    // The first case leaves out order 81, so form 1 shows 100,00. Without a salesperson, closed
    // orders give 80 alone, open ones 81 and 82, and all of them add 100,00 + 50,00 = 150,00 under
    // form 1. A block that ignored the filters would show the last result in each case.
    const Caso casos[] = {
        {"VENDEDORA", 0, {"A VISTA", "PRAZO 3X"}, {"R$ 100,00", "R$ 30,00"}},
        {"Nenhum", 2, {"A VISTA"}, {"R$ 100,00"}},
        {"Nenhum", 1, {"A VISTA", "PRAZO 3X"}, {"R$ 50,00", "R$ 30,00"}},
        {"Nenhum", 0, {"A VISTA", "PRAZO 3X"}, {"R$ 150,00", "R$ 30,00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.vendedor << "/" << c.fechado);
        f.cboxFiltroVendedor->setCurrentIndex(f.cboxFiltroVendedor->findText(QString::fromLatin1(c.vendedor)));
        f.cboxFiltro->setCurrentIndex(c.fechado);
        f.bbLocalizarClick();
        QStringList tipos, valores;
        dialogs->onShowModal = [&](QDialog* d) {
            if (auto* w = qobject_cast<ReportPreviewWindow*>(d)) {
                // Names and values are drawn as separate items and collected in two lists. The
                // name is cut at its first dot.
                for (const ReportItem* it : w->document().itemsOf("RLMemo")) tipos << it->text.section('.', 0, 0);
                for (const ReportItem* it : w->document().itemsOf("RLMemoValor")) valores << it->text.trimmed();
            }
            return 1;
        };
        f.sbRelResumoPeriodoClick();
        // Makes sure that the preview was opened and has the block, before the first entry of each
        // list is dropped in the comparisons below.
        ASSERT_FALSE(tipos.isEmpty());
        EXPECT_EQ(tipos.mid(1), c.tipos);
        EXPECT_EQ(valores.mid(1), c.valores);
        // The lines add up to the listed net total.
        Money listado, linhas;
        // Adds up the list as the form shows it and compares it with the expected lines, so that
        // the two views of the same filter can't drift apart.
        for (l().First(); !l().Eof(); l().Next()) listado += l().FieldByName("TOTALLIQUIDO").AsMoney();
        // Works on a copy, because remove and replace change the text in place. "R$ 150,00"
        // becomes "150.00", the form that Money::parse reads.
        for (const QString& v : c.valores) linhas += Money::parse(QString(v).remove("R$ ").remove('.').replace(',', '.'));
        EXPECT_EQ(linhas, listado);
    }
}

}  // namespace
