/*
 * Wraps a plain widget in a dialog that becomes its parent and shares its action name through the
 * widget's own property.
 */
#include "shell/FormHost.h"

#include <QEvent>
#include <QVBoxLayout>

THostForm::THostForm(QWidget* form, QWidget* owner) : QDialog(owner), form_(form)
{
    setObjectName(form->objectName() + QStringLiteral("_Host"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    form->setParent(this);
    // Plain widget flags make the form a part of the dialog instead of a window of its own.
    form->setWindowFlags(Qt::Widget);
    lay->addWidget(form);
    setWindowTitle(form->windowTitle());
    const QVariant tag = form->property("Tag");
    if (tag.isValid()) setProperty("Tag", tag);
    form->installEventFilter(this);
    // Takes the larger of each dimension: a hint of 1000x400 gives 1000x560.
    resize(form->sizeHint().expandedTo(QSize(900, 560)));
}

QString THostForm::NameMenuAction() const
{
    return form_ ? form_->property("NameMenuAction").toString() : QString();
}

void THostForm::SetNameMenuAction(const QString& name)
{
    if (form_) form_->setProperty("NameMenuAction", name);
}

bool THostForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == form_ && e->type() == QEvent::Close) {
        e->accept();
        // Queued, so the dialog closes only after the form's own close event has been dealt with.
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, e);
}

QDialog* HospedaForm(QWidget* form, QWidget* owner)
{
    return new THostForm(form, owner);
}
