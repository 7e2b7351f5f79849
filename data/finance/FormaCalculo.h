// The day offsets of a payment form's instalments (FORMAPAGAMENTO.FORMACALCULO,
// "Sequencia de calculo de dias"): for each instalment in order, the number of days
// from the document date to its due date, each number closed by "/" ("30/60/90/").
//
// One reading for every caller (the payment-form registration, the payable entry
// dialog, the receipts and service orders that create instalments):
//   - a number counts only when a "/" closes it: "30/60/90" gives 30 and 60;
//   - blanks around a number are ignored; an empty piece ("30//60/") or a piece that
//     is not a whole number of days is skipped.
// The instalments themselves (ParcelasVenda) refuse a form with fewer offsets than
// instalments; DiasDasParcelas and Vencimentos complete such a list (an instalment beyond
// the offsets written 30 days after the previous one, the first 30 days after the document
// date) for a caller that only shows the days.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace FormaCalculo {

// Days between two instalments the text does not cover.
constexpr int kDiasEntreParcelas = 30;

// The offsets written in the text, in order.
QList<int> DiasLidos(const QString& formaCalculo);

// The offset of each of `qtdParcelas` instalments (an empty list for 0 or less).
QList<int> DiasDasParcelas(const QString& formaCalculo, int qtdParcelas);

// The due date of each of `qtdParcelas` instalments of a document of that date.
QList<QDate> Vencimentos(const QDate& dataDocumento, const QString& formaCalculo, int qtdParcelas);

}  // namespace FormaCalculo
