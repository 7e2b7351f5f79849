// "Pedido Buffet": what a booked party is sold for. An order exists only as the sale of one
// booking: it is created from the booking's "Abrir Pedido" (the hand-over fields of the main
// window), its number is the booking's, and every save and deletion of it also writes the
// booking, in the same transaction. The query page lists orders by event date, by order date or
// by a field, with status and salesperson filters and the list's totals.
#pragma once

#include <QDate>
#include <QList>
#include <functional>

#include "events/ContratoBuffet.h"
#include "platform/Money.h"
#include "shell/base/uFormBase.h"

class QBoxLayout;
class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QButtonGroup;
class QTableView;
class TDBCheckBoxSN;
class TDBComboLookup;
class TDBMemo;
class IPainelReceberCliente;
class IPainelChequesCliente;

class TfCadBuffet_Inf_Pedido : public TfFormBase {
    Q_OBJECT
public:
    explicit TfCadBuffet_Inf_Pedido(QWidget* parent = nullptr);

    // ---- tabs of PaginaExtra (positions 3, 4 and 5 are shown and hidden by position)
    QWidget* tbsObs = nullptr;
    QWidget* tshReceber = nullptr;
    QWidget* tshCheques = nullptr;
    QWidget* tshContrato = nullptr;

    // ---- the order
    QWidget* painelDados = nullptr;
    TDBEdit* DBEditID = nullptr;
    TDBEdit* EditDataEmissao = nullptr;
    TDBEdit* DBEditHorarioInicio = nullptr;
    TDBEdit* DBEditHorarioFim = nullptr;
    TDBComboLookup* DBLCBoxCliente = nullptr;
    TDBComboLookup* DBLCBoxVendedor = nullptr;
    TDBComboLookup* DBLCBoxTipoEvento = nullptr;
    TDBComboLookup* DBLCBoxLocalSalao = nullptr;
    TDBComboLookup* DBLCBoxTema = nullptr;
    TDBComboLookup* DBLCBoxPacote = nullptr;
    TDBComboLookup* DBLCBoxPrecos = nullptr;
    TDBCheckBoxSN* DBCBoxPacotePrecoFixo = nullptr;
    QLabel* lblPrecoPacote = nullptr;
    QLabel* lblValorPrecoFixo = nullptr;
    TDBEdit* DBEditPrecoFixo = nullptr;
    TDBEdit* DBEditQtdConvidados = nullptr;
    TDBEdit* JvDBDataEvento = nullptr;
    QLabel* lblDiaSemana = nullptr;
    TDBEdit* DBEditQtdPessoaAdicional = nullptr;
    TDBEdit* DBEditValorPessoaAdicional = nullptr;
    TDBEdit* DBEditCustoProblemas = nullptr;
    QLabel* lblSubTotalAdicioal = nullptr;
    TDBEdit* DBEditTotalBruto = nullptr;
    TDBEdit* DBEditAcrescimo = nullptr;
    TDBEdit* DBEditTaxaAcrescimo = nullptr;
    TDBEdit* DBEditDesconto = nullptr;
    TDBEdit* DBEditTaxaDesconto = nullptr;
    TDBEdit* DBEditTotalLiquido = nullptr;
    TDBEdit* DBEditComissao = nullptr;
    TDBEdit* DBEditComissaoValor = nullptr;
    TDBMemo* DBMemoObservacao = nullptr;
    QLabel* ImageValidadorNao = nullptr;
    QLabel* ImageValidadorOK = nullptr;
    QPushButton* bbFecharPedido = nullptr;
    QPushButton* bbReabrirPedido = nullptr;
    QLabel* lblDataFechamento = nullptr;
    TDBEdit* DBEditDataFechamento = nullptr;
    QPushButton* sbInserir_Homenageado = nullptr;
    QPushButton* sbAlterar_Homenageado = nullptr;
    QPushButton* sbExcluir_Homenageado = nullptr;
    QTableView* DBGridHomenageados = nullptr;
    QLabel* lblTotalCobradoCardAdicional1 = nullptr;
    QLabel* lblTotalCortesiaCardAdicional1 = nullptr;

    // ---- "Itens do Pacote + Cardápio Adicionais"
    QTableView* DBGridItensPacote = nullptr;
    QLabel* lblPedidoHistorico = nullptr;
    QLabel* lblClienteHistorico = nullptr;
    QPushButton* sbInserirCortesia = nullptr;
    QPushButton* sbExluirCortesia = nullptr;
    QLabel* lblTotalCobradoCardAdicional = nullptr;
    QLabel* lblTotalCortesiaCardAdicional = nullptr;
    QTableView* DBGridCardapioAdicional = nullptr;

