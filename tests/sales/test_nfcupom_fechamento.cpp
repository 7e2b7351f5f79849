// Closing and reopening a receipt through the receipt form, headless, on a new database:
// what one closing books (payment lines, stock, instalments, the cash movement and its
// links, the exchange credit), that a failure anywhere books nothing, the refusals before
// anything is written, and what reopening undoes. Receipt items are written straight into
// the tables.
#include "tests/sales/NFCupomFixture.h"
#include "tests/support/TextoLongoNaTabela.h"
#include "tests/support/CadastrosDeProduto.h"
#include "tests/support/FalhaNaEscrita.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QLineEdit>
#include <QTemporaryDir>

#include "data/finance/ParcelasVenda.h"
#include "sales/FechamentoCupom.h"
#include "sales/uFormBaseEfetuaPagamento.h"
#include "finance/uCadCheque_Externo_Venda.h"
#include "finance/uLancamentosAReceberBaixa.h"
#include "data/ConfiguracoesGerais.h"
#include "data/uLog.h"
#include "data/TomaRegistro.h"
#include "tests/support/SemEspera.h"
#include "platform/DataSetProvider.h"
#include "tests/support/DigestoDeTeste.h"

using namespace cupom_teste;

namespace {

// Closes, reopens and edits receipt 900 through the receipt form, then reads the outcome from the
// tables. receita writes the receipt, editando opens it for editing, pagamento scripts the payment
// window and fecha presses the close button; the script must be installed before fecha, which
// shows the window. conta takes a snapshot of what a closing books, so that a refused or failed
// one can be compared with the state before. NFCupomReabertura starts from a closed receipt and
// reopens it, and NFCupomParcelas continues from there with its instalments.
Money M(const char* s) { return Money::parse(QString::fromLatin1(s)); }

// Stored in the configuration as a digest by SetUp, and typed as it stands into the supervisor
// prompt by the reopening tests.
const QString kSenha = QStringLiteral("segredo");

// Ids of the payment types seeded in SetUp. They differ by their flags: kDinheiro counts in the
// cash drawer, kCrediario creates receivables, and kCartao does neither.
enum Tipo { kDinheiro = 11, kCartao = 12, kCrediario = 13 };

class NFCupomFechamento : public NFCupomTest {
protected:
    void SetUp() override
    {
        NFCupomTest::SetUp();
        ini("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n[ConfiguracaoImpressoras]\nMODELO_ID=0\n");
        // Each text is a list of SQL values whose last three are, in order, the drawer, receivable
        // and cheque flags. Matching on the id overwrites a type that the database may already
        // have.
        for (const char* t : {"11, 'DINHEIRO', 'S', 'N', 'N'", "12, 'CARTAO', 'N', 'N', 'N'", "13, 'CREDIARIO', 'N', 'S', 'N'"})
            exec(QStringLiteral("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, GERAR_A_RECEBER, "
                                "CHAMA_CAD_CHEQUE_EXTERNO) values (%1) matching (ID)")
                     .arg(QString::fromLatin1(t)));
        // Form 5 makes three instalments due after 30, 60 and 90 days. The slash after the last
        // offset is needed: ParcelasVenda does not count an offset that has no slash behind it.
        exec("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, TIPONOTA, QTDPARCELAS, FORMACALCULO, DATA_ALT, GERACREDIARIO, "
             "ATIVO, TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) values (5, 1, 'PRAZO 3X', 'N', 3, '30/60/90/', '2026-01-01', "
             "'S', 'S', 'S', 1)");
        // Plan accounts 101 and 102 take the cash part and the remaining part of a sale, and the
        // tests tell the two links of a closing apart by these ids.
        exec("insert into PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, TIPO, ID_EMPRESA) values (101, '1.01', 'A VISTA', '+', 'A', 1)");
        exec("insert into PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, TIPO, ID_EMPRESA) values (102, '1.02', 'A PRAZO', '+', 'A', 1)");
        exec("update CONFIGURACOES_GERAIS set VENDA_A_VISTA_ID_PLANO_CONTA = 101, VENDA_A_PRAZO_ID_PLANO_CONTA = 102, "
             "UTILIZA_CAIXA_TESOURARIA = 'N', GUARDAR_NUM_NF_NO_NUM_DOC = 'S', SENHA_MASTER = ? where ID_EMPRESA = 1",
             {korva::test::DigestoDeTeste(kSenha)});
        // The pair of CFOPs lets a test choose whether a closing moves stock: 5.102 does, 5.949
        // does not.
        exec("update CFOP set MOV_ESTOQUE = 'S' where ID = '5.102'");
        exec("update or insert into CFOP (ID, DESCRICAO, MOV_ESTOQUE) values ('5.949', 'OUTRA', 'N') matching (ID)");
        for (const QString& sql : korva::test::CadastrosDeProduto()) exec(sql);
        // Both products start with 10 in stock at a price of 25; the expected stock figures
        // further down count from there.
        for (int p : {501, 502}) {
            exec("insert into PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTO_MARCA, "
                 "ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, ID_CFOP, ID_TIPOPRODUTO, "
                 "ID_ESTACAO) values (?, 0, 1, 900, 900, 900, 900, ?, 'BALAO', 'BALAO LONGO', 10, 10, 25, 'S', '5.102', 1, 0)",
                 {p, QString::number(7890000 + p)});
            exec("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, PRVENDA, ID_PRODUTOSETOR, "
                 "ID_PRODUTOSUBSETOR, ATIVO) values (1, ?, 10, 10, 10, 25, 0, 1, 'S')",
                 {p});
        }
        // Tests count audit rows, so those written during the setup must not be among them.
        exec("delete from LOG");
        // Settings are held in memory once loaded. A test that updates CONFIGURACOES_GERAIS later
        // has to call this again, or the form would go on using the old values.
        ConfigGerais::Carrega(1);
    }

    // Receipt 900 of today, open, with two items: 2 x 25.00 of 501 and 2 x 25.00 of 502 (100.00).
    void receita(const char* modo = "C", int forma = 1, const char* cfop = "5.102")
    {
        cupomRow(900, modo);
        // Zeroes discount, surcharge, freight and expenses so that 100 is both the gross and the
        // net total, whatever cupomRow filled in. A test that wants one of them sets it after this
        // call.
        exec("update CUPOMFISCAL set NUM_ORCAMENTO = 0, ID_FORMAPAGAMENTO = ?, ID_CFOP = ?, NUMERO = '00000321', TOTALTROCA = 0, "
             "TOTALBRUTO = 100, TOTALLIQUIDO = 100, "
             "DESCONTO = 0, ACRESCIMO = 0, DESCONTO_NO_ITEM = 0, ACRESCIMO_NO_ITEM = 0, TOTAL_FRETE = 0, "
             "OUTRAS_DESPESAS_ACESSORIAS = 0, INFORMACOES_ADD_COMPLEMENTARES = 'OBS' where IDCUPOM = 900",
             {forma, QString::fromLatin1(cfop)});
        // Numbers the items 1 and 2, which leaves 3 free for the test in which another station
        // adds an item.
        int n = 0;
        for (int p : {501, 502})
            exec("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, TAXADESCONTO, "
                 "TAXAACRESCIMO, VALORDESCONTO, VALORACRESCIMO, VALORTOTAL, CST, ID_CFOP) values (?, 900, 1, ?, 2, 25, 10, 0, 0, 0, "
                 "0, 50, '0102', ?)",
                 {++n, p, QString::fromLatin1(cfop)});
    }

    // The receipt form on receipt 900, being edited.
    TfNFCupom& editando(const char* modo = "C")
    {
        TfNFCupom& f = abre(modo);
        // The edit action works on the current row of the list, so the receipt has to be located
        // first.
        lista().Locate("IDCUPOM", 900);
        f.ac_alterarExecute();
        return f;
    }

    // The payment window answered with these lines (type, value).
    void pagamento(QList<QPair<int, const char*>> linhas, bool cancela = false)
    {
        // The lines are captured by value because the handler runs later, when the window opens,
        // and stays installed for further closings. A dialog of another kind is answered with 1.
        dialogs.service->onShowModal = [linhas, cancela](QDialog* d) {
            auto* w = qobject_cast<TfFormBaseEfetuaPagamento*>(d);
            if (!w) return 1;
            w->show();
            if (cancela) {
                w->CancelaOperacao();
                return 2;
            }
            for (const auto& [tipo, valor] : linhas) {
                if (!w->SelecionaTipoPagamento(tipo)) ADD_FAILURE() << "type not offered: " << tipo;
                // Follows what a user does: picks the type, enters the value, leaves the field so
                // that it is taken over, and confirms the line.
                w->EditValorPago->setText(QString::fromLatin1(valor));
                w->EditValorPagoExit();
                w->botaoSimClick();
            }
            // The window may have closed by itself once the lines covered the total; it is left
            // through its exit button only if it is still open.
            if (w->isVisible()) w->btnFimSairClick();
            return 1;
        };
    }

    void fecha(TfNFCupom& f) { RunHandler([&] { f.sbFecharCupomClick(); }); }

    // Casts the amount to text so that it reaches Money without passing through a floating-point
    // number. The query becomes a scalar subselect: no row gives null and reads as zero, so a test
    // that must tell a missing row from a zero amount has to count rows as well.
    Money dinheiro(const QString& sql, const QVariantList& v = {})
    {
        const QVariant x = value("select cast((" + sql + ") as varchar(40)) from RDB$DATABASE", v);
        return x.isNull() ? Money() : Money::parse(x.toString());
    }
    Money estoque(int p) { return dinheiro("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = ? and ID_EMPRESA = 1", {p}); }
    // 'S' is a closed receipt and 'N' an open one; every test of a closing or reopening ends up
    // asking this.
    QString validado() { return value("select VALIDADO from CUPOMFISCAL where IDCUPOM = 900").toString().trimmed(); }

