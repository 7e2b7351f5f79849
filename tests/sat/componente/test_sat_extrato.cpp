// The CF-e receipts: the shared base (QR content, quantities, file name, links, the choice of
// documents) and the ESC/POS receipt, read back from a file port.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "platform/ZUZuPosPrinter.h"
#include "platform/ZUZuTexto.h"
#include "sat/ZUZuSATClass.h"
#include "sat/componente/ZUZuSAT.h"
#include "sat/componente/ZUZuSATExtratoESCPOS.h"
#include "tests/sat/CFeModelo.h"

using namespace Qt::StringLiterals;

namespace {

using cfe_teste::M;

// Separators opposite to the Brazilian ones, for the process and for the program's formats.
class OutroLocal {
public:
    // The settings are copied in the initializer list, before the body replaces them, so the
    // destructor has the earlier state to put back.
    OutroLocal() : antes_(CurrentFormatSettings())
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        SetCurrentFormatSettings(FormatSettings::withDecimalPoint());
    }
    // The scope sets how long the foreign separators last: a test that leaves early, through a
    // failed ASSERT or an exception, still hands the usual formats to the next one. The process
    // locale goes to the C locale and not to a saved value; only the program's formats are kept in
    // a member.
    ~OutroLocal()
    {
        SetCurrentFormatSettings(antes_);
        QLocale::setDefault(QLocale::c());
    }

private:
    FormatSettings antes_;
};

// Adds nothing to the base and has no output of its own, so a print call on it shows just what the
// base decides: which documents and which layout.
struct ExtratoBase : TZUZuSATExtratoClass {};

// The fields of the QR content are joined by bars with the amount in a fixed format, while
// quantities for the paper keep the Brazilian comma. Both have to hold while OutroLocal makes the
// process and the program prefer a decimal point.
TEST(SATExtrato, QRContentAndQuantitiesIgnoreTheLocale)
{
    OutroLocal local;
    ExtratoBase e;
    // The time is written as year to second without separators, and the amount with a point, two
    // decimals and no thousands mark: 1234.5 gives 1234.50. A blank consumer leaves its field
    // empty but keeps both bars, so the signature stays in fifth place.
    EXPECT_EQ(e.CalcularConteudoQRCode(QStringLiteral("K"), TDateTime(QDate(2018, 11, 26), QTime(14, 5, 9)), 1234.5,
                                       QStringLiteral("  "), QStringLiteral("S")),
              QStringLiteral("K|20181126140509|1234.50||S"));
    // One-digit months, days and hours are padded with a zero, 0.005 rounds up to 0.01, and the
    // blanks around the document are dropped. Without a signature the content still ends in its
    // bar.
    EXPECT_EQ(e.CalcularConteudoQRCode(QStringLiteral("K"), TDateTime(QDate(2018, 1, 2), QTime(3, 4, 5)), 0.005,
                                       QStringLiteral(" 11144477735 "), QString()),
              QStringLiteral("K|20180102030405|0.01|11144477735|"));
    // The consumer as the CF-e carries it, in digits: the device signs the QR content so.
    EXPECT_EQ(e.CalcularConteudoQRCode(QStringLiteral("K"), TDateTime(QDate(2018, 1, 2), QTime(3, 4, 5)), 10,
                                       QStringLiteral("111.444.777-35"), QStringLiteral("S")),
              QStringLiteral("K|20180102030405|10.00|11144477735|S"));
    // The longer company number loses its dots, slash and dash in the same way, down to 14 digits.
    EXPECT_EQ(e.CalcularConteudoQRCode(QStringLiteral("K"), TDateTime(QDate(2018, 1, 2), QTime(3, 4, 5)), 10,
                                       QStringLiteral("12.345.678/0001-95"), QStringLiteral("S")),
              QStringLiteral("K|20180102030405|10.00|12345678000195|S"));
    // A whole quantity drops its decimals whatever the mask, unless forcar asks for them: 2 gives
    // "2", or "2,0000" when forced. A fraction follows the mask, whose leading comma turns on the
    // thousands mark (1234.5 gives "1.234,5000"), and an empty mask falls back to two decimals.
    const struct {
        double valor;
        bool forcar;
        const char* mascara;
        const char* texto;
    } casos[] = {
        {2, false, ",0.0000", "2"},          {2.5, false, ",0.0000", "2,5000"}, {2, true, ",0.0000", "2,0000"},
        {1234.5, false, ",0.0000", "1.234,5000"}, {2.5, false, "0.0000", "2,5000"}, {2.5, false, "", "2,50"},
        {3, false, "0.0000", "3"},
    };
    for (const auto& c : casos) {
        // The mask is state of the receipt and not an argument, so it must be set before each
        // call.
        e.Mask_qCom = QString::fromLatin1(c.mascara);
        EXPECT_EQ(e.FormatQuantidade(c.valor, c.forcar), QString::fromUtf8(c.texto)) << c.valor << " " << c.mascara;
    }
}

