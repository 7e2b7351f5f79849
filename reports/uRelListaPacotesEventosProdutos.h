// The printed package list with items, over cdsBuffet_Pac_Rel_Resumo of the events module (one
// row per price row of a package): under the heading "Pacotes do Buffet Infatil", one framed
// block per NOME_PACOTE with its courtesy, duration, notes and items (RLMemoItens, read for the
// current company and the package before its block prints), then one line per price row; at the
// end the month's promotion (RLMemoPromocao), the payment terms (RLMemoFormaPagto), both filled
// by the opener, and the validity notice rlblAviso with the month of printing.
#pragma once

#include "formparts/RelatoriosEventos.h"
#include "formparts/uFormBaseRelatorio.h"

class TfRelListaPacotesEventosProdutos : public TfFormBaseRelatorio, public IListaPacotesProdutos {
    Q_OBJECT
public:
    explicit TfRelListaPacotesEventosProdutos(QObject* owner = nullptr);

    // "Valores válidos para contratos fechados em (mm/yyyy). Sujeito a alteração sem aviso prévio."
    static QString Aviso(const QDate& hoje);

    // The lines of a memo from a text (one line per line of the text).
    void SetMemo(const QString& memo, const QString& texto) override;
};
