#include "reports/uRelAgendamentoEventos.h"

#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"

TfRelAgendamentoEventos::TfRelAgendamentoEventos(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelAgendamentoEventos"));
    dsRel.SetDataSet(DM_Eventos_Client ? DM_Eventos_Client->cdsConsulta_Eventos_Agendamento : nullptr);

    Report& r = RLReport();
    r.setLandscape();
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Agendamento de Eventos"));
    t.height = 42;
    t.addLabel(QStringLiteral("rlPeriodo"), {0, 24, LarguraUtil(r), 14}, QString()).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    AddColunas(r, QString(),
               {{QStringLiteral("Data"), QStringLiteral("DATA_EVENTO"), 62},
                {QStringLiteral("Semana"), QStringLiteral("xSemana"), 70},
                {QStringLiteral("Início"), QStringLiteral("HORARIO_INICIO"), 42},
                {QStringLiteral("Fim"), QStringLiteral("HORARIO_FIM"), 42},
                {QStringLiteral("Status"), QStringLiteral("xStatus"), 75},
                {QStringLiteral("Cliente"), QStringLiteral("NOME"), 190},
                {QStringLiteral("Tipo de Evento"), QStringLiteral("TIPODOEVENTO"), 110},
                {QStringLiteral("Local / Salão"), QStringLiteral("LOCAL_SALAO_EVENTO"), 110},
                {QStringLiteral("Vendedor(a)"), QStringLiteral("VENDEDORAGENDA"), 100},
                {QStringLiteral("Telefone"), QStringLiteral("FONE1"), 80},
                {QStringLiteral("Celular"), QStringLiteral("CELULAR1"), 80}});
    AddQuantidadeRegistros(r, QStringLiteral("RLBandSumario"), QStringLiteral("rlQuantidade"));

    Report& f = AddLayout(QStringLiteral("RLReportFicha"), QStringLiteral("rlSistema1"));
    f.setDataSource(&dsRel);
    AddTitulo(f, QStringLiteral("RLBandTituloFicha"), QStringLiteral("rlTituloFicha"), QStringLiteral("Ficha de Agendamento do Evento"));
    AddFicha(f, QStringLiteral("RLBandFicha"),
             {{QStringLiteral("Agendamento"), QStringLiteral("ID_AGENDAMENTO"), 0, 0, 120},
              {QStringLiteral("Data do Evento"), QStringLiteral("DATA_EVENTO"), 0, 130, 120},
              {QStringLiteral("Dia"), QStringLiteral("xSemana"), 0, 260, 120},
              {QStringLiteral("Status"), QStringLiteral("xStatus"), 0, 390, 150},
              {QStringLiteral("Horário inicial"), QStringLiteral("HORARIO_INICIO"), 1, 0, 120},
              {QStringLiteral("Horário final"), QStringLiteral("HORARIO_FIM"), 1, 130, 120},
              {QStringLiteral("Prazo para Confirmação"), QStringLiteral("DATA_RESERVA"), 1, 260, 150},
              {QStringLiteral("Pedido"), QStringLiteral("xFechado"), 1, 420, 150},
              {QStringLiteral("Cliente"), QStringLiteral("NOME"), 2, 0, 360},
              {QStringLiteral("Telefone"), QStringLiteral("FONE1"), 2, 370, 150},
              {QStringLiteral("Celular"), QStringLiteral("CELULAR1"), 2, 530, 150},
              {QStringLiteral("Tipo de Evento"), QStringLiteral("TIPODOEVENTO"), 3, 0, 250},
              {QStringLiteral("Local / Salão"), QStringLiteral("LOCAL_SALAO_EVENTO"), 3, 260, 250},
              {QStringLiteral("Vendedor(a)"), QStringLiteral("VENDEDORAGENDA"), 4, 0, 250},
              {QStringLiteral("Usuário"), QStringLiteral("NOMEDOUSUARIO"), 4, 260, 250},
              {QStringLiteral("Observações"), QStringLiteral("OBSAGENDA"), 5, 0, 700}});
}
