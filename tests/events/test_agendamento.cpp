// The booking form through its actions: the defaults of a new booking, the reservations whose
// deadline passed, the checks of a save and their order, the hall conflict and its question,
// the confirmation, the search, the deletion of a booking with an order, "Abrir Pedido" and the
// quick client; and two stations booking one hall for one day on the Firebird server.
#include "tests/events/EventosFormsFixture.h"
#include <QHeaderView>
#include <QTableView>

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

#include "data/DatabaseFile.h"
#include "data/Transacao.h"
#include "data/PasswordHash.h"
#include "events/uCadBuffet_Inf_Pedido.h"
#include "events/uCadCliente_Buffet_Expresso.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/uUsuario.h"
#include "formparts/CadastroControles.h"
#include "shell/base/DBControls.h"
#include "shell/FormFactory.h"
#include "shell/uPrincipal.h"
#include "tests/support/DigestoDeTeste.h"

namespace {

class Agendamento : public EventosForms {
protected:
    std::unique_ptr<TfCadAgendamento_Enventos> Abre() { return Tabelas::Abre<TfCadAgendamento_Enventos>("ac_eve_agenta"); }

    static void Escolhe(QComboBox* c, const QString& texto)
    {
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
    }
    // A new booking of client 3 in hall 1 on `dia`.
    static void Preenche(TfCadAgendamento_Enventos& f, const QDate& dia, const QString& salao = QStringLiteral("SALAO 1"))
    {
        f.ac_incluir->trigger();
        Escolhe(f.DBlcboxCliente, "ANA MARIA SOUZA");
        Escolhe(f.DBlcboxVendedor, "CARLA VENDAS");
        Escolhe(f.DBlcboxTipoEvento, "ANIVERSARIO");
        Escolhe(f.DBlcboxLocalSalao, salao);
        f.DsPrinc()->FieldByName("DATA").SetAsDate(dia);
    }
    int Agendas(const QString& where = QStringLiteral("1=1")) { return Value("select count(*) from EVENTOS_AGENDAMENTO where " + where).toInt(); }
};

TEST_F(Agendamento, ANewBookingStartsTodayFromEightToSixReservedAndWithoutOrder)
{
    auto f = Abre();
    f->ac_incluir->trigger();
    TClientDataSet* d = f->DsPrinc();
    EXPECT_EQ(d->State(), TDataSetState::dsInsert);
    EXPECT_EQ(d->FieldByName("DATA").AsDate(), Clock::Today());
    EXPECT_EQ(d->FieldByName("DATA_RESERVA").AsDate(), Clock::Today());
    EXPECT_EQ(d->FieldByName("HORARIO_INICIO").Value().toTime(), QTime(8, 0));
    EXPECT_EQ(d->FieldByName("HORARIO_FIM").Value().toTime(), QTime(18, 0));
    EXPECT_EQ(d->FieldByName("STATUS").AsString(), "R");
    EXPECT_EQ(d->FieldByName("FECHADO").AsString(), "N");
    EXPECT_EQ(d->FieldByName("ID_EMPRESA").AsInteger(), 1);
    EXPECT_EQ(d->FieldByName("ID_USUARIO").AsInteger(), 5);
    EXPECT_TRUE(f->rbReservado->isChecked());
    EXPECT_FALSE(f->ac_agev_pedido->isVisible());
}

// A time typed as its six digits is that time, not midnight.
TEST_F(Agendamento, ATimeTypedAsItsDigitsIsThatTime)
{
    auto f = Abre();
    f->ac_incluir->trigger();
    for (TDBEdit* e : {f->DBEditHorarioInicio, f->DBEditHorarioFim}) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, e == f->DBEditHorarioInicio ? "140000" : "180000");
        QTest::keyClick(e, Qt::Key_Tab);
        e->UpdateRecord();
    }
    EXPECT_EQ(f->DsPrinc()->FieldByName("HORARIO_INICIO").Value().toTime(), QTime(14, 0));
    EXPECT_EQ(f->DsPrinc()->FieldByName("HORARIO_FIM").Value().toTime(), QTime(18, 0));
    EXPECT_EQ(f->DBEditHorarioFim->text(), "18:00:00");
}

TEST_F(Agendamento, AReservationWhoseDeadlinePassedInsideThePeriodBecomesExpired)
{
    const QDate hoje = Clock::Today();
    Agenda(1, hoje, 1, "R", hoje.addDays(-1));            // due yesterday, inside: expires
    Agenda(2, hoje, 2, "R", hoje);                        // due today: stays
    Agenda(3, hoje.addDays(20), 1, "R", hoje.addDays(-1)); // outside the period: stays
    Agenda(4, hoje, 3, "C", hoje.addDays(-1));            // confirmed: stays
    Agenda(5, hoje, 1, "R", hoje.addDays(-1), "N", 2);    // another company: stays
    auto f = Abre();  // the form's period is today's
    const auto estados = Rows("select ID, STATUS from EVENTOS_AGENDAMENTO order by ID");
    const char* esperados[] = {"X", "R", "R", "C", "R"};
    ASSERT_EQ(estados.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(estados[i][1].toString(), esperados[i]) << "booking " << i + 1;

    // The search marks them too, for its own period.
    f->dtpFinal->setDate(hoje.addDays(30));
    f->bbLocalizar->click();
    EXPECT_EQ(Value("select STATUS from EVENTOS_AGENDAMENTO where ID = 3").toString(), "X");
    EXPECT_EQ(ev->cdsConsulta_Eventos_Agendamento->RecordCount(), 4);
}

TEST_F(Agendamento, ASaveWithoutClientSalespersonTypeOrHallIsRefusedInThatOrder)
{
    auto f = Abre();
    struct Caso {
        QComboBox* vazio;
        const char* mensagem;
    } casos[] = {{f->DBlcboxCliente, "Atenção...\nÉ necessário informar o Cliente."},
                 {f->DBlcboxVendedor, "Atenção...\nÉ necessário informar o Vendedor(a)."},
                 {f->DBlcboxTipoEvento, "Atenção...\nÉ necessário informar o Tipo de Evento."},
                 {f->DBlcboxLocalSalao, "Atenção...\nÉ necessário informar o Local / Salão."}};
    // Each case empties one field and every field after it: the first empty one is named.
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].mensagem);
        Preenche(*f, Clock::Today());
        for (size_t j = i; j < std::size(casos); ++j) casos[j].vazio->setCurrentIndex(-1);
        dialogs->clear();
        f->ac_salvar->trigger();
        EXPECT_EQ(dialogs->lastText(), QString::fromUtf8(casos[i].mensagem));
        EXPECT_EQ(f->DsPrinc()->State(), TDataSetState::dsInsert);
        EXPECT_EQ(Agendas(), 0);
        f->ac_cancelar->trigger();
    }
}

