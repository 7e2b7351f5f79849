// The client list: RLReportCompletaNascimento lists dsRel, which the opener binds to the
// client list it shows (the search dataset of the client forms), with code, name, birth
// date, phones, city and the count of rows; the opener may put a line of detail under the
// title in rlTextoDetalhado.
#pragma once

#include "reports/uFormBaseRelatorio.h"

class TfRelClientes : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelClientes(QObject* owner = nullptr);
    // The detail line under the title.
    ReportControl& rlTextoDetalhado();
    Report& RLReportCompletaNascimento() { return Layout(QStringLiteral("RLReportCompletaNascimento")); }
};
