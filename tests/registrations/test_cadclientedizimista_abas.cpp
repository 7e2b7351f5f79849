// The history tabs of the general client form through their buttons: the children and the
// receivables panels it shares with the buffet form, the sales and exchange panels with their
// totals, and the reset of the exchange credit with its question, password and audit row.
#include "tests/registrations/ClienteBuffetFixture.h"
#include "tests/support/DocumentosDeTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "data/ConfiguracoesGerais.h"
#include "data/uDMClient.h"
#include "data/events/uDM_Eventos_Client.h"
#include "platform/ClientDataSet.h"
#include "registrations/HistoricoCliente.h"
#include "registrations/HistoricoClienteGeral.h"
#include "registrations/uCadClienteDizimista.h"
#include "shell/base/uFormBaseConsulta.h"
#include "tests/support/DigestoDeTeste.h"

namespace cliente_dizimista_abas {

// The supervisor password the tests queue as an answer; SetUp stores its digest, which is what the
// typed text is held against.
const QString kSenha = QStringLiteral("Hv4!trq");
// The day the clock is fixed to. The tests count their dates from it, so the panels whose period
// starts at today give the same lists on any real day.
const QDate kDia(2026, 6, 10);

// Opens the client form on one history tab, under a fixed clock and a known supervisor password.
// Clients 3 and 4 are there in pairs on purpose: the tests give rows to 3 and put similar rows on
// 4, so a panel that forgets to filter by client shows up in its list or totals.
class AbasClienteDizimista : public ClientesBuffet {
protected:
    void SetUp() override
    {
        ClientesBuffet::SetUp();
        DMClient->bModuloEventos = false;  // the general edition
        Clock::SetFixed(QDateTime(kDia, QTime(14, 30, 0)));
        Exec("update CONFIGURACOES_GERAIS set SENHA_MASTER = '" + korva::test::DigestoDeTeste(kSenha) + "' where ID_EMPRESA = 1");
        // The password was written straight to the table, so the settings of company 1 are loaded
        // again before any form asks for them.
        ConfigGerais::Carrega(1);
        // The search lists the clients with their salesperson's region.
        Exec("INSERT INTO VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) VALUES (1, 1, 1, 'REGIAO')");
        NovoCliente c;
        c.id = 3;
        c.nome = "ANA MARIA SOUZA";
        Cliente(c);
        c.id = 4;
        c.nome = "BRUNO LIMA";
        Cliente(c);
    }
    void TearDown() override
    {
        // A null date-time takes the fixed day off the clock again, so it does not reach tests
        // that run later.
        Clock::SetFixed(QDateTime());
        ClientesBuffet::TearDown();
    }
    // Takes the user's path to a tab: search by exact code, open the record found, then change the
    // page. The record must be open before the tab is chosen, because the tests expect the panel
    // to list that client's rows as soon as it is shown.
    std::unique_ptr<TfCadClienteDizimista> AbreNaAba(int id, int tab, bool alterar = false)
    {
        auto f = Tabelas::Abre<TfCadClienteDizimista>("ac_cliente");
        f->cbxCampos->setCurrentIndex(f->cbxCampos->findText("Código"));
        f->cboxTipoConsulta->setCurrentIndex(tcIgual);
        f->edtPesquisa->setText(QString::number(id));
        f->bbLocalizar->click();
        // Viewing is the default. The test that zeroes the credit passes true, so the record is
        // being edited when the button is clicked.
        if (alterar) f->ac_alterar->trigger();
        else f->ac_visualizar->trigger();
        // A fatal ASSERT cannot be used in a function that returns a value, so a wrong record is
        // reported here and the test goes on.
        EXPECT_EQ(DMClient->cdsCliente->FieldByName("ID").AsInteger(), id) << Mensagens().toStdString();
        f->PaginaExtra->setCurrentIndex(tab);
        // Lets queued events run before the test reads the panel, in case the page change left
        // work for the event loop.
        QApplication::processEvents();
        return f;
    }
    // A receipt ('C' sale, 'T' exchange) with its gross and net totals: the one item of its
    // gross, and the discount that leaves its net.
    void Recibo(int id, int cliente, const QDate& data, const char* tipo, const char* bruto, const char* liquido,
                const char* validado, int empresa = 1)
    {
        // The discount is worked out by the database as gross less net: 100.00 and 90.00 store
        // 10.00. The numbers are filled in one by one, then the five texts in a single arg call,
        // so a text is not searched for further placeholders.
        Exec(QStringLiteral("INSERT INTO CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, "
                            "ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, TIPO_OPERACAO, TOTALBRUTO, DESCONTO, TOTALLIQUIDO, VALIDADO) "
                            "VALUES (%1, %2, %3, 1, 1, 1, '5102', 1, 1, '%4', '10:00:00', '%5', %6, %6 - %7, %7, '%8')")
                 .arg(id).arg(empresa).arg(cliente)
                 .arg(data.toString(Qt::ISODate), QString::fromLatin1(tipo), QString::fromLatin1(bruto), QString::fromLatin1(liquido),
                      QString::fromLatin1(validado)));
        // Runs after the insert, since it works on the document row that must already be there.
        Exec(korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, {id}, empresa));
    }
    // Reads one column in the order of the dataset, trimmed. It leaves the cursor at the end, so a
    // test that needs a certain row afterwards has to move to it. A closed dataset gives an empty
    // list, the same as one without rows.
    static QStringList Coluna(TClientDataSet* ds, const char* campo)
    {
        QStringList l;
        if (!ds->Active()) return l;
        for (ds->First(); !ds->Eof(); ds->Next()) l << ds->FieldByName(campo).AsString().trimmed();
        return l;
    }
    // The order is fixed: count, gross and net of all listed receipts, then the same three for
    // those not closed. The expected lists in the tests follow it.
    static QStringList Totais(const TfCadClienteDizimista::AbaCupons& a)
    {
        return {a.lblQtd->text(), a.lblTotalBruto->text(), a.lblTotalLiquido->text(), a.lblQtdNaoFechados->text(),
                a.lblTotalBrutoNaoFechados->text(), a.lblTotalLiquidoNaoFechados->text()};
    }
};

