// A week of a buffet office walked through the program's windows, from the first start on a
// new database to a restart that finds what the week recorded.
#include "tests/app/SemanaFixture.h"

namespace {

TEST_F(SemanaDoBuffet, UmaSemanaDeEscritorio)
{
    Segunda(s);
    if (HasFatalFailure()) return;
    Terca(s);
    if (HasFatalFailure()) return;
    Quarta(s);
    if (HasFatalFailure()) return;
    Quinta(s);
    if (HasFatalFailure()) return;
    Sexta(s);
    if (HasFatalFailure()) return;
    FimDaSemana(s);
    if (HasFatalFailure()) return;
    Reinicio(s);
}

}  // namespace
