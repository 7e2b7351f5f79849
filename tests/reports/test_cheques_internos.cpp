// The prints of the company's own cheques: a book's movement with the totals of each status,
// the copy sheet and the two printed cheques with their post-dated line, the amount line of a
// printed cheque, and the discount rate of the bank-title operations.
#include "ReportsFixture.h"
#include "platform/Clock.h"
#include "platform/ClientDataSet.h"
#include "reports/uRelChequeInternoTalao.h"
#include "reports/uRelControleAntecipacoes.h"
#include "reports/uRelCopiaChequeInterno.h"

namespace {

// Seeds one cheque book with five cheques, each of a different status, on a fixed 20/03/2026. A
// selection on the report data module loads the cheques, and the report objects then render their
// layouts straight to documents, with no parameter window in between.
class ChequesInternos : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // An ASSERT that failed in the base does not stop this function, so it is checked before
        // any seeding.
        if (HasFatalFailure()) return;
        Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(9, 30)));
        Exec("INSERT INTO BANCO (ID, CODIGO, NOME, URL) VALUES (1, 341, 'ITAU', 'www.itau.com.br')");
        // The prints reach the manager and the signer through a chain: the cheque points to book
        // 1, the book to account 5 and the account to bank 1.
        Exec("INSERT INTO BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, TIPO_CONTA, AGENCIA, NUM_CONTA, CORRENTISTA, GERENTE, "
             "FONE1) VALUES (5, 1, 1, 0, 'C', '0101', '12345', 'BUFFET ALEGRIA', 'MARCOS', '(11) 2222-3333')");
        Exec("INSERT INTO CHEQUE_TALAO (ID, ID_EMPRESA, ID_BANCO_CONTA, NUM_INICIO, NUM_FIM, DATA_RECEBIDO, ASSINADO_POR) "
             "VALUES (1, 1, 5, 1, 20, '2026-01-10', 'JOAO DIRETOR')");
        // The due dates surround the fixed day: cheque 1 falls due on it, cheque 2 one day later
        // and cheque 3 before it. The post-dated test depends on these three.
        Cheque(1, 1, "A", "100.00", QDate(2026, 3, 20));
        Cheque(2, 2, "C", "200.00", QDate(2026, 3, 21));
        Cheque(3, 3, "S", "300.00", QDate(2026, 3, 1));
        Cheque(4, 4, "X", "400.00", QDate(2026, 3, 1));
        Cheque(5, 5, "Z", "50.00", QDate(2026, 3, 1));  // a status of no kind
    }
    void TearDown() override
    {
        Clock::SetFixed(QDateTime());
        ReportsTest::TearDown();
    }
    // The id also goes into the remark, so cheque 1 carries 'PAGAMENTO 1'. The payee is stored in
    // small letters, and the book report is expected to print it in capitals.
    void Cheque(int id, int numero, const char* status, const char* valor, const QDate& vencimento)
    {
        Exec(QStringLiteral("INSERT INTO CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, NUM_CHEQUE, EMISSAO, VENCIMENTO, "
                            "DATA_STATUS, VALOR, NOMINAL_A, STATUS, OBS) VALUES (%1, 1, 1, 1, %2, '2026-03-01', '%3', '2026-03-02', %4, "
                            "'doces finos', '%5', 'PAGAMENTO %1')")
                 .arg(id).arg(numero).arg(vencimento.toString(Qt::ISODate), QString::fromLatin1(valor), QString::fromLatin1(status)));
    }
    // Leaves a single cheque of book 1 in the data module, in place of the earlier selection, for
    // the next report to read.
    bool Um(int id)
    {
        return RelClient().SelectionaRelChequeInternosEmitidos(SqlFragment(" and CT.ID = 1 and CI.ID = ?", {id}), SqlFragment());
    }
};

