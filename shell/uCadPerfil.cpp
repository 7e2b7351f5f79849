/*
 * Edits user profiles together with one row of six V/F flags per action of the main window. Two
 * client datasets carry the data: the profiles are the form's principal dataset, and
 * carregaPermissoes reloads the permission rows when the current profile changes. Buttons and grid
 * clicks alter those rows in memory; GravaDependentes sends them during the base form's save, and
 * ac_cancelarExecute throws them away. The reload is held back while a profile is being inserted,
 * edited or saved, so pending rows survive until then.
 */
#include "shell/uCadPerfil.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSetProvider.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "shell/base/DBControls.h"
#include "shell/ProgressGuard.h"
#include "shell/uPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// colunasDoRotulo works by position: the first six labels stand in the same order as ColunasFlags,
// so "Alterar" at index 3 gives "ALTERAR", and "Tudo" must stay at index 6. A new flag goes into
// both lists and moves that index.
const QStringList kRotulos = {QStringLiteral("Permissão"), QStringLiteral("Consultar"), QStringLiteral("Inserir"),
                              QStringLiteral("Alterar"), QStringLiteral("Excluir"), QStringLiteral("Imprimir"),
                              QStringLiteral("Tudo")};

// Draws a flag as one picture for "V" and another for anything else.
class TFlagDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const bool concedido = index.data(Qt::DisplayRole).toString().trimmed() == QLatin1String("V");
        // Without its text the style still draws the cell's background and selection, and the icon
        // is then painted over them.
        opt.text.clear();
        QStyle* st = opt.widget ? opt.widget->style() : QApplication::style();
        st->drawControl(QStyle::CE_ItemViewItem, &opt, p, opt.widget);
        const QIcon icon = st->standardIcon(concedido ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton);
        // Leaves room above and below and stops at 16: a row 14 high gets an icon of 12, a row 30
        // high one of 16, drawn from 8 to the left of and above the centre.
        const int s = qMin(opt.rect.height() - 2, 16);
        icon.paint(p, QRect(opt.rect.center().x() - s / 2, opt.rect.center().y() - s / 2, s, s));
    }
};

// The profiles hold the rights of every user: only an administrator, as stored now, changes
// them. Stops after the message otherwise.
void ExigeAdministradorPerfis()
{
    // Callers test no result: they depend on Abort leaving the whole handler, so the code after
    // the call runs for administrators alone.
    if (TUsuario::GetInstance().AdministradorGravado()) return;
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\nSomente um administrador altera os perfis de usuário."));
    Abort();
}

// Anything but "V" counts as refused, so "F" and a blank both become "V". Inverting twice
// therefore turns a blank into "F", not back into a blank.
QString inverso(const QString& v) { return v.trimmed() == QLatin1String("V") ? QStringLiteral("F") : QStringLiteral("V"); }

} // namespace

const QStringList& TfCadPerfil::ColunasFlags()
{
    static const QStringList c = {QStringLiteral("PERMISSAO"), QStringLiteral("CONSULTAR"), QStringLiteral("INSERIR"),
                                  QStringLiteral("ALTERAR"), QStringLiteral("EXCLUIR"), QStringLiteral("IMPRIMIR")};
    return c;
}

TClientDataSet* TfCadPerfil::cdsPerfil()
{
    if (!DMClient) throw EKorva(QStringLiteral("Módulo de dados não criado"));
    TClientDataSet* ds = DMClient->AddDataSet(QStringLiteral("cdsPerfil"),
                                              QStringLiteral("select * from PERFIL where PKIDPERFIL <> 0 order by DESCRICAO, NOME"));
    if (ds->FieldCount() == 0) {
        ds->AddField(QStringLiteral("PKIDPERFIL"), TFieldType::ftInteger).SetDisplayLabel(QStringLiteral("ID"));
        ds->AddField(QStringLiteral("NOME"), TFieldType::ftString, 25).SetDisplayLabel(QStringLiteral("Nome do Perfil"));
        ds->AddField(QStringLiteral("DESCRICAO"), TFieldType::ftString, 80).SetDisplayLabel(QStringLiteral("Descrição do Perfil"));
    }
    return ds;
}

