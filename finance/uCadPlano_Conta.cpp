/*
 * Edits the chart of accounts of the current company on the data module's shared dataset
 * cdsPlano_Conta. The constructor binds the dataset and builds the controls, then CarregaPlano
 * selects the rows; saving and cloning select them again. The two radio groups are not bound to
 * the dataset: mostraNivelTipo copies SINAL and TIPO into them when the current record changes,
 * and ac_salvarExecute writes them back just before the base class saves. ExcluiDependentes
 * answers whether an account may be deleted, and refuses while postings or settings still name it.
 */
#include "finance/uCadPlano_Conta.h"
#include "data/registrations/ConsultasCadastro.h"

#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "finance/uPlano_Conta_Clonar.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DataSetTableModel.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "formparts/TRadioGroup.h"
#include "formparts/Relatorios.h"
#include "shell/base/DBControls.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace ucadplanoconta {

// Grouping levels ('n') are drawn in bold.
class DelegateNivel : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // SINAL is read from the row's dataset record and not from the cell being drawn, so a grouping
    // level is bold in every column of its row.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base fills the option first; a font supplied by the model would otherwise replace
        // the bold set below.
        QStyledItemDelegate::initStyleOption(option, index);
        auto* m = qobject_cast<const TDataSetTableModel*>(index.model());
        // Another kind of model, a missing dataset or a missing SINAL field each end in a null
        // pointer here, and the row is then drawn plain.
        TClientDataSet* ds = m ? m->DataSet() : nullptr;
        TField* sinal = ds ? ds->FindField(QStringLiteral("SINAL")) : nullptr;
        if (sinal && ds->ValueAt(index.row(), sinal->Index()).toString().trimmed() == QLatin1String("n")) option->font.setBold(true);
    }
};

// Refuses a save: Abort leaves by exception, so the caller's checks need no return after a call
// and nothing below them runs. The focus has to be set before it for the same reason.
void recusa(const QString& mensagem, QWidget* foco)
{
    BringApplicationToFront();
    ShowMessage(mensagem);
    if (foco) foco->setFocus();
    Abort();
}

// One text for both the warning of edtContaExit and the refusal of ac_salvarExecute.
QString existe(const QString& conta)
{
    return QStringLiteral("Atenção... A Conta Nº ") + conta + QStringLiteral(" já existe cadastrada no Plano de Contas.");
}

}  // namespace ucadplanoconta

// A letter's position is the item index of rgNivel and is used both ways: indexOf when a record is
// shown, at() when it is saved. "-" stands at 2, as does "Sinal negativo" among the items, so a
// change of order must be made in both lists or accounts are stored with another sign.
const QStringList& TfCadPlano_Conta::Sinais()
{
    static const QStringList s{QStringLiteral("n"), QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("a"), QStringLiteral("f")};
    return s;
}

