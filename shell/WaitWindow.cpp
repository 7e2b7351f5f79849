/*
 * Draws the turning wait picture and runs the wait window, whose show, paint and hide events keep
 * the flags that MostrarPintada waits on. The first show centres the window, reports it to the
 * dialog service and calls FormShow; the destructor reports the end. Both waiting functions run
 * the event loop, so other handlers of the program may run before they return.
 */
#include "shell/WaitWindow.h"
#include "platform/DialogService.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

TAnimacaoEspera::TAnimacaoEspera(QWidget* parent) : QWidget(parent), timer_(new QTimer(this))
{
    setFixedSize(48, 48);
    timer_->setInterval(80);
    connect(timer_, &QTimer::timeout, this, [this] {
        // Twelve steps of 80 ms make a full turn in 960 ms.
        step_ = (step_ + 1) % 12;
        update();
    });
}

void TAnimacaoEspera::Start() { timer_->start(); }
void TAnimacaoEspera::Stop() { timer_->stop(); }
bool TAnimacaoEspera::Active() const { return timer_->isActive(); }

void TAnimacaoEspera::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    const double r = qMin(width(), height()) / 2.0 - 4;
    for (int i = 0; i < 12; ++i) {
        // Steps since this spoke was the leading one; adding 12 keeps the remainder from going
        // negative. With step_ 2, spoke 2 has age 0 and alpha 255, while spoke 3 has age 11 and
        // alpha 57.
        const int age = (step_ - i + 12) % 12;
        QColor c(0, 128, 128);
        c.setAlpha(255 - age * 18);
        p.setPen(QPen(c, 4, Qt::SolidLine, Qt::RoundCap));
        p.save();
        p.rotate(i * 30.0);
        p.drawLine(QPointF(0, -r * 0.45), QPointF(0, -r));
        p.restore();
    }
}

TJanelaEspera::TJanelaEspera(QWidget* owner, const QString& caption) : QDialog(owner)
{
    setWindowTitle(caption);
    // Tool-window border without border icons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setModal(false);
}

TJanelaEspera::~TJanelaEspera()
{
    // A window that was never shown reports no end, so the service gets the two calls in pairs.
    if (reported_) Dialogs().ProgressClosed(windowTitle());
}

QString TJanelaEspera::TextoInformado() const { return QString(); }

void TJanelaEspera::Centralizar()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void TJanelaEspera::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Later shows skip the rest, so the window keeps its position and is reported once.
    if (shown_) return;
    shown_ = true;
    Centralizar();
    reported_ = true;
    Dialogs().ProgressShown(windowTitle(), TextoInformado());
    FormShow();
}

void TJanelaEspera::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Makes the next MostrarPintada wait for a fresh paint.
    painted_ = false;
}

void TJanelaEspera::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    painted_ = true;
}

void TJanelaEspera::MostrarPintada(int limiteMs)
{
    show();
    raise();
    // The window system puts a new window on the screen a moment after show(); a
    // paint before that draws nothing, and the long work that follows would leave the
    // window blank until it ends.
    QDeadlineTimer prazo(limiteMs);
    while (!painted_ && !prazo.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (painted_) break;
        // repaint() calls paintEvent at once, which sets painted_ and ends the loop.
        if (QWindow* w = windowHandle(); w && w->isExposed()) repaint();
        else QThread::msleep(5);
    }
    QCoreApplication::processEvents();
}

void EsperarProcessando(int ms)
{
    QDeadlineTimer deadline(ms);
    // Events are processed at least once, even when `ms` is 0.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (deadline.remainingTime() > 0) QThread::msleep(qMin<qint64>(10, deadline.remainingTime()));
    } while (!deadline.hasExpired());
}
