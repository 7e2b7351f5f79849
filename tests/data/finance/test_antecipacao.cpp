// Anticipation batches and bank titles: the interest of a title, the consultations and
// their periods, the day's summary, the bank-slip state of an instalment, the bank
// account's counters and the batch written all or nothing.
#include "tests/data/finance/TitulosFixture.h"

#include "data/Transacao.h"

using namespace titulos_fixture;

namespace {

// The batches here are written through the data module's steps, which write a batch's items only;
// the program's save (AntecipacaoReceber::Grava) marks the titles in the same transaction, and so
// does each test after the step.
class Antecipacao : public ::testing::Test, public TitulosBase {
protected:
    void SetUp() override { Prepara(TestDatabase::Where::Embedded); }
    void TearDown() override { Encerra(); }

    // Writes only the batch's own row. The quantity is fixed at 4 whatever the test attaches, so
    // the sending cost is 2.50 x 4 = 10.00. The interest total starts at 0 and is left for the
    // step under test to fill. A null envio stands for a batch without a sending date, although
    // REMESSA_ENVIADA is 'S' either way.
    int lote(const QVariant& envio, const QVariant& marcado = QDateTime(QDate(2026, 5, 2), QTime(9, 0)))
    {
        const int id = DMServer->GenID("LANCAMENTO_ANTECIPACAO");
        exec("insert into LANCAMENTO_ANTECIPACAO (ID, ID_BANCO_CONTA, ID_EMPRESA, ID_USUARIO, DATA_MARCADO_ANTECIPADO, "
             "REMESSA_ENVIADA, DATA_ENVIO, TAXA_JUROS, VALOR_EMISSAO_TITULO, QUANTIDADE_TITULOS, TOTAL_TITULOS, "
             "TOTAL_TITULOS_JUROS) values (?, ?, 1, 1, ?, 'S', ?, 3, 2.50, 4, 1000, 0)",
             {id, kConta, marcado, envio});
        return id;
    }
};

// An instalment still owing its other charges and collection fees (a renegotiated one whose
// 100,00 was paid, 10,00 + 20,00 left) shows those 30,00 as its balance among the titles of
// an anticipation: the balance a batch sends to the bank.
TEST_F(Antecipacao, ATitleOwesItsOtherChargesAndCollectionFees)
{
    // The payment below refers to payment type 1 and to cash and cash movement 0. "Update or
    // insert" makes these rows exist whether or not the database already has them.
    exec("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) values (1, 'DINHEIRO', 'S') matching (ID)");
    exec("update or insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA) values (0, 1, 1, '2000-01-01', 'T') "
         "matching (ID, ID_EMPRESA)");
    exec("update or insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO) "
         "values (0, 1, 0, 0, 'Não Movimenta Caixa') matching (ID, ID_EMPRESA)");
    const int id = receber({});
    exec("update LANCAMENTO_A_RECEBER set ENCARGO_OUTROS = 10, ENCARGO_HONORARIOS = 20 where ID = ?", {id});
    // The whole 100.00 goes to the principal and nothing to the charges, so the 10.00 and 20.00
    // are what remains open.
    exec("insert into LANCAMENTO_A_RECEBER_PG (ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, "
         "ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR, VALOR_JUROS, VALOR_DESCONTO, VALOR_MULTA, VALOR_OUTROS, "
         "VALOR_HONORARIOS) values (?, 1, 1, 1, 1, 0, 0, '2026-05-20', 100, 0, 0, 0, 0, 0)",
         {id});
    // The payment was inserted by plain SQL, so the title's totals are recalculated before the
    // consultation reads them.
    ASSERT_TRUE(DMClient2->RecalcularTotaisLancamento_A_Receber(id));

    ASSERT_TRUE(DMClient2->SelecionarLancamento_A_Receber_ANT(SqlFragment(" and LANCAMENTO_A_RECEBER.ID = ?", {id}),
                                                              SqlFragment(" order by LANCAMENTO_A_RECEBER.DT_VENCIMENTO")));
    TClientDataSet& ds = *DMClient2->cdsConsulta_A_Receber_ANT;
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), id);
    // 100 + 10 + 20 = 130 to pay. Less the 100 paid, 30 is left, so the title does not count as
    // settled.
    EXPECT_EQ(ds.FieldByName("xTotalAPagar").AsMoney(), Money(130));
    EXPECT_EQ(ds.FieldByName("xSaldoAPagar").AsMoney(), Money(30));
    EXPECT_EQ(ds.FieldByName("xSaldado").AsString(), "Não");
}

