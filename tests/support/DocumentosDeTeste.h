// Documents a fixture writes by SQL keep their totals: a header typed by hand (its gross, the
// discount and surcharge it was given) gets the net its totals routine would store, and the
// discount and surcharge it left empty are stored as zero, as that routine stores them. The
// fixture writes its headers as it likes, then runs these on its own connection (each statement
// alone) before the test drives the program.
#pragma once

#include <QList>
#include <QStringList>

namespace korva::test {

enum class Documento {
    OrdemServico,  // net = gross - discount + surcharge
    Orcamento,     // net = gross - discount + surcharge
    PedidoBuffet,  // net = package + extra guests + extra dishes + surcharge - discount
    // A receipt (sale or exchange) as its subtotal leaves it: the gross is its items' quantity
    // times price (to cents), the items' discounts and surcharges their sums, and net = gross -
    // discounts + surcharges + freight + other expenses - exchange credit. A receipt typed as a
    // header alone (no item) first gets the one item that sold it: one piece of product 0 at
    // its typed gross (or, with no gross, its typed net). A complementary receipt keeps the
    // gross it was given. Item sums a header was typed without stay empty while its items
    // have none.
    Cupom,
    // An outgoing note with items as its totals routine leaves it: the products are the items'
    // totals with their discounts added back (an item's surcharge counted by its size), the IPI
    // and the ICMS-ST the items' sums (to cents), and total = products - header and item
    // discounts + surcharge + ICMS-ST + freight + insurance + IPI + other expenses + import tax.
    NotaFiscal,
};

// For each document of the company (of these ids, or all when none are given): the discount and
// surcharge (zero where none was written) and the net they leave.
QStringList TotaisDoDocumento(Documento documento, const QList<int>& ids = {}, int empresa = 1);

// A closed receipt's instalments are what its payment lines of the types that make receivables
// left to receive. For each closed receipt of the company (of these ids, or all when none are
// given) whose instalments (its number, company and client, origin "C") sum more than those
// lines: one line of payment type `tipoPagamento` for the difference, dated with the receipt.
// The type is registered as "CREDIARIO", one that makes receivables, when the database lacks it.
inline constexpr int kTipoPagamentoCrediario = 990;
QStringList PagamentoDasParcelas(const QList<int>& ids = {}, int empresa = 1, int tipoPagamento = kTipoPagamentoCrediario);

// A stock row a fixture writes holds a stock that no movement brought. The books check starts
// a row at the stock it was inserted with until an adjustment or a count touches it; from then on
// it starts at 0, as a row the program made, and every movement must be recorded. A fixture whose
// rows a test adjusts or counts brings their stock in as the program would: one closed purchase
// note `nota` of the company, of CFOP 1.102 (which moves stock), dated 2026-01-01, with an item of
// each row's stock, for the rows of these products (or all) that hold stock and that no
// adjustment or count touched yet; those rows then start at 0. The fixture runs it once its rows
// hold the stock the test starts from, before anything moves them.
inline constexpr int kNotaEstoqueInicial = 990;
QStringList EntradaDoEstoqueInicial(const QList<int>& produtos = {}, int empresa = 1, int nota = kNotaEstoqueInicial);

// A fixture that writes closed receipts and notes by hand beside stock rows describes the stock
// left after them: the rows of these products (or all) of the company start at that stock plus
// what those documents took and less what they brought. The fixture runs it once its documents
// and stock are written, before the test drives the program; a stock the test changes later by
// hand must be changed as the program would (a closed document, an adjustment).
QStringList EstoqueDepoisDosDocumentos(const QList<int>& produtos = {}, int empresa = 1);

// Another station closing (or reopening) documents written by hand moves their stock as the
// closing does: for each of these receipts (Documento::Cupom) or notes (Documento::NotaFiscal)
// of the company whose CFOP moves stock, a sale or an outgoing note takes its items' quantities
// from their stock rows, an exchange or an incoming note gives them; a reopening (`reabertura`)
// undoes that. The test runs it on that station's connection beside the status update that
// closes or reopens them.
QStringList EstoqueDoFechamento(Documento documento, const QList<int>& ids, int empresa = 1, bool reabertura = false);

}  // namespace korva::test
