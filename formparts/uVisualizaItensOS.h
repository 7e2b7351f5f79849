// The items of one service order, shown modally with their subtotal ("Itens da Ordem de
// Serviço"): the caller sets pID_OS, shows the window through the dialog service and frees it.
#pragma once

#include "formparts/uVisualizaItensCupom.h"

class TfVisualizaItensOS : public TfVisualizaItensCupom {
    Q_OBJECT
public:
    explicit TfVisualizaItensOS(QWidget* owner = nullptr);

    int pID_OS = 0;

    void CarregaItens() override;
};