// Two titles of 1,000.00 differ in their batch: one was sent, the other has no sending date. At 3
// % a month the first owes 1,000.00 x 3 % x 45 / 30 = 45.00. The test passes that amount in, and
// the consultation must show the stored figure.
TEST_F(Antecipacao, TitleInterestSpreadsTheMonthlyRateOverThirtyDays)
{
    Receber r;
    r.valor = "1000.00";
    r.vencimento = QDate(2026, 6, 15);
    const int comEnvio = receber(r);
    // Only the instalment number changes, which gives the sort by PARCELA a fixed order: the sent
    // title first.
    r.parcela = 2;
    const int semEnvio = receber(r);
    const int enviado = lote(QDateTime(QDate(2026, 5, 1), QTime(16, 30)));  // 45 calendar days before the due date
    const int naoEnviado = lote(QVariant(QMetaType::fromType<QDateTime>()));
    ASSERT_TRUE(DMClient2->GravarLancamentosAntecipados(comEnvio, enviado, "0", Money(45), Money(1000)));
    ASSERT_TRUE(DMClient2->GravarLancamentosAntecipados(semEnvio, naoEnviado, "0", Money(), Money(1000)));
    exec(korva::test::MarcaAntecipadas());

    ASSERT_TRUE(DMClient2->SelecionarLancamento_A_Receber_ANT(
        SqlFragment(" and LANCAMENTO_A_RECEBER.ID_CLIENTE = ?", {kCliente}), " order by LANCAMENTO_A_RECEBER.PARCELA"));
    TClientDataSet& ds = *DMClient2->cdsConsulta_A_Receber_ANT;
    ASSERT_EQ(ds.RecordCount(), 2);
    ds.First();
    // The batch left at 16:30, yet the days are counted from date to date: 1 May to 15 June is 45,
    // not 44.
    EXPECT_EQ(ds.FieldByName("xDias").AsInteger(), 45);
    EXPECT_EQ(ds.FieldByName("xJurosIndividual").AsMoney(), Money(45));  // what the batch stored for it
    EXPECT_EQ(ds.FieldByName("xCustoEnvio").AsMoney(), Money(10));  // 2.50 x 4 titles
    EXPECT_EQ(ds.FieldByName("xRemessa_Enviada").AsString(), "Sim");
    // The second title changed only its number, so the total of instalments is still the default
    // 1.
    EXPECT_EQ(ds.FieldByName("xParcelaDe").AsString(), "1/1");
    EXPECT_EQ(ds.FieldByName("BANCONOME").AsString(), "BANCO TESTE");
    // ID is the title's own, so the batch's ID is read under the name ID_1.
    EXPECT_EQ(ds.FieldByName("ID_1").AsInteger(), enviado);
    ds.Next();
    // Zero was stored for the title without a sending date, and zero is shown rather than an
    // amount worked out from the due date.
    EXPECT_EQ(ds.FieldByName("xJurosIndividual").AsMoney(), Money());
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

// The printed batch adds up: each row shows the interest the batch stored for its title (on the
// open balance, whole days), so the rows sum to the batch's total.
TEST_F(Antecipacao, TheRowsOfABatchAddUpToItsStoredInterest)
{
    const QDateTime envio(QDate(2026, 5, 1), QTime(10, 0));
    Receber r;
    r.valor = "1000.00";
    // Due 16 days after sending: 1,000.00 x 3 % x 16 / 30 = 16.00.
    r.vencimento = envio.date().addDays(16);
    const int a = receber(r);
    r.parcela = 2;
    r.valor = "500.00";
    r.vencimento = envio.date().addDays(30);
    const int b = receber(r);
    // Of the 500.00, 200.00 is already paid. Interest runs on the open 300.00 only: 300.00 x 3 % x
    // 30 / 30 = 9.00. On the full value it would be 15.00.
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 200 where ID = ?", {b});
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {b}));
    const int id = lote(envio);
    QList<TDMClient2::TituloAntecipado> titulos;
    titulos.append({a, "0", Money::parse("16.00"), Money(1000)});  // 16 days on 1,000.00 at 3 %
    titulos.append({b, "0", Money::parse("9.00"), Money(300)});    // 30 days on the open 300.00
    // One call writes the items and also the batch's interest total, which was inserted as 0 and
    // is checked at the end.
    ASSERT_TRUE(DMClient2->GravarTitulosAntecipacao(id, titulos));
    exec(korva::test::MarcaAntecipadas());

    ASSERT_TRUE(DMClient2->SelecionarLancamento_A_Receber_ANT(
        SqlFragment(" and LANCAMENTO_A_RECEBER.ID_CLIENTE = ?", {kCliente}), " order by LANCAMENTO_A_RECEBER.PARCELA"));
    TClientDataSet& ds = *DMClient2->cdsConsulta_A_Receber_ANT;
    ASSERT_EQ(ds.RecordCount(), 2);
    Money soma;
    QList<int> dias;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        soma += ds.FieldByName("xJurosIndividual").AsMoney();
        dias << ds.FieldByName("xDias").AsInteger();
    }
    // The rows come by instalment number, so the 16-day title precedes the 30-day one.
    EXPECT_EQ(dias, QList<int>({16, 30}));
    // 16.00 + 9.00, the same figure the batch's own row must hold below.
    EXPECT_EQ(soma, Money::parse("25.00"));
    EXPECT_EQ(dinheiro(linha("select TOTAL_TITULOS_JUROS from LANCAMENTO_ANTECIPACAO where ID = ?", {id}).value(0)), "25.00");
}

