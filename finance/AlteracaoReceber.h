// Changes the due date, value, document number and document type of several
// receivables at once, in ONE transaction with a "U" audit row per receivable: all or none.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "platform/Money.h"

namespace AlteracaoReceber {

// The fields to change; an empty one is left alone (value: only above 0; type: above 0).
struct Alteracao {
    QDate vencimento;
    Money valor;
    QString numDocumento;
    int idTipoDocumento = 0;
};

// Every receivable of the current company in `ids` gets the filled fields and a new
// DATA_ALT. A new value below what a receivable already received refuses the whole change. False
// after "Ocorreu um erro ao alterar os vencimentos!Erro: ..." (nothing changed).
bool AlteraVarios(const QList<int>& ids, const Alteracao& a);

}  // namespace AlteracaoReceber
