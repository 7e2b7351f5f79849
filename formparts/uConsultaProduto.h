// The product lookup of sales, invoices, stock and reports: active products with a brand and a
// stock row in the current company, one row per product (cdsConsProdutoRes, the current
// company's prices and stock), searched by description, reference, supplier, bar code, brand
// or sale price, filtered by product or service and by product type. When it closes with a
// listed row, that product is loaded with the current company's stock row into cdsConsProduto.
//
// A caller may preset the search before showing it:
//     consulta.cbxCampos->setCurrentText("Código do Fornecedor"); consulta.cbxCamposChange();
//     consulta.edtPesquisa->setText("12"); consulta.LocalizarInformacoes(); consulta.bNotaEntrada = true;
#pragma once

#include <QString>
#include <QVector>

#include "shell/base/uFormBaseConsulta.h"

class QComboBox;
class QLabel;

class TfConsultaProduto : public TfFormBaseConsulta {
    Q_OBJECT
public:
    explicit TfConsultaProduto(QWidget* parent = nullptr);

    bool bSomenteServicos = false;
    bool bNotaEntrada = false;
    // The product-type identifier of each position of comboTipoProd (0: "Nenhum").
    QVector<int> ListarCampoTipoProd;

    QComboBox* cboxFiltroTipoProduto = nullptr;
    QComboBox* comboTipoProd = nullptr;
    QLabel* pMensagem = nullptr;

    // The search with the current control values; true when products came.
    bool LocalizarInformacoes();
    // The search condition of the current control values (without the order).
    SqlFragment CondicaoLocalizar() const;

public Q_SLOTS:
    void FormShow() override;
    void FormClose() override;
    void bbLocalizarClick() override;
    void cbxCamposChange();
    void cboxFiltroTipoProdutoChange();

private:
    void mostraColunas();
};
