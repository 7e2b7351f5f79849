// The service-order prints over two orders seeded here: an open one whose items carry a
// discount (with a surcharge too), none, and whose net total 200,00 against a cost of 150,00 at
// 5 % commission gives the administrative figures; and one with a surcharge to round and an
// item without cost. Also the two service-order summaries and the purchase-order item queries.
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "ReportsFixture.h"
#include "platform/ClientDataSet.h"
#include "platform/Money.h"
#include "formparts/TRadioGroup.h"
#include "formparts/uParamRelDinamico.h"
#include "reports/uRelOrdemServico.h"

namespace {

// Seeds two service orders of April 2026 and reads them back in two ways: through the datasets of
// RelClient, where the calculated fields are compared, and through Imprime, which runs the real
// print path and hands over the captured document. The order headers are written independently of
// the items: the items of order 1 come to 114,00 + 92,00 = 206,00 but its net is 200,00, so a
// printed total shows which of the two it was taken from.
class OrdemServicoRel : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // Stops here when the base SetUp failed, as its fatal failure does not leave this function
        // by itself.
        if (HasFatalFailure()) return;
        CadastrosDeProduto();
        for (const char* s :
             {"UPDATE OR INSERT INTO CFOP (ID, TIPO, DESCRICAOLONGA) VALUES ('5.933', 'D', 'Prestação de serviço') MATCHING (ID)",
              "UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (1, 'VAREJO') MATCHING (ID)",
              "UPDATE OR INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO) VALUES (5, 'SERVICOS') MATCHING (IDSETOR)",
              "INSERT INTO PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) VALUES (51, 5, 'MONTAGEM')",
              "INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, ID_FORMAPAGAMENTO_GRUPO, TODOS_TIPOPAGAMENTO, DATA_ALT, COMISSAO, "
              "ATIVO, DESCONTO, ACRESCIMO) VALUES (900, 1, 'A VISTA', 0, 'S', CURRENT_DATE, 3, 'S', 2, 0)"})
            Exec(QString::fromUtf8(s));
        Vendedor(1, "ANA LIMA", 3550308);
        Cliente(100, "CLIENTE SP", 3550308, 1);
        Produto(1, "7890001", "MONTAGEM DE PALCO");
        Produto(2, "7890002", "DECORACAO");
        Produto(3, "7890003", "BRINDE");
        // Order 1 is open and its items cost 2 x 40 + 70 = 150,00, the figure that the
        // administrative print sets against the net of 200,00.
        Ordem(1, "N", "230", "200", "5");
        Item(1, 1, 1, "2", "60", "40", "10", "5", "Palco 4x4");
        Item(2, 1, 2, "1", "92", "70", "0", "0", "Tema circo");
        // Order 2 is closed, with equal gross and net, so it gets neither a discount nor a
        // surcharge.
        Ordem(2, "S", "110", "110", "0");
        Item(3, 2, 1, "3", "33.33", "20", "0", "3", "");
        Item(4, 2, 3, "1", "7", "0", "0", "0", "");
        // Only the path is set; the file is not there until the logo test creates it, so the other
        // tests print without a logo.
        TfRelOrdemServico::ArquivoLogotipo() = QDir(dir.path()).filePath("imagens/logotipo.jpg");
    }
    void TearDown() override
    {
        // The path is a static setting that outlives the fixture and would otherwise go on naming
        // a temporary folder that is deleted with it.
        TfRelOrdemServico::ArquivoLogotipo() = QString();
        ReportsTest::TearDown();
    }
    // Products share sector 5, sub-sector 51 and CFOP 5.933, which SetUp must have inserted
    // before. The long description is the short one with " LONGA" added, so the two can be told
    // apart in a print.
    void Produto(int id, const char* codbar, const char* nome)
    {
        Exec(QStringLiteral("INSERT INTO PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, "
                            "ID_PRODUTO_MARCA, ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, "
                            "ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO, MARK_UP) VALUES (%1, 5, 51, 900, 900, 900, 900, '%2', '%3', '%3 LONGA', "
                            "1, 1, 2, 'S', '5.933', 1, 0, 0)")
                 .arg(id).arg(QLatin1String(codbar), QLatin1String(nome)));
    }
    void Ordem(int id, const char* validado, const char* bruto, const char* liquido, const char* comissao)
    {
        // The order's own discount or surcharge is what takes its gross to its net.
        const Money diferenca = Money::parse(QLatin1String(liquido)) - Money::parse(QLatin1String(bruto));
        // At most one of the two is above zero, and neither is ever negative: 230 to 200 gives a
        // discount of 30 and no surcharge, and equal totals give zero for both.
        const Money desconto = diferenca < Money() ? -diferenca : Money(), acrescimo = diferenca > Money() ? diferenca : Money();
        // The placeholders are not in column order: discount and surcharge, %6 and %7, stand
        // before the net total, %3. A new column needs its number matched with the argument list
        // below, not with its place in the SQL.
        Exec(QStringLiteral("INSERT INTO ORDEMSERVICO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_VENDEDOR, ID_CFOP, ID_USUARIO, "
                            "DATA, HORA, TOTALBRUTO, TAXAACRESCIMO, TAXADESCONTO, DESCONTO, ACRESCIMO, TOTALLIQUIDO, VALIDADO, COMISSAO, "
                            "TROCO, NUM_ORCAMENTO) VALUES (%1, 1, 100, 900, 1, '5.933', 1, '2026-04-10', '15:20:00', %2, 0, 0, %6, %7, %3, "
                            "'%4', %5, 0, 77)")
                 .arg(id).arg(QLatin1String(bruto), QLatin1String(liquido), QLatin1String(validado), QLatin1String(comissao),
                              desconto.toSqlText(2), acrescimo.toSqlText(2)));
    }
    // Price and cost are per unit and the two rates are percentages. No totals are stored with the
    // item, so what the tests compare is worked out from these values.
    void Item(int id, int os, int produto, const char* qtd, const char* preco, const char* custo, const char* desconto,
              const char* acrescimo, const char* descricao)
    {
        Exec(QStringLiteral("INSERT INTO ORDEMSERVICOITEM (ID, IDOS, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, TAXADESCONTO, "
                            "TAXAACRESCIMO, DESCRICAOSERVICO) VALUES (%1, %2, 1, %3, %4, %5, %6, %7, %8, '%9')")
                 .arg(id).arg(os).arg(produto)
                 .arg(QLatin1String(qtd), QLatin1String(preco), QLatin1String(custo), QLatin1String(desconto), QLatin1String(acrescimo),
                      QLatin1String(descricao)));
    }
    // Prints order `os` in the variant chosen in the variant dialog; the document shown.
    const ReportDocument* Imprime(int os, int variante)
    {
        // One print opens two modal windows, the choice of the variant and then the preview, and
        // this handler serves both by their type. `variante` is captured by value because the
        // handler stays installed after Imprime has returned.
        dialogs->onShowModal = [this, variante](QDialog* d) {
            if (auto* r = qobject_cast<TfParamRelDinamico*>(d)) {
                r->rgTipoParam->SetItemIndex(variante);
                r->bbOKClick();
            }
            if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) previews.push_back(p->document());
            return int(QDialog::Accepted);
        };
        // `previews` grows over the whole test, so success is measured by its size: exactly one
        // more document. An order that is not found opens no preview and gives nullptr.
        const size_t antes = previews.size();
        TfRelOrdemServico::Imprime(nullptr, os);
        if (previews.size() != antes + 1) return nullptr;
        // Each preview kept as a PDF when KORVA_KEEP_PDF_DIR names a folder (for a look at the layouts).
        if (qEnvironmentVariableIsSet("KORVA_KEEP_PDF_DIR"))
            SaveReportPdf(previews.back(), QDir(qEnvironmentVariable("KORVA_KEEP_PDF_DIR")).filePath(QStringLiteral("os_%1.pdf").arg(variante)));
        // Points into `previews`, so read it before printing again; earlier prints can be reached
        // by index.
        return &previews.back();
    }
    // Each test gets its own fixture object and with it a new, empty folder, so a logo saved by
    // one test is not seen by another.
    QTemporaryDir dir;
};

