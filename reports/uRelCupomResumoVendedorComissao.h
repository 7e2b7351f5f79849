// The commission of the salespeople on their receipts, in two landscape layouts: RLReport over
// cdsCupomRel of the main client module (each salesperson's receipts with the receipt's own
// commission rate) and RLReportComissaoProdutoVendedor over cdsRelComissaoVendedorItens of the
// report data module (the products each salesperson sold with the product's rate). The opener
// fills RLPeriodoAgrupaVendedor or RLPeriodoVendedorProduto, previews the layout modally and frees
// the form.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelCupomResumoVendedorComissao : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelCupomResumoVendedorComissao(QObject* owner = nullptr);

    Report& RLReportComissaoProdutoVendedor() { return Layout(QStringLiteral("RLReportComissaoProdutoVendedor")); }
    TRLDataSource dsItens{QStringLiteral("dsItens")};
};
