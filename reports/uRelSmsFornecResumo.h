// The messages sent to suppliers counted per return and sending day (cdsRelSmsFornecResumo).
#pragma once

#include "reports/uRelSmsClientesResumo.h"

class TfRelSmsFornecResumo : public TfRelSmsClientesResumo {
    Q_OBJECT
public:
    explicit TfRelSmsFornecResumo(QObject* owner = nullptr)
        : TfRelSmsClientesResumo(owner, QStringLiteral("fRelSmsFornecResumo"), QStringLiteral("cdsRelSmsFornecResumo"),
                                 QStringLiteral("Resumo de Sms enviados para Fornecedores"))
    {
    }
};
