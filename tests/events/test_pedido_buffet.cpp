// The buffet order form opened for a booking: the new order takes the booking's number and
// data, the required data in their order, the save writing order and booking in one
// transaction, the totals and rates, the deletion with the booking's fate, the closed order,
// the include key outside the booking path and the order list's search and totals.
#include "tests/events/PedidoBuffetFixture.h"
#include "data/TomaRegistro.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QHeaderView>
#include "platform/Screenshot.h"
#include <QTableView>

namespace {

using PedidoBuffet = PedidoBuffetFixture;

TEST_F(PedidoBuffet, ANewOrderTakesTheBookingsNumberAndDataAndRefusesMissingDataInOrder)
{
    Abre(7, true);
    ASSERT_EQ(D().State(), TDataSetState::dsInsert);
    EXPECT_EQ(D().FieldByName("ID").AsInteger(), 7);  // not the generator's 501
    EXPECT_EQ(D().FieldByName("ID_AGENDAMENTO").AsInteger(), 7);
    EXPECT_EQ(D().FieldByName("ID_CLIENTE").AsInteger(), 3);
    EXPECT_EQ(D().FieldByName("ID_VENDEDOR").AsInteger(), 1);
    EXPECT_EQ(D().FieldByName("ID_LOCAL_SALAO").AsInteger(), 2);
    EXPECT_EQ(D().FieldByName("DATA_EVENTO").AsDate(), dia);
    EXPECT_EQ(D().FieldByName("DATA_CONTRATO").AsDate(), dia);
    EXPECT_EQ(D().FieldByName("STATUS_PEDIDO").AsString(), "A");
    EXPECT_EQ(D().FieldByName("HORARIO_INICIO").AsString().left(5), "14:00");
    for (int i = 3; i <= 5; ++i) EXPECT_FALSE(f->PaginaExtra->isTabVisible(i)) << i;
    SaveScreenshot(f.get(), QStringLiteral("pedido_buffet_cadastro"));

    struct Caso {
        std::function<void()> prepara;
        const char* mensagem;
    };
    const Caso casos[] = {
        {[] {}, "Atenção...\nÉ necessário informar o Tema."},
        {[this] { Poe("ID_TEMA", 1); f->DBLCBoxTema->Refresh(); }, "Atenção...\nÉ necessário informar o Pacote."},
        {[this] {
             f->DBLCBoxPacote->setCurrentIndex(f->DBLCBoxPacote->findText("PACOTE SEM PRECO"));
             f->DBLCBoxPacoteClick();
         },
         "Atenção...\nÉ necessário informar o Preço do Pacote \"selecionado\"."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        dialogs->clear();
        c.prepara();
        f->ac_salvar->trigger();
        EXPECT_TRUE(dialogs->sawText(c.mensagem));
        EXPECT_EQ(Linhas("BUFFET_INF_PEDIDO", "1=1"), 0);
        EXPECT_EQ(D().State(), TDataSetState::dsInsert);
    }
    EXPECT_TRUE(dialogs->sawText("Este Pacote ainda não contem listagem de Preços."));
}

TEST_F(PedidoBuffet, SaveWritesTheOrderAndConfirmsTheBookingTogether)
{
    Abre(7, true);
    Completa();
    EXPECT_EQ(M("TOTALBRUTO"), "1000.0000");
    EXPECT_EQ(D().FieldByName("QTD_CONVIDADOS").AsInteger(), 50);
    dialogs->clear();
    f->ac_salvar->trigger();
    ASSERT_EQ(Linhas("BUFFET_INF_PEDIDO", "ID = 7 and ID_AGENDAMENTO = 7 and ID_EMPRESA = 1"), 1);
    const auto a = Agendamento(7);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0][0].toString(), "A");
    EXPECT_EQ(a[0][1].toString(), "C");
    EXPECT_EQ(a[0][2].toDate(), dia);
    for (int i = 3; i <= 5; ++i) EXPECT_TRUE(f->PaginaExtra->isTabVisible(i)) << i;
    // The list holds the saved order.
    EXPECT_EQ(ev->cdsConsulta_Buffet_Inf_Pedido->RecordCount(), 1);
    EXPECT_EQ(f->LQuantidade->text(), "1");
}

