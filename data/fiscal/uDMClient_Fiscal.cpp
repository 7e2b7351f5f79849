// The client data modules' routines of invoices, NF-e numbers, stored XML, tax tables.
#include "data/uDMClient.h"

void TDMClient::criaDataSetsFiscal() {}

void TDMClient2::criaDataSetsFiscal() {}