TEST_F(Agendamento, AHallTakenThatDayWarnsAsksAndNoLeavesTheBookingUnsaved)
{
    const QDate dia = Clock::Today().addDays(10);
    Agenda(1, dia, 1);
    Agenda(2, dia, 2, "R", QDate(), "N", 2);  // another company's booking of the hall is no conflict
    auto f = Abre();
    Preenche(*f, dia);
    dialogs->clear();
    dialogs->answers = {IDNO};
    f->ac_salvar->trigger();
    ASSERT_GE(dialogs->shown.size(), 2u);
    EXPECT_EQ(dialogs->shown[0].kind, "panel");
    EXPECT_EQ(dialogs->shown[0].text, "Atenção... Já existe agendamento para o Local/Salão neste Dia.");
    EXPECT_TRUE(dialogs->shown[0].caption.endsWith("|Módulo - Agendamento de Eventos"));
    EXPECT_EQ(dialogs->shown[1].text, "Atenção...\nDeseja continuar mesmo com o conflito de Local/Salão ?");
    EXPECT_EQ(f->DsPrinc()->State(), TDataSetState::dsInsert);
    EXPECT_EQ(Agendas(), 2);

    // Yes: both bookings share the hall and the day; hall 2 of company 1 is free that day.
    dialogs->answers = {IDYES};
    f->ac_salvar->trigger();
    EXPECT_EQ(Agendas("ID_LOCAL_SALAO = 1 and ID_EMPRESA = 1"), 2);
    Preenche(*f, dia, "SALAO 2");
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_FALSE(dialogs->sawText("Já existe agendamento"));
    EXPECT_EQ(Agendas("ID_LOCAL_SALAO = 2 and ID_EMPRESA = 1"), 1);
}

// A party that ends after midnight holds its hall into the next day: a booking of that hall on
// the next day is warned of, as one whose own party crosses into a day the hall is booked; a
// party ending at midnight, or one in another hall, takes nothing of the next day.
TEST_F(Agendamento, APartyEndingAfterMidnightHoldsItsHallIntoTheNextDay)
{
    const QDate dia = Clock::Today().addDays(10);
    struct Caso {
        const char* oQue;
        int outroDia;           // the other booking's day, from `dia`
        const char* outroInicio, *outroFim;
        int outroSalao;
        const char* inicio, *fim;  // this booking's times, on `dia`
        bool aviso;
    };
    const Caso casos[] = {
        {"the evening before ends at 02:00", -1, "20:00:00", "02:00:00", 1, "10:00:00", "14:00:00", true},
        {"the evening before ends at midnight", -1, "18:00:00", "00:00:00", 1, "10:00:00", "14:00:00", false},
        {"the evening before is in another hall", -1, "20:00:00", "02:00:00", 2, "10:00:00", "14:00:00", false},
        {"this party crosses into a booked day", 1, "10:00:00", "14:00:00", 1, "21:00:00", "03:00:00", true},
        {"a party two days before", -2, "20:00:00", "02:00:00", 1, "10:00:00", "14:00:00", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.oQue);
        Exec("delete from EVENTOS_AGENDAMENTO");
        Exec(QStringLiteral("INSERT INTO EVENTOS_AGENDAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_EVENTO, ID_LOCAL_SALAO, ID_USUARIO, "
                            "ID_VENDEDOR, DATA, HORARIO_INICIO, HORARIO_FIM, STATUS, FECHADO) VALUES (1, 1, 3, 1, %1, 5, 1, '%2', '%3', '%4', "
                            "'R', 'N')")
                 .arg(c.outroSalao)
                 .arg(dia.addDays(c.outroDia).toString(Qt::ISODate), QString::fromLatin1(c.outroInicio), QString::fromLatin1(c.outroFim)));
        auto f = Abre();
        Preenche(*f, dia);
        f->DsPrinc()->FieldByName("HORARIO_INICIO").SetValue(QTime::fromString(QString::fromLatin1(c.inicio), "HH:mm:ss"));
        f->DsPrinc()->FieldByName("HORARIO_FIM").SetValue(QTime::fromString(QString::fromLatin1(c.fim), "HH:mm:ss"));
        dialogs->clear();
        dialogs->answers = {IDNO};
        f->ac_salvar->trigger();
        EXPECT_EQ(dialogs->sawText("Já existe agendamento para o Local/Salão neste Dia."), c.aviso) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(Agendas(), c.aviso ? 1 : 2);
        f.reset();
    }
}

TEST_F(Agendamento, TheConflictQuestionHoldsNoLockAndABookingMadeMeanwhileIsAskedAboutToo)
{
    const QDate dia = Clock::Today().addDays(10);
    Agenda(1, dia, 1);
    auto f = Abre();
    Preenche(*f, dia);
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_salao");
    QStringList naOutra;
    int perguntas = 0;
    // While the first question is up, the other station takes the hall's lock (without waiting)
    // and books the hall for the same day.
    dialogs->onQuestion = [&](const QString& texto) {
        if (!texto.contains("conflito de Local/Salão") || ++perguntas > 1) return;
        naOutra << ReservaNaOutraEstacao(outra, 50, 1, dia);
    };
    dialogs->clear();
    dialogs->answers = {IDYES, IDYES};
    f->ac_salvar->trigger();
    dialogs->onQuestion = nullptr;
    EXPECT_EQ(naOutra, QStringList{QString()});
    // The booking saved meanwhile is asked about before this one is saved.
    EXPECT_EQ(perguntas, 2) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->texts().filter("Já existe agendamento para o Local/Salão neste Dia.").size(), 2);
    EXPECT_EQ(Agendas("ID_LOCAL_SALAO = 1 and ID_EMPRESA = 1"), 3);
    EXPECT_EQ(f->DsPrinc()->State(), TDataSetState::dsBrowse);
}