// The booking follows its order's hall and day: an order moved onto a hall booked that day (booking
// 7, hall 2) warns and asks as the booking form does; No writes nothing, Yes moves the booking too,
// and a move to a free day asks nothing.
TEST_F(PedidoBuffet, AnOrderMovedOntoABookedHallWarnsAndItsBookingFollows)
{
    PedidoCompleto(20, dia, "A", 1, "1000");
    Abre(20, false);
    auto salao = [this] { return Value("select ID_LOCAL_SALAO from EVENTOS_AGENDAMENTO where ID = 20").toInt(); };
    auto salaoPedido = [this] { return Value("select ID_LOCAL_SALAO from BUFFET_INF_PEDIDO where ID = 20").toInt(); };
    ASSERT_EQ(salao(), 1);
    for (int resposta : {IDNO, IDYES}) {
        SCOPED_TRACE(resposta);
        if (D().State() == TDataSetState::dsBrowse) f->ac_alterar->trigger();
        ASSERT_NE(D().State(), TDataSetState::dsBrowse);
        Poe("ID_LOCAL_SALAO", 2);
        dialogs->clear();
        dialogs->answers = {resposta};
        f->ac_salvar->trigger();
        EXPECT_TRUE(dialogs->sawText("Atenção... Já existe agendamento para o Local/Salão neste Dia.")) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(dialogs->sawText("Deseja continuar mesmo com o conflito de Local/Salão ?"));
        EXPECT_EQ(salaoPedido(), resposta == IDYES ? 2 : 1);
        EXPECT_EQ(salao(), resposta == IDYES ? 2 : 1);
    }
    // To a free day: no question, the booking's day follows.
    f->ac_alterar->trigger();
    Poe("DATA_EVENTO", dia.addDays(1));
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_FALSE(dialogs->sawText("Já existe agendamento")) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(Agendamento(20).front()[2].toDate(), dia.addDays(1));
}

TEST_F(PedidoBuffet, AFailedBookingUpdateLeavesNeitherWritten)
{
    Exec("CREATE EXCEPTION E_TESTE_AGENDA 'agenda recusada'");
    Exec("CREATE TRIGGER TR_TESTE_AGENDA FOR EVENTOS_AGENDAMENTO BEFORE UPDATE AS BEGIN EXCEPTION E_TESTE_AGENDA; END");
    Abre(7, true);
    Completa();
    f->ac_salvar->trigger();
    EXPECT_EQ(Linhas("BUFFET_INF_PEDIDO", "1=1"), 0);
    const auto a = Agendamento(7);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0][0].toString(), "N");
    EXPECT_EQ(a[0][1].toString(), "R");
    EXPECT_TRUE(D().State() == TDataSetState::dsEdit || D().State() == TDataSetState::dsInsert);
}

// The booking deleted at another station while its new order was typed (the booking form lets
// it go while no order is stored): the save writes no order for a day and hall the calendar no
// longer holds, and says why.
TEST_F(PedidoBuffet, ABookingDeletedAtAnotherStationWhileItsOrderIsTypedKeepsTheOrderUnwritten)
{
    Abre(7, true);
    Completa();
    Exec("delete from EVENTOS_AGENDAMENTO where ID = 7");
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_EQ(Linhas("BUFFET_INF_PEDIDO", "1=1"), 0);
    EXPECT_EQ(Linhas("EVENTOS_AGENDAMENTO", "ID = 7"), 0);
    EXPECT_TRUE(dialogs->sawText("O Agendamento deste Pedido foi excluído em outra estação")) << dialogs->texts().join('|').toStdString();
    EXPECT_NE(D().State(), TDataSetState::dsBrowse);
}

