/*
 * Keeps the bookings of event halls: a search page lists them, a register page edits one of them
 * beside a calendar, and a confirmed booking leads on to its order. Two data sets carry the state,
 * the list behind the grid and the principal set with the booking being shown or edited, and they
 * are tied together by the booking's ID. consulta remembers the last search so that saving and
 * printing can repeat it. Saving counts the hall's other bookings, asks about a conflict, then
 * locks the hall and counts again before it writes. Checks that fail go through recusa, which ends
 * the running action by an exception.
 */
#include "events/uCadAgendamento_Enventos.h"

#include "data/SqlParametros.h"
#include "data/Transacao.h"
#include "events/EventosControles.h"
#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "data/fiscal/SequenciaNFe.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "events/uCadBuffet_Inf_Pedido.h"
#include "events/uCadCliente_Buffet_Expresso.h"
#include "events/uEventosCadCliente.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/Clock.h"
#include "platform/DataSetTableModel.h"
#include "platform/DateTime.h"
#include "platform/DialogService.h"
#include "formparts/CadastroControles.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosEventos.h"
#include "formparts/uConsultaCliente.h"
#include "formparts/AuxiliaresPainel.h"
#include "shell/ProgressGuard.h"
#include "shell/WaitWindow.h"
#include "shell/base/DBControls.h"
#include "shell/uAcoes.h"
#include "shell/uPrincipal.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

// Milliseconds passed to EsperarProcessando by the constructor, the search and the opening of an
// order. Being a static variable, one assignment changes the wait in all three.
int TfCadAgendamento_Enventos::EsperaMs = 200;

namespace ucadagendamento {

const QString kModuloAgendamentoAg = QStringLiteral("Módulo - Agendamento de Eventos");
const QString kNenhumRegistroAg = QStringLiteral("Atenção...\nNenhum registro a ser visualizado.");
// How often a save is tried again after another station changed the hall meanwhile.
constexpr int kTentativasSalaoAg = 20;

// The company that the queries here are restricted to. Without a client module it is 0 and not a
// crash.
int empresaAg() { return DMClient ? DMClient->idEmpresa_DM : 0; }

// The search columns by the entry of cbxCampos (fixed names; only the typed text is a value).
QString colunaPesquisaAg(const QString& entrada)
{
    if (entrada == QLatin1String("Nome do Cliente - \"Razão Social\"")) return QStringLiteral("C.RAZAO");
    if (entrada == QLatin1String("Nome do Usuário")) return QStringLiteral("U.NOME");
    // The "Fantasia" entry, which FormShow preselects, has no test of its own and ends here, as
    // would any entry whose text was changed in the combo but not above.
    return QStringLiteral("C.NOME");
}


// The date comes as text from the main window and is tried day first, then in ISO form. A missing,
// empty or unreadable text gives today, so the caller gets a usable date in each case.
QDate dataParametroAg()
{
    const QString texto = fPrincipal ? fPrincipal->sDataPassarParametroTelas.trimmed() : QString();
    QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) d = QDate::fromString(texto, Qt::ISODate);
    return d.isValid() ? d : Clock::Today();
}


QPushButton* botaoAg(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // Inside a dialog Qt lets Enter press an auto-default button; switching that off keeps Enter
    // in a field from starting one of these actions.
    b->setAutoDefault(false);
    return b;
}

}  // namespace ucadagendamento

using namespace ucadagendamento;


// Takes the row lock that serialises saves for one hall. It needs a transaction already open on
// db, since the lock lasts as long as that transaction. A hall that does not exist returns no row,
// which locks nothing and raises nothing. The two exception types matter to ac_salvarExecute,
// which tries again after EConflitoSalao but gives up after any other error.
void BloqueiaSalao(QSqlDatabase db, int idSalao)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = q.prepare(QStringLiteral("select ID from EVENTOS_LOCAL_SALAO where ID = ? with lock"));
    if (ok) {
        q.addBindValue(idSalao);
        ok = q.exec();
    }
    // The lock is taken as the row is fetched.
    while (ok && q.next()) {}
    // next() returns false both at the end of the rows and when a fetch fails, for instance
    // because another station holds the lock, so the last error has to be looked at to tell them
    // apart.
    if (ok && q.lastError().isValid() && q.lastError().type() != QSqlError::NoError) ok = false;
    if (!ok) {
        const QSqlError e = q.lastError();
        const QString texto = e.text();
        // Text and native code are both given to the test that separates a lock conflict from
        // other database errors.
        if (SequenciaNFe::EhConflito(texto, e.nativeErrorCode())) throw EConflitoSalao(texto);
        throw EDatabaseError(texto);
    }
}

