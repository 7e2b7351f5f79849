/*
 * Edits one contact record, the current row of the dataset the constructor receives. Hour,
 * channel, contact and conversation use data-bound controls; the date, the two radio groups and
 * the motive type are plain widgets kept in step by hand. refresca and Preencher_Motivo_Tipo copy
 * from row to widgets with carregando_ set, and the signal handlers copy the operator's changes
 * back. FormShow fills the defaults before loading, and bbGravarClick checks the required fields
 * before the base form saves.
 */
#include "formparts/uCadAcompanhamento.h"
#include "data/uDMClient.h"
#include "data/uDMCRM_Client.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "formparts/CadastroControles.h"
#include "shell/base/DBControls.h"
#include "shell/base/FormBaseHooks.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ucadacompanhamento {
// Each button carries its stored code in the property "valor", apart from its label: Ativo is
// shown, A is written. The button group is handed back through `botoes` and belongs to the box, so
// it goes away with it.
QGroupBox* Grupo(QWidget* pai, const QString& titulo, const std::vector<std::pair<QString, QString>>& itens, QButtonGroup*& botoes)
{
    auto* g = new QGroupBox(titulo, pai);
    auto* l = new QHBoxLayout(g);
    botoes = new QButtonGroup(g);
    for (const auto& [rotulo, valor] : itens) {
        auto* r = new QRadioButton(rotulo, g);
        r->setProperty("valor", valor);
        botoes->addButton(r);
        l->addWidget(r);
    }
    return g;
}
}  // namespace ucadacompanhamento

using namespace ucadacompanhamento;

// `colunaDono` names the column that FormShow fills with IdDono() on an insert, so the form itself
// is not bound to one kind of owner.
TfCadAcompanhamento::TfCadAcompanhamento(QWidget* parent, const QString& nome, const QString& caption, TClientDataSet* ds,
                                         const QString& colunaDono)
    : TfFormBaseLancamentos(parent), colunaDono_(colunaDono)
{
    setObjectName(nome);
    setWindowTitle(caption);
    TDMCRM_Client* crm = CRMClient();
    SetDsPrinc(ds);
    // The channel list is read again so that it is current.
    crm->cdsCRM_Canal_Contato->Close();
    crm->cdsCRM_Canal_Contato->Open();

    auto* f = new QFormLayout(PainelCampos);
    JvDBDateEditData = new QDateEdit(PainelCampos);
    JvDBDateEditData->setCalendarPopup(true);
    JvDBDateEditData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    f->addRow(QStringLiteral("Data"), JvDBDateEditData);
    DBEditHora = new TDBEdit(ds, QStringLiteral("HORA"), PainelCampos);
    // The mask requires the first hour digit and leaves the other three optional, showing an
    // underscore in blank places.
    DBEditHora->setInputMask(QStringLiteral("90:00;_"));
    f->addRow(QStringLiteral("Hora"), DBEditHora);
    dbl_id_CanalContato = new TDBComboLookup(ds, QStringLiteral("ID_CANAL"), crm->cdsCRM_Canal_Contato, QStringLiteral("ID"),
                                             QStringLiteral("DESCRICAO"), PainelCampos);
    f->addRow(QStringLiteral("Canal de Contato"), dbl_id_CanalContato);
    DBEditContato = new TDBEdit(ds, QStringLiteral("CONTATO"), PainelCampos);
    DBEditContato->setMaxLength(150);
    f->addRow(QStringLiteral("Contatos"), DBEditContato);
    DBrgTipoDeContato = Grupo(PainelCampos, QStringLiteral("  Tipo de Contato : "),
                              {{QStringLiteral("Ativo"), QStringLiteral("A")}, {QStringLiteral("Receptivo"), QStringLiteral("R")}}, tipo_);
    f->addRow(DBrgTipoDeContato);
    DBrgMotivo = Grupo(PainelCampos, QStringLiteral(" Motivo do Contato : "),
                       {{crm_valores::kMotivoAtendimento, crm_valores::kMotivoAtendimento}, {crm_valores::kMotivoVenda, crm_valores::kMotivoVenda}},
                       motivo_);
    f->addRow(DBrgMotivo);
    DBcboxMotivoTipo = new QComboBox(PainelCampos);
    // Editable, so that a stored type absent from the motive's list can still be shown and a new
    // one typed.
    DBcboxMotivoTipo->setEditable(true);
    f->addRow(QStringLiteral("Motivo Tipo"), DBcboxMotivoTipo);
    f->addRow(new QLabel(QStringLiteral("Descrever a conversa : "), PainelCampos));
    DBMemoConversa = new TDBMemo(ds, QStringLiteral("CONVERSA"), PainelCampos);
    f->addRow(DBMemoConversa);

    // Writes one field on the operator's behalf. It does nothing while the widgets are being
    // loaded, whose signals would write values back, nor when the dataset is not being edited.
    auto escreve = [this, ds](const QString& campo, const QString& valor) {
        if (carregando_ || !EmEdicaoDataSet(ds)) return;
        ds->FieldByName(campo).SetAsString(valor);
    };
    connect(tipo_, &QButtonGroup::buttonClicked, this, [=](QAbstractButton* b) { escreve(QStringLiteral("TIPO_CONTATO"), b->property("valor").toString()); });
    // The types offered depend on the motive, so the list is refilled once the new motive is
    // written. The button is already checked by then, which is what Preencher_Motivo_Tipo reads.
    connect(motivo_, &QButtonGroup::buttonClicked, this, [=, this](QAbstractButton* b) {
        escreve(QStringLiteral("MOTIVO"), b->property("valor").toString());
        RunHandler([this] { Preencher_Motivo_Tipo(); });
    });
    // Fires for a picked entry and for typed text alike, and also when the list is cleared or
    // refilled by code, hence the test of carregando_ in `escreve`.
    connect(DBcboxMotivoTipo, &QComboBox::currentTextChanged, this, [=](const QString& t) { escreve(QStringLiteral("MOTIVO_TIPO"), t); });
    // setDate in refresca fires this as well, so the flag keeps a date that is merely displayed
    // out of the record.
    connect(JvDBDateEditData, &QDateEdit::dateChanged, this, [=, this](const QDate& d) {
        if (!carregando_ && EmEdicaoDataSet(ds)) ds->FieldByName(QStringLiteral("DATA")).SetAsDate(d);
    });
    resize(560, 600);
}

