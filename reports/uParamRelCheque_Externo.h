// "Parâmetros Relatório - Cheque Cliente": the received cheques of the current company in a
// period over one of seven date columns, in seven models (simple and detailed listings, by
// salesperson, by holder, the collection by salesperson and city, the daily payments of
// returned cheques, the passed-on cheques), with the client, salesperson, status,
// municipality and region filters, eight orders, Visualizar and Exportar Office.
#pragma once

#include <vector>

#include "formparts/uFormBaseParamRelatorio.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TRadioGroup;
class TClientDataSet;

class TfParamRelCheque_Externo : public TfFormBaseParamRelatorio {
    Q_OBJECT
public:
    explicit TfParamRelCheque_Externo(QWidget* owner = nullptr);

    enum Modelo { kSimples, kDetalhada, kPorVendedor, kPorCorrentista, kCobrancaVendedor, kPagamentosDevolvidos, kRepassados };

    QLineEdit* edtCodigoCliente = nullptr;
    QPushButton* bbLocalizaCliente = nullptr;
    QLabel* LClienteDescricao = nullptr;
    QPushButton* LabelCliente = nullptr;
    QLineEdit* edtCodigoVendedor = nullptr;
    QPushButton* bbLocalizaVendedor = nullptr;
    QLabel* LVendedorDescricao = nullptr;
    QPushButton* Label6 = nullptr;
    TRadioGroup* rgModeloRelatorio = nullptr;
    TRadioGroup* rgOrdem = nullptr;
    TRadioGroup* rgTipoData = nullptr;
    QComboBox* cboxStatusCheque = nullptr;
    QComboBox* cboxMunicipios = nullptr;
    QComboBox* cboxRegiaoVendedor = nullptr;

    std::vector<int> ListarCampoMunicipio, ListarCampoRegiaoVendedor;

    // The order fragment of each order item, by the listing query's column positions.
    static QString Ordem(int indice);
    // The date column of each date item.
    static QString ColunaData(int indice);
    // The where fragment of the chosen filters (company first).
    SqlFragment Condicao() const;
    // The dataset a model prints and exports.
    static TClientDataSet* DataSetDoModelo(int modelo);
    // The filter line and the period line, as Visualizar writes them.
    QString TextoFiltro() const;
    QString TextoPeriodo() const;

    void FormShow() override;
    void GerarConsultaSQL() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;

public Q_SLOTS:
    void bbLocalizaClienteClick();
    void bbLocalizaVendedorClick();
    void rgModeloRelatorioClick();
    void ForcaOrdemParaRelEspecifico();
};
