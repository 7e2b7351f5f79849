// The reports of the buffet and lot forms' prints.
#include "reports/RegistroRelatorios.h"

#include "formparts/Relatorios.h"

void RegistraRelatoriosEventos() {}
