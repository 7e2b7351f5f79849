// "Pedido Buffet": what a booked party is sold for. An order exists only as the sale of one
// booking: it is created from the booking's "Abrir Pedido" (the hand-over fields of the main
// window), its number is the booking's, and every save and deletion of it also writes the
// booking, in the same transaction. The query page lists orders by event date, by order date or
// by a field, with status and salesperson filters and the list's totals.
#pragma once

#include <QDate>
#include <QList>

#include "platform/Money.h"
#include "shell/base/uFormBase.h"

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

    // ---- working values
    Money dTotalGeralAdicionalPedido;
    Money dTotalGeralCardapioCobrado;
    QList<int> ListarCampoVendedor;

    // ---- routines
    void SetarCRUD(int id);
    bool Verifica_Validacoes();
    void TotalAdicionalPessoas();
    void CalcularTotais();
    void CalcularValoresPelasTaxas();
    void HabilitarEdicao(bool habilita);
    void HabilitarPrecoFixo();
    void HabilitarStatusPedido();
    void InformarDiaSemana();
    void BarraBotoesCadastro();
    void CalcularRegistrosTela();
    void TipoPesquisaExibirFiltros();
    int TipoPesquisa() const;
    void SetTipoPesquisa(int tipo);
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

protected:
    bool GravaDependentes() override;

private:
    int empresa() const;
    int pedidoDaLista() const;
    QString statusDaLista() const;
    bool emEdicao() const;
    void mostraAbas(bool mostra);
    void recusa(const QString& mensagem, QWidget* foco);
    void listaDoPedido(int id, const QDate& dia);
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
};
