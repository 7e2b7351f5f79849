// The "TWW" account operations: VerCredito, AlterarSenha and EnviarSms, one proxy per call.
#pragma once

#include "messaging/uSMS.h"

class TSMSEmpresaTww : public TSMSEmpresaAdaptador {
public:
    QHash<QString, Operacao> Publicadas() const override;
    static Money VerCredito(const TSmsEmpresa& e);
    static bool AlterarSenha(const TSmsEmpresa& e);
    static QString EnviarSms(const TSmsEmpresa& e);
};
