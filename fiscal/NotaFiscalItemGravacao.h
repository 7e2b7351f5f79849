// Writing an invoice item: the item row, its DIFAL row and the note's product and note
// totals in one transaction (the first item of a new note then also finds its header
// there), and removing the one item the operator selected with its DIFAL row and audit row.
#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <optional>

#include "fiscal/NotaFiscalItemCalculo.h"
#include "platform/Exceptions.h"

namespace NotaFiscalItemGravacao {

// The note's highest item ID plus 1 (1 for a note without items).
int ProximoIdItem(QSqlDatabase db, int idNota);

struct TGravacaoItem {
    int idNota = 0;
    int idItem = 0;  // 0: a new item, numbered by ProximoIdItem
    int idProduto = 0;
    int idUsuario = 0;  // the operator, for the audit row of a replaced DIFAL row
    NotaFiscalItemCalculo::TItemNota item;
    std::optional<NotaFiscalItemCalculo::TDifalItem> difal;  // set when the note calculates DIFAL
    // Run inside the transaction before the item (the header posted for a first item).
    std::function<void()> antes;
    // Run inside the transaction after the DIFAL row (a test breaks the write there).
    std::function<void()> depoisDifal;
};
// A note closed (or gone) at another station since this one read it: an item is written into,
// or removed from, a note only while it is still open in the database. Its text is the
// changed-elsewhere notice.
class ENotaFechada : public EKorva {
public:
    ENotaFechada();
};
// The item ID written. Raises (and writes nothing) when any statement fails; ENotaFechada when
// the note is no longer open.
int GravaItem(QSqlDatabase db, const TGravacaoItem& g);

// The note's sums recomputed from its items and the header's discount, surcharge, ST, freight
// and insurance, and stored on the header.
void GravaTotais(QSqlDatabase db, int idNota);
// The header columns GravaTotais stores (a form holding the header takes them as stored).
const QStringList& ColunasTotais();

// Removes item `idItem` of the note and its DIFAL row, each with its "D" audit row,
// then stores the totals. False when the item is not there (nothing changed); ENotaFechada
// when the note is no longer open.
bool ExcluiItem(QSqlDatabase db, int idNota, int idItem, int idUsuario);

}  // namespace NotaFiscalItemGravacao