    // ---- the query page
    QList<QRadioButton*> rgTipoPesquisa;  // "Período Data Evento", "Período Data Emissão", "Campos"
    QButtonGroup* grupoTipoPesquisa = nullptr;
    QLabel* lblPeriodo = nullptr;
    QLabel* lblPeriodoA = nullptr;
    QDateEdit* dtpInicio = nullptr;
    QDateEdit* dtpFinal = nullptr;
    QComboBox* cboxFiltro = nullptr;
    QComboBox* cboxFiltroVendedor = nullptr;
    QLabel* LQuantidade = nullptr;
    QLabel* LTotalValorBruto = nullptr;
    QLabel* LTotalValorLiquido = nullptr;
    QPushButton* sbRelResumoPeriodo = nullptr;

    // ---- the contract tab (uCadBuffet_Inf_Pedido_Contrato.cpp)
    QLabel* DBTextNumContrato = nullptr;
    QLabel* lblTotalContrato = nullptr;
    QLabel* lblValorTotalExtenso = nullptr;
    QLabel* lblDataExtensoEvento = nullptr;
    TDBEdit* jvDataEventoContrato = nullptr;
    QLabel* lblDataExtensoContrato = nullptr;
    TDBEdit* dtpDataEventoContrato = nullptr;
    QLabel* DBTextNome = nullptr;
    QLabel* DBTextCPF = nullptr;
    QLabel* DBTextCNPJ = nullptr;
    QLabel* DBTextRG = nullptr;
    QLabel* DBTextEndereco = nullptr;
    QLabel* DBTextEndNum = nullptr;
    QLabel* DBTextBairro = nullptr;
    QLabel* DBTextCidade = nullptr;
    QLabel* DBTextUF = nullptr;
    QPushButton* sbAlterarDataEvento = nullptr;
    QPushButton* sbAlteraDataContrato = nullptr;
    QPushButton* sbGerarContrato = nullptr;
    // ---- the order's client and paperwork (uCadBuffet_Inf_Pedido_Impressao.cpp)
    QPushButton* sbAnaliseCliente = nullptr;            // "Analisar Informações do Cliente"
    QPushButton* bbCompletarCadastroCliente = nullptr;  // "Completar Cad.Cliente"
    // ---- money of the order (uCadBuffet_Inf_Pedido_Financeiro.cpp)
    QPushButton* sbGerarVencimentoAdicional = nullptr;  // "Gerar Contas do Adicional"
    QPushButton* sbTrocarPacote = nullptr;              // "Trocar Pacote"
    // "Contas a Receber": the client forms' receivables panel, created by name, over the order's
    // number and client (null, the tab telling the module is not available, when not registered).
    QLabel* lblCabecalhoReceber = nullptr;
    IPainelReceberCliente* PainelReceber = nullptr;
    // The panel's totals label (value, paid and balance).
    QLabel* LTotaisLancamentosAReceber = nullptr;
    // "Cheques ": the client forms' cheques panel, created by name, over the order's number and
    // client (null, the tab telling the module is not available, when not registered).
    QLabel* lblCabecalhoCheques = nullptr;
    IPainelChequesCliente* PainelCheques = nullptr;
    QPushButton* sbVincularChequeNaVenda = nullptr;   // "&Vincular Cheques na Venda"
    QPushButton* sbImprimirCheques = nullptr;         // "Imprimir Cheques do Pedido"
    // The sums of the last cheque print by days to the due date (eight ranges).
    QList<Money> SomasPrazoCheques;
    // The order's net total minus the sum of its receivables (last comparison).
    Money dDiferencaPedido_Financeiro;

    // ---- working values
    Money dTotalGeralAdicionalPedido;
    Money dTotalGeralCardapioCobrado;
    QList<int> ListarCampoVendedor;

