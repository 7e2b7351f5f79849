// "Ordem de Serviço": a client, a salesperson, a payment form and a list of services taken
// from the product registration, with an order-level discount or surcharge. An order is
// open or closed; closing takes the payment and books receivables, the cash day and the
// client cheques (FechamentoOS), reopening undoes that. A service order moves no stock.
//
// The list page shows the company's orders (cdsOrdemServicoRel); the record page holds the
// order (cdsOrdemServico) with its items (cdsOrdemServicoItemRel) and payment lines
// (cdsOSPagamento), its receivables and the client cheques registered for it.
#pragma once

#include <QString>
#include <vector>

#include "data/SqlFragment.h"
#include "platform/Money.h"
#include "sales/DocumentoVenda.h"
#include "shell/base/uFormBase.h"

class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class TClientDataSet;
class TDBComboLookup;
class TDBEdit;

class TfCadOrdemServico : public TfFormBase {
    Q_OBJECT
public:
    explicit TfCadOrdemServico(QWidget* parent = nullptr);

    // ---- form state
    QString ini_ID_ICMS, ini_ID_CFOP;
    std::vector<int> ListarCampoVendedor;
    double vValorBruto = 0, vValorLiquido = 0, vValorTroca = 0;
    double vDesconto = 0, porcDesconto = 0, vAcrescimo = 0, porcAcrescimo = 0;

    // ---- list page
    QRadioButton* rbPeriodo = nullptr;
    QRadioButton* rbCampos = nullptr;
    QDateEdit* dtpInicio = nullptr;
    QDateEdit* dtpFinal = nullptr;
    QComboBox* cboxFiltro = nullptr;
    QComboBox* cboxFiltroVendedor = nullptr;
    QTableView* GridOS = nullptr;
    QLabel* lblQtdOS = nullptr;
    QLabel* lblQtdNaoFechados = nullptr;
    QLabel* lblTotalBruto = nullptr;
    QLabel* lblTotalLiquido = nullptr;
    QLabel* lblTotalBrutoNaoFechados = nullptr;
    QLabel* lblTotalLiquidoNaoFechados = nullptr;
    QPushButton* sbRelResumoPeriodo = nullptr;

    // ---- data tab
    QWidget* tshChequeCadastrados = nullptr;
    QGroupBox* gbCabecalho = nullptr;
    QFrame* pnlCabecalho = nullptr;
    QFrame* pnlItens = nullptr;
    TDBEdit* DBEditID = nullptr;
    TDBEdit* DBEditData = nullptr;
    TDBEdit* DBEditIDCliente = nullptr;
    QPushButton* bbLocalizaCliente = nullptr;
    QLineEdit* EditNomeCliente = nullptr;
    QLineEdit* editCpfCnpj = nullptr;
    QLabel* lblClienteVIP = nullptr;
    TDBComboLookup* dblID_Vendedor = nullptr;
    TDBComboLookup* dblID_FormaPagamento = nullptr;
    QLabel* lblDescontoFP = nullptr;
    QLabel* lblAcrescimoFP = nullptr;
    TDBEdit* DBEditComissao = nullptr;
    TDBEdit* DBEditNum_Orcamento = nullptr;
    QLineEdit* EdtCodigoBarra = nullptr;
    QPushButton* bbLocalizaProduto = nullptr;
    QLabel* labelDescricaoFornecedor = nullptr;
    QLineEdit* editItemQuantidade = nullptr;
    QLineEdit* editItemValorItem = nullptr;
    QLineEdit* editValorDesconto = nullptr;
    QLineEdit* editValorAcrescimo = nullptr;
    QLineEdit* editItemValorTotal = nullptr;
    QLineEdit* edtDescricaoServico = nullptr;
    QLineEdit* editItemAliqICMS = nullptr;
    QLineEdit* editItemAliqIPI = nullptr;
    QLineEdit* editItemAliqICMS_ST = nullptr;
    QLineEdit* editItemValorIPI = nullptr;
    QLineEdit* editItemNCM = nullptr;
    QLineEdit* editItemCST = nullptr;
    QPushButton* btGravarItem = nullptr;
    QTableView* GridItens = nullptr;
    QTableView* GridPagamentos = nullptr;
    QLabel* ImageValidadorOK = nullptr;
    QLabel* ImageValidadorNao = nullptr;
    QPushButton* sbDescAcresc = nullptr;
    QPushButton* sbFecharCupom = nullptr;
    QPushButton* sbReabrirCupom = nullptr;
    QLabel* lblSubTotal = nullptr;
    QLabel* lblDesconto = nullptr;
    QLabel* lblAcrescimo = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblTroco = nullptr;
    QLabel* lblTroca = nullptr;
    QLabel* lblQtdPecas = nullptr;
    QLabel* lblMargem = nullptr;
    QAction* acRevisao = nullptr;
    QAction* acServico = nullptr;

