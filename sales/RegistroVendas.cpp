/*
 * Registers the maker of the purchase-note payment window, so the factory can build it by class
 * name.
 */
#include "sales/RegistroVendas.h"

#include "formparts/DialogosVendas.h"
#include "sales/uNFEntradaEfetuaPagto.h"
#include "shell/FormFactory.h"

void RegistraFormulariosVendas()
{
    namespace dv = DialogosVendas;
    FormFactory::RegisterForm(dv::kPagamentoNotaEntrada, [](QWidget* o) { return new TfNFEntradaEfetuaPagto(o); });
}
