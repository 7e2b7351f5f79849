// The events data module against a new database of the current layout: the selector pattern
// (bound values, order and column lists), the hall check, the honoree numbering, the status
// texts and totals, the new-record handler, a write conflict from another station, the booking
// and order views and the period reports.
#include "tests/support/TitulosDeTeste.h"
#include "tests/data/registrations/RegistrationsFixture.h"

#include <QSqlQuery>

#include "data/Transacao.h"
#include "data/events/uDM_Eventos_Client.h"
#include "platform/Clock.h"
#include "platform/DataSetProvider.h"
#include "platform/Money.h"

namespace {

// Every test starts from the same rows of company 1: one event type, one theme, three halls, one
// package with one price, two clients and salesperson 5. Several tests expect exact record counts,
// so a row added to the set-up changes their results.
class Eventos : public Registrations {
protected:
    void SetUp() override
    {
        Registrations::SetUp();
        // The user row is written with a matching clause, so it works whether or not user 1 is
        // already there. Bookings, orders and receivables made by the helpers below all name that
        // user.
        exec("UPDATE OR INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, DT_ALT) "
             "VALUES (1, 1, 'OPERADOR', 'OPERADOR', 'x', CURRENT_DATE) MATCHING (PKIDUSUARIO)");
        vendedor(5, 1, "VERA VENDAS");
        cliente(1, 1, "ANA CLIENTE");
        cliente(2, 1, "BETO CLIENTE");
        exec("INSERT INTO EVENTOS_TIPO_EVENTO (ID, ID_EMPRESA, DESCRICAO) VALUES (1, 1, 'ANIVERSARIO')");
        exec("INSERT INTO EVENTOS_TEMA (ID, ID_EMPRESA, DESCRICAO) VALUES (1, 1, 'PIRATAS')");
        for (int s : {1, 2, 3})
            exec("INSERT INTO EVENTOS_LOCAL_SALAO (ID, DESCRICAO_LOCAL, ID_MUNICIPIO) VALUES (?, ?, 4766)", {s, QStringLiteral("SALAO %1").arg(s)});
        exec("INSERT INTO BUFFET_INF_PACOTES (ID, ID_EMPRESA, NOME_PACOTE, ATIVO) VALUES (1, 1, 'PACOTE OURO', 'S')");
        exec("INSERT INTO BUFFET_INF_PACOTES_PRECOS (ID, ID_EMPRESA, ID_BUFFET_INF_PACOTES, DESCRICAO_PERIODO, VALOR, PAGANTES) "
             "VALUES (1, 1, 1, 'SEG A QUI', 1000, 50)");
        ev = &EventosClient();
    }

    // Only the varying columns are parameters: the salesperson is 5, the user 1, the event type 1
    // and the booking has no closed order. The status is a variant so that a test can bind a null,
    // which a plain text could not express. The values must follow the order of the question
    // marks.
    void agenda(int id, const QString& data, int salao = 1, const QVariant& status = QStringLiteral("R"), int cli = 1,
                const QString& inicio = QStringLiteral("14:00:00"), const QString& fim = QStringLiteral("18:00:00"))
    {
        exec("INSERT INTO EVENTOS_AGENDAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_EVENTO, ID_LOCAL_SALAO, ID_USUARIO, ID_VENDEDOR, "
             "DATA, HORARIO_INICIO, HORARIO_FIM, STATUS, FECHADO) VALUES (?, 1, ?, 1, ?, 1, 5, ?, ?, ?, ?, 'N')",
             {id, cli, salao, QDate::fromString(data, Qt::ISODate), QTime::fromString(inicio), QTime::fromString(fim), status});
    }
    // Tests fill this with designated initialisers, which must name the fields in the order of
    // declaration, so moving a field breaks the calls. The extras, the costs and the discount
    // default to an empty variant and reach the table as null, not as zero.
    struct Pedido {
        int id = 0;
        QString dataEvento;
        QString status = QStringLiteral("A");
        QVariant bruto = QStringLiteral("1000.00"), adPessoa{}, adCardapio{}, custo{}, desconto{}, liquido = QStringLiteral("1000.00");
        int preco = 1, tema = 1, pacote = 1, agenda = 0, cliente = 1;
    };
    // An order on its booking (made here with the same number unless one is given).
    void pedido(const Pedido& p)
    {
        // Zero means that the booking is made here under the order's own number. A number that is
        // given is used as it stands and nothing is created, which lets a test point an order at a
        // booking that does not exist.
        const int ag = p.agenda ? p.agenda : p.id;
        if (!p.agenda) agenda(ag, p.dataEvento, 1, QStringLiteral("C"), p.cliente);
        // The order date is set 30 days before the event: an order for 14/02/2026 is dated
        // 15/01/2026. That gap is what lets a report by BIP.DATA and one by BIP.DATA_EVENTO give
        // different results. The commission is fixed at 2 per cent.
        exec("INSERT INTO BUFFET_INF_PEDIDO (ID, ID_EMPRESA, ID_TEMA, ID_CLIENTE, ID_LOCAL_SALAO, ID_TIPO_EVENTO, ID_BUFFET_INF_PACOTES, "
             "ID_BUFFET_INF_PACOTES_PRECO, ID_AGENDAMENTO, ID_USUARIO, ID_VENDEDOR, DATA_EVENTO, DATA, STATUS_PEDIDO, PACOTE_PRECO_FIXO, "
             "TOTALBRUTO, TOTAL_ADICIONAL_PESSOA, TOTAL_ADICIONAL_CARDAPIO, TOTAL_CUSTO_PROBLEMAS, DESCONTO, TOTALLIQUIDO, COMISSAO, "
             "QTD_PESSOAS_ADICIONAL, QTD_CONVIDADOS) VALUES (?, 1, ?, ?, 1, 1, ?, ?, ?, 1, 5, ?, ?, ?, 'N', ?, ?, ?, ?, ?, ?, 2, 0, 60)",
             {p.id, p.tema, p.cliente, p.pacote, p.preco, ag, QDate::fromString(p.dataEvento, Qt::ISODate),
              QDate::fromString(p.dataEvento, Qt::ISODate).addDays(-30), p.status, p.bruto, p.adPessoa, p.adCardapio, p.custo,
              p.desconto, p.liquido});
    }
    // The note number and the type are what tie a receivable to an order: type "P" with the
    // order's number, for the same client. The total paid starts at zero, so a test that adds
    // payments must bring it up to date itself.
    void receber(int id, int numNota, const QString& tipo, const QString& valor, int cli = 1, int tipoDoc = 1)
    {
        exec("UPDATE OR INSERT INTO TIPODOCUMENTO (ID, DESCRICAO) VALUES (1, 'BOLETO') MATCHING (ID)");
        exec("INSERT INTO LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, "
             "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO) "
             "VALUES (?, 1, ?, ?, 0, 1, ?, ?, 1, 1, '2026-01-10', '2026-02-10', ?, 0)",
             {id, cli, tipoDoc, tipo, numNota, valor});
    }
    // Walks the dataset to its end and leaves the cursor there, on the last row. Tests that read a
    // field after calling this are therefore reading the last row listed, not the first.
    QStringList valores(TClientDataSet& ds, const QString& campo)
    {
        QStringList l;
        for (ds.First(); !ds.Eof(); ds.Next()) l << ds.FieldByName(campo).AsString();
        return l;
    }

