// The receipt on the thermal printer: the text file line by line against the receipt's
// layout (a sale with instalments, an exchange), the reprint through a file port, and what
// the operator is told when the client, the printer or the model is missing.
#include "tests/sales/NFCupomFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "platform/Cp1252.h"
#include "formparts/CadastroControles.h"
#include "shell/base/DBControls.h"
#include "sales/printing/CupomTermico.h"
#include "sales/printing/uImpTermica.h"
#include "data/uDMClient.h"
#include "platform/report/ReportPreview.h"
#include "formparts/TRadioGroup.h"
#include "data/reports/uDMRelClient.h"
#include "formparts/uParamRelDinamico.h"
#include <QPushButton>
#include <QRadioButton>

namespace cupom_impressao_teste {
using namespace cupom_teste;

// Tests that print a receipt and compare the result with text worked out by hand. Helpers put a
// sale in the database, write the printer settings to the ini and open the receipt form on that
// record; the sale and the ini come before the form. The thermal tests then read two files: the
// receipt text the program writes and a plain file standing in for the printer port. A derived
// fixture further down answers the dialogs itself and collects the report documents, so the
// graphic layouts are checked by the texts they contain.
class CupomImpressaoTest : public NFCupomTest {
protected:
    // Path of the plain file used as the printer port; bytes(porta) gives what was sent to it.
    QString porta;

