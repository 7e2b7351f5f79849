// The first start on a new computer: the connection file and an embedded database in
// the program's folder.
#pragma once

#include <QString>

// On a first start: writes the connection file when it is missing and, when the
// connection file names the default database in the program's folder and that file
// does not exist, asks for the administrator's password (or takes it from the
// installation settings: the environment variable KORVA_ADMIN_PASSWORD or key
// SenhaInicialAdministrador of section Instalacao of ConfigCaminhos.ini) and creates the database of the current
// layout with its first rows. Returns false when the operator cancelled or the database
// could not be created (after a message; no half-made file is left behind).
bool PreparaPrimeiroInicio();