    // Everything a closing books, counted.
    struct Contagem {
        int pagamentos, receber, movimentos, links, creditos;
        Money estoque501;
        // Compares the five counts and the stock of product 501. Product 502 is not part of it and
        // is read separately where it matters.
        bool operator==(const Contagem&) const = default;
    };
    // The values follow the field order of Contagem. They count rows and not amounts, so a change
    // inside an existing row, such as the credit used, needs a check of its own.
    Contagem conta()
    {
        return {count("CUPOMPAGAMENTO where IDCUPOM = 900"),
                count("LANCAMENTO_A_RECEBER where NUM_NOTA = 900 and TIPO_LANCAMENTO = 'C'"),
                count("CAIXA_MOVIMENTO where ID <> 0"),
                count("CUPOMFISCAL_CAIXA_MOVIMENTO where ID_CUPOM = 900"),
                count("CLIENTE_TROCA_HAVER where ID_CLIENTE = 300"),
                estoque(501)};
    }
};

// ---------------------------------------------------------------- the instalment split

TEST(ParcelasVenda, TheFirstInstalmentTakesTheRemainderAndEachFallsDueOnItsOffset)
{
    struct Caso {
        const char* total;
        int n;
        QList<const char*> valores;
    };
    // The share is the total divided by n and rounded to the cent, and the first instalment is
    // whatever the others leave. For 200.00 in three the share is 66.67, so the first is 200.00 -
    // 133.34 = 66.66; for 0.05 the share is 0.02 and the first is 0.01.
    const Caso casos[] = {
        {"100.00", 3, {"33.34", "33.33", "33.33"}},
        {"100.00", 1, {"100.00"}},
        {"0.05", 3, {"0.01", "0.02", "0.02"}},
        {"10.00", 4, {"2.50", "2.50", "2.50", "2.50"}},
        {"200.00", 3, {"66.66", "66.67", "66.67"}},
    };
    for (const Caso& c : casos) {
        const QList<Money> v = ParcelasVenda::Divide(M(c.total), c.n);
        ASSERT_EQ(v.size(), c.valores.size()) << c.total;
        Money soma;
        for (int i = 0; i < v.size(); ++i) {
            EXPECT_EQ(v[i], M(c.valores[i])) << c.total << " #" << i;
            soma += v[i];
        }
        EXPECT_EQ(soma, M(c.total));
    }
    QList<ParcelasVenda::Parcela> p;
    QString erro;
    // The offsets count from the given date and not from the previous instalment, so the third
    // falls 90 days after kHoje.
    ASSERT_TRUE(ParcelasVenda::Gera(M("100"), 3, "30/60/90/", kHoje, p, erro));
    EXPECT_EQ(p[0].vencimento, kHoje.addDays(30));
    EXPECT_EQ(p[2].vencimento, kHoje.addDays(90));
    EXPECT_EQ(p[2].de, 3);
    // "30/60" ends with no "/": one offset for two instalments.
    EXPECT_FALSE(ParcelasVenda::Gera(M("100"), 2, "30/60", kHoje, p, erro));
    EXPECT_TRUE(erro.contains("1 prazo(s)")) << erro.toStdString();
    // The list still held three instalments from the call before; a failed call empties it, so a
    // caller cannot book old ones by mistake.
    EXPECT_TRUE(p.isEmpty());
}

// ---------------------------------------------------------------- closing

TEST_F(NFCupomFechamento, InstalmentsOfTheReceivableTypeLinesAreSplitAndFallDueOnTheOffsets)
{
    receita("C", 5);
    TfNFCupom& f = editando();
    pagamento({{kCrediario, "100"}});
    fecha(f);
    ASSERT_EQ(validado(), "S") << mensagens().join(" | ").toStdString();
    QSqlQuery q(DMServer->Conexao());
    ASSERT_TRUE(q.exec("select PARCELA, PARCELA_DE, cast(VALOR as varchar(20)), DT_VENCIMENTO, ID_CLIENTE, ID_VENDEDOR, "
                       "NUM_DOCUMENTO, DT_EMISSAO, GEROUBOLETO, ANTECIPADO, ID_TIPO_DOCUMENTO from LANCAMENTO_A_RECEBER "
                       "where NUM_NOTA = 900 and TIPO_LANCAMENTO = 'C' order by PARCELA"));
    const char* valores[] = {"33.34", "33.33", "33.33"};
    int k = 0;
    // Expects the n-th row to be due 30 times n days after the sale. The check on k after the loop
    // matters, because a query without rows would otherwise pass every line in here.
    while (q.next()) {
        EXPECT_EQ(q.value(0).toInt(), k + 1);
        EXPECT_EQ(q.value(1).toInt(), 3);
        EXPECT_EQ(Money::parse(q.value(2).toString()), M(valores[k]));
        EXPECT_EQ(q.value(3).toDate(), kHoje.addDays(30 * (k + 1)));
        EXPECT_EQ(q.value(4).toInt(), 300);
        EXPECT_EQ(q.value(5).toInt(), 7);
        EXPECT_EQ(q.value(6).toString(), "00000321");
        EXPECT_EQ(q.value(7).toDate(), kHoje);
        EXPECT_EQ(q.value(8).toString().trimmed(), "N");
        EXPECT_EQ(q.value(9).toString().trimmed(), "N");
        EXPECT_EQ(q.value(10).toInt(), 1);
        ++k;
    }
    EXPECT_EQ(k, 3);
    EXPECT_EQ(count("CUPOMPAGAMENTO where IDCUPOM = 900 and ID_TIPOPAGAMENTO = 13"), 1);
    EXPECT_TRUE(mensagens().contains("CUPOM GRAVADO E FECHADO COM SUCESSO !!!"));
    // MODELO_ID=0 means that no receipt printer was chosen: the closing succeeds all the same, and
    // a second notice says why no copy came out.
    EXPECT_TRUE(mensagens().contains("Impressora Termica não selecionada para impressão.\nDefina em Configurações > Parâmetros Locais."));
}

// The substitution each item's entry worked out (5.00 on each of the two items) is charged with
// the goods: the closing asks for 110.00, and the receivables with the cash make that sum, the
// receipt's total (the NF-e's vNF) being its goods plus its VALOR_ICMS_ST (the NF-e's vST).
TEST_F(NFCupomFechamento, TheSubstitutionOfTheItemsIsChargedWithTheGoods)
{
    receita("C", 5);
    // Only the items get the tax; the header's 10.00 has to be added up by the closing from two
    // items of 5.00.
    exec("update CUPOMITEM set BASE_ICMS_ST = 50, VALOR_ICMS_ST = 5 where IDCUPOM = 900");
    TfNFCupom& f = editando();
    // 20 in cash and 90 on instalments pay exactly 110. Had the window asked for the goods alone,
    // these lines would leave 10 of change.
    pagamento({{kDinheiro, "20"}, {kCrediario, "90"}});
    fecha(f);
    ASSERT_EQ(validado(), "S") << mensagens().join(" | ").toStdString();
    EXPECT_EQ(dinheiro("select VALOR_ICMS_ST from CUPOMFISCAL where IDCUPOM = 900"), M("10"));
    EXPECT_EQ(dinheiro("select TOTALLIQUIDO from CUPOMFISCAL where IDCUPOM = 900"), M("110"));
    EXPECT_EQ(dinheiro("select sum(VALOR) from LANCAMENTO_A_RECEBER where NUM_NOTA = 900 and TIPO_LANCAMENTO = 'C'"), M("90"));
    EXPECT_EQ(dinheiro("select sum(VALOR) from CUPOMPAGAMENTO where IDCUPOM = 900"), M("110"));
}

TEST_F(NFCupomFechamento, StockMovesOnlyUnderACfopThatMovesIt)
{
    struct Caso {
        const char* cfop;
        const char* esperado;
    };
    // Two units are sold of each product, so the stock goes from 10 to 8 under the first CFOP and
    // stays at 10 under the second.
    for (const Caso& c : {Caso{"5.102", "8"}, Caso{"5.949", "10"}}) {
        // Removes what the previous case booked and puts the stock back, since both cases reuse
        // receipt 900.
        exec("delete from CUPOMITEM");
        exec("delete from CUPOMPAGAMENTO");
        exec("delete from CUPOMFISCAL_CAIXA_MOVIMENTO");
        exec("delete from CUPOMFISCAL");
        exec("update PRODUTOESTOQUE set ESTOQUE = 10");
        receita("C", 1, c.cfop);
        TfNFCupom& f = editando();
        pagamento({{kDinheiro, "100"}});
        fecha(f);
        ASSERT_EQ(validado(), "S") << c.cfop << mensagens().join(" | ").toStdString();
        EXPECT_EQ(estoque(501), M(c.esperado)) << c.cfop;
        EXPECT_EQ(estoque(502), M(c.esperado)) << c.cfop;
        // Destroys the form so that the next case opens a new one instead of reusing datasets
        // loaded with the deleted receipt.
        form.reset();
    }
}

TEST_F(NFCupomFechamento, CashWithChangeAndACardMakeOneMovementOfTheCashPartAndTwoLinks)
{
    receita();
    TfNFCupom& f = editando();
    // 120 is paid for a sale of 100. The 20 of change comes out of the cash line, so the drawer
    // keeps 50 - 20 = 30 while the card keeps its full 70.
    pagamento({{kDinheiro, "50"}, {kCartao, "70"}});
    fecha(f);
    ASSERT_EQ(validado(), "S") << mensagens().join(" | ").toStdString();
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 1);
    EXPECT_EQ(dinheiro("select VALOR_CREDITO from CAIXA_MOVIMENTO where ID <> 0"), M("30"));
    EXPECT_EQ(value("select DESCRICAO from CAIXA_MOVIMENTO where ID <> 0").toString(), "CUPOM DE VENDA");
    EXPECT_EQ(value("select NUM_DOCUMENTO from CAIXA_MOVIMENTO where ID <> 0").toString(), "Nº 900 Cód.Cli.Nº 300");
    EXPECT_EQ(dinheiro("select VALOR from CUPOMFISCAL_CAIXA_MOVIMENTO where ID_CUPOM = 900 and ID_PLANO_CONTA = 101"), M("30"));
    EXPECT_EQ(dinheiro("select VALOR from CUPOMFISCAL_CAIXA_MOVIMENTO where ID_CUPOM = 900 and ID_PLANO_CONTA = 102"), M("70"));
    // Counts the links that join to a movement on both its id and its cash day. A count of 2 with
    // a single movement means the card's link points to the cash movement too.
    EXPECT_EQ(count("CUPOMFISCAL_CAIXA_MOVIMENTO L join CAIXA_MOVIMENTO M on M.ID = L.ID_CAIXA_MOVIMENTO and M.ID_CAIXA = L.ID_CAIXA "
                    "where L.ID_CUPOM = 900"),
              2);
    EXPECT_EQ(dinheiro("select TROCO from CUPOMFISCAL where IDCUPOM = 900"), M("20"));
    EXPECT_EQ(dinheiro("select VALORRECEBIDO from CUPOMFISCAL where IDCUPOM = 900"), M("120"));
    EXPECT_EQ(value("select DT_CAIXA from CUPOMFISCAL where IDCUPOM = 900").toDate(), kHoje);
    EXPECT_EQ(value("select EXPEDICAO from CUPOMFISCAL where IDCUPOM = 900").toString().trimmed(), "S");
    EXPECT_EQ(value("select INFORMACOES_ADD_COMPLEMENTARES from CUPOMFISCAL where IDCUPOM = 900").toString(), "OBS ");
    // No receivable without a payment form that creates them.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where NUM_NOTA = 900"), 0);
}