TfCadPlano_Conta::TfCadPlano_Conta(QWidget* parent) : TfFormBase(parent)
{
    setObjectName(QStringLiteral("fCadPlano_Conta"));
    setWindowTitle(QStringLiteral("Plano de Contas - Regime de Caixa"));
    setProperty("Tag", 1);
    // Checked before the next line reads the dataset through this pointer.
    if (!DMClient2) throw EKorva(QStringLiteral("Módulo de dados não criado"));
    TClientDataSet* ds = DMClient2->cdsPlano_Conta;
    // The dataset belongs to the data module, not to this form, so a filter left on it by another
    // user of the dataset would hide accounts here.
    ds->SetFiltered(false);
    ds->SetFilter(QString());
    bNaoAbrirDsPrincipal = true;
    SetDsPrinc(ds);
    GridColunas({QStringLiteral("ID"), QStringLiteral("CONTA"), QStringLiteral("DESCRICAO"), QStringLiteral("xSinal"),
                 QStringLiteral("xTipo")});
    // A view does not take ownership of its delegate; the grid as parent is what frees it.
    Grid->setItemDelegate(new ucadplanoconta::DelegateNivel(Grid));
    GroupBox1->setTitle(QStringLiteral("  Dados do  Plano de Contas  "));
    edtID = AddCampo(QStringLiteral("ID"), QStringLiteral("ID"), true);
    edtID->setFocusPolicy(Qt::NoFocus);
    edtConta = AddCampo(QStringLiteral("CONTA"), QStringLiteral("Código da Conta"));
    // The template that ac_incluirExecute proposes, 00.00.00.00.00, takes 14 of these 15
    // characters.
    edtConta->setMaxLength(15);
    edtDescricao = AddCampo(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
    edtDescricao->setMaxLength(120);
    edtDataAlt = AddCampo(QStringLiteral("DATA_ALT"), QStringLiteral("Dt.Alteração "), true);
    edtDataAlt->setFocusPolicy(Qt::NoFocus);
    auto* radios = new QHBoxLayout;
    rgNivel = new TRadioGroup(QStringLiteral("  Nivel :  "), GroupBox1);
    rgNivel->setObjectName(QStringLiteral("rgNivel"));
    // Same order as Sinais(): the index chosen here picks the letter stored.
    rgNivel->SetItems({QStringLiteral("Apenas Nivel"), QStringLiteral("Sinal positivo ( + ) Contas de Crédito"),
                       QStringLiteral("Sinal negativo ( - ) Contas de Débito"), QStringLiteral("Apuração de Resultados"),
                       QStringLiteral("Valores Futuro")});
    rgTipo = new TRadioGroup(QStringLiteral(" Tipo : "), GroupBox1);
    rgTipo->setObjectName(QStringLiteral("rgTipo"));
    // Index 0 is stored as 'A' and index 1 as 'S'.
    rgTipo->SetItems({QStringLiteral("Analitico"), QStringLiteral("Sintético")});
    radios->addWidget(rgNivel, 2);
    radios->addWidget(rgTipo, 1);
    GroupBox1Layout->addRow(radios);
    // editingFinished comes on Enter as well as on leaving the field, so the duplicate warning can
    // appear without the focus moving.
    connect(edtConta, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { edtContaExit(); }); });
    connect(ds, &TClientDataSet::currentChanged, this, [this] { mostraNivelTipo(); });

    ac_clonaplano = new QAction(QStringLiteral("Clonar Plano"), this);
    ac_clonaplano->setObjectName(QStringLiteral("ac_clonaplano"));
    addAction(ac_clonaplano);
    btnAuxiliar = new QToolButton(BarraFerramentas);
    btnAuxiliar->setObjectName(QStringLiteral("btnAuxiliar"));
    btnAuxiliar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnAuxiliar->setDefaultAction(ac_clonaplano);
    BarraFerramentas->insertWidget(ac_nav_primeiro, btnAuxiliar);
    connect(ac_clonaplano, &QAction::triggered, this, [this] {
        // The handler runs a modal dialog with its own event loop, during which this form may be
        // destroyed. The QPointer then turns null and the actions are not refreshed on a dead
        // object.
        QPointer<TfCadPlano_Conta> self(this);
        RunHandler([this] { ac_clonaplanoExecute(); });
        if (self) self->AtualizaAcoes();
    });
    // Comes after the radio groups are created, because loading ends in mostraNivelTipo, which
    // sets them.
    CarregaPlano();
    DsPrinc()->Locate(QStringLiteral("ID"), 1);
}

// Selects the chart again and redoes what depends on the rows: labels, grid columns, record count
// and radio groups. The select moves the current record, so callers locate the account they want
// afterwards.
void TfCadPlano_Conta::CarregaPlano()
{
    DMClient2->SelecionaPlano_de_Contas_Crud(SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID > 0"), {DMClient->idEmpresa_DM}),
                                             SqlFragment(QStringLiteral(" order by CONTA")));
    TClientDataSet* ds = DsPrinc();
    const std::pair<const char*, const char*> rotulos[] = {{"ID", "ID"}, {"CONTA", "Código da Conta"}, {"DESCRICAO", "Descrição"},
                                                           {"xSinal", "Sinal"}, {"xTipo", "Tipo"}};
    // A column absent from the select is skipped. Labels are read as UTF-8 for their accents; the
    // field names are plain ASCII.
    for (const auto& [c, r] : rotulos)
        if (TField* f = ds->FindField(QString::fromLatin1(c))) f->SetDisplayLabel(QString::fromUtf8(r));
    GridColunas({QStringLiteral("ID"), QStringLiteral("CONTA"), QStringLiteral("DESCRICAO"), QStringLiteral("xSinal"),
                 QStringLiteral("xTipo")});
    AtualizaQuantidadeRegistros();
    mostraNivelTipo();
}

