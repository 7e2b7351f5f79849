// Carriers: RLReport prints the carrier loaded by SelecionaTransportadoraID
// (cdsRelTransportadora, with its municipality) as a record, "Ficha de Transportadora";
// RLReportLista (landscape) lists dsRelLista, which the opener binds to the carrier list.
#pragma once

#include "reports/uRelFichaLista.h"

class TfRelTransportadora : public TfRelFichaLista {
    Q_OBJECT
public:
    explicit TfRelTransportadora(QObject* owner = nullptr);
};
