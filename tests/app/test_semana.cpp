// A week of a buffet office walked through the program's windows, from the first start on a
// new database to a restart that finds what the week recorded.
#include "tests/app/SemanaFixture.h"

#include "app/ModulosDoPrograma.h"
#include "shell/uPrincipal.h"

namespace {

TEST_F(SemanaDoBuffet, UmaSemanaDeEscritorio)
{
    Segunda(s);
    if (HasFatalFailure()) return;
    FechaOsLivros(QStringLiteral("segunda-feira"));
    Terca(s);
    if (HasFatalFailure()) return;
    FechaOsLivros(QStringLiteral("terça-feira"));
    Quarta(s);
    if (HasFatalFailure()) return;
    FechaOsLivros(QStringLiteral("quarta-feira"));
    Quinta(s);
    if (HasFatalFailure()) return;
    FechaOsLivros(QStringLiteral("quinta-feira"));
    Sexta(s);
    if (HasFatalFailure()) return;
    FechaOsLivros(QStringLiteral("sexta-feira"));
    FimDaSemana(s);
    if (HasFatalFailure()) return;
    FechaOsLivros(QStringLiteral("fim da semana"));
    Reinicio(s);
    if (HasFatalFailure()) return;
    FechaOsLivros(QStringLiteral("reinício"));
    NotaDeSaida(s);
    if (HasFatalFailure()) return;
    FechaOsLivros(QStringLiteral("nota de saída"));
}

}  // namespace
