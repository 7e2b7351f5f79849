/*
 * Maintains product sectors and, on the same page, the sub-sectors of the current one. Sectors
 * follow the TfCadTabela life cycle, while sub-sectors live in a second shared dataset with their
 * own buttons, grid and save path. Whatever changes the current sector must end in
 * CarregaSubSetores, which reloads or closes the second list. Button states follow the state of
 * the sub-sector dataset, and the two sub-sector fields are enabled only while a row is being
 * added or changed. Changes are recorded in bTela_Sofreu_Alteracoes, which FormClose uses to
 * refresh the sector list kept by the data module.
 */
#include "registrations/uCadProdutoSetor.h"
#include "data/registrations/ConsultasCadastro.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DataSetProvider.h"
#include "platform/DataSetTableModel.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "formparts/ProdutosComum.h"
#include "formparts/Relatorios.h"
#include "data/reports/uDMRelClient.h"
#include "shell/base/DBControls.h"
#include "shell/base/uFormBaseConsulta.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTableView>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace ucadprodutosetor {

// Holds the columns that the form's fields and check boxes bind to, plus DATA_ALT, which saving
// stamps. A control added for another column needs that column here too.
const QString kSelecaoSetores = QStringLiteral(
    "select IDSETOR, DESCRICAO, DATA_ALT, ORDEM, ITEM_UNICO_GRUPO_VENDA, MOSTRAR_PDV, MOSTRAR_APP, ADICIONAIS "
    "from PRODUTOSETOR order by DESCRICAO");

// The inherited search types, in their order, as conditions on the description.
SqlFragment condicaoDescricao(int tipo, const QString& texto)
{
    // Indexed by tipo, so the order must match the first five entries of the search-type box. For
    // example, tipo 2 with "bebidas" gives " and UPPER(DESCRICAO) >= ?" with "BEBIDAS" bound. The
    // leading "and" means the fragment can only follow a where clause that already exists.
    static const char* ops[] = {"=", ">", ">=", "<", "<="};
    const QString up = texto.toUpper();
    if (tipo >= 0 && tipo <= 4)
        return SqlFragment(QStringLiteral(" and UPPER(DESCRICAO) ") + QString::fromLatin1(ops[tipo]) + QStringLiteral(" ?"), {up});
    // Type 6 becomes a "starts with" search; 5 and whatever else falls outside 0 to 4, including
    // -1 for no selection, becomes "contains".
    return CondicaoPesquisa(QStringLiteral("DESCRICAO"), tipo == 6 ? tcInicie : tcContenha, texto);
}

}  // namespace ucadprodutosetor

TClientDataSet* TfCadProdutoSetor::cdsProdutoSetor()
{
    // The constructor calls this while preparing the base class arguments, so without the data
    // module the form fails with this message before anything is built.
    if (!DMClient) throw EKorva(QStringLiteral("Módulo de dados não criado"));
    return DMClient->cdsProdutoSetor;
}

// Every access to the sub-sectors in this class goes through here, so the provider has its key
// pair before an update is applied. Setting the pair again on each call changes nothing. The
// number alone would not identify a row, since each sector has its own sub-sector 1.
TClientDataSet* TfCadProdutoSetor::cdsProdutoSubSetor()
{
    if (!DMClient) throw EKorva(QStringLiteral("Módulo de dados não criado"));
    TClientDataSet* ds = DMClient->cdsProdutoSubSetor;
    // The table has no primary key: a row is its sector and its number.
    if (ds->Provider()) ds->Provider()->SetKeyFields({QStringLiteral("IDSETOR"), QStringLiteral("IDSUBSETOR")});
    return ds;
}

