// The clients whose birthday falls in the chosen days (cdsAniversarioCliente): RLTitulo and
// RLPeriodo filled by the opener, one line per client with the age, and the count. Landscape.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelAniversarioClienteListagem : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelAniversarioClienteListagem(QObject* owner = nullptr);
};
