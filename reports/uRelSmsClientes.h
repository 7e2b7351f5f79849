// The messages sent to clients in a period, one message on two lines (schedule, lot and own
// number; then the message and the provider's return), over cdsRelSmsClientes; the
// parameter line rlTextoDetalhado is filled by the opener. Landscape.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelSmsClientesDetalhado : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelSmsClientesDetalhado(QObject* owner = nullptr);

protected:
    // The same listing of another table: its object name, dataset, title and name column.
    TfRelSmsClientesDetalhado(QObject* owner, const QString& nome, const QString& cds, const QString& titulo, const QString& campoNome);
};
