// The bank accounts: the list ("Listagem de Contas Correntes") over the listed accounts, or
// one account ("Ficha de Conta Corrente") from cdsRelBancoContas.
#pragma once

#include "formparts/uRelCadastro.h"

class TfRelBancoContas : public TfRelCadastro {
    Q_OBJECT
public:
    explicit TfRelBancoContas(QObject* owner = nullptr);
};
