// The salespeople's consignment selections and the consignment report's layouts: the balance of
// each item, the products without a stock row in the company, the sums per product and status,
// the status summary and its company, and the period listing with its totals and memos.
#include "tests/reports/ReportsFixture.h"

#include "platform/ClientDataSet.h"
#include "reports/uRelConsignadoVendedor.h"
#include "reports/uRelProdutosListagem.h"

class ConsignadoRel : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        if (HasFatalFailure()) return;
        for (const char* s :
             {"UPDATE OR INSERT INTO CFOP (ID, TIPO, DESCRICAOLONGA) VALUES ('5.102', 'D', 'Venda') MATCHING (ID)",
              "UPDATE OR INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, DT_ALT) "
              "VALUES (1, 1, 'OPERADOR', 'OPERADOR', 'x', CURRENT_DATE) MATCHING (PKIDUSUARIO)",
              "UPDATE OR INSERT INTO ICMS (ID, PORCICMS) VALUES (900, 18) MATCHING (ID)",
              "UPDATE OR INSERT INTO UNIDADEMEDIDA (ID, DESCRICAO) VALUES (900, 'UN') MATCHING (ID)",
              "UPDATE OR INSERT INTO PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) VALUES (900, '95059000', 'Festa') MATCHING (ID)",
              "UPDATE OR INSERT INTO PRODUTO_MARCA (ID, DESCRICAO) VALUES (900, 'MARCA') MATCHING (ID)",
              "UPDATE OR INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO) VALUES (5, 'BEBIDAS') MATCHING (IDSETOR)",
              "INSERT INTO PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) VALUES (51, 5, 'REFRIGERANTES')"})
            Exec(QString::fromUtf8(s));
        Vendedor(1, "ANA LIMA", 3550308);
        Vendedor(1, "OUTRA ANA", 3550308, 2);  // the same id in the other company
        Produto(1, "BALAO", true, true);       // stock rows in both companies
        Produto(2, "VELA", true, false);
        Produto(3, "SEM ESTOQUE", false, true);  // only the other company's row
        Exec("UPDATE PRODUTO SET DESCONTO_VIP = 10, DESCONTO_COMERCIAL = 5, VALOR_DESC_COMERCIAL_AVISTA = 20, "
             "VALOR_DESC_COMERCIAL_APRAZO = 10 WHERE ID = 1");
        Consignado(1, 1, "2026-05-10", "S", 1);
        Item(1, 1, 1, "C", "10", "3", "2", "4", "1");       // balance 5
        Item(2, 1, 2, "D", "6", "6", "0", "2", "1");        // fully returned: 0
        Item(3, 1, 2, "V", "5", "2", "3", "2", "1");        // the rest settled: 0
        Item(4, 1, 3, "C", "7", "0", "0", "9", "1");        // no stock row in the company
        Consignado(2, 1, "2026-05-20", "N", 1);
        Item(1, 2, 1, "C", "4", "0", "0", "4", "1");
        Consignado(3, 1, "2026-05-15", "N", 2);             // the other company's
        Item(1, 3, 1, "C", "100", "0", "0", "4", "1");
        // The pieces settled were sold on a closed receipt: 2 BALAO at 4 and 3 VELA at 2.
        CabecalhoCupom(900, 0, 1, QDate(2026, 5, 12), "14");
        Exec("INSERT INTO CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, ID_CFOP) VALUES (1, 900, 1, 1, 2, 4, '5.102')");
        Exec("INSERT INTO CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, ID_CFOP) VALUES (2, 900, 1, 2, 3, 2, '5.102')");
        db->Exec(korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, {900}));
        Exec("INSERT INTO VENDEDORCONSIG_ITEM_CUPOM (ID_VENDEDORCONSIGNADO, ID_VENDEDORCONSIGNADO_ITEM, ID_CUPOM, ID_CUPOM_ITEM, "
             "QUANTIDADE) VALUES (1, 1, 900, 1, 2)");
        Exec("INSERT INTO VENDEDORCONSIG_ITEM_CUPOM (ID_VENDEDORCONSIGNADO, ID_VENDEDORCONSIGNADO_ITEM, ID_CUPOM, ID_CUPOM_ITEM, "
             "QUANTIDADE) VALUES (1, 3, 900, 2, 3)");
        DMClient->cdsEmpresa->Close();
    }
    void Produto(int id, const char* nome, bool empresa1, bool empresa2)
    {
        Exec(QStringLiteral("INSERT INTO PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, "
                            "ID_PRODUTO_MARCA, ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, "
                            "ATIVO, ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO) VALUES (%1, 5, 51, 900, 900, 900, 900, '789%1', '%2', "
                            "'%2', 1, 1, 5, 'S', '5.102', 1, 0)")
                 .arg(id).arg(QString::fromLatin1(nome)));
        for (int e : {1, 2})
            if ((e == 1 && empresa1) || (e == 2 && empresa2))
                Exec(QStringLiteral("INSERT INTO PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, PRVENDA, "
                                    "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) VALUES (%1, %2, %3, 1, 1, 5, 5, 51, 'S')")
                         .arg(e).arg(id).arg(e * 10));
    }
    void Consignado(int id, int vendedor, const char* data, const char* fechado, int empresa)
    {
        Exec(QStringLiteral("INSERT INTO VENDEDORCONSIGNADO (ID, ID_VENDEDOR, ID_USUARIO, DATA_SAIDA, HORA_SAIDA, FECHADO, TOTAL, "
                            "TOTAL_SALDO, TOTAL_PECAS, TOTAL_PECAS_SALDO, ID_EMPRESA) VALUES (%1, %2, 1, '%3', '09:00:00', '%4', "
                            "123.45, 67.89, 21, 4, %5)")
                 .arg(id).arg(vendedor).arg(QString::fromLatin1(data), QString::fromLatin1(fechado)).arg(empresa));
    }
    void Item(int id, int consignado, int produto, const char* status, const char* qtd, const char* devolvida,
              const char* acerto, const char* preco, const char* custo)
    {
        Exec(QStringLiteral("INSERT INTO VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, "
                            "QUANT_DEVOLVIDA, QTD_ACERTADO, PRECO, PRECOCUSTO) VALUES (%1, %2, %3, '%4', %5, %6, %7, %8, %9)")
                 .arg(id).arg(consignado).arg(produto)
                 .arg(QString::fromLatin1(status), QString::fromLatin1(qtd), QString::fromLatin1(devolvida),
                      QString::fromLatin1(acerto), QString::fromLatin1(preco), QString::fromLatin1(custo)));
    }
    static Money M(const char* t) { return Money::parse(QString::fromLatin1(t)); }
    const QDate ini{2026, 5, 1}, fim{2026, 5, 31};
};

