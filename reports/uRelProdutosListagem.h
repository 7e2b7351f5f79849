// The product list: RLReportCadConsulta "Listagem de Produtos" over dsRel, which the product
// registration binds to its list (code, bar code, description, manufacturer's reference,
// purchase, cost and sale prices); RLListagemSaldo the consignment balance listing.
#pragma once

#include "reports/uFormBaseRelatorio.h"

class TfRelProdutosListagem : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelProdutosListagem(QObject* owner = nullptr);
    // RLListagemSaldo: the consigned items of a salesperson summed per product
    // (cdsVendedorConsigRelAgrupado), with the caller's title rlTituloConsig and text rlTextoConsig.
    TRLDataSource dsSaldo{QStringLiteral("dsSaldo")};
};
