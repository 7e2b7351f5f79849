// The own cheque over cdsRelChequesEmitidos: its copy (RLReport: the cheque's value, payee,
// the issue date in the long format rlDataExtenso and the amount in words rlExtenso, with
// the band "Cópia de Cheque nº " of bank, agency, account, holder and use, and the footer,
// both of which the caller may hide), and the cheque itself printed on the book's leaf
// (RLReportChequeTalao) or on a form (RLReportChequeFormulario): value, the amount line
// rlExtensoCheque, payee, city and the day rlDia, month rlMes and year rlAno.
#pragma once

#include "reports/uFormBaseRelatorio.h"

class TfRelCopiaChequeInterno : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelCopiaChequeInterno(QObject* owner = nullptr);
    void SetCaption(const QString& control, const QString& texto);
    // Shows or hides the copy band and the footer of the copy layout.
    void MostraCopia(bool mostrar);
};
