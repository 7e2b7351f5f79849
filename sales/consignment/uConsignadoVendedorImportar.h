// "Importar dados do consignado": the pieces a salesperson sold of the goods consigned to
// them, put on the salesperson's open receipt. A product is entered by bar code at its
// current sale price; "Gravar Item" writes the receipt item and settles the same pieces on
// the consigned items, oldest consignment first, with a link row per consigned item, in one
// transaction. A product can be imported into a receipt once, and never one already on it.
#pragma once

#include <optional>

#include "sales/taxes/NFCupomItemCalculo.h"
#include "sales/uFormBaseItem.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class TfConsignadoVendedorImportar : public TfFormBaseItem {
    Q_OBJECT
public:
    explicit TfConsignadoVendedorImportar(QWidget* owner = nullptr);

    // ---- public fields the receipt form sets
    int iID_Cupom = 0;
    int iID_Vendedor = 0;
    QString sID_CFOP;
    bool bOKConfirmado = false;

    // ---- controls
    QLabel* lblTotalSaldoConsignado = nullptr;
    QLineEdit* EdtCodigoBarraX = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* labelDescricaoFornecedor = nullptr;
    QLineEdit* editItemQuantidade = nullptr;
    QLineEdit* editItemValorItem = nullptr;
    QLineEdit* editValorDesconto = nullptr;
    QLineEdit* editValorAcrescimo = nullptr;
    QLineEdit* editItemValorTotal = nullptr;
    QLineEdit* editItemAliqICMS = nullptr;
    QLineEdit* editItemAliqICMS_ST = nullptr;
    QLineEdit* editItemAliqIPI = nullptr;
    QLineEdit* editItemValorIPI = nullptr;
    QLineEdit* editItemNCM = nullptr;
    QLineEdit* editItemCST = nullptr;
    QLineEdit* editCFOP = nullptr;
    QPushButton* btGravarItem = nullptr;
    QTableView* GridConsignado = nullptr;
    QLabel* lblSubTotal = nullptr;
    QLabel* lblValorTotal = nullptr;
    QLabel* LSomaPecas = nullptr;
    QLineEdit* edtQtdConsignado = nullptr;
    QLineEdit* edtConsignado = nullptr;
    QLineEdit* edtConsignadoCusto = nullptr;

    void CalculaTotaisConsignado();
    void CalculaTotaisCupom();
    void FiltraId_Produto_consignado(int idProduto);
    // Fills the entry row from the product query dataset; false when the product is refused.
    bool PreencherDadosItem();
    void VerificarStatusEstoque();
    // Writes the receipt item and settles its pieces (one transaction); the item's number, 0
    // when nothing was written.
    int IncluirItem();
    // After the item `n` was written: the offer read again, the entry row cleared.
    void AbaterItemConsignado(int n);

    // The offer: the salesperson's items in "C" of the current company, oldest consignment first.
    static bool CarregaOferta(int idVendedor);

    Money TotalQtdConsignado() const { return totalQtd_; }

public Q_SLOTS:
    void FormShow() override;
    void EdtCodigoBarraXEnter();
    void BitBtn1Click();
    void QuantidadeSai();
    void ValoresSai();   // leaving the price, the discount or the surcharge
    void TotalSai();     // leaving the line total
    void btGravarItemClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    // Recomputes the total and checks it against the discount and the consigned pieces.
    bool recalculaTotal(bool saiuQuantidade);
    void limpaEntrada();
    bool produtoNoCupom(int idProduto) const;
    bool localizaProduto(const QString& codigo);
    Money caixa(QLineEdit* e) const;
    void poeCaixa(QLineEdit* e, Money v, int casas);

    int idProduto_ = 0;
    Money estoque_, precoCusto_, precoCompra_;
    // The line total typed in the panel, kept while the panel shows what it gave.
    std::optional<NFCupomItemCalculo::TTotalDigitado> totalDigitado_;
    Money totalDaLinha() const;
    Money totalQtd_;
};
