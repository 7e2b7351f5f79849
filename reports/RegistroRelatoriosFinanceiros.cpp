// The reports of the money forms' prints.
#include "reports/RegistroRelatorios.h"

#include "formparts/Relatorios.h"
#include "formparts/RelatoriosFinanceiros.h"
#include "reports/uRelBancoContas.h"
#include "reports/uRelCaixa.h"
#include "reports/uRelChequeInternoTalao.h"
#include "reports/uRelCheque_Externo_Lista.h"
#include "reports/uRelComprovantePagtoAReceber.h"
#include "reports/uRelControleAntecipacoes.h"
#include "reports/uRelCopiaChequeInterno.h"
#include "reports/uRelExtratoBancario.h"
#include "reports/uRelLancamentoReceberAntecipacao.h"
#include "reports/uRelLancamentosAPagar.h"
#include "reports/uRelLancamentosAReceber.h"
#include "reports/uRelLancamentosAReceberPagamentos.h"
#include "reports/uRelPlanoDeContas.h"
#include "reports/uRelReciboAluguel.h"

// Serves callers in two ways. Most reports are registered by class name with a function that
// builds them on request. The final call instead passes the addresses of three functions that
// callers run directly, and their order in the braces must match what ImpressoesFinanceiras
// expects.
void RegistraRelatoriosFinanceiros()
{
    // The key must repeat the class name exactly, since nothing at compile time links the text to
    // the class being built.
    Relatorios::Registra(QStringLiteral("TfRelBancoContas"), [](QObject* o) { return new TfRelBancoContas(o); });
    Relatorios::Registra(QStringLiteral("TfRelCaixa"), [](QObject* o) { return new TfRelCaixa(o); });
    // The cash reports are three classes with three keys. The keys share a beginning but are
    // separate entries, so TfRelCaixa does not stand for the other two.
    Relatorios::Registra(QStringLiteral("TfRelCaixaResumoPeriodo"), [](QObject* o) { return new TfRelCaixaResumoPeriodo(o); });
    Relatorios::Registra(QStringLiteral("TfRelCaixa_Movimento"), [](QObject* o) { return new TfRelCaixa_Movimento(o); });
    Relatorios::Registra(QStringLiteral("TfRelChequeInternoTalao"), [](QObject* o) { return new TfRelChequeInternoTalao(o); });
    Relatorios::Registra(QStringLiteral("TfRelCheque_Externo_Deposito_Antecipado"),
                         [](QObject* o) { return new TfRelCheque_Externo_Deposito_Antecipado(o); });
    // The received cheques' listing (the buffet order prints it too), the payment receipt, the
    // rent receipt and a payable's payments (the client's and supplier's forms print them too) are
    // registered here only.
    Relatorios::Registra(QStringLiteral("TfRelCheque_Externo_Lista"), [](QObject* o) { return new TfRelCheque_Externo_Lista(o); });
    Relatorios::Registra(QStringLiteral("TfRelComprovantePagtoAReceber"),
                         [](QObject* o) { return new TfRelComprovantePagtoAReceber(o); });
    Relatorios::Registra(QStringLiteral("TfRelControleCheques"), [](QObject* o) { return new TfRelControleCheques(o); });
    Relatorios::Registra(QStringLiteral("TfRelControleTitulosBancarios"), [](QObject* o) { return new TfRelControleTitulosBancarios(o); });
    Relatorios::Registra(QStringLiteral("TfRelCopiaChequeInterno"), [](QObject* o) { return new TfRelCopiaChequeInterno(o); });
    Relatorios::Registra(QStringLiteral("TfRelLancamentoReceberAntecipacao"),
                         [](QObject* o) { return new TfRelLancamentoReceberAntecipacao(o); });
    // The variant with Cabecalho at the end is a separate class from the one registered just
    // above, so a caller has to give the full name to get it.
    Relatorios::Registra(QStringLiteral("TfRelLancamentoReceberAntecipacaoCabecalho"),
                         [](QObject* o) { return new TfRelLancamentoReceberAntecipacaoCabecalho(o); });
    // This class is reached in two ways: built by name through this entry, and through its Recibo
    // function, which is passed on at the end of the routine. Changing the class affects both.
    Relatorios::Registra(QStringLiteral("TfRelLancamentosAPagarPagamentos"),
                         [](QObject* o) { return new TfRelLancamentosAPagarPagamentos(o); });
    Relatorios::Registra(QStringLiteral("TfRelLancamentosAReceber"), [](QObject* o) { return new TfRelLancamentosAReceber(o); });
    Relatorios::Registra(QStringLiteral("TfRelLancamentosAReceberPagamentos"),
                         [](QObject* o) { return new TfRelLancamentosAReceberPagamentos(o); });
    Relatorios::Registra(QStringLiteral("TfRelPlanoDeContas"), [](QObject* o) { return new TfRelPlanoDeContas(o); });
    Relatorios::Registra(QStringLiteral("TfRelReciboAluguel"), [](QObject* o) { return new TfRelReciboAluguel(o); });
    // The last entry by name. TfRelLancamentosAPagar and TfRelExtratoBancario get no key in this
    // routine; only their functions Mostra and Imprime are handed over below.
    Relatorios::Registra(QStringLiteral("TfRelTitulos_Bancario_Antecipado"),
                         [](QObject* o) { return new TfRelTitulos_Bancario_Antecipado(o); });

    // The prints that make their own report.
    ImpressoesFinanceiras::Registra({&TfRelLancamentosAPagarPagamentos::Recibo, &TfRelLancamentosAPagar::Mostra, &TfRelExtratoBancario::Imprime});
}
