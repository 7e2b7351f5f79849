// The reports of the sale, stock, consignment and invoice forms' prints.
#include "reports/RegistroRelatorios.h"

#include "formparts/Relatorios.h"

void RegistraRelatoriosVendas() {}
