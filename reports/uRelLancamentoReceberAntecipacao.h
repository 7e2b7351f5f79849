// The prints of the anticipation of receivables: the titles of one batch
// (TfRelLancamentoReceberAntecipacao, over the titles list, with the batch's figures and
// the cost and net of the operation) and the batches of a period
// (TfRelLancamentoReceberAntecipacaoCabecalho, over the operations list).
#pragma once

#include "formparts/RelatoriosFinanceiros.h"
#include "formparts/uFormBaseRelatorio.h"

class TfRelLancamentoReceberAntecipacao : public TfFormBaseRelatorio, public IAntecipacaoLote {
    Q_OBJECT
public:
    explicit TfRelLancamentoReceberAntecipacao(QObject* owner = nullptr);
    // The batch figures from the first row of the titles list: the dates, the account, the
    // interest, the sending cost, the total and the rate; the cost of the operation is the
    // interest plus the sending cost, the net received the total less that cost.
    void PreencheLote() override;
};

class TfRelLancamentoReceberAntecipacaoCabecalho : public TfFormBaseRelatorio, public IAntecipacaoPeriodo {
    Q_OBJECT
public:
    explicit TfRelLancamentoReceberAntecipacaoCabecalho(QObject* owner = nullptr);
    void SetTotais(const QString& quantidade, const QString& lote, const QString& juros) override;
};
