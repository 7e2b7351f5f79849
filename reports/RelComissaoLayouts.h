// The commission layouts of the salesperson receipt summaries (RLReportComissao of the report
// forms by payment type and by payment form): a title with the description label
// RLPeriodoComissao, one group per salesperson with the rate and the commission to be paid per
// payment type or form, the salesperson's totals and the general totals. The report forms add
// the layout with AddLayout and build it here on their own data source.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

namespace rel_comissao {

// Over cdsResumoCupomVendedor: ID_TIPOPAGAMENTO, DESCR_TIPODEPAGAMENTO, xValorTipoPagamento,
// COMISSAO, xCalculoComissao per salesperson (ID_VENDEDOR, NOMEVENDEDOR).
void LayoutPorTipoPagamento(TfFormBaseRelatorio& f, Report& r);
// Over cdsResumoCupomVendedorFPagto: ID_FORMAPAGAMENTO, DESCR_FORMAPAGAMENTO, xValorNota,
// COMISSAO, xCalculoComissao per salesperson.
void LayoutPorFormaPagamento(TfFormBaseRelatorio& f, Report& r);

// A salesperson group: header "Vendedor(a)" (or `captionId`) with ID_VENDEDOR and
// NOMEVENDEDOR and the column captions, the detail, and a footer with `rodape` and the sums of
// the columns that have one; `resumo` gives the summary's caption (empty: none). Commission
// totals print "R$#,##0.00".
struct TColuna {
    QString caption;
    QString field;
    qreal width;
    bool valor = true;
    QString soma = QString();
    QString mask = QStringLiteral("#,##0.00");
    QString maskSoma = QStringLiteral("#,##0.00");
};
void GrupoVendedor(Report& r, const QString& sufixo, const QString& captionId, const QString& captionNome,
                   const std::vector<TColuna>& colunas, const QString& rodape, const QString& resumo);

}  // namespace rel_comissao
