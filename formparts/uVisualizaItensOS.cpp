/*
 * Reuses the receipt window for a service order. The constructor points the two inherited grids at
 * the order's datasets and narrows their columns; CarregaItens, reached through the base's
 * showEvent, selects the items, reads the order's figures, shows the summary and selects the
 * payments.
 */
#include "formparts/uVisualizaItensOS.h"

#include <QSqlQuery>
#include <QTableView>

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSetTableModel.h"

TfVisualizaItensOS::TfVisualizaItensOS(QWidget* owner) : TfVisualizaItensCupom(owner)
{
    setObjectName(QStringLiteral("fVisualizaItensOS"));
    setWindowTitle(QStringLiteral("Itens da Ordem de Serviço"));
    if (!DMClient2) return;
    BindGrid(GridItens, DMClient2->cdsOrdemServicoItemRel);
    BindGrid(GridPagamentos, DMClient2->cdsOSPagamento);
    for (auto [grid, ds, campos] :
         {std::tuple{GridItens, DMClient2->cdsOrdemServicoItemRel,
                     QStringList{"ID", "ID_PRODUTO", "DESCRICAOECF", "QUANTIDADE", "PRECO", "TAXADESCONTO", "TAXAACRESCIMO", "xSubTotal"}},
          std::tuple{GridPagamentos, DMClient2->cdsOSPagamento, QStringList{"lookTipoPagamento", "VALOR"}}}) {
        // Copies grid and campos, because the lambda is called again long after the loop's
        // variables are gone.
        auto mostra = [grid = grid, campos = campos] { MostraSomenteColunas(grid, campos); };
        // Applies the column choice again when the dataset's structure changes; the direct call
        // below covers the state at creation. With grid as context, the connection ends when the
        // grid is destroyed.
        connect(ds, &TClientDataSet::structureChanged, grid, mostra);
        mostra();
    }
}

void TfVisualizaItensOS::CarregaItens()
{
    if (!DMClient2) return;
    DMClient2->SelecionaOrdemServicoItem(pID_OS);
    // The order's own discount and surcharge, read apart from the order the order form holds.
    Cabecalho c;
    QSqlQuery q(DMServer->Conexao());
    // Asks the driver for numbers as strings, so that Money::parse gets the decimal digits and not
    // a rounded double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(QStringLiteral("select DESCONTO, ACRESCIMO, TAXADESCONTO, TAXAACRESCIMO, TROCO from ORDEMSERVICO "
                             "where ID = ? and ID_EMPRESA = ?"));
    q.addBindValue(pID_OS);
    q.addBindValue(DMClient->idEmpresa_DM);
    // An order missing from the current company leaves the figures at zero.
    if (q.exec() && q.next()) {
        auto m = [&q](int i) { return q.value(i).isNull() ? Money() : Money::parse(q.value(i).toString()); };
        c.desconto = m(0);
        c.acrescimo = m(1);
        c.taxaDesconto = m(2);
        c.taxaAcrescimo = m(3);
        c.troco = m(4);
    }
    MostraResumo(*DMClient2->cdsOrdemServicoItemRel, c);
    DMClient2->SelecionaOSPagamentos(pID_OS);
}
