// The client listings and the client analysis over clients seeded in two companies: salespeople
// with regions, a person and a company, receipts paid in two payment types, receivables and
// cheques of the current company and of the other one, on a clock fixed at 15/04/2026.
#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "ReportsFixture.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "formparts/TRadioGroup.h"
#include "reports/uParamRelClientes.h"
#include "reports/uRelAnaliseCliente.h"
#include "shell/uPrincipal.h"
#include "tests/support/TitulosDeTeste.h"

namespace {

// Seeds clients, receipts, receivables and cheques in two companies that share codes, then
// previews the client listings and the analysis and compares the printed texts. SetUp writes the
// base rows and opens the form; tests add rows of their own, set filters and call Visualiza, which
// picks order and model before the preview. The fixed date decides what is overdue and what is
// still to fall due. Most helpers write company 1 unless told otherwise, so the rows of company 2
// show whether a query keeps to its company.
class ClientesRel : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // Without this the seeding would go on after a fatal failure in the base SetUp, which
        // returns from that function alone.
        if (HasFatalFailure()) return;
        // Debts dated up to early April are overdue on this day and those from May on are not, so
        // the analysis would split them differently on another date.
        Clock::SetFixed(QDateTime(QDate(2026, 4, 15), QTime(9, 30)));
        // This edition: the buffet module on.
        DMClient->bModuloEventos = true;
        // Updates the row if the ID is already there and inserts it otherwise, so a base row of
        // the same ID does no harm.
        Exec("UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (1, 'VAREJO') MATCHING (ID)");
        Exec("update or insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) values (2, 'OUTRA', 'OUTRA LTDA', 3550308) "
             "matching (ID)");
        Vendedor(1, "VANDA", 3550308);
        Vendedor(2, "VITOR", 3550308);
        // Salesperson 1 exists in both companies under different names, so a query that matches
        // the code alone mixes VANDA's clients with VERA's.
        Vendedor(1, "VERA", 3550308, 2);
        // The regions cover the same municipality, where all the clients live. What sets them
        // apart is the salesperson in the second argument, so a region filter has to look at that
        // too. Region 20 belongs to company 2 and must not be offered.
        Regiao(10, 1, "ZONA NORTE", {3550308});
        Regiao(11, 2, "ZONA SUL", {3550308});
        Regiao(20, 1, "CENTRO", {3550308}, 2);
        Pessoa(40, "ANA", 1, 1, "1990-12-05", "F", "'111.111.111-11'", "NULL");
        Pessoa(41, "BRUNO LTDA", 2, 1, "1985-03-20", "J", "NULL", "'22.333.444/0001-55'");
        Pessoa(42, "CARLA", 1, 2, "1970-07-15", "F", "'333.333.333-33'", "NULL");
        Pessoa(43, "DANI", 1, 1, "1999-01-02", "F", "'444.444.444-44'", "NULL");
        // DANI is the one inactive client, so the status filter has a single name to find.
        Exec("update CLIENTE set ATIVO = 'N' where ID = 43");

        // Receipts: ANA pays 60 cash and 40 PIX, BRUNO 200 cash; DANI and CARLA buy nothing.
        Exec("INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) VALUES (1, 'DINHEIRO', 'S')");
        Exec("INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) VALUES (2, 'PIX', 'S')");
        // Receipt and payments are written apart and have to agree: 60 and 40 make up ANA's 100,
        // in two types, and BRUNO's 200 is paid in one.
        Cupom(100, 40, 1, QDate(2026, 4, 1), "100");
        Cupom(101, 41, 2, QDate(2026, 4, 2), "200");
        Pagamento(1, 100, 1, "60");
        Pagamento(2, 100, 2, "40");
        Pagamento(3, 101, 1, "200");

