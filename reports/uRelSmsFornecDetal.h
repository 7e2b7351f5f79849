// The messages sent to suppliers in a period (cdsRelSmsFornec), as the client listing.
#pragma once

#include "reports/uRelSmsClientes.h"

class TfRelSmsFornecDetal : public TfRelSmsClientesDetalhado {
    Q_OBJECT
public:
    explicit TfRelSmsFornecDetal(QObject* owner = nullptr)
        : TfRelSmsClientesDetalhado(owner, QStringLiteral("fRelSmsFornecDetal"), QStringLiteral("cdsRelSmsFornec"),
                                    QStringLiteral("Listagem de Sms enviados para Fornecedores"), QStringLiteral("NOMEFANTASIA"))
    {
    }
};
