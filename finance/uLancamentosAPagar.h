// "Contas à Pagar": the supplier bills of the current company. The query page lists the
// payables of a due-date period or of a field search, with the document-type and balance
// filters and the totals; the detail page shows the selected payable with its payments
// and registers a new payment ("&Pagar", then "Salvar") with typed interest, fine and
// discount, to the cash book or a bank account, with or without an own cheque; a payment
// is reversed with its cash movement and statement entry; a payable without payments may
// be deleted, any one edited in the entry dialog and its totals recomputed.
#pragma once

#include <QDate>
#include <QList>

#include "platform/Money.h"
#include "shell/base/uFormBase.h"

class QLabel;
class QRadioButton;
class TPainelPagamentoPagar;

class TfLancamentosAPagar : public TfFormBase {
    Q_OBJECT
public:
    explicit TfLancamentosAPagar(QWidget* parent = nullptr);

    // ---- query page
    QRadioButton* rbPeriodo = nullptr;
    QRadioButton* rbCampos = nullptr;
    QDateEdit* dtInicio = nullptr;
    QDateEdit* dtFim = nullptr;
    QComboBox* cboCampos = nullptr;
    QComboBox* cboTipoPesquisa = nullptr;
    QLineEdit* edtTexto = nullptr;
    QComboBox* cboFiltroDocumento = nullptr;
    QComboBox* cboFiltroSaldo = nullptr;
    QLabel* LQuantidade = nullptr;
    QLabel* LTotalAPagar = nullptr;
    QLabel* LTotalPago = nullptr;
    QLabel* LTotalSaldo = nullptr;
    // Where a new payable is entered (the supplier form), under the list.
    QLabel* lblOndeLancar = nullptr;
    QPushButton* sbRelPeriodo = nullptr;
    QPushButton* sbBaixarLote = nullptr;
    QList<int> ListaTipoDocumento;  // per item of the document filter, the type's ID (item 0: 0)

    // ---- detail page
    QLabel* lblID = nullptr;
    QLabel* lblVencimento = nullptr;
    QLabel* lblValor = nullptr;
    QLabel* lblParcela = nullptr;
    QLabel* lblDocumento = nullptr;
    QLabel* lblTipoDocumento = nullptr;
    QLabel* lblNota = nullptr;
    QLabel* lblFornecedor = nullptr;
    QLabel* lblObs = nullptr;
    QLabel* lblSaldo = nullptr;
    QLabel* lblStatus = nullptr;
    TPainelPagamentoPagar* Painel = nullptr;
    QTableView* gridPagamentos = nullptr;
    QLabel* lblTotalJuros = nullptr;
    QLabel* lblTotalMulta = nullptr;
    QLabel* lblTotalPagoPg = nullptr;
    QLabel* lblTotalDesconto = nullptr;
    QPushButton* sbEstornar = nullptr;
    QPushButton* sbRelPagamentos = nullptr;
    QAction* ac_recalculartotais = nullptr;

    // The totals of the list as last shown.
    int Quantidade() const { return quantidade_; }
    Money TotalValor() const { return totalValor_; }
    Money TotalPago() const { return totalPago_; }
    Money TotalSaldo() const { return totalSaldo_; }
    // The open balance of the selected payable (0 with none).
    Money SaldoSelecionado() const;
    int IDSelecionado() const;
    bool Pagando() const { return pagando_; }

    // Loads the list (period or fields with the filters); false when refused.
    bool Localiza();
    // Loads the payments of the selected payable and refreshes the detail page.
    void CarregaPagamentos();
    // Reverses the selected payment.
    void sbEstornarClick();
    void sbRelPagamentosClick();
    void sbRelPeriodoClick();
    void sbBaixarLoteClick();
    void ac_recalculartotaisExecute();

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
    void ac_incluirUpdat() override;
    void ac_salvarUpdate() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void pagCadastroShow() override;

private:
    void Painel_(QWidget* pai);
    void MostraTotais();
    void MostraDetalhe();
    void MostraPagamento(bool mostrar);
    // Reopens the list and positions it on that payable.
    void Reposiciona(int id);
    bool pagando_ = false;
    bool somando_ = false;  // the totals walk the list: the detail follows once, after
    int quantidade_ = 0;
    Money totalValor_, totalPago_, totalSaldo_;
};
