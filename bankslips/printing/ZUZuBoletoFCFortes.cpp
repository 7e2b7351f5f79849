/*
 * Lays the titles out as a report document and carries its pages to the chosen output. The printer
 * and the PDF have the report pages painted straight onto them at their own resolution, while the
 * preview and the HTML file use page pictures made first. Each output lays the document out afresh
 * from the attached model and the current design, so nothing is kept between calls. Two
 * replaceable hooks, shared by all printer objects, can stand in for the preview window and the
 * print dialog.
 */
#include "bankslips/printing/ZUZuBoletoFCFortes.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QDialog>
#include <algorithm>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QVBoxLayout>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/printing/SlipReport.h"
#include "platform/DialogService.h"
#include "platform/PrivateFile.h"

namespace {

// The one preview hook of the process, created at first use, so it can be set at any point of
// start-up. An empty function means that the built-in window is used.
TZUZuBoletoFCFortes::Visualizador& visualizador()
{
    static TZUZuBoletoFCFortes::Visualizador v;
    return v;
}

// Held the same way as the preview hook; while it is empty, the standard print dialog is shown.
TZUZuBoletoFCFortes::DialogoImpressao& dialogoImpressao()
{
    static TZUZuBoletoFCFortes::DialogoImpressao d;
    return d;
}

// The progress window while the slips are laid out and written, when the printer shows it;
// it closes with the scope, also when an error passes.
class Progresso {
public:
    // With mostrar false the object does nothing at either end. The title is kept because the
    // closing call must name the same one as the opening call.
    Progresso(bool mostrar, const QString& titulo) : fMostrar(mostrar), fTitulo(titulo)
    {
        if (fMostrar)
            Dialogs().ProgressShown(fTitulo, QStringLiteral("Gerando os boletos..."));
    }
    ~Progresso()
    {
        if (fMostrar)
            Dialogs().ProgressClosed(fTitulo);
    }
    // A copy would close the same progress window a second time.
    Progresso(const Progresso&) = delete;
    Progresso& operator=(const Progresso&) = delete;

private:
    bool fMostrar;
    QString fTitulo;
};

}  // namespace

void TZUZuBoletoFCFortes::setVisualizador(Visualizador v)
{
    // Passing an empty function brings the built-in preview back.
    visualizador() = std::move(v);
}

void TZUZuBoletoFCFortes::setDialogoImpressao(DialogoImpressao d)
{
    dialogoImpressao() = std::move(d);
}

void TZUZuBoletoFCFortes::Imprimir()
{
    TZUZuBoletoFCClass::Imprimir();  // a model with titles is attached
    const QString titulo = TituloRelatorio();

    // Without a file filter the slips go to the screen or the printer, and the function ends here.
    // Only the other filters reach the switch below.
    if (Filtro == fiNenhum) {
        if (MostrarPreview) {
            if (visualizador())
                visualizador()(RenderizarPaginas(110), QString(), NomeArquivo());
            else
                Visualizar(titulo);
        } else {
            // MostrarSetup decides about the dialog on this path only; printing from the preview
            // window asks every time.
            EnviarParaImpressora(titulo, MostrarSetup);
        }
        return;
    }
    switch (Filtro) {
    case fiPDF:
        GerarArquivoPDF(NomeArquivo(), titulo);
        break;
    case fiHTML:
        GerarArquivoHTML(NomeArquivo(), titulo);
        break;
    case fiJPG:
    case fiNenhum:
        break;
    }
}

QList<QImage> TZUZuBoletoFCFortes::RenderizarPaginas(double dpi)
{
    // Covers both layout and drawing, and closes on return, so the progress window is gone before
    // a caller opens the preview.
    const Progresso progresso(MostrarProgresso, TituloRelatorio());
    const ReportDocument doc = RenderizarBoletos(ZUZuBoleto(), this, SlipPageFor(LayOut));
    QList<QImage> paginas;
    for (int i = 0; i < doc.pageCount(); ++i)
        paginas.append(RenderReportPage(doc, i, dpi));
    return paginas;
}

void TZUZuBoletoFCFortes::GerarArquivoPDF(const QString& arquivo, const QString& titulo)
{
    const Progresso progresso(MostrarProgresso, titulo);
    // Written to memory first: a failure leaves no half-written file behind.
    QByteArray pdf;
    {
        // The inner block ends before the bytes are used: the painter finishes the document, then
        // painter, writer and buffer are destroyed, and nothing still refers to the array.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Set before painting starts, because the same figure is handed to PaintReportPage as its
        // scale. At 300 dpi the 210 mm of an A4 sheet are about 2480 dots.
        writer.setResolution(300);
        writer.setTitle(titulo);
        writer.setCreator(SoftwareHouse);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Millimeter));
        const ReportDocument doc = RenderizarBoletos(ZUZuBoleto(), this, SlipPageFor(LayOut));
        QPainter painter(&writer);
        for (int i = 0; i < doc.pageCount(); ++i) {
            // The writer starts with its first page open, so a new one is asked for only between
            // pages: three pages make two calls.
            if (i > 0)
                writer.newPage();
            PaintReportPage(painter, doc.pages[size_t(i)], writer.resolution());
        }
        painter.end();
    }
    QString erro;
    // Both texts go in with a single arg call, so a "%2" inside the file path is not mistaken for
    // the place of the error text.
    if (!WritePrivateFile(arquivo, pdf, &erro))
        RaiseBoleto(QStringLiteral("Não foi possível gravar o arquivo:\r\n%1\r\n%2").arg(arquivo, erro));
}

