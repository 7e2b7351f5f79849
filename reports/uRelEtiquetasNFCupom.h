// The client's address label of a receipt ("Etiquetas"): one label of 110 x 23 mm over the
// report module's cdsRelEtiquetaNFCupom, loaded by TDMRelClient::SelecionaClienteEtiqueta.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TRelEtiquetasNFCupom : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TRelEtiquetasNFCupom(QObject* owner = nullptr);
};