QString TfCadAcompanhamento::ValorRadio(QGroupBox* g) const
{
    // A box other than DBrgTipoDeContato is taken to be the motive, here and in MarcaRadio.
    QButtonGroup* b = g == DBrgTipoDeContato ? tipo_ : motivo_;
    // With no button checked the result is empty, which bbGravarClick treats as a field not
    // filled.
    return b->checkedButton() ? b->checkedButton()->property("valor").toString() : QString();
}

void TfCadAcompanhamento::MarcaRadio(QGroupBox* g, const QString& valor)
{
    QButtonGroup* b = g == DBrgTipoDeContato ? tipo_ : motivo_;
    // Exclusivity is lifted so that both buttons can end up unchecked: a value matching neither,
    // such as a blank one, leaves the group without a choice.
    b->setExclusive(false);
    for (QAbstractButton* r : b->buttons()) r->setChecked(r->property("valor").toString() == valor);
    b->setExclusive(true);
}

void TfCadAcompanhamento::refresca()
{
    TClientDataSet* ds = dsPrinc();
    carregando_ = true;
    const QDate d = ds->FieldByName(QStringLiteral("DATA")).AsDate();
    // A row without a date shows today, but the field stays as it was because carregando_ is set.
    JvDBDateEditData->setDate(d.isValid() ? d : Clock::Today());
    // MarcaRadio compares exactly, so a code padded with blanks would match no button without the
    // trim.
    MarcaRadio(DBrgTipoDeContato, ds->FieldByName(QStringLiteral("TIPO_CONTATO")).AsString().trimmed());
    MarcaRadio(DBrgMotivo, ds->FieldByName(QStringLiteral("MOTIVO")).AsString().trimmed());
    carregando_ = false;
}