        // ANA's receivables: two overdue and open (one partly paid), two to fall due, one settled
        // (three days late), and one of the other company that must not count.
        Receber(1, 40, 1, QDate(2026, 3, 10), "100");
        Receber(2, 40, 1, QDate(2026, 4, 1), "50", "20");
        Receber(3, 40, 1, QDate(2026, 5, 10), "80");
        Receber(4, 40, 1, QDate(2026, 6, 10), "75");
        // Settled in full, so it counts neither as overdue nor as to fall due and is missing from
        // the month list. It still supplies the average delay.
        Receber(5, 40, 1, QDate(2026, 5, 20), "40", "40");
        Receber(6, 40, 1, QDate(2026, 3, 1), "999", "NULL", "C", 2);
        // Terms of 30 and 60 days on the two receivables to fall due are what the average of 45
        // comes from.
        Exec("update LANCAMENTO_A_RECEBER set DT_EMISSAO = DT_VENCIMENTO - 30 where ID = 3");
        Exec("update LANCAMENTO_A_RECEBER set DT_EMISSAO = DT_VENCIMENTO - 60 where ID = 4");
        Exec("update LANCAMENTO_A_RECEBER set DIAS_PG = 3 where ID = 5");

        // ANA's cheques (flags: deposited, passed on, anticipated, returned).
        Cheque(501, 40, QDate(2026, 4, 1), "300");
        Cheque(502, 40, QDate(2026, 5, 15), "120");
        Cheque(503, 40, QDate(2026, 5, 20), "90", "NSNN");
        // The letter moved along the flags puts each cheque in one state. Cheques 503 and 504 are
        // to fall due like 502, yet the analysis keeps their sums apart from its 120,00.
        Cheque(504, 40, QDate(2026, 6, 1), "60", "NNSN");
        Cheque(505, 40, QDate(2026, 3, 1), "45", "NNNS");
        Cheque(506, 40, QDate(2026, 2, 1), "35", "NNNS");
        Cheque(507, 40, QDate(2026, 4, 1), "700", "NNNN", 2);
        // Devolucao leaves the cheque's flag alone, so 505 and 506 carry their 'S' from the calls
        // above. One is settled, the other still owes its full 35,00.
        Devolucao(505, "45", true);
        Devolucao(506, "35", false);

