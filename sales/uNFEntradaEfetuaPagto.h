// The payment step of the invoice form: the invoice (cdsNotaFiscal) and its payment lines
// (cdsNOTAFISCALPAGAMENTO, document column ID_NOTAFISCAL).
#pragma once

#include "sales/uFormBaseEfetuaPagamento.h"

class TfNFEntradaEfetuaPagto : public TfFormBaseEfetuaPagamento {
    Q_OBJECT
public:
    explicit TfNFEntradaEfetuaPagto(QWidget* owner = nullptr);
};
