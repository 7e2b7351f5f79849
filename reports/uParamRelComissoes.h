// "Parâmetros Relatório - Comissões": the salespeople's commission on point-of-sale sales in a
// period of sale dates, by the payment types received, by the receipts' payment form, by the
// receipts' own rate and by the products sold; commission is rate x base / 100, never stored.
#pragma once

#include <functional>

#include "formparts/uFormBaseParamRelatorio.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TRadioGroup;
class TClientDataSet;

// The summaries per salesperson and payment type or payment form belong to the receipt reports;
// their query, dataset and report form (with its commission layout RLReportComissao) are reached
// through these; tests may put in their own.
struct TResumoComissaoVendedor {
    std::function<bool(const QDate& inicio, const QDate& fim, const SqlFragment& fragmento)> Seleciona;
    std::function<TClientDataSet*()> DataSet;
    // Creates the report form, puts the description into RLPeriodoComissao, previews
    // RLReportComissao modally and frees the form.
    std::function<void(QWidget* owner, const QString& descricao)> Visualiza;
    bool Pronto() const { return Seleciona && DataSet && Visualiza; }
};
TResumoComissaoVendedor& ResumoComissaoPorTipoPagamento();
TResumoComissaoVendedor& ResumoComissaoPorFormaPagamento();

class TfParamRelComissoes : public TfFormBaseParamRelatorio {
    Q_OBJECT
public:
    explicit TfParamRelComissoes(QWidget* owner = nullptr);

    QLabel* Label3 = nullptr;  // "Código Vendedor(a)"
    QLineEdit* edtCodigoVendedor = nullptr;
    QPushButton* bbLocalizaVendedor = nullptr;
    QLabel* LVendedorDescricao = nullptr;
    QPushButton* Label4 = nullptr;  // "( * ) Para Todos"
    QLabel* LProduto = nullptr;     // "Código do Produto"
    QLineEdit* edtCodigoProduto = nullptr;
    QPushButton* bbLocalizaProduto = nullptr;
    QLabel* LProdutoDescricao = nullptr;
    QPushButton* LabelProduto = nullptr;
    TRadioGroup* rgModeloRelatorio = nullptr;
    QComboBox* cboxFiltro = nullptr;

    // The fragment the last GerarConsultaSQL built.
    SqlFragment Fragmento() const { return fragmento_; }
    TClientDataSet* DataSetDoModelo(int modelo) const;
    QString TextoDescricao() const;

    void GerarConsultaSQL() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;

public Q_SLOTS:
    void rgModeloRelatorioClick();
    void bbLocalizaVendedorClick();
    void bbLocalizaProdutoClick();

private:
    SqlFragment fragmento_;
};
