// Closing and reopening invoice notes on the fixture database: stock, costs, breakdown rows,
// payment lines and payables written together or not at all, and undone by the reopening.
#include <stdexcept>

#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>

#include "data/ConfiguracoesGerais.h"
#include "data/TomaRegistro.h"
#include "fiscal/NotaFiscalFechamento.h"
#include "fiscal/uNotaFiscal_QtdParcelasFatura.h"
#include "platform/Screenshot.h"
#include "sales/uFormBaseEfetuaPagamento.h"
#include "shell/base/FormBaseHooks.h"
#include "tests/fiscal/NotaFiscalFixture.h"
#include "tests/support/FalhaNaEscrita.h"
#include "tests/support/DigestoDeTeste.h"

using namespace nota_teste;

namespace fechamento_nota_teste {

const QString kSenhaNota = QStringLiteral("chefe");
enum { kDinheiro = 11, kBoleto = 13 };

class NotaFiscalFechamentoTest : public NotaFiscalTest {
protected:
    void SetUp() override
    {
        NotaFiscalTest::SetUp();
        tabelasDeProduto();
        exec("update or insert into TIPOPRODUTO (ID, DESCRICAO, ID_PLANO_CONTAS) values (1, 'REVENDA', 301) matching (ID)");
        exec("update or insert into TIPOPRODUTO (ID, DESCRICAO, ID_PLANO_CONTAS) values (2, 'INSUMO', 302) matching (ID)");
        for (int id : {1, 2}) {
            produtoDeTeste(id, id);
            exec("update or insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO) values (1, ?, 10, 10, 8) "
                 "matching (ID_EMPRESA, ID_PRODUTO)",
                 {id});
        }
        for (const char* t : {"11, 'DINHEIRO', 'N'", "13, 'BOLETO', 'S'"})
            exec(QStringLiteral("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, GERAR_A_RECEBER) values (%1) matching (ID)")
                     .arg(QString::fromLatin1(t)));
        exec("insert into PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, TIPO, ID_EMPRESA) values (201, '2.01', 'FORNECEDORES', '-', 'A', 1)");
        exec("update CONFIGURACOES_GERAIS set CONTA_PAGAR_ID_PLANO_CONTA = 201, CFOPDEVOLUCAO = '1.202', "
             "SEPRAR_VENCTO_TPRODUTO = 'N', UTILIZAR_PLANO_CONTA_FORNEC = 'N', SENHA_MASTER = ? where ID_EMPRESA = 1",
             {korva::test::DigestoDeTeste(kSenhaNota)});
        for (const char* c : {"1.202", "5.949"})
            exec("update or insert into CFOP (ID, TIPO, DESCRICAOLONGA) values (?, 'S', 'OUTRA') matching (ID)", {c});
        exec("update CFOP set MOV_ESTOQUE = 'S', CFOP_CREDITO_ATIVO_IMOB = 'N'");
        exec("update CFOP set MOV_ESTOQUE = 'N' where ID = '5.949'");
        ConfigGerais::Carrega(1);
        // Note 10: two items, 2 x 30.00 of product 1 and 1 x 40.00 of product 2.
        notaRow(10, "E", "E", QVariant(), kHoje, 50, "000000010", "100", "100");
        item(1, 1, "2", "30", "60");
        item(2, 2, "1", "40", "40");
    }

    void item(int id, int produto, const char* q, const char* u, const char* total)
    {
        exec("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, "
             "VALOR_DESCONTO, TAXA_IPI, TAXA_ICMS, CST) values (?, 10, ?, '1.102', ?, ?, ?, 0, 0, 0, '000')",
             {id, produto, q, u, total});
    }

