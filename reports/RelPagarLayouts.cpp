/*
 * Hands the payables' captions to the receivables' summary and group footer builders, so both
 * kinds of listing share one geometry and the same summed fields.
 */
#include "reports/RelPagarLayouts.h"

namespace rel_pagar {

ReportBand& ResumoPagar(Report& r, const QString& banda, const QString& sufixo, const TCaptionsResumo& captions)
{
    // Captions first, then control names, both by position; the final true, false turn the term
    // statistics on and the default rate off.
    return rel_receber::ResumoListagem(r, banda, sufixo,
                                       {captions.saldo, captions.valor, captions.total, captions.pago, QStringLiteral("rlSaldoAPagar"),
                                        QStringLiteral("rlTotalVOriginal"), QStringLiteral("rlTotalAPagar"), QStringLiteral("rlTotalPago")},
                                       true, false);
}

ReportBand& RodapePagar(Report& r, const QString& grupo, const QString& banda, const QString& sufixo, const QString& caption)
{
    // Value comes before balance here, unlike in the summary.
    return rel_receber::RodapeSomas(r, grupo, banda, sufixo, caption,
                                    {QStringLiteral("Total V.Original : "), QStringLiteral("Saldo à Pagar : "),
                                     QStringLiteral("Total à Pagar : "), QStringLiteral("Total Pago : ")});
}

}  // namespace rel_pagar
