// "Consulta de Contas Correntes": picks one of the company's bank accounts. The caller
// shows it modally and reads the current row of cdsBanco_Conta (and Confirmou).
#pragma once

#include "shell/base/uFormBaseConsulta.h"

class TfConsultaContaCorrente : public TfFormBaseConsulta {
    Q_OBJECT
public:
    explicit TfConsultaContaCorrente(QWidget* parent = nullptr);

public Q_SLOTS:
    void FormShow() override;
    void bbLocalizarClick() override;
};