// The query asks for key -1, so the dataset stands empty until carregaPermissoes selects the rows
// of a real profile into it.
TClientDataSet* TfCadPerfil::cdsPerfil_Permissao()
{
    if (!DMClient) throw EKorva(QStringLiteral("Módulo de dados não criado"));
    TClientDataSet* ds = DMClient->AddDataSet(QStringLiteral("cdsPerfil_Permissao"),
                                              QStringLiteral("select * from PERFIL_PERMISSAO where PKIDPERFIL = -1"));
    // The same action name recurs under other profiles, so an update or delete finds the right row
    // only by profile and name together.
    if (ds->Provider()) ds->Provider()->SetKeyFields({QStringLiteral("PKIDPERFIL"), QStringLiteral("NOME")});
    if (ds->FieldCount() == 0) {
        ds->AddField(QStringLiteral("PKIDPERFIL"), TFieldType::ftInteger).SetVisible(false);
        ds->AddField(QStringLiteral("NOME"), TFieldType::ftString, 50).SetVisible(false);
        ds->AddField(QStringLiteral("CAPTION"), TFieldType::ftString, 80).SetDisplayLabel(QStringLiteral("Descrição do Menu"));
        ds->AddField(QStringLiteral("CATEGORIA"), TFieldType::ftString, 50).SetDisplayLabel(QStringLiteral("CATEGORIA"));
        ds->AddField(QStringLiteral("PERMISSAO"), TFieldType::ftString, 1).SetDisplayLabel(QStringLiteral("Permissão"));
        for (const char* c : {"CONSULTAR", "INSERIR", "ALTERAR", "EXCLUIR", "IMPRIMIR"})
            ds->AddField(QString::fromLatin1(c), TFieldType::ftString, 1);
        ds->AddField(QStringLiteral("DT_ALT"), TFieldType::ftDate).SetVisible(false);
    }
    return ds;
}

TfCadPerfil::TfCadPerfil(QWidget* parent) : TfFormBase(parent) { montaTela(); }

// acoesDadas_ marks the list as the caller's: it is not replaced by the main window's actions
// later, even when it is empty.
TfCadPerfil::TfCadPerfil(QWidget* parent, const TAcoes& ActionList) : TfFormBase(parent), acoes_(ActionList), acoesDadas_(true)
{
    montaTela();
}