// Builds both pages, connects the controls and then prepares the first state: the period, the
// expired reservations and an empty booking set. The lists of the combos are not read here but in
// FormShow, which runs again each time the page is shown.
TfCadAgendamento_Enventos::TfCadAgendamento_Enventos(QWidget* parent) : TfFormBase(parent)
{
    setObjectName(QStringLiteral("fCadAgendamento_Enventos"));
    setWindowTitle(QStringLiteral("Agendamento de Eventos"));
    setProperty("Tag", 1);
    TDM_Eventos_Client& e = ev();
    TClientDataSet* ds = e.cdsEventos_Agendamento;
    bNaoAbrirDsPrincipal = true;
    SetDsPrinc(ds);

    // ---- the query page: period and filters above the grid, the grid over the query rows
    auto* con = qobject_cast<QVBoxLayout*>(pagConsulta->layout());
    auto* filtros = new QHBoxLayout;
    dtpInicio = eventos::CampoData(pagConsulta, "dtpInicio");
    dtpFinal = eventos::CampoData(pagConsulta, "dtpFinal");
    cboxTipoEvento = new QComboBox(pagConsulta);
    cboxTipoEvento->setObjectName(QStringLiteral("cboxTipoEvento"));
    cboxLocalSalao = new QComboBox(pagConsulta);
    cboxLocalSalao->setObjectName(QStringLiteral("cboxLocalSalao"));
    cboxStatus = new QComboBox(pagConsulta);
    cboxStatus->setObjectName(QStringLiteral("cboxStatus"));
    // The order is tied to the status array in bbLocalizarClick, which turns positions 1, 2 and 3
    // into R, C and X. Adding or moving an entry means changing both.
    cboxStatus->addItems({QStringLiteral("Todos"), QStringLiteral("Reservado"), QStringLiteral("Confirmado"), QStringLiteral("Prazo Vencido")});
    filtros->addWidget(new QLabel(QStringLiteral("Período de :"), pagConsulta));
    filtros->addWidget(dtpInicio);
    filtros->addWidget(new QLabel(QStringLiteral("à"), pagConsulta));
    filtros->addWidget(dtpFinal);
    filtros->addWidget(new QLabel(QStringLiteral("Tipo de Evento :"), pagConsulta));
    filtros->addWidget(cboxTipoEvento, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Local / Salão :"), pagConsulta));
    filtros->addWidget(cboxLocalSalao, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Status :"), pagConsulta));
    filtros->addWidget(cboxStatus);
    // The layout pointer comes from a cast and is null if the page uses another kind of layout,
    // hence the test.
    if (con) con->insertLayout(1, filtros);
    BindGrid(Grid, e.cdsConsulta_Eventos_Agendamento);
    historico_cliente::ColunasFixas(Grid, e.cdsConsulta_Eventos_Agendamento,
                                    {{"DATA_EVENTO", "Data Evento"}, {"xSemana", "Dia da Semana"},
                                     {"HORARIO_INICIO", "Horário Inicial"}, {"HORARIO_FIM", "Horário Final"},
                                     {"xStatus", "Status"}, {"NOME", "Nome Cliente"}, {"TIPODOEVENTO", "Tipo do Evento"},
                                     {"LOCAL_SALAO_EVENTO", "Local/Salão do Evento"}, {"VENDEDORAGENDA", "Vendedor(a)"},
                                     {"FONE1", "Telefone 1"}, {"CELULAR1", "Celular 1"}});

    // ---- the register page: the booking beside the calendar and the bookings of its date
    GroupBox1->setTitle(QStringLiteral("  Dados do Agendamento : "));
    auto* cadLayout = qobject_cast<QVBoxLayout*>(pagCadastro->layout());
    auto* linha = new QHBoxLayout;
    if (cadLayout) {
        // The group box leaves the page's vertical layout and goes into a horizontal row, so that
        // calendar and day list can stand beside it. The stretch factors 3 and 2 share out the
        // width.
        cadLayout->removeWidget(GroupBox1);
        cadLayout->insertLayout(0, linha, 1);
    }
    linha->addWidget(GroupBox1, 3);

    auto* cliente = new QWidget(GroupBox1);
    auto* cl = new QHBoxLayout(cliente);
    cl->setContentsMargins(0, 0, 0, 0);
    // This combo and the three below write the chosen key into the booking and show the name found
    // in a lookup set. Their entries appear once FormShow has opened those sets and called
    // ReloadList.
    DBlcboxCliente = new TDBComboLookup(ds, QStringLiteral("ID_CLIENTE"), DMClient->cdsClienteLookup, QStringLiteral("ID"),
                                        QStringLiteral("NOME"), cliente);
    DBlcboxCliente->setObjectName(QStringLiteral("DBlcboxCliente"));
    bbLocalizaCliente = botaoAg(cliente, "bbLocalizaCliente", QStringLiteral("..."));
    bbIncluirCliente = botaoAg(cliente, "bbIncluirCliente", QStringLiteral("Incluir Novo Cliente"));
    bbCompletarCadastroCliente = botaoAg(cliente, "bbCompletarCadastroCliente", QStringLiteral("Completar Cad.Cliente"));
    cl->addWidget(DBlcboxCliente, 1);
    cl->addWidget(bbLocalizaCliente);
    cl->addWidget(bbIncluirCliente);
    cl->addWidget(bbCompletarCadastroCliente);
    GroupBox1Layout->addRow(QStringLiteral("Nome do Cliente"), cliente);
    DBlcboxVendedor = new TDBComboLookup(ds, QStringLiteral("ID_VENDEDOR"), DMClient->cdsConsVendedor, QStringLiteral("ID"),
                                         QStringLiteral("NOME"), GroupBox1);
    DBlcboxVendedor->setObjectName(QStringLiteral("DBlcboxVendedor"));
    GroupBox1Layout->addRow(QStringLiteral("Vendedor(a)"), DBlcboxVendedor);
    DBlcboxTipoEvento = new TDBComboLookup(ds, QStringLiteral("ID_TIPO_EVENTO"), e.cdsEventos_Tipo_Evento, QStringLiteral("ID"),
                                           QStringLiteral("DESCRICAO"), GroupBox1);
    DBlcboxTipoEvento->setObjectName(QStringLiteral("DBlcboxTipoEvento"));
    GroupBox1Layout->addRow(QStringLiteral("Tipo de Evento"), DBlcboxTipoEvento);
    DBlcboxLocalSalao = new TDBComboLookup(ds, QStringLiteral("ID_LOCAL_SALAO"), e.cdsEventos_Local_Salao, QStringLiteral("ID"),
                                           QStringLiteral("DESCRICAO_LOCAL"), GroupBox1);
    DBlcboxLocalSalao->setObjectName(QStringLiteral("DBlcboxLocalSalao"));
    GroupBox1Layout->addRow(QStringLiteral("Local / Salão"), DBlcboxLocalSalao);
    JvDBDateEditData = AddCampo(QStringLiteral("DATA"), QStringLiteral("Data Evento"));
    JvDBDateEditData->setObjectName(QStringLiteral("JvDBDateEditData"));
    jvDBDataReserva = AddCampo(QStringLiteral("DATA_RESERVA"), QStringLiteral("Prazo para Confirmação"));
    jvDBDataReserva->setObjectName(QStringLiteral("jvDBDataReserva"));
    DBEditHorarioInicio = AddCampo(QStringLiteral("HORARIO_INICIO"), QStringLiteral("Horário incial"));
    DBEditHorarioInicio->setObjectName(QStringLiteral("DBEditHorarioInicio"));
    DBEditHorarioFim = AddCampo(QStringLiteral("HORARIO_FIM"), QStringLiteral("Horário final"));
    DBEditHorarioFim->setObjectName(QStringLiteral("DBEditHorarioFim"));
    DBMemoObs = new TDBMemo(ds, QStringLiteral("OBS"), GroupBox1);
    DBMemoObs->setObjectName(QStringLiteral("DBMemoObs"));
    DBMemoObs->setMaximumHeight(70);
    GroupBox1Layout->addRow(QStringLiteral("Observações"), DBMemoObs);
    // Plain radio buttons with no data binding of their own. The toggled handlers below carry a
    // choice into STATUS, and refrescaStatus carries STATUS back to the buttons.
    DBrgStatus = new QGroupBox(QStringLiteral("  Status :    "), GroupBox1);
    DBrgStatus->setObjectName(QStringLiteral("DBrgStatus"));
    auto* st = new QHBoxLayout(DBrgStatus);
    rbReservado = new QRadioButton(QStringLiteral("Reservado"), DBrgStatus);
    rbConfirmado = new QRadioButton(QStringLiteral("Confirmado"), DBrgStatus);
    rbPrazoVencido = new QRadioButton(QStringLiteral("Prazo Vencido"), DBrgStatus);
    for (QRadioButton* r : {rbReservado, rbConfirmado, rbPrazoVencido}) st->addWidget(r);
    GroupBox1Layout->addRow(QString(), DBrgStatus);
    auto* info = new QWidget(GroupBox1);
    auto* il = new QHBoxLayout(info);
    il->setContentsMargins(0, 0, 0, 0);
    lblFechado = new QLabel(info);
    lblFechado->setObjectName(QStringLiteral("lblFechado"));
    lblDataAlt = new QLabel(info);
    lblDataAlt->setObjectName(QStringLiteral("lblDataAlt"));
    il->addWidget(new QLabel(QStringLiteral("Status  Pedido :"), info));
    il->addWidget(lblFechado);
    il->addStretch();
    il->addWidget(new QLabel(QStringLiteral("Dt.Alteração :"), info));
    il->addWidget(lblDataAlt);
    GroupBox1Layout->addRow(QString(), info);

    auto* lado = new QVBoxLayout;
    CalendarioAgenda = new QCalendarWidget(pagCadastro);
    CalendarioAgenda->setObjectName(QStringLiteral("CalendarioAgenda"));
    CalendarioAgenda->setMaximumHeight(190);
    GridMesmaData = new QTableView(pagCadastro);
    GridMesmaData->setObjectName(QStringLiteral("GridMesmaData"));
    GridMesmaData->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridMesmaData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridMesmaData->verticalHeader()->setVisible(false);
    GridMesmaData->horizontalHeader()->setStretchLastSection(true);
    // The rows come from PesquisandoAgenda_ClickCalendario, which selects this summary set anew
    // for the date marked in the calendar.
    BindGrid(GridMesmaData, e.cdsConsulta_Agendamento_Resumo);
    historico_cliente::ColunasFixas(GridMesmaData, e.cdsConsulta_Agendamento_Resumo,
                                    {{"NOME", "Cliente"}, {"LOCAL_SALAO_EVENTO", "Local / Salão"},
                                     {"TIPODOEVENTO", "Tipo de Evento"}, {"HORARIO_INICIO", "Horário Inicial"},
                                     {"HORARIO_FIM", "Horário final"}, {"VENDEDORAGENDA", "Vendedor(a)"}});
    lado->addWidget(CalendarioAgenda);
    lado->addWidget(GridMesmaData, 1);
    linha->addLayout(lado, 2);

    // ---- "Abrir Pedido" on the toolbar's spare button
    ac_agev_pedido = new QAction(QStringLiteral("Abrir Pedido"), this);
    ac_agev_pedido->setObjectName(QStringLiteral("ac_agev_pedido"));
    BarraFerramentas->insertAction(ac_sair, ac_agev_pedido);
    // Hidden until mostraPedido finds a confirmed booking to open an order for.
    ac_agev_pedido->setVisible(false);

    // Connects a button to a method through RunHandler. The method pointer is captured by value,
    // since the lambda outlives this constructor.
    auto liga = [this](QAbstractButton* b, void (TfCadAgendamento_Enventos::*h)()) {
        connect(b, &QAbstractButton::clicked, this, [this, h] { RunHandler([this, h] { (this->*h)(); }); });
    };
    liga(bbLocalizaCliente, &TfCadAgendamento_Enventos::bbLocalizaClienteClick);
    liga(bbIncluirCliente, &TfCadAgendamento_Enventos::bbIncluirClienteClick);
    liga(bbCompletarCadastroCliente, &TfCadAgendamento_Enventos::bbCompletarCadastroClienteClick);
    connect(ac_agev_pedido, &QAction::triggered, this, [this] { RunHandler([this] { ac_agev_pedidoExecute(); }); });
    // clicked is raised by the user's mouse and not by setSelectedDate, so code that moves the
    // calendar has to call PesquisandoAgenda_ClickCalendario itself.
    connect(CalendarioAgenda, &QCalendarWidget::clicked, this, [this] { RunHandler([this] { PesquisandoAgenda_ClickCalendario(); }); });
    connect(JvDBDateEditData, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { JvDBDateEditDataExit(); }); });
    connect(DBlcboxLocalSalao, &TDBComboLookup::Escolhido, this, [this] { RunHandler([this] { DBlcboxLocalSalaoClick(); }); });
    // The pairing of button and STATUS letter for writing; refrescaStatus holds the same pairing
    // for reading, and the two have to agree.
    const std::pair<QRadioButton*, const char*> letras[] = {{rbReservado, "R"}, {rbConfirmado, "C"}, {rbPrazoVencido, "X"}};
    for (const auto& [radio, letra] : letras) {
        const QString l = QString::fromLatin1(letra);
        connect(radio, &QRadioButton::toggled, this, [this, l](bool marcado) {
            // Going from one button to another raises toggled twice, and the half that was
            // unmarked is ignored. While refrescaStatus sets the buttons nothing may be written
            // either, or showing a row would change it.
            if (!marcado || refrescando_) return;
            RunHandler([this, l] {
                TClientDataSet* d = DsPrinc();
                // STATUS is written only while the set is being edited or inserted into.
                if (!EmEdicaoDataSet(d)) return;
                d->FieldByName(QStringLiteral("STATUS")).SetAsString(l);
                DBrgStatusChange();
            });
        });
    }
    // Keeps the radio buttons and the two labels in step with the set, since they are not
    // data-aware.
    LigaAoDataSet(this, ds, [this] { refrescaStatus(); });

    // ---- FormCreate
    {
        // The braces matter: the progress guard lives until the end of this block and is gone when
        // the constructor returns.
        TProgressGuard espera(TProgressGuard::Janela::Velarim, QString(), this);
        EsperarProcessando(EsperaMs);
        const QDate dia = dataParametroAg();
        // Both ends get the same day, so the first search covers one day. They must be set before
        // MarcarReservasVencidas, which reads its period from them.
        dtpInicio->setDate(dia);
        dtpFinal->setDate(dia);
        MarcarReservasVencidas();
        // ID 0 stands for "no booking" throughout this form, so this selection is meant to open
        // the set with its fields and without a row.
        e.Selecionar_Agendamento_Evento_CRUD(SqlFragment(QStringLiteral(" and ID = ? "), {0}));
    }
}

