/*
 * Keeps the buffet packages of the current company with their prices and items, and two texts of
 * the general settings that the full printed list shows. The package in the ID field decides which
 * prices and items are read; they are read again when their tab is shown or a child row changes.
 * Modal dialogs enter the child rows on the same shared datasets the grids show. A price can be
 * added while the package is still being entered, so that handler writes the package first, while
 * the items tab stays hidden until the save or the cancel.
 */
#include "events/uCadBuffet_Inf_Pacotes.h"

#include "data/ConfiguracoesGerais.h"
#include "data/ExclusaoAuditada.h"
#include "data/uLog.h"
#include "data/Transacao.h"
#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "events/uCadBuffet_Inf_Pacote_Itens.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/Clock.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "formparts/AcoesAbasHistorico.h"
#include "formparts/CadastroControles.h"
#include "formparts/AuxiliaresPainel.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosEventos.h"
#include "formparts/uParamRelDinamico.h"
#include "shell/base/DBControls.h"
#include "shell/uSenhaMaster.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ucadbuffetpacotes {

// Shared by the save and the price insertion, which both demand a name before they write the
// package.
const QString kSemNomePac = QStringLiteral("Atenção...\nÉ necessário informar a Descrição do Pacote.");
const QString kNenhumAlterarPac = QStringLiteral("Atenção...\nNenhum registro para ser Alterado.");

// Without the client data module the company is 0, and the selections built on it then ask for
// ID_EMPRESA = 0.
int empresaPac() { return DMClient ? DMClient->idEmpresa_DM : 0; }
TDM_Eventos_Client& evPac() { return EventosClient(); }

QPushButton* botaoPac(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // Qt lets Enter press a button inside a dialog; with this off, Enter in a field does not set
    // off one of these.
    b->setAutoDefault(false);
    return b;
}

QTableView* gradePac(QWidget* pai, const char* nome, TClientDataSet* ds,
                     const std::vector<std::pair<const char*, const char*>>& colunas)
{
    auto* g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setStretchLastSection(true);
    // Binding comes before the columns and before the connect below, which needs the model that
    // g->model() returns.
    BindGrid(g, ds);
    historico_cliente::ColunasFixas(g, ds, colunas);
    // The titles read whole, also after each reload.
    g->resizeColumnsToContents();
    // The grid is also the context object, so the connection ends with it and the captured pointer
    // is not used afterwards.
    QObject::connect(g->model(), &QAbstractItemModel::modelReset, g, [g] { g->resizeColumnsToContents(); });
    QObject::connect(g->horizontalHeader(), &QHeaderView::sectionClicked, g, [g](int c) { OrdenaGridPorTitulo(g, c, true); });
    return g;
}

// A closed dataset counts as empty. Active is tested first, so IsEmpty is not asked of a closed
// one.
bool vazioPac(const TClientDataSet& ds) { return !ds.Active() || ds.IsEmpty(); }

}  // namespace ucadbuffetpacotes

using namespace ucadbuffetpacotes;


