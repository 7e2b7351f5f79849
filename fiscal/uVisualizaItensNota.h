// The items of one invoice of the current company, shown modally with their sums: the caller
// sets ID_Nota, shows the window through the dialog service and frees it. The window is the
// receipt items' window over the invoice's items.
#pragma once

#include "formparts/uVisualizaItensCupom.h"

class TfVisualizaItensNota : public TfVisualizaItensCupom {
    Q_OBJECT
    // Set by the forms that open the window by class name through the form factory.
    Q_PROPERTY(int ID_Nota MEMBER ID_Nota)
public:
    explicit TfVisualizaItensNota(QWidget* owner = nullptr);

    int ID_Nota = 0;

    // The items of the invoice (cdsVisualizaItensNota of the main client data module).
    static TClientDataSet* cdsItens();
    void CarregaItens() override;
};
