// What the receipt form does with the database apart from its windows: the fiscal number
// a new receipt reserves, the conditions of the receipt search, the deletion of a receipt
// with every row that hangs on it and the overdue check of a client.
#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QVariant>
#include <QString>
#include <QStringList>

#include "data/SqlFragment.h"

namespace NFCupomRotinas {

// ---- fiscal number

// A number as the receipt holds it: eight digits with leading zeros.
QString FormataNumero(qint64 numero);

struct NumeroReservado {
    QString numero;  // eight digits
    QString serie;   // the series as the sequence keys it
};
// Takes the next number of the company's series and records it in one indivisible step
// (the series' lock), tried again while another station holds it. With a transaction
// active on `db` it joins it (one try). Raises EKorva when it cannot.
NumeroReservado ReservaNumero(QSqlDatabase db, int idEmpresa, const QString& serie);

// ---- a new receipt

// What a new receipt's defaults depend on.
struct PadroesNovoCupom {
    QDateTime agora;
    int idEmpresa = 0;
    int idUsuario = 0;
    int idFormaPagamento = 0;  // the first of the payment forms
    QString idCfop;
    int idIcms = 0;
    QString modo = QStringLiteral("C");  // TIPO_OPERACAO: "C" sale, "T" exchange
    // The issuer's state, street and number, and its default additional information.
    QString emitUF, emitLogradouro, emitNumero, emitInfoComplementar;
};
// The columns a new receipt starts with and their values, in the order they are set: dates,
// zeroed links and totals, the first payment form, the freight kind, the fiscal status "E",
// the shipping places, the "N" flags, CFOP, ICMS row, company, mode and point of sale.
QList<QPair<QString, QVariant>> ValoresNovoCupom(const PadroesNovoCupom& p);
// The defaults of the issuer's settings (TConfiguracao_NFe_NFCe) and the company's first payment
// form filled into `p`.
void PreencheEmitente(PadroesNovoCupom& p);

// ---- search

enum class TipoConsulta { Igual = 0, Contem = 1, Inicia = 2 };

// The entries of the search-field list, in the list's order, and the column of each.
const QStringList& CamposPesquisa();
// The column of an entry (compared without regard to case); empty when it has none.
QString ColunaDoCampo(const QString& entrada);

// The field condition: the upper-cased column against the upper-cased text. "Igual"
// ignores trailing blanks; "Contem" finds the text anywhere, "Inicia" at the start. The
// text is a bound value and its wildcards are literal.
SqlFragment CondicaoCampo(const QString& coluna, TipoConsulta tipo, const QString& texto);

struct Filtros {
    int situacaoFechado = 0;  // 0 "Nenhum", 1 "Cupom Aberto", 2 "Cupom Fechado"
    int idVendedor = 0;       // 0: any
    QString modo;             // "C" or "T"
    QString situacaoSefaz;    // a letter of NFE_SITUACAO; empty: any
    int idEmpresa = 0;
    bool canceladosNoPDV = false;
};
// The filter conditions, in the list's order (closed state, salesperson, mode, fiscal
// status, company, cancelled at the point of sale).
SqlFragment CondicaoFiltros(const Filtros& f);

// The letter of a status filter entry ("Autorizada" -> "A"); empty for "Nenhum".
QString SituacaoDoFiltro(const QString& entrada);

// The NF-e situation (`NFE_SITUACAO`) of a reply code of the tax authority: 100 and 150
// (authorised, also late) "A", 101 "C", 104 "L", 110 "D", any other "R".
QString SituacaoPorCStat(int cStat);

// Whether the tax authority's answer means that the note's number is taken there: authorised
// (100, 150), denied (110, 301, 302, 303), a batch received or being processed (103, 104,
// 105) or the very key already there (204). Any other answer, or none (0), leaves the number
// free.
bool NumeroTomadoPelaSefaz(int cStat);

// Whether a voiding answer means the number is voided at the authority: voided now (102) or
// already voided before (563).
bool NumeroInutilizadoPelaSefaz(int cStat);
const QStringList& EntradasFiltroSefaz();

// ---- deletion

// Deletes the receipt of the company and every row that hangs on it, on the transaction
// active on `db`: the consignment links are undone (the settled quantity given back and
// the consigned item open again), the consignments' transfer mark cleared, the reserved
// fiscal number freed, the payment lines, DIFAL rows, items, references and correction
// letters deleted. The receipt row itself is left to the caller. Raises EDatabaseError.
void ExcluiDependentes(QSqlDatabase db, int idEmpresa, int idCupom, const QString& numero, const QString& serie);

// Take (lock, in the transaction active on `db`) the receipt for a write that only a receipt in
// that state allows: true while it is still not closed (TomaCupomAberto), still being typed for
// the SEFAZ (TomaCupomEmDigitacao); false, nothing written, when another station closed or sent
// it meanwhile. A receipt not stored yet (being typed at this station) counts as open. Raise
// EDatabaseError.
bool TomaCupomAberto(QSqlDatabase db, int idCupom);
bool TomaCupomEmDigitacao(QSqlDatabase db, int idCupom);
// For a new note number on the emission path: true while the receipt's fiscal status and number
// are still the ones this station read (`situacao`, `numero`, trimmed; empty for none), the row
// then locked; false, nothing written, when another station sent, numbered or changed it.
bool TomaCupomParaNumerar(QSqlDatabase db, int idCupom, const QString& situacao, const QString& numero);

// The notice of a write refused because the receipt was changed at another station.
QString TextoCupomAlterado();

// ---- client

// The reasons for the overdue warning of a client in the company, in their order:
// " (Contas à Receber Vencida)|", " (Cheque(s) Vencido)|", " (Cheque(s) Devolvido sem Quitar)".
// Empty when nothing is overdue.
QString MotivosCliente(int idEmpresa, int idCliente);

}  // namespace NFCupomRotinas