        f = std::make_unique<TfParamRelClientes>();
        f->EsperaVelarimMs = 0;
        f->show();
        CapturaPreview();
    }
    void TearDown() override
    {
        // Destroyed before the base TearDown, while the fixture the form works on is still there.
        f.reset();
        // The hook holds a lambda with a reference to a local variable of the test, so it must be
        // emptied before another test can reach it.
        GradeExportacaoOffice() = nullptr;
        Clock::SetFixed(QDateTime());
        ReportsTest::TearDown();
    }
    // Creates the client through the fixture and then fills in the personal data. The update
    // matches code and company, because codes repeat between companies and the code alone would
    // overwrite the other client. CPF and CNPJ are passed as SQL text, quotes included, so that
    // NULL can be given as well.
    void Pessoa(int id, const char* nome, int vendedor, int empresa, const char* nascimento, const char* pfpj, const char* cpf,
                const char* cnpj)
    {
        Cliente(id, QString::fromLatin1(nome), 3550308, vendedor, empresa);
        Exec(QStringLiteral("update CLIENTE set DTNASCIMENTO = '%1', PF_PJ = '%2', CPF = %3, CNPJ = %4, BAIRRO = 'CENTRO', "
                            "ENDERECO = 'RUA %5', ENDERECONUM = '%6', UF = 'SP', FONE1 = '(11) 3333-%6' where ID = %6 and ID_EMPRESA = %7")
                 .arg(QLatin1String(nascimento), QLatin1String(pfpj), QLatin1String(cpf), QLatin1String(cnpj), QLatin1String(nome))
                 .arg(id).arg(empresa));
    }
    // Writes company 1 always; tests that need a payment in company 2 insert it directly.
    void Pagamento(int id, int cupom, int tipo, const char* valor)
    {
        Exec(QStringLiteral("INSERT INTO CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) VALUES (%1, %2, 1, %3, %4)")
                 .arg(id).arg(cupom).arg(tipo).arg(QLatin1String(valor)));
    }
    // The issue date is 30 days before the due date for every cheque, which fixes the average term
    // at 30. The four letters are read by position, so a shorter string would leave the last flags
    // empty. The ID is also used as the cheque number.
    void Cheque(int id, int cliente, const QDate& vencimento, const char* valor, const char* flags = "NNNN", int empresa = 1)
    {
        const QString fl = QString::fromLatin1(flags);
        Exec(QStringLiteral("INSERT INTO CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, ID_VENDEDOR, AGENCIA, "
                            "NUM_CONTA, CORRENTISTA, PF_PJ, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, CH_DEPOSITADO, CH_REPASSADO, "
                            "CH_ANTECIPADO, CH_DEVOLVIDO) VALUES (%1, %2, 1, %3, 1, 1, '0202', '5555', 'ANA', 'F', %1, '%4', '%5', %6, "
                            "'%7', '%8', '%9', '%10')")
                 .arg(id).arg(empresa).arg(cliente)
                 .arg(vencimento.addDays(-30).toString(Qt::ISODate), vencimento.toString(Qt::ISODate), QLatin1String(valor))
                 .arg(fl.mid(0, 1), fl.mid(1, 1), fl.mid(2, 1), fl.mid(3, 1)));
    }
    // A settled cheque is stored with its whole value as paid, an open one with zero, always for
    // company 1. The statement for the payments runs last, once the total paid it is named after
    // is in place.
    void Devolucao(int cheque, const char* valor, bool quitado)
    {
        Exec(QStringLiteral("INSERT INTO CHEQUE_EXTERNO_DEVOLVIDO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, DATA_DEVOLUCAO, VALOR, "
                            "TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, QUITADO, QTD_PAGTOS) VALUES (%1, 1, 1, '2026-03-20', %2, "
                            "%3, 0, 0, 0, '%4', 0)")
                 .arg(cheque).arg(QLatin1String(valor), quitado ? QLatin1String(valor) : QLatin1String("0"),
                      quitado ? QLatin1String("S") : QLatin1String("N")));
        db->Exec(korva::test::PagamentosDoTotalPagoDevolvido({cheque}));
    }
    // Sets the order on each call, so one chosen for an earlier preview does not linger; filters
    // do stay until the test changes them. By default the clients come by code. The result is null
    // when no preview was made.
    const ReportDocument* Visualiza(int modelo, int ordem = TfParamRelClientes::kCodigo)
    {
        f->rgOrdem->SetItemIndex(ordem);
        const ReportDocument* doc = VisualizaModelo(*f, modelo);
        // Each preview kept as a PDF when KORVA_KEEP_PDF_DIR names a folder (for a look at the layouts).
        if (doc && qEnvironmentVariableIsSet("KORVA_KEEP_PDF_DIR"))
            SaveReportPdf(*doc, QDir(qEnvironmentVariable("KORVA_KEEP_PDF_DIR")).filePath(QStringLiteral("clientes_%1.pdf").arg(modelo)));
        return doc;
    }
    // Fails on a text the combo box does not offer, where findText gives -1 and would silently
    // clear the choice. The assertion leaves this helper only; the calling test goes on.
    static void Escolhe(QComboBox* cb, const QString& texto)
    {
        const int i = cb->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        cb->setCurrentIndex(i);
    }
    std::unique_ptr<TfParamRelClientes> f;
};

