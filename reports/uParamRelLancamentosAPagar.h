// "Parâmetro Relatórios - Contas à pagar": the payables of the current company in a period, in
// ten models (listings, groupings by supplier, due date or issue date, the payments of the
// days and per supplier, the summaries per supplier type of what was paid and of what is due,
// the purchase-order forecasts), with the supplier, supplier-type and chart-of-accounts codes,
// the balance, document, municipality and type filters, six orders, Visualizar and Exportar
// Office.
#pragma once

#include <vector>

#include "formparts/uFormBaseParamRelatorio.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TRadioGroup;
class TClientDataSet;

class TfParamRelLancamentosAPagar : public TfFormBaseParamRelatorio {
    Q_OBJECT
public:
    explicit TfParamRelLancamentosAPagar(QWidget* owner = nullptr);

    QLineEdit* edtCodigoFornecedor = nullptr;
    QPushButton* bbLocalizaFornecedor = nullptr;
    QLabel* LFornecedorDescricao = nullptr;
    QPushButton* LabelCliente = nullptr;
    QLineEdit* edtCodigoFornecedorTipo = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* LFornecedorTipoDescricao = nullptr;
    QPushButton* Label7 = nullptr;
    QLabel* Label10 = nullptr;  // "Cód. Plano Contas"
    QLineEdit* edtCodPlanoConta = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QLabel* lblPLano = nullptr;
    QPushButton* Label9 = nullptr;
    TRadioGroup* rgModeloRelatorio = nullptr;
    TRadioGroup* rgOrdem = nullptr;
    QComboBox* cboxFiltroSaldo = nullptr;
    QComboBox* cboxTipoDeDocumento = nullptr;
    QComboBox* cboxMunicipios = nullptr;
    QComboBox* cboxCupomOS = nullptr;

    std::vector<int> ListarCampo, ListarCampoMunicipio;

    // The order fragment of each order.
    static QString Ordem(int indice);
    // The order a model prints in (the operator's for the others).
    void ForcaOrdemParaRelEspecifico();
    // The dataset a model prints, checks and exports.
    TClientDataSet* DataSetDoModelo(int modelo) const;
    // The texts of the report's description lines, as Visualizar writes them.
    QString TextoFornecedor() const;
    QString TextoPeriodo() const;
    QString TextoFiltro() const;

    void FormShow() override;
    void GerarConsultaSQL() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;

public Q_SLOTS:
    void bbLocalizaFornecedorClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void rgModeloRelatorioClick();

private:
    // The second fragment: the supplier-type summary of the payment models.
    SqlFragment fragmentoTipoFornecedor_;
};