TfCadBuffet_Inf_Pacotes::TfCadBuffet_Inf_Pacotes(QWidget* parent) : TfFormBase(parent)
{
    setObjectName(QStringLiteral("fCadBuffet_Inf_Pacotes"));
    setWindowTitle(QStringLiteral("Pacotes Buffet Infantil"));
    setProperty("Tag", 1);
    TDM_Eventos_Client& e = evPac();
    TClientDataSet* ds = e.cdsBuffet_Inf_Pacotes;
    // The dataset is the shared one of the events data module; a filter left on it would hide
    // packages from this form.
    ds->SetFiltered(false);
    ds->SetFilter(QString());
    e.Selecionar_Buffet_Inf_Pacotes_CRUD(SqlFragment(QStringLiteral(" and ID_EMPRESA = ? "), {empresaPac()}), QString());
    SetDsPrinc(ds);
    GridColunas({QStringLiteral("ID"), QStringLiteral("NOME_PACOTE")});
    historico_cliente::ColunasFixas(Grid, ds, {{"ID", "ID"}, {"NOME_PACOTE", "Nome do Pacote"}});

    // ---- tab 0: the package and its prices
    PaginaExtra->setVisible(true);
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshHistorio), QStringLiteral("Itens do Pacote"));
    auto* cad = new QVBoxLayout(tshCadastroExtra);
    PainelDados = new QWidget(tshCadastroExtra);
    PainelDados->setObjectName(QStringLiteral("PainelDados"));
    auto* pd = new QVBoxLayout(PainelDados);
    pd->setContentsMargins(0, 0, 0, 0);
    // The package fields move from the base page into a panel of their own, so that
    // dadosSomenteLeitura can close them and leave the price buttons working.
    if (auto* l = pagCadastro->layout()) l->removeWidget(GroupBox1);
    GroupBox1->setParent(PainelDados);
    GroupBox1->setTitle(QStringLiteral("  Dados do Pacote : "));
    pd->addWidget(GroupBox1);
    cad->addWidget(PainelDados);
    DBEditID = AddCampo(QStringLiteral("ID"), QStringLiteral("ID"), true);
    DBEditID->setObjectName(QStringLiteral("DBEditID"));
    // The ID is only shown, yet pacoteAtual reads it from this field, so the prices and items
    // selected depend on its text.
    DBEditID->setFocusPolicy(Qt::NoFocus);
    AddCampo(QStringLiteral("DATA_ALT"), QStringLiteral("Dt.Alteração"), true)->setFocusPolicy(Qt::NoFocus);
    DBEditNomePacote = AddCampo(QStringLiteral("NOME_PACOTE"), QStringLiteral("Nome do Pacote"));
    DBEditNomePacote->setObjectName(QStringLiteral("DBEditNomePacote"));
    DBEditNomePacote->setMaxLength(60);
    DBEditCortesia = AddCampo(QStringLiteral("DESCRICAO_CORTESIA"), QStringLiteral("Descrição da Cortesia"));
    DBEditCortesia->setObjectName(QStringLiteral("DBEditCortesia"));
    DBEditDuracao = AddCampo(QStringLiteral("DESCRICAO_DURACAO"), QStringLiteral("Descrição da Duração"));
    DBEditDuracao->setObjectName(QStringLiteral("DBEditDuracao"));
    DBMemoObs = new TDBMemo(ds, QStringLiteral("OBS"), GroupBox1);
    DBMemoObs->setObjectName(QStringLiteral("DBMemoObs"));
    DBMemoObs->setMaximumHeight(44);
    GroupBox1Layout->addRow(QStringLiteral("Observações "), DBMemoObs);
    DBCheckBoxAtivo = new TDBCheckBoxSN(ds, QStringLiteral("ATIVO"), QStringLiteral("Pacote Ativo"), GroupBox1);
    DBCheckBoxAtivo->setObjectName(QStringLiteral("DBCheckBoxAtivo"));
    GroupBox1Layout->addRow(QString(), DBCheckBoxAtivo);

    PainelPrecos = new QWidget(tshCadastroExtra);
    PainelPrecos->setObjectName(QStringLiteral("PainelPrecos"));
    auto* pp = new QVBoxLayout(PainelPrecos);
    pp->setContentsMargins(0, 0, 0, 0);
    auto* bp = new QHBoxLayout;
    sbInserir_Preco = botaoPac(PainelPrecos, "sbInserir_Preco", QStringLiteral("INSERIR PREÇO"));
    sbExcluir_Homenageado = botaoPac(PainelPrecos, "sbExcluir_Homenageado", QStringLiteral("EXCLUIR PREÇO"));
    sbAlterar_Preco = botaoPac(PainelPrecos, "sbAlterar_Preco", QStringLiteral("ALTERAR PREÇO"));
    for (QPushButton* b : {sbInserir_Preco, sbExcluir_Homenageado, sbAlterar_Preco}) bp->addWidget(b);
    bp->addStretch();
    pp->addLayout(bp);
    // The grid and the price dialog work on the same dataset, so its current row is the one a
    // change opens.
    JvGrid_Homenageados = gradePac(PainelPrecos, "JvGrid_Homenageados", e.cdsBuffet_inf_pac_Precos,
                                   {{"PAGANTES", "Pagantes"}, {"DESCRICAO_PERIODO", "Descrição do Período"},
                                    {"VALOR", "Valor do Pacote"}});
    JvGrid_Homenageados->setMinimumHeight(60);
    pp->addWidget(JvGrid_Homenageados, 1);
    cad->addWidget(PainelPrecos, 1);

    // ---- tab 1: the items
    auto* it = new QVBoxLayout(tshHistorio);
    lblPacote = new QLabel(tshHistorio);
    lblPacote->setObjectName(QStringLiteral("lblPacote"));
    it->addWidget(lblPacote);
    auto* bi = new QHBoxLayout;
    sbExluir = botaoPac(tshHistorio, "sbExluir", QStringLiteral("&Excluir"));
    sbInserir = botaoPac(tshHistorio, "sbInserir", QStringLiteral("&Inserir"));
    sbAlterar = botaoPac(tshHistorio, "sbAlterar", QStringLiteral("&Alterar"));
    for (QPushButton* b : {sbExluir, sbInserir, sbAlterar}) bi->addWidget(b);
    bi->addStretch();
    it->addLayout(bi);
    GridItens = gradePac(tshHistorio, "GridItens", e.cdsBuffet_inf_pacotes_itens, {{"DESCRICAO_ITEM", "Descrição do Item"}});
    it->addWidget(GridItens, 1);

    // ---- tab 2: the texts of the printed lists
    tbsInformacoes = new QWidget(PaginaExtra);
    tbsInformacoes->setObjectName(QStringLiteral("tbsInformacoes"));
    PaginaExtra->addTab(tbsInformacoes, QStringLiteral("Informações dos Pacotes"));
    auto* inf = new QVBoxLayout(tbsInformacoes);
    inf->addWidget(new QLabel(QStringLiteral("Promoções:"), tbsInformacoes));
    // The two memos are bound to the general settings and not to the package dataset, so they have
    // their own save in bbSalvarInformacoesClick and their own cancel in abaDeixada.
    DBMemoPromocao = new TDBMemo(DMClient->cdsConfiguracoesGerais, QStringLiteral("BUFFET_INF_PAC_PROMOCAO"), tbsInformacoes);
    DBMemoPromocao->setObjectName(QStringLiteral("DBMemoPromocao"));
    inf->addWidget(DBMemoPromocao, 1);
    inf->addWidget(new QLabel(QStringLiteral("Formas de Pagamento:"), tbsInformacoes));
    DBMemoFormaPagto = new TDBMemo(DMClient->cdsConfiguracoesGerais, QStringLiteral("BUFFET_INF_PAC_FORMAPGTO"), tbsInformacoes);
    DBMemoFormaPagto->setObjectName(QStringLiteral("DBMemoFormaPagto"));
    inf->addWidget(DBMemoFormaPagto, 1);
    bbSalvarInformacoes = botaoPac(tbsInformacoes, "bbSalvarInformacoes", QStringLiteral("Salvar Informações"));
    inf->addWidget(bbSalvarInformacoes, 0, Qt::AlignRight);

    // The handler pointer is captured by value, because the click comes long after liga has
    // returned and its parameters are gone.
    auto liga = [this](QAbstractButton* b, void (TfCadBuffet_Inf_Pacotes::*h)()) {
        connect(b, &QAbstractButton::clicked, this, [this, h] { RunHandler([this, h] { (this->*h)(); }); });
    };
    liga(sbInserir_Preco, &TfCadBuffet_Inf_Pacotes::sbInserir_PrecoClick);
    liga(sbAlterar_Preco, &TfCadBuffet_Inf_Pacotes::sbAlterar_PrecoClick);
    liga(sbExcluir_Homenageado, &TfCadBuffet_Inf_Pacotes::sbExcluir_HomenageadoClick);
    liga(sbInserir, &TfCadBuffet_Inf_Pacotes::sbInserirClick);
    liga(sbAlterar, &TfCadBuffet_Inf_Pacotes::sbAlterarClick);
    liga(sbExluir, &TfCadBuffet_Inf_Pacotes::sbExluirClick);
    liga(bbSalvarInformacoes, &TfCadBuffet_Inf_Pacotes::bbSalvarInformacoesClick);
    // The signal tells only the new tab, so the old one is kept in abaAnterior_: going from tab 2
    // to tab 0 calls abaDeixada(2) and then abaMostrada(0). The field is set before the handlers
    // run, so an exception in them does not leave it behind. The connection is made last, so
    // building the tabs above sets off neither handler.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this](int aba) {
        const int anterior = abaAnterior_;
        abaAnterior_ = aba;
        RunHandler([this, anterior, aba] {
            abaDeixada(anterior);
            abaMostrada(aba);
        });
    });
}