TEST_F(PedidoBuffet, TotalsAndRatesWorkOnTheGrossTheBoxShows)
{
    Abre(7, true);
    Completa();
    Poe("QTD_PESSOAS_ADICIONAL", 10);
    Poe("VALOR_PESSOA_ADICIONAL", 20);
    Poe("TOTAL_CUSTO_PROBLEMAS", 50);
    Poe("DESCONTO", 100);
    f->dTotalGeralCardapioCobrado = Money(80);
    f->DBEditAdicionalExit();
    EXPECT_EQ(M("TOTAL_ADICIONAL_PESSOA"), "250.0000");
    EXPECT_EQ(M("TOTAL_ADICIONAL_CARDAPIO"), "80.0000");
    EXPECT_EQ(M("TOTALLIQUIDO"), "1230.0000");
    EXPECT_EQ(M("TAXADESCONTO"), "7.5188");
    EXPECT_EQ(M("TAXAACRESCIMO"), "0.0000");
    EXPECT_TRUE(f->lblSubTotalAdicioal->text().startsWith("Total Adicional: R$  250"));

    // A typed rate stays as typed.
    Poe("TAXADESCONTO", 10);
    f->DBEditTaxaExit();
    EXPECT_EQ(M("DESCONTO"), "133.0000");
    EXPECT_EQ(M("TAXADESCONTO"), "10.0000");
    EXPECT_EQ(M("TOTALLIQUIDO"), "1197.0000");

    // Commission both ways.
    Poe("COMISSAO", 5);
    f->DBEditComissaoExit();
    EXPECT_EQ(M("COMISSAO_VALOR"), "59.8500");
    Poe("COMISSAO_VALOR", "119.70");
    f->DBEditComissaoValorExit();
    EXPECT_EQ(M("COMISSAO"), "10.0000");

    // A gross of 0: rates 0, no failure.
    for (const char* c : {"TOTALBRUTO", "QTD_PESSOAS_ADICIONAL", "VALOR_PESSOA_ADICIONAL", "TOTAL_CUSTO_PROBLEMAS", "DESCONTO", "ACRESCIMO"})
        Poe(c, 0);
    f->dTotalGeralCardapioCobrado = Money();
    f->DBEditAdicionalExit();
    EXPECT_EQ(M("TAXADESCONTO"), "0.0000");
    EXPECT_EQ(M("TAXAACRESCIMO"), "0.0000");
    EXPECT_EQ(M("TOTALLIQUIDO"), "0.0000");
    // A commission value against a net of 0 gets its own message and stores nothing.
    dialogs->clear();
    Poe("COMISSAO", 0);
    Poe("COMISSAO_VALOR", 10);
    RunHandler([this] { f->DBEditComissaoValorExit(); });
    EXPECT_TRUE(dialogs->sawText("Total Liquido do Pedido está zerado"));
    EXPECT_EQ(M("COMISSAO"), "0.0000");
}

