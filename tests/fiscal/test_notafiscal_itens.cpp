// Writing and removing invoice items on the fixture database: one transaction for the item,
// its DIFAL row and the header totals; item numbering per note; the selected item removed
// with its audit row.
#include <stdexcept>

#include <QSqlError>
#include <QSqlQuery>

#include "data/TomaRegistro.h"
#include "fiscal/NotaFiscalItemGravacao.h"
#include "tests/fiscal/NotaFiscalFixture.h"

using namespace nota_teste;
namespace calc = NotaFiscalItemCalculo;
namespace grav = NotaFiscalItemGravacao;

namespace gravacao_itens_teste {

class NotaFiscalItensGravacao : public NotaFiscalTest {
protected:
    static Money m(const char* s) { return Money::parse(QString::fromLatin1(s)); }
    void SetUp() override
    {
        NotaFiscalTest::SetUp();
        tabelasDeProduto();
        for (int id : {1, 2}) produtoDeTeste(id);
        notaRow(10, "E", "E", QVariant(), kHoje, 50, "000000010", "0", "0");
    }

    calc::TItemNota item(const char* q, const char* u, const char* d = "0")
    {
        calc::TEntradaItem e;
        e.quantidade = m(q);
        e.unitario = m(u);
        e.descontoUnitario = m(d);
        e.total = calc::TotalItem(e.quantidade, e.unitario, e.descontoUnitario);
        e.aliquotaICMS = m("18");
        e.cst = QStringLiteral("000");
        e.ncm = QStringLiteral("95059000");
        e.cfop = QStringLiteral("1.102");
        e.regime = QStringLiteral("R");
        return calc::CalculaItem(e);
    }
    int grava(int produto, const calc::TItemNota& i, int idItem = 0, bool difal = false)
    {
        grav::TGravacaoItem g;
        g.idNota = 10;
        g.idItem = idItem;
        g.idProduto = produto;
        g.item = i;
        if (difal) {
            calc::TEntradaDifal e;
            e.base = i.base;
            e.aliquotaFCP = m("2");
            e.aliquotaInterna = m("18");
            e.aliquotaInterestadual = m("12");
            e.emissao = QDate(2019, 5, 2);
            g.difal = calc::CalculaDifal(e);
        }
        return grav::GravaItem(DMServer->Conexao(), g);
    }
    Money coluna(const char* sql, const QVariantList& v = {}) { return Money::parse(value(QString::fromLatin1(sql), v).toString()); }
};

}  // namespace gravacao_itens_teste

using gravacao_itens_teste::NotaFiscalItensGravacao;

TEST_F(NotaFiscalItensGravacao, ItemsAreNumberedPerNoteAndTheHeaderTotalsFollow)
{
    EXPECT_EQ(grav::ProximoIdItem(DMServer->Conexao(), 10), 1);
    EXPECT_EQ(grava(1, item("3", "10", "1")), 1);
    EXPECT_EQ(grava(2, item("1", "50")), 2);
    EXPECT_EQ(coluna("select VALOR_TOTAL from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 10 and ID = 1"), m("27"));
    EXPECT_EQ(coluna("select VALOR_DESCONTO from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 10 and ID = 1"), m("3"));
    EXPECT_EQ(coluna("select TAXA_DESCONTO from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 10 and ID = 1"), m("10"));
    // Subtotal adds the discount back: 27 + 3 + 50; the note total takes it off.
    EXPECT_EQ(coluna("select VALOR_TOTAL_PRODUTOS from NOTAFISCAL where ID = 10"), m("80"));
    EXPECT_EQ(coluna("select VALOR_TOTAL_NOTA from NOTAFISCAL where ID = 10"), m("77"));
    EXPECT_EQ(coluna("select VALOR_ICMS from NOTAFISCAL where ID = 10"), m("13.86"));
}

