// Printed slips: the PDF holds the digitable line and a bar code that reads back.
#include <gtest/gtest.h>

#include "platform/Screenshot.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/printing/SlipValues.h"
#include "bankslips/printing/ZUZuBoletoFCFortes.h"

namespace {

// Checks printed bank slips from the title's data through to the finished output: the PDF's text
// and bar code, page counts, preview window, e-mail attachment and the positions of items in the
// report. Most tests build an Impressao, which ties a slip component to a printing class and a
// temporary folder, then change a title or setting and print or render. Its bank layout returns
// this constant as the bar code, so results can be compared with fixed text. The program folder is
// static state shared by the printing classes, so whoever sets it must clear it again.
const QString kBarras = QStringLiteral("34193964200000123451570000123400543210987654");
// The same 44 digits rearranged: bank, currency and the first five digits of the free field, then
// the rest of that field in two groups of ten, each group closed by its modulo 10 digit. The lone
// 3 is the bar code's fifth digit, and 96420000012345 is due-date factor 9642 (01/03/2024)
// followed by 12345 cents, which agrees with the titles made below.
const QString kLinha = QStringLiteral("34191.57007 00123.400541 32109.876543 3 96420000012345");

// Turns the expected refusal into text that can be compared. The marker "<nada>" means nothing was
// thrown, so a missing refusal fails with a readable difference; exceptions of other types pass
// through and fail the test.
QString Msg(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUZuBoletoException& e) {
        return e.message();
    }
    return QStringLiteral("<nada>");
}

// A layout whose slips carry a known bar code.
class LayoutComBarras : public TZUZuBancoClass {
public:
    // The number and digit come out as "341-7" in the bank code box, and the name appears in the
    // progress window's title, so tests further down depend on these three values.
    explicit LayoutComBarras(TZUZuBanco* owner) : TZUZuBancoClass(owner)
    {
        fpNumero = 341;
        fpDigito = 7;
        fpNome = QStringLiteral("Banco Itau");
    }
    // The title is ignored: every slip carries the same bar code whatever its value or due date.
    // Tests that need the code to follow the title must use a real layout.
    QString MontarCodigoBarras(TZUZuTitulo*) override { return kBarras; }
    QString MontarCampoCodigoCedente(TZUZuTitulo*) override { return QStringLiteral("1234/12345-6"); }
};

// A payee with the given number of titles, ready to print. Titles are numbered from 1 (NF1, NF2),
// and each has an interest amount, so each also gets one standard instruction line.
struct Impressao {
    TZUZuBoleto boleto;
    TZUZuBoletoFCFortes fc;
    QTemporaryDir dir;

    explicit Impressao(int titulos = 1)
    {
        boleto.Banco()->setTipoCobranca(cobItau);
        // Installed after the collection type is set, because setting the type chooses the layout:
        // the values test later switches to cobSicred and gets that bank's code instead of this
        // one.
        boleto.Banco()->InstalarBancoClass(std::make_unique<LayoutComBarras>(boleto.Banco()));
        TZUZuCedente* c = boleto.Cedente();
        c->Nome = QStringLiteral("Buffet Alegria");
        c->setCNPJCPF(QStringLiteral("11222333000181"));
        c->setConta(QStringLiteral("12345"));
        c->ContaDigito = QStringLiteral("6");
        c->setAgencia(QStringLiteral("1234"));
        c->AgenciaDigito = QStringLiteral("0");
        for (int i = 1; i <= titulos; ++i) {
            TZUZuTitulo* t = boleto.CriarTituloNaLista();
            t->NumeroDocumento = QStringLiteral("NF%1").arg(i);
            t->setVencimento(QDate(2024, 3, 1));
            t->ValorDocumento = Money::parse(QStringLiteral("123.45"));
            t->Sacado.NomeSacado = QStringLiteral("Maria da Silva");
            t->ValorMoraJuros = Money::parse(QStringLiteral("1.50"));
        }
        fc.setZUZuBoleto(&boleto);
        fc.SoftwareHouse = QStringLiteral("KORVA");
        // File names without a folder are resolved against this one, so a test that gives no name
        // still writes inside the temporary folder.
        TZUZuBoletoFCClass::setPastaPrograma(dir.path());
    }
    // The destructor body runs before the members are destroyed, so the shared folder setting is
    // cleared before the temporary directory it names is removed.
    ~Impressao() { TZUZuBoletoFCClass::setPastaPrograma(QString()); }
};

