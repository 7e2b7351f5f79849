// "Parâmetros Relatório - Clientes": the client register filtered by client, salesperson,
// active flag, municipality, client type, school degree, formation, occupation, the
// salesperson's region and the current company, as three listings or the client analysis
// (landscape or portrait); four orders; no period. Visualizar previews the chosen layout,
// Exportar Office shows the client lookup dataset in the export grid (for the analysis too).
#pragma once

#include <vector>

#include "formparts/uFormBaseParamRelatorio.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TRadioGroup;

class TfParamRelClientes : public TfFormBaseParamRelatorio {
    Q_OBJECT
public:
    explicit TfParamRelClientes(QWidget* owner = nullptr);

    enum Modelo { kSimples, kDetalhadaNascimento, kDetalhadaCPF, kAnaliseHorizontal, kAnaliseVertical };
    enum Ordem { kAniversario, kCodigo, kNomeCodigo, kEndereco };

    QLineEdit* edtCodigoCliente = nullptr;
    QPushButton* bbLocalizaCliente = nullptr;
    QLabel* LClienteDescricao = nullptr;
    QPushButton* LabelCliente = nullptr;
    QLineEdit* edtCodigoVendedor = nullptr;
    QPushButton* bbLocalizaVendedor = nullptr;
    QLabel* LVendedorDescricao = nullptr;
    QPushButton* LabelVendedor = nullptr;
    QComboBox* cboxAtivo = nullptr;
    QComboBox* cboxMunicipios = nullptr;
    QComboBox* comboTipoCliente = nullptr;
    QComboBox* cboxCRM_Grau_Escolar = nullptr;
    QComboBox* cboxCRM_Formacao = nullptr;
    QComboBox* cboxCRM_Ocupacao = nullptr;
    QComboBox* comboRegiao = nullptr;
    QCheckBox* cBoxClienteEmpresa = nullptr;
    TRadioGroup* rgModeloRelatorio = nullptr;
    TRadioGroup* rgOrdem = nullptr;

    // The ids of the combos' items (entry 0, "Nenhum", is 0).
    std::vector<int> ListarCampoMunicipio, ListarCamposClientesTipo, ListarCampoCRM_Grau_Formacao, ListarCampoCRM_Formacao,
        ListarCampoCRM_Ocupacao, ListarCampoRegiao;

    // The conditions of the chosen filters and the order of the chosen sequence.
    SqlFragment Filtros() const;
    SqlFragment OrdemEscolhida() const;
    // The filter description printed under the title.
    QString DescricaoFiltro() const;

    void FormShow() override;
    void GerarConsultaSQL() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
    void rgModeloRelatorioClick() {}
    void bbLocalizaClienteClick();
    void bbLocalizaVendedorClick();
};
