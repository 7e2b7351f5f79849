// "Relatório de Pedidos / Vendas / Comissão -  Buffet Infantil": per salesperson of the buffet
// orders, the totals with the average commission rate and the stored commission values, the
// receivables of the orders by document type, the payments on them by payment type; and the
// list of the orders day by day.
#pragma once

#include "reports/ParamRelPedidoBuffet.h"

class TfParamRel_Pedido_Venda_Buffet_Comissao : public TParamRelPedidoBuffet {
    Q_OBJECT
public:
    explicit TfParamRel_Pedido_Venda_Buffet_Comissao(QWidget* owner = nullptr);

    TClientDataSet* DataSetDoModelo(int modelo) const;
    // "(Data do Evento)- " or "(Data da Emissão)- " and the period of the commission analysis.
    QString TextoPeriodoComissao() const;

    void GerarConsultaSQL() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
};