TEST_F(ChequesInternos, BookMovementTotalsEachStatusAndAnUnknownOneOnlyInTheIssued)
{
    // The order is by position, the fifth column of the select.
    ASSERT_TRUE(RelClient().SelectionaRelChequeInternosEmitidos(SqlFragment(" and CT.ID = 1"), SqlFragment(" order by 5")));
    TfRelChequeInternoTalao rel;
    for (const char* layout : {"RLReport", "RLReportDetalhado"}) {
        // The detailed layout has the same controls under other names. The word goes after "RLDB"
        // in the data controls (RLDBDetalhadoxStatus) and at the end of the totals
        // (rlTotalEmitidoDetalhado).
        const QString s = QString::fromLatin1(layout) == QLatin1String("RLReport") ? QString() : QStringLiteral("Detalhado");
        const ReportDocument doc = rel.Layout(QString::fromLatin1(layout)).render();
        EXPECT_EQ(TextsOf(doc, "RLDB" + s + "xStatus"),
                  (QStringList{"Ch.Aberto", "Ch.Compensado", "Ch.Sustado", "Ch.Cancelado", ""})) << layout;
        // 100 + 200 + 300 + 400 + 50 = 1.050. The four status totals below add up to 1.000, and
        // the 50 missing from them is the cheque of unknown status, whose status text is also
        // blank.
        EXPECT_EQ(TextsOf(doc, "rlTotalEmitido" + s), QStringList{"Total Emitido : 1.050,00"});
        EXPECT_EQ(TextsOf(doc, "rlTotalAberto" + s), QStringList{"Total Aberto : 100,00"});
        EXPECT_EQ(TextsOf(doc, "rlTotalCompensado" + s), QStringList{"Total Compensado : 200,00"});
        EXPECT_EQ(TextsOf(doc, "rlTotalSustado" + s), QStringList{"Total Sustado :300,00"});
        EXPECT_EQ(TextsOf(doc, "rlTotalCancelado" + s), QStringList{"Total Cancelado :400,00"});
        EXPECT_EQ(TextsOf(doc, "RLDB" + s + "BCONTA_GERENTE"), QStringList{"Gerente : MARCOS"});
        EXPECT_EQ(TextsOf(doc, "RLDB" + s + "NOMINAL_A").value(0), "DOCES FINOS");
    }
    const ReportDocument det = rel.Layout("RLReportDetalhado").render();
    EXPECT_EQ(TextsOf(det, "RLDBMemoObs").value(0), "PAGAMENTO 1");
}

TEST_F(ChequesInternos, PostDatedLineOnlyForACheqeDueAfterToday)
{
    // Due today is not post-dated: only cheque 2, due on the 21st, gets the line.
    const struct {
        int id;
        bool preDatado;
    } casos[] = {{1, false}, {2, true}, {3, false}};
    for (const auto& c : casos) {
        ASSERT_TRUE(Um(c.id));
        TfRelCopiaChequeInterno rel;
        // Each layout with the ending its control names take: none on the copy sheet, 2 and 3 on
        // the printed cheques.
        const std::pair<const char*, const char*> layouts[] = {{"RLReport", ""}, {"RLReport1", "2"}, {"RLReportItau", "3"}};
        for (const auto& [layout, s] : layouts) {
            const ReportDocument doc = rel.Layout(QString::fromLatin1(layout)).render();
            // Counts the printed items, so the line must be left out altogether and not printed
            // empty.
            EXPECT_EQ(TextsOf(doc, QStringLiteral("rlPreDatado") + s).size(), c.preDatado ? 1 : 0) << c.id << layout;
            EXPECT_EQ(TextsOf(doc, QStringLiteral("RLDBVencimento") + s).size(), c.preDatado ? 1 : 0) << c.id << layout;
            // The city is printed in every case, which shows that a missing post-dated line does
            // not come from an empty page.
            EXPECT_EQ(TextsOf(doc, QStringLiteral("rlCidade") + s), QStringList{"SAO PAULO"}) << layout;
        }
    }
    // The copy sheet: no company header; the account, the status and who signs.
    ASSERT_TRUE(Um(2));
    TfRelCopiaChequeInterno rel;
    const ReportDocument doc = rel.RLReport().render();
    EXPECT_FALSE(doc.texts().contains("BUFFET ALEGRIA LTDA"));
    EXPECT_EQ(TextsOf(doc, "RLDBNumCopia"), QStringList{"Cópia de Cheque nº 2"});
    EXPECT_EQ(TextsOf(doc, "RLDBStatus"), QStringList{"Status : Ch.Compensado"});
    EXPECT_EQ(TextsOf(doc, "RLDBAssinadoPor"), QStringList{"Cheque assinado por : JOAO DIRETOR"});
}

