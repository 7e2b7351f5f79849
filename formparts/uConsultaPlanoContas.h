// The chart-of-accounts lookup: the caller creates it, shows it modally, reads Confirmou and
// the current row of TDMClient2.cdsConsPlanoContas (ID, DESCRICAO, CONTA, TIPO), frees it.
#pragma once

#include "shell/base/uFormBaseConsulta.h"

class TfConsultaPlanoContas : public TfFormBaseConsulta {
    Q_OBJECT
public:
    explicit TfConsultaPlanoContas(QWidget* parent = nullptr);
    ~TfConsultaPlanoContas() override;

public Q_SLOTS:
    void FormShow() override;
    void bbLocalizarClick() override;
    void cbxCamposChange();
};
