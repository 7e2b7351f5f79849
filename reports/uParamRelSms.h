// "Relatório de SMS": the text messages sent to clients or suppliers in a period of sending
// dates, listed one by one or counted per return and day (four reports); Visualizar and
// Exportar Office. The return filter is laid out but hidden.
#pragma once

#include "formparts/uFormBaseParamRelatorio.h"

class QComboBox;
class QLabel;
class TRadioGroup;
class TClientDataSet;
class TfFormBaseRelatorio;

class TfParamRelSMS : public TfFormBaseParamRelatorio {
    Q_OBJECT
public:
    explicit TfParamRelSMS(QWidget* owner = nullptr);

    enum Relatorio { kClientesDetalhado, kClientesResumido, kFornecedoresDetalhado, kFornecedoresResumido };

    TRadioGroup* rgTipoRelatorio = nullptr;
    QLabel* lblFiltroResultado = nullptr;  // "Filtro para o Resultado :"
    QComboBox* cboxFiltroResultado = nullptr;

    // The dataset the chosen report prints and exports.
    TClientDataSet* DataSetDoRelatorio() const;
    // The parameter line of the report, as Visualizar writes it.
    QString TextoParametros() const;

    void GerarConsultaSQL() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
};