// The closing prints its thermal copy through the receipt printer: a port that does not
// open shows its message and never "Impressão OK..."; a file port gets the copy.
TEST_F(NFCupomFechamento, TheClosingPrintsTheThermalCopyOnlyThroughAPortThatOpens)
{
    QTemporaryDir dir;
    for (const bool abre : {false, true}) {
        SCOPED_TRACE(abre ? "file port" : "missing port");
        exec("delete from CUPOMPAGAMENTO");
        exec("delete from CUPOMITEM");
        exec("delete from CUPOMFISCAL");
        // The stock the first closing left is where the second starts.
        exec(korva::test::EstoqueDepoisDosDocumentos());
        // The folder "ausente" is not created, so that port cannot be opened, while the other port
        // is a file made just below.
        const QString porta = dir.filePath(abre ? "impressora.bin" : "ausente/impressora.bin");
        if (abre) {
            QFile f(porta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        ini(QStringLiteral("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n[ConfiguracaoImpressoras]\nMODELO_ID=3\nPORTA=%1\n").arg(porta));
        receita();
        TfNFCupom& f = editando();
        dialogs.service->shown.clear();
        dialogs.service->progressTexts.clear();
        pagamento({{kDinheiro, "120"}});
        fecha(f);
        // Holds for both ports: a printer that cannot be reached does not undo the closing.
        ASSERT_EQ(validado(), "S") << mensagens().join(" | ").toStdString();
        const QString progresso = dialogs.service->progressTexts.join('|');
        // The progress text and the error message are opposites; exactly one of them may appear
        // for each port.
        EXPECT_EQ(progresso.contains("Impressão OK..."), abre) << progresso.toStdString();
        EXPECT_EQ(mensagens().join('|').contains("Erro de Comunicação"), !abre) << mensagens().join(" | ").toStdString();
        if (abre) {
            QFile impresso(porta);
            ASSERT_TRUE(impresso.open(QIODevice::ReadOnly));
            const QByteArray b = impresso.readAll();
            // Checking the end of the data shows that the copy was written through to its last
            // command and not cut short.
            EXPECT_TRUE(b.endsWith("<gui></gui>")) << b.right(40).toStdString();
            EXPECT_TRUE(b.contains("900")) << b.left(400).toStdString();
        }
        f.close();
    }
}

// An exchange runs the sale backwards: two returned units raise the stock from 10 to 12, and the
// net total of 100 becomes the client's credit. No payment script is installed, because this mode
// books no payment.
TEST_F(NFCupomFechamento, ExchangeModeRaisesStockAndTheClientsCreditWithoutPaymentOrCash)
{
    receita("T");
    TfNFCupom& f = editando("T");
    fecha(f);
    ASSERT_EQ(validado(), "S") << mensagens().join(" | ").toStdString();
    EXPECT_EQ(estoque(501), M("12"));
    const Money liquido = dinheiro("select TOTALLIQUIDO from CUPOMFISCAL where IDCUPOM = 900");
    EXPECT_EQ(liquido, M("100"));
    EXPECT_EQ(dinheiro("select VALOR_HAVER from CLIENTE_TROCA_HAVER where ID_CLIENTE = 300 and ID_EMPRESA = 1"), liquido);
    EXPECT_EQ(count("CUPOMPAGAMENTO"), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER"), 0);
}

TEST_F(NFCupomFechamento, AFailureAtTheCashMovementBooksNothingAndLeavesTheReceiptOpen)
{
    receita("C", 5);
    exec("create exception E_TESTE 'falha de teste'");
    // Makes the database itself refuse the cash movement, with payment lines and instalments also
    // part of the same closing. If those were committed separately, the comparison with the
    // snapshot would show them.
    exec("create trigger TR_TESTE_FALHA for CAIXA_MOVIMENTO active before insert position 9 as begin exception E_TESTE; end");
    TfNFCupom& f = editando();
    const Contagem antes = conta();
    pagamento({{kDinheiro, "40"}, {kCrediario, "60"}});
    fecha(f);
    EXPECT_EQ(validado(), "N");
    EXPECT_EQ(conta(), antes);
    EXPECT_EQ(estoque(502), M("10"));
    EXPECT_FALSE(mensagens().contains("CUPOM GRAVADO E FECHADO COM SUCESSO !!!"));
    EXPECT_TRUE(mensagens().filter("O Cupom não foi fechado").size() == 1) << mensagens().join(" | ").toStdString();
    // Once the cause is gone, the same receipt closes.
    exec("drop trigger TR_TESTE_FALHA");
    dialogs.service->shown.clear();
    lista().Locate("IDCUPOM", 900);
    // The receipt goes back into editing for the second attempt; the payment script installed
    // earlier still answers the window.
    f.ac_alterarExecute();
    fecha(f);
    EXPECT_EQ(validado(), "S") << mensagens().join(" | ").toStdString();
    // Three and not six: the failed attempt left no instalments behind.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where NUM_NOTA = 900"), 3);
}

// A write of the closing refused by the engine: the receipt stays open and the user reads why
// in Portuguese, not in the engine's words.
TEST_F(NFCupomFechamento, ARefusalOfTheDatabaseIsToldInPortuguese)
{
    receita("C", 5);
    // Prepares the table so that its next write is refused by the engine for a text that is too
    // long, which is an error the application does not raise itself.
    exec(korva::test::TextoLongoNaTabela("CAIXA_MOVIMENTO"));
    TfNFCupom& f = editando();
    pagamento({{kDinheiro, "100"}});
    fecha(f);
    EXPECT_EQ(validado(), "N");
    const QStringList ditos = mensagens().filter("O Cupom não foi fechado");
    ASSERT_EQ(ditos.size(), 1) << mensagens().join(" | ").toStdString();
    EXPECT_TRUE(ditos.front().contains(QString::fromUtf8(korva::test::kAvisoTextoLongo))) << ditos.front().toStdString();
    // Looks through all the messages shown, so engine wording in any other dialog fails the test
    // as well.
    EXPECT_FALSE(korva::test::TextoDoMotor(mensagens().join(" | "))) << mensagens().join(" | ").toStdString();
}

TEST_F(NFCupomFechamento, AHeaderThatCannotBeSavedWithItsAuditRowStopsTheClosing)
{
    receita("C", 5);
    TfNFCupom& f = editando();
    f.DBEditIDCliente->setText("300");
    exec("create exception E_TESTE_LOG 'log recusado'");
    // The refusal hits the audit table and not the receipt, which shows that the header and its
    // audit row are saved together or not at all.
    exec("create trigger TR_TESTE_LOG for LOG active before insert position 9 as begin exception E_TESTE_LOG; end");
    const Contagem antes = conta();
    const QVariant alterado = value("select DATA_ALT from CUPOMFISCAL where IDCUPOM = 900");
    pagamento({{kDinheiro, "100"}});
    dialogs.service->shown.clear();
    fecha(f);
    EXPECT_EQ(validado(), "N");
    EXPECT_EQ(conta(), antes);
    // An unchanged DATA_ALT means that the header's own update was taken back with the refused
    // audit row.
    EXPECT_EQ(value("select DATA_ALT from CUPOMFISCAL where IDCUPOM = 900"), alterado);
    EXPECT_FALSE(mensagens().contains("CUPOM GRAVADO E FECHADO COM SUCESSO !!!"));
    // The question, then one message.
    EXPECT_EQ(dialogs.service->avisos().size(), 2) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(mensagens().filter("O registro de auditoria não pôde ser gravado.").size(), 1) << mensagens().join(" | ").toStdString();
}

// Every write of one closing failed in turn (the header's save, the cash day opened on the
// way, payment lines, stock, instalments, the cash movement and its links, a client cheque
// and the audit rows): each failure leaves the database as it was, the receipt open, and
// tells the user once; the run that reaches no armed write closes the receipt.
TEST_F(NFCupomFechamento, AFailureAtAnyWriteOfTheClosingLeavesEverythingAsItWasAndSaysSoOnce)
{
    // A fourth payment type that counts in the drawer and asks for the client's cheques, so that
    // the closing also has cheque rows to write.
    exec("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, GERAR_A_RECEBER, CHAMA_CAD_CHEQUE_EXTERNO) values "
         "(14, 'CHEQUE', 'S', 'N', 'S') matching (ID)");
    exec("update CLIENTE set CPF = '529.982.247-25', CNPJ = null where ID = 300");
    receita("C", 5);
    ASSERT_EQ(count("CAIXA where ID <> 0"), 0);  // the day is opened by the closing
    TfNFCupom& f = abre();
    // One line of each kind, 20 + 20 + 60 = 100, so that a single closing reaches the drawer, the
    // cheque table and the instalments.
    pagamento({{kDinheiro, "20"}, {14, "20"}, {kCrediario, "60"}});
    const auto pagamentoModal = dialogs.service->onShowModal;
    // Wraps the payment script instead of replacing it. The cheque dialog is filled in here, and
    // any other dialog goes on to the saved handler, which is captured by value.
    dialogs.service->onShowModal = [pagamentoModal](QDialog* d) {
        auto* ch = qobject_cast<TfCadCheque_Externo_Venda*>(d);
        if (!ch) return pagamentoModal(d);
        ch->show();
        ch->CalculaProposta();
        TClientDataSet& ds = *DMClient->cdsCheque_Externo;
        ds.FieldByName("NUM_CHEQUE").SetAsInteger(555);
        ds.FieldByName("AGENCIA").SetAsString("0202");
        ds.FieldByName("NUM_CONTA").SetAsString("7788");
        ch->bbGravarCheques->click();
        return 1;
    };
    korva::test::FalhaNaEscrita falha([] { return DMServer->Conexao(); });
    // Runs the first function again and again with a later write made to fail each time, and calls
    // the second after each failure with the names of the tables that changed. The result is the
    // number of writes that were tried.
    const long long escritas = korva::test::CadaEscrita(
        falha,
        [&] {
            dialogs.service->clear();
            // A failure gives the edits back to the form, still being edited.
            if (cupom().State() != TDataSetState::dsEdit) {
                lista().Locate("IDCUPOM", 900);
                f.ac_alterarExecute();
            }
            fecha(f);
        },
        [&](long long n, const QStringList& mudaram) {
            SCOPED_TRACE(n);
            EXPECT_TRUE(mudaram.isEmpty()) << mudaram.join(',').toStdString();
            EXPECT_EQ(validado(), "N");
            EXPECT_EQ(cupom().State(), TDataSetState::dsEdit);
            EXPECT_FALSE(mensagens().contains("CUPOM GRAVADO E FECHADO COM SUCESSO !!!"));
            // The payment window's question, then one message.
            EXPECT_EQ(dialogs.service->avisos().size(), 2) << mensagens().join(" | ").toStdString();
        });
    // A lower bound, so that the test cannot pass because hardly any write was reached.
    EXPECT_GE(escritas, 12);
    EXPECT_EQ(validado(), "S") << mensagens().join(" | ").toStdString();
    EXPECT_TRUE(mensagens().contains("CUPOM GRAVADO E FECHADO COM SUCESSO !!!")) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(count("CAIXA where ID <> 0"), 1);
    // The counts after the final run are those of one closing, though many failed attempts came
    // before it.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where NUM_NOTA = 900"), 3);
    EXPECT_EQ(count("CUPOMPAGAMENTO where IDCUPOM = 900"), 3);
    EXPECT_EQ(count("CUPOMFISCAL_CAIXA_MOVIMENTO where ID_CUPOM = 900"), 2);
    EXPECT_EQ(count("CHEQUE_EXTERNO where NUM_NOTA = 900 and NUM_CHEQUE = 555"), 1);
    EXPECT_EQ(estoque(501), M("8"));
}

TEST_F(NFCupomFechamento, ClientChequesAreCollectedFirstAndWrittenWithTheClosingOnly)
{
    exec("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, GERAR_A_RECEBER, CHAMA_CAD_CHEQUE_EXTERNO) values "
         "(14, 'CHEQUE', 'S', 'N', 'S') matching (ID)");
    exec("update CLIENTE set CPF = '529.982.247-25', CNPJ = null where ID = 300");
    // The cancelled round comes first. Its closing must leave nothing, so the second round can
    // delete the receipt and start again.
    for (const bool cancela : {true, false}) {
        SCOPED_TRACE(cancela ? "cheque dialog cancelled" : "cheque collected");
        exec("delete from CUPOMITEM");
        exec("delete from CUPOMFISCAL");
        receita("C", 1);
        TfNFCupom& f = editando();
        const Contagem antes = conta();
        dialogs.service->shown.clear();
        pagamento({{14, "100"}});
        const auto pagamentoModal = dialogs.service->onShowModal;
        // Starts at -1 so that the later comparison with 0 fails if the cheque dialog was never
        // filled in.
        int cheques = 0, gravadosDuranteODialogo = -1;
        dialogs.service->onShowModal = [&, pagamentoModal](QDialog* d) {
            auto* ch = qobject_cast<TfCadCheque_Externo_Venda*>(d);
            if (!ch) return pagamentoModal(d);
            ++cheques;
            if (cancela) return 2;
            ch->show();
            ch->CalculaProposta();
            TClientDataSet& ds = *DMClient->cdsCheque_Externo;
            ds.FieldByName("NUM_CHEQUE").SetAsInteger(555);
            ds.FieldByName("AGENCIA").SetAsString("0202");
            ds.FieldByName("NUM_CONTA").SetAsString("7788");
            ch->bbGravarCheques->click();
            // Counts the stored cheques right after the save button, while the closing is still
            // waiting for the dialog to return.
            gravadosDuranteODialogo = count("CHEQUE_EXTERNO where ID <> 0");
            return 1;
        };
        fecha(f);
        EXPECT_EQ(cheques, 1);
        if (cancela) {
            EXPECT_EQ(validado(), "N");
            EXPECT_EQ(conta(), antes);
            EXPECT_TRUE(mensagens().contains("Atenção...\rOperação de Fechamento Cancelada.")) << mensagens().join(" | ").toStdString();
            EXPECT_EQ(count("CHEQUE_EXTERNO where ID <> 0"), 0);
        } else {
            EXPECT_EQ(gravadosDuranteODialogo, 0);  // the dialog only collects
            EXPECT_EQ(count("LOG where ACAO = 'I' and TABELA = 'Cheque_Externo'"), 1);
            EXPECT_EQ(validado(), "S") << mensagens().join(" | ").toStdString();
            EXPECT_EQ(count("CHEQUE_EXTERNO where NUM_NOTA = 900 and ID_CLIENTE = 300 and NUM_CHEQUE = 555 and VALOR = 100"), 1);
            EXPECT_EQ(count("CUPOMPAGAMENTO where IDCUPOM = 900 and ID_TIPOPAGAMENTO = 14"), 1);
            // Reopening removes this receipt's cheque, not another client's of the same number.
            exec("insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, ID_VENDEDOR, AGENCIA, NUM_CONTA, "
                 "CORRENTISTA, CPF, PF_PJ, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, NUM_NOTA, DTCADASTRO) values (?, 1, 1, 301, 1, 7, "
                 "'0101', '5566', 'JOSE', '111.444.777-35', 'F', 777, ?, ?, 50, 900, ?)",
                 {DMServer->GenID("CHEQUE_EXTERNO"), kHoje, kHoje, kHoje});
            lista().Locate("IDCUPOM", 900);
            // Reads the header again from the table, so that the reopening acts on the receipt as
            // closed and not on the copy that was being edited.
            DMClient->SelecionaCupomID(900);
            dialogs.service->shown.clear();
            dialogs.service->supervisorPasswords.push_back(kSenha);
            RunHandler([&] { f.sbReabrirCupomClick(); });
            EXPECT_EQ(validado(), "N") << mensagens().join(" | ").toStdString();
            EXPECT_EQ(count("CHEQUE_EXTERNO where NUM_NOTA = 900 and ID_CLIENTE = 300"), 0);
            EXPECT_EQ(count("CHEQUE_EXTERNO where NUM_NOTA = 900 and ID_CLIENTE = 301"), 1);
            EXPECT_EQ(count("LOG where ACAO = 'D' and TABELA = 'Cheque_Externo'"), 1);
        }
        form.reset();
    }
}

TEST_F(NFCupomFechamento, RefusalsBeforeAnythingIsWritten)
{
    struct Caso {
        const char* nome;
        // Runs once the receipt is already open in the form, so each obstacle appears between
        // opening the receipt and closing it.
        std::function<void()> prepara;
        QString mensagem;
    };
    const Caso casos[] = {
        {"payment window cancelled", [this] { pagamento({}, true); }, "Atenção...\rOperação de Fechamento Cancelada."},
        {"fewer offsets than instalments",
         [this] {
             exec("update FORMAPAGAMENTO set FORMACALCULO = '30/60' where ID = 5");
             pagamento({{kCrediario, "100"}});
         },
         ParcelasVenda::MensagemPrazos("30/60", 1, 3)},
        {"closed cash day",
         [this] {
             exec("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO) values (77, 1, 1, ?, 'T', 'S')", {kHoje});
             pagamento({{kDinheiro, "100"}});
         },
         "Atenção... O Caixa esta FECHADO ou NÃO ABERTO para o Usuário !!!\r(Para efetuar este procedimento o mesmo tem que "
         "ser aberto ou reaberto.)"},
        // Last: the account stays unset.
        {"no fixed account for cash sales",
         [this] {
             exec("update CONFIGURACOES_GERAIS set VENDA_A_VISTA_ID_PLANO_CONTA = null where ID_EMPRESA = 1");
             ConfigGerais::Carrega(1);
             pagamento({{kDinheiro, "100"}});
         },
         "Atenção... \nÉ necessário fixar um Plano de Contas.\n\"Vendas À Vista / Configurações Gerais.\".\n"
         "Contate o Administrador do Sistema.\nDefina em Configurações > Parâmetros Gerais."},
    };
    for (const Caso& c : casos) {
        // Takes back what the earlier cases changed: the receipt, the closed cash day and the
        // shortened offsets. The plan account is not restored, which is why its case has to be the
        // last.
        exec("delete from CUPOMITEM");
        exec("delete from CUPOMFISCAL");
        exec("delete from CAIXA");
        exec("update FORMAPAGAMENTO set FORMACALCULO = '30/60/90/' where ID = 5");
        receita("C", 5);
        TfNFCupom& f = editando();
        const Contagem antes = conta();
        dialogs.service->shown.clear();
        c.prepara();
        fecha(f);
        EXPECT_EQ(validado(), "N") << c.nome;
        // The refusal must come before the first write, so the snapshot taken before the obstacle
        // was put in place still holds.
        EXPECT_EQ(conta(), antes) << c.nome;
        EXPECT_TRUE(mensagens().contains(c.mensagem)) << c.nome << ": " << mensagens().join(" | ").toStdString();
        form.reset();
    }
}

TEST_F(NFCupomFechamento, AClosedReceiptIsRefusedAtOnce)
{
    receita();
    // Marks the receipt closed straight in the table, so there are no payment lines; any found
    // afterwards came from the refused click.
    exec("update CUPOMFISCAL set VALIDADO = 'S' where IDCUPOM = 900");
    // The stock of 10 is what the closed receipt left.
    exec(korva::test::EstoqueDepoisDosDocumentos());
    TfNFCupom& f = abre();
    lista().Locate("IDCUPOM", 900);
    f.ac_visualizarExecute();
    fecha(f);
    EXPECT_TRUE(mensagens().contains("Atenção...\rCupom válidado, não pode ser alterado."));
    EXPECT_EQ(count("CUPOMPAGAMENTO"), 0);
    EXPECT_EQ(estoque(501), M("10"));
}

// ---------------------------------------------------------------- exchange credit

TEST_F(NFCupomFechamento, TheCreditUsedIsCappedByTheBalanceAndLeavesACent)
{
    struct Caso {
        const char* credito;
        const char* digitado;
        const char* esperado;
        bool aviso;
    };
    // The sale is 100, so 150 of credit is cut to 99.99 and one cent stays to be paid; the amount
    // typed did not exceed the balance, hence no warning. With a balance of 40, typing 60 gives 40
    // and the warning, and typing 25 is taken as it is.
    const Caso casos[] = {
        {"150", "150", "99.99", false},
        {"40", "60", "40", true},
        {"40", "25", "25", false},
        {"0", "30", "0", false},
    };
    const QString aviso = "Atenção...\rO valor digitado na Troca/Devolução não pode ser maior que o Saldo em Haver!!!";
    receita();
    exec("update CUPOMFISCAL set TOTALBRUTO = 100 where IDCUPOM = 900");
    TfNFCupom& f = editando();
    for (const Caso& c : casos) {
        exec("update or insert into CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, VALOR_HAVER, VALOR_HAVER_USADO) values (300, 1, ?, 0) "
             "matching (ID_CLIENTE, ID_EMPRESA)",
             {M(c.credito).toDouble()});
        dialogs.service->shown.clear();
        f.edtTotalTroca->setReadOnly(false);
        f.edtTotalTroca->setText(QString::fromLatin1(c.digitado));
        f.Funcao_da_Troca_Devolucao();
        EXPECT_EQ(cupom().FieldByName("TOTALTROCA").AsMoney(), M(c.esperado)) << c.credito << "/" << c.digitado;
        EXPECT_EQ(mensagens().contains(aviso), c.aviso) << c.credito << "/" << c.digitado;
        // The field ends up locked exactly when the client has no balance, so no amount can be
        // typed against a credit of zero.
        EXPECT_EQ(f.edtTotalTroca->isReadOnly(), M(c.credito).isZero());
    }
    ASSERT_TRUE(f.labelDescricaoFornecedor);
    EXPECT_EQ(f.labelDescricaoFornecedor->text(), ">>>> SALDO DE TROCAS/DEVOLUÇÕES EM HAVER : R$ 0,00 <<<");
}

TEST_F(NFCupomFechamento, ASaleThatUsesCreditBooksItAsUsed)
{
    receita();
    exec("insert into CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, VALOR_HAVER, VALOR_HAVER_USADO) values (300, 1, 30, 0)");
    TfNFCupom& f = editando();
    f.edtTotalTroca->setReadOnly(false);
    f.edtTotalTroca->setText("30");
    f.Funcao_da_Troca_Devolucao();
    // 30 of credit plus 70 in cash make the 100. The credit is booked as used and does not enter
    // the drawer, whose movement is 70.
    pagamento({{kDinheiro, "70"}});
    fecha(f);
    ASSERT_EQ(validado(), "S") << mensagens().join(" | ").toStdString();
    EXPECT_EQ(dinheiro("select VALOR_HAVER_USADO from CLIENTE_TROCA_HAVER where ID_CLIENTE = 300"), M("30"));
    EXPECT_EQ(dinheiro("select VALOR_CREDITO from CAIXA_MOVIMENTO where ID <> 0"), M("70"));
}

// The exchange credit shown on the form was used by another sale (or taken back) before this
// one closes: the closing refuses, books nothing, and the client's credit is not used twice.
TEST_F(NFCupomFechamento, CreditSpentElsewhereBeforeTheClosingIsRefused)
{
    struct Caso {
        const char* nome;
        // The SQL that stands for the other station. usadoDepois is the used amount expected
        // afterwards, and null means that the credit row must still be gone.
        const char* outraEstacao;
        const char* usadoDepois;
    };
    const Caso casos[] = {
        {"20.00 of the 30.00 used by another sale", "update CLIENTE_TROCA_HAVER set VALOR_HAVER_USADO = 20 where ID_CLIENTE = 300", "20"},
        {"the credit row gone", "delete from CLIENTE_TROCA_HAVER where ID_CLIENTE = 300", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec("delete from CUPOMITEM");
        exec("delete from CUPOMFISCAL");
        exec("delete from CLIENTE_TROCA_HAVER");
        exec("insert into CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, VALOR_HAVER, VALOR_HAVER_USADO) values (300, 1, 30, 0)");
        receita();
        TfNFCupom& f = editando();
        f.edtTotalTroca->setReadOnly(false);
        f.edtTotalTroca->setText("30");
        f.Funcao_da_Troca_Devolucao();
        // Runs after the form has accepted the 30 and before the snapshot. With 20 already used
        // only 10 is left, so the closing has to look at the stored balance again instead of
        // relying on what the form shows.
        exec(c.outraEstacao);
        const Contagem antes = conta();
        dialogs.service->shown.clear();
        pagamento({{kDinheiro, "70"}});
        fecha(f);
        EXPECT_EQ(validado(), "N");
        EXPECT_TRUE(mensagens().join('|').contains("Saldo em Haver")) << mensagens().join(" | ").toStdString();
        EXPECT_EQ(conta(), antes);
        EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
        if (c.usadoDepois)
            EXPECT_EQ(dinheiro("select VALOR_HAVER_USADO from CLIENTE_TROCA_HAVER where ID_CLIENTE = 300"), M(c.usadoDepois));
        else
            EXPECT_EQ(count("CLIENTE_TROCA_HAVER where ID_CLIENTE = 300"), 0);
        form.reset();
    }
}

// Change given on a card line, with no line counting in the drawer: the card was charged
// 120.00 and the 20.00 of change left the drawer, so the drawer's part is -20.00 and the
// card's 120.00; together they make the sale's 100.00.
TEST_F(NFCupomFechamento, ChangeOnACardLineIsPaidOutOfTheDrawer)
{
    receita();
    TfNFCupom& f = editando();
    pagamento({{kCartao, "120"}});
    fecha(f);
    ASSERT_EQ(validado(), "S") << mensagens().join(" | ").toStdString();
    EXPECT_EQ(dinheiro("select TROCO from CUPOMFISCAL where IDCUPOM = 900"), M("20"));
    // The change is a debit, so credit less debit is negative when no cash came in.
    EXPECT_EQ(dinheiro("select VALOR_CREDITO - VALOR_DEBITO from CAIXA_MOVIMENTO where ID <> 0"), M("-20"));
    EXPECT_EQ(dinheiro("select VALOR from CUPOMFISCAL_CAIXA_MOVIMENTO where ID_CUPOM = 900 and ID_PLANO_CONTA = 101"), M("-20"));
    EXPECT_EQ(dinheiro("select VALOR from CUPOMFISCAL_CAIXA_MOVIMENTO where ID_CUPOM = 900 and ID_PLANO_CONTA = 102"), M("120"));
    // The two links add up to the final value of the sale, -20 + 120 = 100, which is the rule that
    // keeps the cash report equal to the sales.
    EXPECT_EQ(dinheiro("select sum(VALOR) from CUPOMFISCAL_CAIXA_MOVIMENTO where ID_CUPOM = 900"),
              dinheiro("select VALORFINAL from CUPOMFISCAL where IDCUPOM = 900"));
}

// ---------------------------------------------------------------- reopening

class NFCupomReabertura : public NFCupomFechamento {
protected:
    // Receipt 900 closed on three instalments plus 20.00 in cash, the form back on it.
    TfNFCupom& fechado()
    {
        receita("C", 5);
        TfNFCupom& f = editando();
        pagamento({{kDinheiro, "20"}, {kCrediario, "80"}});
        fecha(f);
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and
        // this function has to return the form.
        EXPECT_EQ(validado(), "S") << mensagens().join(" | ").toStdString();
        lista().Locate("IDCUPOM", 900);
        DMClient->SelecionaCupomID(900);
        dialogs.service->shown.clear();
        // Drops the audit rows of the closing, so that the tests count those of the reopening
        // alone.
        exec("delete from LOG");
        return f;
    }
    // A client cheque the closed receipt 900 took; its identifier.
    int chequeDaVenda()
    {
        // Inserted directly because fechado pays with cash and instalments and so leaves no
        // cheque. The four status flags start at 'N', and a test sets the one it needs by the
        // returned id.
        const int id = DMServer->GenID("CHEQUE_EXTERNO");
        exec("insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, ID_VENDEDOR, AGENCIA, NUM_CONTA, "
             "CORRENTISTA, CPF, PF_PJ, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, NUM_NOTA, DTCADASTRO, CH_REPASSADO, CH_DEVOLVIDO, "
             "CH_DEPOSITADO, CH_ANTECIPADO) values (?, 1, 1, 300, 1, 7, '0101', '5566', 'MARIA', '111.444.777-35', 'F', 555, ?, ?, "
             "50, 900, ?, 'N', 'N', 'N', 'N')",
             {id, kHoje, kHoje, kHoje});
        return id;
    }
    void reabre(TfNFCupom& f)
    {
        // Queues the password before the click, since the prompt appears inside the handler. A
        // test of a declined prompt calls the button itself and queues nothing.
        dialogs.service->supervisorPasswords.push_back(kSenha);
        RunHandler([&] { f.sbReabrirCupomClick(); });
    }
};

TEST_F(NFCupomReabertura, ReopeningUndoesEveryRowOfTheClosingAndOnlyThose)
{
    TfNFCupom& f = fechado();
    // A service order's receivable of the same number and a receivable of another client stay.
    exec("insert into LANCAMENTO_A_RECEBER (ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, "
         "NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR) values (1, 300, 1, 0, 1, 'O', 900, 1, 1, ?, ?, 10)",
         {kHoje, kHoje});
    exec("insert into LANCAMENTO_A_RECEBER (ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, "
         "NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR) values (1, 301, 1, 0, 1, 'C', 900, 1, 1, ?, ?, 10)",
         {kHoje, kHoje});
    ASSERT_EQ(estoque(501), M("8"));
    reabre(f);
    EXPECT_EQ(validado(), "N") << mensagens().join(" | ").toStdString();
    EXPECT_EQ(estoque(501), M("10"));
    EXPECT_EQ(estoque(502), M("10"));
    EXPECT_EQ(count("CUPOMPAGAMENTO where IDCUPOM = 900"), 0);
    // The received amount and the change went with the payment lines that made them.
    EXPECT_EQ(dinheiro("select VALORRECEBIDO from CUPOMFISCAL where IDCUPOM = 900"), M("0"));
    EXPECT_EQ(dinheiro("select TROCO from CUPOMFISCAL where IDCUPOM = 900"), M("0"));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where NUM_NOTA = 900 and TIPO_LANCAMENTO = 'C' and ID_CLIENTE = 300"), 0);
    // The two left are the rows inserted above, so the deletion has to match the kind of entry and
    // the client as well as the number.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where NUM_NOTA = 900"), 2);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
    EXPECT_EQ(count("CUPOMFISCAL_CAIXA_MOVIMENTO"), 0);
    EXPECT_EQ(count("LOG where ACAO = 'R' and TABELA = 'CupomFiscal'"), 1);
    EXPECT_TRUE(value("select CAMPOS from LOG where ACAO = 'R'").toString().startsWith("IDCUPOM:900 | "));
    EXPECT_EQ(count("LOG where ACAO = 'D'"), 1 + 2 + 3);  // the movement, two payment lines, three instalments
    EXPECT_TRUE(mensagens().contains("CUPOM RE-ABERTO COM SUCESSO !!!"));
    // Closing again books everything anew.
    lista().Locate("IDCUPOM", 900);
    f.ac_alterarExecute();
    pagamento({{kDinheiro, "100"}});
    fecha(f);
    EXPECT_EQ(validado(), "S") << mensagens().join(" | ").toStdString();
    // Two links again, although the whole 100 was paid in cash this time; none of the first
    // closing's links may be left to add to them.
    EXPECT_EQ(count("CUPOMFISCAL_CAIXA_MOVIMENTO"), 2);
    EXPECT_EQ(dinheiro("select VALORRECEBIDO from CUPOMFISCAL where IDCUPOM = 900"), M("100"));
}

// The note of a closed sale cancelled at the tax authority, the password declined then: the
// sale is reopened later from the button, and everything its closing booked goes with it.
// Another station reopens the receipt while this one asks the supervisor's password: this
// station's reopening writes nothing and says the record was changed at another station.
TEST_F(NFCupomReabertura, AReceiptReopenedAtAnotherStationDuringThePasswordIsToldAndLeftAlone)
{
    TfNFCupom& f = fechado();
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_reabre_cupom");
    dialogs.service->shown.clear();
    // Runs when the password is asked, which is after this station has read the receipt as closed
    // and before it writes. The other connection reopens the receipt in that gap.
    dialogs.service->onSupervisor = [&] {
        // Reopened there, its stock given back; its payment lines stay, so that this station is seen
        // to delete none.
        QSqlQuery q(outra);
        for (const QString& s : QStringList{QStringLiteral("update CUPOMFISCAL set VALIDADO = 'N' where IDCUPOM = 900")} +
                                    korva::test::EstoqueDoFechamento(korva::test::Documento::Cupom, {900}, 1, true))
            ASSERT_TRUE(q.exec(s)) << q.lastError().text().toStdString();
    };
    reabre(f);
    // The hook refers to variables of this test, so it is removed as soon as the reopening is
    // over.
    dialogs.service->onSupervisor = nullptr;
    EXPECT_FALSE(mensagens().contains("CUPOM RE-ABERTO COM SUCESSO !!!"));
    EXPECT_TRUE(mensagens().contains(TomaRegistro::TextoRegistroAlterado())) << mensagens().join(" | ").toStdString();
    // Both payment lines are still there: this station noticed the change before it deleted
    // anything.
    EXPECT_EQ(count("CUPOMPAGAMENTO where IDCUPOM = 900"), 2);
    EXPECT_EQ(count("LOG where ACAO = 'R'"), 0);
}

TEST_F(NFCupomReabertura, TheSaleOfACancelledNoteIsReopenedLaterWithThePassword)
{
    TfNFCupom& f = fechado();
    exec("update CUPOMFISCAL set NFE_SITUACAO = 'C' where IDCUPOM = 900");
    // The table was changed behind the form, so the receipt is loaded again to make the cancelled
    // status visible to it.
    DMClient->SelecionaCupomID(900);
    ASSERT_EQ(estoque(501), M("8"));
    ASSERT_EQ(count("CUPOMPAGAMENTO where IDCUPOM = 900"), 2);
    ASSERT_EQ(count("LANCAMENTO_A_RECEBER where NUM_NOTA = 900 and TIPO_LANCAMENTO = 'C'"), 3);
    // Without the password nothing changes.
    const Contagem antes = conta();
    // Presses the button with no password queued, which the prompt treats as declined.
    RunHandler([&] { f.sbReabrirCupomClick(); });
    EXPECT_EQ(validado(), "S");
    EXPECT_EQ(conta(), antes);
    // With it, the sale is open again: stock back, no payment, instalment or cash movement.
    dialogs.service->shown.clear();
    reabre(f);
    EXPECT_EQ(validado(), "N") << mensagens().join(" | ").toStdString();
    // Reopening changes the state of the sale and leaves the cancelled status of its fiscal
    // document alone.
    EXPECT_EQ(value("select NFE_SITUACAO from CUPOMFISCAL where IDCUPOM = 900").toString().trimmed(), "C");
    EXPECT_EQ(estoque(501), M("10"));
    EXPECT_EQ(estoque(502), M("10"));
    EXPECT_EQ(count("CUPOMPAGAMENTO where IDCUPOM = 900"), 0);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where NUM_NOTA = 900 and TIPO_LANCAMENTO = 'C'"), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
    EXPECT_EQ(count("CUPOMFISCAL_CAIXA_MOVIMENTO"), 0);
    EXPECT_TRUE(mensagens().contains("CUPOM RE-ABERTO COM SUCESSO !!!"));
}

TEST_F(NFCupomReabertura, RefusalsLeaveEverythingAsItWas)
{
    struct Caso {
        const char* nome;
        std::function<void(TfNFCupom&)> prepara;
        const char* trecho;
    };
    // Every case starts from a properly closed receipt and adds a single obstacle, so the expected
    // fragment of the message points to one rule.
    const Caso casos[] = {
        {"a paid instalment",
         [this](TfNFCupom&) {
             exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 10, QTD_PAGTOS = 1 where PARCELA = 2");
             exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber));
         },
         "com pagamento"},
        {"no cash day of the user",
         [this](TfNFCupom& f) {
             exec("update CONFIGURACOES_GERAIS set UTILIZA_CAIXA_TESOURARIA = 'S' where ID_EMPRESA = 1");
             ConfigGerais::Carrega(1);
             // The form is switched to a user with no cash day, together with the setting that
             // makes one necessary. With that setting at 'N', as in SetUp, this rule does not stop
             // the reopening.
             f.IDUsuario = 2;
         },
         "Caixa precisa ser aberto"},
        {"an authorised fiscal document",
         [this](TfNFCupom&) {
             exec("update CUPOMFISCAL set NFE_SITUACAO = 'A' where IDCUPOM = 900");
             DMClient->SelecionaCupomID(900);
         },
         "AUTORIZADO"},
        {"a cheque of the sale deposited",
         [this](TfNFCupom&) {
             const int ch = chequeDaVenda();
             exec("update CHEQUE_EXTERNO set CH_DEPOSITADO = 'S' where ID = ?", {ch});
             exec("insert into CHEQUE_EXTERNO_DEPOSITADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, ID_BANCO_CONTA, DATA_DEPOSITO) "
                  "values (?, 1, 1, 0, ?)",
                  {ch, kHoje});
         },
         "Depositado"},
        {"a returned cheque of the sale paid back",
         [this](TfNFCupom&) {
             const int ch = chequeDaVenda();
             exec("update CHEQUE_EXTERNO set CH_DEVOLVIDO = 'S' where ID = ?", {ch});
             exec("insert into CHEQUE_EXTERNO_DEV_PAGTO (ID, ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
                  "ID_CAIXA_MOVIMENTO, ID_CAIXA, PARCELA_PG, DT_PAGAMENTO, VALOR) values (1, ?, 1, 1, 1, 0, 0, 1, ?, 10)",
                  {ch, kHoje});
         },
         "possui pagamentos"},
        // The bank advanced the instalment: reopening would take the anticipation with it.
        {"an instalment anticipated at the bank",
         [this](TfNFCupom&) { exec("update LANCAMENTO_A_RECEBER set ANTECIPADO = 'S' where PARCELA = 3"); }, "antecipadas no banco"},
        {"an instalment in a batch of titles sold to the bank",
         [this](TfNFCupom&) {
             exec("insert into LANCAMENTO_A_RECEBER_ANT (ID, ID_EMPRESA, ID_LANCAMENTO_A_RECEBER, ID_LANCAMENTO_ANTECIPACAO, "
                  "VALOR_JUROS, VALOR_TITULO) select 1, 1, ID, 1, 1, VALOR from LANCAMENTO_A_RECEBER where PARCELA = 1");
         },
         "antecipadas no banco"},
    };
    for (const Caso& c : casos) {
        // Clears what the previous case left, including cheque and anticipation rows that were
        // added by hand, and restores the stock and the cash setting before a new closing.
        exec("delete from LANCAMENTO_A_RECEBER_ANT");
        exec("delete from CUPOMITEM");
        exec("delete from CUPOMFISCAL");
        exec("delete from CUPOMPAGAMENTO");
        exec("delete from CUPOMFISCAL_CAIXA_MOVIMENTO");
        exec("delete from CAIXA_MOVIMENTO where ID <> 0");
        exec("delete from LANCAMENTO_A_RECEBER_PG");
        exec("delete from LANCAMENTO_A_RECEBER");
        exec("delete from CHEQUE_EXTERNO_DEPOSITADO");
        exec("delete from CHEQUE_EXTERNO_DEV_PAGTO");
        exec("delete from CHEQUE_EXTERNO where ID <> 0");
        exec("update PRODUTOESTOQUE set ESTOQUE = 10");
        exec("update CONFIGURACOES_GERAIS set UTILIZA_CAIXA_TESOURARIA = 'N' where ID_EMPRESA = 1");
        ConfigGerais::Carrega(1);
        TfNFCupom& f = fechado();
        c.prepara(f);
        const Contagem antes = conta();
        reabre(f);
        EXPECT_EQ(validado(), "S") << c.nome;
        EXPECT_EQ(conta(), antes) << c.nome;
        EXPECT_EQ(count("LOG where ACAO = 'R'"), 0) << c.nome;
        // Exactly one message may contain the fragment: the refusal is told, and told once.
        EXPECT_EQ(mensagens().filter(QString::fromUtf8(c.trecho)).size(), 1) << c.nome << ": " << mensagens().join(" | ").toStdString();
        form.reset();
    }
    // The advances stood in for by a flag and a batch row without its batch: gone with the test.
    exec("delete from LANCAMENTO_A_RECEBER_ANT");
    exec("update LANCAMENTO_A_RECEBER set ANTECIPADO = 'N'");
}

// An audit row of the reopening refused by the engine: the receipt stays closed and the user
// reads why in Portuguese.
TEST_F(NFCupomReabertura, ARefusalOfTheDatabaseIsToldInPortuguese)
{
    TfNFCupom& f = fechado();
    // Refuses the audit rows, so this shows that the reopening does not go through without its
    // audit trail.
    exec(korva::test::TextoLongoNaTabela("LOG"));
    const Contagem antes = conta();
    reabre(f);
    EXPECT_EQ(validado(), "S");
    EXPECT_EQ(conta(), antes);
    const QStringList ditos = mensagens().filter("O Cupom não foi reaberto");
    ASSERT_EQ(ditos.size(), 1) << mensagens().join(" | ").toStdString();
    EXPECT_TRUE(ditos.front().contains(QString::fromUtf8(korva::test::kAvisoTextoLongo))) << ditos.front().toStdString();
    EXPECT_FALSE(korva::test::TextoDoMotor(mensagens().join(" | "))) << mensagens().join(" | ").toStdString();
}

// A cheque of the sale that was passed on and returned (nothing paid) goes with the reopening,
// and its pass-on and return rows with it.
TEST_F(NFCupomReabertura, AReturnedChequeOfTheSaleGoesWithItsRows)
{
    TfNFCupom& f = fechado();
    const int ch = chequeDaVenda();
    // Passed on and returned, but with no payment row. A payment on a returned cheque is what
    // blocks the reopening in the refusals above.
    exec("update CHEQUE_EXTERNO set CH_DEVOLVIDO = 'S', CH_REPASSADO = 'S' where ID = ?", {ch});
    exec("insert into CHEQUE_EXTERNO_DEVOLVIDO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, DATA_DEVOLUCAO, VALOR, QUITADO) "
         "values (?, 1, 1, ?, 50, 'N')",
         {ch, kHoje});
    exec("insert into CHEQUE_EXTERNO_REPASSADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, DATA_REPASSE, NOME_REPASSE, MOTIVO) "
         "values (?, 1, 1, ?, 'JOAO', 'COMPRA')",
         {ch, kHoje});
    reabre(f);
    EXPECT_EQ(validado(), "N") << mensagens().join(" | ").toStdString();
    EXPECT_EQ(count("CHEQUE_EXTERNO where ID = ?", {ch}), 0);
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {ch}), 0);
    EXPECT_EQ(count("CHEQUE_EXTERNO_REPASSADO where ID_CHEQUE_EXTERNO = ?", {ch}), 0);
    EXPECT_EQ(count("LOG where ACAO = 'D' and TABELA = 'Cheque_Externo_Devolvido'"), 1);
}

