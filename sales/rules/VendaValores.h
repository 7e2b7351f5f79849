// Small money rules of the sale documents (receipt, quote, service order, invoice): rates are
// worked out exactly and cut to two decimals, a document's whole discount or surcharge and the
// deletion of an item are stored with the totals they give. No widget: the refusals go through
// the dialog service. The reading of an amount typed in an edit, cut to two decimals, is the
// windows' own (formparts/ValorCortado.h).
#pragma once

#include <QString>
#include <functional>

#include "platform/Money.h"

class TClientDataSet;

// Operations of the discount/surcharge dialog, by their position in its list.
enum TOperacaoDescontoAcrescimo {
    opDescontoDinheiro = 0,
    opDescontoPercentual = 1,
    opAcrescimoDinheiro = 2,
    opAcrescimoPercentual = 3,
    opNenhuma = 4,
    opCancelarDescontoAcrescimo = 5
};

namespace VendaValores {

// T2(parte / total x 100): the percentage `parte` is of `total`, cut to two decimals;
// 0 when `total` is zero.
Money PercentualCortado(Money parte, Money total);

// T2(taxa / 100 x base): the amount of a percentage, cut to two decimals.
Money ValorDoPercentualCortado(Money taxa, Money base);

// The rate of a document's whole discount or surcharge `valor` over the subtotal `base`: the
// rate stored while the amount it gives of the base is still `valor` (a rate typed stays as
// typed), otherwise the rate `valor` now is of it, cut to two decimals (the amount stands when
// the items change); 0 without an amount. The one rule of the quote and the service order.
Money TaxaDoValor(Money taxaGravada, Money valor, Money base);

// Why a percentage discount cannot be taken (empty when it can): above 99 % or not above 0.
// The one rule of the receipt, the item, the quote, the service order and the invoice.
QString RecusaDescontoPercentual(Money taxa);

// An information box titled "Informação do Sistema" (the sales windows' refusals).
void Informa(const QString& texto);
// A yes/no question with its caption; true for yes.
bool Pergunta(const QString& texto, const QString& titulo);

// A discount or surcharge on a document's whole subtotal, amounts and rates.
struct TDescontoAcrescimo {
    Money desconto, acrescimo, taxaDesconto, taxaAcrescimo;
};
// The choice of the discount/surcharge dialog (the operation by its place in the list, the
// value typed) over the subtotal `base`: the amount's rate or the rate's amount, both cut to
// two decimals; the empty line and the cancelling clear both. False after the refusal's
// message, `r` untouched, so the document keeps what it had.
bool DescontoAcrescimoDoSubTotal(int operacao, Money v, Money base, TDescontoAcrescimo& r);
// TAXADESCONTO, TAXAACRESCIMO, DESCONTO and ACRESCIMO of the header `ds`, rounded to cents;
// `recalcula` works the document's figures out again from them and `escreveTotais` puts the
// totals they give into the header (false: none to write, nothing is stored). Then all of it
// is stored by one apply, so that a discount is never stored beside totals it did not give.
// False when nothing was stored: the header then shows the row as stored (changed at another
// station meanwhile, the apply said so) or holds again what it held before, and `recalcula`
// has shown it. The header is left in edit.
bool GravaDescontoAcrescimo(TClientDataSet& ds, const TDescontoAcrescimo& r, const std::function<void()>& recalcula,
                            const std::function<bool()>& escreveTotais);

// The deletion of one item of a document being typed (quote, service order): `exclui` deletes
// the item with its audit row, `recalcula` reads the items again and subtotals them, and
// `escreveTotais` puts the totals into the header `documento`, which is then posted and
// applied — all in one transaction. A pending edit of the header is posted first. On any
// failure (the step that failed has shown its one message; a database error shows "Erro SQL"
// with `rotulo`) nothing is committed and the header keeps its pending changes. The header is
// left in edit either way. True when the item is gone.
bool ExcluiItemComTotais(TClientDataSet& documento, const QString& rotulo, const std::function<bool()>& exclui,
                         const std::function<void()>& recalcula, const std::function<bool()>& escreveTotais);

// R2: rounded to two decimals, halves away from zero.
inline Money R2(Money v) { return v.roundedHalfUp(2); }
// T2: cut to two decimals.
inline Money T2(Money v) { return v.truncated(2); }

}  // namespace VendaValores
