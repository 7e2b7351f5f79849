/*
 * Ties the buffet module to the shell: eight forms are registered under their class names as text,
 * and three actions get handlers. Each handler first has the events client prepare its order
 * queries, then asks the main window for a page by one of those names, so both texts must match
 * exactly. What the opened form needs to know travels in fields of the main window, which the
 * handlers set before the page is opened.
 */
#include "events/RegistroEventos.h"

#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "events/uCadAgendamento_Enventos.h"
#include "events/uCalendarioAgendaTipoAcao.h"
#include "events/uCalendarioDaAgendaEventos.h"
#include "events/uCadBuffet_Inf_Pacotes.h"
#include "events/uCadBuffet_Inf_Pedido.h"
#include "events/uCadastrosEventos.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "shell/FormFactory.h"
#include "shell/uAcoes.h"
#include "shell/uPrincipal.h"

namespace registroeventos {

// The picture number of an action, taken from the action table so that the page shows the same
// one; -1 when the table does not know the name.
int imagem(const QString& acao)
{
    const TAcaoInfo* info = BuscaAcao(acao);
    return info ? info->imagem : -1;
}

}  // namespace registroeventos

// The five forms without an action below are registered only, so that they can be created by name.
void RegistraFormulariosEventos()
{
    FormFactory::RegisterForm(QStringLiteral("TfCadAgendamento_Enventos"), [](QWidget* o) { return new TfCadAgendamento_Enventos(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadBuffet_Inf_Pedido"), [](QWidget* o) { return new TfCadBuffet_Inf_Pedido(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadBuffet_Inf_Pacotes"), [](QWidget* o) { return new TfCadBuffet_Inf_Pacotes(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadLocalSalaoEvento"), [](QWidget* o) { return new TfCadLocalSalaoEvento(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadTemaEvento"), [](QWidget* o) { return new TfCadTemaEvento(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadTipoEvento"), [](QWidget* o) { return new TfCadTipoEvento(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadBuffet_Inf_UnidadeCardapio"),
                              [](QWidget* o) { return new TfCadBuffet_Inf_UnidadeCardapio(o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadBuffet_inf_cadapio_adic"), [](QWidget* o) { return new TfCadBuffet_inf_cadapio_adic(o); });

    // The package form looks its names up in what the order form also needs.
    FormFactory::RegisterActionHandler(QStringLiteral("ac_even_pacotes"), [](TfPrincipal& p) {
        EventosClient().Prepara_SQL_Abertura_Buffet_Inf_Pedido();
        p.NovaPagina(QStringLiteral("TfCadBuffet_Inf_Pacotes"), registroeventos::imagem(QStringLiteral("ac_even_pacotes")),
                     QStringLiteral("ac_even_pacotes"));
    });
    // "Pedido / Contrato": the order form opened directly, on today's orders.
    FormFactory::RegisterActionHandler(QStringLiteral("ac_eve_pedido"), [](TfPrincipal& p) {
        EventosClient().Prepara_SQL_Abertura_Buffet_Inf_Pedido();
        // These three values are set before NovaPagina, so that they are in place when the form is
        // created.
        p.dtDataAgendamento = Clock::Now();
        p.bChamaPedidoDireto = true;
        p.bIncluirPedidoContrato = false;
        p.NovaPagina(QStringLiteral("TfCadBuffet_Inf_Pedido"), registroeventos::imagem(QStringLiteral("ac_eve_pedido")),
                     QStringLiteral("ac_eve_pedido"));
    });
    // "Agenda Eventos": the calendar, then the choice of listing or including, then the
    // booking form on the chosen date.
    FormFactory::RegisterActionHandler(QStringLiteral("ac_eve_agenta"), [](TfPrincipal& p) {
        // Cleared first, so that leaving at the calendar does not keep an "include" from an
        // earlier run.
        p.bIncluirAgendamentoTelas = false;
        bool confirmado = false;
        {
            // The block destroys the calendar before the next dialog is shown, so its date and
            // answer are copied out here.
            TfCalendarioDaAgendaEventos calendario(&p);
            Dialogs().ShowModal(&calendario);
            p.sDataPassarParametroTelas = calendario.sDataPassarParametroTelasCAE;
            confirmado = calendario.bConfirmar;
        }
        // Without a confirmed date neither the choice nor the booking page opens, although the
        // date has already been copied.
        if (!confirmado) return;
        {
            TfCalendarioAgendaTipoAcao escolha(&p);
            Dialogs().ShowModal(&escolha);
            // The answer only sets the flag: the booking page opens with either value.
            p.bIncluirAgendamentoTelas = escolha.bIncluirAgendamento;
        }
        EventosClient().Prepara_SQL_Abertura_Buffet_Inf_Pedido();
        p.NovaPagina(QStringLiteral("TfCadAgendamento_Enventos"), registroeventos::imagem(QStringLiteral("ac_eve_agenta")),
                     QStringLiteral("ac_eve_agenta"));
    });
}