// The commission is a rate of the net total: a discount, a surcharge or a change of price after
// it was typed takes its value along, and the order is stored so.
TEST_F(PedidoBuffet, TheCommissionValueFollowsTheNetTotal)
{
    Abre(7, true);
    Completa();
    ASSERT_EQ(M("TOTALLIQUIDO"), "1000.0000");
    Poe("COMISSAO", 5);
    f->DBEditComissaoExit();
    EXPECT_EQ(M("COMISSAO_VALOR"), "50.0000");
    Poe("DESCONTO", 100);
    f->DBEditValoresExit();
    EXPECT_EQ(M("TOTALLIQUIDO"), "900.0000");
    EXPECT_EQ(M("COMISSAO"), "5.0000");
    EXPECT_EQ(M("COMISSAO_VALOR"), "45.0000");
    Poe("TAXAACRESCIMO", 10);  // 100,00 of surcharge on the gross of 1.000,00
    f->DBEditTaxaExit();
    EXPECT_EQ(M("TOTALLIQUIDO"), "1000.0000");
    EXPECT_EQ(M("COMISSAO_VALOR"), "50.0000");
    Poe("TAXAACRESCIMO", 0);
    f->DBEditTaxaExit();
    f->ac_salvar->trigger();
    ASSERT_EQ(D().State(), TDataSetState::dsBrowse) << dialogs->texts().join("|").toStdString();
    QSqlQuery q(DMServer->Conexao());
    ASSERT_TRUE(q.exec("select COMISSAO, COMISSAO_VALOR, TOTALLIQUIDO from BUFFET_INF_PEDIDO where ID = 7"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(Money::parse(q.value(0).toString()), Money(5));
    EXPECT_EQ(Money::parse(q.value(1).toString()), Money(45));
    EXPECT_EQ(Money::parse(q.value(2).toString()), Money(900));
}

TEST_F(PedidoBuffet, InBrowseModeTheTotalsChangeNothing)
{
    Abre(7, true);
    Completa();
    f->ac_salvar->trigger();
    ASSERT_EQ(D().State(), TDataSetState::dsBrowse);
    // The "Total Bruto :" box: the package price plus the extras, other costs counted once.
    EXPECT_EQ(M("xTotalBrutoTudo"), "1000.0000");
    const QString liquido = M("TOTALLIQUIDO");
    f->dTotalGeralAdicionalPedido = Money(500);
    f->dTotalGeralCardapioCobrado = Money(80);
    f->CalcularTotais();
    f->CalcularValoresPelasTaxas();
    EXPECT_EQ(M("TOTALLIQUIDO"), liquido);
    EXPECT_EQ(M("TOTAL_ADICIONAL_PESSOA"), "0.0000");
}

TEST_F(PedidoBuffet, DeletionRemovesTheOrderItsRowsAndDeletesOrResetsTheBooking)
{
    Exec("INSERT INTO BUFFET_INF_UNIDADE (ID, UNIDADE_MEDIDA) VALUES (1, 'UN')");
    Exec("INSERT INTO BUFFET_INF_CARDAPIO (ID, ID_EMPRESA, ID_UNIDADE, DESCRICAO, VALOR) VALUES (1, 1, 1, 'SALGADOS', 80)");
    for (int id : {8, 9}) {
        PedidoCompleto(id, dia, "A", 1, "1000");
        Exec(QStringLiteral("INSERT INTO BUFFET_INF_HOMENAGEADOS (ID, ID_EMPRESA, ID_BUFFET_INF_PEDIDO, ID_CLIENTE, NOME) "
                            "VALUES (%1, 1, %1, 3, 'JOAO')").arg(id));
        Exec(QStringLiteral("INSERT INTO BUFFET_INF_PED_CARD_ADIC (ID_PEDIDO, ID_EMPRESA, ID_CARDAPIO, QUANTIDADE, VALOR, CORTESIA) "
                            "VALUES (%1, 1, 1, 1, 80, 'N')").arg(id));
    }
    Abre(8, false);
    ASSERT_EQ(D().FieldByName("ID").AsInteger(), 8);
    ASSERT_TRUE(f->NaPaginaCadastro());
    f->ac_visualizar->trigger();  // back to the list

    // A declined confirmation touches nothing and asks nothing further.
    dialogs->answers = {IDNO};
    f->ac_excluir->trigger();
    EXPECT_EQ(Linhas("BUFFET_INF_PEDIDO", "ID = 8"), 1);
    EXPECT_FALSE(dialogs->sawText("Escolha uma opção:"));

    // Yes, then Yes: the booking goes with the order.
    dialogs->clear();
    dialogs->answers = {IDYES, IDYES};
    f->ac_excluir->trigger();
    EXPECT_TRUE(dialogs->sawText("Registro excluido com sucesso."));
    EXPECT_EQ(Linhas("BUFFET_INF_PEDIDO", "ID = 8"), 0);
    EXPECT_EQ(Linhas("BUFFET_INF_HOMENAGEADOS", "ID_BUFFET_INF_PEDIDO = 8"), 0);
    EXPECT_EQ(Linhas("BUFFET_INF_PED_CARD_ADIC", "ID_PEDIDO = 8"), 0);
    EXPECT_EQ(Linhas("EVENTOS_AGENDAMENTO", "ID = 8"), 0);
    EXPECT_EQ(Linhas("BUFFET_INF_PEDIDO", "ID = 9"), 1);

    // Yes, then No: the booking stays, reserved and without an order.
    f->dtpInicio->setDate(dia);
    f->dtpFinal->setDate(dia);
    f->bbLocalizarClick();
    ASSERT_TRUE(ev->cdsConsulta_Buffet_Inf_Pedido->Locate("PED_ID", 9));
    dialogs->clear();
    dialogs->answers = {IDYES, IDNO};
    f->ac_excluir->trigger();
    EXPECT_EQ(Linhas("BUFFET_INF_PEDIDO", "ID = 9"), 0);
    EXPECT_EQ(Linhas("BUFFET_INF_HOMENAGEADOS", "ID_BUFFET_INF_PEDIDO = 9"), 0);
    const auto a = Agendamento(9);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0][0].toString(), "N");
    EXPECT_EQ(a[0][1].toString(), "R");
    EXPECT_EQ(a[0][2].toDate(), dia);
}