TEST_F(ClientesRel, EachListingShowsItsTitleFilterLineAndCountWithTheCnpjOfACompany)
{
    // Clients of every company; the period is not asked for.
    EXPECT_TRUE(f->dtpInicio->isHidden());
    EXPECT_EQ(f->comboRegiao->count(), 3);  // "Nenhum" and the current company's two regions
    // Runs parallel to the combo box: position 0 stands for no region and holds 0, so the two must
    // keep the same length.
    EXPECT_EQ(f->ListarCampoRegiao.size(), 3u);
    EXPECT_EQ(f->ListarCampoRegiao[0], 0);
    const QString filtro = QStringLiteral("Filtro por Cliente Ativo = \"Nenhum\" -- Filtro por Municipio = \"Nenhum\" -- Todos Vendedores");
    struct Caso {
        int modelo;
        const char *titulo, *texto, *nome, *quantidade;
    };
    // The three listings print the same four clients but name their controls differently, so each
    // case carries the names to look up. CARLA, of company 2, is expected too, as no company
    // filter is set.
    for (const Caso& c : {Caso{TfParamRelClientes::kSimples, "Listagem de Clientes - Simples", "rlTextoSimples", "RLDBNOME", "rlQuantidade"},
                          Caso{TfParamRelClientes::kDetalhadaNascimento, "Listagem de Clientes", "rlTextoDetalhado", "RLDBNascNOME",
                               "rlQuantidade1"},
                          Caso{TfParamRelClientes::kDetalhadaCPF, "Listagem de Clientes", "rlTextoDetalhadoCPF", "RLDBCPFNOME",
                               "rlQuantidade2"}}) {
        SCOPED_TRACE(c.modelo);
        const ReportDocument* doc = Visualiza(c.modelo);
        ASSERT_TRUE(doc) << dialogs->texts().join(" | ").toStdString();
        EXPECT_EQ(TextsOf(*doc, "rlTitulo"), QStringList{QString::fromUtf8(c.titulo)});
        EXPECT_EQ(TextsOf(*doc, c.texto), QStringList{filtro});
        EXPECT_EQ(TextsOf(*doc, c.nome), (QStringList{"ANA", "BRUNO LTDA", "CARLA", "DANI"}));
        EXPECT_EQ(TextsOf(*doc, c.quantidade), QStringList{"Quantidade de Registros selecionados : 4"});
    }
    // One column holds the CPF of a person and the CNPJ of a company.
    const ReportDocument* doc = Visualiza(TfParamRelClientes::kDetalhadaCPF);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBCPFCPF"), (QStringList{"111.111.111-11", "333.333.333-33", "444.444.444-44"}));
    // The person's and the company's number are two controls, and a row prints only the one that
    // applies: three CPFs and one CNPJ for four clients.
    EXPECT_EQ(TextsOf(*doc, "RLDBCPFCNPJ"), QStringList{"22.333.444/0001-55"});
    EXPECT_EQ(TextsOf(*doc, "RLDBCPFDTNASCIMENTO"), QStringList{});
    EXPECT_EQ(TextsOf(*Visualiza(TfParamRelClientes::kDetalhadaNascimento), "RLDBNascDTNASCIMENTO").value(0), "05/12/1990");
    // Every progress program started over these previews has been ended, however many there were.
    EXPECT_EQ(esperaIniciada, esperaTerminada);
}

TEST_F(ClientesRel, TheFiltersNarrowTheListAndTheRegionListsOnlyItsClients)
{
    // The birthday order goes by month and day, whatever the year and company.
    const ReportDocument* doc = Visualiza(TfParamRelClientes::kSimples, TfParamRelClientes::kAniversario);
    ASSERT_TRUE(doc);
    // The dates are 02/01, 20/03, 15/07 and 05/12. Sorting by the full date would put CARLA, born
    // in 1970, first and DANI, born in 1999, last.
    EXPECT_EQ(TextsOf(*doc, "RLDBNOME"), (QStringList{"DANI", "BRUNO LTDA", "CARLA", "ANA"}));

    Escolhe(f->comboRegiao, "ZONA SUL");
    doc = Visualiza(TfParamRelClientes::kSimples);
    ASSERT_TRUE(doc) << dialogs->texts().join(" | ").toStdString();
    EXPECT_FALSE(dialogs->sawText("Erro SQL"));
    // All the clients live in the region's municipality, but BRUNO LTDA alone has the salesperson
    // of ZONA SUL.
    EXPECT_EQ(TextsOf(*doc, "RLDBNOME"), QStringList{"BRUNO LTDA"});
    EXPECT_TRUE(TextsOf(*doc, "rlTextoSimples").value(0).endsWith(" -- Todos Vendedores | Região = ZONA SUL"));
    // Cleared so that the next selection tests its own filters and not these combined with the
    // region.
    f->comboRegiao->setCurrentIndex(0);

    f->cBoxClienteEmpresa->setChecked(true);
    Escolhe(f->cboxAtivo, "Ativo");
    sNomeFantasiaEmpresaAtual = QStringLiteral("BUFFET ALEGRIA");
    doc = Visualiza(TfParamRelClientes::kSimples);
    ASSERT_TRUE(doc);
    // The company box removes CARLA and the status removes DANI, so both filters are needed to
    // arrive at these two.
    EXPECT_EQ(TextsOf(*doc, "RLDBNOME"), (QStringList{"ANA", "BRUNO LTDA"}));
    EXPECT_EQ(TextsOf(*doc, "rlTextoSimples").value(0),
              "Filtro por Cliente Ativo = \"Ativo\" -- Filtro por Municipio = \"Nenhum\" -- Todos Vendedores | Empresa Corrente= "
              "BUFFET ALEGRIA");

    f->cBoxClienteEmpresa->setChecked(false);
    Escolhe(f->cboxAtivo, "Inativo");
    f->edtCodigoVendedor->setText("1");
    // The code does the filtering; this description is what the filter line prints, so the test
    // sets both.
    f->LVendedorDescricao->setText("VANDA");
    doc = Visualiza(TfParamRelClientes::kSimples);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBNOME"), QStringList{"DANI"});
    EXPECT_TRUE(TextsOf(*doc, "rlTextoSimples").value(0).contains(" -- Filtro por Vendedor = \"VANDA\""));
}

