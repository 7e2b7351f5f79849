// The instalments a supplier bill is entered in: their number, value and due date, from
// the first instalment typed in the payable entry dialog, by the instalment rule every
// document shares (ParcelasVenda) with the payable entry's own reading of the days:
//   - value: every instalment the full value, or (dividing) the value split into cents with
//     the first instalment taking what the others leave, so that the instalments always add
//     up to the value (100.00 in three: 33.34, 33.33, 33.33);
//   - due dates: the first on the date typed; each next one the day number of the payment
//     form that follows (the form's list: the first number gave the first due date, each
//     later one the days from one instalment to the next); 30 days apart when no payment
//     form is used. A form whose list holds fewer numbers than instalments is refused, as
//     everywhere a payment form makes instalments;
//   - a fixed day of month: each stepped date is moved to the first due date's day in its
//     own month, and stays as stepped when that month lacks the day (31 in April).
#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "data/finance/ParcelasVenda.h"
#include "platform/Money.h"

namespace ParcelasPagar {

struct Entrada {
    int quantidade = 1;
    Money valor;
    bool dividir = false;
    QDate vencimento;        // the first instalment's
    bool fixarDia = false;
    QList<int> diasForma;    // the payment form's day numbers, in order
    bool usaForma = false;   // a payment form makes the instalments (also when diasForma is empty);
                             // false with diasForma empty: no form, 30-day steps
    QString formaCalculo;    // the payment form's text, for the refusal
};

using Parcela = ParcelasVenda::Parcela;

// The instalments; false, with the reason in `erro`, when the count is not positive or the
// payment form's list is too short.
bool Gera(const Entrada& e, QList<Parcela>& parcelas, QString& erro);
// The same, empty when refused.
QList<Parcela> Gera(const Entrada& e);

}  // namespace ParcelasPagar