    void SetUp() override
    {
        NFCupomTest::SetUp();
        porta = ProgramFile("impressora.bin");
        // The port file has to exist and be empty before each test: printing to a path that was
        // not created is the error case tested below, and several tests check that nothing arrived
        // here.
        QFile f(porta);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.close();
        // Drops the receipt text of an earlier test, so that a file found later was written by the
        // current one.
        QFile::remove(ArquivoCupomTermico());
        // The rows that the products and payments below refer to. "update or insert ... matching"
        // works whether or not the base fixture already has the row. Type 1 adds to the cash total
        // and creates no receivable; type 2 does the reverse.
        for (const char* sql : {"update or insert into ICMS (ID, PORCICMS) values (900, 18) matching (ID)",
                                "update or insert into UNIDADEMEDIDA (ID, DESCRICAO) values (900, 'UN') matching (ID)",
                                "update or insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) values (900, '95059000', 'Festa') "
                                "matching (ID)",
                                "update or insert into PRODUTO_MARCA (ID, DESCRICAO) values (900, 'Marca') matching (ID)",
                                "update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (0, 'Geral') matching (IDSETOR)",
                                "update or insert into TIPODOCUMENTO (ID, DESCRICAO) values (1, 'DUPLICATA') matching (ID)",
                                "update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, GERAR_A_RECEBER) values "
                                "(1, 'DINHEIRO', 'S', 'N') matching (ID)",
                                "update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, GERAR_A_RECEBER) values "
                                "(2, 'CREDIARIO', 'N', 'S') matching (ID)"})
            exec(QString::fromLatin1(sql));
        // One name too long for the thermal item column and one short: the first is cut to BALAO
        // METALIZADO there, the second is padded. The graphic report prints the long name whole.
        produto(11, "BALAO METALIZADO GIGANTE");
        produto(12, "VELA");
    }
    // Cost is 2 and price 10 for each product, and the bar code is 789000 plus the id, so product
    // 11 gets 789011. Sale items carry their own price, which is how the candle can be sold at 4.
    void produto(int id, const char* descricao)
    {
        exec("insert into PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTO_MARCA, "
             "ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, ID_CFOP, ID_TIPOPRODUTO, "
             "ID_ESTACAO) values (?, 0, 1, 900, 900, 900, 900, ?, ?, ?, 2, 2, 10, 'S', '5.102', 1, 0)",
             {id, QString::number(789000 + id), QString::fromLatin1(descricao), QString::fromLatin1(descricao)});
    }
    // Closed sale 70: 2.5 balloons at 10.00 and one candle at 4.00, paid 15.00 in cash and
    // 14.00 in two instalments (the second partly paid).
    void vendaComParcelas()
    {
        // The "S" closes the receipt; the tests that need an open one pass "N" in the same place.
        cupomRow(70, "C", "S", "E");
        exec("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, CST, ID_CFOP) "
             "values (1, 70, 1, 11, 2.5, 10, 2, '000', '5.102')");
        exec("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, CST, ID_CFOP) "
             "values (2, 70, 1, 12, 1, 4, 2, '000', '5.102')");
        // The payments have to add up to the items: 2.5 x 10 + 1 x 4 = 29 = 15 + 14. The 14 on
        // type 2 is in turn the two instalments of 7 below.
        exec("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) values (1, 70, 1, 1, 15)");
        exec("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) values (2, 70, 1, 2, 14)");
        // The July instalment goes in before the June one, while the receipt is expected to list
        // June first, so insertion order alone would not give the expected lines. July has 2 paid
        // of its 7, which leaves 5 open.
        for (const auto& [id, venc, pago] : {std::tuple{901, "2026-07-10", "2"}, std::tuple{900, "2026-06-10", "0"}})
            exec(QStringLiteral("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, "
                                "ID_VENDEDOR, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, "
                                "DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, "
                                "TOTAL_OUTROS, TOTAL_HONORARIOS, QTD_PAGTOS, ANTECIPADO) values (%1, 1, 300, 1, 0, 7, 1, 'C', "
                                "70, 1, 2, '2026-05-12', '%2', 7, 'D', %3, 0, 0, 0, 0, 0, 0, 'N')")
                     .arg(id)
                     .arg(QString::fromLatin1(venc), QString::fromLatin1(pago)));
        // Title 901 is the one inserted with 2 in TOTAL_PAGO; 900 has nothing paid and is left
        // out.
        exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {901}));
        // Its header: the items' 29.00, with no discount of its own.
        exec("update CUPOMFISCAL set DESCONTO = 0 where IDCUPOM = 70");
        // Comes last, when the items, the payments and the zero discount are already in place.
        totaliza();
    }
    void impressora(const char* modelo, const QString& p, const char* duasVias = "NAO")
    {
        ini(QStringLiteral("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n2ViasNaoFiscal=%1\n[ConfiguracaoImpressoras]\nMODELO_ID=%2\n"
                           "PORTA=%3\n[CabecalhoCupom]\nCabecalho1=FESTA KIDS\nCabecalho2=\nCabecalho3=Rua 1\n"
                           "Cabecalho4=\nCabecalho5=  Tel 1234\n[RodapeCupom]\nRodape1=Volte sempre\n")
                .arg(QString::fromLatin1(duasVias), QString::fromLatin1(modelo), p));
    }
    // The form on the data page of receipt `id`.
    TfNFCupom& mostra(int id)
    {
        // The order matters: the search fills the list, Locate makes the wanted receipt current,
        // and ac_visualizar opens the current one. The check on Locate is an EXPECT because ASSERT
        // works only in functions that return void.
        TfNFCupom& f = abre("C");
        f.bbLocalizar->click();
        EXPECT_TRUE(lista().Locate("IDCUPOM", id));
        f.ac_visualizar->trigger();
        return f;
    }
    // Returns an empty array both for an empty file and for one that cannot be opened. A test that
    // must tell these apart asks QFile::exists as well.
    static QByteArray bytes(const QString& p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The file contents expected for these lines: Windows-1252 text with CR LF after every line,
    // the last one included.
    static QByteArray crlf(const QStringList& linhas)
    {
        QByteArray b;
        for (const QString& l : linhas) b += QStringToCp1252(l) + "\r\n";
        return b;
    }
};

// Rulers and the blank line of the layout. The receipt is compared byte by byte, so their lengths
// count: 46 is the width of the item heading, and the "blank" line is nine spaces, not an empty
// string.
const QString T46(46, '-');
const QString T36(36, '-');
const QString B9(9, ' ');

