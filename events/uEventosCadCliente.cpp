#include "events/uEventosCadCliente.h"
#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "formparts/DialogosCadastros.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "shell/FormFactory.h"

#include <QDialog>
#include <QVBoxLayout>
#include <memory>

bool CompletarCadastroClienteBuffet(QWidget* owner, int idCliente)
{
    if (!DMClient) return false;
    const int empresa = DMClient->idEmpresa_DM;
    DMClient->LocalizaCliente(SqlFragment(QStringLiteral(" and C.ID_EMPRESA = ? and C.ID = ?"), {empresa, idCliente}),
                              SqlFragment(QStringLiteral(" Order By C.Nome ")));
    if (!DMClient->SelecionaClienteID(idCliente)) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro encontrado."));
        return false;
    }
    // The flag is cleared however the form ends.
    struct Flag {
        Flag() { DMClient->bModuloEventes_AlterarClientePelaAgenda = true; }
        ~Flag()
        {
            if (DMClient) DMClient->bModuloEventes_AlterarClientePelaAgenda = false;
        }
    } flag;
    // The form is a page form: it is shown in a window of its own for the time it is open.
    auto janela = std::make_unique<QDialog>(owner);
    auto* lay = new QVBoxLayout(janela.get());
    lay->setContentsMargins(0, 0, 0, 0);
    // The buffet client form, created by its class name.
    QWidget* form = FormFactory::Create(DialogosCadastros::kCadastroClienteBuffet, janela.get());
    if (!form) {
        ShowMessage(FormFactory::MensagemIndisponivel(QStringLiteral("Cliente")));
        return false;
    }
    form->setWindowFlags(Qt::Widget);
    lay->addWidget(form);
    janela->setWindowTitle(form->windowTitle());
    janela->resize(1280, 640);
    Dialogs().ShowModal(janela.get());
    return true;
}