    // The form on note 10, and the answers of the closing's windows: the payment lines
    // (type, value) or a cancelled payment step, the instalment count or a cancelled one.
    TfNotaFiscal& naNota(const char* tipo = "Entrada")
    {
        TfNotaFiscal& f = abre(tipo);
        f.bbLocalizarClick();
        EXPECT_TRUE(lista().Locate("ID", 10));
        f.CarregarNotaSelecionada();
        return f;
    }
    void janelas(QList<QPair<int, const char*>> linhas, int parcelas, bool cancelaPagamento = false)
    {
        dialogs.service->onShowModal = [linhas, parcelas, cancelaPagamento](QDialog* d) {
            if (auto* p = qobject_cast<TfFormBaseEfetuaPagamento*>(d)) {
                EXPECT_TRUE(p->bSomenteColetar);
                if (cancelaPagamento) return 2;
                for (const auto& [tipo, v] : linhas) p->LinhasColetadas.push_back({tipo, Money::parse(QString::fromLatin1(v))});
                p->CupomCancelado = false;
                return 1;
            }
            if (auto* q = qobject_cast<TfNotaFiscal_QtdParcelasFatura*>(d)) {
                if (parcelas <= 0) {
                    q->bbCancelarClick();
                    return 2;
                }
                q->editQtdParcelas->setText(QString::number(parcelas));
                q->bbtOKClick();
                return 1;
            }
            return 1;
        };
    }
    void fecha(TfNotaFiscal& f) { RunHandler([&] { f.sbFecharNotaClick(); }); }
    void reabre(TfNotaFiscal& f, bool comSenha = true)
    {
        if (comSenha) dialogs.service->supervisorPasswords.push_back(kSenhaNota);
        RunHandler([&] { f.sbReabrirNotaClick(); });
    }

    Money dinheiro(const QString& sql, const QVariantList& v = {})
    {
        const QVariant x = value("select cast((" + sql + ") as varchar(40)) from RDB$DATABASE", v);
        return x.isNull() ? Money() : Money::parse(x.toString());
    }
    Money estoque(int p) { return dinheiro("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = ? and ID_EMPRESA = 1", {p}); }
    Money custo(int p) { return dinheiro("select PRCUSTO from PRODUTO where ID = ?", {p}); }
    QString status() { return value("select STATUS_NOTA from NOTAFISCAL where ID = 10").toString().trimmed(); }
    // The payables of note 10 as "value@days after the emission".
    QStringList contas()
    {
        QStringList l;
        QSqlQuery q(DMServer->Conexao());
        q.exec("select cast(VALOR as varchar(20)), DT_VENCIMENTO, PARCELA, PARCELA_DE, ID_PLANO_CONTA from LANCAMENTO_A_PAGAR "
               "where NUM_NOTA = '000000010' order by DT_VENCIMENTO, ID");
        while (q.next())
            l << QStringLiteral("%1@%2 %3/%4 p%5")
                     .arg(Money::parse(q.value(0).toString()).toSqlText(2))
                     .arg(kHoje.daysTo(q.value(1).toDate()))
                     .arg(q.value(2).toInt())
                     .arg(q.value(3).toInt())
                     .arg(q.value(4).toInt());
        return l;
    }
};

}  // namespace fechamento_nota_teste

using namespace fechamento_nota_teste;

TEST_F(NotaFiscalFechamentoTest, ClosingAnIncomingNoteBooksStockCostsPaymentLinesAndInstalments)
{
    TfNotaFiscal& f = naNota();
    janelas({{kDinheiro, "10"}, {kBoleto, "100"}}, 3);
    fecha(f);
    EXPECT_EQ(status(), "V");
    EXPECT_EQ(estoque(1), Money(12));
    EXPECT_EQ(estoque(2), Money(11));
    EXPECT_EQ(custo(1), Money(30));
    EXPECT_EQ(custo(2), Money(40));
    EXPECT_EQ(count("PRODUTO_RATEIO_CUSTO where ID_NOTAFISCAL = 10"), 2);
    EXPECT_EQ(dinheiro("select PRECO_CUSTO from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 10 and ID = 2"), Money(40));
    EXPECT_EQ(count("NOTAFISCALPAGAMENTO where ID_NOTAFISCAL = 10"), 2);
    // Only the line whose type makes payables is financed: 100.00 in three.
    EXPECT_EQ(contas(), (QStringList{"33.34@30 1/3 p201", "33.33@60 2/3 p201", "33.33@90 3/3 p201"}));
    EXPECT_TRUE(mensagens().contains("NOTA FISCAL GRAVADA E FECHADA COM SUCESSO !!!"));
    // The search list shows the note closed, and the payables tab lists the payables.
    EXPECT_EQ(lista().FieldByName("STATUS_NOTA").AsString().trimmed(), "V");
    f.Paginas->setCurrentWidget(f.pagCadastro);
    // The items reloaded after closing keep their titled columns.
    const auto primeiraColuna = [](QTableView* g) {
        const int logica = g->horizontalHeader()->logicalIndex(0);
        return g->model()->headerData(logica, Qt::Horizontal).toString();
    };
    EXPECT_EQ(primeiraColuna(f.GridItens), "Código de Barra");
    EXPECT_EQ(primeiraColuna(f.GridNotas), "ID");
    f.PaginaExtra->setCurrentWidget(f.tshCadastroExtra);
    QApplication::processEvents();
    SaveScreenshot(&f, QStringLiteral("notafiscal_itens"));
    f.PaginaExtra->setCurrentWidget(f.tshHistorio);
    QApplication::processEvents();
    EXPECT_EQ(DMClient2->cdsLancamento_A_Pagar->RecordCount(), 3);
    SaveScreenshot(&f, QStringLiteral("notafiscal_faturas"));

    // Closing it again is refused and changes nothing.
    dialogs.service->shown.clear();
    fecha(f);
    EXPECT_TRUE(mensagens().contains("Atenção... \rNota validada, não pode ser alterado."));
    EXPECT_EQ(estoque(1), Money(12));
    EXPECT_EQ(contas().size(), 3);
}