// The client and the salesperson chosen are this company's: with clients of every company
// listed, VANDA (salesperson 1 here) has ANA and DANI, not CARLA, whose salesperson 1 in the
// other company is VERA; client 40 is ANA, not ZECA, client 40 of the other company (who
// bought there, and whose salesperson is VERA).
TEST_F(ClientesRel, TheChosenClientAndSalespersonAreTheCurrentCompanys)
{
    Pessoa(40, "ZECA", 1, 2, "1991-01-01", "F", "'777.777.777-77'", "NULL");
    // ZECA gets a purchase so that he could appear in the analysis if the client were matched by
    // code alone.
    Cupom(108, 40, 1, QDate(2026, 4, 7), "25", 2);
    // Written out by hand because Pagamento would file the payment under company 1.
    Exec("INSERT INTO CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) VALUES (8, 108, 2, 1, 25)");
    const struct { const char *cliente, *vendedor; QStringList nomes; } casos[] = {
        {"*", "1", {"ANA", "DANI"}},
        {"40", "*", {"ANA"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.cliente) + "/" + c.vendedor);
        f->edtCodigoCliente->setText(QString::fromLatin1(c.cliente));
        f->edtCodigoVendedor->setText(QString::fromLatin1(c.vendedor));
        // The simple listing and the analysis are checked with the same filters, as either could
        // match the codes without the company.
        for (int modelo : {TfParamRelClientes::kSimples, TfParamRelClientes::kAnaliseHorizontal}) {
            SCOPED_TRACE(modelo);
            const ReportDocument* doc = Visualiza(modelo);
            ASSERT_TRUE(doc) << dialogs->texts().join(" | ").toStdString();
            if (modelo == TfParamRelClientes::kSimples)
                EXPECT_EQ(TextsOf(*doc, "RLDBNOME"), c.nomes);
            else
                EXPECT_EQ(TextsOf(*doc, "RLDBNOMECLI"), QStringList{"ANA"});  // of them, only ANA bought
        }
    }
}

// An empty selection must give the message and no preview. The progress program has already
// started by then, so its end is checked too: once for each of the two models.
TEST_F(ClientesRel, NoMatchingClientSaysSoAndEndsTheProgressProgram)
{
    f->edtCodigoCliente->setText("999");
    for (int modelo : {TfParamRelClientes::kSimples, TfParamRelClientes::kAnaliseHorizontal}) {
        SCOPED_TRACE(modelo);
        EXPECT_FALSE(Visualiza(modelo));
        EXPECT_TRUE(dialogs->sawText("Atenção...\nNenhum registro a ser visualizado.")) << dialogs->texts().join(" | ").toStdString();
    }
    EXPECT_EQ(esperaIniciada, 2);
    EXPECT_EQ(esperaTerminada, 2);
}