namespace {

// Whether an order of the company names the package (or, `preco` > 0, that price row of it);
// told to the user when it does. False also when the count could not be made (its error shown).
bool usadoEmPedido(int pacote, int preco)
{
    // The price condition and its value are added together, to keep placeholders and list in step:
    // price 7 of package 3 in company 1 binds 1, 3, 7, and with preco 0 the list is just 1, 3.
    const QVariant n = DMClient->ConsultaValor(
        QStringLiteral("select count(*) from BUFFET_INF_PEDIDO where ID_EMPRESA = ? and ID_BUFFET_INF_PACOTES = ?")
            + (preco > 0 ? QStringLiteral(" and ID_BUFFET_INF_PACOTES_PRECO = ?") : QString()),
        preco > 0 ? QVariantList{empresaPac(), pacote, preco} : QVariantList{empresaPac(), pacote}, QStringLiteral("Excluir"));
    // Without a valid count the answer is true, the same as for a package in use, so the callers
    // delete nothing.
    if (!n.isValid()) return true;
    if (n.toInt() == 0) return false;
    BringApplicationToFront();
    ShowMessage(preco > 0 ? QStringLiteral("Atenção...\nEste preço é usado em pedidos e não pode ser excluído.")
                          : QStringLiteral("Atenção...\nEste pacote é usado em pedidos e não pode ser excluído."));
    return true;
}

}  // namespace

