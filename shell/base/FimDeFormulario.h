// What a base form does when its destructor starts. By then the derived form's part is gone,
// while the widgets inside are still whole: hiding and closing the window that follows takes the
// focus from the box being edited, whose exit handler (editingFinished and the like, connected
// with the form as context) would then run on a half-destroyed form. The signals of every
// widget inside are blocked first, so no handler of theirs runs any more (destroyed() is still
// emitted: QPointer and the like keep working).
#pragma once

class QWidget;

void SilenciaFormularioEmDestruicao(QWidget* formulario);
