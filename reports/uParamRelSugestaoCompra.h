// "Relatório de Sugestão de Compra": the active goods of the current company below their
// minimum stock (or every one with a minimum) and how much to buy, against the general or
// the local stock (less what is out on consignment), plus a percentage. No period.
#pragma once

#include "formparts/uFormBaseParamRelatorio.h"

class Money;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TFiltrosCodigoRel;
class TRadioGroup;

class TfParamRelSusgestaoCompra : public TfFormBaseParamRelatorio {
    Q_OBJECT
public:
    explicit TfParamRelSusgestaoCompra(QWidget* owner = nullptr);

    TFiltrosCodigoRel* filtros = nullptr;
    TRadioGroup* rgTipoRel = nullptr;
    TRadioGroup* rgOrdem = nullptr;
    QGroupBox* gbOpcoes = nullptr;
    QLineEdit* editValorAcres = nullptr;
    QCheckBox* cboxMostrarAcimaMinimo = nullptr;
    QCheckBox* cboxCalcularSugestaoEstGeral = nullptr;
    QCheckBox* cboxCalcularSugestaoEstLocal = nullptr;
    QLabel* lblAtencao = nullptr;

    SqlFragment FragmentoConsulta() const;
    SqlFragment FragmentoOrdem() const;
    // The percentage typed (0 when the text is no number).
    Money Acrescimo() const;
    QString TextoFiltros() const;

    void GerarConsultaSQL() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;

public Q_SLOTS:
    void editValorAcresExit();
};
