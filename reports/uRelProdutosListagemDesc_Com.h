// The representatives' price list with the commercial discount over cdsRelProdutos: the sale
// price and, for a product with a quantity above which the discount applies (DESCONTO_COMERCIAL
// > 0), that quantity and the cash and term prices (rlQtd, rlPrecoAV, rlPrecoAP, blank for the
// others); the title RLTituloSimples and the hidden line rlTexto are set by the opener.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelProdutosListagemDesc_Com : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelProdutosListagemDesc_Com(QObject* owner = nullptr);
    // Before each line: the three discount cells shown only when the row's quantity is above 0.
    void RLBand3BeforePrint(bool& print);
};
