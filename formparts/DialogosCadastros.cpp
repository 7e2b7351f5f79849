#include "formparts/DialogosCadastros.h"

#include <QDialog>
#include <memory>

#include "platform/ClientDataSet.h"
#include "platform/DialogService.h"
#include "shell/FormFactory.h"

namespace DialogosCadastros {

bool MostraAnaliseCliente(QWidget* dono, TClientDataSet& cliente, int empresa)
{
    std::unique_ptr<QWidget> janela(FormFactory::Create(kAnaliseCliente, dono));
    auto* analise = dynamic_cast<IAnaliseCliente*>(janela.get());
    auto* dialogo = qobject_cast<QDialog*>(janela.get());
    if (!analise || !dialogo) {
        ShowMessage(FormFactory::MensagemIndisponivel(QStringLiteral("Análise Cliente")));
        return false;
    }
    analise->DefineCliente(cliente.FieldByName(QStringLiteral("ID")).AsInteger(), empresa, cliente);
    Dialogs().ShowModal(dialogo);
    return true;
}

}  // namespace DialogosCadastros
