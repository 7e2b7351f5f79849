/*
 * Reuses the receipt-items window for a service order, replacing its grid source and its loading
 * step.
 */
#include "sales/uVisualizaItensOS.h"

#include <QTableView>

#include "data/uDMClient.h"
#include "platform/DataSetTableModel.h"

TfVisualizaItensOS::TfVisualizaItensOS(QWidget* owner) : TfVisualizaItensCupom(owner)
{
    setObjectName(QStringLiteral("fVisualizaItensOS"));
    setWindowTitle(QStringLiteral("Itens da Ordem de Serviço"));
    // Replaces the binding to receipt items made by the base constructor.
    if (DMClient2) BindGrid(GridItens, DMClient2->cdsOrdemServicoItemRel);
}

void TfVisualizaItensOS::CarregaItens()
{
    // Without the module the labels stay as they were.
    if (!DMClient2) return;
    const bool achou = DMClient2->SelecionaOrdemServicoItem(pID_OS);
    MostraSomas(achou ? DMClient2->cdsOrdemServicoItemRel : nullptr, QStringLiteral("QUANTIDADE"), QStringLiteral("VALORTOTAL"));
}