// One receipt goes through the whole test, so the order counts: the error cases need it to have no
// component yet, and the file names further down need the linked component's key.
TEST(SATExtrato, ChoiceOfDocumentsLinksAndFileName)
{
    ExtratoBase e;
    TCFe proprio;
    // A CF-e given prints without a component; the component's one needs the link.
    e.ImprimirExtratoResumido(&proprio);
    EXPECT_EQ(e.CFe(), &proprio);
    EXPECT_EQ(e.LayOut(), lResumido);
    // Printing without arguments has no document to fall back on here. A cancellation given just
    // the sale fails as well, because the cancellation document would have to come from the
    // component. The last case hands over a plain QObject, which is refused by its type.
    const std::pair<const char*, std::function<void()>> erros[] = {
        {"Componente ZUZuSAT não atribuído", [&] { e.ImprimirExtrato(); }},
        {"Componente ZUZuSAT não atribuído", [&] { e.ImprimirExtratoCancelamento(&proprio); }},
        {"ZUZuSATExtrato.SAT deve ser do tipo TZUZuSAT", [&] { QObject outro; e.AtribuirZUZuSAT(&outro); }},
    };
    for (const auto& [mensagem, chama] : erros) {
        try {
            chama();
            ADD_FAILURE() << mensagem;
        } catch (const EKorva& x) {
            EXPECT_EQ(x.message(), QString::fromUtf8(mensagem));
        }
    }
    // With neither a name nor a component to take a key from, the result is just the program's
    // folder with its closing slash.
    const QString pasta = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    EXPECT_EQ(e.NomeArquivo(), pasta);
    {
        TZUZuSAT sat;
        e.AtribuirZUZuSAT(&sat);
        // Linking from the receipt's side sets the component's side too.
        EXPECT_EQ(sat.Extrato(), &e);
        sat.CFe().infCFe.ID = QStringLiteral("K");
        // No name has been set, so the key of the loaded sale becomes the name, with the extension
        // added.
        EXPECT_EQ(e.NomeArquivo(), pasta + QStringLiteral("K.pdf"));
        e.SetNomeArquivo(QStringLiteral("/tmp/recibos/"));
        // A value ending in a slash counts as a folder, and the name is still built from the key.
        EXPECT_EQ(e.NomeArquivo(), QStringLiteral("/tmp/recibos/K.pdf"));
        e.SetNomeArquivo(QStringLiteral(" venda.pdf "));
        // A name without a folder is trimmed and placed in the program's folder; the key no longer
        // plays a part.
        EXPECT_EQ(e.NomeArquivo(), pasta + QStringLiteral("venda.pdf"));
        // With a component linked, the call without arguments takes both the sale and the
        // cancellation from it, replacing the document given at the start.
        e.ImprimirExtratoCancelamento();
        EXPECT_EQ(e.CFe(), &sat.CFe());
        EXPECT_EQ(e.CFeCanc(), &sat.CFeCanc());
        EXPECT_EQ(e.LayOut(), lCancelamento);
    }
    // The component was destroyed at the end of the inner block while the receipt lives on, so the
    // link must have been cleared or it would dangle.
    EXPECT_EQ(e.ZUZuSAT(), nullptr);
}