TEST_F(AbasClienteDizimista, TheChildrenTabIsTheSharedPanelAndItsDeletionIsAudited)
{
    Exec("insert into CLIENTEFILHOS (ID, ID_CLIENTE, ID_EMPRESA, NOME, SEXO) values (70, 3, 1, 'BIA', 'Feminino')");
    Exec("insert into CLIENTEFILHOS (ID, ID_CLIENTE, ID_EMPRESA, NOME, SEXO) values (71, 4, 1, 'OUTRO', 'Masculino')");
    auto f = AbreNaAba(3, TfCadClienteDizimista::tsFilhos);
    ASSERT_TRUE(f->PainelFilhos);
    EXPECT_EQ(Coluna(DMClient2->cdsClienteFilhos, "NOME"), QStringList{"BIA"});
    // The question is answered with yes but no password is queued, so both rows must remain.
    // Agreeing alone does not delete.
    dialogs->answers = {IDYES};  // no password given
    f->PainelFilhos->btnExcluir->click();
    EXPECT_EQ(Count("CLIENTEFILHOS"), 2);
    dialogs->answers = {IDYES};
    dialogs->supervisorPasswords = {kSenha};
    f->PainelFilhos->btnExcluir->click();
    EXPECT_EQ(Count("CLIENTEFILHOS where ID = 70"), 0);
    // The child of client 4 is the one left, so the deletion took the selected row and nothing
    // beside it.
    EXPECT_EQ(Count("CLIENTEFILHOS"), 1);
    const auto log = Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().acao, "D");
    EXPECT_EQ(log.back().tabela, "ClienteFilhos");
}

TEST_F(AbasClienteDizimista, TheReceivablesTabShowsTheClientsViewsWithoutTheLotFilter)
{
    Receber(500, 3, kDia, "100.00");
    // Fully paid, 300 of 300, and thirty days older than receivable 500. It is absent from the
    // first view and appears, ahead of 500, once everything is shown.
    Receber(501, 3, kDia.addDays(-30), "300.00", "300");
    Receber(502, 4, kDia, "70.00");
    Receber(503, 3, kDia, "999.00", "0", 2);  // another company's
    auto f = AbreNaAba(3, TfCadClienteDizimista::tsContasReceber);
    TPainelReceberCliente& p = *f->PainelReceber;
    EXPECT_EQ(Coluna(DMClient2->cdsLancamento_A_Receber, "ID"), QStringList{"500"});
    // Receivable 500 alone makes the total of 100,00; the paid 300 is neither in the debt nor in
    // the amount paid until the view is widened.
    EXPECT_EQ(p.lblTotais->text(), "Valor Total da Divida : R$ 100,00           Total Pago :R$ 0,00");
    p.btnMostrarTudo->click();
    EXPECT_EQ(Coluna(DMClient2->cdsLancamento_A_Receber, "ID"), (QStringList{"501", "500"}));
    // The lot filter belongs to the lots edition.
    EXPECT_TRUE(p.edtFiltroLote->isHidden());
    EXPECT_TRUE(f->LoteControles->isHidden());
}

