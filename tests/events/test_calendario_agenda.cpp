// The booking calendar: where the days of a month fall in the 42 cells, how each day is
// painted from its bookings, the month's title, the click counter that opens a day, the
// month's chart, the day detail's link to the order, and "Agenda Eventos" through calendar,
// choice and booking form.
#include "tests/events/EventosFormsFixture.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "events/CalendarioAgenda.h"
#include "events/uCalendarioAgendaTipoAcao.h"
#include "events/uCalendarioDaAgendaEventos.h"
#include "events/uConsultaAgendaDetalhe.h"
#include "events/uGrafico_Estatistica_Agenda_Buffet_Inf.h"
#include "platform/Clock.h"

using namespace calendario;

namespace {

// Both months are built with today set to 1 January 2000, so no cell carries the today mark and
// plain day numbers can be compared. PosicaoDoDia gives the column first and the row second, both
// from 0, with Sunday as column 0. 1 March 2025 is a Saturday, so it lands at column 6, row 0. The
// 31st lies 30 cells further, at index 36, which is row 36 / 7 = 5 and column 36 % 7 = 1.
TEST(GradeDoMes, DaysFallInTheirColumnAndRowAndCellsAfterTheLastDayStayOutside)
{
    const QMap<QDate, QList<AgendaDoDia>> nada;
    // March 2025 has 31 days and begins on a Saturday.
    const GradeMes marco = GradeMes::Monta(QDate(2025, 3, 17), QDate(2000, 1, 1), nada);
    int c = -1, l = -1;
    ASSERT_TRUE(marco.PosicaoDoDia(1, c, l));
    EXPECT_EQ(c, 6);
    EXPECT_EQ(l, 0);
    ASSERT_TRUE(marco.PosicaoDoDia(31, c, l));
    EXPECT_EQ(c, 1);
    EXPECT_EQ(l, 5);
    // A cell outside the month is known in two ways, the state Fora and a day of 0. The loops look
    // at one sign before the 1st and at the other after the 31st.
    for (int col = 0; col < 6; ++col) EXPECT_EQ(marco.Celula(col, 0).estado, EstadoDia::Fora) << col;
    for (int col = 2; col < 7; ++col) EXPECT_EQ(marco.Celula(col, 5).dia, 0) << col;
    EXPECT_EQ(marco.DataDaCelula(1, 5), QDate(2025, 3, 31));
    EXPECT_EQ(marco.Celula(6, 0).legenda, "01");

    // February 2026 has 28 days and begins on a Sunday: rows 0 to 3 exactly.
    const GradeMes fevereiro = GradeMes::Monta(QDate(2026, 2, 1), QDate(2000, 1, 1), nada);
    for (int lin = 0; lin < kLinhas; ++lin)
        for (int col = 0; col < kColunas; ++col) {
            // 28 days starting on a Sunday fill four rows exactly, so the row alone tells whether
            // a cell belongs to the month. A grid that started one column off would fail here at
            // both ends.
            const bool dentro = lin <= 3;
            EXPECT_EQ(fevereiro.Celula(col, lin).dia > 0, dentro) << col << "/" << lin;
            EXPECT_EQ(fevereiro.Celula(col, lin).estado == EstadoDia::Fora, !dentro) << col << "/" << lin;
        }
    EXPECT_EQ(fevereiro.Celula(6, 3).dia, 28);
}

TEST(GradeDoMes, TheEarliestBookingThatIsNotExpiredDecidesTheDay)
{
    // The bookings in the two mixed cases are listed with the later one first, so a result taken
    // from the first list entry instead of the earliest time would fail. An expired booking is
    // passed over when another follows: X at 8h and C at 15h give Confirmado. If expired ones are
    // all there is, the day still counts as Reservado, not as free.
    const struct {
        const char* caso;
        QList<AgendaDoDia> agendas;
        EstadoDia esperado;
    } casos[] = {
        {"nenhum", {}, EstadoDia::Livre},
        {"reservado 10h, confirmado 14h", {{QTime(14, 0), "C"}, {QTime(10, 0), "R"}}, EstadoDia::Reservado},
        {"confirmado 9h, reservado 14h", {{QTime(14, 0), "R"}, {QTime(9, 0), "C"}}, EstadoDia::Confirmado},
        {"só vencido", {{QTime(10, 0), "X"}}, EstadoDia::Reservado},
        {"vencido 8h, confirmado 15h", {{QTime(8, 0), "X"}, {QTime(15, 0), "C"}}, EstadoDia::Confirmado},
    };
    for (const auto& c : casos) EXPECT_EQ(EstadoPorAgendamentos(c.agendas), c.esperado) << c.caso;
}

TEST(GradeDoMes, TodayReadsHojeUnderTheDayAndTheMonthTitleIsSpaced)
{
    // The second argument is today, 9 September 2014. The 9th must carry the extra line and the
    // 10th must not.
    const GradeMes g = GradeMes::Monta(QDate(2014, 9, 1), QDate(2014, 9, 9), {});
    int c = 0, l = 0;
    ASSERT_TRUE(g.PosicaoDoDia(9, c, l));
    EXPECT_EQ(g.Celula(c, l).legenda, "09\n ( hoje )");
    ASSERT_TRUE(g.PosicaoDoDia(10, c, l));
    EXPECT_EQ(g.Celula(c, l).legenda, "10");
    EXPECT_EQ(TituloMes(QDate(2014, 9, 20)), QStringLiteral("S E T E M B R O   2 0 1 4  ."));
    // The titles are compared space by space. April has four spaces between the month and the
    // year, while September and March have three, so a change to the spacing shows up here.
    EXPECT_EQ(TituloMes(QDate(2026, 4, 1)), QStringLiteral("A B R I L    2 0 2 6  ."));
    EXPECT_EQ(TituloMes(QDate(2026, 3, 1)), QStringLiteral("M A R Ç O   2 0 2 6  ."));
}

TEST(GradeDoMes, ASecondClickOnTheSameCellOpensItAndAnotherCellStartsAgain)
{
    ContadorCliques c;
    // "C/L" is what the counter reports before any cell was clicked. It can't match a real column
    // and row pair, so the first click never passes for a second one.
    EXPECT_EQ(c.CelulaAnterior(), "C/L");
    EXPECT_FALSE(c.Clique(2, 1));
    // Moving from (2,1) to (3,1) counts as a first click on the new cell. The next click on (3,1)
    // is the second, opens the day and sets the count back to 0.
    EXPECT_FALSE(c.Clique(3, 1));
    EXPECT_TRUE(c.Clique(3, 1));
    EXPECT_EQ(c.Contagem(), 0);
    EXPECT_FALSE(c.Clique(3, 1));  // the count started again after the opening
    EXPECT_TRUE(c.Clique(3, 1));
}

// Runs the real calendar window against the test database with the clock held at 10 March 2026,
// 9:00. That date decides which month a new window shows, which cell is today's and which
// reservations have run out, so the dates in the tests below are chosen around it.
class CalendarioAgenda : public EventosForms {
protected:
    void SetUp() override
    {
        EventosForms::SetUp();
        // The wait is set on the class and not on one window, so it has to be zero before Abre
        // creates a window and it holds for each one a test opens.
        TfCalendarioDaAgendaEventos::EsperaMs = 0;
        Clock::SetFixed(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    }
    void TearDown() override
    {
        // The null date takes away the March 2026 time, so that the tests of other fixtures don't
        // run with it.
        Clock::SetFixed(QDateTime());
        EventosForms::TearDown();
    }
    // Agenda creates the row without a start time being given, so the time is written afterwards
    // by ID. The null QDate stands where the reservation deadline goes, which keeps deadlines out
    // of the tests that use this helper.
    void AgendaAs(int id, const QDate& dia, const QString& hora, const QString& status, const QString& fechado = "N", int empresa = 1)
    {
        Agenda(id, dia, 1, status, QDate(), fechado, empresa);
        Exec(QStringLiteral("update EVENTOS_AGENDAMENTO set HORARIO_INICIO = '%1' where ID = %2").arg(hora).arg(id));
    }
    // Opens the window without a modal loop, so that the test can go on calling its handlers.
    // Bookings meant for the first painting have to be in the table before this call.
    std::unique_ptr<TfCalendarioDaAgendaEventos> Abre()
    {
        auto f = std::make_unique<TfCalendarioDaAgendaEventos>();
        f->show();
        QApplication::processEvents();
        return f;
    }
    // The cell of a day of the grid shown.
    static std::pair<int, int> Celula(const TfCalendarioDaAgendaEventos& f, int dia)
    {
        int c = -1, l = -1;
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. If the day isn't found, the failure is recorded and the pair {-1, -1}
        // goes back to the caller.
        EXPECT_TRUE(f.Grade().PosicaoDoDia(dia, c, l));
        return {c, l};
    }
};

// Day 5 has R at 10:00 and C at 14:00, so it takes the reserved colour. Day 6 has an expired
// booking alone and looks reserved too. Day 8 has a booking of company 2, which must leave the
// cell as white and as bare of detail button and picture as day 9, which has none.
TEST_F(CalendarioAgenda, EachDayIsPaintedFromItsBookingsOfTheCurrentCompany)
{
    AgendaAs(1, QDate(2026, 3, 5), "10:00:00", "R");
    AgendaAs(2, QDate(2026, 3, 5), "14:00:00", "C");
    AgendaAs(3, QDate(2026, 3, 6), "10:00:00", "X");
    AgendaAs(4, QDate(2026, 3, 7), "16:00:00", "C", "A");
    AgendaAs(5, QDate(2026, 3, 8), "16:00:00", "C", "N", 2);  // another company's
    auto f = Abre();
    EXPECT_EQ(f->lblMeses->text(), QStringLiteral("M A R Ç O   2 0 2 6  ."));
    const QColor reservado(52, 188, 203), confirmado(90, 194, 61);
    const struct { int dia; QColor cor; bool detalhe; } casos[] = {
        {5, reservado, true}, {6, reservado, true}, {7, confirmado, true}, {8, Qt::white, false}, {9, Qt::white, false}};
    for (const auto& c : casos) {
        const auto [col, lin] = Celula(*f, c.dia);
        EXPECT_EQ(f->Painel(col, lin)->ColorTo(), c.cor) << c.dia;
        EXPECT_EQ(f->BotaoDetalhe(col, lin)->isVisibleTo(f.get()), c.detalhe) << c.dia;
        EXPECT_EQ(f->Imagem(col, lin)->isVisibleTo(f.get()), c.detalhe) << c.dia;
        // QTableWidget takes the row first, while Painel, BotaoDetalhe and Imagem take the column
        // first. The day number is padded to two digits, so 5 reads "05".
        EXPECT_EQ(f->StringGrid->item(lin, col)->text(), QStringLiteral("%1").arg(c.dia, 2, 10, QLatin1Char('0')));
    }
    const auto [hc, hl] = Celula(*f, 10);
    EXPECT_EQ(f->Painel(hc, hl)->Caption(), "10\n ( hoje )");
    // March 2026 begins on a Sunday and has 31 days: the cells after the 31st are hidden.
    EXPECT_FALSE(f->Painel(3, 4)->isVisibleTo(f.get()));
    // With the 1st at column 0, the 31st has index 30, which is row 4, column 2. It is the last
    // cell shown.
    EXPECT_TRUE(f->Painel(2, 4)->isVisibleTo(f.get()));
}

TEST_F(CalendarioAgenda, ClicksOnTwoCellsOpenNothingAndASecondClickOnTheSecondOpensItsDay)
{
    AgendaAs(1, QDate(2026, 3, 20), "10:00:00", "R");
    auto f = Abre();
    const auto [c1, l1] = Celula(*f, 12);
    const auto [c2, l2] = Celula(*f, 20);
    // The first click goes to the panel of day 12 and the second to the picture of day 20. The
    // third, on the panel of day 20, opens the day, so panel and picture of one cell must feed the
    // same count.
    f->nph_0_0Click(f->Painel(c1, l1));
    f->nph_0_0Click(f->Imagem(c2, l2));
    EXPECT_FALSE(f->bConfirmar);
    EXPECT_TRUE(f->isVisible());
    f->nph_0_0Click(f->Painel(c2, l2));
    EXPECT_TRUE(f->bConfirmar);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    // The date is handed over as text in day/month/year order, with two digits for day and month.
    EXPECT_EQ(f->sDataPassarParametroTelasCAE, "20/03/2026");
    EXPECT_EQ(f->Calendario->selectedDate(), QDate(2026, 3, 20));
    // The day's bookings are in the booking query set for the booking form.
    TClientDataSet& c = *ev->cdsConsulta_Eventos_Agendamento;
    ASSERT_EQ(c.RecordCount(), 1);
    EXPECT_EQ(c.FieldByName("ID_AGENDAMENTO").AsInteger(), 1);
}

TEST_F(CalendarioAgenda, TodaysCellHandsOverTodayAndAnotherYearRebuildsTheGrid)
{
    auto f = Abre();
    const auto [c, l] = Celula(*f, 10);
    // The caption of this cell is "10" with "( hoje )" on a second line. The date handed over must
    // be free of that second line, which a conversion of the whole caption to a number would trip
    // over.
    f->nph_0_0Click(f->Painel(c, l));
    f->nph_0_0Click(f->Painel(c, l));
    EXPECT_EQ(f->sDataPassarParametroTelasCAE, "10/03/2026");

    AgendaAs(1, QDate(2027, 3, 3), "10:00:00", "C");
    auto g = Abre();
    g->Calendario->setSelectedDate(QDate(2027, 3, 3));
    // Setting the date from code doesn't make QCalendarWidget emit its clicked signal, so the
    // handler is called by hand.
    g->CalendarioClick();
    EXPECT_EQ(g->AnoGrade(), "2027");
    EXPECT_EQ(g->lblMeses->text(), QStringLiteral("M A R Ç O   2 0 2 7  ."));
    const auto [c3, l3] = Celula(*g, 3);
    EXPECT_EQ(g->Painel(c3, l3)->ColorTo(), QColor(90, 194, 61));
    EXPECT_EQ(c3, 3);  // March 2027 begins on a Monday
}

// One set of bookings feeds both charts. By status it gives R 2, C 1 and X 1; by the FECHADO
// letter it gives A 1, F 1 and N 2. The expired booking therefore also counts among those without
// an order. The bookings of April and of company 2 must appear in neither chart.
TEST_F(CalendarioAgenda, TheChartCountsTheMonthsBookingsInTheirColours)
{
    AgendaAs(1, QDate(2026, 3, 2), "10:00:00", "R", "N");
    AgendaAs(2, QDate(2026, 3, 3), "10:00:00", "R", "A");
    AgendaAs(3, QDate(2026, 3, 4), "10:00:00", "C", "F");
    AgendaAs(4, QDate(2026, 3, 5), "10:00:00", "X", "N");
    AgendaAs(5, QDate(2026, 4, 5), "10:00:00", "C", "F");      // another month
    AgendaAs(6, QDate(2026, 3, 5), "10:00:00", "C", "F", 2);   // another company
    auto f = Abre();
    TfGrafico_Estatistica_Agenda_Buffet_Inf* visto = nullptr;
    QList<Fatia> agenda, pedido;
    QString titulo;
    // Stands in for the modal loop. The slices and the title are copied while the chart window
    // exists; afterwards the pointer is merely compared with null and not followed.
    dialogs->onShowModal = [&](QDialog* d) {
        if (auto* g = qobject_cast<TfGrafico_Estatistica_Agenda_Buffet_Inf*>(d)) {
            g->show();
            QApplication::processEvents();
            visto = g;
            agenda = g->GraficoAgenda->Fatias;
            pedido = g->GraficoPedido->Fatias;
            titulo = g->GraficoAgenda->Titulo;
        }
        return 1;
    };
    f->bbGraficoClick();
    ASSERT_TRUE(visto);
    EXPECT_EQ(titulo, QStringLiteral("Estatistica de Agendamento de Festas - M A R Ç O   2 0 2 6  ."));
    const struct { const char* rotulo; int qtd; QColor cor; } esperadoAgenda[] = {
        {"Reservado", 2, QColor(0, 255, 0)}, {"Confirmado", 1, QColor(0, 0, 255)}, {"Prazo Vencido", 1, QColor(255, 0, 0)}};
    const struct { const char* rotulo; int qtd; QColor cor; } esperadoPedido[] = {
        {"Pedido(s) Aberto(s)", 1, QColor(255, 255, 0)}, {"Pedido(s) Fechado(s)", 1, QColor(0, 0, 255)}, {"Sem Pedido", 2, QColor(255, 251, 240)}};
    ASSERT_EQ(agenda.size(), 3);
    ASSERT_EQ(pedido.size(), 3);
    // The slices are compared by index, so their order is part of what is tested, along with
    // labels, counts and colours.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(agenda[i].rotulo, QString::fromUtf8(esperadoAgenda[i].rotulo));
        EXPECT_EQ(agenda[i].quantidade, esperadoAgenda[i].qtd) << i;
        EXPECT_EQ(agenda[i].cor, esperadoAgenda[i].cor) << i;
        EXPECT_EQ(pedido[i].rotulo, QString::fromUtf8(esperadoPedido[i].rotulo));
        EXPECT_EQ(pedido[i].quantidade, esperadoPedido[i].qtd) << i;
        EXPECT_EQ(pedido[i].cor, esperadoPedido[i].cor) << i;
    }