TEST(SATExtrato, TextSpreadAndWordWrap)
{
    // The bar separates the parts, which are trimmed before the free columns are shared out
    // between them. A single part is padded on the right, and text longer than the width is cut:
    // "abcdef|ghij" in 6 columns loses its whole second part.
    const struct {
        const char* texto;
        int largura;
        const char* esperado;
    } spread[] = {
        {"abc", 6, "abc   "},
        {"abcdefgh", 4, "abcd"},
        {" a | b ", 5, "a   b"},
        {"a|b|c", 8, "a  b   c"},  // 5 free over 2 gaps: the last gets the odd one
        {"a|b|c", 9, "a   b   c"},
        {"a|b|c|d", 9, "a b  c  d"},  // 5 over 3: one each extra to the last two
        {"abcdef|ghij", 6, "abcdef"},
    };
    for (const auto& s : spread)
        EXPECT_EQ(ZUZuTexto::TextoEmColunas(QString::fromLatin1(s.texto), s.largura), QString::fromLatin1(s.esperado))
            << s.texto;
    // The break replaces the blanks where it falls, so "um   dois" leaves none at either line's
    // edge. A word wider than the line is cut into full pieces (4, 4 and 2 letters for ten), and a
    // line break already in the text restarts the count.
    const struct {
        const char* texto;
        int largura;
        const char* esperado;
    } quebra[] = {
        {"um dois tres", 7, "um dois\ntres"},
        {"um   dois", 4, "um\ndois"},
        {"abcdefghij", 4, "abcd\nefgh\nij"},
        {"ab\ncd ef", 5, "ab\ncd ef"},
    };
    for (const auto& q : quebra)
        EXPECT_EQ(ZUZuTexto::QuebrarLinhas(QString::fromLatin1(q.texto), q.largura), QString::fromLatin1(q.esperado))
            << q.texto;
    // The masks work on the digits alone. Ten digits are filled on the left to the eleven of a
    // CPF, and text without digits gives an empty string. A CEP of 7 digits gets a leading zero,
    // one of 5 gets the suffix 000, one of 3 gets both, and a ninth digit is dropped.
    const std::pair<QString, QString> mascaras[] = {
        {ZUZuTexto::FormatarCNPJouCPF(u"12.345.678/0001-95"_s), u"12.345.678/0001-95"_s},
        {ZUZuTexto::FormatarCNPJouCPF(u"1114447773"_s), u"011.144.477-73"_s},
        {ZUZuTexto::FormatarCNPJouCPF(u" - "_s), QString()},
        {ZUZuTexto::FormatarCEP(u"1001000"_s), u"01001-000"_s},
        {ZUZuTexto::FormatarCEP(u"12345"_s), u"12345-000"_s},
        {ZUZuTexto::FormatarCEP(u"123"_s), u"00123-000"_s},
        {ZUZuTexto::FormatarCEP(u"123456789"_s), u"12345-678"_s},
    };
    for (const auto& [obtido, esperado] : mascaras)
        EXPECT_EQ(obtido, esperado);
}

// A receipt printer on a file port, and the sale of the shared model with a surcharge, an
// ISSQN deduction and a delivery added.
class ExtratoESCPOS : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so no test prints to a port that
    // could not be created. The file is made empty in advance, which gives Bytes() something to
    // open even when nothing was printed.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        arquivo = dir.filePath(QStringLiteral("porta.bin"));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        impressora.SetModelo(ppEscBematech);
        impressora.Porta = arquivo;
        // The expected lines depend on this number: 48 normal columns make 64 condensed ones and
        // 24 in the expanded type of the total. A test that needs another width sets it before
        // printing.
        impressora.SetColunas(48);
        impressora.ConfigBarras.MostrarCodigo = false;
        // Without the cut a job ends in the line feed tag </pular_linhas>; with it, in
        // </corte_total>.
        impressora.CortaPapel = false;
        extrato.SetPosPrinter(&impressora);
        // The two masks explain the expected item lines: quantities with four decimals (10,5000)
        // and unit prices with three (5,899).
        extrato.Mask_qCom = QStringLiteral("0.0000");
        extrato.Mask_vUnCom = QStringLiteral("0.000");
        extrato.SoftwareHouse = QStringLiteral("Projeto ZUZu");
        extrato.Site = QStringLiteral("korva.com.br");
        cfe_teste::PreencheVenda(venda);
        venda.ide.tpAmb = taProducao;
        // Items counts from zero, so index 2 is item 3. Its 10,00 goes to 9,50 after the discount
        // and to 9,75 after this surcharge.
        venda.Det.Items(2).Prod.vOutro = M("0.25");
        // The surcharge of item 3 taken back by a larger discount on the subtotal: the totals
        // stay those of the sale.
        venda.Total.DescAcrEntr.vDescSubtot = M("1.25");
        // Index 3 is the service, item 4: 50,00 less the deduction of 5,00 is the tax base of
        // 45,00 set next, and the receipt prints both amounts.
        venda.Det.Items(3).Imposto.ISSQN.vDeducISSQN = M("5");
        venda.Det.Items(3).Imposto.ISSQN.vBC = M("45");
        venda.Entrega.xLgr = QStringLiteral("RUA B");
        venda.Entrega.nro = QStringLiteral("10");
        venda.Entrega.xBairro = QStringLiteral("VILA");
        venda.Entrega.xMun = QStringLiteral("SAO PAULO");
        // The cancellation has its own key, number, time and signature, all unlike the sale's, so
        // an expected line shows which of the two documents it came from.
        canc.infCFe.ID = QStringLiteral("35150811222333000181599000040190001691234568");
        canc.ide.nserieSAT = 900004019;
        canc.ide.nCFe = 169;
        canc.ide.dhEmi = TDateTime(QDate(2015, 8, 11), QTime(14, 0, 1));
        canc.ide.assinaturaQRCODE = QStringLiteral("CANCQR");
        canc.Total.vCFe = M("129.44");
    }

    // Reads the port file from its start on each call, so a test that prints more than once
    // empties the file in between to look at one job alone.
    QByteArray Bytes() const
    {
        QFile f(arquivo);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    // Members are destroyed in reverse order: the receipt goes before the printer it is linked to,
    // and the folder goes last, after the printer that writes into it.
    QTemporaryDir dir;
    QString arquivo;
    TZUZuPosPrinter impressora;
    TZUZuSATExtratoESCPOS extrato;
    TCFe venda;
    TCFeCanc canc;
};

