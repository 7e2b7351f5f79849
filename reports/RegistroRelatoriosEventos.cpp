// The reports of the buffet and lot forms' prints.
#include "reports/RegistroRelatorios.h"

#include "formparts/Relatorios.h"
#include "formparts/RelatoriosEventos.h"
#include "reports/uRelAgendamentoEventos.h"
#include "reports/uRelComprovanteValorPresente.h"
#include "reports/uRelEventosListas.h"
#include "reports/uRelEventosPedidoResumidoPeriodo.h"
#include "reports/uRelListaPacotesEventosProdutos.h"
#include "reports/uRel_Evento_Pedido.h"

// The keys are constants from RelatoriosEventos, so a misspelt one fails to compile, where a
// misspelt text would only show at run time. The using directive stays inside the function to keep
// those short names out of the rest of the source.
void RegistraRelatoriosEventos()
{
    using namespace RelatoriosEventos;
    Relatorios::Registra(kAgendamento, [](QObject* o) { return new TfRelAgendamentoEventos(o); });
    Relatorios::Registra(kCardapioAdicional, [](QObject* o) { return new TfRelBuffe_inf_Cardapio_Adic(o); });
    // The received cheques' list (kChequesRecebidos), printed by the money forms too, is registered by theirs.
    Relatorios::Registra(kComprovanteValorPresente, [](QObject* o) { return new TfRelComprovanteValorPresente(o); });
    // The hall, theme and event type lists are three separate classes, each built under its own
    // constant.
    Relatorios::Registra(kLocalSalao, [](QObject* o) { return new TfRelEventoLocalSalaoLista(o); });
    Relatorios::Registra(kTema, [](QObject* o) { return new TfRelEventoTemaLista(o); });
    Relatorios::Registra(kTipoEvento, [](QObject* o) { return new TfRelEventoTipoLista(o); });
    Relatorios::Registra(kPedidoResumidoPeriodo, [](QObject* o) { return new TfRelEventosPedidoResumidoPeriodo(o); });
    // Packages have two reports, and the constant decides between them: kPacotes for this one,
    // kPacotesProdutos for the one with products.
    Relatorios::Registra(kPacotes, [](QObject* o) { return new TfRelListaPacotesEventos(o); });
    Relatorios::Registra(kPacotesProdutos, [](QObject* o) { return new TfRelListaPacotesEventosProdutos(o); });
    Relatorios::Registra(kPedido, [](QObject* o) { return new TfRel_Evento_Pedido(o); });
}
