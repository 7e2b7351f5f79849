// "Relatório de Pagamentos dos Lançamentos a Receber": the payments of one receivable.
// The header labels show the receivable (the caller fills rlID, rlIDCliente,
// rlNomeCliente, rlTipoDocumento, rlParcela, rlParcelaDe, rlDataVencimento,
// rlValorOriginal, rlTotalAPagar, rlTotalPago, rlSaldoAPagar and rlDtUltPagto); one line
// per payment of dsRel (cdsLancamento_A_Receber_PG) and the count and sums at the end.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelLancamentosAReceberPagamentos : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelLancamentosAReceberPagamentos(QObject* owner = nullptr);
    static QStringList NomesCabecalho();
};
