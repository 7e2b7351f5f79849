// The books of a company database balance: what one table says about money or stock agrees with
// the rows it is the sum or the trace of. The fixtures run the check on a test's database when
// the test ends (TestDatabase's destructor), and the buffet week at each day's end; a report
// names the rule and the rows that break it, in plain words with their ids.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace korva::test {

struct Invariante {
    const char* nome;   // the rule, in words
    const char* sql;    // the rows breaking it; every column is printed as NAME=value
};

// Every rule the check applies, in the order it reports them.
const QList<Invariante>& Invariantes();

// The joins that bring to each stock row `pe` what the closed receipts and notes moved of it
// (c.MOVIMENTO, n.MOVIMENTO; null where none did), as the stock rule reads them.
const char* MovimentoDosDocumentos();

// The rows of the database that break a rule: one line per rule broken, "rule: row; row; ...".
QStringList VerificaInvariantes(QSqlDatabase db);

// A test that builds a broken database on purpose says so: the check at its end is skipped.
// Reset by each new TestDatabase.
void DesligaInvariantes();
bool InvariantesDesligadas();
void ReligaInvariantes();

}  // namespace korva::test
