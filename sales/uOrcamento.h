// The quote form: one quote ("orçamento") records what a client was offered, who offered
// it and how the client means to pay. A quote moves no stock, money or cash day; once
// closed it is printed and later turned into a receipt.
//
// The search page lists the company's quotes (cdsOrcamentoRel), the data page shows one
// quote (cdsOrcamento) with its items (cdsOrcamentoItemRel) and payment lines.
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
class QVBoxLayout;
class QToolButton;
class TClientDataSet;
class TDBComboLookup;
class TDBEdit;

class TfOrcamento : public TfFormBase {
    Q_OBJECT
public:
    explicit TfOrcamento(QWidget* parent = nullptr);

    // ---- form state
    QString ini_ID_ICMS, ini_ID_CFOP;
    // Reads the sale ICMS and CFOP of the local settings again (they may have been set since
    // the form was shown).
    void LeConfiguracaoVenda();
    QString ModeloImpressora, PortaImpressora;
    bool bDuasViasNaoFiscal = false;
    bool bCliente_Ativo = true;  // the client last looked up
    std::vector<int> ListarCampoVendedor;
    double vDesconto = 0, vAcrescimo = 0, porcDesconto = 0, porcAcrescimo = 0, vValorBruto = 0, vValorLiquido = 0;

    // ---- search page
    QRadioButton* rbPeriodo = nullptr;
    QRadioButton* rbCampos = nullptr;
    QLabel* lblPeriodo = nullptr;
    QLabel* lblPeriodoA = nullptr;
    QDateEdit* dtpInicio = nullptr;
    QDateEdit* dtpFinal = nullptr;
    QLabel* lblCampos = nullptr;
    QLabel* lblTipoConsulta = nullptr;
    QLabel* lblPesquisa = nullptr;
    QComboBox* cboxFiltro = nullptr;
    QComboBox* cboxFiltroVendedor = nullptr;
    QTableView* GridOrcamentos = nullptr;
    QLabel* lblQtdOrcamentos = nullptr;
    QLabel* lblQtdNaoFechados = nullptr;
    QLabel* lblTotalBruto = nullptr;
    QLabel* lblTotalLiquido = nullptr;
    QLabel* lblTotalBrutoNaoFechados = nullptr;
    QLabel* lblTotalLiquidoNaoFechados = nullptr;

    // ---- data page
    QGroupBox* gbCabecalho = nullptr;
    QFrame* pnlCabecalho = nullptr;
    QFrame* pnlItens = nullptr;
    TDBEdit* DBEditID = nullptr;
    TDBEdit* DBEditData = nullptr;
    TDBEdit* DBEditIDCliente = nullptr;
    QPushButton* bbLocalizaCliente = nullptr;
    QLineEdit* EditNomeCliente = nullptr;
    QLineEdit* editCpfCnpj = nullptr;
    TDBComboLookup* dblID_Vendedor = nullptr;
    TDBComboLookup* dblID_FormaPagamento = nullptr;
    QLabel* lblDescontoFP = nullptr;
    QLabel* lblAcrescimoFP = nullptr;
    TDBComboLookup* dbTransportadora = nullptr;
    TDBEdit* DBEditComissao = nullptr;
    TDBEdit* DBEditNum_Orcamento = nullptr;
    TDBEdit* DBEditTransferido = nullptr;
    QLineEdit* edtCodBarra = nullptr;
    QLabel* lblDescricaoProduto = nullptr;
    QTableView* GridItens = nullptr;
    QTableView* GridPagamentos = nullptr;
    QLabel* ImageValidadorOK = nullptr;
    QLabel* ImageValidadorNao = nullptr;
    QPushButton* sbFecharOrcamento = nullptr;
    QPushButton* sbReabrirOrcamento = nullptr;
    QPushButton* sbDescAcresc = nullptr;
    QPushButton* sbNovoItem = nullptr;
    QLabel* lblSubTotal = nullptr;
    QLabel* lblDesconto = nullptr;
    QLabel* lblAcrescimo = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblTroco = nullptr;
    QLabel* lblQtdPecas = nullptr;
    QLabel* lblMargem = nullptr;
    TDBEdit* DBEditHora = nullptr;
    QAction* ac_transferir_para_venda = nullptr;
    QPushButton* sbRelResumoPeriodo = nullptr;

