// The region prints of the region form and of the salesperson form: the variant
// dialog, the period dialog for the totals, and the layout each variant previews.
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include "ReportsFixture.h"
#include "platform/ClientDataSet.h"
#include "formparts/TRadioGroup.h"
#include "reports/uParamPeriodo.h"
#include "formparts/uParamRelDinamico.h"
#include "reports/uRelVendedor_Regiao.h"

namespace {

// Prints salesperson regions through scripted dialogs and compares the resulting documents. SetUp
// seeds two salespeople, their regions and two receipts, then installs a modal hook that answers
// the variant and period dialogs and collects each previewed document. A test sets `variante` and
// `confirmaPeriodo` before calling a static print method with `regioes`. The hook reads both
// members at the moment a dialog opens, so a test can change them between calls.
class RegionPrints : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the seeding would go on over a half-built fixture.
        if (HasFatalFailure()) return;
        Vendedor(1, "ANA LIMA", 3550308);
        Vendedor(2, "BRUNO COSTA", 3550308);
        Regiao(10, 1, "CAPITAL", {3550308});
        // Ana's second region separates the individual variants from those for all her regions,
        // and Bruno's region 20 shows up if the salesperson filter is lost.
        Regiao(11, 1, "INTERIOR", {3509502});
        Regiao(20, 2, "ABC", {3548708});
        Cliente(100, "CLIENTE SP", 3550308, 1);
        Cupom(1, 100, 1, QDate(2026, 3, 10), "100.00");
        // The April receipt separates the two forms: with March chosen the total is 100,00, over
        // all dates it is 140,00.
        Cupom(2, 100, 1, QDate(2026, 4, 10), "40.00");
        // The region form's current row: Ana's CAPITAL region.
        std::vector<TFieldDef> defs(3);
        defs[0].name = "ID";
        defs[1].name = "ID_EMPRESA";
        defs[2].name = "ID_VENDEDOR";
        for (auto& d : defs) d.type = TFieldType::ftInteger;
        // The values follow the order of `defs`: region 10, company 1, salesperson 1.
        regioes.LoadRows(defs, {{10, 1, 1}});
        dialogs->onShowModal = [this](QDialog* d) {
            if (auto* v = qobject_cast<TfParamRelDinamico*>(d)) {
                // The choices are recorded before the dialog is answered, so a cancelled run
                // leaves them for the test as well.
                variantes = v->rgTipoParam->Items();
                // A negative `variante` stands for the user pressing Cancel; any other value is
                // the index of the choice to confirm.
                if (variante < 0) { v->bbCancelar->click(); return 0; }
                v->rgTipoParam->SetItemIndex(variante);
                v->bbOK->click();
                return 1;
            }
            if (auto* p = qobject_cast<TfrmParamPeriodo*>(d)) {
                descricaoPeriodo = p->lblDescricao->text();
                if (!confirmaPeriodo) { p->close(); return 0; }
                p->dtpInicio->setDate(QDate(2026, 3, 1));
                p->dtpFim->setDate(QDate(2026, 3, 31));
                p->bbVisualizar->click();
                return 1;
            }
            if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) previews.push_back(p->document());
            return 1;
        };
    }
    TClientDataSet regioes;
    int variante = 0;
    bool confirmaPeriodo = true;
    QStringList variantes;
    QString descricaoPeriodo;
};

