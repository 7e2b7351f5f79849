// The lot prints as the lot tab opens them, with the lots switch on: a development whose list
// runs block A, block B and block A again, lots sold, transferred after a sold and after an
// available lot, available and reserved, and the development's picture.
#include <QBuffer>
#include <QImage>

#include "data/lots/uDMLoteamentoClient.h"
#include "platform/Exceptions.h"
#include "platform/report/ReportPreview.h"
#include "reports/RelLotesImpressao.h"
#include "formparts/TRadioGroup.h"
#include "data/reports/uDMRelClient.h"
#include "formparts/uFormBaseRelatorio.h"
#include "platform/report/Report.h"
#include "formparts/uParamRelDinamico.h"
#include "reports/uRelLotesAnalise.h"
#include "tests/lots/LotesFixture.h"

using namespace lotes_teste;

namespace {

// Drives the lot printing of rel_lotes through its real dialogs and checks the documents that
// reach the preview. SetUp stores five lots, opens them as the current list and installs a
// modal-dialog hook. Imprime chooses a variant and starts a print, the hook answers the variant
// dialog and keeps each previewed document, and Textos reads the printed values back by control
// name. The list, its cursor and the stored documents are shared state, so a test that needs other
// lots must select them before it calls Imprime.
class LotesRel : public LotesTest {
protected:
    void SetUp() override
    {
        LotesTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the inserts below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        // Amounts run value, down payment, financed part, then number of instalments and
        // commission rate. This lot gives an instalment of 40.000 / 40 = 1.000,00 and a commission
        // of 5 % of 50.000 = 2.500,00.
        lote(1, 1, kAna, "V", "50000.00", "10000.00", "40000.00", 40, "5.00", 1, "A");
        lote(1, 2, kBruno, "T", "20000.00", "5000.00", "15000.00", 30, "5.00", 2, "A");
        lote(1, 3, kCarla, "D", "30000.00", "0", "30000.00", 60, "5.00", 1, "B");
        lote(1, 4, kAna, "T", "10000.00", "1000.00", "9000.00", 9, "5.00", 2, "B");
        lote(1, 5, kBruno, "R", "40000.00", "4000.00", "36000.00", 36, "5.00", 3, "A");
        QImage foto(40, 20, QImage::Format_RGB32);
        foto.fill(Qt::blue);
        QByteArray png;
        // The buffer writes straight into png, so the array holds the encoded picture once save
        // returns and can be bound as the FOTO parameter.
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        foto.save(&b, "PNG");
        exec("update LT_EMPREENDIMENTO set FOTO = ? where ID = 1 and ID_EMPRESA = 1", {png});
        // Ordering by lot ID before block keeps the blocks in the sequence A, A, B, B, A. Sorting
        // by block first would join the two runs of A and the group checks would lose their case.
        ASSERT_TRUE(m().SelecionarConsulta_LT_Lotes(SqlFragment(" and L.ID_EMPRESA=? Order By  E.ID,L.ID,L.QUADRA,L.LOTE_NUM", {1})));
        // Both dialogs of one print pass through here: first the variant choice, then the preview.
        // Returning 1, the value of QDialog::Accepted, reports each as accepted.
        dialogs->onShowModal = [this](QDialog* d) {
            if (auto* v = qobject_cast<TfParamRelDinamico*>(d)) {
                // The offered captions are copied before the choice is made, so a test can check
                // which variants this caller was given.
                variantes = v->rgTipoParam->Items();
                v->rgTipoParam->SetItemIndex(escolha);
                v->bbOKClick();
            }
            // The vector holds ReportDocument by value, so the copy outlives the preview window.
            if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) previews.push_back(p->document());
            return 1;
        };
    }
    void TearDown() override
    {
        // The report data modules are released while the base fixture is still standing; the base
        // tears down last.
        FreeReportDataModules();
        LotesTest::TearDown();
    }
    // The totals of the tab, deliberately not those of the list: the reports print what they are given.
    static rel_lotes::TTotaisLotes Totais()
    {
        rel_lotes::TTotaisLotes t;
        t.quantidade = 7;
        t.vendidos = 2;
        t.total = M("123456.78");
        t.totalVendido = M("23456.78");
        return t;
    }
    // Returns the document only if this call added exactly one preview; none or several give null.
    // The pointer goes into the previews vector, so a later call may reallocate it away: finish
    // with one document before printing the next.
    const ReportDocument* Imprime(int variante, bool cliente = true)
    {
        escolha = variante;
        const size_t antes = previews.size();
        rel_lotes::ImprimirListaLotes(nullptr, Totais(), cliente);
        return previews.size() == antes + 1 ? &previews.back() : nullptr;
    }
    // Lists the texts of every item printed from one control, in the order itemsOf gives them, so
    // a repeated band yields one entry per repetition.
    static QStringList Textos(const ReportDocument& doc, const QString& controle)
    {
        QStringList l;
        for (const ReportItem* it : doc.itemsOf(controle)) l << it->text;
        return l;
    }