TEST_F(Agendamento, SavingAConfirmedBookingSaysSoAndOffersTheOrder)
{
    auto f = Abre();
    Preenche(*f, Clock::Today().addDays(3));
    f->rbConfirmado->setChecked(true);
    EXPECT_TRUE(f->ac_agev_pedido->isVisible());
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_EQ(Value("select STATUS from EVENTOS_AGENDAMENTO where ID = 101").toString(), "C");
    EXPECT_EQ(dialogs->lastText(), "Agendamento efetuado e \"Confirmado\" para abrir o Pedido!");
    EXPECT_TRUE(dialogs->shown.back().caption.endsWith("|Modulo - Agenda"));
    EXPECT_TRUE(f->NaPaginaCadastro());
    EXPECT_TRUE(f->ac_agev_pedido->isVisible() && f->ac_agev_pedido->isEnabled());
    // The list holds the new booking only.
    ASSERT_EQ(ev->cdsConsulta_Eventos_Agendamento->RecordCount(), 1);
    EXPECT_EQ(ev->cdsConsulta_Eventos_Agendamento->FieldByName("ID_AGENDAMENTO").AsInteger(), 101);

    // Saved as reserved, the action goes.
    f->ac_alterar->trigger();
    EXPECT_FALSE(f->ac_agev_pedido->isVisible());
    f->rbReservado->setChecked(true);
    f->ac_salvar->trigger();
    EXPECT_FALSE(f->ac_agev_pedido->isVisible());
    EXPECT_EQ(Value("select STATUS from EVENTOS_AGENDAMENTO where ID = 101").toString(), "R");
}

// One booking open at two stations: the other station moves its end to 20:00 while this one
// confirms it. This station's save writes nothing and the form shows the booking as stored.
TEST_F(Agendamento, ASaveOverABookingChangedAtAnotherStationIsRefusedAndShowsTheStoredRow)
{
    auto f = Abre();
    Preenche(*f, Clock::Today().addDays(3));
    f->ac_salvar->trigger();
    ASSERT_EQ(Value("select STATUS from EVENTOS_AGENDAMENTO where ID = 101").toString(), "R");
    f->ac_alterar->trigger();
    TClientDataSet* d = f->DsPrinc();
    ASSERT_EQ(d->State(), TDataSetState::dsEdit);
    Exec("update EVENTOS_AGENDAMENTO set HORARIO_FIM = '20:00:00' where ID = 101");
    f->rbConfirmado->setChecked(true);
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_TRUE(dialogs->sawText("Este registro foi alterado em outra estação.")) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(Value("select STATUS from EVENTOS_AGENDAMENTO where ID = 101").toString(), "R");
    EXPECT_EQ(Value("select HORARIO_FIM from EVENTOS_AGENDAMENTO where ID = 101").toTime(), QTime(20, 0));
    // The form shows the booking as stored, in editing for the confirmation to be repeated.
    EXPECT_EQ(d->FieldByName("HORARIO_FIM").Value().toTime(), QTime(20, 0));
    EXPECT_EQ(d->FieldByName("STATUS").AsString(), "R");
    ASSERT_EQ(d->State(), TDataSetState::dsEdit);
    f->rbConfirmado->setChecked(true);
    f->ac_salvar->trigger();
    EXPECT_EQ(Value("select STATUS from EVENTOS_AGENDAMENTO where ID = 101").toString(), "C") << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(Value("select HORARIO_FIM from EVENTOS_AGENDAMENTO where ID = 101").toTime(), QTime(20, 0));
}

TEST_F(Agendamento, TheSearchBindsTheTypedTextForEachKindAndFilter)
{
    const QDate hoje = Clock::Today();
    NovoCliente c;
    c.id = 6;
    c.nome = "D'AVILA 100% FESTAS";
    Cliente(c);
    Agenda(1, hoje, 1);
    Exec("INSERT INTO EVENTOS_AGENDAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_EVENTO, ID_LOCAL_SALAO, ID_USUARIO, ID_VENDEDOR, DATA, "
         "HORARIO_INICIO, HORARIO_FIM, STATUS, FECHADO) VALUES (2, 1, 6, 2, 2, 5, 1, CURRENT_DATE, '10:00:00', '12:00:00', 'C', 'N')");
    auto f = Abre();
    struct Caso {
        const char* tipo;
        const char* texto;
        int tipoEvento, salao, status;
        QList<int> ids;
    } casos[] = {
        {"que contenha a(s) palavra(s)", "", 0, 0, 0, {1, 2}},
        {"que contenha a(s) palavra(s)", "100%", 0, 0, 0, {2}},
        {"que contenha a(s) palavra(s)", "MARIA", 0, 0, 0, {1}},
        {"que inicie com a(s) palavra(s)", "D'AVILA", 0, 0, 0, {2}},
        {"que inicie com a(s) palavra(s)", "MARIA", 0, 0, 0, {}},
        {"igual", "ana maria souza", 0, 0, 0, {1}},
        {"que contenha a(s) palavra(s)", "", 2, 0, 0, {2}},
        {"que contenha a(s) palavra(s)", "", 0, 1, 0, {1}},
        {"que contenha a(s) palavra(s)", "", 0, 0, 2, {2}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.tipo) + " " + k.texto);
        f->cboxTipoConsulta->setCurrentIndex(f->cboxTipoConsulta->findText(QString::fromUtf8(k.tipo)));
        f->edtPesquisa->setText(QString::fromUtf8(k.texto));
        f->cboxTipoEvento->setCurrentIndex(k.tipoEvento);
        f->cboxLocalSalao->setCurrentIndex(k.salao);
        f->cboxStatus->setCurrentIndex(k.status);
        dialogs->clear();
        f->bbLocalizar->click();
        QList<int> ids;
        TClientDataSet& r = *ev->cdsConsulta_Eventos_Agendamento;
        for (r.First(); !r.Eof(); r.Next()) ids << r.FieldByName("ID_AGENDAMENTO").AsInteger();
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, k.ids);
        EXPECT_EQ(dialogs->sawText("Nenhum registro foi localizado."), k.ids.isEmpty());
        EXPECT_EQ(f->StatusPanel(1), "Quantidade de Registros : " + QString::number(k.ids.size()));
    }
    // The list shows the office's columns with their titles; internal keys stay hidden.
    QTableView* g = f->Grid;
    auto* m = g->model();
    EXPECT_EQ(m->headerData(g->horizontalHeader()->logicalIndex(0), Qt::Horizontal).toString(), "Data Evento");
    EXPECT_EQ(m->headerData(g->horizontalHeader()->logicalIndex(5), Qt::Horizontal).toString(), "Nome Cliente");
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString titulo = m->headerData(c, Qt::Horizontal).toString();
        if (titulo == "ID_AGENDAMENTO" || titulo == "ID_CLIENTE" || titulo == "STATUS_AGENDA") EXPECT_TRUE(g->isColumnHidden(c)) << titulo.toStdString();
    }
}

