// "Parâmetros para Relatório de Produtos": the products of the current company in thirteen
// models (plain and detailed lists, stock, per sector, stock summed per sector or sub-sector,
// the representatives' price lists with VIP and commercial discounts and the raw-material
// consumption) and seven orders, narrowed by product, brand, sector and sub-sector (a typed
// sector code is taken only as a whole number), type, situation, stock (models 2 to 5) and VIP
// group (model 10, by the group's id). No period. Visualizar and Exportar Office.
#pragma once

#include <vector>

#include "formparts/uFormBaseParamRelatorio.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TRadioGroup;
class TClientDataSet;

class TfParamRelProdutos : public TfFormBaseParamRelatorio {
    Q_OBJECT
public:
    explicit TfParamRelProdutos(QWidget* owner = nullptr);

    enum Modelo {
        kSimples, kDetalhada, kEstoqueDetalhado, kEstoqueResumido, kSetorDetalhado, kSetorResumido, kSubSetor, kSetorAgrupado,
        kSubSetorAgrupado, kRepresentante, kRepresentanteVip, kRepresentanteDC, kConsumoMedio
    };
    enum Ordem { kCodigo, kCodBar, kDescricaoCodigo, kDescricaoCodBar, kPrecoVenda, kPrecoCusto, kSetorSubSetor };

    QLineEdit* edtCodigoProduto = nullptr;
    QPushButton* bbLocalizaProduto = nullptr;
    QLabel* LProdutoDescricao = nullptr;
    QPushButton* LabelProduto = nullptr;
    QLineEdit* edtCodigoMarca = nullptr;
    QPushButton* bbLocalizaMarca = nullptr;
    QLabel* lblMarca = nullptr;
    QPushButton* Label10 = nullptr;
    QLineEdit* edtCodigoSetor = nullptr;
    QPushButton* bbLocalizarSetor = nullptr;
    QLabel* LSetorDescricao = nullptr;
    QPushButton* LabelSetor = nullptr;
    QLineEdit* edtCodigoSubSetor = nullptr;
    QLabel* LSubSetorDescricao = nullptr;
    QPushButton* LabelSubSetor = nullptr;
    TRadioGroup* rgTipoRelatorio = nullptr;
    TRadioGroup* rgOrdem = nullptr;
    QLabel* LabelFiltroEstoque = nullptr;
    QComboBox* cboxFiltroEstoque = nullptr;
    QComboBox* CboxFiltroTipo = nullptr;
    QComboBox* comboSituacao = nullptr;
    QComboBox* cbDescontoVIP = nullptr;

    // Parallel to the items of cbDescontoVIP: 0 for "Nenhum", then each group's id.
    std::vector<int> ListarCampoDescontoVIP;

    // The order fragment of an item of rgOrdem.
    static QString FragmentoOrdem(int ordem);
    // The where fragment of the current controls (conditions only, every value bound).
    SqlFragment FragmentoConsulta();
    // "Todos os Tipos", or the type, or the situation when one is chosen.
    QString TextoFiltro() const;
    // The dataset the current model prints and exports.
    TClientDataSet* DataSetDoModelo() const;

    void FormShow() override;
    void GerarConsultaSQL() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;

public Q_SLOTS:
    void rgTipoRelatorioClick();
    void bbLocalizaProdutoClick();
    void bbLocalizaMarcaClick();
    void bbLocalizarSetorClick();
    void LabelProdutoClick();
    void Label10Click();
    void LabelSetorClick();
    void LabelSubSetorClick();
};
