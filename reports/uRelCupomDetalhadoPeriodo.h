// The detailed receipt listing over cdsCupomVendaDetalhado (portrait): one group per receipt with
// its header line and its items, the totals the opener writes (from the whole receipts of the
// period), the pieces and cost of the items, the average margin, the ticket and the freight panel.
// The receipt and freight counters grow as the receipt headers print.
#pragma once

#include <array>
#include <optional>
#include <set>

#include "platform/Money.h"
#include "formparts/uFormBaseRelatorio.h"

class TfRelCupomDetalhadoPeriodo : public TfFormBaseRelatorio {
public:
    explicit TfRelCupomDetalhadoPeriodo(QObject* owner = nullptr);

    Money dValorLiquido, dValorTroca;
    int qQuantVendas = 0;
    Money dTotalFrete;
    int dQtdeCupomFrete = 0;
    Money dTotalLiqFrete;

    void FormCreate() override;
    void RLBand1BeforePrint();
    void RLBand3BeforePrint();

private:
    // The counters and sums the listing gathers as it prints, from zero at every print.
    void ZeraContadores();
    // The receipt's general and item discounts and surcharges, repeated on each of its items.
    void SomaCupomDoItem();
    std::array<QString, 4> camposUnicos_;
    std::array<Money, 4> somasUnicas_ {};
    std::optional<int> cupomAtual_;
    std::set<int> empresasDoCupom_;
};
