#include "velarim/uVelarim.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QWindow>

TfrmVelarim* frmVelarim = nullptr;

// Resources of a static library have to be registered by hand; Q_INIT_RESOURCE cannot be
// used inside a namespace or a class.
static void initVelarimResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(velarim);
        return true;
    }();
    (void)done;
}

namespace {

constexpr int ClientWidth = 241;
constexpr int ClientHeight = 62;

QPixmap waitPicture()
{
    QImageReader reader(QStringLiteral(":/velarim/Aguarde.jpg"), "jpeg");
    const QImage image = reader.read();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

}  // namespace

TfrmVelarim::TfrmVelarim(QWidget* parent)
    : QWidget(parent,
              // A tool window with a thin title bar and no buttons or system menu; tool
              // windows get no taskbar button. Not kept on top.
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    initVelarimResources();
    setObjectName(QStringLiteral("frmVelarim"));
    setWindowTitle(QString());
    setWindowIcon(ProgramIcon());
    setBackgroundRole(QPalette::Window);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);
    resize(ClientWidth, ClientHeight);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(5, 5, 233, 51);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setScaledContents(false);
    Image1->setPixmap(waitPicture());

    // Centred on the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->geometry()));

    frmVelarim = this;
}

TfrmVelarim::~TfrmVelarim()
{
    if (frmVelarim == this)
        frmVelarim = nullptr;
}

QIcon TfrmVelarim::ProgramIcon()
{
    initVelarimResources();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 96})
        icon.addFile(QStringLiteral(":/velarim/Velarim-%1.png").arg(size), QSize(size, size));
    return icon;
}

void TfrmVelarim::FormShow()
{
    // The window system puts the program's name in a title bar left empty; a blank title
    // keeps the bar empty as it should be.
    if (QWindow* window = windowHandle())
        window->setTitle(QStringLiteral(" "));
}

void TfrmVelarim::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TfrmVelarim::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit Closed();
}

int RunVelarim(QApplication& app)
{
    app.setWindowIcon(TfrmVelarim::ProgramIcon());
    auto* form = new TfrmVelarim;
    QObject::connect(form, &TfrmVelarim::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    form->show();
    const int rc = app.exec();
    delete form;
    return rc;
}