// balance = quantity - returned - settled; a fully returned or fully settled item listed
// with subtotal 0; a product without a stock row in the company left out; each item once although
// its product has stock rows and its salesperson's id exists in two companies.
TEST_F(ConsignadoRel, ItemsCarryTheirBalanceAndLeaveOutProductsWithoutStockRow)
{
    TDMRelClient& rel = RelClient();
    ASSERT_TRUE(rel.SelecionaRelVendedorConsignadoItens(SqlFragment(" and VC.ID_EMPRESA = ?", {1}), ini, fim));
    TClientDataSet& ds = *rel.cdsVendedorConsigRel;
    struct Caso {
        int consignado, item;
        const char *saldo, *subTotal, *custoSaldo, *status;
    } casos[] = {{1, 1, "5", "20", "5", "Consignado"},
                 {1, 2, "0", "0", "0", "Devolvido"},
                 {1, 3, "0", "0", "0", "Vendido"},
                 {2, 1, "4", "16", "4", "Consignado"}};
    ASSERT_EQ(ds.RecordCount(), 4);
    for (const Caso& c : casos) {
        ds.First();
        bool achou = false;
        for (; !ds.Eof(); ds.Next())
            if (ds.FieldByName("ID").AsInteger() == c.consignado && ds.FieldByName("ID_1").AsInteger() == c.item) {
                achou = true;
                break;
            }
        ASSERT_TRUE(achou) << c.consignado << "/" << c.item;
        EXPECT_EQ(ds.FieldByName("xSaldoQtd").AsMoney(), M(c.saldo)) << c.item;
        EXPECT_EQ(ds.FieldByName("xSubTotal").AsMoney(), M(c.subTotal)) << c.item;
        EXPECT_EQ(ds.FieldByName("xSubTotalCustoSaldo").AsMoney(), M(c.custoSaldo)) << c.item;
        EXPECT_EQ(ds.FieldByName("xStatus").AsString(), QString::fromUtf8(c.status));
        EXPECT_EQ(ds.FieldByName("VENDEDOR").AsString(), "ANA LIMA");
        EXPECT_EQ(ds.FieldByName("ESTOQUE").AsMoney(), M("10"));  // the company's stock
    }
    ASSERT_TRUE(ds.Locate("ID_1", 1));
    EXPECT_EQ(ds.FieldByName("xTotalVip").AsMoney(), M("4.50"));
    EXPECT_EQ(ds.FieldByName("NOMEUSUARIO").AsString(), "OPERADOR");

    // One consignment by its id: the same rows.
    ASSERT_TRUE(rel.SelecionaVendedorConsignadoIDItens(1));
    EXPECT_EQ(ds.RecordCount(), 3);
    // The free filter: no period.
    ASSERT_TRUE(rel.SelecionaRelVendedorConsignadoItensDinamico(SqlFragment(" and VCI.STATUS = ?", {"C"})));
    EXPECT_EQ(ds.RecordCount(), 2);
}