// Compares the tagged lines handed to the printer, before they become bytes. The foreign
// separators are active, so amounts on paper must keep the comma while the one in the QR content
// keeps the point.
TEST_F(ExtratoESCPOS, CompleteSaleLines)
{
    OutroLocal local;
    extrato.ImprimirExtrato(&venda);
    const QString qr = u"<qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error><qrcode>"_s
                       + u"35150811222333000181599000040190001681234561|20150811134512|129.44|11144477735|"_s
                       + QString(344, u'Q') + u"</qrcode>"_s;
    // The amounts agree with each other: the items add up to 9,00 + 61,94 + 10,00 + 50,00 =
    // 130,94, the discounts are 0,50 + 1,25 = 1,75, and with the surcharge of 0,25 the total is
    // 129,44. The payments of 131,44 less the change of 2,00 give the same figure.
    const QStringList esperado = {
        u"</zera></ce></logo>"_s,
        u"<n>ALEGRIA</n>"_s,
        u"<c>BUFFET ALEGRIA LTDA"_s,
        u"RUA DAS FLORES 7  CENTRO-SAO PAULO-01001-000"_s,
        u"</ce><c>CNPJ:12.345.678/0001-95 IE:111.111.111.111 IM:123123"_s,
        u"</linha_simples>"_s,
        u"</fn></ce><n>Extrato No. 000168"_s,
        u"CUPOM FISCAL ELETRÔNICO - SAT</n>"_s,
        u"</linha_simples>"_s,
        u"</ae><c>CPF/CNPJ do Consumidor: 111.444.777-35"_s,
        u"Razão Social/Nome: MARIA DA SILVA"_s,
        u"</ae><c></linha_simples>"_s,
        u"#   COD   DESC   QTD   UN   VL UN R$    (VLTR R$)*    VL ITEM R$"_s,
        u"</linha_simples>"_s,
        u"</ae><c>001 001 REFRIGERANTE LATA               2 UN X 4,500 (1,23) 9,00"_s,
        u"</ae><c>002 GAS01 GASOLINA COMUM                 10,5000 L X 5,899 61,94"_s,
        u"</ae><c>003 003 BOLO DE CHOCOLATE                    1 KG X 10,000 10,00"_s,
        u"</ae><c>desconto           -0,50                                    9,50"_s,
        u"</ae><c>acréscimo           +0,25                                   9,75"_s,
        u"</ae><c>004 SRV DECORACAO DA FESTA                   1 UN X 50,000 50,00"_s,
        u"Dedução para ISSQN                                         -5,00"_s,
        u"Base de cálculo ISSQN                                      45,00"_s,
        u"<c>Subtotal                                                  130,94"_s,
        u"<c>Descontos                                                  -1,75"_s,
        u"<c>Acréscimos                                                 +0,25"_s,
        u"</ae></fn><e>TOTAL R$          129,44</e>"_s,
        u"<c>Dinheiro                                                   50,00"_s,
        u"<c>Cartão de Crédito                                          81,44"_s,
        u"<c>Troco R$                                                    2,00"_s,
        u"<c> "_s,
        u"<c>ICMS a ser recolhido conforme LC 123/2006 - Simples Nacional"_s,
        u"<c>xCampo1-texto1"_s,
        u"</fn></linha_simples>"_s,
        u"DADOS PARA ENTREGA"_s,
        u"<c>RUA B 10  VILA SAO PAULO"_s,
        u"MARIA DA SILVA"_s,
        u"</fn></linha_simples>"_s,
        u"OBSERVAÇÕES DO CONTRIBUINTE"_s,
        u"<c>Obrigado  pela preferencia\nvolte sempre"_s,
        u"<c>*Valor aproximado dos tributos do item"_s,
        u"<c>Valor aproximado dos tributos deste cupom R$             <n>5,00"_s,
        u"</n>(conforme Lei Fed. 12.741/2012)"_s,
        u"</fn></linha_simples>"_s,
        u"</ce>SAT No. <n>900004019</n>"_s,
        u"11/08/2015 13:45:12"_s,
        u"<c>3515 0811 2223 3300 0181 5990 0004 0190 0016 8123 4561</fn>"_s,
        u"<code128c>35150811222333000181599000040190001681234561</code128c>"_s,
        qr,
        u"</ce><c>Consulte o QR Code pelo aplicativo  \"De olho na nota\",\ndisponível na AppStore (Apple) e PlayStore (Android)"_s,
        u"</linha_simples>"_s,
        u"</ce><c>Projeto ZUZu"_s,
        u"</ce><c>korva.com.br"_s,
        u"</zera>"_s,
        u"</pular_linhas>"_s,
    };
    EXPECT_EQ(impressora.UltimasLinhas(), esperado);
    // The receipt's own buffer must be empty after printing, or the next receipt would begin with
    // the lines of this one.
    EXPECT_TRUE(extrato.Linhas().isEmpty());
    // Each one-line item fills the condensed width exactly.
    for (const QString& l : impressora.UltimasLinhas())
        if (l.startsWith(u"</ae><c>00"_s))
            EXPECT_EQ(l.size() - 8, impressora.ColunasFonteCondensada) << qPrintable(l);
}