TfCadProdutoSetor::TfCadProdutoSetor(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadProdutoSetor"), QStringLiteral("Setor do Produto"), cdsProdutoSetor(),
                  {QStringLiteral("IDSETOR"), QStringLiteral("DESCRICAO"), QStringLiteral("ORDEM")},
                  {{QStringLiteral("IDSETOR"), QStringLiteral("ID")},
                   {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição do Setor")},
                   {QStringLiteral("ORDEM"), QStringLiteral("Ordem")}})
{
    sSqlLista = ucadprodutosetor::kSelecaoSetores;
    bRecarregaAoFechar = true;
    GroupBox1->setTitle(QStringLiteral("  Dados do Setor do Produto : "));
    edtID = AddCampo(QStringLiteral("IDSETOR"), QStringLiteral("ID :"), true);
    // The ID is read-only, so it is also left out of the tab order.
    edtID->setFocusPolicy(Qt::NoFocus);
    edtDescricao = AddCampo(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição do Setor :"));
    edtDescricao->setMaxLength(50);
    Maiusculas(edtDescricao);
    edtOrdem = AddCampo(QStringLiteral("ORDEM"), QStringLiteral("Ordem :"));
    produtos_comum::SomenteDigitos(edtOrdem);
    chkItemUnico = AddCheck(QStringLiteral("ITEM_UNICO_GRUPO_VENDA"), QStringLiteral("Produtos únicos no grupo de venda - PDV"));
    chkMostrarPDV = AddCheck(QStringLiteral("MOSTRAR_PDV"), QStringLiteral("Mostrar no PDV"));
    chkMostrarAPP = AddCheck(QStringLiteral("MOSTRAR_APP"), QStringLiteral("Mostrar no APP"));
    chkAdicionais = AddCheck(QStringLiteral("ADICIONAIS"), QStringLiteral("Produtos Adicionais"));

    // The sub-sector panel: below the sector's data, usable while the sector is shown.
    TClientDataSet* sub = cdsProdutoSubSetor();
    // The panel is a child of pagCadastro, and its editors bind to the sub-sector dataset, not to
    // the one the inherited page edits.
    pnlSubSetor = new QGroupBox(QStringLiteral("  Sub-Setores do Produto : "), pagCadastro);
    pnlSubSetor->setObjectName(QStringLiteral("pnlSubSetor"));
    auto* v = new QVBoxLayout(pnlSubSetor);
    auto* campos = new QFormLayout;
    edtSubDescricao = new TDBEdit(sub, QStringLiteral("DESCRICAO"), pnlSubSetor);
    edtSubDescricao->setObjectName(QStringLiteral("edtSubDescricao"));
    edtSubDescricao->setMaxLength(40);
    Maiusculas(edtSubDescricao);
    edtSubMargem = new TDBEdit(sub, QStringLiteral("SUBSETOR_MARGEM_PARA_VENDA"), pnlSubSetor);
    edtSubMargem->setObjectName(QStringLiteral("edtSubMargem"));
    campos->addRow(QStringLiteral("Sub-Setor Descrição :"), edtSubDescricao);
    campos->addRow(QStringLiteral("Margem de Venda :"), edtSubMargem);
    v->addLayout(campos);
    BarraSubSetor = new QToolBar(pnlSubSetor);
    // Creates a button and connects its click. The handler goes through RunHandler, and the button
    // states are recomputed afterwards, so they are right even when a handler returns early. A
    // null handler gives a click that only refreshes the states.
    auto acao = [this](const char* nome, const QString& caption, void (TfCadProdutoSetor::*h)()) {
        auto* a = BarraSubSetor->addAction(caption);
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, [this, h] {
            if (h) RunHandler([this, h] { (this->*h)(); });
            AtualizaAcoesSubSetor();
        });
        return a;
    };
    ac_subIncluir = acao("ac_subIncluir", QStringLiteral("Incluir"), &TfCadProdutoSetor::ac_subIncluirExecute);
    ac_subalterar = acao("ac_subalterar", QStringLiteral("Alterar"), &TfCadProdutoSetor::ac_subalterarExecute);
    ac_subexcluir = acao("ac_subexcluir", QStringLiteral("Excluir"), &TfCadProdutoSetor::ac_subexcluirExecute);
    ac_subcancelar = acao("ac_subcancelar", QStringLiteral("Cancelar"), &TfCadProdutoSetor::ac_subcancelarExecute);
    ac_subsalvar = acao("ac_subsalvar", QStringLiteral("Salvar"), &TfCadProdutoSetor::ac_subsalvarExecute);
    // The four navigation buttons get no handler here; the mover lambda below adds a second
    // connection that does the moving.
    ac_subnavprimeiro = acao("ac_subnavprimeiro", QStringLiteral("Primeiro"), nullptr);
    ac_subnavanterior = acao("ac_subnavanterior", QStringLiteral("Anterior"), nullptr);
    ac_subnavproximo = acao("ac_subnavproximo", QStringLiteral("Próximo"), nullptr);
    ac_subnavultimo = acao("ac_subnavultimo", QStringLiteral("Último"), nullptr);
    ac_subpadraoimprimir = acao("ac_subpadraoimprimir", QStringLiteral("Imprimir"), &TfCadProdutoSetor::ac_subpadraoimprimirExecute);
    ac_subpadraoexportacao = acao("ac_subpadraoexportacao", QStringLiteral("Exportação"), nullptr);
    ac_subnavprimeiro->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    ac_subnavanterior->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    ac_subnavproximo->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    ac_subnavultimo->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    auto mover = [this](QAction* a, void (TClientDataSet::*mov)()) {
        connect(a, &QAction::triggered, this, [this, mov] {
            TClientDataSet* s = cdsProdutoSubSetor();
            // Moves only from browse state, so a click cannot leave a row that is still being
            // typed. The dataset is fetched at click time and may be closed by then.
            if (s->Active() && s->State() == TDataSetState::dsBrowse) (s->*mov)();
        });
    };
    mover(ac_subnavprimeiro, &TClientDataSet::First);
    mover(ac_subnavanterior, &TClientDataSet::Prior);
    mover(ac_subnavproximo, &TClientDataSet::Next);
    mover(ac_subnavultimo, &TClientDataSet::Last);
    v->addWidget(BarraSubSetor);
    GridSubSetor = new QTableView(pnlSubSetor);
    GridSubSetor->setObjectName(QStringLiteral("GridSubSetor"));
    GridSubSetor->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridSubSetor->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BindGrid(GridSubSetor, sub);
    v->addWidget(GridSubSetor, 1);
    // Position 1 puts the panel right after the first item of the page layout, and the stretch of
    // 1 lets it take spare height.
    if (auto* cad = qobject_cast<QVBoxLayout*>(pagCadastro->layout())) cad->insertWidget(1, pnlSubSetor, 1);
    // Covers state changes made outside the buttons too, such as a reload or a close.
    connect(sub, &TClientDataSet::stateChanged, this, [this] { AtualizaAcoesSubSetor(); });
    // Labels and the display format belong to the field objects, so they are applied again
    // whenever the dataset's structure changes. The null checks allow for a structure that lacks
    // one of the fields.
    connect(sub, &TClientDataSet::structureChanged, this, [this] {
        MostraSomenteColunas(GridSubSetor, {QStringLiteral("DESCRICAO"), QStringLiteral("SUBSETOR_MARGEM_PARA_VENDA")});
        TClientDataSet* s = cdsProdutoSubSetor();
        if (TField* f = s->FindField(QStringLiteral("DESCRICAO"))) f->SetDisplayLabel(QStringLiteral("Descrição Sub-Setor"));
        if (TField* f = s->FindField(QStringLiteral("SUBSETOR_MARGEM_PARA_VENDA"))) {
            f->SetDisplayLabel(QStringLiteral("Margem de Venda do Sub Setor"));
            f->SetDisplayFormat(QStringLiteral("0.00"));
        }
        GridSubSetor->resizeColumnsToContents();
    });
    habilitaSubSetor(false);
    AtualizaAcoesSubSetor();
}

// Gives the ID of the saved sector under the cursor, or -1 when there is none: no dataset, closed,
// empty, a null ID, or a sector still being inserted. Callers test for a negative value before
// using the ID in a query.
int TfCadProdutoSetor::setorAtual()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds || !ds->Active() || ds->IsEmpty() || ds->State() == TDataSetState::dsInsert) return -1;
    TField* f = ds->FindField(QStringLiteral("IDSETOR"));
    return f && !f->IsNull() ? f->AsInteger() : -1;
}