TEST_F(CupomImpressaoTest, TheSaleWithInstalmentsFollowsTheLayoutLineByLine)
{
    vendaComParcelas();
    impressora("3", porta);
    TfNFCupom& f = mostra(70);
    // The name passed in is not where the result is looked for: the text is read from
    // ArquivoCupomTermico() below.
    ASSERT_TRUE(f.GerarArquivoCupomTermica("ignorado.txt"));
    // Discount, exchange, seller, change and total are taken from the form, so the paper must
    // agree with the screen. The rest follows from the sale: 2.5 + 1 = 3,5 pieces on 2 items, and
    // 7 + 5 = 12,00 still to receive. A whole quantity prints as three digits (001), a fractional
    // one with its decimals (2,5).
    const QStringList esperado = {
        "FESTA KIDS", "", "Rua 1", "", "Tel 1234",  // INI values read back trimmed
        "Numero Cupom :70",
        "Data :12/05/2026  Hora: " + cupom().FieldByName("HORA").DisplayText(),
        "Forma Pagto. :" + f.dblFormaPagamento->currentText(),
        "          NAO E UM DOCUMENTO FISCAL           ",
        "CÓDIGO    DESCRICAO      QTD  PRECO  SUB-TOTAL",
        "000011 BALAO METALIZADO  2,5  10,00    25,00   ",  // 2.5 pieces, not rounded to 3
        "000012 VELA              001  4,00     4,00    ",
        T46,
        "Total Quantidade de pecas :3,5",
        "Total Quantidade de Itens :2,0",
        "DESCONTO..............: " + f.lblDesconto->text(),
        "Troca / Devolucoes....: " + f.edtTotalTroca->text(),
        "Vendedor:                    " + f.dblID_Vendedor->currentText(),
        "Tipos de Pagamentos :",
        "DINHEIRO                R$ 15,00",
        "CREDIARIO               R$ 14,00",
        "TROCO                   " + f.lblTroco->text(),
        T36,
        "TOTAL DA VENDA........: " + f.lblValorTotal->text(),
        B9,
        T36,
        "             FATURAS / DUPLICATAS             ",
        "VENCTO     VALOR     VL. PAGO  SALDO",
        "10/06/2026 7,00      0,00      7,00     ",
        "10/07/2026 7,00      2,00      5,00     ",
        T36,
        "SALDO A RECEBER........:12,00",
        B9,
        "          NAO E UM DOCUMENTO FISCAL           ",
        B9,
        "---------------DADOS DO CLIENTE---------------",
        "Assinatura : _________________________________",
        "CNPJ/CPF Consumidor :12.345.678/0001-90",
        "RAZAO :MARIA DA FESTA RAZAO",
        "NOME :MARIA DA FESTA",
        "CIDADE :CIDADE/SP",
        "FONE :",
        T46,
        "Volte sempre",
        B9, B9,
        T46,
        "", "", "",
    };
    const QByteArray lido = bytes(ArquivoCupomTermico());
    // The text ends with CR LF, so the split yields one empty piece after the last line, hence the
    // + 1. It is an ASSERT because the loop below indexes the pieces by the expected count.
    ASSERT_EQ(Cp1252ToQString(lido).split("\r\n").size(), esperado.size() + 1);
    // Line by line first, so that a failure names the index of the line that differs.
    for (int i = 0; i < esperado.size(); ++i) EXPECT_EQ(Cp1252ToQString(lido).split("\r\n")[i], esperado[i]) << i;
    // The same text again as raw bytes, which also fixes the encoding of the accented letters and
    // the line ends.
    EXPECT_EQ(lido, crlf(esperado));
    // The expected lines copy these texts from the form, so two empty strings would match as well.
    // These checks rule that out.
    EXPECT_FALSE(f.dblID_Vendedor->currentText().isEmpty());
    EXPECT_FALSE(f.lblValorTotal->text().isEmpty());
}

