// The chart-of-accounts administrative listing and the simplified income statement over one
// month: accounts of every level with treasury, bank and statement values (one account with a
// treasury value and a bank balance), receipts in cash and on term (one cancelled at the point
// of sale, one not validated), receivables due and a supplier's payables reached through its
// account.
#include <QDateTimeEdit>
#include <QPushButton>
#include <QTest>

#include "PdfTexto.h"
#include "ReportsFixture.h"
#include "tests/support/TitulosDeTeste.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "formparts/TRadioGroup.h"
#include "formparts/uFormBaseParamRelatorio.h"
#include "reports/uParamRelPlanoContasAdmin.h"
#include "reports/uRelPlanoDeContas.h"

namespace {

class PlanoContasAdm : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        if (HasFatalFailure()) return;
        Clock::SetFixed(QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
        Conta(1, "01", "RECEITAS", "n", "S");
        Conta(2, "01.01", "VENDAS", "+", "A");
        Conta(3, "02", "DESPESAS", "n", "S");
        Conta(4, "02.01", "ALUGUEL", "-", "A");
        Conta(5, "03", "APURACAO", "a", "S");
        Conta(6, "04", "A RECEBER FUTURO", "f", "S");
        Exec("INSERT INTO EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, CNPJ) "
             "VALUES (2, 'OUTRA LTDA', 'OUTRA', 3550308, '22.333.444/0001-55')");
        Exec("INSERT INTO PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, TIPO, ID_EMPRESA) VALUES (7, '09', 'OUTRA EMPRESA', '+', 'A', 2)");
        // The new database's placeholder account out of the way.
        Exec("UPDATE PLANO_CONTA SET ID_EMPRESA = 2 WHERE ID = 0");
        // The cash day the movements are of, still open.
        Exec("INSERT INTO CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO, SALDO_INICIAL, MOEDA, DINHEIRO, "
             "CHEQUE_AVISTA, SALDO_FINAL, CREDITO_MOVIMENTO, DEBITO_MOVIMENTO, FATURAMENTO_DINHEIRO, DIFERENCA, HORA_ABERTURA) "
             "VALUES (1, 1, 1, '2026-03-05', 'T', 'N', 0, 0, 0, 0, 0, 0, 0, 0, 0, '08:00:00')");
        Movimento(1, 2, "2026-03-05 10:00:00", "150.00", "0");
        Movimento(2, 4, "2026-03-06 10:00:00", "0", "80.00");
        Movimento(3, 5, "2026-03-07 10:00:00", "40.00", "0");
        Movimento(4, 6, "2026-03-08 10:00:00", "10.00", "0");
        Movimento(5, 2, "2026-04-01 10:00:00", "999.00", "0");  // after the period
        Exec("INSERT INTO BANCO (ID, CODIGO, NOME) VALUES (1, 1, 'BANCO DO BRASIL')");
        Exec("INSERT INTO BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA) VALUES (1, 1, 1, 2)");
        Exec("INSERT INTO BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA, DATA, SALDO) VALUES (1, '2026-03-10', 300)");
        Exec("INSERT INTO BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA, DATA, SALDO) VALUES (1, '2026-03-20', 500)");
        // The reconciled lines those balances come from, on days without a stored balance and on
        // the placeholder account no chart line of the company reads: 300,00 before the period,
        // 200,00 more on the 15th.
        Exec("INSERT INTO BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, "
             "ID_PLANO_CONTA, CONCILIADO) VALUES (11, 1, '2026-02-27', 'A1', 'SALDO INICIAL', 300, 0, 0, 'S')");
        Exec("INSERT INTO BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, "
             "ID_PLANO_CONTA, CONCILIADO) VALUES (12, 1, '2026-03-15', 'A2', 'TRANSFERENCIA', 200, 0, 0, 'S')");
        Exec("INSERT INTO BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, "
             "ID_PLANO_CONTA) VALUES (1, 1, '2026-03-21', 'D1', 'DEPOSITO', 25, 0, 2)");
        f = std::make_unique<TfParamRelPlanoContasAdmin>();
        f->EsperaVelarimMs = 0;
        f->show();
        f->dtpInicio->setDate(QDate(2026, 3, 1));
        f->dtpFim->setDate(QDate(2026, 3, 31));
        CapturaPreview();
    }
    void TearDown() override
    {
        f.reset();
        GradeExportacaoOffice() = nullptr;
        Clock::SetFixed(QDateTime());
        ReportsTest::TearDown();
    }
    void Conta(int id, const char* conta, const char* descricao, const char* sinal, const char* tipo)
    {
        Exec(QStringLiteral("INSERT INTO PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, TIPO, ID_EMPRESA) VALUES (%1, '%2', '%3', '%4', '%5', 1)")
                 .arg(id).arg(QString::fromLatin1(conta), QString::fromLatin1(descricao), QString::fromLatin1(sinal),
                              QString::fromLatin1(tipo)));
    }
    void Movimento(int id, int conta, const char* quando, const char* credito, const char* debito)
    {
        Exec(QStringLiteral("INSERT INTO CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO, DATA_HORA, VALOR_CREDITO, "
                            "VALOR_DEBITO) VALUES (%1, 1, 1, %2, 'MOV', '%3', %4, %5)")
                 .arg(id).arg(conta).arg(QString::fromLatin1(quando), QString::fromLatin1(credito), QString::fromLatin1(debito)));
    }
    void DadosDRE()
    {
        Exec("UPDATE OR INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, DATA_ALT, TODOS_TIPOPAGAMENTO, TIPOAVISTA, "
             "ID_FORMAPAGAMENTO_GRUPO) VALUES (1, 1, 'A VISTA', CURRENT_TIMESTAMP, 'S', 'S', 0) MATCHING (ID, ID_EMPRESA)");
        Exec("UPDATE OR INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, DATA_ALT, TODOS_TIPOPAGAMENTO, TIPOAVISTA, "
             "ID_FORMAPAGAMENTO_GRUPO) VALUES (2, 1, 'A PRAZO', CURRENT_TIMESTAMP, 'S', 'N', 0) MATCHING (ID, ID_EMPRESA)");
        Vendedor(1, "VERA", 3550308);
        Cliente(1, "ANA", 3550308);
        Cupom(1, 1, 1, QDate(2026, 3, 2), "100.00");
        Cupom(2, 1, 1, QDate(2026, 3, 3), "250.00");
        Cupom(3, 1, 1, QDate(2026, 3, 4), "999.00");
        Cupom(4, 1, 1, QDate(2026, 3, 5), "888.00");
        Cupom(5, 1, 1, QDate(2026, 3, 6), "777.00");  // an exchange: no revenue
        Exec("UPDATE CUPOMFISCAL SET VALIDADO = 'S', PDV_CANCELADO = 'N', TIPO_OPERACAO = 'C'");
        Exec("UPDATE CUPOMFISCAL SET TIPO_OPERACAO = 'T' WHERE IDCUPOM = 5");
        Exec("UPDATE CUPOMFISCAL SET ID_FORMAPAGAMENTO = 2 WHERE IDCUPOM = 2");
        Exec("UPDATE CUPOMFISCAL SET PDV_CANCELADO = 'S' WHERE IDCUPOM = 3");
        Exec("UPDATE CUPOMFISCAL SET VALIDADO = 'N' WHERE IDCUPOM = 4");
        Exec("UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) VALUES (1, 'DINHEIRO', 'S') MATCHING (ID)");
        // A payment form whose cash mark was left empty sells on term.
        Exec("UPDATE OR INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, DATA_ALT, TODOS_TIPOPAGAMENTO, TIPOAVISTA, "
             "ID_FORMAPAGAMENTO_GRUPO) VALUES (3, 1, 'CREDIARIO', CURRENT_TIMESTAMP, 'S', NULL, 0) MATCHING (ID, ID_EMPRESA)");
        Cupom(6, 1, 1, QDate(2026, 3, 8), "300.00");
        Exec("UPDATE CUPOMFISCAL SET VALIDADO = 'S', PDV_CANCELADO = 'N', TIPO_OPERACAO = 'C', ID_FORMAPAGAMENTO = 3 WHERE IDCUPOM = 6");
        // The term sale of 300,00 took 50,00 in cash at the till and left 250,00 to the store
        // credit, which opens a receivable.
        Exec("UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, GERAR_A_RECEBER) VALUES (2, 'CREDIARIO', 'N', 'S') MATCHING (ID)");
        Exec("INSERT INTO CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) VALUES (901, 6, 1, 1, 50.00, '2026-03-08')");
        Exec("INSERT INTO CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) VALUES (902, 6, 1, 2, 250.00, '2026-03-08')");
        Receber(1, 1, 1, QDate(2026, 3, 10), "100.00", "0");
        Recebimento(1, 1, QDate(2026, 3, 10), "100.00");
        Receber(2, 1, 1, QDate(2026, 3, 31), "200.00", "0");
        Receber(3, 1, 1, QDate(2026, 3, 1), "50.00");
        // Due in April, received in March: money received in the period.
        Receber(4, 1, 1, QDate(2026, 4, 15), "300.00", "0");
        Recebimento(2, 4, QDate(2026, 3, 20), "300.00");
        db->Exec(korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Receber));
        Fornecedor(10, "IMOVEIS", "IMOVEIS LTDA", 3550308);
        Exec("UPDATE FORNECEDOR SET ID_PLANO_CONTA = 4 WHERE ID = 10");
        Pagar(1, 10, QDate(2026, 3, 15), "300", "120");
        Pagamento(1, 1, 4, QDate(2026, 3, 15), "120");
        // A supplier without an account, its bill paid on the rent account.
        Fornecedor(11, "LOJA", "LOJA LTDA", 3550308);
        Pagar(2, 11, QDate(2026, 3, 20), "80", "80");
        Pagamento(2, 2, 4, QDate(2026, 3, 20), "80");
    }
    void Recebimento(int id, int receber, const QDate& data, const char* valor)
    {
        Exec(QStringLiteral("INSERT INTO LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
                            "PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) VALUES (%1, %2, 1, 1, 1, 1, 0, 0, '%3', %4)")
                 .arg(id).arg(receber).arg(data.toString(Qt::ISODate), QString::fromLatin1(valor)));
    }
    void Pagar(int id, int fornecedor, const QDate& vencimento, const char* valor, const char* pago)
    {
        Exec(QStringLiteral("INSERT INTO LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, "
                            "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, NUM_DOCUMENTO, PARCELA, PARCELA_DE, DT_EMISSAO, "
                            "DT_VENCIMENTO, VALOR, TOTAL_PAGO) VALUES (%1, 1, %2, 1, 0, 0, 1, 'D', 1, '1', 'DOC', 1, 1, '2026-03-01', "
                            "'%3', %4, %5)")
                 .arg(id).arg(fornecedor).arg(vencimento.toString(Qt::ISODate), QString::fromLatin1(valor), QString::fromLatin1(pago)));
    }
    void Pagamento(int id, int pagar, int conta, const QDate& data, const char* valor)
    {
        Exec(QStringLiteral("INSERT INTO LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
                            "ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR) "
                            "VALUES (%1, %2, 1, 1, 1, 0, %3, 0, 0, 1, '%4', %5)")
                 .arg(id).arg(pagar).arg(conta).arg(data.toString(Qt::ISODate), QString::fromLatin1(valor)));
    }
    const ReportDocument* Visualiza(int modelo)
    {
        f->rgModeloRelatorio->SetItemIndex(modelo);
        const int antes = previewCount;
        f->bbVisualizar->click();
        return previewCount == antes + 1 ? &previews.back() : nullptr;
    }

    std::unique_ptr<TfParamRelPlanoContasAdmin> f;
};

