// "Parâmetros Relatório - Análise de Compras "Administrativo"": the sales of a period per
// product for the owner: the best sellers, the turnover (sold against bought, built in memory
// from a sales and a purchase query), the ABC curve and the profit per product; with the
// client, salesperson, product, sector and sub-sector codes and the mark-up range.
#pragma once

#include "formparts/uFormBaseParamRelatorio.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class TClientDataSet;
class TFiltrosCodigoRel;
class TRadioGroup;
class TfrmMensagem;

class TfParamRelVendasAdm : public TfFormBaseParamRelatorio {
    Q_OBJECT
public:
    explicit TfParamRelVendasAdm(QWidget* owner = nullptr);

    enum Modelo { kMaisVendidos, kGiro, kCurvaABC, kLucro };

    TFiltrosCodigoRel* filtros = nullptr;
    TRadioGroup* rgModeloRelatorio = nullptr;
    TRadioGroup* rgOrdem = nullptr;
    QCheckBox* cboxMarkup = nullptr;
    QLabel* lblMarkupInicio = nullptr;
    QLineEdit* edtMarkupInicio = nullptr;
    QLabel* lblMarkupMeio = nullptr;
    QLineEdit* edtMarkupFim = nullptr;
    QLabel* lblMarkupFim = nullptr;
    QCheckBox* cboxMarkupTiraDoRel = nullptr;
    QLabel* lblStatus = nullptr;

    // The mark-up edit's number: every "." removed, "," made "." ("1.000,5" is 1000.5); a text
    // that is no number stops with a message.
    static double ValorMarkup(QLineEdit* edit);
    // The where fragment of the chosen report, and its order fragment (report 0).
    SqlFragment FragmentoConsulta() const;
    SqlFragment FragmentoOrdem() const;
    // The dataset the chosen report prints and exports.
    static TClientDataSet* DataSetDoModelo(int modelo);
    // The three texts of the layouts.
    QString TextoPeriodo() const;
    QString TextoParametros() const;
    QString TextoOutros() const;

    // The turnover table of the period (the modeless message window shows its steps).
    void MontaGiro();
    // Each text the message window showed, in order (for the checks of the steps).
    QStringList PassosMensagem;

    void GerarConsultaSQL() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;

public Q_SLOTS:
    void rgModeloRelatorioClick();
    void cboxMarkupClick();
};
