/*
 * Edits sales regions in one dataset and the municipalities of the region shown in another, both
 * held by DMClient2 and not by the form. Moving to another region, opening its page or saving it
 * runs carregaCidades, which rereads the city list from the current region row, so the region must
 * be current before the cities are loaded. City rows are written to the server one at a time by
 * their own toolbar, and a region still under edit is saved first. When a save changes the
 * salesperson, ac_salvarExecute leaves the old one in moverCidadesDe_, and GravaDependentes moves
 * the cities and clears that field if it fails.
 */
#include "registrations/uCadVendedor_Regiao.h"
#include "data/ExclusaoAuditada.h"
#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosCadastros.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/Clock.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "shell/WaitWindow.h"
#include "shell/base/DBControls.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/pasMensagem.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace cad_vendedor_regiao {

// The regions' dataset; the municipality list the city rows name is made on the way.
TClientDataSet* regioes()
{
    // Called from the constructor's initialiser list, before anything in its body has run. The
    // result is nullptr when DMClient2 does not exist.
    if (DMClient) DMClient->garanteMunicipioTransportadora();
    return DMClient2 ? DMClient2->cdsVendedor_Regiao : nullptr;
}

// Reads an integer without raising on a missing row: a null, closed or empty dataset, an unknown
// field and a null value all give 0. Callers pass that 0 on as an identifier, so here 0 stands for
// "none".
int inteiro(TClientDataSet* ds, const char* campo)
{
    TField* f = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(QString::fromLatin1(campo)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

}  // namespace cad_vendedor_regiao

using namespace cad_vendedor_regiao;

TfCadVendedor_Regiao::TfCadVendedor_Regiao(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadVendedor_Regiao"), QStringLiteral("Região do Vendedor"), regioes(),
                  {QStringLiteral("ID"), QStringLiteral("lookupVendedor"), QStringLiteral("DESCRICAO")},
                  {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição da Região")},
                   {QStringLiteral("lookupVendedor"), QStringLiteral("Vendedor")}})
{
    // The constructor fills the region list itself through SelecionaRegiaoVendedorGeral, a few
    // lines below.
    bNaoAbrirDsPrincipal = true;
    bRecarregaAoFechar = true;
    // This first query only gives the dataset its ID and NOME columns for the lookup to bind to;
    // reabreVendedores replaces it at once with the current company's salespeople.
    vendedores_ = DMClient->AddDataSet(QStringLiteral("cdsRegiao_Vendedores"), QStringLiteral("select ID, NOME from VENDEDOR where ID = -1"));
    // cbxVendedor is still nullptr at this call, which is why reabreVendedores tests it before
    // reloading its list.
    reabreVendedores();
    DMClient2->SelecionaRegiaoVendedorGeral();

    GroupBox1->setTitle(QStringLiteral("  Dados da Região do Vendedor : "));
    edtID = AddCampo(QStringLiteral("ID"), QStringLiteral("ID :"), true);
    edtID->setFocusPolicy(Qt::NoFocus);
    edtDescricao = AddCampo(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição da Região :"));
    edtDescricao->setMaxLength(50);
    Maiusculas(edtDescricao);
    cbxVendedor = AddLookup(QStringLiteral("ID_VENDEDOR"), QStringLiteral("Vendedor :"), vendedores_, QStringLiteral("ID"),
                            QStringLiteral("NOME"));

    // The cities of the region shown.
    TClientDataSet* cidades = Cidades();
    auto* area = new QWidget(GroupBox1);
    auto* v = new QVBoxLayout(area);
    v->setContentsMargins(0, 6, 0, 0);
    auto* linha = new QHBoxLayout;
    // The combo writes the chosen municipality's ID into ID_MUNICIPIO of the current city row and
    // shows NOMEACENTUADO. It is usable only while a city row is under edit, as
    // AtualizaAcoesCidades sets it.
    cbxMunicipio = new TDBComboLookup(cidades, QStringLiteral("ID_MUNICIPIO"), DMClient->cdsMunicipio, QStringLiteral("ID"),
                                      QStringLiteral("NOMEACENTUADO"), area);
    cbxMunicipio->setObjectName(QStringLiteral("cbxMunicipio"));
    cbxMunicipio->setEditable(false);
    cbxMunicipio->setMinimumWidth(320);
    lblUF = new QLabel(QStringLiteral("UF :"), area);
    lblUF->setObjectName(QStringLiteral("lblUF"));
    linha->addWidget(new QLabel(QStringLiteral("Selecione o Municipio que irá pertencer a Região : "), area));
    linha->addWidget(cbxMunicipio);
    linha->addWidget(lblUF);
    linha->addStretch();
    v->addLayout(linha);
    BarraCidades = new QToolBar(area);
    BarraCidades->setObjectName(QStringLiteral("BarraCidades"));
    auto acao = [this](const char* nome, const QString& caption) {
        QAction* a = BarraCidades->addAction(caption);
        a->setObjectName(QString::fromLatin1(nome));
        return a;
    };
    ac_cid_incluir = acao("ac_cid_incluir", QStringLiteral("Incluir"));
    ac_cid_alterar = acao("ac_cid_alterar", QStringLiteral("Alterar"));
    ac_cid_excluir = acao("ac_cid_excluir", QStringLiteral("Excluir"));
    ac_cid_cancelar = acao("ac_cid_cancelar", QStringLiteral("Cancelar"));
    ac_cid_salvar = acao("ac_cid_salvar", QStringLiteral("Salvar"));
    v->addWidget(BarraCidades);
    GridCidades = new QTableView(area);
    GridCidades->setObjectName(QStringLiteral("GridCidades"));
    GridCidades->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridCidades->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridCidades->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    GridCidades->verticalHeader()->setDefaultSectionSize(22);
    GridCidades->setMinimumHeight(180);
    BindGrid(GridCidades, cidades);
    // Labels and visible columns depend on the dataset's fields, so they are applied again at each
    // structureChanged and once now for the fields already there. FindField lets a field that is
    // not there yet be passed over.
    auto colunas = [this, cidades] {
        if (TField* f = cidades->FindField(QStringLiteral("lookupMunicipio"))) f->SetDisplayLabel(QStringLiteral("Municipio / Cidade"));
        if (TField* f = cidades->FindField(QStringLiteral("lookupUF"))) f->SetDisplayLabel(QStringLiteral("UF"));
        MostraSomenteColunas(GridCidades, {QStringLiteral("lookupMunicipio"), QStringLiteral("lookupUF")});
    };
    connect(cidades, &TClientDataSet::structureChanged, this, colunas);
    colunas();
    v->addWidget(GridCidades, 1);
    GroupBox1Layout->addRow(area);

    // Wraps a method of this form as a slot that runs it through RunHandler and then refreshes
    // both toolbars. The method may show dialogs or end with the window destroyed; self is a local
    // QPointer, so it can still be tested after the window and the captured this are gone.
    // Touching the toolbars without that test could reach a deleted object.
    auto handler = [this](void (TfCadVendedor_Regiao::*h)()) {
        return [this, h] {
            QPointer<TfCadVendedor_Regiao> self(this);
            RunHandler([this, h] { (this->*h)(); });
            if (self) {
                self->AtualizaAcoes();
                self->AtualizaAcoesCidades();
            }
        };
    };
    connect(ac_cid_incluir, &QAction::triggered, this, handler(&TfCadVendedor_Regiao::ac_cid_incluirExecute));
    // Cities have no edit mode of their own here: this button starts the alteration of the region
    // through the form's own action, and so is enabled exactly when that action is.
    connect(ac_cid_alterar, &QAction::triggered, this, [this] {
        if (ac_alterar->isEnabled()) ac_alterar->trigger();
    });
    connect(ac_cid_excluir, &QAction::triggered, this, handler(&TfCadVendedor_Regiao::ac_cid_excluirExecute));
    connect(ac_cid_cancelar, &QAction::triggered, this, handler(&TfCadVendedor_Regiao::ac_cid_cancelarExecute));
    connect(ac_cid_salvar, &QAction::triggered, this, handler(&TfCadVendedor_Regiao::ac_cid_salvarExecute));
    // The state label is looked up from the chosen key in the municipality dataset, without
    // waiting for the city row to be posted. It changes only on a choice in the combo, not when
    // the grid moves to another row.
    connect(cbxMunicipio, &TDBComboLookup::Escolhido, this, [this] {
        lblUF->setText(QStringLiteral("UF : ")
                       + DMClient->cdsMunicipio->Lookup(QStringLiteral("ID"), {cbxMunicipio->Chave()}, QStringLiteral("UF")).toString());
    });
    // AtualizaAcoesCidades reads the state of both datasets, so a state change in either one must
    // run it.
    connect(cidades, &TClientDataSet::stateChanged, this, [this] { AtualizaAcoesCidades(); });
    connect(DsPrinc(), &TClientDataSet::stateChanged, this, [this] { AtualizaAcoesCidades(); });
    AtualizaAcoesCidades();
}

// The dataset belongs to DMClient2 and is shared through it, so its filter, position and pending
// rows outlive a single call of this form. DMClient2 must exist.
TClientDataSet* TfCadVendedor_Regiao::Cidades() const { return DMClient2->cdsVendedor_Regiao_Municipio; }

// Queries the salespeople of the current company by name, then reloads the combo, which would
// otherwise go on offering its earlier list. The combo does not exist yet when the constructor
// calls this.
void TfCadVendedor_Regiao::reabreVendedores()
{
    DMClient->Seleciona(*vendedores_, QStringLiteral("select ID, NOME from VENDEDOR where ID_EMPRESA = ? order by NOME"),
                        {DMClient->idEmpresa_DM}, QStringLiteral("Vendedores da Região"));
    if (cbxVendedor) cbxVendedor->ReloadList();
}

// Derives the buttons from whether a city row is under edit. For a stored region with two cities
// and no edit, Incluir and Excluir are on while Cancelar, Salvar and the combo are off; after
// Incluir these states are reversed, so a second city cannot be begun before the first is saved or
// cancelled.
void TfCadVendedor_Regiao::AtualizaAcoesCidades()
{
    const bool editando = EmEdicaoDataSet(Cidades());
    // A region still being inserted counts as well as a stored one, so its first city can be
    // chosen before the region is saved; ac_cid_salvarExecute then saves the region first.
    ac_cid_incluir->setEnabled(!editando && DsPrinc()->Active() && (EmEdicaoDataSet(DsPrinc()) || !DsPrinc()->IsEmpty()));
    ac_cid_excluir->setEnabled(!editando && Cidades()->Active() && !Cidades()->IsEmpty());
    ac_cid_cancelar->setEnabled(editando);
    ac_cid_salvar->setEnabled(editando);
    ac_cid_alterar->setEnabled(ac_alterar->isEnabled());
    cbxMunicipio->setEnabled(editando);
}

void TfCadVendedor_Regiao::FormShow()
{
    TfCadTabela::FormShow();
    // Fresh lists of municipalities and salespeople; the region grid names the salesperson
    // through the salesperson dataset of the main module.
    try {
        // Closing and opening again rereads the table, so municipalities added since the form was
        // built are offered. A failure is shown and the form still opens.
        DMClient->cdsMunicipio->Close();
        DMClient->cdsMunicipio->Open();
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Municipio"), e.message());
    }
    // The combo's list is rebuilt only after the dataset has been reopened, since it is filled
    // from it.
    cbxMunicipio->ReloadList();
    reabreVendedores();
    if (!DMClient->cdsVendedor->Active()) DMClient->Seleciona_Vendedor(SqlFragment(), SqlFragment(QStringLiteral(" order by ID")));
    // Refreshed after the salesperson dataset has been opened, because the region grid takes the
    // salesperson's name from there.
    if (DsPrinc()->Active()) DsPrinc()->Refresh();
    bInserindo = false;
}

// Reloads the city list for the region row that is current now, so callers move or save first.
// With empresaCorrente the company is the one in use; without it, the one stored in the row.
// Values that are missing go to the query as 0, for example all of them when the region list is
// empty and the current company is not asked for.
void TfCadVendedor_Regiao::carregaCidades(bool empresaCorrente)
{
    TClientDataSet* ds = DsPrinc();
    const int id = inteiro(ds, "ID");
    const int empresa = empresaCorrente ? DMClient->idEmpresa_DM : inteiro(ds, "ID_EMPRESA");
    DMClient2->SelecionaCidadesRegiao(id, empresa, inteiro(ds, "ID_VENDEDOR"));
    AtualizaAcoesCidades();
}

void TfCadVendedor_Regiao::pagCadastroShow()
{
    TfCadTabela::pagCadastroShow();
    // A region under edit is skipped: ac_incluirExecute and ac_alterarExecute load its cities
    // themselves, and they do so with the company of the row.
    if (!EmEdicaoDataSet(DsPrinc())) carregaCidades(true);
}

void TfCadVendedor_Regiao::ac_incluirExecute()
{
    TfCadTabela::ac_incluirExecute();
    carregaCidades(false);
    edtDescricao->setFocus();
    // Set once the insert has begun, so that ac_salvarExecute does not take the first choice of a
    // salesperson for a change of salesperson.
    bInserindo = true;
}

void TfCadVendedor_Regiao::ac_alterarExecute()
{
    TfCadTabela::ac_alterarExecute();
    // Remembered right after the edit begins, before the user can choose another salesperson.
    // ac_salvarExecute compares the value being saved with it.
    nIdVendedorAlterar = inteiro(DsPrinc(), "ID_VENDEDOR");
    carregaCidades(false);
    edtDescricao->setFocus();
    bInserindo = false;
}

// Checks the region, stamps the company, settles whether the cities must change salesperson, and
// leaves the writing to the base. The checks have no return after Recusa, so they rely on it
// leaving this method by an exception.
void TfCadVendedor_Regiao::ac_salvarExecute()
{
    // Comes before the checks because they read the dataset's fields, which must already hold what
    // was typed.
    GravaPendentes();
    TClientDataSet& ds = *DsPrinc();
    // Both the text and the field are tested: a stored ID_VENDEDOR that the company's list does
    // not contain shows as blank and is refused too.
    if (cbxVendedor->currentText().trimmed().isEmpty() || ds.FieldByName(QStringLiteral("ID_VENDEDOR")).IsNull())
        Recusa(QStringLiteral("Atenção...\nÉ necessário informar um Vendedor(a)."), cbxVendedor);
    if (ds.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed().isEmpty())
        Recusa(QStringLiteral("Atenção...\nÉ necessário informar um Nome para Região."), edtDescricao);
    if (EmEdicaoDataSet(&ds)) ds.FieldByName(QStringLiteral("ID_EMPRESA")).SetAsInteger(DMClient->idEmpresa_DM);
    // Cleared at the start of each save, since an earlier one that left by an exception may not
    // have reached its own reset.
    moverCidadesDe_ = 0;
    const int novoVendedor = ds.FieldByName(QStringLiteral("ID_VENDEDOR")).AsInteger();
    // Only an alteration can move cities. With salesperson 5 when the edit began and 8 now, the
    // user is asked: Yes puts 5 in moverCidadesDe_, and GravaDependentes moves the cities from 5
    // to 8. No aborts the whole save, so the region never gets salesperson 8 while its cities keep
    // 5.
    if (!bInserindo && ds.State() == TDataSetState::dsEdit && novoVendedor != nIdVendedorAlterar) {
        if (!AskYesNo(QStringLiteral("Atenção... Foi alterado o vendedor dessa região! Deseja definir as cidades para essa região e "
                                     "vendedor?")))
            Abort();
        moverCidadesDe_ = nIdVendedorAlterar;
    }
    TfCadTabela::ac_salvarExecute();
    // Still non-zero only if GravaDependentes did not fail, as it clears the field on failure. The
    // new salesperson then becomes the one to compare with, so that saving again does not move the
    // cities twice.
    if (moverCidadesDe_) {
        moverCidadesDe_ = 0;
        nIdVendedorAlterar = novoVendedor;
        ShowMessage(QStringLiteral("Processo concluído com sucesso!"));
    }
    bInserindo = false;
    carregaCidades(true);
}

// Returns true at once when no move was asked for. Otherwise it moves the listed cities one by one
// and then the region's remaining ones in a single update. If the second of three cities fails,
// the loop stops there, the last update is skipped, the user is told which city it was, and false
// goes back to the base's save.
bool TfCadVendedor_Regiao::GravaDependentes()
{
    if (!moverCidadesDe_) return true;
    // The cities follow the region's new salesperson in the transaction of the region's save.
    TClientDataSet& ds = *DsPrinc();
    const int regiao = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    const int novo = ds.FieldByName(QStringLiteral("ID_VENDEDOR")).AsInteger();
    TClientDataSet& cidades = *Cidades();
    TfrmMensagem janela(this);
    janela.lblMensagem->setText(QStringLiteral("Aguarde... Alterando os municipios."));
    janela.sLabelVias->setText(QStringLiteral("executando..."));
    janela.sLabel009Mens->setText(QStringLiteral("*"));
    janela.Show();
    EsperarProcessando(100);
    // Gathers both kinds of failure, a false result and an EKorva exception. While it is empty,
    // all has gone well so far.
    QString falha;
    try {
        if (cidades.Active()) {
            // The loop moves the cursor of the dataset the grid shows; posicao keeps the user's
            // row and lives only for this block.
            TPosicaoPreservada posicao(cidades);
            for (cidades.First(); !cidades.Eof(); cidades.Next()) {
                const QString nome = cidades.FieldByName(QStringLiteral("lookupMunicipio")).AsString();
                janela.lblMensagem->setText(QStringLiteral("Aguarde... Alterando o Municpio:") + nome);
                // The old salesperson is passed together with region, company and municipality, so
                // the update names the exact city row to be changed to the new one.
                if (!DMClient2->AlterarCidadesRegiaoVendedor(regiao, cidades.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger(),
                                                             moverCidadesDe_,
                                                             cidades.FieldByName(QStringLiteral("ID_MUNICIPIO")).AsInteger(), novo)) {
                    falha = QStringLiteral("o municipio ") + nome + QStringLiteral(" não foi alterado.");
                    break;
                }
            }
        }
        // A city another station added to the region since its list was read follows it too.
        if (falha.isEmpty()
            && !DMClient2->AlterarVendedorCidadesRegiao(regiao, ds.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger(), moverCidadesDe_, novo))
            falha = QStringLiteral("os municipios da região não foram alterados.");
    } catch (const EKorva& e) {
        falha = e.message();
    }
    // Hidden before any message, so that the wait window does not stay on screen beside the error.
    janela.hide();
    if (!falha.isEmpty()) {
        // Tells ac_salvarExecute that nothing was moved, which keeps its success message from
        // appearing.
        moverCidadesDe_ = 0;
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Ocorreu um erro ao alterar os municipios para essa região e vendedor! Erro: ") + falha);
        return false;
    }
    return true;
}

void TfCadVendedor_Regiao::ac_excluirExecute()
{
    TClientDataSet& ds = *DsPrinc();
    if (!ds.Active() || ds.IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro a ser Excluido."));
        return;
    }
    // The identifier, like the company further down, is read before the deletion and captured by
    // value, since the current row is another one afterwards.
    const int id = inteiro(&ds, "ID");
    // A region in use ends here, before the user is asked for confirmation.
    if (DMClient2->RegiaoComVendas(id)) return;
    // No is the default button, so pressing Enter by reflex does not delete.
    if (MessageDlg(QStringLiteral("Deseja realmente excluir este registro ?"), MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes)
        return;
    // The region goes with its cities, in one transaction with its audit row.
    ExclusaoAuditada e;
    e.texto = [](TClientDataSet& d) { return TextoLogExclusao(d); };
    e.usuario = IDUsuario;
    e.tabelaLog = TabelaLog(ds);
    e.rotulo = QStringLiteral("Excluir Região do Vendedor");
    e.rascunho = true;
    const int empresa = inteiro(&ds, "ID_EMPRESA");
    // Removes the region's city rows, limited to the region's own company. It runs as part of
    // ExcluiComAuditoria and hands back its result, so a failure here counts for the deletion as a
    // whole.
    e.depois = [id, empresa] {
        return DMClient2->Executa(QStringLiteral("delete from VENDEDOR_REGIAO_MUNICIPIO where ID_REGIAO = ? and ID_EMPRESA = ?"),
                                  {id, empresa}, QStringLiteral("Excluir Cidades da Região"));
    };
    const int r = ExcluiComAuditoria(DMServer, *DMClient2, *DMClient2->cdsExecSQL__,
                                     SqlFragment(QStringLiteral("select * from VENDEDOR_REGIAO where ID = ?"), {id}), e);
    // A negative result stops before the change flag, the lists or the page are touched, so the
    // screen still shows the region.
    if (r < 0) return;
    bTela_Sofreu_Alteracoes = true;
    // The regions are read again first, because carregaCidades takes its identifiers from the row
    // that is then current. If the last region was deleted, it queries with region 0.
    DMClient2->SelecionaRegiaoVendedorGeral();
    carregaCidades(true);
    AtualizaQuantidadeRegistros();
    MostraPaginaConsulta();
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Registro excluido com sucesso."));
}

void TfCadVendedor_Regiao::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    TClientDataSet* ds = DsPrinc();
    // The report is handed the form's own dataset and may move through it; posicao keeps the
    // region the user was on. If Cria returns nothing, nothing is printed.
    TPosicaoPreservada posicao(*ds);
    if (auto rel = Relatorios::Cria<IRegioesVendedor>(QStringLiteral("TfRelVendedor_Regiao"), this))
        rel->ImprimeRegioesDoCadastro(this, ds);
}

// Moves first and loads the cities after, so they belong to the new row. On the query page the
// load is left out, as pagCadastroShow does it when the page is opened.
void TfCadVendedor_Regiao::navega(const std::function<void()>& mover)
{
    mover();
    if (NaPaginaCadastro()) carregaCidades(true);
}

// The four overrides name the base class in the call; without that each would call itself again.
void TfCadVendedor_Regiao::ac_nav_primeiroExecute() { navega([this] { TfCadTabela::ac_nav_primeiroExecute(); }); }
void TfCadVendedor_Regiao::ac_nav_anteriorExecute() { navega([this] { TfCadTabela::ac_nav_anteriorExecute(); }); }
void TfCadVendedor_Regiao::ac_nav_proximoExecute() { navega([this] { TfCadTabela::ac_nav_proximoExecute(); }); }
void TfCadVendedor_Regiao::ac_nav_ultimoExecute() { navega([this] { TfCadTabela::ac_nav_ultimoExecute(); }); }

void TfCadVendedor_Regiao::ac_cid_incluirExecute()
{
    TClientDataSet& cidades = *Cidades();
    // A filter left on the shared dataset could hide the row about to be appended.
    cidades.SetFiltered(false);
    if (!cidades.Active()) cidades.Open();
    TClientDataSet& regiao = *DsPrinc();
    cidades.Append();
    // The region may still be unsaved and have no final ID or salesperson here. These values only
    // start the row off: ac_cid_salvarExecute sets them again before posting.
    cidades.FieldByName(QStringLiteral("ID_REGIAO")).SetValue(regiao.FieldByName(QStringLiteral("ID")).Value());
    cidades.FieldByName(QStringLiteral("ID_EMPRESA")).SetAsInteger(DMClient->idEmpresa_DM);
    cidades.FieldByName(QStringLiteral("ID_VENDEDOR")).SetValue(regiao.FieldByName(QStringLiteral("ID_VENDEDOR")).Value());
    AtualizaAcoesCidades();
    cbxMunicipio->setFocus();
}

void TfCadVendedor_Regiao::ac_cid_salvarExecute()
{
    TClientDataSet& cidades = *Cidades();
    if (!EmEdicaoDataSet(&cidades)) return;
    TField& municipio = cidades.FieldByName(QStringLiteral("ID_MUNICIPIO"));
    // Null and 0 both mean that no municipality was chosen. The row stays under edit, so the user
    // can choose one and save again.
    if (municipio.IsNull() || municipio.AsInteger() == 0) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nÉ necessário informar o Municipio."));
        cbxMunicipio->setFocus();
        return;
    }
    // Checked before the region is saved, so a municipality that is already taken does not cause a
    // save of the region as a side effect. The row stays under edit for another choice.
    if (DMClient2->CidadeJaCadastradaOutraRegiao(municipio.AsInteger(), DMClient->idEmpresa_DM)) {
        BringApplicationToFront();
        cbxMunicipio->setFocus();
        return;
    }
    TClientDataSet& regiao = *DsPrinc();
    // A region being included or altered is saved first, so that its cities have a region.
    if (EmEdicaoDataSet(&regiao)) {
        // Copied out because Cancel drops the row that holds it, and the save reloads the city
        // dataset.
        const QVariant idMunicipio = municipio.Value();
        // The pending row must go before the region's save: that save may walk through the cities
        // in GravaDependentes and ends by reloading them. If the region is refused, the city has
        // to be chosen again.
        cidades.Cancel();
        ac_salvarExecute();
        // The save went back to the query page; the city is written to the saved region.
        MostraPaginaCadastro();
        // The base version is called by name to skip this class's override, which would load the
        // cities a second time just before the next line does.
        TfCadTabela::pagCadastroShow();
        carregaCidades(true);
        cidades.Append();
        cidades.FieldByName(QStringLiteral("ID_MUNICIPIO")).SetValue(idMunicipio);
    }
    if (!cidades.Active()) return;
    // Taken again from the region as it stands now. For a region saved a moment ago this replaces
    // whatever ID and salesperson the row was begun with.
    cidades.FieldByName(QStringLiteral("ID_REGIAO")).SetValue(regiao.FieldByName(QStringLiteral("ID")).Value());
    cidades.FieldByName(QStringLiteral("ID_EMPRESA")).SetAsInteger(DMClient->idEmpresa_DM);
    cidades.FieldByName(QStringLiteral("ID_VENDEDOR")).SetValue(regiao.FieldByName(QStringLiteral("ID_VENDEDOR")).Value());
    cidades.FieldByName(QStringLiteral("DATA_ALT")).SetValue(Clock::Now());
    cidades.Post();
    // Post only puts the row in the local change log; ApplyUpdates sends it, and with 0 it
    // tolerates no error. The result is the number of errors, so anything above 0 means the city
    // was not stored.
    if (cidades.ApplyUpdates(0) > 0) {
        // The write error was told; the city row waits to be corrected or cancelled.
        cidades.Edit();
        return;
    }
    bTela_Sofreu_Alteracoes = true;
    AtualizaAcoesCidades();
}

void TfCadVendedor_Regiao::ac_cid_cancelarExecute()
{
    // Drops only the city row; an edit of the region itself goes on.
    if (EmEdicaoDataSet(Cidades())) Cidades()->Cancel();
    AtualizaAcoesCidades();
}

void TfCadVendedor_Regiao::ac_cid_excluirExecute()
{
    TClientDataSet& cidades = *Cidades();
    if (!cidades.Active() || cidades.IsEmpty()) return;
    if (MessageDlg(QStringLiteral("Deseja realmente excluir este registro ?"), MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes)
        return;
    // Removes the row from the local copy only; the server is reached by ApplyUpdates on the next
    // line.
    cidades.Delete();
    if (cidades.ApplyUpdates(0) > 0) {
        // The row is already gone from the local list although the server kept it, so the list is
        // read again to show it.
        carregaCidades(true);
        return;
    }
    bTela_Sofreu_Alteracoes = true;
    AtualizaAcoesCidades();
}
