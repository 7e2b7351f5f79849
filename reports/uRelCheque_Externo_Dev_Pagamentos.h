// "Pagamentos de Cheques Devolvidos": the payments of returned cheques in TDMClient2's
// cdsConsulta_Cheque_Ext_Pagto, one group per payment day with its totals paid and still to
// pay, and the general totals, the count and the term statistics at the end.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelCheque_Externo_Dev_Pagamentos : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelCheque_Externo_Dev_Pagamentos(QObject* owner = nullptr);
};
