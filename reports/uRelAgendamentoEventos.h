// The booking report form: RLReport lists the current rows of cdsConsulta_Eventos_Agendamento
// of the events module under the period caption rlPeriodo (filled by the opener);
// RLReportFicha is the sheet of the booking the opener left the same dataset on (filtered to it).
#pragma once

#include "reports/uFormBaseRelatorio.h"

class TfRelAgendamentoEventos : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelAgendamentoEventos(QObject* owner = nullptr);

    Report& RLReportFicha() { return Layout(QStringLiteral("RLReportFicha")); }
};
