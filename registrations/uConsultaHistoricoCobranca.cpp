/*
 * Shows the collection-history dataset in a grid with date, time and occurrence columns, plus a
 * button that closes the dialog.
 */
#include "registrations/uConsultaHistoricoCobranca.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/uDMClient.h"
#include "registrations/HistoricoCliente.h"

TfrmConsultaHistoricoCobranca::TfrmConsultaHistoricoCobranca(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmConsultaHistoricoCobranca"));
    setWindowTitle(QStringLiteral("Consulta Histórico de Cobrança"));
    auto* v = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(QStringLiteral("  Histórico :  "), this);
    auto* g = new QVBoxLayout(grupo);
    // The dataset is neither opened nor filtered here: the grid shows the rows it holds, so the
    // caller selects them first, and DMClient2 must already exist.
    TClientDataSet* ds = DMClient2->cdsHistorico_Cobranca;
    GridHistorico = historico_cliente::Grade(grupo, "GridHistorico", ds);
    historico_cliente::Colunas(GridHistorico, ds, {{"DATA", "Data"}, {"HORA", "Hora"}, {"OCORRENCIA", "Ocorrência"}});
    g->addWidget(GridHistorico);
    v->addWidget(grupo, 1);
    auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
    sair->setObjectName(QStringLiteral("btnSair"));
    // Closing through reject means a modal caller gets the Rejected result.
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    v->addWidget(sair, 0, Qt::AlignRight);
    resize(620, 360);
}
