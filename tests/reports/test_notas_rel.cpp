// The incoming and outgoing note reports. Two incoming notes (one validated with a Balão item
// of CFOP 1.102 and a Bombom item of CFOP 5.202, one open with a 10 % item discount) and an
// outgoing note; Balão has two registered suppliers; the notes have payments of two types.
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "PdfTexto.h"
#include "ReportsFixture.h"
#include "platform/ClientDataSet.h"
#include "reports/FiltrosCodigoRel.h"
#include "formparts/TRadioGroup.h"
#include "reports/uParamRelNotasEntrada.h"

namespace {

// Runs the note report form against a small set of notes and checks both the datasets it opens and
// the documents it previews. SetUp writes the products, suppliers, notes, items and payments; Abre
// opens the form for incoming or outgoing notes over March 2026; each test then sets filters and
// asks VisualizaModelo for a report by its index. Results are read back through Campo for dataset
// rows, Linhas for the summary memos and Pdf for the rendered text. The expected sums depend on
// the exact figures in SetUp, so changing one there affects several tests.
class NotasRel : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        if (HasFatalFailure()) return;
        // Produto refers to tax, unit, brand and NCM rows numbered 900 that this class never
        // inserts, so they must exist before the first product is written.
        CadastrosDeProduto();
        // UPDATE OR INSERT with MATCHING overwrites a row that already has the key, while the two
        // plain inserts expect their sub-sectors to be new. Sectors are written before the
        // sub-sectors that name them.
        for (const char* s :
             {"UPDATE OR INSERT INTO FORNECEDORTIPO (ID, DESCRICAO) VALUES (1, 'MATERIAL') MATCHING (ID)",
              "UPDATE OR INSERT INTO CFOP (ID, TIPO, DESCRICAOLONGA, DESCRICAO) VALUES ('5.102', 'S', 'Venda', 'Venda') MATCHING (ID)",
              "UPDATE OR INSERT INTO CFOP (ID, TIPO, DESCRICAOLONGA, DESCRICAO) VALUES ('1.102', 'E', 'Compra', 'Compra') MATCHING (ID)",
              "UPDATE OR INSERT INTO CFOP (ID, TIPO, DESCRICAOLONGA, DESCRICAO) VALUES ('5.202', 'E', 'Troca', 'Troca') MATCHING (ID)",
              "UPDATE OR INSERT INTO PRODUTO_MARCA (ID, DESCRICAO) VALUES (901, 'Outra') MATCHING (ID)",
              "UPDATE OR INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO) VALUES (5, 'FESTA') MATCHING (IDSETOR)",
              "UPDATE OR INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO) VALUES (6, 'DOCES') MATCHING (IDSETOR)",
              "INSERT INTO PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) VALUES (51, 5, 'DECORACAO')",
              "INSERT INTO PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) VALUES (61, 6, 'BALAS')",
              "UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO) VALUES (1, 'DINHEIRO') MATCHING (ID)",
              "UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO) VALUES (2, 'BOLETO') MATCHING (ID)"})
            Exec(QString::fromUtf8(s));
        Fornecedor(10, "ALFA", "ALFA FESTAS LTDA", 3550308);
        Fornecedor(20, "BETA", "BETA DOCES LTDA", 3550308);
        Produto(1, "7890001", "BALAO", 5, 51, 900);
        Produto(2, "7890002", "BOMBOM", 6, 61, 901);
        // Product 1 gets two suppliers and product 2 one. Joining items to this table without care
        // would double the Balão amounts, which the sector test relies on to detect.
        Exec("INSERT INTO PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) VALUES (1, 10)");
        Exec("INSERT INTO PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) VALUES (1, 20)");
        Exec("INSERT INTO PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) VALUES (2, 20)");
        // The totals agree with the items written below: note 1 is 100 + 12 = 112, note 2 is 5 ×
        // 10 less 10 % = 45, note 3 is 7 × 10 = 70. Status V is printed as closed and E as open.
        Nota(1, 10, "E", "V", "2026-03-05", "112");
        Item(1, 1, 1, "1.102", "10", "10", "100");
        Item(2, 1, 2, "5.202", "4", "3", "12");
        Nota(2, 20, "E", "E", "2026-03-06", "45");
        Item(3, 2, 1, "1.102", "5", "10", "45", "10");
        Nota(3, 10, "S", "V", "2026-03-07", "70");
        Item(4, 3, 1, "5.102", "7", "10", "70");
        Pagamento(1, 1, 1, "100");
        // This payment is far from the note's total of 112, so payment sums cannot be mistaken for
        // note sums; its thousands also exercise the separator in the fixed-width memo.
        Pagamento(2, 1, 2, "1234.5");
        Pagamento(3, 2, 1, "45");
        Pagamento(4, 3, 1, "70");
        // The stock typed is what the closed notes left.
        db->Exec(korva::test::EstoqueDepoisDosDocumentos());
    }
    void TearDown() override
    {
        // The form goes first, while the database and data modules it works with are still up.
        form.reset();
        // The hook is reached through a global reference and outlives the test. One test stores a
        // lambda that captures its local variables by reference, so leaving it set would let a
        // later export write to a dead stack frame.
        GradeExportacaoOffice() = nullptr;
        ReportsTest::TearDown();
    }
    // Writes the product and its stock row for company 1, both with the same sector and
    // sub-sector. The stock starts at 0, and cost 5 and price 10 are fixed.
    void Produto(int id, const char* codbar, const char* nome, int setor, int subsetor, int marca)
    {
        // Each arg call fills the lowest-numbered placeholders still left, not the next one in the
        // text. The chain must therefore follow the numbers: id, then code and name, then sector,
        // sub-sector and brand. The name fills both description columns.
        Exec(QStringLiteral("INSERT INTO PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, "
                            "ID_PRODUTO_MARCA, ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, "
                            "ATIVO, SERVICO, ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO) VALUES (%1, %4, %5, 900, 900, %6, 900, '%2', '%3', "
                            "'%3', 5, 5, 10, 'S', 'N', '5.102', 1, 0)")
                 .arg(id)
                 .arg(QString::fromLatin1(codbar), QString::fromLatin1(nome))
                 .arg(setor)
                 .arg(subsetor)
                 .arg(marca));
        Exec(QStringLiteral("INSERT INTO PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, ESTOQUEMIN, PRCOMPRA, PRCUSTO, PRVENDA, "
                            "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) VALUES (1, %1, 0, 0, 5, 5, 10, %2, %3, 'S')")
                 .arg(id)
                 .arg(setor)
                 .arg(subsetor));
    }
    // The one date serves as issue and entry date, and the one total as products and note total,
    // with discounts and freight at 0. A test that needs them to differ updates the row
    // afterwards.
    void Nota(int id, int fornecedor, const char* tipo, const char* status, const char* data, const char* total)
    {
        // The columns take the status before the operation type, the reverse of the parameters, so
        // the arg call passes status first. Both are single letters, and a swap would insert
        // without complaint. The header CFOP is 1.102 even for outgoing notes; the real codes are
        // on the items.
        Exec(QStringLiteral("INSERT INTO NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, NUMERO, "
                            "SERIE, STATUS_NOTA, TIPO_OPERACAO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, "
                            "VALOR_TOTAL_PRODUTOS, VALOR_TOTAL_NOTA, VALOR_DESCONTO, VALOR_ACRESCIMO, DESCONTO_ITENS, VALOR_FRETE) VALUES "
                            "(%1, 1, %2, '1.102', 0, 1, '%1', '1', '%3', '%4', '%5', '%5', '10:00:00', %6, %6, 0, 0, 0, 0)")
                 .arg(id)
                 .arg(fornecedor)
                 .arg(QString::fromLatin1(status), QString::fromLatin1(tipo), QString::fromLatin1(data), QString::fromLatin1(total)));
    }
    // The total is stored as given and not computed here, so the caller must already have taken
    // off the discount: 5 × 10 with a rate of 10 is passed as 45.
    void Item(int id, int nota, int produto, const char* cfop, const char* qtd, const char* unitario, const char* total,
              const char* taxaDesconto = "0")
    {
        Exec(QStringLiteral("INSERT INTO NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, "
                            "VALOR_TOTAL, PRECO_CUSTO, TAXA_DESCONTO, TAXA_ACRESCIMO) VALUES (%1, %2, %3, '%4', %5, %6, %7, 5, %8, 0)")
                 .arg(id)
                 .arg(nota)
                 .arg(produto)
                 .arg(QString::fromLatin1(cfop), QString::fromLatin1(qtd), QString::fromLatin1(unitario), QString::fromLatin1(total),
                      QString::fromLatin1(taxaDesconto)));
    }
    // Every payment carries the same date, whatever the date of its note; all the notes and
    // payments lie inside the period that Abre sets.
    void Pagamento(int id, int nota, int tipo, const char* valor)
    {
        Exec(QStringLiteral("INSERT INTO NOTAFISCALPAGAMENTO (ID, ID_NOTAFISCAL, ID_TIPOPAGAMENTO, DATA, VALOR) "
                            "VALUES (%1, %2, %3, '2026-03-05', %4)")
                 .arg(id)
                 .arg(nota)
                 .arg(tipo)
                 .arg(QString::fromLatin1(valor)));
    }
    // Opens a fresh form and prepares it for capture. The reference stays valid until the next
    // Abre or TearDown, since the fixture owns the form.
    TfParamRelNotasEntrada& Abre(const char* tipo)
    {
        form = std::make_unique<TfParamRelNotasEntrada>(QString::fromLatin1(tipo), nullptr);
        form->EsperaVelarimMs = 0;
        form->show();
        // The whole of March 2026 covers all the notes, so what a report leaves out is due to its
        // other filters and not to the period.
        form->dtpInicio->setDate(QDate(2026, 3, 1));
        form->dtpFim->setDate(QDate(2026, 3, 31));
        CapturaPreview();
        return *form;
    }
    // A missing pdftotext is recorded as a failure, so the test cannot pass on text that was never
    // extracted. ADD_FAILURE is used because a fatal assertion cannot return from a function with
    // a result.
    QString Pdf(const ReportDocument& doc)
    {
        bool sem = false;
        const QString t = Simplificado(PdfTexto(doc, &sem));
        if (sem) ADD_FAILURE() << "pdftotext not installed";
        return t;
    }
    // The lines of a memo as printed.
    static QStringList Linhas(const ReportDocument& doc, const char* memo)
    {
        // Splitting keeps empty lines, so the blank line between the payment and CFOP summaries
        // counts in the indexes the tests use.
        QStringList l;
        for (const QString& t : TextsOf(doc, QString::fromLatin1(memo))) l << t.split(QLatin1Char('\n'));
        return l;
    }
    // Gives one string per row, the fields joined by a space, using the formatted display text
    // such as "100,00". It walks the dataset from the first row and leaves the cursor at the end.
    static QStringList Campo(TClientDataSet& ds, const QStringList& campos)
    {
        QStringList l;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QStringList s;
            for (const QString& c : campos) s << ds.FieldByName(c).DisplayText().trimmed();
            l << s.join(QLatin1Char(' '));
        }
        return l;
    }
    std::unique_ptr<TfParamRelNotasEntrada> form;
};

