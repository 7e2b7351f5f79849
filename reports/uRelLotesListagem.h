// The lot list the lot tab has loaded (TDMLoteamentoClient.cdsConsulta_LT_Lote), plain, for
// checking: development, block, number, area, value, client, salesperson and status, and at the
// end the tab's totals, which the opener writes into rlQuantidade, rlQuantidadeVendida,
// rlQuantidadeAVender, rlTotalCusto, rlTotalCustoVendido and rlTotaCustoAVender.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelLotesListagem : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelLotesListagem(QObject* owner = nullptr);
};