void TfCadPerfil::montaTela()
{
    setObjectName(QStringLiteral("fCadPerfil"));
    setWindowTitle(QStringLiteral("Perfil do Usuário"));
    setProperty("Tag", 1);
    TClientDataSet* ds = cdsPerfil();
    ds->SetFiltered(false);
    ds->SetFilter(QString());
    SetDsPrinc(ds);
    GridColunas({QStringLiteral("PKIDPERFIL"), QStringLiteral("NOME"), QStringLiteral("DESCRICAO")});
    GroupBox1->setTitle(QStringLiteral("  Dados do Perfil : "));
    edtNome = AddCampo(QStringLiteral("NOME"), QStringLiteral("Nome do Perfil"));
    edtNome->setMaxLength(25);
    connect(edtNome, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText moves the cursor to the end, so its position is kept and put back; otherwise
        // typing in the middle of a name would jump. setText does not emit textEdited, so this
        // handler is not entered again.
        const int pos = edtNome->cursorPosition();
        edtNome->setText(t.toUpper());
        edtNome->setCursorPosition(pos);
    });
    edtDescricao = AddCampo(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição do Perfil"));
    edtDescricao->setMaxLength(80);

    TClientDataSet* perm = cdsPerfil_Permissao();
    auto* lay = new QVBoxLayout(tshCadastroExtra);
    auto* h = new QHBoxLayout;
    cbColuna = new QComboBox(tshCadastroExtra);
    cbColuna->setObjectName(QStringLiteral("cbColuna"));
    cbColuna->addItems(kRotulos);
    btMarcarTudo = new QPushButton(QStringLiteral("Marca a coluna selecionado com (acesso total)"), tshCadastroExtra);
    btDesmarcarTudo = new QPushButton(QStringLiteral("Marca a coluna selecionado com (sem acesso)"), tshCadastroExtra);
    btInverter = new QPushButton(QStringLiteral("Inverte a marcação"), tshCadastroExtra);
    btCarregarPadrao = new QPushButton(QStringLiteral("Carregar Padrão"), tshCadastroExtra);
    h->addWidget(cbColuna);
    for (QPushButton* b : {btMarcarTudo, btDesmarcarTudo, btInverter, btCarregarPadrao}) h->addWidget(b);
    lay->addLayout(h);
    GridPermissoes = new QTableView(tshCadastroExtra);
    GridPermissoes->setObjectName(QStringLiteral("GridPermissoes"));
    GridPermissoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridPermissoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    lay->addWidget(GridPermissoes, 1);
    TDataSetTableModel* model = BindGrid(GridPermissoes, perm);
    auto* delegate = new TFlagDelegate(GridPermissoes);
    // Delegates belong to a column number, not to a field, so after a model reset they are worked
    // out again from the field behind each column. nullptr takes the icon off a column that now
    // shows something else.
    auto ajustaColunas = [this, model, delegate] {
        TClientDataSet* p = model->DataSet();
        for (int c = 0; c < model->columnCount(); ++c) {
            const int f = model->FieldIndexOfColumn(c);
            const QString nome = f >= 0 && f < p->FieldCount() ? p->Fields(f).FieldName() : QString();
            GridPermissoes->setItemDelegateForColumn(c, ColunasFlags().contains(nome) ? delegate : nullptr);
        }
    };
    connect(model, &QAbstractItemModel::modelReset, this, ajustaColunas);
    ajustaColunas();
    // The grid has no edit triggers, so a click on a flag cell is how a single right is changed
    // here. The toggle goes to the dataset's current row, not to the row of idx, so the two must
    // be in step.
    connect(GridPermissoes, &QTableView::clicked, this, [this, model](const QModelIndex& idx) {
        TClientDataSet* p = model->DataSet();
        const int f = model->FieldIndexOfColumn(idx.column());
        if (f < 0 || f >= p->FieldCount()) return;
        const QString nome = p->Fields(f).FieldName();
        if (!ColunasFlags().contains(nome)) return;
        RunHandler([this, nome] { AlternaFlag(nome); });
    });
    connect(btMarcarTudo, &QPushButton::clicked, this, [this] { RunHandler([this] { MarcaColuna(cbColuna->currentText(), QStringLiteral("V")); }); });
    connect(btDesmarcarTudo, &QPushButton::clicked, this, [this] { RunHandler([this] { MarcaColuna(cbColuna->currentText(), QStringLiteral("F")); }); });
    connect(btInverter, &QPushButton::clicked, this, [this] { RunHandler([this] { InverteColuna(cbColuna->currentText()); }); });
    connect(btCarregarPadrao, &QPushButton::clicked, this, [this] { RunHandler([this] { CarregarPadrao(); }); });
    // The permission rows follow the profile row.
    connect(ds, &TClientDataSet::currentChanged, this, [this](int) { carregaPermissoes(); });
}

void TfCadPerfil::FormShow()
{
    TfFormBase::FormShow();
    // Taken again at each showing, so the list follows the main window. Without a main window the
    // former list stays.
    if (!acoesDadas_ && fPrincipal) acoes_ = fPrincipal->Acoes();
    carregaPermissoes();
}

