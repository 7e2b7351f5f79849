#include "lots/uConsultaRefinanciamento.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/uDMClient.h"
#include "platform/DataSetTableModel.h"

TfConsultaRefinanciamento::TfConsultaRefinanciamento(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fConsultaRefinanciamento"));
    setWindowTitle(QStringLiteral("Refinanciamento / Renegociações Ocorridas"));
    auto* v = new QVBoxLayout(this);
    GridRefinanciamento = new QTableView(this);
    GridRefinanciamento->setObjectName(QStringLiteral("GridRefinanciamento"));
    GridRefinanciamento->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridRefinanciamento->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridRefinanciamento->horizontalHeader()->setStretchLastSection(true);
    if (DMClient2) BindGrid(GridRefinanciamento, DMClient2->cdsLancto_a_rec_contrrefi);
    v->addWidget(GridRefinanciamento, 1);
    auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    v->addWidget(sair, 0, Qt::AlignRight);
    resize(900, 420);
}
