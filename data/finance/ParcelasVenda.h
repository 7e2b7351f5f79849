// The instalments a closed sale creates (receipts, service orders, buffet orders): the
// amount to receive split into a payment form's number of instalments, each falling due
// the payment form's day offset after the document date.
//   - value: the amount divided by the number, rounded to cents (halves away from zero);
//     the first instalment takes what the rounding leaves, so that they add up to the
//     amount (100.00 in three: 33.34, 33.33, 33.33);
//   - due date: instalment k on the document date plus the k-th offset of FORMACALCULO
//     (read by FormaCalculo::DiasLidos). A sale needs one offset per instalment: a form
//     that writes fewer is refused, with the message of MensagemPrazos.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "platform/Money.h"

namespace ParcelasVenda {

struct Parcela {
    int numero = 0;  // 1 .. quantidade
    int de = 0;      // quantidade
    QDate vencimento;
    Money valor;
};

// The values of `quantidade` instalments of `total` (empty for 0 or less).
QList<Money> Divide(Money total, int quantidade);

// The instalments of `total`; false, with the reason in `erro`, when FORMACALCULO holds
// fewer offsets than instalments or the number is not positive.
bool Gera(Money total, int quantidade, const QString& formaCalculo, const QDate& dataDocumento, QList<Parcela>& parcelas,
          QString& erro);

// The refusal of a payment form with `prazos` offsets for `parcelas` instalments.
QString MensagemPrazos(const QString& formaCalculo, int prazos, int parcelas);

}  // namespace ParcelasVenda