void TfCadPerfil::carregaPermissoes()
{
    TClientDataSet* ds = DsPrinc();
    TClientDataSet* perm = cdsPerfil_Permissao();
    if (!ds || !DMClient) return;
    // A profile being inserted, edited or saved keeps its rows.
    if (salvando_ || ds->State() == TDataSetState::dsInsert || ds->State() == TDataSetState::dsEdit) return;
    // With no current profile the query asks for -1 and empties the grid, instead of leaving the
    // rows of the last profile on screen.
    const int id = ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QStringLiteral("PKIDPERFIL")).AsInteger() : -1;
    DMClient->Seleciona(*perm, QStringLiteral("select * from PERFIL_PERMISSAO where PKIDPERFIL = ? order by CATEGORIA, CAPTION, NOME"),
                        {id}, QStringLiteral("Perfil Permissões"));
}

void TfCadPerfil::ac_incluirExecute()
{
    // The base form inserts first, because AdicionaAcoesSemLinha takes the key from the inserted
    // row and accepts an empty profile list in dsInsert alone. The rows are emptied before that
    // call: those of the profile shown before would be found by name, and no new ones added.
    TfFormBase::ac_incluirExecute();
    TClientDataSet* perm = cdsPerfil_Permissao();
    // A new profile starts without rows; the register page adds one per action.
    DMClient->Seleciona(*perm, QStringLiteral("select * from PERFIL_PERMISSAO where PKIDPERFIL = ?"), {-1},
                        QStringLiteral("Perfil Permissões"));
    AdicionaAcoesSemLinha();
    edtNome->setFocus();
}

void TfCadPerfil::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    PaginaExtra->setVisible(true);
    // Fills in the actions an existing profile lacks, too. The added rows wait in the client
    // dataset until a save applies them or a cancel drops them.
    AdicionaAcoesSemLinha();
}

// Appends a row where Locate finds none with the action's object name, so a repeated call adds
// nothing and existing flags stay as they are. With actions A, B and C and a row for B, rows for A
// and C are added.
void TfCadPerfil::AdicionaAcoesSemLinha()
{
    TClientDataSet* ds = DsPrinc();
    TClientDataSet& perm = *cdsPerfil_Permissao();
    if (!ds || !ds->Active() || (ds->IsEmpty() && ds->State() != TDataSetState::dsInsert)) return;
    if (!perm.Active()) return;
    if (!acoesDadas_ && acoes_.isEmpty() && fPrincipal) acoes_ = fPrincipal->Acoes();
    const QVariant idPerfil = ds->FieldByName(QStringLiteral("PKIDPERFIL")).Value();
    perm.DisableControls();
    // The destructor enables the controls on the way out even after an exception; otherwise the
    // grid would stay frozen.
    struct Enable { TClientDataSet* d; ~Enable() { d->EnableControls(); } } enable{&perm};
    for (QAction* a : acoes_) {
        if (!a) continue;
        if (perm.Locate(QStringLiteral("NOME"), a->objectName())) continue;
        try {
            perm.Append();
            perm.FieldByName(QStringLiteral("PKIDPERFIL")).SetValue(idPerfil);
            perm.FieldByName(QStringLiteral("NOME")).SetAsString(a->objectName());
            perm.FieldByName(QStringLiteral("CAPTION")).SetAsString(a->text());
            perm.FieldByName(QStringLiteral("CATEGORIA")).SetAsString(a->property("Categoria").toString());
            // A right is granted by an administrator, never by default: an action the profile
            // did not know yet (one added by a later version) starts refused.
            for (const QString& c : ColunasFlags()) perm.FieldByName(c).SetAsString(QStringLiteral("F"));
            perm.FieldByName(QStringLiteral("DT_ALT")).SetAsDate(Clock::Today());
            perm.Post();
        } catch (const EKorva& e) {
            // Cancelling brings the dataset back to browse state before the next Append, so one
            // failing action costs its own row and a message, not the rest of the list.
            if (perm.State() != TDataSetState::dsBrowse) perm.Cancel();
            ShowMessage(QStringLiteral("Erro ao selecionar Menus Add... :") + a->text() + '\n' + e.message());
        }
    }
    perm.First();
}