// Removes the items and prices of the current package. False means the package must stay, because
// an order names it or a delete failed. No transaction is opened here, so undoing the items when
// the prices fail rests on the caller's transaction.
bool TfCadBuffet_Inf_Pacotes::ExcluiDependentes()
{
    const int pacote = DsPrinc()->FieldByName(QStringLiteral("ID")).AsInteger();
    if (usadoEmPedido(pacote, 0)) return false;
    // A table name cannot be a bound parameter, so it is put into the text from this fixed list;
    // the ids are bound.
    for (const char* tabela : {"BUFFET_INF_PACOTES_ITENS", "BUFFET_INF_PACOTES_PRECOS"})
        if (!DMClient->Executa(QStringLiteral("delete from %1 where ID_BUFFET_INF_PACOTES = ? and ID_EMPRESA = ?").arg(QLatin1String(tabela)),
                               {pacote, empresaPac()}, QStringLiteral("Excluir")))
            return false;
    return true;
}

// Takes the package from the ID field on the screen and not from the dataset. An empty or
// non-numeric text gives 0, and the selections then ask for package 0.
int TfCadBuffet_Inf_Pacotes::pacoteAtual() const
{
    const QString t = DBEditID->text().trimmed();
    return t.isEmpty() ? 0 : t.toInt();
}

// Replaces the rows of the shared items dataset, so its position is lost; sbAlterarClick keeps the
// ID and locates the row again afterwards.
void TfCadBuffet_Inf_Pacotes::SelecionarItensPacote(int pacote)
{
    evPac().Selecionar_Buffet_Inf_Pacotes_Itens_CRUD(
        SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID_BUFFET_INF_PACOTES = ? "), {empresaPac(), pacote}), QString());
}

void TfCadBuffet_Inf_Pacotes::SelecionarPrecosPacote(int pacote)
{
    evPac().Selecionar_Buffet_Inf_Pacotes_Precos_CRUD(
        SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID_BUFFET_INF_PACOTES = ? "), {empresaPac(), pacote}), QString());
}

void TfCadBuffet_Inf_Pacotes::ConfigurarBotoesCadastro()
{
    AcoesDasAbasDeHistorico(*this, true);
}

void TfCadBuffet_Inf_Pacotes::ConfigurarBotoesHistorico()
{
    AcoesDasAbasDeHistorico(*this, false);
    // Only the print stays on the items tab.
    ac_imprimir->setVisible(NivelImprimir);
}

void TfCadBuffet_Inf_Pacotes::dadosSomenteLeitura()
{
    // In Qt a child of a disabled widget is disabled too, so the page itself must be enabled for
    // the price panel to work; only the package fields are closed.
    tshCadastroExtra->setEnabled(true);
    PainelPrecos->setEnabled(true);
    PainelDados->setEnabled(false);
}

void TfCadBuffet_Inf_Pacotes::abaMostrada(int aba)
{
    // The page is compared and not its number, so the branches hold if the tabs change order. An
    // index without a page gives null and matches none of them.
    QWidget* w = PaginaExtra->widget(aba);
    if (w == tshCadastroExtra) {
        ConfigurarBotoesCadastro();
        // Without this the grid would go on showing the prices of the package read before.
        SelecionarPrecosPacote(pacoteAtual());
        if (vazioPac(*evPac().cdsBuffet_inf_pac_Precos)) {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Aviso : \"Preços\"\nEste Pacote ainda não contem listagem de Preços."));
        }
    } else if (w == tshHistorio) {
        // The buttons are set even when the tab is only passed over; just the label, the reading
        // and the notice are skipped then.
        ConfigurarBotoesHistorico();
        // The view passes over the tab on its way to the register tab.
        if (!bExec_OnShow_Historico) return;
        lblPacote->setText(QStringLiteral("Pacote : ") + DBEditID->text() + QStringLiteral(" - ") + DBEditNomePacote->text());
        SelecionarItensPacote(DBEditID->text().toInt());
        if (vazioPac(*evPac().cdsBuffet_inf_pacotes_itens)) {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Aviso : \"Itens do Pacote\"\nEste Pacote ainda não contem Itens relacionados."));
        }
    } else if (w == tbsInformacoes) {
        TClientDataSet* c = DMClient->cdsConfiguracoesGerais;
        // Opens the settings record for typing as soon as the tab shows. With no settings row
        // loaded there is nothing to edit, and the dataset is left alone.
        if (c->Active() && !c->IsEmpty()) c->Edit();
    }
}

