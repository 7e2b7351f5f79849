// The receivables' tabs of the sales forms: the columns of their payments grid, with their
// titles, and the checks of the instalments changed in place.
#pragma once

#include <QString>

#include "platform/Money.h"

class QTableView;
class TClientDataSet;

namespace nfcupom_parcelas {

// Shows only the payment columns, in their order, titled; run after each reload of the list.
void colunasPagamentos(QTableView* grid);

// What the receivables of document `numero` of kind `tipo` ("C" receipt, "O" service order)
// hold in all, as stored (`idCliente` > 0: of that client only).
Money TotalGuardado(const QString& tipo, int numero, int idCliente);
// The changed instalments of `r` (the receivables of one document that hold `guardado` in all
// as stored): each keeps a registered document type and at least what was paid, and together
// they keep that total (`documento`: "do Cupom", "da Ordem de Serviço", for the message).
// False after the message that says which and why.
bool ConfereParcelasAlteradas(TClientDataSet& r, const Money& guardado, const QString& documento);
// Why a save of instalments changed or paid at another station since they were read was refused.
extern const QString kParcelaAlteradaEmOutraEstacao;

}  // namespace nfcupom_parcelas
