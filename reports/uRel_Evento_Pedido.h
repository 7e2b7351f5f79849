// "Pedido do Buffet Infantil": the sheet of one buffet order over the order list
// (cdsConsulta_Buffet_Inf_Pedido of the events module, filtered to the order by the opener):
// the order, its client, package and price, hall, extras and totals, the package's items
// (cdsBuffet_inf_pacotes_itens), and the memos the opener fills: honorees' names, how they are
// called and their ages, the payments, the extra menu (in RLBandCardapio) and the cheques;
// a signature line for the client.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRel_Evento_Pedido : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRel_Evento_Pedido(QObject* owner = nullptr);

    ReportControl& rlMemoAniversariante() { return RLReport().control(QStringLiteral("rlMemoAniversariante")); }
    ReportControl& rlMemoChamado() { return RLReport().control(QStringLiteral("rlMemoChamado")); }
    ReportControl& RLMemoIdade() { return RLReport().control(QStringLiteral("RLMemoIdade")); }
    ReportControl& RLMemoFormaPagto() { return RLReport().control(QStringLiteral("RLMemoFormaPagto")); }
    ReportControl& RLMemoCardapioAdicional() { return RLReport().control(QStringLiteral("RLMemoCardapioAdicional")); }
    ReportControl& RLMemoCheques() { return RLReport().control(QStringLiteral("RLMemoCheques")); }
    ReportBand& RLBandCardapio() { return *RLReport().findBand(QStringLiteral("RLBandCardapio")); }
};
