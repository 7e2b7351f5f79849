// The reports of the registration forms' prints.
#include "reports/RegistroRelatorios.h"

#include "formparts/Relatorios.h"
#include "formparts/RelatoriosCadastros.h"
#include "reports/RelLotesImpressao.h"
#include "reports/uRelBancos.h"
#include "reports/uRelCFOP.h"
#include "reports/uRelClienteAcompanhamento.h"
#include "reports/uRelClienteNumProntuario.h"
#include "reports/uRelClientes.h"
#include "reports/uRelClientesTipo.h"
#include "reports/uRelConsignadoVendedor.h"
#include "reports/uRelECF.h"
#include "reports/uRelEmpresa.h"
#include "reports/uRelFichaCliente.h"
#include "reports/uRelFichaFornec.h"
#include "reports/uRelFichaProdutosSetor.h"
#include "reports/uRelFormaPagto.h"
#include "reports/uRelFornecedorAcompanhamento.h"
#include "reports/uRelFornecedorTipo.h"
#include "reports/uRelICMS.h"
#include "reports/uRelMunicipios.h"
#include "reports/uRelNotaDetalhadoPeriodo.h"
#include "reports/uRelProdutoNCN.h"
#include "reports/uRelProdutosGiro.h"
#include "reports/uRelProdutosListagem.h"
#include "reports/uRelTipoDocumento.h"
#include "reports/uRelTipoPagamento.h"
#include "reports/uRelTransportadora.h"
#include "reports/uRelUnidadeMedida.h"
#include "reports/uRelVendedor.h"
#include "reports/uRelVendedor_Regiao.h"

// Ties each report's class name, as text, to a small function that builds it, so a caller can ask
// for a report by name without including its header. The entries do not depend on one another;
// they are sorted by name only to be easy to find. A new report needs its header included above
// and a line here. The last call is of another kind and hands over a printing routine.
void RegistraRelatoriosCadastros()
{
    // The text is the lookup key and the compiler does not compare it with the class in the
    // lambda, so renaming a class means changing both by hand. Registering builds no report: the
    // lambda captures nothing and makes a new object each time it is called, passing on the owner
    // it receives.
    Relatorios::Registra(QStringLiteral("TfRelBancos"), [](QObject* o) { return new TfRelBancos(o); });
    Relatorios::Registra(QStringLiteral("TfRelCFOP"), [](QObject* o) { return new TfRelCFOP(o); });
    Relatorios::Registra(QStringLiteral("TfRelClienteAcompanhamento"), [](QObject* o) { return new TfRelClienteAcompanhamento(o); });
    Relatorios::Registra(QStringLiteral("TfRelClientes"), [](QObject* o) { return new TfRelClientes(o); });
    Relatorios::Registra(QStringLiteral("TfRelClientesTipo"), [](QObject* o) { return new TfRelClientesTipo(o); });
    // The grouped-item variant is a class of its own with its own key. The plain
    // TfRelConsignadoVendedor is registered in RegistraRelatoriosVendas, so both routines must
    // have run before the two names can be found.
    Relatorios::Registra(QStringLiteral("TfRelConsignadoVendedorItemAgrupado"), [](QObject* o) { return new TfRelConsignadoVendedorItemAgrupado(o); });
    Relatorios::Registra(QStringLiteral("TfRelECF"), [](QObject* o) { return new TfRelECF(o); });
    Relatorios::Registra(QStringLiteral("TfRelEmpresa"), [](QObject* o) { return new TfRelEmpresa(o); });
    Relatorios::Registra(QStringLiteral("TfRelFichaCliente"), [](QObject* o) { return new TfRelFichaCliente(o); });
    Relatorios::Registra(QStringLiteral("TfRelFichaFornec"), [](QObject* o) { return new TfRelFichaFornec(o); });
    Relatorios::Registra(QStringLiteral("TfRelFichaProdutosSetor"), [](QObject* o) { return new TfRelFichaProdutosSetor(o); });
    Relatorios::Registra(QStringLiteral("TfRelFormaPagto"), [](QObject* o) { return new TfRelFormaPagto(o); });
    Relatorios::Registra(QStringLiteral("TfRelFornecedorAcompanhamento"), [](QObject* o) { return new TfRelFornecedorAcompanhamento(o); });
    Relatorios::Registra(QStringLiteral("TfRelFornecedorTipo"), [](QObject* o) { return new TfRelFornecedorTipo(o); });
    Relatorios::Registra(QStringLiteral("TfRelICMS"), [](QObject* o) { return new TfRelICMS(o); });
    Relatorios::Registra(QStringLiteral("TfRelMunicipios"), [](QObject* o) { return new TfRelMunicipios(o); });
    Relatorios::Registra(QStringLiteral("TfRelNotaDetalhadoPeriodo"), [](QObject* o) { return new TfRelNotaDetalhadoPeriodo(o); });
    Relatorios::Registra(QStringLiteral("TfRelProdutoNCN"), [](QObject* o) { return new TfRelProdutoNCN(o); });
    Relatorios::Registra(QStringLiteral("TfRelProdutosGiro"), [](QObject* o) { return new TfRelProdutosGiro(o); });
    Relatorios::Registra(QStringLiteral("TfRelProdutosListagem"), [](QObject* o) { return new TfRelProdutosListagem(o); });
    // A second product listing under a separate key: the name the caller passes decides which of
    // the two layouts is built.
    Relatorios::Registra(QStringLiteral("TfRelProdutosListagemDesc_Com_Consig"), [](QObject* o) { return new TfRelProdutosListagemDesc_Com_Consig(o); });
    Relatorios::Registra(QStringLiteral("TfRelTipoDocumento"), [](QObject* o) { return new TfRelTipoDocumento(o); });
    Relatorios::Registra(QStringLiteral("TfRelTipoPagamento"), [](QObject* o) { return new TfRelTipoPagamento(o); });
    Relatorios::Registra(QStringLiteral("TfRelTransportadora"), [](QObject* o) { return new TfRelTransportadora(o); });
    Relatorios::Registra(QStringLiteral("TfRelUnidadeMedida"), [](QObject* o) { return new TfRelUnidadeMedida(o); });
    Relatorios::Registra(QStringLiteral("TfRelVendedor"), [](QObject* o) { return new TfRelVendedor(o); });
    Relatorios::Registra(QStringLiteral("TfRelVendedor_Regiao"), [](QObject* o) { return new TfRelVendedor_Regiao(o); });
    // This class starts with Tfrm, not Tf like the others here, and the key has to keep that
    // spelling.
    Relatorios::Registra(QStringLiteral("TfrmRelClienteNumProntuario"), [](QObject* o) { return new TfrmRelClienteNumProntuario(o); });
    // Lot printing is registered as the address of a function, not as a factory under a name. Its
    // callers reach it through RelatoriosCadastros, which spares them the header of the lots
    // report.
    RelatoriosCadastros::RegistraImpressaoLotes(&rel_lotes::ImprimirListaLotes);
}