// Both ends of a period are whole days. The batch put together at 00:00:30 on 1 May belongs to 1
// to 3 May, while the one at 00:00:01 on 4 May is already outside.
TEST_F(Antecipacao, PeriodsTakeTheWholeFirstDayAndRefuseUnknownColumns)
{
    // Put together half a minute after midnight of the first day of the period.
    const int id = lote(QVariant(QMetaType::fromType<QDateTime>()), QDateTime(QDate(2026, 5, 1), QTime(0, 0, 30)));
    lote(QVariant(QMetaType::fromType<QDateTime>()), QDateTime(QDate(2026, 5, 4), QTime(0, 0, 1)));  // after the period
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Antecipado_Periodo("DATA_MARCADO_ANTECIPADO", QDate(2026, 5, 1),
                                                                   QDate(2026, 5, 3), {}, " order by LANCAMENTO_ANTECIPACAO.ID"));
    EXPECT_EQ(coluna(*DMClient2->cdsConsulta_Lanc_Antecipado, "ID"), QStringList{QString::number(id)});
    // The cursor was left at the end of the list, but with a single row the fields read are still
    // those of that row.
    EXPECT_EQ(DMClient2->cdsConsulta_Lanc_Antecipado->FieldByName("AGENCIA").AsString(), "1234");
    EXPECT_EQ(DMClient2->cdsConsulta_Lanc_Antecipado->FieldByName("xCustoEnvioTitulo").AsMoney(), Money(10));

    const int titulo = receber(Receber{});
    ASSERT_TRUE(DMClient2->GravarLancamentosAntecipados(titulo, id, "7", Money(3), Money(100)));
    exec(korva::test::MarcaAntecipadas());
    // First and last day are the same here. The batch is dated half a minute after midnight, so it
    // is found only if the end of the period reaches past 00:00 of that day.
    EXPECT_TRUE(DMClient2->SelecionarLancamento_A_Receber_ANT_Periodo("LANCAMENTO_ANTECIPACAO.DATA_MARCADO_ANTECIPADO",
                                                                      QDate(2026, 5, 1), QDate(2026, 5, 1), {}, {}));
    EXPECT_EQ(DMClient2->cdsConsulta_A_Receber_ANT->FieldByName("NOSSO_NUMERO").AsInteger(), 7);

    // Empties the record so that the count below covers the refusals alone.
    dialogs->clear();
    // A column name cannot be bound as a parameter, so it becomes part of the statement's text and
    // has to be one the consultation accepts. Refused here are a plain text column, an
    // accepted-looking name with a second statement attached, and a genuine date column of another
    // table.
    for (const char* ruim : {"NOME", "DT_VENCIMENTO; delete from IGPM", "CLIENTE.DTNASCIMENTO"}) {
        EXPECT_FALSE(DMClient2->SelecionarLancamento_Antecipado_Periodo(ruim, QDate(2026, 5, 1), QDate(2026, 5, 3), {}, {}));
        EXPECT_FALSE(DMClient2->SelecionarLancamento_A_Receber_ANT_Periodo(ruim, QDate(2026, 5, 1), QDate(2026, 5, 3), {}, {}));
    }
    // Three names through two consultations, with one message for each refusal.
    EXPECT_EQ(int(dialogs->shown.size()), 6);
    EXPECT_TRUE(dialogs->sawText("Campo não permitido"));
}