TEST_F(Agendamento, ABookingWhoseOrderExistsIsNotDeletedEvenWhenTheListStillSaysNoOrder)
{
    const QDate hoje = Clock::Today();
    Agenda(1, hoje, 1, "C");
    Agenda(2, hoje, 2, "R");
    auto f = Abre();
    f->bbLocalizar->click();
    TClientDataSet& r = *ev->cdsConsulta_Eventos_Agendamento;
    ASSERT_TRUE(r.Locate("ID_AGENDAMENTO", 1));
    ASSERT_EQ(r.FieldByName("FECHADO").AsString(), "N");
    // Another station opened the order meanwhile.
    Pedido(1, hoje);
    Exec("update EVENTOS_AGENDAMENTO set FECHADO = 'A' where ID = 1");
    dialogs->clear();
    f->ac_excluir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nAgenda com Pedido vinculado, a mesma não pode ser Excluida.\n"
                                   "É necessário excluir o Pedido para o Agendamento ser excluido.");
    EXPECT_EQ(Agendas("ID = 1"), 1);

    // One without an order goes, with its audit row.
    ASSERT_TRUE(r.Locate("ID_AGENDAMENTO", 2));
    dialogs->answers = {IDYES};
    f->ac_excluir->trigger();
    EXPECT_EQ(Agendas("ID = 2"), 0);
    EXPECT_EQ(Log().back().acao, "D");
    EXPECT_EQ(r.RecordCount(), 1);
}

// The order opened and closed on its own page: back on the bookings, the list says so.
TEST_F(Agendamento, BackFromTheOrderThePageListsTheBookingWithItsOrderState)
{
    const QDate hoje = Clock::Today();
    Agenda(1, hoje, 1, "C");
    auto f = Abre();
    QTest::mouseClick(f->bbLocalizar, Qt::LeftButton);
    TClientDataSet& r = *ev->cdsConsulta_Eventos_Agendamento;
    ASSERT_TRUE(r.Locate("ID_AGENDAMENTO", 1));
    ASSERT_EQ(r.FieldByName("FECHADO").AsString().trimmed(), "N");
    f->hide();  // the order's page in front
    Pedido(1, hoje);
    Exec("update EVENTOS_AGENDAMENTO set FECHADO = 'F' where ID = 1");
    f->show();
    ASSERT_TRUE(r.Locate("ID_AGENDAMENTO", 1));
    EXPECT_EQ(r.FieldByName("FECHADO").AsString().trimmed(), "F");
    EXPECT_EQ(TDM_Eventos_Client::TextoFechadoAgendamento(r.FieldByName("FECHADO").AsString().trimmed()), "Pedido Fechado");
}

TEST_F(Agendamento, AbrirPedidoHandsTheBookingToTheOrderForm)
{
    const QDate dia = Clock::Today().addDays(5);
    Agenda(1, dia, 2, "C");
    Agenda(2, dia, 3, "C");
    Pedido(2, dia);
    auto principal = std::make_unique<TfPrincipal>();
    int abertos = 0;
    FormFactory::RegisterForm(TfCadAgendamento_Enventos::ClasseFormPedido(), [&abertos](QWidget* o) {
        ++abertos;
        auto* w = new QWidget(o);
        w->setProperty("Tag", 0);
        return w;
    });
    struct Desfaz {
        ~Desfaz() { FormFactory::UnregisterForm(TfCadAgendamento_Enventos::ClasseFormPedido()); }
    } desfaz;
    auto f = Abre();
    f->dtpFinal->setDate(dia);
    f->bbLocalizar->click();
    TClientDataSet& r = *ev->cdsConsulta_Eventos_Agendamento;
    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(r.Locate("ID_AGENDAMENTO", id));
        f->ac_visualizar->trigger();
        ASSERT_TRUE(f->ac_agev_pedido->isVisible());
        f->ac_agev_pedido->trigger();
        EXPECT_FALSE(principal->bChamaPedidoDireto);
        EXPECT_EQ(principal->iID_Agenda_idem_ID_Pedido, id);
        EXPECT_EQ(principal->bIncluirPedidoContrato, id == 1);  // the order of booking 2 exists
        EXPECT_EQ(principal->iID_ClienteAgenda, 3);
        EXPECT_EQ(principal->iID_VendedorAgenda, 1);
        EXPECT_EQ(principal->iID_TipoEventoAgenda, 1);
        EXPECT_EQ(principal->iID_SalaoAgenda, id + 1);
        EXPECT_EQ(principal->dtDataAgendamento.date(), dia);
        EXPECT_TRUE(principal->sHorario_inicioAgenda.startsWith("14:00"));
        EXPECT_TRUE(principal->sHorario_fimAgenda.startsWith("18:00"));
        EXPECT_EQ(abertos, id);
        f->ac_visualizar->trigger();  // back to the list
    }
}