// Calls the line builder directly with hand-filled data, without a sale or a form.
TEST_F(CupomImpressaoTest, AnExchangeAddsItsLinesAndTheCpfStandsInForAMissingCnpj)
{
    TCupomTermicoDados d;
    // This flag adds the title and a ruler at the top, and repeats the title above both "NAO E UM
    // DOCUMENTO FISCAL" lines.
    d.troca = true;
    // One header line is given, yet the receipt still has five: the other four come out blank.
    d.cabecalho = {"LOJA"};
    d.idCupom = "5";
    d.data = QDate(2026, 1, 2);
    d.hora = "09:08:07";
    d.formaPagamento = "A VISTA";
    // Code 7 prints as 000007 and quantity 1 as 001. No payments or instalments are filled in, so
    // TROCO follows straight after "Tipos de Pagamentos :" and the FATURAS block is left out.
    d.itens.push_back({7, "CHAPEU", Money::parse("1"), Money::parse("3.5"), Money::parse("3.5")});
    d.desconto = "R$ 0,00";
    d.trocas = "3,50";
    d.vendedor = "ANA";
    d.troco = "R$ 0,00";
    d.total = "R$ 3,50";
    // The first value, the CNPJ, is empty, so the consumer line must show the second one, the CPF.
    d.cliente = {"", "111.222.333-44", "R", "N", "C", "SP", "99"};
    d.rodape = "fim";
    const QStringList esperado = {
        ">>>   COMPROVANTE DE TROCAS/DEVOLUÇÕES     <<<", T46,
        "LOJA", "", "", "", "",
        "Numero Cupom :5", "Data :02/01/2026  Hora: 09:08:07", "Forma Pagto. :A VISTA",
        "      COMPROVANTE DE TROCAS/DEVOLUÇÕES        ",
        "          NAO E UM DOCUMENTO FISCAL           ",
        "CÓDIGO    DESCRICAO      QTD  PRECO  SUB-TOTAL",
        "000007 CHAPEU            001  3,50     3,50    ",
        T46, "Total Quantidade de pecas :1,0", "Total Quantidade de Itens :1,0",
        "DESCONTO..............: R$ 0,00", "Troca / Devolucoes....: 3,50", "Vendedor:                    ANA",
        "Tipos de Pagamentos :", "TROCO                   R$ 0,00", T36, "TOTAL DA VENDA........: R$ 3,50", B9,
        "      COMPROVANTE DE TROCAS/DEVOLUÇÕES        ",
        "          NAO E UM DOCUMENTO FISCAL           ", B9,
        "---------------DADOS DO CLIENTE---------------", "Assinatura : _________________________________",
        "CNPJ/CPF Consumidor :111.222.333-44", "RAZAO :R", "NOME :N", "CIDADE :C/SP", "FONE :99", T46, "fim", B9, B9, T46,
        "", "", "",
    };
    EXPECT_EQ(LinhasCupomTermica(d), esperado);
}

TEST_F(CupomImpressaoTest, TheReprintSendsTheFileAndSaysOkOnlyWhenPrinted)
{
    vendaComParcelas();
    impressora("3", porta);
    TfNFCupom& f = mostra(70);
    f.ac_reimpressao->trigger();
    const QByteArray arquivo = bytes(ArquivoCupomTermico());
    ASSERT_FALSE(arquivo.isEmpty());
    // The port does not get the file byte for byte: line ends arrive as LF alone and "<gui></gui>"
    // follows the text. The replacement is made on a copy, because QByteArray::replace changes the
    // array in place.
    QByteArray esperado = arquivo;
    esperado.replace("\r\n", "\n");
    EXPECT_EQ(bytes(porta), esperado + "<gui></gui>");
    EXPECT_TRUE(dialogs->progressTexts.contains("Mensagem: Impressão OK...")) << dialogs->progressTexts.join('|').toStdString();
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join('|').toStdString();
}

