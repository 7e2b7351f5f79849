// The "SMS DIGITAL" account operations: VerCredito only, one proxy per call.
#pragma once

#include "messaging/uSMS.h"

class TSMSEmpresaSMSDigital : public TSMSEmpresaAdaptador {
public:
    QHash<QString, Operacao> Publicadas() const override;
    // The balance text as a number ("150,50" or "150.50"); any other text raises EConvertError.
    static Money VerCredito(const TSmsEmpresa& e);
};
