/*
 * Implements the registration forms for halls, themes, event types, menu units and extra menu
 * items, each over one set of the shared events data module. The forms follow one pattern: the
 * constructor binds the editors, inserting and altering call the base class and then set the
 * focus, and saving moves pending text into the record, checks it and hands over to the base
 * class. ExcluiDependentes answers through emUso whether other tables still refer to a record. The
 * hall form adds a history tab whose bookings are searched again when the tab opens or the record
 * changes.
 */
#include "events/uCadastrosEventos.h"

#include "data/SqlFragment.h"
#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/Clock.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "formparts/AcoesAbasHistorico.h"
#include "formparts/AuxiliaresPainel.h"
#include "shell/ProgressGuard.h"
#include "shell/base/DBControls.h"
#include "formparts/CadastroControles.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosEventos.h"
#include "shell/util/uFuncoes.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace ucadastroseventos {

// Without the client data module the company is 0.
int empresaCad() { return DMClient ? DMClient->idEmpresa_DM : 0; }
TDM_Eventos_Client& evCad() { return EventosClient(); }

// Takes away only the focus. In the hall form a later loop looks for editors marked in this way
// and makes them read-only, so this call must come before that loop.
TDBEdit* somenteLeituraCad(TDBEdit* e)
{
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Tests the editor's text and not the record; blanks alone count as empty.
bool vazioCad(TDBEdit* e) { return e->text().trimmed().isEmpty(); }

}  // namespace ucadastroseventos

using namespace ucadastroseventos;


// ====================================================================== shared print

namespace {

// Whether a row of one of `usos` ("TABELA.COLUNA") names the current registration; told to the
// user when one does (true also when the count could not be made: its error was shown).
bool emUso(TClientDataSet* ds, const QStringList& usos)
{
    // The same key is bound in each count below.
    const QVariant id = ds->FieldByName(QStringLiteral("ID")).Value();
    // A registration of the company is used by that company's rows; a hall or a unit by every company's.
    const bool daEmpresa = ds->FindField(QStringLiteral("ID_EMPRESA")) != nullptr;
    for (const QString& uso : usos) {
        // "BUFFET_INF_PEDIDO.ID_TEMA" is split at the dot and becomes: select count(*) from
        // BUFFET_INF_PEDIDO where ID_TEMA = ?, with the company added when the registration has an
        // ID_EMPRESA column.
        const QStringList partes = uso.split(QLatin1Char('.'));
        // The names are the program's own; the values are bound.
        const QVariant n = DMClient->ConsultaValor(
            QStringLiteral("select count(*) from %1 where %2 = ?").arg(partes.value(0), partes.value(1))
                + (daEmpresa ? QStringLiteral(" and ID_EMPRESA = ?") : QString()),
            daEmpresa ? QVariantList{id, empresaCad()} : QVariantList{id}, QStringLiteral("Excluir"));
        if (!n.isValid()) return true;
        // The first table with a matching row ends the search, so the message names one use even
        // when there are several.
        if (n.toInt() > 0) {
            // A table without a case of its own is reported as "pedidos"; a new entry in usos_
            // that means something else needs its own text here.
            const QString& t = partes.value(0);
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção...\nEste registro é usado em %1 e não pode ser excluído.")
                            .arg(t == QLatin1String("EVENTOS_AGENDAMENTO") ? QStringLiteral("agendamentos")
                                 : t == QLatin1String("BUFFET_INF_CARDAPIO") ? QStringLiteral("itens do cardápio adicional")
                                 : t == QLatin1String("EVENTOS_VENDAS")      ? QStringLiteral("vendas de eventos")
                                                                             : QStringLiteral("pedidos")));
            return true;
        }
    }
    return false;
}

}  // namespace

// True means that no listed table refers to the record. The list comes from the constructor of
// each form; an empty one would let every record pass without a query.
bool TfCadEventosTabela::ExcluiDependentes() { return !emUso(DsPrinc(), usos_); }

// A unit is held by the extra menu items that use it, and the message names them.
bool TfCadBuffet_Inf_UnidadeCardapio::ExcluiDependentes()
{
    return !emUso(DsPrinc(), {QStringLiteral("BUFFET_INF_CARDAPIO.ID_UNIDADE")});
}

// An extra item is held by the rows that add it to orders, which the message reports as "pedidos".
bool TfCadBuffet_inf_cadapio_adic::ExcluiDependentes()
{
    return !emUso(DsPrinc(), {QStringLiteral("BUFFET_INF_PED_CARD_ADIC.ID_CARDAPIO")});
}