// Opens or locks the two sub-sector editors together. Adding and changing a row unlock them;
// loading, saving and cancelling lock them again.
void TfCadProdutoSetor::habilitaSubSetor(bool on)
{
    edtSubDescricao->setEnabled(on);
    edtSubMargem->setEnabled(on);
}

void TfCadProdutoSetor::AtualizaAcoesSubSetor()
{
    TClientDataSet* s = cdsProdutoSubSetor();
    // A closed dataset counts as free, which keeps Incluir available when no list is loaded; its
    // handler then opens the list. Save and cancel are the exact opposite, enabled only during an
    // insert or edit.
    const bool livre = !s->Active() || s->State() == TDataSetState::dsBrowse;
    for (QAction* a : {ac_subIncluir, ac_subalterar, ac_subexcluir, ac_subnavprimeiro, ac_subnavanterior, ac_subnavproximo,
                       ac_subnavultimo})
        a->setEnabled(livre);
    ac_subsalvar->setEnabled(!livre);
    ac_subcancelar->setEnabled(!livre);
}

void TfCadProdutoSetor::CarregaSubSetores()
{
    TClientDataSet* s = cdsProdutoSubSetor();
    // A row being typed is kept: reloading now would discard it, so the call does nothing.
    if (EmEdicaoDataSet(s)) return;
    s->SetFiltered(false);
    const int setor = setorAtual();
    // Without a saved sector the list is closed, so the rows of the previous sector do not stay on
    // screen.
    if (setor < 0) s->Close();
    else DMClient->SelecionarSubSetorProdutoPorSetor(setor);
    habilitaSubSetor(false);
    AtualizaAcoesSubSetor();
}

