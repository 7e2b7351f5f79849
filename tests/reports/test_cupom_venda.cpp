// The sales receipt reports in their sixteen variants over two months of receipts: three sales
// (the 1st of March a Sunday, the 5th of March and the 5th of April), an exchange, an open
// receipt and one cancelled at the point of sale; two salespeople, the first with two regions;
// items in two sectors and their sub-sectors, one product whose sub-sector does not exist (its
// items count all the same, under "Sem SubSetor").
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ReportsFixture.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "reports/RelCupomLayouts.h"
#include "formparts/TRadioGroup.h"
#include "formparts/uFormBaseParamRelatorio.h"
#include "reports/uParamRelCupomVenda.h"
#include "reports/uRelCupomResumidoPeriodo.h"
#include "reports/uRelCupomResumoVendedor.h"
#include "reports/uRelCupomResumoVendedorFPagto.h"
#include "data/ConfiguracoesGerais.h"
#include "formparts/uConsultaSetorSubSetor.h"

namespace {

using V = TfParamRelCupomVenda;

// Test fixture in which the tests set the form's controls, ask for a variant through Visualiza and
// read the printed texts back by control name. The receipts are small enough to sum by hand, and
// the comments in the tests do so. A test that adds a receipt takes ids from 7 upwards, because
// receipts 1 to 6 and items 1 to 7 are taken by SetUp.
class CupomVenda : public ReportsTest {
protected:
    // The order matters: lookup rows first, then salespeople, regions, clients and products, then
    // the receipts that refer to them, then the stock, and the form last. Tests that add sales
    // later repeat the stock step themselves.
    void SetUp() override
    {
        ReportsTest::SetUp();
        // A fatal assertion inside the base SetUp only leaves that function, so without this check
        // the inserts below would run against a fixture that failed to start.
        if (HasFatalFailure()) return;
        // The clock stands at 30 April 2026 before the form is created, so results cannot depend
        // on the day the tests run. TearDown takes the fixed time away again.
        Clock::SetFixed(QDateTime(QDate(2026, 4, 30), QTime(9, 30)));
        // UPDATE OR INSERT ... MATCHING overwrites a row that already has the id, while the plain
        // INSERTs need their ids to be free. The COMISSAO rates matter later: payment types 1 and
        // 2 carry 2 and 1 %, forms of payment 900 and 901 carry 3 and 0 %, and the commission
        // layouts are checked against them. No sub-sector 99 is created, which is what product 4
        // relies on.
        for (const char* s :
             {"UPDATE OR INSERT INTO CFOP (ID, TIPO, DESCRICAOLONGA) VALUES ('5.102', 'D', 'Venda') MATCHING (ID)",
              "UPDATE OR INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, DT_ALT) "
              "VALUES (1, 1, 'OPERADOR', 'OPERADOR', 'x', CURRENT_DATE) MATCHING (PKIDUSUARIO)",
              "UPDATE OR INSERT INTO ICMS (ID, PORCICMS) VALUES (900, 18) MATCHING (ID)",
              "UPDATE OR INSERT INTO UNIDADEMEDIDA (ID, DESCRICAO) VALUES (900, 'UN') MATCHING (ID)",
              "UPDATE OR INSERT INTO PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) VALUES (900, '95059000', 'Festa') MATCHING (ID)",
              "UPDATE OR INSERT INTO PRODUTO_MARCA (ID, DESCRICAO) VALUES (900, 'Marca') MATCHING (ID)",
              "UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (1, 'VAREJO') MATCHING (ID)",
              "UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (2, 'VIP') MATCHING (ID)",
              "UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, COMISSAO) VALUES (1, 'DINHEIRO', 'S', 2) MATCHING (ID)",
              "UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, COMISSAO) VALUES (2, 'PIX', 'S', 1) MATCHING (ID)",
              "INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, ID_FORMAPAGAMENTO_GRUPO, TODOS_TIPOPAGAMENTO, DATA_ALT, COMISSAO, ATIVO) VALUES (900, 1, 'A VISTA', 0, 'S', CURRENT_DATE, 3, 'S')",
              "INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, ID_FORMAPAGAMENTO_GRUPO, TODOS_TIPOPAGAMENTO, DATA_ALT, COMISSAO, ATIVO) VALUES (901, 1, 'PRAZO', 0, 'S', CURRENT_DATE, 0, 'S')",
              "UPDATE OR INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO) VALUES (5, 'BEBIDAS') MATCHING (IDSETOR)",
              "UPDATE OR INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO) VALUES (6, 'DOCES') MATCHING (IDSETOR)",
              "INSERT INTO PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) VALUES (51, 5, 'REFRIGERANTES')",
              "INSERT INTO PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) VALUES (52, 5, 'SUCOS')",
              "INSERT INTO PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) VALUES (61, 6, 'BOMBONS')"})
            Exec(QString::fromUtf8(s));
        Vendedor(1, "ANA LIMA", 3550308);
        Vendedor(2, "BRUNO COSTA", 3550308);
        // Ana covers two regions so that a query joining salespeople to regions would show itself
        // by doubling her sales: 38.50 of drinks would become 77.00.
        Regiao(10, 1, "CAPITAL", {3550308});
        Regiao(11, 1, "NORTE", {3509502});  // Ana's second region
        // Bruno's region lists another municipality than that of client 101, to whom he sells.
        // Receipt 2 is nevertheless found under "ABC" together with "Campinas", so the region
        // filter follows the salesperson and the municipality filter the client.
        Regiao(20, 2, "ABC", {3548708});
        Cliente(100, "CLIENTE SP", 3550308, 1);
        Cliente(101, "CLIENTE CAMPINAS", 3509502, 2);
        // Client 101 becomes VIP here, which lets the client type filter tell receipt 2 from
        // receipts 1 and 3 of client 100.
        Exec("UPDATE CLIENTE SET ID_CLIENTETIPO = 2 WHERE ID = 101");
        // The last argument is the stored MARK_UP, 50 here, and it is deliberately not what the
        // prices give: (10 - 4) / 4 is 150 %. The range filter of the form works on the stored
        // value and the xMarkup field on the computed one, so the two cannot be mistaken for each
        // other in a test.
        Produto(1, "7890001", "COCA", "4", "10", 5, 51, "50");
        Produto(2, "7890002", "SUCO", "2", "6", 5, 52, "20");
        // A cost of 0 is the division edge case: margin and markup of this product's items must
        // come out as 0.
        Produto(3, "7890003", "BOMBOM", "0", "2", 6, 61, "0");
        Produto(4, "7890004", "SEM SUB", "3", "10", 6, 99, "0");  // no such sub-sector
        // Sunday the 1st: 3 x 10 with 5 % off (28.50) and 5 x 2 at no cost; freight 5: 40 - 1.50 + 5.
        Venda(1, 100, 1, 900, QDate(2026, 3, 1), "10:15:00", "40", "0", "43.50", ", TOTAL_FRETE, DESCONTO_NO_ITEM", ", 5, 1.50");
        // The discount is given twice, as the 5 % rate and as its amount: 3 x 10 = 30, of which 5
        // % is 1.50. The two must agree with each other and with the DESCONTO_NO_ITEM of the
        // receipt, because different reports read different ones of them.
        Item(1, 1, 1, "3", "10", "4", "5", "0", "1.50");
        // 5 x 2 = 10 brings the items to 28.50 + 10 = 38.50, and the freight of 5 makes the 43.50
        // paid below.
        Item(1, 2, 3, "5", "2", "0", "0", "0", "0");
        Pagamento(1, 1, 1, "43.50");
        // Thursday the 5th: generated XML not sent.
        Venda(2, 101, 2, 901, QDate(2026, 3, 5), "14:30:00", "22", "2", "20", ", XMLNFEGERADO, XMLNFEENVIADO", ", 'S', 'N'");
        Item(2, 3, 2, "2", "6", "2", "0", "0", "0");
        // 2 x 6 and 1 x 10 make the gross 22. The discount of 2 belongs to the receipt and not to
        // its items, so sums over items show 22 where sums over receipts show 20.
        Item(2, 4, 4, "1", "10", "3", "0", "0", "0");
        Pagamento(2, 2, 2, "20");
        // Sunday the 5th of April: authorised.
        Venda(3, 100, 1, 900, QDate(2026, 4, 5), "10:40:00", "10", "0", "10", ", XMLNFEGERADO, XMLNFEENVIADO, NFE_SITUACAO",
              ", 'S', 'S', 'A'");
        Item(3, 5, 1, "1", "10", "4", "0", "0", "0");
        Pagamento(3, 3, 1, "10");
        // Never shown by default: an exchange, an open receipt, one cancelled at the point of sale.
        Venda(4, 100, 1, 900, QDate(2026, 3, 10), "11:00:00", "999", "0", "999", ", TIPO_OPERACAO", ", 'T'");
        // 9 x 111 = 999, an amount that no wanted sale comes near, so a leak of the exchange into
        // a report is easy to spot.
        Item(4, 6, 1, "9", "111", "4", "0", "0", "0");
        Pagamento(4, 4, 1, "999");
        Venda(5, 100, 1, 900, QDate(2026, 3, 12), "11:00:00", "77", "0", "77", ", VALIDADO", ", 'N'");
        // The open receipt has a payment but no items. It can therefore appear in listings of
        // receipts and never adds a row to a listing of items.
        Pagamento(5, 5, 1, "77");
        Venda(6, 101, 2, 900, QDate(2026, 3, 13), "16:00:00", "55", "0", "55", ", PDV_CANCELADO", ", 'S'");
        // The cancelled receipt's item is of sector 5, so a sector sum that does not leave
        // cancelled receipts out grows by 55.
        Item(6, 7, 2, "1", "55", "2", "0", "0", "0");
        Pagamento(6, 6, 2, "55");
        // The stock typed is what the sales and the exchange left.
        db->Exec(korva::test::EstoqueDepoisDosDocumentos());

        // Created only when the rows are in place, so whatever the form reads while it opens
        // already finds them.
        f = std::make_unique<TfParamRelCupomVenda>();
        f->EsperaVelarimMs = 0;
        // The form is really shown because the tests ask isVisible() of its controls, and Qt
        // answers false for a child of a window that is hidden.
        f->show();
        // March and April hold the dates of all six receipts, so what is missing from a default
        // report is missing because of its state and not because of its date.
        f->dtpInicio->setDate(QDate(2026, 3, 1));
        f->dtpFim->setDate(QDate(2026, 4, 30));
        CapturaPreview();
    }
    // Undoes SetUp in reverse: the form is destroyed while the base fixture still stands, and the
    // base TearDown runs last.
    void TearDown() override
    {
        f.reset();
        // The export hook is shared by the whole program, and a test may have put a lambda there
        // that refers to one of its local variables. It is emptied here so that no later export
        // calls into a variable that no longer exists.
        GradeExportacaoOffice() = nullptr;
        Clock::SetFixed(QDateTime());
        ReportsTest::TearDown();
    }
    // Writes the product and its stock row in company 1. The one cost goes to both PRCOMPRA and
    // PRCUSTO in the two tables. Prices travel as text so that they reach the SQL exactly as
    // typed, without a detour through floating point.
    void Produto(int id, const char* codbar, const char* nome, const char* custo, const char* venda, int setor, int sub,
                 const char* markup)
    {
        // Each arg() with one value fills the lowest marker left, so id, sector and sub-sector
        // take %1 to %3. The call with five values then fills %4 to %8 in a single pass. A new
        // marker must keep this order.
        Exec(QStringLiteral("INSERT INTO PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, "
                            "ID_PRODUTO_MARCA, ID_NCM_SH, CODBAR, DESCRICAOECF, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, ID_CFOP, "
                            "ID_TIPOPRODUTO, ID_ESTACAO, MARK_UP) VALUES (%1, %2, %3, 900, 900, 900, 900, '%4', '%5', %6, %6, %7, 'S', "
                            "'5.102', 1, 0, %8)")
                 .arg(id).arg(setor).arg(sub)
                 .arg(QString::fromLatin1(codbar), QString::fromLatin1(nome), QString::fromLatin1(custo), QString::fromLatin1(venda),
                      QString::fromLatin1(markup)));
        // The stock starts at 0, and SetUp sets the quantity that the documents leave after the
        // receipts are written.
        Exec(QStringLiteral("INSERT INTO PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, PRVENDA, "
                            "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) VALUES (1, %1, 0, %2, %2, %3, %4, %5, 'S')")
                 .arg(id).arg(QString::fromLatin1(custo), QString::fromLatin1(venda)).arg(setor).arg(sub));
    }
    // Inserts one receipt of company 1. The extra columns and their values are two parallel lists,
    // and each must start with a comma because they are pasted behind the fixed ones. Gross,
    // discount and net are stored as given and not checked against the items, so the caller has to
    // keep them consistent.
    void Venda(int id, int cliente, int vendedor, int forma, const QDate& data, const char* hora, const char* bruto,
               const char* desconto, const char* liquido, const char* colunas = "", const char* valores = "")
    {
        QString c = QString::fromLatin1(colunas), v = QString::fromLatin1(valores);
        // The three state columns get the values of an ordinary closed sale unless the caller
        // names them. Venda(4) passes TIPO_OPERACAO with 'T', so only VALIDADO 'S' and
        // PDV_CANCELADO 'N' are added; adding the column a second time would make the INSERT
        // invalid.
        if (!c.contains("TIPO_OPERACAO")) c += ", TIPO_OPERACAO", v += ", 'C'";
        if (!c.contains("VALIDADO")) c += ", VALIDADO", v += ", 'S'";
        if (!c.contains("PDV_CANCELADO")) c += ", PDV_CANCELADO", v += ", 'N'";
        Exec(QStringLiteral("INSERT INTO CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, "
                            "ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, TOTALBRUTO, DESCONTO, ACRESCIMO, TOTALLIQUIDO, TROCO, "
                            "TOTALTROCA%1) VALUES (%2, 1, %3, %4, 900, %5, '5.102', 1, 1, '%6', '%7', %8, %9, 0, %10, 0, 0%11)")
                 .arg(c).arg(id).arg(cliente).arg(forma).arg(vendedor)
                 .arg(data.toString(Qt::ISODate), QString::fromLatin1(hora), QString::fromLatin1(bruto), QString::fromLatin1(desconto),
                      QString::fromLatin1(liquido), v));
    }
    // The receipt comes first and the item's own id second. Rate and amount of the discount are
    // separate arguments and nothing derives one from the other. The amount of a surcharge is
    // always written as 0, whatever its rate.
    void Item(int cupom, int id, int produto, const char* qtd, const char* preco, const char* custo, const char* taxaDesconto,
              const char* taxaAcrescimo, const char* valorDesconto)
    {
        Exec(QStringLiteral("INSERT INTO CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, TAXADESCONTO, "
                            "TAXAACRESCIMO, VALORDESCONTO, VALORACRESCIMO, ID_CFOP) VALUES (%1, %2, 1, %3, %4, %5, %6, %7, %8, %9, 0, '5.102')")
                 .arg(id).arg(cupom).arg(produto)
                 .arg(QString::fromLatin1(qtd), QString::fromLatin1(preco), QString::fromLatin1(custo), QString::fromLatin1(taxaDesconto),
                      QString::fromLatin1(taxaAcrescimo), QString::fromLatin1(valorDesconto)));
    }
    // The amount is what was handed over, before any change. A test that wants change sets TROCO
    // on the receipt afterwards, because Venda writes 0 there.
    void Pagamento(int id, int cupom, int tipo, const char* valor)
    {
        Exec(QStringLiteral("INSERT INTO CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) VALUES (%1, %2, 1, %3, %4)")
                 .arg(id).arg(cupom).arg(tipo).arg(QString::fromLatin1(valor)));
    }
    // Each preview kept as a PDF when KORVA_KEEP_PDF_DIR names a folder (for a look at the layouts).
    const ReportDocument* Visualiza(int variante)
    {
        // The result is null when no report was previewed, for example with no rows or with a
        // filter that cannot be read. Callers assert on it before they read any text.
        const ReportDocument* doc = VisualizaModelo(*f, variante);
        if (doc && qEnvironmentVariableIsSet("KORVA_KEEP_PDF_DIR"))
            SaveReportPdf(*doc, QDir(qEnvironmentVariable("KORVA_KEEP_PDF_DIR")).filePath(QStringLiteral("variante_%1.pdf").arg(variante)));
        return doc;
    }
    QString Erros() { return Juntos(dialogs->texts()); }
    // Picks the first entry that starts with the text, without regard to case, so whatever an
    // entry carries after its name need not be typed. The function returns void because ASSERT_GE
    // needs that. A failed assertion leaves only this helper: the calling test goes on with the
    // old choice but is already marked as failed.
    static void Escolhe(QComboBox* c, const char* texto)
    {
        const int i = c->findText(QString::fromUtf8(texto), Qt::MatchStartsWith);
        ASSERT_GE(i, 0) << texto;
        c->setCurrentIndex(i);
    }

