// "Parâmetros Relatório - Orçamento de Venda": the sales quotes of the current company in a
// period in nine reports (listings, salesperson summaries, sector and sub-sector sums), with
// the client and salesperson codes, the product, sector and sub-sector codes (sector reports
// only) and the quote status.
#pragma once

#include "formparts/uFormBaseParamRelatorio.h"

class Money;
class QComboBox;
class QLabel;
class Report;
class TClientDataSet;
class TFiltrosCodigoRel;
class TRadioGroup;

class TfParamRelOrcamentoVenda : public TfFormBaseParamRelatorio {
    Q_OBJECT
public:
    explicit TfParamRelOrcamentoVenda(QWidget* owner = nullptr);

    enum Modelo {
        kListagemSimples, kListagemDetalhada, kVendedorTipoPagto, kVendedorFormaPagto, kVendedorOrcamento, kSetorResumido,
        kSetorDetalhado, kSubSetorResumido, kSubSetorDetalhado
    };

    TFiltrosCodigoRel* filtros = nullptr;
    QLabel* lblFiltro = nullptr;  // "Filtro Status Orçamento:"
    QComboBox* cboxFiltro = nullptr;
    TRadioGroup* rgModeloRelatorio = nullptr;

    static bool AceitaSetor(int modelo);  // reports 5 to 8 take product, sector and sub-sector
    static TClientDataSet* DataSetDoModelo(int modelo);
    // The where fragment of the chosen report and the second one (totals and payments).
    SqlFragment FragmentoConsulta() const;
    SqlFragment FragmentoResumo() const;
    QString TextoDescricao() const;

    // The sums of TOTALBRUTO, DESCONTO, ACRESCIMO, TOTALLIQUIDO and TROCO of `oDataSet`, walked
    // from its first row; it is left on its first row.
    static void SomarTotaisVendasDataSet(TClientDataSet* oDataSet, Money& dBruto, Money& dDesconto, Money& dAcrescimo,
                                         Money& dLiquido, Money& dTroco);

    void FormShow() override;
    void GerarConsultaSQL() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;

public Q_SLOTS:
    void rgModeloRelatorioClick();

private:
    void ResumoPagamentos(Report& r, const QString& memoTexto, const QString& memoValor);
};
