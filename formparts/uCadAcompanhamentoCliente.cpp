/*
 * Binds the shared follow-up dialog to the client follow-up dataset, with ID_CLIENTE as the column
 * naming the owner.
 */
#include "formparts/uCadAcompanhamentoCliente.h"
#include "data/uDMCRM_Client.h"

TfCadAcompanhamentoCliente::TfCadAcompanhamentoCliente(QWidget* parent)
    : TfCadAcompanhamento(parent, QStringLiteral("fCadAcompanhamentoCliente"), QStringLiteral("Acompanhamento do Cliente"),
                          CRMClient()->cdsCliente_Acompanhar, QStringLiteral("ID_CLIENTE"))
{
}