TEST_F(NotasRel, TheSimpleListingSumsTheNotesAndSummarisesPaymentsAndCfopsInFixedWidths)
{
    TfParamRelNotasEntrada& f = Abre("Entrada");
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Parâmetros Relatório - Notas Fiscais de \"Entrada\""));
    EXPECT_TRUE(f.rgModeloRelatorio->ItemVisible(9));
    f.cboxFiltro->setCurrentIndex(0);
    const ReportDocument* doc = VisualizaModelo(f, 0);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    EXPECT_EQ(DMClient->cdsNotaFiscalRel->RecordCount(), 2);
    // Both incoming notes, 112 + 45; the outgoing 70 is left out.
    EXPECT_EQ(TextsOf(*doc, "rlSomaxValorTotalNota"), QStringList{"157,00"});
    const QStringList texto = Linhas(*doc, "RLMemo"), valor = Linhas(*doc, "RLMemoValor");
    // Seven lines: heading, two payment types, blank, heading, two CFOPs. The size must be checked
    // fatally because fixed indexes follow.
    ASSERT_EQ(texto.size(), 7) << texto.join('|').toStdString();
    ASSERT_EQ(valor.size(), 7);
    EXPECT_EQ(texto[0], "     Tipo de Pagamento ");
    EXPECT_EQ(valor[0], "   Valor ");
    EXPECT_EQ(texto[4], "     CFOP ");
    EXPECT_EQ(valor[4], "   Total por CFOP  ");
    // BOLETO, DINHEIRO; then the note 1 adds to two CFOP lines.
    for (int i : {1, 2, 5, 6}) {
        SCOPED_TRACE(i);
        // Label and value go to two separate memos, so every line needs the same width, 45 and 15
        // characters, and the same line number in both for the columns to match.
        EXPECT_EQ(texto[i].size(), 45);
        EXPECT_EQ(valor[i].size(), 15);
    }
    EXPECT_TRUE(texto[1].startsWith("BOLETO....")) << texto[1].toStdString();
    EXPECT_EQ(valor[1], "R$ 1.234,50    ");
    // DINHEIRO adds the 100 of note 1 and the 45 of note 2.
    EXPECT_EQ(valor[2], "R$ 145,00      ");
    EXPECT_TRUE(texto[5].startsWith("1.102-Compra....")) << texto[5].toStdString();
    // The CFOP sums come from the items, 100 + 45 under 1.102 and 12 under 5.202. Going by the
    // note headers, all 157 would fall under 1.102.
    EXPECT_EQ(valor[5], "R$ 145,00      ");
    EXPECT_TRUE(texto[6].startsWith("5.202-Troca....")) << texto[6].toStdString();
    EXPECT_EQ(valor[6], "R$ 12,00       ");
    const QString t = Pdf(*doc);
    EXPECT_TRUE(t.contains(QString::fromUtf8("Relatório de Notas de Entrada Resumido"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QString::fromUtf8("Período de : 01/03/2026 à 31/03/2026 - Status Cupom = Aberto e Fechado"))) << t.toStdString();
    EXPECT_TRUE(t.contains("157,00")) << t.toStdString();

    // The closed notes only: the summaries follow the status.
    f.cboxFiltro->setCurrentIndex(2);
    doc = VisualizaModelo(f, 0);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(DMClient->cdsNotaFiscalRel->RecordCount(), 1);
    EXPECT_EQ(Linhas(*doc, "RLMemoValor").value(2), "R$ 100,00      ");
}