    // A month without bookings shows no chart.
    visto = nullptr;
    // The pointer was cleared just before, so a value left from the March chart can't hide a chart
    // shown for June.
    f->Calendario->setSelectedDate(QDate(2026, 6, 1));
    f->bbGraficoClick();
    EXPECT_FALSE(visto);
    EXPECT_TRUE(Mensagens().contains("Atenção...\nNenhum registro a ser visualizado."));
}

TEST_F(CalendarioAgenda, TheDetailLinkRefusesAnExpiredBookingAndAsksWhenThereIsNoOrder)
{
    AgendaAs(1, QDate(2026, 3, 12), "10:00:00", "X", "N");
    AgendaAs(2, QDate(2026, 3, 12), "14:00:00", "R", "N");
    auto f = Abre();
    const auto [c, l] = Celula(*f, 12);
    ASSERT_TRUE(f->BotaoDetalhe(c, l)->isVisibleTo(f.get()));
    QStringList paineis;
    // Both flags start as true, so a detail window that never opened would fail the checks for
    // false below.
    bool abriuX = true, abriuSemPedidoNao = true;
    dialogs->onShowModal = [&](QDialog* d) {
        auto* det = qobject_cast<TfConsultaAgendaDetalhe*>(d);
        if (!det) return 1;
        det->show();
        QApplication::processEvents();
        paineis << det->pDia->text();
        EXPECT_EQ(det->Links.size(), 2);
        det->LinkClick(0);  // ordered by client and start time: the expired one first
        abriuX = det->PosAbrirPedido();
        // The answer is queued after the first link has shown its refusal, so that it is there for
        // the question of the second link.
        dialogs->answers.push_back(IDNO);
        det->LinkClick(1);
        abriuSemPedidoNao = det->PosAbrirPedido();
        return 2;
    };
    f->sb_0_0Click(f->BotaoDetalhe(c, l));
    ASSERT_EQ(paineis.size(), 1);
    EXPECT_EQ(paineis[0], QStringLiteral("Dia  12/03/2026 - Quinta"));
    EXPECT_FALSE(abriuX);
    EXPECT_FALSE(abriuSemPedidoNao);
    const QStringList t = dialogs.service->texts();
    EXPECT_TRUE(t.contains("Atenção...\nO Prazo de Reserva esta vencido.")) << Mensagens().toStdString();
    EXPECT_TRUE(t.contains("Atenção...\nO Pedido não foi criado, deseja prosseguir e inserir o Pedido?")) << Mensagens().toStdString();
    // The day is stored for the rest of the program even though neither link went on to an order.
    EXPECT_EQ(DMClient->dtDataEvento_Global, QDate(2026, 3, 12));

    // A yes goes on to the order of that date.
    dialogs->onShowModal = [&](QDialog* d) {
        auto* det = qobject_cast<TfConsultaAgendaDetalhe*>(d);
        if (!det) return 1;
        dialogs->answers.push_back(IDYES);
        det->LinkClick(1);
        // The flag was left false by the first round, so a true can come from this click alone.
        abriuSemPedidoNao = det->PosAbrirPedido();
        return 2;
    };
    f->sb_0_0Click(f->BotaoDetalhe(c, l));
    EXPECT_TRUE(abriuSemPedidoNao);
}

// A reservation whose deadline passed yesterday is expired when the calendar is opened, even
// though no booking list has been opened since: its chart slice is "Prazo Vencido" and its
// detail link does not open an order on it. One whose deadline is today is still reserved.
TEST_F(CalendarioAgenda, AReservationPastItsDeadlineIsExpiredInTheCalendar)
{
    // With today at 10 March, a deadline of the 9th has passed and one of the 10th has not. All
    // three rows start as "R", so a different status can only come from the program.
    Agenda(1, QDate(2026, 3, 20), 1, "R", QDate(2026, 3, 9));   // deadline yesterday
    Agenda(2, QDate(2026, 3, 21), 1, "R", QDate(2026, 3, 10));  // deadline today
    Agenda(3, QDate(2026, 3, 22), 1, "R", QDate(2026, 3, 9), "N", 2);  // another company's
    auto f = Abre();
    QList<Fatia> agenda;
    bool abriu = true;
    dialogs->onShowModal = [&](QDialog* d) {
        if (auto* g = qobject_cast<TfGrafico_Estatistica_Agenda_Buffet_Inf*>(d)) {
            g->show();
            QApplication::processEvents();
            agenda = g->GraficoAgenda->Fatias;
        } else if (auto* det = qobject_cast<TfConsultaAgendaDetalhe*>(d)) {
            det->show();
            QApplication::processEvents();
            det->LinkClick(0);
            abriu = det->PosAbrirPedido();
            return 2;
        }
        return 1;
    };
    f->bbGraficoClick();
    ASSERT_EQ(agenda.size(), 3);
    // Index 0 is Reservado and index 2 Prazo Vencido, the order shown in the chart test above. A
    // count of 2 at index 2 would mean that the other company's booking was taken in.
    EXPECT_EQ(agenda[0].quantidade, 1);  // Reservado: the one of today's deadline
    EXPECT_EQ(agenda[2].quantidade, 1);  // Prazo Vencido
    const auto [c, l] = Celula(*f, 20);
    f->sb_0_0Click(f->BotaoDetalhe(c, l));
    EXPECT_FALSE(abriu);
    EXPECT_TRUE(dialogs.service->texts().contains("Atenção...\nO Prazo de Reserva esta vencido.")) << Mensagens().toStdString();
    EXPECT_EQ(Value("select STATUS from EVENTOS_AGENDAMENTO where ID = 3").toString(), "R");  // not this company's to change
}

TEST_F(CalendarioAgenda, ADayWithoutBookingsHasNoDetailAndTheChoiceWindowDefaultsToTheList)
{
    auto f = Abre();
    const auto [c, l] = Celula(*f, 15);
    // The handler is called directly with the cell's button, so its own test for an empty day is
    // reached whether or not the button can be seen.
    f->sb_0_0Click(f->BotaoDetalhe(c, l));
    EXPECT_TRUE(Mensagens().contains("Atenção...\nNenhum registro encontrao."));

    TfCalendarioAgendaTipoAcao escolha;
    EXPECT_EQ(escolha.windowTitle(), QStringLiteral("Ação a ser executada"));
    EXPECT_TRUE(escolha.bbConsultarAgendamentos->isDefault());
    escolha.reject();  // Esc
    // The flag reads true even after Esc, so by itself it doesn't say that a new booking was
    // chosen. Choosing the list turns it off.
    EXPECT_TRUE(escolha.bIncluirAgendamento);
    escolha.bbConsultarAgendamentosClick();
    EXPECT_FALSE(escolha.bIncluirAgendamento);
}

}  // namespace