TEST_F(CupomImpressaoTest, AReprintWhosePortDoesNotOpenReportsThePort)
{
    vendaComParcelas();
    // SetUp creates no file of this name, so the port cannot be opened.
    impressora("3", ProgramFile("sem_impressora"));
    TfNFCupom& f = mostra(70);
    f.ac_reimpressao->trigger();
    // The text comes from TImpTermica, so rewording the message does not break the test; what
    // counts is that it is the sole message and that no OK follows.
    EXPECT_EQ(mensagens(), QStringList({TImpTermica::MensagemPortaIndisponivel()}));
    EXPECT_FALSE(dialogs->progressTexts.contains("Mensagem: Impressão OK..."));
}

TEST_F(CupomImpressaoTest, AMissingClientLeavesNoFileAndPrintsNothing)
{
    vendaComParcelas();
    impressora("3", porta);
    TfNFCupom& f = mostra(70);
    // An old receipt is planted first, so the test shows that the failed reprint removes it and
    // does not merely fail to write a new one. The folder may not exist yet, hence mkpath.
    QDir().mkpath(ProgramFile("ImagemCupom"));
    WriteCp1252Lines(ArquivoCupomTermico(), {"cupom antigo"});
    // Renumbers the client once the form is already on the receipt, so the client is missing only
    // at the moment of printing.
    exec("update CLIENTE set ID = 399 where ID = 300 and ID_EMPRESA = 1");
    f.ac_reimpressao->trigger();
    EXPECT_EQ(mensagens(), QStringList({"Atenção... Cliente não localizado para a impressão do comprovante!"}));
    EXPECT_FALSE(QFile::exists(ArquivoCupomTermico()));
    EXPECT_TRUE(bytes(porta).isEmpty());
    EXPECT_FALSE(dialogs->progressTexts.contains("Mensagem: Impressão OK..."));
}

TEST_F(CupomImpressaoTest, AFileErrorIsReportedWithThePrintingMessage)
{
    vendaComParcelas();
    impressora("3", porta);
    TfNFCupom& f = mostra(70);
    // A file where the folder of the receipt text should be: nothing can be written there.
    QDir(ProgramFile("ImagemCupom")).removeRecursively();
    WriteCp1252Lines(ProgramFile("ImagemCupom"), {"x"});
    f.ac_reimpressao->trigger();
    // Removed before the checks: the ASSERT below can leave the test early, and a file left in the
    // folder's place would stop later tests from writing their receipt.
    QFile::remove(ProgramFile("ImagemCupom"));
    ASSERT_EQ(mensagens().size(), 1) << mensagens().join('|').toStdString();
    // Only the fixed start is compared; what follows "Erro :" depends on the error raised.
    EXPECT_TRUE(mensagens()[0].startsWith("Atenção...\rErro no processo de Impressão termica selecionada.\rErro :"))
        << mensagens()[0].toStdString();
    EXPECT_TRUE(bytes(porta).isEmpty());
    EXPECT_FALSE(dialogs->progressTexts.contains("Mensagem: Impressão OK..."));
}

TEST_F(CupomImpressaoTest, TheReprintRefusesAnOpenReceiptAndAMissingPrinter)
{
    // Receipt 71 is open and serves the first refusal; the closed sale 70 serves the second, where
    // only the printer is missing.
    cupomRow(71, "C", "N", "E");
    vendaComParcelas();
    impressora("3", porta);
    TfNFCupom& f = mostra(71);
    // The handler is called directly, so the refusal checked is its own and does not depend on
    // whether the action is enabled.
    f.ac_reimpressaoExecute();
    EXPECT_EQ(mensagens(), QStringList({"Atenção...\rCupom não está válidado, não pode ser reimpresso."}));

    // The first form goes away before the ini changes, so the next one opens with the new
    // settings; f is not to be used past this point. Clearing the dialogs leaves only the second
    // refusal in mensagens().
    form.reset();
    dialogs->clear();
    impressora("0", porta);
    TfNFCupom& g = mostra(70);
    g.ac_reimpressaoExecute();
    EXPECT_EQ(mensagens(), QStringList({"Impressora Termica não selecionada para impressão.\nDefina em Configurações > Parâmetros Locais."}));
    EXPECT_TRUE(bytes(porta).isEmpty());
}