// Four instalments: 600.00 and 400.00 anticipated on 10 May, a third never anticipated, and a
// fourth anticipated on 12 May. The summary groups them by day, whereas the title consultation
// lists all four.
TEST_F(Antecipacao, DaySummaryAndBankTitleConsultation)
{
    Receber r;
    r.valor = "600.00";
    const int a = receber(r);
    r.parcela = 2;
    r.valor = "400.00";
    const int b = receber(r);
    r.parcela = 3;
    r.vendedor = QVariant();  // no salesperson: still listed
    const int semTitulo = receber(r);
    // The object is reused, so this one too has a value of 400.00 and no salesperson.
    r.parcela = 4;
    const int outroDia = receber(r);
    // The first element names std::pair, which settles the type of the braced ones after it. Each
    // title gets 20.00 of interest over 36 days.
    for (auto [id, dia] : {std::pair{a, QDate(2026, 5, 10)}, {b, QDate(2026, 5, 10)}, {outroDia, QDate(2026, 5, 12)}})
        exec("insert into LANCAMENTO_A_RECEBER_ANTECIPADO (ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_USUARIO, ID_BANCO_CONTA, "
             "DATA_ANTECIPADO, DIAS, TAXA_JUROS, VALOR_JUROS, NOSSO_NUMERO) values (?, 1, 1, ?, ?, 36, 3, 20, 5)",
             {id, kConta, dia});
    exec(korva::test::MarcaAntecipadas());
    // Only 10 May gets a receivables row, 1,000.00 gross and 950.00 net, so that the summary meets
    // one day with such a row and one without.
    exec("insert into ANTECIPACAO_RECEBIVEIS (ID_EMPRESA, ID_BANCO_CONTA, ID_PLANO_CONTA, DATA, ID_USUARIO, TIPO_RECEBIVEL, "
         "VALOR_BRUTO, VALOR_LIQUIDO) values (1, ?, 0, '2026-05-10', 1, 'ANTECIPAÇÃO TITULO', 1000, 950)",
         {kConta});

    ASSERT_TRUE(DMClient2->SelecionarControle_Titulos_Bancario_Periodo(QDate(2026, 5, 1), QDate(2026, 5, 31), {}, 1));
    TClientDataSet& c = *DMClient2->cdsControle_Titulo_Bancario;
    // Two days, two rows: the title never anticipated adds none.
    ASSERT_EQ(c.RecordCount(), 2);
    c.First();  // latest day first, with no anticipation row
    EXPECT_EQ(c.FieldByName("DATAOPERACAO").AsDate(), QDate(2026, 5, 12));
    EXPECT_TRUE(c.FieldByName("VALORBRUNTO_ANT").IsNull());
    // Without a receivables row there is no gross value to divide by, and the discount must come
    // out as 0.
    EXPECT_DOUBLE_EQ(c.FieldByName("xDesagio").AsFloat(), 0.0);
    c.Next();
    EXPECT_EQ(c.FieldByName("xQuantidadeTitulos").AsInteger(), 2);
    EXPECT_EQ(c.FieldByName("xTotalValorTitulos").AsMoney(), Money(1000));
    // 600.00 + 400.00 = 1,000.00 for the day, and (1,000.00 - 950.00) / 1,000.00 is a discount of
    // 5 %.
    EXPECT_NEAR(c.FieldByName("xDesagio").AsFloat(), 5.0, 1e-9);
    // The receivables row holds 'ANTECIPAÇÃO TITULO' in capitals and without the second accent,
    // while the summary shows this spelling.
    EXPECT_EQ(c.FieldByName("TIPOOPERACAO").AsString(), QString::fromUtf8("Antecipação Título"));

    // All four titles keep the default due date, 15 June, so a one-day period must return them
    // all. The last argument chooses the client column shown as NOME, hence "ANA RAZAO" below.
    ASSERT_TRUE(DMClient2->SelecionarTitulo_Bancario_Periodo("DT_VENCIMENTO", QDate(2026, 6, 15), QDate(2026, 6, 15), {},
                                                             " order by LANCAMENTO_A_RECEBER.PARCELA", "RAZAO"));
    TClientDataSet& t = *DMClient2->cdsConsulta_Titulo_Bancario;
    EXPECT_EQ(coluna(t, "ID"), (QStringList{QString::number(a), QString::number(b), QString::number(semTitulo),
                                            QString::number(outroDia)}));
    // Reading the column moved the cursor to the end, so it goes back before the first title is
    // checked.
    t.First();
    EXPECT_EQ(t.FieldByName("NOME").AsString(), "ANA RAZAO");
    // 600.00 less the 20.00 of interest.
    EXPECT_EQ(t.FieldByName("xValorLiquidoAntecipacao").AsMoney(), Money(580));
    EXPECT_EQ(t.FieldByName("PRAZO_ANTECIPACAO").AsInteger(), 36);
    // Two steps lead to the third instalment, the one never anticipated. With no interest to take
    // off, its net value is its full 400.00.
    t.Next();
    t.Next();
    EXPECT_TRUE(t.FieldByName("DATA_ANTECIPADO").IsNull());
    EXPECT_EQ(t.FieldByName("xValorLiquidoAntecipacao").AsMoney(), Money(400));
}

