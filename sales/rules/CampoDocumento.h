// The reading of a field of a sale document's dataset (receipt, quote, service order, invoice),
// the one the sale document forms and the NF-e emission they share use alike.
#pragma once

#include <QString>

class TClientDataSet;

namespace documento_venda {

// The field's text; empty when the dataset is closed or empty or has no such field.
QString texto(TClientDataSet& ds, const char* campo);

}  // namespace documento_venda