// Summed per product and status, with the VIP and commercial prices; the status summary has no
// company of its own: without one in the fragment every company's consignments are summed.
TEST_F(ConsignadoRel, GroupedRowsAndStatusSummary)
{
    TDMRelClient& rel = RelClient();
    ASSERT_TRUE(rel.SelecionaRelVendedorConsignadoItensAgrupado(SqlFragment(" and VC.ID_EMPRESA = ?", {1}), ini, fim));
    TClientDataSet& g = *rel.cdsVendedorConsigRelAgrupado;
    EXPECT_EQ(g.RecordCount(), 3);  // BALAO C, VELA D, VELA V
    ASSERT_TRUE(g.Locate("ID_PRODUTO", 1));
    EXPECT_EQ(g.FieldByName("QUANTIDADE").AsMoney(), M("14"));
    EXPECT_EQ(g.FieldByName("xSaldoQuantidade").AsMoney(), M("9"));
    EXPECT_EQ(g.FieldByName("SUBTOTAL").AsMoney(), M("36"));
    EXPECT_EQ(g.FieldByName("xTotalVIP").AsMoney(), M("4.50"));
    EXPECT_EQ(g.FieldByName("xPreco_DescCom_AV").AsMoney(), M("4"));
    EXPECT_EQ(g.FieldByName("xPreco_DescCom_AP").AsMoney(), M("4.50"));
    EXPECT_EQ(g.FieldByName("VENDEDOR_ID").AsInteger(), 1);

    struct Caso {
        SqlFragment fragmento;
        const char* saldoConsignado;
    } casos[] = {{SqlFragment(), "109"}, {SqlFragment(" and VC.ID_EMPRESA = ?", {1}), "9"}};
    for (const Caso& c : casos) {
        ASSERT_TRUE(rel.SelecionaRelVendedorConsignadoResumo(c.fragmento, ini, fim));
        TClientDataSet& a = *rel.cdsAuxiliar;
        Money saldo;
        for (a.First(); !a.Eof(); a.Next())
            if (a.FieldByName("STATUS").AsString() == "C") saldo += a.FieldByName("SALDO").AsMoney();
        EXPECT_EQ(saldo, M(c.saldoConsignado)) << c.fragmento.sql.toStdString();
    }
}