TEST_F(ChequesInternos, BankTitleOperationsDiscountRateAndItsZeroGrossCase)
{
    // Builds the operations in memory. A row gives its nine values in the order of the field list
    // below, with the amounts as text.
    auto lista = [](const std::vector<QVariantList>& linhas) {
        auto ds = std::make_unique<TClientDataSet>();
        std::vector<TFieldDef> defs(9);
        const std::pair<const char*, TFieldType> campos[] = {
            {"DATAOPERACAO", TFieldType::ftDate},        {"TIPOOPERACAO", TFieldType::ftString},   {"NOMEBANCO", TFieldType::ftString},
            {"AGENCIA", TFieldType::ftString},           {"NUM_CONTA", TFieldType::ftString},      {"xQuantidadeTitulos", TFieldType::ftInteger},
            {"xValorBruto_Ant", TFieldType::ftBCD},      {"xValorLiquido_Ant", TFieldType::ftBCD}, {"xDesagio", TFieldType::ftBCD}};
        for (size_t i = 0; i < defs.size(); ++i) {
            defs[i].name = QString::fromLatin1(campos[i].first);
            defs[i].type = campos[i].second;
            defs[i].size = 40;
            defs[i].precision = 2;
        }
        ds->LoadRows(defs, linhas);
        return ds;
    };
    const QDate d(2026, 3, 10);
    {
        // Gross 120 + 80 = 200 and net 117 + 78 = 195, so 5 off 200 is 2,50 %. The rows count as 2
        // operations, while the titles add up to 2 + 1 = 3.
        auto ds = lista({{d, "ANTECIPADO", "ITAU", "0101", "12345", 2, "120.00", "117.00", "2.50"},
                         {d, "ANTECIPADO", "ITAU", "0101", "12345", 1, "80.00", "78.00", "2.50"}});
        TfRelControleTitulosBancarios rel;
        // The report gets a bare pointer, so the dataset must outlive the rendering. It is
        // declared before the report and therefore destroyed after it.
        rel.dsRel.SetDataSet(ds.get());
        const ReportDocument doc = rel.RLReport().render();
        EXPECT_EQ(TextsOf(doc, "rlDesagio"), QStringList{"2,50 %"});
        EXPECT_EQ(TextsOf(doc, "rlOperacoes"), QStringList{"Quantidade de Operações : 2"});
        EXPECT_EQ(TextsOf(doc, "rlQuantidade"), QStringList{"Total : 3"});
    }
    {
        // With a gross of zero there is nothing to divide by. The summary prints "0..." in place
        // of a rate, while the row still prints its own "0,00".
        auto ds = lista({{d, "ANTECIPADO", "ITAU", "0101", "12345", 1, "0", "0", "0"}});
        TfRelControleTitulosBancarios rel;
        rel.dsRel.SetDataSet(ds.get());
        const ReportDocument doc = rel.RLReport().render();
        EXPECT_EQ(TextsOf(doc, "rlDesagio"), QStringList{"0..."});
        EXPECT_EQ(TextsOf(doc, "RLDBxDesagio"), QStringList{"0,00"});
    }
}

}  // namespace