// Returns what the program wrote to standard output. A program that cannot start or takes over 60
// seconds gives an empty string, which then fails the caller's comparison.
QString Rodar(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(Impressao, PdfHoldsTheDigitableLineAndABarCodeThatReadsBack)
{
    // The round trip needs three external programs, so the test is skipped, not failed, on a
    // machine that lacks one of them.
    for (const QString& programa : {QStringLiteral("pdftotext"), QStringLiteral("pdftoppm"), QStringLiteral("zbarimg")})
        if (QStandardPaths::findExecutable(programa).isEmpty())
            GTEST_SKIP() << programa.toStdString() << " não instalado";

    for (TZUZuBolLayOut layout : {lPadrao, lCarne, lReciboTopo}) {
        Impressao imp;
        imp.fc.LayOut = layout;
        imp.fc.setNomeArquivo(imp.dir.filePath(QStringLiteral("slip.pdf")));
        imp.boleto.GerarPDF();
        const QString pdf = imp.dir.filePath(QStringLiteral("slip.pdf"));
        ASSERT_TRUE(QFile::exists(pdf)) << int(layout);
        // KORVA_SLIP_PDF_DIR keeps a copy of each printed slip for a look at the pages.
        if (const QString copia = qEnvironmentVariable("KORVA_SLIP_PDF_DIR"); !copia.isEmpty())
            QFile::copy(pdf, copia + QStringLiteral("/slip-%1.pdf").arg(int(layout)));

        // The final "-" sends the text to standard output, where Rodar picks it up; "-raw" keeps
        // the order of the page content, so the digitable line stays in one piece.
        const QString texto = Rodar(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(texto.contains(kLinha)) << int(layout) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Cobrar juros de R$ 1,50 por dia de atraso"))) << int(layout);

        const QString png = imp.dir.filePath(QStringLiteral("pagina"));
        // With "-singlefile" the image is named pagina.png with no page number added, which is the
        // name the bar code reader is given next. The 300 dpi keep the narrow bars distinct enough
        // to be read.
        Rodar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                           QStringLiteral("-singlefile"), pdf, png});
        const QString lido = Rodar(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"),
                                                               png + QStringLiteral(".png")});
        // The reader ends its output with a line break, hence the trim; "--raw" leaves out the
        // name of the code type, so only the digits remain.
        EXPECT_EQ(lido.trimmed(), kBarras) << int(layout);
    }
}

TEST(Impressao, ValuesSharedByTheLayouts)
{
    Impressao imp;
    TZUZuTitulo* t = imp.boleto.ListadeBoletos()[0];
    t->Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista");
    t->Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("52998224725");
    t->Aceite = atSim;
    // With no processing date, "dataProcessamento" falls back to today while
    // "dataProcessamentoSempre" stays empty. The two keys must not be swapped in a layout.
    t->DataProcessamento = QDate();
    SlipValues v = CalcularValoresBoleto(&imp.boleto, t);
    EXPECT_EQ(v.linhas(QStringLiteral("codigoBanco")).value(0), QStringLiteral("341-7"));
    EXPECT_EQ(v.linhaDigitavel, kLinha);
    EXPECT_EQ(v.linhas(QStringLiteral("beneficiario")).value(0),
              QStringLiteral("Buffet Alegria - CNPJ: 11.222.333/0001-81"));
    EXPECT_EQ(v.linhas(QStringLiteral("avalistaLinha")).value(0), QStringLiteral("Avalista - CPF:  52998224725"));
    EXPECT_EQ(v.linhas(QStringLiteral("aceite")).value(0), QStringLiteral("S"));
    EXPECT_EQ(v.linhas(QStringLiteral("moeda")).value(0), QStringLiteral("R$"));
    EXPECT_EQ(v.linhas(QStringLiteral("valor")).value(0), QStringLiteral("123,45"));
    EXPECT_EQ(v.linhas(QStringLiteral("dataProcessamento")).value(0), ZUZu::FormatDate(QDate::currentDate()));
    // An unset date prints nothing, never day zero of the date count (30/12/1899).
    EXPECT_TRUE(v.linhas(QStringLiteral("dataProcessamentoSempre")).value(0).isEmpty());

    // The values are a snapshot, so they are worked out again after each change to the title. A
    // zero amount leaves "valor" blank but gives "0,00" under "valorSempre"; a missing due date is
    // blank under both of its keys.
    t->setVencimento(QDate());
    t->ValorDocumento = Money();
    v = CalcularValoresBoleto(&imp.boleto, t);
    EXPECT_TRUE(v.linhas(QStringLiteral("vencimento")).value(0).isEmpty());
    EXPECT_TRUE(v.linhas(QStringLiteral("vencimentoSempre")).value(0).isEmpty());
    t->DataDocumento = QDate();
    v = CalcularValoresBoleto(&imp.boleto, t);
    EXPECT_TRUE(v.linhas(QStringLiteral("dataDocumento")).value(0).isEmpty());
    EXPECT_TRUE(v.linhas(QStringLiteral("valor")).value(0).isEmpty());
    EXPECT_EQ(v.linhas(QStringLiteral("valorSempre")).value(0), QStringLiteral("0,00"));

    // Changing the type also drops the fixed bar code layout, so from here on the code is really
    // composed from the title. A check digit of 10 has to be printed as the single character X.
    imp.boleto.Banco()->setTipoCobranca(cobSicred);  // check digit 10
    t->setNossoNumero(QStringLiteral("123"));  // the Sicredi bar code is built from it
    v = CalcularValoresBoleto(&imp.boleto, t);
    EXPECT_EQ(v.linhas(QStringLiteral("codigoBanco")).value(0), QStringLiteral("748-X"));
}

