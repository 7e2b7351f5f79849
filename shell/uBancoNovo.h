// The first start on a new computer: the connection file and an embedded database in
// the program's folder.
#pragma once

#include <QString>

// Creates a new database file at `path` with the tables the start-up reads (companies,
// general settings, users and profiles) and their first rows: company 1 with its
// general settings, profile 0 "MASTER" and the built-in administrator (login "MASTER")
// with `senhaAdministrador`. The file must not exist. Throws EKorva on failure and
// leaves no file behind.
void CreateNewDatabase(const QString& path, const QString& senhaAdministrador);

// On a first start: writes the connection file when it is missing and, when the
// connection file names the default database in the program's folder and that file
// does not exist, asks for the administrator's password (or takes it from the
// installation setting KORVA_ADMIN_PASSWORD) and creates the database. Returns false
// when the operator cancelled or the database could not be created (after a message).
bool PreparaPrimeiroInicio();