    // ---- item panel
    QPushButton* bbLocalizaProduto = nullptr;
    QLabel* lblQuantidade = nullptr;       // the quantity display ("Qtd.")
    QLineEdit* editItemQuantidade = nullptr;
    QLineEdit* editItemValorItem = nullptr;
    QLineEdit* editValorDesconto = nullptr;
    QLineEdit* editValorAcrescimo = nullptr;
    QLineEdit* editItemValorTotal = nullptr;
    QLineEdit* editItemAliqICMS = nullptr;
    QLineEdit* editItemAliqIPI = nullptr;
    QLineEdit* editItemAliqICMS_ST = nullptr;
    QLineEdit* editItemNCM = nullptr;
    QLineEdit* editItemCST = nullptr;
    QLineEdit* editCFOP = nullptr;
    QLineEdit* editItemValorIPI = nullptr;
    QPushButton* btGravarItem = nullptr;

    // ---- routines the other parts of the quote call
    void ExibirSituacao();
    void PreencherCliente();
    // The header check; false (after its message) stops the caller.
    bool ValidarCabecalho();
    void AtualizarResumoConsulta();
    virtual void SubTotalizaCupomAtual();
    virtual void GravarTotais();

    // ---- hooks of the item, discount, closing and transfer steps
    virtual void NovoItem();                     // F10: the quote item dialog
    virtual void AplicarDescontoAcrescimo();     // F11: the quote's discount or surcharge
    void AbrirDialogoItem();
    void GridItensKeyDown(int key);              // Delete: the current item
    virtual void FecharOrcamento() { sbFecharCupomClick(); }  // F12
    virtual void ReabrirOrcamento() { sbReabrirCupomClick(); }
    virtual void TransferirParaVenda() { ac_transferir_para_vendaExecute(); }
    // "Transferir para Venda": the closed quote into an open receipt (or, with the closing
    // edition, the replication dialog).
    void ac_transferir_para_vendaExecute();
    virtual void MudarQuantidade();              // Insert
    virtual void EntrarItemCodBarra();           // Enter in the bar-code box

    // ---- item panel
    // False (after its message) when the product of the box cannot be sold.
    bool PreencherDadosItem();
    void bbLocalizaProdutoClick();
    bool editItemQuantidadeExit();
    bool editItemValorItemExit();
    void editItemValorTotalExit();
    void btGravarItemClick();
    void GravarItem();

    // ---- closing, reopening and printing
    void sbFecharCupomClick();
    // The payment step and the closed mark; false when the quote was not closed.
    bool EfetuarPagamento();
    // Writes the thermal text of the quote shown; returns its path relative to the program's folder.
    QString GerarArquivoTermicoOrcamento();
    void sbReabrirCupomClick();
    bool MarcarOrcamentoAberto();
    void sbRelResumoPeriodoClick();
    // The lines of the payment memo of the quote printed ("Tipo de Pagamento :" first).
    QStringList MemoPagamentos() const;

    // ---- client
    void DBEditIDClienteKeyPress();
    void bbLocalizaClienteClick();

    // ---- search
    void rgTipoPesquisaClick();
    void edtFiltroIDKeyPress();
    // The quote number of the search row (0 when the list is empty).
    int NumeroListaAtual() const;

public Q_SLOTS:
    void FormShow() override;
    void FormClose() override;
    void FormKeyDown(int key) override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_excluirExecute() override;
    void ac_visualizarExecute() override;
    void ac_cancelarExecute() override;
    void ac_salvarExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void ac_incluirUpdat() override;
    void ac_salvarUpdate() override;
    void ac_imprimirExecute() override;
    void bbLocalizarClick() override;
    void GridDblClick() override;
    void sbFiltraIDClick() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montaConsulta();
    void montaCadastro();
    void FormCreateOrcamento();
    void liberaEdicao(bool on);
    void carregaOrcamento(int id);
    void navega(void (TClientDataSet::*mover)());
    void mostraTaxasForma();
    void aplicaCliente(TClientDataSet& c, bool pelaConsulta);
    SqlFragment filtros() const;
    void listaPeriodo(const QDate& inicio, const QDate& fim);
    void recarregaDia(const QDate& data, int id);
    bool escreveTotais();
    bool recusaFechado(bool trazerFrente);
    Money taxaForma(const char* campo);
    void montaPainelItem(QVBoxLayout* il);
    void limpaPainelItem();
    Money caixa(QLineEdit* e) const;
    void poeCaixa(QLineEdit* e, const Money& v, int casas);
    Money totalDoPainel() const;
    void sugereDescontoForma();
    void normalizaNCM();
    Money pecasM_, custoM_;
    bool fechamentoCancelado_ = false;  // the operator left the payment step
    bool alteradoEmOutraEstacao_ = false;  // the quote changed at another station while its payment window was up
    Money brutoM_, liquidoM_;  // the exact sub-total and net total behind vValorBruto, vValorLiquido
    documento_venda::Resumo resumo_;  // the summary box
};