// The note's insurance and other expenses, 5,00 over 100,00 of goods, go into the cost of its
// goods as their freight does, 5% of each unit price: 2 x 31,50 and 1 x 42,00 are the 105,00
// the goods cost.
TEST_F(NotaFiscalFechamentoTest, TheGoodsCarryTheWholeOfTheNotesExpensesInTheirCost)
{
    exec("update NOTAFISCAL set VALOR_SEGURO = 3, OUTRAS_DESPESAS_ACESSORIAS = 2, VALOR_TOTAL_NOTA = 105 where ID = 10");
    TfNotaFiscal& f = naNota();
    janelas({{kDinheiro, "105"}}, 1);
    fecha(f);
    ASSERT_EQ(status(), "V") << mensagens().join(" | ").toStdString();
    EXPECT_EQ(custo(1), Money::parse("31.5"));
    EXPECT_EQ(custo(2), Money(42));
    EXPECT_EQ(dinheiro("select sum(VL_DESPESAS) from PRODUTO_RATEIO_CUSTO where ID_NOTAFISCAL = 10"), Money::parse("3.5"));
    EXPECT_EQ(dinheiro("select sum(PRECO_CUSTO * QUANTIDADE) from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 10"), Money(105));
}

// Each group gets its share of what the payment step left to finance: what was paid at once
// is no payable.
TEST_F(NotaFiscalFechamentoTest, SeparatedByPlanAccountEachGroupGetsItsInstalmentsAndTheDueDatesRunOn)
{
    exec("update CONFIGURACOES_GERAIS set SEPRAR_VENCTO_TPRODUTO = 'S' where ID_EMPRESA = 1");
    exec("update NOTAFISCAL_ITEM set QUANTIDADE = 1, VALOR_UNITARIO = 100, VALOR_TOTAL = 100 where ID_NOTAFISCAL = 10");
    exec("update NOTAFISCAL set VALOR_TOTAL_PRODUTOS = 200, VALOR_TOTAL_NOTA = 200 where ID = 10");
    ConfigGerais::Carrega(1);
    struct Caso {
        QList<QPair<int, const char*>> linhas;
        QStringList contas;
    } casos[] = {
        {{{kBoleto, "200"}}, {"50.00@30 1/2 p201", "50.00@60 2/2 p201", "50.00@90 1/2 p201", "50.00@120 2/2 p201"}},
        {{{kDinheiro, "200"}}, {}},
        {{{kDinheiro, "50"}, {kBoleto, "150"}}, {"37.50@30 1/2 p201", "37.50@60 2/2 p201", "37.50@90 1/2 p201", "37.50@120 2/2 p201"}},
        {{{kDinheiro, "99.99"}, {kBoleto, "100.01"}}, {"25.00@30 1/2 p201", "25.01@60 2/2 p201", "25.00@90 1/2 p201", "25.00@120 2/2 p201"}},
    };
    TfNotaFiscal& f = naNota();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.contas.join(" ").toStdString());
        janelas(c.linhas, 2);
        fecha(f);
        ASSERT_EQ(status(), "V");
        EXPECT_EQ(contas(), c.contas);
        reabre(f);
        ASSERT_EQ(status(), "E");
        EXPECT_TRUE(contas().isEmpty());
    }
}