TDM_Eventos_Client& TfCadAgendamento_Enventos::ev() const { return EventosClient(); }

// ID of the booking under the cursor of the search list, or 0 when the list is closed or empty.
// Compare idAgenda, which looks at the booking loaded for the register page; the two can differ
// until selecionaAgenda is called.
int TfCadAgendamento_Enventos::idConsulta() const
{
    TClientDataSet* c = ev().cdsConsulta_Eventos_Agendamento;
    return c->Active() && !c->IsEmpty() ? c->FieldByName(QStringLiteral("ID_AGENDAMENTO")).AsInteger() : 0;
}

// ID of the booking loaded in the principal set, or 0 when none is loaded.
int TfCadAgendamento_Enventos::idAgenda() const
{
    TClientDataSet* d = DsPrinc();
    return d && d->Active() && !d->IsEmpty() ? d->FieldByName(QStringLiteral("ID")).AsInteger() : 0;
}

// Replaces the content of the principal set by this one booking, read from the database. Actions
// that start from the list call it first, because the base form works on that set and not on the
// list.
bool TfCadAgendamento_Enventos::selecionaAgenda(int id)
{
    return ev().Selecionar_Agendamento_Evento_CRUD(SqlFragment(QStringLiteral(" and ID = ? "), {id}));
}

// Shows the current row's status, or no mark and empty labels when there is no row. It is called
// whenever the set changes, so it must not write to the set itself.
void TfCadAgendamento_Enventos::refrescaStatus()
{
    TClientDataSet* d = DsPrinc();
    const bool linha = d && d->Active() && !d->IsEmpty();
    const QString s = linha ? d->FieldByName(QStringLiteral("STATUS")).AsString().trimmed() : QString();
    // Raised around the setChecked calls, so that the toggled handlers take them as display and
    // not as a choice by the operator.
    refrescando_ = true;
    // With auto-exclusion on, Qt does not let the marked button be unmarked, and an empty or
    // unknown status could not be shown as three blank buttons. It is switched off for the update
    // and on again afterwards.
    rbReservado->setAutoExclusive(false);
    rbConfirmado->setAutoExclusive(false);
    rbPrazoVencido->setAutoExclusive(false);
    rbReservado->setChecked(s == QLatin1String("R"));
    rbConfirmado->setChecked(s == QLatin1String("C"));
    rbPrazoVencido->setChecked(s == QLatin1String("X"));
    for (QRadioButton* r : {rbReservado, rbConfirmado, rbPrazoVencido}) r->setAutoExclusive(true);
    refrescando_ = false;
    lblFechado->setText(linha ? d->FieldByName(QStringLiteral("xFechado")).AsString() : QString());
    lblDataAlt->setText(linha ? d->FieldByName(QStringLiteral("DATA_ALT")).AsString() : QString());
}

