// The messages sent to clients counted per return and sending day (cdsRelSmsClientesResumo):
// a group per return with its days, its total and its number of days, and the grand total.
// rlTextoDetalhado is filled by the opener.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelSmsClientesResumo : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelSmsClientesResumo(QObject* owner = nullptr);

protected:
    TfRelSmsClientesResumo(QObject* owner, const QString& nome, const QString& cds, const QString& titulo);
};
