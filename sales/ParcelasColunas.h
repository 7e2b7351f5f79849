// The columns of the receivables' payments grid of the sales forms, with their titles.
#pragma once

class QTableView;

namespace nfcupom_parcelas {

// Shows only the payment columns, in their order, titled; run after each reload of the list.
void colunasPagamentos(QTableView* grid);

}  // namespace nfcupom_parcelas