    std::unique_ptr<TfParamRelCupomVenda> f;
};

// Checks the arithmetic on its own first and then the computed fields of the two item datasets, so
// that a wrong figure can be traced either to the formula or to the query.
TEST_F(CupomVenda, ItemSubTotalsMarginsAndTickets)
{
    const struct {
        const char *preco, *qtd, *desconto, *acrescimo, *esperado;
    } itens[] = {{"10", "3", "5", "7", "30.60"},      // 10 - 0.50 + 0.70: both rates count
                 {"10", "3", "0", "7", "32.10"},      // 10 + 0.70
                 {"9.99", "2", "3.333", "0", "19.32"},  // 0.333 rounded to 0.33
                 {"5", "0", "10", "0", "0"}};
    // The rates change the unit price, and each change is rounded to cents before the quantity
    // multiplies it. For 9.99 with 3.333 % the unit price is 9.99 - 0.33 = 9.66, and two make
    // 19.32; rounding only at the end would give 19.31.
    for (const auto& c : itens)
        EXPECT_EQ(TDMRelClient::SubTotalItemCupom(Money::parse(c.preco), Money::parse(c.qtd), Money::parse(c.desconto),
                                                  Money::parse(c.acrescimo)),
                  Money::parse(c.esperado))
            << c.preco << " x " << c.qtd;
    // With nothing to divide by, the three functions return a fixed text with a decimal dot.
    // Figures that are really computed carry a comma, as the two lines below show.
    EXPECT_EQ(rel_cupom::TextoMargem(Money(100), Money(), Money()), "0.00 %");
    EXPECT_EQ(rel_cupom::TextoPorcentagem(Money(5), Money()), "0.00 %");
    EXPECT_EQ(rel_cupom::TextoTicket(Money(10), 0), "0.00");
    EXPECT_EQ(rel_cupom::TextoTicket(Money::parse("68.50"), 3), "22,83");
    // 90 and 10 together are 100; against a cost of 50 the gain is 50, which is 100 % of the cost.
    // The margin is measured on the cost, not on the selling price.
    EXPECT_EQ(rel_cupom::TextoMargem(Money(90), Money(10), Money(50)), "100,00 %");

    // The computed fields of the detailed items: the zero-cost item has margin 0.
    f->rgModeloRelatorio->SetItemIndex(V::kListagemDetalhada);
    // Builds the query and opens the dataset without a preview, which is enough to look at the
    // fields row by row.
    f->GerarConsultaSQL();
    TClientDataSet* ds = RelClient().cdsCupomVendaDetalhado;
    ASSERT_TRUE(ds->Active()) << Erros().toStdString();
    ASSERT_TRUE(ds->Locate("ITEMID", 1));
    EXPECT_EQ(ds->FieldByName("xSubTotal").AsMoney(), Money::parse("28.50"));
    // 3 pieces at a cost of 4. The freight checked further down belongs to the whole receipt and
    // is repeated on its item rows, so it must not be added up row by row.
    EXPECT_EQ(ds->FieldByName("xSubTotalCusto").AsMoney(), Money(12));
    EXPECT_EQ(ds->FieldByName("xFechado").AsString(), "Cupom Fechado.");
    EXPECT_EQ(ds->FieldByName("xTotalFrete").AsMoney(), Money(5));
    ASSERT_TRUE(ds->Locate("ITEMID", 2));
    // A cost of 0 gives margin 0 instead of a division by zero, while the profit is still the full
    // 5 x 2 = 10.
    EXPECT_EQ(ds->FieldByName("xMargemVendidaItem").AsMoney(), Money());
    EXPECT_EQ(ds->FieldByName("xLucroItem").AsMoney(), Money(10));
    // The product without its sub-sector is listed as any other; the exchange never comes.
    ASSERT_TRUE(ds->Locate("ITEMID", 4));
    // Sub-sector 99 has no row, so the item survives only if a missing sub-sector does not drop it
    // from the query. Its sector 6 does exist and keeps its own name.
    EXPECT_EQ(ds->FieldByName("DESCR_SUBSETOR").AsString(), "Sem SubSetor");
    EXPECT_EQ(ds->FieldByName("DESCR_SETOR").AsString(), "DOCES");
    EXPECT_FALSE(ds->Locate("ITEMID", 6));
    // Items 1 to 5 are those of the three closed sales. Item 6 is the exchange's and item 7 the
    // cancelled receipt's.
    EXPECT_EQ(ds->RecordCount(), 5);

    ASSERT_TRUE(RelClient().SelecionaRelCupomItemPorCupom(1, 1));
    TClientDataSet* it = RelClient().cdsRelCupomItem;
    EXPECT_EQ(it->RecordCount(), 2);
    EXPECT_EQ(it->FieldByName("xSubTotal").AsMoney(), Money::parse("28.50"));
    // (10 - 4) / 4 = 150 %, on the price before the discount: with the 9.50 really charged it
    // would be 137.50. The stored MARK_UP of the product, 50, plays no part.
    EXPECT_EQ(it->FieldByName("xMarkup").AsMoney(), Money(150));
    // The dataset stands on its first row after it is opened, so these checks rely on the rows
    // coming in the order of the items: first the COCA, then the bonbons that cost nothing.
    it->Next();
    EXPECT_EQ(it->FieldByName("xMarkup").AsMoney(), Money());
    EXPECT_EQ(it->FieldByName("xMargemVendida").AsMoney(), Money());
}

TEST_F(CupomVenda, TheFragmentAsTheFormOpensAndItsFilters)
{
    // GerarConsultaSQL turns the state of the controls into the fragment, and FragmentoConsulta
    // hands out the one built last. After a control is changed the first must be called again
    // before the second is read.
    f->GerarConsultaSQL();
    const SqlFragment q = f->FragmentoConsulta();
    for (const char* s : {" and CU.ID_EMPRESA = ?", " and CU.PDV_CANCELADO = 'N'", " and cu.TIPO_OPERACAO = 'C' ",
                          " and Upper(CU.VALIDADO) = 'S' "})
        EXPECT_TRUE(q.sql.contains(QString::fromLatin1(s))) << s << " in " << q.sql.toStdString();
    // The company is the one bound value; the other default conditions are written into the text.
    // Values and question marks match by position, so a new condition with a value has to be added
    // to both in the same order.
    EXPECT_EQ(q.values, QVariantList{1});
    EXPECT_FALSE(q.sql.contains("MARK_UP"));
    EXPECT_EQ(f->cboxFiltro->currentText(), "Cupom Fechado");
    EXPECT_EQ(f->edtMarkupInicio->text(), "-500,0");
    EXPECT_EQ(f->edtMarkupFim->text(), "1000,0");

    // The box turns the condition round instead of adding one: PDV_CANCELADO goes from 'N' to 'S',
    // and of the six receipts only the cancelled number 6 is left.
    f->cbCancelado->setChecked(true);
    f->GerarConsultaSQL();
    EXPECT_TRUE(f->FragmentoConsulta().sql.contains("PDV_CANCELADO = 'S'"));
    EXPECT_TRUE(f->TextoDescricao().endsWith(" | Somente cupons cancelados"));
    const ReportDocument* doc = Visualiza(V::kListagemSimples);
    ASSERT_TRUE(doc) << Erros().toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLDBIDCUPOM"), QStringList{"6"});
    f->cbCancelado->setChecked(false);

    // The markup range, typed with a thousands dot and a decimal comma, under the detailed listing.
    f->rgModeloRelatorio->SetItemIndex(V::kListagemDetalhada);
    // The click handler is called by hand after each change of variant, since it is what brings
    // the visible filters into line with the variant. The markup box must be on show before its
    // own handler can reveal the two limits.
    f->rgModeloRelatorioClick();
    f->cboxMarkup->setChecked(true);
    f->cboxMarkupClick();
    EXPECT_TRUE(f->edtMarkupInicio->isVisible());
    f->edtMarkupInicio->setText("1.234,5");
    f->GerarConsultaSQL();
    EXPECT_TRUE(f->FragmentoConsulta().sql.contains(" and  (P.MARK_UP BETWEEN ? and ?) "));
    // mid(1) skips the company. The typed 1.234,5 must arrive as 1234.5. The range is upside down
    // here, from 1234.5 to 1000, which does no harm because only the fragment is looked at and
    // nothing is listed.
    EXPECT_EQ(f->FragmentoConsulta().values.mid(1), (QVariantList{1234.5, 1000.0}));
    f->edtMarkupInicio->setText("10");
    // Of the stored markups 50, 20, 0 and 0, only the juice's 20 lies between 10 and 30.
    f->edtMarkupFim->setText("30");
    doc = Visualiza(V::kListagemDetalhada);
    ASSERT_TRUE(doc) << Erros().toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLDBDESCRICAOECF"), QStringList{"SUCO"});  // markup 20
    // The same range now takes products out instead of choosing them.
    f->cboxMarkupTiraDoRel->setChecked(true);
    doc = Visualiza(V::kListagemDetalhada);
    ASSERT_TRUE(doc);
    EXPECT_FALSE(TextsOf(*doc, "RLDBDESCRICAOECF").contains("SUCO"));
    // Under a listing of receipts the markup is hidden and not applied.
    doc = Visualiza(V::kListagemSimples);
    ASSERT_TRUE(doc) << Erros().toStdString();
    // The markup box is still ticked while it is hidden, so the variant and not just the box must
    // decide whether the condition goes into the query.
    EXPECT_FALSE(f->cboxMarkup->isVisible());
    EXPECT_FALSE(f->FragmentoConsulta().sql.contains("MARK_UP"));
    // Typed while the variant ignores the markup, the bad text does nothing yet. Back under the
    // detailed listing it must stop the report with a message that names the field, and no preview
    // may appear.
    f->edtMarkupInicio->setText("abc");
    f->rgModeloRelatorio->SetItemIndex(V::kListagemDetalhada);
    f->rgModeloRelatorioClick();
    EXPECT_EQ(Visualiza(V::kListagemDetalhada), nullptr);
    EXPECT_TRUE(dialogs->lastText().contains("Mark-Up")) << dialogs->lastText().toStdString();
}

TEST_F(CupomVenda, PlainListingSumsMarginTicketAndPaymentLines)
{
    const ReportDocument* doc = Visualiza(V::kListagemSimples);
    ASSERT_TRUE(doc) << Erros().toStdString();
    const QString texto = Juntos(doc->texts());
    EXPECT_TRUE(texto.contains("Relatório de Cupom de Venda Resumido"));
    EXPECT_EQ(TextsOf(*doc, "RLDBIDCUPOM"), (QStringList{"1", "2", "3"}));
    // 40 + 22 + 10. The exchange, the open receipt and the cancelled one stay out of each of these
    // sums.
    EXPECT_EQ(TextsOf(*doc, "rlSomaTotalBruto"), QStringList{"Total Bruto 72,00"});
    EXPECT_EQ(TextsOf(*doc, "rlSomaTotalLiquido"), QStringList{"Total Líquido 73,50"});  // 43.50 + 20 + 10
    // Quantity times cost over the items: 12 + 0 for receipt 1, 4 + 3 for receipt 2 and 4 for
    // receipt 3.
    EXPECT_EQ(TextsOf(*doc, "rlSomaTotalCusto"), QStringList{"Total Custo 23,00"});
    EXPECT_EQ(TextsOf(*doc, "rlQuantidadeCupons"), QStringList{"Quantidade de Cupom : 3"});
    EXPECT_EQ(TextsOf(*doc, "rlTicket"), QStringList{"24,50"});  // 73.50 / 3
    // The gain over the cost, (73.50 - 23) / 23 = 2.1957, so the quotient of the two totals has to
    // be lowered by 1.
    EXPECT_EQ(TextsOf(*doc, "rlMargemMedia"), QStringList{"219,57 %"});   // 73.50 / 23
    EXPECT_EQ(TextsOf(*doc, "rlPorcDesconto1"), QStringList{"4,86 %"});   // (2 + 1.50 on the items) / 72
    QStringList periodo = TextsOf(*doc, "RLPeriodo");
    ASSERT_FALSE(periodo.isEmpty());
    // The description can come back in several pieces, so they are joined before they are
    // compared. The text is compared whole, down to its double blanks and the one at its end.
    EXPECT_EQ(periodo.join(" "),
              QString::fromUtf8("Período de : 01/03/2026 à 30/04/2026 -- Filtro por Municipio = \"Nenhum\" -- Filtro por Forma de "
                                "Pagamento = \"Nenhum\" -- Filtro por Região = \"Nenhum\" -- Filtro por Tipo de Cliente = \"Nenhum\" - "
                                "Status Cupom = Fechado  - Status Sefaz = Todos "));
    const QStringList tipos = TextsOf(*doc, "RLMemo"), valores = TextsOf(*doc, "RLMemoValor");
    ASSERT_EQ(tipos.size(), 3);
    EXPECT_EQ(tipos[0], "     Tipo de Pagamento ");
    EXPECT_EQ(valores[0], "   Valor ");
    EXPECT_EQ(tipos[1], "DINHEIRO" + QString(27, '.'));
    EXPECT_EQ(tipos[2].size(), 35);
    EXPECT_EQ(valores[1], "R$ 53,50" + QString(10, ' '));  // 43.50 + 10
    EXPECT_EQ(valores[2], "R$ 20,00" + QString(10, ' '));
    EXPECT_FALSE(texto.contains("999,00"));

    // The checks above have already run by now; the skip leaves out just the comparison with the
    // PDF, though the whole test is then reported as skipped.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("cupons.pdf");
    SaveReportPdf(*doc, pdf);
    // QFile::copy does not overwrite, so a file left at that path by an earlier run stays as it
    // was and the new PDF is not kept.
    if (qEnvironmentVariableIsSet("KORVA_KEEP_PDF")) QFile::copy(pdf, qEnvironmentVariable("KORVA_KEEP_PDF"));
    QProcess p;
    // With -layout a caption and its figure stay on one line of the output, as the texts searched
    // for below need; the final "-" sends the result to the standard output.
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString lido = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* s : {"Relatório de Cupom de Venda Resumido", "Período de : 01/03/2026 à 30/04/2026", "Total Líquido 73,50",
                          "Quantidade de Cupom : 3", "CLIENTE CAMPINAS"})
        EXPECT_TRUE(lido.contains(QString::fromUtf8(s))) << s << " in " << lido.toStdString();
}