// The instalment starts with its slip generated and already sent under number 11. Giving it a new
// bank title keeps the slip as generated but resets the sent mark to "N", otherwise the bank would
// not be told of the new number.
TEST_F(Antecipacao, NewBankTitleOfASentInstalmentIsToBeSentAgain)
{
    const int id = receber(Receber{});
    exec("update LANCAMENTO_A_RECEBER set GEROUBOLETO = 'S', TITULOENVIADO = 'S', NOSSONUMERO = '11' where ID = ?", {id});
    ASSERT_TRUE(DMClient2->TrocarTituloBanco_Lanc_A_Receber(id, 1, kConta, "000123"));
    const QVariantList l = linha("select GEROUBOLETO, TITULOENVIADO, ID_BANCO_CONTA, NOSSONUMERO, DATADEFINIUTITULO "
                                 "from LANCAMENTO_A_RECEBER where ID = ?",
                                 {id});
    // trimmed() keeps the comparison free of any padding a fixed-width column adds.
    EXPECT_EQ(l.value(0).toString().trimmed(), "S");
    EXPECT_EQ(l.value(1).toString().trimmed(), "N");
    EXPECT_EQ(l.value(2).toInt(), kConta);
    // The number is text: its leading zeros must survive.
    EXPECT_EQ(l.value(3).toString(), "000123");
    // Today according to the clock pinned in Prepara.
    EXPECT_EQ(l.value(4).toDate(), QDate(2026, 5, 25));
}

// The account starts at 10 and 3. Raising the counters to 25 and 4 takes effect. The later calls
// with 12 and 1 also return true, but change nothing, because going back would hand out numbers
// already used.
TEST_F(Antecipacao, CountersMoveOnlyUpAndAFailedWriteIsFalse)
{
    // Queries again at each call, so the checks see what is stored at that moment.
    auto contadores = [this] { return linha("select ULTIMO_NOSSO_NUMERO, ULTIMA_REMESSA from BANCO_CONTA where ID = ?", {kConta}); };
    EXPECT_TRUE(DMClient2->AtualizaUltimoNossoNumero(25, kConta));
    EXPECT_TRUE(DMClient2->AtualizaUltimoNumeroRemessa(4, kConta));
    EXPECT_TRUE(DMClient2->AtualizaUltimoNossoNumero(12, kConta));  // another station is already further on
    EXPECT_TRUE(DMClient2->AtualizaUltimoNumeroRemessa(1, kConta));
    EXPECT_EQ(contadores().value(0).toInt(), 25);
    EXPECT_EQ(contadores().value(1).toInt(), 4);
    EXPECT_TRUE(dialogs->shown.empty());

    // An update that reaches no row raises no SQL error by itself, yet it must count as a failure
    // and be reported.
    EXPECT_FALSE(DMClient2->AtualizaUltimoNossoNumero(30, 9999));  // no such account
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Atualiza Último Nosso Número\":"));
    // From here on, updates of BANCO_CONTA fail inside the database, which produces a true write
    // error rather than a missing row.
    exec("create exception E_TESTE_CONTA 'conta bloqueada'");
    exec("create trigger TR_TESTE_CONTA for BANCO_CONTA active before update position 99 as begin "
         "exception E_TESTE_CONTA; end");
    dialogs->clear();
    EXPECT_FALSE(DMClient2->AtualizaUltimoNossoNumero(30, kConta));
    EXPECT_FALSE(DMClient2->AtualizaUltimoNumeroRemessa(5, kConta));
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Atualiza Último Número Remessa\":"));
    int primeiro = -1;
    EXPECT_FALSE(DMClient2->ReservarNossoNumero(kConta, 3, primeiro));
    // One message for each of the three blocked calls, the reservation included.
    EXPECT_EQ(int(dialogs->shown.size()), 3);
    // The failed calls asked for 30 and for three more numbers, and the counter still stands at
    // 25.
    EXPECT_EQ(contadores().value(0).toInt(), 25);
}

