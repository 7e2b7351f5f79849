/*
 * Opens the client analysis window by its registered name, handing it the client before it is
 * shown.
 */
#include "formparts/DialogosCadastros.h"

#include <QDialog>

#include "platform/ClientDataSet.h"
#include "platform/DialogService.h"
#include "shell/FormFactory.h"

namespace DialogosCadastros {

bool MostraAnaliseCliente(QWidget* dono, TClientDataSet& cliente, int empresa)
{
    auto analise = FormFactory::CriaComInterface<QDialog, IAnaliseCliente>(kAnaliseCliente, QStringLiteral("Análise Cliente"), dono);
    if (!analise) return false;
    // The ID comes from the current row, so `cliente` must be positioned on the client wanted.
    analise.dados->DefineCliente(cliente.FieldByName(QStringLiteral("ID")).AsInteger(), empresa, cliente);
    Dialogs().ShowModal(analise.janela.get());
    return true;
}

}  // namespace DialogosCadastros
