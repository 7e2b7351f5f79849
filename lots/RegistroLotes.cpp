/*
 * Ties the dialog keys of DialogosLotes to factories that build the matching lot windows, so code
 * that opens one needs its key and not its class. Nothing is built at registration; the call has
 * to come before the first request for one of these keys.
 */
#include "lots/RegistroLotes.h"

#include "formparts/DialogosLotes.h"
#include "lots/uCalcularValorPresente.h"
#include "lots/uConsultaRefinanciamento.h"
#include "lots/uMostrar_Dados_Lotes_QuitadosAmortizados.h"
#include "lots/uReajusteIGPM.h"
#include "lots/uRenegociarDivida.h"
#include "lots/uTransferirLoteCliente.h"
#include "lots/ufrmRefinanciamento.h"
#include "shell/FormFactory.h"

void RegistraFormulariosLotes()
{
    namespace dl = DialogosLotes;
    // The lambdas capture nothing and make a new window per call, handing the requester's widget
    // on as its parent.
    FormFactory::RegisterForm(dl::kCalcularValorPresente, [](QWidget* o) { return new TfCalcularValorPresente(o); });
    FormFactory::RegisterForm(dl::kReajusteIGPM, [](QWidget* o) { return new TfReajusteIGPM(o); });
    FormFactory::RegisterForm(dl::kRenegociarDivida, [](QWidget* o) { return new TfRenegociarDivida(o); });
    FormFactory::RegisterForm(dl::kRefinanciamento, [](QWidget* o) { return new TfrmRefinanciamento(o); });
    FormFactory::RegisterForm(dl::kConsultaRefinanciamento, [](QWidget* o) { return new TfConsultaRefinanciamento(o); });
    FormFactory::RegisterForm(dl::kLotesQuitadosAmortizados, [](QWidget* o) { return new TfMostrar_Dados_Lotes_QuitadosAmortizados(o); });
    // The transfer button of the general client form's lot tab.
    FormFactory::RegisterForm(dl::kTransferirLote, [](QWidget* o) { return new TfTransferirLoteCliente(o); });
}