    int escolha = 0;
    QStringList variantes;
    std::vector<ReportDocument> previews;
};

TEST_F(LotesRel, TheAnalysisGroupsBlocksInListOrderWithTheirSumsAndTheGrandSums)
{
    const ReportDocument* doc = Imprime(rel_lotes::kAnalise);
    ASSERT_TRUE(doc) << dialogs->texts().join(" | ").toStdString();
    // With cliente true three variants are offered; the listing test below gets only two with
    // false.
    EXPECT_EQ(variantes, (QStringList{"Impressão - Simples conferencia", "Impressão - Análise Administrativa",
                                      "Impressão - Análise Administrativa \"Valores\""}));
    EXPECT_EQ(Textos(*doc, "RLDBQUADRA"), (QStringList{"Quadra : A", "Quadra : B", "Quadra : A"}));
    // Each run of a block is summed by itself: 50.000 + 20.000 for the first A, 30.000 + 10.000
    // for B, and the reserved 40.000 for the second A.
    EXPECT_EQ(Textos(*doc, "rlSomaQuadra_xValor_Lote"), (QStringList{"70.000,00", "40.000,00", "40.000,00"}));
    EXPECT_EQ(Textos(*doc, "rlSomaQuadra_xValor_Entrada"), (QStringList{"15.000,00", "1.000,00", "4.000,00"}));
    EXPECT_EQ(Textos(*doc, "rlSomaQuadra_xValor_Parcela"), (QStringList{"1.500,00", "1.500,00", "1.000,00"}));
    // Only the sold lot brings commission. The transferred lot of the same block would add 5 % of
    // 20.000 = 1.000,00 if it counted.
    EXPECT_EQ(Textos(*doc, "rlSomaQuadra_xComissaoPaga"), (QStringList{"2.500,00", "0,00", "0,00"}));
    EXPECT_EQ(Textos(*doc, "rlTotalGeral_xValor_Entrada"), QStringList{"20.000,00"});
    EXPECT_EQ(Textos(*doc, "rlTotalGeral_xValor_Parcela"), QStringList{"4.000,00"});
    EXPECT_EQ(Textos(*doc, "rlTotalGeral_xValor_Financiado"), QStringList{"130.000,00"});
    EXPECT_EQ(Textos(*doc, "rlTotalGeral_xComissaoPaga"), QStringList{"2.500,00"});
    // The tab's numbers, not recounted.
    EXPECT_EQ(Textos(*doc, "rlQuantidadeDisp"), QStringList{"7"});
    // Derived from the totals passed in: 7 lots less 2 sold leaves 5, and below 123.456,78 less
    // 23.456,78 leaves 100.000,00.
    EXPECT_EQ(Textos(*doc, "rlQuantidadeAVenderDisp"), QStringList{"5"});
    EXPECT_EQ(Textos(*doc, "rlTotalCustoDisp"), QStringList{"R$ 123.456,78"});
    EXPECT_EQ(Textos(*doc, "rlTotaCustoAVenderDisp"), QStringList{"R$ 100.000,00"});
    EXPECT_EQ(Textos(*doc, "RLDBNOMEEMPREEND").value(0), QStringLiteral("JARDIM UM"));
    EXPECT_TRUE(Textos(*doc, "rlSiteEmail").value(0).contains(" Fone:"));
    const ReportItem* foto = doc->pages[0].findControl("RLDBFOTO");
    // Must be fatal, since the next line dereferences the item.
    ASSERT_TRUE(foto);
    EXPECT_EQ(foto->image.size(), QSize(40, 20));

    // The list's own totals, as a tab computes them.
    const rel_lotes::TTotaisLotes t = rel_lotes::TTotaisLotes::DaLista(*m().cdsConsulta_LT_Lote);
    EXPECT_EQ(t.quantidade, 5);
    // Only status V counts as sold here; the two transferred lots do not. The value still to sell
    // is therefore 150.000 less 50.000.
    EXPECT_EQ(t.vendidos, 1);
    EXPECT_EQ(t.total, M("150000"));
    EXPECT_EQ(t.totalAVender(), M("100000"));

    // The direct-mail list of the lot buyers: each buyer once.
    ASSERT_TRUE(RelClient().SelecionaClientes_MalaDireta_VendasLotes(SqlFragment(" and C.ID_EMPRESA = ? Order by C.ID ", {1})));
    // Ana and Bruno have two lots each, so a row per lot would repeat their names. The order by
    // client ID fixes the sequence compared below.
    QStringList compradores;
    TClientDataSet& c = *RelClient().cdsAniversarioCliente;
    for (c.First(); !c.Eof(); c.Next()) compradores << c.FieldByName("NOME").AsString();
    EXPECT_EQ(compradores, (QStringList{"ANA", "BRUNO", "CARLA"}));
}

