// "Parâmetro Relatórios - Contas à receber": the receivables of the current company in a
// period, in twelve models (listings, groupings by client, date, issue date or salesperson,
// collection sheets, the payments of the days, the instalments in arrears, the summary per
// document), with the client and salesperson codes, the balance, document, municipality,
// origin, region (or lot), client-type and anticipation filters, eight orders, Visualizar and
// Exportar Office.
#pragma once

#include <vector>

#include "formparts/uFormBaseParamRelatorio.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TRadioGroup;
class TClientDataSet;

class TfParamRelLancamentosAReceber : public TfFormBaseParamRelatorio {
    Q_OBJECT
public:
    explicit TfParamRelLancamentosAReceber(QWidget* owner = nullptr);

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
    QComboBox* cboxFiltroSaldo = nullptr;
    QComboBox* cboxTipoDeDocumento = nullptr;
    QComboBox* cboxMunicipios = nullptr;
    QComboBox* cboxCupomOS = nullptr;
    QLabel* lbl_Regiao_ou_Lote = nullptr;
    QComboBox* cboxRegiaoVendedor = nullptr;
    QComboBox* comboTipoCliente = nullptr;
    QComboBox* cboxTitulosAntecipados = nullptr;

    std::vector<int> ListarCampo, ListarCampoMunicipio, ListarCampoRegiaoVendedor, ListarCampoLotes, ListarTiposCliente;

    // The order fragment of each order, by the consultation's column positions.
    static QString Ordem(int indice);
    // The captions of the eight orders (the collection report offers them too).
    static QStringList ItensOrdem();
    // "Todos os Clientes" or "Cliente: " code "-" name, then "  |  Todos os Vendedores" or
    // "  |  Vendedor(a): " code "-" name.
    static QString TextoClienteVendedor(const QLineEdit* cliente, const QLabel* nomeCliente, const QLineEdit* vendedor,
                                        const QLabel* nomeVendedor);
    // The order a model prints in (the operator's for the others).
    void ForcaOrdemParaRelEspecifico();
    // The dataset a model prints and checks.
    TClientDataSet* DataSetDoModelo(int modelo) const;
    // The texts of the report's description lines, as Visualizar writes them.
    QString TextoClienteVendedor() const;
    QString TextoPeriodo() const;
    QString TextoFiltro(bool comRegiao = true) const;

    void FormShow() override;
    void GerarConsultaSQL() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;

public Q_SLOTS:
    void edtCodigoClienteEnter();
    void bbLocalizaClienteClick();
    void bbLocalizaVendedorClick();
    void rgModeloRelatorioClick();

private:
    // The whole number of the client code, or an empty value for "*"; any other text stops
    // with "Atenção.. código do Cliente não localizado.".
    std::optional<int> codigoCliente() const;
};
