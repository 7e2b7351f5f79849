// What the payables layouts add to the listing blocks they share with the receivables ones:
// their summary and their group footer with the payables' captions.
#pragma once

#include "reports/RelReceberLayouts.h"

namespace rel_pagar {

// The captions of the four sums of a payables summary: balance, value, total, paid.
struct TCaptionsResumo {
    QString saldo, valor, total, pago;
};

// "Quantidade de registros : ", the four sums (named rlSaldoAPagar, rlTotalVOriginal,
// rlTotalAPagar, rlTotalPago + `sufixo`), the term statistics and "Média do prazo :".
ReportBand& ResumoPagar(Report& r, const QString& banda, const QString& sufixo, const TCaptionsResumo& captions);

// The group footer with "Saldo à Pagar : ", "Total V.Original : ", "Total à Pagar : ",
// "Total Pago : ", restarted by the group.
ReportBand& RodapePagar(Report& r, const QString& grupo, const QString& banda, const QString& sufixo, const QString& caption);

}  // namespace rel_pagar
