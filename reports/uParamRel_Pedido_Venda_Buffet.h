// "Relatório de Pedidos / Vendas -  Buffet Infantil": the buffet orders of the company in a
// period in five variants: the consolidated summary (figures, receivables by document type,
// payments by payment type and the pie of open against realised orders), the daily and the
// monthly summaries, the totals per client and the statistics chart.
#pragma once

#include "reports/ParamRelPedidoBuffet.h"

#include "platform/Money.h"

class TfParamRel_Pedido_Venda_Buffet : public TParamRelPedidoBuffet {
    Q_OBJECT
public:
    explicit TfParamRel_Pedido_Venda_Buffet(QWidget* owner = nullptr);

    // The net totals of the period's open and realised orders, whatever the status chosen; kept
    // from the query to the preview.
    Money dValorNaoRealizado, dValorRealizado;

    // The dataset a variant prints and exports.
    TClientDataSet* DataSetDoModelo(int modelo) const;

    void GerarConsultaSQL() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;

public Q_SLOTS:
    void rgModeloRelatorioClick();
};
