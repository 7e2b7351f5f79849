// "Consignado Vendedor": goods handed to a salesperson on consignment (VENDEDORCONSIGNADO and
// its items VENDEDORCONSIGNADO_ITEM). Items are entered by bar code, one item per product;
// returns are recorded item by item (TfConsignadoVendedorDevolver); closing puts the items
// in "C", reopening (supervisor password, audit "R") puts them back in "E", each in one
// transaction. The consignment moves neither stock nor money.
#pragma once

#include <QDialog>
#include <QVector>

#include "platform/Money.h"
#include "shell/base/uFormBase.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TDBComboLookup;
class TLeitorCodigoBarra;

// "Devolver Item": the returned total of the item loaded in cdsVendedorConsigItem.
class TfConsignadoVendedorDevolver : public QDialog {
    Q_OBJECT
public:
    TfConsignadoVendedorDevolver(const QString& descricao, const QString& codigoBarra, QWidget* parent = nullptr);

    QLabel* lblBanner = nullptr;
    QLineEdit* edtCodigoBarra = nullptr;
    QLineEdit* edtIdItem = nullptr;
    QLineEdit* edtPreco = nullptr;
    QLineEdit* edtQuantidade = nullptr;
    QLineEdit* edtQtdDevolvida = nullptr;
    QPushButton* bbSalvar = nullptr;
    QPushButton* bbCancelar = nullptr;
    QPushButton* bbSair = nullptr;

public Q_SLOTS:
    void ac_salvarExecute();
    void ac_cancelarExecute();
    // Cancels the edit of the item and closes.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
};

class TfConsignadoVendedor : public TfFormBase {
    Q_OBJECT
public:
    explicit TfConsignadoVendedor(QWidget* parent = nullptr);

    // Query page.
    QDateEdit* dtpInicio = nullptr;
    QDateEdit* dtpFinal = nullptr;
    QComboBox* cboxFiltro = nullptr;
    QComboBox* cboxFiltroVendedor = nullptr;
    QPushButton* bbLocalizarConsignado = nullptr;
    QLabel* lblSaldoTotal = nullptr;
    QVector<int> ListarCampoVendedor;
    // Record page.
    TDBComboLookup* dblID_Vendedor = nullptr;
    QLabel* ImageValidadorOK = nullptr;
    QLabel* ImageValidadorNao = nullptr;
    QPushButton* sbFecharConsignado = nullptr;
    QPushButton* sbReabrirConsignado = nullptr;
    QGroupBox* PanelItem = nullptr;
    QLineEdit* EdtCodigoBarra = nullptr;
    QPushButton* bbLocalizaProduto = nullptr;
    QLabel* lblQuantidade = nullptr;
    QLabel* labelDescricaoFornecedor = nullptr;
    QLineEdit* edtLocalizaBarra = nullptr;
    QTableView* GridItens = nullptr;
    QPushButton* sbDevolveItem = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblTotalSaldo = nullptr;
    QLabel* lblTotalPecas = nullptr;
    QLabel* lblTotalPecasSaldo = nullptr;
    QAction* ac_recalculartotais = nullptr;
    QAction* ac_TransCupom = nullptr;
    QAction* ac_TransNF = nullptr;

    // The running totals of the shown consignment, and the closed-consignment summary.
    Money vTotal, vTotalSaldo, vTotalPecas, vTotalPecasSaldo;
    Money vResumoCusto, vResumoVenda, vResumoPecas;

    void SubTotalizaConsignadoAtual();
    void GravarTotais();
    void GravarTotais_Recalculo();
    // Every item in "C" or "E" gets the status and today as settlement date (one statement).
    bool MarcarStatusItem(const QString& status);
    void ImagemValidada();
    void Navegar();
    void VerificarCamposObrigatorios();
    void CarregaItens();
    void ResumoConsignadoFechado();
    bool Fechado() const;
    int IDConsignado() const;

public Q_SLOTS:
    void FormShow() override;
    void FormKeyDown(int key) override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_excluirExecute() override;
    void ac_salvarExecute() override;
    void ac_cancelarExecute() override;
    void ac_visualizarExecute() override;
    void ac_imprimirExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void bbLocalizarConsignadoClick();
    void EdtCodigoBarraEnter();
    void QuantidadeInsert();
    void bbLocalizaProdutoClick();
    void GridItensDelete();
    void sbDevolveItemClick();
    void sbFecharConsignadoClick();
    void sbReabrirConsignadoClick();
    void ac_recalculartotaisExecute();
    // The shown closed consignment into a new open receipt of a client, or a new outgoing
    // invoice to a supplier; once, in one transaction.
    void ac_TransCupomExecute();
    void ac_TransNFExecute();
    void edtLocalizaBarraChange(const QString& texto);

protected:
    bool ExcluiDependentes() override;

private:
    void habilita(bool on);
    bool recusaFechado(const QString& texto) const;
    void recarregaLista(int id, const QDate& dia);
    void gravaTotais(bool mesmoFechado, bool voltaEdicao);
    bool confereTransferencia(bool paraNota);
    void aposTransferencia();
    void transfere(bool paraNota);
    TLeitorCodigoBarra* leitor_ = nullptr;
};