// In this layout the code and description take one line and the quantity, price and amount the
// next. The EAN takes the place of the own code, and the item's discount and surcharge lines are
// switched off.
TEST_F(ExtratoESCPOS, TwoLineItemsEanAndOptions)
{
    extrato.ImprimeEmUmaLinha = false;
    extrato.ImprimeDescAcrescItem = false;
    extrato.UsaCodigoEanImpressao = true;
    venda.Det.Items(1).Prod.cEAN = u"  "_s;
    extrato.ImprimirExtrato(&venda);
    const QStringList l = impressora.UltimasLinhas();
    const int i = int(l.indexOf(u"</ae><c>001 7891234567895 REFRIGERANTE LATA"_s));
    // A missing line gives -1, and the test has to stop here before i + 1 is used as an index.
    ASSERT_GE(i, 0);
    EXPECT_EQ(l.at(i + 1), u"</ae><c>2               UN     X 4,500                       (1,23) 9,00"_s);
    EXPECT_TRUE(l.contains(u"</ae><c>002 GAS01 GASOLINA COMUM"_s));  // an empty EAN keeps the own code
    // The search is case-sensitive and aims at the item lines, which begin in lower case. The
    // totals "Descontos" and "Acréscimos" have a capital and do not match.
    for (const QString& x : l)
        EXPECT_FALSE(x.contains(u"desconto"_s) || x.contains(u"acréscimo"_s)) << qPrintable(x);
}