TEST_F(PedidoBuffet, AClosedOrderRefusesAlterAndDelete)
{
    PedidoCompleto(8, dia, "F", 1, "1000");
    Abre(8, false);
    f->ac_visualizar->trigger();
    dialogs->clear();
    f->ac_alterar->trigger();
    EXPECT_TRUE(dialogs->sawText("Atenção...\nPedido/Contrato Fechado, não pode ser alterado."));
    EXPECT_EQ(D().State(), TDataSetState::dsBrowse);
    dialogs->answers = {IDYES, IDYES};
    f->ac_excluir->trigger();
    EXPECT_TRUE(dialogs->sawText("Atenção...\nPedido/Contrato Fechado, não pode ser excluido."));
    EXPECT_EQ(Linhas("BUFFET_INF_PEDIDO", "ID = 8"), 1);
    EXPECT_EQ(Linhas("EVENTOS_AGENDAMENTO", "ID = 8"), 1);
}

// Another station closes the order while this one asks its two questions: the deletion takes
// the order only while it is still open, so the closed order, its rows and its booking stay.
TEST_F(PedidoBuffet, AnOrderClosedAtAnotherStationDuringTheQuestionsIsNotDeleted)
{
    PedidoCompleto(8, dia, "A", 1, "1000");
    Exec("INSERT INTO BUFFET_INF_HOMENAGEADOS (ID, ID_EMPRESA, ID_BUFFET_INF_PEDIDO, ID_CLIENTE, NOME) VALUES (8, 1, 8, 3, 'JOAO')");
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_pedido");
    for (int pergunta : {1, 2}) {
        SCOPED_TRACE(pergunta);
        Exec("update BUFFET_INF_PEDIDO set STATUS_PEDIDO = 'A' where ID = 8");
        Abre(8, false);
        f->ac_visualizar->trigger();
        dialogs->clear();
        dialogs->answers = {IDYES, IDYES};
        int vistas = 0;
        dialogs->onQuestion = [&](const QString&) {
            if (++vistas != pergunta) return;
            QSqlQuery q(outra);
            ASSERT_TRUE(q.exec("update BUFFET_INF_PEDIDO set STATUS_PEDIDO = 'F' where ID = 8")) << q.lastError().text().toStdString();
        };
        f->ac_excluir->trigger();
        dialogs->onQuestion = nullptr;
        EXPECT_FALSE(dialogs->sawText("Registro excluido com sucesso.")) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(dialogs->sawText(TomaRegistro::TextoRegistroAlterado())) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(Linhas("BUFFET_INF_PEDIDO", "ID = 8 and STATUS_PEDIDO = 'F'"), 1);
        EXPECT_EQ(Linhas("BUFFET_INF_HOMENAGEADOS", "ID_BUFFET_INF_PEDIDO = 8"), 1);
        EXPECT_EQ(Linhas("EVENTOS_AGENDAMENTO", "ID = 8"), 1);
        EXPECT_EQ(Linhas("LOG", "ACAO = 'D'"), 0);
    }
}

