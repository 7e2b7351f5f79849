// The booking report form over cdsConsulta_Eventos_Agendamento of the events module: RLReport
// lists the bookings the booking form found (a framed block per booking with its times,
// client, status, order, contacts and notes) under the period caption rlPeriodo, which the
// opener fills, and closes with the number of bookings; RLReportFicha is the one-page sheet of
// the booking the opener left the dataset filtered on.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelAgendamentoEventos : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelAgendamentoEventos(QObject* owner = nullptr);

    Report& RLReportFicha() { return Layout(QStringLiteral("RLReportFicha")); }
};
