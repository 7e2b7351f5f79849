// "Consulta Cheques Internos": finds own cheques by ID, number or account number and
// status. The callers read the chosen row of TDMRelClient::cdsRelChequesEmitidos.
#pragma once

#include "shell/base/uFormBaseConsulta.h"

class QComboBox;

class TfConsultaChequesInternos : public TfFormBaseConsulta {
    Q_OBJECT
public:
    explicit TfConsultaChequesInternos(QWidget* parent = nullptr);
    QComboBox* cboStatus = nullptr;

public Q_SLOTS:
    void bbLocalizarClick() override;
    void cbxCamposChange();
};
