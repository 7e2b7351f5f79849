// The payment step of a receipt (and of a service order, which rebinds the two datasets):
// the receipt (cdsCupomFiscal) and its payment lines (cdsCupomPagamento). The payment types
// offered follow the receipt's payment form: without receivables the types that create them
// are hidden; a form that does not accept every type offers only its own. Every type is
// offered again when the window closes.
#pragma once

#include "sales/uFormBaseEfetuaPagamento.h"

class TfNFCupomEfetuaPagamento : public TfFormBaseEfetuaPagamento {
    Q_OBJECT
public:
    explicit TfNFCupomEfetuaPagamento(QWidget* owner = nullptr);

    bool bFormaPagto_GerarContasReceber = true;
    bool bTodos_TipoPagamento = true;
    int iID_FormaPagamento = 0;

public Q_SLOTS:
    void FormShow() override;
    void FormClose() override;
};