TEST_F(OrdemServicoRel, TheItemFiguresTakeTheDiscountRoundToCentsAndGiveZeroWithoutACost)
{
    TDMRelClient& rel = RelClient();
    // The fragment begins with "and" since it is appended to an existing condition, and it has to
    // use the alias that the query gives the order table.
    ASSERT_TRUE(rel.SelecionaRelOSItem(SqlFragment(" and O.ID in (1, 2) "), QDate(2026, 4, 1), QDate(2026, 4, 30)));
    TClientDataSet& ds = *rel.cdsRelOSItem;
    struct Linha {
        // Margin and markup are both percentages of the cost but start from different prices. The
        // margin uses the sold price: (114 - 80) / 80 = 42,5 % for item 1. The markup uses the
        // price before the rates: (120 - 80) / 80 = 50 %. Item 2 has no rates, so its two figures
        // are equal.
        const char *subTotal, *custo, *margem, *markup, *lucro, *unitario, *fechado;
    };
    // Item 1: both rates, a discount of 6,00 and a surcharge of 3,00 a unit, 2 x 57,00; item 3:
    // a surcharge of 0,9999 taken to 1,00 a unit; item 4: no cost.
    const std::map<int, Linha> esperado = {
        {1, {"114.0000", "80.0000", "42.5000", "50.0000", "34.0000", "57.0000", "Cupom Aberto."}},
        {2, {"92.0000", "70.0000", "31.4286", "31.4286", "22.0000", "92.0000", "Cupom Aberto."}},
        {3, {"102.9900", "60.0000", "71.6500", "66.6500", "42.9900", "34.3300", "Cupom Fechado."}},
        {4, {"7.0000", "0.0000", "0.0000", "0.0000", "7.0000", "7.0000", "Cupom Fechado."}}};
    // Counted because the loop checks only the rows it meets; a dataset lacking an item, or an
    // empty one, would pass without the count at the end.
    int linhas = 0;
    for (ds.First(); !ds.Eof(); ds.Next(), ++linhas) {
        // ID_1 carries the item's id, the key of the table above. An item that is not expected
        // makes `at` throw and fails the test.
        const int item = ds.FieldByName("ID_1").AsInteger();
        SCOPED_TRACE(item);
        const Linha& e = esperado.at(item);
        // Compared with four decimals, so that rounding in the percentages shows: 22 / 70 is
        // 31.4286, while the amounts end in two zeros.
        auto m = [&ds](const char* c) { return ds.FieldByName(QString::fromLatin1(c)).AsMoney().toSqlText(); };
        EXPECT_EQ(m("xSubTotal"), e.subTotal);
        EXPECT_EQ(m("xTotalPrCusto"), e.custo);
        EXPECT_EQ(m("xMargemVendida"), e.margem);
        EXPECT_EQ(m("xMarkup"), e.markup);
        EXPECT_EQ(m("xLucro"), e.lucro);
        EXPECT_EQ(m("xPrecoMascara"), e.unitario);
        EXPECT_EQ(ds.FieldByName("xFechado").AsString(), e.fechado);
    }
    EXPECT_EQ(linhas, 4);
}

