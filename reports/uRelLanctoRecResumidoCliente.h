// The receivables summed per client and document number (cdsRelLanctoRecCLienteResumo): one
// line per document with its value, paid, balance, fine, interest, discount and other charges,
// the client's sums and the general sums. A4 portrait.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelLanctoRecResumidoCliente : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelLanctoRecResumidoCliente(QObject* owner = nullptr);
};
