// "Relação de Plano de Contas - Regime de Caixa - Administrativo": the accounts of the working
// dataset the opener hands over (cdsPlanoContasAdm of the parameter form, by account code) with
// the amount moved on each in the period, and the cash-basis result (credits - debits of the
// '+' and '-' accounts). The opener fills rlPeriodo, previews RLReport modally and frees it.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelPlanoDeContasAdministrativo : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelPlanoDeContasAdministrativo(TClientDataSet* dados, QObject* owner = nullptr);
};