void TfCadAgendamento_Enventos::mostraPedido(bool mostrar)
{
    ac_agev_pedido->setVisible(mostrar);
    ac_agev_pedido->setEnabled(mostrar);
}

// Never returns: Abort raises EAbort, and callers count on that by going straight on after the
// call without an else. The message and the focus therefore come first. A null foco leaves the
// focus where it is.
void TfCadAgendamento_Enventos::recusa(const QString& mensagem, QWidget* foco)
{
    BringApplicationToFront();
    ShowMessage(mensagem);
    if (foco) foco->setFocus();
    Abort();
}

// ------------------------------------------------------------------ show

void TfCadAgendamento_Enventos::FormShow()
{
    // The steps below run at each showing and not once, so every list is cleared before it is
    // filled again.
    TfFormBase::FormShow();
    mostraPedido(false);
    cbxCampos->clear();
    // These texts are compared literally in colunaPesquisaAg, so a changed wording here has to be
    // changed there as well.
    cbxCampos->addItems({QStringLiteral("Nome do Cliente - \"Razão Social\""), QStringLiteral("Nome do Cliente - \"Fantasia\""),
                         QStringLiteral("Nome do Usuário")});
    cbxCampos->setCurrentIndex(1);
    TDM_Eventos_Client& e = ev();
    const int emp = empresaAg();
    e.Selecionar_Tipo_Evento_CRUD(SqlFragment(QStringLiteral(" and ID_EMPRESA = ? "), {emp}), QStringLiteral(" order by ID"));
    e.cdsEventos_Local_Salao->SetFiltered(false);
    // Closed and opened again so that the halls are read anew at each showing.
    e.cdsEventos_Local_Salao->Close();
    e.cdsEventos_Local_Salao->Open();
    DMClient->LocalizaCliente_Lookup(SqlFragment(QStringLiteral(" and ID_EMPRESA = ? "), {emp}), SqlFragment(QStringLiteral(" Order By Nome ")));
    DMClient->LocalizaVendedor(SqlFragment(QStringLiteral(" and V.ID_EMPRESA = ? Order By V.Nome "), {emp}));
    // Has to come after the four lookup sets were selected, because the lists are filled from
    // them.
    for (TDBComboLookup* c : {DBlcboxCliente, DBlcboxVendedor, DBlcboxTipoEvento, DBlcboxLocalSalao}) c->ReloadList();
    cboxTipoConsulta->setCurrentIndex(cboxTipoConsulta->findText(QStringLiteral("que contenha a(s) palavra(s)")));
    cboxTipoEvento->clear();
    cboxLocalSalao->clear();
    // Position in the combo and position in these lists must match, with 0 standing for "Nenhum".
    // Halls with IDs 7 and 9 give {0, 7, 9}, so choosing the second hall, index 2, finds 9.
    ListarCampoTipoEvento = {0};
    ListarCampoLocalSalao = {0};
    cboxTipoEvento->addItem(QStringLiteral("Nenhum"));
    cboxLocalSalao->addItem(QStringLiteral("Nenhum"));
    TClientDataSet& tipos = *e.cdsEventos_Tipo_Evento;
    if (tipos.Active())
        for (tipos.First(); !tipos.Eof(); tipos.Next()) {
            cboxTipoEvento->addItem(tipos.FieldByName(QStringLiteral("DESCRICAO")).AsString());
            ListarCampoTipoEvento.push_back(tipos.FieldByName(QStringLiteral("ID")).AsInteger());
        }
    TClientDataSet& saloes = *e.cdsEventos_Local_Salao;
    for (saloes.First(); !saloes.Eof(); saloes.Next()) {
        cboxLocalSalao->addItem(saloes.FieldByName(QStringLiteral("DESCRICAO_LOCAL")).AsString());
        ListarCampoLocalSalao.push_back(saloes.FieldByName(QStringLiteral("ID")).AsInteger());
    }
    cboxTipoEvento->setCurrentIndex(0);
    cboxLocalSalao->setCurrentIndex(0);
    // Shown again after the order's page: the bookings as their orders left them (an order
    // opened or closed there marks its booking).
    TClientDataSet* lista = e.cdsConsulta_Eventos_Agendamento;
    TClientDataSet* d = DsPrinc();
    // Read again only while browsing, since a refresh in the middle of an edit could lose what was
    // typed. The booking itself must also have no unsaved changes.
    if (lista->Active() && lista->State() == TDataSetState::dsBrowse) lista->Refresh();
    if (d && d->Active() && d->State() == TDataSetState::dsBrowse && !d->HasChanges()) d->Refresh();
    refrescaStatus();
    // The page was opened to add a booking. ac_incluirExecute fills in today's date, so the date
    // from the period picker has to be written after it.
    if (fPrincipal && fPrincipal->bIncluirAgendamentoTelas) {
        ac_incluirExecute();
        DsPrinc()->FieldByName(QStringLiteral("DATA")).SetAsDate(dtpInicio->date());
    }
}

void TfCadAgendamento_Enventos::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    TClientDataSet* d = DsPrinc();
    TClientDataSet* c = ev().cdsConsulta_Eventos_Agendamento;
    // A new booking starts the calendar at today; otherwise it goes to the date of the list's
    // current row. With an empty list the calendar stays where it was.
    if (d && d->State() == TDataSetState::dsInsert)
        CalendarioAgenda->setSelectedDate(Clock::Today());
    else if (c->Active() && !c->IsEmpty())
        CalendarioAgenda->setSelectedDate(c->FieldByName(QStringLiteral("DATA_EVENTO")).AsDate());
    // Moving the calendar by code raises no click, so the day's bookings are read explicitly.
    PesquisandoAgenda_ClickCalendario();
    // Decided by the list's row, whose status is the one last read by the search, and not by the
    // edit in progress. ac_incluirExecute and ac_alterarExecute therefore hide the button
    // themselves.
    mostraPedido(c->Active() && !c->IsEmpty() && c->FieldByName(QStringLiteral("STATUS_AGENDA")).AsString().trimmed() == QLatin1String("C"));
}

void TfCadAgendamento_Enventos::pagConsultaShow()
{
    TfFormBase::pagConsultaShow();
    mostraPedido(false);
}

// ------------------------------------------------------------------ routines

void TfCadAgendamento_Enventos::PesquisandoAgenda_ClickCalendario()
{
    // Lists the company's other bookings on the marked day, for comparison with the one being
    // edited. The day is given as both start and end of the period.
    const QDate dia = CalendarioAgenda->selectedDate();
    TClientDataSet* d = DsPrinc();
    const bool inserindo = d && d->State() == TDataSetState::dsInsert;
    // The booking being looked at is left out of its own comparison list. A new one has no row in
    // the list yet, and the 0 used then leaves out nothing.
    const int excluir = inserindo ? 0 : idConsulta();
    ev().Selecionar_Consulta_Agendamento_Resumo(dia, dia,
                                                SqlFragment(QStringLiteral(" and EA.ID_EMPRESA = ? and EA.ID <> ? "), {empresaAg(), excluir}),
                                                QStringLiteral(" Order By EA.DATA DESC, EA.HORARIO_INICIO "));
}