TEST_F(NotasRel, TheDetailedListingMarksTheExchangeItemAndTotalsTheNotes)
{
    TfParamRelNotasEntrada& f = Abre("Entrada");
    const ReportDocument* doc = VisualizaModelo(f, 1);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    // Two lines of note 1 differ in their operation, Entrada and Troca, so that word is settled
    // per item and not per note.
    EXPECT_EQ(Campo(*RelClient().cdsNotaEntradaDetalhado, {"ID", "DESCRICAOECF", "ITEMCFOP", "xTipo_Operacao", "xFechado", "xSubTotal"}),
              (QStringList{"1 BALAO 1.102 Entrada Fechada. 100,00", "1 BOMBOM 5.202 Troca Fechada. 12,00",
                           "2 BALAO 1.102 Entrada Aberta. 45,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalBruto"), QStringList{"R$ 157,00"});
    EXPECT_EQ(TextsOf(*doc, "rlTotalLiquido"), QStringList{"R$ 157,00"});
    // Pieces are the item quantities, 10 + 4 + 5.
    EXPECT_EQ(TextsOf(*doc, "rlTotalPecas"), QStringList{"19,0"});
    const QString t = Pdf(*doc);
    EXPECT_TRUE(t.contains(QString::fromUtf8("Relatório de Notas de Entrada Detalhado"))) << t.toStdString();
    EXPECT_TRUE(t.contains("Totais de acordo com o \"Filtro\" utilizado ->")) << t.toStdString();

    // The brand filter counts for the item reports.
    f.edtCodigoMarca->setText("901");
    doc = VisualizaModelo(f, 1);
    ASSERT_NE(doc, nullptr);
    // Brand 901 belongs to Bombom alone, which appears on one item line.
    EXPECT_EQ(RelClient().cdsNotaEntradaDetalhado->RecordCount(), 1);
}

TEST_F(NotasRel, TheDetailedListingsTotalsAddUpAndFollowItsFilters)
{
    // The open note: 50,00 of products less 5,00 of item and 5,00 of note discount, plus 3,00 of
    // freight; its PIS and COFINS are inside the prices.
    Exec("UPDATE NOTAFISCAL SET VALOR_TOTAL_PRODUTOS = 50, DESCONTO_ITENS = 5, VALOR_DESCONTO = 5, VALOR_FRETE = 3, "
         "VALOR_PIS = 1, VALOR_COFINS = 2, VALOR_TOTAL_NOTA = 43 WHERE ID = 2");
    TfParamRelNotasEntrada& f = Abre("Entrada");
    // Net is gross plus additions less discounts. For all notes that is 162 + 3 - 10 = 155, where
    // gross is 112 + 50. Adding the PIS and COFINS again would give 158.
    const struct {
        const char* fornecedor;
        const char* produto;
        // With a product filter only item amounts count: Balão has 100 + 50 gross and its own 5 of
        // discount, while the note's freight of 3 and discount of 5 drop out. The payments are not
        // divided and still show whole for each note that holds the product.
        QStringList totais;  // bruto, acréscimo, desconto, líquido
        QStringList pagamentos, cfops;
    } casos[] = {
        {"*", "*", {"R$ 162,00", "R$ 3,00", "R$ 10,00", "R$ 155,00"}, {"R$ 1.234,50    ", "R$ 145,00      "},
         {"R$ 145,00      ", "R$ 12,00       "}},
        // The supplier of the open note.
        {"20", "*", {"R$ 50,00", "R$ 3,00", "R$ 10,00", "R$ 43,00"}, {"R$ 45,00       "}, {"R$ 45,00       "}},
        // The listed items: Bombom of the first note, Balão of both (one with its 10 % discount).
        {"*", "2", {"R$ 12,00", "R$ 0,00", "R$ 0,00", "R$ 12,00"}, {"R$ 1.234,50    ", "R$ 100,00      "}, {"R$ 12,00       "}},
        {"*", "1", {"R$ 150,00", "R$ 0,00", "R$ 5,00", "R$ 145,00"}, {"R$ 1.234,50    ", "R$ 145,00      "}, {"R$ 145,00      "}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.fornecedor) + "/" + c.produto);
        // Both filters are written on every pass, so a code from the previous case cannot carry
        // over.
        f.filtros->Fornecedor.codigo->setText(QString::fromLatin1(c.fornecedor));
        f.filtros->Produto.codigo->setText(QString::fromLatin1(c.produto));
        const ReportDocument* doc = VisualizaModelo(f, 1);
        ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
        QStringList totais;
        for (const char* l : {"rlTotalBruto", "rlTotalAcrescimo", "rlTotalDesconto", "rlTotalLiquido"}) totais << TextsOf(*doc, l);
        EXPECT_EQ(totais, c.totais);
        // The memos: heading, payment lines, blank, heading, CFOP lines.
        const QStringList valor = Linhas(*doc, "RLMemoValor");
        const qsizetype n = c.pagamentos.size();
        EXPECT_EQ(valor.mid(1, n), c.pagamentos) << valor.join('|').toStdString();
        // Skips the heading, the n payment lines, the blank and the second heading: with two
        // payments the CFOP lines start at index 5. Taking everything to the end makes a surplus
        // line fail too.
        EXPECT_EQ(valor.mid(n + 3), c.cfops) << valor.join('|').toStdString();
    }
}

