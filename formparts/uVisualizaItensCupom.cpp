/*
 * Shows one stored receipt as an items grid, a totals box and a payments grid. Showing the window
 * runs CarregaItens, which selects the items by pID_Cupom; SubTotalizaCupomAtual then reads the
 * receipt's own figures, has MostraResumo add up the items and selects the payments. The grids are
 * bound once, to datasets that belong to DMClient, so selecting another receipt there changes what
 * they show. Derived windows can override CarregaItens and pass their own dataset to MostraResumo
 * or MostraSomas.
 */
#include "formparts/uVisualizaItensCupom.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSetTableModel.h"
#include "platform/Formats.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace visualiza_itens_cupom {

QLabel* rotuloVis(QWidget* pai, const char* nome)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

// A closed or empty dataset, a missing field and a null value all read as zero, so the callers can
// add and compare without checks of their own.
Money campoVis(TClientDataSet& ds, const char* nome)
{
    TField* f = ds.Active() && !ds.IsEmpty() ? ds.FindField(QString::fromLatin1(nome)) : nullptr;
    return f && !f->IsNull() ? f->AsMoney() : Money();
}

QString reaisVis(Money m) { return FormatCurr(QStringLiteral("R$ #,##0.00"), m); }

}  // namespace visualiza_itens_cupom

using namespace visualiza_itens_cupom;

TfVisualizaItensCupom::TfVisualizaItensCupom(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fVisualizaItensCupom"));
    setWindowTitle(QStringLiteral("Itens do Cupom de Venda"));
    resize(980, 520);
    auto* v = new QVBoxLayout(this);
    GridItens = new QTableView(this);
    GridItens->setObjectName(QStringLiteral("GridItens"));
    GridItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridItens->horizontalHeader()->setStretchLastSection(true);
    // Without the data module the window still opens, with unbound grids, and CarregaItens returns
    // at once.
    if (DMClient) BindGrid(GridItens, DMClient->cdsCupomItemRel);
    v->addWidget(GridItens, 1);
    lblQuantidade = rotuloVis(this, "LSomaPecas");
    v->addWidget(lblQuantidade);

    auto* baixo = new QHBoxLayout;
    gbResumo = new QGroupBox(QStringLiteral("Resumo da Operação :"), this);
    gbResumo->setObjectName(QStringLiteral("gbResumo"));
    auto* r = new QFormLayout(gbResumo);
    lblSubTotal = rotuloVis(gbResumo, "lblSubTotal");
    lblDescAcrescDescricao = rotuloVis(gbResumo, "lblDescAcrescDescricao");
    lblDescontoAcrescimo = rotuloVis(gbResumo, "lblDescontoAcrescimo");
    lblValorTotal = rotuloVis(gbResumo, "lblValorTotal");
    lblTroco = rotuloVis(gbResumo, "lblTroco");
    r->addRow(QStringLiteral("Sub-Total:"), lblSubTotal);
    r->addRow(lblDescAcrescDescricao, lblDescontoAcrescimo);
    r->addRow(QStringLiteral("Valor Total:"), lblValorTotal);
    r->addRow(QStringLiteral("Troco :"), lblTroco);
    baixo->addWidget(gbResumo);
    GridPagamentos = new QTableView(this);
    GridPagamentos->setObjectName(QStringLiteral("GridPagamentos"));
    GridPagamentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridPagamentos->setMaximumHeight(130);
    if (DMClient) BindGrid(GridPagamentos, DMClient->cdsCupomPagamento);
    baixo->addWidget(GridPagamentos, 1);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    baixo->addWidget(fechar, 0, Qt::AlignBottom);
    v->addLayout(baixo);
}

// The items must be selected before the totals, because SubTotalizaCupomAtual sums the loaded rows
// and takes the payments' receipt number from them.
void TfVisualizaItensCupom::CarregaItens()
{
    if (!DMClient) return;
    DMClient->SelecionaCupomItem(pID_Cupom);
    SubTotalizaCupomAtual();
}

// Needs DMClient to exist; CarregaItens checks that before calling. If the stored receipt is not
// found, its figures stay at zero and the total equals the subtotal.
void TfVisualizaItensCupom::SubTotalizaCupomAtual()
{
    TClientDataSet& ds = *DMClient->cdsCupomItemRel;
    // The stored receipt's own discount, surcharge and change (its own dataset).
    Cabecalho c;
    if (DMClient->SelecionaCupomReplicado(pID_Cupom)) {
        TClientDataSet& r = *DMClient->cdsCupomReplicado;
        c.desconto = campoVis(r, "DESCONTO");
        c.acrescimo = campoVis(r, "ACRESCIMO");
        c.taxaDesconto = campoVis(r, "TAXADESCONTO");
        c.taxaAcrescimo = campoVis(r, "TAXAACRESCIMO");
        c.troco = campoVis(r, "TROCO");
    }
    // Read from the first item row, not from pID_Cupom, so that the payments follow the items on
    // screen; -1 stands for no items.
    const int cupomDosItens = ds.Active() && !ds.IsEmpty() ? ds.FieldByName(QStringLiteral("IDCUPOM")).AsInteger() : -1;
    MostraResumo(ds, c);
    // The payment lines of the receipt the items belong to; none without items.
    DMClient->SelecionaCupomPagamentos(cupomDosItens);
}