// A reservation returns the first number of its block and moves the counter to the last. From 10,
// three numbers are 11 to 13, so the next reservation of one gets 14.
TEST_F(Antecipacao, ReservedTitleNumbersFollowTheLastOne)
{
    int primeiro = 0;
    ASSERT_TRUE(DMClient2->ReservarNossoNumero(kConta, 3, primeiro));
    EXPECT_EQ(primeiro, 11);
    ASSERT_TRUE(DMClient2->ReservarNossoNumero(kConta, 1, primeiro));
    EXPECT_EQ(primeiro, 14);
    EXPECT_EQ(conta("select ULTIMO_NOSSO_NUMERO from BANCO_CONTA where ID = ?", {kConta}), 14);
    // A quantity of zero and an unknown account are both refused with a message, and the account's
    // counter stays at 14.
    EXPECT_FALSE(DMClient2->ReservarNossoNumero(kConta, 0, primeiro));
    EXPECT_FALSE(DMClient2->ReservarNossoNumero(9999, 2, primeiro));
    EXPECT_EQ(int(dialogs->shown.size()), 2);
    EXPECT_EQ(conta("select ULTIMO_NOSSO_NUMERO from BANCO_CONTA where ID = ?", {kConta}), 14);
}

TEST_F(Antecipacao, ABatchIsWrittenWhole)
{
    QList<int> ids;
    for (int p = 1; p <= 3; ++p) {
        Receber r;
        r.parcela = p;
        ids << receber(r);
    }
    const int id = lote(QVariant(QMetaType::fromType<QDateTime>()));
    QList<TDMClient2::TituloAntecipado> titulos;
    // The interest amounts are 1.20, 1.21 and 1.22, which add up to 3.63. Differing cents would
    // expose a title left out or counted twice.
    for (int i = 0; i < 3; ++i) titulos.append({ids[i], "0", Money::fromSqlText(QString("1.2%1").arg(i)), Money(100)});

    // The third title fails: nothing of the batch stays.
    exec("create exception E_TESTE_TITULO 'titulo recusado'");
    // The refused title is the last in the list, so the other two can already have been inserted
    // when the failure comes, and they have to be undone. The ID goes in as text because a
    // trigger's definition takes no bound parameters.
    exec(QString("create trigger TR_TESTE_TITULO for LANCAMENTO_A_RECEBER_ANT active before insert position 99 as begin "
                 "if (new.ID_LANCAMENTO_A_RECEBER = %1) then exception E_TESTE_TITULO; end")
             .arg(ids[2]));
    EXPECT_FALSE(DMClient2->GravarTitulosAntecipacao(id, titulos));
    EXPECT_TRUE(dialogs->sawText("Erro Insert SQL \"Lançamento A Receber Antecipado.\":"));
    // Counts the whole table, not just this batch, so no stray item goes unnoticed. The batch's
    // total must also still be the 0 it was inserted with.
    EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER_ANT"), 0);
    EXPECT_EQ(dinheiro(linha("select TOTAL_TITULOS_JUROS from LANCAMENTO_ANTECIPACAO where ID = ?", {id}).value(0)), "0.00");

    // With the obstacle gone, the same list is written again for the same batch, which shows that
    // the failed attempt left nothing in its way.
    exec("drop trigger TR_TESTE_TITULO");
    ASSERT_TRUE(DMClient2->GravarTitulosAntecipacao(id, titulos));
    exec(korva::test::MarcaAntecipadas());
    EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER_ANT where ID_LANCAMENTO_ANTECIPACAO = ?", {id}), 3);
    EXPECT_EQ(dinheiro(linha("select TOTAL_TITULOS_JUROS from LANCAMENTO_ANTECIPACAO where ID = ?", {id}).value(0)), "3.63");
}

}  // namespace