TEST_F(AbasClienteDizimista, TheSalesAndExchangePanelsTotalTheListedReceiptsAndTheNotClosedOnes)
{
    Recibo(10, 3, kDia, "C", "100.00", "90.00", "S");
    Recibo(11, 3, kDia.addDays(-2), "C", "50.50", "50.00", "N");
    Recibo(12, 3, kDia.addDays(-40), "C", "700.00", "700.00", "N");  // before the period
    Recibo(13, 4, kDia, "C", "300.00", "300.00", "N");               // another client
    Recibo(14, 3, kDia, "C", "400.00", "400.00", "N", 2);            // another company
    Recibo(15, 3, kDia, "T", "20.00", "20.00", "N");                 // an exchange
    Exec("INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, DATA_ALT, TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) "
         "VALUES (1, 1, 'DINHEIRO', 1, CURRENT_TIMESTAMP, 'N', 0)");
    // Opens on the first tab, because the sales list is filled when its own tab is shown and the
    // start of the period has to be set before that.
    auto f = AbreNaAba(3, TfCadClienteDizimista::tsCadastro);
    f->Vendas.dtpInicio->setDate(kDia.addDays(-10));
    f->PaginaExtra->setCurrentIndex(TfCadClienteDizimista::tsCupomVenda);
    EXPECT_EQ(Coluna(DMClient->cdsCupomRel, "IDCUPOM"), (QStringList{"10", "11"})) << Mensagens().toStdString();
    // Receipts 10 and 11 make 100,00 + 50,50 = 150,50 gross and 90,00 + 50,00 = 140,00 net.
    // Receipt 11 alone is not validated, so it gives the last three values.
    const QStringList vendas{"2", "R$ 150,50", "R$ 140,00", "1", "R$ 50,50", "R$ 50,00"};
    EXPECT_EQ(Totais(f->Vendas), vendas);
    EXPECT_EQ(Totais(f->Trocas), vendas);  // both panels show the last list

    // The exchanges tab lists the exchanges of its own period.
    f->PaginaExtra->setCurrentIndex(TfCadClienteDizimista::tsTrocas);
    EXPECT_EQ(Coluna(DMClient->cdsCupomRel, "IDCUPOM"), QStringList{"15"});
    // Receipt 15 is the only exchange of the client and is not validated, so it fills both halves
    // of the totals with the same values.
    EXPECT_EQ(Totais(f->Trocas), (QStringList{"1", "R$ 20,00", "R$ 20,00", "1", "R$ 20,00", "R$ 20,00"}));
    // Filtering an empty period empties the list and the totals.
    f->Trocas.dtpInicio->setDate(kDia.addDays(1));
    f->Trocas.dtpFim->setDate(kDia.addDays(1));
    f->Trocas.btnFiltrar->click();
    EXPECT_TRUE(Coluna(DMClient->cdsCupomRel, "IDCUPOM").isEmpty());
    // The totals are read from the sales panel although the filter was clicked on the exchanges:
    // both panels have their labels rewritten from the one shared list.
    EXPECT_EQ(Totais(f->Vendas), (QStringList{"0", "R$ 0,00", "R$ 0,00", "0", "R$ 0,00", "R$ 0,00"}));
    dialogs->clear();
    f->Trocas.btnRelatorio->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nNenhum registro a ser visualizado.");
}

// The sales tab's summary: the payment block covers the receipts the tab lists (its period,
// sales only), as its totals do.
TEST_F(AbasClienteDizimista, TheSalesSummarysPaymentBlockCoversTheListedReceiptsOnly)
{
    Recibo(10, 3, kDia, "C", "90.00", "90.00", "S");
    Recibo(11, 3, kDia.addDays(-2), "C", "50.00", "50.00", "S");
    Recibo(12, 3, kDia.addDays(-40), "C", "700.00", "700.00", "S");  // before the period
    Recibo(15, 3, kDia, "T", "20.00", "20.00", "S");                 // an exchange
    // The payment type may already be in the database, so the row is updated or inserted; a plain
    // insert would fail on a duplicate key.
    Exec("UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO) VALUES (1, 'DINHEIRO') MATCHING (ID)");
    int linha = 0;
    // Each receipt is paid in full by one payment of the same type, so the payment block must come
    // to the same amount as the net total of the receipts it covers.
    for (const auto& [cupom, valor] : {std::pair{10, "90"}, {11, "50"}, {12, "700"}, {15, "20"}})
        Exec(QStringLiteral("INSERT INTO CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) VALUES (%1, %2, 1, 1, %3)")
                 .arg(++linha).arg(cupom).arg(QString::fromLatin1(valor)));
    auto f = AbreNaAba(3, TfCadClienteDizimista::tsCadastro);
    f->Vendas.dtpInicio->setDate(kDia.addDays(-10));
    f->PaginaExtra->setCurrentIndex(TfCadClienteDizimista::tsCupomVenda);
    ASSERT_EQ(Coluna(DMClient->cdsCupomRel, "IDCUPOM"), (QStringList{"10", "11"})) << Mensagens().toStdString();
    // The capture is switched on before the button is clicked, so the report lands in docs, where
    // its items can be read.
    CapturaRelatorios();
    f->Vendas.btnRelatorio->click();
    ASSERT_EQ(docs.size(), 1u) << Mensagens().toStdString();
    QStringList valores;
    for (const ReportItem* it : docs[0].itemsOf("RLMemoValor")) valores << it->text.trimmed();
    // The first value item is skipped and the rest must be the payment line alone: 90 + 50 = 140.
    // Ignoring the period would add 700 and give 840; letting the exchange in would add 20 and
    // give 160.
    EXPECT_EQ(valores.mid(1), QStringList{"R$ 140,00"});
}