// Leaving the contract tab brings the booking in line with the order: with the order as stored,
// not as this form read it before another station closed it and moved its party.
TEST_F(PedidoBuffet, LeavingTheContractTabGivesTheBookingTheOrdersStoredStateAndDate)
{
    PedidoCompleto(8, dia, "A", 1, "1000");
    Abre(8, false);
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_contrato");
    QSqlQuery q(outra);
    ASSERT_TRUE(q.exec(QStringLiteral("update BUFFET_INF_PEDIDO set STATUS_PEDIDO = 'F', DATA_EVENTO = '%1' where ID = 8")
                           .arg(dia.addDays(3).toString(Qt::ISODate))))
        << q.lastError().text().toStdString();
    ASSERT_TRUE(q.exec(QStringLiteral("update EVENTOS_AGENDAMENTO set FECHADO = 'F', DATA = '%1' where ID = 8")
                           .arg(dia.addDays(3).toString(Qt::ISODate))))
        << q.lastError().text().toStdString();
    f->tbsGerarContratoExit();
    const auto a = Agendamento(8);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0][0].toString().trimmed(), "F");
    EXPECT_EQ(a[0][2].toDate(), dia.addDays(3));
}

TEST_F(PedidoBuffet, TheIncludeKeyDoesNothingOnADirectOpening)
{
    Abre(7, false, true);
    f->ac_incluirExecute();
    f->ac_incluir->trigger();
    EXPECT_NE(D().State(), TDataSetState::dsInsert);
    EXPECT_FALSE(f->ac_incluir->isVisible());
    EXPECT_EQ(Linhas("BUFFET_INF_PEDIDO", "1=1"), 0);
}