TEST_F(ExtratoESCPOS, SummarisedCancellationAndTestEnvironment)
{
    extrato.ImprimirExtratoResumido(&venda);
    QStringList l = impressora.UltimasLinhas();
    // The summary leaves out the items and what depends on them, including the note that explains
    // the asterisk in the item header. The tax amount of the whole receipt stays.
    for (const QString& x : l) {
        EXPECT_FALSE(x.startsWith(u"</ae><c>00"_s) || x.contains(u"Subtotal"_s) || x.contains(u"Descontos"_s)
                     || x.contains(u"*Valor aproximado dos tributos do item"_s))
            << qPrintable(x);
    }
    EXPECT_TRUE(l.contains(u"<c>Valor aproximado dos tributos deste cupom R$             <n>5,00"_s));
    EXPECT_TRUE(l.contains(u"DADOS PARA ENTREGA"_s));
    EXPECT_TRUE(l.contains(u"</ce><c>Projeto ZUZu"_s));

    // The environment is read from the sale when printing, so changing it here affects the next
    // job: its number prints as zeros and a test banner follows the title.
    venda.ide.tpAmb = taHomologacao;
    extrato.ImprimirExtratoCancelamento(&venda, &canc);
    l = impressora.UltimasLinhas();
    const QString maiores(48, u'>');
    const QStringList inicio = {u"</fn></ce><n>Extrato No. 000000"_s, u"CUPOM FISCAL ELETRÔNICO - SAT</n>"_s, u" "_s,
                                u" = T E S T E ="_s, u" "_s, maiores, maiores, maiores};
    // The first six lines are the issuer's heading and its rule, the same as in a sale, so the
    // number stands at index 6. The rows of the banner are as wide as the 48 columns.
    EXPECT_EQ(l.mid(6, 8), inicio);
    const int vendida = int(l.indexOf(u"</ce><n>DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO</n>"_s));
    const int cancelada = int(l.indexOf(u"</ce><n>DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO</n>"_s));
    ASSERT_GT(vendida, 0);
    ASSERT_GT(cancelada, vendida);
    // The sale's key, bar code and QR code first, then the cancellation's (always one bar code).
    EXPECT_EQ(l.mid(vendida + 1, 4), (QStringList{u"</ce>SAT No. <n>900004019</n>"_s, u"11/08/2015 13:45:12"_s,
                                                   u"<c>3515 0811 2223 3300 0181 5990 0004 0190 0016 8123 4561</fn>"_s,
                                                   u"<code128c>35150811222333000181599000040190001681234561</code128c>"_s}));
    EXPECT_TRUE(l.at(vendida + 5).contains(u"|20150811134512|129.44|11144477735|QQQ"_s));
    // The cancellation has no consumer filled in, so its QR content has an empty fourth field
    // between the amount and the signature.
    EXPECT_EQ(l.mid(cancelada + 1, 5),
              (QStringList{u"</ce>SAT No. <n>900004019</n>"_s, u"11/08/2015 14:00:01"_s,
                           u"<c>3515 0811 2223 3300 0181 5990 0004 0190 0016 9123 4568</fn>"_s,
                           u"<code128c>35150811222333000181599000040190001691234568</code128c>"_s,
                           u"<qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error><qrcode>"
                           "35150811222333000181599000040190001691234568|20150811140001|129.44||CANCQR</qrcode>"_s}));
    EXPECT_EQ(l.last(), u"</pular_linhas>"_s);
    EXPECT_FALSE(l.contains(u"</ce><c>Projeto ZUZu"_s));
    EXPECT_FALSE(l.contains(u"DADOS PARA ENTREGA"_s));
    // One closing tag shows that UltimasLinhas holds just the last job; the summary printed before
    // it is gone.
    EXPECT_EQ(l.filter(u"</pular_linhas>"_s).size(), 1);
}

// The bytes that reach the port.
TEST_F(ExtratoESCPOS, BytesOnThePort)
{
    const QByteArray gs = QByteArray(1, 0x1D);
    // In subset C a pair of digits becomes one byte with the value of that pair, so "35" is the
    // byte 35. The 44 digits of the key make 22 bytes, 24 with the marker in front.
    const QByteArray chaveC = [] {
        QByteArray b("{C");
        const QString d = u"35150811222333000181599000040190001681234561"_s;
        for (int i = 0; i < d.size(); i += 2)
            b.append(char(d.mid(i, 2).toInt()));
        return b;
    }();
    // A letter outside ASCII makes the length in bytes differ from the length in characters, so a
    // count taken before the conversion to UTF-8 would show up as a wrong length.
    venda.ide.assinaturaQRCODE = u"assinatura-ç"_s;
    const QByteArray conteudo = extrato.CalcularConteudoQRCode(venda.infCFe.ID, venda.ide.dhEmi, 129.44,
                                                               venda.Dest.CNPJCPF, venda.ide.assinaturaQRCODE).toUtf8();
    extrato.ImprimirExtrato(&venda);
    QByteArray b = Bytes();
    // The length in the command also covers the three bytes "1P0" ahead of the content, and it is
    // sent low byte first.
    const int n = int(conteudo.size()) + 3;
    EXPECT_TRUE(b.contains(gs + "(k" + char(n & 0xFF) + char(n >> 8) + "1P0" + conteudo + gs + "(k\x03\x00" "1Q0"));
    // 48 columns: the whole key as one subset C code; no cut without CortaPapel.
    EXPECT_TRUE(b.contains(gs + "k" + char(73) + char(chaveC.size()) + chaveC));
    EXPECT_FALSE(b.contains(gs + "V"));
    // The literal is split after \xE9 because the d that follows is itself a hexadecimal digit and
    // would be read as part of the escape. Text goes out in one byte per letter, unlike the UTF-8
    // of the QR content.
    EXPECT_TRUE(b.contains(QByteArray("Cart\xE3o de Cr\xE9" "dito")));  // Windows-1252 text

    // 42 columns: two halves of 22 digits; the cut under CortaPapel; two copies.
    QFile(arquivo).resize(0);
    impressora.SetColunas(42);
    impressora.CortaPapel = true;
    extrato.SetNumCopias(2);
    extrato.ImprimirExtrato(&venda);
    b = Bytes();
    // The first 13 bytes are the marker and 11 bytes of digits. The second half is a bar code by
    // itself, so it needs its own marker before the remaining 11 bytes.
    const QByteArray metade1 = chaveC.left(2 + 11), metade2 = "{C" + chaveC.mid(13);
    EXPECT_TRUE(b.contains(gs + "k" + char(73) + char(13) + metade1 + "\n"));
    EXPECT_TRUE(b.contains(gs + "k" + char(73) + char(13) + metade2));
    EXPECT_EQ(b.count(gs + "V" + char(0)), 2);
    // Two equal halves show that the second copy repeats the first byte for byte, cut included,
    // with nothing extra before, between or after them.
    const QByteArray uma = b.left(b.size() / 2);
    EXPECT_EQ(b, uma + uma);

    // rNao: halves whatever the width.
    QFile(arquivo).resize(0);
    // Back at 48 columns, where the whole key went out as one code above, so the halves expected
    // below can come only from the option.
    impressora.SetColunas(48);
    extrato.SetNumCopias(1);
    extrato.ImprimeChaveEmUmaLinha = rNao;
    extrato.ImprimirExtrato(&venda);
    EXPECT_TRUE(Bytes().contains(gs + "k" + char(73) + char(13) + metade2));
}

