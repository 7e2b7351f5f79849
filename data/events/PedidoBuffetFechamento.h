// The buffet order's closing is done once: the closing's transaction locks the order's row and
// goes on only while the order is still open, so that two stations (or a form shown before
// another station closed the order) never write its receivables, payments and cash twice.
#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include "platform/Exceptions.h"
#include "platform/Money.h"

namespace PedidoBuffetFechamento {

// A refusal whose text is for the operator.
class ERecusa : public EKorva {
public:
    using EKorva::EKorva;
};

extern const QString kJaFechado;
extern const QString kAlteradoEmOutraEstacao;

// Locks the order's row for the transaction active on `db` and checks it is still open:
// ERecusa(kJaFechado) for an order closed ("F") or gone; ERecusa(kAlteradoEmOutraEstacao)
// when another station changed the row since this transaction began (its closing committed
// meanwhile); EDatabaseError for any other failure.
void TravaAberto(QSqlDatabase db, int idPedido, int idEmpresa);

// The closing's lock: as TravaAberto, and the order's stored net total (TOTALLIQUIDO) must still
// be `totalLido`, the one this station books; ERecusa(kAlteradoEmOutraEstacao) when another
// station changed it since this station read the order.
void TravaAbertoComTotal(QSqlDatabase db, int idPedido, int idEmpresa, const Money& totalLido);

// For what is added to a closed order (the receivables of its additional amount): locks the
// order's row and checks it is still closed and as this station read it (its DATA_ALT
// `dataAlt`); ERecusa(kAlteradoEmOutraEstacao) otherwise, or when another station holds it.
void TravaFechadoComoLido(QSqlDatabase db, int idPedido, int idEmpresa, const QDateTime& dataAlt);

// The order's receivables (type 'P', its number, client and company) and its cheques
// (NUM_PEDIDO, client, company), as reopening takes them.
extern const char* const kReceberDoPedido;
extern const char* const kChequesDoPedido;

// Why the order may not be reopened, empty when it may: reopening gives back what the closing
// (and the additional's receivables) made, the payments settled at once with their receivables
// and the cheques registered with them. Money received afterwards is no part of that: a
// receivable paid since (a wallet or crediário instalment, a second payment, a payment other
// than its whole value), one anticipated at the bank, or a cheque deposited, anticipated or paid
// back after its return keeps the order closed until that is reversed. Raises EDatabaseError.
// A payment recorded in another operator's cash is reversed only by that operator (as a single
// payment is): reopening by anyone else is refused too (`idUsuario`: the operator reopening).
QString MotivoRecusaReabertura(QSqlDatabase db, int idPedido, int idEmpresa, int idCliente, int idUsuario);

}  // namespace PedidoBuffetFechamento