    TDM_Eventos_Client* ev = nullptr;
};

// ---- the selector pattern

TEST_F(Eventos, AnEmptyConditionAndABlankOrderReturnEveryRow)
{
    // The second theme belongs to another company. An empty condition adds no company filter, so
    // both rows must come back; callers that want one company have to say so in the condition.
    exec("INSERT INTO EVENTOS_TEMA (ID, ID_EMPRESA, DESCRICAO) VALUES (2, 2, 'OUTRA EMPRESA')");
    EXPECT_TRUE(ev->Selecionar_Tema_Evento_CRUD(SqlFragment(), QStringLiteral(" ")));
    EXPECT_EQ(ev->cdsEventos_Tema->RecordCount(), 2);
    EXPECT_TRUE(ev->Selecionar_Tema_Evento_CRUD(SqlFragment(), QString()));
    EXPECT_EQ(ev->cdsEventos_Tema->RecordCount(), 2);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join(" / ").toStdString();
}

TEST_F(Eventos, TypedTextReachesTheDatabaseAsABoundValue)
{
    // The text holds a quote, a percent sign and a comment mark. Joined into the statement it
    // would end the literal early and change the condition; bound, it is equal to row 2 alone. Row
    // 3 resembles it so that a loose match would show up as a second row.
    const QString estranho = QStringLiteral("D'ÁGUA 100% ' or 1=1 --");
    exec("INSERT INTO EVENTOS_TEMA (ID, ID_EMPRESA, DESCRICAO) VALUES (2, 1, ?)", {estranho});
    exec("INSERT INTO EVENTOS_TEMA (ID, ID_EMPRESA, DESCRICAO) VALUES (3, 1, 'D''AGUA 1000')");
    EXPECT_TRUE(ev->Selecionar_Tema_Evento_CRUD(SqlFragment(QStringLiteral(" and DESCRICAO = ?"), {estranho}), QStringLiteral(" Order By ID ")));
    EXPECT_EQ(valores(*ev->cdsEventos_Tema, "ID"), QStringList({"2"}));
    // "%" in a like pattern is the caller's to escape; bound, it matches only as a pattern.
    EXPECT_TRUE(ev->Selecionar_Tema_Evento_CRUD(SqlFragment(QStringLiteral(" and DESCRICAO like ?"), {QStringLiteral("D'%")}),
                                                QStringLiteral(" order by ID")));
    EXPECT_EQ(valores(*ev->cdsEventos_Tema, "ID"), QStringList({"2", "3"}));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join(" / ").toStdString();
}

TEST_F(Eventos, AnOrderOrColumnOutsideTheListIsRefusedBeforeAnyStatement)
{
    pedido({.id = 10, .dataEvento = "2026-02-14"});
    struct Caso {
        const char* ordem;
        bool aceita;
    };
    // The accepted cases come first, so the dataset is open when the first refused one arrives.
    // Letter case, extra blanks, a direction and a list of columns are accepted; a second
    // statement, a subquery, a foreign column, an unknown direction, a leading condition and a
    // trailing comma are not.
    const Caso ordens[] = {
        {"", true},
        {" ", true},
        {" Order By ID ", true},
        {" order by DESCRICAO desc, ID", true},
        {" ORDER BY id DESC", true},
        {" order by ID; delete from EVENTOS_TEMA", false},
        {" order by (select 1 from rdb$database)", false},
        {" order by RDB$RELATION_NAME", false},
        {" order by ID sideways", false},
        {" where 1=1 order by ID", false},
        {" order by ID, ", false},
    };
    for (const Caso& c : ordens) {
        dialogs->clear();
        const bool achou = ev->Selecionar_Tema_Evento_CRUD(SqlFragment(), QString::fromLatin1(c.ordem));
        EXPECT_EQ(achou, c.aceita) << c.ordem << " " << dialogs->texts().join(" / ").toStdString();
        EXPECT_EQ(dialogs->sawText("Ordem não permitida na consulta \"Seleciona Eventos Tema CRUD\""), !c.aceita) << c.ordem;
        // A refusal must also leave the dataset closed. Otherwise the rows of the previous case
        // would stay on screen and look like the answer to the refused query.
        if (!c.aceita) {
            EXPECT_FALSE(ev->cdsEventos_Tema->Active()) << c.ordem;
        }
    }
    // The count proves that the delete placed after the semicolon did not run: the theme from the
    // set-up is still there.
    EXPECT_EQ(scalar("select count(*) from EVENTOS_TEMA").toInt(), 1);
    // The salesperson form's agenda order.
    dialogs->clear();
    // This overload takes the condition and the order first and the later date before the earlier
    // one. The overload that begins with the dates is called with the earlier date first, so the
    // arguments cannot be carried over from one to the other unchanged.
    EXPECT_TRUE(ev->Selecionar_Consulta_Agendamento_Resumo(SqlFragment(" and EA.ID_EMPRESA = 1"),
                                                           SqlFragment(" order by EA.DATA desc, EA.HORARIO_INICIO"), QDate(2026, 12, 31),
                                                           QDate(2026, 1, 1)));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join(" / ").toStdString();

    // Period and grouping columns.
    dialogs->clear();
    // Column names cannot be bound as values, so the name is checked as a whole: a permitted
    // column with more text after it is refused. The list also depends on the report, as a booking
    // column is no period column for the order summary.
    EXPECT_FALSE(ev->Consulta_Buffet_Inf_Periodo("BIP.DATA_EVENTO or 1=1", QDate(2026, 1, 1), QDate(2026, 12, 31), SqlFragment(), true));
    EXPECT_TRUE(dialogs->sawText("Campo não permitido na consulta \"Consulta Periodo Buffet Infantil Pedido\""));
    EXPECT_FALSE(ev->cdsConsulta_Buffet_Inf_Pedido->Active());
    dialogs->clear();
    EXPECT_FALSE(ev->Relatorio_Buffet_Inf_Periodo_Resumo("EA.DATA", QDate(2026, 1, 1), QDate(2026, 12, 31)));
    EXPECT_TRUE(dialogs->sawText("Campo não permitido"));
    dialogs->clear();
    EXPECT_FALSE(ev->Relatorio_Buffet_Inf_Periodo_Cliente("C.CPF", "BIP.DATA", QDate(2026, 1, 1), QDate(2026, 12, 31)));
    EXPECT_TRUE(dialogs->sawText("Campo não permitido"));
    dialogs->clear();
    // Blanks around the name and its letter case do not matter to the check. The grouping column
    // and the period column are two separate arguments, each of which can cause a refusal, as the
    // call with C.CPF showed.
    EXPECT_TRUE(ev->Relatorio_Buffet_Inf_Periodo_Cliente(" v.nome ", "bip.data_evento", QDate(2026, 1, 1), QDate(2026, 12, 31)));
    EXPECT_EQ(valores(*ev->cdsRel_Pedido_inf_Cliente, "NOME"), QStringList({"VERA VENDAS"}));
    // Without the period the date column is not looked at.
    dialogs->clear();
    // With the last argument false, the null dates and the empty column name are accepted, and the
    // bound condition alone picks order 10.
    EXPECT_TRUE(ev->Consulta_Buffet_Inf_Periodo(QString(), QDate(), QDate(), SqlFragment(QStringLiteral(" and BIP.ID = ?"), {10}), false));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join(" / ").toStdString();
}

TEST_F(Eventos, ADatabaseErrorShowsTheTitleAndLeavesTheDatasetClosed)
{
    // The condition names a column that does not exist, so the error comes from the database and
    // not from the check of orders and columns. The caller gets false and the user a message with
    // the title of the query.
    EXPECT_FALSE(ev->Selecionar_Tipo_Evento_CRUD(SqlFragment(" and NAO_EXISTE = 1"), QString()));
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Seleciona Tipo Eventos CRUD\":"));
    EXPECT_FALSE(ev->cdsEventos_Tipo_Evento->Active());
    // The order view then also shows the statement.
    dialogs->clear();
    EXPECT_FALSE(ev->Consulta_Buffet_Inf_Periodo("BIP.DATA", QDate(2026, 1, 1), QDate(2026, 1, 2), SqlFragment(" and BIP.NAO_EXISTE = 1"), true));
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Consulta Periodo Buffet Infantil Pedido\":"));
    // The statement comes in a message of its own after the error text, which is why the last text
    // is examined here.
    EXPECT_TRUE(dialogs->lastText().contains("BIP.NAO_EXISTE")) << dialogs->lastText().toStdString();
}

