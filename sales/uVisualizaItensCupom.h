// The items of one receipt of the current company, shown modally with their subtotal: the
// caller sets pID_Cupom, shows the window through the dialog service and frees it.
#pragma once

#include <QDialog>

class QLabel;
class QTableView;
class TClientDataSet;

class TfVisualizaItensCupom : public QDialog {
    Q_OBJECT
public:
    explicit TfVisualizaItensCupom(QWidget* owner = nullptr);

    int pID_Cupom = 0;
    QTableView* GridItens = nullptr;
    QLabel* lblQuantidade = nullptr;
    QLabel* lblSubTotal = nullptr;

    // Loads the receipt's items and their sums (also done when the window shows).
    virtual void CarregaItens();

protected:
    // The quantity and subtotal lines over the rows of `ds` (left on its first row).
    void MostraSomas(TClientDataSet* ds, const QString& campoQuantidade, const QString& campoTotal);
    void showEvent(QShowEvent* e) override;
};
