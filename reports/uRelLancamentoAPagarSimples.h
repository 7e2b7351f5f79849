// "Relatório de Contas à Pagar - Simples": one line per payable (name, due date, balance,
// supplier, total, document type, issue date, term) and the summary with the sums, the term
// statistics and the average term. Over cdsConsulta_A_Pagar; A4 portrait.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelLancamentoAPagarSimples : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelLancamentoAPagarSimples(QObject* owner = nullptr);
};
