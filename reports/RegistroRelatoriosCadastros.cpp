// The reports of the registration forms' prints.
#include "reports/RegistroRelatorios.h"

#include "formparts/Relatorios.h"
#include "reports/uRelBancos.h"
#include "reports/uRelClientesTipo.h"
#include "reports/uRelECF.h"
#include "reports/uRelEmpresa.h"
#include "reports/uRelFormaPagto.h"
#include "reports/uRelFornecedorTipo.h"
#include "reports/uRelICMS.h"
#include "reports/uRelMunicipios.h"
#include "reports/uRelProdutoNCN.h"
#include "reports/uRelTipoDocumento.h"
#include "reports/uRelTipoPagamento.h"
#include "reports/uRelTransportadora.h"
#include "reports/uRelUnidadeMedida.h"
#include "reports/uRelVendedor.h"

void RegistraRelatoriosCadastros()
{
    Relatorios::Registra(QStringLiteral("TfRelBancos"), [](QObject* o) { return new TfRelBancos(o); });
    Relatorios::Registra(QStringLiteral("TfRelClientesTipo"), [](QObject* o) { return new TfRelClientesTipo(o); });
    Relatorios::Registra(QStringLiteral("TfRelECF"), [](QObject* o) { return new TfRelECF(o); });
    Relatorios::Registra(QStringLiteral("TfRelEmpresa"), [](QObject* o) { return new TfRelEmpresa(o); });
    Relatorios::Registra(QStringLiteral("TfRelFormaPagto"), [](QObject* o) { return new TfRelFormaPagto(o); });
    Relatorios::Registra(QStringLiteral("TfRelFornecedorTipo"), [](QObject* o) { return new TfRelFornecedorTipo(o); });
    Relatorios::Registra(QStringLiteral("TfRelICMS"), [](QObject* o) { return new TfRelICMS(o); });
    Relatorios::Registra(QStringLiteral("TfRelMunicipios"), [](QObject* o) { return new TfRelMunicipios(o); });
    Relatorios::Registra(QStringLiteral("TfRelProdutoNCN"), [](QObject* o) { return new TfRelProdutoNCN(o); });
    Relatorios::Registra(QStringLiteral("TfRelTipoDocumento"), [](QObject* o) { return new TfRelTipoDocumento(o); });
    Relatorios::Registra(QStringLiteral("TfRelTipoPagamento"), [](QObject* o) { return new TfRelTipoPagamento(o); });
    Relatorios::Registra(QStringLiteral("TfRelTransportadora"), [](QObject* o) { return new TfRelTransportadora(o); });
    Relatorios::Registra(QStringLiteral("TfRelUnidadeMedida"), [](QObject* o) { return new TfRelUnidadeMedida(o); });
    Relatorios::Registra(QStringLiteral("TfRelVendedor"), [](QObject* o) { return new TfRelVendedor(o); });
}