// What a closing moves by the note's kind and CFOP.
TEST_F(NotaFiscalFechamentoTest, ReturnsOutgoingNotesAndCfopsThatKeepTheStock)
{
    struct Caso {
        const char* tipo;
        const char* cfop;
        Money estoque1;
        int rateios, contas;
        Money custo1;
    } casos[] = {
        {"Entrada", "1.202", Money(12), 0, 0, Money(8)},  // the return CFOP: stock only
        {"Saida", "5.102", Money(8), 0, 0, Money(8)},     // an outgoing note lowers the stock
        {"Entrada", "5.949", Money(10), 2, 3, Money(30)},  // MOV_ESTOQUE "N": costs and payables, no stock
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.cfop);
        exec("update NOTAFISCAL set STATUS_NOTA = 'E', ID_CFOP = ?, TIPO_OPERACAO = ? where ID = 10",
             {QString::fromLatin1(c.cfop), QString::fromLatin1(c.tipo[0] == 'S' ? "S" : "E")});
        for (const char* t : {"PRODUTO_RATEIO_CUSTO", "LANCAMENTO_A_PAGAR", "NOTAFISCALPAGAMENTO"}) exec(QStringLiteral("delete from %1").arg(t));
        exec("update PRODUTOESTOQUE set ESTOQUE = 10");
        exec("update PRODUTO set PRCUSTO = 8");
        exec("update NOTAFISCAL_ITEM set VALOR_RATEIO = null, PRECO_CUSTO = null");
        TfNotaFiscal& f = naNota(c.tipo);
        janelas({{kBoleto, "100"}}, 3);
        fecha(f);
        EXPECT_EQ(status(), "V");
        EXPECT_EQ(estoque(1), c.estoque1);
        EXPECT_EQ(count("PRODUTO_RATEIO_CUSTO"), c.rateios);
        EXPECT_EQ(contas().size(), c.contas);
        EXPECT_EQ(custo(1), c.custo1);
        // The return CFOP still writes the items' cost; an outgoing note does not.
        EXPECT_EQ(value("select PRECO_CUSTO from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 10 and ID = 1").isNull(), c.tipo[0] == 'S');
    }
}

// A cancelled window, or a failure while the unit writes, leaves everything as it was.
TEST_F(NotaFiscalFechamentoTest, ACancelledWindowOrAFailedWriteLeavesTheNoteAsItWas)
{
    enum Modo { CancelaPagamento, CancelaParcelas, FalhaNasContas };
    for (Modo modo : {CancelaPagamento, CancelaParcelas, FalhaNasContas}) {
        SCOPED_TRACE(int(modo));
        TfNotaFiscal& f = naNota();
        janelas({{kBoleto, "100"}}, modo == CancelaParcelas ? 0 : 3, modo == CancelaPagamento);
        if (modo == FalhaNasContas) f.aposCustosFechamento = [] { throw std::runtime_error("disco cheio"); };
        fecha(f);
        EXPECT_EQ(status(), "E");
        EXPECT_EQ(estoque(1), Money(10));
        EXPECT_EQ(custo(1), Money(8));
        EXPECT_EQ(count("PRODUTO_RATEIO_CUSTO"), 0);
        EXPECT_EQ(count("NOTAFISCALPAGAMENTO"), 0);
        EXPECT_TRUE(contas().isEmpty());
        EXPECT_TRUE(value("select VALOR_RATEIO from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 10 and ID = 1").isNull());
        if (modo == FalhaNasContas) {
            bool mostrou = false;
            for (const QString& m : mensagens()) mostrou = mostrou || (m.contains("não foi fechada") && m.contains("disco cheio"));
            EXPECT_TRUE(mostrou);
        }
    }
}

TEST_F(NotaFiscalFechamentoTest, AFailureAtAnyWriteOfTheClosingLeavesTheNoteAsItWasAndSaysSoOnce)
{
    korva::test::FalhaNaEscrita falha([] { return DMServer->Conexao(); });
    janelas({{kDinheiro, "10"}, {kBoleto, "100"}}, 3);
    const long long escritas = korva::test::CadaEscrita(
        falha,
        [&] {
            TfNotaFiscal& f = naNota();
            dialogs.service->shown.clear();
            fecha(f);
        },
        [&](long long n, const QStringList& mudaram) {
            SCOPED_TRACE(n);
            EXPECT_TRUE(mudaram.isEmpty()) << mudaram.join(',').toStdString();
            EXPECT_EQ(status(), "E");
            // The question about the cost prices, then one message.
            EXPECT_EQ(dialogs.service->avisos().size(), 2) << mensagens().join(" | ").toStdString();
            EXPECT_EQ(mensagens().filter("não foi fechada").size(), 1) << mensagens().join(" | ").toStdString();
        });
    EXPECT_GE(escritas, 10);
    EXPECT_EQ(status(), "V") << mensagens().join(" | ").toStdString();
    EXPECT_EQ(custo(1), Money(30));
    EXPECT_EQ(contas().size(), 3);
}

