#include "fiscal/uVisualizaItensNota.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSetTableModel.h"

#include <QTableView>

TClientDataSet* TfVisualizaItensNota::cdsItens()
{
    if (!DMClient) return nullptr;
    return DMClient->AddDataSet(QStringLiteral("cdsVisualizaItensNota"), QStringLiteral("select * from NOTAFISCAL_ITEM where ID = -1"));
}

TfVisualizaItensNota::TfVisualizaItensNota(QWidget* owner) : TfVisualizaItensCupom(owner)
{
    setObjectName(QStringLiteral("fVisualizaItensNota"));
    setWindowTitle(QStringLiteral("Itens da Nota Fiscal"));
    if (TClientDataSet* ds = cdsItens()) BindGrid(GridItens, ds);
}

void TfVisualizaItensNota::CarregaItens()
{
    TClientDataSet* ds = cdsItens();
    if (!ds) return;
    const bool achou = DMClient->Seleciona(
        *ds,
        QStringLiteral("select I.ID, P.CODBAR, P.DESCRICAOLONGA, I.ID_CFOP, I.QUANTIDADE, I.VALOR_UNITARIO, I.VALOR_DESCONTO, "
                       "I.VALOR_ACRESCIMO, I.VALOR_TOTAL, I.VALOR_ICMS, I.VALOR_ICMS_ST, I.VALOR_IPI "
                       "from NOTAFISCAL_ITEM I inner join NOTAFISCAL N on N.ID = I.ID_NOTAFISCAL "
                       "inner join PRODUTO P on P.ID = I.ID_PRODUTO where I.ID_NOTAFISCAL = ? and N.ID_EMPRESA = ? order by I.ID"),
        {ID_Nota, DMClient->idEmpresa_DM}, QStringLiteral("Itens da Nota Fiscal"));
    MostraSomas(achou ? ds : nullptr, QStringLiteral("QUANTIDADE"), QStringLiteral("VALOR_TOTAL"));
}