TEST_F(AbasClienteDizimista, ZeroingTheCreditAsksWantsThePasswordAndAuditsInOneTransaction)
{
    Exec("insert into CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, VALOR_HAVER, VALOR_HAVER_USADO) values (3, 1, 80, 30)");
    // Client 4 has a credit of its own, which must still be 10 after client 3's is zeroed.
    Exec("insert into CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, VALOR_HAVER, VALOR_HAVER_USADO) values (4, 1, 10, 0)");
    auto f = AbreNaAba(3, TfCadClienteDizimista::tsDadosAdicionais, true);
    EXPECT_EQ(f->lblValorHaver->text(), "80,00");
    EXPECT_EQ(f->lblValorHaverUsado->text(), "30,00");
    // The balance is what was granted less what was used: 80,00 - 30,00 = 50,00. The same figure
    // is written to the audit row later.
    EXPECT_EQ(f->lblSaldoHaver->text(), "50,00");
    const auto antes = Log().size();
    // Two refused attempts in a row: first the question is answered with no, then with yes but
    // without a password. Neither may change the credit or add to the log.
    dialogs->answers = {IDNO};
    f->btnZerarHaver->click();
    dialogs->answers = {IDYES};  // no password given
    f->btnZerarHaver->click();
    EXPECT_EQ(Count("CLIENTE_TROCA_HAVER where VALOR_HAVER = 0"), 0);
    EXPECT_EQ(Log().size(), antes);

    dialogs->clear();
    dialogs->answers = {IDYES};
    dialogs->supervisorPasswords = {kSenha};
    f->btnZerarHaver->click();
    // The used amount goes to zero together with the granted one. Zeroing the 80 alone would leave
    // a balance of 30 below zero.
    EXPECT_EQ(Count("CLIENTE_TROCA_HAVER where ID_CLIENTE = 3 and VALOR_HAVER = 0 and VALOR_HAVER_USADO = 0"), 1);
    EXPECT_EQ(Count("CLIENTE_TROCA_HAVER where ID_CLIENTE = 4 and VALOR_HAVER = 10"), 1);
    const auto log = Log();
    // Exactly one more row than before the two refused attempts; the balance given up is kept in
    // it, as the credit table no longer holds the figure.
    ASSERT_EQ(log.size(), antes + 1);
    EXPECT_EQ(log.back().acao, "D");
    EXPECT_EQ(log.back().tabela, "Cliente Troca Haver");
    EXPECT_EQ(log.back().campos, "ID_CLIENTE=3 | ID_EMPRESA=1 | SALDO=50,00");
    EXPECT_EQ(f->lblSaldoHaver->text(), "0,00");
    EXPECT_EQ(dialogs->lastText(), "Atenção... O Haver foi zerado com sucesso !!!");
}

// The credit shown is the one of the client on screen: a new client being included shows none,
// not the credit of the client still selected in the search list.
TEST_F(AbasClienteDizimista, ANewClientShowsNoExchangeCreditOfTheListedOne)
{
    Exec("insert into CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, VALOR_HAVER, VALOR_HAVER_USADO) values (3, 1, 80, 30)");
    auto f = AbreNaAba(3, TfCadClienteDizimista::tsDadosAdicionais);
    // Checked before the include, so the zeros read afterwards are known to have replaced real
    // figures and not labels that were empty all along.
    ASSERT_EQ(f->lblSaldoHaver->text(), "50,00");
    f->ac_incluir->trigger();
    // The include may leave another page in front, so the tab is chosen again, and the credit is
    // read for the new record.
    f->PaginaExtra->setCurrentIndex(TfCadClienteDizimista::tsDadosAdicionais);
    QApplication::processEvents();
    EXPECT_EQ((QStringList{f->lblValorHaver->text(), f->lblValorHaverUsado->text(), f->lblSaldoHaver->text()}),
              (QStringList{"0,00", "0,00", "0,00"}));
}