TEST_F(RegionPrints, EachVariantOfTheRegionFormPrintsItsRegionsAndLayout)
{
    struct Case { int variante; QStringList regioes; bool totais; };
    const Case cases[] = {
        {0, {"CAPITAL"}, false},
        {1, {"CAPITAL", "INTERIOR"}, false},   // every region of the row's salesperson, not Bruno's
        {2, {"CAPITAL"}, true},
        {3, {"CAPITAL", "INTERIOR"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variante);
        // Emptied for each variant, so that the count of one and `previews[0]` belong to the
        // current case.
        previews.clear();
        variante = c.variante;
        TfRelVendedor_Regiao::ImprimeRegioesCadastro(nullptr, &regioes);
        ASSERT_EQ(previews.size(), 1u);
        const ReportDocument& doc = previews[0];
        if (c.totais) {
            // The two layouts name their region field differently, so a preview made with the
            // wrong layout yields a list without the expected regions.
            EXPECT_EQ(TextsOf(doc, "RLDBNomeRegiao"), c.regioes);
            EXPECT_TRUE(doc.texts().contains("Relação de Região dos Vendedores - Período das Vendas de: 01/03/2026 até 31/03/2026"));
            EXPECT_EQ(TextsOf(doc, "rlSomaVendedor1"), QStringList{"100,00"});  // April's sale is outside
        } else {
            EXPECT_EQ(TextsOf(doc, "RLDBNomeRegiaoSimples"), c.regioes);
            EXPECT_TRUE(doc.texts().contains("Relação de Região dos Vendedores"));
        }
    }
    EXPECT_EQ(variantes, (QStringList{"Impressão da Região individual Vendedor(a)", "Impressão de Todas as Regiões Vendedor(a)",
                                      "Impressão de Totais por Região individual", "Impressão de Totais em Todas as Regiões"}));
    EXPECT_EQ(descricaoPeriodo, "Selecione o Período das Vendas!");
}

TEST_F(RegionPrints, CancellingTheVariantOrThePeriodPrintsNothingAndAnEmptyListSaysSo)
{
    variante = -1;
    TfRelVendedor_Regiao::ImprimeRegioesCadastro(nullptr, &regioes);
    variante = 2;
    // Variant 2 leads on to the period dialog, which is now closed without confirming; the first
    // call already stopped at the variant dialog.
    confirmaPeriodo = false;
    TfRelVendedor_Regiao::ImprimeRegioesCadastro(nullptr, &regioes);
    EXPECT_TRUE(previews.empty());

    TClientDataSet vazio;
    // Drops the texts of the two cancelled runs, so that `lastText` can only come from the empty
    // list.
    dialogs->clear();
    TfRelVendedor_Regiao::ImprimeRegioesCadastro(nullptr, &vazio);
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nNenhum registro a ser visuzalizado.");
    EXPECT_TRUE(previews.empty());
}

TEST_F(RegionPrints, SalespersonFormPrintsTheTotalsLayoutOverAllDatesWithItsTitleUnchanged)
{
    variante = 1;
    TfRelVendedor_Regiao::ImprimeRegioesVendedor(nullptr, &regioes);
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(variantes, (QStringList{"Impressão da Região individual Vendedor(a)", "Impressão de Todas as Regiões Vendedor(a)"}));
    EXPECT_EQ(TextsOf(previews[0], "RLLabel4"), QStringList{"Relação de Região dos Vendedores"});
    EXPECT_EQ(TextsOf(previews[0], "RLDBNomeRegiao"), (QStringList{"CAPITAL", "INTERIOR"}));
    // No period dialog limits this form: 100,00 of March and 40,00 of April make 140,00.
    EXPECT_EQ(TextsOf(previews[0], "rlSomaVendedor1"), QStringList{"140,00"});
}

// The totals count the region's sales and what is still owed. In March ANA's client bought 100,00;
// a receipt cancelled at the till (200,00), one whose invoice was cancelled (150,00), an exchange
// (120,00) and a receipt not closed (100,00) are no sales. Of the receivables, 50,00 was settled
// by 40,00 paid and 10,00 of discount (nothing owed) and 30,00 carries 2,00 of interest (32,00).
TEST_F(RegionPrints, TheTotalsCountOnlySalesAndTheBalanceTakesTheDiscountOff)
{
    // `condicao` is a whole SQL assignment, pasted unquoted into the update below.
    const struct { int id; const char* valor; const char* condicao; } outros[] = {
        {3, "200.00", "PDV_CANCELADO = 'S'"},
        {4, "150.00", "NFE_SITUACAO = 'C'"},
        {5, "120.00", "TIPO_OPERACAO = 'T'"},
        {6, "100.00", "VALIDADO = 'N'"},
    };
    for (const auto& o : outros) {
        Cupom(o.id, 100, 1, QDate(2026, 3, 12), QString::fromLatin1(o.valor));
        // The receipt is stored first and then changed in one column, so each of the four tries
        // one reason for not counting.
        Exec(QStringLiteral("update CUPOMFISCAL set %1 where IDCUPOM = %2").arg(QLatin1String(o.condicao)).arg(o.id));
    }
    Receber(1, 100, 1, QDate(2026, 3, 20), "50.00", "40.00");
    Exec("update LANCAMENTO_A_RECEBER set TOTAL_DESCONTO = 10 where ID = 1");
    Receber(2, 100, 1, QDate(2026, 3, 25), "30.00");
    Exec("update LANCAMENTO_A_RECEBER set TOTAL_JUROS = 2 where ID = 2");
    variante = 2;
    TfRelVendedor_Regiao::ImprimeRegioesCadastro(nullptr, &regioes);
    ASSERT_EQ(previews.size(), 1u);
    const ReportDocument& doc = previews[0];
    EXPECT_EQ(TextsOf(doc, "RLDBTOTALVENDA"), QStringList{"100,00"});
    // The receivables add up at face value, 50,00 + 30,00; discount and interest touch only the
    // balance.
    EXPECT_EQ(TextsOf(doc, "RLDBTOTALARECEBER"), QStringList{"80,00"});
    EXPECT_EQ(TextsOf(doc, "RLDBTOTALRECEBIDO"), QStringList{"40,00"});
    // The first receivable leaves 50 - 40 - 10 = 0 and the second 30 + 2 = 32, which gives 32,00.
    EXPECT_EQ(TextsOf(doc, "RLDBSALDORECEBER"), QStringList{"32,00"});
    for (const char* rodape : {"rlSomaRegiao", "rlSomaVendedor"}) {
        SCOPED_TRACE(rodape);
        QStringList somas;
        // The footer fields carry the suffixes 1 to 4 in the order sold, receivable, received,
        // balance. With a single region printed, the region and salesperson footers must both
        // repeat the detail row.
        for (int i = 1; i <= 4; ++i) somas << TextsOf(doc, QString::fromLatin1(rodape) + QString::number(i));
        EXPECT_EQ(somas, (QStringList{"100,00", "80,00", "40,00", "32,00"}));
    }
}

}  // namespace
