#include "registrations/RegistroCadastros.h"

#include "formparts/DialogosCadastros.h"
#include "registrations/uAnaliseClienteCompleta.h"
#include "registrations/uCadCliente_Buffet.h"
#include "shell/FormFactory.h"

void RegistraFormulariosCadastros()
{
    namespace dc = DialogosCadastros;
    FormFactory::RegisterForm(dc::kAnaliseCliente, [](QWidget* o) { return new TfAnaliseClienteCompleta(o); });
    FormFactory::RegisterForm(dc::kCadastroClienteBuffet, [](QWidget* o) { return new TfCadCliente_Buffet(o); });
}