// Counts the bookings other than this one in the chosen hall on the chosen day. ac_salvarExecute
// calls it twice, before asking the operator and again under the hall's lock, so it must read the
// database each time and keep no result. Without a current booking it returns 0.
int TfCadAgendamento_Enventos::AgendamentosDoSalaoNoDia()
{
    TClientDataSet* d = DsPrinc();
    if (!d || !d->Active() || d->IsEmpty()) return 0;
    const QDate dia = d->FieldByName(QStringLiteral("DATA")).AsDate();
    const int id = d->FieldByName(QStringLiteral("ID")).AsInteger();
    // Taken from the combo and not from the field, so the hall shown on the screen is the one
    // counted. No choice becomes 0 in the query.
    const QVariant salao = DBlcboxLocalSalao->Chave();
    // The start and end times are passed on as one flag that tells the count whether the event
    // runs past midnight.
    const bool atravessa = TDM_Eventos_Client::AtravessaMeiaNoite(d->FieldByName(QStringLiteral("HORARIO_INICIO")).Value().toTime(),
                                                                  d->FieldByName(QStringLiteral("HORARIO_FIM")).Value().toTime());
    return ev().Verificar_Local_Agendamento_Dia(
        dia, SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID <> ? and ID_LOCAL_SALAO = ? "), {empresaAg(), id, salao.isNull() ? 0 : salao.toInt()}),
        QString(), atravessa);
}

void TfCadAgendamento_Enventos::avisaSalaoOcupado()
{
    BringApplicationToFront();
    Dialogs().MessagePanel(QStringLiteral("Atenção... Já existe agendamento para o Local/Salão neste Dia."),
                           QGuiApplication::applicationDisplayName(), kModuloAgendamentoAg, 0x00FFFF);
}

// Warns and reports the conflict but refuses nothing; the decision to go on is asked for when
// saving.
bool TfCadAgendamento_Enventos::Verificar_Ja_Existe_Agendamento_Local()
{
    if (AgendamentosDoSalaoNoDia() <= 0) return false;
    avisaSalaoOcupado();
    return true;
}

// Works on the period in the two date pickers, not on the remembered search. Both callers run it
// before the rows are shown, so a reservation whose term has passed already appears with its new
// status.
void TfCadAgendamento_Enventos::MarcarReservasVencidas()
{
    ev().MarcarReservasVencidas(empresaAg(), dtpInicio->date(), dtpFinal->date());
}

// Runs a search and stores its period and filter, also when nothing is found. Each caller thereby
// sets what the next save or print will repeat, including the narrow searches for a single
// booking.
bool TfCadAgendamento_Enventos::consulta(const QDate& inicio, const QDate& fim, const SqlFragment& filtro)
{
    ultimaInicio_ = inicio;
    ultimaFim_ = fim;
    ultimoFiltro_ = filtro;
    temConsulta_ = true;
    const bool achou = ev().Selecionar_Consulta_Agendamento_Eventos(inicio, fim, filtro, QStringLiteral(" Order By EA.DATA DESC, EA.HORARIO_INICIO "));
    AtualizaQuantidadeRegistros();
    return achou;
}

// ------------------------------------------------------------------ the actions

void TfCadAgendamento_Enventos::ac_incluirExecute()
{
    // The base form starts the insertion; the starting values can be written only once the new row
    // exists.
    TfFormBase::ac_incluirExecute();
    TClientDataSet* d = DsPrinc();
    // Read once, so that event date and confirmation term get the same day even around midnight.
    const QDateTime agora = Clock::Now();
    d->FieldByName(QStringLiteral("ID_USUARIO")).SetAsInteger(IDUsuario);
    d->FieldByName(QStringLiteral("ID_EMPRESA")).SetAsInteger(empresaAg());
    d->FieldByName(QStringLiteral("DATA")).SetAsDate(agora.date());
    d->FieldByName(QStringLiteral("DATA_RESERVA")).SetAsDate(agora.date());
    d->FieldByName(QStringLiteral("HORARIO_INICIO")).SetValue(QTime(8, 0));
    d->FieldByName(QStringLiteral("HORARIO_FIM")).SetValue(QTime(18, 0));
    // A new booking is a reservation (R) without an order (N). FECHADO must start at N, because
    // ac_excluirExecute refuses to delete a booking with any other value there.
    d->FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("R"));
    d->FieldByName(QStringLiteral("FECHADO")).SetAsString(QStringLiteral("N"));
    DBlcboxCliente->setFocus();
    // The list may still stand on a confirmed booking, but its order has nothing to do with the
    // new one.
    mostraPedido(false);
}

void TfCadAgendamento_Enventos::ac_alterarExecute()
{
    // From the list, the chosen booking has to be loaded before the base form puts the principal
    // set into edit. On the register page it is loaded already.
    if (!NaPaginaCadastro()) {
        if (idConsulta() == 0) recusa(kNenhumRegistroAg, nullptr);
        selecionaAgenda(idConsulta());
    }
    TfFormBase::ac_alterarExecute();
    DBlcboxCliente->setFocus();
    // Hidden during the edit; choosing "Confirmado" brings it back through DBrgStatusChange.
    mostraPedido(false);
}

void TfCadAgendamento_Enventos::ac_excluirExecute()
{
    // Each page has its own idea of the current booking: the loaded one on the register page, the
    // marked row on the list.
    const int id = NaPaginaCadastro() ? idAgenda() : idConsulta();
    if (id == 0) recusa(QStringLiteral("Nenhum registro a ser Excluido."), nullptr);
    // The order state as the database holds it now, not as an older list row shows it; an
    // order made from the booking counts as well.
    const QVariant fechado = DMClient->Verificar_Registro_Existe(
                                 QStringLiteral("select ID from EVENTOS_AGENDAMENTO where ID = ? and ID_EMPRESA = ? and coalesce(FECHADO, 'N') <> 'N'"),
                                 {id, empresaAg()})
                                 || DMClient->Verificar_Registro_Existe(QStringLiteral("select ID from BUFFET_INF_PEDIDO where ID = ? and ID_EMPRESA = ?"),
                                                                        {id, empresaAg()});
    // Either finding is enough: FECHADO holds something other than N, where null counts as N, or
    // an order with the booking's own ID exists. Order and booking share their ID, so the second
    // query needs no link column.
    if (fechado.toBool())
        recusa(QStringLiteral("Atenção...\nAgenda com Pedido vinculado, a mesma não pode ser Excluida.\n"
                              "É necessário excluir o Pedido para o Agendamento ser excluido."),
               nullptr);
    // The base form deletes the current row of the principal set, so the booking just checked must
    // be the one loaded there.
    selecionaAgenda(id);
    TfFormBase::ac_excluirExecute();
    // Repeats the search with what the filters show now, so the deleted booking leaves the grid.
    bbLocalizarClick();
}

void TfCadAgendamento_Enventos::ac_cancelarExecute() { TfFormBase::ac_cancelarExecute(); }

void TfCadAgendamento_Enventos::ac_visualizarExecute()
{
    // Remembered before the base form changes the page, because the list's cursor may have moved
    // when it returns.
    const int id = idConsulta();
    if (!NaPaginaCadastro() && id == 0) recusa(kNenhumRegistroAg, nullptr);
    TfFormBase::ac_visualizarExecute();
    if (NaPaginaCadastro()) {
        // The page change may let the grid put its own row back: the booking is the one chosen.
        TClientDataSet* c = ev().cdsConsulta_Eventos_Agendamento;
        if (idConsulta() != id) c->Locate(QStringLiteral("ID_AGENDAMENTO"), id);
        selecionaAgenda(id);
        mostraPedido(c->FieldByName(QStringLiteral("STATUS_AGENDA")).AsString().trimmed() == QLatin1String("C"));
    }
}