TEST_F(OrdemServicoRel, EachPrintedFormShowsTheOrderAndTheAdministrativeSummaryItsFigures)
{
    struct Caso {
        int variante;
        const char* titulo;
    };
    // The variants run from 0 to 3 in order and nothing is printed before them, so the index in
    // `previews` equals the variant. The checks after the loop rely on this.
    for (const Caso& c : {Caso{0, "Ordem de Serviço -- ( Não é um Documento Fiscal )"}, Caso{1, "Ordem de Serviço -- ( Não é um Documento Fiscal )"},
                          Caso{2, "Análise Administrativa da Ordem de Serviço -- ( Não é um Documento Fiscal )"}, Caso{3, "RECIBO"}}) {
        SCOPED_TRACE(c.variante);
        // No logo file beside the program: the forms print all the same.
        const ReportDocument* doc = Imprime(1, c.variante);
        ASSERT_TRUE(doc) << dialogs->texts().join(" | ").toStdString();
        EXPECT_EQ(TextsOf(*doc, "rlTituloOS"), QStringList{QString::fromUtf8(c.titulo)});
        EXPECT_EQ(TextsOf(*doc, "RLDBxFechado"), QStringList{"Cupom Aberto."});
        EXPECT_EQ(TextsOf(*doc, "RLDBNOMECLIENTE"), QStringList{"CLIENTE SP"});
        // This is the discount of the payment form, seeded as 2, and not the order's own discount
        // of 30,00.
        EXPECT_EQ(TextsOf(*doc, "RLDBDESCONTOFP"), QStringList{"2,00 %"});
        // The company name sits in a differently named item on each form. Variant 2 also falls
        // into the last branch here, but the next line leaves it out of the check.
        const QString razao = c.variante == 0 ? "rlRazaoSocial" : c.variante == 1 ? "rlRazaoSocialX" : "rlRazaoSocialY";
        if (c.variante != 2) EXPECT_EQ(TextsOf(*doc, razao), QStringList{"BUFFET ALEGRIA LTDA"});
        EXPECT_EQ(TextsOf(*doc, "RLDBTotTOTALLIQUIDO"), QStringList{"200,00"});
    }
    const ReportDocument& admin = previews[2];
    EXPECT_EQ(TextsOf(admin, "RLDBAdmxSubTotal"), (QStringList{"114,00", "92,00"}));
    EXPECT_EQ(TextsOf(admin, "RLDBAdmxMarkup"), (QStringList{"50,00 %", "31,43 %"}));
    EXPECT_EQ(TextsOf(admin, "rlTotalCusto"), QStringList{"150,00"});
    EXPECT_EQ(TextsOf(admin, "rlLucro"), QStringList{"50,00"});
    // The margin is taken on the cost, 50 / 150 = 33,33 %; taken on the net it would be 25 %.
    EXPECT_EQ(TextsOf(admin, "RLMargem"), QStringList{"33,33 %"});
    // The commission is 5 % of the net total, 200,00, and not of the profit.
    EXPECT_EQ(TextsOf(admin, "rlValorComissao"), QStringList{"10,00"});
    EXPECT_EQ(TextsOf(admin, "RLDBCOMISSAO"), QStringList{"5,00 %"});
    EXPECT_EQ(TextsOf(previews[0], "RLDBC1xPrecoMascara"), (QStringList{"57,00", "92,00"}));
    EXPECT_EQ(TextsOf(previews[0], "RLDBMemoDescricaoServico"), (QStringList{"Palco 4x4", "Tema circo"}));
    // The quantities are added up, 2 + 1, not the two item rows counted.
    EXPECT_EQ(TextsOf(previews[0], "rlQuantServico1"), QStringList{"3"});
}

