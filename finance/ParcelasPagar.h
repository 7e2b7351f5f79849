// The instalments a supplier bill is entered in: their number, value and due date, from
// the first instalment typed in the payable entry dialog.
//   - value: every instalment the full value, or (dividing) the value split with two
//     decimals and the last instalment taking what the others leave, so that the
//     instalments always add up to the value (100.00 in three: 33.33, 33.33, 33.34);
//   - due dates: the first on the date typed; each next one the day number of the
//     payment form that follows (the form's list: the first number gave the first due
//     date, each later one the days from one instalment to the next), 30 days when the
//     list has no further number or no payment form is used;
//   - a fixed day of month: each stepped date is moved to the first due date's day in its
//     own month, and stays as stepped when that month lacks the day (31 in April).
#pragma once

#include <QDate>
#include <QList>

#include "platform/Money.h"

namespace ParcelasPagar {

struct Entrada {
    int quantidade = 1;
    Money valor;
    bool dividir = false;
    QDate vencimento;        // the first instalment's
    bool fixarDia = false;
    QList<int> diasForma;    // the payment form's day numbers, in order (empty: 30-day steps)
};

struct Parcela {
    int numero = 0;
    QDate vencimento;
    Money valor;
};

QList<Parcela> Gera(const Entrada& e);

}  // namespace ParcelasPagar