TEST_F(NotasRel, SectorSumsCountEachItemOnceWhateverTheProductsSuppliers)
{
    // A third incoming note with a product that has no registered supplier.
    Produto(3, "7890003", "CONFETE", 6, 61, 900);
    // The note has supplier 10, but its product is linked to none. That separates the supplier of
    // a note from the suppliers registered for a product.
    Nota(4, 10, "E", "V", "2026-03-08", "50");
    Item(5, 4, 3, "1.102", "5", "10", "50");
    db->Exec(korva::test::EstoqueDepoisDosDocumentos());  // the stock typed is also what this note left
    TfParamRelNotasEntrada& f = Abre("Entrada");
    const ReportDocument* lista = VisualizaModelo(f, 0);
    ASSERT_NE(lista, nullptr) << Juntos(dialogs->texts()).toStdString();
    EXPECT_EQ(TextsOf(*lista, "rlSomaxValorTotalNota"), QStringList{"207,00"});
    // Balão (two suppliers) counts once, Confete (none) counts too: the sums are the listing's.
    const ReportDocument* doc = VisualizaModelo(f, 2);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    // DOCES is Bombom 4 and Confete 5 pieces, 12 + 50; FESTA is Balão 10 + 5 pieces, 100 + 45.
    // Counting Balão once per supplier would give 290,00, and requiring a supplier would lose the
    // 50,00 of Confete.
    EXPECT_EQ(Campo(*RelClient().cdsNotaEntradaSetorResumo, {"DESCR_SETOR", "xSomaQuantidade", "xSomaPrVendido"}),
              (QStringList{"DOCES 9,0 62,00", "FESTA 15,0 145,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlSomaValorGeral"), QStringList{"207,00"});
    EXPECT_TRUE(Pdf(*doc).contains(QString::fromUtf8("Relatório de Notas de Entrada agrupado por Setor dos Produtos")));
    // The detail reports have one row for each of the three products, the sub-sector summary one
    // for each of the two sub-sectors. All must reach the same grand sum of 207,00.
    const struct {
        int modelo;
        const char* titulo;
        int linhas;
    } casos[] = {{3, "Relatório de Notas de Entrada agrupado por Setor dos Produtos - Detalhe", 3},
                 {4, "Relatório de Notas de Entrada agrupado por Sub-Setor dos Produtos", 2},
                 {5, "Relatório de Notas de Entrada agrupado por Sub-Setor dos Produtos - Detalhe", 3}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modelo);
        doc = VisualizaModelo(f, c.modelo);
        ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
        EXPECT_EQ(f.DataSetDoModelo(c.modelo)->RecordCount(), c.linhas);
        const QString t = Pdf(*doc);
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.titulo))) << t.toStdString();
        EXPECT_TRUE(t.contains("207,00")) << t.toStdString();
    }
    // The supplier filter selects the products linked to it, each once.
    const struct {
        // Supplier 10 still gets 145,00 for Balão, including the 45 bought on supplier 20's note,
        // because the link is through the product. Supplier 20 adds Bombom, and Confete, linked to
        // nobody, appears under neither.
        const char* fornecedor;
        QStringList setores;
    } filtros[] = {{"10", {"FESTA 15,0 145,00"}}, {"20", {"DOCES 4,0 12,00", "FESTA 15,0 145,00"}}};
    for (const auto& c : filtros) {
        SCOPED_TRACE(c.fornecedor);
        f.filtros->Fornecedor.codigo->setText(QString::fromLatin1(c.fornecedor));
        ASSERT_NE(VisualizaModelo(f, 2), nullptr);
        EXPECT_EQ(Campo(*RelClient().cdsNotaEntradaSetorResumo, {"DESCR_SETOR", "xSomaQuantidade", "xSomaPrVendido"}), c.setores);
    }
}

