// "Antecipar Contas à Receber": batches of open receivables of the current company handed
// to a bank to be paid in advance. "Incluir" lists the free titles (open, not anticipated)
// for marking; "Salvar" asks the batch's account, date, sending cost and rate in
// TfLancamentoARceber_Ant_Dados and stores the header, one item per marked title and the
// flags in one transaction (AntecipacaoReceber). The query page lists the batches of a
// period; a batch can be viewed, edited (its titles start marked and its items are replaced
// by the marked ones), deleted (its titles freed) and printed.
#pragma once

#include <QDateTime>
#include <functional>

#include "platform/Money.h"
#include "shell/base/uFormBase.h"
#include "shell/base/uFormBaseLancamentos.h"

class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

// "Informações da Antecipação": the batch's account, date and time, cost per title and rate.
class TfLancamentoARceber_Ant_Dados : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    explicit TfLancamentoARceber_Ant_Dados(QWidget* parent = nullptr);

    QComboBox* dblConta = nullptr;
    QLabel* lbAgencia = nullptr;
    QLabel* lbBanco = nullptr;
    QLabel* lbCorrentista = nullptr;
    QDateTimeEdit* dtpData = nullptr;
    QLineEdit* edtValorEnvio = nullptr;
    QLineEdit* edtTaxaJuros = nullptr;

    int IdConta() const;
    Money ValorEnvio() const;
    Money TaxaJuros() const;
    void SelecionaConta(int idConta);

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;
    void bbCancelarClick() override;

private:
    void mostraConta();
};

class TfLancamentosAReceber_Antecipacao : public TfFormBase {
    Q_OBJECT
public:
    explicit TfLancamentosAReceber_Antecipacao(QWidget* parent = nullptr);

    // Query page.
    QRadioButton* rbPeriodoEnvio = nullptr;
    QRadioButton* rbPeriodoMarcado = nullptr;
    QDateEdit* dtpInicioCons = nullptr;
    QDateEdit* dtpFimCons = nullptr;
    QLabel* lbTotalLote = nullptr;
    QLabel* lbTotalQuantidade = nullptr;
    QLabel* lbTotalLoteJuros = nullptr;
    QPushButton* sbRelatorioPeriodo = nullptr;

    // Registration page: the header strip and the two tabs.
    QLabel* lbID = nullptr;
    QLabel* lbDataEmissao = nullptr;
    QLabel* lbTaxaJuros = nullptr;
    QLabel* lbValorEnvio = nullptr;
    QTabWidget* pcItens = nullptr;
    QWidget* tsCadastro = nullptr;
    QWidget* tsVisualizar = nullptr;
    QPushButton* sbMarcarTodos = nullptr;
    QPushButton* sbDesmarcarTodos = nullptr;
    QPushButton* sbInverter = nullptr;
    QRadioButton* rbVencimento = nullptr;
    QRadioButton* rbEmissao = nullptr;
    QRadioButton* rbCampos = nullptr;
    QDateEdit* dtpInicio = nullptr;
    QDateEdit* dtpFim = nullptr;
    QComboBox* cboDocumento = nullptr;
    QComboBox* cbxCamposCad = nullptr;
    QComboBox* cboTipoConsultaCad = nullptr;
    QLineEdit* edtPesquisaCad = nullptr;
    QPushButton* bbLocalizarCad = nullptr;
    QTableView* gridCadastro = nullptr;
    QLabel* lbQuantidade = nullptr;
    QLabel* lbTotalSaldo = nullptr;
    QLabel* lbTotalMarcado = nullptr;
    QLabel* lbQtdMarcado = nullptr;
    QLabel* lbTotalDesmarcado = nullptr;
    QLabel* lbQtdDesmarcado = nullptr;
    QTableView* gridVisualizar = nullptr;
    QLabel* lbQuantidadeVis = nullptr;
    QLabel* lbTotalAntecipados = nullptr;

    bool bEditando = false;
    int iIDLote = 0;  // the batch being edited (0: a new one)

    // Marking state: rows n, face total F, marked total M (the marked balances), marked m.
    int n = 0;
    Money F, M;
    int m = 0;

    void LocalizarOperacoes();
    void LocalizarTitulos();
    void CalcularRegistrosTela();
    void CalcularRegistrosTelaMarcacao();
    void MarcarDesmarcarTodos(bool marcar);
    void MarcarDesmarcarInverter();
    void RecalcularMarcacoes();
    void RelatorioPeriodo();
    // The period operations of `dia` by marking date, positioned on `id`.
    void MostraOperacoesDoDia(const QDate& dia, int id);

public Q_SLOTS:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_excluirExecute() override;
    void ac_visualizarExecute() override;
    void ac_cancelarExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void ac_incluirUpdat() override;
    void ac_salvarUpdate() override;
    void bbLocalizarClick() override;
    void GridDblClick() override { ac_visualizarExecute(); }

private:
    void estado(bool editando);
    void mostraAba(QWidget* aba);
    int operacaoAtual() const;
    // Loads the header of batch `id` into the main header dataset and its strip.
    void carregaCabecalho(int id);
    // Loads the titles of batch `id` (the view or the marking list).
    void carregaTitulosDoLote(int id);
    void visualizaAtual();
    void navega(const std::function<void()>& passo);
    // Refuses a print while a batch is open or with no batch listed.
    void confereImpressao();
    void carregaDocumentos();
    void totalizaMarcacao(bool clique);
    // The last query of the operations list (column and period), reopened after a delete.
    QString colunaCons_;
    QDate inicioCons_, fimCons_;
};
