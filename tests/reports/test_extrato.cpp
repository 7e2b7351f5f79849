// The bank statement from the bank-account form's opening: the reconciled lines of the days
// with a stored balance, the open own cheques subtracted or left out by the setting, what is left
// to reconcile (never a cheque line), the red figures of the by-period layout, and the grouped
// variants.
#include "PdfTexto.h"
#include "ReportsFixture.h"
#include "data/ConfiguracoesGerais.h"
#include "data/finance/SaldoBancario.h"
#include "platform/Clock.h"
#include "platform/ClientDataSet.h"
#include "formparts/TRadioGroup.h"
#include "formparts/uParamRelDinamico.h"
#include "reports/uRelExtratoBancario.h"

namespace {

class Extrato : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        if (HasFatalFailure()) return;
        Clock::SetFixed(QDateTime(QDate(2026, 3, 31), QTime(9, 30)));
        Exec("INSERT INTO BANCO (ID, CODIGO, NOME) VALUES (1, 341, 'ITAU')");
        Exec("INSERT INTO BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, TIPO_CONTA, AGENCIA, NUM_CONTA, CORRENTISTA) "
             "VALUES (5, 1, 1, 0, 'C', '0101', '12345', 'BUFFET ALEGRIA')");
        Exec("INSERT INTO PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, TIPO) VALUES (6, '1.01', 'RECEITAS', '+', 'A')");
        Exec("INSERT INTO PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, TIPO) VALUES (7, '2.01', 'DESPESAS', '-', 'A')");
        Saldo(QDate(2026, 2, 27), "500.00");
        Saldo(QDate(2026, 3, 10), "700.00");
        // The reconciled lines before the period those two balances come from: 500,00 in by the
        // 27th of February, and out again on the 28th (a day without a stored balance).
        Linha(20, QDate(2026, 2, 20), "ABERTURA", "SALDO INICIAL", "500.00", "0", "C", 6, 0, "S");
        Linha(21, QDate(2026, 2, 28), "TRANSF", "TRANSFERENCIA", "0", "500.00", "D", 7, 0, "S");
        Linha(1, QDate(2026, 3, 10), "DEP1", "DEPOSITO", "1000.00", "0", "C", 6, 0, "S");
        Linha(2, QDate(2026, 3, 10), "PG1", "ALUGUEL", "0", "300.00", "D", 7, 0, "S");
        Linha(3, QDate(2026, 3, 11), "DEP2", "SEM SALDO DO DIA", "50.00", "0", "C", 6, 0, "S");
        Linha(4, QDate(2026, 3, 12), "PG2", "TARIFA", "0", "80.00", "D", 7, 0, "N");
        Linha(5, QDate(2026, 3, 12), "CHQ", "CHEQUE 777", "0", "200.00", "D", 7, 777, "N");
        Exec("INSERT INTO CHEQUE_TALAO (ID, ID_EMPRESA, ID_BANCO_CONTA, NUM_INICIO, NUM_FIM) VALUES (1, 1, 5, 1, 20)");
        Exec("INSERT INTO CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, "
             "NOMINAL_A, STATUS) VALUES (1, 1, 1, 1, 7, '2026-03-01', '2026-03-15', 200.00, 'fornecedor', 'A')");
        Exec("INSERT INTO CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, "
             "NOMINAL_A, STATUS) VALUES (2, 1, 1, 1, 8, '2026-03-01', '2026-04-15', 999.00, 'depois', 'A')");  // due after the end
        dialogs->onShowModal = [this](QDialog* d) {
            if (auto* p = qobject_cast<TfParamRelDinamico*>(d)) {
                p->rgTipoParam->SetItemIndex(variante);
                p->bbOKClick();
            }
            if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) previews.push_back(p->document());
            return 1;
        };
    }
    void TearDown() override
    {
        Clock::SetFixed(QDateTime());
        ReportsTest::TearDown();
    }
    void Saldo(const QDate& dia, const char* saldo)
    {
        Exec(QStringLiteral("INSERT INTO BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA, DATA, SALDO) VALUES (5, '%1', %2)")
                 .arg(dia.toString(Qt::ISODate), QString::fromLatin1(saldo)));
    }
    void Linha(int id, const QDate& dia, const char* doc, const char* descricao, const char* credito, const char* debito,
               const char* tipo, int plano, int cheque, const char* conciliado)
    {
        Exec(QStringLiteral("INSERT INTO BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, VALOR_CREDITO, "
                            "VALOR_DEBITO, TIPO, ID_PLANO_CONTA, NUM_CHEQUE, CONCILIADO) VALUES (%1, 5, '%2', '%3', '%4', %5, %6, "
                            "'%7', %8, %9, '%10')")
                 .arg(id).arg(dia.toString(Qt::ISODate), QString::fromLatin1(doc), QString::fromLatin1(descricao),
                      QString::fromLatin1(credito), QString::fromLatin1(debito), QString::fromLatin1(tipo))
                 .arg(plano).arg(cheque).arg(QString::fromLatin1(conciliado)));
    }
    void Subtrai(bool sim)
    {
        Exec(QStringLiteral("UPDATE CONFIGURACOES_GERAIS SET SUBTRAIR_CHEQUE_PRE = '%1' WHERE ID_EMPRESA = 1").arg(sim ? 'S' : 'N'));
        ConfigGerais::Carrega(1);
    }
    const ReportDocument* Imprime(int v)
    {
        variante = v;
        const size_t antes = previews.size();
        TfRelExtratoBancario::Imprime(nullptr, 5, 1, QDate(2026, 3, 1), QDate(2026, 3, 31));
        return previews.size() == antes + 1 ? &previews.back() : nullptr;
    }

    int variante = 0;
};

