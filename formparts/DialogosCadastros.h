// The registration windows that the sale and event forms open: each is created by its class
// name through the form factory (the registration forms register them,
// RegistraFormulariosCadastros) and set through the small interface below, so that no form
// folder includes a registration form for this.
#pragma once

#include <QString>

class QWidget;
class TClientDataSet;

namespace DialogosCadastros {
// The class names the windows are registered under.
inline const QString kAnaliseCliente = QStringLiteral("TfAnaliseClienteCompleta");
inline const QString kCadastroClienteBuffet = QStringLiteral("TfCadCliente_Buffet");

// "Análise Cliente ": the complete analysis of the client of the current row of `cliente` (a
// client search, cdsConsCliente's columns) in company `empresa`, shown modally. False, after the
// message of a module not available, when the window is not registered.
bool MostraAnaliseCliente(QWidget* dono, TClientDataSet& cliente, int empresa);
}  // namespace DialogosCadastros

// What the analysis window is told before it is shown.
class IAnaliseCliente {
public:
    virtual ~IAnaliseCliente() = default;
    // The client and company every figure is computed for, and the header from `linha`.
    virtual void DefineCliente(int idCliente, int idEmpresa, TClientDataSet& linha) = 0;
};
