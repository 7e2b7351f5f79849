// The turnover of products in a period: RLReport (landscape) over dsRel, bound to
// TDMRelClient.cdsRelProdutoGiro, with the period and supplier lines (rlPeriodo,
// rlFornecedor) the caller fills, the totals of stock, entries and exits and the averages of
// turnover and sold margin.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelProdutosGiro : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelProdutosGiro(QObject* owner = nullptr);
    void SetPeriodo(const QString& periodo, const QString& fornecedor);
    // The turnover analysis of the sales administration (landscape, over
    // TDMRelClient.cdsGiroProdutos): rlPeriodoAnalise, rlParametrosAnalise, rlOutrosAnalise.
    Report& RLReportAnaliseAdministrativa() { return Layout(QStringLiteral("RLReportAnaliseAdministrativa")); }
};