// A user whose profile grants the booking calendar and not the order makes no order from the
// booking screen: "Abrir Pedido" opens the order under the order's own action, whose right he
// lacks; with the order's right but not its include right the form opens and includes nothing.
TEST_F(Agendamento, AUserWithOnlyTheBookingRightMakesNoOrderFromTheBookingScreen)
{
    const QDate dia = Clock::Today().addDays(5);
    Agenda(1, dia, 2, "C");
    Exec("INSERT INTO PERFIL (PKIDPERFIL, NOME, DESCRICAO, DT_ALT) VALUES (5, 'RECEPCAO', 'RECEPCAO', CURRENT_DATE)");
    Exec("INSERT INTO PERFIL_PERMISSAO (PKIDPERFIL, NOME, CAPTION, CATEGORIA, PERMISSAO, CONSULTAR, INSERIR, ALTERAR, EXCLUIR, IMPRIMIR, "
         "DT_ALT) VALUES (5, 'ac_eve_agenta', 'Agenda Eventos', 'Controla Eventos', 'V', 'V', 'V', 'V', 'V', 'V', CURRENT_DATE)");
    Exec("INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, FKIDPERFIL, NOME, LOGIN, SENHA, ATIVO, DT_ALT, ADMINISTRADOR) VALUES "
         "(9, 1, 5, 'RECEPCAO', 'RECEPCAO', '" + korva::test::DigestoDeTeste("recepcao-1") + "', 'S', CURRENT_DATE, 'N')");
    auto principal = std::make_unique<TfPrincipal>();
    struct Desfaz {
        ~Desfaz()
        {
            FormFactory::UnregisterForm(TfCadAgendamento_Enventos::ClasseFormPedido());
            TUsuario::GetInstance().ResetForTests();
        }
    } desfaz;
    ASSERT_TRUE(TUsuario::GetInstance().Login("RECEPCAO", "recepcao-1", principal->Acoes()));
    principal->show();
    FormBaseHooks::Direitos() = [](const QString& acao) {
        const TPermissao p = TUsuario::GetInstance().GetPermissao(acao);
        return TDireitosForm{p.Incluir, p.Excluir, p.Alterar, p.Consultar, p.Imprimir};
    };
    FormFactory::RegisterForm(TfCadAgendamento_Enventos::ClasseFormPedido(), [](QWidget* o) { return new TfCadBuffet_Inf_Pedido(o); });
    ev->Prepara_SQL_Abertura_Buffet_Inf_Pedido();
    auto f = Abre();
    f->dtpFinal->setDate(dia);
    f->bbLocalizar->click();
    auto abrePedido = [&] {
        ASSERT_TRUE(ev->cdsConsulta_Eventos_Agendamento->Locate("ID_AGENDAMENTO", 1));
        f->ac_visualizar->trigger();
        ASSERT_TRUE(f->ac_agev_pedido->isVisible());
        f->ac_agev_pedido->trigger();
        f->ac_visualizar->trigger();
    };
    abrePedido();
    EXPECT_EQ(principal->PageCount(), 0);
    EXPECT_TRUE(dialogs->sawText("Atenção...\nSeu perfil não tem permissão para acessar \"Pedido / Contrato\".")) << Mensagens().toStdString();
    EXPECT_EQ(Value("select count(*) from BUFFET_INF_PEDIDO").toInt(), 0);

    Exec("INSERT INTO PERFIL_PERMISSAO (PKIDPERFIL, NOME, CAPTION, CATEGORIA, PERMISSAO, CONSULTAR, INSERIR, ALTERAR, EXCLUIR, IMPRIMIR, "
         "DT_ALT) VALUES (5, 'ac_eve_pedido', 'Pedido / Contrato', 'Controla Eventos', 'V', 'V', 'F', 'F', 'F', 'F', CURRENT_DATE)");
    ASSERT_TRUE(TUsuario::GetInstance().Login("RECEPCAO", "recepcao-1", principal->Acoes()));
    dialogs->clear();
    abrePedido();
    ASSERT_EQ(principal->PageCount(), 1);
    auto* pedido = qobject_cast<TfCadBuffet_Inf_Pedido*>(principal->PageForm(principal->Page(0)));
    ASSERT_TRUE(pedido);
    EXPECT_TRUE(dialogs->sawText("Atenção...\nSeu perfil não tem permissão para incluir neste cadastro.")) << Mensagens().toStdString();
    EXPECT_NE(int(pedido->DsPrinc()->State()), int(TDataSetState::dsInsert));
    pedido->ac_salvar->trigger();
    EXPECT_EQ(Value("select count(*) from BUFFET_INF_PEDIDO").toInt(), 0);
    ASSERT_TRUE(principal->FecharPaginas());
}

// With an order page open, "Abrir Pedido" of another booking asks, and the agreed answer
// moves the one order page to that booking's order; a "Não" leaves the open page as it is.
TEST_F(Agendamento, AbrirPedidoWithAnOrderPageOpenMovesItToTheBookingsOrderAfterAsking)
{
    const QDate dia = Clock::Today().addDays(5);
    Agenda(1, dia, 2, "C");
    Agenda(2, dia, 3, "C");
    auto principal = std::make_unique<TfPrincipal>();
    std::vector<int> abertos;  // the booking each order page was opened for
    TfPrincipal* p = principal.get();
    FormFactory::RegisterForm(TfCadAgendamento_Enventos::ClasseFormPedido(), [&abertos, p](QWidget* o) {
        abertos.push_back(p->iID_Agenda_idem_ID_Pedido);
        auto* w = new QWidget(o);
        w->setProperty("Tag", 1);  // one page, as the order form
        return w;
    });
    struct Desfaz {
        ~Desfaz() { FormFactory::UnregisterForm(TfCadAgendamento_Enventos::ClasseFormPedido()); }
    } desfaz;
    auto f = Abre();
    f->dtpFinal->setDate(dia);
    f->bbLocalizar->click();
    TClientDataSet& r = *ev->cdsConsulta_Eventos_Agendamento;
    auto abrePedidoDe = [&](int id) {
        ASSERT_TRUE(r.Locate("ID_AGENDAMENTO", id));
        f->ac_visualizar->trigger();
        ASSERT_TRUE(f->ac_agev_pedido->isVisible());
        f->ac_agev_pedido->trigger();
        f->ac_visualizar->trigger();  // back to the list
    };
    abrePedidoDe(1);
    EXPECT_EQ(abertos, std::vector<int>({1}));
    EXPECT_EQ(principal->PageCount(), 1);

    dialogs->clear();
    dialogs->answers = {IDNO};
    abrePedidoDe(2);
    EXPECT_TRUE(dialogs->sawText("Deseja fechá-lo e abrir o Pedido do Agendamento Nº 2 ?")) << Mensagens().toStdString();
    EXPECT_EQ(abertos, std::vector<int>({1}));
    EXPECT_EQ(principal->PageCount(), 1);

    dialogs->clear();
    dialogs->answers = {IDYES};
    abrePedidoDe(2);
    EXPECT_EQ(abertos, std::vector<int>({1, 2}));
    ASSERT_EQ(principal->PageCount(), 1);
    EXPECT_EQ(principal->iID_Agenda_idem_ID_Pedido, 2);
}

