// "Parâmetros Relatório - Cupom de Venda": the sales receipts (operation "C", never exchanges) of
// the current company in a period, in sixteen variants: listings, salesperson summaries, sector
// and sub-sector sums, the NF-e XML control and the summaries by hour, day and weekday; with the
// client, salesperson, product, sector and sub-sector codes, the receipt and Sefaz status, the
// municipality, payment form, region and client type, the markup range, the receipts cancelled
// at the point of sale and the cash-day date; Visualizar and Exportar Office.
//
// A filter only goes into a variant whose query can carry it: the client's municipality and type
// and the region under the receipt listings and the item queries, the product and the markup under
// the item queries, the sector and sub-sector under the sector sums; the others hide it.
#pragma once

#include <vector>

#include "formparts/uFormBaseParamRelatorio.h"

class Money;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TRadioGroup;
class TClientDataSet;
class Report;

class TfParamRelCupomVenda : public TfFormBaseParamRelatorio {
    Q_OBJECT
public:
    explicit TfParamRelCupomVenda(QWidget* owner = nullptr);

    enum Variante {
        kListagemSimples, kListagemDetalhada, kVendedorTipoPagto, kVendedorFormaPagto, kVendedorCupom, kSetorResumido,
        kSetorDetalhado, kSubSetorResumido, kSubSetorDetalhado, kXmlNaoGerado, kXmlNaoTransmitido, kTransmitidas, kPorHora,
        kPorDia, kPorDiaSemana, kPorData
    };

    QLineEdit* edtCodigoCliente = nullptr;
    QPushButton* bbLocalizaCliente = nullptr;
    QLabel* LClienteDescricao = nullptr;
    QPushButton* LabelCliente = nullptr;
    QLineEdit* edtCodigoVendedor = nullptr;
    QPushButton* bbLocalizaVendedor = nullptr;
    QLabel* LVendedorDescricao = nullptr;
    QPushButton* Label4 = nullptr;
    QLineEdit* edtCodigoProduto = nullptr;
    QPushButton* bbLocalizaProduto = nullptr;
    QLabel* LProdutoDescricao = nullptr;
    QPushButton* LabelProduto = nullptr;
    QLabel* LProduto = nullptr;
    QLineEdit* edtCodigoSetor = nullptr;
    QPushButton* bbLocalizarSetor = nullptr;
    QLabel* LSetorDescricao = nullptr;
    QPushButton* LabelSetor = nullptr;
    QLabel* LProdutoSetor = nullptr;
    QLineEdit* edtCodigoSubSetor = nullptr;
    QLabel* LSubSetorDescricao = nullptr;
    QPushButton* LabelSubSetor = nullptr;
    QLabel* LProdutoSubSetor = nullptr;
    QLineEdit* edtCodigoFornecedor = nullptr;  // never shown, never used in a query
    QPushButton* bbLocalizaFornecedor = nullptr;
    QLabel* LFornecedorDescricao = nullptr;
    QPushButton* LabelFornecedor = nullptr;
    QLabel* LFornecedor = nullptr;
    TRadioGroup* rgModeloRelatorio = nullptr;
    QComboBox* cboxFiltro = nullptr;
    QComboBox* comboStatusSefaz = nullptr;
    QComboBox* cboxMunicipios = nullptr;
    QComboBox* ComboFormaPagto = nullptr;
    QComboBox* comboRegiao = nullptr;
    QComboBox* comboTipoCliente = nullptr;
    QLabel* Label5 = nullptr;  // "Filtro por Municipios:"
    QLabel* Label7 = nullptr;  // "Filtro por Região:"
    QLabel* Label8 = nullptr;  // "Filtro por Tipo de Cliente:"
    QCheckBox* cboxMarkup = nullptr;
    QLabel* lblMarkupInicio = nullptr;
    QLineEdit* edtMarkupInicio = nullptr;
    QLabel* lblMarkupMeio = nullptr;
    QLineEdit* edtMarkupFim = nullptr;
    QLabel* lblMarkupFim = nullptr;
    QCheckBox* cboxMarkupTiraDoRel = nullptr;
    QCheckBox* cbCancelado = nullptr;
    QCheckBox* cbDT_CAIXA = nullptr;

    std::vector<int> ListarCampoMunicipio, ListarCampoFormaPagto, ListarCampoRegiao, ListarTiposCliente;

    // What a variant's query can carry.
    static bool AceitaClienteRegiao(int variante);  // municipality, region, client type
    static bool AceitaProduto(int variante);        // product and markup
    static bool AceitaSetor(int variante);          // sector and sub-sector
    // The dataset a variant prints and exports.
    static TClientDataSet* DataSetDoModelo(int variante);
    // The markup edit's number: every "." removed, "," made "."; a text that is no number stops
    // with a message.
    static double ValorMarkup(QLineEdit* edit);

    // The two fragments of the current controls (built by GerarConsultaSQL).
    SqlFragment FragmentoConsulta() const;
    SqlFragment FragmentoResumo() const;
    // The filter description of the report.
    QString TextoDescricao() const;

    // The totals of the receipts of `oDataSet` (whole receipts; receipt-level discount and surcharge).
    static void SomarTotaisVendasDataSet(TClientDataSet* oDataSet, Money& dBruto, Money& dDesconto, Money& dAcrescimo,
                                         Money& dLiquido, Money& dTroco, Money& dCusto, Money& dQuantidade,
                                         Money& dTrocasDevolucoes);

    void FormShow() override;
    void GerarConsultaSQL() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;

public Q_SLOTS:
    void bbLocalizaClienteClick();
    void bbLocalizaVendedorClick();
    void bbLocalizaProdutoClick();
    void bbLocalizaFornecedorClick();
    void bbLocalizarSetorClick();
    void cboxMarkupClick();
    void rgModeloRelatorioClick();

private:
    // The payment-type summary of the period into a memo pair.
    void ResumoTiposPagamento(Report& r, const QString& memoTexto, const QString& memoValor, int larguraTexto);
    // The totals of the whole receipts (variants 1 and 2) into the layout's labels.
    void EscreveTotais(Report& r, bool comCusto, Money& liquido, Money& troca, Money& custo);

    SqlFragment consulta_, resumo_;
};
