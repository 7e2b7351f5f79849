// "Parâmetro Relatórios - Cobrança": the collection sheets of the current company, the open
// receivables grouped by salesperson and city for the company or for the salesperson, and
// the returned cheques not yet settled grouped the same way; client, salesperson, balance,
// document, municipality (one, or a list of several), origin, region and client-type filters.
#pragma once

#include <vector>

#include "formparts/uFormBaseParamRelatorio.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TRadioGroup;

class TfParamRelCobranca : public TfFormBaseParamRelatorio {
    Q_OBJECT
public:
    explicit TfParamRelCobranca(QWidget* owner = nullptr);

    enum Modelo { kContasModelo1, kContasModelo2, kChequesDevolvidos };

    QLineEdit* edtCodigoCliente = nullptr;
    QPushButton* bbLocalizaCliente = nullptr;
    QLabel* LClienteDescricao = nullptr;
    QPushButton* LabelCliente = nullptr;
    QLineEdit* edtCodigoVendedor = nullptr;
    QPushButton* bbLocalizaVendedor = nullptr;
    QLabel* LVendedorDescricao = nullptr;
    QPushButton* Label7 = nullptr;
    TRadioGroup* rgModeloRelatorio = nullptr;
    TRadioGroup* rgOrdem = nullptr;
    QLabel* LabelFiltro = nullptr;
    QComboBox* cboxFiltroSaldo = nullptr;
    QLabel* LabelDocumento = nullptr;
    QComboBox* cboxTipoDeDocumento = nullptr;
    QComboBox* cboxMunicipios = nullptr;
    QListWidget* lboxMunicipios = nullptr;
    QPushButton* sbInserirMunicipio = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QLabel* LabelOrigem = nullptr;
    QComboBox* cboxCupomOS = nullptr;
    QComboBox* cboxRegiaoVendedor = nullptr;
    QComboBox* comboTipoCliente = nullptr;

    std::vector<int> ListarCampo, ListarCampoMunicipio, ListarCampoRegiaoVendedor, ListarTiposCliente;
    // The ids of the items of lboxMunicipios, at the same index.
    std::vector<int> ListarMunicipiosLista;

    void FormShow() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
    void GerarConsultaSQL() override;
    void GerarConsultaSQL_Contas();
    void GerarConsultaSQL_ChequeDevolvido();
    void Visualizar_Contas();
    void Visualizar_ChequeDevolvido();
    // The municipality condition (the list over the combo) and the region's, on `coluna`.
    SqlFragment CondicaoMunicipios(const QString& coluna) const;
    // The municipalities the filter line names: the list's, when it has any (it overrides the
    // combo), otherwise the combo's text.
    QString TextoMunicipios() const;

public Q_SLOTS:
    void bbLocalizaClienteClick();
    void bbLocalizaVendedorClick();
    void rgModeloRelatorioClick();
    void ForcaOrdemParaRelEspecifico();
    void sbInserirMunicipioClick();
    void SpeedButton1Click();
    // Delete anywhere on the form: the chosen item of the list goes.
    void RemoveMunicipioSelecionado();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