// Both layouts must show the same figures; the vertical one uses the same control names with a 2
// added. Every list holds ANA's figure first and BRUNO LTDA's second, and his zeros show that her
// debts do not run on into his block.
TEST_F(ClientesRel, TheAnalysisShowsEachClientsPositionInTheCurrentCompany)
{
    for (int modelo : {TfParamRelClientes::kAnaliseHorizontal, TfParamRelClientes::kAnaliseVertical}) {
        SCOPED_TRACE(modelo);
        const QString s = modelo == TfParamRelClientes::kAnaliseVertical ? QStringLiteral("2") : QString();
        const ReportDocument* doc = Visualiza(modelo);
        ASSERT_TRUE(doc) << dialogs->texts().join(" | ").toStdString();
        auto textos = [&](const char* nome) { return TextsOf(*doc, QString::fromLatin1(nome) + s); };
        EXPECT_EQ(textos("rlTitulo"), QStringList{"Relatório de  Analise de Clientes"});
        EXPECT_TRUE(textos("rlTexto").value(0).startsWith("Filtro por Cliente Ativo = "));
        // Only clients with receipts, one block each, their payment types inside.
        EXPECT_EQ(textos("RLDBNOMECLI"), (QStringList{"ANA", "BRUNO LTDA"}));
        QStringList tipos = textos("RLDBDESCRICAO");
        ASSERT_EQ(tipos.size(), 3);
        // Sorts the first two entries only, which are ANA's. The third is BRUNO LTDA's and must
        // stay third; sorting all three would hide a type printed under the wrong client.
        std::sort(tipos.begin(), tipos.begin() + 2);  // a client's payment types come in no set order
        EXPECT_EQ(tipos, (QStringList{"DINHEIRO", "PIX", "DINHEIRO"}));
        EXPECT_EQ(textos("rlSomaPagto"), (QStringList{"100,00", "200,00"}));
        EXPECT_EQ(textos("rlTotalPagto"), QStringList{"300,00"});
        // ANA's figures, then BRUNO's (none): the other company's receivable and cheque stay out.
        // What is overdue is what is still owed: 100,00 and the 30,00 left of April's 50,00.
        EXPECT_EQ(textos("lblContaReceberVencido"), (QStringList{"R$ 130,00 | 002", "R$ 0,00 | 000"}));
        // The 80,00 and 75,00 of May and June. The 40,00 due on 20/05 is already paid and does not
        // count.
        EXPECT_EQ(textos("lblContaReceberVencer"), (QStringList{"R$ 155,00 | 002", "R$ 0,00 | 000"}));
        EXPECT_EQ(textos("lblContaReceberMediaPrazo"), (QStringList{"45", "00"}));
        EXPECT_EQ(textos("lblContaReceberMediaAtrazo"), (QStringList{"03", "00"}));
        // Returned cheques past their date count as overdue as well: 300,00 + 45,00 + 35,00 =
        // 380,00.
        EXPECT_EQ(textos("lblChequeVencido"), (QStringList{"R$ 380,00 | 003", "R$ 0,00 | 000"}));
        EXPECT_EQ(textos("lblChequeVencer"), (QStringList{"R$ 120,00 | 001", "R$ 0,00 | 000"}));
        EXPECT_EQ(textos("lblChequeDevolvido"), (QStringList{"R$ 80,00 | 002", "R$ 0,00 | 000"}));
        EXPECT_EQ(textos("lblChequeDevolvidoQuitado"), (QStringList{"R$ 45,00 | 001", "R$ 0,00 | 000"}));
        // Of the 80,00 returned, 45,00 is settled, which leaves the 35,00 of cheque 506.
        EXPECT_EQ(textos("lblChequeDevolvidoSaldo"), (QStringList{"R$ 35,00 | 001", "R$ 0,00 | 000"}));
        const QStringList memoReceber = TextsOf(*doc, QStringLiteral("RLMemoTipoPagamento") + s);
        // One line for each month with something open, overdue months included. May shows 80,00
        // alone, as the settled 40,00 of that month is left out.
        EXPECT_EQ(memoReceber,
                  (QStringList{" Mês: 3 Ano: 2026 A Pagar: 100,00 Pago: 0,00 Saldo: 100,00",
                               " Mês: 4 Ano: 2026 A Pagar: 50,00 Pago: 20,00 Saldo: 30,00",
                               " Mês: 5 Ano: 2026 A Pagar: 80,00 Pago: 0,00 Saldo: 80,00",
                               " Mês: 6 Ano: 2026 A Pagar: 75,00 Pago: 0,00 Saldo: 75,00",
                               ""}));  // BRUNO's memo is empty
        const QStringList memoCheques = TextsOf(*doc, s.isEmpty() ? QStringLiteral("RLMemo1") : QStringLiteral("RLMemo3"));
        // Unlike the figure for cheques to fall due, the month sums take in those passed on or
        // anticipated: May is 120,00 + 90,00 = 210,00 and June is the anticipated 60,00.
        EXPECT_EQ(memoCheques,
                  (QStringList{" Mês: 5 Ano: 2026 Soma Cheque: 210,00 Devolvido: 0,00", " Mês: 6 Ano: 2026 Soma Cheque: 60,00 Devolvido: 0,00",
                               ""}));
        if (s.isEmpty()) {
            EXPECT_EQ(textos("lblChequeVencerRepassado"), (QStringList{"R$ 90,00 | 001", "R$ 0,00 | 000"}));
            EXPECT_EQ(textos("lblChequeVencerAntecipado"), (QStringList{"R$ 60,00 | 001", "R$ 0,00 | 000"}));
            EXPECT_EQ(textos("lblChequeMediaPrazo"), (QStringList{"30", "00"}));
        } else {
            // The vertical layout has no such control, and a name that is not printed gives an
            // empty list.
            EXPECT_EQ(textos("lblChequeVencerRepassado"), QStringList{});
        }
    }
}

