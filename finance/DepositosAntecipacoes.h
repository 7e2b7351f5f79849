// Deposits and anticipations of received cheques and anticipations of bank titles
// (receivables), with their reversals.
//
// Every operation is one transaction: the detail rows, the flags of the cheques or
// receivables (and, for a reversal, the audit rows) are written all together or not at
// all, so a flag reads 'S' exactly while its detail row exists. Every routine works on the
// current company and the logged user of the main client data module; a failure is shown
// through the dialog service and the routine returns false with nothing written.
#pragma once

#include "data/TomaRegistro.h"
#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <functional>

#include "platform/Money.h"

namespace DepositosAntecipacoes {

// Header kinds of ANTECIPACAO_RECEBIVEIS.
inline const QString kTipoChequeDepositado = QStringLiteral("CHEQUE DEPOSITADO");
inline const QString kTipoChequeAntecipado = QStringLiteral("CHEQUE ANTECIPADO");
inline const QString kTipoTitulo = QStringLiteral("ANTECIPAÇÃO TITULO");

// What an operation refused because another station took its documents or its header since
// this station read them tells the user.
inline QString TextoOperacaoAlterada() { return TomaRegistro::TextoOperacaoAlterada(); }

// Interest of an anticipation: rate / 30 × |dias| × valor / 100, two places (half away from
// zero). A title already due is charged for the days it is overdue.
Money Juros(Money valor, Money taxaMensal, int dias);

// The eight term bands of the printed lists: up to 30 days (also negative), 31 to 60,
// 61 to 90, 91 to 120, 121 to 150, 151 to 180, 181 to 210, 211 and more.
constexpr int kFaixas = 8;
int FaixaPrazo(int prazo);
using SomaFaixas = std::array<Money, kFaixas>;
// Adds `valor` to the band of `prazo`.
void SomaNaFaixa(SomaFaixas& somas, int prazo, Money valor);

// 100 − liquido / bruto × 100 (two places); 0 when bruto is not above zero.
Money Desagio(Money bruto, Money liquido);
// The mean discount of a list of operations as shown ("0.00 %"), or "0..." without gross.
QString TextoDesagioMedio(Money somaBruto, Money somaLiquido);

// Test hook: called before each detail row is written (index in the list); a throw there
// stands for a failing write.
extern std::function<void(int)> antesDeCadaLinha;

// ---- received cheques
// Deposit rows (CHEQUE_EXTERNO_DEPOSITADO) and CH_DEPOSITADO 'S' for every cheque.
bool DepositaCheques(const QList<int>& cheques, int idBancoConta, const QDate& data);
// Anticipation rows (CHEQUE_EXTERNO_ANTECIPADO, DIAS = due − date, interest) and CH_ANTECIPADO 'S'.
bool AntecipaCheques(const QList<int>& cheques, int idBancoConta, const QDate& data, Money taxaMensal);
// Reversal: for each cheque its row deleted, one "D" audit row listing that row's fields
// ("Cheque Externo Depositado" / "Cheque Externo Antecipado") and the flag back to 'N'.
// All the cheques in one transaction. Returns how many were reversed (-1 on failure).
int EstornaDepositos(const QList<int>& cheques);
int EstornaAntecipacoesCheques(const QList<int>& cheques);

// ---- bank titles
// Anticipation rows (LANCAMENTO_A_RECEBER_ANTECIPADO: VALOR_TITULO = what the client still
// owes on the title, the interest charged on it) and ANTECIPADO 'S' on each receivable.
bool AntecipaTitulos(const QList<int>& titulos, int idBancoConta, const QDate& data, Money taxaMensal);
// Reversal: row deleted, audit row "Titulo Bancário Antecipado", ANTECIPADO 'N'.
int EstornaTitulos(const QList<int>& titulos);

}  // namespace DepositosAntecipacoes
