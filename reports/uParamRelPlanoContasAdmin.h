// "Parâmetros Relatório - Plano de Contas -  Adm": the cash-basis account listing (the amount
// moved on each account of the company in the period: treasury, receipt and service-order cash
// movements, the latest bank balance of the linked bank accounts and the statement moves) and
// the simplified income statement "DRE Simples".
#pragma once

#include "formparts/uFormBaseParamRelatorio.h"

class TRadioGroup;
class TClientDataSet;

class TfParamRelPlanoContasAdmin : public TfFormBaseParamRelatorio {
    Q_OBJECT
public:
    explicit TfParamRelPlanoContasAdmin(QWidget* owner = nullptr);

    TRadioGroup* rgModeloRelatorio = nullptr;
    // The accounts with their values (in memory, by account code).
    TClientDataSet* cdsPlanoContasAdm = nullptr;

    static void cdsPlanoContasAdmCalcFields(TClientDataSet& ds);
    // Fills cdsPlanoContasAdm from the chart the query left in cdsPlano_Conta.
    void CalculaValoresContas();
    QString TextoPeriodo() const;

    void GerarConsultaSQL() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
};