// Thirds: each line prints its instalment and commission to the cent, and a block's and the
// grand sums are the sums of the printed lines (3 × 3.333,33 and 3 × 833,33), never a cent more.
TEST_F(LotesRel, TheSumsOfTheAnalysisAreTheSumsOfItsPrintedLines)
{
    // The unrounded commission is 33.333,33 × 2,5 % = 833,33325. Three of those added before
    // rounding would print 2.500,00, and three raw thirds of 10.000 would print 10.000,00, which
    // is how this data tells the two ways of summing apart.
    for (int id = 7; id <= 9; ++id) lote(12, id, kCarla, "V", "33333.33", "0", "10000.00", 3, "2.50", id, "C");
    // The question marks are filled in order, company 1 and then development 12, so the five lots
    // of SetUp stay out of the sums.
    ASSERT_TRUE(m().SelecionarConsulta_LT_Lotes(
        SqlFragment(" and L.ID_EMPRESA=? and E.ID = ? Order By  E.ID,L.ID,L.QUADRA,L.LOTE_NUM", {1, 12})));
    const ReportDocument* doc = Imprime(rel_lotes::kAnalise);
    ASSERT_TRUE(doc) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(Textos(*doc, "RLDBxValor_Parcela"), (QStringList{"3.333,33", "3.333,33", "3.333,33"}));
    EXPECT_EQ(Textos(*doc, "RLDBxComissaoPaga"), (QStringList{"833,33", "833,33", "833,33"}));
    EXPECT_EQ(Textos(*doc, "rlSomaQuadra_xValor_Parcela"), QStringList{"9.999,99"});
    EXPECT_EQ(Textos(*doc, "rlSomaQuadra_xComissaoPaga"), QStringList{"2.499,99"});
    EXPECT_EQ(Textos(*doc, "rlTotalGeral_xValor_Parcela"), QStringList{"9.999,99"});
    EXPECT_EQ(Textos(*doc, "rlTotalGeral_xComissaoPaga"), QStringList{"2.499,99"});
}