// Needs no fixture: the three functions are static and work on the amounts they are given, without
// a database or a form.
TEST(OrdemServicoFiguras, TheAdministrativeFiguresGiveZeroWhenTheyCannotBeWorkedOut)
{
    struct Caso {
        Money liquido, custo, comissao;
        const char *lucro, *margem, *valorComissao;
    };
    // Without a cost there is nothing to divide by, so the margin is zero while the profit is
    // still the whole net. The last case is a loss: 1234 - 1300 = -66, and -66 / 1300 is -5,08 %.
    // Its commission is 3 % of the net all the same, 37,02.
    for (const Caso& c : {Caso{Money(200), Money(150), Money(5), "50,00", "33,33 %", "10,00"},
                          Caso{Money(200), Money(), Money(5), "200,00", "0,00 %", "10,00"},
                          Caso{Money(), Money(), Money(), "0,00", "0,00 %", "0,00"},
                          Caso{Money(1234), Money(1300), Money(3), "-66,00", "-5,08 %", "37,02"}}) {
        SCOPED_TRACE(c.lucro);
        EXPECT_EQ(TfRelOrdemServico::TextoLucro(c.liquido, c.custo), c.lucro);
        EXPECT_EQ(TfRelOrdemServico::TextoMargem(c.liquido, c.custo), c.margem);
        EXPECT_EQ(TfRelOrdemServico::TextoComissao(c.liquido, c.comissao), c.valorComissao);
    }
}