TEST_F(NFCupomReabertura, ReopeningAnExchangeTakesTheCreditBackAndLowersTheStock)
{
    receita("T");
    TfNFCupom& f = editando("T");
    fecha(f);
    ASSERT_EQ(validado(), "S");
    ASSERT_EQ(estoque(501), M("12"));
    // Loads the closed exchange before reopening it. The stock then goes back from 12 to 10, and
    // the credit from 100 to 0.
    DMClient->SelecionaCupomID(900);
    reabre(f);
    EXPECT_EQ(validado(), "N") << mensagens().join(" | ").toStdString();
    EXPECT_EQ(estoque(501), M("10"));
    EXPECT_EQ(dinheiro("select VALOR_HAVER from CLIENTE_TROCA_HAVER where ID_CLIENTE = 300"), M("0"));
    // A second reopening finds it open and does nothing after the password.
    dialogs.service->shown.clear();
    reabre(f);
    EXPECT_EQ(estoque(501), M("10"));
    // The password prompt is the only thing shown, so the state of the receipt is checked after
    // the password and not before.
    EXPECT_EQ(mensagens(), QStringList{"Entre com a Senha Master"});
}

// An exchange whose credit the client has already spent in a sale stays closed: undoing it
// would leave that sale paid with a credit that no longer exists.
TEST_F(NFCupomReabertura, AnExchangeWhoseCreditWasSpentIsNotReopened)
{
    receita("T");
    TfNFCupom& f = editando("T");
    fecha(f);
    ASSERT_EQ(validado(), "S");
    const Money haver = dinheiro("select VALOR_HAVER from CLIENTE_TROCA_HAVER where ID_CLIENTE = 300");
    ASSERT_GT(haver, M("0.01"));
    // Uses all of the credit but one cent, 99.99 of 100. What is left cannot cover taking the 100
    // back, so a balance above zero is not enough to allow the reopening.
    exec("update CLIENTE_TROCA_HAVER set VALOR_HAVER_USADO = ? where ID_CLIENTE = 300", {(haver - M("0.01")).toSqlText(2)});
    DMClient->SelecionaCupomID(900);
    const Contagem antes = conta();
    reabre(f);
    EXPECT_EQ(validado(), "S");
    EXPECT_EQ(conta(), antes);
    EXPECT_EQ(estoque(501), M("12"));
    EXPECT_EQ(dinheiro("select VALOR_HAVER from CLIENTE_TROCA_HAVER where ID_CLIENTE = 300"), haver);
    EXPECT_EQ(mensagens().filter("já foi usado em vendas").size(), 1) << mensagens().join(" | ").toStdString();
}

}  // namespace