TEST_F(NotasRel, OutgoingNotesHideTheTriangularReportsAndTitleSaida)
{
    TfParamRelNotasEntrada& f = Abre("Saida");
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Parâmetros Relatório - Notas Fiscais de \"Saida\""));
    // Entries 9 and 10 are hidden for outgoing notes; the first test finds entry 9 visible for
    // incoming ones.
    EXPECT_FALSE(f.rgModeloRelatorio->ItemVisible(9));
    EXPECT_FALSE(f.rgModeloRelatorio->ItemVisible(10));
    for (int modelo : {0, 1, 2}) {
        SCOPED_TRACE(modelo);
        const ReportDocument* doc = VisualizaModelo(f, modelo);
        ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
        // The titles are compared by their common beginning, so one check serves all three
        // reports.
        EXPECT_TRUE(Pdf(*doc).contains(QString::fromUtf8("Relatório de Notas de Saída"))) << Pdf(*doc).toStdString();
    }
    // The dataset still holds report 2, the last of the loop: the outgoing note has only Balão,
    // hence a single sector.
    EXPECT_EQ(RelClient().cdsNotaEntradaSetorResumo->RecordCount(), 1);
}

TEST_F(NotasRel, TheNfeStagesAndTheFiltersOfTheListings)
{
    // Note 1 becomes generated and transmitted while note 2 keeps neither mark, so each note falls
    // into a different stage report.
    Exec("UPDATE NOTAFISCAL SET XMLNFEGERADO = 'S', XMLNFEENVIADO = 'S' WHERE ID = 1");
    TfParamRelNotasEntrada& f = Abre("Entrada");
    // Product filters count only for the reports 1 to 5.
    f.filtros->Produto.codigo->setText("2");
    f.filtros->Produto.descricao->setText("BOMBOM");
    f.rgModeloRelatorio->SetItemIndex(6);
    f.rgModeloRelatorioClick();
    // Choosing a report that ignores products disables the product search and replaces the
    // description with underscores. Report 6 must then still find note 2, which has no Bombom
    // item.
    EXPECT_FALSE(f.filtros->Produto.localiza->isEnabled());
    EXPECT_EQ(f.filtros->Produto.descricao->text(), "____________________________");
    // Report 6 finds the open note, report 8 the closed one and report 7 neither. Its zero marks
    // the case where no preview may appear, only the message.
    const struct {
        int modelo;
        int notas;
        const char* texto;
    } casos[] = {{6, 1, " - XML da NF-e Não Gerado"}, {7, 0, ""}, {8, 1, " - XML da NF-e Gerado e Transmitido"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modelo);
        const ReportDocument* doc = VisualizaModelo(f, c.modelo);
        // An empty result gives no document, so the checks that read one have to be skipped.
        if (!c.notas) {
            EXPECT_EQ(doc, nullptr);
            EXPECT_TRUE(dialogs->lastText().contains("Nenhum registro a ser visualizado.")) << dialogs->lastText().toStdString();
            continue;
        }
        ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
        EXPECT_EQ(DMClient->cdsNotaFiscalRel->RecordCount(), c.notas);
        EXPECT_TRUE(Pdf(*doc).contains(QString::fromUtf8(c.texto))) << Pdf(*doc).toStdString();
        EXPECT_TRUE(Pdf(*doc).contains(QString::fromUtf8("Relatório de Nota Fiscal Resumido")));
        EXPECT_EQ(TextsOf(*doc, "rlSomaxValorTotalNota"), QStringList{c.modelo == 6 ? "45,00" : "112,00"});
    }
    // The note's supplier for the note listings.
    f.filtros->Fornecedor.codigo->setText("20");
    ASSERT_NE(VisualizaModelo(f, 0), nullptr);
    EXPECT_EQ(DMClient->cdsNotaFiscalRel->RecordCount(), 1);
    // In the note listings the supplier is the one on the note itself, so 20 selects note 2 only.
    // The sector reports filter by the product's suppliers instead.
    EXPECT_EQ(DMClient->cdsNotaFiscalRel->FieldByName("ID").AsInteger(), 2);
    // Exportar Office shows each report's dataset.
    f.filtros->Fornecedor.codigo->setText("*");
    TClientDataSet* mostrado = nullptr;
    // Takes the place of the export grid and only remembers which dataset it was handed.
    GradeExportacaoOffice() = [&](QWidget*, TClientDataSet* ds) { mostrado = ds; };
    for (int modelo : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(modelo);
        // Cleared for each report so that the dataset of the previous one cannot stand in for a
        // hook that was not called.
        mostrado = nullptr;
        f.rgModeloRelatorio->SetItemIndex(modelo);
        f.bbGradeExportacao->click();
        EXPECT_EQ(mostrado, f.DataSetDoModelo(modelo));
        // The comparison above would also hold if both sides were null; this check rules that out
        // before the pointer is used.
        ASSERT_TRUE(mostrado);
        EXPECT_GT(mostrado->RecordCount(), 0);
    }
}

}  // namespace

// Two sub-sectors of one name under two sectors are two groups: the sweets' "DECORACAO" holds the
// bonbons' 12,00, the party's the balloons' 145,00.
TEST_F(NotasRel, SubSectorsNamedAlikeInTwoSectorsAreTotalledApart)
{
    // Sub-sector 61 takes the name of sub-sector 51, leaving only the IDs to tell them apart.
    Exec("UPDATE PRODUTOSUBSETOR SET DESCRICAO = 'DECORACAO' WHERE IDSETOR = 6 AND IDSUBSETOR = 61");
    TfParamRelNotasEntrada& f = Abre("Entrada");
    const ReportDocument* doc = VisualizaModelo(f, 5);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    // Grouping by name alone would print a single sum of 157,00.
    EXPECT_EQ(TextsOf(*doc, "rlSomaValorSubSetor"), (QStringList{"12,00", "145,00"})) << Juntos(doc->texts()).toStdString();
    // The sweets, sector 6, come before the party goods, sector 5, so the groups do not follow the
    // sector ID.
    EXPECT_EQ(TextsOf(*doc, "RLDBIdSetorSub"), (QStringList{"ID Setor: 6", "ID Setor: 5"}));
}
