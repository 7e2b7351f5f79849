/*
 * Stores one creator per security form under its class name; a form is built only when the factory
 * calls its creator.
 */
#include "shell/FormsSeguranca.h"
#include "shell/FormFactory.h"
#include "shell/uCadAcessos.h"
#include "shell/uCadPerfil.h"
#include "shell/uCadUsuarios.h"

void RegistraFormsSeguranca()
{
    FormFactory::RegisterForm(QStringLiteral("TfCadUsuarios"), [](QWidget* o) { return new TfCadUsuarios(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadPerfil"), [](QWidget* o) { return new TfCadPerfil(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadAcessos"), [](QWidget* o) { return new TfCadAcessos(o); });
}
