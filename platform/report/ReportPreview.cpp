/*
 * Shows a finished report document one page at a time in a modal window, and prints it or saves it
 * as PDF. Page changes go through showPage, which hands the page to the view and then works out
 * the zoom again. Zoom comes from the box, from setZoom or from a change of window size, and
 * reaches the view through applyZoom. The view sizes itself to the scaled page, which lets the
 * scroll area decide on its scroll bars.
 */
#include "platform/report/ReportPreview.h"
#include "platform/report/Report.h"
#include "platform/DialogService.h"
#include "platform/PortaDispositivo.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

// Paints the current page as a sheet of paper with a shadow on a grey ground. It keeps a reference
// to the window's document, not a copy, so that document has to stay in place while the view is in
// use.
class ReportPageView : public QWidget {
public:
    explicit ReportPageView(const ReportDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc) {}
    void setPage(int page) { page_ = page; relayout(); }
    void setZoom(qreal zoom) { zoom_ = zoom; relayout(); }
    qreal zoom() const { return zoom_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        if (page_ < 0 || page_ >= doc_.pageCount()) return;
        const ReportPage& page = doc_.pages[size_t(page_)];
        // Page sizes are in 1/96 inch, so screen pixels are size * zoom * dpi / 96: at 96 dpi and
        // zoom 0.5, a page 800 wide is drawn 400 wide.
        const QSizeF sz = page.size * zoom_ * logicalDpiX() / 96.0;
        const QRectF paper(kGap, kGap, sz.width(), sz.height());
        p.fillRect(paper.translated(3, 3), QColor(0x40, 0x40, 0x40));
        p.fillRect(paper, Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        // The scale passed is dots per inch, zoom included: 144 for zoom 1.5 on a 96 dpi screen.
        // It has to agree with the size of `paper` above, or the contents would not fit the sheet.
        PaintReportPage(p, page, 96.0 * zoom_ * logicalDpiX() / 96.0, paper.topLeft());
    }

private:
    static constexpr int kGap = 12;
    void relayout()
    {
        if (page_ >= 0 && page_ < doc_.pageCount()) {
            const QSizeF sz = doc_.pages[size_t(page_)].size * zoom_ * logicalDpiX() / 96.0;
            // Leaves the gap on both sides plus 4 pixels, enough for the shadow drawn 3 pixels
            // off: a page 400 pixels wide gives a widget of 400 + 24 + 4 = 428.
            setFixedSize(int(sz.width()) + 2 * kGap + 4, int(sz.height()) + 2 * kGap + 4);
        }
        // Needed even after setFixedSize, because two pages of equal size cause no resize and the
        // old page would stay on screen.
        update();
    }
    const ReportDocument& doc_;
    int page_ = 0;
    qreal zoom_ = 1.0;
};


namespace {
// What a window manager adds around a window: its borders and its title bar.
constexpr int kMolduraJanela = 8;
constexpr int kTituloJanela = 40;
}  // namespace

ReportPreviewWindow::ReportPreviewWindow(const ReportDocument& document, QWidget* parent)
    : QDialog(parent), doc_(document)
{
    build();
}

ReportPreviewWindow::ReportPreviewWindow(ReportDocument&& document, QWidget* parent)
    : QDialog(parent), doc_(std::move(document))
{
    build();
}

// Shared by both constructors. Widgets are made in dependency order, and showPage(0) comes last
// because it uses the view, the scroll area, the zoom box and the status label.
void ReportPreviewWindow::build()
{
    setWindowTitle(QStringLiteral("Korva - Pré-Visualizar Documento"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setModal(true);
    // Opens inside the screen it shows on, its window frame and title included: on a
    // 1366 x 768 screen the preview is not taller than the screen.
    QSize tamanho(1000, 760);
    QWidget* dono = parentWidget() ? parentWidget()->window() : nullptr;
    // Takes the screen of the parent's top-level window, else the primary one. Without a screen
    // the size stays 1000 x 760.
    if (QScreen* tela = dono && dono->screen() ? dono->screen() : QGuiApplication::primaryScreen()) {
        const QRect livre = tela->availableGeometry();
        // Each side is limited on its own: a free area of 1366 x 728 gives 1000 x 688.
        tamanho = tamanho.boundedTo(QSize(livre.width() - kMolduraJanela, livre.height() - kTituloJanela));
    }
    resize(tamanho);

    auto* bar = new QHBoxLayout;
    // Buttons appear in the order of these calls, since each is added to the bar at once.
    auto button = [&](const QString& text, const QString& tip, auto slot) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    button(QStringLiteral("|<"), QStringLiteral("Primeira página"), &ReportPreviewWindow::firstPage);
    button(QStringLiteral("<"), QStringLiteral("Página anterior"), &ReportPreviewWindow::previousPage);
    button(QStringLiteral(">"), QStringLiteral("Próxima página"), &ReportPreviewWindow::nextPage);
    button(QStringLiteral(">|"), QStringLiteral("Última página"), &ReportPreviewWindow::lastPage);
    zoomBox_ = new QComboBox(this);
    // The order matters: the first five entries match the `fixed` tables in setZoom and
    // applyZoomChoice, 5 fits the width and 6 the whole page. Tests for `>= 5` elsewhere mean a
    // fitted choice.
    zoomBox_->addItems({QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%"),
                        QStringLiteral("200%"), QStringLiteral("Largura da página"), QStringLiteral("Página inteira")});
    // Set before the signal is connected; otherwise applyZoomChoice would run while `scroll_` and
    // `view_` are still null.
    zoomBox_->setCurrentIndex(5);
    connect(zoomBox_, &QComboBox::currentIndexChanged, this, [this] { applyZoomChoice(); });
    bar->addWidget(zoomBox_);
    button(QStringLiteral("Imprimir"), QStringLiteral("Imprimir o documento"), &ReportPreviewWindow::printDocument);
    button(QStringLiteral("Salvar PDF"), QStringLiteral("Salvar o documento como PDF"), &ReportPreviewWindow::savePdf);
    bar->addStretch();
    status_ = new QLabel(this);
    bar->addWidget(status_);
    button(QStringLiteral("Fechar"), QStringLiteral("Fechar a visualização"), &QDialog::accept);

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new ReportPageView(doc_, scroll_);
    scroll_->setWidget(view_);
    // The fitted choices follow the viewport's real size: the dialog's own resize comes
    // before its scroll area is laid out, so on opening it would fit a stale size.
    scroll_->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);
    showPage(0);
}

qreal ReportPreviewWindow::zoom() const { return view_->zoom(); }

void ReportPreviewWindow::showPage(int index)
{
    // Besides having nothing to show, an empty document would give std::clamp an upper bound of
    // -1, below its lower bound, which is undefined.
    if (doc_.pageCount() == 0) { updateStatus(); return; }
    // Clamping lets the callers step freely: previousPage on the first page asks for -1 and stays
    // on 0.
    page_ = std::clamp(index, 0, doc_.pageCount() - 1);
    view_->setPage(page_);
    // Pages may differ in size, so a fitted zoom is worked out again for the new page.
    applyZoomChoice();
    scroll_->verticalScrollBar()->setValue(0);
    updateStatus();
}

void ReportPreviewWindow::setZoom(qreal factor)
{
    // A fixed zoom asked from outside shows in the box (and is no longer refitted).
    static const qreal fixed[] = {0.5, 0.75, 1.0, 1.5, 2.0};
    for (int i = 0; i < 5; ++i)
        if (qFuzzyCompare(factor, fixed[i]) && zoomBox_->currentIndex() != i) {
            // Without the blocker, the index change would run applyZoomChoice and set the zoom a
            // second time.
            const QSignalBlocker block(zoomBox_);
            zoomBox_->setCurrentIndex(i);
        }
    applyZoom(factor);
}

void ReportPreviewWindow::applyZoom(qreal factor)
{
    // The limits apply to fitted zooms too. A viewport smaller than the margin taken off in
    // applyZoomChoice gives a negative factor, which becomes 0.1.
    view_->setZoom(std::clamp(factor, 0.1, 8.0));
    updateStatus();
}

bool ReportPreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (scroll_ && watched == scroll_->viewport() && event->type() == QEvent::Resize && zoomBox_->currentIndex() >= 5
        && !ajustando_) {
        // A new zoom resizes the view, which can show or hide a scroll bar and so resize the
        // viewport again. The flag stops that inner resize from starting another fit.
        ajustando_ = true;
        applyZoomChoice();
        ajustando_ = false;
    }
    return QDialog::eventFilter(watched, event);
}

void ReportPreviewWindow::applyZoomChoice()
{
    static const qreal fixed[] = {0.5, 0.75, 1.0, 1.5, 2.0};
    const int i = zoomBox_->currentIndex();
    if (i >= 0 && i < 5) { applyZoom(fixed[i]); return; }
    if (doc_.pageCount() == 0) return;
    const QSizeF page = doc_.pages[size_t(page_)].size * logicalDpiX() / 96.0;
    // The 40 pixels cover the 28 the view adds around the paper and leave 12 to spare, so a page
    // fitted to the width needs no horizontal scroll bar.
    const QSize avail = scroll_->viewport()->size() - QSize(40, 40);
    const qreal byWidth = avail.width() / page.width();
    const qreal byHeight = avail.height() / page.height();
    // With 800 x 600 available and a page of 800 x 1200 at 96 dpi, the width gives 1.0 and the
    // height 0.5: choice 5 takes 1.0, choice 6 takes 0.5.
    applyZoom(i == 5 ? byWidth : std::min(byWidth, byHeight));
}

void ReportPreviewWindow::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // `zoomBox_` is null until build() makes it, and a resize may come earlier.
    if (zoomBox_ && zoomBox_->currentIndex() >= 5) applyZoomChoice();
}