void TfCadAcompanhamento::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    TClientDataSet* ds = dsPrinc();
    // Set for existing records as well as new ones; the form's own IDUsuario serves when DMClient
    // does not exist.
    ds->FieldByName(QStringLiteral("ID_USUARIO")).SetValue(DMClient ? DMClient->IDUsuario : IDUsuario);
    if (bInserir) {
        ds->FieldByName(QStringLiteral("ID_EMPRESA")).SetValue(DMClient ? DMClient->idEmpresa_DM : 0);
        ds->FieldByName(colunaDono_).SetValue(IdDono());
        ds->FieldByName(QStringLiteral("DATA")).SetAsDate(Clock::Today());
        ds->FieldByName(QStringLiteral("HORA")).SetValue(Clock::Now().time());
        // These defaults must equal the codes the radio buttons carry, or MarcaRadio would find
        // none to check: A selects Ativo.
        ds->FieldByName(QStringLiteral("MOTIVO")).SetAsString(crm_valores::kMotivoAtendimento);
        ds->FieldByName(QStringLiteral("TIPO_CONTATO")).SetAsString(QStringLiteral("A"));
    }
    // The order matters: refresca reads the defaults just set and checks the motive button, and
    // Preencher_Motivo_Tipo then lists the types of that checked motive.
    refresca();
    Preencher_Motivo_Tipo();
    // The channel is the first field the save checks and gets no default above, so the operator
    // starts there.
    dbl_id_CanalContato->setFocus();
}

void TfCadAcompanhamento::Preencher_Motivo_Tipo()
{
    TClientDataSet* ds = dsPrinc();
    // Read before the list is cleared, so the text can be put back afterwards.
    const QString guardado = ds->Active() ? ds->FieldByName(QStringLiteral("MOTIVO_TIPO")).AsString() : QString();
    carregando_ = true;
    DBcboxMotivoTipo->clear();
    DBcboxMotivoTipo->addItems(crm_valores::TiposDoMotivo(ValorRadio(DBrgMotivo)));
    // The stored type stays until the operator picks another.
    DBcboxMotivoTipo->setCurrentIndex(DBcboxMotivoTipo->findText(guardado));
    // A stored text missing from the list gives index -1, which blanks the edit; this line shows
    // it again.
    DBcboxMotivoTipo->setEditText(guardado);
    carregando_ = false;
}

void TfCadAcompanhamento::bbGravarClick()
{
    // Shows the message, moves the focus to the field at fault and aborts. The checks below have
    // no return of their own, so it is Abort() that must keep a refused record from reaching the
    // save.
    auto recusa = [](const QString& texto, QWidget* foco) {
        ShowMessage(texto);
        foco->setFocus();
        Abort();
    };
    // The fields are checked one at a time, so with several blank the operator hears of the first
    // alone.
    if (dbl_id_CanalContato->currentText().trimmed().isEmpty())
        recusa(QStringLiteral("Atenção...\nO campo \"Canal de Contato\" deve ser preenchido."), dbl_id_CanalContato);
    if (DBEditContato->text().trimmed().isEmpty())
        recusa(QStringLiteral("Atenção...\nO campo \"Contato\" deve ser preenchido."), DBEditContato);
    if (ValorRadio(DBrgTipoDeContato).isEmpty())
        recusa(QStringLiteral("Atenção...\nO campo \"Tipo de Contato\" deve ser preenchido."), DBrgTipoDeContato);
    if (ValorRadio(DBrgMotivo).isEmpty())
        recusa(QStringLiteral("Atenção...\nO campo \"Motivo do Contato\" deve ser preenchido."), DBrgMotivo);
    if (DBcboxMotivoTipo->currentText().trimmed().isEmpty())
        recusa(QStringLiteral("Atenção...\nO campo \"Motivo Tipo\" deve ser preenchido."), DBcboxMotivoTipo);
    TClientDataSet* ds = dsPrinc();
    // Written from the combo once more, so that the record holds the very text that was just
    // checked.
    ds->FieldByName(QStringLiteral("MOTIVO_TIPO")).SetAsString(DBcboxMotivoTipo->currentText());
    // The memo's text has to reach the row before the base form saves it.
    DBMemoConversa->UpdateRecord();
    // Taken while the row is still the current one, ahead of the base form's save.
    iID = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    TfFormBaseLancamentos::bbGravarClick();
}