void TfCadProdutoSetor::FormShow()
{
    // The inherited step runs first, so the single entry set below is what remains in the box.
    TfCadTabela::FormShow();
    // The search offers the description alone.
    cbxCampos->clear();
    cbxCampos->addItem(QStringLiteral("Descrição"));
    cbxCampos->setCurrentIndex(0);
}

void TfCadProdutoSetor::FormClose()
{
    // Read before the inherited close runs, so the decision below does not depend on what that
    // does to the flag.
    const bool mudou = bTela_Sofreu_Alteracoes;
    TfCadTabela::FormClose();
    // The product form's sector list follows the changes.
    if (mudou && DMClient) DMClient->SelecionarTodosSetorProduto();
}

void TfCadProdutoSetor::bbLocalizarClick()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds) return;
    ds->SetFiltered(false);
    SqlFragment condicao;
    // An empty search text adds no condition and the query lists every sector. The order by is
    // appended last because it has to follow the conditions.
    if (!edtPesquisa->text().isEmpty()) condicao = ucadprodutosetor::condicaoDescricao(cboxTipoConsulta->currentIndex(), edtPesquisa->text());
    condicao.append(SqlFragment(QStringLiteral(" order by DESCRICAO")));
    DMClient->SelecionarSetorProdutoSQL(condicao);
    AplicaRotulos();
    AtualizaQuantidadeRegistros();
}

void TfCadProdutoSetor::ac_incluirExecute()
{
    CarregaSubSetores();
    TfCadTabela::ac_incluirExecute();
    // The new sector has no sub-sectors yet, so the list of the one shown before is closed. Until
    // the sector is saved setorAtual answers -1, and ac_subIncluirExecute refuses to add rows.
    cdsProdutoSubSetor()->Close();
    // Set only after the inherited insert returned, so an insert that throws does not mark the
    // next save as that of a new sector.
    bInserindo = true;
    edtDescricao->setFocus();
}

void TfCadProdutoSetor::ac_alterarExecute()
{
    TfCadTabela::ac_alterarExecute();
    // Saving a changed sector must not create the default sub-sector again.
    bInserindo = false;
    edtDescricao->setFocus();
}

// Pending editor text is written to the row first, then the change date is stamped, so both go out
// in the same save. A row that is not being edited is not stamped.
void TfCadProdutoSetor::ac_salvarExecute()
{
    TClientDataSet* ds = DsPrinc();
    GravaPendentes();
    if (ds && EmEdicaoDataSet(ds)) ds->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    // Taken before the inherited save, because the cursor may stand on another row afterwards; the
    // default sub-sector and the Locate below both need this ID.
    const int setor = ds ? ds->FieldByName(QStringLiteral("IDSETOR")).AsInteger() : 0;
    TfCadTabela::ac_salvarExecute();
    if (bInserindo) {
        // Cleared before the attempt, so a failure here is not repeated at the next save. If the
        // inherited save throws, this line is not reached and a retry still creates the default.
        bInserindo = false;
        // The sector's default sub-sector; the sector stays saved whatever happens here.
        try {
            TClientDataSet* s = cdsProdutoSubSetor();
            DMClient->SelecionarSubSetorProdutoPorSetor(setor);
            if (s->Active()) {
                s->Append();
                s->FieldByName(QStringLiteral("IDSETOR")).SetAsInteger(setor);
                s->FieldByName(QStringLiteral("IDSUBSETOR")).SetAsInteger(1);
                s->FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("Sub-Setor Padrão"));
                s->FieldByName(QStringLiteral("SUBSETOR_MARGEM_PARA_VENDA")).SetAsMoney(Money());
                s->Post();
                // A row the database refused is removed from the local cache, or it would wait
                // there and be sent with the next sub-sector.
                if (s->ApplyUpdates(0) > 0) s->CancelUpdates();
            }
        } catch (...) {
        }
    }
    // CarregaSubSetores works from the current row, so the cursor returns to the saved sector
    // first.
    if (ds) ds->Locate(QStringLiteral("IDSETOR"), setor);
    CarregaSubSetores();
}

