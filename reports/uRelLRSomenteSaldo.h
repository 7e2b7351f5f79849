// The receivables grouped by the number of instalments in arrears (QTDEEMATRASO, most first)
// and, inside, by client, with the client's sums, the general sums and the term statistics.
// Over cdsLRSomenteSaldo; A4 landscape.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TRelLRSomenteSaldo : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TRelLRSomenteSaldo(QObject* owner = nullptr);
};