// Prints the form's own set with the report named by classe: the whole list, or the current record
// alone when ficha is true.
void TfCadEventosTabela::ImprimeLista(const QString& classe)
{
    // The report is created first, so when it cannot be, the method ends before ImprimeCadastro is
    // called. The lambda uses rel by reference and therefore has to run before this method
    // returns.
    auto rel = Relatorios::Cria(classe, this);
    if (!rel) return;
    ImprimeCadastro([&](bool ficha) {
        TClientDataSet* ds = DsPrinc();
        // From the register page only the record shown prints.
        struct Filtro {
            TClientDataSet* ds;
            // Remembers whether this call set the filter; when the list was printed, the
            // destructor leaves the set's filter alone.
            bool ligado;
            // Lifts the filter even when the preview throws, so the list does not stay cut down to
            // one record.
            ~Filtro()
            {
                if (ligado) ds->SetFiltered(false);
            }
        } filtro{ds, ficha};
        if (ficha) {
            ds->SetFilter(QStringLiteral("ID = ?"), {IDAtual()});
            ds->SetFiltered(true);
        }
        // The report reads the same set the form shows, which is why the filter above is enough to
        // limit what prints.
        rel->dsRel.SetDataSet(ds);
        rel->Preview(rel->RLReport(), this);
    });
}

// ====================================================================== halls