TEST(Impressao, PagesPerLayout)
{
    // Each case is layout, titles, expected pages. The booklet and the receipt on top put two
    // titles on a page, so three titles need two pages; the standard layout uses one page per
    // title.
    struct Case { TZUZuBolLayOut layout; int titulos; int paginas; } cases[] = {
        {lPadrao, 2, 2}, {lFatura, 1, 1}, {lPadraoEntrega, 1, 2}, {lPadraoEntrega2, 2, 3},
        {lCarne, 2, 1}, {lCarne, 3, 2}, {lReciboTopo, 2, 1}, {lReciboTopo, 3, 2},
    };
    for (const auto& c : cases) {
        Impressao imp(c.titulos);
        imp.fc.LayOut = c.layout;
        EXPECT_EQ(imp.fc.RenderizarPaginas(30).size(), c.paginas) << int(c.layout) << " " << c.titulos;
    }
}

TEST(Impressao, EntryPointsCheckAndFileSettingsAreRestored)
{
    {
        // The checks run in a set order, and each step here supplies what the previous message
        // asked for. Through the slip component, printing asks for the bank first and the PDF for
        // the payee's name; the printing class called directly gets as far as the empty list.
        TZUZuBoleto b;
        EXPECT_EQ(Msg([&] { b.Imprimir(); }), QStringLiteral("Nenhum componente \"ZUZuBoletoFC\" associado"));
        EXPECT_EQ(Msg([&] { b.GerarPDF(); }), QStringLiteral("Nenhum componente \"ZUZuBoletoFC\" associado"));
        TZUZuBoletoFCFortes fc;
        b.setZUZuBoletoFC(&fc);
        EXPECT_EQ(Msg([&] { b.Imprimir(); }), QStringLiteral("Banco não definido, impossivel listar boleto"));
        EXPECT_EQ(Msg([&] { b.GerarPDF(); }), QStringLiteral("Nome do cedente não informado"));
        EXPECT_EQ(Msg([&] { fc.Imprimir(); }), QStringLiteral("Lista de Boletos está vazia"));
        TZUZuBoletoFCFortes solto;
        EXPECT_EQ(Msg([&] { solto.Imprimir(); }), QStringLiteral("Componente não está associado a ZUZuBoleto"));
    }
    Impressao imp;
    // Values unlike those a PDF run needs, so that the checks below would notice if GerarPDF left
    // its own filter or printer name behind.
    imp.fc.PrinterName = QStringLiteral("Laser");
    imp.fc.Filtro = fiHTML;
    imp.boleto.GerarPDF();  // empty name: boleto.pdf in the program's folder
    EXPECT_EQ(imp.fc.NomeArquivo(), imp.dir.path() + QStringLiteral("/boleto.pdf"));
    EXPECT_TRUE(QFile::exists(imp.dir.filePath(QStringLiteral("boleto.pdf"))));
    EXPECT_EQ(imp.fc.Filtro, fiHTML);
    EXPECT_TRUE(imp.fc.MostrarPreview);
    EXPECT_TRUE(imp.fc.MostrarSetup);
    EXPECT_EQ(imp.fc.PrinterName, QStringLiteral("Laser"));

    // Restored after a failed print as well.
    imp.boleto.Cedente()->Nome.clear();
    imp.fc.setNomeArquivo(QStringLiteral("x.pdf"));
    TZUZuBoletoFCFortes::setVisualizador({});
    imp.boleto.ListadeBoletos().Clear();
    // The emptied list makes the run throw, so the caller's settings must be put back on the
    // exception path too, not only after a normal return.
    EXPECT_THROW(imp.fc.GerarPDF(), EZUZuBoletoException);
    EXPECT_EQ(imp.fc.Filtro, fiHTML);
    EXPECT_EQ(imp.fc.PrinterName, QStringLiteral("Laser"));
}

