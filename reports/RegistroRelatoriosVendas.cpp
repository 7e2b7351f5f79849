// The reports of the sale, stock, consignment and invoice forms' prints. The summaries of
// receipts, service orders and invoices and the consignment print, which the registration
// forms print too, are registered here only.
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

// Each entry pairs a class name with a function that builds a new report for the owner it is
// given. No report is built while registering, so this can run before any data is open.
void RegistraRelatoriosVendas()
{
    // This class and the next start with TRel, without the f of the others, and their keys must
    // keep that spelling to be found.
    Relatorios::Registra(QStringLiteral("TRelEtiquetasNFCupom"), [](QObject* o) { return new TRelEtiquetasNFCupom(o); });
    Relatorios::Registra(QStringLiteral("TRelOSCupomResumidoPeriodo"), [](QObject* o) { return new TRelOSCupomResumidoPeriodo(o); });
    Relatorios::Registra(QStringLiteral("TfRelBalancoInventario"), [](QObject* o) { return new TfRelBalancoInventario(o); });
    // Its grouped-item companion, TfRelConsignadoVendedorItemAgrupado, is registered in
    // RegistraRelatoriosCadastros, so look there before adding it here.
    Relatorios::Registra(QStringLiteral("TfRelConsignadoVendedor"), [](QObject* o) { return new TfRelConsignadoVendedor(o); });
    Relatorios::Registra(QStringLiteral("TfRelCupom"), [](QObject* o) { return new TfRelCupom(o); });
    // The period summaries of receipts, invoices and quotes are classes apart from the
    // single-document reports, each with a key of its own.
    Relatorios::Registra(QStringLiteral("TfRelCupomResumidoPeriodo"), [](QObject* o) { return new TfRelCupomResumidoPeriodo(o); });
    Relatorios::Registra(QStringLiteral("TfRelEtiquetas5Colunas"), [](QObject* o) { return new TfRelEtiquetas5Colunas(o); });
    Relatorios::Registra(QStringLiteral("TfRelNotaFiscal"), [](QObject* o) { return new TfRelNotaFiscal(o); });
    Relatorios::Registra(QStringLiteral("TfRelNotaFiscalResumidoPeriodo"), [](QObject* o) { return new TfRelNotaFiscalResumidoPeriodo(o); });
    Relatorios::Registra(QStringLiteral("TfRelOrcamento"), [](QObject* o) { return new TfRelOrcamento(o); });
    Relatorios::Registra(QStringLiteral("TfRelOrcamentoResumidoPeriodo"), [](QObject* o) { return new TfRelOrcamentoResumidoPeriodo(o); });
    Relatorios::Registra(QStringLiteral("TfRelOrdemServico"), [](QObject* o) { return new TfRelOrdemServico(o); });
}
