// The client lookup every module opens to choose a client. It searches the clients of the
// current company into the shared search dataset cdsConsCliente of the main client data
// module (LocalizaCliente): "Código" compares the identifier ("igual" preselected), the
// other fields their upper-cased text; "que inicie com a(s) palavra(s)" finds the texts
// that begin with what was typed. The text is always a bound value.
//
// Callers take the chosen client through EscolheCliente:
//
//     if (auto c = EscolheCliente(this)) { int id = (*c)["ID"].toInt(); QString nome = (*c)["NOME"].toString(); }
//
// A double click or Enter on a row picks it; on an empty result nothing is picked, and
// "&Sair" leaves without a client. "&Clientes" opens the general client form (through
// AbreCadastroClientes, set by the module that brings that form), which fills the same
// dataset: when it closes the grid shows what it left.
#pragma once

#include <functional>
#include <optional>

#include "formparts/uConsultaTabela.h"

class QPushButton;

class TfConsultaCliente : public TfConsultaTabela {
    Q_OBJECT
public:
    explicit TfConsultaCliente(QWidget* parent = nullptr);

    QPushButton* bbClientes = nullptr;

    // Opens the general client form modally with the lookup as owner; unset while no
    // module brings that form (the button is then disabled).
    static std::function<void(QWidget* owner)>& AbreCadastroClientes();

public Q_SLOTS:
    void GridDblClick() override;
    void bbClientesClick();
};

// Shows the lookup modally and gives the chosen client's fields (ID, NOME and the further
// columns asked), or nothing when none was chosen. cdsConsCliente is closed afterwards.
std::optional<QVariantMap> EscolheCliente(QWidget* owner, const QStringList& campos = {QStringLiteral("ID"), QStringLiteral("NOME")});