TEST_F(LotesRel, TheAnalysisShowsThePictureOfTheCurrentLotsDevelopment)
{
    lote(12, 7, kCarla, "D", "25000.00", "0", "25000.00", 10, "5.00", 1, "C");
    ASSERT_TRUE(m().SelecionarConsulta_LT_Lotes(SqlFragment(" and L.ID_EMPRESA=? Order By  E.ID,L.ID,L.QUADRA,L.LOTE_NUM", {1})));
    // The cursor must stand on the lot of development 12 before printing, because the picture
    // follows the current record and not the first one.
    ASSERT_TRUE(m().cdsConsulta_LT_Lote->Locate("ID_EMPREENDIMENTO;ID", {12, 7}));
    const ReportDocument* doc = Imprime(rel_lotes::kAnalise);
    ASSERT_TRUE(doc);
    // Development 12 has no picture: none, though the list starts in development 1.
    EXPECT_EQ(doc->pages[0].findControl("RLDBFOTO"), nullptr);
    // The whole list still prints: groups A, B and A of development 1, then C of development 12.
    EXPECT_EQ(Textos(*doc, "RLDBQUADRA").size(), 4);
}

TEST_F(LotesRel, StatusColoursAndTheTransferredLotTakesThePreviousLinesColour)
{
    const QColor navy(0, 0, 128), verde(0, 128, 0), vermelho(255, 0, 0);
    for (int variante : {int(rel_lotes::kAnalise), int(rel_lotes::kAnaliseValores)}) {
        SCOPED_TRACE(variante);
        const ReportDocument* doc = Imprime(variante);
        ASSERT_TRUE(doc);
        std::vector<QColor> cores;
        for (const ReportItem* it : doc->itemsOf("RLDBLOTE_NUM")) cores.push_back(it->color);
        // One colour per lot in list order: sold is navy, available green, reserved red. The two
        // transferred lots have no colour of their own and repeat navy and green from the line
        // above.
        EXPECT_EQ(cores, (std::vector<QColor>{navy, navy, verde, verde, vermelho}));
        // The client's name is coloured only in the first layout.
        const auto clientes = doc->itemsOf("RLDBNOMECLIENTE");
        ASSERT_EQ(clientes.size(), 5u);
        // Index 2 is the available lot, so its client name is green in one layout and plain black
        // in the other.
        EXPECT_EQ(clientes[2]->color, variante == rel_lotes::kAnalise ? verde : QColor(Qt::black));
    }
    // A status outside the known ones gives black or an invalid colour, depending on the second
    // argument.
    EXPECT_EQ(TfRelLotesAnalise::CorStatus("E", true), QColor(Qt::black));
    EXPECT_FALSE(TfRelLotesAnalise::CorStatus("E", false).isValid());
}

TEST_F(LotesRel, TheValuesLayoutShowsOnlyTheTotalCountAndValue)
{
    const ReportDocument* doc = Imprime(rel_lotes::kAnaliseValores);
    ASSERT_TRUE(doc);
    EXPECT_EQ(Textos(*doc, "rlQuantidadeDispValores"), QStringList{"7"});
    EXPECT_EQ(Textos(*doc, "rlTotalCustoDispValores"), QStringList{"R$ 123.456,78"});
    // Hidden controls must leave no item at all in the document, not merely an empty text.
    for (const char* oculto : {"rlQuantidadeVendidaDispValores", "rlQuantidadeAVenderDispValores", "rlTotalCustoVendidoDispValores",
                               "rlTotaCustoAVenderDispValores", "rlQtdVendido", "rlQtdDisponivel", "rlTotalCustoVendido",
                               "rlTotalCustoDisponivel"})
        EXPECT_TRUE(doc->itemsOf(oculto).empty()) << oculto;
    EXPECT_EQ(Textos(*doc, "rlSomaQuadra_xValor_Lote"), (QStringList{"70.000,00", "40.000,00", "40.000,00"}));
    EXPECT_EQ(Textos(*doc, "rlTotalGeral_xValor_Entrada"), QStringList{"20.000,00"});
    EXPECT_FALSE(Textos(*doc, "rlValoresAte").isEmpty());
}