void TfCadProdutoSetor::pagCadastroShow()
{
    TfCadTabela::pagCadastroShow();
    // Blank captions leave just the icons assigned in the constructor.
    for (QAction* a : {ac_subnavprimeiro, ac_subnavanterior, ac_subnavproximo, ac_subnavultimo}) a->setText(QString());
    CarregaSubSetores();
}

void TfCadProdutoSetor::ac_visualizarExecute()
{
    TfCadTabela::ac_visualizarExecute();
    // The inherited action may not end on the register page, and the sub-sectors are loaded only
    // when it does.
    if (NaPaginaCadastro()) CarregaSubSetores();
}

// In these four actions the reload comes after the move, because it reads the sector from the row
// the cursor has reached.
void TfCadProdutoSetor::ac_nav_primeiroExecute() { TfCadTabela::ac_nav_primeiroExecute(); CarregaSubSetores(); }
void TfCadProdutoSetor::ac_nav_anteriorExecute() { TfCadTabela::ac_nav_anteriorExecute(); CarregaSubSetores(); }
void TfCadProdutoSetor::ac_nav_proximoExecute() { TfCadTabela::ac_nav_proximoExecute(); CarregaSubSetores(); }
void TfCadProdutoSetor::ac_nav_ultimoExecute() { TfCadTabela::ac_nav_ultimoExecute(); CarregaSubSetores(); }

// Answers whether the deletion of the sector may go on. With no saved sector there is nothing to
// remove and the answer is true. A sector in use gives false before anything is deleted; otherwise
// the answer is the result of deleting its sub-sectors.
bool TfCadProdutoSetor::ExcluiDependentes()
{
    const int setor = setorAtual();
    if (setor < 0) return true;
    // A sector its products or their stock rows are classified in stays, and says why.
    static const std::vector<std::pair<const char*, const char*>> usos = {{"PRODUTO", "Produtos"}, {"PRODUTOESTOQUE", "Produtos"}};
    const QStringList tem = consultas_cadastro::EmUso(QStringLiteral("ID_PRODUTOSETOR"), setor, false, usos);
    if (!tem.isEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nEste Setor não pode ser excluído, está em uso em : ") + tem.join(QStringLiteral(", "))
                    + QLatin1Char('.'));
        return false;
    }
    return DMClient->Executa(QStringLiteral("delete from PRODUTOSUBSETOR where IDSETOR = ?"), {setor},
                             QStringLiteral("Excluir Sub-Setores do Setor"));
}

// Adds a row under the current sector, which must already be saved because the row carries its ID.
// The row stays local until ac_subsalvarExecute applies it.
void TfCadProdutoSetor::ac_subIncluirExecute()
{
    const int setor = setorAtual();
    if (setor < 0) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nSalve o setor antes de incluir um sub-setor."));
        return;
    }
    TClientDataSet* s = cdsProdutoSubSetor();
    // An open list only loses its filter; a closed one is loaded, and if it is still closed after
    // that, nothing is added.
    if (s->Active()) s->SetFiltered(false);
    else DMClient->SelecionarSubSetorProdutoPorSetor(setor);
    if (!s->Active()) return;
    const int maior = DMClient->ContarSubSetorProduto(setor);
    if (maior < 0) return;  // the error was shown: nothing is numbered
    s->Append();
    s->FieldByName(QStringLiteral("IDSETOR")).SetAsInteger(setor);
    // The number comes from the value returned for the whole sector, not from the rows on screen:
    // 3 gives 4, and 0 gives 1.
    s->FieldByName(QStringLiteral("IDSUBSETOR")).SetAsInteger(maior + 1);
    s->FieldByName(QStringLiteral("SUBSETOR_MARGEM_PARA_VENDA")).SetAsMoney(Money());
    habilitaSubSetor(true);
    edtSubDescricao->setFocus();
}

void TfCadProdutoSetor::ac_subalterarExecute()
{
    TClientDataSet* s = cdsProdutoSubSetor();
    if (!s->Active() || s->IsEmpty()) return;
    s->Edit();
    habilitaSubSetor(true);
    edtSubDescricao->setFocus();
}