TEST(Impressao, HtmlAndJpgFilters)
{
    Impressao imp;
    imp.fc.setNomeArquivo(imp.dir.filePath(QStringLiteral("b.html")));
    imp.boleto.GerarHTML();
    QFile f(imp.dir.filePath(QStringLiteral("b.html")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The page images are embedded in the HTML as base64 data, so the file can be moved without
    // companions.
    EXPECT_TRUE(f.readAll().contains("data:image/png;base64,"));

    imp.fc.setNomeArquivo(imp.dir.filePath(QStringLiteral("b.jpg")));
    imp.boleto.GerarJPG();
    EXPECT_FALSE(QFile::exists(imp.dir.filePath(QStringLiteral("b.jpg"))));
}

TEST(Impressao, PrinterSettingsRules)
{
    TZUZuBoletoFCClass fc;
    // This test does without Impressao, so it sets the shared program folder itself and clears it
    // in its last line; otherwise the path would leak into later tests.
    TZUZuBoletoFCClass::setPastaPrograma(QStringLiteral("/opt/korva"));
    // Outer blanks and the closing slash are both removed, so that joining with "/341.bmp" gives
    // exactly one separator.
    fc.setDirLogo(QStringLiteral(" /srv/logos/ "));
    EXPECT_EQ(fc.DirLogo(), QStringLiteral("/srv/logos"));
    TZUZuBoleto b;
    b.Banco()->setTipoCobranca(cobItau);
    fc.setZUZuBoleto(&b);
    EXPECT_EQ(fc.ArquivoLogo(), QStringLiteral("/srv/logos/341.bmp"));
    QImage logo;
    fc.CarregaLogo(logo, 341);
    EXPECT_TRUE(logo.isNull());
    int pedido = 0;
    // With no logo file to load, the image stayed null above; once a handler is set it is asked
    // for the logo by bank number.
    fc.OnObterLogo = [&](QImage& img, int numero) {
        pedido = numero;
        img = QImage(4, 4, QImage::Format_RGB32);
    };
    fc.CarregaLogo(logo, 341);
    EXPECT_EQ(pedido, 341);
    EXPECT_FALSE(logo.isNull());

    // Only a bare name gets the program folder in front. A name that already has a folder, even a
    // relative one, is kept as given.
    fc.setNomeArquivo(QStringLiteral("x.pdf"));
    EXPECT_EQ(fc.NomeArquivo(), QStringLiteral("/opt/korva/x.pdf"));
    fc.setNomeArquivo(QStringLiteral("saida/x.pdf"));
    EXPECT_EQ(fc.NomeArquivo(), QStringLiteral("saida/x.pdf"));
    fc.setNumCopias(0);
    EXPECT_EQ(fc.NumCopias(), 1);
    TZUZuBoletoFCClass semPasta;
    EXPECT_EQ(semPasta.DirLogo(), QStringLiteral("/opt/korva/Logos"));
    TZUZuBoletoFCClass::setPastaPrograma(QString());
}

#include <QApplication>
#include <QPushButton>
#include <QScreen>

#include "tests/support/ScriptedDialogs.h"

TEST(Impressao, PreviewOffersSavingAsPdf)
{
    Impressao imp;
    ScopedScriptedDialogs dialogs;
    const QString destino = imp.dir.filePath(QStringLiteral("salvo.pdf"));
    // The answer for the file chooser has to be queued before printing, because the chooser opens
    // during the click made inside the modal handler.
    dialogs->files.push_back(destino);
    QString tituloJanela;
    int paginas = 0;
    dialogs->onShowModal = [&](QDialog* d) {
        tituloJanela = d->windowTitle();
        // The preview shows each page in a label of its own, so counting labels counts pages;
        // adding another label to that window would change this number.
        paginas = int(d->findChildren<QLabel*>().size());
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Salvar PDF"))
                b->click();
        return int(QDialog::Rejected);
    };
    imp.boleto.Imprimir();  // MostrarPreview is on by default
    EXPECT_TRUE(tituloJanela.isEmpty());
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(QFile::exists(destino));
    // The window and the file chooser, and no error message.
    ASSERT_EQ(dialogs->shown.size(), 2u);
    EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("modal"));
    EXPECT_EQ(dialogs->shown[1].kind, QStringLiteral("file"));
}

// The preview fits the screen: its buttons are on it (the offscreen screen is smaller than
// an office's 1366 x 768; what counts is that nothing lies beyond what the screen shows).
TEST(Impressao, ThePreviewAndItsButtonsFitTheScreen)
{
    Impressao imp;
    ScopedScriptedDialogs dialogs;
    QSize tamanho;
    QStringList fora;
    QRect area;
    dialogs->onShowModal = [&](QDialog* d) {
        area = d->screen()->availableGeometry();
        // The window is really shown and its events processed before measuring, since sizes and
        // button positions are settled only once the layout has run.
        d->show();
        QApplication::processEvents();
        tamanho = d->size();
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->mapTo(d, QPoint(0, b->height())).y() > d->height() || b->isHidden()) fora << b->text();
        SaveScreenshot(d, QStringLiteral("boleto_previa"));
        d->hide();
        return int(QDialog::Rejected);
    };
    imp.boleto.Imprimir();
    // A default QSize is invalid, so this also fails when the preview never opened and the handler
    // never ran; the checks below would otherwise pass on empty data.
    ASSERT_TRUE(tamanho.isValid());
    EXPECT_LE(tamanho.width(), area.width());
    EXPECT_LE(tamanho.height(), area.height());
    EXPECT_TRUE(fora.isEmpty()) << fora.join('|').toStdString();
}

