// The printed lists of the buffet's reference registrations and packages: halls, themes,
// event types, extra menu items (each a list of its registration's dataset, bound by the
// opener through dsRel, with the count of lines) and the summary list of the packages with
// their prices, grouped by package name.
#pragma once

#include "formparts/uRelCadastro.h"

// "Listagem de Salão / Local do Evento".
class TfRelEventoLocalSalaoLista : public TfRelCadastro {
    Q_OBJECT
public:
    explicit TfRelEventoLocalSalaoLista(QObject* owner = nullptr);
};

// "Listagem de Temas de Eventos".
class TfRelEventoTemaLista : public TfRelCadastro {
    Q_OBJECT
public:
    explicit TfRelEventoTemaLista(QObject* owner = nullptr);
};

// "Listagem de Tipo de Eventos".
class TfRelEventoTipoLista : public TfRelCadastro {
    Q_OBJECT
public:
    explicit TfRelEventoTipoLista(QObject* owner = nullptr);
};

// "Opções de Acréscimo para todos os cardápios".
class TfRelBuffe_inf_Cardapio_Adic : public TfRelCadastro {
    Q_OBJECT
public:
    explicit TfRelBuffe_inf_Cardapio_Adic(QObject* owner = nullptr);
};

// What both package lists print: one group per NOME_PACOTE whose header band RLBandPacote
// shows the name, courtesy and duration, with the column titles at `yColunas`; one detail line
// per price (PAGANTES, DESCRICAO_PERIODO, xValor). The header band is returned.
ReportBand& AddGrupoPacotes(Report& r, qreal alturaCabecalho, qreal yColunas);

// "Listagem de Pacotes para Buffet - Resumido" over cdsBuffet_Pac_Rel_Resumo of the events
// module: one group per NOME_PACOTE with its courtesy and duration, one line per price.
class TfRelListaPacotesEventos : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelListaPacotesEventos(QObject* owner = nullptr);
};