TfCadLocalSalaoEvento::TfCadLocalSalaoEvento(QWidget* parent)
    : TfCadEventosTabela(parent, QStringLiteral("fCadLocalSalaoEvento"), QStringLiteral("Local/Salão Evento"), evCad().cdsEventos_Local_Salao,
                         {QStringLiteral("ID"), QStringLiteral("DESCRICAO_LOCAL"), QStringLiteral("FONE1"), QStringLiteral("CELULAR1")},
                         {{QStringLiteral("ID"), QStringLiteral("ID")},
                          {QStringLiteral("DESCRICAO_LOCAL"), QStringLiteral("Descrição do Local / Salão")},
                          {QStringLiteral("FONE1"), QStringLiteral("Telefone 1")},
                          {QStringLiteral("CELULAR1"), QStringLiteral("Celular 1")}})
{
    // The three tables whose rows can name a hall; ExcluiDependentes checks them before a hall is
    // deleted.
    usos_ = {QStringLiteral("EVENTOS_AGENDAMENTO.ID_LOCAL_SALAO"), QStringLiteral("BUFFET_INF_PEDIDO.ID_LOCAL_SALAO"),
             QStringLiteral("EVENTOS_VENDAS.ID_LOCAL_SALAO")};
    // Halls are listed without a company condition, so every company sees the same ones. The
    // history tab, in contrast, is limited to the current company.
    sSqlLista = QStringLiteral("select * from EVENTOS_LOCAL_SALAO order by ID");
    // Comes before the city lookup is built below, which is given cdsMunicipio as its list.
    DMClient->garanteMunicipioTransportadora();
    TClientDataSet* ds = DsPrinc();

    // The register tab holds the data group; the history tab the bookings of the hall.
    PaginaExtra->setVisible(true);
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshHistorio), QStringLiteral("Histórico de Agendamentos"));
    // The group is taken out of the base page's layout and then made a child of the register tab.
    // The old layout must give it up, as otherwise two layouts would manage the same widget.
    if (auto* l = pagCadastro->layout()) l->removeWidget(GroupBox1);
    auto* cad = new QVBoxLayout(tshCadastroExtra);
    GroupBox1->setParent(tshCadastroExtra);
    GroupBox1->setTitle(QStringLiteral("  Dados do Local / Salão : "));
    cad->addWidget(GroupBox1);
    cad->addStretch();

    auto* grade = new QGridLayout;
    auto* dados = new QWidget(GroupBox1);
    dados->setLayout(grade);
    GroupBox1Layout->addRow(dados);
    int linha = 0;
    int coluna = 0;
    // Places a label and its widget side by side and moves on. A pair takes two columns and the
    // row breaks at six, so ID, description and address fill row 0, and number, complement and
    // district fill row 1. A larger largura widens the widget and uses up that many more columns.
    auto poe = [&](const QString& rotulo, QWidget* w, int largura = 1) {
        grade->addWidget(new QLabel(rotulo, dados), linha, coluna);
        grade->addWidget(w, linha, coluna + 1, 1, largura);
        coluna += 1 + largura;
        if (coluna >= 6) {
            coluna = 0;
            ++linha;
        }
    };
    auto edit = [&](const QString& campo, const char* nome = nullptr) {
        auto* e = new TDBEdit(ds, campo, dados);
        if (nome) e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    poe(QStringLiteral("ID"), somenteLeituraCad(edit(QStringLiteral("ID"))));
    DBEditNome = edit(QStringLiteral("DESCRICAO_LOCAL"), "DBEditNome");
    Maiusculas(DBEditNome);
    poe(QStringLiteral("Descrição do Local / Salão"), DBEditNome);
    poe(QStringLiteral("Endereço"), edit(QStringLiteral("ENDERECO")));
    poe(QStringLiteral("Numero"), edit(QStringLiteral("ENDERECONUM")));
    poe(QStringLiteral("Complemento"), edit(QStringLiteral("COMPLEMENTO")));
    poe(QStringLiteral("Bairro"), edit(QStringLiteral("BAIRRO")));
    dblIDMunicipio = new TDBComboLookup(ds, QStringLiteral("ID_MUNICIPIO"), DMClient->cdsMunicipio, QStringLiteral("ID"),
                                        QStringLiteral("NOMEACENTUADO"), dados);
    dblIDMunicipio->setObjectName(QStringLiteral("dblIDMunicipio"));
    // The city field comes as a layout together with its button, which poe cannot take. It is
    // therefore placed by hand, and the column count that follows must advance just as poe does,
    // or the next field would land on top of it.
    grade->addWidget(new QLabel(QStringLiteral("Selecione o Municipio"), dados), linha, coluna);
    grade->addLayout(ComBotaoMunicipioWeb(dblIDMunicipio, dados), linha, coluna + 1);
    coluna += 2;
    if (coluna >= 6) {
        coluna = 0;
        ++linha;
    }
    // The state is filled in by dblIDMunicipioExit from the chosen city, so the user cannot type
    // it.
    DBEditUF = edit(QStringLiteral("UF"), "DBEditUF");
    DBEditUF->setReadOnly(true);
    DBEditUF->setEnabled(false);
    poe(QStringLiteral("UF"), DBEditUF);
    TDBEdit* cep = edit(QStringLiteral("CEP"), "edtCEP");
    // Gives the postal code its eight digits in the form 00.000-000.
    cep->SetMascara(QStringLiteral("99.999-999"));
    poe(QStringLiteral("CEP"), cep);
    poe(QStringLiteral("Dt.Alteração"), somenteLeituraCad(edit(QStringLiteral("DATA_ALT"))));
    poe(QStringLiteral("Data Cadastro"), somenteLeituraCad(edit(QStringLiteral("DTCADASTRO"))));
    // Makes the fields marked by somenteLeituraCad read-only: the ID and the two dates. It
    // searches only inside dados and must run after those editors exist. The phone, contact and
    // note editors are built later in other parents and stay editable.
    for (QWidget* w : dados->findChildren<TDBEdit*>())
        if (static_cast<TDBEdit*>(w)->focusPolicy() == Qt::NoFocus) static_cast<TDBEdit*>(w)->setReadOnly(true);

    auto* comunicacao = new QGroupBox(QStringLiteral("  Comunicação :"), GroupBox1);
    auto* cg = new QGridLayout(comunicacao);
    // Column and label of each means of contact. The order decides the place in the grid, and the
    // start of the column name decides the mask and the lower-case rule.
    const std::pair<const char*, const char*> meios[] = {{"FONE1", "Telefone 1"}, {"FONE2", "Telefone 2"}, {"FAX1", "Fax 1"},
                                                         {"FAX2", "Fax 2"},       {"CELULAR1", "Celular 1"}, {"CELULAR2", "Celular 2"},
                                                         {"EMAIL1", "e-mail 1"},  {"EMAIL2", "e-mail 2"}};
    int n = 0;
    for (const auto& [campo, rotulo] : meios) {
        // CELULAR columns get a mask with five digits before the hyphen, FONE and FAX columns one
        // with four, and the EMAIL columns none.
        auto* e = new TDBEdit(ds, QString::fromLatin1(campo), comunicacao);
        // Phones are kept in the form the other registrations keep them.
        if (QByteArray(campo).startsWith("CELULAR")) e->SetMascara(QStringLiteral("(999)99999-9999"));
        else if (QByteArray(campo).startsWith("FONE") || QByteArray(campo).startsWith("FAX")) e->SetMascara(QStringLiteral("(999)9999-9999"));
        // E-mail addresses are turned to lower case while typed. The editor is also the context of
        // the connection, so the handler goes away with it.
        if (QByteArray(campo).startsWith("EMAIL"))
            connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                if (t.toLower() == t) return;
                const int pos = e->cursorPosition();
                e->setText(t.toLower());
                e->setCursorPosition(pos);
            });
        // Four pairs to a row, each with a label column and an editor column. CELULAR2 has n = 5,
        // which gives row 1, label in column 2 and editor in column 3.
        cg->addWidget(new QLabel(QString::fromUtf8(rotulo), comunicacao), n / 4, (n % 4) * 2);
        cg->addWidget(e, n / 4, (n % 4) * 2 + 1);
        ++n;
    }
    GroupBox1Layout->addRow(comunicacao);
    auto* contatos = new QGroupBox(QStringLiteral(" Contatos : "), GroupBox1);
    auto* ct = new QHBoxLayout(contatos);
    ct->addWidget(new QLabel(QStringLiteral("Contato 1"), contatos));
    ct->addWidget(new TDBEdit(ds, QStringLiteral("CONTATO1"), contatos));
    ct->addWidget(new QLabel(QStringLiteral("Contato 3"), contatos));
    ct->addWidget(new TDBEdit(ds, QStringLiteral("CONTATO3"), contatos));
    GroupBox1Layout->addRow(contatos);
    DBMemoObs = new TDBMemo(ds, QStringLiteral("OBS1"), GroupBox1);
    DBMemoObs->setObjectName(QStringLiteral("DBMemoObs"));
    DBMemoObs->setMaximumHeight(40);
    GroupBox1Layout->addRow(QStringLiteral("Observações"), DBMemoObs);

    auto* hist = new QVBoxLayout(tshHistorio);
    lblSalao = new QLabel(tshHistorio);
    lblSalao->setObjectName(QStringLiteral("lblSalao"));
    hist->addWidget(lblSalao);
    auto* periodo = new QHBoxLayout;
    // The period starts as today to today, so the first search covers just the bookings of the
    // current day until the user widens it.
    dtpInicio_Agenda = new QDateEdit(Clock::Today(), tshHistorio);
    dtpInicio_Agenda->setObjectName(QStringLiteral("dtpInicio_Agenda"));
    dtpInicio_Agenda->setCalendarPopup(true);
    dtpFim_Agenda = new QDateEdit(Clock::Today(), tshHistorio);
    dtpFim_Agenda->setObjectName(QStringLiteral("dtpFim_Agenda"));
    dtpFim_Agenda->setCalendarPopup(true);
    sbFiltrar = new QPushButton(QStringLiteral("Filtrar"), tshHistorio);
    sbFiltrar->setObjectName(QStringLiteral("sbFiltrar"));
    periodo->addWidget(new QLabel(QStringLiteral("Período de :"), tshHistorio));
    periodo->addWidget(dtpInicio_Agenda);
    periodo->addWidget(new QLabel(QStringLiteral("à"), tshHistorio));
    periodo->addWidget(dtpFim_Agenda);
    periodo->addWidget(sbFiltrar);
    periodo->addStretch();
    hist->addLayout(periodo);
    GridAgenda = new QTableView(tshHistorio);
    GridAgenda->setObjectName(QStringLiteral("GridAgenda"));
    // The bookings are only shown here; the grid takes no editing and selects whole rows.
    GridAgenda->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridAgenda->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridAgenda->horizontalHeader()->setStretchLastSection(true);
    // The grid is bound once to the summary set. Pesquisar_Agendamento_Eventos refills that same
    // set, so a search needs no new binding.
    BindGrid(GridAgenda, evCad().cdsConsulta_Agendamento_Resumo);
    historico_cliente::ColunasFixas(GridAgenda, evCad().cdsConsulta_Agendamento_Resumo,
                                    {{"DATA_EVENTO", "Data Evento"}, {"NOME", "Cliente"}, {"LOCAL_SALAO_EVENTO", "Local / Salão"},
                                     {"TIPODOEVENTO", "Tipo de Evento"}, {"HORARIO_INICIO", "Horário Inicial"},
                                     {"HORARIO_FIM", "Horário final"}, {"VENDEDORAGENDA", "Vendedor(a)"}});
    hist->addWidget(GridAgenda, 1);

    connect(sbFiltrar, &QPushButton::clicked, this, [this] { RunHandler([this] { sbFiltrarClick(); }); });
    connect(dblIDMunicipio, &TDBComboLookup::Escolhido, this, [this] { RunHandler([this] { dblIDMunicipioExit(); }); });
    // Entering the history tab switches the form's actions for it and searches the bookings of the
    // current hall. Going to another tab gives the actions back.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this](int aba) {
        RunHandler([this, aba] {
            const bool historico = PaginaExtra->widget(aba) == tshHistorio;
            if (historico) {
                ConfigurarBotoesHistorico();
                Pesquisar_Agendamento_Eventos();
            } else {
                AcoesDasAbasDeHistorico(*this, true);
            }
        });
    });
}