// ---------------------------------------------------------------- the instalments tab

namespace {

// Works on the three instalments of a closed receipt as the form's tab shows them. Edits stay in
// the dataset until the save button is pressed, so the tests compare what was typed there with
// what guardado reads from the table.
class NFCupomParcelas : public NFCupomReabertura {
protected:
    TfNFCupom& comParcelas()
    {
        TfNFCupom& f = fechado();  // 80.00 in three: 26.66, 26.67, 26.67
        exec("update CONFIGURACOES_GERAIS set CONTA_RECEBER_ID_PLANO_CONTA = 101 where ID_EMPRESA = 1");
        // The plan account for receivables was just set in the table, and the loaded settings have
        // to be read again to include it.
        ConfigGerais::Carrega(1);
        carrega();
        return f;
    }
    // Also used between cases to replace edits that were refused with the stored values.
    void carrega() { ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_Cupom(900, 300)); }
    TClientDataSet& parcelas() { return *DMClient2->cdsLancamento_A_Receber; }
    void muda(int parcela, const char* valor)
    {
        ASSERT_TRUE(parcelas().Locate("PARCELA", parcela));
        parcelas().Edit();
        parcelas().FieldByName("VALOR").SetAsMoney(M(valor));
        parcelas().Post();
    }
    // Goes to the table and not to the dataset, where a refused edit would still show the typed
    // value.
    Money guardado(int parcela)
    {
        return dinheiro("select VALOR from LANCAMENTO_A_RECEBER where NUM_NOTA = 900 and TIPO_LANCAMENTO = 'C' and PARCELA = ?",
                        {parcela});
    }
};