void TfVisualizaItensCupom::MostraResumo(TClientDataSet& ds, const Cabecalho& c)
{
    Money pecas, subtotal;
    if (ds.Active() && !ds.IsEmpty()) {
        // Keeps the bound grid from following the cursor through the rows while they are summed.
        // It must be paired with EnableControls, which comes after First so that the grid resumes
        // on the first row.
        ds.DisableControls();
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const Money q = campoVis(ds, "QUANTIDADE");
            pecas += q;
            // What the item is worth, from its stored discount and surcharge, as the receipt's
            // items grid and totals have it (not from its rates, which are rounded to cents).
            subtotal += TDMClient::ValorItemCupom(q, campoVis(ds, "PRECO"), campoVis(ds, "VALORDESCONTO"),
                                                  campoVis(ds, "VALORACRESCIMO"), campoVis(ds, "VALORTOTAL"));
        }
        ds.First();
        ds.EnableControls();
    }
    lblQuantidade->setText(QStringLiteral("  Total quantidade peças : ") + FormatCurr(QStringLiteral("0.0"), pecas));
    lblSubTotal->setText(reaisVis(subtotal));
    // Items worth 100.00 with a discount of 10.00 and no surcharge give 90.00.
    lblValorTotal->setText(reaisVis(subtotal - c.desconto + c.acrescimo));
    // One line of the box serves both figures: a surcharge above zero takes it, otherwise a
    // discount above zero, and with neither it is blank. Clearing matters because the labels may
    // still hold the texts of an earlier load.
    if (c.acrescimo > Money()) {
        lblDescAcrescDescricao->setText(QStringLiteral("Acréscimo : ") + FormatCurr(QStringLiteral("0.00%"), c.taxaAcrescimo));
        lblDescontoAcrescimo->setText(reaisVis(c.acrescimo));
    } else if (c.desconto > Money()) {
        lblDescAcrescDescricao->setText(QStringLiteral("Desconto : ") + FormatCurr(QStringLiteral("0.00%"), c.taxaDesconto));
        lblDescontoAcrescimo->setText(reaisVis(c.desconto));
    } else {
        lblDescAcrescDescricao->clear();
        lblDescontoAcrescimo->clear();
    }
    lblTroco->setText(reaisVis(c.troco));
}

// The caller names the two fields to add up. Null values and missing fields count as zero, so
// quantities 2, null and 3.5 give 5.5; a null or closed dataset shows zero sums.
void TfVisualizaItensCupom::MostraSomas(TClientDataSet* ds, const QString& campoQuantidade, const QString& campoTotal)
{
    gbResumo->setVisible(false);
    GridPagamentos->setVisible(false);
    Money total, quantidade;
    if (ds && ds->Active()) {
        for (ds->First(); !ds->Eof(); ds->Next()) {
            TField* q = ds->FindField(campoQuantidade);
            TField* t = ds->FindField(campoTotal);
            if (q && !q->IsNull()) quantidade = quantidade + q->AsMoney();
            if (t && !t->IsNull()) total = total + t->AsMoney();
        }
        ds->First();
    }
    lblQuantidade->setText(QStringLiteral("Quantidade de Itens : ") + FormatCurr(QStringLiteral("0.00"), quantidade));
    lblSubTotal->setText(QStringLiteral("Sub-Total : ") + FormatCurr(QStringLiteral("R$ #,##0.00"), total));
    // The subtotal stays in sight beside the count.
    if (lblSubTotal->parentWidget() == gbResumo) {
        // The label was created inside gbResumo, which is now hidden and would hide it too, so it
        // moves to the window itself. The parent test makes a second call skip the move.
        lblSubTotal->setParent(this);
        // Item 2 is the bottom row: the constructor adds the items grid first, then the count
        // label, then this row. Inserting another widget above it would shift the index.
        if (auto* h = qobject_cast<QHBoxLayout*>(layout()->itemAt(2) ? layout()->itemAt(2)->layout() : nullptr))
            h->insertWidget(0, lblSubTotal);
    }
}

void TfVisualizaItensCupom::showEvent(QShowEvent* e)
{
    // The call is virtual, so a derived window loads its own document here. It runs again whenever
    // the window gets a show event, so the document's id must be set before showing.
    CarregaItens();
    QDialog::showEvent(e);
}