#include "platform/ZUZuMail.h"

namespace {

// Records what it is given and sends nothing. Clear leaves the attachments alone, as they have
// their own ClearAttachments, so reusing one object for two messages shows whether the sender
// clears both.
class MailDeTeste : public TZUZuMail {
public:
    QStringList para, copia, anexos;
    QString assunto, alternativo;
    QStringList corpo;
    int enviados = 0;
    void Clear() override { para.clear(); copia.clear(); corpo.clear(); }
    void AddAddress(const QString& e, const QString&) override { para << e; }
    void AddCC(const QString& e, const QString&) override { copia << e; }
    void setSubject(const QString& a) override { assunto = a; }
    void setBody(const QStringList& l) override { corpo = l; }
    void setAltBody(const QString& t) override { alternativo = t; }
    void ClearAttachments() override { anexos.clear(); }
    void AddAttachment(const QString& arquivo, const QString&, TZUZuMailDisposicao) override { anexos << arquivo; }
    void AddAttachmentStream(QIODevice*, const QString& nome, TZUZuMailDisposicao) override { anexos << nome; }
    void AddReplyTo(const QString&, const QString&) override {}
    void Send() override { ++enviados; }
};

}  // namespace

TEST(Impressao, EnviarEmailSendsTheSlipsAsPdf)
{
    Impressao imp;
    EXPECT_EQ(Msg([&] { imp.boleto.EnviarEmail(QStringLiteral("a@b.com"), QStringLiteral("x")); }),
              QStringLiteral("Componente ZUZuMail não associado"));
    MailDeTeste mail;
    imp.boleto.setMAIL(&mail);
    // Semicolon and comma both separate recipients, and the blank after the comma must not end up
    // in the address. The second pass reuses the mail object, so the single attachment also proves
    // that the first one was cleared.
    for (const QString& para : {QStringLiteral("a@b.com;c@d.com"), QStringLiteral("a@b.com, c@d.com")}) {
        const QStringList corpo{QStringLiteral("<b>Olá</b>")};
        const QStringList cc{QStringLiteral("e@f.com")};
        imp.boleto.EnviarEmail(para, QStringLiteral("Boletos"), &corpo, true, &cc);
        EXPECT_EQ(mail.para, (QStringList{QStringLiteral("a@b.com"), QStringLiteral("c@d.com")}));
        // The plain alternative is derived from the HTML body by taking the tags out.
        EXPECT_EQ(mail.alternativo, QStringLiteral("Olá"));
        EXPECT_EQ(mail.copia, QStringList{QStringLiteral("e@f.com")});
        ASSERT_EQ(mail.anexos.size(), 1);
        EXPECT_EQ(mail.anexos.first(), imp.dir.path() + QStringLiteral("/boleto.pdf"));
        EXPECT_TRUE(QFile::exists(mail.anexos.first()));
    }
    EXPECT_EQ(mail.enviados, 2);
    {
        // The mail object dies at the end of this block while still attached; the slip component
        // must then hold null, not a dangling pointer.
        MailDeTeste outro;
        imp.boleto.setMAIL(&outro);
    }
    EXPECT_EQ(imp.boleto.MAIL(), nullptr);
}