void TfCadBuffet_Inf_Pacotes::abaDeixada(int aba)
{
    // Only the texts tab holds an edit of its own, the one abaMostrada opened. It is cancelled
    // here, so text typed but not saved is lost on changing tabs. Text saved before stays, because
    // the save posts it and then opens a new edit.
    if (PaginaExtra->widget(aba) != tbsInformacoes) return;
    TClientDataSet* c = DMClient->cdsConfiguracoesGerais;
    if (EmEdicaoDataSet(c)) c->Cancel();
    DBMemoPromocao->Refresh();
    DBMemoFormaPagto->Refresh();
}

// ------------------------------------------------------------------ show and the actions

void TfCadBuffet_Inf_Pacotes::FormShow()
{
    TfFormBase::FormShow();
    // Loads the settings that the texts tab and the full printed list read; the memos are
    // refreshed only after that.
    DMClient->SelecionaConfig_Gerais_Empresa(empresaPac());
    DBMemoPromocao->Refresh();
    DBMemoFormaPagto->Refresh();
}

void TfCadBuffet_Inf_Pacotes::ac_incluirExecute()
{
    // dadosSomenteLeitura may have disabled the fields, and a disabled field cannot take the focus
    // set below.
    tshCadastroExtra->setEnabled(true);
    PainelPrecos->setEnabled(true);
    PainelDados->setEnabled(true);
    TfFormBase::ac_incluirExecute();
    PaginaExtra->setTabVisible(0, true);
    // The item handlers do not write the package first, as sbInserir_PrecoClick does, so their tab
    // is kept out of reach while the package is being entered.
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), false);
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    DBEditNomePacote->setFocus();
    // Called directly because the register tab may be in front already, and then no tab change
    // comes to read the prices.
    SelecionarPrecosPacote(pacoteAtual());
    // Comes after the base action, since the field can only be set once the new record is open. A
    // new package starts with ATIVO at S.
    DsPrinc()->FieldByName(QStringLiteral("ATIVO")).SetAsString(QStringLiteral("S"));
}

void TfCadBuffet_Inf_Pacotes::ac_alterarExecute()
{
    tshCadastroExtra->setEnabled(true);
    PainelPrecos->setEnabled(true);
    PainelDados->setEnabled(true);
    TfFormBase::ac_alterarExecute();
    // Hidden during a change for the same reason as in an insertion; the save and the cancel show
    // it again.
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), false);
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    DBEditNomePacote->setFocus();
    SelecionarPrecosPacote(pacoteAtual());
}

void TfCadBuffet_Inf_Pacotes::ac_salvarExecute()
{
    TClientDataSet* ds = DsPrinc();
    // With no edit open there is nothing to save, and the tabs and panels stay as they are.
    if (!EmEdicaoDataSet(ds)) return;
    // The typed values go into the record first, since the name is tested there and not in the
    // control.
    UpdateRecordOf(this, ds);
    DBMemoObs->UpdateRecord();
    if (ds->FieldByName(QStringLiteral("NOME_PACOTE")).AsString().trimmed().isEmpty()) {
        BringApplicationToFront();
        ShowMessage(kSemNomePac);
        DBEditNomePacote->setFocus();
        Abort();
    }
    // Company and date are set after the check, so a refused save does not stamp them, and before
    // the base action, which writes the record.
    ds->FieldByName(QStringLiteral("ID_EMPRESA")).SetAsInteger(empresaPac());
    ds->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    TfFormBase::ac_salvarExecute();
    // Reached only when the base save returns normally; an exception from it leaves the form in
    // its editing layout.
    PaginaExtra->setTabVisible(0, true);
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), true);
    dadosSomenteLeitura();
}

void TfCadBuffet_Inf_Pacotes::ac_cancelarExecute()
{
    TfFormBase::ac_cancelarExecute();
    // Takes back the tab and panel changes made by ac_incluirExecute and ac_alterarExecute.
    PaginaExtra->setTabVisible(0, true);
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), true);
    dadosSomenteLeitura();
}

void TfCadBuffet_Inf_Pacotes::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    SelecionarPrecosPacote(pacoteAtual());
    dadosSomenteLeitura();
}

void TfCadBuffet_Inf_Pacotes::navega(void (TfFormBase::*passo)())
{
    (this->*passo)();
    if (PaginaExtra->currentWidget() == tshCadastroExtra) SelecionarPrecosPacote(pacoteAtual());
    else if (PaginaExtra->currentWidget() == tshHistorio) SelecionarItensPacote(pacoteAtual());
}