TEST_F(CupomVenda, DetailedListingTotalsWholeReceiptsAndCountsFreight)
{
    // Only COCA's items; the totals of the whole receipts listed (the 1st of March and the 5th
    // of April, 43,50 + 10,00), not of the receipt without COCA.
    f->edtCodigoProduto->setText("1");
    const ReportDocument* doc = Visualiza(V::kListagemDetalhada);
    ASSERT_TRUE(doc) << Erros().toStdString();
    EXPECT_TRUE(Juntos(doc->texts()).contains("Relatório de Cupom de Venda Detalhado"));
    EXPECT_EQ(TextsOf(*doc, "RLDBxSubTotal"), (QStringList{"28,50", "10,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalProdutos"), (QStringList{"Total Produtos : 28,50", "Total Produtos : 10,00"}));
    // 53.50 is more than the 38.50 of the COCA rows printed: the bonbons and the freight of
    // receipt 1 are in it, since a receipt counts whole as soon as one of its items is listed.
    EXPECT_EQ(TextsOf(*doc, "rlTotalLiquido"), QStringList{"R$ 53,50"});
    EXPECT_EQ(TextsOf(*doc, "rlTotalBruto"), QStringList{"R$ 50,00"});
    // The rate looks at the discount given on the receipt as a whole, which is 0 for both. The
    // 1.50 taken off an item is printed apart, in the discount of the items.
    EXPECT_EQ(TextsOf(*doc, "rlTaxaDesc"), QStringList{"0,00 %"});
    EXPECT_EQ(TextsOf(*doc, "rlQtdeCupom"), QStringList{"2"});
    EXPECT_EQ(TextsOf(*doc, "rlTicket"), QStringList{"26,75"});  // 53.50 / 2 receipts listed
    EXPECT_EQ(TextsOf(*doc, "rllblTotalFrete"), QStringList{"5,00"});
    // Of the two receipts listed only the first has freight. The count is printed with decimals
    // like an amount, and the net next to it, 43.50, is of that receipt alone.
    EXPECT_EQ(TextsOf(*doc, "rllblQtdeCupomFrete"), QStringList{"1,00"});
    EXPECT_EQ(TextsOf(*doc, "rlLblTotalLiqFrete"), QStringList{"43,50"});
    EXPECT_EQ(TextsOf(*doc, "rlDescontoItens"), QStringList{"Desconto Itens : 1,50"});
    const QStringList tipos = TextsOf(*doc, "RLMemo");
    ASSERT_EQ(tipos.size(), 2) << tipos.join("|").toStdString();  // the heading and DINHEIRO: no PIX receipt is listed
    // The detailed layout pads the types to 50 characters, where the plain listing uses 35; the
    // amounts are 18 wide in both.
    EXPECT_EQ(tipos[1].size(), 50);
    EXPECT_TRUE(tipos[1].startsWith("DINHEIRO")) << tipos[1].toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLMemoValor").value(1).size(), 18);
    EXPECT_EQ(TextsOf(*doc, "RLMemoValor").value(1).trimmed(), "R$ 53,50");
}

// A receipt of 80 items runs over a page: its header prints again on the next page, and the
// receipt still counts once (in the receipts, the ticket and the freight panel), as its general
// discount does.
TEST_F(CupomVenda, DetailedListingCountsAReceiptOverTwoPagesOnce)
{
    Venda(7, 100, 1, 900, QDate(2026, 3, 20), "12:00:00", "800", "3", "801", ", TOTAL_FRETE", ", 4");  // 800 - 3 + 4
    // The item ids run from 101 to 180, clear of those SetUp has used. The receipt gets no
    // payment, so this test says nothing of the payment memo.
    for (int k = 1; k <= 80; ++k) Item(7, 100 + k, 1, "1", "10", "4", "0", "0", "0");
    db->Exec(korva::test::EstoqueDepoisDosDocumentos());  // the stock typed is also what this sale left
    const ReportDocument* doc = Visualiza(V::kListagemDetalhada);
    ASSERT_TRUE(doc) << Erros().toStdString();
    // Without a second page the header would not repeat and the counts below would prove nothing,
    // so the test stops here if 80 items ever fit on one page.
    ASSERT_GE(doc->pageCount(), 2);
    EXPECT_GE(TextsOf(*doc, "RLDBCupomIDCUPOM").count(QString::fromUtf8("Nº Cupom: 7")), 2);  // its header again on the next page
    EXPECT_EQ(TextsOf(*doc, "rlQtdeCupom"), QStringList{"4"});
    // 874.50 / 4 = 218.625 is rounded up to 218.63. Counting receipt 7 again for its second header
    // would divide by 5 and add 801 once more.
    EXPECT_EQ(TextsOf(*doc, "rlTicket"), QStringList{"218,63"});  // (43.50 + 20 + 10 + 801) / 4 = 218.625
    EXPECT_EQ(TextsOf(*doc, "rllblTotalFrete"), QStringList{"9,00"});
    EXPECT_EQ(TextsOf(*doc, "rllblQtdeCupomFrete"), QStringList{"2,00"});
    EXPECT_EQ(TextsOf(*doc, "rlLblTotalLiqFrete"), QStringList{"844,50"});  // 43.50 + 801
    // The 2 of receipt 2 and the 3 of receipt 7; adding the 3 at each printed header would give 8
    // or more.
    EXPECT_EQ(TextsOf(*doc, "rlDescontoGeral"), QStringList{"Desconto Geral : 5,00"});
    EXPECT_EQ(TextsOf(*doc, "rlDescontoItens"), QStringList{"Desconto Itens : 1,50"});
}

TEST_F(CupomVenda, SalespersonSummariesAndTheTwoRegionsCountOnce)
{
    const ReportDocument* doc = Visualiza(V::kVendedorTipoPagto);
    ASSERT_TRUE(doc) << Erros().toStdString();
    // Ana has 43.50 + 10 and Bruno 20, in the order of their names. These amounts are of whole
    // receipts and so include the freight.
    EXPECT_EQ(TextsOf(*doc, "rlTotalVenda"), (QStringList{"Total Venda : 53,50", "Total Venda : 20,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlCusto"), QStringList{"R$ 23,00"});
    EXPECT_EQ(TextsOf(*doc, "rlMargemMedia"), QStringList{"219,57 %"});
    EXPECT_FALSE(f->comboRegiao->isVisible());

    doc = Visualiza(V::kVendedorFormaPagto);
    ASSERT_TRUE(doc) << Erros().toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLDBDESCR_FORMAPAGAMENTO"), (QStringList{"A VISTA", "PRAZO"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalGeralFormas"), QStringList{"Total Geral Formas de Pagamentos: 73,50"});

    doc = Visualiza(V::kVendedorCupom);
    ASSERT_TRUE(doc) << Erros().toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLDBNomeVendedor"), (QStringList{"ANA LIMA", "BRUNO COSTA"}));
    EXPECT_EQ(TextsOf(*doc, "rlGrupoTotalLiquido"), (QStringList{"Líquido: 53,50", "Líquido: 20,00"}));
    EXPECT_TRUE(f->comboRegiao->isVisible());

    // Ana has two regions: her items count once in the sector sums, with or without a region.
    doc = Visualiza(V::kSetorResumido);
    ASSERT_TRUE(doc) << Erros().toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLDBDESCR_SETOR"), (QStringList{"BEBIDAS", "DOCES"}));
    // Drinks are 28.50 + 12 + 10 and sweets 10 + 10. The 70.50 in all differs from the net 73.50
    // because the sums go over items: the freight of 5 is not in them and the receipt discount of
    // 2 is not taken off.
    EXPECT_EQ(TextsOf(*doc, "RLDBxSomarPrVendido"), (QStringList{"50,50", "20,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlSomaValor"), QStringList{"70,50"});
    Escolhe(f->comboRegiao, "NORTE");
    doc = Visualiza(V::kSetorResumido);
    ASSERT_TRUE(doc) << Erros().toStdString();
    // Under one region only Ana's sales are left, 28.50 + 10 of drinks and 10 of bonbons. Her
    // clients here are not in the municipality NORTE covers, which shows again that the region is
    // the salesperson's.
    EXPECT_EQ(TextsOf(*doc, "RLDBxSomarPrVendido"), (QStringList{"38,50", "10,00"}));
    EXPECT_EQ(TextsOf(*doc, "RLDBxSomaQuantidade"), (QStringList{"4,0", "5,0"}));
}

// A salesperson who covers no region still sells: his receipt is listed and summed by every
// variant, and only a region chosen in the filter leaves it out.
TEST_F(CupomVenda, ASalespersonInNoRegionSellsInEveryVariant)
{
    // No Regiao call follows, on purpose: a query that requires a region row for each salesperson
    // would lose this sale.
    Vendedor(3, "CARLOS SEM REGIAO", 3550308);
    Venda(7, 100, 3, 900, QDate(2026, 3, 20), "12:00:00", "10", "0", "10");
    Item(7, 8, 1, "1", "10", "4", "0", "0", "0");
    Pagamento(7, 7, 1, "10");
    db->Exec(korva::test::EstoqueDepoisDosDocumentos());  // the stock typed is also what this sale left

    const ReportDocument* doc = Visualiza(V::kListagemDetalhada);
    ASSERT_TRUE(doc) << Erros().toStdString();
    EXPECT_EQ(TextsOf(*doc, "rlQtdeCupom"), QStringList{"4"});
    EXPECT_EQ(TextsOf(*doc, "rlTotalLiquido"), QStringList{"R$ 83,50"});  // 73.50 + 10
    EXPECT_TRUE(RelClient().cdsCupomVendaDetalhado->Locate("ITEMID", 8));

    for (const int v : {int(V::kSetorResumido), int(V::kSetorDetalhado), int(V::kSubSetorResumido), int(V::kSubSetorDetalhado)}) {
        SCOPED_TRACE(v);
        doc = Visualiza(v);
        ASSERT_TRUE(doc) << Erros().toStdString();
        // The item sum of the two months is looked for anywhere in the text, because the four
        // layouts print it under different control names.
        EXPECT_TRUE(Juntos(doc->texts()).contains("80,50")) << Juntos(doc->texts()).toStdString();  // 70,50 + 10,00
    }
    doc = Visualiza(V::kSetorResumido);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBxSomarPrVendido"), (QStringList{"60,50", "20,00"}));

    doc = Visualiza(V::kVendedorCupom);
    ASSERT_TRUE(doc) << Erros().toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLDBNomeVendedor"), (QStringList{"ANA LIMA", "BRUNO COSTA", "CARLOS SEM REGIAO"}));
    Escolhe(f->comboRegiao, "CAPITAL");
    doc = Visualiza(V::kListagemDetalhada);
    ASSERT_TRUE(doc) << Erros().toStdString();
    // Carlos belongs to no region, so a chosen one must leave him out. Item 8 is the probe here,
    // since its receipt was listed a moment ago without the filter.
    EXPECT_FALSE(RelClient().cdsCupomVendaDetalhado->Locate("ITEMID", 8));
}

// Consulted by the cash day, the listing, its totals and its payment memo all take the receipts
// of the cash days in the period: a sale of the 27th of February booked in the cash day of the
// 2nd of March is the one receipt, and the sales of March without a cash day are none.
TEST_F(CupomVenda, ByTheCashDayTheTotalsAndThePaymentsAreOfTheReceiptsListed)
{
    // The sale date lies before the period and the cash day inside it. Receipts 1 to 6 have no
    // DT_CAIXA at all. Filtering by the wrong date in any of the queries would bring in March
    // sales or lose this one.
    Venda(8, 100, 1, 900, QDate(2026, 2, 27), "18:00:00", "40", "0", "38.50", ", DT_CAIXA, DESCONTO_NO_ITEM", ", '2026-03-02', 1.50");
    Item(8, 9, 1, "4", "10", "4", "0", "0", "1.50");
    Pagamento(8, 8, 2, "38.50");
    db->Exec(korva::test::EstoqueDepoisDosDocumentos());  // the stock typed is also what this sale left
    f->cbDT_CAIXA->setChecked(true);
    const ReportDocument* doc = Visualiza(V::kListagemDetalhada);
    ASSERT_TRUE(doc) << Erros().toStdString();
    EXPECT_EQ(RelClient().cdsCupomVendaDetalhado->RecordCount(), 1);
    EXPECT_EQ(TextsOf(*doc, "rlQtdeCupom"), QStringList{"1"});
    EXPECT_EQ(TextsOf(*doc, "rlTotalLiquido"), QStringList{"R$ 38,50"});
    EXPECT_EQ(TextsOf(*doc, "rlTotalBruto"), QStringList{"R$ 40,00"});  // 4 x 10
    const QStringList tipos = TextsOf(*doc, "RLMemo");
    ASSERT_EQ(tipos.size(), 2) << tipos.join("|").toStdString();
    // The payment is by PIX, whereas the March and April sales are mostly in cash: a memo still
    // built on the sale date would also show a DINHEIRO line.
    EXPECT_TRUE(tipos[1].startsWith("PIX")) << tipos[1].toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLMemoValor").value(1).trimmed(), "R$ 38,50");

    // Grouped by date: the receipt's day (its sale date) shows the payment it was listed with.
    doc = Visualiza(V::kPorData);
    ASSERT_TRUE(doc) << Erros().toStdString();
    // The rows are chosen by the cash day but grouped by the sale date, so the heading shows a day
    // before the period starts. The payments of that day must be sought with the cash day
    // condition too, or the memo below it would be empty.
    EXPECT_EQ(TextsOf(*doc, "RLDBDataDia"), QStringList{"27/02/2026"});
    const QStringList dia = TextsOf(*doc, "RLMemo9");
    ASSERT_EQ(dia.size(), 2) << dia.join("|").toStdString();
    EXPECT_TRUE(dia[1].startsWith("PIX")) << dia[1].toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLMemo10").value(1).trimmed(), "R$ 38,50");
}

// The payment memo under the listing is over the receipts the listing shows: a municipality or an
// XML-control variant narrows it as it narrows the rows (Campinas: the PIX receipt of 20,00).
TEST_F(CupomVenda, ThePaymentMemoFollowsTheMunicipalityAndTheXmlVariants)
{
    struct Caso {
        int variante;
        bool campinas;
        const char* tipo;
        const char* valor;
    } casos[] = {{V::kListagemSimples, true, "PIX", "R$ 20,00"},
                 {V::kXmlNaoTransmitido, false, "PIX", "R$ 20,00"},
                 {V::kXmlNaoGerado, false, "DINHEIRO", "R$ 43,50"},
                 {V::kTransmitidas, false, "DINHEIRO", "R$ 10,00"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.variante);
        if (c.campinas) Escolhe(f->cboxMunicipios, "Campinas");
        else f->cboxMunicipios->setCurrentIndex(0);
        const ReportDocument* doc = Visualiza(c.variante);
        ASSERT_TRUE(doc) << Erros().toStdString();
        QStringList memo, valores;
        // The layouts name their payment memos differently. Texts are gathered under both names,
        // and the size of 2 (heading and one type) confirms that one pair alone was printed.
        for (const QString& n : {QStringLiteral("RLMemo"), QStringLiteral("RLMemo1")}) memo << TextsOf(*doc, n);
        for (const QString& n : {QStringLiteral("RLMemoValor"), QStringLiteral("RLMemo2")}) valores << TextsOf(*doc, n);
        ASSERT_EQ(memo.size(), 2) << memo.join("|").toStdString();
        EXPECT_TRUE(memo[1].startsWith(QLatin1String(c.tipo))) << memo[1].toStdString();
        EXPECT_EQ(valores.value(1).trimmed(), QLatin1String(c.valor));
    }
}

// The payment rows keep what was handed over; the prints count what the office kept: the
// change comes off the receipt's last drawer line (or its last line when none counts in the
// drawer).
TEST_F(CupomVenda, PaymentSumsLeaveTheChangeOut)
{
    // 120,00 paid with 150,00 in cash; 50,00 paid with 20,00 by PIX and 40,00 in cash;
    // 30,00 paid with 35,00 on a card that does not count in the drawer.
    Exec("UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, COMISSAO) VALUES (3, 'CARTAO', 'N', 0) MATCHING (ID)");
    Venda(7, 100, 1, 900, QDate(2026, 4, 20), "10:00:00", "120", "0", "120");
    Item(7, 8, 1, "12", "10", "4", "0", "0", "0");
    // Venda always writes TROCO as 0, so the change is set afterwards. The payment of 150 less the
    // 30 of change is the 120 of the sale.
    Exec("UPDATE CUPOMFISCAL SET TROCO = 30, VALORRECEBIDO = 150, VALORFINAL = 120 WHERE IDCUPOM = 7");
    Pagamento(7, 7, 1, "150");
    Venda(8, 100, 1, 900, QDate(2026, 4, 21), "10:00:00", "50", "0", "50");
    Item(8, 9, 1, "5", "10", "4", "0", "0", "0");
    Exec("UPDATE CUPOMFISCAL SET TROCO = 10 WHERE IDCUPOM = 8");
    Pagamento(8, 8, 2, "20");
    // The cash line is the second of receipt 8, so the 10 of change comes off it and leaves 30,
    // while the PIX line keeps its 20.
    Pagamento(9, 8, 1, "40");
    Venda(9, 100, 1, 900, QDate(2026, 4, 22), "10:00:00", "30", "0", "30");
    Item(9, 10, 1, "3", "10", "4", "0", "0", "0");
    Exec("UPDATE CUPOMFISCAL SET TROCO = 5 WHERE IDCUPOM = 9");
    Pagamento(10, 9, 3, "35");
    db->Exec(korva::test::EstoqueDepoisDosDocumentos());  // the stock typed is also what these sales left
    // The start moves past 5 April, so receipts 1 to 3 fall outside the period and the sums are of
    // the three new sales alone.
    f->dtpInicio->setDate(QDate(2026, 4, 20));
    f->rgModeloRelatorio->SetItemIndex(V::kListagemSimples);
    f->rgModeloRelatorioClick();
    const int antes = previewCount;
    // This report is asked for with a real mouse click on the button instead of through Visualiza,
    // and the counter shows that it produced exactly one preview.
    QTest::mouseClick(f->bbVisualizar, Qt::LeftButton);
    ASSERT_EQ(previewCount, antes + 1) << Erros().toStdString();
    const ReportDocument* doc = &previews.back();
    EXPECT_EQ(TextsOf(*doc, "rlSomaTotalLiquido"), QStringList{"Total Líquido 200,00"});
    const QStringList tipos = TextsOf(*doc, "RLMemo"), valores = TextsOf(*doc, "RLMemoValor");
    // The heading and three types in alphabetical order. Their sum, 30 + 150 + 20, equals the net
    // 200 of the receipts; the amounts handed over would make 245.
    ASSERT_EQ(tipos.size(), 4) << tipos.join('|').toStdString();
    EXPECT_EQ(tipos[1].left(6), "CARTAO");
    EXPECT_EQ(valores[1].trimmed(), "R$ 30,00");
    EXPECT_EQ(tipos[2].left(8), "DINHEIRO");
    EXPECT_EQ(valores[2].trimmed(), "R$ 150,00");  // 120 + (40 - 10)
    EXPECT_EQ(tipos[3].left(3), "PIX");
    EXPECT_EQ(valores[3].trimmed(), "R$ 20,00");

    doc = Visualiza(V::kVendedorTipoPagto);
    ASSERT_TRUE(doc) << Erros().toStdString();
    EXPECT_EQ(TextsOf(*doc, "rlTotalVenda"), QStringList{"Total Venda : 200,00"});
}

TEST_F(CupomVenda, SectorAndSubSectorLayouts)
{
    const ReportDocument* doc = Visualiza(V::kSetorDetalhado);
    ASSERT_TRUE(doc) << Erros().toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLDBDESCRICAOECF"), (QStringList{"COCA", "SUCO", "BOMBOM", "SEM SUB"}));
    // Pieces, not money: 3 + 1 COCA and 2 SUCO against 5 BOMBOM and 1 SEM SUB. The two sectors
    // match by chance, so this line cannot tell them apart; the amounts elsewhere do.
    EXPECT_EQ(TextsOf(*doc, "rlSomaQuantidadeGrupo"), (QStringList{"6,0", "6,0"}));
    EXPECT_EQ(TextsOf(*doc, "rlSomaValorGeral"), QStringList{"70,50"});

    doc = Visualiza(V::kSubSetorResumido);
    ASSERT_TRUE(doc) << Erros().toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLDBSubSetorDESCR_SUBSETOR"), (QStringList{"REFRIGERANTES", "SUCOS", "BOMBONS", "Sem SubSetor"}));
    EXPECT_EQ(TextsOf(*doc, "rlSomaValorSetor"), (QStringList{"50,50", "20,00"}));

    f->edtCodigoSetor->setText("5");
    f->edtCodigoSubSetor->setText("52");
    doc = Visualiza(V::kSubSetorDetalhado);
    ASSERT_TRUE(doc) << Erros().toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLDBSubSetorDESCRICAOECF"), QStringList{"SUCO"});
    // 2 x 6. The discount of 2 on the receipt is not spread over its items, so it does not show
    // here.
    EXPECT_EQ(TextsOf(*doc, "rlSomaValorGeralSubSetor"), QStringList{"12,00"});
}

TEST_F(CupomVenda, HourDayAndWeekdayWithTheirCharts)
{
    const ReportDocument* doc = Visualiza(V::kPorHora);
    ASSERT_TRUE(doc) << Erros().toStdString();
    // The variants by hour, by day and by weekday fill this same dataset, one after the other, so
    // what h holds is always the last report previewed.
    TClientDataSet* h = RelClient().cdsRelCupomHora;
    // The sales of 10:15 and 10:40 share the hour 10, and the one of 14:30 stands alone. The chart
    // below carries the same 2 and 1.
    EXPECT_EQ(TextsOf(*doc, "RLDBGrupoHora"), (QStringList{"Hora: 10", "Hora: 14"}));
    EXPECT_EQ(TextsOf(*doc, "rlSomaQtdeVendasHora"), QStringList{"3"});
    const auto graficos = doc->itemsOf("DBChart1");
    ASSERT_EQ(graficos.size(), 1u);
    EXPECT_EQ(graficos[0]->chartLabels, (QStringList{"10", "14"}));
    EXPECT_EQ(graficos[0]->chartValues, (std::vector<double>{2, 1}));
    EXPECT_EQ(graficos[0]->chartTitle, "Gráfico de Vendas Agrupado por Hora");

    // The 5th of March and of April are one row.
    doc = Visualiza(V::kPorDia);
    ASSERT_TRUE(doc) << Erros().toStdString();
    ASSERT_EQ(h->RecordCount(), 2);
    h->First();  // most sales first
    // The field called HORA holds the grouping number of the variant: the hour before, the day of
    // the month here, and the weekday further down, where Sunday is 0.
    EXPECT_EQ(h->FieldByName("HORA").AsInteger(), 5);
    EXPECT_EQ(h->FieldByName("QTDEVENDAS").AsInteger(), 2);
    // 20 from 5 March and 10 from 5 April. The month plays no part in this grouping.
    EXPECT_EQ(h->FieldByName("xTotalLiquido").AsMoney(), Money(30));

    // From April on only receipt 3 is left, a Sunday sale, which gives the weekday report a single
    // row.
    f->dtpInicio->setDate(QDate(2026, 4, 1));
    doc = Visualiza(V::kPorDiaSemana);
    ASSERT_TRUE(doc) << Erros().toStdString();
    ASSERT_EQ(h->RecordCount(), 1);
    h->First();
    EXPECT_EQ(h->FieldByName("HORA").AsInteger(), 0);
    EXPECT_EQ(h->FieldByName("DIASEMANA").AsString().trimmed(), "DOMINGO");
    const QStringList legenda = TextsOf(*doc, "DBChart3Legenda");
    // The legend names all seven weekdays, although the data has a sale on just one of them.
    ASSERT_EQ(legenda.size(), 7);
    EXPECT_EQ(legenda.first(), "0 - DOMINGO");
    EXPECT_EQ(legenda.last(), "6 - SÁBADO");
    EXPECT_EQ(TextsOf(*doc, "RLLabel66").value(0).left(37), "Período de : 01/04/2026 à 30/04/2026 ");

    // Office export of the three: the one dataset.
    TClientDataSet* mostrado = nullptr;
    // The hook receives the dataset in place of a real export window. The lambda refers to a local
    // variable, which holds up because TearDown empties the hook before another test can use it.
    GradeExportacaoOffice() = [&mostrado](QWidget*, TClientDataSet* ds) { mostrado = ds; };
    for (int v : {V::kPorHora, V::kPorDia, V::kPorDiaSemana, V::kListagemSimples, V::kSetorResumido}) {
        f->rgModeloRelatorio->SetItemIndex(v);
        f->rgModeloRelatorioClick();
        // Cleared before each click, so that a variant that exports nothing fails instead of
        // passing with the dataset of the one before.
        mostrado = nullptr;
        f->bbGradeExportacao->click();
        ASSERT_TRUE(mostrado) << v;
        EXPECT_EQ(mostrado->Name(), v == V::kListagemSimples ? QString("cdsCupomRel")
                                    : v == V::kSetorResumido ? QString("cdsCupomVendaSetorResumo")
                                                             : QString("cdsRelCupomHora"))
            << v;
    }
}

TEST_F(CupomVenda, XmlControlAndTheDayGroupsWithTheirOwnPayments)
{
    // One receipt for each state: number 1 was stored without any XML mark, number 2 has its XML
    // generated but not sent, and number 3 has it sent and authorised.
    const struct {
        int variante;
        QStringList cupons;
    } casos[] = {{V::kXmlNaoGerado, {"1"}}, {V::kXmlNaoTransmitido, {"2"}}, {V::kTransmitidas, {"3"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.variante);
        const ReportDocument* doc = Visualiza(c.variante);
        ASSERT_TRUE(doc) << Erros().toStdString();
        EXPECT_EQ(TextsOf(*doc, "RLDBNFeIDCUPOM"), c.cupons);
        EXPECT_EQ(TextsOf(*doc, "RLLabel13"), QStringList{"Relatório de Cupom de Venda Resumido - Controle do XML da NF-e"});
    }

    const ReportDocument* doc = Visualiza(V::kPorData);
    ASSERT_TRUE(doc) << Erros().toStdString();
    QStringList dias = TextsOf(*doc, "RLDBDataDia");  // repeated at the top of a page its day goes on to
    dias.removeDuplicates();
    EXPECT_EQ(dias, (QStringList{"01/03/2026", "05/03/2026", "05/04/2026"}));
    // There is one receipt a day, so the average ticket of a day equals its net.
    EXPECT_EQ(TextsOf(*doc, "rlTicket3"), (QStringList{"43,50", "20,00", "10,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlQuantidadeCuponsDia"),
              (QStringList{"Quantidade de Cupom : 1", "Quantidade de Cupom : 1", "Quantidade de Cupom : 1"}));
    // Each day prints its own memo, heading included, with only that day's payments. Three days
    // with one payment each make six texts.
    EXPECT_EQ(TextsOf(*doc, "RLMemo10"), (QStringList{"   Valor ", "R$ 43,50" + QString(10, ' '), "   Valor ",
                                                      "R$ 20,00" + QString(10, ' '), "   Valor ", "R$ 10,00" + QString(10, ' ')}));
    EXPECT_EQ(TextsOf(*doc, "rlTicket2"), QStringList{"24,50"});
    EXPECT_EQ(TextsOf(*doc, "rlSomaTotalLiquidoGeral"), QStringList{"Total Líquido 73,50"});
}

TEST_F(CupomVenda, EveryVariantTakesMunicipalityRegionAndClientTypeWithoutFailing)
{
    // The four choices all fit receipt 2 and stay set for all the variants, including those that
    // hide some of the combos.
    Escolhe(f->cboxMunicipios, "Campinas");
    Escolhe(f->comboRegiao, "ABC");
    Escolhe(f->comboTipoCliente, "VIP");
    Escolhe(f->ComboFormaPagto, "PRAZO");
    for (int v = 0; v < 16; ++v) {
        SCOPED_TRACE(v);
        // The dialogs of the previous variant are removed, so that an old message cannot be taken
        // for one of this variant.
        dialogs->shown.clear();
        const ReportDocument* doc = Visualiza(v);
        EXPECT_FALSE(dialogs->sawText("Erro SQL")) << Erros().toStdString();
        // Having nothing to print is allowed for a variant, but only with the message that says
        // so; any other reason for a missing preview fails the test.
        if (!doc) {
            EXPECT_EQ(dialogs->lastText(), "Atenção...\nNenhum registro a ser visualizado.");
            continue;
        }
        EXPECT_FALSE(Juntos(doc->texts()).contains("CLIENTE SP"));
    }
    // The receipt list with all four: only the receipt of Campinas, VIP, in ABC, paid later.
    const ReportDocument* doc = Visualiza(V::kListagemSimples);
    ASSERT_TRUE(doc) << Erros().toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLDBIDCUPOM"), QStringList{"2"});
    EXPECT_EQ(TextsOf(*doc, "RLMemo").value(1).left(3), "PIX");
    EXPECT_TRUE(TextsOf(*doc, "RLPeriodo").join(" ").contains(" | Tipo do Cliente = VIP"));
}

TEST_F(CupomVenda, FiltersShownByVariantAndTheEmptyPeriod)
{
    // Only the visibility of the controls is looked at in this part, so the variant is switched
    // without producing a report.
    f->rgModeloRelatorio->SetItemIndex(V::kVendedorTipoPagto);
    f->rgModeloRelatorioClick();
    EXPECT_FALSE(f->comboRegiao->isVisible());
    EXPECT_FALSE(f->comboTipoCliente->isVisible());
    EXPECT_FALSE(f->edtCodigoProduto->isVisible());
    f->rgModeloRelatorio->SetItemIndex(V::kListagemSimples);
    f->rgModeloRelatorioClick();
    EXPECT_TRUE(f->comboRegiao->isVisible());
    EXPECT_TRUE(f->comboTipoCliente->isVisible());
    f->rgModeloRelatorio->SetItemIndex(V::kSetorResumido);
    f->rgModeloRelatorioClick();
    EXPECT_TRUE(f->edtCodigoSetor->isVisible());
    EXPECT_FALSE(f->edtCodigoFornecedor->isVisible());

    f->dtpInicio->setDate(QDate(2026, 1, 1));
    f->dtpFim->setDate(QDate(2026, 1, 31));
    // No sale falls in January: no preview opens, and the user gets the message instead of an
    // empty report.
    EXPECT_EQ(Visualiza(V::kListagemSimples), nullptr);
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nNenhum registro a ser visualizado.");
}

TEST_F(CupomVenda, TheCashDayDateAndTheTreeSectorLookup)
{
    // Receipt 1 went into the cash of the 2nd of May: by the cash day it is the only one of May.
    Exec("UPDATE CUPOMFISCAL SET DT_CAIXA = '2026-05-02' WHERE IDCUPOM = 1");
    f->dtpInicio->setDate(QDate(2026, 5, 1));
    f->dtpFim->setDate(QDate(2026, 5, 31));
    EXPECT_EQ(Visualiza(V::kListagemSimples), nullptr);
    f->cbDT_CAIXA->setChecked(true);
    const ReportDocument* doc = Visualiza(V::kListagemSimples);
    ASSERT_TRUE(doc) << Erros().toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLDBIDCUPOM"), QStringList{"1"});
    EXPECT_EQ(TextsOf(*doc, "RLMemo").value(1).left(8), "DINHEIRO");
    doc = Visualiza(V::kPorHora);
    ASSERT_TRUE(doc) << Erros().toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLDBGrupoHora"), QStringList{"Hora: 10"});

    // The tree lookup with only a sector chosen leaves the sub-sector at "*".
    Exec("update CONFIGURACOES_GERAIS set CONSULTA_SETOR_ARVORE = 'S' where ID_EMPRESA = 1");
    // The setting is loaded again after the UPDATE, because the change in the table does not by
    // itself reach the configuration already in memory.
    ConfigGerais::Carrega(1);
    f->rgModeloRelatorio->SetItemIndex(V::kSetorResumido);
    f->rgModeloRelatorioClick();
    // A sub-sector is typed beforehand so that the "*" found at the end proves that the lookup
    // replaced it.
    f->edtCodigoSubSetor->setText("52");
    // Plays the user while the dialog is modal: it finds the sector, selects it and confirms. The
    // number returned is the dialog's result, 0 for given up and 1 for accepted. EXPECT with an
    // explicit return is used because the ASSERT macros cannot leave a function that returns a
    // value.
    dialogs->onShowModal = [](QDialog* d) {
        auto* t = qobject_cast<TfConsultaSetorSubSetor*>(d);
        EXPECT_TRUE(t);
        if (!t) return 0;
        t->MontaArvore();
        QTreeWidgetItem* setor = nullptr;
        // itemBelow goes down the rows of the tree as displayed, across levels, until there is
        // none left.
        for (QTreeWidgetItem* i = t->TreeView->topLevelItem(0); i; i = t->TreeView->itemBelow(i))
            if (i->text(0).contains("BEBIDAS")) setor = i;
        EXPECT_TRUE(setor);
        if (!setor) return 0;
        t->TreeView->setCurrentItem(setor);
        t->bbOKClick();
        return 1;
    };
    f->bbLocalizarSetor->click();
    EXPECT_EQ(f->edtCodigoSetor->text(), "5");
    EXPECT_EQ(f->edtCodigoSubSetor->text(), "*");
}

TEST_F(CupomVenda, EveryVariantAsPdfShowsItsTitleDescriptionAndSums)
{
    // The test consists of nothing but PDF comparisons, so without pdftotext it is skipped at the
    // start.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext not installed";
    const struct {
        int variante;
        const char* titulo;
        const char* soma;
    } casos[] = {{V::kListagemSimples, "Relatório de Cupom de Venda Resumido", "Total Líquido 73,50"},
                 {V::kListagemDetalhada, "Relatório de Cupom de Venda Detalhado", "R$ 73,50"},
                 {V::kVendedorTipoPagto, "Relatório de Vendedor(a) resumido por Tipos de Pagamentos.", "Total Venda : 53,50"},
                 {V::kVendedorFormaPagto, "Relatório de Vendedor(a) resumido por Formas de Pagamento.",
                  "Total Geral Formas de Pagamentos: 73,50"},
                 {V::kVendedorCupom, "Relatório de Cupom de Venda agrupado por Vendedor(a)", "Líquido: 53,50"},
                 {V::kSetorResumido, "Relatório de Cupom de Venda agrupado por Setor dos Produtos", "70,50"},
                 {V::kSetorDetalhado, "Relatório de Cupom de Venda agrupado por Setor dos Produtos - Detalhe", "70,50"},
                 {V::kSubSetorResumido, "Relatório de Cupom de Venda agrupado por Sub-Setor dos Produtos", "70,50"},
                 {V::kSubSetorDetalhado, "Relatório de Cupom de Venda agrupado por Sub-Setor dos Produtos - Detalhe", "70,50"},
                 {V::kXmlNaoGerado, "Relatório de Cupom de Venda Resumido - Controle do XML da NF-e", "Total Líquido 43,50"},
                 {V::kXmlNaoTransmitido, "Relatório de Cupom de Venda Resumido - Controle do XML da NF-e", "Total Líquido 20,00"},
                 {V::kTransmitidas, "Relatório de Cupom de Venda Resumido - Controle do XML da NF-e", "Total Líquido 10,00"},
                 {V::kPorHora, "Relatório de Vendas Agrupado por Hora de Emissão", "73,50"},
                 {V::kPorDia, "Relatório de Vendas Agrupado por Dia", "73,50"},
                 {V::kPorDiaSemana, "Relatório de Vendas Agrupado por Dia da Semana", "73,50"},
                 {V::kPorData, "Relatório de Cupom de Venda Resumido - Agrupados por Data", "Total Líquido 73,50"}};
    QTemporaryDir dir;
    // Goes through all sixteen variants with the default filters. The sums differ by what a layout
    // adds up: 73,50 over receipts, 70,50 over items, and one receipt's net in the variants of the
    // XML control.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.variante);
        const ReportDocument* doc = Visualiza(c.variante);
        ASSERT_TRUE(doc) << Erros().toStdString();
        const QString pdf = dir.filePath(QStringLiteral("v%1.pdf").arg(c.variante));
        SaveReportPdf(*doc, pdf);
        QProcess p;
        p.start("pdftotext", {"-layout", pdf, "-"});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString lido = QString::fromUtf8(p.readAllStandardOutput());
        // The title shows that the right layout was used, the period that its description was
        // filled in, and the sum that its rows reached the page.
        for (const char* s : {c.titulo, "Período de : 01/03/2026 à 30/04/2026", c.soma})
            EXPECT_TRUE(lido.contains(QString::fromUtf8(s))) << s << " in " << lido.toStdString();
        // Neither the exchange, nor the open receipt, nor the one cancelled at the point of sale.
        for (const char* s : {"999,00", "77,00", "55,00"}) EXPECT_FALSE(lido.contains(QString::fromLatin1(s))) << s;
    }
}

TEST_F(CupomVenda, TheOtherReceiptQueriesAndTheExchangesLayout)
{
    TDMRelClient& rel = RelClient();
    // Always on the sale date; every receipt state, the exchange too: the seven items.
    ASSERT_TRUE(rel.SelecionaRelCupomItemDetalhado2(QDate(2026, 3, 1), QDate(2026, 4, 30), SqlFragment(" and CU.ID_EMPRESA = ?", {1})));
    EXPECT_EQ(rel.cdsCupomVendaDetalhado->RecordCount(), 7);
    // The fragment has to use the table alias of the query it is added to: C in this one, CU in
    // the others.
    ASSERT_TRUE(rel.SelecionaRelCupomItem(QDate(2026, 3, 1), QDate(2026, 3, 31), SqlFragment(" and C.IDCUPOM = ?", {2})));
    EXPECT_EQ(rel.cdsRelCupomItem->RecordCount(), 2);
    EXPECT_EQ(rel.cdsRelCupomItem->FieldByName("NOMECLIENTE").AsString(), "CLIENTE CAMPINAS");
    ASSERT_TRUE(rel.SelecionaRelCupomResumoVendedorProduto(QDate(2026, 3, 1), QDate(2026, 4, 30),
                                                           SqlFragment(" and CU.TIPO_OPERACAO = 'C' and CU.PDV_CANCELADO = 'N'")));
    TClientDataSet* p = rel.cdsRelComissaoVendedorItens;
    ASSERT_TRUE(p->Locate("ID_PRODUTO", 1));
    // 3 pieces from receipt 1 and 1 from receipt 3. The 9 of the exchange are kept out by the
    // fragment, not by the query.
    EXPECT_EQ(p->FieldByName("xQuant").AsMoney(), Money(4));
    EXPECT_EQ(p->FieldByName("xSubTotalLiquido").AsMoney(), Money::parse("38.50"));  // 30 - 1.50 + 10
    // The sector sums keep every receipt state unless the fragment restricts them.
    ASSERT_TRUE(rel.SelecionaRelCupomResumoSetorProduto(QDate(2026, 3, 1), QDate(2026, 4, 30), SqlFragment(), false));
    ASSERT_TRUE(rel.cdsCupomVendaSetorResumo->Locate("ID_SETOR", 5));
    // With an empty fragment the drinks' 50.50 is joined by the exchange's 999 and the cancelled
    // receipt's 55. Whoever calls this query must therefore pass the state conditions wherever
    // sales alone are wanted.
    EXPECT_EQ(rel.cdsCupomVendaSetorResumo->FieldByName("xSomarPrVendido").AsMoney(), Money::parse("1104.50"));  // + 999 + 55

    // The exchanges layout of the receipt listing form.
    ASSERT_TRUE(DMClient->RelCupomRelatorio(QDate(2026, 3, 1), QDate(2026, 4, 30),
                                            SqlFragment(" and CU.ID_EMPRESA = ? and CU.TIPO_OPERACAO = 'T'", {1}), SqlFragment(), false));
    TfRelCupomResumidoPeriodo form;
    Report& trocas = form.RLRelTrocas();
    // The period is handed to the layout as a caption by its caller, and the last check shows that
    // it is printed unchanged.
    trocas.control("RLMemo3").caption = "Período da Troca : 01/03/2026 à 30/04/2026";
    const ReportDocument doc = trocas.render();
    EXPECT_EQ(TextsOf(doc, "rlQuantidadeCuponsTrocas"), QStringList{"Quantidade de Trocas : 1"});
    EXPECT_EQ(TextsOf(doc, "rlSomaTotalLiquidoTrocas"), QStringList{"Total Líquido 999,00"});
    EXPECT_TRUE(Juntos(doc.texts()).contains("Relatório de Trocas Resumido"));
    EXPECT_EQ(TextsOf(doc, "RLMemo3"), QStringList{"Período da Troca : 01/03/2026 à 30/04/2026"});
}

TEST_F(CupomVenda, ReceiptAndSefazStatusFilters)
{
    // The numbers are positions in the two combos: 0, 1 and 2 for both states, open and closed; 0
    // and 1 for any Sefaz status and authorised. Inserting an entry in the form would shift them.
    // Even with both states chosen, the exchange 4 and the cancelled 6 stay out.
    const struct {
        int status, sefaz;
        QStringList cupons;
        const char* descricao;
    } casos[] = {{0, 0, {"1", "2", "3", "5"}, " - Status Cupom = Aberto e Fechado  - Status Sefaz = Todos "},
                 {1, 0, {"5"}, " - Status Cupom = Aberto  - Status Sefaz = Todos "},
                 {2, 1, {"3"}, " - Status Cupom = Fechado  - Status Sefaz = Autorizada "}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descricao);
        f->cboxFiltro->setCurrentIndex(c.status);
        f->comboStatusSefaz->setCurrentIndex(c.sefaz);
        const ReportDocument* doc = Visualiza(V::kListagemSimples);
        ASSERT_TRUE(doc) << Erros().toStdString();
        EXPECT_EQ(TextsOf(*doc, "RLDBIDCUPOM"), c.cupons);
        EXPECT_TRUE(f->TextoDescricao().endsWith(QString::fromUtf8(c.descricao))) << f->TextoDescricao().toStdString();
    }
    // The payment types follow the same status: the authorised receipt's alone.
    EXPECT_TRUE(f->FragmentoResumo().sql.contains(" and CU.nfe_situacao = 'A' "));
}

TEST_F(CupomVenda, CommissionLayoutsOfTheSalespersonSummaries)
{
    // The conditions that the form adds by default are written out here, because the queries are
    // called directly and do not restrict the receipt states themselves.
    const SqlFragment vendas(" and CU.ID_EMPRESA = ? and CU.TIPO_OPERACAO = 'C' and CU.PDV_CANCELADO = 'N' and CU.VALIDADO = 'S'", {1});
    ASSERT_TRUE(RelClient().SelecionaRelCupomResumoVendedor(QDate(2026, 3, 1), QDate(2026, 4, 30), vendas, false));
    {
        TfRelCupomResumoVendedor rel;
        rel.RLReportComissao().control("RLPeriodoComissao").caption = "Período de : 01/03/2026 à 30/04/2026";
        const ReportDocument doc = rel.RLReportComissao().render();
        // Cash 53.50 at 2 % (1.07), PIX 20 at 1 % (0.20).
        EXPECT_EQ(TextsOf(doc, "rlSomaComissaoGrupoComissao"), (QStringList{"R$1,07", "R$0,20"}));
        EXPECT_EQ(TextsOf(doc, "rlSomaValorGeralComissao"), QStringList{"R$73,50"});
        // The general figure is the sum of the two groups, 1.07 + 0.20.
        EXPECT_EQ(TextsOf(doc, "rlSomaComissaoGeralComissao"), QStringList{"R$1,27"});
        EXPECT_TRUE(Juntos(doc.texts()).contains("Relatório de Comissão Vendedor(a) resumido  por Tipos de  Pagamentos"));
    }
    ASSERT_TRUE(RelClient().SelecionaRelCupomResumoVendedorFPagto(QDate(2026, 3, 1), QDate(2026, 4, 30), vendas, false));
    TfRelCupomResumoVendedorFPagto rel;
    const ReportDocument doc = rel.RLReportComissao().render();
    // A VISTA 53.50 at 3 % (1.605), PRAZO 20 at 0 %.
    EXPECT_EQ(TextsOf(doc, "rlSomaComissaoGeralComissao"), QStringList{"R$1,61"});
    EXPECT_EQ(TextsOf(doc, "rlCapGeralComissao"), QStringList{"Total Geral Formas de Pagamentos: "});
}

TEST_F(CupomVenda, AFailingDaySummaryKeepsItsHeadingsAndTheReportGoesOn)
{
    // March alone holds receipts 1 and 2 on two different days. The order by date is needed
    // because the layout starts a new group whenever the day changes from one row to the next.
    ASSERT_TRUE(DMClient->RelCupomRelatorio(QDate(2026, 3, 1), QDate(2026, 3, 31),
                                            SqlFragment(" and CU.ID_EMPRESA = ? and CU.TIPO_OPERACAO = 'C' and CU.VALIDADO = 'S' "
                                                        "and CU.PDV_CANCELADO = 'N'", {1}),
                                            SqlFragment(" Order By CU.DATA, CU.IDCUPOM "), false));
    TfRelCupomResumidoPeriodo rel;
    // NAOEXISTE is no table of the query, so the payment query of each day fails, while the
    // listing opened above is not touched by it.
    rel.sSqlComplemento = SqlFragment(" and NAOEXISTE.ID = 1");
    const ReportDocument doc = rel.RLCupomAgrupadoDia().render();
    EXPECT_TRUE(dialogs->sawText("Erro SQL")) << Erros().toStdString();
    // One heading for each of the two days and no payment line below it. The tickets that follow
    // show that the groups were still printed to the end.
    EXPECT_EQ(TextsOf(doc, "RLMemo9"), (QStringList{"     Tipo de Pagamento ", "     Tipo de Pagamento "}));
    EXPECT_EQ(TextsOf(doc, "rlTicket3"), (QStringList{"43,50", "20,00"}));
}

// The receipt listing's margin figure and the "Fechado" text after it: the figure ends 10 px
// before the text, captions and values alike.
TEST_F(CupomVenda, ARightAlignedFigureEndsWellBeforeTheNextColumnsText)
{
    Report r;
    ReportBand& cab = r.addBand(QStringLiteral("cab"), BandKind::ColumnHeader, 30);
    ReportBand& det = r.addBand(QStringLiteral("det"), BandKind::Detail, 15);
    rel_cupom::Colunas(cab, 0, det, QStringLiteral("P"), rel_cupom::ColunasCupom(true, true, true, false));
    // Finds a control's rectangle by its name. A missing name is reported with ADD_FAILURE, since
    // the lambda must return a value, and an empty rectangle goes back so that the test can
    // continue.
    auto caixa = [](const ReportBand& b, const QString& nome) -> QRectF {
        for (const auto& c : b.controls)
            if (c->name == nome) return c->rect;
        ADD_FAILURE() << nome.toStdString();
        return {};
    };
    // For a QRectF right() is exactly left plus width, so the difference is the true gap between
    // the columns. Value and caption are measured apart because each has its own control in its
    // own band.
    EXPECT_GE(caixa(det, "RLDBPxFechado").left() - caixa(det, "RLDBPxMargemVendidaCupom").right(), 10);
    EXPECT_GE(caixa(cab, "rlCapP14_0").left() - caixa(cab, "rlCapP13_0").right(), 10);
    EXPECT_GE(caixa(cab, "rlCapP13_1").left() - caixa(cab, "rlCapP12_0").right(), 4);
}

}  // namespace

