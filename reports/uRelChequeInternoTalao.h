// The movement of a cheque book over cdsRelChequesEmitidos: the bank, agency, account,
// holder, manager and phones above the cheques (number, value, issue and due dates, status
// date, status, payee), the total issued and the totals open, cleared, stopped and cancelled
// at the end (RLReport); RLReportDetalhado is the same with each cheque's remarks under it.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelChequeInternoTalao : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelChequeInternoTalao(QObject* owner = nullptr);
};
