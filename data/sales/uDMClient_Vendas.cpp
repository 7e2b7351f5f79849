// The client data modules' routines of receipts, quotes, service orders, sales totals.
#include "data/uDMClient.h"

void TDMClient::criaDataSetsVendas() {}

void TDMClient2::criaDataSetsVendas() {}