// The cities are read again each time the form is shown. The combo reloads its list last, after
// the set has been reopened.
void TfCadLocalSalaoEvento::FormShow()
{
    TfCadEventosTabela::FormShow();
    DMClient->cdsMunicipio->Close();
    DMClient->cdsMunicipio->Open();
    DMClient->SelecionaConfig_Gerais_Empresa(empresaCad());
    dblIDMunicipio->ReloadList();
}

// Passes false for the history tab; the tab handler in the constructor passes true when the user
// goes back to the register.
void TfCadLocalSalaoEvento::ConfigurarBotoesHistorico()
{
    AcoesDasAbasDeHistorico(*this, false);
}

// Shows or hides the history tab only; the register tab stays in view. The tab is hidden while a
// hall is inserted or altered and returns after a save or a cancel.
void TfCadLocalSalaoEvento::mostraAbas(bool historico)
{
    PaginaExtra->setVisible(true);
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), historico);
}

// This form keeps its fields inside PaginaExtra, so the tabs are made visible again whatever the
// base class did with them.
void TfCadLocalSalaoEvento::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    PaginaExtra->setVisible(true);
}

void TfCadLocalSalaoEvento::ac_incluirExecute()
{
    // The base class starts the new record first. The register tab is then brought forward before
    // the focus is set, so that the focused field is on the tab in view.
    TfCadEventosTabela::ac_incluirExecute();
    mostraAbas(false);
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    DBEditNome->setFocus();
}

