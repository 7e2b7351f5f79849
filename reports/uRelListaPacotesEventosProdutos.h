// The printed package list with items: over cdsBuffet_Pac_Rel_Resumo of the events module,
// under the title the notice of the month; one group per NOME_PACOTE with one line per price
// and, below them, the package's items (RLMemoItens, loaded for the package's company and
// number as the group ends); at the end the promotion text (RLMemoPromocao) and the payment
// terms (RLMemoFormaPagto), which the opener fills.
#pragma once

#include "reports/uFormBaseRelatorio.h"

class TfRelListaPacotesEventosProdutos : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelListaPacotesEventosProdutos(QObject* owner = nullptr);

    // "Valores válidos para contratos fechados em (mm/yyyy). Sujeito a alteração sem aviso prévio."
    static QString Aviso(const QDate& hoje);

    // The lines of a memo from a text (one line per line of the text).
    void SetMemo(const QString& memo, const QString& texto);
};
