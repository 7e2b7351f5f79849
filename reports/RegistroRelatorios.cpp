/*
 * Runs the four groups' registrations one after the other.
 */
#include "reports/RegistroRelatorios.h"

void RegistraRelatorios()
{
    RegistraRelatoriosCadastros();
    RegistraRelatoriosFinanceiros();
    RegistraRelatoriosVendas();
    RegistraRelatoriosEventos();
}