TEST_F(PedidoBuffet, TheIncludeKeyMakesNoSecondOrderForTheBooking)
{
    Abre(7, true);
    Completa();
    f->ac_incluirExecute();  // while the order is being included: nothing new
    EXPECT_EQ(D().FieldByName("ID_TEMA").AsInteger(), 1);
    f->ac_salvar->trigger();
    ASSERT_EQ(Linhas("BUFFET_INF_PEDIDO", "ID = 7"), 1);
    dialogs->clear();
    f->ac_incluirExecute();
    EXPECT_EQ(D().State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(dialogs->shown.empty()) << Mensagens().toStdString();
}

// Two stations pressed "Abrir Pedido" on booking 7 and both got a new order 7; the other saved
// first. This one's save writes nothing and keeps what was typed until the operator takes the
// stored order, which then opens as stored.
TEST_F(PedidoBuffet, ASecondNewOrderOfTheBookingIsToldAndKeepsItsTypingUntilTheStoredOneOpens)
{
    Abre(7, true);
    ASSERT_EQ(D().State(), TDataSetState::dsInsert);
    Completa();
    Pedido(7, dia);  // the other station's save
    dialogs->clear();
    dialogs->answers = {IDNO};
    f->ac_salvar->trigger();
    EXPECT_TRUE(Mensagens().contains("O Pedido Nº 7 foi aberto e gravado em outra estação")) << Mensagens().toStdString();
    EXPECT_FALSE(Mensagens().contains("violation")) << Mensagens().toStdString();
    ASSERT_EQ(Linhas("BUFFET_INF_PEDIDO", "ID = 7"), 1);
    EXPECT_EQ(Value("select coalesce(TOTALBRUTO, 0) from BUFFET_INF_PEDIDO where ID = 7").toString().toDouble(), 0.0);
    // Still the new order, with what was typed.
    EXPECT_EQ(D().State(), TDataSetState::dsInsert);
    EXPECT_EQ(M("TOTALBRUTO"), "1000.0000");
    dialogs->clear();
    dialogs->answers = {IDYES};
    f->ac_salvar->trigger();
    ASSERT_EQ(Linhas("BUFFET_INF_PEDIDO", "ID = 7"), 1);
    EXPECT_EQ(D().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(D().FieldByName("ID").AsInteger(), 7);
    EXPECT_EQ(D().FieldByName("TOTALBRUTO").AsMoney().toSqlText(2), "0.00");
}

// "Abrir Pedido" looked before the other station saved the order, the form shows after: the
// stored order opens, no second new one.
TEST_F(PedidoBuffet, AnOrderSavedAtAnotherStationMeanwhileOpensInsteadOfANewOne)
{
    Pedido(7, dia);
    Abre(7, true);
    EXPECT_EQ(D().State(), TDataSetState::dsBrowse);
    ASSERT_FALSE(D().IsEmpty());
    EXPECT_EQ(D().FieldByName("ID").AsInteger(), 7);
}

TEST_F(PedidoBuffet, SearchesByEachTypeOperatorAndFilterWithTheListTotals)
{
    // 8: ANA's open order of salesperson 1; 9: BRUNO's closed order of salesperson 2, a day later.
    Exec("UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (2, 1, 'DIEGO VENDAS', 4766, 'S') "
         "MATCHING (ID, ID_EMPRESA)");
    PedidoCompleto(8, dia, "A", 1, "1000", "100");
    PedidoCompleto(9, dia.addDays(1), "F", 2, "2000", "199.50");
    // The order is BRUNO's, its booking still ANA's (the order's client is chosen in the order
    // form): the list and its search go by the order's own client, whose money it is.
    Exec("update BUFFET_INF_PEDIDO set ID_CLIENTE = 4 where ID = 9");
    Abre(0, false, true);
    auto busca = [this](int tipo, const QDate& de, const QDate& ate, int status = 0, int vendedor = 0) {
        f->SetTipoPesquisa(tipo);
        f->dtpInicio->setDate(de);
        f->dtpFinal->setDate(ate);
        f->cboxFiltro->setCurrentIndex(status);
        f->cboxFiltroVendedor->setCurrentIndex(vendedor);
        RunHandler([this] { f->bbLocalizarClick(); });
        QList<int> ids;
        TClientDataSet& c = *ev->cdsConsulta_Buffet_Inf_Pedido;
        for (c.First(); !c.Eof(); c.Next()) ids << c.FieldByName("PED_ID").AsInteger();
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    ASSERT_EQ(f->cboxFiltroVendedor->count(), 3);  // "Nenhum" and both salespeople
    EXPECT_EQ(busca(0, dia, dia.addDays(1)), QList<int>({8, 9}));
    ASSERT_TRUE(ev->cdsConsulta_Buffet_Inf_Pedido->Locate("PED_ID", 9));
    EXPECT_EQ(ev->cdsConsulta_Buffet_Inf_Pedido->FieldByName("NOME").AsString(), "BRUNO LIMA");
    EXPECT_EQ(ev->cdsConsulta_Buffet_Inf_Pedido->FieldByName("ID_CLIENTE").AsInteger(), 4);
    EXPECT_EQ(f->LQuantidade->text(), "2");
    EXPECT_TRUE(f->LTotalValorBruto->text().contains("3.000,00") || f->LTotalValorBruto->text().contains("3,000.00"));
    EXPECT_TRUE(f->LTotalValorLiquido->text().contains("2.700,50") || f->LTotalValorLiquido->text().contains("2,700.50"));
    {
        // The list shows the office's columns with their titles; internal keys stay hidden.
        QTableView* g = f->Grid;
        auto* m = g->model();
        EXPECT_EQ(m->headerData(g->horizontalHeader()->logicalIndex(0), Qt::Horizontal).toString(), "ID");
        EXPECT_EQ(m->headerData(g->horizontalHeader()->logicalIndex(7), Qt::Horizontal).toString(), "Total Liquido");
        int visiveis = 0;
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString titulo = m->headerData(c, Qt::Horizontal).toString();
            if (g->isColumnHidden(c)) continue;
            ++visiveis;
            EXPECT_NE(titulo, "ID_CLIENTE");
            EXPECT_FALSE(titulo.startsWith('x')) << titulo.toStdString();
        }
        EXPECT_EQ(visiveis, 9);
    }
    EXPECT_EQ(f->StatusPanel(1), "Quantidade de Registros : 2");
    // The gross takes the order's extras as its "Total Bruto" does: never below the net.
    Exec("update BUFFET_INF_PEDIDO set TOTAL_ADICIONAL_PESSOA = 150, TOTAL_ADICIONAL_CARDAPIO = 50, TOTALLIQUIDO = 1100 where ID = 8");
    EXPECT_EQ(busca(0, dia, dia.addDays(1)), QList<int>({8, 9}));
    EXPECT_TRUE(f->LTotalValorBruto->text().contains("3.200,00")) << f->LTotalValorBruto->text().toStdString();
    EXPECT_TRUE(f->LTotalValorLiquido->text().contains("2.900,50")) << f->LTotalValorLiquido->text().toStdString();
    EXPECT_EQ(busca(0, dia, dia), QList<int>({8}));
    EXPECT_EQ(f->StatusPanel(1), "Quantidade de Registros : 1");
    EXPECT_EQ(busca(0, dia, dia.addDays(1), 1), QList<int>({8}));
    EXPECT_EQ(busca(0, dia, dia.addDays(1), 2), QList<int>({9}));
    EXPECT_EQ(busca(0, dia, dia.addDays(1), 0, 2), QList<int>({9}));
    // Order date: 30 days before each event.
    EXPECT_EQ(busca(1, dia.addDays(-30), dia.addDays(-30)), QList<int>({8}));
    EXPECT_EQ(busca(1, dia, dia.addDays(1)), QList<int>());
    // A reversed period is refused.
    dialogs->clear();
    busca(0, dia.addDays(1), dia);
    EXPECT_TRUE(dialogs->sawText("A data inicial deve ser menor ou igual a data final."));

    // By field: the period is ignored, every operator with a bound value.
    struct Caso {
        const char* campo;
        int operador;
        const char* texto;
        QList<int> esperado;
    };
    const Caso casos[] = {
        {"Nome do Cliente", 0, "ana maria souza", {8}},
        {"Nome do Cliente", 1, "ANA MARIA SOUZA", {9}},
        {"Nome do Cliente", 2, "BRUNO", {9}},
        {"Nome do Cliente", 3, "BRUNO", {8}},
        {"Nome do Cliente", 4, "ANA MARIA SOUZA", {8}},
        {"Nome do Cliente", 5, "LIMA", {9}},
        {"Nome do Cliente", 5, "A", {8, 9}},
        {"Nome do Cliente", 6, "ANA", {8}},
        {"Nome do Cliente", 6, "MARIA", {}},
        {"Nome do Cliente", 5, "' or 1=1 --", {}},
        {"Nome do Vendedor", 6, "DIEGO", {9}},
        {"Nº do Pedido", 0, "9", {9}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + std::to_string(c.operador) + " " + c.texto);
        f->cbxCampos->setCurrentIndex(f->cbxCampos->findText(QString::fromUtf8(c.campo)));
        f->cboxTipoConsulta->setCurrentIndex(c.operador);
        f->edtPesquisa->setText(QString::fromUtf8(c.texto));
        EXPECT_EQ(busca(2, dia.addDays(100), dia.addDays(100)), c.esperado);
    }
    // The filters combine with the field search.
    f->cbxCampos->setCurrentIndex(0);
    f->cboxTipoConsulta->setCurrentIndex(5);
    f->edtPesquisa->setText("A");
    EXPECT_EQ(busca(2, dia, dia, 2), QList<int>({9}));
    EXPECT_EQ(busca(2, dia, dia, 0, 1), QList<int>({8}));
}

}  // namespace

// An order whose client has no client type is listed by the order search and opens.
TEST_F(PedidoBuffet, AnOrderOfAClientWithoutAClientTypeIsFoundAndOpens)
{
    Exec("update CLIENTE set ID_CLIENTETIPO = 0 where ID = 3");
    PedidoCompleto(20, dia, "A", 1, "500");
    Abre(20, false);
    ASSERT_FALSE(D().IsEmpty());
    EXPECT_EQ(D().FieldByName("ID").AsInteger(), 20);
    f->dtpInicio->setDate(dia);
    f->dtpFinal->setDate(dia);
    f->bbLocalizar->click();
    EXPECT_TRUE(ev->cdsConsulta_Buffet_Inf_Pedido->Locate("PED_ID", 20));
}