void TZUZuBoletoFCFortes::GerarArquivoHTML(const QString& arquivo, const QString& titulo)
{
    // The pictures are embedded in the page itself, so the HTML is one file with nothing beside
    // it. The style fixes each at 210 by 297 mm, which makes 150 dpi a matter of sharpness, not of
    // printed size.
    const QList<QImage> paginas = RenderizarPaginas(150);
    QByteArray html;
    html += "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>";
    // Escaped so that a "<" or "&" in the title cannot break the markup.
    html += titulo.toHtmlEscaped().toUtf8();
    html += "</title>\n<style type=\"text/css\">body{margin:0;background:#808080}"
            "img.pagina{display:block;width:210mm;height:297mm;margin:8px auto;background:#fff}</style>\n"
            "</head><body>\n";
    for (const QImage& img : paginas) {
        // PNG loses nothing, so the edges of the bars stay as drawn.
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        html += "<img class=\"pagina\" alt=\"\" src=\"data:image/png;base64,";
        html += png.toBase64();
        html += "\">\n";
    }
    html += "</body></html>\n";
    QString erro;
    if (!WritePrivateFile(arquivo, html, &erro))
        RaiseBoleto(QStringLiteral("Não foi possível gravar o arquivo:\r\n%1\r\n%2").arg(arquivo, erro));
}

// The pictures serve the screen only. Printing or saving from here lays the slips out again at the
// resolution of that output.
void TZUZuBoletoFCFortes::Visualizar(const QString& titulo)
{
    const QList<QImage> paginas = RenderizarPaginas(96);
    QDialog janela;
    janela.setWindowTitle(QString());  // the preview opens with an empty report title
    // A page's width and as much of its height as the screen leaves, the buttons on the screen.
    const QScreen* tela = janela.screen() ? janela.screen() : QGuiApplication::primaryScreen();
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1366, 768);
    // At 96 dpi an A4 page is about 794 pixels wide and fits the 900. On the 1366 by 768 fallback
    // the window becomes 900 by 708, and the rest is reached by scrolling.
    janela.resize(std::min(900, area.width() - 40), std::min(1000, area.height() - 60));
    auto* layout = new QVBoxLayout(&janela);
    auto* rolagem = new QScrollArea(&janela);
    // Has no parent until setWidget hands it to the scroll area, which then owns it together with
    // the page labels.
    auto* conteudo = new QWidget;
    auto* colunas = new QVBoxLayout(conteudo);
    for (const QImage& img : paginas) {
        auto* pagina = new QLabel;
        pagina->setPixmap(QPixmap::fromImage(img));
        colunas->addWidget(pagina, 0, Qt::AlignHCenter);
    }
    rolagem->setWidget(conteudo);
    rolagem->setWidgetResizable(true);
    layout->addWidget(rolagem);
    auto* botoes = new QHBoxLayout;
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), &janela);
    auto* salvar = new QPushButton(QStringLiteral("Salvar PDF"), &janela);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), &janela);
    botoes->addStretch();
    botoes->addWidget(imprimir);
    botoes->addWidget(salvar);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);

    // A failure inside a button is told to the user; it never crosses the event loop.
    auto seguro = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const EKorva& e) {
            Dialogs().MessageDlg(e.message(), MsgType::Error, mbOK);
        }
    };
    // The handlers capture local variables by reference. That holds because the dialog runs
    // modally inside this function and the connections end with it.
    QObject::connect(imprimir, &QPushButton::clicked, &janela, [&] {
        seguro([&] { EnviarParaImpressora(titulo, true); });
    });
    QObject::connect(salvar, &QPushButton::clicked, &janela, [&] {
        seguro([&] {
            const QString nome = Dialogs().SaveFileName(QStringLiteral("Salvar boletos"), NomeArquivo(),
                                                        QStringLiteral("Arquivos PDF (*.pdf)"));
            // An empty name means no file was chosen, and nothing is written.
            if (!nome.isEmpty())
                GerarArquivoPDF(nome, titulo);
        });
    });
    QObject::connect(fechar, &QPushButton::clicked, &janela, &QDialog::reject);
    Dialogs().ShowModal(&janela);
}

void TZUZuBoletoFCFortes::EnviarParaImpressora(const QString& titulo, bool comDialogo)
{
    QPrinter printer(QPrinter::HighResolution);
    // Without a configured name the printer object keeps the system's default printer.
    if (!PrinterName.isEmpty())
        printer.setPrinterName(PrinterName);
    printer.setCopyCount(NumCopias());
    printer.setDocName(titulo);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter));
    // Together with the zero margins this puts the origin at the corner of the sheet, not of the
    // printable area, so positions match those in the PDF.
    printer.setFullPage(true);
    // Comes after the settings above, so the dialog opens with them and the user's changes win.
    // Refusing, in the hook or the dialog, returns before anything is laid out.
    if (comDialogo) {
        if (dialogoImpressao()) {
            if (!dialogoImpressao()(printer))
                return;
        } else {
            QPrintDialog dialogo(&printer);
            if (Dialogs().ShowModal(&dialogo) != QDialog::Accepted)
                return;
        }
    }
    // Started only after the dialog, so the progress window never covers it.
    const Progresso progresso(MostrarProgresso, titulo);
    const ReportDocument doc = RenderizarBoletos(ZUZuBoleto(), this, SlipPageFor(LayOut));
    QPainter painter;
    // Begun explicitly so that a printer that cannot start raises an error; the progress window
    // closes as the exception leaves.
    if (!painter.begin(&printer))
        RaiseBoleto(QStringLiteral("Não foi possível iniciar a impressão dos boletos na impressora \"%1\".")
                        .arg(printer.printerName()));
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0)
            printer.newPage();
        // The resolution is read from the printer here because the dialog may have changed it.
        PaintReportPage(painter, doc.pages[size_t(i)], printer.resolution());
    }
    painter.end();
}
