/*
 * Binds the shared follow-up dialog to the supplier follow-up dataset, with ID_FORNECEDOR as the
 * column naming the owner.
 */
#include "formparts/uCadAcompanhamentoFornecedor.h"
#include "data/uDMCRM_Client.h"

TfCadAcompanhamentoFornecedor::TfCadAcompanhamentoFornecedor(QWidget* parent)
    : TfCadAcompanhamento(parent, QStringLiteral("fCadAcompanhamentoFornecedor"), QStringLiteral("Acompanhamento do Fornecedor"),
                          CRMClient()->cdsFornecedor_Acompanhar, QStringLiteral("ID_FORNECEDOR"))
{
}