TEST_F(NFCupomParcelas, EditsNeedTheRightKeepTheTotalAndNeverGoBelowWhatWasPaid)
{
    TfNFCupom& f = comParcelas();
    ASSERT_EQ(guardado(1), M("26.66"));
    struct Caso {
        const char* nome;
        bool direito;
        QList<QPair<int, const char*>> mudancas;
        const char* trecho;  // the refusal; null: saved
    };
    // The instalments are 26.66, 26.67 and 26.67. The second case breaks the total, 83.34 against
    // 80.00. The third keeps it, 33.33 + 26.67 + 20.00, so only the 25 already paid on instalment
    // 3 can refuse it. The last case is accepted and changes the stored values, so it has to come
    // after the others.
    const Caso casos[] = {
        {"without the alter right", false, {{1, "30.00"}, {2, "23.33"}}, "sem permissão"},
        {"the total changed", true, {{1, "30.00"}}, "precisa continuar igual"},
        {"below what was paid", true, {{3, "20.00"}, {1, "33.33"}}, "já pago"},
        {"moved between instalments", true, {{1, "30.00"}, {2, "23.33"}}, nullptr},
    };
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 25 where NUM_NOTA = 900 and PARCELA = 3");
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber));
    for (const Caso& c : casos) {
        carrega();
        dialogs.service->shown.clear();
        exec("delete from LOG");
        f.NivelAlterar = c.direito;
        for (const auto& [p, v] : c.mudancas) muda(p, v);
        f.sbSalvarAlteacaoVencimentosClick();
        if (c.trecho) {
            EXPECT_EQ(mensagens().filter(QString::fromUtf8(c.trecho)).size(), 1) << c.nome << ": " << mensagens().join(" | ").toStdString();
            EXPECT_EQ(guardado(1), M("26.66")) << c.nome;
            EXPECT_EQ(count("LOG where ACAO = 'U'"), 0) << c.nome;
        } else {
            EXPECT_TRUE(mensagens().isEmpty()) << c.nome << ": " << mensagens().join(" | ").toStdString();
            EXPECT_EQ(guardado(1), M("30.00"));
            EXPECT_EQ(guardado(2), M("23.33"));
            // One audit row for each changed instalment; the untouched third writes none.
            EXPECT_EQ(count("LOG where ACAO = 'U' and TABELA = 'Lancamento_A_Receber'"), 2);
        }
    }
}