// Shows the current record's SINAL and TIPO in the radio groups: '-' selects index 2, 'S' index 1.
// An unknown or empty letter gives -1, no selection, and ac_salvarExecute then asks for a choice.
void TfCadPlano_Conta::mostraNivelTipo()
{
    TClientDataSet* ds = DsPrinc();
    // With no record to show, the groups are cleared; otherwise the choice of the last account
    // would stay on screen.
    if (!ds || !ds->Active() || ds->IsEmpty()) {
        rgNivel->SetItemIndex(-1);
        rgTipo->SetItemIndex(-1);
        return;
    }
    rgNivel->SetItemIndex(int(Sinais().indexOf(ds->FieldByName(QStringLiteral("SINAL")).AsString().trimmed())));
    const QString tipo = ds->FieldByName(QStringLiteral("TIPO")).AsString().trimmed();
    rgTipo->SetItemIndex(tipo == QLatin1String("A") ? 0 : tipo == QLatin1String("S") ? 1 : -1);
}

void TfCadPlano_Conta::FormShow()
{
    TfFormBase::FormShow();
    tshHistorio->setVisible(false);
    // Hiding the page widget alone would leave its tab in the bar, so the tab is hidden too.
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), false);
    btnAuxiliar->setVisible(true);
}

void TfCadPlano_Conta::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    PaginaExtra->setVisible(false);
}

void TfCadPlano_Conta::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    PaginaExtra->setVisible(false);
    mostraNivelTipo();
}

// The base call comes first because the fields can be filled only once the new record exists. The
// defaults go straight into the record; level and type have none and must be chosen.
void TfCadPlano_Conta::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    TClientDataSet* ds = DsPrinc();
    edtID->Refresh();
    ds->FieldByName(QStringLiteral("ID_EMPRESA")).SetAsInteger(DMClient->idEmpresa_DM);
    ds->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    ds->FieldByName(QStringLiteral("CONTA")).SetAsString(QStringLiteral("00.00.00.00.00"));
    if (TField* a = ds->FindField(QStringLiteral("ATIVO"))) a->SetAsString(QStringLiteral("S"));
    // The groups are not bound to the record, so without this the previous account's choice would
    // stay selected and be saved with the new one.
    rgNivel->SetItemIndex(-1);
    rgTipo->SetItemIndex(-1);
    edtConta->Refresh();
    edtConta->setFocus();
}

void TfCadPlano_Conta::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    mostraNivelTipo();
    edtConta->setFocus();
}

// Cancelling the record does not undo clicks on the unbound radio groups, so they are set again
// from the stored values.
void TfCadPlano_Conta::ac_cancelarExecute()
{
    TfFormBase::ac_cancelarExecute();
    mostraNivelTipo();
}

// Only warns of a code already in use and lets the user go on; the refusal is in ac_salvarExecute.
// The record's own ID goes with the question, to tell the account being edited from another with
// the same code.
void TfCadPlano_Conta::edtContaExit()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds || (ds->State() != TDataSetState::dsInsert && ds->State() != TDataSetState::dsEdit)) return;
    const QString conta = edtConta->text().trimmed();
    if (conta.isEmpty()) return;
    if (DMClient2->VerificaContaExiste(conta, ds->FieldByName(QStringLiteral("ID")).AsInteger())) {
        BringApplicationToFront();
        ShowMessage(ucadplanoconta::existe(conta));
    }
}

// Checks first, then writes the radio choices into the record, saves through the base and reloads.
// A failed check leaves by exception before anything is written, so the record stays open for
// correction.
void TfCadPlano_Conta::ac_salvarExecute()
{
    using ucadplanoconta::recusa;
    TClientDataSet* ds = DsPrinc();
    if (!ds || (ds->State() != TDataSetState::dsInsert && ds->State() != TDataSetState::dsEdit)) return;
    // Brings what is still in the edits into the record; the checks below read the description and
    // the code from its fields.
    UpdateRecordOf(this, ds);
    if (rgNivel->ItemIndex() < 0) recusa(QStringLiteral("Atenção... Deve ser selecionado o Nivel da Conta."), rgNivel);
    if (rgTipo->ItemIndex() < 0) recusa(QStringLiteral("Atenção... Deve ser selecionado o Tipo da Conta."), rgTipo);
    if (ds->FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed().isEmpty())
        recusa(QStringLiteral("Atenção... O campo Descrição deve ser preenchido."), edtDescricao);
    const QString conta = ds->FieldByName(QStringLiteral("CONTA")).AsString().trimmed();
    if (conta.isEmpty()) recusa(QStringLiteral("Atenção... O campo Conta deve ser preenchido."), edtConta);
    // Kept now because the reload after saving loses the current record; the final Locate returns
    // to it.
    const int id = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    if (DMClient2->VerificaContaExiste(conta, id)) recusa(ucadplanoconta::existe(conta), edtConta);
    // at() needs a valid index; -1 was refused above. Index 0 writes 'n', index 4 writes 'f'.
    ds->FieldByName(QStringLiteral("SINAL")).SetAsString(Sinais().at(rgNivel->ItemIndex()));
    ds->FieldByName(QStringLiteral("TIPO")).SetAsString(rgTipo->ItemIndex() == 0 ? QStringLiteral("A") : QStringLiteral("S"));
    // Filled only when null, so a record that already has a company keeps it.
    if (ds->FieldByName(QStringLiteral("ID_EMPRESA")).IsNull()) ds->FieldByName(QStringLiteral("ID_EMPRESA")).SetAsInteger(DMClient->idEmpresa_DM);
    ds->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    TfFormBase::ac_salvarExecute();
    CarregaPlano();
    ds->Locate(QStringLiteral("ID"), id);
}