void TfCadPerfil::AlternaFlag(const QString& coluna)
{
    TClientDataSet& perm = *cdsPerfil_Permissao();
    if (!perm.Active() || perm.IsEmpty()) return;
    perm.Edit();
    TField& f = perm.FieldByName(coluna);
    f.SetAsString(inverso(f.AsString()));
    perm.Post();
}

// An unknown label gives an empty list, on which MarcaColuna and InverteColuna do nothing. "Tudo"
// is caught before the indexing, since ColunasFlags ends at 5.
QStringList TfCadPerfil::colunasDoRotulo(const QString& rotulo) const
{
    const int i = kRotulos.indexOf(rotulo);
    if (i < 0) return {};
    if (i == 6) return ColunasFlags();
    return {ColunasFlags()[i]};
}

// Posts row by row into the client dataset: "Tudo" on 40 rows sets 240 flags. The administrator
// check comes with the profile's save.
void TfCadPerfil::MarcaColuna(const QString& rotulo, const QString& valor)
{
    TClientDataSet& perm = *cdsPerfil_Permissao();
    const QStringList colunas = colunasDoRotulo(rotulo);
    if (!perm.Active() || perm.IsEmpty() || colunas.isEmpty()) return;
    perm.DisableControls();
    struct Enable { TClientDataSet* d; ~Enable() { d->EnableControls(); } } enable{&perm};
    for (perm.First(); !perm.Eof(); perm.Next()) {
        perm.Edit();
        for (const QString& c : colunas) perm.FieldByName(c).SetAsString(valor);
        perm.Post();
    }
    perm.First();
}

// Flags are inverted one by one, not set to a common value: with "Tudo", a row of V F F V F F
// becomes F V V F V V.
void TfCadPerfil::InverteColuna(const QString& rotulo)
{
    TClientDataSet& perm = *cdsPerfil_Permissao();
    const QStringList colunas = colunasDoRotulo(rotulo);
    if (!perm.Active() || perm.IsEmpty() || colunas.isEmpty()) return;
    perm.DisableControls();
    struct Enable { TClientDataSet* d; ~Enable() { d->EnableControls(); } } enable{&perm};
    for (perm.First(); !perm.Eof(); perm.Next()) {
        perm.Edit();
        for (const QString& c : colunas) perm.FieldByName(c).SetAsString(inverso(perm.FieldByName(c).AsString()));
        perm.Post();
    }
    perm.First();
}