TEST_F(AbasClienteDizimista, TheServiceOrderSummaryCoversThisClientsListedOrdersAndTheirDates)
{
    Exec("INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, DATA_ALT, TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) "
         "VALUES (1, 1, 'DINHEIRO', 1, CURRENT_TIMESTAMP, 'N', 0)");
    // Inserts an order with one item at its gross value. The net total is not given here; it is
    // filled in by the totals statement that runs after the three orders exist.
    auto os = [this](int id, int cliente, const QDate& data, const char* bruto, const char* desconto, const char* validado) {
        Exec(QStringLiteral("INSERT INTO ORDEMSERVICO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_VENDEDOR, ID_CFOP, ID_USUARIO, "
                            "DATA, HORA, TOTALBRUTO, DESCONTO, VALIDADO) VALUES (%1, 1, %2, 1, 1, '5102', 1, '%3', '10:00:00', %4, "
                            "%5, '%6')")
                 .arg(id).arg(cliente)
                 .arg(data.toString(Qt::ISODate), QString::fromLatin1(bruto), QString::fromLatin1(desconto), QString::fromLatin1(validado)));
        Exec(QStringLiteral("INSERT INTO ORDEMSERVICOITEM (ID, IDOS, ID_EMPRESA, ID_PRODUTO, VALORTOTAL) VALUES (1, %1, 1, 1, %2)")
                 .arg(id).arg(QString::fromLatin1(bruto)));
    };
    os(20, 3, kDia.addDays(-5), "100.00", "10.00", "S");
    os(21, 3, kDia.addDays(-1), "50.00", "0", "N");
    os(22, 4, kDia, "999.00", "0", "N");  // another client's order of today
    Exec(korva::test::TotaisDoDocumento(korva::test::Documento::OrdemServico));
    auto f = AbreNaAba(3, TfCadClienteDizimista::tsOrdemServico);
    TPainelOrdensServicoCliente& p = *f->PainelOrdensServico;
    QStringList listadas = Coluna(DMClient2->cdsOrdemServicoRel, "ID");
    // The test cares which orders are listed, not in what sequence, so the numbers are sorted
    // before they are compared.
    listadas.sort();
    EXPECT_EQ(listadas, (QStringList{"20", "21"})) << Mensagens().toStdString();
    // Orders 20 and 21 make 150,00 gross and 90,00 + 50,00 = 140,00 net. Order 21 is the one not
    // validated, and it has no discount, so its gross and net are the same.
    EXPECT_EQ((QStringList{p.lblQtd->text(), p.lblTotalBruto->text(), p.lblTotalLiquido->text(), p.lblQtdNaoFechados->text(),
                           p.lblTotalBrutoNaoFechados->text(), p.lblTotalLiquidoNaoFechados->text()}),
              (QStringList{"2", "R$ 150,00", "R$ 140,00", "1", "R$ 50,00", "R$ 50,00"}));
    CapturaRelatorios();
    p.btnRelatorio->click();
    ASSERT_EQ(docs.size(), 1u) << Mensagens().toStdString();
    const QStringList t = docs[0].texts();
    // The dates printed are those of the first and last listed orders, five days and one day
    // before the fixed day, not the limits of the filter.
    EXPECT_TRUE(t.contains("Período da OS : 05/06/2026 à 09/06/2026")) << t.join("|").toStdString();
    // The payment form's name is filled up with dots to a fixed width: 8 letters and 27 dots make
    // 35 characters.
    EXPECT_TRUE(t.contains("DINHEIRO" + QString(27, '.'))) << t.join("|").toStdString();
    // Only this client's orders, at what they came to (100 less the discount of 10, and 50),
    // as the listed net total.
    EXPECT_TRUE(t.contains(QString("R$ 140,00").rightJustified(18, ' '))) << t.join("|").toStdString();
    EXPECT_FALSE(t.join("|").contains("999,00"));
}