TEST_F(OrdemServicoRel, TheLogoFileShowsWhenThereAndAnUnknownOrderSaysSo)
{
    // QImage::save does not create folders, so the one named in the logo path has to exist first.
    ASSERT_TRUE(QDir(dir.path()).mkpath("imagens"));
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(TfRelOrdemServico::ArquivoLogotipo(), "JPG"));
    // Each form has its own image item. Variant 2 is not in this list.
    for (auto [variante, imagem] : {std::pair{0, "RLImageLogo1"}, std::pair{1, "RLImageLogoMascarado"}, std::pair{3, "RLImage4"}}) {
        SCOPED_TRACE(variante);
        const ReportDocument* doc = Imprime(1, variante);
        ASSERT_TRUE(doc);
        const auto itens = doc->itemsOf(QString::fromLatin1(imagem));
        // Fatal, because `front` on an empty list is undefined behaviour.
        ASSERT_EQ(itens.size(), 1u);
        EXPECT_FALSE(itens.front()->image.isNull());
    }
    // An order that does not exist must open no preview at all, only the message checked on the
    // next line.
    EXPECT_FALSE(Imprime(99, 0));
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro foi localizado para o relatório.");
}

// A saved order prints whatever became of its CFOP or its operator: an order saved with no CFOP
// configured for the station, or whose operator's registration is gone, is still found and
// prints its two items with those names empty.
TEST_F(OrdemServicoRel, AnOrderPrintsWithoutItsCfopOrItsOperatorOnRecord)
{
    // The second update puts the CFOP back before it removes the operator, so each case has just
    // one name missing. An inner join on either table would lose the whole order and not only the
    // name.
    const struct { const char* caso; const char* mudanca; } casos[] = {
        {"sem CFOP", "update ORDEMSERVICO set ID_CFOP = '' where ID = 2"},
        {"operador removido", "update ORDEMSERVICO set ID_CFOP = '5.933', ID_USUARIO = 99 where ID = 2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Exec(QString::fromLatin1(c.mudanca));
        const ReportDocument* doc = Imprime(2, 0);
        ASSERT_TRUE(doc) << dialogs->texts().join(" | ").toStdString();
        EXPECT_EQ(TextsOf(*doc, "RLDBC1xSubTotal"), (QStringList{"102,99", "7,00"}));
        // The header's 110,00, although the two items add up to 109,99.
        EXPECT_EQ(TextsOf(*doc, "RLDBTotTOTALLIQUIDO"), QStringList{"110,00"});
    }
}

TEST_F(OrdemServicoRel, TheSummariesAndThePurchaseOrderQueriesRun)
{
    TDMRelClient& rel = RelClient();
    ASSERT_TRUE(rel.SelecionaRelOSResumo(SqlFragment(), QDate(2026, 4, 1), QDate(2026, 4, 30)));
    TClientDataSet& r = *rel.cdsRelOSResumo;
    ASSERT_EQ(r.RecordCount(), 2);
    // Order 1 is open and order 2 closed, so the two records cover both texts of xValidado.
    r.First();
    EXPECT_EQ(r.FieldByName("xValidado").AsString(), "Não");
    EXPECT_EQ(r.FieldByName("xTOTALLIQUIDO").AsMoney(), Money(200));
    r.Next();
    EXPECT_EQ(r.FieldByName("xValidado").AsString(), "Sim");
    // Here the order id is bound to the "?" from the list of the fragment, and the alias is `os`.
    // The two records are the items of order 1.
    ASSERT_TRUE(rel.SelecionaRelOSDetal(SqlFragment(" and os.ID = ? ", {1}), QDate(2026, 4, 1), QDate(2026, 4, 30)));
    EXPECT_EQ(rel.cdsRelOSDetal->RecordCount(), 2);
    // A period without orders gives false, the same answer as a failed query could; the check for
    // "Erro SQL" at the end tells the two apart.
    EXPECT_FALSE(rel.SelecionaRelOSResumo(SqlFragment(), QDate(2026, 5, 1), QDate(2026, 5, 30)));

    // The city code given here is where the "São Paulo" read from CIDADE further down comes from.
    Fornecedor(7, "FORNECEDORA", "FORNECEDORA LTDA", 3550308);
    Exec("INSERT INTO PEDIDO_COMPRA (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, ID_USUARIO_AUTORIZACAO, "
         "DATA_EMISSAO, STATUS_PEDIDO, SALDADO, STATUS_AUTORIZACAO, FORMA_PAGAMENTO) VALUES (30, 1, 7, '5.933', 0, 1, 1, '2026-04-05', "
         "'S', 'N', 'P', '1')");
    Exec("INSERT INTO PEDIDO_COMPRA_ITEM (ID, ID_PEDIDO_COMPRA, ID_PRODUTO, QUANTIDADE, QUANTIDADE_ENTREGUE, VALOR_UNITARIO, "
         "TAXA_DESCONTO, TAXA_ACRESCIMO, ID_UNIDADE_MEDIDA) VALUES (1, 30, 1, 10, 4, 12.5, 10, 0, 900)");
    // Must come before the queries, since the multiplier of the unit enters the item's price:
    // 12,50 x 2 = 25,00.
    Exec("UPDATE UNIDADEMEDIDA SET MULTIPLICADOR = 2 WHERE ID = 900");
    ASSERT_TRUE(rel.SelecionaRelPedidoItem(SqlFragment(), SqlFragment(" order by PC.ID "), QDate(2026, 4, 1), QDate(2026, 4, 30)))
        << dialogs->texts().join(" | ").toStdString();
    TClientDataSet& p = *rel.cdsRelPedidoItem;
    EXPECT_EQ(p.FieldByName("TIPOPAGAMENTO").AsString(), "A Prazo");
    EXPECT_EQ(p.FieldByName("xStatus").AsString(), "Aberto");
    // SALDADO "N" and, on the next line, STATUS_AUTORIZACAO "P" are turned into readable texts by
    // calculated fields.
    EXPECT_EQ(p.FieldByName("xSaldado").AsString(), "Não Saldado");
    EXPECT_EQ(p.FieldByName("xAutorizacao").AsString(), "Parcialmente Autorizado");
    // Refills the same dataset for a single order, replacing the rows of the period query above.
    ASSERT_TRUE(rel.SelecionaRelPedidoItemID(30));
    EXPECT_EQ(rel.cdsRelPedidoItem->FieldByName("CIDADE").AsString(), "São Paulo");
    ASSERT_TRUE(rel.SelecionaRelResmoPedidoItemID(30));
    TClientDataSet& s = *rel.cdsRelResumoPedidoItem;
    EXPECT_EQ(s.FieldByName("xStatus").AsString(), "Fechado");
    // 12,50 a unit of two: 25,00, less 10 % (2,50): 22,50 x 10 and x the 6 still to come.
    EXPECT_EQ(s.FieldByName("xSubTotal").AsMoney(), Money(225));
    // Ten ordered less four delivered leaves six, and 6 x 22,50 = 135,00.
    EXPECT_EQ(s.FieldByName("xSaldoReceber").AsMoney(), Money(135));
    // The period version fills the same summary dataset as the version by id, so `s` now sees
    // these rows.
    ASSERT_TRUE(rel.SelecionaRelResmoPedidoItemPeriodo(QDate(2026, 4, 1), QDate(2026, 4, 30)));
    EXPECT_EQ(rel.cdsRelResumoPedidoItem->RecordCount(), 1);
    EXPECT_FALSE(dialogs->sawText("Erro SQL"));
}

}  // namespace