// The document type is typed as a number: one no TIPODOCUMENTO row has is refused in words and
// nothing is written.
TEST_F(NFCupomParcelas, AnUnknownDocumentTypeIsRefusedAndNothingWritten)
{
    TfNFCupom& f = comParcelas();
    f.NivelAlterar = true;
    carrega();
    dialogs.service->shown.clear();
    ASSERT_TRUE(parcelas().Locate("PARCELA", 1));
    parcelas().Edit();
    parcelas().FieldByName("ID_TIPO_DOCUMENTO").SetAsInteger(98765);
    parcelas().Post();
    f.sbSalvarAlteacaoVencimentosClick();
    EXPECT_EQ(mensagens().filter(QStringLiteral("O Tipo do Documento 98765 da parcela Nº 1 não está cadastrado")).size(), 1)
        << mensagens().join(" | ").toStdString();
    // Asks for the rejected id in the whole table, so a write to any instalment would be found.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID_TIPO_DOCUMENTO = 98765"), 0);
}

// Another station takes a payment of instalment 1 after this form read the instalments: the
// form's lowering of that instalment below what is now paid is not stored (it would leave an
// instalment owing less than nothing), and the stored instalments keep their values.
TEST_F(NFCupomParcelas, AnInstalmentPaidAtAnotherStationIsNotLoweredBelowItsPayment)
{
    TfNFCupom& f = comParcelas();
    f.NivelAlterar = true;
    carrega();
    dialogs.service->shown.clear();
    // The new values keep the total, 10.00 + 43.33 + 26.67 = 80.00, so the check on the sum cannot
    // be what stops them.
    muda(1, "10.00");
    muda(2, "43.33");
    // The other station's payment of 20.00 on instalment 1.
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 20, QTD_PAGTOS = 1 where NUM_NOTA = 900 and PARCELA = 1");
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber));
    f.sbSalvarAlteacaoVencimentosClick();
    EXPECT_EQ(guardado(1), M("26.66"));
    EXPECT_EQ(guardado(2), M("26.67"));
    // The lowest balance belongs to instalment 1, 26.66 - 20.00 = 6.66. Had the form's 10.00 been
    // stored, it would be -10.00.
    EXPECT_EQ(dinheiro("select min(VALOR - TOTAL_PAGO) from LANCAMENTO_A_RECEBER where NUM_NOTA = 900 and TIPO_LANCAMENTO = 'C'"),
              M("6.66"));
    EXPECT_FALSE(mensagens().isEmpty());
}