TEST_F(AbasClienteDizimista, TheTreatmentTotalsCoverEveryItemOfTheListedTreatments)
{
    Exec("INSERT INTO CL_ESPECIALIDADES (ID, DESCRICAO, ATIVO) VALUES (1, 'ODONTOLOGIA', 'S')");
    Exec("INSERT INTO CL_PROFISSIONAIS (ID, ID_EMPRESA, ID_ESPECIALIDADE, NOME, ATIVO) VALUES (1, 1, 1, 'DRA. LUZ', 'S')");
    Exec("UPDATE OR INSERT INTO CL_GRUPO_PROCEDIMENTO (ID, DESCRICAO, ATIVO) VALUES (1, 'GERAL', 'S') MATCHING (ID)");
    Exec("INSERT INTO CL_PROCEDIMENTO (ID, ID_EMPRESA, DESCRICAO, ATIVO, ID_GRUPO_PROCEDIMENTO) VALUES (1, 1, 'LIMPEZA', 'S', 1)");
    Exec("INSERT INTO CL_CONVENIO (ID, ID_EMPRESA, DESCRICAO, ATIVO) VALUES (1, 1, 'PARTICULAR', 'S')");
    Exec("INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, DATA_ALT, TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) "
         "VALUES (1, 1, 'DINHEIRO', 1, CURRENT_TIMESTAMP, 'N', 0)");
    // Adds a treatment and its items, given as pairs of value and discount. The item number starts
    // again at 1 for each treatment, so items are told apart by treatment and number together.
    auto tratamento = [this](int id, int cliente, const QDate& data, std::vector<std::pair<const char*, const char*>> itens) {
        Exec(QStringLiteral("INSERT INTO CL_TRATAMENTOS (ID, ID_EMPRESA, ID_CLIENTE, ID_PROFISSIONAL, DATA, HORA, ID_CONVENIO, "
                            "ID_FORMAPAGAMENTO) VALUES (%1, 1, %2, 1, '%3', '09:00:00', 1, 1)")
                 .arg(id).arg(cliente).arg(data.toString(Qt::ISODate)));
        int n = 0;
        for (const auto& [valor, desconto] : itens)
            Exec(QStringLiteral("INSERT INTO CL_TRATAMENTOITEM (ID, ID_TRATAMENTO, ID_EMPRESA, ID_PROCEDIMENTO, VALOR, VALOR_DESCONTO) "
                                "VALUES (%1, %2, 1, 1, %3, %4)")
                     .arg(++n).arg(id).arg(QString::fromLatin1(valor), QString::fromLatin1(desconto)));
    };
    // The one treatment with two items. If a single item were counted for each treatment, the
    // gross total would lose this 50,00.
    tratamento(30, 3, kDia, {{"100.00", "10.00"}, {"50.00", "0"}});
    tratamento(31, 3, kDia, {{"80.00", "5.00"}});
    tratamento(32, 3, kDia.addDays(-3), {{"500.00", "0"}});  // before the period
    tratamento(33, 4, kDia, {{"700.00", "0"}});              // another client
    auto f = AbreNaAba(3, TfCadClienteDizimista::tsTratamentos);
    TPainelTratamentosCliente& p = *f->PainelTratamentos;
    EXPECT_EQ(p.dtpInicio->date(), kDia);
    EXPECT_EQ(p.lblQtd->text(), "2") << Mensagens().toStdString();
    // 100 + 50 + 80 = 230 gross, and the discounts of 10 and 5 bring the net to 215, while the
    // count is of treatments: two, not three items.
    EXPECT_EQ(p.lblTotalBruto->text(), "230,00");
    EXPECT_EQ(p.lblTotalLiquido->text(), "215,00");
    p.dtpInicio->setDate(kDia.addDays(-10));
    p.btnFiltrar->click();
    EXPECT_EQ(p.lblQtd->text(), "3");
    // Starting the period ten days back brings in treatment 32 with its 500,00, so 230,00 becomes
    // 730,00. The treatment of client 4 still stays out.
    EXPECT_EQ(p.lblTotalBruto->text(), "730,00");
}

