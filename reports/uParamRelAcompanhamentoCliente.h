// "Parâmetros Relatório - Acompanhamento do Cliente": the follow-up contacts of the current
// company's clients in a period, by client, salesperson, active flag, municipality, client
// type, channel, motive and motive type; Visualizar and Exportar Office.
#pragma once

#include <vector>

#include "reports/AcompanhamentoComum.h"
#include "formparts/uFormBaseParamRelatorio.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TRadioGroup;

class TfParamRelAcompanhamentoCliente : public TfFormBaseParamRelatorio {
    Q_OBJECT
public:
    explicit TfParamRelAcompanhamentoCliente(QWidget* owner = nullptr);

    QLineEdit* edtCodigoCliente = nullptr;
    QPushButton* bbLocalizaCliente = nullptr;
    QPushButton* LabelCliente = nullptr;  // "( * ) Para Todos"
    QLabel* LClienteDescricao = nullptr;
    QLineEdit* edtCodigoVendedor = nullptr;
    QPushButton* bbLocalizaVendedor = nullptr;
    QPushButton* LabelVendedor = nullptr;
    QLabel* LVendedorDescricao = nullptr;
    QComboBox* cboxAtivo = nullptr;
    QComboBox* cboxMunicipios = nullptr;
    QComboBox* comboTipoCliente = nullptr;
    QComboBox* cboxCanalContato = nullptr;
    QComboBox* cboxMotivoContato = nullptr;
    QComboBox* cboxMotivoTipo = nullptr;
    TRadioGroup* rgModeloRelatorio = nullptr;

    // The ids of the combos' items (entry 0 = 0 for "Nenhum").
    std::vector<int> ListarCampoMunicipio, ListarCamposClientesTipo, ListarCampoCanalContato;

    // The filter line of the report, as Visualizar writes it.
    QString TextoFiltro() const;

    void FormShow() override;
    void GerarConsultaSQL() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;

public Q_SLOTS:
    void bbLocalizaClienteClick();
    void bbLocalizaVendedorClick();

private:
    rel_acompanhamento::TFiltrosContato filtros_;
};
