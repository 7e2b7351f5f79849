/*
 * Gives a table registration form its cycle over one main dataset: the constructor clears any
 * filter and binds it, FormShow rereads the rows and lays out the grid, and FormClose can reread
 * them after a change. The Add methods create controls bound to that dataset, so it has to be set
 * before they are called. Printing starts in ImprimeCadastro, which turns away an empty list and
 * preserves the current row, then calls back into ImprimeRelCadastro or ImprimeLayout to choose
 * between record and list.
 */
#include "formparts/uCadTabela.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "shell/base/DBControls.h"
#include "shell/uVelarim_Fechar.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableView>
#include "platform/DataSetTableModel.h"
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>

const QString kNenhumRegistroVisualizar = QStringLiteral("Atenção... Nenhum registro a ser visualizado.");

TfCadTabela::TfCadTabela(QWidget* parent, const QString& nome, const QString& caption, TClientDataSet* ds,
                         const QStringList& colunasGrid, const std::vector<TRotulo>& rotulos)
    : TfFormBase(parent), colunas_(colunasGrid), rotulos_(rotulos)
{
    setObjectName(nome);
    setWindowTitle(caption);
    setProperty("Tag", 1);  // an open page of the form is reused
    // A null dataset stops the construction here, before the lines below dereference it.
    if (!ds) throw EKorva(QStringLiteral("%1: módulo de dados não criado").arg(nome));
    // A filter another form left on the shared dataset does not carry over.
    ds->SetFiltered(false);
    ds->SetFilter(QString());
    SetDsPrinc(ds);
    GridColunas(colunasGrid);
    PaginaExtra->setVisible(false);
}

TClientDataSet* TfCadTabela::DataSetCadastro(TDMClientBase* modulo, const QString& cdsName, const QString& sql)
{
    if (!modulo) throw EKorva(QStringLiteral("Módulo de dados não criado"));
    return modulo->AddDataSet(cdsName, sql);
}

void TfCadTabela::AplicaRotulos()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds) return;
    // A caption whose field the dataset lacks is skipped without an error.
    for (const auto& [campo, rotulo] : rotulos_)
        if (TField* f = ds->FindField(campo)) f->SetDisplayLabel(rotulo);
}

void TfCadTabela::FormShow()
{
    TClientDataSet* ds = DsPrinc();
    // The list is read afresh: the shared dataset may hold what another form or station
    // left in it long ago.
    if (ds && !bNaoAbrirDsPrincipal && !EmEdicaoDataSet(ds)) RecarregaLista();
    // Runs even when the reread was skipped, and before GridColunas, which takes the titles from
    // the captions.
    AplicaRotulos();
    TfFormBase::FormShow();
    GridColunas(colunas_);  // the titles may have changed with the captions
    OrdenaColunasGrid();
}

// Moves each listed column to the next place from the left. The move starts from the column's
// present visual index, because earlier moves have shifted it, while c keeps naming the same
// logical column. A name without a column takes up no place: with A, X, B listed and X absent, A
// lands at 0 and B at 1.
void TfCadTabela::OrdenaColunasGrid()
{
    // The columns in the order the form lists them (calculated fields sit after the key).
    TDataSetTableModel* m = GridModel();
    TClientDataSet* ds = DsPrinc();
    if (!m || !ds) return;
    QHeaderView* h = Grid->horizontalHeader();
    int destino = 0;
    for (const QString& nome : colunas_) {
        for (int c = 0; c < m->columnCount(); ++c) {
            const int f = m->FieldIndexOfColumn(c);
            if (f >= 0 && ds->Fields(f).FieldName().compare(nome, Qt::CaseInsensitive) == 0) {
                h->moveSection(h->visualIndex(c), destino++);
                break;
            }
        }
    }
}

void TfCadTabela::RecarregaLista()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds) return;
    ds->SetFiltered(false);
    ds->Close();
    // A statement of the form's own replaces the dataset's while it is closed, and the parameters
    // of the earlier one are dropped with it. With sSqlLista empty, both statement and parameters
    // stay as they were.
    if (!sSqlLista.isEmpty()) {
        ds->SetCommandText(sSqlLista);
        ds->Params().Clear();
    }
    ds->Open();
    AplicaRotulos();
}

void TfCadTabela::FormClose()
{
    if (!bRecarregaAoFechar || !bTela_Sofreu_Alteracoes) {
        TfFormBase::FormClose();
        return;
    }
    {
        // The window lives only in this inner block, so it is gone before the list is read again.
        TfVelarim_Fechar espera(this);
        espera.show();
        EsperarProcessando(200);
        TfFormBase::FormClose();
    }
    // Cleared before the reread, so a failed read does not leave the form marked as changed.
    bTela_Sofreu_Alteracoes = false;
    // The base close has already run, so an EKorva from the reread is shown here and does not
    // reach the caller.
    try {
        RecarregaLista();
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(windowTitle(), e.message());
    }
}

