/*
 * Forwards three print requests to routines kept in one process-wide table, so that the calling
 * forms need no report header. Registra replaces the whole table at once; where a routine is still
 * empty, the request ends in the unavailable notice under the report's class name.
 */
#include "formparts/RelatoriosFinanceiros.h"

#include "formparts/Relatorios.h"

namespace ImpressoesFinanceiras {
namespace {
Rotinas& registradas()
{
    // Built on first use, so a registration made during the start-up of other globals still finds
    // a constructed table.
    static Rotinas r;
    return r;
}
}  // namespace

void Registra(Rotinas rotinas) { registradas() = std::move(rotinas); }

void ReciboAPagar(QWidget* parent, TClientDataSet& lancamento, TClientDataSet& pagamento, const QString& nomeFornecedor)
{
    if (const auto& f = registradas().reciboAPagar) f(parent, lancamento, pagamento, nomeFornecedor);
    else Relatorios::AvisaIndisponivel(QStringLiteral("TfRelComprovantePagtoAReceber"));
}

void LancamentosAPagar(QWidget* parent, TClientDataSet& lista, bool porNota, const QString& periodo)
{
    if (const auto& f = registradas().lancamentosAPagar) f(parent, lista, porNota, periodo);
    else Relatorios::AvisaIndisponivel(QStringLiteral("TfRelLancamentosAPagar"));
}

bool ExtratoBancario(QWidget* owner, int idConta, int idEmpresaConta, const QDate& inicio, const QDate& fim)
{
    if (const auto& f = registradas().extratoBancario) return f(owner, idConta, idEmpresaConta, inicio, fim);
    Relatorios::AvisaIndisponivel(QStringLiteral("TfRelExtratoBancario"));
    return false;
}
}  // namespace ImpressoesFinanceiras