// A client saved without a client type (0, no such type) still has its bookings listed, and
// a confirmed one offers its order.
TEST_F(Agendamento, AClientWithoutAClientTypeIsListedAndItsConfirmedBookingOffersTheOrder)
{
    const QDate dia = Clock::Today().addDays(5);
    Exec("update CLIENTE set ID_CLIENTETIPO = 0 where ID = 3");
    Agenda(1, dia, 2, "C");
    auto f = Abre();
    f->dtpFinal->setDate(dia);
    f->bbLocalizar->click();
    TClientDataSet& r = *ev->cdsConsulta_Eventos_Agendamento;
    ASSERT_TRUE(r.Active());
    ASSERT_TRUE(r.Locate("ID_AGENDAMENTO", 1)) << Mensagens().toStdString();
    EXPECT_TRUE(r.FieldByName("NOMECLIENTETIPO").AsString().isEmpty());
    f->ac_visualizar->trigger();
    EXPECT_TRUE(f->ac_agev_pedido->isVisible() && f->ac_agev_pedido->isEnabled());
}

TEST_F(Agendamento, TheQuickClientBecomesTheBookingsClientAndCancelChangesNothing)
{
    auto f = Abre();
    Preenche(*f, Clock::Today());
    const int clientes = Count("CLIENTE");
    Conduz<TfCadCliente_Buffet_Expresso>([](TfCadCliente_Buffet_Expresso& d) { d.bbCancelar->click(); });
    dialogs->clear();
    f->bbIncluirCliente->click();
    EXPECT_EQ(Count("CLIENTE"), clientes);
    EXPECT_EQ(f->DsPrinc()->FieldByName("ID_CLIENTE").AsInteger(), 3);
    EXPECT_FALSE(dialogs->sawText("Registro inserido com sucesso."));

    Conduz<TfCadCliente_Buffet_Expresso>([](TfCadCliente_Buffet_Expresso& d) {
        d.DBEditNome->setText("CARLOS NOVO");
        d.dblIDMunicipio->setCurrentIndex(d.dblIDMunicipio->findText("São Paulo"));
        d.bbGravar->click();
    });
    dialogs->clear();
    f->bbIncluirCliente->click();
    EXPECT_EQ(Count("CLIENTE"), clientes + 1) << Mensagens().toStdString();
    EXPECT_EQ(f->DsPrinc()->FieldByName("ID_CLIENTE").AsInteger(), Value("select ID from CLIENTE where NOME = 'CARLOS NOVO'").toInt());
    EXPECT_EQ(f->DBlcboxCliente->currentText(), "CARLOS NOVO");
    EXPECT_TRUE(dialogs->sawText("Registro inserido com sucesso."));
}

TEST_F(Agendamento, ThePrintListsThePeriodOrShowsTheSheetOfTheShownBooking)
{
    const QDate hoje = Clock::Today();
    Agenda(1, hoje, 1, "C");
    Agenda(2, hoje, 2, "R");
    auto f = Abre();
    f->bbLocalizar->click();
    CapturaRelatorios();
    TClientDataSet& r = *ev->cdsConsulta_Eventos_Agendamento;
    ASSERT_TRUE(r.Locate("ID_AGENDAMENTO", 2));
    f->ac_visualizar->trigger();
    f->ac_imprimir->trigger();
    f->ac_visualizar->trigger();  // back to the list
    f->ac_imprimir->trigger();
    ASSERT_EQ(docs.size(), 2u);
    const QString dia = hoje.toString("dd/MM/yyyy");
    const QStringList ficha = docs[0].texts(), lista = docs[1].texts();
    EXPECT_TRUE(lista.contains("Período de :" + dia + " à " + dia)) << lista.join('|').toStdString();
    EXPECT_TRUE(lista.contains("Registros Selecionados : 2"));
    EXPECT_TRUE(ficha.contains("Agendamento de Evento"));
    EXPECT_TRUE(ficha.join('|').contains("SALAO 2"));
    EXPECT_FALSE(ficha.join('|').contains("SALAO 1"));
    // The list is whole again.
    EXPECT_EQ(r.RecordCount(), 2);
}

