// The client data modules' routines of products.
#include "data/uDMClient.h"

void TDMClient::criaDataSetsProdutos() {}

void TDMClient2::criaDataSetsProdutos() {}
