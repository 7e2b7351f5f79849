// The cheques of a book over cdsRelChequesEmitidos: the simple list (RLReport) and the
// detailed one (RLReportDetalhado, with payee, status date and observations), each with
// the count and the sum of the values.
#pragma once

#include "reports/uFormBaseRelatorio.h"

class TfRelChequeInternoTalao : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelChequeInternoTalao(QObject* owner = nullptr);
};