// A model without commands must leave neither tags nor escape bytes in the output. The second part
// covers the receipt without a printer and a printer that is destroyed first.
TEST_F(ExtratoESCPOS, PlainTextPrinterAndMissingPrinter)
{
    impressora.SetModelo(ppTexto);
    extrato.ImprimirExtrato(&venda);
    const QByteArray b = Bytes();
    EXPECT_FALSE(b.contains('<'));
    EXPECT_FALSE(b.contains('\x1B'));
    // No subset C on plain text: the key's halves as text.
    EXPECT_TRUE(b.contains("3515081122233300018159\n9000040190001681234561\n"));
    // The time without separators occurs just inside the QR content; the printed date has slashes
    // and colons, so its absence shows that the content was left out.
    EXPECT_FALSE(b.contains("|20150811134512|"));                                  // no QR content

    TZUZuSATExtratoESCPOS sem;
    try {
        sem.ImprimirExtrato(&venda);
        ADD_FAILURE();
    } catch (const EKorva& e) {
        EXPECT_EQ(e.message(), u"Componente PosPrinter não associado"_s);
    }
    {
        // The printer dies at the end of this block, before the receipt, and the receipt must drop
        // its pointer by itself.
        TZUZuPosPrinter breve;
        sem.SetPosPrinter(&breve);
    }
    EXPECT_EQ(sem.PosPrinter(), nullptr);
}

// The receipt is returned as text, without tags or QR content, and nothing goes to the port. The
// option for the QR code must read true again afterwards, or later receipts would lose it.
TEST_F(ExtratoESCPOS, FiscalTextForTheMFe)
{
    const QString texto = extrato.GerarImpressaoFiscalMFe(&venda);
    EXPECT_TRUE(extrato.ImprimeQRCode);
    EXPECT_FALSE(texto.contains(u'<'));
    EXPECT_FALSE(texto.contains(u"20150811134512"_s));
    EXPECT_TRUE(texto.contains(u"CNPJ:12.345.678/0001-95 IE:111.111.111.111 IM:123123"_s));
    EXPECT_TRUE(texto.contains(u"\nSAT No. 900004019\n"_s));
    EXPECT_TRUE(Bytes().isEmpty());  // the printer is not touched

    // A sale with nothing loaded is refused with the SAT's own error type.
    TCFe vazio;
    try {
        extrato.GerarImpressaoFiscalMFe(&vazio);
        ADD_FAILURE();
    } catch (const EZUZuSATErro& e) {
        EXPECT_EQ(e.message(), u"Nenhum CFe carregado na memória"_s);
    }
    // Checked again after the exception: the option has to survive the failed call too.
    EXPECT_TRUE(extrato.ImprimeQRCode);
}

