/*
 * Keeps one print routine in a function pointer that starts null; ImprimirListaLotes passes its
 * arguments to it unchanged.
 */
#include "formparts/RelatoriosCadastros.h"

#include "formparts/Relatorios.h"

namespace RelatoriosCadastros {
namespace {
ImpressaoLotes& impressaoLotes()
{
    static ImpressaoLotes rotina = nullptr;
    return rotina;
}
}  // namespace

// A later registration replaces the earlier one, and nullptr brings back the unavailable message.
void RegistraImpressaoLotes(ImpressaoLotes rotina) { impressaoLotes() = rotina; }

void ImprimirListaLotes(QWidget* owner, const rel_lotes::TTotaisLotes& totais, bool formularioCliente)
{
    if (!impressaoLotes()) {
        Relatorios::AvisaIndisponivel(QStringLiteral("TfRelLotesListagem"));
        return;
    }
    impressaoLotes()(owner, totais, formularioCliente);
}
}  // namespace RelatoriosCadastros
