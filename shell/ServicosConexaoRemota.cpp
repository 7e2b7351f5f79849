/*
 * Fills three callbacks in the data layer's shared service table; the internet probe reads its
 * site address anew at each call.
 */
#include "shell/ServicosConexaoRemota.h"
#include "data/ConexaoRemota.h"
#include "shell/util/uDadosPC_Net.h"
#include "shell/util/uFuncoes.h"

void InstalarServicosConexaoRemota()
{
    TConexaoRemotaServicos& s = ConexaoRemotaServicos();
    s.VerificarConexaoInternet = [] { return ::VerificarConexaoInternet(ConfigInternetAtual().urlSiteKorva); };
    s.IpExternoObj = [] { return TDadosPC_Net().IpExterno(); };
    s.PegarIPExterno = [] { return ::PegarIPExterno(); };
}