// The SAT component prints its loaded sale through the linked receipt.
TEST_F(ExtratoESCPOS, ThroughTheSATComponent)
{
    // Declared in the test, so it is destroyed before the fixture's receipt, which is the later
    // one to go.
    TZUZuSAT sat;
    sat.SetExtrato(&extrato);
    EXPECT_EQ(extrato.ZUZuSAT(), &sat);
    // The sale is filled in after the link is made; the receipt takes the component's document
    // when it prints.
    cfe_teste::PreencheVenda(sat.CFe());
    sat.ImprimirExtrato();
    EXPECT_EQ(extrato.CFe(), &sat.CFe());
    EXPECT_TRUE(Bytes().contains("ALEGRIA"));
}

}  // namespace

namespace {

// The summary line by line at the smaller width: heading, consumer, total and payments follow each
// other without items or subtotals, and the notes, key and footer come after. The paper cut
// replaces the line feed at the end.
TEST_F(ExtratoESCPOS, SummarisedLinesAt42Columns)
{
    impressora.SetColunas(42);
    impressora.CortaPapel = true;
    extrato.ImprimirExtratoResumido(&venda);
    // The QR content does not depend on the width or the layout; it is the same as on the complete
    // receipt.
    const QString qr = u"<qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error><qrcode>"_s
                       + u"35150811222333000181599000040190001681234561|20150811134512|129.44|11144477735|"_s
                       + QString(344, u'Q') + u"</qrcode>"_s;
    // 56 condensed columns: the grouped key fits; the bar code goes in halves; the paper is cut.
    const QStringList esperado = {
        u"</zera></ce></logo>"_s,
        u"<n>ALEGRIA</n>"_s,
        u"<c>BUFFET ALEGRIA LTDA"_s,
        u"RUA DAS FLORES 7  CENTRO-SAO PAULO-01001-000"_s,
        u"</ce><c>CNPJ:12.345.678/0001-95 IE:111.111.111.111 IM:123123"_s,
        u"</linha_simples>"_s,
        u"</fn></ce><n>Extrato No. 000168"_s,
        u"CUPOM FISCAL ELETRÔNICO - SAT</n>"_s,
        u"</linha_simples>"_s,
        u"</ae><c>CPF/CNPJ do Consumidor: 111.444.777-35"_s,
        u"Razão Social/Nome: MARIA DA SILVA"_s,
        u"</ae></fn><e>TOTAL R$       129,44</e>"_s,
        u"<c>Dinheiro                                           50,00"_s,
        u"<c>Cartão de Crédito                                  81,44"_s,
        u"<c>Troco R$                                            2,00"_s,
        u"<c> "_s,
        u"<c>ICMS a ser recolhido conforme LC 123/2006 - Simples Nacional"_s,
        u"<c>xCampo1-texto1"_s,
        u"</fn></linha_simples>"_s,
        u"DADOS PARA ENTREGA"_s,
        u"<c>RUA B 10  VILA SAO PAULO"_s,
        u"MARIA DA SILVA"_s,
        u"</fn></linha_simples>"_s,
        u"OBSERVAÇÕES DO CONTRIBUINTE"_s,
        u"<c>Obrigado  pela preferencia\nvolte sempre"_s,
        u"<c>Valor aproximado dos tributos deste cupom R$     <n>5,00"_s,
        u"</n>(conforme Lei Fed. 12.741/2012)"_s,
        u"</fn></linha_simples>"_s,
        u"</ce>SAT No. <n>900004019</n>"_s,
        u"11/08/2015 13:45:12"_s,
        u"<c>3515 0811 2223 3300 0181 5990 0004 0190 0016 8123 4561</fn>"_s,
        u"<code128c>3515081122233300018159</code128c>"_s,
        u"<code128c>9000040190001681234561</code128c>"_s,
        qr,
        u"</ce><c>Consulte o QR Code pelo aplicativo  \"De olho na nota\",\ndisponível na AppStore (Apple) e PlayStore (Android)"_s,
        u"</linha_simples>"_s,
        u"</ce><c>Projeto ZUZu"_s,
        u"</ce><c>korva.com.br"_s,
        u"</zera>"_s,
        u"</corte_total>"_s,
    };
    // Three widths meet in this list: the total fills 21 expanded columns, half of 42; the
    // payments fill 56 condensed ones; and the key in eleven groups of four takes 44 digits and 10
    // blanks, 54 in all.
    EXPECT_EQ(impressora.UltimasLinhas(), esperado);
}

}  // namespace