// Adds the graphic reports to the fixture. Instead of showing a modal dialog, the hook set in
// SetUp answers it: the layout chooser gets the option held in `variante`, and a preview window
// hands over its document. Tests print through imprime() or a button and then look into `docs`.
class CupomRelatorioTest : public CupomImpressaoTest {
protected:
    // One entry for each preview opened since the last clear(), so its size also tells whether
    // anything was printed.
    std::vector<ReportDocument> docs;
    // Options offered by the layout chooser. They pile up over the prints of one test; an empty
    // list means that the chooser never opened.
    QStringList variantes;
    int variante = 0;
    void SetUp() override
    {
        CupomImpressaoTest::SetUp();
        // The chooser's OK button is clicked before the hook returns, so the form finds the option
        // already confirmed. Any other dialog is just answered with 1.
        dialogs->onShowModal = [this](QDialog* d) {
            if (auto* v = qobject_cast<TfParamRelDinamico*>(d)) {
                for (int i = 0; i < v->rgTipoParam->Items().size(); ++i) variantes << v->rgTipoParam->Items()[i];
                v->rgTipoParam->SetItemIndex(variante);
                v->bbOK->click();
                return 1;
            }
            // Kept by value, so the document can be examined after the preview window is gone.
            if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) docs.push_back(p->document());
            return 1;
        };
    }
    // The report data modules are released before the base fixture is taken down, the reverse of
    // the setup order.
    void TearDown() override
    {
        FreeReportDataModules();
        CupomImpressaoTest::TearDown();
    }
    // Prints with layout `v` and returns the document's texts joined by "|". If there is not
    // exactly one document, the result is a marker such as "<0 documentos>" plus the messages: a
    // failed search for a text then shows the reason, and a test can expect the marker itself.
    QString imprime(TfNFCupom& f, int v)
    {
        variante = v;
        docs.clear();
        f.ac_imprimir->trigger();
        if (docs.size() != 1) return "<" + QString::number(docs.size()) + " documentos> " + mensagens().join('|');
        return docs[0].texts().join('|');
    }
};

