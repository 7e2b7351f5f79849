// The totals of a lot tab (general client form, salesperson form) over its loaded lot list,
// which the tab shows and its print copies.
#pragma once

#include "platform/Money.h"

class TClientDataSet;

namespace rel_lotes {

// Lots and their value, those sold (status "V") and their value; the rest is what is not sold.
struct TTotaisLotes {
    int quantidade = 0, vendidos = 0;
    Money total, totalVendido;
    int aVender() const { return quantidade - vendidos; }
    Money totalAVender() const { return total - totalVendido; }
    // The totals of every row of `lotes` (its position kept).
    static TTotaisLotes DaLista(TClientDataSet& lotes);
};

}  // namespace rel_lotes