#include "bankslips/printing/SlipReport.h"

TEST(Impressao, EachTitleGetsItsOwnValuesInTheReportBands)
{
    Impressao imp(2);
    imp.boleto.ListadeBoletos()[1]->Sacado.NomeSacado = QStringLiteral("João Pereira");
    const ReportDocument doc = RenderizarBoletos(&imp.boleto, &imp.fc, SlipPageFor(lPadrao));
    ASSERT_EQ(doc.pageCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const QStringList textos = doc.pages[size_t(i)].texts();
        EXPECT_TRUE(textos.contains(kLinha)) << i;
        EXPECT_TRUE(textos.contains(QStringLiteral("NF%1").arg(i + 1))) << i;
        EXPECT_TRUE(textos.contains(i == 0 ? QStringLiteral("Maria da Silva") : QStringLiteral("João Pereira"))) << i;
        // A standard page holds a receipt and a compensation slip, but the bar code may appear on
        // it only once.
        int barras = 0;
        for (const ReportItem& it : doc.pages[size_t(i)].items)
            if (it.kind == ReportItem::Kind::Barcode) {
                ++barras;
                EXPECT_EQ(it.text, kBarras);
            }
        EXPECT_EQ(barras, 1) << i;
    }
}

namespace {

// The instruction lines of a title: its own messages and then the standard ones (interest,
// fine, protest), which come last.
QStringList Instrucoes(TZUZuBoleto& boleto, TZUZuTitulo* t)
{
    // Works on a copy, so the title's own messages do not grow each time the standard lines are
    // added.
    QStringList linhas = t->Mensagem;
    boleto.AdicionarMensagensPadroes(t, linhas);
    return linhas;
}

}  // namespace

TEST(Impressao, InstructionBoxesGrowWithTheirTextAndLoseNoLine)
{
    // Beyond 11 lines on the standard layout, 7 on the booklet and 6 on the receipt on top
    // the last lines (the fine, then the protest) used to be dropped.
    for (TZUZuBolLayOut layout : {lPadrao, lPadraoEntrega, lCarne, lReciboTopo}) {
        // With the interest and the fine, 5 own lines make 7, which already passes the receipt's
        // 6; 14 and 24 exceed the limits of all the layouts tried.
        for (int proprias : {5, 14, 24}) {
            Impressao imp(2);
            for (int n = 0; n < imp.boleto.ListadeBoletos().Count(); ++n) {
                TZUZuTitulo* t = imp.boleto.ListadeBoletos()[n];
                for (int i = 1; i <= proprias; ++i)
                    t->Mensagem << QStringLiteral("Instrução própria número %1 do boleto").arg(i);
                // The fixed-value flag makes the 3 an amount, printed as R$ 3,00; as a percentage
                // of 123.45 it would be about 3.70.
                t->PercentualMulta = 3;
                t->MultaValorFixo = true;
            }
            const QStringList linhas = Instrucoes(imp.boleto, imp.boleto.ListadeBoletos()[0]);
            ASSERT_TRUE(linhas.contains(QStringLiteral("Cobrar Multa de R$ 3,00 após o vencimento."))) << linhas.join('|').toStdString();
            const SlipPage pagina = SlipPageFor(layout);
            const ReportDocument doc = RenderizarBoletos(&imp.boleto, &imp.fc, pagina);
            // Item positions are in units of 1/96 inch: an A4 page is 297 mm, or 297 * 96 / 25.4 =
            // about 1123, and the margins are converted from millimetres in the same way.
            const double alturaPagina = 1123 - (pagina.margensMm.top() + pagina.margensMm.bottom()) * 96 / 25.4;
            QStringList impressos;
            for (const ReportPage& p : doc.pages) {
                impressos << p.texts();
                // Nothing runs past the page's bottom margin.
                for (const ReportItem& it : p.items)
                    EXPECT_LE(it.rect.bottom(), pagina.margensMm.top() * 96 / 25.4 + alturaPagina + 1)
                        << int(layout) << " " << proprias << " " << it.name.toStdString();
            }
            // Each line on every slip of both titles: the receipt and the compensation slip
            // of the standard layouts, the one slip of the others.
            const int vezes = 2 * ((layout == lPadrao || layout == lPadraoEntrega) ? 2 : 1);
            for (const QString& l : linhas)
                EXPECT_EQ(impressos.count(l), vezes) << int(layout) << " " << proprias << " " << l.toStdString();
            // What lies below the box moves down with it: the bar code stays whole and below
            // the last instruction line.
            for (const ReportPage& p : doc.pages) {
                // Here -1 means not found on this page. Only pages with both the fine line and a
                // bar code are compared, using the lowest of each when two slips share a page.
                double ultimaLinha = -1;
                double barras = -1;
                for (const ReportItem& it : p.items) {
                    if (it.text == QStringLiteral("Cobrar Multa de R$ 3,00 após o vencimento."))
                        ultimaLinha = std::max(ultimaLinha, it.rect.bottom());
                    if (it.kind == ReportItem::Kind::Barcode)
                        barras = std::max(barras, it.rect.top());
                }
                if (ultimaLinha >= 0 && barras >= 0)
                    EXPECT_GT(barras, ultimaLinha) << int(layout) << " " << proprias;
            }
        }
    }
}