void TfCadBuffet_Inf_Pacotes::ac_nav_primeiroExecute() { navega(&TfFormBase::ac_nav_primeiroExecute); }
void TfCadBuffet_Inf_Pacotes::ac_nav_anteriorExecute() { navega(&TfFormBase::ac_nav_anteriorExecute); }
void TfCadBuffet_Inf_Pacotes::ac_nav_proximoExecute() { navega(&TfFormBase::ac_nav_proximoExecute); }
void TfCadBuffet_Inf_Pacotes::ac_nav_ultimoExecute() { navega(&TfFormBase::ac_nav_ultimoExecute); }

// The cast is unchecked, so only dialogs derived from TfFormBaseLancamentos may be passed. The
// caller holds the dialog as a local object, so it still exists after closing and bConfirmar can
// be read.
bool TfCadBuffet_Inf_Pacotes::abreDialogo(QDialog& dialogo)
{
    Dialogs().ShowModal(&dialogo);
    return static_cast<TfFormBaseLancamentos&>(dialogo).bConfirmar;
}

// ------------------------------------------------------------------ prices

void TfCadBuffet_Inf_Pacotes::sbInserir_PrecoClick()
{
    TClientDataSet* ds = DsPrinc();
    UpdateRecordOf(this, ds);
    // The same rule as in ac_salvarExecute, since this handler may write the package too; here it
    // simply returns instead of aborting.
    if (DBEditNomePacote->text().trimmed().isEmpty()) {
        BringApplicationToFront();
        ShowMessage(kSemNomePac);
        DBEditNomePacote->setFocus();
        return;
    }
    if (vazioPac(*ds)) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nNenhum pacote foi inserido para inserir preços."));
        return;
    }
    if (EmEdicaoDataSet(ds)) {
        // The package exists in the database before its prices. A package written here for
        // the first time gets its audit row "I" in the same transaction.
        DBMemoObs->UpdateRecord();
        // Asked before Post, which ends the dsInsert state. usInserted covers a row already posted
        // to the client dataset but not yet applied to the database.
        const bool novo = ds->State() == TDataSetState::dsInsert || ds->UpdateStatus() == TUpdateStatus::usInserted;
        ds->FieldByName(QStringLiteral("ID_EMPRESA")).SetAsInteger(empresaPac());
        ds->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
        const QString texto = novo ? TextoLogInsercao(*ds) : QString();
        TTransacao t(DMServer);
        ds->Post();
        // ApplyUpdates(0) tolerates no error and returns how many there were. On anything but 0
        // the transaction is undone, the record goes back to editing and no price dialog opens.
        if (ds->ApplyUpdates(0) != 0) {
            t.Rollback();
            ds->Edit();
            return;
        }
        // Only a new package gets the audit row, and the setting is asked only if writing it
        // fails: with SALVAR_LOG on the failure rolls the transaction back, with it off the
        // package is committed without the row.
        if (novo && !DMClient->ExecutaSQLLog(IDUsuario, QStringLiteral("I"), TabelaLog(*ds), Clock::Now(), texto)
            && ConfigGerais::Flag(QStringLiteral("SALVAR_LOG"))) {
            t.Rollback();
            ds->Edit();
            return;
        }
        t.Commit();
        ds->Edit();
        // The insertion has been logged by now, so from here on the record counts as a change (A)
        // and not as a second insertion (I).
        if (novo) sInseriuAlterou = QStringLiteral("A");
    }
    TfCadBuffet_Inf_Pacotes_Precos d(this);
    d.IDUsuario = IDUsuario;
    // The dialog copies these ids into the new row in its FormShow, so they are set before it is
    // shown. The package ID is read after the write above.
    d.iID_Pacote = pacoteAtual();
    d.iID_Empresa = empresaPac();
    d.bInserir = true;
    if (abreDialogo(d)) SelecionarPrecosPacote(pacoteAtual());
}

void TfCadBuffet_Inf_Pacotes::sbAlterar_PrecoClick()
{
    TClientDataSet& p = *evPac().cdsBuffet_inf_pac_Precos;
    if (vazioPac(p)) {
        BringApplicationToFront();
        ShowMessage(kNenhumAlterarPac);
        return;
    }
    // Reading the prices again moves the dataset; the ID kept here brings it back to the changed
    // row.
    const int id = p.FieldByName(QStringLiteral("ID")).AsInteger();
    TfCadBuffet_Inf_Pacotes_Precos d(this);
    d.IDUsuario = IDUsuario;
    d.iID_Pacote = pacoteAtual();
    d.iID_Empresa = empresaPac();
    d.bInserir = false;
    if (abreDialogo(d)) {
        SelecionarPrecosPacote(pacoteAtual());
        p.Locate(QStringLiteral("ID"), id);
    }
}

