/*
 * Points the shared item-entry form at the quote's items and numbers a new item from those already
 * stored.
 */
#include "sales/uOrcamento_Item.h"

#include <QLineEdit>

#include "data/uDMClient.h"
#include "shell/base/DBControls.h"

// DMClient2 must exist by now, because the base constructor takes its dataset.
TfOrcamento_Item::TfOrcamento_Item(QWidget* owner)
    : TfFormBaseItem(DMClient2->cdsOrcamento_Item, QStringLiteral("ID_PRODUTO"), QStringLiteral("QUANTIDADE"),
                     QStringLiteral("PRECO"), owner)
{
    setObjectName(QStringLiteral("fOrcamento_Item"));
    setWindowTitle(QStringLiteral("Item Cupom"));
    EdtCodigoBarra->setMaxLength(14);
    setTabOrder(EdtCodigoBarra, DBEditQuantidade);
    setTabOrder(DBEditQuantidade, DBEditID_Produto);
}

int TfOrcamento_Item::MaiorItemDocumento()
{
    // Without the data module the highest number is 0.
    return DMClient2 ? DMClient2->SelecionaOrcamentoItemMax(NumeroItem) : 0;
}