TEST(Impressao, InstructionsThatCannotFitAPageAreRefusedInWords)
{
    Impressao imp;
    TZUZuTitulo* t = imp.boleto.ListadeBoletos()[0];
    // 120 own lines plus the interest line give the 121 in the message. The maximum that ends the
    // message differs by layout, so only its beginning is compared.
    for (int i = 1; i <= 120; ++i)
        t->Mensagem << QStringLiteral("Instrução %1").arg(i);
    for (TZUZuBolLayOut layout : {lPadrao, lCarne, lReciboTopo}) {
        const QString msg = Msg([&] { RenderizarBoletos(&imp.boleto, &imp.fc, SlipPageFor(layout)); });
        EXPECT_TRUE(msg.startsWith(QStringLiteral("As instruções do boleto do documento \"NF1\" têm 121 linhas e não cabem "
                                                  "na página: cabem no máximo ")))
            << int(layout) << " " << msg.toStdString();
    }
}

TEST(Impressao, PageOfTheReceiptOnTopCutsWhereItsFirstSlipEnds)
{
    Impressao imp(2);
    // Only the first title gets extra lines, which makes the two slips differ in height; a cut
    // line at a fixed half of the page would then miss the end of the first slip.
    for (int i = 1; i <= 12; ++i)
        imp.boleto.ListadeBoletos()[0]->Mensagem << QStringLiteral("Linha %1").arg(i);
    const ReportDocument doc = RenderizarBoletos(&imp.boleto, &imp.fc, SlipPageFor(lReciboTopo));
    double pagina = -1;
    double banda = -1;
    for (const ReportItem& it : doc.pages[0].items) {
        if (it.name == QStringLiteral("RLCortePaginaLinha"))
            pagina = it.rect.top();
        if (it.name.startsWith(QStringLiteral("RLBand")) && it.name.contains(QStringLiteral("Corte"))
            && it.name.endsWith(QStringLiteral("Linha")) && banda < 0)
            banda = it.rect.top();
    }
    ASSERT_GT(pagina, 0);
    // Half a millimetre is 0.5 * 96 / 25.4 = about 1.9 units, just inside the tolerance of 2. If
    // no band line was found, banda is still -1 and the comparison fails.
    EXPECT_NEAR(pagina, banda, 2.0);  // the band draws its own half a millimetre above its bottom
}


TEST(Impressao, ProgressWindowOnlyWhenAsked)
{
    for (bool mostrar : {true, false}) {
        Impressao imp;
        ScopedScriptedDialogs dialogs;
        imp.fc.MostrarProgresso = mostrar;
        imp.fc.setNomeArquivo(imp.dir.filePath(QStringLiteral("slip.pdf")));
        imp.boleto.GerarPDF();
        if (mostrar) {
            // Shown and closed again, under the slips' title.
            ASSERT_EQ(dialogs->progress.size(), 2) << dialogs->progress.join('|').toStdString();
            EXPECT_TRUE(dialogs->progress[0].startsWith(QStringLiteral("shown:Boleto - Banco Itau")));
            // "shown:" has six characters, so mid(6) is the bare title, and the window closed must
            // be the one that was opened.
            EXPECT_EQ(dialogs->progress[1], QStringLiteral("closed:") + dialogs->progress[0].mid(6));
        } else
            EXPECT_TRUE(dialogs->progress.isEmpty()) << dialogs->progress.join('|').toStdString();
    }
}