    // ---- receivables and cheques tabs
    QTableView* GridVencimentos = nullptr;
    QTableView* GridPagamentosVenc = nullptr;
    QPushButton* sbSalvarAlteacaoVencimentos = nullptr;
    QTableView* GridCheques = nullptr;

    // ---- routines
    bool VerificarCamposObrigatorios();
    void ImagemValidada();
    void DadosClienteTela();
    void CalcularRegistrosTela();
    void SubTotalizaCupomAtual();
    void GravarTotais();
    // TOTALBRUTO and TOTALLIQUIDO of the totals on screen into the open order's record (put in
    // editing), not stored; false for a closed order.
    bool escreveTotais();

    // ---- client
    void DBEditIDClienteKeyPress();
    void bbLocalizaClienteClick();

    // ---- items
    void EdtCodigoBarraKeyPress();          // Enter
    void bbLocalizaProdutoClick();
    bool editItemQuantidadeExit();
    void editItemValorTotalExit();
    void btGravarItemClick();
    void IncluirItem();
    void GridItensKeyDown(int key);
    void acRevisaoExecute();
    void acServicoExecute();
    void sbDescAcrescClick();               // F11
    void DescontoAcrescimo(int operacao, const Money& valor);

    // ---- closing, reopening, receivables, cheques
    void sbFecharCupomClick();              // F12
    void sbReabrirCupomClick();
    bool DesvalidarOS();
    void tshHistorioShow();
    void JvDBUltimGrid2CellClick();
    void sbSalvarAlteacaoVencimentosClick();
    void tshChequeCadastradosShow();

    // ---- printing
    void sbRelResumoPeriodoClick();
    QStringList MemoPagamentos() const;
    QStringList MemoFatura() const;

    // ---- search
    void rgTipoPesquisaClick();
    void FiltroRapidoOS();
    int NumeroListaAtual() const;

public Q_SLOTS:
    void FormShow() override;
    void FormClose() override;
    void FormKeyDown(int key) override;
    void ac_incluirExecute() override;
    bool ExcluiDependentes() override;
    void ac_alterarExecute() override;
    void ac_excluirExecute() override;
    void ac_visualizarExecute() override;
    void ac_cancelarExecute() override;
    void ac_salvarExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void ac_imprimirExecute() override;
    void bbLocalizarClick() override;
    void GridDblClick() override;
    void sbFiltraIDClick() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montaConsulta();
    void montaCadastro();
    void montaPainelItem(QFrame* pai);
    void montaAbas();
    void liberaEdicao(bool on);
    void carregaOS(int id);
    void navega(void (TClientDataSet::*mover)());
    void atualizaAbaVisivel();
    void mostraTaxasForma();
    void aplicaCliente(TClientDataSet& c);
    SqlFragment filtros() const;
    void recarregaDia(const QDate& data, int id);
    bool recusaFechado(const QString& mensagem);
    Money taxaForma(const char* campo);
    void limpaPainelItem();
    Money caixa(QLineEdit* e) const;
    Money totalDoPainel() const;
    void normalizaNCM();
    void defineTipoItem(int tipo);
    bool localizaServico(const QString& barra);
    bool clienteAtivo_ = true;
    Money brutoM_, liquidoM_, trocaM_;
    documento_venda::Resumo resumo_;  // the summary box
};
