// Municipalities: RLReport "Listagem de Municípios" over dsRel (the opener binds the
// municipality registration's dataset); RLReportResumo "Ficha de Município" over the
// record loaded by SelecionaMunicipioID (cdsRelMunicipios). The IBGE code printed is
// CD_PREVIDENCIA.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelMunicipios : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelMunicipios(QObject* owner = nullptr);
    TRLDataSource dsRelResumo{QStringLiteral("dsRelResumo")};
};
