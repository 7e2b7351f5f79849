// "Baixa em Lote" of payables: the payables the accounts-payable form lists now
// (cdsConsulta_A_Pagar) with a balance, each paid in full plus the charges typed on its
// line, together to the cash day or to a bank account.
#pragma once

#include "finance/BaixaEmLoteForm.h"

class TfLancamentosAPagar_BaixaEmLote : public TfBaixaEmLoteBase {
    Q_OBJECT
public:
    explicit TfLancamentosAPagar_BaixaEmLote(QWidget* parent = nullptr);

protected:
    TClientDataSet* ListaDeOrigem() const override;
    BaixaEmLote::Origem OrigemDaLinha(TClientDataSet& ds) const override;
};