void TfCadLocalSalaoEvento::ac_alterarExecute()
{
    TfCadEventosTabela::ac_alterarExecute();
    // Without the history tab the user cannot leave the fields for the bookings in the middle of a
    // change.
    mostraAbas(false);
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    DBEditNome->setFocus();
}

// Checks name and city, stamps the dates and lets the base class store the hall. The history tab
// comes back only at the end, so a refused save leaves the form as it was during editing.
void TfCadLocalSalaoEvento::ac_salvarExecute()
{
    // Pending text goes into the record before it is tested or stored.
    GravaPendentes();
    TClientDataSet* ds = DsPrinc();
    if (!EmEdicaoDataSet(ds)) return;
    // The tab with the fields comes to the front so that a refusal can point at a field the user
    // sees.
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    // No return follows the refusals here, so these checks protect the save only as long as Recusa
    // does not come back to the caller.
    if (vazioCad(DBEditNome)) Recusa(QStringLiteral("Atenção...\nÉ necessário informar o Local / Salão."), DBEditNome);
    if (ds->FieldByName(QStringLiteral("ID_MUNICIPIO")).IsNull()) Recusa(QStringLiteral("Atenção...\nÉ necessário informar o Municipio."), dblIDMunicipio);
    // One reading of the clock serves both dates, so on a first save they cannot fall on different
    // days.
    const QDateTime agora = Clock::Now();
    // The registration date is the date of the first save.
    if (ds->State() == TDataSetState::dsInsert || ds->FieldByName(QStringLiteral("DTCADASTRO")).IsNull())
        ds->FieldByName(QStringLiteral("DTCADASTRO")).SetAsDate(agora.date());
    // Unlike the registration date, this one is renewed on each save.
    ds->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(agora);
    TfCadEventosTabela::ac_salvarExecute();
    mostraAbas(true);
}

// The base class drops the changes first; then the history tab is offered again.
void TfCadLocalSalaoEvento::ac_cancelarExecute()
{
    TfCadEventosTabela::ac_cancelarExecute();
    mostraAbas(true);
}

void TfCadLocalSalaoEvento::ac_visualizarExecute()
{
    TfCadEventosTabela::ac_visualizarExecute();
    PaginaExtra->setVisible(true);
    // Viewing a hall starts on its data, even if the history tab was the last one open.
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
}

void TfCadLocalSalaoEvento::ac_imprimirExecute()
{
    ImprimeLista(RelatoriosEventos::kLocalSalao);
}

void TfCadLocalSalaoEvento::navega(void (TfFormBase::*passo)())
{
    (this->*passo)();
    // The bookings shown belong to the current hall, so a move to another record makes them stale.
    // They are searched again only while their tab is in front; otherwise the next opening of the
    // tab does it.
    if (PaginaExtra->currentWidget() == tshHistorio) Pesquisar_Agendamento_Eventos();
}

void TfCadLocalSalaoEvento::ac_nav_primeiroExecute() { navega(&TfFormBase::ac_nav_primeiroExecute); }
void TfCadLocalSalaoEvento::ac_nav_anteriorExecute() { navega(&TfFormBase::ac_nav_anteriorExecute); }
void TfCadLocalSalaoEvento::ac_nav_proximoExecute() { navega(&TfFormBase::ac_nav_proximoExecute); }
void TfCadLocalSalaoEvento::ac_nav_ultimoExecute() { navega(&TfFormBase::ac_nav_ultimoExecute); }

// Runs when a city is chosen and copies its state into the record. With no city the state becomes
// empty. Outside insert or edit nothing is written.
void TfCadLocalSalaoEvento::dblIDMunicipioExit()
{
    TClientDataSet* ds = DsPrinc();
    if (!EmEdicaoDataSet(ds)) return;
    const QVariant municipio = dblIDMunicipio->Chave();
    const QString uf = municipio.isNull()
                           ? QString()
                           : DMClient->cdsMunicipio->Lookup(QStringLiteral("ID"), {municipio}, QStringLiteral("UF")).toString().trimmed();
    ds->FieldByName(QStringLiteral("UF")).SetAsString(uf);
    if (!ValidarUF(uf)) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nO UF digitado é inválido."));
        DBEditUF->setFocus();
    }
}