// Two salespeople named alike are two groups: Ana (1) sold 38,50 and 10,00 in cash, the other Ana
// (3) the 20,00 by PIX; no summary by salesperson adds one's sales to the other's.
TEST_F(CupomVenda, SalespeopleNamedAlikeAreSummedApart)
{
    Vendedor(3, "ANA LIMA", 3550308);
    // Moving receipt 2 is enough: Bruno is left without valid sales, and both remaining sellers
    // print the same name.
    Exec("UPDATE CUPOMFISCAL SET ID_VENDEDOR = 3 WHERE IDCUPOM = 2");
    struct Caso {
        int variante;
        const char* soma;
        QStringList totais;
    };
    // The totals are the same as with Ana and Bruno. Grouping by name would merge them into a
    // single 73,50.
    const Caso casos[] = {
        {V::kVendedorTipoPagto, "rlTotalVenda", {"Total Venda : 53,50", "Total Venda : 20,00"}},
        {V::kVendedorFormaPagto, "rlTotalFormas", {"Total Formas de Pagamentos: 53,50", "Total Formas de Pagamentos: 20,00"}},
        {V::kVendedorCupom, "rlGrupoTotalLiquido", {"Líquido: 53,50", "Líquido: 20,00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.variante);
        const ReportDocument* doc = Visualiza(c.variante);
        ASSERT_TRUE(doc) << Erros().toStdString();
        EXPECT_EQ(TextsOf(*doc, c.soma), c.totais) << Juntos(doc->texts()).toStdString();
        QStringList ids = TextsOf(*doc, "RLDBIDVendedor");
        // The printed text may have a caption before the number, so only its last word is kept.
        for (QString& i : ids) i = i.section(u' ', -1);
        EXPECT_EQ(ids, (QStringList{"1", "3"}));
    }
}

// Two sub-sectors of one name under two sectors are two groups: the drinks' "SUCOS" holds the
// juice's 12,00, the sweets' the bonbons' 10,00 (sold at no cost).
TEST_F(CupomVenda, SubSectorsNamedAlikeInTwoSectorsAreTotalledApart)
{
    // The juice of sector 5 already has a sub-sector called SUCOS, and after this change sector 6
    // has one too.
    Exec("UPDATE PRODUTOSUBSETOR SET DESCRICAO = 'SUCOS' WHERE IDSETOR = 6 AND IDSUBSETOR = 61");
    const ReportDocument* doc = Visualiza(V::kSubSetorDetalhado);
    ASSERT_TRUE(doc) << Erros().toStdString();
    const QStringList grupos = TextsOf(*doc, "rlSomaValorGrupoSubSetor");
    // The groups are REFRIGERANTES, SUCOS, SUCOS and "Sem SubSetor". The two with one name follow
    // each other directly, so a break on the name alone would give three groups, with 22,00 in the
    // second.
    EXPECT_EQ(grupos.size(), 4) << Juntos(doc->texts()).toStdString();
    EXPECT_EQ(grupos.value(1), "12,00");
    EXPECT_EQ(grupos.value(2), "10,00");
}