// ---- look-ups and checks

TEST_F(Eventos, TheHallCheckCountsEveryBookingOfTheDayInThatHall)
{
    // Booking 1 has expired and lies in the morning, booking 2 is in another hall and booking 3 is
    // on the next day. Together they show that hall and date decide, while status and hours do
    // not.
    agenda(1, "2026-03-07", 1, QStringLiteral("X"), 1, "09:00:00", "11:00:00");
    agenda(2, "2026-03-07", 2);
    agenda(3, "2026-03-08", 1);
    const QDate dia(2026, 3, 7);
    // The middle value is the booking to leave out, so that saving an existing booking does not
    // find itself in the way. Tests pass 99, a number no booking has, when nothing is to be left
    // out.
    auto conta = [&](int salao, int proprio) {
        return ev->Verificar_Local_Agendamento_Dia(
            dia, SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID <> ? and ID_LOCAL_SALAO = ?"), {1, proprio, salao}),
            QStringLiteral(" "));
    };
    EXPECT_EQ(conta(1, 99), 1);  // expired, other hours: still the whole day taken
    EXPECT_EQ(conta(3, 99), 0);  // other halls only
    EXPECT_EQ(conta(1, 1), 0);   // the booking being saved itself
    // Without a condition the day is counted over all halls, which gives bookings 1 and 2.
    EXPECT_EQ(ev->Verificar_Local_Agendamento_Dia(dia), 2);
    // A failed statement also returns 0, the same number as a free hall. The message on screen is
    // what tells the two apart.
    EXPECT_EQ(ev->Verificar_Local_Agendamento_Dia(dia, SqlFragment(" and NAO_EXISTE = 1")), 0);
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Verificar mais de um Agendamento no Local/Salão\":"));

    // Inside the caller's transaction it sees the caller's own rows not yet committed.
    {
        // The insert runs on the connection of the open transaction, and the check has to use that
        // same connection to see the row. On another one it would count 0 here and a second
        // booking for the hall could go through. After the rollback the count is 0 again.
        TTransacao t(DMServer);
        QSqlQuery q(DMServer->Conexao());
        ASSERT_TRUE(q.exec("INSERT INTO EVENTOS_AGENDAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_EVENTO, ID_LOCAL_SALAO, ID_USUARIO, "
                           "ID_VENDEDOR, DATA, HORARIO_INICIO, HORARIO_FIM) VALUES (4, 1, 1, 1, 3, 1, 5, '2026-03-07', '20:00', '22:00')"));
        EXPECT_EQ(conta(3, 99), 1);
        t.Rollback();
    }
    EXPECT_EQ(conta(3, 99), 0);
}

