// The payment step of the invoice form: the invoice (cdsNotaFiscal) and its payment lines
// (cdsNOTAFISCALPAGAMENTO, document column ID_NOTAFISCAL). The invoice's closing opens it by
// name (formparts/DialogosVendas.h) and only collects its lines.
#pragma once

#include "formparts/DialogosVendas.h"
#include "sales/uFormBaseEfetuaPagamento.h"

class TfNFEntradaEfetuaPagto : public TfFormBaseEfetuaPagamento, public IPagamentoNotaEntrada {
    Q_OBJECT
public:
    explicit TfNFEntradaEfetuaPagto(QWidget* owner = nullptr);

    void DefineNota(int idNota, const Money& total) override;
    bool Concluido() const override;
    QList<Linha> Linhas() const override;
};
