// The client data modules' routines of the point-of-sale terminals' default row.
#include "data/uDMClient.h"

void TDMClient2::criaDataSetPDV()
{
    cdsPDV = AddDataSet(QStringLiteral("cdsPDV"), QStringLiteral("select * from PDV where ID = -1"));
}

bool TDMClient2::SelecinaPDVPadrao()
{
    return Seleciona(*cdsPDV, QStringLiteral("select * from PDV where ID = 1 and ID_EMPRESA = ?"),
                     {main_ ? main_->idEmpresa_DM : 0}, QStringLiteral("Seleciona PDV Padrão"));
}