// An outgoing cheque never raises the balance: 700,00 with a cheque of 200,00 to clear is 500,00
// when the setting subtracts it and stays 700,00 when it leaves it out (the cheque still listed).
TEST_F(Extrato, OpenChequesAreSubtractedOrLeftOutByTheSettingAndChequeLinesNeverCountToReconcile)
{
    const struct {
        bool subtrai;
        const char* c;
        const char* abc;
        const char* xd;
        const char* valorCheque;
    } casos[] = {{true, "R$ -200,00", "R$ 500,00", "R$ 420,00", "-200,00"}, {false, "R$ 0,00", "R$ 700,00", "R$ 620,00", "200,00"}};
    for (const auto& k : casos) {
        Subtrai(k.subtrai);
        for (int v : {0, 1}) {
            const ReportDocument* doc = Imprime(v);
            ASSERT_TRUE(doc) << dialogs->texts().join(" | ").toStdString();
            const QString s = v == 0 ? QString() : QStringLiteral("2");
            EXPECT_EQ(TextsOf(*doc, "rlChequeCompensar" + s), QStringList{k.c}) << v;
            EXPECT_EQ(TextsOf(*doc, "rlSaldoConsiderar" + s), QStringList{"R$ 700,00"}) << v;
            EXPECT_EQ(TextsOf(*doc, "rlSaldoContaABC" + s), QStringList{k.abc}) << v;
            EXPECT_EQ(TextsOf(*doc, "rlSaldoContaXD" + s), QStringList{k.xd}) << v;
            EXPECT_EQ(TextsOf(*doc, "rlValorConciliar" + s), QStringList{"-80,00"}) << v;
            EXPECT_EQ(TextsOf(*doc, "rlSaldoAnterior" + s), QStringList{"R$ 500,00"}) << v;
            EXPECT_EQ(TextsOf(*doc, "RLMemoValor" + s), QStringList{k.valorCheque}) << v;
            EXPECT_EQ(TextsOf(*doc, "RLMemoNumCheque" + s), QStringList{"7"}) << v;
            EXPECT_EQ(TextsOf(*doc, "RLNumDoc" + s), QStringList{"PG2"}) << v;
            // The reconciled lines of the day with a stored balance only, credit or debit by kind.
            EXPECT_EQ(TextsOf(*doc, "RLDB" + s + "DOCUMENTO"), (QStringList{"PG1", "DEP1"})) << v;
            EXPECT_EQ(TextsOf(*doc, "RLDB" + s + "xValor_Credito"), QStringList{"1.000,00"}) << v;
            EXPECT_EQ(TextsOf(*doc, "RLDB" + s + "xValor_Debito"), QStringList{"300,00"}) << v;
            EXPECT_TRUE(TextsOf(*doc, "rlPeriodo" + s).value(0).startsWith("Período de : 01/03/2026 à 31/03/2026")) << v;
        }
    }
}

