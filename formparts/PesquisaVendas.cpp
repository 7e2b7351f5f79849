/*
 * Builds the search page in two steps around the form's own work. CriaLinha makes the top row and
 * returns pointers to its widgets, which Qt parents own; the row enters the page only when
 * ConcluiBusca receives it as topo and inserts it. TitulosInteiros is independent of both and
 * needs a grid that already has its model.
 */
#include "formparts/PesquisaVendas.h"

#include <algorithm>

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace pesquisa_vendas {

LinhaPesquisa CriaLinha(QWidget* pagina, const QString& aberto, const QString& fechado)
{
    LinhaPesquisa l;
    l.topo = new QFrame(pagina);
    l.topo->setObjectName(QStringLiteral("pnlPesquisa"));
    auto* g = l.linha = new QHBoxLayout(l.topo);
    g->setContentsMargins(0, 0, 0, 0);
    l.rgTipoPesquisa = new QGroupBox(QStringLiteral(" Tipo de Pesquisa : "), l.topo);
    l.rgTipoPesquisa->setObjectName(QStringLiteral("rgTipoPesquisa"));
    auto* rl = new QHBoxLayout(l.rgTipoPesquisa);
    rl->setContentsMargins(4, 0, 4, 0);
    l.rbPeriodo = new QRadioButton(QStringLiteral("Período"), l.rgTipoPesquisa);
    l.rbCampos = new QRadioButton(QStringLiteral("Campos"), l.rgTipoPesquisa);
    // Both buttons share the group box as parent, so checking one unchecks the other; the page
    // starts on the period.
    l.rbPeriodo->setChecked(true);
    rl->addWidget(l.rbPeriodo);
    rl->addWidget(l.rbCampos);
    g->addWidget(l.rgTipoPesquisa);
    l.lblPeriodo = new QLabel(QStringLiteral("Período de :"), l.topo);
    l.dtpInicio = new QDateEdit(l.topo);
    l.dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    l.dtpInicio->setCalendarPopup(true);
    l.dtpInicio->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    l.lblPeriodoA = new QLabel(QStringLiteral("à"), l.topo);
    l.dtpFinal = new QDateEdit(l.topo);
    l.dtpFinal->setObjectName(QStringLiteral("dtpFinal"));
    l.dtpFinal->setCalendarPopup(true);
    l.dtpFinal->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    g->addWidget(l.lblPeriodo);
    g->addWidget(l.dtpInicio);
    g->addWidget(l.lblPeriodoA);
    g->addWidget(l.dtpFinal);
    g->addWidget(new QLabel(QStringLiteral("Filtro :"), l.topo));
    l.cboxFiltro = new QComboBox(l.topo);
    l.cboxFiltro->setObjectName(QStringLiteral("cboxFiltro"));
    // The order fixes the indexes: 0 no filter, 1 aberto, 2 fechado.
    l.cboxFiltro->addItems({QStringLiteral("Nenhum"), aberto, fechado});
    g->addWidget(l.cboxFiltro);
    g->addWidget(new QLabel(QStringLiteral("Vendedor :"), l.topo));
    // Left empty here; the caller fills in the salespeople.
    l.cboxFiltroVendedor = new QComboBox(l.topo);
    l.cboxFiltroVendedor->setObjectName(QStringLiteral("cboxFiltroVendedor"));
    l.cboxFiltroVendedor->setMinimumWidth(140);
    g->addWidget(l.cboxFiltroVendedor);
    return l;
}

RotulosBusca ConcluiBusca(QVBoxLayout* con, QWidget* pagina, QFrame* topo, QComboBox* cbxCampos,
                          QComboBox* cboxTipoConsulta, QLineEdit* edtPesquisa)
{
    RotulosBusca r;
    r.lblCampos = new QLabel(QStringLiteral("Selecione o campo para pesquisa:"), pagina);
    r.lblTipoConsulta = new QLabel(QStringLiteral("Tipo de consulta :"), pagina);
    r.lblPesquisa = new QLabel(QStringLiteral("Pesquisa:"), pagina);
    // The base search row is expected as the first item of con, so it must be fetched before topo
    // takes index 0. When the first item is missing or is not a horizontal layout, the captions
    // stay outside any layout, though they are still returned.
    if (auto* busca = qobject_cast<QHBoxLayout*>(con->itemAt(0) ? con->itemAt(0)->layout() : nullptr)) {
        // Each position is looked up again because every insertion shifts the controls after it:
        // with the controls at 0, 1 and 2, the captions go in at 0, 2 and 4.
        busca->insertWidget(busca->indexOf(cbxCampos), r.lblCampos);
        busca->insertWidget(busca->indexOf(cboxTipoConsulta), r.lblTipoConsulta);
        busca->insertWidget(busca->indexOf(edtPesquisa), r.lblPesquisa);
    }
    con->insertWidget(0, topo);
    cboxTipoConsulta->clear();
    cboxTipoConsulta->addItems({QStringLiteral("igual"), QStringLiteral("que contenha a(s) palavra(s)"),
                                QStringLiteral("que inicie com a(s) palavra(s)")});
    cboxTipoConsulta->setCurrentIndex(1);
    return r;
}

void TitulosInteiros(QTableView* grid)
{
    if (!grid || !grid->model()) return;
    auto ajusta = [grid] {
        QHeaderView* h = grid->horizontalHeader();
        // Columns only grow: one 80 wide whose title needs 120 becomes 120, and one of 150 stays.
        // Hidden columns are skipped because they report a width of 0.
        for (int c = 0; c < h->count(); ++c)
            if (!h->isSectionHidden(c)) h->resizeSection(c, std::max(h->sectionSize(c), h->sectionSizeHint(c)));
    };
    ajusta();
    // Tied to the model set at this moment, so a model set later needs another call. The grid as
    // context ends the connection when it is destroyed.
    QObject::connect(grid->model(), &QAbstractItemModel::modelReset, grid, ajusta);
}

}  // namespace pesquisa_vendas
