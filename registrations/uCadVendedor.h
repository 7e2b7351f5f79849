// The salespeople of the current company ("Vendedor", VENDEDOR in cdsVendedor of the main
// client data module). A salesperson is known by ID within a company; the same ID stands for
// it in every company it is copied into. Every saved salesperson has at least one region: a
// new one gets its default region "REGIAO PADRAO DO VENDEDOR: " + name in the transaction of
// its save. When the companies share their clients (VER_CLIENTE_EMPRESA 'N') a save copies the
// salesperson into every other company, each company in a transaction of its own.
//
// The register page shows the "Cadastro" tab and the salesperson's history tabs: consignment,
// receipts, regions with their cities, lots sold, event bookings and event orders; which of
// them show follows the edition switches (lots, events, CRM).
#pragma once

#include <functional>

#include "data/SqlFragment.h"
#include "formparts/uCadTabela.h"

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TPainelGrade;

class TfCadVendedor : public TfCadTabela {
    Q_OBJECT
public:
    explicit TfCadVendedor(QWidget* parent = nullptr);

    enum TabVendedor { tabCadastro = 0, tabConsignado, tabVendas, tabRegiao, tabLotes, tabAgenda, tabPedidos };

    QTabWidget* PageControlVendedor = nullptr;
    // "Cadastro"
    TDBEdit* edtID = nullptr;
    TDBCheckBoxSN* chkAtivo = nullptr;
    TDBEdit* edtNome = nullptr;
    TDBEdit* edtEndereco = nullptr;
    TDBEdit* edtNumero = nullptr;
    TDBEdit* edtComplemento = nullptr;
    TDBEdit* edtBairro = nullptr;
    TDBComboLookup* cbxMunicipio = nullptr;
    // Opens the municipality download ("Korva Web") to fetch a city the list lacks.
    QPushButton* sbIntegraWebKorva_Municipios = nullptr;
    TDBEdit* edtUF = nullptr;
    TDBEdit* edtCEP = nullptr;
    TDBEdit* edtCPF = nullptr;
    TDBEdit* edtRG = nullptr;
    TDBEdit* edtDtNascimento = nullptr;
    TDBEdit* edtComissao = nullptr;
    TDBEdit* edtFone1 = nullptr;
    TDBEdit* edtFone2 = nullptr;
    TDBEdit* edtFax1 = nullptr;
    TDBEdit* edtFax2 = nullptr;
    TDBEdit* edtCelular1 = nullptr;
    TDBEdit* edtCelular2 = nullptr;
    TDBEdit* edtEmail1 = nullptr;
    TDBEdit* edtEmail2 = nullptr;
    TDBEdit* edtDataAlt = nullptr;
    // "Consignado Vendedor"
    QDateEdit* dtpConsigInicio = nullptr;
    QDateEdit* dtpConsigFim = nullptr;
    QComboBox* cbxFiltroConsig = nullptr;   // "Nenhum", "Consignado Aberto", "Consignado Fechado"
    QComboBox* cbxStatusItem = nullptr;     // "Nenhum", "Consignado", "Devolvido", "OK - Pré-Venda", "Vendido"
    QLineEdit* edtCodBarra = nullptr;
    QLineEdit* edtExcecoes = nullptr;       // consignment numbers left out of "Saldar" and "Excluir"
    QPushButton* btnFiltrarConsig = nullptr;
    QPushButton* btnSaldar = nullptr;
    QPushButton* btnExcluirConsig = nullptr;
    QPushButton* btnRelConsignado = nullptr;
    QTableView* GridConsignado = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblTotalPecas = nullptr;
    QLabel* lblTotalPecasCusto = nullptr;
    QLabel* lblTotalSaldo = nullptr;
    QLabel* lblTotalPecasSaldo = nullptr;
    QLabel* lblTotalPecasSaldoCusto = nullptr;
    // "Vendas / Pré Vendas Vendedor"
    QTableView* GridCupons = nullptr;
    QLabel* lblQtdCupons = nullptr;
    QLabel* lblTotalBruto = nullptr;
    QLabel* lblTotalLiquido = nullptr;
    QLabel* lblQtdCuponsNaoFechados = nullptr;
    QLabel* lblTotalBrutoNaoFechados = nullptr;
    QLabel* lblTotalLiquidoNaoFechados = nullptr;
    QPushButton* btnRelCupons = nullptr;
    // "Região do Vendedor"
    QTableView* GridRegioes = nullptr;
    QTableView* GridCidadesRegiao = nullptr;
    QPushButton* btnRelRegiao = nullptr;
    // "Lotes Vendidos"
    QTableView* GridLotes = nullptr;
    QLabel* lblQtdLotes = nullptr;             // "Quantidade de Lotes :"
    QLabel* lblTotalCusto = nullptr;           // "Total Custo:"
    QLabel* lblQtdVendido = nullptr;           // "Quantidade Vendido :"
    QLabel* lblTotalCustoVendido = nullptr;    // "Total Custo Vendido:"
    QLabel* lblQtdDisponivel = nullptr;        // "Quantidade disponível:"
    QLabel* lblTotalCustoDisponivel = nullptr; // "Total Custo disponível :"
    QPushButton* btnRelLotes = nullptr;        // "Visualizar Relátório"
    // "Agenda Eventos"
    QDateEdit* dtpAgendaInicio = nullptr;
    QDateEdit* dtpAgendaFim = nullptr;
    QPushButton* btnFiltrarAgenda = nullptr;
    TPainelGrade* GridAgenda = nullptr;
    // "Pedidos/Contratos"
    QDateEdit* dtpPedidoInicio = nullptr;
    QDateEdit* dtpPedidoFim = nullptr;
    QPushButton* btnFiltrarPedido = nullptr;
    QTableView* GridPedidos = nullptr;
    QLabel* lblQtdPedidos = nullptr;
    QLabel* lblTotalBrutoPedidos = nullptr;
    QLabel* lblTotalLiquidoPedidos = nullptr;
    QLabel* lblQtdPedidosNaoFechados = nullptr;
    QLabel* lblTotalBrutoPedidosNaoFechados = nullptr;
    QLabel* lblTotalLiquidoPedidosNaoFechados = nullptr;

