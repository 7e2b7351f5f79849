// The search page the sales documents (receipts, quotes) build alike: a row with "Tipo de
// Pesquisa :" (period or fields), the period, "Filtro :" with the document's open and closed
// entries and "Vendedor :", to which each form adds its own controls; then the captions of the
// base form's field search and its three kinds of query.
#pragma once

#include <QString>

class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class QVBoxLayout;
class QWidget;

namespace pesquisa_vendas {

struct LinhaPesquisa {
    QFrame* topo = nullptr;
    QHBoxLayout* linha = nullptr;  // the form adds its own controls here, then a stretch
    QGroupBox* rgTipoPesquisa = nullptr;
    QRadioButton* rbPeriodo = nullptr;
    QRadioButton* rbCampos = nullptr;
    QLabel* lblPeriodo = nullptr;
    QDateEdit* dtpInicio = nullptr;
    QLabel* lblPeriodoA = nullptr;
    QDateEdit* dtpFinal = nullptr;
    QComboBox* cboxFiltro = nullptr;
    QComboBox* cboxFiltroVendedor = nullptr;
};

// The row on `pagina`, its filter offering "Nenhum", `aberto` and `fechado`.
LinhaPesquisa CriaLinha(QWidget* pagina, const QString& aberto, const QString& fechado);

struct RotulosBusca {
    QLabel* lblCampos = nullptr;
    QLabel* lblTipoConsulta = nullptr;
    QLabel* lblPesquisa = nullptr;
};

// Puts `topo` at the top of the page's layout `con`, the captions before the base search row's
// controls, and leaves "igual", "que contenha a(s) palavra(s)" and "que inicie com a(s)
// palavra(s)" as the kinds of query, the second chosen.
RotulosBusca ConcluiBusca(QVBoxLayout* con, QWidget* pagina, QFrame* topo, QComboBox* cbxCampos,
                          QComboBox* cboxTipoConsulta, QLineEdit* edtPesquisa);

// Every column of `grid` at least as wide as its title, now and after each reload.
void TitulosInteiros(QTableView* grid);

}  // namespace pesquisa_vendas