TEST_F(NotaFiscalFechamentoTest, ANoteClosedAtAnotherStationIsNotClosedAgain)
{
    // Product 1 holds 8 pieces before the note: the other station's closing brings its 2 to 10.
    exec("update PRODUTOESTOQUE set ESTOQUE = 8 where ID_PRODUTO = 1 and ID_EMPRESA = 1");
    exec(korva::test::EstoqueDepoisDosDocumentos());
    TfNotaFiscal& f = naNota();
    // The other station's closing with its stock, committed while this form still shows the note open.
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao");
    QSqlQuery q(outra);
    for (const QString& s : QStringList{QStringLiteral("update NOTAFISCAL set STATUS_NOTA = 'V' where ID = 10")} +
                                korva::test::EstoqueDoFechamento(korva::test::Documento::NotaFiscal, {10}))
        ASSERT_TRUE(q.exec(s)) << q.lastError().text().toStdString();
    janelas({{kBoleto, "100"}}, 3);
    dialogs.service->shown.clear();
    fecha(f);
    EXPECT_EQ(mensagens().filter("Nota validada, não pode ser alterado.").size(), 1) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(estoque(1), Money(10));
    EXPECT_EQ(custo(1), Money(8));
    EXPECT_EQ(count("NOTAFISCALPAGAMENTO"), 0);
    EXPECT_EQ(count("PRODUTO_RATEIO_CUSTO"), 0);
    EXPECT_TRUE(contas().isEmpty());
}

// While this station's closing asks for the payment lines, another station changes the note's
// items (product 1 now 5 pieces): the closing took its list before, and moving the stock of 2
// pieces would leave the closed note saying 5. It refuses, and nothing is written.
TEST_F(NotaFiscalFechamentoTest, ItemsChangedAtAnotherStationDuringTheClosingStopIt)
{
    TfNotaFiscal& f = naNota();
    janelas({{kBoleto, "100"}}, 3);
    const auto responde = dialogs.service->onShowModal;
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao");
    dialogs.service->onShowModal = [&outra, responde](QDialog* d) {
        if (qobject_cast<TfFormBaseEfetuaPagamento*>(d)) {
            QSqlQuery q(outra);
            EXPECT_TRUE(q.exec("update NOTAFISCAL_ITEM set QUANTIDADE = 5, VALOR_TOTAL = 150 where ID_NOTAFISCAL = 10 and ID = 1"))
                << q.lastError().text().toStdString();
        }
        return responde(d);
    };
    dialogs.service->shown.clear();
    fecha(f);
    EXPECT_EQ(mensagens().filter(TomaRegistro::TextoRegistroAlterado()).size(), 1) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(status(), "E");
    EXPECT_EQ(estoque(1), Money(10));
    EXPECT_EQ(estoque(2), Money(10));
    EXPECT_EQ(custo(1), Money(8));
    EXPECT_EQ(count("NOTAFISCALPAGAMENTO"), 0);
    EXPECT_TRUE(contas().isEmpty());
}

