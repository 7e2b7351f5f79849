// The client data modules' routines of receivables and payables.
#include "data/uDMClient.h"

void TDMClient::criaDataSetsLancamentos() {}

void TDMClient2::criaDataSetsLancamentos() {}
