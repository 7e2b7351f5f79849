// The client data modules' routines of the point-of-sale terminals' default row.
#include "data/uDMClient.h"

#include "data/Transacao.h"
#include "data/uDMServer.h"

void TDMClient2::criaDataSetPDV()
{
    cdsPDV = AddDataSet(QStringLiteral("cdsPDV"), QStringLiteral("select * from PDV where ID = -1"));
}

bool TDMClient2::SelecinaPDVPadrao()
{
    return Seleciona(*cdsPDV, QStringLiteral("select * from PDV where ID = 1 and ID_EMPRESA = ?"),
                     {main_ ? main_->idEmpresa_DM : 0}, QStringLiteral("Seleciona PDV Padrão"));
}

// Answers from the last reading while Serie gives the same nonzero value and the company is
// unchanged; then no query runs and cdsPDV is left as it was. A Serie of 0 never matches, so the
// default row is read again on each such call.
bool TDMClient2::PDVPadraoConectado()
{
    static quint64 serieLida = 0;
    static int empresaLida = -1;
    static bool conectado = false;
    const int empresa = main_ ? main_->idEmpresa_DM : 0;
    const quint64 serie = DMServer ? TTransacao::Serie(DMServer->Conexao()) : 0;
    if (serie != 0 && serie == serieLida && empresa == empresaLida) return conectado;
    conectado = false;
    if (SelecinaPDVPadrao()) {
        TField* t = cdsPDV->FindField(QStringLiteral("TIPO_CONEXAO"));
        conectado = t && t->AsInteger() > 0;
    }
    serieLida = serie;
    empresaLida = empresa;
    return conectado;
}

// A generated 57 comes back as -57 when PVDPadraoConectado holds, otherwise as 57. 0 means that no
// number was obtained.
int TDMClient2::NovoIDEstacao(const QString& tabela)
{
    const int id = DMServer ? DMServer->GenID(tabela) : 0;
    if (id <= 0) return 0;
    return PDVPadraoConectado() ? -id : id;
}
