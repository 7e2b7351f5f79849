// The item-entry dialog of a sales document: the product is found by its identifier, its bar
// code or the product lookup (at the sale price of the current company), the quantity is
// typed, a discount or surcharge rate is chosen (F7), and the item record is saved straight
// into the document's item dataset (F6). The dialog inserts one record when created; cancel
// (F5) or leaving (Esc) while it is still pending cancels it.
//
// The caller creates the dialog, sets NumeroItem (the document), NomeCampoNumero,
// NomeCampoPCusto, NomeCampoQtd and, for an item that is given back, bPodeQtdNegativa; shows
// it modally through the dialog service; frees it and reloads its items. A new item takes the
// highest item number of its own document plus one (MaiorItemDocumento).
#pragma once

#include <QDialog>
#include <QString>

#include "platform/Money.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class TClientDataSet;
class TDBEdit;

class TfFormBaseItem : public QDialog {
    Q_OBJECT
public:
    // `itens`: the document's item dataset; the three names: its product, quantity and
    // unit-price fields shown in the bound boxes.
    TfFormBaseItem(TClientDataSet* itens, const QString& campoProduto, const QString& campoQuantidade,
                   const QString& campoPreco, QWidget* owner = nullptr);
    ~TfFormBaseItem() override;

    // ---- public fields
    Money vDesconto;     // discount rate of the item, percent
    Money vAcrescimo;    // surcharge rate of the item, percent
    int NumeroItem = 0;
    QString NomeCampoNumero;
    QString NomeCampoPCusto;
    QString NomeCampoQtd;
    bool pFecharAposGravar = true;
    bool bPodeQtdNegativa = false;
    double dAliqICMS = 0;
    QString sNCM;
    QString sCST;
    double dAliqIPI = 0;
    double dAliqICMS_ST = 0;

    // ---- controls
    QToolBar* BarraFerramentas = nullptr;
    QAction *ac_cancelar = nullptr, *ac_salvar = nullptr, *ac_descacresc = nullptr, *ac_sair = nullptr;
    TDBEdit* DBEditID_Produto = nullptr;
    QLineEdit* EdtCodigoBarra = nullptr;
    QPushButton* bbLocalizaProduto = nullptr;
    TDBEdit* DBEditQuantidade = nullptr;
    TDBEdit* DBEditPreco = nullptr;
    QLineEdit* edtDescAcresc = nullptr;
    QLineEdit* editTotalItem = nullptr;
    QLabel* labelDescricaoProduto = nullptr;

    TClientDataSet* dsPrinc() const { return itens_; }
    // The item total shown (price and quantity read from the boxes).
    Money TotalItem() const { return totalItem_; }

    // The highest item number of the document NumeroItem (0 when it has none).
    virtual int MaiorItemDocumento();

public Q_SLOTS:
    virtual void FormShow();
    void IdProdutoEnter();       // Enter in "ID Produto"
    void CodigoBarraEnter();     // Enter in "Código de Barra"
    void bbLocalizaProdutoClick();
    void QuantidadeEnter();      // Enter in "Quantidade"
    bool QuantidadeExit();       // leaving the quantity or the price box
    void AtualizaTotais();
    void ac_descacrescExecute();
    // One choice of the discount/surcharge dialog (operation index, value typed); false when refused.
    bool AplicaDescontoAcrescimo(int operacao, Money v);
    bool ac_salvarExecute();
    void ac_cancelarExecute();
    void ac_sairExecute();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    bool editando() const;
    void preencheProduto(bool pelaBarra);
    void gravaQuantidadeInicial();
    Money precoDaCaixa() const;
    Money quantidadeDaCaixa(bool* ok = nullptr) const;

    TClientDataSet* itens_;
    QString campoProduto_, campoQuantidade_, campoPreco_;
    Money totalItem_;
    bool mostrado_ = false;
    int idPreenchido_ = 0;  // the product whose price, cost and bar code the item holds
};
