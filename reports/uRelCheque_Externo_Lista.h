// The prints of the received cheques: RLReport lists the cheques of TDMClient2's joined
// cheque query (client, bank, number, issue and due dates, value, amount paid, amount to
// pay, term and drawer) with the count, the sums and the average term; RLReportFicha is
// the record sheet of the current row of TDMClient.cdsCheque_Externo: the cheque, its
// remarks, the pass-on and return status lines the opener fills (rlStatusRepasse,
// rlRepassadoPara, rlMemoRepasseMotivo, rlStatusDevolvido), the return totals and its
// payments (cdsCheque_Externo_Dev_Pagto) in the header band RLBandHeader.
#pragma once

#include "reports/uFormBaseRelatorio.h"

class TfRelCheque_Externo_Lista : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelCheque_Externo_Lista(QObject* owner = nullptr);

    TRLDataSource dsFicha{QStringLiteral("dsFicha")};
    TRLDataSource dsDevolvido{QStringLiteral("dsDevolvido")};
    TRLDataSource dsPagamentos{QStringLiteral("dsPagamentos")};

    Report& RLReportFicha() { return Layout(QStringLiteral("RLReportFicha")); }
    // Shows or hides the returned-cheque block of the sheet (its bands and the header height).
    void MostraDevolvido(bool mostrar);
};
