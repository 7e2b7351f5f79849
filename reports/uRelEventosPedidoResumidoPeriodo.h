// "Relatório de Pedido Resumido": the current rows of the buffet order list
// (cdsConsulta_Buffet_Inf_Pedido of the events module), one line per order, with the extras,
// the totals, the surcharge and discount shares of the gross total, the commission and the
// number of orders at the end. The opener fills rlPeriodo (the period or search text) and
// rlParametros, previews RLReport modally and frees the form.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelEventosPedidoResumidoPeriodo : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelEventosPedidoResumidoPeriodo(QObject* owner = nullptr);

    // "0.00 %" of `parte` over `todo`; "0.00 %" when there is no whole.
    static QString Percentual(const Money& parte, const Money& todo);
};
