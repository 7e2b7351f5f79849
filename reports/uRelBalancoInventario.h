// "Registro de Inventário ": the lines of one stock count (cdsBalancoItemRel of the main
// client data module) with the count's number, date and status, each product's quantity,
// unit cost, unit and sub-total, and the totals. The opener loads the lines, previews
// RLReport modally and frees the form.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelBalancoInventario : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelBalancoInventario(QObject* owner = nullptr);
};