// What the analysis calls owed is what is still owed: a receivable's other charges count, and an
// open returned cheque counts what is left of it after its payments, not its face value.
TEST_F(ClientesRel, TheAnalysisCountsWhatIsStillOwed)
{
    Exec("update LANCAMENTO_A_RECEBER set TOTAL_OUTROS = 5 where ID = 1");
    Exec("update CHEQUE_EXTERNO_DEVOLVIDO set TOTAL_PAGO = 10, TOTAL_JUROS = 2 where ID_CHEQUE_EXTERNO = 506");
    // Run again because the total paid has just changed and the payment rows have to follow it.
    db->Exec(korva::test::PagamentosDoTotalPagoDevolvido({506}));
    const TAnaliseCliente a = TAnaliseCliente::Calcula(40, 1, Clock::Today());
    // The receivable of 100,00 with 5,00 of other charges, plus the 30,00 left on the second one.
    EXPECT_EQ(a.contaReceberVencido, "R$ 135,00 | 002");
    // The returned total stays at face value, 45,00 + 35,00. Only the balance moves with payments
    // and interest: 35,00 + 2,00 - 10,00 = 27,00.
    EXPECT_EQ(a.chequeDevolvido, "R$ 80,00 | 002");
    EXPECT_EQ(a.chequeDevolvidoSaldo, "R$ 27,00 | 001");
}

// The sales the analysis bills are the client's sales: a receipt cancelled at the till, one whose
// invoice was cancelled, an exchange and a receipt not closed pay nothing in. ANA's 100,00 stay
// 100,00 beside 200,00 + 150,00 + 120,00 + 100,00 of such receipts.
TEST_F(ClientesRel, TheAnalysisBillsOnlyTheClientsSales)
{
    const struct { int id; const char* valor; const char* condicao; } outros[] = {
        {102, "200", "PDV_CANCELADO = 'S'"},
        {103, "150", "NFE_SITUACAO = 'C'"},
        {104, "120", "TIPO_OPERACAO = 'T'"},
        {105, "100", "VALIDADO = 'N'"},
    };
    for (const auto& o : outros) {
        Cupom(o.id, 40, 1, QDate(2026, 4, 3), QString::fromLatin1(o.valor));
        Exec(QStringLiteral("update CUPOMFISCAL set %1 where IDCUPOM = %2").arg(QLatin1String(o.condicao)).arg(o.id));
        // The receipt's number is reused as the payment's ID, which keeps clear of the IDs 1 to 3
        // from SetUp.
        Pagamento(o.id, o.id, 1, o.valor);
    }
    for (int modelo : {TfParamRelClientes::kAnaliseHorizontal, TfParamRelClientes::kAnaliseVertical}) {
        SCOPED_TRACE(modelo);
        const QString s = modelo == TfParamRelClientes::kAnaliseVertical ? QStringLiteral("2") : QString();
        const ReportDocument* doc = Visualiza(modelo);
        ASSERT_TRUE(doc) << dialogs->texts().join(" | ").toStdString();
        EXPECT_EQ(TextsOf(*doc, "rlSomaPagto" + s), (QStringList{"100,00", "200,00"}));
        EXPECT_EQ(TextsOf(*doc, "rlTotalPagto" + s), QStringList{"300,00"});
    }
}

