#include "data/events/uDM_Eventos_Client.h"
#include "data/SqlParametros.h"
#include "data/uDMServer.h"
#include "platform/Exceptions.h"

#include <QPointer>

TDM_Eventos_Client::TDM_Eventos_Client(TDMServer* server, QObject* parent) : TDMClientBase(server, parent)
{
    setObjectName(QStringLiteral("DM_Eventos_Client"));
    cdsConsulta_Agendamento_Resumo = AddDataSet(QStringLiteral("cdsConsulta_Agendamento_Resumo"));
    cdsRelEventos_Vendas = AddDataSet(QStringLiteral("cdsRelEventos_Vendas"));
}

bool TDM_Eventos_Client::Selecionar_Consulta_Agendamento_Resumo(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem,
                                                                const QDate& dFim, const QDate& dInicio)
{
    SqlFragment sql(QStringLiteral("select C.NOME, C.RAZAO, EA.DATA as Data_Evento, EA.HORARIO_INICIO, EA.HORARIO_FIM, "
                                   "TE.DESCRICAO as TipoDoEvento, LS.DESCRICAO_LOCAL as Local_Salao_Evento, U.NOME as NomedoUsuario, "
                                   "V.NOME as VendedorAgenda, EA.DATA_RESERVA, EA.STATUS as Status_Agenda, EA.FECHADO, "
                                   "EA.ID as ID_AGENDA, EA.ID_EMPRESA, EA.ID_CLIENTE, EA.ID_VENDEDOR, EA.ID_USUARIO, "
                                   "EA.ID_TIPO_EVENTO, EA.ID_LOCAL_SALAO "
                                   "from EVENTOS_AGENDAMENTO EA "
                                   "left join CLIENTE C on C.ID = EA.ID_CLIENTE and C.ID_EMPRESA = EA.ID_EMPRESA "
                                   "left join EVENTOS_TIPO_EVENTO TE on TE.ID = EA.ID_TIPO_EVENTO "
                                   "left join EVENTOS_LOCAL_SALAO LS on LS.ID = EA.ID_LOCAL_SALAO "
                                   "left join USUARIO U on U.PKIDUSUARIO = EA.ID_USUARIO and U.ID_EMPRESA = EA.ID_EMPRESA "
                                   "left join VENDEDOR V on V.ID = EA.ID_VENDEDOR and V.ID_EMPRESA = EA.ID_EMPRESA "
                                   "where EA.DATA between ? and ?"),
                    {dInicio, dFim});
    sql = sql + sSqlCompl
        + (sSqlOrdem.sql.trimmed().isEmpty() ? SqlFragment(QStringLiteral(" order by EA.DATA, EA.HORARIO_INICIO")) : sSqlOrdem);
    return Seleciona(*cdsConsulta_Agendamento_Resumo, sql, QStringLiteral("Consulta Eventos Agendamento do Cliente - Resumido"));
}

bool TDM_Eventos_Client::RelEventos_Vendas(const QString& sColunaData, const SqlFragment& sSqlCompl, bool bUsarData,
                                           const QDate& dFim, const QDate& dInicio)
{
    static const QStringList datas{QStringLiteral("DATA"), QStringLiteral("DATA_EVENTO")};
    const QString label = QStringLiteral("Relatório Eventos Vendas 2");
    SqlFragment sql(QStringLiteral("select EV.*, C.NOME as NomeDizimista, U.NOME as NomeUsuario, V.NOME as NomeVendedor, "
                                   "(select first 1 TP.DESCRICAO from EVENTOS_VENDAS_PAGAMENTO EP "
                                   "inner join TIPOPAGAMENTO TP on TP.ID = EP.ID_TIPOPAGAMENTO "
                                   "where EP.ID_EVENTOS_VENDAS = EV.ID and EP.ID_EMPRESA = EV.ID_EMPRESA) as FormaPagamento, "
                                   "(select sum(EI.QUANTIDADE * EI.PRECOCUSTO) from EVENTOS_VENDAS_ITEM EI "
                                   "where EI.ID_EVENTOS_VENDAS = EV.ID) as TotalCusto "
                                   "from EVENTOS_VENDAS EV "
                                   "left join EVENTOS_AGENDAMENTO EA on EA.ID = EV.ID_AGENDAMENTO "
                                   "left join CLIENTE C on C.ID = EV.ID_CLIENTE and C.ID_EMPRESA = EV.ID_EMPRESA "
                                   "left join USUARIO U on U.PKIDUSUARIO = EV.ID_USUARIO and U.ID_EMPRESA = EV.ID_EMPRESA "
                                   "left join VENDEDOR V on V.ID = EA.ID_VENDEDOR and V.ID_EMPRESA = EA.ID_EMPRESA "
                                   "where 1=1"));
    if (bUsarData) {
        const QString coluna = SqlParametros::ColunaPermitida(sColunaData.trimmed().toUpper(), datas, label);
        sql = sql + SqlFragment(QStringLiteral(" and EV.%1 between ? and ?").arg(coluna), {dInicio, dFim});
    }
    sql = sql + sSqlCompl + SqlFragment(QStringLiteral(" order by EV.DATA, EV.HORA desc, EV.ID"));
    return Seleciona(*cdsRelEventos_Vendas, sql, label);
}

TDM_Eventos_Client& EventosClient()
{
    static QPointer<TDM_Eventos_Client> modulo;
    static QPointer<TDMServer> base;
    if (!DMServer) throw EKorva(QStringLiteral("Módulo de dados do servidor não criado"));
    if (modulo.isNull() || base.data() != DMServer) {
        delete modulo.data();
        base = DMServer;
        modulo = new TDM_Eventos_Client(DMServer, DMServer);
    }
    return *modulo;
}
