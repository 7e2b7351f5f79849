// The general settings of the current company (CONFIGURACOES_GERAIS, one row per
// company), as every module reads them. The row lives in cdsConfiguracoesGerais of
// the main client data module; this is the one way to read it: each read checks that
// the row held is the one of the current company (idEmpresa_DM) and loads it again
// when the company changed, so a value of another company is never given.
//
// The main window calls Carrega(company) at every change of company.
#pragma once

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

#include "data/SqlFragment.h"
#include "platform/Money.h"

class TClientDataSet;

namespace ConfigGerais {

// Loads the row of that company into cdsConfiguracoesGerais; true when it has one.
bool Carrega(int idEmpresa);
// The company whose row was loaded last (-1 before the first load).
int EmpresaCarregada();
// The dataset, loaded for the current company when needed (null without data module).
TClientDataSet* DataSet();
// True when the current company has its row.
bool Existe();

// The value of a column of the current company's row (null when there is no row).
QVariant Valor(const QString& coluna);
// The text, trimmed on the right (empty when there is no row or the value is null).
QString Texto(const QString& coluna);
// A flag: true when the column holds "S" (after trimming).
bool Flag(const QString& coluna);
int Inteiro(const QString& coluna, int padrao = 0);
double Real(const QString& coluna, double padrao = 0.0);
Money Decimal(const QString& coluna);

// Whether the lists of payment forms offer every company's forms: VER_FORMPAGTO_EMPRESA "N".
// Any other value (also empty) offers only the current company's. Every form that lists or
// looks up payment forms (receipts, quotes, service orders, payables, the local settings)
// follows it.
bool FormasPagamentoDeTodasEmpresas();
// The condition of such a list or lookup on its company column `coluna` (the routine's own
// text): " and <coluna> = ?" with `idEmpresa`, or nothing when every company's forms are offered.
SqlFragment CondicaoEmpresaFormasPagamento(int idEmpresa, const QString& coluna = QStringLiteral("ID_EMPRESA"));

// The values a new company's row starts with, in column order of the form: the three
// switches the settings form sets on a new row (log on, separate windows on,
// authorisation off) and the defaults the schema upgrade gives every row.
const std::vector<std::pair<QString, QVariant>>& ValoresPadrao();
// Writes the defaults into the row being inserted (only columns the dataset has).
void AplicaValoresPadrao(TClientDataSet& ds);

// ---- the supervisor password (SENHA_MASTER)
// The stored form of a new supervisor password: the salted digest of the trimmed text.
QString DigestSenhaMaster(const QString& senha);
// Shortest and longest supervisor password a new one may be.
constexpr int kSenhaMasterMinimo = 8;
constexpr int kSenhaMasterMaximo = 64;
// The message of a company that has no supervisor password yet: nothing passes until one is
// set in the general settings.
extern const char* const kSenhaMasterNaoDefinida;
// True when the current company has a supervisor password.
bool SenhaMasterDefinida();
// True when the typed text (trimmed) is the supervisor password of the current company.
// An empty stored value matches nothing. A value an older version kept (its MD5 digest, or
// the password itself in clear) is accepted while the database has not been through the
// upgrade that takes them under the salted digest, and is then replaced by the salted digest;
// an older iteration count is raised the same way.
bool ConfereSenhaMaster(const QString& digitada);
// Compares a typed password with the stored one (salted digest; with `aceitaLegado` also an
// older MD5 digest or a value kept in clear), in constant time; *substituir tells when the
// stored form should be replaced by DigestSenhaMaster. An empty stored value or a blank typed
// text matches nothing.
bool ConfereSenha(const QString& armazenada, const QString& digitada, bool* substituir = nullptr, bool aceitaLegado = false);
// The supervisor-password prompt: asks (through the dialog service) until the password
// matches or the operator cancels; "Atenção... Senha Master Inválida." after a wrong one, each
// wrong one written to the audit log, and after five in a row each further try waits
// (TentativasSenha). Without a stored password it says how to set one and refuses. True when
// the password was confirmed.
bool PedeSenhaMaster();

} // namespace ConfigGerais
