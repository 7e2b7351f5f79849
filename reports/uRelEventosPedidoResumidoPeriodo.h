// "Relação de Pedidos - Resumido": the current rows of the buffet order list
// (cdsConsulta_Buffet_Inf_Pedido of the events module), one line per order, with the count and
// the gross and net totals at the end. The opener fills rlPeriodo (the period or search text)
// and rlParametros, previews RLReport modally and frees the form.
#pragma once

#include "reports/uFormBaseRelatorio.h"

class TfRelEventosPedidoResumidoPeriodo : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelEventosPedidoResumidoPeriodo(QObject* owner = nullptr);
};
