// The instalments of an amount split over a payment form: one rule for every document that
// creates instalments (receipts, service orders, buffet orders, incoming invoices, payables)
// and for the cheques of a sale.
//   - value: the amount divided by the number, rounded to cents (halves away from zero);
//     the first instalment takes what the rounding leaves, so that they add up to the
//     amount (100.00 in three: 33.34, 33.33, 33.33);
//   - due date: one day offset per instalment. A payment form's FORMACALCULO (read by
//     FormaCalculo::DiasLidos) counts each offset from the document date: instalment k on
//     the document date plus the k-th offset. A form that writes fewer offsets than
//     instalments is refused, with the message of MensagemPrazos, wherever it is used.
// The payable entry dialog reads the offsets its own way (Regra): the first instalment on
// the first due date typed, each next one the following offset after the previous one, its
// day of month optionally kept; and it may repeat the whole value instead of dividing it.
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

// How the offsets place the due dates.
enum class Prazos {
    DaData,             // instalment k: the base date plus offset k (the document's date)
    DaParcelaAnterior,  // the first on the base date, instalment k + 1 offset k + 1 after instalment k
};

struct Regra {
    Prazos prazos = Prazos::DaData;
    bool dividir = true;    // false: every instalment the whole amount
    bool fixarDia = false;  // each stepped date moved to the base date's day of its month, when that month has it
};

// The values of `quantidade` instalments of `total` (empty for 0 or less).
QList<Money> Divide(Money total, int quantidade);

// The first share of `total` split into `quantidade` (all of it for 1 or less): what the next
// of the instalments still to come proposes.
Money Proxima(Money total, int quantidade);

// The offsets k × `intervalo` of `quantidade` instalments (a fixed interval of days).
QList<int> DiasACada(int intervalo, int quantidade);

// The instalments of `total` over the day offsets `dias`, by `regra`; false, with the reason
// in `erro`, when the number is not positive, there are fewer offsets than instalments
// (`formaCalculo`, the form's text, names it in the message) or, split, a positive total has
// fewer cents than instalments (one would owe nothing).
bool Gera(Money total, int quantidade, const QList<int>& dias, const QDate& base, const Regra& regra,
          QList<Parcela>& parcelas, QString& erro, const QString& formaCalculo = QString());

// The instalments of `total` over a payment form's FORMACALCULO from the document date.
bool Gera(Money total, int quantidade, const QString& formaCalculo, const QDate& dataDocumento, QList<Parcela>& parcelas,
          QString& erro);

// The refusal of a payment form with `prazos` offsets for `parcelas` instalments.
QString MensagemPrazos(const QString& formaCalculo, int prazos, int parcelas);

// SQL condition: the receivable aliased `l` was advanced by a bank (flagged as anticipated, or
// held by an anticipation or a batch of titles sold to the bank). Undoing the sale that made
// it would take the anticipation rows with it and leave the bank's advance booked nowhere: the
// anticipation is reversed first.
inline QString CondicaoAntecipada(const QString& l)
{
    return QStringLiteral("(coalesce(%1.ANTECIPADO, 'N') = 'S' or exists (select 1 from LANCAMENTO_A_RECEBER_ANTECIPADO AD "
                          "where AD.ID_LANCAMENTO_A_RECEBER = %1.ID and AD.ID_EMPRESA = %1.ID_EMPRESA) or exists (select 1 "
                          "from LANCAMENTO_A_RECEBER_ANT LT where LT.ID_LANCAMENTO_A_RECEBER = %1.ID and LT.ID_EMPRESA = "
                          "%1.ID_EMPRESA))")
        .arg(l);
}

}  // namespace ParcelasVenda
