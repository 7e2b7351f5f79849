// The lots of the general client form: the tab "Histórico Lotes Adquiridos" (the client's
// lots with their totals, the transfer and the reports) and the lot-contract actions of the
// receivables tab, which hand the selected instalment of a lot contract to the lots module's
// dialogs and reload the open view afterwards.
//
// A contract's instalments carry the development followed by the lot in NUM_NOTA and the
// development, block and lot number in NUM_DOCUMENTO; a number that does not carry them is
// told to the operator and no dialog opens.
#pragma once

#include "registrations/HistoricoCliente.h"
#include "data/lots/TotaisLotes.h"

class QGridLayout;
class QLabel;

class TPainelReceberCliente;

namespace lotes_cliente {

// The client's lots of the current company into the lots module's cdsConsulta_LT_Lote; false
// when none (or when the lots module is not running).
bool CarregaLotes(int idCliente);
// The same for the lots a salesperson sold.
bool CarregaLotesVendedor(int idVendedor);
// The columns of a lot tab's grid over cdsConsulta_LT_Lote.
void ColunasLotes(QTableView* grid);

// The six totals of a lot tab ("Quantidade de Lotes :" … "Total Custo disponível :"), laid in
// two rows of `g` from its first column, and shown from the tab's totals.
struct TRotulosTotaisLotes {
    QLabel* qtdLotes = nullptr;
    QLabel* totalCusto = nullptr;
    QLabel* qtdVendido = nullptr;
    QLabel* totalCustoVendido = nullptr;
    QLabel* qtdDisponivel = nullptr;
    QLabel* totalCustoDisponivel = nullptr;
};
TRotulosTotaisLotes MontaTotaisLotes(QWidget* dono, QGridLayout* g);
void MostraTotaisLotes(const TRotulosTotaisLotes& rotulos, const rel_lotes::TTotaisLotes& t);

// The receivables tab's buttons, each on the panel's selected instalment.
void Renegocia(TPainelReceberCliente& receber);               // "&Renegociaçao"
void QuitaAmortiza(TPainelReceberCliente& receber);           // "&Quitar/Amortizar"
void Refinancia(TPainelReceberCliente& receber);              // "R&efinanciamento"
void HistoricoRefinanciamento(TPainelReceberCliente& receber);  // "Histórico Refinanciamento"
void DemonstrativoQuitacao(TPainelReceberCliente& receber);   // "Demonstrativo de Quitação/Amortização"

}  // namespace lotes_cliente

// "Histórico Lotes Adquiridos".
class TPainelLotesCliente : public TPainelHistoricoCliente {
    Q_OBJECT
public:
    TPainelLotesCliente(QWidget* pai, TClientDataSet* cliente);

    QTableView* GridLotes = nullptr;
    QLabel* lblQtdLotes = nullptr;             // "Quantidade de Lotes :"
    QLabel* lblTotalCusto = nullptr;           // "Total Custo:"
    QLabel* lblQtdVendido = nullptr;           // "Quantidade Vendido :"
    QLabel* lblTotalCustoVendido = nullptr;    // "Total Custo Vendido:"
    QLabel* lblQtdDisponivel = nullptr;        // "Quantidade disponível:"
    QLabel* lblTotalCustoDisponivel = nullptr; // "Total Custo disponível :"
    QPushButton* btnTransferir = nullptr;      // "Transferência de Lotes entre Clientes"
    QPushButton* btnRelatorio = nullptr;       // "Visualizar Relátório"

    // Loads the client's lots and their totals.
    void Carrega();
    void Totaliza();
    void btnTransferirClick();
    void btnRelatorioClick();

private:
    rel_lotes::TTotaisLotes totais_;
};
