// The reading of an amount the operator types in a sale window's edit (the payment step's
// value, the discount/surcharge dialog's): cut, not rounded, to two decimals.
#pragma once

#include <QString>

#include "platform/Money.h"

namespace VendaValores {

// The amount of a typed text ("12,345", "1.234,56", "33.339") cut to two decimals from its
// digits, so that no digit beyond the second decimal rounds anything. False (v = 0) when the
// text is empty or not a number.
bool LeValorCortado(const QString& texto, Money& v);

}  // namespace VendaValores