// The period listing: the item sums, the six totals the salesperson form computed and the status
// memos of the current company only.
TEST_F(ConsignadoRel, DetailedListingPrintsItsTotalsAndTheCompanysStatusMemos)
{
    TDMRelClient& rel = RelClient();
    const SqlFragment empresa(" and VC.ID_EMPRESA = ?", {1});
    ASSERT_TRUE(rel.SelecionaRelVendedorConsignadoItens(empresa, ini, fim));
    ASSERT_TRUE(rel.SelecionaRelVendedorConsignadoResumo(empresa, ini, fim));
    TfRelConsignadoVendedor f;
    const QStringList totais{"R$ 1,00", "R$ 2,00", "R$ 3,00", "R$ 4,00", "5,0", "R$ 6,00"};
    f.PreencheTotais(totais, *rel.cdsAuxiliar);
    Report& r = f.Layout("RLReportDetalhado");
    const ReportDocument doc = r.render();
    for (const auto& [nome, texto] : std::vector<std::pair<QString, QString>>{{"rlTotal", "R$ 1,00"},
                                                                             {"rlTotalPecas", "R$ 2,00"},
                                                                             {"rlTotalPecasCusto", "R$ 3,00"},
                                                                             {"rlTotalSaldo", "R$ 4,00"},
                                                                             {"rlTotalPecasSaldo", "5,0"},
                                                                             {"rlTotalPecasSaldoCusto", "R$ 6,00"}})
        EXPECT_EQ(TextsOf(doc, nome), QStringList({texto})) << nome.toStdString();
    EXPECT_EQ(TextsOf(doc, "rlSomaDetxSaldoQtd"), QStringList({"9,0"}));      // 5 + 0 + 0 + 4
    EXPECT_EQ(TextsOf(doc, "rlSomaDetxSubTotal"), QStringList({"36,00"}));    // 20 + 0 + 0 + 16
    EXPECT_EQ(TextsOf(doc, "rlSomaDetxQuantidade"), QStringList({"25,0"}));
    const QString memos = doc.texts().join('|');
    EXPECT_TRUE(memos.contains("Consignado")) << memos.toStdString();
    EXPECT_FALSE(memos.contains("109,0")) << "the other company's consignment";
    EXPECT_FALSE(memos.contains("OUTRA ANA"));
    EXPECT_TRUE(memos.contains("Resumo por Operação e Vendedor:"));

    // The salesperson's copy: the stored totals and the signature line.
    ASSERT_TRUE(rel.SelecionaVendedorConsignadoIDItens(1));
    const QString copia = f.RLReport().render().texts().join('|');
    for (const char* t : {"Pré Venda / Consignado Vendedor -- ( Não é um Documento Fiscal )", "Total Peças Saldo :", "123,45", "67,89",
                          "Assinatura Vendedor :__________________________"})
        EXPECT_TRUE(copia.contains(QString::fromUtf8(t))) << t;
    // The office copy: the costs of the quantities and of the balances.
    const ReportDocument adm = f.Layout("RLReportAdministrativa").render();
    const QString textoAdm = adm.texts().join('|');
    EXPECT_TRUE(textoAdm.contains("Pré Venda / Consignado Vendedor -- (Relatório Administrativo )"));
    EXPECT_TRUE(textoAdm.contains("Total Pr.Venda Saldo :"));
    EXPECT_EQ(TextsOf(adm, "rlTotalCustoAdm").join(""), "Total Custo :21,00");
    EXPECT_EQ(TextsOf(adm, "rlTotalCustoSaldoAdm").join(""), "Total Custo Saldo :5,00");  // 5 x 1 + 0 + 0
    EXPECT_EQ(TextsOf(adm, "RLDBAdmxSubTotalCusto"), QStringList({"10,00", "6,00", "5,00"}));
}

// The status summary prints one line per status and salesperson across its memos: an item
// without a known status keeps its line (empty under "Operação"), so every figure stays
// beside its own status.
TEST_F(ConsignadoRel, StatusMemosKeepEachStatusBesideItsOwnFigures)
{
    Exec("INSERT INTO VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, QUANT_DEVOLVIDA, "
         "QTD_ACERTADO, PRECO, PRECOCUSTO) VALUES (5, 1, 1, NULL, 8, 0, 0, 4, 1)");
    TDMRelClient& rel = RelClient();
    ASSERT_TRUE(rel.SelecionaRelVendedorConsignadoResumo(SqlFragment(" and VC.ID_EMPRESA = ?", {1}), ini, fim));
    TfRelConsignadoVendedor f;
    f.PreencheTotais(QStringList(6, QString()), *rel.cdsAuxiliar);
    Report& r = f.Layout("RLReportDetalhado");
    const QStringList tipo = r.control("RLMemoTipo").lines, saldo = r.control("RLMemoSaldo").lines,
                      subTotal = r.control("RLMemoSubtotal").lines;
    ASSERT_EQ(tipo.size(), 4) << tipo.join('|').toStdString();  // none, C, D, V
    ASSERT_EQ(saldo.size(), 4);
    // By hand: C 5 + 4 = 9 pieces worth 36,00; D and V nothing left; the item without status 8 worth 32,00.
    const std::pair<const char*, std::pair<const char*, const char*>> esperado[] = {
        {"", {"8,0", "32,00"}}, {"Consignado", {"9,0", "36,00"}}, {"Devolvido", {"0,0", "0,00"}}, {"Vendido", {"0,0", "0,00"}}};
    for (const auto& [status, figuras] : esperado) {
        const int i = tipo.indexOf(QString::fromUtf8(status));
        ASSERT_GE(i, 0) << status;
        EXPECT_EQ(saldo.value(i), figuras.first) << status;
        EXPECT_EQ(subTotal.value(i), figuras.second) << status;
    }
}