TEST(Impressao, PaymentPlaceGrowsWithItsTextOnTheStandardLayout)
{
    Impressao imp;
    TZUZuTitulo* t = imp.boleto.ListadeBoletos()[0];
    const QStringList local = {QStringLiteral("Pagável em qualquer banco até o vencimento"),
                               QStringLiteral("Após o vencimento somente no banco emissor"), QStringLiteral("ou pela internet"),
                               QStringLiteral("ou nas lotéricas")};
    // Line breaks in the payment place become separate printed lines, four here, which is what
    // pushes the row below it down.
    t->LocalPagamento = local.join(QLatin1Char('\n'));
    const ReportDocument doc = RenderizarBoletos(&imp.boleto, &imp.fc, SlipPageFor(lPadrao));
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList textos = doc.pages[0].texts();
    for (const QString& l : local)
        EXPECT_EQ(textos.count(l), 2) << l.toStdString();  // the receipt and the compensation slip
    // In each band the beneficiary's row moved below the last line of the payment place.
    QMap<QString, double> ultimaLinha, beneficiario;
    // Positions are kept per band because the same texts occur in the receipt and in the
    // compensation slip, and only those of one band may be compared.
    for (const ReportItem& it : doc.pages[0].items) {
        if (it.text == local.last())
            ultimaLinha[it.band] = it.rect.bottom();
        if (it.text == QStringLiteral("Buffet Alegria - CNPJ: 11.222.333/0001-81"))
            beneficiario[it.band] = it.rect.top();
    }
    ASSERT_EQ(ultimaLinha.size(), 2);
    for (auto b = ultimaLinha.cbegin(); b != ultimaLinha.cend(); ++b) {
        ASSERT_TRUE(beneficiario.contains(b.key())) << b.key().toStdString();
        EXPECT_GT(beneficiario.value(b.key()), b.value()) << b.key().toStdString();
    }
}

// The amount printed in the slip's value box is the amount its bar code carries, for a real
// bank layout: a value with a fraction of a cent is not printed one cent away from the cents
// the bank collects.
TEST(Impressao, PrintedValueIsTheBarCodesAmount)
{
    // Covers whole cents, halves of a cent that force rounding, and 99999999.99, whose 9999999999
    // cents fill all ten digits of the bar code's value field.
    for (const char* valor : {"123.45", "10.005", "10.015", "0.125", "99999999.99"}) {
        SCOPED_TRACE(valor);
        // Built without Impressao, whose constant bar code would not follow the amount; the real
        // layout needs the agency, account, portfolio and number set below.
        TZUZuBoleto boleto;
        boleto.Banco()->setTipoCobranca(cobItau);
        TZUZuCedente* c = boleto.Cedente();
        c->Nome = QStringLiteral("Buffet Alegria");
        c->setCNPJCPF(QStringLiteral("11222333000181"));
        c->setAgencia(QStringLiteral("0057"));
        c->setConta(QStringLiteral("12345"));
        c->ContaDigito = QStringLiteral("7");
        TZUZuTitulo* t = boleto.CriarTituloNaLista();
        t->setCarteira(QStringLiteral("109"));
        t->setNossoNumero(QStringLiteral("1"));
        t->setVencimento(QDate(2027, 1, 10));
        t->ValorDocumento = Money::parse(QLatin1String(valor));
        const SlipValues v = CalcularValoresBoleto(&boleto, t);
        // The value follows bank (3), currency (1), check digit (1) and due-date factor (4), so it
        // starts at index 9. Money's raw unit is a hundredth of a cent: 12345 cents * 100 =
        // 1234500 raw, printed as 123,45.
        const qint64 centavos = v.codigoBarras.mid(9, 10).toLongLong();
        const QString esperado = ZUZu::FormatNumber2(Money::fromRaw(centavos * 100));
        EXPECT_EQ(v.campos.value(QStringLiteral("valor")).value(0), esperado);
        EXPECT_EQ(v.campos.value(QStringLiteral("valorSempre")).value(0), esperado);
    }
}