TEST_F(Extrato, ANegativeFigureIsRedInTheByPeriodLayoutOnly)
{
    Subtrai(true);
    Exec("UPDATE CHEQUE_INTERNO SET VALOR = 800.00 WHERE ID = 1");
    for (int v : {0, 1}) {
        const ReportDocument* doc = Imprime(v);
        ASSERT_TRUE(doc);
        const QString nome = v == 0 ? QStringLiteral("rlSaldoContaABC") : QStringLiteral("rlSaldoContaABC2");
        const auto itens = doc->itemsOf(nome);
        ASSERT_EQ(itens.size(), 1u);
        EXPECT_EQ(itens[0]->text, "R$ -100,00");
        EXPECT_EQ(itens[0]->color, v == 1 ? QColor(Qt::red) : QColor(Qt::black)) << v;
    }
}

TEST_F(Extrato, NoStoredDailyBalanceGivesTheMessageAndNoForm)
{
    Exec("DELETE FROM BANCO_CONTA_SALDO_DIA");
    for (int v : {0, 2, 3, 4}) {
        dialogs->clear();
        EXPECT_EQ(Imprime(v), nullptr) << v;
        EXPECT_EQ(dialogs->lastText(), "Nenhum registro foi localizado.") << v;
    }
}

TEST_F(Extrato, GroupedVariantsSumTheDayWithReconciledAndUnreconciledLines)
{
    Saldo(QDate(2026, 3, 12), "420.00");
    // The reconciled debit that brings the 12th to 420,00, on the 11th (no stored balance,
    // so listed by no variant).
    Linha(22, QDate(2026, 3, 11), "TRANSF", "TRANSFERENCIA", "0", "330.00", "D", 7, 0, "S");
    const ReportDocument* doc = Imprime(3);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->texts().contains("Relatório de Extrato Bancário Interno \"Agrupado\"."));
    EXPECT_EQ(TextsOf(*doc, "RLDBAgrupadoDESCRICAO"), (QStringList{"ALUGUEL", "DEPOSITO", "TARIFA", "CHEQUE 777"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalDebitoAgrupado"), (QStringList{"Total débito Dia : 300,00", "Total débito Dia : 280,00"}));
    doc = Imprime(4);
    ASSERT_TRUE(doc);
    // One line per day, kind, chart entry and cheque: the two debits of the 12th stay apart by cheque.
    EXPECT_EQ(TextsOf(*doc, "RLDBAgrupadoPlanoContaPLANOCONTA_DESCRICAO").size(), 4);
    EXPECT_EQ(TextsOf(*doc, "rlSaldoDiaAgrupadoPlanoConta"), (QStringList{"Saldo Dia : 700,00", "Saldo Dia : 420,00"}));
    doc = Imprime(2);
    ASSERT_TRUE(doc);
    EXPECT_GT(doc->pages[0].size.width(), doc->pages[0].size.height());
    EXPECT_EQ(TextsOf(*doc, "RLDBPlanoContaPLANOCONTA_DESCRICAO"), (QStringList{"DESPESAS", "RECEITAS", "DESPESAS", "DESPESAS"}));
}

}  // namespace
namespace {
// Every variant names the account's bank in its account band and prints its titles and
// figures whole and within the margins, with amounts above a thousand.
TEST_F(Extrato, EveryVariantNamesTheBankAndPrintsItsTitlesAndFiguresWhole)
{
    Exec("UPDATE BANCO SET NOME = 'BANCO ITAU UNIBANCO S.A.' WHERE ID = 1");
    Exec("UPDATE BANCO_CONTA_EXTRATO SET VALOR_CREDITO = 12500.50 WHERE ID = 1");
    // The 10th's stored balance follows its changed deposit (12.200,50) and the 12th gets its
    // own (12.250,50), as the rebuild of those days writes them.
    ASSERT_TRUE(SaldoBancario::Recalcula(5, 1, QDate(2026, 3, 10), QDate(2026, 3, 10)));
    ASSERT_TRUE(SaldoBancario::Recalcula(5, 1, QDate(2026, 3, 12), QDate(2026, 3, 12)));
    const char* const sufixos[] = {"", "2", "PlanoConta", "Agrupado", "AgrupadoPlanoConta"};
    for (int v = 0; v < 5; ++v) {
        const ReportDocument* doc = Imprime(v);
        ASSERT_TRUE(doc) << v;
        EXPECT_EQ(TextsOf(*doc, QStringLiteral("RLDBConta%1NOME").arg(QString::fromLatin1(sufixos[v]))).value(0),
                  "Banco : BANCO ITAU UNIBANCO S.A.")
            << v;
        bool semPdftotext = false;
        const QString pdf = Simplificado(PdfTexto(*doc, &semPdftotext));
        if (!semPdftotext) EXPECT_TRUE(pdf.contains("Banco : BANCO ITAU UNIBANCO S.A.")) << v << pdf.toStdString();
        // Nothing runs past the right margin (10 mm) either.
        for (const ReportPage& p : doc->pages)
            for (const ReportItem& it : p.items) {
                EXPECT_FALSE(it.kind == ReportItem::Kind::Text && it.clip)
                    << v << ": " << it.name.toStdString() << " [" << it.text.toStdString() << "]";
                EXPECT_LE(it.rect.right(), p.size.width() - 10 * 96.0 / 25.4 + 0.5)
                    << v << ": " << it.name.toStdString() << " [" << it.text.toStdString() << "]";
            }
    }
}

}  // namespace


namespace {

// Another account's lines of the same days stay out of every variant, and two lines of one
// description on one day print as one grouped line with their sum.
TEST_F(Extrato, TheAccountsOwnLinesAndOneGroupedLinePerDescription)
{
    Exec("INSERT INTO BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, TIPO_CONTA, AGENCIA, NUM_CONTA, CORRENTISTA) "
         "VALUES (6, 1, 1, 0, 'C', '0202', '999', 'OUTRA CONTA')");
    Exec("INSERT INTO BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA, DATA, SALDO) VALUES (6, '2026-03-10', 9000)");
    Exec("INSERT INTO BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, TIPO, "
         "ID_PLANO_CONTA, NUM_CHEQUE, CONCILIADO) VALUES (90, 6, '2026-03-10', 'X', 'DEPOSITO', 9000, 0, 'C', 6, 0, 'S')");
    Linha(6, QDate(2026, 3, 10), "DEP3", "DEPOSITO", "250.00", "0", "C", 6, 0, "S");
    ASSERT_TRUE(SaldoBancario::Recalcula(5, 1, QDate(2026, 3, 10), QDate(2026, 3, 10)));  // the 10th takes the new deposit
    const ReportDocument* doc = Imprime(2);
    ASSERT_TRUE(doc);
    // The 10th only (the only day of this account with a stored balance): its three lines.
    EXPECT_EQ(TextsOf(*doc, "RLDBPlanoContaPLANOCONTA_DESCRICAO").size(), 3);
    doc = Imprime(3);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBAgrupadoDESCRICAO"), (QStringList{"ALUGUEL", "DEPOSITO"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalCreditoAgrupado").value(0), "Total crédito Dia : 1.250,00");
    doc = Imprime(0);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBDOCUMENTO"), (QStringList{"PG1", "DEP3", "DEP1"}));
}

}  // namespace
