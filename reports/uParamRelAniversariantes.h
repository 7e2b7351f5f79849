// "Parâmetros do Relatório de Aniversáriantes - Mala Direta": the clients whose birthday falls
// in a month and day range, listed or printed as address labels (20 or 30 a sheet), active
// ones only and of the current company only when asked. The period pickers are hidden.
#pragma once

#include "formparts/uFormBaseParamRelatorio.h"

class QCheckBox;
class QLabel;
class QSpinBox;
class TRadioGroup;
class TClientDataSet;

class TfParamRelAniversariantes : public TfFormBaseParamRelatorio {
    Q_OBJECT
public:
    explicit TfParamRelAniversariantes(QWidget* owner = nullptr);

    enum Tipo { kListagem, kEtiquetas2Colunas, kEtiquetas3Colunas };

    TRadioGroup* rgTabelaAniversariante = nullptr;
    QSpinBox* sEdtMes = nullptr;
    QLabel* LMes = nullptr;
    QSpinBox* sEdtDiaInicio = nullptr;
    QSpinBox* sEdtDiaFim = nullptr;
    TRadioGroup* rgTipoRelatorio = nullptr;
    TRadioGroup* rgOrdem = nullptr;
    QCheckBox* cBoxAtivo = nullptr;
    QCheckBox* cBoxClienteEmpresa = nullptr;

    // The register chosen is the clients' ("Cliente ").
    bool CadastroCliente() const;
    // The dataset the chosen register prints and exports.
    TClientDataSet* DataSetDoCadastro() const;
    // "  Parâmetros : ( Clientes Ativos " or "( Clientes em Geral ".
    QString TextoParametros() const;
    // " Referênte ao Mês :02-Fevereiro ... Período de dias : 29 à 31" + the parameters.
    QString TextoPeriodo() const;

    void FormShow() override;
    void GerarConsultaSQL() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;

public Q_SLOTS:
    void rgTabelaAniversarianteClick();
    void sEdtMesChange();
};
