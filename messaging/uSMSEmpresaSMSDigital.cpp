/*
 * Offers TSMS the balance of this provider's account, which the service answers as text and
 * VerCredito turns into Money.
 */
#include "messaging/uSMSEmpresaSMSDigital.h"

#include "messaging/WebService_Asp.h"
#include "platform/Formats.h"

QHash<QString, TSMSEmpresaAdaptador::Operacao> TSMSEmpresaSMSDigital::Publicadas() const
{
    return {{QStringLiteral("VerCredito"), [](const TSmsEmpresa& e) { TResultadoSms r; r.valor = VerCredito(e); return r; }}};
}

Money TSMSEmpresaSMSDigital::VerCredito(const TSmsEmpresa& e)
{
    const auto ws = GetService1Soap(false, Service1Soap::EnderecoPadrao());
    const QString texto = ws->SaldoSms(e.Usuario, e.Senha).trimmed();
    bool ok = false;
    const Money saldo = Money::parse(texto, &ok);
    // Without this check, an error text from the service could pass for a balance.
    if (!ok) throw EConvertError(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
    return saldo;
}
