// A routine that writes the row it names answers false when no row has that key: nothing was
// stored, so nothing succeeded (and it shows no error, for there was none; its caller says
// what that means).
#include <gtest/gtest.h>

#include <functional>

#include "data/uDMClient.h"
#include "platform/Clock.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace {

// Calls a table of write routines from DMClient and DMClient2 with keys that match no row and
// expects each one to return false without showing a dialog. The fixture builds a database and its
// data modules first; the test then pairs each routine's name with a lambda that calls it, and one
// loop runs them all against that same database. The dialogs are replaced by a recorder, so the
// loop can inspect what a routine would have shown. To cover another routine, add an entry to the
// table.
class AlteracaoSemLinha : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the data modules are created on the database made here, and DMClient
        // is used only after that.
        db = std::make_unique<TestDatabase>(TestDatabase::Where::Embedded, TestDatabase::Layout::Current);
        db->CreateDataModules();
        DMClient->idEmpresa_DM = 1;
        DMClient->IDUsuario = 1;
    }
    // Declared before db and therefore destroyed after it, so the recorder is still in place while
    // the database is torn down.
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
};

TEST_F(AlteracaoSemLinha, AWriteOfARowThatIsNotThereIsNoSuccess)
{
    const QDate dia(2026, 3, 10);
    const Money dez = Money::parse("10.00");
    // The name travels with the lambda because a std::function cannot tell which routine it wraps;
    // the failure messages need it. The lambdas hold dia and dez by reference, which works because
    // both outlive the table.
    const struct {
        const char* rotina;
        std::function<bool()> chama;
    } casos[] = {
        {"AtualizarPrCustoCupom", [&] { return DMClient->AtualizarPrCustoCupom(999, 1, 999, dez); }},
        {"ExpedirItemCupom", [&] { return DMClient->ExpedirItemCupom(999, 1, 999, dez); }},
        {"FecharExpedicaoCupom", [&] { return DMClient->FecharExpedicaoCupom(999, 1); }},
        {"AlteraStatusConsignadoVendido", [&] { return DMClient->AlteraStatusConsignadoVendido(999, 999, 1, 0); }},
        {"SaldaTroca", [&] { return DMClient2->SaldaTroca(999, 1, dez); }},
        {"AlteraValorRateio", [&] { return DMClient->AlteraValorRateio(dez, dez, 999, 999, 999); }},
        {"ReajustarCSTProduto", [&] { return DMClient->ReajustarCSTProduto(999, 999, 999, "060"); }},
        {"ReajustarNCMCupomProduto", [&] { return DMClient->ReajustarNCMCupomProduto(999, 1, 999, 999, "22030000"); }},
        {"ReajustarCFOPCupomProduto", [&] { return DMClient->ReajustarCFOPCupomProduto(999, 1, 999, 999, "5.405"); }},
        {"ReajustarCSTCupomProduto", [&] { return DMClient->ReajustarCSTCupomProduto(999, 1, 999, 999, "0500"); }},
        {"ReajustarReducaoBCICMS_ItemNF",
         [&] { return DMClient->ReajustarReducaoBCICMS_ItemNF(999, 999, 999, Money(), dez, Money(), Money()); }},
        {"CartadeCorrecaoNFE", [&] { return DMClient->CartadeCorrecaoNFE(999, "texto"); }},
        {"CartadeCorrecaoNFESaida", [&] { return DMClient->CartadeCorrecaoNFESaida(999, "texto"); }},
        {"AlteraNCMProduto", [&] { return DMClient->AlteraNCMProduto("22030000", 999, 999); }},
        {"AtualizarMultaJurosDescontoPagamentoCheque_Devolvido",
         [&] { return DMClient->AtualizarMultaJurosDescontoPagamentoCheque_Devolvido(999, 1, Money(), Money(), Money(), dez, dia); }},
        {"AtualizarMultaJurosDescontoPagamento_Lanc_A_Pagar",
         [&] { return DMClient2->AtualizarMultaJurosDescontoPagamento_Lanc_A_Pagar(999, 1, Money(), Money(), Money(), Money(), dez, dia); }},
        {"AtualizarTotaisPagamento_Lanc_A_Receber",
         [&] { return DMClient2->AtualizarTotaisPagamento_Lanc_A_Receber(999, 1, Money(), Money(), Money(), Money(), dez, dia, Money()); }},
        {"AlterarCidadesRegiaoVendedor", [&] { return DMClient2->AlterarCidadesRegiaoVendedor(999, 1, 999, 999, 998); }},
        {"Aplica_Data_Ultima_Entrada_Estoque", [&] { return DMClient->Aplica_Data_Ultima_Entrada_Estoque(1, 999, dia); }},
        {"GravarSenhaEmpresaSMS", [&] { return DMClient2->GravarSenhaEmpresaSMS(999, "segredo"); }},
        {"GravarTotalJurosAntecipacao", [&] { return DMClient2->GravarTotalJurosAntecipacao(999, dez); }},
        {"TrocarTituloBanco_Lanc_A_Receber", [&] { return DMClient2->TrocarTituloBanco_Lanc_A_Receber(999, 1, 1, "123"); }},
        {"ConciliaChequeId_Banco_Conta_Extrato", [&] { return DMClient2->ConciliaChequeId_Banco_Conta_Extrato(999, QDateTime(dia, QTime(9, 0))); }},
        {"AlteraPrecoProduto", [&] { return DMClient->AlteraPrecoProduto(999, dez, dez, 0, "000", "1.102"); }},
        {"AtualizarEANKorvaProduto_RefFabricante", [&] { return DMClient->AtualizarEANKorvaProduto_RefFabricante("7890000000017", 999); }},
        {"ConciliaVencimentoExtrato", [&] { return DMClient2->ConciliaVencimentoExtrato(999, QDateTime(dia, QTime(9, 0))); }},
    };
    for (const auto& c : casos) {
        // Without this, a dialog shown by one routine would also be counted against those after
        // it.
        dialogs->clear();
        // EXPECT rather than ASSERT, so one wrong routine does not hide the results of the rest.
        EXPECT_FALSE(c.chama()) << c.rotina;
        // False alone proves little, since a statement that failed could return it too. The empty
        // dialog list is what tells "no such row" from an SQL error.
        EXPECT_TRUE(dialogs->shown.empty()) << c.rotina << ": " << dialogs->lastText().toStdString();
    }
}

}  // namespace
