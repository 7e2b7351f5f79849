/*
 * Creates a finance entry dialog from its registered class name, answering null after a message
 * when it cannot be had.
 */
#include "formparts/DialogosFinanceiros.h"

#include "platform/DialogService.h"
#include "shell/FormFactory.h"

namespace DialogosFinanceiros {

TfFormBaseLancamentos* Cria(const QString& classe, const QString& caption, QWidget* dono)
{
    if (!FormFactory::HasForm(classe)) {
        ShowMessage(FormFactory::MensagemIndisponivel(caption));
        return nullptr;
    }
    QWidget* w = FormFactory::Create(classe, dono);
    auto* d = qobject_cast<TfFormBaseLancamentos*>(w);
    if (!d) {
        // A window of another type is deleted here, since the caller receives only null.
        delete w;
        ShowMessage(FormFactory::MensagemIndisponivel(caption));
    }
    return d;
}

}  // namespace DialogosFinanceiros