TEST_F(NFCupomParcelas, SettlingOpensTheDialogForAnOpenBalanceOnly)
{
    TfNFCupom& f = comParcelas();
    // A document number of 40 characters makes the description too long: 27 characters of due date
    // and instalment number plus 40 is 67, and 50 are kept.
    exec("update LANCAMENTO_A_RECEBER set NUM_DOCUMENTO = ? where NUM_NOTA = 900 and PARCELA = 2",
         {QString(40, QLatin1Char('X'))});
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = VALOR where NUM_NOTA = 900 and PARCELA = 1");
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber));
    carrega();
    ASSERT_TRUE(parcelas().Locate("PARCELA", 1));
    // Instalment 1 is fully paid, so this click must end in the message without opening the
    // settling dialog.
    f.sbPagarAReceberClick();
    EXPECT_TRUE(mensagens().contains("Atenção...\rLançamento já Saldado, não pode ser mais pago."));
    ASSERT_TRUE(parcelas().Locate("PARCELA", 2));
    QString documento, saldo;
    // Copies what it needs out of the dialog while it is open, because the dialog may be gone
    // after the handler returns. Answering 2 cancels it, so no payment is booked.
    dialogs.service->onShowModal = [&](QDialog* d) {
        if (auto* b = qobject_cast<TfLancamentosAReceberBaixa*>(d)) {
            documento = b->sDocumento;
            saldo = b->edtSaldo->text();
            EXPECT_TRUE(b->bPagar_Baixar);
            EXPECT_TRUE(b->bInserir);
        }
        return 2;
    };
    dialogs.service->shown.clear();
    f.sbPagarAReceberClick();
    EXPECT_EQ(documento, ("VENC." + kHoje.addDays(60).toString("dd/MM/yyyy") + " Parc.Nº2/3 " + QString(40, 'X')).left(50));
    EXPECT_EQ(documento.size(), 50);
    // The amount is shown with a decimal comma, as the user reads it.
    EXPECT_EQ(saldo, "26,67");
    EXPECT_FALSE(mensagens().contains("Registro Pago / Baixado com sucesso."));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);  // the one that paid instalment 1
}

}  // namespace

namespace {

// The freight and the other expenses charged on a receipt are part of what the client pays:
// the payment window asks for the receipt's net total, and paid in full the receipt closes
// with no change and the whole amount in the drawer.
TEST_F(NFCupomFechamento, TheFreightAndExpensesOfAReceiptArePartOfWhatIsPaid)
{
    receita();
    // Brings the net total to 100 + 10 + 2.50 = 112.50, while the items still add up to 100.
    exec("update CUPOMFISCAL set TOTAL_FRETE = 10, OUTRAS_DESPESAS_ACESSORIAS = 2.50 where IDCUPOM = 900");
    TfNFCupom& f = editando();
    Money pedido;
    // Scripted here and not through pagamento, because the amount the window asks for has to be
    // read before anything is paid.
    dialogs.service->onShowModal = [&pedido](QDialog* d) {
        auto* w = qobject_cast<TfFormBaseEfetuaPagamento*>(d);
        if (!w) return 1;
        w->show();
        pedido = w->TotalReceber();
        if (!w->SelecionaTipoPagamento(kDinheiro)) ADD_FAILURE() << "cash not offered";
        w->EditValorPago->setText(QStringLiteral("112,50"));
        w->EditValorPagoExit();
        w->botaoSimClick();
        if (w->isVisible()) w->btnFimSairClick();
        return 1;
    };
    fecha(f);
    EXPECT_EQ(pedido, M("112.50"));
    ASSERT_EQ(validado(), "S") << mensagens().join(" | ").toStdString();
    EXPECT_EQ(dinheiro("select TOTALLIQUIDO from CUPOMFISCAL where IDCUPOM = 900"), M("112.50"));
    EXPECT_EQ(dinheiro("select VALORFINAL from CUPOMFISCAL where IDCUPOM = 900"), M("112.50"));
    // No change shows that the drawer amount below is the whole payment; had the window asked for
    // 100, the change would be 12.50.
    EXPECT_EQ(dinheiro("select TROCO from CUPOMFISCAL where IDCUPOM = 900"), Money());
    // Reaches the movement through this receipt's link on the cash account, on both the movement's
    // id and its cash day, so a movement of something else cannot satisfy the check.
    EXPECT_EQ(dinheiro("select VALOR_CREDITO from CAIXA_MOVIMENTO M join CUPOMFISCAL_CAIXA_MOVIMENTO L on "
                       "L.ID_CAIXA_MOVIMENTO = M.ID and L.ID_CAIXA = M.ID_CAIXA where L.ID_CUPOM = 900 and L.ID_PLANO_CONTA = 101"),
              M("112.50"));
}

}  // namespace

namespace {

// Another station adds an item to the receipt while this one has it open: paid for what it now
// comes to, the closing is still refused as changed elsewhere and books nothing; it never
// closes for the old total.
TEST_F(NFCupomFechamento, AReceiptChangedAtAnotherStationIsNotClosedOverIt)
{
    receita();
    exec("update CUPOMFISCAL set TOTALBRUTO = 100, TOTALLIQUIDO = 100 where IDCUPOM = 900");
    TfNFCupom& f = editando();
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_cupom_total");
    // An empty text means that both statements went through while the form was editing the
    // receipt, so the open form does not hold the other station up.
    EXPECT_EQ(korva::test::ExecutaSemEspera(
                  outra, {"insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, TAXADESCONTO, "
                          "TAXAACRESCIMO, VALORDESCONTO, VALORACRESCIMO, VALORTOTAL, CST, ID_CFOP) values (3, 900, 1, 501, 1, 25, "
                          "10, 0, 0, 0, 0, 25, '0102', '5.102')",
                          "update CUPOMFISCAL set TOTALBRUTO = 125, TOTALLIQUIDO = 125 where IDCUPOM = 900"}),
              QString());
    const Contagem antes = conta();
    // Pays the new total, 100 + 25, so the refusal cannot come from a payment that falls short.
    pagamento({{kDinheiro, "125"}});
    fecha(f);
    EXPECT_EQ(validado(), "N");
    EXPECT_TRUE(dialogs->sawText("Atenção...\n" + TDataSetProvider::TextoRegistroAlterado())) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(conta(), antes);
    // The other station's 125 is still stored; the refused closing did not write its own older
    // total over it.
    EXPECT_EQ(dinheiro("select TOTALLIQUIDO from CUPOMFISCAL where IDCUPOM = 900"), M("125"));
}

}  // namespace
