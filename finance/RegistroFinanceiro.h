// The finance dialogs that other form folders open by class name (formparts/DialogosFinanceiros.h),
// registered in the form factory, and the chooser the reversal of a payment asks with
// (data/finance/EstornoLancamento.h). The program's form table and the set-up of the tests that reach
// these dialogs call it; a routine rather than a static object, which a static library may drop.
#pragma once

void RegistraFormulariosFinanceiro();
