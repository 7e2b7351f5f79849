// "Relatório de Pré Faturamento de Pedidos - Simples": the forecast instalments of the purchase
// orders not yet turned into an invoice, over cdsRelPrevFatPedidos; A4 portrait.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelPreFaturamentoPedido : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelPreFaturamentoPedido(QObject* owner = nullptr);
};