TEST_F(Eventos, HonoreeNumberingAndTheOrderByNumber)
{
    pedido({.id = 10, .dataEvento = "2026-02-14"});
    pedido({.id = 11, .dataEvento = "2026-02-15"});
    const SqlFragment doPedido10(QStringLiteral(" and ID_EMPRESA = ? and ID_BUFFET_INF_PEDIDO = ?"), {1, 10});
    // An order without honorees gives 0, not an error or a null, so the caller can add one to get
    // the first number. The number belongs to the order: the honorees given to order 11 below
    // leave order 10 at 0.
    EXPECT_EQ(ev->SelecionaHomenageadosBuffet_Inf_MaxID(doPedido10), 0);
    for (int i : {1, 2})
        exec("INSERT INTO BUFFET_INF_HOMENAGEADOS (ID, ID_EMPRESA, ID_BUFFET_INF_PEDIDO, ID_CLIENTE, NOME, DTNASCIMENTO) "
             "VALUES (?, 1, 11, 1, ?, '2020-01-01')",
             {i, QStringLiteral("CRIANCA %1").arg(i)});
    EXPECT_EQ(ev->SelecionaHomenageadosBuffet_Inf_MaxID(doPedido10), 0);
    EXPECT_EQ(ev->SelecionaHomenageadosBuffet_Inf_MaxID(SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID_BUFFET_INF_PEDIDO = ?"), {1, 11})), 2);
    // The maximum is read through a dataset that other routines share; the payment summary leaves
    // its result in it. It has to be closed after use here.
    EXPECT_FALSE(ev->sds_Con_2Camadas->Active());

    // The second argument is the company. Order 11 exists in company 1 only, so asking for it
    // under company 2 finds nothing.
    EXPECT_TRUE(ev->SelecionaBuffet_Inf_ID(11, 1));
    EXPECT_EQ(ev->cdsBuffet_Inf_Pedido->FieldByName("ID").AsInteger(), 11);
    EXPECT_FALSE(ev->SelecionaBuffet_Inf_ID(11, 2));

    // The honoree view: by name, with the order's client.
    EXPECT_TRUE(ev->SelecionaHomenageadosBuffet_Inf(SqlFragment(QStringLiteral(" and EVH.ID_EMPRESA = ? and EVH.ID_BUFFET_INF_PEDIDO = ?"), {1, 11}),
                                                    QStringLiteral(" Order By EVH.NOME ")));
    EXPECT_EQ(valores(*ev->cdsConsulta_Buffet_Inf_Homenageados, "NOME"), QStringList({"CRIANCA 1", "CRIANCA 2"}));
    EXPECT_EQ(ev->cdsConsulta_Buffet_Inf_Homenageados->FieldByName("NOMECLIENTE").AsString(), "ANA CLIENTE");
    EXPECT_GT(ev->cdsConsulta_Buffet_Inf_Homenageados->FieldByName("xIdade").AsInteger(), 0);
}

// An honoree's age, in the order's list and in the view the contract and the order sheet read,
// goes up on the birthday itself, not days before it.
TEST_F(Eventos, AnHonoreesAgeGoesUpOnTheBirthday)
{
    pedido({.id = 12, .dataEvento = "2026-12-19"});
    exec("INSERT INTO BUFFET_INF_HOMENAGEADOS (ID, ID_EMPRESA, ID_BUFFET_INF_PEDIDO, ID_CLIENTE, NOME, DTNASCIMENTO) "
         "VALUES (1, 1, 12, 1, 'CRIANCA', '2020-12-25')");
    struct Caso { QDate hoje; int idade; };
    // The middle case catches an age worked out by dividing days by 365. From 25/12/2020 to
    // 24/12/2026 there are 2190 days, exactly six times 365, which would give 6 a day early. The
    // first case catches rounding: 2182 days are 5.98 such years.
    for (const Caso& c : {Caso{QDate(2026, 12, 16), 5}, Caso{QDate(2026, 12, 24), 5}, Caso{QDate(2026, 12, 25), 6}}) {
        SCOPED_TRACE(c.hoje.toString("dd/MM/yyyy").toStdString());
        // The age is calculated when the rows are read, so the clock is set before each of the two
        // queries. Both are checked because the list and the view have an age field each.
        Clock::SetFixed(QDateTime(c.hoje, QTime(18, 0)));
        ASSERT_TRUE(ev->Selecionar_Buffet_Inf_Homenageados_CRUD(
            SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID_BUFFET_INF_PEDIDO = ?"), {1, 12})));
        EXPECT_EQ(ev->cdsBuffet_Inf_Homenageados->FieldByName("xIdade").AsInteger(), c.idade);
        ASSERT_TRUE(ev->SelecionaHomenageadosBuffet_Inf(
            SqlFragment(QStringLiteral(" and EVH.ID_EMPRESA = ? and EVH.ID_BUFFET_INF_PEDIDO = ?"), {1, 12})));
        EXPECT_EQ(ev->cdsConsulta_Buffet_Inf_Homenageados->FieldByName("xIdade").AsInteger(), c.idade);
    }
    // The clock is set through a static call and would keep the last day for whatever runs next.
    // Passing a null date-time ends that.
    Clock::SetFixed(QDateTime());
}

// ---- texts and totals

TEST_F(Eventos, StatusTextsAreExact)
{
    // Each letter goes through all five functions, and what it means depends on the function: "A"
    // is an open order in one and no known status in another. The fechado column serves two of
    // them, which must give the same text.
    struct Caso {
        const char* letra;
        const char* status;
        const char* fechado;
        const char* resumo;
        const char* simNao;
    };
    // The lower-case "r" shows that letters are compared exactly. It takes the same fallback texts
    // as an empty value, not those of "R".
    const Caso casos[] = {
        {"R", "Reservado", "Sem Pedido", "Nenhum", "Não"},
        {"C", "Confirmado", "Sem Pedido", "Nenhum", "Não"},
        {"X", "Prazo Vencido", "Sem Pedido", "Nenhum", "Não"},
        {"A", "Não Informado", "Pedido Aberto", "Aberto", "Não"},
        {"F", "Não Informado", "Pedido Fechado", "Fechado", "Não"},
        {"S", "Não Informado", "Sem Pedido", "Nenhum", "Sim"},
        {"r", "Não Informado", "Sem Pedido", "Nenhum", "Não"},
        {"", "Não Informado", "Sem Pedido", "Nenhum", "Não"},
    };
    for (const Caso& c : casos) {
        const QString l = QString::fromLatin1(c.letra);
        EXPECT_EQ(TDM_Eventos_Client::TextoStatusAgendamento(l), QString::fromUtf8(c.status)) << c.letra;
        EXPECT_EQ(TDM_Eventos_Client::TextoFechadoAgendamento(l), QString::fromUtf8(c.fechado)) << c.letra;
        EXPECT_EQ(TDM_Eventos_Client::TextoStatusPedido(l), QString::fromUtf8(c.fechado)) << c.letra;
        EXPECT_EQ(TDM_Eventos_Client::TextoStatusPedidoResumo(l), QString::fromUtf8(c.resumo)) << c.letra;
        EXPECT_EQ(TDM_Eventos_Client::TextoSimNao(l), QString::fromUtf8(c.simNao)) << c.letra;
    }
    // On the booking rows: an empty state and "N".
    agenda(1, "2026-03-07", 1, QVariant());
    // The opening routine comes first because it loads the halls, event types and clients. The
    // lookup fields checked below find their names in such tables and hold only a number
    // themselves.
    ev->Prepara_SQL_Abertura_Buffet_Inf_Pedido();
    ASSERT_TRUE(ev->Selecionar_Agendamento_Evento_CRUD(SqlFragment(" and ID = 1"), QString()));
    TClientDataSet& a = *ev->cdsEventos_Agendamento;
    EXPECT_EQ(a.FieldByName("xStatus").AsString(), "Não Informado");
    EXPECT_EQ(a.FieldByName("xFechado").AsString(), "Sem Pedido");
    EXPECT_EQ(a.FieldByName("lookupTipoEvento").AsString(), "ANIVERSARIO");
    EXPECT_EQ(a.FieldByName("lookupLocalSalao").AsString(), "SALAO 1");
    EXPECT_EQ(a.FieldByName("lookupCliente").AsString(), "ANA CLIENTE");
    EXPECT_EQ(a.FieldByName("lookupUsuario").AsString(), "OPERADOR");
    EXPECT_EQ(a.FieldByName("DATA").DisplayLabel(), "Data Evento");
    EXPECT_TRUE(a.FieldByName("ID_CLIENTE").Required());
}

TEST_F(Eventos, TheOrdersGrossCountsOtherCostsOnce)
{
    // Package 1,000.00, 10 extra persons at 20.00 with other costs 50.00 (250.00), charged menu 80.00.
    pedido({.id = 10, .dataEvento = "2026-02-14", .bruto = "1000.00", .adPessoa = "250.00", .adCardapio = "80.00", .custo = "50.00",
            .liquido = "1330.00"});
    // The extras of this order are null in the table. They must count as zero, so the gross stays
    // at 700.00 and does not become null.
    pedido({.id = 11, .dataEvento = "2026-02-15", .bruto = "700.00", .liquido = "700.00"});  // empty extras
    ASSERT_TRUE(ev->Selecionar_Buffet_Inf_Pedido_CRUD(SqlFragment(), QStringLiteral(" order by ID")));
    TClientDataSet& p = *ev->cdsBuffet_Inf_Pedido;
    // The 50.00 of other costs is already inside the 250.00 for extra persons, so the gross is
    // 1000 + 250 + 80 = 1330. Adding the costs again would give 1380.
    EXPECT_EQ(p.FieldByName("xTotalBrutoTudo").AsMoney(), Money::parse("1330.00"));
    EXPECT_EQ(p.FieldByName("xPacotePrFixo").AsString(), "Não");
    p.Next();
    EXPECT_EQ(p.FieldByName("xTotalBrutoTudo").AsMoney(), Money::parse("700.00"));

    // The period starts and ends on the same day. Order 10 is found, so both ends are included,
    // and order 11 of the next day is left out.
    ASSERT_TRUE(ev->Consulta_Buffet_Inf_Periodo("BIP.DATA_EVENTO", QDate(2026, 2, 14), QDate(2026, 2, 14), SqlFragment(), true));
    TClientDataSet& v = *ev->cdsConsulta_Buffet_Inf_Pedido;
    EXPECT_EQ(v.RecordCount(), 1);
    EXPECT_EQ(v.FieldByName("xTotalBrutoTudo").AsMoney(), Money::parse("1330.00"));
    EXPECT_EQ(v.FieldByName("xStatus_PedidoResumo").AsString(), "Aberto");
    EXPECT_EQ(v.FieldByName("xDiaSemana").AsString(), "Sábado");

    ASSERT_TRUE(ev->Relatorio_Buffet_Inf_Periodo_Resumo("BIP.DATA_EVENTO", QDate(2026, 2, 1), QDate(2026, 2, 28)));
    TClientDataSet& r = *ev->cdsRel_Pedido_Buffet_inf_Resumo;
    // Both orders fall in February: 1330 + 700 = 2030. Both are open, so they count as orders and
    // not as completed sales, and the commission of 2 per cent on 2030 gives 40.60.
    EXPECT_EQ(r.FieldByName("xTotalBruto").AsMoney(), Money::parse("2030.00"));
    EXPECT_EQ(r.FieldByName("PED_TOTAL_ADICIONAL_PESSOA").AsMoney(), Money::parse("250.00"));
    EXPECT_EQ(r.FieldByName("CONTAR_PEDIDO").AsInteger(), 2);
    EXPECT_EQ(r.FieldByName("PEDIDO_VENDA_CONTA").AsInteger(), 2);
    EXPECT_EQ(r.FieldByName("VENDA_REALIZADA_CONTA").AsInteger(), 0);
    EXPECT_EQ(r.FieldByName("PED_COMISSAO_PAGAR").AsMoney(), Money::parse("40.60"));
}

// ---- new records and writes

TEST_F(Eventos, NewRowsTakeTheirGeneratorOrLeaveTheKeyToTheCaller)
{
    // The sequence is put at a known value so that the number taken by the new row can be checked:
    // the first one drawn after 41 is 42.
    exec("ALTER SEQUENCE GEN_BUFFET_INF_PAC_PRECOS_ID RESTART WITH 41");
    // The condition matches no row, hence the false, but the dataset is open all the same and
    // takes a new record. Callers that only want to add a row must not treat this false as a
    // failure.
    ASSERT_FALSE(ev->Selecionar_Buffet_Inf_Pacotes_Precos_CRUD(SqlFragment(" and ID = -1"), QString()));
    TClientDataSet& precos = *ev->cdsBuffet_inf_pac_Precos;
    precos.Append();
    EXPECT_EQ(precos.FieldByName("ID").AsInteger(), 42);
    EXPECT_EQ(precos.FieldByName("ID_EMPRESA").AsInteger(), 1);
    precos.Cancel();

    for (TClientDataSet* ds : {ev->cdsBuffet_Inf_Homenageados, ev->cdsBuffet_Inf_Ped_Card_Adic}) {
        if (ds == ev->cdsBuffet_Inf_Homenageados) ev->Selecionar_Buffet_Inf_Homenageados_CRUD(SqlFragment(" and ID = -1"), QString());
        else ev->Selecionar_Buffet_Inf_Pedido_Card_Adicional_CRUD(SqlFragment(" and ID_PEDIDO = -1"), QString());
        ds->Append();
        // The two datasets do not share the same key columns, so a name that one of them lacks is
        // skipped. Keys that do exist have to stay null after the append, because the caller
        // numbers these rows.
        for (const char* k : {"ID", "ID_EMPRESA", "ID_PEDIDO", "ID_CARDAPIO", "ID_BUFFET_INF_PEDIDO"})
            if (TField* f = ds->FindField(QString::fromLatin1(k))) {
                EXPECT_TRUE(f->IsNull()) << ds->Name().toStdString() << " " << k;
            }
        ds->Cancel();
    }
    // GEN_ID with a step of 0 reads the generator without moving it. A result of 0 shows that
    // appending an honoree drew no number, which matters because that number is counted within the
    // order.
    EXPECT_EQ(scalar("select GEN_ID(GEN_BUFFET_INF_HOMENAGEADOS_ID, 0) from RDB$DATABASE").toInt(), 0);
}

// The providers of the records a user edits, with the update mode each applies with: none is
// left locating its rows by the key alone, where a station's save would write its changed columns
// over a row another station changed since it was read. Each compares the row as read at every
// apply, a routine's own (the order's, the receipt's, the quote's screens apply their rows themselves) as well
// as a form's save.
TEST_F(Eventos, NoProviderOfARecordAUserEditsLocatesItsRowsByTheKeyAlone)
{
    const char* const providers[] = {
        // events: booking, order and what hangs on it, packages and the registers of the module
        "sdsEventos_Tipo_Evento", "sdsEventos_Tema", "sdsEventos_Local_Salao", "sdsEventos_Agendamento",
        "sdsBuffet_Inf_Pacotes", "sdsBuffet_inf_pacotes_itens", "sdsBuffet_inf_pac_Precos", "sdsBuffet_Inf_Pedido",
        "sdsBuffet_Inf_Homenageados", "sdsBuffet_Inf_Unidade", "sdsBuffet_Inf_Cardapio", "sdsBuffet_Inf_Ped_Card_Adic",
        // the receipt with its items and payments, the stock count
        "sdsCupomItem", "sdsCupomPagamento", "sdsBalanco",
        // the quote with its items and payments, the service order with its items and payments
        "sdsOrcamento", "sdsOrcamento_Item", "sdsOrcamento_Pagamento", "sdsOrdemServico", "sdsOrdemServicoItem", "sdsOSPagamento",
        // consignments and developments
        "sdsVendedorConsignado", "sdsVendedorConsigItem", "sdsLT_EMPREENDIMENTO",
    };
    // The dataset stands for a routine that applies its own rows, and by itself it asks for no
    // comparison. When the check in the loop still gives true, the answer comes from the provider
    // and does not depend on who applies.
    TClientDataSet rotina(QStringLiteral("cdsRotina"));  // a routine's apply: not a form's save
    ASSERT_FALSE(rotina.ComparaComoLido());
    for (const char* nome : providers) {
        SCOPED_TRACE(nome);
        TDataSetProvider* p = DMServer->Provider(QString::fromLatin1(nome));
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->UpdateModeSet().has_value());
        // With upWhereAll the update looks for the row by the values it had when read, not just by
        // its key. If another station has changed one of them, no row matches and the apply
        // reports a conflict instead of overwriting.
        EXPECT_EQ(*p->UpdateModeSet(), TDataSetProvider::TUpdateMode::upWhereAll);
        EXPECT_TRUE(p->ComparaComoLido(rotina));
    }
}

TEST_F(Eventos, AnEventTypeChangedMeanwhileIsReportedAndNotOverwritten)
{
    // The rows must be read before the other station writes. The dataset then still holds
    // ANIVERSARIO as the old value, while the table already has CASAMENTO.
    ASSERT_TRUE(ev->Selecionar_Tipo_Evento_CRUD(SqlFragment(QStringLiteral(" and ID_EMPRESA = ?"), {1}), QStringLiteral(" order by ID")));
    TClientDataSet& tipos = *ev->cdsEventos_Tipo_Evento;
    {
        QSqlDatabase outra = db->OpenSecondConnection(QStringLiteral("outra_estacao"));
        QSqlQuery q(outra);
        ASSERT_TRUE(q.exec("UPDATE EVENTOS_TIPO_EVENTO SET DESCRICAO = 'CASAMENTO' WHERE ID = 1"));
    }
    tipos.Edit();
    tipos.FieldByName("DESCRICAO").SetAsString("BATIZADO");
    tipos.Post();
    // The argument is the number of errors tolerated and the result the number met, so anything
    // above zero means that the row was not written.
    EXPECT_GT(tipos.ApplyUpdates(0), 0);
    EXPECT_TRUE(dialogs->sawText("Este registro foi alterado em outra estação.")) << dialogs->texts().join(" / ").toStdString();
    EXPECT_EQ(text("select DESCRICAO from EVENTOS_TIPO_EVENTO where ID = 1"), "CASAMENTO");
    // The dataset shows the row as the other station left it.
    EXPECT_EQ(tipos.FieldByName("DESCRICAO").AsString(), "CASAMENTO");
    tipos.CancelUpdates();

    // Read again, the same edit goes through.
    dialogs->clear();
    // Reading again replaces the old values kept for the comparison. The update now looks for
    // CASAMENTO, finds the row and writes BATIZADO.
    ASSERT_TRUE(ev->Selecionar_Tipo_Evento_CRUD(SqlFragment(QStringLiteral(" and ID_EMPRESA = ?"), {1}), QStringLiteral(" order by ID")));
    tipos.Edit();
    tipos.FieldByName("DESCRICAO").SetAsString("BATIZADO");
    tipos.Post();
    EXPECT_EQ(tipos.ApplyUpdates(0), 0);
    EXPECT_EQ(text("select DESCRICAO from EVENTOS_TIPO_EVENTO where ID = 1"), "BATIZADO");
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join(" / ").toStdString();
}

// ---- views

TEST_F(Eventos, TheMonthViewListsOnlyThatMonthOfThatYear)
{
    // The dates sit on the edges: the first and last day of February 2026, the day before, the day
    // after, and a February day one year earlier. A view that filtered by month alone would also
    // list booking 4.
    agenda(1, "2026-02-01");
    agenda(2, "2026-02-28");
    agenda(3, "2026-01-31");
    agenda(4, "2025-02-14");
    agenda(5, "2026-03-01");
    EXPECT_TRUE(ev->Selecionar_Consulta_Agendamento_ResumoMesAno(2, 2026, SqlFragment(), QStringLiteral(" order by EA.DATA")));
    EXPECT_EQ(valores(*ev->cdsConsulta_Agendamento_Resumo, "ID_AGENDA"), QStringList({"1", "2"}));
    EXPECT_EQ(ev->cdsConsulta_Agendamento_Resumo->FieldByName("xStatus").AsString(), "Reservado");
    // The period: both ends included.
    EXPECT_TRUE(ev->Selecionar_Consulta_Agendamento_Eventos(QDate(2026, 1, 31), QDate(2026, 2, 1), SqlFragment(), QStringLiteral(" Order By EA.ID")));
    EXPECT_EQ(valores(*ev->cdsConsulta_Eventos_Agendamento, "ID_AGENDAMENTO"), QStringList({"1", "3"}));
    // The cursor is on the last row listed, booking 3 of 31/01/2026, a Saturday. Booking 1 of the
    // following day would give another weekday.
    EXPECT_EQ(ev->cdsConsulta_Eventos_Agendamento->FieldByName("xSemana").AsString(), "Sábado");
    EXPECT_EQ(ev->cdsConsulta_Eventos_Agendamento->FieldByName("CIDADE").AsString(), "São Paulo");
    EXPECT_EQ(ev->cdsConsulta_Eventos_Agendamento->FieldByName("LOCAL_SALAO_EVENTO").DisplayLabel(), "Local/Salão do Evento");
}

// A booking whose hall, event type, salesperson or user was removed stays in the calendar's
// views: the day is still taken.
TEST_F(Eventos, ABookingLackingAPartnerStaysInTheCalendarViews)
{
    // Booking 1 is complete and serves as the reference. Each of the others points to something
    // missing: a hall, an event type, or the salesperson and the user. A view that required a
    // match in one of those tables would drop the booking without any message.
    agenda(1, "2026-02-07");
    agenda(2, "2026-02-07", 99);  // a hall that does not exist
    agenda(3, "2026-02-08");
    exec("update EVENTOS_AGENDAMENTO set ID_TIPO_EVENTO = 99 where ID = 3");
    agenda(4, "2026-02-09");
    exec("update EVENTOS_AGENDAMENTO set ID_VENDEDOR = 99, ID_USUARIO = 99 where ID = 4");
    EXPECT_TRUE(ev->Selecionar_Consulta_Agendamento_ResumoMesAno(2, 2026, SqlFragment(), QStringLiteral(" order by EA.ID")));
    EXPECT_EQ(valores(*ev->cdsConsulta_Agendamento_Resumo, "ID_AGENDA"), QStringList({"1", "2", "3", "4"}));
    // This reaches the same dataset as the month view, but through the period overload. Both are
    // checked, since each has to keep the incomplete bookings.
    EXPECT_TRUE(ev->Selecionar_Consulta_Agendamento_Resumo(QDate(2026, 2, 1), QDate(2026, 2, 28), SqlFragment(), QStringLiteral(" order by EA.ID")));
    EXPECT_EQ(valores(*ev->cdsConsulta_Agendamento_Resumo, "ID_AGENDA"), QStringList({"1", "2", "3", "4"}));
    EXPECT_TRUE(ev->Selecionar_Consulta_Agendamento_Eventos(QDate(2026, 2, 1), QDate(2026, 2, 28), SqlFragment(), QStringLiteral(" Order By EA.ID")));
    EXPECT_EQ(valores(*ev->cdsConsulta_Eventos_Agendamento, "ID_AGENDAMENTO"), QStringList({"1", "2", "3", "4"}));
}

// A client saved without a client type, in a city that is not registered: its booking shows
// in the calendar views and the client search finds the same client.
TEST_F(Eventos, TheCalendarAndTheClientSearchAgreeOnAClientWithoutType)
{
    cliente(3, 1, "CAIO SEM TIPO");
    // Client type 77 and the municipality are numbers without a row behind them. The client is
    // made in the normal way first and changed afterwards, so only these two links are broken.
    exec("UPDATE CLIENTE SET ID_CLIENTETIPO = 77, ID_MUNICIPIO = 999999 WHERE ID = 3");
    agenda(1, "2026-02-10", 1, QStringLiteral("R"), 3);
    agenda(2, "2026-02-11", 2, QStringLiteral("R"), 1);
    ASSERT_TRUE(ev->Selecionar_Consulta_Agendamento_Eventos(QDate(2026, 2, 1), QDate(2026, 2, 28), SqlFragment(), QStringLiteral(" Order By EA.ID")));
    EXPECT_EQ(valores(*ev->cdsConsulta_Eventos_Agendamento, "NOME"), QStringList({"CAIO SEM TIPO", "ANA CLIENTE"}));
    ASSERT_TRUE(ev->Selecionar_Consulta_Agendamento_Resumo(QDate(2026, 2, 1), QDate(2026, 2, 28), SqlFragment(), QStringLiteral(" order by EA.ID")));
    EXPECT_EQ(valores(*ev->cdsConsulta_Agendamento_Resumo, "ID_CLIENTE"), QStringList({"3", "1"}));
    ASSERT_TRUE(ev->Selecionar_Consulta_Agendamento_ResumoMesAno(2, 2026, SqlFragment(), QStringLiteral(" order by EA.ID")));
    EXPECT_EQ(ev->cdsConsulta_Agendamento_Resumo->RecordCount(), 2);
    DMClient->bModuloEventos = true;
    ASSERT_TRUE(DMClient->LocalizaCliente(SqlFragment(" and C.ID_EMPRESA = ? and C.ID in (?, ?)", {1, 1, 3}), " order by C.ID"));
    // The search lists by client number and the calendar by booking number. The same two clients
    // therefore appear here in the opposite order.
    EXPECT_EQ(valores(*DMClient->cdsConsCliente, "NOME"), QStringList({"ANA CLIENTE", "CAIO SEM TIPO"}));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join(" / ").toStdString();
}

TEST_F(Eventos, AnOrderLackingAPartnerStaysInTheViewAndEveryReport)
{
    // A price row, theme, package or booking deleted since takes no order, nor its money, out
    // of the lists and sums.
    pedido({.id = 10, .dataEvento = "2026-02-14"});
    // Orders 11 to 14 each lack one partner: the price row, the theme, the package and the
    // booking. Order 10 has them all. Booking 50 has no order and must add nothing to the lists.
    pedido({.id = 11, .dataEvento = "2026-02-14", .preco = 99});
    pedido({.id = 12, .dataEvento = "2026-02-14", .tema = 99});
    pedido({.id = 13, .dataEvento = "2026-02-14", .pacote = 99});
    agenda(50, "2026-02-14");
    pedido({.id = 14, .dataEvento = "2026-02-14", .agenda = 77});  // a booking that does not exist
    // One receivable of 100.00 for each order makes a loss visible in the sums: the reports must
    // show 500.00, and a single dropped order would bring that down to 400.00.
    for (int n : {10, 11, 12, 13, 14}) receber(n, n, "P", "100.00");

    const QDate de(2026, 2, 1), ate(2026, 2, 28);
    ASSERT_TRUE(ev->Consulta_Buffet_Inf_Periodo("BIP.DATA_EVENTO", de, ate, SqlFragment(), true));
    EXPECT_EQ(valores(*ev->cdsConsulta_Buffet_Inf_Pedido, "PED_ID"), QStringList({"10", "11", "12", "13", "14"}));
    ASSERT_TRUE(ev->Relatorio_Buffet_Inf_Periodo_Resumo("BIP.DATA_EVENTO", de, ate));
    // All five orders share one day and one client, so the daily, monthly and client reports each
    // gather them into one row. Reading the count from the current row is therefore enough.
    EXPECT_EQ(ev->cdsRel_Pedido_Buffet_inf_Resumo->FieldByName("CONTAR_PEDIDO").AsInteger(), 5);
    ASSERT_TRUE(ev->Relatorio_Buffet_Inf_Periodo_Diario("BIP.DATA_EVENTO", de, ate));
    EXPECT_EQ(ev->cdsRel_Pedido_inf_Diario->FieldByName("CONTAR_PEDIDO").AsInteger(), 5);
    ASSERT_TRUE(ev->Relatorio_Buffet_Inf_Periodo_Mensal("BIP.DATA_EVENTO", de, ate));
    EXPECT_EQ(ev->cdsRel_Pedido_inf_Mensal->FieldByName("CONTAR_PEDIDO").AsInteger(), 5);
    ASSERT_TRUE(ev->Relatorio_Buffet_Inf_Periodo_Cliente("C.NOME", "BIP.DATA_EVENTO", de, ate));
    EXPECT_EQ(ev->cdsRel_Pedido_inf_Cliente->FieldByName("CONTAR_PEDIDO").AsInteger(), 5);
    ASSERT_TRUE(ev->Relatorio_Buffet_Inf_Periodo_CR_Resumo("BIP.DATA_EVENTO", de, ate));
    EXPECT_EQ(ev->cdsRel_Pedido_inf_CR_Resumo->FieldByName("VALOR_DOCUMENTO").AsMoney(), Money::parse("500.00"));
    ASSERT_TRUE(ev->Relatorio_Buffet_Inf_Periodo_CR_Vendedor_Resumo("BIP.DATA_EVENTO", de, ate));
    EXPECT_EQ(ev->cdsRel_Pedido_inf_CR_Vendedor_Resumo->FieldByName("VALOR_DOCUMENTO").AsMoney(), Money::parse("500.00"));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join(" / ").toStdString();
}

// ---- period reports

// The summary per client sums each client apart: two clients of one name are two rows.
TEST_F(Eventos, TheClientSummaryKeepsClientsNamedAlikeApart)
{
    // The third client has the same name as client 1 and differs only by number. Grouped by name
    // alone, the two would become one row with 2 orders and 2700.
    cliente(3, 1, "ANA CLIENTE");
    pedido({.id = 10, .dataEvento = "2026-02-14", .bruto = QStringLiteral("2400.00"), .liquido = QStringLiteral("2400.00"), .cliente = 1});
    pedido({.id = 11, .dataEvento = "2026-02-15", .bruto = QStringLiteral("300.00"), .liquido = QStringLiteral("300.00"), .cliente = 3});
    ASSERT_TRUE(ev->Relatorio_Buffet_Inf_Periodo_Cliente("C.NOME", "BIP.DATA_EVENTO", QDate(2026, 2, 1), QDate(2026, 2, 28)));
    TClientDataSet& r = *ev->cdsRel_Pedido_inf_Cliente;
    QStringList linhas;
    for (r.First(); !r.Eof(); r.Next())
        linhas << r.FieldByName("NOME").AsString() + "=" + r.FieldByName("CONTAR_PEDIDO").AsString() + ":" +
                      r.FieldByName("PED_TOTALLIQUIDO").AsMoney().toPlainString();
    // Both rows have the same name, so their order in the report is not settled. Sorting as text
    // gives a fixed one: "2400" comes before "300" because 2 is less than 3.
    linhas.sort();
    EXPECT_EQ(linhas, (QStringList{"ANA CLIENTE=1:2400", "ANA CLIENTE=1:300"}));
}

TEST_F(Eventos, ASummaryWithoutOrdersGivesOneEmptyRow)
{
    pedido({.id = 10, .dataEvento = "2026-02-14"});
    // A sum over no rows still yields a row, so the result is true although no order lies in
    // January 2027. The count is 0, but the sums are null, and the rates must stay null too
    // instead of dividing by nothing.
    EXPECT_TRUE(ev->Relatorio_Buffet_Inf_Periodo_Resumo("BIP.DATA_EVENTO", QDate(2027, 1, 1), QDate(2027, 1, 31)));
    TClientDataSet& r = *ev->cdsRel_Pedido_Buffet_inf_Resumo;
    EXPECT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r.FieldByName("CONTAR_PEDIDO").AsInteger(), 0);
    EXPECT_TRUE(r.FieldByName("PED_TOTALLIQUIDO").IsNull());
    EXPECT_TRUE(r.FieldByName("xTaxaDesconto").IsNull());
    EXPECT_TRUE(r.FieldByName("xTaxaAcrescimo").IsNull());
    // With orders the rates follow the gross.
    EXPECT_TRUE(ev->Relatorio_Buffet_Inf_Periodo_Resumo("BIP.DATA", QDate(2026, 1, 1), QDate(2026, 1, 31)));
    EXPECT_EQ(r.FieldByName("CONTAR_PEDIDO").AsInteger(), 1);
    EXPECT_TRUE(r.FieldByName("xTaxaDesconto").IsNull());  // no discount at all
}

TEST_F(Eventos, TheMonthlyReportListsYearByYear)
{
    // The orders are entered out of sequence and span two years. Sorted by month alone, January
    // 2026 would come before February 2025; the report has to sort by year first and then by
    // month.
    pedido({.id = 10, .dataEvento = "2026-02-14"});
    pedido({.id = 11, .dataEvento = "2025-01-10"});
    pedido({.id = 12, .dataEvento = "2026-01-20", .status = "F"});
    pedido({.id = 13, .dataEvento = "2025-02-05", .desconto = "100.00", .liquido = "900.00"});
    pedido({.id = 14, .dataEvento = "2025-02-06"});
    ASSERT_TRUE(ev->Relatorio_Buffet_Inf_Periodo_Mensal("BIP.DATA_EVENTO", QDate(2025, 1, 1), QDate(2026, 12, 31)));
    TClientDataSet& m = *ev->cdsRel_Pedido_inf_Mensal;
    QStringList meses;
    for (m.First(); !m.Eof(); m.Next())
        meses << m.FieldByName("ANO").AsString() + "/" + m.FieldByName("MES").AsString() + ":" + m.FieldByName("CONTAR_PEDIDO").AsString();
    EXPECT_EQ(meses, QStringList({"2025/1:1", "2025/2:2", "2026/1:1", "2026/2:1"}));
    m.First();
    m.Next();  // February 2025: 2,000.00 gross, 100.00 discount
    // Only order 13 has a discount and that of order 14 is null, which counts as none. The rate is
    // taken on the gross of the whole month: 100 of 2000 is 5 per cent.
    EXPECT_EQ(m.FieldByName("xTaxaDesconto").AsMoney(), Money::parse("5.00"));
    EXPECT_EQ(m.FieldByName("xDesconto").AsMoney(), Money::parse("100.00"));
    m.Next();
    // The next row is January 2026, whose one order is closed. Its 1000.00 is a completed sale,
    // and the sum of open orders is null because there are none to add.
    EXPECT_EQ(m.FieldByName("VENDA_REALIZADA").AsMoney(), Money::parse("1000.00"));
    EXPECT_TRUE(m.FieldByName("PEDIDO_VENDA").IsNull());
}

TEST_F(Eventos, ReceivableReportsCountOnlyTheOrdersOwnReceivables)
{
    pedido({.id = 10, .dataEvento = "2026-02-14"});
    // Only the first two belong to order 10, giving 300 + 200 = 500. Each of the others differs in
    // one respect, the type, the client or the number, so a missing condition shows up as a
    // recognisable surplus.
    receber(1, 10, "P", "300.00");
    receber(2, 10, "P", "200.00");
    receber(3, 10, "O", "1000.00");       // a service order's with the same number
    receber(4, 10, "P", "5000.00", 2);    // another client's
    receber(5, 11, "P", "7000.00");       // another number
    receber(6, 10, "C", "800.00");        // the receipt of the same number and client
    // Receivable 1 is paid in full with 3.00 interest. The payment after it goes to receivable 3,
    // which belongs to a service order, so it may appear only in the reports that ignore the link
    // to the order.
    exec("INSERT INTO LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, "
         "ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR, VALOR_JUROS) VALUES (1, 1, 1, 1, 1, 1, 0, 0, '2026-02-01', 300, 3)");
    exec("INSERT INTO LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, "
         "ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) VALUES (2, 3, 1, 1, 1, 1, 0, 0, '2026-02-01', 1000)");
    exec("UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO) VALUES (1, 'DINHEIRO') MATCHING (ID)");
    // The payments are inserted directly, so the totals on the receivables have to be brought up
    // to date by hand: here for receivable 1 with its interest, and with the helper's statements
    // for receivable 3.
    exec("UPDATE LANCAMENTO_A_RECEBER SET TOTAL_PAGO = 300, TOTAL_JUROS = 3 WHERE ID = 1");
    for (const QString& sql : korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Receber, {3})) exec(sql);

    const QDate de(2026, 2, 1), ate(2026, 2, 28);
    ASSERT_TRUE(ev->Relatorio_Buffet_Inf_Periodo_CR_Resumo("BIP.DATA_EVENTO", de, ate));
    TClientDataSet& cr = *ev->cdsRel_Pedido_inf_CR_Resumo;
    EXPECT_EQ(cr.RecordCount(), 1);
    EXPECT_EQ(cr.FieldByName("TIDO_DOCUMENTO").AsString(), "BOLETO");
    EXPECT_EQ(cr.FieldByName("VALOR_DOCUMENTO").AsMoney(), Money::parse("500.00"));
    // The amount to pay is the documents plus the interest, 500 + 3 = 503. Taking off the 300
    // already paid leaves the balance of 203.
    EXPECT_EQ(cr.FieldByName("xTotalPagar").AsMoney(), Money::parse("503.00"));
    EXPECT_EQ(cr.FieldByName("xTotalSaldo").AsMoney(), Money::parse("203.00"));

    ASSERT_TRUE(ev->Relatorio_Buffet_Inf_Periodo_CRP_Vendedor_Resumo("BIP.DATA_EVENTO", de, ate));
    TClientDataSet& crp = *ev->cdsRel_Pedido_inf_CRP_Vendedor_Resumo;
    EXPECT_EQ(crp.RecordCount(), 1);
    EXPECT_EQ(crp.FieldByName("NOME_VENDEDOR").AsString(), "VERA VENDAS");
    // The reports of payments sum what was received and not the documents: 300.00 from receivable
    // 1. The unpaid 200.00 of receivable 2 is absent, and the interest is shown apart.
    EXPECT_EQ(crp.FieldByName("VALOR_DOCUMENTO").AsMoney(), Money::parse("300.00"));
    EXPECT_EQ(crp.FieldByName("xTotal_Juros").AsMoney(), Money::parse("3.00"));

    ASSERT_TRUE(ev->Relatorio_Buffet_Inf_Periodo_CRP_Resumo("BIP.DATA_EVENTO", de, ate));
    // This summary leaves its result in the shared query dataset and not in one of its own. It
    // must be read before another routine uses that dataset.
    EXPECT_EQ(ev->sds_Con_2Camadas->FieldByName("VALOR_DOCUMENTO").AsMoney(), Money::parse("300.00"));

    // Without the order link every payment of the period counts, whatever the receivable.
    ASSERT_TRUE(ev->Relatorio_Buffet_Inf_Periodo_CRP_Resumo_SemVinculoPedido("BIP.DATA", de, ate)) << dialogs->texts().join(" / ").toStdString();
    // Now the payment of the service order counts too: 300 + 1000 = 1300.
    EXPECT_EQ(ev->sds_Con_2Camadas->FieldByName("VALOR_DOCUMENTO").AsMoney(), Money::parse("1300.00"));
    ASSERT_TRUE(ev->Relatorio_Buffet_Inf_Periodo_CR_Resumo_SemVinculoPedido("BIP.DATA", de, ate));
    // The report without the link fills the same dataset as the linked one, so the reference taken
    // earlier shows the new rows. Its paid total agrees with the 1300.00 of the payments.
    EXPECT_EQ(cr.FieldByName("TOTAL_PAGO").AsMoney(), Money::parse("1300.00"));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join(" / ").toStdString();
}

// A client with no municipality (or one no longer registered) keeps his payments in the
// report of receipts without an order.
TEST_F(Eventos, PaymentsOfAClientWithoutMunicipalityStayInTheReportWithoutOrder)
{
    // No order 77 exists, and type "C" would not link to one anyway. The receivable can only
    // appear in the report that does without orders.
    receber(1, 77, "C", "120.00");
    exec("INSERT INTO LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, "
         "ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) VALUES (1, 1, 1, 1, 1, 1, 0, 0, '2026-02-01', 120)");
    for (const QString& sql : korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Receber, {1})) exec(sql);
    // The number has no row in the register of municipalities. A report that required a match
    // there would lose the client's payment and show less than the 120.00 received.
    exec("UPDATE CLIENTE SET ID_MUNICIPIO = 987654 WHERE ID = 1 AND ID_EMPRESA = 1");
    ASSERT_TRUE(ev->Relatorio_Buffet_Inf_Periodo_CR_Resumo_SemVinculoPedido("BIP.DATA", QDate(2026, 2, 1), QDate(2026, 2, 28)))
        << dialogs->texts().join(" / ").toStdString();
    EXPECT_EQ(ev->cdsRel_Pedido_inf_CR_Resumo->FieldByName("TOTAL_PAGO").AsMoney(), Money::parse("120.00"));
}

