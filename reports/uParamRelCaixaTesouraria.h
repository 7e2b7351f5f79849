// "Parâmetros Relatório - Caixa Tesouraria": the cash days of the current company in a period
// (model 0, with the drawer amounts per payment type of the point of sale), their movements
// credits and debits apart with the service orders' payments per type (model 1), or day by day
// (model 2); the status filter (open or closed days) and, for the movements, the account.
#pragma once

#include <vector>

#include "formparts/uFormBaseParamRelatorio.h"

class QComboBox;
class QLabel;
class TRadioGroup;
class TClientDataSet;

class TfParamRelCaixaTesouraria : public TfFormBaseParamRelatorio {
    Q_OBJECT
public:
    explicit TfParamRelCaixaTesouraria(QWidget* owner = nullptr);

    TRadioGroup* rgModeloRelatorio = nullptr;
    QComboBox* cboxFiltro = nullptr;
    QLabel* lblFiltroPlanoConta = nullptr;
    QComboBox* cboxPlanoContas = nullptr;
    std::vector<int> ListarCampoPlanoContas;

    // The dataset a model prints and exports.
    TClientDataSet* DataSetDoModelo(int modelo) const;
    QString TextoPeriodo() const;

    void FormShow() override;
    void GerarConsultaSQL() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;

public Q_SLOTS:
    void rgModeloRelatorioClick();
};