// The sheet prints the shown booking only and leaves the list unfiltered on it; a status or an
// order flag the program does not know prints as not informed and as without order.
TEST_F(Agendamento, TheSheetPrintsTheShownBookingAndUnknownFlagsReadAsNotInformed)
{
    const QDate hoje = Clock::Today();
    Agenda(1, hoje, 1, "C", QDate(), "F");
    Agenda(2, hoje, 2, "Z", QDate(), "Q");
    Agenda(3, hoje, 1, "R", QDate(), "A");
    auto f = Abre();
    f->bbLocalizar->click();
    CapturaRelatorios();
    TClientDataSet& r = *ev->cdsConsulta_Eventos_Agendamento;
    ASSERT_EQ(r.RecordCount(), 3);
    ASSERT_TRUE(r.Locate("ID_AGENDAMENTO", 2));
    f->ac_visualizar->trigger();
    ASSERT_TRUE(f->NaPaginaCadastro());
    f->ac_imprimir->trigger();
    ASSERT_EQ(docs.size(), 1u) << Mensagens().toStdString();
    auto textos = [this](const char* nome) {
        QStringList l;
        for (const ReportItem* it : docs[0].itemsOf(QString::fromLatin1(nome))) l << it->text;
        return l;
    };
    EXPECT_EQ(textos("rlTituloFicha"), QStringList{"Agendamento de Evento"});
    EXPECT_EQ(textos("RLDBxStatus"), QStringList{"Não Informado"});
    EXPECT_EQ(textos("RLDBxFechado"), QStringList{"Sem Pedido"});
    EXPECT_EQ(textos("RLDBLOCAL_SALAO_EVENTO").size(), 1);
    EXPECT_FALSE(r.Filtered());
    EXPECT_EQ(r.RecordCount(), 3);
    EXPECT_EQ(r.FieldByName("ID_AGENDAMENTO").AsInteger(), 2);

    // The list: every booking, each status and order flag in words.
    f->ac_visualizar->trigger();
    f->ac_imprimir->trigger();
    ASSERT_EQ(docs.size(), 2u);
    QStringList status, fechado;
    for (const ReportItem* it : docs[1].itemsOf("RLDBxStatus")) status << it->text;
    for (const ReportItem* it : docs[1].itemsOf("RLDBxFechado")) fechado << it->text;
    status.sort();
    fechado.sort();
    EXPECT_EQ(status, (QStringList{"Confirmado", "Não Informado", "Reservado"}));
    EXPECT_EQ(fechado, (QStringList{"Pedido Aberto", "Pedido Fechado", "Sem Pedido"}));
    EXPECT_EQ(docs[1].texts().filter("Registros Selecionados : "), QStringList{"Registros Selecionados : 3"});
}

// The prints are of the bookings as they are now: another station moved booking 2 to hall 1 from
// 16:00 after this station searched; the page shows it so, and the sheet handed to the client
// prints the same hall and time, not those of the list's older row; the list prints likewise.
TEST_F(Agendamento, ThePrintsShowTheBookingsAsStoredAfterAnotherStationChangedThem)
{
    const QDate hoje = Clock::Today();
    Agenda(1, hoje, 1, "C");
    Agenda(2, hoje, 2, "R");
    auto f = Abre();
    f->bbLocalizar->click();
    CapturaRelatorios();
    TClientDataSet& r = *ev->cdsConsulta_Eventos_Agendamento;
    ASSERT_TRUE(r.Locate("ID_AGENDAMENTO", 2));
    Exec("update EVENTOS_AGENDAMENTO set ID_LOCAL_SALAO = 1, HORARIO_INICIO = '16:00:00', HORARIO_FIM = '20:00:00' where ID = 2");
    f->ac_visualizar->trigger();
    ASSERT_TRUE(f->NaPaginaCadastro());
    f->ac_imprimir->trigger();
    ASSERT_EQ(docs.size(), 1u) << Mensagens().toStdString();
    auto textos = [this](const char* nome) {
        QStringList l;
        for (const ReportItem* it : docs[0].itemsOf(QString::fromLatin1(nome))) l << it->text;
        return l;
    };
    EXPECT_EQ(textos("RLDBLOCAL_SALAO_EVENTO"), QStringList{"SALAO 1"});
    EXPECT_EQ(textos("RLDBHORARIO_INICIO").value(0).left(5), QStringLiteral("16:00"));
    EXPECT_EQ(textos("RLDBHORARIO_FIM").value(0).left(5), QStringLiteral("20:00"));
    // The list stays whole and on the booking.
    EXPECT_FALSE(r.Filtered());
    EXPECT_EQ(r.RecordCount(), 2);
    EXPECT_EQ(r.FieldByName("ID_AGENDAMENTO").AsInteger(), 2);

    // The list of the search, as stored now and under the period searched: booking 1 moved to
    // hall 2 meanwhile, and the period pickers changed without a new search.
    f->ac_visualizar->trigger();
    ASSERT_FALSE(f->NaPaginaCadastro());
    Exec("update EVENTOS_AGENDAMENTO set ID_LOCAL_SALAO = 2 where ID = 1");
    f->dtpFinal->setDate(hoje.addDays(30));
    f->ac_imprimir->trigger();
    ASSERT_EQ(docs.size(), 2u) << Mensagens().toStdString();
    QStringList saloes;
    for (const ReportItem* it : docs[1].itemsOf("RLDBLOCAL_SALAO_EVENTO")) saloes << it->text;
    saloes.sort();
    EXPECT_EQ(saloes, (QStringList{"SALAO 1", "SALAO 2"}));
    const QString dia = hoje.toString("dd/MM/yyyy");
    EXPECT_TRUE(docs[1].texts().contains("Período de :" + dia + " à " + dia)) << docs[1].texts().join('|').toStdString();
}

// ---- two stations on the Firebird server

class AgendamentoServidor : public Agendamento {
protected:
    void SetUp() override
    {
        if (!TestDatabase::ServerAvailable()) GTEST_SKIP() << "no local Firebird server";
        FormBaseHooks::Reset();
        SetLogMachineData([] { return QStringLiteral("192.168.0.10"); }, [] { return QStringLiteral("1A2B3C4D"); });
        db = std::make_unique<TestDatabase>(TestDatabase::Where::Server, TestDatabase::Layout::Current);
        db->CreateDataModules();
        DMClient->idEmpresa_DM = 1;
        DMClient->IDUsuario = 5;
        db->Exec({"UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_PREVIDENCIA) VALUES (4766, 'SAO PAULO', 'São Paulo', 'SP', 3550308) MATCHING (ID)",
                  "UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (1, 1, 'CARLA VENDAS', 4766, 'S') MATCHING (ID, ID_EMPRESA)",
                  "UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (1, 'PARTICULAR') MATCHING (ID)",
                  "UPDATE OR INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, DT_ALT) "
                  "VALUES (5, 1, 'ANA PAULA', 'ANAP', 'x', CURRENT_DATE) MATCHING (PKIDUSUARIO)"});
        ConfigGerais::Carrega(1);
        NovoCliente c;
        c.id = 3;
        c.nome = "ANA MARIA SOUZA";
        Cliente(c);
        Exec("INSERT INTO EVENTOS_TIPO_EVENTO (ID, ID_EMPRESA, DESCRICAO) VALUES (1, 1, 'ANIVERSARIO')");
        Exec("INSERT INTO EVENTOS_LOCAL_SALAO (ID, DESCRICAO_LOCAL, ID_MUNICIPIO, UF) VALUES (1, 'SALAO 1', 4766, 'SP')");
        Exec("SET GENERATOR GEN_EVENTOS_AGENDAMENTO_ID TO 100");
        TfCadAgendamento_Enventos::EsperaMs = 0;
        TProgressGuard::EsperaInicioPrograma = 0;
        ev = &EventosClient();
    }
    void TearDown() override
    {
        if (!db) return;
        FreeEventosDataModules();
        Tabelas::TearDown();
    }