void TfCadPlano_Conta::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    if (auto rel = Relatorios::Cria(QStringLiteral("TfRelPlanoDeContas"), this)) rel->Preview(rel->RLReport(), this);
}

void TfCadPlano_Conta::ac_clonaplanoExecute()
{
    {
        TfPlano_Conta_Clonar dlg(this);
        Dialogs().ShowModal(&dlg);
    }
    // Reloaded however the dialog was closed; its result is not asked.
    CarregaPlano();
    DsPrinc()->Locate(QStringLiteral("ID"), 1);
}

// Asks in two rounds: first the tables of postings, then the places that merely name the account.
// A hit in the first round ends the check, so the second message appears only for an account
// without postings. True is returned only when both rounds find nothing.
bool TfCadPlano_Conta::ExcluiDependentes()
{
    static const std::vector<std::pair<const char*, const char*>> lancamentos = {
        {"CAIXA_MOVIMENTO", "Movimentos de Caixa"}, {"BANCO_CONTA_EXTRATO", "Extratos Bancários"},
        {"LANCAMENTO_A_PAGAR", "Contas a Pagar"},   {"LANCAMENTO_A_PAGAR_PG", "Pagamentos de Contas a Pagar"}};
    const QStringList tem =
        consultas_cadastro::EmUso(QStringLiteral("ID_PLANO_CONTA"), DsPrinc()->FieldByName(QStringLiteral("ID")).AsInteger(), false, lancamentos);
    if (!tem.isEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nEsta Conta não pode ser excluída, possui lançamentos em : ") + tem.join(QStringLiteral(", "))
                    + QLatin1Char('.'));
        return false;
    }
    // Where the account is named for postings to come, or a stored operation is booked on it:
    // deleted, those would point to an account that no longer exists.
    const int id = DsPrinc()->FieldByName(QStringLiteral("ID")).AsInteger();
    // These are whole queries because the column differs from one to the next.
    // CONFIGURACOES_GERAIS is asked once for each of its three columns, so that the message can
    // say which setting names the account. "first 1" stops at the first row found.
    static const std::vector<std::pair<const char*, const char*>> indicacoes = {
        {"select first 1 1 from CONFIGURACOES_GERAIS where CONTA_RECEBER_ID_PLANO_CONTA = ?", "Configurações Gerais (Contas a Receber)"},
        {"select first 1 1 from CONFIGURACOES_GERAIS where CONTA_PAGAR_ID_PLANO_CONTA = ?", "Configurações Gerais (Contas a Pagar)"},
        {"select first 1 1 from CONFIGURACOES_GERAIS where CHEQUE_DEV_PG_ID_PLANO_CONTA = ?", "Configurações Gerais (Cheques Devolvidos)"},
        {"select first 1 1 from ANTECIPACAO_RECEBIVEIS where ID_PLANO_CONTA = ?", "Antecipações de Recebíveis"},
        {"select first 1 1 from FORNECEDOR where ID_PLANO_CONTA = ?", "Fornecedores"},
    };
    // All the places are gathered before the message, so the user sees them at once, as in
    // "Antecipações de Recebíveis, Fornecedores."
    QStringList onde;
    for (const auto& [sql, texto] : indicacoes)
        if (DMClient->Verificar_Registro_Existe(QString::fromLatin1(sql), {id})) onde << QString::fromUtf8(texto);
    if (onde.isEmpty()) return true;
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\nEsta Conta não pode ser excluída, está indicada em : ") + onde.join(QStringLiteral(", "))
                + QLatin1Char('.'));
    return false;
}