TEST_F(CupomRelatorioTest, TheThreeLayoutsPrintTheReceiptItsItemsAndMemos)
{
    vendaComParcelas();
    impressora("3", porta);
    TfNFCupom& f = mostra(70);
    const QString comercial = imprime(f, 0);
    // Only the first four, since each further print appends the options again.
    EXPECT_EQ(variantes.mid(0, 4), QStringList({"Impressão Comercial OK", "Impressão Comercial ???", "Impressão Administrativa",
                                                "Etiqueta de remessa"}));
    for (const char* t : {"Cupom de Venda -- ( Não é um Documento Fiscal )", "BALAO METALIZADO GIGANTE", "VELA", "25,00",
                          "Taxa Acresc.", "Tipo de Pagamento :", "DINHEIRO -- 15,00", "10/06/2026 | 01/02 | R$ 7,00",
                          "Cupom Fechado.", "MARIA DA FESTA"})
        EXPECT_TRUE(comercial.contains(QString::fromUtf8(t))) << t << "\n" << comercial.toStdString();
    {
        const QString pdf = ProgramFile("cupom.pdf");
        // docs[0] is still the commercial layout here, as imprime() clears the list only at the
        // next print.
        SaveReportPdf(docs[0], pdf);
        EXPECT_TRUE(bytes(pdf).startsWith("%PDF"));
        EXPECT_GT(bytes(pdf).size(), 1000);
    }
    // The second layout leaves out the rate captions that the first one has.
    const QString mascarado = imprime(f, 1);
    EXPECT_TRUE(mascarado.contains("Total Cupom")) << mascarado.toStdString();
    EXPECT_FALSE(mascarado.contains("Taxa Acresc."));
    EXPECT_TRUE(mascarado.contains("10,00"));  // 25,00 over 2.5 pieces
    const QString adm = imprime(f, 2);
    // Total cost is 2.5 x 2 + 1 x 2 = 7,00, from the cost stored on the items and not from their
    // prices.
    for (const char* t : {"Análise Administrativa do Cupom de Venda -- ( Não é um Documento Fiscal )", "Markup", "Total Custo : 7,00",
                          "Total Lucro : ", "Margem média : ", "DINHEIRO -- 15,00"})
        EXPECT_TRUE(adm.contains(QString::fromUtf8(t))) << t << "\n" << adm.toStdString();
    // The label is printed only when the general setting asks for it.
    EXPECT_TRUE(imprime(f, 3).startsWith("<0 documentos>"));
    exec("update CONFIGURACOES_GERAIS set IMPRIMIR_ETIQUETA_NFCUPOM = 'S' where ID_EMPRESA = 1");
    // The setting is loaded again after the row changes, and the same print that gave no document
    // before must now give one.
    ConfigGerais::Carrega(1);
    const QString etiqueta = imprime(f, 3);
    for (const char* t : {"MARIA DA FESTA", "CIDADE/SP", "Tel: "})
        EXPECT_TRUE(etiqueta.contains(QString::fromUtf8(t))) << t << "\n" << etiqueta.toStdString();
    // Printed through the text-mode filter: one line a field, the CEP and phone side by side.
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_TRUE(docs[0].textMode);
    const QStringList linhas = ReportPageAsText(docs[0].pages.at(0));
    // At least four lines are needed for the indexes below. The exact count of five is a separate
    // EXPECT, so a wrong count still lets the other lines be reported.
    ASSERT_GE(linhas.size(), 4) << linhas.join('|').toStdString();
    EXPECT_EQ(linhas[0].trimmed(), QStringLiteral("MARIA DA FESTA"));
    EXPECT_EQ(linhas.size(), 5) << linhas.join('|').toStdString();
    EXPECT_TRUE(linhas.last().contains("Tel:")) << linhas.join('|').toStdString();
    EXPECT_EQ(linhas.value(3).trimmed(), QStringLiteral("CIDADE/SP")) << linhas.join('|').toStdString();
}

TEST_F(CupomRelatorioTest, TheCommercialViewGoesStraightToTheLayoutWithoutRates)
{
    vendaComParcelas();
    impressora("3", porta);
    TfNFCupom& f = mostra(70);
    // The flag lives on the shared data module, so it is put back right after the print, before
    // any check. The form is already open when it is set, which means the print has to read it at
    // that moment.
    DMClient->bVisao_Comercial = true;
    const QString t = imprime(f, 0);
    DMClient->bVisao_Comercial = false;
    // The chooser was not shown, so the 0 passed to imprime() plays no part. The texts below are
    // the ones that mark the second layout in the test above.
    EXPECT_TRUE(variantes.isEmpty());
    EXPECT_TRUE(t.contains("Total Cupom")) << t.toStdString();
    EXPECT_FALSE(t.contains("Taxa Acresc."));
}