// Rebuilds the rows from the action list with every flag at "F", where AdicionaAcoesSemLinha keeps
// what exists. An empty dataset skips the question, as nothing would be lost.
void TfCadPerfil::CarregarPadrao()
{
    TClientDataSet* ds = DsPrinc();
    TClientDataSet& perm = *cdsPerfil_Permissao();
    if (!ds || !perm.Active()) return;
    // Asked before anything.
    ExigeAdministradorPerfis();
    if (!perm.IsEmpty()
        && !AskYesNo(QStringLiteral("-> Este processo apaga todas as permissões.\n-> E recria todas novamente para serem refeitas.\n"
                                    "Deseja realmente continuar ?")))
        return;
    if (!acoesDadas_ && acoes_.isEmpty() && fPrincipal) acoes_ = fPrincipal->Acoes();
    const QVariant idPerfil = ds->FieldByName(QStringLiteral("PKIDPERFIL")).Value();
    // The old rows go, and the new ones come, with the profile's save, in its transaction:
    // cancelling the edit leaves the profile with the permissions it had.
    perm.DisableControls();
    struct Enable { TClientDataSet* d; ~Enable() { d->EnableControls(); } } enable{&perm};
    perm.CheckBrowseMode();
    // There is no Next: Delete makes a neighbouring row current, and the loop ends when none is
    // left.
    for (perm.First(); !perm.IsEmpty();) perm.Delete();
    for (QAction* a : acoes_) {
        if (!a) continue;
        try {
            perm.Append();
            perm.FieldByName(QStringLiteral("PKIDPERFIL")).SetValue(idPerfil);
            perm.FieldByName(QStringLiteral("NOME")).SetAsString(a->objectName());
            perm.FieldByName(QStringLiteral("CAPTION")).SetAsString(a->text());
            perm.FieldByName(QStringLiteral("CATEGORIA")).SetAsString(a->property("Categoria").toString());
            for (const QString& c : ColunasFlags()) perm.FieldByName(c).SetAsString(QStringLiteral("F"));
            perm.FieldByName(QStringLiteral("DT_ALT")).SetAsDate(Clock::Today());
            perm.Post();
        } catch (const EKorva& e) {
            if (perm.State() != TDataSetState::dsBrowse) perm.Cancel();
            ShowMessage(QStringLiteral("Erro ao selecionar Menus:") + a->text() + '\n' + e.message());
        }
    }
    perm.First();
}

void TfCadPerfil::ac_salvarExecute()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds) return;
    ExigeAdministradorPerfis();
    // Brings text still held in the edit controls into the dataset, because the blank checks below
    // read the fields and not the controls.
    UpdateRecordOf(this, ds);
    if (ds->FieldByName(QStringLiteral("NOME")).AsString().trimmed().isEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... é necessário informar o Nome do Perfil."));
        edtNome->setFocus();
        Abort();
    }
    if (ds->FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed().isEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... é necessário informar a Descrição do Perfil."));
        edtDescricao->setFocus();
        Abort();
    }
    ds->FieldByName(QStringLiteral("NOME")).SetAsString(ds->FieldByName(QStringLiteral("NOME")).AsString().toUpper());
    // cdsPerfil does not declare DT_ALT itself, hence FindField: if the dataset has no such field,
    // the date is skipped without an error.
    if (TField* dt = ds->FindField(QStringLiteral("DT_ALT"))) dt->SetAsDate(Clock::Today());
    TProgressGuard espera(TProgressGuard::Janela::Informar, QStringLiteral("Salvando permissões..."), this);
    QApplication::processEvents();
    const QVariant idPerfil = ds->FieldByName(QStringLiteral("PKIDPERFIL")).Value();
    // Keeps carregaPermissoes from reloading, and so losing, the pending rows if the save moves
    // the profile dataset. The destructor clears the flag when the base save leaves by an
    // exception.
    struct Salvando { bool& b; Salvando(bool& x) : b(x) { b = true; } ~Salvando() { b = false; } } salvando{salvando_};
    // The profile and its permission rows in one transaction (GravaDependentes).
    TfFormBase::ac_salvarExecute();
    // Cleared before the scope ends because the reload below would return at once with the flag
    // set, leaving the rows from before the save in the grid.
    salvando_ = false;
    ds->Locate(QStringLiteral("PKIDPERFIL"), idPerfil);
    carregaPermissoes();
}