void TfCadProdutoSetor::ac_subexcluirExecute()
{
    TClientDataSet* s = cdsProdutoSubSetor();
    if (!s->Active() || s->IsEmpty()) return;
    if (MessageDlg(QStringLiteral("Deseja realmente excluir este registro ?"), MsgType::Confirmation, mbYesNo, mbNo)
        != ModalResult::Yes)
        return;
    // Both keys are read before the deletion, because the reload below replaces the rows. A
    // negative result leaves the list as it was.
    const int setor = s->FieldByName(QStringLiteral("IDSETOR")).AsInteger();
    const int sub = s->FieldByName(QStringLiteral("IDSUBSETOR")).AsInteger();
    if (DMClient->ExcluirSubSetorProduto(setor, sub) < 0) return;
    // The list as the table now holds it.
    DMClient->SelecionarSubSetorProdutoPorSetor(setor);
    // Makes FormClose reload the data module's sector list.
    bTela_Sofreu_Alteracoes = true;
}

void TfCadProdutoSetor::ac_subsalvarExecute()
{
    TClientDataSet* s = cdsProdutoSubSetor();
    // An insert passes even when the dataset counts as empty, otherwise the first sub-sector of a
    // sector could not be saved.
    if (!s->Active() || (s->IsEmpty() && s->State() != TDataSetState::dsInsert)) return;
    // Moves the text still in the panel's editors into the record, so the check below sees what
    // was typed last. A description of spaces alone is refused, and the row stays in edit.
    UpdateRecordOf(pnlSubSetor, s);
    if (s->FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed().isEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nÉ necessário informar a Descrição do Sub-Setor."));
        edtSubDescricao->setFocus();
        return;
    }
    // Ends the edit by posting the row locally; ApplyUpdates then sends it to the database and
    // returns the number of errors.
    s->CheckBrowseMode();
    if (s->ApplyUpdates(0) > 0) {
        // The reconcile handler told why; the row waits to be corrected or cancelled.
        s->Edit();
        return;
    }
    bTela_Sofreu_Alteracoes = true;
    habilitaSubSetor(false);
}

void TfCadProdutoSetor::ac_subcancelarExecute()
{
    TClientDataSet* s = cdsProdutoSubSetor();
    if (s->Active()) {
        if (EmEdicaoDataSet(s)) s->Cancel();
        // Cancel drops only the row being typed. CancelUpdates also drops changes already posted
        // locally, such as a row the database refused and ac_subsalvarExecute reopened.
        s->CancelUpdates();
    }
    habilitaSubSetor(false);
}

void TfCadProdutoSetor::ac_subpadraoimprimirExecute()
{
    TClientDataSet* s = cdsProdutoSubSetor();
    if (!s->Active() || s->IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(kNenhumRegistroVisualizar);
        return;
    }
    // The selection is made by sector, not by the sub-sector under the cursor, so the current row
    // serves only to supply IDSETOR.
    const int setor = s->FieldByName(QStringLiteral("IDSETOR")).AsInteger();
    if (!RelClient().SelecionaProdutosSubSetorID(setor)) {
        BringApplicationToFront();
        ShowMessage(kNenhumRegistroVisualizar);
        return;
    }
    if (auto rel = Relatorios::Cria(QStringLiteral("TfRelFichaProdutosSetor"), this))
        rel->Preview(QStringLiteral("RLReportSubSetor"), this);
}

void TfCadProdutoSetor::ac_imprimirExecute()
{
    ImprimeCadastro([this](bool ficha) {
        // This object lives until the lambda returns, so it spans the selection and the preview.
        produtos_comum::TEsperaProdutos espera(100);
        auto rel = Relatorios::Cria(QStringLiteral("TfRelFichaProdutosSetor"), this);
        if (!rel) return;
        // The record sheet runs its own selection for the current sector and prints from the
        // report module's dataset. The listing prints the form's own dataset, with the rows the
        // last search left in it.
        if (ficha) {
            if (!RelClient().SelecionaProdutosSetorID(DsPrinc()->FieldByName(QStringLiteral("IDSETOR")).AsInteger())) {
                BringApplicationToFront();
                ShowMessage(kNenhumRegistroVisualizar);
                return;
            }
            rel->dsRel.SetDataSet(RelClient().cdsRelFichaProdutosSetor);
        } else {
            rel->dsRel.SetDataSet(DsPrinc());
        }
        rel->Preview(rel->RLReport(), this);
    });
}
