// The life of a received cheque (CHEQUE_EXTERNO) apart from deposit and anticipation:
// passing it on, recording its return by the bank, taking and reversing payments of a
// returned cheque, deleting it, and the value proposed for each cheque of a sale.
//
// Each flag of the cheque changes in the same transaction as its detail row, so a flag
// reads 'S' exactly while its row exists. A payment writes its cash movement (and the
// bank entry, when one was typed), its row, its audit row, the totals of the return and
// the settled mark in one transaction; a reversal likewise. Every routine works on the
// current company and the logged user of the main client data module and reports its
// own refusals and failures through the dialog service.
#pragma once

#include <QDate>
#include <QString>

#include "platform/Money.h"

class QWidget;
class TfCadBancoContaExtrato;

namespace ChequesRecebidos {

// ---- passing on
struct Repasse {
    QDate data;
    QString nome;    // to whom (upper-cased when stored)
    QString motivo;  // why
};
// Stores the pass-on row (new, or the existing one changed) and CH_REPASSADO 'S' with the
// audit row. False after the message (nothing changed).
bool GravaRepasse(int idCheque, const Repasse& r);
// Deletes the pass-on row and sets CH_REPASSADO 'N' with the audit row.
bool ExcluiRepasse(int idCheque);

// ---- the return
// Stores the return row dated `data` (a new one with QUITADO 'N', zero totals and the
// cheque's face value; an existing one gets the new date) and CH_DEVOLVIDO 'S'.
bool GravaDevolucao(int idCheque, const QDate& data);
// Deletes the return row and sets CH_DEVOLVIDO 'N'. Refused while it has payments
// ("Estorne os pagamentos ..."): they would be left without their return.
bool ExcluiDevolucao(int idCheque);
// Number of payments of the returned cheque.
int QuantidadePagamentos(int idCheque);
// VALOR + TOTAL_MULTA + TOTAL_JUROS − TOTAL_DESCONTO − TOTAL_PAGO of the return row,
// rounded to two places (so less than half a cent counts as none); 0 without a row.
Money SaldoDevolvido(int idCheque);
// A balance counts as settled when, formatted with two places, it is 0 or less.
bool Saldado(Money saldo);

// ---- payments of a returned cheque
struct PagamentoDevolvido {
    int idCheque = 0;
    int idCliente = 0;
    QDate data;
    int idTipoPagamento = 0;
    Money saldo;  // the open balance the charges are based on
    Money juros, multa, desconto;        // 2 places
    Money txJuros, txMulta, txDesconto;  // percent
    Money valor;                         // the amount paid
};
// saldo + juros + multa − desconto: the most that may be paid.
Money TotalDevido(const PagamentoDevolvido& p);
// The refusals before anything is asked; true when the payment may go on.
bool Confere(const PagamentoDevolvido& p);
// "CH.ID. Nº <cheque> Cód.Cli.Nº <client>": the document of the movements.
QString Documento(const PagamentoDevolvido& p);

enum class Destino { Cancelado = -1, Caixa = 0, Banco = 1 };
Destino EscolheDestino(QWidget* owner);

// The writes of one payment to a destination already chosen (with the bank entry checked
// in `extrato`, or none), in one transaction: the cash movement, the entry, the payment
// row (PARCELA_PG highest + 1) with its audit row, the totals and, at balance zero,
// QUITADO 'S' with DATA_QUITACAO today. Raises on failure (nothing written); EAbort when
// the cash-day rule refused after its message, or when, read again under the lock, the
// balance is settled or less than the amount over its charges (another station paid it
// meanwhile; the refusal was told).
int Grava(const PagamentoDevolvido& p, Destino destino, TfCadBancoContaExtrato* extrato);

// Reverses payment idPagamento: refused for another user's payment (two messages, before
// the password), then the supervisor password; the cash movement removed, the row deleted
// with its audit row, the totals recomputed and, with a balance left, QUITADO 'N' and
// DATA_QUITACAO null, all in one transaction. True when reversed.
bool Estorna(QWidget* owner, int idPagamento);

// ---- the cheque itself
// Empty when the cheque may be deleted; else the message that refuses it (deposited,
// anticipated, or with returned-cheque payments).
QString MotivoRecusaExclusao(int idCheque);
// Deletes the pass-on and return rows of the cheque (inside the caller's transaction).
bool ExcluiDetalhes(int idCheque);

// ---- the cheques of a sale
// The value proposed for the next cheque: the first share of the amount still to register
// split over the cheques still to come, by the instalment rule of a sale (ParcelasVenda:
// cents, the first share taking the remainder, so 100.00 in three cheques proposes 33.34,
// 33.33, 33.33 like the sale's instalments); all of it when none is left to come; a
// quantity below 1 counts as 1.
Money Proposta(Money saldo, int quantidade, int lancados);

}  // namespace ChequesRecebidos