TEST_F(AbasClienteDizimista, ACompanysFirstRecordNumberIsOneAndTheNextFollowsItsHighest)
{
    Exec("INSERT INTO CL_ESPECIALIDADES (ID, DESCRICAO, ATIVO) VALUES (1, 'ORTODONTIA', 'S')");
    Exec("INSERT INTO CL_ESPECIALIDADES (ID, DESCRICAO, ATIVO) VALUES (2, 'CLINICO GERAL', 'S')");
    Exec("INSERT INTO CL_ESPECIALIDADES (ID, DESCRICAO, ATIVO) VALUES (3, 'INATIVA', 'N')");
    auto f = AbreNaAba(3, TfCadClienteDizimista::tsProntuario);
    TPainelProntuarioCliente& p = *f->PainelProntuario;
    EXPECT_EQ(p.cbxEspecialidade->count(), 2) << "the active specialties";
    // The specialties are listed by description, so the one with ID 2 comes first. Index 1, chosen
    // further down, is therefore ID 1, which the count after the save confirms.
    EXPECT_EQ(p.cbxEspecialidade->itemText(0), "CLINICO GERAL");
    p.btnAlterar->click();
    EXPECT_EQ(dialogs->lastText(), "Não existe nenhum registro para ser alterado!");
    p.btnInserir->click();
    // The company has no record number yet, so the first one proposed is 1. While it is being
    // entered, saving is open and a further insert is not.
    EXPECT_EQ(p.edtNumero->text(), "1");
    EXPECT_TRUE(p.btnSalvar->isEnabled());
    EXPECT_FALSE(p.btnInserir->isEnabled());
    p.btnSalvar->click();
    EXPECT_EQ(dialogs->lastText(), "Por favor selecione a especialidade!");
    p.cbxEspecialidade->setCurrentIndex(1);
    // The specialty is now chosen and the number emptied, so the second check is the one that
    // answers. The specialty is asked for first, as the refusal before this showed.
    p.edtNumero->clear();
    p.btnSalvar->click();
    EXPECT_EQ(dialogs->lastText(), "Número do Prontuário não pode ser nulo!");
    p.edtNumero->setText("1");
    p.btnSalvar->click();
    EXPECT_EQ(dialogs->lastText(), "Número do Prontuário salvo com sucesso!");
    EXPECT_EQ(Count("CL_CLIENTE_NUM_PRONTUARIO where ID_CLIENTE = 3 and ID_EMPRESA = 1 and ID_ESPECIALIDADE = 1 and NUMERO = 1"), 1);
    CapturaRelatorios();
    p.btnImprimir->click();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_TRUE(docs[0].texts().contains("ANA MARIA SOUZA")) << docs[0].texts().join("|").toStdString();
    EXPECT_TRUE(docs[0].texts().contains("Número do Prontuário"));
    // The next one follows the company's highest number.
    Exec("INSERT INTO CL_CLIENTE_NUM_PRONTUARIO (ID_CLIENTE, ID_EMPRESA, ID_ESPECIALIDADE, NUMERO) VALUES (4, 1, 1, 7)");
    p.btnInserir->click();
    // The highest number of the company is 7 and belongs to client 4, so 8 is proposed to client
    // 3, whose own number is 1. Counting for the client alone would give 2.
    EXPECT_EQ(p.edtNumero->text(), "8");
    p.btnCancelar->click();
    // The entry was cancelled just before, so the deletion meets the saved number. Answering no
    // leaves it; answering yes removes it without a password being queued.
    dialogs->answers = {IDNO};
    p.btnExcluir->click();
    EXPECT_EQ(Count("CL_CLIENTE_NUM_PRONTUARIO where ID_CLIENTE = 3"), 1);
    dialogs->answers = {IDYES};
    p.btnExcluir->click();
    EXPECT_EQ(Count("CL_CLIENTE_NUM_PRONTUARIO where ID_CLIENTE = 3"), 0);
    EXPECT_EQ(Count("CL_CLIENTE_NUM_PRONTUARIO"), 1);
}

TEST_F(AbasClienteDizimista, TheLoyaltyTabSumsTheProgrammesMovementsOfTheClientsDocument)
{
    Exec("UPDATE CLIENTE SET CPF = '123.456.789-09' WHERE ID = 3");
    Exec("INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, DATA_ALT, TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) "
         "VALUES (1, 1, 'DINHEIRO', 1, CURRENT_TIMESTAMP, 'N', 0)");
    Exec("INSERT INTO FIDELIDADE (ID, ID_EMPRESA, DESCRICAO, STATUS, DATA_ALT, ID_FORMAPAGTO) VALUES (1, 1, 'PONTOS', 'A', CURRENT_DATE, 1)");
    Exec("INSERT INTO FIDELIDADE (ID, ID_EMPRESA, DESCRICAO, STATUS, DATA_ALT, ID_FORMAPAGTO) VALUES (2, 1, 'OUTRO', 'A', CURRENT_DATE, 1)");
    // Adds a receipt and the loyalty movement that belongs to it. The receipt is needed because
    // its cancellation mark decides whether the movement counts.
    auto movimento = [this](int cupom, int programa, const char* documento, const char* credito, const char* debito) {
        Recibo(cupom, 3, kDia, "C", "10.00", "10.00", "S");
        Exec(QStringLiteral("INSERT INTO FIDELIDADE_CUPOM (ID_CUPOM, ID_EMPRESA, ID_FIDELIDADE, DATA, CPF_CNPJ, CREDITO, DEBITO) "
                            "VALUES (%1, 1, %2, '%3', '%4', %5, %6)")
                 .arg(cupom).arg(programa)
                 .arg(kDia.toString(Qt::ISODate), QString::fromLatin1(documento), QString::fromLatin1(credito), QString::fromLatin1(debito)));
    };
    movimento(10, 1, "123.456.789-09", "50", "0");
    movimento(11, 1, "123.456.789-09", "0", "20");
    movimento(12, 2, "123.456.789-09", "99", "0");   // another programme
    movimento(13, 1, "123.456.789-09", "1000", "0"); // cancelled at the point of sale
    // The cancellation is marked on the receipt and not on the movement, so the list has to look
    // at both. Counted by mistake, its 1000 would turn the balance of 30 into 1030.
    Exec("UPDATE CUPOMFISCAL SET PDV_CANCELADO = 'S' WHERE IDCUPOM = 13");
    movimento(14, 1, "999.999.999-99", "70", "0");   // another document
    auto f = AbreNaAba(3, TfCadClienteDizimista::tsFidelidade);
    TPainelFidelidadeCliente& p = *f->PainelFidelidade;
    ASSERT_EQ(p.cbxPrograma->count(), 2);
    // The programme is chosen before filtering, because the client also has a credit of 99 in the
    // other one, which must not enter these totals.
    p.cbxPrograma->setCurrentIndex(p.cbxPrograma->findText("PONTOS"));
    p.btnFiltrar->click();
    EXPECT_EQ(Coluna(DMClient2->cdsFidelidade_Cupom, "ID_CUPOM"), (QStringList{"10", "11"})) << Mensagens().toStdString();
    // Movement 10 gives 50,00 of credit and movement 11 takes 20,00, which leaves 30,00.
    EXPECT_EQ((QStringList{p.lblTotalCredito->text(), p.lblTotalDebito->text(), p.lblSaldo->text()}),
              (QStringList{"50,00", "20,00", "30,00"}));
}