TEST_F(NotaFiscalItensGravacao, AUnitPriceKeepsItsDecimalsSoTheItemStillGivesItsTotal)
{
    // A supplier prices 1,2345 a unit: ten units are 12,345, stored as 12,35. Cut to 1,23 the
    // unit price would give 12,30, and the NF-e's product value (quantity times unit price)
    // would no longer be the note's total.
    calc::TItemNota i = item("10", "1.2345");
    i.precoCusto = m("0.8765");
    grava(1, i);
    EXPECT_EQ(coluna("select VALOR_UNITARIO from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 10 and ID = 1"), m("1.2345"));
    EXPECT_EQ(coluna("select PRECO_CUSTO from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 10 and ID = 1"), m("0.8765"));
    EXPECT_EQ(coluna("select VALOR_TOTAL from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 10 and ID = 1"), m("12.35"));
    EXPECT_EQ(coluna("select cast(QUANTIDADE * VALOR_UNITARIO as numeric(18,2)) from NOTAFISCAL_ITEM "
                     "where ID_NOTAFISCAL = 10 and ID = 1"),
              coluna("select VALOR_TOTAL_NOTA from NOTAFISCAL where ID = 10"));
}

// The header keeps its items' own discounts apart (DESCONTO_ITENS), and the note list shows them
// with the note's own: its products less its discounts plus its additions is its total. Items of
// 3 x 10.00 less 1.00 each and 1 x 50.00; the note's own discount of 2.00: products 80.00, the
// discounts 3.00 + 2.00, the total 75.00.
TEST_F(NotaFiscalItensGravacao, TheItemsDiscountsAreKeptOnTheHeaderAndTheListAddsUp)
{
    exec("update NOTAFISCAL set VALOR_DESCONTO = 2, DATA_EMISSAO = ? where ID = 10", {kHoje});
    grava(1, item("3", "10", "1"));
    grava(2, item("1", "50"));
    EXPECT_EQ(coluna("select DESCONTO_ITENS from NOTAFISCAL where ID = 10"), m("3"));
    EXPECT_EQ(coluna("select VALOR_TOTAL_PRODUTOS from NOTAFISCAL where ID = 10"), m("80"));
    EXPECT_EQ(coluna("select VALOR_TOTAL_NOTA from NOTAFISCAL where ID = 10"), m("75"));
    ASSERT_TRUE(DMClient->RelNotaFiscal(kHoje, kHoje, SqlFragment(" and N.ID = ?", {10}), "E", true))
        << dialogs->texts().join('|').toStdString();
    TClientDataSet& r = *DMClient->cdsNotaFiscalRel;
    ASSERT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r.FieldByName("xTotalDesconto").AsMoney(), m("5"));
    EXPECT_EQ(r.FieldByName("xValorTotalProdutos").AsMoney() - r.FieldByName("xTotalDesconto").AsMoney()
                  + r.FieldByName("xTotalAcrescimo").AsMoney(),
              r.FieldByName("xValorTotalNota").AsMoney());
}