TEST_F(NotaFiscalFechamentoTest, ReopeningUndoesTheClosingBehindThePasswordAndRefusesWhatMustBeCancelledFirst)
{
    TfNotaFiscal& f = naNota();
    janelas({{kBoleto, "100"}}, 3);
    fecha(f);
    ASSERT_EQ(status(), "V");

    // Without the password nothing happens.
    reabre(f, false);
    EXPECT_EQ(status(), "V");

    // An authorised or processing NF-e and a paid payable are refused.
    struct Recusa {
        const char* situacao;
        bool paga;
        const char* mensagem;
    } recusas[] = {
        {"A", false, "Cancele a NF-e antes."},
        {"L", false, "Cancele a NF-e antes."},
        {nullptr, true, "contas a pagar com pagamentos"},
    };
    for (const Recusa& r : recusas) {
        SCOPED_TRACE(r.mensagem);
        exec("update NOTAFISCAL set NFE_SITUACAO = ? where ID = 10", {r.situacao ? QVariant(QString::fromLatin1(r.situacao)) : QVariant()});
        exec("update LANCAMENTO_A_PAGAR set QTD_PAGTOS = ? where PARCELA = 1", {r.paga ? 1 : 0});
        f.CarregarNotaSelecionada();
        dialogs.service->shown.clear();
        reabre(f);
        bool mostrou = false;
        for (const QString& m : mensagens()) mostrou = mostrou || m.contains(QString::fromUtf8(r.mensagem));
        EXPECT_TRUE(mostrou);
        EXPECT_EQ(status(), "V");
        EXPECT_EQ(contas().size(), 3);
        dialogs.service->supervisorPasswords.clear();
    }

    // A note whose NF-e was cancelled (the password declined then) is reopened later with it.
    exec("update NOTAFISCAL set NFE_SITUACAO = 'C' where ID = 10");
    exec("update LANCAMENTO_A_PAGAR set QTD_PAGTOS = 0");
    f.CarregarNotaSelecionada();
    dialogs.service->shown.clear();
    reabre(f);
    EXPECT_EQ(status(), "E") << mensagens().join(" | ").toStdString();
    EXPECT_EQ(estoque(1), Money(10));
    EXPECT_EQ(estoque(2), Money(10));
    EXPECT_EQ(count("NOTAFISCALPAGAMENTO where ID_NOTAFISCAL = 10"), 0);
    EXPECT_EQ(count("PRODUTO_RATEIO_CUSTO where ID_NOTAFISCAL = 10"), 0);
    EXPECT_TRUE(contas().isEmpty());
    EXPECT_EQ(count("LOG where ACAO = 'R'"), 1);
    EXPECT_TRUE(mensagens().contains("NOTA FISCAL RE-ABERTA COM SUCESSO !!!"));
    // Product prices stay as the closing left them.
    EXPECT_EQ(custo(1), Money(30));
}