    // The other station: its own connection in a thread of its own locks the hall as the
    // form does, books it, tells that it holds the lock, waits `ms` and commits.
    void OutraEstacao(const QDate& dia, std::atomic<int>& fase, int ms)
    {
        const QString nome = QStringLiteral("estacao2_%1").arg(quintptr(this));
        {
            QSqlDatabase c = AddFirebirdConnection(nome, db->location(), db->user(), db->password());
            if (!c.open()) {
                fase = -1;
            } else {
                TTransacao t(c);
                BloqueiaSalao(c, 1);
                QSqlQuery q(c);
                q.prepare("INSERT INTO EVENTOS_AGENDAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_EVENTO, ID_LOCAL_SALAO, ID_USUARIO, ID_VENDEDOR, "
                          "DATA, HORARIO_INICIO, HORARIO_FIM, STATUS, FECHADO) VALUES (50, 1, 3, 1, 1, 5, 1, ?, '09:00:00', '12:00:00', 'R', 'N')");
                q.addBindValue(dia);
                if (!q.exec()) fase = -1;
                else {
                    fase = 1;
                    QThread::msleep(ms);
                    t.Commit();
                    fase = 2;
                }
                q.finish();
            }
            c.close();
        }
        QSqlDatabase::removeDatabase(nome);
    }
};

TEST_F(AgendamentoServidor, TwoStationsBookingOneHallForOneDayAtOnceTheSecondGetsTheWarning)
{
    const QDate dia = Clock::Today().addDays(7);
    auto f = Abre();
    Preenche(*f, dia);
    std::atomic<int> fase{0};
    std::thread estacao2([&] { OutraEstacao(dia, fase, 700); });
    while (fase == 0) QThread::msleep(5);
    ASSERT_EQ(fase.load(), 1) << "the other station could not book";
    // This station saves while the other one still holds the hall: its save waits for the
    // other's commit and then sees that booking.
    dialogs->clear();
    dialogs->answers = {IDNO};
    f->ac_salvar->trigger();
    estacao2.join();
    EXPECT_EQ(fase.load(), 2);
    EXPECT_TRUE(dialogs->sawText("Atenção... Já existe agendamento para o Local/Salão neste Dia."));
    EXPECT_TRUE(dialogs->sawText("Deseja continuar mesmo com o conflito de Local/Salão ?"));
    EXPECT_EQ(f->DsPrinc()->State(), TDataSetState::dsInsert);
    EXPECT_EQ(Agendas(), 1);

    // Going on after the question books the hall a second time.
    dialogs->answers = {IDYES};
    f->ac_salvar->trigger();
    EXPECT_EQ(Agendas(), 2);
}

// The server stops (here: the program's attachment is ended on it) while the hall question of a
// save holds the hall's lock: the save is not written and says so once; the booking keeps its
// client, salesperson, event type and hall, and the next save writes it on a new attachment.
TEST_F(AgendamentoServidor, TheAttachmentLostUnderTheHallQuestionKeepsTheBookingAndTheNextSaveWritesIt)
{
    const QDate dia = Clock::Today().addDays(12);
    Agenda(1, dia, 1);
    auto f = Abre();
    Preenche(*f, dia);
    QSqlQuery id(DMServer->Conexao());
    ASSERT_TRUE(id.exec("select CURRENT_CONNECTION from RDB$DATABASE") && id.next());
    const qlonglong anexo = id.value(0).toLongLong();
    id = QSqlQuery();
    bool encerrado = false;
    dialogs->onQuestion = [&](const QString& texto) {
        if (encerrado || !texto.contains("Deseja continuar mesmo com o conflito")) return;
        encerrado = true;
        const QString nome = QStringLiteral("encerra_anexo_agenda");
        {
            QSqlDatabase c = AddFirebirdConnection(nome, db->location(), db->user(), db->password());
            ASSERT_TRUE(c.open()) << c.lastError().text().toStdString();
            QSqlQuery q(c);
            ASSERT_TRUE(q.exec(QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = %1").arg(anexo)))
                << q.lastError().text().toStdString();
            c.close();
        }
        QSqlDatabase::removeDatabase(nome);
    };
    dialogs->clear();
    dialogs->answers = {IDYES};
    f->ac_salvar->trigger();
    ASSERT_TRUE(encerrado);
    EXPECT_EQ(Agendas(), 1);
    QStringList perdas;
    for (const QString& t : dialogs->avisos())
        if (t.contains("foi perdida") || t.contains("Error writing data") || t.contains("connection shutdown")) perdas << t;
    ASSERT_EQ(perdas.size(), 1) << dialogs->avisos().join(" | ").toStdString();
    EXPECT_TRUE(perdas[0].contains("A conexão com o servidor do banco de dados (")) << perdas[0].toStdString();
    EXPECT_EQ(f->DBlcboxCliente->currentText(), "ANA MARIA SOUZA");
    EXPECT_EQ(f->DBlcboxVendedor->currentText(), "CARLA VENDAS");
    EXPECT_EQ(f->DBlcboxTipoEvento->currentText(), "ANIVERSARIO");
    EXPECT_EQ(f->DBlcboxLocalSalao->currentText(), "SALAO 1");

    dialogs->clear();
    dialogs->answers = {IDYES};
    f->ac_salvar->trigger();
    EXPECT_EQ(Agendas(), 2) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(Agendas("ID_CLIENTE = 3 and ID_VENDEDOR = 1 and ID_TIPO_EVENTO = 1 and ID_LOCAL_SALAO = 1 and ID <> 1"), 1);
    EXPECT_FALSE(dialogs->sawText("foi perdida"));
    EXPECT_FALSE(dialogs->sawText("Error writing data"));
}

}  // namespace