// Searches the bookings of the current hall, in the current company, within the two dates chosen.
// The result goes into the shared summary set that the grid shows.
void TfCadLocalSalaoEvento::Pesquisar_Agendamento_Eventos()
{
    const int salao = IDAtual();
    TClientDataSet* ds = DsPrinc();
    // Shows the key and the description, such as "Local / Salão : 3 - " followed by the name;
    // without a current row the name is left empty.
    lblSalao->setText(QStringLiteral("Local / Salão : ") + QString::number(salao) + QStringLiteral(" - ")
                      + (ds && ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QStringLiteral("DESCRICAO_LOCAL")).AsString() : QString()));
    // A scoped object: the waiting notice lasts until the method ends, also when the query throws.
    TProgressGuard espera(TProgressGuard::Janela::Informar, QStringLiteral("Aguarde... Selecionando dados da agenda."), this);
    // Latest event date first and, within one day, from the earliest start time to the latest.
    evCad().Selecionar_Consulta_Agendamento_Resumo(dtpInicio_Agenda->date(), dtpFim_Agenda->date(),
                                                SqlFragment(QStringLiteral(" and EA.ID_EMPRESA = ? and EA.ID_LOCAL_SALAO = ? "), {empresaCad(), salao}),
                                                QStringLiteral(" Order By EA.DATA DESC, EA.HORARIO_INICIO "));
}

void TfCadLocalSalaoEvento::sbFiltrarClick()
{
    Pesquisar_Agendamento_Eventos();
    // Only the button reports an empty result. Opening the tab or moving between halls runs the
    // same search without this message.
    TClientDataSet* r = evCad().cdsConsulta_Agendamento_Resumo;
    if (!r->Active() || r->IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro foi localizado."));
    }
}

// ====================================================================== themes and event types