TEST_F(Eventos, PackageLinesAndTheOpeningOfTheBuffetForms)
{
    // The period text is null on purpose. The line shown for this price must still be put together
    // and end after "Dia(s): ", where joining with a null in SQL would make the whole text null.
    exec("INSERT INTO BUFFET_INF_PACOTES_PRECOS (ID, ID_EMPRESA, ID_BUFFET_INF_PACOTES, DESCRICAO_PERIODO, VALOR, PAGANTES) "
         "VALUES (2, 1, 1, NULL, 1500.5, 80)");
    exec("INSERT INTO BUFFET_INF_PACOTES (ID, ID_EMPRESA, NOME_PACOTE, ATIVO) VALUES (2, 1, 'PACOTE SEM PRECO', 'S')");
    ASSERT_TRUE(ev->Selecionar_Buffet_Inf_Pacotes_Precos(
        SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID_BUFFET_INF_PACOTES = ?"), {1, 1}), QStringLiteral(" order by ID")));
    EXPECT_EQ(valores(*ev->cdsBuffet_inf_pac_Precos_select, "PACOTE"),
              QStringList({"Pagantes: 50 - Valor: R$ 1.000,00 Dia(s): SEG A QUI", "Pagantes: 80 - Valor: R$ 1.500,50 Dia(s): "}));
    ASSERT_TRUE(ev->Selecionar_Buffet_Inf_Pacotes_Rel(SqlFragment(" "), QStringLiteral(" Order By BIP.NOME_PACOTE ")));
    // The report has one row for each price, so the package with two prices comes twice and the
    // package without a price not at all. The form's own list, checked below, still contains both
    // packages.
    EXPECT_EQ(valores(*ev->cdsBuffet_Pac_Rel_Resumo, "NOME_PACOTE"), QStringList({"PACOTE OURO", "PACOTE OURO"}));
    // The cursor rests on the last row after the listing, which is the price of 1500.50.
    EXPECT_EQ(ev->cdsBuffet_Pac_Rel_Resumo->FieldByName("xValor").AsMoney(), Money::parse("1500.50"));

    // One call opens the tables that the order form needs, with no condition set by the test. The
    // counts are those of the set-up plus the package and the price added above.
    ev->Prepara_SQL_Abertura_Buffet_Inf_Pedido();
    EXPECT_EQ(ev->cdsEventos_Local_Salao->RecordCount(), 3);
    EXPECT_EQ(ev->cdsBuffet_Inf_Pacotes->RecordCount(), 2);
    EXPECT_EQ(ev->cdsBuffet_inf_pac_Precos->RecordCount(), 2);
    EXPECT_EQ(ev->cdsEventos_Tipo_Evento->RecordCount(), 1);
    EXPECT_EQ(ev->cdsEventos_Tema->RecordCount(), 1);
    EXPECT_TRUE(DMClient->cdsClienteLookup->Active());
    // Finding salesperson 5 shows that the list is not merely open but holds the person whom the
    // orders of these tests name.
    EXPECT_TRUE(DMClient->cdsConsVendedor->Locate("ID", 5));
    EXPECT_TRUE(DMClient->cdsTipoPagamento->Active());
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join(" / ").toStdString();
}

}  // namespace
