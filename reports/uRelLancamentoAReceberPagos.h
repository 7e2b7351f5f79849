// The payments of the receivables grouped by payment day ("Recebimentos Agrupado por Dia"),
// each day with its total paid, the general sums and the summary of the payment types (one
// memo line each, written by the parameter form). Each line shows the client's company name
// when there is one. Over cdsConsulta_A_Receber_PG; A4 landscape.
#pragma once

#include "reports/RelReceberLayouts.h"

class TfRelLancamentoAReceberPagos : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelLancamentoAReceberPagos(QObject* owner = nullptr);

protected:
    // The layout with the given title and detail columns (the name and payment type follow them).
    TfRelLancamentoAReceberPagos(QObject* owner, const QString& titulo, const std::vector<rel_receber::TColuna>& colunas);
};