// Another station pays a payable of the note, sends its NF-e or reopens it while this one asks
// the supervisor's password: the reopening looks again with the note taken, and removes nothing.
TEST_F(NotaFiscalFechamentoTest, ANotePaidSentOrReopenedAtAnotherStationDuringThePasswordIsNotReopened)
{
    TfNotaFiscal& f = naNota();
    janelas({{kBoleto, "100"}}, 3);
    const Money aberto = estoque(1);
    fecha(f);
    ASSERT_EQ(status(), "V");
    ASSERT_EQ(contas().size(), 3);
    const Money fechado = estoque(1);
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_reabre_nota");
    const struct {
        const char* naOutra;
        const char* mensagem;
        const char* statusFinal;
    } casos[] = {
        {"update LANCAMENTO_A_PAGAR set QTD_PAGTOS = 1, TOTAL_PAGO = 10 where PARCELA = 1 and NUM_NOTA = '000000010'",
         "contas a pagar com pagamentos", "V"},
        {"update NOTAFISCAL set NFE_SITUACAO = 'A' where ID = 10", "Cancele a NF-e antes.", "V"},
        {"update NOTAFISCAL set STATUS_NOTA = 'E' where ID = 10", "Este registro foi alterado em outra estação. Nada foi gravado", "E"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.naOutra);
        exec("update NOTAFISCAL set STATUS_NOTA = 'V', NFE_SITUACAO = null where ID = 10");
        exec("update LANCAMENTO_A_PAGAR set QTD_PAGTOS = 0, TOTAL_PAGO = 0");
        f.CarregarNotaSelecionada();
        dialogs.service->shown.clear();
        // The other station's reopening gives the note's stock back, as the program's does.
        const bool outraReabre = QByteArray(c.statusFinal) == "E";
        dialogs.service->onSupervisor = [&] {
            QSqlQuery q(outra);
            ASSERT_TRUE(q.exec(QString::fromLatin1(c.naOutra))) << q.lastError().text().toStdString();
            if (outraReabre)
                for (const QString& s : korva::test::EstoqueDoFechamento(korva::test::Documento::NotaFiscal, {10}, 1, true))
                    ASSERT_TRUE(q.exec(s)) << q.lastError().text().toStdString();
        };
        reabre(f);
        dialogs.service->onSupervisor = nullptr;
        dialogs.service->supervisorPasswords.clear();
        bool mostrou = false;
        for (const QString& m : mensagens()) mostrou = mostrou || m.contains(QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(mostrou) << mensagens().join(" | ").toStdString();
        EXPECT_FALSE(mensagens().contains("NOTA FISCAL RE-ABERTA COM SUCESSO !!!"));
        EXPECT_EQ(status(), c.statusFinal);
        EXPECT_EQ(contas().size(), 3);
        // This station moved none: the stock is the closing's, or what the other station's
        // reopening left.
        EXPECT_EQ(estoque(1), outraReabre ? aberto : fechado);
        EXPECT_EQ(count("LOG where ACAO = 'R'"), 0);
    }
}

// A CFOP registered without its stock flag moves no stock at closing, and so none at
// reopening: the stock is the same before, after the closing and after the reopening.
TEST_F(NotaFiscalFechamentoTest, ACfopWithoutTheStockFlagMovesNothingEitherWay)
{
    exec("update or insert into CFOP (ID, TIPO, DESCRICAOLONGA, MOV_ESTOQUE) values ('1.949', 'S', 'OUTRA ENTRADA', null) matching (ID)");
    exec("update NOTAFISCAL set ID_CFOP = '1.949' where ID = 10");
    TfNotaFiscal& f = naNota();
    janelas({{kBoleto, "100"}}, 3);
    fecha(f);
    ASSERT_EQ(status(), "V") << mensagens().join(" | ").toStdString();
    EXPECT_EQ(estoque(1), Money(10));
    f.CarregarNotaSelecionada();
    reabre(f);
    ASSERT_EQ(status(), "E") << mensagens().join(" | ").toStdString();
    EXPECT_EQ(estoque(1), Money(10));
    EXPECT_EQ(estoque(2), Money(10));
}

TEST_F(NotaFiscalFechamentoTest, PurchaseOrderDeliveriesAddUpOnClosingAndComeOffOnReopening)
{
    exec("insert into PEDIDO_COMPRA (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, DATA_EMISSAO, "
         "VALOR_TOTAL_NOTA, ID_USUARIO_AUTORIZACAO) values (7, 1, 50, '1.102', 5, 1, ?, 300, 1)",
         {kHoje});
    exec("insert into PEDIDO_COMPRA_ITEM (ID, ID_PEDIDO_COMPRA, ID_PRODUTO, QUANTIDADE, QUANTIDADE_ENTREGUE, SALDO_RECEBER, "
         "ID_UNIDADE_MEDIDA) values (1, 7, 1, 10, 1, 9, 900)");
    for (int p : {1, 2, 3})
        exec("insert into PEDIDO_COMPRA_PREV_FAT (ID, ID_PEDIDO_COMPRA, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_USUARIO, "
             "TIPO_LANCAMENTO, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, VALOR_FATURADO) "
             "values (?, 7, 1, 50, 1, 1, 'F', ?, 3, ?, ?, 100, 0)",
             {p, p, kHoje, kHoje.addDays(30 * p)});
    exec("update NOTAFISCAL set ID_PEDIDO = 7 where ID = 10");
    TfNotaFiscal& f = naNota();
    auto faturado = [&] {
        QList<Money> l;
        for (int p : {1, 2, 3}) l << dinheiro(QStringLiteral("select VALOR_FATURADO from PEDIDO_COMPRA_PREV_FAT where ID = %1").arg(p));
        return l;
    };
    // What the note bills fills the forecast rows in order (each up to its 100,00, the rest on
    // the last), and reopening takes exactly that off again.
    const struct { const char* nota; QList<Money> antes, depois; } casos[] = {
        {"100", {Money(), Money(), Money()}, {Money(100), Money(), Money()}},
        {"150", {Money(40), Money(), Money()}, {Money(100), Money(90), Money()}},
        {"400", {Money(), Money(), Money()}, {Money(100), Money(100), Money(200)}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nota);
        exec("update NOTAFISCAL set VALOR_TOTAL_NOTA = ? where ID = 10", {QString::fromLatin1(c.nota)});
        for (int p : {1, 2, 3})
            exec("update PEDIDO_COMPRA_PREV_FAT set VALOR_FATURADO = ? where ID = ?", {c.antes[p - 1].toSqlText(2), p});
        f.CarregarNotaSelecionada();
        dialogs.service->shown.clear();
        janelas({{kBoleto, c.nota}}, 1);
        fecha(f);
        ASSERT_EQ(status(), "V") << mensagens().join(" | ").toStdString();
        EXPECT_EQ(dinheiro("select QUANTIDADE_ENTREGUE from PEDIDO_COMPRA_ITEM where ID = 1"), Money(3));
        EXPECT_EQ(dinheiro("select SALDO_RECEBER from PEDIDO_COMPRA_ITEM where ID = 1"), Money(7));
        EXPECT_EQ(faturado(), c.depois);
        reabre(f);
        ASSERT_EQ(status(), "E") << mensagens().join(" | ").toStdString();
        EXPECT_EQ(dinheiro("select QUANTIDADE_ENTREGUE from PEDIDO_COMPRA_ITEM where ID = 1"), Money(1));
        EXPECT_EQ(dinheiro("select SALDO_RECEBER from PEDIDO_COMPRA_ITEM where ID = 1"), Money(9));
        EXPECT_EQ(faturado(), c.antes);
    }
}

// An order that holds the product on two lines: the note's 2 units are delivered once,
// filling the first line's balance and then the next (the rest on the last), and reopening
// takes the same units off again.
TEST_F(NotaFiscalFechamentoTest, AProductOnTwoOrderLinesIsDeliveredOnceAcrossThem)
{
    exec("insert into PEDIDO_COMPRA (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, DATA_EMISSAO, "
         "VALOR_TOTAL_NOTA, ID_USUARIO_AUTORIZACAO) values (7, 1, 50, '1.102', 5, 1, ?, 300, 1)",
         {kHoje});
    exec("update NOTAFISCAL set ID_PEDIDO = 7 where ID = 10");
    auto linhas = [&] {
        QStringList l;
        for (int id : {1, 2})
            l << dinheiro(QStringLiteral("select QUANTIDADE_ENTREGUE from PEDIDO_COMPRA_ITEM where ID = %1").arg(id)).toSqlText(0)
                     + "/" + dinheiro(QStringLiteral("select SALDO_RECEBER from PEDIDO_COMPRA_ITEM where ID = %1").arg(id)).toSqlText(0);
        return l;
    };
    // Ordered (delivered/balance) per line, and the lines after a note of 2 units.
    const struct { const char* l1; const char* l2; QStringList depois; } casos[] = {
        {"0, 1", "0, 5", {"1/0", "1/4"}},
        {"0, 5", "0, 5", {"2/3", "0/5"}},
        {"1, 0", "0, 1", {"1/0", "2/-1"}},
    };
    TfNotaFiscal& f = naNota();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.l1);
        exec("delete from PEDIDO_COMPRA_ITEM where ID_PEDIDO_COMPRA = 7");
        for (const auto& [id, l] : {std::pair{1, c.l1}, std::pair{2, c.l2}})
            exec(QStringLiteral("insert into PEDIDO_COMPRA_ITEM (ID, ID_PEDIDO_COMPRA, ID_PRODUTO, QUANTIDADE, QUANTIDADE_ENTREGUE, "
                                "SALDO_RECEBER, ID_UNIDADE_MEDIDA) values (%1, 7, 1, 9, %2, 900)")
                     .arg(id)
                     .arg(QString::fromLatin1(l)));
        const QStringList antes = linhas();
        f.CarregarNotaSelecionada();
        janelas({{kBoleto, "100"}}, 1);
        fecha(f);
        ASSERT_EQ(status(), "V") << mensagens().join(" | ").toStdString();
        EXPECT_EQ(linhas(), c.depois);
        reabre(f);
        ASSERT_EQ(status(), "E") << mensagens().join(" | ").toStdString();
        EXPECT_EQ(linhas(), antes);
    }
}

TEST(NotaFiscalFechamentoParcelas, TheShareHasTwoPlacesAndTheRestGoesOnTheFirst)
{
    namespace fe = NotaFiscalFechamento;
    EXPECT_EQ(fe::Parcelas(Money(100), 3), (QList<Money>{Money::parse("33.34"), Money::parse("33.33"), Money::parse("33.33")}));
    EXPECT_EQ(fe::Parcelas(Money::parse("0.05"), 2), (QList<Money>{Money::parse("0.02"), Money::parse("0.03")}));
    EXPECT_EQ(fe::Parcelas(Money(10), 0), QList<Money>{});
}
