// The client data modules' routines of stock, VIP discounts, loyalty, terminals.
#include "data/uDMClient.h"

void TDMClient::criaDataSetsEstoque() {}

void TDMClient2::criaDataSetsEstoque() {}