// Saves the booking in stages: required fields, the conflict question, the lock with a second
// count, the write, and then the list and the order button. Any stage may end the method through
// Abort, in which case the stages after it do not run.
void TfCadAgendamento_Enventos::ac_salvarExecute()
{
    TClientDataSet* d = DsPrinc();
    if (!EmEdicaoDataSet(d)) return;
    // Text still held by an editor is moved into the record first, otherwise the last field typed
    // in could be missing from what is saved.
    UpdateRecordOf(this, d);
    DBMemoObs->UpdateRecord();
    // 1. What every booking needs, in this order.
    const std::pair<TDBComboLookup*, const char*> exigidos[] = {
        {DBlcboxCliente, "Atenção...\nÉ necessário informar o Cliente."},
        {DBlcboxVendedor, "Atenção...\nÉ necessário informar o Vendedor(a)."},
        {DBlcboxTipoEvento, "Atenção...\nÉ necessário informar o Tipo de Evento."},
        {DBlcboxLocalSalao, "Atenção...\nÉ necessário informar o Local / Salão."}};
    // A combo must have both a text and a key: text typed without a matching entry has no key and
    // is refused too. The first one missing gets the message and the focus, so the order of the
    // array is the order of the questions.
    for (const auto& [campo, mensagem] : exigidos)
        if (campo->currentText().trimmed().isEmpty() || campo->Chave().isNull()) recusa(QString::fromUtf8(mensagem), campo);
    const int salao = DBlcboxLocalSalao->Chave().toInt();

    // 2.-3. The conflict question is asked with no transaction open and no lock held (the
    // operator may leave it on the screen); then the hall's row is locked and its bookings of
    // the day counted again, so that the save sees every booking another station saved for the
    // hall: one saved after the question is asked about too. A conflict with a station that
    // changed the hall meanwhile starts the step again in a new transaction.
    int aceitos = 0;  // the other bookings of the hall that day the operator chose to go on with
    // Trace: one other booking makes vistos 1, and a Yes sets aceitos to 1. If the count under the
    // lock is still 1, the booking is saved. If another station has added one, 2 > 1 lets the lock
    // go, and the next round asks again with vistos 2. Accepted bookings are not asked about
    // twice, even when a lock conflict starts the round again.
    for (int tentativa = 1;; ++tentativa) {
        const int vistos = AgendamentosDoSalaoNoDia();
        if (vistos > aceitos) {
            avisaSalaoOcupado();
            // Anything but Yes ends the save with nothing written; No is the preset answer.
            if (MessageDlg(QStringLiteral("Atenção...\nDeseja continuar mesmo com o conflito de Local/Salão ?"), MsgType::Confirmation,
                           mbYesNo, mbNo)
                != ModalResult::Yes)
                Abort();
            aceitos = vistos;
        }
        // Declared inside the loop, so each round has a transaction of its own and the count under
        // the lock does not run in the one that was rolled back.
        TTransacao transacao(DMServer);
        try {
            BloqueiaSalao(DMServer->Conexao(), salao);
        } catch (const EConflitoSalao& e) {
            transacao.Rollback();
            // Rounds are counted from 1, so with a limit of 20 the twentieth conflict is reported
            // to the operator and no longer retried.
            if (tentativa < kTentativasSalaoAg) continue;
            // Shown after the rollback, so nothing stays locked while the message waits for an
            // answer.
            TDMClientBase::MostraErroSQL(QStringLiteral("Agendamento de Eventos"), e.message());
            Abort();
        } catch (const EKorva& e) {
            transacao.Rollback();
            TDMClientBase::MostraErroSQL(QStringLiteral("Agendamento de Eventos"), e.message());
            Abort();
        }
        // Only a higher count matters: if a booking was removed meanwhile, the operator has
        // already agreed to more than there is now.
        if (AgendamentosDoSalaoNoDia() > aceitos) {
            // Booked at another station after the question: asked again, the lock let go first.
            transacao.Rollback();
            continue;
        }
        // Written while the hall's row is still locked. Another station saving for the same hall
        // cannot get past BloqueiaSalao until the Commit below, and its own count then includes
        // this booking.
        gravaAgendamento();
        try {
            transacao.Commit();
        } catch (const EKorva& e) {
            TDMClientBase::MostraErroSQL(QStringLiteral("Salvar"), e.message());
            // Puts the row back into edit, so the operator can change it or try again after a
            // failed commit.
            if (d->Active() && !d->IsEmpty()) d->Edit();
            Abort();
        }
        break;
    }

    // 4.-6. The list shows the booking; a confirmed one offers its order.
    const int id = d->FieldByName(QStringLiteral("ID")).AsInteger();
    const bool inseriu = sInseriuAlterou == QLatin1String("I");
    // Loads the booking again by ID, so that the page shows the row as it was stored.
    selecionaAgenda(id);
    TClientDataSet* c = ev().cdsConsulta_Eventos_Agendamento;
    // A new booking may lie outside the last search, so the list is set to that booking alone.
    // After a change the last search is repeated and the cursor put back; if the change took the
    // booking out of that search, it no longer appears in the list.
    if (inseriu || !temConsulta_) {
        const QDate dia = d->FieldByName(QStringLiteral("DATA")).AsDate();
        consulta(dia, dia, SqlFragment(QStringLiteral(" and EA.ID_EMPRESA = ? and EA.ID = ? "), {empresaAg(), id}));
    } else {
        consulta(ultimaInicio_, ultimaFim_, ultimoFiltro_);
        c->Locate(QStringLiteral("ID_AGENDAMENTO"), id);
    }
    mostraPedido(false);
    QApplication::processEvents();
    // Tested on the row just read back, so the order is offered for what was really saved as
    // confirmed.
    if (d->FieldByName(QStringLiteral("STATUS")).AsString().trimmed() == QLatin1String("C")) {
        mostraPedido(true);
        MostraPaginaCadastro();
        Dialogs().MessagePanel(QStringLiteral("Agendamento efetuado e \"Confirmado\" para abrir o Pedido!"),
                               QGuiApplication::applicationDisplayName(), QStringLiteral("Modulo - Agenda"), 0xFFFFFF);
    }
}

// The change time is written just before the base form posts the row, and so belongs to the same
// save. The base method is named explicitly because an unqualified call would come back to this
// class's ac_salvarExecute and start the whole procedure again.
void TfCadAgendamento_Enventos::gravaAgendamento()
{
    TClientDataSet* d = DsPrinc();
    d->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    TfFormBase::ac_salvarExecute();
}

void TfCadAgendamento_Enventos::navega(void (TfFormBase::*passo)(), void (TClientDataSet::*mover)())
{
    (this->*passo)();
    TClientDataSet* c = ev().cdsConsulta_Eventos_Agendamento;
    if (!c->Active() || c->IsEmpty()) return;
    (c->*mover)();
    // The list is what moves; the booking page then follows it by loading the booking under the
    // new cursor position.
    selecionaAgenda(idConsulta());
    // On the register page the calendar and the list of that day's bookings have to follow the new
    // booking too. On the search page they are out of sight, and pagCadastroShow sets them later.
    if (NaPaginaCadastro()) {
        CalendarioAgenda->setSelectedDate(c->FieldByName(QStringLiteral("DATA_EVENTO")).AsDate());
        PesquisandoAgenda_ClickCalendario();
    }
}