TEST_F(LotesRel, TheListingTheSalespersonVariantsAndAnEmptyList)
{
    const ReportDocument* doc = Imprime(rel_lotes::kConferencia, false);
    ASSERT_TRUE(doc);
    EXPECT_EQ(variantes, (QStringList{"Impressão - Simples conferencia", "Impressão - Análise Administrativa"}));
    EXPECT_EQ(Textos(*doc, "RLDBNOMEEMPREEND").value(0), QStringLiteral("Empreendimento : JARDIM UM"));
    // The listing has no block groups: the block letter is repeated on each lot's line, without
    // the "Quadra : " prefix of the analysis.
    EXPECT_EQ(Textos(*doc, "RLDBQUADRA"), (QStringList{"A", "A", "B", "B", "A"}));
    EXPECT_EQ(Textos(*doc, "RLDBVALOR_LOTE").value(0), QStringLiteral("50.000,00"));
    EXPECT_EQ(Textos(*doc, "RLDBxStatus"), (QStringList{"Vendido", "Transferido", "Disponível", "Transferido", "Reservado"}));
    EXPECT_EQ(Textos(*doc, "rlQuantidade"), QStringList{"7"});
    EXPECT_EQ(Textos(*doc, "rlQuantidadeVendida"), QStringList{"2"});
    EXPECT_EQ(Textos(*doc, "rlTotalCustoVendido"), QStringList{"R$ 23.456,78"});

    // The client form stops on an empty list before offering anything.
    ASSERT_FALSE(m().SelecionarConsulta_LT_Lotes(SqlFragment(" and L.ID_EMPRESA=? ", {99})));
    // Emptied so that only a variant dialog opened by the next call could fill it again; company
    // 99 has no lots.
    variantes.clear();
    EXPECT_THROW(rel_lotes::ImprimirListaLotes(nullptr, Totais(), true), EAbort);
    EXPECT_TRUE(dialogs->sawText("Atenção...\nNenhum registro a ser visualizado."));
    EXPECT_TRUE(variantes.isEmpty());
}

}  // namespace

namespace {

// The boxes of the builders' columns: a right-aligned figure ends 10 px before the text of the
// column that follows it, captions and values alike.
TEST_F(LotesRel, ARightAlignedFigureEndsWellBeforeTheNextColumnsText)
{
    // Measures the gap between two named controls of a band. A missing control records a failure
    // and returns 0, which also fails the minimum of 10, so a renamed control cannot pass
    // unnoticed.
    auto folga = [](const ReportBand& b, const QString& figura, const QString& texto) {
        const ReportControl* f = nullptr;
        const ReportControl* t = nullptr;
        for (const auto& c : b.controls) {
            if (c->name == figura) f = c.get();
            if (c->name == texto) t = c.get();
        }
        EXPECT_TRUE(f && t) << figura.toStdString() << " / " << texto.toStdString();
        return f && t ? t->rect.left() - f->rect.right() : 0.0;
    };
    {
        Report r;
        ReportBand& cab = r.addBand(QStringLiteral("cab"), BandKind::ColumnHeader, 30);
        ReportBand& det = r.addBand(QStringLiteral("det"), BandKind::Detail, 15);
        // The last flag right-aligns the figure; the client column leaves it at its default. Value
        // controls are named after their field, captions by their position from 1.
        rel_lotes::Colunas(cab, 0, det,
                           {{QStringLiteral("Valor do Lote"), QString(), QStringLiteral("xValor_Lote"), 80, true},
                            {QStringLiteral("Cliente"), QString(), QStringLiteral("NOMECLIENTE"), 150}});
        EXPECT_GE(folga(det, "RLDBxValor_Lote", "RLDBNOMECLIENTE"), 10);
        EXPECT_GE(folga(cab, "rlCapLote1", "rlCapLote2"), 10);
    }
    {
        Report r;
        TfFormBaseRelatorio rel;
        rel.AddColunas(r, QStringLiteral("X"),
                       {{QStringLiteral("Valor"), QStringLiteral("VALOR"), 80, QStringLiteral("#,##0.00"), Qt::AlignRight},
                        {QStringLiteral("Fornecedor"), QStringLiteral("NOMEFANTASIA"), 150}});
        // AddColunas leaves the detail band last and its caption band just before it, hence the
        // two positions read from the end. The "X" passed in becomes part of the control names.
        EXPECT_GE(folga(*r.bands.back(), "RLDBXVALOR", "RLDBXNOMEFANTASIA"), 10);
        EXPECT_GE(folga(*r.bands[r.bands.size() - 2], "rlColX1", "rlColX2"), 10);
    }
}

}  // namespace
