// The client data modules' routines of cheques, bank accounts, statements.
#include "data/uDMClient.h"

void TDMClient::criaDataSetsCheques() {}

void TDMClient2::criaDataSetsCheques() {}
