// "Compras - Adm": the products bought on the incoming notes of a period, summed per supplier
// registered for the product, in a listing per supplier or per product; filters for the
// note's supplier, the product, sector and sub-sector, and the note status.
#pragma once

#include "formparts/uFormBaseParamRelatorio.h"

class QComboBox;
class QLabel;
class TFiltrosCodigoRel;
class TRadioGroup;

class TfParamRelComprasAdm : public TfFormBaseParamRelatorio {
    Q_OBJECT
public:
    explicit TfParamRelComprasAdm(QWidget* owner = nullptr);

    TFiltrosCodigoRel* filtros = nullptr;
    QLabel* lblFiltro = nullptr;  // "Filtro Status Cupom:"
    QComboBox* cboxFiltro = nullptr;
    TRadioGroup* rgModeloRelatorio = nullptr;

    SqlFragment FragmentoConsulta() const;
    QString TextoPeriodo() const;
    QString TextoStatus() const;

    void GerarConsultaSQL() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;

public Q_SLOTS:
    void rgModeloRelatorioClick() {}
};
