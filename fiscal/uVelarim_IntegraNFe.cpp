/*
 * Keeps a small fixed-size tool window with an endless progress bar on screen while its caller
 * goes on working. Mostra shows it without blocking, reports it to the dialog service and lets it
 * paint, and Fecha undoes this. The aberta_ flag pairs the two, so the destructor can call Fecha
 * whether or not the caller did.
 */
#include "fiscal/uVelarim_IntegraNFe.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include "platform/Clock.h"
#include "platform/DialogService.h"

namespace velarim_integra {
const QString kTitulo = QStringLiteral("Integração NFe...");
}
using velarim_integra::kTitulo;

TfVelarim_IntegraNFe::TfVelarim_IntegraNFe(QWidget* owner) : QDialog(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("fVelarim_IntegraNFe"));
    setWindowTitle(kTitulo);
    setFixedSize(368, 84);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    ImageNFe = new QLabel(QStringLiteral("NF-e"), this);
    ImageNFe->setObjectName(QStringLiteral("ImageNFe"));
    ImageNFe->setGeometry(-19, 5, 149, 74);
    ImageNFe->setAlignment(Qt::AlignCenter);
    ImageNFe->setStyleSheet(QStringLiteral("font: bold 20px; color: navy;"));
    JvGIFAnimatorProgresso = new QProgressBar(this);
    JvGIFAnimatorProgresso->setObjectName(QStringLiteral("JvGIFAnimatorProgresso"));
    JvGIFAnimatorProgresso->setGeometry(127, 15, 215, 44);
    JvGIFAnimatorProgresso->setTextVisible(false);
    JvGIFAnimatorProgresso->setRange(0, 0);  // runs until the window closes
}

TfVelarim_IntegraNFe::~TfVelarim_IntegraNFe() { Fecha(); }

void TfVelarim_IntegraNFe::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Clock::Pausa(200);
}

void TfVelarim_IntegraNFe::Mostra()
{
    // Centres the window on its owner. This window's rect().center() is (183, 41), so an owner
    // centred at (600, 400) puts the top left corner at (417, 359).
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    show();
    aberta_ = true;
    Dialogs().ProgressShown(kTitulo, QString());
    QApplication::processEvents();
    Clock::Pausa(300);
    QApplication::processEvents();
}

void TfVelarim_IntegraNFe::Fecha()
{
    // A second call, such as the destructor's after an explicit close, stops here, so
    // ProgressClosed isn't sent twice.
    if (!aberta_) return;
    aberta_ = false;
    hide();
    Dialogs().ProgressClosed(kTitulo);
}