// Deletes the current row of ds, an item or a price. The refusals (empty list, answer No, price
// used in an order, master password not confirmed) all come before the transaction opens, so none
// of these questions keeps it waiting. The precos flag turns on the order check and picks the list
// read again at the end.
void TfCadBuffet_Inf_Pacotes::excluiLinha(TClientDataSet& ds, const QString& tabela, const QString& tabelaLog, const QStringList& campos,
                                          const QString& modulo, bool precos)
{
    if (vazioPac(ds)) {
        BringApplicationToFront();
        Dialogs().MessagePanel(QStringLiteral("Atenção...Nenhum Registro para ser Excluido."), QGuiApplication::applicationDisplayName(),
                               modulo, 0xFFFFFF);
        return;
    }
    // No is the default button, so a hasty Enter deletes nothing.
    if (MessageDlg(QStringLiteral("Deseja realmente excluir este registro ?"), MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes)
        return;
    if (precos && usadoEmPedido(ds.FieldByName(QStringLiteral("ID_BUFFET_INF_PACOTES")).AsInteger(),
                                ds.FieldByName(QStringLiteral("ID")).AsInteger()))
        return;
    if (!SenhaMasterConfirmada(this)) return;
    QString texto;
    // Built while the row can still be read. For price 7 of company 1 it begins "ID:7 |
    // ID_EMPRESA:1 | ", and the last field is followed by a separator too.
    for (const QString& c : campos) texto += c + QLatin1Char(':') + ds.FieldByName(c).AsString() + QStringLiteral(" | ");
    // The values stand in the order of the placeholders in the delete below.
    const QVariantList chave = {ds.FieldByName(QStringLiteral("ID")).AsInteger(), ds.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger(),
                                ds.FieldByName(QStringLiteral("ID_BUFFET_INF_PACOTES")).AsInteger()};
    bool feito = false;
    {
        TTransacao t(DMServer);
        // The audit is tried only after the delete worked, and a failure of either one rolls back,
        // so a delete whose audit fails is not kept.
        if (DMClient->Executa(QStringLiteral("delete from ") + tabela
                                  + QStringLiteral(" where ID = ? and ID_EMPRESA = ? and ID_BUFFET_INF_PACOTES = ?"),
                              chave, QStringLiteral("Script"))
            && AuditaExclusao(IDUsuario, tabelaLog, texto)) {
            try {
                // The commit can fail as well; the error is then shown and feito stays false, so
                // no success message follows.
                t.Commit();
                feito = true;
            } catch (const EKorva& e) {
                TDMClientBase::MostraErroSQL(QStringLiteral("Script"), e.message());
            }
        } else {
            t.Rollback();
        }
    }
    if (!feito) return;
    // The inner block has ended, and with it the transaction object, before the list is read
    // again.
    if (precos) SelecionarPrecosPacote(pacoteAtual());
    else SelecionarItensPacote(pacoteAtual());
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Registro excluido com sucesso."));
}

void TfCadBuffet_Inf_Pacotes::sbExcluir_HomenageadoClick()
{
    // The final true makes excluiLinha look for the price in the orders and read the prices again
    // instead of the items.
    excluiLinha(*evPac().cdsBuffet_inf_pac_Precos, QStringLiteral("BUFFET_INF_PACOTES_PRECOS"), QStringLiteral("Buffet_Inf_Pacotes_Precos"),
                {QStringLiteral("ID"), QStringLiteral("ID_EMPRESA"), QStringLiteral("ID_BUFFET_INF_PACOTES"), QStringLiteral("DESCRICAO_PERIODO"),
                 QStringLiteral("VALOR"), QStringLiteral("PAGANTES")},
                QStringLiteral("Modulo - PACOTES DO BUFFET PREÇOS"), true);
}

// ------------------------------------------------------------------ items

void TfCadBuffet_Inf_Pacotes::sbInserirClick()
{
    // Unlike the price insertion, this writes no package first: the tab is hidden while one is
    // being entered, so there is no pending package to write.
    TfCadBuffet_Inf_Pacote_Itens d(this);
    d.IDUsuario = IDUsuario;
    d.iID_Pacote = pacoteAtual();
    d.iID_Empresa = empresaPac();
    d.bInserir = true;
    if (abreDialogo(d)) SelecionarItensPacote(pacoteAtual());
}

void TfCadBuffet_Inf_Pacotes::sbAlterarClick()
{
    // The dialog edits this same dataset, so its current row is the one changed; the ID finds that
    // row again after the new reading.
    TClientDataSet& i = *evPac().cdsBuffet_inf_pacotes_itens;
    if (vazioPac(i)) {
        BringApplicationToFront();
        ShowMessage(kNenhumAlterarPac);
        return;
    }
    const int id = i.FieldByName(QStringLiteral("ID")).AsInteger();
    TfCadBuffet_Inf_Pacote_Itens d(this);
    d.IDUsuario = IDUsuario;
    d.iID_Pacote = pacoteAtual();
    d.iID_Empresa = empresaPac();
    d.bInserir = false;
    if (abreDialogo(d)) {
        SelecionarItensPacote(pacoteAtual());
        i.Locate(QStringLiteral("ID"), id);
    }
}

void TfCadBuffet_Inf_Pacotes::sbExluirClick()
{
    // With false there is no order check for an item, and the items are the list read again.
    excluiLinha(*evPac().cdsBuffet_inf_pacotes_itens, QStringLiteral("BUFFET_INF_PACOTES_ITENS"), QStringLiteral("Buffet_Inf_Pacotes_Itens"),
                {QStringLiteral("ID"), QStringLiteral("ID_EMPRESA"), QStringLiteral("ID_BUFFET_INF_PACOTES"), QStringLiteral("DESCRICAO_ITEM"),
                 QStringLiteral("DATA_ALT")},
                QStringLiteral("Modulo - PACOTES DO BUFFET ITENS"), false);
}

// ------------------------------------------------------------------ the texts and the print

void TfCadBuffet_Inf_Pacotes::bbSalvarInformacoesClick()
{
    TClientDataSet* c = DMClient->cdsConfiguracoesGerais;
    if (!c->Active() || c->IsEmpty()) return;
    // The edit is normally open since the tab was shown; it is opened here if not, because the
    // memos and DATA_ALT write into the record.
    if (!EmEdicaoDataSet(c)) c->Edit();
    DBMemoPromocao->UpdateRecord();
    DBMemoFormaPagto->UpdateRecord();
    c->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    c->Post();
    // An error leaves before the success message, so nothing is announced as saved.
    if (c->ApplyUpdates(0) != 0) return;
    // The texts stay editable while the tab is shown.
    c->Edit();
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Informações dos Pacotes salvas com sucesso !!!"));
}

void TfCadBuffet_Inf_Pacotes::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    // An empty list stops here, before the report rows are read and the choice is offered.
    if (vazioPac(*DsPrinc())) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nNenhum registro a ser localizado."));
        return;
    }
    TDM_Eventos_Client& e = evPac();
    // The current company's packages only.
    e.Selecionar_Buffet_Inf_Pacotes_Rel(SqlFragment(QStringLiteral(" and BIP.ID_EMPRESA = ? "), {empresaPac()}),
                                        QStringLiteral(" Order By BIP.NOME_PACOTE, BIP.ID, BPP.PAGANTES, BPP.VALOR "));
    // Answer 0 prints the list with the two texts and 1 the summary; any other value prints
    // nothing and goes on to the Close at the end.
    const int escolha = TfParamRelDinamico::Escolhe(this, {QStringLiteral("Impressão dos Pacotes"), QStringLiteral("Impressão dos Pacotes ( Resumo )")});
    if (escolha == 0) {
        if (auto rel = Relatorios::Cria<IListaPacotesProdutos>(RelatoriosEventos::kPacotesProdutos, this)) {
            // With the settings dataset closed, both memos get an empty text, so no field is read
            // from a closed dataset.
            rel->SetMemo(QStringLiteral("RLMemoFormaPagto"), DMClient->cdsConfiguracoesGerais->Active()
                                                                  ? DMClient->cdsConfiguracoesGerais->FieldByName(QStringLiteral("BUFFET_INF_PAC_FORMAPGTO")).AsString()
                                                                  : QString());
            rel->SetMemo(QStringLiteral("RLMemoPromocao"), DMClient->cdsConfiguracoesGerais->Active()
                                                                ? DMClient->cdsConfiguracoesGerais->FieldByName(QStringLiteral("BUFFET_INF_PAC_PROMOCAO")).AsString()
                                                                : QString());
            rel.form->Preview(rel.form->RLReport(), this);
            // The items the layout read were those of every package printed.
            if (PaginaExtra->currentWidget() == tshHistorio) SelecionarItensPacote(pacoteAtual());
        }
    } else if (escolha == 1) {
        if (auto rel = Relatorios::Cria(RelatoriosEventos::kPacotes, this)) rel->Preview(rel->RLReport(), this);
    }
    // Closed after either list, and also when nothing was chosen.
    e.cdsBuffet_Pac_Rel_Resumo->Close();
}