    // ---- routines
    void SetarCRUD(int id);
    bool Verifica_Validacoes();
    void TotalAdicionalPessoas();
    void CalcularTotais();
    // COMISSAO_VALOR := TOTALLIQUIDO × COMISSAO / 100 (two places), when a rate is given.
    void CalcularComissaoValor();
    void CalcularValoresPelasTaxas();
    void HabilitarEdicao(bool habilita);
    void HabilitarPrecoFixo();
    void HabilitarStatusPedido();
    void InformarDiaSemana();
    void BarraBotoesCadastro();
    // The toolbar of the tabs whose rows are not the order: navigation captions, record actions hidden.
    void BarraBotoesConsultaAbas();
    void CalcularRegistrosTela();
    void TipoPesquisaExibirFiltros();
    int TipoPesquisa() const;
    void SetTipoPesquisa(int tipo);
    // The contract tab: the captions of the dates and totals; what the template's tags and
    // lists take from the order now shown.
    void InformacoesContrato();
    contrato::DadosContrato DadosDoContrato();
    QStringList ListasDoContrato();
    void tbsGerarContratoShow();
    void tbsGerarContratoExit();
    void MostrarAnaliseCliente();
    // The order's extra menu of the current company, with the charged and courtesy totals
    // (the charged one into dTotalGeralCardapioCobrado).
    void SelecionaCardapioAdicional(int pedido);
    // The order's honorees of the current company, by name.
    void SelecionaHomenageadoPedido(int pedido);

public Q_SLOTS:
    void FormShow() override;
    void FormClose() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_excluirExecute() override;
    void ac_visualizarExecute() override;
    void ac_cancelarExecute() override;
    void ac_salvarExecute() override;
    void bbLocalizarClick() override;
    void DBLCBoxPacoteClick();
    void DBLCBoxPrecosClick();
    void DBCBoxPacotePrecoFixoClick();
    void DBEditTaxaExit();
    void DBEditValoresExit();
    void DBEditAdicionalExit();
    void DBEditComissaoExit();
    void DBEditComissaoValorExit();
    void sbGerarContratoClick();
    void ac_imprimirExecute() override;
    void sbAnaliseClienteClick();
    void bbCompletarCadastroClienteClick();
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void tshCadastroExtraShow();
    void tshHistorioShow();
    void sbInserirCortesiaClick();
    void sbExluirCortesiaClick();
    void sbInserir_HomenageadoClick();
    void sbAlterar_HomenageadosClick();
    void sbExcluir_HomenageadoClick();
    void sbRelResumoPeriodoClick();
    // Closing: plan account and cash day first, the payment split, then the receivables,
    // payments, cash movements, cheques, the order's "F" and its booking in one transaction.
    void sbFecharPedidoClick();
    // Reopening: every payment of the order's receivables unlinked from its cash day and
    // deleted, the receivables deleted, the order and booking back to "A", in one transaction.
    void sbReabrirPedidoClick();
    // The order's net total against its receivables: a notice beyond 0.10 either way.
    void CalcularDiferencaPedidoFinanceiro();
    // The additional amount (extra persons and other costs) of a closed order into receivables,
    // as closing does.
    void sbGerarVencimentoAdicionalClick();
    // A closed order's package and price chosen anew under the supervisor password; the order,
    // its totals and the "U" audit row ("Alterou Pacote: ") in one transaction.
    void sbTrocarPacoteClick();
    // The contract-tab pickers' dates (DATA_CONTRATO, DATA_EVENTO, typed in the order set
    // first) stored under the supervisor password with their "U" audit row, in one
    // transaction; the event date moves the booking too, after the hall test of the booking
    // form (the hall locked, its warning and question).
    void sbAlteraDataContratoClick();
    void sbAlterarDataEventoClick();
    void tbsContasAReceberShow();
    void tbsChequesShow();
    void sbVincularChequeNaVendaClick();
    void sbImprimirChequesClick();

protected:
    bool GravaDependentes() override;

private:
    void MontaFinanceiro();
    // The plan account (its own stop) and the operator's cash day of `dia` (the notice
    // beginning with `inicio`); true when the day is open.
    bool caixaAberto(const QDate& dia, const QString& inicio);
    // The payment split of `valor` for the current order; `gravaPedido` runs in its transaction.
    // `travaPedido` runs first in the payments' transaction (the closing's lock and check).
    bool pagamentoDoPedido(const Money& valor, const std::function<void()>& gravaPedido,
                           const std::function<void()>& travaPedido = {});
    void recarregaPedido(int id);
    void alteraData(bool evento);
    // The client of the order into clientePedido_ (the panels' client row).
    void carregaClientePedido();
    void habilitaFinanceiro(bool fechado);
    // "NAME:value | " of the order's nine key fields, after `prefixo`.
    QString textoChavesPedido(const QString& prefixo);
    TClientDataSet* clientePedido_ = nullptr;
    int empresa() const;
    int pedidoDaLista() const;
    QString statusDaLista() const;
    bool emEdicao() const;
    void mostraAbas(bool mostra);
    void recusa(const QString& mensagem, QWidget* foco);
    void listaDoPedido(int id, const QDate& dia);
    // True when the booking's order is stored (by this or another station).
    bool pedidoGravado(int id) const;
    void criaAbaContrato();
    void criaBotoesCliente(QBoxLayout* destino);
    void mostraClienteContrato();
    QWidget* abaAnterior_ = nullptr;
    int pedidoMostrado() const;
    bool pedidoFechado() const;
    // Saves the order through the form's save (required data, order and booking together)
    // and puts it back in editing, on the tab that was shown; false when it was not saved.
    bool gravaPedidoEContinua();
    void navega(void (TClientDataSet::*passo)());
    // The booking of the order being saved (kept at the start of the save).
    int agendamentoSalvo_ = 0;
    int empresaSalva_ = 0;
    QDate dataSalva_;
    QString statusSalvo_;
    // The hall test of a save that moves the booking (day, hall or hours): the other bookings of
    // the hall that day the operator chose to go on with (-1: not moved, nothing to test), and
    // whether one more was found under the hall's lock.
    int salaoSalvo_ = 0;
    bool atravessaSalvo_ = false;
    int salaoAceitos_ = -1;
    bool salaoOcupadoNaGravacao_ = false;
    // The booking the save confirms was deleted at another station meanwhile: nothing written.
    bool agendaExcluidaNaGravacao_ = false;
    // The order being saved is a new one (its booking must be there to confirm it).
    bool novoNaGravacao_ = false;
    int ocupacaoDoSalao();
};
