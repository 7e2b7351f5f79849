// The reports that other form folders create by class name (formparts/Relatorios.h),
// registered at program start by the program's form table and before the tests of each form
// folder; one routine per group of callers.
#pragma once

void RegistraRelatorios();

void RegistraRelatoriosCadastros();
void RegistraRelatoriosFinanceiros();
void RegistraRelatoriosVendas();
void RegistraRelatoriosEventos();
