/*
 * Gives the shell's form factory a builder for two client dialogs and two receivables and cheques
 * panels, under the keys by which they are requested.
 */
#include "registrations/RegistroCadastros.h"

#include "formparts/DialogosCadastros.h"
#include "formparts/PaineisContasCliente.h"
#include "registrations/HistoricoCliente.h"
#include "registrations/uAnaliseClienteCompleta.h"
#include "registrations/uCadCliente_Buffet.h"
#include "shell/FormFactory.h"

// Call it before the first request for one of these keys; nothing is built here, since each lambda
// creates its form only when invoked.
void RegistraFormulariosCadastros()
{
    namespace dc = DialogosCadastros;
    FormFactory::RegisterForm(dc::kAnaliseCliente, [](QWidget* o) { return new TfAnaliseClienteCompleta(o); });
    FormFactory::RegisterForm(dc::kCadastroClienteBuffet, [](QWidget* o) { return new TfCadCliente_Buffet(o); });
    // The receivables and cheques panels on the tab `o`; the client is given afterwards.
    namespace pc = PaineisContasCliente;
    FormFactory::RegisterForm(pc::kReceber, [](QWidget* o) { return new TPainelReceberCliente(o, nullptr); });
    FormFactory::RegisterForm(pc::kCheques, [](QWidget* o) { return new TPainelChequesCliente(o, nullptr); });
}
