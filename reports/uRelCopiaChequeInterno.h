// The own cheque over cdsRelChequesEmitidos: its copy sheet (RLReport: the cheque's face with
// the value, the amount in words rlValorExtenso, the payee, the city rlCidade and the date
// rlDia, then "Cópia de Cheque nº " with the bank, account, status, use and the signature
// boxes; the company header is hidden) and the cheque printed on the book's leaf (RLReport1:
// rlValorExtenso2, rlCidade2, rlDia2, rlMes, rlAno) or on the bank's form (RLReportItau:
// rlValorExtenso3, rlCidade3, rlDia3, rlMes3, rlAno3). A cheque due after today prints
// "Pré datado para :" and its due date on all three; one due today or earlier does not.
#pragma once

#include "formparts/RelatoriosFinanceiros.h"
#include "formparts/uFormBaseRelatorio.h"

class TfRelCopiaChequeInterno : public TfFormBaseRelatorio, public ICopiaChequeInterno {
    Q_OBJECT
public:
    explicit TfRelCopiaChequeInterno(QObject* owner = nullptr);
    void SetCaption(const QString& control, const QString& texto) override;
    void MostraCopia(bool mostrar) override;
};
