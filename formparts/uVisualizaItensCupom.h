// "Itens do Cupom de Venda": the items, totals and payment lines of one stored receipt of the
// current company, shown modally: the caller (the client and salesperson forms) sets
// pID_Cupom, shows the window through the dialog service and frees it. The discount,
// surcharge and change come from the stored receipt, never from the receipt the receipt
// form may have loaded.
#pragma once

#include <QDialog>

#include "platform/Money.h"

class QGroupBox;
class QLabel;
class QTableView;
class TClientDataSet;

class TfVisualizaItensCupom : public QDialog {
    Q_OBJECT
public:
    explicit TfVisualizaItensCupom(QWidget* owner = nullptr);

    int pID_Cupom = 0;
    QTableView* GridItens = nullptr;
    QLabel* lblQuantidade = nullptr;   // the piece count (LSomaPecas)
    QLabel* lblSubTotal = nullptr;
    QGroupBox* gbResumo = nullptr;     // "Resumo da Operação :"
    QLabel* lblDescAcrescDescricao = nullptr;
    QLabel* lblDescontoAcrescimo = nullptr;
    QLabel* lblValorTotal = nullptr;
    QLabel* lblTroco = nullptr;
    QTableView* GridPagamentos = nullptr;

    // Loads the receipt's items, totals and payment lines (also done when the window shows).
    virtual void CarregaItens();
    // The view's arithmetic: the subtotal of the loaded items (surcharge rate first, else the
    // discount rate, on each unit price) and the pieces.
    void SubTotalizaCupomAtual();

protected:
    // The document's own discount, surcharge (amounts and rates) and change.
    struct Cabecalho {
        Money desconto, acrescimo, taxaDesconto, taxaAcrescimo, troco;
    };
    // The summary over the items in `ds` (left on its first row) with the document's figures.
    void MostraResumo(TClientDataSet& ds, const Cabecalho& c);
    // The quantity and subtotal lines over the rows of `ds` (left on its first row), for the
    // windows that show other documents' items; the receipt's own summary is hidden.
    void MostraSomas(TClientDataSet* ds, const QString& campoQuantidade, const QString& campoTotal);
    void showEvent(QShowEvent* e) override;
};