TfCadTemaEvento::TfCadTemaEvento(QWidget* parent)
    : TfCadEventosTabela(parent, QStringLiteral("fCadTemaEvento"), QStringLiteral("Tema do Evento"), evCad().cdsEventos_Tema,
                         {QStringLiteral("ID"), QStringLiteral("DESCRICAO")},
                         {{QStringLiteral("ID"), QStringLiteral("ID")}, {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição do Tema")}})
{
    // Themes are named by orders and by event sales; bookings are not checked.
    usos_ = {QStringLiteral("BUFFET_INF_PEDIDO.ID_TEMA"), QStringLiteral("EVENTOS_VENDAS.ID_TEMA")};
    // Loads the current company's themes while the form is being built, with the company as a
    // bound value.
    evCad().Selecionar_Tema_Evento_CRUD(SqlFragment(QStringLiteral(" and ID_EMPRESA = ? "), {empresaCad()}), QStringLiteral(" order by ID"));
    GroupBox1->setTitle(QStringLiteral("  Dados do Tema : "));
    // The key is shown for information only: it is read-only and Tab passes over it.
    AddCampo(QStringLiteral("ID"), QStringLiteral("ID"), true)->setFocusPolicy(Qt::NoFocus);
    DBEditDescricao = AddCampo(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição do Tema"));
    DBEditDescricao->setObjectName(QStringLiteral("DBEditDescricao"));
    DBEditDescricao->setMaxLength(60);
}

void TfCadTemaEvento::ac_incluirExecute()
{
    TfCadEventosTabela::ac_incluirExecute();
    DBEditDescricao->setFocus();
}

void TfCadTemaEvento::ac_alterarExecute()
{
    TfCadEventosTabela::ac_alterarExecute();
    DBEditDescricao->setFocus();
}

// The register page is brought forward before the check, so a refusal lands on a visible field. As
// with the halls, the check stops the save only because Recusa does not return.
void TfCadTemaEvento::ac_salvarExecute()
{
    GravaPendentes();
    MostraPaginaCadastro();
    if (vazioCad(DBEditDescricao)) Recusa(QStringLiteral("Atenção...\nÉ necessário informar o Tema."), DBEditDescricao);
    TfCadEventosTabela::ac_salvarExecute();
}

void TfCadTemaEvento::ac_imprimirExecute()
{
    ImprimeLista(RelatoriosEventos::kTema);
}

TfCadTipoEvento::TfCadTipoEvento(QWidget* parent)
    : TfCadEventosTabela(parent, QStringLiteral("fCadTipoEvento"), QStringLiteral("Tipo de Evento"), evCad().cdsEventos_Tipo_Evento,
                         {QStringLiteral("ID"), QStringLiteral("DESCRICAO")},
                         {{QStringLiteral("ID"), QStringLiteral("ID")}, {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição do Evento")}})
{
    // Event types are also named by bookings, so there is one table more to check than for themes.
    usos_ = {QStringLiteral("EVENTOS_AGENDAMENTO.ID_TIPO_EVENTO"), QStringLiteral("BUFFET_INF_PEDIDO.ID_TIPO_EVENTO"),
             QStringLiteral("EVENTOS_VENDAS.ID_TIPO_EVENTO")};
    // As with the themes, the set holds the current company's rows only.
    evCad().Selecionar_Tipo_Evento_CRUD(SqlFragment(QStringLiteral(" and ID_EMPRESA = ? "), {empresaCad()}), QStringLiteral(" order by ID"));
    GroupBox1->setTitle(QStringLiteral("  Dados do  Tipo de Evento : "));
    AddCampo(QStringLiteral("ID"), QStringLiteral("ID"), true)->setFocusPolicy(Qt::NoFocus);
    DBEditDescricao = AddCampo(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição do Evento"));
    DBEditDescricao->setObjectName(QStringLiteral("DBEditDescricao"));
    DBEditDescricao->setMaxLength(60);
}

void TfCadTipoEvento::ac_incluirExecute()
{
    TfCadEventosTabela::ac_incluirExecute();
    DBEditDescricao->setFocus();
}

void TfCadTipoEvento::ac_alterarExecute()
{
    TfCadEventosTabela::ac_alterarExecute();
    DBEditDescricao->setFocus();
}

// Same steps and the same order as for a theme; only the message and the field differ.
void TfCadTipoEvento::ac_salvarExecute()
{
    GravaPendentes();
    MostraPaginaCadastro();
    if (vazioCad(DBEditDescricao)) Recusa(QStringLiteral("Atenção...\nÉ necessário informar o Tipo de Evento."), DBEditDescricao);
    TfCadEventosTabela::ac_salvarExecute();
}

void TfCadTipoEvento::ac_imprimirExecute()
{
    ImprimeLista(RelatoriosEventos::kTipoEvento);
}

// ====================================================================== menu units

TfCadBuffet_Inf_UnidadeCardapio::TfCadBuffet_Inf_UnidadeCardapio(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadBuffet_Inf_UnidadeCardapio"), QStringLiteral("Unidade Cardápio"), evCad().cdsBuffet_Inf_Unidade,
                  {QStringLiteral("ID"), QStringLiteral("UNIDADE_MEDIDA")},
                  {{QStringLiteral("ID"), QStringLiteral("ID")}, {QStringLiteral("UNIDADE_MEDIDA"), QStringLiteral("Unidade de Medida")}})
{
    // Units have no company condition: the list is shared, and a unit used by any company's menu
    // item cannot be deleted.
    sSqlLista = QStringLiteral("select * from BUFFET_INF_UNIDADE order by ID");
    GroupBox1->setTitle(QStringLiteral("  Dados da Unidade : "));
    AddCampo(QStringLiteral("ID"), QStringLiteral("ID"), true)->setFocusPolicy(Qt::NoFocus);
    DBEditUnidade = AddCampo(QStringLiteral("UNIDADE_MEDIDA"), QStringLiteral("Unidade de Medida"));
    DBEditUnidade->setObjectName(QStringLiteral("DBEditUnidade"));
    DBEditUnidade->setMaxLength(20);
    // Shown for information; ac_salvarExecute writes it.
    AddCampo(QStringLiteral("DATA_ALT"), QStringLiteral("Dt.Alteração"), true)->setFocusPolicy(Qt::NoFocus);
}

void TfCadBuffet_Inf_UnidadeCardapio::ac_incluirExecute()
{
    TfCadTabela::ac_incluirExecute();
    DBEditUnidade->setFocus();
}

void TfCadBuffet_Inf_UnidadeCardapio::ac_alterarExecute()
{
    TfCadTabela::ac_alterarExecute();
    DBEditUnidade->setFocus();
}

// The unit's text is required. The check looks at the editor, so it applies even when no change is
// pending.
void TfCadBuffet_Inf_UnidadeCardapio::ac_salvarExecute()
{
    GravaPendentes();
    if (vazioCad(DBEditUnidade)) Recusa(QStringLiteral("Atenção...\nA unidade de medida deve ser preenchida."), DBEditUnidade);
    // The stamp is written only while the record is being inserted or altered, since a set that is
    // just being browsed takes no values.
    if (EmEdicaoDataSet(DsPrinc())) DsPrinc()->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    TfCadTabela::ac_salvarExecute();
}

// ====================================================================== extra menu items

TfCadBuffet_inf_cadapio_adic::TfCadBuffet_inf_cadapio_adic(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadBuffet_inf_cadapio_adic"), QStringLiteral("Cardápio Adicional"), evCad().cdsBuffet_Inf_Cardapio,
                  {QStringLiteral("ID"), QStringLiteral("DESCRICAO"), QStringLiteral("VALOR"), QStringLiteral("lookupUnidade")},
                  {{QStringLiteral("ID"), QStringLiteral("ID")}, {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição do Cardápio")},
                   {QStringLiteral("VALOR"), QStringLiteral("Valor")}, {QStringLiteral("lookupUnidade"), QStringLiteral("Unidade de Medida")}})
{
    // The units are read again before the form is built, so a unit registered a moment ago can be
    // chosen.
    TClientDataSet* unidades = evCad().cdsBuffet_Inf_Unidade;
    unidades->Close();
    unidades->Open();
    GroupBox1->setTitle(QStringLiteral("  Dados do  Cardápio : "));
    AddCampo(QStringLiteral("ID"), QStringLiteral("ID"), true)->setFocusPolicy(Qt::NoFocus);
    DBEditDescricao = AddCampo(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição do Cardápio"));
    DBEditDescricao->setObjectName(QStringLiteral("DBEditDescricao"));
    DBEditDescricao->setMaxLength(80);
    DBEditValor = AddCampo(QStringLiteral("VALOR"), QStringLiteral("Valor"));
    DBEditValor->setObjectName(QStringLiteral("DBEditValor"));
    // The record stores the unit's ID; the combo shows its text.
    DBLCBoxUnidadeMedida = AddLookup(QStringLiteral("ID_UNIDADE"), QStringLiteral("Unidade de Medida"), unidades, QStringLiteral("ID"),
                                     QStringLiteral("UNIDADE_MEDIDA"));
    DBLCBoxUnidadeMedida->setObjectName(QStringLiteral("DBLCBoxUnidadeMedida"));
    AddCampo(QStringLiteral("DATA_ALT"), QStringLiteral("Dt.Alteração"), true)->setFocusPolicy(Qt::NoFocus);
}

// Replaces the base class's way of loading the list so that the company can be bound as a value.
void TfCadBuffet_inf_cadapio_adic::RecarregaLista()
{
    // The current company's items only.
    TClientDataSet* ds = DsPrinc();
    // A filter left from an earlier search would hide rows of the new result, so it is lifted
    // first.
    ds->SetFiltered(false);
    evCad().Seleciona(*ds, QStringLiteral("select * from BUFFET_INF_CARDAPIO where ID_EMPRESA = ? order by ID"), {empresaCad()},
                   QStringLiteral("Cardápio Adicional"));
    // The column captions are applied again once the query has filled the set.
    AplicaRotulos();
}

void TfCadBuffet_inf_cadapio_adic::ac_incluirExecute()
{
    TfCadTabela::ac_incluirExecute();
    // The base class has just started the new record, so these values go into it. The price begins
    // at 0, so an item saved without touching the field has a price and not a null.
    DsPrinc()->FieldByName(QStringLiteral("VALOR")).SetValue(0);
    // Without the company the saved item would not appear in RecarregaLista, which selects by it.
    DsPrinc()->FieldByName(QStringLiteral("ID_EMPRESA")).SetAsInteger(empresaCad());
    DBEditDescricao->setFocus();
}

void TfCadBuffet_inf_cadapio_adic::ac_alterarExecute()
{
    TfCadTabela::ac_alterarExecute();
    DBEditDescricao->setFocus();
}

// Requires a description and a unit and refuses a price below zero. A price of 0 is accepted, and
// a null one passes too, because only a filled price is compared.
void TfCadBuffet_inf_cadapio_adic::ac_salvarExecute()
{
    GravaPendentes();
    if (vazioCad(DBEditDescricao)) Recusa(QStringLiteral("Atenção...\nA Descrição do Cardádio deve ser preenchida."), DBEditDescricao);
    // Both the text and the key are tested: text alone does not show that a unit of the list was
    // chosen, and the record needs its ID.
    if (DBLCBoxUnidadeMedida->currentText().trimmed().isEmpty() || DBLCBoxUnidadeMedida->Chave().isNull())
        Recusa(RecusaDaEscolha(QStringLiteral("Atenção...\nA Unidade de Medida deve ser preenchida."), DBLCBoxUnidadeMedida,
                               QStringLiteral("ac_pcad_buffetinf_unidade")),
               DBLCBoxUnidadeMedida);
    // A negative value would take money off every order that adds the item.
    if (TField& v = DsPrinc()->FieldByName(QStringLiteral("VALOR")); !v.IsNull() && v.AsMoney() < Money())
        Recusa(QStringLiteral("Atenção...\nO Valor do Cardápio não pode ser negativo."), DBEditValor);
    // Stamped after all the checks, so a refused save leaves the earlier date in place.
    if (EmEdicaoDataSet(DsPrinc())) DsPrinc()->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    TfCadTabela::ac_salvarExecute();
}

void TfCadBuffet_inf_cadapio_adic::ac_imprimirExecute()
{
    TfCadTabela::ac_imprimirExecute();
    auto rel = Relatorios::Cria(RelatoriosEventos::kCardapioAdicional, this);
    if (!rel) return;
    // The report receives the set as it stands. Unlike ImprimeLista, no filter is set here to
    // narrow it to the current item.
    rel->dsRel.SetDataSet(DsPrinc());
    rel->Preview(rel->RLReport(), this);
}
