/*
 * Ties the dialog names used by other form folders to functions that create the finance forms, and
 * gives the reversal of a payment its chooser of statement lines. It has to run before one of
 * these names is opened through the factory or a reversal needs to ask.
 */
#include "finance/RegistroFinanceiro.h"

#include "data/finance/EstornoLancamento.h"

#include "finance/uCadCheque_Externo_Venda.h"
#include "finance/uLancamentosAPagarBaixa.h"
#include "finance/uLancamentosAPagarCad.h"
#include "finance/uLancamentosAReceberBaixa.h"
#include "finance/uLancamentosAReceberCad.h"
#include "formparts/DialogosFinanceiros.h"
#include "formparts/uParamRelDinamico.h"
#include "shell/FormFactory.h"

void RegistraFormulariosFinanceiro()
{
    namespace df = DialogosFinanceiros;
    // Registering builds no form: each lambda creates a new one, with `o` as its parent argument,
    // when it is called.
    FormFactory::RegisterForm(df::kChequesNaVenda, [](QWidget* o) { return new TfCadCheque_Externo_Venda(o); });
    FormFactory::RegisterForm(df::kBaixaPagar, [](QWidget* o) { return new TfLancamentosAPagarBaixa(o); });
    FormFactory::RegisterForm(df::kCadastroPagar, [](QWidget* o) { return new TfLancamentosAPagarCad(o); });
    FormFactory::RegisterForm(df::kBaixaReceber, [](QWidget* o) { return new TfLancamentosAReceberBaixa(o); });
    FormFactory::RegisterForm(df::kCadastroReceber, [](QWidget* o) { return new TfLancamentosAReceberCad(o); });
    // The reversal of an older bank payment asks which statement entry was its own.
    BaixaReceber::DefineEscolhaDeLinha([](QWidget* o, const QStringList& linhas) { return TfParamRelDinamico::Escolhe(o, linhas, 0); });
}
