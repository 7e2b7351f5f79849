// The buffet events' queries the registration forms show: the bookings and the event orders
// of a period, narrowed by the caller's condition (bound values).
#pragma once

#include <QDate>

#include "data/SqlFragment.h"
#include "data/uDMClient.h"

class TDM_Eventos_Client : public TDMClientBase {
    Q_OBJECT
public:
    explicit TDM_Eventos_Client(TDMServer* server, QObject* parent = nullptr);

    // Bookings (EA) dated between the two dates plus the fragment, with the client (C: NOME,
    // RAZAO), event type, room, user and salesperson names, into cdsConsulta_Agendamento_Resumo;
    // ordered by the order fragment (date then start time when empty). Error label "Consulta
    // Eventos Agendamento do Cliente - Resumido".
    bool Selecionar_Consulta_Agendamento_Resumo(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem, const QDate& dFim,
                                                const QDate& dInicio);
    // Event orders (EV, every column) with NomeDizimista (the client), NomeUsuario, NomeVendedor
    // (the booking's salesperson, EA), FormaPagamento (a payment type of the order) and TotalCusto, the date column between
    // the dates when bUsarData, plus the fragment; by date, time descending, id, into
    // cdsRelEventos_Vendas. Error label "Relatório Eventos Vendas 2".
    bool RelEventos_Vendas(const QString& sColunaData, const SqlFragment& sSqlCompl, bool bUsarData, const QDate& dFim,
                           const QDate& dInicio);

    TClientDataSet* cdsConsulta_Agendamento_Resumo = nullptr;
    TClientDataSet* cdsRelEventos_Vendas = nullptr;
};

// The module over the current server data module, made when missing (freed with it).
TDM_Eventos_Client& EventosClient();