TEST_F(NotaFiscalItensGravacao, ReducedBaseAndStOfEachItemAreWrittenAndTheHeaderCarriesTheirSums)
{
    const auto comST = [](const char* t, const char* o, const char* st, const char* reducao, const char* mva) {
        calc::TEntradaItem e;
        e.quantidade = m("1");
        e.unitario = m(t);
        e.total = m(t);
        e.outros = m(o);
        e.aliquotaICMS = m("18");
        e.aliquotaST = m(st);
        e.reducao = m(reducao);
        e.mvaST = m(mva);
        e.cst = QStringLiteral("010");
        e.ncm = QStringLiteral("95059000");
        e.cfop = QStringLiteral("5.401");
        e.regime = QStringLiteral("R");
        return calc::CalculaItem(e);
    };
    // 100 + 10 other at ST 50: base 110, ICMS 19.80, ST 55 - 19.80.
    grava(1, comST("100", "10", "50", "0", "0"));
    // 100 with 20 % off the base at ST 18 and margin 40: base 80, ICMS 14.40, ST base 140,
    // ST 25.20 - 14.40.
    grava(2, comST("100", "0", "18", "20", "40"));
    struct Coluna {
        const char* nome;
        const char *item1, *item2;
    };
    const Coluna colunas[] = {{"BASE_ICMS", "110", "80"},       {"VALOR_ICMS", "19.8", "14.4"},
                              {"RED_BASE_CALC_ICMS", "0", "20"}, {"TAXA_ICMS_ST", "50", "18"},
                              {"MVA_IVA", "0", "40"},            {"BASE_ICMS_ST", "110", "140"},
                              {"VALOR_ICMS_ST", "35.2", "10.8"}};
    for (const Coluna& c : colunas) {
        const QString sql = QStringLiteral("select %1 from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 10 and ID = ?").arg(c.nome);
        EXPECT_EQ(coluna(sql.toLatin1().constData(), {1}), m(c.item1)) << c.nome;
        EXPECT_EQ(coluna(sql.toLatin1().constData(), {2}), m(c.item2)) << c.nome;
    }
    EXPECT_EQ(coluna("select BASE_CALC_ICMS from NOTAFISCAL where ID = 10"), m("190"));
    EXPECT_EQ(coluna("select VALOR_ICMS from NOTAFISCAL where ID = 10"), m("34.2"));
    EXPECT_EQ(coluna("select BASE_CALC_ICMS_ST from NOTAFISCAL where ID = 10"), m("250"));
    EXPECT_EQ(coluna("select VALOR_ICMS_ST from NOTAFISCAL where ID = 10"), m("46"));
    // 200 of goods + 10 other expenses + 46 of ICMS-ST.
    EXPECT_EQ(coluna("select VALOR_TOTAL_NOTA from NOTAFISCAL where ID = 10"), m("256"));
}

// An import: goods of 100.00 with an import tax of 10 % (base 100.00, tax 10.00) and IPI 10 % on
// the goods and the tax (11.00). The note's import-tax base is the customs base of its items,
// 100.00, apart from its ICMS base 100 + 11 + 10 = 121.00.
TEST_F(NotaFiscalItensGravacao, TheHeaderImportBaseIsTheItemsCustomsBaseNotTheirIcmsBase)
{
    calc::TEntradaItem e;
    e.quantidade = m("1");
    e.unitario = m("100");
    e.total = m("100");
    e.aliquotaICMS = m("18");
    e.baseII = m("100");
    e.valorII = calc::ValorII(e.total, m("10"));
    e.taxaIPI = m("10");
    e.valorIPI = calc::ValorIPI(e.total, e.taxaIPI, m("10"), e.valorII);
    e.fornecedorExterior = true;
    e.cst = QStringLiteral("100");
    e.ncm = QStringLiteral("95059000");
    e.cfop = QStringLiteral("3.102");
    e.regime = QStringLiteral("R");
    grava(1, calc::CalculaItem(e));
    EXPECT_EQ(coluna("select VALOR_IPI from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 10 and ID = 1"), m("11"));
    EXPECT_EQ(coluna("select BASE_CALC_ICMS from NOTAFISCAL where ID = 10"), m("121"));
    EXPECT_EQ(coluna("select TOTAL_IMPOSTO_IMPORT from NOTAFISCAL where ID = 10"), m("10"));
    EXPECT_EQ(coluna("select TOTAL_BASE_IMPOSTO_IMPORT from NOTAFISCAL where ID = 10"), m("100"));
}

