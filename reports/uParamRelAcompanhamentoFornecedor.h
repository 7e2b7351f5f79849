// "Parâmetros Relatório - Acompanhamento do Fornecedor": the follow-up contacts of the
// suppliers (of every company) in a period, by supplier, municipality, supplier type,
// channel, motive and motive type; Visualizar and Exportar Office.
#pragma once

#include <vector>

#include "reports/AcompanhamentoComum.h"
#include "formparts/uFormBaseParamRelatorio.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TRadioGroup;

class TfParamRelAcompanhamentoFornecedor : public TfFormBaseParamRelatorio {
    Q_OBJECT
public:
    explicit TfParamRelAcompanhamentoFornecedor(QWidget* owner = nullptr);

    QLineEdit* edtCodigoFornecedor = nullptr;
    QPushButton* bbLocalizaFornecedor = nullptr;
    QPushButton* LabelFornecedor = nullptr;  // "( * ) Para Todos"
    QLabel* LFornecedorDescricao = nullptr;
    QComboBox* cboxMunicipios = nullptr;
    QComboBox* comboTipoFornecedor = nullptr;
    QComboBox* cboxCanalContato = nullptr;
    QComboBox* cboxMotivoContato = nullptr;
    QComboBox* cboxMotivoTipo = nullptr;
    TRadioGroup* rgModeloRelatorio = nullptr;

    std::vector<int> ListarCampoMunicipio, ListarCamposFornecedorsTipo, ListarCampoCanalContato;

    // Wait of Exportar Office after the progress window is up (ms).
    int EsperaExportacaoMs = 300;

    QString TextoFiltro() const;

    void FormShow() override;
    void GerarConsultaSQL() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;

public Q_SLOTS:
    void bbLocalizaFornecedorClick();

private:
    rel_acompanhamento::TFiltrosContato filtros_;
};
