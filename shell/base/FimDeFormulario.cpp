/*
 * Blocks signals of a form's nested widgets, not the form's own.
 */
#include "shell/base/FimDeFormulario.h"

#include <QWidget>

void SilenciaFormularioEmDestruicao(QWidget* formulario)
{
    if (!formulario) return;
    for (QWidget* w : formulario->findChildren<QWidget*>()) w->blockSignals(true);
}
