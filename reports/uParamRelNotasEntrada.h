// "Parâmetros Relatório - Notas Fiscais de "Entrada"" (or "Saida", the note type the main
// window sets before opening it): the incoming or outgoing notes of a period in eleven reports
// (listings, the sums per sector and sub-sector, the NF-e stages and, for incoming notes, the
// triangular operations), with the product, brand, sector and supplier filters and the status.
#pragma once

#include "data/SqlFragment.h"
#include "platform/Money.h"
#include "formparts/uFormBaseParamRelatorio.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QLabel;
class TClientDataSet;
class TFiltrosCodigoRel;
class TRadioGroup;
class TfRelNotaDetalhadoPeriodo;
class Report;

class TfParamRelNotasEntrada : public TfFormBaseParamRelatorio {
    Q_OBJECT
public:
    // The note type of the main window ("Entrada" without one).
    explicit TfParamRelNotasEntrada(QWidget* owner = nullptr);
    TfParamRelNotasEntrada(const QString& tipoNota, QWidget* owner);

    TFiltrosCodigoRel* filtros = nullptr;
    QLineEdit* edtCodigoMarca = nullptr;
    QPushButton* bbLocalizaMarca = nullptr;
    QLabel* LMarcaDescricao = nullptr;
    QPushButton* LabelMarca = nullptr;
    QLabel* lblFiltro = nullptr;  // "Filtro Status Cupom:"
    QComboBox* cboxFiltro = nullptr;
    TRadioGroup* rgModeloRelatorio = nullptr;

    QString TipoNota() const { return tipoNota_; }
    // "E" or "S".
    QString LetraTipo() const { return tipoNota_.left(1).toUpper(); }
    // "Entrada" or "Saída".
    QString PalavraTipo() const;

    // The where fragment of the chosen report (without its type condition).
    SqlFragment FragmentoConsulta() const;
    // The company, supplier, status and type condition of the payment and CFOP summaries, on
    // the note alias given.
    SqlFragment FragmentoResumo(const QString& nota, bool comTipo = true) const;
    // The product, sector, sub-sector and brand conditions of the item reports, on the product
    // P and its stock row Pe (empty for the other reports or without such a filter).
    SqlFragment CondicoesItens() const;
    QString TextoDescricao() const;
    // The dataset the chosen report prints and exports.
    TClientDataSet* DataSetDoModelo(int modelo) const;
    // Product, brand and sector buttons only for the reports 1 to 5.
    void AtualizaFiltros();
    // The payment and the CFOP summary into the two memos of a layout.
    void ResumosPagamentoCFOP(Report& r);
    // The totals of the detailed listing: the products, discounts (the items' and the note's),
    // additions and note totals of the listed notes; with a product, sector or brand filter,
    // of the listed items (gross, their discounts and surcharges, their sub-totals).
    struct TTotais {
        Money produtos, descontos, acrescimos, nota;
    };
    TTotais TotalizaNotas();

    void FormShow() override;
    void GerarConsultaSQL() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;

public Q_SLOTS:
    void rgModeloRelatorioClick();
    void bbLocalizaMarcaClick();

private:
    void criaControles();
    QString tipoNota_;
};
