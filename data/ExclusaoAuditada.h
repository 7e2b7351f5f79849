// Deleting rows together with their audit rows: the deletion applied first, then one "D" row
// of the system log for each deleted row, all in one transaction (joining the caller's).
#pragma once

#include <QString>
#include <functional>

class TClientDataSet;
class TDMClientBase;
class TDMServer;
struct SqlFragment;

// Writes one audit row of action `acao` (TDMClient::ExecutaSQLLog, which tells a failure);
// false only when the log is kept and the row could not be written.
bool AuditaAcao(int usuario, const QString& acao, const QString& tabela, const QString& texto);
// The same for a "D" row.
bool AuditaExclusao(int usuario, const QString& tabela, const QString& texto);
// Told when the one row a deletion names was not there (deleted at another station since the
// list was read, or of another company): nothing was deleted nor audited.
QString TextoRegistroNaoEncontrado();

struct ExclusaoAuditada {
    std::function<QString(TClientDataSet&)> texto;  // audit text of the current row
    int usuario = 0;
    QString tabelaLog;                              // table named in the audit rows
    QString rotulo;                                 // label of the "Erro SQL" message
    bool rascunho = false;                          // a scratch dataset: fields those of the statement
    bool somentePrimeira = false;                   // delete only the first row selected
    std::function<bool()> depois;                   // run after the applied deletion, before the audit rows
    // Asked of each selected row before it is deleted: a non-empty text refuses the whole
    // deletion (the text is shown, nothing deleted, no audit row).
    std::function<QString(TClientDataSet&)> recusa;
};

// Selects the rows into `ds`, deletes them, applies the deletion, runs `depois`, then writes the
// audit rows. 1: deleted; 0: nothing matched (no message, nothing written); -1: failed or refused
// after the message (nothing deleted, no audit row).
int ExcluiComAuditoria(TDMServer* server, TDMClientBase& modulo, TClientDataSet& ds, const SqlFragment& selecao,
                       const ExclusaoAuditada& e);
