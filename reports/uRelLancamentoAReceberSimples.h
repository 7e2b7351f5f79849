// "Relatório de Contas à Receber - Simples": one line per receivable (name, due date, balance,
// client, total, document type, issue date, term) and the summary with the sums, the default
// rate and the term statistics. Over cdsConsulta_A_Receber; A4 portrait.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelLancamentoAReceberSimples : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelLancamentoAReceberSimples(QObject* owner = nullptr);
};