TEST_F(PlanoContasAdm, AccountValuesSumTreasuryBankAndStatementAndOnlySignedAccountsCount)
{
    const ReportDocument* doc = Visualiza(0);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    // The account with a treasury value and a bank balance: both messages, once.
    EXPECT_EQ(dialogs->texts(),
              (QStringList{"Atenção...\nExiste valores no Plano de Conta Bancário lançado no Caixa Tesouraria.\nPlano de Conta :01.01 - "
                           "VENDAS\nValor Lançado Tesouraria : R$ 150,00\nValor Lançado Conta Bancária : R$ 500,00",
                           ">>>Os dois valores serão somados e lançados no relatório<<<", "Korva - Pré-Visualizar Documento"}));
    EXPECT_EQ(TextsOf(*doc, "RLDBConta"), (QStringList{"01", "01.01", "02", "02.01", "03", "04"}));
    EXPECT_EQ(TextsOf(*doc, "RLDBValor"), (QStringList{"0,00", "675,00", "0,00", "80,00", "40,00", "10,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalCreditos"), QStringList{"Total Créditos : 675,00"});
    EXPECT_EQ(TextsOf(*doc, "rlTotalDebitos"), QStringList{"Total Débitos  : 80,00"});
    EXPECT_EQ(TextsOf(*doc, "rlResultado"), QStringList{"Resultado     : 595,00"});
    // 'n' and 'f' rows bold without their sign; 'a' like the signed ones.
    EXPECT_EQ(TextsOf(*doc, "RLDBSinal"), (QStringList{"+", "-", "a"}));
    QStringList negrito;
    for (const ReportItem* it : doc->itemsOf("RLDBDescricao"))
        if (it->font.bold()) negrito << it->text;
    EXPECT_EQ(negrito, (QStringList{"RECEITAS", "DESPESAS", "A RECEBER FUTURO"}));

    bool sem = false;
    const QString texto = Simplificado(PdfTexto(*doc, &sem));
    if (sem) GTEST_SKIP() << "pdftotext not installed";
    for (const char* s : {"Relação de Plano de Contas - Regime de Caixa - Administrativo", "Período de : 01/03/2026 à 31/03/2026",
                          "01.01 VENDAS + Analitico 675,00", "Apuração de Resultados em Regime de Caixa", "Resultado : 595,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
}

// A receipt and a service order closed at the till post one cash movement each and book it on
// their accounts through their link rows: the sale counts once, on the accounts of its links.
TEST_F(PlanoContasAdm, ASaleClosedAtTheTillCountsOnceOnTheAccountsItWasBookedOn)
{
    // A receipt of 130,00: 100,00 in cash on the sales account, 30,00 on term on the future one.
    Movimento(6, 2, "2026-03-09 10:00:00", "100.00", "0");
    Exec("INSERT INTO CUPOMFISCAL_CAIXA_MOVIMENTO (ID_CUPOM, ID_CAIXA_MOVIMENTO, ID_EMPRESA, ID_PLANO_CONTA, ID_CAIXA, VALOR) "
         "VALUES (1, 6, 1, 2, 1, 100.00)");
    Exec("INSERT INTO CUPOMFISCAL_CAIXA_MOVIMENTO (ID_CUPOM, ID_CAIXA_MOVIMENTO, ID_EMPRESA, ID_PLANO_CONTA, ID_CAIXA, VALOR) "
         "VALUES (1, 6, 1, 6, 1, 30.00)");
    // A service order of 40,00 in cash, one account for both parts.
    Movimento(7, 2, "2026-03-09 11:00:00", "40.00", "0");
    Exec("INSERT INTO ORDEMSERVICO_CAIXA_MOVIMENTO (ID_OS, ID_CAIXA_MOVIMENTO, ID_EMPRESA, ID_PLANO_CONTA, ID_CAIXA, VALOR) "
         "VALUES (1, 7, 1, 2, 1, 40.00)");
    const ReportDocument* doc = Visualiza(0);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    // Sales: 150 moved by hand, 100 of the receipt, 40 of the order, 500 in the bank, 25 on the statement.
    EXPECT_EQ(TextsOf(*doc, "RLDBValor"), (QStringList{"0,00", "815,00", "0,00", "80,00", "40,00", "40,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalCreditos"), QStringList{"Total Créditos : 815,00"});
    EXPECT_EQ(dialogs->texts().value(0).section(u'\n', 3, 3), "Valor Lançado Tesouraria : R$ 290,00");
}

// The accounts that the movement dialogs offer for credits and for debits alike (results and
// future values) take money in and out: their line shows what is left, 40,00 in and 15,00 out
// of the cash, 10,00 in and 4,00 out of the bank; one side is never added to the other. A
// credit account keeps its credits and a debit account its debits.
TEST_F(PlanoContasAdm, AnAccountWithCreditsAndDebitsShowsTheirDifference)
{
    Movimento(6, 5, "2026-03-07 11:00:00", "0", "15.00");
    Exec("INSERT INTO BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, "
         "ID_PLANO_CONTA) VALUES (2, 1, '2026-03-22', 'D2', 'ENTRADA FUTURA', 10, 0, 6)");
    Exec("INSERT INTO BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, "
         "ID_PLANO_CONTA) VALUES (3, 1, '2026-03-23', 'D3', 'SAIDA FUTURA', 0, 4, 6)");
    const ReportDocument* doc = Visualiza(0);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLDBValor"), (QStringList{"0,00", "675,00", "0,00", "80,00", "25,00", "16,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalCreditos"), QStringList{"Total Créditos : 675,00"});
    EXPECT_EQ(TextsOf(*doc, "rlTotalDebitos"), QStringList{"Total Débitos  : 80,00"});
}

TEST_F(PlanoContasAdm, ThePlainChartListingSharesTheRowStyling)
{
    ASSERT_TRUE(DMClient2->SelecionaPlano_de_Contas_Crud(SqlFragment(" and ID_EMPRESA = ?", {1}), SqlFragment(" order by CONTA")));
    TfRelPlanoDeContas rel;
    const ReportDocument doc = rel.RLReport().render();
    EXPECT_EQ(TextsOf(doc, "RLDBSinal"), (QStringList{"+", "-", "a"}));
    EXPECT_TRUE(doc.texts().contains("Relação de Plano de Contas - Regime de Caixa"));
    EXPECT_TRUE(doc.pages.front().findControl("RLDBConta")->font.bold());
}

// Budgeted is what falls due in the period, realised what was received or paid in it; a bill
// counts on the account it was paid on; a sale whose payment form is not marked as cash is a
// term sale.
TEST_F(PlanoContasAdm, IncomeStatementPutsDebitsFirstAndComputesBothResults)
{
    DadosDRE();
    f->rgModeloRelatorio->SetItemIndex(1);
    const int antes = previewCount;
    QTest::mouseClick(f->bbVisualizar, Qt::LeftButton);
    ASSERT_EQ(previewCount, antes + 1) << Juntos(dialogs->texts()).toStdString();
    const ReportDocument* doc = &previews.back();
    EXPECT_EQ(TextsOf(*doc, "RLDBDESCRICAO"),
              (QStringList{"ALUGUEL", "Receita Venda a Vista", "Receita Venda a Prazo", "Recebimento de Crediario"}));
    EXPECT_EQ(TextsOf(*doc, "RLDBORCADO"), (QStringList{"380,00", "100,00", "550,00", "350,00"}));
    // A term sale is realised for what the till took outside the store credit (50,00 of the
    // 300,00 sale; nothing of the 250,00 one): the rest is realised as it is received.
    EXPECT_EQ(TextsOf(*doc, "RLDBREALIZADO"), (QStringList{"200,00", "100,00", "50,00", "400,00"}));
    // The percentage is the variation's share of the budgeted: its sign is the variation's, and
    // a cash sale, budgeted as it was realised, varies by nothing (500 / 550 of the term sales).
    EXPECT_EQ(TextsOf(*doc, "RLDBVARIACAO"), (QStringList{"180,00", "0,00", "500,00", "-50,00"}));
    EXPECT_EQ(TextsOf(*doc, "RLDBPERC_VARIACAO"), (QStringList{"47,37", "0,00", "90,91", "-14,29"}));
    EXPECT_EQ(TextsOf(*doc, "rlResultadoOrcado"), QStringList{"Resultado     : 620,00"});
    EXPECT_EQ(TextsOf(*doc, "rlResultadoRealizado"), QStringList{"Resultado     : 350,00"});
    EXPECT_EQ(TextsOf(*doc, "rlPeriodo"), QStringList{"Período de : 01/03/2026 à 31/03/2026 | Empresa: BUFFET ALEGRIA"});

    bool sem = false;
    const QString texto = Simplificado(PdfTexto(*doc, &sem));
    if (sem) GTEST_SKIP() << "pdftotext not installed";
    for (const char* s : {"Demonstrativo de Resultado de Exercicio - DRE Simples", "Receita Venda a Prazo 550,00 50,00 500,00 90,91 +", "% Variação",
                          "Total Orçado", "Total Realizado", "Total Créditos : 1.000,00 Total Créditos : 550,00",
                          "Total Débitos : 380,00 Total Débitos : 200,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
}

TEST_F(PlanoContasAdm, AnEmptyPeriodKeepsTheSalesRowsAndLeavesTheVariationEmpty)
{
    DadosDRE();
    f->dtpInicio->setDate(QDate(2025, 1, 1));
    f->dtpFim->setDate(QDate(2025, 1, 31));
    const ReportDocument* doc = Visualiza(1);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLDBDESCRICAO"), (QStringList{"Receita Venda a Vista", "Receita Venda a Prazo", "Recebimento de Crediario"}));
    EXPECT_EQ(TextsOf(*doc, "RLDBORCADO"), (QStringList{"", "", ""}));
    EXPECT_EQ(TextsOf(*doc, "RLDBPERC_VARIACAO"), (QStringList{"", "", ""}));
    EXPECT_EQ(TextsOf(*doc, "rlResultadoOrcado"), QStringList{"Resultado     : 0,00"});
    EXPECT_FALSE(dialogs->sawText("Erro SQL")) << Juntos(dialogs->texts()).toStdString();
}

TEST_F(PlanoContasAdm, ExportShowsTheChosenModelsDataset)
{
    DadosDRE();
    QString exportado;
    int linhas = -1;
    GradeExportacaoOffice() = [&](QWidget*, TClientDataSet* ds) {
        exportado = ds->Name();
        linhas = ds->RecordCount();
    };
    f->rgModeloRelatorio->SetItemIndex(0);
    f->bbGradeExportacao->click();
    EXPECT_EQ(exportado, "cdsPlanoContasAdm");
    EXPECT_EQ(linhas, 6);
    f->rgModeloRelatorio->SetItemIndex(1);
    f->bbGradeExportacao->click();
    EXPECT_EQ(exportado, "cdsRelDRESimples");
    EXPECT_EQ(linhas, 4);
}

}  // namespace
