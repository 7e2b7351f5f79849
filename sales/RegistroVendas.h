// The sale windows that other form folders open by class name (formparts/DialogosVendas.h),
// registered in the form factory. The program's form table and the set-up of the tests that reach
// these windows call it; a routine rather than a static object, which a static library may drop.
#pragma once

void RegistraFormulariosVendas();
