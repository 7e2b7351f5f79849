// The client data modules' routines of clients, suppliers, salespeople, payment forms, CFOP, ICMS, units.
#include "data/uDMClient.h"

void TDMClient::criaDataSetsCadastros() {}

void TDMClient2::criaDataSetsCadastros() {}