// The consignment price list of the salesperson form: the grouped rows with their VIP prices.
TEST_F(ConsignadoRel, ConsignmentPriceListPrintsVipPrices)
{
    ASSERT_TRUE(RelClient().SelecionaRelVendedorConsignadoItensAgrupado(SqlFragment(" and VC.ID_EMPRESA = ?", {1}), ini, fim));
    TfRelProdutosListagem f;
    Report& r = f.Layout("RLListagemSaldo");
    r.control("rlTextoConsig").caption = "Vendedor :ANA LIMA";
    const ReportDocument doc = r.render();
    EXPECT_EQ(TextsOf(doc, "RLDBConsigxTotalVip"), QStringList({"4,50", "5,00", "5,00"}));
    EXPECT_TRUE(doc.texts().contains("Lista de Preços - Consignado"));
    EXPECT_TRUE(doc.texts().contains("Vendedor :ANA LIMA"));
}

// Consignments to clients: the balance and subtotal of each row, and the sums per salesperson
// and client.
TEST_F(ConsignadoRel, ClientConsignmentsAndTheirSummary)
{
    Exec("UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (1, 'VAREJO') MATCHING (ID)");
    Cliente(100, "CLIENTE UM", 3550308, 1);
    for (const char* s : {"INSERT INTO CLIENTECONSIGNADO (ID, ID_EMPRESA, ID_CLIENTE, ID_VENDEDOR, ID_USUARIO, ID_PRODUTO, DATA_SAIDA, "
                          "STATUS, QUANTIDADE, QUANT_DEVOLVIDA, PRECO, PRECOCUSTO, DATA_ALT) VALUES (1, 1, 100, 1, 1, 1, '2026-05-03', "
                          "'C', 5, 2, 4, 1, CURRENT_TIMESTAMP)",
                          "INSERT INTO CLIENTECONSIGNADO (ID, ID_EMPRESA, ID_CLIENTE, ID_VENDEDOR, ID_USUARIO, ID_PRODUTO, DATA_SAIDA, "
                          "STATUS, QUANTIDADE, QUANT_DEVOLVIDA, PRECO, PRECOCUSTO, DATA_ALT) VALUES (2, 1, 100, 1, 1, 2, '2026-05-04', "
                          "'C', 3, 0, 2, 1, CURRENT_TIMESTAMP)",
                          "INSERT INTO CLIENTECONSIGNADO (ID, ID_EMPRESA, ID_CLIENTE, ID_VENDEDOR, ID_USUARIO, ID_PRODUTO, DATA_SAIDA, "
                          "STATUS, QUANTIDADE, QUANT_DEVOLVIDA, PRECO, PRECOCUSTO, DATA_ALT) VALUES (3, 1, 100, 1, 1, 2, '2026-06-04', "
                          "'C', 9, 0, 2, 1, CURRENT_TIMESTAMP)"})
        Exec(QString::fromUtf8(s));
    TDMRelClient& rel = RelClient();
    const SqlFragment empresa(" and CC.ID_EMPRESA = ?", {1});
    ASSERT_TRUE(rel.SelecionarRelConsignadoCliente(empresa, false, ini, fim));
    TClientDataSet& d = *rel.cdsRelConsignadoCliente;
    ASSERT_EQ(d.RecordCount(), 2);
    ASSERT_TRUE(d.Locate("ID", 1));
    EXPECT_EQ(d.FieldByName("xSaldo").AsMoney(), M("3"));
    EXPECT_EQ(d.FieldByName("xSubTotal").AsMoney(), M("12"));
    EXPECT_EQ(d.FieldByName("NOME_CLIENTE").AsString(), "CLIENTE UM");
    EXPECT_EQ(d.FieldByName("NOMEACENTUADO").AsString(), "São Paulo");
    ASSERT_TRUE(rel.SelecionarRelConsignadoClienteResumo(empresa, false, ini, fim));
    TClientDataSet& r = *rel.cdsRelConsignadoCliResumo;
    ASSERT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r.FieldByName("xSaldo").AsMoney(), M("6"));
    EXPECT_EQ(r.FieldByName("xSubTotal").AsMoney(), M("18"));
    EXPECT_EQ(r.FieldByName("NOME_VENDEDOR").AsString(), "ANA LIMA");
}