TEST_F(NotaFiscalItensGravacao, DifalRowIsWrittenAndRewrittenWhenTheItemIsAltered)
{
    const int id = grava(1, item("1", "1000"), 0, true);
    EXPECT_EQ(count("NOTAFISCAL_ITEM_DIFAL where IDNOTA = 10 and IDNOTAITEM = ?", {id}), 1);
    EXPECT_EQ(coluna("select ALIQUOTA_ICMS_PART from NOTAFISCAL_ITEM_DIFAL where IDNOTA = 10"), m("100"));
    EXPECT_EQ(coluna("select VALOR_ICMS_DEST from NOTAFISCAL_ITEM_DIFAL where IDNOTA = 10"), m("60"));
    EXPECT_EQ(coluna("select VALOR_FCP from NOTAFISCAL_ITEM_DIFAL where IDNOTA = 10"), m("20"));

    grava(1, item("2", "1000"), id, true);
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = 10"), 1);
    EXPECT_EQ(count("NOTAFISCAL_ITEM_DIFAL where IDNOTA = 10"), 1);
    EXPECT_EQ(coluna("select ICMS_BC from NOTAFISCAL_ITEM_DIFAL where IDNOTA = 10"), m("2000"));
    EXPECT_EQ(coluna("select VALOR_TOTAL_PRODUTOS from NOTAFISCAL where ID = 10"), m("2000"));
}

TEST_F(NotaFiscalItensGravacao, AFailureAfterTheDifalRowLeavesNoItemAndTheTotalsUnchanged)
{
    grava(1, item("1", "50"));
    grav::TGravacaoItem g;
    g.idNota = 10;
    g.idProduto = 2;
    g.item = item("1", "70");
    g.difal = calc::TDifalItem{};
    g.depoisDifal = [] { throw std::runtime_error("falha simulada"); };
    EXPECT_THROW(grav::GravaItem(DMServer->Conexao(), g), std::runtime_error);
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = 10"), 1);
    EXPECT_EQ(count("NOTAFISCAL_ITEM_DIFAL where IDNOTA = 10"), 0);
    EXPECT_EQ(coluna("select VALOR_TOTAL_PRODUTOS from NOTAFISCAL where ID = 10"), m("50"));
}

TEST_F(NotaFiscalItensGravacao, DeleteRemovesTheSelectedItemOfTwoOfTheSameProduct)
{
    grava(1, item("1", "10"), 0, true);
    const int segundo = grava(1, item("2", "10"), 0, true);
    const int antes = count("LOG");
    ASSERT_TRUE(grav::ExcluiItem(DMServer->Conexao(), 10, segundo, 1));
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = 10 and ID = 1"), 1);
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = 10"), 1);
    EXPECT_EQ(count("NOTAFISCAL_ITEM_DIFAL where IDNOTA = 10 and IDNOTAITEM = 1"), 1);
    EXPECT_EQ(count("NOTAFISCAL_ITEM_DIFAL where IDNOTA = 10"), 1);
    // The audit rows of the item and of its DIFAL row.
    EXPECT_EQ(count("LOG"), antes + 2);
    EXPECT_EQ(coluna("select VALOR_TOTAL_PRODUTOS from NOTAFISCAL where ID = 10"), m("10"));
    EXPECT_FALSE(grav::ExcluiItem(DMServer->Conexao(), 10, segundo, 1));
}

// Another station closes the note after this one's form read it open: the item written or removed
// as the form does it is refused with the changed-elsewhere words, and the note keeps its items
// and totals.
TEST_F(NotaFiscalItensGravacao, ANoteClosedAtAnotherStationGetsNoItemAndLosesNone)
{
    ASSERT_EQ(grava(1, item("1", "10")), 1);
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_item_nota");
    QSqlQuery q(outra);
    ASSERT_TRUE(q.exec("update NOTAFISCAL set STATUS_NOTA = 'V' where ID = 10")) << q.lastError().text().toStdString();
    const int logs = count("LOG");
    try {
        grava(2, item("1", "50"));
        ADD_FAILURE() << "an item was written into a closed note";
    } catch (const grav::ENotaFechada& e) {
        EXPECT_EQ(e.message(), TomaRegistro::TextoRegistroAlterado());
    }
    EXPECT_THROW(grav::ExcluiItem(DMServer->Conexao(), 10, 1, 1), grav::ENotaFechada);
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = 10"), 1);
    EXPECT_EQ(coluna("select VALOR_TOTAL_PRODUTOS from NOTAFISCAL where ID = 10"), m("10"));
    EXPECT_EQ(count("LOG"), logs);
}
