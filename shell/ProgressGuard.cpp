/*
 * Shows a wait either by starting a separate program or by creating one in-process window, and
 * takes it down once. Both constructors set active_ and Encerrar clears it, so an early Encerrar
 * followed by the destructor does not end the wait twice. janela_ tells Encerrar which of the two
 * ways to undo. The window is held through a QPointer, so when its owner destroys it first the
 * guard sees null instead of a dangling pointer.
 */
#include "shell/ProgressGuard.h"
#include "platform/DialogService.h"
#include "platform/Process.h"
#include "shell/WaitWindow.h"
#include "shell/uVelarim.h"
#include "shell/uVelarim_Fechar.h"
#include "shell/uVelarim_Informar.h"
#include "shell/uVelarim_Processos.h"

#include <QCoreApplication>
#include <QLabel>

int TProgressGuard::EsperaInicioPrograma = 200;

TProgressGuard::TProgressGuard(const QString& programa) : janela_(Janela::Programa), programa_(programa)
{
    iniciarPrograma();
}

void TProgressGuard::iniciarPrograma()
{
    active_ = true;
    Dialogs().ProgressShown(programa_, QString());
    // A missing program is no failure: the work runs without the picture.
    StartProgram(programa_);
    EsperarProcessando(EsperaInicioPrograma);
}

TProgressGuard::TProgressGuard(Janela janela, const QString& texto, QWidget* owner) : janela_(janela)
{
    // texto and owner go unused here: the program has no window in this process.
    if (janela == Janela::Programa) {
        programa_ = QStringLiteral("Velarim.exe");
        iniciarPrograma();
        return;
    }
    TJanelaEspera* w = nullptr;
    switch (janela) {
    case Janela::Velarim: w = new TfVelarim(owner); break;
    case Janela::Informar: {
        auto* f = new TfVelarim_Informar(owner);
        fVelarim_Informar = f;
        f->lblInformacao->setText(texto);
        w = f;
        break;
    }
    case Janela::Processos: {
        auto* f = new TfVelarim_Processos(owner);
        fVelarim_Processos = f;
        f->lblInformacao->setText(texto);
        w = f;
        break;
    }
    case Janela::Fechar: {
        auto* f = new TfVelarim_Fechar(owner);
        fVelarim_Fechar = f;
        w = f;
        break;
    }
    case Janela::Programa: break;
    }
    window_ = w;
    active_ = true;
    w->MostrarPintada();
}

TProgressGuard::~TProgressGuard() { Encerrar(); }

void TProgressGuard::SetTexto(const QString& texto)
{
    // Without a window nothing happens at all; a window of another kind than the two below keeps
    // its look and only pending events run.
    if (!window_) return;
    if (auto* f = qobject_cast<TfVelarim_Informar*>(window_.data())) {
        f->lblInformacao->setText(texto);
        f->lblInformacao->repaint();
    } else if (auto* p = qobject_cast<TfVelarim_Processos*>(window_.data())) {
        p->lblInformacao->setText(texto);
        p->lblInformacao->repaint();
    }
    QCoreApplication::processEvents();
}

void TProgressGuard::Encerrar()
{
    if (!active_) return;
    // Cleared before the teardown, so a call that comes back in meanwhile returns at once.
    active_ = false;
    if (janela_ == Janela::Programa) {
        KillTask(programa_);
        Dialogs().ProgressClosed(programa_);
        return;
    }
    // The window reports its own end; the unit variable is cleared by its destructor.
    delete window_.data();
}
