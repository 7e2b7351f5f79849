// The small pieces the history panels of the client forms are built of, shared with the sale,
// event, fiscal and messaging forms that lay out grids the same way: a grid's titled columns
// (kept across reopenings), a read-only grid, a button, a date of a period, the amount, text and
// short date of a column of the current row, the current company, the receivables form's rights,
// the modal message panel, and the deletion of a row with its "D" audit row. They keep the
// namespace of the history panels (registrations/HistoricoCliente.h), which use them most.
#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "platform/Money.h"
#include "shell/base/FormBaseHooks.h"

class QDateEdit;
class QPushButton;
class QTableView;
class QWidget;
class TClientDataSet;

namespace historico_cliente {

// The modal message panel with the program's title line and the module line.
void Painel(const QString& texto, const QString& modulo);
// A message brought to the front.
void Aviso(const QString& texto);
// Shows only the named fields of the grid's dataset, titled, in this order.
void Colunas(QTableView* grid, TClientDataSet* ds, const std::vector<std::pair<const char*, const char*>>& campos);
// The same with the order and the captions apart: only `campos` shown, in that order, and
// each (field, caption) of `rotulos` titled.
void Colunas(QTableView* grid, TClientDataSet* ds, const QStringList& campos,
             const std::vector<std::pair<const char*, const char*>>& rotulos);
// The titled columns of the payables grids (with "Autorizado" first when payables need
// authorising) and of their payments' grids.
// Colunas now and again each time the grid's dataset is reopened.
void ColunasFixas(QTableView* grid, TClientDataSet* ds, const std::vector<std::pair<const char*, const char*>>& campos);
std::vector<std::pair<const char*, const char*>> ColunasPagar(bool comAutorizacao);
std::vector<std::pair<const char*, const char*>> ColunasPagamentosPagar();
QTableView* Grade(QWidget* pai, const char* nome, TClientDataSet* ds);
QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto);
QDateEdit* Periodo(QWidget* pai, const char* nome);
bool Vazio(const TClientDataSet* ds);
// A column of the current row: an amount (0 when null), a trimmed text, a date as dd/MM/yyyy.
Money Dinheiro(TClientDataSet& ds, const char* campo);
QString Texto(TClientDataSet& ds, const char* campo);
QString DataCurta(TClientDataSet& ds, const char* campo);
// The current company.
int Empresa();
// The receivables form's rights, asked wherever a receivable is shown or written: whether the
// user sees receivables, and true when he may do `d` (otherwise false after the message that
// his profile does not let him do `operacao`).
bool VeReceber();
bool ConfereDireitoReceber(TDireitoAcao d, const char* operacao);
// Every field of the current row (at most `quantos`) as "NAME:value | ".
QString TextoCampos(TClientDataSet& ds, int quantos = -1);
// Deletes row `id` of `tabela` (of the current company when `daEmpresa`) and writes its "D"
// audit row under `tabelaLog`, in one transaction: the question, the supervisor password,
// then the writes. True when deleted.
bool ExcluiAuditado(QWidget* owner, const QString& tabela, int id, const QString& tabelaLog, const QString& rotulo);

}  // namespace historico_cliente
