// The history tabs of the general client form that the buffet form does not have: the
// service orders with their summary report, the clinic treatments with their totals, the
// record numbers, the loyalty points, and the event bookings and orders of the period.
// Each panel works on the client the form holds (its row in `cliente`) in the current
// company, and loads when the form shows its tab.
#pragma once

#include "registrations/HistoricoCliente.h"

class TCartoesAgenda;

namespace historico_cliente {

// Count, gross and net of the listed documents, and the same for those whose VALIDADO is not 'S'.
struct TotaisDocumentos {
    int quantidade = 0;
    Money bruto;
    Money liquido;
    int quantidadeAbertos = 0;
    Money brutoAbertos;
    Money liquidoAbertos;
};
TotaisDocumentos Totaliza(TClientDataSet* ds);
// The six value labels of a totals panel ("R$ #,##0.00" and the counts as "0").
void MostraTotais(const TotaisDocumentos& t, QLabel* qtd, QLabel* bruto, QLabel* liquido, QLabel* qtdAbertos,
                  QLabel* brutoAbertos, QLabel* liquidoAbertos);
// The payment lines of a summary report: the headings, then per row of `ds` its DESCRICAO
// followed by dots and cut to 35 characters, and its VALORPAGTO padded to `largura`.
void LinhasPagamento(TClientDataSet* ds, QStringList& tipos, QStringList& valores, int largura);
// The same lines over the listed documents themselves: per payment form (the list's
// FORMAPAGAMENTO, in order of description) the sum of their TOTALLIQUIDO, so that a summary's
// lines add up to the net total of the rows the list shows, whatever filters made it.
void LinhasFormaPagamentoDaLista(TClientDataSet* ds, QStringList& tipos, QStringList& valores, int largura);
// The condition " and (...)" on `coluna` naming the documents `ds` lists by their `campoId`
// (none: a condition no row meets), for a summary block that must cover the listed rows.
SqlFragment DocumentosDaLista(TClientDataSet* ds, const char* campoId, const QString& coluna);

}  // namespace historico_cliente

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
