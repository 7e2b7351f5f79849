#include "data/events/uDM_Eventos_Server.h"

#include <utility>

#include "data/uDMServer.h"

namespace {

struct Projeto {
    const char* sds;
    const char* comando;
};

// Every column of the table, by ID (honorees by order, chosen extras by menu item).
constexpr Projeto kProjetos[] = {
    {"sdsEventos_Tipo_Evento", "select * from EVENTOS_TIPO_EVENTO order by ID"},
    {"sdsEventos_Tema", "select * from EVENTOS_TEMA order by ID"},
    {"sdsEventos_Local_Salao", "select * from EVENTOS_LOCAL_SALAO order by ID"},
    {"sdsEventos_Agendamento", "select * from EVENTOS_AGENDAMENTO order by ID"},
    {"sdsBuffet_Inf_Pacotes", "select * from BUFFET_INF_PACOTES order by ID"},
    {"sdsBuffet_inf_pacotes_itens", "select * from BUFFET_INF_PACOTES_ITENS order by ID"},
    {"sdsBuffet_inf_pac_Precos", "select * from BUFFET_INF_PACOTES_PRECOS order by ID"},
    {"sdsBuffet_Inf_Pedido", "select * from BUFFET_INF_PEDIDO order by ID"},
    {"sdsBuffet_Inf_Homenageados", "select * from BUFFET_INF_HOMENAGEADOS order by ID_BUFFET_INF_PEDIDO"},
    {"sdsBuffet_Inf_Unidade", "select * from BUFFET_INF_UNIDADE order by ID"},
    {"sdsBuffet_Inf_Cardapio", "select * from BUFFET_INF_CARDAPIO order by ID"},
    {"sdsBuffet_Inf_Ped_Card_Adic", "select * from BUFFET_INF_PED_CARD_ADIC order by ID_CARDAPIO"},
    {"sdsExecSQL", ""},
};

}  // namespace

TDM_Eventos_Server::TDM_Eventos_Server(TDMServer* server, QObject* parent) : QObject(parent), server_(server)
{
    setObjectName(QStringLiteral("DM_Eventos_Server"));
    for (const Projeto& p : kProjetos) server->Provider(QString::fromLatin1(p.sds), QString::fromLatin1(p.comando));
    // Updates of the package items name their whole key.
    server->Provider(QStringLiteral("sdsBuffet_inf_pacotes_itens"))
        ->SetKeyFields({QStringLiteral("ID"), QStringLiteral("ID_EMPRESA"), QStringLiteral("ID_BUFFET_INF_PACOTES")});
    // Every record of these a user edits: an apply compares every column as it was read, so
    // that a row changed meanwhile at another station is refused and shown as it is stored,
    // never written over by the columns this station changed.
    for (const Projeto& p : kProjetos) {
        if (*p.comando == '\0') continue;  // the free statement runs no apply of its own
        server->Provider(QString::fromLatin1(p.sds))->SetUpdateMode(TDataSetProvider::TUpdateMode::upWhereAll);
    }
}

QString TDM_Eventos_Server::ComandoProjeto(const QString& sdsName)
{
    for (const Projeto& p : kProjetos)
        if (sdsName.compare(QLatin1String(p.sds), Qt::CaseInsensitive) == 0) return QString::fromLatin1(p.comando);
    return QString();
}