    // The conditions the consignment grid was last loaded with (the report reuses them).
    const SqlFragment& CondicoesConsignado() const { return condicoesConsig_; }
    // The tabs that show now, by caption.
    QStringList AbasVisiveis() const;

public Q_SLOTS:
    void FormShow() override;
    void FormClose() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_excluirExecute() override;
    void ac_cancelarExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void ac_salvarUpdate() override;
    void PageControlVendedorChange(int index);
    // Field exits; false when the field was refused (the focus is back on it).
    bool edtCPFExit();
    bool edtDtNascimentoExit();
    bool MunicipioExit();
    void sbIntegraWebKorva_MunicipiosClick();
    // Consignment tab.
    void btnFiltrarConsigClick();
    void btnSaldarClick();
    void btnExcluirConsigClick();
    void btnRelConsignadoClick();
    // Receipts tab.
    void btnRelCuponsClick();
    void GridCuponsDblClick();
    // Regions tab.
    void GridRegioesClick();
    void btnRelRegiaoClick();
    // Agenda and orders tabs.
    void btnFiltrarAgendaClick();
    void btnFiltrarPedidoClick();

protected:
    bool GravaDependentes() override;
    // The salesperson's regions in its company go with it, with their cities.
    bool ExcluiDependentes() override;

private:
    void montaCadastro(QWidget* pagina);
    void montaConsignado(QWidget* pagina);
    void montaVendas(QWidget* pagina);
    void montaRegiao(QWidget* pagina);
    void montaAgenda(QWidget* pagina);
    void montaLotes(QWidget* pagina);
    // The salesperson's lots and the tab's totals.
    void carregaLotes();
    void btnRelLotesClick();
    void montaPedidos(QWidget* pagina);
    TDBEdit* campo(QGridLayout* g, int linha, int coluna, const QString& field, const QString& label, int tamanho);
    void aplicaChaves();
    void mostraAbasEdicao(bool mostrar);
    void atualizaHistorico(int tab, bool filtrar = false);
    void carregaConsignado(const SqlFragment& condicoes);
    void totalizaConsignado();
    void carregaCupons();
    void carregaRegioes();
    bool carregaAgenda();
    bool carregaPedidos();
    void copiaParaEmpresas(int idVendedor);
    void navega(const std::function<void()>& mover);
    int idVendedor() const;
    QString nomeVendedor() const;
    SqlFragment condicoesBasicas() const;
    bool consignadoConfirmado(const QString& pergunta);

    SqlFragment condicoesConsig_;
    bool regiaoCriada_ = false;
    bool incluindoOuAlterando_ = false;
};
