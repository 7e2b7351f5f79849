// The client data modules' routines of cash day, cash book, chart of accounts.
#include "data/uDMClient.h"

void TDMClient::criaDataSetsCaixa() {}

void TDMClient2::criaDataSetsCaixa() {}