TEST_F(AbasClienteDizimista, TheOrdersTabListsTheClientsEventSalesOfThePeriodOnShowAndFilter)
{
    // The event date and the sale date are given the same value, so these rows do not tell which
    // of the two the period is applied to.
    auto venda = [this](int id, int empresa, int cliente, const char* evento) {
        Exec(QStringLiteral("INSERT INTO EVENTOS_VENDAS (ID, ID_EMPRESA, ID_TEMA, ID_CLIENTE, ID_LOCAL_SALAO, ID_TIPO_EVENTO, ID_PACOTES, "
                            "ID_AGENDAMENTO, ID_USUARIO, ID_ICMS, ID_CFOP, DATA_EVENTO, DATA, HORA, QTD_CONVIDADO_ADULTO, "
                            "QTD_CONVIDADO_CRIANCA, QTD_PESSOAS_ADICIONAL, CUSTO_GARCAO, STATUS_VENDA, TOTALBRUTO, TOTALLIQUIDO, "
                            "VALIDADO, CUSTO_DO_PACOTE, COMISSAO) VALUES (%1, %2, 1, %3, 1, 1, 0, 0, 1, 0, '5102', '%4', '%4', "
                            "'10:00:00', 10, 5, 0, 0, 'A', 100, 100, 'S', 'N', 10)")
                 .arg(id).arg(empresa).arg(cliente).arg(QString::fromLatin1(evento)));
    };
    venda(11, 1, 3, "2026-06-10");
    venda(12, 1, 3, "2026-03-02");
    venda(13, 1, 4, "2026-06-10");  // another client
    venda(14, 2, 3, "2026-06-10");  // another company
    auto f = AbreNaAba(3, TfCadClienteDizimista::tsPedidos);
    // The list lives in the shared events module and not in the panel, so it is read there after
    // the tab is shown.
    TClientDataSet* ds = EventosClient().cdsEVENTOS_VENDAS_Rel;
    // Showing the tab lists the period, which starts at today.
    EXPECT_EQ(Coluna(ds, "ID"), QStringList({"11"}));
    EXPECT_EQ(Coluna(ds, "NOMEDIZIMISTA"), QStringList({"ANA MARIA SOUZA"}));
    EXPECT_EQ(ds->FieldByName("NOMEUSUARIO").DisplayLabel(), "Usuário que Vendeu");
    EXPECT_EQ(ds->FieldByName("TAXAACRESCIMO").DisplayLabel(), "% Acréscimo");
    // The start moves back to January while the end stays as it was, which brings in the sale of
    // March. It comes before the one of June: the list runs from the oldest event to the newest.
    f->PainelPedidos->dtpInicio->setDate(QDate(2026, 1, 1));
    dialogs->clear();
    f->PainelPedidos->btnFiltrar->click();
    EXPECT_EQ(Coluna(ds, "ID"), QStringList({"12", "11"}));
    // A filter that finds rows stays silent. The message was cleared before the click, so any text
    // here would come from this filter; the empty year 2025 below does bring one.
    EXPECT_TRUE(dialogs->lastText().isEmpty()) << dialogs->lastText().toStdString();
    f->PainelPedidos->dtpInicio->setDate(QDate(2025, 1, 1));
    f->PainelPedidos->dtpFim->setDate(QDate(2025, 12, 31));
    f->PainelPedidos->btnFiltrar->click();
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro foi localizado.");
}

}  // namespace cliente_dizimista_abas