// Each client is a block of its own: a second ANA (44), who paid 50,00 and owes nothing, is not
// added to the first one's 100,00; and CARLA, client 42 of the other company, who bought there,
// is not shown the debts of EDU, client 42 of this company (70,00 overdue, no purchase).
TEST_F(ClientesRel, TheAnalysisKeepsClientsNamedAlikeOrNumberedAlikeApart)
{
    Pessoa(44, "ANA", 1, 1, "1995-05-05", "F", "'555.555.555-55'", "NULL");
    Cupom(106, 44, 1, QDate(2026, 4, 4), "50");
    Pagamento(6, 106, 2, "50");
    // EDU has a debt but no receipt, so he gets no block himself. His 70,00 could appear only
    // under CARLA, if debts were matched by the code 42 alone.
    Pessoa(42, "EDU", 1, 1, "1980-08-08", "F", "'666.666.666-66'", "NULL");
    Receber(7, 42, 1, QDate(2026, 4, 5), "70");
    Cupom(107, 42, 1, QDate(2026, 4, 6), "30", 2);
    Exec("INSERT INTO CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) VALUES (7, 107, 2, 1, 30)");
    for (int modelo : {TfParamRelClientes::kAnaliseHorizontal, TfParamRelClientes::kAnaliseVertical}) {
        SCOPED_TRACE(modelo);
        const QString s = modelo == TfParamRelClientes::kAnaliseVertical ? QStringLiteral("2") : QString();
        const ReportDocument* doc = Visualiza(modelo);
        ASSERT_TRUE(doc) << dialogs->texts().join(" | ").toStdString();
        // Name, sum and overdue amount are joined into one text for each block, so a figure
        // printed under the wrong client shows up. Comparing the three lists separately could not
        // tell the two ANAs apart.
        QStringList blocos;
        const QStringList nomes = TextsOf(*doc, "RLDBNOMECLI" + s), somas = TextsOf(*doc, "rlSomaPagto" + s),
                          vencidos = TextsOf(*doc, "lblContaReceberVencido" + s);
        // The loop reads the sums by the index of the names, so the two lists must be equally
        // long.
        ASSERT_EQ(nomes.size(), somas.size());
        for (int i = 0; i < nomes.size(); ++i) blocos << nomes[i] + " " + somas[i] + " " + vencidos.value(i);
        // Sorted because the order of two clients with the same name is not part of what is
        // tested.
        blocos.sort();
        EXPECT_EQ(blocos, (QStringList{"ANA 100,00 R$ 130,00 | 002", "ANA 50,00 R$ 0,00 | 000", "BRUNO LTDA 200,00 R$ 0,00 | 000",
                                       "CARLA 30,00 R$ 0,00 | 000"}));
        // 100,00 + 50,00 + 200,00 + 30,00, the last being CARLA's purchase in company 2.
        EXPECT_EQ(TextsOf(*doc, "rlTotalPagto" + s), QStringList{"380,00"});
    }
}

// The analysis exports the same client dataset as the simple listing, so all four clients are
// there, including CARLA and DANI, who bought nothing.
TEST_F(ClientesRel, ExportarOfficeShowsTheClientLookupAlsoForTheAnalysis)
{
    for (int modelo : {TfParamRelClientes::kSimples, TfParamRelClientes::kAnaliseVertical}) {
        SCOPED_TRACE(modelo);
        TClientDataSet* mostrado = nullptr;
        GradeExportacaoOffice() = [&](QWidget*, TClientDataSet* ds) { mostrado = ds; };
        f->rgModeloRelatorio->SetItemIndex(modelo);
        f->bbGradeExportacao->click();
        EXPECT_EQ(mostrado, DMClient->cdsConsCliente);
        // Ends the test here if the hook was never called, before the pointer is used for the
        // count.
        ASSERT_TRUE(mostrado);
        EXPECT_EQ(mostrado->RecordCount(), 4);
    }
}

}  // namespace
