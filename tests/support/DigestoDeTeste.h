// Password digests the fixtures store for their users and the supervisor password.
#pragma once

#include <QString>

namespace korva::test {

// HashPassword(clear), taken once for the whole test run: a digest takes the full count of
// iterations (a sizeable part of a short test), and CTest starts one process per test, so the
// first process that needs one writes it to the temporary folder and the others read it back.
// It is a real digest of the program's current form: VerifyPassword accepts it.
QString DigestoDeTeste(const QString& clear);

}  // namespace korva::test
