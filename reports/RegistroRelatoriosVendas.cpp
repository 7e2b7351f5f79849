// The reports of the sale, stock, consignment and invoice forms' prints. The summaries of
// receipts, service orders and invoices and the consignment print are also printed by the
// registration forms: registered here only when that group has not registered them.
#include "reports/RegistroRelatorios.h"

#include "formparts/Relatorios.h"
#include "reports/uRelBalancoInventario.h"
#include "reports/uRelConsignadoVendedor.h"
#include "reports/uRelCupom.h"
#include "reports/uRelCupomResumidoPeriodo.h"
#include "reports/uRelEtiquetas5Colunas.h"
#include "reports/uRelEtiquetasNFCupom.h"
#include "reports/uRelNotaFiscal.h"
#include "reports/uRelNotaFiscalResumidoPeriodo.h"
#include "reports/uRelOSCupomResumidoPeriodo.h"
#include "reports/uRelOrcamento.h"
#include "reports/uRelOrcamentoResumidoPeriodo.h"
#include "reports/uRelOrdemServico.h"

namespace {
// A report that another group may have registered already.
void RegistraSeFalta(const QString& classe, Relatorios::Criador criador)
{
    if (!Relatorios::Registrado(classe)) Relatorios::Registra(classe, std::move(criador));
}
}  // namespace

void RegistraRelatoriosVendas()
{
    Relatorios::Registra(QStringLiteral("TRelEtiquetasNFCupom"), [](QObject* o) { return new TRelEtiquetasNFCupom(o); });
    RegistraSeFalta(QStringLiteral("TRelOSCupomResumidoPeriodo"), [](QObject* o) { return new TRelOSCupomResumidoPeriodo(o); });
    Relatorios::Registra(QStringLiteral("TfRelBalancoInventario"), [](QObject* o) { return new TfRelBalancoInventario(o); });
    RegistraSeFalta(QStringLiteral("TfRelConsignadoVendedor"), [](QObject* o) { return new TfRelConsignadoVendedor(o); });
    Relatorios::Registra(QStringLiteral("TfRelCupom"), [](QObject* o) { return new TfRelCupom(o); });
    RegistraSeFalta(QStringLiteral("TfRelCupomResumidoPeriodo"), [](QObject* o) { return new TfRelCupomResumidoPeriodo(o); });
    Relatorios::Registra(QStringLiteral("TfRelEtiquetas5Colunas"), [](QObject* o) { return new TfRelEtiquetas5Colunas(o); });
    Relatorios::Registra(QStringLiteral("TfRelNotaFiscal"), [](QObject* o) { return new TfRelNotaFiscal(o); });
    RegistraSeFalta(QStringLiteral("TfRelNotaFiscalResumidoPeriodo"), [](QObject* o) { return new TfRelNotaFiscalResumidoPeriodo(o); });
    Relatorios::Registra(QStringLiteral("TfRelOrcamento"), [](QObject* o) { return new TfRelOrcamento(o); });
    Relatorios::Registra(QStringLiteral("TfRelOrcamentoResumidoPeriodo"), [](QObject* o) { return new TfRelOrcamentoResumidoPeriodo(o); });
    Relatorios::Registra(QStringLiteral("TfRelOrdemServico"), [](QObject* o) { return new TfRelOrdemServico(o); });
}