void TfCadAgendamento_Enventos::ac_nav_primeiroExecute() { navega(&TfFormBase::ac_nav_primeiroExecute, &TClientDataSet::First); }
void TfCadAgendamento_Enventos::ac_nav_anteriorExecute() { navega(&TfFormBase::ac_nav_anteriorExecute, &TClientDataSet::Prior); }
void TfCadAgendamento_Enventos::ac_nav_proximoExecute() { navega(&TfFormBase::ac_nav_proximoExecute, &TClientDataSet::Next); }
void TfCadAgendamento_Enventos::ac_nav_ultimoExecute() { navega(&TfFormBase::ac_nav_ultimoExecute, &TClientDataSet::Last); }

// Builds one filter from the controls, adding a condition for each that is set, then marks expired
// reservations and runs the search. Values travel as parameters; the only text placed in the SQL
// is the column name and operator, both picked from fixed lists.
void TfCadAgendamento_Enventos::bbLocalizarClick()
{
    // Put into upper case to match the upper() around the column, which makes the search ignore
    // case.
    const QString texto = edtPesquisa->text().trimmed().toUpper();
    SqlFragment filtro(QStringLiteral(" and EA.ID_EMPRESA = ? "), {empresaAg()});
    if (!texto.isEmpty()) {
        const QString coluna = QStringLiteral("upper(") + colunaPesquisaAg(cbxCampos->currentText()) + QLatin1Char(')');
        const QString tipo = cboxTipoConsulta->currentText();
        // The entries that compare directly. With "igual" and "ana" on the preselected column, the
        // condition becomes upper(C.NOME) = ? with ANA as its value. An entry not found here
        // leaves op empty and is searched with LIKE.
        static const std::pair<const char*, const char*> comparacoes[] = {
            {"igual", "="}, {"maior", ">"}, {"maior ou igual", ">="}, {"menor", "<"}, {"menor ou igual", "<="}};
        QString op;
        // The whole text must be equal, so "maior" is not mistaken for "maior ou igual".
        for (const auto& [nome, sinal] : comparacoes)
            if (tipo == QLatin1String(nome)) op = QString::fromLatin1(sinal);
        if (!op.isEmpty())
            filtro = filtro + SqlFragment(QStringLiteral(" and ") + coluna + QLatin1Char(' ') + op + QStringLiteral(" ? "), {texto});
        else
            filtro = filtro + SqlParametros::CondicaoLike(coluna, texto, tipo == QLatin1String("que inicie com a(s) palavra(s)"));
    }
    const int tipoEvento = cboxTipoEvento->currentIndex();
    // Position 0, "Nenhum", and the -1 of an empty combo add no condition. The upper bound keeps
    // the index inside the list of IDs.
    if (tipoEvento > 0 && tipoEvento < int(ListarCampoTipoEvento.size()))
        filtro = filtro + SqlFragment(QStringLiteral(" and EA.ID_TIPO_EVENTO = ? "), {ListarCampoTipoEvento[size_t(tipoEvento)]});
    const int salao = cboxLocalSalao->currentIndex();
    if (salao > 0 && salao < int(ListarCampoLocalSalao.size()))
        filtro = filtro + SqlFragment(QStringLiteral(" and EA.ID_LOCAL_SALAO = ? "), {ListarCampoLocalSalao[size_t(salao)]});
    static const char* const status[] = {"", "R", "C", "X"};
    const int s = cboxStatus->currentIndex();
    if (s > 0 && s < 4) filtro = filtro + SqlFragment(QStringLiteral(" and EA.STATUS = ? "), {QString::fromLatin1(status[s])});
    bool achou = false;
    {
        // The guard ends with this block, so the "nothing found" message does not appear while the
        // progress window is still up.
        TProgressGuard espera(TProgressGuard::Janela::Velarim, QString(), this);
        EsperarProcessando(EsperaMs);
        // Has to run before the search, or the grid would still show expired reservations under
        // their former status.
        MarcarReservasVencidas();
        achou = consulta(dtpInicio->date(), dtpFinal->date(), filtro);
    }
    if (!achou) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro foi localizado."));
        edtPesquisa->setFocus();
    }
    // Reads the count from the set itself and shows 0 if the search left it closed.
    SetStatusPanel(1, QStringLiteral("Quantidade de Registros : ") + QString::number(ev().cdsConsulta_Eventos_Agendamento->Active()
                                                                                       ? ev().cdsConsulta_Eventos_Agendamento->RecordCount()
                                                                                       : 0));
}

// Prints one of two reports: the list with its period from the search page, or the form of a
// single booking from the register page. Both read the data again first.
void TfCadAgendamento_Enventos::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    TClientDataSet* c = ev().cdsConsulta_Eventos_Agendamento;
    if (!c->Active() || c->IsEmpty()) recusa(kNenhumRegistroAg, nullptr);
    auto rel = Relatorios::Cria(RelatoriosEventos::kAgendamento, this);
    if (!rel) return;
    if (!NaPaginaCadastro()) {
        // The last search read again (another station may have changed its bookings), under
        // the period it searched, whatever the pickers show now.
        const int naLista = idConsulta();
        if (temConsulta_) {
            consulta(ultimaInicio_, ultimaFim_, ultimoFiltro_);
            if (!c->Active() || c->IsEmpty()) recusa(kNenhumRegistroAg, nullptr);
            c->Locate(QStringLiteral("ID_AGENDAMENTO"), naLista);
        }
        // The heading names the period that was searched, so it agrees with the rows printed. The
        // pickers serve only when there was no search yet.
        const QDate inicio = temConsulta_ ? ultimaInicio_ : dtpInicio->date(), fim = temConsulta_ ? ultimaFim_ : dtpFinal->date();
        // Keeps the list's position over the report, which has to walk through the rows.
        TPosicaoPreservada posicao(*c);
        rel->RLReport().control(QStringLiteral("rlPeriodo")).caption = QStringLiteral("Período de :")
                                                                        + inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
                                                                        + fim.toString(QStringLiteral("dd/MM/yyyy"));
        rel->Preview(rel->RLReport(), this);
        return;
    }
    // The booking shown on the page, as stored now: the list is read again first (another
    // station may have changed the booking since the search), or holds that booking alone when
    // it has left the search. The list is left unfiltered and on it afterwards.
    const int id = idAgenda() > 0 ? idAgenda() : idConsulta();
    if (temConsulta_) consulta(ultimaInicio_, ultimaFim_, ultimoFiltro_);
    if (!c->Active() || !c->Locate(QStringLiteral("ID_AGENDAMENTO"), id)) {
        TClientDataSet* d = DsPrinc();
        const QDate dia = d && d->Active() && !d->IsEmpty() ? d->FieldByName(QStringLiteral("DATA")).AsDate() : QDate();
        // This narrow search also becomes the remembered one, so a later save or print repeats it
        // and not the wider search before it. Without a valid date there is nothing to search, and
        // the empty check further down refuses.
        if (dia.isValid()) consulta(dia, dia, SqlFragment(QStringLiteral(" and EA.ID_EMPRESA = ? and EA.ID = ? "), {empresaAg(), id}));
    }
    // The grid shares this set; with its controls disabled it does not show the filter coming and
    // going.
    c->DisableControls();
    c->SetFilter(QStringLiteral("ID_AGENDAMENTO = ?"), {id});
    c->SetFiltered(true);
    // Undoes the filter when the method is left, also when recusa or the report raises. An
    // exception that escapes a destructor during unwinding would end the program, so errors from
    // the set are swallowed here, and EnableControls stands after the try so that it runs in
    // either case.
    struct TiraFiltro {
        TClientDataSet* c;
        int id;
        ~TiraFiltro()
        {
            try {
                c->SetFiltered(false);
                c->Locate(QStringLiteral("ID_AGENDAMENTO"), id);
            } catch (const EKorva&) {
            }
            c->EnableControls();
        }
    } tira{c, id};
    if (c->IsEmpty()) recusa(kNenhumRegistroAg, nullptr);
    rel->Preview(QStringLiteral("RLReportFicha"), this);
}

