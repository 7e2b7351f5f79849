#include "lots/uMostrar_Dados_Lotes_QuitadosAmortizados.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "lots/uDMLoteamentoClient.h"
#include "platform/DataSetTableModel.h"

TfMostrar_Dados_Lotes_QuitadosAmortizados::TfMostrar_Dados_Lotes_QuitadosAmortizados(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fMostrar_Dados_Lotes_QuitadosAmortizados"));
    setWindowTitle(QStringLiteral("Demonstrativo de Quitação/Amortização"));
    auto* v = new QVBoxLayout(this);
    GridLotes = new QTableView(this);
    GridLotes->setObjectName(QStringLiteral("GridLotes"));
    GridLotes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridLotes->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridLotes->horizontalHeader()->setStretchLastSection(true);
    if (DMLoteamentoClient) BindGrid(GridLotes, DMLoteamentoClient->cdsConsulta_LT_Lote);
    v->addWidget(GridLotes, 1);
    auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    v->addWidget(sair, 0, Qt::AlignRight);
    resize(900, 420);
}
