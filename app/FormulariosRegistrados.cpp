// The forms of every module, registered in the form factory under their class names
// (the names the action table gives). A module that brings a form adds its line here.
#include "shell/FormFactory.h"
#include "registrations/uCadUnidadeMedida.h"

void RegistraFormularios()
{
    FormFactory::RegisterForm(QStringLiteral("TfCadUnidadeMedida"), [](QWidget* o) { return new TfCadUnidadeMedida(o); });
}
