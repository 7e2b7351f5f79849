// The history tabs of the general client form that the buffet form does not have: the
// service orders with their summary report, the clinic treatments with their totals, the
// record numbers, the loyalty points, and the event bookings and orders of the period.
// Each panel works on the client the form holds (its row in `cliente`) in the current
// company, and loads when the form shows its tab.
#pragma once

#include "formparts/ResumoDocumentos.h"
#include "registrations/HistoricoCliente.h"

class TCartoesAgenda;


// "Histórico Ordem de Serviço": the client's service orders of every date.
class TPainelOrdensServicoCliente : public TPainelHistoricoCliente {
    Q_OBJECT
public:
    TPainelOrdensServicoCliente(QWidget* pai, TClientDataSet* cliente);

    QTableView* GridOS = nullptr;
    QLabel* lblQtd = nullptr;                    // "Quantidade de OS :"
    QLabel* lblTotalBruto = nullptr;
    QLabel* lblTotalLiquido = nullptr;
    QLabel* lblQtdNaoFechados = nullptr;         // "Quantidade de OS Não Fechados :"
    QLabel* lblTotalBrutoNaoFechados = nullptr;
    QLabel* lblTotalLiquidoNaoFechados = nullptr;
    QPushButton* btnRelatorio = nullptr;         // "Relatório Resumido no Período"

    void Carrega();
    void GridOSDblClick();
    // The summary of the listed orders: captioned with their first and last dates, the
    // payment memo summing the items of those same orders by payment form.
    void btnRelatorioClick();
};

// "Tratamentos": the client's treatments of the period with the count and the gross and net
// of all their items.
class TPainelTratamentosCliente : public TPainelHistoricoCliente {
    Q_OBJECT
public:
    TPainelTratamentosCliente(QWidget* pai, TClientDataSet* cliente);

    QDateEdit* dtpInicio = nullptr;
    QDateEdit* dtpFim = nullptr;
    QPushButton* btnFiltrar = nullptr;
    QTableView* GridTratamentos = nullptr;
    QLabel* lblQtd = nullptr;            // "Quantidade de Tratamentos :"
    QLabel* lblTotalBruto = nullptr;     // "Total Geral Bruto :"
    QLabel* lblTotalLiquido = nullptr;   // "Total Geral Liquido :"

    // The tab shown: today to today.
    void Mostra();
    void btnFiltrarClick();
};

// "Número do Prontuário": the client's record numbers, one per specialty; a new one takes
// the company's highest number plus one.
class TPainelProntuarioCliente : public TPainelHistoricoCliente {
    Q_OBJECT
public:
    TPainelProntuarioCliente(QWidget* pai, TClientDataSet* cliente);

    QTableView* GridProntuario = nullptr;
    QPushButton* btnInserir = nullptr;
    QPushButton* btnAlterar = nullptr;
    QPushButton* btnExcluir = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnImprimir = nullptr;
    QWidget* PainelEdicao = nullptr;
    QLineEdit* edtNumero = nullptr;              // "Número"
    QComboBox* cbxEspecialidade = nullptr;       // "Especialidade"
    std::vector<int> IDsEspecialidade;           // parallel to cbxEspecialidade

    bool Editando() const { return modo_ != Navegando; }
    void Mostra();
    void btnInserirClick();
    void btnAlterarClick();
    void btnExcluirClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnImprimirClick();

private:
    enum Modo { Navegando, Inserindo, Alterando };
    void carrega();
    void modo(Modo m);
    int empresaCliente() const;
    Modo modo_ = Navegando;
    int especialidadeAnterior_ = 0;
    int numeroSugerido_ = 0;  // the number shown on "Inserir" (taken for good on saving)
};

// "Fidelidade": the loyalty movements of one programme for the client's document.
class TPainelFidelidadeCliente : public TPainelHistoricoCliente {
    Q_OBJECT
public:
    TPainelFidelidadeCliente(QWidget* pai, TClientDataSet* cliente);

    QComboBox* cbxPrograma = nullptr;    // "Programa Fidelidade : "
    std::vector<int> IDsPrograma;
    QPushButton* btnFiltrar = nullptr;
    QTableView* GridFidelidade = nullptr;
    QLabel* lblTotalCredito = nullptr;   // "Total Crédito de Pontos:"
    QLabel* lblTotalDebito = nullptr;    // "Total Débito de Pontos:"
    QLabel* lblSaldo = nullptr;          // "Saldo de Pontos:"
    // The client's document as the form shows it (CPF of a person, CNPJ of a company).
    std::function<QString()> Documento;

    void Mostra();
    void btnFiltrarClick();
};

// "Agenda Eventos" (cards) and "Pedidos/Contratos" (the orders whose event falls in the period).
class TPainelEventosCliente : public TPainelHistoricoCliente {
    Q_OBJECT
public:
    TPainelEventosCliente(QWidget* pai, TClientDataSet* cliente, bool pedidos);

    QDateEdit* dtpInicio = nullptr;
    QDateEdit* dtpFim = nullptr;
    QPushButton* btnFiltrar = nullptr;
    TCartoesAgenda* CartoesAgenda = nullptr;  // bookings
    QTableView* GridPedidos = nullptr;        // orders

    // Runs the query under the message window; true when rows came.
    bool Carrega();
    void btnFiltrarClick();

private:
    bool pedidos_;
};