// Opens the order that belongs to the loaded booking. An order page showing something else has to
// be closed first; then the booking's data is put on the main window, and the page is requested
// last, when all of it is in place.
void TfCadAgendamento_Enventos::ac_agev_pedidoExecute()
{
    TClientDataSet* d = DsPrinc();
    if (!d || !d->Active() || d->IsEmpty() || !fPrincipal) return;
    // The order form is one page: one showing another order is moved to this booking's
    // order once the operator agrees (its own closing keeps what it has not saved).
    if (QWidget* aberta = fPrincipal->PageOfClass(ClasseFormPedido())) {
        const int id = d->FieldByName(QStringLiteral("ID")).AsInteger();
        // Stays 0 when the open page has no order loaded, and the question then speaks of an open
        // order without a number. If the page already shows this booking's order, nothing is asked
        // or closed.
        int pedidoAberto = 0;
        if (auto* pedido = qobject_cast<TfCadBuffet_Inf_Pedido*>(fPrincipal->PageForm(aberta))) {
            TClientDataSet* pd = pedido->DsPrinc();
            if (pd && pd->Active() && !pd->IsEmpty()) pedidoAberto = pd->FieldByName(QStringLiteral("ID")).AsInteger();
        }
        if (pedidoAberto != id) {
            const QString texto = (pedidoAberto > 0 ? QStringLiteral("Atenção...\nO Pedido Nº %1 está aberto.").arg(pedidoAberto)
                                                    : QStringLiteral("Atenção...\nJá existe um Pedido aberto."))
                                  + QStringLiteral("\nDeseja fechá-lo e abrir o Pedido do Agendamento Nº %1 ?").arg(id);
            if (MessageDlg(texto, MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes) return;
            // The page can refuse to close, and then its order stays as it is and this booking's
            // is not opened.
            if (!fPrincipal->FecharPagina(aberta)) return;
        }
    }
    {
        TProgressGuard espera(TProgressGuard::Janela::Velarim, QString(), this);
        EsperarProcessando(EsperaMs);
        TfPrincipal& p = *fPrincipal;
        const int id = d->FieldByName(QStringLiteral("ID")).AsInteger();
        p.bChamaPedidoDireto = false;
        // The order takes the booking's ID as its own, the link that ac_excluirExecute also relies
        // on.
        p.iID_Agenda_idem_ID_Pedido = id;
        // If no order exists under that ID yet, the page is to create one from the values below;
        // otherwise it opens the existing one.
        p.bIncluirPedidoContrato = !ev().SelecionaBuffet_Inf_ID(id, empresaAg());
        QApplication::processEvents();
        p.iID_VendedorAgenda = d->FieldByName(QStringLiteral("ID_VENDEDOR")).AsInteger();
        p.iID_ClienteAgenda = d->FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
        p.iID_TipoEventoAgenda = d->FieldByName(QStringLiteral("ID_TIPO_EVENTO")).AsInteger();
        p.iID_SalaoAgenda = d->FieldByName(QStringLiteral("ID_LOCAL_SALAO")).AsInteger();
        p.sHorario_inicioAgenda = d->FieldByName(QStringLiteral("HORARIO_INICIO")).AsString();
        p.sHorario_fimAgenda = d->FieldByName(QStringLiteral("HORARIO_FIM")).AsString();
        p.dtDataAgendamento = QDateTime(d->FieldByName(QStringLiteral("DATA")).AsDate(), QTime(0, 0));
        QApplication::processEvents();
    }
    // The lookup may find nothing, in which case the page is opened with image 0.
    const TAcaoInfo* acao = BuscaAcao(QStringLiteral("ac_eve_pedido"));
    // Under the order's own action: the user needs its right, as from the ribbon.
    fPrincipal->NovaPagina(ClasseFormPedido(), acao ? acao->imagem : 0, QStringLiteral("ac_eve_pedido"));
}

// An empty result means that no client was chosen, and the booking stays as it is. A chosen one is
// written only while the booking is being edited.
void TfCadAgendamento_Enventos::bbLocalizaClienteClick()
{
    const std::optional<QVariantMap> c = EscolheCliente(this);
    if (!c) return;
    if (EmEdicaoDataSet(DsPrinc())) DsPrinc()->FieldByName(QStringLiteral("ID_CLIENTE")).SetAsInteger((*c)[QStringLiteral("ID")].toInt());
    DBlcboxCliente->setFocus();
}

// Registers a client without leaving the booking. The form lives on the stack, so its iID can
// still be read after the modal run, when it identifies the new client.
void TfCadAgendamento_Enventos::bbIncluirClienteClick()
{
    TfCadCliente_Buffet_Expresso cad(this);
    cad.bPagar_Baixar = false;
    cad.bInserir = true;
    cad.iID = 0;
    Dialogs().ShowModal(&cad);
    if (cad.bConfirmar) {
        // The lookup list is read again before the ID goes into the booking; otherwise the combo
        // would hold a key for which it has no name.
        DMClient->LocalizaCliente_Lookup(SqlFragment(QStringLiteral(" and ID_EMPRESA = ? "), {empresaAg()}), SqlFragment(QStringLiteral(" Order By Nome ")));
        DMClient->cdsClienteLookup->Locate(QStringLiteral("ID"), cad.iID);
        DBlcboxCliente->ReloadList();
        if (EmEdicaoDataSet(DsPrinc())) DsPrinc()->FieldByName(QStringLiteral("ID_CLIENTE")).SetAsInteger(cad.iID);
        ShowMessage(QStringLiteral("Registro inserido com sucesso."));
    }
    DBlcboxCliente->setFocus();
}

void TfCadAgendamento_Enventos::bbCompletarCadastroClienteClick()
{
    TClientDataSet* d = DsPrinc();
    if (!d || !d->Active() || d->IsEmpty()) return;
    CompletarCadastroClienteBuffet(this, d->FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger());
}

void TfCadAgendamento_Enventos::JvDBDateEditDataExit()
{
    TClientDataSet* d = DsPrinc();
    if (!EmEdicaoDataSet(d)) return;
    // Moves the typed date into the record before it is read back, since this runs as the field is
    // left.
    JvDBDateEditData->UpdateRecord();
    const QDate dia = d->FieldByName(QStringLiteral("DATA")).AsDate();
    if (dia.isValid()) CalendarioAgenda->setSelectedDate(dia);
    DBEditHorarioInicio->setFocus();
    // Called explicitly because setting the calendar's date raises no click. It also runs for an
    // unreadable date, when the calendar has not moved.
    PesquisandoAgenda_ClickCalendario();
}

// An early warning at the moment the hall is chosen. The result is not used, since
// ac_salvarExecute counts again and asks.
void TfCadAgendamento_Enventos::DBlcboxLocalSalaoClick() { Verificar_Ja_Existe_Agendamento_Local(); }

void TfCadAgendamento_Enventos::DBrgStatusChange()
{
    TClientDataSet* d = DsPrinc();
    // Follows the status in the record being edited, before it is saved, unlike pagCadastroShow,
    // which goes by the list's row.
    mostraPedido(d && d->Active() && !d->IsEmpty() && d->FieldByName(QStringLiteral("STATUS")).AsString().trimmed() == QLatin1String("C"));
}
