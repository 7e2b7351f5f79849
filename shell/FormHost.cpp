#include "shell/FormHost.h"
#include "shell/uPrincipal.h"

#include <QCloseEvent>
#include <QTimer>
#include <QVBoxLayout>

TFormHost::TFormHost(QWidget* form, QWidget* owner) : QDialog(owner), form_(form)
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    form->setParent(this);
    lay->addWidget(form);
    setWindowTitle(form->windowTitle());
    setObjectName(form->objectName());
    setProperty("Tag", form->property("Tag"));
    resize(form->sizeHint().expandedTo(form->size()));
    form->installEventFilter(this);
}

QString TFormHost::NameMenuAction() const { return form_ ? form_->property("NameMenuAction").toString() : QString(); }

void TFormHost::SetNameMenuAction(const QString& s)
{
    if (form_) form_->setProperty("NameMenuAction", s);
}

void TFormHost::closeEvent(QCloseEvent* e)
{
    if (form_ && !fechando_ && !form_->isHidden()) {
        fechando_ = true;
        const bool fechou = form_->close();
        fechando_ = false;
        if (!fechou) {
            e->ignore();
            return;
        }
    }
    QDialog::closeEvent(e);
}

bool TFormHost::eventFilter(QObject* watched, QEvent* e)
{
    // The form closed itself ("Sair"): its page or window goes too.
    if (watched == form_ && e->type() == QEvent::Close && !fechando_) {
        QPointer<TFormHost> self(this);
        QTimer::singleShot(0, this, [self] {
            if (!self || !self->form_ || !self->form_->isHidden()) return;
            if (fPrincipal) {
                if (QWidget* page = fPrincipal->PageOfForm(self)) {
                    self->fechando_ = true;
                    fPrincipal->FecharPagina(page);
                    return;
                }
            }
            self->fechando_ = true;
            self->close();
        });
    }
    return QDialog::eventFilter(watched, e);
}
