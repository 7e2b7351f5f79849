/*
 * Shows a document's items in a read-only grid with their total quantity and value below. The
 * caller sets the document number after construction, so loading waits for the show event, which
 * calls the virtual CarregaItens. That method selects the rows and hands them to MostraSomas. A
 * derived window changes the source by binding the grid again and overriding CarregaItens.
 */
#include "sales/uVisualizaItensCupom.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSetTableModel.h"
#include "platform/Formats.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfVisualizaItensCupom::TfVisualizaItensCupom(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fVisualizaItensCupom"));
    setWindowTitle(QStringLiteral("Itens do Cupom"));
    resize(900, 420);
    auto* v = new QVBoxLayout(this);
    GridItens = new QTableView(this);
    GridItens->setObjectName(QStringLiteral("GridItens"));
    GridItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridItens->horizontalHeader()->setStretchLastSection(true);
    if (DMClient) BindGrid(GridItens, DMClient->cdsCupomItemRel);
    v->addWidget(GridItens, 1);
    auto* h = new QHBoxLayout;
    lblQuantidade = new QLabel(this);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    lblSubTotal = new QLabel(this);
    lblSubTotal->setObjectName(QStringLiteral("lblSubTotal"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    h->addWidget(lblQuantidade);
    h->addSpacing(20);
    h->addWidget(lblSubTotal);
    h->addStretch();
    h->addWidget(fechar);
    v->addLayout(h);
}

void TfVisualizaItensCupom::CarregaItens()
{
    if (!DMClient) return;
    const bool achou = DMClient->SelecionaCupomItem(pID_Cupom);
    // When the selection finds nothing, the null dataset makes both labels show zero instead of
    // the sums of an earlier load.
    MostraSomas(achou ? DMClient->cdsCupomItemRel : nullptr, QStringLiteral("QUANTIDADE"), QStringLiteral("VALORTOTAL"));
}

// Walks the dataset itself, so the current row of the bound grid moves with it. Rows with 2 and
// 1.5 pieces worth 10.00 and 7.50 give 3.50 and 17.50.
void TfVisualizaItensCupom::MostraSomas(TClientDataSet* ds, const QString& campoQuantidade, const QString& campoTotal)
{
    Money total, quantidade;
    if (ds && ds->Active()) {
        for (ds->First(); !ds->Eof(); ds->Next()) {
            TField* q = ds->FindField(campoQuantidade);
            TField* t = ds->FindField(campoTotal);
            // Each field is tested on its own: a row with a null quantity still adds its value,
            // and a missing column leaves its sum at zero.
            if (q && !q->IsNull()) quantidade = quantidade + q->AsMoney();
            if (t && !t->IsNull()) total = total + t->AsMoney();
        }
        ds->First();
    }
    lblQuantidade->setText(QStringLiteral("Quantidade de Itens : ") + FormatCurr(QStringLiteral("0.00"), quantidade));
    lblSubTotal->setText(QStringLiteral("Sub-Total : ") + FormatCurr(QStringLiteral("R$ #,##0.00"), total));
}

void TfVisualizaItensCupom::showEvent(QShowEvent* e)
{
    // Runs before the base handler so the labels are filled when the window appears; showing it
    // again reloads the items.
    CarregaItens();
    QDialog::showEvent(e);
}
