/*
 * Edits one honoree in the shared set cdsBuffet_Inf_Homenageados and shows the age that the birth
 * date gives. FormShow reads the public ID fields, so they must be set before the form is shown;
 * it seeds a new row from them and then lists the client's children. Choosing a child copies its
 * name and birth date into the row. The age is worked out again on opening, after such a choice
 * and on leaving the date field, each time from the row and not from the editor's text. Saving
 * moves the editors' text into the row, stamps the time and leaves the rest to the base form.
 */
#include "events/uCadHomenageadosEventos.h"

#include "data/events/uDM_Eventos_Client.h"
#include "data/uDMCRM_Client.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "formparts/CadastroControles.h"
#include "shell/base/DBControls.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/util/uFuncoes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QThread>

namespace ucadhomenageados {

// A tamanho of 0 or less sets no length limit. The order of the calls is the order of the rows in
// the form.
TDBEdit* campoHom(QWidget* painel, QFormLayout* lay, TClientDataSet* ds, const char* nome, const char* coluna, const QString& rotulo, int tamanho)
{
    auto* e = new TDBEdit(ds, QString::fromLatin1(coluna), painel);
    e->setObjectName(QString::fromLatin1(nome));
    if (tamanho > 0) e->setMaxLength(tamanho);
    lay->addRow(rotulo, e);
    return e;
}

}  // namespace ucadhomenageados

using namespace ucadhomenageados;

TfCadHomenageadosEventos::TfCadHomenageadosEventos(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fCadHomenageadosEventos"));
    setWindowTitle(QStringLiteral("Cadastra Homenageados"));
    TClientDataSet* ds = EventosClient().cdsBuffet_Inf_Homenageados;
    SetDsPrinc(ds);
    auto* lay = new QFormLayout(PainelCampos);
    cbxFilhosCliente = new QComboBox(PainelCampos);
    cbxFilhosCliente->setObjectName(QStringLiteral("cbxFilhosCliente"));
    lay->addRow(QStringLiteral("Filhos do Contratante"), cbxFilhosCliente);
    // activated fires when the user picks an item, not when CarregaFilhos fills the list, so
    // opening the form never overwrites the name.
    connect(cbxFilhosCliente, &QComboBox::activated, this, [this](int i) { RunHandler([this, i] { EscolheFilho(i); }); });
    DBEditNome = campoHom(PainelCampos, lay, ds, "DBEditNome", "NOME", QStringLiteral("Nome do Homenageado"), 50);
    DBEditComoChamar = campoHom(PainelCampos, lay, ds, "DBEditComoChamar", "COMO_CHAMAR", QStringLiteral("Como gostaria de ser chamado"), 50);
    DBEditFone = campoHom(PainelCampos, lay, ds, "DBEditFone", "FONE", QStringLiteral("Telefone"), 18);
    DBEditCelular = campoHom(PainelCampos, lay, ds, "DBEditCelular", "CELULAR", QStringLiteral("Celular"), 18);
    DBEditEmail = campoHom(PainelCampos, lay, ds, "DBEditEmail", "EMAIL", QStringLiteral("e-mail"), 100);
    connect(DBEditEmail, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t == t.toLower()) return;
        // setText sends the cursor to the end, so its position is put back after the change to
        // lower case.
        const int pos = DBEditEmail->cursorPosition();
        DBEditEmail->setText(t.toLower());
        DBEditEmail->setCursorPosition(pos);
    });
    JvDBDateEditDataNascimento =
        campoHom(PainelCampos, lay, ds, "JvDBDateEditDataNascimento", "DTNASCIMENTO", QStringLiteral("Data do Nascimento"), 10);
    JvDBDateEditDataNascimento->setToolTip(QStringLiteral("Selecione uma data..."));
    lblIdade = new QLabel(QStringLiteral("____"), PainelCampos);
    lblIdade->setObjectName(QStringLiteral("lblIdade"));
    lay->addRow(QString(), lblIdade);
    TDMCRM_Client* crm = CRMClient();
    // Without the CRM module the combo is given no list and the rest of the form is still built.
    DBLCBoxParentesco = new TDBComboLookup(ds, QStringLiteral("ID_PARENTESCO"), crm ? crm->cdsCRM_Grau_Parentesco : nullptr,
                                           QStringLiteral("ID"), QStringLiteral("DESCRICAO"), PainelCampos);
    DBLCBoxParentesco->setObjectName(QStringLiteral("DBLCBoxParentesco"));
    lay->addRow(QStringLiteral("Tipo de Parentesco com o Contratante"), DBLCBoxParentesco);
    // editingFinished comes both on Enter and on leaving the field, so the age follows either one.
    connect(JvDBDateEditDataNascimento, &QLineEdit::editingFinished, this,
            [this] { RunHandler([this] { JvDBDateEditDataNascimentoExit(); }); });
    resize(520, 320);
}

