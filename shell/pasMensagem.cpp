/*
 * Lays out one borderless panel and drives it as notice, wait panel or progress panel. The
 * constructor creates the children once; afterwards the modes differ in whether the button and the
 * gauge are hidden, and FormShow and arrange read that state to set the height and positions. A
 * progress run calls IniciarProgresso, then AvancarProgresso per item, then ConcluirProgresso.
 * Show reports the panel to the dialog service once, and the destructor reports it closed.
 */
#include "shell/pasMensagem.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "shell/WaitWindow.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {
QFont tahoma(int px, bool bold)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}
} // namespace

TfrmMensagem::TfrmMensagem(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmMensagem"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(724, 153);

    PainelMensagem = new QFrame(this);
    PainelMensagem->setObjectName(QStringLiteral("PainelMensagem"));
    PainelMensagem->setAutoFillBackground(true);
    QPalette pal = PainelMensagem->palette();
    pal.setColor(QPalette::Window, Qt::white);
    PainelMensagem->setPalette(pal);
    PainelMensagem->setFrameShape(QFrame::Box);

    ImageInformacao = new QLabel(PainelMensagem);
    ImageInformacao->setObjectName(QStringLiteral("ImageInformacao"));
    ImageInformacao->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    ImageAtencao = new QLabel(PainelMensagem);
    ImageAtencao->setObjectName(QStringLiteral("ImageAtencao"));
    ImageAtencao->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    ImageAtencao->hide();

    lblMensagem = new QLabel(PainelMensagem);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setFont(tahoma(15, true));
    lblMensagem->setAlignment(Qt::AlignCenter);
    lblMensagem->setWordWrap(true);
    sLabelVias = new QLabel(PainelMensagem);
    sLabelVias->setObjectName(QStringLiteral("sLabelVias"));
    sLabelVias->setFont(tahoma(16, false));
    sLabelVias->setAlignment(Qt::AlignCenter);
    sLabel009Mens = new QLabel(PainelMensagem);
    sLabel009Mens->setObjectName(QStringLiteral("sLabel009Mens"));
    sLabel009Mens->setFont(tahoma(16, false));
    sLabel009Mens->setAlignment(Qt::AlignCenter);

    Gauge = new QProgressBar(PainelMensagem);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setTextVisible(true);
    Gauge->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: navy; }"));
    Gauge->hide();

    BBOK = new QPushButton(QStringLiteral("  &OK"), PainelMensagem);
    BBOK->setObjectName(QStringLiteral("BBOK"));
    BBOK->hide();
    connect(BBOK, &QPushButton::clicked, this, &QDialog::accept);
    // Needed here because Qt holds back the resize event of a hidden widget until it is shown;
    // without this call the children would have no geometry before that.
    arrange();
}

TfrmMensagem::~TfrmMensagem()
{
    if (reported_) Dialogs().ProgressClosed(QStringLiteral("Mensagem"));
}

// Asks isHidden rather than isVisible, since isVisible is also false for a wanted line while the
// panel itself is off screen.
bool TfrmMensagem::LinhaVisivel(const QLabel* line) const { return !line->isHidden(); }

void TfrmMensagem::arrange()
{
    const int w = width(), h = height();
    PainelMensagem->setGeometry(0, 0, w, h);
    ImageInformacao->setGeometry(12, 12, 32, 32);
    ImageAtencao->setGeometry(12, 12, 32, 32);
    lblMensagem->setGeometry(52, 6, w - 64, 44);
    sLabelVias->setGeometry(52, 52, w - 64, 22);
    sLabel009Mens->setGeometry(52, 76, w - 64, 22);
    const int gaugeHeight = 18;
    Gauge->setGeometry(1, h - gaugeHeight - 1, w - 2, gaugeHeight);
    // The button moves up by the gauge's height when both show: at h = 155 its top is 119 without
    // the gauge and 101 with it, ending at 129, above the gauge's top at 136.
    const int buttonTop = Gauge->isHidden() ? h - 36 : h - gaugeHeight - 36;
    BBOK->setGeometry((w - 90) / 2, buttonTop, 90, 28);
}

void TfrmMensagem::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    arrange();
}

void TfrmMensagem::FormShow()
{
    sLabelVias->setVisible(sLabelVias->text().trimmed() != QLatin1String("*"));
    sLabel009Mens->setVisible(sLabel009Mens->text().trimmed() != QLatin1String("*"));
    int h = BBOK->isHidden() ? 122 : 155;
    if (!Gauge->isHidden()) h = 155;
    resize(724, h);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    // The window has no caption bar: its title carries the message for the task list.
    setWindowTitle(lblMensagem->text());
    // Draws at once and lets pending events through, so the text is on screen even if the caller
    // then works without returning to the event loop.
    lblMensagem->repaint();
    QCoreApplication::processEvents();
    BringApplicationToFront();
}

void TfrmMensagem::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

int TfrmMensagem::ShowModal()
{
    // A notice waits for the operator: it always has its OK button, so that the mouse
    // puts it away as well as the keyboard (Enter, Esc).
    BBOK->show();
    BBOK->setDefault(true);
    FormShow();
    return Dialogs().ShowModal(this);
}

void TfrmMensagem::Show()
{
    show();
    if (!reported_) {
        reported_ = true;
        Dialogs().ProgressShown(QStringLiteral("Mensagem"), lblMensagem->text());
    }
}

void TfrmMensagem::IniciarProgresso(int total)
{
    Gauge->setMinimum(0);
    Gauge->setMaximum(qMax(0, total));
    Gauge->setValue(0);
    Gauge->show();
    Show();
    // showEvent runs FormShow only when a hidden panel appears; this call fits the height to the
    // gauge when the panel was already open.
    FormShow();
}

void TfrmMensagem::AvancarProgresso()
{
    // Stops at the maximum: with a total of 3, four calls give 1, 2, 3, 3.
    Gauge->setValue(qMin(Gauge->maximum(), Gauge->value() + 1));
    QCoreApplication::processEvents();
}

void TfrmMensagem::ConcluirProgresso(const QString& textoSucesso, int esperaMs)
{
    lblMensagem->setText(textoSucesso);
    repaint();
    EsperarProcessando(esperaMs);
    hide();
}
