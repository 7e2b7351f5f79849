// "Item Cupom": the item-entry dialog of a quote, on the quote items (cdsOrcamento_Item of
// the second client data module). The quote opens it with the quote number, "ID_ORCAMENTO",
// "PRECOCUSTO" and "QUANTIDADE"; a new item is numbered from the quote's own items.
#pragma once

#include "sales/uFormBaseItem.h"

class TfOrcamento_Item : public TfFormBaseItem {
    Q_OBJECT
public:
    explicit TfOrcamento_Item(QWidget* owner = nullptr);

    int MaiorItemDocumento() override;
};