TEST_F(CupomRelatorioTest, ThePeriodSummaryTotalsThePaymentTypesOfTheSearch)
{
    vendaComParcelas();
    impressora("3", porta);
    TfNFCupom& f = abre("C");
    // With the search by fields selected, the summary has no period to report on and must refuse.
    f.rbCampos->setChecked(true);
    f.sbRelResumoPeriodoClick();
    EXPECT_EQ(mensagens(), QStringList({"Atenção...\rRelatório para consulta do tipo Período e não Campos."}));
    dialogs->clear();
    f.rbPeriodo->setChecked(true);
    f.dtpInicio->setDate(kHoje);
    f.dtpFinal->setDate(kHoje);
    // The search runs over the period before the summary is asked for, here a single day that
    // holds sale 70.
    f.bbLocalizar->click();
    docs.clear();
    int iniciada = 0, terminada = 0;
    FormBaseHooks::IniciaEspera() = [&] { ++iniciada; };
    FormBaseHooks::TerminaEspera() = [&] { ++terminada; };
    f.sbRelResumoPeriodo->click();
    EXPECT_EQ(iniciada, 1);
    EXPECT_EQ(terminada, 1);
    ASSERT_EQ(docs.size(), 1u) << mensagens().join('|').toStdString();
    const QString t = docs[0].texts().join('|');
    for (const char* s : {"Relatório de Cupom de Venda Resumido", "Período de Venda : 12/05/2026 à 12/05/2026", "DINHEIRO",
                          "R$ 15,00", "R$ 14,00", "     Tipo de Pagamento "})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
}

// The period summary after a search with the list's filters: the payment block covers the
// receipts the list shows.
TEST_F(CupomRelatorioTest, ThePeriodSummarysPaymentBlockCoversTheListedReceiptsOnly)
{
    vendaComParcelas();
    // A second receipt of the same day that differs from sale 70 in both filters: it is open, and
    // its seller is 8. Its 40 in cash shows up in the sums whenever a filter lets it through.
    cupomRow(71, "C", "N", "E", kHoje, 300, 1, "N", "", 8);
    exec("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) values (3, 71, 1, 1, 40)");
    impressora("3", porta);
    TfNFCupom& f = abre("C");
    f.dtpInicio->setDate(kHoje);
    f.dtpFinal->setDate(kHoje);
    // `vendedor` is the text to pick in the seller filter, "Nenhum" meaning no filter; `fechado`
    // is used directly as the index of the state filter. `linhas` must be in sorted order, as the
    // lines read are sorted before the comparison.
    struct Caso {
        const char* vendedor;
        int fechado;  // 0 all, 1 open, 2 closed
        QStringList linhas;
    };
    // Cash tells the receipts apart: 15 is sale 70 alone, 40 is receipt 71 alone, and 55 is both.
    // In the first case a block that ignored the seller filter would show 55.
    const Caso casos[] = {
        {"VENDEDORA", 0, {"CREDIARIO:R$ 14,00", "DINHEIRO:R$ 15,00"}},
        {"Nenhum", 2, {"CREDIARIO:R$ 14,00", "DINHEIRO:R$ 15,00"}},
        {"Nenhum", 1, {"DINHEIRO:R$ 40,00"}},
        {"Nenhum", 0, {"CREDIARIO:R$ 14,00", "DINHEIRO:R$ 55,00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.vendedor << "/" << c.fechado);
        f.cboxFiltroVendedor->setCurrentIndex(f.cboxFiltroVendedor->findText(QString::fromLatin1(c.vendedor)));
        f.cboxFiltro->setCurrentIndex(c.fechado);
        // The filters take effect through a new search, so it has to run before each summary.
        f.bbLocalizar->click();
        docs.clear();
        f.sbRelResumoPeriodo->click();
        ASSERT_EQ(docs.size(), 1u) << mensagens().join('|').toStdString();
        QStringList tipos, valores, linhas;
        // Keeps the text before the first dot, so a name followed by a row of dots is reduced to
        // the name.
        for (const ReportItem* it : docs[0].itemsOf("RLMemo")) tipos << it->text.section('.', 0, 0);
        for (const ReportItem* it : docs[0].itemsOf("RLMemoValor")) valores << it->text.trimmed();
        // Names and values are paired by position, and the first entry of both lists is passed
        // over, which leaves the payment rows. The bound on both sizes keeps the index valid if
        // the lists differ in length.
        for (int i = 1; i < tipos.size() && i < valores.size(); ++i) linhas << tipos[i] + ":" + valores[i];
        linhas.sort();
        EXPECT_EQ(linhas, c.linhas);
    }
}

}  // namespace cupom_impressao_teste
