// "Baixa em Lote" of receivables: the receivables the accounts-receivable form lists now
// (cdsConsulta_A_Receber) with a balance, their charges for the receipt date, settled
// together to the cash day or to a bank account.
#pragma once

#include "finance/BaixaEmLoteForm.h"

class TfLancamentosAReceber_BaixaEmLote : public TfBaixaEmLoteBase {
    Q_OBJECT
public:
    explicit TfLancamentosAReceber_BaixaEmLote(QWidget* parent = nullptr);

    // Both set on showing to the fixed receivables entry of the chart of accounts.
    int iIDPlanoConta_Banco_Default = 0;
    int iIDPlanoConta_ContaReceber_Default = 0;

    void FormShow() override;

protected:
    TClientDataSet* ListaDeOrigem() const override;
    BaixaEmLote::Origem OrigemDaLinha(TClientDataSet& ds) const override;
};