void TfCadTabela::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    PaginaExtra->setVisible(false);
}

void TfCadTabela::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    PaginaExtra->setVisible(false);
}

TDBCheckBoxSN* TfCadTabela::AddCheck(const QString& fieldName, const QString& caption)
{
    auto* c = new TDBCheckBoxSN(DsPrinc(), fieldName, caption, GroupBox1);
    // The check box carries its own caption, so the label cell stays empty.
    GroupBox1Layout->addRow(QString(), c);
    return c;
}

TDBComboValores* TfCadTabela::AddValores(const QString& fieldName, const QString& label,
                                         const std::vector<std::pair<QString, QString>>& valores)
{
    auto* c = new TDBComboValores(DsPrinc(), fieldName, valores, GroupBox1);
    GroupBox1Layout->addRow(label, c);
    return c;
}

TDBComboLookup* TfCadTabela::AddLookup(const QString& fieldName, const QString& label, TClientDataSet* lista,
                                       const QString& campoChave, const QString& campoTexto)
{
    auto* c = new TDBComboLookup(DsPrinc(), fieldName, lista, campoChave, campoTexto, GroupBox1);
    GroupBox1Layout->addRow(label, c);
    return c;
}

TDBMemo* TfCadTabela::AddMemo(const QString& fieldName, const QString& label)
{
    auto* m = new TDBMemo(DsPrinc(), fieldName, GroupBox1);
    m->setMaximumHeight(90);
    GroupBox1Layout->addRow(label, m);
    return m;
}

// Memos get a pass of their own over the form's children; one bound to another dataset is left
// alone.
void TfCadTabela::GravaPendentes()
{
    UpdateRecordOf(this, DsPrinc());
    for (TDBMemo* m : findChildren<TDBMemo*>())
        if (m->DataSet() == DsPrinc()) m->UpdateRecord();
}

// Abort does not return, so nothing after a refusal runs in the caller and the focus has to be set
// before it. A disabled control is not given the focus.
void TfCadTabela::Recusa(const QString& mensagem, QWidget* foco)
{
    BringApplicationToFront();
    ShowMessage(mensagem);
    if (foco && foco->isEnabled()) foco->setFocus();
    Abort();
}

// Gives 0 when no row is open, when the ID field is missing or null, and when its text is not an
// integer, so callers must take 0 as "no record".
int TfCadTabela::IDAtual()
{
    TClientDataSet* ds = DsPrinc();
    TField* id = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(QStringLiteral("ID")) : nullptr;
    return id && !id->IsNull() ? id->AsString().trimmed().toInt() : 0;
}

void TfCadTabela::ImprimeCadastro(const std::function<void(bool ficha)>& imprime)
{
    TfFormBase::ac_imprimirExecute();
    TClientDataSet* ds = DsPrinc();
    if (!ds || !ds->Active() || ds->IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(kNenhumRegistroVisualizar);
        return;
    }
    // The grid does not follow the dataset while the report walks it, and the current
    // row is the current one again afterwards.
    TPosicaoPreservada posicao(*ds);
    // The position guard covers just this call, so `imprime` must finish with the dataset before
    // it returns.
    imprime(NaPaginaCadastro());
}

// On the register page the report prints what `seleciona` loaded for the current ID; otherwise it
// walks the form's own dataset.
void TfCadTabela::ImprimeRelCadastro(TfRelCadastro& rel, bool ficha, const std::function<bool(int)>& seleciona)
{
    if (ficha) {
        if (!seleciona(IDAtual())) {
            BringApplicationToFront();
            ShowMessage(kNenhumRegistroVisualizar);
            return;
        }
        rel.Ficha();
    } else {
        rel.dsRel.SetDataSet(DsPrinc());
    }
    rel.Preview(rel.RLReport(), this);
}

// The pointer `lista` chooses the path: non-null prints the form's rows through that source, null
// requires `seleciona` to load the current record first.
void TfCadTabela::ImprimeLayout(TfFormBaseRelatorio& rel, const QString& layout, TRLDataSource* lista,
                                const std::function<bool(int)>& seleciona)
{
    if (lista) {
        lista->SetDataSet(DsPrinc());
    } else if (!seleciona(IDAtual())) {
        BringApplicationToFront();
        ShowMessage(kNenhumRegistroVisualizar);
        return;
    }
    rel.Preview(layout, this);
}