// Tells whether the permission rows went through; an inactive dataset has nothing to save and
// counts as success. ApplyUpdates(0) tolerates no error and returns their number, so one refused
// row makes the result false.
bool TfCadPerfil::GravaDependentes()
{
    TClientDataSet& perm = *cdsPerfil_Permissao();
    if (!perm.Active()) return true;
    const QVariant idPerfil = DsPrinc()->FieldByName(QStringLiteral("PKIDPERFIL")).Value();
    // The order matters: a row still being edited is posted first so that the snapshot holds it,
    // and the snapshot precedes the rekeying and applying because DesfazDependentes goes back to
    // it.
    perm.CheckBrowseMode();
    permAntes_ = perm.SaveChangeLog();
    permGuardada_ = true;
    perm.DisableControls();
    struct Enable { TClientDataSet* d; ~Enable() { d->EnableControls(); } } enable{&perm};
    // Rows may carry another key than the profile has now. If the profile is 12 and a row holds
    // -1, the row is rewritten to 12; rows already at 12 are left alone and gain no needless
    // change.
    for (perm.First(); !perm.Eof(); perm.Next())
        if (perm.FieldByName(QStringLiteral("PKIDPERFIL")).AsInteger() != idPerfil.toInt()) {
            perm.Edit();
            perm.FieldByName(QStringLiteral("PKIDPERFIL")).SetValue(idPerfil);
            perm.Post();
        }
    return !perm.HasChanges() || perm.ApplyUpdates(0) == 0;
}

void TfCadPerfil::DesfazDependentes()
{
    // The permission rows keep the changes the user made, to be saved again.
    TClientDataSet& perm = *cdsPerfil_Permissao();
    // permGuardada_ shows that permAntes_ belongs to this save. Without it, a save that failed
    // before the snapshot was taken would bring back the rows of an earlier one.
    if (permGuardada_ && perm.Active()) perm.RestoreChangeLog(permAntes_);
    permGuardada_ = false;
}

void TfCadPerfil::DependentesGravados()
{
    // After a successful save the snapshot is out of date; restoring it would make stored changes
    // pending again.
    permGuardada_ = false;
}

namespace {
// False (after the message) when a user still has the profile: its users would be left
// without one. Also false after the error message when the count fails.
bool PerfilLivre(const QVariant& idPerfil)
{
    const QVariant usuarios = DMClient->ConsultaValor(QStringLiteral("select count(*) from USUARIO where FKIDPERFIL = ?"), {idPerfil},
                                                      QStringLiteral("Perfil em uso"));
    if (!usuarios.isValid() || usuarios.isNull()) return false;
    if (usuarios.toInt() > 0) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nEste perfil está sendo usado por %1 usuário(s) e não pode ser excluído.\n"
                                   "Altere o perfil desses usuários antes de excluí-lo.")
                        .arg(usuarios.toInt()));
        return false;
    }
    return true;
}
}  // namespace

void TfCadPerfil::ac_excluirExecute()
{
    TClientDataSet* ds = DsPrinc();
    if (ds && ds->Active() && !ds->IsEmpty()) ExigeAdministradorPerfis();
    // Asked before the confirmation; asked again inside the deletion (ExcluiDependentes).
    if (ds && ds->Active() && !ds->IsEmpty() && DMClient && !PerfilLivre(ds->FieldByName(QStringLiteral("PKIDPERFIL")).Value()))
        Abort();
    TfFormBase::ac_excluirExecute();
}

// The && fixes the order: permission rows are deleted after the count has come back as zero, and a
// false from either step refuses the deletion.
bool TfCadPerfil::ExcluiDependentes()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds || !DMClient) return true;
    const QVariant idPerfil = ds->FieldByName(QStringLiteral("PKIDPERFIL")).Value();
    // In the deletion's transaction: a user given the profile since the first check refuses
    // it, and the permission rows go with the profile.
    return PerfilLivre(idPerfil)
        && DMClient->Executa(QStringLiteral("delete from PERFIL_PERMISSAO where PKIDPERFIL = ?"), {idPerfil},
                             QStringLiteral("Excluir Perfil Permissões"));
}

void TfCadPerfil::ac_cancelarExecute()
{
    TClientDataSet& perm = *cdsPerfil_Permissao();
    // Undoes all pending permission changes, including rows added by opening the page. The reload
    // has to follow the base cancel, since carregaPermissoes does nothing while the profile is in
    // insert or edit.
    if (perm.Active()) perm.CancelUpdates();
    TfFormBase::ac_cancelarExecute();
    carregaPermissoes();
}
