// The reports of the money forms' prints.
#include "reports/RegistroRelatorios.h"

#include "formparts/Relatorios.h"

void RegistraRelatoriosFinanceiros() {}
