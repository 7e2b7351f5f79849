/*
 * Offers TSMS three account operations, each a thin wrapper that passes the account's data to the
 * provider's web service.
 */
#include "messaging/uSMSEmpresaTww.h"

#include "messaging/wsreluzcap.h"

// Each entry fills only the result field that the TSMS method of the same name reads: valor, sim
// or texto. A changed key makes TSMS report the operation as not available.
QHash<QString, TSMSEmpresaAdaptador::Operacao> TSMSEmpresaTww::Publicadas() const
{
    return {{QStringLiteral("VerCredito"), [](const TSmsEmpresa& e) { TResultadoSms r; r.valor = VerCredito(e); return r; }},
            {QStringLiteral("AlterarSenha"), [](const TSmsEmpresa& e) { TResultadoSms r; r.sim = AlterarSenha(e); return r; }},
            {QStringLiteral("EnviarSms"), [](const TSmsEmpresa& e) { TResultadoSms r; r.texto = EnviarSms(e); return r; }}};
}

Money TSMSEmpresaTww::VerCredito(const TSmsEmpresa& e)
{
    const auto ws = GetReluzCap_x0020_Web_x0020_ServiceSoap(false, ReluzCap_x0020_Web_x0020_ServiceSoap::EnderecoPadrao());
    return Money(ws->VerCredito(e.Usuario, e.Senha));
}

bool TSMSEmpresaTww::AlterarSenha(const TSmsEmpresa& e)
{
    const auto ws = GetReluzCap_x0020_Web_x0020_ServiceSoap(false, ReluzCap_x0020_Web_x0020_ServiceSoap::EnderecoPadrao());
    return ws->AlteraSenha(e.Usuario, e.Senha, e.SenhaNova);
}

// The number is cleaned here because TSMS hands over Celular as it was given.
QString TSMSEmpresaTww::EnviarSms(const TSmsEmpresa& e)
{
    const auto ws = GetReluzCap_x0020_Web_x0020_ServiceSoap(false, ReluzCap_x0020_Web_x0020_ServiceSoap::EnderecoPadrao());
    return ws->EnviaSMS(e.Usuario, e.Senha, e.SeuNumero, LimpaCelular(e.Celular), e.Mensagem);
}
