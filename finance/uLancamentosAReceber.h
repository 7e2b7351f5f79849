// "Contas à Receber": the working form of accounts receivable. The list page shows the
// company's receivables by due-date period or by a field search, with the document and
// balance filters and the list's totals; the details page shows one receivable with its
// payments. A receivable is settled in place (the charge rule's in-place variant and the
// settlement of BaixaReceber: one transaction), a payment is reversed, the receivable is
// edited (entry dialog), deleted or has its totals recomputed; the payment receipt and the
// two reports are printed from here, and the batch settlement and the change-several
// dialog are opened from the list.
#pragma once

#include <QDate>

#include "data/finance/EncargosReceber.h"
#include "shell/base/uFormBase.h"

class QAbstractButton;
class QDateEdit;
class QRadioButton;
class TDataSetTableModel;

class TfLancamentosAReceber : public TfFormBase {
    Q_OBJECT
public:
    explicit TfLancamentosAReceber(QWidget* parent = nullptr);

    // ---- list page
    QRadioButton* rbPeriodo = nullptr;  // " Tipo de Pesquisa : " "Período"
    QRadioButton* rbCampos = nullptr;   // "Campos"
    QWidget* painelPeriodo = nullptr;
    QWidget* painelCampos = nullptr;
    QDateEdit* dtpInicio = nullptr;
    QDateEdit* dtpFim = nullptr;
    QComboBox* cboFiltroDocumento = nullptr;  // "Nenhum" and every document type (data: its ID)
    QComboBox* cboFiltroSaldo = nullptr;      // "Nenhum", "Somente com Saldo", "Somente Saldados"
    QPushButton* sbBaixarLote = nullptr;
    QPushButton* sbAlterarLote = nullptr;
    QPushButton* sbRelPeriodo = nullptr;
    QLabel* lblQtdLancamentos = nullptr;
    QLabel* lblTotalAReceber = nullptr;
    QLabel* lblTotalRecebido = nullptr;
    QLabel* lblTotalSaldo = nullptr;

    // ---- details page: the receivable
    QLineEdit* edtVencimento = nullptr;
    QLineEdit* edtValorParcela = nullptr;
    QLineEdit* edtNumDocumento = nullptr;
    QLineEdit* edtTipoDocumento = nullptr;
    QLineEdit* edtParcela = nullptr;
    QLineEdit* edtNumNota = nullptr;
    QLineEdit* edtIDLancamento = nullptr;
    QLineEdit* edtIDCliente = nullptr;
    QLineEdit* edtNomeCliente = nullptr;
    QLineEdit* edtIDVendedor = nullptr;
    QLineEdit* edtNomeVendedor = nullptr;
    QLineEdit* edtSaldo = nullptr;  // "Valor Saldo"
    QLabel* lblTotalJuros = nullptr;
    QLabel* lblTotalMulta = nullptr;
    QLabel* lblTotalPago = nullptr;
    QLabel* lblTotalDesconto = nullptr;
    QLabel* LStatus = nullptr;
    QLabel* imgStatus = nullptr;
    QLabel* lblDiasAtraso = nullptr;
    QLabel* lblDiaCarencia = nullptr;

    // ---- details page: the payment being entered
    QWidget* painelPagamento = nullptr;
    QDateEdit* edtDataPagamento = nullptr;
    QComboBox* cboTipoPagamento = nullptr;
    QLineEdit* edtJuros = nullptr;
    QLineEdit* edtTxJuros = nullptr;
    QLineEdit* edtMulta = nullptr;
    QLineEdit* edtTxMulta = nullptr;
    QLineEdit* edtDesconto = nullptr;
    QLineEdit* edtTxDesconto = nullptr;
    QLineEdit* edtHonorarios = nullptr;
    QLineEdit* edtTxHonorarios = nullptr;
    QLineEdit* edtOutros = nullptr;
    QLineEdit* edtTxOutros = nullptr;
    QLineEdit* edtValorPagar = nullptr;
    QLineEdit* edtSaldoRestante = nullptr;

    // ---- details page: the payments
    QTableView* gridPagamentos = nullptr;
    QPushButton* sbRelPagamentos = nullptr;  // "Relatório de Pagto. Vencimento"
    QPushButton* sbEstornar = nullptr;       // "Estornar Pagto. selecionado"
    QPushButton* sbReciboAluguel = nullptr;  // "Recibo Aluguel" (rentals edition)

    QAction* ac_recalculartotais = nullptr;
    QToolButton* btnAuxiliar = nullptr;

    // The list's figures as last computed by CalcularRegistrosTela.
    struct Totais {
        int quantidade = 0;
        Money valor, pago, saldo;
    };
    Totais TotaisDaLista() const { return totais_; }
    bool Pagando() const { return pagando_; }

    // ---- routines
    void CalcularRegistrosTela();
    void PreencherDias_Atraso_Carencia();
    void AlterarStatusPagamento();
    void PreencherDados_Edit();
    void CalcularTaxaSobValor_Edit();
    void CalcularValorSobTaxa_Edit();
    void CalcularValorAPagar_Edit();
    void CalcularSaldoARestar_Edit();
    void VisualizarEditsPagamentos(bool visivel);
    void AtualizaLancamentosAReceberClienteSaldo(int idCliente);
    void FiltroRapidoLocal();
    void ImprimirComprovantePagamento();

public Q_SLOTS:
    void FormShow() override;
    void bbLocalizarClick() override;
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
    void sbFiltraIDClick() override;
    void pagCadastroShow() override;
    void pagConsultaShow() override;
    void ac_recalculartotaisExecute();
    void rgTipoPesquisaClick();
    void sbEstornarClick();
    // The rent receipt of the client's payments on the day of the selected payment.
    void sbReciboAluguelClick();
    void sbRelPagamentosClick();
    void sbRelPeriodoClick();
    void sbBaixarLoteClick();
    void sbAlterarLoteClick();

private:
    // What the earlier payments of the current receivable had charged when the charges shown
    // were worked out (PreencherDados_Edit).
    EncargosReceber::Cobrados cobradosEdit_;
    void liga(QAbstractButton* b, void (TfLancamentosAReceber::*handler)());
    // Runs the last search again (the period of the pickers or the field search).
    bool pesquisa(bool ordemInicial = false);
    void relocaliza(int idLancamento);
    void carregaPagamentos();
    void mostraLancamento();
    void carregaTiposDocumento();
    void carregaTiposPagamento();
    bool listaVazia() const;
    int idAtual() const;
    EncargosReceber::Encargos leCaixas() const;
    void mostraCaixas(const EncargosReceber::Encargos& e);
    void diasDe(const QDate& referencia);

    TDataSetTableModel* modeloPagamentos_ = nullptr;
    Totais totais_;
    bool pagando_ = false;
};