void TfCadHomenageadosEventos::FormShow()
{
    // The relationships are read again and the combo refilled before the base class shows the
    // record.
    if (TDMCRM_Client* crm = CRMClient()) {
        crm->cdsCRM_Grau_Parentesco->Close();
        crm->cdsCRM_Grau_Parentesco->Open();
        DBLCBoxParentesco->ReloadList();
    }
    TfFormBaseLancamentos::FormShow();
    TClientDataSet& d = *dsPrinc();
    // Only a new row is seeded. Its ID is the sequence number handed in by the caller, and iID
    // here means the order and not the honoree.
    if (bInserir) {
        d.FieldByName(QStringLiteral("ID")).SetAsInteger(iID_Sequencia);
        d.FieldByName(QStringLiteral("ID_EMPRESA")).SetAsInteger(iID_Empresa);
        d.FieldByName(QStringLiteral("ID_BUFFET_INF_PEDIDO")).SetAsInteger(iID);
        d.FieldByName(QStringLiteral("ID_CLIENTE")).SetAsInteger(iID_Cliente);
        d.FieldByName(QStringLiteral("ID_PARENTESCO")).SetAsInteger(1);
        d.FieldByName(QStringLiteral("DTNASCIMENTO")).SetAsDate(Clock::Today());
    }
    CarregaFilhos();
    ExibirIdade();
    DBEditNome->setFocus();
}

// Item 0 is the blank one; every other item carries the child's ID as its data, which EscolheFilho
// uses to find the row again.
void TfCadHomenageadosEventos::CarregaFilhos()
{
    cbxFilhosCliente->clear();
    cbxFilhosCliente->addItem(QString());
    TDM_Eventos_Client& ev = EventosClient();
    TClientDataSet& f = *ev.cdsConsulta_Filhos_Cliente;
    // Without a client no query is made, and the list keeps just its blank item.
    if (iID_Cliente > 0 && ev.SelecionaFilhosCliente(iID_Cliente, iID_Empresa)) {
        for (f.First(); !f.Eof(); f.Next()) {
            const QString nome = f.FieldByName(QStringLiteral("NOME")).AsString().trimmed();
            const QDate nasc = f.FieldByName(QStringLiteral("DTNASCFILHOS")).AsDate();
            // A child without a valid birth date is listed by name alone.
            cbxFilhosCliente->addItem(nasc.isValid() ? nome + QStringLiteral(" - ") + nasc.toString(QStringLiteral("dd/MM/yyyy")) : nome,
                                      f.FieldByName(QStringLiteral("ID")).Value());
        }
    }
    // The blank item counts as one, so the combo is enabled only when at least one child was
    // added.
    cbxFilhosCliente->setEnabled(cbxFilhosCliente->count() > 1);
}

void TfCadHomenageadosEventos::EscolheFilho(int indice)
{
    TClientDataSet* d = dsPrinc();
    TClientDataSet& f = *EventosClient().cdsConsulta_Filhos_Cliente;
    // The blank item, a row that is not being edited, a closed set and a child no longer found all
    // end here with nothing changed. The row is found by ID because the blank item shifts the
    // list's positions: the first child is item 1.
    if (indice <= 0 || !EmEdicaoDataSet(d) || !f.Active() || !f.Locate(QStringLiteral("ID"), cbxFilhosCliente->itemData(indice)))
        return;
    const QString nome = f.FieldByName(QStringLiteral("NOME")).AsString().trimmed();
    const QDate nasc = f.FieldByName(QStringLiteral("DTNASCFILHOS")).AsDate();
    d->FieldByName(QStringLiteral("NOME")).SetAsString(nome);
    // A child without a date clears the date already in the row, so the date of an earlier choice
    // does not stay beside the new name.
    if (nasc.isValid()) d->FieldByName(QStringLiteral("DTNASCIMENTO")).SetAsDate(nasc);
    else d->FieldByName(QStringLiteral("DTNASCIMENTO")).Clear();
    // What was typed before the choice gives way to the child's data.
    for (TDBEdit* e : {DBEditNome, JvDBDateEditDataNascimento}) e->Refresh(true);
    ExibirIdade();
}

// Counts the age up to today. Without a row or a valid date the label shows "____".
void TfCadHomenageadosEventos::ExibirIdade()
{
    TClientDataSet* d = dsPrinc();
    const QDate nasc = d && d->Active() && !d->IsEmpty() ? d->FieldByName(QStringLiteral("DTNASCIMENTO")).AsDate() : QDate();
    lblIdade->setText(nasc.isValid()
                          ? QStringLiteral("Idade : ( ") + QString::number(CalcularIdade(TDateTime(nasc), TDateTime(Clock::Today()))) + QStringLiteral(" )")
                          : QStringLiteral("____"));
}

void TfCadHomenageadosEventos::JvDBDateEditDataNascimentoExit()
{
    TClientDataSet* d = dsPrinc();
    if (EmEdicaoDataSet(d)) {
        try {
            // Moves the typed date into the row first, because ExibirIdade reads the row; without
            // it the label would show the age for the old date.
            JvDBDateEditDataNascimento->UpdateRecord();
        } catch (const EKorva&) {
            // A date that cannot be read shows no age; the save reports it.
            lblIdade->setText(QStringLiteral("____"));
            return;
        }
    }
    ExibirIdade();
}

void TfCadHomenageadosEventos::bbGravarClick()
{
    TClientDataSet& d = *dsPrinc();
    // Text still in an editor goes into the row before the time stamp and the save.
    UpdateRecordOf(this, &d);
    d.FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    TfFormBaseLancamentos::bbGravarClick();
}