void ReportPreviewWindow::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_PageDown: nextPage(); return;
    case Qt::Key_PageUp: previousPage(); return;
    // Home, End, P and S act only with Ctrl; otherwise they break out and reach QDialog, as do the
    // keys not listed.
    case Qt::Key_Home: if (ctrl) { firstPage(); return; } break;
    case Qt::Key_End: if (ctrl) { lastPage(); return; } break;
    case Qt::Key_P: if (ctrl) { printDocument(); return; } break;
    case Qt::Key_S: if (ctrl) { savePdf(); return; } break;
    default: break;
    }
    QDialog::keyPressEvent(e);
}

void ReportPreviewWindow::updateStatus()
{
    // `page_` counts from 0 and the label from 1; an empty document shows "Página 0 de 0".
    status_->setText(QStringLiteral("Página %1 de %2").arg(doc_.pageCount() ? page_ + 1 : 0).arg(doc_.pageCount()));
}

void ReportPreviewWindow::printDocument()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(doc_.title);
    QPrintDialog dialog(&printer, this);
    // An empty document still gets the valid range 1 to 1.
    dialog.setMinMax(1, std::max(1, doc_.pageCount()));
    if (Dialogs().ShowModal(&dialog) != QDialog::Accepted) return;
    if (doc_.textMode) {
        // The text-mode filter: the characters go raw to the chosen printer's queue.
        QString erro;
        auto porta = TPortaDispositivo::Abrir(QStringLiteral("fila:") + printer.printerName(), &erro);
        const QByteArray texto = ReportDocumentAsText(doc_);
        bool ok = porta && porta->Escrever(texto);
        // A failure on closing counts as not printed, even when the write itself succeeded.
        if (porta && !porta->Fechar()) ok = false;
        if (!ok) {
            // Both values go into one arg() call, so a "%2" inside a printer's name is not taken
            // for the second placeholder.
            Dialogs().MessageDlg(QStringLiteral("O documento não foi impresso em modo texto na impressora \"%1\".%2")
                                     .arg(printer.printerName(), erro.isEmpty() ? QString() : QStringLiteral("\n") + erro),
                                 MsgType::Error, mbOK);
        }
        return;
    }
    try {
        PrintReportDocument(doc_, printer);
    } catch (const ReportError& e) {
        Dialogs().MessageDlg(e.text, MsgType::Error, mbOK);
    }
}

void ReportPreviewWindow::savePdf()
{
    QString suggested = doc_.title.isEmpty() ? QStringLiteral("documento") : doc_.title;
    // Replaces characters that Windows does not allow in file names: the title "Nota 1/2" suggests
    // "Nota 1_2.pdf".
    suggested.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    const QString file = Dialogs().SaveFileName(QStringLiteral("Salvar como PDF"), suggested + QStringLiteral(".pdf"),
                                                QStringLiteral("Documento PDF (*.pdf)"));
    if (file.isEmpty()) return;
    try {
        SaveReportPdf(doc_, file);
    } catch (const ReportError& e) {
        Dialogs().MessageDlg(e.text, MsgType::Error, mbOK);
    }
}

void ShowReportPreview(const ReportDocument& document, QWidget* parent)
{
    // The window works on its own copy, so the caller's document is left as it was.
    ReportPreviewWindow window(document, parent);
    Dialogs().ShowModal(&window);
}

void ShowReportPreview(ReportDocument&& document, QWidget* parent)
{
    ReportPreviewWindow window(std::move(document), parent);
    Dialogs().ShowModal(&window);
}
