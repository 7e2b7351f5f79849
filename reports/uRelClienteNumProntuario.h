// The list of a client's record numbers ("Número do Prontuário" and "Nome") over the rows the
// opener binds to dsRel.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfrmRelClienteNumProntuario : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfrmRelClienteNumProntuario(QObject* owner = nullptr);
};
